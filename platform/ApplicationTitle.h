#pragma once
// The application's title (the class library's Application.Title): the
// caption of the boxes that name the application (ShowMessage). Empty: the
// application's name. Unlike Qt's display name it is never added to window
// titles.
#include <QString>

namespace plat {

void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

} // namespace plat
