#pragma once
// List rows in SQLite, one way for every query over them: the column type of
// a field, a field's value bound by the field's type, a condition's value
// bound by its own type. The binders return SQLite's result code.
#include "platform/db/DataSet.h"

#include <sqlite3.h>

namespace plat::db {

// The column type of a field; text columns compare without regard to case
// when asked.
inline const char *columnType(FieldType t, bool textWithoutCase = false)
{
    switch (t) {
    case FieldType::Number:
    case FieldType::Currency: return "REAL";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Logical: return "INTEGER";
    case FieldType::Alpha:
    case FieldType::Other: return textWithoutCase ? "TEXT COLLATE NOCASE" : "TEXT";
    default: return "TEXT";
    }
}

// A field's value: numbers and yes/no as numbers, text as typed, dates and
// times as their text; an empty value as NULL. Text is bound in place from
// held, when given, which must then stay as it is until the statement steps.
inline int bindField(sqlite3_stmt *st, int index, const QVariant &v, FieldType t, QByteArray *held = nullptr)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (t) {
    case FieldType::Number:
    case FieldType::Currency: return sqlite3_bind_double(st, index, v.toDouble());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return sqlite3_bind_int64(st, index, v.toLongLong());
    case FieldType::Logical: return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
    default: {
        const QString text = (t == FieldType::Alpha || t == FieldType::Other) ? v.toString() : valueToText(v, t);
        if (!held) {
            const QByteArray utf8 = text.toUtf8();
            return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        *held = text.toUtf8();
        return sqlite3_bind_text(st, index, held->constData(), int(held->size()), SQLITE_STATIC);
    }
    }
}

// A condition's value as typed by the caller: numbers stay numbers, text
// stays text, an empty value is NULL.
inline int bindParameter(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::Short: return sqlite3_bind_int64(st, index, v.toLongLong());
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace plat::db
