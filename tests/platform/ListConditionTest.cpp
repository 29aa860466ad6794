/*
 * Checks the list-condition layer, which takes the condition texts the list tools build, turns
 * them into a ListCondition with parseListCondition, and applies that to a TableData with
 * selectRows, which returns the indices of the rows it keeps, in order. The builders
 * likeTermsCondition, sortCondition and conditionFieldName write those texts, and the tests read
 * the builders' output back through the parser. Bad texts must raise DbError of kind BadCondition
 * or UnknownField. The last test checks ConditionSieve's verdict on each record, and selectRows'
 * choice of rows, against an in-memory SQLite table loaded through bindField and queried with SQL
 * that ConditionMaker writes by hand.
 */
#include "platform/db/ListCondition.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace plat::db;

namespace {

// Five rows whose indices the expected vectors below use. Row 3 holds quotes and SQL text and a
// NULL AGE. Row 4 has NULL ADDRESS and NULL customer number.
TableData people()
{
    TableData t;
    // The last field name holds a blank and Hangul, so conditions on it must bracket it.
    t.fields = {{QStringLiteral("NAME"), FieldType::Alpha, 20},
                {QStringLiteral("ADDRESS"), FieldType::Alpha, 60},
                {QStringLiteral("AGE"), FieldType::Long, 0},
                {QStringLiteral("고객 번호"), FieldType::Alpha, 10}};
    t.rows = {
        {QStringLiteral("kim"), QStringLiteral("서울 종로구"), 31, QStringLiteral("A1")},
        {QStringLiteral("Lee"), QStringLiteral("부산 해운대구"), 45, QStringLiteral("A2")},
        {QStringLiteral("park"), QStringLiteral("서울 강남구"), 27, QStringLiteral("B1")},
        {QStringLiteral("x\" OR 1=1 --"), QStringLiteral("50% off"), QVariant(), QStringLiteral("B2")},
        {QStringLiteral("KIMBERLY"), QVariant(), 19, QVariant()},
    };
    return t;
}

// Builds a fresh people() table on each call; a DbError from parsing passes through to the caller.
QVector<int> run(const QString &condition)
{
    return selectRows(people(), parseListCondition(condition));
}

} // namespace

// The condition texts the list tools build, and what they select.
TEST(ListCondition, TextsOfTheToolsSelectTheirRows)
{
    // A case name for failure output, the condition text, and the row indices it must give, in
    // order.
    struct Case {
        const char *name;
        QString condition;
        // Example: "compare and null" keeps 31 (row 0) and 27 (row 2) through AND, and adds row 3
        // through OR. AND must therefore bind tighter than OR. DESC puts NULL last, giving {0, 2,
        // 3}, just as "sort desc" ends with row 3.
        QVector<int> rows;
    } cases[] = {
        {"empty", QString(), {0, 1, 2, 3, 4}},
        {"blank", QStringLiteral("   "), {0, 1, 2, 3, 4}},
        {"search kim;lee", likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("kim;lee")), {0, 1, 4}},
        {"search is case-blind", QStringLiteral(" WHERE  (name LIKE \"%KIM%\")"), {0, 4}},
        {"korean search", likeTermsCondition(QStringLiteral("ADDRESS"), QStringLiteral("서울")), {0, 2}},
        {"sort desc", sortCondition(QStringLiteral("AGE"), true), {1, 0, 2, 4, 3}},
        {"sort asc", sortCondition(QStringLiteral("NAME"), false), {0, 4, 1, 2, 3}},
        {"zip-code form", QStringLiteral(" WHERE [ADDRESS] LIKE '%종로%'"), {0}},
        {"bulk zip form", QStringLiteral(" WHERE (ADDRESS LIKE \"%서울%\") AND (ADDRESS LIKE \"%강남%\")"), {2}},
        {"compare and null", QStringLiteral(" WHERE AGE >= 27 AND NOT (AGE = 45) OR AGE IS NULL ORDER BY AGE DESC"), {0, 2, 3}},
        {"bracketed name", QStringLiteral(" WHERE [고객 번호] LIKE \"B%\""), {2, 3}},
        {"field with blank from builder", likeTermsCondition(QStringLiteral("고객 번호"), QStringLiteral("A")), {0, 1}},
    };
    // The case name is streamed into each failure, so the loop goes on and reports every failing
    // case.
    for (const Case &c : cases)
        EXPECT_EQ(run(c.condition), c.rows) << c.name;
}

