#pragma once
// The data module of the label program: the sheet catalogue table
// (SpecTable) and the query on it (SpecQuery), and the connections, tables,
// queries and data sources of the data lists, the send tables and the
// zip-code database.
#include "datalist/SendDBName.h"
#include "platform/db/ListDataSet.h"
#include "platform/db/Paradox.h"
#include "platform/db/Query.h"

class TDBModule {
public:
    // programFolder: the folder beside the program; tableName: Label.dat
    // [Spectype] SpecName + "." + [Spectype] type (e.g. "spec.db"); userFolder:
    // where changed catalogue rows are written when the program folder may be
    // read-only (empty: write the table where it is). Opens SpecTable; a failure
    // leaves it closed with the reason in lastError().
    TDBModule(const QString &programFolder, const QString &tableName, const QString &userFolder = {});

    plat::db::Table SpecTable;
    plat::db::Query SpecQuery;

    // The list open in the data-list manager.
    plat::db::AdoConnection MDB_ADOConnection;
    plat::db::AdoQuery MDB_ADOQuery; // Access
    plat::db::AdoQuery ADOQuery2;    // Excel
    plat::db::EngineTable DB_Table;
    plat::db::EngineQuery DB_Query;
    plat::db::DataSource DB_DataSource;
    // The main window's data list.
    plat::db::AdoConnection File_ADOConnection;
    plat::db::AdoQuery File_ADOQuery;
    plat::db::EngineTable File_Table;
    plat::db::EngineQuery File_Query;
    plat::db::DataSource File_DataSource;
    // The main window's barcode list.
    plat::db::AdoConnection bc_ADOConnection;
    plat::db::AdoQuery bc_ADOQuery;
    plat::db::EngineTable bc_Table;
    plat::db::EngineQuery bc_Query;
    plat::db::DataSource bc_DataSource;
    // The send tables label.tmp and barcode.tmp.
    plat::db::EngineTable tmp_Table;
    // The lists kept beside an old document.
    plat::db::EngineTable LabelTable;
    plat::db::EngineTable BarcodeTable;
    // The zip-code database (not opened here).
    plat::db::AdoConnection ADOAddrListConnect;
    plat::db::AdoQuery AddrListQuery;
    plat::db::DataSource AddrListSource;

    // The catalogue file in use: the user folder's copy when there is one, else
    // the one in the program folder (names matched without regard to case).
    QString catalogueFile() const;
    QString lastError() const { return lastError_; }

    // (Re)opens SpecTable on catalogueFile(). Throws plat::db::DbError.
    void openSpecTable();
    // Opens SpecTable when closed and moves to the row whose Code equals code
    // without regard to case; false when there is none.
    bool locateSheet(const QString &code);
    // Runs a select on the catalogue in SpecQuery. Throws plat::db::DbError.
    void openCatalogueQuery(const plat::db::Select &select);

private:
    void setUpDataLists();

    QString programFolder_;
    QString tableName_;
    QString userFolder_;
    QString lastError_;
};

class QObject;

// The program's data module (one instance while the program runs).
extern TDBModule *DBModule;

// Creates the program's data module on the catalogue named by Label.dat
// [Spectype] SpecName + "." + type, makes it the new-job dialog's catalogue,
// and returns the object that owns both (freed with it).
QObject *CreateProgramDataModule();

