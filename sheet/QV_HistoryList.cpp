/*
 * Keeps a most-recently-used list of files or folders as actions in a menu and mirrors it in the
 * registry under HKEY_CURRENT_USER. TDynamicMenuBase holds the registry path and key, the help
 * context and the click callback; it loads when the menu is first set and again whenever the path
 * or key is set. TQV_HistoryList remembers its entries in FEntries but counts only those still in
 * the menu. AddFile moves a name to the top by shifting texts down and saves at once after the
 * list is loaded. LoadFromRegistry replays the stored names, oldest first, through AddFile with
 * Loading set, so that nothing is written back during the load. The first SetMaxItems call starts
 * the initial load.
 */
#include "sheet/QV_HistoryList.h"

#include "platform/PublishedProperties.h"
#include "platform/Registry.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// HasRegPath treats this default as no path, so nothing is read or written until a real path is
// set.
const QString kDefaultRegPath = QStringLiteral("Company\\Program Name");
const QString kFilePrefix = QStringLiteral("File");
const QString kNamePrefix = QStringLiteral("Name");

// The file name without its folder.
QString fileNameOf(const QString &path)
{
    // Whichever separator comes last wins. With none, the cut is -1 and the whole string is kept:
    // "a/b\c.txt" gives "c.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

// TDynamicMenuBase ------------------------------------------------------------

TDynamicMenuBase::TDynamicMenuBase(plat::Component *AOwner) : plat::Component(AOwner), FRegPath(kDefaultRegPath) {}

const plat::PropertyList &TDynamicMenuBase::publishedProperties() const
{
    // Built once for the class; HelpContext defaults to 0.
    static const plat::PropertyList list =
        plat::describe<TDynamicMenuBase>(QStringLiteral("TDynamicMenuBase"), &plat::componentProperties())
            .string("RegPath", &TDynamicMenuBase::RegPath, &TDynamicMenuBase::SetRegPath)
            .string("RegKey", &TDynamicMenuBase::RegKey, &TDynamicMenuBase::SetRegKey)
            .integer("HelpContext", &TDynamicMenuBase::HelpContext, &TDynamicMenuBase::SetHelpContext)
            .def(0)
            .build();
    return list;
}

void TDynamicMenuBase::SetBaseMenu(QMenu *Value)
{
    // Only the first non-null menu is taken; later calls are ignored.
    if (FBaseMenu || !Value)
        return;
    FBaseMenu = Value;
    LoadFromRegistry();
}

void TDynamicMenuBase::SetRegPath(const QString &Value)
{
    FRegPath = Value;
    LoadFromRegistry();
}

void TDynamicMenuBase::SetRegKey(const QString &Value)
{
    FRegKey = Value;
    LoadFromRegistry();
}

void TDynamicMenuBase::SetHelpContext(int Value)
{
    FHelpContext = Value;
    // Entries already present take the new value; entries added later get it in AddEntryItem.
    for (int i = 0; i < GetItemCount(); ++i)
        if (QAction *a = GetHistoryItem(i))
            a->setProperty("HelpContext", Value);
}

QString TDynamicMenuBase::GetRegKeyPath() const
{
    // For example, RegPath "A\B" and RegKey "MRUList" give "\Software\A\B\MRUList".
    return QStringLiteral("\\Software\\") + FRegPath + QLatin1Char('\\') + FRegKey;
}

bool TDynamicMenuBase::HasRegPath() const
{
    return !FRegPath.isEmpty() && FRegPath != kDefaultRegPath;
}

void TDynamicMenuBase::MenuItemClick(QAction *Item)
{
    // The callback gets the full path from the status tip, not the shown name.
    if (FOnClick)
        FOnClick(this, TQV_HistoryList::EntryHint(Item));
}

// TQV_HistoryList -------------------------------------------------------------

TQV_HistoryList::TQV_HistoryList(plat::Component *AOwner) : TDynamicMenuBase(AOwner)
{
    FRegKey = QStringLiteral("MRUList");
}

TQV_HistoryList::~TQV_HistoryList()
{
    // Entries outlive the list in the menu: their clicks must not reach it.
    for (int i = 0; i < GetItemCount(); ++i)
        QObject::disconnect(GetHistoryItem(i), &QAction::triggered, nullptr, nullptr);
}

const plat::PropertyList &TQV_HistoryList::publishedProperties() const
{
    static const plat::PropertyList list =
        plat::describe<TQV_HistoryList>(QStringLiteral("TQV_HistoryList"), &TDynamicMenuBase::publishedProperties())
            .integer("MaxItems", &TQV_HistoryList::MaxItems, &TQV_HistoryList::SetMaxItems)
            .boolean("Directories", &TQV_HistoryList::Directories, &TQV_HistoryList::SetDirectories)
            .def(false)
            .build();
    return list;
}

QString TQV_HistoryList::EntryHint(const QAction *Item)
{
    // The status tip holds the full path, while the text holds only the file name.
    return Item ? Item->statusTip() : QString();
}

bool TQV_HistoryList::HoldsOnlyPlaceholder() const
{
    const QList<QAction *> items = FBaseMenu->actions();
    // A menu whose only action is disabled counts as holding just the placeholder.
    return items.size() == 1 && !items.front()->isEnabled();
}

QList<QAction *> TQV_HistoryList::Entries() const
{
    QList<QAction *> items;
    if (!FBaseMenu)
        return items;
    const QList<QAction *> inMenu = FBaseMenu->actions();
    // QPointer turns null when an action is deleted. Entries the owner removed from the menu are
    // skipped, so counts reflect only live entries, in the order they were added.
    for (const QPointer<QAction> &a : FEntries)
        if (a && inMenu.contains(a.data()))
            items << a.data();
    return items;
}

int TQV_HistoryList::GetItemCount() const
{
    return int(Entries().size());
}

QAction *TQV_HistoryList::GetHistoryItem(int i) const
{
    // An index out of range gives nullptr.
    return Entries().value(i, nullptr);
}

void TQV_HistoryList::SetBaseMenu(QMenu *Value)
{
    if (FBaseMenu || !Value)
        return;
    // An empty menu gets a disabled placeholder, which the first AddFile removes.
    if (Value->actions().isEmpty()) {
        QAction *none = Value->addAction(PlaceholderCaption());
        none->setEnabled(false);
    }
    TDynamicMenuBase::SetBaseMenu(Value);
}

QAction *TQV_HistoryList::AddEntryItem()
{
    // Right below the last entry, whatever the owner put after the list.
    const QList<QAction *> entries = Entries();
    const QList<QAction *> items = FBaseMenu->actions();
    // With no entries, the new item goes right after the separator. Without a separator either, it
    // is appended at the end.
    QAction *last = entries.isEmpty() ? FSeparator.data() : entries.back();
    // If last is the final action, value() gives nullptr and insertAction appends.
    QAction *before = last ? items.value(items.indexOf(last) + 1, nullptr) : nullptr;
    auto *item = new QAction(FBaseMenu);
    FBaseMenu->insertAction(before, item);
    FEntries << item;
    item->setProperty("HelpContext", FHelpContext);
    QObject::connect(item, &QAction::triggered, [this, item] { MenuItemClick(item); });
    return item;
}

void TQV_HistoryList::AddFile(const QString &FileName)
{
    if (FileName.isEmpty() || !FBaseMenu)
        return;
    const QFileInfo info(FileName);
    // The name must exist as the right kind (a folder when Directories is set, else a regular
    // file). Names read from the registry pass this check too, so vanished files drop out.
    if (FDirectories ? !info.isDir() : !info.isFile())
        return;

    QList<QAction *> entries = Entries();
    // First entry: stale pointers go, the placeholder is removed, and the separator is reused if
    // it is still in the menu. A new separator is added only when other actions remain, so a menu
    // left empty gets none.
    if (entries.isEmpty()) {
        FEntries.clear();
        if (HoldsOnlyPlaceholder())
            delete FBaseMenu->actions().front();
        if (FSeparator && !FBaseMenu->actions().contains(FSeparator.data()))
            FSeparator = nullptr;
        if (!FSeparator && !FBaseMenu->actions().isEmpty())
            FSeparator = FBaseMenu->addSeparator();
    }

    qsizetype index = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Names match exactly, so names that differ only in case make separate entries.
        if (entries[i]->statusTip() == FileName) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        // A full list gets no new item; the last entry is overwritten. With MaxItems 5 and five
        // entries, entries 0–3 shift to 1–4 and the old last one is lost.
        if (entries.size() < FMaxItems)
            entries << AddEntryItem();
        index = entries.size() - 1;
    }
    // For a match at index 2, entries 0 and 1 move to 1 and 2, and the name goes to entry 0.
    for (qsizetype i = index; i > 0; --i) {
        entries[i]->setText(entries[i - 1]->text());
        entries[i]->setStatusTip(entries[i - 1]->statusTip());
    }
    entries.front()->setText(fileNameOf(FileName));
    entries.front()->setStatusTip(FileName);
    // Kept at once (once the stored list is in): a run that ends without
    // closing keeps its newest files.
    if (ListLoaded && !Loading)
        SaveToRegistry();
}

