/*
 * Holds the name tables, the reference reader and the base property list shared by every old
 * control class. Each name table is a function-local static, so it is built on first use and keeps
 * a fixed order, where a name's position is its stored ordinal. oldControlProperties chains onto
 * the component list, and derived classes chain their own lists onto it.
 */
#include "legacy/OldControl.h"

#include "platform/Align.h"
#include "platform/GraphicsProperties.h"

const QStringList &helpTypeNames()
{
    // Order matches THelpType: htKeyword 0, htContext 1, so def(htContext) declares 1.
    static const QStringList names{QStringLiteral("htKeyword"), QStringLiteral("htContext")};
    return names;
}

const QStringList &oldDragModeNames()
{
    static const QStringList names{QStringLiteral("dmManual"), QStringLiteral("dmAutomatic")};
    return names;
}

const QStringList &oldDragKindNames()
{
    static const QStringList names{QStringLiteral("dkDrag"), QStringLiteral("dkDock")};
    return names;
}

const QStringList &oldBiDiModeNames()
{
    // Position gives the ordinal stored in the BiDiMode members of derived classes.
    static const QStringList names{QStringLiteral("bdLeftToRight"), QStringLiteral("bdRightToLeft"),
                                   QStringLiteral("bdRightToLeftNoAlign"),
                                   QStringLiteral("bdRightToLeftReadingOnly")};
    return names;
}

const QStringList &oldAnchorNames()
{
    static const QStringList names{QStringLiteral("akLeft"), QStringLiteral("akTop"), QStringLiteral("akRight"),
                                   QStringLiteral("akBottom")};
    return names;
}

QString readReferenceName(plat::ValueReader &r)
{
    // nextValue only peeks at the type. A Nil has to be consumed with readValueType so the next
    // read starts after it.
    switch (r.nextValue()) {
    case plat::ValueType::Nil:
        r.readValueType();
        return {};
    case plat::ValueType::Ident:
        return r.readIdent();
    default:
        // Any value other than nil or an identifier aborts the whole component read.
        throw plat::StreamReadError(plat::streamerr::invalidValue());
    }
}

const plat::PropertyList &oldControlProperties()
{
    using T = OldControl;
    using G = plat::GraphicControl;
    // Built once. Bounds, cursor, hint and help context go through GraphicControl setters, while
    // HelpType and HelpKeyword land in OldControl's own members. ConvertMemo later reads
    // HelpContext as the memo's rotation.
    static const plat::PropertyList list =
        plat::describe<T>(QStringLiteral("TControl"), &plat::componentProperties())
            .integer("Left", &G::Left, &G::SetLeft)
            .integer("Top", &G::Top, &G::SetTop)
            .integer("Width", &G::Width, &G::SetWidth)
            .integer("Height", &G::Height, &G::SetHeight)
            .cursor("Cursor", &G::Cursor, &G::SetCursor).def(0)
            .string("Hint", &G::Hint, &G::SetHint)
            .enumeration("HelpType", helpTypeNames(), &T::HelpType).def(htContext)
            .string("HelpKeyword", &T::HelpKeyword)
            .integer("HelpContext", &G::HelpContext, &G::SetHelpContext).def(0)
            .build();
    return list;
}

const plat::PropertyList &OldControl::publishedProperties() const
{
    return oldControlProperties();
}
