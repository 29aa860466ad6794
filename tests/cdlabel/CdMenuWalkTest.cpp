// Walks the main window's menus and tool bars: every menu item, tool button,
// box and spin box has a handler connected.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Connections to a signal. receivers() is protected; a pointer to it taken
// through a subclass may be called on any object.
struct SignalProbe : QObject {
    // Counts the connections to one signal, given as a SIGNAL() string, on any QObject; it works
    // through the member pointer built below rather than a direct call.
    static int connections(const QObject *object, const char *signal)
    {
        // Naming receivers through SignalProbe passes the protected-access check, and the result
        // has QObject's own member type, so it can be called on an object that is not a
        // SignalProbe.
        int (QObject::*count)(const char *) const = &SignalProbe::receivers;
        return (object->*count)(signal);
    }
};

// Qt's own widgets connect to an action's triggered signal: each menu and
// tool button that shows it, and its action group.
int ownConnections(const QAction *action)
{
    // An action in a group starts at one, because the group connects to the action's triggered
    // signal.
    int n = action->actionGroup() ? 1 : 0;
    // Each menu, menu bar or tool button showing the action adds one. Other associated objects are
    // not counted, so their connections would read as handlers.
    for (const QObject *o : action->associatedObjects())
        if (qobject_cast<const QMenu *>(o) || qobject_cast<const QMenuBar *>(o) || qobject_cast<const QToolButton *>(o))
            ++n;
    return n;
}

// A menu item or button that runs its command twice for one click.
bool handledTwice(const QObject *control)
{
    // For an action, a handler connected twice shows as two connections beyond Qt's own. Example:
    // an action in one menu has own count 1, and two handlers give 3 > 1 + 1.
    if (auto *action = qobject_cast<const QAction *>(control))
        return SignalProbe::connections(action, SIGNAL(triggered(bool))) > ownConnections(action) + 1;
    // A new tool button gives the baseline for clicked. walk only passes actions and tool buttons
    // here, so the baseline fits every control it checks.
    const QToolButton fresh;
    return SignalProbe::connections(control, SIGNAL(clicked(bool)))
        > SignalProbe::connections(&fresh, SIGNAL(clicked(bool))) + 1;
}

// Any triggered connection beyond Qt's own counts as a handler. Any toggled connection also
// counts, with no baseline subtracted.
bool actionHandled(const QAction *action)
{
    return SignalProbe::connections(action, SIGNAL(triggered(bool))) > ownConnections(action)
        || SignalProbe::connections(action, SIGNAL(toggled(bool))) > 0;
}

// A widget has a handler when one of its signals has more connections than
// on a new widget of its kind (which holds only Qt's own).
bool moreThanNew(const QObject *widget, const QObject *fresh, std::initializer_list<const char *> names)
{
    // Stops at the first listed signal with more connections than on the fresh widget; no listed
    // signal ahead means no handler.
    for (const char *s : names)
        if (SignalProbe::connections(widget, s) > SignalProbe::connections(fresh, s))
            return true;
    return false;
}

