/*
 * Fills a LabelGeometry from a comma list through one function-local area that persists between
 * calls, so a later short list inherits the tail of an earlier one; the other functions round or
 * print single positions.
 */
#include "cdlabel/LabelGeometry.h"

#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/QV_Commlib.h"

namespace sorvane {

namespace {
LabelGeometry &area()
{
    static LabelGeometry a{};
    return a;
}
} // namespace

bool ParseLabelGeometry(LabelGeometry &destination, const QString &text, QString *badItem)
{
    // The list is parsed into a copy, so a bad item returns before the kept area or the
    // destination is touched.
    LabelGeometry next = area();
    QString rest = text;
    int pos = 0;
    while (!rest.isEmpty()) {
        const QString item = SplitToken(rest, QStringLiteral(","));
        const std::optional<double> value = plat::StrToFloat(item);
        if (!value) {
            if (badItem)
                *badItem = item;
            return false;
        }
        if (pos < kGeometrySize)
            next[pos] = *value;
        ++pos;
    }
    area() = next;
    destination = next;
    return true;
}

void ResetLabelGeometryArea()
{
    area().fill(0.0);
}

int GeometryGroup(const LabelGeometry &g)
{
    return plat::Round(g[gpGroup]);
}

int GeometryLabelNumber(const LabelGeometry &g)
{
    return plat::Round(g[gpLabelNumber]);
}

QString LabelNumberKey(double labelNumber)
{
    return plat::FloatToStr(labelNumber);
}

} // namespace sorvane
