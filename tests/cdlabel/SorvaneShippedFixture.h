#pragma once
// A program folder holding Sorvane's shipped data files (Sorvane.Dat,
// formlang.dat, RESOURCE.DLL), offline, with message boxes answered by a
// script.
#include "designer/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QFile>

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
    plat::DialogScript dialogs;
};
