// The main window's document commands: new, open, save, save as, auto-save,
// and the writer and reader of the label document file.
#include "designer/LabelDocument.h"
#include "platform/PathInMessage.h"
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"

#include "datalist/DBModule.h"
#include "datalist/SheetCatalogue.h"
#include "legacy/OldDocument.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/Paradox.h"
#include "platform/db/ReplaceFile.h"
#include "platform/PublishedProperties.h"
#include "sheet/LabelSize.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/Rulers.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

namespace {

QString mainCaption()
{
    return iniText(QStringLiteral("MenuCaption"), QStringLiteral("MainForm"));
}

QString captionWithPath(const QString &path)
{
    return mainCaption() + QStringLiteral("  ( ") + path + QStringLiteral(" )");
}

// Copies a file whole over target; why tells what failed.
bool copyWhole(const QString &source, const QString &target, QString &why)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("%1 파일을 열 수 없습니다").arg(plat::pathInMessage(source));
        return false;
    }
    plat::db::ReplaceFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        why = out.errorString();
        return false;
    }
    if (QIODevice *failed = plat::db::copyBytes(in, out)) {
        why = failed == &in ? QStringLiteral("%1 파일을 읽을 수 없습니다").arg(plat::pathInMessage(source))
                            : out.errorString();
        return false;
    }
    if (!out.commit()) {
        why = out.errorString();
        return false;
    }
    return true;
}

} // namespace

// ---- commands -------------------------------------------------------------

