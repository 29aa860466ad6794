// The data-list manager window driven through its buttons, menus, grid and
// dialogs on lists the tests write.
#include "datalist/DBAdminFrm.h"
#include "datalist/DBModule.h"
#include "datalist/DBRangeFrm.h"
#include "datalist/DBSearchFrm.h"
#include "datalist/DBSortFrm.h"
#include "datalist/FieldADDFrm.h"
#include "datalist/MouseDBGrid.h"
#include "datalist/QV_DBUpdateFrm.h"
#include "datalist/QV_OpenTableDialog.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/db/JetWriter.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/ListFile.h"
#include "sheet/Explbtn.h"
#include "sheet/QV_DBGrid.h"

#include "common/TestEnv.h"
#include "common/XlsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <shapefil.h>
#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <memory>

using namespace plat::db;

namespace {

// Pads to two digits, so nameOf(3) gives "n03" and nameOf(10) gives "n10". Because of this, text
// order matches number order for up to 99 rows, and only n01 to n09 contain "n0", which the
// replace tests rely on.
QString nameOf(int i) { return QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')); }

// NAME C(20), ZIP C(7): n01 .. n<count>.
QString writeParadoxList(const QString &folder, int count = 10)
{
    // A Paradox table with NAME C(20) and ZIP C(7). ZIP is "1" followed by the row number, so row
    // 2 gets "12" and row 10 gets "110". The tests check that replacing NAME leaves these
    // unchanged.
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("ZIP"), FieldType::Alpha, 7}};
    for (int i = 1; i <= count; ++i)
        t.rows.append({nameOf(i), QStringLiteral("1%1").arg(i)});
    // Always list.db in the given folder, so a second call in the same folder writes over the
    // first.
    const QString path = folder + QStringLiteral("/list.db");
    writeParadox(path, t);
    return path;
}

// A dBase list of three people with ages 30, 31 and 32, written through shapelib. NAME is 20 wide
// and AGE is an integer 4 wide.
QString writeDbfList(const QString &folder)
{
    const QString path = folder + QStringLiteral("/list.dbf");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    DBFAddField(h, "NAME", FTString, 20, 0);
    DBFAddField(h, "AGE", FTInteger, 4, 0);
    const QString names[] = {QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("lee")};
    for (int i = 0; i < 3; ++i) {
        // Names are stored in CP949, so 홍길동 takes 6 bytes in the file; the field-size test shrinks
        // NAME below that on purpose.
        DBFWriteStringAttribute(h, i, 0, plat::toCp949(names[i]).constData());
        DBFWriteIntegerAttribute(h, i, 1, 30 + i);
    }
    DBFClose(h);
    return path;
}

// An .xlsx list made with libxlsxwriter: sheet "Sheet1", with NAME in A1 and kim and lee below it.
// It opens as table "Sheet1$" and gives 2 records.
QString writeWorkbook(const QString &folder)
{
    const QString path = folder + QStringLiteral("/list.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "NAME", nullptr);
    worksheet_write_string(ws, 1, 0, "kim", nullptr);
    worksheet_write_string(ws, 2, 0, "lee", nullptr);
    workbook_close(wb);
    return path;
}

// Reads the file again from disk through readList, not through the window's data set, so it shows
// what was actually written. Values are turned into text by their field type, so numbers come back
// as "30", "31", and so on.
QStringList fileColumn(const QString &path, int field = 0)
{
    QStringList out;
    const ListData d = readList(path);
    for (const Row &r : d.rows)
        out << valueToText(r.value(field), d.fields[field].type);
    return out;
}

// "n0" replaced by after in every NAME through the search window, answered yes.
void replaceN0(plat::DialogScript &script, TDBAdminFrm &w, const QString &after)
{
    // The search dialog runs modally inside the menu command, so its script has to be queued
    // before the trigger. The IDYES queued next answers the confirmation question that the replace
    // asks after OK.
    script.pushModal([after](QDialog &d) {
        auto &dlg = static_cast<TDBSearchFrm &>(d);
        dlg.Cbo_SearchField->setCurrentText(QStringLiteral("NAME"));
        dlg.Edt_BeforeString->setText(QStringLiteral("n0"));
        dlg.Edt_AfterString->setText(after);
        dlg.OKBtn->click();
    });
    script.push(plat::IDYES);
    w.mnSearch->trigger();
}

// The counterpart of fileColumn: reads the rows the grid's data set holds now, which a search or
// sort may have narrowed or reordered.
QStringList shownColumn(DataSet *set, int field = 0)
{
    QStringList out;
    for (const Row &r : set->rows())
        out << valueToText(r.value(field), set->fieldDefs()[field].type);
    return out;
}

// Sends straight to the widget and does not go through the top window. On a release the held
// buttons are none; otherwise they are the pressed button. Local and global positions are both
// derived from at.
void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
    QApplication::sendEvent(w, &e);
}

void click(QWidget *w, const QPoint &at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, at, mods);
    mouse(w, QEvent::MouseButtonRelease, at, mods);
    // Lets queued work run, such as selection or record moves posted by the grid, before the test
    // checks anything.
    QApplication::processEvents();
}

// Clicks the middle of the widget, which suits the tool buttons and their labels.
void click(QWidget *w) { click(w, w->rect().center()); }

