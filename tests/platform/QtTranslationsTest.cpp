/*
 * Checks that plat::installQtTranslations puts Qt's Korean catalogue on qApp once, so that
 * standard buttons read in Korean and the default locale turns Korean. It also checks that a
 * folder without the catalogue installs nothing. TranslationGuard undoes both changes when each
 * test ends.
 */
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Takes the translation off again so that other tests see Qt's own texts.
struct TranslationGuard {
    QLocale before;
    // Deleting the translator takes it out of the application again; only a direct child of qApp
    // with that object name is found.
    ~TranslationGuard()
    {
        delete qApp->findChild<QTranslator *>(QStringLiteral("plat-qt-translation"), Qt::FindDirectChildrenOnly);
        QLocale::setDefault(before);
    }
};

} // namespace

TEST(QtTranslations, StandardButtonsSpeakKorean)
{
    TranslationGuard guard;
    // The result counts the translators installed: 1 the first time, and 0 once one is already in
    // place.
    ASSERT_EQ(plat::installQtTranslations(*qApp), 1) << "Qt's Korean catalogue (qt6-translations-l10n) is missing";
    // A second call adds nothing.
    EXPECT_EQ(plat::installQtTranslations(*qApp), 0);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("예(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("아니요(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("취소"));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("확인"));

    // Texts the catalogue lacks, and the locale of dates and kinds of file.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("폴더"));
    EXPECT_EQ(QLocale().language(), QLocale::Korean);
}

TEST(QtTranslations, AFolderWithoutTheCatalogueLeavesQtsTexts)
{
    TranslationGuard guard;
    QTemporaryDir empty;
    // Given a folder of its own to look in, an empty one yields 0, and the Ok button keeps its
    // English text.
    EXPECT_EQ(plat::installQtTranslations(*qApp, empty.path()), 0);
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
}
