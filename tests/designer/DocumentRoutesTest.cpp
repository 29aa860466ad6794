// The document commands end an in-place text edit before they act, and keep
// the modified flag true to what is in the file.
#include "MainFormTestUtil.h"

#include "common/RecentFilesMenu.h"
#include "common/ChangeRows.h"
#include "common/TestEnv.h"
#include "desktop/ObjectRecord.h"
#include "platform/IniFile.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "sheet/Handles1.h"
#include "sheet/QV_HistoryList.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace mainformtest;

namespace {

const QString kTyped = QStringLiteral("입력한 글");

class DocumentRoutesTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        ShownMainFormTest::SetUp();
        RegisterStreamClasses(); // as the program does at start
        // The window has written its own keys already: add the file keys.
        plat::IniFile ini = plat::IniFile::forProgramFile(IniFileName);
        ini.writeString(QStringLiteral("OpenSave"), QStringLiteral("FileExe"), QStringLiteral("lbl"));
        ini.writeString(QStringLiteral("OpenSave"), QStringLiteral("FileFilter"), QStringLiteral("Labels (*.lbl)|*.lbl"));
        docs = testenv::makeTempDir(QStringLiteral("routes"));
        answerDialogs();
        // Another document to open, and the open one's name.
        other = docs + QStringLiteral("/other.lbl");
        ASSERT_TRUE(form->WriteDocumentFile(other));
        path = docs + QStringLiteral("/mine.lbl");
        form->DocumentPath = path;
        form->Modified = false;
    }
    void answerDialogs()
    {
        form->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &) {
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        };
    }
    // A new text box with text typed into its open edit.
    void typeIntoNewBox()
    {
        form->CreateTextBox(QPoint(30, 20), QPoint(130, 80));
        QPlainTextEdit *memo = form->TextEditMemo();
        ASSERT_NE(memo, nullptr);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, kTyped);
        QCoreApplication::sendEvent(memo, &e);
        ASSERT_EQ(memo->toPlainText(), kTyped);
        ASSERT_FALSE(form->Modified); // marked when the edit ends
    }
    // The lines of the text boxes of the label a file opens with.
    static QStringList savedTexts(const QString &file)
    {
        if (!QFileInfo::exists(file))
            return {};
        TMainForm reader;
        reader.OpenDocument(file);
        QStringList texts;
        for (plat::GraphicControl *c : reader.WorkSpace->Content()->controls())
            if (auto *b = dynamic_cast<TQV_TextEdit *>(c))
                texts << b->WWFMemo().join(QLatin1Char('\n'));
        return texts;
    }
    void expectSavedWithTheText()
    {
        EXPECT_FALSE(form->TextEditActive());
        EXPECT_EQ(savedTexts(path), QStringList{kTyped});
        EXPECT_EQ(script.defaultedCount(), 0);
    }

    QString docs, other, path;
    QStringList dialogAnswers;
};

} // namespace

TEST_F(DocumentRoutesTest, SaveButtonEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    form->ToolButton(QStringLiteral("SaveBtn"))->click();
    expectSavedWithTheText();
    EXPECT_FALSE(form->Modified);
}

TEST_F(DocumentRoutesTest, SaveMenuItemEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    form->N5->trigger();
    expectSavedWithTheText();
}

TEST_F(DocumentRoutesTest, SaveAsEndsTheEditFirst)
{
    typeIntoNewBox();
    dialogAnswers << path;
    form->N6->trigger();
    expectSavedWithTheText();
}

TEST_F(DocumentRoutesTest, ClosingWithYesEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    EXPECT_TRUE(form->close());
    expectSavedWithTheText();
}

TEST_F(DocumentRoutesTest, NewDocumentEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    form->N2->trigger();
    expectSavedWithTheText();
    EXPECT_TRUE(form->DocumentPath.isEmpty()); // the new sheet
}

TEST_F(DocumentRoutesTest, OpenEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    dialogAnswers << other;
    form->ToolButton(QStringLiteral("OpenBtn"))->click();
    expectSavedWithTheText();
    EXPECT_EQ(form->DocumentPath, other);
}

TEST_F(DocumentRoutesTest, RecentFilesEntryEndsTheEditFirst)
{
    typeIntoNewBox();
    script.push(plat::IDYES);
    form->QV_HistoryList1Click(other);
    expectSavedWithTheText();
    EXPECT_EQ(form->DocumentPath, other);
}

// The auto-save never writes while text is typed in place (a file without
// the text would stand for the document); the tick after the edit does.
TEST_F(DocumentRoutesTest, AutoSaveWaitsForTheEditToEnd)
{
    form->Options.AutoSaveFlag = true;
    form->Options.AutoSaveFolder = docs;
    typeIntoNewBox();
    form->AutoSaveTimerTimer();
    EXPECT_TRUE(form->TextEditActive());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(form->TextEditMemo()->toPlainText(), kTyped);

    form->FinishTextEdit();
    form->AutoSaveTimerTimer();
    expectSavedWithTheText();
}