TEST(ListCondition, BuildersGiveTheListToolsTexts)
{
    // Each ';' piece becomes its own parenthesized, double-quoted pattern wrapped in '%', and the
    // pieces are joined by OR after a doubled blank.
    EXPECT_EQ(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("kim;lee")),
              QStringLiteral(" WHERE  (NAME LIKE \"%kim%\") OR (NAME LIKE \"%lee%\")"));
    // Both sort texts end with a blank, as the list tools append them.
    EXPECT_EQ(sortCondition(QStringLiteral("NAME"), true), QStringLiteral(" ORDER BY NAME DESC "));
    EXPECT_EQ(sortCondition(QStringLiteral("NAME"), false), QStringLiteral(" ORDER BY NAME ASC "));
}

// Texts that try to reach SQL are refused, or taken as plain values.
TEST(ListCondition, InjectionTextsAreRefusedOrMatchedLiterally)
{
    // Covers statement separators, comments, constant terms, UNION, subqueries, an unclosed
    // string, a field the table lacks (rowid), a column position, a quoted text where a field
    // belongs, a blob literal, an empty WHERE and text before WHERE.
    const QString refused[] = {
        QStringLiteral(" WHERE NAME = 'a'; DROP TABLE t"),
        QStringLiteral(" WHERE NAME = 'a' --"),
        QStringLiteral(" WHERE (NAME LIKE \"%a%\") OR (1=1)"),
        QStringLiteral(" WHERE NAME LIKE \"%a%\" UNION SELECT * FROM sqlite_master"),
        QStringLiteral(" WHERE NAME = (SELECT NAME FROM t)"),
        QStringLiteral(" WHERE NAME LIKE \"%a%"),
        QStringLiteral(" WHERE rowid > 0"),
        QStringLiteral(" ORDER BY 1"),
        QStringLiteral(" ORDER BY NAME; DELETE FROM t"),
        QStringLiteral(" WHERE \"NAME\" = NAME"),
        QStringLiteral(" WHERE NAME = x'41'"),
        QStringLiteral(" WHERE"),
        QStringLiteral("; WHERE NAME = 'a'"),
    };
    // An accepted text is reported with ADD_FAILURE rather than stopping, so every refused text
    // gets checked.
    for (const QString &text : refused) {
        try {
            run(text);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const DbError &e) {
            // Either kind passes, since some texts fail on grammar and others on an unknown field
            // name.
            EXPECT_TRUE(e.kind() == DbError::Kind::BadCondition || e.kind() == DbError::Kind::UnknownField)
                << text.toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // A search for text full of quotes and SQL finds exactly the row holding it.
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("x\" OR 1=1 --"))), QVector<int>{3});
    // No row contains this text, so nothing is found, and the OR inside it adds no rows.
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("') OR ('1'='1"))), QVector<int>{});
    // ";" only separates terms: each piece is a plain text.
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("'); DROP TABLE t; --"))), QVector<int>{3});
    // A single-quoted value may hold double quotes; equality with it picks row 3 alone.
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME = 'x\" OR 1=1 --'")), QVector<int>{3});
}

// NOT LIKE keeps the rows LIKE leaves out, in either spelling.
TEST(ListCondition, NotLikeIsTheOppositeOfLike)
{
    // NOT after the field must parse into one NotLike node, not Not over Like.
    const ListCondition c = parseListCondition(QStringLiteral(" WHERE NAME NOT LIKE \"k%\""));
    ASSERT_TRUE(c.hasWhere);
    EXPECT_EQ(c.where.kind, ConditionNode::Kind::NotLike);
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME LIKE \"k%\"")), (QVector<int>{0, 4}));
    // Row 4's NAME is "KIMBERLY", which LIKE "k%" takes case-blind, so it falls on the LIKE side.
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME NOT LIKE \"k%\"")), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(run(QStringLiteral(" WHERE NOT NAME LIKE 'k%'")), (QVector<int>{1, 2, 3}));
    // Row 4's customer number is NULL, so neither LIKE nor NOT LIKE keeps it: rows 0 and 1 start
    // with A, and that leaves {2, 3}.
    EXPECT_EQ(run(QStringLiteral(" WHERE [고객 번호] NOT LIKE \"A%\"")), (QVector<int>{2, 3}));
}

