/*
 * Builds and runs the options dialog: three tabs of hand-placed controls, where each folder switch
 * enables or disables the folder controls beside it. The constructor loads the stored values from
 * the registry at once under the Vellora key. LoadSettings may be called again with another
 * program key, and the key it sets is the one Tz_BitBtn3Click writes back to. ApplyPropertyForm is
 * a separate step the caller runs after OK, copying the same control values into the program's
 * live options, auto-save timer and recent-files list.
 */
#include "desktop/Property_frm.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/Tz_BitBtn.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Booleans are stored as the text "-1" for on and "0" for off.
QString flagText(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace

TPropertyForm::TPropertyForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertyForm"));
    setWindowTitle(QStringLiteral("환경설정"));
    // Every child geometry below is an absolute pixel position inside this fixed 440 x 300 size.
    setFixedSize(440, 300);

    // pc_Undo is the tab control that holds all three pages, not only the undo page.
    pc_Undo = new QTabWidget(this);
    pc_Undo->setObjectName(QStringLiteral("pc_Undo"));
    pc_Undo->setGeometry(8, 8, 424, 244);

    // "기본": auto-save and recent files.
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("TabSheet1"));
    MakeFormControl<QGroupBox>(basic, QStringLiteral("GroupBox1"), QStringLiteral("저장"), QRect(8, 6, 402, 110));
    Chk_AutoSave = MakeFormControl<QCheckBox>(basic, QStringLiteral("Chk_AutoSave"),
                                              QStringLiteral("작업중인 내용을 자동으로 저장"), QRect(20, 28, 300, 22));
    lbl_AutoSave = MakeFormControl<QLabel>(basic, QStringLiteral("lbl_AutoSave"),
                                           QStringLiteral("작업 내용을 저장할 폴더 지정 : "), QRect(20, 54, 300, 20));
    Edt_SaveFolder = new QLineEdit(basic);
    Edt_SaveFolder->setObjectName(QStringLiteral("Edt_SaveFolder"));
    Edt_SaveFolder->setGeometry(20, 78, 280, 24);
    FolderBtn = MakeFormControl<QPushButton>(basic, QStringLiteral("FolderBtn"), QStringLiteral("바꾸기(&N)..."),
                                             QRect(306, 77, 96, 26));
    MakeFormControl<QGroupBox>(basic, QStringLiteral("GroupBox2"), QStringLiteral("최근 파일 열기  "),
                               QRect(8, 124, 402, 60));
    MakeFormControl<QLabel>(basic, QStringLiteral("Label1"), QStringLiteral("파일 갯수 : "), QRect(20, 150, 80, 22));
    Spe_OpenFile = new QSpinBox(basic);
    Spe_OpenFile->setObjectName(QStringLiteral("Spe_OpenFile"));
    // The recent-file count is limited to 1 to 10. LoadSettings relies on setValue clamping a
    // stored value outside that range.
    Spe_OpenFile->setRange(1, 10);
    Spe_OpenFile->setGeometry(100, 148, 60, 24);
    // addTab reparents the page to the tab control, which then owns it.
    pc_Undo->addTab(basic, QStringLiteral("기본"));

    // "되돌리기": when undo steps are recorded.
    auto *undo = new QWidget;
    undo->setObjectName(QStringLiteral("TabSheet2"));
    MakeFormControl<QGroupBox>(undo, QStringLiteral("GroupBox3"), QStringLiteral("되돌리기 시점"),
                               QRect(8, 6, 402, 120));
    Chk_ObjMove = MakeFormControl<QCheckBox>(undo, QStringLiteral("Chk_ObjMove"), QStringLiteral("개체를 이동할 때"),
                                             QRect(20, 30, 300, 22));
    Chk_ObjCreate = MakeFormControl<QCheckBox>(undo, QStringLiteral("Chk_ObjCreate"),
                                               QStringLiteral("개체를 생성할 때"), QRect(20, 60, 300, 22));
    Chk_ObjModify = MakeFormControl<QCheckBox>(undo, QStringLiteral("Chk_ObjModify"),
                                               QStringLiteral("개체의 속성을 변경할 때"), QRect(20, 90, 300, 22));
    pc_Undo->addTab(undo, QStringLiteral("되돌리기"));

    // "그림": picture and clip-art folders.
    auto *pictures = new QWidget;
    pictures->setObjectName(QStringLiteral("TabSheet3"));
    MakeFormControl<QGroupBox>(pictures, QStringLiteral("GroupBox4"), QStringLiteral("그림 폴더 지정"),
                               QRect(8, 6, 402, 96));
    Chk_ImgFolder = MakeFormControl<QCheckBox>(pictures, QStringLiteral("Chk_ImgFolder"),
                                               QStringLiteral("그림 기본 폴더 설정  "), QRect(20, 26, 300, 22));
    lbl_ImgFolder = MakeFormControl<QLabel>(pictures, QStringLiteral("lbl_ImgFolder"),
                                            QStringLiteral("그림 기본 폴더 : "), QRect(20, 50, 280, 20));
    Edt_ImgFolder = new QLineEdit(pictures);
    Edt_ImgFolder->setObjectName(QStringLiteral("Edt_ImgFolder"));
    Edt_ImgFolder->setGeometry(20, 70, 280, 24);
    ImgFolderBtn = MakeFormControl<QPushButton>(pictures, QStringLiteral("ImgFolderBtn"),
                                                QStringLiteral("바꾸기(&N)..."), QRect(306, 69, 96, 26));
    MakeFormControl<QGroupBox>(pictures, QStringLiteral("GroupBox5"), QStringLiteral("클립아트 폴더 지정"),
                               QRect(8, 108, 402, 96));
    Chk_ClipartFolder = MakeFormControl<QCheckBox>(pictures, QStringLiteral("Chk_ClipartFolder"),
                                                   QStringLiteral("클립아트 폴더 설정  "), QRect(20, 128, 300, 22));
    lbl_ClipartFolder = MakeFormControl<QLabel>(pictures, QStringLiteral("lbl_ClipartFolder"),
                                                QStringLiteral("클립아트 폴더 : "), QRect(20, 152, 280, 20));
    Edt_ClipartFolder = new QLineEdit(pictures);
    Edt_ClipartFolder->setObjectName(QStringLiteral("Edt_ClipartFolder"));
    Edt_ClipartFolder->setGeometry(20, 172, 280, 24);
    ClipartFolderBtn = MakeFormControl<QPushButton>(pictures, QStringLiteral("ClipartFolderBtn"),
                                                    QStringLiteral("바꾸기(&N)..."), QRect(306, 171, 96, 26));
    pc_Undo->addTab(pictures, QStringLiteral("그림"));

    Tz_BitBtn3 = new TTz_BitBtn(this);
    Tz_BitBtn3->setObjectName(QStringLiteral("Tz_BitBtn3"));
    Tz_BitBtn3->setText(QStringLiteral("설정(&A)"));
    Tz_BitBtn3->setGeometry(252, 262, 86, 28);
    Tz_BitBtn4 = new TTz_BitBtn(this);
    Tz_BitBtn4->setObjectName(QStringLiteral("Tz_BitBtn4"));
    Tz_BitBtn4->setText(QStringLiteral("닫기(&C)"));
    Tz_BitBtn4->setGeometry(346, 262, 86, 28);

    // The default browser is Qt's folder dialog. Tests can replace it, and browse() does nothing
    // when it is empty.
    BrowseFolderDialog = [](QWidget *owner, const QString &title, const QString &folder) {
        return QFileDialog::getExistingDirectory(owner, title, folder);
    };

    // clicked is emitted only on user clicks, not by setChecked. That is why LoadSettings calls
    // the Enable functions itself after setting each box.
    connect(Chk_AutoSave, &QCheckBox::clicked, this, [this] { EnableAutoSaveControls(Chk_AutoSave->isChecked()); });
    connect(Chk_ImgFolder, &QCheckBox::clicked, this,
            [this] { EnableImageFolderControls(Chk_ImgFolder->isChecked()); });
    connect(Chk_ClipartFolder, &QCheckBox::clicked, this,
            [this] { EnableClipartFolderControls(Chk_ClipartFolder->isChecked()); });
    connect(FolderBtn, &QPushButton::clicked, this, &TPropertyForm::FolderBtnClick);
    connect(ImgFolderBtn, &QPushButton::clicked, this, &TPropertyForm::ImgFolderBtnClick);
    connect(ClipartFolderBtn, &QPushButton::clicked, this, &TPropertyForm::ClipartFolderBtnClick);
    connect(Tz_BitBtn3, &QPushButton::clicked, this, &TPropertyForm::Tz_BitBtn3Click);
    // Closing rejects without writing anything, the same as Escape.
    connect(Tz_BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate.
    pc_Undo->setCurrentIndex(0);
    // Loading here fills every control before the dialog is shown. Calling LoadSettings later with
    // another key also changes where OK writes.
    LoadSettings(QStringLiteral("Vellora"));
}

