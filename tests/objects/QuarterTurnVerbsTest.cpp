// The quarter turn and the style bar's read-back of every object kind: which
// kinds turn under each window's rules, where they land, what each keeps of
// the turn, and what the style bar is shown of each.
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

namespace quarterturnverbs {

// Labels and tables turn, a line's start side follows the direction.
constexpr QuarterTurnRules kLabelRules{.labelsAndTables = true, .startSideFollowsTurn = true};
// Labels and tables stay, start sides move alike, text boxes render again.
constexpr QuarterTurnRules kDiscRules{.renderTextBox = true};

// Every maker places its object here: 120 x 40, centred at (70, 30).
constexpr QRect kBefore(10, 10, 120, 40);
// Centre (70, 30) kept.
constexpr QRect kTurned(50, -30, 40, 120);

using R = QuarterTurnResult;
using Make = std::function<std::unique_ptr<plat::GraphicControl>()>;
// What a kind keeps of a turn (angle, escapement, start side, rows and
// columns), or null when it keeps nothing.
using State = std::function<int(plat::GraphicControl &)>;

// Returns a factory that creates a fresh T at kBefore and then runs setUp, when one is given, for
// kind-specific properties; each call makes a new object.
template <class T>
Make maker(std::function<void(T &)> setUp = {})
{
    return [setUp] {
        auto o = std::make_unique<T>();
        o->SetBounds(kBefore.x(), kBefore.y(), kBefore.width(), kBefore.height());
        if (setUp)
            setUp(*o);
        return o;
    };
}

// Wraps a typed reader as a State; the reference dynamic_cast throws std::bad_cast when the object
// is not a T, so each row's State must fit its Make.
template <class T>
State state(int (*of)(const T &))
{
    return [of](plat::GraphicControl &c) { return of(dynamic_cast<T &>(c)); };
}

// Shapes start at spTop, so a change of start side after a turn shows up in the kept state.
const auto shapeOf = [](TQVMultiShapeType kind) {
    return maker<TQV_OstrelShape>([kind](TQV_OstrelShape &s) {
        s.SetShape(kind);
        s.SetStartType(spTop);
    });
};
const State startSide = state<TQV_OstrelShape>([](const TQV_OstrelShape &s) { return int(s.StartType()); });
const State angle = state<TQV_Gradient>([](const TQV_Gradient &g) { return g.Angle(); });
const State escapement = state<TQV_GuideLabel>([](const TQV_GuideLabel &l) { return l.Escapement(); });

// left and right are compared only when the result is R::Turned; for any other result the state
// before the turn is expected.
struct Turned {
    R result;
    int left, right; // the state after a turn that way
};

struct TurnRow {
    const char *kind;
    Make make;
    State kept;
    Turned label; // under kLabelRules
    Turned disc;  // under kDiscRules
};

// ShapeTable's 2 rows and 5 columns read as 25, and a turn under label rules swaps them to 52
// either way; lines, double lines and triangles under label rules give spLeft for left and spRight
// for right, and under disc rules spLeft both ways; rectangles and slanted triangles stay spTop.
const TurnRow kTurnRows[] = {
    {"TextEdit", maker<TQV_TextEdit>([](TQV_TextEdit &b) { b.SetAutoSize(true); }),
     state<TQV_TextEdit>([](const TQV_TextEdit &b) { return b.Angle(); }), {R::Turned, 90, 270},
     {R::Turned, 90, 270}},
    {"WordArt", maker<TQV_WordArt>(), angle, {R::Turned, 90, 270}, {R::Turned, 90, 270}},
    {"Gradient", maker<TQV_Gradient>(), angle, {R::Turned, 90, 270}, {R::Turned, 90, 270}},
    {"GuideLabel", maker<TQV_GuideLabel>(), escapement, {R::Turned, 90, 270}, {R::NotTurned, 0, 0}},
    {"SerialNumber", maker<TQV_SerialNumber>(), escapement, {R::Turned, 90, 270}, {R::NotTurned, 0, 0}},
    {"ShapeTable", maker<TQV_ShapeTable>([](TQV_ShapeTable &t) {
         t.SetRows(2);
         t.SetColumns(5);
     }),
     state<TQV_ShapeTable>([](const TQV_ShapeTable &t) { return t.Rows() * 10 + t.Columns(); }),
     {R::Turned, 52, 52}, {R::NotTurned, 25, 25}},
    {"line", shapeOf(mstLine), startSide, {R::Turned, spLeft, spRight}, {R::Turned, spLeft, spLeft}},
    {"double line", shapeOf(mstDLine), startSide, {R::Turned, spLeft, spRight}, {R::Turned, spLeft, spLeft}},
    {"triangle", shapeOf(mstTriAngle), startSide, {R::Turned, spLeft, spRight}, {R::Turned, spLeft, spLeft}},
    {"rectangle", shapeOf(mstRectangle), startSide, {R::Turned, spTop, spTop}, {R::Turned, spTop, spTop}},
    {"slanted triangle", shapeOf(mstTriAngleLean), startSide, {R::Turned, spTop, spTop}, {R::Turned, spTop, spTop}},
    {"DBImage", maker<TQV_DBImage>(), nullptr, {R::AskWindow, 0, 0}, {R::AskWindow, 0, 0}},
    {"MPListBox", maker<TQV_MPListBox>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
    {"OstrelLabel", maker<TQV_OstrelLabel>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
    {"Barcode", maker<TQV_Barcode>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
    {"2DBarcode", maker<TQV_2DBarcode>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
    {"ZipBarcode", maker<TQV_ZipBarcode>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
    {"PostBox", maker<TQV_PostBox>(), nullptr, {R::NotTurned, 0, 0}, {R::NotTurned, 0, 0}},
};

QRect boundsOf(const plat::GraphicControl &c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

TEST(QuarterTurnVerbs, EachKindTurnsByItsWindowsRules)
{
    // Every row is tried under both rule sets and in both directions, each time on a new object,
    // so no turn carries into the next.
    for (const TurnRow &row : kTurnRows) {
        SCOPED_TRACE(row.kind);
        for (const auto &[rules, expected] : {std::pair{kLabelRules, row.label}, std::pair{kDiscRules, row.disc}}) {
            SCOPED_TRACE(rules.labelsAndTables ? "label rules" : "disc rules");
            for (const bool toLeft : {true, false}) {
                SCOPED_TRACE(toLeft ? "left" : "right");
                auto o = row.make();
                const QRect before = boundsOf(*o);
                // Rows without a State record 0 and check only the result and the bounds.
                const int stateBefore = row.kept ? row.kept(*o) : 0;
                EXPECT_EQ(SheetObjectOf(o.get())->TurnQuarter(toLeft, rules), expected.result);
                // Only a turned object moves; a picture is the window's.
                EXPECT_EQ(boundsOf(*o), expected.result == R::Turned ? QuarterTurnedBounds(before) : before);
                if (row.kept) {
                    // A turned object must hold its row's left or right value; any other result
                    // must leave the state read before the turn.
                    EXPECT_EQ(row.kept(*o), expected.result == R::Turned ? (toLeft ? expected.left : expected.right)
                                                                          : stateBefore);
                }
            }
        }
    }
}

// A turned text or label no longer fits its bounds to its text.
TEST(QuarterTurnVerbs, TurnedTextsKeepTheirBounds)
{
    TQV_TextEdit box;
    TQV_GuideLabel label;
    box.SetAutoSize(true);
    label.SetAutoSize(true);
    // The text box turns under disc rules and the label under label rules, the sets under which
    // kTurnRows turns each kind.
    ASSERT_EQ(box.TurnQuarter(true, kDiscRules), R::Turned);
    ASSERT_EQ(label.TurnQuarter(false, kLabelRules), R::Turned);
    EXPECT_FALSE(box.AutoSize());
    EXPECT_FALSE(label.AutoSize());
}

TEST(QuarterTurnVerbs, TurnedBoundsKeepTheCentre)
{
    struct Row {
        const char *name;
        QRect before, after;
    };
    // The rows fit rounding each half size to even: 5 x 3 has halves 2.5 → 2 and 1.5 → 2, so its
    // centre is (2, 2), and the turned 3 x 5 has the same rounded halves, giving origin (0, 0);
    // for 7 x 4 the centre is (4, 2) and the turned 4 x 7 starts at (4 - 2, 2 - 4) = (2, -2).
    const Row rows[] = {
        {"wide", kBefore, kTurned},
        {"odd sizes round halves to even", {0, 0, 5, 3}, {0, 0, 3, 5}},
        {"square", {4, 4, 10, 10}, {4, 4, 10, 10}},
        {"a half rounds to even", {0, 0, 7, 4}, {2, -2, 4, 7}},
        {"negative", {-20, -10, 8, 2}, {-17, -13, 2, 8}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QuarterTurnedBounds(row.before), row.after);
    }
}

// Builds the expected look of a shape; all other fields keep StyleBarLook's defaults, which the
// test compares too.
StyleBarLook shapeLook(plat::TColor fill, plat::TColor line, int kind)
{
    StyleBarLook look;
    look.kind = StyleBarLook::Shape;
    look.fillColor = fill, look.lineColor = line, look.shapeKind = kind;
    return look;
}

// Builds the expected look of text; without a line gap, hasLineGap is expected false and the gap
// 0.
StyleBarLook textLook(double sizeAt100, int alignment, bool hasLineGap = false, double lineGap = 0)
{
    StyleBarLook look;
    look.kind = StyleBarLook::Text;
    look.sizeAt100 = sizeAt100, look.alignment = alignment, look.hasLineGap = hasLineGap, look.lineGap = lineGap;
    return look;
}

struct LookRow {
    const char *kind;
    Make make;
    StyleBarLook expected; // font: the object's own when Text
};

// Alignment is compared as a number: taCenter is expected as 2, taRightJustify as 1, and the
// serial number's default as 0; rows with {} expect a default StyleBarLook in every field.
const LookRow kLookRows[] = {
    {"OstrelShape", maker<TQV_OstrelShape>([](TQV_OstrelShape &s) {
         s.SetShape(mstEllipse);
         s.Brush().SetColor(plat::clRed);
         s.Pen().SetColor(plat::clBlue);
     }),
     shapeLook(plat::clRed, plat::clBlue, mstEllipse)},
    {"TextEdit", maker<TQV_TextEdit>([](TQV_TextEdit &b) {
         b.SetImsiFontSize(14.5);
         b.SetAlignMent(taCenter);
         b.SetLineGap(2.5);
     }),
     textLook(14.5, 2, true, 2.5)},
    {"GuideLabel", maker<TQV_GuideLabel>([](TQV_GuideLabel &l) {
         l.SetImsiFontSize(9);
         l.SetAlignment(taRightJustify);
     }),
     textLook(9, 1)},
    {"SerialNumber", maker<TQV_SerialNumber>([](TQV_SerialNumber &n) { n.SetImsiFontSize(11); }), textLook(11, 0)},
    // Word art: its font and size, centred (the caption fills its box).
    {"WordArt", maker<TQV_WordArt>([](TQV_WordArt &a) {
         // The font is copied, resized to 20 and set back as a whole.
         plat::TFont f(a.Font());
         f.SetSize(20);
         a.SetFont(f);
     }),
     textLook(20, 2)},
    {"Gradient", maker<TQV_Gradient>(), {}},
    {"ShapeTable", maker<TQV_ShapeTable>(), {}},
    {"DBImage", maker<TQV_DBImage>(), {}},
    {"MPListBox", maker<TQV_MPListBox>(), {}},
    {"OstrelLabel", maker<TQV_OstrelLabel>(), {}},
    {"Barcode", maker<TQV_Barcode>(), {}},
    {"2DBarcode", maker<TQV_2DBarcode>(), {}},
    {"ZipBarcode", maker<TQV_ZipBarcode>(), {}},
    {"PostBox", maker<TQV_PostBox>(), {}},
};

TEST(StyleBarLookVerb, EachKindShowsItsOwnLook)
{
    for (const LookRow &row : kLookRows) {
        SCOPED_TRACE(row.kind);
        auto o = row.make();
        const StyleBarLook look = SheetObjectOf(o.get())->StyleBarShows();
        const StyleBarLook &want = row.expected;
        // The remaining checks assume the kind matched, so a wrong kind stops this row.
        ASSERT_EQ(look.kind, want.kind);
        EXPECT_EQ(look.fillColor, want.fillColor);
        EXPECT_EQ(look.lineColor, want.lineColor);
        EXPECT_EQ(look.shapeKind, want.shapeKind);
        // Fonts are compared by address: a Text look must point at the object's own font, and
        // every other look at none.
        EXPECT_EQ(look.font, want.kind == StyleBarLook::Text ? &o->Font() : nullptr);
        // sizeAt100 and lineGap are doubles compared exactly, so 14.5 and 2.5 must come back
        // unrounded.
        EXPECT_EQ(look.sizeAt100, want.sizeAt100);
        EXPECT_EQ(look.alignment, want.alignment);
        EXPECT_EQ(look.hasLineGap, want.hasLineGap);
        EXPECT_EQ(look.lineGap, want.lineGap);
    }
}

} // namespace quarterturnverbs
