// A list condition as a document stores it: parsed and run over a small
// table; anything outside the grammar must be a DbError, never SQL. The same
// text as a field, table or file name and as a search text: the built
// conditions and statements read it back as exactly that name, and the
// search finds a row holding the text.
#include "platform/db/ListCondition.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace plat::db;
    static const TableData table = [] {
        TableData t;
        t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}, {QStringLiteral("AGE"), FieldType::Long, 0}};
        t.rows = {{QStringLiteral("kim"), 31}, {QStringLiteral("이순신"), QVariant()}};
        return t;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const ListCondition c = parseListCondition(text);
        const QVector<int> rows = selectRows(table, c);
        for (int r : rows)
            if (r < 0 || r >= table.rows.size())
                __builtin_trap();
    } catch (const DbError &) {
    }
    try {
        parseListStatement(text);
    } catch (const DbError &) {
    }
    if (!text.trimmed().isEmpty()) {
        for (const QString &quoted : {conditionBracketedName(text), conditionText(text)}) {
            const ListStatement st = parseListStatement(QStringLiteral("SELECT * FROM ") + quoted);
            if (st.table != text || !st.condition.isEmpty())
                __builtin_trap();
        }
        const ListCondition c = parseListCondition(likeTermsCondition(text, QStringLiteral("a")));
        if (c.where.kind != ConditionNode::Kind::Like || c.where.field != text)
            __builtin_trap();
    }
    if (!text.isEmpty() && !text.contains(QLatin1Char(';')) && !text.contains(QChar(0))) {
        TableData holding;
        holding.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20}};
        holding.rows = {{text}, {QStringLiteral("-")}};
        const QVector<int> rows = selectRows(holding, parseListCondition(likeTermsCondition(QStringLiteral("NAME"), text)));
        if (rows.isEmpty() || rows.front() != 0 || (rows.size() > 1 && !text.contains(QLatin1Char('-'))))
            __builtin_trap();
    }
    return 0;
}
