#pragma once
// Small stateless helpers used by every form: values of the text files beside
// the program, registry strings, cutting tokens, the hide-date test and the
// face name and character set of form fonts.
#include "platform/Fonts.h"
#include "platform/Registry.h"

#include <QDate>
#include <QFont>
#include <QString>

class QWidget;

using plat::FontCharset;
using plat::RootKey;
using plat::HKEY_CURRENT_USER;
using plat::HKEY_LOCAL_MACHINE;

// Folder of the running program with a trailing "/", set at start-up.
extern QString ProgramFolder;
// Full path of the program's INI file (ProgramFolder + "Label.Dat" or
// "Sorvane.Dat"), set at start-up.
extern QString IniFileName;

// Sets ProgramFolder from plat::programFolder() and IniFileName to
// ProgramFolder + iniName.
void SetProgramFiles(const QString &iniName);

// INI values, at most 254 characters. A file in the program folder is read
// from the user's copy first (see plat::IniFile::forProgramFile).
QString ReadIniString(const QString &fileName, const QString &section, const QString &key); // default "0"
// A text of the program's own INI file, IniFileName (default "0").
QString iniText(const QString &section, const QString &key);
QString ReadIniText(const QString &fileName, const QString &section, const QString &key);   // default ""
QString ReadIniFontName(const QString &fileName, const QString &section, const QString &key); // default ""
QString ReadIniCharSet(const QString &fileName, const QString &section, const QString &key);  // default ""
// Creates a missing file, section or key; true on success.
bool WriteIniString(const QString &fileName, const QString &section, const QString &key,
                    const QString &value);

// The string value; empty when the key or the value is missing.
QString ReadRegString(const QString &keyPath, const QString &valueName, RootKey root);
// Creates the key when missing; does nothing when it cannot be opened.
void WriteRegString(const QString &keyPath, const QString &valueName, const QString &text, RootKey root);

// Returns the text before the first separator and leaves the rest in text;
// without a separator returns the whole text and empties it.
QString SplitToken(QString &text, const QString &separator);

// Whether today has reached the day stored under HKEY_LOCAL_MACHINE (day 1 is
// 1 January of year 1); true when nothing is stored. Throws plat::ConvertError
// when the stored text is not an integer.
bool IsHideDateReached(const QString &keyPath, const QString &valueName);
// Day number of a date as IsHideDateReached counts it.
int HideDayNumber(const QDate &date);

// Always true: the system reports active processors.
bool HasActiveProcessorCount();

// Character set of a name ("HANGEUL_CHARSET", "KOR", ... in any letter case).
FontCharset CharsetFromName(const QString &name);

// Sets the face name when the value is neither empty nor "0".
void SetFontNameFromIni(QFont &font, const QString &fileName, const QString &section, const QString &key);
// Sets the character set from the value by CharsetFromName (empty gives 1).
void SetFontCharsetFromIni(FontCharset &charset, const QString &fileName, const QString &section,
                           const QString &key);
// Both of the above; an empty key skips its half.
void SetFontFromIni(QFont &font, FontCharset &charset, const QString &fileName, const QString &section,
                    const QString &nameKey, const QString &charsetKey);

// Gives the form's standard controls the face name read from the INI file, or
// "돋움" when it reads empty or "0".
void ApplyFormFont(QWidget *form, const QString &iniFileName);
// Sets the face name of the child controls of the standard classes, recursing
// into other containers (see ControlClassName).
void SetControlsFontName(QWidget *parent, const QString &faceName);
// The class name a widget answers to: its "vlClassName" property when set,
// else the name of its exact Qt class ("QLineEdit" is "TEdit"), else the Qt
// class name itself.
QString ControlClassName(const QWidget *widget);
