// Enter in an editable combo box runs its command once, whichever way the key
// comes: from the keyboard to the box (a click, then keys to where the focus
// is) or straight to the box's edit; Return and the keypad's Enter alike;
// a text of the list or not.
#include "common/KeyTyping.h"
#include "desktop/EnterKeyFilter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TEST(EnterKeyFilter, OneEnterRunsTheCommandOnce)
{
    using namespace keytyping;
    QWidget window;
    auto *lay = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("14")});
    lay->addWidget(box);
    int runs = 0;
    QStringList seen;
    RunOnEnter(box, [&] {
        ++runs;
        seen << box->currentText();
    });
    int activations = 0;
    QObject::connect(box, &QComboBox::activated, box, [&] { ++activations; });
    window.show();

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        for (const char *typed : {"5", "14", "14", "13"}) {
            SCOPED_TRACE(std::string(typed) + (key == Qt::Key_Enter ? " keypad Enter" : " Return"));
            // From the keyboard.
            runs = 0;
            seen.clear();
            clickAndType(box, QString::fromLatin1(typed));
            keyIntoFocus(key);
            EXPECT_EQ(runs, 1);
            EXPECT_EQ(seen, QStringList{QString::fromLatin1(typed)});
            // Straight to the edit: the edit passes Enter on to the box.
            runs = 0;
            box->lineEdit()->setText(QString::fromLatin1(typed));
            QTest::keyClick(box->lineEdit(), key);
            EXPECT_EQ(runs, 1);
        }
    EXPECT_EQ(activations, 0);
}

} // namespace
