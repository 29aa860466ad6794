/*
 * Builds the zip-code box dialog at fixed positions and wires each control to a handler that
 * writes straight into the preview box tmpPostBox. On each show, LoadControls fills the controls
 * from imsiPostBox, which is the dialog's own FOwnBox unless replaced, and FormShow then copies
 * that box into the preview. A search by dong runs the shared zip query into DBGrid1 on Pnl_Addr,
 * a panel that covers the form until a double-click takes a row's zip code and address. OK and
 * Cancel only end the dialog with a result; no box is written here.
 */
#include "datalist/PostBox_frm.h"

#include "datalist/ZipCodeQuery.h"
#include "objects/QV_PostBox.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/db/ListDataSet.h"
#include "sheet/FormControls.h"
#include "sheet/QV_DBGrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPostBoxFrm::TPostBoxFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PostBoxFrm"));
    setWindowTitle(QStringLiteral("우편번호"));
    // Fixed at 377 by 307, since every control below is placed by absolute coordinates.
    setFixedSize(377, 307);
    // Customized hints leave only the title and the close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("우편번호 찾기"), QRect(8, 4, 361, 124));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label1"), QStringLiteral("주소 : "), QRect(12, 26, 50, 17));
    Edt_AddrDong = new QLineEdit(GroupBox1);
    Edt_AddrDong->setObjectName(QStringLiteral("Edt_AddrDong"));
    Edt_AddrDong->setGeometry(64, 22, 200, 24);
    // Filtered so that Return here starts a search (see eventFilter) instead of reaching the
    // dialog.
    Edt_AddrDong->installEventFilter(this);
    Btn_Search = MakeFormControl<QPushButton>(GroupBox1, QStringLiteral("Btn_Search"), QStringLiteral("찾기"), QRect(272, 22, 75, 25));
    MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label2"), QStringLiteral("(찾을 주소의 동을 입력한 후 엔터키를 누르십시오.)"),
                            QRect(12, 50, 340, 17));
    Chk_Address = MakeFormControl<QCheckBox>(GroupBox1, QStringLiteral("Chk_Address"), QStringLiteral("주소 라벨을 생성합니다."),
                                             QRect(12, 70, 300, 20));
    Edt_AddreeLabel = new QLineEdit(GroupBox1);
    Edt_AddreeLabel->setObjectName(QStringLiteral("Edt_AddreeLabel"));
    Edt_AddreeLabel->setGeometry(12, 94, 335, 24);
    // Stays disabled until Chk_Address is checked (Chk_AddressClick).
    Edt_AddreeLabel->setEnabled(false);

    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("설정"), QRect(8, 132, 361, 84));
    MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label3"), QStringLiteral("우편번호 : "), QRect(12, 26, 70, 17));
    Edt_Zipcode = new QLineEdit(GroupBox2);
    Edt_Zipcode->setObjectName(QStringLiteral("Edt_Zipcode"));
    // Read only: the zip code comes only from a chosen search row or from LoadControls. Seven
    // characters fit the "123-456" form shown beside it.
    Edt_Zipcode->setReadOnly(true);
    Edt_Zipcode->setMaxLength(7);
    Edt_Zipcode->setGeometry(84, 22, 100, 24);
    MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label4"), QStringLiteral("( * 예: 123-456)"), QRect(192, 26, 150, 17));
    // A plain button serves as the colour swatch; showSwatch paints it with a style sheet.
    Pnl_BoxColor = new QPushButton(GroupBox2);
    Pnl_BoxColor->setObjectName(QStringLiteral("Pnl_BoxColor"));
    Pnl_BoxColor->setGeometry(14, 54, 17, 17);
    Pnl_BoxColor->setAutoDefault(false);
    MakeFormControl<QLabel>(GroupBox2, QStringLiteral("Label5"), QStringLiteral("테두리 색상 "), QRect(36, 54, 80, 17));
    Chk_BoxFlag = MakeFormControl<QCheckBox>(GroupBox2, QStringLiteral("Chk_BoxFlag"), QStringLiteral("우편번호 테두리 사용안함"),
                                             QRect(130, 52, 220, 20));

    GroupBox3 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("미리보기"), QRect(8, 220, 200, 80));
    Panel1 = new plat::ControlContainer(this);
    Panel1->setName(QStringLiteral("Panel1"));
    Panel1->createWidget(GroupBox3);
    Panel1->SetBounds(10, 24, 177, 33);
    Panel1->SetColor(plat::clWhite);
    tmpPostBox = new TQV_PostBox(this);
    tmpPostBox->setName(QStringLiteral("tmpPostBox"));
    tmpPostBox->SetParent(Panel1);
    tmpPostBox->SetBounds(0, 0, 177, 33);
    // The preview starts with its frame on; FormShow overwrites it from imsiPostBox.
    tmpPostBox->SetBoxFlag(true);
    FOwnBox = new TQV_PostBox(this);
    FOwnBox->setName(QStringLiteral("imsiPostBox"));
    // imsiPostBox is public and may be pointed at another box before showing; FOwnBox keeps the
    // dialog's own default box.
    imsiPostBox = FOwnBox;

    Btn_OK = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_OK"), QStringLiteral("적용"), QRect(214, 270, 75, 25));
    Btn_Cancel = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_Cancel"), QStringLiteral("취소"), QRect(294, 270, 75, 25));
    // No button is auto-default, so Return in an edit presses neither OK nor Search.
    for (QPushButton *b : {Btn_Search, Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);

    Pnl_Addr = new QWidget(this);
    Pnl_Addr->setObjectName(QStringLiteral("Pnl_Addr"));
    // Spans from inside the search group down to the buttons, and is kept hidden and lowered until
    // a search finds rows.
    Pnl_Addr->setGeometry(8, 56, 361, 248);
    Pnl_Addr->setAutoFillBackground(true);
    DBGrid1 = new TQV_DBGrid(Pnl_Addr);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 0, 361, 224);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setCursor(Qt::PointingHandCursor);
    Edt_Addr = new QLineEdit(Pnl_Addr);
    Edt_Addr->setObjectName(QStringLiteral("Edt_Addr"));
    // Never shown; it only holds the chosen address.
    Edt_Addr->hide();
    MakeFormControl<QLabel>(Pnl_Addr, QStringLiteral("Label6"), QStringLiteral("(원하는 주소를 더블 클릭하면 적용됩니다.)"),
                            QRect(4, 228, 350, 17));
    Pnl_Addr->hide();
    Pnl_Addr->lower();

    connect(Btn_Search, &QPushButton::clicked, this, [this] { Btn_SearchClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(Edt_Zipcode, &QLineEdit::textChanged, this, [this] { Edt_ZipcodeChange(); });
    connect(Pnl_BoxColor, &QPushButton::clicked, this, [this] { Pnl_BoxColorClick(); });
    // toggled also fires on programmatic setChecked, which is why LoadControls blocks this box's
    // signals.
    connect(Chk_BoxFlag, &QCheckBox::toggled, this, [this] { Chk_BoxFlagMouseUp(); });
    connect(Chk_Address, &QCheckBox::toggled, this, [this] { Chk_AddressClick(); });
    connect(Edt_AddreeLabel, &QLineEdit::textChanged, this, [this] { Edt_AddreeLabelChange(); });
    connect(Btn_OK, &QPushButton::clicked, this, [this] { done(plat::mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    // Red until LoadControls paints the box's own colour.
    showSwatch(plat::clRed);

    // The default picker. A cancelled QColorDialog gives an invalid colour and so nullopt, which
    // leaves the colour unchanged. The handler is a public std::function and may be replaced.
    ColorDialogHandler = [](TPostBoxFrm *f, plat::TColor c) -> std::optional<plat::TColor> {
        const QColor chosen = QColorDialog::getColor(plat::toQColor(c), f);
        if (!chosen.isValid())
            return std::nullopt;
        return plat::fromQColor(chosen);
    };
}

TPostBoxFrm::~TPostBoxFrm() = default;

void TPostBoxFrm::CopyPostBox(const TQV_PostBox *source, TQV_PostBox *target)
{
    // A null source or target does nothing; otherwise zip code, frame flag, colour and address are
    // copied in that order.
    if (!source || !target)
        return;
    target->SetZipCode(source->ZipCode());
    target->SetBoxFlag(source->BoxFlag());
    target->SetBoxColor(source->BoxColor());
    target->SetAddress(source->Address());
}

void TPostBoxFrm::showSwatch(plat::TColor c)
{
    FSwatch = c;
    // FSwatch keeps the colour for the next picker call. QColor::name() gives the "#rrggbb" form
    // for the style sheet.
    Pnl_BoxColor->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(plat::toQColor(c).name()));
}

void TPostBoxFrm::LoadControls()
{
    Edt_Zipcode->setText(imsiPostBox->ZipCode());
    showSwatch(imsiPostBox->BoxColor());
    {
        // Blocked so loading does not fire Chk_BoxFlagMouseUp. The box is the inverse of BoxFlag:
        // checked means no frame.
        const QSignalBlocker block(Chk_BoxFlag);
        Chk_BoxFlag->setChecked(!imsiPostBox->BoxFlag());
    }
    Edt_Addr->setText(imsiPostBox->Address());
}

void TPostBoxFrm::FormShow()
{
    LoadControls();
    // Controls first, then the copy. Edt_Zipcode's setText may already have pushed the zip into
    // the preview, and the copy then makes the whole preview match imsiPostBox.
    CopyPostBox(imsiPostBox, tmpPostBox);
}

void TPostBoxFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handling, on every show, so reopening the dialog reloads from
    // imsiPostBox.
    FormShow();
}

void TPostBoxFrm::Btn_SearchClick()
{
    // An empty dong only shows a message; no query runs.
    if (Edt_AddrDong->text().isEmpty()) {
        plat::ShowMessage(QStringLiteral("찾고자 하는 동을 입력하여 주십시오."));
        return;
    }
    try {
        // The grid is bound to the shared zip query before the query runs. RunZipQuery reports
        // whether any row came back.
        DBGrid1->SetDataSet(&ZipQuery());
        const bool rows = RunZipQuery(ZipBoxStatement(Edt_AddrDong->text()));
        // Titles are set whether or not rows were found.
        SetZipGridTitles(DBGrid1);
        if (rows) {
            // The first row is made current and the panel is raised over the form to show the
            // result.
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
            Pnl_Addr->raise();
            Pnl_Addr->show();
            DBGrid1->setColumnWidth(1, 200);
        } else {
            plat::ShowMessage(QStringLiteral("주소를 찾을 수 없습니다. 다시 한번 입력하여 주십시오."));
        }
    } catch (const plat::db::DbError &e) {
        // After a failed query the model is refreshed so the grid matches the query's state, then
        // the error is shown.
        DBGrid1->dataModel()->refresh();
        plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
    }
}

void TPostBoxFrm::DBGrid1DblClick()
{
    // The panel is hidden even when no row can be taken.
    Pnl_Addr->hide();
    plat::db::DataSet *ds = DBGrid1->DataSet();
    // Reads only when SyncZipGridRow succeeds. ZIPCODE and ADDRESS are then read from the data
    // set's current record.
    if (!ds || !SyncZipGridRow(DBGrid1))
        return;
    const QString zip = ds->text(QStringLiteral("ZIPCODE"));
    const QString address = ds->text(QStringLiteral("ADDRESS"));
    Edt_Zipcode->setText(zip);
    Edt_Addr->setText(address);
    Edt_AddreeLabel->setText(address);
    // The label edit's textChanged already reaches the preview when the text changes; this call
    // also covers a text equal to the old one, which emits no signal.
    tmpPostBox->SetAddress(Edt_AddreeLabel->text());
}

void TPostBoxFrm::Edt_ZipcodeChange()
{
    tmpPostBox->SetZipCode(Edt_Zipcode->text());
}

void TPostBoxFrm::Pnl_BoxColorClick()
{
    // With no handler, a click does nothing.
    if (!ColorDialogHandler)
        return;
    // nullopt (picker cancelled) leaves both the swatch and the preview unchanged.
    if (const std::optional<plat::TColor> c = ColorDialogHandler(this, FSwatch)) {
        showSwatch(*c);
        tmpPostBox->SetBoxColor(*c);
    }
}

void TPostBoxFrm::Chk_BoxFlagMouseUp()
{
    // Inverted, because a checked box means the frame is off.
    tmpPostBox->SetBoxFlag(!Chk_BoxFlag->isChecked());
}

void TPostBoxFrm::Chk_AddressClick()
{
    // Only enables or disables the edit; its text and the preview's address stay as they were.
    Edt_AddreeLabel->setEnabled(Chk_Address->isChecked());
}

void TPostBoxFrm::Edt_AddreeLabelChange()
{
    tmpPostBox->SetAddress(Edt_AddreeLabel->text());
}

bool TPostBoxFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The search runs on key release, and the release is consumed.
    if (watched == Edt_AddrDong && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_SearchClick();
            return true;
        }
    }
    // The press is consumed as well, so Return or Enter never reaches the dialog as a keystroke.
    if (watched == Edt_AddrDong && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // searched when the key is released
    }
    return QDialog::eventFilter(watched, event);
}
