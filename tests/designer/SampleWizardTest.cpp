// The sample wizard and sample downloads: cells for the documents of a
// code, the download dialog against a local server, names from the server
// kept inside the sample folder, and a downloaded sample opened as a new
// document from the new-job dialog.
#include "desktop/ObjectRecord.h"
#include "designer/SampleDocument.h"
#include "designer/SampleDownFrm.h"
#include "designer/SampleFrm.h"
#include "designer/SamplePreview.h"

#include "MainFormTestUtil.h"
#include "common/HttpServer.h"
#include "datalist/DBModule.h"
#include "datalist/NewJobCatalogue.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/PathInMessage.h"
#include "platform/Paths.h"
#include "sheet/NewJob.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_SampleLabel.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <climits>

using namespace mainformtest;

namespace {

// Builds the one label stock every generated sample uses: the given code on a 2.5 by 1.5 sheet of
// 3 columns and 7 rows, so previews and code checks in these tests all depend on this shape.
TLabelSize stock(const QString &code)
{
    TLabelSize s;
    s.LabelCode = code;
    s.Width = 2.5;
    s.Height = 1.5;
    s.Columns = 3;
    s.Rows = 7;
    return s;
}

// Serializes a sample document of that stock holding a single text entry; tests vary only the code
// and, where it must be told apart on the label, the text.
QByteArray sample(const QString &code, const QString &text = QStringLiteral("샘플"))
{
    return MakeSampleDocument(stock(code), {{text}});
}

// Only plain names are kept: any slash or backslash, a drive prefix, a leading dot, an empty name
// or a line break makes a name unsafe, while spaces and non-Latin letters stay allowed.
TEST(SampleNames, OnlyPlainNamesStayInTheFolder)
{
    struct Case {
        const char *name;
        bool safe;
    } cases[] = {
        {"a.lbl", true},       {"주소 라벨.lbl", true}, {"../a.lbl", false},   {"..", false},
        {"/etc/passwd", false}, {"sub/a.lbl", false},   {"..\\a.lbl", false},  {"C:a.lbl", false},
        {"", false},            {".hidden", false},     {"a\nb", false},
    };
    // The name is streamed into the failure message so a failing row can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(TSampleDownFrm::IsSafeFileName(QString::fromUtf8(c.name)), c.safe) << c.name;
    EXPECT_TRUE(TSampleDownFrm::IsSafeProductCode(QStringLiteral("V3100")));
    // Product codes are stricter than file names: a space is refused here although "주소 라벨.lbl"
    // passes as a file name.
    for (const char *bad : {"", "../x", "V31/00", "..", "a b"})
        EXPECT_FALSE(TSampleDownFrm::IsSafeProductCode(QLatin1String(bad))) << bad;
}

// ReadSamplePreview sorts a document into four outcomes: placed, a different label code, an older
// format, or damaged bytes.
TEST(SamplePreviewRead, ChoosesByCodeAndVersion)
{
    RegisterStreamClasses();
    QImage pic;
    EXPECT_EQ(ReadSamplePreview(sample(QStringLiteral("V3100")), QStringLiteral("V3100"), pic),
              SamplePreviewResult::Placed);
    // 240 by 144 keeps the 2.5 by 1.5 proportions of the stock from stock().
    EXPECT_EQ(pic.size(), QSize(240, 144));
    // The text box drew something dark on the white label.
    bool ink = false;
    // The scan skips a 10-pixel band at each side and counts a pixel as ink when its gray level is
    // below 100.
    for (int y = 0; y < pic.height() && !ink; ++y)
        for (int x = 10; x < pic.width() - 10 && !ink; ++x)
            ink = qGray(pic.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);
    // The document is sound but was made for V3101, so it is not placed for V3100.
    EXPECT_EQ(ReadSamplePreview(sample(QStringLiteral("V3101")), QStringLiteral("V3100"), pic),
              SamplePreviewResult::OtherCode);
    QByteArray old = sample(QStringLiteral("V3100"));
    // Overwrites the leading 32-bit little-endian field with 2004, which the reader must report as
    // an older version rather than as damage.
    qToLittleEndian<int32_t>(2004, old.data());
    EXPECT_EQ(ReadSamplePreview(old, QStringLiteral("V3100"), pic), SamplePreviewResult::OlderVersion);
    // Keeping only the first 60 bytes cuts the stream short, which must read as damaged.
    EXPECT_EQ(ReadSamplePreview(sample(QStringLiteral("V3100")).left(60), QStringLiteral("V3100"), pic),
              SamplePreviewResult::Damaged);
}

// Fixture for the download and wizard tests: it registers the stream classes and forces the
// connection check to report online, so the dialogs reach the local HTTP server.
class Samples : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        RegisterStreamClasses();
        plat::setInternetConnectedOverride(true);
    }
    void TearDown() override
    {
        // The default catalogue is unhooked before the catalogue and the module are destroyed, so
        // no global pointer is left to freed objects.
        SetDefaultSheetCatalogue(nullptr);
        catalogue.reset();
        module.reset();
        // nullopt hands the connection check back to its normal behaviour for later tests.
        plat::setInternetConnectedOverride(std::nullopt);
        MainFormTest::TearDown();
    }
    // Points the sample settings in Label.Dat at the local server under /smp, names List.Dat as
    // the list file and chooses Korean, then serves the given list for V3100.
    void serve(const QByteArray &list)
    {
        put(QStringLiteral("Label.Dat"),
            kLabelDat + "[SampleLabel]\nURL=" + server.url(QStringLiteral("/smp")).toUtf8()
                + "\nServerSampleListFileName=List.Dat\n[Option]\nLanguage=Korean\n");
        // Deletes the writable ini file so settings left by an earlier test or loop pass are not
        // read in place of the new Label.Dat.
        QFile::remove(plat::resolveFile(IniFileName).writePath);
        server.add(QStringLiteral("/smp/V3100/List.Dat"), list);
    }
    // Folder in the user area where downloaded V3100 samples land; downloads for the lower-case
    // code also land here.
    QString target() const { return plat::userFolder() + QStringLiteral("/sample/V3100/"); }
    // Collects the text of each message box the script recorded, in the order shown.
    QStringList shownTexts() const
    {
        QStringList t;
        for (const plat::ShownDialog &d : script.shown())
            t << d.text;
        return t;
    }
