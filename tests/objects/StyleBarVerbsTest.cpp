// The style bar's verbs of every object kind under both windows' font rules:
// which kinds take a font name, size, the font dialog's font, an alignment,
// a font colour, a line gap and the font style, and what a taken size sets.
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/QV_ZipBarcode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Labels keep their bounds, barcodes take fonts, text boxes drop Hangul.
constexpr FontCommandRules kLabelRules{.barcodes = true, .dropHangulCharset = true};
// Labels and lists fit once, word art and curved text take sizes and fonts.
constexpr FontCommandRules kDiscRules{.fitOnce = true, .artAndCurvedText = true};

// Whether SetFontName, SetFontSize and AssignFont each reported its verb as taken.
struct Taken {
    bool name, size, font;
};

// One object kind with what it should take under each rule set; alignment, colour, gap and style
// do not depend on the rules and are checked once per kind.
struct KindRow {
    const char *kind;
    std::function<std::unique_ptr<plat::GraphicControl>()> make;
    Taken label; // under kLabelRules
    Taken disc;  // under kDiscRules
    bool text;   // alignment and font colour
    bool gap;
    bool style;
};

// Builds a factory for T with fixed bounds, so each verb runs on a fresh object of a known size.
template <class T>
std::function<std::unique_ptr<plat::GraphicControl>()> maker()
{
    return [] {
        auto o = std::make_unique<T>();
        o->SetBounds(10, 10, 120, 40);
        return o;
    };
}

// Under both rule sets only GuideLabel, SerialNumber, TextEdit and MPListBox take all three font
// verbs; Barcode takes name and size only under the label rules, WordArt takes the name under the
// label rules but all three under the disc rules, and OstrelLabel takes size and font only under
// the disc rules.
const KindRow kRows[] = {
    {"GuideLabel", maker<TQV_GuideLabel>(), {true, true, true}, {true, true, true}, true, false, true},
    {"SerialNumber", maker<TQV_SerialNumber>(), {true, true, true}, {true, true, true}, true, false, true},
    {"TextEdit", maker<TQV_TextEdit>(), {true, true, true}, {true, true, true}, true, true, true},
    {"MPListBox", maker<TQV_MPListBox>(), {true, true, true}, {true, true, true}, true, false, true},
    {"Barcode", maker<TQV_Barcode>(), {true, true, false}, {false, false, false}, false, false, true},
    {"2DBarcode", maker<TQV_2DBarcode>(), {false, false, false}, {false, false, false}, false, false, false},
    {"WordArt", maker<TQV_WordArt>(), {true, false, false}, {true, true, true}, false, false, false},
    {"Gradient", maker<TQV_Gradient>(), {false, false, false}, {false, false, false}, false, false, false},
    {"OstrelLabel", maker<TQV_OstrelLabel>(), {false, false, false}, {false, true, true}, false, false, false},
    {"OstrelShape", maker<TQV_OstrelShape>(), {false, false, false}, {false, false, false}, false, false, false},
    {"DBImage", maker<TQV_DBImage>(), {false, false, false}, {false, false, false}, false, false, false},
    {"ShapeTable", maker<TQV_ShapeTable>(), {false, false, false}, {false, false, false}, false, false, false},
    {"ZipBarcode", maker<TQV_ZipBarcode>(), {false, false, false}, {false, false, false}, false, false, false},
    {"PostBox", maker<TQV_PostBox>(), {false, false, false}, {false, false, false}, false, false, false},
};

// Each verb gets its own new object so an earlier verb cannot change what a later one reports; the
// returned flags, not the object state, form the result.
Taken takenUnder(const KindRow &row, const FontCommandRules &rules)
{
    plat::TFont dialogFont;
    dialogFont.SetName(QStringLiteral("DejaVu Sans"));
    dialogFont.SetSize(14);
    auto make = [&row] { return row.make(); };
    auto name = make(), size = make(), font = make();
    // SetFontSize is given 12 as the size at 100 % and 18 as the size shown at the zoom, as the
    // size test below checks.
    return {SheetObjectOf(name.get())->SetFontName(QStringLiteral("DejaVu Serif"), rules),
            SheetObjectOf(size.get())->SetFontSize(12, 18, rules),
            SheetObjectOf(font.get())->AssignFont(dialogFont, 14, rules)};
}

