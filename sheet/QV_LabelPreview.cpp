/*
 * Print-preview dialog for a TQV_WorkLabel. The owner's rendered PreviewImage is drawn on a paint
 * box inside a scroll area, on a gray background with a drop shadow. A hidden spin box (FromPage)
 * holds the current page, and the zoom toggles between 60 % and 100 %. Each change re-renders
 * through RenderPage, resizes the paint box via PageSizePixels and LayoutPreviewPage, and
 * repaints. Printing asks the SelectPrintRange callback for the range and offsets, writes them
 * into the owner and prints to a sink from MakePrintSink. InstallPreviewWindow makes this dialog
 * the owner's modal preview window.
 */
#include "sheet/QV_LabelPreview.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PrintSink.h"
#include "sheet/FormControls.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/WaitCursor.h"
#include "sheet/WorkLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr QRgb kGray = 0x808080; // 8421504

double parseOffset(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            plat::InvalidFloatMessage(text).toStdString());
    return v;
}

} // namespace

QCursor PreviewZoomCursor()
{
    // A lens with a plus and, beside its handle, a minus; drawn here.
    QPixmap pm(32, 32);
    // Each stroke is drawn wide in white and then narrower in black, so the cursor stays visible
    // on dark and light pages. The hotspot returned below is the lens centre (11, 11).
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen outline(Qt::white, 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(outline);
    p.drawLine(QPointF(18, 18), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 18), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 11), 8, 8);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 11), QPointF(15, 11));
    p.drawLine(QPointF(11, 7), QPointF(11, 15));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 27), QPointF(12, 27));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3, 27), QPointF(11, 27));
    p.end();
    return QCursor(pm, 11, 11);
}

// Handles each axis on its own. A page shorter than the client gets a box of client size with the
// page centred, e.g. page 600 in client 800 gives box 800 and start 100. Otherwise the box is page
// + 100 with a 50-pixel border, e.g. page 900 gives box 1000 and start 50. Equal lengths take the
// second branch.
PreviewPageLayout LayoutPreviewPage(const QSize &page, const QSize &client)
{
    PreviewPageLayout layout;
    const auto axis = [](int pageLength, int clientLength, int &box, int &start) {
        if (pageLength < clientLength) {
            box = clientLength;
            start = (clientLength - pageLength) / 2;
        } else {
            box = pageLength + 100;
            start = 50;
        }
    };
    int w = 0, h = 0, x = 0, y = 0;
    axis(page.width(), client.width(), w, x);
    axis(page.height(), client.height(), h, y);
    layout.box = QSize(w, h);
    layout.page = QPoint(x, y);
    return layout;
}

// Paints in order: gray box, then a black shadow offset by 7 % of the zoom (60 % gives 4 pixels),
// then a white page one pixel larger on each side. The white page is drawn last so it covers the
// shadow's overlap; the page image comes afterwards from the caller.
void PaintPreviewBackground(QPainter &p, const QSize &box, const QRect &page, int zoomPercent)
{
    p.fillRect(QRect(QPoint(0, 0), box), QColor(kGray));
    const int shadow = plat::Round(zoomPercent * 7 / 100.0);
    p.fillRect(page.translated(shadow, shadow), Qt::black);
    p.fillRect(page.adjusted(-1, -1, 1, 1), Qt::white);
}

// Forwards painting, left presses (the zoom toggle) and mouse moves to the form. setWidget later
// reparents it into the scroll area.
class TQV_LabelPreviewForm::PaintBox : public QWidget {
public:
    explicit PaintBox(TQV_LabelPreviewForm &form) : QWidget(nullptr), m_form(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        // Moves arrive even with no button held, so the cursor can change near the scroll bar.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_form.PaintBox1Paint(p, size());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.ScrollBox1Click();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Maps the point into scroll-area coordinates, which ScrollBox1MouseMove compares with the
        // area's width.
        m_form.ScrollBox1MouseMove(mapTo(m_form.ScrollBox1, e->position().toPoint()));
    }

private:
    TQV_LabelPreviewForm &m_form;
};

