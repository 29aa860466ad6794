/*
 * Implements the play-list dialog and its file format. The constructor builds the widgets and
 * wires the radio group, the tree's current-folder change and the buttons to handler methods;
 * FormCreate then sets the defaults and loads the captions. Choosing a folder runs
 * ShellTreeView1Change, which refills the list with sub-folders or MP3 files using the
 * AttributeMask and FilePattern that Rdg_ViewTypeClick set. In play-list mode the list comes from
 * LoadPlayList instead. Each row keeps its sub-item texts under kSubItemsRole, so entryOf rebuilds
 * what AddEntry was given.
 */
#include "cdlabel/MPPlayList_Frm.h"
#include "platform/PathInMessage.h"

#include "platform/Dialogs.h"
#include "platform/FileAttributes.h"
#include "platform/Paths.h"
#include "platform/StringListText.h"
#include "platform/TextCodec.h"
#include "sheet/QV_Commlib.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sorvane {

namespace {

const QString kListFilter = QStringLiteral("MP3 List|*.mpl");
// Each row keeps its full sub-item list under this role; column 1 shows only the first sub-item.
constexpr int kSubItemsRole = Qt::UserRole + 1;

PlayListEntry entryOf(const QTreeWidgetItem *item)
{
    // The caption comes from the shown text, which AddEntry already passed through
    // PlayListCaption. The sub-items come from the stored role, not from column 1.
    return {item->text(0), item->data(0, kSubItemsRole).toStringList()};
}

QList<const QTreeWidgetItem *> checkedItems(const QTreeWidget *list)
{
    QList<const QTreeWidgetItem *> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            items << item;
    }
    return items;
}

} // namespace

QString PlayListCaption(const QString &name)
{
    QString caption;
    caption.reserve(name.size());
    bool inBreak = false;
    for (const QChar c : name) {
        // Control characters here are those below 0x20 and DEL. For example, "a\r\nb" gives "a b":
        // the CR adds one blank, and the LF is dropped because inBreak is still true.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (control && !inBreak)
            caption += u' ';
        else if (!control)
            caption += c;
        // inBreak follows the previous character, so a run of control characters ends at the first
        // printable one.
        inBreak = control;
    }
    return caption;
}

// ---- the play-list file ------------------------------------------------------------------------

QByteArray WritePlayList(const QList<PlayListEntry> &entries)
{
    QString text;
    for (const PlayListEntry &e : entries)
        text += PlayListCaption(e.caption) + u':' + plat::JoinCommaText(e.subItems) + QStringLiteral("\r\n");
    return plat::encodeAnsi(text);
}

QList<PlayListEntry> ReadPlayList(const QByteArray &bytes)
{
    const QString text = plat::decodeAnsi(bytes);
    QList<PlayListEntry> entries;
    qsizetype at = 0;
    const qsizetype n = text.size();
    // Each pass consumes one line and its ending. "a\r\n\r\nb" gives three entries, the middle one
    // with an empty caption. A final "\r\n" adds no entry after it.
    while (at < n) {
        // A line ends at CR LF, LF or a lone CR.
        qsizetype end = at;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(at, end - at);
        at = end;
        // CR is taken before LF, so CR LF counts as one ending. LF CR counts as two, with an empty
        // line between them.
        if (at < n && text[at] == u'\r')
            ++at;
        if (at < n && text[at] == u'\n')
            ++at;
        PlayListEntry e;
        // The last colon splits the line. "x:y:12" gives the caption "x:y" and reads "12" as the
        // comma text of the sub-items.
        const qsizetype colon = line.lastIndexOf(u':');
        // A name is one line of the list as the dialog shows it.
        if (colon < 0) {
            e.caption = PlayListCaption(line);
        } else {
            e.caption = PlayListCaption(line.left(colon));
            e.subItems = plat::SplitCommaText(line.mid(colon + 1));
        }
        entries << e;
    }
    return entries;
}

// ---- the dialog --------------------------------------------------------------------------------

