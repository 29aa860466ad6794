#pragma once
// The print preview of a CD sheet: the jacket or case sheet, both disc sides
// of an A/B sheet, or every cell of a mini-disc sheet, composed on a page at
// 60 % or 100 %. The surfaces are rendered once, when the window opens; a
// repaint only composes those pictures.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/QV_CDRPaper.h"

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>

class QComboBox;
class QPainter;
class QScrollArea;
class QToolButton;
class QWidget;

namespace sorvane {

class TQV_CDRForm;

// Codes of the pictures BuildSidePicture makes.
enum TSideCode { scSideA = 101, scSideB = 102, scJacket = 103, scMiniSheet = 105 };

// Renders a surface onto white at screen resolution (96 pixels per inch, no
// zoom) with the renderer of the code: disc sides with their clip and
// outlines, the jacket sheet, one mini-disc cell with 2 mm around it (the
// picture is then 4 mm wider and higher than widthMM x heightMM). A bitmap,
// not a recording: pictures of many megapixels are drawn once at this size.
QImage BuildSidePicture(TQV_CDRForm *surface, int sideCode, double widthMM, double heightMM);

// The page of a kind in millimetres and where its pictures go on it.
struct PreviewSheet {
    int group = 0;
    QSizeF page;          // the page as the kind lays it out
    QList<QRectF> places; // group 1: side A, side B; 2: the sheet; 3: every cell, row by row
};
PreviewSheet PreviewSheetOf(const LabelGeometry &g);

class TCDRPreviewForm : public QDialog {
public:
    explicit TCDRPreviewForm(QWidget *parent = nullptr);
    ~TCDRPreviewForm() override;

    // The page size holder (millimetres) and the zoom in percent.
    TQV_CDRPaperSize PaperSize;
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    // The pictures of the surfaces (BuildSidePicture); the side-A picture
    // also holds the mini-disc cell.
    QImage JacketPicture;
    QImage ASidePicture;
    QImage BSidePicture;
    // Lays the kind's page out; call once the pictures are built.
    void SetSheet(const LabelGeometry &g);
    const PreviewSheet &Sheet() const { return m_sheet; }
    bool ZoomCursorOn = false;

    // The main window's print command; with no printer installed the print
    // button does nothing.
    std::function<void()> OnPrint;

    // Length to preview pixels at the zoom, and the shown page in pixels (a
    // page of no size counts as 297 x 210 mm).
    int MMToPreviewPixels(double mm) const;
    QSize PagePixels() const;
    QRect PageRect() const { return QRect(m_pageTopLeft, PagePixels()); }
    QSize PaintBoxSize() const;
    // The page at the zoom as it is shown (composed once per zoom).
    const QImage &PageBitmap();
    // Times the page bitmap was composed (a repaint at the same zoom does not).
    int ComposeCount() const { return m_composeCount; }

    void PaintPreviewPage(QPainter &p, const QSize &box);
    QImage PaintBoxImage();
    // A click on the page or the empty area: 100 % below 100, else 60 %.
    void ScrollBox1Click();
    // "확대/축소": 60 % at 100, else 100 %.
    void ZoomBtnClick();
    void PrintBtnClick();
    // The cursor over the page area: the zoom cursor while it is on.
    void ShowPageCursor();
    QCursor PageCursor() const;

    QScrollArea *ScrollBox1 = nullptr;
    QWidget *pnl_Tools = nullptr;
    QToolButton *ZoomBtn = nullptr;
    QToolButton *PrnBtn = nullptr;
    QToolButton *ClsBtn = nullptr;
    // The second tool panel, never shown; it carries the [Preview] texts.
    QWidget *pnl_Tools2 = nullptr;
    QToolButton *ZoomInBtn = nullptr;
    QToolButton *ZoomOutBtn = nullptr;
    QComboBox *ZoomList = nullptr;
    QToolButton *PrintBtn = nullptr;
    QToolButton *CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PaintBox;
    void LoadTexts();
    void LayoutPage();
    void repaintLocked();
    QImage composePage();

    PaintBox *m_paintBox = nullptr;
    int m_zoom = 70;
    PreviewSheet m_sheet;
    QImage m_pageBitmap;
    int m_pageBitmapZoom = -1;
    int m_composeCount = 0;
    QPoint m_pageTopLeft;
    std::unique_ptr<QCursor> m_zoomCursor;
};

} // namespace sorvane
