/*
 * Pixel-exact tests of THRuler and TVRuler. A ruler is rendered over magenta, and every tick and
 * number is compared with positions computed independently from 96 pixels per inch. The fixture
 * asserts that screen resolution and the ruler font's digit sizes first, because every expected
 * placement is worked out for them. Other tests cover the defaults, how zoom and ratio relate,
 * which edges each ruler may align to, repainting only on real changes, and which properties are
 * streamed.
 */
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/Numbers.h"
#include "platform/PublishedProperties.h"
#include "sheet/Rulers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Tick checks cover the 21 rows next to the inner edge, and number checks cover the rest, so a
// 40-pixel ruler keeps the two areas apart.
constexpr int kThick = 40; // thick enough that numbers and ticks never meet
constexpr int kLong = 400;

QImage render(plat::GraphicControl &c)
{
    // Magenta shows up as wrong wherever the ruler leaves a pixel unpainted.
    QImage img(c.Width(), c.Height(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    c.PaintTo(p, 0, 0);
    return img;
}

// A white ruler with a white outline, so only ticks and numbers show.
template <class R>
void plainRuler(R &r, Rulers::TMeasureUnit unit, Rulers::TMeasurePos pos = Rulers::mpRight)
{
    // Horizontal rulers run along x and vertical ones along y; both get the same length and
    // thickness.
    if constexpr (std::is_same_v<R, THRuler>)
        r.SetBounds(0, 0, kLong, kThick);
    else
        r.SetBounds(0, 0, kThick, kLong);
    r.SetColor(plat::clWhite);
    r.SetOutlineColor(plat::clWhite);
    r.SetMeasureUnit(unit);
    r.SetMeasurePos(pos);
}

struct Tick {
    int pos;
    // A k of 4 is the longest tick, 18 pixels drawn.
    int k; // length in steps of 5 pixels
};
struct Number {
    QPoint at;
    QString text;
};

plat::TFont rulerFont()
{
    // Same name and size as a new ruler's font, as CreateValues checks.
    plat::TFont f;
    f.SetName(QStringLiteral("굴림"));
    f.SetSize(6);
    return f;
}

QSize textSize(const QString &text)
{
    plat::MeasureCanvas mc;
    mc.Font().Assign(rulerFont());
    return mc.TextExtent(text);
}

// The text as the ruler's font draws it at a point on white.
QImage referenceText(QSize size, const Number &n)
{
    // The text is drawn at the same point on a white image of the same size. A pixel-for-pixel
    // comparison then checks both the position and the glyphs.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Canvas c(&img);
    c.Font().Assign(rulerFont());
    // A white brush keeps any text background white, matching the ruler's white face.
    c.Brush().SetColor(plat::clWhite);
    c.TextOut(n.at.x(), n.at.y(), n.text);
    c.end();
    return img;
}

// Checks every tick (position along the ruler, length from the inner edge)
// and that the numbers, and nothing else, stand where given.
void checkRuler(const QImage &img, bool vertical, const std::vector<Tick> &ticks,
                const std::vector<Number> &numbers)
{
    const int length = vertical ? img.height() : img.width();
    const int thick = vertical ? img.width() : img.height();
    // c: distance across the ruler from its outer edge.
    auto px = [&](int p, int c) { return vertical ? img.pixel(c, p) : img.pixel(p, c); };
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);

    // 0 means no tick; a later tick at the same position replaces an earlier one, and ticks
    // outside the ruler are dropped.
    std::vector<int> kAt(length, 0);
    for (const Tick &t : ticks)
        if (t.pos >= 0 && t.pos < length)
            kAt[t.pos] = t.k;
    for (int p = 0; p < length; ++p) {
        const int k = kAt[p];
        // Every tick is drawn from 2 pixels inside the inner edge towards
        // the outer one, without its last pixel.
        for (int c = thick - 21; c < thick; ++c) {
            // For thickness 40 and k 2, rows 31 to 38 are black, rows 39 and 19 to 30 white.
            const bool inTick = k > 0 && c >= thick - 5 * k + 1 && c <= thick - 2;
            ASSERT_EQ(px(p, c), inTick ? black : white)
                << (vertical ? "y " : "x ") << p << " depth " << thick - c << " k " << k;
        }
    }

    QRegion numberArea;
    for (const Number &n : numbers) {
        const QRect r(n.at, textSize(n.text));
        const QImage ref = referenceText(img.size(), n);
        bool inked = false;
        // The text's rect must match the reference exactly; pixels falling outside the image are
        // skipped so numbers at an edge can be checked.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                if (!img.rect().contains(x, y))
                    continue;
                inked = inked || ref.pixel(x, y) != white;
                ASSERT_EQ(img.pixel(x, y), ref.pixel(x, y)) << n.text.toStdString() << " at " << x << "," << y;
            }
        // The reference must contain some ink, so an empty or blank text cannot pass by matching
        // the white background.
        EXPECT_TRUE(inked) << n.text.toStdString();
        numberArea += r;
    }
    // Nothing else between the outer edge and the longest tick.
    for (int p = 0; p < length; ++p)
        for (int c = 0; c < thick - 21; ++c) {
            const QPoint at = vertical ? QPoint(c, p) : QPoint(p, c);
            if (!numberArea.contains(at)) {
                ASSERT_EQ(px(p, c), white) << "stray ink at " << at.x() << "," << at.y();
            }
        }
}

