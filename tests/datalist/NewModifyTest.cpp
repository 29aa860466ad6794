// The sheet specification editor on the data module's catalogue, alone and
// opened from the new-job dialog.
#include "datalist/DBModule.h"
#include "datalist/NewJobCatalogue.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/Paradox.h"
#include "sheet/NewJob.h"
#include "sheet/NewModify.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"
#include "sheet/Spin4.h"

#include "common/TestEnv.h"
#include "common/DialogTexts.h"
#include "common/KeyTyping.h"
#include "common/MouseClick.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <memory>

using namespace plat::db;

namespace {

// Path of the catalogue database named by the VL_SPEC_DB macro. SetUp copies it into each test's
// program folder, so no test writes to this file itself.
const QString kSpecDb = QStringLiteral(VL_SPEC_DB);

using testenv::messages;

// A program folder with Label.Dat and a copy of the generated catalogue; rows
// that change go to the user folder.
class SheetEditor : public ::testing::Test {
protected:
    // Each test gets its own pair of temporary folders. The program folder is set and both files
    // are copied before TDBModule is built, because the module is opened on spec.db in that folder
    // and is told the user folder for the rows that change.
    void SetUp() override
    {
        program = testenv::makeTempDir(QStringLiteral("prog"));
        user = testenv::makeTempDir(QStringLiteral("user"));
        plat::setProgramFolder(program);
        SetProgramFiles(QStringLiteral("Label.Dat"));
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), program + QStringLiteral("/Label.Dat"));
        QFile::copy(kSpecDb, program + QStringLiteral("/spec.db"));
        module = std::make_unique<TDBModule>(program, QStringLiteral("spec.db"), user);
        catalogue = std::make_unique<TDBModuleCatalogue>(*module);
        // The check comes after the catalogue is built. A non-empty lastError stops the test here
        // and prints that text, before any editor is made on a table that did not open.
        ASSERT_TRUE(module->lastError().isEmpty()) << module->lastError().toStdString();
    }
    void TearDown() override
    {
        // Clears the program folder, so a later test never runs against this test's temporary
        // folder. SetProgramFiles is called again with the same name SetUp used.
        plat::setProgramFolder(QString());
        SetProgramFiles(QStringLiteral("Label.Dat"));
    }

    // Rows of the catalogue file in use whose code is code.
    QList<Row> rowsOf(const QString &file, const QString &code) const
    {
        // Reads the given file afresh on each call and keeps every row whose Code equals code
        // exactly. An absent code gives an empty list.
        QList<Row> out;
        const TableData data = readParadox(file);
        const int c = findFieldIndex(data.fields, QStringLiteral("Code"));
        for (const Row &r : data.rows)
            if (r.value(c).toString() == code)
                out << r;
        return out;
    }
    QString value(const QString &code, const QString &field) const
    {
        const TableData data = readParadox(module->catalogueFile());
        const int c = findFieldIndex(data.fields, QStringLiteral("Code"));
        const int f = findFieldIndex(data.fields, field);
        for (const Row &r : data.rows)
            if (r.value(c).toString() == code)
                return valueToText(r.value(f), data.fields[f].type);
        return QStringLiteral("<none>");
    }
    // Re-reads the file on every call, so a count taken before a save and one taken after compare
    // two states on disk.
    int rowCount() const { return readParadox(module->catalogueFile()).rows.size(); }

    // Fills the editor as a user would for a new stock.
    static void fillNewStock(TNewModifyFrm &e, const QString &code)
    {
        e.EditLabelCode->setText(code);
        e.EditLeftMargin->setText(QStringLiteral("10"));
        e.EditRightMargin->setText(QStringLiteral("10"));
        e.EditTopMargin->setText(QStringLiteral("10"));
        e.EditBottomMargin->setText(QStringLiteral("10"));
        e.EditHorizontalSpace->setText(QStringLiteral("0"));
        e.EditVerticalSpace->setText(QStringLiteral("0"));
        e.EditColumns->setValue(2);
        e.EditRows->setValue(4);
        e.EditShape->setCurrentText(QStringLiteral("Rectangle"));
    }

    QString program, user;
    // The catalogue is built on the module and declared after it, so it is destroyed first when
    // the fixture ends.
    std::unique_ptr<TDBModule> module;
    std::unique_ptr<TDBModuleCatalogue> catalogue;
};

