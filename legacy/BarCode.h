#pragma once
// TBarCode: the 1D barcode object of old label documents. It is read so that
// the reader can make a current barcode of it; its own encoders draw the old
// symbologies (BarCodeSymbols.h).
#include "legacy/OldControl.h"

#include <QImage>

#include <functional>

enum TBarCodeType : uint8_t {
    Interleaved2Of5, Code39, Code128, EAN128, EAN8, EAN13, PostnetZip, PostnetZipPlus4, Postnet11, UPCA, UPCE,
    CodaBar
};
enum TTextAlign : uint8_t { poNone, poLeft, poCenter, poRight, poDivision, poUpLeft, poUpCenter, poUpRight, poUpDivision };
enum TCodaBarType : uint8_t { cbA, cbB, cbC, cbD };
enum TRotate : uint8_t { r0, r90, r180, r270 };

const QStringList &barCodeTypeNames();

class TBarCode : public OldControl {
public:
    explicit TBarCode(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TBarCode"); }
    const plat::PropertyList &publishedProperties() const override;

    QString GetDataField() const { return DataField; }
    TRotate Angle() const { return FAngle; }
    void SetAngle(TRotate value);
    // A quarter turn of the bounds about their centre.
    void RotateBounds();

    // The bars of one paint at scale s (96 / the screen's pixels per inch):
    // an image of Round(Width x s) by Round(Height x s), white where nothing
    // is drawn. Runs the paint's changes to Text, XDimension and (Postnet)
    // the size. The human-readable texts are composed in memory, not through
    // an overlay file.
    QImage RenderSymbol(double s = 1.0);

    QString Text;
    TBarCodeType BarCodeType = Code39;
    double XDimension = 10.0;
    double Ratio = 2.0;
    plat::TColor BarColor = plat::clBlack;
    bool QuietZone = true;
    bool AutoSizing = true;
    TTextAlign HumanReadable = poNone;
    bool ShowStartStop = true;
    TCodaBarType CodaBarType = cbA;
    QString DataField;
    plat::Component *DataSource = nullptr;
    plat::Component *SerialNo = nullptr;
    plat::Component *DateTime = nullptr;
    double ImsiFontSize = 0;
    QString OnlyName;
    int IndexTop = 0;
    int IndexLeft = 0;
    QString FieldName;
    bool LockFlag = false;
    double mpLeft = 0, mpTop = 0, mpHeight = 0, mpWidth = 0;

    int Anchors = 3;
    plat::TSizeConstraints Constraints;
    uint8_t DragKind = 0;
    bool ParentColor = true;
    bool ParentFont = true;
    plat::Component *PopupMenu = nullptr;

private:
    // The human-readable text of the strip symbologies: the band cleared on
    // the bitmap, the text written on the overlay.
    void placeStripText(QImage &bitmap, QImage &overlay, double s, const QString &t, int q, int w);
    // The digits of EAN and UPC beside their bars (m, q in control pixels).
    void placeEanText(QImage &bitmap, QImage &overlay, double s, const QString &data, int m, int q);
    // The bitmap with the texts that place writes on the overlay.
    QImage compose(QImage &bitmap, const std::function<void(QImage &, QImage &)> &place);

    TRotate FAngle = r0;
};