#ifdef VL_SPEC_DB
    // Copies the spec database into the program folder, opens it and installs it as the default
    // sheet catalogue; TearDown undoes this in reverse order.
    void useCatalogue()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SPEC_DB), program + QStringLiteral("/spec.db")));
        module = std::make_unique<TDBModule>(program, QStringLiteral("spec.db"), user);
        catalogue = std::make_unique<TDBModuleCatalogue>(*module);
        SetDefaultSheetCatalogue(catalogue.get());
    }
#endif
    httptest::HttpServer server;
    std::unique_ptr<TDBModule> module;
    std::unique_ptr<TDBModuleCatalogue> catalogue;
};

// Five names come from the server: three try to leave the folder, one is already present, so only
// new.lbl is left to fetch.
TEST_F(Samples, DownloadKeepsServerNamesInsideTheSampleFolder)
{
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=5\nFile1=new.lbl\nFile2=../evil.lbl\nFile3=/tmp/abs.lbl\n"
          "File4=present.lbl\nFile5=..\\win.lbl\n");
    const QByteArray doc = sample(QStringLiteral("V3100"));
    server.add(QStringLiteral("/smp/V3100/new.lbl"), doc);
    // The escaping path is served as well, so a request for it would show up in the server's
    // count.
    server.add(QStringLiteral("/smp/V3100/../evil.lbl"), "x");
    testenv::writeFile(target() + QStringLiteral("present.lbl"), "old");
    TSampleDownFrm down;
    // The lower-case code still resolves to the V3100 folder and URL, as target() and the request
    // counts show.
    down.SetProductCode(QStringLiteral("v3100"));
    ASSERT_TRUE(down.PrepareDownload());
    EXPECT_EQ(down.FileList(), QStringList{QStringLiteral("new.lbl")});
    // Three names are refused: ../evil.lbl, /tmp/abs.lbl and ..\win.lbl; present.lbl is skipped
    // silently and is neither fetched nor refused.
    EXPECT_EQ(down.RefusedNames().size(), 3);
    // The total comes from the HEAD answer for the single fetched name, so it equals the
    // document's length.
    EXPECT_EQ(down.TotalSize(), doc.size());
    EXPECT_EQ(down.lbl_FileCnt->text(), QStringLiteral("전체파일 : 1개"));
    EXPECT_EQ(server.count(QStringLiteral("HEAD /smp/V3100/new.lbl")), 1);
    down.DownBtnClick();
    EXPECT_EQ(down.result(), QDialog::Accepted);
    QFile f(target() + QStringLiteral("new.lbl"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), doc);
    EXPECT_FALSE(QFileInfo::exists(plat::userFolder() + QStringLiteral("/sample/evil.lbl")));
    EXPECT_EQ(server.count(QStringLiteral("GET /smp/V3100/../evil.lbl")), 0);
    // Refused names produce no message box.
    EXPECT_TRUE(shownTexts().isEmpty());
}

