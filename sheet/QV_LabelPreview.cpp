#include "sheet/QV_LabelPreview.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/PrintSink.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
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

#include <algorithm>

namespace {

constexpr QRgb kGray = 0x808080; // 8421504

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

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

class TQV_LabelPreviewForm::PaintBox : public QWidget {
public:
    explicit PaintBox(TQV_LabelPreviewForm &form) : QWidget(nullptr), m_form(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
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
    FromPage->setObjectName(QStringLiteral("FromPage"));
    FromPage->setRange(1, 1);
    FromPage->hide();
    ZoomList = new QComboBox(this);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    ZoomList->setEditable(true);
    ZoomList->addItems({QStringLiteral("180 %"), QStringLiteral("140 %"), QStringLiteral("100 %"),
                        QStringLiteral("60 %"), QStringLiteral("40 %")});
    ZoomList->setEditText(QStringLiteral("60 %"));
    ZoomList->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *buttons = new QHBoxLayout;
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
    ScrollBox1->setWidgetResizable(false);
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
    connect(Tz_BitBtn5, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(FromPage, &QSpinBox::valueChanged, this, [this] { UpdateStatus(); });

    MakePrintSink = [] { return std::shared_ptr<plat::PrintSink>(new plat::PrinterPrintSink); };
    PrnStateIniPath = plat::userFolder() + QStringLiteral("/Vellora.Ini");

    m_ready = true;
    m_zoom = 60;
    resize(800, 600);
    LayoutPage();
    LoadTexts();
    m_firstPaint = true;
    setWindowState(Qt::WindowMaximized);
    UpdateStatus();
}

TQV_LabelPreviewForm::~TQV_LabelPreviewForm() = default;

void TQV_LabelPreviewForm::SetPrintSinkFactory(SinkFactory factory)
{
    MakePrintSink = std::move(factory);
    m_printerPage.reset();
    LayoutPage();
}

void TQV_LabelPreviewForm::LoadTexts()
{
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
    m_pageCount = std::max(count, 1);
    FromPage->setRange(1, m_pageCount);
    UpdateStatus();
}

void TQV_LabelPreviewForm::SetCurrentPage(int page)
{
    FromPage->setValue(std::clamp(page, 1, m_pageCount));
    UpdateStatus();
}

int TQV_LabelPreviewForm::CurrentPage() const { return FromPage->value(); }

QString TQV_LabelPreviewForm::StatusText() const { return m_status1->text(); }

QSize TQV_LabelPreviewForm::PaintBoxSize() const { return m_paintBox->size(); }

void TQV_LabelPreviewForm::UpdateStatus()
{
    m_status1->setText(QStringLiteral(" Preview: %1 page / %2 page").arg(m_pageCount).arg(FromPage->value()));
}

QSize TQV_LabelPreviewForm::PageSizePixels() const
{
    const TQV_LabelSize &s = *m_owner.LabelSize();
    const bool mm = s.MeasureUnit() == muMillimeters;
    // A page in the stock's unit at the screen's resolution and the zoom.
    auto onScreen = [&](double width, double height) {
        return QSize(plat::Round(plat::Round(logicalDpiX() * m_owner.StockInches(width)) * double(m_zoom) / 100),
                     plat::Round(plat::Round(logicalDpiY() * m_owner.StockInches(height)) * double(m_zoom) / 100));
    };
    if (s.Height() != 0 && s.Width() != 0)
        return onScreen(s.PageWidth(), s.PageHeight());
    // No stock size: the printer's page, else letter paper; the document's
    // stock is left as it is.
    if (!m_printerPage) {
        std::shared_ptr<plat::PrintSink> sink = MakePrintSink ? MakePrintSink() : nullptr;
        m_printerPage = sink && !sink->printerNames().isEmpty() ? sink->paperSizePixels() : QSize();
    }
    if (m_printerPage->isValid()) {
        const QSize paper = *m_printerPage;
        return QSize(plat::Round(paper.width() * double(m_zoom) / 100),
                     plat::Round(paper.height() * double(m_zoom) / 100));
    }
    return mm ? onScreen(210, 297) : onScreen(8.5, 11);
}

void TQV_LabelPreviewForm::LayoutPage()
{
    const QSize page = PageSizePixels();
    m_pageWidth = page.width();
    m_pageHeight = page.height();
    const QSize client = ScrollBox1->viewport()->size();
    int boxW, boxH;
    if (m_pageHeight < client.height()) {
        boxH = client.height();
        m_pageTop = (client.height() - m_pageHeight) / 2;
    } else {
        boxH = m_pageHeight + 100;
        m_pageTop = 50;
    }
    if (m_pageWidth < client.width()) {
        boxW = client.width();
        m_pageLeft = (client.width() - m_pageWidth) / 2;
    } else {
        boxW = m_pageWidth + 100;
        m_pageLeft = 50;
    }
    m_paintBox->resize(boxW, boxH);
}

void TQV_LabelPreviewForm::RenderPage()
{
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
    p.fillRect(QRect(QPoint(0, 0), box), QColor(kGray));
    const int shadow = plat::Round(m_zoom * 7 / 100.0);
    const QRect page = PageRect();
    p.fillRect(page.translated(shadow, shadow), Qt::black);
    p.fillRect(page.adjusted(-1, -1, 1, 1), Qt::white);
    if (m_owner.PreviewImage && !m_owner.PreviewImage->isNull())
        p.drawImage(page, *m_owner.PreviewImage);
    m_ready = true;
}

QImage TQV_LabelPreviewForm::PaintBoxImage()
{
    QImage img(m_paintBox->size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintBox1Paint(p, img.size());
    return img;
}

void TQV_LabelPreviewForm::FormShow()
{
    const QString code = m_owner.LabelSize() ? m_owner.LabelSize()->LabelCode() : QString();
    if (!windowTitle().endsWith(QStringLiteral(" [") + code + QLatin1Char(']')))
        setWindowTitle(windowTitle() + QStringLiteral(" [") + code + QLatin1Char(']'));
    Btn_PrePage->setEnabled(FromPage->value() != 1);
    Btn_NextPage->setEnabled(m_pageCount != 1);
    UpdateStatus();
    LayoutPage();
    ScrollBox1->setFocus();
}

void TQV_LabelPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TQV_LabelPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutPage();
}

void TQV_LabelPreviewForm::NextPageBtnClick()
{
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
    if (!m_ready)
        return;
    WaitCursor wait;
    m_ready = false;
    m_zoom = m_zoom < 100 ? 100 : 60;
    ZoomList->setEditText(QString::number(m_zoom) + QStringLiteral(" %"));
    m_owner.PreviewZoom = uint16_t(m_zoom);
    RenderPage();
    LayoutPage();
    m_paintBox->update();
}

void TQV_LabelPreviewForm::PrintBtnClick()
{
    WaitCursor wait;
    std::optional<PreviewPrintChoice> choice;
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
    m_owner.SetPrintStartPage(uint16_t(std::clamp(from, 0, 65535)));
    m_owner.SetPrintEndPage(uint16_t(std::clamp(to, 0, 65535)));

    if (!PrnStateIniPath.isEmpty()) {
        const QString state = plat::IniFile(PrnStateIniPath).readString(QStringLiteral("Vellora"),
                                                                         QStringLiteral("PrnState"),
                                                                         QStringLiteral("Error"), 255);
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
