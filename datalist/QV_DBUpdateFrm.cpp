/*
 * Builds an entry form over an open data set. The Label.Dat settings name the zip-code field and
 * two address fields, which in Korean mode go to fixed edits in a personal box. Every other field
 * of a supported type gets a generated input in the user-defined box, and the input's tool tip
 * holds the field name. Prior and Next cancel pending edits, move, and load a record. Add saves
 * (append in AddMode, else edit of the loaded record) and clears the inputs. Return walks the
 * focus through the inputs and starts a zip search from the first address edit. Escape ends the
 * dialog through OKBtnClick.
 */
#include "datalist/QV_DBUpdateFrm.h"

#include "datalist/ZipCodeQuery.h"
#include "datalist/ZipCode_Frm.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_Commlib.h"
#include "datalist/MouseDBGrid.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/Spin4.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QWheelEvent>

#include <climits>

using namespace plat::db;

// An empty hook makes SearchZipCode use SearchZipWindow.
std::function<bool(const QString &, QString &, QString &)> TQV_DBUpdateFrm::ZipCodeSearch;

namespace {
enum InputKind { TextInput, IntegerInput, FloatInput };

// Alpha gives a text edit, whole-number types a spin box, and Number or Currency a float spin. Any
// other type gives -1, which AddFieldInput skips, so such a field gets no input at all.
int inputKind(FieldType t)
{
    switch (t) {
    case FieldType::Alpha: return TextInput;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return IntegerInput;
    case FieldType::Number:
    case FieldType::Currency: return FloatInput;
    default: return -1;
    }
}
} // namespace