// 1024 bytes still show in BYTE, 1025 bytes switch to KB and show as 1, and 1024001 bytes show as
// 1 MB.
TEST_F(Samples, SizeUnits)
{
    struct Case {
        qint64 size;
        const char *unit;
        const char *start;
    } cases[] = {
        {1024, "BYTE", "( 0 / 1024 BYTE )"},
        {1025, "KB", "( 0 / 1 KB )"},
        {1024001, "MB", "( 0 / 1 MB )"},
    };
    for (const Case &c : cases) {
        // Serving again each pass rewrites the settings and replaces the list before a new dialog
        // reads them.
        serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=f.lbl\n");
        server.add(QStringLiteral("/smp/V3100/f.lbl"), QByteArray(int(c.size), 'x'));
        TSampleDownFrm down;
        down.SetProductCode(QStringLiteral("V3100"));
        ASSERT_TRUE(down.PrepareDownload()) << c.size;
        EXPECT_EQ(down.UnitText(), QLatin1String(c.unit));
        EXPECT_EQ(down.lbl_FileSize->text(), QLatin1String(c.start));
    }
}

// Three ways of having nothing to fetch each end with the same message: no list on the server,
// every file already present, and a code refused as a folder name.
TEST_F(Samples, NothingToFetchIsTold)
{
    const QString nothing = QStringLiteral("다운 받을 샘플 파일이 존재 하지 않습니다.");
    // No list on the server.
    put(QStringLiteral("Label.Dat"), kLabelDat + "[SampleLabel]\nURL=" + server.url().toUtf8()
                                         + "\nServerSampleListFileName=List.Dat\n");
    QFile::remove(plat::resolveFile(IniFileName).writePath);
    {
        TSampleDownFrm down;
        down.SetProductCode(QStringLiteral("V3100"));
        EXPECT_FALSE(down.PrepareDownload());
        // A failed preparation leaves the dialog not ready for a download.
        EXPECT_FALSE(down.Ready());
    }
    // Every file present already; a code that names no folder.
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=a.lbl\n");
    testenv::writeFile(target() + QStringLiteral("a.lbl"), "x");
    // "../V3100" fails the product-code check before any folder is looked at.
    for (const char *code : {"V3100", "../V3100"}) {
        TSampleDownFrm down;
        down.SetProductCode(QLatin1String(code));
        EXPECT_FALSE(down.PrepareDownload()) << code;
    }
    // One message per failed preparation: the missing list, the present file and the refused code.
    EXPECT_EQ(shownTexts(), QStringList(3, nothing));
}

