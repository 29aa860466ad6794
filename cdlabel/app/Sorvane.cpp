// Sorvane: the CD and DVD label designer.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Sorvane"));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
