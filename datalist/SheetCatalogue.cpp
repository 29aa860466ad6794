/*
 * Builds the Select queries the sheet-catalogue windows run and converts one catalogue row into a
 * SheetStock. Query builders compose two helpers: distinctOf gives a sorted distinct column, and
 * withPaper narrows a query by paper when one is given. readSheetStock reads each column as text
 * and converts it with number or integer. Both use the C locale, so the decimal point is always
 * '.'.
 */
#include "datalist/SheetCatalogue.h"
#include "platform/Convert.h"

#include <QLocale>

using plat::db::Select;

namespace SheetCatalogue {

namespace {

Select withPaper(Select s, const QString &paper)
{
    // An empty paper adds no condition, so the query spans every paper.
    if (!paper.isEmpty())
        s.whereEqual(QStringLiteral("Paper"), paper);
    return s;
}

Select distinctOf(const QString &column)
{
    Select s;
    s.column(column);
    // Ordered by the column it selects, so the distinct values come back sorted.
    s.distinct = true;
    s.order(column);
    return s;
}

} // namespace

Select byCode(const QString &code)
{
    return Select().whereEqual(QStringLiteral("Code"), code);
}

Select distinctPapers() { return distinctOf(QStringLiteral("Paper")); }

Select distinctProducts(const QString &paper)
{
    return withPaper(distinctOf(QStringLiteral("Product")), paper);
}

Select distinctCodes(const QString &product, const QString &paper)
{
    Select s = distinctOf(QStringLiteral("Code"));
    s.whereEqual(QStringLiteral("Product"), product);
    return withPaper(s, paper);
}

Select sheetsOfProduct(const QString &product, const QString &paper)
{
    Select s = withPaper(Select().whereEqual(QStringLiteral("Product"), product), paper);
    return s.order(QStringLiteral("L_TOTAL"), true);
}

Select sheetsOfCode(const QString &code, const QString &paper)
{
    Select s = withPaper(Select().whereEqual(QStringLiteral("Code"), code), paper);
    return s.order(QStringLiteral("L_TOTAL"), true);
}

Select searchCodes(const QString &text)
{
    return Select()
        .column(QStringLiteral("Paper"))
        .column(QStringLiteral("Code"))
        .whereLike(QStringLiteral("Code"), plat::db::likeContains(text.toUpper()));
}

Select codesEndingWith(const QString &text)
{
    // Unlike searchCodes, the text is matched as given, with no change of case.
    return Select().whereLike(QStringLiteral("Code"), plat::db::likeEndsWith(text));
}

int shapeFromText(const QString &shape, int current)
{
    // Upper-cased first, so "Circle" and "round" both give 5, while an unknown text such as "OVAL"
    // returns current unchanged.
    const QString s = shape.toUpper();
    if (s == QLatin1String("R.RECT"))
        return 2;
    if (s == QLatin1String("RECT") || s == QLatin1String("RECTANGLE"))
        return 0;
    if (s == QLatin1String("CIRCLE") || s == QLatin1String("ROUND"))
        return 5;
    return current;
}

} // namespace SheetCatalogue

namespace {

using plat::db::DbError;

double number(const plat::db::DataSet &ds, const char *column)
{
    // Blank or whitespace-only text gives 0 rather than an error.
    const QString text = ds.text(QLatin1String(column)).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // With the C locale "12.5" gives 12.5, while "12,5" fails and throws.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw DbError(DbError::Kind::Conversion, plat::InvalidFloatMessage(text));
    return v;
}

int integer(const plat::db::DataSet &ds, const char *column)
{
    const QString text = ds.text(QLatin1String(column)).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // Whole numbers only: "3" gives 3 and "3.0" throws.
    const int v = QLocale::c().toInt(text, &ok);
    if (!ok)
        throw DbError(DbError::Kind::Conversion, plat::InvalidIntegerMessage(text));
    return v;
}

} // namespace

SheetStock readSheetStock(const plat::db::DataSet &ds)
{
    // The first column that fails to convert throws, so no partly filled SheetStock reaches the
    // caller.
    SheetStock s;
    s.code = ds.text(QStringLiteral("Code"));
    s.type = ds.text(QStringLiteral("Type"));
    s.paper = ds.text(QStringLiteral("Paper"));
    s.product = ds.text(QStringLiteral("Product"));
    s.pageWidth = number(ds, "P_Width");
    s.pageHeight = number(ds, "P_Height");
    s.columns = integer(ds, "L_Columns");
    s.rows = integer(ds, "L_Rows");
    s.leftMargin = number(ds, "L_Margin");
    s.rightMargin = number(ds, "R_Margin");
    s.topMargin = number(ds, "T_Margin");
    s.bottomMargin = number(ds, "B_Margin");
    s.width = number(ds, "L_Width");
    s.height = number(ds, "L_Height");
    s.columnGap = number(ds, "C_Space");
    s.rowGap = number(ds, "R_Space");
    s.shape = ds.text(QStringLiteral("Shape"));
    s.radius = number(ds, "Radios");
    s.remark = ds.text(QStringLiteral("Remark"));
    s.colorCode = ds.text(QStringLiteral("C_Code"));
    s.color = ds.text(QStringLiteral("Color"));
    s.labelsPerSheet = integer(ds, "L_TOTAL");
    return s;
}
