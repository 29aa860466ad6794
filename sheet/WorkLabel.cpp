/*
 * Converts a sheet picture to and from the TPicture Data layout of the component stream, and
 * implements the work label, the control that stands for the sheet. The label's pixel size follows
 * its TQV_LabelSize, zoom and shadow through UpdateSheetBounds. That runs on construction, after
 * loading, and through a callback whenever the label size reports a change. A zoom change can
 * rescale sibling controls from remembered 100 % rectangles, so that rounding does not build up.
 * Painting records the canvas resolution and draws the sheet body, grid and index frame, then the
 * background picture, then the sheet objects.
 */
#include "sheet/WorkLabel.h"

#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "platform/GraphicsProperties.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/MergeCursor.h"
#include "sheet/ObjectSetter.h"
#include "sheet/QV_Commlib.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <optional>

// ------------------------------------------------------------ SheetPicture

namespace {
// The name gets a length byte in front: "TBitmap" becomes the byte 7 followed by its seven
// characters.
QByteArray shortString(const char *text)
{
    const QByteArray b(text);
    return char(b.size()) + b;
}
} // namespace

void SheetPicture::Clear()
{
    m_bitmap = QImage();
    m_metafile.Clear();
}

void SheetPicture::SetBitmap(const QImage &image)
{
    // Clearing first means only one graphic is held at a time, so a new bitmap drops any metafile.
    Clear();
    m_bitmap = image;
}

void SheetPicture::SetMetafile(const plat::Metafile &metafile)
{
    Clear();
    m_metafile = metafile;
}

void SheetPicture::Assign(const SheetPicture &source)
{
    m_bitmap = source.m_bitmap;
    m_metafile = source.m_metafile;
}

void SheetPicture::Draw(plat::Canvas &canvas, int x, int y) const
{
    if (!m_bitmap.isNull())
        canvas.Draw(x, y, m_bitmap);
    else if (!m_metafile.Empty())
        canvas.Draw(x, y, m_metafile);
}

QByteArray SheetPicture::Data() const
{
    if (Empty())
        return {};
    QByteArray out;
    // For a bitmap the layout is the name, a little-endian 32-bit length and then the BMP file: a
    // 1000-byte BMP gives 8 + 4 + 1000 bytes. A bitmap is written in preference to a metafile.
    if (!m_bitmap.isNull()) {
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        m_bitmap.save(&buf, "BMP");
        out = shortString("TBitmap");
        char len[4];
        qToLittleEndian<qint32>(qint32(bmp.size()), len);
        out.append(len, 4);
        out.append(bmp);
    } else {
        out = shortString("TMetafile");
        out.append(m_metafile.SaveToBytes());
    }
    return out;
}

void SheetPicture::SetData(const QByteArray &data)
{
    if (data.isEmpty()) {
        Clear();
        return;
    }
    // The first byte gives the class name's length; data starting with 7 needs at least 8 bytes,
    // or reading fails.
    const int nameLen = uchar(data[0]);
    if (data.size() < 1 + nameLen)
        throw plat::StreamReadError(plat::streamerr::readError());
    const QString cls = QString::fromLatin1(data.mid(1, nameLen));
    const QByteArray rest = data.mid(1 + nameLen);
    if (cls.compare(QLatin1String("TBitmap"), Qt::CaseInsensitive) == 0) {
        if (rest.size() < 4)
            throw plat::StreamReadError(plat::streamerr::readError());
        const qint32 len = qFromLittleEndian<qint32>(rest.constData());
        // The stated length must fit in what follows the length field, and bytes after the image
        // are ignored. A length of 0 sets a null bitmap, which leaves the picture empty. Class
        // names are matched without regard to case.
        if (len < 0 || len > rest.size() - 4)
            throw plat::StreamReadError(plat::streamerr::readError());
        QImage image;
        if (len > 0 && !image.loadFromData(rest.mid(4, len)))
            throw plat::StreamReadError(QStringLiteral("Invalid picture data"));
        SetBitmap(image);
    } else if (cls.compare(QLatin1String("TMetafile"), Qt::CaseInsensitive) == 0) {
        plat::Metafile mf;
        if (!mf.LoadFromBytes(rest))
            throw plat::StreamReadError(QStringLiteral("Invalid picture data"));
        SetMetafile(mf);
    } else {
        throw plat::StreamReadError(QStringLiteral("Unknown picture format"));
    }
}

