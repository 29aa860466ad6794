#pragma once
// A label document our writer cannot make: for the tests of its reader and
// as a seed of the fuzz harnesses.
#include "designer/LabelDocument.h"
#include "desktop/ObjectRecord.h"
#include "platform/PublishedProperties.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Common.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QByteArray>
#include <functional>

namespace unwritable {

// A label document without panels: a sheet of 2 x 3 labels of 2 x 1 inches
// on A4, first changed by spoil.
inline QByteArray documentWithStock(int32_t version, const std::function<void(TQV_LabelSize &)> &spoil)
{
    TQV_WorkLabel sheet;
    TQV_LabelSize &l = *sheet.LabelSize();
    l.SetRows(2);
    l.SetColumns(3);
    l.SetWidth(2);
    l.SetHeight(1);
    l.SetPageWidth(8.27);
    l.SetPageHeight(11.69);
    if (spoil)
        spoil(l);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WriteStreamInteger(out, version);
    WriteStreamString(out, QLatin1String(LabelDocument::kTagWithoutMaster));
    for (int i = 0; i < 4; ++i)
        WriteStreamString(out, QString());
    WriteStreamInteger(out, 100);
    plat::writeComponent(out, sheet);
    WriteStreamInteger(out, LabelDocument::kLabelPageCode); // one page without panels
    LabelDocument::WriteTabSheet(out, QStringLiteral("Page_1"));
    WriteStreamInteger(out, -1);
    return out.data();
}

} // namespace unwritable