template <typename T>
T *child(QObject *parent, const char *name)
{
    // Finds the child by object name. On a miss the test is marked failed but null is still
    // returned, so callers must not use the result unchecked.
    T *c = parent->findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// Each test gets its own program folder and temp folder and its own data module. The fixture swaps
// the global DBModule for the test's module and puts the earlier one back afterwards.
class Manager : public ::testing::Test {
protected:
    testenv::ProgramEnv env;
    QString folder = testenv::makeTempDir(QStringLiteral("manager"));
    // Built from folder, so it must stay declared after folder; members are initialised in
    // declaration order.
    TDBModule dm{folder, QStringLiteral("none.db")};
    // Captured during member initialisation, before the constructor body replaces DBModule, so the
    // destructor can restore it.
    TDBModule *previous = DBModule;
    plat::DialogScript script;

    Manager()
    {
        // The label data is copied under the name "Label.Dat" into the program folder that the
        // environment prepared.
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), env.program + QStringLiteral("/Label.Dat"));
        DBModule = &dm;
        // Cleared so that no condition is left over from another test; the Esc test compares the
        // window's condition against this global.
        CurrentSendDBName = TSendDBName();
    }
    ~Manager() override { DBModule = previous; }

    // A window as the opener shows it with a list given.
    std::unique_ptr<TDBAdminFrm> openWith(const QString &file, const QString &table = {})
    {
        auto w = std::make_unique<TDBAdminFrm>();
        // With ListGiven set, showing the window opens SendDBName itself. The search test checks
        // that the flag is cleared once this has happened.
        w->ListGiven = true;
        w->SendDBName = TSendDBName{file, table, QString()};
        // Large enough for the ten rows of writeParadoxList to be visible, which rowPoint and the
        // click tests need.
        w->resize(1000, 800);
        w->show();
        // Lets the show-time opening of the list finish before the caller looks at the grid.
        QApplication::processEvents();
        return w;
    }

    static DataSet *shown(TDBAdminFrm &w) { return w.QV_DBGrid1->DataSet(); }

    static QPoint rowPoint(TDBAdminFrm &w, int recNo)
    {
        // Record numbers start at 1 and model rows at 0, so record 4 is row 3. The point is the
        // centre of the row's first cell and is only valid while that row is scrolled into view.
        return w.QV_DBGrid1->visualRect(w.QV_DBGrid1->model()->index(recNo - 1, 0)).center();
    }

    // The text of the last message box (modal windows left out).
    QString lastText() const
    {
        // Walks from the newest entry backwards and skips modal dialogs, so a message box shown
        // inside a dialog still counts. Returns empty when no box has been shown.
        for (auto it = script.shown().rbegin(); it != script.shown().rend(); ++it)
            if (it->kind != plat::ShownDialog::Modal)
                return it->text;
        return {};
    }
};

} // namespace

TEST_F(Manager, WindowHasItsToolBarMenusAndStatusPanels)
{
    TDBAdminFrm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("데이터 목록 관리"));
    EXPECT_EQ(w.pnl_TopTools->height(), 28);
    const char *labels[] = {"열기", "엑셀로 저장", "입력", "수정", "삭제", "전체선택", "자료보내기",
                            "우편번호", "우편바코드", "1,2차원 바코드", "물류(EAN14)바코드", "닫기"};
    const QList<TExplBtn *> buttons = w.pnl_TopTools->findChildren<TExplBtn *>();
    // Each of the 12 tool buttons has a QLabel named "lbl_" plus its object name, and the labels
    // are checked in the order findChildren returns the buttons.
    ASSERT_EQ(buttons.size(), 12);
    for (int i = 0; i < 12; ++i) {
        auto *label = w.pnl_TopTools->findChild<QLabel *>(QStringLiteral("lbl_") + buttons[i]->objectName());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[i]));
        EXPECT_EQ(buttons[i]->ImageState(), 0);
    }
    QStringList menus;
    for (QAction *a : w.MainMenu1->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("파일(&F)"), QStringLiteral("편집(&E)"), QStringLiteral("자료(&D)"),
                                  QStringLiteral("도구(&B)"), QStringLiteral("라벨(&L)"), QStringLiteral("도움말(&H)")}));
    EXPECT_EQ(w.mnTableGroup->text(), QStringLiteral("테이블그룹관리(MDB, 엑셀)"));
    EXPECT_FALSE(w.miPaste->isEnabled());
    EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("데이터를 선택할 때 Ctrl(낱개) 또는 Shift(영역)키를 이용하면 편리합니다."));
    EXPECT_FALSE(w.QV_DBGrid1->Timer()->isActive());
    EXPECT_EQ(w.BarcodeDimension, QStringLiteral("1D"));
    // Commands that need a list do nothing without one.
    w.mnSearch->trigger();
    w.qvDeleteBtnClick();
    w.miCopyClick();
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(Manager, OpenerGivesAListSearchesItAndGetsTheConditionBackOnEsc)
{
    const QString path = writeParadoxList(folder);
    // writeParadoxList writes 10 rows, so the grid should show all of them once the given list has
    // opened.
    auto w = openWith(path);
    EXPECT_FALSE(w->ListGiven);
    ASSERT_TRUE(w->ListOpen());
    EXPECT_EQ(w->QV_DBGrid1->model()->rowCount(), 10);

    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBSearchFrm &>(d);
        EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.TabSheet2); // opens on the replace page
        EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("변환"));
        dlg.PageControl1->setCurrentWidget(dlg.TabSheet1);
        EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("검색"));
        // With an empty search text the dialog shows a message and stays open; result 0 shows it
        // did not accept.
        dlg.OKBtn->click(); // empty search text
        EXPECT_EQ(dlg.result(), 0);
        dlg.Cbo_SearchField->setCurrentText(QStringLiteral("NAME"));
        dlg.Edt_SearchText->setText(QStringLiteral("n01;n1"));
        dlg.OKBtn->click();
    });
    w->mnSearch->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("찾을 문자를 입력 하십시오."));
    // "n01;n1" is split at the semicolon into OR-ed LIKE terms. "n01" matches n01, and "n1"
    // matches only n10, because n01 has no "n1" inside it.
    EXPECT_EQ(w->SendDBName.Condition, QStringLiteral(" WHERE  (NAME LIKE \"%n01%\") OR (NAME LIKE \"%n1%\")"));
    EXPECT_EQ(shownColumn(shown(*w)), (QStringList{QStringLiteral("n01"), QStringLiteral("n10")}));
    EXPECT_TRUE(w->ListSearched);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc in the grid closes the window with neither OK nor Yes and puts the condition back to the
    // global CurrentSendDBName.
    QApplication::sendEvent(w->QV_DBGrid1, &esc);
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(w->result(), plat::mrOk);
    EXPECT_NE(w->result(), plat::mrYes);
    EXPECT_EQ(w->SendDBName.Condition, CurrentSendDBName.Condition);
}

TEST_F(Manager, SortDescendingKeepsTheClauseForTheNextList)
{
    auto w = openWith(writeParadoxList(folder));
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBSortFrm &>(d);
        EXPECT_EQ(dlg.Cbo_SearchField->count(), 2);
        EXPECT_EQ(dlg.Cbo_Sort->currentText(), QStringLiteral("오름차순"));
        // Index 1 is descending. The names sort as text, so n10 comes first and n09 second.
        dlg.Cbo_Sort->setCurrentIndex(1);
        dlg.OKBtn->click();
    });
    w->mnAlign->trigger();
    EXPECT_EQ(w->SortClause, QStringLiteral(" ORDER BY NAME DESC "));
    EXPECT_EQ(shownColumn(shown(*w)).first(), QStringLiteral("n10"));
}