TQV_DBUpdateFrm::TQV_DBUpdateFrm(DataSet *dataSet, QWidget *parent) : QDialog(parent), m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("QV_DBUpdateFrm"));
    setWindowTitle(QStringLiteral("자료입력(수정)"));
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);
    // The settings file beside the program, read by ini on every call.
    LabelDatPath = plat::programFolder() + QStringLiteral("/Label.Dat");

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    ScrollBox1->setWidget(content);
    // Not resizable, so the content keeps the size computed below and scrolls when it is taller
    // than the area.
    ScrollBox1->setWidgetResizable(false);

    UserInfoBox = new QGroupBox(QStringLiteral("개인 정보 필드"), content);
    UserInfoBox->setObjectName(QStringLiteral("UserInfoBox"));
    UserInfoBox->setGeometry(23, 15, 482, 130);
    const auto label = [](QWidget *p, const char *name, const QString &text, const QRect &r) {
        auto *l = new QLabel(text, p);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        // Labels and edits start disabled; the field scan enables only those whose field exists.
        l->setEnabled(false);
        return l;
    };
    const auto edit = [](QWidget *p, const char *name, int max, const QRect &r) {
        auto *e = new QLineEdit(p);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(max);
        e->setGeometry(r);
        e->setEnabled(false);
        return e;
    };
    Label5 = label(UserInfoBox, "Label5", QStringLiteral("주  소  1"), QRect(14, 26, 60, 20));
    Addr1Edit = edit(UserInfoBox, "Addr1Edit", 50, QRect(80, 24, 250, 22));
    ZipSearchBtn = new QPushButton(QStringLiteral("찾기"), UserInfoBox);
    ZipSearchBtn->setObjectName(QStringLiteral("ZipSearchBtn"));
    // NoFocus keeps the button out of the keyboard path.
    ZipSearchBtn->setFocusPolicy(Qt::NoFocus);
    ZipSearchBtn->setGeometry(336, 22, 50, 26);
    auto *hint1 = new QLabel(QStringLiteral("주소1에는 동만 입력 한후 찾기를 누르십시오.  "), UserInfoBox);
    hint1->setObjectName(QStringLiteral("Addr1Text"));
    hint1->setStyleSheet(QStringLiteral("color: blue"));
    hint1->setGeometry(80, 48, 390, 16);
    Label9 = label(UserInfoBox, "Label9", QStringLiteral("주  소   2"), QRect(14, 70, 60, 20));
    Addr2Edit = edit(UserInfoBox, "Addr2Edit", 50, QRect(80, 68, 250, 22));
    auto *hint2 = new QLabel(QStringLiteral("그외 나머지 주소는 주소 2에 입력해 주십시오."), UserInfoBox);
    hint2->setObjectName(QStringLiteral("Addr2Text"));
    hint2->setStyleSheet(QStringLiteral("color: blue"));
    hint2->setGeometry(80, 92, 390, 16);
    Label4 = label(UserInfoBox, "Label4", QStringLiteral("우편번호"), QRect(336, 70, 60, 20));
    ZipcodeEdit = edit(UserInfoBox, "ZipcodeEdit", 7, QRect(396, 68, 76, 22));

    pnl_UserDefineField = new QWidget(content);
    pnl_UserDefineField->setObjectName(QStringLiteral("pnl_UserDefineField"));
    UserDefineBox = new QGroupBox(QStringLiteral("사용자 정의 필드"), pnl_UserDefineField);
    UserDefineBox->setObjectName(QStringLiteral("UserDefineBox"));
    QFont boxFont(QStringLiteral("굴림체"));
    boxFont.setPixelSize(12);
    UserDefineBox->setFont(boxFont);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const auto button = [this](const char *name, const QString &text, int left) {
        auto *b = new QPushButton(text, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 6, 75, 26);
        return b;
    };
    PriorBtn = button("PriorBtn", QStringLiteral("이전"), 110);
    NextBtn = button("NextBtn", QStringLiteral("다음"), 190);
    AddBtn = button("AddBtn", QString(), 270);
    OKBtn = button("OKBtn", QStringLiteral("확인"), 350);
    CancelBtn = button("CancelBtn", QStringLiteral("취소"), 430);
    CopyBtn = button("CopyBtn", QStringLiteral("복사"), 10);
    PasteBtn = button("PasteBtn", QStringLiteral("붙여놓기"), 10);
    CancelBtn->hide();
    CopyBtn->hide();
    PasteBtn->hide();
    // No auto-default buttons; keyPressEvent also swallows Return, so no button is ever pressed by
    // it.
    for (QPushButton *b : {PriorBtn, NextBtn, AddBtn, OKBtn})
        b->setAutoDefault(false);
    connect(PriorBtn, &QPushButton::clicked, this, [this] { PriorBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ZipSearchBtn, &QPushButton::clicked, this, [this] { ZipSearchBtnClick(); });
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    // The inputs, one a field.
    bool personal = false;
    const bool kor = korean();
    const QString postBox = ini(QStringLiteral("CreateDB"), QStringLiteral("PostBox"));
    const QString addressBox = ini(QStringLiteral("CreateDB"), QStringLiteral("AddressBox"));
    const QString addressBox1 = ini(QStringLiteral("CreateDB"), QStringLiteral("AddressBox1"));
    if (m_dataSet && m_dataSet->isOpen()) {
        // The three configured fields go to the personal edits only in Korean mode. Any other
        // field, and those same fields when the language is not Korean, get a generated input.
        for (const FieldDef &fd : m_dataSet->fieldDefs()) {
            if (kor && fd.name == postBox) {
                Label4->setEnabled(true);
                ZipcodeEdit->setEnabled(true);
                personal = true;
            } else if (kor && fd.name == addressBox) {
                Label5->setEnabled(true);
                Addr1Edit->setEnabled(true);
                personal = true;
            } else if (kor && fd.name == addressBox1) {
                Label9->setEnabled(true);
                Addr2Edit->setEnabled(true);
                personal = true;
            } else {
                AddFieldInput(fd.name, inputKind(fd.type), fd.size);
            }
        }
    }
    // Moved only after every label is measured, so all inputs line up in one column. If the widest
    // name is 70 px, m_labelWidth becomes 100 (unless it already held more) and the inputs start
    // at x 105.
    for (QWidget *w : Inputs)
        w->move(m_labelWidth + 5, w->y());
    UserDefineBox->setVisible(!Inputs.isEmpty());
    UserInfoBox->setVisible(personal);
    // With the personal box at y 15 and 130 high, the user panel starts at 160; without that box
    // it starts at 15.
    const int panelTop = personal ? UserInfoBox->y() + UserInfoBox->height() + 15 : 15;
    UserDefineBox->setGeometry(23, 0, 482, m_rowTop + 5);
    pnl_UserDefineField->setGeometry(0, panelTop, 510, m_rowTop + 5);
    content->resize(529, panelTop + m_rowTop + 5 + 10);
    // The viewport's wheel events are taken over in eventFilter.
    ScrollBox1->viewport()->installEventFilter(this);
    for (QWidget *w : Inputs)
        w->installEventFilter(this);
    // The personal edits are filtered too, so Return moves focus from them as well.
    for (QWidget *w : {static_cast<QWidget *>(ZipcodeEdit), static_cast<QWidget *>(Addr1Edit), static_cast<QWidget *>(Addr2Edit)})
        w->installEventFilter(this);

    const int barHeight = 38, statusHeight = 23;
    // Example: panelTop 160 and rows 130 high give 160 + 130 + 38 + 23 + 50 = 401. On a 768-pixel
    // screen, the height is capped at 668.
    int height = panelTop + (m_rowTop + 5) + barHeight + statusHeight + 50;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Assumes 768 when there is no primary screen.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    if (height >= screenHeight - 100)
        height = screenHeight - 100;
    setFixedSize(529, height);
    // Scroll area, button bar and status bar are stacked to fill the fixed height exactly.
    ScrollBox1->setGeometry(0, 0, 529, height - barHeight - statusHeight);
    Panel1->setGeometry(0, height - barHeight - statusHeight, 529, barHeight);
    StatusBar->setGeometry(0, height - statusHeight, 529, statusHeight);
    ApplyFormFont(this, plat::programFolder() + QStringLiteral("/formlang.dat"));
}

