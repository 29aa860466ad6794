/*
 * Copies one chosen field of the selected grid rows into a one-column table, writes it to
 * SendTablePath and stores that path in SendDBName. The constructor builds the form and FormCreate
 * loads the 1D type names. SetBarcodeKind decides which kind buttons show and refills the type
 * list. The first showEvent lists the data set's fields as radio buttons. On OK,
 * CreateBarcodeTable finds the field and CopyBarcodeRecords copies its values; in EAN14 mode each
 * code is repeated by a quantity field.
 */
#include "datalist/MakeBarcodeFrm.h"

#include "datalist/SendProgress.h"
#include "datalist/SendTable.h"
#include "platform/BarcodeControl.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WaitCursor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace plat::db;

namespace {

// Collects names from index 0 upward until the first empty one, at most 101. The combo-box indices
// used elsewhere are positions in this list.
QStringList symbologyNames(bool twoD)
{
    QStringList names;
    for (int i = 0; i <= 100; ++i) {
        const QString n = twoD ? plat::BarcodeControl::TypeName2D(i) : plat::BarcodeControl::TypeName1D(i);
        if (n.isEmpty())
            break;
        names << n;
    }
    return names;
}

} // namespace

TMakeBarcodeFrm::TMakeBarcodeFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MakeBarcodeFrm"));
    setWindowTitle(QStringLiteral("바코드 만들기"));
    resize(420, 400);
    auto *outer = new QVBoxLayout(this);
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    Rdg_BarcodeKind = new QGroupBox(QStringLiteral("바코드"), m_body);
    auto *kinds = new QHBoxLayout(Rdg_BarcodeKind);
    Rdo_1DBarcode = new QRadioButton(QStringLiteral("1차원 바코드"), Rdg_BarcodeKind);
    Rdo_2DBarcode = new QRadioButton(QStringLiteral("2차원 바코드"), Rdg_BarcodeKind);
    Rdo_ZipBarcode = new QRadioButton(QStringLiteral("우편번호 바코드"), Rdg_BarcodeKind);
    Rdo_EAN14Barcode = new QRadioButton(QStringLiteral("물류(EAN14) 바코드"), Rdg_BarcodeKind);
    for (QRadioButton *r : {Rdo_1DBarcode, Rdo_2DBarcode, Rdo_ZipBarcode, Rdo_EAN14Barcode})
        kinds->addWidget(r);
    kinds->addStretch();
    body->addWidget(Rdg_BarcodeKind);

    auto *stackHolder = new QWidget(m_body);
    auto *stack = new QStackedLayout(stackHolder);
    // StackAll keeps both group boxes visible in the same spot; raise and lower decide which is on
    // top. The auto-fill backgrounds set below keep the lower one from showing through.
    stack->setStackingMode(QStackedLayout::StackAll);
    gb_BarcodeKind = new QGroupBox(QStringLiteral("바코드 종류"), stackHolder);
    auto *kl = new QVBoxLayout(gb_BarcodeKind);
    Cbo_BarcodeType = new QComboBox(gb_BarcodeKind);
    kl->addWidget(Cbo_BarcodeType);
    gb_Ean14 = new QGroupBox(QStringLiteral("EAN14 설정"), stackHolder);
    gb_Ean14->setAutoFillBackground(true);
    gb_BarcodeKind->setAutoFillBackground(true);
    auto *el = new QGridLayout(gb_Ean14);
    el->addWidget(new QLabel(QStringLiteral("물류식별코드 : "), gb_Ean14), 0, 0);
    Spe_EAN14 = new QSpinBox(gb_Ean14);
    Spe_EAN14->setRange(0, 9);
    Spe_EAN14->setValue(0);
    el->addWidget(Spe_EAN14, 0, 1);
    el->addWidget(new QLabel(QStringLiteral("수량필드 : "), gb_Ean14), 1, 0);
    cb_BarcodeFieldLists = new QComboBox(gb_Ean14);
    el->addWidget(cb_BarcodeFieldLists, 1, 1);
    stack->addWidget(gb_Ean14);
    stack->addWidget(gb_BarcodeKind);
    body->addWidget(stackHolder);

    auto *fieldsBox = new QGroupBox(QStringLiteral("필드명"), m_body);
    auto *fl = new QVBoxLayout(fieldsBox);
    Scb_Panel = new QScrollArea(fieldsBox);
    // m_fieldBox has no layout. FormShow places the radio buttons at fixed positions and resizes
    // the box so the scroll area can scroll it.
    m_fieldBox = new QWidget;
    Scb_Panel->setWidget(m_fieldBox);
    fl->addWidget(Scb_Panel);
    body->addWidget(fieldsBox, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OkBtn = new QPushButton(QStringLiteral("보내기"), m_body);
    CancelBtn = new QPushButton(QStringLiteral("취소"), m_body);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    body->addLayout(buttons);
    outer->addWidget(m_body);

    Pnl_Progressbar = MakeSendProgressPanel(this, ProgressBar1);
    outer->addWidget(Pnl_Progressbar);

    connect(Rdo_1DBarcode, &QRadioButton::clicked, this, [this] { Rdo_1DBarcodeClick(); });
    connect(Rdo_2DBarcode, &QRadioButton::clicked, this, [this] { Rdo_2DBarcodeClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    // FormShow is not called here; it runs on the first show.
    FormCreate();
}

void TMakeBarcodeFrm::FormCreate()
{
    BarcodeFieldName.clear();
    ListSearched = false;
    // The global function needs :: because the member of the same name hides it inside the class.
    SendTablePath = ::SendTablePath(QStringLiteral("barcode.tmp"));
    Cbo_BarcodeType->addItems(symbologyNames(false));
    // This is the same initial entry FillBarcodeTypes picks for the 1D kind.
    Cbo_BarcodeType->setCurrentIndex(8);
    gb_BarcodeKind->raise();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

// Kinds 1 and 2 both show the 1D and 2D buttons and start on 1D. Kind 3 shows only the zip button
// and kind 4 only the EAN14 one. Any other value hides all four and keeps whichever was checked
// before.
void TMakeBarcodeFrm::SetBarcodeKind(int kind)
{
    for (QRadioButton *r : {Rdo_1DBarcode, Rdo_2DBarcode, Rdo_ZipBarcode, Rdo_EAN14Barcode}) {
        r->setVisible(false);
        r->raise();
    }
    if (kind == 1 || kind == 2) {
        Rdo_1DBarcode->setVisible(true);
        Rdo_2DBarcode->setVisible(true);
        Rdo_1DBarcode->setChecked(true);
    } else if (kind == 3) {
        Rdo_ZipBarcode->setVisible(true);
        Rdo_ZipBarcode->setChecked(true);
    } else if (kind == 4) {
        Rdo_EAN14Barcode->setVisible(true);
        Rdo_EAN14Barcode->setChecked(true);
    }
    FillBarcodeTypes();
}

// Loads 2D names only when the 2D button is checked, 1D names otherwise. For EAN14 and zip a fixed
// entry is selected and the box is disabled. For EAN14 the type box is also lowered behind the
// EAN14 settings box.
void TMakeBarcodeFrm::FillBarcodeTypes()
{
    Cbo_BarcodeType->setEnabled(true);
    gb_BarcodeKind->raise();
    const bool twoD = Rdo_2DBarcode->isChecked();
    Cbo_BarcodeType->clear();
    Cbo_BarcodeType->addItems(symbologyNames(twoD));
    if (Rdo_1DBarcode->isChecked()) {
        Cbo_BarcodeType->setCurrentIndex(8);
    } else if (twoD) {
        Cbo_BarcodeType->setCurrentIndex(0);
    } else if (Rdo_EAN14Barcode->isChecked()) {
        Cbo_BarcodeType->setCurrentIndex(12);
        Cbo_BarcodeType->setEnabled(false);
        gb_BarcodeKind->lower();
    } else if (Rdo_ZipBarcode->isChecked()) {
        Cbo_BarcodeType->setCurrentIndex(51);
        Cbo_BarcodeType->setEnabled(false);
    }
}

void TMakeBarcodeFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run on the first show only, so later shows keep the field buttons and
    // the choice made in them.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMakeBarcodeFrm::FormShow()
{
    cb_BarcodeFieldLists->clear();
    qDeleteAll(FieldButtons);
    FieldButtons.clear();
    DataSet *ds = DataGrid ? DataGrid->DataSet() : nullptr;
    // Without a data set the field list stays empty, so OK later reports that no field is chosen.
    if (!ds)
        return;
    const QFontMetrics fm(font());
    int width = 0;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const QString name = ds->fieldDefs()[i].name;
        auto *r = new QRadioButton(name, m_fieldBox);
        // Buttons are stacked 25 pixels apart from y 5, each as wide as its text plus 30. For 4
        // fields the box is 5 + 100 + 5 = 110 pixels high, and at least 100 wide.
        r->setGeometry(15, 5 + 25 * i, fm.horizontalAdvance(name) + 30, 22);
        r->show();
        width = std::max(width, r->geometry().right() + 5);
        FieldButtons.append(r);
        cb_BarcodeFieldLists->addItem(name);
    }
    m_fieldBox->resize(std::max(width, 100), 5 + 25 * ds->fieldCount() + 5);
    cb_BarcodeFieldLists->setCurrentIndex(0);
}

void TMakeBarcodeFrm::OkBtnClick()
{
    WaitCursor wait;
    BarcodeFieldName.clear();
    for (QRadioButton *r : FieldButtons)
        if (r->isChecked()) {
            BarcodeFieldName = r->text();
            break;
        }
    if (BarcodeFieldName.isEmpty()) {
        plat::ShowMessage(QStringLiteral("선택된필드가 없습니다. 먼저 바코드보내기할 필드를 선택하십시오."));
        return;
    }
    DataSet *ds = DataGrid ? DataGrid->DataSet() : nullptr;
    const int selected = int(SelectedGridRows(DataGrid).size());
    // With no data set, or in a non-EAN14 send where every record is selected and no search
    // narrowed the list, no table is built. The dialog accepts at once and SendDBName is left as
    // it was.
    if (!ds || (!ListSearched && !Rdo_EAN14Barcode->isChecked() && ds->recordCount() == selected)) {
        done(plat::mrOk);
        return;
    }
    bool ok = false;
    try {
        CreateBarcodeTable();
        ok = CopyBarcodeRecords();
    } catch (const DbError &e) {
        // On a database error the progress panel is hidden and the dialog stays open, so the user
        // can choose again.
        HideSendProgress(m_body, Pnl_Progressbar);
        plat::ShowMessage(e.message());
        return;
    }
    if (ok) {
        SendDBName.FileName = SendTablePath;
        SendDBName.Condition.clear();
        done(plat::mrOk);
    } else {
        plat::ShowMessage(
            QStringLiteral("데이터 형식이 맞지 않거나 수량필드가 잘못 되었습니다. 다시 확인 하시기 바랍니다."));
        // A bad code length or quantity closes the dialog as cancelled after the message.
        done(plat::mrCancel);
    }
}

// Starts a fresh table with one field modelled on the chosen source field. An unknown field name
// throws DbError, which OkBtnClick reports.
void TMakeBarcodeFrm::CreateBarcodeTable()
{
    DataSet &ds = *DataGrid->DataSet();
    m_table = TableData();
    m_source = findFieldIndex(ds.fieldDefs(), BarcodeFieldName);
    if (m_source < 0)
        throw DbError(DbError::Kind::UnknownField,
                      QStringLiteral("'%1' 필드를 찾을 수 없습니다.").arg(BarcodeFieldName));
    m_table.fields.append(SendFieldDef(ds.fieldDefs()[m_source], BarcodeFieldName));
}

// Accepts a 12- or 13-character code and rebuilds it from the spin-box digit and the first 12
// characters, dropping a 13th. With digit 1, "8801234567890" becomes "1880123456789".
bool TMakeBarcodeFrm::MakeEAN14Code(QString &code) const
{
    if (code.size() < 12 || code.size() > 13)
        return false;
    code = QString::number(Spe_EAN14->value()) + code.left(12);
    return true;
}

bool TMakeBarcodeFrm::CopyBarcodeRecords()
{
    Succeeded = true;
    DataSet &ds = *DataGrid->DataSet();
    const QVector<int> rows = SelectedGridRows(DataGrid);
    const bool ean14 = Rdo_EAN14Barcode->isChecked();
    // A missing quantity field gives -1, so the quantity is empty and fails the whole-number check
    // below.
    const int quantityField = findFieldIndex(ds.fieldDefs(), cb_BarcodeFieldLists->currentText());
    ShowSendProgress(this, m_body, Pnl_Progressbar, ProgressBar1, int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        Succeeded = true;
        if (ean14) {
            QString code = SendFieldText(ds, m_source, rows[i], false);
            const QString quantity =
                quantityField < 0 ? QString() : SendFieldText(ds, quantityField, rows[i], false).trimmed();
            Succeeded = MakeEAN14Code(code);
            if (Succeeded) {
                bool whole = false;
                // A whole number written as a number field ("3" or "3.0").
                qlonglong n = quantity.toLongLong(&whole);
                if (!whole) {
                    const double d = quantity.toDouble(&whole);
                    whole = whole && d == double(qlonglong(d));
                    n = whole ? qlonglong(d) : 0;
                }
                // A quantity beyond any sheet run is refused as well.
                if (!whole || n < 0 || n > 1000000) {
                    Succeeded = false;
                    n = 0;
                }
                // Each code is added n times; a quantity of 0 is accepted and adds no row.
                for (qlonglong k = 0; k < n; ++k)
                    m_table.rows.append(Row{code});
            }
        } else {
            // Outside EAN14 mode, each selected row adds its value once, with no check.
            m_table.rows.append(Row{SendFieldText(ds, m_source, rows[i], false)});
        }
        ProgressBar1->setValue(i + 1);
        // The loop stops at the first failing row, and the rows added so far are dropped with
        // m_table below.
        if (!Succeeded)
            break;
    }
    // A bad row ends the send: the previous barcode.tmp stays as it was.
    if (Succeeded)
        WriteSendTable(SendTablePath, m_table, {!SendFieldBounded(ds, m_source)});
    // The rows are released once written; CreateBarcodeTable starts a new table on the next OK.
    m_table = TableData();
    return Succeeded;
}

void TMakeBarcodeFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes as cancelled directly, like the cancel button.
    if (event->key() == Qt::Key_Escape) {
        done(plat::mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}
