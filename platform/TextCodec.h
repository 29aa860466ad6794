#pragma once
// Text of the original programs was 8-bit code page 949 (Korean). These helpers
// convert both ways without ever losing a character a user typed.
#include <QByteArray>
#include <QString>

namespace plat {

// CP949 bytes of the text; ok is false (and the result empty) when some
// character has no CP949 form.
QByteArray toCp949(const QString &text, bool *ok = nullptr);
// Text of CP949 bytes; invalid sequences become U+FFFD.
QString fromCp949(const QByteArray &bytes);

// fromCp949 for many pieces of text: one converter for all of them.
class Cp949Decoder {
public:
    Cp949Decoder();
    ~Cp949Decoder();
    Cp949Decoder(const Cp949Decoder &) = delete;
    Cp949Decoder &operator=(const Cp949Decoder &) = delete;
    QString decode(const QByteArray &bytes);

private:
    void *m_cd;
};

// The same for another code page, named as iconv names it ("CP1252").
QString fromCodePage(const QByteArray &bytes, const char *codePage);
QByteArray toCodePage(const QString &text, const char *codePage, bool *ok = nullptr);

bool isValidUtf8(const QByteArray &bytes);
// Whether the converter reads all of the bytes as CP949.
bool isValidCp949(const QByteArray &bytes);
// UTF-8 to text, keeping a leading U+FEFF (QString::fromUtf8 drops it).
QString fromUtf8Exact(const QByteArray &bytes);

// Bytes for a length-prefixed string: CP949 where the whole text can be
// represented, otherwise UTF-8 behind the mark EF BB BF.
QByteArray encodeAnsi(const QString &text);
// encodeAnsi(text).size(), counted without converting when the text is
// plain ASCII and Hangul syllables (two bytes each in CP949).
qsizetype encodeAnsiSize(const QString &text);
// Reverse of encodeAnsi: marked UTF-8; else CP949 when the bytes are valid
// CP949 (many CP949 texts are valid UTF-8 by chance); else UTF-8 when valid;
// else CP949 with U+FFFD for broken sequences.
QString decodeAnsi(const QByteArray &bytes);

// How encodeAnsi stores the text of some bytes, found without decoding them
// where tables of CP949 allow: Same when it stores the bytes as they are,
// Converted when it stores out, Unknown when only decoding the text and
// calling encodeAnsi tells. The bytes are CP949, or UTF-8 when utf8 is true.
enum class AnsiForm { Same, Converted, Unknown };
AnsiForm ansiFormOf(const char *bytes, qsizetype size, bool utf8, QByteArray &out);

// Number of characters when the bytes are counted as CP949 (a byte of 0x80 or
// above starts a two-byte character).
int cp949CharCount(const QByteArray &bytes);

} // namespace plat
