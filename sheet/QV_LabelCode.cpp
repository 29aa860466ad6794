/*
 * Panel widget that paints a label-sheet thumbnail. paintEvent draws the bevelled panel and fills
 * its inside unless the parent's background is kept, then passes a plat::Canvas to DrawLabelSheet.
 * DrawLabelSheet scales the LabelSize record to fit and draws the page, the cells, the background
 * picture and the two texts. Setters store a value and schedule a repaint; the font and the
 * label-code brush repaint through their onChange callbacks. Mouse events go out as plat notify
 * events, and OnClick is built from a left press and release inside the widget.
 */
#include "sheet/QV_LabelCode.h"

#include "sheet/PanelBevels.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using plat::Round;

TQV_LabelCode::TQV_LabelCode(QWidget *parent)
    : QWidget(parent)
{
    setProperty("vlClassName", QStringLiteral("TQV_LabelCode"));
    resize(185, 41);
    FFont.SetName(QStringLiteral("Arial"));
    // Edits made through Font() repaint the panel through this callback.
    FFont.onChange = [this] { update(); };
    FBrushLabelCnt.SetColor(plat::clWhite);
    FBrushLabelCnt.SetStyle(plat::bsSolid);
    FBrushLabelCode.SetColor(plat::clWhite);
    FBrushLabelCode.SetStyle(plat::bsSolid);
    FBrushLabelCode.onChange = [this] { update(); };
}

void TQV_LabelCode::SetColor(plat::TColor color)
{
    FColor = color;
    update();
}

void TQV_LabelCode::SetParentBackground(bool on)
{
    FParentBackground = on;
    update();
}

void TQV_LabelCode::SetBevelInner(TPanelBevel bevel)
{
    FBevelInner = bevel;
    update();
}

void TQV_LabelCode::SetBevelOuter(TPanelBevel bevel)
{
    FBevelOuter = bevel;
    update();
}

void TQV_LabelCode::SetBevelWidth(int width)
{
    // Widths below 1 are raised to 1, so 0 or -3 becomes 1.
    FBevelWidth = std::max(1, width);
    update();
}

namespace {

// Schedules a repaint only when the value actually changes, so setting the same value twice costs
// nothing.
template <class T>
void storeAndRepaint(QWidget *w, T &field, T value)
{
    if (field != value) {
        field = value;
        w->update();
    }
}

} // namespace

void TQV_LabelCode::SetDrawFlag(bool flag) { storeAndRepaint(this, FDrawFlag, flag); }
void TQV_LabelCode::SetLabelMargin(uint16_t margin) { storeAndRepaint(this, FLabelMargin, margin); }
void TQV_LabelCode::SetFontLabelCntRatio(uint16_t ratio) { storeAndRepaint(this, FFontLabelCntRatio, ratio); }
void TQV_LabelCode::SetOutLabelCntFlag(bool flag) { storeAndRepaint(this, FOutLabelCntFlag, flag); }
void TQV_LabelCode::SetOutLabelCodeFlag(bool flag) { storeAndRepaint(this, FOutLabelCodeFlag, flag); }
void TQV_LabelCode::SetLabelCodeColor(plat::TColor color) { storeAndRepaint(this, FLabelCodeColor, color); }

void TQV_LabelCode::SetBackImage(const SheetPicture &picture)
{
    FBackImage.Picture.Assign(picture);
    update();
}

