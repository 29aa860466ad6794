#pragma once
// The save-table dialog: writes the list shown in a grid to a new file or
// table (an Access table, an Excel workbook, a Paradox, dBase or comma-text
// table), and creates the empty tables the new-list designer describes.
#include <QObject>
#include <QStringList>

class QWidget;
class TQV_DBGrid;

class TQV_SaveTableDialog : public QObject {
    Q_OBJECT
public:
    explicit TQV_SaveTableDialog(QObject *owner = nullptr);

    // The grid whose data set is the list to save.
    TQV_DBGrid *DBGrid = nullptr;
    // The Access table created last (empty at creation).
    QString TableName;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;
    QStringList FieldList;
    // Parent of the file dialog and the boxes.
    QWidget *OwnerWindow = nullptr;

    // The file dialog; a name without extension gets the selected filter's.
    bool Execute();
    // Saves every record of the grid's data set into FileName, by its
    // extension: .mdb an Access table, .xls / .xlsx a workbook, else an engine
    // table (.db Paradox, .dbf dBase, .txt comma text). Throws
    // plat::db::DbError; a declined overwrite or a cancelled name writes nothing.
    bool SaveList(); // true when written
    // Items "name;type;size": an empty table of text fields.
    bool CreateEmptyTable(const QStringList &items); // true when made

private:
    bool ConfirmOverwrite();
    bool SaveExcel();
    bool SaveEngineTable();
    bool SaveAccess();
    // The name window over the database's tables; false when cancelled.
    bool AskAccessTableName();
};
