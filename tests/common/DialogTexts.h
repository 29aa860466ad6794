#pragma once
// What the message boxes of a dialog script said.
#include "platform/Dialogs.h"

#include <QStringList>

namespace testenv {

// The texts of the boxes the script answered, in order; modal windows left out.
inline QStringList messages(const plat::DialogScript &script)
{
    QStringList texts;
    for (const plat::ShownDialog &d : script.shown())
        if (d.kind != plat::ShownDialog::Modal)
            texts << d.text;
    return texts;
}

} // namespace testenv