// A transfer cut short, or one that sends more than the size announced for
// it (cut off there), fails and leaves no part behind.
TEST_F(Samples, CutOrOverlongTransferFailsAndLeavesNoPart)
{
    // DownloadFailure::None in a row means the failure kind is not checked for that case; only the
    // endless answer must be reported as too large.
    const struct {
        const char *name;
        httptest::HttpServer::Mode mode;
        plat::DownloadFailure kind;
    } cases[] = {{"cut.lbl", httptest::HttpServer::Mode::CutChunked, plat::DownloadFailure::None},
                 {"endless.lbl", httptest::HttpServer::Mode::Endless, plat::DownloadFailure::TooLarge}};
    for (const auto &c : cases) {
        // Cleared each pass because exactly one message is expected per case.
        script.clear();
        serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=" + QByteArray(c.name) + "\n");
        // 4000 bytes are announced for each file, whether the transfer is cut short or runs on.
        server.add(QStringLiteral("/smp/V3100/") + QLatin1String(c.name), QByteArray(4000, 'x'), c.mode);
        TSampleDownFrm down;
        down.SetProductCode(QStringLiteral("V3100"));
        ASSERT_TRUE(down.PrepareDownload()) << c.name;
        EXPECT_EQ(down.TotalSize(), 4000) << c.name;
        down.DownBtnClick();
        EXPECT_EQ(down.result(), QDialog::Rejected) << c.name;
        if (c.kind != plat::DownloadFailure::None) {
            EXPECT_EQ(plat::lastDownloadFailure(), c.kind) << c.name;
        }
        ASSERT_EQ(script.shown().size(), 1u) << c.name;
        EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("샘플라벨을 다운로드할 수 없습니다.")));
        EXPECT_EQ(script.shown()[0].caption, QStringLiteral("다운실패"));
        // Hidden entries are listed as well, so a leftover partial or temporary file would fail
        // the check.
        EXPECT_TRUE(QDir(target()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.name;
    }
}

// A sample is a few megabytes at most: an answer that does not end is cut
// there, whatever size the server announced, and leaves no file.
TEST_F(Samples, AnEndlessSampleStopsAtTheCapAndLeavesNoFile)
{
    constexpr qint64 kFewMegabytes = 4 * 1024 * 1024;
    // The cap itself must not exceed the four megabytes this test allows.
    ASSERT_LE(TSampleDownFrm::kMaxSampleFileBytes, kFewMegabytes);
    // No list is needed: DownloadWithProgress is called directly with the URL and the file path.
    server.add(QStringLiteral("/smp/V3100/endless.lbl"), QByteArray(10, 'x'), httptest::HttpServer::Mode::Endless);
    const struct {
        const char *name;
        qint64 announced;
    } rows[] = {{"SizeNotAnnounced", -1}, {"HugeSizeAnnounced", qint64(1) << 40}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from an empty folder so the check at the end sees only that row's files.
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        TSampleDownFrm down;
        qint64 most = 0;
        // A transfer past the cap is stopped by hand, so that a missing cap fails here.
        QObject::connect(down.ProgressBar1, &QProgressBar::valueChanged, &down, [&](int kilobytes) {
            // The bar's value is in kilobytes; it is turned back into bytes and the largest is
            // kept.
            most = std::max<qint64>(most, qint64(kilobytes) * 1024);
            // Past the cap plus two megabytes the dialog is cancelled, so a download without a cap
            // ends here instead of running forever.
            if (most > kFewMegabytes + 2 * 1024 * 1024)
                down.CancelBtnClick();
        });
        // QProgressBar ignores values outside its range, so without this maximum valueChanged
        // would stop firing and the watcher would see nothing.
        down.ProgressBar1->setMaximum(INT_MAX);
        EXPECT_FALSE(down.DownloadWithProgress(server.url(QStringLiteral("/smp/V3100/endless.lbl")),
                                               target() + QStringLiteral("endless.lbl"), r.announced));
        EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::TooLarge);
        // Received data passes the cap by one piece at most before the stop.
        EXPECT_LE(most, kFewMegabytes + 1024 * 1024);
        EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    }
}

// A sample too large is named in the message so that no character of the
// server's name for it (a right-to-left mark) turns the sentence round.
TEST_F(Samples, ATooLargeSampleIsNamedSoInTheMessage)
{
    // U+202E is the right-to-left override; inside a message it would reverse the text that
    // follows it.
    const QString name = QStringLiteral("큰\u202E샘플.lbl");
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=" + name.toUtf8() + "\n");
    // Announced past the cap.
    server.add(QStringLiteral("/smp/V3100/") + name, QByteArray(TSampleDownFrm::kMaxSampleFileBytes + 1, 'x'));
    TSampleDownFrm down;
    down.SetProductCode(QStringLiteral("V3100"));
    ASSERT_TRUE(down.PrepareDownload());
    down.DownBtnClick();
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::TooLarge);
    ASSERT_EQ(script.shown().size(), 1u);
    const QString text = script.shown()[0].text;
    // The name appears in the form plat::pathInMessage gives it, and the raw override character
    // appears nowhere in the text.
    EXPECT_TRUE(text.contains(plat::pathInMessage(name))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
}

