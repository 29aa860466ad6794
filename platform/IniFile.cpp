#include "platform/IniFile.h"

#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <unordered_map>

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

// Where each section and key stands, by folded name: built once per parse or
// change, so that a lookup does not walk the file.
struct Index {
    QHash<QString, int> sections;         // first header of each name
    QHash<int, QHash<QString, int>> keys; // per header: first line of each key
};

struct Document {
    QList<Line> lines;
    bool cp949 = false;
    QByteArray bom;
    QByteArray eol = "\n";
    Index index;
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

// A section or key name as the writer stores it and as lookups compare it:
// line breaks become blanks (a line holds one name), outer blanks go.
QString nameKey(const QString &name)
{
    QString n = name;
    n.replace(QLatin1String("\r\n"), QLatin1String(" "));
    n.replace(QLatin1Char('\r'), QLatin1Char(' '));
    n.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return trimBlanks(n);
}

// The form under which names are indexed: two names are the same when their
// folded forms are equal.
QString foldedName(const QString &name)
{
    return nameKey(name).toCaseFolded();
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

// Keys before the first section belong to none; of repeated sections and
// keys the first one counts, as with the system's calls.
void reindex(Document &doc)
{
    doc.index = Index();
    QHash<QString, int> *keys = nullptr;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const Line &l = doc.lines.at(i);
        if (l.kind == Line::Section) {
            const QString name = foldedName(l.name);
            if (!doc.index.sections.contains(name))
                doc.index.sections.insert(name, i);
            keys = &doc.index.keys[i];
        } else if (l.kind == Line::Key && keys) {
            const QString name = foldedName(l.name);
            if (!keys->contains(name))
                keys->insert(name, i);
        }
    }
}

Document parse(QByteArray data)
{
    Document doc;
    if (data.startsWith("\xEF\xBB\xBF")) {
        doc.bom = data.left(3);
        data.remove(0, 3);
    }
    doc.cp949 = !isValidUtf8(data);
    std::unique_ptr<Cp949Decoder> decoder;
    if (doc.cp949)
        decoder = std::make_unique<Cp949Decoder>();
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
        line.text = decoder ? decoder->decode(line.body) : fromUtf8Exact(line.body);
        classify(line);
        doc.lines.append(line);
    }
    reindex(doc);
    return doc;
}

// What identifies one state of a file: a change by anyone changes one of these.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const FileStamp &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec
               && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

bool stampOf(const QString &path, FileStamp &stamp)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtime = st.st_mtim;
    stamp.ctime = st.st_ctim;
    return true;
}

// Parsed files by path, kept while the file stays as it was: the programs
// read many keys of the same few files, one call each.
class DocumentCache {
public:
    std::shared_ptr<const Document> get(const QString &path)
    {
        FileStamp stamp;
        if (!stampOf(path, stamp))
            return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it != m_entries.end() && it->second.stamp == stamp)
            return it->second.doc;
        return nullptr;
    }
    void put(const QString &path, const FileStamp &stamp, std::shared_ptr<const Document> doc)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kMaxFiles)
            m_entries.clear();
        m_entries[path] = Entry{stamp, std::move(doc)};
    }
    void forget(const QString &path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.erase(path);
    }

private:
    static constexpr size_t kMaxFiles = 64;
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const Document> doc;
    };
    struct Hash {
        size_t operator()(const QString &s) const { return qHash(s); }
    };
    std::mutex m_mutex;
    std::unordered_map<QString, Entry, Hash> m_entries;
};

DocumentCache &cache()
{
    static DocumentCache c;
    return c;
}

std::shared_ptr<const Document> load(const QString &path)
{
    static const auto empty = std::make_shared<const Document>();
    if (path.isEmpty())
        return empty;
    if (auto doc = cache().get(path))
        return doc;
    FileStamp before;
    if (!stampOf(path, before))
        return empty;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return empty;
    auto doc = std::make_shared<const Document>(parse(f.readAll()));
    // Kept only when the file did not change while it was read.
    FileStamp after;
    if (stampOf(path, after) && after == before)
        cache().put(path, after, doc);
    return doc;
}

