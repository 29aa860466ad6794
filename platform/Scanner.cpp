#include "platform/Scanner.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPointer>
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

} // namespace

// One run of the helper, its answer read as it arrives. Progress hears every
// new percentage, never once the run is finished, and false from it stops
// the run. A helper still there once the run is finished is ended.
class ScanHelperRun {
public:
    ScanHelperRun(const QStringList &arguments, ScanReply::Step step) : reply(step), m_arguments(arguments) {}
    ~ScanHelperRun()
    {
        Done = nullptr;
        QObject::disconnect(&m_helper, nullptr, &m_context, nullptr);
        end();
    }
    ScanHelperRun(const ScanHelperRun &) = delete;
    ScanHelperRun &operator=(const ScanHelperRun &) = delete;

    void Start();
    bool Finished() const { return m_finished; }
    bool Stopped() const { return m_stopped; }
    void Stop()
    {
        if (m_finished)
            return;
        m_stopped = true;
        finish();
    }
    // Tells progress the percentage unless the run is finished or is telling already.
    void Tell(int percent);
    // True with the whole answer; else false and why.
    bool Outcome(QString *error) const;
    // Waits for the end: progress (when given) is told the percentage every
    // 100 ms and user input is handled meanwhile; without it, input waits.
    void Wait(const std::function<bool(int)> &progress);

    ScanReply reply;
    std::function<bool(int)> Progress;
    std::function<void()> Done; // once, at the end

private:
    void read();
    void finish();
    void end();

    QStringList m_arguments;
    QProcess m_helper;
    QObject m_context; // the helper's and the timer's connections
    QTimer m_deadline;
    QEventLoop *m_waiting = nullptr;
    bool m_finished = false, m_stopped = false, m_overTime = false, m_notStarted = false, m_missing = false;
    bool m_exited = false;
    // Reading and telling never run again from within each other: a modal
    // progress window turns the event loop.
    bool m_busy = false;
};

void ScanHelperRun::Start()
{
    const QString program = Scanner::helperPath();
    if (program.isEmpty()) {
        m_missing = true;
        finish();
        return;
    }
    m_helper.setProgram(program);
    m_helper.setArguments(m_arguments);
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_helper, &QProcess::readyReadStandardOutput, &m_context, [this] { read(); });
    QObject::connect(&m_helper, &QProcess::finished, &m_context, [this] {
        m_exited = true;
        read();
    });
    QObject::connect(&m_helper, &QProcess::errorOccurred, &m_context, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            m_notStarted = true;
            finish();
        }
    });
    if (reply.step() != ScanReply::Step::Scan) {
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_context, [this] {
            m_overTime = true;
            finish();
        });
        m_deadline.start(kStepTimeoutMs);
    }
    m_helper.start();
}

void ScanHelperRun::read()
{
    if (m_busy || m_finished)
        return;
    {
        const QScopedValueRollback<bool> busy(m_busy, true);
        while (!m_finished && !reply.finished() && m_helper.bytesAvailable() > 0) {
            const int before = reply.percent;
            reply.feed(m_helper.read(65536));
            if (Progress && reply.percent != before && !reply.finished() && !Progress(reply.percent))
                m_stopped = true;
            if (m_stopped)
                break;
        }
    }
    if (reply.finished() || m_stopped || (m_exited && m_helper.bytesAvailable() == 0))
        finish();
}

void ScanHelperRun::Tell(int percent)
{
    if (m_busy || m_finished || !Progress)
        return;
    bool go = true;
    {
        const QScopedValueRollback<bool> busy(m_busy, true);
        go = Progress(percent);
    }
    if (!go)
        Stop();
    else
        read(); // what came meanwhile
}

void ScanHelperRun::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    // Nothing the helper still says is heard: a stopped run tells no more.
    QObject::disconnect(&m_helper, nullptr, &m_context, nullptr);
    end();
    if (m_waiting)
        m_waiting->quit();
    if (Done)
        Done();
}

void ScanHelperRun::end()
{
    if (m_helper.state() == QProcess::NotRunning)
        return;
    // The end of its input stops a scan, which then closes its source; a
    // helper that has answered leaves by itself. Either has a moment to
    // leave; any other helper is ended at once.
    if (reply.finished() || reply.step() == ScanReply::Step::Scan) {
        m_helper.closeWriteChannel();
        if (m_helper.waitForFinished(kGraceMs))
            return;
    }
    m_helper.kill();
    m_helper.waitForFinished(kGraceMs);
}

void ScanHelperRun::Wait(const std::function<bool(int)> &progress)
{
    if (m_finished)
        return;
    QEventLoop loop;
    const QScopedValueRollback<QEventLoop *> waiting(m_waiting, &loop);
    const QScopedValueRollback<std::function<bool(int)>> told(Progress, progress);
    QTimer poll;
    if (progress) {
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] { Tell(std::max(0, reply.percent)); });
        poll.start();
    }
    loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool ScanHelperRun::Outcome(QString *error) const
{
    if (reply.complete())
        return true;
    QString why;
    if (m_missing)
        why = QStringLiteral("스캐너 도우미 프로그램(ScanHelper)이 없습니다.");
    else if (m_stopped)
        why = QStringLiteral("스캔을 취소했습니다.");
    else if (m_notStarted)
        why = QStringLiteral("스캐너 도우미 프로그램을 실행할 수 없습니다.");
    else if (m_overTime)
        why = QStringLiteral("스캐너가 응답하지 않습니다.");
    else if (reply.failed())
        why = reply.error();
    else
        why = QStringLiteral("스캐너 도우미 프로그램이 응답 도중에 끝났습니다.");
    if (error)
        *error = why;
    return false;
}

