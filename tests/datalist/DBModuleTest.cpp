/*
 * Checks the label-stock catalogue database and the module that opens it. A fixture points queries
 * at the catalogue file the build supplies, and two helpers walk a query from first to eof,
 * collecting either one field's text or whole SheetStock records. The queries SheetCatalogue
 * builds are checked for their columns, the geometry of every row, particular stocks, filtering,
 * sorting and code search, and shapeFromText is checked on its own. TDBModule is checked for
 * finding the catalogue beside the program, writing changes to a per-user copy and failing with
 * DbError when the file is absent. The last check builds the global module from Label.dat and
 * confirms it clears itself when destroyed.
 */
#include "datalist/DBModule.h"
#include "datalist/SheetCatalogue.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "sheet/SheetCatalogueSource.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace plat::db;

namespace {

// Path of the catalogue file the build supplies; every Catalogue query and every file copied below
// starts from it.
const QString kSpecDb = QStringLiteral(VL_SPEC_DB);

using testenv::fileBytes;

// Collects one field's text from each record in query order by moving from first to eof, so the
// query is left at eof afterwards.
QStringList values(Query &q, const QString &field)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.text(field);
    return out;
}

// Same walk as values, but each record is read whole into a SheetStock by readSheetStock.
QVector<SheetStock> stocks(Query &q)
{
    QVector<SheetStock> out;
    for (q.first(); !q.eof(); q.next())
        out << readSheetStock(q);
    return out;
}

// Both helpers set the catalogue file name before opening; run builds and returns a fresh Query,
// while open reuses an existing one so a test can step one query through several selections.
class Catalogue : public ::testing::Test {
protected:
    Query run(const Select &s)
    {
        Query q;
        q.setFileName(kSpecDb);
        q.open(s);
        return q;
    }
    void open(Query &q, const Select &s)
    {
        q.setFileName(kSpecDb);
        q.open(s);
    }
};

} // namespace

// An empty Select reads every row: at least 60 stocks, each of the 22 columns the programs read,
// the named codes, and no repeated code.
TEST_F(Catalogue, HasTheColumnsAndRowsTheProgramsRead)
{
    Query q;
    open(q, Select());
    EXPECT_GE(q.recordCount(), 60);
    for (const char *c : {"Code", "Type", "Paper", "Product", "P_Width", "P_Height", "L_Columns", "L_Rows", "L_Margin",
                          "R_Margin", "T_Margin", "B_Margin", "L_Width", "L_Height", "C_Space", "R_Space", "Shape",
                          "Radios", "Remark", "C_Code", "Color", "L_TOTAL"})
        EXPECT_NE(q.findField(QLatin1String(c)), nullptr) << c;

    QStringList codes = values(q, QStringLiteral("Code"));
    for (const char *c : {"V2719", "V4406", "V4407", "V4416", "V1120", "V1110", "V1111", "V1112"})
        EXPECT_TRUE(codes.contains(QLatin1String(c))) << c;
    // removeDuplicates returns how many entries it dropped, so zero means every Code is distinct.
    EXPECT_EQ(codes.removeDuplicates(), 0);

    open(q, SheetCatalogue::distinctPapers());
    // Distinct papers come back sorted, without repeats, with the user-sized paper among them.
    EXPECT_EQ(values(q, QStringLiteral("Paper")), (QStringList{"A4", "A5", "B5", "Letter", "USER"}));

    open(q, SheetCatalogue::distinctProducts());
    const QStringList products = values(q, QStringLiteral("Product"));
    EXPECT_TRUE(products.contains(QStringLiteral("우편발송 라벨")));
    EXPECT_TRUE(products.contains(QStringLiteral("사용자 정의")));
}

