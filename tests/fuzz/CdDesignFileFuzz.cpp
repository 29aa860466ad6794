// Sorvane's design files (the older layout too), clip file and undo
// snapshots: any bytes read by each reader (all or nothing); what reads is
// written again by our writer, read back and written once more, and the two
// writes must be equal. An older design converts into objects that our
// writer saves as a design of the current layout that reads again.
#include "FuzzCommon.h"

#include "cdlabel/CdDesignFile.h"
#include "cdlabel/OldCdDesign.h"
#include "desktop/ObjectRecord.h"
#include "platform/ComponentStream.h"
#include "platform/PageControl.h"

#include <QBuffer>

using namespace sorvane;

namespace {

// The objects placed on panels of their own, as a design's sides.
struct Sides {
    std::vector<std::unique_ptr<plat::TPanel>> panels;
    std::vector<int32_t> zooms;
    std::vector<int32_t> codes;
};

Sides place(std::vector<CdDesignFile::SideData> &read)
{
    Sides s;
    for (CdDesignFile::SideData &side : read) {
        auto panel = std::make_unique<plat::TPanel>();
        for (auto &o : side.objects)
            o.release()->SetParent(panel.get());
        s.panels.push_back(std::move(panel));
        s.zooms.push_back(side.zoom);
        s.codes.push_back(side.code);
    }
    return s;
}

QByteArray writeDesign(const CdDesignFile::DesignData &d, const Sides &s)
{
    std::vector<CdDesignFile::SideToWrite> sides;
    for (size_t i = 0; i < s.panels.size(); ++i)
        sides.push_back({s.codes[i], s.panels[i].get(), s.zooms[i], 0, 0});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CdDesignFile::WriteDesign(out, d.group, d.labelNumber, sides);
    return out.data();
}

QByteArray writeSnapshot(const Sides &s)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    for (size_t i = 0; i < s.panels.size(); ++i)
        CdDesignFile::WriteSnapshotBlock(out, *s.panels[i], s.zooms[i]);
    return out.data();
}

// A design read (or converted) is saved, read back, saved again: the two
// saves are equal.
void saveTwice(CdDesignFile::DesignData &d)
{
    Sides s = place(d.sides);
    QByteArray once;
    try {
        once = writeDesign(d, s);
    } catch (const plat::StreamWriteError &) {
        return;
    }
    CdDesignFile::DesignData back;
    vlfuzz::check(CdDesignFile::ReadDesign(once, back) == CdDesignFile::ReadResult::Ok,
                  "written design does not read");
    Sides s2 = place(back.sides);
    const QByteArray twice = writeDesign(back, s2);
    CdDesignFile::DesignData again;
    vlfuzz::check(CdDesignFile::ReadDesign(twice, again) == CdDesignFile::ReadResult::Ok,
                  "design written twice does not read");
    Sides s3 = place(again.sides);
    vlfuzz::check(writeDesign(again, s3) == twice, "a saved design changes when opened and saved again");
}

void design(const QByteArray &bytes)
{
    CdDesignFile::DesignData d;
    if (CdDesignFile::ReadDesign(bytes, d) == CdDesignFile::ReadResult::Ok)
        saveTwice(d);
}

void oldDesign(const QByteArray &bytes)
{
    OldCdDesign::OldDesign old;
    if (!OldCdDesign::Read(bytes, old))
        return;
    const int group = old.group();
    vlfuzz::check(group >= 1 && group <= 3, "an older design of no kind group");
    vlfuzz::check(old.sides.size() == (group == 1 ? 2u : 1u), "an older design of the wrong number of sides");
    CdDesignFile::DesignData d;
    d.group = group;
    for (OldCdDesign::OldSide &side : old.sides) {
        CdDesignFile::SideData s;
        // Saved as the sides of the current layout: A and B in order.
        s.code = group == 1 ? (side.code == 101 ? 101 : 102) : group == 2 ? 103 : 105;
        s.zoom = side.zoom;
        s.objects = std::move(side.objects);
        d.sides.push_back(std::move(s));
    }
    if (group == 1 && d.sides.size() == 2 && d.sides[0].code == 102)
        std::swap(d.sides[0], d.sides[1]);
    saveTwice(d);
}

void snapshot(const QByteArray &bytes, int blocks)
{
    std::vector<CdDesignFile::SideData> read;
    if (!CdDesignFile::ReadSnapshot(bytes, blocks, read))
        return;
    Sides s = place(read);
    QByteArray once;
    try {
        once = writeSnapshot(s);
    } catch (const plat::StreamWriteError &) {
        return;
    }
    std::vector<CdDesignFile::SideData> back;
    vlfuzz::check(CdDesignFile::ReadSnapshot(once, blocks, back), "written snapshot does not read");
    Sides s2 = place(back);
    const QByteArray twice = writeSnapshot(s2);
    std::vector<CdDesignFile::SideData> again;
    vlfuzz::check(CdDesignFile::ReadSnapshot(twice, blocks, again), "snapshot written twice does not read");
    Sides s3 = place(again);
    vlfuzz::check(writeSnapshot(s3) == twice, "a snapshot changes when read and written again");
}

void clip(const QByteArray &bytes)
{
    CdDesignFile::ObjectList objects;
    if (!CdDesignFile::ReadClip(bytes, objects))
        return;
    vlfuzz::check(bytes.isEmpty() || !objects.empty() || bytes.size() == 4, "an empty list with bytes after it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (vlfuzz::env(), RegisterStreamClasses(), true);
    vlfuzz::env(); // a clean box script for every input
    (void)ready;
    const QByteArray bytes = vlfuzz::bytes(data, size);
    design(bytes);
    oldDesign(bytes);
    snapshot(bytes, 1);
    snapshot(bytes, 2);
    clip(bytes);
    return 0;
}
