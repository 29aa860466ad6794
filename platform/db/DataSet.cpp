/*
 * Implements the data-set layer: its error type and memory guard, helpers for writing a file in
 * place of another (mode and owner, write check, piecewise copy), conversion between field values
 * and their text, and the DataSet cursor with its Field handles. A DataSet holds field definitions
 * and either rows_ in memory or a RowSource, and every record read goes through rowAt, which turns
 * a source's Changed error into sourceChanged and a count in readsAgain_. Editing copies the
 * current record into buffer_. Field setters write only into buffer_, and only in Edit or Insert
 * state. post hands buffer_ to doPost, then updates rows_ itself only when there is no source.
 * Each Field points back to its owner, so a move must repoint them.
 */
#include "platform/db/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::db {

// The message is kept as a QString too, so message() returns it as given rather than decoded back
// from what().
DbError::DbError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{
}

DbError DbError::stopped()
{
    return DbError(Kind::Stopped, QStringLiteral("중지했습니다. 파일은 바뀌지 않았습니다."));
}

DbError DbError::outOfMemory()
{
    return DbError(Kind::OutOfMemory, QStringLiteral("메모리가 모자라 작업을 끝내지 못했습니다. 목록 파일과 작업 중인 문서는 작업 전 그대로입니다."));
}

// Only the two memory exceptions are translated; any other exception, DbError included, passes
// through unchanged.
void memoryChecked(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::bad_alloc &) {
        throw DbError::outOfMemory();
    } catch (const std::length_error &) {
        throw DbError::outOfMemory();
    }
}

// The DbError test comes first, so an outOfMemory DbError already thrown keeps its own message.
QString failureText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    if (dynamic_cast<const std::bad_alloc *>(&e) || dynamic_cast<const std::length_error *>(&e))
        return DbError::outOfMemory().message();
    return QString::fromLocal8Bit(e.what());
}

// Root would pass an access check on any file, so for root only the mode decides: 0222 asks
// whether any of the owner, group or other write bits is set. Others are checked with their
// effective ids (AT_EACCESS).
bool writableFile(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::geteuid() == 0) {
        struct stat st;
        return ::stat(p.constData(), &st) == 0 && (st.st_mode & 0222) != 0;
    }
    return ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_EACCESS) == 0;
}

// With size -1, left never reaches 0 and the loop ends only on a read of 0 bytes. With a size of 3
// MiB it reads three 1 MiB pieces, and left reaches 0. A read of 0 bytes before size is reached
// returns &from.
QIODevice *copyBytes(QIODevice &from, QIODevice &to, qint64 size)
{
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left != 0;) {
        const qint64 got = from.read(piece.data(), left < 0 ? piece.size() : std::min<qint64>(left, piece.size()));
        if (got == 0 && size < 0)
            break;
        if (got <= 0)
            return &from;
        if (to.write(piece.constData(), got) != got)
            return &to;
        if (left > 0)
            left -= got;
    }
    return nullptr;
}

