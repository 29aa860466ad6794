// Label documents: any bytes read as a document (all or nothing), and a
// document that reads is written the way the program saves it, read and
// written again until it is stable: a saved document opened and saved again
// is written unchanged.
#include "FuzzCommon.h"

#include "DocumentWriter.h"
#include "desktop/ObjectRecord.h"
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
    // The stream leaves out a value equal to its declared default, and a
    // reader starts from a new object: where the two differ, the first
    // write loses such a value by the format's own rule. From then on a
    // document opened and saved again must not change.
    LabelDocument::LabelDocumentData back;
    vlfuzz::check(LabelDocument::ReadDocument(once, back) == LabelDocument::ReadResult::Ok,
                  "written document does not read");
    const QByteArray twice = vlfuzz::writeDocument(back);
    LabelDocument::LabelDocumentData again;
    vlfuzz::check(LabelDocument::ReadDocument(twice, again) == LabelDocument::ReadResult::Ok,
                  "document written twice does not read");
    vlfuzz::check(vlfuzz::writeDocument(again) == twice, "a saved document changes when opened and saved again");
    return 0;
}
