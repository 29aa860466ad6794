/*
 * Implements the print-preview dialog for CD labels. SetSheet turns a label geometry into a page
 * size and cell rectangles in millimetres. composePage draws the A-side, B-side or jacket pictures
 * (made by BuildSidePicture) into a page image at the current zoom. PageBitmap caches that image
 * and rebuilds it only when the zoom differs from the one it was built at; SetSheet forces a
 * rebuild by resetting that zoom to -1. The inner PaintBox paints background and cached page, and
 * clicks and buttons switch the zoom, then lay out and repaint.
 */
#include "cdlabel/CDRPreview_Frm.h"

#include "cdlabel/MainForm.h"
#include "cdlabel/QV_CDRForm.h"
#include "desktop/ToolCursor.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/PrinterList.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_LabelPreview.h"
#include "sheet/UpdatesLock.h"
#include "sheet/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace sorvane {

namespace {

// Screen cursor 4: the preview's zoom cursor.
constexpr plat::TCursor crZoomInOut = 4;
// Room a mini-disc cell's picture keeps around the cell (mm).
constexpr double kCellBleed = 2.0;

// Makes an auto-raised, text-only tool button owned by parent and appends it to row.
QToolButton *toolButton(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
}

} // namespace

// Sizes the picture from millimetres in screen pixels, never below 1 x 1. A mini-sheet grows by 2
// mm on each side, so a 40 x 40 mm cell gives a 44 x 44 mm picture. An unknown side code returns a
// plain white picture.
QImage BuildSidePicture(TQV_CDRForm *surface, int sideCode, double widthMM, double heightMM)
{
    const double grow = sideCode == scMiniSheet ? 2 * kCellBleed : 0;
    QImage picture(std::max(1, TQV_CDRForm::MMToScreenPixels(widthMM + grow)),
                   std::max(1, TQV_CDRForm::MMToScreenPixels(heightMM + grow)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    plat::Canvas canvas(&picture);
    switch (sideCode) {
    case scSideA:
    case scSideB:
        surface->ClipLabelSide(canvas);
        break;
    case scJacket:
        surface->ClipJacket(canvas);
        break;
    case scMiniSheet: {
        // The cell's picture keeps 2 mm around the cell whatever a print
        // left in the bleed.
        const double kept = surface->Bleed;
        // Bleed is swapped for the 2 mm only while ClipDiscSide draws, then restored, so the
        // surface's own setting is unchanged afterwards.
        surface->Bleed = kCellBleed;
        surface->ClipDiscSide(canvas);
        surface->Bleed = kept;
        break;
    }
    default:
        break;
    }
    // The canvas is ended before the image is returned, so all drawing is finished in it.
    canvas.end();
    return picture;
}

// Group 1 places two sides of a disc label; group 2 is one page-sized place; group 3 is a grid of
// cells; any other group leaves the page size empty and adds no places.
PreviewSheet PreviewSheetOf(const LabelGeometry &g)
{
    PreviewSheet s;
    s.group = GeometryGroup(g);
    switch (s.group) {
    case 1: {
        // Portrait only when sheet height exceeds width. For example, width 120, height 120, left
        // 10, top 10 and gap 5 on a wider sheet give a 250 x 130 page with places at x 10 and x
        // 135.
        const bool portrait = g[gpSheetHeight] > g[gpSheetWidth];
        if (portrait)
            s.page = QSizeF(g[gpWidth] + g[gpLeft], 2 * g[gpHeight] + g[gpTop]);
        else
            s.page = QSizeF(2 * g[gpWidth] + g[gpLeft], g[gpHeight] + g[gpTop]);
        for (int i = 0; i < 2; ++i) {
            if (portrait)
                s.places << QRectF(g[gpLeft], g[gpTop] + i * (g[gpHeight] + g[gpSideGap]), g[gpWidth], g[gpHeight]);
            else
                s.places << QRectF(g[gpLeft] + i * (g[gpWidth] + g[gpSideGap]), g[gpTop], g[gpWidth], g[gpHeight]);
        }
        break;
    }
    case 2:
        s.page = QSizeF(g[gpSheetWidth], g[gpSheetHeight]);
        s.places << QRectF(QPointF(0, 0), s.page);
        break;
    case 3: {
        s.page = QSizeF(g[gpSheetWidth], g[gpSheetHeight]);
        // Column and row counts are rounded from the geometry's doubles; a count of 0 or below
        // adds no cells.
        const int columns = plat::Round(g[gpColumns]);
        const int rows = plat::Round(g[gpRows]);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                s.places << QRectF(g[gpLeft] + c * (g[gpWidth] + g[gpHGap]), g[gpTop] + r * (g[gpHeight] + g[gpVGap]),
                                   g[gpWidth], g[gpHeight]);
        break;
    }
    default:
        break;
    }
    return s;
}

class TCDRPreviewForm::PaintBox : public QWidget {
public:
    explicit PaintBox(TCDRPreviewForm &form) : QWidget(nullptr), m_form(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        // paintEvent always covers the whole box with background and page, so Qt need not clear it
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_form.PaintPreviewPage(p, size());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.ScrollBox1Click();
    }
    void enterEvent(QEnterEvent *) override { m_form.ShowPageCursor(); }

private:
    TCDRPreviewForm &m_form;
};

TCDRPreviewForm::TCDRPreviewForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDRPreviewForm"));
    PaperSize.SetMeasureUnits(muMillimeters);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnl_Tools = new QWidget(this);
    pnl_Tools->setObjectName(QStringLiteral("pnl_Tools"));
    auto *row = new QHBoxLayout(pnl_Tools);
    row->setContentsMargins(4, 2, 4, 2);
    ZoomBtn = toolButton(pnl_Tools, row, "ZoomBtn", QStringLiteral("확대/축소(&Z)"));
    PrnBtn = toolButton(pnl_Tools, row, "PrnBtn", QStringLiteral("인쇄(&T)"));
    ClsBtn = toolButton(pnl_Tools, row, "ClsBtn", QStringLiteral("닫기(&C)"));
    row->addStretch(1);
    column->addWidget(pnl_Tools);

    pnl_Tools2 = new QWidget(this);
    pnl_Tools2->setObjectName(QStringLiteral("pnl_Tools2"));
    auto *row2 = new QHBoxLayout(pnl_Tools2);
    ZoomInBtn = toolButton(pnl_Tools2, row2, "ZoomInBtn", QStringLiteral("확대"));
    ZoomOutBtn = toolButton(pnl_Tools2, row2, "ZoomOutBtn", QStringLiteral("축소"));
    ZoomList = new QComboBox(pnl_Tools2);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    // Six entries, from 160 % down to 60 % in steps of 20.
    for (int z = 160; z >= 60; z -= 20)
        ZoomList->addItem(QStringLiteral("%1 %").arg(z));
    row2->addWidget(ZoomList);
    PrintBtn = toolButton(pnl_Tools2, row2, "PrintBtn", QStringLiteral("인쇄"));
    CloseBtn = toolButton(pnl_Tools2, row2, "CloseBtn", QStringLiteral("닫기"));
    // The second tool row starts hidden, but LoadTexts still sets the captions of its buttons.
    pnl_Tools2->hide();

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Not resizable, so the paint box keeps the size LayoutPage gives it and the area scrolls when
    // the page is larger.
    ScrollBox1->setWidgetResizable(false);
    m_paintBox = new PaintBox(*this);
    ScrollBox1->setWidget(m_paintBox);
    // The viewport filter relays out on resize and zooms on left presses where the paint box does
    // not cover it.
    ScrollBox1->viewport()->installEventFilter(this);
    column->addWidget(ScrollBox1, 1);

    connect(ZoomBtn, &QToolButton::clicked, this, [this] { ZoomBtnClick(); });
    connect(PrnBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ClsBtn, &QToolButton::clicked, this, [this] { reject(); });
    // The top-row buttons show an arrow, and their Leave events restore the page cursor through
    // eventFilter.
    for (QToolButton *b : {ZoomBtn, PrnBtn, ClsBtn}) {
        b->setCursor(Qt::ArrowCursor);
        b->installEventFilter(this);
    }

    // If the program's own zoom cursor cannot be loaded, the preview's built-in one is registered
    // under the same number.
    if (!LoadProgramCursor(QStringLiteral("ZOOMINOUT"), crZoomInOut, m_zoomCursor))
        plat::setCustomCursor(crZoomInOut, PreviewZoomCursor());
    // The starting zoom of 70 is neither toggle value; the first click from either path goes to
    // 100.
    m_zoom = 70;
    ZoomCursorOn = true;
    // Replaces only the second-row captions and the window title from the text file; the top-row
    // buttons keep their built-in captions.
    LoadTexts();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    resize(800, 600);
    LayoutPage();
    ShowPageCursor();
    setWindowState(Qt::WindowMaximized);
}

TCDRPreviewForm::~TCDRPreviewForm() = default;

void TCDRPreviewForm::LoadTexts()
{
    const QString section = QStringLiteral("Preview");
    setWindowTitle(DatText(section, QStringLiteral("FormCaption")));
    const struct {
        QToolButton *button;
        const char *key;
    } keyed[] = {{CloseBtn, "CloseBtn"}, {ZoomInBtn, "ZoomInBtn"}, {ZoomOutBtn, "ZoomOutBtn"}, {PrintBtn, "PrintBtn"}};
    for (const auto &k : keyed) {
        const QString text = DatText(section, QLatin1String(k.key));
        k.button->setText(text);
        k.button->setToolTip(text);
    }
}

void TCDRPreviewForm::SetSheet(const LabelGeometry &g)
{
    m_sheet = PreviewSheetOf(g);
    PaperSize.SetWidth(m_sheet.page.width());
    PaperSize.SetHeight(m_sheet.page.height());
    // -1 never equals a real zoom, so the next PageBitmap recomposes for the new sheet.
    m_pageBitmapZoom = -1;
    LayoutPage();
}

void TCDRPreviewForm::SetZoom(int percent)
{
    m_zoom = percent;
    LayoutPage();
    m_paintBox->update();
}

int TCDRPreviewForm::MMToPreviewPixels(double mm) const
{
    // One rounding of the scaled length: 25.4 mm gives kScreenPixelsPerInch pixels at 100 % and
    // half that at 50 %.
    return plat::Round(kScreenPixelsPerInch * mm / 25.4 * m_zoom / 100.0);
}

QSize TCDRPreviewForm::PagePixels() const
{
    QSizeF mm(PaperSize.Width(), PaperSize.Height());
    // A sheet with no width or height is shown as a 297 x 210 mm page.
    if (mm.width() == 0 || mm.height() == 0)
        mm = QSizeF(297, 210);
    const auto pixels = [this](double length) {
        // Rounds to whole screen pixels before applying the zoom, so the page can differ by a
        // pixel from lengths made by MMToPreviewPixels.
        return plat::Round(plat::Round(kScreenPixelsPerInch * length / 25.4) * m_zoom / 100.0);
    };
    return QSize(pixels(mm.width()), pixels(mm.height()));
}

QSize TCDRPreviewForm::PaintBoxSize() const
{
    return m_paintBox->size();
}

void TCDRPreviewForm::LayoutPage()
{
    const PreviewPageLayout layout = LayoutPreviewPage(PagePixels(), ScrollBox1->viewport()->size());
    m_pageTopLeft = layout.page;
    // The box is resized only when its size changes, so repeated layouts cause no extra resize
    // events.
    if (m_paintBox->size() != layout.box)
        m_paintBox->resize(layout.box);
}

QImage TCDRPreviewForm::composePage()
{
    const QSize size = PagePixels();
    // At least 1 x 1, so an empty page size still gives a valid image.
    QImage page(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, page.width() - 1, page.height() - 1);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto at = [this](const QRectF &mm) {
        return QRect(MMToPreviewPixels(mm.left()), MMToPreviewPixels(mm.top()), MMToPreviewPixels(mm.width()),
                     MMToPreviewPixels(mm.height()));
    };
    switch (m_sheet.group) {
    case 1:
        // Only the first two places are used, A side then B side; each is filled white first, so a
        // missing picture leaves a blank cell.
        for (int i = 0; i < m_sheet.places.size() && i < 2; ++i) {
            const QImage &side = i == 0 ? ASidePicture : BSidePicture;
            const QRect target = at(m_sheet.places[i]);
            p.fillRect(target, Qt::white);
            if (!side.isNull())
                p.drawImage(target, side);
        }
        break;
    case 2:
        // The jacket picture is stretched over the whole page.
        if (!JacketPicture.isNull())
            p.drawImage(QRect(QPoint(0, 0), page.size()), JacketPicture);
        break;
    case 3:
        // The cell's picture with the 2 mm around it, as the print places it.
        if (!ASidePicture.isNull())
            for (const QRectF &cell : m_sheet.places)
                p.drawImage(at(cell.adjusted(-kCellBleed, -kCellBleed, kCellBleed, kCellBleed)), ASidePicture);
        break;
    default:
        break;
    }
    // Counts how many times the page has been recomposed, i.e. cache misses.
    ++m_composeCount;
    return page;
}

const QImage &TCDRPreviewForm::PageBitmap()
{
    // A new picture alone does not rebuild the cache; only a zoom change or SetSheet's -1 does.
    if (m_pageBitmapZoom != m_zoom) {
        m_pageBitmap = composePage();
        m_pageBitmapZoom = m_zoom;
    }
    return m_pageBitmap;
}

void TCDRPreviewForm::PaintPreviewPage(QPainter &p, const QSize &box)
{
    const QRect page = PageRect();
    PaintPreviewBackground(p, box, page, m_zoom);
    p.drawImage(page.topLeft(), PageBitmap());
}

QImage TCDRPreviewForm::PaintBoxImage()
{
    // Renders offscreen what the paint box shows, at the box's current size.
    QImage image(m_paintBox->size(), QImage::Format_RGB32);
    QPainter p(&image);
    PaintPreviewPage(p, image.size());
    return image;
}

void TCDRPreviewForm::repaintLocked()
{
    UpdatesLock lock(ScrollBox1);
    LayoutPage();
    m_paintBox->update();
}

void TCDRPreviewForm::ScrollBox1Click()
{
    WaitCursor wait;
    // Below 100 goes to 100, otherwise to 60: 70 becomes 100, while both 100 and 160 become 60.
    m_zoom = m_zoom < 100 ? 100 : 60;
    repaintLocked();
}

void TCDRPreviewForm::ZoomBtnClick()
{
    // Only exactly 100 goes to 60; any other zoom, e.g. 120, goes to 100.
    m_zoom = m_zoom == 100 ? 60 : 100;
    repaintLocked();
}

void TCDRPreviewForm::PrintBtnClick()
{
    // The arrow cursor is shown while printing, and OnPrint runs only when it is set and at least
    // one printer is listed.
    ZoomCursorOn = false;
    ShowPageCursor();
    if (OnPrint && !plat::printerProvider()->printerNames().isEmpty())
        OnPrint();
    ZoomCursorOn = true;
    ShowPageCursor();
}

QCursor TCDRPreviewForm::PageCursor() const
{
    return ZoomCursorOn ? plat::cursorFor(crZoomInOut) : QCursor(Qt::ArrowCursor);
}

void TCDRPreviewForm::ShowPageCursor()
{
    m_paintBox->setCursor(PageCursor());
    ScrollBox1->viewport()->setCursor(PageCursor());
}

void TCDRPreviewForm::showEvent(QShowEvent *event)
{
    // Maximised also where no window manager does it.
    if ((windowState() & Qt::WindowMaximized) && screen())
        setGeometry(screen()->availableGeometry());
    QDialog::showEvent(event);
    // Laid out again after showing, once the viewport has its real size.
    LayoutPage();
}

void TCDRPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutPage();
}

bool TCDRPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport()) {
        if (event->type() == QEvent::Resize)
            LayoutPage();
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ScrollBox1Click();
    } else if (event->type() == QEvent::Leave && (watched == ZoomBtn || watched == PrnBtn || watched == ClsBtn)) {
        ShowPageCursor();
    }
    // Always passes the event on to the base filter, so the watched widgets still receive it.
    return QDialog::eventFilter(watched, event);
}

} // namespace sorvane
