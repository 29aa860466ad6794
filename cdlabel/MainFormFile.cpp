// CD design files: the save flow with its questions and the name proposal,
// writing through a file that replaces the old one only when whole, the open
// flow that reads a file whole before it replaces the design, the
// recent-files list and the save question when the window closes.
#include "cdlabel/CdCommon.h"
#include "platform/PathInMessage.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"

#include "objects/QV_Gradient.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/UpdatesLock.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace sorvane {

namespace {


QString fileExtension()
{
    // The extension text comes from the data file's OpenSave section; SaveProposal and SaveDesign
    // both build names with it.
    return DatText(QStringLiteral("OpenSave"), QStringLiteral("FileExe"));
}

// The kind group a [LabelCode] list names; 0 when its first item is no number.
int listGroup(const QString &list)
{
    // Reads the text before the first comma: "2,..." gives 2, while a list whose first item is not
    // a number gives 0. LoadCdDesign compares this with the group the file stores.
    const std::optional<double> v = plat::StrToFloat(list.section(QLatin1Char(','), 0, 0));
    return v ? plat::Round(*v) : 0;
}

} // namespace

void TMainForm::buildFileCommands()
{
    const auto item = [this](const QString &caption, const char *name, const char *shortcut,
                             std::function<void()> run) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (shortcut)
            a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        connect(a, &QAction::triggered, this, std::move(run));
        // Each item goes in before whatever action is last in the file menu at that time. With an
        // empty menu, value() gives null and insertAction appends.
        FileMenu->insertAction(FileMenu->actions().value(FileMenu->actions().size() - 1), a);
        return a;
    };
    M_Open = item(QStringLiteral("불러오기"), "M_Open", "Ctrl+O", [this] { OpenBtnClick(); });
    M_Save = item(QStringLiteral("저장하기"), "M_Save", "Ctrl+S", [this] { SaveBtnClick(); });
    M_Saveas = item(QStringLiteral("다른 이름으로 저장"), "M_Saveas", nullptr, [this] { M_SaveasClick(); });
    // The separator, added after the three items, also lands between them and that last action.
    FileMenu->insertSeparator(FileMenu->actions().value(FileMenu->actions().size() - 1));
    // A button ToolButton cannot find is skipped; each one found is enabled and wired to its
    // member.
    for (const auto &button : std::initializer_list<std::pair<const char *, void (TMainForm::*)()>>{
             {"OpenBtn", &TMainForm::OpenBtnClick},
             {"SaveBtn", &TMainForm::SaveBtnClick},
             {"CutBtn", &TMainForm::CutBtnClick},
             {"CopyBtn", &TMainForm::CopyBtnClick},
             {"PasteBtn", &TMainForm::PasteBtnClick}}) {
        const auto run = button.second;
        if (QToolButton *b = ToolButton(QLatin1String(button.first))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
        }
    }

    QV_HistoryList1 = new TQV_HistoryList(this);
    QV_HistoryList1->setName(QStringLiteral("QV_HistoryList1"));
    QV_HistoryList1->SetRegPath(QStringLiteral("Varnex\\Sorvane"));
    QV_HistoryList1->SetRegKey(QStringLiteral("MRUList"));
    // The recent-files list keeps at most 20 names, loads them from the stored key now and adds
    // its entries to the file menu.
    QV_HistoryList1->SetMaxItems(20);
    QV_HistoryList1->SetOnClick([this](TDynamicMenuBase *, const QString &f) { QV_HistoryList1Click(f); });
    QV_HistoryList1->SetBaseMenu(FileMenu);
    QV_HistoryList1->LoadFromRegistry();

    SaveFlowHandler = [](TMainForm *f) { return f->SaveDesign(); };
    OpenDesignHandler = [](TMainForm *f, const QString &path) { return f->OpenCdDesign(path); };
    CdSnapshotHandler = [](TMainForm *f) { f->TakeCdSnapshotNow(); };
    // The save and open flows call the file dialog only through FileDialogHandler, and a null
    // handler acts there as a cancelled dialog.
    FileDialogHandler = [](TMainForm *f, const FileDialogRequest &r) { return RunFileDialog(f, r); };
    AutoSaveClock = [] { return QTime::currentTime(); };
    buildEditCommands();
}