TMPPlayListFrm::TMPPlayListFrm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MPPlayListFrm"));
    setWindowTitle(QStringLiteral("플레이 리스트"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(641, 489);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 0);
    auto *top = new QHBoxLayout;
    column->addLayout(top, 1);

    gbFolder = new QGroupBox(QStringLiteral("폴더"), this);
    gbFolder->setObjectName(QStringLiteral("gbFolder"));
    auto *folderBox = new QVBoxLayout(gbFolder);
    ShellModel = new ShellFolderModel(this);
    ShellModel->setObjectName(QStringLiteral("ShellModel"));
    ShellTreeView1 = new QTreeView(gbFolder);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setModel(ShellModel);
    ShellTreeView1->setHeaderHidden(true);
    folderBox->addWidget(ShellTreeView1);
    top->addWidget(gbFolder, 1);

    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    Rdg_ViewType = new QGroupBox(QStringLiteral("타입"), this);
    Rdg_ViewType->setObjectName(QStringLiteral("Rdg_ViewType"));
    auto *types = new QHBoxLayout(Rdg_ViewType);
    ViewTypeButtons = new QButtonGroup(this);
    const QString typeTexts[] = {QStringLiteral("폴더"), QStringLiteral("MP3 ( *.mp3 )"),
                                 QStringLiteral("File ( *.mpl )")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(typeTexts[i], Rdg_ViewType);
        b->setObjectName(QStringLiteral("Rdg_ViewType%1").arg(i));
        ViewTypeButtons->addButton(b, i);
        types->addWidget(b);
    }
    right->addWidget(Rdg_ViewType);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("파일"), QStringLiteral("크기")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->header()->setMinimumSectionSize(80);
    right->addWidget(ListView1, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    OpenBtn = button("OpenBtn", QStringLiteral("불러오기"));
    SaveBtn = button("SaveBtn", QStringLiteral("저장"));
    buttons->addStretch(1);
    btnOK = button("btnOK", QStringLiteral("확인"));
    btnCancel = button("btnCancel", QStringLiteral("취소"));
    right->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(QStringLiteral("경로 : "), StatusBar1);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    column->addWidget(StatusBar1);

    // The default opens the shared file dialog; tests put their own handler in FileDialogHandler.
    FileDialogHandler = [](QWidget *owner, const FileDialogRequest &r) { return RunFileDialog(owner, r); };

    // idToggled also fires for the button losing its check. The checked test runs the handler once
    // per change.
    connect(ViewTypeButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            Rdg_ViewTypeClick();
    });
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShellTreeView1Change(); });
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    // FormCreate runs after the connections, so its SetItemIndex(0) fires Rdg_ViewTypeClick. That
    // call sets the folder mask while no button is checked yet.
    FormCreate();
}

void TMPPlayListFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on every show, but the home folder is chosen only while the tree has no current
    // index. Later shows keep the folder the user picked.
    if (!ShellTreeView1->currentIndex().isValid())
        SelectFolder(QDir::homePath());
}

