// The two send windows of the data-list manager: which fields and records go
// to label.tmp and barcode.tmp, when the source list is handed over instead,
// the EAN-14 codes, and what a failed send leaves behind.
#include "datalist/ADDHonoForm.h"
#include "datalist/DBAdminFrm.h"
#include "datalist/MakeBarcodeFrm.h"
#include "datalist/MakeLabelFrm.h"
#include "datalist/SendTable.h"
#include "platform/Dialogs.h"
#include "platform/db/BiffWriter.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_DBGrid.h"

#include "common/MemoLists.h"
#include "common/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Ten people: NAME (text 40), AGE (whole number), "HOME TOWN" (text 12),
// CODE (text 14), QTY (text 4).
QString writePeople(const QString &folder)
{
    // Ten rows: 사람0 to 사람9, ages 20 to 29, a twelve-digit code 880123456780 to 880123456789,
    // quantity 1, and town 서울 except in row 3.
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 40},
                {QStringLiteral("AGE"), FieldType::Long, 0},
                {QStringLiteral("HOME TOWN"), FieldType::Alpha, 12},
                {QStringLiteral("CODE"), FieldType::Alpha, 14},
                {QStringLiteral("QTY"), FieldType::Alpha, 4}};
    for (int i = 0; i < 10; ++i)
        t.rows.append({QStringLiteral("사람%1").arg(i), 20 + i, i == 3 ? QVariant() : QVariant(QStringLiteral("서울")),
                       QStringLiteral("88012345678%1").arg(i), QStringLiteral("1")});
    const QString path = folder + QStringLiteral("/people.db");
    // Written with writeParadox so that readParadox can read the result back in the same format.
    writeParadox(path, t);
    return path;
}

QStringList column(const TableData &t, int field)
{
    // Text of one field for every row, in row order.
    QStringList out;
    for (const Row &r : t.rows)
        out << r.value(field).toString();
    return out;
}

