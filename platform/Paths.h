#pragma once
// Where the programs find and keep their files.
//
// The program folder holds the shipped data files and may be read-only. Every
// write goes to a per-user folder, and a read looks there first, then beside
// the program. Names beside the program match without regard to case.
#include <QString>

namespace plat {

// Folder of the running program file, without a trailing slash.
QString programFolder();
// Moves the program folder (tests); an empty text returns to the real one.
void setProgramFolder(const QString &folder);

// "Vellora" or "Sorvane", from the application or executable name.
QString applicationKey();

// The per-user writable folder: $VELLORA_USER_DIR when set, else the XDG data
// location + "/Vellora" or "/Sorvane". Created when missing.
QString userFolder();

// Turns a path written with "\" separators ("Temp\CopyObj.obx",
// "..\Sorvane2\Sorvane") into one with "/"; "." and ".." segments are kept.
QString toLocalPath(const QString &originalPath);

// Path of an existing file or folder "relative" below "folder", each segment
// matched without regard to case; empty when there is none.
QString findNoCase(const QString &folder, const QString &relative);

// Where a file named by the programs is read from and written to.
struct FileLocation {
    QString readPath;  // existing file to read; empty when there is none
    QString writePath; // where a write goes
    bool besideProgram = false; // the name lies in the program folder
    QString shippedPath; // beside the program: the program folder's file (empty when none)
};

// Resolves a file name as the programs use it: relative to the program folder,
// or absolute, with "\" or "/". A name in the program folder reads the user
// copy when there is one, else the program's copy, and writes the user copy.
// Any other path reads and writes itself (matched without regard to case).
FileLocation resolveFile(const QString &name);
// resolveFile(name).readPath.
QString readPath(const QString &name);
// resolveFile(name).writePath, with its folders created.
QString writePath(const QString &name);

// A folder of this running instance for temporary files, below
// userFolder() + "/Temp"; created on first use, removed when the program ends.
// The instance holds a lock on the file kInstanceLockName in it for its life.
// Folders left by instances that are no longer running are removed then too,
// unless removeStaleInstanceFolders() has already swept them.
QString instanceTempFolder();
inline constexpr char kInstanceLockName[] = ".instance.lock";
// Removes the folders of instances that are no longer running (at start-up,
// so that a killed run's files do not stay): only folders directly in the
// per-user Temp folder named after an instance, whose lock file's lock can
// be taken, so that an instance of another machine sharing the folder or of
// another pid namespace keeps its folder; links are never followed.
void removeStaleInstanceFolders();
// instanceTempFolder() + "/" + name.
QString instanceTempPath(const QString &name);
// Removes the instance folder now (also done at exit).
void removeInstanceTempFolder();

} // namespace plat
