// The background-picture strip under the disc sides: round thumbnails of the
// pictures in cdr_image; a click puts the picture behind the current side's
// design, and the full-disc button spreads a selected picture over the disc.
#include "cdlabel/MainForm.h"
#include "platform/PathInMessage.h"
#include "cdlabel/QV_EllipsePanel.h"

#include "objects/QV_DBImage.h"
#include "platform/Dialogs.h"
#include "sheet/Handles1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sorvane {

namespace {

// Each thumbnail cell is 60 pixels square and cells start 70 pixels apart, leaving a 10-pixel gap;
// with the 10-pixel left margin, the cell in place 3 starts at x = 3 * 70 + 10 = 220.
constexpr int kCellSize = 60;
constexpr int kCellPitch = 70;
constexpr int kCellBevel = 4;

// The strip's ground: white fading into light cyan.
class StripGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The gradient runs vertically, from the top edge (0) down to the bottom edge (height()).
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, Qt::white);
        ground.setColorAt(1, plat::toQColor(0xFFFFA6));
        p.fillRect(rect(), ground);
    }
};

// The picture decoded straight at the cell's size (a JPEG is scaled while it
// is decoded); null when the file cannot be decoded.
QImage decodeThumbnail(const QString &path)
{
    QImageReader reader(path);
    // The format is taken from the file's bytes, so a picture whose extension does not match its
    // content can still decode.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    // The picture is forced to exactly 60 by 60 pixels, so its aspect ratio is not kept.
    reader.setScaledSize(QSize(kCellSize, kCellSize));
    return reader.read();
}

// The names are static, so the returned reference stays valid after the call; side A gets a_image
// and side B gets b_image.
const QString &backImageName(bool sideA)
{
    static const QString a = QStringLiteral("a_image"), b = QStringLiteral("b_image");
    return sideA ? a : b;
}

} // namespace

void TMainForm::LoadBackImages()
{
    QString folder = ProgramFolder + QStringLiteral("cdr_image");
    // Names beside the program are matched without regard to case.
    if (!QFileInfo(folder).isDir()) {
        // QDir matches name filters without regard to case unless QDir::CaseSensitive is set, so a
        // folder such as CDR_Image is also found; the first hit is used.
        const QStringList hits = QDir(ProgramFolder).entryList({QStringLiteral("cdr_image")}, QDir::Dirs);
        if (!hits.isEmpty())
            folder = ProgramFolder + hits.first();
    }
    // Sorting by name without case fixes the left-to-right order of the cells.
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    LoadBackImageFiles(folder, names);
}

void TMainForm::LoadBackImageFiles(const QString &folder, const QStringList &names)
{
    // The ground, the empty-strip label and the scroll-area setup are built on the first call
    // only; later calls reuse them and only rebuild the cells.
    if (!QV_Gradient1) {
        QV_Gradient1 = new StripGround;
        QV_Gradient1->setObjectName(QStringLiteral("QV_Gradient1"));
        QV_Gradient1->setCursor(Qt::PointingHandCursor);
        Lbl_NotImage = new QLabel(QStringLiteral("샘플 이미지가 존재하지 않습니다."), QV_Gradient1);
        Lbl_NotImage->setObjectName(QStringLiteral("Lbl_NotImage"));
        Lbl_NotImage->setAlignment(Qt::AlignCenter);
        Lbl_NotImage->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        auto *fill = new QVBoxLayout(QV_Gradient1);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(Lbl_NotImage);
        Scb_BackImage->setWidget(QV_Gradient1);
        Scb_BackImage->setWidgetResizable(true);
        Scb_BackImage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The old cells are deleted before new ones are added, so a reload never leaves stale
    // thumbnails or duplicate object names.
    const QList<TQV_EllipsePanel *> old = BackImageCells();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        delete *it;

    // A trailing slash is ensured so the folder and file name can be joined directly.
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    int place = 0;
    for (const QString &name : names) {
        const QString ext = QFileInfo(name).suffix().toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("bmp")) {
            // A file that does not decode is skipped; its place stays empty.
            const QImage thumbnail = decodeThumbnail(dir + name);
            if (!thumbnail.isNull()) {
                auto *cell = new TQV_EllipsePanel(QV_Gradient1);
                // The object name carries the place index, so names can skip numbers where files
                // were passed over.
                cell->setObjectName(QStringLiteral("BackImage%1").arg(place));
                cell->SetBevelWidth(kCellBevel);
                cell->setGeometry(place * kCellPitch + 10, 2, kCellSize, kCellSize);
                cell->SetSampleFileName(dir + name);
                cell->SetSampleImage(thumbnail);
                cell->SetBevelFlag(true);
                // The lambdas capture this; each cell is a child of the ground, so it is freed
                // with the ground or by the next reload.
                cell->OnClick = [this](TQV_EllipsePanel *c) { SampleImageClick(c); };
                cell->OnMouseEnter = [this](TQV_EllipsePanel *) { SampleImageMouseEnter(); };
                cell->OnMouseLeave = [this](TQV_EllipsePanel *) { SampleImageMouseLeave(); };
                cell->show();
            }
        }
        // Every listed name takes a place, including files that are not jpg or bmp, so such files
        // leave a 70-pixel gap too.
        ++place;
    }
    // The label shows only when the folder lists no files at all; it stays hidden when files exist
    // but none decodes.
    const bool any = !names.isEmpty();
    Lbl_NotImage->setVisible(!any);
    // The ground fills the strip and is as long as the cells need.
    QV_Gradient1->setMinimumSize(place * kCellPitch + 10, kCellSize + 4);
}