bool widgetHandled(const QWidget *w)
{
    // A tool button counts as handled through its default action, through any non-separator action
    // of its drop-down menu, or else through its own press, click or toggle signals.
    if (auto *button = qobject_cast<const QToolButton *>(w)) {
        if (button->defaultAction() && actionHandled(button->defaultAction()))
            return true;
        if (button->menu())
            for (const QAction *a : button->menu()->actions())
                if (!a->isSeparator() && actionHandled(a))
                    return true;
        const QToolButton fresh;
        return moreThanNew(button, &fresh,
                           {SIGNAL(clicked(bool)), SIGNAL(toggled(bool)), SIGNAL(pressed()), SIGNAL(released())});
    }
    if (auto *box = qobject_cast<const QComboBox *>(w)) {
        // The fresh box copies the editable flag, so both boxes carry the same internal line-edit
        // wiring and only added handlers make the difference.
        QComboBox fresh;
        fresh.setEditable(box->isEditable());
        // lineEdit() is non-null only on an editable box, and then the fresh box has one too.
        if (box->lineEdit()
            && moreThanNew(box->lineEdit(), fresh.lineEdit(), {SIGNAL(returnPressed()), SIGNAL(editingFinished())}))
            return true;
        return moreThanNew(box, &fresh,
                           {SIGNAL(activated(int)), SIGNAL(currentIndexChanged(int)),
                            SIGNAL(currentTextChanged(QString)), SIGNAL(textActivated(QString)),
                            SIGNAL(editTextChanged(QString))});
    }
    if (auto *spin = qobject_cast<const QDoubleSpinBox *>(w)) {
        const QDoubleSpinBox fresh;
        return moreThanNew(spin, &fresh,
                           {SIGNAL(valueChanged(double)), SIGNAL(textChanged(QString)), SIGNAL(editingFinished())});
    }
    // Other widget kinds are not probed; walk only passes tool buttons, combo boxes and double
    // spin boxes.
    return true;
}

QString caption(const QString &text)
{
    // Strips every '&' mnemonic marker, so "&File" compares as "File".
    return QString(text).remove(QLatin1Char('&'));
}

// Depth first; path grows to "Top > Sub > Item". Submenus are never reported themselves, only the
// items at their leaves.
void walkMenu(const QMenu *menu, const QString &path,
              const std::function<void(const QString &, bool, bool)> &seen)
{
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString name = path + QStringLiteral(" > ") + caption(a->text());
        if (a->menu())
            walkMenu(a->menu(), name, seen);
        else
            seen(name, actionHandled(a), handledTwice(a));
    }
}

// Every menu item and tool-bar control, with whether it has a handler.
struct WalkedItem {
    QString name;
    bool handled = false;
    bool twice = false;
};

// Collects menu items first and tool-bar controls after, each as a name, whether it has a handler,
// and whether it runs twice.
std::vector<WalkedItem> walk(sorvane::TMainForm &form)
{
    std::vector<WalkedItem> items;
    const auto seen = [&](const QString &name, bool handled, bool twice) {
        items.push_back({name, handled, twice});
    };
    // A menu-bar entry with a menu is walked into; a bare action on the bar is reported itself.
    for (const QAction *top : form.menuBar()->actions()) {
        if (top->menu())
            walkMenu(top->menu(), caption(top->text()), seen);
        else if (!top->isSeparator())
            seen(caption(top->text()), actionHandled(top), handledTwice(top));
    }
    // findChildren searches the whole subtree, so controls nested in inner widgets of each bar are
    // reached too.
    for (QWidget *bar : {form.pnl_TopTools, form.pnl_StyleTools, form.pnl_LeftTools}) {
        for (QWidget *w : bar->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QToolButton *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QDoubleSpinBox *>(w);
            // Separators are buttons with Tag 10.
            if (!control || w->property("Tag").toInt() == 10)
                continue;
            // Tool-bar controls go by object name, not caption. Only tool buttons are tested for
            // double handling.
            seen(w->objectName(), widgetHandled(w), qobject_cast<QToolButton *>(w) && handledTwice(w));
        }
    }
    return items;
}

class CdMenuWalk : public SorvaneShipped {};

