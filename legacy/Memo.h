#pragma once
// TMemo as old label documents store it: the class library's memo control,
// of which the reader takes the lines, alignment, colour, font, bounds and
// HelpContext (the old rotation). Its other published properties are read
// and kept aside.
#include "legacy/OldControl.h"

class TMemo : public OldControl {
public:
    explicit TMemo(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TMemo"); }
    const plat::PropertyList &publishedProperties() const override;
    bool acceptUnknownProperty(const QString &path, const plat::StreamValue &value) override;

    uint8_t Alignment = 0; // taLeftJustify, taRightJustify, taCenter
    QStringList Lines;
};

// The class library's published properties that no reader of ours uses;
// a stream naming any other property is a read error.
bool IsOtherMemoProperty(const QString &path);
