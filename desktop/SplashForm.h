#pragma once
// The splash window shown while the program starts (both programs).
#include <QWidget>

class QFrame;
class QLabel;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Loads "img\intro.jpg" from the program folder (a missing or unreadable
    // file is reported in an error box and leaves the picture empty) and
    // applies the form font of "formlang.dat". Called by the constructor.
    void FormCreate();

    QFrame *Panel1 = nullptr;  // raised panel, bevel 2, fills the window
    QLabel *Image1 = nullptr;  // fills the panel, picture centred
};
