#pragma once
// What the new-job dialog needs of the sheet catalogue. The data
// module's layer implements it. Every text handed in reaches the catalogue as
// a bound value, never as part of a query text.
#include "platform/db/Query.h"

#include <QString>

class SheetCatalogueSource {
public:
    virtual ~SheetCatalogueSource() = default;

    // Each opens query on the catalogue; an empty paper means any paper.
    // They throw plat::db::DbError.
    // Distinct papers (one column).
    virtual void openPapers(plat::db::Query &query) = 0;
    // Distinct products of a paper (one column).
    virtual void openProducts(plat::db::Query &query, const QString &paper) = 0;
    // Distinct codes of a product and paper (one column).
    virtual void openCodes(plat::db::Query &query, const QString &product, const QString &paper) = 0;
    // Whole rows of a product (byCode false) or of a code (byCode true) and
    // paper, most labels per sheet (L_TOTAL) first.
    virtual void openSheets(plat::db::Query &query, const QString &value, bool byCode, const QString &paper) = 0;
    // Paper and Code of the rows whose code contains text in upper case.
    virtual void openCodeSearch(plat::db::Query &query, const QString &text) = 0;

    // Opens the data module's catalogue table when it is closed and moves it
    // to the row whose code equals code without regard to case; false when
    // there is none.
    virtual bool locateSheet(const QString &code) = 0;
    // The data module's catalogue table, opened when closed, positioned where
    // locateSheet left it; rows are changed and appended through it. nullptr
    // when the catalogue cannot be written. Throws plat::db::DbError.
    virtual plat::db::DataSet *sheetTable() { return nullptr; }
};

// The catalogue of the program's data module; nullptr until one is set.
SheetCatalogueSource *DefaultSheetCatalogue();
void SetDefaultSheetCatalogue(SheetCatalogueSource *source);
