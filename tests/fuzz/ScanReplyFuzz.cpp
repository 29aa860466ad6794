// The scan helper's answer as the program reads it: any bytes, for the step
// the first byte chooses, fed in pieces of the size the second byte chooses.
// Pieces or not, the reading ends alike; a whole scan holds a picture within
// the limits, a broken one holds none.
#include "FuzzCommon.h"

#include "platform/ScanTransfer.h"

namespace {

struct Outcome {
    bool complete = false, failed = false;
    QString error;
    QImage image;
    qsizetype sources = 0, modes = 0, resolutions = 0;
    int percent = -1;
};

Outcome read(plat::ScanReply::Step step, const QByteArray &bytes, qsizetype piece)
{
    plat::ScanReply reply(step);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        if (!reply.feed(bytes.constData() + at, std::min(piece, bytes.size() - at)))
            break;
    vlfuzz::check(!(reply.complete() && reply.failed()), "both whole and broken");
    if (reply.finished())
        vlfuzz::check(!reply.feed("x", 1), "fed after the end");
    return {reply.complete(), reply.failed(), reply.error(), reply.image, reply.sources.size(),
            reply.modes.size(), reply.resolutions.size(), reply.percent};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const auto step = plat::ScanReply::Step(data[0] % 3);
    const qsizetype piece = 1 + data[1] % 64;
    const QByteArray bytes = vlfuzz::bytes(data + 2, size - 2);

    const Outcome whole = read(step, bytes, std::max<qsizetype>(1, bytes.size()));
    const Outcome pieces = read(step, bytes, piece);
    vlfuzz::check(whole.complete == pieces.complete && whole.failed == pieces.failed, "pieces end otherwise");
    vlfuzz::check(whole.error == pieces.error, "pieces fail otherwise", pieces.error);
    if (whole.complete)
        vlfuzz::check(whole.image == pieces.image, "pieces give another picture");
    vlfuzz::check(whole.sources <= 256 && whole.modes <= 64 && whole.resolutions <= 256, "too many entries");
    vlfuzz::check(whole.percent >= -1 && whole.percent <= 100, "progress out of range");
    if (whole.failed)
        vlfuzz::check(whole.image.isNull() && !whole.error.isEmpty(), "a broken answer keeps a picture");
    if (whole.complete && step == plat::ScanReply::Step::Scan) {
        vlfuzz::check(!whole.image.isNull(), "a whole scan without a picture");
        vlfuzz::check(whole.image.width() <= plat::kScanMaxSide && whole.image.height() <= plat::kScanMaxSide &&
                          qint64(whole.image.width()) * whole.image.height() * 4 <= plat::kScanMaxBytes,
                      "a picture beyond the limits");
    }
    return 0;
}
