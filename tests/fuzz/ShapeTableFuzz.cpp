// Record lists holding tables, read as a label document reads them: a
// damaged list is a read error, never a crash or a huge allocation; what is
// read is drawn and edited once.
#include "desktop/ObjectRecord.h"
#include "objects/QV_ShapeTable.h"
#include "platform/Canvas.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        RegisterStreamClasses();
        return true;
    }();
    (void)registered;
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    plat::ControlContainer panel;
    try {
        for (plat::GraphicControl *c : ReadPanelObjects(buffer, panel, {})) {
            auto *table = dynamic_cast<TQV_ShapeTable *>(c);
            if (!table)
                continue;
            if (!table->CheckConsistency().isEmpty())
                __builtin_trap();
            table->SetBounds(0, 0, 120, 80);
            QImage image(120, 80, QImage::Format_RGB32);
            plat::Canvas canvas(&image);
            table->DrawToCanvas(canvas);
            canvas.end();
            table->SelectCells(0, 0, table->Columns() - 1, table->Rows() - 1);
            table->WeldCells();
            if (!table->CheckConsistency().isEmpty())
                __builtin_trap();
        }
    } catch (const plat::StreamReadError &) {
    }
    return 0;
}
