/*
 * Checks program startup when no default sheet catalogue exists: the program's forms are
 * registered and created in the program's own creation order, which must begin with the data
 * module, the main window and the new-job dialog. The dialog must then list no label codes, hold
 * no thumbnails and show no message.
 */
#include "designer/VelloraProgram.h"

#include "common/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "sheet/NewJob.h"

#include <QTreeWidget>

using namespace startuptest;

namespace {

class NewJobStartup : public StartupFixture {};

TEST_F(NewJobStartup, TheDialogIsMadeAfterTheMainWindowAndNeedsNoCatalogueToExist)
{
    ASSERT_EQ(DefaultSheetCatalogue(), nullptr);
    StartupFormRegistry registry;
    RegisterVelloraForms(registry);
    ASSERT_TRUE(registry.contains(QStringLiteral("TNewJobFrm")));

    // The script is made before any form is created, so a message box raised while the forms are
    // built would show up in shown().
    plat::DialogScript script;
    const auto created = registry.createInOrder(VelloraCreationOrder());
    ASSERT_GE(created.size(), 3u);
    EXPECT_EQ(created[0].first, QStringLiteral("TDBModule"));
    EXPECT_EQ(created[1].first, QStringLiteral("TMainForm"));
    EXPECT_EQ(created[2].first, QStringLiteral("TNewJobFrm"));
    auto *dlg = qobject_cast<TNewJobFrm *>(created[2].second.get());
    ASSERT_NE(dlg, nullptr);
    // Without the data module's catalogue there is nothing to list and
    // nothing to complain about.
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(dlg->Tree_LabelCode->topLevelItemCount(), 0);
    EXPECT_TRUE(dlg->Thumbnails().isEmpty());
}

} // namespace
