// Barcode data from documents and data lists goes into zint: any bytes as
// the data of any symbology of either list, encoded and drawn.
#include "platform/BarcodeControl.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    if (size < 3 || size > 4096)
        return 0;
    ensureApp();
    const bool twoD = data[0] & 1;
    plat::BarcodeControl c(twoD ? plat::BarcodeControl::TwoD : plat::BarcodeControl::OneD);
    c.SetCodeType(data[1] % (twoD ? 6 : 54));
    c.SetMode(data[2] % 8);
    c.SetAutoParity(data[0] & 2);
    c.SetShowText(data[0] & 4);
    c.SetShowLightMargins(data[0] & 8);
    c.SetOrientation((data[0] >> 4) & 3);
    c.SetCaption(QString::fromUtf8(reinterpret_cast<const char *>(data + 3), int(size - 3)));
    (void)c.ErrorCode();
    QImage image(120, 60, QImage::Format_RGB32);
    QPainter p(&image);
    c.Draw(p, QRectF(0, 0, 120, 60), 96);
    return 0;
}
