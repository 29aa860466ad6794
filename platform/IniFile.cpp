#include "platform/IniFile.h"

#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace plat {
namespace {

struct Line {
    enum Kind { Other, Section, Key };
    QByteArray body; // bytes without the line end
    QByteArray eol;  // "\n", "\r\n" or empty at the end of the file
    Kind kind = Other;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed, quotes removed
    int equalsAt = -1; // position of '=' in the decoded text
    QString text;  // decoded body
};

struct Document {
    QList<Line> lines;
    bool cp949 = false;
    QByteArray bom;
    QByteArray eol = "\n";

    QString decode(const QByteArray &bytes) const
    {
        return cp949 ? fromCp949(bytes) : QString::fromUtf8(bytes);
    }
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

void classify(Line &line)
{
    line.kind = Line::Other;
    line.name.clear();
    line.value.clear();
    line.equalsAt = -1;
    const QString t = trimBlanks(line.text);
    if (t.startsWith(QLatin1Char('['))) {
        int close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            close = t.size();
        line.kind = Line::Section;
        line.name = trimBlanks(t.mid(1, close - 1));
        return;
    }
    if (t.startsWith(QLatin1Char(';')))
        return;
    const int eq = line.text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    line.kind = Line::Key;
    line.equalsAt = eq;
    line.name = trimBlanks(line.text.left(eq));
    QString v = trimBlanks(line.text.mid(eq + 1));
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = v;
}

Document load(const QString &path)
{
    Document doc;
    if (path.isEmpty())
        return doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return doc;
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        doc.bom = data.left(3);
        data.remove(0, 3);
    }
    doc.cp949 = !isValidUtf8(data);
    bool eolChosen = false;
    qsizetype pos = 0;
    while (pos < data.size()) {
        Line line;
        qsizetype nl = data.indexOf('\n', pos);
        if (nl < 0) {
            line.body = data.mid(pos);
            pos = data.size();
        } else {
            qsizetype end = nl;
            if (end > pos && data.at(end - 1) == '\r')
                --end;
            line.body = data.mid(pos, end - pos);
            line.eol = data.mid(end, nl + 1 - end);
            pos = nl + 1;
            if (!eolChosen) {
                doc.eol = line.eol;
                eolChosen = true;
            }
        }
        line.text = doc.decode(line.body);
        classify(line);
        doc.lines.append(line);
    }
    return doc;
}

// Index of the first header of the section, or -1.
int findSection(const Document &doc, const QString &section)
{
    for (int i = 0; i < doc.lines.size(); ++i) {
        const Line &l = doc.lines.at(i);
        if (l.kind == Line::Section && l.name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One past the last line of the section whose header is at index header.
int sectionEnd(const Document &doc, int header)
{
    int i = header + 1;
    while (i < doc.lines.size() && doc.lines.at(i).kind != Line::Section)
        ++i;
    return i;
}

int findKey(const Document &doc, int header, const QString &key)
{
    const int end = sectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i) {
        const Line &l = doc.lines.at(i);
        if (l.kind == Line::Key && l.name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Encodes a new line's text for the document; turns a CP949 document into
// UTF-8 when the text has no CP949 form.
QByteArray encodeLine(Document &doc, const QString &text)
{
    if (doc.cp949) {
        bool ok = false;
        const QByteArray bytes = toCp949(text, &ok);
        if (ok)
            return bytes;
        for (Line &l : doc.lines)
            l.body = l.text.toUtf8();
        doc.cp949 = false;
    }
    return text.toUtf8();
}

Line makeLine(Document &doc, const QString &text)
{
    Line line;
    line.text = text;
    line.body = encodeLine(doc, text);
    line.eol = doc.eol;
    classify(line);
    return line;
}

void ensureEnds(Document &doc, int index)
{
    Line &l = doc.lines[index];
    if (l.eol.isEmpty())
        l.eol = doc.eol;
}

bool save(const Document &doc, const QString &path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = doc.bom;
    for (const Line &l : doc.lines) {
        out += l.body;
        out += l.eol;
    }
    if (f.write(out) != out.size())
        return false;
    return f.commit();
}

QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    const QString local = toLocalPath(path);
    const QFileInfo fi(local);
    const QString existing = local.isEmpty() ? QString() : findNoCase(fi.absolutePath(), fi.fileName());
    m_readPath = existing;
    m_writePath = existing.isEmpty() ? local : existing;
}

IniFile::IniFile(const QString &readPath, const QString &writePath)
    : m_readPath(readPath), m_writePath(writePath)
{
}

IniFile IniFile::forProgramFile(const QString &name)
{
    const FileLocation loc = resolveFile(name);
    return IniFile(loc.readPath, loc.writePath);
}

bool IniFile::exists() const
{
    return !m_readPath.isEmpty() && QFileInfo(m_readPath).isFile();
}

namespace {
IniReadObserver iniReadObserver;
} // namespace

void setIniReadObserver(IniReadObserver observer)
{
    iniReadObserver = std::move(observer);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def,
                            int bufferSize) const
{
    const Document doc = load(m_readPath);
    const int header = findSection(doc, section);
    const int at = header < 0 ? -1 : findKey(doc, header, key);
    if (iniReadObserver)
        iniReadObserver(m_readPath, section, key, at >= 0);
    if (at < 0)
        return def;
    QString value = doc.lines.at(at).value;
    const int max = qMax(0, bufferSize - 1);
    if (value.size() > max) {
        int cut = max;
        if (cut > 0 && value.at(cut - 1).isHighSurrogate())
            --cut;
        value.truncate(cut);
    }
    return value;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Document doc = load(m_readPath);
    const QString v = oneLine(value);
    const int header = findSection(doc, section);
    if (header < 0) {
        if (!doc.lines.isEmpty())
            ensureEnds(doc, doc.lines.size() - 1);
        doc.lines.append(makeLine(doc, QLatin1Char('[') + oneLine(section) + QLatin1Char(']')));
        doc.lines.append(makeLine(doc, oneLine(key) + QLatin1Char('=') + v));
    } else if (const int at = findKey(doc, header, key); at >= 0) {
        const Line old = doc.lines.at(at);
        Line line = makeLine(doc, old.text.left(old.equalsAt) + QLatin1Char('=') + v);
        line.eol = old.eol;
        doc.lines[at] = line;
    } else {
        // After the last line of the section that is not blank.
        int last = header;
        const int end = sectionEnd(doc, header);
        for (int i = header + 1; i < end; ++i)
            if (!trimBlanks(doc.lines.at(i).text).isEmpty())
                last = i;
        ensureEnds(doc, last);
        Line line = makeLine(doc, oneLine(key) + QLatin1Char('=') + v);
        doc.lines.insert(last + 1, line);
    }
    if (!save(doc, m_writePath))
        return false;
    m_readPath = m_writePath;
    return true;
}

QStringList IniFile::sections() const
{
    const Document doc = load(m_readPath);
    QStringList names;
    for (const Line &l : doc.lines)
        if (l.kind == Line::Section && !names.contains(l.name, Qt::CaseInsensitive))
            names.append(l.name);
    return names;
}

QStringList IniFile::sectionKeys(const QString &section) const
{
    const Document doc = load(m_readPath);
    QStringList keys;
    const int header = findSection(doc, section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i) {
        const Line &l = doc.lines.at(i);
        if (l.kind == Line::Key && !keys.contains(l.name, Qt::CaseInsensitive))
            keys.append(l.name);
    }
    return keys;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(load(m_readPath), section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Document doc = load(m_readPath);
    const int header = findSection(doc, section);
    return header >= 0 && findKey(doc, header, key) >= 0;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    Document doc = load(m_readPath);
    const int header = findSection(doc, section);
    if (header < 0)
        return true;
    const int at = findKey(doc, header, key);
    if (at < 0)
        return true;
    doc.lines.removeAt(at);
    if (!save(doc, m_writePath))
        return false;
    m_readPath = m_writePath;
    return true;
}

bool IniFile::eraseSection(const QString &section)
{
    Document doc = load(m_readPath);
    const int header = findSection(doc, section);
    if (header < 0)
        return true;
    doc.lines.remove(header, sectionEnd(doc, header) - header);
    if (!save(doc, m_writePath))
        return false;
    m_readPath = m_writePath;
    return true;
}

} // namespace plat
