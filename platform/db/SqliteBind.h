#pragma once
// List rows in SQLite, one way for every query over them: the column type of
// a field, a field's value bound by the field's type, a condition's value
// bound by its own type. The binders return SQLite's result code.
#include "platform/db/DataSet.h"

#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace plat::db {

// Text fields compare without regard to (ASCII) case when asked; other text
// columns (dates, times) compare byte by byte.
inline bool textWithoutCase(FieldType t) { return t == FieldType::Alpha || t == FieldType::Other; }

// The column type of a field.
inline const char *columnType(FieldType t, bool withoutCase = false)
{
    switch (t) {
    case FieldType::Number:
    case FieldType::Currency: return "REAL";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Logical: return "INTEGER";
    default: return withoutCase && textWithoutCase(t) ? "TEXT COLLATE NOCASE" : "TEXT";
    }
}

// text as UTF-8 into out, in the room out has; as QString::toUtf8 writes
// it (a lone surrogate as "?").
inline void toUtf8(QStringView text, QByteArray &out)
{
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        out = text.toUtf8();
        return;
    }
    out.resize(text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    out.truncate(encoder.appendToBuffer(out.data(), text) - out.data());
}

// A value as SQLite holds it.
struct SqlValue {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text; // UTF-8
};

// A field's value as it is stored: numbers and yes/no as numbers, text as
// typed, dates and times as their text; an empty value as NULL. A real that
// is not a number is NULL too, as SQLite binds it.
inline void storedValue(const QVariant &v, FieldType t, SqlValue &out)
{
    using K = SqlValue::Kind;
    if (!v.isValid() || v.isNull()) {
        out.kind = K::Null;
        return;
    }
    switch (t) {
    case FieldType::Number:
    case FieldType::Currency:
        out.real = v.toDouble();
        out.kind = std::isnan(out.real) ? K::Null : K::Real;
        return;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        out.kind = K::Integer;
        out.integer = v.toLongLong();
        return;
    case FieldType::Logical:
        out.kind = K::Integer;
        out.integer = v.toBool() ? 1 : 0;
        return;
    default:
        out.kind = K::Text;
        if (textWithoutCase(t) && v.typeId() == QMetaType::QString)
            toUtf8(*static_cast<const QString *>(v.constData()), out.text);
        else
            toUtf8(textWithoutCase(t) ? v.toString() : valueToText(v, t), out.text);
    }
}

// A condition's value as typed by the caller: numbers stay numbers, text
// stays text, an empty value is NULL.
inline void parameterValue(const QVariant &v, SqlValue &out)
{
    using K = SqlValue::Kind;
    if (!v.isValid() || v.isNull()) {
        out.kind = K::Null;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        out.real = v.toDouble();
        out.kind = std::isnan(out.real) ? K::Null : K::Real;
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::Short:
        out.kind = K::Integer;
        out.integer = v.toLongLong();
        return;
    default:
        out.kind = K::Text;
        out.text = v.toString().toUtf8();
    }
}

// Binds a value; its text, unless copied (SQLITE_TRANSIENT), must stay as
// it is until the statement steps.
inline int bindValue(sqlite3_stmt *st, int index, const SqlValue &v, sqlite3_destructor_type text = SQLITE_STATIC)
{
    switch (v.kind) {
    case SqlValue::Kind::Null: return sqlite3_bind_null(st, index);
    case SqlValue::Kind::Integer: return sqlite3_bind_int64(st, index, v.integer);
    case SqlValue::Kind::Real: return sqlite3_bind_double(st, index, v.real);
    case SqlValue::Kind::Text: break;
    }
    return sqlite3_bind_text(st, index, v.text.constData(), int(v.text.size()), text);
}

inline int bindField(sqlite3_stmt *st, int index, const QVariant &v, FieldType t)
{
    SqlValue stored;
    storedValue(v, t, stored);
    return bindValue(st, index, stored, SQLITE_TRANSIENT);
}

inline int bindParameter(sqlite3_stmt *st, int index, const QVariant &v)
{
    SqlValue value;
    parameterValue(v, value);
    return bindValue(st, index, value, SQLITE_TRANSIENT);
}

} // namespace plat::db
