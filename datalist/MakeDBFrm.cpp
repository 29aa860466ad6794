/*
 * Builds the field list of a new table in the strG_nFieldName grid, from template sections of
 * TableField.dat and from fields typed into the user-defined boxes, then hands the
 * "name;type;size" items to the save-table dialog, which creates the empty table. Every grid row
 * holds a field name in column 0 and its whole item in column 1. An empty grid is kept as one
 * blank row, never zero rows, and NewFieldItems, appendRow and the remove buttons rely on that.
 * The current row of the new-field grid drives the modify boxes through ShowFieldInModifyBoxes,
 * which is run again after each change. strG_DefaultAddr is a hidden grid holding the DefaultAddr
 * section, so that the address group can be added as a whole.
 */
#include "datalist/MakeDBFrm.h"

#include "datalist/QV_SaveTableDialog.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The type shown in the read-only type boxes, and the type used when an item has no type part.
const QString kStringType = QStringLiteral("문자열");

// Each grid has three columns, selects whole rows, cannot be edited and starts with one row; this
// file writes only columns 0 and 1.
QTableWidget *makeGrid(QWidget *parent, const char *name)
{
    auto *g = new QTableWidget(1, 3, parent);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(14);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("돋움"));
    f.setPixelSize(11);
    g->setFont(f);
    return g;
}

// Gives an empty string for a cell that was never given an item, so callers need no null test.
QString cell(const QTableWidget *g, int r, int c)
{
    const QTableWidgetItem *i = g->item(r, c);
    return i ? i->text() : QString();
}

// Creates the item on first write, since the cells of a newly added row have none.
void setCell(QTableWidget *g, int r, int c, const QString &text)
{
    if (QTableWidgetItem *i = g->item(r, c))
        i->setText(text);
    else
        g->setItem(r, c, new QTableWidgetItem(text));
}

// Exact, case-sensitive match on the name column; used to keep names unique in the new-field grid.
bool inColumn0(const QTableWidget *g, const QString &name)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (cell(g, r, 0) == name)
            return true;
    return false;
}

// Blanks every column but keeps the row, which is how a grid shows the one-row empty state.
void clearRow(QTableWidget *g, int r)
{
    for (int c = 0; c < g->columnCount(); ++c)
        setCell(g, r, c, QString());
}

// Sizes run from 1 to 100 and start at 20, the same default ShowFieldInModifyBoxes falls back to.
QSpinBox *makeSize(QWidget *parent, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(1, 100);
    s->setValue(20);
    return s;
}

// The read-only edits are the type boxes; they hold the fixed string type, so a user-defined field
// always gets that type.
QLineEdit *makeEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (readOnly) {
        e->setReadOnly(true);
        e->setText(kStringType);
    }
    return e;
}

