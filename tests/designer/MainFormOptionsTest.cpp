// Small commands of the main window: the change of stock, the options
// dialog, the skins, and a stock made in the sheet editor used for a new
// document.
#include "MainFormTestUtil.h"

#include "datalist/DBModule.h"
#include "datalist/NewJobCatalogue.h"
#include "desktop/Property_frm.h"
#include "objects/QV_TextEdit.h"
#include "platform/Registry.h"
#include "sheet/NewJob.h"
#include "sheet/NewModify.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"
#include "sheet/Spin4.h"
#include "sheet/Tz_BitBtn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using namespace mainformtest;

namespace {

// Tests the main window's small commands: the change-of-stock item N3, the options dialog
// TPropertyForm, the skin menu, start-up skin selection, a new document made on a user stock from
// the sheet editor, and the fixed zoom steps of the view menu. The options tests write values into
// the registry key below under HKEY_LOCAL_MACHINE and check what the dialog shows and what it
// writes back. Dialog-driven tests queue handlers with pushModal before the command that opens the
// dialogs, and the handlers answer those dialogs in the order they were queued. Skin tests read
// the SkinNo value from the ini file named by IniFileName.
const QString kOptionsKey = QStringLiteral("Software\\VARNEX\\Vellora");

// Reads one named option string from kOptionsKey in HKEY_LOCAL_MACHINE, the same key the dialog
// reports through RegistryKey.
QString option(const char *name) { return ReadRegString(kOptionsKey, QLatin1String(name), HKEY_LOCAL_MACHINE); }
void setOption(const char *name, const QString &v) { WriteRegString(kOptionsKey, QLatin1String(name), v, HKEY_LOCAL_MACHINE); }

// Scans the File menu's actions in order and returns the first whose text matches exactly, or
// nullptr if none does.
QAction *fileItem(TMainForm &f, const QString &text)
{
    for (QAction *a : f.FileMenu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

using MainFormOptionsTest = MainFormTest;

TEST_F(MainFormOptionsTest, ChangeOfStockKeepsTheDesign)
{
    // Grey until there is a work label.
    EXPECT_FALSE(form->N3->isEnabled());
    // N3 keeps its Ctrl+R shortcut even while disabled.
    EXPECT_EQ(form->N3->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    newSheet();
    EXPECT_TRUE(form->N3->isEnabled());

    // An object placed on the sheet before the change, so the test can see whether the design
    // survives it.
    auto *box = new TQV_TextEdit(form.get());
    box->SetParent(content());
    box->SetBounds(30, 30, 100, 40);
    form->WireObject(box);

    Stock other;
    other.code = QStringLiteral("V3300");
    other.columns = 2;
    // The stub dialog hands back the stock V3300 with two columns when N3 asks for a new-job
    // dialog.
    form->NewJobDialogFactory = [other](TMainForm *) { return std::make_unique<StubNewJob>(other, true, nullptr); };
    form->N3->trigger();
    ASSERT_NE(form->WorkLabel(), nullptr);
    EXPECT_EQ(form->WorkLabel()->LabelSize()->LabelCode(), QStringLiteral("V3300"));
    EXPECT_EQ(form->WorkLabel()->LabelSize()->Columns(), 2);
    // The object is still parented to the work space, so changing the stock only replaced the
    // label size.
    EXPECT_EQ(box->Parent(), content());
    EXPECT_FALSE(form->KeepDataLists);
    EXPECT_TRUE(form->N3->isEnabled());

    // A new label clears the work space.
    newSheet();
    // Unlike N3, a fresh sheet takes the earlier object off the work space.
    EXPECT_NE(box->Parent(), content());
}

TEST_F(MainFormOptionsTest, OptionsDialogShowsDefaultsOnAnEmptyStore)
{
    TPropertyForm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("환경설정"));
    // The dialog and the helpers above must use the same registry key, or these tests would read
    // and write different stores.
    EXPECT_EQ(dlg.RegistryKey(), kOptionsKey);
    EXPECT_EQ(dlg.pc_Undo->currentIndex(), 0);
    EXPECT_FALSE(dlg.Chk_AutoSave->isChecked());
    EXPECT_FALSE(dlg.Edt_SaveFolder->isEnabled());
    // With no stored values, the folders fall back to the program's Data and ClipArt option
    // folders and to the user's pictures folder.
    EXPECT_EQ(dlg.Edt_SaveFolder->text(), ProgramOptionFolder(QStringLiteral("Data")));
    EXPECT_TRUE(dlg.Chk_ObjMove->isChecked());
    EXPECT_TRUE(dlg.Chk_ObjCreate->isChecked());
    EXPECT_TRUE(dlg.Chk_ObjModify->isChecked());
    EXPECT_TRUE(dlg.Chk_ImgFolder->isChecked());
    EXPECT_EQ(dlg.Edt_ImgFolder->text(), UserPicturesFolder());
    EXPECT_TRUE(dlg.Chk_ClipartFolder->isChecked());
    EXPECT_EQ(dlg.Edt_ClipartFolder->text(), ProgramOptionFolder(QStringLiteral("ClipArt")));
    // Five recent files is the default when nothing is stored.
    EXPECT_EQ(dlg.Spe_OpenFile->value(), 5);
}

TEST_F(MainFormOptionsTest, StoredValuesAndTheirRules)
{
    // Each stored value covers one reading rule: a folder ignored without its flag, "False" and
    // "0" read as false, "-1" read as true, an empty folder replaced by the default, and a text
    // that is not a Boolean.
    setOption("AutoSaveFolder", QStringLiteral("/kept/aside"));
    setOption("UndoMoveFlag", QStringLiteral("False"));
    setOption("ImgFolderFlag", QStringLiteral("0"));
    setOption("ImgFolder", QStringLiteral("/pics"));
    setOption("ClipartFolderFlag", QStringLiteral("-1"));
    setOption("ClipartFolder", QString());
    setOption("UndoCreateFlag", QStringLiteral("maybe"));
    setOption("OpenFileNum", QStringLiteral("8"));
    TPropertyForm dlg;
    // AutoSaveFolder counts only with AutoSaveFlag.
    EXPECT_EQ(dlg.Edt_SaveFolder->text(), ProgramOptionFolder(QStringLiteral("Data")));
    EXPECT_FALSE(dlg.Chk_ObjMove->isChecked());
    // A text that is no Boolean gives the default.
    EXPECT_TRUE(dlg.Chk_ObjCreate->isChecked());
    EXPECT_FALSE(dlg.Chk_ImgFolder->isChecked());
    // An unticked folder flag also disables that group's browse button.
    EXPECT_FALSE(dlg.ImgFolderBtn->isEnabled());
    EXPECT_EQ(dlg.Edt_ImgFolder->text(), QStringLiteral("/pics"));
    EXPECT_EQ(dlg.Edt_ClipartFolder->text(), ProgramOptionFolder(QStringLiteral("ClipArt")));
    EXPECT_EQ(dlg.Spe_OpenFile->value(), 8);

    // Ticking enables the group; the browser fills its own group's edit.
    dlg.Chk_ImgFolder->click();
    EXPECT_TRUE(dlg.Edt_ImgFolder->isEnabled());
    QStringList titles;
    dlg.BrowseFolderDialog = [&titles](QWidget *, const QString &title, const QString &) {
        titles << title;
        return QStringLiteral("/chosen");
    };
    dlg.ClipartFolderBtn->click();
    dlg.ImgFolderBtn->click();
    // The titles arrive in click order, clip-art first, and each browse result goes only into its
    // own group's edit.
    EXPECT_EQ(titles, (QStringList{"클립아트 폴더지정", "폴더지정"}));
    EXPECT_EQ(dlg.Edt_ClipartFolder->text(), QStringLiteral("/chosen"));
    EXPECT_EQ(dlg.Edt_ImgFolder->text(), QStringLiteral("/chosen"));

    // Esc writes nothing.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape rejects the dialog, so the registry still holds the stored "/pics".
    QCoreApplication::sendEvent(&dlg, &esc);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(option("ImgFolder"), QStringLiteral("/pics"));

    // "설정" writes every flag as "-1" or "0".
    dlg.Tz_BitBtn3->click();
    // Confirming writes every value back, normalising the flags: the absent AutoSaveFlag becomes
    // "0", "False" becomes "0", and "maybe" becomes "-1" because it was read as the default.
    EXPECT_EQ(dlg.result(), plat::mrOk);
    EXPECT_EQ(option("AutoSaveFlag"), QStringLiteral("0"));
    EXPECT_EQ(option("UndoMoveFlag"), QStringLiteral("0"));
    EXPECT_EQ(option("UndoCreateFlag"), QStringLiteral("-1"));
    EXPECT_EQ(option("ImgFolderFlag"), QStringLiteral("-1"));
    EXPECT_EQ(option("ImgFolder"), QStringLiteral("/chosen"));
    EXPECT_EQ(option("ClipartFolder"), QStringLiteral("/chosen"));
    EXPECT_EQ(option("OpenFileNum"), QStringLiteral("8"));
}

TEST_F(MainFormOptionsTest, OptionsCommandAppliesTheDialogOnOk)
{
    QAction *item = fileItem(*form, QStringLiteral("환경설정"));
    ASSERT_NE(item, nullptr);
    const QString oldClipart = form->Options.ClipartFolder;
    // The queued handler answers the dialog the menu item opens: it ticks auto-save, unticks
    // modify-undo, edits folders and the count, then confirms.
    script.pushModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TPropertyForm &>(d);
        dlg.Chk_AutoSave->click();
        dlg.Edt_SaveFolder->setText(QStringLiteral("/auto"));
        dlg.Chk_ObjModify->click();
        dlg.Edt_ClipartFolder->setText(QStringLiteral("/clip"));
        dlg.Spe_OpenFile->setValue(3);
        dlg.Tz_BitBtn3->click();
    });
    item->trigger();
    EXPECT_TRUE(form->Options.AutoSaveFlag);
    EXPECT_EQ(form->Options.AutoSaveFolder, QStringLiteral("/auto"));
    EXPECT_FALSE(form->Options.UndoModifyFlag);
    EXPECT_EQ(form->Options.OpenFileNum, 3);
    // Confirming applies the options at once: the auto-save timer starts and the history list is
    // capped at the new count of 3.
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
    EXPECT_EQ(form->QV_HistoryList1->MaxItems(), 3);
    // The clip-art folder waits for the next start.
    EXPECT_EQ(form->Options.ClipartFolder, oldClipart);
    EXPECT_EQ(option("ClipartFolder"), QStringLiteral("/clip"));

    // Unticking stops the timer; a cancelled dialog changes nothing.
    script.pushModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TPropertyForm &>(d);
        EXPECT_TRUE(dlg.Chk_AutoSave->isChecked());
        dlg.Chk_AutoSave->click();
        dlg.Tz_BitBtn3->click();
    });
    item->trigger();
    // Unticking auto-save and confirming stops the timer.
    EXPECT_FALSE(form->AutoSaveTimer->isActive());
    script.pushModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TPropertyForm &>(d);
        dlg.Chk_AutoSave->click();
        // Tz_BitBtn4 closes the dialog without applying, so the tick made here is lost and the
        // timer stays off.
        dlg.Tz_BitBtn4->click();
    });
    item->trigger();
    EXPECT_FALSE(form->Options.AutoSaveFlag);
    EXPECT_FALSE(form->AutoSaveTimer->isActive());
}

