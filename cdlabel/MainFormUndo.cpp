// Undo and redo of Sorvane's main window: after each recorded change the
// surfaces being edited go into a numbered snapshot file (ten at most) in
// the instance's own temporary folder; undo and redo load the previous or
// the next one back. A new or opened design starts a new history.
#include "cdlabel/CDRSelectForm.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"

#include "desktop/EditKeys.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "sheet/Handles1.h"
#include "sheet/UndoSlots.h"
#include "sheet/UpdatesLock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QBuffer>

namespace sorvane {

using undo::kUndoSlots;

// Each undo step has its own slot file in the instance's temporary folder, named by the step
// number: step 3 is "reun3.tmp". Steps run from 1 to kUndoSlots.
QString TMainForm::UndoSnapshotPath(int step) const
{
    return plat::instanceTempPath(QStringLiteral("reun%1.tmp").arg(step));
}

// Removes every slot file and returns to step 0. Both commands stay enabled: undo at step 0
// returns at once, and redo finds no file for step 1 and only disables itself.
void TMainForm::ClearUndoHistory()
{
    for (int n = 1; n <= kUndoSlots; ++n)
        QFile::remove(UndoSnapshotPath(n));
    UndoStep = 0;
    if (mnUndo)
        mnUndo->setEnabled(true);
    if (mnRedo)
        mnRedo->setEnabled(true);
}

// One block per surface, in the order savedSurfaces gives. showSteppedSide compares blocks by
// position, so both of its lists must come from this same order.
QList<QByteArray> TMainForm::surfaceBlocks()
{
    // At 100 %, as a save writes them: a step taken back at any zoom puts
    // each object exactly where it stood.
    QList<QByteArray> blocks;
    for (TQV_CDRForm *s : savedSurfaces()) {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        TQV_CDRForm::AtHundredPercent(s->controls(), [&] { CdDesignFile::WriteSnapshotBlock(stream, *s, 100); });
        blocks << stream.data();
    }
    return blocks;
}

// Runs only with exactly two surfaces. If the side on screen came out of the step unchanged but
// the other side changed, the other side is shown. For example, with A on screen and an undo that
// changed only B, B is shown, side button 2 is pressed and the status bar names the command.
void TMainForm::showSteppedSide(const QList<QByteArray> &before, const QString &command)
{
    const QList<TQV_CDRForm *> surfaces = savedSurfaces();
    const QList<QByteArray> after = surfaceBlocks();
    if (surfaces.size() != 2 || before.size() != 2 || after.size() != 2)
        return;
    const qsizetype shown = surfaces.indexOf(CurrentSurface);
    const qsizetype other = 1 - shown;
    // If the current surface is not one of the two, shown is -1 and the test stops here, before
    // other (then 2) is used as an index.
    if (shown < 0 || before[shown] != after[shown] || before[other] == after[other])
        return;
    TQV_CDRForm *changed = surfaces[other];
    const QString name = changed == BSide ? QStringLiteral("B면") : QStringLiteral("A면");
    showSide(changed);
    if (CDRSelectForm)
        CDRSelectForm->PressSide(changed == BSide ? 2 : 1);
    StatusBar1->showMessage(QStringLiteral("%1: %2이 바뀌어 %2을 보여 줍니다.").arg(command, name));
}

// The whole snapshot is the surface blocks laid end to end. This same byte string is written to a
// slot file and compared with the current slot in TakeCdSnapshotNow.
QByteArray TMainForm::CdSnapshotBytes()
{
    return surfaceBlocks().join();
}

bool TMainForm::writeCdSnapshotBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile replaces the slot file only on commit. A failed open, a short write or a failed
    // commit therefore leaves any earlier file at that path as it was.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    StatusBar1->showMessage(QStringLiteral("되돌리기 정보를 기록할 수 없습니다."));
    return false;
}

// Screen updates stay locked for the whole step. The temporary folder is created if it is missing.
// An open text edit is committed before the step, so the step sees the typed text as part of the
// design.
void TMainForm::lockedSnapshotStep(const std::function<void()> &step)
{
    UpdatesLock lock(this);
    QDir().mkpath(plat::instanceTempFolder());
    if (TextEditActive)
        CommitInPlaceEdit();
    step();
}

void TMainForm::TakeCdSnapshotNow()
{
    if (!CurrentSurface)
        return;
    lockedSnapshotStep([this] {
        // Finishing a text edit may have recorded this very state already:
        // undo always shows a change.
        const QByteArray bytes = CdSnapshotBytes();
        // If the current slot already holds these exact bytes, no new step is taken.
        if (UndoStep >= 1 && undo::fileBytes(UndoSnapshotPath(UndoStep)) == bytes)
            return;
        const int step = undo::nextSlot(UndoStep, [this](int n) { return UndoSnapshotPath(n); });
        // Every slot from the new step upward is deleted, so redo can no longer reach states
        // recorded after it.
        for (int n = step; n <= kUndoSlots; ++n)
            QFile::remove(UndoSnapshotPath(n));
        // If the write fails, the step number and both menu items keep their old state.
        if (!writeCdSnapshotBytes(UndoSnapshotPath(step), bytes))
            return;
        UndoStep = uint16_t(step);
        mnRedo->setEnabled(false);
        mnUndo->setEnabled(true);
    });
}

