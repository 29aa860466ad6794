// The Help menu and the outward buttons: the help page, the maker's web
// pages, the contact window and the about box, the update check, and the
// label program.
#include "cdlabel/MainForm.h"

#include "desktop/CallFrm.h"
#include "desktop/HelpCommands.h"
#include "desktop/HelpForm.h"
#include "desktop/UpdateCheck.h"
#include "desktop/ZelAbout.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace sorvane {

// Fills the Help menu in its shown order, with separators between the groups, then binds three
// toolbar buttons by their object names. Each entry reaches its handler through a member-function
// pointer captured by a lambda.
void TMainForm::wireHelpCommands()
{
    // The helper creates the action on HelpMenu, stores it in the member passed by reference, and
    // names it so it can later be found by object name.
    const auto item = [this](QAction *&action, const char *name, const QString &text, void (TMainForm::*run)()) {
        action = HelpMenu->addAction(text, this, [this, run] { (this->*run)(); });
        action->setObjectName(QLatin1String(name));
    };
    item(HelpBtnn, "HelpBtnn", QStringLiteral("소르반 2.0 도움말"), &TMainForm::HelpBtnClick);
    HelpBtnn->setShortcut(QKeySequence(Qt::Key_F1));
    HelpMenu->addSeparator();
    item(N36, "N36", QStringLiteral("업데이트 확인"), &TMainForm::N36Click);
    item(N7, "N7", QStringLiteral("온라인 고객지원"), &TMainForm::N7Click);
    item(N33, "N33", QStringLiteral("제품 구매하기"), &TMainForm::N33Click);
    item(N34, "N34", QStringLiteral("문의처"), &TMainForm::N34Click);
    HelpMenu->addSeparator();
    item(M_Sorvane, "M_Sorvane", QStringLiteral("소르반 2.0 정보"), &TMainForm::M_SorvaneClick);

    const std::pair<const char *, void (TMainForm::*)()> buttons[] = {
        {"HomepageBtn", &TMainForm::HomepageBtnClick},
        {"HelpBtn", &TMainForm::HelpBtnClick},
        {"VelloraBtn", &TMainForm::VelloraBtnClick},
    };
    for (const auto &[name, run] : buttons)
        BindToolButton(name, [this, run = run] { (this->*run)(); });
}

void TMainForm::HomepageBtnClick()
{
    OpenHomePage();
}

void TMainForm::HelpBtnClick()
{
    // The help address comes from the Help section of the data text. An empty value stops here
    // with a message, and no help form is created.
    const QString url = DatText(QStringLiteral("Help"), QStringLiteral("HelpURL"));
    if (url.isEmpty()) {
        plat::ShowMessage(QStringLiteral("도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오."));
        return;
    }
    // OpenHelpAddress may return no form. The unique_ptr deletes the form once its modal run
    // returns.
    std::unique_ptr<THelpForm> help(OpenHelpAddress(this, url));
    if (help)
        plat::runModal(*help);
}

void TMainForm::N36Click()
{
    // Any text being typed in place is committed before the update check, which may close the main
    // window.
    if (TextEditActive)
        CommitInPlaceEdit();
    // The update check is given a way to close the window, and the lambda returns what close()
    // returns.
    RunMenuUpdateCheck([this] { return close(); });
}

void TMainForm::N34Click()
{
    TCallFrm call(this);
    plat::runModal(call);
}

void TMainForm::N7Click()
{
    OpenAboutAddress(QStringLiteral("Online_URL"));
}

void TMainForm::N33Click()
{
    OpenAboutAddress(QStringLiteral("Vellora_URL"));
}

void TMainForm::M_SorvaneClick()
{
    TZelAbout about(this);
    plat::runModal(about);
}

void TMainForm::VelloraBtnClick()
{
    if (TextEditActive)
        CommitInPlaceEdit();
    const QString program = QStringLiteral("../Vellora2/Vellora");
    const int answer = plat::MessageBox(DatText(QStringLiteral("MainMessage"), QStringLiteral("Vellora")),
                                        DatText(QStringLiteral("MainMessage"), QStringLiteral("VelloraCaption")),
                                        plat::MB_YESNO | plat::MB_ICONQUESTION, this);
    // Any answer but Yes starts the label program without saving, and Sorvane stays open.
    if (answer != plat::IDYES) {
        StartProgramBeside(program);
        return;
    }
    // The save command clears CloseAllowed when its question, its dialog or
    // the write was cancelled or failed: Sorvane then stays as it is.
    CloseAllowed = true;
    SaveBtnClick();
    // Sorvane stays open if the save was cancelled or failed, or if the label program did not
    // start.
    if (!CloseAllowed || !StartProgramBeside(program))
        return;
    // The flag tells the close that saving is already done. If the close is refused, the flag is
    // cleared again so that a later close behaves as usual.
    SkipSaveOnClose = true;
    if (!close())
        SkipSaveOnClose = false;
}

} // namespace sorvane
