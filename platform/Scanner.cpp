#include "platform/Scanner.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <vector>

namespace plat {

namespace {

// Largest picture we accept from a source: 30000 pixels a side, 512 MB of data.
constexpr qint64 kMaxSide = 30000;
constexpr qint64 kMaxBytes = qint64(512) * 1024 * 1024;

SANE_Handle handleOf(void *h)
{
    return static_cast<SANE_Handle>(h);
}

int findOption(SANE_Handle h, const char *name)
{
    SANE_Int count = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
    return -1;
}

QString productNameOf(const SANE_Device *d)
{
    const QString vendor = QString::fromUtf8(d->vendor ? d->vendor : "").trimmed();
    const QString model = QString::fromUtf8(d->model ? d->model : "").trimmed();
    const QString name = QString::fromUtf8(d->name ? d->name : "");
    QString product = (vendor + QLatin1Char(' ') + model).trimmed();
    return product.isEmpty() ? name : product + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString statusText(SANE_Status s)
{
    return QString::fromUtf8(sane_strstatus(s));
}

// One frame's bytes after sane_start.
bool readFrame(SANE_Handle h, const SANE_Parameters &p, QByteArray &data, QString *error)
{
    const qint64 expected = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
    if (p.bytes_per_line <= 0 || (expected > kMaxBytes)) {
        if (error)
            *error = QStringLiteral("스캔한 그림이 너무 큽니다.");
        return false;
    }
    if (expected > 0)
        data.reserve(expected);
    std::vector<SANE_Byte> buf(65536);
    for (;;) {
        SANE_Int len = 0;
        const SANE_Status s = sane_read(h, buf.data(), SANE_Int(buf.size()), &len);
        if (s == SANE_STATUS_EOF)
            break;
        if (s != SANE_STATUS_GOOD) {
            if (error)
                *error = statusText(s);
            return false;
        }
        if (data.size() + len > kMaxBytes) {
            if (error)
                *error = QStringLiteral("스캔한 그림이 너무 큽니다.");
            return false;
        }
        data.append(reinterpret_cast<const char *>(buf.data()), len);
    }
    return true;
}

// One sample (0..255) of a row: depth 1 (set bit = black), 8 or 16.
inline int sampleAt(const uchar *row, int index, int depth)
{
    switch (depth) {
    case 1: return (row[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 8: return row[index];
    case 16: {
        uint16_t v;
        std::memcpy(&v, row + 2 * index, 2);
        return v >> 8;
    }
    default: return 0;
    }
}

} // namespace

Scanner::~Scanner()
{
    UnloadLibrary();
}

// SANE is started once per run and never ended: ending it unloads the
// backends, and a backend's reader thread cancelled at the end of a scan may
// leave the dynamic loader locked, so that unloading would never return.
bool Scanner::LoadLibrary()
{
    static const bool started = [] {
        SANE_Int version = 0;
        return sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }();
    m_loaded = started;
    return m_loaded;
}

void Scanner::UnloadLibrary()
{
    UnloadSource();
    m_loaded = false;
}

QList<ScanSource> Scanner::Sources()
{
    QList<ScanSource> list;
    if (!m_loaded)
        return list;
    const SANE_Device **devices = nullptr;
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
        return list;
    for (int i = 0; devices[i]; ++i)
        list.append(ScanSource{QString::fromUtf8(devices[i]->name), productNameOf(devices[i])});
    return list;
}

bool Scanner::LoadSource(const QString &productName)
{
    UnloadSource();
    if (!m_loaded)
        return false;
    for (const ScanSource &s : Sources()) {
        if (s.productName != productName)
            continue;
        SANE_Handle h = nullptr;
        if (sane_open(s.device.toUtf8().constData(), &h) != SANE_STATUS_GOOD || !h)
            return false;
        m_handle = h;
        m_sourceName = productName;
        return true;
    }
    return false;
}

void Scanner::UnloadSource()
{
    if (m_handle) {
        sane_close(handleOf(m_handle));
        m_handle = nullptr;
    }
    m_sourceName.clear();
}

QStringList Scanner::Modes() const
{
    QStringList modes;
    if (!m_handle)
        return modes;
    const int i = findOption(handleOf(m_handle), SANE_NAME_SCAN_MODE);
    const SANE_Option_Descriptor *d = i > 0 ? sane_get_option_descriptor(handleOf(m_handle), i) : nullptr;
    if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const *s = d->constraint.string_list; s && *s; ++s)
            modes << QString::fromUtf8(*s);
    return modes;
}

QList<int> Scanner::Resolutions() const
{
    QList<int> list;
    if (!m_handle)
        return list;
    const int i = findOption(handleOf(m_handle), SANE_NAME_SCAN_RESOLUTION);
    const SANE_Option_Descriptor *d = i > 0 ? sane_get_option_descriptor(handleOf(m_handle), i) : nullptr;
    if (!d)
        return list;
    const auto value = [d](SANE_Word w) { return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w)) : int(w); };
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
            list << value(d->constraint.word_list[k]);
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const int lo = value(d->constraint.range->min), hi = value(d->constraint.range->max);
        for (int r : {50, 75, 100, 150, 200, 300, 600, 1200})
            if (r >= lo && r <= hi)
                list << r;
    }
    return list;
}

