#pragma once
// Word art: a short caption stretched over the object's box, turned by 0,
// 90, 180 or 270 degrees, its letters filled with the gradient of the
// gradient box, with a coloured shadow, a solid extrusion or a shadow in
// the gradient itself. The picture is built at the resolution of its
// target: the screen, or the printer when printing.
#include "objects/QV_Gradient.h"

#include <QImage>
#include <QRegion>
#include <vector>

// Round(mm x pixels per inch / 25.4): the printer's when printer is set,
// else the screen's.
int MMToDevicePixels(bool printer, double mm, int printerDpi = 600);
// The region of the pixels whose colour differs from the top-left pixel's,
// one rectangle per run of such pixels in a row.
QRegion BitmapToRegion(const QImage &bitmap);

class TQV_WordArt : public TQV_Gradient {
public:
    explicit TQV_WordArt(plat::Component *owner = nullptr);
    ~TQV_WordArt() override;

    QString className() const override { return QStringLiteral("TQV_WordArt"); }
    // The control's properties, then Caption, Font.*, the gradient box's
    // (from GradientStartColor), ShadowFlag, ShadowColor, SolidFlag,
    // SolidColor, ShadowWidthMM, SolidWidthMM, GrdtShadowMM, GrdtShadowFlag.
    const plat::PropertyList &publishedProperties() const override;

    // ---- published (writes store and repaint only when the value differs)
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    // Copies the font's attributes into the object's own font.
    void SetFont(const plat::TFont &font);
    // The font box's name; under artAndCurvedText the size box's size (at
    // 100 %) and the font dialog's font.
    bool SetFontName(const QString &name, const FontCommandRules &rules) override
    {
        (void)rules;
        plat::TFont f(Font());
        f.SetName(name);
        SetFont(f);
        return true;
    }
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override
    {
        (void)shown;
        if (!rules.artAndCurvedText)
            return false;
        plat::TFont f(Font());
        f.SetSize(size);
        SetFont(f);
        return true;
    }
    bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules) override
    {
        (void)size;
        if (!rules.artAndCurvedText)
            return false;
        SetFont(font);
        return true;
    }
    // The style bar shows the font the caption is drawn in and its size.
    StyleBarLook StyleBarShows() const override;
    bool ShadowFlag() const { return FShadowFlag; }
    void SetShadowFlag(bool value);
    plat::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(plat::TColor value);
    bool SolidFlag() const { return FSolidFlag; }
    void SetSolidFlag(bool value);
    plat::TColor SolidColor() const { return FSolidColor; }
    void SetSolidColor(plat::TColor value);
    double ShadowWidthMM() const { return FShadowWidthMM; }
    void SetShadowWidthMM(double value);
    double SolidWidthMM() const { return FSolidWidthMM; }
    void SetSolidWidthMM(double value);
    double GrdtShadowMM() const { return FGrdtShadowMM; }
    void SetGrdtShadowMM(double value);
    bool GrdtShadowFlag() const { return FGrdtShadowFlag; }
    void SetGrdtShadowFlag(bool value);

    // ---- drawing
    // The caption stretched over a white 24-bit picture of the object's size
    // (times printer / screen resolution when printer is set), turned.
    const QImage &BuildTextBitmap(bool printer, int printerDpiX = 600, int printerDpiY = 600);
    // The finished picture: extrusion, shadow, then the filled face. Owned
    // by the object and replaced by the next call. Its background is the
    // colour of its top-left pixel before stamping (white).
    const QImage &RenderPicture(bool printer, int printerDpiX = 600, int printerDpiY = 600);
    // The caption at screen resolution with the gradient clipped to its
    // letters, without shadows, as a metafile of the picture's size (owned).
    const plat::Metafile &RenderRegionMetafile();
    // The picture with its background made transparent.
    QImage TransparentPicture() const;
    void Paint(plat::Canvas &canvas) override;

protected:
    QImage renderForTarget(const plat::Canvas &canvas, const QRect &target, bool printer, int dpiX,
                           int dpiY) override;

private:
    // The face painted over the pixels of mask (w x h): the gradient, then
    // the outline with an outline width in pixels.
    void paintFace(QImage &face, const std::vector<bool> &mask, plat::TColor c1, plat::TColor c2, bool outline,
                   int bevelWidth);

    QString FCaption = QStringLiteral("WORDART");
    bool FShadowFlag = false;
    plat::TColor FShadowColor = plat::clGray;
    bool FSolidFlag = false;
    plat::TColor FSolidColor = plat::clNavy;
    double FShadowWidthMM = 1.0;
    double FSolidWidthMM = 1.0;
    double FGrdtShadowMM = 1.0;
    bool FGrdtShadowFlag = true;
    QImage FTextBitmap;
    // The last caption drawn by BuildTextBitmap and what it was drawn from.
    struct TextPicture {
        QString caption;
        plat::TFont font;
        int width = 0, height = 0, angle = 0, screenDpi = 0;
        QImage picture;
        bool sameAs(const TextPicture &o) const
        {
            return !picture.isNull() && width == o.width && height == o.height && angle == o.angle &&
                   screenDpi == o.screenDpi && caption == o.caption && font == o.font;
        }
    } FTextPicture;
    plat::Metafile FRegionMetafile;
    QRgb FBackground = 0xFFFFFFFF;
};

// Registers TQV_WordArt as a stream class.
void RegisterWordArtClass();
