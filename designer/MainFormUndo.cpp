// Undo and redo of the main window: after each recorded change the whole
// contents of the label being edited go into a numbered snapshot file (ten
// per label) in the instance's own temporary folder; undo and redo load the
// previous or the next one back into the label's panel.
#include "designer/MainForm.h"
#include "designer/ObjectRecord.h"
#include "platform/Dialogs.h"
#include "platform/ComponentStream.h"
#include "platform/Paths.h"
#include "platform/PageControl.h"
#include "sheet/Handles1.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSaveFile>

namespace {
constexpr int kUndoSlots = 10;

class UpdatesLock {
public:
    explicit UpdatesLock(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { m_w->setUpdatesEnabled(false); }
    ~UpdatesLock() { m_w->setUpdatesEnabled(m_was); }

private:
    QWidget *m_w;
    bool m_was;
};
} // namespace

void TMainForm::WireUndo()
{
    muUndo = new QAction(QStringLiteral("되돌리기"), this);
    muUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(muUndo, &QAction::triggered, this, [this] { muUndoClick(); });
    muRedo = new QAction(QStringLiteral("다시하기"), this);
    muRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    connect(muRedo, &QAction::triggered, this, [this] { muRedoClick(); });
    QAction *first = N12->actions().isEmpty() ? nullptr : N12->actions().first();
    N12->insertAction(first, muUndo);
    N12->insertAction(first, muRedo);
    N12->insertSeparator(first);
    UndoSnapshotHandler = [](TMainForm *f) {
        if (!f->WorkLabel())
            return;
        UpdatesLock lock(f);
        QDir().mkpath(plat::instanceTempFolder());
        // An open edit is written (and recorded on its own) first.
        f->FinishTextEdit();
        ++f->UndoIndex;
        if (f->UndoIndex > kUndoSlots) {
            QFile::remove(f->UndoSnapshotFile(1));
            for (int i = 1; i < kUndoSlots; ++i)
                QFile::rename(f->UndoSnapshotFile(i + 1), f->UndoSnapshotFile(i));
            f->UndoIndex = kUndoSlots;
        }
        f->StoreWorkSpaceObjects();
        f->WriteSnapshot(f->UndoSnapshotFile(f->UndoIndex));
        f->LoadPanelObjects(false);
        f->muUndo->setEnabled(true);
        f->muRedo->setEnabled(false);
    };
}

QString TMainForm::UndoSnapshotFile(int page, int label, int step)
{
    return plat::instanceTempPath(QStringLiteral("reun%1_%2_%3.tmp").arg(page).arg(label).arg(step));
}

QString TMainForm::UndoSnapshotFile(int step) const
{
    if (EditingMaster)
        return UndoSnapshotFile(0, 0, step);
    return UndoSnapshotFile(CurrentPage, CurrentLabel, step);
}

void TMainForm::WriteSnapshot(const QString &file)
{
    plat::ControlContainer *panel = GetLabelPanel(0, false);
    if (!panel) {
        plat::ShowMessage(QStringLiteral("개체를 발견할 수 없습니다."));
        return;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return;
    WritePanelObjects(out, *panel, true);
    out.commit();
}

void TMainForm::LoadSnapshot(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return;
    plat::ControlContainer *panel = GetLabelPanel(0, false);
    if (!panel) {
        plat::ShowMessage(QStringLiteral("개체를 발견할 수 없습니다."));
        return;
    }
    if (!in.open(QIODevice::ReadOnly))
        return;
    // Read into a panel of its own first: a damaged snapshot leaves the label as it is.
    plat::TPanel scratch;
    try {
        ReadPanelObjects(in, scratch);
    } catch (const plat::StreamReadError &) {
        return;
    }
    ClearPanel(panel);
    while (scratch.ControlCount() > 0)
        scratch.Controls(0)->SetParent(panel);
}

void TMainForm::muUndoClick()
{
    if (!CheckLabelChosen())
        return;
    UndoStep();
    StretchHandle1->Detach();
    RefreshLabels();
}

void TMainForm::muRedoClick()
{
    if (!CheckLabelChosen())
        return;
    RedoStep();
    StretchHandle1->Detach();
    RefreshLabels();
}

void TMainForm::UndoStep()
{
    Modified = true;
    QDir().mkpath(plat::instanceTempFolder());
    FinishTextEdit();
    if (UndoIndex <= 1) {
        UndoIndex = 0;
        muUndo->setEnabled(false);
        return;
    }
    --UndoIndex;
    UpdatesLock lock(this);
    StretchHandle1->Detach();
    StoreWorkSpaceObjects();
    LoadSnapshot(UndoSnapshotFile(UndoIndex));
    LoadPanelObjects(false);
    muRedo->setEnabled(true);
}

void TMainForm::RedoStep()
{
    UpdatesLock lock(this);
    Modified = true;
    QDir().mkpath(plat::instanceTempFolder());
    FinishTextEdit();
    ++UndoIndex;
    if (UndoIndex > kUndoSlots) {
        UndoIndex = kUndoSlots;
        muRedo->setEnabled(false);
        return;
    }
    StretchHandle1->Detach();
    StoreWorkSpaceObjects();
    if (QFile::exists(UndoSnapshotFile(UndoIndex))) {
        LoadSnapshot(UndoSnapshotFile(UndoIndex));
        muUndo->setEnabled(true);
    } else {
        muRedo->setEnabled(false);
        --UndoIndex;
    }
    LoadPanelObjects(false);
}

void TMainForm::FindUndoSlot()
{
    // The label entered may have snapshots to go back to.
    if (muUndo)
        muUndo->setEnabled(true);
    // One past the last snapshot kept (the first snapshot after entering a
    // fresh label lands in slot 2, so slot 1 can be free below kept ones).
    int last = 0;
    for (int n = 1; n <= kUndoSlots; ++n)
        if (QFile::exists(UndoSnapshotFile(n)))
            last = n;
    UndoIndex = uint16_t(std::min(last + 1, kUndoSlots));
}

void TMainForm::DeleteRedoSnapshots()
{
    if (UndoIndex > kUndoSlots)
        return;
    for (int n = std::max<int>(UndoIndex, 1); n <= kUndoSlots; ++n)
        QFile::remove(UndoSnapshotFile(n));
}

void TMainForm::DeleteUndoFiles()
{
    QDir temp(plat::instanceTempFolder());
    for (const QString &f : temp.entryList({QStringLiteral("reun*.tmp")}, QDir::Files))
        temp.remove(f);
}

void TMainForm::ResetUndo()
{
    CurrentLabel = 1;
    CurrentPage = 1;
    PageCount = 1;
    UndoIndex = 0;
    DeleteUndoFiles();
}

void TMainForm::DropPageSnapshots(int page)
{
    QDir temp(plat::instanceTempFolder());
    const QStringList files = temp.entryList({QStringLiteral("reun*.tmp")}, QDir::Files, QDir::Name);
    struct Name {
        QString file;
        int page, label, step;
    };
    QList<Name> later;
    for (const QString &f : files) {
        const QStringList parts = f.mid(4, f.size() - 8).split(QLatin1Char('_'));
        if (parts.size() != 3)
            continue;
        const int p = parts[0].toInt();
        if (p == page)
            temp.remove(f);
        else if (p > page)
            later.append({f, p, parts[1].toInt(), parts[2].toInt()});
    }
    // In page order, so that a renamed file never meets one still to move.
    std::sort(later.begin(), later.end(), [](const Name &a, const Name &b) { return a.page < b.page; });
    for (const Name &n : later)
        QFile::rename(temp.filePath(n.file), UndoSnapshotFile(n.page - 1, n.label, n.step));
}

void TMainForm::RecordUndoBaseline()
{
    if (UndoIndex == 0 && Options.UndoModifyFlag)
        TakeUndoSnapshot();
}
