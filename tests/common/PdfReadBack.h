#pragma once
// A printed PDF read back with poppler's tools: its page count and page size
// (pdfinfo) and one page, or a part of it, as an image (pdftoppm).
#include "common/TestEnv.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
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

// The size of page page (1-based) in mm; empty when it cannot be read.
inline QSizeF pageSizeMM(const QString &path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const auto m = QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72) : QSizeF();
}

// Only the part area (its pixels at dpi, from the page's corner) of page
// page (1-based): pixel (x, y) of the result is pixel area.topLeft() + (x, y)
// of the whole page rendered at dpi. The whole page when area is null; a
// null image when it cannot be rendered.
inline QImage renderPageArea(const QString &path, int page, int dpi, const QRect &area)
{
    // Read as PPM from its output: no file and no PNG to write and read.
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile")};
    if (!area.isNull())
        args << QStringLiteral("-x") << QString::number(area.x()) << QStringLiteral("-y") << QString::number(area.y())
             << QStringLiteral("-W") << QString::number(area.width()) << QStringLiteral("-H")
             << QString::number(area.height());
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args << path);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QImage();
    return QImage::fromData(p.readAllStandardOutput(), "PPM");
}

// Page page (1-based) rendered at dpi; a null image when it cannot be.
inline QImage renderPage(const QString &path, int page, int dpi)
{
    return renderPageArea(path, page, dpi, QRect());
}

} // namespace pdftest
