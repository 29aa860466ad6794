#pragma once
// Common ground of the old object classes: a graphic control that is only
// ever read from an old document and never shown, with the class library's
// control properties in their stream order (Tag, Left, Top, Width, Height,
// Cursor, Hint, HelpType, HelpKeyword, HelpContext).
#include "platform/GraphicControl.h"
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"

enum THelpType : uint8_t { htKeyword, htContext };
enum TOldDragMode : uint8_t { dmManualOld, dmAutomaticOld };

class OldControl : public plat::GraphicControl {
public:
    explicit OldControl(plat::Component *owner = nullptr) : plat::GraphicControl(owner) {}
    const plat::PropertyList &publishedProperties() const override;

    THelpType HelpType = htContext;
    QString HelpKeyword;
    // Stored values of the class library's properties that no reader uses.
    int Align = 0;
    plat::TCursor DragCursor = plat::crDrag;
    int DragMode = 0;
    bool ParentShowHint = true;
};

const plat::PropertyList &oldControlProperties();
const QStringList &helpTypeNames();
const QStringList &oldDragModeNames();
const QStringList &oldDragKindNames();
const QStringList &oldBiDiModeNames();
const QStringList &oldAnchorNames();

// A component reference by the name the stream gives it; empty for nil.
// Another kind of value is a read error.
QString readReferenceName(plat::ValueReader &r);

// Accessors of the members above for the property lists of derived classes.
template <class T, class M>
auto oldGet(M OldControl::*m)
{
    return [m](const T &t) -> M { return t.*m; };
}
template <class T, class M>
auto oldSet(M OldControl::*m)
{
    return [m](T &t, M v) { t.*m = v; };
}
