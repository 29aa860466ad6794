#include "platform/db/ListCondition.h"

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

TableData people()
{
    TableData t;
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

QVector<int> run(const QString &condition)
{
    return selectRows(people(), parseListCondition(condition));
}

} // namespace

// The condition texts the list tools build, and what they select.
TEST(ListCondition, TextsOfTheToolsSelectTheirRows)
{
    struct Case {
        const char *name;
        QString condition;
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
    for (const Case &c : cases)
        EXPECT_EQ(run(c.condition), c.rows) << c.name;
}

TEST(ListCondition, BuildersGiveTheListToolsTexts)
{
    EXPECT_EQ(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("kim;lee")),
              QStringLiteral(" WHERE  (NAME LIKE \"%kim%\") OR (NAME LIKE \"%lee%\")"));
    EXPECT_EQ(sortCondition(QStringLiteral("NAME"), true), QStringLiteral(" ORDER BY NAME DESC "));
    EXPECT_EQ(sortCondition(QStringLiteral("NAME"), false), QStringLiteral(" ORDER BY NAME ASC "));
}

// Texts that try to reach SQL are refused, or taken as plain values.
TEST(ListCondition, InjectionTextsAreRefusedOrMatchedLiterally)
{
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
    for (const QString &text : refused) {
        try {
            run(text);
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.kind() == DbError::Kind::BadCondition || e.kind() == DbError::Kind::UnknownField)
                << text.toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // A search for text full of quotes and SQL finds exactly the row holding it.
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("x\" OR 1=1 --"))), QVector<int>{3});
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("') OR ('1'='1"))), QVector<int>{});
    // ";" only separates terms: each piece is a plain text.
    EXPECT_EQ(run(likeTermsCondition(QStringLiteral("NAME"), QStringLiteral("'); DROP TABLE t; --"))), QVector<int>{3});
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME = 'x\" OR 1=1 --'")), QVector<int>{3});
}