// A fresh editor starts on A4 with the page fields disabled, ten label types, a left margin and
// radius of 10, and no preview drawn yet.
TEST_F(SheetEditor, CreationCaptionsAndStartValues)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("라벨 용지 설정"));
    EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("rowGap"))->text(), QStringLiteral("세로 간격"));
    EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("roundNo"))->text(), QStringLiteral("모서리 반경"));
    EXPECT_EQ(e.EditLabelType->count(), 10);
    EXPECT_EQ(e.EditLabelType->currentText(), QStringLiteral("우편발송 라벨"));
    EXPECT_TRUE(e.a4paper->isChecked());
    EXPECT_FALSE(e.EditPageWidth->isEnabled());
    EXPECT_EQ(e.EditPageWidth->text(), QStringLiteral("210"));
    EXPECT_EQ(e.EditPageHeight->text(), QStringLiteral("297"));
    EXPECT_EQ(e.EditLeftMargin->text(), QStringLiteral("10"));
    EXPECT_EQ(e.EditRectangleRadius->text(), QStringLiteral("10"));
    EXPECT_TRUE(e.EditRectangleRadius->isEnabled());
    EXPECT_FALSE(e.PreviewShown);
}

TEST_F(SheetEditor, LabelSizeFollowsPageMarginsAndCounts)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    fillNewStock(e, QStringLiteral("X1"));
    // Recalculate returns true when every field reads as a number. Worked: 190 mm over 2 columns
    // gives 95, 277 mm over 4 rows gives 69.25, and 2 x 4 gives 8 labels a sheet.
    ASSERT_TRUE(e.Recalculate(true));
    EXPECT_EQ(e.EditWidth->text(), QStringLiteral("95"));
    EXPECT_EQ(e.EditHeight->text(), QStringLiteral("69.25"));
    EXPECT_EQ(e.EditLabelsPerSheet->text(), QStringLiteral("8"));

    // B5 sets the page; margins wider than the page give a negative width.
    e.b5paper->click();
    // Clicking B5 writes that paper's width into the page field.
    EXPECT_EQ(e.EditPageWidth->text(), QStringLiteral("182"));
    e.EditLeftMargin->setText(QStringLiteral("60"));
    e.EditRightMargin->setText(QStringLiteral("60"));
    e.EditColumns->setValue(1);
    e.EditHorizontalSpace->setText(QStringLiteral("0"));
    // The width is typed after B5, so the sum uses 100: 100 - 60 - 60 with no gap leaves -20 for
    // the one column. The editor stores the negative result and still returns true.
    e.EditPageWidth->setText(QStringLiteral("100"));
    ASSERT_TRUE(e.Recalculate(true));
    EXPECT_EQ(e.EditWidth->text(), QStringLiteral("-20"));

    // A text that is no number stops the computation with a message.
    plat::DialogScript script;
    e.EditTopMargin->setText(QStringLiteral("1.2.3"));
    EXPECT_FALSE(e.Recalculate(true));
    EXPECT_EQ(messages(script).size(), 1);
}

