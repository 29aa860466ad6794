/*
 * Keeps one process-wide hook, created on first use, that SetParadoxNetDir forwards to when it is
 * set, and gives the control file's path.
 */
#include "datalist/QVChgPdoxInit.h"

namespace {
std::function<void(const QString &)> &hook()
{
    static std::function<void(const QString &)> h;
    return h;
}
} // namespace

void SetParadoxNetDir(const QString &dir)
{
    // With an empty hook the call does nothing.
    if (hook())
        hook()(dir);
}

QString ParadoxNetControlFile() { return QStringLiteral("/pdoxusrs.net"); }

void SetParadoxNetDirHook(std::function<void(const QString &)> h) { hook() = std::move(h); }