void TMainForm::RecordCdEdit(bool undoable)
{
    undo::recordEdit(DesignModified, undoable, [this] { TakeCdSnapshot(); });
}

void TMainForm::UndoableCdEdit(bool undoable, const std::function<bool()> &change)
{
    undo::undoableEdit(DesignModified, undoable, [this] { TakeCdSnapshot(); }, change);
}

// The surfaces are cleared only after the whole file has parsed into one block per surface. A file
// that does not read leaves the design untouched. A successful load enables redo.
bool TMainForm::LoadCdSnapshot(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QList<TQV_CDRForm *> surfaces = savedSurfaces();
    std::vector<CdDesignFile::SideData> blocks;
    if (surfaces.isEmpty() || !CdDesignFile::ReadSnapshot(in.readAll(), int(surfaces.size()), blocks)) {
        StatusBar1->showMessage(QStringLiteral("되돌리기 정보를 읽을 수 없습니다."));
        return false;
    }
    ClearAllSurfaces();
    for (qsizetype i = 0; i < surfaces.size(); ++i)
        placeRead(surfaces[i], blocks[size_t(i)].objects, blocks[size_t(i)].zoom);
    mnRedo->setEnabled(true);
    return true;
}

void TMainForm::UndoCdStep()
{
    lockedSnapshotStep([this] {
        if (UndoStep == 0)
            return;
        // From step 1 no file is loaded: the step drops to 0 and undo is disabled, and the design
        // stays as it is.
        if (UndoStep == 1) {
            UndoStep = 0;
            mnUndo->setEnabled(false);
            return;
        }
        // A snapshot that does not read leaves the design and the step.
        const QList<QByteArray> before = surfaceBlocks();
        // Undo loads the slot one below the current one. If that file is missing or does not read,
        // the step stays where it was.
        if (!QFile::exists(UndoSnapshotPath(UndoStep - 1)) || !LoadCdSnapshot(UndoSnapshotPath(UndoStep - 1)))
            return;
        --UndoStep;
        // The loaded objects replace the old ones, so the selection is released and the guides are
        // raised again.
        ReleaseSelection();
        BringGuidesToFront();
        DesignModified = true;
        showSteppedSide(before, QStringLiteral("되돌리기"));
    });
}

void TMainForm::RedoCdStep()
{
    lockedSnapshotStep([this] {
        // Redo is disabled first and comes back on only through a successful LoadCdSnapshot. A
        // step past kUndoSlots, or a missing or unreadable file, therefore leaves redo off.
        mnRedo->setEnabled(false);
        const int step = UndoStep + 1;
        if (step > kUndoSlots)
            return;
        const QList<QByteArray> before = surfaceBlocks();
        if (!QFile::exists(UndoSnapshotPath(step)) || !LoadCdSnapshot(UndoSnapshotPath(step)))
            return;
        UndoStep = uint16_t(step);
        mnUndo->setEnabled(true);
        ReleaseSelection();
        BringGuidesToFront();
        DesignModified = true;
        showSteppedSide(before, QStringLiteral("다시하기"));
    });
}

void TMainForm::buildEditCommands()
{
    QMenu *edit = menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"));
    const auto item = [this, edit](const QString &caption, const char *name, const char *shortcut,
                                   std::function<void()> run) {
        auto *a = edit->addAction(caption, this, std::move(run));
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        return a;
    };
    mnUndo = item(QStringLiteral("되돌리기"), "mnUndo", "Ctrl+Z", [this] { mnUndoClick(); });
    mnRedo = item(QStringLiteral("다시하기"), "mnRedo", "Ctrl+Y", [this] { mnRedoClick(); });
    // Redo gets further keys through SetRedoKeys, besides the shortcut set just above.
    SetRedoKeys(mnRedo, QStringLiteral("Ctrl+Y"));
    edit->addSeparator();
    item(QStringLiteral("잘라내기"), "M_Cut", "Ctrl+X", [this] { CutBtnClick(); });
    item(QStringLiteral("복사하기"), "M_Copy", "Ctrl+C", [this] { CopyBtnClick(); });
    item(QStringLiteral("붙여넣기"), "M_Paste", "Ctrl+V", [this] { PasteBtnClick(); });
}

} // namespace sorvane
