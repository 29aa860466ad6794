/*
 * Builds the serial number dialog's fixed layout in code and keeps its preview object,
 * tmpSerialNumber, in step with the controls. When the dialog is shown by the program, FormShow
 * copies the preview's properties into the controls with m_loading set, so the change signals
 * fired meanwhile write nothing back. After that, each edit, spin box, function, font or alignment
 * change runs UpdatePreview, which pushes every control value into the preview, rebuilds its
 * caption and refreshes the hint line. OK and Cancel only close the dialog with a result; the
 * preview keeps its edits either way, and copying them out is left to the caller through
 * CopySerialNumber.
 */
#include "objects/SerialNumber_Frm.h"

#include "objects/QV_SerialNumber.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/PanelBevels.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

#include <limits>

namespace {

// Indexed by Cbo_SerialFunction's current item, so the order here must match that combo box's
// items: serial number, date, time.
const char *const kPlaceholders[] = {"{SerialNo}", "{Date}", "{Time}"};

// No value is set here, so each spin box starts at Qt's default of 0 brought into its range, which
// gives 1 for Spe_Cipher; FormShow later loads the real values.
QSpinBox *makeSpin(QWidget *parent, const QString &name, int min, int max, const QRect &geometry)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setGeometry(geometry);
    return spin;
}

} // namespace

