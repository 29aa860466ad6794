// Downloads that are stopped, time out or are cut, and the size a server
// announces.
#include "platform/Net.h"

#include "common/HttpServer.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using httptest::HttpServer;

namespace {

// The size must come from a HEAD request alone; the counts show that no GET was sent.
TEST(NetTransfer, ContentLengthFromHead)
{
    HttpServer server;
    server.add(QStringLiteral("/a"), QByteArray(1234, 'x'));
    server.add(QStringLiteral("/nolength"), "abc", HttpServer::Mode::NoLength);
    EXPECT_EQ(plat::queryContentLength(server.url(QStringLiteral("/a"))), 1234);
    EXPECT_EQ(server.count(QStringLiteral("HEAD /a")), 1);
    EXPECT_EQ(server.count(QStringLiteral("GET /a")), 0);
    // -1 is returned for no Content-Length, for a path the server lacks and for a non-HTTP
    // address.
    EXPECT_EQ(plat::queryContentLength(server.url(QStringLiteral("/nolength"))), -1);
    EXPECT_EQ(plat::queryContentLength(server.url(QStringLiteral("/missing"))), -1);
    EXPECT_EQ(plat::queryContentLength(QStringLiteral("ftp://127.0.0.1/a")), -1);
}

// A body without a length that ends short of the size announced beforehand
// is an incomplete transfer, whatever the connection reported.
TEST(NetTransfer, ShortOfTheExpectedSizeIsIncomplete)
{
    HttpServer server;
    // The body has no length header, so only expectedSize can show that 100 bytes is short of
    // 4000.
    server.add(QStringLiteral("/short"), QByteArray(100, 'z'), HttpServer::Mode::NoLength);
    const QString dir = testenv::makeTempDir();
    const QString file = dir + QStringLiteral("/short.dat");
    testenv::writeFile(file, "old");
    plat::DownloadOptions o;
    o.expectedSize = 4000;
    QString error;
    EXPECT_FALSE(plat::downloadFile(server.url(QStringLiteral("/short")), file, &error, o));
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::Incomplete) << error.toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();
    // With 100 expected the same answer counts as whole and replaces the file.
    o.expectedSize = 100;
    EXPECT_TRUE(plat::downloadFile(server.url(QStringLiteral("/short")), file, &error, o)) << error.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), 100);
}

// One parameter set: how the server misbehaves, the status it answers with and the failure kind
// downloadFile must report.
struct FailCase {
    const char *name;
    HttpServer::Mode mode;
    int status;
    plat::DownloadFailure kind;
};

class NetFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(NetFailure, LeavesTheOldFileAndTellsTheKind)
{
    const FailCase &c = GetParam();
    HttpServer server;
    server.add(QStringLiteral("/f"), QByteArray(5000, 'y'), c.mode, c.status);
    const QString dir = testenv::makeTempDir();
    const QString file = dir + QStringLiteral("/f.dat");
    testenv::writeFile(file, "old");
    plat::DownloadOptions o;
    o.idleTimeoutMs = 300;
    // Qt does not always report a body cut mid-chunk (when the close comes
    // with the data); the size announced beforehand catches it then.
    if (c.mode == HttpServer::Mode::CutChunked)
        o.expectedSize = 5000;
    QString error;
    EXPECT_FALSE(plat::downloadFile(server.url(QStringLiteral("/f")), file, &error, o));
    const plat::DownloadFailure kind = plat::lastDownloadFailure();
    // Qt may notice a body cut mid-chunk only when the connection stays quiet.
    if (c.mode == HttpServer::Mode::CutChunked)
        EXPECT_TRUE(kind == plat::DownloadFailure::Network || kind == plat::DownloadFailure::TimedOut
                    || kind == plat::DownloadFailure::Incomplete)
            << error.toStdString();
    else
        EXPECT_EQ(kind, c.kind) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Only f.dat may remain in the folder, so no partial or temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Each name becomes the suffix of a test name through the generator below, so it must be a valid
// identifier part.
const FailCase kFailures[] = {
    {"CutChunkedBody", HttpServer::Mode::CutChunked, 200, plat::DownloadFailure::Network},
    {"SilentServerTimesOut", HttpServer::Mode::Stall, 200, plat::DownloadFailure::TimedOut},
    {"NotFound", HttpServer::Mode::Whole, 404, plat::DownloadFailure::HttpStatus},
};

INSTANTIATE_TEST_SUITE_P(Net, NetFailure, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// A size limit ends an answer that announces or sends more; a time limit
// ends one that keeps trickling in. The old file stays in both cases.
TEST(NetTransfer, SizeAndTimeLimitsEndHostileAnswers)
{
    HttpServer server;
    server.add(QStringLiteral("/endless"), {}, HttpServer::Mode::Endless);
    server.add(QStringLiteral("/big"), QByteArray(5000, 'b'));
    server.add(QStringLiteral("/trickle"), QByteArray(1000, 't'), HttpServer::Mode::Trickle);
    server.add(QStringLiteral("/small"), QByteArray(100, 's'));
    struct Case {
        const char *path;
        qint64 maxSize;
        int totalTimeoutMs;
        plat::DownloadFailure kind;
    } cases[] = {
        {"/endless", 1024 * 1024, 0, plat::DownloadFailure::TooLarge},
        {"/big", 4999, 0, plat::DownloadFailure::TooLarge},
        {"/trickle", -1, 500, plat::DownloadFailure::TimedOut},
        {"/small", 100, 5000, plat::DownloadFailure::None},
    };
    const QString dir = testenv::makeTempDir();
    for (const Case &c : cases) {
        const QString file = dir + QStringLiteral("/f.dat");
        // Every case writes old to the same path, so 100 bytes of s can only come from the passing
        // case.
        testenv::writeFile(file, "old");
        plat::DownloadOptions o;
        o.maxSize = c.maxSize;
        o.totalTimeoutMs = c.totalTimeoutMs;
        QString error;
        const bool ok = plat::downloadFile(server.url(QLatin1String(c.path)), file, &error, o);
        EXPECT_EQ(ok, c.kind == plat::DownloadFailure::None) << c.path << error.toStdString();
        EXPECT_EQ(plat::lastDownloadFailure(), c.kind) << c.path << error.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ok ? QByteArray(100, 's') : QByteArray("old")) << c.path;
    }
}

// Sizes of many addresses are asked side by side: addresses that never
// answer cost one wait together, and each answer keeps its place.
TEST(NetTransfer, ContentLengthsOfManyAddresses)
{
    HttpServer server;
    server.add(QStringLiteral("/a"), QByteArray(10, 'a'));
    server.add(QStringLiteral("/silent"), {}, HttpServer::Mode::Silent);
    server.add(QStringLiteral("/b"), QByteArray(20, 'b'));
    QStringList urls{server.url(QStringLiteral("/a")), server.url(QStringLiteral("/b"))};
    for (int i = 0; i < 20; ++i)
        urls << server.url(QStringLiteral("/silent"));
    urls << QStringLiteral("ftp://127.0.0.1/x");
    // 1500 ms bounds the whole batch, and the result has one entry per URL in input order.
    const QVector<qint64> sizes = plat::queryContentLengths(urls, 1500);
    ASSERT_EQ(sizes.size(), urls.size());
    EXPECT_EQ(sizes[0], 10);
    EXPECT_EQ(sizes[1], 20);
    for (int i = 2; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], -1) << i;
}

TEST(NetTransfer, StopRequestEndsAStalledTransfer)
{
    HttpServer server;
    server.add(QStringLiteral("/s"), "never", HttpServer::Mode::Stall);
    const QString file = testenv::makeTempDir() + QStringLiteral("/s.dat");
    plat::DownloadOptions o;
    int asked = 0;
    // Returns false on the first two polls and true from the third on, so the stop request is what
    // ends the stalled transfer.
    o.stopRequested = [&] { return ++asked > 2; };
    // nullptr means no error text is wanted.
    EXPECT_FALSE(plat::downloadFile(server.url(QStringLiteral("/s")), file, nullptr, o));
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::Stopped);
    // The stopped download had no earlier file, and it must not leave one behind.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(NetTransfer, WholeDownloadClearsTheFailure)
{
    HttpServer server;
    server.add(QStringLiteral("/ok"), "body");
    const QString file = testenv::makeTempDir() + QStringLiteral("/ok.dat");
    // The failure kind is read after the call, so a whole download must reset it to None rather
    // than keep a kind from an earlier download.
    EXPECT_TRUE(plat::downloadFile(server.url(QStringLiteral("/ok")), file));
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::None);
}

} // namespace