namespace {

const plat::PropertyList &pictureProperties()
{
    static const plat::PropertyList list =
        plat::describe<SheetPicture>(QStringLiteral("TPicture"))
            .binary("Data", &SheetPicture::Data, &SheetPicture::SetData)
            .build();
    return list;
}

const plat::PropertyList &imageProperties()
{
    static const plat::PropertyList list =
        plat::describe<SheetImage>(QStringLiteral("TImage"))
            .object("Picture", &pictureProperties, [](SheetImage &i) { return &i.Picture; })
            .build();
    return list;
}

const plat::PropertyList &labelSizeProperties() { return TQV_LabelSize::properties(); }

// The label itself, panels and stretch handles are left out when objects are rescaled for zoom.
bool isRelayoutExempt(const plat::GraphicControl *c)
{
    if (dynamic_cast<const TQV_WorkLabel *>(c))
        return true;
    const QString cls = c->className();
    return cls == QLatin1String("TPanel") || cls == QLatin1String("TStretchHandle");
}

} // namespace

// ----------------------------------------------------------- TQV_WorkLabel

TQV_WorkLabel::TQV_WorkLabel(plat::Component *owner)
    : plat::GraphicControl(owner), FLabelSize(std::make_unique<TQV_LabelSize>())
{
    SetColor(plat::clWhite);
    // The global program folder is copied, and label.dat is looked for inside it; DrawSheetObjects
    // reads its Option section.
    ProgramFolder = ::ProgramFolder;
    LabelDatPath = ProgramFolder + QStringLiteral("label.dat");
    // Hooking before the first UpdateSheetBounds makes any later label size change resize the
    // label too.
    hookLabelSize();
    UpdateSheetBounds();
}

TQV_WorkLabel::~TQV_WorkLabel()
{
    // Drops the callback that captures this, so the label size can no longer call into the label
    // while it is destroyed.
    if (FLabelSize)
        FLabelSize->ownerChanged = nullptr;
}

const plat::PropertyList &TQV_WorkLabel::publishedProperties() const
{
    using W = TQV_WorkLabel;
    // One list, built on first use, serves every work label; each .def gives that property's
    // default.
    static const plat::PropertyList list =
        plat::describe<W>(QStringLiteral("TQV_WorkLabel"), &plat::controlProperties())
            .integer("ZoomPercent", &W::ZoomPercent, &W::SetZoomPercent).def(100)
            .object("LabelSize", &labelSizeProperties, [](W &w) { return w.LabelSize(); })
            .color("Color", &W::Color, &W::SetColor).def(plat::clWhite)
            .floating("LeftMargin", &W::LeftMargin, &W::SetLeftMargin)
            // Read back as stored: the setter's "less 1.0" would shift the offset
            // by another millimetre on every save and open.
            .floating("TopMargin", &W::TopMargin, [](W &w, double v) { w.FTopMargin = v; })
            .integer("LabelCount", &W::LabelCount, &W::SetLabelCount)
            .integer("FromLabel", &W::FromLabel, &W::SetFromLabel)
            .integer("PrintStartPage", &W::PrintStartPage, &W::SetPrintStartPage)
            .integer("PrintEndPage", &W::PrintEndPage, &W::SetPrintEndPage)
            .boolean("Gridflag", &W::Gridflag, &W::SetGridflag).def(false)
            .floating("GridWidth", &W::GridWidth, &W::SetGridWidth)
            .color("GridColor", &W::GridColor, &W::SetGridColor).def(plat::clGray)
            .floating("RulerLP", &W::RulerLP, &W::SetRulerLP)
            .floating("RulerTP", &W::RulerTP, &W::SetRulerTP)
            .boolean("PartPrint", &W::PartPrint, &W::SetPartPrint).def(false)
            .integer("StartRow", &W::StartRow, &W::SetStartRow)
            .integer("StartColumn", &W::StartColumn, &W::SetStartColumn)
            .boolean("CutLine", &W::CutLine, &W::SetCutLine).def(false)
            .integer("PrintSheet", &W::PrintSheet, &W::SetPrintSheet)
            .boolean("PrintLabelPaper", &W::PrintLabelPaper, &W::SetPrintLabelPaper)
            .boolean("ShadowFlag", &W::ShadowFlag, &W::SetShadowFlag)
            .object("BackImage", &imageProperties, [](W &w) { return &w.FBackImage; })
            .build();
    return list;
}

