#pragma once
// The Paradox network control directory of the database engine. Our Paradox
// tables are read and written by pxlib, which needs no such directory and has
// no configuration to change: SetParadoxNetDir does nothing here. It stays as
// the place start-up calls, and tests may watch the calls.
#include <QString>

#include <functional>

void SetParadoxNetDir(const QString &dir);

// The engine's network control file "c:\pdoxusrs.net" (the root folder stands
// for c:\).
QString ParadoxNetControlFile();

// Tests only: called by SetParadoxNetDir instead of doing nothing (empty: none).
void SetParadoxNetDirHook(std::function<void(const QString &)> hook);
