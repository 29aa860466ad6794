#include "platform/Scanner.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryFile>
#include <QTimer>

namespace plat {

namespace {

// Listing the sources and opening one may take this long (network scanners).
constexpr int kStepTimeoutMs = 60000;
// A helper's own way out after its answer or after being asked to stop.
constexpr int kGraceMs = 3000;

// Runs the helper with the arguments and reads its answer into reply. With
// progress (a scan), user input is handled meanwhile and progress is told
// of every step and every 100 ms; false from it stops the helper. A helper
// that is still there once its answer is read is ended.
bool runHelper(const QStringList &arguments, ScanReply &reply, const std::function<bool(int)> &progress,
               QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString program = Scanner::helperPath();
    if (program.isEmpty())
        return fail(QStringLiteral("스캐너 도우미 프로그램(ScanHelper)이 없습니다."));

    QProcess helper;
    helper.setProgram(program);
    helper.setArguments(arguments);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    bool stopped = false, overTime = false, notStarted = false, reading = false;
    // Neither reading nor polling runs again from within the other: a modal
    // progress window turns the event loop.
    const auto read = [&] {
        if (reading)
            return;
        const QScopedValueRollback<bool> inRead(reading, true);
        while (!reply.finished() && helper.bytesAvailable() > 0) {
            const int before = reply.percent;
            reply.feed(helper.read(65536));
            if (progress && reply.percent != before && !reply.finished() && !progress(reply.percent)) {
                stopped = true;
                break;
            }
        }
        if (reply.finished() || stopped)
            loop.quit();
    };
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, &loop, read);
    QObject::connect(&helper, &QProcess::finished, &loop, [&] {
        read();
        loop.quit();
    });
    QObject::connect(&helper, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            notStarted = true;
            loop.quit();
        }
    });
    QTimer poll;
    if (progress) {
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (reading)
                return;
            const QScopedValueRollback<bool> inPoll(reading, true);
            if (!stopped && !progress(std::max(0, reply.percent))) {
                stopped = true;
                loop.quit();
            }
        });
        poll.start();
    }
    QTimer deadline;
    if (!progress) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            overTime = true;
            loop.quit();
        });
        deadline.start(kStepTimeoutMs);
    }
    helper.start();
    if (!notStarted && helper.state() != QProcess::NotRunning)
        loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    poll.stop();
    deadline.stop();
    if (!stopped && !overTime)
        read();

    if (helper.state() != QProcess::NotRunning) {
        // The end of its input stops the helper's scan; done, it closes the
        // source. Either way it has a moment to leave, then it is ended.
        helper.closeWriteChannel();
        if (!helper.waitForFinished(kGraceMs)) {
            helper.kill();
            helper.waitForFinished(kGraceMs);
        }
    }
    if (reply.complete())
        return true;
    if (stopped)
        return fail(QStringLiteral("스캔을 취소했습니다."));
    if (notStarted)
        return fail(QStringLiteral("스캐너 도우미 프로그램을 실행할 수 없습니다."));
    if (overTime)
        return fail(QStringLiteral("스캐너가 응답하지 않습니다."));
    if (reply.failed())
        return fail(reply.error());
    return fail(QStringLiteral("스캐너 도우미 프로그램이 응답 도중에 끝났습니다."));
}

} // namespace

Scanner::~Scanner()
{
    UnloadLibrary();
}

