#pragma once
// The drawing tools' cursors of both main windows: Cur/<name>.cur beside the
// program, loaded into one slot of the screen's custom cursors.
#include "platform/GraphicControl.h"

#include <QCursor>
#include <QString>

#include <memory>

// The slot of the screen's custom cursor that the tool cursors share.
constexpr plat::TCursor crToolSlot = 20;

// Loads the named cursor into crToolSlot (and slot). The name is matched
// without regard to case; a missing or unreadable file leaves the arrow in
// the slot (false).
bool LoadToolCursor(const QString &name, std::unique_ptr<QCursor> &slot);
// The same into screen cursor id instead of crToolSlot.
bool LoadProgramCursor(const QString &name, plat::TCursor id, std::unique_ptr<QCursor> &slot);