QString TQV_DBUpdateFrm::ini(const QString &section, const QString &key) const
{
    return ReadIniString(LabelDatPath, section, key);
}

bool TQV_DBUpdateFrm::korean() const
{
    // The Language value is compared case-insensitively with "kor".
    return ini(QStringLiteral("Option"), QStringLiteral("Language")).toLower() == QLatin1String("kor");
}

void TQV_DBUpdateFrm::AddFieldInput(const QString &fieldName, int type, int size)
{
    // An unsupported type adds neither a label nor an input, and the row position stays put.
    if (type < 0)
        return;
    auto *label = new QLabel(fieldName, UserDefineBox);
    label->setFont(UserDefineBox->font());
    label->move(20, m_rowTop);
    label->adjustSize();
    // Measured with the dialog's font plus a 30 px margin; the widest name sets the input column.
    m_labelWidth = std::max(m_labelWidth, QFontMetrics(font()).horizontalAdvance(fieldName) + 30);
    QWidget *input = nullptr;
    if (type == TextInput) {
        auto *e = new QLineEdit(UserDefineBox);
        // 10 px per character of field size: size 20 gives a 200 px edit. A size of 0 still allows
        // one character.
        e->resize(size * 10, 22);
        e->setMaxLength(std::max(size, 1));
        input = e;
    } else if (type == IntegerInput) {
        auto *s = new QSpinBox(UserDefineBox);
        // The full int range, so any stored whole number can be shown.
        s->setRange(INT_MIN, INT_MAX);
        s->setValue(0);
        s->resize(120, 22);
        input = s;
    } else {
        auto *s = new TFSpinEdit(UserDefineBox);
        s->SetMinValue(-1e15);
        s->SetMaxValue(1e15);
        s->SetValue(0);
        s->resize(120, 22);
        input = s;
    }
    input->setToolTip(fieldName);
    // x is set later, once every label has been measured; y sits 5 px above the label's top.
    input->setObjectName(QStringLiteral("Input_") + fieldName);
    input->move(0, m_rowTop - 5);
    Inputs.append(input);
    // Each field takes a 25 px row, and m_rowTop ends as the height of the user-defined box.
    m_rowTop += 25;
}

