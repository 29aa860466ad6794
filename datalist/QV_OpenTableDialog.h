#pragma once
// The open-table dialog: a file dialog that opens the chosen file as a data
// list (Access and Excel through a connection and a table query, Paradox and
// dBase as engine tables, comma text (.txt, .csv) imported into a Paradox
// table). Tables are chosen in TQV_OpenTableNameFrm unless ChooseTableName
// is given.
#include "platform/db/ListDataSet.h"

#include <QStringList>

#include <functional>

class QWidget;

class TQV_OpenTableDialog {
public:
    plat::db::EngineTable *Table = nullptr;
    plat::db::AdoQuery *ADOQuery = nullptr;
    plat::db::AdoConnection *ADOConnection = nullptr;
    // The table chosen or given last; empty at creation.
    QString TableName;
    // The chosen file.
    QString FileName;
    QString Filter = QStringLiteral("MS ACCESS(*.mdb)|*.mdb|Paradox(*.db)|*.db|dBASE IV (*.dbf)|*.dbf|Excel(*.xls)|*.xls|ASCII(*.txt)|*.txt");
    int FilterIndex = 1; // 0 or 1: the first filter
    // Parent of the file dialog and the chooser.
    QWidget *OwnerWindow = nullptr;
    // A chooser in place of the window: shown the connection's tables,
    // returns the index chosen, or -1 when it closed without a choice.
    std::function<int(const QStringList &tables)> ChooseTableName;

    // The file dialog; true when a file was chosen (FileName).
    bool Execute();

    // Each throws plat::db::DbError when the file cannot be opened.
    void OpenAccess();
    void OpenExcel();
    void OpenExcel2007();
    void ReopenAccess(const QString &table);
    void ReopenExcel(const QString &table);
    void OpenParadox();
    void OpenDBase();
    void ImportText();
    void ChooseTable();
    // "SELECT * FROM [" + TableName + "]" on ADOQuery.
    void RunTableQuery();

private:
    void openEngineTable(plat::db::TableType type, const QString &path);
};