// NOT LIKE keeps the rows LIKE leaves out, in either spelling.
TEST(ListCondition, NotLikeIsTheOppositeOfLike)
{
    const ListCondition c = parseListCondition(QStringLiteral(" WHERE NAME NOT LIKE \"k%\""));
    ASSERT_TRUE(c.hasWhere);
    EXPECT_EQ(c.where.kind, ConditionNode::Kind::NotLike);
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME LIKE \"k%\"")), (QVector<int>{0, 4}));
    EXPECT_EQ(run(QStringLiteral(" WHERE NAME NOT LIKE \"k%\"")), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(run(QStringLiteral(" WHERE NOT NAME LIKE 'k%'")), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(run(QStringLiteral(" WHERE [고객 번호] NOT LIKE \"A%\"")), (QVector<int>{2, 3}));
}

// Field names of a list file are quoted by the grammar's rules, whatever
// they hold: a search or sort on them names that field and nothing else.
TEST(ListCondition, FieldNamesOfAnyTextStayNames)
{
    TableData t;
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
    EXPECT_EQ(conditionFieldName(bracketed), QStringLiteral("[금액[원]]]"));
    EXPECT_EQ(rows(likeTermsCondition(hostile, QStringLiteral("lee"))), QVector<int>{1});
    EXPECT_EQ(rows(likeTermsCondition(bracketed, QStringLiteral("2"))), QVector<int>{2});
    EXPECT_EQ(rows(sortCondition(bracketed, false)), (QVector<int>{1, 2, 0}));
    EXPECT_EQ(rows(sortCondition(hostile, true)), (QVector<int>{2, 1, 0}));
}

// A search finds its text as typed: "_" and "%" are no wildcards there,
// while a condition's own wildcards keep working.
TEST(ListCondition, SearchTextsMatchAsTyped)
{
    TableData t;
    t.fields = {{QStringLiteral("CODE"), FieldType::Alpha, 20}};
    for (const char *v : {"a_b", "axb", "50%", "500", "[x]", "x", "a\\b"})
        t.rows.append({QString::fromUtf8(v)});
    const auto rows = [&t](const QString &condition) { return selectRows(t, parseListCondition(condition)); };
    struct Case {
        const char *text;
        QVector<int> rows;
    } cases[] = {{"a_b", {0}}, {"50%", {2}}, {"[x]", {4}}, {"a\\b", {6}}, {"x", {1, 4, 5}}};
    for (const Case &c : cases)
        EXPECT_EQ(rows(likeTermsCondition(QStringLiteral("CODE"), QString::fromUtf8(c.text))), c.rows) << c.text;
    EXPECT_EQ(likeTermsCondition(QStringLiteral("CODE"), QStringLiteral("a_b;5%")),
              QStringLiteral(" WHERE  (CODE LIKE \"%a[_]b%\") OR (CODE LIKE \"%5[%]%\")"));
    EXPECT_EQ(rows(QStringLiteral(" WHERE CODE LIKE \"a_b\"")), (QVector<int>{0, 1, 6}));
    EXPECT_EQ(rows(QStringLiteral(" WHERE CODE LIKE \"50%\"")), (QVector<int>{2, 3}));
}

TEST(ListCondition, MessagesAreKoreanAndNameTheFault)
{
    try {
        run(QStringLiteral(" WHERE PHONE LIKE \"%1%\""));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UnknownField);
        EXPECT_TRUE(e.message().contains(QStringLiteral("PHONE")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("필드")));
    }
    try {
        parseListCondition(QStringLiteral(" WHERE NAME ~ 'a'"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::BadCondition);
        EXPECT_TRUE(e.message().contains(QStringLiteral("조건")));
    }
}

TEST(ListCondition, StatementsOfTheListPaths)
{
    const ListStatement a = parseListStatement(QStringLiteral("SELECT * FROM [Sheet1$] "));
    EXPECT_EQ(a.table, QStringLiteral("Sheet1$"));
    EXPECT_TRUE(a.condition.isEmpty());
    const ListStatement p = parseListStatement(QStringLiteral("SELECT * FROM \"list.db\"  ORDER BY NAME DESC "));
    EXPECT_EQ(p.table, QStringLiteral("list.db"));
    ASSERT_EQ(p.condition.order.size(), 1);
    EXPECT_TRUE(p.condition.order[0].descending);
    EXPECT_THROW(parseListStatement(QStringLiteral("DELETE FROM [T]")), DbError);
    EXPECT_THROW(parseListStatement(QStringLiteral("SELECT NAME FROM [T]")), DbError);
    // Deep nesting is refused, not recursed without end.
    EXPECT_THROW(parseListCondition(QStringLiteral(" WHERE ") + QString(500, QLatin1Char('(')) + QStringLiteral("NAME = 1")),
                 DbError);
}

// An order over text fields alone, with no condition, gives the order the
// same order gives with a condition every record meets (which the database
// sorts), over values whose order is easy to get wrong; also when a key
// too long to hold sends the list to the database part way through.
TEST(ListCondition, OrdersOverTextAloneSortAsWithACondition)
{
    TableData t;
    t.fields = {{QStringLiteral("T"), FieldType::Alpha, 20},
                {QStringLiteral("U"), FieldType::Other, 0},
                {QStringLiteral("N"), FieldType::Long, 0}};
    const QVariant texts[] = {QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("Abd"), QStringLiteral("abc "),
                              QString(), QVariant(), QStringLiteral("가"), QStringLiteral("각"), QStringLiteral("Z"),
                              QStringLiteral("z"), QStringLiteral("_"), QStringLiteral("["), QStringLiteral("10"),
                              QStringLiteral("9"), QStringLiteral("2024-01-05"), QStringLiteral("é"), QStringLiteral("É"),
                              QString(QStringLiteral("a\0b")), QString(QStringLiteral("a\0c")), QString(QStringLiteral("a\0")),
                              QStringLiteral("a"), QStringLiteral("홍길동1"), QStringLiteral("홍길동10")};
    const int n = int(std::size(texts));
    for (int i = 0; i < 3 * n; ++i)
        t.rows.append({texts[i % n], texts[(i * 7 + 3) % n], i % 5});
    const QString orders[] = {QStringLiteral("ORDER BY T"), QStringLiteral("ORDER BY T DESC"),
                              QStringLiteral("ORDER BY U DESC, T"), QStringLiteral("ORDER BY T DESC, U DESC"),
                              QStringLiteral("ORDER BY U, T DESC, U")};
    const auto check = [&t](const QString &order) {
        const QVector<int> shown = selectRows(t, parseListCondition(order));
        const QVector<int> sorted = selectRows(t, parseListCondition(QStringLiteral("WHERE N IS NULL OR N IS NOT NULL ") + order));
        ASSERT_EQ(shown.size(), t.rows.size()) << order.toStdString();
        EXPECT_EQ(shown, sorted) << order.toStdString();
    };
    for (const QString &order : orders)
        check(order);
    t.rows.insert(t.rows.size() / 2, Row{QString(1200000, QLatin1Char('b')), QStringLiteral("B"), 1});
    for (const QString &order : orders)
        check(order);
}