// Cancel during a transfer stops it, tells the user once and leaves no part
// of the file.
TEST_F(Samples, CancelDuringATransferLeavesNoPart)
{
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=slow.lbl\n");
    // Trickle sends the 100000 bytes slowly, so the transfer is still running when Cancel is
    // pressed.
    server.add(QStringLiteral("/smp/V3100/slow.lbl"), QByteArray(100000, 'x'), httptest::HttpServer::Mode::Trickle);
    TSampleDownFrm down;
    down.SetProductCode(QStringLiteral("V3100"));
    ASSERT_TRUE(down.PrepareDownload());
    // Pressed once the transfer's own event loop runs.
    QTimer::singleShot(0, &down, [&down] {
        EXPECT_TRUE(down.Transferring());
        down.CancelBtn->click();
    });
    down.DownBtnClick();
    EXPECT_EQ(down.result(), QDialog::Rejected);
    // Cancelling is recorded as Stopped, not as a network failure.
    EXPECT_EQ(plat::lastDownloadFailure(), plat::DownloadFailure::Stopped);
    // Exactly one message, with no second one for the same cancel.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("샘플라벨을 다운로드할 수 없습니다.")});
    EXPECT_TRUE(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Samples, SilentServerEndsWithAClearMessage)
{
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=slow.lbl\n");
    // Stall answers and then sends no more bytes.
    server.add(QStringLiteral("/smp/V3100/slow.lbl"), QByteArray(100, 'x'), httptest::HttpServer::Mode::Stall);
    TSampleDownFrm down;
    // With 300 ms of silence allowed, the message gives the wait as 0.3 seconds.
    down.IdleTimeoutMs = 300;
    down.SetProductCode(QStringLiteral("V3100"));
    ASSERT_TRUE(down.PrepareDownload());
    down.DownBtnClick();
    EXPECT_EQ(down.result(), QDialog::Rejected);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("샘플라벨을 다운로드할 수 없습니다.\n"
                                                     "서버가 0.3초 동안 응답하지 않아 전송을 멈췄습니다."));
    // The stalled file is not left in the sample folder.
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("slow.lbl")));
}

// A list of more names than the cap keeps the first ones; names whose size
// is never answered are asked side by side and given up together.
TEST_F(Samples, AHugeListIsCappedAndSilentSizesCostOneWait)
{
    // Two names more than the cap allows.
    const int count = TSampleDownFrm::kMaxSampleFiles + 2;
    QByteArray list = "[Language]\nKorean=KOR\n[KOR]\nFileCount=" + QByteArray::number(count) + "\n";
    for (int i = 1; i <= count; ++i)
        list += "File" + QByteArray::number(i) + "=s" + QByteArray::number(i) + ".lbl\n";
    serve(list);
    server.add(QStringLiteral("/smp/V3100/s1.lbl"), QByteArray(10, 'x'));
    for (int i = 2; i <= count; ++i)
        server.add(QStringLiteral("/smp/V3100/s%1.lbl").arg(i), {}, httptest::HttpServer::Mode::Silent);
    TSampleDownFrm down;
    // The wait for silent answers is held at 500 ms so the test ends soon.
    down.IdleTimeoutMs = 500;
    down.SetProductCode(QStringLiteral("V3100"));
    ASSERT_TRUE(down.PrepareDownload());
    EXPECT_EQ(down.FileList().size(), TSampleDownFrm::kMaxSampleFiles);
    // The names past the cap are not read.
    EXPECT_TRUE(down.RefusedNames().isEmpty());
    // The two names past the cap are counted as left out rather than refused.
    EXPECT_EQ(down.LeftOutCount(), 2);
    // Only s1.lbl answered, so the total is its 10 bytes.
    EXPECT_EQ(down.TotalSize(), 10);
    EXPECT_EQ(server.count(QStringLiteral("HEAD /smp/V3100/s1.lbl")), 1);
}