// Auto-default is off so that Enter in an edit box does not press one of these buttons.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TMakeDBFrm::TMakeDBFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MakeDBFrm"));
    setWindowTitle(QStringLiteral("새테이블 만들기"));
    auto *top = new QHBoxLayout;

    auto *gbSelect = new QGroupBox(QStringLiteral("테이블 선택"), this);
    auto *sl = new QGridLayout(gbSelect);
    sl->addWidget(new QLabel(QStringLiteral("종류"), gbSelect), 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("필드"), gbSelect), 0, 1);
    Lsb_TableList = new QListWidget(gbSelect);
    Lsb_TableList->setObjectName(QStringLiteral("Lsb_TableList"));
    QFont lf(QStringLiteral("돋움"));
    lf.setPixelSize(13);
    Lsb_TableList->setFont(lf);
    strG_FieldList = makeGrid(gbSelect, "strG_FieldList");
    sl->addWidget(Lsb_TableList, 1, 0);
    sl->addWidget(strG_FieldList, 1, 1);

    auto *middle = new QVBoxLayout;
    Btn_FieldAdd = makeButton(this, "Btn_FieldAdd", QStringLiteral("->"));
    Tz_BitBtn2 = makeButton(this, "Tz_BitBtn2", QStringLiteral("<-"));
    Tz_BitBtn3 = makeButton(this, "Tz_BitBtn3", QStringLiteral("All"));
    Tz_BitBtn4 = makeButton(this, "Tz_BitBtn4", QStringLiteral("X"));
    middle->addStretch();
    for (QPushButton *b : {Btn_FieldAdd, Tz_BitBtn2, Tz_BitBtn3, Tz_BitBtn4})
        middle->addWidget(b);
    middle->addStretch();

    auto *gbNew = new QGroupBox(QStringLiteral("새테이블"), this);
    auto *nl = new QVBoxLayout(gbNew);
    strG_nFieldName = makeGrid(gbNew, "strG_nFieldName");
    nl->addWidget(strG_nFieldName);
    top->addWidget(gbSelect, 2);
    top->addLayout(middle);
    top->addWidget(gbNew, 1);

    auto *bottom = new QHBoxLayout;
    auto *gbUser = new QGroupBox(QStringLiteral("사용자 정의 필드"), this);
    auto *ul = new QGridLayout(gbUser);
    Edt_FieldName = makeEdit(gbUser, "Edt_FieldName", false);
    Edt_FieldName->setInputMethodHints(Qt::ImhPreferLatin);
    Edt_FieldType = makeEdit(gbUser, "Edt_FieldType", true);
    Spe_FieldSize = makeSize(gbUser, "Spe_FieldSize");
    ul->addWidget(new QLabel(QStringLiteral("필드이름 : "), gbUser), 0, 0);
    ul->addWidget(Edt_FieldName, 0, 1);
    ul->addWidget(new QLabel(QStringLiteral("필드타입 : "), gbUser), 1, 0);
    ul->addWidget(Edt_FieldType, 1, 1);
    ul->addWidget(new QLabel(QStringLiteral("필드크기 : "), gbUser), 2, 0);
    ul->addWidget(Spe_FieldSize, 2, 1);

    auto *arrows = new QVBoxLayout;
    Tz_BitBtn6 = makeButton(this, "Tz_BitBtn6", QStringLiteral("->"));
    Tz_BitBtn5 = makeButton(this, "Tz_BitBtn5", QStringLiteral("<-"));
    arrows->addWidget(Tz_BitBtn6);
    arrows->addWidget(Tz_BitBtn5);

    auto *gbModify = new QGroupBox(QStringLiteral("수정"), this);
    auto *ml = new QGridLayout(gbModify);
    Edt_mFieldName = makeEdit(gbModify, "Edt_mFieldName", false);
    Edt_mFieldType = makeEdit(gbModify, "Edt_mFieldType", true);
    Spe_mFieldSIze = makeSize(gbModify, "Spe_mFieldSIze");
    Tz_BitBtn9 = makeButton(gbModify, "Tz_BitBtn9", QStringLiteral("수정"));
    ml->addWidget(new QLabel(QStringLiteral("필드이름 : "), gbModify), 0, 0);
    ml->addWidget(Edt_mFieldName, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("필드타입 : "), gbModify), 1, 0);
    ml->addWidget(Edt_mFieldType, 1, 1);
    ml->addWidget(new QLabel(QStringLiteral("필드크기 : "), gbModify), 2, 0);
    ml->addWidget(Spe_mFieldSIze, 2, 1);
    ml->addWidget(Tz_BitBtn9, 3, 1);
    bottom->addWidget(gbUser);
    bottom->addLayout(arrows);
    bottom->addWidget(gbModify);

    auto *buttons = new QHBoxLayout;
    makeBtn = makeButton(this, "makeBtn", QStringLiteral("만들기"));
    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("취소"));
    buttons->addStretch();
    buttons->addWidget(makeBtn);
    buttons->addWidget(CancelBtn);

    // Never shown; it only holds the DefaultAddr section for Btn_FieldAddClick.
    strG_DefaultAddr = makeGrid(this, "strG_DefaultAddr");
    strG_DefaultAddr->hide();
    QV_SaveTableDialog1 = new TQV_SaveTableDialog(this);
    QV_SaveTableDialog1->OwnerWindow = this;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(Lsb_TableList, &QListWidget::currentRowChanged, this, [this] { Lsb_TableListClick(); });
    connect(Btn_FieldAdd, &QPushButton::clicked, this, &TMakeDBFrm::Btn_FieldAddClick);
    connect(strG_FieldList, &QTableWidget::cellDoubleClicked, this, [this] { strG_FieldListDblClick(); });
    connect(Tz_BitBtn2, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn2Click);
    connect(Tz_BitBtn3, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn3Click);
    connect(Tz_BitBtn4, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn4Click);
    connect(Tz_BitBtn5, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn5Click);
    connect(Tz_BitBtn6, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn6Click);
    connect(Tz_BitBtn9, &QPushButton::clicked, this, &TMakeDBFrm::Tz_BitBtn9Click);
    connect(strG_nFieldName, &QTableWidget::cellClicked, this, [this] { strG_nFieldNameClick(); });
    // Following the current cell keeps the modify boxes in step with keyboard moves and with the
    // row appendRow makes current.
    connect(strG_nFieldName, &QTableWidget::currentCellChanged, this, [this] { ShowFieldInModifyBoxes(); });
    connect(makeBtn, &QPushButton::clicked, this, &TMakeDBFrm::makeBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    // Runs last because it fills the widgets made above.
    FormCreate();
}

