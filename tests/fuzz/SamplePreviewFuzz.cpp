// Sample documents from the sample server: any bytes read as the wizard
// reads a sample (all or nothing through the document reader) and, when they
// read, drawn into the sample's picture for the document's own code.
#include "FuzzCommon.h"

#include "designer/LabelDocument.h"
#include "desktop/ObjectRecord.h"
#include "designer/SamplePreview.h"
#include "sheet/WorkLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vlfuzz::env();
    static const bool registered = [] {
        RegisterStreamClasses();
        return true;
    }();
    (void)registered;
    const QByteArray bytes = vlfuzz::bytes(data, size);
    QString code = QStringLiteral("V3100");
    {
        LabelDocument::LabelDocumentData doc;
        if (LabelDocument::ReadDocument(bytes, doc) == LabelDocument::ReadResult::Ok && doc.workLabel)
            code = doc.workLabel->LabelSize()->LabelCode();
    }
    QImage picture;
    const SamplePreviewResult r = ReadSamplePreview(bytes, code, picture);
    if (r == SamplePreviewResult::Placed)
        vlfuzz::check(!picture.isNull() && picture.width() <= 4000 && picture.height() <= 4000,
                      "sample picture out of bounds");
    else
        vlfuzz::check(picture.isNull(), "picture made for a sample that was not placed");
    return 0;
}