void TQV_DBUpdateFrm::LoadRecord()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return;
    // Only enabled personal edits are loaded, each reading its field name from the settings again.
    if (ZipcodeEdit->isEnabled())
        ZipcodeEdit->setText(m_dataSet->text(ini(QStringLiteral("CreateDB"), QStringLiteral("PostBox"))));
    if (Addr1Edit->isEnabled())
        Addr1Edit->setText(m_dataSet->text(ini(QStringLiteral("CreateDB"), QStringLiteral("AddressBox"))));
    if (Addr2Edit->isEnabled())
        Addr2Edit->setText(m_dataSet->text(ini(QStringLiteral("CreateDB"), QStringLiteral("AddressBox1"))));
    for (QWidget *w : Inputs) {
        // The tool tip carries the field name.
        const QString text = m_dataSet->text(w->toolTip());
        if (auto *e = qobject_cast<TFSpinEdit *>(w))
            e->setText(text.isEmpty() ? QStringLiteral("0") : text);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            s->setValue(text.toInt());
    }
    // True only when the data set is on a record, which allows a later save in modify mode.
    m_recordLoaded = m_dataSet->recNo() > 0;
}

bool TQV_DBUpdateFrm::SaveRecord()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return false;
    // The inputs are emptied after each save: saving again in modify mode
    // without loading a record would blank the current one.
    if (!AddMode && !m_recordLoaded) {
        plat::ShowMessage(QStringLiteral("수정할 자료가 없습니다. 이전 또는 다음을 눌러 자료를 불러오십시오."));
        return false;
    }
    if (DataGrid)
        DataGrid->setEditTriggers(DataGrid->editTriggers() | QAbstractItemView::DoubleClicked);
    try {
        // A failure for want of memory is told as the list's own.
        plat::db::memoryChecked([&] {
            // AddMode appends a new record; otherwise the current record is edited in place.
            if (AddMode)
                m_dataSet->append();
            else
                m_dataSet->edit();
            // The personal fields are written only while their box is shown and the language is
            // still Korean.
            if (!UserInfoBox->isHidden() && korean()) {
                const auto put = [this](QLineEdit *e, const char *key) {
                    if (e->isEnabled())
                        m_dataSet->fieldByName(ini(QStringLiteral("CreateDB"), QLatin1String(key))).setAsString(e->text());
                };
                put(ZipcodeEdit, "PostBox");
                put(Addr1Edit, "AddressBox");
                put(Addr2Edit, "AddressBox1");
            }
            for (QWidget *w : Inputs) {
                Field &field = m_dataSet->fieldByName(w->toolTip());
                if (auto *e = qobject_cast<TFSpinEdit *>(w))
                    field.setValue(e->Value());
                else if (auto *e = qobject_cast<QLineEdit *>(w))
                    field.setAsString(e->text());
                else if (auto *s = qobject_cast<QSpinBox *>(w))
                    field.setValue(s->value());
            }
            // Posting inside memoryChecked means that any DbError, including one from post, lands
            // in the handler below.
            m_dataSet->post();
        });
    } catch (const DbError &e) {
        // The record stays in edit mode with the inputs as typed.
        plat::ShowMessage(e.message());
        return false;
    }
    // Reset so that a second save in modify mode is refused until Prior or Next loads a record.
    m_recordLoaded = false;
    if (DataGrid)
        DataGrid->dataModel()->refresh();
    return true;
}

void TQV_DBUpdateFrm::ClearInputs()
{
    // Number inputs go back to 0 and text inputs to empty.
    ZipcodeEdit->clear();
    Addr1Edit->clear();
    Addr2Edit->clear();
    for (QWidget *w : Inputs) {
        if (auto *e = qobject_cast<TFSpinEdit *>(w))
            e->SetValue(0);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            s->setValue(0);
    }
}

void TQV_DBUpdateFrm::AddBtnClick()
{
    // The inputs are cleared only after a successful save, so a failed entry keeps what was typed.
    if (SaveRecord())
        ClearInputs();
}

