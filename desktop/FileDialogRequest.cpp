#include "desktop/FileDialogRequest.h"

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString RunFileDialog(QWidget *owner, const FileDialogRequest &request)
{
    QFileDialog dialog(owner);
    plat::setUpFileDialog(dialog, request.save, request.filter);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setDefaultSuffix(QString());
    if (request.save && request.saveAsksToOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty()) {
        // The folder and the name apart: the dialog shows the name alone in
        // its field and the folder as the one it browses.
        const QFileInfo proposed(request.fileName);
        if (proposed.isAbsolute() && proposed.absoluteDir().exists()) {
            dialog.setDirectory(proposed.absolutePath());
            dialog.selectFile(proposed.fileName());
        } else {
            dialog.selectFile(request.fileName);
        }
    }
    return plat::chosenFile(dialog);
}