TEST_F(Manager, ReplaceAsksAndWritesEveryChangedRecordIntoTheFile)
{
    const QString path = writeParadoxList(folder, 3);
    auto w = openWith(path);
    // A new text is required.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBSearchFrm &>(d);
        // A before-text with no after-text is refused with a message, and nothing is searched.
        dlg.Edt_BeforeString->setText(QStringLiteral("n0"));
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), 0);
    });
    w->mnSearch->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("변환될 문자를 입력 하십시오."));
    EXPECT_FALSE(w->ListSearched);

    replaceN0(script, *w, QStringLiteral("이름"));
    EXPECT_EQ(script.shown().back().caption, QStringLiteral("문자 변환"));
    EXPECT_EQ(script.shown().back().kind, plat::ShownDialog::WindowsMessageBox);
    EXPECT_EQ(lastText(), QStringLiteral("\"NAME\" 필드의 문자 \"n0\" 를 문자 \"이름\" 로 변환 하시겠습니까? "));
    // "n0" becomes "이름" inside each name, so n01 turns into 이름1. ZIP, in column 1, has to come
    // through unchanged.
    EXPECT_EQ(fileColumn(path), (QStringList{QStringLiteral("이름1"), QStringLiteral("이름2"), QStringLiteral("이름3")}));
    EXPECT_EQ(fileColumn(path, 1), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
    EXPECT_TRUE(w->ListSearched);
    EXPECT_TRUE(w->SendDBName.Condition.isEmpty());
    // The walk ends on the last record: the grid and the status bar show it.
    EXPECT_EQ(shown(*w)->recNo(), 3);
    EXPECT_EQ(w->QV_DBGrid1->currentIndex().row(), 2);
    EXPECT_EQ(w->StatusPanels[2]->text(), QStringLiteral("현재 3 번째"));

    // A new text too long for the field changes no record and says so.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBSearchFrm &>(d);
        dlg.Cbo_SearchField->setCurrentText(QStringLiteral("NAME"));
        dlg.Edt_BeforeString->setText(QStringLiteral("이름"));
        // Thirty characters cannot fit in NAME C(20). Every record is refused, the message lists
        // them, and the file and grid still agree afterwards.
        dlg.Edt_AfterString->setText(QString(30, QLatin1Char('x')));
        dlg.OKBtn->click();
    });
    script.push(plat::IDYES);
    w->mnSearch->trigger();
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("다음 레코드는 바꾸지 못했습니다.")));
    EXPECT_EQ(fileColumn(path), (QStringList{QStringLiteral("이름1"), QStringLiteral("이름2"), QStringLiteral("이름3")}));
    EXPECT_EQ(shownColumn(shown(*w)), fileColumn(path));
}

TEST_F(Manager, RangeMarksItsRecordsAndKeepsEarlierMarks)
{
    auto w = openWith(writeParadoxList(folder));
    // Record 1 is marked before the range dialog opens, to show that the range adds to marks
    // rather than replacing them.
    w->QV_DBGrid1->selectionModel()->select(w->QV_DBGrid1->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBRangeFrm &>(d);
        EXPECT_EQ(dlg.Spe_End->maximum(), 10);
        dlg.Spe_Start->setValue(3);
        dlg.Spe_End->setValue(2);
        // The end spin box is bounded below by the start and above by the record count (10), so 2
        // becomes 3 and 20 becomes 10.
        EXPECT_EQ(dlg.Spe_End->value(), 3); // not below the start
        dlg.Spe_End->setValue(20);
        EXPECT_EQ(dlg.Spe_End->value(), 10);
        dlg.Spe_End->setValue(5);
        dlg.OKBtn->click();
    });
    w->mnRange->trigger();
    // Record 1 from before, plus the range 3 to 5.
    EXPECT_EQ(w->SelectedRecNos(), (QVector<int>{1, 3, 4, 5}));
}

TEST_F(Manager, ShiftClickMarksTheRunToTheAnchorAndStopsAtTheListEnd)
{
    auto w = openWith(writeParadoxList(folder));
    QWidget *grid = w->QV_DBGrid1->viewport();
    // A plain click on record 4 sets the anchor that a later Shift click walks from.
    click(grid, rowPoint(*w, 4));
    EXPECT_EQ(w->AnchorRecNo, 4);
    click(grid, rowPoint(*w, 10), Qt::ShiftModifier);
    EXPECT_EQ(w->SelectedRecNos(), (QVector<int>{4, 5, 6, 7, 8, 9, 10}));
    // After the Shift walk the current record goes back to the anchor, record 4, which is grid row
    // 3.
    EXPECT_EQ(shown(*w)->recNo(), 4);
    EXPECT_EQ(w->QV_DBGrid1->currentIndex().row(), 3);
    EXPECT_EQ(w->StatusPanels[2]->text(), QStringLiteral("현재 4 번째"));

    // Without an earlier plain click the walk goes to the first record.
    w->AnchorRecNo = 0;
    // The current record is still 4, so SelectCurrentRow marks it again before the Shift click.
    w->QV_DBGrid1->clearSelection();
    w->SelectCurrentRow();
    click(grid, rowPoint(*w, 3), Qt::ShiftModifier);
    // With anchor 0 the walk runs from record 1 to 3; together with record 4 still marked, this
    // gives 1 to 4, and the current record ends at 1.
    EXPECT_EQ(w->SelectedRecNos(), (QVector<int>{1, 2, 3, 4}));
    EXPECT_EQ(shown(*w)->recNo(), 1);

    // An anchor past the list shown ends the walk at its last record.
    w->AnchorRecNo = 500;
    // Here the current record is 1 (left there by the walk above), so it is marked and then joined
    // by the walk from 8.
    w->QV_DBGrid1->clearSelection();
    w->SelectCurrentRow();
    click(grid, rowPoint(*w, 8), Qt::ShiftModifier);
    // An anchor of 500 lies past the 10 records shown, so the walk from 8 stops at 10, and the
    // current record ends on the last one.
    EXPECT_EQ(w->SelectedRecNos(), (QVector<int>{1, 8, 9, 10}));
    EXPECT_EQ(shown(*w)->recNo(), 10);
}