TEST(StyleBarVerbs, EachKindTakesTheVerbsOfItsWindowsRules)
{
    for (const KindRow &row : kRows) {
        SCOPED_TRACE(row.kind);
        // Each kind runs under both rule sets; the trace tells them apart by fitOnce, which only
        // kDiscRules sets.
        for (const auto &[rules, expected] : {std::pair{kLabelRules, row.label}, std::pair{kDiscRules, row.disc}}) {
            SCOPED_TRACE(rules.fitOnce ? "disc rules" : "label rules");
            const Taken taken = takenUnder(row, rules);
            EXPECT_EQ(taken.name, expected.name);
            EXPECT_EQ(taken.size, expected.size);
            EXPECT_EQ(taken.font, expected.font);
        }
        auto o = row.make();
        ISheetObject *verbs = SheetObjectOf(o.get());
        ASSERT_NE(verbs, nullptr);
        // Alignment and font colour are taken by the same kinds, and a taken colour must land in
        // the object's own font.
        EXPECT_EQ(verbs->SetTextAlignment(2), row.text);
        EXPECT_EQ(verbs->SetTextColor(plat::clRed), row.text);
        if (row.text) {
            EXPECT_EQ(o->Font().Color(), plat::clRed);
        }
        EXPECT_EQ(verbs->SetTextLineGap(1.5), row.gap);
        // StyleFont is null for kinds without a font style; otherwise it must point at the
        // object's own font, not at another TFont.
        EXPECT_EQ(verbs->StyleFont() != nullptr, row.style);
        if (row.style) {
            EXPECT_EQ(verbs->StyleFont(), &o->Font());
        }
    }
}

TEST(StyleBarVerbs, ATakenSizeIsShownAtTheZoomAndKeptAt100)
{
    TQV_GuideLabel label;
    TQV_TextEdit box;
    TQV_MPListBox list;
    TQV_SerialNumber serial;
    // The same four objects go through both rule sets; each SetFontSize must store 12 as
    // ImsiFontSize and 18 as the font size, and the label and list must end each pass with
    // AutoSize off.
    for (const FontCommandRules &rules : {kLabelRules, kDiscRules}) {
        SCOPED_TRACE(rules.fitOnce ? "disc rules" : "label rules");
        ASSERT_TRUE(label.SetFontSize(12, 18, rules));
        ASSERT_TRUE(box.SetFontSize(12, 18, rules));
        ASSERT_TRUE(list.SetFontSize(12, 18, rules));
        ASSERT_TRUE(serial.SetFontSize(12, 18, rules));
        EXPECT_EQ(label.ImsiFontSize(), 12);
        EXPECT_EQ(label.Font().Size(), 18);
        EXPECT_EQ(box.ImsiFontSize(), 12);
        EXPECT_EQ(box.Font().Size(), 18);
        EXPECT_EQ(list.ImsiFontSize(), 12);
        EXPECT_EQ(list.Font().Size(), 18);
        EXPECT_EQ(serial.ImsiFontSize(), 12);
        EXPECT_EQ(serial.Font().Size(), 18);
        // A one-line label fits its text only once: its AutoSize is off after.
        EXPECT_FALSE(label.AutoSize());
        EXPECT_FALSE(list.AutoSize());
    }
    // Word art keeps the size at 100 % as its font's; curved text shows the
    // zoomed size and keeps the size at 100 % as its hint.
    TQV_WordArt art;
    // Under the disc rules word art takes 12 as its font size, while curved text takes 18 and
    // keeps 12 as its hint text.
    ASSERT_TRUE(art.SetFontSize(12, 18, kDiscRules));
    EXPECT_EQ(art.Font().Size(), 12);
    TQV_OstrelLabel curved;
    ASSERT_TRUE(curved.SetFontSize(12, 18, kDiscRules));
    EXPECT_EQ(curved.Font().Size(), 18);
    EXPECT_EQ(curved.Hint(), QStringLiteral("12"));
}

TEST(StyleBarVerbs, OnlyTheLabelRulesDropATextBoxsHangulCharset)
{
    // Each case starts a text box with charset 129; after SetFontName the label rules leave
    // DEFAULT_CHARSET and the disc rules keep 129, while the name changes under both.
    for (const auto &[rules, charset] : {std::pair{kLabelRules, int(plat::DEFAULT_CHARSET)}, std::pair{kDiscRules, 129}}) {
        TQV_TextEdit box;
        box.Font().SetCharset(plat::TFontCharset(129));
        ASSERT_TRUE(box.SetFontName(QStringLiteral("DejaVu Serif"), rules));
        EXPECT_EQ(box.Font().Name(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(int(box.Font().Charset()), charset);
    }
}

} // namespace
