#pragma once
// The print preview window: shows the pages the work label composes, one at a
// time, on a gray background with a drop shadow; pages through them, toggles
// between 60 % and 100 %, and prints a chosen range.
#include "platform/GraphicControl.h"

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QLabel;
class QScrollArea;
class QSpinBox;
class QComboBox;
class QStatusBar;
class QPainter;
class QWidget;
class TQV_WorkLabel;
namespace plat {
class PrintSink;
}

// What the print range dialog answered with OK.
struct PreviewPrintChoice {
    QString topOffset;  // texts as typed; must read as numbers
    QString leftOffset;
    int rangeItem = 0;  // 0 all pages, 1 one page, 2 from..to
    int onePage = 1;
    int fromPage = 1;
    int toPage = 1;
};

// Screen cursor 5: the preview's zoom cursor, a magnifying glass with a plus
// and a minus (installed by the preview window).
constexpr plat::TCursor crPreviewZoom = 5;
QCursor PreviewZoomCursor();

// Where a preview page lies in its paint box: centred in the client area on
// each axis where it fits, else 50 pixels in with the box 100 pixels larger.
struct PreviewPageLayout {
    QSize box;
    QPoint page;
};
PreviewPageLayout LayoutPreviewPage(const QSize &page, const QSize &client);
// The gray paint box, the page's black shadow (zoom x 7 / 100 pixels right
// and down) and its white frame one pixel around it.
void PaintPreviewBackground(QPainter &p, const QSize &box, const QRect &page, int zoomPercent);

class TQV_LabelPreviewForm : public QDialog {
public:
    // The range dialog: nullopt for Cancel. Unset, nothing is printed.
    using SelectRange = std::function<std::optional<PreviewPrintChoice>(QWidget *parent, int pageCount)>;
    // Makes the sink a chosen range is printed on (the printer by default).
    using SinkFactory = std::function<std::shared_ptr<plat::PrintSink>()>;

    explicit TQV_LabelPreviewForm(TQV_WorkLabel &owner, QWidget *parent = nullptr);
    ~TQV_LabelPreviewForm() override;

    SelectRange SelectPrintRange;
    // Replaces the sink factory (and forgets the printer page asked before).
    void SetPrintSinkFactory(SinkFactory factory);
    // INI file holding [Vellora] PrnState; "TRUE" asks before printing.
    QString PrnStateIniPath;
    // The desktop the window opens on (empty: its screen's available area).
    QRect Desktop;

    void SetPageCount(int count);
    int PageCount() const { return m_pageCount; }
    // The page field (clamped to 1..page count).
    void SetCurrentPage(int page);
    int CurrentPage() const;
    int Zoom() const { return m_zoom; }
    bool Ready() const { return m_ready; }
    // Page rectangle inside the paint box.
    QRect PageRect() const { return QRect(m_pageLeft, m_pageTop, m_pageWidth, m_pageHeight); }
    QSize PaintBoxSize() const;
    QString StatusText() const;

    void FormShow();
    void NextPageBtnClick();
    void PrePageBtnClick();
    void ScrollBox1Click();
    void PrintBtnClick();
    // The window's mouse wheel: only while ScrollBox1 has the focus, one
    // scroll-bar increment down (delta < 0) or up.
    void MouseWheel(int delta);
    // The cursor over a point of ScrollBox1: the default one within 30
    // pixels of its right edge, else the zoom cursor.
    void ScrollBox1MouseMove(const QPoint &pos);
    // The paint box as it paints now.
    QImage PaintBoxImage();
    // Draws the gray background, the shadow, the white frame and the page.
    void PaintBox1Paint(QPainter &painter, const QSize &boxSize);

    QPushButton *Btn_PrePage = nullptr;
    QPushButton *Btn_NextPage = nullptr;
    QPushButton *Tz_BitBtn3 = nullptr;
    QPushButton *Tz_BitBtn4 = nullptr;
    QPushButton *Tz_BitBtn5 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QSpinBox *FromPage = nullptr;
    QComboBox *ZoomList = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PaintBox;
    void LoadTexts();
    void LayoutPage();
    void RenderPage();
    void UpdateStatus();
    // Page size in pixels at the current zoom.
    QSize PageSizePixels() const;
    // Opens large enough for the whole page with its gray border, within
    // the desktop, centred on it.
    void FitToFirstPage();

    TQV_WorkLabel &m_owner;
    SinkFactory MakePrintSink;
    PaintBox *m_paintBox = nullptr;
    QLabel *m_status1 = nullptr;
    QLabel *m_status2 = nullptr;
    int m_pageCount = 1;
    int m_zoom = 60;
    bool m_ready = true;
    bool m_firstPaint = true;
    bool m_fitted = false;
    // The printer's page in its pixels, asked once (invalid: no printer).
    mutable std::optional<QSize> m_printerPage;
    int m_pageLeft = 0, m_pageTop = 0, m_pageWidth = 0, m_pageHeight = 0;
};

// Makes Preview open the window over the work label; the seams go to each
// window it opens.
void InstallPreviewWindow(TQV_WorkLabel &workLabel, TQV_LabelPreviewForm::SelectRange selectRange = {},
                          TQV_LabelPreviewForm::SinkFactory makeSink = {});
