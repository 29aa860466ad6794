// The print command: the setup dialog's choices become the printer offsets,
// the spare margin, the orientation and the side mode or the cell range, and
// the surfaces print themselves into one job on the chosen printer.
#include "cdlabel/CDRPrint_Frm.h"
#include "cdlabel/MainForm.h"

#include "desktop/PrintSinkChoice.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "platform/db/DataSet.h"
#include "sheet/PaperFit.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPageSize>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <vector>

namespace sorvane {

namespace {

// One title serves the job, the printer-ready check and the chosen sink.
const QString kJobTitle = QStringLiteral("소르반");

// Slots 0 and 1 of the seven side modes: 0 nothing, 1 side A, 2 side B.
constexpr int kModeSlots[7][2] = {{1, 0}, {0, 2}, {0, 1}, {2, 0}, {1, 2}, {1, 1}, {2, 2}};

// The paper of a sheet of w x h mm, portrait or landscape.
void setSheetPaper(plat::PrintSink &sink, double w, double h, bool landscape)
{
    sink.setSheetPaper(QSizeF(w, h), landscape ? plat::PrintOrientation::Landscape : plat::PrintOrientation::Portrait);
}

} // namespace

// The printer setup item goes before the last item named "끝내기", with a separator between them;
// with no such item, inserting before null appends it at the end with no separator.
void TMainForm::wirePrintCommands()
{
    if (QToolButton *b = ToolButton(QStringLiteral("PrintBtn"))) {
        b->setEnabled(true);
        connect(b, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
    }
    QAction *before = nullptr;
    for (QAction *a : FileMenu->actions())
        if (a->text() == QStringLiteral("끝내기"))
            before = a;
    mnSetPrinter = new QAction(QStringLiteral("프린터 설정"), FileMenu);
    mnSetPrinter->setObjectName(QStringLiteral("mnSetPrinter"));
    connect(mnSetPrinter, &QAction::triggered, this, [this] { mnSetPrinterClick(); });
    FileMenu->insertAction(before, mnSetPrinter);
    if (before)
        FileMenu->insertSeparator(before);
}

// The chosen name is kept only when the dialog leaves a setup printer with a non-empty name;
// otherwise the previous name stays.
void TMainForm::mnSetPrinterClick()
{
    RunPrinterSetupDialog(this, CurrentPrinterName, SetupPrinter);
    if (SetupPrinter && !SetupPrinter->printerName().isEmpty())
        CurrentPrinterName = SetupPrinter->printerName();
}

std::shared_ptr<plat::PrintSink> TMainForm::makeCdPrintSink(const QString &printerName)
{
    std::shared_ptr<plat::PrintSink> sink;
    // With a factory, any printer that is not a PDF file printer must pass the ready check first,
    // or no sink is made. Without a factory, the chosen sink may ask for a file name through the
    // handler, and it gets an empty name when no handler is set.
    if (PrintSinkFactory) {
        // A queue that holds or refuses jobs is told before the job goes.
        if (!plat::isPdfFilePrinter(printerName) && !ConfirmPrinterReady(printerName, kJobTitle))
            return nullptr;
        sink = PrintSinkFactory(this, printerName);
    } else {
        sink = MakeChosenPrintSink(printerName, kJobTitle, CurrentFileName, QStringLiteral("cdlabel.pdf"),
                                   [this](const FileDialogRequest &request) {
                                       return FileDialogHandler ? FileDialogHandler(this, request) : QString();
                                   });
    }
    AdoptSetupPrinter(sink.get(), SetupPrinter);
    return sink;
}

// The failure number goes into the message to tell which print path failed. A missing painter or
// an exception in draw aborts the job before the message, and true comes only after endDoc
// succeeds.
bool TMainForm::runCdPrintJob(plat::PrintSink &sink, int failureNumber,
                              const std::function<void(plat::Canvas &, QPoint)> &draw)
{
    const auto fail = [failureNumber](const QString &reason) {
        QString text = QStringLiteral("프린터에 문제가 있습니다. 다시 확인 하십시오%1.").arg(failureNumber);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        plat::ShowMessage(text);
        return false;
    };
    if (!sink.beginDoc(kJobTitle))
        return fail(sink.errorText());
    QPainter *painter = sink.painter();
    if (!painter) {
        const QString reason = sink.errorText();
        sink.abort();
        return fail(reason);
    }
    try {
        plat::Canvas canvas(*painter);
        canvas.SetDeviceResolution(sink.dpiX(), sink.dpiY());
        canvas.Pen().SetWidth(1);
        draw(canvas, sink.physicalOffset());
    } catch (const std::exception &e) {
        sink.abort();
        return fail(plat::db::failureText(e));
    }
    if (!sink.endDoc())
        return fail(sink.errorText());
    return true;
}

void TMainForm::PrintSidesByMode(int mode)
{
    // The sink that PrintBtnClick prepared is reused, so the job goes to the sink whose paper it
    // set; called alone, it makes a fresh sink for the current printer.
    std::shared_ptr<plat::PrintSink> sink = m_printSink;
    if (!sink)
        sink = makeCdPrintSink(CurrentPrinterName);
    if (!sink)
        return;
    runCdPrintJob(*sink, 1, [this, mode](plat::Canvas &canvas, QPoint offset) {
        // A mode outside 0 to 6 draws nothing, yet the job still begins and ends. Mode 4 prints
        // side A in slot 0 and side B in slot 1; mode 1 leaves slot 0 empty and puts side B in
        // slot 1.
        if (mode < 0 || mode > 6)
            return;
        for (int slot = 0; slot < 2; ++slot) {
            const int side = kModeSlots[mode][slot];
            if (side != 0)
                (side == 1 ? ASide : BSide)->PrintSide(canvas, offset, slot == 1, PrintOffsetX, PrintOffsetY);
        }
    });
}

void TMainForm::PrintBtnClick()
{
    if (!CheckCdLabelChosen())
        return;
    CommitInPlaceEdit();
    // No auto-save while the command runs, whatever activates the window.
    AutoSaveTimer->stop();
    // The earlier busy flag is saved here and put back by finish, which every exit after this
    // point calls along with dropping the prepared sink.
    const bool busy = AutoSaveBusy;
    AutoSaveBusy = true;
    const auto finish = [this, busy] {
        m_printSink.reset();
        AutoSaveBusy = busy;
        if (Options.AutoSaveFlag)
            AutoSaveTimer->start();
    };

    TCDRPrintSetupForm dialog(this);
    dialog.CurrentPrinter = &CurrentPrinterName;
    dialog.SetupPrinter = SetupPrinter;
    TQV_CDRForm *surface = CurrentSurface;
    // The mini sheet's cell count, whichever surface is current: 3 columns by 4 rows gives 12.
    const int cells = plat::Round(MiniCDR->Geometry[gpColumns] * MiniCDR->Geometry[gpRows]);
    if (surface == Jacket)
        dialog.AdaptForJacket();
    else if (surface == MiniCDR)
        dialog.AdaptForMiniSheet(cells);
    else
        dialog.AdaptForSides();

    const bool confirmed = plat::runModal(dialog) == plat::mrOk;
    // The dialog's setup printer is kept even when the dialog was cancelled.
    SetupPrinter = dialog.SetupPrinter;
    if (!confirmed || !surface) {
        finish();
        return;
    }
    PrintOffsetX = dialog.PrintOffsetX;
    PrintOffsetY = dialog.PrintOffsetY;
    const QString printer = dialog.PrinterName();
    CurrentPrinterName = printer;
    // The spare margin is 0 unless its box is checked.
    const double spare = dialog.SpareChecked() ? dialog.SpareValue() : 0;
    m_printSink = makeCdPrintSink(printer);
    if (!m_printSink) {
        finish();
        return;
    }
    plat::PrintSink &sink = *m_printSink;
    const LabelGeometry &g = surface->Geometry;
    // Labels the printer's paper would cut are asked about before the job:
    // the parts the print's clips let through, moved by the offsets.
    std::vector<QRectF> printed;
    const auto take = [&printed](const LabelParts &parts) {
        for (const QRectF &r : parts.onSheet())
            printed.push_back(r);
    };
    const auto fitsPaper = [&] {
        // Declining the fit question ends the command here, after finish has run.
        if (ConfirmLabelsFitPaper(printed, sink, QPointF(PrintOffsetX, PrintOffsetY)))
            return true;
        finish();
        return false;
    };
    WaitCursor wait;
    if (surface == Jacket) {
        Jacket->PrintMargin = spare;
        // The sheet is landscape unless its height exceeds its width, so a square sheet counts as
        // landscape.
        setSheetPaper(sink, g[gpSheetWidth], g[gpSheetHeight], !(g[gpSheetHeight] > g[gpSheetWidth]));
        take(Jacket->PrintedJacketParts());
        if (!fitsPaper())
            return;
        runCdPrintJob(sink, 2, [this](plat::Canvas &canvas, QPoint offset) {
            Jacket->PrintJacket(canvas, offset, PrintOffsetX, PrintOffsetY);
        });
    } else if (surface == MiniCDR) {
        // Option 0 prints every cell from 1. Option 1 runs from KLabelPos to the last cell, so 12
        // cells from 5 give 8. Option 2 caps KLabelCount at what remains, so 12 cells from 10 with
        // a count of 5 give 3.
        int first = 1, count = cells;
        switch (dialog.MiniOption()) {
        case 1:
            first = dialog.KLabelPos->value();
            count = cells - first + 1;
            break;
        case 2:
            first = dialog.KLabelPos1->value();
            count = qMin(dialog.KLabelCount->value(), cells - first + 1);
            break;
        default:
            break;
        }
        MiniCDR->FirstCell = first;
        MiniCDR->CellCount = count;
        MiniCDR->PrintMargin = spare;
        setSheetPaper(sink, g[gpSheetWidth], g[gpSheetHeight], false);
        take(MiniCDR->PrintedMiniParts());
        if (!fitsPaper())
            return;
        runCdPrintJob(sink, 3, [this](plat::Canvas &canvas, QPoint offset) {
            MiniCDR->PrintMiniSheet(canvas, offset, PrintOffsetX, PrintOffsetY);
        });
    } else {
        // A landscape sheet prints turned onto portrait paper, whatever the
        // printer is called; a portrait sheet prints straight.
        const bool turned = !(g[gpSheetHeight] > g[gpSheetWidth]);
        for (TQV_CDRForm *side : {ASide, BSide}) {
            // A checked spare adds 2 for the sides, so 1.5 becomes 3.5; unchecked gives 0.
            side->PrintMargin = dialog.SpareChecked() ? spare + 2 : 0;
            side->RotatedPrint = turned;
        }
        // The side sheets always take portrait paper; the turn comes from RotatedPrint.
        setSheetPaper(sink, g[gpSheetWidth], g[gpSheetHeight], false);
        const int mode = dialog.SideMode();
        // The parts gathered follow the same slot table PrintSidesByMode prints from, so the fit
        // check sees exactly what will print.
        for (int slot = 0; mode >= 0 && mode <= 6 && slot < 2; ++slot)
            if (const int side = kModeSlots[mode][slot]; side != 0)
                take((side == 1 ? ASide : BSide)->PrintedSideParts(slot == 1));
        if (!fitsPaper())
            return;
        // m_printSink is set by now, so the job runs on the sink whose paper was just set.
        PrintSidesByMode(mode);
    }
    finish();
}

} // namespace sorvane