void TMainForm::OpenBtnClick()
{
    // Any in-place text edit is finished first so its text belongs to the document before a
    // possible save prompt. The auto-save timer is stopped so no tick writes while the document is
    // being replaced, and it restarts only if auto-save is switched on.
    FinishTextEdit();
    AutoSaveTimer->stop();
    OpenDocument();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

// Plain Save runs SaveBtnClick with SaveAsMode left false, so SaveDocumentFile writes over the
// current path when there is one.
void TMainForm::N5Click()
{
    SaveBtnClick();
}

void TMainForm::N6Click()
{
    // SaveAsMode is true only for the length of this SaveBtnClick call; SaveDocumentFile reads it
    // to ask for a name even when the document already has a path, and clearing it afterwards
    // keeps later saves in place.
    SaveAsMode = true;
    SaveBtnClick();
    SaveAsMode = false;
}

// Returns true only when the document was written. Otherwise it loops on the file dialog until a
// name is written, the write fails or the dialog is cancelled.
bool TMainForm::SaveDocumentFile()
{
    const QString ext = iniText(QStringLiteral("OpenSave"), QStringLiteral("FileExe"));
    FileDialogRequest request;
    request.save = true;
    request.title = iniText(QStringLiteral("MainMessage"), QStringLiteral("SaveTitle"));
    request.filter = iniText(QStringLiteral("OpenSave"), QStringLiteral("FileFilter"));
    request.defaultExt = ext;
    request.saveAsksToOverwrite = true;
    bool saved = false;
    if (!DocumentPath.isEmpty() && !SaveAsMode) {
        saved = SaveToFile(DocumentPath);
    } else {
        for (;;) {
            // Proposes the first noname<n>.<ext> from 1 to 100 that is absent from the current
            // folder: with noname1 and noname2 present and ext lbl, it offers noname3.lbl. If all
            // hundred exist, noname1 stays proposed.
            request.fileName = QStringLiteral("noname1.") + ext;
            for (int n = 1; n <= 100; ++n) {
                const QString candidate = QStringLiteral("noname") + QString::number(n) + QLatin1Char('.') + ext;
                if (!QFileInfo::exists(QDir::current().filePath(candidate))) {
                    request.fileName = candidate;
                    break;
                }
            }
            // With no dialog handler set, the empty name counts as a cancel.
            QString name = FileDialogHandler ? FileDialogHandler(this, request) : QString();
            if (name.isEmpty())
                break; // cancelled
            // The test ignores case and looks for ".ext" anywhere in the name, so "a.lbl.bak" is
            // kept as typed. Otherwise the extension is appended in upper case, e.g. "plan"
            // becomes "plan.LBL".
            if (!name.toUpper().contains(QLatin1Char('.') + ext.toUpper()))
                name += QLatin1Char('.') + ext.toUpper();
            // The window asks again even though the dialog was told to confirm overwriting. Any
            // answer but Yes, including Cancel, reopens the dialog with a freshly proposed name.
            if (QFileInfo::exists(name)) {
                const int answer =
                    plat::MessageBox(iniText(QStringLiteral("MainMessage"), QStringLiteral("FileApply")),
                                     iniText(QStringLiteral("MainMessage"), QStringLiteral("FileApplyCaption")),
                                     plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
                if (answer != plat::IDYES)
                    continue; // the dialog opens again
            }
            // The document takes the new name only once it is written there.
            if (SaveToFile(name)) {
                DocumentPath = name;
                saved = true;
            }
            // A failed write also ends the loop. WriteDocumentFile has already shown the reason,
            // and DocumentPath keeps its old value.
            break;
        }
    }
    if (saved) {
        // What is on screen is now in the file: closing asks nothing.
        Modified = false;
        QV_HistoryList1->AddFile(DocumentPath);
    }
    // The title is refreshed even after a cancelled or failed save, as long as the document has a
    // path.
    if (!DocumentPath.isEmpty())
        setWindowTitle(captionWithPath(DocumentPath));
    return saved;
}

bool TMainForm::SaveToFile(const QString &path)
{
    // Screen updates are held while WriteDocumentFile forces zoom to 100 % and reloads the panels,
    // so those steps are not painted.
    setUpdatesEnabled(false);
    const bool ok = WriteDocumentFile(path);
    // The auto-save copy of an untitled document is not needed once the
    // document is saved under a name.
    if (ok && !AutoSaveFileName.isEmpty() && path != AutoSaveFileName) {
        // When auto-save writes to AutoSaveFileName itself, the path equals it, so the file and
        // name are kept and later ticks reuse the same file.
        QFile::remove(AutoSaveFileName);
        AutoSaveFileName.clear();
    }
    setUpdatesEnabled(true);
    return ok;
}

void TMainForm::AutoSaveTimerTimer()
{
    // AutoSaving blocks a second tick from starting while one is saving; with no work label there
    // is nothing to write.
    if (AutoSaving || !m_workLabel)
        return;
    // Switching auto-save off in the options takes effect at the next tick, which stops the timer.
    if (!Options.AutoSaveFlag) {
        AutoSaveTimer->stop();
        return;
    }
    // Never while text is typed in place: the next tick after the edit
    // writes it.
    if (TextEditActive())
        return;
    setUpdatesEnabled(false);
    const QString folder = Options.AutoSaveFolder;
    QString target;
    // A titled document is auto-saved over its own file, and any leftover temporary name is
    // dropped. An untitled one goes to a Tmp file in the auto-save folder.
    if (!DocumentPath.isEmpty()) {
        AutoSaveFileName.clear();
        target = DocumentPath;
    } else {
        if (AutoSaveFileName.isEmpty()) {
            QString name = folder;
            if (!name.isEmpty() && !name.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('\\')))
                name += QLatin1Char('/');
            // The name is made once per untitled document from the time of day: folder C:\Auto at
            // 14:05:09 gives C:\Auto/Tmp140509.tmp. An empty folder leaves the name relative to
            // the current folder.
            AutoSaveFileName = name + QStringLiteral("Tmp") + QTime::currentTime().toString(QStringLiteral("HHmmss")) +
                               QStringLiteral(".tmp");
        }
        target = AutoSaveFileName;
    }
    // AutoSaving also stops copyDataList from pointing the window's lists at the copies. Saving
    // makes WriteDocumentFile repaint the label. Stopping and restarting the timer keeps ticks
    // from queueing during a long write and restarts the interval.
    AutoSaving = true;
    AutoSaveTimer->stop();
    Saving = true;
    // The result is not used. A failure has already been shown by WriteDocumentFile, and Modified
    // is left as it was.
    SaveToFile(target);
    Saving = false;
    AutoSaving = false;
    AutoSaveTimer->start();
    setUpdatesEnabled(true);
}

void TMainForm::OpenDocumentFile(const QString &given)
{
    if (Modified) {
        const int answer = plat::MessageBox(iniText(QStringLiteral("MainMessage"), QStringLiteral("FileSave")),
                                            iniText(QStringLiteral("MainMessage"), QStringLiteral("FileSaveCaption")),
                                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, this);
        // Cancel keeps the open document as it is.
        if (answer != plat::IDYES && answer != plat::IDNO)
            return;
        if (answer == plat::IDYES) {
            // Modified is cleared before the write handler runs and set back whenever the save
            // does not happen.
            Modified = false;
            // Saved whatever the work space holds; a save that did not
            // happen keeps the document and stops the open.
            if (!m_workLabel || !WriteDocumentHandler || !WriteDocumentHandler(this)) {
                Modified = true;
                return;
            }
        }
    }
    // An empty path means the user is asked through the file dialog; no handler or a cancel ends
    // the open.
    QString path = given;
    if (path.isEmpty()) {
        FileDialogRequest request;
        request.filter = iniText(QStringLiteral("OpenSave"), QStringLiteral("FileFilter"));
        request.defaultExt = iniText(QStringLiteral("OpenSave"), QStringLiteral("FileExe"));
        path = FileDialogHandler ? FileDialogHandler(this, request) : QString();
        if (path.isEmpty())
            return;
    }
    if (!ReadDocumentFile(path))
        return; // the open document stays as it was
    // The view is set to 100 % after the read, which replaces the stored zoom that
    // ReadDocumentFile had put on the label and in the box.
    ZoomPercentBox->setCurrentText(QStringLiteral("100 %"));
    ApplyZoom(100);
    FitWorkSpaceToLabel(m_workLabel);
    QV_HistoryList1->AddFile(path);
    RefreshLabels();
    // The current page's tab switches the tool window and the work space
    // from the master to the label page.
    prvLabelWorkForm->RebuildTabs();
    prvLabelWorkForm->TabSet1Click(CurrentPage);
    // The opened document is as its file has it.
    Modified = false;
}

// ---- the document file ----------------------------------------------------

void TMainForm::copyDataList(int32_t code, const QString &documentPath)
{
    // Any code other than tcGuideLabel is treated as barcode and uses the barcode list; guide
    // labels use the data list.
    const bool barcode = code != tcGuideLabel;
    TSendDBName &list = barcode ? BarcodeListName : DataListName;
    // Only a temporary list that still exists is copied. A list with a real name is stored by that
    // name in the document and needs no copy.
    if (!LabelDocument::IsTemporaryList(list.FileName) || !QFileInfo::exists(list.FileName))
        return;
    // The copy is named from the document path and the letter D or B, exactly as WriteDocumentFile
    // names the list it stores, so the reference in the file and the file beside it agree.
    const QString copy = LabelDocument::DerivedListName(documentPath, barcode ? QLatin1Char('B') : QLatin1Char('D'));
    // Memos stand in the memo file beside the table: it goes with the copy,
    // named as the copy's readers look for it.
    QString why;
    const QString memo = plat::db::memoFileOf(list.FileName);
    // The memo file is copied before the table, and either failure throws, which WriteDocumentFile
    // turns into a failed save.
    if (QFileInfo::exists(memo) && !copyWhole(memo, plat::db::memoFileOf(copy), why))
        throw plat::StreamWriteError(QStringLiteral("데이터 목록의 메모 파일을 복사할 수 없습니다: %1 (%2)")
                                         .arg(plat::pathInMessage(plat::db::memoFileOf(copy)), why));
    if (!copyWhole(list.FileName, copy, why))
        throw plat::StreamWriteError(
            QStringLiteral("데이터 목록을 복사할 수 없습니다: %1 (%2)").arg(plat::pathInMessage(copy), why));
    // On a real save the window switches to the copy, so later calls find no temporary list and
    // return early. During auto-save the window keeps the temporary list, and DataListCopied is
    // told which case happened.
    const bool switched = !AutoSaving;
    if (switched)
        list.FileName = copy;
    if (DataListCopied)
        DataListCopied(barcode, copy, switched);
}

void TMainForm::writePageBody(QIODevice &stream, plat::TTabSheet *page)
{
    // Only the page's direct TPanel controls are written; other controls are skipped.
    std::vector<plat::ControlContainer *> panels;
    for (plat::GraphicControl *c : page->controls())
        if (c->className() == QLatin1String("TPanel"))
            panels.push_back(static_cast<plat::ControlContainer *>(c));
    // The panel count is stored minus one: three panels write 2, and a page with none writes -1.
    WriteStreamInteger(stream, int32_t(panels.size()) - 1);
    // m_writingPath is set by WriteDocumentFile for the length of one write; copyDataList receives
    // it as the document path for each list object the panel writes.
    const QString path = m_writingPath;
    for (plat::ControlContainer *panel : panels) {
        WriteStreamInteger(stream, LabelDocument::kPanelCode);
        plat::writeComponent(stream, *panel);
        WritePanelObjects(stream, *panel, false, [this, path](int32_t code) { copyDataList(code, path); });
    }
}

// The whole document is built in memory first. The file on disk is touched only when every part
// was written without error.
bool TMainForm::WriteDocumentFile(const QString &path)
{
    if (!m_workLabel)
        return false;
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    m_writingPath = path;
    // The current zoom is kept, then the label is set to 100 % so stored geometry does not depend
    // on the view. The kept value is written into the file and restored afterwards.
    const int z = m_workLabel->ZoomPercent();
    bool ok = true;
    QString reason;
    // StoreWorkSpaceObjects runs before the panels are written and LoadPanelObjects(false) after,
    // whether or not writing succeeded.
    StoreWorkSpaceObjects();
    m_workLabel->SetZoomPercent(100);
    try {
        // Order in the stream: version, tag, data list file and table, barcode list file and
        // table, zoom, work label, then each master page and then each label page, each as code,
        // tab caption and body.
        WriteStreamInteger(stream, LabelDocument::kVersion);
        WriteStreamString(stream, QLatin1String(LabelDocument::kTag));
        // A temporary list is stored under the name its copy will have beside the document, e.g.
        // for path P and the data list, DerivedListName(P, 'D').
        const auto listName = [&path](const QString &file, QChar letter) {
            return LabelDocument::IsTemporaryList(file) ? LabelDocument::DerivedListName(path, letter) : file;
        };
        WriteStreamString(stream, listName(DataListName.FileName, QLatin1Char('D')));
        WriteStreamString(stream, DataListName.TableName);
        WriteStreamString(stream, listName(BarcodeListName.FileName, QLatin1Char('B')));
        WriteStreamString(stream, BarcodeListName.TableName);
        WriteStreamInteger(stream, z);
        plat::writeComponent(stream, *m_workLabel);
        for (int i = 0; i < MasterPageControl->PageCount(); ++i) {
            WriteStreamInteger(stream, LabelDocument::kMasterPageCode);
            LabelDocument::WriteTabSheet(stream, MasterPageControl->Pages(i)->Caption());
            writePageBody(stream, MasterPageControl->Pages(i));
        }
        for (int i = 0; i < LabelPageControl->PageCount(); ++i) {
            WriteStreamInteger(stream, LabelDocument::kLabelPageCode);
            LabelDocument::WriteTabSheet(stream, LabelPageControl->Pages(i)->Caption());
            writePageBody(stream, LabelPageControl->Pages(i));
        }
    } catch (const plat::StreamWriteError &e) {
        ok = false;
        reason = e.message();
    } catch (const plat::StreamReadError &e) {
        ok = false;
        reason = e.message();
    }
    if (Saving)
        m_workLabel->Invalidate();
    m_workLabel->SetZoomPercent(uint16_t(z));
    LoadPanelObjects(false);
    m_writingPath.clear();
    if (ok) {
        // The old file is replaced only by a whole new one.
        plat::db::ReplaceFile file(path);
        // A short write or failed commit leaves the old file as it was, and the ReplaceFile error
        // becomes the reason shown.
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!ok)
            reason = file.errorString();
    }
    if (!ok)
        plat::ShowMessage(LabelDocument::saveErrorMessage(path, reason));
    return ok;
}

