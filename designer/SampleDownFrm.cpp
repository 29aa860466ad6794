/*
 * Downloads the sample files of one product code, with a dialog that shows progress.
 * SetProductCode must come first. PrepareDownload then fetches the server's list file, picks the
 * names to fetch and asks for their sizes, and it fills m_files, m_sizes, the totals and the
 * display unit. DownBtnClick fetches m_files in order through DownloadWithProgress, which carries
 * a running byte position across files in m_fileBase and m_position. m_transfer is shared by the
 * transfer and CancelBtnClick: clearing it stops the current fetch through stopRequested.
 */
#include "designer/SampleDownFrm.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "platform/Net.h"
#include "platform/Numbers.h"
#include "platform/PathInMessage.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Formats through plat::FloatToStr, so 1.5 shows as that function writes it.
QString numberText(double v)
{
    return plat::FloatToStr(v);
}

} // namespace

TSampleDownFrm::TSampleDownFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SampleDownFrm"));
    setWindowTitle(QStringLiteral("샘플라벨 다운로드"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(461, 174);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral(" 샘플라벨 다운로드"), this);
    auto *b = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("파일이름 : "), box));
    lbl_FileName = new QLabel(box);
    lbl_FileName->setObjectName(QStringLiteral("lbl_FileName"));
    row->addWidget(lbl_FileName, 1);
    lbl_FileSize = new QLabel(QStringLiteral("( / )"), box);
    lbl_FileSize->setObjectName(QStringLiteral("lbl_FileSize"));
    lbl_FileSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(lbl_FileSize);
    b->addLayout(row);
    ProgressBar1 = new QProgressBar(box);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    b->addWidget(ProgressBar1);
    lbl_FileCnt = new QLabel(box);
    lbl_FileCnt->setObjectName(QStringLiteral("lbl_FileCnt"));
    b->addWidget(lbl_FileCnt);
    lay->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    DownBtn = new QPushButton(QStringLiteral("전송시작"), this);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(DownBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);
    connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    // Only a warning: the dialog is still built and usable when the check fails.
    if (!plat::isInternetConnected())
        plat::MessageBox(QStringLiteral("인터넷 접속중 에러가 발생하였습니다."), QStringLiteral("접속 에러"),
                         plat::MB_OK, this);
    // PrepareDownload reads the server URL, the list file name and the language from this settings
    // file.
    m_labelDat = IniFileName;
}

void TSampleDownFrm::SetProductCode(const QString &code)
{
    // Stored trimmed and in upper case: " ab-1 " becomes "AB-1".
    m_code = code.trimmed().toUpper();
}

// A name is refused when it is empty, ".", "..", over 200 characters, or holds "/", "\", ":", a
// control character or DEL.
bool TSampleDownFrm::IsSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    // A leading dot is refused too, so hidden names are excluded.
    return !name.startsWith(QLatin1Char('.'));
}

bool TSampleDownFrm::IsSafeProductCode(const QString &code)
{
    // Anchored at both ends, so the whole code must be 1 to 40 of these characters.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return re.match(code).hasMatch();
}

