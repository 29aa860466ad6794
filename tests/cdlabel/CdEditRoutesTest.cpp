// Every route that writes, prints, shows or copies the design ends a text
// edit in place first, so that what was typed is what goes out; and only a
// change marks the design modified.
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"
#include "common/ChangeRows.h"

#include "objects/QV_Barcode.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

const QString kTyped = QStringLiteral("입력한 글");
const QString kDiscKind = QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)");
const QString kJacketKind = QStringLiteral("CD 자켓 (A4)");

class CdEditRoutes : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        RegisterStreamClasses();
        folder = user + QStringLiteral("/designs");
        QDir().mkpath(folder);
        path = folder + QStringLiteral("/mine.cdl");
        other = folder + QStringLiteral("/other.cdl");
    }
    void TearDown() override
    {
        form.reset();
        SorvaneShipped::TearDown();
    }
    // A window with a design of the kind, titled path, not modified.
    void makeForm(const QString &kind = kDiscKind)
    {
        QFile::remove(path);
        form = std::make_unique<TMainForm>();
        form->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &) {
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        };
        ASSERT_TRUE(form->NewCdDesign(kind));
        ASSERT_TRUE(form->SaveCdDesign(other));
        form->CurrentFileName = path;
        form->DesignModified = false;
    }
    // An object on side A with the window's mouse handlers.
    template <class T>
    T *place(int left, int top, int width, int height)
    {
        auto *o = new T(form.get());
        o->SetParent(form->ASide);
        o->SetBounds(left, top, width, height);
        form->HookObjectMouse(o);
        return o;
    }
    void select(const QList<plat::GraphicControl *> &objects)
    {
        form->ReleaseSelection();
        for (plat::GraphicControl *o : objects)
            form->StretchHandle1->Attach(o);
    }
    // A new text box on the current surface with text typed into its memo,
    // as an input method commits Korean.
    void typeIntoNewBox()
    {
        form->CreateTextBox(QPoint(40, 40), QPoint(160, 90));
        ASSERT_TRUE(form->TextEditActive);
        QInputMethodEvent e;
        e.setCommitString(kTyped);
        QApplication::sendEvent(form->EditMemo, &e);
        ASSERT_EQ(form->EditMemo->toPlainText(), kTyped);
    }
    // The texts of the shown text boxes of a surface's kind in a file.
    static QStringList savedTexts(const QString &file)
    {
        if (!QFileInfo::exists(file))
            return {QStringLiteral("(no file)")};
        TMainForm reader;
        if (!reader.OpenCdDesign(file))
            return {QStringLiteral("(not read)")};
        return shownTexts(reader);
    }
    static QStringList shownTexts(const TMainForm &w)
    {
        QStringList texts;
        for (const TQV_CDRForm *s : {w.ASide, w.BSide, w.Jacket, w.MiniCDR})
            for (const plat::GraphicControl *c : s->controls())
                if (auto *b = dynamic_cast<const TQV_TextEdit *>(c))
                    texts << (b->Visible() ? b->WWFMemo().join(QLatin1Char('\n')) : QStringLiteral("(hidden)"));
        return texts;
    }
    // The texts of the text boxes an object list (clip file) holds.
    static QStringList clipTexts(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no clip)")};
        CdDesignFile::ObjectList objects;
        if (!CdDesignFile::ReadClip(in.readAll(), objects))
            return {QStringLiteral("(not read)")};
        QStringList texts;
        for (const auto &o : objects)
            if (auto *b = dynamic_cast<const TQV_TextEdit *>(o.get()))
                texts << b->WWFMemo().join(QLatin1Char('\n'));
        return texts;
    }

    std::unique_ptr<TMainForm> form;
    QString folder, path, other;
    QStringList dialogAnswers;
};

} // namespace

