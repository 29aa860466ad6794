/*
 * Holds one row per design object class: type code, class name, a kind test by dynamic_cast, a
 * factory, the programs using it, a menu bit and traits. Lookups scan the rows in table order and
 * take the first match. Because the kind test also accepts subclasses, a derived class must come
 * before its base.
 */
#include "objects/ObjectKindTable.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/QV_ZipBarcode.h"

namespace {

// True for an object of class C or any class derived from it.
template <class C>
bool isKind(const plat::Component &object)
{
    return dynamic_cast<const C *>(&object) != nullptr;
}

// The factory a row uses to create a C owned by owner.
template <class C>
plat::GraphicControl *make(plat::Component *owner)
{
    return new C(owner);
}

// Binds the kind test and the factory for C to the row's data.
template <class C>
constexpr ObjectKindRow row(TObjectTypeCode code, const char *className, unsigned programs, int menuBit,
                            unsigned traits)
{
    return {code, className, &isKind<C>, &make<C>, programs, menuBit, traits};
}

// Rows used by both programs, and the pair of selection traits shared by many rows.
constexpr unsigned kBoth = kpVellora | kpSorvane;
constexpr unsigned kBand = ktBandSelect | ktSelectAll;

// A derived class comes before its base (word art before gradient box,
// serial number before one-line label).
const ObjectKindRow kRows[] = {
    row<TQV_ZipBarcode>(tcZipBarcode, "TQV_ZipBarcode", kpVellora, 8, 0),
    row<TQV_WordArt>(tcWordArt, "TQV_WordArt", kBoth, 32, kBand),
    row<TQV_Gradient>(tcGradient, "TQV_Gradient", kBoth, 64, kBand),
    row<TQV_DBImage>(tcDBImage, "TQV_DBImage", kBoth, 512, kBand | ktShapeBar),
    row<TQV_Barcode>(tcBarcode, "TQV_Barcode", kBoth, 2, ktSelectAll | ktVelloraTextBar),
    row<TQV_2DBarcode>(tc2DBarcode, "TQV_2DBarcode", kBoth, 4, ktSelectAll),
    row<TQV_TextEdit>(tcTextEdit, "TQV_TextEdit", kBoth, 1,
                      kBand | ktZoomFont | ktVelloraTextBar | ktSorvaneTextBar),
    row<TQV_SerialNumber>(tcSerialNumber, "TQV_SerialNumber", kpVellora, 256,
                          ktVelloraTextBar),
    row<TQV_GuideLabel>(tcGuideLabel, "TQV_GuideLabel", kBoth, 16,
                        kBand | ktZoomFont | ktVelloraTextBar | ktSorvaneTextBar),
    row<TQV_OstrelShape>(tcOstrelShape, "TQV_OstrelShape", kBoth, 128, kBand | ktShapeBar),
    row<TQV_OstrelLabel>(tcOstrelLabel, "TQV_OstrelLabel", kBoth, 0, kBand),
    row<TQV_ShapeTable>(tcShapeTable, "TQV_ShapeTable", kpVellora, 2048, 0),
    row<TQV_MPListBox>(tcMPListBox, "TQV_MPListBox", kpSorvane, 0, ktZoomFont),
    row<TQV_PostBox>(tcPostBox, "TQV_PostBox", kpVellora, 1024, ktNoWorkSpaceObject),
};

} // namespace

// The span covers the static table, which lives for the whole program.
std::span<const ObjectKindRow> ObjectKindRows()
{
    return kRows;
}

// Linear scan by type code; nullptr for an unknown code.
const ObjectKindRow *ObjectKindByCode(int32_t code)
{
    for (const ObjectKindRow &row : kRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Case-insensitive, so "tqv_textedit" finds the TQV_TextEdit row; nullptr when no row matches.
const ObjectKindRow *ObjectKindNamed(const QString &className)
{
    for (const ObjectKindRow &row : kRows)
        if (className.compare(QLatin1String(row.className), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// Both the program mask and the kind test must match. Since isKind accepts subclasses, the first
// matching row in table order is returned.
const ObjectKindRow *ObjectKindOf(const plat::Component &object, unsigned programs)
{
    for (const ObjectKindRow &row : kRows)
        if ((row.programs & programs) && row.isKind(object))
            return &row;
    return nullptr;
}

// Any matching row counts, so an object of a derived class also gets the traits of its base
// class's row, not only those of its own row.
bool HasKindTrait(const plat::Component &object, unsigned trait)
{
    for (const ObjectKindRow &row : kRows)
        if ((row.traits & trait) && row.isKind(object))
            return true;
    return false;
}

// Looks only at the row of the exact class name, with no inheritance; false for an unregistered
// name.
bool ClassHasKindTrait(const plat::Component &object, unsigned trait)
{
    const ObjectKindRow *row = ObjectKindNamed(object.className());
    return row && (row->traits & trait);
}

// Apart from the rows: a class whose row is lost is still registered, and the
// kind table's tests name it.
void RegisterDesignObjectClasses()
{
    // Registers every listed class whether or not it has a row.
    RegisterZipBarcodeClass();
    RegisterGradientClass();
    RegisterDBImageClass();
    RegisterBarcodeClass();
    Register2DBarcodeClass();
    RegisterTextEditClass();
    RegisterGuideLabelClass();
    RegisterOstrelShapeClass();
    RegisterWordArtClass();
    RegisterOstrelLabelClass();
    RegisterSerialNumberClass();
    RegisterShapeTableClass();
    RegisterMPListBoxClass();
    RegisterPostBoxClass();
}
