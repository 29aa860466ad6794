#pragma once
// The help window: the help page on its first tab, and a topic tree built
// from ZelHelp.Dat beside the program with the topic pages of the Help
// folder on its second.
#include <QDialog>

class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class TWebBrowser;

class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    QTabWidget *Pages;
    TWebBrowser *WebBrowser1;
    QTreeWidget *TreeView1;
    QTextBrowser *RxRichEdit1;

    void BuildTopicTree();
    // Shows the page of the selected topic; a topic without a page, or whose
    // page is missing, leaves the viewer as it was.
    void ShowTopic();
    // Path of the index file.
    QString IndexFile() const { return m_index; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    QString m_index;
};