// ---- writing ---------------------------------------------------------------

QList<TQV_CDRForm *> TMainForm::savedSurfaces() const
{
    // The A and B sides are saved together whichever one is shown. Any other surface is saved
    // alone, and no surface means nothing to save.
    if (!CurrentSurface)
        return {};
    if (CurrentSurface == ASide || CurrentSurface == BSide)
        return {ASide, BSide};
    return {CurrentSurface};
}

int TMainForm::CountSideObjects(const TQV_CDRForm *surface) const
{
    // A null surface counts as zero objects.
    return surface ? CdDesignFile::CountSideObjects(*surface) : 0;
}

bool TMainForm::DesignHasObjects() const
{
    // True when any saved surface holds at least one object. The result gates both the save flow
    // and the open flow's save question.
    for (const TQV_CDRForm *s : savedSurfaces())
        if (CountSideObjects(s) > 0)
            return true;
    return false;
}

QByteArray TMainForm::CdDesignBytes()
{
    // What is typed in place is part of the design written.
    CommitInPlaceEdit();
    // Every object is written as it stands at 100 %, whatever the zoom
    // shown: an open puts it back exactly, and the bytes never depend on it.
    const auto side = [](TQV_CDRForm *surface, int32_t code) {
        const QPoint paper = surface->PaperCornerAt100();
        return CdDesignFile::SideToWrite{code, surface, 100, paper.x(), paper.y()};
    };
    std::vector<CdDesignFile::SideToWrite> sides;
    // A current surface that is none of these four leaves sides empty, so only the header parts
    // are written.
    if (CurrentSurface == ASide || CurrentSurface == BSide)
        sides = {side(ASide, CdDesignFile::kSideA), side(BSide, CdDesignFile::kSideB)};
    else if (CurrentSurface == Jacket)
        sides = {side(Jacket, CdDesignFile::kJacketSide)};
    else if (CurrentSurface == MiniCDR)
        sides = {side(MiniCDR, CdDesignFile::kMiniSide)};
    QList<plat::GraphicControl *> objects;
    for (const CdDesignFile::SideToWrite &s : sides)
        objects << s.surface->controls();
    // The design is built in memory first, so the file on disk is touched only once the whole
    // design is ready.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    TQV_CDRForm::AtHundredPercent(objects, [&] {
        CdDesignFile::WriteDesign(stream, GeometryGroup(KindGeometry), GeometryLabelNumber(KindGeometry), sides);
    });
    return stream.data();
}

bool TMainForm::SaveCdDesign(const QString &path, bool autoSave)
{
    QByteArray bytes;
    {
        UpdatesLock lock(this);
        bytes = CdDesignBytes();
    }
    // QSaveFile writes to a temporary file and only commit replaces the target, so a failed open,
    // short write or commit leaves the old file as it was.
    QSaveFile out(path);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (!written) {
        const QString text = QStringLiteral("파일을 저장할 수 없습니다: %1").arg(plat::pathInMessage(path));
        // An auto-save failure is told once, in the status bar rather than a box. The flag stays
        // set until an auto-save succeeds, so a run of failures shows one message.
        if (autoSave) {
            if (!AutoSaveFailureTold)
                StatusBar1->showMessage(QStringLiteral("자동 저장 실패 - ") + text);
            AutoSaveFailureTold = true;
        } else {
            plat::MessageBox(text, windowTitle(), plat::MB_OK | plat::MB_ICONERROR, this);
        }
        return false;
    }
    // An auto-save leaves the title, the modified mark and the auto-save copy alone.
    if (autoSave) {
        AutoSaveFailureTold = false;
        return true;
    }
    // The untitled design's auto-save copy goes once its real file is whole.
    if (!AutoSaveFileName.isEmpty() && !CurrentFileName.isEmpty()) {
        // The copy is kept only when it is the very file just written.
        if (QFileInfo(AutoSaveFileName) != QFileInfo(path))
            QFile::remove(AutoSaveFileName);
        AutoSaveFileName.clear();
    }
    if (!CurrentFileName.isEmpty())
        ShowDesignTitle();
    // Only a full, successful save clears the modified mark.
    DesignModified = false;
    return true;
}

