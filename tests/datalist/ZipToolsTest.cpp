// The zip tools: the zip-code window, the postal barcode and zip-code box
// dialogs, bulk zip-code filling and the registered-mail file, on a zip table
// and lists the tests make.
#include "datalist/AddrText_Frm.h"
#include "datalist/DBModule.h"
#include "datalist/InputZipcode_Frm.h"
#include "datalist/PostBox_frm.h"
#include "datalist/QV_DBUpdateFrm.h"
#include "datalist/ZipBarcode_frm.h"
#include "datalist/ZipCodeQuery.h"
#include "datalist/ZipCode_Frm.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/ListDataSet.h"
#include "datalist/MouseDBGrid.h"
#include "sheet/QV_DBGrid.h"

#include "common/TestEnv.h"
#include "common/DialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Tests the zip-code tools against a seven-row comma-text zip table, in which a row with an empty
// BUNJI covers a whole dong and the others give a house-number range. Each fixture test points the
// global DBModule at its own module, whose zip connection reads that table, and restores the old
// pointer afterwards. Address lists are Paradox files made by writeList, shown through ListGrid
// and read back by zipsOf. DialogScript records every message shown and hands out the pushed
// answers and modal callbacks in order.
const char *const kZipTable = "ZIPCODE,ADDRESS,BUNJI\n"
                              "604-830,부산광역시 사하구 하단동,\n"
                              "604-831,부산광역시 사하구 당리동,(1∼99)\n"
                              "604-832,부산광역시 사하구 당리동,(100∼1200)\n"
                              "135-080,서울특별시 강남구 역삼동,\n"
                              "135-081,서울특별시 강남구 역삼1동,(9∼10)\n"
                              "135-082,서울특별시 강남구 역삼1동,(1∼8)\n"
                              "463-852,경기도 성남시 분당구 정자동,\n";

// A data module whose zip-code connection reads a comma-text zip table.
class ZipTools : public ::testing::Test {
protected:
    // The connection's Data Source names the file just written, so every zip search in the test
    // reads these seven rows.
    void SetUp() override
    {
        folder = testenv::makeTempDir(QStringLiteral("zip"));
        testenv::writeFile(folder + QStringLiteral("/zipcode.txt"), QByteArray(kZipTable));
        module = std::make_unique<TDBModule>(folder, QStringLiteral("none.db"));
        module->ADOAddrListConnect.connectionString = QStringLiteral("Data Source=%1/zipcode.txt;").arg(folder);
        // The previous global is kept so TearDown can put it back even when a test fails.
        saved = DBModule;
        DBModule = module.get();
    }
    // Restoring here matters: the fixture's module is destroyed after TearDown, so DBModule must
    // no longer point at it by then.
    void TearDown() override { DBModule = saved; }

    // A Paradox address list: NAME, ADDR, ZIP (zipWidth bytes), TEL.
    QString writeList(const QVector<Row> &rows, int zipWidth = 7)
    {
        TableData t;
        t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                    {QStringLiteral("ADDR"), FieldType::Alpha, 80},
                    {QStringLiteral("ZIP"), FieldType::Alpha, zipWidth},
                    {QStringLiteral("TEL"), FieldType::Alpha, 20}};
        t.rows = rows;
        const QString path = folder + QStringLiteral("/list.db");
        // Any list from an earlier write in the same folder is removed first, so writeParadox
        // starts from no file.
        QFile::remove(path);
        writeParadox(path, t);
        return path;
    }
    QStringList zipsOf(const QString &path)
    {
        // A fresh data set reads the file again, so the result shows what reached the disk and not
        // the grid's rows in memory; column 2 is ZIP by writeList's field order.
        ListDataSet again;
        again.openList(path, {});
        QStringList zips;
        for (const Row &r : again.rows())
            zips << r.value(2).toString();
        return zips;
    }

    QString folder;
    std::unique_ptr<TDBModule> module;
    TDBModule *saved = nullptr;
};

using testenv::messages;

// A grid showing the list of a file, as the manager shows it.
struct ListGrid {
    // The list is opened before the grid is bound to it. Members are destroyed in reverse order,
    // so the grid goes before the data set it points at.
    explicit ListGrid(const QString &path)
    {
        list.openList(path, {});
        grid.SetDataSet(&list);
    }
    ListDataSet list;
    TQV_DBGrid grid;
};