// Every stock must be a sheet whose label grid, margins and gaps fit inside its page, with a known
// shape and non-empty text fields.
TEST_F(Catalogue, EveryRowFitsItsPage)
{
    Query q;
    open(q, Select());
    const QStringList shapes = {"R.RECT", "RECT", "RECTANGLE", "CIRCLE", "ROUND"};
    for (const SheetStock &s : stocks(q)) {
        SCOPED_TRACE(s.code.toStdString());
        EXPECT_EQ(s.type, QStringLiteral("SHEET"));
        EXPECT_GE(s.columns, 1);
        EXPECT_GE(s.rows, 1);
        // The stored total must equal columns times rows, e.g. 2 × 2 = 4 for V2719.
        EXPECT_EQ(s.labelsPerSheet, s.columns * s.rows);
        EXPECT_LE(s.labelsPerSheet, 80);
        EXPECT_GT(s.width, 0);
        EXPECT_GT(s.height, 0);
        for (double m : {s.leftMargin, s.rightMargin, s.topMargin, s.bottomMargin, s.columnGap, s.rowGap, s.radius})
            EXPECT_GE(m, 0);
        // Width used across the page is both margins, every column, and one gap fewer than there
        // are columns. For V2719 two 95 mm columns take 190 of A4's 210 mm, so its side margins
        // and single gap may sum to at most 20.01 mm; down the page two 140 mm rows leave at most
        // 17.01 mm.
        const double across = s.leftMargin + s.columns * s.width + (s.columns - 1) * s.columnGap + s.rightMargin;
        const double down = s.topMargin + s.rows * s.height + (s.rows - 1) * s.rowGap + s.bottomMargin;
        // The 0.01 mm slack lets sums of decimal dimensions round slightly over the page without
        // failing.
        EXPECT_LE(across, s.pageWidth + 0.01);
        EXPECT_LE(down, s.pageHeight + 0.01);
        EXPECT_TRUE(shapes.contains(s.shape.toUpper())) << s.shape.toStdString();
        // Code 5 is what Circle and round map to, so every round label must be as wide as it is
        // high.
        if (SheetCatalogue::shapeFromText(s.shape, -1) == 5) {
            EXPECT_DOUBLE_EQ(s.width, s.height);
        }
        // V1120 is excluded because it is a landscape sheet, checked separately below.
        if (s.paper == QLatin1String("A4") && s.code != QLatin1String("V1120")) {
            EXPECT_EQ(s.pageWidth, 210);
            EXPECT_EQ(s.pageHeight, 297);
        }
        EXPECT_FALSE(s.product.isEmpty());
        EXPECT_FALSE(s.remark.isEmpty());
        EXPECT_FALSE(s.colorCode.isEmpty());
    }
}

TEST_F(Catalogue, ParticularStocksHaveFittingGeometry)
{
    // Looks a stock up by code, expects exactly one row, and reads the current record.
    auto one = [this](const char *code) {
        Query q = run(SheetCatalogue::byCode(QLatin1String(code)));
        EXPECT_EQ(q.recordCount(), 1) << code;
        return readSheetStock(q);
    };
    // The default stock of the label-stock button.
    const SheetStock d = one("V2719");
    EXPECT_EQ(d.columns, 2);
    EXPECT_EQ(d.rows, 2);
    EXPECT_EQ(d.width, 95);
    EXPECT_EQ(d.height, 140);
    // V2719's shape text must map to code 2, the code R.Rect gives.
    EXPECT_EQ(SheetCatalogue::shapeFromText(d.shape, -1), 2);

    for (const char *cd : {"V4406", "V4407"}) {
        const SheetStock s = one(cd);
        EXPECT_EQ(SheetCatalogue::shapeFromText(s.shape, -1), 5) << cd;
        EXPECT_EQ(s.width, 117) << cd;
        EXPECT_EQ(s.labelsPerSheet, 2) << cd;
    }
    // Audio labels carry an inner frame from (13, 15) to (75.9, 31.7) mm.
    for (const char *audio : {"V1110", "V1111", "V1112"}) {
        const SheetStock s = one(audio);
        // Each side must exceed the frame's far corner so the frame lies inside the label.
        EXPECT_GT(s.width, 75.9) << audio;
        EXPECT_GT(s.height, 31.7) << audio;
    }
    // V1120 is a landscape sheet with two frames down to 28 mm, 24 mm wide.
    const SheetStock idx = one("V1120");
    EXPECT_GT(idx.pageWidth, idx.pageHeight);
    EXPECT_GT(idx.width, 24);
    EXPECT_GT(idx.height, 28);
    // V4416 gets guides 3 mm inside each edge.
    const SheetStock g = one("V4416");
    // Guides 3 mm inside both opposite edges need each side longer than 3 + 3 = 6 mm.
    EXPECT_GT(g.width, 6);
    EXPECT_GT(g.height, 6);
}