namespace {

// The process's umask: from /proc (reading it by umask() would change it
// for a moment under other threads).
mode_t currentUmask()
{
    // The line looks like "Umask:" followed by an octal value, so it is parsed in base 8 after the
    // six-character tag.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line; !(line = status.readLine()).isEmpty();)
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
    // Reached only when /proc gives no parsable line; the mask is set and put straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Whether the process has group among its groups.
bool memberOf(gid_t group)
{
    // The effective group is tested first because the supplementary list need not contain it.
    if (::getegid() == group)
        return true;
    // A call with 0 asks only for the number of groups; a negative result leaves the vector empty
    // and the answer false.
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(n, 0)));
    return n > 0 && ::getgroups(n, groups.data()) == n && std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

OwnerCalls &ownerCalls()
{
    // A function-local static, so replacing its pointers changes every later call of
    // setReplacementMode.
    static OwnerCalls calls{[](int fd, unsigned mode) { return ::fchmod(fd, mode_t(mode)); },
                            [](int fd, unsigned owner, unsigned group) { return ::fchown(fd, uid_t(owner), gid_t(group)); }};
    return calls;
}

bool setReplacementMode(int fd, const QString &path)
{
    struct stat old;
    // No file at path: a new file gets 0666 less the umask, e.g. umask 022 gives 0644; a failing
    // fchmod is ignored.
    if (::stat(QFile::encodeName(path).constData(), &old) != 0) {
        (void)ownerCalls().fchmod(fd, 0666 & ~currentUmask());
        return true;
    }
    struct stat now;
    bool ok = true;
    // Tries owner and group together, and if that fails and the group differs, the group alone. ok
    // changes only when both attempts fail.
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ownerCalls().fchown(fd, old.st_uid, old.st_gid) != 0
        && (now.st_gid == old.st_gid || ownerCalls().fchown(fd, unsigned(-1), old.st_gid) != 0)) {
        const int e = errno;
        // Failing is reported only when the old group differs, the process belongs to it, and the
        // file system did support the call; errno is saved around memberOf, which makes system
        // calls of its own.
        ok = now.st_gid == old.st_gid || !memberOf(old.st_gid) || e == ENOSYS || e == EOPNOTSUPP;
        errno = e;
    }
    // After the owner: a change of owner drops the set-id bits.
    (void)ownerCalls().fchmod(fd, old.st_mode & 0777);
    return ok;
}

QString valueToText(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Currency: {
        // -0.0 compares equal to 0 and also shows as "0"; 15 significant digits show 0.1 as "0.1"
        // rather than its longer binary expansion.
        const double d = value.toDouble();
        if (d == 0)
            return QStringLiteral("0");
        return QString::number(d, 'g', 15);
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QString::number(value.toLongLong());
    case FieldType::Logical:
        // These two words are the ones textToValue reads back, case-insensitively.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return value.toTime().toString(Qt::ISODate);
    case FieldType::Timestamp: {
        // A QTime here is a time of day alone, as dateTimeValue makes it.
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(Qt::ISODate);
        // A date without a time of day shows as a date.
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(Qt::ISODate);
        // The ISO "T" becomes a space; textToValue turns the space back into "T" before parsing.
        return dt.toString(Qt::ISODate).replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    case FieldType::Alpha:
    case FieldType::Other:
        break;
    }
    return value.toString();
}

namespace {

const QDate kDayZero(1899, 12, 30);

} // namespace

QVariant dateTimeValue(const QDateTime &stored)
{
    // Any stored value on 1899-12-30 becomes a time alone, even one meant as a date;
    // storedDateTime puts such a QTime back on that day.
    if (stored.date() == kDayZero)
        return stored.time();
    return stored;
}

QDateTime storedDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(kDayZero, value.toTime());
    return value.toDateTime();
}

namespace {

DbError conversionError(const QString &text, const QString &fieldName, const char *what)
{
    return DbError(DbError::Kind::Conversion,
                   QStringLiteral("'%1'은(는) 필드 '%3'에 맞는 %2 값이 아닙니다.").arg(text, QString::fromUtf8(what), fieldName));
}

} // namespace

