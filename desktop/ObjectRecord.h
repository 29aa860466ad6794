#pragma once
// Object records: how every file of the label program stores a design object
// (an int32 type code and the object's component stream, no length), record
// lists (int32 count - 1, then the records; an empty list is -1), the
// writers and readers the main window uses, and the stream classes the
// program registers at start-up.
//
// Reading is all or nothing: any plat::StreamReadError (a cut stream, an
// unregistered class, a type code whose class is not the one named in the
// stream, a count larger than the records that follow) frees every object
// made for the list and leaves the panel as it was.
#include "objects/ObjectKindTable.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {
class Component;
class ControlContainer;
class GraphicControl;
} // namespace plat

// A record code's kind: its row of the kind table (objects/ObjectKindTable.h).
// Vellora's panels and clipboard make the objects of its kinds.
using ObjectTypeInfo = ObjectKindRow;
// The row of a code; nullptr for a code that is not a record code.
const ObjectTypeInfo *ObjectTypeByCode(int32_t code);

// What the writers and the paste reader need of an object class: the class
// test (derived classes match too; it must depend on the object's class
// alone, as its answer is kept per class) and the record's extra steps.
// RegisterStreamClasses registers one for every row of the kind table.
struct ObjectKind {
    std::function<bool(const plat::Component &)> isKind;
    // Around writing its record (the serial number writes AutoSize off).
    std::function<void(plat::Component &)> beforeWrite;
    std::function<void(plat::Component &)> afterWrite;
    // After ReadPanelObjects has read it (the serial number shows its caption).
    std::function<void(plat::Component &)> afterPanelRead;
    // After ReadPastedObjects has read it.
    std::function<void(plat::Component &)> afterPaste;
};
void RegisterObjectKind(int32_t code, ObjectKind kind);
template <class C>
void RegisterObjectKind(int32_t code)
{
    RegisterObjectKind(code, ObjectKind{[](const plat::Component &c) { return dynamic_cast<const C *>(&c) != nullptr; },
                                        {}, {}, {}, {}});
}
// The code a panel writer gives the object (the first of Vellora's kinds,
// in the kind table's order, whose class test it passes); 0 when the writer
// leaves it out.
int32_t PanelRecordCode(const plat::Component &object);
// The same for the selection writer.
int32_t SelectedRecordCode(const plat::Component &object);

// The stream classes and object kinds of the program (TQV_WorkLabel, the
// rulers, and every kind of the kind table).
void RegisterStreamClasses();

// One record: int32 code, component stream.
void WriteObjectRecord(QIODevice &stream, int32_t code, const plat::Component &object);

// Called before the first 1D or 2D barcode record (code 25 or 26) and
// before the first one-line label record (28) of a panel write.
using DataListCopyHook = std::function<void(int32_t code)>;

// The record list of a panel's children, back to front; children without a
// code are neither written nor counted. Returns the number of records.
int WritePanelObjects(QIODevice &stream, const plat::ControlContainer &panel, bool skipListCopy,
                      const DataListCopyHook &copyDataLists = {});
// One record for a selected object; false (nothing written) for a kind
// without a code.
bool WriteSelectedObject(QIODevice &stream, plat::Component &object);

struct PanelReadOptions {
    // A label document of version 2005 or 2006 is being read: right and
    // centre aligned text boxes move right.
    bool oldTextBoxShift = false;
    // Left and Top of each object are assigned again after reading.
    bool reapplyBounds = false;
    // Every object read (the main window hooks its mouse events).
    std::function<void(plat::GraphicControl *)> wireObject;
};
// Reads a record list into a panel. A record of a code without a panel
// class (34, unknown codes) has its component read and discarded. Returns
// the objects placed on the panel.
std::vector<plat::GraphicControl *> ReadPanelObjects(QIODevice &stream, plat::ControlContainer &panel,
                                                     const PanelReadOptions &options = {});
// The component stream of one record of the type, read into a new object of
// the type's class owned by owner. Throws plat::StreamReadError (a class not
// registered, a stream of another class, bounds outside any sheet).
std::unique_ptr<plat::GraphicControl> ReadObjectOfType(QIODevice &stream, const ObjectTypeInfo &type,
                                                       plat::Component *owner);
// Reads a record list from a clipboard file into parent, each object owned
// by owner and moved by pasteCount x 5 pixels. An empty stream reads
// nothing. A code without a paste class is a read error (the record's
// length is not known, so nothing after it can be read).
std::vector<plat::GraphicControl *> ReadPastedObjects(QIODevice &stream, plat::ControlContainer &parent,
                                                      uint16_t pasteCount, plat::Component *owner,
                                                      const std::function<void(plat::GraphicControl *)> &wireObject = {});