// The longest list a 16-bit count names: the keys are read only up to the
// cap, and a name already in the sample folder in other letters is not
// fetched again.
TEST_F(Samples, TheLongestListIsReadOnlyUpToTheCap)
{
    const int count = 32767;
    QByteArray list = "[Language]\nKorean=KOR\n[KOR]\nFileCount=" + QByteArray::number(count) + "\n";
    for (int i = 1; i <= count; ++i)
        list += "File" + QByteArray::number(i) + "=s" + QByteArray::number(i) + ".lbl\n";
    serve(list);
    // Only s2.lbl is served; the other names return no size and add nothing to the total.
    server.add(QStringLiteral("/smp/V3100/s2.lbl"), QByteArray(10, 'x'));
    // s1.lbl counts as present because S1.LBL differs only in case, so the list starts at s2.lbl.
    testenv::writeFile(target() + QStringLiteral("S1.LBL"), "old");
    int highest = 0;
    // Records the highest FileN key read from the list saved as SampleList.Dat, to show how far
    // the list was read.
    plat::setIniReadObserver([&highest](const QString &path, const QString &, const QString &key, bool) {
        static const QRegularExpression fileKey(QStringLiteral("^File(\\d+)$"));
        const QRegularExpressionMatch m = fileKey.match(key);
        if (path.endsWith(QLatin1String("SampleList.Dat"), Qt::CaseInsensitive) && m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    });
    // Removes the observer even when an ASSERT leaves the test early, so later tests are not
    // observed.
    const auto stopObserving = qScopeGuard([] { plat::setIniReadObserver(nullptr); });
    TSampleDownFrm down;
    down.SetProductCode(QStringLiteral("V3100"));
    ASSERT_TRUE(down.PrepareDownload());
    ASSERT_EQ(down.FileList().size(), TSampleDownFrm::kMaxSampleFiles);
    EXPECT_EQ(down.FileList().first(), QStringLiteral("s2.lbl"));
    // s2 to s1001 is 1000 names, which is the cap, since s1 was skipped.
    EXPECT_EQ(down.FileList().last(), QStringLiteral("s1001.lbl"));
    EXPECT_EQ(highest, 1001);
    // 32767 names minus the 1001 keys read leaves 31766 left out.
    EXPECT_EQ(down.LeftOutCount(), count - 1001);
    EXPECT_EQ(down.TotalSize(), 10);
}

TEST_F(Samples, OfflineIsToldAtCreation)
{
    // Offline already when the dialog is built, so its constructor alone shows the connection
    // error.
    plat::setInternetConnectedOverride(false);
    TSampleDownFrm down;
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("인터넷 접속중 에러가 발생하였습니다."));
    EXPECT_EQ(script.shown()[0].caption, QStringLiteral("접속 에러"));
}

#ifdef VL_SPEC_DB
// Four files sit in the V3100 folder, but only the two of that code in the current format become
// cells.
TEST_F(Samples, WizardShowsTheSamplesOfTheCode)
{
    useCatalogue();
    put(QStringLiteral("sample/V3100/a.lbl"), sample(QStringLiteral("V3100")));
    put(QStringLiteral("sample/V3100/other.lbl"), sample(QStringLiteral("V3101")));
    QByteArray old = sample(QStringLiteral("V3100"));
    qToLittleEndian<int32_t>(2004, old.data());
    // The older-format copy gets the same 2004 header as in the preview test and must be left out.
    put(QStringLiteral("sample/V3100/old.lbl"), old);
    // Saved under a typed name: an upper-case extension.
    testenv::writeFile(target() + QStringLiteral("b.LBL"), sample(QStringLiteral("V3100")));

    TSampleFrm wizard;
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("샘플 마법사"));
    ASSERT_NE(wizard.Lsb_LabelKind->currentItem(), nullptr);
    EXPECT_EQ(wizard.Lsb_LabelKind->currentItem()->text(), QStringLiteral("우편발송 라벨"));
    // With no cell selected, OK only shows the select-first message.
    wizard.QV_LabelBtn1Click();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("작업할 샘플 라벨을 먼저 선택 하십시오.")});
    // Cleared so that later checks look only at new messages.
    script.clear();

    wizard.Edt_SearchCode->setText(QStringLiteral("v3100"));
    wizard.Btn_SearchClick();
    // The search code is shown upper-cased in the code field.
    EXPECT_EQ(wizard.Edt_LabelCode->text(), QStringLiteral("V3100"));
    EXPECT_TRUE(wizard.Edt_Description->text().startsWith(QStringLiteral("우편발송 라벨, ")));
    ASSERT_EQ(wizard.Cells().size(), 2); // a.lbl and the downloaded b.LBL
    // The second cell sits 140 pixels down.
    EXPECT_EQ(wizard.Cells()[1]->y(), 140);
    wizard.SelectCell(wizard.Cells()[1]);
    EXPECT_FALSE(wizard.Image1->pixmap().isNull());
    wizard.QV_LabelBtn1Click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    // The chosen file keeps its upper-case extension as stored.
    EXPECT_TRUE(wizard.ChosenFile().endsWith(QStringLiteral("/b.LBL")));

    wizard.Edt_SearchCode->setText(QStringLiteral("NOSUCH"));
    wizard.Btn_SearchClick();
    // An unknown code names the searched text in its message.
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("제품코드 [NOSUCH] 을 찾을 수 없습니다."));
}

