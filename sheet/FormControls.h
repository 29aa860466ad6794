#pragma once
// Controls of the forms, made the way the forms lay them out: a parent, an
// object name (the control's name on the form), a text and fixed bounds.
#include <QRect>
#include <QString>
#include <QWidget>

class QComboBox;

// T is a control whose constructor takes its text and its parent (labels,
// buttons, group boxes, radio buttons, check boxes).
template <class T>
T *MakeFormControl(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *control = new T(text, parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// Moves a window (frame included) into the available area of its screen
// when it stands out of it; a window larger than the area keeps its top-left
// corner in it.
void KeepOnScreen(QWidget *window);

// Makes a combo box of numbers (sizes, zooms) editable with its text taken
// as typed: Qt's default completer would turn "5" into "58" of the list.
void MakeTypedNumberBox(QComboBox *box);
