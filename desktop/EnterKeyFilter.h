#pragma once
// Enter in an edit (the edit of an editable combo box) runs a command once.
// An editable combo box hands back to its edit an Enter the edit passed on,
// which then reports it a second time; this filter takes the key first.
#include <QObject>

#include <functional>

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject *parent, std::function<void()> onEnter);

protected:
    // Return and Enter run onEnter and go no further.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onEnter;
};
