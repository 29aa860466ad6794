#pragma once
// Text as filled outlines that come out the same however the program has
// drawn before. Qt shares one FreeType face per font file between all its
// font engines, and the hinted outline it reads for a large or stretched
// glyph depends on what that face hinted last (small screen text drawn in
// the same font moves glyph edges of the next print by a font unit). Here
// each glyph outline is read by FreeType from a face of the font file (or
// of its collection) that only this unit opens and only ever reads
// unhinted outlines from, made bold or slanted as Qt makes the letters of
// a face that lacks the style asked for.
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPaintDevice;

namespace plat {

// One line of text in font, laid out as QPainter::drawText(origin, text)
// lays it out on device (fallback fonts included), its baseline starting at
// origin. A glyph of a font that fontconfig does not list (one given to Qt
// as bytes) takes Qt's own outline.
QPainterPath TextOutline(const QFont &font, const QString &text, QPointF origin,
                         const QPaintDevice *device = nullptr);
// The same, one path a glyph (glyphs without ink left out): filled one by
// one they cost a painter far less than as one path.
QList<QPainterPath> GlyphOutlines(const QFont &font, const QString &text, QPointF origin,
                                  const QPaintDevice *device = nullptr);

} // namespace plat
