// The insertion tools of the left bar and the Insert menu: the kinds made at
// once at a random place, the kinds armed for a drag, and the guides' mouse
// press, which lets a click or drag on a guide line act as on the paper.
#include "cdlabel/MainForm.h"

#include "platform/Numbers.h"
#include "sheet/Handles1.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace sorvane {

void TMainForm::buildToolParts()
{
    // The clip-art button starts its file dialog in the clip-art folder.
    if (QToolButton *clipart = ToolButton(QStringLiteral("ClipartBtn")))
        clipart->setProperty("Tag", 3);
    const auto bind = [this](const char *name, auto &&run) {
        if (QToolButton *b = ToolButton(QLatin1String(name))) {
            b->setEnabled(true);
            connect(b, &QToolButton::clicked, this, [b, run] { run(b); });
        }
    };
    bind("TextBtn", [this](QObject *) { TextBtnClick(); });
    bind("ImgBtn", [this](QObject *b) { ImgBtnClick(b); });
    bind("ClipartBtn", [this](QObject *b) { ImgBtnClick(b); });
    bind("BarcodeBtn", [this](QObject *) { BarcodeBtnClick(); });
    bind("WordArtBtn", [this](QObject *) { WordArtBtnClick(); });
    bind("grdtBtn", [this](QObject *) { grdtBtnClick(); });
    bind("Barcode2DBtn", [this](QObject *) { Barcode2DBtnClick(); });
    bind("LineBtn", [this](QObject *) { LineBtnClick(); });
    bind("RectBtn", [this](QObject *) { RectBtnClick(); });
    bind("EllipseBtn", [this](QObject *) { EllipseBtnClick(); });
    hookToolHover();

    QMenu *insert = menuBar()->findChild<QMenu *>(QStringLiteral("InsertMenu"));
    if (!insert)
        return;
    const auto item = [this, insert](const char *objectName, const QString &caption, auto &&run) {
        QAction *a = insert->addAction(caption);
        a->setObjectName(QLatin1String(objectName));
        connect(a, &QAction::triggered, this, [a, run] { run(a); });
        return a;
    };
    item("N16", QStringLiteral("텍스트 상자"), [this](QObject *) { TextBtnClick(); });
    item("N17", QStringLiteral("그림"), [this](QObject *a) { ImgBtnClick(a); });
    item("N18", QStringLiteral("그라데이션"), [this](QObject *) { grdtBtnClick(); });
    item("N26", QStringLiteral("워드아트"), [this](QObject *) { WordArtBtnClick(); });
    insert->addSeparator();
    item("N20", QStringLiteral("직선"), [this](QObject *) { SelectShapeTool(1); });
    item("N22", QStringLiteral("사각형"), [this](QObject *) { SelectShapeTool(6); });
    item("N23", QStringLiteral("둥근사각형"), [this](QObject *) { SelectShapeTool(4); });
    item("N24", QStringLiteral("둥근원"), [this](QObject *) { SelectShapeTool(8); });
    item("N25", QStringLiteral("타원"), [this](QObject *) { SelectShapeTool(7); });
    insert->addSeparator();
    item("mnBarcode1D", QStringLiteral("1차원 바코드"), [this](QObject *) { BarcodeBtnClick(); });
    item("mnBarcode2D", QStringLiteral("2차원 바코드"), [this](QObject *) { Barcode2DBtnClick(); });
}

void TMainForm::SeedToolRandom()
{
    m_toolRandom.seed(FixedToolSeed ? *FixedToolSeed : quint32(QDateTime::currentMSecsSinceEpoch()));
}

int TMainForm::ToolRandom(int n)
{
    return n > 0 ? int(m_toolRandom.bounded(n)) : 0;
}

// The steps before a kind made at once: the check, an open edit finished,
// the selection released, the tool's cursor. False without a label kind.
bool TMainForm::prepareInstantTool(const QString &cursor)
{
    if (!CheckCdLabelChosen())
        return false;
    if (TextEditActive)
        CommitInPlaceEdit();
    ReleaseSelection();
    SetToolCursor(cursor);
    return true;
}

