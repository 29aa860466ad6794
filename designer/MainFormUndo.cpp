// Undo and redo of the main window: after each recorded change the whole
// contents of the label being edited go into a numbered snapshot file (ten
// per label) in the instance's own temporary folder; undo and redo load the
// previous or the next one back into the label's panel.
#include "designer/MainForm.h"
#include "desktop/EditKeys.h"
#include "desktop/ObjectRecord.h"
#include "platform/Dialogs.h"
#include "platform/ComponentStream.h"
#include "platform/Paths.h"
#include "platform/PageControl.h"
#include "sheet/Handles1.h"
#include "sheet/UndoSlots.h"
#include "sheet/UpdatesLock.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

using undo::kUndoSlots;

void TMainForm::WireUndo()
{
    muUndo = new QAction(QStringLiteral("되돌리기"), this);
    muUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(muUndo, &QAction::triggered, this, [this] { muUndoClick(); });
    muRedo = new QAction(QStringLiteral("다시하기"), this);
    SetRedoKeys(muRedo, QStringLiteral("Ctrl+Shift+Z"));
    connect(muRedo, &QAction::triggered, this, [this] { muRedoClick(); });
    QAction *first = N12->actions().isEmpty() ? nullptr : N12->actions().first();
    N12->insertAction(first, muUndo);
    N12->insertAction(first, muRedo);
    N12->insertSeparator(first);
    UndoSnapshotHandler = [](TMainForm *f) {
        if (!f->WorkLabel())
            return;
        UpdatesLock lock(f);
        // An open edit is written (and recorded on its own) first.
        f->FinishTextEdit();
        f->StoreWorkSpaceObjects();
        const UndoLabel current = f->CurrentUndoLabel();
        int step = f->UndoIndex;
        const bool recorded = f->AppendLabelSnapshot(current, step);
        f->UndoIndex = uint16_t(step);
        f->LoadPanelObjects(false);
        if (recorded) {
            f->muUndo->setEnabled(true);
            f->muRedo->setEnabled(false);
        }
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
    if (const std::optional<QByteArray> bytes = PanelRecordBytes(*panel))
        WriteTempFile(file, *bytes);
}

TMainForm::UndoLabel TMainForm::CurrentUndoLabel() const
{
    if (EditingMaster)
        return {0, 0};
    return {CurrentPage, CurrentLabel};
}

TMainForm::UndoLabel TMainForm::UndoLabelOf(int labelNumber) const
{
    if (EditingMaster)
        return {0, 0};
    return {CurrentPage, labelNumber == 0 ? CurrentLabel : labelNumber};
}

plat::ControlContainer *TMainForm::UndoPanel(UndoLabel l) const
{
    if (l.page == 0)
        return MasterPageControl ? MasterPageControl->Panel(0, 0) : nullptr;
    return LabelPageControl ? LabelPageControl->Panel(l.page - 1, l.label - 1) : nullptr;
}

int TMainForm::LastLabelSnapshot(UndoLabel l)
{
    int last = 0;
    for (int n = 1; n <= kUndoSlots; ++n)
        if (QFile::exists(UndoSnapshotFile(l.page, l.label, n)))
            last = n;
    return last;
}

bool TMainForm::AppendLabelSnapshot(UndoLabel l, int &step)
{
    plat::ControlContainer *panel = UndoPanel(l);
    if (!panel) {
        plat::ShowMessage(QStringLiteral("개체를 발견할 수 없습니다."));
        return false;
    }
    const std::optional<QByteArray> written = PanelRecordBytes(*panel);
    if (!written)
        return false;
    const QByteArray &state = *written;
    // A state the step already holds is no new step: undo always shows a change.
    if (step >= 1 && undo::fileBytes(UndoSnapshotFile(l.page, l.label, step)) == state)
        return false;
    step = undo::nextSlot(step, [l](int n) { return UndoSnapshotFile(l.page, l.label, n); });
    WriteTempFile(UndoSnapshotFile(l.page, l.label, step), state);
    return true;
}

void TMainForm::EnsureUndoBaseline()
{
    if (!WorkLabel() || !GetLabelPanel(0, false) || (UndoIndex >= 1 && QFile::exists(UndoSnapshotFile(UndoIndex))))
        return;
    UndoIndex = std::max<uint16_t>(UndoIndex, 1);
    WriteSnapshot(UndoSnapshotFile(UndoIndex));
}

void TMainForm::ChangeLabelPanels(const QList<UndoLabel> &labels, bool undoable, const std::function<void()> &change)
{
    if (!undoable || labels.isEmpty()) {
        change();
        return;
    }
    const UndoLabel current = CurrentUndoLabel();
    const auto stepOf = [&](UndoLabel l) { return l == current ? int(UndoIndex) : LastLabelSnapshot(l); };
    // The state each label is at first, when its last step does not hold
    // it: a change made without a step is not undone together with this one.
    QList<int> steps;
    bool currentRecorded = false;
    for (UndoLabel l : labels) {
        steps << stepOf(l);
        const bool recorded = AppendLabelSnapshot(l, steps.last());
        currentRecorded = currentRecorded || (recorded && l == current);
    }
    change();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const bool recorded = AppendLabelSnapshot(labels[i], steps[i]);
        if (labels[i] == current) {
            UndoIndex = uint16_t(steps[i]);
            currentRecorded = currentRecorded || recorded;
        }
    }
    if (currentRecorded) {
        muUndo->setEnabled(true);
        muRedo->setEnabled(false);
    }
}

QList<TMainForm::UndoLabel> TMainForm::AllUndoLabels() const
{
    QList<UndoLabel> labels;
    for (int p = 0; p < LabelPageControl->PageCount(); ++p)
        for (int i = 0; i < LabelPageControl->PanelCount(p); ++i)
            labels.append({p + 1, i + 1});
    return labels;
}

void TMainForm::UndoableEdit(bool undoable, const std::function<void()> &change)
{
    undo::undoableEdit(Modified, undoable, [this] { TakeUndoSnapshot(); }, [&change] {
        change();
        return true;
    });
}

void TMainForm::RecordEdit(bool undoable)
{
    undo::recordEdit(Modified, undoable, [this] { TakeUndoSnapshot(); });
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
        // Slot 1 holds the state the label started from: nothing before it.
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
    // Leaving a label keeps the snapshot of the state it was left in, so
    // the last one kept is where its history stands; a label without any
    // gets its first state written when its objects are loaded.
    UndoIndex = uint16_t(LastLabelSnapshot(CurrentUndoLabel()));
}

void TMainForm::DeleteRedoSnapshots()
{
    if (UndoIndex > kUndoSlots)
        return;
    for (int n = UndoIndex + 1; n <= kUndoSlots; ++n)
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
