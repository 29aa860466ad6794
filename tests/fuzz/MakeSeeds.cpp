// Writes the seed corpora of the fuzz harnesses with our own writers:
//   fuzz_seeds <source>/tests/fuzz/corpus           writes them there
//   fuzz_seeds --check <source>/tests/fuzz/corpus   compares them with it
// Each harness gets a few small, valid inputs, and inputs built from them
// that the writers cannot make. The inputs of faults once found are kept
// in the corpus as files of their own by whoever found them.
#include "FuzzCommon.h"
#include "Seeds.h"

#include "DocumentWriter.h"
#include "common/OldDocumentBytes.h"
#include "common/PictureFixtures.h"
#include "common/UnwritableDocument.h"
#include "common/UnwritableRecords.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MPPlayList_Frm.h"
#include "desktop/ObjectRecord.h"
#include "designer/SampleDocument.h"
#include "objects/ObjectKindTable.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_WordArt.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_ZipBarcode.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "platform/PageControl.h"
#include "platform/Picture.h"
#include "platform/ScanTransfer.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "platform/Metafile.h"
#include "platform/TextCodec.h"
#include "platform/db/Paradox.h"
#include "sheet/QV_Common.h"
#include "sheet/SheetPicture.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTime>

#include <cfloat>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

// Set of seed paths, relative to the seed root in the form "harness/name", whose bytes change from
// run to run. It is a function-local static, so it exists on first use from any caller. publish
// reads it to compare such seeds by presence only and to never overwrite an existing corpus copy.
QSet<QString> &stampedSeeds()
{
    static QSet<QString> names;
    return names;
}

} // namespace

QString seedRoot()
{
    // Every seed is written beneath this folder as "<harness>/<name>"; publish walks it
    // recursively and maps each file's relative path onto the corpus folder.
    return vlfuzz::env().dir() + QStringLiteral("/seeds");
}

QString scratchDir()
{
    // mkpath creates every missing parent and succeeds when the folder already exists, so each
    // call returns a path that can be used at once.
    const QString dir = vlfuzz::env().dir() + QStringLiteral("/scratch");
    QDir().mkpath(dir);
    return dir;
}

void writeSeedFile(const QString &path, const QByteArray &bytes)
{
    // Creating the parent folder first lets callers name files in harness folders that do not
    // exist yet. Truncate makes a second write to the same path replace the earlier bytes instead
    // of leaving an older, longer tail behind.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vlfuzz::fail("cannot write", f.fileName());
    f.write(bytes);
}

void seed(const QString &harness, const QString &name, const QByteArray &bytes)
{
    // The relative path built here, "harness/name", is the key that markStamped and publish use,
    // so a stamped seed must be marked with exactly this harness and name.
    writeSeedFile(seedRoot() + QLatin1Char('/') + harness + QLatin1Char('/') + name, bytes);
}

void markStamped(const QString &relative)
{
    // Marking the same name twice is harmless, since the set keeps one copy. A name may be marked
    // before or after its seed is written, as long as both happen before publish.
    stampedSeeds().insert(relative);
}

