// Sorvane's sample designs as the label-kind chooser reads them: any bytes
// read whole or not at all, and drawn into the thumbnail of the shipped
// product whose label number they name, with each product's thumbnail type.
#include "FuzzCommon.h"

#include "cdlabel/CdDesignFile.h"
#include "cdlabel/CdSampleThumbnail.h"
#include "cdlabel/SorvaneKindForm.h"
#include "desktop/ObjectRecord.h"
#include "platform/GraphicControl.h"
#include "sheet/QV_Commlib.h"

using namespace sorvane;

namespace {

// The shipped products that show samples.
std::vector<LabelGeometry> products()
{
    std::vector<LabelGeometry> list;
    const QString dat = vlfuzz::sourcePath(QStringLiteral("data/Sorvane.Dat"));
    for (const QString &item : ReadKindItems(dat)) {
        LabelGeometry g{};
        if (ParseLabelGeometry(g, ReadIniString(dat, QStringLiteral("LabelCode"), item.trimmed()))
            && SampleThumbnailTypeOf(g) != sttNone)
            list.push_back(g);
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<LabelGeometry> shipped = (vlfuzz::env(), RegisterStreamClasses(), products());
    vlfuzz::env();
    vlfuzz::check(!shipped.empty(), "no shipped product shows samples");
    const QByteArray bytes = vlfuzz::bytes(data, size);
    CdDesignFile::DesignData design;
    const bool whole = CdDesignFile::ReadDesign(bytes, design) == CdDesignFile::ReadResult::Ok;
    for (const LabelGeometry &g : shipped) {
        const int type = SampleThumbnailTypeOf(g);
        const bool ofProduct = whole && design.labelNumber == GeometryLabelNumber(g);
        // Other products are tried too, but only for inputs that name them.
        if (!ofProduct && whole)
            continue;
        const QImage thumb = SampleThumbnail(bytes, g, type);
        vlfuzz::check(thumb.isNull() != ofProduct, "a thumbnail for a design that is not the product's whole design");
        if (!thumb.isNull())
            vlfuzz::check(thumb.width() <= 4000 && thumb.height() <= 4000, "thumbnail out of bounds");
        if (!whole)
            break;
    }
    return 0;
}
