#pragma once
// Queries on the sheet catalogue (spec.db) and the values of one of its rows.
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace SheetCatalogue {

// Every row whose Code equals code.
plat::db::Select byCode(const QString &code);
// Distinct papers, sorted.
plat::db::Select distinctPapers();
// Distinct products, sorted; only those of the paper when one is given.
plat::db::Select distinctProducts(const QString &paper = {});
// Distinct codes of a product, sorted; only those of the paper when one is given.
plat::db::Select distinctCodes(const QString &product, const QString &paper = {});
// Whole rows of a product / of a code (and paper), most labels per sheet first.
plat::db::Select sheetsOfProduct(const QString &product, const QString &paper = {});
plat::db::Select sheetsOfCode(const QString &code, const QString &paper = {});
// Paper and Code of the rows whose code contains text (matched in upper case).
plat::db::Select searchCodes(const QString &text);
// Whole rows whose code ends with text.
plat::db::Select codesEndingWith(const QString &text);

// Shape codes of the sheet geometry: 0 rectangle, 2 rounded rectangle, 5 circle.
// A text the catalogue does not know gives current.
int shapeFromText(const QString &shape, int current);

} // namespace SheetCatalogue

// The values of one catalogue row, converted; lengths in millimetres.
struct SheetStock {
    QString code, type, paper, product;
    double pageWidth = 0, pageHeight = 0;
    int columns = 0, rows = 0;
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    double width = 0, height = 0;
    double columnGap = 0, rowGap = 0;
    QString shape;
    double radius = 0;
    QString remark, colorCode, color;
    int labelsPerSheet = 0;
};

// The current record of a catalogue data set. Every value is read as text and
// converted; an empty or missing column gives 0 or "", a text that is not a
// number throws plat::db::DbError(Conversion).
SheetStock readSheetStock(const plat::db::DataSet &row);
