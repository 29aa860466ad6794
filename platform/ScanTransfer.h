#pragma once
// What the scan helper program (ScanHelper, beside the programs) answers on
// its standard output, and the bounded reader of that answer.
//
// The answer is a row of records: one tag byte, the payload's length as four
// bytes (little-endian), the payload. It starts with the greeting record and
// ends with an end record or an error record; nothing may follow either.
//
//   'V'  greeting: kScanGreeting
//   'S'  a source (list): device name, a 0 byte, product name (UTF-8)
//   'M'  a scan mode (open): UTF-8
//   'R'  a resolution (open): dots per inch, four bytes
//   'P'  progress (scan): one byte, 0..100 percent
//   'H'  picture size (scan): width and height, four bytes each
//   'L'  one row of the picture (scan): width x 3 bytes, red, green, blue
//   'E'  end: empty; a scan's end comes after all its rows
//   'X'  failure: the reason as UTF-8 text
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace plat {

struct ScanSource {
    QString device;      // SANE device name ("test:0")
    QString productName; // "vendor model (device)"
};

inline constexpr char kScanGreeting[] = "ScanHelper 1";

// Largest picture the reader accepts: 30000 pixels a side, 512 MB as 32-bit pixels.
inline constexpr qint64 kScanMaxSide = 30000;
inline constexpr qint64 kScanMaxBytes = qint64(512) * 1024 * 1024;

// One record with its tag and length.
QByteArray scanRecord(char tag, const QByteArray &payload = {});
// The record of a source; its device and product names (UTF-8) are cut to
// kScanMaxName bytes each, on a character boundary.
inline constexpr qsizetype kScanMaxName = 2000;
QByteArray scanSourceRecord(const QByteArray &device, const QByteArray &productName);
QByteArray scanIntRecord(char tag, quint32 value);
// The size record of a picture, the record of one of its rows (the picture
// in QImage::Format_RGB32), and both for a whole picture.
QByteArray scanSizeRecord(const QImage &image);
QByteArray scanRowRecord(const QImage &image, int y);
QByteArray scanPictureRecords(const QImage &image);

// Reads an answer as it arrives, in pieces of any size. Every record is
// checked against the step asked for and the limits above; the first fault
// ends the reading.
class ScanReply {
public:
    enum class Step { List, Open, Scan };
    explicit ScanReply(Step step) : m_step(step) {}
    Step step() const { return m_step; }

    // Takes the next bytes; false once the answer is finished or broken.
    bool feed(const char *data, qsizetype size);
    bool feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }

    bool complete() const { return m_state == State::Complete; }
    // An error record came, or the answer broke a rule: error() says which.
    bool failed() const { return m_state == State::Failed; }
    bool finished() const { return complete() || failed(); }
    QString error() const { return m_error; }

    QList<ScanSource> sources;
    QStringList modes;
    QList<int> resolutions;
    int percent = -1; // last progress, -1 before any
    // The picture once complete (32-bit pixels).
    QImage image;

private:
    enum class State { Greeting, Body, Complete, Failed };
    bool take(char tag, const QByteArray &payload);
    bool broken(const QString &why);

    Step m_step;
    State m_state = State::Greeting;
    QByteArray m_pending;
    int m_rows = 0;
    QString m_error;
};

} // namespace plat