TPropertyForm::~TPropertyForm() = default;

void TPropertyForm::LoadSettings(const QString &programKey)
{
    // Options are read from and written to HKEY_LOCAL_MACHINE. m_key is kept so that
    // Tz_BitBtn3Click writes to the same key.
    m_key = QStringLiteral("Software\\VARNEX\\") + programKey;
    const auto read = [this](const char *name) { return ReadRegString(m_key, QLatin1String(name), HKEY_LOCAL_MACHINE); };
    // A stored text that is no Boolean counts as the default.
    const auto flag = [](const QString &text, bool def) { return text.isEmpty() ? def : OptionTextToBool(text, def); };

    const QString autoSave = read("AutoSaveFlag");
    // The stored folder is used only when an AutoSaveFlag value exists at all. Without one, the
    // Data option folder is shown even if an AutoSaveFolder is stored.
    if (!autoSave.isEmpty())
        Edt_SaveFolder->setText(read("AutoSaveFolder"));
    else
        Edt_SaveFolder->setText(ProgramOptionFolder(QStringLiteral("Data")));
    // Auto-save defaults to off, while the undo occasions and folder switches below default to on.
    Chk_AutoSave->setChecked(flag(autoSave, false));
    EnableAutoSaveControls(Chk_AutoSave->isChecked());

    Chk_ObjMove->setChecked(flag(read("UndoMoveFlag"), true));
    Chk_ObjCreate->setChecked(flag(read("UndoCreateFlag"), true));
    Chk_ObjModify->setChecked(flag(read("UndoModifyFlag"), true));

    const QString img = read("ImgFolderFlag");
    // Same rule for pictures, except that an empty stored folder also falls back to the user's
    // pictures folder.
    QString imgFolder = img.isEmpty() ? QString() : read("ImgFolder");
    if (imgFolder.isEmpty())
        imgFolder = UserPicturesFolder();
    Edt_ImgFolder->setText(imgFolder);
    Chk_ImgFolder->setChecked(flag(img, true));
    EnableImageFolderControls(Chk_ImgFolder->isChecked());

    const QString clip = read("ClipartFolderFlag");
    // An absent flag or an empty stored folder falls back to the program's ClipArt option folder.
    QString clipFolder = clip.isEmpty() ? QString() : read("ClipartFolder");
    if (clipFolder.isEmpty())
        clipFolder = ProgramOptionFolder(QStringLiteral("ClipArt"));
    Edt_ClipartFolder->setText(clipFolder);
    Chk_ClipartFolder->setChecked(flag(clip, true));
    EnableClipartFolderControls(Chk_ClipartFolder->isChecked());

    QString files = read("OpenFileNum");
    if (files.isEmpty())
        files = QStringLiteral("5");
    // A missing or non-numeric count becomes 5. For example, " 7 " is trimmed to 7, "abc" gives 5,
    // and 25 is clamped by the spin box to 10.
    Spe_OpenFile->setValue(plat::StrToIntDef(files.trimmed(), 5));
}