bool TSampleDownFrm::PrepareDownload()
{
    // Every failure path shows the same message, clears m_ready and returns false.
    const auto nothing = [this] {
        plat::MessageBox(QStringLiteral("다운 받을 샘플 파일이 존재 하지 않습니다."), QStringLiteral("다운파일"),
                         plat::MB_OK, this);
        m_ready = false;
        return false;
    };
    m_ready = true;
    // The code goes into both a URL and a local folder path, so it is checked before either is
    // built.
    if (!IsSafeProductCode(m_code))
        return nothing();
    QString base = ReadIniString(m_labelDat, QStringLiteral("SampleLabel"), QStringLiteral("URL"));
    // The base gets exactly one trailing slash: base "x" with code "AB" gives "x/AB/".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_baseUrl = base + m_code + QLatin1Char('/');
    const QString listName = ReadIniString(m_labelDat, QStringLiteral("SampleLabel"),
                                           QStringLiteral("ServerSampleListFileName"));
    const QString listFile = plat::writePath(QStringLiteral("SampleList.Dat"));
    // The list name is checked before use, and it is percent-encoded in the URL. With expectedSize
    // -1, the list file is held only to kMaxSampleListBytes.
    if (!IsSafeFileName(listName)
        || !DownloadWithProgress(m_baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(listName)), listFile, -1,
                                 kMaxSampleListBytes))
        return nothing();

    ProgressBar1->setValue(1);
    m_target = plat::userFolder() + QStringLiteral("/sample/") + m_code + QLatin1Char('/');
    m_files.clear();
    m_sizes.clear();
    m_refused.clear();
    // Everything from an earlier call is cleared, so calling again starts fresh.
    m_leftOut = 0;
    m_totalSize = 0;

    // The list is read once; names are taken up to the cap and no further.
    const plat::IniFile list = plat::IniFile::forProgramFile(listFile);
    const auto listValue = [&list](const QString &section, const QString &key) {
        // Missing keys read as "0", so a missing FileCount gives a count of 0.
        return list.readString(section, key, QStringLiteral("0"), plat::IniFile::ProfileBufferSize);
    };
    const QString language = ReadIniString(m_labelDat, QStringLiteral("Option"), QStringLiteral("Language"));
    // The Language section maps the configured language to the section that holds FileCount and
    // File1..FileN.
    const QString section = listValue(QStringLiteral("Language"), language);
    // The count is cut to 16 bits: 70000 becomes 4464. A negative count makes the loop below run
    // zero times.
    const int count = int(int16_t(plat::StrToIntDef(listValue(section, QStringLiteral("FileCount")), 0)));
    const QString shipped = plat::programFolder() + QStringLiteral("/sample/") + m_code + QLatin1Char('/');
    // Names present in either folder, whatever their letter case.
    QSet<QString> present;
    // Names are case-folded, so a listed "A.LBL" matches a local "a.lbl" in either the user folder
    // or the program folder.
    for (const QString &folder : {m_target, shipped})
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            present.insert(name.toCaseFolded());
    QStringList urls;
    for (int i = 1; i <= count; ++i) {
        // Only names that are kept count toward the cap. With FileCount 1500, the loop stops at
        // i=1001, and m_leftOut becomes 500.
        if (m_files.size() >= kMaxSampleFiles) {
            m_leftOut = count - i + 1;
            break;
        }
        const QString name = listValue(section, QStringLiteral("File%1").arg(i));
        if (!IsSafeFileName(name)) {
            m_refused << name;
            continue;
        }
        // A name already present is skipped quietly. It is not added to m_refused.
        if (present.contains(name.toCaseFolded()))
            continue;
        m_files << name;
        urls << m_baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(name));
    }
    // All sizes are asked at once: names that never answer cost one wait.
    m_sizes = plat::queryContentLengths(urls, IdleTimeoutMs);
    for (qint64 size : std::as_const(m_sizes))
        if (size > 0)
            m_totalSize += size;
    if (!m_files.isEmpty())
        lbl_FileName->setText(m_files.first());
    lbl_FileCnt->setText(QStringLiteral("전체파일 : %1개").arg(m_files.size()));
    // Totals of 1024 bytes or less show in BYTE. Totals up to 1024000 show in KB, and larger
    // totals show in MB with a divisor of 1024000.
    if (m_totalSize >= 1024001) {
        m_unit = QStringLiteral("MB");
        m_divisor = 1024000;
    } else if (m_totalSize <= 1024) {
        m_unit = QStringLiteral("BYTE");
        m_divisor = 1;
    } else {
        m_unit = QStringLiteral("KB");
        m_divisor = 1024;
    }
    // Rounded to two decimals: 1536 bytes becomes 1.5 KB.
    m_totalUnits = plat::Round(m_totalSize / m_divisor * 100) / 100.0;
    ShowProgress(0);
    // The list download set m_transfer, so it is cleared here to let DownBtnClick start.
    m_transfer = false;
    ProgressBar1->setValue(0);
    // The bar counts kilobytes so that large totals fit its int range.
    ProgressBar1->setMaximum(int(std::min<qint64>(m_totalSize / 1024 + 1, INT_MAX)));
    // A zero total also fails when files remain whose sizes are all unknown.
    if (m_ready && m_totalSize == 0)
        return nothing();
    return m_ready;
}

