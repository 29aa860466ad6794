/*
 * Opens a fixed-size window whose text browser fills it and shows the barcode help page found
 * under the program folder. When that page is missing, it shows a message instead; PagePath
 * records which case happened.
 */
#include "objects/BarcodeHelp_Frm.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QTextBrowser>
#include <QUrl>

TBarcodeHelpFrm::TBarcodeHelpFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("BarcodeHelpFrm"));
    setName(QStringLiteral("BarcodeHelpFrm"));
    setWindowTitle(QStringLiteral("BarcodeHelpFrm"));
    setFixedSize(677, 446);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(0, 0, 677, 446);
    // Pages we ship only: links to other sites open in the user's browser.
    WebBrowser1->setOpenExternalLinks(true);
    PagePath = plat::findNoCase(plat::programFolder(), QStringLiteral("Help/Barcode/Barcode.htm"));
    // An empty PagePath means the page was not found, and the browser is left without a source.
    if (!PagePath.isEmpty())
        WebBrowser1->setSource(QUrl::fromLocalFile(PagePath));
    else
        plat::ShowMessage(QStringLiteral("바코드 색상에 관한 도움말을 찾을 수 없습니다."));
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}
