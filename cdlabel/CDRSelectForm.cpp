/*
 * A small always-on-top tool window with two exclusive picture buttons for disc side A and side B.
 * A click checks its button and calls OnSideA or OnSideB; PressSide only checks one. An
 * application-wide event filter hides the window while a dialog is shown and brings it back when
 * the last dialog hides, if ShowWanted allows. Closing is accepted and reported through OnClosed.
 */
#include "cdlabel/CDRSelectForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvane {

// The disc is the smaller side minus 8 px, the hole radius is d/7, and the letter is drawn at d/3
// px in the top 1/2.4 of the disc. At 133 x 76: d = 68, the font is 22 px, and the letter band is
// about 28 px tall.
QPixmap SideButtonPicture(const QString &letter, const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(size.width(), size.height()) - 8;
    const QRectF disc((size.width() - d) / 2.0, (size.height() - d) / 2.0, d, d);
    p.setPen(QPen(QColor(40, 60, 120), 1.5));
    p.setBrush(QColor(200, 215, 240));
    p.drawEllipse(disc);
    p.setBrush(Qt::white);
    p.drawEllipse(disc.center(), d / 7.0, d / 7.0);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(d / 3);
    p.setFont(f);
    p.setPen(QColor(20, 40, 140));
    p.drawText(QRectF(disc.left(), disc.top(), disc.width(), disc.height() / 2.4), Qt::AlignCenter, letter);
    return pm;
}

TCDRSelectForm::TCDRSelectForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CDRSelectForm"));
    setWindowTitle(QStringLiteral("CD-R 라벨 선택"));
    setFixedSize(156, 185);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, 0, 156, 185);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    ScrollBox1->setWidget(content);
    ScrollBox1->setWidgetResizable(true);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);

    // Exclusive, so checking one side unchecks the other.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const auto button = [&](const char *name, const QString &letter) {
        auto *b = new QToolButton(content);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(137, 80);
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(133, 76));
        b->setIcon(QIcon(SideButtonPicture(letter, QSize(133, 76))));
        group->addButton(b);
        column->addWidget(b);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", QStringLiteral("A"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("B"));
    column->addStretch(1);
    SpeedButton1->setChecked(true);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // Installed on the application, so the Show and Hide of every window reach eventFilter.
    qApp->installEventFilter(this);
}

void TCDRSelectForm::SpeedButton1Click()
{
    SpeedButton1->setChecked(true);
    if (OnSideA)
        OnSideA();
}

void TCDRSelectForm::SpeedButton2Click()
{
    SpeedButton2->setChecked(true);
    if (OnSideB)
        OnSideB();
}

void TCDRSelectForm::PressSide(int side)
{
    (side == 2 ? SpeedButton2 : SpeedButton1)->setChecked(true);
}

void TCDRSelectForm::closeEvent(QCloseEvent *e)
{
    // Closing only hides the window.
    e->accept();
    // The owner learns of the close after it is accepted.
    if (OnClosed)
        OnClosed();
}

void TCDRSelectForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through close() so that closeEvent and OnClosed run.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TCDRSelectForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Without a window manager nothing keeps a tool window above its owner.
    raise();
}

namespace {

// A dialog of the program: a window shown modally or a dialog box.
bool isDialogWindow(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    // Counts a window that is modal, or that is a QDialog even if modeless.
    return w && w->isWindow() && (w->isModal() || qobject_cast<const QDialog *>(w));
}

bool anyDialogShown(const QObject *except)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The window whose Hide is being handled is left out, so it does not count itself.
    return std::any_of(windows.begin(), windows.end(),
                       [except](const QWidget *w) { return w != except && w->isVisible() && isDialogWindow(w); });
}

} // namespace

bool TCDRSelectForm::eventFilter(QObject *watched, QEvent *e)
{
    // m_heldBack marks a hide done by this filter, so only those hides are undone. With nested
    // dialogs, the window returns only when the last one hides, and a null ShowWanted means show.
    // The event is never consumed.
    if (watched != this && (e->type() == QEvent::Show || e->type() == QEvent::Hide) && isDialogWindow(watched)) {
        if (e->type() == QEvent::Show && isVisible()) {
            m_heldBack = true;
            hide();
        } else if (e->type() == QEvent::Hide && m_heldBack && !anyDialogShown(watched)) {
            m_heldBack = false;
            if (!ShowWanted || ShowWanted())
                show();
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace sorvane
