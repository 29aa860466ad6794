// Cursor files beside the program are read as outside bytes: any bytes as a
// cursor file.
#include "platform/CursorFile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ensureApp()
{
    static QGuiApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    ensureApp();
    QImage image;
    QPoint hot;
    if (plat::ReadCursorFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), image, hot)) {
        if (hot.x() < 0 || hot.y() < 0 || hot.x() >= image.width() || hot.y() >= image.height())
            std::abort();
    }
    return 0;
}