TEST_F(SheetEditor, LoadingARowChoosesThePaperRadio)
{
    struct Case {
        const char *code;
        // A pointer to member names the radio that must end up checked, so one loop covers both
        // papers.
        QRadioButton *TNewModifyFrm::*radio;
        bool pageFieldsEnabled;
    };
    // V3100 is A4; V9001 is 120 x 180.
    const Case cases[] = {{"V3100", &TNewModifyFrm::a4paper, false}, {"V9001", &TNewModifyFrm::otherpaper, true}};
    for (const Case &c : cases) {
        // locateSheet makes the code the table's current row, and LoadFromCatalogue reads that
        // current row, so a locate has to come before each load.
        ASSERT_TRUE(catalogue->locateSheet(QLatin1String(c.code)));
        TNewModifyFrm e(nullptr, catalogue->sheetTable());
        e.EditMode = TNewModifyFrm::Mode::Modify;
        e.LoadFromCatalogue();
        EXPECT_EQ(e.EditLabelCode->text(), QLatin1String(c.code));
        EXPECT_TRUE((e.*c.radio)->isChecked()) << c.code;
        EXPECT_EQ(e.EditPageWidth->isEnabled(), c.pageFieldsEnabled) << c.code;
        // After loading in Modify mode, the label type can no longer be changed.
        EXPECT_FALSE(e.EditLabelType->isEnabled());
    }
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    // No locate comes first, so the table is still on V9001, the last row located. The editor
    // therefore loads 120 wide with a Circle shape, and a circle takes no radius.
    e.LoadFromCatalogue();
    EXPECT_EQ(e.EditPageWidth->text(), QStringLiteral("120"));
    EXPECT_EQ(e.EditShape->currentText(), QStringLiteral("Circle"));
    EXPECT_EQ(e.EditLabelType->currentText(), QStringLiteral("사용자 정의"));
    EXPECT_FALSE(e.EditRectangleRadius->isEnabled());
}

TEST_F(SheetEditor, AddWritesANewRowToTheUserCopy)
{
    const int before = rowCount();
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    // Mode Add makes the handler insert a row. The mode decides this, not the button's caption.
    e.EditMode = TNewModifyFrm::Mode::Add;
    fillNewStock(e, QStringLiteral("MY100"));
    e.SelectLabelType(QStringLiteral("사용자 정의"));
    e.SetLabelColor(plat::clRed);
    // The handler is called directly, so the dialog need not be shown. A save that succeeds sets
    // the result to mrOk.
    e.NewModifyBtnClick();
    EXPECT_EQ(e.result(), plat::mrOk);

    // The program folder's catalogue is as it was; the user folder has the row.
    EXPECT_TRUE(rowsOf(program + QStringLiteral("/spec.db"), QStringLiteral("MY100")).isEmpty());
    EXPECT_EQ(QFileInfo(module->catalogueFile()).absolutePath(), QFileInfo(user).absoluteFilePath());
    EXPECT_EQ(rowCount(), before + 1);
    // Fields never typed are filled by the editor: Type SHEET, paper A4 from the start radio, and
    // the Remark text.
    EXPECT_EQ(value("MY100", "Type"), QStringLiteral("SHEET"));
    EXPECT_EQ(value("MY100", "Paper"), QStringLiteral("A4"));
    EXPECT_EQ(value("MY100", "Product"), QStringLiteral("사용자 정의"));
    EXPECT_EQ(value("MY100", "L_Width"), QStringLiteral("95"));
    EXPECT_EQ(value("MY100", "L_Height"), QStringLiteral("69.25"));
    EXPECT_EQ(value("MY100", "L_Columns"), QStringLiteral("2"));
    EXPECT_EQ(value("MY100", "Shape"), QStringLiteral("Rectangle"));
    EXPECT_EQ(value("MY100", "Remark"), QStringLiteral("잉크젯/레이저 겸용"));
    // Red first, as the catalogue keeps colours; the new-job dialog reads red.
    EXPECT_EQ(value("MY100", "C_Code"), QStringLiteral("$00FF0000"));
    // CatalogueSheetColor turns the stored text back into the same TColor.
    EXPECT_EQ(CatalogueSheetColor(value("MY100", "C_Code")), plat::clRed);
}

