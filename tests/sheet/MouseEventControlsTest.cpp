/*
 * Checks that four sheet controls report their class names through ControlClassName and raise
 * their mouse enter and leave events with themselves as sender, that SetControlsFontName reaches
 * only some of them, and that a spin edit whose bounds are equal does not clamp its value.
 */
#include "sheet/ControlTestUtil.h"
#include "sheet/Label_TzIO.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Tz_BitBtn.h"
#include "sheet/ZelComboBox.h"
#include "sheet/ZelSpinEdit.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ctltest;

namespace {

struct Probe {
    std::unique_ptr<QWidget> widget;
    plat::TNotifyEvent *enter;
    plat::TNotifyEvent *leave;
};

// Creates a T owned by the returned probe, with pointers to its two event slots so the test can
// set handlers without knowing T.
template <class T>
Probe make()
{
    auto *w = new T;
    return {std::unique_ptr<QWidget>(w), &w->OnMouseEnter, &w->OnMouseLeave};
}

TEST(MouseEventControls, ClaimTheirNamesAndReportEnterAndLeave)
{
    struct Case { const char *className; Probe (*factory)(); };
    const Case cases[] = {
        {"TTz_BitBtn", &make<TTz_BitBtn>},
        {"TLabel_TzIO", &make<TLabel_TzIO>},
        {"TZelComboBox", &make<TZelComboBox>},
        {"TZelSpinEdit", &make<TZelSpinEdit>},
    };
    for (const Case &c : cases) {
        Probe p = c.factory();
        EXPECT_EQ(ControlClassName(p.widget.get()), QString::fromLatin1(c.className));
        QStringList events;
        *p.enter = [&](QObject *s) { events << QStringLiteral("enter") << s->property("vlClassName").toString(); };
        *p.leave = [&](QObject *s) { events << QStringLiteral("leave") << s->property("vlClassName").toString(); };
        // Each handler reads vlClassName from its sender, so the expected list also shows the
        // sender carries the claimed name.
        sendEnter(p.widget.get());
        sendLeave(p.widget.get());
        const QString n = QString::fromLatin1(c.className);
        EXPECT_EQ(events, QStringList({"enter", n, "leave", n})) << c.className;
    }
}

TEST(MouseEventControls, FormFontReachesTheListedClassesOnly)
{
    QWidget form;
    auto *btn = new TTz_BitBtn(&form);
    auto *label = new TLabel_TzIO(&form);
    auto *combo = new TZelComboBox(&form);
    const QString before = combo->font().family();
    SetControlsFontName(&form, QStringLiteral("Face Test"));
    EXPECT_EQ(btn->font().family(), QStringLiteral("Face Test"));
    EXPECT_EQ(label->font().family(), QStringLiteral("Face Test"));
    // The combo box is not among the classes the face is set on, so it keeps its own family.
    EXPECT_EQ(combo->font().family(), before);
}

} // namespace

namespace {

// Min and max start equal, so any value is taken. With 1..60 the value is clamped: -7 becomes 1
// when the minimum is raised and 75 becomes 60. Once max equals min again, -500 is kept.
TEST(ZelSpinEdit, EqualBoundsLeaveTheValueFree)
{
    TZelSpinEdit e;
    e.SetValue(12345);
    EXPECT_EQ(e.Value(), 12345);
    e.SetValue(-7);
    EXPECT_EQ(e.Value(), -7);
    e.SetMinValue(1);
    e.SetMaxValue(60);
    EXPECT_EQ(e.Value(), 1);
    e.SetValue(75);
    EXPECT_EQ(e.Value(), 60);
    e.SetMaxValue(1);
    e.SetValue(-500);
    EXPECT_EQ(e.Value(), -500);
}

} // namespace
