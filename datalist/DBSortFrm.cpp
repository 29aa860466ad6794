/*
 * Builds the sort dialog for the data-list manager. The caller sets DataGrid, calls LoadFieldNames
 * to fill the field combo from the grid's data set, and runs the dialog. After it returns, the
 * caller reads the chosen field name from Cbo_SearchField and the direction from Cbo_Sort's index.
 * Confirming only accepts the dialog; the sort itself is left to the caller.
 */
#include "datalist/DBSortFrm.h"

#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TDBSortFrm::TDBSortFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DBSortFrm"));
    setWindowTitle(QStringLiteral("데이터 정렬"));
    setFixedSize(400, 195);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);
    auto *g = new QGroupBox(QStringLiteral("데이터 정렬"), this);
    g->setGeometry(8, 8, 384, 136);
    (new QLabel(QStringLiteral("정렬할 필드 : "), g))->setGeometry(20, 36, 100, 20);
    Cbo_SearchField = new QComboBox(g);
    Cbo_SearchField->setObjectName(QStringLiteral("Cbo_SearchField"));
    Cbo_SearchField->setGeometry(124, 34, 240, 22);
    (new QLabel(QStringLiteral("정렬방식 : "), g))->setGeometry(20, 80, 100, 20);
    Cbo_Sort = new QComboBox(g);
    Cbo_Sort->setObjectName(QStringLiteral("Cbo_Sort"));
    Cbo_Sort->setGeometry(124, 78, 240, 22);
    // The order of the items fixes the index meaning: 0 is ascending, 1 is descending.
    Cbo_Sort->addItems({QStringLiteral("오름차순"), QStringLiteral("내림차순")});
    Cbo_Sort->setCurrentIndex(0);
    OKBtn = new QPushButton(QStringLiteral("정렬"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(224, 156, 80, 28);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(310, 156, 80, 28);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
}

void TDBSortFrm::LoadFieldNames()
{
    Cbo_SearchField->clear();
    if (DataGrid && DataGrid->DataSet())
        for (const plat::db::FieldDef &f : DataGrid->DataSet()->fieldDefs())
            Cbo_SearchField->addItem(f.name);
    // The first field is chosen when there is one; -1 leaves no choice when there is no grid, no
    // data set or no field.
    Cbo_SearchField->setCurrentIndex(Cbo_SearchField->count() > 0 ? 0 : -1);
}

// Nothing is checked on confirm.
void TDBSortFrm::OKBtnClick() { accept(); }
