/*
 * Gives the enumerations name tables in ordinal order for streaming and converts font-style sets
 * to and from those names. The TPen, TBrush and TFont setters store a value and call onChange only
 * when something really changes. TFont keeps a height and derives point sizes from it at its own
 * pixels per inch.
 */
#include "platform/Graphics.h"

#include "platform/Numbers.h"

namespace plat {

const QStringList &EnumInfo<TPenStyle>::names()
{
    static const QStringList n{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                               "psClear", "psInsideFrame"};
    return n;
}

const QStringList &EnumInfo<TPenMode>::names()
{
    static const QStringList n{"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                               "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                               "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
    return n;
}

const QStringList &EnumInfo<TBrushStyle>::names()
{
    static const QStringList n{"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                               "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
    return n;
}

const QStringList &EnumInfo<TFontStyle>::names()
{
    static const QStringList n{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    return n;
}

const QStringList &EnumInfo<TFontPitch>::names()
{
    static const QStringList n{"fpDefault", "fpVariable", "fpFixed"};
    return n;
}

QStringList fontStylesToNames(TFontStyles styles)
{
    QStringList out;
    const QStringList &n = EnumInfo<TFontStyle>::names();
    // Bit i is the style at index i: styles 5 gives fsBold and fsUnderline.
    for (int i = 0; i < n.size(); ++i)
        if (styles & (1u << i))
            out << n[i];
    return out;
}

std::optional<TFontStyles> fontStylesFromNames(const QStringList &names)
{
    TFontStyles s = 0;
    for (const QString &name : names) {
        auto v = enumFromName<TFontStyle>(name);
        // One unknown name rejects the whole list; an empty list gives the empty set.
        if (!v)
            return std::nullopt;
        s |= fontStyleBit(*v);
    }
    return s;
}

// ---- TPen

void TPen::SetColor(TColor c)
{
    if (c != m_color) { m_color = c; changed(); }
}

void TPen::SetMode(TPenMode m)
{
    if (m != m_mode) { m_mode = m; changed(); }
}

void TPen::SetStyle(TPenStyle s)
{
    if (s != m_style) { m_style = s; changed(); }
}

void TPen::SetWidth(int w)
{
    if (w >= 0 && w != m_width) { m_width = w; changed(); }
}

void TPen::Assign(const TPen &o)
{
    // Assigning an equal pen sends no notification.
    if (&o == this || *this == o)
        return;
    m_color = o.m_color;
    m_mode = o.m_mode;
    m_style = o.m_style;
    m_width = o.m_width;
    changed();
}

bool TPen::operator==(const TPen &o) const
{
    return m_color == o.m_color && m_mode == o.m_mode && m_style == o.m_style && m_width == o.m_width;
}

// ---- TBrush

void TBrush::SetColor(TColor c)
{
    // A clear brush goes through even with the same colour: it becomes solid and notifies.
    if (c == m_color && m_style != bsClear)
        return;
    m_color = c;
    if (m_style == bsClear)
        m_style = bsSolid;
    changed();
}

void TBrush::SetStyle(TBrushStyle s)
{
    if (s != m_style) { m_style = s; changed(); }
}

void TBrush::Assign(const TBrush &o)
{
    if (&o == this || *this == o)
        return;
    m_color = o.m_color;
    m_style = o.m_style;
    changed();
}

// ---- TFont

TFont::TFont(const TFont &o)
    : m_name(o.m_name), m_height(o.m_height), m_style(o.m_style), m_color(o.m_color),
      m_charset(o.m_charset), m_pitch(o.m_pitch), m_ppi(o.m_ppi), m_escapement(o.m_escapement)
{
}

int TFont::Size() const
{
    // Height -16 at 96 pixels per inch gives 16 * 72 / 96 = 12 points; a positive cell height
    // gives a negative size.
    return -MulDiv(m_height, 72, m_ppi);
}

void TFont::SetName(const QString &name)
{
    // An empty name is ignored.
    if (!name.isEmpty() && name != m_name) { m_name = name; changed(); }
}

void TFont::SetSize(int points)
{
    // 12 points at 96 pixels per inch stores height -16.
    SetHeight(-MulDiv(points, m_ppi, 72));
}

void TFont::SetHeight(int height)
{
    if (height != m_height) { m_height = height; changed(); }
}

void TFont::SetStyle(TFontStyles styles)
{
    // Only the four style bits are kept.
    styles &= 0x0F;
    if (styles != m_style) { m_style = styles; changed(); }
}

void TFont::SetColor(TColor c)
{
    if (c != m_color) { m_color = c; changed(); }
}

void TFont::SetCharset(TFontCharset c)
{
    if (c != m_charset) { m_charset = c; changed(); }
}

void TFont::SetPitch(TFontPitch p)
{
    if (p != m_pitch) { m_pitch = p; changed(); }
}

void TFont::SetPixelsPerInch(int ppi)
{
    // A value of zero or less is ignored, which keeps the division in Size away from zero; no
    // notification is sent, since the height does not change.
    if (ppi > 0)
        m_ppi = ppi;
}

void TFont::SetEscapement(int tenths)
{
    if (tenths != m_escapement) { m_escapement = tenths; changed(); }
}

void TFont::Assign(const TFont &o)
{
    if (&o == this)
        return;
    // Between different resolutions the height follows the source's point size: -16 at 96 is 12
    // points, which is -15 at a target of 120.
    const int height = m_ppi == o.m_ppi ? o.m_height : -MulDiv(o.Size(), m_ppi, 72);
    // When nothing would change, no notification is sent.
    if (m_name == o.m_name && m_height == height && m_style == o.m_style && m_color == o.m_color
        && m_charset == o.m_charset && m_pitch == o.m_pitch && m_escapement == o.m_escapement)
        return;
    m_name = o.m_name;
    m_height = height;
    m_style = o.m_style;
    m_color = o.m_color;
    m_charset = o.m_charset;
    m_pitch = o.m_pitch;
    m_escapement = o.m_escapement;
    changed();
}

bool TFont::operator==(const TFont &o) const
{
    // Unlike the check in Assign, this also compares pixels per inch, so two fonts at different
    // resolutions stay unequal after one is assigned to the other.
    return m_name == o.m_name && m_height == o.m_height && m_style == o.m_style
        && m_color == o.m_color && m_charset == o.m_charset && m_pitch == o.m_pitch
        && m_ppi == o.m_ppi && m_escapement == o.m_escapement;
}

} // namespace plat
