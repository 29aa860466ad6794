#pragma once
// Enter in an editable combo box runs a command once.
#include <QObject>

#include <functional>

class QComboBox;

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject *parent, std::function<void()> onEnter);

protected:
    // Return and Enter run onEnter and go no further.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onEnter;
};

// Runs onEnter once for each Enter typed into box. A typed key reaches the
// box (its edit's focus proxy), which hands it to the edit by a direct call
// that no filter sees; a key sent to the edit itself goes up to the box when
// the edit passes it on. One filter on both takes the key where it arrives
// first, so that neither the edit's returnPressed nor the box's activated
// follows it.
void RunOnEnter(QComboBox *box, std::function<void()> onEnter);
