// Label documents of the older layout come from anywhere: any bytes behind
// an old first integer are read and converted, or refused as damaged.
#include "legacy/OldDocument.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ensureApp()
{
    static QCoreApplication *app = [] {
        if (QCoreApplication::instance())
            return QCoreApplication::instance();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return static_cast<QCoreApplication *>(new QGuiApplication(argc, argv));
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    OldDocument::ConvertedDocument doc;
    (void)OldDocument::Read(bytes, QStringLiteral("/nonexistent/fuzz.lbl"), doc);
    return 0;
}
