#pragma once
// Data-list files of every kind: Paradox and dBase tables, Access databases,
// Excel workbooks (.xls, .xlsx) and comma-separated text. A list is read whole
// into rows; edited and appended rows are written back into the same file
// (through a copy that takes its place when whole, platform/db/ReplaceFile.h),
// touching nothing else.
#include "platform/db/Paradox.h"
#include "platform/db/ReplaceFile.h"

#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat::db {

enum class ListKind { None, Paradox, DBase, Access, Xls, Xlsx, Text };

// By the lower-cased extension: .db .tmp .dbl .bbl Paradox, .dbf dBase, .mdb
// Access, .xls, .xlsx, .txt and .csv comma text; anything else None.
ListKind listKindOf(const QString &path);
// The lower-cased extension with its dot (".xls"; "." for a name without one).
QString extensionOf(const QString &path);

struct ListData {
    ListKind kind = ListKind::None;
    QString file;
    QString table;             // Access table, workbook sheet ("Sheet1$")
    QVector<FieldDef> fields;
    int keyFields = 0;         // Paradox primary key
    QVector<Row> rows;
    QVector<qint64> places;    // where each row lives: dBase record, sheet row (0-based), Paradox row
    QVector<int> columns;      // .xlsx: the sheet column (0-based) of each field
    QVector<int> charLimits;   // Access: the characters a text column holds (0 for other columns)
    // What the user is to be told about the values read or written (values
    // the file leaves empty, ...); a data set hands them on as its notices.
    QStringList notices;

    TableData table_() const { return {fields, keyFields, rows}; }
};

// Reads a list. Throws DbError: MissingTable (no file, no such table),
// BadFormat (damaged or foreign bytes, with a Korean message), NotSupported.
ListData readList(const QString &path, const QString &table = {});
// The tables of an Access file, the sheets ("name$") of a workbook; empty for
// the other kinds.
QStringList listTables(const QString &path);

// Writes rows back: `changed` are indexes into data.rows; an index at or past
// data.places.size() is a new row (appended in order). On success new rows get
// their places. Throws DbError (ReadOnly, FieldTooLong, DuplicateKey,
// NotSupported for workbooks that a rewrite would spoil and for Access tables
// the Jet writer cannot change safely, Stopped when progress says stop); the
// file is unchanged then. Paradox and dBase lists tell their progress.
void writeListRows(ListData &data, const QVector<int> &changed, const Progress &progress = {});

// Deletes rows (indexes into data.rows) from the file and from data. Paradox,
// dBase and Access only; the other kinds throw DbError(NotSupported) and the file is
// unchanged, as it is after any other error.
void deleteListRows(ListData &data, const QVector<int> &rows);

// Rewrites a Paradox, dBase or Access list (the table given) with a new
// field list: field i takes the values of the old field sourceOf[i], or stays
// empty for -1. Through a copy renamed when whole; a text that would not fit
// its new size throws DbError(FieldTooLong) and nothing changes. Access
// tables the Jet writer cannot change and other kinds throw NotSupported.
// Paradox and dBase lists tell their progress (records written of all) and
// throw DbError(Stopped) when it says stop, the file unchanged.
void restructureList(const QString &path, const QVector<FieldDef> &fields, const QVector<int> &sourceOf,
                     const QString &table = {}, const Progress &progress = {});

// ---- the readers and writers behind them

class RowEdits;
// Refuses a change the list's kind cannot take (NotSupported, in Korean,
// naming what: "레코드를 지울", "필드를 바꿀").
[[noreturn]] void refuseChange(const ListData &data, const QString &what);
// Throws DbError(BadFormat) for a damaged file of the kind ("엑셀 파일이
// 손상되었습니다 (why): path").
[[noreturn]] void damaged(ListKind kind, const QString &path, const QString &why);
// The file's bytes (with withContents; else nothing) in copy, to be edited
// there and put in its place by commitEdit. Throws DbError for a missing or
// read-only file or folder.
void openEditCopy(const QString &path, ReplaceFile &copy, bool withContents);
void commitEdit(ReplaceFile &copy, const QString &path);
// For libraries that work on a named file: a copy of the file in the
// instance's temporary folder (in tmp), whose bytes replaceFrom puts in the
// file's place through a ReplaceFile.
QString copyAside(const QString &path, QTemporaryFile &tmp);
void replaceFrom(QTemporaryFile &tmp, const QString &path);