// Millimetre ticks computed from the definition: the 0 mark at the margin
// (unscaled when locked), mark i at (margin + i mm) x ratio.
std::vector<int> millimetreMarks(double marginMm, double ratio, bool locked, int length)
{
    // 96 / 25.4 is about 3.78 pixels per mm. With margin 10 and ratio 2, locked: mark 0 is
    // Round(37.8) = 38 and mark 1 is Round(41.57 x 2) = 83. Unlocked: mark 0 is Round(75.6) = 76.
    // Marks stop at the first one at or past length.
    std::vector<int> out;
    const double base = 96 / 25.4 * marginMm;
    for (int i = 0;; ++i) {
        const double v = base + i * 96 / 25.4;
        const int pos = i == 0 && locked ? plat::Round(v) : plat::Round(v * ratio);
        if (pos >= length)
            break;
        out.push_back(pos);
    }
    return out;
}

std::vector<Tick> millimetreTicks(const std::vector<int> &marks)
{
    std::vector<Tick> t;
    for (int i = 0; i < int(marks.size()); ++i)
        t.push_back({marks[i], 1 + (i % 5 == 0) + (i % 10 == 0)});
    return t;
}

QString mmText(int i)
{
    // The label is the centimetre count, so mark 20 reads "2".
    return QString::number(i / 10);
}

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Rulers::screenPixelsPerInch(), 96);
        // The placements below are worked out for these sizes.
        ASSERT_EQ(textSize(QStringLiteral("0")).width(), 5);
        ASSERT_EQ(textSize(QStringLiteral("1")).width(), 5);
        ASSERT_EQ(textSize(QStringLiteral("1")).height(), 9);
    }
};

} // namespace

