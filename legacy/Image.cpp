/*
 * Describes the old picture control for stream reading: a 105 by 105 control whose list holds its
 * flags and a nested picture with one binary Data property. It also accepts, and drops, a fixed
 * set of other stored names.
 */
#include "legacy/Image.h"

namespace {
const plat::PropertyList &pictureProperties()
{
    static const plat::PropertyList list =
        plat::describe<OldPicture>(QStringLiteral("TPicture")).binary("Data", &OldPicture::Data).build();
    return list;
}
} // namespace

TImage::TImage(plat::Component *owner) : OldControl(owner)
{
    SetBounds(0, 0, 105, 105);
}

const plat::PropertyList &TImage::publishedProperties() const
{
    using T = TImage;
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TImage"), &oldControlProperties())
            .boolean("AutoSize", &T::AutoSize).def(false)
            .boolean("Center", &T::Center).def(false)
            .object("Picture", &pictureProperties, [](T &t) { return &t.Picture; })
            .boolean("Stretch", &T::Stretch).def(false)
            .boolean("Transparent", &T::Transparent).def(false)
            .build();
    return list;
}

// Returns true for the listed names, compared without case and whatever the value, so those
// properties load without being kept. Any other name returns false.
bool TImage::acceptUnknownProperty(const QString &path, const plat::StreamValue &value)
{
    Q_UNUSED(value);
    static const QStringList names{
        QStringLiteral("Align"),         QStringLiteral("Anchors"),   QStringLiteral("DragCursor"),
        QStringLiteral("DragKind"),      QStringLiteral("DragMode"),  QStringLiteral("Enabled"),
        QStringLiteral("IncrementalDisplay"), QStringLiteral("ParentShowHint"), QStringLiteral("PopupMenu"),
        QStringLiteral("Proportional"),
        QStringLiteral("ShowHint"),      QStringLiteral("Visible"),   QStringLiteral("Constraints.MaxHeight"),
        QStringLiteral("Constraints.MaxWidth"), QStringLiteral("Constraints.MinHeight"),
        QStringLiteral("Constraints.MinWidth")};
    return names.contains(path, Qt::CaseInsensitive);
}
