#pragma once
// Keys typed into a widget as a user types them (press and release), and a
// click with the keys that follow it as a user gives them.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace keytyping {

inline void keyClick(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Digits, '.', ' ' and '%'.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        int key = Qt::Key_0 + (ch.unicode() - '0');
        if (ch == QLatin1Char('.'))
            key = Qt::Key_Period;
        else if (ch == QLatin1Char(' '))
            key = Qt::Key_Space;
        else if (ch == QLatin1Char('%'))
            key = Qt::Key_Percent;
        keyClick(w, key, QString(ch));
    }
}

// A left click on target's window where target's centre (or at, in target's
// coordinates) lies: it lands on the widget the window has there (an inner
// part such as a combo box's edit), which takes the focus by its policy as
// under a real click. The window is made the active one first. Returns the
// widget clicked.
inline QWidget *clickAsUser(QWidget *target, QPoint at = QPoint(-1, -1))
{
    QWidget *window = target->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    const QPoint inWindow = target->mapTo(window, at.x() < 0 ? target->rect().center() : at);
    QWidget *hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, inWindow));
    return hit;
}

// The keys of text, then one key, into the widget that has the focus now, as
// the keyboard sends them.
inline void typeIntoFocus(const QString &text)
{
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClicks(w, text);
}
inline void keyIntoFocus(Qt::Key key)
{
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClick(w, key);
}

// Clicks the box, selects what it shows with Ctrl+A and types text over it.
inline void clickAndType(QWidget *box, const QString &text)
{
    clickAsUser(box);
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    typeIntoFocus(text);
}

// Types text into an editable combo box as a user does and presses Enter;
// returns how many times the box's own routes to a command fired (its
// edit's returnPressed and its activated). A box whose Enter runs its
// command once through its Enter filter answers 0.
inline int enterRoutesFired(QComboBox *box, const QString &text)
{
    QSignalSpy pressed(box->lineEdit(), &QLineEdit::returnPressed);
    QSignalSpy activated(box, qOverload<int>(&QComboBox::activated));
    clickAndType(box, text);
    keyIntoFocus(Qt::Key_Return);
    return int(pressed.count() + activated.count());
}

// Types text into an editable combo box as a user does, checks that the box
// shows it as typed (nothing completed) and presses Enter.
inline void typeAndEnter(QComboBox *combo, const QString &typed)
{
    clickAndType(combo, typed);
    EXPECT_EQ(combo->currentText(), typed);
    keyIntoFocus(Qt::Key_Return);
}

// A number box of a window or dialog and the values typed into it: enter
// types one and returns what the box's owner took.
struct TypedNumberRow {
    const char *where;
    std::function<double(const QString &typed)> enter;
    std::vector<const char *> typed;
};
// Every value typed is taken as typed; before runs ahead of each row.
inline void expectTakenAsTyped(const std::vector<TypedNumberRow> &rows, const std::function<void()> &before = {})
{
    for (const TypedNumberRow &row : rows) {
        if (before)
            before();
        for (const char *typed : row.typed) {
            SCOPED_TRACE(std::string(row.where) + ": " + typed);
            EXPECT_DOUBLE_EQ(row.enter(QString::fromLatin1(typed)), QByteArray(typed).toDouble());
        }
    }
}

// A size or zoom typed as a box's list has it, and what the box's owner took.
struct ListValueRow {
    QComboBox *combo;
    const char *typed;
    std::function<int()> taken;
};
// Types the row's value and presses Enter: its command runs through the
// box's Enter filter alone, and the number typed is taken.
inline void expectListValueEntered(const ListValueRow &row)
{
    const QString typed = QString::fromUtf8(row.typed);
    ASSERT_GE(row.combo->findText(typed), 0);
    EXPECT_EQ(enterRoutesFired(row.combo, typed), 0);
    EXPECT_EQ(row.taken(), QByteArray(row.typed).left(3).trimmed().toInt());
}

} // namespace keytyping
