// Tables on the work space: the table tool and Insert menu item, the
// creation routine, the table popup, and the table editing panel under the
// design surface (column and row counts, merging and splitting the cells
// picked with the mouse, evening out widths and heights).
#include "designer/MainForm.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_ShapeTable.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace plat;

namespace {
// Makes a count box that accepts 1 to 15 and starts at 1. Its inner line edit takes at most two
// characters.
QSpinBox *countEdit(QWidget *parent, const char *name)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(1, 15);
    e->setValue(1);
    if (auto *line = e->findChild<QLineEdit *>())
        line->setMaxLength(2);
    e->setFixedWidth(52);
    return e;
}
} // namespace

void TMainForm::buildTableTools()
{
    // The Insert menu item and the tool button both lead to ShapeTableBtnClick.
    N106 = N29->addAction(QStringLiteral("표만들기"), this, [this] { ShapeTableBtnClick(); });
    if (QToolButton *b = ToolButton(QStringLiteral("ShapeTableBtn"))) {
        b->setEnabled(true);
        // A tooltip that is already set is kept.
        if (b->toolTip().isEmpty())
            b->setToolTip(QStringLiteral("표만들기"));
        connect(b, &QToolButton::clicked, this, [this] { ShapeTableBtnClick(); });
    }
    // The "속      성" item of the table's popup starts cell editing.
    TableCellModeHandler = [](TMainForm *f) { f->miSTPropertyClick(); };

    // The panel lives in the central widget at a fixed height of 60. It is appended to the central
    // vertical layout and stays hidden until ShowTablePanel.
    Pnl_WeldDivide = new QWidget(centralWidget());
    Pnl_WeldDivide->setObjectName(QStringLiteral("Pnl_WeldDivide"));
    Pnl_WeldDivide->setFixedHeight(60);
    auto *row = new QHBoxLayout(Pnl_WeldDivide);
    row->setContentsMargins(4, 0, 4, 2);

    auto *counts = new QGroupBox(QStringLiteral("칸설정"), Pnl_WeldDivide);
    auto *countsRow = new QHBoxLayout(counts);
    countsRow->setContentsMargins(6, 0, 6, 2);
    Spe_Column = countEdit(counts, "Spe_Column");
    Spe_Row = countEdit(counts, "Spe_Row");
    countsRow->addWidget(new QLabel(QStringLiteral("가로 : "), counts));
    countsRow->addWidget(Spe_Column);
    countsRow->addWidget(new QLabel(QStringLiteral("세로 : "), counts));
    countsRow->addWidget(Spe_Row);
    row->addWidget(counts);

    auto *cells = new QGroupBox(QStringLiteral("셀 나누기/합치기"), Pnl_WeldDivide);
    auto *cellsRow = new QHBoxLayout(cells);
    cellsRow->setContentsMargins(6, 0, 6, 2);
    sb_Weld = new QToolButton(cells);
    sb_Weld->setObjectName(QStringLiteral("sb_Weld"));
    sb_Weld->setText(QStringLiteral("합치기"));
    sb_Weld->setToolTip(QStringLiteral("셀 합치기"));
    sb_Divide = new QToolButton(cells);
    sb_Divide->setObjectName(QStringLiteral("sb_Divide"));
    sb_Divide->setText(QStringLiteral("나누기"));
    sb_Divide->setToolTip(QStringLiteral("셀 나누기"));
    Rdo_Column = new QRadioButton(QStringLiteral("가로"), cells);
    Rdo_Column->setObjectName(QStringLiteral("Rdo_Column"));
    Rdo_Column->setChecked(true);
    Rdo_Row = new QRadioButton(QStringLiteral("세로"), cells);
    Rdo_Row->setObjectName(QStringLiteral("Rdo_Row"));
    // The merge and split controls start disabled. FollowWeldDivideFlag enables them from the
    // table's flag.
    for (QWidget *w : {static_cast<QWidget *>(sb_Weld), static_cast<QWidget *>(sb_Divide),
                       static_cast<QWidget *>(Rdo_Column), static_cast<QWidget *>(Rdo_Row)}) {
        w->setEnabled(false);
        cellsRow->addWidget(w);
    }
    row->addWidget(cells);

    auto *even = new QGroupBox(QStringLiteral("칸 간격 정렬"), Pnl_WeldDivide);
    auto *evenRow = new QHBoxLayout(even);
    evenRow->setContentsMargins(6, 0, 6, 2);
    Chk_Column = new QCheckBox(QStringLiteral("가로 칸"), even);
    Chk_Column->setObjectName(QStringLiteral("Chk_Column"));
    Chk_Row = new QCheckBox(QStringLiteral("세로 칸"), even);
    Chk_Row->setObjectName(QStringLiteral("Chk_Row"));
    Button1 = new QPushButton(QStringLiteral("칸 정렬"), even);
    Button1->setObjectName(QStringLiteral("Button1"));
    evenRow->addWidget(Chk_Column);
    evenRow->addWidget(Chk_Row);
    evenRow->addWidget(Button1);
    row->addWidget(even);
    row->addStretch(1);

    // If the central layout is not a QVBoxLayout, the panel is left out of any layout.
    if (auto *column = qobject_cast<QVBoxLayout *>(centralWidget()->layout()))
        column->addWidget(Pnl_WeldDivide);
    Pnl_WeldDivide->hide();

    // textChanged fires on every keystroke and on setValue, which is why ShowTablePanel blocks
    // these signals while loading counts.
    connect(Spe_Column, &QSpinBox::textChanged, this, [this] { Spe_ColumnChange(); });
    connect(Spe_Row, &QSpinBox::textChanged, this, [this] { Spe_RowChange(); });
    connect(sb_Weld, &QToolButton::clicked, this, [this] { sb_WeldClick(); });
    connect(sb_Divide, &QToolButton::clicked, this, [this] { sb_DivideClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TQV_ShapeTable *TMainForm::EditedTable() const
{
    // The pointer is returned only while the table's alive token has not expired. After the table
    // is destroyed every panel handler gets null and does nothing.
    return m_editedTableAlive.expired() ? nullptr : m_editedTable;
}

void TMainForm::ShapeTableBtnClick()
{
    FinishTextEdit();
    TQV_WorkLabel *label = WorkLabel();
    if (!label)
        return;
    // The cross cursor and tool code are set only for the duration of creation, because
    // CreateTable restores the default cursor and sets ToolCode to 0.
    WorkSpace->Content()->SetCursor(crCross);
    StretchHandle1->Detach();
    ToolCode = tcShapeTable;
    const int zoom = label->ZoomPercent();
    QRandomGenerator *random = QRandomGenerator::global();
    // The top-left corner falls at random within the first fifth of the label, plus 10. For a
    // width of 500, bounded(100) gives an x from 10 to 109. std::max keeps the bound at least 1 on
    // tiny labels.
    const QPoint start(int(random->bounded(std::max(1, Round(label->Width() / 5.0)))) + 10,
                       int(random->bounded(std::max(1, Round(label->Height() / 5.0)))) + 10);
    // The 160 by 60 size is scaled by zoom, so at 150 percent the table is 240 by 90.
    CreateTable(start, start + QPoint(zoom * 160 / 100, zoom * 60 / 100));
}

void TMainForm::CreateTable(const QPoint &start, const QPoint &end)
{
    // Repainting is suspended while the table is built and configured, and resumed at the end.
    setUpdatesEnabled(false);
    auto *table = new TQV_ShapeTable(this);
    table->SetParent(WorkSpace->Content());
    table->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    WireObject(table);
    table->Brush().SetStyle(bsSolid);
    table->Brush().SetColor(clWhite);
    table->Pen().SetColor(clBlack);
    // The handle is attached before ShowTablePanel, which finds the table again through
    // FirstSelected.
    StretchHandle1->Attach(table);
    ShowTablePanel();
    // An undo snapshot is taken only when the create option is on.
    if (Options.UndoCreateFlag)
        TakeUndoSnapshot();
    EnableLineGap(false);
    EnableShapeCombo(false);
    ToolCode = 0;
    RefreshLabels();
    WorkSpace->Content()->SetCursor(crDefault);
    Modified = true;
    setUpdatesEnabled(true);
}

void TMainForm::ShowTablePanel()
{
    auto *table = dynamic_cast<TQV_ShapeTable *>(FirstSelected());
    if (!table)
        return;
    m_editedTable = table;
    // The token lets EditedTable detect that this table has since been destroyed.
    m_editedTableAlive = table->aliveToken();
    // The spin edits show the table's counts without writing them back.
    const QSignalBlocker a(Spe_Column), b(Spe_Row);
    Spe_Column->setValue(table->Columns());
    Spe_Row->setValue(table->Rows());
    Pnl_WeldDivide->show();
}

void TMainForm::HideTablePanel()
{
    if (TQV_ShapeTable *table = EditedTable()) {
        // The table stops taking mouse input and its cell selection is cleared before the panel
        // hides. TableCellMode is cleared in every case.
        table->SetMouseUseFlag(false);
        table->SetAllSelected(false);
        update();
    }
    TableCellMode = false;
    if (Pnl_WeldDivide)
        Pnl_WeldDivide->hide();
}

void TMainForm::StartTableCellEditing()
{
    if (!dynamic_cast<TQV_ShapeTable *>(FirstSelected()))
        return;
    // The stretch handle is detached before cell mode starts.
    if (StretchHandle1->HasAttached())
        StretchHandle1->Detach();
    if (TQV_ShapeTable *table = EditedTable())
        table->SetMouseUseFlag(true);
    TableCellMode = true;
}

void TMainForm::miSTPropertyClick()
{
    ShowTablePanel();
    StartTableCellEditing();
}

void TMainForm::Spe_ColumnChange()
{
    TQV_ShapeTable *table = EditedTable();
    // While the box has been emptied by the user, nothing is applied until a number is typed.
    if (!table || Spe_Column->cleanText().isEmpty())
        return;
    table->SetColumns(Spe_Column->value());
    Modified = true;
    RefreshLabels();
}

void TMainForm::Spe_RowChange()
{
    TQV_ShapeTable *table = EditedTable();
    if (!table || Spe_Row->cleanText().isEmpty())
        return;
    table->SetRows(Spe_Row->value());
    Modified = true;
    RefreshLabels();
}

void TMainForm::sb_WeldClick()
{
    if (TQV_ShapeTable *table = EditedTable()) {
        table->WeldCells();
        Modified = true;
        RefreshLabels();
    }
    // The button is disabled after every click. FollowWeldDivideFlag can enable it again.
    sb_Weld->setEnabled(false);
}

void TMainForm::sb_DivideClick()
{
    if (TQV_ShapeTable *table = EditedTable()) {
        // Passes 0 when the column radio is checked and 1 otherwise.
        table->DivideCell(Rdo_Column->isChecked() ? 0 : 1);
        Modified = true;
        RefreshLabels();
    }
    sb_Divide->setEnabled(false);
    Rdo_Column->setEnabled(false);
    Rdo_Row->setEnabled(false);
}

void TMainForm::Button1Click()
{
    TQV_ShapeTable *table = EditedTable();
    if (!table)
        return;
    // Each check box chooses whether widths or heights are evened. EqualizeCells runs and marks
    // the form modified even with both unchecked.
    table->EqualizeCells(Chk_Column->isChecked(), Chk_Row->isChecked());
    Modified = true;
    RefreshLabels();
}

void TMainForm::FollowWeldDivideFlag(bool afterMove)
{
    TQV_ShapeTable *table = EditedTable();
    if (!table || !sb_Weld)
        return;
    const TWeldDivideFlag flag = table->WeldDivideFlag();
    // A wdNone flag leaves the buttons as they were, unless this follows a move; then every
    // control is disabled.
    if (flag == wdNone && !afterMove)
        return;
    // At most one of merge and split is enabled at a time, and the two radio buttons follow the
    // split button.
    sb_Weld->setEnabled(flag == wdWeld);
    const bool divide = flag == wdDivide;
    sb_Divide->setEnabled(divide);
    Rdo_Column->setEnabled(divide);
    Rdo_Row->setEnabled(divide);
}

