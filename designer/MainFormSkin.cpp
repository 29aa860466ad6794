// Skins of the main window and the tiles of its tool bars (MainWindowSkins).
#include "designer/MainForm.h"

#include "desktop/MainWindowSkins.h"
#include "sheet/QV_Commlib.h"

#include <QAction>
#include <QMenu>

// Adds the skin submenu under N19. The first lambda turns an item number n into a name such as
// SKIN3. The second sends the clicked action to Skin_1Click.
void TMainForm::buildSkinMenu()
{
    mnSkin = N19->addMenu(QStringLiteral("스킨"));
    mnSkin->setObjectName(QStringLiteral("mnSkin"));
    SkinItems = skins::AddSkinItems(
        mnSkin, [](int n) { return QStringLiteral("SKIN%1").arg(n); }, [this](QAction *a) { Skin_1Click(a); });
}

void TMainForm::LoadToolBarTiles(int tileSet)
{
    // Tiles load only while ApplyStartSkin holds this gate open, so any other call returns without
    // touching the three bars.
    if (!TileLoadAllowed)
        return;
    skins::LoadBarTiles(pnl_TopTools, pnl_StyleTools, pnl_LeftTools, tileSet);
}

void TMainForm::ApplySkin(int skin)
{
    CurrentSkin = skins::ApplySkin(this, SkinItems, skin);
}

void TMainForm::Skin_1Click(QAction *item)
{
    // The action's data holds the skin number. It is stored before it is applied, so the choice is
    // read back by ApplyStartSkin on the next start.
    const int tag = item->data().toInt();
    skins::StoreSkin(IniFileName, tag);
    ApplySkin(tag);
}

void TMainForm::ApplyStartSkin()
{
    const int skin = skins::StoredSkin(IniFileName);
    // A stored value of zero or less means no skin was chosen, so no tiles load and the default
    // look stays.
    if (skin <= 0)
        return;
    // The gate opens only around this one load and closes again afterwards, so later
    // LoadToolBarTiles calls do nothing.
    TileLoadAllowed = true;
    LoadToolBarTiles(3);
    ApplySkin(skin);
    TileLoadAllowed = false;
}
