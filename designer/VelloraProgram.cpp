/*
 * Runs the Vellora designer. VelloraProgramMain sets up fonts, the application, translations, the
 * program files, the stream classes and the printer provider, then calls RunStartupChecks. Its
 * StartupGate either ends the process (1 when the resource file is missing, 0 when an updater was
 * started) or lets it go on. When it goes on, the form factories are registered and handed, with
 * the creation order, to RunSplashAndForms. The QPointer mainWindow is shared by that call and the
 * single-instance activate handler.
 */
#include "designer/VelloraProgram.h"

#include "datalist/DBModule.h"
#include "datalist/QVChgPdoxInit.h"
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "desktop/SingleInstance.h"
#include "desktop/UpdateCheck.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/PrinterList.h"
#include "platform/QtTranslations.h"
#include "sheet/QV_Commlib.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Common.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

const QStringList &VelloraCreationOrder()
{
    // A function-local static is built on the first call only, so the returned reference stays
    // valid for the life of the program.
    static const QStringList order{
        QStringLiteral("TDBModule"),        QStringLiteral("TMainForm"),
        QStringLiteral("TNewJobFrm"),       QStringLiteral("TImageFrm"),
        QStringLiteral("TZipbarcodeFrm"),   QStringLiteral("TbarcodeFrm"),
        QStringLiteral("Tbarcode2Frm"),     QStringLiteral("TMakeDBFrm"),
        QStringLiteral("TDBAdminFrm"),      QStringLiteral("TMakeLabelFrm"),
        QStringLiteral("TMakeBarcodeFrm"),  QStringLiteral("TWordArtForm"),
        QStringLiteral("TprvLabelWorkForm"), QStringLiteral("TPropertyForm"),
        QStringLiteral("TSerialNumberForm"), QStringLiteral("TQV_SpecialCharFrm"),
        QStringLiteral("TTipForm"),         QStringLiteral("TAddrTextFrm"),
        QStringLiteral("TPostBoxFrm"),      QStringLiteral("TShapeFrm"),
    };
    return order;
}

void RegisterVelloraForms(StartupFormRegistry &registry)
{
    registry.add(QStringLiteral("TDBModule"), [] { return CreateProgramDataModule(); });
    registry.add(QStringLiteral("TMainForm"), [] {
        // Arguments are copied only when an application object exists; mid(1) drops the program
        // path, so "vellora a.lbl" gives ["a.lbl"].
        auto *w = new TMainForm;
        if (QCoreApplication::instance())
            w->CommandLineArguments = QCoreApplication::arguments().mid(1);
        return w;
    });
    registry.add(QStringLiteral("TNewJobFrm"), [] { return new TNewJobFrm; });
}

StartupGate RunStartupChecks(SingleInstance *instance, qint64 applicationHandle)
{
    // A running instance comes to the front; this one starts on all the same.
    if (instance && !instance->notifyRunning())
        instance->listen();

    if (!CheckResourceFile())
        return StartupGate::NoResourceFile;

    // Stays false when offline, so the gate is then Continue unless the resource file is missing.
    bool updaterStarted = false;
    if (IsInternetConnected())
        updaterStarted = RunUpdateCheck(applicationHandle).updaterStarted();

    // The handle is written whatever the update check gave, before the gate is returned.
    WriteOpenHandle(applicationHandle);
    // When the Paradox net control file is missing, the net directory is set to the root of drive
    // C.
    if (!QFileInfo::exists(ParadoxNetControlFile()))
        SetParadoxNetDir(QStringLiteral("c:\\"));
    return updaterStarted ? StartupGate::UpdaterStarted : StartupGate::Continue;
}

int VelloraProgramMain(int argc, char **argv)
{
    plat::setupFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    plat::installQtTranslations(app);
    SetProgramFiles(QStringLiteral("Label.Dat"));
    // Documents name their objects by class.
    RegisterStreamClasses();
    // The installed printers, and printing to PDF files beside them.
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::CupsPrinterProvider>()));

    // The process id stands for the application window's handle: it names
    // this instance to an updater and in [OPENHANDLE].
    const qint64 appHandle = QApplication::applicationPid();
    SingleInstance instance;
    QPointer<QWidget> mainWindow;
    // The handler captures mainWindow by reference; both it and instance are locals of this
    // function and live until it returns.
    instance.setActivateHandler([&mainWindow] { SingleInstance::bringToFront(mainWindow); });

    // Each gate is handled, and only Continue goes on to create windows.
    switch (RunStartupChecks(&instance, appHandle)) {
    case StartupGate::NoResourceFile:
        return 1;
    case StartupGate::UpdaterStarted:
        return 0;
    case StartupGate::Continue:
        break;
    }

    StartupFormRegistry registry;
    RegisterVelloraForms(registry);
    return RunSplashAndForms(registry, VelloraCreationOrder(), QStringLiteral("Vellora(벨로라)"), mainWindow);
}
