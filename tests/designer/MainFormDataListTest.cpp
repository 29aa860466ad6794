// Data lists on the main window: fields and barcodes sent from the manager
// become bound objects, the lists open by file type, merged sheets print
// every record into its cell, and a document keeps its list connected.
#include "MainFormTestUtil.h"

#include "common/MemoLists.h"
#include "common/ObjectKinds.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "datalist/DBAdminFrm.h"
#include "datalist/MakeDBFrm.h"
#include "datalist/DBModule.h"
#include "datalist/MakeBarcodeFrm.h"
#include "datalist/MakeLabelFrm.h"
#include "designer/LabelDocument.h"
#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "designer/PrintFrm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_GuideLabel.h"
#include "platform/PrintSink.h"
#include "platform/Numbers.h"
#include "platform/PrinterList.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_DBGrid.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include <xlsxwriter.h>

#include <algorithm>

using namespace mainformtest;
using namespace plat::db;

namespace {

// Every generated list holds this many records, numbered 0 to 7. At six cells a sheet, a full list
// fills one sheet and two cells of a second.
const int kRecords = 8;

// Names are padded to two digits, so nameOf(3) gives "name03", while streetOf(3) is "street3",
// cityOf(3) is "city3" and codeOf(3) is "C1003". Each record's texts are distinct words that the
// PDF checks can find by exact match.
QString nameOf(int i) { return QStringLiteral("name%1").arg(i, 2, 10, QLatin1Char('0')); }
QString streetOf(int i) { return QStringLiteral("street%1").arg(i); }
QString cityOf(int i) { return QStringLiteral("city%1").arg(i); }
QString codeOf(int i) { return QStringLiteral("C%1").arg(1000 + i); }

QString writeCsv(const QString &folder)
{
    // The comma text has a header row and one CRLF-ended row per record, encoded as UTF-8.
    QByteArray text = "NAME,STREET,CITY,CODE\r\n";
    for (int i = 0; i < kRecords; ++i)
        text += (nameOf(i) + QLatin1Char(',') + streetOf(i) + QLatin1Char(',') + cityOf(i) + QLatin1Char(',')
                 + codeOf(i) + QStringLiteral("\r\n"))
                    .toUtf8();
    // Written as people.txt, but the function returns what importCommaText makes of that file, not
    // the .txt path. The first test expects the data list to name this returned path when every
    // record is sent.
    const QString path = folder + QStringLiteral("/people.txt");
    testenv::writeFile(path, text);
    return importCommaText(path);
}

QString writeXlsx(const QString &folder)
{
    const QString path = folder + QStringLiteral("/people.xlsx");
    // The workbook file is only written by workbook_close at the end, so nothing may read the path
    // before this function returns.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    const char *heads[] = {"NAME", "STREET", "CITY", "CODE"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
    // Row 0 holds the four headers, so record i sits on sheet row i + 1; for example, record 7 is
    // on row 8.
    for (int i = 0; i < kRecords; ++i) {
        const QString v[] = {nameOf(i), streetOf(i), cityOf(i), codeOf(i)};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), v[c].toUtf8().constData(), nullptr);
    }
    workbook_close(wb);
    return path;
}

QString writeParadoxList(const QString &folder)
{
    // Four Alpha fields of widths 20, 20, 20 and 10, with the same names as the other two list
    // kinds, so every test can send NAME, STREET, CITY and CODE from any of them.
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                {QStringLiteral("STREET"), FieldType::Alpha, 20},
                {QStringLiteral("CITY"), FieldType::Alpha, 20},
                {QStringLiteral("CODE"), FieldType::Alpha, 10}};
    for (int i = 0; i < kRecords; ++i)
        t.rows.append({nameOf(i), streetOf(i), cityOf(i), codeOf(i)});
    const QString path = folder + QStringLiteral("/people.db");
    // The path returned is the .db file itself; tests pass it to the manager with an empty table
    // name.
    writeParadox(path, t);
    return path;
}

// One word that pdftotext reports, with the page it was on.
struct Word {
    QString text;
    QRectF box; // points
    // 1 for the first page, as pdfWords counts the page tags.
    int page;
};

// The words of a PDF with their boxes (pdftotext -bbox).
QList<Word> pdfWords(const QString &pdf)
{
    // The bbox output is HTML. The process gets up to 30 seconds; if it fails or the file cannot
    // be opened, the text read is empty and no words come back.
    const QString out = testenv::makeTempDir(QStringLiteral("words")) + QStringLiteral("/w.html");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, out});
    p.waitForFinished(30000);
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    const QString html = QString::fromUtf8(f.readAll());
    QList<Word> words;
    int page = 0;
    // One pattern matches either a page start or a word. Captures 1 to 4 are xMin, yMin, xMax and
    // yMax, and capture 5 is the text, which cannot contain '<'.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page start only advances the counter; since it is 0 before the first page tag, words
        // on the first page get page 1.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // The box runs from (xMin, yMin) to (xMax, yMax); the checks below treat a smaller top as
        // higher on the sheet.
        words.append({m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      page});
    }
    return words;
}

