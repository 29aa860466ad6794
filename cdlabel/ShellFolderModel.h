#pragma once
// The folder tree of the play-list dialog: the folders below "/" (hidden ones
// left out), read one folder at a time when it is opened and never refreshed.
// Each folder keeps its name's bytes, so that a name that is not UTF-8 (CP949
// copied from Windows) is in the tree and opens; it is shown as the play list
// shows names, on one line.
#include <QAbstractItemModel>
#include <QByteArray>

#include <memory>

class QAbstractFileIconProvider;

namespace sorvane {

class ShellFolderModel : public QAbstractItemModel {
public:
    explicit ShellFolderModel(QObject *parent = nullptr);
    ~ShellFolderModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The folder at an absolute path given by its bytes, reading the folders
    // on the way; invalid for "/" and for a folder the tree does not hold.
    QModelIndex folderIndex(const QByteArray &path);
    // The folder's path as the file system spells it.
    QByteArray nativePath(const QModelIndex &index) const;
    // The folder's path with each name as it reads (a name that is not UTF-8
    // decoded as the list decodes it); it opens only when the path is UTF-8.
    QString filePath(const QModelIndex &index) const;
    // Pictures and type names, told without reading files.
    const QAbstractFileIconProvider *iconProvider() const;

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    void read(Node *node, const QModelIndex &index);

    std::unique_ptr<Node> m_root;
    std::unique_ptr<QAbstractFileIconProvider> m_icons;
};

} // namespace sorvane