// Starting with a stored list (one of its files gone), every row of the File
// menu keeps its caption and command, the entries are the list's own and the
// stored list follows, through open, save as, open again, a recent file and
// a document named on the command line.
TEST_F(DocumentRoutesTest, RecentFilesFromAStoredListKeepTheFileMenuWhole)
{
    const QString key = QStringLiteral("\\Software\\Varnex\\MRUList\\MRUList");
    ASSERT_EQ(form->QV_HistoryList1->GetItemCount(), 0);
    const QStringList own = recentmenu::rows(*form->FileMenu);
    const QString a = docs + QStringLiteral("/a.lbl"), b = docs + QStringLiteral("/b.lbl"),
                  c = docs + QStringLiteral("/c.lbl"), d = docs + QStringLiteral("/d.lbl");
    addObject<TQV_TextEdit>(QRect(10, 10, 80, 30)); // something to save
    for (const QString &f : {a, b, c})
        ASSERT_TRUE(form->WriteDocumentFile(f));
    recentmenu::writeStored(key, {a, docs + QStringLiteral("/gone.lbl"), b});

    const auto makeForm = [this] {
        form = std::make_unique<TMainForm>();
        answerDialogs();
    };
    makeForm();
    recentmenu::expectMenu(*form->FileMenu, *form->QV_HistoryList1, own, {a, b});
    recentmenu::expectSteps({
        {"open", [&] { dialogAnswers << c; form->N4->trigger(); }, {c, a, b}},
        {"save as", [&] { dialogAnswers << d; form->N6->trigger(); }, {d, c, a, b}},
        {"open again", [&] { dialogAnswers << a; form->N4->trigger(); }, {a, d, c, b}},
        {"recent file", [&] { form->QV_HistoryList1->GetHistoryItem(3)->trigger(); }, {b, a, d, c}},
        {"command line", [&] {
             makeForm();
             form->CommandLineArguments = QStringList{c};
             form->Timer1Timer();
         }, {c, b, a, d}},
    }, form, own, key, dialogAnswers);
    EXPECT_TRUE(QFileInfo::exists(d));
}

// ---- the modified flag ----------------------------------------------------------

TEST_F(DocumentRoutesTest, AfterASaveOrAnOpenClosingAsksNothing)
{
    typeIntoNewBox();
    form->FinishTextEdit();
    ASSERT_TRUE(form->Modified);
    script.push(plat::IDYES);
    form->SaveBtnClick();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(form->Modified);
    size_t asked = script.shown().size();
    EXPECT_TRUE(form->FormClose());
    EXPECT_EQ(script.shown().size(), asked);

    form->OpenDocument(other);
    EXPECT_EQ(form->DocumentPath, other);
    EXPECT_FALSE(form->Modified);
    asked = script.shown().size();
    EXPECT_TRUE(form->FormClose());
    EXPECT_EQ(script.shown().size(), asked);
}

TEST_F(DocumentRoutesTest, OpeningOverAModifiedDocumentOffersCancel)
{
    typeIntoNewBox();
    for (int route = 0; route < 2; ++route) {
        SCOPED_TRACE(route == 0 ? "open command" : "recent files");
        script.push(plat::IDCANCEL);
        if (route == 0) {
            dialogAnswers << other;
            form->N4->trigger();
            dialogAnswers.clear();
        } else {
            form->QV_HistoryList1Click(other);
        }
        ASSERT_FALSE(script.shown().empty());
        EXPECT_EQ(script.shown().back().buttons, (QList<int>{plat::mrYes, plat::mrNo, plat::mrCancel}));
        // The document stays, with its typed text and its flag.
        EXPECT_EQ(form->DocumentPath, path);
        EXPECT_TRUE(form->Modified);
        EXPECT_FALSE(QFileInfo::exists(path));
        QStringList texts;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *b = dynamic_cast<TQV_TextEdit *>(c))
                texts << b->WWFMemo().join(QLatin1Char('\n'));
        EXPECT_EQ(texts, QStringList{kTyped});
    }
}

// Typed text reaches the routes that print, show or copy the document, as
// it reaches the file.
TEST_F(DocumentRoutesTest, PrintPreviewCopyAndZoomEndTheEditFirst)
{
    struct Row {
        const char *name;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"print", [&] { script.pushModal([](QDialog &d) { d.reject(); }); form->PrintBtnClick(); }},
        {"preview", [&] { script.pushModal([](QDialog &d) { d.reject(); }); form->PreviewBtnClick(); }},
        {"copy", [&] { form->CopyBtnClick(); }},
        {"zoom", [&] { form->ChooseZoom(QStringLiteral("150 %")); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        typeIntoNewBox();
        row.run();
        EXPECT_FALSE(form->TextEditActive());
        QStringList texts;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *b = dynamic_cast<TQV_TextEdit *>(c))
                texts << (b->Visible() ? b->WWFMemo().join(QLatin1Char('\n')) : QStringLiteral("(hidden)"));
        EXPECT_EQ(texts, QStringList{kTyped});
        script.clear();
        form->ClearWorkSpace();
        form->ChooseZoom(QStringLiteral("100 %"));
        form->Modified = false;
    }
}

