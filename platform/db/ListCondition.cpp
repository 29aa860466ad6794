#include "platform/db/ListCondition.h"

#include "platform/db/RowBytes.h"
#include "platform/db/RowEdits.h"
#include "platform/db/SqliteBind.h"
#include "platform/PathInMessage.h"

#include <QDataStream>
#include <QDate>
#include <QStringList>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace plat::db {

namespace {

[[noreturn]] void refuse(const QString &why)
{
    throw DbError(DbError::Kind::BadCondition, QStringLiteral("목록의 조건을 처리할 수 없습니다: %1").arg(why));
}

struct Token {
    enum class Type { End, Word, Bracketed, DoubleQuoted, SingleQuoted, Number, Symbol };
    Type type = Type::End;
    QString text;
    int pos = 0;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')
        || c.category() == QChar::Mark_NonSpacing;
}

// The text after the opening mark at `open` up to the closing mark, a
// doubled closing mark standing for one; the index after the close, or -1
// when there is none.
int readDelimited(const QString &s, int open, QChar close, QString &text)
{
    const int n = int(s.size());
    for (int j = open + 1; j < n; ++j) {
        if (s[j] != close) {
            text += s[j];
        } else if (j + 1 < n && s[j + 1] == close) {
            text += close;
            ++j;
        } else {
            return j + 1;
        }
    }
    return -1;
}

QVector<Token> tokenize(const QString &s)
{
    QVector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == QLatin1Char('[')) {
            // A doubled "]]" inside the brackets stands for one "]".
            t.type = Token::Type::Bracketed;
            const int j = readDelimited(s, i, QLatin1Char(']'), t.text);
            if (j < 0)
                refuse(QStringLiteral("닫는 ']'가 없습니다 (%1번째 글자).").arg(i + 1));
            if (t.text.trimmed().isEmpty())
                refuse(QStringLiteral("빈 이름 []이 있습니다 (%1번째 글자).").arg(i + 1));
            i = j;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            t.type = c == QLatin1Char('"') ? Token::Type::DoubleQuoted : Token::Type::SingleQuoted;
            const int j = readDelimited(s, i, c, t.text);
            if (j < 0)
                refuse(QStringLiteral("닫는 따옴표가 없습니다 (%1번째 글자).").arg(i + 1));
            i = j;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            if (j < n && isNameChar(s[j]) && c.isDigit()) { // a name that starts with a digit
                while (j < n && isNameChar(s[j]))
                    ++j;
                t.type = Token::Type::Word;
            } else {
                t.type = Token::Type::Number;
            }
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isNameChar(c)) {
            int j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            t.type = Token::Type::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString two = s.mid(i, 2);
            t.type = Token::Type::Symbol;
            if (twoChar.contains(two)) {
                t.text = two;
                i += 2;
            } else if (QStringLiteral("=<>(),*").contains(c)) {
                t.text = c;
                ++i;
            } else {
                refuse(QStringLiteral("'%1'는 조건에 쓸 수 없는 글자입니다 (%2번째 글자).").arg(c).arg(i + 1));
            }
        }
        out.append(t);
    }
    Token end;
    end.pos = n;
    out.append(end);
    return out;
}

const QStringList &keywords()
{
    static const QStringList k = {QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
                                  QStringLiteral("ORDER"),  QStringLiteral("BY"),   QStringLiteral("AND"),
                                  QStringLiteral("OR"),     QStringLiteral("NOT"),  QStringLiteral("LIKE"),
                                  QStringLiteral("IS"),     QStringLiteral("NULL"), QStringLiteral("ASC"),
                                  QStringLiteral("DESC")};
    return k;
}

class Parser {
public:
    explicit Parser(const QString &text) : m_tokens(tokenize(text)) {}

    ListStatement statement()
    {
        ListStatement st;
        expectKeyword("SELECT");
        if (!isSymbol("*"))
            refuse(QStringLiteral("목록은 \"SELECT * FROM\"으로만 열 수 있습니다."));
        ++m_i;
        expectKeyword("FROM");
        const Token &t = cur();
        if (t.type == Token::Type::Bracketed || t.type == Token::Type::DoubleQuoted
            || (t.type == Token::Type::Word && !isKeywordText(t.text))) {
            st.table = t.text;
            ++m_i;
        } else {
            refuse(QStringLiteral("테이블 이름이 없습니다 (%1번째 글자).").arg(t.pos + 1));
        }
        st.condition = tail();
        return st;
    }

    ListCondition tail()
    {
        ListCondition c;
        if (isKeyword("WHERE")) {
            ++m_i;
            c.where = orExpr();
            c.hasWhere = true;
        }
        if (isKeyword("ORDER")) {
            ++m_i;
            expectKeyword("BY");
            for (;;) {
                SortKey k;
                k.field = fieldName();
                if (isKeyword("ASC")) {
                    ++m_i;
                } else if (isKeyword("DESC")) {
                    k.descending = true;
                    ++m_i;
                }
                c.order.append(k);
                if (!isSymbol(","))
                    break;
                ++m_i;
            }
        }
        if (cur().type != Token::Type::End)
            refuse(QStringLiteral("'%1'부터는 읽을 수 없습니다 (%2번째 글자).").arg(cur().text).arg(cur().pos + 1));
        return c;
    }

private:
    const Token &cur() const { return m_tokens[m_i]; }
    static bool isKeywordText(const QString &w) { return keywords().contains(w.toUpper()); }
    bool isKeyword(const char *k) const
    {
        return cur().type == Token::Type::Word && cur().text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *s) const { return cur().type == Token::Type::Symbol && cur().text == QLatin1String(s); }
    void expectKeyword(const char *k)
    {
        if (!isKeyword(k))
            refuse(QStringLiteral("%1 자리에 '%2'가 있습니다 (%3번째 글자).")
                       .arg(QLatin1String(k), cur().type == Token::Type::End ? QStringLiteral("끝") : cur().text)
                       .arg(cur().pos + 1));
        ++m_i;
    }

