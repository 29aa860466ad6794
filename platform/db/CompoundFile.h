#pragma once
// Compound files (the container of Excel 97-2003 workbooks): one named stream
// read out with every sector number, chain and size checked against the file,
// and a file of one stream written.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace plat::db::cfb {

// The bytes of the named stream (name compared without regard to case).
// Throws DbError(BadFormat) when the container is damaged, DbError(MissingTable)
// when the stream is not there.
QByteArray readStream(const QByteArray &file, const QString &name);

// The named stream read where it lies in file (open, kept open while this
// lives), a piece at a time: only the container's tables are held. Throws
// as readStream.
class StreamReader {
public:
    StreamReader(QIODevice &file, const QString &name);
    ~StreamReader();
    StreamReader(const StreamReader &) = delete;
    StreamReader &operator=(const StreamReader &) = delete;
    qint64 size() const;
    // n bytes from at into out; throws DbError (BadFormat past the stream's
    // end, Io when the file fails).
    void read(qint64 at, char *out, qint64 n) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A compound file (version 3, 512-byte sectors) holding one stream. A stream
// shorter than 4096 bytes is padded to that size with zeros so that it lives
// in ordinary sectors.
QByteArray writeSingleStream(const QString &name, QByteArray stream);
// The same written into out, the stream's size bytes read from stream a
// piece at a time. Throws DbError(Io) when either device fails.
void writeSingleStream(QIODevice &out, const QString &name, QIODevice &stream, qint64 size);

} // namespace plat::db::cfb