namespace {

// The open result is not checked. publish reads a corpus file only after testing that it exists,
// so a missing target is reported as missing rather than compared as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void floatText()
{
    // One counter runs across both loops, so names go from text0 to text8 for the nine printed
    // values and then from double9 to double11 for the three raw values, and every name stays
    // unique.
    int i = 0;
    // The values cover zero, fractions, a tiny normal value, a large integer, a value with no
    // exact binary form, both extremes and the smallest subnormal. Each is printed by the
    // project's own formatter and stored as Latin-1 text.
    for (double v : {0.0, 1.5, -2.25, 1e-300, 123456789012345.0, 0.1, DBL_MAX, -DBL_MAX, 5e-324})
        seed(QStringLiteral("FloatText"), QStringLiteral("text%1").arg(i++), plat::FloatToStr(v).toLatin1());
    for (double v : {1.0, -0.0, DBL_MAX}) {
        // Eight bytes are copied straight from the double, so each seed holds the host's in-memory
        // representation of 1.0, of negative zero and of the largest double.
        QByteArray b(8, 0);
        std::memcpy(b.data(), &v, 8);
        seed(QStringLiteral("FloatText"), QStringLiteral("double%1").arg(i++), b);
    }
    // Two texts no formatter produces: an exponent far beyond any double's range, and a signed
    // infinity spelled out.
    seed(QStringLiteral("FloatText"), QStringLiteral("exponent-overflow"), "1E99999999999999999999");
    seed(QStringLiteral("FloatText"), QStringLiteral("inf"), "-INF");
}

void textCodec()
{
    // The strings are Hangul, plain ASCII, a single syllable, an emoji outside the 16-bit range
    // next to a euro sign, and a mixed string; each is encoded two ways below.
    const QString texts[] = {QStringLiteral("라벨 용지"), QStringLiteral("plain"), QStringLiteral("호"),
                             QStringLiteral("😀 €"), QStringLiteral("혼합 text ©")};
    int i = 0;
    for (const QString &t : texts) {
        seed(QStringLiteral("TextCodec"), QStringLiteral("ansi%1").arg(i), plat::encodeAnsi(t));
        QByteArray utf16;
        // Each 16-bit unit is written low byte first, and an emoji takes two units. "😀 €"
        // therefore gives 4 units, or 8 bytes.
        for (QChar c : t) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        seed(QStringLiteral("TextCodec"), QStringLiteral("utf16-%1").arg(i++), utf16);
    }
    // Read as little-endian units like the loop above, this holds 0xD800 followed by 0x0041 rather
    // than by a second surrogate, which none of the texts above yields.
    seed(QStringLiteral("TextCodec"), QStringLiteral("lone-surrogate"), QByteArray("\x00\xD8\x41\x00", 4));
}

void iniFile()
{
    const QString path = vlfuzz::env().dir() + QStringLiteral("/seed.ini");
    // Removing the file first means the IniFile starts from nothing, so the seed holds only the
    // three keys written below and does not depend on an earlier run.
    QFile::remove(path);
    plat::IniFile ini(path);
    ini.writeString(QStringLiteral("Update"), QStringLiteral("Version"), QStringLiteral("20240101"));
    ini.writeString(QStringLiteral("Update"), QStringLiteral("URL"), QStringLiteral("http://127.0.0.1/"));
    ini.writeString(QStringLiteral("라벨"), QStringLiteral("이름"), QStringLiteral("\"용지 A4\""));
    // The seed is the file exactly as the writer left it on disk, read back after all three
    // writes.
    const QByteArray utf8 = readAll(path);
    seed(QStringLiteral("IniFile"), QStringLiteral("utf8"), utf8);
    // Keep each literal split after its hex escape. An escape takes every hex digit that follows
    // it, so "\xFE" placed directly before a word such as "bad" would turn into a different
    // character.
    seed(QStringLiteral("IniFile"), QStringLiteral("utf8-write"),
         utf8 + "\xFF" "Update\xFE" "Key\rCR\xFE value ");
    // A CP949-encoded section and key, followed by a tail that the ini writer itself does not
    // produce, so the reader meets these bytes only through this seed.
    seed(QStringLiteral("IniFile"), QStringLiteral("cp949-write"),
         plat::toCp949(QStringLiteral("[섹션]\r\n키=값\r\n")) + "\xFF" "섹션\xFE" "새 키\xFE" "😀");
}

// The object-record seeds written from the kind table's rows.
const QString kKindSeedPrefix = QStringLiteral("kind-");

void addObjects(plat::ControlContainer &panel)
{
    // The objects are built on the heap and given their bounds and text before SetParent attaches
    // them to the panel. Both streams and document call this, so the panel seed and the document's
    // pages hold the same text box and guide label.
    auto *t = new TQV_TextEdit;
    t->SetBounds(10, 5, 80, 30);
    t->SetWWFMemo({QStringLiteral("첫 줄"), QStringLiteral("second")});
    t->SetParent(&panel);
    auto *g = new TQV_GuideLabel;
    g->SetBounds(20, 40, 60, 20);
    g->SetCaption(QStringLiteral("안내"));
    g->SetParent(&panel);
}

void streams()
{
    // This panel must stay alive to the end of the function, because the component seeds near the
    // end stream its controls one by one.
    plat::ControlContainer panel;
    addObjects(panel);
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Panel records are written with the last argument true. The zip panel below uses the same
        // call, so the two seeds differ only in the objects they hold.
        WritePanelObjects(out, panel, true);
        seed(QStringLiteral("ObjectRecord"), QStringLiteral("panel"), out.data());
    }
    {
        plat::ControlContainer zipPanel;
        // An auto-sized zip barcode and a post box with its box flag set, so the records carry
        // these properties as well as bounds and text.
        auto *bar = new TQV_ZipBarcode;
        bar->SetBounds(10, 50, 300, 20);
        bar->SetText(QStringLiteral("604-830"));
        bar->SetAutoSize(true);
        bar->SetParent(&zipPanel);
        auto *box = new TQV_PostBox;
        box->SetBounds(20, 80, 150, 40);
        box->SetZipCode(QStringLiteral("135-080"));
        box->SetAddress(QStringLiteral("서울특별시 강남구 역삼동"));
        box->SetBoxFlag(true);
        box->SetParent(&zipPanel);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        WritePanelObjects(out, zipPanel, true);
        seed(QStringLiteral("ObjectRecord"), QStringLiteral("zip-panel"), out.data());
    }
    {
        // A text box and a track list, as Sorvane writes them.
        TQV_TextEdit box;
        // These are stack objects with no parent: they are written directly as records, not
        // through a panel.
        box.SetBounds(10, 5, 80, 30);
        box.SetWWFMemo({QStringLiteral("앨범")});
        TQV_MPListBox list;
        list.SetBounds(10, 40, 120, 60);
        list.SetWWTMemo({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3")});
        list.SetRowGap(3);
        list.SetAlignMent(taCenter);
        list.SetTransparent(false);
        list.SetAutoSize(true);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // The leading integer is the count of records less one, the same form the clipboard seeds
        // use: 1 here, for the two records that follow.
        WriteStreamInteger(out, 1);
        WriteObjectRecord(out, tcTextEdit, box);
        WriteObjectRecord(out, tcMPListBox, list);
        seed(QStringLiteral("ObjectRecord"), QStringLiteral("track-list"), out.data());
        // The list also goes to the component-stream harness on its own, so both readers are given
        // the same object.
        seed(QStringLiteral("ComponentStream"), QStringLiteral("track-list"), plat::componentToBytes(list));
    }
    {
        // A serial number whose record lost its StartNum, as in a damaged
        // clipboard file: what it pastes must copy and paste again the same.
        TQV_SerialNumber serial;
        serial.SetBounds(10, 10, 60, 20);
        serial.SetBuffCaption(QStringLiteral("No. {SerialNo}"));
        serial.SetEndNum(100);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // 0 for the single record that follows, by the same count-less-one rule.
        WriteStreamInteger(out, 0);
        WriteObjectRecord(out, tcSerialNumber, serial);
        QByteArray bytes = out.data();
        // The property's name (a short string) and its value (Int8 1).
        bytes.replace(QByteArray("\x08StartNum\x02\x01", 11), QByteArray());
        seed(QStringLiteral("ObjectRecord"), QStringLiteral("serial-without-start"), bytes);
    }
    // One record of every kind of the kind table, as its class makes it: a
    // new kind gets its seed with its row (a table is laid out first).
    for (const ObjectKindRow &row : ObjectKindRows()) {
        // Each object is made with a null parent, and the unique_ptr destroys it at the end of its
        // pass.
        std::unique_ptr<plat::GraphicControl> o(row.make(nullptr));
        o->SetBounds(10, 10, 120, 60);
        // Tables are laid out before they are written; the table harness keeps a never-drawn table
        // as a seed of its own.
        if (auto *table = dynamic_cast<TQV_ShapeTable *>(o.get()))
            table->EnsureLayout();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        WriteStreamInteger(out, 0);
        WriteObjectRecord(out, row.code, *o);
        // Seeds are named with the kind prefix plus the row's class name. In check mode, publish
        // uses the same prefix to report any corpus seed whose row no longer exists, so this
        // naming and that check must stay in step.
        seed(QStringLiteral("ObjectRecord"), kKindSeedPrefix + QLatin1String(row.className), out.data());
    }
    int i = 0;
    // The counter starts again for this harness. object0 and object1 are the text box and guide
    // label added at the top, in the order controls() returns them.
    for (plat::GraphicControl *c : panel.controls())
        seed(QStringLiteral("ComponentStream"), QStringLiteral("object%1").arg(i++), plat::componentToBytes(*c));
    TQV_WorkLabel work;
    seed(QStringLiteral("ComponentStream"), QStringLiteral("worklabel"), plat::componentToBytes(work));

    // Plain data with every kind of value.
    plat::StreamComponentData d;
    d.className = QStringLiteral("TThing");
    d.name = QStringLiteral("이름");
    auto prop = [&d](const char *name, plat::StreamValue v) {
        d.properties.push_back({QString::fromLatin1(name), std::move(v)});
    };
    // v is reset with {} before each new value, so fields set for an earlier type (the integer,
    // the real or the text) do not travel along with the next property.
    plat::StreamValue v;
    v.type = plat::ValueType::Int32; v.integer = 100000; prop("Int", v);
    v = {}; v.type = plat::ValueType::Extended; v.real = 1.25; prop("Real", v);
    v = {}; v.type = plat::ValueType::String; v.text = QStringLiteral("글자"); prop("Text", v);
    v = {}; v.type = plat::ValueType::WString; v.text = QStringLiteral("😀"); prop("Wide", v);
    v = {}; v.type = plat::ValueType::Set; v.set = {QStringLiteral("fsBold"), QStringLiteral("fsItalic")}; prop("Set", v);
    v = {}; v.type = plat::ValueType::Binary; v.binary = QByteArray("\x01\x02\x03", 3); prop("Data", v);
    v = {}; v.type = plat::ValueType::Ident; v.text = QStringLiteral("clRed"); prop("Color", v);
    // A list holding one string, stored under a dotted property name.
    plat::StreamValue list; list.type = plat::ValueType::List;
    v = {}; v.type = plat::ValueType::String; v.text = QStringLiteral("a"); list.list.push_back(v);
    prop("Lines.Strings", list);
    plat::StreamValue coll; coll.type = plat::ValueType::Collection;
    // A collection with a single item at index 3, whose one property is the True value, a type
    // that carries no payload.
    plat::StreamCollectionItem item; item.index = 3;
    v = {}; v.type = plat::ValueType::True; item.properties.push_back({QStringLiteral("Visible"), v});
    coll.items.push_back(item);
    prop("Items", coll);
    plat::StreamComponentData child;
    child.className = QStringLiteral("TChild");
    // The child carries only a class name, flags 2 and position 1, with no name and no properties.
    child.flags = 2;
    child.childPos = 1;
    d.children.push_back(child);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    plat::writeComponentData(out, d);
    seed(QStringLiteral("ComponentStream"), QStringLiteral("data"), out.data());
}

void document()
{
    // Version and tag are taken from the document class's constants, so the seed follows them if
    // they change.
    LabelDocument::LabelDocumentData d;
    d.version = LabelDocument::kVersion;
    d.tag = QLatin1String(LabelDocument::kTag);
    d.dataList.FileName = QStringLiteral("목록.db");
    d.dataList.TableName = QStringLiteral("목록");
    d.zoom = 100;
    d.workLabel = std::make_unique<TQV_WorkLabel>();
    // There is one pass per page list, and the pointer comparison picks the caption: master pages
    // get "마스터", label pages get "1". Each page holds one panel with the objects from addObjects.
    for (auto *pages : {&d.masterPages, &d.labelPages}) {
        LabelDocument::PageData page;
        page.caption = pages == &d.masterPages ? QStringLiteral("마스터") : QStringLiteral("1");
        auto panel = std::make_unique<plat::TPanel>();
        addObjects(*panel);
        page.panels.push_back(std::move(panel));
        pages->push_back(std::move(page));
    }
    // This is written before the master pages are cleared. The second seed reuses the same data
    // with only the master list emptied and the tag switched.
    seed(QStringLiteral("LabelDocument"), QStringLiteral("document"), vlfuzz::writeDocument(d));
    d.masterPages.clear();
    d.tag = QLatin1String(LabelDocument::kTagWithoutMaster);
    seed(QStringLiteral("LabelDocument"), QStringLiteral("no-master"), vlfuzz::writeDocument(d));
}

// Little-endian helpers. le16(0x1234) gives the bytes 34 12, and le32 writes the low 16 bits and
// then the high 16 bits, so le32(0x00012345) gives 45 23 01 00.
QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
QByteArray le32(uint32_t v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }

void paradox()
{
    using namespace plat::db;
    // The same path is rewritten for each table, so every seed is read back right after its
    // writeParadox call and before the next one.
    const QString path = vlfuzz::env().dir() + QStringLiteral("/seed.db");
    TableData t;
    t.fields = {{QStringLiteral("이름"), FieldType::Alpha, 20}, {QStringLiteral("Count"), FieldType::Long, 0},
                {QStringLiteral("Price"), FieldType::Number, 0}, {QStringLiteral("Day"), FieldType::Date, 0}};
    // Only the first field, 이름, is a key here; the second table below has no key.
    t.keyFields = 1;
    // The second row leaves Count and Day as null QVariants, so the table also holds empty fields.
    t.rows = {{QStringLiteral("가"), 1, 2.5, QDate(2024, 1, 2)}, {QStringLiteral("b"), QVariant(), -1.0, QVariant()}};
    writeParadox(path, t);
    // The header holds the time of writing.
    for (const char *name : {"keyed", "plain", "memo-zero-bytes", "memo-shared-places"})
        markStamped(QStringLiteral("Paradox/") + QLatin1String(name));
    // All four Paradox seeds were marked as stamped just above, because their headers hold the
    // time of writing. publish only checks that they exist and never rewrites a corpus copy.
    seed(QStringLiteral("Paradox"), QStringLiteral("keyed"), readAll(path));
    t.fields = {{QStringLiteral("Flag"), FieldType::Logical, 0}, {QStringLiteral("At"), FieldType::Time, 0},
                {QStringLiteral("When"), FieldType::Timestamp, 0}, {QStringLiteral("N"), FieldType::Short, 0}};
    t.keyFields = 0;
    t.rows = {{true, QTime(12, 30), QDateTime(QDate(2020, 5, 6), QTime(7, 8)), 7}};
    writeParadox(path, t);
    seed(QStringLiteral("Paradox"), QStringLiteral("plain"), readAll(path));

    // Memo fields in the harness's form ("MEMO", the table's length, the
    // table, the memo file): memos holding zero bytes (written with '~' in
    // their place), kept in the record, sharing a block and in blocks of
    // their own; and records naming the memos of others.
    const auto withMemo = [&path](const QByteArray &table) {
        // For example, a 2048-byte table gives "MEMO", then the bytes 00 08 00 00, then the table,
        // then the memo file written beside it.
        const quint32 n = quint32(table.size());
        return "MEMO" + le32(n) + table + readAll(memoFileOf(path));
    };
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 10}, {QStringLiteral("MEMO"), FieldType::Alpha, 300}};
    const QString longer = QString(3000, QLatin1Char('x'));
    // Each '~' marks a byte that becomes zero below: "a~b" in a short memo, "가~" before 40
    // syllables, and the 3000-character text framed by two of them.
    t.rows = {{QStringLiteral("a"), QStringLiteral("a~b")},
              {QStringLiteral("b"), QStringLiteral("가~") + QString(40, QChar(u'나'))},
              {QStringLiteral("c"), QStringLiteral("~") + longer + QStringLiteral("~")}};
    writeParadox(path, t);
    // The writer wrote '~'. Replacing it here puts real zero bytes in the memo file, which is
    // rewritten on disk so that withMemo reads the edited copy, and in the table passed to
    // withMemo.
    QByteArray memo = readAll(memoFileOf(path)).replace('~', '\0');
    writeSeedFile(memoFileOf(path), memo);
    seed(QStringLiteral("Paradox"), QStringLiteral("memo-zero-bytes"), withMemo(readAll(path).replace('~', '\0')));