TEST_F(Manager, DeleteRemovesTheSelectedRowsFromTheFileAfterTheQuestion)
{
    const QString path = writeParadoxList(folder, 5);
    auto w = openWith(path);
    for (int rec : {2, 4})
        w->QV_DBGrid1->selectionModel()->select(w->QV_DBGrid1->model()->index(rec - 1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Answering No to the question must leave all 5 records in the file.
    script.push(plat::IDNO);
    click(w->qvDeleteBtn);
    EXPECT_EQ(fileColumn(path).size(), 5);
    script.push(plat::IDYES);
    // Clicking the label under the tool button works like clicking the button itself.
    click(w->pnl_TopTools->findChild<QLabel *>(QStringLiteral("lbl_qvDeleteBtn")));
    EXPECT_EQ(script.shown().back().caption, QStringLiteral("자료 삭제"));
    // Records 2 and 4 were marked, so n02 and n04 are gone from the file and 3 rows are left.
    EXPECT_EQ(fileColumn(path), (QStringList{QStringLiteral("n01"), QStringLiteral("n03"), QStringLiteral("n05")}));
    EXPECT_EQ(w->QV_DBGrid1->model()->rowCount(), 3);
}

TEST_F(Manager, DeleteOnAnExcelListOnlyTellsWhy)
{
    const QString path = writeWorkbook(folder);
    auto w = openWith(path, QStringLiteral("Sheet1$"));
    ASSERT_TRUE(w->ListOpen());
    // Excel lists get no field commands; Access lists do, as a later test shows.
    EXPECT_FALSE(w->mnADDField->isEnabled());
    w->SelectCurrentRow();
    click(w->qvDeleteBtn);
    // Exactly one box is shown: the refusal. No delete question comes first.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().back().caption, QStringLiteral("삭제 불가"));
    EXPECT_EQ(lastText(), QStringLiteral("엑셀 목록에서는 자료를 삭제할 수 없습니다. 엑셀에서 직접 지우십시오."));
    EXPECT_EQ(shown(*w)->recordCount(), 2);
}

TEST_F(Manager, PasteInsertsOneRecordWithTheCopiedValues)
{
    const QString path = writeParadoxList(folder, 3);
    auto w = openWith(path);
    EXPECT_FALSE(w->miPaste->isEnabled());
    // Nothing has been copied yet, so the disabled paste adds no record even when its action is
    // triggered.
    w->miPaste->trigger();
    EXPECT_EQ(fileColumn(path).size(), 3);
    w->mnNext->trigger();
    EXPECT_EQ(w->StatusPanels[2]->text(), QStringLiteral("현재 2 번째"));
    w->miCopy->trigger();
    EXPECT_TRUE(w->miPaste->isEnabled());
    w->miPaste->trigger();
    // The copied record 2 is appended as a fourth record, carrying both NAME n02 and ZIP 12.
    EXPECT_EQ(fileColumn(path), (QStringList{QStringLiteral("n01"), QStringLiteral("n02"), QStringLiteral("n03"), QStringLiteral("n02")}));
    EXPECT_EQ(fileColumn(path, 1).last(), QStringLiteral("12"));
    EXPECT_FALSE(w->QV_DBGrid1->selectionModel()->hasSelection());
    // Select all marks every record and leaves the current record on the last one, record 4.
    click(w->qvSelectAllBtn);
    EXPECT_EQ(w->SelectedRecNos(), (QVector<int>{1, 2, 3, 4}));
    EXPECT_EQ(shown(*w)->recNo(), 4);
}

TEST_F(Manager, RecordInputAppendsAndASecondModifySaveBlanksNothing)
{
    const QString path = writeDbfList(folder);
    auto w = openWith(path);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_DBUpdateFrm &>(d);
        EXPECT_FALSE(dlg.PriorBtn->isEnabled());
        EXPECT_EQ(dlg.AddBtn->text(), QStringLiteral("추가"));
        EXPECT_TRUE(dlg.UserInfoBox->isHidden());
        ASSERT_EQ(dlg.Inputs.size(), 2);
        auto *name = qobject_cast<QLineEdit *>(dlg.Inputs[0]);
        ASSERT_TRUE(name);
        // The name input is 200 pixels wide and limited to 20 characters, matching the DBF's NAME
        // field, which is 20 wide.
        EXPECT_EQ(name->width(), 200);
        EXPECT_EQ(name->maxLength(), 20);
        name->setText(QStringLiteral("박새로"));
        // AGE is an integer field, so its input is a spin box rather than a line edit.
        qobject_cast<QSpinBox *>(dlg.Inputs[1])->setValue(55);
        dlg.AddBtn->click();
        // Adding clears the inputs for the next record, and the dialog stays open until OK.
        EXPECT_TRUE(name->text().isEmpty());
        dlg.OKBtn->click();
    });
    click(w->qvInputBtn);
    EXPECT_EQ(fileColumn(path).last(), QStringLiteral("박새로"));
    EXPECT_EQ(fileColumn(path, 1).last(), QStringLiteral("55"));

    // The modify dialog opens on the current record, so the test moves to the first one
    // beforehand.
    w->mnFirst->trigger();
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_DBUpdateFrm &>(d);
        EXPECT_EQ(dlg.AddBtn->text(), QStringLiteral("수정"));
        auto *name = qobject_cast<QLineEdit *>(dlg.Inputs[0]);
        EXPECT_EQ(name->text(), QStringLiteral("홍길동"));
        dlg.NextBtn->click();
        EXPECT_EQ(name->text(), QStringLiteral("kim"));
        name->setText(QStringLiteral("kim2"));
        dlg.AddBtn->click();
        EXPECT_TRUE(name->text().isEmpty());
        // A second add with empty inputs writes nothing and leads to the "no data to modify"
        // message checked below; it does not blank the record.
        dlg.AddBtn->click(); // again, with the emptied inputs
        dlg.OKBtn->click();
    });
    w->mnModify->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("수정할 자료가 없습니다. 이전 또는 다음을 눌러 자료를 불러오십시오."));
    EXPECT_EQ(fileColumn(path), (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim2"), QStringLiteral("lee"), QStringLiteral("박새로")}));
    // Ages are unchanged: only kim's name was edited, and the empty second save blanked nothing.
    EXPECT_EQ(fileColumn(path, 1), (QStringList{"30", "31", "32", "55"}));
}

TEST_F(Manager, RecordInputPutsTheAddressFieldsIntoThePersonalBlock)
{
    TableData t;
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 40},
                {QStringLiteral("우편번호"), FieldType::Alpha, 7},
                {QStringLiteral("주소1"), FieldType::Alpha, 50},
                {QStringLiteral("주소2"), FieldType::Alpha, 50},
                {QStringLiteral("BORN"), FieldType::Date, 0}};
    t.rows = {{QStringLiteral("kim"), QStringLiteral("110-061"), QStringLiteral("서울 종로구"), QStringLiteral("1번지"), QVariant()}};
    const QString path = folder + QStringLiteral("/addr.db");
    writeParadox(path, t);
    auto w = openWith(path);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TQV_DBUpdateFrm &>(d);
        EXPECT_FALSE(dlg.UserInfoBox->isHidden());
        // The postcode and both address fields go into the personal block, and the date field gets
        // no input, so NAME is the only input row.
        ASSERT_EQ(dlg.Inputs.size(), 1); // NAME; BORN gets no row
        EXPECT_EQ(dlg.Inputs[0]->toolTip(), QStringLiteral("NAME"));
        // NAME is 40 wide here and its input is 400 pixels wide; the 20-wide NAME above gave 200.
        EXPECT_EQ(dlg.Inputs[0]->width(), 400);
        EXPECT_EQ(dlg.Addr1Edit->text(), QStringLiteral("서울 종로구"));
        EXPECT_EQ(dlg.ZipcodeEdit->text(), QStringLiteral("110-061"));
        dlg.Addr2Edit->setText(QStringLiteral("2번지"));
        dlg.AddBtn->click();
        dlg.OKBtn->click();
    });
    w->qvModifyBtnClick();
    const ListData d = readList(path);
    EXPECT_EQ(d.rows[0][3].toString(), QStringLiteral("2번지"));
    EXPECT_EQ(d.rows[0][2].toString(), QStringLiteral("서울 종로구"));
}