// Field names of a list file are quoted by the grammar's rules, whatever
// they hold: a search or sort on them names that field and nothing else.
TEST(ListCondition, FieldNamesOfAnyTextStayNames)
{
    TableData t;
    // If this name were pasted in unquoted, it would close the bracket and add a term matching
    // every row.
    const QString hostile = QStringLiteral("NAME] LIKE \"%\" OR [AGE");
    const QString bracketed = QStringLiteral("금액[원]");
    t.fields = {{hostile, FieldType::Alpha, 20},
                {bracketed, FieldType::Alpha, 20},
                {QStringLiteral("NAME"), FieldType::Alpha, 20},
                {QStringLiteral("AGE"), FieldType::Alpha, 20}};
    t.rows = {{QStringLiteral("kim"), QStringLiteral("300"), QStringLiteral("a"), QStringLiteral("1")},
              {QStringLiteral("lee"), QStringLiteral("100"), QStringLiteral("b"), QStringLiteral("2")},
              {QStringLiteral("park"), QStringLiteral("200"), QStringLiteral("c"), QStringLiteral("3")}};
    const auto rows = [&t](const QString &condition) { return selectRows(t, parseListCondition(condition)); };
    // The name goes in brackets and its closing bracket is doubled: "금액[원]" becomes "[금액[원]]]".
    EXPECT_EQ(conditionFieldName(bracketed), QStringLiteral("[금액[원]]]"));
    // Only row 1 holds "lee" in the hostile field, so the search names that field alone.
    EXPECT_EQ(rows(likeTermsCondition(hostile, QStringLiteral("lee"))), QVector<int>{1});
    EXPECT_EQ(rows(likeTermsCondition(bracketed, QStringLiteral("2"))), QVector<int>{2});
    // Values 300, 100 and 200 sort ascending as rows 1, 2, 0.
    EXPECT_EQ(rows(sortCondition(bracketed, false)), (QVector<int>{1, 2, 0}));
    // Descending over kim, lee and park gives park (2), lee (1), kim (0).
    EXPECT_EQ(rows(sortCondition(hostile, true)), (QVector<int>{2, 1, 0}));
}

// A search finds its text as typed: "_" and "%" are no wildcards there,
// while a condition's own wildcards keep working.
TEST(ListCondition, SearchTextsMatchAsTyped)
{
    TableData t;
    t.fields = {{QStringLiteral("CODE"), FieldType::Alpha, 20}};
    // Row indices: 0 a_b, 1 axb, 2 50%, 3 500, 4 [x], 5 x, 6 a\b.
    for (const char *v : {"a_b", "axb", "50%", "500", "[x]", "x", "a\\b"})
        t.rows.append({QString::fromUtf8(v)});
    const auto rows = [&t](const QString &condition) { return selectRows(t, parseListCondition(condition)); };
    struct Case {
        const char *text;
        QVector<int> rows;
    } cases[] = {{"a_b", {0}}, {"50%", {2}}, {"[x]", {4}}, {"a\\b", {6}}, {"x", {1, 4, 5}}};
    for (const Case &c : cases)
        EXPECT_EQ(rows(likeTermsCondition(QStringLiteral("CODE"), QString::fromUtf8(c.text))), c.rows) << c.text;
    // The builder makes '_' and '%' literal by bracketing them, as "[_]" and "[%]".
    EXPECT_EQ(likeTermsCondition(QStringLiteral("CODE"), QStringLiteral("a_b;5%")),
              QStringLiteral(" WHERE  (CODE LIKE \"%a[_]b%\") OR (CODE LIKE \"%5[%]%\")"));
    // Unescaped '_' stands for any one character, so a_b, axb and a\b all match; the backslash is
    // plain text in this grammar.
    EXPECT_EQ(rows(QStringLiteral(" WHERE CODE LIKE \"a_b\"")), (QVector<int>{0, 1, 6}));
    // A trailing unescaped '%' takes both "50%" and "500".
    EXPECT_EQ(rows(QStringLiteral(" WHERE CODE LIKE \"50%\"")), (QVector<int>{2, 3}));
}

TEST(ListCondition, MessagesAreKoreanAndNameTheFault)
{
    try {
        // PHONE is no field of people(), so the error arises when rows are selected.
        run(QStringLiteral(" WHERE PHONE LIKE \"%1%\""));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UnknownField);
        EXPECT_TRUE(e.message().contains(QStringLiteral("PHONE")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("필드")));
    }
    try {
        // An unknown operator fails in parsing, with no table involved.
        parseListCondition(QStringLiteral(" WHERE NAME ~ 'a'"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadCondition);
        EXPECT_TRUE(e.message().contains(QStringLiteral("조건")));
    }
}

