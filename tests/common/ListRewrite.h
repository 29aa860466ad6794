#pragma once
// Comma text lists written anew in place, as another program saving over an
// open list would.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace testenv {

// Comma text of n records whose names start with name.
inline QByteArray nameText(int n, const QString &name)
{
    QByteArray text = "NAME,ADDR,CITY,ZIP\r\n";
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("%1%2,서울특별시 종로구 %3,%4,%5\r\n")
                    .arg(name)
                    .arg(i)
                    .arg(i % 97)
                    .arg(i % 3 ? QStringLiteral("서울") : QStringLiteral("부산"))
                    .arg(100 + i % 900)
                    .toUtf8();
    return text;
}

// Writes the file anew in place, as a shell's ">" does; with keepTime its
// time of writing is put back as it was.
inline void writeInPlace(const QString &path, const QByteArray &bytes, bool keepTime)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    if (keepTime) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
}

// How a list of 3000 records (nameText) is written anew: longer, shorter,
// of the same size, and of the same size and time of writing.
struct ListRewrite {
    const char *name;
    int count;
    QString prefix;
    bool keepTime;
    QByteArray bytes() const { return nameText(count, prefix); }
};

inline std::vector<ListRewrite> listRewrites()
{
    return {
        {"longer", 3500, QStringLiteral("이몽룡"), false},
        {"shorter", 2500, QStringLiteral("이몽룡"), false},
        {"same size", 3000, QStringLiteral("김철수"), false},
        {"same size and time", 3000, QStringLiteral("김철수"), true},
    };
}

} // namespace testenv
