// Small commands of the main window's menus: the change of label stock and
// the options dialog.
#include "designer/MainForm.h"

#include "desktop/Property_frm.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QMenu>

void TMainForm::buildOptionCommands()
{
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    N3->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    buildZoomMenus();
    buildSkinMenu();
}

void TMainForm::buildZoomMenus()
{
    // The fixed zoom steps of the View menu: "확대", "축소" and the original size.
    auto *zoomIn = new QMenu(QStringLiteral("확대"), N19);
    zoomIn->setObjectName(QStringLiteral("mnZoomIn"));
    auto *zoomOut = new QMenu(QStringLiteral("축소"), N19);
    zoomOut->setObjectName(QStringLiteral("mnZoomOut"));
    const auto move = [this](QMenu *to, QAction *item, const QString &caption) {
        N19->removeAction(item);
        to->addAction(item);
        item->setText(caption);
    };
    move(zoomIn, N1401, QStringLiteral("140"));
    move(zoomIn, N1801, QStringLiteral("180"));
    move(zoomIn, N2001, QStringLiteral("200"));
    move(zoomIn, N2501, QStringLiteral("250"));
    move(zoomIn, N3001, QStringLiteral("300"));
    move(zoomOut, N801, QStringLiteral("80"));
    move(zoomOut, N601, QStringLiteral("60"));
    N19->removeAction(N1001);
    N1001->setText(QStringLiteral("원본크기로(100%)"));
    QAction *first = N19->actions().value(0);
    N19->insertMenu(first, zoomIn);
    N19->insertMenu(first, zoomOut);
    N19->insertAction(first, N1001);
}

void TMainForm::N3Click()
{
    KeepDataLists = true;
    newBtnClick();
    RefreshLabels();
    KeepDataLists = false;
}

void TMainForm::mnPropertyClick()
{
    FinishTextEdit();
    TPropertyForm dlg(this);
    if (plat::runModal(dlg) != plat::mrOk)
        return;
    ApplyPropertyForm(dlg, Options, AutoSaveTimer, QV_HistoryList1);
    // The clip-art folder is read again at the next start.
}
