/*
 * Builds the contact dialog: two group boxes of selectable labels and a button. All of their texts
 * come from the About section of IniFileName, and the button opens the reseller page. The
 * constructor creates every widget before LoadContactTexts fills them. The form font is applied
 * last, after the texts are set. Btn_OfflineClick reads only m_resellerUrl, which LoadContactTexts
 * stored from the same section.
 */
#include "desktop/CallFrm.h"

#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCallFrm::TCallFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CallFrm"));
    setWindowTitle(QStringLiteral("문의처"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(433, 331);
    setFont(QFont(QStringLiteral("굴림체")));
    auto *lay = new QVBoxLayout(this);
    // Makes one label under parent and adds it to layout l. Its text can be selected with the
    // mouse, so an address or number can be copied out.
    const auto label = [](QWidget *parent, QLayout *l, const char *name) {
        auto *x = new QLabel(parent);
        x->setObjectName(QLatin1String(name));
        x->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(x);
        return x;
    };
    Grb_a_call = new QGroupBox(this);
    Grb_a_call->setObjectName(QStringLiteral("Grb_a_call"));
    auto *a = new QVBoxLayout(Grb_a_call);
    lbl_CollectCall = label(Grb_a_call, a, "lbl_CollectCall");
    // Only the collect-call line is enlarged. It starts from the label's own font, so the family
    // is kept and only size 14 and bold are added.
    QFont big = lbl_CollectCall->font();
    big.setPointSize(14);
    big.setBold(true);
    lbl_CollectCall->setFont(big);
    lbl_a_addr = label(Grb_a_call, a, "lbl_a_addr");
    lbl_a_tel = label(Grb_a_call, a, "lbl_a_tel");
    lbl_a_fax = label(Grb_a_call, a, "lbl_a_fax");
    lbl_a_email = label(Grb_a_call, a, "lbl_a_email");
    lbl_a_home1 = label(Grb_a_call, a, "lbl_a_home1");
    lbl_a_home2 = label(Grb_a_call, a, "lbl_a_home2");
    lay->addWidget(Grb_a_call);
    Grb_b_call = new QGroupBox(this);
    Grb_b_call->setObjectName(QStringLiteral("Grb_b_call"));
    auto *b = new QVBoxLayout(Grb_b_call);
    lbl_b_addr = label(Grb_b_call, b, "lbl_b_addr");
    lbl_b_tel = label(Grb_b_call, b, "lbl_b_tel");
    lbl_b_fax = label(Grb_b_call, b, "lbl_b_fax");
    lay->addWidget(Grb_b_call);
    Btn_Offline = new QPushButton(this);
    Btn_Offline->setObjectName(QStringLiteral("Btn_Offline"));
    lay->addWidget(Btn_Offline, 0, Qt::AlignRight);
    connect(Btn_Offline, &QPushButton::clicked, this, [this] { Btn_OfflineClick(); });
    // Must follow the creation of every label and the button, since LoadContactTexts writes
    // through each of these pointers.
    LoadContactTexts();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TCallFrm::LoadContactTexts()
{
    const QString s = QStringLiteral("About");
    // The lambda captures the section name by reference, which is safe because it is used only
    // within this method.
    const auto text = [&](const char *key) { return ReadIniString(IniFileName, s, QLatin1String(key)); };
    lbl_CollectCall->setText(text("CollectCall"));
    Grb_a_call->setTitle(text("A_CALL"));
    lbl_a_addr->setText(text("A_ADDR"));
    lbl_a_tel->setText(text("A_TEL"));
    lbl_a_fax->setText(text("A_FAX"));
    lbl_a_email->setText(text("A_EMAIL"));
    lbl_a_home1->setText(text("A_URL1"));
    lbl_a_home2->setText(text("A_URL2"));
    Grb_b_call->setTitle(text("B_CALL"));
    lbl_b_addr->setText(text("B_ADDR"));
    lbl_b_tel->setText(text("B_TEL"));
    lbl_b_fax->setText(text("B_FAX"));
    Btn_Offline->setText(text("C_CALL"));
    // C_URL is never shown; it is kept for the offline button and for ResellerURL.
    m_resellerUrl = text("C_URL");
}

void TCallFrm::Btn_OfflineClick()
{
    // The wait cursor covers only the shellOpen call. The dialog closes whether or not the page
    // opened, and a failure gives no message here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plat::shellOpen(m_resellerUrl);
    QApplication::restoreOverrideCursor();
    close();
}
