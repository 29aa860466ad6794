// The parts a print, the paper question and the previews take from a label
// kind, held against what the kind's numbers define: every band of some size
// as a rectangle, the disc as a circle about its centre with the hole as a
// circle about the same centre, a jacket's two panels, a mini sheet's cells.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/LabelParts.h"

#include "common/TestEnv.h"

#include <QFile>
#include <QRectF>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorvane;

namespace {

// The kinds Sorvane ships ([LabelCode] of data/Sorvane.Dat: name=numbers),
// and kinds whose discs sides have bands of one sort only.
QList<QPair<QString, LabelGeometry>> kinds()
{
    QFile f(testenv::sourcePath(QStringLiteral("data/Sorvane.Dat")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lists;
    bool inSection = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1Char('[')))
            inSection = l == QLatin1String("[LabelCode]");
        else if (inSection && l.count(QLatin1Char(',')) > 10)
            lists << l;
    }
    EXPECT_GE(lists.size(), 8);
    lists << QStringLiteral("centre bands only=1,51,210,297,0,0,210,148.5,0,0,0,0,46.5,6.5,117,41,0,0,0,"
                            "55,6,47,126,108,126,0,0,0,0,0,0,0,0")
          << QStringLiteral("right band only=1,52,210,297,0,0,210,148.5,0,0,0,0,46.5,6.5,117,22,0,0,0,"
                            "0,0,0,0,0,0,0,0,0,0,108,135,55,8");
    QList<QPair<QString, LabelGeometry>> out;
    for (const QString &l : lists) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        ResetLabelGeometryArea();
        LabelGeometry g{};
        EXPECT_TRUE(ParseLabelGeometry(g, l.mid(eq + 1))) << l.toStdString();
        out.append({l.left(eq), g});
    }
    ResetLabelGeometryArea();
    return out;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.left(), 0, 'f', 3)
        .arg(r.top(), 0, 'f', 3)
        .arg(r.width(), 0, 'f', 3)
        .arg(r.height(), 0, 'f', 3);
}

QString partText(bool ellipse, const QRectF &box, const QRectF &hole = {})
{
    QString t = QLatin1String(ellipse ? "ellipse " : "rectangle ") + rectText(box);
    if (!hole.isEmpty())
        t += QStringLiteral(" less ") + rectText(hole);
    return t;
}

QRectF circle(QPointF centre, double radius)
{
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// The unit's parts on the sheet, sorted.
QStringList partsOnSheet(const LabelParts &parts)
{
    QStringList out;
    for (const LabelPart &p : parts.parts) {
        const auto onSheet = [&](const MMBox &b) {
            return b.isEmpty() ? QRectF()
                               : QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).translated(parts.origin);
        };
        out << partText(p.shape == LabelPart::Ellipse, onSheet(p.box), onSheet(p.hole));
    }
    out.sort();
    return out;
}

// A band or panel grown by margin; none when of no size, one when listed
// twice.
void addBand(QStringList &to, const QRectF &band, double margin)
{
    if (band.isEmpty())
        return;
    const QString t = partText(false, band.adjusted(-margin, -margin, margin, margin));
    if (!to.contains(t))
        to << t;
}

// The rectangle of the kind's numbers at position first (left, top, width,
// height), moved down by dy.
QRectF boxAt(const LabelGeometry &g, int first, double dy = 0)
{
    return QRectF(g[first], g[first + 1] + dy, g[first + 2], g[first + 3]);
}

// The disc: a circle of the outer diameter about its centre, the hole one of
// the hole's diameter about the same centre; each moved out by margin.
QString discText(QPointF centre, double outer, double hole, double margin)
{
    const double holeRadius = hole / 2 - margin;
    return partText(true, circle(centre, outer / 2 + margin),
                    holeRadius > 0 ? circle(centre, holeRadius) : QRectF());
}

} // namespace

TEST(LabelParts, EachKindsPartsAreTheBandsDiscsAndPanelsItsNumbersDefine)
{
    const DiscMargins discMargins[] = {{0, 0, 0}, kPreviewDiscMargins, {2, 2, 1.5}};
    int checked = 0;
    for (const auto &[name, g] : kinds()) {
        SCOPED_TRACE(name.toStdString());
        switch (GeometryGroup(g)) {
        case 1:
            for (const bool second : {false, true})
                for (const DiscMargins &m : discMargins) {
                    SCOPED_TRACE(testing::Message() << (second ? "side B" : "side A") << ", margins " << m.centreBands
                                                    << "/" << m.sideBands << "/" << m.disc);
                    // Side A from the kind's top, side B from the middle of the sheet.
                    const double dy = second ? g[gpSheetHeight] / 2 : g[gpTop];
                    QStringList want;
                    // The two centre bands share one size.
                    for (const int left : {gpBand1Left, gpBand2Left})
                        addBand(want, QRectF(g[left], g[left + 1] + dy, g[gpBandWidth], g[gpBandHeight]),
                                m.centreBands);
                    addBand(want, boxAt(g, gpLeftBandLeft, dy), m.sideBands);
                    addBand(want, boxAt(g, gpRightBandLeft, dy), m.sideBands);
                    const double r = g[gpOuterDiameter] / 2;
                    want << discText(QPointF(g[gpDiscLeft] + r, g[gpDiscTop] + r + dy), g[gpOuterDiameter],
                                     g[gpHoleDiameter], m.disc);
                    want.sort();
                    EXPECT_EQ(partsOnSheet(DiscSideParts(g, second, m)), want);
                    ++checked;
                }
            break;
        case 2:
            for (const double margin : {0.0, 3.0}) {
                SCOPED_TRACE(margin);
                QStringList want;
                addBand(want, boxAt(g, gpLeft), margin);
                addBand(want, boxAt(g, 12), margin);
                want.sort();
                EXPECT_EQ(partsOnSheet(JacketParts(g, margin)), want);
                ++checked;
            }
            break;
        case 3:
            for (const double margin : {0.0, 1.0}) {
                SCOPED_TRACE(margin);
                const int columns = int(g[gpColumns]), rows = int(g[gpRows]);
                std::vector<int> cells;
                QStringList want;
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c) {
                        cells.push_back(int(cells.size()) + 1);
                        const QRectF cell(g[gpLeft] + c * (g[gpWidth] + g[gpHGap]),
                                          g[gpTop] + r * (g[gpHeight] + g[gpVGap]), g[gpWidth], g[gpHeight]);
                        const double holeRadius = g[gpHoleDiameter] / 2 - margin;
                        if (g[gpOuterDiameter] > 0)
                            want << discText(cell.center(), g[gpOuterDiameter], g[gpHoleDiameter], margin);
                        else
                            want << partText(false, cell.adjusted(-margin, -margin, margin, margin),
                                             holeRadius > 0 ? circle(cell.center(), holeRadius) : QRectF());
                    }
                want.sort();
                EXPECT_EQ(partsOnSheet(MiniCellParts(g, cells, margin)), want);
                ++checked;
            }
            break;
        default:
            ADD_FAILURE() << "a kind of no group";
        }
    }
    EXPECT_GT(checked, 0);
}