TSerialNumberForm::TSerialNumberForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      plat::Component(nullptr)
{
    setObjectName(QStringLiteral("SerialNumberForm"));
    setName(QStringLiteral("SerialNumberForm"));
    setWindowTitle(QStringLiteral("일련번호"));
    setFixedSize(426, 479);

    // -noLimit - 1 is the smallest int, so the start and end spin boxes accept the whole int range
    // without overflowing the negation.
    const int noLimit = std::numeric_limits<int>::max();

    GroupBox2 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("함수"), QRect(8, 6, 410, 80));
    Cbo_SerialFunction = new QComboBox(GroupBox2);
    Cbo_SerialFunction->setObjectName(QStringLiteral("Cbo_SerialFunction"));
    Cbo_SerialFunction->setGeometry(12, 22, 300, 22);
    // The order of these items is shared with kPlaceholders and with the cases of
    // ShowFunctionHint.
    Cbo_SerialFunction->addItems({QStringLiteral("일련번호 {Serial No} : 1, 2, 3......"),
                                  QStringLiteral("날짜 {Date} : YYYY-MM-DD"),
                                  QStringLiteral("시간 {Time} : HH:MM:SS")});
    Cbo_SerialFunction->setCurrentIndex(0);
    Btn_Add = MakeFormControl<QPushButton>(GroupBox2, QStringLiteral("Btn_Add"), QStringLiteral("추가"), QRect(320, 21, 78, 24));
    // This text is only a starting value; ShowFunctionHint replaces it each time the dialog is
    // shown or the preview changes.
    lbl_FunctionHint =
        MakeFormControl<QLabel>(GroupBox2, QStringLiteral("lbl_FunctionHint"), QStringLiteral("(범  위 : "), QRect(12, 52, 386, 18));
    {
        // Green text is set through the palette's WindowText role, the role a QLabel draws its
        // text with.
        QPalette pal = lbl_FunctionHint->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
        lbl_FunctionHint->setPalette(pal);
    }

    GroupBox3 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox3"), QStringLiteral("내용"), QRect(8, 90, 410, 110));
    Label1 = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("Label1"), QStringLiteral("머리말 : "), QRect(12, 24, 66, 18));
    Label2 = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("Label2"), QStringLiteral("함  수 : "), QRect(12, 52, 66, 18));
    Label3 = MakeFormControl<QLabel>(GroupBox3, QStringLiteral("Label3"), QStringLiteral("꼬리말 :"), QRect(12, 80, 66, 18));
    Edt_Prefix = MakeFormControl<QLineEdit>(GroupBox3, QStringLiteral("Edt_Prefix"), QString(), QRect(80, 22, 318, 22));
    Edt_Serial = MakeFormControl<QLineEdit>(GroupBox3, QStringLiteral("Edt_Serial"), QString(), QRect(80, 50, 318, 22));
    Edt_Postfix = MakeFormControl<QLineEdit>(GroupBox3, QStringLiteral("Edt_Postfix"), QString(), QRect(80, 78, 318, 22));

    GroupBox1 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("일련번호"), QRect(8, 204, 410, 84));
    Label4 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label4"), QStringLiteral("범  위 : "), QRect(12, 26, 66, 18));
    Spe_StartNum = makeSpin(GroupBox1, QStringLiteral("Spe_StartNum"), -noLimit - 1, noLimit, QRect(80, 24, 120, 22));
    Label5 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label5"), QStringLiteral("~"), QRect(208, 26, 14, 18));
    Spe_EndNum = makeSpin(GroupBox1, QStringLiteral("Spe_EndNum"), -noLimit - 1, noLimit, QRect(226, 24, 120, 22));
    Label6 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label6"), QStringLiteral("증가값 :"), QRect(12, 56, 66, 18));
    Spe_Inc = makeSpin(GroupBox1, QStringLiteral("Spe_Inc"), -1000, 1000, QRect(80, 54, 120, 22));
    Label7 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label7"), QStringLiteral("~"), QRect(208, 56, 14, 18));
    Label8 = MakeFormControl<QLabel>(GroupBox1, QStringLiteral("Label8"), QStringLiteral("자릿수 :"), QRect(226, 56, 60, 18));
    Spe_Cipher = makeSpin(GroupBox1, QStringLiteral("Spe_Cipher"), 1, 10, QRect(290, 54, 56, 22));
    // Two typed characters are enough for the range 1 to 10; the check covers a spin box whose
    // internal line edit cannot be found.
    if (auto *edit = Spe_Cipher->findChild<QLineEdit *>())
        edit->setMaxLength(2);

    GroupBox5 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox5"), QStringLiteral("글꼴"), QRect(8, 292, 410, 84));
    Label9 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label9"), QStringLiteral("글  꼴 :"), QRect(12, 26, 66, 18));
    Cbo_FontName = new QFontComboBox(GroupBox5);
    Cbo_FontName->setObjectName(QStringLiteral("Cbo_FontName"));
    Cbo_FontName->setGeometry(80, 24, 318, 22);
    Label10 = MakeFormControl<QLabel>(GroupBox5, QStringLiteral("Label10"), QStringLiteral("정  렬 :"), QRect(12, 56, 66, 18));
    Cbo_Align = new QComboBox(GroupBox5);
    Cbo_Align->setObjectName(QStringLiteral("Cbo_Align"));
    Cbo_Align->setGeometry(80, 54, 160, 22);
    Cbo_Align->addItems({QStringLiteral("왼쪽 정렬"), QStringLiteral("가운데 정렬"), QStringLiteral("오른쪽 정렬")});

    GroupBox4 = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox4"), QStringLiteral("미리보기"), QRect(8, 380, 410, 58));
    // The container's widget is created inside GroupBox4, and its OnPaint draws a lowered
    // one-pixel bevel in the panel's own colour behind the preview.
    Panel2 = new plat::ControlContainer(this);
    Panel2->setName(QStringLiteral("Panel2"));
    Panel2->createWidget(GroupBox4);
    Panel2->SetBounds(12, 20, 386, 29);
    Panel2->OnPaint = [](plat::ControlContainer *sender, plat::Canvas &canvas) {
        DrawPanelBevels(canvas.painter(), sender->ClientRect(), PanelBevel::Lowered, PanelBevel::None, 1,
                        sender->Color());
    };

    // The preview starts with the range 1 to 1, step 1 and one digit, and is transparent so the
    // panel's face shows through it.
    tmpSerialNumber = new TQV_SerialNumber(this);
    tmpSerialNumber->setName(QStringLiteral("tmpSerialNumber"));
    tmpSerialNumber->SetParent(Panel2);
    tmpSerialNumber->SetBounds(20, 6, 345, 17);
    tmpSerialNumber->SetEscapement(0);
    tmpSerialNumber->SetImsiFontSize(10);
    tmpSerialNumber->SetColor(plat::clWhite);
    tmpSerialNumber->SetParentColor(false);
    tmpSerialNumber->Font().SetName(QStringLiteral("굴림"));
    tmpSerialNumber->Font().SetHeight(-13);
    tmpSerialNumber->SetParentFont(false);
    tmpSerialNumber->SetShowAccelChar(false);
    tmpSerialNumber->SetTransparent(true);
    tmpSerialNumber->SetStartNum(1);
    tmpSerialNumber->SetImsiSerialNum(1);
    tmpSerialNumber->SetEndNum(1);
    tmpSerialNumber->SetIncNum(1);
    tmpSerialNumber->SetCipher(1);

    OkBtn = MakeFormControl<QPushButton>(this, QStringLiteral("OkBtn"), QStringLiteral("확인"), QRect(250, 446, 80, 26));
    OkBtn->setDefault(true);
    NoBtn = MakeFormControl<QPushButton>(this, QStringLiteral("NoBtn"), QStringLiteral("취소"), QRect(338, 446, 80, 26));

    // The lambdas drop the signals' arguments so that signals of different signatures share one
    // handler; while m_loading is set, UpdatePreview returns at once.
    connect(Cbo_SerialFunction, &QComboBox::currentIndexChanged, this, [this](int) { Cbo_SerialFunctionChange(); });
    connect(Btn_Add, &QPushButton::clicked, this, [this] { Btn_AddClick(); });
    connect(Edt_Prefix, &QLineEdit::textChanged, this, [this] { Edt_PostfixChange(); });
    connect(Edt_Postfix, &QLineEdit::textChanged, this, [this] { Edt_PostfixChange(); });
    connect(Edt_Serial, &QLineEdit::textChanged, this, [this] { Edt_SerialChange(); });
    for (QSpinBox *spin : {Spe_StartNum, Spe_EndNum, Spe_Inc, Spe_Cipher})
        connect(spin, &QSpinBox::valueChanged, this, [this](int) { Edt_SerialChange(); });
    connect(Cbo_FontName, &QComboBox::currentTextChanged, this, [this] { Edt_SerialChange(); });
    connect(Cbo_Align, &QComboBox::currentIndexChanged, this, [this](int) { Edt_SerialChange(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Cancel only sets the result; edits already pushed into the preview stay there.
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
}

TSerialNumberForm::~TSerialNumberForm()
{
    // The preview and its panel (with the panel's widget) go before the
    // widget tree.
    destroyComponents();
}

void TSerialNumberForm::CopySerialNumber(TQV_SerialNumber *target, const TQV_SerialNumber *source)
{
    // A null on either side, or copying an object onto itself, changes nothing.
    if (!target || !source || target == source)
        return;
    target->SetStartNum(source->StartNum());
    target->SetEndNum(int(source->EndNum()));
    target->SetIncNum(int(source->IncNum()));
    target->SetCipher(source->Cipher());
    target->SetPrefix(source->Prefix());
    target->SetBuffCaption(source->BuffCaption());
    target->SetPostfix(source->Postfix());
    target->SetFont(source->Font());
    target->SetAlignment(source->Alignment());
    target->SetCountUp(source->CountUp());
    target->SetImsiSerialNum(int(source->ImsiSerialNum()));
    target->SetPrefix(source->Prefix());
    target->SetPostfix(source->Postfix());
    target->SetCaption(source->Caption());
}

void TSerialNumberForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show by the program reloads the controls, so edits survive a restore.
    if (!event->spontaneous())
        FormShow();
}

void TSerialNumberForm::FormShow()
{
    // Each setText and setValue below emits a change signal; without this flag, the first signal
    // would run UpdatePreview and overwrite the preview's other properties with controls that are
    // not loaded yet.
    m_loading = true;
    TQV_SerialNumber *s = tmpSerialNumber;
    Edt_Prefix->setText(s->Prefix());
    Edt_Serial->setText(s->BuffCaption());
    Edt_Postfix->setText(s->Postfix());
    Spe_StartNum->setValue(int(s->StartNum()));
    Spe_EndNum->setValue(int(s->EndNum()));
    Spe_Inc->setValue(int(s->IncNum()));
    Spe_Cipher->setValue(s->Cipher());
    // The name as it stands, also when no installed family has it.
    Cbo_FontName->setEditText(s->Font().Name());
    // An alignment other than these three leaves Cbo_Align at its current item.
    switch (s->Alignment()) {
    case taLeftJustify:
        Cbo_Align->setCurrentIndex(0);
        break;
    case taCenter:
        Cbo_Align->setCurrentIndex(1);
        break;
    case taRightJustify:
        Cbo_Align->setCurrentIndex(2);
        break;
    }
    // Needed here because UpdatePreview, which usually refreshes the hint, was held off during
    // loading.
    ShowFunctionHint();
    m_loading = false;
}

void TSerialNumberForm::UpdatePreview()
{
    if (m_loading)
        return;
    TQV_SerialNumber *s = tmpSerialNumber;
    // Every property is rewritten on each change, so one handler keeps all of them in step,
    // whichever control changed.
    s->SetStartNum(Spe_StartNum->value());
    s->SetEndNum(Spe_EndNum->value());
    s->SetIncNum(Spe_Inc->value());
    s->SetCipher(uint16_t(Spe_Cipher->value()));
    s->SetPrefix(Edt_Prefix->text());
    s->SetBuffCaption(Edt_Serial->text());
    s->SetPostfix(Edt_Postfix->text());
    s->Font().SetName(Cbo_FontName->currentText());
    // The running number restarts at the start value, so the preview always shows the first number
    // of the range.
    s->SetImsiSerialNum(Spe_StartNum->value());
    const int align = Cbo_Align->currentIndex();
    s->SetAlignment(align == 1 ? taCenter : align == 2 ? taRightJustify : taLeftJustify);
    // Start 1 and end 10 count up; start 10 and end 1, or equal ends, do not.
    s->SetCountUp(s->StartNum() < s->EndNum());
    // The text the preview shows, as its next paint would build it, so that
    // an OK straight after a change carries the changed text.
    s->SetCaption(s->FormatSerialText());
    ShowFunctionHint();
}

void TSerialNumberForm::ShowFunctionHint()
{
    // Date and time are read when the hint is built, so the hint shows the moment of the last
    // refresh rather than a running clock.
    const QDateTime now = QDateTime::currentDateTime();
    switch (Cbo_SerialFunction->currentIndex()) {
    case 0: {
        // With 3 digits, z is "00" and the hint reads 001, 002, 003; with 1 digit, z is empty and
        // it reads 1, 2, 3.
        const QString z(std::max(0, Spe_Cipher->value() - 1), QLatin1Char('0'));
        lbl_FunctionHint->setText(QStringLiteral("일련번호 : ") + z + QStringLiteral("1, ") + z + QStringLiteral("2, ") + z +
                                  QStringLiteral("3"));
        break;
    }
    case 1:
        lbl_FunctionHint->setText(QStringLiteral("날짜 : ") + now.date().toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case 2:
        lbl_FunctionHint->setText(QStringLiteral("시간 : ") + now.time().toString(QStringLiteral("HH:mm:ss")));
        break;
    default:
        break;
    }
}

void TSerialNumberForm::Cbo_SerialFunctionChange()
{
    if (m_loading)
        return;
    // Changing the function only changes the hint, and UpdatePreview ends by refreshing it.
    UpdatePreview();
}

void TSerialNumberForm::Btn_AddClick()
{
    const int item = Cbo_SerialFunction->currentIndex();
    // currentIndex is -1 when nothing is selected; the check also keeps the index inside
    // kPlaceholders.
    if (item < 0 || item > 2)
        return;
    // The placeholder always goes at the end, wherever the cursor is, and setText fires
    // textChanged, which updates the preview.
    Edt_Serial->setText(Edt_Serial->text() + QLatin1String(kPlaceholders[item]));
}

void TSerialNumberForm::Edt_PostfixChange()
{
    UpdatePreview();
}

void TSerialNumberForm::Edt_SerialChange()
{
    UpdatePreview();
}

void TSerialNumberForm::OkBtnClick()
{
    // Only the function text is required; an empty prefix or postfix is accepted.
    if (Edt_Serial->text().isEmpty()) {
        plat::ShowMessage(QStringLiteral("함수를 선택하여 주십시오."));
        Edt_Serial->setFocus();
        return;
    }
    done(plat::mrOk);
}