void TMakeDBFrm::loadSection(QTableWidget *grid, const QString &section)
{
    // A missing or non-numeric count gives 0 through toInt, and the clamp holds it to 0..1000.
    // With 0 the grid still keeps one row, cleared by the next step.
    const int count = std::clamp(ReadIniString(TableFieldPath, section, QStringLiteral("ItemCount")).toInt(), 0, 1000);
    grid->setRowCount(std::max(count, 1));
    clearRow(grid, 0);
    for (int r = 0; r < count; ++r) {
        QString item = ReadIniString(TableFieldPath, section, QStringLiteral("Item%1").arg(r + 1));
        // The whole item goes into column 1 before SplitToken takes the name for column 0 from it.
        setCell(grid, r, 1, item);
        setCell(grid, r, 0, SplitToken(item, QStringLiteral(";")));
    }
}

void TMakeDBFrm::FormCreate()
{
    TableFieldPath = ProgramFolder + QStringLiteral("TableField.dat");
    Lsb_TableList->clear();
    // The templates are listed in file order, and Btn_FieldAddClick gives list rows 0 and 1 the
    // address-group rule.
    const int count = std::clamp(ReadIniString(TableFieldPath, QStringLiteral("TableName"), QStringLiteral("ItemCount")).toInt(), 0, 1000);
    for (int i = 1; i <= count; ++i)
        Lsb_TableList->addItem(ReadIniString(TableFieldPath, QStringLiteral("TableName"), QStringLiteral("Item%1").arg(i)));
    strG_nFieldName->setRowCount(1);
    clearRow(strG_nFieldName, 0);
    LoadDefaultAddr();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TMakeDBFrm::LoadDefaultAddr() { loadSection(strG_DefaultAddr, QStringLiteral("DefaultAddr")); }

void TMakeDBFrm::Lsb_TableListClick()
{
    // Clearing the list moves the current row to -1; currentItem is null then and nothing is
    // loaded.
    if (QListWidgetItem *i = Lsb_TableList->currentItem())
        loadSection(strG_FieldList, i->text());
}

void TMakeDBFrm::appendRow(const QString &name, const QString &item)
{
    QTableWidget *g = strG_nFieldName;
    // Fills the blank row 0 of an empty grid instead of adding a row, so no blank row is left
    // before the fields. Example: an empty grid gets its first field in row 0; a grid holding "A"
    // grows to 2 rows and the new field goes in row 1.
    if (!cell(g, 0, 0).isEmpty())
        g->setRowCount(g->rowCount() + 1);
    const int r = g->rowCount() - 1;
    setCell(g, r, 0, name);
    setCell(g, r, 1, item);
    // Making the new row current refreshes the modify boxes through currentCellChanged.
    g->setCurrentCell(r, 0);
}

void TMakeDBFrm::AddTemplateRows(QTableWidget *source)
{
    for (int r = 0; r < source->rowCount(); ++r) {
        const QString name = cell(source, r, 0);
        // Blank names and names already in the new grid are skipped, so adding the same template
        // twice adds nothing; the source order is kept.
        if (!name.isEmpty() && !inColumn0(strG_nFieldName, name))
            appendRow(name, cell(source, r, 1));
    }
}

void TMakeDBFrm::Btn_FieldAddClick()
{
    // With no current row (-1), row 0 of the template is taken.
    const int row = std::max(strG_FieldList->currentRow(), 0);
    const QString name = cell(strG_FieldList, row, 0);
    if (name.isEmpty())
        return;
    const int tpl = Lsb_TableList->currentRow();
    // For the templates at list rows 0 and 1, picking any field of the address group adds every
    // missing field of that group, in DefaultAddr order.
    if ((tpl == 0 || tpl == 1) && inColumn0(strG_DefaultAddr, name)) {
        AddTemplateRows(strG_DefaultAddr);
        ShowFieldInModifyBoxes();
        return;
    }
    // Any other name already in the new grid is ignored without a message.
    if (inColumn0(strG_nFieldName, name))
        return;
    appendRow(name, cell(strG_FieldList, row, 1));
    ShowFieldInModifyBoxes();
}

void TMakeDBFrm::Tz_BitBtn3Click()
{
    // Adds every template field not yet in the new grid.
    AddTemplateRows(strG_FieldList);
    ShowFieldInModifyBoxes();
}

void TMakeDBFrm::Tz_BitBtn2Click()
{
    QTableWidget *g = strG_nFieldName;
    // The last row is blanked instead of removed, keeping the one-row empty state; with no current
    // row, row 0 is removed.
    if (g->rowCount() <= 1)
        clearRow(g, 0);
    else
        g->removeRow(std::max(g->currentRow(), 0));
    ShowFieldInModifyBoxes();
}

void TMakeDBFrm::Tz_BitBtn4Click()
{
    // Back to the single blank row, dropping every field.
    strG_nFieldName->setRowCount(1);
    clearRow(strG_nFieldName, 0);
    ShowFieldInModifyBoxes();
}

void TMakeDBFrm::Tz_BitBtn6Click()
{
    const QString name = Edt_FieldName->text();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("필드이름을 입력 하십시오."));
        return;
    }
    if (inColumn0(strG_nFieldName, name))
        return;
    // The item has the same "name;type;size" form as the template items. Example: name Memo with
    // size 30 gives "Memo;" + the string type + ";30". A name already present is ignored without a
    // message.
    appendRow(name, name + QLatin1Char(';') + Edt_FieldType->text() + QLatin1Char(';') + QString::number(Spe_FieldSize->value()));
    ShowFieldInModifyBoxes();
}

