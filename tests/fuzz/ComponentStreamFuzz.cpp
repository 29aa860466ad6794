// Component streams: any bytes read as plain component data and through the
// class registry (every class the programs stream). What reads is written,
// read and written again: the two writes must be equal. A buffer read
// directly must read as the same bytes read through the device.
#include "FuzzCommon.h"

#include "desktop/ObjectRecord.h"
#include "platform/ComponentStream.h"
#include "platform/PublishedProperties.h"

#include <QBuffer>

#include <memory>

namespace {

QByteArray writeData(const plat::StreamComponentData &d)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    plat::writeComponentData(out, d);
    return out.data();
}

plat::StreamComponentData readData(const QByteArray &bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return plat::readComponentData(in);
}

// The outcome of reading plain data: the data written back or the error,
// and where the buffer stands afterwards. A buffer open for writing too is
// read through the device.
struct Outcome {
    QString error;
    QByteArray data;
    qint64 pos = 0;
    bool operator==(const Outcome &) const = default;
};

Outcome readOutcome(const QByteArray &bytes, QIODevice::OpenMode mode)
{
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(mode);
    Outcome o;
    try {
        const plat::StreamComponentData d = plat::readComponentData(in);
        try {
            o.data = writeData(d);
        } catch (const plat::StreamWriteError &e) {
            o.error = QStringLiteral("write: ") + e.message();
        }
    } catch (const plat::StreamReadError &e) {
        o.error = e.message();
    }
    o.pos = in.pos();
    return o;
}

void plainData(const QByteArray &bytes)
{
    vlfuzz::check(readOutcome(bytes, QIODevice::ReadOnly) == readOutcome(bytes, QIODevice::ReadWrite),
                  "a buffer read directly differs from the device");
    plat::StreamComponentData d;
    try {
        d = readData(bytes);
    } catch (const plat::StreamReadError &) {
        return;
    }
    QByteArray once;
    try {
        once = writeData(d);
    } catch (const plat::StreamWriteError &) {
        return; // read, but not writable (a name too long once encoded)
    }
    plat::StreamComponentData again;
    try {
        again = readData(once);
    } catch (const plat::StreamReadError &e) {
        vlfuzz::fail("written data does not read", e.message());
    }
    vlfuzz::check(writeData(again) == once, "data changes on a second round trip");
}

void throughRegistry(const QByteArray &bytes)
{
    std::unique_ptr<plat::Component> c;
    try {
        c.reset(plat::componentFromBytes(bytes, nullptr));
    } catch (const plat::StreamReadError &) {
        return;
    }
    if (!c)
        return;
    QByteArray once;
    try {
        once = plat::componentToBytes(*c);
    } catch (const plat::StreamWriteError &) {
        return;
    }
    std::unique_ptr<plat::Component> back;
    try {
        back.reset(plat::componentFromBytes(once, nullptr));
    } catch (const plat::StreamReadError &e) {
        vlfuzz::fail("written component does not read", e.message());
    }
    vlfuzz::check(back != nullptr, "written component reads as nothing");
    const QByteArray twice = plat::componentToBytes(*back);
    if (twice == once)
        return;
    // A stored value equal to the type's implicit default (a real of 0) is
    // not written, so the property reads back as constructed: one more round
    // trip may change it, and from then on nothing changes.
    std::unique_ptr<plat::Component> third;
    try {
        third.reset(plat::componentFromBytes(twice, nullptr));
    } catch (const plat::StreamReadError &e) {
        vlfuzz::fail("written component does not read", e.message());
    }
    vlfuzz::check(third && plat::componentToBytes(*third) == twice, "component changes on a second round trip",
                  c->className());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vlfuzz::env();
    static const bool registered = [] {
        RegisterStreamClasses();
        return true;
    }();
    (void)registered;
    const QByteArray bytes = vlfuzz::bytes(data, size);
    plainData(bytes);
    throughRegistry(bytes);
    return 0;
}
