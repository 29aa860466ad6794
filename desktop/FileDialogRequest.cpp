#include "desktop/FileDialogRequest.h"

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/QtTranslations.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString RunFileDialog(QWidget *owner, const FileDialogRequest &request)
{
    QFileDialog dialog(owner);
    // Our own dialog, whose name filters ignore letter case as the programs'
    // names do ("x.LBL" is a label document); native ones may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::localizeFileDialog(dialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    const QStringList filters = plat::QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString());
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
    if (plat::runModal(dialog) != plat::mrOk || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

