#pragma once
// The label document file: int32 version, tag, the two data-list names, the
// zoom, the work label component, then page records (2100 master page, 1100
// label page), each a TTabSheet component and a page body of panels with
// their record lists. Integers are int32 little-endian; strings are an int32
// byte count and the bytes.
//
// The reader works on a copy of the whole file and builds the new document
// aside (LabelDocumentData); the open document is replaced only when the file
// was read whole, so a damaged or cut file changes nothing.
#include "datalist/SendDBName.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class ControlContainer;
class TPanel;
class TTabSheet;
} // namespace plat
class TQV_WorkLabel;
class TQV_LabelSize;

namespace LabelDocument {

constexpr int32_t kVersion = 2007;
constexpr int32_t kFirstVersion = 2005;    // older layouts below this
constexpr int32_t kShiftedVersionEnd = 2006; // 2005 and 2006 shift text boxes
constexpr int32_t kMasterPageCode = 2100;
constexpr int32_t kLabelPageCode = 1100;
constexpr int32_t kPanelCode = 1000;
inline const char *const kTag = "v2.0";
inline const char *const kTagWithoutMaster = "v1.0";

QString damagedMessage();     // "파일이 손상된것 같습니다. ..."
QString olderFormatMessage(); // documents below version 2005
QString saveErrorMessage();   // "저장중 에러가 발생하였습니다."
// The same naming the file and why it could not be written.
QString saveErrorMessage(const QString &path, const QString &reason);
// The missing-list message; barcode selects the "…2" form.
QString missingListMessage(const QString &path, bool barcode);

// The document path with its third-to-last character replaced by letter
// ('D' data list, 'B' barcode list): x.lbl gives x.Dbl and x.Bbl.
QString DerivedListName(const QString &documentPath, QChar letter);
// True when the path's extension is ".tmp" (any case).
bool IsTemporaryList(const QString &path);

// A page component: "TPF0", class TTabSheet, no name, its Caption.
void WriteTabSheet(QIODevice &stream, const QString &caption);
// Reads a TTabSheet component and returns its Caption. Throws
// plat::StreamReadError (another class, a cut stream).
QString ReadTabSheet(QIODevice &stream);

// A page read aside: its caption and panels (not yet on any page).
struct PageData {
    QString caption;
    std::vector<std::unique_ptr<plat::TPanel>> panels;
};

// A whole document read aside.
struct LabelDocumentData {
    LabelDocumentData();
    ~LabelDocumentData();
    LabelDocumentData(LabelDocumentData &&) noexcept;
    LabelDocumentData &operator=(LabelDocumentData &&) noexcept;

    int32_t version = 0;
    QString tag;
    TSendDBName dataList;
    TSendDBName barcodeList;
    int32_t zoom = 100;
    std::unique_ptr<TQV_WorkLabel> workLabel; // as read; the form takes its LabelSize
    std::vector<PageData> masterPages;
    std::vector<PageData> labelPages;
};

enum class ReadResult { Ok, Damaged, OlderFormat };

// Reads a document from bytes. Every count and length is checked against
// what is left; any error gives Damaged and nothing of data is to be used.
ReadResult ReadDocument(const QByteArray &bytes, LabelDocumentData &data);

} // namespace LabelDocument
