/*
 * Shows the main form's label sheet in miniature in a small always-on-top tool window. Each label
 * gets a thumbnail image and a clickable cell outline, and a hidden master panel holds one cell
 * for the master page. Clicking a cell switches the main form to that label. Dragging one cell
 * onto another moves its contents, or copies them when Ctrl is down. The right-click menu cuts,
 * copies, pastes or deletes one label's contents. The tab bar mirrors the main form's page count
 * and master flag. The current label, page, page count and master flag all live on TMainForm; this
 * window rebuilds its miniature from a TQV_LabelSize.
 */
#include "designer/prvLabelWork_Frm.h"

#include "designer/MainForm.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/LabelSize.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <optional>
#include <cmath>

namespace {
int nearest(double v)
{
    return plat::Round(v);
}

// The page size in inches; a stock without one gets the size its labels take.
QSizeF pageInches(const TQV_LabelSize &s)
{
    double w = s.PageWidth(), h = s.PageHeight();
    if (w <= 0 || h <= 0) {
        // The margin counts on both sides. Example: 2 columns of 2 in with a 0.5 in margin and a
        // 0.25 in gap give 1 + 4 + 0.25 = 5.25 in.
        w = 2 * s.LeftMargin() + s.Columns() * s.Width() + std::max(0, s.Columns() - 1) * s.HorizSpace();
        h = 2 * s.TopMargin() + s.Rows() * s.Height() + std::max(0, s.Rows() - 1) * s.VertSpace();
    }
    // The 0.01 in floor keeps fitBox from dividing by zero.
    return {std::max(w, 0.01), std::max(h, 0.01)};
}

// Turns off repainting of a widget for the life of the object and then restores the state it
// found. A nested lock therefore leaves an outer suspension in place.
class DrawingSuspended {
public:
    explicit DrawingSuspended(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
    ~DrawingSuspended() { m_w->setUpdatesEnabled(m_was); }

private:
    QWidget *m_w;
    bool m_was;
};
} // namespace

// ---- TThumbnailImage, TCellShape -----------------------------------------------------

void TThumbnailImage::setPicture(const QImage &picture)
{
    Picture = picture;
    update();
}

void TThumbnailImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Drawn unscaled at the top left; each bitmap is made at its widget's size.
    if (!Picture.isNull())
        p.drawImage(0, 0, Picture);
}

// Tag is the label number from 1 for sheet cells, 0 for the master cell and -1 for the two
// outlines. The translucent background lets only the pen show over the thumbnail.
TCellShape::TCellShape(QWidget *parent, TprvLabelWorkForm *form, int tag) : QWidget(parent), Tag(tag), m_form(form)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TCellShape::setPen(const QColor &color, int width)
{
    PenColor = color;
    PenWidth = width;
    update();
}

void TCellShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(PenColor, PenWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal half = PenWidth / 2.0;
    // The rect is inset by half the pen so that the stroke stays inside the widget. Example: a 3
    // px pen on a 50×30 cell draws from (1.5, 1.5) with size 47×27.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    switch (ShapeKind) {
    case stRoundRect:
    case stRoundSquare:
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(r, 4, 4);
        break;
    case stEllipse:
    case stCircle:
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(r);
        break;
    default:
        p.drawRect(r);
    }
}