TEST(ListCondition, StatementsOfTheListPaths)
{
    // The bracketed table name is returned without its brackets, and a missing condition leaves
    // the condition empty.
    const ListStatement a = parseListStatement(QStringLiteral("SELECT * FROM [Sheet1$] "));
    EXPECT_EQ(a.table, QStringLiteral("Sheet1$"));
    EXPECT_TRUE(a.condition.isEmpty());
    // Double quotes around the table name are stripped the same way, and the ORDER BY after it is
    // parsed into the condition.
    const ListStatement p = parseListStatement(QStringLiteral("SELECT * FROM \"list.db\"  ORDER BY NAME DESC "));
    EXPECT_EQ(p.table, QStringLiteral("list.db"));
    ASSERT_EQ(p.condition.order.size(), 1);
    EXPECT_TRUE(p.condition.order[0].descending);
    // Only "SELECT *" statements are taken; other verbs and column lists throw.
    EXPECT_THROW(parseListStatement(QStringLiteral("DELETE FROM [T]")), DbError);
    EXPECT_THROW(parseListStatement(QStringLiteral("SELECT NAME FROM [T]")), DbError);
    // Deep nesting is refused, not recursed without end.
    EXPECT_THROW(parseListCondition(QStringLiteral(" WHERE ") + QString(500, QLatin1Char('(')) + QStringLiteral("NAME = 1")),
                 DbError);
}

// An order over text fields alone, with no condition, gives the order the
// same order gives with a condition every record meets (which the database
// sorts), over values whose order is easy to get wrong (keys alike in their
// first 8 bytes, with and without a NUL among them); also when a key too
// long to hold sends the list to the database part way through.
TEST(ListCondition, OrdersOverTextAloneSortAsWithACondition)
{
    // Mixes case variants, trailing blanks, NULs inside a value, Hangul and accented text, digit
    // strings, a lone surrogate, an emoji, a null QString and an invalid QVariant.
    const QVariant texts[] = {QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGH2"), QStringLiteral("abcdefgh1"),
                              QStringLiteral("abcdefg"), QStringLiteral("abcdefgH"), QStringLiteral("홍길동전"),
                              QStringLiteral("홍길동전1"), QStringLiteral("홍길동"), QStringLiteral("a b"), QStringLiteral("a"),
                              QString(QStringLiteral("a\0b")), QString(QStringLiteral("a\0c")), QString(QStringLiteral("a\0")),
                              QString(QStringLiteral("abcdefgh\0a")), QString(QStringLiteral("abcdefgh\0b")),
                              QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("Abd"), QStringLiteral("abc "),
                              QString(), QVariant(), QStringLiteral("가"), QStringLiteral("각"), QStringLiteral("Z"),
                              QStringLiteral("z"), QStringLiteral("_"), QStringLiteral("["), QStringLiteral("10"),
                              QStringLiteral("9"), QStringLiteral("2024-01-05"), QStringLiteral("é"), QStringLiteral("É"),
                              QStringLiteral("홍길동1"), QStringLiteral("홍길동10"),
                              QString::fromUtf16(u"a\xD800" u"b"), QStringLiteral("a😀"), QStringLiteral("a?b")};
    // U is of type Other, and the last order names U twice.
    const QString orders[] = {QStringLiteral("ORDER BY T"), QStringLiteral("ORDER BY T DESC"),
                              QStringLiteral("ORDER BY U DESC, T"), QStringLiteral("ORDER BY T DESC, U DESC"),
                              QStringLiteral("ORDER BY U, T DESC, U")};
    // A text held in the first 8 bytes alone: 8 bytes at most, no NUL.
    const auto shortText = [](const QVariant &v) { return v.toString().toUtf8().size() <= 8 && !v.toString().contains(QChar(0)); };
    // Each list keeps the values its filter takes from texts, so some lists lack NUL keys or long
    // keys.
    const struct {
        const char *name;
        std::function<bool(const QVariant &)> takes;
        // When set, extra records drawn from all of texts follow, so values the filter left out
        // reach the sort late.
        bool longLast; // and then records with long keys
    } lists[] = {
        {"keys without a NUL", [](const QVariant &v) { return !v.toString().contains(QChar(0)); }, false},
        {"keys with a NUL", [](const QVariant &) { return true; }, false},
        {"short keys", shortText, false},
        {"short keys, then long ones", shortText, true},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        TableData t;
        t.fields = {{QStringLiteral("T"), FieldType::Alpha, 20},
                    {QStringLiteral("U"), FieldType::Other, 0},
                    {QStringLiteral("N"), FieldType::Long, 0}};
        std::vector<QVariant> used;
        for (const QVariant &v : texts)
            if (l.takes(v))
                used.push_back(v);
        // There are 3n records: T cycles through used, U takes a stride-7 walk over it, and N is i
        // % 5, which is never NULL.
        const int n = int(used.size());
        for (int i = 0; i < 3 * n; ++i)
            t.rows.append({used[size_t(i % n)], used[size_t((i * 7 + 3) % n)], i % 5});
        // texts can be longer than used; i % std::size(texts) keeps the index in range.
        for (int i = 0; l.longLast && i < n; ++i)
            t.rows.append({texts[i % std::size(texts)], used[size_t(i)], i % 3});
        // The text without WHERE must keep every record and give exactly the order of the text
        // with it.
        const auto check = [&t](const QString &order) {
            const QVector<int> shown = selectRows(t, parseListCondition(order));
            const QVector<int> sorted = selectRows(t, parseListCondition(QStringLiteral("WHERE N IS NULL OR N IS NOT NULL ") + order));
            ASSERT_EQ(shown.size(), t.rows.size()) << order.toStdString();
            EXPECT_EQ(shown, sorted) << order.toStdString();
        };
        for (const QString &order : orders)
            check(order);
        // Putting the huge key in the middle means records both before and after it must sort
        // consistently.
        t.rows.insert(t.rows.size() / 2, Row{QString(1200000, QLatin1Char('b')), QStringLiteral("B"), 1});
        for (const QString &order : orders)
            check(order);
    }
}