TEST_F(CdMenuWalk, EveryMenuItemAndToolBarControlHasItsHandler)
{
    // The form is built by the fixture's environment alone. Nothing is selected or opened before
    // the walk.
    sorvane::TMainForm form;
    const auto items = walk(form);
    QStringList walked, missing, twice;
    for (const auto &item : items) {
        walked << item.name;
        if (!item.handled)
            missing << item.name;
        if (item.twice)
            twice << item.name;
    }
    // Reports every double-wired item at once rather than stopping at the first.
    EXPECT_TRUE(twice.isEmpty()) << "runs its command twice:\n" << twice.join(QLatin1Char('\n')).toStdString();
    // The walk reaches the menus and all three bars.
    for (const char *name : {"도움말(H) > 소르반 2.0 도움말", "HelpBtn", "BoldBtn", "TextBtn", "ZoomPercentBox"})
        EXPECT_TRUE(walked.contains(QString::fromUtf8(name))) << name;

    // The names checked just above show the walk reached the menus and all three bars, so an empty
    // list here is not just an empty walk.
    EXPECT_TRUE(missing.isEmpty()) << "without a handler:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// The probe itself: Qt's own connections do not count as handlers, ours do.
TEST(CdMenuWalkProbe, TellsWiredFromUnwired)
{
    struct Row {
        const char *name;
        // Builds its own controls each call, so the wired and unwired runs share no state.
        std::function<bool(bool wire)> build; // answers the probe's verdict
    };
    const Row rows[] = {
        {"MenuItem",
         [](bool wire) {
             // In a menu alone, the action's own triggered count is 1, from the menu.
             QMenu menu;
             QAction *a = menu.addAction(QStringLiteral("x"));
             if (wire)
                 QObject::connect(a, &QAction::triggered, &menu, [] {});
             return actionHandled(a);
         }},
        {"GroupedCheckableMenuItem",
         [](bool wire) {
             QMenu menu;
             // The group belongs to the menu, which owns it and removes it. The group raises the
             // action's own triggered count, so only the toggled handler makes the difference.
             auto *group = new QActionGroup(&menu);
             QAction *a = menu.addAction(QStringLiteral("x"));
             a->setCheckable(true);
             group->addAction(a);
             if (wire)
                 QObject::connect(a, &QAction::toggled, &menu, [] {});
             return actionHandled(a);
         }},
        {"ItemInMenuAndOnButton",
         [](bool wire) {
             QMenu menu;
             QToolButton button;
             QAction *a = menu.addAction(QStringLiteral("x"));
             // As default action the button becomes associated, and its own count rises to 2. A
             // handler wired once must still register on both the action and the button.
             button.setDefaultAction(a);
             if (wire)
                 QObject::connect(a, &QAction::triggered, &menu, [] {});
             return actionHandled(a) && widgetHandled(&button);
         }},
        {"ToolButton",
         [](bool wire) {
             QToolButton button;
             if (wire)
                 QObject::connect(&button, &QToolButton::clicked, &button, [] {});
             return widgetHandled(&button);
         }},
        {"ToolButtonWithMenu",
         [](bool wire) {
             QToolButton button;
             QMenu menu;
             QAction *a = menu.addAction(QStringLiteral("x"));
             // The button has no default action. Only the handler on its menu's action can make it
             // count.
             button.setMenu(&menu);
             if (wire)
                 QObject::connect(a, &QAction::triggered, &menu, [] {});
             return widgetHandled(&button);
         }},
        {"EditableBoxByItsLine",
         [](bool wire) {
             QComboBox box;
             // An editable box gets a line edit, whose returnPressed is probed against a fresh
             // editable box.
             box.setEditable(true);
             if (wire)
                 QObject::connect(box.lineEdit(), &QLineEdit::returnPressed, &box, [] {});
             return widgetHandled(&box);
         }},
        {"BoxByActivation",
         [](bool wire) {
             QComboBox box;
             if (wire)
                 QObject::connect(&box, &QComboBox::activated, &box, [] {});
             return widgetHandled(&box);
         }},
        {"SpinBox",
         [](bool wire) {
             QDoubleSpinBox spin;
             if (wire)
                 QObject::connect(&spin, &QDoubleSpinBox::valueChanged, &spin, [] {});
             return widgetHandled(&spin);
         }},
    };
    // Each case must read false unwired and true wired, so a probe that always answers one way
    // fails.
    for (const Row &row : rows) {
        EXPECT_FALSE(row.build(false)) << row.name;
        EXPECT_TRUE(row.build(true)) << row.name;
    }
}

} // namespace