// The full path from the main window: New, the sample-label button, a search with no local
// samples, the download dialog, then the fetched sample opened untitled.
TEST_F(Samples, SampleDownloadedFromTheServerOpensAsANewDocument)
{
    useCatalogue();
    const QByteArray doc = sample(QStringLiteral("V3100"), QStringLiteral("서버 샘플"));
    serve("[Language]\nKorean=KOR\n[KOR]\nFileCount=1\nFile1=server.lbl\n");
    server.add(QStringLiteral("/smp/V3100/server.lbl"), doc);
    // Makes newBtnClick build a real new-job dialog, so the queued handlers drive the real
    // windows.
    form->NewJobDialogFactory = [](TMainForm *owner) { return MakeNewJobDialog(owner); };
    // The event page stays hidden for this run (it has a test of its own).
    WriteRegString(QStringLiteral("Software\\VARNEX\\Vellora"), QStringLiteral("HideEvent"),
                   QString::number(HideDayNumber(QDate::currentDate()) + 100), HKEY_LOCAL_MACHINE);

    // The queued handlers take the modal windows in order: the new-job dialog, the sample wizard,
    // then the download dialog opened from inside the wizard.
    script.pushModal([](QDialog &d) { static_cast<TNewJobFrm &>(d).Btn_SampleLabel->click(); });
    script.pushModal([](QDialog &d) {
        auto &w = static_cast<TSampleFrm &>(d);
        w.Edt_SearchCode->setText(QStringLiteral("V3100"));
        w.Btn_SearchClick();
        // Nothing is in the sample folder yet, so the search shows no cells until the download.
        EXPECT_TRUE(w.Cells().isEmpty());
        // Button4 opens the download dialog; when it returns, the downloaded file is listed as one
        // cell.
        w.Button4->click();
        ASSERT_EQ(w.Cells().size(), 1);
        w.SelectCell(w.Cells()[0]);
        w.QV_LabelBtn1->click();
    });
    script.pushModal([](QDialog &d) { static_cast<TSampleDownFrm &>(d).DownBtn->click(); });
    form->newBtnClick();
    // Every queued window was shown, which proves the whole sequence ran.
    EXPECT_EQ(script.pendingModals(), 0);
    EXPECT_EQ(server.count(QStringLiteral("GET /smp/V3100/server.lbl")), 1);
    ASSERT_NE(form->WorkLabel(), nullptr);
    EXPECT_EQ(form->WorkLabel()->LabelSize()->LabelCode(), QStringLiteral("V3100"));
    // The sample opens as a new document with no path, so saving it does not overwrite the sample
    // file.
    EXPECT_TRUE(form->DocumentPath.isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vellora test"));
    // The sample's text box is on the label.
    bool found = false;
    // The text box of the generated sample is found among the work area's controls by class name.
    for (plat::GraphicControl *c : form->WorkSpace->Content()->controls())
        found |= c->className() == QLatin1String("TQV_TextEdit");
    EXPECT_TRUE(found);
}

TEST_F(Samples, WizardFromTheMainWindowAsksToSaveThenOpensTheSampleUntitled)
{
    useCatalogue();
    put(QStringLiteral("sample/V3100/a.lbl"), sample(QStringLiteral("V3100")));
    newSheet();
    // Marked modified so opening a sample has to ask about saving.
    form->Modified = true;
    // The save question: the wizard comes all the same; opening the chosen
    // sample asks again (No: the sample replaces the unsaved document).
    script.push({plat::IDCANCEL, plat::IDNO});
    script.pushModal([](QDialog &d) {
        auto &w = static_cast<TSampleFrm &>(d);
        w.Edt_SearchCode->setText(QStringLiteral("V3100"));
        w.Btn_SearchClick();
        ASSERT_EQ(w.Cells().size(), 1);
        w.SelectCell(w.Cells()[0]);
        w.QV_LabelBtn1Click();
    });
    // N110 is the wizard's menu item; the script answers both save questions and then drives the
    // wizard.
    form->N110->trigger();
    EXPECT_EQ(script.pendingModals(), 0);
    // Both answers were used, so the save question was asked twice.
    EXPECT_EQ(script.pendingAnswers(), 0);
    EXPECT_EQ(form->WorkLabel()->LabelSize()->LabelCode(), QStringLiteral("V3100"));
    EXPECT_TRUE(form->DocumentPath.isEmpty());
}

TEST_F(Samples, FileMenuItemAndMagicButtonRunTheWizard)
{
    useCatalogue();
    newSheet();
    // The item sits before the recent files, beside the options item.
    const QList<QAction *> items = form->FileMenu->actions();
    // The wizard item directly follows the options item in the File menu.
    EXPECT_EQ(items.indexOf(form->N110), items.indexOf(form->mnProperty) + 1);
    EXPECT_EQ(form->N110->text(), QStringLiteral("샘플 마법사"));
    QToolButton *magic = form->ToolButton(QStringLiteral("MagicBtn"));
    ASSERT_NE(magic, nullptr);
    EXPECT_TRUE(magic->isEnabled());
    const QString code = form->WorkLabel()->LabelSize()->LabelCode();
    int shown = 0;
    // Each opening must be the sample wizard; rejecting it counts as the user cancelling.
    const auto cancel = [&shown](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("SampleFrm"));
        ++shown;
        d.reject();
    };
    script.pushModal(cancel);
    script.pushModal(cancel);
    // The menu item and the magic button each open the wizard once, two openings in total.
    form->N110->trigger();
    magic->click();
    EXPECT_EQ(shown, 2);
    // Cancel keeps the document.
    EXPECT_EQ(form->WorkLabel()->LabelSize()->LabelCode(), code);
}