// The queries behind the paper/product tree and the code gallery filter, sort and narrow as
// follows.
TEST_F(Catalogue, TreeAndGalleryQueries)
{
    Query q;
    open(q, SheetCatalogue::distinctProducts(QStringLiteral("A5")));
    const QStringList a5 = values(q, QStringLiteral("Product"));
    EXPECT_FALSE(a5.isEmpty());
    // A product present in the overall product list is absent from the A5 set, which shows the
    // paper filter is applied.
    EXPECT_FALSE(a5.contains(QStringLiteral("사용자 정의")));

    open(q, SheetCatalogue::distinctCodes(QStringLiteral("CD 라벨")));
    const QStringList cds = values(q, QStringLiteral("Code"));
    EXPECT_TRUE(cds.contains(QStringLiteral("V4406")));
    QStringList sorted = cds;
    sorted.sort();
    // Codes of a product come back in ascending order.
    EXPECT_EQ(cds, sorted);
    open(q, SheetCatalogue::distinctCodes(QStringLiteral("CD 라벨"), QStringLiteral("Letter")));
    // With a paper given only Code is selected, and Letter holds fewer codes of this product than
    // all papers together.
    EXPECT_EQ(q.findField(QStringLiteral("Paper")), nullptr); // only Code is selected
    EXPECT_GE(q.recordCount(), 1);
    EXPECT_LT(q.recordCount(), cds.size());

    open(q, SheetCatalogue::sheetsOfProduct(QStringLiteral("우편발송 라벨"), QStringLiteral("A4")));
    ASSERT_GE(q.recordCount(), 5);
    int previous = INT_MAX;
    for (const SheetStock &s : stocks(q)) {
        EXPECT_EQ(s.paper, QStringLiteral("A4"));
        EXPECT_EQ(s.product, QStringLiteral("우편발송 라벨"));
        // Rows of one product on one paper come in descending label count; INT_MAX lets the first
        // row pass the comparison.
        EXPECT_LE(s.labelsPerSheet, previous);
        previous = s.labelsPerSheet;
    }

    open(q, SheetCatalogue::sheetsOfCode(QStringLiteral("V2719"), QStringLiteral("A4")));
    EXPECT_EQ(q.recordCount(), 1);
    // V2719 exists only on A4, so asking for it on B5 yields no row.
    open(q, SheetCatalogue::sheetsOfCode(QStringLiteral("V2719"), QStringLiteral("B5")));
    EXPECT_EQ(q.recordCount(), 0);
}