void TMPPlayListFrm::FormCreate()
{
    // Rdg_ViewTypeClick, reached through SetItemIndex(0) just below, replaces these values with
    // the folder-mode ones.
    AttributeMask = 0;
    FilePattern = QStringLiteral("*.*");
    SetItemIndex(0);
    OpenBtn->setEnabled(false);
    ListView1->setColumnWidth(0, 200);
    LoadCaptions();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TMPPlayListFrm::LoadCaptions()
{
    const QString file = plat::readPath(ProgramFolder + QStringLiteral("formlang.dat"));
    // Without the captions file, the texts set in the constructor stay.
    if (file.isEmpty())
        return;
    const auto text = [&file](const char *key) {
        return ReadIniText(file, QStringLiteral("MPPlayListFrm"), QLatin1String(key));
    };
    setWindowTitle(text("Caption"));
    gbFolder->setTitle(text("gbFolder"));
    Rdg_ViewType->setTitle(text("gbType"));
    ViewTypeButton(0)->setText(text("tItem1"));
    ViewTypeButton(1)->setText(text("tItem2"));
    ViewTypeButton(2)->setText(text("tItem3"));
    OpenBtn->setText(text("btnOpen"));
    SaveBtn->setText(text("btnSave"));
    btnOK->setText(text("btnOK"));
    btnCancel->setText(text("btnCancel"));
}

int TMPPlayListFrm::ItemIndex() const
{
    // checkedId answers -1 while no button is checked; Rdg_ViewTypeClick's default case ignores
    // that value.
    return ViewTypeButtons->checkedId();
}

void TMPPlayListFrm::SetItemIndex(int index)
{
    // An index that has no button checks nothing and so applies nothing.
    if (QRadioButton *b = ViewTypeButton(index))
        b->setChecked(true);
}

QRadioButton *TMPPlayListFrm::ViewTypeButton(int index) const
{
    return static_cast<QRadioButton *>(ViewTypeButtons->button(index));
}

void TMPPlayListFrm::Rdg_ViewTypeClick()
{
    // Modes 0 and 1 change only the filter and do not refill the list; the list changes at the
    // next folder change. Mode 2 clears the list and enables Open, and ShellTreeView1Change then
    // leaves the list alone.
    switch (ItemIndex()) {
    case 0:
        AttributeMask = plat::faDirectory;
        FilePattern = QStringLiteral("*.*");
        OpenBtn->setEnabled(false);
        break;
    case 1:
        AttributeMask = plat::faArchive;
        FilePattern = QStringLiteral("*.mp3");
        OpenBtn->setEnabled(false);
        break;
    case 2:
        AttributeMask = 0;
        ListView1->clear();
        OpenBtn->setEnabled(true);
        break;
    default:
        break;
    }
}

void TMPPlayListFrm::SelectFolder(const QString &path)
{
    // The path is made absolute and encoded to file-system bytes before the lookup. A folder the
    // model does not find leaves the tree as it is.
    const QModelIndex index = ShellModel->folderIndex(QFile::encodeName(QDir(path).absolutePath()));
    if (!index.isValid())
        return;
    ShellTreeView1->expand(index.parent());
    ShellTreeView1->scrollTo(index);
    // setCurrentIndex emits no change for the current index, so the handler is called directly to
    // refresh the list and status.
    if (ShellTreeView1->currentIndex() == index)
        ShellTreeView1Change();
    else
        ShellTreeView1->setCurrentIndex(index);
}

QString TMPPlayListFrm::SelectedFolder() const
{
    const QModelIndex index = ShellTreeView1->currentIndex();
    return index.isValid() ? ShellModel->filePath(index) : QString();
}

QByteArray TMPPlayListFrm::SelectedNativeFolder() const
{
    const QModelIndex index = ShellTreeView1->currentIndex();
    return index.isValid() ? ShellModel->nativePath(index) : QByteArray();
}

void TMPPlayListFrm::ShellTreeView1Change()
{
    // The status text is updated even in play-list mode. It goes through PlayListCaption so that a
    // name with control characters stays on one line.
    StatusPanel2->setText(PlayListCaption(QDir::toNativeSeparators(SelectedFolder())));
    if (ItemIndex() == 2)
        return;
    ListView1->clear();
    ListFolderFiles();
}

void TMPPlayListFrm::ListFolderFiles()
{
    // FindFiles gets the folder's native bytes, so the search uses the name as the file system
    // spells it.
    const QByteArray folder = SelectedNativeFolder();
    if (folder.isEmpty())
        return;
    ListView1->setUpdatesEnabled(false);
    const bool sizes = ItemIndex() == 1;
    // Only MP3 mode shows sizes. Folders get a single blank sub-item, so each row still has one
    // sub-item to show and save.
    for (const plat::FoundFile &f : plat::FindFiles(folder, FilePattern, AttributeMask))
        AddEntry({f.name, {sizes ? QString::number(f.size) : QStringLiteral(" ")}});
    ListView1->setUpdatesEnabled(true);
}

QTreeWidgetItem *TMPPlayListFrm::AddEntry(const PlayListEntry &entry)
{
    auto *item = new QTreeWidgetItem(ListView1);
    item->setText(0, PlayListCaption(entry.caption));
    item->setText(1, entry.subItems.value(0));
    item->setData(0, kSubItemsRole, entry.subItems);
    // Rows start unchecked; only checked rows are saved or reported by CheckedCaptions.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

QList<PlayListEntry> TMPPlayListFrm::Entries() const
{
    QList<PlayListEntry> entries;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        entries << entryOf(ListView1->topLevelItem(i));
    return entries;
}

QStringList TMPPlayListFrm::CheckedCaptions() const
{
    QStringList captions;
    for (const QTreeWidgetItem *item : checkedItems(ListView1))
        captions << item->text(0);
    return captions;
}

QString TMPPlayListFrm::askListFile(bool save)
{
    FileDialogRequest request;
    request.save = save;
    request.filter = kListFilter;
    // Without a handler the request acts as cancelled, and the callers then do nothing.
    return FileDialogHandler ? FileDialogHandler(this, request) : QString();
}

void TMPPlayListFrm::SaveBtnClick()
{
    const QString path = askListFile(true);
    if (!path.isEmpty())
        SavePlayList(path);
}

bool TMPPlayListFrm::SavePlayList(const QString &path)
{
    // Only checked rows are written; with none checked, the file is written empty.
    QList<PlayListEntry> checked;
    for (const QTreeWidgetItem *item : checkedItems(ListView1))
        checked << entryOf(item);
    // QSaveFile writes to a temporary file and replaces path only on commit. A failure at any step
    // leaves an existing file as it was and shows one message with Qt's error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WritePlayList(checked)) < 0 || !file.commit()) {
        plat::ShowMessage(QStringLiteral("플레이 리스트 파일을 저장할 수 없습니다.\n") + plat::pathInMessage(QDir::toNativeSeparators(path)) +
                          QStringLiteral("\n") + file.errorString());
        return false;
    }
    return true;
}

void TMPPlayListFrm::OpenBtnClick()
{
    const QString path = askListFile(false);
    if (!path.isEmpty())
        LoadPlayList(path);
}

bool TMPPlayListFrm::LoadPlayList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        plat::ShowMessage(QStringLiteral("플레이 리스트 파일을 열 수 없습니다.\n") + plat::pathInMessage(QDir::toNativeSeparators(path)) +
                          QStringLiteral("\n") + file.errorString());
        return false;
    }
    // The file is read and parsed before the list is cleared, so an open failure returns with the
    // old list still shown.
    const QList<PlayListEntry> entries = ReadPlayList(file.readAll());
    ListView1->clear();
    ListView1->setUpdatesEnabled(false);
    for (const PlayListEntry &e : entries)
        AddEntry(e);
    ListView1->setUpdatesEnabled(true);
    return true;
}

void TMPPlayListFrm::btnOKClick()
{
    done(plat::mrOk);
}

} // namespace sorvane