QVariant textToValue(const QString &text, FieldType type, const QString &fieldName)
{
    // Typed fields are trimmed, so " 12 " gives 12 for a Short, and blank text gives an empty
    // value. Text fields keep their spaces, and only "" is empty.
    const QString t = text.trimmed();
    if (type == FieldType::Alpha || type == FieldType::Other)
        return text.isEmpty() ? QVariant() : QVariant(text);
    if (t.isEmpty())
        return {};
    bool ok = false;
    switch (type) {
    case FieldType::Number:
    case FieldType::Currency: {
        // The C locale takes "1.5" and rejects "1,5" whatever the user's locale; infinities and
        // NaN are refused.
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(d))
            throw conversionError(text, fieldName, "실수");
        return d;
    }
    case FieldType::Short: {
        const int v = QLocale::c().toInt(t, &ok);
        // The range stops at -32767, so -32768 is refused.
        if (!ok || v < -32767 || v > 32767)
            throw conversionError(text, fieldName, "정수");
        return v;
    }
    case FieldType::Long:
    case FieldType::AutoInc: {
        const int v = QLocale::c().toInt(t, &ok);
        if (!ok)
            throw conversionError(text, fieldName, "정수");
        return v;
    }
    case FieldType::Logical:
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw conversionError(text, fieldName, "논리");
    case FieldType::Date: {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            throw conversionError(text, fieldName, "날짜");
        return d;
    }
    case FieldType::Time: {
        const QTime tm = QTime::fromString(t, Qt::ISODate);
        if (!tm.isValid())
            throw conversionError(text, fieldName, "시간");
        return tm;
    }
    case FieldType::Timestamp: {
        QString iso = t;
        // "date time" with a space is read as ISO by turning the space into "T"; a date-time on
        // day zero comes back as a time alone through dateTimeValue.
        iso.replace(QLatin1Char(' '), QLatin1Char('T'));
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        if (dt.isValid())
            return dateTimeValue(dt);
        // Text that is not a date-time may still be a time of day alone, such as "08:30".
        if (const QTime tm = QTime::fromString(t, Qt::ISODate); tm.isValid())
            return tm;
        throw conversionError(text, fieldName, "날짜와 시간");
    }
    case FieldType::Alpha:
    case FieldType::Other:
        break;
    }
    return text;
}

int findFieldIndex(const QVector<FieldDef> &fields, const QString &name)
{
    // Names that differ only in case resolve to the first of them.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- Field

const QString &Field::name() const { return owner_->defs_[index_].name; }
FieldType Field::type() const { return owner_->defs_[index_].type; }
int Field::size() const { return owner_->defs_[index_].size; }
// Reads through the owner, so while editing this is the buffered value, not the stored one.
QVariant Field::value() const { return owner_->valueAt(index_); }
bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}
QString Field::asString() const { return valueToText(value(), type()); }
void Field::setValue(const QVariant &value) { owner_->setValueAt(index_, value); }
// A text that fails to convert throws before anything is stored in the buffer.
void Field::setAsString(const QString &text) { owner_->setValueAt(index_, textToValue(text, type(), name())); }
void Field::clear() { owner_->setValueAt(index_, QVariant()); }

// ---- DataSet

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

// Members are default-initialized first, and the assignment then takes other's contents.
DataSet::DataSet(DataSet &&other) noexcept
{
    *this = std::move(other);
}

DataSet &DataSet::operator=(DataSet &&other) noexcept
{
    if (this == &other)
        return *this;
    defs_ = std::move(other.defs_);
    rows_ = std::move(other.rows_);
    source_ = std::move(other.source_);
    fields_ = std::move(other.fields_);
    // The Field objects moved across still point at other until repointed here.
    for (auto &f : fields_)
        f->owner_ = this;
    notices_ = std::move(other.notices_);
    noticesSeen_ = std::move(other.noticesSeen_);
    // readsAgain_ and the cursor flags are copied; other's close resets the cursor but not
    // readsAgain_.
    readsAgain_ = other.readsAgain_;
    state_ = other.state_;
    pos_ = other.pos_;
    eof_ = other.eof_;
    bof_ = other.bof_;
    buffer_ = std::move(other.buffer_);
    // Qualified so that a derived class's close is not called on the emptied object.
    other.DataSet::close();
    return *this;
}

// Notices and readsAgain_ are left as they are, so they survive closing.
void DataSet::close()
{
    defs_.clear();
    rows_.clear();
    source_.reset();
    fields_.clear();
    buffer_.clear();
    state_ = State::Inactive;
    pos_ = -1;
    eof_ = bof_ = true;
}

