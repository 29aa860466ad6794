/*
 * Adapts a TDBModule to the SheetCatalogueSource interface; it holds the module by reference, so
 * the module must outlive it.
 */
#pragma once
// The sheet catalogue of the data module as the new-job dialog reads it.
#include "datalist/DBModule.h"
#include "sheet/SheetCatalogueSource.h"

class TDBModuleCatalogue : public SheetCatalogueSource {
public:
    explicit TDBModuleCatalogue(TDBModule &module) : m_module(module) {}

    void openPapers(plat::db::Query &query) override;
    void openProducts(plat::db::Query &query, const QString &paper) override;
    void openCodes(plat::db::Query &query, const QString &product, const QString &paper) override;
    void openSheets(plat::db::Query &query, const QString &value, bool byCode, const QString &paper) override;
    void openCodeSearch(plat::db::Query &query, const QString &text) override;
    bool locateSheet(const QString &code) override;
    plat::db::DataSet *sheetTable() override;

private:
    // Shared by every open method: reopens the given query on the module's catalogue file with the
    // select.
    void run(plat::db::Query &query, const plat::db::Select &select);
    TDBModule &m_module;
};
