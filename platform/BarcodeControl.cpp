/*
 * Turns a stored barcode type and caption into a zint symbol and paints it, for 1D and 2D kinds.
 * The tables map each stored type index to a zint symbology; for 1D kinds, flags add input rules
 * such as padding, check-digit variants and start letters. encode() checks and adjusts the caption
 * and returns a new symbol. ErrorCode() re-encodes only when the control is dirty and caches the
 * result. drawnSymbol() adds zint's vector layout once per encoding. Draw() rotates and hands off
 * to draw1D, draw2D or drawInvalid, while SaveBitmap paints into an image and SaveEmf encodes
 * again with file colours and lets zint write the file.
 */
#include "platform/BarcodeControl.h"

#include <zint.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QVarLengthArray>
#include <QPolygonF>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// Bit flags for the Kind table. encode tests the length flags (kfEan13, kfEan8, kfUpcA, kfUpcE,
// kfCodabar, kfGs1) in that order with else-if, so a kind takes one of them at most; kfCheck25,
// kfEanText and kfCode39 are read on their own.
enum KindFlag : unsigned {
    kfNone = 0,
    kfEan13 = 1,      // 12 digits, or 13 with the check digit
    kfEan8 = 2,       // 7 digits, or 8
    kfUpcA = 4,       // 11 digits, or 12
    kfUpcE = 8,       // 6 or 7 digits, 8 with the check digit, or 11 of UPC-A
    kfCode39 = 16,    // start and stop characters in the text
    kfCheck25 = 32,   // check digit by AutoParity and ShowCheckDigit
    kfCodabar = 64,   // start and stop letters added when missing
    kfGs1 = 128,      // GS1 data, AIs in brackets or parentheses
    kfEanText = 256,  // EAN/UPC text in groups, light margin indicators
};

// One 1D entry: the name shown in lists, the zint symbology encode starts from (EAN and UPC kinds
// may switch to the _CHK variant), and its KindFlag bits.
struct Kind {
    const char *name;
    int symbology;
    unsigned flags;
};

// The 1D symbologies by index. Documents store the index: append only.
const Kind k1D[] = {
    {"EAN", BARCODE_EANX, kfEan13 | kfEanText},                    // 0
    {"EAN-8", BARCODE_EANX, kfEan8 | kfEanText},                   // 1
    {"ISBN", BARCODE_ISBNX, kfEanText},                            // 2
    {"EX CODE-39", BARCODE_EXCODE39, kfCode39},                    // 3
    {"CODE-93", BARCODE_CODE93, kfNone},                           // 4
    {"CODE-11", BARCODE_CODE11, kfNone},                           // 5
    {"MSI Plessey", BARCODE_MSI_PLESSEY, kfNone},                  // 6
    {"LOGMARS", BARCODE_LOGMARS, kfNone},                          // 7
    {"CODE-39", BARCODE_CODE39, kfCode39},                         // 8
    {"CODE-128", BARCODE_CODE128, kfNone},                         // 9
    {"EAN-128", BARCODE_GS1_128, kfGs1},                           // 10
    {"CODE-128 B", BARCODE_CODE128B, kfNone},                      // 11
    {"Interleaved 2 of 5", BARCODE_C25INTER, kfCheck25},           // 12
    {"ITF-14", BARCODE_ITF14, kfNone},                             // 13
    {"Standard 2 of 5", BARCODE_C25STANDARD, kfCheck25},           // 14
    {"Industrial 2 of 5", BARCODE_C25IND, kfCheck25},              // 15
    {"Codabar", BARCODE_CODABAR, kfCodabar},                       // 16
    {"IATA 2 of 5", BARCODE_C25IATA, kfCheck25},                   // 17
    {"Data Logic 2 of 5", BARCODE_C25LOGIC, kfCheck25},            // 18
    {"UPC-A", BARCODE_UPCA, kfUpcA | kfEanText},                   // 19
    {"Telepen", BARCODE_TELEPEN, kfNone},                          // 20
    {"Telepen Numeric", BARCODE_TELEPEN_NUM, kfNone},              // 21
    {"Pharmacode", BARCODE_PHARMA, kfNone},                        // 22
    {"UPC-E", BARCODE_UPCE, kfUpcE | kfEanText},                   // 23
    {"PZN", BARCODE_PZN, kfNone},                                  // 24
    {"Code 32", BARCODE_CODE32, kfNone},                           // 25
    {"Channel Code", BARCODE_CHANNEL, kfNone},                     // 26
    {"Deutsche Post Leitcode", BARCODE_DPLEIT, kfNone},            // 27
    {"Postnet Zip", BARCODE_POSTNET, kfNone},                      // 28
    {"Postnet Zip+4", BARCODE_POSTNET, kfNone},                    // 29
    {"Postnet 11", BARCODE_POSTNET, kfNone},                       // 30
    {"PLANET", BARCODE_PLANET, kfNone},                            // 31
    {"Deutsche Post Identcode", BARCODE_DPIDENT, kfNone},          // 32
    {"VIN", BARCODE_VIN, kfNone},                                  // 33
    {"SSCC-18", BARCODE_NVE18, kfNone},                            // 34
    {"GS1 DataBar", BARCODE_DBAR_OMN, kfNone},                     // 35
    {"GS1 DataBar Limited", BARCODE_DBAR_LTD, kfNone},             // 36
    {"GS1 DataBar Expanded", BARCODE_DBAR_EXP, kfGs1},             // 37
    {"UK Plessey", BARCODE_PLESSEY, kfNone},                       // 38
    {"HIBC Code 128", BARCODE_HIBC_128, kfNone},                   // 39
    {"HIBC Code 39", BARCODE_HIBC_39, kfNone},                     // 40
    {"Flattermarken", BARCODE_FLAT, kfNone},                       // 41
    {"Pharmacode Two-Track", BARCODE_PHARMA_TWO, kfNone},          // 42
    {"Australia Post", BARCODE_AUSPOST, kfNone},                   // 43
    {"Royal Mail 4-State", BARCODE_RM4SCC, kfNone},                // 44
    {"KIX", BARCODE_KIX, kfNone},                                  // 45
    {"Japan Post", BARCODE_JAPANPOST, kfNone},                     // 46
    {"USPS Intelligent Mail", BARCODE_USPS_IMAIL, kfNone},         // 47
    {"DPD", BARCODE_DPD, kfNone},                                  // 48
    {"EAN-14", BARCODE_EAN14, kfNone},                             // 49
    {"BC412", BARCODE_BC412, kfNone},                              // 50
    {"Korea Post", BARCODE_KOREAPOST, kfNone},                     // 51
};
// Bounds every 1D lookup: TypeName1D, and encode, which rejects m_codeType outside 0..k1DCount-1
// with beUnknownType before draw1D indexes k1D.
constexpr int k1DCount = int(sizeof(k1D) / sizeof(k1D[0]));