    t.fields = {{QStringLiteral("MEMO"), FieldType::Alpha, 300}};
    t.rows = {{longer}, {QString(100, QLatin1Char('y'))}, {QStringLiteral("z")}, {QVariant()}, {QVariant()}, {QVariant()}};
    writeParadox(path, t);
    QByteArray table = readAll(path);
    // The record size comes from the table's first two bytes, and the start of the first record
    // from the next two bytes plus 6, both read low byte first.
    const int recSize = uint8_t(table[0]) | (uint8_t(table[1]) << 8);
    const int first = (uint8_t(table[2]) | (uint8_t(table[3]) << 8)) + 6;
    // Rows 3 to 5 were written as nulls. Each is overwritten with row r % 2, so rows 3 and 5 copy
    // row 1 and row 4 copies row 0, giving records that point at memos owned by other rows.
    for (int r = 3; r < 6; ++r)
        table.replace(first + r * recSize, recSize, table.mid(first + (r % 2) * recSize, recSize));
    seed(QStringLiteral("Paradox"), QStringLiteral("memo-shared-places"), withMemo(table));
}

QByteArray wmf()
{
    QByteArray r;
    // Each record is a 32-bit size in 16-bit words, then the function number, then its parameters.
    // The size field counts as 2 words and the function as 1, hence 3 plus the parameter count: 5
    // words for a record with two parameters.
    auto rec = [&r](int func, std::initializer_list<int> params) {
        r += le32(uint32_t(3 + params.size())) + le16(func);
        for (int v : params)
            r += le16(v);
    };
    rec(0x020B, {0, 0});
    rec(0x020C, {100, 200});
    rec(0x02FC, {0, 0x00FF, 0x0000, 0});
    rec(0x012D, {0});
    rec(0x041B, {80, 150, 20, 50});
    rec(0x0000, {});
    // The header fields add up to 18 bytes, or 9 words. The size field therefore counts those 9
    // header words plus r.size()/2 words of records.
    return le16(1) + le16(9) + le16(0x0300) + le32(uint32_t(9 + r.size() / 2)) + le16(1) + le32(7) + le16(0) + r;
}