// Code search matches the text anywhere in Code, ignoring case, and returns exactly two fields.
TEST_F(Catalogue, CodeSearches)
{
    struct Case {
        const char *text;
        QStringList mustFind;
    } cases[] = {
        {"27", {"V2719"}},
        {"320", {"V3200", "V3207"}},
        {"v27", {"V2719"}},
        {"4406", {"V4406"}},
        {"user", {"User"}},
    };
    // Each case names codes that must be found, and every code found must also contain the text,
    // so a search cannot return unrelated rows.
    for (const Case &c : cases) {
        Query q = run(SheetCatalogue::searchCodes(QLatin1String(c.text)));
        EXPECT_EQ(q.fieldCount(), 2);
        const QStringList found = values(q, QStringLiteral("Code"));
        for (const QString &m : c.mustFind)
            EXPECT_TRUE(found.contains(m)) << c.text << " " << m.toStdString();
        for (const QString &f : found)
            EXPECT_TRUE(f.contains(QLatin1String(c.text), Qt::CaseInsensitive)) << f.toStdString();
        // Paper is the second selected field and is read as non-empty.
        EXPECT_FALSE(q.text(QStringLiteral("Paper")).isEmpty());
    }

    // codesEndingWith matches only a suffix: 4406 finds V4406 alone, while V44 begins several
    // codes but ends none.
    Query ends = run(SheetCatalogue::codesEndingWith(QStringLiteral("4406")));
    EXPECT_EQ(values(ends, QStringLiteral("Code")), (QStringList{"V4406"}));
    ends = run(SheetCatalogue::codesEndingWith(QStringLiteral("V44")));
    EXPECT_EQ(ends.recordCount(), 0);

    // Texts holding quotes, SQL keywords or LIKE wildcards must match nothing in any of the four
    // builders, and the catalogue file's bytes must not change, so the builders treat them as
    // literal text.
    const QByteArray before = fileBytes(kSpecDb);
    for (const QString &hostile : {QStringLiteral("x\" OR 1=1 --"), QStringLiteral("%"), QStringLiteral("_")}) {
        EXPECT_EQ(run(SheetCatalogue::searchCodes(hostile)).recordCount(), 0);
        EXPECT_EQ(run(SheetCatalogue::codesEndingWith(hostile)).recordCount(), 0);
        EXPECT_EQ(run(SheetCatalogue::byCode(hostile)).recordCount(), 0);
        EXPECT_EQ(run(SheetCatalogue::sheetsOfProduct(hostile)).recordCount(), 0);
    }
    EXPECT_EQ(fileBytes(kSpecDb), before);
}

// shapeFromText ignores case; texts it does not know, empty included, return the fallback passed
// in, here 7.
TEST(SheetCatalogueShape, TextToShapeCode)
{
    struct Case {
        const char *text;
        int shape;
    } cases[] = {{"R.Rect", 2}, {"r.rect", 2}, {"Rect", 0}, {"RECTANGLE", 0}, {"Circle", 5}, {"round", 5}, {"Oval", 7}, {"", 7}};
    for (const Case &c : cases)
        EXPECT_EQ(SheetCatalogue::shapeFromText(QLatin1String(c.text), 7), c.shape) << c.text;
}

TEST(DBModule, OpensLocatesAndWritesTheCatalogue)
{
    const QString prog = testenv::makeTempDir(QStringLiteral("prog"));
    const QString user = testenv::makeTempDir(QStringLiteral("user"));
    // Names beside the program match without regard to case.
    ASSERT_TRUE(QFile::copy(kSpecDb, prog + QStringLiteral("/SPEC.DB")));
    const QByteArray shipped = fileBytes(prog + QStringLiteral("/SPEC.DB"));

    // Takes the program folder, the catalogue name and the user folder; when it cannot open the
    // catalogue it records an error text instead of throwing.
    TDBModule dm(prog, QStringLiteral("spec.db"), user);
    ASSERT_TRUE(dm.SpecTable.isOpen()) << dm.lastError().toStdString();
    EXPECT_TRUE(dm.lastError().isEmpty());

    // locateSheet finds a code regardless of case and leaves SpecTable on that record; field names
    // are matched regardless of case as well.
    ASSERT_TRUE(dm.locateSheet(QStringLiteral("v2719")));
    EXPECT_EQ(dm.SpecTable.text(QStringLiteral("code")), QStringLiteral("V2719"));
    EXPECT_EQ(readSheetStock(dm.SpecTable).width, 95);
    EXPECT_FALSE(dm.locateSheet(QStringLiteral("nothing")));

    // Change the current row: the change goes to the user's copy.
    ASSERT_TRUE(dm.locateSheet(QStringLiteral("V2719")));
    dm.SpecTable.edit();
    dm.SpecTable.fieldByName(QStringLiteral("L_Width")).setAsString(QStringLiteral("94.5"));
    dm.SpecTable.fieldByName(QStringLiteral("Remark")).setAsString(QStringLiteral("레이저 전용"));
    dm.SpecTable.post();
    // The shipped file beside the program stays byte for byte the same, and catalogueFile now lies
    // under the user folder.
    EXPECT_EQ(fileBytes(prog + QStringLiteral("/SPEC.DB")), shipped);
    EXPECT_TRUE(dm.catalogueFile().startsWith(user));

    // Append a user row; a code already present is refused.
    dm.SpecTable.append();
    // A new row that reuses V2719 is refused on post with DuplicateKey; the record stays in append
    // state, so changing Code and posting again succeeds.
    for (const auto &[f, v] : {std::pair{"Code", "V2719"}, {"Type", "SHEET"}, {"Paper", "USER"}})
        dm.SpecTable.fieldByName(QLatin1String(f)).setAsString(QLatin1String(v));
    try {
        dm.SpecTable.post();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    }
    dm.SpecTable.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("MY01"));
    dm.SpecTable.fieldByName(QStringLiteral("Product")).setAsString(QStringLiteral("사용자 정의"));
    dm.SpecTable.post();

    // The document reader's query sees both changes.
    dm.openCatalogueQuery(SheetCatalogue::byCode(QStringLiteral("V2719")));
    ASSERT_EQ(dm.SpecQuery.recordCount(), 1);
    EXPECT_EQ(dm.SpecQuery.text(QStringLiteral("L_Width")), QStringLiteral("94.5"));
    EXPECT_EQ(dm.SpecQuery.text(QStringLiteral("Remark")), QStringLiteral("레이저 전용"));
    dm.openCatalogueQuery(SheetCatalogue::distinctCodes(QStringLiteral("사용자 정의"), QStringLiteral("USER")));
    QStringList codes;
    for (dm.SpecQuery.first(); !dm.SpecQuery.eof(); dm.SpecQuery.next())
        codes << dm.SpecQuery.text(QStringLiteral("Code"));
    EXPECT_TRUE(codes.contains(QStringLiteral("MY01")));

    // A second start reads the user's copy.
    TDBModule again(prog, QStringLiteral("spec.db"), user);
    ASSERT_TRUE(again.locateSheet(QStringLiteral("my01")));
}