ListData readDBase(const QString &path);
void writeDBaseRows(ListData &data, const QVector<int> &changed, const Progress &progress = {});
void deleteDBaseRows(ListData &data, const QVector<int> &rows);
void restructureDBase(const QString &path, const QVector<FieldDef> &fields, const QVector<int> &sourceOf,
                      const Progress &progress = {});
// A new empty dBase table (replacing a file there), its fields named as
// dbaseFieldNames gives them.
void createDBase(const QString &path, const QVector<FieldDef> &fields);
// The same with count records given by rowAt, asked for once each in order
// (a long list need not be held), through a temporary file renamed when
// whole. A memo field (isMemoField) is written as one: the table is dBase
// IV, its memos in a new memo file (.dbt) beside it. Throws DbError as writeDBaseRows (Stopped when progress
// says stop); any file at path (and its memo file) is unchanged then.
void writeDBase(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                const std::function<const Row &(qint64)> &rowAt, const Progress &progress = {});
// dBase names (CP949) of the fields: fitFieldNames of their trimmed names in
// 10 bytes ("상세주소입력1" -> "상세주소1"), its notice in notice when given.
// Throws DbError(BadFormat) for an empty name or one without a CP949 form.
QVector<QByteArray> dbaseFieldNames(const QVector<FieldDef> &fields, QString *notice = nullptr);

ListData readXlsx(const QString &path, const QString &sheet);
// The same through the full XML reader only (readXlsx reads plain sheets with
// a quicker reader of its own; tests and fuzzing compare the two).
ListData readXlsxFull(const QString &path, const QString &sheet);
QStringList xlsxSheetNames(const QString &path);
// Writes the changed rows as XlsxRows::writeEdits does.
void writeXlsxRows(ListData &data, const QVector<int> &changed);
// What a list showing stored results of a workbook's formulas tells: read
// from a workbook asking to be recalculated when opened (readXlsx and
// XlsxRows add it to the list's notices), and after a change of its values.
QString staleResultsOnOpenNotice();
QString staleResultsAfterChangeNotice();

