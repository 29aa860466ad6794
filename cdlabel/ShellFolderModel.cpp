/*
 * Builds a lazy one-column tree of the folders below "/". Each Node owns its children, points to
 * its parent, knows its row, and keeps its name both as raw bytes and as display text. The
 * invisible root stands for the invalid index, and every other index carries its Node as the
 * internal pointer. When a branch opens, Qt calls canFetchMore and fetchMore, and read lists that
 * folder's subfolders once. folderIndex walks a byte path down, reading each level on the way;
 * nativePath and filePath walk back up to rebuild a path.
 */
#include "cdlabel/ShellFolderModel.h"

#include "cdlabel/MPPlayList_Frm.h"
#include "platform/FileAttributes.h"

#include <QFileIconProvider>

#include <algorithm>
#include <vector>

namespace sorvane {

namespace {

// Pictures and type names of the folder tree without looking into files: a
// file's type read from its first bytes may never come (/proc/kmsg).
class FolderIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    // The answer depends only on whether the entry is a directory, so no file is opened to choose
    // the picture.
    QIcon icon(const QFileInfo &info) const override
    {
        return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }
};

} // namespace

struct ShellFolderModel::Node {
    Node *parent = nullptr;
    // Equals the node's position in parent->children. Children are only ever appended, so it stays
    // correct.
    int row = 0;
    QByteArray name;
    QString shown;
    // Set before listing, so a folder that lists nothing or cannot be read is never listed again.
    bool read = false;
    std::vector<std::unique_ptr<Node>> children;
};

ShellFolderModel::ShellFolderModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>()), m_icons(std::make_unique<FolderIconProvider>())
{
}

ShellFolderModel::~ShellFolderModel() = default;

ShellFolderModel::Node *ShellFolderModel::nodeOf(const QModelIndex &index) const
{
    // The invalid index maps to the root, so top-level folders are the root's children.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex ShellFolderModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // Checked against the node's current children; a folder not yet read has none, so every row is
    // out of range.
    if (column != 0 || row < 0 || size_t(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex ShellFolderModel::parent(const QModelIndex &child) const
{
    const Node *parent = child.isValid() ? nodeOf(child)->parent : nullptr;
    // Top-level folders have the root as their parent, which Qt must see as the invalid index.
    if (!parent || parent == m_root.get())
        return {};
    return createIndex(parent->row, 0, parent);
}

int ShellFolderModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int ShellFolderModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ShellFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return PlayListCaption(nodeOf(index)->shown);
    if (role == Qt::DecorationRole)
        return m_icons->icon(QAbstractFileIconProvider::Folder);
    return {};
}

bool ShellFolderModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // An unread folder claims to have children so the view draws an expander; once read, the
    // expander stays only if subfolders were found.
    return !node->read || !node->children.empty();
}

bool ShellFolderModel::canFetchMore(const QModelIndex &parent) const
{
    return !nodeOf(parent)->read;
}

void ShellFolderModel::fetchMore(const QModelIndex &parent)
{
    read(nodeOf(parent), parent);
}

void ShellFolderModel::read(Node *node, const QModelIndex &index)
{
    if (node->read)
        return;
    node->read = true;
    // The listing uses the byte path, so folders whose names are not UTF-8 are still reached; only
    // directories are asked for.
    const QList<plat::FoundFile> folders = plat::FindFiles(nativePath(index), QStringLiteral("*"), plat::faDirectory);
    if (folders.isEmpty())
        return;
    // Rows always start at 0 because a node is read only once, from empty. For example, 3
    // subfolders give beginInsertRows(index, 0, 2).
    beginInsertRows(index, 0, int(folders.size()) - 1);
    for (const plat::FoundFile &f : folders) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->row = int(node->children.size());
        child->name = f.nativeName;
        child->shown = f.name;
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

QModelIndex ShellFolderModel::folderIndex(const QByteArray &path)
{
    // Only absolute paths are accepted. "/" splits into empty names only, so the loop never runs
    // and the invalid index (the root) comes back.
    if (!path.startsWith('/'))
        return {};
    QModelIndex index;
    for (const QByteArray &name : path.split('/')) {
        if (name.isEmpty())
            continue;
        Node *node = nodeOf(index);
        // Each level is read before it is searched, so a path can be resolved before the user has
        // opened any of it.
        read(node, index);
        const auto child = std::find_if(node->children.begin(), node->children.end(),
                                        [&name](const std::unique_ptr<Node> &c) { return c->name == name; });
        if (child == node->children.end())
            return {};
        index = createIndex((*child)->row, 0, child->get());
    }
    return index;
}

QByteArray ShellFolderModel::nativePath(const QModelIndex &index) const
{
    QByteArray path;
    // Climbs to the root, prepending each name: folder b under a gives "/a/b", and the root gives
    // "/".
    for (const Node *node = nodeOf(index); node != m_root.get(); node = node->parent)
        path.prepend('/' + node->name);
    return path.isEmpty() ? QByteArrayLiteral("/") : path;
}

QString ShellFolderModel::filePath(const QModelIndex &index) const
{
    QString path;
    // The same climb as nativePath, but it joins the decoded names, so the result can differ from
    // the real path when a name is not UTF-8.
    for (const Node *node = nodeOf(index); node != m_root.get(); node = node->parent)
        path.prepend(u'/' + node->shown);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

const QAbstractFileIconProvider *ShellFolderModel::iconProvider() const
{
    return m_icons.get();
}

} // namespace sorvane
