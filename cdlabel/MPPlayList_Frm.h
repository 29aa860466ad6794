#pragma once
// The play-list dialog: a folder tree, the sub-folders or the MP3 files of the
// chosen folder with check boxes, and play-list files (.mpl) that keep such a
// list. The main window makes a track list of the checked entries.
#include "cdlabel/ShellFolderModel.h"
#include "desktop/FileDialogRequest.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace sorvane {

// One entry of the list: its caption and the texts of its other columns.
struct PlayListEntry {
    QString caption;
    QStringList subItems;
    friend bool operator==(const PlayListEntry &, const PlayListEntry &) = default;
};

// The caption of a name in the list, the play-list file and the track
// list: each run of line breaks and other control characters becomes one
// blank, so that a name stays one entry and one line.
QString PlayListCaption(const QString &name);

// A play-list file: one line per entry, caption + ":" + the sub-items as
// comma text, each line ended by CR LF. CP949 when every character has a
// CP949 form, else UTF-8 behind EF BB BF.
QByteArray WritePlayList(const QList<PlayListEntry> &entries);
// The entries of a play-list file: UTF-8 behind the mark, else CP949. The
// caption is the text before the last ":" of a line (a file name may hold
// ":"), the whole line without one; the rest is read as comma text.
QList<PlayListEntry> ReadPlayList(const QByteArray &bytes);

class TMPPlayListFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMPPlayListFrm(QWidget *owner = nullptr);

    QGroupBox *gbFolder;
    QTreeView *ShellTreeView1;
    ShellFolderModel *ShellModel;
    QGroupBox *Rdg_ViewType;
    QButtonGroup *ViewTypeButtons;
    QTreeWidget *ListView1;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel1;
    QLabel *StatusPanel2;
    QPushButton *OpenBtn;
    QPushButton *SaveBtn;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    // The open and save dialogs; the Qt file dialog unless set (tests).
    std::function<QString(QWidget *, const FileDialogRequest &)> FileDialogHandler;

    // 0 folders, 1 MP3 files, 2 play-list file. Setting it applies it, as a
    // click on the radio button does.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *ViewTypeButton(int index) const;

    void FormCreate();
    void LoadCaptions();
    void Rdg_ViewTypeClick();
    // The folder chosen in the tree.
    void ShellTreeView1Change();
    void ListFolderFiles();
    void SaveBtnClick();
    void OpenBtnClick();
    void btnOKClick();

    // Chooses a folder in the tree as a click on it does.
    void SelectFolder(const QString &path);
    // Its path as it reads, names that are not UTF-8 decoded as the list
    // decodes them (the status panel shows it on one line); empty when none.
    QString SelectedFolder() const;
    // Its path as the file system spells it; empty when none.
    QByteArray SelectedNativeFolder() const;
    // Every entry of the list in order, and the captions of the checked ones.
    QList<PlayListEntry> Entries() const;
    QStringList CheckedCaptions() const;
    QTreeWidgetItem *AddEntry(const PlayListEntry &entry);
    // Writes the checked entries to path; false after a message.
    bool SavePlayList(const QString &path);
    // Replaces the list by the file's entries, unchecked; false after a
    // message (the list as it was).
    bool LoadPlayList(const QString &path);

    uint32_t AttributeMask = 0;
    QString FilePattern;

protected:
    // The first show chooses the home folder unless one is chosen.
    void showEvent(QShowEvent *event) override;

private:
    // The save or open dialog for a play-list file; empty when cancelled.
    QString askListFile(bool save);
};

} // namespace sorvane