TEST_F(SheetEditor, FailedSaveKeepsTheDialogOpenWithTheMessage)
{
    // An empty code is stored as "User", which the catalogue already has.
    const int before = rowCount();
    plat::DialogScript script;
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    e.EditMode = TNewModifyFrm::Mode::Add;
    // The editor is shown so that isVisible below can tell whether the refused save closed it.
    e.show();
    fillNewStock(e, QString());
    e.NewModifyBtn->click();
    // The clash leaves the dialog open with result 0 and exactly one message, and the row count
    // stays as it was.
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.result(), 0);
    ASSERT_EQ(messages(script).size(), 1);
    EXPECT_TRUE(messages(script).front().contains(QStringLiteral("이미 있습니다")));
    EXPECT_EQ(rowCount(), before);
    // After the refused insert the table is back in Browse state. The second click below relies on
    // that to start a fresh edit.
    EXPECT_EQ(module->SpecTable.state(), DataSet::State::Browse);

    // A free code then saves.
    e.EditLabelCode->setText(QStringLiteral("MY200"));
    e.NewModifyBtn->click();
    EXPECT_EQ(e.result(), plat::mrOk);
    EXPECT_EQ(rowCount(), before + 1);
}

TEST_F(SheetEditor, ModeNotCaptionDecidesChangeOrAdd)
{
    // Label.dat without [Common] ModifyBtn: the caption reads "0", yet the
    // row is changed, not added.
    QFile ini(program + QStringLiteral("/Label.Dat"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // Drops the ModifyBtn line and writes the text back, so ReadIniString below finds no such key
    // under [Common].
    text.replace(QStringLiteral("ModifyBtn=수정\n"), QString());
    testenv::writeFile(program + QStringLiteral("/Label.Dat"), text.toUtf8());

    const int before = rowCount();
    // "v3100" in lower case finds the row stored as "V3100".
    ASSERT_TRUE(catalogue->locateSheet(QStringLiteral("v3100")));
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    e.EditMode = TNewModifyFrm::Mode::Modify;
    // The caption is set by hand from the ini file. With the key gone the read gives "0", as the
    // next check shows.
    e.NewModifyBtn->setText(ReadIniString(ProgramFolder + QStringLiteral("Label.Dat"), QStringLiteral("Common"),
                                          QStringLiteral("ModifyBtn")));
    EXPECT_EQ(e.NewModifyBtn->text(), QStringLiteral("0"));
    e.LoadFromCatalogue();
    e.EditColumns->setValue(4);
    // The save changes V3100 in place: the row count stays the same and L_Columns becomes 4.
    e.NewModifyBtnClick();
    EXPECT_EQ(e.result(), plat::mrOk);
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(value("V3100", "L_Columns"), QStringLiteral("4"));
    // Untouched values stay as they were.
    EXPECT_EQ(value("V3100", "T_Margin"), QStringLiteral("15.15"));
    EXPECT_EQ(value("V3100", "C_Code"), QStringLiteral("$00FFFFFF"));
}

TEST_F(SheetEditor, PreviewDrawsTheLabelsInTheirShape)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    fillNewStock(e, QStringLiteral("X1"));
    e.SetLabelColor(plat::clYellow);
    e.show();
    // The preview is drawn into an image fitted to its panel. A4 upright fills the height, 332 -
    // 20 = 312 pixels, and 312 x 210 / 297 = 220.6 rounds to 221 pixels wide.
    e.PreviewLabel();
    const QImage img = e.PreviewImage();
    // A4 upright: 312 pixels high, 221 wide, centred in the panel.
    EXPECT_EQ(img.height(), 332 - 20);
    EXPECT_EQ(img.width(), 221);
    // LabelNum shows 2 x 4 = 8.
    EXPECT_EQ(e.LabelNum->text(), QStringLiteral("8"));
    // SheetPreviewScale is pixels per millimetre. x falls on the 10 mm left margin, where the
    // first label's edge lies. y lies 30 mm below the 10 mm top margin, well inside that label's
    // 69.25 mm height.
    const double s = e.SheetPreviewScale;
    // The left edge of the first label is drawn black; the sheet is yellow.
    const int x = qRound(s * 10), y = qRound(s * 10 + s * 30);
    EXPECT_EQ(img.pixelColor(x, y), QColor(Qt::black));
    // Three pixels left of the edge is margin, painted in the sheet's colour.
    EXPECT_EQ(img.pixelColor(x - 3, y), QColor(Qt::yellow));

    // An unknown shape draws no labels and disables the radius.
    e.EditShape->setCurrentText(QStringLiteral("Star"));
    EXPECT_FALSE(e.EditRectangleRadius->isEnabled());
    e.PreviewLabel();
    // The same pixel now shows the sheet colour, because no outline is drawn there.
    EXPECT_EQ(e.PreviewImage().pixelColor(x, y), QColor(Qt::yellow));
}

// The save writes an empty left margin as 1 and a top margin of 99 as 60, and it still succeeds
// with mrOk.
TEST_F(SheetEditor, EmptyAndTooLargeFieldsAreClampedBeforeSaving)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    fillNewStock(e, QStringLiteral("MY400"));
    e.EditLeftMargin->setText(QString());
    e.EditTopMargin->setText(QStringLiteral("99"));
    e.NewModifyBtnClick();
    EXPECT_EQ(e.result(), plat::mrOk);
    EXPECT_EQ(value("MY400", "L_Margin"), QStringLiteral("1"));
    EXPECT_EQ(value("MY400", "T_Margin"), QStringLiteral("60"));
}