// What only looks, selects or is cancelled leaves the document unmarked
// (closing then asks nothing); each row starts from a saved document
// holding a shape, a barcode and a text box.
TEST_F(DocumentRoutesTest, OnlyAChangeMarksTheDocument)
{
    TQV_OstrelShape *shape = nullptr;
    TQV_Barcode *barcode = nullptr;
    TQV_TextEdit *box = nullptr;
    const auto moveTo = [&](QPoint p, bool held) {
        mouse(QEvent::MouseMove, p, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
    };
    // A click on an object, the pointer passing over it first; by moves it
    // before the release.
    const auto clickObject = [&](plat::GraphicControl *o, QPoint by) {
        const QPoint at = o->BoundsRect().center();
        moveTo(at, false);
        press(at);
        moveTo(at + QPoint(1, 0), false);
        if (!by.isNull()) {
            moveTo(at + by / 2, true);
            moveTo(at + by, true);
        }
        release(at + by);
    };
    const auto cancelledDialogOf = [&](plat::GraphicControl *o) {
        script.pushModal([](QDialog &d) { d.reject(); });
        form->StretchHandle1->Detach();
        form->StretchHandle1->Attach(o);
        form->StretchHandle1DblClick(form->StretchHandle1);
    };
    plat::ControlContainer *room = form->QV_WorkSpace1->Content();
    const ChangeRow rows[] = {
        {"click on the grey area", [&] { pressRelease(room, {3, 3}, {3, 3}); }, false},
        {"band over the grey area", [&] { pressRelease(room, {3, 3}, {40, 40}); }, false},
        {"click on the label", [&] { click(QPoint(180, 90)); }, false},
        {"band over the label",
         [&] {
             press(QPoint(150, 80));
             moveTo(QPoint(170, 95), true);
             release(QPoint(170, 95));
         },
         false},
        {"click on an object", [&] { clickObject(shape, {}); }, false},
        {"hover over the selection frame, then a click",
         [&] {
             clickObject(shape, {}); // the frame now stands over it
             const QPoint at = shape->BoundsRect().center();
             moveTo(at + QPoint(3, 2), false);
             moveTo(at, false);
             click(at);
         },
         false},
        {"select all, release", [&] { form->SelectAll(); form->StretchHandle1->Detach(); }, false},
        {"zoom in and out",
         [&] {
             form->ChooseZoom(QStringLiteral("150 %"));
             form->ChooseZoom(QStringLiteral("100 %"));
         },
         false},
        {"shape dialog, cancel", [&] { cancelledDialogOf(shape); }, false},
        {"barcode dialog, cancel", [&] { cancelledDialogOf(barcode); }, false},
        {"text edited, nothing typed", [&] { form->BeginTextEdit(box); form->FinishTextEdit(); }, false},
        {"line style, nothing selected", [&] { form->muDotLine->trigger(); }, false},
        {"line width, nothing selected", [&] { form->muLine3->trigger(); }, false},
        {"drag an object", [&] { clickObject(shape, {12, 8}); }, true},
    };
    for (const ChangeRow &row : rows) {
        SCOPED_TRACE(row.name);
        form->ClearWorkSpace();
        shape = addObject<TQV_OstrelShape>(QRect(20, 20, 50, 40));
        barcode = addObject<TQV_Barcode>(QRect(90, 20, 60, 30));
        box = addObject<TQV_TextEdit>(QRect(20, 80, 80, 30));
        box->SetWWFMemo({QStringLiteral("제목")});
        box->SetWWTMemo({QStringLiteral("제목")});
        form->Modified = false;
        script.clear();
        row.run();
        EXPECT_EQ(form->Modified, row.changes);
        EXPECT_EQ(script.pendingModals(), 0);
        form->StretchHandle1->Detach();
    }
}

// ---- keys ------------------------------------------------------------------------

TEST_F(DocumentRoutesTest, FileCommandsHaveTheirKeys)
{
    const struct {
        QAction *action;
        const char *keys;
    } cases[] = {
        {form->N2, "Ctrl+N"}, {form->N4, "Ctrl+O"}, {form->N5, "Ctrl+S"}, {form->N10, "Ctrl+P"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(c.action->shortcut(), QKeySequence(QString::fromLatin1(c.keys)));
        // Reachable wherever the focus is in the window.
        EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
    }
}
