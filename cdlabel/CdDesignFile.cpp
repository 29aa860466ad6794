/*
 * Reads and writes design files, undo snapshots and clip data. Writers count the objects that have
 * a record code before writing them, so the stored N matches the records that follow. Readers copy
 * the bytes into a QBuffer, and any deep failure throws plat::StreamReadError through damaged().
 * That exception is caught only in ReadDesign, ReadSnapshot and ReadClip, which turn it into a
 * result. Objects read before a failure are held by unique_ptr, so they are freed as the exception
 * unwinds.
 */
#include "cdlabel/CdDesignFile.h"

#include "cdlabel/CdCommon.h"
#include "desktop/ObjectRecord.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "sheet/QV_Common.h"

#include <QBuffer>

#include <algorithm>
#include <climits>

namespace sorvane {

namespace CdDesignFile {

namespace {

// Every read fault goes through this one exception type, which the three public readers catch.
[[noreturn]] void damaged(const QString &what)
{
    throw plat::StreamReadError(what);
}

int32_t readZoom(QIODevice &stream)
{
    const int32_t zoom = ReadStreamInteger(stream);
    // Zoom must be 1 to kMaxZoom; zero would divide by zero in SampleObjectRect.
    if (zoom < 1 || zoom > kMaxZoom)
        damaged(QStringLiteral("Zoom %1 out of range").arg(zoom));
    return zoom;
}

void readSide(QIODevice &stream, SideData &side)
{
    side.zoom = readZoom(stream);
    // The paper box goes to (0, 0): the objects keep their place on it.
    const int32_t paperLeft = ReadStreamInteger(stream);
    const int32_t paperTop = ReadStreamInteger(stream);
    side.objects = ReadObjectList(stream);
    // A paper box already at (0,0) needs no shift.
    if (paperLeft == 0 && paperTop == 0)
        return;
    for (const auto &object : side.objects) {
        const QRect r = object->BoundsRect();
        // The shift is done in 64 bits, so a far-off left minus a negative paper left cannot
        // overflow. The result is clamped to half the int range before converting back. Example:
        // left 150 with paper left 50 becomes 100.
        const qint64 left = qint64(r.left()) - paperLeft, top = qint64(r.top()) - paperTop;
        const QRect moved(int(std::clamp<qint64>(left, INT_MIN / 2, INT_MAX / 2)),
                          int(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2)), r.width(), r.height());
        // Bounds outside any sheet abort the whole read. The objects already built are freed by
        // the unwinding ObjectList.
        if (!ObjectBoundsInRange(moved))
            damaged(QStringLiteral("%1 lies outside any sheet").arg(object->className()));
        object->SetBounds(moved.left(), moved.top(), moved.width(), moved.height());
    }
}

} // namespace

QString damagedMessage()
{
    return QStringLiteral("파일이 손상된 것 같습니다. 파일 내용을 불러올 수 없습니다.");
}

int CountSideObjects(const plat::ControlContainer &surface)
{
    int n = 0;
    // Counts the same objects WriteObjectList writes, those with a non-zero record code.
    for (const plat::GraphicControl *c : surface.controls())
        if (CdRecordCode(*c))
            ++n;
    return n;
}

void WriteObjectList(QIODevice &stream, const QList<plat::GraphicControl *> &objects)
{
    // The first pass counts coded objects and the second writes them. Both passes use
    // CdRecordCode, so N equals the number of records written.
    int32_t n = 0;
    for (const plat::GraphicControl *c : objects)
        if (CdRecordCode(*c))
            ++n;
    WriteStreamInteger(stream, n);
    for (const plat::GraphicControl *c : objects)
        WriteObjectRecord(stream, *c);
}

void WriteSideObjects(QIODevice &stream, const plat::ControlContainer &surface)
{
    WriteObjectList(stream, surface.controls());
}

ObjectList ReadObjectList(QIODevice &stream)
{
    const int32_t n = ReadStreamInteger(stream);
    if (n < 0)
        damaged(QStringLiteral("Negative object count"));
    // Each record takes at least its code and a component header.
    if (int64_t(n) > stream.bytesAvailable() / 8)
        damaged(QStringLiteral("Object count %1 beyond the stream").arg(n));
    ObjectList objects;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t code = ReadStreamInteger(stream);
        const ObjectTypeInfo *type = ObjectTypeByCode(code);
        // The code has to be known and marked for kpSorvane programs; a code of another program
        // counts as damage.
        if (!type || !(type->programs & kpSorvane))
            damaged(QStringLiteral("Object code %1 unknown").arg(code));
        // A null owner leaves each object unplaced and owned only by the list.
        objects.push_back(ReadObjectOfType(stream, *type, nullptr));
    }
    return objects;
}