class MainFormDataListTest : public MainFormTest {
protected:
    // The base fixture sets up first. Then the global DBModule is pointed at this fixture's
    // module, so the lists the form connects are checked through it. A single PDF printer is
    // offered as the default before a sheet is made.
    void SetUp() override
    {
        MainFormTest::SetUp();
        RegisterStreamClasses(); // as the program does at start-up
        // The previous module is kept so TearDown can put it back after the base fixture is gone.
        oldModule = DBModule;
        DBModule = &module;
        // The provider lists one printer named PDF and names that same printer as the default.
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{{QStringLiteral("PDF"), QStringLiteral("Test driver"),
                                             QStringLiteral("file://"), 3, {}}},
            QStringLiteral("PDF")));
        // 3 x 2 labels of 2 x 1 inches on A4, 0.5 inch margins.
        newSheet();
        // A4 in inches is 8.27 by 11.69. expectRecordsInCells assumes these margins, where 0.5
        // inch is 36 points.
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetLeftMargin(0.5);
        l.SetTopMargin(0.5);
        form->FirstStart = false;
        form->show();
    }
    // The printer provider is removed first, then the base fixture tears down. Finally the global
    // module and the global CurrentSendDBName that openInManager sets are reset, so the next test
    // starts with no list remembered.
    void TearDown() override
    {
        plat::setPrinterProvider(nullptr);
        MainFormTest::TearDown();
        DBModule = oldModule;
        CurrentSendDBName = {};
    }
    // The send window's answer: the fields chosen, an honorific after one.
    static std::function<void(QDialog &)> chooseFields(const QStringList &fields, const TQV_ADDHono &hono = {})
    {
        // Each field item ends selected exactly when its text is in fields, then the send click
        // runs. The honorific is assigned only after that click and just before OK, so OK sees the
        // requested one whatever the send click did to ADDHono.
        return [fields, hono](QDialog &s) {
            // A reference dynamic_cast throws std::bad_cast if any other window opened here, which
            // fails the test instead of clicking the wrong buttons.
            auto &f = dynamic_cast<TMakeLabelFrm &>(s);
            for (int i = 0; i < f.Lsb_Fields->count(); ++i)
                f.Lsb_Fields->item(i)->setSelected(fields.contains(f.Lsb_Fields->item(i)->text()));
            f.btn_SendClick();
            f.ADDHono = hono;
            f.OKBtnClick();
        };
    }
    static std::function<void(QDialog &)> chooseBarcodeField(const QString &field)
    {
        // Only the radio whose text equals field ends checked; if no text matches, OK is pressed
        // with none checked.
        return [field](QDialog &s) {
            auto &f = dynamic_cast<TMakeBarcodeFrm &>(s);
            for (QRadioButton *r : f.FieldButtons)
                r->setChecked(r->text() == field);
            f.OkBtnClick();
        };
    }
    // Runs the manager command: the list is opened in its grid as the open
    // command leaves it, rows are selected, and the send window chooses.
    void sendFields(const QString &path, const QString &table, const QList<int> &rows, const QStringList &fields,
                    const TQV_ADDHono &hono = {})
    {
        // Two handlers are queued. This one answers the manager window that mnDBAdminClick opens.
        // Inside it, the field chooser is queued just before the send click, so it answers the
        // send window that click opens.
        script.pushModal([=, this](QDialog &d) {
            auto &admin = dynamic_cast<TDBAdminFrm &>(d);
            openInManager(admin, path, table, rows);
            script.pushModal(chooseFields(fields, hono));
            admin.qvSendDataBtnClick();
        });
        form->mnDBAdminClick();
    }
    // The send window's "All": NAME, STREET, CITY, CODE.
    void sendEveryField(const QString &path, const QList<int> &rows)
    {
        // Same flow as sendFields, but the chooser presses Tz_BitBtn4 instead of selecting items,
        // and no table name is passed.
        script.pushModal([=, this](QDialog &d) {
            auto &admin = dynamic_cast<TDBAdminFrm &>(d);
            openInManager(admin, path, {}, rows);
            script.pushModal([](QDialog &s) {
                auto &f = dynamic_cast<TMakeLabelFrm &>(s);
                f.Tz_BitBtn4Click();
                f.OKBtnClick();
            });
            admin.qvSendDataBtnClick();
        });
        form->mnDBAdminClick();
    }
    void sendBarcode(const QString &path, const QString &table, const QList<int> &rows, const QString &field)
    {
        // Same flow as sendFields, but the barcode send button is pressed and its window is
        // answered by chooseBarcodeField.
        script.pushModal([=, this](QDialog &d) {
            auto &admin = dynamic_cast<TDBAdminFrm &>(d);
            openInManager(admin, path, table, rows);
            script.pushModal(chooseBarcodeField(field));
            admin.qvSend12DBarcodeBtnClick();
        });
        form->mnDBAdminClick();
    }
    // The manager shows the list the window hands it; every record is
    // selected (전체선택) and sent (자료보내기 or 바코드).
    void sendAllOfTheGivenList(std::function<void(QDialog &)> choose, bool barcode)
    {
        // Unlike the other helpers, nothing is opened in the grid here. The manager shows whatever
        // it loaded when it opened, and every row of it is selected before sending.
        script.pushModal([=, this](QDialog &d) {
            auto &admin = dynamic_cast<TDBAdminFrm &>(d);
            admin.qvSelectAllBtnClick();
            script.pushModal(choose);
            if (barcode)
                admin.qvSend12DBarcodeBtnClick();
            else
                admin.qvSendDataBtnClick();
        });
        form->mnDBAdminClick();
    }
    // Another window opens the document, as after a start of the program.
    void reopen(const QString &doc)
    {
        // The old window is destroyed before the new one is built. The new one gets the same
        // work-space bounds and FirstStart setting as in SetUp, then opens the saved document.
        form.reset();
        form = std::make_unique<TMainForm>();
        form->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
        form->FirstStart = false;
        form->show();
        form->OpenDocument(doc);
    }
    void openInManager(TDBAdminFrm &admin, const QString &path, const QString &table, const QList<int> &rows)
    {
        // The fixture's managerList is opened on path and table, and the global CurrentSendDBName
        // is set to the same path and table before the grid shows it.
        managerList.openList(path, table);
        CurrentSendDBName = {path, table, {}};
        admin.QV_DBGrid1->SetDataSet(&managerList);
        // Multi selection lets several rows be chosen. Each entry selects the whole row at that
        // index; for example, {1, 6, 7} selects the second, seventh and eighth records.
        admin.QV_DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
        for (int r : rows)
            admin.QV_DBGrid1->selectionModel()->select(admin.QV_DBGrid1->dataModel()->index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Guide labels come in the order content() lists its controls; tests index this list and
    // expect NAME first after a send.
    QList<TQV_GuideLabel *> guides() const
    {
        QList<TQV_GuideLabel *> out;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *g = dynamic_cast<TQV_GuideLabel *>(c))
                out << g;
        return out;
    }
    // Prints the label to a PDF through the print dialog.
    QString printToPdf()
    {
        // The sink factory is replaced so the print goes to merge.pdf in a temporary folder, and
        // the print dialog is answered by Button1. The path comes back even if nothing was
        // written, which expectRecordsInCells checks first.
        const QString pdf = testenv::makeTempDir(QStringLiteral("pdf")) + QStringLiteral("/merge.pdf");
        form->PrintSinkFactory = [pdf](TMainForm *, const QString &) {
            return std::make_shared<plat::PdfPrintSink>(pdf);
        };
        script.pushModal([](QDialog &d) { dynamic_cast<TPrintFrm &>(d).Button1Click(); });
        form->PrintBtnClick();
        return pdf;
    }
    // Every expected record's three texts lie in cell k (in order) of the
    // sheets, the first line above the second above the third.
    void expectRecordsInCells(const QString &pdf, const QList<int> &records)
    {
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // There are six cells per sheet, so the page count is the record count rounded up to
        // sixes: 8 records give (8 + 5) / 6 = 2 pages, and 3 records give 1.
        EXPECT_EQ(pdftest::pageCount(pdf), (int(records.size()) + 5) / 6);
        const QList<Word> words = pdfWords(pdf);
        // Returns the first word equal to text, or null. Names, streets and cities differ per
        // record, so a match belongs to that record.
        const auto find = [&](const QString &text) -> const Word * {
            for (const Word &w : words)
                if (w.text == text)
                    return &w;
            return nullptr;
        };
        for (int k = 0; k < records.size(); ++k) {
            SCOPED_TRACE(k);
            const int i = records[k];
            // The k-th chosen record goes to cell k % 6 on page k / 6 + 1. Cells fill three
            // columns per row: column cell % 3, row cell / 3.
            const int cell = k % 6;
            // Cells are 2 by 1 inch, at a 2.125 inch column pitch, starting at the 0.5 inch
            // margins. For k = 4, cell 4 is column 1, row 1, giving a box at x 189, y 108, 144 by
            // 72 points.
            const QRectF cellBox(72 * (0.5 + (cell % 3) * 2.125), 72 * (0.5 + cell / 3), 72 * 2, 72);
            const Word *name = find(nameOf(i));
            const Word *street = find(streetOf(i));
            const Word *city = find(cityOf(i));
            ASSERT_TRUE(name && street && city);
            for (const Word *w : {name, street, city}) {
                EXPECT_EQ(w->page, k / 6 + 1);
                // A word counts as inside its cell when the centre of its box is inside.
                EXPECT_TRUE(cellBox.contains(w->box.center())) << w->text.toStdString();
            }
            // Tops must rise strictly from name to street to city.
            EXPECT_LT(name->box.top(), street->box.top());
            EXPECT_LT(street->box.top(), city->box.top());
        }
        // Records not chosen are not printed.
        for (int i = 0; i < kRecords; ++i)
            if (!records.contains(i)) {
                // Only the name is looked for among records left out.
                EXPECT_EQ(find(nameOf(i)), nullptr) << i;
            }
    }

    // Built with a temporary program folder and "none.db"; during each test it stands in for the
    // global DBModule.
    TDBModule module{testenv::makeTempDir(QStringLiteral("prog")), QStringLiteral("none.db")};
    TDBModule *oldModule = nullptr;
    // The dataset openInManager loads for the manager grid. It belongs to the fixture, so it
    // outlives each manager window.
    ListDataSet managerList;
    // Lists and documents each test writes go in this folder.
    QString folder = testenv::makeTempDir(QStringLiteral("lists"));
};

} // namespace