void TQV_WorkLabel::loaded()
{
    // Bounds are recomputed from the label size, zoom and shadow as read from the stream.
    UpdateSheetBounds();
}

bool TQV_WorkLabel::acceptUnknownProperty(const QString &path, const plat::StreamValue &value)
{
    Q_UNUSED(value);
    static const QStringList paintBox = {
        QStringLiteral("Align"),          QStringLiteral("Anchors"),    QStringLiteral("Constraints"),
        QStringLiteral("DragCursor"),     QStringLiteral("DragKind"),   QStringLiteral("DragMode"),
        QStringLiteral("Enabled"),        QStringLiteral("Font"),       QStringLiteral("ParentColor"),
        QStringLiteral("ParentFont"),     QStringLiteral("ParentShowHint"), QStringLiteral("PopupMenu"),
        QStringLiteral("ShowHint"),       QStringLiteral("Visible"),
    };
    const QString head = path.section(QLatin1Char('.'), 0, 0);
    // Answers true for top-level event properties such as OnClick, and for any path under a listed
    // paint-box property, such as Font.Size; a dotted path such as OnX.Y passes only if its head
    // is in the list.
    if (head.startsWith(QLatin1String("On"), Qt::CaseInsensitive) && !path.contains(QLatin1Char('.')))
        return true;
    return paintBox.contains(head, Qt::CaseInsensitive);
}

void TQV_WorkLabel::hookLabelSize()
{
    FLabelSize->ownerChanged = [this] { UpdateSheetBounds(); };
}

void TQV_WorkLabel::SetLabelSize(std::unique_ptr<TQV_LabelSize> labelSize)
{
    // A null argument is replaced by a default label size, so FLabelSize is never left null.
    if (!labelSize)
        labelSize = std::make_unique<TQV_LabelSize>();
    // The old object is unhooked before it is destroyed and the new one is hooked, so only the
    // current label size can call back.
    FLabelSize->ownerChanged = nullptr;
    FLabelSize = std::move(labelSize);
    hookLabelSize();
    UpdateSheetBounds();
    Invalidate();
}

std::unique_ptr<TQV_LabelSize> TQV_WorkLabel::TakeLabelSize()
{
    // The caller gets the object with its callback cleared, and the label carries on with a fresh
    // default size.
    auto taken = std::move(FLabelSize);
    taken->ownerChanged = nullptr;
    FLabelSize = std::make_unique<TQV_LabelSize>();
    hookLabelSize();
    UpdateSheetBounds();
    return taken;
}

void TQV_WorkLabel::SetZoomPercent(uint16_t value)
{
    if (!assignChanged(FZoomPercent, value))
        return;
    // When RelayoutOnZoom is off, m_laidOutZoom still records the zoom, so a later RelayoutObjects
    // scales from this zoom and not from an older one.
    if (RelayoutOnZoom)
        RelayoutObjects();
    else
        m_laidOutZoom = value; // the caller lays the objects out itself
    UpdateSheetBounds();
    Invalidate();
}

void TQV_WorkLabel::SetTopMargin(double value)
{
    // Stores one less than the value given: 10.0 is kept as 9.0.
    if (FTopMargin != value - 1.0)
        FTopMargin = value - 1.0;
}

void TQV_WorkLabel::SetFromLabel(uint16_t value)
{
    FFromLabel = value;
    FStartColumn = value;
}

void TQV_WorkLabel::SetGridflag(bool value)
{
    FGridflag = value;
    Invalidate();
}

