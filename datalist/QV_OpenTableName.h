#pragma once
// The table chooser of the open-table dialog: the tables of an Access file or
// the sheets of a workbook, one to open.
#include <QDialog>

class QGroupBox;
class QListWidget;
class QPushButton;
namespace plat::db {
class AdoConnection;
}

class TQV_OpenTableNameFrm : public QDialog {
    Q_OBJECT
public:
    explicit TQV_OpenTableNameFrm(QWidget *parent = nullptr);

    QGroupBox *gbList;
    QListWidget *Lsb_TableList;
    QPushButton *btnOpen;
    // Set by the opener; its tables are listed when the window is shown.
    plat::db::AdoConnection *Connection = nullptr;

    void FormCreate();
    // Lists the connection's tables and selects the first. Throws
    // plat::db::DbError when the file cannot be read.
    void FormShow();
    // OK with a table selected, else Cancel.
    void Lsb_TableListDblClick();

private:
    void Localize();
};
