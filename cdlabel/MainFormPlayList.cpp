// Track lists from the play-list dialog: the Insert menu's play list of MP3
// files and its folder tree.
#include "cdlabel/MainForm.h"

#include "cdlabel/MPPlayList_Frm.h"
#include "objects/QV_MPListBox.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace sorvane {

void TMainForm::wirePlayListCommands()
{
    QMenu *insert = menuBar()->findChild<QMenu *>(QStringLiteral("InsertMenu"));
    if (!insert)
        return;
    insert->addSeparator();
    N27 = insert->addAction(QStringLiteral("플레이 리스트 삽입"), this, [this] { N27Click(); });
    N27->setObjectName(QStringLiteral("N27"));
    N28 = insert->addAction(QStringLiteral("파일 디렉토리구조 삽입"), this, [this] { N28Click(); });
    N28->setObjectName(QStringLiteral("N28"));
}

void TMainForm::N27Click()
{
    InsertTrackList(true);
}

void TMainForm::N28Click()
{
    InsertTrackList(false);
}

void TMainForm::InsertTrackList(bool playList)
{
    // The list needs the surface's zoom and a place: without a product shown
    // the user is told to choose one. The size box is read before the dialog.
    if (!CheckCdLabelChosen() || !CurrentSurface || !CheckSizeBoxes())
        return;
    if (TextEditActive)
        CommitInPlaceEdit();
    const int zoom = CurrentSurface->ZoomPercent();
    const double size = FontSizeBoxValue();
    TMPPlayListFrm dialog(this);
    if (playList) {
        dialog.SetItemIndex(1);
    } else {
        dialog.setWindowTitle(QStringLiteral("디렉토리 구조삽입"));
        dialog.SetItemIndex(0);
    }
    if (plat::runModal(dialog) != plat::mrOk)
        return;
    auto *list = new TQV_MPListBox(this);
    placeOnSurface(list, QPoint(100, 100), QPoint(300, 300));
    list->SetColor(plat::clWhite);
    list->SetTransparent(true);
    list->Font().SetName(QStringLiteral("굴림"));
    list->Font().SetSize(plat::Round(size * zoom / 100.0));
    list->SetImsiFontSize(size);
    list->SetWWTMemo(dialog.CheckedCaptions());
    ReleaseSelection();
    StretchHandle1->Attach(list);
    RecordCdEdit(Options.UndoCreateFlag);
    finishCreationTool(true, false);
}

} // namespace sorvane
