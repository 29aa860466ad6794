#pragma once
// The published properties both barcode kinds of the class library begin
// with, in their stream order: Font, Color, PixelsPerInch, FieldName,
// LockFlag. Each kind adds its own after them.
#include "platform/GraphicsProperties.h"
#include "platform/PublishedProperties.h"

template <class T>
plat::PropertyBuilder<T> describeControlBarcode(const QString &className)
{
    return plat::describe<T>(className, &plat::controlProperties())
        .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
        .color("Color", [](const T &t) { return t.Color(); }, [](T &t, plat::TColor c) { t.SetColor(c); })
        .def(plat::clWindow)
        .integer("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch).def(96)
        .string("FieldName", &T::FieldName, &T::SetFieldName)
        .boolean("LockFlag", &T::LockFlag, &T::SetLockFlag).def(false);
}
