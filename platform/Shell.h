#pragma once
// Opening documents and web addresses, and starting programs. Everything the
// programs hand to the desktop goes through here, so tests can record it
// (ShellRecorder) instead of starting anything.
#include <QString>
#include <QStringList>
#include <vector>

namespace plat {

// Opens a document or a web address as the desktop's "open" would:
// - a path of an existing executable file is started (startProgram, no
//   arguments, its own folder as working folder);
// - a path of another existing file or folder is opened with the desktop's
//   application for it;
// - an address with the scheme http, https, mailto or file is opened;
//   any other scheme is refused.
// A path that does not exist fails. Nothing passes through a shell.
// Returns false, with a reason in *error, when nothing was started.
bool shellOpen(const QString &pathOrUrl, QString *error = nullptr);

// Starts a program detached with the given arguments (passed as they are,
// never through a shell). An empty working folder means the program's own.
bool startProgram(const QString &program, const QStringList &args = {},
                  const QString &workingDir = {}, QString *error = nullptr);

// One call that reached the desktop (or would have, while recording).
struct ShellCall {
    enum Kind { OpenDocument, OpenUrl, StartProgram };
    Kind kind = OpenDocument;
    QString target;      // absolute path, or the address as given
    QStringList args;    // StartProgram only
    QString workingDir;  // StartProgram only
};

// While an instance lives, shellOpen and startProgram check their input as
// usual but start nothing and record what they would have started.
class ShellRecorder {
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    static ShellRecorder *active();

    const std::vector<ShellCall> &calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // What the recorded starts answer (to test callers' failure paths).
    void setSucceed(bool ok) { succeed_ = ok; }
    bool succeed() const { return succeed_; }
    void record(ShellCall call) { calls_.push_back(std::move(call)); }

private:
    std::vector<ShellCall> calls_;
    bool succeed_ = true;
};

} // namespace plat
