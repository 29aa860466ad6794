// The Help menu and the buttons that reach outside the design: help pages,
// web pages, the update check, the contact and about windows, the CD label
// program; the sample wizard and the tips window; the new-job dialog's help,
// sample and event windows.
#include "desktop/CallFrm.h"
#include "designer/EventForm.h"
#include "desktop/HelpCommands.h"
#include "desktop/HelpForm.h"
#include "designer/MainForm.h"
#include "designer/SampleFrm.h"
#include "desktop/TipForm.h"
#include "desktop/UpdateCheck.h"
#include "desktop/ZelAbout.h"
#include "designer/prvLabelWork_Frm.h"
#include "platform/Dialogs.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Commlib.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// Gives the new-job dialog its help, sample and event callbacks; each runs a modal window owned by
// the widget it is passed.
void WireNewJobWindows(TNewJobFrm &dialog)
{
    dialog.OnHelpWindow = [](QWidget *owner, const QString &url) {
        // The unique_ptr deletes the help form after its modal run; a null from OpenHelpAddress
        // shows nothing.
        std::unique_ptr<THelpForm> help(OpenHelpAddress(owner, url));
        if (help)
            plat::runModal(*help);
    };
    dialog.OnSampleWizard = [](QWidget *owner, const QString &code, QString &fileName) {
        TSampleFrm wizard(owner);
        // An empty code opens the wizard without a search set.
        if (!code.isEmpty()) {
            wizard.Edt_SearchCode->setText(code);
            wizard.SearchOnActivate = true;
        }
        // Returns true only for OK with a chosen file. On OK, fileName is set even when it is
        // empty.
        if (plat::runModal(wizard) != plat::mrOk)
            return false;
        fileName = wizard.ChosenFile();
        return !fileName.isEmpty();
    };
    dialog.OnEventPage = [](QWidget *owner) {
        TEventForm event(owner);
        plat::runModal(event);
    };
}

// Builds the Help menu, with F1 on the help entry, and connects four toolbar buttons found by
// object name; a button that is not found is skipped.
void TMainForm::WireHelp()
{
    N66 = HelpMenu->addAction(QStringLiteral("벨로라 도움말"), this, [this] { HelpBtnClick(); });
    N66->setShortcut(QKeySequence(Qt::Key_F1));
    HelpMenu->addSeparator();
    N107 = HelpMenu->addAction(QStringLiteral("업데이트 확인"), this, [this] { N107Click(); });
    N108 = HelpMenu->addAction(QStringLiteral("온라인 고객지원"), this, [this] { N108Click(); });
    N63 = HelpMenu->addAction(QStringLiteral("제품구매하기"), this, [this] { N63Click(); });
    N64 = HelpMenu->addAction(QStringLiteral("문의처"), this, [this] { N64Click(); });
    HelpMenu->addSeparator();
    N67 = HelpMenu->addAction(QStringLiteral("벨로라 정보"), this, [this] { N67Click(); });
    const struct {
        const char *name;
        void (TMainForm::*handler)();
    } buttons[] = {{"HelpBtn", &TMainForm::HelpBtnClick},
                   {"HomepageBtn", &TMainForm::HomepageBtnClick},
                   {"CDRBtn", &TMainForm::CDRBtnClick},
                   {"MagicBtn", &TMainForm::MagicBtnClick}};
    for (const auto &b : buttons) {
        if (QToolButton *button = ToolButton(QLatin1String(b.name))) {
            // Each connection captures its own member-function pointer by value, so each button
            // calls its own handler.
            connect(button, &QToolButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
            button->setEnabled(true);
        }
    }
    if (QToolButton *magic = ToolButton(QStringLiteral("MagicBtn")))
        magic->setToolTip(QStringLiteral("샘플 마법사"));
    mnHelpTip = N19->addAction(QStringLiteral("도움말 팁 화면"), this, [this] { mnHelpTipClick(); });
    mnHelpTip->setObjectName(QStringLiteral("mnHelpTip"));
    mnHelpTip->setCheckable(true);
}

THelpForm *TMainForm::HelpWindow() const
{
    // The last direct THelpForm child in the child list, or null when there is none.
    const auto all = findChildren<THelpForm *>(Qt::FindDirectChildrenOnly);
    return all.isEmpty() ? nullptr : all.last();
}

void TMainForm::HelpBtnClick()
{
    FinishTextEdit();
    const QString url = ReadIniString(IniFileName, QStringLiteral("Help"), QStringLiteral("HelpURL"));
    // An empty value or "0" means no help address is set.
    if (url.isEmpty() || url == QLatin1String("0")) {
        plat::ShowMessage(QStringLiteral("도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오."));
        return;
    }
    if (THelpForm *help = OpenHelpAddress(this, url)) {
        // The help window opened here is modeless and deletes itself on close, unlike the modal
        // one run from the new-job dialog.
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->show();
    }
}

void TMainForm::HomepageBtnClick()
{
    FinishTextEdit();
    OpenHomePage();
}

void TMainForm::N108Click()
{
    OpenAboutAddress(QStringLiteral("Online_URL"));
}

void TMainForm::N63Click()
{
    OpenAboutAddress(QStringLiteral("Vellora_URL"));
}

void TMainForm::N64Click()
{
    TCallFrm call(this);
    plat::runModal(call);
}

void TMainForm::N67Click()
{
    TZelAbout about(this);
    plat::runModal(about);
}

void TMainForm::N107Click()
{
    // The update check is given a way to close the main window.
    RunMenuUpdateCheck([this] { return close(); });
}

void TMainForm::CDRBtnClick()
{
    FinishTextEdit();
    const QString question = ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("ZelCD"));
    const QString caption = ReadIniString(IniFileName, QStringLiteral("MainMessage"), QStringLiteral("ZelCDCaption"));
    const QString program = QStringLiteral("../Sorvane2/Sorvane");
    // Yes saves first, sets SaveOnClose and closes the designer after starting the other program.
    // No only starts it, and the designer stays open.
    if (plat::MessageBox(question, caption, plat::MB_YESNO | plat::MB_ICONQUESTION, this) == plat::IDYES) {
        SaveBtnClick();
        SaveOnClose = true;
        StartProgramBeside(program);
        close();
    } else {
        StartProgramBeside(program);
    }
}

