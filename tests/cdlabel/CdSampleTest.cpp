// The chooser's sample designs: thumbnails clipped to each product's labels,
// the column of cells (files that do not read whole for the product leave
// their place empty), choosing a cell, and the shipped samples.
#include "cdlabel/CdCommon.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/CdSampleThumbnail.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneKindForm.h"

#include "SorvaneShippedFixture.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "sheet/QV_SampleLabel.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// Reads the ini section "LabelCode" twice: the label number gives the kind name, and the kind name
// gives the geometry string that is then parsed. A parse failure is reported with the kind name,
// but the test keeps going with a zeroed geometry.
LabelGeometry productOf(const QString &labelNumber)
{
    const QString kind = ReadIniString(IniFileName, QStringLiteral("LabelCode"), labelNumber);
    LabelGeometry g{};
    EXPECT_TRUE(ParseLabelGeometry(g, ReadIniString(IniFileName, QStringLiteral("LabelCode"), kind))) << kind.toStdString();
    return g;
}

int mmToPx(double mm)
{
    // Converts at 96 pixels per inch, with 25.4 mm to the inch. For example, 210 mm becomes 210 /
    // 25.4 * 96 = 793.7, which rounds to 794 px.
    return int(std::lround(mm / 25.4 * 96));
}

// A design of the product: a red picture over each side's whole paper.
QByteArray redDesign(const LabelGeometry &g, int labelNumber, bool cut = false)
{
    // Group 1 writes two disc sides and group 2 writes the jacket side; any other group writes the
    // mini side. Groups 1 and 3 cover the label size, and the rest cover the whole sheet.
    const int group = GeometryGroup(g);
    const double w = group == 1 || group == 3 ? g[gpWidth] : g[gpSheetWidth];
    const double h = group == 1 || group == 3 ? g[gpHeight] : g[gpSheetHeight];
    plat::ControlContainer first, second;
    // Both containers get a picture, even though only group 1 writes the second one.
    for (plat::ControlContainer *side : {&first, &second}) {
        auto *picture = new TQV_DBImage(side);
        picture->SetParent(side);
        picture->SetBounds(0, 0, mmToPx(w), mmToPx(h));
        picture->SetStretch(true);
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        // A tiny 8x8 red bitmap is enough, because stretching scales it over the picture's full
        // bounds.
        picture->Picture().SetBitmap(red);
    }
    std::vector<CdDesignFile::SideToWrite> sides;
    // Every side is written with the same values 100, 0, 0.
    if (group == 1)
        sides = {{CdDesignFile::kSideA, &first, 100, 0, 0}, {CdDesignFile::kSideB, &second, 100, 0, 0}};
    else
        sides = {{group == 2 ? CdDesignFile::kJacketSide : CdDesignFile::kMiniSide, &first, 100, 0, 0}};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CdDesignFile::WriteDesign(out, group, labelNumber, sides);
    // The cut variant drops the last three bytes, which leaves a truncated file that must not read
    // whole.
    return cut ? out.data().left(out.data().size() - 3) : out.data();
}