// A 2D option: option1 goes to zint's option_1 and option3 to option_3; a default-constructed slot
// has a null name and marks an unused entry.
struct Mode {
    const char *name;
    int option1; // error correction / mode
    int option3;
};

// Each 2D kind has six mode slots; ModeName and encode treat a slot with a null name as absent.
struct Kind2D {
    const char *name;
    int symbology;
    Mode modes[6];
};

const Kind2D k2D[] = {
    {"Aztec", BARCODE_AZTEC,
     {{"자동", 0, 0}, {"오류정정 10%", 1, 0}, {"오류정정 23%", 2, 0}, {"오류정정 36%", 3, 0}, {"오류정정 50%", 4, 0}, {}}},
    {"DataMatrix", BARCODE_DATAMATRIX,
     {{"자동", 0, 0}, {"정사각형", 0, DM_SQUARE}, {"직사각형 포함", 0, DM_DMRE}, {}, {}, {}}},
    {"PDF417", BARCODE_PDF417,
     {{"자동", -1, 0}, {"보안수준 2", 2, 0}, {"보안수준 4", 4, 0}, {"보안수준 6", 6, 0}, {}, {}}},
    {"MaxiCode", BARCODE_MAXICODE, {{"모드 4", 4, 0}, {"모드 5", 5, 0}, {"모드 6", 6, 0}, {}, {}, {}}},
    {"MicroPDF417", BARCODE_MICROPDF417, {{"자동", 0, 0}, {}, {}, {}, {}, {}}},
};
// Bounds TypeName2D, ModeName and the 2D branch of encode.
constexpr int k2DCount = int(sizeof(k2D) / sizeof(k2D[0]));

using SymbolDeleter = ZintSymbolDeleter;

// The bars of a symbol, each placed by place(rect): filled at once when they
// are all of the bar colour; in their order, one by one, when some are of the
// background colour (drawn over what came before). A PDF page takes them as
// rectangles of one fill (a rectangle is four numbers where a path's corners
// are ten, and the page is compressed); other devices fill one path.
template <class Place>
void fillBars(QPainter &painter, const zint_vector *v, const QColor &fg, const QColor &bg, Place place)
{
    // The first pass stops at the first rectangle of colour 8, which fillBars paints in the
    // background colour. One such rectangle switches every bar to drawing one by one, so their
    // order is kept.
    bool oneColour = true;
    for (const zint_vector_rect *rc = v->rectangles; rc && oneColour; rc = rc->next)
        oneColour = rc->colour != 8;
    const QPaintEngine *engine = painter.paintEngine();
    // Rectangles are batched only for a PDF engine and only when all bars share the bar colour; a
    // painter without an engine falls back to the path.
    const bool asRects = oneColour && engine && engine->type() == QPaintEngine::Pdf;
    QPainterPath bars;
    QVarLengthArray<QRectF, 64> rects;
    for (const zint_vector_rect *rc = v->rectangles; rc; rc = rc->next) {
        const QRectF b = place(rc);
        // Callers round both edges to whole pixels, so a thin bar can collapse to zero width or
        // height; such a bar is skipped rather than drawn as an empty shape.
        if (b.width() <= 0 || b.height() <= 0)
            continue;
        if (asRects)
            rects.append(b);
        else if (oneColour)
            bars.addRect(b);
        else
            painter.fillRect(b, rc->colour == 8 ? bg : fg);
    }
    // Exactly one of the three branches above collected output: rects only when asRects, bars only
    // when one colour and not PDF. In the mixed-colour case both stay empty and nothing more is
    // filled here.
    if (!rects.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fg);
        painter.drawRects(rects.constData(), int(rects.size()));
    } else if (oneColour && !bars.isEmpty()) {
        painter.fillPath(bars, fg);
    }
}

