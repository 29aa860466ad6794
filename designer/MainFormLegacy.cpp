// Opening label documents of the older layout.
#include "designer/LabelDocument.h"
#include "designer/MainForm.h"

#include "legacy/OldDocument.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/GraphicControl.h"
#include "platform/PageControl.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QFileInfo>

namespace {

QString fileNotFound(const QString &path)
{
    QString text = ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("FileNotFound"));
    return text.replace(QLatin1String("%s"), path);
}

} // namespace

bool TMainForm::ReadLegacyDocument(const QString &path, const QByteArray &bytes)
{
    OldDocument::ConvertedDocument doc;
    // When the old document cannot be read, the damaged-document message is shown and nothing of
    // the current work space has been touched yet, so the open document stays as it was.
    if (!OldDocument::Read(bytes, path, doc)) {
        plat::ShowMessage(LabelDocument::damagedMessage());
        return false;
    }

    // Drawing stays off until just before the only later return, which turns it back on once the
    // whole document is in place.
    setUpdatesEnabled(false);
    ClearWorkSpace();
    // The previous work label is destroyed and the pointer nulled before the page panels go, and
    // makeWorkLabel then builds a fresh one from the converted label size.
    delete m_workLabel;
    m_workLabel = nullptr;
    DeleteMasterPages();
    DeleteLabelPages();
    makeWorkLabel(std::move(doc.labelSize));
    m_workLabel->SetLeft(0);
    m_workLabel->SetTop(0);
    m_workLabel->SendToBack();

    // The lists of the old document are its copies beside it; conditions stay.
    for (TSendDBName *list : {&DataListName, &BarcodeListName}) {
        // Both list names are emptied first, so a list the old document does not name is left
        // empty instead of keeping the previous document's file.
        list->FileName.clear();
        list->TableName.clear();
    }
    for (const OldDocument::ListCopy &copy : doc.lists) {
        // A copy that is missing is reported by its path and skipped, leaving that list empty.
        if (!copy.exists) {
            plat::ShowMessage(fileNotFound(copy.path));
            continue;
        }
        // When two copies are of the same kind, the later one overwrites the earlier.
        TSendDBName &list = copy.barcode ? BarcodeListName : DataListName;
        list.FileName = copy.path;
        list.TableName = QFileInfo(copy.path).fileName();
    }

    ToolCode = 0; // a converted text box disarms the tool
    EditingMaster = false;
    ResetPages();
    m_workLabel->ScreenMasterPageControl = MasterPageControl;
    // Each converted object leaves the document's ownership only when label panel 1 exists;
    // without it they stay in doc and go with it on return.
    if (plat::ControlContainer *panel = GetLabelPanel(1, false))
        for (auto &object : doc.objects)
            object.release()->SetParent(panel);
    m_workLabel->SetZoomPercent(doc.zoom);
    ConnectDocumentLists();

    DocumentPath = path;
    CurrentLabel = 1;
    CurrentPage = 1;
    PageCount = LabelPageControl->PageCount();
    LoadSpecialOffsets();
    ShowSheetCaption();
    ShowStatusBar();
    LoadPanelObjects(true);
    SheetToolNewSheet();
    setWindowTitle(ReadIniString(IniFileName, QStringLiteral("MenuCaption"), QStringLiteral("MainForm")) +
                   QStringLiteral("  ( ") + path + QStringLiteral(" )"));
    setUpdatesEnabled(true);
    return true;
}
