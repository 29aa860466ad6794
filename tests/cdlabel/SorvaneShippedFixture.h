#pragma once
// A program folder holding the shipped Sorvane.Dat, formlang.dat and
// RESOURCE.DLL, with the program files pointed at it and boxes scripted.
#include "designer/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QFile>
#include <QFileInfo>

class SorvaneShipped : public startuptest::StartupFixture {
protected:
    void SetUp() override
    {
        for (const char *name : {"Sorvane.Dat", "formlang.dat"})
            ASSERT_TRUE(QFile::copy(testenv::sourcePath(QStringLiteral("data/") + QLatin1String(name)),
                                    program + QLatin1Char('/') + QLatin1String(name)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VL_RESOURCE_DLL), program + QStringLiteral("/RESOURCE.DLL")));
        plat::ResourceBundle::close();
        SetProgramFiles(QStringLiteral("Sorvane.Dat"));
        plat::setInternetConnectedOverride(false);
    }
    void TearDown() override
    {
        plat::setInternetConnectedOverride(std::nullopt);
        plat::setIniReadObserver(nullptr);
        plat::ResourceBundle::close();
        ProgramFolder.clear();
        IniFileName.clear();
    }
    // Records every read of Sorvane.Dat and formlang.dat from now on; a key
    // that is not there goes into missingKeys as "file [section] key".
    void watchKeys()
    {
        plat::setIniReadObserver([this](const QString &path, const QString &section, const QString &key, bool found) {
            const QString file = QFileInfo(path).fileName();
            if (file.toLower() != QLatin1String("sorvane.dat") && file.toLower() != QLatin1String("formlang.dat"))
                return;
            ++keyReads;
            if (!found && !section.isEmpty())
                missingKeys << file + QStringLiteral(" [") + section + QStringLiteral("] ") + key;
        });
    }

    plat::DialogScript dialogs;
    int keyReads = 0;
    QStringList missingKeys;
};
