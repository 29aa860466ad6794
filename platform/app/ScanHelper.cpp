// ScanHelper: runs SANE for the programs, one step per run, and answers on
// its standard output in the records of platform/ScanTransfer.h.
//
//   ScanHelper --list                        the sources
//   ScanHelper --open <device>               the source's modes and resolutions
//   ScanHelper --scan <device> <mode> <dpi>  a picture
//
// The end of its input (a pipe from the program) stops a scan: the source is
// cancelled. (Not a signal: backends set their own dispositions, process-wide,
// while they scan.) The helper always leaves
// through _exit: SANE is never ended and nothing of the C library's exit
// runs, since a backend's reader thread cancelled at the end of a scan may
// leave the dynamic loader's lock held, and both would wait for it for ever.
// The program that started the helper ends it in any case once it has read
// the answer.
#include "platform/ScanTransfer.h"

#include <QByteArray>
#include <QImage>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace plat;

namespace {

bool g_inputIsPipe = false;

// What our input (a pipe from the program) has to tell: poll's events, or
// none when it is no pipe.
short inputEvents()
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return g_inputIsPipe && ::poll(&in, 1, 0) > 0 ? in.revents : 0;
}

// The program closed our input, wrote to it, or is gone.
bool stopAsked()
{
    return inputEvents() & (POLLIN | POLLHUP | POLLERR);
}

// The writer of our input is gone: the program ended.
bool programGone()
{
    return inputEvents() & (POLLHUP | POLLERR);
}

[[noreturn]] void leave(int code)
{
    _exit(code);
}

void put(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            leave(3); // nobody reads any more
        p += n;
        left -= n;
    }
}

[[noreturn]] void failWith(const QString &why, SANE_Handle h = nullptr)
{
    put(scanRecord('X', why.toUtf8()));
    if (h) {
        sane_cancel(h);
        sane_close(h);
    }
    leave(1);
}

QString statusText(SANE_Status s)
{
    return QString::fromUtf8(sane_strstatus(s));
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

void listSources()
{
    const SANE_Device **devices = nullptr;
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
        failWith(QStringLiteral("스캐너 목록을 읽을 수 없습니다."));
    for (int i = 0; devices[i] && i < 256; ++i) {
        if (!devices[i]->name || !*devices[i]->name)
            continue;
        put(scanSourceRecord(QByteArray(devices[i]->name), productNameOf(devices[i]).toUtf8()));
    }
    put(scanRecord('E'));
}

SANE_Handle openSource(const char *device)
{
    SANE_Handle h = nullptr;
    const SANE_Status s = sane_open(device, &h);
    if (s != SANE_STATUS_GOOD || !h)
        failWith(statusText(s));
    return h;
}

void describeSource(SANE_Handle h)
{
    if (const int i = findOption(h, SANE_NAME_SCAN_MODE); i > 0) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            int n = 0;
            for (const SANE_String_Const *s = d->constraint.string_list; s && *s && n < 64; ++s, ++n)
                if (**s && std::strlen(*s) <= 256)
                    put(scanRecord('M', QByteArray(*s)));
        }
    }
    if (const int i = findOption(h, SANE_NAME_SCAN_RESOLUTION); i > 0) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (!d)
            return;
        const auto value = [d](SANE_Word w) { return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w)) : int(w); };
        std::vector<int> list;
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            for (SANE_Int k = 1; k <= d->constraint.word_list[0] && k <= 256; ++k)
                list.push_back(value(d->constraint.word_list[k]));
        } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            const int lo = value(d->constraint.range->min), hi = value(d->constraint.range->max);
            for (int r : {50, 75, 100, 150, 200, 300, 600, 1200})
                if (r >= lo && r <= hi)
                    list.push_back(r);
        }
        for (int r : list)
            if (r >= 1 && r <= 100000)
                put(scanIntRecord('R', quint32(r)));
    }
}

// Settings the source does not take are left as they are.
void applySettings(SANE_Handle h, const QByteArray &mode, int resolution)
{
    if (const int i = findOption(h, SANE_NAME_SCAN_MODE); i > 0 && !mode.isEmpty()) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->type == SANE_TYPE_STRING && d->size > 0) {
            QByteArray v = mode.left(d->size - 1);
            v.resize(d->size, '\0');
            sane_control_option(h, i, SANE_ACTION_SET_VALUE, v.data(), nullptr);
        }
    }
    if (const int i = findOption(h, SANE_NAME_SCAN_RESOLUTION); i > 0 && resolution > 0) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED)) {
            SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(resolution) : resolution;
            sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr);
        }
    }
}

