/*
 * Stateless helpers shared by the forms. INI reads all go through readIni with a per-function
 * default, and registry strings go through plat::RegistryKey. The face-name pass walks a form's
 * widget tree, and ControlClassName maps each widget to a class-library name. Only the standard
 * classes listed in takesFaceName receive the font. SetProgramFiles must run before iniText,
 * because ProgramFolder and IniFileName stay empty until it does.
 */
#include "sheet/QV_Commlib.h"

#include "platform/Convert.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

QString ProgramFolder;
QString IniFileName;

namespace {

QString readIni(const QString &fileName, const QString &section, const QString &key, const QString &def)
{
    // The profile buffer size caps the length of the value read, which is where the header's
    // 254-character limit comes from.
    return plat::IniFile::forProgramFile(fileName).readString(section, key, def,
                                                              plat::IniFile::ProfileBufferSize);
}

// Qt classes standing for the class library's standard controls.
const QHash<QString, QString> &qtClassNames()
{
    // Keys are exact Qt class names, so a subclass of QLineEdit is not found here unless it sets
    // the vlClassName property; ControlClassName then returns its own class name.
    static const QHash<QString, QString> names = {
        {QStringLiteral("QLineEdit"), QStringLiteral("TEdit")},
        {QStringLiteral("QGroupBox"), QStringLiteral("TGroupBox")},
        {QStringLiteral("QTreeView"), QStringLiteral("TTreeView")},
        {QStringLiteral("QTreeWidget"), QStringLiteral("TTreeView")},
        {QStringLiteral("QLabel"), QStringLiteral("TLabel")},
        {QStringLiteral("QComboBox"), QStringLiteral("TComboBox")},
        {QStringLiteral("QRadioButton"), QStringLiteral("TRadioButton")},
        {QStringLiteral("QCheckBox"), QStringLiteral("TCheckBox")},
        {QStringLiteral("QPushButton"), QStringLiteral("TButton")},
        {QStringLiteral("QListWidget"), QStringLiteral("TListBox")},
        {QStringLiteral("QListView"), QStringLiteral("TListBox")},
        {QStringLiteral("QTabWidget"), QStringLiteral("TPageControl")},
        {QStringLiteral("QStatusBar"), QStringLiteral("TStatusBar")},
        {QStringLiteral("QTableWidget"), QStringLiteral("TStringGrid")},
        {QStringLiteral("QPlainTextEdit"), QStringLiteral("TMemo")},
        {QStringLiteral("QTextEdit"), QStringLiteral("TMemo")},
        {QStringLiteral("QSpinBox"), QStringLiteral("TSpinEdit")},
        {QStringLiteral("QFrame"), QStringLiteral("TPanel")},
        {QStringLiteral("QWidget"), QStringLiteral("TPanel")},
        {QStringLiteral("QScrollArea"), QStringLiteral("TScrollBox")},
    };
    return names;
}

bool takesFaceName(const QString &className)
{
    // Only controls answering to one of these names get the form's face name; containers such as
    // TPanel are recursed into instead.
    static const QStringList names = {
        QStringLiteral("TEdit"),        QStringLiteral("TGroupBox"),      QStringLiteral("TTreeView"),
        QStringLiteral("TLabel"),       QStringLiteral("TQV_LabelBtn"),   QStringLiteral("TComboBox"),
        QStringLiteral("TRadioButton"), QStringLiteral("TCheckBox"),      QStringLiteral("TButton"),
        QStringLiteral("TBitBtn"),      QStringLiteral("TDBGrid"),        QStringLiteral("TListBox"),
        QStringLiteral("TPageControl"), QStringLiteral("TStatusBar"),     QStringLiteral("TQV_DBGrid"),
        QStringLiteral("TJvBehaviorLabel"), QStringLiteral("TTz_BitBtn"), QStringLiteral("TStringGrid"),
        QStringLiteral("TRadioGroup"),  QStringLiteral("TLabel_TzIO"),
    };
    return names.contains(className);
}

// Qt's own parts of a compound widget (the edit of a spin box, the scroll bars
// of a view) are named "qt_..."; they are not controls of the form.
bool isInternalPart(const QWidget *w)
{
    // Without this test, the line edit inside a spin box would get the face name on its own.
    return w->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

void SetProgramFiles(const QString &iniName)
{
    // plat::programFolder() is taken to have no trailing slash, so one is added here and paths are
    // built by plain concatenation.
    ProgramFolder = plat::programFolder() + QLatin1Char('/');
    IniFileName = ProgramFolder + iniName;
}

QString ReadIniString(const QString &fileName, const QString &section, const QString &key)
{
    // "0" is the default here, so callers must treat "0" as "not set", as SetFontNameFromIni and
    // ApplyFormFont do.
    return readIni(fileName, section, key, QStringLiteral("0"));
}

QString iniText(const QString &section, const QString &key)
{
    return ReadIniString(IniFileName, section, key);
}

QString ReadIniText(const QString &fileName, const QString &section, const QString &key)
{
    return readIni(fileName, section, key, QString());
}

QString ReadIniFontName(const QString &fileName, const QString &section, const QString &key)
{
    return readIni(fileName, section, key, QString());
}

QString ReadIniCharSet(const QString &fileName, const QString &section, const QString &key)
{
    return readIni(fileName, section, key, QString());
}

bool WriteIniString(const QString &fileName, const QString &section, const QString &key, const QString &value)
{
    return plat::IniFile::forProgramFile(fileName).writeString(section, key, value);
}

QString ReadRegString(const QString &keyPath, const QString &valueName, RootKey root)
{
    const auto key = plat::RegistryKey::open(root, keyPath, false);
    if (!key)
        return {};
    return key->readString(valueName).value_or(QString());
}

void WriteRegString(const QString &keyPath, const QString &valueName, const QString &text, RootKey root)
{
    if (auto key = plat::RegistryKey::open(root, keyPath, true))
        key->writeString(valueName, text);
}

QString SplitToken(QString &text, const QString &separator)
{
    // An empty separator counts as not found, so "a,b" split on "" returns "a,b" and empties text;
    // split on "," it returns "a" and leaves "b".
    const int p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    const QString head = text.left(p);
    text = text.mid(p + separator.size());
    return head;
}

int HideDayNumber(const QDate &date)
{
    // Julian day difference plus one: 1 January of year 1 gives 1 and 2 January gives 2, matching
    // the count stored in the registry.
    return static_cast<int>(date.toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
}

bool IsHideDateReached(const QString &keyPath, const QString &valueName)
{
    const QString stored = ReadRegString(keyPath, valueName, HKEY_LOCAL_MACHINE);
    // A missing or empty value means the date is treated as already reached.
    if (stored.isEmpty())
        return true;
    // StrToInt throws on non-integer text, and the exception is passed on to the caller.
    const int day = plat::StrToInt(stored);
    return HideDayNumber(QDate::currentDate()) >= day;
}

bool HasActiveProcessorCount()
{
    return true;
}

FontCharset CharsetFromName(const QString &name)
{
    // The comparison is done on the upper-cased name, so "kor" and "Kor" match as well.
    const QString u = name.toUpper();
    if (u == QLatin1String("HANGEUL_CHARSET") || u == QLatin1String("KOR"))
        return plat::HANGEUL_CHARSET;
    if (u == QLatin1String("CHINESEBIG5_CHARSET") || u == QLatin1String("CHA"))
        return plat::CHINESEBIG5_CHARSET;
    if (u == QLatin1String("SHIFTJIS_CHARSET") || u == QLatin1String("JAP"))
        return plat::SHIFTJIS_CHARSET;
    if (u == QLatin1String("ANSI_CHARSET"))
        return plat::ANSI_CHARSET;
    // Any name not listed, including the empty string, falls back to the default character set.
    return plat::DEFAULT_CHARSET;
}

void SetFontNameFromIni(QFont &font, const QString &fileName, const QString &section, const QString &key)
{
    const QString face = ReadIniFontName(fileName, section, key);
    // An empty value or "0" leaves the font's current family untouched.
    if (!face.isEmpty() && face != QLatin1String("0"))
        font.setFamily(face);
}

void SetFontCharsetFromIni(FontCharset &charset, const QString &fileName, const QString &section,
                           const QString &key)
{
    charset = CharsetFromName(ReadIniCharSet(fileName, section, key));
}

void SetFontFromIni(QFont &font, FontCharset &charset, const QString &fileName, const QString &section,
                    const QString &nameKey, const QString &charsetKey)
{
    if (!nameKey.isEmpty())
        SetFontNameFromIni(font, fileName, section, nameKey);
    if (!charsetKey.isEmpty())
        SetFontCharsetFromIni(charset, fileName, section, charsetKey);
}

QString ControlClassName(const QWidget *widget)
{
    // A widget can claim a class-library name through this dynamic property; an empty claim is
    // ignored.
    const QVariant claimed = widget->property("vlClassName");
    if (claimed.isValid() && !claimed.toString().isEmpty())
        return claimed.toString();
    const QString qtName = QString::fromLatin1(widget->metaObject()->className());
    // The second argument to value() is the fallback, so an unmapped class answers with its own Qt
    // name.
    return qtClassNames().value(qtName, qtName);
}

void SetControlsFontName(QWidget *parent, const QString &faceName)
{
    if (!parent)
        return;
    // The children are copied into a list before the loop; setFont on a child cannot change the
    // list being walked.
    const QObjectList children = parent->children();
    for (QObject *o : children) {
        if (!o->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(o);
        // Top-level windows are skipped along with their whole subtree.
        if (w->isWindow()) // a dialog or menu owned by the form is no control of it
            continue;
        // A matching control gets the face and its own children are not visited; any other widget
        // is searched recursively.
        if (!isInternalPart(w) && takesFaceName(ControlClassName(w))) {
            QFont f = w->font();
            f.setFamily(faceName);
            w->setFont(f);
            continue;
        }
        SetControlsFontName(w, faceName);
    }
}

void ApplyFormFont(QWidget *form, const QString &iniFileName)
{
    // No section or key is settled for this face name: every form gets "돋움".
    QString face = ReadIniString(iniFileName, QString(), QString());
    // Either way every listed control ends up with a face; "0" is ReadIniString's default for a
    // missing value.
    if (face.isEmpty() || face == QLatin1String("0"))
        face = QStringLiteral("돋움");
    SetControlsFontName(form, face);
}