bool TMainForm::ReadDocumentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        plat::ShowMessage(QStringLiteral("[") + plat::pathInMessage(path) + QStringLiteral("] 파일을 열 수 없습니다."));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // Files in the older format are recognised from their bytes and handed to ReadLegacyDocument,
    // whose result is returned as is.
    if (OldDocument::IsOldDocument(bytes))
        return ReadLegacyDocument(path, bytes);
    RegisterStreamClasses();
    LabelDocument::LabelDocumentData data;
    // The file is fully parsed into data before the window is touched. An older or damaged file
    // only shows a message and returns false, and the open document stays.
    switch (LabelDocument::ReadDocument(bytes, data)) {
    case LabelDocument::ReadResult::Ok:
        break;
    case LabelDocument::ReadResult::OlderFormat:
        plat::ShowMessage(LabelDocument::olderFormatMessage());
        return false;
    case LabelDocument::ReadResult::Damaged:
        plat::ShowMessage(LabelDocument::damagedMessage());
        return false;
    }

    setUpdatesEnabled(false);
    // The list names replace the window's; their conditions stay.
    DataListName.FileName = data.dataList.FileName;
    DataListName.TableName = data.dataList.TableName;
    BarcodeListName.FileName = data.barcodeList.FileName;
    BarcodeListName.TableName = data.barcodeList.TableName;
    const QString folder = QFileInfo(path).absolutePath();
    for (TSendDBName *list : {&DataListName, &BarcodeListName}) {
        const QString p = list->FileName;
        // A list is left as stored when its name is empty, contains "noname" in any letter case,
        // or exists at the stored path.
        if (p.isEmpty() || p.toLower().contains(QLatin1String("noname")) || QFileInfo::exists(p))
            continue;
        // A list beside the document is taken (its name may carry another
        // system's folder, and other letter case: x.Dbl is x.DBL there).
        QString fileName = p;
        // Backslashes become slashes so that QFileInfo takes the last part of a Windows path:
        // C:\Jobs\x.Dbl gives x.Dbl.
        fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString beside = plat::findNoCase(folder, QFileInfo(fileName).fileName());
        // When nothing matches beside the document, one message is shown per list and the stored
        // name is kept.
        if (!beside.isEmpty() && QFileInfo(beside).isFile())
            list->FileName = beside;
        else
            plat::ShowMessage(LabelDocument::missingListMessage(p, list == &BarcodeListName));
    }

    // The old document is torn down in full (work space, label, master and label pages) before the
    // new label is made.
    ClearWorkSpace();
    delete m_workLabel;
    m_workLabel = nullptr;
    DeleteMasterPages();
    DeleteLabelPages();

    // The new label takes the parsed label size; the parsed label is then dropped, and only its
    // size is used.
    makeWorkLabel(data.workLabel->TakeLabelSize());
    // The stocks with artwork show it again, as on a new sheet.
    const SheetPicture artwork = StockBackArtwork(m_workLabel->LabelSize()->LabelCode());
    if (!artwork.Empty())
        m_workLabel->SetBackImage(artwork);
    m_workLabel->SetLeft(0);
    m_workLabel->SetTop(0);
    m_workLabel->SendToBack();
    data.workLabel.reset();

    EditingMaster = false;
    // A document tagged as having no master gets a new master page. EditingMaster is true only
    // when the file holds master pages.
    if (data.tag == QLatin1String(LabelDocument::kTagWithoutMaster))
        CreateMasterPage();
    const auto place = [](TMainPageControl *control, std::vector<LabelDocument::PageData> &pages) {
        for (LabelDocument::PageData &page : pages) {
            plat::TTabSheet *sheet = control->AddPage(page.caption);
            for (auto &panel : page.panels)
                panel.release()->SetParent(sheet);
        }
    };
    if (!data.masterPages.empty())
        EditingMaster = true;
    place(MasterPageControl, data.masterPages);
    place(LabelPageControl, data.labelPages);
    RepairAllPages();
    m_workLabel->ScreenMasterPageControl = MasterPageControl;
    m_workLabel->SetZoomPercent(uint16_t(data.zoom));
    ZoomPercentBox->setCurrentText(zoomText(data.zoom));
    ConnectDocumentLists();

    // Position, page count and undo history start afresh for the opened document, with label and
    // page 1 current.
    DocumentPath = path;
    CurrentLabel = 1;
    CurrentPage = 1;
    PageCount = LabelPageControl->PageCount();
    UndoIndex = 0;
    DeleteUndoFiles();
    LoadSpecialOffsets();
    LookUpSheetCatalogue();
    ShowSheetCaption();
    ShowStatusBar();
    LoadPanelObjects(true);
    SheetToolNewSheet();
    setWindowTitle(captionWithPath(path));
    setUpdatesEnabled(true);
    return true;
}

