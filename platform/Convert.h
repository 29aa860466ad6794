#pragma once
// Text-to-number conversion with the class library's rules and error.
#include <QString>
#include <stdexcept>

namespace plat {

// Messages shown to the user for a text that is not a number.
QString InvalidIntegerMessage(const QString &text);
QString InvalidFloatMessage(const QString &text);

// A text that is not a number of the asked kind. what() is the message shown
// to the user (InvalidIntegerMessage, InvalidFloatMessage).
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Integer of a text: leading blanks, an optional sign, decimal digits or "$"
// followed by hexadecimal digits; the value must fit in 32 bits. Throws
// ConvertError otherwise.
int StrToInt(const QString &text);
// The same, giving def instead of throwing.
int StrToIntDef(const QString &text, int def);

} // namespace plat
