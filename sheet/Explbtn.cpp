/*
 * Implements an image button whose look is chosen by FImageState: 0 draws the normal picture over
 * an optional tile (or the disabled picture when the widget is disabled), 1 the focus picture and
 * 2 the pressed picture. Hovering sets state 1 when a focus picture exists, any press sets 2, and
 * leaving returns to the latched Pressed state. OnClick fires only when a left press and a left
 * release both happen inside the button. State and picture changes repaint at once, while the
 * other setters schedule an update.
 */
#include "sheet/Explbtn.h"

#include "platform/Numbers.h"
#include "sheet/QV_Common.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TExplBtn::TExplBtn(QWidget *parent)
    : QWidget(parent)
{
    setProperty("vlClassName", QStringLiteral("TExplBtn"));
    setAttribute(Qt::WA_Hover, false);
    resize(100, 100);
}

TExplBtn::~TExplBtn() = default;

void TExplBtn::sizeToNormalImage()
{
    // An empty normal picture keeps the current size.
    if (FNormalImage.width() > 0 && FNormalImage.height() > 0)
        resize(FNormalImage.size());
    repaint();
}

void TExplBtn::SetNormalImage(const QImage &image)
{
    FNormalImage = image;
    sizeToNormalImage();
}

void TExplBtn::SetFocusImage(const QImage &image)
{
    FFocusImage = image;
    sizeToNormalImage();
}

void TExplBtn::SetPressImage(const QImage &image)
{
    FPressImage = image;
    sizeToNormalImage();
}

void TExplBtn::SetDisableImage(const QImage &image)
{
    FDisableImage = image;
    update();
}

void TExplBtn::SettmpNormalImage(const QImage &image)
{
    FtmpNormalImage = image;
    update();
}

void TExplBtn::SetImageState(int state)
{
    FImageState = state;
    repaint();
}

void TExplBtn::SetPressed(bool pressed)
{
    FPressed = pressed;
    SetImageState(pressed ? 2 : 0);
}

void TExplBtn::SetFBColorFlag(bool flag)
{
    FFBColorFlag = flag;
    update();
}

void TExplBtn::SetFBColor(plat::TColor color)
{
    FFBColor = color;
    repaint();
}

void TExplBtn::SetTransparent(bool transparent)
{
    FTransparent = transparent;
    update();
}

void TExplBtn::SetuseParentTileFlag(bool flag)
{
    FuseParentTileFlag = flag;
    update();
}

void TExplBtn::SetLeftIconFlag(bool flag)
{
    FLeftIconFlag = flag;
    update();
}

void TExplBtn::SetCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void TExplBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect client = rect();
    // Erasing the background: only while there is no normal picture.
    if (FNormalImage.isNull())
        p.fillRect(client, plat::toQColor(plat::clBtnFace));
    p.setFont(font());

    if (FImageState == 1) {
        if (!FFocusImage.isNull())
            p.drawImage(client, FFocusImage);
    } else if (FImageState == 2) {
        if (!FPressImage.isNull())
            p.drawImage(client, FPressImage);
    } else if (isEnabled()) {
        // With LeftIconFlag the tile is read at the button's x and row 0, else at column 0 and the
        // button's y; e.g. with useParentTileFlag, a button at (40, 0) in a horizontal strip shows
        // the tile's columns from 40 on.
        const QPoint tileOrigin = FLeftIconFlag ? QPoint(x(), 0) : QPoint(0, y());
        if (!FtmpNormalImage.isNull()) {
            const QPoint from = FuseParentTileFlag ? tileOrigin : QPoint(0, 0);
            p.drawImage(QPoint(0, 0), FtmpNormalImage, QRect(from, size()));
        }
        if (!FNormalImage.isNull()) {
            if (FTransparent)
                p.drawImage(client,
                            WithTransparentColor(FNormalImage, FNormalImage.pixel(0, FNormalImage.height() - 1)));
            else
                p.drawImage(client, FNormalImage);
        }
    } else if (!FDisableImage.isNull()) {
        p.drawImage(client, FDisableImage);
    }

    // A 16 by 4 bar, centred, its top 7 pixels above the bottom: for a 40 by 30 button it covers x
    // 12 to 27 and y 23 to 26.
    if (FFBColorFlag)
        p.fillRect(QRect(plat::Round((width() - 16) / 2.0), height() - 7, 16, 4), plat::toQColor(FFBColor));

    if (!FCaption.isEmpty()) {
        const QFontMetrics fm(font());
        const int tx = plat::Round((width() - fm.horizontalAdvance(FCaption)) / 2.0);
        const int ty = plat::Round((height() - fm.height()) / 2.0);
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        p.drawText(tx, ty + fm.ascent(), FCaption);
    }
}

void TExplBtn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    SetImageState(FFocusImage.isNull() ? 0 : 1);
    setCursor(Qt::PointingHandCursor);
    plat::fire(OnMouseEnter, this);
}

void TExplBtn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    SetImageState(FPressed ? 2 : 0);
    unsetCursor();
    plat::fire(OnMouseLeave, this);
}

void TExplBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FMouseDown = true;
    // Any button shows the pressed picture, but only a left press can lead to a click.
    SetImageState(2);
    QWidget::mousePressEvent(event);
}

void TExplBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Released outside: back to normal even when Pressed is set; released inside keeps the current
    // state, or the pressed one when latched.
    if (!inside)
        FImageState = 0;
    else if (FPressed)
        FImageState = 2;
    repaint();
    QWidget::mouseReleaseEvent(event);
    // Computed before FMouseDown is cleared; a release of another button leaves a pending left
    // press in place.
    const bool click = FMouseDown && inside && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        FMouseDown = false;
    if (click)
        plat::fire(OnClick, this);
}

void TExplBtn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