TEST_F(Manager, RecordInputFitsTheScreenAndSkipsFieldsWithoutAnInput)
{
    TableData t;
    for (int i = 1; i <= 50; ++i)
        t.fields.append({QStringLiteral("F%1").arg(i), FieldType::Alpha, 10});
    // One record of 50 empty values, one value for each field.
    t.rows = {Row(50)};
    const QString wide = folder + QStringLiteral("/wide.db");
    writeParadox(wide, t);
    ListDataSet set;
    set.openList(wide, {});
    TQV_DBUpdateFrm many(&set);
    EXPECT_EQ(many.Inputs.size(), 50);
    // Fifty input rows are taller than the screen, so the dialog is capped at the screen height
    // minus 100 and scrolls its content instead.
    EXPECT_EQ(many.height(), QGuiApplication::primaryScreen()->geometry().height() - 100);
    EXPECT_GT(many.ScrollBox1->widget()->height(), many.ScrollBox1->height());

    TableData dates;
    dates.fields = {{QStringLiteral("BORN"), FieldType::Date, 0}};
    const QString onlyDates = folder + QStringLiteral("/dates.db");
    writeParadox(onlyDates, dates);
    set.openList(onlyDates, {});
    TQV_DBUpdateFrm none(&set);
    // A list with only a date field gives no inputs, and both the user-defined block and the
    // personal block are hidden.
    EXPECT_TRUE(none.Inputs.isEmpty());
    EXPECT_TRUE(none.UserDefineBox->isHidden());
    EXPECT_TRUE(none.UserInfoBox->isHidden());
}

TEST_F(Manager, FieldsAreAddedAndRenamedThroughTheFieldDialog)
{
    const QString path = writeDbfList(folder);
    auto w = openWith(path);
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TFieldADDFrm &>(d);
        EXPECT_EQ(dlg.ADDModifyBtn->text(), QStringLiteral("추가"));
        EXPECT_EQ(dlg.Gb_Field->title(), QStringLiteral("필드 추가"));
        dlg.Edt_FieldName->setText(QStringLiteral("MEMO"));
        dlg.Spe_FieldSize->setValue(30);
        dlg.ADDModifyBtn->click();
        EXPECT_EQ(dlg.Lsb_FieldListBox->item(dlg.Lsb_FieldListBox->count() - 1)->text(), QStringLiteral("MEMO"));
        // "name" differs from the existing NAME only in case and is refused as a duplicate; the
        // list keeps its 3 fields.
        dlg.Edt_FieldName->setText(QStringLiteral("name")); // a duplicate
        dlg.ADDModifyBtn->click();
        dlg.OKBtn->click();
    });
    w->mnADDField->trigger();
    EXPECT_TRUE(lastText().contains(QStringLiteral("이미 있습니다")));
    ListData d = readList(path);
    ASSERT_EQ(d.fields.size(), 3);
    EXPECT_EQ(d.fields[2].size, 30);
    EXPECT_EQ(shown(*w)->fieldCount(), 3);
    EXPECT_TRUE(w->SendDBName.Condition.isEmpty());

    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TFieldADDFrm &>(d);
        EXPECT_EQ(dlg.ADDModifyBtn->text(), QStringLiteral("수정"));
        dlg.ADDModifyBtn->click(); // nothing chosen: nothing happens
        dlg.Lsb_FieldListBox->setCurrentRow(0);
        dlg.Lsb_FieldListBoxClick();
        EXPECT_EQ(dlg.Edt_FieldName->text(), QStringLiteral("NAME"));
        EXPECT_EQ(dlg.Spe_FieldSize->value(), 20);
        // 5 bytes is less than the 6 that 홍길동 takes in CP949, so the change is refused with a
        // warning that the value would be cut.
        dlg.Spe_FieldSize->setValue(5); // 홍길동 takes 6 bytes
        dlg.ADDModifyBtn->click();
        dlg.Lsb_FieldListBox->setCurrentRow(0);
        dlg.Edt_FieldName->setText(QStringLiteral("FULLNAME"));
        dlg.Spe_FieldSize->setValue(10);
        dlg.ADDModifyBtn->click();
        dlg.OKBtn->click();
    });
    w->mnUDTField->trigger();
    EXPECT_TRUE(lastText().contains(QStringLiteral("잘립니다")));
    d = readList(path);
    ASSERT_EQ(d.fields.size(), 3);
    // The renamed field is read back at index 2 and AGE at index 0. Its values survive because 6
    // bytes fit into 10.
    EXPECT_EQ(d.fields[2].name, QStringLiteral("FULLNAME"));
    EXPECT_EQ(d.fields[2].size, 10);
    EXPECT_EQ(fileColumn(path, 2), (QStringList{QStringLiteral("홍길동"), QStringLiteral("kim"), QStringLiteral("lee")}));
    EXPECT_EQ(fileColumn(path, 0), (QStringList{"30", "31", "32"}));
}