// The bulk-filling window over a list of name, address, zip and phone with
// its address and zip boxes chosen.
void chooseBulkFields(TInputZipcodeFrm &f, TQV_DBGrid &grid)
{
    // Each field box holds one entry ahead of the names, the "none chosen" entry, so with these
    // four names index 2 picks ADDR and index 3 picks ZIP.
    f.FillFieldBoxes({QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("ZIP"), QStringLiteral("TEL")});
    f.DataGrid = &grid;
    f.Cbo_Addr1->setCurrentIndex(2);
    f.Cbo_Zipcode->setCurrentIndex(3);
}

} // namespace

// The window and word statements double a double quote and the box statement doubles a single
// quote. The word statement adds one LIKE clause for each word and joins them with AND.
TEST(ZipStatements, QuoteTheSearchText)
{
    EXPECT_EQ(ZipWindowStatement(QStringLiteral("하단")), QStringLiteral("Select * from zipcode where ADDRESS Like \"%하단%\""));
    EXPECT_EQ(ZipBoxStatement(QStringLiteral("하단")), QStringLiteral("SELECT * FROM zipcode WHERE [ADDRESS] LIKE '%하단%'"));
    EXPECT_EQ(ZipWordsStatement({QStringLiteral("사하구"), QStringLiteral("하단동")}),
              QStringLiteral("SELECT * FROM zipcode  WHERE (ADDRESS LIKE \"%사하구%\") AND (ADDRESS LIKE \"%하단동%\")"));
    // Quotation marks stay inside the value.
    EXPECT_EQ(ZipWindowStatement(QStringLiteral("a\"b")), QStringLiteral("Select * from zipcode where ADDRESS Like \"%a\"\"b%\""));
    EXPECT_EQ(ZipBoxStatement(QStringLiteral("a'b")), QStringLiteral("SELECT * FROM zipcode WHERE [ADDRESS] LIKE '%a''b%'"));
}

TEST_F(ZipTools, WindowSearchesAndChooses)
{
    plat::DialogScript script;
    TZipCodeForm form;
    form.Pnl_SearchZipcode->show();
    form.Edt_Dong->setText(QStringLiteral("당리"));
    // "당리" matches only the two 당리동 rows, 604-831 and 604-832, so the query and the grid both hold
    // 2 rows.
    form.SearchZipCode();
    ASSERT_TRUE(ZipQuery().isOpen());
    EXPECT_EQ(ZipQuery().recordCount(), 2);
    EXPECT_EQ(form.AddListGrid->model()->rowCount(), 2);
    // The grid's columns carry headings of their own: column 0 is the code and column 2 the
    // house-number range.
    EXPECT_EQ(form.AddListGrid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("우편번호"));
    EXPECT_EQ(form.AddListGrid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("번지"));
    // The wheel moves the record and the current row with it, a notch a row.
    form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(0, 0));
    // Record numbers start at 1, so grid row 0 is record 1.
    ASSERT_EQ(ZipQuery().recNo(), 1);
    // An angle delta of -120 is one notch towards the end of the list. It moves from record 1 to
    // record 2, and the grid's current row moves from 0 to 1.
    QWheelEvent towards(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form.AddListGrid->viewport(), &towards);
    EXPECT_EQ(ZipQuery().recNo(), 2);
    EXPECT_EQ(form.AddListGrid->currentIndex().row(), 1);
    // Choosing a row moves the query back as well, so the current grid row and the record stay in
    // step in both directions.
    form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(0, 0));
    EXPECT_EQ(ZipQuery().recNo(), 1);
    // A second search replaces the list.
    form.Edt_Dong->setText(QStringLiteral("정자동"));
    form.SearchZipCode();
    EXPECT_EQ(form.AddListGrid->model()->rowCount(), 1);
    // Column 1 is current, yet the double-click takes the code and the address from the current
    // record.
    form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(0, 1));
    form.AddListGridDblClick();
    EXPECT_EQ(form.result(), plat::mrOk);
    EXPECT_EQ(form.SelectedZipCode, QStringLiteral("463-852"));
    EXPECT_EQ(form.SelectedAddress, QStringLiteral("경기도 성남시 분당구 정자동"));
    // A successful search and choice show no message at all.
    EXPECT_TRUE(script.shown().empty());
}

