/*
 * Describes the old serial-number label for the stream reader. The constructor sets its default
 * font before any read. DisplayText joins prefix, start number and postfix. The property list
 * reuses the guide label's own entries with the AutoSize default changed, then adds the numbering
 * and layout entries.
 */
#include "legacy/SerialNumber.h"

#include "platform/Fonts.h"

TSerialNumber::TSerialNumber(plat::Component *owner) : TGuideLabel(owner)
{
    // A stream that omits Font leaves this name and size 10.
    Font().SetName(QStringLiteral("굴림"));
    Font().SetSize(10);
}

QString TSerialNumber::DisplayText() const
{
    // Example: Prefix "A-", StartNum 7 and Postfix "" give "A-7".
    return Prefix + QString::number(StartNum) + Postfix;
}

const plat::PropertyList &TSerialNumber::publishedProperties() const
{
    using T = TSerialNumber;
    // Both lists are built once. The inner one copies the guide label's own entries, sets
    // AutoSize's default to 0, and rebuilds the list over the same base.
    static const plat::PropertyList list = [] {
        // Its AutoSize is declared False.
        static const plat::PropertyList base = [] {
            std::vector<plat::PropertyInfo> own = guideLabelOldProperties().own();
            for (plat::PropertyInfo &p : own)
                if (p.name == QLatin1String("AutoSize"))
                    p.defaultInt = 0;
            return plat::PropertyList(QStringLiteral("TGuideLabel"), guideLabelOldProperties().base(), own);
        }();
        return plat::describe<T>(QStringLiteral("TSerialNumber"), &base)
            .set("Anchors", oldAnchorNames(), &T::Anchors).def(3)
            .enumeration("BiDiMode", oldBiDiModeNames(), &T::BiDiMode)
            .object("Constraints", &plat::sizeConstraintsProperties, [](T &t) { return &t.Constraints; })
            .enumeration("DragKind", oldDragKindNames(), &T::DragKind).def(0)
            .string("Postfix", &T::Postfix)
            .string("Prefix", &T::Prefix)
            .integer("StartNum", [](const T &t) { return t.StartNum; }, &T::SetStartNum)
            .integer("ImsiSerialNum", &T::ImsiSerialNum)
            .integer("EndNum", &T::EndNum)
            .integer("IncNum", &T::IncNum)
            .boolean("ParentBiDiMode", &T::ParentBiDiMode).def(true)
            .build();
    }();
    return list;
}