TQV_LabelPreviewForm::TQV_LabelPreviewForm(TQV_WorkLabel &owner, QWidget *parent) : QDialog(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("QV_LabelPreviewForm"));
    setWindowTitle(QStringLiteral("Preview"));
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(13);
    setFont(f);

    // The hidden tool bar's stateful controls.
    FromPage = new QSpinBox(this);
    // Hidden, but it stores the current page for navigation, rendering and the status text; its
    // range stays 1..1 until SetPageCount.
    FromPage->setObjectName(QStringLiteral("FromPage"));
    FromPage->setRange(1, 1);
    FromPage->hide();
    ZoomList = new QComboBox(this);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    MakeTypedNumberBox(ZoomList);
    ZoomList->addItems({QStringLiteral("180 %"), QStringLiteral("140 %"), QStringLiteral("100 %"),
                        QStringLiteral("60 %"), QStringLiteral("40 %")});
    // Matches the starting m_zoom of 60 set below.
    ZoomList->setEditText(QStringLiteral("60 %"));
    ZoomList->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    // Creates, names and tags a button and adds it to the row; LoadTexts later replaces the
    // captions.
    auto button = [&](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setProperty("vlClassName", QStringLiteral("TTz_BitBtn"));
        buttons->addWidget(b);
    };
    button(Btn_PrePage, "Btn_PrePage", QStringLiteral("이전(&P)"));
    button(Btn_NextPage, "Btn_NextPage", QStringLiteral("다음(&N)"));
    button(Tz_BitBtn3, "Tz_BitBtn3", QStringLiteral("확대/축소(&Z)"));
    button(Tz_BitBtn4, "Tz_BitBtn4", QStringLiteral("인쇄(&T)"));
    button(Tz_BitBtn5, "Tz_BitBtn5", QStringLiteral("닫기(&C)"));
    buttons->addStretch();
    column->addLayout(buttons);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_paintBox = new PaintBox(*this);
    ScrollBox1->setWidget(m_paintBox);
    // The paint box keeps the size LayoutPage gives it, so scroll bars appear when the page box is
    // larger than the viewport.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->verticalScrollBar()->setSingleStep(8);
    ScrollBox1->horizontalScrollBar()->setSingleStep(8);
    // Lets eventFilter take over wheel events and react to viewport resizes.
    ScrollBox1->viewport()->installEventFilter(this);
    column->addWidget(ScrollBox1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_status1 = new QLabel(StatusBar1);
    m_status1->setMinimumWidth(10);
    m_status2 = new QLabel(StatusBar1);
    m_status2->setMinimumWidth(50);
    StatusBar1->addWidget(m_status1);
    StatusBar1->addWidget(m_status2, 1);
    column->addWidget(StatusBar1);

    connect(Btn_PrePage, &QPushButton::clicked, this, [this] { PrePageBtnClick(); });
    connect(Btn_NextPage, &QPushButton::clicked, this, [this] { NextPageBtnClick(); });
    connect(Tz_BitBtn3, &QPushButton::clicked, this, [this] { ScrollBox1Click(); });
    connect(Tz_BitBtn4, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    // The close button ends the dialog with mrCancel.
    connect(Tz_BitBtn5, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(FromPage, &QSpinBox::valueChanged, this, [this] { UpdateStatus(); });

    // The default sink prints to a printer; SetPrintSinkFactory can replace it.
    MakePrintSink = [] { return std::shared_ptr<plat::PrintSink>(new plat::PrinterPrintSink); };
    // The file that PrintBtnClick reads for the print-area warning flag.
    PrnStateIniPath = plat::userFolder() + QStringLiteral("/Vellora.Ini");

    plat::setCustomCursor(crPreviewZoom, PreviewZoomCursor());
    m_paintBox->setCursor(plat::cursorFor(crPreviewZoom));

    // m_ready lets the first zoom click work before any paint has happened.
    m_ready = true;
    m_zoom = 60;
    resize(800, 600);
    LayoutPage();
    LoadTexts();
    // The first paint re-applies the page range (see PaintBox1Paint).
    m_firstPaint = true;
    setWindowState(Qt::WindowMaximized);
    UpdateStatus();
}

TQV_LabelPreviewForm::~TQV_LabelPreviewForm() = default;

// The cached printer page came from the old sink, so it is dropped and the page laid out again.
void TQV_LabelPreviewForm::SetPrintSinkFactory(SinkFactory factory)
{
    MakePrintSink = std::move(factory);
    m_printerPage.reset();
    LayoutPage();
}

void TQV_LabelPreviewForm::LoadTexts()
{
    // Captions come from the PreviewFrm section of the owner's LabelDatPath file, and missing keys
    // keep the defaults. Button fonts take their face from formlang.dat under ProgramFolder.
    const plat::IniFile ini = plat::IniFile::forProgramFile(m_owner.LabelDatPath);
    const QString section = QStringLiteral("PreviewFrm");
    auto text = [&](const char *key, const QString &def) { return ini.readString(section, QLatin1String(key), def); };
    setWindowTitle(text("FormCaption", QStringLiteral(" ")));
    Btn_NextPage->setText(text("Btn_NextPage", QStringLiteral("다음 ")));
    Btn_PrePage->setText(text("Btn_PrePage", QStringLiteral("이전 ")));
    Tz_BitBtn3->setText(text("Btn_Zoom", QStringLiteral("확대/축소 ")));
    Tz_BitBtn4->setText(text("Btn_Print", QStringLiteral("인쇄")));
    Tz_BitBtn5->setText(text("Btn_Close", QStringLiteral("닫기")));
    for (QPushButton *b : {Btn_PrePage, Btn_NextPage, Tz_BitBtn3, Tz_BitBtn4, Tz_BitBtn5}) {
        QFont font = b->font();
        SetFontNameFromIni(font, ProgramFolder + QStringLiteral("formlang.dat"), QStringLiteral("FontName"),
                           QStringLiteral("FontName"));
        b->setFont(font);
    }
    FromPage->setToolTip(text("PageBtn", QStringLiteral(" ")));
    ZoomList->setToolTip(text("ZoomList", QStringLiteral(" ")));
}

void TQV_LabelPreviewForm::SetPageCount(int count)
{
    // Counts below 1 become 1, so page 1 always exists and the spin box range stays valid.
    m_pageCount = std::max(count, 1);
    FromPage->setRange(1, m_pageCount);
    UpdateStatus();
}

void TQV_LabelPreviewForm::SetCurrentPage(int page)
{
    // Out-of-range pages are clamped, e.g. 0 becomes 1 and 9 with 5 pages becomes 5.
    FromPage->setValue(std::clamp(page, 1, m_pageCount));
    UpdateStatus();
}

int TQV_LabelPreviewForm::CurrentPage() const { return FromPage->value(); }

QString TQV_LabelPreviewForm::StatusText() const { return m_status1->text(); }

QSize TQV_LabelPreviewForm::PaintBoxSize() const { return m_paintBox->size(); }

void TQV_LabelPreviewForm::UpdateStatus()
{
    // Shows the page count first and the current page second, e.g. " Preview: 5 page / 2 page" on
    // page 2 of 5.
    m_status1->setText(QStringLiteral(" Preview: %1 page / %2 page").arg(m_pageCount).arg(FromPage->value()));
}

QSize TQV_LabelPreviewForm::PageSizePixels() const
{
    const TQV_LabelSize &s = *m_owner.LabelSize();
    const bool mm = s.MeasureUnit() == muMillimeters;
    // A page in the stock's unit at the screen's resolution and the zoom.
    auto onScreen = [&](double width, double height) {
        // Stock units go to inches through the owner, then to pixels at the screen DPI, rounded,
        // then scaled by the zoom and rounded again. E.g. 8.5 in at 96 dpi is 816 pixels, and at
        // 60 % that becomes 490.
        return QSize(plat::Round(plat::Round(logicalDpiX() * m_owner.StockInches(width)) * double(m_zoom) / 100),
                     plat::Round(plat::Round(logicalDpiY() * m_owner.StockInches(height)) * double(m_zoom) / 100));
    };
    // Uses the stock page only when the label width and height are both nonzero.
    if (s.Height() != 0 && s.Width() != 0)
        return onScreen(s.PageWidth(), s.PageHeight());
    // No stock size: the printer's page, else letter paper; the document's
    // stock is left as it is.
    if (!m_printerPage) {
        // Asked once and cached. With no sink or no printer an empty QSize is stored, which is
        // invalid and leads to the paper fallback below.
        std::shared_ptr<plat::PrintSink> sink = MakePrintSink ? MakePrintSink() : nullptr;
        m_printerPage = sink && !sink->printerNames().isEmpty() ? sink->paperSizePixels() : QSize();
    }
    // Printer pixels are scaled only by the zoom, without the screen-DPI step.
    if (m_printerPage->isValid()) {
        const QSize paper = *m_printerPage;
        return QSize(plat::Round(paper.width() * double(m_zoom) / 100),
                     plat::Round(paper.height() * double(m_zoom) / 100));
    }
    // Falls back to 210×297 when the stock measures in millimetres, else to 8.5×11, both through
    // StockInches.
    return mm ? onScreen(210, 297) : onScreen(8.5, 11);
}

void TQV_LabelPreviewForm::LayoutPage()
{
    // Stores the page size and its offset inside the paint box, then sizes the box so the scroll
    // area can reach all of it.
    const QSize page = PageSizePixels();
    m_pageWidth = page.width();
    m_pageHeight = page.height();
    const PreviewPageLayout layout = LayoutPreviewPage(page, ScrollBox1->viewport()->size());
    m_pageLeft = layout.page.x();
    m_pageTop = layout.page.y();
    m_paintBox->resize(layout.box);
}

void TQV_LabelPreviewForm::RenderPage()
{
    // Renders the page shown in FromPage, using the merge renderer when the owner is in merge
    // mode.
    if (m_owner.MergeMode)
        RenderMergePreviewPage(m_owner, FromPage->value());
    else
        RenderDesignPreviewPage(m_owner, FromPage->value());
}

void TQV_LabelPreviewForm::PaintBox1Paint(QPainter &p, const QSize &box)
{
    if (m_firstPaint) {
        FromPage->setRange(1, m_pageCount);
        m_firstPaint = false;
    }
    const QRect page = PageRect();
    PaintPreviewBackground(p, box, page, m_zoom);
    // The image is scaled into the page rectangle. With no image, or a null one, the page stays
    // white.
    if (m_owner.PreviewImage && !m_owner.PreviewImage->isNull())
        p.drawImage(page, *m_owner.PreviewImage);
    // Re-arms the zoom toggle that ScrollBox1Click disables, so zoom clicks are ignored until the
    // new page has been painted.
    m_ready = true;
}

QImage TQV_LabelPreviewForm::PaintBoxImage()
{
    // Offscreen copy of exactly what the paint box shows, at its current size.
    QImage img(m_paintBox->size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintBox1Paint(p, img.size());
    return img;
}

void TQV_LabelPreviewForm::FormShow()
{
    const QString code = m_owner.LabelSize() ? m_owner.LabelSize()->LabelCode() : QString();
    // Appends " [code]" only once, since the dialog can be shown again. With no stock the suffix
    // is " []".
    if (!windowTitle().endsWith(QStringLiteral(" [") + code + QLatin1Char(']')))
        setWindowTitle(windowTitle() + QStringLiteral(" [") + code + QLatin1Char(']'));
    Btn_PrePage->setEnabled(FromPage->value() != 1);
    // Enabled whenever there is more than one page, whatever the current page is.
    Btn_NextPage->setEnabled(m_pageCount != 1);
    UpdateStatus();
    LayoutPage();
    ScrollBox1->setFocus();
}

void TQV_LabelPreviewForm::showEvent(QShowEvent *event)
{
    // Fitting happens only on the first show, so later shows keep the user's size.
    if (!m_fitted) {
        m_fitted = true;
        FitToFirstPage();
    }
    QDialog::showEvent(event);
    FormShow();
}

void TQV_LabelPreviewForm::FitToFirstPage()
{
    // A non-empty Desktop takes precedence over the screen's available area; with neither, the
    // size is left alone.
    QRect desktop = Desktop;
    if (desktop.isEmpty() && screen())
        desktop = screen()->availableGeometry();
    if (desktop.isEmpty())
        return;
    if (layout())
        layout()->activate();
    // Everything around the page box: buttons, status bar, frames.
    const QSize chrome = size() - ScrollBox1->viewport()->size();
    // Activating the layout first makes the viewport size current, so chrome (dialog minus
    // viewport) covers the buttons, the status bar and the frames.
    const QSize page = PageSizePixels();
    const int shadow = plat::Round(m_zoom * 7 / 100.0);
    // Page plus shadow plus a 20-pixel border on each side plus chrome. E.g. a 490×634 page at 60
    // % gives 534×678 plus chrome, then bounded to at least 800×600 and at most the desktop.
    QSize want = QSize(page.width() + shadow + 2 * 20, page.height() + shadow + 2 * 20) + chrome;
    want = want.expandedTo(QSize(800, 600)).boundedTo(desktop.size());
    const Qt::WindowStates state = windowState();
    // The maximized flag is cleared around the resize so the size and position set the normal
    // geometry, and it is then restored.
    setWindowState(state & ~Qt::WindowMaximized);
    resize(want);
    move(desktop.center() - QPoint(want.width() / 2, want.height() / 2));
    setWindowState(state);
}

void TQV_LabelPreviewForm::MouseWheel(int delta)
{
    // Acts only while the scroll box has focus. Each event moves one 8-pixel step whatever the
    // delta's size, and a negative delta scrolls down.
    if (!ScrollBox1->hasFocus() || delta == 0)
        return;
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    bar->setValue(delta < 0 ? bar->value() + bar->singleStep() : bar->value() - bar->singleStep());
}

void TQV_LabelPreviewForm::wheelEvent(QWheelEvent *event)
{
    MouseWheel(event->angleDelta().y());
    event->accept();
}

bool TQV_LabelPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll box scrolls only through the window's own wheel handling.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        // Returning true stops QScrollArea from scrolling as well, so each wheel event scrolls
        // once.
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    // The page box follows the client area also when a scroll bar comes or goes.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        LayoutPage();
    // A scroll bar appearing or vanishing changes the viewport size, and the page box is
    // re-centred.
    return QDialog::eventFilter(watched, event);
}

void TQV_LabelPreviewForm::ScrollBox1MouseMove(const QPoint &pos)
{
    // Within 30 pixels of the scroll area's right edge, over the vertical scroll bar, the arrow
    // replaces the zoom lens.
    if (pos.x() >= ScrollBox1->width() - 30)
        m_paintBox->setCursor(Qt::ArrowCursor);
    else
        m_paintBox->setCursor(plat::cursorFor(crPreviewZoom));
}

void TQV_LabelPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutPage();
}

void TQV_LabelPreviewForm::NextPageBtnClick()
{
    // Ignored on the last page. Otherwise it moves on, updates both buttons, re-renders, re-lays
    // out and repaints under a wait cursor.
    if (FromPage->value() + 1 > m_pageCount)
        return;
    WaitCursor wait;
    FromPage->setValue(FromPage->value() + 1);
    Btn_PrePage->setEnabled(true);
    Btn_NextPage->setEnabled(FromPage->value() != m_pageCount);
    RenderPage();
    LayoutPage();
    m_paintBox->update();
}

void TQV_LabelPreviewForm::PrePageBtnClick()
{
    // Ignored on page 1; otherwise it does the same steps as NextPageBtnClick in reverse.
    if (FromPage->value() - 1 < 1)
        return;
    WaitCursor wait;
    FromPage->setValue(FromPage->value() - 1);
    if (FromPage->value() == 1)
        Btn_PrePage->setEnabled(false);
    Btn_NextPage->setEnabled(true);
    RenderPage();
    LayoutPage();
    m_paintBox->update();
}

void TQV_LabelPreviewForm::ScrollBox1Click()
{
    ScrollBox1->setFocus();
    // Stops repeated clicks from re-rendering until the paint after this one sets m_ready again.
    if (!m_ready)
        return;
    WaitCursor wait;
    m_ready = false;
    // Toggles between two zooms: 60 gives 100, and 100 or 140 gives 60.
    m_zoom = m_zoom < 100 ? 100 : 60;
    ZoomList->setEditText(QString::number(m_zoom) + QStringLiteral(" %"));
    // The owner renders at this zoom, so it is stored before RenderPage.
    m_owner.PreviewZoom = uint16_t(m_zoom);
    RenderPage();
    LayoutPage();
    m_paintBox->update();
}

void TQV_LabelPreviewForm::PrintBtnClick()
{
    WaitCursor wait;
    std::optional<PreviewPrintChoice> choice;
    // With no callback, or when the user cancels, nothing is printed.
    if (SelectPrintRange)
        choice = SelectPrintRange(this, m_pageCount);
    if (!choice)
        return;
    double top = 0, left = 0;
    try {
        top = parseOffset(choice->topOffset);
        left = parseOffset(choice->leftOffset);
    } catch (const std::exception &e) {
        plat::ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    int from = 1, to = m_pageCount;
    // Item 1 prints one page, item 2 prints from-to, and anything else prints all pages. A
    // reversed range prints nothing.
    if (choice->rangeItem == 1) {
        from = to = choice->onePage;
    } else if (choice->rangeItem == 2) {
        from = choice->fromPage;
        to = choice->toPage;
    }
    if (to < from)
        return;
    m_owner.SetLeftMargin(left);
    m_owner.SetTopMargin(top);
    // Page numbers are clamped into the 0..65535 range of the owner's 16-bit fields.
    m_owner.SetPrintStartPage(uint16_t(std::clamp(from, 0, 65535)));
    m_owner.SetPrintEndPage(uint16_t(std::clamp(to, 0, 65535)));

    if (!PrnStateIniPath.isEmpty()) {
        const QString state = plat::IniFile(PrnStateIniPath).readString(QStringLiteral("Vellora"),
                                                                         QStringLiteral("PrnState"),
                                                                         QStringLiteral("Error"), 255);
        // When the user's ini says TRUE, a warning is shown first; "%s" in the text becomes a
        // carriage return, and answering Yes cancels the print.
        if (state == QStringLiteral("TRUE")) {
            const plat::IniFile dat = plat::IniFile::forProgramFile(m_owner.LabelDatPath);
            QString text = dat.readString(QStringLiteral("MainMessage"), QStringLiteral("PrintAreaOut"),
                                          QStringLiteral("Null"));
            text.replace(QStringLiteral("%s"), QStringLiteral("\r"));
            const QString caption =
                dat.readString(QStringLiteral("MainMessage"), QStringLiteral("PrintAreaOutCaption"), QString());
            if (plat::MessageBox(text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION, this) == plat::IDYES)
                return;
        }
    }

    std::shared_ptr<plat::PrintSink> sink = MakePrintSink ? MakePrintSink() : nullptr;
    if (!sink)
        return;
    // Printing runs outside preview mode, from the first cell, with the first page set to the
    // range start. Preview mode and the zoom are set again afterwards.
    m_owner.PreviewMode = false;
    m_owner.StartCellColumn = 1;
    m_owner.StartCellRow = 1;
    m_owner.FirstPage = uint16_t(std::clamp(from, 0, 65535));
    m_owner.PartLabelCount = 1;
    PrintPageRange(m_owner, *sink, from, to);
    m_owner.PreviewZoom = uint16_t(m_zoom);
    m_owner.PreviewMode = true;
}

void InstallPreviewWindow(TQV_WorkLabel &workLabel, TQV_LabelPreviewForm::SelectRange selectRange,
                          TQV_LabelPreviewForm::SinkFactory makeSink)
{
    // Each call builds a fresh modal dialog. Non-empty callbacks replace the defaults, the page
    // count comes from the owner's PrintEndPage, and the preview opens on page 1.
    workLabel.ShowPreviewWindow = [selectRange, makeSink](TQV_WorkLabel &w) {
        TQV_LabelPreviewForm form(w);
        if (selectRange)
            form.SelectPrintRange = selectRange;
        if (makeSink)
            form.SetPrintSinkFactory(makeSink);
        form.SetPageCount(w.PrintEndPage());
        form.SetCurrentPage(1);
        plat::runModal(form);
    };
}
