#pragma once
// A save dialog answered as a user would: the name typed, then accepted.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace savedialogtest {

// Types name into the file dialog d and accepts it. The dialog's own question
// about a file already there, if it asks, is answered Yes; the result is how
// many questions it asked.
inline int acceptSaveDialog(QDialog &d, const QString &name)
{
    auto *dialog = qobject_cast<QFileDialog *>(&d);
    EXPECT_NE(dialog, nullptr);
    auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    EXPECT_NE(edit, nullptr);
    if (!edit)
        return 0;
    edit->setText(name);
    int asked = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++asked;
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->accept();
    });
    answer.start();
    static_cast<QDialog *>(dialog)->accept();
    return asked;
}

} // namespace savedialogtest