// Typed text reaches every way the design leaves the window: a file (save,
// save as, the questions of quitting, a new label and opening), the printer,
// the preview, the clip file and an undo step; on the jacket as on a disc.
TEST_F(CdEditRoutes, EveryWayOutEndsTheEditFirst)
{
    enum Out { File, Seen, Clip, Shown };
    struct Row {
        const char *name;
        QString kind;
        Out out;
        std::function<void()> run;
    };
    // The modal a route opens sees the edit ended and the text in its box.
    QStringList seenByModal;
    const auto seeAndClose = [&](QDialog &d) {
        seenByModal = form->TextEditActive ? QStringList{QStringLiteral("(still editing)")} : shownTexts(*form);
        d.reject();
    };
    const auto quit = [&] {
        QCloseEvent e;
        form->closeEvent(&e);
    };
    const Row rows[] = {
        {"Ctrl+S", kDiscKind, File, [&] { dialogs.push(plat::IDYES); form->M_Save->trigger(); }},
        {"save button", kDiscKind, File,
         [&] {
             dialogs.push(plat::IDYES);
             form->ToolButton(QStringLiteral("SaveBtn"))->click();
         }},
        {"save as", kDiscKind, File, [&] { dialogAnswers << path; form->M_Saveas->trigger(); }},
        {"quit, yes", kDiscKind, File, [&] { dialogs.push(plat::IDYES); quit(); }},
        {"new label, yes", kDiscKind, File,
         [&] {
             dialogs.push(plat::IDYES);
             dialogs.pushModal([](QDialog &d) { d.reject(); });
             form->NewBtnClick();
         }},
        {"open, yes", kDiscKind, File, [&] { dialogs.push(plat::IDYES); form->OpenCdDesign(other); }},
        {"jacket, Ctrl+S", kJacketKind, File, [&] { dialogs.push(plat::IDYES); form->M_Save->trigger(); }},
        {"jacket, quit, yes", kJacketKind, File, [&] { dialogs.push(plat::IDYES); quit(); }},
        {"print", kDiscKind, Seen, [&] { dialogs.pushModal(seeAndClose); form->PrintBtnClick(); }},
        {"preview", kDiscKind, Seen, [&] { dialogs.pushModal(seeAndClose); form->PreviewBtnClick(); }},
        {"jacket, print", kJacketKind, Seen, [&] { dialogs.pushModal(seeAndClose); form->PrintBtnClick(); }},
        {"copy", kDiscKind, Clip, [&] { form->CopyBtnClick(); }},
        {"cut", kDiscKind, Clip, [&] { form->CutBtnClick(); }},
        {"undo step", kDiscKind, Shown, [&] { form->TakeCdSnapshotNow(); }},
        {"side B", kDiscKind, Shown, [&] { form->SpeedButton2Click(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        makeForm(row.kind);
        QFile::remove(form->ClipFilePath());
        seenByModal.clear();
        typeIntoNewBox();
        row.run();
        EXPECT_FALSE(form->TextEditActive);
        switch (row.out) {
        case File:
            EXPECT_EQ(savedTexts(path), QStringList{kTyped});
            break;
        case Seen:
            EXPECT_EQ(seenByModal, QStringList{kTyped});
            break;
        case Clip:
            EXPECT_EQ(clipTexts(form->ClipFilePath()), QStringList{kTyped});
            break;
        case Shown:
            EXPECT_EQ(shownTexts(*form), QStringList{kTyped});
            break;
        }
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(dialogs.pendingModals(), 0);
        dialogs.clear();
        form.reset();
    }
}

// An edit that typed nothing new changes nothing: the box keeps its place
// and the design stays unmarked; typing marks it.
TEST_F(CdEditRoutes, AnEditMarksTheDesignOnlyWhenItChangedTheText)
{
    makeForm();
    auto *box = new TQV_TextEdit(form.get());
    box->SetParent(form->ASide);
    box->SetBounds(30, 30, 120, 40);
    box->SetWWFMemo({QStringLiteral("제목")});
    box->SetWWTMemo({QStringLiteral("제목")});
    form->HookObjectMouse(box);
    const QRect bounds = box->BoundsRect();
    form->StartTextEdit(box);
    ASSERT_TRUE(form->TextEditActive);
    form->CommitInPlaceEdit();
    EXPECT_FALSE(form->DesignModified);
    EXPECT_EQ(box->BoundsRect(), bounds);
    EXPECT_TRUE(box->Visible());

    form->StartTextEdit(box);
    QInputMethodEvent e;
    e.setCommitString(QStringLiteral("새 "));
    QApplication::sendEvent(form->EditMemo, &e);
    form->CommitInPlaceEdit();
    EXPECT_TRUE(form->DesignModified);
    EXPECT_EQ(box->WWFMemo(), QStringList{QStringLiteral("새 제목")});
}

// What only looks, selects or is cancelled leaves the design unmarked;
// each row starts from a saved design holding a shape, a barcode and a text
// box.
TEST_F(CdEditRoutes, OnlyAChangeMarksTheDesign)
{
    TQV_OstrelShape *shape = nullptr;
    TQV_Barcode *barcode = nullptr;
    TQV_TextEdit *box = nullptr;
    // A press on an object selects it; the frame then takes the pointer.
    const auto clickObject = [&](plat::GraphicControl *o, QPoint by) {
        form->SelectObj(o, plat::mbLeft, plat::ssLeft, 5, 5);
        TStretchHandle *frame = form->StretchHandle1;
        const QPoint at(o->Left() - frame->Left() + 5, o->Top() - frame->Top() + 5);
        frame->MouseMove({}, at.x() + 1, at.y() + 1); // passing over it
        if (by.isNull()) {
            frame->MouseUp(plat::mbLeft, {}, at.x(), at.y());
            return;
        }
        frame->MouseMove(plat::ssLeft, at.x() + by.x(), at.y() + by.y());
        frame->MouseMove(plat::ssLeft, at.x() + by.x(), at.y() + by.y());
        frame->MouseUp(plat::mbLeft, {}, at.x() + by.x(), at.y() + by.y());
    };
    const ChangeRow rows[] = {
        {"click on the grey area", [&] { pressRelease(form->ASide, {3, 3}, {3, 3}); }, false},
        {"band over the grey area", [&] { pressRelease(form->ASide, {3, 3}, {30, 30}); }, false},
        {"click on the paper", [&] { pressRelease(form->ASide->PaperBox(), {20, 20}, {20, 20}); }, false},
        {"click on an object", [&] { clickObject(shape, {}); }, false},
        {"select all, release", [&] { form->M_SelectClick(); form->ReleaseSelection(); }, false},
        {"zoom in and out", [&] { form->SetSurfaceZoom(150); form->SetSurfaceZoom(100); }, false},
        {"shape dialog, cancel",
         [&] {
             dialogs.pushModal([](QDialog &d) { d.reject(); });
             form->SelectObj(shape, plat::mbLeft, {}, 5, 5);
             form->StretchHandle1DblClick(form->StretchHandle1);
         },
         false},
        {"barcode dialog, cancel",
         [&] {
             dialogs.pushModal([](QDialog &d) { d.reject(); });
             form->SelectObj(barcode, plat::mbLeft, {}, 5, 5);
             form->StretchHandle1DblClick(form->StretchHandle1);
         },
         false},
        {"text edited, nothing typed",
         [&] {
             form->SelectObj(box, plat::mbLeft, {}, 5, 5);
             form->StretchHandle1DblClick(form->StretchHandle1);
             pressRelease(form->ASide, {3, 3}, {3, 3});
         },
         false},
        {"line style, nothing selected", [&] { form->muDotLine->trigger(); }, false},
        {"line width, nothing selected", [&] { form->muLine3->trigger(); }, false},
        {"line style the shape has",
         [&] {
             select({shape});
             form->muSolidLine->trigger();
         },
         false},
        {"drag an object", [&] { clickObject(shape, {12, 7}); }, true},
        {"line style of a shape",
         [&] {
             select({shape});
             form->muDotLine->trigger();
         },
         true},
    };
    for (const ChangeRow &row : rows) {
        SCOPED_TRACE(row.name);
        makeForm();
        shape = place<TQV_OstrelShape>(20, 60, 60, 40);
        barcode = place<TQV_Barcode>(100, 60, 80, 40);
        box = place<TQV_TextEdit>(30, 120, 100, 30);
        box->SetWWFMemo({QStringLiteral("제목")});
        box->SetWWTMemo({QStringLiteral("제목")});
        shape->Pen().SetStyle(plat::psSolid);
        dialogs.clear();
        row.run();
        EXPECT_EQ(form->DesignModified, row.changes);
        EXPECT_EQ(dialogs.pendingModals(), 0);
        form->ReleaseSelection();
        form.reset();
    }
}