QByteArray emf()
{
    QByteArray e;
    int records = 0;
    auto rec = [&](uint32_t type, std::initializer_list<int32_t> params) {
        // The size is in bytes: 8 for the type and size fields plus 4 per parameter, so the first
        // record, with 20 parameters, is 88 bytes.
        e += le32(type) + le32(uint32_t(8 + 4 * params.size()));
        for (int32_t v : params)
            e += le32(uint32_t(v));
        ++records;
    };
    // Parameters 10 and 11 of this first record are zeros at byte offsets 48 and 52 (8 + 4 × 10
    // and 8 + 4 × 11); they are overwritten once every record exists.
    rec(1, {0, 0, 199, 99, 0, 0, 5000, 2500, 0x464D4520, 0x10000, 0, 0, 2, 0, 0, 0, 1024, 768, 260, 195});
    rec(39, {1, 0, 0x0000C000, 0});
    rec(37, {1});
    rec(43, {50, 20, 150, 80});
    rec(14, {0, 16, 20});
    // These are computed only after the last rec call, so the total byte size and the record count
    // (5 here) cover every record, the first one included.
    const QByteArray size = le32(uint32_t(e.size())), count = le32(uint32_t(records));
    e.replace(48, 4, size);
    e.replace(52, 4, count);
    return e;
}

