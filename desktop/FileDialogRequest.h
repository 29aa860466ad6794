#pragma once
// The open and save dialogs of both programs: what they are asked for and
// the Qt file dialog that answers a request.
#include <QString>

class QWidget;

// What the open and save dialogs are asked for.
struct FileDialogRequest {
    bool save = false;
    QString title;      // empty: the dialog's own
    QString fileName;   // proposed name
    QString filter;     // the program's filter text ("Text|*.lbl|...")
    QString defaultExt; // without the dot
    // The save asks itself before it writes over a file (the name it writes
    // may differ from the one chosen): the dialog then does not ask too.
    bool saveAsksToOverwrite = false;
};

// The Qt file dialog for a request; empty when cancelled. A save dialog asks
// before a file is written over unless the save asks itself: one question.
QString RunFileDialog(QWidget *owner, const FileDialogRequest &request);
