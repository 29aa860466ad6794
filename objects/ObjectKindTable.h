#pragma once
// The kinds of design object, one row each: record code, stream class, the
// programs that keep it and what their menus and selections do with it.
// The record writers and readers, the main windows and the tests read this
// table, so a new kind is its class and one row here.
#include <QString>

#include <cstdint>
#include <span>

namespace plat {
class Component;
class GraphicControl;
} // namespace plat

enum TObjectTypeCode : int32_t {
    tcZipBarcode = 22,
    tcGradient = 23,
    tcDBImage = 24,
    tcBarcode = 25,
    tc2DBarcode = 26,
    tcTextEdit = 27,
    tcGuideLabel = 28,
    tcOstrelShape = 29,
    tcWordArt = 30,
    tcOstrelLabel = 31,
    tcSerialNumber = 32,
    tcShapeTable = 33,
    tcMPListBox = 34,
    // 35 names a drawing tool only; it is never a record code.
    tcPostBox = 36,
};

// The programs whose files and clipboards hold the kind's records.
enum KindProgram : unsigned {
    kpVellora = 1 << 0,
    kpSorvane = 1 << 1,
};

// What the main windows do with a kind beyond its own verbs. A kind has
// the traits of every row its object is (a serial number is a one-line
// label too).
enum KindTrait : unsigned {
    ktBandSelect = 1 << 0,     // Sorvane: a band selection takes it
    ktSelectAll = 1 << 1,      // Sorvane: a side's select all takes it; a design object of the side
    ktZoomFont = 1 << 2,       // Sorvane: its font follows the surface zoom while selected
    ktShapeBar = 1 << 3,       // a selection with it keeps the style bar's line gap and shape list
    ktVelloraTextBar = 1 << 4, // Vellora: a selection with it keeps the shape list
    ktSorvaneTextBar = 1 << 5, // Sorvane: a selection with it keeps the shape list
    ktNoWorkSpaceObject = 1 << 6, // Vellora: alone on the work space it is no reason to save
};

struct ObjectKindRow {
    TObjectTypeCode code;
    const char *className; // its stream class
    // The class test: derived classes match too.
    bool (*isKind)(const plat::Component &object);
    // A new object of the class, as its constructor makes it.
    plat::GraphicControl *(*make)(plat::Component *owner);
    unsigned programs; // KindProgram bits
    // Its bit in the selection's kind bits (Vellora) and its weight (Sorvane)
    // that choose the right-click menu; 0: none.
    int menuBit;
    unsigned traits; // KindTrait bits
};

// Every kind, a derived class before its base: the first row an object is
// gives its kind.
std::span<const ObjectKindRow> ObjectKindRows();
// The row of a record code; nullptr when the code is none.
const ObjectKindRow *ObjectKindByCode(int32_t code);
// The row of exactly this class name (case ignored); nullptr when none.
const ObjectKindRow *ObjectKindNamed(const QString &className);
// The first row, of a kind of the given programs, the object is; nullptr
// when none.
const ObjectKindRow *ObjectKindOf(const plat::Component &object, unsigned programs = kpVellora | kpSorvane);
// Whether some row with the trait is a kind the object is.
bool HasKindTrait(const plat::Component &object, unsigned trait);
// Whether the object's own class (derived ones not) has a row with the trait.
bool ClassHasKindTrait(const plat::Component &object, unsigned trait);

// Registers the stream class of every design object, each by its own
// Register<Kind>Class, not through the rows.
void RegisterDesignObjectClasses();