void WriteDesign(QIODevice &stream, int32_t group, int32_t labelNumber, const std::vector<SideToWrite> &sides)
{
    // Field order matches ReadDesign: version, tag, group, label number, then for each side its
    // code, zoom, paper left, paper top and objects.
    WriteStreamInteger(stream, kVersion);
    WriteStreamString(stream, QLatin1String(kTag));
    WriteStreamInteger(stream, group);
    WriteStreamInteger(stream, labelNumber);
    for (const SideToWrite &s : sides) {
        WriteStreamInteger(stream, s.code);
        WriteStreamInteger(stream, s.zoom);
        WriteStreamInteger(stream, s.paperLeft);
        WriteStreamInteger(stream, s.paperTop);
        WriteSideObjects(stream, *s.surface);
    }
}

ReadResult ReadDesign(const QByteArray &bytes, DesignData &data)
{
    // QBuffer needs a non-const QByteArray, hence the copy of the caller's bytes.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    try {
        data.version = ReadStreamInteger(stream);
        // Versions up to 2004 return OlderFormat before reading anything further, with no sides
        // filled.
        if (data.version <= kLastOldVersion)
            return ReadResult::OlderFormat;
        data.tag = ReadStreamString(stream);
        data.group = ReadStreamInteger(stream);
        data.labelNumber = ReadStreamInteger(stream);
        // Group 1 expects two sides, groups 2 and 3 one each; any other group leaves the list
        // empty and returns Damaged.
        const std::vector<int32_t> expected = data.group == 1   ? std::vector<int32_t>{kSideA, kSideB}
                                              : data.group == 2 ? std::vector<int32_t>{kJacketSide}
                                              : data.group == 3 ? std::vector<int32_t>{kMiniSide}
                                                                : std::vector<int32_t>{};
        if (expected.empty())
            return ReadResult::Damaged;
        for (int32_t code : expected) {
            SideData side;
            side.code = ReadStreamInteger(stream);
            // Sides A and B must come in order; a single side's code is not told apart.
            if (data.group == 1 && side.code != code)
                return ReadResult::Damaged;
            readSide(stream, side);
            data.sides.push_back(std::move(side));
        }
    } catch (const plat::StreamReadError &) {
        // Sides read before the fault are dropped, which frees their objects.
        data.sides.clear();
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

void WriteSnapshotBlock(QIODevice &stream, const plat::ControlContainer &surface, int zoom)
{
    WriteStreamInteger(stream, zoom);
    WriteSideObjects(stream, surface);
}

bool ReadSnapshot(const QByteArray &bytes, int blockCount, std::vector<SideData> &blocks)
{
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    std::vector<SideData> read;
    try {
        for (int i = 0; i < blockCount; ++i) {
            SideData side;
            side.zoom = readZoom(stream);
            side.objects = ReadObjectList(stream);
            read.push_back(std::move(side));
        }
    } catch (const plat::StreamReadError &) {
        return false;
    }
    // Trailing bytes after the expected blocks count as damage.
    if (!stream.atEnd())
        return false;
    // blocks is only replaced on full success, so a failed read leaves the caller's blocks as they
    // were.
    blocks = std::move(read);
    return true;
}

bool ReadClip(const QByteArray &bytes, ObjectList &objects)
{
    // Empty bytes mean an empty clip, not damage.
    if (bytes.isEmpty()) {
        objects.clear();
        return true;
    }
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    try {
        ObjectList read = ReadObjectList(stream);
        // Bytes left after the list make the clip invalid, and objects keeps its old contents.
        if (!stream.atEnd())
            return false;
        objects = std::move(read);
    } catch (const plat::StreamReadError &) {
        return false;
    }
    return true;
}

} // namespace CdDesignFile

} // namespace sorvane
