// Sorvane's update decision as a table, and the whole check against a local
// HTTP server with updaters that are scripts.
#include "cdlabel/CDUpdateCheck.h"

#include "common/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// One row of the decision table: name becomes the test's suffix, facts is the input to
// DecideCDUpdate, and the other fields are the expected settingsFile, installedVersion,
// writeBackVersion, offer and updater of the result.
struct DecisionRow {
    const char *name;
    CDUpdateFacts facts;
    const char *settingsFile;
    const char *installed;
    bool writeBack;
    bool offer;
    const char *updater;
};

// Builds CDUpdateFacts from plain C strings so that each table row fits in a few lines; every
// string goes through fromUtf8, so "" becomes an empty QString.
CDUpdateFacts facts(bool prg, bool prgEx, bool sorvaneDat, const char *type, const char *cdr, const char *labelReg,
                    const char *cdReg, const char *offered)
{
    CDUpdateFacts f;
    f.hasPrgUpdate = prg;
    f.hasPrgUpdateEx = prgEx;
    f.hasSorvaneDat = sorvaneDat;
    f.updateType = QString::fromUtf8(type);
    f.cdrVersion = QString::fromUtf8(cdr);
    f.labelVersionReg = QString::fromUtf8(labelReg);
    f.cdVersionReg = QString::fromUtf8(cdReg);
    f.offeredVersion = QString::fromUtf8(offered);
    return f;
}

// Worked rows: installed "9" against offered "10" gives no offer, because "9" sorts after "10"
// byte by byte. With an updater, the old cdr 20090101 gives way to the registry's 20100801, which
// is written back, and 20100901 is still offered. With cdr "0", the registry's 20100801 equals the
// offer, so nothing is offered. Without Sorvane.dat there is no settings file and no offer, even
// though "2" is after "1". When both updater flags are set, PrgUpdateEx wins and a lower-case
// label type is ignored.
const DecisionRow kRows[] = {
    {"Plain_SorvaneDat_Older_Offers", facts(false, false, true, "", "", "", "20100101", "20120101"),
     "Sorvane.dat", "20100101", false, true, "RezadEdeziz"},
    {"Plain_SameVersion_NoOffer", facts(false, false, true, "", "", "", "20120101", "20120101"), "Sorvane.dat",
     "20120101", false, false, "RezadEdeziz"},
    {"Plain_LabelProgramInAnyCase_ReadsLabelVersion",
     facts(false, false, true, "VelloraLABEL", "", "20090101", "20150101", "20100101"), "Label.dat", "20090101",
     false, true, "RezadEdeziz"},
    {"Plain_NoSorvaneDat_NoSettings", facts(false, false, false, "", "", "", "1", "2"), "", "1", false, false,
     "RezadEdeziz"},
    {"Plain_NothingInstalled_Offers", facts(false, false, true, "", "", "", "", "1"), "Sorvane.dat", "", false,
     true, "RezadEdeziz"},
    {"Plain_ComparedAsBytes_9AfterOf10", facts(false, false, true, "", "", "", "9", "10"), "Sorvane.dat", "9",
     false, false, "RezadEdeziz"},
    {"Updater_OldCdrVersion_TakesRegistryAndWritesBack",
     facts(true, false, true, "", "20090101", "", "20100801", "20100901"), "CDRUpdateType.dat", "20100801", true,
     true, "PrgUpdate"},
    {"Updater_MissingCdrVersion_TakesRegistry", facts(true, false, true, "", "0", "", "20100801", "20100801"),
     "CDRUpdateType.dat", "20100801", true, false, "PrgUpdate"},
    {"Updater_Version20100723_Kept", facts(true, false, true, "", "20100723", "", "1", "20100724"),
     "CDRUpdateType.dat", "20100723", false, true, "PrgUpdate"},
    {"Updater_ExPreferred_LabelTypeIgnored", facts(true, true, false, "velloralabel", "20110101", "", "", "20120101"),
     "CDRUpdateType.dat", "20110101", false, true, "PrgUpdateEx"},
};

// A parameterised fixture with no state of its own; the rows come from kRows through ValuesIn.
class CDUpdateDecisionTable : public ::testing::TestWithParam<DecisionRow> {};

} // namespace

// Each row runs once; only the returned decision is checked, and no files, registry values, server
// or dialogs are set up for these rows.
TEST_P(CDUpdateDecisionTable, FollowsTheRules)
{
    const DecisionRow &row = GetParam();
    // The facts go straight into DecideCDUpdate.
    const CDUpdateDecision d = DecideCDUpdate(row.facts);
    EXPECT_EQ(d.settingsFile, QString::fromUtf8(row.settingsFile));
    EXPECT_EQ(d.installedVersion, QString::fromUtf8(row.installed));
    EXPECT_EQ(d.writeBackVersion, row.writeBack);
    EXPECT_EQ(d.offer, row.offer);
    EXPECT_EQ(d.updater, QString::fromUtf8(row.updater));
}

