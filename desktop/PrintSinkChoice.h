#pragma once
// Where a print command of either program sends its job: the printer the
// user chose (never the default one instead), after a warning when its queue
// holds jobs, or a PDF file asked for with the save dialog.
#include "desktop/FileDialogRequest.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;
namespace plat {
class PrintSink;
}

// A queue that is paused or stopped keeps the job until someone starts it
// again: the user is told before it is sent and may keep it back (false). A
// queue that refuses jobs is told as a failed print (false). caption: the
// program's name on the question.
bool ConfirmPrinterReady(const QString &printerName, const QString &caption);

// The settings made with a print dialog's 속성 button go with a job on that
// printer (a sink of another printer keeps its own).
void AdoptSetupPrinter(plat::PrintSink *sink, const std::shared_ptr<QPrinter> &printer);

// The PDF file first proposed for a document (defaultName for a new one):
// beside it, else in the user's documents folder, else at home; always in a
// folder that is there and can be written.
QString ProposedPdfPath(const QString &documentPath, const QString &defaultName);

// The sink of the chosen printer. The PDF file entry asks askFile for the
// file (empty: cancelled, no sink); a printer that is not there is told; a
// held queue is confirmed. Null when nothing is to print.
std::shared_ptr<plat::PrintSink> MakeChosenPrintSink(const QString &printerName, const QString &caption,
                                                     const QString &documentPath, const QString &defaultPdfName,
                                                     const std::function<QString(const FileDialogRequest &)> &askFile);