    QString fieldName()
    {
        const Token &t = cur();
        if (t.type == Token::Type::Bracketed || (t.type == Token::Type::Word && !isKeywordText(t.text))) {
            ++m_i;
            return t.text;
        }
        refuse(QStringLiteral("필드 이름 자리에 '%1'가 있습니다 (%2번째 글자).")
                   .arg(t.type == Token::Type::End ? QStringLiteral("끝") : t.text)
                   .arg(t.pos + 1));
    }

    QVariant value()
    {
        const Token &t = cur();
        if (t.type == Token::Type::DoubleQuoted || t.type == Token::Type::SingleQuoted) {
            ++m_i;
            return t.text;
        }
        if (t.type == Token::Type::Number) {
            ++m_i;
            bool ok = false;
            const qlonglong v = t.text.toLongLong(&ok);
            if (ok)
                return v;
            const double d = t.text.toDouble(&ok);
            if (ok)
                return d;
        }
        refuse(QStringLiteral("값 자리에 '%1'가 있습니다 (%2번째 글자).")
                   .arg(t.type == Token::Type::End ? QStringLiteral("끝") : t.text)
                   .arg(t.pos + 1));
    }

    ConditionNode orExpr()
    {
        ConditionNode first = andExpr();
        if (!isKeyword("OR"))
            return first;
        ConditionNode n;
        n.kind = ConditionNode::Kind::Or;
        n.children.push_back(std::move(first));
        while (isKeyword("OR")) {
            ++m_i;
            n.children.push_back(andExpr());
        }
        return n;
    }

    ConditionNode andExpr()
    {
        ConditionNode first = notExpr();
        if (!isKeyword("AND"))
            return first;
        ConditionNode n;
        n.kind = ConditionNode::Kind::And;
        n.children.push_back(std::move(first));
        while (isKeyword("AND")) {
            ++m_i;
            n.children.push_back(notExpr());
        }
        return n;
    }

    ConditionNode notExpr()
    {
        if (++m_depth > 64)
            refuse(QStringLiteral("조건이 너무 깊게 겹쳐 있습니다."));
        ConditionNode n;
        if (isKeyword("NOT")) {
            ++m_i;
            n.kind = ConditionNode::Kind::Not;
            n.children.push_back(notExpr());
        } else if (isSymbol("(")) {
            ++m_i;
            n = orExpr();
            if (!isSymbol(")"))
                refuse(QStringLiteral("닫는 괄호가 없습니다 (%1번째 글자).").arg(cur().pos + 1));
            ++m_i;
        } else {
            n = test();
        }
        --m_depth;
        return n;
    }

    ConditionNode test()
    {
        ConditionNode n;
        n.field = fieldName();
        if (isKeyword("IS")) {
            ++m_i;
            n.kind = ConditionNode::Kind::IsNull;
            if (isKeyword("NOT")) {
                ++m_i;
                n.kind = ConditionNode::Kind::IsNotNull;
            }
            expectKeyword("NULL");
            return n;
        }
        if (isKeyword("NOT")) {
            ++m_i;
            expectKeyword("LIKE");
            n.kind = ConditionNode::Kind::NotLike;
            n.value = value();
            return n;
        }
        if (isKeyword("LIKE")) {
            ++m_i;
            n.kind = ConditionNode::Kind::Like;
            n.value = value();
            return n;
        }
        static const QVector<QPair<QString, ConditionNode::Op>> ops = {
            {QStringLiteral("="), ConditionNode::Op::Equal},     {QStringLiteral("<>"), ConditionNode::Op::NotEqual},
            {QStringLiteral("<"), ConditionNode::Op::Less},      {QStringLiteral("<="), ConditionNode::Op::LessEqual},
            {QStringLiteral(">"), ConditionNode::Op::Greater},   {QStringLiteral(">="), ConditionNode::Op::GreaterEqual}};
        if (cur().type == Token::Type::Symbol) {
            for (const auto &o : ops) {
                if (cur().text == o.first) {
                    ++m_i;
                    n.kind = ConditionNode::Kind::Compare;
                    n.op = o.second;
                    n.value = value();
                    return n;
                }
            }
        }
        refuse(QStringLiteral("'%1' 뒤에 비교가 없습니다 (%2번째 글자).").arg(n.field).arg(cur().pos + 1));
    }

    QVector<Token> m_tokens;
    int m_i = 0;
    int m_depth = 0;
};

void resolveNode(ConditionNode &n, const QVector<FieldDef> &fields);

QString resolveName(const QString &name, const QVector<FieldDef> &fields)
{
    int i = findFieldIndex(fields, name);
    if (i < 0)
        i = findFieldIndex(fields, name.trimmed());
    if (i < 0)
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("목록에 '%1' 필드가 없습니다.").arg(name));
    return fields[i].name;
}

void resolveNode(ConditionNode &n, const QVector<FieldDef> &fields)
{
    if (!n.field.isEmpty())
        n.field = resolveName(n.field, fields);
    for (ConditionNode &c : n.children)
        resolveNode(c, fields);
}

// ---- SQLite

