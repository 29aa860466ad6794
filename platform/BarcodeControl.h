#pragma once
// Our barcode control on zint: the properties the barcode objects set, the
// symbology names and error texts by index and code, and the picture drawn as
// vectors straight into a painter at the device's own resolution (bars are
// re-encoded for every size, never stretched from an old picture). The 1D
// symbology list below is stored in documents by index: its order is fixed.
#include "platform/Color.h"

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
struct zint_symbol;

namespace plat {

// Error codes of the control: 0 is a valid barcode.
enum BarcodeError : int {
    beOK = 0,
    beTooLong = 5,
    beInvalidData = 6,
    beInvalidCheck = 7,
    beInvalidOption = 8,
    beEncoding = 9,
    beFileAccess = 10,
    beMemory = 11,
    beFileWrite = 12,
    beNoData = 100,
    beUnknownType = 101,
};

struct ZintSymbolDeleter {
    void operator()(zint_symbol *s) const;
};

class BarcodeControl {
public:
    enum Dimension { OneD, TwoD };
    explicit BarcodeControl(Dimension dimension);
    ~BarcodeControl();
    BarcodeControl(const BarcodeControl &) = delete;
    BarcodeControl &operator=(const BarcodeControl &) = delete;

    Dimension dimension() const { return m_dim; }

    // ---- symbology lists: names by index, empty past the last
    static QString TypeName1D(int index);
    static QString TypeName2D(int index);
    // Names of the modes of a 2D symbology, empty past the last.
    static QString ModeName(int type, int index);
    // Text for an error code; "OK" for a valid barcode.
    static QString ErrorText(int code);

    // ---- properties
    void SetCodeType(int v) { set(m_codeType, v); }
    int CodeType() const { return m_codeType; }
    // UTF-8 data; the control itself takes care of what a symbology needs.
    void SetCaption(const QString &v) { set(m_caption, v); }
    const QString &Caption() const { return m_caption; }
    void SetAutoParity(bool v) { set(m_autoParity, v); }
    void SetShowCheckDigit(bool v) { set(m_showCheckDigit, v); }
    // 0 centre, 1 left, 2 right.
    void SetJustifyText(int v) { set(m_justify, v); }
    void SetShowText(bool v) { set(m_showText, v); }
    // Start and stop characters in the text (Code 39): 1 shown, 0 hidden.
    void SetExtra1(int v) { set(m_extra1, v); }
    // Quiet zones with their indicators (EAN, UPC).
    void SetShowLightMargins(bool v) { set(m_lightMargins, v); }
    // Blank margin left and right, in mm.
    void SetMarginSize(float mm) { set(m_marginMM, mm); }
    // 0, 1, 2, 3: turned by that many quarter turns clockwise.
    void SetOrientation(int v) { set(m_orientation, v); }
    void SetBackColor(TColor c) { set(m_back, c); }
    void SetForeColor(TColor c) { set(m_fore, c); }
    void SetTransparentBackground(bool v) { set(m_transparent, v); }
    void SetFontName(const QString &v) { m_fontName = v; }
    void SetFontSize(int v) { m_fontSize = v; }
    // Nominal picture size in mm (pictures written to files).
    void SetImageWidth(float mm) { m_imageWidthMM = mm; }
    void SetImageHeight(float mm) { m_imageHeightMM = mm; }
    float ImageWidth() const { return m_imageWidthMM; }
    float ImageHeight() const { return m_imageHeightMM; }
    // Window size in pixels (pictures written as bitmaps).
    void SetWindowSize(int w, int h) { m_winW = w; m_winH = h; }
    int WindowWidth() const { return m_winW; }
    int WindowHeight() const { return m_winH; }
    // 2D: index into ModeName of the current type.
    void SetMode(int v) { set(m_mode, v); }
    // 2D: the symbol fitted into the box with square modules; off, it fills
    // the whole box.
    void SetUseEnhanced(bool v) { set(m_useEnhanced, v); }

    // Encodes when something changed and gives the result.
    int ErrorCode() const;
    // zint's own message for the last encoding (for diagnostics).
    QString DetailText() const;

    // Draws the barcode into a rectangle of the painter's coordinates, which
    // must be device pixels at dpi; data that cannot be encoded draws a
    // framed, crossed "invalid" box with the error text.
    void Draw(QPainter &painter, const QRectF &deviceRect, double dpi = 96) const;

    // Writes the barcode as a bitmap of the window size (BMP).
    bool SaveBitmap(const QString &fileName) const;
    // Writes the barcode as an enhanced metafile (zint's EMF output) of
    // about the image size.
    bool SaveEmf(const QString &fileName) const;

    // Number of encodings so far (the control encodes only after a change).
    int EncodeCount() const { return m_encodes; }

private:
    template <class T>
    void set(T &field, const T &v)
    {
        if (field != v) {
            field = v;
            m_dirty = true;
        }
    }
    // Encodes into a fresh symbol with the bar height in modules (1D); the
    // result code is stored.
    zint_symbol *encode(float barHeight, bool forFile) const;
    // The symbol of the current properties with its vector picture, encoded
    // once for all the drawings until a property changes; nullptr when the
    // data cannot be encoded.
    const zint_symbol *drawnSymbol() const;
    void drawInvalid(QPainter &painter, const QRectF &r) const;
    void draw1D(QPainter &painter, const QRectF &r, double dpi) const;
    void draw2D(QPainter &painter, const QRectF &r) const;

    Dimension m_dim;
    int m_codeType = 0;
    QString m_caption;
    bool m_autoParity = true;
    bool m_showCheckDigit = true;
    int m_justify = 0;
    bool m_showText = true;
    int m_extra1 = 1;
    bool m_lightMargins = false;
    float m_marginMM = 0;
    int m_orientation = 0;
    TColor m_back = clWhite;
    TColor m_fore = clBlack;
    bool m_transparent = false;
    QString m_fontName;
    int m_fontSize = 8;
    float m_imageWidthMM = 0, m_imageHeightMM = 0;
    int m_winW = 0, m_winH = 0;
    int m_mode = 0;
    bool m_useEnhanced = true;

    mutable bool m_dirty = true;
    mutable int m_error = beOK;
    mutable QString m_detail;
    mutable int m_encodes = 0;
    mutable std::unique_ptr<zint_symbol, ZintSymbolDeleter> m_symbol; // of the last encoding
    mutable bool m_vectorBuilt = false;
};

} // namespace plat