// Only direct children of the ground that are TQV_EllipsePanel are collected, so the label is left
// out; the list is empty before the strip exists.
QList<TQV_EllipsePanel *> TMainForm::BackImageCells() const
{
    QList<TQV_EllipsePanel *> cells;
    if (QV_Gradient1)
        for (QObject *child : QV_Gradient1->children())
            if (auto *cell = dynamic_cast<TQV_EllipsePanel *>(child))
                cells << cell;
    return cells;
}

void TMainForm::SampleImageMouseEnter()
{
    // The hand cursor is set only when no override cursor is active, so an existing override is
    // never stacked on.
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
}

void TMainForm::SampleImageMouseLeave()
{
    const QCursor *cursor = QApplication::overrideCursor();
    // The override is restored only when it is the hand cursor, so another override, such as one
    // set elsewhere, is left in place.
    if (cursor && cursor->shape() == Qt::PointingHandCursor)
        QApplication::restoreOverrideCursor();
}

QRect TMainForm::backImageBounds() const
{
    QRect outline;
    if (CurrentSurface == ASide && ASideBigCircle)
        outline = ASideBigCircle->BoundsRect();
    else if (CurrentSurface == BSide && BSideBigCircle)
        outline = BSideBigCircle->BoundsRect();
    else if (CurrentSurface == MiniCDR && MiniCDR)
        outline = MiniCDR->PaperBox()->BoundsRect();
    // A null result means the current surface has no outline here.
    if (outline.isNull())
        return {};
    // The outline grows by 3 mm on each side. If 3 mm gives 12 pixels and 6 mm gives 24, an
    // outline at (50,50) sized 100x100 becomes (38,38) sized 124x124.
    const int grow = MMToZoomPixels(3);
    return QRect(outline.left() - grow, outline.top() - grow, outline.width() + MMToZoomPixels(6),
                 outline.height() + MMToZoomPixels(6));
}

QString TMainForm::backImageNameOn(const TQV_CDRForm *surface) const
{
    // Only sides A and B have a background name; any other surface gets an empty one.
    if (surface == ASide || surface == BSide)
        return backImageName(surface == ASide);
    return {};
}

void TMainForm::adoptReadObject(plat::GraphicControl *object, const TQV_CDRForm *surface)
{
    QString name = object->name();
    const auto same = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // A picture named as either side's background is renamed for the surface it is read into, so a
    // B-side background read onto side A becomes a_image. On any other surface its name becomes
    // empty.
    if (dynamic_cast<TQV_DBImage *>(object) &&
        (same(name, backImageName(true)) || same(name, backImageName(false)))) {
        const QString own = backImageNameOn(surface);
        if (!same(name, own))
            name = own;
    }
    // A name already held by a component is cleared, which keeps component names unique.
    if (!name.isEmpty() && findComponent(name))
        name.clear();
    object->setName(name);
    insertComponent(object);
}

bool TMainForm::ReplaceBackImage(TQV_EllipsePanel *cell)
{
    if (CurrentSurface != ASide && CurrentSurface != BSide)
        return false;
    const QString &name = backImageName(CurrentSurface == ASide);
    bool found = false;
    // Every picture whose name exactly matches the side's background name is reloaded. The result
    // is true when one exists, even if loading failed.
    for (plat::GraphicControl *c : CurrentSurface->controls()) {
        auto *picture = dynamic_cast<TQV_DBImage *>(c);
        if (!picture || picture->name() != name)
            continue;
        found = true;
        if (!picture->Picture().LoadFromFile(cell->SampleFileName()))
            plat::ShowMessage(QStringLiteral("그림 파일을 읽을 수 없습니다.\n") + plat::pathInMessage(cell->SampleFileName()));
        picture->Invalidate();
    }
    return found;
}

void TMainForm::SampleImageClick(TQV_EllipsePanel *cell)
{
    if (!CheckCdLabelChosen())
        return;
    const QList<TQV_EllipsePanel *> cells = BackImageCells();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        (*it)->SetSelectFlag(false);
    cell->SetSelectFlag(true);
    // When a background already exists, it is replaced and recorded as a modification. Otherwise a
    // new picture is created and recorded as a creation.
    if (ReplaceBackImage(cell)) {
        RecordCdEdit(Options.UndoModifyFlag);
        return;
    }
    if (CurrentSurface != ASide && CurrentSurface != BSide)
        return;
    // The unique_ptr frees the new picture if loading fails; ownership is released only after a
    // successful load.
    auto picture = std::make_unique<TQV_DBImage>(this);
    picture->SetAutoSize(false);
    picture->SetStretch(true);
    picture->SetTransparent(false);
    if (!picture->Picture().LoadFromFile(cell->SampleFileName())) {
        plat::ShowMessage(QStringLiteral("그림 파일을 읽을 수 없습니다.\n") + plat::pathInMessage(cell->SampleFileName()));
        return;
    }
    TQV_DBImage *placed = picture.release();
    placed->setName(backImageName(CurrentSurface == ASide));
    placed->SetParent(CurrentSurface);
    HookObjectMouse(placed);
    // From the back: shadow box, paper box, the background, the design.
    placed->SendToBack();
    CurrentSurface->PaperBox()->SendToBack();
    CurrentSurface->ShadowBox()->SendToBack();
    const QRect bounds = backImageBounds();
    placed->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    RecordCdEdit(Options.UndoCreateFlag);
}

void TMainForm::CDRFullImgBtnClick()
{
    auto *picture = dynamic_cast<TQV_DBImage *>(FirstSelected());
    if (!picture)
        return;
    // The picture is fixed even when there is no outline to stretch it to; the move is recorded in
    // both cases.
    picture->SetFixed(true);
    const QRect bounds = backImageBounds();
    if (!bounds.isNull())
        picture->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    RecordCdEdit(Options.UndoMoveFlag);
}

} // namespace sorvane
