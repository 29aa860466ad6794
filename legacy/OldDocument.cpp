/*
 * Reads label documents of the older layout and turns them into current objects. Read checks the
 * leading version integer, reads the record count, then reads each record's code and component
 * into its old class. Pictures, shapes, memos, barcodes and data labels are converted, the work
 * label's sheet is copied into labelSize, and other known records are read and only counted. The
 * data list copy is opened at most once, at the first data label, and shared by every later one.
 * Results build up in a local ConvertedDocument that is moved into out only on success.
 */
#include "legacy/OldDocument.h"

#include "legacy/Arrow.h"
#include "legacy/BarCode.h"
#include "legacy/DBLabel.h"
#include "legacy/DateTimeLabel.h"
#include "legacy/GuideLabel.h"
#include "legacy/Image.h"
#include "legacy/Memo.h"
#include "legacy/SerialNumber.h"
#include "legacy/WorkLabel.h"
#include "legacy/ostrelShape.h"

#include "objects/QV_DBImage.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "platform/db/ListDataSet.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Common.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace OldDocument {

// Defined here rather than in the header, where the pointee types are only forward-declared,
// because the unique_ptr members need complete types to be destroyed and moved.
ConvertedDocument::ConvertedDocument() = default;
ConvertedDocument::~ConvertedDocument() = default;
ConvertedDocument::ConvertedDocument(ConvertedDocument &&) noexcept = default;
ConvertedDocument &ConvertedDocument::operator=(ConvertedDocument &&) noexcept = default;

int CodeTypeOf(int oldBarCodeType)
{
    // Any type not listed gives -1, and convertBarCode then leaves the barcode's code type as it
    // was.
    switch (oldBarCodeType) {
    case Interleaved2Of5: return 12;
    case Code39: return 8;
    case Code128: return 9;
    case EAN128: return 10;
    case EAN8: return 1;
    case EAN13: return 0;
    case PostnetZip: return 28;
    case PostnetZipPlus4: return 29;
    case Postnet11: return 30;
    case UPCA: return 19;
    case UPCE: return 23;
    case CodaBar: return 16;
    default: return -1;
    }
}

