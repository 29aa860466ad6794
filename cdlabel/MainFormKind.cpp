// Label kinds on the surfaces: the kind's numbers from Sorvane.Dat
// [LabelCode] go into the surfaces of its group, which are shown.
#include "cdlabel/MainForm.h"

#include "desktop/TipForm.h"
#include "platform/Dialogs.h"
#include "sheet/QV_Commlib.h"

#include <QScrollArea>
#include <QTabBar>

namespace sorvane {

// Parses the kind's comma list into KindGeometry. A value that is not a number is shown with the
// kind's name, and false is returned before any surface is touched.
bool TMainForm::ApplyKindGeometry(const QString &listText, const QString &kindName)
{
    QString bad;
    if (!ParseLabelGeometry(KindGeometry, listText, &bad)) {
        plat::ShowMessage(QStringLiteral("라벨 종류 \"%1\"의 규격 값 \"%2\"은(는) 숫자가 아닙니다.")
                              .arg(kindName, bad.trimmed()));
        return false;
    }
    // Only the two disc sides (group 1) take the geometry here. The jacket and the mini disc take
    // it in SetupKindSurface.
    if (GeometryGroup(KindGeometry) == 1) {
        ASide->Geometry = KindGeometry;
        BSide->Geometry = KindGeometry;
    }
    return true;
}

// Shows the surfaces of the kind's group, copies the geometry and paper size into them, and makes
// one of them current. A group other than 1, 2 or 3 leaves CurrentSurface as it was.
void TMainForm::SetupKindSurface()
{
    const LabelGeometry &g = KindGeometry;
    const int group = GeometryGroup(g);
    ShowKindSurfaces(true, group);
    if (group == 1) {
        for (TQV_CDRForm *s : {ASide, BSide}) {
            s->Geometry = g;
            s->PaperSize().SetHeight(g[gpHeight]);
            s->PaperSize().SetWidth(g[gpWidth]);
        }
        CurrentSurface = ASide;
    } else if (group == 2) {
        Jacket->Geometry = g;
        // The jacket's paper takes the sheet dimensions, not the label's own width and height.
        Jacket->PaperSize().SetHeight(g[gpSheetHeight]);
        Jacket->PaperSize().SetWidth(g[gpSheetWidth]);
        CurrentSurface = Jacket;
    } else if (group == 3) {
        MiniCDR->Geometry = g;
        MiniCDR->PaperSize().SetWidth(g[gpWidth]);
        MiniCDR->PaperSize().SetHeight(g[gpHeight]);
        CurrentSurface = MiniCDR;
    }
    PlaceKindGuides(group);
    ShowKindPanels();
}

void TMainForm::ShowKindPanels()
{
    // Panel1 shows whenever some surface is current. The background-picture scrollbar shows only
    // for the two disc sides.
    const bool any = CurrentSurface != nullptr;
    Panel1->setVisible(any);
    Scb_BackImage->setVisible(any && (CurrentSurface == ASide || CurrentSurface == BSide));
}

void TMainForm::ShowCurrentSurface()
{
    ShowSideChooser();
    // The jacket sets GuideSide to 3; the other surfaces leave it as it is.
    if (CurrentSurface == Jacket)
        GuideSide = 3;
    ShowKindPanels();
    if (!CurrentSurface)
        return;
    // The kind's name is found under the current surface's label number. The first tab whose text
    // contains that name is selected; an empty name matches the first tab.
    const QString kind = ReadIniString(IniFileName, QStringLiteral("LabelCode"),
                                       LabelNumberKey(CurrentSurface->Geometry[gpLabelNumber]));
    for (int i = 0; i < Tab_LabelKind->count(); ++i) {
        if (Tab_LabelKind->tabText(i).contains(kind)) {
            Tab_LabelKind->setCurrentIndex(i);
            break;
        }
    }
    // The tip window opens at most once, on the first call that reaches this point with a surface
    // current.
    if (ShowTipsOnce) {
        ShowTipWindow();
        ShowTipsOnce = false;
    }
}

void TMainForm::ShowKindSurfaces(bool show, int group)
{
    if (group == 1) {
        ASide->SetVisible(show);
        BSide->SetVisible(show);
    } else if (group == 2) {
        Jacket->SetVisible(show);
    } else if (group == 3) {
        MiniCDR->SetVisible(show);
    }
}

void TMainForm::HideAllSurfaces()
{
    for (TQV_CDRForm *s : {ASide, BSide, Jacket, MiniCDR})
        s->SetVisible(false);
}

bool TMainForm::ChooseKind(const QString &kindName)
{
    // A kind whose list fails to parse returns false before anything is hidden, so the current
    // surfaces stay.
    if (!ApplyKindGeometry(ReadIniString(IniFileName, QStringLiteral("LabelCode"), kindName), kindName))
        return false;
    HideAllSurfaces();
    SetupKindSurface();
    ShowCurrentSurface();
    return true;
}

} // namespace sorvane