void TQV_HistoryList::SetMaxItems(int Value)
{
    if (Value <= 0)
        return;
    // Entries beyond the new maximum are deleted from the end, which holds the oldest.
    for (QList<QAction *> entries = Entries(); entries.size() > Value; entries.removeLast())
        delete entries.back();
    FMaxItems = Value;
    // Only the first call loads; the stored list is read once the maximum is known.
    if (!ListLoaded) {
        ListLoaded = true;
        LoadFromRegistry();
    }
}

void TQV_HistoryList::LoadFromRegistry()
{
    // Nothing is read until the component is loaded and both a menu and a real path exist.
    if (!IsLoaded() || !FBaseMenu || !HasRegPath())
        return;
    const auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, GetRegKeyPath(), false);
    if (!key)
        return;
    QStringList files;
    // Reads File0, File1 and so on, and stops at the first missing value.
    for (int n = 0;; ++n) {
        const auto file = key->readString(kFilePrefix + QString::number(n));
        if (!file)
            break;
        // With SaveNames set, a file without its matching Name value ends the list.
        if (SaveNames && !key->valueExists(kNamePrefix + QString::number(n)))
            break;
        files << *file;
    }
    Loading = true;
    // Added from the highest number down, so File0 ends at the top.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        AddFile(files[i]);
    Loading = false;
}

void TQV_HistoryList::SaveToRegistry()
{
    const int count = GetItemCount();
    // An empty list writes nothing and leaves the stored values as they are.
    if (count == 0 || !FBaseMenu || !HasRegPath())
        return;
    auto key = plat::RegistryKey::open(plat::HKEY_CURRENT_USER, GetRegKeyPath(), true);
    if (!key)
        return;
    for (int i = 0; i < count; ++i) {
        const QAction *item = GetHistoryItem(i);
        key->writeString(kFilePrefix + QString::number(i), item->statusTip());
        if (SaveNames)
            key->writeString(kNamePrefix + QString::number(i), item->text());
    }
    // Removes stored values beyond the count. For example, with count 3 and File0–File4 stored,
    // File3, File4, Name3 and Name4 are deleted. The loop stops at the first gap.
    for (int n = count; key->valueExists(kFilePrefix + QString::number(n)); ++n) {
        key->deleteValue(kFilePrefix + QString::number(n));
        key->deleteValue(kNamePrefix + QString::number(n));
    }
}
