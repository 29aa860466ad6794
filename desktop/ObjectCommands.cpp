/*
 * Helpers for design-object commands: the bounds of a picture turned by a quarter, a shape kind
 * chosen by matching the shape box's text against INI texts, a repaint after a style change that
 * refreshes a text box's cached picture first, and alignment of several controls along one axis.
 */
#include "desktop/ObjectCommands.h"

#include "objects/QV_TextEdit.h"
#include "platform/GraphicControl.h"
#include "platform/Numbers.h"
#include "sheet/QV_Commlib.h"

#include <algorithm>

using namespace plat;

QRect QuarterTurnedPictureBounds(const QRect &b)
{
    // Halves are cut by integer division. For b at (10, 20) sized 41×21: cx = 30, cy = 30, so the
    // result is left 20, top 10, sized 21×41.
    const int cx = b.left() + b.width() / 2, cy = b.top() + b.height() / 2;
    return QRect(cx - b.height() / 2, cy - b.width() / 2, b.height(), b.width());
}

bool ApplyShapeKindText(TQV_OstrelShape &shape, const QString &text)
{
    struct Kind {
        const char *key;
        int kind; // -1: transparent
    };
    static const Kind order[] = {{"mstLine", mstLine},         {"mstDLine", mstDLine},     {"mstVLine", mstVLine},
                                 {"mstRoundRect", mstRoundRect}, {"mstEllipse", mstEllipse}, {"mstCircle", mstCircle},
                                 {"mstRectangle", mstRectangle}, {"mstTransparent", -1}};
    for (const Kind &k : order) {
        // The texts are read from the INI file on every call, one per kind, until one matches.
        const QString kindText = ReadIniString(IniFileName, QStringLiteral("ShapeCombo"), QLatin1String(k.key));
        // Only the line text must match exactly; for the others, surrounding spaces on either side
        // are ignored.
        const bool same = k.kind == mstLine ? text == kindText : text.trimmed() == kindText.trimmed();
        if (!same)
            continue;
        // Transparent leaves the shape's kind as it was and changes only its brush.
        if (k.kind < 0) {
            shape.Brush().SetColor(clWhite);
            shape.Brush().SetStyle(bsClear);
        } else {
            shape.SetShape(TQVMultiShapeType(k.kind));
        }
        shape.Invalidate();
        return true;
    }
    return false;
}

void RefreshObjectLook(GraphicControl *c)
{
    if (auto *box = dynamic_cast<TQV_TextEdit *>(c))
        box->RenderToMetafile();
    c->Invalidate();
}

bool RestyleObjects(const QList<plat::GraphicControl *> &objects,
                    const std::function<bool(plat::GraphicControl *)> &change)
{
    bool changed = false;
    for (GraphicControl *c : objects) {
        // An object that change reports as untouched is not repainted and does not count.
        if (!change(c))
            continue;
        RefreshObjectLook(c);
        changed = true;
    }
    return changed;
}

void AlignControls(const QList<plat::GraphicControl *> &controls, TObjAlign how,
                   const std::function<void(plat::GraphicControl *)> &moved)
{
    const bool centre = how == oaLRCenter || how == oaTBCenter;
    const bool horizontal = how == oaLeft || how == oaRight || how == oaLRCenter;
    // lo starts high, so the smallest start wins. Example: left 10 width 30 and left 50 width 20
    // give lo 10, hi 70; right puts them at 40 and 50; centre puts them at 40 − 15 = 25 and 40 −
    // 10 = 30.
    int lo = 10000, hi = centre ? 0 : 1;
    for (const plat::GraphicControl *c : controls) {
        const int start = horizontal ? c->Left() : c->Top();
        const int extent = horizontal ? c->Width() : c->Height();
        lo = std::min(lo, start);
        hi = std::max(hi, start + extent);
    }
    for (plat::GraphicControl *c : controls) {
        const int extent = horizontal ? c->Width() : c->Height();
        int to = 0;
        switch (how) {
        case oaLeft:
        case oaTop: to = lo; break;
        case oaRight:
        case oaBottom: to = hi - extent; break;
        case oaLRCenter:
        case oaTBCenter: to = (lo + hi) / 2 - extent / 2; break;
        }
        // Only the aligned axis changes; size and the other coordinate stay as they were.
        if (horizontal)
            c->SetBounds(to, c->Top(), c->Width(), c->Height());
        else
            c->SetBounds(c->Left(), to, c->Width(), c->Height());
        // moved sees each control after its own SetBounds, before the next control moves.
        if (moved)
            moved(c);
    }
}
