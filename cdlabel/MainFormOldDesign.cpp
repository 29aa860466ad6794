// Older CD design files: read whole and converted aside, then laid out on
// the surfaces of the kind their work label names (or of the kind shown).
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/OldCdDesign.h"

#include "platform/Dialogs.h"
#include "sheet/UpdatesLock.h"

namespace sorvane {

bool TMainForm::layOutKindOfFile(const QString &list, const QString &kind)
{
    ClearAllSurfaces();
    if (!ApplyKindGeometry(list, kind))
        return false;
    HideAllSurfaces();
    SetupKindSurface();
    CurrentKindName = kind;
    return true;
}

bool TMainForm::ReadOldCdDesign(const QByteArray &bytes)
{
    const auto refuse = [this](const QString &text) {
        plat::MessageBox(text, windowTitle(), plat::MB_OK | plat::MB_ICONWARNING, this);
        return false;
    };
    OldCdDesign::OldDesign old;
    if (!OldCdDesign::Read(bytes, old))
        return refuse(CdDesignFile::damagedMessage());
    const int group = old.group();
    QString kind = CurrentKindName;
    if (old.hasWorkLabel) {
        kind = DatText(QStringLiteral("LabelCode"), old.labelCode);
        if (kind == QLatin1String("0") || kind.isEmpty())
            return refuse(QStringLiteral("이 파일의 라벨 코드(%1)를 Sorvane.Dat에서 찾을 수 없어 열 수 없습니다.")
                              .arg(old.labelCode));
    }
    const QString list = DatText(QStringLiteral("LabelCode"), kind);
    LabelGeometry geometry{};
    if (kind.isEmpty() || !ParseLabelGeometry(geometry, list) || GeometryGroup(geometry) != group)
        return refuse(QStringLiteral("이 파일의 라벨 제품을 알 수 없어 열 수 없습니다. 먼저 같은 종류의 라벨 제품을 "
                                     "선택하여 주십시오."));
    UpdatesLock lock(this);
    if (!layOutKindOfFile(list, kind))
        return false;
    for (OldCdDesign::OldSide &side : old.sides) {
        TQV_CDRForm *surface = side.code == CdDesignFile::kSideA    ? ASide
                               : side.code == CdDesignFile::kSideB  ? BSide
                               : side.code == CdDesignFile::kJacketSide ? Jacket
                                                                     : MiniCDR;
        surface->SetZoomPercent(side.zoom);
        if (TQV_CDWorkLabel *paper = surface->PaperBox()) {
            // The mini sheet's paper box stays where the old file had it.
            const bool mini = side.code == OldCdDesign::kOldMiniSide;
            paper->SetBounds(mini ? side.paperLeft : 0, mini ? side.paperTop : 0, paper->Width(), paper->Height());
        }
        placeRead(surface, side.objects, side.zoom);
        if (side.code != CdDesignFile::kSideB)
            CurrentSurface = surface;
    }
    // Converted text boxes leave the selection tool chosen.
    CurrentTool = 0;
    ShowKindStatus(kind);
    return true;
}

} // namespace sorvane
