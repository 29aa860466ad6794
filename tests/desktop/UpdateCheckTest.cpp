/*
 * Tests the update check run at start-up and the helpers it uses. Each table row sets up updater
 * files, settings files with [Update] keys, registry versions and a local HTTP server that offers
 * a version. The test then runs RunUpdateCheck and checks the outcome and the installed version it
 * compared. It also checks the question dialog, which updater was started and with what arguments,
 * and what the settings files hold afterwards. Separate tests cover byte-wise version order,
 * building the version file's URL, where downloads land and how they fail, and finding updater
 * programs by name.
 */
#include "desktop/UpdateCheck.h"

#include "common/StartupTestUtil.h"
#include "common/HttpServer.h"
#include "platform/Net.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "sheet/QV_Commlib.h"

#include <QFileInfo>
#include <optional>

using namespace startuptest;

namespace {

// The question's caption is how the test picks the question out of all shown dialogs; its text and
// OK/Cancel buttons are then checked exactly.
const QString kQuestion = QStringLiteral("프로그램이 업데이트 되었습니다. 업데이트 하시겠습니까?");
const QString kQuestionCaption = QStringLiteral("프로그램 업데이트");

struct UpdateCase {
    const char *name;
    QStringList updaters;          // updater files beside the program
    const char *updateType;        // UpdateType.dat [updatetype] update; nullptr: not written
    const char *settingsName;      // file given the [Update] keys
    const char *installed;         // its [Update] Version; nullptr: not written
    const char *labelVersion;      // registry LabelVersion; nullptr: missing
    const char *cdVersion;         // registry CDVersion; nullptr: missing
    const char *offered;           // served version; nullptr: the server answers 404
    int answer;                    // answer to the question, when asked
    UpdateCheckResult::Outcome expected;
    const char *expectInstalled;   // installed version compared (and kept in the settings file)
    const char *expectStarted;     // updater file started; nullptr: nothing started
    bool expectHandleArgument;
};

using O = UpdateCheckResult;
// Two installed-version thresholds appear here: 20080423 when the label mark is set, and 20100723
// otherwise. Below the threshold, the registry value is compared instead of the file's own. For
// example, in the third row the installed 20080422 is below 20080423, so LabelVersion 20120101 is
// compared with the offered 20120101, which gives UpToDate. A missing registry value compares as
// "", and the mark matches in any case.
const UpdateCase kCases[] = {
    {"PathA_NewerOffered_OkStartsRezadEdeziz", {"RezadEdeziz.exe"}, "VelloraLabel", "Label.dat", "20090101",
     nullptr, nullptr, "20090102", plat::IDOK, O::UpdaterStarted, "20090101", "RezadEdeziz.exe", false},
    {"PathA_SameVersion_NoQuestion", {"RezadEdeziz.exe"}, "velloralabel", "Label.dat", "20090102", nullptr,
     nullptr, "20090102", plat::IDOK, O::UpToDate, "20090102", nullptr, false},
    {"PathA_BelowThreshold_TakesLabelVersion", {}, "velloralabel", "Label.dat", "20080422", "20120101",
     "20130101", "20120101", plat::IDOK, O::UpToDate, "20120101", nullptr, false},
    {"PathA_AtThreshold_KeepsOwnVersion", {}, "velloralabel", "Label.dat", "20080423", "20120101", nullptr,
     "20080424", plat::IDCANCEL, O::Declined, "20080423", nullptr, false},
    {"PathA_OtherType_SorvaneDat_MissingCdVersionIsEmpty", {"RezadEdeziz"}, "cdlabel", "Sorvane.dat", nullptr,
     "20120101", nullptr, "1", plat::IDCANCEL, O::Declined, "", nullptr, false},
    {"PathA_NoMarkAndNoSorvaneDat_NoSettings", {"RezadEdeziz"}, nullptr, "Label.dat", "1", nullptr, nullptr,
     "2", plat::IDOK, O::NoSettings, "", nullptr, false},
    {"PathB_NineSortsAfterThreshold_OkStartsPrgUpdateEx", {"PrgUpdate", "prgupdateex"}, nullptr,
     "UpdateType.dat", "20100723", nullptr, nullptr, "9", plat::IDOK, O::UpdaterStarted, "20100723",
     "prgupdateex", true},
    {"PathB_BelowThreshold_ReadsCdVersion", {"PrgUpdate.exe"}, nullptr, "UpdateType.dat", "20100722",
     "20120101", "20110101", "20110101", plat::IDOK, O::UpToDate, "20110101", nullptr, false},
    {"PathB_LabelMarkFromUpdateType_ReadsLabelVersion", {"PrgUpdate.exe"}, "velloralabel", "UpdateType.dat",
     "20100722", "20120101", "20110101", "20120101", plat::IDOK, O::UpToDate, "20120101", nullptr, false},
    {"PathB_PrgUpdateOnly_OkStartsItWithoutArguments", {"PRGUPDATE.EXE"}, nullptr, "UpdateType.dat",
     "20110101", nullptr, nullptr, "20110102", plat::IDOK, O::UpdaterStarted, "20110101", "PRGUPDATE.EXE",
     false},
    {"EmptyInstalledIsOlderThanAnyOffered", {"PrgUpdate"}, nullptr, "UpdateType.dat", "", nullptr, nullptr,
     "0", plat::IDCANCEL, O::Declined, "", nullptr, false},
    {"PathB_NoUpdateKeysInUpdateType_NoAddressNoUpdate", {"PrgUpdate"}, nullptr, "Sorvane.dat", "1", nullptr,
     nullptr, "2", plat::IDOK, O::DownloadFailed, "", nullptr, false},
    {"Http404_IsNoUpdate", {"RezadEdeziz.exe"}, "velloralabel", "Label.dat", "20090101", nullptr, nullptr,
     nullptr, plat::IDOK, O::DownloadFailed, "", nullptr, false},
    {"Cancel_StartsNothing", {"RezadEdeziz.exe"}, "velloralabel", "Label.dat", "20090101", nullptr, nullptr,
     "20090102", plat::IDCANCEL, O::Declined, "20090101", nullptr, false},
    {"PathA_OkWithUpdaterMissing_EndsWithoutStarting", {}, "velloralabel", "Label.dat", "20090101", nullptr,
     nullptr, "20090102", plat::IDOK, O::UpdaterStarted, "20090101", nullptr, false},
};

// Makes gtest print only the row's name when a parameter has to be shown in a failure message.
void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateDecision : public StartupFixture, public ::testing::WithParamInterface<UpdateCase> {};

} // namespace

