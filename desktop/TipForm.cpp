/*
 * Builds the tips window and switches a stacked widget between two pages: a scrolling list of tip
 * titles and a browser showing one tip's HTML page from the Help folder. Tips come from the INI
 * file's HelpTipFile section when its ItemCount is positive, and otherwise from the built-in
 * table. FormCreate sets the count and leaves no tip current. The first show builds the list
 * labels. Clicking a label, Next or Previous selects a tip, brings the browser to the front and
 * loads the tip's page.
 */
#include "desktop/TipForm.h"

#include "platform/Convert.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

namespace {

struct BuiltInTip {
    const char *title;
    const char *page;
};
// Each entry pairs a list title with a page name that is loaded as Help/<page>.htm; entry n-1 is
// tip n.
const BuiltInTip kBuiltInTips[] = {
    {"글자입력", "Text"},
    {"글자폰트/크기 바꾸기", "Font"},
    {"글자첨가, 삭제/수정", "Modify"},
    {"그림삽입", "Img"},
    {"세로글자입력", "Vertical"},
    {"표 만들기", "Table"},
    {"표 속성 사용법", "TableProperty"},
    {"문자표(특수문자) 입력", "SpecialChar"},
    {"바코드 만들기", "Barcode"},
    {"일련번호 입력", "Serial"},
    {"인쇄(같은 내용 인쇄하기)", "Print"},
    {"인쇄(인쇄범위 설명)", "PrintArea"},
    {"인쇄(여백수정)", "PrintMargin"},
};
constexpr int kBuiltInCount = int(std::size(kBuiltInTips));
const QString kSection = QStringLiteral("HelpTipFile");

} // namespace

// A frameless tool window, so the class draws its own header, close button included.
TTipForm::TTipForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TipForm"));
    // Closing only hides the window, so the same form and its built list can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    auto *h = new QHBoxLayout(Panel1);
    h->setContentsMargins(4, 2, 2, 2);
    Label1 = new QLabel(QStringLiteral("도움말 Tip"), Panel1);
    Label1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    const auto button = [this](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("≡"), QStringLiteral("도움말 Tip 목록"));
    Spd_Previous = button(QStringLiteral("Spd_Previous"), QStringLiteral("◀"), QStringLiteral("이전"));
    Spd_Next = button(QStringLiteral("Spd_Next"), QStringLiteral("▶"), QStringLiteral("다음"));
    QToolButton *closeBtn = button(QStringLiteral("SpeedButton1"), QStringLiteral("X"), QStringLiteral("닫기"));
    h->addWidget(Label1, 1);
    h->addWidget(SpeedButton2);
    h->addWidget(Spd_Previous);
    h->addWidget(Spd_Next);
    h->addWidget(closeBtn);
    lay->addWidget(Panel1);

    Pages = new QStackedWidget(this);
    ScrollBox1 = new QScrollArea(Pages);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    auto *list = new QWidget;
    list->setStyleSheet(QStringLiteral("background: #F0FAFF"));
    ScrollBox1->setWidget(list);
    RxRichEdit1 = new QTextBrowser(Pages);
    RxRichEdit1->setObjectName(QStringLiteral("RxRichEdit1"));
    RxRichEdit1->setStyleSheet(QStringLiteral("background: #F0FAFF"));
    Pages->addWidget(ScrollBox1);
    Pages->addWidget(RxRichEdit1);
    lay->addWidget(Pages, 1);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedSize(1, 1); // only takes the focus away from the page
    lay->addWidget(Edit1);

    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Spd_Previous, &QToolButton::clicked, this, [this] { Spd_PreviousClick(); });
    connect(Spd_Next, &QToolButton::clicked, this, [this] { Spd_NextClick(); });
    connect(closeBtn, &QToolButton::clicked, this, &QWidget::close);
    // The header strip and its label are filtered so that dragging them moves the window; see
    // eventFilter.
    Panel1->installEventFilter(this);
    Label1->installEventFilter(this);
    FormCreate();
}

