#include "datalist/DBAdminFrm.h"

#include "datalist/DBModule.h"
#include "datalist/QV_OpenTableDialog.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_DBGrid.h"

#include <QListWidget>
#include <QVBoxLayout>

TDBAdminFrm::TDBAdminFrm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("데이터 목록 관리"));
    auto *layout = new QVBoxLayout(this);
    QV_DBGrid1 = new TQV_DBGrid(this);
    layout->addWidget(QV_DBGrid1);
    Lst_CheckFields = new QListWidget(this);
    Lst_CheckFields->hide();
    QV_OpenTableDialog1 = new TQV_OpenTableDialog;
    CreateFileDialogs();
}

TDBAdminFrm::~TDBAdminFrm()
{
    delete QV_OpenTableDialog1;
}

bool TDBAdminFrm::ListOpen() const
{
    return QV_DBGrid1->DataSet() && QV_DBGrid1->DataSet()->isOpen();
}