std::optional<QString> Scanner::AcquireToFile(const ScanSettings &settings, QString *error)
{
    if (!m_handle) {
        if (error)
            *error = QStringLiteral("스캐너가 열려 있지 않습니다.");
        return std::nullopt;
    }
    SANE_Handle h = handleOf(m_handle);
    // Settings the source does not take are left as they are.
    if (const int i = findOption(h, SANE_NAME_SCAN_MODE); i > 0 && !settings.mode.isEmpty()) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->type == SANE_TYPE_STRING && d->size > 0) {
            QByteArray v = settings.mode.toUtf8().left(d->size - 1);
            v.resize(d->size, '\0');
            sane_control_option(h, i, SANE_ACTION_SET_VALUE, v.data(), nullptr);
        }
    }
    if (const int i = findOption(h, SANE_NAME_SCAN_RESOLUTION); i > 0 && settings.resolution > 0) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED)) {
            SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(settings.resolution) : settings.resolution;
            sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr);
        }
    }

    QImage image;
    std::vector<QByteArray> planes; // red, green, blue of a three-pass scan
    for (;;) {
        SANE_Status s = sane_start(h);
        if (s != SANE_STATUS_GOOD) {
            if (error)
                *error = statusText(s);
            sane_cancel(h);
            return std::nullopt;
        }
        SANE_Parameters p;
        if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD || p.pixels_per_line <= 0 ||
            p.pixels_per_line > kMaxSide || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            if (error)
                *error = QStringLiteral("스캐너가 알 수 없는 그림 형식을 보냈습니다.");
            sane_cancel(h);
            return std::nullopt;
        }
        QByteArray data;
        if (!readFrame(h, p, data, error)) {
            sane_cancel(h);
            return std::nullopt;
        }
        const int w = p.pixels_per_line;
        const int rows = int(std::min<qint64>(data.size() / p.bytes_per_line, kMaxSide));
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        const qint64 need = (qint64(w) * channels * p.depth + 7) / 8;
        if (rows <= 0 || need > p.bytes_per_line) {
            if (error)
                *error = QStringLiteral("스캐너가 알 수 없는 그림 형식을 보냈습니다.");
            sane_cancel(h);
            return std::nullopt;
        }
        if (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) {
            image = QImage(w, rows, QImage::Format_RGB32);
            for (int y = 0; y < rows; ++y) {
                const uchar *row = reinterpret_cast<const uchar *>(data.constData()) + qint64(y) * p.bytes_per_line;
                QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < w; ++x) {
                    if (channels == 3)
                        out[x] = qRgb(sampleAt(row, 3 * x, p.depth), sampleAt(row, 3 * x + 1, p.depth),
                                      sampleAt(row, 3 * x + 2, p.depth));
                    else {
                        const int g = sampleAt(row, x, p.depth);
                        out[x] = qRgb(g, g, g);
                    }
                }
            }
        } else {
            // Three-pass: one plane per frame, red, green, blue.
            const int plane = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
            if (image.isNull()) {
                image = QImage(w, rows, QImage::Format_RGB32);
                image.fill(Qt::black);
            }
            for (int y = 0; y < std::min(rows, image.height()); ++y) {
                const uchar *row = reinterpret_cast<const uchar *>(data.constData()) + qint64(y) * p.bytes_per_line;
                QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < std::min(w, image.width()); ++x) {
                    const int v = sampleAt(row, x, p.depth);
                    const QRgb c = out[x];
                    out[x] = plane == 0 ? qRgb(v, qGreen(c), qBlue(c))
                                        : plane == 1 ? qRgb(qRed(c), v, qBlue(c)) : qRgb(qRed(c), qGreen(c), v);
                }
            }
        }
        if (p.last_frame)
            break;
    }
    sane_cancel(h);

    QTemporaryFile file(QDir(instanceTempFolder()).filePath(QStringLiteral("scanXXXXXX.bmp")));
    file.setAutoRemove(false);
    if (!file.open() || !image.save(&file, "BMP")) {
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
    return AcquireToFile(*settings, error);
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
