/*
 * Builds the search-and-replace dialog, a tab widget with a search page and a replace page. The
 * search page takes one text, whose pieces are separated by ";"; the replace page takes an old and
 * a new text. One field combo box, owned by the dialog itself, sits over both pages. The caller
 * sets DataGrid and calls LoadFieldNames to fill the combo. OKBtnClick checks the texts of the
 * current page and sets SearchMode (1 search, 2 replace) before accepting, so after exec the
 * caller reads SearchMode, the chosen field and the edits. The confirm button's caption follows
 * the chosen tab.
 */
#include "datalist/DBSearchFrm.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Widget helpers for the two pages; blue is used only for the hint about the ";" separator.
QLabel *label(QWidget *parent, const QString &text, const QRect &r, bool blue = false)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    if (blue)
        l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &r)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    return e;
}

} // namespace

TDBSearchFrm::TDBSearchFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DBSearchFrm"));
    setWindowTitle(QStringLiteral("데이터 검색및 변환"));
    setFixedSize(400, 294);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 384, 236);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("데이터 검색"));
    PageControl1->addTab(TabSheet2, QStringLiteral("데이터 변환"));

    auto *g1 = new QGroupBox(QStringLiteral("데이터 검색"), TabSheet1);
    g1->setGeometry(8, 8, 362, 190);
    label(g1, QStringLiteral("검색할 필드  "), QRect(16, 30, 90, 20));
    label(g1, QStringLiteral("검색 문자 "), QRect(16, 74, 90, 20));
    Edt_SearchText = edit(g1, "Edt_SearchText", QRect(110, 72, 230, 22));
    label(g1, QStringLiteral("(* 다중 검색을 할경우 구분자(;) 이용하면 됩니다. )"), QRect(16, 110, 340, 20), true);

    auto *g2 = new QGroupBox(QStringLiteral("데이터 변환"), TabSheet2);
    g2->setGeometry(8, 8, 362, 190);
    label(g2, QStringLiteral("변환할 필드  "), QRect(16, 30, 90, 20));
    label(g2, QStringLiteral("변환할 문자 "), QRect(16, 74, 90, 20));
    label(g2, QStringLiteral("변환전 문자 : "), QRect(30, 104, 90, 20));
    Edt_BeforeString = edit(g2, "Edt_BeforeString", QRect(120, 102, 220, 22));
    label(g2, QStringLiteral("변환후 문자 : "), QRect(30, 136, 90, 20));
    Edt_AfterString = edit(g2, "Edt_AfterString", QRect(120, 134, 220, 22));

    // One field choice over both pages.
    Cbo_SearchField = new QComboBox(this);
    // The combo's parent is the dialog, not a page, so the same widget and its choice stay in
    // place whichever tab is shown.
    Cbo_SearchField->setObjectName(QStringLiteral("Cbo_SearchField"));
    // These dialog coordinates put the combo on the row of the field label in both group boxes,
    // beside where each page's edits begin.
    Cbo_SearchField->setGeometry(134, 72, 230, 22);

    OKBtn = new QPushButton(QStringLiteral("검색"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(224, 254, 80, 28);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(310, 254, 80, 28);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // The dialog opens on the replace page, and the direct call sets the button caption to match
    // whether or not a change signal fired.
    PageControl1->setCurrentWidget(TabSheet2);
    PageControl1Change();
    // Keeps the combo stacked above the tab widget so a page cannot cover it.
    Cbo_SearchField->raise();
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
}

void TDBSearchFrm::LoadFieldNames()
{
    Cbo_SearchField->clear();
    if (DataGrid && DataGrid->DataSet())
        for (const plat::db::FieldDef &f : DataGrid->DataSet()->fieldDefs())
            Cbo_SearchField->addItem(f.name);
    // Index -1 leaves no choice when there is no grid, no data set or no field.
    Cbo_SearchField->setCurrentIndex(Cbo_SearchField->count() > 0 ? 0 : -1);
}

void TDBSearchFrm::PageControl1Change()
{
    // Compares the current page with TabSheet1, so any page other than search gets the replace
    // caption.
    OKBtn->setText(PageControl1->currentWidget() == TabSheet1 ? QStringLiteral("검색") : QStringLiteral("변환"));
}

void TDBSearchFrm::OKBtnClick()
{
    if (PageControl1->currentWidget() == TabSheet1) {
        // An empty search text shows a message and keeps the dialog open, with SearchMode
        // unchanged.
        if (Edt_SearchText->text().isEmpty()) {
            plat::ShowMessage(QStringLiteral("찾을 문자를 입력 하십시오."));
            return;
        }
        SearchMode = 1;
    } else {
        // Both texts are required on the replace page, so an empty new text cannot be used to
        // delete the old one.
        if (Edt_BeforeString->text().isEmpty()) {
            plat::ShowMessage(QStringLiteral("변환하기를 원하는 문자를 입력 하십시오."));
            return;
        }
        if (Edt_AfterString->text().isEmpty()) {
            plat::ShowMessage(QStringLiteral("변환될 문자를 입력 하십시오."));
            return;
        }
        SearchMode = 2;
    }
    // accept is reached only after SearchMode is set, so a caller seeing Accepted always finds 1
    // or 2 there.
    accept();
}
