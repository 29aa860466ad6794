#include "platform/TextOutline.h"

#include <QFile>
#include <QPaintDevice>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>

#include <list>
#include <map>

namespace plat {

namespace {

// The bytes of a font file; the last few read stay.
QByteArray fileBytes(const QString &path)
{
    thread_local std::list<std::pair<QString, QByteArray>> kept;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == path) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().second;
        }
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    kept.emplace_front(path, bytes);
    if (kept.size() > 4)
        kept.pop_back();
    return bytes;
}

// The file (first face) that fontconfig lists for the family and style of
// raw whose 'head' table is raw's own; empty when there is none.
QString fileOf(const QRawFont &raw)
{
    const QByteArray head = raw.fontTable("head");
    if (head.isEmpty())
        return {};
    const QByteArray family = raw.familyName().toUtf8(), style = raw.styleName().toUtf8();
    thread_local std::map<QByteArray, QString> found;
    const QByteArray key = family + '\0' + style + '\0' + head;
    if (const auto it = found.find(key); it != found.end())
        return it->second;
    QString file;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    if (!style.isEmpty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont && file.isEmpty(); ++i) {
            FcChar8 *path = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            if (index != 0)
                continue; // a face of a collection: read as its first face
            const QString candidate = QString::fromUtf8(reinterpret_cast<const char *>(path));
            const QRawFont probe(fileBytes(candidate), 12);
            if (probe.isValid() && probe.fontTable("head") == head)
                file = candidate;
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    found.emplace(key, file);
    return file;
}

// A face of file at pixelSize that only reads outlines here.
QRawFont ownFace(const QString &file, qreal pixelSize)
{
    struct Face {
        QString file;
        qreal pixelSize;
        QRawFont raw;
    };
    thread_local std::list<Face> faces;
    for (auto it = faces.begin(); it != faces.end(); ++it)
        if (it->file == file && it->pixelSize == pixelSize) {
            faces.splice(faces.begin(), faces, it);
            return faces.front().raw;
        }
    faces.push_front({file, pixelSize, QRawFont(fileBytes(file), pixelSize, QFont::PreferNoHinting)});
    if (faces.size() > 12)
        faces.pop_back();
    return faces.front().raw;
}

// The face to read the run's outlines from: its own one, unless Qt makes
// the run's letters bold or slanted itself (the file lacks the style asked).
QRawFont outlineFace(const QRawFont &raw, const QFont &asked)
{
    const QString file = fileOf(raw);
    if (file.isEmpty())
        return raw;
    const QRawFont own = ownFace(file, raw.pixelSize());
    if (!own.isValid())
        return raw;
    if (asked.weight() >= QFont::DemiBold && own.weight() < QFont::DemiBold)
        return raw;
    if (asked.style() != QFont::StyleNormal && own.style() == QFont::StyleNormal)
        return raw;
    return own;
}

} // namespace

namespace {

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
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont face = outlineFace(run.rawFont(), font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            QPainterPath glyph = face.pathForGlyph(glyphs[i]);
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
    // A face only ever read for outlines gives a glyph the same outline
    // whenever it is read: the last few texts are kept (a repaint of the
    // screen draws the same ones again).
    struct Kept {
        QString key;
        QList<QPainterPath> paths;
    };
    thread_local std::list<Kept> kept;
    const int dpi = device ? device->logicalDpiY() : 0;
    const QString key = font.key() + QLatin1Char('\n') + QString::number(dpi) + QLatin1Char('\n') + text;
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
