#pragma once
// Graphic objects of the class library: pen, brush and font as plain values
// with a change notification. Their enumerations keep the class library's
// ordinal order; name tables give the identifiers streams use ("psSolid").
#include "platform/Color.h"
#include "platform/Fonts.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace plat {

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TBrushStyle : uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// A set of TFontStyle: bit n is the style of ordinal n.
using TFontStyles = uint8_t;
constexpr TFontStyles fontStyleBit(TFontStyle s) { return static_cast<TFontStyles>(1u << s); }

// The character-set constants are those of Fonts.h.
using TFontCharset = FontCharset;

// Identifier tables, in ordinal order. Lookups by name ignore case.
template <typename E> struct EnumInfo;
template <> struct EnumInfo<TPenStyle> { static const char *typeName() { return "TPenStyle"; } static const QStringList &names(); };
template <> struct EnumInfo<TPenMode> { static const char *typeName() { return "TPenMode"; } static const QStringList &names(); };
template <> struct EnumInfo<TBrushStyle> { static const char *typeName() { return "TBrushStyle"; } static const QStringList &names(); };
template <> struct EnumInfo<TFontStyle> { static const char *typeName() { return "TFontStyle"; } static const QStringList &names(); };
template <> struct EnumInfo<TFontPitch> { static const char *typeName() { return "TFontPitch"; } static const QStringList &names(); };

template <typename E> QString enumToName(E value)
{
    return EnumInfo<E>::names().value(static_cast<int>(value));
}

template <typename E> std::optional<E> enumFromName(const QString &name)
{
    const QStringList &n = EnumInfo<E>::names();
    for (int i = 0; i < n.size(); ++i)
        if (n[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    return std::nullopt;
}

// Font styles as the identifiers of the set, in ordinal order.
QStringList fontStylesToNames(TFontStyles styles);
// nullopt when a name is not a font style.
std::optional<TFontStyles> fontStylesFromNames(const QStringList &names);

// Copies keep the values, never the handler; assignment is Assign (it
// notifies the target's handler once when something changed).
class TPen {
public:
    TPen() = default;
    TPen(const TPen &o) : m_color(o.m_color), m_mode(o.m_mode), m_style(o.m_style), m_width(o.m_width) {}
    TPen &operator=(const TPen &o) { Assign(o); return *this; }

    TColor Color() const { return m_color; }
    TPenMode Mode() const { return m_mode; }
    TPenStyle Style() const { return m_style; }
    int Width() const { return m_width; }
    void SetColor(TColor c);
    void SetMode(TPenMode m);
    void SetStyle(TPenStyle s);
    void SetWidth(int w); // a negative width is ignored
    void Assign(const TPen &source);
    bool operator==(const TPen &o) const;

    std::function<void()> onChange;

private:
    void changed() { if (onChange) onChange(); }
    TColor m_color = clBlack;
    TPenMode m_mode = pmCopy;
    TPenStyle m_style = psSolid;
    int m_width = 1;
};

class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush &o) : m_color(o.m_color), m_style(o.m_style) {}
    TBrush &operator=(const TBrush &o) { Assign(o); return *this; }

    TColor Color() const { return m_color; }
    TBrushStyle Style() const { return m_style; }
    // Setting a colour while the style is clear makes the brush solid, as the
    // class library does.
    void SetColor(TColor c);
    void SetStyle(TBrushStyle s);
    void Assign(const TBrush &source);
    bool operator==(const TBrush &o) const { return m_color == o.m_color && m_style == o.m_style; }

    std::function<void()> onChange;

private:
    void changed() { if (onChange) onChange(); }
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};

// Height is kept; Size is derived: Size = -Height * 72 / PixelsPerInch
// (MulDiv), and setting Size stores Height = -Size * PixelsPerInch / 72.
// A negative Height is the character height, a positive one the cell height.
// Escapement turns the text counter-clockwise in tenths of a degree.
class TFont {
public:
    TFont() = default;
    TFont(const TFont &o);
    TFont &operator=(const TFont &o) { Assign(o); return *this; }

    const QString &Name() const { return m_name; }
    int Size() const;
    int Height() const { return m_height; }
    TFontStyles Style() const { return m_style; }
    bool hasStyle(TFontStyle s) const { return (m_style & fontStyleBit(s)) != 0; }
    TColor Color() const { return m_color; }
    TFontCharset Charset() const { return m_charset; }
    TFontPitch Pitch() const { return m_pitch; }
    int PixelsPerInch() const { return m_ppi; }
    int Escapement() const { return m_escapement; }

    void SetName(const QString &name);
    void SetSize(int points);
    void SetHeight(int height);
    void SetStyle(TFontStyles styles);
    void SetColor(TColor c);
    void SetCharset(TFontCharset c);
    void SetPitch(TFontPitch p);
    // Keeps Height; Size then reads at the new resolution.
    void SetPixelsPerInch(int ppi);
    void SetEscapement(int tenthsOfDegree);
    // Copies everything but PixelsPerInch, which stays the target's; the
    // height follows the source's size, as the class library does.
    void Assign(const TFont &source);
    bool operator==(const TFont &o) const;

    std::function<void()> onChange;

private:
    void changed() { if (onChange) onChange(); }
    QString m_name = QStringLiteral("MS Sans Serif");
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
    TFontPitch m_pitch = fpDefault;
    int m_ppi = 96;
    int m_escapement = 0;
};

} // namespace plat