// Index of the first header of the section, or -1.
int findSection(const Document &doc, const QString &section)
{
    return doc.index.sections.value(foldedName(section), -1);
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
    const auto keys = doc.index.keys.constFind(header);
    return keys == doc.index.keys.cend() ? -1 : keys->value(foldedName(key), -1);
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

QByteArray bytesOf(const Document &doc)
{
    QByteArray out = doc.bom;
    for (const Line &l : doc.lines) {
        out += l.body;
        out += l.eol;
    }
    return out;
}

// Writes a changed document; the lookup index is built again here, since the
// document is cached as written.
bool save(Document &doc, const QString &path)
{
    if (path.isEmpty())
        return false;
    reindex(doc);
    QByteArray out = bytesOf(doc);
    // A CP949 file whose bytes became valid UTF-8 would be read as UTF-8:
    // such a file is written as UTF-8 throughout.
    if (doc.cp949 && isValidUtf8(out.mid(doc.bom.size()))) {
        for (Line &l : doc.lines)
            l.body = l.text.toUtf8();
        doc.cp949 = false;
        out = bytesOf(doc);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    cache().forget(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out) != out.size())
        return false;
    if (!f.commit())
        return false;
    FileStamp stamp;
    if (stampOf(path, stamp))
        cache().put(path, stamp, std::make_shared<const Document>(doc));
    return true;
}

QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

int keyIndex(const Document &doc, const QString &section, const QString &key)
{
    const int header = findSection(doc, section);
    return header < 0 ? -1 : findKey(doc, header, key);
}

void appendNew(QStringList &names, const QString &name)
{
    if (!names.contains(name, Qt::CaseInsensitive))
        names.append(name);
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

IniFile::IniFile(const QString &readPath, const QString &writePath, const QString &basePath)
    : m_readPath(readPath), m_writePath(writePath), m_basePath(basePath)
{
}

IniFile IniFile::forProgramFile(const QString &name)
{
    const FileLocation loc = resolveFile(name);
    if (!loc.besideProgram)
        return IniFile(loc.readPath, loc.writePath);
    // The user's copy (when there is one) over the shipped file.
    const QString userCopy = loc.readPath == loc.shippedPath ? QString() : loc.readPath;
    const QString base = loc.shippedPath == loc.writePath ? QString() : loc.shippedPath;
    return IniFile(userCopy.isEmpty() && base.isEmpty() ? loc.readPath : userCopy, loc.writePath, base);
}

bool IniFile::exists() const
{
    return (!m_readPath.isEmpty() && QFileInfo(m_readPath).isFile())
        || (!m_basePath.isEmpty() && QFileInfo(m_basePath).isFile());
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
    auto docRef = load(m_readPath);
    QString path = m_readPath;
    int at = keyIndex(*docRef, section, key);
    if (at < 0 && !m_basePath.isEmpty()) {
        docRef = load(m_basePath);
        path = m_basePath;
        at = keyIndex(*docRef, section, key);
    }
    if (iniReadObserver)
        iniReadObserver(path, section, key, at >= 0);
    if (at < 0)
        return def;
    QString value = docRef->lines.at(at).value;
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
    Document doc = *load(m_readPath);
    const QString v = oneLine(value);
    const int header = findSection(doc, section);
    if (header < 0) {
        if (!doc.lines.isEmpty())
            ensureEnds(doc, doc.lines.size() - 1);
        doc.lines.append(makeLine(doc, QLatin1Char('[') + nameKey(section) + QLatin1Char(']')));
        doc.lines.append(makeLine(doc, nameKey(key) + QLatin1Char('=') + v));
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
        Line line = makeLine(doc, nameKey(key) + QLatin1Char('=') + v);
        doc.lines.insert(last + 1, line);
    }
    if (!save(doc, m_writePath))
        return false;
    m_readPath = m_writePath;
    return true;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString &path : {m_readPath, m_basePath}) {
        const auto docRef = load(path);
        for (const Line &l : docRef->lines)
            if (l.kind == Line::Section)
                appendNew(names, l.name);
    }
    return names;
}

QStringList IniFile::sectionKeys(const QString &section) const
{
    QStringList keys;
    for (const QString &path : {m_readPath, m_basePath}) {
        const auto docRef = load(path);
        const Document &doc = *docRef;
        const int header = findSection(doc, section);
        if (header < 0)
            continue;
        const int end = sectionEnd(doc, header);
        for (int i = header + 1; i < end; ++i)
            if (doc.lines.at(i).kind == Line::Key)
                appendNew(keys, doc.lines.at(i).name);
    }
    return keys;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(*load(m_readPath), section) >= 0 || findSection(*load(m_basePath), section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return keyIndex(*load(m_readPath), section, key) >= 0 || keyIndex(*load(m_basePath), section, key) >= 0;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    Document doc = *load(m_readPath);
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
    Document doc = *load(m_readPath);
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
