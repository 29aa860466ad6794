// Window life, skins and the tool-bar pictures of RESOURCE.DLL.
#include "cdlabel/MainForm.h"

#include "desktop/MainWindowSkins.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

namespace sorvane {

void TMainForm::FormShow()
{
    Timer1->start();
    pnl_work->setFocus();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::FormDestroy()
{
    Timer1->stop();
    AutoSaveTimer->stop();
}

void TMainForm::ApplyCdSkin(int skin)
{
    CurrentSkin = skins::ApplySkin(this, SkinItems, skin);
}

void TMainForm::LoadCdToolBarTiles(int tileSet)
{
    if (!TileLoadingEnabled)
        return;
    skins::LoadBarTiles(pnl_TopTools, pnl_StyleTools, pnl_LeftTools, tileSet);
    update();
}

void TMainForm::miSkin1Click(QAction *item)
{
    const int tag = item->data().toInt();
    skins::StoreSkin(IniFileName, tag);
    ApplyCdSkin(tag);
    // Tiles load only during the window's creation: a skin chosen here
    // leaves them as they are.
    LoadCdToolBarTiles(tag);
}

void TMainForm::LoadCdToolButtonImages()
{
    // A picture missing from RESOURCE.DLL leaves its button without one.
    const auto load = [](QToolButton *b, const QString &name) {
        const QImage img = plat::ResourceBundle::picture(name);
        if (!img.isNull())
            b->setIcon(QIcon(QPixmap::fromImage(img)));
    };
    for (QWidget *panel : {pnl_Icon3, pnl_Icon2, pnl_Icon1}) {
        const bool left = panel == pnl_Icon3;
        for (QToolButton *b : panel->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            if (b->property("Tag").toInt() == 10)
                load(b, left ? QStringLiteral("ICON_LSEPERATE") : QStringLiteral("ICON_TSEPERATE"));
            else
                load(b, b->property("picture").toString());
        }
    }
}

} // namespace sorvane