// False on an empty string, so the padding and length checks in encode never treat "" as a number.
bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// UPC-A (number system 0, maker 5 digits, item 5 digits) to the six digits of
// UPC-E; empty when the number cannot be suppressed.
QString upcAToE(const QString &a)
{
    // Only 11 digits with number system 0 are considered; anything else returns empty, which
    // encode reports as beInvalidData.
    if (a.size() != 11 || a[0] != u'0')
        return {};
    // m is the five maker digits and p the five item digits. The rules are tried in order, so a
    // maker ending in 000/100/200 is handled by the first rule even when later ones would also
    // match.
    const QString m = a.mid(1, 5), p = a.mid(6, 5);
    // Example: "01200000345" gives m = "12000" and p = "00345". The first rule returns "12" +
    // "345" + "0" = "123450".
    if ((m.endsWith(QLatin1String("000")) || m.endsWith(QLatin1String("100")) || m.endsWith(QLatin1String("200")))
        && p.startsWith(QLatin1String("00")))
        return m.left(2) + p.right(3) + m[2];
    // Example: m = "12300", p = "00045" (it ends in 300, so the first rule skips it) gives "123" +
    // "45" + "3" = "123453".
    if (m.endsWith(QLatin1String("00")) && p.startsWith(QLatin1String("000")))
        return m.left(3) + p.right(2) + u'3';
    if (m.endsWith(u'0') && p.startsWith(QLatin1String("0000")))
        return m.left(4) + p.right(1) + u'4';
    // Last rule: a maker with no trailing zero needs four leading zeros in the item and a final
    // item digit of 5 to 9. The six digits are the maker followed by that digit.
    if (!m.endsWith(u'0') && p.startsWith(QLatin1String("0000")) && p[4] >= u'5')
        return m + p[4];
    return {};
}

QColor colorOf(TColor c)
{
    return toQColor(c);
}

// zint's EMF header counts fewer object handles than its records use (it
// numbers fonts and brushes past the count), which readers that trust the
// count refuse. The count becomes one more than the highest index created.
bool fixEmfHandleCount(const QString &fileName)
{
    // Reads and patches the metafile in place; a file that cannot be opened for reading and
    // writing gives false, and SaveEmf returns that.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray d = f.readAll();
    // Reads a little-endian 32-bit value at a byte offset. Every call site first checks that four
    // bytes are there.
    const auto u32 = [&d](qsizetype at) {
        uint32_t v = 0;
        std::memcpy(&v, d.constData() + at, 4);
        return qFromLittleEndian(v);
    };
    // Files shorter than 88 bytes, or whose first 32-bit value is not 1, are left untouched and
    // reported as failures.
    if (d.size() < 88 || u32(0) != 1)
        return false;
    // The header's second field is its own size, so the scan starts at the record after the
    // header.
    qsizetype pos = u32(4);
    uint32_t highest = 0;
    while (pos + 8 <= d.size()) {
        const uint32_t type = u32(pos), size = u32(pos + 4);
        // A record smaller than its own 8-byte prefix, or one that runs past the end of the data,
        // stops the scan with false and writes nothing.
        if (size < 8 || pos + size > d.size())
            return false;
        const bool creates = type == 38 || type == 39 || type == 82 || type == 95 || type == 93 || type == 94;
        // size >= 12 makes sure the 32-bit index after the type and size fields is inside the
        // record before it is read.
        if (creates && size >= 12)
            highest = std::max(highest, u32(pos + 8));
        pos += size;
        // A record of type 14 ends the scan; it is only read for its size, since it is not one of
        // the creating types.
        if (type == 14)
            break;
    }
    // The header keeps its handle count as a 16-bit value at offset 56.
    uint16_t count = 0;
    std::memcpy(&count, d.constData() + 56, 2);
    count = qFromLittleEndian(count);
    // Example: highest index 3 and stored count 4 means no change is needed, so it returns true
    // without writing.
    if (highest + 1 <= count)
        return true;
    // The corrected count is capped at 0xFFFF to fit the 16-bit field, and only those two bytes
    // are rewritten.
    const uint16_t fixed = qToLittleEndian(uint16_t(std::min<uint32_t>(highest + 1, 0xFFFF)));
    return f.seek(56) && f.write(reinterpret_cast<const char *>(&fixed), 2) == 2;
}

} // namespace

