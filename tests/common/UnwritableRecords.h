#pragma once
// Record lists our writers cannot make, built from what they write: for the
// tests of their readers and as seeds of the fuzz harnesses.
#include "desktop/ObjectRecord.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"

#include <QBuffer>
#include <QByteArray>

namespace unwritable {

// The record list of a panel, as the documents hold it.
inline QByteArray panelRecords(const plat::ControlContainer &panel)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    WritePanelObjects(buf, panel, true);
    return buf.data();
}

inline TQV_TextEdit *addBox(plat::ControlContainer &panel, const QString &line)
{
    auto *t = new TQV_TextEdit;
    t->SetBounds(10, 5, 80, 30);
    t->SetWWFMemo({line});
    t->SetParent(&panel);
    return t;
}

// The record list of one text box named 255 bytes that read as UTF-8 only:
// written back it would need the UTF-8 mark and no longer fit its length
// byte. Empty when the writer did not write the name as expected.
inline QByteArray nameNotWritable()
{
    plat::ControlContainer named;
    addBox(named, QStringLiteral("n"))->setName(QStringLiteral("NAMEX"));
    QByteArray bytes = panelRecords(named);
    const QByteArray shortName = QByteArray("\x0cTQV_TextEdit\x05NAMEX");
    if (!bytes.contains(shortName))
        return {};
    return bytes.replace(shortName, QByteArray("\x0cTQV_TextEdit\xff") + QByteArray("\xe0\xa0\x80").repeated(85));
}

// The record list of one text box 2,000,000,000 pixels high.
inline QByteArray hugeBounds()
{
    plat::ControlContainer far;
    addBox(far, QStringLiteral("far"))->SetBounds(10, 5, 80, 2000000000);
    return panelRecords(far);
}

} // namespace unwritable