// Progress as percent, sent when it changes.
void tellProgress(int percent)
{
    static int last = -1;
    percent = std::clamp(percent, 0, 100);
    if (percent != last) {
        last = percent;
        put(scanRecord('P', QByteArray(1, char(percent))));
    }
}

// One frame's bytes after sane_start; frame and frames place its progress.
void readFrame(SANE_Handle h, const SANE_Parameters &p, int frame, int frames, QByteArray &data)
{
    const qint64 expected = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
    if (p.bytes_per_line <= 0 || expected > kScanMaxBytes)
        failWith(QStringLiteral("스캔한 그림이 너무 큽니다."), h);
    if (expected > 0)
        data.reserve(expected);
    std::vector<SANE_Byte> buf(65536);
    for (;;) {
        SANE_Int len = 0;
        const SANE_Status s = sane_read(h, buf.data(), SANE_Int(buf.size()), &len);
        if (stopAsked())
            failWith(QStringLiteral("스캔을 취소했습니다."), h);
        if (s == SANE_STATUS_EOF)
            break;
        if (s != SANE_STATUS_GOOD)
            failWith(statusText(s), h);
        if (data.size() + len > kScanMaxBytes)
            failWith(QStringLiteral("스캔한 그림이 너무 큽니다."), h);
        data.append(reinterpret_cast<const char *>(buf.data()), len);
        if (expected > 0)
            tellProgress(int((frame * 100 + data.size() * 100 / expected) / frames));
    }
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

QImage scan(SANE_Handle h)
{
    const QString unknown = QStringLiteral("스캐너가 알 수 없는 그림 형식을 보냈습니다.");
    QImage image;
    for (int frame = 0;; ++frame) {
        const SANE_Status s = sane_start(h);
        if (s != SANE_STATUS_GOOD)
            failWith(statusText(s), h);
        SANE_Parameters p;
        if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD || p.pixels_per_line <= 0 ||
            p.pixels_per_line > kScanMaxSide || (p.depth != 1 && p.depth != 8 && p.depth != 16))
            failWith(unknown, h);
        const bool threePass = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
        if (frame >= (threePass ? 3 : 1))
            failWith(unknown, h);
        tellProgress(frame * 100 / (threePass ? 3 : 1));
        QByteArray data;
        readFrame(h, p, frame, threePass ? 3 : 1, data);
        const int w = p.pixels_per_line;
        const int rows = int(std::min<qint64>(data.size() / p.bytes_per_line, kScanMaxSide));
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        const qint64 need = (qint64(w) * channels * p.depth + 7) / 8;
        if (rows <= 0 || need > p.bytes_per_line || qint64(w) * rows * 4 > kScanMaxBytes)
            failWith(unknown, h);
        if (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) {
            image = QImage(w, rows, QImage::Format_RGB32);
            if (image.isNull())
                failWith(QStringLiteral("스캔한 그림을 담을 메모리가 부족합니다."), h);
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
        } else if (threePass) {
            // Three-pass: one plane per frame.
            const int plane = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
            if (image.isNull()) {
                image = QImage(w, rows, QImage::Format_RGB32);
                if (image.isNull())
                    failWith(QStringLiteral("스캔한 그림을 담을 메모리가 부족합니다."), h);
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
        } else {
            failWith(unknown, h);
        }
        if (p.last_frame)
            break;
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    struct stat in;
    g_inputIsPipe = fstat(STDIN_FILENO, &in) == 0 && S_ISFIFO(in.st_mode);
    // End with the program that started us. Gone already, it has closed
    // our input (its parent id says nothing: the program may be pid 1).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (programGone())
        leave(2);

    put(scanRecord('V', QByteArray(kScanGreeting)));
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool list = command == "--list" && argc == 2;
    const bool open = command == "--open" && argc == 3;
    const bool scanning = command == "--scan" && argc == 5;
    if (!list && !open && !scanning)
        failWith(QStringLiteral("사용법: ScanHelper --list | --open 장치 | --scan 장치 모드 해상도"));

    SANE_Int version = 0;
    if (const SANE_Status s = sane_init(&version, nullptr); s != SANE_STATUS_GOOD)
        failWith(statusText(s));
    if (list) {
        listSources();
        leave(0);
    }
    SANE_Handle h = openSource(argv[2]);
    if (open) {
        describeSource(h);
        put(scanRecord('E'));
    } else {
        bool ok = false;
        const int resolution = QByteArray(argv[4]).toInt(&ok);
        applySettings(h, QByteArray(argv[3]), ok ? resolution : 0);
        const QImage image = scan(h);
        put(scanSizeRecord(image));
        for (int y = 0; y < image.height(); ++y)
            put(scanRowRecord(image, y));
        put(scanRecord('E'));
        sane_cancel(h);
    }
    sane_close(h);
    leave(0);
}