// The record input window's search shows the zip-code window with the rows
// found, without its own search box, and takes the chosen row.
TEST_F(ZipTools, RecordInputSearchShowsTheWindowWithTheRowsFound)
{
    plat::DialogScript script;
    // The callback runs while the window is modal. Row 1 of the two 당리동 rows is 604-832, the code
    // expected once the callback returns.
    script.pushModal([](QDialog &d) {
        auto &form = dynamic_cast<TZipCodeForm &>(d);
        EXPECT_FALSE(form.Pnl_SearchZipcode->isVisibleTo(&form));
        ASSERT_EQ(form.AddListGrid->model()->rowCount(), 2);
        form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(1, 1));
        form.SelectBtnClick();
    });
    QString address, zip;
    EXPECT_TRUE(TQV_DBUpdateFrm::SearchZipWindow(QStringLiteral("당리"), address, zip));
    EXPECT_EQ(zip, QStringLiteral("604-832"));
    EXPECT_EQ(address, QStringLiteral("부산광역시 사하구 당리동"));
    // Nothing found: the message, and no window.
    EXPECT_FALSE(TQV_DBUpdateFrm::SearchZipWindow(QStringLiteral("없는동"), address, zip));
    // There are two entries: the modal window from the first search, and then the not-found
    // message from the second, which opens no window.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown().back().text, QStringLiteral("우편번호를 찾을 수 없습니다."));
    // After a search that finds nothing, the zip query is left closed.
    EXPECT_FALSE(ZipQuery().isOpen());
}

TEST_F(ZipTools, WindowWithoutMatchOrText)
{
    plat::DialogScript script;
    TZipCodeForm form;
    // An empty search text returns before any query is made, so no message is shown.
    form.SearchZipCode(); // empty: nothing
    EXPECT_TRUE(script.shown().empty());
    form.Edt_Dong->setText(QStringLiteral("없는동"));
    form.SearchZipCode();
    EXPECT_EQ(messages(script), QStringList{QStringLiteral("우편번호를 찾을 수 없습니다.")});
    EXPECT_FALSE(ZipQuery().isOpen());
    // Choosing with no result: OK with empty fields.
    form.SelectBtnClick();
    EXPECT_EQ(form.result(), plat::mrOk);
    EXPECT_TRUE(form.SelectedZipCode.isEmpty());
}

TEST_F(ZipTools, SearchTextNeverBecomesStatement)
{
    plat::DialogScript script;
    TZipCodeForm form;
    // Each text holds quote marks that would end the string literal if they were not doubled.
    // Doubled, LIKE matches them as plain text, and none of the seven addresses contains them.
    for (const char *text : {"\" OR ADDRESS LIKE \"%", "'; DROP TABLE zipcode; --", "하단\") OR (1=1"}) {
        SCOPED_TRACE(text);
        // The log is cleared on each pass, so each text is checked for exactly one not-found
        // message.
        script.clear();
        form.Edt_Dong->setText(QString::fromUtf8(text));
        form.SearchZipCode();
        // Matched literally: no address contains it.
        EXPECT_EQ(messages(script), QStringList{QStringLiteral("우편번호를 찾을 수 없습니다.")});
    }
}

TEST_F(ZipTools, MissingDatabaseIsAMessage)
{
    // The Data Source now names a file the folder never held. The search ends in exactly one
    // message box, not the not-found text.
    module->ADOAddrListConnect.connectionString = QStringLiteral("Data Source=%1/none.mdb;").arg(folder);
    plat::DialogScript script;
    TZipCodeForm form;
    form.Edt_Dong->setText(QStringLiteral("하단"));
    form.SearchZipCode();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, plat::ShownDialog::MessageDlgBox);
}

TEST(ZipBarcodeFrm, StatusOfTheZipCodeForm)
{
    // The valid forms are three digits, a dash and three digits, or seven digits. Empty, short and
    // letter-bearing input all give the error text.
    struct Case {
        const char *text;
        bool ok;
    } cases[] = {
        {"123-456", true}, {"1234567", true}, {"12-3456", false}, {"", false},
        {"123-45", false}, {"1a3-456", false}, {"12a-456", false},
    };
    TZipbarcodeFrm dlg;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        dlg.Edt_zipData->setText(QString::fromUtf8(c.text));
        dlg.UpdatePreview();
        EXPECT_EQ(dlg.Edt_Error->text(), c.ok ? QStringLiteral(" OK") : QStringLiteral(" 우편번호 입력 오류."));
        // The preview takes the first seven characters of the edit even when they are invalid; for
        // example, "12-3456" is shown whole because it is already seven characters long.
        EXPECT_EQ(dlg.QV_ZipBarcode1->Text(), dlg.Edt_zipData->text().left(7));
    }
    // These boxes set the barcode's properties directly, without a call to UpdatePreview.
    dlg.autosizeChkBox->setChecked(false);
    dlg.spEdt_BarWidth->setValue(4);
    dlg.spEdt_StartPoint->setValue(9);
    EXPECT_FALSE(dlg.QV_ZipBarcode1->AutoSize());
    EXPECT_DOUBLE_EQ(dlg.QV_ZipBarcode1->BarWidth(), 4.0);
    EXPECT_EQ(dlg.QV_ZipBarcode1->bStartPoint(), 9);
}

