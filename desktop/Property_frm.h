#pragma once
// The options dialog: auto-save and its folder, the occasions that record
// undo steps, the picture and clip-art folders with their switches, and the
// number of recent files. It reads and writes the options under the
// program's options key itself.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TTz_BitBtn;
class QPushButton;
class QTimer;
class TQV_HistoryList;
struct TQV_Property;

class TPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyForm(QWidget *parent = nullptr);
    ~TPropertyForm() override;

    QTabWidget *pc_Undo;
    QCheckBox *Chk_AutoSave;
    QLabel *lbl_AutoSave;
    QLineEdit *Edt_SaveFolder;
    QPushButton *FolderBtn;
    QSpinBox *Spe_OpenFile;
    QCheckBox *Chk_ObjMove, *Chk_ObjCreate, *Chk_ObjModify;
    QCheckBox *Chk_ImgFolder;
    QLabel *lbl_ImgFolder;
    QLineEdit *Edt_ImgFolder;
    QPushButton *ImgFolderBtn;
    QCheckBox *Chk_ClipartFolder;
    QLabel *lbl_ClipartFolder;
    QLineEdit *Edt_ClipartFolder;
    QPushButton *ClipartFolderBtn;
    TTz_BitBtn *Tz_BitBtn3; // "설정(&A)"
    TTz_BitBtn *Tz_BitBtn4; // "닫기(&C)"

    // The folder browser (tests answer it): title and the folder shown;
    // empty when cancelled.
    std::function<QString(QWidget *, const QString &title, const QString &folder)> BrowseFolderDialog;

    // Fills the controls from "Software\VARNEX\" + programKey.
    void LoadSettings(const QString &programKey);
    QString RegistryKey() const { return m_key; }

    void EnableAutoSaveControls(bool on);
    void EnableImageFolderControls(bool on);
    void EnableClipartFolderControls(bool on);
    void FolderBtnClick();
    void ImgFolderBtnClick();
    void ClipartFolderBtnClick();
    // Writes every option and closes with OK.
    void Tz_BitBtn3Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void browse(QLineEdit *edit, const QString &title);
    QString m_key;
};

// After OK: the dialog's options into options (the clip-art folder is left
// as it is), the auto-save timer running exactly when auto-save is on, and
// the recent-files list as long as the dialog says.
void ApplyPropertyForm(const TPropertyForm &dlg, TQV_Property &options, QTimer *autoSaveTimer,
                       TQV_HistoryList *history);
