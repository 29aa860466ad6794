// Build tool: renders an SVG file at its own size and writes it as a JPEG,
// or as a BMP when the output's name ends in .bmp.
// Usage: svg2jpg input.svg output.jpg|output.bmp
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: svg2jpg input.svg output.jpg|output.bmp\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "svg2jpg: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        svg.render(&p);
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const bool bmp = output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    QImageWriter writer(output, bmp ? "bmp" : "jpg");
    if (!bmp)
        writer.setQuality(92);
    if (!writer.write(image)) {
        std::fprintf(stderr, "svg2jpg: cannot write %s: %s\n", argv[2], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
