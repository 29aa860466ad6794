// Cut, copy and paste of design objects and of whole label contents, and
// the copy of selected objects into every label, all through small record
// list files in the instance's own temporary folder (never the system
// clipboard).
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "platform/ComponentStream.h"
#include "platform/Dialogs.h"
#include "platform/PageControl.h"
#include "platform/Paths.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QSaveFile>
#include <QToolButton>

namespace {
// Clip file for cut, copy and paste of the selected objects; ClipFile resolves each of these names
// inside the instance's temporary folder.
const QString kCopyFile = QStringLiteral("CopyObj.obx");
// Clip file of ApplyToAllLabels, written at 100 % by WriteMasterCopy and read back by
// PasteMasterCopy.
const QString kMasterFile = QStringLiteral("mCopyObj.obx");
// Clip file of whole label contents, shared by CopyLabelContents, CutLabelContents,
// PasteLabelContents and PasteToAllLabels.
const QString kLabelFile = QStringLiteral("sCopyObj.obx");
const QString kDragFile = QStringLiteral("dCopyObj.obx");

// Only the two barcode types and the guide label are checked, and each counts as bound when its
// FieldName is not empty; every other object type gives false.
bool isDataBound(const plat::GraphicControl *c)
{
    if (auto *b = dynamic_cast<const TQV_Barcode *>(c))
        return !b->FieldName().isEmpty();
    if (auto *b = dynamic_cast<const TQV_2DBarcode *>(c))
        return !b->FieldName().isEmpty();
    if (auto *l = dynamic_cast<const TQV_GuideLabel *>(c))
        return !l->FieldName().isEmpty();
    return false;
}

void showReadError()
{
    plat::ShowMessage(QStringLiteral("복사해 둔 개체를 읽을 수 없습니다."));
}

// Reads the same record list into each panel, all or nothing: when one
// panel's read fails, the objects the panels before it got are taken away.
void readIntoEveryPanel(
    const QByteArray &bytes, const QList<plat::ControlContainer *> &panels,
    const std::function<std::vector<plat::GraphicControl *>(QIODevice &, plat::ControlContainer &)> &read)
{
    // Collects the objects returned by every panel read so far, so that a failure on a later panel
    // can delete them all.
    std::vector<plat::GraphicControl *> placed;
    for (plat::ControlContainer *panel : panels) {
        // A fresh buffer over the same bytes for each panel, so every read starts at the first
        // record.
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        try {
            const std::vector<plat::GraphicControl *> got = read(stream, *panel);
            placed.insert(placed.end(), got.begin(), got.end());
        } catch (const plat::StreamReadError &) {
            for (plat::GraphicControl *c : placed)
                delete c;
            showReadError();
            return;
        }
    }
}

void showWriteError()
{
    plat::ShowMessage(QStringLiteral("개체를 기록할 수 없어 복사하지 못했습니다."));
}
} // namespace

// Creates the Ctrl+X, Ctrl+C and Ctrl+V actions, puts them in N12 ahead of N18, and binds the tool
// buttons found by name; a button that ToolButton cannot find is skipped.
void TMainForm::WireClipboard()
{
    N13 = new QAction(QStringLiteral("잘라내기"), this);
    N13->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(N13, &QAction::triggered, this, [this] { CutBtnClick(); });
    N14 = new QAction(QStringLiteral("복사하기"), this);
    N14->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(N14, &QAction::triggered, this, [this] { CopyBtnClick(); });
    N15 = new QAction(QStringLiteral("붙여넣기"), this);
    N15->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    connect(N15, &QAction::triggered, this, [this] { PasteBtnClick(); });
    N12->insertAction(N18, N13);
    N12->insertAction(N18, N14);
    N12->insertAction(N18, N15);
    // The separator also goes before N18, so it falls between the three new actions and N18.
    N12->insertSeparator(N18);
    const auto bind = [this](const char *name, void (TMainForm::*slot)()) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, [this, slot] { (this->*slot)(); });
        }
    };
    bind("CutBtn", &TMainForm::CutBtnClick);
    bind("CopyBtn", &TMainForm::CopyBtnClick);
    bind("PasteBtn", &TMainForm::PasteBtnClick);
}