TEST_F(MainFormDataListTest, SentFieldsOfEveryListKindPrintEveryRecordInItsCell)
{
    // Each case gives a list kind, the table passed to the manager, the rows to select, and the
    // file the data list should name afterwards.
    struct Case {
        const char *name;
        QString path;
        QString table;
        QList<int> rows;
        QString bound; // the file the data list names afterwards ("" : label.tmp)
    };
    const QString csv = writeCsv(folder);
    const QString xlsx = writeXlsx(folder);
    const QString db = writeParadoxList(folder);
    // All eight record indices.
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    // With every record sent, the data list names the list file itself; with some records sent, it
    // names label.tmp. The workbook is tried both ways. For the comma text, the expected file is
    // the path writeCsv returned.
    const Case cases[] = {
        {"comma text, every record", csv, {}, all, csv},
        {"workbook, every record", xlsx, QStringLiteral("Sheet1$"), all, xlsx},
        {"workbook, some records", xlsx, QStringLiteral("Sheet1$"), {1, 6, 7}, {}},
        {"Paradox, some records", db, {}, {0, 2, 3, 5, 7}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty work space and an empty script, so the guide and notice
        // checks see this send only.
        form->ClearWorkSpace();
        script.clear();
        sendFields(c.path, c.table, c.rows, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
        // Only the file name is compared for label.tmp, not the folder it is in.
        if (c.bound.isEmpty())
            EXPECT_EQ(QFileInfo(form->DataListName.FileName).fileName(), QStringLiteral("label.tmp"));
        else
            EXPECT_EQ(form->DataListName.FileName, c.bound);
        ASSERT_EQ(guides().size(), 3);
        EXPECT_EQ(guides()[0]->FieldName(), QStringLiteral("NAME"));
        // The first record shows on the label.
        EXPECT_EQ(guides()[0]->Caption(), nameOf(c.rows[0]));
        // For rows {1, 6, 7}, the first guide shows name01 and the third shows city1.
        EXPECT_EQ(guides()[2]->Caption(), cityOf(c.rows[0]));
        // The last notice shown after the send must be exactly this text.
        EXPECT_EQ(script.shown().back().text, QStringLiteral("파일→미리보기를 하셔야 나머지 데이터 내용도 확인 가능합니다."));
        // Every print in these tests first sets this font on the guides.
        for (TQV_GuideLabel *g : guides())
            g->Font().SetName(QStringLiteral("DejaVu Sans"));
        // For rows {0, 2, 3, 5, 7}, the five records fill cells 0 to 4 of one page, and records 1,
        // 4 and 6 must not appear.
        expectRecordsInCells(printToPdf(), c.rows);
    }
}

TEST_F(MainFormDataListTest, SentFieldsArePlacedByZoom)
{
    const QString db = writeParadoxList(folder);
    // The zoom is set before the width is read and before the send, so both are taken at 150 %.
    form->WorkLabel()->SetZoomPercent(150);
    const int width = form->WorkLabel()->Width();
    sendFields(db, {}, {2}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
    const QList<TQV_GuideLabel *> g = guides();
    ASSERT_EQ(g.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Expected at 150 %: left 20, tops 10, 40 and 70, height 20 and font size 15. The width is
        // (label width − 40) × 1.5 rounded, capped at the sheet width minus 20; for example, a
        // 340-pixel label gives 450 unless the cap is smaller.
        EXPECT_EQ(g[i]->Left(), 20);
        EXPECT_EQ(g[i]->Top(), 10 + 30 * i);
        // The width the send gives, kept on the label.
        EXPECT_EQ(g[i]->Width(), std::min(plat::Round((width - 40) * 1.5),
                                          form->WorkLabel()->GetSheetPixelWidth() - 20));
        EXPECT_EQ(g[i]->Height(), 20);
        EXPECT_EQ(g[i]->Font().Size(), 15);
    }
}

// A barcode sent after the fields: the labels stay bound to label.tmp with
// its records, and a Code 128 bound to barcode.tmp prints beside them.
TEST_F(MainFormDataListTest, ABarcodeSendLeavesTheDataListWorking)
{
    const QString db = writeParadoxList(folder);
    sendFields(db, {}, {1, 4}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
    // The label.tmp path and its bytes are captured so that after the barcode send both can be
    // compared unchanged.
    const QString labelTmp = form->DataListName.FileName;
    QFile f(labelTmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // The same two records are sent as a barcode on CODE.
    sendBarcode(db, {}, {1, 4}, QStringLiteral("CODE"));
    // The barcode list gets its own file, barcode.tmp, apart from the data list's label.tmp.
    EXPECT_EQ(QFileInfo(form->BarcodeListName.FileName).fileName(), QStringLiteral("barcode.tmp"));
    TQV_Barcode *code = nullptr;
    for (plat::GraphicControl *c : content()->controls())
        if (auto *b = dynamic_cast<TQV_Barcode *>(c))
            code = b;
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->FieldName(), QStringLiteral("CODE"));
    EXPECT_EQ(code->Caption(), codeOf(1));
    EXPECT_EQ(code->CodeType(), 8);
    EXPECT_EQ(code->Left(), 30);

    // After the barcode send, the data list still names the same label.tmp with the same bytes,
    // and both cursors hold the two chosen records.
    EXPECT_EQ(form->DataListName.FileName, labelTmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    ASSERT_NE(form->DataListCursor(), nullptr);
    EXPECT_EQ(form->DataListCursor()->RecordCount(), 2);
    EXPECT_EQ(form->BarcodeListCursor()->RecordCount(), 2);
    // Beside the texts, inside the cell.
    code->SetBounds(100, 40, 90, 50);
    for (TQV_GuideLabel *g : guides())
        g->Font().SetName(QStringLiteral("DejaVu Sans"));
    const QString pdf = printToPdf();
    // Two records fill cells 0 and 1 of one page.
    expectRecordsInCells(pdf, {1, 4});
    // The barcode's text of each record under its bars, in the same cell.
    const QList<Word> words = pdfWords(pdf);
    for (int k : {0, 1}) {
        // For k = 0 the box starts at x 36 and for k = 1 at x 189, both on the top row at y 36.
        // Record 1's C1001 must be found in cell 0 and record 4's C1004 in cell 1.
        const QRectF cellBox(72 * (0.5 + k * 2.125), 72 * 0.5, 72 * 2, 72);
        const QString text = codeOf(k == 0 ? 1 : 4);
        bool found = false;
        for (const Word &w : words)
            found = found || (w.text == text && cellBox.contains(w.box.center()));
        EXPECT_TRUE(found) << text.toStdString();
    }
}

TEST_F(MainFormDataListTest, ADocumentKeepsItsListConnected)
{
    const QString db = writeParadoxList(folder);
    // Three of eight records are sent, so they go through label.tmp.
    sendFields(db, {}, {3, 5, 6}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
    const QString doc = folder + QStringLiteral("/shop.lbl");
    // Saving shop.lbl writes shop.Dbl beside it with the three sent records, and the data list is
    // rebound to that copy.
    ASSERT_TRUE(form->WriteDocumentFile(doc));
    EXPECT_EQ(form->DataListName.FileName, folder + QStringLiteral("/shop.Dbl"));
    EXPECT_EQ(readParadox(folder + QStringLiteral("/shop.Dbl")).rows.size(), 3);

    // Another window opens it: the copy is the data list, open in the grid.
    reopen(doc);
    EXPECT_EQ(form->DataListName.FileName, folder + QStringLiteral("/shop.Dbl"));
    ASSERT_NE(form->WorkDBGrid->DataSet(), nullptr);
    EXPECT_TRUE(form->WorkDBGrid->DataSet()->isOpen());
    EXPECT_EQ(form->WorkDBGrid->DataSet()->recordCount(), 3);
    ASSERT_EQ(guides().size(), 3);
    // Moving in the grid shows that record on the label.
    form->WorkDBGrid->selectRow(2);
    // Row 2 of the grid is the third sent record, record 6 (the rows are 3, 5 and 6), and the
    // mouse-up handler puts it on the label.
    form->WorkDBGridMouseUp();
    EXPECT_EQ(guides()[0]->Caption(), nameOf(6));
    for (TQV_GuideLabel *g : guides())
        g->Font().SetName(QStringLiteral("DejaVu Sans"));
    // After reopening, the print holds only records 3, 5 and 6, in cells 0 to 2.
    expectRecordsInCells(printToPdf(), {3, 5, 6});
}

TEST_F(MainFormDataListTest, ListsOpenByTheirFileType)
{
    // Capital letters: the workbook connection of the data list.
    const QString xls = folder + QStringLiteral("/BOOK.XLSX");
    // The copy gets an upper-case name in this test's folder, so the type must be found regardless
    // of the extension's case.
    QFile::copy(writeXlsx(folder), xls);
    form->DataListName = {xls, QStringLiteral("Sheet1$"), {}};
    form->ConnectDataList();
    // A workbook data list goes through the ADO query and connection. The connection string
    // carries Excel 12.0 with headers, all eight records are read, and the work grid shows that
    // query.
    EXPECT_EQ(module.File_DataSource.dataSet, &module.File_ADOQuery);
    EXPECT_TRUE(module.File_ADOConnection.connectionString.contains(QStringLiteral("Excel 12.0;HDR=YES")));
    EXPECT_EQ(module.File_ADOQuery.recordCount(), kRecords);
    EXPECT_EQ(form->WorkDBGrid->DataSet(), &module.File_ADOQuery);

    // A barcode list of another kind leaves the barcode grid as it was.
    const QString db = writeParadoxList(folder);
    // A Paradox barcode list opens in bc_Query.
    form->BarcodeListName = {db, {}, {}};
    form->ConnectBarcodeList();
    ASSERT_EQ(form->WorkBCDBGrid->DataSet(), &module.bc_Query);
    testenv::writeFile(folder + QStringLiteral("/codes.txt"), "CODE\r\n1\r\n");
    // codes.txt holds one record, so a record count of 8 afterwards shows bc_Query still holds the
    // Paradox list. No notice may be shown.
    form->BarcodeListName = {folder + QStringLiteral("/codes.txt"), {}, {}};
    form->ConnectBarcodeList();
    EXPECT_EQ(form->WorkBCDBGrid->DataSet(), &module.bc_Query);
    EXPECT_EQ(module.bc_Query.recordCount(), kRecords);
    EXPECT_TRUE(script.shown().empty());

    // A list file that is gone.
    form->BarcodeListName = {folder + QStringLiteral("/gone.db"), {}, {}};
    form->ConnectBarcodeList();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              folder + QStringLiteral("/gone.db 파일을 찾을 수 없어 데이타(DB) 연동을 하지 못했습니다."));

    // A damaged one is said so and stays closed.
    testenv::writeFile(folder + QStringLiteral("/bad.db"), "not a table");
    // A file of plain text under a .db name leaves File_Query closed and adds a second notice.
    form->DataListName = {folder + QStringLiteral("/bad.db"), {}, {}};
    form->ConnectDataList();
    EXPECT_FALSE(module.File_Query.isOpen());
    EXPECT_EQ(script.shown().size(), 2u);
}

// A workbook asking to be recalculated on opening (libxlsxwriter stores 0 as
// each formula's result) says so when it is connected for merging: the
// values merged are the results it stores.
TEST_F(MainFormDataListTest, StoredResultsOfAWorkbookAreToldWhenItIsConnected)
{
    const QString path = folder + QStringLiteral("/calc.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 0, 1, "SUM", nullptr);
    worksheet_write_string(ws, 1, 0, "a", nullptr);
    worksheet_write_formula(ws, 1, 1, "=1+1", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // Connecting reads the single data row and shows exactly one notice, the text
    // staleResultsOnOpenNotice() gives.
    form->DataListName = {path, QStringLiteral("Sheet1$"), {}};
    form->ConnectDataList();
    EXPECT_EQ(module.File_ADOQuery.recordCount(), 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, staleResultsOnOpenNotice());
}

TEST_F(MainFormDataListTest, ListGridsOfTheViewMenu)
{
    // With no list connected, each view command shows its own notice, and the data item stays
    // unchecked.
    form->smDataDBClick();
    EXPECT_EQ(script.shown().back().text, QStringLiteral("보여줄 데이터 DB가 없습니다."));
    form->smBarcodeDBClick();
    EXPECT_EQ(script.shown().back().text, QStringLiteral("보여줄 바코드 DB가 없습니다."));
    EXPECT_FALSE(form->smDataDB->isChecked());

    const QString db = writeParadoxList(folder);
    form->DataListName = {db, {}, {}};
    form->BarcodeListName = {db, {}, {}};
    // Both lists point at the same Paradox file.
    form->ConnectDataList();
    form->ConnectBarcodeList();
    form->smDataDBClick();
    EXPECT_TRUE(form->smDataDB->isChecked());
    EXPECT_TRUE(form->Pnl_DBList->isVisible());
    EXPECT_TRUE(form->WorkDBGrid->isVisible());
    // Both items are now checked, yet only the barcode grid is visible; the data grid is hidden.
    form->smBarcodeDBClick();
    EXPECT_TRUE(form->smDataDB->isChecked());
    EXPECT_TRUE(form->smBarcodeDB->isChecked());
    EXPECT_TRUE(form->WorkBCDBGrid->isVisible());
    EXPECT_FALSE(form->WorkDBGrid->isVisible());
    // Unchecking the barcode item hides the whole panel, although the data item was left checked.
    form->smBarcodeDBClick();
    EXPECT_FALSE(form->smBarcodeDB->isChecked());
    EXPECT_FALSE(form->Pnl_DBList->isVisible());

    // No object uses the lists: both close.
    form->CloseIdleLists();
    EXPECT_FALSE(module.File_Query.isOpen());
    EXPECT_FALSE(module.bc_Query.isOpen());
}

// One object of each kind on the work space, bound or not: one-line labels
// (serial numbers too) keep the data list open, 1D and 2D barcodes the
// barcode list, the other kinds neither.
TEST_F(MainFormDataListTest, IdleListsCloseByTheKindsOnTheWorkSpace)
{
    const QString db = writeParadoxList(folder);
    // Maps a kind name to whether the data list and the barcode list stay open. Any kind not
    // listed must close both.
    const std::map<QString, std::pair<bool, bool>> keeps = {
        {QStringLiteral("TQV_GuideLabel"), {true, false}},
        {QStringLiteral("TQV_SerialNumber"), {true, false}},
        {QStringLiteral("TQV_Barcode"), {false, true}},
        {QStringLiteral("TQV_2DBarcode"), {false, true}},
    };
    // Each pass reconnects both lists and asserts they are open, so a close in one pass does not
    // carry into the next.
    for (const objectkinds::Kind &kind : objectkinds::allKinds()) {
        SCOPED_TRACE(kind.name);
        form->DataListName = {db, {}, {}};
        form->BarcodeListName = {db, {}, {}};
        form->ConnectDataList();
        form->ConnectBarcodeList();
        ASSERT_TRUE(module.File_Query.isOpen());
        ASSERT_TRUE(module.bc_Query.isOpen());
        // kind.make builds the object on the form and it is placed on the work space. It is
        // deleted at the end of the pass, so CloseIdleLists sees one object at a time.
        plat::GraphicControl *o = kind.make(form.get());
        o->SetParent(content());
        const auto it = keeps.find(QLatin1String(kind.name));
        // Both branches give a std::pair<bool, bool>; unlisted kinds get (false, false).
        const auto [data, codes] = it == keeps.end() ? std::pair{false, false} : it->second;
        form->CloseIdleLists();
        EXPECT_EQ(module.File_Query.isOpen(), data);
        EXPECT_EQ(module.bc_Query.isOpen(), codes);
        delete o;
    }
}

TEST_F(MainFormDataListTest, CommandsNeedALabel)
{
    // A second window with no label. Each of the three commands shows the same notice, three in
    // all, and after N42Click the manager item is disabled.
    auto bare = std::make_unique<TMainForm>();
    bare->N42Click();
    EXPECT_FALSE(bare->mnDBAdmin->isEnabled());
    bare->mnDBAdminClick();
    bare->DBOpenBtnClick();
    ASSERT_EQ(script.shown().size(), 3u);
    for (const auto &s : script.shown())
        EXPECT_EQ(s.text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    // The menu and the tool buttons reach the commands.
    EXPECT_EQ(form->mnMakeDB->text(), QStringLiteral("데이터목록 만들기"));
    EXPECT_TRUE(form->ToolButton(QStringLiteral("DBManageBtn"))->isEnabled());

    // The new-list designer hands its list to the manager.
    script.pushModal([this](QDialog &d) {
        auto &make = dynamic_cast<TMakeDBFrm &>(d);
        make.SendDBName = {folder + QStringLiteral("/made.db"), QStringLiteral("made"), {}};
        make.accept();
    });
    TSendDBName given;
    // given is captured by reference; the handler runs inside mnMakeDBClick, before given is read.
    script.pushModal([&](QDialog &d) {
        auto &admin = dynamic_cast<TDBAdminFrm &>(d);
        given = admin.SendDBName; // the window reopened it on showing
    });
    form->mnMakeDBClick();
    EXPECT_EQ(given.FileName, folder + QStringLiteral("/made.db"));
    // After the command, the global CurrentSendDBName names made.db and the form's
    // PendingSendDBName is empty.
    EXPECT_EQ(CurrentSendDBName.FileName, folder + QStringLiteral("/made.db"));
    EXPECT_TRUE(form->PendingSendDBName.FileName.isEmpty());
}

// The manager is handed the document's list; sending every record binds that
// list, whatever list the manager showed before or none.
TEST_F(MainFormDataListTest, ASendBindsTheListTheManagerWasGiven)
{
    const QString db = writeParadoxList(folder);
    const QString other = writeXlsx(folder);
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    const QStringList fields{QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")};
    // All eight records are sent, so the saved document binds the Paradox file itself, as the
    // ASSERT_EQ below confirms.
    sendFields(db, {}, all, fields);
    const QString doc = folder + QStringLiteral("/bound.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(doc));
    ASSERT_EQ(form->DataListName.FileName, db);

    struct Case {
        const char *name;
        TSendDBName before; // the list the manager showed before
        bool barcode;
    };
    // Before each reopen, CurrentSendDBName is set either to nothing or to the workbook. Each of
    // those two is tried for a field send and for a barcode send.
    const Case cases[] = {
        {"fields, program started anew", {}, false},
        {"fields, another list shown before", {other, QStringLiteral("Sheet1$"), {}}, false},
        {"barcode, program started anew", {}, true},
        {"barcode, another list shown before", {other, QStringLiteral("Sheet1$"), {}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentSendDBName = c.before;
        reopen(doc);
        script.clear();
        // The barcode cases only check the binding and the eight records; they skip saving and
        // printing.
        if (c.barcode) {
            sendAllOfTheGivenList(chooseBarcodeField(QStringLiteral("CODE")), true);
            EXPECT_EQ(form->BarcodeListName.FileName, db);
            ASSERT_NE(form->BarcodeListCursor(), nullptr);
            EXPECT_EQ(form->BarcodeListCursor()->RecordCount(), kRecords);
            continue;
        }
        sendAllOfTheGivenList(chooseFields(fields), false);
        EXPECT_EQ(form->DataListName.FileName, db);
        EXPECT_EQ(guides().size(), 3);
        // Saved and opened again, every record prints in its cell.
        const QString again = folder + QStringLiteral("/again.lbl");
        // Saved under a new name and reopened, all eight records print over two pages.
        ASSERT_TRUE(form->WriteDocumentFile(again));
        reopen(again);
        for (TQV_GuideLabel *g : guides())
            g->Font().SetName(QStringLiteral("DejaVu Sans"));
        expectRecordsInCells(printToPdf(), all);
    }
}

// Choosing another cell of the sheet tool window leaves label 1 the merge
// template: every record prints, with its honorific.
TEST_F(MainFormDataListTest, AnotherCellChosenStillPrintsEveryRecord)
{
    const QString csv = writeCsv(folder);
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7};
    // The honorific " Esq" follows CITY; FieldsSentAgainRebindTheLabels shows it appended to a
    // field's text. pdftotext splits it into its own word, so city words still match exactly.
    sendFields(csv, {}, all, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")},
               {QStringLiteral("CITY"), QStringLiteral(" Esq")});
    for (TQV_GuideLabel *g : guides())
        g->Font().SetName(QStringLiteral("DejaVu Sans"));
    TprvLabelWorkForm *tool = form->prvLabelWorkForm;
    // A press and release on the tool window's third cell makes cell 2 the current label while the
    // list stays bound.
    tool->QV_ShapeMouseDown(tool->Cell(2), Qt::LeftButton, Qt::NoModifier, QPoint());
    tool->QV_ShapeMouseUp(tool->Cell(2), Qt::NoModifier, QPoint());
    ASSERT_EQ(form->CurrentLabel, 2);
    EXPECT_TRUE(form->IsDataBound());

    const QString pdf = printToPdf();
    expectRecordsInCells(pdf, all);
    int honorifics = 0;
    for (const Word &w : pdfWords(pdf))
        honorifics += w.text == QLatin1String("Esq");
    // Eight "Esq" words means one per record. Printing leaves the current label at 2.
    EXPECT_EQ(honorifics, kRecords);
    EXPECT_EQ(form->CurrentLabel, 2);
}

// Fields sent again rebind the labels of the first send instead of laying a
// second set over them: a label of a field sent again keeps its place, the
// label of a field no longer sent goes.
TEST_F(MainFormDataListTest, FieldsSentAgainRebindTheLabels)
{
    const QString db = writeParadoxList(folder);
    sendFields(db, {}, {0, 1, 2}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
    ASSERT_EQ(guides().size(), 3);
    TQV_GuideLabel *name = guides()[0];
    // NAME is moved off its row to y 70.
    name->SetBounds(40, 70, 120, 20);
    // The second send keeps NAME, adds CODE and drops STREET and CITY. It sends records 3 and 4,
    // with the honorific on NAME.
    sendFields(db, {}, {3, 4}, {QStringLiteral("NAME"), QStringLiteral("CODE")},
               {QStringLiteral("NAME"), QStringLiteral(" Esq")});
    const QList<TQV_GuideLabel *> g = guides();
    ASSERT_EQ(g.size(), 2);
    // The same NAME object keeps its moved bounds and gets the honorific. CODE is a new guide at
    // top 30.
    EXPECT_EQ(g[0], name);
    EXPECT_EQ(name->BoundsRect(), QRect(40, 70, 120, 20));
    EXPECT_EQ(name->Caption(), nameOf(3) + QStringLiteral(" Esq"));
    EXPECT_EQ(g[1]->FieldName(), QStringLiteral("CODE"));
    EXPECT_EQ(g[1]->Top(), 30);
    EXPECT_EQ(g[1]->Caption(), codeOf(3));

    for (TQV_GuideLabel *l : g)
        l->Font().SetName(QStringLiteral("DejaVu Sans"));
    const QList<Word> words = pdfWords(printToPdf());
    QStringList printed;
    for (const Word &w : words)
        printed << w.text;
    // "name03 Esq" prints as two words, so name03 and name04 appear once each. C1004 appears once,
    // and street3 never appears since STREET was dropped.
    EXPECT_EQ(printed.count(nameOf(3)), 1);
    EXPECT_EQ(printed.count(nameOf(4)), 1);
    EXPECT_EQ(printed.count(codeOf(4)), 1);
    EXPECT_EQ(printed.count(streetOf(3)), 0);
}

// Sending a second time with more fields ("All"): labels sent before keep
// their places, a new one goes to the next row where nothing stands, not over
// a label of the first send; every text prints apart.
TEST_F(MainFormDataListTest, FieldsSentAgainWithMoreGoWhereNothingStands)
{
    const QString db = writeParadoxList(folder);
    // At 100 % the first send puts NAME, STREET and CODE at tops 10, 30 and 50, rows 20 apart.
    sendFields(db, {}, {0, 1}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CODE")});
    ASSERT_EQ(guides().size(), 3);
    const QList<TQV_GuideLabel *> first = guides();
    // "All" adds CITY as the only new field; it is expected at 70, the next row down.
    sendEveryField(db, {0, 1});
    const QList<TQV_GuideLabel *> g = guides();
    ASSERT_EQ(g.size(), 4);
    QMap<QString, int> tops;
    for (TQV_GuideLabel *l : g)
        tops[l->FieldName()] = l->Top();
    EXPECT_EQ(tops, (QMap<QString, int>{{QStringLiteral("NAME"), 10},
                                        {QStringLiteral("STREET"), 30},
                                        {QStringLiteral("CODE"), 50},
                                        {QStringLiteral("CITY"), 70}}));
    for (TQV_GuideLabel *l : first)
        EXPECT_TRUE(g.contains(l));
    // No two guides may overlap at all, compared pairwise.
    for (int i = 0; i < g.size(); ++i)
        for (int j = i + 1; j < g.size(); ++j)
            EXPECT_FALSE(g[i]->BoundsRect().intersects(g[j]->BoundsRect()))
                << g[i]->FieldName().toStdString() << " " << g[j]->FieldName().toStdString();

    // On paper every text of both records stands apart from the others.
    for (TQV_GuideLabel *l : g)
        l->Font().SetName(QStringLiteral("DejaVu Sans"));
    const QList<Word> words = pdfWords(printToPdf());
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        QList<QRectF> boxes;
        // For each record the four texts are found, and each box must not touch any box found
        // before it.
        for (const QString &text : {nameOf(r), streetOf(r), cityOf(r), codeOf(r)}) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const Word &w) { return w.text == text; });
            ASSERT_NE(it, words.end()) << text.toStdString();
            for (const QRectF &b : boxes)
                EXPECT_FALSE(b.intersects(it->box)) << text.toStdString();
            boxes << it->box;
        }
    }
}

// Every object a send places lies on the label: new fields on free rows, a
// barcode on a free spot; where the label has none, over what stands there,
// and the user is told so. Label stocks small and large, zooms, the kinds of
// objects already standing there, two sends in a row.
TEST_F(MainFormDataListTest, WhatASendPlacesLiesOnTheLabel)
{
    const QString db = writeParadoxList(folder);
    // The prefix of the notice that names fields placed over other objects; the rest of its text
    // is taken as those fields.
    const QString kTold = QStringLiteral("라벨 안에 빈 자리가 없어 다음 필드를 다른 개체와 겹쳐 놓았습니다: ");
    enum Occupant { Nothing, Shape, Picture, Text };
    enum Send { Fields, Barcode1D, Barcode2D };
    // Inches per millimetre, so 64 mm is about 2.52 inches and 34 mm about 1.34.
    const double mm = 1 / 25.4;
    // told joins what the first and second sends reported with '|'. For example, "CODE|STREET,
    // CITY" means the first send overlapped CODE and the second overlapped STREET and CITY, while
    // "|" means neither send reported anything.
    const struct {
        const char *name;
        double width, height; // inches
        int zoom;
        Occupant occupant;
        QRect at; // at 100 %
        Send send;
        QString told; // the fields said to overlap, both sends
    } rows[] = {
        {"64 x 34 mm, shape over the upper left", 64 * mm, 34 * mm, 100, Shape, {0, 0, 120, 80}, Fields,
         QStringLiteral("CODE|STREET, CITY")},
        {"64 x 34 mm, picture over the upper left", 64 * mm, 34 * mm, 100, Picture, {0, 0, 120, 80}, Fields,
         QStringLiteral("CODE|STREET, CITY")},
        {"64 x 34 mm, text on the first row", 64 * mm, 34 * mm, 100, Text, {0, 0, 200, 25}, Fields,
         QStringLiteral("|")},
        {"64 x 34 mm at 200 %, shape", 64 * mm, 34 * mm, 200, Shape, {0, 0, 120, 80}, Fields,
         QStringLiteral("|STREET, CITY")},
        {"64 x 34 mm at 50 %, nothing", 64 * mm, 34 * mm, 50, Nothing, {}, Fields, QStringLiteral("|")},
        {"1 x 0.5 inch, nothing", 1.0, 0.5, 100, Nothing, {}, Fields, QStringLiteral("CODE|STREET, CITY")},
        {"8 x 10 inch, shape", 8.0, 10.0, 100, Shape, {0, 0, 120, 80}, Fields, QStringLiteral("|")},
        // The first barcode fills the label: the second can only go over it.
        {"1D, 1 x 0.5 inch, nothing", 1.0, 0.5, 100, Nothing, {}, Barcode1D, QStringLiteral("|CODE")},
        {"1D, 64 x 34 mm at 50 %, nothing", 64 * mm, 34 * mm, 50, Nothing, {}, Barcode1D,
         QStringLiteral("|CODE")},
        {"1D, 64 x 34 mm, shape over the upper left", 64 * mm, 34 * mm, 100, Shape, {0, 0, 120, 80}, Barcode1D,
         QStringLiteral("|")},
        {"2D, 64 x 34 mm, picture over most", 64 * mm, 34 * mm, 100, Picture, {0, 0, 200, 100}, Barcode2D,
         QStringLiteral("CODE|CODE")},
        {"2D, 8 x 10 inch, text", 8.0, 10.0, 100, Text, {0, 0, 200, 100}, Barcode2D, QStringLiteral("|")},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        form->ClearWorkSpace();
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        // Each row sets its own stock in inches and its zoom. label is the sheet's pixel rectangle
        // at that zoom, which every placed object must lie inside.
        l.SetMeasureUnit(muInches);
        l.SetWidth(r.width);
        l.SetHeight(r.height);
        form->WorkLabel()->SetZoomPercent(uint16_t(r.zoom));
        const QRect label(0, 0, form->WorkLabel()->GetSheetPixelWidth(), form->WorkLabel()->GetSheetPixelHeight());
        if (r.occupant != Nothing) {
            plat::GraphicControl *o = nullptr;
            if (r.occupant == Shape)
                o = new TQV_OstrelShape(form.get());
            else if (r.occupant == Picture)
                o = new TQV_DBImage(form.get());
            else
                o = new TQV_TextEdit(form.get());
            o->SetParent(content());
            // The occupant's rectangle is scaled by the zoom: at 200 %, {0, 0, 120, 80} becomes
            // {0, 0, 240, 160}. It is then wired to the form.
            const QRect at(r.at.topLeft() * r.zoom / 100, r.at.size() * r.zoom / 100);
            o->SetBounds(at.left(), at.top(), at.width(), at.height());
            form->WireObject(o);
        }
        QStringList told;
        // Field rows send NAME and CODE, then "All". Barcode rows send the same CODE barcode
        // twice.
        for (int send = 0; send < 2; ++send) {
            // The controls before the send are kept so that made holds only what this send added.
            const QList<plat::GraphicControl *> before = content()->controls();
            script.clear();
            if (r.send == Fields) {
                if (send == 0) {
                    sendFields(db, {}, {0, 1}, {QStringLiteral("NAME"), QStringLiteral("CODE")});
                } else {
                    sendEveryField(db, {0, 1});
                }
            } else {
                const bool twoD = r.send == Barcode2D;
                script.pushModal([=, this](QDialog &d) {
                    auto &admin = dynamic_cast<TDBAdminFrm &>(d);
                    openInManager(admin, db, {}, {0, 1});
                    // The 1D or 2D radio is set first, FillBarcodeTypes is called next, and only
                    // then is CODE chosen.
                    script.pushModal([twoD](QDialog &s) {
                        auto &f = dynamic_cast<TMakeBarcodeFrm &>(s);
                        f.Rdo_2DBarcode->setChecked(twoD);
                        f.Rdo_1DBarcode->setChecked(!twoD);
                        f.FillBarcodeTypes();
                        for (QRadioButton *b : f.FieldButtons)
                            b->setChecked(b->text() == QLatin1String("CODE"));
                        f.OkBtnClick();
                    });
                    admin.qvSend12DBarcodeBtnClick();
                });
                form->mnDBAdminClick();
            }
            QString said;
            // said keeps the suffix of the last non-modal notice with the prefix, or stays empty
            // when none was shown.
            for (const auto &shown : script.shown())
                if (shown.kind != plat::ShownDialog::Modal && shown.text.startsWith(kTold))
                    said = shown.text.mid(kTold.size());
            told << said;
            QList<plat::GraphicControl *> made;
            for (plat::GraphicControl *c : content()->controls())
                if (!before.contains(c) && form->IsDesignObject(c))
                    made << c;
            ASSERT_FALSE(made.isEmpty());
            for (plat::GraphicControl *c : made) {
                // Inside the label, always.
                EXPECT_TRUE(label.contains(c->BoundsRect())) << send << " " << c->Left() << "," << c->Top() << " "
                                                             << c->Width() << "x" << c->Height();
                if (!said.isEmpty())
                    continue;
                // Untold: over nothing else (field labels below 100 % are
                // taller than their rows: each holds the band of its row).
                const auto band = [&](plat::GraphicControl *x) {
                    QRect b = x->BoundsRect();
                    if (dynamic_cast<TQV_GuideLabel *>(x))
                        b.setHeight(std::min(b.height(), 20 * r.zoom / 100));
                    return b;
                };
                for (plat::GraphicControl *o : content()->controls())
                    if (o != c && form->IsDesignObject(o)) {
                        EXPECT_FALSE(band(o).intersects(band(c))) << send << " " << o->className().toStdString();
                    }
            }
            // A 2D send must add exactly one object each time.
            if (r.send == Barcode2D) {
                ASSERT_EQ(made.size(), 1) << send;
            }
        }
        EXPECT_EQ(told.join(QLatin1Char('|')), r.told);
    }
}

// Two or more new fields sent where rows are taken: each gets a row of its
// own, never one another new field took.
TEST_F(MainFormDataListTest, NewFieldsSentPastATakenRowTakeRowsOfTheirOwn)
{
    const QString db = writeParadoxList(folder);
    auto *shape = new TQV_OstrelShape(form.get());
    shape->SetParent(content());
    // Rows at 100 % start at 10, 30, 50 and 70. The shape spans y 32 to 42, so it takes only the
    // row at 30.
    shape->SetBounds(150, 32, 30, 10); // on row 1 only
    form->WireObject(shape);
    sendFields(db, {}, {0}, {QStringLiteral("NAME"), QStringLiteral("STREET"), QStringLiteral("CITY")});
    QMap<QString, int> tops;
    for (TQV_GuideLabel *g : guides())
        tops[g->FieldName()] = g->Top();
    // NAME keeps row 10, STREET skips the taken row to 50, and CITY goes on to 70 rather than
    // sharing 50.
    EXPECT_EQ(tops, (QMap<QString, int>{
                        {QStringLiteral("NAME"), 10}, {QStringLiteral("STREET"), 50}, {QStringLiteral("CITY"), 70}}));
}

// Each send from the manager is one undo step of its own: undo takes back
// the last send alone (not the sends before it, nor a send together with the
// move after it), and redo brings each back.
TEST_F(MainFormDataListTest, EachSendIsOneUndoStep)
{
    const QString db = writeParadoxList(folder);
    // Guides are listed by field and barcodes as "barcode " plus their field. The list is sorted,
    // so the order on the work space does not matter.
    const auto shown = [this] {
        QStringList out;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *g = dynamic_cast<TQV_GuideLabel *>(c))
                out << g->FieldName();
            else if (auto *b = dynamic_cast<TQV_Barcode *>(c))
                out << QStringLiteral("barcode ") + b->FieldName();
        out.sort();
        return out;
    };
    const QString name = QStringLiteral("NAME"), street = QStringLiteral("STREET"), city = QStringLiteral("CITY"),
                  code = QStringLiteral("CODE");
    // The second send rebinds NAME and STREET and adds CITY and CODE; the third adds the barcode.
    sendFields(db, {}, {0, 1}, {name, street});
    sendFields(db, {}, {0, 1}, {name, street, city, code});
    sendBarcode(db, {}, {0, 1}, code);
    const QStringList all{city, code, name, street, QStringLiteral("barcode CODE")};
    ASSERT_EQ(shown(), all);
    // A move after the sends (as the frame's release records it) is a step
    // of its own too.
    TQV_GuideLabel *moved = guides()[0];
    moved->SetBounds(moved->Left() + 30, moved->Top(), moved->Width(), moved->Height());
    // The snapshot records the move as a step after the three sends.
    form->TakeUndoSnapshot();
    const QRect movedTo = moved->BoundsRect();

    // Four undos go back through the move (same objects), the barcode, CITY with CODE, and the
    // first send, leaving nothing.
    const QList<QStringList> back{all, {city, code, name, street}, {name, street}, {}};
    for (const QStringList &expected : back) {
        form->muUndo->trigger();
        EXPECT_EQ(shown(), expected);
    }
    // Starting at rbegin() + 1 skips the empty state already reached. Three redos give {NAME,
    // STREET}, the four fields, then all five; the redo after the loop restores the move.
    for (auto it = back.rbegin() + 1; it != back.rend(); ++it) {
        form->muRedo->trigger();
        EXPECT_EQ(shown(), *it);
    }
    form->muRedo->trigger();
    ASSERT_EQ(shown(), all);
    // The move is checked by rectangle: some guide must stand at movedTo again.
    bool found = false;
    for (TQV_GuideLabel *g : guides())
        found = found || g->BoundsRect() == movedTo;
    EXPECT_TRUE(found);
}

// A new sheet is bound to no list; the change of stock keeps the lists.
TEST_F(MainFormDataListTest, ANewSheetForgetsTheListsOfTheDocumentBefore)
{
    const QString db = writeParadoxList(folder);
    // The first pass makes a plain new sheet, and the second sends again onto it before changing
    // stock.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "change of stock" : "new sheet");
        sendFields(db, {}, {1, 2}, {QStringLiteral("NAME")});
        sendBarcode(db, {}, {1, 2}, QStringLiteral("CODE"));
        const TSendDBName data = form->DataListName, codes = form->BarcodeListName;
        // Modified is cleared before newSheet. KeepDataLists applies to this one newSheet only and
        // is reset right after.
        form->Modified = false;
        form->KeepDataLists = keep;
        newSheet();
        form->KeepDataLists = false;
        EXPECT_EQ(form->DataListName.FileName, keep ? data.FileName : QString());
        EXPECT_EQ(form->BarcodeListName.FileName, keep ? codes.FileName : QString());
        // Both grids keep a dataset either way; it is open only when the lists were kept.
        ASSERT_NE(form->WorkDBGrid->DataSet(), nullptr);
        EXPECT_EQ(form->WorkDBGrid->DataSet()->isOpen(), keep);
        EXPECT_EQ(form->WorkBCDBGrid->DataSet()->isOpen(), keep);
        if (keep)
            continue;
        // Saved, the new document names no list.
        const QString doc = folder + QStringLiteral("/new.lbl");
        ASSERT_TRUE(form->WriteDocumentFile(doc));
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The saved bytes are read back with LabelDocument::ReadDocument, and neither list name
        // may be set.
        LabelDocument::LabelDocumentData read;
        ASSERT_EQ(LabelDocument::ReadDocument(f.readAll(), read), LabelDocument::ReadResult::Ok);
        EXPECT_TRUE(read.dataList.FileName.isEmpty());
        EXPECT_TRUE(read.barcodeList.FileName.isEmpty());
    }
}

// A memo sent from a list of any kind reaches the labels whole: through
// label.tmp for chosen records, through the list itself for all of them.
TEST_F(MainFormDataListTest, SentMemosReachTheLabelsWhole)
{
    const QVector<testenv::MemoLength> &memos = testenv::memoLengths();
    // Every list kind the manager opens gets the same memo rows.
    for (const char *extension : {"db", "dbf", "mdb", "xls", "xlsx", "csv"}) {
        QString path = testenv::makeTempDir(QStringLiteral("memo")) + QStringLiteral("/memos.") + QLatin1String(extension);
        // kept maps list rows to memos: row r holds memos[kept[r]].
        const QVector<int> kept = testenv::writeMemoList(path);
        const QString table = testenv::memoListTable(path);
        // Text lists are replaced by their import, as the manager would open them.
        if (listKindOf(path) == ListKind::Text)
            path = importCommaText(path); // as the manager opens a text list
        QList<int> all, chosen;
        for (int r = 0; r < kept.size(); ++r) {
            all << r;
            // The chosen rows are those whose memo name starts with "past" or whose text is 30000
            // characters long.
            if (QByteArray(memos[kept[r]].name).startsWith("past") || memos[kept[r]].text.size() == 30000)
                chosen << r;
        }
        struct Choice {
            const char *name;
            QList<int> rows;
        };
        for (const Choice &c : {Choice{"chosen records", chosen}, Choice{"all records", all}}) {
            SCOPED_TRACE(std::string(extension) + ", " + c.name);
            form->ClearWorkSpace();
            script.clear();
            sendFields(path, table, c.rows, {QStringLiteral("NAME"), QStringLiteral("NOTE")});
            ASSERT_EQ(guides().size(), 2);
            // The second guide must show the first row's memo in full, unless that memo is empty.
            // On failure it prints the first 80 characters and the length.
            if (!memos[kept[c.rows[0]]].text.isEmpty()) {
                EXPECT_TRUE(guides()[1]->Caption() == memos[kept[c.rows[0]]].text) << guides()[1]->Caption().left(80).toStdString() << " / " << guides()[1]->Caption().size();
            }
            // The cursor must hold exactly the sent rows, with NOTE compared after trimming.
            IMergeCursor *cursor = form->DataListCursor();
            ASSERT_TRUE(cursor && cursor->IsOpen());
            ASSERT_EQ(cursor->RecordCount(), c.rows.size());
            // Reading with First and then Next per row means the cursor's order must match the
            // order the rows were selected in.
            cursor->First();
            for (int r : c.rows) {
                QString value;
                EXPECT_TRUE(cursor->FieldValue(QStringLiteral("NOTE"), value));
                EXPECT_TRUE(value.trimmed() == memos[kept[r]].text) << memos[kept[r]].name;
                cursor->Next();
            }
        }
    }
}

// The copy of label.tmp a document keeps beside it holds the memos whole.
TEST_F(MainFormDataListTest, TheDocumentsCopyOfTheSentRecordsKeepsTheirMemos)
{
    const QVector<testenv::MemoLength> &memos = testenv::memoLengths();
    const QString path = folder + QStringLiteral("/memos.db");
    const QVector<int> kept = testenv::writeMemoList(path);
    // Rows 2 and 9 are a selection, so they go through label.tmp; saving copies them to memo.Dbl.
    const QList<int> chosen{2, 9};
    sendFields(path, {}, chosen, {QStringLiteral("NAME"), QStringLiteral("NOTE")});
    const QString doc = folder + QStringLiteral("/memo.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(doc));
    EXPECT_EQ(form->DataListName.FileName, folder + QStringLiteral("/memo.Dbl"));
    reopen(doc);
    IMergeCursor *cursor = form->DataListCursor();
    ASSERT_TRUE(cursor && cursor->IsOpen());
    ASSERT_EQ(cursor->RecordCount(), chosen.size());
    cursor->First();
    for (int r : chosen) {
        QString value;
        EXPECT_TRUE(cursor->FieldValue(QStringLiteral("NOTE"), value));
        // After the reopen, the memo is compared untrimmed, unlike in
        // SentMemosReachTheLabelsWhole.
        EXPECT_TRUE(value == memos[kept[r]].text) << memos[kept[r]].name << ": " << value.size();
        cursor->Next();
    }
}
