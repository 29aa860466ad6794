#pragma once
// The serial number: a one-line label whose text is built from a template
// (prefix, a function text with "{SerialNo}", "{Date}" and "{Time}", postfix)
// and which steps through a range of numbers while labels are printed.
#include "objects/QV_GuideLabel.h"
#include "platform/GraphicsProperties.h"

#include <QDateTime>

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragKind : uint8_t { dkDrag, dkDock };

using TSizeConstraints = plat::TSizeConstraints;

class TQV_SerialNumber : public TQV_GuideLabel, public ISheetSerialNumber {
public:
    explicit TQV_SerialNumber(plat::Component *owner = nullptr);

    QString className() const override { return QStringLiteral("TQV_SerialNumber"); }
    // TQV_CustomGuideLabel's, TQV_GuideLabel's in their places (AutoSize
    // declared False here), then Anchors ([akLeft, akTop]), BiDiMode,
    // Constraints.*, DragKind, Postfix, Prefix, StartNum, ImsiSerialNum,
    // EndNum, IncNum, BuffCaption, Cipher, ParentBiDiMode (True).
    const plat::PropertyList &publishedProperties() const override;

    // ---- published
    uint8_t Anchors() const { return FAnchors; }
    void SetAnchors(uint8_t v) { FAnchors = v; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode v) { FBiDiMode = v; }
    TSizeConstraints &Constraints() { return FConstraints; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind v) { FDragKind = v; }
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool v) { FParentBiDiMode = v; }

    const QString &Postfix() const { return FPostfix; }
    void SetPostfix(const QString &value);
    const QString &Prefix() const { return FPrefix; }
    void SetPrefix(const QString &value);
    int64_t StartNum() const override { return FStartNum; }
    // Stores (brought into the int range), rebuilds the display text and
    // repaints.
    void SetStartNum(int64_t value) override;
    // The first number of the range (a plain field).
    int64_t ImsiSerialNum() const override { return FImsiSerialNum; }
    void SetImsiSerialNum(int v) { FImsiSerialNum = v; }
    int64_t EndNum() const override { return FEndNum; }
    void SetEndNum(int value);
    int64_t IncNum() const override { return FIncNum; }
    void SetIncNum(int value);
    const QString &BuffCaption() const { return FBuffCaption; }
    void SetBuffCaption(const QString &value);
    uint16_t Cipher() const { return FCipher; }
    // When different: stores it (0 becomes 1) and repaints.
    void SetCipher(uint16_t value);

    // ---- not published
    // True when counting up (only the serial number dialog changes it).
    bool CountUp() const { return FCountUp; }
    void SetCountUp(bool v) { FCountUp = v; }
    // The text last built from the template.
    const QString &DisplayText() const { return FDisplayText; }
    void SetDisplayText(const QString &text) { FDisplayText = text; }

    // Label.dat beside the program, default "Null".
    static QString ReadLabelDatText(const QString &section, const QString &key);

    // StartNum in decimal, padded with "0" in front up to Cipher characters.
    QString FormatNumber() const;
    // Prefix + BuffCaption with "{SerialNo}", "{Date}" (YYYY-MM-DD) and
    // "{Time}" (HH:MM:SS) replaced + Postfix; placeholders match by case.
    QString FormatSerialText(const QDateTime &now) const;
    // The clock is read only when the caption has "{Date}" or "{Time}".
    QString FormatSerialText() const
    {
        return FormatSerialText(CaptionNeedsClock() ? QDateTime::currentDateTime() : QDateTime());
    }
    bool CaptionNeedsClock() const
    {
        return FBuffCaption.contains(QLatin1String("{Date}")) || FBuffCaption.contains(QLatin1String("{Time}"));
    }

    // Steps to the next label's number; false when the range is used up
    // (the number is then left, or reset to ImsiSerialNum when it stands at
    // or beyond the end). A step of 0 or one that leads away from EndNum
    // counts as a used-up range, so that printing always ends.
    bool NextSerialNumber() override;

    QString GetLabelText() const override { return FDisplayText; }
    // Rebuilds the display text, shows it as the caption, paints as a label.
    void Paint(plat::Canvas &canvas) override;
    // Its metafile, stretched (a serial number takes no field).
    void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) override;
    // Its metafile, stretched, with the current number; the composer steps
    // the number after drawing.
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override;
    // As in a composed cell (no one-line label's wrapping).
    void DrawTestCell(plat::Canvas &canvas, const QRect &target, const SheetTestCellContext &context) override
    {
        DrawComposed(canvas, target, context.compose);
    }
    ISheetSerialNumber *SerialNumber() override { return this; }
    QString BoundField() const override { return {}; }
    bool BindField(const QString &, const QString &) override { return false; }
    // Keeping its bounds, the number fits its text with AutoSize on around
    // the change (off after a name, on after a size).
    bool SetFontName(const QString &name, const FontCommandRules &rules) override;
    bool SetFontSize(int size, int shown, const FontCommandRules &rules) override;

private:
    void rebuild();

    uint8_t FAnchors = (1 << akLeft) | (1 << akTop);
    TBiDiMode FBiDiMode = bdLeftToRight;
    TSizeConstraints FConstraints;
    TDragKind FDragKind = dkDrag;
    bool FParentBiDiMode = true;
    QString FPostfix;
    QString FPrefix;
    int FStartNum = 1;
    int FImsiSerialNum = 1;
    int FEndNum = 1;
    int FIncNum = 1;
    QString FBuffCaption;
    uint16_t FCipher = 0;
    bool FCountUp = true;
    QString FDisplayText;
};

// Registers TQV_SerialNumber as a stream class.
void RegisterSerialNumberClass();
