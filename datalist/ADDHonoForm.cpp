/*
 * Builds a modal dialog that asks for a field, chosen from a combo box, and a line of honorific
 * text. It closes with the OK result only when both are filled in. The constructor lays out the
 * widgets, sends the add button to OKBtnClick and the cancel button to a cancel result, then
 * applies the form font. The caller fills Cbo_FieldLists before running the dialog and reads both
 * controls afterwards.
 */
#include "datalist/ADDHonoForm.h"

#include "platform/Dialogs.h"
#include "sheet/QV_Commlib.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TADDHonoForm::TADDHonoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ADDHonoForm"));
    setWindowTitle(QStringLiteral("존칭추가"));
    // The customize hint turns off the default title-bar buttons and only the title is added back,
    // so the dialog ends through its two buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("존칭추가"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("필드선택 :"), group), 0, 0);
    Cbo_FieldLists = new QComboBox(group);
    grid->addWidget(Cbo_FieldLists, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("존칭 : "), group), 1, 0);
    Edt_ADDHono = new QLineEdit(group);
    grid->addWidget(Edt_ADDHono, 1, 1);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("추가"), this);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    FormCreate();
}

void TADDHonoForm::FormCreate()
{
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TADDHonoForm::OKBtnClick()
{
    // An index of -1 means nothing is chosen, and an item with empty text is refused too, so mrOk
    // never comes with an empty field name.
    if (Cbo_FieldLists->currentIndex() < 0 || Cbo_FieldLists->currentText().isEmpty()) {
        plat::ShowMessage(QStringLiteral("선택된 필드가 없습니다. 먼저 필드를 선택 하십시오."));
        return;
    }
    if (Edt_ADDHono->text().isEmpty()) {
        plat::ShowMessage(QStringLiteral("존칭추가 내용이 없습니다. 먼저 내용을 입력 하십시오."));
        return;
    }
    done(plat::mrOk);
}

void TADDHonoForm::keyPressEvent(QKeyEvent *event)
{
    // Escape gives the same cancel result as the cancel button, and every other key goes on to
    // QDialog.
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}
