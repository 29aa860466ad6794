/*
 * Reads CD design files of the older layout into an OldDesign, one or two side records long. Read
 * checks each side code, zoom and paper origin, then readObjects reads every old object from its
 * component stream and converts it into a current object shifted by the paper origin. Any damage
 * throws StreamReadError through damaged(). Read catches it and returns false, and out is assigned
 * only after a complete read. RegisterOldCdClasses maps the old curved-label name to the current
 * class in the global registry.
 */
#include "cdlabel/OldCdDesign.h"

#include "cdlabel/CDRGuideLabel.h"
#include "cdlabel/SqvWorkLabel.h"
#include "desktop/ObjectRecord.h"
#include "legacy/GuideLabel.h"
#include "legacy/Image.h"
#include "legacy/Memo.h"
#include "legacy/OldDocument.h"
#include "legacy/ostrelShape.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "sheet/QV_Common.h"

#include <QBuffer>

namespace sorvane {

namespace OldCdDesign {

namespace {

const QString kOldCurvedName = QStringLiteral("TostrelLabel");

[[noreturn]] void damaged(const QString &what)
{
    throw plat::StreamReadError(what);
}

// A new label is placed from the old one, shifted by the paper origin, and takes its font, caption
// and auto-size flag.
std::unique_ptr<plat::GraphicControl> convertGuideLabel(const TGuideLabel &old, QPoint shift)
{
    auto label = std::make_unique<TQV_GuideLabel>();
    OldDocument::PlaceConverted(*label, old, shift);
    label->SetFont(old.Font());
    label->SetCaption(old.Caption);
    label->SetAutoSize(old.AutoSize);
    return label;
}

// The curved label takes both lines, both fonts and both line size values.
std::unique_ptr<plat::GraphicControl> convertCurvedLabel(const TQV_OstrelLabel &old, QPoint shift)
{
    auto label = std::make_unique<TQV_OstrelLabel>();
    OldDocument::PlaceConverted(*label, old, shift);
    label->SetLine1(old.Line1());
    label->SetLine2(old.Line2());
    label->SetLine1Font(old.Line1Font());
    label->SetLine2Font(old.Line2Font());
    label->SetLine1FontImsiSize(old.Line1FontImsiSize());
    label->SetLine2FontImsiSize(old.Line2FontImsiSize());
    return label;
}

// The old curved label is the current class under its older name.
std::unique_ptr<TQV_OstrelLabel> readOldCurvedLabel(QIODevice &stream)
{
    plat::ReadOptions options;
    // The old class name and the current one are both accepted, with case ignored.
    options.acceptClass = [](const QString &streamClass, const plat::Component &) {
        return streamClass.compare(kOldCurvedName, Qt::CaseInsensitive) == 0
               || streamClass.compare(QLatin1String("TQV_OstrelLabel"), Qt::CaseInsensitive) == 0;
    };
    return OldDocument::ReadOldObject<TQV_OstrelLabel>(stream, options);
}

void readObjects(QIODevice &stream, OldSide &side, OldDesign &design)
{
    const int32_t n = ReadStreamInteger(stream);
    // Every record takes at least its code and a component header.
    if (n < 0 || int64_t(n) > stream.bytesAvailable() / 8)
        damaged(QStringLiteral("Object count %1 out of range").arg(n));
    const QPoint shift(side.paperLeft, side.paperTop);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t code = ReadStreamInteger(stream);
        switch (code) {
        case ocImage:
            side.objects.push_back(OldDocument::ConvertImage(*OldDocument::ReadOldObject<TImage>(stream), shift));
            break;
        case ocGuideLabel:
            side.objects.push_back(convertGuideLabel(*OldDocument::ReadOldObject<TGuideLabel>(stream), shift));
            break;
        case ocOstrelLabel:
            side.objects.push_back(convertCurvedLabel(*readOldCurvedLabel(stream), shift));
            break;
        case ocShape:
            side.objects.push_back(OldDocument::ConvertShape(*OldDocument::ReadOldObject<TostrelShape>(stream), shift));
            break;
        case ocMemo:
            // Text boxes kept their place on the surface.
            side.objects.push_back(OldDocument::ConvertMemo(*OldDocument::ReadOldObject<TMemo>(stream), QPoint()));
            break;
        case ocCDRGuideLabel:
            // The record is still read so the stream moves past it. The object is then discarded
            // and counted.
            OldDocument::ReadOldObject<TCDRGuideLabel>(stream);
            ++design.dropped;
            break;
        case ocWorkLabel: {
            const auto work = OldDocument::ReadOldObject<TSqvWorkLabel>(stream);
            design.hasWorkLabel = true;
            // A work label adds no object. Only its label code is kept, and a later work label
            // replaces an earlier one.
            design.labelCode = work->LabelSize.LabelCode;
            break;
        }
        default:
            // No record length: nothing after an unknown record can be read.
            damaged(QStringLiteral("Old object code %1 unknown").arg(code));
        }
    }
    // The check runs after the whole list has been read, and one object out of range fails the
    // entire read.
    for (const auto &object : side.objects)
        if (!ObjectBoundsInRange(object->BoundsRect()))
            damaged(QStringLiteral("%1 lies outside any sheet").arg(object->className()));
}

bool isSideCode(int32_t code)
{
    return code == CdDesignFile::kSideA || code == CdDesignFile::kSideB || code == CdDesignFile::kJacketSide
           || code == kOldMiniSide;
}

} // namespace

// Taken from the first side's code only. It is 0 for an empty design or an unknown code.
int OldDesign::group() const
{
    if (sides.empty())
        return 0;
    switch (sides.front().code) {
    case CdDesignFile::kSideA:
    case CdDesignFile::kSideB: return 1;
    case CdDesignFile::kJacketSide: return 2;
    case kOldMiniSide: return 3;
    default: return 0;
    }
}

void RegisterOldCdClasses()
{
    plat::ClassRegistry::global().registerClass<TQV_OstrelLabel>(kOldCurvedName);
}

bool Read(const QByteArray &bytes, OldDesign &out)
{
    // QBuffer takes a non-const QByteArray pointer, so it reads a local copy.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    OldDesign design;
    try {
        int32_t code = ReadStreamInteger(stream);
        // For example, a first code of 101 or 102 means two records; 103 or 104 means one.
        const int records = code == CdDesignFile::kSideA || code == CdDesignFile::kSideB ? 2 : 1;
        for (int i = 0; i < records; ++i) {
            if (!isSideCode(code))
                return false;
            // A two-sided file holds sides A and B once each.
            for (const OldSide &s : design.sides)
                if (s.code == code || (records == 2 && code != CdDesignFile::kSideA && code != CdDesignFile::kSideB))
                    return false;
            OldSide side;
            side.code = code;
            side.zoom = ReadStreamInteger(stream);
            // The zoom must lie from 1 to kMaxZoom.
            if (side.zoom < 1 || side.zoom > CdDesignFile::kMaxZoom)
                return false;
            side.paperLeft = ReadStreamInteger(stream);
            side.paperTop = ReadStreamInteger(stream);
            readObjects(stream, side, design);
            design.sides.push_back(std::move(side));
            if (records == 2) {
                // After the second record this read meets the end of the file.
                if (i == 1 && stream.bytesAvailable() < 4)
                    break;
                code = ReadStreamInteger(stream);
            }
        }
    } catch (const plat::StreamReadError &) {
        return false;
    }
    out = std::move(design);
    return true;
}

} // namespace OldCdDesign

} // namespace sorvane
