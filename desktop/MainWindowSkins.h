#pragma once
// Skins and tool-bar tiles of the two main windows: ten skins of our own
// (Qt style sheets) chosen from the View menu and remembered in the program's
// INI file as [SkinNo] SkinNo, and the tiles of RESOURCE.DLL painted behind
// the tool bars.
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace skins {

// Tag of the item that wears no skin.
constexpr int kPlainSkin = 13;

// Style sheet of skin tag 1 .. 10; empty for any other tag (no skin).
QString StyleSheet(int tag);

// Adds the items of the skin menu: itemText(n) for tags 1 .. 10, a separator
// and "기본스킨" (tag 13), each checkable, in one group, calling chosen with
// the item. The plain item starts checked.
QList<QAction *> AddSkinItems(QMenu *menu, const std::function<QString(int)> &itemText,
                              const std::function<void(QAction *)> &chosen);

// Wears skin tag on window (13 or an unknown tag: none) and checks its item.
// Returns the tag worn (13 for none).
int ApplySkin(QWidget *window, const QList<QAction *> &items, int tag);

// [SkinNo] SkinNo of the INI file; 0 when missing or not a number.
int StoredSkin(const QString &iniFile);
// Writes tag to [SkinNo] SkinNo.
void StoreSkin(const QString &iniFile, int tag);

// Paints first, middle (tiled) and last behind bar: left and right caps of a
// horizontal bar, top and bottom of a vertical one. Replaces earlier tiles.
void SetBarTiles(QWidget *bar, const QImage &first, const QImage &middle, const QImage &last, bool vertical);

// Tile set n of RESOURCE.DLL on the three bars (any may be null): "TBACK_LEFT_",
// "TBACK_", "TBACK_RIGHT_" on the top and style bars, "LBACK_TOP_", "LBACK_",
// "LBACK_BOTTOM_" on the left bar, each followed by n.
void LoadBarTiles(QWidget *topBar, QWidget *styleBar, QWidget *leftBar, int tileSet);

} // namespace skins
