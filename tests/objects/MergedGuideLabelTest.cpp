// A one-line label printed while merging: wrapped within its width less 10
// pixels, the printed block growing with the lines.
#include "objects/MergedGuideLabel.h"
#include "platform/Canvas.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
plat::TFont testFont()
{
    plat::TFont f;
    f.SetName(QStringLiteral("DejaVu Sans"));
    f.SetSize(12);
    return f;
}
} // namespace

TEST(MergedGuideLabel, WrapsWithinTheWidthLessTen)
{
    const plat::TFont font = testFont();
    plat::MeasureCanvas m;
    m.Font() = font;
    const int two = m.TextWidth(QStringLiteral("MMMM MMMM"));
    EXPECT_EQ(WrapGuideLabelText(QStringLiteral("MMMM MMMM MMMM"), font, two - 1),
              (QStringList{"MMMM", "MMMM", "MMMM"}));
    EXPECT_EQ(WrapGuideLabelText(QStringLiteral("MMMM MMMM MMMM"), font, two),
              (QStringList{"MMMM MMMM", "MMMM"}));
    EXPECT_EQ(WrapGuideLabelText(QStringLiteral("a\nb"), font, 1000), (QStringList{"a", "b"}));
    // A line that fits keeps its blanks inside and at its end; leading ones go.
    EXPECT_EQ(WrapGuideLabelText(QStringLiteral("a  b \r\n  c"), font, 1000), (QStringList{"a  b ", "c"}));
    // A word wider than the line is broken, never lost.
    EXPECT_EQ(WrapGuideLabelText(QStringLiteral("MMMMMMMM"), font, m.TextWidth(QStringLiteral("MMMM"))).join(QString()),
              QStringLiteral("MMMMMMMM"));
}

TEST(MergedGuideLabel, BlockGrowsWithTheLines)
{
    const plat::TFont font = testFont();
    plat::MeasureCanvas m;
    m.Font() = font;
    MergedGuideLabelText label;
    label.text = QStringLiteral("MMMM MMMM MMMM");
    label.font = font;
    label.width = m.TextWidth(QStringLiteral("MMMM MMMM")) - 1 + 10;
    label.height = 20;
    label.color = plat::clBlack;

    TQV_WorkLabel w;
    w.PreviewMode = true;
    w.PreviewZoom = 100;
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Canvas canvas(&img);
    const QRect used = DrawMergedGuideLabel(w, canvas, QRect(10, 10, label.width, label.height), label);
    EXPECT_EQ(used.top(), 10);
    EXPECT_EQ(used.height(), 3 * std::abs(font.Height()));
    int dark = 0;
    for (int y = used.top(); y < used.top() + used.height(); ++y)
        for (int x = used.left(); x < used.left() + used.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}
