#pragma once
// TImage as old label documents store it: the class library's picture
// control. The reader takes its bounds and its picture data.
#include "legacy/OldControl.h"

#include <QByteArray>

struct OldPicture {
    QByteArray Data;
};

class TImage : public OldControl {
public:
    explicit TImage(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TImage"); }
    const plat::PropertyList &publishedProperties() const override;
    bool acceptUnknownProperty(const QString &path, const plat::StreamValue &value) override;

    // "Picture.Data" as stored: the graphic's class name, then its data.
    OldPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;
};
