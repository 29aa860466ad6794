#pragma once
// The event window: the makers' current event page, shown when the new-job
// dialog opens, which the user may hide for a chosen number of days.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TWebBrowser;

class TEventForm : public QDialog {
    Q_OBJECT
public:
    explicit TEventForm(QWidget *parent = nullptr);

    TWebBrowser *WebBrowser1;
    QCheckBox *Chk_Popup;
    QComboBox *ComboBox1;
    QLabel *Label1;
    QPushButton *Button1;

    // Stores the chosen count of days when asked to.
    void Button1Click();

protected:
    void done(int r) override;

private:
    void FormCreate();
    QString m_regKey;
    bool m_stored = false;
};
