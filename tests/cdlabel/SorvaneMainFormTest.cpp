// Sorvane's start-up and main window with the shipped data files: every key
// read is there, every kind has its 33 numbers, every picture loads, skins
// persist, and the start ends early where it must.
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneProgram.h"

#include "SorvaneShippedFixture.h"
#include "common/TestEnv.h"
#include "designer/SingleInstance.h"
#include "designer/StartupTestUtil.h"
#include "designer/VelloraProgram.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

using namespace sorvane;

TEST_F(SorvaneShipped, MainWindowReadsNoMissingKey)
{
    watchKeys();
    TMainForm form;
    EXPECT_GT(keyReads, 50);
    EXPECT_TRUE(missingKeys.isEmpty()) << missingKeys.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.shown().empty());
    for (const char *name : {"NewBtn", "VelloraBtn", "TextArtBtn", "CDRFullImgBtn", "LineStyleBtn"}) {
        QToolButton *b = form.ToolButton(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        EXPECT_NE(b->toolTip(), QStringLiteral("0")) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    EXPECT_EQ(form.windowTitle(), ReadIniString(IniFileName, QStringLiteral("Sorvane_Form"), QStringLiteral("MainForm")));
    EXPECT_EQ(form.ShapeComboBox->count(), 7);
    EXPECT_FALSE(form.ShapeComboBox->isEnabled());
    // The window's number for a second start.
    EXPECT_EQ(ReadOpenHandle(QStringLiteral("Sorvane.Dat")), QCoreApplication::applicationPid());
}

TEST_F(SorvaneShipped, EveryKindHasThirtyThreeNumbersAndItsNumberNamesIt)
{
    const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
    int kinds = 0;
    QSet<int> groups;
    for (const QString &key : ini.sectionKeys(QStringLiteral("LabelCode"))) {
        if (plat::StrToFloat(key))
            continue; // a label number naming its kind
        const QStringList items = ini.readString(QStringLiteral("LabelCode"), key, {}).split(QLatin1Char(','));
        ASSERT_EQ(items.size(), 33) << key.toStdString();
        for (const QString &item : items)
            EXPECT_TRUE(plat::StrToFloat(item).has_value()) << key.toStdString();
        EXPECT_EQ(ini.readString(QStringLiteral("LabelCode"), items.at(1), {}), key) << key.toStdString();
        groups << items.at(0).toInt();
        ++kinds;
    }
    EXPECT_GE(kinds, 6);
    EXPECT_EQ(groups, (QSet<int>{1, 2, 3}));
}

TEST_F(SorvaneShipped, EveryPictureNameLoads)
{
    TMainForm form;
    QStringList names = {QStringLiteral("ICON_LSEPERATE"), QStringLiteral("ICON_TSEPERATE")};
    for (const char *prefix : {"TBACK_LEFT_", "TBACK_", "TBACK_RIGHT_", "LBACK_TOP_", "LBACK_", "LBACK_BOTTOM_"})
        names << QLatin1String(prefix) + QStringLiteral("3");
    for (QToolButton *b : form.findChildren<QToolButton *>()) {
        const QString picture = b->property("picture").toString();
        if (!picture.isEmpty())
            names << picture;
    }
    EXPECT_GT(names.size(), 50);
    for (const QString &n : names)
        EXPECT_FALSE(plat::ResourceBundle::picture(n).isNull()) << n.toStdString();
}

TEST_F(SorvaneShipped, SkinIsRememberedAndTheWindowOpensOnAnyValue)
{
    {
        TMainForm form;
        EXPECT_EQ(form.CurrentSkin, 13);
        form.SkinItems.at(2)->trigger(); // 스킨3
        EXPECT_EQ(form.CurrentSkin, 3);
    }
    {
        TMainForm form;
        EXPECT_EQ(form.CurrentSkin, 3);
        EXPECT_FALSE(form.styleSheet().isEmpty());
        form.SkinItems.back()->trigger(); // 기본스킨
    }
    EXPECT_EQ(ReadIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo")), QStringLiteral("13"));
    // Values that are not numbers read as 0.
    WriteIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo"), QStringLiteral("abc"));
    WriteIniString(IniFileName, QStringLiteral("ShapeCombo"), QStringLiteral("ItemsCount"), QStringLiteral("x"));
    TMainForm form;
    EXPECT_EQ(form.CurrentSkin, 13);
    EXPECT_EQ(form.ShapeComboBox->count(), 0);
}

TEST_F(SorvaneShipped, KindsGoToTheSurfacesOfTheirGroup)
{
    TMainForm form;
    const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
    const QString jacket = ini.readString(QStringLiteral("LabelCode"), QStringLiteral("5"), {});
    ASSERT_TRUE(form.ChooseKind(jacket));
    EXPECT_EQ(form.CurrentSurface, form.Jacket);
    EXPECT_TRUE(form.Jacket->Visible());
    EXPECT_FALSE(form.ASide->Visible());
    EXPECT_DOUBLE_EQ(form.Jacket->PaperSize().Width(), 210);

    const QString disc = ini.readString(QStringLiteral("LabelCode"), QStringLiteral("7"), {});
    ASSERT_TRUE(form.ChooseKind(disc));
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_TRUE(form.BSide->Visible());
    EXPECT_DOUBLE_EQ(form.ASide->Geometry[14], 117);

    // A list that does not parse: a message naming the kind, nothing changes.
    WriteIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("망가진 종류"), QStringLiteral("1,9,x"));
    EXPECT_FALSE(form.ChooseKind(QStringLiteral("망가진 종류")));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown().front().text.contains(QStringLiteral("망가진 종류")));
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_DOUBLE_EQ(form.ASide->Geometry[1], 7);
}

TEST_F(SorvaneShipped, CreationOrderStartsWithTheMainWindow)
{
    EXPECT_EQ(SorvaneCreationOrder().size(), 21);
    EXPECT_EQ(SorvaneCreationOrder().front(), QStringLiteral("TMainForm"));
    EXPECT_EQ(SorvaneCreationOrder().back(), QStringLiteral("TZelAbout"));
}

TEST_F(SorvaneShipped, StartEndsWithoutResourceFileOrWhenHandedOver)
{
    const QString name = QStringLiteral("cd-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    int activated = 0;
    first.setActivateHandler([&] { ++activated; });
    SingleInstance second(name);
    EXPECT_EQ(RunSorvaneStartupChecks(second), SorvaneGate::HandedOver);
    EXPECT_TRUE(startuptest::waitUntil([&] { return activated == 1; }));
    EXPECT_FALSE(second.isListening());

    QFile::remove(program + QStringLiteral("/RESOURCE.DLL"));
    SingleInstance alone(name + QStringLiteral("-2"));
    EXPECT_EQ(RunSorvaneStartupChecks(alone), SorvaneGate::NoResourceFile);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("resource.dll 파일을 찾을 수 없습니다."));
}
