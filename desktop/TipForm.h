#pragma once
// The tips window: a small always-on-top window listing short how-to topics;
// one topic page at a time from the Help folder, with previous and next.
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTextBrowser;
class QToolButton;

class TTipForm : public QWidget {
    Q_OBJECT
public:
    explicit TTipForm(QWidget *parent = nullptr);

    QWidget *Panel1;
    QLabel *Label1;
    QToolButton *SpeedButton2; // back to the list
    QToolButton *Spd_Previous;
    QToolButton *Spd_Next;
    QStackedWidget *Pages;     // the list or the page in front
    QScrollArea *ScrollBox1;
    QTextBrowser *RxRichEdit1;
    QLineEdit *Edit1;

    int CurrentTip() const { return m_current; }
    int TipCount() const { return m_count; }
    bool TipsFromIni() const { return m_fromIni; }
    // The title and page name (no folder, no extension) of tip n (1-based).
    QString TipTitle(int n) const;
    QString TipPage(int n) const;
    // The labels of the list, in order.
    QList<QLabel *> TipLabels() const { return m_labels; }
    bool ListInFront() const;
    // The page file last loaded (empty: none yet).
    QString LoadedPage() const { return m_loaded; }

    void BuildTipList();
    void ShowTip();
    void SelectTip(int n);
    void Spd_NextClick();
    void Spd_PreviousClick();
    void SpeedButton2Click();

    // Told when the window closes (the main window unticks its menu item).
    std::function<void()> OnClosed;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void updateButtons();
    int m_current = 1;
    int m_count = 0;
    bool m_fromIni = false;
    bool m_listBuilt = false;
    QString m_loaded;
    QList<QLabel *> m_labels;
    QPoint m_dragFrom;
};