TEST_F(ZipTools, ZipBarcodeSearchFillsTheEdit)
{
    plat::DialogScript script;
    // The barcode dialog opens the window with its search panel visible. The callback searches
    // 하단동, whose only match is 604-830, and chooses it.
    script.pushModal([](QDialog &d) {
        auto &form = dynamic_cast<TZipCodeForm &>(d);
        EXPECT_TRUE(form.Pnl_SearchZipcode->isVisibleTo(&form));
        form.Edt_Dong->setText(QStringLiteral("하단동"));
        form.SearchZipCode();
        form.SelectBtnClick();
    });
    TZipbarcodeFrm dlg;
    dlg.SearchZipCode();
    EXPECT_EQ(dlg.Edt_zipData->text(), QStringLiteral("604-830"));
    // The preview follows only when the edit is left.
    EXPECT_EQ(dlg.QV_ZipBarcode1->Text(), QStringLiteral("123-456"));
}

TEST_F(ZipTools, PostBoxDialog)
{
    plat::DialogScript script;
    TQV_PostBox box;
    box.SetZipCode(QStringLiteral("111-222"));
    box.SetBoxFlag(false);
    box.SetBoxColor(plat::clBlue);
    TPostBoxFrm dlg;
    // imsiPostBox is the box being edited. FormShow copies it into tmpPostBox, and the dialog's
    // controls then work only on that copy.
    dlg.imsiPostBox = &box;
    dlg.FormShow();
    // The check box is the inverse of BoxFlag: a false flag shows as checked, and unchecking it
    // below sets the flag to true.
    EXPECT_TRUE(dlg.Chk_BoxFlag->isChecked());
    EXPECT_FALSE(dlg.tmpPostBox->BoxFlag());
    EXPECT_EQ(dlg.tmpPostBox->BoxColor(), plat::clBlue);
    EXPECT_EQ(dlg.Edt_Zipcode->text(), QStringLiteral("111-222"));

    // An empty dong gives the prompt message and no search.
    dlg.Btn_SearchClick(); // empty dong
    EXPECT_EQ(messages(script), QStringList{QStringLiteral("찾고자 하는 동을 입력하여 주십시오.")});
    dlg.Edt_AddrDong->setText(QStringLiteral("하단"));
    dlg.Btn_SearchClick();
    // Found rows appear in Pnl_Addr. The double-click hides that panel again and writes the code
    // into both the edit and the preview box.
    EXPECT_TRUE(dlg.Pnl_Addr->isVisibleTo(&dlg));
    dlg.DBGrid1->setCurrentIndex(dlg.DBGrid1->model()->index(0, 0));
    dlg.DBGrid1DblClick();
    EXPECT_FALSE(dlg.Pnl_Addr->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.Edt_Zipcode->text(), QStringLiteral("604-830"));
    EXPECT_EQ(dlg.tmpPostBox->ZipCode(), QStringLiteral("604-830"));
    EXPECT_EQ(dlg.Edt_AddreeLabel->text(), QStringLiteral("부산광역시 사하구 하단동"));
    // Editing the address label writes straight through to the preview box's Address.
    dlg.Edt_AddreeLabel->setText(QStringLiteral("하단동 주소"));
    EXPECT_EQ(dlg.tmpPostBox->Address(), QStringLiteral("하단동 주소"));
    dlg.Chk_BoxFlag->setChecked(false);
    EXPECT_TRUE(dlg.tmpPostBox->BoxFlag());
    // The handler stands in place of the colour dialog. Whatever colour it returns becomes the
    // preview's box colour.
    dlg.ColorDialogHandler = [](TPostBoxFrm *, plat::TColor) { return std::optional<plat::TColor>(plat::clGreen); };
    dlg.Pnl_BoxColorClick();
    EXPECT_EQ(dlg.tmpPostBox->BoxColor(), plat::clGreen);
    // Only the preview changed.
    EXPECT_EQ(box.ZipCode(), QStringLiteral("111-222"));
    EXPECT_TRUE(box.Address().isEmpty());
    // CopyPostBox carries the zip code, the flag, the colour and the address back into the edited
    // box.
    TPostBoxFrm::CopyPostBox(dlg.tmpPostBox, &box);
    EXPECT_EQ(box.ZipCode(), QStringLiteral("604-830"));
    EXPECT_TRUE(box.BoxFlag());
    EXPECT_EQ(box.BoxColor(), plat::clGreen);
    EXPECT_EQ(box.Address(), QStringLiteral("하단동 주소"));

    dlg.Edt_AddrDong->setText(QStringLiteral("없는동"));
    script.clear();
    dlg.Btn_SearchClick();
    // This dialog has a not-found text of its own, different from the zip-code window's message.
    EXPECT_EQ(messages(script), QStringList{QStringLiteral("주소를 찾을 수 없습니다. 다시 한번 입력하여 주십시오.")});
}

