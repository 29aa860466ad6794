/*
 * Builds the help dialog: a browser tab, and a topics tab whose tree is filled from ZelHelp.Dat in
 * the program folder. The tree's top level lists HelpIndex Item1 to ItemCount. Each of those names
 * is itself a section whose items become child topics. Clicking a topic, or pressing Enter in the
 * tree, looks up its text in HelpFileName and shows the matching .htm page from the Help folder.
 * FormCreate must set m_index before BuildTopicTree, since every read of the index uses it.
 */
#include "desktop/HelpForm.h"

#include "desktop/WebBrowser.h"
#include "platform/Convert.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("도움말"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(742, 616);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Pages = new QTabWidget(this);
    lay->addWidget(Pages);
    WebBrowser1 = new TWebBrowser(Pages);
    Pages->addTab(WebBrowser1, QStringLiteral("도움말"));

    auto *topics = new QWidget(Pages);
    auto *h = new QHBoxLayout(topics);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    TreeView1 = new QTreeWidget(topics);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setFixedWidth(242);
    RxRichEdit1 = new QTextBrowser(topics);
    RxRichEdit1->setObjectName(QStringLiteral("RxRichEdit1"));
    // Clicked links are not followed, so the viewer changes page only through ShowTopic.
    RxRichEdit1->setOpenLinks(false);
    h->addWidget(TreeView1);
    h->addWidget(RxRichEdit1, 1);
    Pages->addTab(topics, QStringLiteral("목차"));

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { ShowTopic(); });
    FormCreate();
}

void THelpForm::FormCreate()
{
    m_index = ProgramFolder + QStringLiteral("ZelHelp.Dat");
    BuildTopicTree();
    const QString w = ReadIniString(IniFileName, QStringLiteral("HELP"), QStringLiteral("Width"));
    const QString hgt = ReadIniString(IniFileName, QStringLiteral("HELP"), QStringLiteral("Height"));
    // The saved sizes are compared as strings, so only a value sorting after "0" is tried. For
    // example, "800" gives width 800, while "" or "0" keep 742. StrToIntDef keeps the current size
    // for a value that is not a number.
    if (w > QLatin1String("0"))
        resize(plat::StrToIntDef(w, width()), height());
    if (hgt > QLatin1String("0"))
        resize(width(), plat::StrToIntDef(hgt, height()));
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void THelpForm::BuildTopicTree()
{
    TreeView1->clear();
    const QString index = QStringLiteral("HelpIndex");
    const int groups = plat::StrToIntDef(ReadIniString(m_index, index, QStringLiteral("ItemCount")), 0);
    for (int i = 1; i <= groups; ++i)
        new QTreeWidgetItem(TreeView1, {ReadIniString(m_index, index, QStringLiteral("Item%1").arg(i))});
    // Children are added only after every group exists. The loop reads each group's own section,
    // named by the group's text.
    for (int n = TreeView1->topLevelItemCount() - 1; n >= 0; --n) {
        QTreeWidgetItem *group = TreeView1->topLevelItem(n);
        const QString section = group->text(0);
        const int count = plat::StrToIntDef(ReadIniString(m_index, section, QStringLiteral("ItemCount")), 0);
        for (int j = 1; j <= count; ++j) {
            QString entry = ReadIniString(m_index, section, QStringLiteral("Item%1").arg(j));
            // The text given by SplitToken becomes the topic's text, which is also the key that
            // ShowTopic later looks up.
            new QTreeWidgetItem(group, {SplitToken(entry, QStringLiteral(","))});
        }
    }
}

void THelpForm::ShowTopic()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    // A node whose text has no entry in HelpFileName, or whose entry is "0", leaves the current
    // page shown.
    const QString page = ReadIniString(m_index, QStringLiteral("HelpFileName"), node->text(0));
    if (page.isEmpty() || page == QLatin1String("0"))
        return;
    // The page name is turned into a local path and matched under Help/ with .htm appended,
    // without regard to case. For example, "intro" finds Help/Intro.htm.
    const QString file =
        plat::findNoCase(plat::programFolder(), QStringLiteral("Help/") + plat::toLocalPath(page) + QStringLiteral(".htm"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    RxRichEdit1->setSource(QUrl::fromLocalFile(file));
}

void THelpForm::keyPressEvent(QKeyEvent *event)
{
    // Enter shows a topic only while the tree has focus. Elsewhere it goes to QDialog's own
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (TreeView1->hasFocus()) {
            ShowTopic();
            return;
        }
    }
    QDialog::keyPressEvent(event); // Esc closes
}
