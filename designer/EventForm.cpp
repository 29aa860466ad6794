/*
 * A dialog that shows a web page named in the Event section of the program's ini file, with a
 * check box and a list of day counts for hiding it. The ini section also gives the window size and
 * the day counts to offer. Every way of closing passes through done(), which once calls
 * Button1Click and then returns Accepted. Button1Click writes a hide-until day number to the
 * registry only when the box is checked.
 */
#include "designer/EventForm.h"

#include "desktop/WebBrowser.h"
#include "platform/Convert.h"
#include "sheet/QV_Commlib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TEventForm::TEventForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EventForm"));
    setWindowTitle(QStringLiteral("이벤트"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(442, 446);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new TWebBrowser(this);
    lay->addWidget(WebBrowser1, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(41);
    auto *h = new QHBoxLayout(panel);
    Chk_Popup = new QCheckBox(QStringLiteral("팝업창"), panel);
    Chk_Popup->setObjectName(QStringLiteral("Chk_Popup"));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Default day counts, replaced when the ini gives a HideDay list.
    ComboBox1->addItems({QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("15")});
    ComboBox1->setCurrentIndex(0);
    Label1 = new QLabel(QStringLiteral("일 동안 감추기"), panel);
    Button1 = new QPushButton(QStringLiteral("확인"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    h->addWidget(Chk_Popup);
    h->addWidget(ComboBox1);
    h->addWidget(Label1);
    h->addStretch(1);
    h->addWidget(Button1);
    lay->addWidget(panel);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TEventForm::FormCreate()
{
    m_regKey = QStringLiteral("Software\\VARNEX\\Vellora");
    const QString section = QStringLiteral("Event");
    const QString url = ReadIniString(IniFileName, section, QStringLiteral("EventURL"));
    QString days = ReadIniString(IniFileName, section, QStringLiteral("HideDay"));
    // A missing or non-numeric size reads as 0 and keeps the current size.
    const int w = plat::StrToIntDef(ReadIniString(IniFileName, section, QStringLiteral("Width")), 0);
    const int h = plat::StrToIntDef(ReadIniString(IniFileName, section, QStringLiteral("Height")), 0);
    // A size the key does not give keeps the window's own.
    resize(w > 0 ? w : width(), h > 0 ? h : height());
    WebBrowser1->Navigate(url);
    if (!days.isEmpty()) {
        ComboBox1->clear();
        // Each pass takes one comma-separated token off days, so "1, 3, 7" gives the items 1, 3
        // and 7 and the loop ends when nothing is left.
        while (!days.isEmpty())
            ComboBox1->addItem(SplitToken(days, QStringLiteral(",")).trimmed());
        ComboBox1->setCurrentIndex(0);
    }
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TEventForm::Button1Click()
{
    if (ComboBox1->count() > 0 && Chk_Popup->isChecked()) {
        // A non-numeric choice counts as 0 days, which stores today's day number.
        const int days = plat::StrToIntDef(ComboBox1->currentText(), 0);
        WriteRegString(m_regKey, QStringLiteral("HideEvent"),
                       QString::number(HideDayNumber(QDate::currentDate()) + days), HKEY_LOCAL_MACHINE);
    }
}

void TEventForm::done(int r)
{
    // Closing in any way stores the choice and answers OK.
    if (!m_stored) {
        // Set before the store, so a second done() call does not write the registry again.
        m_stored = true;
        Button1Click();
    }
    QDialog::done(Accepted);
}