TEST(InputZipcodeFrm, SplitAddressFindsTheHouseNumber)
{
    TInputZipcodeFrm f;
    // Runs of spaces give no empty words, and the parentheses around 하단동 are dropped. HouseNumber
    // is the leading digits of "123-4번지", which gives "123"; it is the fourth word, so
    // HouseWordIndex is 3.
    f.SplitAddress(QStringLiteral("부산광역시  사하구 (하단동) 123-4번지"));
    EXPECT_EQ(f.AddressWords, (QStringList{QStringLiteral("부산광역시"), QStringLiteral("사하구"), QStringLiteral("하단동"),
                                            QStringLiteral("123-4번지")}));
    EXPECT_EQ(f.HouseNumber, QStringLiteral("123"));
    EXPECT_EQ(f.HouseWordIndex, 3);
    f.SplitAddress(QStringLiteral("12 서울 역삼동"));
    // Here only the first word is numeric, and the index stays 0.
    EXPECT_EQ(f.HouseWordIndex, 0); // the first word is never the house number
}

TEST(InputZipcodeFrm, RangesCompareAsNumbers)
{
    TInputZipcodeFrm f;
    struct Case {
        const char *house, *range;
        bool holds;
    } cases[] = {
        {"45", "(1∼99)", true},   {"100", "(1∼99)", false}, {"10", "(9∼10)", true},
        {"10", "(1∼8)", false},   {"7", "", true},          {"12", "12", true},
        {"12", "(012)", true},    {"13", "12", false},      {"5", "1∼2∼3", false},
        {"5", "(가∼나)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.house) + " in " + c.range);
        f.HouseNumber = QString::fromUtf8(c.house);
        EXPECT_EQ(f.RangeHolds(QString::fromUtf8(c.range)), c.holds);
    }
}

TEST_F(ZipTools, BulkFillingFillsCountsAndKeepsGoodCodes)
{
    // Expected trace: 가 takes the whole-dong row 604-830. 나 (45) falls in (1∼99), giving 604-831.
    // 다 (150) falls in (100∼1200), and its 999-999 is replaced because all records are chosen. 마
    // (10) matches (9∼10), giving 135-081 and not 135-082. 라, 바 and 사 fail, for 4 successes and 3
    // failures.
    const QString path = writeList({
        {QStringLiteral("가"), QStringLiteral("부산광역시 사하구 하단동 123-4번지"), QVariant(), QVariant()},
        {QStringLiteral("나"), QStringLiteral("부산광역시 사하구 당리동 45"), QVariant(), QVariant()},
        {QStringLiteral("다"), QStringLiteral("부산광역시 사하구 당리동 150"), QStringLiteral("999-999"), QVariant()},
        {QStringLiteral("라"), QStringLiteral("서울특별시 역삼동 12"), QVariant(), QVariant()},
        {QStringLiteral("마"), QStringLiteral("서울특별시 강남구 역삼1동 10"), QVariant(), QVariant()},
        {QStringLiteral("바"), QStringLiteral("제주도 없는시 없는동 3"), QStringLiteral("690-100"), QVariant()},
        {QStringLiteral("사"), QVariant(), QVariant(), QVariant()},
    });
    ListGrid shown(path);

    plat::DialogScript script;
    TInputZipcodeFrm f;
    f.PauseMs = 0;
    chooseBulkFields(f, shown.grid);
    // Rdo_All overwrites codes that are already filled. Without it, only empty codes are filled,
    // as the next test shows.
    f.Rdo_All->setChecked(true);
    script.push(plat::IDYES);
    f.Btn_RunChangeZipcodeClick();
    EXPECT_TRUE(f.Running);
    // On failure the default 000-000 goes only into an empty code. 바's existing 690-100 is kept,
    // yet it is still counted as failed.
    EXPECT_EQ(zipsOf(path), (QStringList{QStringLiteral("604-830"), QStringLiteral("604-831"), QStringLiteral("604-832"),
                                         QStringLiteral("000-000"), QStringLiteral("135-081"), QStringLiteral("690-100"),
                                         QStringLiteral("000-000")}));
    EXPECT_EQ(f.Succeeded, 4);
    EXPECT_EQ(f.Failed, 3);
    EXPECT_EQ(f.Unchanged, 0);
    EXPECT_EQ(f.lbl_Succeed->text(), QStringLiteral("4"));
    // The counter shows records done over the total, 7 of 7, which is 100 %.
    EXPECT_EQ(f.lbl_CurrNTotalData->text(), QStringLiteral("7 / 7"));
    EXPECT_EQ(f.lbl_percent->text(), QStringLiteral("100 %"));
    EXPECT_TRUE(messages(script).contains(QStringLiteral("우편번호 일괄작업이 끝났습니다.")));
    // One completed run for each opening.
    script.clear();
    f.Btn_RunChangeZipcodeClick();
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(ZipTools, BulkFillingOnlyEmptyCodes)
{
    // The list is left as it opens, with only empty codes chosen. 가 already has a code, so it
    // counts as unchanged even though its address would match. 나 fails and keeps 222-222, while 다
    // fails and gets the default.
    const QString path = writeList({
        {QStringLiteral("가"), QStringLiteral("부산광역시 사하구 하단동 1"), QStringLiteral("111-111"), QVariant()},
        {QStringLiteral("나"), QStringLiteral("부산광역시 없는구 없는동 2"), QStringLiteral("222-222"), QVariant()},
        {QStringLiteral("다"), QStringLiteral("부산광역시 없는구 없는동 2"), QVariant(), QVariant()},
    });
    ListGrid shown(path);
    plat::DialogScript script;
    TInputZipcodeFrm f;
    f.PauseMs = 0;
    chooseBulkFields(f, shown.grid);
    script.push(plat::IDYES);
    f.Btn_RunChangeZipcodeClick();
    EXPECT_EQ(zipsOf(path), (QStringList{QStringLiteral("111-111"), QStringLiteral("222-222"), QStringLiteral("000-000")}));
    EXPECT_EQ(f.Unchanged, 1);
    EXPECT_EQ(f.Failed, 2);
}

TEST_F(ZipTools, BulkFillingCountsARefusedWriteAsFailed)
{
    // A zip field too narrow for "604-830": the list refuses the value.
    const QString path = writeList({{QStringLiteral("가"), QStringLiteral("부산광역시 사하구 하단동 1"), QVariant(), QVariant()}}, 5);
    ListGrid shown(path);
    plat::DialogScript script;
    TInputZipcodeFrm f;
    f.PauseMs = 0;
    chooseBulkFields(f, shown.grid);
    // With the default code off, a failed record's empty code stays empty.
    f.Chk_DefaultZip->setChecked(false);
    script.push(plat::IDYES);
    f.Btn_RunChangeZipcodeClick();
    EXPECT_EQ(f.Succeeded, 0);
    EXPECT_EQ(f.Failed, 1);
    EXPECT_EQ(zipsOf(path), QStringList{QString()});
    // The user is told why the record failed.
    const QStringList texts = messages(script);
    // The three messages are the confirmation question, the end notice, and then a report naming
    // the count and the ZIP field.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("우편번호 일괄작업이 끝났습니다."));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("1개"))) << texts[2].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("'ZIP'"))) << texts[2].toStdString();
}

// A list that cannot be rewritten at all: the run stops at the first record
// and says why, instead of counting every record as failed.
TEST_F(ZipTools, BulkFillingOnAListThatCannotBeRewrittenSaysWhy)
{
    const QString path = writeList({
        {QStringLiteral("가"), QStringLiteral("부산광역시 사하구 하단동 1"), QVariant(), QVariant()},
        {QStringLiteral("나"), QStringLiteral("부산광역시 사하구 당리동 45"), QVariant(), QVariant()},
        {QStringLiteral("다"), QVariant(), QVariant(), QVariant()},
    });
    ListGrid shown(path);
    // Making the file read-only after it is opened makes the first write fail. The run stops
    // there, so exactly one record is counted.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    plat::DialogScript script;
    TInputZipcodeFrm f;
    f.PauseMs = 0;
    chooseBulkFields(f, shown.grid);
    script.push(plat::IDYES);
    f.Btn_RunChangeZipcodeClick();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(f.Succeeded + f.Failed + f.Unchanged, 1);
    // None of the three codes reaches the disk.
    EXPECT_EQ(zipsOf(path), (QStringList{QString(), QString(), QString()}));
    const QStringList texts = messages(script);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], QStringLiteral("우편번호 일괄작업이 끝났습니다."));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("기록할 수 없어"))) << texts[2].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("읽기 전용"))) << texts[2].toStdString();
    // The report names the path of the list that could not be written.
    EXPECT_TRUE(texts[2].contains(path)) << texts[2].toStdString();
}