// The records of a sheet read as they are asked for, as readXlsx reads them:
// the sheet part is unpacked a cell at a time, whatever its size, its rows
// with values kept in a private temporary file (removed with this) without
// the blanks between them, and each row read from there when asked, the last
// ones kept. A sheet the quick reader cannot read is read whole (a part too
// large to hold whole is refused, NotSupported, as readXlsx refuses it).
// Throws as readXlsx. progress is told while the shared strings and the sheet are
// read (bytes of their parts); a stop throws DbError::stopped().
class XlsxRows : public EditableRows {
public:
    XlsxRows(const QString &path, const QString &sheet, const Progress &progress = {});
    ~XlsxRows() override;
    // The list without its rows (kind, file, table, fields, columns); with
    // them when read whole.
    const ListData &list() const;
    bool whole() const;
    qint64 count() const override;
    const Row &row(qint64 index) override;
    qint64 place(qint64 index) const; // the sheet row (0-based)
    // Writes the edits into the workbook: the sheet part is written anew a
    // row at a time from the one read, each changed row keeping its other
    // cells and the styles of the cells it changes, and the workbook is
    // rewritten in a copy renamed over it when whole. Deletes are refused
    // (NotSupported); so is a sheet changed since it was read. Throws
    // DbError, the file unchanged then. A workbook holding formulas is marked
    // to be recalculated when next opened (its calculation chain dropped when
    // a formula cell is overwritten): true when records show results of
    // formulas, which are not recalculated here and may now be stale.
    bool writeEdits(const RowEdits &edits, const Progress &progress = {}) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

ListData readXls(const QString &path, const QString &sheet);
QStringList xlsSheetNames(const QString &path);
// Rewrites the workbook with the sheet's rows changed and every other cell
// kept; refused (NotSupported, file unchanged) when the workbook holds what
// the rewrite would lose: formulas, formats, merged cells, pictures, ...
void writeXlsRows(ListData &data, const QVector<int> &changed);

// The records of a sheet read as they are asked for, as readXls reads them:
// one pass over the workbook stream checks its records and notes where each
// sheet row's cell records and each shared string stand, then each row is
// decoded from its records when asked for, the last ones kept. The file
// stays open while this lives. Record i is sheet row i + 1. Throws as
// readXls.
class XlsRows : public EditableRows {
public:
    XlsRows(const QString &path, const QString &sheet);
    ~XlsRows() override;
    const ListData &list() const; // kind, file, table, fields, columns, notices; no rows
    qint64 count() const override;
    const Row &row(qint64 index) override;
    // Writes the edits as writeXlsRows writes changed rows, every other
    // row read from the file as the workbook is written anew. Deletes are
    // refused (NotSupported). Throws DbError, the file unchanged then.
    bool writeEdits(const RowEdits &edits, const Progress &progress = {}) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

ListData readAccess(const QString &path, const QString &table);
// The list without its records (kind, file, table, fields).
ListData accessHead(const QString &path, const QString &table);
QStringList accessTableNames(const QString &path);

// The records of an Access table read as they are asked for, as readAccess
// reads them: one pass notes where each record lives (data page and row),
// then records are read from their page when asked, the last ones kept. The
// file stays open while this lives. Throws as readAccess.
class AccessRows : public EditableRows {
public:
    AccessRows(const QString &path, const QString &table);
    ~AccessRows() override;
    const ListData &list() const; // kind, file, table, fields; no rows
    qint64 count() const override;
    const Row &row(qint64 index) override;
    // Writes the edits into the table by the Jet writer, each record read
    // from here as the table's pages are rewritten: a value left as read
    // keeps its stored bytes. Throws DbError (the file is unchanged then).
    bool writeEdits(const RowEdits &edits, const Progress &progress = {}) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
// Edited and new rows written into the table by the Jet writer; deleting
// removes the given rows (indexes into data.rows) from the table and data.
void writeAccessRows(ListData &data, const QVector<int> &changed);
void deleteAccessRows(ListData &data, const QVector<int> &rows);
void restructureAccess(const QString &path, const QString &table, const QVector<FieldDef> &fields, const QVector<int> &sourceOf,
                       const Progress &progress = {});

// Comma-separated text (.txt, .csv) whose first line names the fields. A value
// in double quotation marks is one value: it may hold commas and line breaks,
// and "" inside it stands for one quotation mark. A trailing "," on the name
// line adds no name. Text is UTF-8 behind a byte-order mark or when valid,
// else CP949. Empty or repeated names throw DbError(BadFormat).
struct CommaText {
    QStringList names;
    QVector<QStringList> lines; // the values of each further record
    QVector<int> lineNumbers;   // the line of the file (from 1) each record starts on
};
CommaText readCommaText(const QString &path);
CommaText parseCommaText(const QByteArray &bytes);
// The records whose number of values differs from the names (blank lines and
// surplus empty values aside), as a Korean notice naming their lines; empty
// when every record fits.
QString commaTextNotice(const CommaText &text);
// The table the text imports into: one text field per name, each as wide as
// its longest value and at least 50 bytes (a memo field past 255 bytes);
// missing values empty, surplus ones dropped.
TableData commaTextTable(const CommaText &text);
// One line of comma text: the values joined by ",", each in double quotation
// marks (an inner mark doubled) when it holds a comma, a mark or a line break,
// so that parseCommaText reads it back as it was.
QString commaTextLine(const QStringList &values);
// The records of a text list read as they are asked for, as readList reads
// them: one pass over the file finds the fields and their widths and notes
// where each record starts (runs of 8 records, each record from its run's
// start), then records are read from there when asked, the last ones kept:
// a record asked for by itself is read alone, records asked for in order
// in runs. UTF-16 text is read from a private
// UTF-8 copy (removed with this). The file stays open while this lives.
// progress is told the bytes read by that pass; a stop throws
// DbError::stopped(). Throws as readList. Before each read the file is
// checked to be the one read (the same file, size and time of writing, and
// the first bytes of the runs read): a file another program wrote meanwhile
// throws DbError(Changed, textChangedMessage) and nothing of it is read.
// The error and notice of a text list written anew while it was read.
QString textChangedMessage(const QString &path);
class TextRows : public RowSource {
public:
    explicit TextRows(const QString &path, const Progress &progress = {});
    ~TextRows() override;
    const ListData &list() const; // kind, file, fields; no rows
    qint64 count() const override;
    const Row &row(qint64 index) override;
    // Only the marked fields decoded, the others left empty.
    const Row &rowFields(qint64 index, quint64 fields) override;
    void readAhead(const std::vector<qint64> &indexes) override;
    std::vector<qsizetype> longestValues() const override; // found by the first pass

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
// Writes count records given by rowAt (asked for once each, in order) as
// comma text: UTF-8 behind its mark, the field names on the first line, each
// line ended by CR LF. Through a temporary file renamed when whole; throws
// DbError (Io, Stopped when progress says stop) with any file at path as it
// was.
void writeCommaText(const QString &path, const QVector<FieldDef> &fields, qint64 count,
                    const std::function<const Row &(qint64)> &rowAt, const Progress &progress = {});
// A field that holds memos: a text field wider than a text field can be
// (a Paradox or Access memo, a long text of a text list), or a dBase memo
// field (of kind Other).
bool isMemoField(const FieldDef &f);
// The longest text a new table of the kind holds in a text field, in the
// bytes it stores (plat::encodeAnsi): Paradox 255, dBase 254; comma text
// as it is imported (into a memo field past 255).
int newTextFieldLimit(ListKind kind);
// The fields a new Paradox, dBase or comma-text file takes for count records
// given by rowAt (asked for once each, in order): a text field (Other ones
// become text) as wide as its longest value in stored bytes (at least 1), a
// number field with as many decimals as its values have. In a Paradox or
// dBase file a memo field of the source (isMemoField) stays a memo field (a
// text field of kMemoFieldSize), and a text field becomes one when a value
// is longer than a text field holds. A text longer than a memo holds, or a
// number a dBase field cannot show, throws
// DbError(FieldTooLong) naming its record (from 1) and field: nothing is
// written then. Throws DbError(Stopped) when progress says stop.
QVector<FieldDef> fitNewFields(ListKind kind, const QVector<FieldDef> &fields, qint64 count,
                               const std::function<const Row &(qint64)> &rowAt, const Progress &progress = {});
// fitNewFields of text fields from their longest values (bytes stored, as
// RowSource::longestValues), without reading the records; nullopt when a
// field is not text or a value is longer than a text field of the kind
// holds (fitNewFields then finds the record to name).
std::optional<QVector<FieldDef>> fitNewTextFields(ListKind kind, const QVector<FieldDef> &fields,
                                                  const std::vector<qsizetype> &longest);
// fitNewFields a record at a time: fitted starts as startNewFields gives
// it, and each record (index from 0) widens it or throws as fitNewFields.
QVector<FieldDef> startNewFields(ListKind kind, const QVector<FieldDef> &fields);
void fitNewRecord(ListKind kind, const QVector<FieldDef> &fields, QVector<FieldDef> &fitted, const Row &row, qint64 index);
// The digits after the point a number shows with (at most 15 significant
// digits in all, as valueToText shows it).
int numberDecimals(double value);
// The number as QByteArray::number(value, 'f', d) writes it, d the decimals
// it shows (numberDecimals, put in shown when given), at most maxDecimals.
QByteArray numberText(double value, int maxDecimals, int *shown = nullptr);
// The names a file takes for the fields when it stores a name in at most
// limit bytes as measure counts them (a name's bytes in the file's code
// page): a longer one is cut between characters, keeping a number it ends
// with; where that meets another field's name (without regard to case) it
// ends in "_2", "_3", ... instead. notice, when given, receives a Korean
// notice naming each name shortened (empty when none was).
QStringList fitFieldNames(const QStringList &names, qsizetype limit, const std::function<qsizetype(const QString &)> &measure,
                          QString *notice = nullptr);
// The names a Paradox table takes for the fields: fitFieldNames of their
// storedText in 25 bytes of plat::encodeAnsi.
QStringList paradoxFieldNames(const QStringList &names, QString *notice = nullptr);
// Imports the text into a Paradox table path + ".db" beside it (replacing one
// there); returns its path. Field names are given as paradoxFieldNames gives
// them. notice, when given, receives the notice of names shortened and
// commaTextNotice, parted by a blank line.
QString importCommaText(const QString &path, QString *notice = nullptr);

// The working table of a text list (path + ".db", as importCommaText makes
// it) beside its text file, by the record recordWorkingTable keeps in the
// per-user folder: whether the table is there, whether it has changed since
// it was made (a table without a record counts as changed: it may hold
// edits), and whether the text file has changed since.
struct WorkingTableState {
    bool exists = false;
    bool tableChanged = false;
    bool textChanged = false;
};
WorkingTableState workingTableState(const QString &textPath);
// Records the text file and its working table as they are now (just made).
void recordWorkingTable(const QString &textPath);
// The working table of the text list: path + ".db".
QString workingTableOf(const QString &textPath);
// The text list that path names, or whose working table it names; empty for
// other paths.
QString textListOf(const QString &path);

} // namespace plat::db
