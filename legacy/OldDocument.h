#pragma once
// Label documents of the older layout (first integer 0 to 2004): a flat list
// of records, each an int32 object code and the component of the old class
// of that code. The reader reads every record into its old class and makes
// the current objects of it aside; nothing is placed anywhere, so a damaged
// file changes nothing (all or nothing).
#include "platform/PublishedProperties.h"

#include <QByteArray>
#include <QIODevice>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class GraphicControl;
}
class TQV_LabelSize;
class TQV_DBImage;
class TQV_OstrelShape;
class TQV_TextEdit;
class TImage;
class TMemo;
class TostrelShape;

namespace OldDocument {

constexpr int32_t kLastOldVersion = 2004;

enum TOldObjectCode : int32_t {
    ocImage = 1,
    ocShape = 2,
    ocMemo = 3,
    ocBarCode = 4,
    ocDBLabel = 5,
    ocSerialNumber = 6,
    ocDateTimeLabel = 7,
    ocArrow = 9,
    ocGuideLabel = 10,
    ocWorkLabel = 11,
};

// The CodeType of a current barcode for an old TBarCodeType; -1 for none.
int CodeTypeOf(int oldBarCodeType);

// The data of an old EAN-128 barcode as the current one takes it. The old
// symbol carried its element strings one after the other
// ("0112345678901231"); the current one wants each application identifier
// in brackets ("[01]12345678901231"). A text that does not read as element
// strings comes back unchanged.
QString Ean128Caption(const QString &oldText);

// A list copy the document names: the data list (first data label) or the
// barcode list (every bound barcode), with whether the file exists.
struct ListCopy {
    bool barcode = false;
    QString path;
    bool exists = false;
};

struct ConvertedDocument {
    ConvertedDocument();
    ~ConvertedDocument();
    ConvertedDocument(ConvertedDocument &&) noexcept;
    ConvertedDocument &operator=(ConvertedDocument &&) noexcept;

    // Current objects in file order, at their 100 % places, without owner.
    std::vector<std::unique_ptr<plat::GraphicControl>> objects;
    // The sheet from the old work label; a fresh sheet when the file has none.
    std::unique_ptr<TQV_LabelSize> labelSize;
    bool hasSheet = false;
    uint16_t zoom = 100;
    std::vector<ListCopy> lists;
    // Old records read and dropped (pictures, serial numbers, dates, arrows,
    // one-line labels).
    int dropped = 0;
};

// Reads one component into a fresh old object of class C (no owner, so
// names never clash); the stream must name C. Throws plat::StreamReadError.
template <class C>
std::unique_ptr<C> ReadOldObject(QIODevice &stream, const plat::ReadOptions &options = {})
{
    auto old = std::make_unique<C>();
    plat::readComponent(stream, old.get(), options);
    return old;
}

// Places a converted object at the old one's bounds less shift (a place
// beyond an int stays at the int's end, for the bounds check to refuse).
void PlaceConverted(plat::GraphicControl &object, const plat::GraphicControl &old, QPoint shift);

// The current objects of old pictures, free shapes and memos, placed at the
// old bounds less shift. A shape keeps its kind by ordinal up to the leaning
// triangle; a memo's HelpContext of 90 or 270 exchanges width and height, and
// a white memo becomes a transparent text box.
std::unique_ptr<TQV_DBImage> ConvertImage(const TImage &old, QPoint shift);
std::unique_ptr<TQV_OstrelShape> ConvertShape(const TostrelShape &old, QPoint shift);
std::unique_ptr<TQV_TextEdit> ConvertMemo(const TMemo &memo, QPoint shift);

// True when the file's first integer selects the older layout.
bool IsOldDocument(const QByteArray &bytes);

// Reads and converts; false (and nothing of out to be used) when the file is
// damaged: a cut stream, an unknown class, a property the class lacks, a
// sheet out of range (TQV_LabelSize::InRange: each label gets a panel). Data labels that name a
// data source show their field of the data list copy's first record when
// that copy can be read.
bool Read(const QByteArray &bytes, const QString &documentPath, ConvertedDocument &out);

} // namespace OldDocument