// Writes through QSaveFile, so the target is replaced only when commit succeeds. Returns false
// when the file cannot be opened or committed, and the earlier file then stays as it was.
bool TMainForm::WriteTempFile(const QString &path, const QByteArray &bytes)
{
    // The instance temporary folder may not exist yet, so it is created before any write.
    QDir().mkpath(plat::instanceTempFolder());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

// Serialises every object of the panel into memory. On a StreamWriteError it shows the write
// message and gives nullopt, so the caller writes no file at all.
std::optional<QByteArray> TMainForm::PanelRecordBytes(const plat::ControlContainer &panel)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        WritePanelObjects(buffer, panel, true);
    } catch (const plat::StreamWriteError &) {
        showWriteError();
        return std::nullopt;
    }
    return buffer.data();
}

QString TMainForm::ClipFile(const QString &name)
{
    return plat::instanceTempPath(name);
}

void TMainForm::CopyBtnClick()
{
    FinishTextEdit();
    if (WorkLabel())
        CopyToClipFile();
}

void TMainForm::CutBtnClick()
{
    FinishTextEdit();
    if (!WorkLabel())
        return;
    // A refused copy deletes nothing.
    if (Selection().isEmpty() || !CopyToClipFile())
        return;
    // The deletion runs as an undoable modify step, so Undo brings the cut objects back.
    UndoableEdit(Options.UndoModifyFlag, [this] { DeleteSelection(); });
    RefreshLabels();
}

void TMainForm::PasteBtnClick()
{
    FinishTextEdit();
    if (!WorkLabel())
        return;
    // Without a clip file there is nothing to paste, but the labels are still refreshed.
    if (QFile::exists(ClipFile(kCopyFile)))
        UndoableEdit(Options.UndoCreateFlag, [this] { PasteFromClipFile(); });
    RefreshLabels();
}

// An empty name means kCopyFile. The result is WriteSelection's result, whatever happens when the
// file is written.
bool TMainForm::CopyToClipFile(const QString &name)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool ok = WriteSelection(buffer);
    // A refused copy leaves the file empty, so a paste adds nothing.
    WriteTempFile(ClipFile(name.isEmpty() ? kCopyFile : name), ok ? buffer.data() : QByteArray());
    return ok;
}

// Stops at the first data-bound object in the selection and shows the CopyError text from the ini
// file, so each caller can refuse the copy with one message.
bool TMainForm::HasDataBoundSelection()
{
    for (plat::GraphicControl *c : Selection())
        if (isDataBound(c)) {
            plat::ShowMessage(ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("CopyError")));
            return true;
        }
    return false;
}

// Runs f while c has its 100 % bounds and a 100 % zoom font, and puts back the shown bounds and
// zoom font afterwards. Nothing is changed when the zoom is below 1 or when c is not placed
// directly on the workspace content.
void TMainForm::AtFullSize(plat::GraphicControl &c, const std::function<void()> &f)
{
    const int z = WorkLabel() ? WorkLabel()->ZoomPercent() : 100;
    if (z < 1 || c.Parent() != WorkSpace->Content()) {
        f();
        return;
    }
    const QRect shown = c.BoundsRect();
    // The max keeps a width or height that is shown from unscaling to 0; a shown width of 1 at
    // zoom 400 stays at least 1 wide.
    QRect r(UnscaleByZoom(z, shown.left()), UnscaleByZoom(z, shown.top()),
            std::max(shown.width() > 0 ? 1 : 0, UnscaleByZoom(z, shown.width())),
            std::max(shown.height() > 0 ? 1 : 0, UnscaleByZoom(z, shown.height())));
    // A live m_placed entry recorded at the same zoom and the same shown rect gives the exact 100
    // % rect it stored, which replaces the one computed from the zoomed bounds.
    const auto it = m_placed.find(&c);
    if (it != m_placed.end() && !it->second.alive.expired() && it->second.zoom == z && it->second.placed == shown)
        r = it->second.at100;
    auto *o = dynamic_cast<ISheetObject *>(&c);
    c.SetBounds(r.left(), r.top(), r.width(), r.height());
    if (o)
        o->ApplyZoomFont(100);
    // The guard restores the bounds and the font even when f throws a StreamWriteError.
    const auto restore = qScopeGuard([&] {
        c.SetBounds(shown.left(), shown.top(), shown.width(), shown.height());
        if (o)
            o->ApplyZoomFont(z);
    });
    f();
}