TEST_F(SheetEditor, IndexFramesOfAudioLabelsInThePreview)
{
    // Counts pixels that are exactly red. Any count above zero means a red frame was drawn
    // somewhere.
    const auto redPixels = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(Qt::red))
                    ++n;
        return n;
    };
    // V1120 has an offset: two red frames a label; V1110 none: black ones.
    struct Case {
        const char *code;
        bool red;
    };
    // Only the code differs between cases, so whether red frames appear follows from the code
    // alone. V1120 gives red frames, while V1110 and X1 give none.
    for (const Case c : {Case{"V1120", true}, Case{"V1110", false}, Case{"X1", false}}) {
        TNewModifyFrm e(nullptr, catalogue->sheetTable());
        fillNewStock(e, QLatin1String(c.code));
        e.show();
        e.PreviewLabel();
        EXPECT_EQ(redPixels(e.PreviewImage()) > 0, c.red) << c.code;
    }
}

TEST_F(SheetEditor, EnterMovesThroughTheFieldsPassingDisabledOnes)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    e.show();
    e.activateWindow();
    // Focus starts on the top margin, and Return is sent straight to that field.
    e.EditTopMargin->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e.EditTopMargin, &enter);
    // EditWidth and EditHeight are disabled: the counts come next.
    QWidget *now = e.focusWidget();
    // A spin box keeps focus in its inner line edit, so the check accepts EditColumns itself or
    // any widget inside it.
    EXPECT_TRUE(now == e.EditColumns || e.EditColumns->isAncestorOf(now));
}

namespace {

// Focuses a field as a click does (a click sent by hand gives no focus) and
// types text over what it holds, as a user does.
void typeOver(QWidget *field, const QString &text)
{
    // Focus is set first because a click sent by hand gives none. The mouse reason matches what a
    // real click would give.
    field->setFocus(Qt::MouseFocusReason);
    mouseclick::leftClick(field);
    QWidget *focus = QApplication::focusWidget();
    // For a spin box the focus lands on its inner editor, and the keys must go there. A failed
    // ASSERT here leaves only typeOver, not the calling test.
    ASSERT_TRUE(focus == field || field->isAncestorOf(focus));
    keytyping::keyClick(focus, Qt::Key_End);
    // End followed by eight backspaces clears at most eight characters. That is enough for the
    // page sizes and counts typed here.
    for (int i = 0; i < 8; ++i)
        keytyping::keyClick(focus, Qt::Key_Backspace);
    // The text is typed as key presses, so the editor's own edit handlers run. The caller checks
    // EditWidth right after typing without calling Recalculate.
    keytyping::typeText(focus, text);
}

} // namespace