bool isRed(QRgb c)
{
    // Checks against colour ranges rather than exact values, so near-red thumbnail pixels still
    // count.
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool isWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

void mouse(QWidget *w, QEvent::Type type)
{
    // Presses at the widget's centre. On the release event the held-button set is empty, because
    // the left button is no longer down.
    const QPoint at(w->width() / 2, w->height() / 2);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void press(TQV_SampleLabel *cell)
{
    // A press followed by a release makes one full click on the cell.
    mouse(cell, QEvent::MouseButtonPress);
    mouse(cell, QEvent::MouseButtonRelease);
}

class CdSamples : public SorvaneShipped {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; after that the stream classes are registered for the
        // design files this test writes and reads.
        SorvaneShipped::SetUp();
        RegisterStreamClasses();
    }
    void sample(const QString &code, const QString &name, const QByteArray &bytes)
    {
        // Builds a path under "sample/"; for example, ("CD7", "a.cdl") gives "sample/CD7/a.cdl".
        put(QStringLiteral("sample/") + code + QLatin1Char('/') + name, bytes);
    }
};

TEST_F(CdSamples, ThumbnailsAreClippedToTheProductsLabels)
{
    // Points in millimetres of the thumbnail: inside the clip the red design
    // shows, outside it (holes, margins) the picture stays white.
    const struct {
        const char *name;
        const char *labelNumber;
        int type;
        // Points are in millimetres of the thumbnail. Every inside point must be red and every
        // outside point white.
        std::vector<QPointF> inside, outside;
    } rows[] = {
        {"disc layout, both discs", "7", sttDiscLayout, {{105, 25}, {105, 25 + 148.5}, {60, 74}},
         {{105, 74.25}, {105, 74.25 + 148.5}, {10, 100}, {200, 140}}},
        {"jacket, front and back with 10 mm", "5", sttJacket, {{100, 80}, {40, 155}, {100, 270}},
         {{100, 5}, {5, 150}, {200, 100}}},
        {"case, 3 mm", "10", sttCase, {{150, 100}, {30, 100}}, {{4, 4}, {293, 206}}},
        {"mini disc in its cell", "30", sttMini, {{40, 8}, {10, 40}}, {{40, 40}, {2, 2}, {78, 78}}},
        {"card without a disc: the whole cell less the hole", "31", sttMini, {{4, 4}, {82, 56}}, {{43, 30}}},
    };
    for (const auto &row : rows) {
        const LabelGeometry g = productOf(QLatin1String(row.labelNumber));
        // The thumbnail type must match first, because the expected points only make sense for
        // that type.
        ASSERT_EQ(SampleThumbnailTypeOf(g), row.type) << row.name;
        // The design is written with the product's own label number, which is the one case that
        // yields a thumbnail.
        const QImage thumb = SampleThumbnail(redDesign(g, GeometryLabelNumber(g)), g, row.type);
        ASSERT_FALSE(thumb.isNull()) << row.name;
        const bool mini = row.type == sttMini;
        // Mini products map their label size onto the thumbnail, and the rest map the sheet size,
        // rounded to whole millimetres.
        const double mmWide = std::round(mini ? g[gpWidth] : g[gpSheetWidth]);
        const double mmHigh = std::round(mini ? g[gpHeight] : g[gpSheetHeight]);
        // Only thumbnails that are not mini have their height checked against the fixed thumbnail
        // height.
        if (!mini) {
            EXPECT_EQ(thumb.height(), kSampleThumbnailHeight) << row.name;
        }
        const auto at = [&](QPointF mm) {
            // Millimetres become pixels in proportion to the thumbnail size, clamped to the image
            // so that edge points stay readable.
            return thumb.pixel(std::clamp(int(mm.x() * thumb.width() / mmWide), 0, thumb.width() - 1),
                               std::clamp(int(mm.y() * thumb.height() / mmHigh), 0, thumb.height() - 1));
        };
        for (QPointF p : row.inside)
            EXPECT_TRUE(isRed(at(p))) << row.name << " inside " << p.x() << "," << p.y();
        for (QPointF p : row.outside)
            EXPECT_TRUE(isWhite(at(p))) << row.name << " outside " << p.x() << "," << p.y();
    }
}

TEST_F(CdSamples, OnlyWholeDesignsOfTheProductsLabelNumberGiveAThumbnail)
{
    const LabelGeometry g = productOf(QStringLiteral("7"));
    EXPECT_FALSE(SampleThumbnail(redDesign(g, 7), g, sttDiscLayout).isNull());
    // The design is whole, but it was written for label number 8 while the product expects 7.
    EXPECT_TRUE(SampleThumbnail(redDesign(g, 8), g, sttDiscLayout).isNull()) << "another label number";
    // The file is cut short by three bytes, so it does not read whole.
    EXPECT_TRUE(SampleThumbnail(redDesign(g, 7, true), g, sttDiscLayout).isNull()) << "cut";
    // The type sttNone is refused even when the design itself is valid.
    EXPECT_TRUE(SampleThumbnail(redDesign(g, 7), g, sttNone).isNull()) << "type 0";
    // Overwriting the first two bytes gives an older header, which must also be refused.
    QByteArray older = redDesign(g, 7);
    older[0] = char(0xD4); // 2004
    older[1] = char(0x07);
    EXPECT_TRUE(SampleThumbnail(older, g, sttDiscLayout).isNull()) << "older layout";
}

TEST_F(CdSamples, CellsKeepThePlacesOfFilesThatGiveNone)
{
    const LabelGeometry g = productOf(QStringLiteral("7"));
    sample(QStringLiteral("CD7"), QStringLiteral("a.cdl"), redDesign(g, 7));
    sample(QStringLiteral("CD7"), QStringLiteral("b.cdl"), redDesign(g, 8));
    // The extension in upper case is still listed, while e.txt is skipped.
    sample(QStringLiteral("CD7"), QStringLiteral("c.CDL"), redDesign(g, 7)); // saved under a typed name
    sample(QStringLiteral("CD7"), QStringLiteral("d.cdl"), redDesign(g, 7, true));
    sample(QStringLiteral("CD7"), QStringLiteral("e.txt"), redDesign(g, 7));
    TSorvaneKindForm chooser;
    // The chooser is expected to open on the kind of label number 7, so the CD7 samples are
    // listed.
    ASSERT_EQ(chooser.ChosenKindName(), ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7")));
    QList<int> tops;
    QStringList files;
    for (TQV_SampleLabel *cell : chooser.SampleCells()) {
        tops << cell->y();
        files << QFileInfo(cell->SampleFileName()).fileName();
        // Every cell sits at x = 10 with a size of 160x200.
        EXPECT_EQ(cell->x(), 10);
        EXPECT_EQ(cell->size(), QSize(160, 200));
    }
    // Each file in name order takes a slot 420 px apart. Slot a is at 10, the empty slot b would
    // be at 220, and c lands at 430. File d was cut and e is not .cdl, so neither adds a cell
    // after c.
    EXPECT_EQ(tops, (QList<int>{10, 430}));
    // Only the readable files of label number 7 are left, and each keeps its original name.
    EXPECT_EQ(files, (QStringList{QStringLiteral("a.cdl"), QStringLiteral("c.CDL")}));
    EXPECT_TRUE(chooser.ST_Error->isHidden());
}

TEST_F(CdSamples, TheColumnTellsWhenAProductHasNoSamples)
{
    const LabelGeometry g6 = productOf(QStringLiteral("6"));
    sample(QStringLiteral("CD6"), QStringLiteral("a.cdl"), redDesign(g6, 6));
    TSorvaneKindForm chooser;
    const struct {
        const char *labelNumber;
        bool told;
    } rows[] = {{"7", true}, {"6", false}, {"30", true}};
    for (const auto &row : rows) {
        const QString kind = ReadIniString(IniFileName, QStringLiteral("LabelCode"), QLatin1String(row.labelNumber));
        chooser.LabelListBox->setCurrentItem(chooser.LabelListBox->findItems(kind, Qt::MatchExactly).value(0));
        EXPECT_TRUE(chooser.SampleCells().isEmpty()) << row.labelNumber;
        EXPECT_EQ(!chooser.ST_Error->isHidden(), row.told) << row.labelNumber;
        if (row.told) {
            // The message quotes the code from the "SampleLabelCode" section, not the kind name.
            const QString code = ReadIniString(IniFileName, QStringLiteral("SampleLabelCode"), QLatin1String(row.labelNumber));
            EXPECT_EQ(chooser.ST_Error->text(),
                      QStringLiteral("제품코드 [") + code + QStringLiteral("] 에 대한 샘플 파일을 찾을 수 없습니다."));
            // Shown whole: wrapped within the label's width and height.
            const QLabel &label = *chooser.ST_Error;
            EXPECT_TRUE(label.wordWrap());
            // The text is measured against the label's content width and a height of 1000, so
            // height does not limit the wrap; the result must then fit both dimensions.
            const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, label.contentsRect().width(), 1000),
                                                                  Qt::TextWordWrap, label.text());
            EXPECT_LE(needed.width(), label.contentsRect().width());
            EXPECT_LE(needed.height(), label.contentsRect().height());
        }
    }
}

