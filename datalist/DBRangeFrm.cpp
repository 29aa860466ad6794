/*
 * Builds the print range dialog: a start and an end record number in two spin boxes, plus confirm
 * and cancel buttons. The caller sets DataGrid and calls SetRecordLimits, which caps both boxes at
 * the grid data set's record count. While the dialog is open, raising the start raises the end's
 * minimum, so the range cannot run backwards. Confirming only accepts the dialog, and the caller
 * then reads Spe_Start and Spe_End.
 */
#include "datalist/DBRangeFrm.h"

#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TDBRangeFrm::TDBRangeFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DBRangeFrm"));
    setWindowTitle(QStringLiteral("인쇄범위 설정"));
    setFixedSize(266, 150);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);
    auto *g = new QGroupBox(QStringLiteral("인쇄범위 설정"), this);
    g->setGeometry(8, 8, 250, 96);
    const auto spin = [g](const char *name, int top) {
        auto *s = new QSpinBox(g);
        s->setObjectName(QLatin1String(name));
        // The wide upper bound is a placeholder until SetRecordLimits narrows it to the list's
        // record count.
        s->setRange(1, 999999999);
        s->setValue(1);
        s->setGeometry(110, top, 120, 22);
        return s;
    };
    (new QLabel(QStringLiteral("시작 위치 : "), g))->setGeometry(20, 30, 90, 20);
    Spe_Start = spin("Spe_Start", 28);
    (new QLabel(QStringLiteral("끝 위치 : "), g))->setGeometry(20, 62, 90, 20);
    Spe_End = spin("Spe_End", 60);
    OKBtn = new QPushButton(QStringLiteral("검색"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(92, 114, 80, 28);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(178, 114, 80, 28);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Spe_Start, &QSpinBox::valueChanged, this, [this] { Spe_StartChange(); });
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
}

void TDBRangeFrm::SetRecordLimits()
{
    const int count = DataGrid && DataGrid->DataSet() ? DataGrid->DataSet()->recordCount() : 0;
    // With an empty list nothing can be entered.
    Spe_Start->setMaximum(std::max(count, Spe_Start->minimum()));
    Spe_End->setMaximum(std::max(count, Spe_End->minimum()));
    Spe_Start->setEnabled(count > 0);
    Spe_End->setEnabled(count > 0);
    OKBtn->setEnabled(count > 0);
}

// Keeps end at or above start: moving the start to 5 sets the end's minimum to 5, so an end of 3
// is pulled up to 5.
void TDBRangeFrm::Spe_StartChange() { Spe_End->setMinimum(Spe_Start->value()); }

void TDBRangeFrm::OKBtnClick() { accept(); }