void TMainForm::LookUpSheetCatalogue()
{
    // Without the database module or a work label, the document's stored sheet geometry is kept.
    if (!DBModule || !m_workLabel)
        return;
    TQV_LabelSize &doc = *m_workLabel->LabelSize();
    SheetStock stock;
    try {
        // The code is a bound value, never part of the statement.
        DBModule->openCatalogueQuery(SheetCatalogue::byCode(doc.LabelCode()));
        if (DBModule->SpecQuery.recordCount() == 0)
            return; // not in the catalogue: the document's own geometry stands
        DBModule->SpecQuery.first();
        stock = readSheetStock(DBModule->SpecQuery);
    } catch (const std::exception &) {
        return;
    }
    // Catalogue sizes are divided by 25.4 to get inches: a 50.8 mm stock width gives 2.0.
    const double width = stock.width / 25.4;
    // Nothing changes when the widths match exactly or the label has no index frame.
    if (width == doc.Width() || !m_workLabel->IndexFrameFlag)
        return;
    // For stock code V1120, the whole sheet geometry is taken from the catalogue. For any other
    // stock, the index frame is turned by swapping left with top and width with height.
    if (doc.LabelCode().toUpper() == QLatin1String("V1120")) {
        doc.SetPageWidth(stock.pageWidth / 25.4);
        doc.SetPageHeight(stock.pageHeight / 25.4);
        doc.SetColumns(uint16_t(stock.columns));
        doc.SetRows(uint16_t(stock.rows));
        doc.SetWidth(width);
        doc.SetHeight(stock.height / 25.4);
        doc.SetHorizSpace(float(stock.columnGap / 25.4));
        doc.SetVertSpace(float(stock.rowGap / 25.4));
        doc.SetTopMargin(float(stock.topMargin / 25.4));
        doc.SetBottomMargin(float(stock.bottomMargin / 25.4));
        doc.SetLeftMargin(float(stock.leftMargin / 25.4));
        doc.SetRightMargin(float(stock.rightMargin / 25.4));
    } else {
        std::swap(m_workLabel->IndexFrameLeft, m_workLabel->IndexFrameTop);
        std::swap(m_workLabel->IndexFrameWidth, m_workLabel->IndexFrameHeight);
    }
}