TEST_F(Manager, AFieldChangeStoppedInItsProgressWindowLeavesTheListAndSaysNothing)
{
    const QString path = writeDbfList(folder);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are kept so the test can show that a stopped change leaves the file exactly
    // as it was.
    const QByteArray bytes = f.readAll();
    f.close();
    auto w = openWith(path);
    QString text, button;
    script.pushModal([&](QDialog &d) {
        auto &dlg = static_cast<TFieldADDFrm &>(d);
        // 중지 is pressed as soon as the progress window is there.
        QObject guard; // no timer outlives this
        // Polls for the progress window: each try is a zero-delay timer that runs once the event
        // loop turns, and there are up to 100 of them before the test gives up.
        std::function<void(int)> stopWhenShown = [&](int tries) {
            if (auto *progress = dlg.findChild<QProgressDialog *>()) {
                text = progress->labelText();
                if (auto *b = progress->findChild<QPushButton *>())
                    button = b->text();
                progress->cancel();
            } else if (tries > 0) {
                QTimer::singleShot(0, &guard, [&, tries] { stopWhenShown(tries - 1); });
            }
        };
        QTimer::singleShot(0, &guard, [&] { stopWhenShown(100); });
        dlg.Edt_FieldName->setText(QStringLiteral("MEMO"));
        dlg.ADDModifyBtn->click();
        // The stopped add leaves the field list at the 2 fields the DBF has.
        EXPECT_EQ(dlg.Lsb_FieldListBox->count(), 2);
        dlg.OKBtn->click();
    });
    w->mnADDField->trigger();
    EXPECT_EQ(text, QStringLiteral("필드를 바꾸고 있습니다."));
    EXPECT_EQ(button, QStringLiteral("중지"));
    EXPECT_EQ(lastText(), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(shown(*w)->fieldCount(), 2);
}

TEST_F(Manager, AccessListsTakeFieldsThroughTheFieldDialogAndStayEditable)
{
    namespace jet = plat::db::jet;
    const QString path = folder + QStringLiteral("/list.mdb");
    // An Access file with table 명단 (NAME text 20, AGE long) and two rows, written by the program's
    // own Jet writer.
    jet::createDatabase(path);
    jet::createTable(path, QStringLiteral("명단"),
                     {{QStringLiteral("NAME"), jet::ColumnType::Text, 20}, {QStringLiteral("AGE"), jet::ColumnType::Long, 0}});
    jet::appendRows(path, QStringLiteral("명단"), {{QStringLiteral("홍길동"), 30}, {QStringLiteral("kim"), 31}});
    auto w = openWith(path, QStringLiteral("명단"));
    ASSERT_TRUE(w->ListOpen());
    EXPECT_TRUE(w->mnADDField->isEnabled());
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TFieldADDFrm &>(d);
        dlg.Edt_FieldName->setText(QStringLiteral("메모"));
        dlg.Spe_FieldSize->setValue(30);
        dlg.ADDModifyBtn->click();
        EXPECT_EQ(dlg.Lsb_FieldListBox->item(dlg.Lsb_FieldListBox->count() - 1)->text(), QStringLiteral("메모"));
        dlg.OKBtn->click();
    });
    w->mnADDField->trigger();
    EXPECT_EQ(lastText(), QString());
    DataSet *set = shown(*w);
    ASSERT_EQ(set->fieldCount(), 3);
    set->first();
    // Editing straight after the field was added must succeed: the list was read again, so the
    // post does not fail as changed since read.
    set->edit();
    set->fieldByName(QStringLiteral("메모")).setAsString(QStringLiteral("첫 메모"));
    set->post(); // the list was read again: no "changed since read"
    ListData d = readList(path, QStringLiteral("명단"));
    EXPECT_EQ(d.rows[0][2].toString(), QStringLiteral("첫 메모"));

    // Modify: NAME down to 2 characters is refused with the value; AGE renamed 나이.
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TFieldADDFrm &>(d);
        dlg.Lsb_FieldListBox->setCurrentRow(0);
        dlg.Lsb_FieldListBoxClick();
        // 2 characters is too short for 홍길동, so the change is refused. The message names the
        // value, and NAME keeps its size of 20.
        dlg.Spe_FieldSize->setValue(2);
        dlg.ADDModifyBtn->click();
        dlg.Lsb_FieldListBox->setCurrentRow(1);
        dlg.Lsb_FieldListBoxClick();
        dlg.Edt_FieldName->setText(QStringLiteral("나이"));
        dlg.Spe_FieldSize->setValue(5);
        dlg.ADDModifyBtn->click();
        dlg.OKBtn->click();
    });
    w->mnUDTField->trigger();
    bool refused = false;
    for (const auto &shownBox : script.shown())
        refused = refused || shownBox.text.contains(QStringLiteral("홍길동"));
    EXPECT_TRUE(refused);
    d = readList(path, QStringLiteral("명단"));
    ASSERT_EQ(d.fields.size(), 3);
    EXPECT_EQ(d.fields[0].size, 20);
    EXPECT_EQ(d.fields[2].name, QStringLiteral("나이"));
    // The renamed AGE column is read back at index 2 as 나이, and kim's 31 is still there.
    EXPECT_EQ(d.rows[1][2].toString(), QStringLiteral("31"));
    EXPECT_EQ(shown(*w)->fieldCount(), 3);
}

