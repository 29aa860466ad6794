/*
 * Describes the old memo control for the component stream reader. The constructor sets the
 * defaults a memo keeps when its stream omits a value. publishedProperties adds the memo's own
 * entries after the old control list it chains onto. acceptUnknownProperty lets a fixed set of
 * other class-library property names pass without a member to hold them.
 */
#include "legacy/Memo.h"

#include "platform/GraphicsProperties.h"

TMemo::TMemo(plat::Component *owner) : OldControl(owner)
{
    // A memo whose stream names no bounds stays 185 by 89 at the origin.
    SetBounds(0, 0, 185, 89);
    // Matches the clWindow default declared for Color below, so a stream that omits Color leaves
    // the same value the list declares.
    SetColor(plat::clWindow);
}

const plat::PropertyList &TMemo::publishedProperties() const
{
    using T = TMemo;
    using G = plat::GraphicControl;
    // Position in this list is the ordinal stored in Alignment: taLeftJustify 0, taRightJustify 1,
    // taCenter 2. ConvertMemo casts that ordinal straight to TAlignment.
    static const QStringList alignments{QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                        QStringLiteral("taCenter")};
    // Built once on first call. The Control entries of oldControlProperties come before the memo's
    // own.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TMemo"), &oldControlProperties())
            .enumeration("Alignment", alignments, &T::Alignment).def(0)
            .color("Color", &G::Color, [](T &t, plat::TColor c) { t.SetColor(c); }).def(plat::clWindow)
            .object("Font", &plat::fontProperties, [](T &t) { return &t.Font(); })
            .strings("Lines", &T::Lines)
            .boolean("Visible", [](const T &t) { return t.Visible(); }, [](T &t, bool v) { t.SetVisible(v); })
            .def(true)
            .build();
    return list;
}

bool IsOtherMemoProperty(const QString &path)
{
    // Dotted entries match sub-property paths as a whole, so "Constraints.MinWidth" passes but
    // another Constraints member does not.
    static const QStringList names{
        QStringLiteral("Align"),          QStringLiteral("Anchors"),      QStringLiteral("BevelEdges"),
        QStringLiteral("BevelInner"),     QStringLiteral("BevelKind"),    QStringLiteral("BevelOuter"),
        QStringLiteral("BiDiMode"),       QStringLiteral("BorderStyle"),  QStringLiteral("Ctl3D"),
        QStringLiteral("DragCursor"),     QStringLiteral("DragKind"),     QStringLiteral("DragMode"),
        QStringLiteral("Enabled"),        QStringLiteral("HideSelection"), QStringLiteral("ImeMode"),
        QStringLiteral("ImeName"),        QStringLiteral("MaxLength"),    QStringLiteral("OEMConvert"),
        QStringLiteral("ParentBiDiMode"), QStringLiteral("ParentColor"),  QStringLiteral("ParentCtl3D"),
        QStringLiteral("ParentFont"),     QStringLiteral("ParentShowHint"), QStringLiteral("PopupMenu"),
        QStringLiteral("ReadOnly"),
        QStringLiteral("ScrollBars"),     QStringLiteral("ShowHint"),     QStringLiteral("TabOrder"),
        QStringLiteral("TabStop"),        QStringLiteral("WantReturns"),  QStringLiteral("WantTabs"),
        QStringLiteral("WordWrap"),       QStringLiteral("Constraints.MaxHeight"),
        QStringLiteral("Constraints.MaxWidth"), QStringLiteral("Constraints.MinHeight"),
        QStringLiteral("Constraints.MinWidth")};
    // The match ignores case, so "wordwrap" passes as "WordWrap".
    return names.contains(path, Qt::CaseInsensitive);
}

bool TMemo::acceptUnknownProperty(const QString &path, const plat::StreamValue &value)
{
    // Acceptance depends on the name alone; the value is not inspected here.
    Q_UNUSED(value);
    return IsOtherMemoProperty(path);
}