TEST_F(MainFormOptionsTest, SkinItemsAreRememberedAndWorn)
{
    ASSERT_NE(form->mnSkin, nullptr);
    // Eleven skin items; the fourth is "SKIN4" and the last is the default skin.
    ASSERT_EQ(form->SkinItems.size(), 11);
    EXPECT_EQ(form->SkinItems[3]->text(), QStringLiteral("SKIN4"));
    EXPECT_EQ(form->SkinItems.back()->text(), QStringLiteral("기본스킨"));
    EXPECT_TRUE(form->styleSheet().isEmpty());

    form->SkinItems[3]->trigger();
    // Choosing SKIN4 stores "4" as SkinNo in the ini file and applies a non-empty style sheet.
    EXPECT_EQ(ReadIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo")), QStringLiteral("4"));
    EXPECT_EQ(form->CurrentSkin, 4);
    const QString fourth = form->styleSheet();
    EXPECT_FALSE(fourth.isEmpty());
    form->SkinItems[5]->trigger();
    EXPECT_NE(form->styleSheet(), fourth);
    // The newly chosen skin item is shown checked, and its style sheet differs from the fourth
    // skin's.
    EXPECT_TRUE(form->SkinItems[5]->isChecked());

    form->SkinItems.back()->trigger();
    // The default skin stores 13 and clears the style sheet.
    EXPECT_EQ(ReadIniString(IniFileName, QStringLiteral("SkinNo"), QStringLiteral("SkinNo")), QStringLiteral("13"));
    EXPECT_TRUE(form->styleSheet().isEmpty());
    EXPECT_EQ(form->CurrentSkin, 13);
    // Tiles are loaded only at start-up.
    EXPECT_EQ(form->pnl_TopTools->findChild<QObject *>(QStringLiteral("BarTiles")), nullptr);
}

TEST_F(MainFormOptionsTest, StartUpWearsTheRememberedSkinWithTileSetThree)
{
    struct Case {
        QByteArray line;
        int skin;
        bool tiles;
    };
    // Expected outcomes: no SkinNo section gives skin 13 with no tiles; SkinNo 7 gives skin 7 with
    // tiles; SkinNo 12 gives skin 13, yet with tiles.
    const Case cases[] = {{"", 13, false}, {"[SkinNo]\nSkinNo=7\n", 7, true}, {"[SkinNo]\nSkinNo=12\n", 13, true}};
    for (const Case &c : cases) {
        put(QStringLiteral("Label.Dat"), kLabelDat + c.line);
        QFile::remove(user + QStringLiteral("/Label.Dat"));
        TMainForm f;
        EXPECT_EQ(f.CurrentSkin, c.skin) << c.line.constData();
        // Only skin 13 leaves the style sheet empty.
        EXPECT_EQ(f.styleSheet().isEmpty(), c.skin == 13);
        for (QWidget *bar : {f.pnl_TopTools, f.pnl_StyleTools, f.pnl_LeftTools})
            EXPECT_EQ(bar->findChild<QObject *>(QStringLiteral("BarTiles")) != nullptr, c.tiles);
        // In every case tile loading is switched off once start-up is over, which is why choosing
        // a skin later adds no tiles.
        EXPECT_FALSE(f.TileLoadAllowed);
    }
}

// The whole road: "사용자 만들기" in the new-job dialog, the sheet editor,
// the new stock chosen, and the new document on it.
class NewDocumentOnAUserStock : public StartupFixture {
protected:
    void SetUp() override
    {
        // Copies the label data and the spec database into the program folder so the module can
        // open them.
        QFile::copy(testenv::sourcePath(QStringLiteral("data/Label.dat")), program + QStringLiteral("/Label.Dat"));
        QFile::copy(QStringLiteral(VL_SPEC_DB), program + QStringLiteral("/spec.db"));
        SetProgramFiles(QStringLiteral("Label.Dat"));
        module = std::make_unique<TDBModule>(program, QStringLiteral("spec.db"), user);
        catalogue = std::make_unique<TDBModuleCatalogue>(*module);
        // Installs the catalogue as the default one used by the new-job dialog and the sheet
        // editor.
        SetDefaultSheetCatalogue(catalogue.get());
    }
    void TearDown() override
    {
        // Clears the default catalogue before the members are destroyed, so no dangling pointer to
        // the freed catalogue remains.
        SetDefaultSheetCatalogue(nullptr);
        ProgramFolder.clear();
        IniFileName.clear();
    }
    std::unique_ptr<TDBModule> module;
    // Declared after module, so it is destroyed first, while the module it was built from still
    // exists.
    std::unique_ptr<TDBModuleCatalogue> catalogue;
};

TEST_F(NewDocumentOnAUserStock, StockMadeInTheEditorCarriesTheNewDocument)
{
    // Declared before the form, so the script outlives it.
    plat::DialogScript script;
    TMainForm form;
    script.pushModal([](QDialog &d) {
        auto &job = dynamic_cast<TNewJobFrm &>(d);
        job.Btn_User->click();
        job.Btn_OK->click();
    });
    script.pushModal([](QDialog &d) {
        auto &e = dynamic_cast<TNewModifyFrm &>(d);
        // The stock is made on a user paper size of 100 by 150 with 5 margins, a horizontal gap of
        // 2, no vertical gap, 2 columns and 5 rows.
        e.EditLabelCode->setText(QStringLiteral("MY500"));
        e.otherpaper->click();
        e.EditPageWidth->setText(QStringLiteral("100"));
        e.EditPageHeight->setText(QStringLiteral("150"));
        for (TFSpinEdit *m : {e.EditLeftMargin, e.EditRightMargin, e.EditTopMargin, e.EditBottomMargin})
            m->setText(QStringLiteral("5"));
        e.EditHorizontalSpace->setText(QStringLiteral("2"));
        e.EditVerticalSpace->setText(QStringLiteral("0"));
        e.EditColumns->setValue(2);
        e.EditRows->setValue(5);
        e.SetLabelColor(plat::clYellow);
        e.NewModifyBtn->click();
    });
    form.newBtnClick();
    // Both queued handlers were used, and any non-modal dialog fails with its text.
    EXPECT_EQ(script.pendingModals(), 0);
    for (const plat::ShownDialog &d : script.shown())
        EXPECT_EQ(d.kind, plat::ShownDialog::Modal) << d.text.toStdString();

    ASSERT_NE(form.WorkLabel(), nullptr);
    const TQV_LabelSize &ls = *form.WorkLabel()->LabelSize();
    EXPECT_EQ(ls.LabelCode(), QStringLiteral("MY500"));
    EXPECT_EQ(ls.Paper(), QStringLiteral("USER"));
    EXPECT_EQ(ls.LabelKindType(), QStringLiteral("사용자 정의"));
    EXPECT_DOUBLE_EQ(ls.PageWidth(), 100 / 25.4);
    // Label width is (100 - 5 - 5 - 2) / 2 = 44 and height is (150 - 5 - 5) / 5 = 28, both divided
    // by 25.4 to give the stored values.
    EXPECT_DOUBLE_EQ(ls.Width(), 44 / 25.4);
    EXPECT_DOUBLE_EQ(ls.Height(), 28 / 25.4);
    EXPECT_EQ(ls.Columns(), 2);
    EXPECT_EQ(ls.Rows(), 5);
    EXPECT_EQ(ls.Color(), plat::clYellow);
    // A work label exists, so the change-of-stock item is enabled.
    EXPECT_TRUE(form.N3->isEnabled());
}

} // namespace