// A data-bound selection refuses the copy. Only objects with a nonzero SelectedRecordCode are
// written, after a leading count minus one (-1 when none qualify). A success resets PasteCount to
// 1 for the pastes that follow.
bool TMainForm::WriteSelection(QIODevice &stream, bool at100)
try {
    if (HasDataBoundSelection())
        return false;
    QList<plat::GraphicControl *> objects;
    for (plat::GraphicControl *c : Selection())
        if (SelectedRecordCode(*c) != 0)
            objects << c;
    WriteStreamInteger(stream, int32_t(objects.size()) - 1);
    for (plat::GraphicControl *c : objects) {
        if (at100) // written at its size at 100 %, whatever the zoom
            AtFullSize(*c, [&] { WriteSelectedObject(stream, *c); });
        else
            WriteSelectedObject(stream, *c);
    }
    PasteCount = 1;
    return true;
} catch (const plat::StreamWriteError &) {
    showWriteError();
    return false;
}

// Reads the records into the workspace content, passing PasteCount and wiring each new object. A
// read error leaves Modified and PasteCount unchanged. Each successful paste raises PasteCount by
// one: 1, then 2, and so on.
void TMainForm::PasteFromClipFile(const QString &name)
{
    QFile in(ClipFile(name.isEmpty() ? kCopyFile : name));
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return;
    try {
        ReadPastedObjects(in, *WorkSpace->Content(), uint16_t(PasteCount), this,
                          [this](plat::GraphicControl *c) { WireObject(c); });
    } catch (const plat::StreamReadError &) {
        showReadError();
        return;
    }
    Modified = true;
    PasteCount = uint16_t(PasteCount + 1);
}

// Order matters here: the selection must exist and contain no data-bound object. The other labels
// are highlighted only while the question is shown, and the master copy is written before any
// label is touched.
void TMainForm::ApplyToAllLabels()
{
    if (Selection().isEmpty()) {
        plat::ShowMessage(QStringLiteral("마스터 적용할 개체를 먼저 선택해 주십시오."));
        return;
    }
    if (HasDataBoundSelection())
        return;
    if (prvLabelWorkForm)
        prvLabelWorkForm->HighlightOtherLabels(true);
    const int answer = plat::MessageBox(QStringLiteral("선택된 개체를 모든 라벨에 적용하시겠습니까?"),
                                        QStringLiteral("마스터 적용"), plat::MB_YESNO | plat::MB_ICONQUESTION, this);
    if (prvLabelWorkForm)
        prvLabelWorkForm->HighlightOtherLabels(false);
    if (answer != plat::IDYES)
        return;
    // A failed write of the master copy ends the command before any label changes.
    if (!WriteMasterCopy())
        return;
    QList<UndoLabel> others = AllUndoLabels();
    // The current label receives no paste, so it stays out of the undo step.
    others.removeAll(CurrentUndoLabel());
    ChangeLabelPanels(others, Options.UndoCreateFlag, [this] { PasteMasterCopy(); });
    Modified = true;
    RefreshLabels();
}

// Written at 100 % size, so every label receives the objects at their unzoomed size whatever the
// current zoom is.
bool TMainForm::WriteMasterCopy()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteSelection(buffer, true))
        return false;
    return WriteTempFile(ClipFile(kMasterFile), buffer.data());
}

// Collects every container on every page except the current label, unless EditingMaster is set.
// CurrentPage and CurrentLabel are 1-based: with page 2 and label 3, page index 1, control index 2
// is skipped.
void TMainForm::PasteMasterCopy()
{
    QFile in(ClipFile(kMasterFile));
    if (!in.open(QIODevice::ReadOnly))
        return;
    QList<plat::ControlContainer *> panels;
    for (int p = 0; p < LabelPageControl->PageCount(); ++p) {
        plat::TTabSheet *sheet = LabelPageControl->Pages(p);
        for (int i = 0; i < sheet->ControlCount(); ++i) {
            auto *panel = dynamic_cast<plat::ControlContainer *>(sheet->Controls(i));
            if (panel && (EditingMaster || p != CurrentPage - 1 || i != CurrentLabel - 1))
                panels << panel;
        }
    }
    // PasteCount 0 is passed on every read, and a read error on any panel removes what the earlier
    // panels got.
    readIntoEveryPanel(in.readAll(), panels, [this](QIODevice &stream, plat::ControlContainer &panel) {
        return ReadPastedObjects(stream, panel, 0, this);
    });
}

