// The serial number: number and template formatting, stepping through the
// range (steps that never reach the end included), the display text, the
// Label.dat caption of a new object, and painting as a one-line label.
#include "objects/QV_SerialNumber.h"
#include "platform/IniFile.h"
#include "sheet/ObjectStyle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

TEST(SerialNumberFormat, DigitsArePaddedToTheCipher)
{
    struct Case { int start, cipher; const char *text; };
    // The cases show zeros added on the left up to the cipher count of characters, a longer number
    // kept whole (1234 with cipher 3), a negative number padded as text (-5 gives "0-5"), and
    // cipher 0 giving the bare digits.
    for (const Case c : {Case{7, 3, "007"}, Case{1234, 3, "1234"}, Case{-5, 3, "0-5"}, Case{5, 0, "5"},
                         Case{0, 2, "00"}, Case{42, 2, "42"}}) {
        TQV_SerialNumber s;
        s.SetStartNum(c.start);
        s.SetCipher(uint16_t(c.cipher));
        EXPECT_EQ(s.FormatNumber(), QString::fromLatin1(c.text)) << c.start << " " << c.cipher;
    }
    // Cipher 0 is never kept: a write of 0 reads back as 1, which also explains why cipher 0 above
    // prints "5" unpadded.
    TQV_SerialNumber s;
    s.SetCipher(4);
    s.SetCipher(0);
    EXPECT_EQ(s.Cipher(), 1) << "writing 0 stores 1";
}

TEST(SerialNumberFormat, TemplateReplacesPlaceholdersByCase)
{
    TQV_SerialNumber s;
    s.SetPrefix(QStringLiteral("No."));
    s.SetPostfix(QStringLiteral("호"));
    s.SetCipher(3);
    // Placeholders match case-sensitively: {SerialNo} is replaced at each place it occurs, and
    // {serialno} is left as it stands.
    s.SetBuffCaption(QStringLiteral("{SerialNo}/{Date} {Time} {serialno} {SerialNo}"));
    s.SetStartNum(7);
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The prefix and postfix sit at the two ends of the whole text, not around each number: the
    // first {SerialNo} reads "No.007" and the last reads "007호". {Date} prints as yyyy-MM-dd and
    // {Time} as hh:mm:ss.
    EXPECT_EQ(s.FormatSerialText(at), QStringLiteral("No.007/2026-03-04 05:06:07 {serialno} 007호"));
    // Only the first six characters are compared because DisplayText fills the template with the
    // current time, which the test cannot predict.
    EXPECT_EQ(s.DisplayText().left(6), QStringLiteral("No.007"));
    EXPECT_EQ(s.GetLabelText(), s.DisplayText());
}

struct StepCase {
    const char *what;
    int start, end, inc;
    bool countUp;
    // Each pair is what NextSerialNumber returns and the StartNum read right after that call.
    std::vector<std::pair<bool, int>> steps; // answer, number after the step
};

TEST(SerialNumberStep, StepsThroughTheRangeAndEnds)
{
    // Traced from the cases: a step that lands on the end returns true, and the next call returns
    // false and sets the number to 1; a step that would pass the end returns false and leaves the
    // number where it is (9 with step 4 and end 10).
    const StepCase cases[] = {
        {"up by 3 reaches the end exactly", 1, 10, 3, true, {{true, 4}, {true, 7}, {true, 10}, {false, 1}}},
        {"up by 4 stops short", 1, 10, 4, true, {{true, 5}, {true, 9}, {false, 9}}},
        {"start equals end", 5, 5, 1, true, {{false, 1}}},
        {"down by 1", 3, 1, -1, false, {{true, 2}, {true, 1}, {false, 1}}},
        {"a range downwards read back counts up", 10, 1, -1, true, {{false, 1}}},
        // Steps that never reach the end would print without end: they end
        // the range at once.
        {"step 0 upwards", 1, 10, 0, true, {{false, 1}, {false, 1}}},
        {"step 0 downwards", 10, 1, 0, false, {{false, 1}}},
        {"positive step counting down", 10, 1, 2, false, {{false, 1}}},
        {"negative step counting up", 1, 10, -2, true, {{false, 1}}},
    };
    for (const StepCase &c : cases) {
        TQV_SerialNumber s;
        s.SetBuffCaption(QStringLiteral("{SerialNo}"));
        s.SetStartNum(c.start);
        s.SetImsiSerialNum(1);
        s.SetEndNum(c.end);
        s.SetIncNum(c.inc);
        s.SetCountUp(c.countUp);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(s.NextSerialNumber(), c.steps[i].first) << c.what << " step " << i;
            EXPECT_EQ(s.StartNum(), c.steps[i].second) << c.what << " step " << i;
            // The display text follows the number after every call, including calls that return
            // false.
            EXPECT_EQ(s.DisplayText(), QString::number(s.StartNum())) << c.what;
        }
    }
}