QString Scanner::helperPath()
{
    const QString path = findNoCase(programFolder(), QStringLiteral("ScanHelper"));
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool Scanner::LoadLibrary()
{
    UnloadLibrary();
    ScanReply reply(ScanReply::Step::List);
    if (!runHelper({QStringLiteral("--list")}, reply, {}, nullptr))
        return false;
    m_sources = reply.sources;
    m_loaded = true;
    return true;
}

void Scanner::UnloadLibrary()
{
    UnloadSource();
    m_sources.clear();
    m_loaded = false;
}

bool Scanner::LoadSource(const QString &productName)
{
    UnloadSource();
    if (!m_loaded)
        return false;
    for (const ScanSource &s : m_sources) {
        if (s.productName != productName)
            continue;
        ScanReply reply(ScanReply::Step::Open);
        if (!runHelper({QStringLiteral("--open"), s.device}, reply, {}, nullptr))
            return false;
        m_device = s.device;
        m_sourceName = productName;
        m_modes = reply.modes;
        m_resolutions = reply.resolutions;
        return true;
    }
    return false;
}

void Scanner::UnloadSource()
{
    m_device.clear();
    m_sourceName.clear();
    m_modes.clear();
    m_resolutions.clear();
}

std::optional<QString> Scanner::AcquireToFile(const ScanSettings &settings, QString *error,
                                              const std::function<bool(int)> &progress)
{
    if (!SourceOpen()) {
        if (error)
            *error = QStringLiteral("스캐너가 열려 있지 않습니다.");
        return std::nullopt;
    }
    ScanReply reply(ScanReply::Step::Scan);
    const std::function<bool(int)> follow = progress ? progress : [](int) { return true; };
    if (!runHelper({QStringLiteral("--scan"), m_device, settings.mode, QString::number(settings.resolution)}, reply,
                   follow, error))
        return std::nullopt;

    QTemporaryFile file(QDir(instanceTempFolder()).filePath(QStringLiteral("scanXXXXXX.bmp")));
    file.setAutoRemove(false);
    if (!file.open() || !reply.image.save(&file, "BMP")) {
        if (error)
            *error = QStringLiteral("스캔한 그림을 임시 파일에 쓸 수 없습니다.");
        file.remove();
        return std::nullopt;
    }
    file.close();
    return file.fileName();
}

std::optional<QString> Scanner::Acquire(QWidget *parent, QString *error)
{
    const auto settings = SettingsWindow ? SettingsWindow(parent, *this) : ScanSettingsDialog(parent, *this);
    if (!settings)
        return std::nullopt;
    QProgressDialog window(QStringLiteral("스캔하는 중입니다..."), QStringLiteral("취소"), 0, 100, parent);
    window.setObjectName(QStringLiteral("ScanProgress"));
    window.setWindowTitle(QStringLiteral("스캔"));
    window.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setValue(0);
    window.show();
    return AcquireToFile(*settings, error, [&](int percent) {
        window.setValue(percent);
        if (ScanProgress && !ScanProgress(percent))
            return false;
        return !window.wasCanceled();
    });
}

std::optional<ScanSettings> ScanSettingsDialog(QWidget *parent, Scanner &scanner)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("ScanSettingsDialog"));
    dlg.setWindowTitle(QStringLiteral("스캐너 설정"));
    auto *form = new QFormLayout(&dlg);
    form->addRow(QStringLiteral("스캐너:"), new QLabel(scanner.SourceName(), &dlg));
    auto *mode = new QComboBox(&dlg);
    mode->setObjectName(QStringLiteral("Cbo_Mode"));
    QStringList modes = scanner.Modes();
    if (modes.isEmpty())
        modes << QStringLiteral("Color");
    mode->addItems(modes);
    const int colour = modes.indexOf(QStringLiteral("Color"));
    mode->setCurrentIndex(colour >= 0 ? colour : 0);
    form->addRow(QStringLiteral("색상:"), mode);
    auto *resolution = new QComboBox(&dlg);
    resolution->setObjectName(QStringLiteral("Cbo_Resolution"));
    QList<int> dpis = scanner.Resolutions();
    if (dpis.isEmpty())
        dpis << 100;
    for (int r : dpis)
        resolution->addItem(QStringLiteral("%1 dpi").arg(r), r);
    const int hundred = dpis.indexOf(100);
    resolution->setCurrentIndex(hundred >= 0 ? hundred : 0);
    form->addRow(QStringLiteral("해상도:"), resolution);
    auto *buttons = new QDialogButtonBox(&dlg);
    QPushButton *scan = buttons->addButton(QStringLiteral("스캔"), QDialogButtonBox::AcceptRole);
    scan->setObjectName(QStringLiteral("Btn_Scan"));
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Btn_Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (runModal(dlg) != mrOk)
        return std::nullopt;
    return ScanSettings{mode->currentText(), resolution->currentData().toInt()};
}

} // namespace plat