TEST_F(CdSamples, PressingACellChoosesItAndAnotherProductForgetsIt)
{
    const LabelGeometry g = productOf(QStringLiteral("7"));
    sample(QStringLiteral("CD7"), QStringLiteral("a.cdl"), redDesign(g, 7));
    sample(QStringLiteral("CD7"), QStringLiteral("b.cdl"), redDesign(g, 7));
    TSorvaneKindForm chooser;
    const QList<TQV_SampleLabel *> cells = chooser.SampleCells();
    ASSERT_EQ(cells.size(), 2);
    // The apply button stays disabled until a cell has been pressed.
    EXPECT_FALSE(chooser.Btn_SampleSorvane->isEnabled());
    press(cells[1]);
    EXPECT_EQ(chooser.ChosenSampleFile, cells[1]->SampleFileName());
    EXPECT_TRUE(chooser.Btn_SampleSorvane->isEnabled());
    // A lowered bevel marks the chosen cell.
    EXPECT_EQ(cells[1]->BevelOuter(), PanelBevel::Lowered);
    press(cells[0]);
    EXPECT_EQ(chooser.ChosenSampleFile, cells[0]->SampleFileName());
    EXPECT_EQ(cells[0]->BevelOuter(), PanelBevel::Lowered);
    // Choosing another cell resets the bevel of the cell chosen before.
    EXPECT_EQ(cells[1]->BevelOuter(), PanelBevel::None);

    // Moving to the next product clears the chosen file, disables the button and empties the
    // column.
    chooser.LabelListBox->setCurrentRow(chooser.LabelListBox->currentRow() + 1);
    EXPECT_TRUE(chooser.ChosenSampleFile.isEmpty());
    EXPECT_FALSE(chooser.Btn_SampleSorvane->isEnabled());
    EXPECT_TRUE(chooser.SampleCells().isEmpty());
}

