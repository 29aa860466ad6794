// Stand-in until the play-list dialog is in: nothing is chosen.
#include "cdlabel/MainForm.h"

#include "platform/Dialogs.h"

namespace sorvane {

std::optional<QStringList> TMainForm::RunTrackListDialog(TMainForm *, bool)
{
    plat::ShowMessage(QStringLiteral("플레이 리스트 창이 아직 없습니다."));
    return std::nullopt;
}

} // namespace sorvane