void TMainForm::TextBtnClick()
{
    if (!prepareInstantTool(QStringLiteral("Text")))
        return;
    const int x = 50 + ToolRandom(50);
    const int y = 50 + ToolRandom(100);
    CreateTextBox(QPoint(x, y), QPoint(x + 250, y + 100));
}

void TMainForm::ImgBtnClick(QObject *sender)
{
    if (!prepareInstantTool(QStringLiteral("Image")))
        return;
    const int x = 50 + ToolRandom(50);
    const int y = 50 + ToolRandom(100);
    const TQV_CDWorkLabel *paper = CurrentSurface->PaperBox();
    const QPoint end(x + plat::Round(paper->Width() / 2.0), y + plat::Round(paper->Height() / 2.0));
    CreatePictureObject(QPoint(x, y), end, sender && sender->property("Tag").toInt() == 3);
}

void TMainForm::BarcodeBtnClick()
{
    if (!prepareInstantTool(QStringLiteral("Barcode")))
        return;
    SeedToolRandom();
    const int x = 30 + ToolRandom(40);
    const int y = 30 + ToolRandom(40);
    Create1DBarcode(QPoint(x, y), QPoint(x + 120, y + 100));
}

// The kinds drawn by a drag: armed here, made by the surface's mouse
// release. The tool is armed before its cursor is shown, so the cursor is
// the new tool's and never the one armed before.
void TMainForm::armTool(int tool, const QString &cursor, bool cursorBeforeRelease)
{
    if (!CheckCdLabelChosen())
        return;
    if (!cursorBeforeRelease)
        ReleaseSelection();
    CurrentTool = tool;
    SetToolCursor(cursor);
    if (cursorBeforeRelease)
        ReleaseSelection();
}

void TMainForm::WordArtBtnClick()
{
    armTool(30, QStringLiteral("WordArt"), false);
}

void TMainForm::grdtBtnClick()
{
    armTool(23, QStringLiteral("Gradient"), false);
}

void TMainForm::Barcode2DBtnClick()
{
    armTool(26, QStringLiteral("2DBarcode"), true);
}

void TMainForm::LineBtnClick()
{
    SelectShapeTool(0);
}

void TMainForm::RectBtnClick()
{
    SelectShapeTool(6);
}

void TMainForm::EllipseBtnClick()
{
    SelectShapeTool(7);
}

// The guides of the disc sides and of the mini sheet (the jacket's lines
// take no presses).
void TMainForm::hookGuideMouse()
{
    for (TQV_CDRForm *surface : {ASide, BSide, MiniCDR}) {
        for (TGuideShapes *guide : SurfaceGuides(surface)) {
            HookObjectMouse(guide);
            guide->OnMouseDown = [this](plat::GraphicControl *sender, plat::TMouseButton button,
                                        plat::TShiftState shift, int x, int y) {
                BSideBigCircleMouseDown(sender, button, shift, x, y);
            };
        }
    }
}

void TMainForm::BSideBigCircleMouseDown(plat::GraphicControl *sender, plat::TMouseButton button,
                                        plat::TShiftState shift, int x, int y)
{
    if (!sender || !CurrentSurface || pressEndsEditingDoubleClick(shift))
        return;
    if (CurrentTool == 0) {
        // The design objects under the point, topmost first, edges included.
        const QList<plat::GraphicControl *> children = CurrentSurface->controls();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            plat::GraphicControl *c = children[i];
            if (!IsCdDesignObject(c) || !c->Visible())
                continue;
            const QRect r = c->BoundsRect().translated(-sender->Left(), -sender->Top());
            if (x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height()) {
                SelectObj(c, button, shift, x, y);
                return;
            }
        }
    }
    if (button != plat::mbLeft)
        return;
    if (TextEditActive)
        CommitInPlaceEdit();
    beginBand(sender, x, y);
}

} // namespace sorvane
