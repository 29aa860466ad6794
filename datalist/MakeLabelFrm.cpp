/*
 * Window for sending records to labels. The user moves fields of the grid's data set into the send
 * list with the arrows, a double-click or a drag, and may set an honorific for one chosen field.
 * On send it either closes at once, leaving the grid's own data to be used, or, when the list was
 * searched or not every record is selected, writes the chosen fields of the selected rows into
 * label.tmp and points SendDBName at it. CreateSendTable must run before CopySelectedRecords,
 * since it fills m_sources, m_fit and m_table.fields, which the copy reads. FormShow fills the
 * field list on the first show only, after the opener has set DataGrid.
 */
#include "datalist/MakeLabelFrm.h"

#include "datalist/ADDHonoForm.h"
#include "datalist/SendProgress.h"
#include "datalist/SendTable.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WaitCursor.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace plat::db;

namespace {

// The send list: takes drops from the field list as a choice of fields.
class SendFieldList : public QListWidget {
public:
    // A drop inserts none of the dragged data; it runs AddSelectedFields again, so what is added
    // is the current selection of Lsb_Fields, with duplicates skipped.
    SendFieldList(TMakeLabelFrm *form, QWidget *parent) : QListWidget(parent), m_form(form)
    {
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        // Only drags that start in the form's own field list are taken.
        if (e->source() == m_form->Lsb_Fields)
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (e->source() == m_form->Lsb_Fields)
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent *e) override
    {
        if (e->source() != m_form->Lsb_Fields)
            return;
        // A copy action, so the dragged fields stay in Lsb_Fields.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        m_form->Lsb_SendFieldsDragDrop();
    }

private:
    TMakeLabelFrm *m_form;
};

// Removes spaces only. Example: "Zip Code" becomes "ZipCode".
QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

TMakeLabelFrm::TMakeLabelFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MakeLabelFrm"));
    setWindowTitle(QStringLiteral("라벨보내기"));
    resize(460, 360);
    auto *outer = new QVBoxLayout(this);
    m_body = new QWidget(this);
    auto *body = new QGridLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    auto *fieldsBox = new QGroupBox(QStringLiteral("필드명"), m_body);
    auto *fl = new QVBoxLayout(fieldsBox);
    Lsb_Fields = new QListWidget(fieldsBox);
    Lsb_Fields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lsb_Fields->setDragEnabled(true);
    Lsb_Fields->setDragDropMode(QAbstractItemView::DragOnly);
    fl->addWidget(Lsb_Fields);
    auto *sendBox = new QGroupBox(QStringLiteral("보낼필드명"), m_body);
    auto *sl = new QVBoxLayout(sendBox);
    Lsb_SendFields = new SendFieldList(this, sendBox);
    Lsb_SendFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sl->addWidget(Lsb_SendFields);
    auto *middle = new QVBoxLayout;
    btn_Send = new QPushButton(QStringLiteral("->"), m_body);
    Tz_BitBtn2 = new QPushButton(QStringLiteral("<-"), m_body);
    Tz_BitBtn4 = new QPushButton(QStringLiteral("All"), m_body);
    middle->addStretch();
    middle->addWidget(btn_Send);
    middle->addWidget(Tz_BitBtn2);
    middle->addWidget(Tz_BitBtn4);
    middle->addStretch();
    body->addWidget(fieldsBox, 0, 0);
    body->addLayout(middle, 0, 1);
    body->addWidget(sendBox, 0, 2);
    auto *buttons = new QHBoxLayout;
    Tz_BitBtn3 = new QPushButton(QStringLiteral("존칭추가"), m_body);
    OKBtn = new QPushButton(QStringLiteral("보내기"), m_body);
    CancelBtn = new QPushButton(QStringLiteral("취소"), m_body);
    buttons->addWidget(Tz_BitBtn3);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    body->addLayout(buttons, 1, 0, 1, 3);
    outer->addWidget(m_body);

    Pnl_Progressbar = MakeSendProgressPanel(this, ProgressBar1);
    outer->addWidget(Pnl_Progressbar);

