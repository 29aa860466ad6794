/*
 * Keeps at most one bundle registered in Qt's resource system, mounted under a fixed root, and
 * remembers its file in a function-local static path; an empty path means nothing is open. picture
 * opens the bundle beside the program on demand and finds an entry by base name. It draws SVG
 * files itself and leaves other formats to QImage.
 */
#include "platform/ResourceBundle.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

namespace plat {

namespace {

const QString kRoot = QStringLiteral("/vl-resource-bundle");

QString &bundlePath()
{
    static QString path;
    return path;
}

// Resource file of a picture name ("icon_new" finds "ICON_NEW.svg").
QString entryFor(const QString &name)
{
    // Lookup is linear and returns the first entry whose base name matches; completeBaseName keeps
    // inner dots, so "a.b.png" matches "a.b".
    const QDir dir(QLatin1Char(':') + kRoot);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &e : entries) {
        const QString base = QFileInfo(e).completeBaseName();
        if (base.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return {};
}

} // namespace

QString ResourceBundle::findBundleFile()
{
    return findNoCase(programFolder(), QStringLiteral("RESOURCE.DLL"));
}

bool ResourceBundle::open(const QString &path)
{
    close();
    const QString file = path.isEmpty() ? findBundleFile() : path;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    // The path is recorded only after registration succeeds, so close never unregisters a file
    // that was not registered.
    if (!QResource::registerResource(file, kRoot))
        return false;
    bundlePath() = file;
    return true;
}

void ResourceBundle::close()
{
    if (bundlePath().isEmpty())
        return;
    QResource::unregisterResource(bundlePath(), kRoot);
    bundlePath().clear();
}

bool ResourceBundle::isOpen()
{
    return !bundlePath().isEmpty();
}

QString ResourceBundle::openPath()
{
    return bundlePath();
}

QImage ResourceBundle::picture(const QString &name)
{
    if (!isOpen() && !open())
        return {};
    const QString entry = entryFor(name);
    if (entry.isEmpty())
        return {};
    if (entry.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(entry);
        if (!svg.isValid())
            return {};
        // The SVG is painted at its default size onto a cleared premultiplied image, then
        // converted to plain ARGB32.
        QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    return QImage(entry);
}

QStringList ResourceBundle::names()
{
    QStringList out;
    // Unlike picture, this does not open the bundle.
    if (!isOpen())
        return out;
    const QStringList entries = QDir(QLatin1Char(':') + kRoot).entryList(QDir::Files, QDir::Name);
    for (const QString &e : entries)
        out << QFileInfo(e).completeBaseName();
    return out;
}

} // namespace plat
