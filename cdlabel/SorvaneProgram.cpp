/*
 * Runs the program's start-up: fonts, the application and its translations, the data file, stream
 * class registration, and a printer list that adds PDF-file printing to CUPS printers. Then come
 * the single-instance, resource and update checks, and last the splash and forms in
 * SorvaneCreationOrder. Any gate but Continue ends before a window is made, with 1 for a missing
 * resource file and 0 otherwise.
 */
#include "cdlabel/SorvaneProgram.h"

#include "cdlabel/CDUpdateCheck.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/OldCdDesign.h"
#include "desktop/ObjectRecord.h"
#include "desktop/SingleInstance.h"
#include "desktop/ProgramStart.h"
#include "platform/Fonts.h"
#include "platform/PrinterList.h"
#include "platform/QtTranslations.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QApplication>
#include <QPointer>

namespace sorvane {

const QStringList &SorvaneCreationOrder()
{
    // Built once on first call; the reference stays valid for the program's life.
    static const QStringList order{
        QStringLiteral("TMainForm"),       QStringLiteral("TSorvaneKindForm"),   QStringLiteral("TQV_GradientFrm"),
        QStringLiteral("TImageFrm"),       QStringLiteral("TTextFrm"),           QStringLiteral("TTextArtForm"),
        QStringLiteral("TCDRPrintSetupForm"), QStringLiteral("TWordArtForm"),    QStringLiteral("TCDRSelectForm"),
        QStringLiteral("TPropertyForm"),   QStringLiteral("TImgEffectForm"),     QStringLiteral("TbarcodeFrm"),
        QStringLiteral("Tbarcode2Frm"),    QStringLiteral("TMPPlayListFrm"),     QStringLiteral("TCallFrm"),
        QStringLiteral("TShapeFrm"),       QStringLiteral("TQV_TextEditFrm"),    QStringLiteral("TQV_SpecialCharFrm"),
        QStringLiteral("TTipForm"),        QStringLiteral("THelpForm"),          QStringLiteral("TZelAbout"),
    };
    return order;
}

void RegisterSorvaneForms(StartupFormRegistry &registry)
{
    registry.add(QStringLiteral("TMainForm"), [] {
        auto *w = new TMainForm;
        // The arguments after the program name.
        w->CommandLineArguments = QCoreApplication::arguments().mid(1);
        return w;
    });
}

SorvaneGate RunSorvaneStartupChecks(SingleInstance &instance)
{
    // A running instance takes over, and this one listens only when none answered.
    if (instance.notifyRunning())
        return SorvaneGate::HandedOver;
    instance.listen();
    if (!CheckResourceFile())
        return SorvaneGate::NoResourceFile;
    // The update check runs only when online.
    if (IsInternetConnected() && RunSorvaneUpdateCheck().updaterStarted())
        return SorvaneGate::UpdaterStarted;
    return SorvaneGate::Continue;
}

int SorvaneProgramMain(int argc, char **argv, int splashMs)
{
    // Runs before the QApplication is built.
    plat::setupFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    plat::installQtTranslations(app);
    SetProgramFiles(QStringLiteral("Sorvane.Dat"));
    RegisterStreamClasses();
    OldCdDesign::RegisterOldCdClasses();
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::CupsPrinterProvider>()));

    SingleInstance instance;
    QPointer<QWidget> mainWindow;
    // mainWindow is captured by reference, so the handler sees the window set later, not the null
    // it holds here.
    instance.setActivateHandler([&mainWindow] { SingleInstance::bringToFront(mainWindow); });
    switch (RunSorvaneStartupChecks(instance)) {
    case SorvaneGate::HandedOver:
    case SorvaneGate::UpdaterStarted:
        return 0;
    case SorvaneGate::NoResourceFile:
        return 1;
    case SorvaneGate::Continue:
        break;
    }

    StartupFormRegistry registry;
    RegisterSorvaneForms(registry);
    return RunSplashAndForms(registry, SorvaneCreationOrder(), QStringLiteral("Sorvane(소르반)"), mainWindow,
                             splashMs);
}

} // namespace sorvane
