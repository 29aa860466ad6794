// The main window's side of the sheet tool window: showing it, handing it a
// new sheet, and painting the label thumbnails into its images.
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/PageControl.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/WorkLabel.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

void TMainForm::WireSheetTool()
{
    prvLabelWorkForm = new TprvLabelWorkForm(this);
    // The work space is centred in the room the tool window leaves.
    SheetToolWindowWidth = prvLabelWorkForm->width();
    N19->addSeparator();
    mnPreview = N19->addAction(QStringLiteral("미리보기화면"), this, [this] { mnPreviewClick(); });
    mnPreview->setCheckable(true);
}

void TMainForm::mnPreviewClick()
{
    // The item's tick follows the window, whatever the click did to it.
    if (prvLabelWorkForm->isVisible()) {
        prvLabelWorkForm->hide();
        mnPreview->setChecked(false);
        return;
    }
    if (!m_sheetToolPlaced) {
        // Beside the right edge of the window, level with the work space.
        m_sheetToolPlaced = true;
        const int top = pnl_TopTools->geometry().bottom() + pnl_StyleTools->height() + 27;
        // The window is maximised right after its first showing.
        const int right = screen() ? std::max(width(), screen()->availableGeometry().width()) : width();
        prvLabelWorkForm->move(mapToGlobal(QPoint(right - prvLabelWorkForm->width() - 30, top)));
    }
    prvLabelWorkForm->show();
    prvLabelWorkForm->raise();
    mnPreview->setChecked(true);
}

void TMainForm::SheetToolNewSheet()
{
    if (!prvLabelWorkForm || !m_workLabel)
        return;
    prvLabelWorkForm->setWindowTitle(m_sheetCaption);
    prvLabelWorkForm->BuildSheetMiniature(*m_workLabel->LabelSize());
    prvLabelWorkForm->RebuildTabs();
    prvLabelWorkForm->ShowCurrentCell();
    DrawAllThumbnails();
}

void TMainForm::DrawAllThumbnails()
{
    if (!prvLabelWorkForm || !m_workLabel)
        return;
    if (EditingMaster) {
        DrawPanelThumbnail(GetLabelPanel(0, true), prvLabelWorkForm->Image(QStringLiteral("MasterImg")), true);
        return;
    }
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    const int cells = s.Rows() * s.Columns();
    for (int i = 1; i <= cells; ++i)
        DrawPanelThumbnail(LabelPageControl->Panel(CurrentPage - 1, i - 1),
                           prvLabelWorkForm->Image(QStringLiteral("L") + QString::number(i)), false);
}

void TMainForm::DrawPanelThumbnail(plat::ControlContainer *panel, TThumbnailImage *target, bool specialLayout)
{
    // A missing image or panel fails alone.
    if (!panel || !target || target->width() < 1 || target->height() < 1)
        return;
    QImage bitmap(target->size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    TprvLabelWorkForm::DrawStockBackground(bitmap, m_workLabel->LabelSize()->LabelCode());
    if (specialLayout)
        prvLabelWorkForm->DrawSpecialLayout(bitmap);
    else
        prvLabelWorkForm->DrawSpecialGuides(bitmap);
    const double scale = double(target->width()) / std::max(panel->Width(), 1);
    if (target->objectName() != QLatin1String("MasterImg"))
        DrawThumbnailObjects(GetLabelPanel(0, true), bitmap, scale);
    DrawThumbnailObjects(panel, bitmap, scale);
    if (target->objectName() == QLatin1String("MasterImg")) {
        QPainter p(&bitmap);
        p.setPen(Qt::black);
        p.drawRect(0, 0, bitmap.width() - 1, bitmap.height() - 1);
    }
    target->setPicture(bitmap);
}

void TMainForm::DrawThumbnailObjects(plat::ControlContainer *panel, QImage &bitmap, double s)
{
    if (!panel || !m_workLabel || panel->ControlCount() == 0)
        return;
    // Drawing a bound object takes its field's value and switches its
    // automatic size off, so copies are drawn: a thumbnail changes nothing
    // of the document (serial numbers are not stepped either).
    plat::TPanel copies;
    try {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        WritePanelObjects(stream, *panel, true);
        stream.seek(0);
        ReadPanelObjects(stream, copies);
    } catch (const std::exception &) {
        return;
    }
    const SheetDrawContext context{*m_workLabel,
                                   ReadIniString(IniFileName, QStringLiteral("Option"), QStringLiteral("dbnull"))};
    plat::Canvas canvas(&bitmap);
    // Back to front.
    for (int i = 0; i < copies.ControlCount(); ++i) {
        plat::GraphicControl *c = copies.Controls(i);
        auto *o = dynamic_cast<ISheetObject *>(c);
        if (!o)
            continue;
        const int left = plat::Round(c->Left() * s), top = plat::Round(c->Top() * s);
        const int right = plat::Round(c->Width() * s + left), bottom = plat::Round(c->Height() * s + top);
        if (right <= left || bottom <= top)
            continue;
        try {
            o->DrawOnSheet(canvas, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), context);
        } catch (const std::exception &) {
        }
    }
}
