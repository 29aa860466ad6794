#include "platform/TextOutline.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <list>
#include <map>
#include <optional>

namespace plat {

namespace {

// A face in a font file: the file and the face's index there.
struct FacePlace {
    QByteArray file;
    int index = 0;
    bool operator==(const FacePlace &) const = default;
};

// FreeType faces that only this unit opens, each set once at one pixel a
// font unit and only ever asked for unhinted outlines: a glyph's outline is
// the same whenever it is read. FreeType maps the files it opens by path
// and reads what it needs; the last few faces stay open.
class OwnFaces {
public:
    OwnFaces()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    ~OwnFaces()
    {
        for (const Open &o : m_open)
            FT_Done_Face(o.face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    OwnFaces(const OwnFaces &) = delete;
    OwnFaces &operator=(const OwnFaces &) = delete;

    // The face at place; null when FreeType cannot open it as a scalable
    // face. Valid until the next call.
    FT_Face face(const FacePlace &place)
    {
        for (auto it = m_open.begin(); it != m_open.end(); ++it)
            if (it->place == place) {
                m_open.splice(m_open.begin(), m_open, it);
                return it->face;
            }
        FT_Face face = nullptr;
        if (!m_library || FT_New_Face(m_library, place.file.constData(), place.index, &face) != 0)
            return nullptr;
        if (!FT_IS_SCALABLE(face) ||
            FT_Set_Char_Size(face, FT_F26Dot6(face->units_per_EM) << 6, FT_F26Dot6(face->units_per_EM) << 6, 0, 0) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        m_open.push_front({place, face});
        if (m_open.size() > kKept) {
            FT_Done_Face(m_open.back().face);
            m_open.pop_back();
        }
        return face;
    }

private:
    static constexpr size_t kKept = 8;
    struct Open {
        FacePlace place;
        FT_Face face;
    };
    FT_Library m_library = nullptr;
    std::list<Open> m_open;
};

OwnFaces &ownFaces()
{
    thread_local OwnFaces faces;
    return faces;
}

bool sameTable(FT_Face face, FT_ULong tag, const QByteArray &table)
{
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length != FT_ULong(table.size()))
        return false;
    QByteArray own(qsizetype(length), Qt::Uninitialized);
    return FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(own.data()), &length) == 0 && own == table;
}

// A face without a 'head' table (a Type 1 font) is raw's when it has raw's
// style and gives a few letters raw's glyphs and advances (Qt's to a 1/64
// pixel).
bool sameLetters(FT_Face face, const QRawFont &raw)
{
    if (QString::fromUtf8(face->style_name) != raw.styleName())
        return false;
    const QString sample = QStringLiteral("AHOWaegmoz0.");
    const QList<quint32> glyphs = raw.glyphIndexesForString(sample);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    if (glyphs.size() != sample.size() || advances.size() != sample.size())
        return false;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        FT_Fixed advance = 0;
        if (FT_Get_Char_Index(face, sample[i].unicode()) != glyphs[i] ||
            FT_Get_Advance(face, glyphs[i], FT_LOAD_NO_SCALE, &advance) != 0 ||
            qAbs(double(advance) * raw.pixelSize() / face->units_per_EM - advances[i].x()) > 1.0 / 32)
            return false;
    }
    return true;
}

bool isSfnt(const FcChar8 *format)
{
    const auto *f = reinterpret_cast<const char *>(format);
    return qstrcmp(f, "TrueType") == 0 || qstrcmp(f, "CFF") == 0;
}

bool hasStyle(const FcPattern *font, const QByteArray &style)
{
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_STYLE, i, &name) == FcResultMatch; ++i)
        if (style == reinterpret_cast<const char *>(name))
            return true;
    return false;
}

// The face fontconfig lists for raw's family that is raw's: the one with
// raw's 'head' table, or for a font without one (Type 1) the one with its
// style, glyphs and advances. None for a font Qt was given as bytes. Asks
// the configuration Qt set up: fontconfig is set up once.
std::optional<FacePlace> placeOf(const QRawFont &raw)
{
    const QByteArray head = raw.fontTable("head");
    const QByteArray family = raw.familyName().toUtf8();
    thread_local std::map<QByteArray, std::optional<FacePlace>> found;
    const QByteArray key = family + '\0' + raw.styleName().toUtf8() + '\0' + head;
    if (const auto it = found.find(key); it != found.end())
        return it->second;
    std::optional<FacePlace> place;
    const QByteArray style = raw.styleName().toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_STYLE, nullptr);
    if (FcFontSet *set = FcFontList(FcConfigGetCurrent(), pattern, objects)) {
        // Faces of raw's style are opened first (a family lists all its
        // styles, in every format); a face with raw's 'head' table counts
        // whatever style fontconfig names.
        for (int pass = 0; pass < (head.isEmpty() ? 1 : 2) && !place; ++pass)
            for (int i = 0; i < set->nfont && !place; ++i) {
                const FcPattern *font = set->fonts[i];
                FcChar8 *path = nullptr, *format = nullptr;
                int index = 0;
                if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch ||
                    FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch ||
                    FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                    isSfnt(format) == head.isEmpty() || hasStyle(font, style) == (pass == 1))
                    continue;
                const FacePlace candidate{QByteArray(reinterpret_cast<const char *>(path)), index};
                FT_Face face = ownFaces().face(candidate);
                if (face &&
                    (head.isEmpty() ? sameLetters(face, raw) : sameTable(face, FT_MAKE_TAG('h', 'e', 'a', 'd'), head)))
                    place = candidate;
            }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    found.emplace(key, place);
    return place;
}