QString TSampleDownFrm::ProgressText(qint64 position) const
{
    // Uses the same unit and two-decimal rounding as m_totalUnits, so both numbers match.
    const double shown = plat::Round(position / m_divisor * 100) / 100.0;
    return QStringLiteral("( ") + numberText(shown) + QStringLiteral(" / ") + numberText(m_totalUnits)
           + QLatin1Char(' ') + m_unit + QStringLiteral(" )");
}

void TSampleDownFrm::ShowProgress(qint64 position)
{
    lbl_FileSize->setText(ProgressText(position));
}

bool TSampleDownFrm::DownloadWithProgress(const QString &url, const QString &file, qint64 expectedSize,
                                          qint64 maxSize)
{
    m_transfer = true;
    plat::DownloadOptions options;
    options.idleTimeoutMs = IdleTimeoutMs;
    options.allowUserInput = true;
    options.expectedSize = expectedSize;
    // The file cap is the smaller of the announced size and maxSize. An announced 10 MB with a 4
    // MB cap gives 4 MB.
    options.maxSize = expectedSize >= 0 ? std::min(expectedSize, maxSize) : maxSize;
    // This is true whenever the cap, not a smaller announced size, limited the transfer, including
    // when the two are equal.
    m_lastCapped = options.maxSize == maxSize;
    // downloadFile polls this, so CancelBtnClick stops a running fetch by clearing m_transfer.
    options.stopRequested = [this] { return !m_transfer; };
    options.progress = [this](qint64 received, qint64) {
        // m_fileBase is the byte total of the files already done, so the position runs across all
        // files.
        m_position = m_fileBase + received;
        // Clamped because the announced sizes can be lower than what actually arrives.
        ProgressBar1->setValue(int(std::min<qint64>(m_position / 1024, ProgressBar1->maximum())));
        ShowProgress(m_position);
    };
    QString error;
    const bool ok = plat::downloadFile(url, file, &error, options);
    m_lastFailure = ok ? plat::DownloadFailure::None : plat::lastDownloadFailure();
    // A fetch that ends after a cancel still counts as a failure.
    return ok && m_transfer;
}

void TSampleDownFrm::DownBtnClick()
{
    // Guards against a second start while a transfer is running, since the transfer lets user
    // input through.
    if (m_transfer)
        return;
    DownBtn->setEnabled(false);
    QDir().mkpath(m_target);
    m_fileBase = 0;
    for (int i = 0; i < m_files.size(); ++i) {
        const QString &name = m_files[i];
        lbl_FileName->setText(name);
        if (!DownloadWithProgress(m_baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(name)), m_target + name,
                                  m_sizes.value(i, -1))) {
            // On the first failure the loop ends: files already fetched stay, and later files are
            // not tried.
            m_transfer = false;
            QString text = QStringLiteral("샘플라벨을 다운로드할 수 없습니다.");
            if (m_lastFailure == plat::DownloadFailure::TimedOut)
                text += QStringLiteral("\n서버가 %1초 동안 응답하지 않아 전송을 멈췄습니다.").arg(IdleTimeoutMs / 1000.0);
            else if (m_lastFailure == plat::DownloadFailure::TooLarge && m_lastCapped)
                text += QStringLiteral("\n%1 파일이 샘플 파일의 최대 크기(%2 MB)보다 커서 받지 않았습니다.")
                            .arg(plat::pathInMessage(name))
                            .arg(kMaxSampleFileBytes / (1024 * 1024));
            else if (m_lastFailure != plat::DownloadFailure::Stopped && m_lastFailure != plat::DownloadFailure::None)
                text += QLatin1Char('\n') + plat::downloadFailureText(m_lastFailure);
            plat::MessageBox(text, QStringLiteral("다운실패"), plat::MB_OK, this);
            DownBtn->setEnabled(true);
            done(Rejected);
            return;
        }
        // The next file's progress starts where this one ended.
        m_fileBase = m_position;
    }
    m_transfer = false;
    done(Accepted);
}

void TSampleDownFrm::CancelBtnClick()
{
    // During a transfer, cancelling only stops it. DownBtnClick then sees the failure, reports it
    // and closes the dialog as rejected.
    if (m_transfer) {
        m_transfer = false;
        return;
    }
    done(Rejected);
}