void DataSet::addNotice(const QString &text, bool onceOnly)
{
    // A once-only text is skipped if ever added; any other text is skipped only while still
    // waiting to be taken. E.g. "X" added and taken: adding it again once-only does nothing,
    // otherwise it is pending again.
    if (onceOnly ? noticesSeen_.contains(text) : notices_.contains(text))
        return;
    if (!noticesSeen_.contains(text))
        noticesSeen_.append(text);
    notices_.append(text);
}

QStringList DataSet::takeNotices()
{
    // Leaves the pending list empty; noticesSeen_ keeps every text, so once-only texts stay
    // silenced.
    return std::exchange(notices_, {});
}

void DataSet::setContents(QVector<FieldDef> defs, QVector<Row> rows)
{
    close();
    defs_ = std::move(defs);
    rows_ = std::move(rows);
    // Each row is padded with empty values or cut to the number of fields.
    for (Row &r : rows_)
        r.resize(defs_.size());
    for (int i = 0; i < defs_.size(); ++i)
        fields_.push_back(std::unique_ptr<Field>(new Field(this, i)));
    state_ = State::Browse;
    first();
}

void DataSet::setContents(QVector<FieldDef> defs, std::unique_ptr<RowSource> source)
{
    setContents(std::move(defs), QVector<Row>());
    source_ = std::move(source);
    // first() runs again because the earlier call saw no records and left the cursor at -1.
    first();
}

int DataSet::recordCount() const
{
    // The source's 64-bit count is narrowed to int.
    return source_ ? int(source_->count()) : int(rows_.size());
}

const Row &DataSet::rowAt(int index) const
{
    if (!source_)
        return rows_[index];
    try {
        return source_->row(index);
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Changed) {
            // Called from const readers, so the set is cast to non-const to run sourceChanged and
            // count the reread; the error then goes on.
            auto *self = const_cast<DataSet *>(this);
            self->sourceChanged();
            ++self->readsAgain_;
        }
        throw;
    }
}

QVector<Row> DataSet::rows() const
{
    if (!source_)
        return rows_;
    QVector<Row> all;
    const int n = recordCount();
    all.reserve(n);
    for (int i = 0; i < n; ++i)
        all.append(rowAt(i));
    return all;
}

void DataSet::restoreRows(QVector<Row> rows)
{
    // Dropping the source makes rows_ the records again.
    source_.reset();
    rows_ = std::move(rows);
    for (Row &r : rows_)
        r.resize(defs_.size());
    recordsChanged();
}

Field *DataSet::findField(const QString &name)
{
    const int i = findFieldIndex(defs_, name);
    return i < 0 ? nullptr : fields_[size_t(i)].get();
}

const Field *DataSet::findField(const QString &name) const
{
    return const_cast<DataSet *>(this)->findField(name);
}

Field &DataSet::fieldByName(const QString &name)
{
    Field *f = findField(name);
    if (!f)
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("'%1' 필드가 없습니다.").arg(name));
    return *f;
}

Field &DataSet::field(int index) { return *fields_.at(size_t(index)); }

QString DataSet::text(const QString &name) const
{
    const Field *f = findField(name);
    return f ? f->asString() : QString();
}

void DataSet::first()
{
    // bof is set even when there are records; eof only when there are none.
    pos_ = recordCount() == 0 ? -1 : 0;
    bof_ = true;
    eof_ = recordCount() == 0;
}

void DataSet::last()
{
    // With no records pos_ becomes -1.
    pos_ = recordCount() - 1;
    eof_ = true;
    bof_ = recordCount() == 0;
}

void DataSet::next() { moveBy(1); }
void DataSet::prior() { moveBy(-1); }