TEST_F(Manager, WheelOverTheFocusedGridMovesTheRecord)
{
    auto w = openWith(writeParadoxList(folder));
    w->QV_DBGrid1->setFocus();
    QApplication::processEvents();
    const auto wheel = [&](int dy) {
        // dy -120 is one notch toward the user and moves the grid forward one record; +120 moves
        // it back one.
        QWheelEvent e(QPointF(10, 10), w->QV_DBGrid1->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->QV_DBGrid1->viewport(), &e);
    };
    // The wheel only moves records while the grid has focus, and some platforms give no focus to a
    // window that is not active.
    if (!w->QV_DBGrid1->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(shown(*w)->recNo(), 3);
    wheel(120);
    EXPECT_EQ(shown(*w)->recNo(), 2);
    EXPECT_EQ(w->QV_DBGrid1->currentIndex().row(), 1);
}

TEST_F(Manager, ATextListIsSearchedAndEditedThroughItsImportedTable)
{
    const QString txt = folder + QStringLiteral("/list.txt");
    testenv::writeFile(txt, QStringLiteral("NAME,TEL\nkim,1\nlee,2\npark,3\n").toUtf8());
    // As the open command leaves it.
    auto w = openWith(QString());
    w->QV_OpenTableDialog1->FileName = txt;
    // Importing the text file builds a table next to it, named the same with ".db" added (read at
    // the end of this test). The window shows it as the open command would.
    w->QV_OpenTableDialog1->ImportText();
    dm.DB_DataSource.dataSet = &dm.DB_Table;
    w->SendDBName = TSendDBName{txt, QString(), QString()};
    w->ShowDataSource();
    ASSERT_TRUE(w->ListOpen());
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TDBSearchFrm &>(d);
        dlg.PageControl1->setCurrentWidget(dlg.TabSheet1);
        // No field is chosen, and "e" matches only lee among kim, lee and park.
        dlg.Edt_SearchText->setText(QStringLiteral("e"));
        dlg.OKBtn->click();
    });
    w->mnSearch->trigger();
    EXPECT_EQ(lastText(), QString());
    EXPECT_EQ(shownColumn(shown(*w)), (QStringList{QStringLiteral("lee")}));
    EXPECT_EQ(w->SendDBName.FileName, txt);
    // A cell typed into the grid is written into the table.
    EXPECT_TRUE(w->QV_DBGrid1->model()->setData(w->QV_DBGrid1->model()->index(0, 1), QStringLiteral("22")));
    // The grid edit goes into the imported .db table, not the text file.
    EXPECT_EQ(fileColumn(txt + QStringLiteral(".db"), 1), (QStringList{"1", "22", "3"}));

    // Given again by an opener, it shows the edited table, not a new import.
    w.reset();
    // A new window given the same text file shows the edited .db table, so TEL stays 22 rather
    // than coming back as 2 from a fresh import.
    auto again = openWith(txt);
    ASSERT_TRUE(again->ListOpen());
    EXPECT_EQ(shownColumn(shown(*again), 1), (QStringList{"1", "22", "3"}));
}

TEST_F(Manager, OpenOnActivateRunsOnceAndAnEmptyWindowShowsNothing)
{
    TDBAdminFrm w;
    w.OpenOnActivate = true;
    w.show();
    QApplication::processEvents();
    // The flag is cleared on the first activation, so opening runs only once.
    EXPECT_FALSE(w.OpenOnActivate);
    EXPECT_FALSE(w.ListOpen() && w.QV_DBGrid1->model()->rowCount() > 0);
}

namespace {

// A list in memory that has something to tell after each post.
class TellingSet : public DataSet {
public:
    TellingSet()
    {
        // Three records in memory (n01, n02, n03) in one NAME field, so writes in the tests below
        // never touch a file.
        setContents({{QStringLiteral("NAME"), FieldType::Alpha, 20}},
                    {{QStringLiteral("n01")}, {QStringLiteral("n02")}, {QStringLiteral("n03")}});
    }
    void tell(const QString &text) { addNotice(text); }

protected:
    // Each post adds one numbered notice, which shows how many writes a command made and in what
    // order.
    void doPost(int, const Row &) override { addNotice(QStringLiteral("쓰기 %1").arg(++writes_)); }

private:
    int writes_ = 0;
};

} // namespace

// What a list has to tell (DataSet::takeNotices) is shown once, all in one
// box: when the list is shown and after each command that writes.
TEST_F(Manager, AListsNoticesAreShownInOneBoxWhenShownAndAfterEachWrite)
{
    TellingSet set;
    set.tell(QStringLiteral("열 때 알림 1"));
    set.tell(QStringLiteral("열 때 알림 2"));
    TDBAdminFrm w;
    w.resize(1000, 800);
    dm.DB_DataSource.dataSet = &set;
    // Collects only the Message boxes shown from index from onwards; modal dialogs and questions
    // are left out.
    auto notices = [&](size_t from) {
        QStringList out;
        for (size_t i = from; i < script.shown().size(); ++i)
            if (script.shown()[i].kind == plat::ShownDialog::Message)
                out << script.shown()[i].text;
        return out;
    };
    const struct {
        const char *route;
        std::function<void()> run;
        QStringList told; // the boxes shown
    } routes[] = {
        {"shown", [&] { w.ShowDataSource(); }, {QStringLiteral("열 때 알림 1\n\n열 때 알림 2")}},
        {"shown again", [&] { w.ShowDataSource(); }, {}},
        {"replace all", [&] { replaceN0(script, w, QStringLiteral("m")); },
         {QStringLiteral("쓰기 1\n\n쓰기 2\n\n쓰기 3")}},
        {"grid post", [&] { w.QV_DBGrid1->model()->setData(w.QV_DBGrid1->model()->index(0, 0), QStringLiteral("x")); },
         {QStringLiteral("쓰기 4")}},
        {"paste", [&] { w.miCopy->trigger(); w.miPaste->trigger(); }, {QStringLiteral("쓰기 5")}},
        {"input",
         [&] {
             script.pushModal([](QDialog &d) {
                 auto &dlg = static_cast<TQV_DBUpdateFrm &>(d);
                 qobject_cast<QLineEdit *>(dlg.Inputs.value(0))->setText(QStringLiteral("박새로"));
                 dlg.AddBtn->click();
                 qobject_cast<QLineEdit *>(dlg.Inputs.value(0))->setText(QStringLiteral("김새로"));
                 dlg.AddBtn->click();
                 dlg.OKBtn->click();
             });
             w.qvInputBtnClick();
         },
         {QStringLiteral("쓰기 6\n\n쓰기 7")}},
        {"moving", [&] { w.mnFirst->trigger(); }, {}},
    };
    for (const auto &r : routes) {
        const size_t before = script.shown().size();
        r.run();
        EXPECT_EQ(notices(before), r.told) << r.route;
    }
    // 3 records plus one pasted and two added gives 6.
    EXPECT_EQ(set.recordCount(), 6);
    // The set is a local of this test, while dm belongs to the fixture, so the pointer is cleared
    // before the set goes away.
    dm.DB_DataSource.dataSet = nullptr;
}

