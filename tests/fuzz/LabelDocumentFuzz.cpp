// Label documents: any bytes read as a document (all or nothing), and a
// document that reads is written again the way the program saves it, read
// and written once more: the two writes must be equal.
#include "FuzzCommon.h"

#include "DocumentWriter.h"
#include "designer/ObjectRecord.h"
#include "platform/ComponentStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vlfuzz::env();
    static const bool registered = [] {
        RegisterStreamClasses();
        return true;
    }();
    (void)registered;
    LabelDocument::LabelDocumentData doc;
    if (LabelDocument::ReadDocument(vlfuzz::bytes(data, size), doc) != LabelDocument::ReadResult::Ok)
        return 0;
    QByteArray once;
    try {
        once = vlfuzz::writeDocument(doc);
    } catch (const plat::StreamWriteError &) {
        return 0;
    }
    LabelDocument::LabelDocumentData back;
    vlfuzz::check(LabelDocument::ReadDocument(once, back) == LabelDocument::ReadResult::Ok,
                  "written document does not read");
    vlfuzz::check(vlfuzz::writeDocument(back) == once, "document changes on a second round trip");
    return 0;
}