BarcodeControl::BarcodeControl(Dimension dimension) : m_dim(dimension)
{
    // A 2D control starts with an empty caption, so ErrorCode reports beNoData until a caption is
    // set.
    if (dimension == TwoD)
        m_caption = QString();
}

BarcodeControl::~BarcodeControl() = default;

// Lets unique_ptr free zint symbols. ErrorCode's cache (m_symbol) and SaveEmf's local symbol both
// release through it.
void ZintSymbolDeleter::operator()(zint_symbol *s) const
{
    ZBarcode_Delete(s);
}

// An out-of-range index gives an empty name instead of reading past the table.
QString BarcodeControl::TypeName1D(int index)
{
    return index >= 0 && index < k1DCount ? QString::fromUtf8(k1D[index].name) : QString();
}

QString BarcodeControl::TypeName2D(int index)
{
    return index >= 0 && index < k2DCount ? QString::fromUtf8(k2D[index].name) : QString();
}

// Empty for a bad type, a bad index, or one of the unused slots (null name) at the end of a kind's
// mode list.
QString BarcodeControl::ModeName(int type, int index)
{
    if (type < 0 || type >= k2DCount || index < 0 || index >= 6)
        return {};
    const char *n = k2D[type].modes[index].name;
    return n ? QString::fromUtf8(n) : QString();
}

// Maps control error codes to the Korean messages shown to users; both file errors share one text,
// and any unlisted code gets the generic barcode error.
QString BarcodeControl::ErrorText(int code)
{
    switch (code) {
    case beOK:
        return QStringLiteral("OK");
    case beTooLong:
        return QStringLiteral("데이터의 길이가 맞지 않습니다.");
    case beInvalidData:
        return QStringLiteral("이 바코드에 쓸 수 없는 문자가 있습니다.");
    case beInvalidCheck:
        return QStringLiteral("검사 숫자가 맞지 않습니다.");
    case beInvalidOption:
        return QStringLiteral("바코드 설정이 맞지 않습니다.");
    case beEncoding:
        return QStringLiteral("바코드를 만들 수 없습니다.");
    case beFileAccess:
    case beFileWrite:
        return QStringLiteral("파일을 쓸 수 없습니다.");
    case beMemory:
        return QStringLiteral("메모리가 부족합니다.");
    case beNoData:
        return QStringLiteral("바코드 값이 없습니다.");
    case beUnknownType:
        return QStringLiteral("알 수 없는 바코드 종류입니다.");
    default:
        return QStringLiteral("바코드 오류입니다.");
    }
}

