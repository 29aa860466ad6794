#pragma once
// Korean texts of Qt's own dialogs (the file dialogs' buttons and labels),
// from Debian's Qt translations.
namespace plat {

// Installs the translator once per run; false when the translations are missing.
bool EnsureKoreanQtTranslations();

} // namespace plat
