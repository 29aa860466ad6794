#pragma once
// The side chooser: a small tool window above the main window with a button
// for disc side A and one for side B; exactly one stays pressed. Closing it
// only hides it.
#include <QWidget>

#include <functional>

class QToolButton;
class QScrollArea;

namespace sorvane {

class TCDRSelectForm : public QWidget {
    Q_OBJECT
public:
    explicit TCDRSelectForm(QWidget *parent = nullptr);

    QScrollArea *ScrollBox1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // side A
    QToolButton *SpeedButton2 = nullptr; // side B

    void SpeedButton1Click();
    void SpeedButton2Click();
    // Presses the button of side A (1) or B (2) without running it.
    void PressSide(int side);

    // Whether it is kept out of the way of a dialog (it shows again once
    // the program's last dialog has closed).
    bool HeldBack() const { return m_heldBack; }

    // The main window's side commands and its menu item.
    std::function<void()> OnSideA;
    std::function<void()> OnSideB;
    std::function<void()> OnClosed;
    // Whether the main window still wants it shown once the dialogs close.
    std::function<bool()> ShowWanted;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // Always on top, it would cover the controls of the dialogs the program
    // opens (the curved-text dialog, the preview): while one is open it hides.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    bool m_heldBack = false;
};

// A disc marked with the side's letter, the picture of a side button.
QPixmap SideButtonPicture(const QString &letter, const QSize &size);

} // namespace sorvane