void pictures()
{
    seed(QStringLiteral("Metafile"), QStringLiteral("wmf"), wmf());
    seed(QStringLiteral("Metafile"), QStringLiteral("emf"), emf());
    plat::Metafile mf;
    mf.SetWidth(40);
    mf.SetHeight(30);
    {
        // The canvas lives in its own block, so it goes out of scope before SaveToBytes reads the
        // metafile.
        plat::MetafileCanvas c(mf);
        c.Rectangle(2, 2, 30, 20);
    }
    seed(QStringLiteral("Metafile"), QStringLiteral("vlmf"), mf.SaveToBytes());
    SheetPicture p;
    // The same SheetPicture is seeded twice: first holding the metafile, then again after
    // SetBitmap is given a 3×2 red image.
    p.SetMetafile(mf);
    seed(QStringLiteral("Metafile"), QStringLiteral("picture-metafile"), p.Data());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    p.SetBitmap(image);
    seed(QStringLiteral("Metafile"), QStringLiteral("picture-bitmap"), p.Data());
}

void updateCheck()
{
    // The body is 28 bytes ("[Update]" is 8, CRLF 2, "Version=20240101" 16, CRLF 2). So "ok"
    // declares a Content-Length of 28, and "chunked" sends a chunk size of 1c in hex followed by
    // the zero chunk.
    const QByteArray body = "[Update]\r\nVersion=20240101\r\n";
    seed(QStringLiteral("UpdateCheck"), QStringLiteral("ok"),
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    seed(QStringLiteral("UpdateCheck"), QStringLiteral("chunked"),
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n");
    // The header declares 999 bytes, but only the body's 28 follow.
    seed(QStringLiteral("UpdateCheck"), QStringLiteral("short"),
         "HTTP/1.1 200 OK\r\nContent-Length: 999\r\n\r\n" + body);
    seed(QStringLiteral("UpdateCheck"), QStringLiteral("missing"),
         "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nnope!");
    seed(QStringLiteral("UpdateCheck"), QStringLiteral("redirect"),
         "HTTP/1.1 302 Found\r\nLocation: /other.dat\r\nContent-Length: 0\r\n\r\n");
}

void samplePreview()
{
    TLabelSize stock;
    // A small stock of one column and two rows keeps the sample document short.
    stock.LabelCode = QStringLiteral("V3100");
    stock.Width = 2.5;
    stock.Height = 1.5;
    stock.Columns = 1;
    stock.Rows = 2;
    seed(QStringLiteral("SamplePreview"), QStringLiteral("sample"),
         MakeSampleDocument(stock, {{QStringLiteral("보내는 사람")}, {QStringLiteral("주소"), QStringLiteral("이름")}}));
    // The first two bytes hold the version low byte first: 0xD4 + 0x07 × 256 = 212 + 1792 = 2004.
    // Setting them marks a current sample as that older version and leaves the rest as written.
    QByteArray old = MakeSampleDocument(stock, {});
    old[0] = char(0xD4); // version 2004
    old[1] = char(0x07);
    seed(QStringLiteral("SamplePreview"), QStringLiteral("old"), old);
}

void singleInstance()
{
    seed(QStringLiteral("SingleInstance"), QStringLiteral("activate"), "ACTIVATE\n");
    // The same message without its closing newline, and below, a different command.
    seed(QStringLiteral("SingleInstance"), QStringLiteral("no-newline"), "ACTIVATE");
    seed(QStringLiteral("SingleInstance"), QStringLiteral("other"), "OPEN /tmp/a.lbl\n");
}

// The scan helper's answers: a step byte (list, open, scan), a piece size, the records.
void scanReply()
{
    using plat::scanRecord;
    const QString h = QStringLiteral("ScanReply");
    const QByteArray hello = scanRecord('V', plat::kScanGreeting);
    // The two leading bytes are the step and the piece size: step 0 with pieces of 6 for list,
    // step 1 with 2 for open, step 2 with 0x3f (63) for scan, and step 2 with 0 for the failed
    // scan.
    seed(h, QStringLiteral("list"), QByteArray("\0\6", 2) + hello +
         scanRecord('S', QByteArray("test:0") + '\0' + "Noname frontend-tester (test:0)") + scanRecord('E'));
    seed(h, QStringLiteral("open"), QByteArray("\1\2", 2) + hello + scanRecord('M', "Gray") +
         scanRecord('M', "Color") + plat::scanIntRecord('R', 300) + scanRecord('E'));
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    // One blue pixel at (1, 1) keeps the 4×2 picture from being uniform.
    seed(h, QStringLiteral("scan"), QByteArray("\2\x3f", 2) + hello + scanRecord('P', QByteArray(1, 0)) +
         plat::scanPictureRecords(picture) + scanRecord('E'));
    // The failed scan ends with an 'X' record that carries a UTF-8 message, and has no closing 'E'
    // record.
    seed(h, QStringLiteral("scan-failed"), QByteArray("\2\0", 2) + hello + scanRecord('P', QByteArray(1, 40)) +
         scanRecord('X', QStringLiteral("용지 걸림").toUtf8()));
}

// Sorvane's design files of each kind group, a clip file and snapshots, with
// one object of every recorded kind.
void cdDesign()
{
    using namespace sorvane;
    const QString h = QStringLiteral("CdDesignFile");
    // a holds most of the object kinds, b the two barcodes, and one a single text box. Each panel
    // is reused by several designs below.
    plat::TPanel a, b, one;
    auto *text = new TQV_TextEdit;
    text->SetCaption(QStringLiteral("앨범 제목"));
    auto *label = new TQV_GuideLabel;
    label->SetCaption(QStringLiteral("한 줄"));
    const std::pair<plat::ControlContainer *, plat::GraphicControl *> objects[] = {
        {&a, text}, {&a, new TQV_DBImage}, {&a, new TQV_OstrelShape}, {&a, new TQV_Gradient},
        {&a, new TQV_WordArt}, {&a, label}, {&a, new TQV_OstrelLabel}, {&b, new TQV_Barcode},
        {&b, new TQV_2DBarcode}, {&one, new TQV_TextEdit}};
    // Each object sits two units past the one before it: the first at (1, 2), the tenth at (19,
    // 20), all 60 × 30.
    int at = 1;
    for (const auto &[panel, o] : objects) {
        o->SetParent(panel);
        o->SetBounds(at, at + 1, 60, 30);
        at += 2;
    }
    // Writes one design into a fresh buffer and returns its bytes; group, label and sides are
    // passed through as given.
    const auto design = [](int32_t group, int32_t label, std::vector<CdDesignFile::SideToWrite> sides) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CdDesignFile::WriteDesign(out, group, label, sides);
        return out.data();
    };
    seed(h, QStringLiteral("discs"), design(1, 7, {{101, &a, 80, 0, 0}, {102, &b, 80, 0, 0}}));
    seed(h, QStringLiteral("jacket"), design(2, 5, {{103, &one, 50, 0, 0}}));
    seed(h, QStringLiteral("mini"), design(3, 30, {{105, &b, 100, 0, 0}}));
    seed(h, QStringLiteral("empty-jacket"), design(2, 5, {{103, &b, 50, 0, 0}}));
    QBuffer clip;
    clip.open(QIODevice::WriteOnly);
    CdDesignFile::WriteObjectList(clip, a.controls());
    seed(h, QStringLiteral("clip"), clip.data());
    // Four zero bytes and no records after them.
    seed(h, QStringLiteral("clip-empty"), QByteArray(4, '\0'));
    QBuffer snap;
    snap.open(QIODevice::WriteOnly);
    CdDesignFile::WriteSnapshotBlock(snap, a, 80);
    seed(h, QStringLiteral("snapshot-one"), snap.data());
    // snap is not reset between the two calls, so snapshot-two holds panel a's block followed by
    // panel b's, and snapshot-one is its first part.
    CdDesignFile::WriteSnapshotBlock(snap, b, 200);
    seed(h, QStringLiteral("snapshot-two"), snap.data());
    {
        // An auto-sized track list whose stored row gap is the largest int:
        // the reader bounds it (the writer cannot write it, so it is put in).
        plat::TPanel side, none;
        auto *list = new TQV_MPListBox;
        list->SetParent(&side);
        list->SetBounds(40, 50, 180, 90);
        list->SetWWTMemo({QStringLiteral("01 봄날의 노래.mp3"), QStringLiteral("02 Rain.mp3"), QStringLiteral("03")});
        list->SetRowGap(5);
        list->SetAutoSize(true);
        // none is an empty panel for the second side. SetRowGap(5) above makes the written value
        // byte 5, which the pattern below depends on.
        QByteArray bytes = design(1, 7, {{101, &side, 80, 0, 0}, {102, &none, 80, 0, 0}});
        // The 9-byte pattern is a length byte of 6, the letters RowGap and two value bytes. Its
        // 12-byte replacement ends in FF FF FF 7F, which read low byte first is 0x7FFFFFFF.
        bytes.replace(QByteArray("\x06RowGap\x02\x05", 9), QByteArray("\x06RowGap\x04\xFF\xFF\xFF\x7F", 12));
        seed(h, QStringLiteral("track-list-huge-row-gap"), bytes);
    }

    // Designs of the older layout, with every old object code.
    using oldtest::component;
    using oldtest::int32;
    using oldtest::Props;
    const auto oldSide = [](int32_t zoom, int32_t left, int32_t top, std::initializer_list<std::pair<int32_t, QByteArray>> records) {
        // An old side is its zoom, left, top and record count as 32-bit values, then, for each
        // record, its object code followed by its component bytes.
        QByteArray b = int32(zoom) + int32(left) + int32(top) + int32(int32_t(records.size()));
        for (const auto &r : records)
            b += int32(r.first) + r.second;
        return b;
    };
    Props work, picture, guide, curve, shape, memo, dropped;
    // Each Props is built by chained calls, one property per call; shape and memo are shared by
    // several records below.
    work.integer("ZoomPercent", 100).text("LabelSize.LabelCode", QStringLiteral("7"));
    picture.bounds(20, 30, 40, 50);
    guide.bounds(40, 50, 90, 20).text("Caption", QStringLiteral("한 줄")).flag("AutoSize", false);
    curve.bounds(30, 40, 200, 200).text("Line1", QStringLiteral("윗줄")).text("Line2", QStringLiteral("아랫줄"));
    shape.bounds(60, 80, 70, 40).id("Shape", "mstCircle");
    memo.bounds(20, 30, 100, 40).integer("HelpContext", 90).id("Color", "clWhite").lines("Lines.Strings", {"a", "b"});
    dropped.bounds(1, 2, 3, 4).id("BigColor", "clRed");
    // Seven records, with the codes 11, 1, 2, 3, 4, 5 and 7.
    const QByteArray sideA = oldSide(150, 10, 20,
                                     {{11, component("TSqvWorkLabel", "SqvWorkLabel1", work)},
                                      {1, component("TImage", "Image1", picture)},
                                      {2, component("TGuideLabel", "GuideLabel1", guide)},
                                      {3, component("TostrelLabel", "ostrelLabel1", curve)},
                                      {4, component("TostrelShape", "ostrelShape1", shape)},
                                      {5, component("TMemo", "Memo1", memo)},
                                      {7, component("TCDRGuideLabel", "CDRGuideLabel1", dropped)}});
    const QByteArray sideB = oldSide(200, 5, 6, {{4, component("TostrelShape", "ostrelShape2", shape)}});
    // The discs file is side code 101 with side A, then 102 with side B; the jacket and mini files
    // each hold one side.
    seed(h, QStringLiteral("old-discs"), int32(101) + sideA + int32(102) + sideB);
    seed(h, QStringLiteral("old-jacket"), int32(103) + oldSide(100, 0, 0, {{5, component("TMemo", "Memo1", memo)}}));
    seed(h, QStringLiteral("old-mini"), int32(104) + oldSide(100, 12, 14, {{4, component("TostrelShape", "S", shape)}}));

    // The chooser's thumbnails: a design of each kind of product.
    const QString t = QStringLiteral("CdSampleThumbnail");
    // This thumbnail seed has the same bytes as the design harness's discs seed, written from the
    // same panels.
    seed(t, QStringLiteral("discs"), design(1, 7, {{101, &a, 80, 0, 0}, {102, &b, 80, 0, 0}}));
    seed(t, QStringLiteral("jacket"), design(2, 5, {{103, &a, 100, 0, 0}}));
    seed(t, QStringLiteral("case"), design(2, 10, {{103, &b, 100, 0, 0}}));
    seed(t, QStringLiteral("mini"), design(3, 30, {{105, &a, 100, 0, 0}}));
    seed(t, QStringLiteral("card"), design(3, 31, {{105, &one, 100, 0, 0}}));
}

// Play lists of MP3 files and of folders, in CP949 and marked UTF-8.
void playLists()
{
    using sorvane::PlayListEntry;
    const QString h = QStringLiteral("PlayListFile");
    // Each entry is a file or folder name with its list of values; the second name holds a colon,
    // a comma and quotes.
    seed(h, QStringLiteral("mp3.mpl"),
         sorvane::WritePlayList({{QStringLiteral("01 봄날의 노래.mp3"), {QStringLiteral("4123456")}},
                                 {QStringLiteral("12:30 live, \"encore\".mp3"), {QStringLiteral("77")}}}));
    // Folder entries carry a single space as their value.
    seed(h, QStringLiteral("folders.mpl"),
         sorvane::WritePlayList({{QStringLiteral("Music"), {QStringLiteral(" ")}},
                                 {QStringLiteral("앨범"), {QStringLiteral(" ")}}}));
    // A name in a non-Korean script plus an emoji, with three values, of which the middle one is
    // empty.
    seed(h, QStringLiteral("utf8.mpl"),
         sorvane::WritePlayList({{QStringLiteral("เพลง 🎵.mp3"), {QStringLiteral("9"), QString(), QStringLiteral("a b")}}}));
}

// Documents of the oldest layout, with every old object code.
void oldDocuments()
{
    using oldtest::component;
    using oldtest::document;
    using oldtest::Props;
    Props shape;
    // Every Props in this function is filled by chained calls; most set bounds first, then text,
    // identifiers, integers, reals or lines.
    shape.bounds(20, 20, 80, 40).id("Shape", "mstRoundRect").id("Pen.Color", "clRed");
    Props memo;
    memo.bounds(30, 40, 100, 30).integer("HelpContext", 90).id("Color", "clWhite").lines("Lines.Strings", {"a", "b"});
    Props bar;
    bar.bounds(10, 10, 200, 60).text("Text", QStringLiteral("1234567")).id("BarCodeType", "EAN8")
        .text("DataField", QStringLiteral("F"));
    Props label;
    label.bounds(16, 16, 100, 20).text("Caption", QStringLiteral("x")).text("DataField", QStringLiteral("N"));
    Props sheet;
    sheet.integer("ZoomPercent", 120).real("LabelSize.Width", 2.0).real("LabelSize.Height", 1.0)
        .integer("LabelSize.Columns", 2).integer("LabelSize.Rows", 5);
    Props huge;
    // 65535 columns and rows give the largest sheet these fields hold here.
    huge.integer("LabelSize.Columns", 65535).integer("LabelSize.Rows", 65535);
    Props sized;
    sized.integer("Constraints.MaxWidth", 300);
    // linked starts as a copy of sized, so it carries the MaxWidth constraint plus a data field
    // and a data source.
    Props linked = sized;
    linked.text("DataField", QStringLiteral("N")).id("DataSource", "DM.Source");
    Props menu;
    menu.id("PopupMenu", "PopupMenu1");
    Props ean;
    ean.text("Text", QStringLiteral("011234567890123110AB")).id("BarCodeType", "EAN128");
    // Each entry pairs a seed name with a whole old document built from (object code, component
    // bytes) records. Code 8 in "shapes" is given empty component bytes.
    const std::pair<QString, QByteArray> documents[] = {
        {QStringLiteral("huge-sheet"), document({{11, component("TWorkLabel", "WorkLabel1", huge)}})},
        {QStringLiteral("constraints-and-menus"),
         document({{5, component("TDBLabel", "L1", linked)}, {6, component("TSerialNumber", "N1", sized)},
                   {3, component("TMemo", "Memo1", menu)}, {1, component("TImage", "Image1", menu)}})},
        {QStringLiteral("ean128"), document({{4, component("TBarCode", "BarCode1", ean)}})},
        {QStringLiteral("shapes"), document({{2, component("TostrelShape", "S1", shape)}, {8, {}}})},
        {QStringLiteral("memo"), document({{3, component("TMemo", "Memo1", memo)}})},
        {QStringLiteral("barcode"), document({{4, component("TBarCode", "BarCode1", bar)}})},
        {QStringLiteral("labels"),
         document({{5, component("TDBLabel", "L1", label)}, {6, component("TSerialNumber", "N1", Props{})},
                   {7, component("TDateTimeLabel", "D1", Props{})}, {9, component("TArrow", "A1", Props{})},
                   {10, component("TGuideLabel", "G1", Props{})}})},
        {QStringLiteral("sheet"), document({{11, component("TWorkLabel", "WorkLabel1", sheet)}})},
    };
    // Every document goes to one harness under its own name.
    for (const auto &[name, bytes] : documents)
        seed(QStringLiteral("OldDocument"), name, bytes);
}

// Record lists and documents with what the writers cannot write.
void damagedInputs()
{
    // Both record lists come ready-made from the unwritable helpers.
    seed(QStringLiteral("ObjectRecord"), QStringLiteral("name-not-writable"), unwritable::nameNotWritable());
    seed(QStringLiteral("ObjectRecord"), QStringLiteral("huge-bounds"), unwritable::hugeBounds());
    // The lambda edits the stock in place, setting 65535 rows, before the document is written at
    // the first document version.
    const QByteArray hugeSheet =
        unwritable::documentWithStock(LabelDocument::kFirstVersion, [](TQV_LabelSize &l) { l.SetRows(65535); });
    // The same bytes go to both harnesses that read documents.
    seed(QStringLiteral("LabelDocument"), QStringLiteral("huge-sheet"), hugeSheet);
    seed(QStringLiteral("SamplePreview"), QStringLiteral("huge-sheet"), hugeSheet);
}

// The picture data of our writer, one a format it reads.
void pictureData()
{
    // Only formats that the picture loader accepts give a seed; a rejected format is skipped
    // without a message. Seed names are the format's name in lower case plus ".data".
    for (const picturefixtures::FormatCase &f : picturefixtures::allFormats()) {
        plat::Picture p;
        if (p.LoadFromBytes(f.bytes))
            seed(QStringLiteral("Picture"), QString::fromLatin1(f.name).toLower() + QStringLiteral(".data"), p.Data());
    }
}

// Tables as the designer writes them: never drawn, laid out, with welded
// and divided cells.
void tables()
{
    plat::ControlContainer panel;
    auto *t = new TQV_ShapeTable;
    t->SetParent(&panel);
    t->SetBounds(10, 10, 120, 80);
    // Each write records the panel as it is at that moment, so the order of the calls below
    // decides what each seed holds.
    const auto write = [&](const QString &name) {
        seed(QStringLiteral("ShapeTable"), name, unwritable::panelRecords(panel));
    };
    // Written before EnsureLayout, so this seed holds a table that was never laid out.
    write(QStringLiteral("never-drawn.bin"));
    t->EnsureLayout();
    write(QStringLiteral("plain.bin"));
    // Each selection is set just before the operation that acts on it (weld, then two divides),
    // and the pen width changes only for the last seed.
    t->SelectCells(0, 0, 1, 1);
    t->WeldCells();
    t->SelectCells(3, 3, 3, 3);
    t->DivideCell(0);
    t->SelectCells(2, 1, 2, 1);
    t->DivideCell(1);
    t->Pen().SetWidth(3);
    write(QStringLiteral("welded-divided.bin"));
}

// The designer's clipboard and snapshot files: the count of records less
// one, then the records of the copied objects.
void clipboardFiles()
{
    const QString h = QStringLiteral("ClipboardFiles");
    plat::ControlContainer panel;
    auto *gradient = new TQV_Gradient;
    gradient->SetParent(&panel);
    gradient->SetBounds(10, 10, 40, 20);
    auto *serial = new TQV_SerialNumber;
    serial->SetParent(&panel);
    serial->SetBounds(60, 10, 60, 20);
    // Writes the count of objects less one, then each selected object: two objects give 1, and an
    // empty list gives -1.
    const auto copied = [](std::initializer_list<plat::GraphicControl *> objects) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        WriteStreamInteger(out, int32_t(objects.size()) - 1);
        for (plat::GraphicControl *o : objects)
            WriteSelectedObject(out, *o);
        return out.data();
    };
    seed(h, QStringLiteral("selection"), copied({gradient, serial}));
    seed(h, QStringLiteral("snapshot"), unwritable::panelRecords(panel));
    seed(h, QStringLiteral("empty"), copied({}));
    // An object whose name a window may already hold.
    gradient->setName(QStringLiteral("Twice"));
    // The name is set after the other seeds are written, so only this seed carries it.
    seed(h, QStringLiteral("named-object"), copied({gradient}));
}