// The name generator uses row.name, so a failing row is reported by its name. gtest needs these
// names to be unique and made only of letters, digits and underscores, which every row keeps.
INSTANTIATE_TEST_SUITE_P(Rows, CDUpdateDecisionTable, ::testing::ValuesIn(kRows),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
// This fixture uses put() and program from StartupFixture to lay out the program folder for a full
// run of RunSorvaneUpdateCheck.
class CDUpdateRun : public startuptest::StartupFixture {
protected:
    // Writes a stub updater into the program folder and gives it owner read, write and execute
    // permission. The file holds only a shebang line, so it ends at once if it is ever run.
    void updater(const QString &name)
    {
        put(name, "#!/bin/sh\n");
        QFile(program + QLatin1Char('/') + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};
} // namespace

// Both updaters exist, so the Ex one is expected. The settings file says Version=2009, the
// registry says 20110101 and the server offers 20120101. The run should write the registry value
// back and start PrgUpdateEx.exe after the prompt is accepted.
TEST_F(CDUpdateRun, UpdaterPathStartsPrgUpdateExWithoutArguments)
{
    startuptest::LocalHttpServer server;
    // The settings below point URL at /cd with VersionFile=ver.dat, so the check is expected to
    // fetch /cd/ver.dat from this server.
    server.add(QStringLiteral("/cd/ver.dat"), "[Update]\r\nVersion=20120101\r\n");
    updater(QStringLiteral("PrgUpdate.exe"));
    updater(QStringLiteral("PrgUpdateEx.exe"));
    put(QStringLiteral("CDRUpdateType.dat"),
        "[Update]\r\nURL=" + server.url(QStringLiteral("/cd")).toUtf8() + "\r\nVersionFile=ver.dat\r\nVersion=2009\r\n");
    WriteRegString(QStringLiteral("Software\\VARNEX\\Update"), QStringLiteral("CDVersion"), QStringLiteral("20110101"),
                   HKEY_LOCAL_MACHINE);
    // The queued IDOK answers the one offer prompt; ShellRecorder collects each launch in calls()
    // instead of leaving it unseen.
    plat::DialogScript dialogs;
    dialogs.push(plat::IDOK);
    plat::ShellRecorder shell;

    const CDUpdateResult r = RunSorvaneUpdateCheck();

    EXPECT_TRUE(r.updaterStarted());
    // Exactly one launch is expected, with the Ex updater as target and an empty argument list.
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(QFileInfo(shell.calls().front().target).fileName(), QStringLiteral("PrgUpdateEx.exe"));
    EXPECT_TRUE(shell.calls().front().args.isEmpty());
    // The version in CDRUpdateType.dat now equals the registry's 20110101 in place of 2009, which
    // matches writeBackVersion in the decision.
    EXPECT_EQ(ReadIniString(program + QStringLiteral("/CDRUpdateType.dat"), QStringLiteral("Update"),
                            QStringLiteral("Version")),
              QStringLiteral("20110101"));
}

// Only RezadEdeziz.exe exists, so this is the plain path: a declined offer and a failed download
// must both end without any launch.
TEST_F(CDUpdateRun, PlainPathDeclinedOrFailedStartsNothing)
{
    startuptest::LocalHttpServer server;
    server.add(QStringLiteral("/cd/ver.dat"), "[Update]\r\nVersion=20120101\r\n");
    updater(QStringLiteral("RezadEdeziz.exe"));
    put(QStringLiteral("Sorvane.Dat"),
        "[Update]\r\nURL=" + server.url(QStringLiteral("/cd")).toUtf8() + "\r\nVersionFile=ver.dat\r\n");
    WriteRegString(QStringLiteral("Software\\VARNEX\\Update"), QStringLiteral("CDVersion"), QStringLiteral("20110101"),
                   HKEY_LOCAL_MACHINE);
    plat::ShellRecorder shell;
    // The program's own settings file stays as it is.
    const QString previous = IniFileName;
    const QString ownSettings = program + QStringLiteral("/Own.ini");
    IniFileName = ownSettings;
    {
        plat::DialogScript dialogs;
        // Cancelling the single prompt gives Declined, and exactly one dialog is shown.
        dialogs.push(plat::IDCANCEL);
        EXPECT_EQ(RunSorvaneUpdateCheck().outcome, CDUpdateResult::Declined);
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    EXPECT_EQ(IniFileName, ownSettings);
    IniFileName = previous;
    // The URL is moved to /none, which the server does not serve, so the version file cannot be
    // fetched.
    put(QStringLiteral("Sorvane.Dat"),
        "[Update]\r\nURL=" + server.url(QStringLiteral("/none")).toUtf8() + "\r\nVersionFile=ver.dat\r\n");
    plat::DialogScript none;
    // A failed fetch gives DownloadFailed without showing any dialog. Across both runs the
    // recorder has seen no launch.
    EXPECT_EQ(RunSorvaneUpdateCheck().outcome, CDUpdateResult::DownloadFailed);
    EXPECT_TRUE(none.shown().empty());
    EXPECT_TRUE(shell.calls().empty());
}
