// The main window's clipboard and undo files: any bytes as the object
// clipboard, the label-contents clipboard, the apply-to-all copy and an undo
// snapshot, read by the paste, label paste, paste-to-all, apply-to-all and
// undo commands of a window with a small sheet, then the thumbnails drawn.
// A paste into every label reaches all of them or none.
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "platform/Dialogs.h"
#include "platform/PageControl.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class SmallSheet : public NewJobSeam {
public:
    bool Execute(bool) override { return true; }
    bool GetSelectedLabelSize(TQV_LabelSize &l) override
    {
        l.SetLabelCode(QStringLiteral("V3200"));
        l.SetWidth(2.0);
        l.SetHeight(1.0);
        l.SetColumns(2);
        l.SetRows(2);
        l.SetColor(plat::clWhite);
        return true;
    }
};

struct Window {
    QTemporaryDir root;
    QApplication *app = nullptr;
    plat::DialogScript *script = nullptr;
    TMainForm *form = nullptr;

    Window()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(root.path() + QStringLiteral("/user"));
        QDir().mkpath(root.path() + QStringLiteral("/registry"));
        qputenv("VELLORA_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
        qputenv("VELLORA_REGISTRY_DIR", (root.path() + QStringLiteral("/registry")).toUtf8());
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        script = new plat::DialogScript;
        RegisterStreamClasses();
        form = new TMainForm;
        form->NewJobDialogFactory = [](TMainForm *) { return std::make_unique<SmallSheet>(); };
        form->newBtnClick();
    }
};

Window &window()
{
    static Window *w = new Window;
    w->script->clear();
    return *w;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    Window &w = window();
    TMainForm *form = w.form;
    if (!form->WorkLabel())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const char *name : {"CopyObj.obx", "sCopyObj.obx", "dCopyObj.obx", "mCopyObj.obx"})
        put(TMainForm::ClipFile(QLatin1String(name)), bytes);
    put(form->UndoSnapshotFile(1), bytes);

    form->PasteFromClipFile();
    form->PasteLabelContents(2, false);
    form->PasteLabelContents(3, true);
    form->PasteToAllLabels();
    // Into every other label, or into none.
    const auto counts = [form] {
        QList<int> n;
        for (int i = 0; i < 4; ++i)
            n << form->LabelPageControl->Panel(0, i)->ControlCount();
        return n;
    };
    const QList<int> before = counts();
    form->PasteMasterCopy();
    const QList<int> after = counts();
    QSet<int> added;
    for (int i = 0; i < 4; ++i)
        if (i != form->CurrentLabel - 1)
            added << after[i] - before[i];
    if (added.size() > 1)
        __builtin_trap();
    form->UndoIndex = 2;
    form->UndoStep();
    form->RefreshLabels();

    // Back to an empty sheet for the next input.
    form->ClearWorkSpace();
    for (int i = 0; i < 4; ++i)
        form->ClearPanel(form->LabelPageControl->Panel(0, i));
    form->ClearPanel(form->MasterPageControl->Panel(0, 0));
    form->DeleteUndoFiles();
    form->UndoIndex = 0;
    return 0;
}
