// Small commands of the main window's menus: the change of label stock and
// the options dialog.
#include "designer/MainForm.h"

#include "designer/Property_frm.h"
#include "platform/Dialogs.h"
#include "sheet/QV_HistoryList.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>

void TMainForm::buildOptionCommands()
{
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    N3->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    mnProperty = new QAction(QStringLiteral("환경설정"), this);
    mnProperty->setObjectName(QStringLiteral("mnProperty"));
    connect(mnProperty, &QAction::triggered, this, [this] { mnPropertyClick(); });
    FileMenu->insertAction(N11, mnProperty);
    FileMenu->insertSeparator(N11);
    buildSkinMenu();
}

void TMainForm::N3Click()
{
    KeepDataLists = true;
    newBtnClick();
    RefreshLabels();
    KeepDataLists = false;
}

void TMainForm::mnPropertyClick()
{
    FinishTextEdit();
    TPropertyForm dlg(this);
    if (plat::runModal(dlg) != plat::mrOk)
        return;
    Options.AutoSaveFlag = dlg.Chk_AutoSave->isChecked();
    Options.AutoSaveFolder = dlg.Edt_SaveFolder->text();
    Options.UndoMoveFlag = dlg.Chk_ObjMove->isChecked();
    Options.UndoCreateFlag = dlg.Chk_ObjCreate->isChecked();
    Options.UndoModifyFlag = dlg.Chk_ObjModify->isChecked();
    Options.ImgFolderFlag = dlg.Chk_ImgFolder->isChecked();
    Options.ImgFolder = dlg.Edt_ImgFolder->text();
    Options.OpenFileNum = dlg.Spe_OpenFile->value();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
    else
        AutoSaveTimer->stop();
    QV_HistoryList1->SetMaxItems(dlg.Spe_OpenFile->value());
    // The clip-art folder is read again at the next start.
}