    connect(btn_Send, &QPushButton::clicked, this, [this] { btn_SendClick(); });
    connect(Tz_BitBtn2, &QPushButton::clicked, this, [this] { Tz_BitBtn2Click(); });
    connect(Tz_BitBtn4, &QPushButton::clicked, this, [this] { Tz_BitBtn4Click(); });
    connect(Tz_BitBtn3, &QPushButton::clicked, this, [this] { Tz_BitBtn3Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    connect(Lsb_Fields, &QListWidget::itemDoubleClicked, this, [this] { Lsb_FieldsDblClick(); });
    FormCreate();
}

void TMakeLabelFrm::FormCreate()
{
    ListSearched = false;
    // The free function ::SendTablePath gives the path, not the member of the same name.
    SendTablePath = ::SendTablePath(QStringLiteral("label.tmp"));
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TMakeLabelFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run once, not on every later show.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMakeLabelFrm::FormShow()
{
    Lsb_Fields->clear();
    // Without a grid or a data set the field list stays empty.
    if (DataSet *ds = DataGrid ? DataGrid->DataSet() : nullptr)
        for (const FieldDef &f : ds->fieldDefs())
            Lsb_Fields->addItem(f.name);
}

void TMakeLabelFrm::AddSelectedFields()
{
    for (int i = 0; i < Lsb_Fields->count(); ++i) {
        QListWidgetItem *item = Lsb_Fields->item(i);
        // Exact name matching skips fields already chosen; new ones are added in the order of
        // Lsb_Fields.
        if (item->isSelected() && Lsb_SendFields->findItems(item->text(), Qt::MatchExactly).isEmpty())
            Lsb_SendFields->addItem(item->text());
    }
}

void TMakeLabelFrm::Tz_BitBtn2Click()
{
    // Deleting an item takes it out of the list widget.
    for (QListWidgetItem *item : Lsb_SendFields->selectedItems())
        delete item;
}

void TMakeLabelFrm::Tz_BitBtn4Click()
{
    // Replaces the send list with every field in data-set order, dropping the order chosen before.
    Lsb_SendFields->clear();
    for (int i = 0; i < Lsb_Fields->count(); ++i)
        Lsb_SendFields->addItem(Lsb_Fields->item(i)->text());
}

void TMakeLabelFrm::Tz_BitBtn3Click()
{
    if (Lsb_SendFields->count() == 0) {
        plat::ShowMessage(QStringLiteral("선택되어진 필드가 없습니다. 보낼 필드를 먼저 선택 하십시오."));
        return;
    }
    TADDHonoForm dialog(this);
    // Only the fields already chosen are offered for the honorific.
    for (int i = 0; i < Lsb_SendFields->count(); ++i)
        dialog.Cbo_FieldLists->addItem(Lsb_SendFields->item(i)->text());
    dialog.Cbo_FieldLists->setCurrentIndex(0);
    // The honorific is kept only on OK; cancelling leaves the earlier ADDHono as it was.
    if (plat::runModal(dialog) == plat::mrOk) {
        ADDHono.FieldName = dialog.Cbo_FieldLists->currentText();
        ADDHono.HonoText = dialog.Edt_ADDHono->text();
    }
}

void TMakeLabelFrm::OKBtnClick()
{
    // The wait cursor lasts for the whole handler, including the copy.
    WaitCursor wait;
    if (Lsb_SendFields->count() == 0) {
        plat::ShowMessage(QStringLiteral("선택된필드가 없습니다. 먼저 자료보내기할 필드를 선택하십시오."));
        return;
    }
    SendTableMade = false;
    DataSet *ds = DataGrid ? DataGrid->DataSet() : nullptr;
    const int selected = int(SelectedGridRows(DataGrid).size());
    // A table is written only for a searched list or when the selection differs from the record
    // count. Example: 100 records, all 100 selected and not searched, gives no table and
    // SendTableMade stays false. With no data set the window closes with OK and copies nothing.
    if (ds && (ListSearched || ds->recordCount() != selected)) {
        try {
            CreateSendTable();
            CopySelectedRecords();
        } catch (const DbError &e) {
            // On failure the progress panel is hidden and the window stays open, so the send can
            // be tried again.
            HideSendProgress(m_body, Pnl_Progressbar);
            plat::ShowMessage(e.message());
            return;
        }
        SendTableMade = true;
        SendDBName.FileName = SendTablePath;
        SendDBName.Condition.clear();
    }
    done(plat::mrOk);
}

void TMakeLabelFrm::CreateSendTable()
{
    DataSet &ds = *DataGrid->DataSet();
    // Each call starts from an empty field list, so a failed attempt leaves nothing behind.
    m_table = TableData();
    m_sources.clear();
    m_fit.clear();
    for (int i = 0; i < Lsb_SendFields->count(); ++i) {
        const QString name = Lsb_SendFields->item(i)->text();
        const int f = findFieldIndex(ds.fieldDefs(), name);
        if (f < 0)
            throw DbError(DbError::Kind::UnknownField, QStringLiteral("'%1' 필드를 찾을 수 없습니다.").arg(name));
        m_sources.append(f);
        // m_sources[i] is the data-set field behind table field i; m_fit is true for fields
        // without a bound, whose width is fitted to the values sent.
        m_fit.append(!SendFieldBounded(ds, f));
        m_table.fields.append(SendFieldDef(ds.fieldDefs()[f], withoutBlanks(name)));
    }
}

void TMakeLabelFrm::CopySelectedRecords()
{
    // The table is written whole through a copy renamed when done, so that
    // a failure leaves the previous label.tmp as it was.
    DataSet &ds = *DataGrid->DataSet();
    // The rows are taken once, so the progress maximum and the row count given to the writer
    // match.
    const QVector<int> rows = SelectedGridRows(DataGrid);
    ShowSendProgress(this, m_body, Pnl_Progressbar, ProgressBar1, int(rows.size()));
    // Rows are made as the writer asks for them, so a long send is not held.
    Row row;
    WriteSendTable(SendTablePath, m_table.fields, rows.size(), [&](qint64 i) -> const Row & {
        // One Row is reused for every call; the reference returned is only good until the writer
        // asks for the next row.
        row.clear();
        for (int f : m_sources)
            row.append(SendFieldText(ds, f, rows[qsizetype(i)]));
        ProgressBar1->setValue(int(i) + 1);
        return row;
    }, m_fit);
    // The field list is dropped once the table is written.
    m_table = TableData();
}

void TMakeLabelFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as a cancel.
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}