void TTipForm::FormCreate()
{
    resize(240, 146);
    m_current = 1;
    // A missing or non-numeric ItemCount reads as 0, which selects the built-in table below.
    m_count = plat::StrToIntDef(ReadIniString(IniFileName, kSection, QStringLiteral("ItemCount")), 0);
    m_fromIni = true;
    if (m_count <= 0) {
        m_fromIni = false;
        m_count = kBuiltInCount;
    }
    // Runs while m_current is still 1: with 13 tips, Next is enabled and Previous is disabled.
    updateButtons();
    Pages->setCurrentWidget(ScrollBox1);
    // 0 means that no tip is current yet: ShowTip on the first show returns at once, and the first
    // Next moves to tip 1.
    m_current = 0;
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

QString TTipForm::TipPage(int n) const
{
    // INI tips: key ItemN of the section holds the page name of tip n.
    if (m_fromIni)
        return ReadIniString(IniFileName, kSection, QStringLiteral("Item%1").arg(n));
    return n >= 1 && n <= kBuiltInCount ? QString::fromUtf8(kBuiltInTips[n - 1].page) : QString();
}

QString TTipForm::TipTitle(int n) const
{
    // The title is stored in the same section with the page name as its key, so it depends on
    // TipPage.
    if (m_fromIni)
        return ReadIniString(IniFileName, kSection, TipPage(n));
    return n >= 1 && n <= kBuiltInCount ? QString::fromUtf8(kBuiltInTips[n - 1].title) : QString();
}

bool TTipForm::ListInFront() const
{
    return Pages->currentWidget() == ScrollBox1;
}

void TTipForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is built once, on the first show, after the constructor has settled the count.
    if (!m_listBuilt) {
        m_listBuilt = true;
        BuildTipList();
    }
    ShowTip();
}

void TTipForm::BuildTipList()
{
    QWidget *list = ScrollBox1->widget();
    // Removes the labels of an earlier build so that a repeated call does not stack duplicates.
    qDeleteAll(m_labels);
    m_labels.clear();
    for (int n = 1; n <= m_count; ++n) {
        auto *l = new QLabel(TipTitle(n), list);
        l->setObjectName(QStringLiteral("Tip%1").arg(n));
        // The tag carries the tip number that eventFilter reads back on a click.
        l->setProperty("tag", n);
        QFont f(QStringLiteral("돋움체"));
        f.setPointSize(10);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: blue"));
        // Rows are 26 pixels apart: tip 1 sits at y 20 and tip 13 at y 332.
        l->move(20, 26 * n - 6);
        l->adjustSize();
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        // The list is built while the window is being shown.
        l->show();
        m_labels << l;
    }
    // Labels placed with move() do not size their parent, so the list height is set here: 26*13+20
    // = 358 for the built-in tips.
    list->setMinimumHeight(26 * m_count + 20);
}

void TTipForm::ShowTip()
{
    if (m_current < 1)
        return;
    const QString page = TipPage(m_current);
    const QString file = plat::findNoCase(plat::programFolder(),
                                          QStringLiteral("Help/") + plat::toLocalPath(page) + QStringLiteral(".htm"));
    // An empty page name or a missing file leaves the previous page and m_loaded unchanged.
    if (page.isEmpty() || file.isEmpty() || !QFileInfo(file).isFile())
        return;
    RxRichEdit1->setSource(QUrl::fromLocalFile(file));
    m_loaded = file;
    Edit1->setFocus();
}

void TTipForm::updateButtons()
{
    // Next stays enabled below the last tip and Previous from tip 2 on, so with m_current at 0
    // only Next is enabled.
    Spd_Next->setEnabled(m_current < m_count);
    Spd_Previous->setEnabled(m_current >= 2);
}

void TTipForm::SelectTip(int n)
{
    Pages->setCurrentWidget(RxRichEdit1);
    m_current = n;
    ShowTip();
    updateButtons();
}

void TTipForm::Spd_NextClick()
{
    Pages->setCurrentWidget(RxRichEdit1);
    // At the last tip the browser is still brought forward, showing the page already loaded.
    if (m_current < m_count) {
        ++m_current;
        ShowTip();
    }
    updateButtons();
}

void TTipForm::Spd_PreviousClick()
{
    Pages->setCurrentWidget(RxRichEdit1);
    if (m_current > 1) {
        --m_current;
        ShowTip();
    }
    updateButtons();
}

void TTipForm::SpeedButton2Click()
{
    // Only swaps the pages; the current tip and the buttons stay as they are, so Next resumes from
    // that tip.
    Pages->setCurrentWidget(ScrollBox1);
}

void TTipForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // OnClosed runs after the base handler, and only when it is set.
    if (OnClosed)
        OnClosed();
}

bool TTipForm::eventFilter(QObject *watched, QEvent *event)
{
    // Tip labels are recognised by their membership in m_labels, so Label1 falls through to the
    // header handling.
    if (auto *l = qobject_cast<QLabel *>(watched); l && m_labels.contains(l)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            SelectTip(l->property("tag").toInt());
            // A release, not a press, selects the tip; other events on a tip label pass on
            // unhandled.
            return true;
        }
        return false;
    }
    // The header moves the window as a caption would.
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove;
    if (mouse && (watched == Panel1 || watched == Label1)) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            // Keeps the offset from the frame's top-left corner to the cursor so that the window
            // follows without jumping.
            m_dragFrom = m->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            // Moves only while the left button is held: the new top-left is the cursor position
            // minus the stored offset.
            move(m->globalPosition().toPoint() - m_dragFrom);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
