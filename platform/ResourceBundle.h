#pragma once
// RESOURCE.DLL: the pictures of the tool bars, a Qt binary resource bundle
// beside the program. Pictures are served by name ("ICON_NEW", "TBACK_3").
#include <QImage>
#include <QString>
#include <QStringList>

namespace plat {

class ResourceBundle {
public:
    // The bundle file beside the program ("RESOURCE.DLL" matched without
    // regard to case); empty when there is none.
    static QString findBundleFile();

    // Registers the bundle at path (findBundleFile() when empty). A bundle
    // already open is closed first. False when the file is missing or not a
    // resource bundle.
    static bool open(const QString &path = {});
    static void close();
    static bool isOpen();
    // Path of the open bundle.
    static QString openPath();

    // The picture of that name (names match without regard to case), drawn
    // at its own size on a transparent background. Opens the bundle beside
    // the program on first use. A null image when there is no such picture.
    static QImage picture(const QString &name);
    // Names of the pictures in the open bundle, sorted.
    static QStringList names();
};

} // namespace plat