void TMakeDBFrm::Tz_BitBtn5Click()
{
    // Copies the modify boxes into the user-defined boxes only; the grid is left as it is.
    Edt_FieldName->setText(Edt_mFieldName->text());
    Edt_FieldType->setText(Edt_mFieldType->text());
    Spe_FieldSize->setValue(Spe_mFieldSIze->value());
}

void TMakeDBFrm::Tz_BitBtn9Click()
{
    // Writes over the current row, or row 0 when none is current, with whatever the modify boxes
    // hold; no name check is made here.
    const int r = std::max(strG_nFieldName->currentRow(), 0);
    const QString name = Edt_mFieldName->text();
    setCell(strG_nFieldName, r, 0, name);
    setCell(strG_nFieldName, r, 1,
            name + QLatin1Char(';') + Edt_mFieldType->text() + QLatin1Char(';') + QString::number(Spe_mFieldSIze->value()));
}

void TMakeDBFrm::ShowFieldInModifyBoxes()
{
    // Each SplitToken call takes the next ';'-separated part off rest, so after two calls only the
    // size is left.
    QString rest = cell(strG_nFieldName, std::max(strG_nFieldName->currentRow(), 0), 1);
    Edt_mFieldName->setText(SplitToken(rest, QStringLiteral(";")));
    const QString type = SplitToken(rest, QStringLiteral(";"));
    // A missing type shows as the string type.
    Edt_mFieldType->setText(type.isEmpty() ? kStringType : type);
    bool ok = false;
    const int size = rest.trimmed().toInt(&ok);
    // A missing or non-numeric size gives 20. Example: "Tel;" + type + ";15" gives name Tel and
    // size 15, while a plain "Tel" gives the string type and 20.
    Spe_mFieldSIze->setValue(!rest.isEmpty() && ok ? size : 20);
}

QStringList TMakeDBFrm::NewFieldItems() const
{
    QStringList out;
    // Only the single blank row counts as empty; otherwise every row's column 1 is given, in grid
    // order.
    if (strG_nFieldName->rowCount() == 1 && cell(strG_nFieldName, 0, 0).isEmpty())
        return out;
    for (int r = 0; r < strG_nFieldName->rowCount(); ++r)
        out << cell(strG_nFieldName, r, 1);
    return out;
}

void TMakeDBFrm::makeBtnClick()
{
    const QStringList items = NewFieldItems();
    if (items.isEmpty()) {
        plat::ShowMessage(QStringLiteral("새테이블에 필드를 하나 이상 넣으십시오."));
        return;
    }
    TQV_SaveTableDialog &d = *QV_SaveTableDialog1;
    // The filter is in '|'-separated description|pattern pairs.
    d.Filter = QStringLiteral("Access Database(*.mdb)|*.mdb|Paradox(*.db)|*.db|dBASE(*.dbf)|*.dbf");
    // A cancelled save dialog still closes with OK, leaving SendDBName as it was.
    if (d.Execute()) {
        try {
            if (d.CreateEmptyTable(items)) {
                SendDBName.FileName = d.FileName;
                // A table name is kept only for an .mdb file; for a .db or .dbf file the file
                // alone names the table.
                SendDBName.TableName = QFileInfo(d.FileName).suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0
                                           ? d.TableName
                                           : QString();
                // Clearing the condition makes the new list open with all its records.
                SendDBName.Condition.clear();
            }
        } catch (const plat::db::DbError &e) {
            // The designed fields stay for another try.
            plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
            // Returning here keeps the window open with the designed fields.
            return;
        }
    }
    done(plat::mrOk);
}
