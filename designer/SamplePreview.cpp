/*
 * Turns the bytes of a sample label document into a picture. The leading 32-bit little-endian
 * version is checked first. Then the whole document is read and its label code compared with the
 * code asked for. Finally the label is drawn on a white image, with the objects of the first panel
 * of the first master page and then of the first label page laid over it. Each way out is one
 * SamplePreviewResult, and picture is written only on Placed.
 */
#include "designer/SamplePreview.h"

#include "designer/LabelDocument.h"
#include "platform/Canvas.h"
#include "platform/PageControl.h"
#include "sheet/WorkLabel.h"

#include <QtEndian>
#include <algorithm>

SamplePreviewResult ReadSamplePreview(const QByteArray &bytes, const QString &labelCode, QImage &picture)
{
    // Four bytes are the least that can hold the version read next.
    if (bytes.size() < 4)
        return SamplePreviewResult::Damaged;
    const int32_t version = qFromLittleEndian<int32_t>(bytes.constData());
    if (version < LabelDocument::kFirstVersion)
        return SamplePreviewResult::OlderVersion;
    LabelDocument::LabelDocumentData data;
    if (LabelDocument::ReadDocument(bytes, data) != LabelDocument::ReadResult::Ok || !data.workLabel)
        return SamplePreviewResult::Damaged;
    TQV_WorkLabel &work = *data.workLabel;
    if (work.LabelSize()->LabelCode() != labelCode)
        return SamplePreviewResult::OtherCode;
    work.SetShadowFlag(false);
    work.SetZoomPercent(100);
    // A label larger than any sheet is drawn no larger than a sheet.
    const int w = std::clamp(work.GetSheetPixelWidth(), 1, 4000);
    const int h = std::clamp(work.GetSheetPixelHeight(), 1, 4000);
    // Example: a sheet width of 0 becomes 1 and 6000 becomes 4000, so the image is never empty.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        plat::Canvas canvas(&image);
        DrawSheetOnCanvas(work, canvas);
        const auto firstPanel = [](const std::vector<LabelDocument::PageData> &pages) -> plat::TPanel * {
            return !pages.empty() && !pages.front().panels.empty() ? pages.front().panels.front().get() : nullptr;
        };
        // The master panel is drawn first and the label panel over it; a list with no page or no
        // panel gives nullptr and is skipped.
        for (plat::TPanel *panel : {firstPanel(data.masterPages), firstPanel(data.labelPages)}) {
            if (panel)
                DrawSheetObjects(work, canvas, *panel, 0, 0);
        }
    }
    picture = image;
    return SamplePreviewResult::Placed;
}
