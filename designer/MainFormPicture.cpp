// Pictures on the work space: the picture and clip-art tools, picture
// proportions and the picture dialog.
#include "designer/MainForm.h"
#include "platform/PathInMessage.h"

#include "objects/Image_frm.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_EffectImage.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/Spin4.h"
#include "sheet/WorkLabel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

using namespace plat;

void TMainForm::ImgBtnClick()
{
    PlacePicture(false);
}

void TMainForm::ClipartBtnClick()
{
    PlacePicture(true);
}

// The picture gets a random start within the first fifth of the label plus 10 and half the label's
// size: for a 400 by 200 label, x starts at 10 to 89, y at 10 to 49, and the end is start plus
// (200, 100).
void TMainForm::PlacePicture(bool clipart)
{
    FinishTextEdit();
    if (!m_workLabel)
        return;
    WorkSpace->Content()->SetCursor(crCross);
    StretchHandle1->Detach();
    const int w = m_workLabel->Width(), h = m_workLabel->Height();
    auto *random = QRandomGenerator::global();
    // The bound is kept at least 1 because a very small label would round a fifth of its size down
    // to 0.
    const QPoint start(int(random->bounded(std::max(1, Round(w / 5.0)))) + 10,
                       int(random->bounded(std::max(1, Round(h / 5.0)))) + 10);
    CreatePicture(start, start + QPoint(Round(w / 2.0), Round(h / 2.0)), clipart);
}

void TMainForm::CreatePicture(const QPoint &start, const QPoint &end, bool clipart)
{
    // The common ending resets the tool, the line and shape controls and the cursor; every exit
    // calls it except the large-picture refusal, which only restores the cursor.
    const auto finish = [this] {
        ToolCode = 0;
        EnableLineGap(false);
        EnableShapeCombo(false);
        RefreshLabels();
        WorkSpace->Content()->SetCursor(crDefault);
    };
    QString folder;
    if (clipart && Options.ClipartFolderFlag)
        folder = Options.ClipartFolder;
    else if (!clipart && Options.ImgFolderFlag)
        folder = Options.ImgFolder;
    // Without a dialog handler the path is empty and the command ends as if cancelled.
    const QString path = PictureDialogHandler ? PictureDialogHandler(this, folder) : QString();
    if (path.isEmpty()) {
        finish();
        return;
    }
    if (!ConfirmLargePicture(path, this)) {
        WorkSpace->Content()->SetCursor(crDefault);
        return;
    }

    setUpdatesEnabled(false);
    // The object is owned here until it has loaded, so each failure path destroys it; it is
    // released only when parented to the work space.
    auto picture = std::make_unique<TQV_DBImage>(this);
    picture->SetBounds(start.x(), start.y(), end.x() - start.x(), end.y() - start.y());
    picture->SetAutoSize(false);
    picture->SetStretch(true);
    picture->SetTransparent(false);
    bool loaded = false;
    // The extension is compared without case, so "ICO" takes the icon path too.
    if (QFileInfo(path).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0) {
        // An icon: drawn onto a bitmap of its size, stretched to the object's size.
        QImageReader reader(path);
        const QImage icon = reader.read();
        // A zero-sized object or an unreadable icon leaves loaded false and ends with the
        // read-failure message.
        if (!icon.isNull() && picture->Width() > 0 && picture->Height() > 0) {
            QImage bitmap(icon.size(), QImage::Format_RGB32);
            bitmap.fill(Qt::white);
            QPainter(&bitmap).drawImage(0, 0, icon);
            QImage stretched(picture->Width(), picture->Height(), QImage::Format_RGB32);
            stretched.fill(Qt::white);
            QPainter(&stretched).drawImage(stretched.rect(), bitmap);
            picture->Picture().SetBitmap(stretched);
            loaded = true;
        }
    } else {
        loaded = picture->Picture().LoadFromFile(path);
    }
    if (!loaded) {
        // Drawing is turned back on before the message box so the window can paint behind it.
        setUpdatesEnabled(true);
        plat::ShowMessage(PictureReadFailure(path) + QStringLiteral("\n") + plat::pathInMessage(path));
        finish();
        return;
    }
    TQV_DBImage *placed = picture.release();
    placed->SetParent(WorkSpace->Content());
    WireObject(placed);
    StretchHandle1->Attach(placed);
    // The aspect check runs after Attach because it acts only while exactly one object is attached
    // to the handle.
    KeepPictureAspect(placed);
    setUpdatesEnabled(true);
    if (Options.UndoCreateFlag)
        TakeUndoSnapshot();
    Modified = true;
    finish();
}