void TMainForm::OpenSampleDocument(const QString &path)
{
    OpenDocument(path);
    // Only a sample that was read becomes untitled.
    if (DocumentPath == path) {
        // With no path, the next save asks for a name, so the sample file itself is not written
        // over.
        DocumentPath.clear();
        setWindowTitle(ReadIniString(IniFileName, QStringLiteral("MenuCaption"), QStringLiteral("MainForm")));
    }
}

void TMainForm::RunSampleWizard()
{
    FinishTextEdit();
    // A modified document goes through the save command before the wizard opens.
    if (Modified) {
        LastSaveAnswer = -10;
        SaveBtnClick();
    }
    TSampleFrm wizard(this);
    if (plat::runModal(wizard) == plat::mrOk && !wizard.ChosenFile().isEmpty())
        OpenSampleDocument(wizard.ChosenFile());
}

void TMainForm::ShowTipWindow(bool show)
{
    // The tip window is made once and reused. Closing it unticks the menu entry so the tick
    // matches the window.
    if (!TipForm) {
        TipForm = new TTipForm(this);
        // The design keeps the focus when the tips appear.
        TipForm->setAttribute(Qt::WA_ShowWithoutActivating);
        TipForm->OnClosed = [this] {
            if (mnHelpTip)
                mnHelpTip->setChecked(false);
        };
    }
    TipForm->setVisible(show);
    if (mnHelpTip)
        mnHelpTip->setChecked(show);
}

void TMainForm::PlaceTipWindow()
{
    // A missing tip window is first created hidden, so it can be moved before it is shown.
    if (!TipForm)
        ShowTipWindow(false);
    // Under the sheet tool window, same left edge.
    if (prvLabelWorkForm) {
        const QRect tool = prvLabelWorkForm->frameGeometry();
        TipForm->move(tool.left(), tool.top() + tool.height());
    }
    ShowTipWindow(true);
}

void TMainForm::N110Click()
{
    RunSampleWizard();
}

void TMainForm::MagicBtnClick()
{
    FinishTextEdit();
    RunSampleWizard();
}

void TMainForm::mnHelpTipClick()
{
    // The tick follows the window, whatever the click did to it.
    ShowTipWindow(!(TipForm && TipForm->isVisible()));
}
