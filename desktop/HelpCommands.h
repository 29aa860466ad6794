#pragma once
// What the Help menus and the outward buttons of both main windows share:
// the help page, the maker's web pages and starting the sibling program.
#include <QString>

class QWidget;
class THelpForm;

// Opens an address in the user's browser; when it cannot be opened, the
// user is told why (no address, no browser, offline) and false comes back.
bool OpenWebPage(const QString &url);

// Shows a help address: a page beside the program in a new help window
// owned by owner (returned, not yet shown), an address on the web in the
// user's browser (null).
THelpForm *OpenHelpAddress(QWidget *owner, const QString &url);

// [About] "URL" in the user's browser; nothing when the key is empty or
// missing; a page that cannot be opened is told.
void OpenHomePage();

// [About] key in the user's browser, under the wait cursor, whatever its
// value; a page that cannot be opened is told.
void OpenAboutAddress(const QString &key);

// Starts the program at relative (to the program folder, "/" separated,
// matched without regard to case) with no arguments. A missing program is
// told as "<path> 파일을 찾을 수 없습니다.", a failed start with its reason;
// both answer false.
bool StartProgramBeside(const QString &relative);