// A sheet of any size lies inside the preview's frame, as large as the frame
// lets it (its height or its width filled), and the label size shows to a
// hundredth of a millimetre as the other fields show lengths; the row keeps
// the size as computed.
TEST_F(SheetEditor, ThePreviewFitsItsFrameAndTheLabelSizeShowsAsTheFieldsDo)
{
    // Worked, with margins of 10 on each side: a 250-wide page over 3 columns gives 230 / 3 =
    // 76.666..., shown as "76.67", while exactWidth keeps 230 / 3. The 240 x 250 page is taller
    // than wide yet still fills the frame's width, so which side fills depends on the frame's
    // proportions too, not only on the page's.
    const struct {
        const char *name;
        const char *pageW, *pageH;
        const char *columns, *rows;
        const char *width, *height; // as shown
        double exactWidth;
        bool byHeight; // the sheet fills the frame's height, else its width
    } cases[] = {
        {"250 x 250", "250", "250", "3", "4", "76.67", "57.5", 230 / 3.0, false},
        {"220 x 250, 30 columns", "220", "250", "30", "2", "6.67", "115", 200 / 30.0, false},
        {"240 x 250, nearly square", "240", "250", "2", "2", "110", "115", 110, false},
        {"A4 upright", "210", "297", "2", "4", "95", "69.25", 95, true},
        {"300 x 200", "300", "200", "3", "3", "93.33", "60", 280 / 3.0, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TNewModifyFrm e(nullptr, catalogue->sheetTable());
        e.EditMode = TNewModifyFrm::Mode::Add;
        e.show();
        // The editor is made the active window so that the synthetic clicks and keys reach it.
        QApplication::setActiveWindow(&e);
        // Choosing other paper enables the page width and height fields that typeOver fills next.
        mouseclick::leftClick(e.otherpaper);
        ASSERT_TRUE(e.otherpaper->isChecked());
        // All cases add rows to the same catalogue within one test, so each needs its own code.
        e.EditLabelCode->setText(QStringLiteral("FIT%1").arg(++n));
        typeOver(e.EditPageWidth, QLatin1String(c.pageW));
        typeOver(e.EditPageHeight, QLatin1String(c.pageH));
        typeOver(e.EditColumns, QLatin1String(c.columns));
        typeOver(e.EditRows, QLatin1String(c.rows));
        EXPECT_EQ(e.EditWidth->text(), QLatin1String(c.width));
        EXPECT_EQ(e.EditHeight->text(), QLatin1String(c.height));

        const QRect frame = e.LabelPanel->rect(), sheet = e.LabelImage->geometry();
        EXPECT_TRUE(frame.contains(sheet)) << sheet.x() << "," << sheet.y() << " " << sheet.width() << "x"
                                           << sheet.height();
        // The preview image has the size of the sheet widget placed in the frame.
        EXPECT_EQ(e.PreviewImage().size(), sheet.size());
        // When height is filled, 20 pixels of the frame's height stay outside the sheet. When
        // width is filled, 6 pixels of its width do.
        if (c.byHeight)
            EXPECT_EQ(sheet.height(), frame.height() - 20);
        else
            EXPECT_EQ(sheet.width(), frame.width() - 6);

        e.NewModifyBtnClick();
        // The stored width matches the exact quotient within 1e-9, for example 200 / 30 rather
        // than 6.67. The row is read back by the code text still in the editor.
        EXPECT_NEAR(value(e.EditLabelCode->text(), QStringLiteral("L_Width")).toDouble(), c.exactWidth, 1e-9);
    }
}

TEST_F(SheetEditor, ColourSwatchTakesTheChosenColour)
{
    TNewModifyFrm e(nullptr, catalogue->sheetTable());
    // Cbo_LabelColorMouseDown calls ColorDialogHandler, and a returned colour becomes the label
    // colour.
    e.ColorDialogHandler = [](QWidget *, plat::TColor) -> std::optional<plat::TColor> { return plat::clLime; };
    e.Cbo_LabelColorMouseDown();
    EXPECT_EQ(e.LabelColor(), plat::clLime);
    e.ColorDialogHandler = [](QWidget *, plat::TColor) -> std::optional<plat::TColor> { return std::nullopt; };
    // An empty optional leaves lime in place.
    e.Cbo_LabelColorMouseDown();
    EXPECT_EQ(e.LabelColor(), plat::clLime);
}

// Through the new-job dialog: a stock made with "사용자 만들기" is chosen and
// handed on; "수정" changes the chosen stock.
TEST_F(SheetEditor, NewJobMakesAndChangesStocks)
{
    plat::DialogScript script;
    TNewJobFrm dlg(nullptr, catalogue.get());
    // pushModal queues a handler for the next modal dialog, here the editor that Btn_User opens.
    // It runs while that editor is modal, so the checks see it in Add mode with "추가" on its
    // button.
    script.pushModal([this](QDialog &d) {
        auto &e = dynamic_cast<TNewModifyFrm &>(d);
        EXPECT_EQ(e.EditMode, TNewModifyFrm::Mode::Add);
        EXPECT_EQ(e.NewModifyBtn->text(), QStringLiteral("추가"));
        EXPECT_EQ(e.EditLabelType->currentText(), QStringLiteral("사용자 정의"));
        fillNewStock(e, QStringLiteral("MY300"));
        e.SetLabelColor(plat::clRed);
        e.NewModifyBtn->click();
    });
    dlg.Btn_User->click();
    // Prints every message shown during the add if any was shown.
    EXPECT_TRUE(messages(script).isEmpty()) << messages(script).join('\n').toStdString();

    // The new stock is shown and chosen.
    TQV_LabelCode *sheet = dlg.FindSelectedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->LabelSize.LabelCode, QStringLiteral("MY300"));
    dlg.Btn_OK->click();
    EXPECT_EQ(dlg.result(), plat::mrOk);
    TQV_LabelSize ls;
    ASSERT_TRUE(dlg.GetSelectedLabelSize(ls));
    // GetSelectedLabelSize gives sizes in inches: 95 mm / 25.4 by 69.25 mm / 25.4.
    EXPECT_DOUBLE_EQ(ls.Width(), 95 / 25.4);
    EXPECT_DOUBLE_EQ(ls.Height(), 69.25 / 25.4);
    EXPECT_EQ(ls.Columns(), 2);
    EXPECT_EQ(ls.Rows(), 4);
    EXPECT_EQ(ls.Shape(), stRectangle);
    EXPECT_EQ(ls.Color(), plat::clRed);

    // "수정" on it: three columns now, and the gallery shows the change.
    script.pushModal([](QDialog &d) {
        auto &e = dynamic_cast<TNewModifyFrm &>(d);
        EXPECT_EQ(e.EditMode, TNewModifyFrm::Mode::Modify);
        EXPECT_EQ(e.EditLabelCode->text(), QStringLiteral("MY300"));
        EXPECT_EQ(e.NewModifyBtn->text(), QStringLiteral("수정"));
        e.EditColumns->setValue(3);
        e.NewModifyBtn->click();
    });
    dlg.Btn_Modify->click();
    // The chosen entry is looked up again after the change, and it shows the new column count.
    sheet = dlg.FindSelectedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->LabelSize.Columns, 3);
    // Worked: 190 mm over 3 columns gives 63.333... The row stores it unrounded, and it reads back
    // to 15 significant digits.
    EXPECT_EQ(value("MY300", "L_Width"), QStringLiteral("63.3333333333333"));
}

} // namespace
