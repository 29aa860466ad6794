/*
 * Builds the line width dialog. Its title, label and button captions come from the LineSetForm
 * section of Label.Dat in the program folder. The spin box allows 1 to 99 and starts at 5. OK and
 * Cancel finish with plat::mrOk and plat::mrCancel, and the caller reads SpinEdit1.
 */
#include "objects/LineSet_Frm.h"

#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TLineSetForm::TLineSetForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), plat::Component(nullptr)
{
    setObjectName(QStringLiteral("LineSetForm"));
    setName(QStringLiteral("LineSetForm"));
    setFixedSize(263, 84);
    const QString ini = ProgramFolder + QStringLiteral("Label.Dat");
    // Each caption is read by its key from the same file and section.
    const auto text = [&](const char *key) { return ReadIniString(ini, QStringLiteral("LineSetForm"), QLatin1String(key)); };
    setWindowTitle(text("FormCaption"));
    LineWidth = MakeFormControl<QLabel>(this, QStringLiteral("LineWidth"), text("LineWidth"), QRect(16, 16, 90, 18));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 99);
    SpinEdit1->setValue(5);
    SpinEdit1->setGeometry(112, 13, 60, 22);
    // Two characters matches the upper bound of 99. If the spin box has no child QLineEdit, this
    // step is skipped.
    if (auto *edit = SpinEdit1->findChild<QLineEdit *>())
        edit->setMaxLength(2);
    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), text("OkBtn"), QRect(84, 50, 80, 26));
    OkBtn->setDefault(true);
    CancelBtn = MakeFormControl<QPushButton>(this, QStringLiteral("CancelBtn"), text("CancelBtn"), QRect(172, 50, 80, 26));
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}
