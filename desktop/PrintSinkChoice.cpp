/*
 * Chooses and prepares the sink a print job goes to. MakeChosenPrintSink is the entry point. For
 * the PDF file entry it proposes a path through ProposedPdfPath, asks the caller's file dialog and
 * makes a PdfPrintSink. Any other name gets a PrinterPrintSink bound to that printer, which must
 * then pass ConfirmPrinterReady. AdoptSetupPrinter is a separate call on a sink already made; it
 * hands over the QPrinter a print dialog configured, but only when both name the same printer.
 */
#include "desktop/PrintSinkChoice.h"

#include "platform/Dialogs.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/QV_Common.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

bool ConfirmPrinterReady(const QString &printerName, const QString &caption)
{
    const plat::PrinterStatusInfo st = plat::printerProvider()->printerInfo(printerName);
    // A status that could not be read, or a queue that is not held, lets the print go on without
    // any question.
    if (!st.ok || !plat::printerHeld(st.statusCode))
        return true;
    // A queue that refuses jobs is checked first, since waiting would not help: the print ends
    // with a message and no question.
    if (st.statusCode & plat::PrinterStatus::NotAvailable) {
        plat::ShowMessage(
            QStringLiteral("인쇄하지 못했습니다.\n'%1' 프린터가 인쇄 작업을 받지 않고 있습니다.").arg(printerName));
        return false;
    }
    const QString text =
        QStringLiteral("'%1' 프린터는 지금 %2 상태입니다.\n보낸 작업은 프린터가 다시 시작될 때까지 인쇄되지 "
                       "않고 대기열에 남습니다.\n\n그래도 인쇄하시겠습니까?")
            .arg(printerName, PrinterStatusText(st.statusCode));
    // Only a Yes answer sends the job; any other answer keeps it back.
    return plat::MessageBox(text, caption, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2)
           == plat::IDYES;
}

void AdoptSetupPrinter(plat::PrintSink *sink, const std::shared_ptr<QPrinter> &printer)
{
    auto *p = dynamic_cast<plat::PrinterPrintSink *>(sink);
    // Names are compared without regard to case. A null printer, a sink that is not a printer
    // sink, or another printer leaves the sink with its own settings.
    if (p && printer && printer->printerName().compare(p->printerName(), Qt::CaseInsensitive) == 0)
        p->adoptPrinter(printer);
}

QString ProposedPdfPath(const QString &documentPath, const QString &defaultName)
{
    QStringList folders;
    QString name = defaultName;
    // A saved document gives both the first folder and the name: /work/tag.lbl proposes
    // /work/tag.pdf. An unsaved one uses defaultName.
    if (!documentPath.isEmpty()) {
        const QFileInfo doc(documentPath);
        folders << doc.absolutePath();
        name = doc.completeBaseName() + QStringLiteral(".pdf");
    }
    folders << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << QDir::homePath()
            << QDir::tempPath();
    // The first folder that is non-empty, exists and can be written wins. The temporary folder is
    // returned after the loop even if it failed that test too.
    for (const QString &folder : folders) {
        const QFileInfo dir(folder);
        if (!folder.isEmpty() && dir.isDir() && dir.isWritable())
            return QDir(dir.absoluteFilePath()).filePath(name);
    }
    return QDir(QDir::tempPath()).filePath(name);
}

std::shared_ptr<plat::PrintSink> MakeChosenPrintSink(const QString &printerName, const QString &caption,
                                                     const QString &documentPath, const QString &defaultPdfName,
                                                     const std::function<QString(const FileDialogRequest &)> &askFile)
{
    if (plat::isPdfFilePrinter(printerName)) {
        FileDialogRequest request;
        request.save = true;
        request.title = printerName;
        request.fileName = ProposedPdfPath(documentPath, defaultPdfName);
        request.filter = QStringLiteral("PDF 파일|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        // Without askFile the path is empty, so no sink is made, the same as a cancelled dialog.
        QString path = askFile ? askFile(request) : QString();
        if (path.isEmpty())
            return nullptr;
        // Only a missing suffix gets .pdf: "out" becomes "out.pdf", while "out.txt" is kept as
        // typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        return std::make_shared<plat::PdfPrintSink>(path);
    }
    auto sink = std::make_shared<plat::PrinterPrintSink>();
    // The chosen printer or none: never the default one instead.
    if (!printerName.isEmpty() && !sink->setPrinterName(printerName)) {
        plat::ShowMessage(QStringLiteral("인쇄하지 못했습니다.\n'%1' 프린터를 찾을 수 없습니다. 프린터가 삭제되었거나 "
                                         "인쇄 서버(CUPS)에 연결할 수 없습니다.")
                              .arg(printerName));
        return nullptr;
    }
    // The queue is checked only after the sink holds the printer, using the name the sink reports.
    if (!ConfirmPrinterReady(sink->printerName(), caption))
        return nullptr;
    return sink;
}
