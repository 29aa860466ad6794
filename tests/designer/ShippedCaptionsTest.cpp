// The captions the main window and the print forms read from the shipped
// Label.dat and formlang.dat: every key asked for is in the files, none falls
// back to its default.
#include "common/TestEnv.h"
#include "desktop/CallFrm.h"
#include "designer/EventForm.h"
#include "desktop/HelpForm.h"
#include "designer/MainForm.h"
#include "designer/PrintFrm.h"
#include "desktop/TipForm.h"
#include "desktop/ZelAbout.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/PrinterList.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_SelectPrintPage.h"

#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture that copies the shipped Label.dat and formlang.dat into the test's own program folder,
// names Label.dat as the program's data file, installs a one-printer list and watches every INI
// read of those two files.
class ShippedCaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ASSERT is fatal inside SetUp, so if either copy fails the test body does not run.
        for (const char *name : {"Label.dat", "formlang.dat"}) {
            const QString from = testenv::sourcePath(QStringLiteral("data/") + QString::fromLatin1(name));
            ASSERT_TRUE(QFile::copy(from, env.program + QLatin1Char('/') + QString::fromLatin1(name)));
        }
        SetProgramFiles(QStringLiteral("Label.dat"));
        // One printer named "Laser" is both the only printer and the default one, so the print
        // forms see the same printer list on every machine.
        plat::setPrinterProvider(std::make_shared<plat::FixedPrinterProvider>(
            QList<plat::PrinterDescription>{{QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("usb://"), 3, {}}},
            QStringLiteral("Laser")));
        // The file name is lowered before comparing, so reads of "LABEL.DAT" or "Label.Dat" are
        // counted too. A miss on key Caption in section Main of Label.dat is stored as "Label.dat
        // [Main] Caption".
        plat::setIniReadObserver([this](const QString &path, const QString &section, const QString &key, bool found) {
            const QString file = QFileInfo(path).fileName().toLower();
            if (file != QLatin1String("label.dat") && file != QLatin1String("formlang.dat"))
                return;
            ++reads;
            // The form face name is read with no section or key at all.
            if (!found && !section.isEmpty())
                missing << QFileInfo(path).fileName() + QStringLiteral(" [") + section + QStringLiteral("] ") + key;
        });
    }
    // The observer lambda captures this, so it must be removed before the fixture is destroyed or
    // a later read would call into a dead object.
    void TearDown() override
    {
        plat::setIniReadObserver(nullptr);
        plat::setPrinterProvider(nullptr);
        ProgramFolder.clear();
        IniFileName.clear();
    }

    testenv::ProgramEnv env;
    // Records every dialog the forms try to show; the first test expects none.
    plat::DialogScript script;
    int reads = 0;
    QStringList missing;
};

} // namespace

// Each form is built and then destroyed at the end of its own lambda, so all INI reads made by
// construction (and by BuildTipList for the tip form) pass through the observer.
TEST_F(ShippedCaptionsTest, EveryCaptionTheFormsReadIsShipped)
{
    const std::function<void()> forms[] = {
        [] { TPrintFrm f(nullptr); },
        [] { TQV_SelectPrintPageFrm f(nullptr); },
        [] { TMainForm f; },
        [] { TZelAbout f; },
        [] { TCallFrm f; },
        [] { TEventForm f; },
        [] { THelpForm f; },
        [] { TTipForm f; f.BuildTipList(); },
    };
    for (const auto &make : forms)
        make();
    // A floor on the read count keeps the missing-list check meaningful: if the observer never
    // fired, missing would be empty for the wrong reason.
    EXPECT_GT(reads, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(script.shown().empty());
}

// Every tool button has a hint, and the line and postal tools say what they
// make.
TEST_F(ShippedCaptionsTest, ToolButtonHintsNameTheirTools)
{
    TMainForm form;
    for (QWidget *bar : {form.pnl_TopTools, form.pnl_StyleTools, form.pnl_LeftTools})
        for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
            const QString hint = b->toolTip().trimmed();
            // A hint of "0" is rejected as well as an empty one.
            EXPECT_FALSE(hint.isEmpty() || hint == QLatin1String("0")) << b->objectName().toStdString();
        }
    struct Row {
        const char *button;
        const char *hint;
    };
    // Each row pairs a button's object name with its exact expected tooltip, compared as UTF-8
    // text.
    const Row rows[] = {
        {"ClipartBtn", "클립아트"},   {"ZipBtn", "우편번호 바코드"}, {"ZipcodeBtn", "우편번호 박스"},
        {"LineBtn", "대각선"},        {"DLineBtn", "가로선"},        {"VLineBtn", "세로선"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(form.ToolButton(QLatin1String(r.button))->toolTip(), QString::fromUtf8(r.hint)) << r.button;
}