void TQV_WorkLabel::SetGridWidth(double value)
{
    if (!assignChanged(FGridWidth, value))
        return;
    Invalidate();
}

void TQV_WorkLabel::SetGridColor(plat::TColor value)
{
    FGridColor = value;
    Invalidate();
}

void TQV_WorkLabel::SetShadowFlag(bool value)
{
    FShadowFlag = value;
    UpdateSheetBounds();
    Invalidate();
}

void TQV_WorkLabel::SetBackImage(const SheetPicture &picture)
{
    FBackImage.Picture.Assign(picture);
    Invalidate();
}

int TQV_WorkLabel::GetSheetPixelWidth() const
{
    // The width times 96 pixels, scaled by zoom: a width of 4 at zoom 50 gives 192 pixels.
    return plat::Round(FLabelSize->Width() * 96 * FZoomPercent / 100);
}

int TQV_WorkLabel::GetSheetPixelHeight() const
{
    return plat::Round(FLabelSize->Height() * 96 * FZoomPercent / 100);
}

int TQV_WorkLabel::ComputeShadowWidth() const
{
    if (!FShadowFlag)
        return 0;
    // 1.5 % of the sheet's pixel width, but at least 2: 800 pixels give 12 and 100 pixels give 2.
    return std::max(2, plat::Round(GetSheetPixelWidth() * 1.5 / 100));
}

int TQV_WorkLabel::InchesToCanvasPixels(bool horizontal, double value) const
{
    // Millimetre values are turned into inches first: 25.4 mm at 96 dpi is 96 pixels. The
    // resolution used is the one the last Paint recorded.
    if (FLabelSize->MeasureUnit() == muMillimeters)
        value /= 25.4;
    return plat::Round(value * (horizontal ? CanvasDpiX : CanvasDpiY));
}

void TQV_WorkLabel::UpdateSheetBounds()
{
    ShadowWidth = uint16_t(ComputeShadowWidth());
    // A damaged stock can ask for more pixels than an int holds.
    const auto withShadow = [this](int pixels) {
        return int(std::min<int64_t>(int64_t(pixels) + ShadowWidth, std::numeric_limits<int>::max()));
    };
    // Keeps the position and sets the size to the sheet plus the shadow width in each direction.
    SetBounds(Left(), Top(), withShadow(GetSheetPixelWidth()), withShadow(GetSheetPixelHeight()));
}

std::vector<plat::GraphicControl *> TQV_WorkLabel::zoomedObjects() const
{
    std::vector<plat::GraphicControl *> out;
    if (!Parent())
        return out;
    for (plat::GraphicControl *c : Parent()->controls())
        if (!isRelayoutExempt(c))
            out.push_back(c);
    return out;
}

void TQV_WorkLabel::RelayoutObjects()
{
    const uint16_t oldZoom = m_laidOutZoom;
    const uint16_t newZoom = FZoomPercent;
    // m_laidOutZoom is updated before the zero check, so after a change to zoom 0 the next change
    // also leaves the objects where they are.
    m_laidOutZoom = newZoom;
    // A zoom of 0 has no scale; the objects stay as they are.
    if (oldZoom == 0 || newZoom == 0)
        return;
    // Forget objects that are gone.
    for (auto it = m_layouts.begin(); it != m_layouts.end();)
        it = it->second.alive.expired() ? m_layouts.erase(it) : std::next(it);

    const auto objects = zoomedObjects();
    for (plat::GraphicControl *c : objects) {
        ObjectLayout &layout = m_layouts[c];
        const QRect now = c->BoundsRect();
        // The stored 100 % rectangle is kept while the object still sits where this method last
        // put it at the old zoom, so rounding does not pile up. An object at offset 10 at 100 % is
        // placed at 3 for 33 %; going back to 100 % puts it at 10 again, where scaling the 3 would
        // give 9.
        if (layout.alive.expired() || layout.zoom != oldZoom || layout.placed != now) {
            // New, or moved or resized since: its present bounds at 100 %.
            const double f = 100.0 / oldZoom;
            layout.alive = c->aliveToken();
            // Offsets are taken from the label's left and top, so the objects move with the label.
            layout.at100 = QRectF((now.left() - Left()) * f, (now.top() - Top()) * f, now.width() * f,
                                  now.height() * f);
        }
        const double z = newZoom / 100.0;
        const QRect placed(plat::Round(layout.at100.left() * z) + Left(), plat::Round(layout.at100.top() * z) + Top(),
                           plat::Round(layout.at100.width() * z), plat::Round(layout.at100.height() * z));
        c->SetBounds(placed.left(), placed.top(), placed.width(), placed.height());
        // The bounds are read back because the control may adjust what was set, and the next
        // comparison must match them.
        layout.placed = c->BoundsRect();
        layout.zoom = newZoom;
    }
    // Fonts are applied only once every object's bounds are in place.
    for (plat::GraphicControl *c : objects) {
        if (auto *o = dynamic_cast<ISheetObject *>(c)) {
            o->ApplyZoomFont(newZoom);
            o->ZoomRelaidOut();
        }
    }
}