// Each Enable function switches the folder edit, its browse button and its label together; the
// check box itself stays enabled.
void TPropertyForm::EnableAutoSaveControls(bool on)
{
    Edt_SaveFolder->setEnabled(on);
    FolderBtn->setEnabled(on);
    lbl_AutoSave->setEnabled(on);
}

void TPropertyForm::EnableImageFolderControls(bool on)
{
    Edt_ImgFolder->setEnabled(on);
    ImgFolderBtn->setEnabled(on);
    lbl_ImgFolder->setEnabled(on);
}

void TPropertyForm::EnableClipartFolderControls(bool on)
{
    Edt_ClipartFolder->setEnabled(on);
    ClipartFolderBtn->setEnabled(on);
    lbl_ClipartFolder->setEnabled(on);
}

void TPropertyForm::browse(QLineEdit *edit, const QString &title)
{
    if (!BrowseFolderDialog)
        return;
    // The current text is the folder the browser starts in. An empty answer (cancelled) leaves the
    // edit unchanged.
    const QString folder = BrowseFolderDialog(this, title, edit->text());
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TPropertyForm::FolderBtnClick() { browse(Edt_SaveFolder, QStringLiteral("폴더지정")); }

void TPropertyForm::ImgFolderBtnClick() { browse(Edt_ImgFolder, QStringLiteral("폴더지정")); }

void TPropertyForm::ClipartFolderBtnClick() { browse(Edt_ClipartFolder, QStringLiteral("클립아트 폴더지정")); }

// Every option is written, including folders whose switch is off, so a disabled folder keeps its
// last text for next time.
void TPropertyForm::Tz_BitBtn3Click()
{
    const auto write = [this](const char *name, const QString &text) {
        WriteRegString(m_key, QLatin1String(name), text, HKEY_LOCAL_MACHINE);
    };
    write("AutoSaveFlag", flagText(Chk_AutoSave->isChecked()));
    write("AutoSaveFolder", Edt_SaveFolder->text());
    write("UndoMoveFlag", flagText(Chk_ObjMove->isChecked()));
    write("UndoCreateFlag", flagText(Chk_ObjCreate->isChecked()));
    write("UndoModifyFlag", flagText(Chk_ObjModify->isChecked()));
    write("ImgFolderFlag", flagText(Chk_ImgFolder->isChecked()));
    write("ImgFolder", Edt_ImgFolder->text());
    write("ClipartFolderFlag", flagText(Chk_ClipartFolder->isChecked()));
    write("ClipartFolder", Edt_ClipartFolder->text());
    // cleanText gives the number without prefix or suffix, which is the text LoadSettings parses
    // back.
    write("OpenFileNum", Spe_OpenFile->cleanText());
    // accept() closes with OK only after all writes, so a caller that then runs ApplyPropertyForm
    // applies the values just stored.
    accept();
}

void TPropertyForm::keyPressEvent(QKeyEvent *e)
{
    // Escape closes without saving; every other key goes on to QDialog.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Reads the dialog's controls directly, so the dialog must still exist. It does not check whether
// the dialog was accepted.
void ApplyPropertyForm(const TPropertyForm &dlg, TQV_Property &options, QTimer *autoSaveTimer,
                       TQV_HistoryList *history)
{
    options.AutoSaveFlag = dlg.Chk_AutoSave->isChecked();
    options.AutoSaveFolder = dlg.Edt_SaveFolder->text();
    options.UndoMoveFlag = dlg.Chk_ObjMove->isChecked();
    options.UndoCreateFlag = dlg.Chk_ObjCreate->isChecked();
    options.UndoModifyFlag = dlg.Chk_ObjModify->isChecked();
    options.ImgFolderFlag = dlg.Chk_ImgFolder->isChecked();
    options.ImgFolder = dlg.Edt_ImgFolder->text();
    options.OpenFileNum = dlg.Spe_OpenFile->value();
    // A null timer or history is skipped. start() restarts a running timer with its current
    // interval.
    if (autoSaveTimer) {
        if (options.AutoSaveFlag)
            autoSaveTimer->start();
        else
            autoSaveTimer->stop();
    }
    // The list length is the spin box value, always 1 to 10.
    if (history)
        history->SetMaxItems(dlg.Spe_OpenFile->value());
}
