#pragma once
// The about box: texts and the home-page link from Label.Dat and the
// program's intro picture.
#include <QDialog>

class QLabel;
class QPushButton;
class TLabel_TzIO;

class TZelAbout : public QDialog {
    Q_OBJECT
public:
    explicit TZelAbout(QWidget *parent = nullptr);

    QLabel *Version;
    QLabel *Update;
    QLabel *CopyRight;
    TLabel_TzIO *Label_TzIO1; // the home-page address
    QLabel *Label_TzIO2;      // its caption
    QPushButton *CloseBtn;
    QLabel *Image1;

    void FormInitialize();
    // A press on the address opens it.
    void Label_TzIO1MouseDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