void TQV_WorkLabel::ApplyZoomToFonts()
{
    for (plat::GraphicControl *c : zoomedObjects())
        if (auto *o = dynamic_cast<ISheetObject *>(c))
            o->ApplyZoomFont(FZoomPercent);
}

void TQV_WorkLabel::Paint(plat::Canvas &canvas)
{
    CanvasDpiX = canvas.dpiX();
    CanvasDpiY = canvas.dpiY();
    DrawSheet(canvas);
}

void TQV_WorkLabel::DrawSheetBody(plat::Canvas &c) const
{
    const int sw = ComputeShadowWidth();
    const int w = GetSheetPixelWidth() + sw;
    const int h = GetSheetPixelHeight() + sw;
    const double zoom = FZoomPercent / 100.0;

    c.Brush().SetColor(Color());
    c.Pen().SetColor(plat::clBlack);

    const int shape = FLabelSize->Shape();
    // Only these three shapes get a filled body. The shadow figure is drawn first, offset by the
    // shadow width and without an outline, then the face is drawn at the origin in the label's
    // colour.
    if (shape == stRectangle || shape == stRoundRect || shape == stCircle) {
        const int rw = InchesToCanvasPixels(true, FLabelSize->RectangleRadius() * 2 * FZoomPercent / 100);
        const int rh = InchesToCanvasPixels(false, FLabelSize->RectangleRadius() * 2 * FZoomPercent / 100);
        auto figure = [&](int x1, int y1, int x2, int y2) {
            if (shape == stRectangle)
                c.Rectangle(x1, y1, x2, y2);
            else if (shape == stRoundRect)
                c.RoundRect(x1, y1, x2, y2, rw, rh);
            else
                c.Ellipse(x1, y1, x2, y2);
        };
        c.Brush().SetColor(plat::clBtnShadow);
        c.Pen().SetStyle(plat::psClear);
        c.Brush().SetStyle(plat::bsSolid);
        figure(sw, sw, w, h);
        c.Brush().SetColor(Color());
        c.Pen().SetStyle(plat::psSolid);
        figure(0, 0, w - sw, h - sw);
    }

    if (FGridflag) {
        // The grid width is given in millimetres; the lines stop one pixel short of the sheet's
        // edges.
        const int step = InchesToCanvasPixels(true, FGridWidth / 25.4 * FZoomPercent / 100);
        const int r = InchesToCanvasPixels(true, zoom * FLabelSize->Width());
        const int b = InchesToCanvasPixels(true, zoom * FLabelSize->Height());
        c.Pen().SetColor(FGridColor);
        c.Brush().SetColor(FGridColor);
        // A step that rounds to 0 draws no grid, which keeps the loops from running forever.
        if (step > 0) {
            for (int x = step; x < r - 1; x += step) {
                c.MoveTo(x, 1);
                c.LineTo(x, b - 1);
            }
            for (int y = step; y < b - 1; y += step) {
                c.MoveTo(1, y);
                c.LineTo(r - 1, y);
            }
        }
    }

    if (IndexFrameFlag) {
        auto px = [&](bool horizontal, double mm) { return InchesToCanvasPixels(horizontal, mm / 25.4 * zoom); };
        const int l = px(true, IndexFrameLeft);
        const int t = px(false, IndexFrameTop);
        const int r = px(true, IndexFrameLeft + IndexFrameWidth);
        const int b = px(false, IndexFrameTop + IndexFrameHeight);
        const int p = px(true, IndexFramePenWidth);
        const int o = px(true, IndexFrameOffset);
        c.Pen().SetColor(plat::clBlack);
        c.Pen().SetWidth(1);
        // With an offset, the frame is drawn in red and repeated on the other half of the sheet,
        // shifted by the offset plus half the sheet: below the first frame on a portrait page, to
        // its right otherwise.
        if (IndexFrameOffset > 0) {
            c.Pen().SetColor(plat::clRed);
            c.Pen().SetWidth(std::max(1, p));
            c.Rectangle(l, t, r, b);
            if (FLabelSize->PageHeight() > FLabelSize->PageWidth()) {
                const int top = o + GetSheetPixelHeight() / 2;
                c.Rectangle(l, top, l + (r - l), top + (b - t));
            } else {
                const int left = o + GetSheetPixelWidth() / 2;
                c.Rectangle(left, t, left + (r - l), b);
            }
            c.Pen().SetColor(plat::clBlack);
            c.Pen().SetWidth(1);
        } else {
            c.Rectangle(l, t, r, b);
        }
    }
}

