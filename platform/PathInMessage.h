#pragma once

#include <QString>

namespace plat {

// A file name or path as a message shows it: control characters (line
// breaks, tabs), format characters (the bidirectional embeddings, overrides,
// isolates and marks such as U+202E, zero-width ones) and line and paragraph
// separators written as escapes ("\n", "\r", "\t", "\u202E"), so that a name
// can neither break a message's sentence nor turn its reading order.
QString pathInMessage(const QString &path);

} // namespace plat