// The two scales are the object's size over the picture's pixels; for 200 by 100 pixels drawn at
// 300 by 100, sx is 1.5 and sy 1.0, the gap 0.5 exceeds 0.04, and the frame narrows by 100 so the
// picture becomes 200 wide.
void TMainForm::KeepPictureAspect(TQV_DBImage *picture)
{
    // Only a lone, unfixed picture is corrected.
    if (!picture || StretchHandle1->GetAttachedCount() != 1 || picture->Fixed())
        return;
    const int pw = picture->Picture().Width(), ph = picture->Picture().Height();
    // A picture without pixels has no proportions and is left as it is.
    if (pw == 0 || ph == 0)
        return;
    const double sx = picture->Width() * 100.0 / pw / 100.0;
    const double sy = picture->Height() * 100.0 / ph / 100.0;
    // Scales below 1 (a photo drawn smaller than its pixels) weigh the
    // tolerance by the scale, or a large photo would never be corrected.
    if (std::abs(sx - sy) <= 0.04 * std::min(1.0, std::max(sx, sy)))
        return;
    // The frame resizes the picture with it.
    if (sx >= sy)
        StretchHandle1->SetWidth(StretchHandle1->Width() + Round(sy * pw) - picture->Width());
    else
        StretchHandle1->SetHeight(StretchHandle1->Height() + Round(sx * ph) - picture->Height());
}

namespace {
// The size with the picture's proportions that keeps the smaller scale of
// the two sides.
QSize proportioned(QSize size, int pw, int ph)
{
    // For 300 by 100 over a 200 by 100 picture, sx is 1.5 and sy 1.0, so the width becomes 200 and
    // the height stays.
    const double sx = size.width() * 100.0 / pw / 100.0;
    const double sy = size.height() * 100.0 / ph / 100.0;
    if (sx >= sy)
        size.setWidth(Round(sy * pw));
    else
        size.setHeight(Round(sx * ph));
    return size;
}
} // namespace

void TMainForm::KeepAllPictureAspects()
{
    // Without a work label the zoom is taken as 100 %.
    const int z = m_workLabel ? m_workLabel->ZoomPercent() : 100;
    for (GraphicControl *c : WorkSpace->Content()->controls()) {
        auto *picture = dynamic_cast<TQV_DBImage *>(c);
        if (!picture || picture->Fixed() || picture->Picture().Empty())
            continue;
        const int pw = picture->Picture().Width(), ph = picture->Picture().Height();
        if (pw == 0 || ph == 0)
            continue;
        // As loaded from its panel: proportioned at 100 %, so that a zoom
        // alone never changes the design; the place loaded stays when the
        // 100 % size does.
        const auto it = m_placed.find(c);
        // The stored 100 % size is used only while its object is alive, the zoom matches and the
        // bounds have not moved since they were recorded.
        if (it != m_placed.end() && !it->second.alive.expired() && it->second.zoom == z
            && it->second.placed == c->BoundsRect()) {
            QRect at100 = it->second.at100;
            at100.setSize(proportioned(at100.size(), pw, ph));
            // A 100 % size already in proportion leaves the object alone, so repeated calls never
            // add rounding drift.
            if (at100 == it->second.at100)
                continue;
            picture->SetBounds(c->Left(), c->Top(), ScaleByZoom(z, at100.width()), ScaleByZoom(z, at100.height()));
            it->second.at100 = at100;
            it->second.placed = c->BoundsRect();
            continue;
        }
        // An object without a usable record is proportioned from its present bounds.
        const QSize s = proportioned(picture->BoundsRect().size(), pw, ph);
        picture->SetBounds(c->Left(), c->Top(), s.width(), s.height());
    }
}

void TMainForm::EditPicture(TQV_DBImage *picture)
{
    // A metafile picture is refused and the selection frame is removed.
    if (picture->Picture().IsMetafile()) {
        plat::ShowMessage(QStringLiteral("메타 파일은 색상 수정을 할 수 없습니다."));
        StretchHandle1->Detach();
        return;
    }
    TImageFrm dlg(this);
    // The dialog shows the sizes in millimetres through PixelsToMm.
    dlg.LoadFromPicture(*picture, [this](int pixels) { return PixelsToMm(pixels); });
    if (runModal(dlg) == mrOk) {
        picture->Picture().SetBitmap(dlg.QV_EffectImage1->Bitmap());
        picture->SetFixed(dlg.Chk_Fixed->isChecked());
        const std::optional<double> w = StrToFloat(dlg.Img_Width->text());
        const std::optional<double> h = StrToFloat(dlg.Img_Height->text());
        // The size changes only when both fields parse; the message names the width text if it
        // failed, else the height text, while the bitmap, the fixed flag, the undo snapshot and
        // Modified still apply.
        if (w && h) {
            picture->SetWidth(MmToPixels(*w));
            picture->SetHeight(MmToPixels(*h));
        } else {
            plat::ShowMessage(plat::InvalidFloatMessage(w ? dlg.Img_Height->text() : dlg.Img_Width->text()));
        }
        if (Options.UndoModifyFlag)
            TakeUndoSnapshot();
        Modified = true;
    }
    // The frame is detached whether the dialog was accepted or not.
    StretchHandle1->Detach();
}