// Adding the step 5 to INT32_MAX - 1 would overflow an int. The call must behave like a step past
// the end: it returns false and the number stays put.
TEST(SerialNumberStep, NearTheIntegerLimitTheStepDoesNotOverflow)
{
    TQV_SerialNumber s;
    s.SetStartNum(INT32_MAX - 1);
    s.SetEndNum(INT32_MAX);
    s.SetIncNum(5);
    EXPECT_FALSE(s.NextSerialNumber());
    EXPECT_EQ(s.StartNum(), INT32_MAX - 1);
}

// Defaults give start 1 and step 1, so with end 3 one step reaches 2. The template has no
// placeholder, so the text stays "LOT" while the number still moves.
TEST(SerialNumberStep, TemplateWithoutTheNumberStillSteps)
{
    TQV_SerialNumber s;
    s.SetBuffCaption(QStringLiteral("LOT"));
    s.SetEndNum(3);
    EXPECT_TRUE(s.NextSerialNumber());
    EXPECT_EQ(s.StartNum(), 2);
    EXPECT_EQ(s.DisplayText(), QStringLiteral("LOT"));
}

// The first object is built and destroyed before Label.dat gets a caption, so it shows the
// built-in "Null" along with the default font and range.
TEST(SerialNumberObject, NewObjectShowsTheLabelDatCaption)
{
    {
        TQV_SerialNumber s;
        EXPECT_EQ(s.DisplayText(), QStringLiteral("Null"));
        EXPECT_EQ(s.Font().Name(), QStringLiteral("굴림"));
        EXPECT_EQ(s.Font().Size(), 10);
        EXPECT_EQ(s.StartNum(), 1);
        EXPECT_EQ(s.EndNum(), 1);
        EXPECT_EQ(s.IncNum(), 1);
        EXPECT_TRUE(s.CountUp());
    }
    // The key "SerialNumm" and the value "fCaption" are the names the caption lookup reads. The
    // file is deleted at the end so that later tests see the default caption again.
    plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Label.dat"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("SerialNumm"), QStringLiteral("fCaption"), QStringLiteral("일련번호")));
    {
        // The caption is read when an object is built, so only an object created after the write
        // shows it.
        TQV_SerialNumber s;
        EXPECT_EQ(s.DisplayText(), QStringLiteral("일련번호"));
    }
    QFile::remove(ini.writePath());
}

TEST(SerialNumberObject, PaintShowsTheBuiltTextAsCaption)
{
    TQV_SerialNumber s;
    s.SetBounds(0, 0, 120, 30);
    s.Font().SetName(QStringLiteral("DejaVu Sans"));
    s.Font().SetColor(plat::clBlack);
    s.SetBuffCaption(QStringLiteral("{SerialNo}"));
    s.SetPrefix(QStringLiteral("N"));
    s.SetStartNum(42);
    QImage img(120, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The painter is closed at the end of the block before the image is read, so the drawing
        // is complete when the pixels are checked.
        s.PaintTo(p, 0, 0);
    }
    // Painting sets Caption to the built text: the prefix "N" followed by 42, with the default
    // cipher adding no padding.
    EXPECT_EQ(s.Caption(), QStringLiteral("N42"));
    bool ink = false;
    // Any pixel darker than mid-grey in the left 60 columns counts as drawn text.
    for (int y = 0; y < 30 && !ink; ++y)
        for (int x = 0; x < 60 && !ink; ++x)
            ink = qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);

    // The style setters treat it as a one-line label.
    SetObjectFillColor(&s, plat::clAqua);
    EXPECT_TRUE(s.GuideLine());
    EXPECT_EQ(s.Color(), plat::clAqua);
}

} // namespace