// ---- the save flow ---------------------------------------------------------

QString TMainForm::SaveProposal() const
{
    const QString ext = fileExtension();
    // Proposals go to the folder of the last chosen save name: the first of noname1 to noname100
    // with the extension that does not yet exist there.
    if (!LastSaveDialogFile.isEmpty()) {
        const QString folder = QFileInfo(LastSaveDialogFile).absolutePath();
        for (int n = 1; n <= 100; ++n) {
            const QString name = folder + QStringLiteral("/noname%1.").arg(n) + ext;
            if (!QFileInfo::exists(name))
                return name;
        }
    }
    // Without an earlier choice, or when all hundred names exist, noname1 with no folder is
    // proposed.
    return QStringLiteral("noname1.") + ext;
}

TMainForm::SaveAnswer TMainForm::SaveDesign()
{
    // Every save, and every question that leads to one, sees the typed text
    // in its box (and the design marked when it changed it).
    CommitInPlaceEdit();
    // An empty design is never saved and never asks. Callers get NotSaved, so a close or open goes
    // on.
    if (!DesignHasObjects())
        return SaveAnswer::NotSaved;
    // Save As skips this question, and an unmodified design goes straight on to save. No lets a
    // close proceed unsaved.
    if (DesignModified && !SaveAsMode) {
        const int answer = plat::MessageBox(DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileSave")),
                                            DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileSaveCaption")),
                                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
        if (answer == plat::IDNO) {
            CloseAllowed = true;
            return SaveAnswer::NotSaved;
        }
        // Any answer other than Yes or No, such as closing the box, counts as Cancel and stops the
        // close.
        if (answer != plat::IDYES) {
            CloseAllowed = false;
            return SaveAnswer::Cancelled;
        }
        CloseAllowed = true;
    }
    const QString ext = fileExtension();
    QString path;
    // A named design is written back to its own file without a dialog, unless Save As asked for
    // one.
    if (!CurrentFileName.isEmpty() && !SaveAsMode) {
        path = CurrentFileName;
    } else {
        // Declining to overwrite shows the dialog again, with a fresh proposal, until a new name
        // or Yes ends the loop.
        for (;;) {
            FileDialogRequest request;
            request.save = true;
            request.title = DatText(QStringLiteral("PrgMessage"), QStringLiteral("SaveTitle"));
            request.filter = DatText(QStringLiteral("OpenSave"), QStringLiteral("FileFilter"));
            request.fileName = SaveProposal();
            request.saveAsksToOverwrite = true;
            const QString chosen = FileDialogHandler ? FileDialogHandler(this, request) : QString();
            if (chosen.isEmpty()) {
                // Cancelling the dialog keeps the design and stops what asked.
                CloseAllowed = false;
                return SaveAnswer::Cancelled;
            }
            LastSaveDialogFile = chosen;
            // A name that does not contain the extension, in any letter case, gets it appended in
            // upper case.
            const QString suffix = QLatin1Char('.') + ext.toUpper();
            path = chosen.contains(suffix, Qt::CaseInsensitive) ? chosen : chosen + suffix;
            // A new path is saved without asking; an existing one needs Yes to the overwrite
            // question.
            if (!QFileInfo::exists(path))
                break;
            if (plat::MessageBox(DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileApply")),
                                 DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileApplyCaption")),
                                 plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this) == plat::IDYES)
                break;
        }
    }
    ReleaseSelection();
    const QString previous = CurrentFileName;
    // CurrentFileName is set before the write because SaveCdDesign reads it for the title and the
    // auto-save copy. A failed write restores the old name.
    CurrentFileName = path;
    if (!SaveCdDesign(path)) {
        CurrentFileName = previous;
        CloseAllowed = false;
        return SaveAnswer::Cancelled;
    }
    return SaveAnswer::Saved;
}

void TMainForm::SaveBtnClick()
{
    // The auto-save timer stays stopped for the whole save, dialogs included, and restarts
    // afterwards only when auto-save is on.
    AutoSaveTimer->stop();
    SaveDesign();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::M_SaveasClick()
{
    // SaveAsMode makes SaveDesign skip the modified question and always show the file dialog. It
    // is cleared whatever the save returns.
    SaveAsMode = true;
    SaveBtnClick();
    SaveAsMode = false;
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    // The recent-files list is stored even when the close is then cancelled.
    QV_HistoryList1->SaveToRegistry();
    CloseAllowed = true;
    CommitInPlaceEdit();
    const bool wasModified = DesignModified;
    // Marking the design modified makes SaveDesign ask its question on every close of a design
    // with objects; the real mark is kept to put back.
    DesignModified = true;
    // With no surface, or with SkipSaveOnClose, the window closes without asking. Only Cancelled
    // keeps it open, while Saved and NotSaved let it close.
    if (CurrentSurface && !SkipSaveOnClose && SaveDesign() == SaveAnswer::Cancelled) {
        // A window that stays keeps its design as it was.
        DesignModified = wasModified;
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

// ---- the open flow ---------------------------------------------------------

void TMainForm::placeRead(TQV_CDRForm *surface, std::vector<std::unique_ptr<plat::GraphicControl>> &objects,
                          int storedZoom)
{
    for (std::unique_ptr<plat::GraphicControl> &o : objects) {
        // Ownership passes from the read list to the surface as each object is parented, leaving
        // the vector holding nulls.
        plat::GraphicControl *c = o.release();
        // Bounds and fonts were stored as shown at storedZoom.
        surface->PlaceReadObject(c, c->BoundsRect(), storedZoom);
        // A gradient read with zero width or height is widened to at least one pixel each way.
        if (dynamic_cast<TQV_Gradient *>(c))
            c->SetBounds(c->Left(), c->Top(), std::max(1, c->Width()), std::max(1, c->Height()));
        adoptReadObject(c, surface);
        c->SetParent(surface);
        HookObjectMouse(c);
    }
}

bool TMainForm::LoadCdDesign(const QString &path)
{
    const auto refuse = [this](const QString &text) {
        plat::MessageBox(text, windowTitle(), plat::MB_OK | plat::MB_ICONWARNING, this);
        return false;
    };
    QFile in(path);
    // Each refusal shows a warning and returns false before anything in the current design
    // changes.
    if (!in.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("파일을 열 수 없습니다: %1").arg(plat::pathInMessage(path)));
    // The whole file is read and parsed into data before any surface is touched, so a damaged file
    // leaves the design as it was.
    const QByteArray bytes = in.readAll();
    CdDesignFile::DesignData data;
    switch (CdDesignFile::ReadDesign(bytes, data)) {
    case CdDesignFile::ReadResult::OlderFormat:
        // An older format goes to its own reader with the same bytes.
        return ReadOldCdDesign(bytes);
    case CdDesignFile::ReadResult::Damaged:
        return refuse(CdDesignFile::damagedMessage());
    case CdDesignFile::ReadResult::Ok:
        break;
    }
    const QString kind = DatText(QStringLiteral("LabelCode"), QString::number(data.labelNumber));
    const QString list = DatText(QStringLiteral("LabelCode"), kind);
    LabelGeometry geometry{};
    // The file is refused when its label number maps to the kind text "0", when the kind's list
    // names a different group from the one the file stores, or when the list gives no geometry.
    if (kind == QLatin1String("0") || listGroup(list) != data.group || !ParseLabelGeometry(geometry, list))
        return refuse(QStringLiteral("이 파일의 라벨 제품(%1번)을 Sorvane.Dat에서 찾을 수 없어 열 수 없습니다.")
                          .arg(data.labelNumber));
    UpdatesLock lock(this);
    // From here on the design is replaced; a failed layout returns false without a message of its
    // own here.
    if (!layOutKindOfFile(list, kind))
        return false;
    // Group 1 fills both disc sides, group 2 the jacket and any other group the mini disc.
    // data.sides is read in the same order.
    const QList<TQV_CDRForm *> surfaces = data.group == 1   ? QList<TQV_CDRForm *>{ASide, BSide}
                                          : data.group == 2 ? QList<TQV_CDRForm *>{Jacket}
                                                            : QList<TQV_CDRForm *>{MiniCDR};
    for (qsizetype i = 0; i < surfaces.size(); ++i) {
        TQV_CDRForm *s = surfaces[i];
        // The zoom is set before placing because placeRead converts each stored rectangle from
        // that same zoom.
        s->SetZoomPercent(data.sides[i].zoom);
        if (s->PaperBox())
            s->PaperBox()->SetBounds(0, 0, s->PaperBox()->Width(), s->PaperBox()->Height());
        placeRead(s, data.sides[i].objects, data.sides[i].zoom);
    }
    CurrentSurface = surfaces.first();
    ShowKindStatus(kind);
    return true;
}

bool TMainForm::OpenCdDesign(const QString &path)
{
    CommitInPlaceEdit();
    // Only a modified design with objects asks, and this question has no Cancel.
    if (DesignModified && DesignHasObjects()) {
        const int answer = plat::MessageBox(DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileSave")),
                                            DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileSaveCaption")),
                                            plat::MB_YESNO | plat::MB_ICONQUESTION, this);
        if (answer == plat::IDYES) {
            // Clearing the mark first lets SaveDesign skip its own three-way question and go
            // straight to the file. A cancelled save restores the mark and stops the open.
            DesignModified = false;
            if (SaveDesign() == SaveAnswer::Cancelled) {
                DesignModified = true;
                return false;
            }
        }
    }
    QString file = path;
    // An empty path asks with the file dialog; cancelling it opens nothing.
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.filter = DatText(QStringLiteral("OpenSave"), QStringLiteral("FileFilter"));
        file = FileDialogHandler ? FileDialogHandler(this, request) : QString();
        if (file.isEmpty())
            return false;
    }
    if (!LoadCdDesign(file))
        return false;
    ReleaseSelection();
    CurrentFileName = path.isEmpty() ? file : QString();
    ShowDesignTitle();
    ShowCurrentSurface();
    showSurfaceZoom();
    BringGuidesToFront();
    layoutWork();
    selectCurrentKindTab();
    ShowKindPanels();
    ShowSideChooser();
    // The opened file joins the recent-files list. The undo history then starts from this design,
    // with no auto-save copy.
    QV_HistoryList1->AddFile(file);
    DesignModified = false;
    StartDesignHistory();
    return true;
}

void TMainForm::ShowDesignTitle()
{
    const QString title = DatText(QStringLiteral("Sorvane_Form"), QStringLiteral("MainTitle"));
    // An untitled design shows the bare title; a named one adds its path in parentheses.
    setWindowTitle(CurrentFileName.isEmpty() ? title : title + QStringLiteral("  ( ") + CurrentFileName +
                                                           QStringLiteral(" )"));
}

void TMainForm::OpenBtnClick()
{
    AutoSaveTimer->stop();
    // The auto-save timer is off while the open runs. It restarts when the option is on, even if
    // nothing was opened.
    if (OpenDesign(QString()))
        BringGuidesToFront();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::QV_HistoryList1Click(const QString &fileName)
{
    if (OpenDesign(fileName))
        BringGuidesToFront();
}

void TMainForm::StartDesignHistory()
{
    AutoSaveFileName.clear();
    ClearUndoHistory();
}

} // namespace sorvane
