#pragma once
// A printed PDF read back with poppler's tools: its page count (pdfinfo) and
// one page as an image (pdftoppm).
#include "common/TestEnv.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace pdftest {

// Page count reported by pdfinfo; -1 when it cannot be read.
inline int pageCount(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page page (1-based) rendered at dpi; a null image when it cannot be.
inline QImage renderPage(const QString &path, int page, int dpi)
{
    const QString out = testenv::makeTempDir(QStringLiteral("ppm")) + QStringLiteral("/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), path, out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    return QImage(out + QStringLiteral(".png"));
}

} // namespace pdftest