// Returns a new symbol that the caller owns, or nullptr with m_error set. Every call clears
// m_dirty and m_detail, so a failure is cached until the next change. forFile copies the colours
// into the symbol for zint's own file output.
zint_symbol *BarcodeControl::encode(float barHeight, bool forFile) const
{
    ++m_encodes;
    m_dirty = false;
    m_detail.clear();
    // The empty-caption check comes first, which also makes data[0] in the Codabar branch safe.
    if (m_caption.isEmpty()) {
        m_error = beNoData;
        return nullptr;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
    if (!s) {
        m_error = beMemory;
        return nullptr;
    }
    QString data = m_caption;
    if (m_dim == OneD) {
        if (m_codeType < 0 || m_codeType >= k1DCount) {
            m_error = beUnknownType;
            return nullptr;
        }
        const Kind &k = k1D[m_codeType];
        s->symbology = k.symbology;
        s->input_mode = UNICODE_MODE;
        s->show_hrt = m_showText ? 1 : 0;
        s->height = std::max(1.0f, barHeight);
        // A wrong length reports beTooLong when the data is all digits and beInvalidData when it
        // contains anything else.
        const auto lengthError = [&] {
            m_error = allDigits(data) ? beTooLong : beInvalidData;
            return nullptr;
        };
        // Short numbers are padded with leading zeros to the symbol's length.
        const auto padded = [&](int digits) {
            // Example: EAN caption "123" becomes "000000000123" (12 digits), which zint completes
            // with a check digit. Non-digit data is not padded and fails the check that follows.
            if (allDigits(data) && data.size() < digits)
                data = QString(digits - data.size(), u'0') + data;
        };
        if (k.flags & kfEan13) {
            padded(12);
            if (!allDigits(data) || (data.size() != 12 && data.size() != 13))
                return lengthError();
            // With 13 digits the last one is taken as a check digit, and the _CHK symbology has
            // zint verify it instead of adding one.
            if (data.size() == 13)
                s->symbology = BARCODE_EANX_CHK;
        } else if (k.flags & kfEan8) {
            padded(7);
            if (!allDigits(data) || (data.size() != 7 && data.size() != 8))
                return lengthError();
            if (data.size() == 8)
                s->symbology = BARCODE_EANX_CHK;
        } else if (k.flags & kfUpcA) {
            padded(11);
            if (!allDigits(data) || (data.size() != 11 && data.size() != 12))
                return lengthError();
            if (data.size() == 12)
                s->symbology = BARCODE_UPCA_CHK;
        } else if (k.flags & kfUpcE) {
            if (!allDigits(data))
                return lengthError();
            // Eleven digits are read as UPC-A and converted to the six UPC-E digits behind a
            // leading "0". A number that cannot be suppressed fails with a detail text rather than
            // zint's.
            if (data.size() == 11) {
                const QString e = upcAToE(data);
                if (e.isEmpty()) {
                    m_error = beInvalidData;
                    m_detail = QStringLiteral("UPC-A number cannot be suppressed");
                    return nullptr;
                }
                data = QStringLiteral("0") + e;
            } else if (data.size() == 8) {
                s->symbology = BARCODE_UPCE_CHK;
            } else if (data.size() != 6 && data.size() != 7) {
                return lengthError();
            }
        } else if (k.flags & kfCodabar) {
            // A caption that does not start with A to D (case-insensitive) is wrapped in "A" on
            // both sides; a caption that already starts with one is passed as typed.
            const QChar first = data[0].toUpper();
            if (first < u'A' || first > u'D')
                data = QStringLiteral("A") + data + QStringLiteral("A");
        } else if (k.flags & kfGs1) {
            // An opening parenthesis switches zint to parenthesised AIs; otherwise brackets are
            // expected.
            s->input_mode = GS1_MODE | (data.startsWith(u'(') ? GS1PARENS_MODE : 0);
        }
        // Only the 2 of 5 kinds read these settings: no AutoParity gives option 0; with
        // AutoParity, ShowCheckDigit picks 1, otherwise 2.
        if (k.flags & kfCheck25)
            s->option_2 = m_autoParity ? (m_showCheckDigit ? 1 : 2) : 0;
        // The three Postnet entries share one zint symbology. Their index fixes the length: 5, 9
        // or 11 characters.
        if (m_codeType == 28 && data.size() != 5)
            return lengthError();
        if (m_codeType == 29 && data.size() != 9)
            return lengthError();
        if (m_codeType == 30 && data.size() != 11)
            return lengthError();
        // Quiet zones are requested only for EAN/UPC text kinds, whose light margin indicators
        // draw1D places outside the bars.
        if (m_lightMargins && (k.flags & kfEanText))
            s->output_options |= BARCODE_QUIET_ZONES;
    } else {
        if (m_codeType < 0 || m_codeType >= k2DCount) {
            m_error = beUnknownType;
            return nullptr;
        }
        const Kind2D &k = k2D[m_codeType];
        s->symbology = k.symbology;
        s->input_mode = UNICODE_MODE;
        // A mode outside 0..5, or one pointing at an unused slot, falls back to mode 0, so a
        // stored mode from another kind still encodes.
        const int mode = m_mode >= 0 && m_mode < 6 && k.modes[m_mode].name ? m_mode : 0;
        // MaxiCode and PDF417 take only option_1 from their mode; the other 2D kinds also take
        // option_3.
        if (k.symbology == BARCODE_MAXICODE) {
            s->option_1 = k.modes[mode].option1;
        } else if (k.symbology == BARCODE_PDF417) {
            s->option_1 = k.modes[mode].option1;
        } else {
            s->option_1 = k.modes[mode].option1;
            s->option_3 = k.modes[mode].option3;
        }
    }
    if (forFile) {
        const QColor fg = colorOf(m_fore), bg = colorOf(m_back);
        std::snprintf(s->fgcolour, sizeof s->fgcolour, "%02X%02X%02X", fg.red(), fg.green(), fg.blue());
        // With a transparent background, two more hex digits (00) are added to the background
        // colour as its alpha.
        if (m_transparent)
            std::snprintf(s->bgcolour, sizeof s->bgcolour, "%02X%02X%02X00", bg.red(), bg.green(), bg.blue());
        else
            std::snprintf(s->bgcolour, sizeof s->bgcolour, "%02X%02X%02X", bg.red(), bg.green(), bg.blue());
    }
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // zint's message is kept even on success, so warnings below ZINT_ERROR still reach DetailText.
    m_detail = QString::fromUtf8(s->errtxt);
    if (rc >= ZINT_ERROR) {
        m_error = rc;
        return nullptr;
    }
    m_error = beOK;
    return s.release();
}

int BarcodeControl::ErrorCode() const
{
    if (m_dirty) {
        // 2D symbols take no bar height: one encoding serves both kinds.
        m_symbol.reset(encode(50, false));
        m_vectorBuilt = false;
    }
    return m_error;
}

const zint_symbol *BarcodeControl::drawnSymbol() const
{
    if (ErrorCode() != beOK || !m_symbol)
        return nullptr;
    if (!m_vectorBuilt) {
        // A failed layout drops the cached symbol and turns the cached verdict into beEncoding.
        // ErrorCode then keeps reporting it until the next change marks the control dirty.
        if (ZBarcode_Buffer_Vector(m_symbol.get(), 0) >= ZINT_ERROR) {
            m_symbol.reset();
            m_error = beEncoding;
            return nullptr;
        }
        m_vectorBuilt = true;
    }
    return m_symbol.get();
}

QString BarcodeControl::DetailText() const
{
    // Called only for its side effect: a pending re-encode refreshes m_detail before it is
    // returned.
    ErrorCode();
    return m_detail;
}

void BarcodeControl::drawInvalid(QPainter &painter, const QRectF &r) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The background is painted only when not transparent; the red frame, diagonals and message
    // are always drawn.
    if (!m_transparent)
        painter.fillRect(r, colorOf(m_back));
    // Line width is 1/40 of the shorter side, at least 1 pixel; the frame is inset by half of it
    // so the stroke stays inside r.
    const double w = std::max(1.0, std::min(r.width(), r.height()) / 40);
    QPen pen(QColor(Qt::red), w);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF in = r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter.drawRect(in);
    painter.drawLine(in.topLeft(), in.bottomRight());
    painter.drawLine(in.topRight(), in.bottomLeft());
    QFont f(m_fontName.isEmpty() ? QStringLiteral("굴림") : m_fontName);
    // Example: a 200 × 100 rectangle gives min(25, 16.7), so a 16-pixel font, never below 6.
    f.setPixelSize(std::max(6, int(std::min(r.height() / 4, r.width() / 12))));
    painter.setFont(f);
    const QString text = QStringLiteral("바코드 오류: ") + ErrorText(m_error);
    // A white box behind the wrapped text keeps it readable over the crossed lines.
    const QRectF box = painter.fontMetrics().boundingRect(r.toRect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::red);
    painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

void BarcodeControl::Draw(QPainter &painter, const QRectF &deviceRect, double dpi) const
{
    // Rectangles smaller than one pixel in either direction draw nothing, not even the error mark.
    if (deviceRect.width() < 1 || deviceRect.height() < 1)
        return;
    painter.save();
    QRectF r = deviceRect;
    // Normalises any quarter-turn count, negative ones included. Example: -1 gives 3 (270°), and 5
    // gives 1.
    const int turns = ((m_orientation % 4) + 4) % 4;
    if (turns) {
        painter.translate(r.center());
        painter.rotate(90.0 * turns);
        // For odd turns, width and height swap, so the barcode is laid out in the rotated frame
        // centred on the original rectangle.
        const QSizeF sz = (turns % 2) ? QSizeF(r.height(), r.width()) : r.size();
        r = QRectF(QPointF(-sz.width() / 2, -sz.height() / 2), sz);
    }
    if (ErrorCode() != beOK)
        drawInvalid(painter, r);
    else if (m_dim == OneD)
        draw1D(painter, r, dpi);
    else
        draw2D(painter, r);
    painter.restore();
}

void BarcodeControl::draw1D(QPainter &painter, const QRectF &r, double dpi) const
{
    const Kind &k = k1D[m_codeType];
    // Margin in millimetres becomes device pixels. Example: 5 mm at 96 dpi is about 18.9 pixels.
    // It is capped at a third of the width on each side so bars always keep some room.
    double margin = std::max(0.0, double(m_marginMM)) / 25.4 * dpi;
    margin = std::min(margin, r.width() / 3);
    const QRectF area = r.adjusted(margin, 0, -margin, 0);

    // One encoding gives the symbol's width in vector units, its bar band
    // (two units a module of height) and the text band below. Across, the
    // symbol fills the area; down, the text band takes the font's size (never
    // larger than zint's own proportion, at most half the area) and the bars
    // the rest.
    const zint_symbol *sym = drawnSymbol();
    if (!sym) {
        drawInvalid(painter, r);
        return;
    }
    const zint_vector *v = sym->vector;
    // textLeft and textRight end up as the leftmost and rightmost bar edges in vector units;
    // justification and the indicators are placed against them.
    double textLeft = v->width, textRight = 0;
    for (const zint_vector_rect *rc = v->rectangles; rc; rc = rc->next) {
        textLeft = std::min<double>(textLeft, rc->x);
        textRight = std::max<double>(textRight, rc->x + rc->width);
    }
    const zint_vector_string *lastString = v->strings;
    while (lastString && lastString->next)
        lastString = lastString->next;
    // UPC prints its check digit beside the bars, where the light margin
    // indicator would go: the indicator then follows the digit, and the
    // symbol is laid out narrower to keep both inside.
    const bool indicators = m_lightMargins && (k.flags & kfEanText) && lastString && m_showText;
    const bool digitBeside = indicators && lastString->x >= textRight;
    double vw = v->width;
    if (digitBeside)
        vw = std::max<double>(vw, lastString->x + lastString->width + 2 + 0.6 * lastString->fsize);
    // Example: sym->height 50 and v->height 120 give barUnits 100 and extra 20 for the text band.
    const double barUnits = std::min<double>(2.0 * sym->height, v->height);
    const double extra = std::max(0.0, double(v->height) - barUnits);
    const double s = area.width() / vw;
    double ts = s;
    if (extra > 0) {
        const double fsize = v->strings ? v->strings->fsize : 0;
        // The text scale is limited so the font does not exceed m_fontSize points at this dpi, and
        // so the text band takes at most half the area height.
        if (fsize > 0 && m_fontSize > 0)
            ts = std::min(ts, m_fontSize * dpi / 72.0 / fsize);
        ts = std::min(ts, area.height() / 2 / extra);
    }
    // Example: area height 200, extra 20, ts 3 leave 140 pixels for the bars, so sy = 1.4 pixels
    // per unit.
    const double sy = std::max(0.0, area.height() - extra * ts) / std::max(1.0, barUnits);
    const auto mapY = [&](double y) {
        // Heights at or above barUnits (the text band) are scaled by ts from the bottom of the
        // bars; heights above it are scaled by sy.
        return area.top() + (y <= barUnits ? y * sy : barUnits * sy + (y - barUnits) * ts);
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!m_transparent)
        painter.fillRect(r, colorOf(m_back));
    const QColor fg = colorOf(m_fore);
    fillBars(painter, v, fg, colorOf(m_back), [&](const zint_vector_rect *rc) {
        // Both edges are rounded to whole pixels with antialiasing off, so neighbouring bars
        // neither overlap nor leave gaps.
        const double x0 = std::round(area.left() + rc->x * s), x1 = std::round(area.left() + (rc->x + rc->width) * s);
        const double y0 = std::round(mapY(rc->y)), y1 = std::round(mapY(rc->y + rc->height));
        return QRectF(x0, y0, x1 - x0, y1 - y0);
    });
    if (!m_showText)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(fg);
    int strings = 0;
    // The string count decides whether justification applies: only a single caption string that is
    // not EAN/UPC text can be moved.
    for (const zint_vector_string *st = v->strings; st; st = st->next)
        ++strings;
    double lastRight = 0; // where the last text drawn ends
    for (const zint_vector_string *st = v->strings; st; st = st->next) {
        QString text = QString::fromUtf8(reinterpret_cast<const char *>(st->text));
        if (k.flags & kfCode39) {
            const bool starred = text.startsWith(u'*') && text.endsWith(u'*') && text.size() >= 2;
            // m_extra1 decides the Code 39 stars: zero strips surrounding asterisks, anything else
            // adds them when missing.
            if (m_extra1 == 0 && starred)
                text = text.mid(1, text.size() - 2);
            else if (m_extra1 != 0 && !starred)
                text = u'*' + text + u'*';
        }
        QFont f(m_fontName.isEmpty() ? QStringLiteral("굴림") : m_fontName);
        f.setPixelSize(std::max(1, int(std::round(st->fsize * ts))));
        painter.setFont(f);
        const QFontMetricsF fm(f);
        const double tw = fm.horizontalAdvance(text);
        int halign = st->halign;
        double x = st->x;
        // Justify 1 aligns the text's left edge with the first bar and 2 its right edge with the
        // last bar; other values keep zint's position.
        if (strings == 1 && !(k.flags & kfEanText)) {
            if (m_justify == 1) {
                halign = 1;
                x = textLeft;
            } else if (m_justify == 2) {
                halign = 2;
                x = textRight;
            }
        }
        double dx = area.left() + x * s;
        // halign 0 centres the text on x, 2 ends it at x, and any other value starts it at x.
        if (halign == 0)
            dx -= tw / 2;
        else if (halign == 2)
            dx -= tw;
        painter.drawText(QPointF(dx, mapY(st->y)), text);
        lastRight = dx + tw;
    }
    if (indicators) {
        // Light margin indicators beside the digits.
        const zint_vector_string *last = lastString;
        QFont f(m_fontName.isEmpty() ? QStringLiteral("굴림") : m_fontName);
        f.setPixelSize(std::max(1, int(std::round(last->fsize * ts))));
        painter.setFont(f);
        const double base = mapY(last->y);
        // With the digit beside the bars, ">" follows the last drawn text; otherwise it sits two
        // units past the last bar.
        const double after = digitBeside ? lastRight + 2 * s : area.left() + (textRight + 2) * s;
        painter.drawText(QPointF(after, base), QStringLiteral(">"));
        // Only EAN-8 also gets "<", placed two units before the first bar and right-aligned there.
        if (k.flags & kfEan8)
            painter.drawText(QPointF(area.left() + (textLeft - 2) * s - QFontMetricsF(f).horizontalAdvance(u'<'), base),
                             QStringLiteral("<"));
    }
}

void BarcodeControl::draw2D(QPainter &painter, const QRectF &r) const
{
    const zint_symbol *sym = drawnSymbol();
    if (!sym) {
        drawInvalid(painter, r);
        return;
    }
    const zint_vector *v = sym->vector;
    // By default the symbol stretches to fill r on each axis. m_useEnhanced uses the smaller scale
    // on both axes and centres the symbol, keeping its proportions.
    double sx = r.width() / v->width, sy = r.height() / v->height;
    QPointF origin = r.topLeft();
    if (m_useEnhanced) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((r.width() - v->width * sx) / 2, (r.height() - v->height * sy) / 2);
    }
    if (!m_transparent)
        painter.fillRect(r, colorOf(m_back));
    const QColor fg = colorOf(m_fore), bg = colorOf(m_back);
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillBars(painter, v, fg, bg, [&](const zint_vector_rect *rc) {
        const double x0 = std::round(origin.x() + rc->x * sx), x1 = std::round(origin.x() + (rc->x + rc->width) * sx);
        const double y0 = std::round(origin.y() + rc->y * sy), y1 = std::round(origin.y() + (rc->y + rc->height) * sy);
        return QRectF(x0, y0, x1 - x0, y1 - y0);
    });
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fg);
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next) {
        QPolygonF poly;
        const double rad = h->diameter / 2;
        // Hexagons whose rotation is 0 or 180 start at 90°, the rest at 0°; six points 60° apart
        // make each hexagon.
        const double start = (h->rotation == 0 || h->rotation == 180) ? 90 : 0;
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(start + 60.0 * i);
            poly << QPointF(origin.x() + (h->x + rad * std::cos(a)) * sx, origin.y() + (h->y + rad * std::sin(a)) * sy);
        }
        painter.drawPolygon(poly);
    }
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        const QPointF centre(origin.x() + c->x * sx, origin.y() + c->y * sy);
        // A circle with a width is drawn as a ring with a pen of that width; without one it is
        // filled. A non-zero colour uses the background colour, otherwise the bar colour.
        if (c->width > 0) {
            QPen pen(c->colour ? bg : fg, c->width * sx);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(c->colour ? bg : fg);
        }
        painter.drawEllipse(centre, c->diameter / 2 * sx, c->diameter / 2 * sy);
    }
}