void TQV_WorkLabel::DrawSheet(plat::Canvas &canvas) const
{
    // The background picture goes over the body and under the objects, drawn unscaled at the
    // origin.
    DrawSheetBody(canvas);
    if (!FBackImage.Picture.Empty())
        FBackImage.Picture.Draw(canvas, 0, 0);
    // Only the first panel of the first page is drawn, and nothing at all when the page control is
    // absent or empty.
    if (ScreenMasterPageControl && ScreenMasterPageControl->PageCount() > 0
        && ScreenMasterPageControl->PanelCount(0) > 0) {
        if (const plat::ControlContainer *panel = ScreenMasterPageControl->Panel(0, 0))
            DrawSheetObjects(*this, canvas, *panel, 0, 0);
    }
}

void DrawSheetOnCanvas(const TQV_WorkLabel &workLabel, plat::Canvas &canvas)
{
    // Draws the body only, without the background picture or the objects.
    workLabel.DrawSheetBody(canvas);
}

void DrawSheetObjects(const TQV_WorkLabel &workLabel, plat::Canvas &canvas, const plat::ControlContainer &panel,
                      int top, int left)
{
    const double z = workLabel.ZoomPercent();
    std::optional<SheetDrawContext> context;
    for (plat::GraphicControl *c : panel.controls()) {
        auto *o = dynamic_cast<ISheetObject *>(c);
        if (!o)
            continue;
        // The context, with the Option value from label.dat, is built once and only when a sheet
        // object is found.
        if (!context)
            context.emplace(SheetDrawContext{workLabel, ReadIniString(workLabel.LabelDatPath, QStringLiteral("Option"),
                                                                      QStringLiteral("dbnull"))});
        // Each control's bounds are scaled by zoom and then shifted by the offsets: at zoom 200, a
        // control at Left 10 with left 5 lands at x 25.
        const QRect target(plat::Round(z * c->Left() / 100 + left), plat::Round(z * c->Top() / 100 + top),
                           plat::Round(z * c->Width() / 100), plat::Round(z * c->Height() / 100));
        o->DrawOnSheet(canvas, target, *context);
    }
}

TQV_LabelSize *GetLabelSize(const TQV_WorkLabel *workLabel)
{
    return workLabel ? workLabel->LabelSize() : nullptr;
}

void RegisterSheetClasses()
{
    // Registers the class under its name so that streams naming TQV_WorkLabel can create it.
    plat::ClassRegistry::global().registerClass<TQV_WorkLabel>(QStringLiteral("TQV_WorkLabel"));
}
