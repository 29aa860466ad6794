#pragma once
// Real-number spin edit: an edit with a spin button of two arrows (with
// repeat) that step Value by Increment, clamped to MinValue .. MaxValue.
#include "platform/Events.h"

#include <QLineEdit>
#include <functional>

class QMenu;
class QToolButton;

// Two arrow buttons one above the other; a held button repeats. Clicking
// hands the focus to FocusControl.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);

    QWidget *FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget *control) { FFocusControl = control; }
    QToolButton *UpButton() const { return FUpButton; }
    QToolButton *DownButton() const { return FDownButton; }

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *makeButton(Qt::ArrowType arrow, std::function<void()> TSpinButton::*handler);

    QToolButton *FUpButton;
    QToolButton *FDownButton;
    QWidget *FFocusControl = nullptr;
};

class TFSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFSpinEdit(QWidget *parent = nullptr);

    // The text as a real; MinValue when it is not one.
    double Value() const;
    // Writes the clamped value as text.
    void SetValue(double value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double value) { FIncrement = value; }
    // When false, typing, Backspace, cut and paste are refused.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool enabled) { FEditorEnabled = enabled; }
    // Select the whole text when the field is entered by other means than
    // the left mouse button.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // Sunken three-dimensional border (decides where the spin button sits).
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool ctl3D);

    TSpinButton *Button() const { return FButton; }
    // The lowest height the edit takes; see adjustToSize().
    int GetMinHeight() const;

    virtual bool IsValidChar(QChar Key) const;
    virtual void UpClick();
    virtual void DownClick();

    // Clipboard operations that honour EditorEnabled and ReadOnly.
    void CutToClipboard();
    void PasteFromClipboard();
    // The edit's context menu, with cut and paste disabled where refused.
    QMenu *createEditMenu();

    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

    // The decimal separator of the real-number texts the programs write.
    static QChar DecimalSeparator() { return QLatin1Char('.'); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double CheckValue(double value) const;
    bool clipboardEditAllowed() const { return FEditorEnabled && !isReadOnly(); }
    void adjustToSize();

    double FMinValue = 0;
    double FMaxValue = 0;
    double FIncrement = 0.1;
    bool FEditorEnabled = true;
    bool FAutoSelect = true;
    bool FCtl3D = true;
    TSpinButton *FButton;
};
