/*
 * Exercises the new-label dialog TNewJobFrm with GoogleTest: each test gets a fresh temporary
 * program folder holding Label.Dat and a catalogue, then constructs the dialog and checks its
 * paper list, product tree, thumbnail gallery, buttons and the label size it returns. Tests that
 * build the dialog create a plat::DialogScript first, so message boxes raised during construction
 * are recorded as well. Input goes through QCoreApplication::sendEvent, so handlers have run
 * before the next check. Tests that need unusual catalogue rows or settings rewrite spec.db or
 * Label.Dat before calling make(), because the dialog reads both while it is being built.
 */
#include "datalist/DBModule.h"
#include "datalist/NewJobCatalogue.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Paths.h"
#include "platform/db/Paradox.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"

#include "common/TestEnv.h"
#include "common/DialogTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

using namespace plat::db;

namespace {

// The generated catalogue whose path comes from the build; writeCatalogue also borrows its field
// definitions.
const QString kSpecDb = QStringLiteral(VL_SPEC_DB);
// The common ending of every "not found" message, so expected texts can be built from the search
// text.
const QString kNotFoundTail = QStringLiteral("] 을 찾을 수 없습니다.");

// Sends only a key press with no release, which is all the tree, edit and dialog handlers tested
// here react to.
void sendKey(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// A left-button press at (5,5) with no release; thumbnails select themselves on the press alone.
void press(QWidget *w)
{
    const QPoint at(5, 5);
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Top-level texts in display order, used to compare whole trees against expected kind lists.
QStringList topLevel(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Appends the children of every top-level node with this text, so a duplicated product would show
// all its codes merged.
QStringList children(const QTreeWidget *tree, const QString &product)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *n = tree->topLevelItem(i);
        if (n->text(0) == product)
            for (int c = 0; c < n->childCount(); ++c)
                out << n->child(c)->text(0);
    }
    return out;
}

// Searches recursively for an exact match and takes the first one, so a product name finds its
// top-level node and a code finds its child. It returns nullptr when nothing matches.
QTreeWidgetItem *node(const QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Gallery codes in thumbnail order, which is the order the tests check for sorting.
QStringList galleryCodes(const TNewJobFrm &dlg)
{
    QStringList out;
    for (const TQV_LabelCode *t : dlg.Thumbnails())
        out << t->LabelSize.LabelCode;
    return out;
}

using testenv::messages;

// A program folder of the test's own with Label.Dat; the catalogue is the
// generated one unless a test writes its own.
class NewJob : public ::testing::Test {
protected:
    // Points the platform at a private program folder and copies the test Label.dat into it, so
    // tests that overwrite Label.Dat never touch the shared source data.
    void SetUp() override
    {
        program = testenv::makeTempDir(QStringLiteral("prog"));
        user = testenv::makeTempDir(QStringLiteral("user"));
        plat::setProgramFolder(program);
        SetProgramFiles(QStringLiteral("Label.Dat"));
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), program + QStringLiteral("/Label.Dat"));
        useCatalogue(kSpecDb);
    }
    // Clears the program folder so the next test or fixture starts without this test's temporary
    // paths.
    void TearDown() override
    {
        plat::setProgramFolder(QString());
        SetProgramFiles(QStringLiteral("Label.Dat"));
    }

    // The catalogue is destroyed before the module is replaced because it is built from *module;
    // resetting in the other order would leave it referring to a destroyed module for a moment.
    void useCatalogue(const QString &file)
    {
        catalogue.reset();
        module = std::make_unique<TDBModule>(QFileInfo(file).absolutePath(), QFileInfo(file).fileName(), user);
        catalogue = std::make_unique<TDBModuleCatalogue>(*module);
    }

    // A catalogue of the generated one's columns holding only these rows
    // (values in the column order of data/spec.csv).
    void writeCatalogue(const QList<QStringList> &rows)
    {
        // Only the first field is a key, and missing trailing values in a row become empty strings
        // through QStringList::value before conversion to each field's type.
        TableData data;
        data.fields = readParadox(kSpecDb).fields;
        data.keyFields = 1;
        for (const QStringList &r : rows) {
            Row row;
            for (int i = 0; i < data.fields.size(); ++i)
                row << textToValue(r.value(i), data.fields[i].type, data.fields[i].name);
            data.rows << row;
        }
        // Each call writes to a new temporary folder, so a test can write several catalogues
        // without reusing a file that is still open.
        const QString file = testenv::makeTempDir(QStringLiteral("cat")) + QStringLiteral("/spec.db");
        writeParadox(file, data);
        useCatalogue(file);
    }

    // Builds one catalogue row of 22 values with fixed A4 geometry. Only the code, product,
    // colour, shape and labels-per-sheet total change, and the total comes last.
    static QStringList sheet(const QString &code, const QString &product, const QString &total,
                             const QString &colour = QStringLiteral("clWhite"),
                             const QString &shape = QStringLiteral("R.Rect"))
    {
        return {code, "SHEET", "A4", product, "210", "297", "2", "4", "5", "5", "10", "10", "100", "69",
                "10", "0", shape, "3", "", colour, "", total};
    }

    // Replaces Label.Dat completely; the ASSERT only ends this helper when the open fails, so the
    // test itself goes on.
    void writeIni(const QString &text)
    {
        QFile f(program + QStringLiteral("/Label.Dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Builds a new dialog against whichever catalogue the fixture holds at that moment.
    std::unique_ptr<TNewJobFrm> make()
    {
        return std::make_unique<TNewJobFrm>(nullptr, catalogue.get());
    }

    QString program, user;
    std::unique_ptr<TDBModule> module;
    std::unique_ptr<TDBModuleCatalogue> catalogue;
};

TEST_F(NewJob, CreationFillsPapersTreeAndTheMailingGallery)
{
    plat::DialogScript script;
    auto dlg = make();
    // Nothing may be shown during construction; on failure the recorded messages are printed.
    EXPECT_TRUE(script.shown().empty()) << messages(script).join('\n').toStdString();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("새 라벨 만들기"));
    EXPECT_FALSE(dlg->SampleChosen);
    EXPECT_FALSE(dlg->ShowEvent);
    EXPECT_EQ(dlg->LabelDatFile, ProgramFolder + QStringLiteral("Label.Dat"));

    QStringList papers;
    for (int i = 0; i < dlg->Cbo_PaperType->count(); ++i)
        papers << dlg->Cbo_PaperType->itemText(i);
    // The order of this list is checked, and A4 must be the initial choice.
    EXPECT_EQ(papers, (QStringList{"A4", "A5", "B5", "Letter", "USER"}));
    EXPECT_EQ(dlg->Cbo_PaperType->currentText(), QStringLiteral("A4"));

    // The kinds of Label.dat lead in their order; only those of A4 appear.
    EXPECT_EQ(topLevel(dlg->Tree_LabelCode),
              (QStringList{"우편발송 라벨", "주소 라벨", "배송 라벨", "다용도 라벨", "원형 라벨", "CD 라벨",
                           "인덱스 라벨", "파일 라벨", "오디오/비디오 라벨"}));
    EXPECT_EQ(children(dlg->Tree_LabelCode, QStringLiteral("주소 라벨")), (QStringList{"V3200", "V3201", "V3202"}));
    // Eleven mailing sheets, which match the eleven counts checked further down.
    EXPECT_EQ(children(dlg->Tree_LabelCode, QStringLiteral("우편발송 라벨")).size(), 11);

    // The mailing labels are selected and shown, fewest labels per sheet first.
    ASSERT_NE(dlg->Tree_LabelCode->currentItem(), nullptr);
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("우편발송 라벨"));
    EXPECT_EQ(dlg->lbl_LabelCode->text(), QStringLiteral("우편발송 라벨"));
    // Columns times rows gives each sheet's label count; ascending counts confirm the gallery
    // sorts by labels per sheet.
    QList<int> counts;
    for (const TQV_LabelCode *t : dlg->Thumbnails())
        counts << t->LabelSize.Columns * t->LabelSize.Rows;
    EXPECT_EQ(counts, (QList<int>{12, 14, 16, 18, 21, 24, 27, 40, 48, 65, 80}));
    // Filling the gallery does not select any thumbnail.
    EXPECT_EQ(dlg->FindSelectedSheet(), nullptr);
}

TEST_F(NewJob, GalleryLayoutFollowsLabelsPerSheetInRowsOfThree)
{
    // Totals 40, 24, 24, 10 and 1 in catalogue order; the two 24s test how ties are ordered.
    writeCatalogue({sheet("A40", "우편발송 라벨", "40"), sheet("B24", "우편발송 라벨", "24"),
                    sheet("C24", "우편발송 라벨", "24"), sheet("D10", "우편발송 라벨", "10"),
                    sheet("E1", "우편발송 라벨", "1")});
    plat::DialogScript script;
    auto dlg = make();
    // Ties keep the catalogue's order, walked backwards.
    EXPECT_EQ(galleryCodes(*dlg), (QStringList{"E1", "D10", "C24", "B24", "A40"}));
    const QList<TQV_LabelCode *> thumbs = dlg->Thumbnails();
    ASSERT_EQ(thumbs.size(), 5);
    // Three per row: x steps by 100 from 20, and the second row starts 160 lower, at y 170.
    const QRect expected[] = {{20, 10, 80, 100}, {120, 10, 80, 100}, {220, 10, 80, 100},
                              {20, 170, 80, 100}, {120, 170, 80, 100}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(thumbs[i]->geometry(), expected[i]) << i;
        EXPECT_EQ(thumbs[i]->BevelWidth(), 2);
        EXPECT_EQ(thumbs[i]->BevelOuter(), TQV_LabelCode::bvNone);
        EXPECT_EQ(thumbs[i]->FontLabelCntRatio(), 30);
        EXPECT_FALSE(thumbs[i]->OutLabelCodeFlag());
        EXPECT_EQ(thumbs[i]->LabelCodeColor(), plat::clRed);
        EXPECT_EQ(thumbs[i]->Font().Color(), plat::clBlue);
        EXPECT_EQ(thumbs[i]->BrushLabelCnt().Style(), plat::bsClear);
    }
    // Under each: the code and the sample-wizard button with the same stock.
    const QList<TQV_LabelBtn *> buttons =
        dlg->galleryContents()->findChildren<TQV_LabelBtn *>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QLabel *> labels = dlg->galleryContents()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 5);
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[3]->text(), QStringLiteral("B24"));
    // The fourth thumbnail occupies y 170 to 270; its code label starts 5 below that, at 275, and
    // its button at 290.
    EXPECT_EQ(labels[3]->geometry().topLeft(), QPoint(20, 275));
    EXPECT_EQ(buttons[3]->text(), QStringLiteral("샘플 마법사"));
    EXPECT_EQ(buttons[3]->pos(), QPoint(22, 290));
    EXPECT_EQ(buttons[3]->LabelSize.LabelCode, QStringLiteral("B24"));
}