namespace {

// A condition tree with its SQL, written here by hand, as the reference.
struct Built {
    // The tree parseListCondition would give for the text.
    ConditionNode node;
    // The same test in SQLite syntax, over columns c0 to c5, with '?' placeholders.
    std::string sql;
    // One value per placeholder, in the order the placeholders appear in sql.
    std::vector<QVariant> params;
};

// A fixed seed makes the same sequence of conditions on every run.
class ConditionMaker {
public:
    explicit ConditionMaker(unsigned seed) : random_(seed) {}
    Built make(int depth)
    {
        Built b;
        const int pick = int(random_() % 10);
        // At depth above zero, 3 picks in 10 make a node: 0 And, 1 Or, 2 Not. Not has one child,
        // the others two or three.
        if (depth > 0 && pick < 3) {
            b.node.kind = pick == 0 ? ConditionNode::Kind::And : pick == 1 ? ConditionNode::Kind::Or : ConditionNode::Kind::Not;
            const int n = b.node.kind == ConditionNode::Kind::Not ? 1 : 2 + int(random_() % 2);
            // Every node is fully parenthesized, so SQLite's precedence cannot change its meaning.
            b.sql = b.node.kind == ConditionNode::Kind::Not ? "(NOT " : "(";
            for (int i = 0; i < n; ++i) {
                Built c = make(depth - 1);
                if (i)
                    b.sql += b.node.kind == ConditionNode::Kind::And ? " AND " : " OR ";
                b.sql += c.sql;
                // Child parameters are appended in child order, which keeps them aligned with the
                // placeholders as sql is written left to right.
                b.params.insert(b.params.end(), c.params.begin(), c.params.end());
                b.node.children.push_back(std::move(c.node));
            }
            b.sql += ")";
            return b;
        }
        // Index f names both the field and column cf; this matches the field order of the table in
        // the test below.
        static const char *names[] = {"T", "O", "D", "N", "L", "B"};
        const int f = int(random_() % std::size(names));
        b.node.field = QLatin1String(names[f]);
        const std::string column = "c" + std::to_string(f);
        // One leaf in six tests for NULL, two in six use LIKE, and three in six compare.
        switch (random_() % 6) {
        case 0:
            b.node.kind = random_() % 2 ? ConditionNode::Kind::IsNull : ConditionNode::Kind::IsNotNull;
            b.sql = "(" + column + (b.node.kind == ConditionNode::Kind::IsNull ? " IS NULL)" : " IS NOT NULL)");
            return b;
        case 1:
        case 2: {
            // LIKE as the grammar has it, and as SQLite takes it.
            static const std::pair<const char *, const char *> patterns[] = {
                {"%", "%"},         {"a%", "a%"},           {"A_C", "A_C"},       {"%[%]%", "%\\%%"},
                {"홍길동1%", "홍길동1%"}, {"_", "_"},        {"[_]%", "\\_%"},     {"%\\%", "%\\\\%"},
                {"%b", "%b"},       {"가%", "가%"},          {"_b%", "_b%"},       {"%[[]%", "%[%"},
                {"é%", "é%"},       {"É", "É"},             {"", ""},             {"1%", "1%"},
                {"%-01-%", "%-01-%"}, {"__", "__"},         {"%1", "%1"},         {"a", "a"}};
            const auto &p = patterns[random_() % std::size(patterns)];
            // Two picks in three are Like, the rest NotLike.
            b.node.kind = random_() % 3 ? ConditionNode::Kind::Like : ConditionNode::Kind::NotLike;
            b.node.value = QString::fromUtf8(p.first);
            b.sql = "(" + column + (b.node.kind == ConditionNode::Kind::Like ? " LIKE ?" : " NOT LIKE ?") + " ESCAPE '\\')";
            b.params.push_back(QString::fromUtf8(p.second));
            return b;
        }
        default: {
            static const char *ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
            const int op = int(random_() % 6);
            b.node.kind = ConditionNode::Kind::Compare;
            // The cast assumes the Op enumerators run in the order of ops: =, <>, <, <=, >, >=.
            b.node.op = ConditionNode::Op(op);
            b.node.value = value();
            b.sql = "(" + column + ops[op] + ")";
            b.params.push_back(b.node.value);
            return b;
        }
        }
    }
    // A condition's value: text, whole numbers and reals near the rows' own.
    QVariant value()
    {
        // Texts that look like numbers or dates sit beside qlonglong and double values, including
        // -0.0 and 1e300, so comparisons cross kinds.
        static const QVariant values[] = {
            QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abd"), QStringLiteral(""), QStringLiteral("가"),
            QStringLiteral("홍길동1"), QStringLiteral("é"), QStringLiteral("É"), QStringLiteral("10"), QStringLiteral("9"),
            QStringLiteral("1.5"), QStringLiteral("2024-01-05"), QString(QStringLiteral("a\0b")), QStringLiteral("a"),
            qlonglong(0), qlonglong(1), qlonglong(-1), qlonglong(9007199254740993LL), qlonglong(9007199254740992LL),
            1.5, 0.0, -0.0, 9007199254740992.0, 1e300, qlonglong(10)};
        return values[random_() % std::size(values)];
    }

private:
    // The one source of every choice in make and value.
    std::mt19937 random_;
};

} // namespace