void TQV_LabelCode::DrawLabelSheet(plat::Canvas &canvas)
{
    if (!FDrawFlag)
        return;
    const TLabelSize &ls = LabelSize;
    const int W = width(), H = height(), B = FBevelWidth;

    // Total inset across one axis: two bevel widths and one margin on each side, e.g. B=1 and
    // margin 1 give c=6.
    const int c = 4 * B + 2 * FLabelMargin;
    // Pixels per stock unit: the smaller of the width and height ratios wins, so the whole page
    // fits. On the default 185×41 panel a portrait page is limited by the 35 pixels of height.
    const double f = std::min((W - c) / ls.PageWidth, (H - c) / ls.PageHeight);
    // Left edge: half the unused width plus one side's inset (2B + margin). E.g. 179 free pixels
    // and a 25-pixel page give 77 + 3 = 80.
    const int pl = Round((W - c - ls.PageWidth * f) / 2) + 2 * B + FLabelMargin;
    const int pt = Round((H - c - ls.PageHeight * f) / 2) + 2 * B + FLabelMargin;

    FBrush.SetColor(ls.Color);
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    canvas.Font() = FFont;
    // Page corners in pixels; the cells below are placed relative to its top-left.
    const QRect page(QPoint(pl, pt), QPoint(pl + Round(ls.PageWidth * f), pt + Round(ls.PageHeight * f)));
    canvas.Rectangle(page.left(), page.top(), page.right(), page.bottom());

    const int cw = Round(ls.Width * f), ch = Round(ls.Height * f);
    for (int row = 0; row < ls.Rows; ++row) {
        for (int col = 0; col < ls.Columns; ++col) {
            // Cell offset = margin plus (spacing + size) per step, all scaled by f. E.g.
            // LeftMargin 5, Width 60, HorizSpace 3 and column 2 give 5 + 63·2 = 131 units before
            // scaling.
            const int x = Round(f * ls.LeftMargin + f * (ls.HorizSpace + ls.Width) * col);
            const int y = Round(f * ls.TopMargin + f * (ls.VertSpace + ls.Height) * row);
            const int x1 = pl + x, y1 = pt + y, x2 = x1 + cw, y2 = y1 + ch;
            switch (ls.Shape) {
            case stRectangle:
                canvas.Rectangle(x1, y1, x2, y2);
                break;
            case stRoundRect: {
                // The radius is taken as pixels, unscaled.
                const int r = Round(ls.RectangleRadius);
                canvas.RoundRect(x1, y1, x2, y2, r, r);
                break;
            }
            case stEllipse:
            case stCircle:
                canvas.Ellipse(x1, y1, x2, y2);
                break;
            // Any other shape draws no cells, though the page, picture and texts still appear.
            default:
                break;
            }
        }
    }

    const SheetPicture &pic = FBackImage.Picture;
    // The picture is stretched over the page, one pixel short at the right and bottom. A bitmap
    // takes precedence over a metafile, and with neither nothing is drawn.
    const QRect art(page.topLeft(), QPoint(page.right() - 1, page.bottom() - 1));
    if (!pic.Bitmap().isNull())
        canvas.StretchDraw(art, pic.Bitmap());
    else if (!pic.Metafile().Empty())
        canvas.StretchDraw(art, pic.Metafile());

    if (FOutLabelCntFlag) {
        canvas.Brush() = FBrushLabelCnt;
        // Size is a percentage of the panel height, e.g. 40 % of 41 pixels gives 16.
        canvas.Font().SetSize(Round(FFontLabelCntRatio * H / 100.0));
        // Labels per sheet (columns × rows), centred on the whole panel rather than on the page.
        const QString text = QString::number(int(ls.Columns) * int(ls.Rows));
        const QSize ext = canvas.TextExtent(text);
        canvas.TextOut(Round((W - ext.width()) / 2.0), Round((H - ext.height()) / 2.0), text);
    }
    if (FOutLabelCodeFlag) {
        canvas.Brush() = FBrushLabelCode;
        canvas.Font().SetSize(Round(FFontLabelCodeRatio * H / 100.0));
        canvas.Font().SetColor(FLabelCodeColor);
        const QSize ext = canvas.TextExtent(ls.LabelCode);
        // Bottom-anchored: panel height minus pt minus text height, lifted by 10 % of the scaled
        // page height plus 1. E.g. H=41, pt=3, text 8 and page 30 give 30 − 4 = 26.
        const int y = (H - pt - ext.height()) - Round(ls.PageHeight * f * 10 / 100 + 1);
        canvas.TextOut(Round((W - ext.width()) / 2.0), y, ls.LabelCode);
    }
}

void TQV_LabelCode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The panel of the class library: colour, outer and inner bevels; its
    // caption stays empty.
    const QRect r = DrawPanelBevels(p, rect(), PanelBevel(FBevelOuter), PanelBevel(FBevelInner), FBevelWidth, FColor);
    // Fills only the area inside the bevels that DrawPanelBevels returns.
    if (!FParentBackground)
        p.fillRect(r, plat::toQColor(plat::ColorToRGB(FColor)));

    plat::Canvas canvas(p);
    DrawLabelSheet(canvas);
}

void TQV_LabelCode::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    repaint();
    plat::fire(OnMouseEnter, this);
    setCursor(Qt::PointingHandCursor);
}

void TQV_LabelCode::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    repaint();
    plat::fire(OnMouseLeave, this);
    unsetCursor();
}

void TQV_LabelCode::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click, but every button fires OnMouseDown.
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    plat::fire(OnMouseDown, this);
}

void TQV_LabelCode::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the armed left press, a left release and the release point inside the widget.
    // The flag is cleared on every release.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        plat::fire(OnClick, this);
    plat::fire(OnMouseUp, this);
}

void TQV_LabelCode::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only a left double click fires OnDblClick.
    if (event->button() == Qt::LeftButton)
        plat::fire(OnDblClick, this);
}