bool BarcodeControl::SaveBitmap(const QString &fileName) const
{
    // Needs a valid encoding and a positive window size (m_winW × m_winH); otherwise it returns
    // false and no file is written.
    if (ErrorCode() != beOK || m_winW <= 0 || m_winH <= 0)
        return false;
    QImage image(m_winW, m_winH, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // The image is painted at 96 dpi, so margins and font sizes in the bitmap follow that
        // reference.
        Draw(p, QRectF(0, 0, m_winW, m_winH), 96);
    }
    return image.save(fileName, "BMP");
}

bool BarcodeControl::SaveEmf(const QString &fileName) const
{
    if (ErrorCode() != beOK)
        return false;
    // A separate encoding is made because only one with forFile carries the colours, and zint
    // writes the file from its own symbol.
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(encode(m_dim == OneD ? 50 : 0, true));
    if (!sym)
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    // The path plus its terminating zero must fit zint's outfile buffer; a longer path fails
    // instead of being cut short.
    if (path.size() >= int(sizeof sym->outfile))
        return false;
    std::memcpy(sym->outfile, path.constData(), size_t(path.size()) + 1);
    // EMF units are pixels of a 96 dpi reference at zint's scale 1 (one
    // module two pixels), and the metafile's coordinates are whole units:
    // the scale is a multiple of one half, so that every module is the same
    // whole number of units, closest to the image width.
    if (m_imageWidthMM > 0) {
        // The vector layout is built once at scale 1 only to measure the symbol's width in pixels.
        ZBarcode_Buffer_Vector(sym.get(), 0);
        const double modulesPx = sym->vector ? sym->vector->width : 0;
        const double targetPx = m_imageWidthMM / 25.4 * 96;
        if (modulesPx > 0)
            sym->scale = float(std::clamp(std::round(2 * targetPx / modulesPx), 1.0, 200.0) / 2);
    }
    if (ZBarcode_Print(sym.get(), 0) >= ZINT_ERROR)
        return false;
    // zint's success alone is not enough: the result is true only if the handle count could also
    // be checked or patched.
    return fixEmfHandleCount(fileName);
}

} // namespace plat
