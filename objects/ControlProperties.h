#pragma once
// Published properties of the class library's controls that the design
// objects keep only to write them back as read. A kind derives from the
// ones it streams and names them in its own description, in its stream
// order (as objects/BarcodeProperties.h does for what barcodes share).
#include "platform/Align.h"
#include "platform/ComponentRef.h"
#include "platform/GraphicControl.h"

#include <QStringList>

enum TDragMode : uint8_t { dmManual, dmAutomatic };
const QStringList &dragModeNames();

// Align (alNone).
class AlignProperty {
public:
    plat::TAlign Align() const { return FAlign; }
    void SetAlign(plat::TAlign v) { FAlign = v; }

private:
    plat::TAlign FAlign = plat::alNone;
};

// DragCursor (crDrag), DragMode (dmManual).
class DragProperties {
public:
    plat::TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(plat::TCursor v) { FDragCursor = v; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode v) { FDragMode = v; }

private:
    plat::TCursor FDragCursor = plat::crDrag;
    TDragMode FDragMode = dmManual;
};

// PopupMenu, a reference held by Holder (a component): Holder's
// notification forgets it when its component is freed.
template <class Holder>
class PopupMenuProperty {
public:
    plat::Component *PopupMenu() const { return FPopupMenu.get(); }
    void SetPopupMenu(plat::Component *c) { FPopupMenu.set(static_cast<Holder *>(this), c); }

protected:
    plat::ComponentRef FPopupMenu;
};

// ParentColor, true unless the kind starts it otherwise.
class ParentColorProperty {
public:
    explicit ParentColorProperty(bool initial = true) : FParentColor(initial) {}
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v) { FParentColor = v; }

private:
    bool FParentColor;
};

// mpLeft, mpTop, mpHeight, mpWidth (0).
class MpPlaceProperties {
public:
    double mpLeft() const { return FmpLeft; }
    void SetmpLeft(double v) { FmpLeft = v; }
    double mpTop() const { return FmpTop; }
    void SetmpTop(double v) { FmpTop = v; }
    double mpHeight() const { return FmpHeight; }
    void SetmpHeight(double v) { FmpHeight = v; }
    double mpWidth() const { return FmpWidth; }
    void SetmpWidth(double v) { FmpWidth = v; }

private:
    double FmpLeft = 0, FmpTop = 0, FmpHeight = 0, FmpWidth = 0;
};
