// Picture data as documents carry it (class name, then the graphic's data),
// and picture files by their content.
#include "platform/ComponentStream.h"
#include "platform/Picture.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "PictureFuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    plat::Picture picture;
    try {
        picture.SetData(bytes);
        (void)picture.Data();
        (void)picture.ToBitmap();
    } catch (const plat::StreamReadError &) {
    }
    plat::Picture file;
    if (file.LoadFromBytes(bytes))
        (void)file.ToBitmap();
    return 0;
}