int DataSet::moveBy(int n)
{
    if (recordCount() == 0) {
        eof_ = bof_ = true;
        return 0;
    }
    const int count = recordCount();
    // Computed in long long so that a large n cannot overflow. E.g. pos 3 of 5, n = 4: target 7 ≥
    // 5, pos becomes 4, eof is set and 1 is returned.
    const long long target = (long long)pos_ + n;
    const int from = pos_;
    eof_ = bof_ = false;
    if (target >= count) {
        pos_ = count - 1;
        eof_ = true;
    } else if (target < 0) {
        pos_ = 0;
        bof_ = true;
    } else {
        pos_ = int(target);
    }
    return pos_ - from;
}

int DataSet::recNo() const { return pos_ < 0 ? 0 : pos_ + 1; }

void DataSet::setRecNo(int recNo)
{
    if (recordCount() == 0)
        return;
    // E.g. recNo 0 goes to the first record and 99 of 5 to the fifth.
    pos_ = std::clamp(recNo, 1, recordCount()) - 1;
    eof_ = bof_ = false;
}

const Row &DataSet::currentRow() const
{
    static const Row empty;
    // While editing or appending, the record shown is the buffer, not the stored row.
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_;
    return pos_ < 0 ? empty : rowAt(pos_);
}

QVariant DataSet::valueAt(int field) const
{
    const Row &r = currentRow();
    // A field past the end of the row reads as an empty value.
    return field < r.size() ? r[field] : QVariant();
}

void DataSet::setValueAt(int field, const QVariant &v)
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("Dataset not in edit or insert mode"));
    buffer_[field] = v;
}

void DataSet::edit()
{
    // Already editing: the buffer and its changes are kept.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive || pos_ < 0)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("No record to edit"));
    buffer_ = rowAt(pos_);
    state_ = State::Edit;
}

void DataSet::append()
{
    if (state_ == State::Inactive)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("Dataset not open"));
    // A pending edit or insert is dropped unposted.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    buffer_ = Row(defs_.size());
    state_ = State::Insert;
}

void DataSet::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // -1 tells doPost the record is new.
    const int index = state_ == State::Edit ? pos_ : -1;
    doPost(index, buffer_); // throws: the record stays in edit mode
    // A source shows what was posted through it.
    if (index >= 0) {
        if (!source_)
            rows_[index] = buffer_;
    } else {
        if (!source_)
            rows_.append(buffer_);
        // After an append the cursor goes to the new last record; with a source, doPost must
        // already have made the source count it.
        pos_ = recordCount() - 1;
    }
    eof_ = bof_ = false;
    buffer_.clear();
    state_ = State::Browse;
}

void DataSet::cancel()
{
    if (state_ == State::Edit || state_ == State::Insert) {
        buffer_.clear();
        state_ = State::Browse;
    }
}

void DataSet::remove()
{
    if (state_ == State::Inactive || pos_ < 0)
        throw DbError(DbError::Kind::NotEditing, QStringLiteral("No record to delete"));
    // A pending edit is dropped before deleting.
    cancel();
    doDelete(pos_); // throws: nothing deleted
    if (!source_)
        rows_.removeAt(pos_);
    // Deleting the last record moves back one; with none left pos_ becomes -1.
    if (pos_ >= recordCount())
        pos_ = recordCount() - 1;
    eof_ = recordCount() == 0;
    bof_ = recordCount() == 0;
}

void DataSet::recordsChanged()
{
    cancel();
    if (recordCount() == 0) {
        pos_ = -1;
        eof_ = bof_ = true;
    } else {
        // The cursor keeps its place where the records still reach it.
        pos_ = std::clamp(pos_, 0, recordCount() - 1);
    }
}

void DataSet::doDelete(int)
{
    // Both hooks throw in the base class, so the base class holds read-only data; subclasses store
    // or delete by overriding them.
    throw DbError(DbError::Kind::ReadOnly, QStringLiteral("Cannot modify a read-only dataset"));
}

void DataSet::doPost(int, const Row &)
{
    throw DbError(DbError::Kind::ReadOnly, QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace plat::db