namespace {

// Digits of the application identifier that begins an element string, by
// its first two digits; 0 where none begins so.
int identifierLength(int firstTwo)
{
    // Example: 01 gives 2 ("01"), 24 gives 3 ("240"), 31 gives 4 ("3102"). 30 and 37 are tested
    // first, so the 31–36 range never reaches them.
    if (firstTwo <= 22 || firstTwo == 30 || firstTwo == 37 || firstTwo >= 90)
        return 2;
    if ((firstTwo >= 23 && firstTwo <= 25) || (firstTwo >= 40 && firstTwo <= 42))
        return 3;
    if ((firstTwo >= 31 && firstTwo <= 36) || firstTwo == 39 || firstTwo == 43 || (firstTwo >= 70 && firstTwo <= 72)
        || (firstTwo >= 80 && firstTwo <= 82))
        return 4;
    return 0;
}

// Length of identifier and data of the element strings whose length is
// fixed by their first two digits; 0 for those that run to a separator.
int predefinedLength(int firstTwo)
{
    // The length counts the identifier too. For example, "01" is 2 digits of identifier plus 14 of
    // data, which makes 16.
    switch (firstTwo) {
    case 0: return 20;
    case 1: case 2: case 3: return 16;
    case 4: return 18;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: return 8;
    case 20: return 4;
    case 31: case 32: case 33: case 34: case 35: case 36: return 10;
    case 41: return 16;
    default: return 0;
    }
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString Ean128Caption(const QString &oldText)
{
    // Ends an element string whose length is not fixed.
    constexpr QChar kGroupSeparator = QChar(0x1D);
    QString out;
    qsizetype i = 0;
    while (i < oldText.size()) {
        // Each element string must start with two digits; otherwise the whole text is returned
        // untouched.
        if (i + 2 > oldText.size() || !isDigit(oldText[i]) || !isDigit(oldText[i + 1]))
            return oldText;
        const int firstTwo = oldText.mid(i, 2).toInt();
        const int aiLength = identifierLength(firstTwo);
        // An unknown prefix, or an identifier that runs past the text, leaves the text as it was.
        if (aiLength == 0 || i + aiLength > oldText.size())
            return oldText;
        const QString ai = oldText.mid(i, aiLength);
        if (!std::all_of(ai.begin(), ai.end(), isDigit))
            return oldText;
        qsizetype end;
        if (const int fixed = predefinedLength(firstTwo)) {
            end = i + fixed;
            if (end > oldText.size())
                return oldText;
        } else {
            // Runs to a group separator or to the end.
            end = oldText.indexOf(kGroupSeparator, i + aiLength);
            if (end < 0)
                end = oldText.size();
        }
        // An element string with no data after its identifier makes the text unreadable as element
        // strings.
        if (end == i + aiLength)
            return oldText;
        // Trace of "0112345678901231": firstTwo 1, aiLength 2, fixed 16, end 16, which appends
        // "[01]12345678901231".
        out += QLatin1Char('[') + ai + QLatin1Char(']') + oldText.mid(i + aiLength, end - i - aiLength);
        i = end;
        // Skips a separator after either kind of element string, so the next one starts on a
        // digit.
        if (i < oldText.size() && oldText[i] == kGroupSeparator)
            ++i;
    }
    // Only an empty input leaves out empty here; it comes back as given.
    return out.isEmpty() ? oldText : out;
}

bool IsOldDocument(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return false;
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData());
    // Little-endian int32. For example, bytes D4 07 00 00 give 2004.
    const int32_t first = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    // A set high byte bit makes the value negative, which rejects it as well as anything above
    // kLastOldVersion.
    return first >= 0 && first <= kLastOldVersion;
}

namespace {

// The document path with its third-to-last character replaced.
QString derivedName(const QString &documentPath, QChar letter)
{
    // Example: "label.lbl" becomes "label.Bbl" for letter B. A path shorter than 3 comes back
    // unchanged.
    QString name = documentPath;
    if (name.size() >= 3)
        name[name.size() - 3] = letter;
    return name;
}

template <class C>
std::unique_ptr<C> readOld(QIODevice &stream)
{
    return ReadOldObject<C>(stream);
}

// Old label documents placed their objects 15 pixels further in.
const QPoint kDocumentShift(15, 15);

void placeAt(plat::GraphicControl &object, const plat::GraphicControl &old, QPoint shift = kDocumentShift)
{
    // Barcodes and data labels use the default kDocumentShift; the exported converters pass their
    // shift through.
    PlaceConverted(object, old, shift);
}

} // namespace

void PlaceConverted(plat::GraphicControl &object, const plat::GraphicControl &old, QPoint shift)
{
    // The subtraction runs in 64 bits, so a Left near the int minimum cannot wrap; the clamped
    // value is left for ObjectBoundsInRange to refuse. Example: Left 100 with shift 15 gives 85.
    const auto less = [](int v, int d) { return plat::ClampToInt(int64_t(v) - d); };
    object.SetBounds(less(old.Left(), shift.x()), less(old.Top(), shift.y()), old.Width(), old.Height());
}

std::unique_ptr<TQV_OstrelShape> ConvertShape(const TostrelShape &old, QPoint shift)
{
    auto shape = std::make_unique<TQV_OstrelShape>();
    placeAt(*shape, old, shift);
    shape->SetPen(old.Pen);
    shape->SetBrush(old.Brush);
    // Ordinals up to omstTriAngleLean carry over as they are; a larger one keeps the new shape's
    // own default kind.
    if (old.Shape <= omstTriAngleLean)
        shape->SetShape(TQVMultiShapeType(old.Shape));
    return shape;
}

std::unique_ptr<TQV_DBImage> ConvertImage(const TImage &old, QPoint shift)
{
    auto picture = std::make_unique<TQV_DBImage>();
    placeAt(*picture, old, shift);
    picture->SetAutoSize(false);
    picture->SetStretch(true);
    picture->SetTransparent(false);
    // A damaged picture is a read error of the whole document.
    if (!old.Picture.Data.isEmpty())
        picture->Picture().SetData(old.Picture.Data);
    return picture;
}

std::unique_ptr<TQV_TextEdit> ConvertMemo(const TMemo &memo, QPoint shift)
{
    auto box = std::make_unique<TQV_TextEdit>();
    // Both memo texts of the box get the same lines.
    box->SetWWTMemo(memo.Lines);
    box->SetWWFMemo(memo.Lines);
    placeAt(*box, memo, shift);
    box->SetAlignMent(TAlignment(memo.Alignment));
    box->SetColor(memo.Color());
    box->SetFont(memo.Font());
    box->SetAutoSize(false);
    // The angle stays 0 while bounds and font size are set, and the turn is applied last. Example:
    // a 100 by 40 memo with HelpContext 90 becomes a 40 by 100 box at the same left and top,
    // turned 90.
    box->SetAngle(0);
    box->SetImsiFontSize(memo.Font().Size());
    const int turn = memo.HelpContext();
    if (turn == 90 || turn == 270)
        box->SetBounds(box->Left(), box->Top(), memo.Height(), memo.Width());
    box->SetAngle(turn);
    box->SetTransparent(memo.Color() == plat::clWhite);
    return box;
}

namespace {

std::unique_ptr<plat::GraphicControl> convertBarCode(const TBarCode &old)
{
    auto barcode = std::make_unique<TQV_Barcode>();
    placeAt(*barcode, old);
    barcode->SetFont(old.Font());
    // An empty data field leaves the barcode's field name as it was.
    if (!old.GetDataField().isEmpty())
        barcode->SetFieldName(old.GetDataField());
    // Only EAN-128 text is rewritten into bracketed identifiers; other types keep the text as
    // stored.
    barcode->SetCaption(old.BarCodeType == EAN128 ? Ean128Caption(old.Text) : old.Text);
    const int code = CodeTypeOf(old.BarCodeType);
    if (code >= 0)
        barcode->SetCodeType(code);
    return barcode;
}

// dataList: the data list copy when it could be opened. A label linked to
// a data source shows its field of the current record when the list has it.
std::unique_ptr<plat::GraphicControl> convertDBLabel(const TDBLabel &old, const plat::db::DataSet *dataList)
{
    auto label = std::make_unique<TQV_GuideLabel>();
    label->SetFieldName(old.DataField);
    placeAt(*label, old);
    label->SetFont(old.Font());
    // Every condition must hold: a data source name, an open list, a field name, and that field in
    // the list. Otherwise the stored caption is used.
    const bool linked = !old.DataSource.isEmpty() && dataList && !old.DataField.isEmpty()
                        && dataList->findField(old.DataField);
    label->SetCaption(linked ? dataList->text(old.DataField) : old.Caption);
    return label;
}

// The data list copy as the old data module's label table: a Paradox table
// of the copy's folder. Empty when it cannot be read.
std::optional<plat::db::EngineTable> openDataList(const QString &path)
{
    // Constructed in place so the table can be configured before open. A DbError from open or
    // first gives an empty optional, and a returned table sits on its first record.
    std::optional<plat::db::EngineTable> table(std::in_place);
    const QFileInfo file(path);
    table->setDatabaseName(file.absolutePath());
    table->setTableName(file.fileName());
    table->setTableType(plat::db::TableType::Paradox);
    try {
        table->open();
        table->first();
    } catch (const plat::db::DbError &) {
        return std::nullopt;
    }
    return table;
}

void copySheet(const TWorkLabel &old, TQV_LabelSize &to)
{
    // Copies field by field into the current sheet; Read checks the result with InRange
    // afterwards.
    const WorkLabel::TLabelSize &s = old.LabelSize;
    to.SetHeight(s.Height);
    to.SetWidth(s.Width);
    to.SetLabelCode(s.LabelCode);
    to.SetLabelsPerSheet(s.LabelsPerSheet);
    to.SetColumns(s.Columns);
    to.SetRows(s.Rows);
    to.SetLeftMargin(s.LeftMargin);
    to.SetTopMargin(s.TopMargin);
    to.SetHorizSpace(s.HorizSpace);
    to.SetVertSpace(s.VertSpace);
    to.SetRectangleRadius(s.RectangleRadius);
    to.SetShape(s.Shape);
    to.SetColor(s.Color);
    to.SetPageWidth(s.PageWidth);
    to.SetPageHeight(s.PageHeight);
    to.SetLabelKindType(s.LabelKindType);
}

} // namespace

bool Read(const QByteArray &bytes, const QString &documentPath, ConvertedDocument &out)
{
    ConvertedDocument doc;
    doc.labelSize = std::make_unique<TQV_LabelSize>();
    // QBuffer takes a non-const QByteArray pointer, so it reads from a local copy of the const
    // input.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    // Only the first data label records the data list and tries to open it.
    bool firstDataLabel = true;
    std::optional<plat::db::EngineTable> dataList;
    try {
        const int32_t first = ReadStreamInteger(stream);
        // Checked again here because Read can be called without IsOldDocument.
        if (first < 0 || first > kLastOldVersion)
            return false;
        // A count of zero or below reads no records and gives an empty document.
        const int32_t count = ReadStreamInteger(stream);
        // Every record takes at least its code; a negative count reads none.
        for (int32_t i = 0; i < count; ++i) {
            const int32_t code = ReadStreamInteger(stream);
            switch (code) {
            case ocImage:
                // readOld throws StreamReadError on a damaged component, which is caught below and
                // makes the whole read fail.
                doc.objects.push_back(ConvertImage(*readOld<TImage>(stream), kDocumentShift));
                break;
            case ocShape:
                doc.objects.push_back(ConvertShape(*readOld<TostrelShape>(stream), kDocumentShift));
                break;
            case ocMemo:
                doc.objects.push_back(ConvertMemo(*readOld<TMemo>(stream), kDocumentShift));
                break;
            case ocBarCode: {
                const auto old = readOld<TBarCode>(stream);
                if (!old->GetDataField().isEmpty()) {
                    // Each bound barcode appends its own entry with the same derived path, so
                    // lists can hold repeats.
                    const QString path = derivedName(documentPath, QLatin1Char('B'));
                    doc.lists.push_back(ListCopy{true, path, QFileInfo::exists(path)});
                }
                doc.objects.push_back(convertBarCode(*old));
                break;
            }
            case ocDBLabel: {
                if (firstDataLabel) {
                    firstDataLabel = false;
                    const QString path = derivedName(documentPath, QLatin1Char('D'));
                    const bool exists = QFileInfo::exists(path);
                    doc.lists.push_back(ListCopy{false, path, exists});
                    if (exists)
                        dataList = openDataList(path);
                }
                // A null list, whether the file is missing or failed to open, makes each label use
                // its stored caption.
                doc.objects.push_back(convertDBLabel(*readOld<TDBLabel>(stream), dataList ? &*dataList : nullptr));
                break;
            }
            case ocSerialNumber:
                // Read only to move the stream past the component; the object is discarded.
                readOld<TSerialNumber>(stream);
                ++doc.dropped;
                break;
            case ocDateTimeLabel:
                readOld<TDateTimeLabel>(stream);
                ++doc.dropped;
                break;
            case ocArrow:
                readOld<TArrow>(stream);
                ++doc.dropped;
                break;
            case ocGuideLabel:
                readOld<TGuideLabel>(stream);
                ++doc.dropped;
                break;
            case ocWorkLabel: {
                const auto old = readOld<TWorkLabel>(stream);
                // A later work label overwrites the sheet and zoom of an earlier one.
                copySheet(*old, *doc.labelSize);
                // Every label of the sheet becomes a panel.
                if (!doc.labelSize->InRange())
                    return false;
                doc.zoom = old->GetZoomPercent();
                // The zoom the sheet shows at, as in every document.
                if (doc.zoom < 1 || doc.zoom > 300)
                    return false;
                doc.hasSheet = true;
                break;
            }
            default:
                // An unknown code does not count as dropped.
                break; // no component: the next four bytes are the next code
            }
        }
    } catch (const plat::StreamReadError &) {
        return false;
    }
    // Runs only after every record has been read, so one object outside the bounds range rejects
    // the whole document.
    for (const auto &object : doc.objects)
        if (!ObjectBoundsInRange(object->BoundsRect()))
            return false;
    out = std::move(doc);
    return true;
}

} // namespace OldDocument