namespace {

// Runs the helper with the arguments until its answer is read into reply;
// progress as ScanHelperRun::Wait takes it. stopped: the run was stopped.
bool runHelper(const QStringList &arguments, ScanReply &reply, const std::function<bool(int)> &progress,
               QString *error, bool *stopped = nullptr)
{
    ScanHelperRun run(arguments, reply.step());
    run.Start();
    run.Wait(progress);
    reply = run.reply;
    if (stopped)
        *stopped = run.Stopped();
    return run.Outcome(error);
}

// The window of a step, over parent, with "취소"; a percentage, or busy
// when counting is false.
class StepWindow {
public:
    StepWindow(QWidget *parent, const QString &label, bool counting)
        : m_window(label, QStringLiteral("취소"), 0, counting ? 100 : 0, parent), m_counting(counting)
    {
        m_window.setObjectName(QStringLiteral("ScanProgress"));
        m_window.setWindowTitle(QStringLiteral("스캔"));
        m_window.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        m_window.setMinimumDuration(0);
        m_window.setAutoClose(false);
        m_window.setAutoReset(false);
        m_window.setValue(0);
        m_window.show();
    }
    // What the step tells: the window shows it, hook hears it; false once
    // "취소" is pressed or hook says so.
    std::function<bool(int)> follow(const std::function<bool(int)> &hook)
    {
        return [this, hook](int percent) {
            if (m_counting)
                m_window.setValue(percent);
            if (hook && !hook(percent))
                return false;
            return !m_window.wasCanceled();
        };
    }

private:
    QProgressDialog m_window;
    bool m_counting;
};

} // namespace

ScanSourceList::ScanSourceList() = default;
ScanSourceList::~ScanSourceList() = default;

ScanSourceList &ScanSourceList::shared()
{
    // Owned by the application, so that a listing still under way is ended with it.
    static QPointer<ScanSourceList> list;
    if (!list) {
        list = new ScanSourceList;
        list->setParent(QCoreApplication::instance());
    }
    return *list;
}

void ScanSourceList::Start()
{
    const QString key = Scanner::helperPath() + QLatin1Char('\n') + qEnvironmentVariable("SANE_CONFIG_DIR");
    if (key != m_key) {
        drop();
        m_state = State::Idle;
        m_key = key;
    }
    if (m_state != State::Idle)
        return;
    m_state = State::Listing;
    m_ok = false;
    m_sources.clear();
    m_error.clear();
    drop();
    m_run = std::make_unique<ScanHelperRun>(QStringList{QStringLiteral("--list")}, ScanReply::Step::List);
    ScanHelperRun *run = m_run.get();
    run->Done = [this, run] {
        if (run->Stopped()) {
            m_state = State::Idle;
        } else {
            m_ok = run->Outcome(&m_error);
            m_sources = run->reply.sources;
            m_state = State::Listed;
        }
        emit Finished();
    };
    run->Start();
}

void ScanSourceList::drop()
{
    if (!m_run)
        return;
    // Possibly still finishing further up: deleted once it has returned.
    ScanHelperRun *old = m_run.release();
    old->Done = nullptr;
    old->Stop();
    QTimer::singleShot(0, this, [old] { delete old; });
}

void ScanSourceList::Wait(const std::function<bool(int)> &progress)
{
    Start();
    if (m_state == State::Listing)
        m_run->Wait(progress);
}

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

bool Scanner::LoadLibrary(QWidget *parent)
{
    UnloadLibrary();
    m_cancelled = false;
    ScanSourceList &list = ScanSourceList::shared();
    list.Start();
    if (list.Listing()) {
        if (parent) {
            StepWindow window(parent, QStringLiteral("스캐너를 찾는 중입니다..."), false);
            list.Wait(window.follow(ScanProgress));
        } else {
            list.Wait();
        }
    }
    if (!list.Listed()) {
        m_cancelled = true;
        return false;
    }
    if (!list.Ok())
        return false;
    m_sources = list.Sources();
    m_loaded = true;
    return true;
}

void Scanner::UnloadLibrary()
{
    UnloadSource();
    m_sources.clear();
    m_loaded = false;
}

bool Scanner::LoadSource(const QString &productName, QWidget *parent)
{
    UnloadSource();
    m_cancelled = false;
    if (!m_loaded)
        return false;
    for (const ScanSource &s : m_sources) {
        if (s.productName != productName)
            continue;
        ScanReply reply(ScanReply::Step::Open);
        const QStringList arguments{QStringLiteral("--open"), s.device};
        bool opened = false;
        if (parent) {
            StepWindow window(parent, QStringLiteral("스캐너를 여는 중입니다..."), false);
            opened = runHelper(arguments, reply, window.follow(ScanProgress), nullptr, &m_cancelled);
        } else {
            opened = runHelper(arguments, reply, {}, nullptr);
        }
        if (!opened)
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
    m_cancelled = false;
    if (!SourceOpen()) {
        if (error)
            *error = QStringLiteral("스캐너가 열려 있지 않습니다.");
        return std::nullopt;
    }
    ScanReply reply(ScanReply::Step::Scan);
    const std::function<bool(int)> follow = progress ? progress : [](int) { return true; };
    if (!runHelper({QStringLiteral("--scan"), m_device, settings.mode, QString::number(settings.resolution)}, reply,
                   follow, error, &m_cancelled))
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
    StepWindow window(parent, QStringLiteral("스캔하는 중입니다..."), true);
    return AcquireToFile(*settings, error, window.follow(ScanProgress));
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
