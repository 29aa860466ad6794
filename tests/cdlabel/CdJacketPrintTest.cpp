// The CD jacket printed from an empty design: its cutting marks and fold
// lines where the kind's geometry puts them, measured on the PDF.
#include "CdPrintTestUtil.h"
#include "SorvaneShippedFixture.h"

#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/Spin4.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace sorvane;

namespace {

const double kDpi = 400; // the page read back; printed at 600

// Centre (mm) of the dark run nearest to aroundMm along the row (or the
// column, when down) at mm; NaN when nothing is dark within 3 mm.
double inkCentre(const QImage &page, double mm, double aroundMm, bool down = false)
{
    const auto px = [](double v) { return int(v / 25.4 * kDpi); };
    const auto dark = [&](int at) {
        const QColor c = down ? page.pixelColor(px(mm), at) : page.pixelColor(at, px(mm));
        return qGray(c.rgb()) < 160;
    };
    int best = -1;
    for (int d = 0; d <= px(3) && best < 0; ++d)
        for (int at : {px(aroundMm) - d, px(aroundMm) + d})
            if (dark(at)) {
                best = at;
                break;
            }
    if (best < 0)
        return std::nan("");
    int a = best, b = best;
    while (dark(a - 1))
        --a;
    while (dark(b + 1))
        ++b;
    return (a + b + 1) / 2.0 * 25.4 / kDpi;
}

// A dotted line: the centre of the dark run found on any of the rows from
// fromMm to toMm.
double dottedCentre(const QImage &page, double fromMm, double toMm, double aroundMm)
{
    for (double y = fromMm; y < toMm; y += 0.1)
        if (const double c = inkCentre(page, y, aroundMm); !std::isnan(c))
            return c;
    return std::nan("");
}

class CdJacketPrint : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        provider = std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{{QStringLiteral("PDF"), QStringLiteral("PDF"), QStringLiteral("FILE:"), 3, {}}},
            QStringLiteral("PDF"));
        plat::setPrinterProvider(provider);
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        form.reset();
        plat::setPrinterProvider(nullptr);
        SorvaneShipped::TearDown();
    }
    QImage print(const QString &left, const QString &top)
    {
        const QString path = QDir(testenv::makeTempDir()).filePath(QStringLiteral("jacket.pdf"));
        form->PrintSinkFactory = [this, path](TMainForm *, const QString &name) -> std::shared_ptr<plat::PrintSink> {
            auto pdf = std::make_shared<plat::PdfPrintSink>(path, provider);
            pdf->setPrinterName(name);
            pdf->setResolution(600);
            return pdf;
        };
        cdprinttest::answerSetup(dialogs, [&](TCDRPrintSetupForm &d) {
            d.LeftMargin->setText(left);
            d.TopMargin->setText(top);
        });
        form->PrintBtnClick();
        return pdftest::renderPage(path, 1, kDpi);
    }

    std::shared_ptr<plat::FixedPrinterProvider> provider;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(CdJacketPrint, MarksAndFoldsStandWhereTheGeometryPutsThem)
{
    ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("5"))));
    ASSERT_EQ(form->CurrentSurface, form->Jacket);
    const LabelGeometry g = form->Jacket->Geometry;
    const double x1 = g[gpLeft], y1 = g[gpTop], w1 = g[gpWidth], h1 = g[gpHeight];
    const double x2 = g[12], y2 = g[13], w2 = g[14], h2 = g[15], f = g[16];
    // The dialog's print offsets: its left margin + 1 mm, its top margin
    // + 0.5 mm; every surface prints so, the marks with the objects.
    const struct {
        const char *name;
        QString left, top;
        double dx, dy; // where the print lands, mm
    } rows[] = {
        {"margins 0", QStringLiteral("0"), QStringLiteral("0"), 1, 0.5},
        {"margins -1 and -0.5: the geometry itself", QStringLiteral("-1"), QStringLiteral("-0.5"), 0, 0},
        {"margins 2 and 3", QStringLiteral("2"), QStringLiteral("3"), 3, 3.5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QImage page = print(r.left, r.top);
        ASSERT_FALSE(page.isNull());
        // Cutting marks: the vertical strokes above the panels' left and
        // right edges, the horizontal ones beside their top edges.
        EXPECT_NEAR(inkCentre(page, r.dy + y1 - 2.5, r.dx + x1), r.dx + x1, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dy + y1 - 2.5, r.dx + x1 + w1), r.dx + x1 + w1, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dx + x1 - 2.5, r.dy + y1, true), r.dy + y1, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dx + x1 - 2.5, r.dy + y1 + h1, true), r.dy + y1 + h1, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dy + y2 - 2.5, r.dx + x2), r.dx + x2, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dy + y2 - 2.5, r.dx + x2 + w2), r.dx + x2 + w2, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dx + x2 - 2.5, r.dy + y2, true), r.dy + y2, 0.1);
        EXPECT_NEAR(inkCentre(page, r.dx + x2 - 2.5, r.dy + y2 + h2, true), r.dy + y2 + h2, 0.1);
        // The dotted fold lines f inside the back panel's sides.
        const double top = r.dy + y2 + 10, bottom = r.dy + y2 + h2 - 10;
        EXPECT_NEAR(dottedCentre(page, top, bottom, r.dx + x2 + f), r.dx + x2 + f, 0.1);
        EXPECT_NEAR(dottedCentre(page, top, bottom, r.dx + x2 + w2 - f), r.dx + x2 + w2 - f, 0.1);
    }
}
