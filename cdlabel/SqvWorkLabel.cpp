/*
 * Keeps a label size whose Height, Width, PageWidth and PageHeight setters notify OnChange through
 * one shared helper, and publishes its fields and those of the owning work label as named property
 * lists. Both lists are function-local statics, so they are built on the first call and the same
 * list is returned afterwards. The size list maps BottomMargin onto TopMargin through the accessor
 * pair from the header.
 */
#include "cdlabel/SqvWorkLabel.h"

#include "platform/GraphicsProperties.h"

// Compares with exact double equality, so setting the value a field already holds stores nothing
// and raises no notification; for example, SetHeight(2.0) while Height is 2.0 returns at once. A
// real change is stored first, so OnChange sees the new value.
void TSqvLabelSize::change(double &field, double v)
{
    if (field == v)
        return;
    field = v;
    if (OnChange)
        OnChange();
}

// Copies only Height and Width; every other field of this size stays as it was. OnChange fires
// whenever it is set, even when both values already matched, unlike the setters.
void TSqvLabelSize::Assign(const TSqvLabelSize &source)
{
    Height = source.Height;
    Width = source.Width;
    if (OnChange)
        OnChange();
}

const plat::PropertyList &sqvLabelSizeProperties()
{
    using T = TSqvLabelSize;
    // These name lists are fetched on every call, but only the first call's lists go into the
    // static property list below.
    const QStringList &units = WorkLabel::measureUnitNames();
    const QStringList &shapes = WorkLabel::labelShapeNames();
    // Built once, on the first call; later calls skip the builder and return this same list.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TSqvLabelSize"))
            .string("LabelCode", [](const T &t) { return t.LabelCode; }, [](T &t, const QString &v) { t.LabelCode = v; })
            .floating("Height", [](const T &t) { return t.Height; }, &T::SetHeight)
            .floating("Width", [](const T &t) { return t.Width; }, &T::SetWidth)
            .enumeration("MeasureUnit", units, [](const T &t) { return t.MeasureUnit; },
                         [](T &t, uint8_t v) { t.MeasureUnit = v; })
            .integer("LabelsPerSheet", [](const T &t) { return t.LabelsPerSheet; }, [](T &t, uint16_t v) { t.LabelsPerSheet = v; })
            .integer("Columns", [](const T &t) { return t.Columns; }, [](T &t, uint16_t v) { t.Columns = v; })
            .integer("Rows", [](const T &t) { return t.Rows; }, [](T &t, uint16_t v) { t.Rows = v; })
            .single("LeftMargin", [](const T &t) { return t.LeftMargin; }, [](T &t, float v) { t.LeftMargin = v; })
            .single("TopMargin", [](const T &t) { return t.TopMargin; }, [](T &t, float v) { t.TopMargin = v; })
            .single("BottomMargin", &T::GetBottomMargin, &T::SetBottomMargin)
            .single("HorizSpace", [](const T &t) { return t.HorizSpace; }, [](T &t, float v) { t.HorizSpace = v; })
            .single("VertSpace", [](const T &t) { return t.VertSpace; }, [](T &t, float v) { t.VertSpace = v; })
            .floating("RectangleRadius", [](const T &t) { return t.RectangleRadius; },
                      [](T &t, double v) { t.RectangleRadius = v; })
            .enumeration("Shape", shapes, [](const T &t) { return t.Shape; }, [](T &t, uint8_t v) { t.Shape = v; })
            .color("Color", [](const T &t) { return t.Color; }, [](T &t, plat::TColor v) { t.Color = v; })
            .floating("PageWidth", [](const T &t) { return t.PageWidth; }, &T::SetPageWidth)
            .floating("PageHeight", [](const T &t) { return t.PageHeight; }, &T::SetPageHeight)
            .string("LabelKindType", [](const T &t) { return t.LabelKindType; },
                    [](T &t, const QString &v) { t.LabelKindType = v; })
            .build();
    return list;
}

TSqvWorkLabel::TSqvWorkLabel(plat::Component *owner) : OldWorkLabelBase(owner) {}

const plat::PropertyList &TSqvWorkLabel::publishedProperties() const
{
    // Built once per process on first use and shared by every TSqvWorkLabel. It starts from the
    // paint-box properties and passes the size-list function itself, not its result, to
    // describeOldWorkLabel.
    static const plat::PropertyList list = [] {
        auto b = plat::describe<TSqvWorkLabel>(QStringLiteral("TSqvWorkLabel"), &oldPaintBoxProperties());
        return describeOldWorkLabel(b, &sqvLabelSizeProperties).build();
    }();
    return list;
}