namespace {

// The list whose writes fail for want of memory: std::bad_alloc, or
// std::length_error as a size read from a file gives.
class StarvedSet : public TellingSet {
public:
    bool lengthError = false;

protected:
    // Every post fails. The message checked below must come from the library's out-of-memory
    // error, whichever of the two exceptions is thrown.
    void doPost(int, const Row &) override
    {
        if (lengthError)
            throw std::length_error("vector");
        throw std::bad_alloc();
    }
};

} // namespace

// A list command failing for want of memory says so and leaves the list as
// it was, the window open: whatever the command, through its menu, tool
// button or the grid.
TEST_F(Manager, ACommandFailingForWantOfMemorySaysSoAndKeepsTheList)
{
    TDBAdminFrm w;
    w.resize(1000, 800);
    const struct {
        const char *route;
        std::function<void()> run;
    } routes[] = {
        {"paste", [&] { w.miCopy->trigger(); w.miPaste->trigger(); }},
        {"replace all", [&] { replaceN0(script, w, QStringLiteral("m")); }},
        {"grid post", [&] { EXPECT_FALSE(w.QV_DBGrid1->model()->setData(w.QV_DBGrid1->model()->index(1, 0), QStringLiteral("x"))); }},
        {"input",
         [&] {
             script.pushModal([](QDialog &d) {
                 auto &dlg = static_cast<TQV_DBUpdateFrm &>(d);
                 qobject_cast<QLineEdit *>(dlg.Inputs.value(0))->setText(QStringLiteral("박새로"));
                 dlg.AddBtn->click();
                 dlg.OKBtn->click();
             });
             // Calls the tool button's click handler directly, without any mouse event.
             w.qvInputBtn->OnClick(nullptr);
         }},
    };
    for (const bool lengthError : {false, true})
        for (const auto &r : routes) {
            SCOPED_TRACE(std::string(r.route) + (lengthError ? " length_error" : " bad_alloc"));
            // A fresh set for each route and exception, so one failed command cannot leave state
            // behind for the next.
            StarvedSet set;
            set.lengthError = lengthError;
            dm.DB_DataSource.dataSet = &set;
            w.ShowDataSource();
            const size_t before = script.shown().size();
            r.run();
            QStringList texts;
            for (size_t i = before; i < script.shown().size(); ++i)
                texts << script.shown()[i].text;
            EXPECT_TRUE(texts.contains(DbError::outOfMemory().message())) << texts.join(QLatin1Char('|')).toStdString();
            // The failed post must leave the set browsing rather than still editing or inserting.
            EXPECT_EQ(set.state(), DataSet::State::Browse);
            EXPECT_EQ(shownColumn(shown(w)), (QStringList{"n01", "n02", "n03"}));
            dm.DB_DataSource.dataSet = nullptr;
            // Detached and shown empty before set is destroyed at the end of the loop body.
            w.ShowDataSource();
        }
}

// An .xls list whose formulas have no stored results says so once when it
// opens; a list read again (as after a field change) tells its own.
TEST_F(Manager, AnExcelListWithoutFormulaResultsSaysSoOnce)
{
    const QString path = folder + QStringLiteral("/formulas.xls");
    testenv::writeFile(path, testenv::xlsWorkbook({testenv::formulaSheet()}));
    auto w = openWith(path, QStringLiteral("Sheet1$"));
    ASSERT_TRUE(w->ListOpen());
    // Every formula written by xlsWorkbook carries its stored result, so opening the list shows no
    // box at all.
    EXPECT_TRUE(script.shown().empty()); // every formula has its result

    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(testenv::sourcePath(QStringLiteral("tests/fuzz/corpus/XlsList/xlwt-formulas.xls")), path));
    w->ReloadList();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, plat::ShownDialog::Message);
    // Two formulas in the corpus file have no stored results; they are counted in one message, and
    // their cells in column 2 read as empty text.
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("엑셀 파일의 수식 2개는 계산된 결과가 파일에 없어"))) << lastText().toStdString();
    EXPECT_EQ(shownColumn(shown(*w), 2), (QStringList{QString(), QString()}));
    // Read again: told already.
    w->ReloadList();
    // Reading the same list again does not repeat the message.
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(Manager, WindowScreenshot)
{
    auto w = openWith(writeParadoxList(folder));
    w->SelectCurrentRow();
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("VL_SCREENSHOT_DIR");
    // The picture is only saved when VL_SCREENSHOT_DIR is set.
    if (!out.isEmpty())
        shot.save(out + QStringLiteral("/DBAdminFrm.png"));
}

TEST(MouseDBGrid, EachNotchMovesOneRecordAndScrollsAtTheEdges)
{
    TableData t;
    t.fields = {{QStringLiteral("N"), FieldType::Long, 0}};
    for (int i = 1; i <= 100; ++i)
        t.rows.append(Row{QVariant(i)});
    const QString path = testenv::makeTempDir(QStringLiteral("wheel")) + QStringLiteral("/w.db");
    writeParadox(path, t);
    ListDataSet set;
    set.openList(path, {});
    TMouseDBGrid grid;
    const auto wheel = [&](int dy) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &e);
    };
    // Before a data set is attached, the wheel must do nothing and must not crash.
    wheel(-120); // no data set: nothing
    grid.SetDataSet(&set);
    // Just tall enough for 10 rows: the header, plus 10 default row heights, plus 4 pixels for the
    // frame.
    grid.resize(200, grid.horizontalHeader()->height() + 10 * grid.verticalHeader()->defaultSectionSize() + 4);
    grid.show();
    QApplication::processEvents();
    // A notch away from the user at record 1 stays on record 1.
    wheel(120); // at the first record, away from the user
    EXPECT_EQ(set.recNo(), 1);
    for (int i = 0; i < 9; ++i)
        wheel(-120);
    EXPECT_EQ(set.recNo(), 10);
    // Nine notches down reach record 10, the last visible row, without scrolling.
    EXPECT_EQ(grid.rowAt(0), 0);
    wheel(-120);
    EXPECT_EQ(set.recNo(), 11);
    EXPECT_EQ(grid.currentIndex().row(), 10);
    // The eleventh record is past the bottom, so the view scrolls by exactly one row and row 1 is
    // now at the top.
    EXPECT_EQ(grid.rowAt(0), 1); // scrolled by one
    set.last();
    // Tells the grid that the set has moved to its last record without any wheel, so the grid
    // follows it.
    grid.DataSetScrolled();
    wheel(-120);
    EXPECT_EQ(set.recNo(), 100);
    // A notch down at record 100 stays there, and the grid keeps 100 as its saved row.
    EXPECT_EQ(grid.SavedRow(), 100);
}