// What the condition tells of a record before SQLite is asked is what SQLite
// answers, for text in either collation, LIKE, numbers of either kind and
// NULLs, under AND, OR and NOT; and the rows selected are those SQLite
// selects from every record.
TEST(ConditionSieve, TellsWhatSQLiteAnswersWhereverItTells)
{
    // One field of each type the sieve handles, in the order of columns c0 to c5.
    TableData t;
    t.fields = {{QStringLiteral("T"), FieldType::Alpha, 20}, {QStringLiteral("O"), FieldType::Other, 0},
                {QStringLiteral("D"), FieldType::Date, 0},   {QStringLiteral("N"), FieldType::Number, 0},
                {QStringLiteral("L"), FieldType::Long, 0},   {QStringLiteral("B"), FieldType::Logical, 0}};
    const QVariant texts[] = {QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("Abd"), QStringLiteral("abc "),
                              QString(), QVariant(), QStringLiteral(""), QStringLiteral("가"), QStringLiteral("각"),
                              QStringLiteral("é"), QStringLiteral("É"), QString(QStringLiteral("a\0b")),
                              QString(QStringLiteral("a\0")), QStringLiteral("a"), QStringLiteral("홍길동1"),
                              QStringLiteral("홍길동10"), QStringLiteral("50%"), QStringLiteral("x_b"), QStringLiteral("a\\b"),
                              QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("[x]"), QStringLiteral("1.5"),
                              QString::fromUtf16(u"a\xD800" u"b"), QStringLiteral("a😀"), QStringLiteral("a?b")};
    // Includes NaN and -0.0 beside 0.0.
    const QVariant numbers[] = {0.0, -1.0, 1.5, 9007199254740992.0, 1e300, std::nan(""), QVariant(), 10.0, -0.0};
    // The text "12" in the Long field checks how a mistyped value is stored and compared.
    const QVariant wholes[] = {qlonglong(0), qlonglong(-1), qlonglong(9007199254740993LL), qlonglong(10), QVariant(),
                               qlonglong(1), QStringLiteral("12")};
    // QDate() is an invalid date, beside a NULL.
    const QVariant dates[] = {QDate(2024, 1, 5), QDate(1999, 12, 31), QVariant(), QDate()};
    const QVariant yesNo[] = {true, false, QVariant()};
    // 69 rows cycle each list at its own length; O takes a stride-7 walk over texts.
    for (int i = 0; i < 69; ++i)
        t.rows.append({texts[i % std::size(texts)], texts[(i * 7 + 3) % std::size(texts)], dates[i % std::size(dates)],
                       numbers[i % std::size(numbers)], wholes[i % std::size(wholes)], yesNo[i % std::size(yesNo)]});

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const auto exec = [db](const char *sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); };
    // c0 and c1 compare without regard to case, while the date column c2 keeps SQLite's default
    // collation.
    exec("CREATE TABLE t (c0 TEXT COLLATE NOCASE, c1 TEXT COLLATE NOCASE, c2 TEXT, c3 REAL, c4 INTEGER, c5 INTEGER)");
    sqlite3_stmt *ins = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?)", -1, &ins, nullptr), SQLITE_OK);
    for (const Row &row : t.rows) {
        for (int f = 0; f < 6; ++f)
            ASSERT_EQ(bindField(ins, f + 1, row[f], t.fields[f].type), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
        // The reset lets the one prepared statement insert the next row.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);

    const std::vector<int> all = {0, 1, 2, 3, 4, 5};
    // Each value is converted once into the SqlValue form that sieve.truth reads.
    std::vector<std::vector<SqlValue>> stored(size_t(t.rows.size()), std::vector<SqlValue>(6));
    for (qsizetype r = 0; r < t.rows.size(); ++r)
        for (int f = 0; f < 6; ++f)
            storedValue(t.rows[r][f], t.fields[f].type, stored[size_t(r)][size_t(f)]);
    using Truth = ConditionSieve::Truth;
    // The fixed seed keeps failures repeatable.
    ConditionMaker maker(20261217);
    qint64 told = 0, asked = 0;
    for (int k = 0; k < 2500; ++k) {
        // The depth cycles 0 to 3, so single leaves and nested trees alternate.
        const Built b = maker.make(k % 4);
        SCOPED_TRACE(b.sql);
        sqlite3_stmt *q = nullptr;
        // The query selects the condition's own value for each record. ORDER BY rowid lines result
        // r up with row r, since the rows went in in order.
        ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT " + b.sql + " FROM t ORDER BY rowid").c_str(), -1, &q, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        for (size_t i = 0; i < b.params.size(); ++i)
            ASSERT_EQ(bindParameter(q, int(i) + 1, b.params[i]), SQLITE_OK);
        // The sieve receives all six field indices as the fields it may read.
        const ConditionSieve sieve(b.node, t.fields, all);
        QVector<int> selected;
        for (int r = 0; sqlite3_step(q) == SQLITE_ROW; ++r) {
            // SQLite's NULL maps to Null, a nonzero result to True, and zero to False.
            const Truth answer = sqlite3_column_type(q, 0) == SQLITE_NULL ? Truth::Null
                                 : sqlite3_column_int(q, 0)                ? Truth::True
                                                                            : Truth::False;
            if (answer == Truth::True)
                selected.append(r);
            const Truth truth = sieve.truth(stored[size_t(r)]);
            ++asked;
            // Unknown leaves the record to SQLite; only a verdict the sieve gives is compared.
            if (truth == Truth::Unknown)
                continue;
            ++told;
            ASSERT_EQ(int(truth), int(answer)) << "record " << r;
        }
        sqlite3_finalize(q);
        ListCondition c;
        c.hasWhere = true;
        c.where = b.node;
        // selectRows must keep just the records where SQLite answered true; false and NULL both
        // drop out.
        ASSERT_EQ(selectRows(t, c), selected);
    }
    sqlite3_close(db);
    // Most answers are told here: text, LIKE and numbers beside their own kind.
    EXPECT_GT(told, asked * 3 / 5);
}