// A glyph outline as a path, font units a 1/64 pixel scaled by (sx, sy).
struct PathSink {
    QPainterPath path;
    double sx, sy;
    QPointF at(const FT_Vector *v) const { return QPointF(double(v->x) * sx, -double(v->y) * sy); }
};

int sinkMoveTo(const FT_Vector *to, void *user)
{
    auto *s = static_cast<PathSink *>(user);
    if (s->path.elementCount() > 0)
        s->path.closeSubpath();
    s->path.moveTo(s->at(to));
    return 0;
}

int sinkLineTo(const FT_Vector *to, void *user)
{
    auto *s = static_cast<PathSink *>(user);
    s->path.lineTo(s->at(to));
    return 0;
}

int sinkConicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    auto *s = static_cast<PathSink *>(user);
    s->path.quadTo(s->at(control), s->at(to));
    return 0;
}

int sinkCubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto *s = static_cast<PathSink *>(user);
    s->path.cubicTo(s->at(c1), s->at(c2), s->at(to));
    return 0;
}

// What Qt's FreeType engine does to a face's glyphs that the font asked
// for and the face lacks: slanted when an italic face was asked for and
// this one is upright; made bold when a bold one was asked for, this one
// is lighter and the letters are small.
struct Synthesis {
    bool embolden = false, oblique = false;
};

Synthesis synthesisOf(FT_Face face, const QFont &asked, qreal pixelSize)
{
    Synthesis s;
    s.oblique = asked.style() != QFont::StyleNormal && !(face->style_flags & FT_STYLE_FLAG_ITALIC) &&
                !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_ITALIC");
    if (asked.weight() >= QFont::Bold && !(face->style_flags & FT_STYLE_FLAG_BOLD) && !FT_IS_FIXED_WIDTH(face) &&
        !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD"))
        if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
            s.embolden = os2->usWeightClass < 700 &&
                         (pixelSize < 64 || qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT"));
    return s;
}

// The glyph's outline on face (set by OwnFaces), made bold or slanted as
// Qt makes it, at width x height pixels an em.
QPainterPath glyphOutline(FT_Face face, quint32 glyph, Synthesis synthesis, double width, double height)
{
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    if (synthesis.embolden)
        FT_GlyphSlot_Embolden(face->glyph);
    if (synthesis.oblique)
        FT_GlyphSlot_Oblique(face->glyph);
    const double unit = 64.0 * face->units_per_EM;
    PathSink sink{{}, width / unit, height / unit};
    static const FT_Outline_Funcs funcs{sinkMoveTo, sinkLineTo, sinkConicTo, sinkCubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
        return {};
    if (sink.path.elementCount() > 0)
        sink.path.closeSubpath();
    return sink.path;
}

// The glyphs' outlines at origin (0, 0): laid out and read anew.
QList<QPainterPath> outlinesAtZero(const QFont &font, const QString &text, const QPaintDevice *device)
{
    QList<QPainterPath> paths;
    QTextLayout layout(text, font, const_cast<QPaintDevice *>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    if (!line.isValid())
        return paths;
    const QPointF shift(0, -line.ascent());
    const double stretch = (font.stretch() > 0 ? font.stretch() : 100) / 100.0;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const std::optional<FacePlace> place = placeOf(raw);
        FT_Face face = place ? ownFaces().face(*place) : nullptr;
        const Synthesis synthesis = face ? synthesisOf(face, font, raw.pixelSize()) : Synthesis();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            // Qt's own outline, read from the face it shares, only for a
            // font fontconfig does not know.
            QPainterPath glyph = face ? glyphOutline(face, glyphs[i], synthesis, raw.pixelSize() * stretch, raw.pixelSize())
                                      : raw.pathForGlyph(glyphs[i]);
            if (glyph.isEmpty())
                continue;
            glyph.translate(positions[i] + shift);
            glyph.setFillRule(Qt::WindingFill);
            paths.append(glyph);
        }
    }
    return paths;
}

} // namespace

QList<QPainterPath> GlyphOutlines(const QFont &font, const QString &text, QPointF origin,
                                  const QPaintDevice *device)
{
    if (text.isEmpty())
        return {};
    // The last few texts are kept (a repaint of the screen draws the same
    // ones again), each under all that lays it out: the font's every value
    // (kerning, spacing, stretch, hinting, fallback families...) and the
    // device's resolution.
    struct Kept {
        QString key;
        QList<QPainterPath> paths;
    };
    thread_local std::list<Kept> kept;
    const QString key = font.toString() + QLatin1Char('\n') + QString::number(font.kerning()) + QLatin1Char(',') +
                        QString::number(font.hintingPreference()) + QLatin1Char(',') +
                        font.families().join(QLatin1Char(',')) + QLatin1Char('\n') +
                        QString::number(device ? device->logicalDpiX() : 0) + QLatin1Char(',') +
                        QString::number(device ? device->logicalDpiY() : 0) + QLatin1Char('\n') + text;
    auto it = kept.begin();
    while (it != kept.end() && it->key != key)
        ++it;
    if (it == kept.end()) {
        kept.push_front({key, outlinesAtZero(font, text, device)});
        if (kept.size() > 32)
            kept.pop_back();
    } else if (it != kept.begin()) {
        kept.splice(kept.begin(), kept, it);
    }
    QList<QPainterPath> paths = kept.front().paths;
    if (!origin.isNull())
        for (QPainterPath &p : paths)
            p.translate(origin);
    return paths;
}

QPainterPath TextOutline(const QFont &font, const QString &text, QPointF origin, const QPaintDevice *device)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPainterPath &glyph : GlyphOutlines(font, text, origin, device))
        path.addPath(glyph);
    return path;
}

} // namespace plat