void TCellShape::mousePressEvent(QMouseEvent *event)
{
    // Positions are passed as global points so that the form can compare press, move and release
    // across cells.
    m_form->QV_ShapeMouseDown(this, event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void TCellShape::mouseMoveEvent(QMouseEvent *event)
{
    m_form->QV_ShapeMouseMove(this, event->globalPosition().toPoint());
}

void TCellShape::mouseReleaseEvent(QMouseEvent *event)
{
    m_form->QV_ShapeMouseUp(this, event->modifiers(), event->globalPosition().toPoint());
}

// ---- the window ---------------------------------------------------------------

TprvLabelWorkForm::TprvLabelWorkForm(TMainForm *main) : QWidget(main, Qt::Tool | Qt::WindowStaysOnTopHint), m_main(main)
{
    setObjectName(QStringLiteral("prvLabelWorkForm"));
    setWindowTitle(QStringLiteral("라벨용지"));
    setFixedSize(240, 409);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    ScrollBox1 = new QWidget(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // ScrollBox1 is a black sheet behind; scrBoxLabelForm, made after it, sits on top and is
    // resized by fitBox.
    ScrollBox1->setGeometry(5, 7, 233, 328);
    ScrollBox1->setAutoFillBackground(true);
    ScrollBox1->setPalette(QPalette(Qt::black));
    scrBoxLabelForm = new QWidget(this);
    scrBoxLabelForm->setObjectName(QStringLiteral("scrBoxLabelForm"));
    scrBoxLabelForm->setGeometry(1, 1, 235, 332);
    scrBoxLabelForm->setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    scrBoxLabelForm->setPalette(white);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 409 - 75, 240, 75);
    TabSet1 = new QTabBar(Panel2);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setGeometry(2, 2, 236, 22);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    TabSet1->addTab(QStringLiteral("Master"));
    TabSet1->addTab(QStringLiteral("1"));
    // Tab index equals page number, with index 0 for Master.
    TabSet1->setCurrentIndex(1);
    connect(TabSet1, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicks that arrive while RebuildTabs refills the bar are ignored.
        if (!m_rebuilding && index >= 0)
            TabSet1Click(index);
    });
    const auto button = [this](const char *name, const QString &text, const QRect &r) {
        auto *b = new QPushButton(text, Panel2);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        return b;
    };
    Btn_PageADD = button("Btn_PageADD", QStringLiteral("페이지추가"), QRect(2, 27, 78, 22));
    Btn_PageDelete = button("Btn_PageDelete", QStringLiteral("삭제"), QRect(82, 27, 50, 22));
    Btn_DeleteAllPage = button("Btn_DeleteAllPage", QStringLiteral("페이지 전체삭제"), QRect(134, 27, 104, 22));
    Button2 = button("Button2", QStringLiteral("개체전체적용"), QRect(2, 51, 110, 22));
    connect(Btn_PageADD, &QPushButton::clicked, this, [this] { Btn_PageADDClick(); });
    connect(Btn_PageDelete, &QPushButton::clicked, this, [this] { Btn_PageDeleteClick(); });
    connect(Btn_DeleteAllPage, &QPushButton::clicked, this, [this] { Btn_DeleteAllPageClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    lbl_Page = new QLabel(Panel2);
    lbl_Page->setObjectName(QStringLiteral("lbl_Page"));
    lbl_Page->setGeometry(116, 51, 120, 22);
    lbl_Page->hide();

    pmPreview = new QMenu(this);
    pmPreview->setObjectName(QStringLiteral("pmPreview"));
    mnCut = pmPreview->addAction(QStringLiteral("잘라내기"), this, [this] { mnCutClick(); });
    mnCopy = pmPreview->addAction(QStringLiteral("복사하기"), this, [this] { mnCopyClick(); });
    mnPaste = pmPreview->addAction(QStringLiteral("붙여넣기"), this, [this] { mnPasteClick(); });
    mnAllPaste = pmPreview->addAction(QStringLiteral("전체붙여넣기"), this, [this] { mnAllPasteClick(); });
    pmPreview->addSeparator();
    mnDelete = pmPreview->addAction(QStringLiteral("지우기"), this, [this] { mnDeleteClick(); });

    // FormCreate.
    CopyOnDrop = false;
    Dragging = false;
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TprvLabelWorkForm::closeEvent(QCloseEvent *event)
{
    if (m_main->mnPreview)
        m_main->mnPreview->setChecked(false);
    QWidget::closeEvent(event);
}

void TprvLabelWorkForm::keyPressEvent(QKeyEvent *event)
{
    // Ctrl held while a key is down marks the next drop as a copy; any key release clears it.
    CopyOnDrop = event->modifiers() & Qt::ControlModifier;
    QWidget::keyPressEvent(event);
}

void TprvLabelWorkForm::keyReleaseEvent(QKeyEvent *event)
{
    CopyOnDrop = false;
    QWidget::keyReleaseEvent(event);
}

TThumbnailImage *TprvLabelWorkForm::Image(const QString &name) const
{
    // Matches by object name, such as "L3" or "MasterImg".
    return scrBoxLabelForm->findChild<TThumbnailImage *>(name);
}

TCellShape *TprvLabelWorkForm::Cell(int tag) const
{
    // findChildren searches recursively, so tag 0 finds the master cell inside the master panel.
    // The outlines share tag -1.
    for (TCellShape *c : scrBoxLabelForm->findChildren<TCellShape *>())
        if (c->Tag == tag)
            return c;
    return nullptr;
}

// ---- the miniature ------------------------------------------------------------

void TprvLabelWorkForm::ClearMiniature()
{
    // Only direct children are listed, from a copy taken first; deleting the master panel also
    // deletes its own children.
    const QObjectList children = scrBoxLabelForm->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
    // These pointed into the widgets just deleted.
    m_masterPanel = nullptr;
    SelectedCell = nullptr;
    m_dragSource = nullptr;
}

void TprvLabelWorkForm::fitBox(const TQV_LabelSize &size)
{
    const QSizeF page = pageInches(size);
    double scale;
    // The longer side fills the box and the other side is scaled to match. Example: a portrait
    // 8.5×11 in page in a 332 px high box gives scale 332/11 ≈ 30.18 px/in and a width of about
    // 257 px.
    if (page.width() > page.height()) {
        scale = scrBoxLabelForm->width() / page.width();
        scrBoxLabelForm->resize(scrBoxLabelForm->width(), nearest(page.height() * scale));
    } else {
        scale = scrBoxLabelForm->height() / page.height();
        scrBoxLabelForm->resize(nearest(page.width() * scale), scrBoxLabelForm->height());
    }
    // MiniatureScale is pixels per inch, used by the sheet cells and the special layouts.
    MiniatureScale = scale;
}

void TprvLabelWorkForm::BuildMasterMiniature(const TQV_LabelSize &size)
{
    ClearMiniature();
    fitBox(size);
    m_masterPanel = new QWidget(scrBoxLabelForm);
    m_masterPanel->setObjectName(QStringLiteral("MasterPanel"));
    m_masterPanel->setGeometry(scrBoxLabelForm->rect());
    m_masterPanel->setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    m_masterPanel->setPalette(white);
    auto *outline = new TCellShape(m_masterPanel, this, -1);
    outline->setObjectName(QStringLiteral("MasterOutline"));
    outline->setGeometry(m_masterPanel->rect());
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->show();

    const double w = std::max(size.Width(), 0.01), h = std::max(size.Height(), 0.01);
    // The label fills the box width less 10 px on each side and is centred vertically. Example: a
    // box 235 px wide and a 4×2 in label give s = 53.75, so about 215×108 px.
    const double s = (scrBoxLabelForm->width() - 20) / w;
    auto *img = new TThumbnailImage(m_masterPanel);
    img->setObjectName(QStringLiteral("MasterImg"));
    img->setGeometry(10, nearest((scrBoxLabelForm->height() - s * h) / 2), nearest(s * w), nearest(s * h));
    // At least 1×1, so that the bitmap is never null.
    QImage bitmap(img->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter p(&bitmap);
        p.setPen(Qt::black);
        p.drawRect(0, 0, bitmap.width() - 1, bitmap.height() - 1);
    }
    DrawStockBackground(bitmap, size.LabelCode());
    DrawSpecialLayout(bitmap);
    img->setPicture(bitmap);
    // The image is put under the outline drawn before it.
    img->lower();
    img->show();

    auto *cell = new TCellShape(m_masterPanel, this, 0);
    cell->ShapeKind = size.Shape();
    cell->setGeometry(img->geometry());
    cell->setPen(Qt::red, 3);
    cell->show();
    // The panel stays hidden until the Master tab is chosen; RebuildTabs shows it then.
    m_masterPanel->hide();
}

void TprvLabelWorkForm::BuildSheetMiniature(const TQV_LabelSize &size)
{
    ClearMiniature();
    // BuildMasterMiniature clears again and sizes the box; the second fitBox gives the same scale
    // for the sheet.
    BuildMasterMiniature(size);
    fitBox(size);
    auto *outline = new TCellShape(scrBoxLabelForm, this, -1);
    outline->setObjectName(QStringLiteral("LabelOutline"));
    outline->setGeometry(scrBoxLabelForm->rect());
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->show();
    const double s = MiniatureScale;
    for (int r = 0; r < size.Rows(); ++r)
        for (int c = 0; c < size.Columns(); ++c) {
            // Labels are numbered row by row from 1; with 3 columns, row 1 column 0 is label 4.
            const int n = r * size.Columns() + c + 1;
            // Example: s = 30, a 0.5 in margin, a 2.5 in width and a 0.25 in gap put column 1 at
            // 15 + 75 + 7.5 = 97.5, rounded.
            const QRect bounds(nearest(s * size.LeftMargin() + s * size.Width() * c + s * size.HorizSpace() * c),
                               nearest(s * size.TopMargin() + s * size.Height() * r + s * size.VertSpace() * r),
                               nearest(s * size.Width()), nearest(s * size.Height()));
            auto *img = new TThumbnailImage(scrBoxLabelForm);
            img->setObjectName(QStringLiteral("L") + QString::number(n));
            img->setGeometry(bounds);
            QImage bitmap(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            bitmap.fill(Qt::white);
            DrawStockBackground(bitmap, size.LabelCode());
            DrawSpecialLayout(bitmap);
            img->setPicture(bitmap);
            img->show();
            auto *cell = new TCellShape(scrBoxLabelForm, this, n);
            cell->ShapeKind = size.Shape();
            cell->setGeometry(bounds);
            cell->show();
            // Label 1 is marked first; ShowCurrentCell then moves the mark to the main form's
            // current label.
            if (n == 1) {
                cell->setPen(Qt::red, 3);
                SelectedCell = cell;
            }
        }
    // Raised so that, once shown, the master panel covers the sheet cells.
    if (m_masterPanel)
        m_masterPanel->raise();
    ShowCurrentCell();
}

void TprvLabelWorkForm::DrawSpecialGuides(QImage &bitmap)
{
    TQV_WorkLabel *wl = m_main->WorkLabel();
    if (!wl || wl->LabelSize()->LabelCode().toLower() != QLatin1String("v4416"))
        return;
    const double s = MiniatureScale;
    // MiniatureScale is pixels per inch, so this is 3 mm in pixels; the guides run 3 mm inside
    // each edge of the label.
    const double d = s * 3 / 25.4;
    const double W = wl->LabelSize()->Width(), H = wl->LabelSize()->Height();
    QPainter p(&bitmap);
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    p.drawLine(0, nearest(d), nearest(s * W), nearest(d));
    p.drawLine(nearest(s * W - d), 0, nearest(s * W - d), nearest(s * H));
    p.drawLine(0, nearest(s * H - d), nearest(s * W), nearest(s * H - d));
    p.drawLine(nearest(d), 0, nearest(d), nearest(s * H));
}

void TprvLabelWorkForm::DrawStockBackground(QImage &bitmap, const QString &labelCode)
{
    // Only these two codes have a stock background; the artwork is stretched over the whole
    // bitmap, and its bitmap is used before its metafile.
    if (labelCode != QLatin1String("V4406") && labelCode != QLatin1String("V4407"))
        return;
    const SheetPicture art = StockBackArtwork(labelCode);
    if (art.Empty() || bitmap.isNull())
        return;
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF all(0, 0, bitmap.width(), bitmap.height());
    if (!art.Bitmap().isNull())
        p.drawImage(all, art.Bitmap());
    else
        art.Metafile().Play(p, all);
}

void TprvLabelWorkForm::DrawSpecialLayout(QImage &bitmap)
{
    DrawSpecialGuides(bitmap);
    TQV_WorkLabel *wl = m_main->WorkLabel();
    if (!wl || !wl->IndexFrameFlag)
        return;
    const double s = MiniatureScale;
    // Index frame values are in millimetres and become pixels through s / 25.4; the pen is at
    // least 1 px wide.
    const int L = nearest(s * wl->IndexFrameLeft / 25.4), T = nearest(s * wl->IndexFrameTop / 25.4);
    const int R = nearest(s * (wl->IndexFrameLeft + wl->IndexFrameWidth) / 25.4);
    const int B = nearest(s * (wl->IndexFrameTop + wl->IndexFrameHeight) / 25.4);
    const double pw = std::max(s * wl->IndexFramePenWidth / 25.4, 1.0);
    QPainter p(&bitmap);
    p.setBrush(Qt::NoBrush);
    // With an offset, a second red frame is drawn that far past the middle of the bitmap, along
    // the width of a landscape or square page and along the height of a portrait one. Example:
    // width 200 px, s = 30 and a 10 mm offset give about 11.8 + 100 px.
    if (wl->IndexFrameOffset > 0) {
        p.setPen(QPen(Qt::red, nearest(pw)));
        p.drawRect(QRect(QPoint(L, T), QPoint(R, B)));
        double o = s * wl->IndexFrameOffset / 25.4;
        const QSizeF page = pageInches(*wl->LabelSize());
        if (page.width() >= page.height()) {
            o += nearest(bitmap.width() / 2.0);
            p.drawRect(QRect(QPoint(nearest(o), T), QPoint(nearest(o + R - L), B)));
        } else {
            o += nearest(bitmap.height() / 2.0);
            p.drawRect(QRect(QPoint(L, nearest(o)), QPoint(R, nearest(o + B - T))));
        }
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRect(QPoint(L, T), QPoint(R, B)));
    }
}

void TprvLabelWorkForm::ShowPageNumber()
{
    // Example: "3/5 페이지".
    lbl_Page->setText(QString::number(m_main->CurrentPage) + QStringLiteral("/") +
                      QString::number(m_main->PageCount) + QStringLiteral(" 페이지"));
}

void TprvLabelWorkForm::HighlightOtherLabels(bool on)
{
    // Only direct children are walked, so the master cell inside its panel is left alone. The
    // sheet outline and the current label are skipped as well.
    for (TCellShape *c : scrBoxLabelForm->findChildren<TCellShape *>(Qt::FindDirectChildrenOnly)) {
        if (c->objectName() == QLatin1String("LabelOutline") || c->Tag == m_main->CurrentLabel)
            continue;
        c->setPen(on ? QColor(Qt::red) : QColor(Qt::black), on ? 2 : 1);
    }
    // Turning off restores every cell to black, and then ShowCurrentCell marks the current one
    // again.
    if (!on)
        ShowCurrentCell();
}

void TprvLabelWorkForm::selectCell(TCellShape *cell)
{
    // Every other direct cell, the sheet outline included, goes back to a black 1 px pen. A null
    // cell only unmarks them and keeps SelectedCell.
    for (TCellShape *c : scrBoxLabelForm->findChildren<TCellShape *>(Qt::FindDirectChildrenOnly))
        if (c != cell)
            c->setPen(Qt::black, 1);
    if (cell) {
        cell->setPen(Qt::red, 3);
        SelectedCell = cell;
    }
}

void TprvLabelWorkForm::ShowCurrentCell()
{
    // Tag above 0 keeps the master cell, found by the recursive search, from being marked here.
    if (TCellShape *c = Cell(m_main->CurrentLabel); c && c->Tag > 0)
        selectCell(c);
}

void TprvLabelWorkForm::RebuildTabs()
{
    m_rebuilding = true;
    while (TabSet1->count() > 0)
        TabSet1->removeTab(TabSet1->count() - 1);
    TabSet1->addTab(QStringLiteral("Master"));
    for (int i = 1; i <= m_main->PageCount; ++i)
        TabSet1->addTab(QString::number(i));
    // Master is tab 0; otherwise the tab index is the current page.
    TabSet1->setCurrentIndex(m_main->EditingMaster ? 0 : m_main->CurrentPage);
    if (m_masterPanel) {
        m_masterPanel->setVisible(m_main->EditingMaster);
        if (m_main->EditingMaster)
            m_masterPanel->raise();
    }
    if (m_main->EditingMaster)
        lbl_Page->setText(QStringLiteral("Master 페이지"));
    else
        ShowPageNumber();
    m_rebuilding = false;
}

// ---- cells ----------------------------------------------------------------------

void TprvLabelWorkForm::QV_ShapeMouseDown(TCellShape *cell, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          const QPoint &global)
{
    if (button == Qt::RightButton) {
        // Pasting is offered only when the copied-objects clip file exists. PopupLabel is the
        // cell's tag, used by every menu command.
        const bool canPaste = QFile::exists(TMainForm::ClipFile(QStringLiteral("sCopyObj.obx")));
        mnPaste->setEnabled(canPaste);
        mnAllPaste->setEnabled(canPaste);
        PopupLabel = cell->Tag;
        // No menu is shown while a dialog script runs.
        if (!plat::DialogScript::active())
            pmPreview->popup(global);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // A press starts drag tracking even on the selected cell, so that it can still be dragged.
    Dragging = true;
    m_pressAt = global;
    m_dragSource = nullptr;
    CopyOnDrop = shift & Qt::ControlModifier;
    if (cell->Selected() || !m_main->WorkLabel())
        return;
    // The master cell is the only cell of its tab.
    if (cell->Tag <= 0)
        return;
    selectCell(cell);
    // An open edit is finished (and recorded) as by any command, so that the
    // label's history holds the state it is left in.
    m_main->FinishTextEdit();
    // The order matters: the text edit is finished, the handle detached and the redo snapshots
    // dropped before the label is switched and the labels redrawn.
    m_main->StretchHandle1->Detach();
    m_main->DeleteRedoSnapshots();
    m_main->SwitchLabel(int16_t(cell->Tag), int16_t(m_main->CurrentPage));
    m_main->RefreshLabels();
}

void TprvLabelWorkForm::QV_ShapeMouseMove(TCellShape *cell, const QPoint &global)
{
    // The drag starts only after the pointer has moved the start-drag distance, measured in
    // Manhattan length. Example: with a distance of 10, moving 6 right and 5 down starts it.
    if (Dragging && !m_dragSource && cell->Tag > 0 &&
        (global - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragSource = cell;
        setCursor(Qt::DragMoveCursor);
    }
}

void TprvLabelWorkForm::QV_ShapeMouseUp(TCellShape *cell, Qt::KeyboardModifiers shift, const QPoint &global)
{
    Dragging = false;
    TCellShape *source = m_dragSource;
    m_dragSource = nullptr;
    unsetCursor();
    if (!source)
        return;
    (void)cell;
    TCellShape *target = nullptr;
    // Hit-testing is used because release events go to the pressed cell; the last matching cell in
    // the child list is taken.
    const QPoint at = scrBoxLabelForm->mapFromGlobal(global);
    for (TCellShape *c : scrBoxLabelForm->findChildren<TCellShape *>(Qt::FindDirectChildrenOnly))
        if (c->Tag > 0 && c->geometry().contains(at))
            target = c;
    if (!target || target == source)
        return;
    // Ctrl at press, held on the keyboard or at release makes the drop a copy.
    CopyOnDrop = CopyOnDrop || (shift & Qt::ControlModifier);
    QV_ShapeDragDrop(target, source);
}

void TprvLabelWorkForm::QV_ShapeDragDrop(TCellShape *target, TCellShape *source)
{
    if (!m_main->WorkLabel())
        return;
    {
        DrawingSuspended lock(m_main);
        // The objects on the workspace are stored first, so that the label being edited is saved
        // before its contents move.
        m_main->StoreWorkSpaceObjects();
        if (CopyOnDrop) {
            m_main->CopyLabelContents(source->Tag, true);
            m_main->PasteLabelContents(target->Tag, true);
        } else {
            m_main->MoveLabelContents(source->Tag, target->Tag);
        }
        m_main->RefreshLabels();
        m_main->LoadPanelObjects(false);
        m_main->StretchHandle1->Detach();
    }
    // Each drop starts again as a move.
    CopyOnDrop = false;
}

// ---- popup menu -----------------------------------------------------------------

void TprvLabelWorkForm::labelContentsCommand(const std::function<void()> &op)
{
    if (!m_main->WorkLabel())
        return;
    // The main form is not redrawn while the command runs. The workspace is stored before the
    // command, and the labels and panel objects are reloaded after it.
    DrawingSuspended lock(m_main);
    m_main->StoreWorkSpaceObjects();
    op();
    m_main->RefreshLabels();
    m_main->LoadPanelObjects(false);
    m_main->StretchHandle1->Detach();
}

void TprvLabelWorkForm::mnCutClick()
{
    if (PopupLabel >= 0)
        labelContentsCommand([this] { m_main->CutLabelContents(PopupLabel); });
}

void TprvLabelWorkForm::mnCopyClick()
{
    if (PopupLabel >= 0)
        labelContentsCommand([this] { m_main->CopyLabelContents(PopupLabel, false); });
}

void TprvLabelWorkForm::mnPasteClick()
{
    if (PopupLabel >= 0)
        labelContentsCommand([this] { m_main->PasteLabelContents(PopupLabel, false); });
}

void TprvLabelWorkForm::mnAllPasteClick()
{
    if (PopupLabel >= 0)
        labelContentsCommand([this] { m_main->PasteToAllLabels(); });
}

void TprvLabelWorkForm::mnDeleteClick()
{
    // Anything but OK leaves the label as it is.
    if (plat::MessageBox(QStringLiteral("선택한 라벨의 내용을 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"),
                         plat::MB_OKCANCEL, this) != plat::IDOK)
        return;
    labelContentsCommand([this] { m_main->DeleteLabelContents(PopupLabel); });
}

// ---- pages ----------------------------------------------------------------------

void TprvLabelWorkForm::TabSet1Click(int index)
{
    // Without a chosen label the tabs are rebuilt, so that the clicked tab does not stay current.
    if (!m_main->CheckLabelChosen()) {
        RebuildTabs();
        return;
    }
    // Clicking the page already shown does nothing; leaving Master for any page still switches.
    if (!m_main->EditingMaster && index == m_main->CurrentPage)
        return;
    // A std::exception from any step ends the switch silently, and the steps already done stay
    // done.
    try {
        m_main->FinishTextEdit();
        m_main->DeleteRedoSnapshots();
        m_main->StoreWorkSpaceObjects();
        if (index == 0) {
            m_main->EditingMaster = true;
        } else {
            m_main->EditingMaster = false;
            m_main->CurrentPage = index;
        }
        m_main->SwitchLabel(int16_t(m_main->CurrentLabel), int16_t(m_main->CurrentPage));
        RebuildTabs();
        ShowCurrentCell();
        m_main->RefreshLabels();
    } catch (const std::exception &) {
    }
}

void TprvLabelWorkForm::Btn_PageADDClick()
{
    // At most 10 pages: with 10, 11 > 10 returns without adding.
    if (!m_main->CheckLabelChosen() || m_main->PageCount + 1 > 10)
        return;
    ++m_main->PageCount;
    m_main->AddLabelPage();
    DrawingSuspended lock(m_main);
    RebuildTabs();
}

void TprvLabelWorkForm::deletePage(bool suspendDrawing)
{
    // On the master page, deleting only clears its objects, and with one page left that page is
    // cleared instead of removed.
    if (m_main->EditingMaster) {
        m_main->ClearPageObjects(true);
        return;
    }
    if (m_main->PageCount <= 1) {
        m_main->ClearPageObjects(false);
        return;
    }
    // The lock is taken only when asked; the delete-all loop passes false.
    std::optional<DrawingSuspended> lock;
    if (suspendDrawing)
        lock.emplace(m_main);
    --m_main->PageCount;
    m_main->StoreWorkSpaceObjects();
    m_main->DeleteCurrentPage();
    // Example: deleting page 5 of 5 leaves 4 pages, and the current page becomes 4.
    if (m_main->CurrentPage > m_main->PageCount)
        m_main->CurrentPage = m_main->PageCount;
    RebuildTabs();
    m_main->FindUndoSlot();
    m_main->LoadPanelObjects(false);
    m_main->StretchHandle1->Detach();
    m_main->RefreshLabels();
}

namespace {
// A label is chosen and the user agrees to delete pages.
bool confirmPageDelete(TMainForm &main, QWidget *parent)
{
    if (!main.CheckLabelChosen())
        return false;
    const QString text = ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("DeletePage"));
    const QString caption =
        ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("DeletePageCaption"));
    return plat::MessageBox(text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION, parent) == plat::IDYES;
}
} // namespace

void TprvLabelWorkForm::Btn_PageDeleteClick()
{
    if (!confirmPageDelete(*m_main, this))
        return;
    deletePage(true);
}

void TprvLabelWorkForm::Btn_DeleteAllPageClick()
{
    if (!confirmPageDelete(*m_main, this))
        return;
    // Each call deletes the current page, so 4 pages take 3 calls and leave one; in master editing
    // each call only clears the master page. Afterwards both the master and the remaining page are
    // cleared.
    const int times = m_main->LabelPageControl->PageCount() - 1;
    for (int i = 0; i < times; ++i)
        deletePage(false);
    m_main->ClearPageObjects(true);
    m_main->ClearPageObjects(false);
}

void TprvLabelWorkForm::Button2Click()
{
    if (m_main->CheckLabelChosen())
        m_main->ApplyToAllLabels();
}