TEST_F(RulerTest, CreateValues)
{
    THRuler h;
    // The vertical ruler's default size differs from the horizontal one's.
    EXPECT_EQ(h.BoundsRect(), QRect(0, 0, 768, 18));
    EXPECT_EQ(h.Color(), plat::clYellow);
    EXPECT_EQ(h.Font().Name(), QStringLiteral("굴림"));
    EXPECT_EQ(h.Font().Size(), 6);
    EXPECT_EQ(h.MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(h.LeadIn(), 0);
    EXPECT_EQ(h.HRulerRatio(), 1.0);
    EXPECT_EQ(h.HZoomPercent(), 0);
    EXPECT_EQ(h.MeasurePos(), Rulers::mpTop);
    EXPECT_EQ(h.OutlineColor(), plat::clBlack);
    EXPECT_EQ(h.LeftMargin(), 0.0);
    EXPECT_TRUE(h.LeftLockFlag());
    EXPECT_EQ(h.AlignHRuler(), plat::alNone);

    TVRuler v;
    EXPECT_EQ(v.BoundsRect(), QRect(0, 0, 16, 1008));
    EXPECT_EQ(v.Color(), plat::clYellow);
    EXPECT_EQ(v.MeasureUnit(), Rulers::muInch);
    EXPECT_EQ(v.VRulerRatio(), 1.0);
    EXPECT_EQ(v.VZoomPercent(), 0);
    EXPECT_EQ(v.AlignVRuler(), plat::alNone);
}

TEST_F(RulerTest, BackgroundAndOutline)
{
    THRuler r;
    r.SetBounds(0, 0, 100, 20);
    r.SetOutlineColor(plat::clRed);
    const QImage img = render(r);
    EXPECT_EQ(img.pixelColor(50, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(99, 15), QColor(255, 0, 0)); // the "1" at x 98 covers rows 3 to 11
    EXPECT_EQ(img.pixelColor(50, 19), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(50, 5), QColor(255, 255, 0)); // yellow inside
    EXPECT_EQ(img.pixelColor(0, 17), QColor(0, 0, 0));     // the 0 inch tick over the outline
}

TEST_F(RulerTest, HorizontalMillimetres)
{
    // Ticks every 3.78 pixels rounded one by one; numbers 0, 1, 2 ... every
    // 10 mm, 2 pixels right of their tick.
    THRuler r;
    plainRuler(r, Rulers::muMilimeter);
    // With no margin and ratio 1, marks 0 to 105 fit in 400 pixels.
    const std::vector<int> marks = millimetreMarks(0, 1, true, kLong);
    ASSERT_EQ(marks.size(), 106u);
    EXPECT_EQ(std::vector<int>(marks.begin(), marks.begin() + 6), (std::vector<int>{0, 4, 8, 11, 15, 19}));
    std::vector<Number> numbers;
    for (int i = 0; i < int(marks.size()); i += 10)
        numbers.push_back({{marks[i] + 2, 3}, mmText(i)});
    ASSERT_EQ(numbers.size(), 11u); // 0 .. 10
    checkRuler(render(r), false, millimetreTicks(marks), numbers);
}

TEST_F(RulerTest, HorizontalInches)
{
    // Ticks every 96 div 12 = 8 pixels from LeadIn, 5/10/15/20 long;
    // numbers 1, 2 ... (no 0) at (x + 2, 3); ratio and margin play no part.
    for (int leadIn : {0, 5}) {
        SCOPED_TRACE(leadIn);
        THRuler r;
        plainRuler(r, Rulers::muInch);
        r.SetLeadIn(leadIn);
        // Zoom and margin are set only to show that the inch scale ignores them.
        r.SetHZoomPercent(200);
        r.SetLeftMargin(30);
        std::vector<Tick> ticks;
        std::vector<Number> numbers;
        for (int i = 0, x = leadIn; x < kLong; ++i, x += 8) {
            // i = 12 gives 1 + 1 + 1 + 1 = 4, i = 6 gives 3, i = 3 gives 2. Each twelfth tick is
            // one inch, labelled from 1.
            ticks.push_back({x, 1 + (i % 3 == 0) + (i % 6 == 0) + (i % 12 == 0)});
            if (i > 0 && i % 12 == 0)
                numbers.push_back({{x + 2, 3}, QString::number(i / 12)});
        }
        EXPECT_EQ(ticks[12].k, 4);
        EXPECT_EQ(ticks[6].k, 3);
        EXPECT_EQ(ticks[3].k, 2);
        ASSERT_EQ(numbers.size(), 4u);
        checkRuler(render(r), false, ticks, numbers);
    }
}

TEST_F(RulerTest, LeftLockFlagKeepsTheZeroMarkUnscaled)
{
    // Margin 10 mm = 37.8 px; ratio 2 puts every later mark at twice its
    // distance, and the 0 mark too unless locked.
    struct Case {
        bool locked;
        int zero, one;
    };
    // Locking changes only mark 0, 38 against 76. Mark 1 is 83 either way.
    for (const Case c : {Case{true, 38, 83}, Case{false, 76, 83}}) {
        SCOPED_TRACE(c.locked);
        THRuler r;
        plainRuler(r, Rulers::muMilimeter);
        r.SetLeftMargin(10);
        r.SetHZoomPercent(200);
        r.SetLeftLockFlag(c.locked);
        const std::vector<int> marks = millimetreMarks(10, 2, c.locked, kLong);
        ASSERT_GE(marks.size(), 2u);
        EXPECT_EQ(marks[0], c.zero);
        EXPECT_EQ(marks[1], c.one);
        std::vector<Number> numbers;
        for (int i = 0; i < int(marks.size()); i += 10)
            numbers.push_back({{marks[i] + 2, 3}, mmText(i)});
        checkRuler(render(r), false, millimetreTicks(marks), numbers);
    }
}

TEST_F(RulerTest, HorizontalNumberPlacement)
{
    // w = Round(text width / 2): 2 for a digit 5 pixels wide (halves to
    // even), 5 for "10".
    struct Case {
        Rulers::TMeasurePos pos;
        std::function<int(int w)> dx;
        int digitDx;
    };
    const Case cases[] = {
        {Rulers::mpTop, [](int w) { return -w; }, -2},
        {Rulers::mpLeft, [](int w) { return -2 * w - 2; }, -6},
        {Rulers::mpRight, [](int) { return 2; }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.pos));
        // Round(2.5) is 2. The numbers then sit at -2 (centred), -6 (left of the tick) or +2
        // (right of it).
        EXPECT_EQ(c.dx(plat::Round(5 / 2.0)), c.digitDx);
        THRuler r;
        plainRuler(r, Rulers::muMilimeter, c.pos);
        r.SetLeftMargin(3); // keeps the 0 of mpTop and mpLeft inside the ruler
        const std::vector<int> marks = millimetreMarks(3, 1, true, kLong);
        std::vector<Number> numbers;
        for (int i = 0; i < int(marks.size()); i += 10) {
            // Each label's own width sets w, so the two-digit "10" is shifted differently from
            // single digits.
            const int w = plat::Round(textSize(mmText(i)).width() / 2.0);
            numbers.push_back({{marks[i] + c.dx(w), 3}, mmText(i)});
        }
        ASSERT_EQ(numbers.back().text, QStringLiteral("10"));
        checkRuler(render(r), false, millimetreTicks(marks), numbers);
    }
}

TEST_F(RulerTest, VerticalMillimetresAndNumberPlacement)
{
    // Digits are 9 pixels high: h = Round(4.5) = 4; numbers at x = 3.
    struct Case {
        Rulers::TMeasurePos pos;
        int dy;
    };
    // With h = 4: mpTop centres the label on the tick (-h), mpLeft puts it 2 below, mpRight puts
    // it 2h above.
    for (const Case c : {Case{Rulers::mpTop, -4}, Case{Rulers::mpLeft, 2}, Case{Rulers::mpRight, -8}}) {
        SCOPED_TRACE(int(c.pos));
        TVRuler r;
        plainRuler(r, Rulers::muMilimeter, c.pos);
        r.SetLeftMargin(3);
        r.SetVZoomPercent(150);
        r.SetLeftLockFlag(false);
        const std::vector<int> marks = millimetreMarks(3, 1.5, false, kLong);
        std::vector<Number> numbers;
        for (int i = 0; i < int(marks.size()); i += 10)
            numbers.push_back({{3, marks[i] + c.dy}, mmText(i)});
        checkRuler(render(r), true, millimetreTicks(marks), numbers);
    }
}

TEST_F(RulerTest, VerticalInches)
{
    TVRuler r;
    plainRuler(r, Rulers::muInch);
    std::vector<Tick> ticks;
    std::vector<Number> numbers;
    for (int i = 0, y = 0; y < kLong; ++i, y += 8) {
        ticks.push_back({y, 1 + (i % 3 == 0) + (i % 6 == 0) + (i % 12 == 0)});
        if (i > 0 && i % 12 == 0)
            numbers.push_back({{1, y - 11}, QString::number(i / 12)});
    }
    checkRuler(render(r), true, ticks, numbers);
}

TEST_F(RulerTest, ZoomSetsTheRatioButNotTheOtherWayRound)
{
    THRuler h;
    // Setting the zoom sets the ratio to percent / 100. Setting the ratio leaves the zoom as it
    // was.
    h.SetHZoomPercent(150);
    EXPECT_EQ(h.HRulerRatio(), 1.5);
    h.SetHRulerRatio(2.0);
    EXPECT_EQ(h.HZoomPercent(), 150);
    // The same zoom again is no change: the ratio stays.
    h.SetHZoomPercent(150);
    EXPECT_EQ(h.HRulerRatio(), 2.0);
    h.SetHZoomPercent(60);
    EXPECT_EQ(h.HRulerRatio(), 0.6);

    TVRuler v;
    v.SetVZoomPercent(250);
    EXPECT_EQ(v.VRulerRatio(), 2.5);
    v.SetVRulerRatio(0.8);
    EXPECT_EQ(v.VZoomPercent(), 250);
}

TEST_F(RulerTest, ANonPositiveRatioDrawsOnlyTheFirstMark)
{
    THRuler r;
    plainRuler(r, Rulers::muMilimeter);
    // With ratio 0 and no lock, the margin and every later mark scale to 0. Only one 3-long tick
    // at 0 and the label "0" at (2, 3) appear.
    r.SetLeftLockFlag(false);
    r.SetLeftMargin(5);
    r.SetHRulerRatio(0);
    checkRuler(render(r), false, {{0, 3}}, {{{2, 3}, QStringLiteral("0")}});
}

TEST_F(RulerTest, AlignmentAcceptsOnlyItsOwnEdges)
{
    plat::ControlContainer parent;
    parent.SetBounds(0, 0, 300, 200);
    auto *h = new THRuler;
    h->SetParent(&parent);
    h->SetBounds(10, 50, 100, 18);
    // An edge a ruler does not accept leaves the alignment at alNone and the bounds untouched.
    for (plat::TAlign a : {plat::alLeft, plat::alRight, plat::alClient, plat::alCustom}) {
        h->SetAlignHRuler(a);
        EXPECT_EQ(h->AlignHRuler(), plat::alNone);
        EXPECT_EQ(h->BoundsRect(), QRect(10, 50, 100, 18));
    }
    h->SetAlignHRuler(plat::alBottom);
    EXPECT_EQ(h->AlignHRuler(), plat::alBottom);
    // Bottom alignment spans the parent's width and sits at 200 - 18 = 182.
    EXPECT_EQ(h->BoundsRect(), QRect(0, 182, 300, 18));
    h->SetAlignHRuler(plat::alTop);
    EXPECT_EQ(h->BoundsRect(), QRect(0, 0, 300, 18));

    auto *v = new TVRuler;
    v->SetParent(&parent);
    v->SetBounds(40, 10, 16, 100);
    for (plat::TAlign a : {plat::alTop, plat::alBottom, plat::alClient}) {
        v->SetAlignVRuler(a);
        EXPECT_EQ(v->AlignVRuler(), plat::alNone);
        EXPECT_EQ(v->BoundsRect(), QRect(40, 10, 16, 100));
    }
    v->SetAlignVRuler(plat::alRight);
    // Right alignment spans the parent's height and sits at 300 - 16 = 284.
    EXPECT_EQ(v->BoundsRect(), QRect(284, 0, 16, 200));
}

namespace {

// Counts the paints of a container widget.
class PaintCounter : public QObject {
public:
    int count = 0;
    // Returns false so the paint still happens; the filter only counts.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void settle()
{
    // Several passes flush updates that were queued while earlier events were handled.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(RulerTest, SettersRepaintOnlyOnChange)
{
    plat::ControlContainer host;
    host.SetBounds(0, 0, 300, 40);
    // The ruler paints inside the host's widget, so the host's paint events stand for the ruler's
    // repaints.
    QWidget *w = host.createWidget();
    auto *r = new THRuler;
    r->SetParent(&host);
    w->show();
    PaintCounter counter;
    w->installEventFilter(&counter);

    const std::vector<std::pair<const char *, std::function<void()>>> setters = {
        {"MeasureUnit", [r] { r->SetMeasureUnit(Rulers::muMilimeter); }},
        {"MeasurePos", [r] { r->SetMeasurePos(Rulers::mpLeft); }},
        {"OutlineColor", [r] { r->SetOutlineColor(plat::clRed); }},
        {"LeftMargin", [r] { r->SetLeftMargin(2.5); }},
        {"LeftLockFlag", [r] { r->SetLeftLockFlag(false); }},
        {"LeadIn", [r] { r->SetLeadIn(3); }},
        {"HRulerRatio", [r] { r->SetHRulerRatio(1.25); }},
        {"HZoomPercent", [r] { r->SetHZoomPercent(80); }},
        {"Color", [r] { r->SetColor(plat::clWhite); }},
        {"Font", [r] { r->Font().SetSize(9); }},
    };
    // Each setter runs twice: the first call changes the value and must repaint, the second sets
    // the same value and must not.
    for (const auto &[name, set] : setters) {
        SCOPED_TRACE(name);
        settle();
        counter.count = 0;
        set();
        settle();
        EXPECT_GE(counter.count, 1);
        counter.count = 0;
        set();
        settle();
        EXPECT_EQ(counter.count, 0);
    }

    // Fonts installed or removed on the system.
    settle();
    counter.count = 0;
    // A change to the system font database must also repaint the ruler.
    emit static_cast<QGuiApplication *>(QCoreApplication::instance())->fontDatabaseChanged();
    settle();
    EXPECT_GE(counter.count, 1);
}

// ------------------------------------------------------------------ streams

namespace {

QStringList streamedNames(const plat::Component &c)
{
    QByteArray bytes = plat::componentToBytes(c);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QStringList names;
    for (const plat::StreamProperty &p : plat::readComponentData(buf).properties)
        if (!p.name.startsWith(QLatin1String("Font.")))
            names << p.name;
    return names;
}

} // namespace

// The stored defaults that decide what is written can differ from what the constructor sets.
TEST_F(RulerTest, StreamWritesWhatDiffersFromTheStoredDefaults)
{
    // Width 768 and the yellow colour are defaults; the constructed height
    // 18 and zoom 0 are not.
    EXPECT_EQ(streamedNames(THRuler()),
              (QStringList{"Left", "Top", "Height", "LeadIn", "HRulerRatio", "HZoomPercent"}));
    EXPECT_EQ(streamedNames(TVRuler()), (QStringList{"Left", "Top", "Width", "VRulerRatio", "VZoomPercent"}));

    THRuler h;
    h.SetAlignHRuler(plat::alTop);
    h.SetColor(plat::clWhite);
    h.SetMeasureUnit(Rulers::muMilimeter);
    h.SetMeasurePos(Rulers::mpRight);
    h.SetOutlineColor(plat::clWhite);
    h.SetLeftMargin(1.5);
    h.SetLeftLockFlag(false);
    EXPECT_EQ(streamedNames(h),
              (QStringList{"Left", "Top", "Height", "AlignHRuler", "Color", "MeasureUnit", "LeadIn",
                           "HRulerRatio", "HZoomPercent", "MeasurePos", "OutlineColor", "LeftMargin",
                           "LeftLockFlag"}));
}

TEST_F(RulerTest, StreamRoundTrip)
{
    // Registration lets componentFromBytes create the right ruler class from its streamed class
    // name.
    RegisterRulerClasses();
    THRuler h;
    h.setName(QStringLiteral("HRuler1"));
    h.SetBounds(3, 4, 2000, 20);
    h.SetColor(plat::clWhite);
    h.Font().SetName(QStringLiteral("Arial"));
    h.Font().SetHeight(-8);
    h.SetMeasureUnit(Rulers::muMilimeter);
    h.SetLeadIn(7);
    h.SetHZoomPercent(150);
    h.SetMeasurePos(Rulers::mpRight);
    h.SetOutlineColor(plat::clWhite);
    h.SetLeftMargin(12.5);
    h.SetLeftLockFlag(false);

    // With no target object, the reader creates a new component that the caller then owns.
    std::unique_ptr<plat::Component> made(plat::componentFromBytes(plat::componentToBytes(h), nullptr));
    auto *back = dynamic_cast<THRuler *>(made.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), QStringLiteral("HRuler1"));
    EXPECT_EQ(back->BoundsRect(), QRect(3, 4, 2000, 20));
    EXPECT_EQ(back->Color(), plat::clWhite);
    EXPECT_EQ(back->Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(back->Font().Height(), -8);
    EXPECT_EQ(back->MeasureUnit(), Rulers::muMilimeter);
    EXPECT_EQ(back->LeadIn(), 7);
    EXPECT_EQ(back->HZoomPercent(), 150);
    // The ratio read back follows the streamed zoom, 150 / 100.
    EXPECT_EQ(back->HRulerRatio(), 1.5);
    EXPECT_EQ(back->MeasurePos(), Rulers::mpRight);
    EXPECT_EQ(back->OutlineColor(), plat::clWhite);
    EXPECT_EQ(back->LeftMargin(), 12.5);
    EXPECT_FALSE(back->LeftLockFlag());

    TVRuler v;
    v.SetBounds(0, 0, 20, 2000);
    v.SetVZoomPercent(80);
    v.SetMeasurePos(Rulers::mpLeft);
    made.reset(plat::componentFromBytes(plat::componentToBytes(v), nullptr));
    auto *vback = dynamic_cast<TVRuler *>(made.get());
    ASSERT_NE(vback, nullptr);
    EXPECT_EQ(vback->BoundsRect(), QRect(0, 0, 20, 2000));
    EXPECT_EQ(vback->VZoomPercent(), 80);
    EXPECT_EQ(vback->VRulerRatio(), 0.8);
    EXPECT_EQ(vback->MeasurePos(), Rulers::mpLeft);
}

TEST_F(RulerTest, ValuesEqualToTheStoredDefaultReadBackAsConstructed)
{
    THRuler h;
    // Height 33 and zoom 100 equal the stored defaults, so neither is written, and a reader keeps
    // whatever values it already had.
    h.SetHeight(33);
    h.SetHZoomPercent(100);
    THRuler hBack;
    hBack.SetHeight(25);
    plat::componentFromBytes(plat::componentToBytes(h), &hBack);
    EXPECT_EQ(hBack.Height(), 25); // not written: what the reader had stays
    THRuler fresh;
    plat::componentFromBytes(plat::componentToBytes(h), &fresh);
    EXPECT_EQ(fresh.Height(), 18);
    EXPECT_EQ(fresh.HZoomPercent(), 0);
    EXPECT_EQ(fresh.HRulerRatio(), 1.0);

    // The ratio is written before the zoom, so a zoom read back resets it.
    THRuler odd;
    odd.SetHZoomPercent(150);
    odd.SetHRulerRatio(1.25);
    THRuler oddBack;
    plat::componentFromBytes(plat::componentToBytes(odd), &oddBack);
    // The streamed ratio 1.25 is replaced when the zoom 150 is read after it.
    EXPECT_EQ(oddBack.HRulerRatio(), 1.5);

    TVRuler v;
    v.SetWidth(33);
    v.SetVZoomPercent(100);
    TVRuler vBack;
    plat::componentFromBytes(plat::componentToBytes(v), &vBack);
    // Width 33 is a stored default too, so a new vertical ruler keeps its constructed 16.
    EXPECT_EQ(vBack.Width(), 16);
    EXPECT_EQ(vBack.VZoomPercent(), 0);
}