namespace {

using MainFormMenuTest = MainFormTest;

TEST_F(MainFormMenuTest, FixedZoomStepsOfTheViewMenu)
{
    newSheet();
    QMenu *in = form->N19->findChild<QMenu *>(QStringLiteral("mnZoomIn"));
    QMenu *out = form->N19->findChild<QMenu *>(QStringLiteral("mnZoomOut"));
    ASSERT_TRUE(in && out);
    // The zoom-in submenu comes first in the view menu and the 100% item third.
    EXPECT_EQ(form->N19->actions().value(0), in->menuAction());
    EXPECT_EQ(form->N19->actions().value(2), form->N1001);
    EXPECT_EQ(form->N1001->text(), QStringLiteral("원본크기로(100%)"));
    struct Case {
        QMenu *menu;
        const char *caption;
        const char *box;
        int zoom;
    };
    // Each case names a submenu item by caption, the text the zoom box should then show, and the
    // label's resulting zoom.
    const Case cases[] = {{in, "140", "140 %", 140}, {in, "180", "180 %", 180}, {in, "200", "200 %", 200},
                          {in, "250", "250 %", 250}, {in, "300", "300 %", 300}, {out, "80", "80 %", 80},
                          {out, "60", "60 %", 60}};
    for (const Case &c : cases) {
        QAction *item = nullptr;
        for (QAction *a : c.menu->actions())
            if (a->text() == QLatin1String(c.caption))
                item = a;
        // A missing caption stops the test with that caption as the message.
        ASSERT_NE(item, nullptr) << c.caption;
        item->trigger();
        EXPECT_EQ(form->ZoomPercentBox->currentText(), QLatin1String(c.box));
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), c.zoom) << c.caption;
    }
    form->N1001->trigger();
    // After the steps, the 100% item returns the label to its original size.
    EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 100);
}

} // namespace
