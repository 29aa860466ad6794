#pragma once
// Keys typed into a widget as a user types them (press and release).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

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

} // namespace keytyping