// The seeds written below from (a folder of the run) copied into the corpus,
// or compared with it: false when a seed differs from the corpus's file.
// A stamped seed is only copied when the corpus has none of that name.
bool publish(const QString &from, const QString &corpus, bool check)
{
    bool same = true;
    QStringList names;
    // Paths are made relative to from, so they take the "harness/name" form that stampedSeeds
    // holds.
    for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        names << QDir(from).relativeFilePath(it.next());
    // Sorting keeps the order of messages and writes the same from run to run.
    names.sort();
    if (check) {
        // A kind's seed that is no longer written: its row is lost.
        const QString records = QStringLiteral("ObjectRecord/");
        // Corpus seeds with the kind prefix that this run did not write are reported. Other corpus
        // files that this run did not write are neither reported nor removed.
        for (const QString &name : QDir(corpus + QLatin1Char('/') + records).entryList(QDir::Files))
            if (name.startsWith(kKindSeedPrefix) && !names.contains(records + name)) {
                std::fprintf(stderr, "no longer written: %s%s\n", qPrintable(records), qPrintable(name));
                same = false;
            }
    }
    for (const QString &name : names) {
        const QString target = corpus + QLatin1Char('/') + name;
        const bool stamped = stampedSeeds().contains(name);
        if (check) {
            // A stamped seed passes when the corpus has a file of that name, whatever its bytes;
            // every other seed must match byte for byte.
            if (!QFile::exists(target) || (!stamped && readAll(target) != readAll(from + QLatin1Char('/') + name))) {
                std::fprintf(stderr, "%s: %s\n", QFile::exists(target) ? "differs" : "missing", qPrintable(name));
                same = false;
            }
            continue;
        }
        // In write mode a stamped seed is written only when the corpus lacks it, so its stored
        // time stays put; every other seed is overwritten.
        if (stamped && QFile::exists(target))
            continue;
        writeSeedFile(target, readAll(from + QLatin1Char('/') + name));
    }
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    // --check counts only as the first of exactly three arguments; any other three-argument call
    // gets the usage message and exit code 2.
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] <corpus folder>\n", argv[0]);
        return 2;
    }
    // The corpus folder is always the last argument, in both modes.
    const QString corpus = QString::fromLocal8Bit(argv[argc - 1]);
    // Called before the writers, which all place their files under its folder.
    vlfuzz::env();
    // Registered before any stream or document seed is written.
    RegisterStreamClasses();
    floatText();
    textCodec();
    iniFile();
    streams();
    document();
    paradox();
    pictures();
    updateCheck();
    singleInstance();
    scanReply();
    samplePreview();
    cdDesign();
    playLists();
    listSeeds();
    oldDocuments();
    damagedInputs();
    pictureData();
    tables();
    clipboardFiles();
    // publish runs after every writer, since it sees only the files already under the seed root.
    // In write mode it returns true.
    const bool same = publish(seedRoot(), corpus, check);
    // The run's folder is removed only after publish has read every seed from it.
    vlfuzz::env().root.remove();
    if (!same) {
        // A seed that lost an object may be a kind whose row is gone: writing
        // them again would commit the loss.
        std::fprintf(stderr,
                     "the seeds above differ from %s: find out why (a writer changed on purpose, or a kind or its "
                     "row is lost) before writing them again with %s %s\n",
                     qPrintable(corpus), argv[0], qPrintable(corpus));
        // Exit 1 on any difference; 0 when everything matches or after writing.
        return 1;
    }
    return 0;
}
