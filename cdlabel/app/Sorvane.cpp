// Sorvane: the CD and DVD label designer.
#include "platform/Fonts.h"
#include "platform/QtTranslations.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    plat::setupFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    plat::installQtTranslations(app);
    SetProgramFiles(QStringLiteral("Sorvane.Dat"));

    QMainWindow w;
    w.setWindowTitle(ReadIniString(IniFileName, QStringLiteral("MainForm"), QStringLiteral("Caption")));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
