#pragma once
// The line width dialog: one width (1..99) that the main window gives to
// every selected object. Its captions come from Label.dat [LineSetForm].
#include "platform/Component.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TLineSetForm : public QDialog, public plat::Component {
public:
    explicit TLineSetForm(QWidget *parent = nullptr);
    QString className() const override { return QStringLiteral("TLineSetForm"); }
    QLabel *LineWidth = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
};
