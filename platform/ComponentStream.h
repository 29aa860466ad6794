#pragma once
// Values of the binary component format ("TPF0" streams): a one-byte value
// type followed by its data, all little-endian. ValueWriter and ValueReader
// write and read single values; PublishedProperties.h builds whole components
// on top of them.
//
// Errors: every reading failure (cut-short, damaged or hostile data) throws
// StreamReadError with a message; writing failures (device full, name too long
// for a short string) throw StreamWriteError. Nothing else is thrown.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace plat {

enum class ValueType : uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    UTF8String = 20,
    Double = 21,
};
constexpr int kLastValueType = 21;

class StreamReadError : public std::runtime_error {
public:
    explicit StreamReadError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class StreamWriteError : public std::runtime_error {
public:
    explicit StreamWriteError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // The error of bytes a stream did not take whole.
    static StreamWriteError incomplete() { return StreamWriteError(QStringLiteral("데이터를 다 쓰지 못했습니다")); }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Messages of the class library's reader.
namespace streamerr {
inline QString readError() { return QStringLiteral("Stream read error"); }
inline QString invalidImage() { return QStringLiteral("Invalid stream format"); }
inline QString invalidValue() { return QStringLiteral("Invalid property value"); }
} // namespace streamerr

// 80-bit x87 extended precision (10 bytes, little-endian) <-> double.
// Conversion to extended is exact; back to double rounds to nearest, ties to
// even, overflowing to infinity and underflowing through subnormals to zero.
using Extended80 = std::array<uint8_t, 10>;
Extended80 doubleToExtended(double value);
double extendedToDouble(const Extended80 &bytes);
// A currency (value x 10000) as extended, rounded to nearest even in the
// 64-bit mantissa as the floating-point unit does it; and back, nullopt when
// the value is not finite or out of the currency range.
Extended80 currencyToExtended(int64_t scaledBy10000);
std::optional<int64_t> extendedToCurrency(const Extended80 &bytes);

struct StreamValue;
struct StreamProperty;

// One item of a collection: an optional index value, then its properties.
struct StreamCollectionItem {
    std::optional<int64_t> index;
    std::vector<StreamProperty> properties;
};

// Any value of the format, as read by ValueReader::readValue.
struct StreamValue {
    ValueType type = ValueType::Null;
    int64_t integer = 0;  // Int8..Int64; Currency as its raw value (x 10000); 0/1 for False/True
    double real = 0;      // Extended, Single, Double, Date
    std::optional<Extended80> extended; // Extended as read, so it is written back unchanged
    QString text;         // String, LString, WString, UTF8String, Ident
    QByteArray binary;    // Binary
    QStringList set;      // Set
    std::vector<StreamValue> list;               // List
    std::vector<StreamCollectionItem> items;     // Collection
};

struct StreamProperty {
    QString name;
    StreamValue value;
};

class ValueWriter {
public:
    // Buffered: bytes gather in the writer and go to the device in large
    // writes, at flush() and when the writer ends (a failure there is not
    // reported: call flush() to know). Direct: each value goes at once.
    enum class Mode { Direct, Buffered };
    explicit ValueWriter(QIODevice &device, Mode mode = Mode::Direct) : m_dev(device), m_buffered(mode == Mode::Buffered) {}
    ~ValueWriter();
    ValueWriter(const ValueWriter &) = delete;
    ValueWriter &operator=(const ValueWriter &) = delete;
    void flush();

    void writeValueType(ValueType t);
    void writeSignature(); // "TPF0"
    void writePrefix(uint8_t flags, int32_t childPos); // nothing when flags == 0
    // A length byte and the bytes (CP949 where possible, else UTF-8); more
    // than 255 bytes is a StreamWriteError.
    void writeShortString(const QString &text);
    // A class name (1 to 239 bytes: longer ones read as a filer-flags prefix)
    // and a property name (not empty: that is the end of the list); other
    // names are a StreamWriteError.
    void writeClassName(const QString &text);
    void writePropertyName(const QString &text);

    // Int8, Int16 or Int32, the smallest that holds the value; Int64 beyond.
    void writeInteger(int64_t value);
    void writeBoolean(bool value);
    void writeFloat(double value);          // Extended
    void writeExtended(const Extended80 &raw);
    void writeSingle(float value);
    void writeDouble(double value);
    void writeCurrency(int64_t scaledBy10000);
    void writeDate(double value);
    // CP949 String/LString where every character has a CP949 form, else WString.
    void writeString(const QString &text);
    void writeWideString(const QString &text);
    void writeUTF8String(const QString &text);
    void writeIdent(const QString &ident); // False/True/nil/Null get their own types
    void writeSet(const QStringList &elements);
    void writeNil();
    void writeBinary(const QByteArray &data);
    void writeListBegin() { writeValueType(ValueType::List); }
    void writeListEnd() { writeValueType(ValueType::Null); }
    void writeCollectionBegin() { writeValueType(ValueType::Collection); }
    // Any value as read by ValueReader::readValue (used for round trips).
    void writeValue(const StreamValue &v);

    void writeRaw(const void *data, qint64 size);

private:
    QIODevice &m_dev;
    bool m_buffered = false;
    std::vector<char> m_pending;
};

class ValueReader {
public:
    // Lists and collections nest at most this deep.
    static constexpr int kMaxDepth = 64;

    // Direct: a QBuffer open for reading only is read straight from its bytes;
    // its position is put where reading stands when the reader ends (and by
    // sync()), not after each value. Other devices are read as they are.
    enum class Access { Device, Direct };
    explicit ValueReader(QIODevice &device, Access access = Access::Device);
    ~ValueReader();
    ValueReader(const ValueReader &) = delete;
    ValueReader &operator=(const ValueReader &) = delete;
    // Puts the device's position where reading stands.
    void sync();

    ValueType readValueType();
    ValueType nextValue(); // peek
    bool endOfList();      // next value is Null (not consumed)
    void readSignature();
    // Reads the optional filer-flags prefix; returns the flags (0 when none).
    uint8_t readPrefix(int32_t *childPos);
    QString readShortString();

    int64_t readInteger(); // Int8, Int16, Int32, Int64
    bool readBoolean();
    double readFloat();      // any number
    float readSingle();
    int64_t readCurrency();  // raw value x 10000; other numbers converted exactly
    double readDate();
    QString readString();    // String, LString, WString, UTF8String
    QString readIdent();     // Ident, False, True, Nil, Null
    QStringList readSet();
    QByteArray readBinary();
    void readListBegin();
    void readListEnd();
    void readCollectionBegin();
    // Any value, whole (lists and collections included).
    StreamValue readValue();
    void skipValue() { readValue(); }

    // Reads exactly n bytes; a count beyond what is left is a read error,
    // checked before anything is allocated.
    QByteArray readBytes(qint64 n);
    void readRaw(void *data, qint64 size);

    // Nesting guard for callers that recurse (lists, collections, children).
    class DepthGuard {
    public:
        explicit DepthGuard(ValueReader &r);
        ~DepthGuard() { --m_r.m_depth; }
        DepthGuard(const DepthGuard &) = delete;
        DepthGuard &operator=(const DepthGuard &) = delete;

    private:
        ValueReader &m_r;
    };

private:
    uint8_t readByte();
    uint8_t peekByte();
    void readListItems(StreamValue &v);
    void readCollectionItems(StreamValue &v);

    QIODevice &m_dev;
    int m_depth = 0;
    // The bytes of a buffer read directly (null otherwise) and where reading stands.
    const char *m_mem = nullptr;
    qint64 m_memPos = 0;
    qint64 m_memEnd = 0;
};

// Short-string encoding used for class, component and property names.
QByteArray encodeShortString(const QString &text);

} // namespace plat