TEST_F(Samples, NewJobShowsTheEventPageOnItsFirstRun)
{
    useCatalogue();
    // WireNewJobWindows connects the dialog's child windows, so showing them goes through the
    // script.
    TNewJobFrm dlg;
    WireNewJobWindows(dlg);
    QString shown;
    script.pushModal([&](QDialog &d) {
        shown = d.objectName();
        d.close();
    });
    // ShowEvent asks for the event page on the next activation.
    dlg.ShowEvent = true;
    dlg.FormActivate();
    EXPECT_EQ(shown, QStringLiteral("EventForm"));
    // Once per dialog.
    dlg.FormActivate();
    EXPECT_EQ(script.pendingModals(), 0);
}

TEST_F(Samples, NewJobHelpButtonOpensTheHelpWindow)
{
    useCatalogue();
    // The help path uses a backslash and is relative to the program folder, where the page is put
    // next.
    put(QStringLiteral("Label.Dat"), kLabelDat + "[Help]\nHelpURL=Help\\index.htm\n");
    // Deletes the old ini copy so the new Help section in Label.Dat is read.
    QFile::remove(plat::resolveFile(IniFileName).writePath);
    put(QStringLiteral("Help/index.htm"), "<p>NEWJOBHELP</p>");
    TNewJobFrm dlg;
    WireNewJobWindows(dlg);
    bool shown = false;
    script.pushModal([&](QDialog &d) {
        // Only the help window counts, identified by its object name.
        shown = d.objectName() == QLatin1String("HelpForm");
        d.close();
    });
    dlg.Btn_Help->click();
    EXPECT_TRUE(shown);
}
#endif

} // namespace