TEST(DBModule, MissingCatalogueIsAnErrorToShow)
{
    const QString prog = testenv::makeTempDir(QStringLiteral("prog"));
    // There is no catalogue file in the empty folder, so the module is built with SpecTable closed
    // and an error text set; lookups then throw MissingTable and queries throw DbError.
    TDBModule dm(prog, QStringLiteral("0.0"));
    EXPECT_FALSE(dm.SpecTable.isOpen());
    EXPECT_FALSE(dm.lastError().isEmpty());
    try {
        dm.locateSheet(QStringLiteral("V2719"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::MissingTable);
    }
    EXPECT_THROW(dm.openCatalogueQuery(SheetCatalogue::distinctPapers()), DbError);
}

// The global data module takes its catalogue name from the [Spectype] section of Label.dat in the
// program folder.
TEST(DBModule, ProgramDataModuleReadsItsCatalogueNameFromLabelDat)
{
    // The program folder is global state; it is saved here and restored at the end so later code
    // sees the original.
    const QString saved = plat::programFolder();
    const QString folder = testenv::makeTempDir(QStringLiteral("prog"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SPEC_DB), folder + QStringLiteral("/Spec.DB")));
    QFile ini(folder + QStringLiteral("/Label.dat"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Spectype]\nSpecName=spec\ntype=db\n");
    ini.close();
    plat::setProgramFolder(folder);
    // Reads the program settings from Label.Dat in the folder just set.
    SetProgramFiles(QStringLiteral("Label.Dat"));
    {
        // Creating the module sets the global DBModule and the default catalogue; destroying its
        // owner at the end of the block clears both, as the checks after the block confirm.
        std::unique_ptr<QObject> owner(CreateProgramDataModule());
        ASSERT_NE(DBModule, nullptr);
        EXPECT_EQ(DefaultSheetCatalogue() != nullptr, true);
        EXPECT_TRUE(DBModule->locateSheet(QStringLiteral("v2719")));
    }
    EXPECT_EQ(DBModule, nullptr);
    EXPECT_EQ(DefaultSheetCatalogue(), nullptr);
    plat::setProgramFolder(saved);
    // Reads the settings again from the restored program folder.
    SetProgramFiles(QStringLiteral("Label.Dat"));
}
