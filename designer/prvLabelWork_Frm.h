#pragma once
// The sheet tool window: a miniature of the label sheet with a thumbnail in
// every label cell (or the enlarged master label), tabs for the master and
// the label pages, page buttons, apply-to-all, and the cells' popup menu and
// drag and drop for label contents. Every change of the document is made by
// the main window.
#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class TMainForm;
class TQV_LabelSize;

// A picture shown at its size (the thumbnails).
class TThumbnailImage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage Picture;
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A click and drag target over a cell's image; its pen shows the selection.
class TCellShape : public QWidget {
    Q_OBJECT
public:
    TCellShape(QWidget *parent, class TprvLabelWorkForm *form, int tag);
    int Tag = 0;
    QColor PenColor = Qt::black;
    int PenWidth = 1;
    // A stock's label shape (TShapeType).
    int ShapeKind = 0;
    bool Selected() const { return PenColor == QColor(Qt::red); }
    void setPen(const QColor &color, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TprvLabelWorkForm *m_form;
};

class TprvLabelWorkForm : public QWidget {
    Q_OBJECT
public:
    explicit TprvLabelWorkForm(TMainForm *main);

    QWidget *ScrollBox1 = nullptr;
    QWidget *scrBoxLabelForm = nullptr;
    QWidget *Panel2 = nullptr;
    QTabBar *TabSet1 = nullptr;
    QPushButton *Btn_PageADD = nullptr, *Btn_PageDelete = nullptr, *Btn_DeleteAllPage = nullptr,
                *Button2 = nullptr;
    QLabel *lbl_Page = nullptr;
    QMenu *pmPreview = nullptr;
    QAction *mnCut = nullptr, *mnCopy = nullptr, *mnPaste = nullptr, *mnAllPaste = nullptr, *mnDelete = nullptr;

    double MiniatureScale = 0;
    TCellShape *SelectedCell = nullptr;
    int PopupLabel = 0;
    bool CopyOnDrop = false;
    bool Dragging = false;

    void BuildSheetMiniature(const TQV_LabelSize &size);
    void BuildMasterMiniature(const TQV_LabelSize &size);
    void ClearMiniature();
    void ShowPageNumber();
    void HighlightOtherLabels(bool on);
    void DrawSpecialGuides(QImage &bitmap);
    // The stock's background artwork stretched over a cell's bitmap (stocks
    // "V4406" and "V4407"; nothing for others).
    static void DrawStockBackground(QImage &bitmap, const QString &labelCode);
    void DrawSpecialLayout(QImage &bitmap);
    // The thumbnail image by name ("MasterImg", "L1", ...); null when missing.
    TThumbnailImage *Image(const QString &name) const;
    // The cell of a label number (0: the master cell); null when missing.
    TCellShape *Cell(int tag) const;
    // Tabs "Master", "1" .. page count; the tab of what is being edited is current.
    void RebuildTabs();
    // The cell of the label being edited is shown selected.
    void ShowCurrentCell();

    void TabSet1Click(int index);
    void Btn_PageADDClick();
    void Btn_PageDeleteClick();
    void Btn_DeleteAllPageClick();
    void Button2Click();
    void mnCutClick();
    void mnCopyClick();
    void mnPasteClick();
    void mnAllPasteClick();
    void mnDeleteClick();
    void QV_ShapeMouseDown(TCellShape *cell, Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &global);
    void QV_ShapeMouseMove(TCellShape *cell, const QPoint &global);
    void QV_ShapeMouseUp(TCellShape *cell, Qt::KeyboardModifiers shift, const QPoint &global);
    void QV_ShapeDragDrop(TCellShape *target, TCellShape *source);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void fitBox(const TQV_LabelSize &size);
    void selectCell(TCellShape *cell);
    // Page deletion after the question.
    void deletePage(bool suspendDrawing);
    // Suspends the main window's drawing, stores the work space, runs op,
    // refreshes and loads again.
    void labelContentsCommand(const std::function<void()> &op);
    TMainForm *m_main;
    QWidget *m_masterPanel = nullptr;
    QPoint m_pressAt;
    TCellShape *m_dragSource = nullptr;
    bool m_rebuilding = false;
};
