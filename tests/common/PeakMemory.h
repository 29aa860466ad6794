#pragma once
// The peak resident size of this process, for tests that bound what a long
// run holds: reset the peak to what is resident, run, read how far it grew.
#include <QByteArray>
#include <QFile>

namespace testenv {

// A "Vm...:" line of /proc/self/status in KiB; -1 when it cannot be read.
inline qint64 statusKiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets the peak (VmHWM) back to what is resident now; returns that.
inline qint64 resetPeakKiB()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKiB("VmRSS:");
}

inline qint64 peakKiB() { return statusKiB("VmHWM:"); }

} // namespace testenv
