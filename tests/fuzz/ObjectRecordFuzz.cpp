// Object record lists: any bytes read as a panel's record list (as in a label
// document) and as pasted records (a clipboard file), the panel painted, and
// what was read written, read and written again: the two writes must be equal.
// Pasted records likewise: what pastes copies, and that copy pastes and
// copies again unchanged.
// Whatever reads must write (a copy, paste or undo snapshot writes it), and
// bounds read are scaled by the zoom as copies and saves do.
#include "FuzzCommon.h"

#include "desktop/ObjectRecord.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "sheet/QV_Common.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QByteArray writeList(const plat::ControlContainer &panel)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WritePanelObjects(out, panel, true);
    return out.data();
}

bool readList(const QByteArray &bytes, plat::ControlContainer &panel)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    try {
        ReadPanelObjects(in, panel);
    } catch (const plat::StreamReadError &) {
        return false;
    }
    return true;
}

void paint(plat::ControlContainer &panel)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    panel.PaintControls(painter, QRect(0, 0, 160, 120));
}

void panelList(const QByteArray &bytes)
{
    plat::ControlContainer panel;
    if (!readList(bytes, panel))
        return;
    paint(panel);
    for (plat::GraphicControl *c : panel.controls())
        for (int zoom : {10, 300}) {
            const QRect r = c->BoundsRect();
            UnscaleByZoom(zoom, r.left() + r.width());
            ScaleByZoom(zoom, r.top() + r.height());
        }
    QByteArray once;
    try {
        once = writeList(panel);
    } catch (const plat::StreamWriteError &e) {
        vlfuzz::check(false, "a list that reads does not write", e.message());
    }
    plat::ControlContainer back;
    vlfuzz::check(readList(once, back), "written list does not read");
    const QByteArray twice = writeList(back);
    if (twice == once)
        return;
    // A stored value equal to its type's implicit default (a real of 0) is
    // not written and reads back as constructed: one more round trip may
    // change the list, and from then on nothing changes.
    plat::ControlContainer third;
    vlfuzz::check(readList(twice, third), "written list does not read");
    vlfuzz::check(writeList(third) == twice, "list changes on a second round trip");
}

// The objects of a parent as the selection copy writes them.
QByteArray selectionList(const plat::ControlContainer &parent)
{
    QList<plat::GraphicControl *> objects;
    for (plat::GraphicControl *c : parent.controls())
        if (SelectedRecordCode(*c) != 0)
            objects << c;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        WriteStreamInteger(out, int32_t(objects.size()) - 1);
        for (plat::GraphicControl *c : objects)
            WriteSelectedObject(out, *c);
    } catch (const plat::StreamWriteError &e) {
        vlfuzz::check(false, "what pasted does not copy", e.message());
    }
    return out.data();
}

bool pasteList(const QByteArray &bytes, plat::ControlContainer &parent, plat::Component &owner, uint16_t count)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    try {
        ReadPastedObjects(in, parent, count, &owner);
    } catch (const plat::StreamReadError &) {
        return false;
    }
    return true;
}

// Whatever pastes copies and pastes again the same: the copy of a pasted
// list, pasted and copied, is the copy itself.
void pasted(const QByteArray &bytes)
{
    plat::Component owner;
    plat::ControlContainer parent;
    if (!pasteList(bytes, parent, owner, 1))
        return;
    // Copied as pasted, before anything paints it.
    const QByteArray once = selectionList(parent);
    plat::Component againOwner;
    plat::ControlContainer again;
    vlfuzz::check(pasteList(once, again, againOwner, 0), "a copy of what pasted does not paste");
    vlfuzz::check(selectionList(again) == once, "a copy of what pasted pastes otherwise");
    paint(parent);
    paint(again);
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
    panelList(bytes);
    pasted(bytes);
    return 0;
}