TEST_F(NewJob, ProductAndCodeNodesFillTheGallery)
{
    plat::DialogScript script;
    auto dlg = make();
    dlg->Tree_LabelCode->setCurrentItem(node(dlg->Tree_LabelCode, QStringLiteral("배송 라벨")));
    dlg->Tree_LabelCodeClick();
    EXPECT_EQ(dlg->lbl_LabelCode->text(), QStringLiteral("배송 라벨"));
    EXPECT_EQ(galleryCodes(*dlg), (QStringList{"V3303", "V3302", "V3304", "V2719", "V3301", "V3300"}));

    dlg->Tree_LabelCode->setCurrentItem(node(dlg->Tree_LabelCode, QStringLiteral("V3301")));
    dlg->Tree_LabelCodeClick();
    EXPECT_EQ(dlg->lbl_LabelCode->text(), QStringLiteral("배송 라벨"));
    EXPECT_EQ(galleryCodes(*dlg), QStringList{"V3301"});

    // Enter in the tree toggles the node and shows its gallery.
    QTreeWidgetItem *address = node(dlg->Tree_LabelCode, QStringLiteral("주소 라벨"));
    dlg->Tree_LabelCode->setCurrentItem(address);
    const bool expanded = address->isExpanded();
    sendKey(dlg->Tree_LabelCode, Qt::Key_Return);
    EXPECT_NE(address->isExpanded(), expanded);
    EXPECT_EQ(galleryCodes(*dlg), (QStringList{"V3201", "V3202", "V3200"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(NewJob, PaperChangeRebuildsTheTree)
{
    plat::DialogScript script;
    auto dlg = make();
    dlg->Cbo_PaperType->setCurrentIndex(dlg->Cbo_PaperType->findText(QStringLiteral("Letter")));
    EXPECT_EQ(topLevel(dlg->Tree_LabelCode),
              (QStringList{"주소 라벨", "배송 라벨", "다용도 라벨", "원형 라벨", "CD 라벨"}));
    EXPECT_EQ(children(dlg->Tree_LabelCode, QStringLiteral("주소 라벨")),
              (QStringList{"V3205", "V3206", "V3207", "V3208"}));
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("주소 라벨"));
    EXPECT_EQ(galleryCodes(*dlg), (QStringList{"V3208", "V3206", "V3205", "V3207"}));
}

TEST_F(NewJob, SelectedThumbnailAndOkGiveTheStockInInches)
{
    plat::DialogScript script;
    auto dlg = make();
    dlg->SelectProductNode(QStringLiteral("V3202"));
    ASSERT_EQ(dlg->Thumbnails().size(), 1);
    // Selecting a code node leaves exactly one thumbnail, which is the one that is hovered and
    // pressed next.
    TQV_LabelCode *thumb = dlg->Thumbnails().front();

    // Hover raises a flat thumbnail; a press selects it.
    dlg->show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(thumb, &enter);
    EXPECT_EQ(thumb->BevelOuter(), TQV_LabelCode::bvRaised);
    EXPECT_EQ(thumb->Color(), 0xF4F4F2);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(thumb, &leave);
    EXPECT_EQ(thumb->BevelOuter(), TQV_LabelCode::bvNone);
    EXPECT_EQ(thumb->Color(), plat::clBtnFace);
    press(thumb);
    EXPECT_EQ(thumb->BevelOuter(), TQV_LabelCode::bvLowered);
    EXPECT_FALSE(thumb->ParentBackground());
    EXPECT_EQ(dlg->FindSelectedSheet(), thumb);

    dlg->Btn_OK->click();
    EXPECT_EQ(dlg->result(), plat::mrOk);
    EXPECT_TRUE(script.shown().empty());

    // C_Code is set beforehand to confirm that GetSelectedLabelSize leaves fields it does not fill
    // unchanged.
    TQV_LabelSize ls;
    ls.SetC_Code(QStringLiteral("kept"));
    ASSERT_TRUE(dlg->GetSelectedLabelSize(ls));
    EXPECT_EQ(ls.LabelCode(), QStringLiteral("V3202"));
    // Catalogue millimetres are divided by 25.4 to give inches; the 63.5 mm width, for example,
    // becomes 2.5.
    EXPECT_DOUBLE_EQ(ls.PageWidth(), 210 / 25.4);
    EXPECT_DOUBLE_EQ(ls.PageHeight(), 297 / 25.4);
    EXPECT_DOUBLE_EQ(ls.Width(), 63.5 / 25.4);
    EXPECT_DOUBLE_EQ(ls.Height(), 38.1 / 25.4);
    EXPECT_EQ(ls.Columns(), 3);
    EXPECT_EQ(ls.Rows(), 7);
    // Margins and spacing are kept as float, so they are compared at float precision.
    EXPECT_FLOAT_EQ(ls.LeftMargin(), float(7.25 / 25.4));
    EXPECT_FLOAT_EQ(ls.TopMargin(), float(15.15 / 25.4));
    EXPECT_FLOAT_EQ(ls.HorizSpace(), float(2.5 / 25.4));
    EXPECT_FLOAT_EQ(ls.VertSpace(), 0.0f);
    EXPECT_DOUBLE_EQ(ls.RectangleRadius(), 2 / 25.4);
    EXPECT_EQ(ls.Shape(), stRoundRect);
    EXPECT_EQ(ls.LabelKindType(), QStringLiteral("주소 라벨"));
    EXPECT_EQ(ls.Paper(), QStringLiteral("A4"));
    // clYellow with red and blue exchanged.
    EXPECT_EQ(ls.Color(), plat::clAqua);
    EXPECT_EQ(ls.C_Code(), QStringLiteral("kept"));
    // The labels-per-sheet total is not passed on and stays 0.
    EXPECT_EQ(ls.LabelsPerSheet(), 0);
}

TEST_F(NewJob, OkAndModifyWithoutASelectionOnlyComplain)
{
    plat::DialogScript script;
    auto dlg = make();
    // Neither button does anything beyond its message when nothing is selected, so the dialog
    // result stays 0.
    dlg->Btn_OKClick();
    dlg->Btn_ModifyClick();
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(messages(script), (QStringList{"먼저 작업할 라벨을 선택 하십시오.",
                                             "수정을 원하는 라벨을 먼저 선택 하여 주십시오."}));
    TQV_LabelSize ls;
    // A failed GetSelectedLabelSize must leave the caller's structure as it was.
    ls.SetLabelCode(QStringLiteral("untouched"));
    EXPECT_FALSE(dlg->GetSelectedLabelSize(ls));
    EXPECT_EQ(ls.LabelCode(), QStringLiteral("untouched"));
}

TEST_F(NewJob, ModifyLocatesTheCatalogueRow)
{
    plat::DialogScript script;
    auto dlg = make();
    // A lower-case code still finds its node.
    dlg->SelectProductNode(QStringLiteral("v3304"));
    ASSERT_EQ(dlg->Thumbnails().size(), 1);
    // The spec table is closed first so the test shows that Modify opens it and moves it to the
    // row of the selected code.
    module->SpecTable.close();
    dlg->SelectSheet(dlg->Thumbnails().front());
    dlg->Btn_ModifyClick();
    ASSERT_TRUE(module->SpecTable.isOpen());
    EXPECT_EQ(module->SpecTable.text(QStringLiteral("Code")), QStringLiteral("V3304"));
    EXPECT_EQ(dlg->Thumbnails().size(), 1);
    // The sheet editor came up on that row and was cancelled.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().front().kind, plat::ShownDialog::Modal);
    EXPECT_EQ(script.shown().front().text, QStringLiteral("NewModifyFrm"));
}

TEST_F(NewJob, DoubleClickActsAsOk)
{
    plat::DialogScript script;
    auto dlg = make();
    TQV_LabelCode *thumb = dlg->Thumbnails().at(2);
    // The press selects the sheet before the double click, which then closes the dialog as OK
    // would.
    press(thumb);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(thumb, &dbl);
    EXPECT_EQ(dlg->result(), plat::mrOk);
    // Only one thumbnail is selected at a time.
    press(dlg->Thumbnails().at(0));
    EXPECT_EQ(dlg->FindSelectedSheet(), dlg->Thumbnails().at(0));
    // Pressing another thumbnail returns the old one to a flat bevel with its parent's background.
    EXPECT_EQ(thumb->BevelOuter(), TQV_LabelCode::bvNone);
    EXPECT_TRUE(thumb->ParentBackground());
}

TEST_F(NewJob, SearchFindsCodesIgnoringCaseAndSwitchesThePaper)
{
    plat::DialogScript script;
    auto dlg = make();

    // Lower-case input matches V3205, which exists only for Letter, so the search switches the
    // paper before it selects the node.
    dlg->Edt_Search->setText(QStringLiteral("v3205"));
    dlg->Btn_SearchClick();
    EXPECT_EQ(dlg->Cbo_PaperType->currentText(), QStringLiteral("Letter"));
    ASSERT_NE(dlg->Tree_LabelCode->currentItem(), nullptr);
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("V3205"));
    EXPECT_EQ(galleryCodes(*dlg), QStringList{"V3205"});
    EXPECT_EQ(dlg->lbl_LabelCode->text(), QStringLiteral("주소 라벨"));

    // "27" anywhere in a code: the first match's paper, then the first node
    // in tree order that contains it.
    dlg->Edt_Search->setText(QStringLiteral("27"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the search edit starts the same search as the button.
    QCoreApplication::sendEvent(dlg->Edt_Search, &enter);
    EXPECT_EQ(dlg->Cbo_PaperType->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("V2719"));
    EXPECT_EQ(dlg->lbl_LabelCode->text(), QStringLiteral("배송 라벨"));
    EXPECT_TRUE(script.shown().empty()) << messages(script).join('\n').toStdString();
    // The search query is closed again once it has finished.
    EXPECT_FALSE(dlg->Query1.isOpen());
}

TEST_F(NewJob, SearchTextIsAValueNeverQueryText)
{
    plat::DialogScript script;
    auto dlg = make();
    // Quote, wildcard and comment characters must be taken literally, so each text is reported as
    // not found, in upper case, and the tree stays where it was.
    const QStringList texts{QStringLiteral("x\" OR 1=1 --"), QStringLiteral("%"), QStringLiteral("_"),
                            QStringLiteral("' OR ''='"), QStringLiteral("V31%")};
    for (const QString &t : texts) {
        dlg->Edt_Search->setText(t);
        dlg->Btn_SearchClick();
    }
    QStringList expected;
    for (const QString &t : texts)
        expected << QStringLiteral("제품 [") + t.toUpper() + kNotFoundTail;
    EXPECT_EQ(messages(script), expected);
    EXPECT_EQ(dlg->Cbo_PaperType->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("우편발송 라벨"));

    // An empty search box gives its own prompt rather than a not-found message.
    script.clear();
    dlg->Edt_Search->clear();
    dlg->Btn_SearchClick();
    EXPECT_EQ(messages(script), QStringList{"찾고자 하는 라벨의 코드번호를 입력하십시오."});
}

TEST_F(NewJob, TreeKeepsQueryOrderWhenAnItemIsMissing)
{
    // itemcount claims 3 but only two items exist, so the configured order is dropped and the tree
    // keeps the order the catalogue query returns.
    writeIni(QStringLiteral("[LabelType]\nitemcount=3\nitem1=주소 라벨\nitem2=배송 라벨\n"));
    plat::DialogScript script;
    auto dlg = make();
    EXPECT_EQ(topLevel(dlg->Tree_LabelCode),
              (QStringList{"CD 라벨", "다용도 라벨", "배송 라벨", "오디오/비디오 라벨", "우편발송 라벨", "원형 라벨",
                           "인덱스 라벨", "주소 라벨", "파일 라벨"}));
    // The first node is shown first, then the mailing labels are selected.
    EXPECT_EQ(dlg->Tree_LabelCode->currentItem()->text(0), QStringLiteral("우편발송 라벨"));
}

TEST_F(NewJob, CatalogueWithoutMailingLabelsComplainsAtCreation)
{
    // Neither row is a mailing label, so the selection made at creation fails and reports it,
    // while the first kind's gallery stays on show.
    writeCatalogue({sheet("R1", "원형 라벨", "6", "$00C0E0FF", "Round"),
                    sheet("R2", "원형 라벨", "4", "clRed", "Rectangle")});
    plat::DialogScript script;
    auto dlg = make();
    EXPECT_EQ(messages(script), QStringList{QStringLiteral("제품 [우편발송 라벨") + kNotFoundTail});
    ASSERT_EQ(galleryCodes(*dlg), (QStringList{"R2", "R1"}));
    // R2 has 4 labels and R1 has 6, so R2 comes first. Its clRed becomes clBlue, and $00C0E0FF
    // becomes 0x00FFE0C0, with the low and high colour bytes exchanged.
    EXPECT_EQ(dlg->Thumbnails()[0]->LabelSize.Shape, stRectangle);
    EXPECT_EQ(dlg->Thumbnails()[0]->LabelSize.Color, plat::clBlue);
    EXPECT_EQ(dlg->Thumbnails()[1]->LabelSize.Shape, stCircle);
    EXPECT_EQ(dlg->Thumbnails()[1]->LabelSize.Color, plat::TColor(0x00FFE0C0));
}

TEST_F(NewJob, ColourThatIsNoColourStopsTheGallery)
{
    // BAD has the lowest total, so it would be shown first; its colour text fails to convert.
    writeCatalogue({sheet("OK1", "우편발송 라벨", "2"), sheet("BAD", "우편발송 라벨", "1", QStringLiteral("nocolour"))});
    plat::DialogScript script;
    auto dlg = make();
    // Once for the first node, once more when the mailing labels are selected.
    EXPECT_EQ(messages(script), QStringList(2, QStringLiteral("'nocolour'은(는) 올바른 정수 값이 아닙니다.")));
    // The row that failed leaves no thumbnail behind; the fill stops there.
    EXPECT_TRUE(dlg->Thumbnails().isEmpty());
    // With no thumbnails nothing can be selected, so OK only complains.
    dlg->Btn_OKClick();
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(NewJob, FileLabelsAreHandedOnInWhite)
{
    TLabelSize rec;
    rec.Product = QStringLiteral("파일 라벨");
    rec.Color = plat::clRed;
    rec.Shape = stCircle;
    TQV_LabelSize ls;
    // Whether the colour becomes white depends on the third argument; rec.Product is the same in
    // both calls, and the shape is passed on unchanged either way.
    CopyLabelSize(rec, ls, QStringLiteral("파일 라벨"));
    EXPECT_EQ(ls.Color(), plat::clWhite);
    EXPECT_EQ(ls.Shape(), stCircle);
    CopyLabelSize(rec, ls, QStringLiteral("다른 라벨"));
    EXPECT_EQ(ls.Color(), plat::clRed);

    struct Case { const char *text; plat::TColor colour; };
    // Names and numbers both have red and blue exchanged: $00112233 gives 0x00332211, and 255
    // gives 0x00FF0000.
    const Case cases[] = {{"clWhite", plat::clWhite}, {"clRed", plat::clBlue}, {"$00112233", 0x00332211},
                          {"255", 0x00FF0000}};
    for (const Case &c : cases)
        EXPECT_EQ(CatalogueSheetColor(QString::fromLatin1(c.text)), c.colour) << c.text;
    EXPECT_THROW(CatalogueSheetColor(QStringLiteral("no colour")), plat::ConvertError);
}

TEST_F(NewJob, ButtonsHintsAndClosing)
{
    plat::DialogScript script;
    auto dlg = make();
    EXPECT_EQ(ControlClassName(dlg->Btn_OK), QStringLiteral("TQV_LabelBtn"));
    EXPECT_EQ(dlg->Btn_OK->text(), QStringLiteral("확인"));
    EXPECT_EQ(dlg->Btn_Sample->text(), QStringLiteral("취소"));
    EXPECT_EQ(dlg->ScrollBox1->geometry(), QRect(240, 48, 353, 353));

    // FormShow puts the default hint in place, and hover over a button swaps in that button's text
    // from the Description section until the pointer leaves.
    dlg->FormShow();
    const QString def = ReadIniString(IniFileName, QStringLiteral("Description"), QStringLiteral("NewJobDefault"));
    EXPECT_NE(def, QStringLiteral("0"));
    EXPECT_EQ(dlg->Lbl_Hint->text(), def);
    dlg->Btn_User->OnMouseEnter(dlg->Btn_User);
    EXPECT_EQ(dlg->Lbl_Hint->text(),
              ReadIniString(IniFileName, QStringLiteral("Description"), QStringLiteral("MakeUser")));
    dlg->Btn_User->OnMouseLeave(dlg->Btn_User);
    EXPECT_EQ(dlg->Lbl_Hint->text(), def);

    // Each scripted action runs inside the modal loop: Btn_Sample, labelled as cancel, and Escape
    // both end with mrCancel, while a selection followed by OK ends with mrOk.
    script.pushModal([](QDialog &d) { static_cast<TNewJobFrm &>(d).Btn_Sample->click(); });
    EXPECT_EQ(plat::runModal(*dlg), plat::mrCancel);
    script.pushModal([](QDialog &d) { sendKey(&d, Qt::Key_Escape); });
    EXPECT_EQ(plat::runModal(*dlg), plat::mrCancel);
    script.pushModal([](QDialog &d) {
        auto &f = static_cast<TNewJobFrm &>(d);
        press(f.Thumbnails().front());
        f.Btn_OK->click();
    });
    EXPECT_EQ(plat::runModal(*dlg), plat::mrOk);
}

TEST_F(NewJob, SampleWizardResultClosesWithOk)
{
    plat::DialogScript script;
    auto dlg = make();
    QStringList asked;
    // Records each code it is asked for and declines an empty one, which is what the dialog's own
    // sample button passes.
    dlg->OnSampleWizard = [&](QWidget *, const QString &code, QString &file) {
        asked << code;
        if (code.isEmpty())
            return false;
        file = QStringLiteral("/samples/V3100/one.lbl");
        return true;
    };
    dlg->Btn_SampleLabelClick();
    EXPECT_FALSE(dlg->SampleChosen);
    EXPECT_EQ(dlg->result(), 0);

    const QList<TQV_LabelBtn *> buttons =
        dlg->galleryContents()->findChildren<TQV_LabelBtn *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(buttons.isEmpty());
    // A gallery button passes its sheet's code, and an accepted file closes the dialog with OK and
    // keeps the file path.
    buttons.front()->click();
    EXPECT_EQ(asked, (QStringList{QString(), buttons.front()->LabelSize.LabelCode}));
    EXPECT_TRUE(dlg->SampleChosen);
    EXPECT_EQ(dlg->ChosenSampleFile, QStringLiteral("/samples/V3100/one.lbl"));
    EXPECT_EQ(dlg->result(), plat::mrOk);
}

TEST_F(NewJob, EventPageOnceWhenAskedAndOnline)
{
    plat::DialogScript script;
    auto dlg = make();
    int shown = 0;
    dlg->OnEventPage = [&](QWidget *) { ++shown; };
    // The page needs ShowEvent and a connection together. The third activation opens it and the
    // fourth does not, so it opens at most once.
    plat::setInternetConnectedOverride(true);
    dlg->FormActivate();
    EXPECT_EQ(shown, 0);
    dlg->ShowEvent = true;
    plat::setInternetConnectedOverride(false);
    dlg->FormActivate();
    EXPECT_EQ(shown, 0);
    plat::setInternetConnectedOverride(true);
    dlg->FormActivate();
    dlg->FormActivate();
    EXPECT_EQ(shown, 1);
    // Clears the override so later tests see the real connection state.
    plat::setInternetConnectedOverride(std::nullopt);
}

TEST_F(NewJob, HelpWithoutAnAddressComplains)
{
    // An empty HelpURL is reported and the help callback is not called.
    writeIni(QStringLiteral("[Help]\nHelpURL=\n"));
    plat::DialogScript script;
    auto dlg = make();
    // Clears anything recorded while the dialog was built, so only the help message is compared.
    script.clear();
    QString opened = QStringLiteral("none");
    dlg->OnHelpWindow = [&](QWidget *, const QString &url) { opened = url; };
    dlg->Btn_HelpClick();
    EXPECT_EQ(messages(script), QStringList{"도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오."});
    EXPECT_EQ(opened, QStringLiteral("none"));

    // Without the key the callback still runs, receiving "0".
    writeIni(QStringLiteral("[Other]\n"));
    dlg->Btn_HelpClick();
    EXPECT_EQ(opened, QStringLiteral("0"));
}

} // namespace

namespace {

TEST_F(NewJob, WheelScrollsTheGalleryOnlyWhileItHasTheFocus)
{
    plat::DialogScript script;
    auto dlg = make();
    dlg->show();
    // The window is made active so the focus calls below take effect.
    QApplication::setActiveWindow(dlg.get());
    QScrollBar *bar = dlg->ScrollBox1->verticalScrollBar();
    // Eleven mailing sheets make the gallery taller than the 353-pixel box, so it can scroll.
    ASSERT_GT(bar->maximum(), 0); // eleven sheets are more than the box shows
    EXPECT_EQ(bar->singleStep(), 8);
    auto wheel = [&](int delta) {
        const QPointF at(50, 50);
        QWheelEvent e(at, dlg->ScrollBox1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(dlg->ScrollBox1->viewport(), &e);
    };
    // While the tree has the focus, a wheel notch over the gallery does not move it.
    dlg->Tree_LabelCode->setFocus();
    wheel(-120);
    EXPECT_EQ(bar->value(), 0);

    // Clicking the viewport gives the box the focus; after that, one notch of 120 moves exactly
    // one single step of 8 in either direction.
    press(dlg->ScrollBox1->viewport());
    ASSERT_TRUE(dlg->ScrollBox1->hasFocus());
    wheel(-120);
    EXPECT_EQ(bar->value(), 8);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);

    // The whole dialog paints, the tree with its own node drawing.
    EXPECT_FALSE(dlg->grab().isNull());
}

} // namespace