void TMainForm::CopyLabelContents(int label, bool drag)
{
    // Resets PasteCount to 1, so the pastes that follow restart their count.
    PasteCount = 1;
    plat::ControlContainer *panel = GetLabelPanel(label, false);
    if (!panel)
        return;
    // The file is written only when every object was serialised.
    if (const std::optional<QByteArray> bytes = PanelRecordBytes(*panel))
        WriteTempFile(ClipFile(drag ? kDragFile : kLabelFile), *bytes);
}

void TMainForm::CutLabelContents(int label)
{
    plat::ControlContainer *panel = GetLabelPanel(label, false);
    if (!panel)
        return;
    CopyLabelContents(label, false);
    // The copy comes first and the clear second; the clear is a single undoable modify step on
    // that one label.
    ChangeLabelPanels({UndoLabelOf(label)}, Options.UndoModifyFlag, [this, panel] { ClearPanel(panel); });
    Modified = true;
}

void TMainForm::PasteLabelContents(int label, bool drag)
{
    QFile in(ClipFile(drag ? kDragFile : kLabelFile));
    plat::ControlContainer *panel = GetLabelPanel(label, false);
    if (!panel || !in.exists() || !in.open(QIODevice::ReadOnly))
        return;
    ChangeLabelPanels({UndoLabelOf(label)}, Options.UndoCreateFlag, [&in, panel] {
        PanelReadOptions options;
        // reapplyBounds is set for this paste only; PasteToAllLabels reads with the default
        // options.
        options.reapplyBounds = true;
        try {
            ReadPanelObjects(in, *panel, options);
        } catch (const plat::StreamReadError &) {
            showReadError();
        }
    });
    Modified = true;
    PasteCount = uint16_t(PasteCount + 1);
}

// Pastes into every label, the current one included, as one undoable create step. The file is read
// once into memory, and readIntoEveryPanel makes the paste all or nothing.
void TMainForm::PasteToAllLabels()
{
    QFile in(ClipFile(kLabelFile));
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    ChangeLabelPanels(AllUndoLabels(), Options.UndoCreateFlag, [this, &bytes] {
        QList<plat::ControlContainer *> panels;
        for (int p = 0; p < LabelPageControl->PageCount(); ++p) {
            plat::TTabSheet *sheet = LabelPageControl->Pages(p);
            for (int i = 0; i < sheet->ControlCount(); ++i)
                if (auto *panel = dynamic_cast<plat::ControlContainer *>(sheet->Controls(i)))
                    panels << panel;
        }
        readIntoEveryPanel(bytes, panels, [](QIODevice &stream, plat::ControlContainer &panel) {
            return ReadPanelObjects(stream, panel);
        });
    });
    Modified = true;
}

void TMainForm::DeleteLabelContents(int label)
{
    if (plat::ControlContainer *panel = GetLabelPanel(label, false)) {
        // Clears the panel as an undoable modify step; a label without a panel does nothing.
        ChangeLabelPanels({UndoLabelOf(label)}, Options.UndoModifyFlag, [this, panel] { ClearPanel(panel); });
        Modified = true;
    }
}

void TMainForm::MoveLabelContents(int fromLabel, int toLabel)
{
    plat::ControlContainer *from = GetLabelPanel(fromLabel, false);
    plat::ControlContainer *to = GetLabelPanel(toLabel, false);
    // A missing panel, or a move onto the same panel, does nothing.
    if (!from || !to || from == to)
        return;
    // Both labels belong to the undo step, so Undo restores the source label and the target label
    // together.
    ChangeLabelPanels({UndoLabelOf(fromLabel), UndoLabelOf(toLabel)}, Options.UndoMoveFlag, [from, to] {
        // Back to front, so that the objects keep their stacking order.
        while (from->ControlCount() > 0)
            from->Controls(0)->SetParent(to);
    });
    Modified = true;
}
