/*
 * Lets the user map the open data list's fields onto name, zip code, telephone, address and
 * detailed address, then writes one text line per record to a chosen file. FillFieldBoxes must run
 * first, so that each box holds a prompt at index 0 followed by the field names. MakeFile checks
 * the four required boxes, asks for a path through SaveDialogHandler, walks the grid's data set
 * through FileBytes and BuildLine, and saves through QSaveFile. The progress bar and label report
 * each record as it is written.
 */
#include "datalist/AddrText_Frm.h"

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/TextCodec.h"
#include "platform/db/DataSet.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"
#include "platform/PathInMessage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

TAddrTextFrm::TAddrTextFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddrTextFrm"));
    setWindowTitle(QStringLiteral("등기 접수 파일"));
    // Every control is placed at a fixed rectangle, so the dialog size is fixed to match them.
    setFixedSize(354, 295);
    auto *group = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("필드지정"), QRect(8, 8, 338, 200));
    // One table drives all six combo boxes: the member to fill, its object name, its label and its
    // top edge; each label sits 4 pixels below its box's top.
    const struct {
        QComboBox **box;
        const char *name;
        const char *label;
        int y;
    } boxes[] = {
        {&Cbo_Name, "Cbo_Name", "*이름필드 : ", 22},
        {&Cbo_Zipcode, "Cbo_Zipcode", "*우편번호 : ", 50},
        {&Cbo_Tel, "Cbo_Tel", "*전화번호 : ", 78},
        {&Cbo_Addr1, "Cbo_Addr1", "* 주소필드 : ", 106},
        {&Cbo_Addr2, "Cbo_Addr2", "", 134},
        {&Cbo_Sep, "Cbo_Sep", "* 필드구분자 : ", 166},
    };
    for (const auto &b : boxes) {
        // Cbo_Addr2 has an empty label and shares the address label above it, but its box is still
        // created.
        if (*b.label)
            MakeFormControl<QLabel>(group, QStringLiteral("Label_%1").arg(QLatin1String(b.name)), QString::fromUtf8(b.label),
                                    QRect(12, b.y + 4, 96, 17));
        *b.box = new QComboBox(group);
        (*b.box)->setObjectName(QLatin1String(b.name));
        (*b.box)->setGeometry(110, b.y, 216, 24);
    }
    // Index 0 (tab) is the default; BuildLine reads index 1 as the comma choice.
    Cbo_Sep->addItems({QStringLiteral("탭키"), QStringLiteral("콤마(,)")});
    Cbo_Sep->setCurrentIndex(0);
    Btn_MakeFile = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_MakeFile"), QStringLiteral("등기접수파일생성"),
                                                QRect(120, 216, 130, 27));
    Tz_BitBtn1 = MakeFormControl<QPushButton>(this, QStringLiteral("Tz_BitBtn1"), QStringLiteral("닫기"), QRect(258, 216, 88, 27));
    // Neither button becomes the default, so Enter pressed in a combo box does not start writing a
    // file.
    Btn_MakeFile->setAutoDefault(false);
    Tz_BitBtn1->setAutoDefault(false);
    connect(Btn_MakeFile, &QPushButton::clicked, this, [this] { MakeFile(); });
    connect(Tz_BitBtn1, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    lbl_MakeFile = MakeFormControl<QLabel>(this, QStringLiteral("lbl_MakeFile"), QString(), QRect(8, 252, 338, 17));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 279, 354, 16);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    // The default save dialog; it can be replaced, and MakeFile treats an empty result as a
    // cancel.
    SaveDialogHandler = [](TAddrTextFrm *f) {
        QFileDialog dialog(f);
        plat::setUpFileDialog(dialog, true, QStringLiteral("ASCII(*.txt)|*.txt"));
        return plat::chosenFile(dialog);
    };
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TAddrTextFrm::~TAddrTextFrm() = default;

void TAddrTextFrm::FillFieldBoxes(const QStringList &fieldNames)
{
    const struct {
        QComboBox *box;
        const char *prompt;
    } boxes[] = {{Cbo_Name, "이름 필드를 선택하십시오."},
                 {Cbo_Zipcode, "우편번호 필드를 선택하십시오."},
                 {Cbo_Tel, "전화번호 필드를 선택하십시오."},
                 {Cbo_Addr1, "주소필드를 선택하십시오."},
                 {Cbo_Addr2, "상세주소필드를 선택하십시오."}};
    // Each box restarts with its prompt at index 0, so index 0 always means no field chosen.
    // Cbo_Sep is left as it is.
    for (const auto &b : boxes) {
        b.box->clear();
        b.box->addItem(QString::fromUtf8(b.prompt));
        b.box->addItems(fieldNames);
        b.box->setCurrentIndex(0);
    }
}

