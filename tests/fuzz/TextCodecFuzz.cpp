// The text codec: bytes decoded as CP949 / marked UTF-8, and text (any UTF-16,
// lone surrogates included) encoded and decoded again.
#include "FuzzCommon.h"

#include "platform/TextCodec.h"

namespace {

bool wellFormedUtf16(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (s[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray b = vlfuzz::bytes(data, size);

    // Decoding: never a crash; valid UTF-8 is what Qt reads too.
    plat::fromCp949(b);
    const QString ansi = plat::decodeAnsi(b);
    plat::cp949CharCount(b);
    if (plat::isValidUtf8(b))
        vlfuzz::check(plat::fromUtf8Exact(b).toUtf8() == b, "valid UTF-8 not stable");
    // CP949 the converter reads whole has no broken sequence; bytes the
    // tables say are kept as they are, are what the text of them stores.
    if (plat::isValidCp949(b))
        vlfuzz::check(!plat::fromCp949(b).contains(QChar::ReplacementCharacter), "valid CP949 has broken sequences");
    QByteArray form;
    if (plat::ansiFormOf(b.constData(), b.size(), false, form) == plat::AnsiForm::Same)
        vlfuzz::check(plat::encodeAnsi(plat::fromCp949(b)) == b, "CP949 kept as it is differs from its text's form");
    // What was read is written back and read again unchanged.
    vlfuzz::check(plat::decodeAnsi(plat::encodeAnsi(ansi)) == ansi, "decoded text not stable", ansi);

    // Encoding text of the bytes taken as UTF-16.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    bool ok = false;
    const QByteArray cp = plat::toCp949(text, &ok);
    if (ok)
        vlfuzz::check(plat::fromCp949(cp) == text, "CP949 form changes the text", text);
    else
        vlfuzz::check(cp.isEmpty(), "failed CP949 form not empty");
    if (wellFormedUtf16(text))
        vlfuzz::check(plat::decodeAnsi(plat::encodeAnsi(text)) == text, "ANSI form changes the text", text);
    return 0;
}