struct Db {
    sqlite3 *db = nullptr;
    Db()
    {
        // A private temporary database: kept in memory while it is small,
        // spilled to a temporary file for long lists.
        if (sqlite3_open_v2("", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE, nullptr) != SQLITE_OK)
            fail();
    }
    ~Db() { sqlite3_close(db); }
    [[noreturn]] void fail() const
    {
        throw DbError(DbError::Kind::Sql, QStringLiteral("SQLite: %1").arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory")));
    }
    void exec(const char *sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
};

struct Stmt {
    sqlite3_stmt *st = nullptr;
    Stmt(Db &d, const QString &sql)
    {
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(d.db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
            d.fail();
    }
    ~Stmt() { sqlite3_finalize(st); }
};

// Columns are named c0, c1 ... by position: no name from a file reaches SQL.
QString col(int i) { return QStringLiteral("c%1").arg(i); }

// A LIKE pattern of the grammar for SQLite's LIKE ... ESCAPE '\': "%" and
// "_" are the wildcards, and a single character in square brackets ("[%]",
// "[_]", "[[]") stands for itself.
QString sqlitePattern(const QString &pattern)
{
    QString out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = pattern[i];
        bool literal = false;
        if (c == QLatin1Char('[') && i + 2 < n && pattern[i + 2] == QLatin1Char(']')) {
            c = pattern[i + 1];
            i += 2;
            literal = true;
        }
        if (c == QLatin1Char('\\') || (literal && (c == QLatin1Char('%') || c == QLatin1Char('_'))))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void emitNode(const ConditionNode &n, const QVector<FieldDef> &fields, QString &sql, QVector<QVariant> &params)
{
    using K = ConditionNode::Kind;
    switch (n.kind) {
    case K::And:
    case K::Or: {
        sql += QLatin1Char('(');
        for (size_t i = 0; i < n.children.size(); ++i) {
            if (i)
                sql += n.kind == K::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            emitNode(n.children[i], fields, sql, params);
        }
        sql += QLatin1Char(')');
        return;
    }
    case K::Not:
        sql += QStringLiteral("(NOT ");
        emitNode(n.children.front(), fields, sql, params);
        sql += QLatin1Char(')');
        return;
    default: break;
    }
    const int f = findFieldIndex(fields, n.field);
    if (f < 0)
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("목록에 '%1' 필드가 없습니다.").arg(n.field));
    sql += QLatin1Char('(') + col(f);
    switch (n.kind) {
    case K::IsNull: sql += QStringLiteral(" IS NULL)"); return;
    case K::IsNotNull: sql += QStringLiteral(" IS NOT NULL)"); return;
    case K::Like:
    case K::NotLike:
        sql += (n.kind == K::Like ? QStringLiteral(" LIKE ?") : QStringLiteral(" NOT LIKE ?"))
            + QString::number(params.size() + 1) + QStringLiteral(" ESCAPE '\\')");
        params.append(sqlitePattern(n.value.toString()));
        return;
    default: {
        static const char *ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
        sql += QLatin1String(ops[int(n.op)]);
    }
    }
    sql += QString::number(params.size() + 1) + QLatin1Char(')');
    params.append(n.value);
}

// The rows that satisfy the condition, in its order, over count records
// read in order by rowAt(index, fields): fields marks those the condition
// and its order name (bit i for field i; ~0 for all), the only ones loaded.
class KeptRows;
QVector<int> selectRowsOf(const QVector<FieldDef> &fields, qint64 count,
                          const std::function<const Row &(qint64, quint64)> &rowAt, const ListCondition &condition,
                          KeptRows *kept = nullptr);

// ---- An order over text alone

// Text fields are NOCASE columns; an order over them alone, with no
// condition, is sorted here as SQLite sorts them: bytes compared with the
// ASCII letters folded (up to a NUL, as SQLite does), NULL first, ties in
// list order. The keys are held while under kHeld bytes.
class TextOrder {
public:
    static constexpr qsizetype kHeld = 24 << 20;
    static_assert(kHeld < 0xfffffff0u);
    // Field and direction of each key.
    explicit TextOrder(std::vector<std::pair<int, bool>> keys) : keys_(std::move(keys)) {}
    static bool fits(const QVector<FieldDef> &fields, const ListCondition &c)
    {
        if (c.hasWhere || c.order.isEmpty())
            return false;
        for (const SortKey &k : c.order) {
            const int f = findFieldIndex(fields, k.field);
            if (f < 0 || (fields[f].type != FieldType::Alpha && fields[f].type != FieldType::Other))
                return false;
        }
        return true;
    }
    // Room for count records, taken before the first add().
    void reserve(qint64 count)
    {
        expected_ = count;
        starts_.reserve(size_t(count) * stride());
        heads_.reserve(size_t(count));
        nulls_.reserve(size_t(count));
    }
    // Holds the keys of the next record; false, holding nothing of it, once
    // they would outgrow the bound.
    bool add(const Row &row)
    {
        if (qsizetype(blocks_.size()) * kBlock + qsizetype(starts_.capacity() * sizeof(quint32) + heads_.capacity() * sizeof(quint64))
            >= kHeld)
            return false;
        const auto drop = [this] {
            starts_.resize(size_t(count_) * stride());
            heads_.resize(size_t(count_));
            nulls_.resize(size_t(count_));
            return false;
        };
        for (size_t k = 0; k < keys_.size(); ++k) {
            const QVariant &v = row.value(keys_[k].first);
            const bool null = !v.isValid() || v.isNull();
            QByteArray utf8;
            if (!null) {
                utf8 = v.toString().toUtf8();
                for (char &ch : utf8)
                    ch = ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
            }
            qsizetype from = 0; // the bytes held in a block
            if (k == 0) {
                // The first key's first 8 bytes: a key of no more and no NUL
                // is held there alone, a longer one with no NUL there has
                // the rest in a block, and a key with one there is held
                // whole in a block too.
                quint64 head = 0;
                for (qsizetype i = 0; i < 8; ++i)
                    head = head << 8 | (i < utf8.size() ? uchar(utf8[i]) : 0u);
                heads_.push_back(head);
                nulls_.push_back(null);
                const bool nul = std::memchr(utf8.constData(), 0, size_t(std::min<qsizetype>(utf8.size(), 8)));
                if (null || (!nul && utf8.size() <= 8)) {
                    if (!headsAlone_)
                        starts_.push_back(null ? kNull : kInHead);
                    continue;
                }
                if (headsAlone_)
                    startFirstKeys();
                from = nul ? 0 : 8;
            } else if (null) {
                starts_.push_back(kNull);
                continue;
            }
            const qsizetype size = utf8.size() - from, need = size + 3;
            if (need > kBlock)
                return drop();
            if (blocks_.empty() || blocks_.back().size() + need > size_t(kBlock)) {
                blocks_.emplace_back();
                blocks_.back().reserve(size_t(kBlock));
            }
            std::string &block = blocks_.back();
            starts_.push_back(quint32((blocks_.size() - 1) * size_t(kBlock) + block.size()));
            if (size < 0x80) {
                block.push_back(char(size));
            } else {
                block.push_back(char(0x80 | size >> 16));
                block.push_back(char(size >> 8 & 0xff));
                block.push_back(char(size & 0xff));
            }
            block.append(utf8.constData() + from, size_t(size));
        }
        ++count_;
        return true;
    }
    qint64 count() const { return count_; }
    // Key k of a record, folded (its first 8 bytes apart from the rest when
    // held so); null when empty. Its bytes are valid while the key is.
    struct Key {
        bool null = true;
        char head[8] = {};
        size_t headSize = 0;
        std::string_view rest;
        std::string joined;
        size_t size() const { return headSize + rest.size(); }
        uchar at(size_t i) const { return uchar(i < headSize ? head[i] : rest[i - headSize]); }
        // Never without its bytes: SQLite binds a text of none as NULL.
        std::string_view whole()
        {
            if (!headSize)
                return rest.data() ? rest : std::string_view("", 0);
            joined.assign(head, headSize);
            joined.append(rest);
            return joined;
        }
    };
    void key(qint64 r, size_t k, Key &out) const
    {
        out.headSize = 0;
        out.rest = {};
        quint32 start = kInHead;
        if (k > 0 || !headsAlone_)
            start = starts_[size_t(r) * stride() + k - (headsAlone_ ? 1 : 0)];
        out.null = k == 0 ? bool(nulls_[size_t(r)]) : start == kNull;
        if (out.null)
            return;
        if (k == 0) {
            const quint64 head = heads_[size_t(r)];
            size_t size = 0;
            for (; size < 8 && (head >> (56 - 8 * size) & 0xff); ++size)
                out.head[size] = char(head >> (56 - 8 * size) & 0xff);
            // A head with a zero in it is either the whole key or one held
            // whole in a block.
            out.headSize = start == kInHead || size == 8 ? size : 0;
            if (start == kInHead)
                return;
        }
        const auto *at = reinterpret_cast<const uchar *>(blocks_[start / kBlock].data() + start % kBlock);
        size_t size = at[0];
        if (size < 0x80) {
            ++at;
        } else {
            size = size_t(at[0] & 0x7f) << 16 | size_t(at[1]) << 8 | at[2];
            at += 3;
        }
        out.rest = std::string_view(reinterpret_cast<const char *>(at), size);
    }
    QVector<int> sorted() const
    {
        // Records whose first keys differ in their first 8 bytes, where
        // neither holds a NUL, go by those bytes.
        std::vector<bool> headed(static_cast<size_t>(count_));
        for (qint64 r = 0; r < count_; ++r) {
            const quint64 head = heads_[size_t(r)];
            bool byHead = !nulls_[size_t(r)];
            if (byHead && !inHead(r))
                for (int i = 0; i < 8; ++i)
                    byHead = byHead && (head >> (56 - 8 * i) & 0xff); // else a NUL, in a key held whole
            headed[size_t(r)] = byHead;
        }
        const bool descending = keys_.front().second;
        QVector<int> out(static_cast<qsizetype>(count_));
        std::iota(out.begin(), out.end(), 0);
        std::sort(out.begin(), out.end(), [&](int a, int b) {
            if (headed[size_t(a)] && headed[size_t(b)]) {
                const quint64 ha = heads_[size_t(a)], hb = heads_[size_t(b)];
                if (ha != hb)
                    return descending ? ha > hb : ha < hb;
                if (inHead(a) && inHead(b))
                    return keys_.size() == 1 ? a < b : before(a, b, 1);
            }
            return before(a, b, 0);
        });
        return out;
    }
    const std::vector<std::pair<int, bool>> &keys() const { return keys_; }

private:
    static constexpr quint32 kNull = 0xffffffffu, kInHead = 0xfffffffeu;
    static constexpr qsizetype kBlock = 1 << 20;
    // Entries of starts_ a record has: none for its first key while every
    // first key is held in heads_ alone.
    size_t stride() const { return keys_.size() - (headsAlone_ ? 1 : 0); }
    bool inHead(qint64 r) const
    {
        return !nulls_[size_t(r)] && (headsAlone_ || starts_[size_t(r) * keys_.size()] == kInHead);
    }
    // A first key is held in a block from now on: every record gets an entry
    // for it.
    void startFirstKeys()
    {
        std::vector<quint32> starts;
        starts.reserve(size_t(std::max(expected_, count_ + 1)) * keys_.size());
        for (qint64 r = 0; r < count_; ++r) {
            starts.push_back(nulls_[size_t(r)] ? kNull : kInHead);
            const auto from = starts_.begin() + qsizetype(size_t(r) * stride());
            starts.insert(starts.end(), from, from + qsizetype(stride()));
        }
        starts_.swap(starts);
        headsAlone_ = false;
    }
    // Whether record a goes before b, by their keys from k on, then by place.
    bool before(int a, int b, size_t from) const
    {
        Key x, y;
        for (size_t k = from; k < keys_.size(); ++k) {
            key(a, k, x);
            key(b, k, y);
            const int c = compare(x, y);
            if (c)
                return keys_[k].second ? c > 0 : c < 0;
        }
        return a < b;
    }
    static int compare(const Key &a, const Key &b)
    {
        if (a.null || b.null)
            return int(!a.null) - int(!b.null);
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            const uchar x = a.at(i), y = b.at(i);
            if (x != y)
                return int(x) - int(y);
            if (x == 0)
                break;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    std::vector<std::pair<int, bool>> keys_;
    qint64 expected_ = 0;
    // Each key held in a block: its length (one byte, or three from 128
    // on), then its bytes, never across two blocks.
    std::vector<std::string> blocks_;
    // Where each record's each key starts (kNull; kInHead for a first key
    // held in heads_ alone), stride() entries a record.
    std::vector<quint32> starts_;
    bool headsAlone_ = true;
    std::vector<quint64> heads_; // the first 8 bytes of each record's first key (big-endian, zeros after a shorter one)
    std::vector<bool> nulls_;    // whether each record's first key is NULL
    qint64 count_ = 0;
};

// ---- Records kept in the order shown

// Records kept in the order shown: added as the list is read, each is put
// by keep() into the piece of a temporary file that holds its place in the
// order (pieces of about kPiece bytes); row() reads a piece at a time.
class KeptRows : public RowSource {
public:
    void add(const Row &row)
    {
        if (added_.capacity() < kPiece + kPiece / 4)
            added_.reserve(kPiece + kPiece / 4);
        const qsizetype at = added_.size();
        rowbytes::append(row, added_);
        sizes_.push_back(quint32(added_.size() - at));
        if (added_.size() >= kPiece)
            write(loaded_, added_);
    }
    // The records shown, in this order (list indexes, each once).
    void keep(const QVector<int> &shown)
    {
        write(loaded_, added_);
        added_ = QByteArray();
        shown_ = shown;
        // Pieces of the order, and where each piece stands in the file.
        std::vector<int> pieceOf(sizes_.size(), -1);
        qint64 bytes = kPiece;
        for (qsizetype k = 0; k < shown_.size(); ++k) {
            const quint32 size = sizes_[size_t(shown_[k])];
            if (bytes + size > kPiece && bytes > 0) {
                firsts_.push_back(k);
                places_.push_back(places_.empty() ? 0 : places_.back() + bytes);
                bytes = 0;
            }
            bytes += size;
            pieceOf[size_t(shown_[k])] = int(firsts_.size() - 1);
        }
        firsts_.push_back(shown_.size());
        places_.push_back(places_.empty() ? 0 : places_.back() + bytes);
        // The records read back in the list's order, each appended to its
        // piece, a little of each piece held at a time.
        const size_t pieces = firsts_.size() - 1;
        const qsizetype allHeld = std::clamp<qsizetype>(qsizetype(places_.back() / 32), kPiece, 16 * kPiece);
        const qsizetype held = std::clamp<qsizetype>(allHeld / qsizetype(std::max<size_t>(pieces, 1)), 4096, 256 * 1024);
        std::vector<QByteArray> pending(pieces);
        std::vector<qint64> ends(places_.begin(), places_.end() - 1);
        const auto put = [&](size_t piece) {
            writeAt(sorted_, ends[piece], pending[piece]);
            ends[piece] += pending[piece].size();
            pending[piece].resize(0);
        };
        if (!loaded_.seek(0))
            failed(loaded_);
        QByteArray in;
        qsizetype at = 0;
        for (size_t i = 0; i < sizes_.size(); ++i) {
            const qsizetype size = qsizetype(sizes_[i]);
            if (at + size > in.size()) {
                in.remove(0, at);
                at = 0;
                const qsizetype want = std::max(size, kPiece) - in.size();
                const qsizetype had = in.size();
                in.resize(had + want);
                const qint64 got = loaded_.read(in.data() + had, want);
                if (got < size - had)
                    failed(loaded_);
                in.resize(had + qsizetype(got));
            }
            if (const int piece = pieceOf[size_t(i)]; piece >= 0) {
                QByteArray &p = pending[size_t(piece)];
                if (p.size() + size > held && !p.isEmpty())
                    put(size_t(piece));
                if (p.capacity() < held)
                    p.reserve(held);
                rowbytes::putBytes(p, in.constData() + at, size);
            }
            at += size;
        }
        for (size_t piece = 0; piece < pieces; ++piece)
            if (!pending[piece].isEmpty())
                put(piece);
        loaded_.remove();
    }
    qint64 count() const override { return shown_.size(); }
    const Row &row(qint64 index) override
    {
        const auto piece = size_t(std::upper_bound(firsts_.begin(), firsts_.end(), index) - firsts_.begin() - 1);
        if (piece != piece_)
            load(piece);
        Row &out = rows_[next_++ % rows_.size()];
        rowbytes::read(buf_.constData() + offsets_[size_t(index - firsts_[piece])], out);
        return out;
    }

private:
    static constexpr qsizetype kPiece = 1 << 19;
    // The records of a piece and where each stands in it: they were
    // appended in the list's order.
    void load(size_t piece)
    {
        const qint64 from = places_[piece], size = places_[piece + 1] - from;
        buf_.resize(qsizetype(size));
        if (::pread(sorted_.handle(), buf_.data(), size_t(size), off_t(from)) != ssize_t(size))
            failed(sorted_);
        const qsizetype first = firsts_[piece], n = firsts_[piece + 1] - first;
        // List index above, place in the piece below.
        std::vector<quint64> byList(static_cast<size_t>(n));
        const int *shown = shown_.constData() + first;
        for (qsizetype k = 0; k < n; ++k)
            byList[size_t(k)] = quint64(quint32(shown[k])) << 32 | quint64(k);
        std::sort(byList.begin(), byList.end());
        offsets_.resize(size_t(n));
        qint64 at = 0;
        for (const quint64 b : byList) {
            offsets_[size_t(b & 0xffffffffu)] = at;
            at += sizes_[size_t(b >> 32)];
        }
        piece_ = piece;
    }
    void open(QTemporaryFile &file)
    {
        if (!file.isOpen() && !file.open())
            throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 만들 수 없습니다: %1").arg(plat::pathInMessage(file.fileName())));
    }
    void writeAt(QTemporaryFile &file, qint64 at, const QByteArray &bytes)
    {
        open(file);
        if (::pwrite(file.handle(), bytes.constData(), size_t(bytes.size()), off_t(at)) != ssize_t(bytes.size()))
            failed(file);
    }
    void write(QTemporaryFile &file, QByteArray &bytes)
    {
        open(file);
        if (!bytes.isEmpty() && file.write(bytes) != bytes.size())
            failed(file);
        bytes.resize(0);
    }
    [[noreturn]] static void failed(const QTemporaryFile &file)
    {
        throw DbError(DbError::Kind::Io, QStringLiteral("임시 파일을 쓰거나 읽을 수 없습니다: %1").arg(plat::pathInMessage(file.fileName())));
    }
    QTemporaryFile loaded_, sorted_;
    QByteArray added_;
    std::vector<quint32> sizes_; // of each record of the list
    QVector<int> shown_;
    std::vector<qsizetype> firsts_; // the first shown record of each piece, then the count
    std::vector<qint64> places_;    // where each piece starts in sorted_, then its end
    size_t piece_ = size_t(-1);     // the piece in buf_
    QByteArray buf_;
    std::vector<qint64> offsets_; // of each record of that piece in buf_
    std::array<Row, 3> rows_;
    size_t next_ = 0;
};

} // namespace

// ---- The condition tried before SQLite

struct ConditionSieve::Test {
    ConditionNode::Kind kind = ConditionNode::Kind::Compare;
    ConditionNode::Op op = ConditionNode::Op::Equal;
    int slot = -1;         // of the field's value
    bool withoutCase = false; // the field's text collation: NOCASE, else BINARY
    bool plainLike = false;   // a LIKE pattern SQLite takes (not over its length limit)
    SqlValue value;          // the value compared, or the LIKE pattern (NUL-ended)
    std::vector<Test> children;
};

namespace {

using Truth = ConditionSieve::Truth;

// SQLite's default limit of a LIKE pattern, past which LIKE fails.
constexpr qsizetype kLikePatternLimit = 50000;

// As SQLite's NOCASE collation: bytes with the ASCII letters folded, up to
// a NUL; then the shorter first.
int nocaseCompare(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int r = n ? sqlite3_strnicmp(a.constData(), b.constData(), int(n)) : 0;
    return r ? r : int(a.size() > b.size()) - int(a.size() < b.size());
}

// As SQLite's BINARY collation.
int binaryCompare(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int r = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    return r ? r : int(a.size() > b.size()) - int(a.size() < b.size());
}

// Numbers compared exactly, an integer beside a real as SQLite does.
int numberCompare(const SqlValue &a, const SqlValue &b)
{
    using K = SqlValue::Kind;
    if (a.kind == K::Integer && b.kind == K::Integer)
        return int(a.integer > b.integer) - int(a.integer < b.integer);
    static_assert(std::numeric_limits<long double>::digits >= 64, "an integer held exactly beside a real");
    const long double x = a.kind == K::Integer ? static_cast<long double>(a.integer) : a.real;
    const long double y = b.kind == K::Integer ? static_cast<long double>(b.integer) : b.real;
    return int(x > y) - int(x < y);
}

Truth truthOf(bool b) { return b ? Truth::True : Truth::False; }

Truth leafTruth(const ConditionSieve::Test &t, const SqlValue &v)
{
    using K = SqlValue::Kind;
    using N = ConditionNode::Kind;
    if (t.kind == N::IsNull || t.kind == N::IsNotNull)
        return truthOf((v.kind == K::Null) == (t.kind == N::IsNull));
    if (v.kind == K::Null || t.value.kind == K::Null)
        return Truth::Null;
    if (t.kind == N::Like || t.kind == N::NotLike) {
        // SQLite's LIKE reads text up to a NUL: such text is left to it.
        if (v.kind != K::Text || !t.plainLike || std::memchr(v.text.constData(), 0, size_t(v.text.size())))
            return Truth::Unknown;
        const bool like = sqlite3_strlike(t.value.text.constData(), v.text.constData(), '\\') == 0;
        return truthOf(like == (t.kind == N::Like));
    }
    int c;
    if (v.kind == K::Text && t.value.kind == K::Text)
        c = t.withoutCase ? nocaseCompare(v.text, t.value.text) : binaryCompare(v.text, t.value.text);
    else if (v.kind != K::Text && t.value.kind != K::Text)
        c = numberCompare(v, t.value);
    else
        return Truth::Unknown; // one side takes the other's type first
    using O = ConditionNode::Op;
    switch (t.op) {
    case O::Equal: return truthOf(c == 0);
    case O::NotEqual: return truthOf(c != 0);
    case O::Less: return truthOf(c < 0);
    case O::LessEqual: return truthOf(c <= 0);
    case O::Greater: return truthOf(c > 0);
    case O::GreaterEqual: return truthOf(c >= 0);
    }
    return Truth::Unknown;
}

// SQL's three values, with Unknown standing for any of them.
Truth testTruth(const ConditionSieve::Test &t, const std::vector<SqlValue> &values)
{
    using N = ConditionNode::Kind;
    switch (t.kind) {
    case N::And:
    case N::Or: {
        // One False decides an AND, one True an OR.
        const Truth decides = t.kind == N::And ? Truth::False : Truth::True;
        bool unknown = false, null = false;
        for (const ConditionSieve::Test &c : t.children) {
            const Truth r = testTruth(c, values);
            if (r == decides)
                return r;
            unknown = unknown || r == Truth::Unknown;
            null = null || r == Truth::Null;
        }
        return unknown ? Truth::Unknown : null ? Truth::Null : decides == Truth::False ? Truth::True : Truth::False;
    }
    case N::Not: {
        const Truth r = testTruth(t.children.front(), values);
        return r == Truth::True ? Truth::False : r == Truth::False ? Truth::True : r;
    }
    default: return leafTruth(t, values[size_t(t.slot)]);
    }
}

void makeTest(ConditionSieve::Test &t, const ConditionNode &n, const QVector<FieldDef> &list, const std::vector<int> &fields)
{
    t.kind = n.kind;
    t.op = n.op;
    for (const ConditionNode &c : n.children)
        makeTest(t.children.emplace_back(), c, list, fields);
    if (!n.children.empty())
        return;
    const int f = findFieldIndex(list, n.field);
    const auto at = std::find(fields.begin(), fields.end(), f);
    if (f < 0 || at == fields.end())
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("목록에 '%1' 필드가 없습니다.").arg(n.field));
    t.slot = int(at - fields.begin());
    t.withoutCase = textWithoutCase(list[f].type);
    if (n.kind == ConditionNode::Kind::Like || n.kind == ConditionNode::Kind::NotLike) {
        t.value.kind = SqlValue::Kind::Text;
        t.value.text = sqlitePattern(n.value.toString()).toUtf8();
        t.plainLike = t.value.text.size() <= kLikePatternLimit && !t.value.text.contains('\0');
    } else {
        parameterValue(n.value, t.value);
    }
}

} // namespace

ConditionSieve::ConditionSieve(const ConditionNode &where, const QVector<FieldDef> &list, const std::vector<int> &fields)
    : root_(std::make_unique<Test>())
{
    makeTest(*root_, where, list, fields);
}

ConditionSieve::ConditionSieve(ConditionSieve &&) noexcept = default;
ConditionSieve::~ConditionSieve() = default;

ConditionSieve::Truth ConditionSieve::truth(const std::vector<SqlValue> &values) const { return testTruth(*root_, values); }

ListCondition parseListCondition(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    Parser p(text);
    return p.tail();
}

ListStatement parseListStatement(const QString &sql)
{
    Parser p(sql);
    return p.statement();
}

void resolveFields(ListCondition &condition, const QVector<FieldDef> &fields)
{
    if (condition.hasWhere)
        resolveNode(condition.where, fields);
    for (SortKey &k : condition.order)
        k.field = resolveName(k.field, fields);
}

std::vector<int> conditionFields(const QVector<FieldDef> &fields, const ListCondition &condition)
{
    std::vector<int> used;
    const auto use = [&used, &fields](const QString &name) {
        const int f = findFieldIndex(fields, name);
        if (f >= 0 && std::find(used.begin(), used.end(), f) == used.end())
            used.push_back(f);
    };
    const std::function<void(const ConditionNode &)> walk = [&](const ConditionNode &node) {
        if (node.children.empty())
            use(node.field);
        for (const ConditionNode &child : node.children)
            walk(child);
    };
    if (condition.hasWhere)
        walk(condition.where);
    for (const SortKey &k : condition.order)
        use(k.field);
    std::sort(used.begin(), used.end());
    return used;
}

QVector<int> selectRows(const TableData &table, const ListCondition &condition)
{
    return selectRows(table.fields, table.rows.size(), [&table](qint64 i) -> const Row & { return table.rows[qsizetype(i)]; },
                      condition);
}

QVector<int> selectRows(const QVector<FieldDef> &fields, qint64 count, const std::function<const Row &(qint64)> &rowAt,
                        const ListCondition &condition)
{
    return selectRowsOf(fields, count, [&rowAt](qint64 i, quint64) -> const Row & { return rowAt(i); }, condition);
}

QVector<int> selectRows(const QVector<FieldDef> &fields, RowSource &rows, const ListCondition &condition)
{
    return selectRowsOf(fields, rows.count(), [&rows](qint64 i, quint64 marked) -> const Row & { return rows.rowFields(i, marked); },
                        condition);
}

QVector<int> selectRows(const QVector<FieldDef> &fields, RowSource &rows, const ListCondition &condition,
                        std::unique_ptr<RowSource> *kept)
{
    auto store = std::make_unique<KeptRows>();
    QVector<int> out = selectRowsOf(fields, rows.count(), [&rows](qint64 i, quint64) -> const Row & { return rows.row(i); },
                                    condition, store.get());
    store->keep(out);
    *kept = std::move(store);
    return out;
}

namespace {

QVector<int> selectRowsOf(const QVector<FieldDef> &fields, qint64 count,
                          const std::function<const Row &(qint64, quint64)> &rowAt, const ListCondition &condition,
                          KeptRows *kept)
{
    QVector<int> out;
    if (condition.isEmpty()) {
        out.reserve(count);
        for (int i = 0; i < count; ++i)
            out.append(i);
        return out;
    }
    ListCondition c = condition;
    resolveFields(c, fields);

    Db d;
    if (fields.isEmpty())
        return out;
    // Only the fields the condition and the order name are loaded.
    const std::vector<int> used = conditionFields(fields, c);
    quint64 marked = 0;
    for (const int f : used)
        marked |= markField(f);
    // A condition on no field of the list (refused below) still makes a table.
    QString create = QStringLiteral("CREATE TABLE t (");
    for (size_t i = 0; i < used.size(); ++i)
        create += (i ? QStringLiteral(",") : QString()) + col(used[i]) + QLatin1Char(' ')
            + QLatin1String(columnType(fields[used[i]].type, true));
    if (used.empty())
        create += QStringLiteral("unused");
    const qsizetype columns = std::max<qsizetype>(qsizetype(used.size()), 1);
    const QString insert = QStringLiteral("INSERT INTO t VALUES (?") + QStringLiteral(",?").repeated(columns - 1) + QLatin1Char(')');
    qint64 first = 0;
    std::optional<TextOrder> here;
    if (TextOrder::fits(fields, c)) {
        std::vector<std::pair<int, bool>> keys;
        for (const SortKey &k : c.order)
            keys.emplace_back(findFieldIndex(fields, k.field), k.descending);
        here.emplace(std::move(keys));
        here->reserve(count);
        for (; first < count; ++first) {
            const Row &row = rowAt(first, marked);
            if (!here->add(row))
                break; // it and those after it go to SQLite
            if (kept)
                kept->add(row);
        }
        if (first == count)
            return here->sorted();
    }
    // A record the condition plainly leaves out is not put in (placeOf
    // holds the place of each record put in); when it tells every record
    // put in, SQLite only sorts them. (Keys held by an order, put in
    // first below, come only without a condition: TextOrder::fits.)
    std::optional<ConditionSieve> sieve;
    std::vector<int> placeOf;
    bool toldAll = true;
    if (c.hasWhere)
        sieve.emplace(c.where, fields, used);
    Q_ASSERT(!(sieve && here));
    d.exec((create + QLatin1Char(')')).toUtf8().constData());
    d.exec("BEGIN");
    {
        Stmt ins(d, insert);
        // Keys held by an order that outgrew its bound go first, folded
        // (they sort the same without regard to case).
        std::vector<size_t> keyOf(used.size());
        for (size_t i = 0; here && i < used.size(); ++i)
            while (here->keys()[keyOf[i]].first != used[i])
                ++keyOf[i];
        std::vector<TextOrder::Key> keys(used.size());
        for (qint64 r = 0; here && r < here->count(); ++r) {
            sqlite3_reset(ins.st);
            for (size_t i = 0; i < used.size(); ++i) {
                TextOrder::Key &key = keys[i];
                here->key(r, keyOf[i], key);
                const std::string_view bytes = key.null ? std::string_view() : key.whole();
                if ((key.null ? sqlite3_bind_null(ins.st, int(i) + 1)
                              : sqlite3_bind_text(ins.st, int(i) + 1, bytes.data(), int(bytes.size()), SQLITE_STATIC))
                    != SQLITE_OK)
                    d.fail();
            }
            if (sqlite3_step(ins.st) != SQLITE_DONE)
                d.fail();
        }
        // The values of a record as stored, held until it is inserted.
        std::vector<SqlValue> values(used.size());
        for (qint64 r = first; r < count; ++r) {
            const Row &row = rowAt(r, marked);
            if (kept)
                kept->add(row);
            for (size_t i = 0; i < used.size(); ++i)
                storedValue(row.value(used[i]), fields[used[i]].type, values[i]);
            if (sieve) {
                const ConditionSieve::Truth t = sieve->truth(values);
                if (t == ConditionSieve::Truth::False || t == ConditionSieve::Truth::Null)
                    continue;
                toldAll = toldAll && t == ConditionSieve::Truth::True;
                placeOf.push_back(int(r));
            }
            sqlite3_reset(ins.st);
            for (size_t i = 0; i < used.size(); ++i)
                if (bindValue(ins.st, int(i) + 1, values[i]) != SQLITE_OK)
                    d.fail();
            if (sqlite3_step(ins.st) != SQLITE_DONE)
                d.fail();
        }
    }
    d.exec("COMMIT");

    if (!c.hasWhere)
        out.reserve(qsizetype(count));
    QString sql = QStringLiteral("SELECT rowid FROM t");
    QVector<QVariant> params;
    if (c.hasWhere && !toldAll) {
        sql += QStringLiteral(" WHERE ");
        emitNode(c.where, fields, sql, params);
    }
    sql += QStringLiteral(" ORDER BY ");
    for (const SortKey &k : c.order)
        sql += col(findFieldIndex(fields, k.field)) + (k.descending ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
    sql += QStringLiteral("rowid");

    Stmt q(d, sql);
    for (int i = 0; i < params.size(); ++i)
        if (bindParameter(q.st, i + 1, params[i]) != SQLITE_OK)
            d.fail();
    for (;;) {
        const int rc = sqlite3_step(q.st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            d.fail();
        const auto k = sqlite3_column_int64(q.st, 0) - 1;
        out.append(sieve ? placeOf[size_t(k)] : int(k));
    }
    return out;
}

} // namespace

QString conditionFieldName(const QString &field)
{
    bool plain = !field.isEmpty() && !keywords().contains(field.toUpper()) && !field[0].isDigit();
    for (const QChar c : field)
        plain = plain && isNameChar(c);
    return plain ? field : conditionBracketedName(field);
}

QString conditionBracketedName(const QString &name)
{
    QString t = name;
    t.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + t + QLatin1Char(']');
}

QString conditionLikeText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString conditionText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString likeTermsCondition(const QString &field, const QString &searchText)
{
    QString out = QStringLiteral(" WHERE ");
    bool first = true;
    for (const QString &term : searchText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        out += first ? QStringLiteral(" (") : QStringLiteral(" OR (");
        out += conditionFieldName(field) + QStringLiteral(" LIKE ")
            + conditionText(QLatin1Char('%') + conditionLikeText(term) + QLatin1Char('%'))
            + QLatin1Char(')');
        first = false;
    }
    return out;
}

QString sortCondition(const QString &field, bool descending)
{
    return QStringLiteral(" ORDER BY ") + conditionFieldName(field) + (descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC "));
}

} // namespace plat::db
