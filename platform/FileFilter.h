#pragma once
// File dialog filters written as the programs keep them: "Text|*.a;*.b|...".
#include <QStringList>

namespace plat {

// "Text|pattern;pattern|Text|pattern" as Qt name filters ("Text (pattern
// pattern)"). A text that already ends in its own patterns in parentheses
// ("라벨 문서 (*.lbl)|*.lbl") keeps them once.
QStringList QtNameFilters(const QString &filter);

} // namespace plat
