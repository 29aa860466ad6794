/*
 * Runs the field dialog, which adds text fields to the open list or, in modify mode, resizes or
 * renames one. The caller sets SendDBName, DataGrid and AddMode, then calls InitFieldList. Each
 * button click goes through ApplyFieldChange. It reads the list's current layout fresh from the
 * file and edits a Layout copy: the field definitions plus sourceOf, the old column each new field
 * takes its values from. restructure then rewrites the file under a progress window. Afterwards
 * ReopenList reruns the list with no condition and hands the data set to the grid, and
 * InitFieldList refills the list box. listFile and listTable prefer the grid's ListDataSet source
 * over SendDBName.
 */
#include "datalist/FieldADDFrm.h"

#include "datalist/DBModule.h"
#include "datalist/DataListAccess.h"
#include "datalist/WorkProgress.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace plat::db;

TFieldADDFrm::TFieldADDFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FieldADDFrm"));
    setWindowTitle(QStringLiteral("필드추가"));
    setFixedSize(353, 446);
    GroupBox1 = new QGroupBox(QStringLiteral("필드목록"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 337, 230);
    Lsb_FieldListBox = new QListWidget(GroupBox1);
    Lsb_FieldListBox->setObjectName(QStringLiteral("Lsb_FieldListBox"));
    Lsb_FieldListBox->setGeometry(10, 22, 317, 198);
    Gb_Field = new QGroupBox(this);
    Gb_Field->setObjectName(QStringLiteral("Gb_Field"));
    Gb_Field->setGeometry(8, 246, 337, 150);
    (new QLabel(QStringLiteral("필드이름 : "), Gb_Field))->setGeometry(16, 28, 80, 20);
    Edt_FieldName = new QLineEdit(Gb_Field);
    Edt_FieldName->setObjectName(QStringLiteral("Edt_FieldName"));
    Edt_FieldName->setGeometry(100, 26, 150, 22);
    (new QLabel(QStringLiteral("필드타입 : "), Gb_Field))->setGeometry(16, 60, 80, 20);
    Edt_FieldType = new QLineEdit(QStringLiteral("문자열"), Gb_Field);
    Edt_FieldType->setObjectName(QStringLiteral("Edt_FieldType"));
    // The type is fixed: every field added or changed here becomes FieldType::Alpha.
    Edt_FieldType->setReadOnly(true);
    Edt_FieldType->setGeometry(100, 58, 150, 22);
    (new QLabel(QStringLiteral("필드크기 : "), Gb_Field))->setGeometry(16, 92, 80, 20);
    Spe_FieldSize = new QSpinBox(Gb_Field);
    Spe_FieldSize->setObjectName(QStringLiteral("Spe_FieldSize"));
    // Sizes run from 1 to 100, with 20 as the starting value.
    Spe_FieldSize->setRange(1, 100);
    Spe_FieldSize->setValue(20);
    Spe_FieldSize->setGeometry(100, 90, 80, 22);
    ADDModifyBtn = new QPushButton(Gb_Field);
    ADDModifyBtn->setObjectName(QStringLiteral("ADDModifyBtn"));
    ADDModifyBtn->setGeometry(256, 88, 70, 28);
    OKBtn = new QPushButton(QStringLiteral("확인"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(264, 408, 80, 28);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ADDModifyBtn, &QPushButton::clicked, this, [this] { ADDModifyBtnClick(); });
    connect(Lsb_FieldListBox, &QListWidget::itemClicked, this, [this] {
        // List clicks fill the edits only in modify mode, so in add mode a typed name is not
        // overwritten.
        if (!AddMode)
            Lsb_FieldListBoxClick();
    });
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
}

void TFieldADDFrm::InitFieldList()
{
    Lsb_FieldListBox->clear();
    if (DataGrid && DataGrid->DataSet())
        for (const FieldDef &f : DataGrid->DataSet()->fieldDefs())
            Lsb_FieldListBox->addItem(f.name);
    // The button caption and group title are read from the FieldADDModify section of IniFileName,
    // or of Label.Dat in the program folder. The key is picked by AddMode.
    const QString ini = IniFileName.isEmpty() ? plat::programFolder() + QStringLiteral("/Label.Dat") : IniFileName;
    const QString section = QStringLiteral("FieldADDModify");
    ADDModifyBtn->setText(ReadIniString(ini, section, AddMode ? QStringLiteral("ADDMode") : QStringLiteral("ModifyMode")));
    Gb_Field->setTitle(ReadIniString(ini, section, AddMode ? QStringLiteral("GroupADD") : QStringLiteral("GroupModify")));
}

void TFieldADDFrm::Lsb_FieldListBoxClick()
{
    QListWidgetItem *item = Lsb_FieldListBox->currentItem();
    if (!item || !DataGrid || !DataGrid->DataSet())
        return;
    Edt_FieldName->setText(item->text());
    const QVector<FieldDef> &defs = DataGrid->DataSet()->fieldDefs();
    const int i = findFieldIndex(defs, item->text());
    // The size is copied only for a known field with a positive size; otherwise the spin box keeps
    // its last value.
    if (i >= 0 && defs[i].size > 0)
        Spe_FieldSize->setValue(defs[i].size);
}

QString TFieldADDFrm::listFile() const
{
    // The file the grid's rows come from (a text list's imported table).
    if (auto *list = DataGrid ? dynamic_cast<ListDataSet *>(DataGrid->DataSet()) : nullptr)
        if (!list->listData().file.isEmpty())
            return list->listData().file;
    // Reached when the grid has no ListDataSet or that set has no file.
    return SendDBName.FileName;
}

QString TFieldADDFrm::listTable() const
{
    if (auto *list = DataGrid ? dynamic_cast<ListDataSet *>(DataGrid->DataSet()) : nullptr)
        if (!list->listData().table.isEmpty())
            return list->listData().table;
    return SendDBName.TableName;
}

namespace {

// sourceOf[i] is the index in the old layout whose values new field i takes, or -1 for a new empty
// column.
struct Layout {
    QVector<FieldDef> fields;
    QVector<int> sourceOf;
};

// The list's fields: opened as a list is read, on demand, so a long one is
// not read whole for them.
Layout currentLayout(const QString &file, const QString &table)
{
    // The data set is local and goes away with this function; only its field definitions are kept.
    ListDataSet set;
    set.openList(file, table);
    Layout l;
    l.fields = set.fieldDefs();
    // The starting mapping is identity: fields A, B, C get sourceOf 0, 1, 2.
    for (int i = 0; i < l.fields.size(); ++i)
        l.sourceOf.append(i);
    return l;
}

// Rewrites the list with the new layout; a long one shows progress and can
// be stopped (DbError(Stopped), the file as it was).
void restructure(QWidget *parent, const QString &file, const Layout &l, const QString &table)
{
    RunWithProgress(parent, parent->windowTitle(), QStringLiteral("필드를 바꾸고 있습니다."), 0,
                    [&](const Progress &progress) { restructureList(file, l.fields, l.sourceOf, table, progress); });
}

int indexOf(const Layout &l, const QString &name)
{
    const int i = findFieldIndex(l.fields, name);
    // An unknown name throws before any rewrite starts, so the file is left untouched.
    if (i < 0)
        throw DbError(DbError::Kind::UnknownField, QStringLiteral("'%1' 필드가 없습니다.").arg(name));
    return i;
}

} // namespace

void TFieldADDFrm::AddField(const QString &name, int size)
{
    const QString file = listFile();
    Layout l = currentLayout(file, listTable());
    // Fields A, B become A, B, name with sourceOf 0, 1, -1; the new column starts empty.
    l.fields.append({name.trimmed(), FieldType::Alpha, size});
    l.sourceOf.append(-1);
    // Only AddField closes the grid's data set before the rewrite; AlterField and RenameField
    // leave it as it is.
    if (DBModule && DBModule->DB_DataSource.dataSet)
        DBModule->DB_DataSource.dataSet->close();
    restructure(this, file, l, listTable());
}

void TFieldADDFrm::AlterField(const QString &name, int size)
{
    const QString file = listFile();
    Layout l = currentLayout(file, listTable());
    const int i = indexOf(l, name);
    // Resizing also sets the field's type to Alpha, whatever it was.
    l.fields[i].type = FieldType::Alpha;
    l.fields[i].size = size;
    restructure(this, file, l, listTable());
}

void TFieldADDFrm::RenameField(const QString &oldName, const QString &newName, int size)
{
    // The field moves to the end with its values: one rewrite, so the file
    // never holds both fields or neither.
    const QString file = listFile();
    Layout l = currentLayout(file, listTable());
    const int i = indexOf(l, oldName);
    // Renaming B in A, B, C gives A, C, X with sourceOf 0, 2, 1: X carries B's old values at the
    // end.
    l.fields.removeAt(i);
    l.sourceOf.removeAt(i);
    l.fields.append({newName.trimmed(), FieldType::Alpha, size});
    l.sourceOf.append(i);
    restructure(this, file, l, listTable());
}

void TFieldADDFrm::ReopenList()
{
    if (!DBModule)
        return;
    // A copy, so SendDBName keeps its own condition and only the file name is taken from listFile.
    TSendDBName list = SendDBName;
    list.FileName = listFile();
    try {
        // An empty condition shows the whole list; a refusal is only shown, and the grid still
        // gets whatever DB_DataSource holds.
        ApplyCondition(*DBModule, list, QString());
    } catch (const DbError &e) {
        plat::ShowMessage(e.message());
    }
    if (DataGrid)
        DataGrid->SetDataSet(DBModule->DB_DataSource.dataSet);
}

bool TFieldADDFrm::ApplyFieldChange()
{
    QListWidgetItem *item = Lsb_FieldListBox->currentItem();
    // Modify mode needs a chosen field; add mode works without one.
    if (!AddMode && !item)
        return false;
    const QString name = Edt_FieldName->text().trimmed();
    const int size = Spe_FieldSize->value();
    bool done = true;
    try {
        if (AddMode)
            AddField(name, size);
        else if (name.compare(item->text(), Qt::CaseInsensitive) != 0 || name != item->text())
            RenameField(item->text(), name, size);
        else
            AlterField(name, size);
    } catch (const DbError &e) {
        // A stop is the user's choice, so no message is shown, but the call still returns false.
        if (e.kind() != DbError::Kind::Stopped) // stopped: nothing to tell
            plat::ShowMessage(e.message());
        done = false;
    }
    // Reopened on failure too, so the grid always shows the file as it now stands.
    ReopenList();
    return done;
}

void TFieldADDFrm::ADDModifyBtnClick()
{
    // The result is not used here; the field list is refilled either way.
    ApplyFieldChange();
    InitFieldList();
}