QStringList items(const QListWidget *l)
{
    // Texts of a list widget's items, top to bottom.
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

class SendData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows are selected whole, and in MultiSelection each select adds to the choice without a
        // modifier key.
        list.openList(writePeople(folder), {});
        grid.SetDataSet(&list);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setSelectionMode(QAbstractItemView::MultiSelection);
        // The source keeps the condition " WHERE AGE > 1". A send that hands the list over must
        // pass this condition on unchanged.
        source = {folder + QStringLiteral("/people.db"), QStringLiteral("people"), QStringLiteral(" WHERE AGE > 1")};
        // Removing leftover files lets each test tell whether its send wrote label.tmp or
        // barcode.tmp.
        QFile::remove(SendTablePath(QStringLiteral("label.tmp")));
        QFile::remove(SendTablePath(QStringLiteral("barcode.tmp")));
    }
    void select(std::initializer_list<int> rows)
    {
        // Clears first, so an empty list of rows leaves nothing selected.
        grid.clearSelection();
        for (int r : rows)
            grid.selectionModel()->select(grid.dataModel()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void selectAll()
    {
        grid.clearSelection();
        for (int r = 0; r < list.recordCount(); ++r)
            grid.selectionModel()->select(grid.dataModel()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A send window on the list with the named fields chosen.
    std::unique_ptr<TMakeLabelFrm> labelSend(const QStringList &fields)
    {
        // After FormShow, Lsb_Fields holds the list's fields. Each field named in fields is
        // selected, and btn_SendClick moves the selected ones to the send list. Names not in the
        // list are ignored, and OK is left to the caller.
        auto f = std::make_unique<TMakeLabelFrm>();
        f->SendDBName = source;
        f->DataGrid = &grid;
        f->FormShow();
        for (int i = 0; i < f->Lsb_Fields->count(); ++i)
            f->Lsb_Fields->item(i)->setSelected(fields.contains(f->Lsb_Fields->item(i)->text()));
        f->btn_SendClick();
        return f;
    }
    std::unique_ptr<TMakeBarcodeFrm> barcodeSend(int kind, const QString &field)
    {
        auto f = std::make_unique<TMakeBarcodeFrm>();
        f->SendDBName = source;
        f->DataGrid = &grid;
        // The kind is set before FormShow. A radio is checked only when its text equals field, so
        // an empty field leaves none checked.
        f->SetBarcodeKind(kind);
        f->FormShow();
        for (QRadioButton *r : f->FieldButtons)
            r->setChecked(r->text() == field);
        return f;
    }

    // The script is the first member, so it exists before any widget the fixture makes and is
    // destroyed after all of them.
    plat::DialogScript script;
    // A new temporary folder is made when the fixture is constructed, before SetUp runs.
    QString folder = testenv::makeTempDir(QStringLiteral("send"));
    ListDataSet list;
    // The grid shows list and is declared after it, so the grid is destroyed first.
    TQV_DBGrid grid;
    TSendDBName source;
};

} // namespace

TEST_F(SendData, ChoosingFields)
{
    auto f = labelSend({QStringLiteral("AGE"), QStringLiteral("NAME")});
    // Lsb_Fields lists every field in the table's order.
    EXPECT_EQ(items(f->Lsb_Fields),
              (QStringList{"NAME", "AGE", "HOME TOWN", "CODE", "QTY"}));
    // In field order, each once.
    EXPECT_EQ(items(f->Lsb_SendFields), (QStringList{"NAME", "AGE"}));
    // Sending the same choice again adds no field twice.
    f->btn_SendClick();
    EXPECT_EQ(items(f->Lsb_SendFields), (QStringList{"NAME", "AGE"}));
    f->Lsb_SendFields->item(0)->setSelected(true);
    // Tz_BitBtn2Click removes the selected entries from the send list.
    f->Tz_BitBtn2Click();
    EXPECT_EQ(items(f->Lsb_SendFields), QStringList{"AGE"});
    // "All" replaces the choice.
    f->Tz_BitBtn4Click();
    EXPECT_EQ(items(f->Lsb_SendFields), items(f->Lsb_Fields));
}

TEST_F(SendData, WhenRecordsAreCopiedIntoLabelTmp)
{
    struct Case {
        const char *name;
        std::vector<int> rows;
        bool searched;
        bool copied;
        int records;
    };
    // Worked: {7, 2, 5} yields 3 records in list order, 2, 5 and 7. All ten without a search hand
    // the source over; all ten after a search are copied. None chosen still writes an empty
    // label.tmp.
    const Case cases[] = {
        {"none selected", {}, false, true, 0},
        {"all selected", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, false, 0},
        {"all selected after a search", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, true, 10},
        {"some selected", {7, 2, 5}, false, true, 3},
        {"a row whose town is empty", {3}, false, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SendTablePath(QStringLiteral("label.tmp")));
        grid.clearSelection();
        for (int r : c.rows)
            grid.selectionModel()->select(grid.dataModel()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto f = labelSend({QStringLiteral("NAME"), QStringLiteral("HOME TOWN"), QStringLiteral("AGE")});
        // ListSearched is set after the fields are sent and before OK, which is when it is read.
        f->ListSearched = c.searched;
        f->OKBtnClick();
        EXPECT_EQ(f->result(), plat::mrOk);
        EXPECT_EQ(f->SendTableMade, c.copied);
        if (!c.copied) {
            // A list that is handed over keeps the source's file name and its WHERE condition, and
            // no label.tmp is written.
            EXPECT_EQ(f->SendDBName.FileName, source.FileName);
            EXPECT_EQ(f->SendDBName.Condition, source.Condition);
            EXPECT_FALSE(QFileInfo::exists(f->SendTablePath));
            continue;
        }
        // A copy points at label.tmp and keeps the table name. The condition is cleared, since the
        // copy holds only the chosen rows.
        EXPECT_EQ(f->SendDBName.FileName, f->SendTablePath);
        EXPECT_EQ(QFileInfo(f->SendTablePath).fileName(), QStringLiteral("label.tmp"));
        EXPECT_TRUE(f->SendDBName.Condition.isEmpty());
        EXPECT_EQ(f->SendDBName.TableName, source.TableName);
        const TableData t = readParadox(f->SendTablePath);
        ASSERT_EQ(t.fields.size(), 3);
        // In field order; blanks leave the name; numbers become text of 20;
        // text keeps its size.
        EXPECT_EQ(t.fields[0].name, QStringLiteral("NAME"));
        EXPECT_EQ(t.fields[0].size, 40);
        EXPECT_EQ(t.fields[1].type, FieldType::Alpha);
        EXPECT_EQ(t.fields[1].size, 20);
        // "HOME TOWN" loses its blank.
        EXPECT_EQ(t.fields[2].name, QStringLiteral("HOMETOWN"));
        EXPECT_EQ(t.fields[2].size, 12);
        EXPECT_EQ(t.rows.size(), c.records);
        if (c.records == 1) {
            EXPECT_EQ(t.rows[0][2].toString(), QString()); // an empty engine text arrives empty
        }
        if (c.records == 3) {
            EXPECT_EQ(column(t, 0), (QStringList{"사람2", "사람5", "사람7"}));
            // AGE arrives as text.
            EXPECT_EQ(column(t, 1), (QStringList{"22", "25", "27"}));
        }
    }
}

TEST_F(SendData, EmptyTextOfAWorkbookArrivesAsOneBlank)
{
    const QString path = folder + QStringLiteral("/book.xlsx");
    // The workbook has a header row NAME, TEL and three data rows. The TEL cell for lee is never
    // written.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 0, 1, "TEL", nullptr);
    worksheet_write_string(ws, 1, 0, "kim", nullptr);
    worksheet_write_string(ws, 1, 1, "010", nullptr);
    worksheet_write_string(ws, 2, 0, "lee", nullptr);
    worksheet_write_string(ws, 3, 0, "park", nullptr);
    worksheet_write_string(ws, 3, 1, "011", nullptr);
    workbook_close(wb);
    // "Sheet1$" names the worksheet as the list's table.
    list.openList(path, QStringLiteral("Sheet1$"));
    grid.SetDataSet(&list);
    // Row 1 is lee, whose TEL is empty.
    select({1});
    auto f = labelSend({QStringLiteral("NAME"), QStringLiteral("TEL")});
    f->OKBtnClick();
    const TableData t = readParadox(f->SendTablePath);
    ASSERT_EQ(t.rows.size(), 1);
    // The empty cell arrives as one blank, whereas a null text from the people table arrives
    // empty.
    EXPECT_EQ(t.rows[0][1].toString(), QStringLiteral(" "));
}

TEST_F(SendData, EmptyChoicesAreRefusedAndTheWindowStays)
{
    // No field reaches the send list, so OK is refused with exactly one message and the window
    // stays open with result 0.
    auto f = labelSend({});
    f->OKBtnClick();
    EXPECT_EQ(f->result(), 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("선택된필드가 없습니다. 먼저 자료보내기할 필드를 선택하십시오."));
    // Tz_BitBtn3Click opens the honorific choice, and it too is refused while no field is chosen.
    f->Tz_BitBtn3Click();
    EXPECT_EQ(script.shown().back().text,
              QStringLiteral("선택되어진 필드가 없습니다. 보낼 필드를 먼저 선택 하십시오."));
}

TEST_F(SendData, Honorific)
{
    auto f = labelSend({QStringLiteral("NAME"), QStringLiteral("HOME TOWN")});
    QStringList offered;
    // Runs inside the honorific dialog opened by Tz_BitBtn3Click.
    script.pushModal([&](QDialog &d) {
        auto &h = dynamic_cast<TADDHonoForm &>(d);
        // The combo offers the chosen fields with their names as listed, blanks included.
        for (int i = 0; i < h.Cbo_FieldLists->count(); ++i)
            offered << h.Cbo_FieldLists->itemText(i);
        EXPECT_EQ(h.Cbo_FieldLists->currentIndex(), 0);
        // OK with no honorific text is refused and leaves the result at 0.
        h.OKBtnClick(); // no text yet
        EXPECT_EQ(h.result(), 0);
        h.Cbo_FieldLists->setCurrentIndex(1);
        h.Edt_ADDHono->setText(QStringLiteral("님"));
        h.OKBtnClick();
    });
    f->Tz_BitBtn3Click();
    EXPECT_EQ(offered, (QStringList{"NAME", "HOME TOWN"}));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("존칭추가 내용이 없습니다. 먼저 내용을 입력 하십시오."));
    // ADDHono keeps the field name as offered, "HOME TOWN" with its blank.
    EXPECT_EQ(f->ADDHono.FieldName, QStringLiteral("HOME TOWN"));
    EXPECT_EQ(f->ADDHono.HonoText, QStringLiteral("님"));
}

// Two chosen names that meet once their blanks are gone cannot both be a
// field: the engine's refusal is shown, the window stays, and the label.tmp
// of the previous send is still whole.
TEST_F(SendData, AFailedSendLeavesThePreviousLabelTmpWhole)
{
    // The first send copies rows 1 and 2 into label.tmp, and its bytes are kept for comparison.
    select({1, 2});
    auto first = labelSend({QStringLiteral("NAME")});
    first->OKBtnClick();
    const QByteArray before = [&] {
        QFile f(first->SendTablePath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(before.isEmpty());

    TableData t;
    // With its blank removed, "A B" becomes "AB", the name of the second field.
    t.fields = {{QStringLiteral("A B"), FieldType::Alpha, 5}, {QStringLiteral("AB"), FieldType::Alpha, 5}};
    t.rows = {{QStringLiteral("x"), QStringLiteral("y")}};
    writeParadox(folder + QStringLiteral("/clash.db"), t);
    list.openList(folder + QStringLiteral("/clash.db"), {});
    grid.SetDataSet(&list);
    // With no row selected the send still copies, so it must try to write label.tmp and fail on
    // the clash.
    select({});
    auto f = labelSend({QStringLiteral("A B"), QStringLiteral("AB")});
    f->OKBtnClick();
    EXPECT_EQ(f->result(), 0);
    EXPECT_FALSE(f->SendTableMade);
    ASSERT_EQ(script.shown().size(), 1u);
    // The message names the clashing field.
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("AB")));
    QFile after(first->SendTablePath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The earlier label.tmp is unchanged byte for byte.
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(SendData, TheManagerTakesTheChosenFieldsAndEnds)
{
    TDBAdminFrm admin;
    admin.QV_DBGrid1->SetDataSet(&list);
    admin.QV_DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row 4 is chosen in the manager's own grid.
    admin.QV_DBGrid1->selectionModel()->select(admin.QV_DBGrid1->dataModel()->index(4, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // CurrentSendDBName is global; the send window opened by the manager sees it, as the check
    // inside the handler shows. It is cleared at the end so no other test inherits it.
    CurrentSendDBName = source;
    script.pushModal([this](QDialog &d) {
        auto &f = dynamic_cast<TMakeLabelFrm &>(d);
        EXPECT_EQ(f.SendDBName.FileName, source.FileName);
        // Item 2 is "HOME TOWN".
        f.Lsb_Fields->item(2)->setSelected(true);
        f.btn_SendClick();
        // ADDHono is set directly, with the field named as label.tmp names it, without the blank.
        f.ADDHono = {QStringLiteral("HOMETOWN"), QStringLiteral("시")};
        f.OKBtnClick();
    });
    admin.qvSendDataBtnClick();
    EXPECT_EQ(admin.result(), plat::mrOk);
    // The manager receives the chosen field as written to label.tmp, the label.tmp file itself,
    // and the honorific text.
    EXPECT_EQ(items(admin.Lst_CheckFields), QStringList{"HOMETOWN"});
    EXPECT_EQ(QFileInfo(admin.SendDBName.FileName).fileName(), QStringLiteral("label.tmp"));
    EXPECT_EQ(admin.ADDHono.HonoText, QStringLiteral("시"));
    CurrentSendDBName = {};
}

TEST_F(SendData, SymbologyPreselectedByKind)
{
    struct Case {
        int kind;
        bool twoD;
        int index;
        bool enabled;
    };
    // Worked: kind 1 preselects index 8, and kind 2 on 2D preselects 0, both still changeable.
    // Kind 3 fixes index 51 and kind 4 fixes index 12, with the combo disabled.
    for (const Case c : {Case{1, false, 8, true}, Case{2, true, 0, true}, Case{3, false, 51, false},
                         Case{4, false, 12, false}}) {
        SCOPED_TRACE(c.kind);
        TMakeBarcodeFrm f;
        f.SetBarcodeKind(c.kind);
        if (c.twoD) {
            f.Rdo_2DBarcode->setChecked(true);
            // After the radio is checked, its click handler is called as a click would run it.
            f.Rdo_2DBarcodeClick();
        }
        EXPECT_EQ(f.Cbo_BarcodeType->currentIndex(), c.index);
        EXPECT_EQ(f.Cbo_BarcodeType->isEnabled(), c.enabled);
        // The preselected index must exist in the combo.
        EXPECT_GT(f.Cbo_BarcodeType->count(), c.index);
    }
}

TEST_F(SendData, EAN14Codes)
{
    TMakeBarcodeFrm f;
    // The spin box gives the leading digit 1.
    f.Spe_EAN14->setValue(1);
    struct Case {
        const char *code;
        bool ok;
        const char *made;
    };
    // Worked: 12 digits get the 1 in front. 13 digits lose their last digit and get the 1, so
    // 8801234567890 becomes 1880123456789. 11 or 14 digits fail and leave the text unchanged.
    for (const Case c : {Case{"880123456789", true, "1880123456789"}, Case{"8801234567890", true, "1880123456789"},
                         Case{"88012345678", false, "88012345678"}, Case{"88012345678901", false, "88012345678901"}}) {
        QString code = QLatin1String(c.code);
        EXPECT_EQ(f.MakeEAN14Code(code), c.ok) << c.code;
        EXPECT_EQ(code, QLatin1String(c.made));
    }
}

TEST_F(SendData, EAN14RepeatsEachRowByItsQuantity)
{
    // Quantities 3, 0 and 2 for rows 0, 1 and 2.
    TableData t;
    t.fields = {{QStringLiteral("CODE"), FieldType::Alpha, 14}, {QStringLiteral("QTY"), FieldType::Alpha, 4}};
    t.rows = {{QStringLiteral("880123456789"), QStringLiteral("3")},
              {QStringLiteral("880999999999"), QStringLiteral("0")},
              {QStringLiteral("8801111111112"), QStringLiteral("2")},
              {QStringLiteral("1"), QStringLiteral("x")}};
    writeParadox(folder + QStringLiteral("/codes.db"), t);
    list.openList(folder + QStringLiteral("/codes.db"), {});
    grid.SetDataSet(&list);
    select({0, 1, 2});
    auto f = barcodeSend(4, QStringLiteral("CODE"));
    f->Spe_EAN14->setValue(1);
    f->cb_BarcodeFieldLists->setCurrentIndex(1);
    f->OkBtnClick();
    EXPECT_EQ(f->result(), plat::mrOk);
    EXPECT_EQ(f->SendDBName.FileName, f->SendTablePath);
    const TableData out = readParadox(f->SendTablePath);
    ASSERT_EQ(out.fields.size(), 1);
    EXPECT_EQ(out.fields[0].name, QStringLiteral("CODE"));
    // Worked: row 0 appears three times, row 1 never (quantity 0), and row 2 twice, its 13 digits
    // cut to 12 and prefixed with 1.
    EXPECT_EQ(column(out, 0), (QStringList{"1880123456789", "1880123456789", "1880123456789", "1880111111111",
                                           "1880111111111"}));

    // A bad row ends the send with the message; the previous table stays.
    select({0, 3});
    auto bad = barcodeSend(4, QStringLiteral("CODE"));
    bad->cb_BarcodeFieldLists->setCurrentIndex(1);
    bad->OkBtnClick();
    EXPECT_EQ(bad->result(), plat::mrCancel);
    EXPECT_EQ(script.shown().back().text,
              QStringLiteral("데이터 형식이 맞지 않거나 수량필드가 잘못 되었습니다. 다시 확인 하시기 바랍니다."));
    EXPECT_EQ(readParadox(f->SendTablePath).rows.size(), 5);
}

TEST_F(SendData, BarcodeSendCopiesOrHandsOverTheList)
{
    // Every row, no search: the source list itself.
    selectAll();
    auto all = barcodeSend(1, QStringLiteral("CODE"));
    all->OkBtnClick();
    EXPECT_EQ(all->result(), plat::mrOk);
    EXPECT_EQ(all->SendDBName.FileName, source.FileName);
    EXPECT_EQ(all->BarcodeFieldName, QStringLiteral("CODE"));
    EXPECT_FALSE(QFileInfo::exists(all->SendTablePath));

    // No row: an empty barcode.tmp; a field with a blank keeps its name.
    select({});
    auto none = barcodeSend(1, QStringLiteral("HOME TOWN"));
    none->OkBtnClick();
    EXPECT_EQ(none->result(), plat::mrOk);
    const TableData empty = readParadox(none->SendTablePath);
    EXPECT_EQ(empty.fields[0].name, QStringLiteral("HOME TOWN"));
    EXPECT_TRUE(empty.rows.isEmpty());

    // No field chosen.
    auto unchosen = barcodeSend(1, QString());
    unchosen->OkBtnClick();
    EXPECT_EQ(unchosen->result(), 0);
    EXPECT_EQ(script.shown().back().text,
              QStringLiteral("선택된필드가 없습니다. 먼저 바코드보내기할 필드를 선택하십시오."));
}

TEST_F(SendData, TheManagerHandsOverTheBarcodeChoice)
{
    TDBAdminFrm admin;
    admin.QV_DBGrid1->SetDataSet(&list);
    admin.QV_DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows 1 and 3 are chosen, so their codes end in 1 and 3.
    for (int r : {1, 3})
        admin.QV_DBGrid1->selectionModel()->select(admin.QV_DBGrid1->dataModel()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TMakeBarcodeFrm &>(d);
        // The manager opens the barcode window with 1D checked.
        EXPECT_TRUE(f.Rdo_1DBarcode->isChecked());
        f.Rdo_2DBarcode->setChecked(true);
        f.Rdo_2DBarcodeClick();
        f.Cbo_BarcodeType->setCurrentIndex(2);
        // FieldButtons[3] is CODE, the fourth field.
        f.FieldButtons[3]->setChecked(true);
        f.OkBtnClick();
    });
    admin.qvSend12DBarcodeBtnClick();
    // A barcode send gives the manager mrYes, and the window's choices are copied into the
    // manager's fields.
    EXPECT_EQ(admin.result(), plat::mrYes);
    EXPECT_EQ(admin.BarcodeDimension, QStringLiteral("2D"));
    EXPECT_EQ(admin.BarcodeTypeIndex, 2);
    EXPECT_EQ(admin.BarcodeFieldName, QStringLiteral("CODE"));
    EXPECT_EQ(column(readParadox(admin.SendDBName.FileName), 0),
              (QStringList{"880123456781", "880123456783"}));

    // The postal kind.
    TDBAdminFrm postal;
    postal.QV_DBGrid1->SetDataSet(&list);
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TMakeBarcodeFrm &>(d);
        EXPECT_TRUE(f.Rdo_ZipBarcode->isChecked());
        EXPECT_EQ(f.Cbo_BarcodeType->currentIndex(), 51);
        f.done(plat::mrCancel);
    });
    // Called with 1, the manager opens the window on the postal kind with symbology 51. Cancelling
    // leaves the manager's result short of mrYes.
    postal.SendBarcodeData(1);
    EXPECT_NE(postal.result(), plat::mrYes);
}

// The manager may show label.tmp itself (the label's list): sending some of
// its records again replaces it with them, read before it is written.
TEST_F(SendData, ASendFromLabelTmpItselfReplacesIt)
{
    // The first send copies rows 2, 4 and 6 into label.tmp.
    select({2, 4, 6});
    auto first = labelSend({QStringLiteral("NAME"), QStringLiteral("AGE")});
    first->OKBtnClick();
    ASSERT_TRUE(first->SendTableMade);

    ListDataSet sent;
    // sent is opened on label.tmp and shown in the grid, where row 1 is 사람4.
    sent.openList(first->SendTablePath, {});
    grid.SetDataSet(&sent);
    select({1});
    auto second = labelSend({QStringLiteral("NAME"), QStringLiteral("AGE")});
    second->OKBtnClick();
    ASSERT_TRUE(second->SendTableMade);
    const TableData t = readParadox(second->SendTablePath);
    ASSERT_EQ(t.rows.size(), 1);
    EXPECT_EQ(t.rows[0][0].toString(), QStringLiteral("사람4"));
    EXPECT_EQ(t.rows[0][1].toString(), QStringLiteral("24"));
    // The list still open on the old table keeps its records.
    EXPECT_EQ(sent.recordCount(), 3);
}

// Both send windows show the copy of the chosen rows on their progress bar,
// counted to the last row.
TEST_F(SendData, TheCopyOfChosenRowsShowsItsProgress)
{
    // Three rows are chosen, so a full bar runs from 0 to 3.
    select({1, 2, 4});
    auto label = labelSend({QStringLiteral("NAME")});
    auto barcode = barcodeSend(1, QStringLiteral("CODE"));
    label->OKBtnClick();
    barcode->OkBtnClick();
    const std::pair<const char *, std::pair<QWidget *, QProgressBar *>> windows[] = {
        {"label", {label->Pnl_Progressbar, label->ProgressBar1}},
        {"barcode", {barcode->Pnl_Progressbar, barcode->ProgressBar1}},
    };
    for (const auto &[name, w] : windows) {
        SCOPED_TRACE(name);
        // isHidden is used because the windows are never shown; it still tells whether the panel
        // was made visible.
        EXPECT_FALSE(w.first->isHidden());
        EXPECT_EQ(w.second->minimum(), 0);
        EXPECT_EQ(w.second->maximum(), 3);
        EXPECT_EQ(w.second->value(), 3);
    }
}

namespace {

// A click as the user makes it: pressed and released on the widget under the
// point (of w, in w's coordinates).
void clickAt(QWidget *w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *top = w->window();
    const QPoint inTop = w->mapTo(top, at);
    // childAt finds the deepest widget under the point; the window itself takes the click when
    // there is none.
    QWidget *target = top->childAt(inTop);
    if (!target)
        target = top;
    const QPointF local = target->mapFrom(top, inTop);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    // sendEvent delivers at once, so the click has had its effect when clickAt returns. The
    // release carries no held button.
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// Clicks the centre of w.
void clickWidget(QWidget *w) { clickAt(w, w->rect().center()); }

// The send window on the grid's list and its chosen rows: "All", then
// "보내기". What it tells is a failure; returns label.tmp as it wrote it
// (nothing when it wrote none).
TableData sendEveryFieldByClicks(TQV_DBGrid &grid, const TSendDBName &source, bool searched, const plat::DialogScript &script)
{
    TMakeLabelFrm send;
    send.SendDBName = source;
    send.DataGrid = &grid;
    send.ListSearched = searched;
    // The window is shown so the clicks land on its widgets.
    send.show();
    clickWidget(send.Tz_BitBtn4);
    clickWidget(send.OKBtn);
    // Each message shown during the send counts as a failure.
    for (const auto &m : script.shown())
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_TRUE(send.SendTableMade);
    // Returns an empty TableData when no label.tmp was written.
    return send.SendTableMade ? readParadox(send.SendTablePath) : TableData();
}

void clickItem(QListWidget *list, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one item must carry the text. A failed ASSERT here leaves only clickItem.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport.
    clickAt(list->viewport(), list->visualItemRect(found[0]).center(), modifiers);
}

} // namespace

// A memo of every list kind reaches label.tmp and barcode.tmp whole, as a
// memo field, whether some records are chosen or all of them after a search;
// every record chosen without a search hands the list itself over.
TEST_F(SendData, MemosOfEveryListKindAreSentWhole)
{
    const QVector<testenv::MemoLength> &memos = testenv::memoLengths();
    // The grid is sized and shown so its rows have real rectangles to click.
    grid.resize(500, 900);
    grid.show();
    for (const char *extension : {"db", "dbf", "mdb", "xls", "xlsx", "csv"}) {
        const QString path = testenv::makeTempDir(QStringLiteral("memo")) + QStringLiteral("/memos.") + QLatin1String(extension);
        // kept gives, for each row of the list, its index into memoLengths; the checks below use
        // it to find each row's memo.
        const QVector<int> kept = testenv::writeMemoList(path);
        ListDataSet memoList;
        memoList.openList(path, testenv::memoListTable(path));
        grid.SetDataSet(&memoList);
        ASSERT_EQ(memoList.recordCount(), kept.size()) << extension;
        source = {path, testenv::memoListTable(path), {}};
        QList<int> all;
        for (int r = 0; r < kept.size(); ++r)
            all << r;
        struct Choice {
            const char *name;
            QList<int> rows;
            bool searched;
            bool copied;
        };
        for (const Choice &c : {Choice{"chosen records", all.mid(1), false, true}, // all but the empty memo
                                Choice{"all records after a search", all, true, true},
                                Choice{"all records", all, false, false}}) {
            SCOPED_TRACE(std::string(extension) + ", " + c.name);
            script.clear();
            QFile::remove(SendTablePath(QStringLiteral("label.tmp")));
            QFile::remove(SendTablePath(QStringLiteral("barcode.tmp")));
            grid.clearSelection();
            // In MultiSelection each click on a row selects it, and SelectedGridRows must agree
            // with the rows clicked.
            for (int r : c.rows)
                clickAt(grid.viewport(), grid.visualRect(grid.dataModel()->index(r, 0)).center());
            ASSERT_EQ(SelectedGridRows(&grid).size(), c.rows.size());

            TMakeLabelFrm send;
            send.SendDBName = source;
            send.DataGrid = &grid;
            send.ListSearched = c.searched;
            send.show();
            clickItem(send.Lsb_Fields, QStringLiteral("NAME"));
            // A Ctrl-click adds NOTE to NAME instead of replacing it.
            clickItem(send.Lsb_Fields, QStringLiteral("NOTE"), Qt::ControlModifier);
            clickWidget(send.btn_Send);
            ASSERT_EQ(items(send.Lsb_SendFields), (QStringList{"NAME", "NOTE"}));
            clickWidget(send.OKBtn);
            for (const auto &m : script.shown())
                ADD_FAILURE() << m.text.left(200).toStdString();
            EXPECT_EQ(send.result(), plat::mrOk);
            EXPECT_EQ(send.SendTableMade, c.copied);

            TMakeBarcodeFrm barcode;
            barcode.SendDBName = source;
            barcode.DataGrid = &grid;
            barcode.ListSearched = c.searched;
            // Kind 2 lets a memo field be chosen for a barcode.
            barcode.SetBarcodeKind(2);
            barcode.show();
            for (QRadioButton *r : barcode.FieldButtons)
                if (r->text() == QStringLiteral("NOTE"))
                    clickWidget(r);
            // Cleared so only messages from the barcode send count.
            script.clear();
            clickWidget(barcode.OkBtn);
            for (const auto &m : script.shown())
                ADD_FAILURE() << m.text.left(200).toStdString();
            EXPECT_EQ(barcode.result(), plat::mrOk);

            if (!c.copied) {
                // Both windows hand the list's own file over.
                EXPECT_EQ(send.SendDBName.FileName, path);
                EXPECT_EQ(barcode.SendDBName.FileName, path);
                continue;
            }
            ASSERT_EQ(send.SendDBName.FileName, send.SendTablePath);
            const TableData sent = readParadox(send.SendTablePath);
            ASSERT_EQ(sent.fields.size(), 2);
            EXPECT_TRUE(isMemoField(sent.fields[1]));
            ASSERT_EQ(sent.rows.size(), c.rows.size());
            const TableData codes = readParadox(barcode.SendTablePath);
            ASSERT_EQ(codes.fields.size(), 1);
            EXPECT_TRUE(isMemoField(codes.fields[0]));
            ASSERT_EQ(codes.rows.size(), c.rows.size());
            for (int k = 0; k < c.rows.size(); ++k) {
                // Row r of the list holds memo kept[r], named "행" followed by that index.
                const testenv::MemoLength &m = memos[kept[c.rows[k]]];
                EXPECT_EQ(sent.rows[k][0].toString(), QStringLiteral("행%1").arg(kept[c.rows[k]]));
                if (m.text.isEmpty())
                    continue; // a workbook's empty text arrives as one blank
                EXPECT_TRUE(sent.rows[k][1].toString() == m.text) << m.name;
                EXPECT_TRUE(codes.rows[k][0].toString() == m.text) << m.name;
            }
        }
        // The grid goes back to the fixture's list before memoList goes out of scope at the end of
        // this pass.
        grid.SetDataSet(&list);
    }
}

// A number shown with 15 digits and its exponent is longer than the 20
// characters a number takes in label.tmp: its field is widened to it.
TEST_F(SendData, LongNumbersAreSentWhole)
{
    TableData t;
    t.fields = {{QStringLiteral("N"), FieldType::Number, 0}, {QStringLiteral("M"), FieldType::Currency, 0}};
    // Each column holds one value of 22 characters once shown with 15 digits and an exponent.
    t.rows = {{-1.23456789012345e+100, 12.5}, {7.0, -9.87654321098765e-200}};
    writeParadox(folder + QStringLiteral("/numbers.db"), t);
    list.openList(folder + QStringLiteral("/numbers.db"), {});
    grid.SetDataSet(&list);
    grid.resize(400, 300);
    grid.show();
    grid.clearSelection();
    // Rows are clicked 1 then 0, yet they arrive in list order, 0 then 1.
    clickAt(grid.viewport(), grid.visualRect(grid.dataModel()->index(1, 0)).center());
    clickAt(grid.viewport(), grid.visualRect(grid.dataModel()->index(0, 0)).center());
    const TableData sent = sendEveryFieldByClicks(grid, source, true, script);
    ASSERT_EQ(sent.rows.size(), 2);
    EXPECT_EQ(column(sent, 0), (QStringList{"-1.23456789012345e+100", "7"}));
    EXPECT_EQ(column(sent, 1), (QStringList{"12.5", "-9.87654321098765e-200"}));
    // "-1.23456789012345e+100" has 22 characters, more than the 20 a number gets, so N is widened
    // to 22; M is widened the same way for "-9.87654321098765e-200".
    EXPECT_EQ(sent.fields[0].size, 22);
    EXPECT_EQ(sent.fields[1].size, 22);
}

// Texts whose list gives no byte size for them (Access counts characters, a
// workbook none) go to label.tmp whole: a Hangul name filling an Access
// field of 5 characters, a workbook text of 300 characters.
TEST_F(SendData, TextsOfListsWithoutByteSizesAreSentWhole)
{
    const QString hangul = QStringLiteral("홍길동전설");
    const QString latin = QString(300, QLatin1Char('x'));
    const QString mdb = folder + QStringLiteral("/names.mdb");
    jet::createDatabase(mdb);
    jet::createTable(mdb, QStringLiteral("T"), {{QStringLiteral("NAME"), jet::ColumnType::Text, 5}});
    jet::appendRows(mdb, QStringLiteral("T"), {{hangul}, {QStringLiteral("kim")}});
    const QString xlsx = folder + QStringLiteral("/names.xlsx");
    biff::writeXlsxWorkbook(xlsx, {biff::Sheet{QStringLiteral("Sheet1"), {{QStringLiteral("NAME")}, {latin}, {QStringLiteral("kim")}}}});
    struct Case {
        QString path;
        QString table;
        QString text;
        bool memo;
    };
    // The Access text arrives as ordinary text, while the 300-character workbook text arrives as a
    // memo.
    for (const Case &c : {Case{mdb, QStringLiteral("T"), hangul, false}, Case{xlsx, QStringLiteral("Sheet1$"), latin, true}}) {
        SCOPED_TRACE(c.path.toStdString());
        script.clear();
        ListDataSet names;
        names.openList(c.path, c.table);
        grid.SetDataSet(&names);
        grid.resize(400, 300);
        grid.show();
        grid.clearSelection();
        // Only row 0 is chosen and there is no search, so the row is copied and the list is not
        // handed over.
        clickAt(grid.viewport(), grid.visualRect(grid.dataModel()->index(0, 0)).center());
        const TableData sent = sendEveryFieldByClicks(grid, {c.path, c.table, {}}, false, script);
        ASSERT_EQ(sent.rows.size(), 1);
        EXPECT_EQ(sent.rows[0][0].toString(), c.text);
        EXPECT_EQ(isMemoField(sent.fields[0]), c.memo);
        // The grid goes back to the fixture's list before names goes out of scope.
        grid.SetDataSet(&list);
    }
}