TEST_F(CdSamples, ApplyingASampleOpensItInTheMainWindow)
{
    const LabelGeometry g = productOf(QStringLiteral("8"));
    sample(QStringLiteral("CD8"), QStringLiteral("a.cdl"), redDesign(g, 8));
    const QString kind = ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("8"));
    TMainForm form;
    // The scripted answer runs when NewBtnClick opens the chooser modally. The static_cast relies
    // on that modal being the chooser.
    dialogs.pushModal([&kind](QDialog &d) {
        auto &chooser = static_cast<TSorvaneKindForm &>(d);
        chooser.LabelListBox->setCurrentItem(chooser.LabelListBox->findItems(kind, Qt::MatchExactly).value(0));
        ASSERT_EQ(chooser.SampleCells().size(), 1);
        press(chooser.SampleCells()[0]);
        chooser.Btn_SampleSorvane->click();
    });
    form.NewBtnClick();
    EXPECT_EQ(form.CurrentKindName, kind);
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    // The sample holds one picture on each side, and both sides are loaded.
    EXPECT_EQ(CdDesignFile::CountSideObjects(*form.ASide), 1);
    EXPECT_EQ(CdDesignFile::CountSideObjects(*form.BSide), 1);
    EXPECT_TRUE(form.CurrentFileName.isEmpty()); // a sample is opened untitled
    EXPECT_FALSE(form.DesignModified);
}

TEST_F(CdSamples, EveryShippedSampleShowsInItsProductAndOpens)
{
    // The shipped samples: two or more for every product with thumbnails,
    // with text, curved text, pictures and track lists among them.
    QDir shipped(QStringLiteral(VL_CD_SAMPLE_DIR));
    ASSERT_TRUE(shipped.exists());
    // Makes sure the program's sample folder exists before the shipped files are copied into it.
    QDir().mkpath(program + QStringLiteral("/sample"));
    for (const QString &code : shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file : QDir(shipped.filePath(code)).entryList({QStringLiteral("*.cdl")}))
            sample(code, file, [&] {
                QFile f(shipped.filePath(code + QLatin1Char('/') + file));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }());
    TMainForm form;
    TSorvaneKindForm chooser;
    QSet<QString> classes;
    int products = 0;
    for (int row = 0; row < chooser.LabelListBox->count(); ++row) {
        chooser.LabelListBox->setCurrentRow(row);
        // Products with no thumbnail type have no sample column, so they are skipped and not
        // counted.
        if (SampleThumbnailTypeOf(chooser.Geometry()) == sttNone)
            continue;
        ++products;
        const QList<TQV_SampleLabel *> cells = chooser.SampleCells();
        EXPECT_GE(cells.size(), 2) << chooser.ChosenKindName().toStdString();
        for (TQV_SampleLabel *cell : cells) {
            // The number of dialogs is noted before each open, so that any error box shown while
            // opening makes the counts differ.
            const size_t boxes = dialogs.shown().size();
            ASSERT_TRUE(form.OpenDesign(cell->SampleFileName())) << cell->SampleFileName().toStdString();
            EXPECT_EQ(dialogs.shown().size(), boxes);
            EXPECT_EQ(form.CurrentKindName, chooser.ChosenKindName());
            for (TQV_CDRForm *s : {form.ASide, form.BSide, form.Jacket, form.MiniCDR})
                for (const plat::GraphicControl *c : s->controls())
                    if (CdRecordCode(*c))
                        classes << c->className();
        }
    }
    // Exactly seven products are expected to have a thumbnail type.
    EXPECT_EQ(products, 7);
    for (const char *cls : {"TQV_TextEdit", "TQV_OstrelLabel", "TQV_DBImage", "TQV_MPListBox"})
        EXPECT_TRUE(classes.contains(QLatin1String(cls))) << cls;
}

} // namespace