void TAddrTextFrm::RefuseField(QComboBox *box, const QString &what)
{
    plat::MessageBox(what + QStringLiteral(" 필드를 선택하십시오."), QStringLiteral("선택에러"), plat::MB_OK, this);
    box->setFocus();
}

QString TAddrTextFrm::BuildLine(const plat::db::DataSet &list) const
{
    // With the tab choice and records Kim, 12345, 010, Seoul, the line is the four values joined
    // by two tabs each. The detailed address is appended only when Cbo_Addr2 is past its prompt.
    const QString sep = Cbo_Sep->currentIndex() == 1 ? QStringLiteral(", ") : QStringLiteral("\t\t");
    QString line = list.text(Cbo_Name->currentText()) + sep + list.text(Cbo_Zipcode->currentText()) + sep
                   + list.text(Cbo_Tel->currentText()) + sep + list.text(Cbo_Addr1->currentText());
    if (Cbo_Addr2->currentIndex() > 0)
        line += sep + list.text(Cbo_Addr2->currentText());
    return line;
}

QByteArray TAddrTextFrm::FileBytes(plat::db::DataSet &list)
{
    const int count = list.recordCount();
    // The range is at least 1, because setRange(0, 0) would turn the bar into a busy indicator for
    // an empty list.
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    QString text = QStringLiteral("===== 등기 접수파일 =======\r\n \r\n");
    // The walk moves the list's current record, starting from the first, and does not put back the
    // record that was current before.
    list.first();
    for (int n = 1; n <= count; ++n) {
        text += BuildLine(list) + QStringLiteral("\r\n");
        ProgressBar1->setValue(n);
        lbl_MakeFile->setText(QString::number(n) + QStringLiteral("개의 등기 파일을 생성하였습니다."));
        list.next();
    }
    bool ok = false;
    // ok is false when any character has no form in the Korean code page; the whole text then
    // takes the UTF-8 path below.
    const QByteArray ansi = plat::toCp949(text, &ok);
    if (ok)
        return ansi;
    // Text the Korean code page cannot hold is kept whole as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void TAddrTextFrm::MakeFile()
{
    const struct {
        QComboBox *box;
        const char *what;
    } checks[] = {{Cbo_Name, "이름"}, {Cbo_Zipcode, "우편번호"}, {Cbo_Tel, "전화번호"}, {Cbo_Addr1, "주소"}};
    // Index 0 is the prompt and -1 means empty, so <= 0 means no field. The first unset box in
    // this order is named and focused, and the detailed address may stay unset.
    for (const auto &c : checks)
        if (c.box->currentIndex() <= 0) {
            RefuseField(c.box, QString::fromUtf8(c.what));
            return;
        }
    QString path = SaveDialogHandler ? SaveDialogHandler(this) : QString();
    if (path.isEmpty())
        return;
    // Any suffix other than txt (case ignored) gets .txt appended, so list.csv becomes
    // list.csv.txt while LIST.TXT is kept.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("txt"))
        path += QStringLiteral(".txt");
    // Anything but Yes on the overwrite question stops without writing.
    if (QFileInfo::exists(path)
        && plat::MessageBox(plat::pathInMessage(path) + QStringLiteral(" 파일이 존재합니다. 덮어 쓰시겠습니까?"), QStringLiteral("등기 접수파일"),
                            plat::MB_YESNO | plat::MB_ICONQUESTION, this)
               != plat::IDYES)
        return;
    // With no grid, a closed list or no records, nothing is written and no message is shown.
    plat::db::DataSet *list = DataGrid ? DataGrid->DataSet() : nullptr;
    if (!list || !list->isOpen() || list->recordCount() == 0)
        return;
    const QByteArray bytes = FileBytes(*list);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit leaves any existing file as it was, and the error is shown.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        plat::MessageDlg(QStringLiteral("파일을 저장할 수 없습니다: %1\n%2").arg(plat::pathInMessage(path), file.errorString()), plat::mtError,
                         {plat::mbOK});
}
