/*
 * Answers each catalogue request by running one of the SheetCatalogue selects against the module's
 * catalogue file. The shared run closes the caller's query, points it at that file and opens it
 * with the select. The query stays the caller's. Sheet lookup and the sheet table go straight to
 * the module.
 */
#include "datalist/NewJobCatalogue.h"

#include "datalist/SheetCatalogue.h"

void TDBModuleCatalogue::run(plat::db::Query &query, const plat::db::Select &select)
{
    // Closing first lets one query be reused across requests.
    query.close();
    query.setFileName(m_module.catalogueFile());
    query.open(select);
}

void TDBModuleCatalogue::openPapers(plat::db::Query &query)
{
    run(query, SheetCatalogue::distinctPapers());
}

void TDBModuleCatalogue::openProducts(plat::db::Query &query, const QString &paper)
{
    run(query, SheetCatalogue::distinctProducts(paper));
}

void TDBModuleCatalogue::openCodes(plat::db::Query &query, const QString &product, const QString &paper)
{
    run(query, SheetCatalogue::distinctCodes(product, paper));
}

void TDBModuleCatalogue::openSheets(plat::db::Query &query, const QString &value, bool byCode, const QString &paper)
{
    run(query, byCode ? SheetCatalogue::sheetsOfCode(value, paper) : SheetCatalogue::sheetsOfProduct(value, paper));
}

void TDBModuleCatalogue::openCodeSearch(plat::db::Query &query, const QString &text)
{
    run(query, SheetCatalogue::searchCodes(text));
}

bool TDBModuleCatalogue::locateSheet(const QString &code)
{
    return m_module.locateSheet(code);
}

plat::db::DataSet *TDBModuleCatalogue::sheetTable()
{
    // Opened on first use, so callers always get an open table.
    if (!m_module.SpecTable.isOpen())
        m_module.openSpecTable();
    return &m_module.SpecTable;
}
