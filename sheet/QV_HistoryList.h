#pragma once
// Recent-files list: menu entries under a given menu, newest first, kept in
// the current user's registry under "\Software\" + RegPath + "\" + RegKey
// (values File0, File1, ... and Name0, Name1, ...), written whenever a file
// is added once the stored list has been read.
#include "platform/Component.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;

class TDynamicMenuBase;
// Fired with the full path of a clicked entry.
using TMenuNotify = std::function<void(TDynamicMenuBase *Sender, const QString &Filename)>;

class TDynamicMenuBase : public plat::Component {
public:
    explicit TDynamicMenuBase(plat::Component *AOwner = nullptr);
    QString className() const override { return QStringLiteral("TDynamicMenuBase"); }
    const plat::PropertyList &publishedProperties() const override;

    virtual bool IsLoaded() const = 0;
    virtual int GetItemCount() const = 0;
    virtual void SetBaseMenu(QMenu *Value);
    virtual void AddFile(const QString &FileName) = 0;
    // The menu item of entry i; nullptr when there is none.
    virtual QAction *GetHistoryItem(int i) const { Q_UNUSED(i); return nullptr; }

    const QString &RegPath() const { return FRegPath; }
    void SetRegPath(const QString &Value);
    const QString &RegKey() const { return FRegKey; }
    void SetRegKey(const QString &Value);
    QMenu *BaseMenu() const { return FBaseMenu; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    const TMenuNotify &OnClick() const { return FOnClick; }
    void SetOnClick(TMenuNotify Value) { FOnClick = std::move(Value); }

    // "\Software\" + RegPath + "\" + RegKey.
    QString GetRegKeyPath() const;

    virtual void LoadFromRegistry() {}
    virtual void SaveToRegistry() {}

protected:
    // Whether RegPath names a real program (neither empty nor the default).
    bool HasRegPath() const;
    void MenuItemClick(QAction *Item);

    QString FRegPath;
    QString FRegKey;
    QPointer<QMenu> FBaseMenu;
    int FHelpContext = 0;
    TMenuNotify FOnClick;
};

class TQV_HistoryList : public TDynamicMenuBase {
public:
    explicit TQV_HistoryList(plat::Component *AOwner = nullptr);
    ~TQV_HistoryList() override;
    QString className() const override { return QStringLiteral("TQV_HistoryList"); }
    const plat::PropertyList &publishedProperties() const override;

    bool IsLoaded() const override { return ListLoaded; }
    int GetItemCount() const override;
    void SetBaseMenu(QMenu *Value) override;
    void AddFile(const QString &FileName) override;

    // The menu item of entry i; nullptr when there are no entries.
    QAction *GetHistoryItem(int i) const override;
    void LoadFromRegistry() override;
    void SaveToRegistry() override;

    int MaxItems() const { return FMaxItems; }
    void SetMaxItems(int Value);
    bool Directories() const { return FDirectories; }
    void SetDirectories(bool Value) { FDirectories = Value; }

    // Caption of the placeholder of an empty menu.
    static QString PlaceholderCaption() { return QStringLiteral("(none)"); }

    // Entry captions and the paths they stand for (their hints).
    static QString EntryHint(const QAction *Item);

private:
    bool HoldsOnlyPlaceholder() const;
    QAction *AddEntryItem();
    // The entries still in the menu, newest first.
    QList<QAction *> Entries() const;

    int FMaxItems = 4;
    bool FDirectories = false;
    // The entries are known by their own items, not by a place in the menu:
    // the owner may insert its commands above them at any time.
    QList<QPointer<QAction>> FEntries;
    // The separator between the menu's own items and the entries.
    QPointer<QAction> FSeparator;
    bool SaveNames = true;
    bool ListLoaded = false;
    bool Loading = false;
};