void TQV_DBUpdateFrm::PriorBtnClick()
{
    if (m_dataSet && m_dataSet->isOpen()) {
        // Any pending append or edit is dropped before moving, then the new record is loaded into
        // the inputs.
        m_dataSet->cancel();
        m_dataSet->prior();
        LoadRecord();
    }
}

void TQV_DBUpdateFrm::NextBtnClick()
{
    if (m_dataSet && m_dataSet->isOpen()) {
        m_dataSet->cancel();
        m_dataSet->next();
        LoadRecord();
    }
}

void TQV_DBUpdateFrm::OKBtnClick()
{
    // Any uncommitted edit is dropped; values are only saved through Add. The dialog still ends
    // accepted.
    if (m_dataSet)
        m_dataSet->cancel();
    accept();
}

void TQV_DBUpdateFrm::ZipSearchBtnClick() { SearchZipCode(); }

bool TQV_DBUpdateFrm::SearchZipWindow(const QString &query, QString &address, QString &zipCode)
{
    // The wait cursor is restored by Restore's destructor on every return path, including an
    // exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TZipCodeForm form;
    // The shared query is closed before it runs again, and closed once more when nothing is found.
    CloseZipQuery();
    try {
        if (!RunZipQuery(ZipWindowStatement(query))) {
            plat::ShowMessage(QStringLiteral("우편번호를 찾을 수 없습니다."));
            CloseZipQuery();
            return false;
        }
    } catch (const plat::db::DbError &e) {
        plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
        return false;
    }
    // On the first record, the grid is bound and titled and its first row made current, so a
    // choice starts at the top.
    ZipQuery().first();
    form.AddListGrid->SetDataSet(&ZipQuery());
    SetZipGridTitles(form.AddListGrid);
    form.AddListGrid->setCurrentIndex(form.AddListGrid->model()->index(0, 0));
    // Anything but OK returns false and leaves address and zipCode untouched.
    if (plat::runModal(form) != plat::mrOk)
        return false;
    address = form.SelectedAddress;
    zipCode = form.SelectedZipCode;
    return true;
}

void TQV_DBUpdateFrm::SearchZipCode()
{
    // An empty first address line starts no search.
    if (Addr1Edit->text().isEmpty())
        return;
    QString address, zip;
    // The hook is used when set, otherwise the search window.
    const auto search = ZipCodeSearch ? ZipCodeSearch : SearchZipWindow;
    if (search(Addr1Edit->text(), address, zip)) {
        // The first address line is replaced by the full address found.
        Addr1Edit->setText(address);
        ZipcodeEdit->setText(zip);
    }
}

void TQV_DBUpdateFrm::FocusNextInput(QWidget *from)
{
    // -1 when from is not a generated input, such as a personal edit: focus then goes to the first
    // input, or to AddBtn when there are none. From the last of three inputs, focus goes to
    // AddBtn.
    const int i = int(Inputs.indexOf(from));
    if (i < 0) {
        (Inputs.isEmpty() ? static_cast<QWidget *>(AddBtn) : Inputs.first())->setFocus();
        return;
    }
    (i + 1 < Inputs.size() ? Inputs[i + 1] : static_cast<QWidget *>(AddBtn))->setFocus();
}

bool TQV_DBUpdateFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        // One line a notch: down towards the user, up away.
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        // One singleStep per wheel event, whatever the size of the delta.
        bar->setValue(bar->value() + (static_cast<QWheelEvent *>(event)->angleDelta().y() < 0 ? bar->singleStep() : -bar->singleStep()));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *w = static_cast<QWidget *>(watched);
            // The zip search runs before focus moves on.
            if (w == Addr1Edit)
                SearchZipCode();
            FocusNextInput(w);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TQV_DBUpdateFrm::keyPressEvent(QKeyEvent *event)
{
    // Escape does not reject: it cancels any pending edit and accepts, like OK.
    if (event->key() == Qt::Key_Escape) {
        OKBtnClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // no default button
    QDialog::keyPressEvent(event);
}