TEST_F(ZipTools, BulkFillingRefusesWithoutFieldsOrYes)
{
    plat::DialogScript script;
    TInputZipcodeFrm f;
    // The checks come in order: the address field first, then the zip field, then the confirmation
    // question. Each click stops at the first one that is unmet, and answering No leaves Running
    // false.
    f.FillFieldBoxes({QStringLiteral("ADDR"), QStringLiteral("ZIP")});
    f.Btn_RunChangeZipcodeClick();
    f.Cbo_Addr1->setCurrentIndex(1);
    f.Btn_RunChangeZipcodeClick();
    f.Cbo_Zipcode->setCurrentIndex(2);
    script.push(plat::IDNO);
    f.Btn_RunChangeZipcodeClick();
    EXPECT_EQ(messages(script), (QStringList{QStringLiteral("주소필드를 선택하십시오."), QStringLiteral("우편번호 필드를 선택하십시오."),
                                             QStringLiteral("설정된 내용대로 우편번호 일괄작업을 하시겠습니까?")}));
    EXPECT_FALSE(f.Running);
}

TEST_F(ZipTools, MailFile)
{
    const QString path = writeList({
        {QStringLiteral("김철수"), QStringLiteral("부산광역시 사하구 하단동 1"), QStringLiteral("604-830"), QStringLiteral("051-123-4567")},
        {QStringLiteral("이, 영희"), QStringLiteral("서울특별시 강남구 역삼동 2"), QVariant(), QStringLiteral("02-555-0000")},
    });
    ListGrid shown(path);
    plat::DialogScript script;
    TAddrTextFrm f;
    f.FillFieldBoxes({QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("ZIP"), QStringLiteral("TEL")});
    f.DataGrid = &shown.grid;
    const QString target = folder + QStringLiteral("/mail");
    // The handler stands in place of the save dialog. A name given without an extension gets
    // ".txt" added, as the file opened below shows.
    f.SaveDialogHandler = [&](TAddrTextFrm *) { return target; };
    // Every box is still at its "none chosen" entry, and the name field is checked first.
    f.MakeFile();
    EXPECT_EQ(messages(script), QStringList{QStringLiteral("이름 필드를 선택하십시오.")});
    f.Cbo_Name->setCurrentIndex(1);
    f.Cbo_Zipcode->setCurrentIndex(3);
    f.Cbo_Tel->setCurrentIndex(4);
    f.Cbo_Addr1->setCurrentIndex(2);
    // Separator index 1 joins fields with ", ". Index 0, used further down, joins them with tabs.
    f.Cbo_Sep->setCurrentIndex(1);
    script.clear();
    f.MakeFile();
    EXPECT_TRUE(script.shown().empty());
    QFile file(target + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file is written in CP949: a heading line, a line holding one space, then one line for
    // each record in the order name, zip, phone, address. An empty ZIP leaves an empty field, and
    // a comma inside a name is written as it is.
    EXPECT_EQ(plat::fromCp949(bytes),
              QStringLiteral("===== 등기 접수파일 =======\r\n \r\n"
                             "김철수, 604-830, 051-123-4567, 부산광역시 사하구 하단동 1\r\n"
                             "이, 영희, , 02-555-0000, 서울특별시 강남구 역삼동 2\r\n"));
    EXPECT_EQ(f.lbl_MakeFile->text(), QStringLiteral("2개의 등기 파일을 생성하였습니다."));

    // Tabs; an existing file is replaced only after Yes; ".TXT" gets no second extension.
    f.Cbo_Sep->setCurrentIndex(0);
    const QString upper = folder + QStringLiteral("/MAIL2.TXT");
    testenv::writeFile(upper, "old");
    f.SaveDialogHandler = [&](TAddrTextFrm *) { return upper; };
    // Replacing an existing file is asked first. No leaves the old bytes, and Yes writes the new
    // list over them.
    script.push(plat::IDNO);
    f.MakeFile();
    QFile old(upper);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();
    script.push(plat::IDYES);
    f.MakeFile();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // With the tab separator, the expected text shows two tabs between fields.
    EXPECT_TRUE(plat::fromCp949(old.readAll()).contains(QStringLiteral("김철수\t\t604-830\t\t051-123-4567\t\t")));
    // A name that already ends in ".TXT", in capitals, gets no second extension.
    EXPECT_FALSE(QFileInfo::exists(upper + QStringLiteral(".txt")));
}

TEST_F(ZipTools, MailFileOfAnEmptyListWritesNothing)
{
    const QString path = writeList({});
    ListGrid shown(path);
    plat::DialogScript script;
    TAddrTextFrm f;
    f.FillFieldBoxes({QStringLiteral("NAME"), QStringLiteral("ADDR"), QStringLiteral("ZIP"), QStringLiteral("TEL")});
    f.DataGrid = &shown.grid;
    // Index 1 is NAME in every box; each one only needs a field chosen to get past the checks.
    for (QComboBox *b : {f.Cbo_Name, f.Cbo_Zipcode, f.Cbo_Tel, f.Cbo_Addr1})
        b->setCurrentIndex(1);
    const QString target = folder + QStringLiteral("/empty.txt");
    f.SaveDialogHandler = [&](TAddrTextFrm *) { return target; };
    f.MakeFile();
    // With no records, no file is created and no message is shown, not even the count.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(script.shown().empty());
}

TEST(ZipCodeSource, RowsAreWellFormed)
{
    // Checks the zip table shipped in data/zipcode.csv, not the test table above.
    QFile f(testenv::sourcePath(QStringLiteral("data/zipcode.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const CommaText text = parseCommaText(f.readAll());
    ASSERT_EQ(text.names.size(), 3);
    EXPECT_TRUE(text.names[0].startsWith(QStringLiteral("ZIPCODE")));
    EXPECT_TRUE(text.names[1].startsWith(QStringLiteral("ADDRESS")));
    EXPECT_GT(text.lines.size(), 200);
    const QRegularExpression code(QStringLiteral("^\\d{3}-\\d{3}$"));
    // A range must be empty, "(a∼b)" with digits, or a bare number: forms that RangeHolds can
    // compare as numbers.
    const QRegularExpression range(QStringLiteral("^(|\\(\\d+∼\\d+\\)|\\d+)$"));
    QSet<QString> codes;
    for (const QStringList &line : text.lines) {
        ASSERT_GE(line.size(), 2);
        EXPECT_TRUE(code.match(line[0]).hasMatch()) << line[0].toStdString();
        // Codes must be unique, so a code identifies one row.
        EXPECT_FALSE(codes.contains(line[0])) << line[0].toStdString();
        codes.insert(line[0]);
        // Every address needs at least three space-separated words, the same form as the search
        // rows in the test table.
        EXPECT_GE(line[1].split(QLatin1Char(' ')).size(), 3) << line[1].toStdString();
        EXPECT_TRUE(range.match(line.value(2)).hasMatch()) << line.value(2).toStdString();
    }
}

TEST_F(ZipTools, EnterInTheGridMarksTheRowAndMovesToSelect)
{
    plat::DialogScript script;
    TZipCodeForm form;
    form.Pnl_SearchZipcode->show();
    // The form is shown so that the focus moves checked below take effect.
    form.show();
    form.Edt_Dong->setText(QStringLiteral("사하구"));
    // "사하구" matches the three Busan rows; row 1 of them is 604-831.
    form.SearchZipCode();
    form.AddListGrid->setFocus();
    form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(1, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.AddListGrid, &enter);
    // Enter selects the current row and moves focus to the select button, so a second key or a
    // click chooses it.
    EXPECT_TRUE(form.AddListGrid->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(form.focusWidget(), form.SelectBtn);
    form.SelectBtn->click();
    EXPECT_EQ(form.SelectedZipCode, QStringLiteral("604-831"));
}

TEST_F(ZipTools, CloseDuringARunStopsAfterTheCurrentRecord)
{
    const QString path = writeList({
        {QStringLiteral("가"), QStringLiteral("부산광역시 사하구 하단동 1"), QVariant(), QVariant()},
        {QStringLiteral("나"), QStringLiteral("부산광역시 사하구 하단동 2"), QVariant(), QVariant()},
        {QStringLiteral("다"), QStringLiteral("부산광역시 사하구 하단동 3"), QVariant(), QVariant()},
    });
    ListGrid shown(path);
    plat::DialogScript script;
    TInputZipcodeFrm f;
    // The 20 ms pause between records gives the event loop a turn. The zero-delay timer fires
    // during that turn and clicks the close button.
    f.PauseMs = 20;
    chooseBulkFields(f, shown.grid);
    script.push(plat::IDYES);
    QTimer::singleShot(0, &f, [&f] { f.Button2->click(); });
    f.Btn_RunChangeZipcodeClick();
    // The first record is finished and written. The other two are never reached, yet the end
    // notice is still shown and the window closes with Cancel.
    EXPECT_EQ(f.Succeeded, 1);
    EXPECT_EQ(zipsOf(path), (QStringList{QStringLiteral("604-830"), QString(), QString()}));
    EXPECT_TRUE(messages(script).contains(QStringLiteral("우편번호 일괄작업이 끝났습니다.")));
    EXPECT_EQ(f.result(), plat::mrCancel);
}