TEST_P(UpdateDecision, FollowsTheRules)
{
    const UpdateCase &c = GetParam();
    LocalHttpServer server;
    // With no offered version the path is never added, so the server answers the version-file
    // request with 404, which must end as DownloadFailed.
    if (c.offered)
        server.add(QStringLiteral("/upd/ver.dat"), QByteArray("[Update]\r\nVersion=") + c.offered + "\r\n");

    for (const QString &u : c.updaters) {
        // Each updater is a small script with owner execute permission, so it is found as a
        // program; starting it only shows up in shell.calls().
        put(u, "#!/bin/sh\n");
        QFile(program + QLatin1Char('/') + u).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The files are gathered by name first, so when settingsName is UpdateType.dat, the
    // [updatetype] mark and the [Update] keys end up in one file that is written once.
    QMap<QString, QByteArray> files;
    if (c.updateType)
        files[QStringLiteral("UpdateType.dat")] += QByteArray("[updatetype]\r\nupdate=") + c.updateType + "\r\n";
    // The URL has no trailing slash, and VersionFile names the file under it; the check must join
    // them into /upd/ver.dat.
    QByteArray update = "[Update]\r\nURL=" + server.url(QStringLiteral("/upd")).toUtf8() + "\r\nVersionFile=ver.dat\r\n";
    if (c.installed)
        update += QByteArray("Version=") + c.installed + "\r\n";
    files[QString::fromLatin1(c.settingsName)] += update;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        put(it.key(), it.value());

    // A registry value is written only when the row gives one; nullptr leaves it absent, which is
    // not the same as an empty string.
    if (c.labelVersion)
        WriteRegString(QStringLiteral("Software\\VARNEX\\Update"), QStringLiteral("LabelVersion"),
                       QString::fromLatin1(c.labelVersion), HKEY_LOCAL_MACHINE);
    if (c.cdVersion)
        WriteRegString(QStringLiteral("Software\\VARNEX\\Update"), QStringLiteral("CDVersion"),
                       QString::fromLatin1(c.cdVersion), HKEY_LOCAL_MACHINE);

    // One scripted answer is queued for the update question; rows that never ask leave it unused.
    plat::DialogScript dialogs;
    dialogs.push(c.answer);
    plat::ShellRecorder shell;

    // 4242 is the handle that the extended updater receives as its only argument and that path B
    // stores in Label.Dat.
    const UpdateCheckResult r = RunUpdateCheck(4242);

    EXPECT_EQ(r.outcome, c.expected);
    // updaterStarted() follows the outcome alone, so it is true in the last row too, where no file
    // could be started.
    EXPECT_EQ(r.updaterStarted(), c.expected == O::UpdaterStarted);
    EXPECT_EQ(r.installedVersion, QString::fromLatin1(c.expectInstalled));

    // The question is asked exactly when the offered version sorts after the installed one.
    const bool asked = c.expected == O::Declined || c.expected == O::UpdaterStarted;
    // Only dialogs with the question's caption are counted, so other dialogs, such as the
    // missing-file message, do not change the count.
    int questions = 0;
    for (const plat::ShownDialog &d : dialogs.shown()) {
        if (d.caption == kQuestionCaption) {
            ++questions;
            EXPECT_EQ(d.text, kQuestion);
            EXPECT_EQ(d.buttons, (QList<int>{plat::IDOK, plat::IDCANCEL}));
        }
    }
    EXPECT_EQ(questions, asked ? 1 : 0);
    // When OK is answered but the updater is absent, the outcome is still UpdaterStarted. A dialog
    // whose text ends with the updater's path and a fixed not-found message must appear instead of
    // a start.
    if (c.expected == O::UpdaterStarted && !c.expectStarted) {
        EXPECT_TRUE(std::any_of(dialogs.shown().begin(), dialogs.shown().end(), [](const plat::ShownDialog &d) {
            return d.text.endsWith(QStringLiteral("/RezadEdeziz 파일을 찾을 수 없습니다."));
        }));
    }

    if (c.expectStarted) {
        ASSERT_EQ(shell.calls().size(), 1u);
        const plat::ShellCall &call = shell.calls().front();
        EXPECT_EQ(call.kind, plat::ShellCall::StartProgram);
        EXPECT_EQ(QFileInfo(call.target).fileName(), QString::fromLatin1(c.expectStarted));
        // Only the row that finds prgupdateex passes the handle. When PrgUpdate is the only
        // updater present, it is started with an empty argument list.
        EXPECT_EQ(call.args, c.expectHandleArgument ? QStringList{QStringLiteral("4242")} : QStringList{});
    } else {
        EXPECT_TRUE(shell.calls().empty());
    }
    // A started path B update also leaves the handle in Label.Dat, under OPENHANDLE/HANDLE, as
    // text.
    if (r.path == UpdatePath::B && c.expected == O::UpdaterStarted) {
        EXPECT_EQ(ReadIniString(program + QStringLiteral("/Label.Dat"), QStringLiteral("OPENHANDLE"),
                                QStringLiteral("HANDLE")),
                  QStringLiteral("4242"));
    }

    // The installed version compared is what the settings file holds afterwards.
    if (c.expected != O::NoSettings && c.expected != O::DownloadFailed) {
        // A row whose installed version came from the registry must have it written back. In the
        // third row the file's 20080422 becomes 20120101.
        EXPECT_EQ(ReadIniText(program + QLatin1Char('/') + QString::fromLatin1(c.settingsName),
                              QStringLiteral("Update"), QStringLiteral("Version")),
                  QString::fromLatin1(c.expectInstalled));
    }
    if (c.expected == O::NoSettings) {
        // Without settings there is no address, so the server must have received no request at
        // all.
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

// Each row's name becomes its test name, so the names must stay valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Table, UpdateDecision, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The comparison is byte by byte, with no numeric meaning. "9" comes after "20100723" because '9'
// > '2'. "2.10" comes before "2.9" because '1' < '9'. A proper prefix such as "2010" or "2.0"
// comes before the longer string, and "" comes before "0" but not before itself.
TEST(UpdateCheck, VersionsCompareAsBytes)
{
    struct Row {
        const char *a, *b;
        bool before;
    } rows[] = {
        {"20100723", "9", true},   {"9", "20100723", false}, {"", "0", true},
        {"", "", false},           {"2010", "20100723", true}, {"20100723", "20100723", false},
        {"2.10", "2.9", true},     {"2.0", "2.00", true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(VersionSortsBefore(QString::fromLatin1(r.a), QString::fromLatin1(r.b)), r.before)
            << r.a << " vs " << r.b;
}

class UpdateFiles : public StartupFixture {};

TEST_F(UpdateFiles, VersionFileGoesToTheUserFolderAndSlashIsAddedOnce)
{
    LocalHttpServer server;
    server.add(QStringLiteral("/upd/ver.dat"), "[Update]\r\nVersion=20200101\r\n");
    // The URL with and without a trailing slash must both give exactly one slash before ver.dat.
    for (const QString &url : {server.url(QStringLiteral("/upd")), server.url(QStringLiteral("/upd/"))}) {
        put(QStringLiteral("Label.dat"), "[Update]\r\nURL=" + url.toUtf8() + "\r\nVersionFile=ver.dat\r\n");
        EXPECT_EQ(UpdateVersionFileUrl(program + QStringLiteral("/Label.dat")),
                  server.url(QStringLiteral("/upd/ver.dat")));
    }
    // The download lands in the user folder as version.dat, never in the program folder, and
    // OfferedVersion reads it from there.
    ASSERT_TRUE(DownloadVersionFile(server.url(QStringLiteral("/upd/ver.dat"))));
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/version.dat")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/version.dat")));
    EXPECT_EQ(OfferedVersion(), QStringLiteral("20200101"));

    // A failed download leaves the version file as it was.
    EXPECT_FALSE(DownloadVersionFile(server.url(QStringLiteral("/gone.dat"))));
    // The failed download did not replace or delete the earlier file, so the earlier version is
    // still offered.
    EXPECT_EQ(OfferedVersion(), QStringLiteral("20200101"));
}

// A version file without end is cut at its cap, one that trickles in is
// given up at the time bound; the check at start-up uses the same download.
TEST_F(UpdateFiles, AVersionFileWithoutEndOrPaceIsGivenUp)
{
    httptest::HttpServer server;
    // An endless body must be cut at the size cap and reported as TooLarge; the slow 1000-byte
    // body, with the bound given as 400, must be reported as TimedOut.
    server.add(QStringLiteral("/upd/endless.dat"), {}, httptest::HttpServer::Mode::Endless);
    server.add(QStringLiteral("/upd/trickle.dat"), QByteArray(1000, ' '), httptest::HttpServer::Mode::Trickle);
    EXPECT_FALSE(DownloadVersionFile(server.url(QStringLiteral("/upd/endless.dat"))));
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::TooLarge);
    EXPECT_FALSE(DownloadVersionFile(server.url(QStringLiteral("/upd/trickle.dat")), 400));
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::TimedOut);
    // Neither failure may leave a partial version.dat behind.
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/version.dat")));

    put(QStringLiteral("PrgUpdate"), "x");
    put(QStringLiteral("UpdateType.dat"),
        "[Update]\r\nURL=" + server.url(QStringLiteral("/upd")).toUtf8() + "\r\nVersionFile=endless.dat\r\n");
    // The start-up check, pointed at the endless file, fails through the same capped download and
    // gives DownloadFailed.
    EXPECT_EQ(RunUpdateCheck(0).outcome, UpdateCheckResult::DownloadFailed);
}

TEST_F(UpdateFiles, UpdaterNamesMatchWithOrWithoutExeInAnyCase)
{
    // Before any updater exists, the search gives an empty path rather than a guess.
    EXPECT_TRUE(FindUpdaterProgram(QStringLiteral("PrgUpdate")).isEmpty());
    put(QStringLiteral("prgupdate.EXE"));
    put(QStringLiteral("PRGUPDATEEX"));
    // A folder with the updater's name must not match, so the search for that name stays empty.
    QDir(program).mkdir(QStringLiteral("RezadEdeziz")); // a folder is no program
    EXPECT_EQ(QFileInfo(FindUpdaterProgram(QStringLiteral("PrgUpdate"))).fileName(), QStringLiteral("prgupdate.EXE"));
    EXPECT_EQ(QFileInfo(FindUpdaterProgram(QStringLiteral("PrgUpdateEx"))).fileName(), QStringLiteral("PRGUPDATEEX"));
    EXPECT_TRUE(FindUpdaterProgram(QStringLiteral("RezadEdeziz")).isEmpty());
}
