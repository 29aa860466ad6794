#pragma once
// The circular-text dialog: edits the two lines of the curved label that is
// first in the main window's selection frame while the user types; Cancel
// puts back the texts and fonts the label had when the dialog opened. Also
// the colour-bar speed button of its colour buttons and the small text
// dialog created at start-up.
#include "platform/Color.h"

#include <QDialog>
#include <QToolButton>

#include <functional>

class ColorSwatch;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQV_OstrelLabel;
class TStretchHandle;

namespace sorvane {

// A speed button that can show a colour bar under its picture.
class TQV_SpeedBtn : public QToolButton {
    Q_OBJECT
public:
    explicit TQV_SpeedBtn(QWidget *parent = nullptr);

    bool FBColorFlag() const { return m_colorFlag; }
    void SetFBColorFlag(bool value);
    plat::TColor FBColor() const { return m_color; }
    void SetFBColor(plat::TColor value);
    std::function<void(QObject *sender)> OnMouseEnter;
    std::function<void(QObject *sender)> OnMouseLeave;

    // The bar of a button of this size: 16 pixels wide, centred (halves to
    // the even neighbour), from 7 to 3 pixels above the bottom.
    static QRect ColorBarRect(int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_colorFlag = false;
    plat::TColor m_color = plat::clBlack;
};

class TTextArtForm : public QDialog {
    Q_OBJECT
public:
    // The label edited is the first object of selectionFrame (none: every
    // change handler does nothing).
    TTextArtForm(QWidget *owner, TStretchHandle *selectionFrame);

    QGroupBox *UpText;
    QLineEdit *Edit1;
    QComboBox *Edit1FontName;
    QComboBox *Edit1FontSize;
    TQV_SpeedBtn *Edit1FontColor;
    ColorSwatch *Edit1Color;
    QLabel *FontNameLabel, *FontSizeLabel;
    QGroupBox *DownText;
    QLineEdit *Edit2;
    QComboBox *Edit2FontName;
    QComboBox *Edit2FontSize;
    TQV_SpeedBtn *Edit2FontColor;
    ColorSwatch *Edit2Color;
    QLabel *FontNameLabel1, *FontSizeLabel1;
    QLabel *ArtTextType;
    QToolButton *ArtBtn1, *ArtBtn2, *ArtBtn7;
    QCheckBox *TextArtGuide;
    QPushButton *OkBtn;
    QPushButton *CancelBtn;
    QColorDialog *ColorDialog1;

    // The curved label the handlers change, or null.
    TQV_OstrelLabel *EditedLabel() const;

    void FormCreate();
    void LoadTexts();
    // Saves the label's lines and fonts, shows them, places the dialog at
    // the right edge of the screen.
    void FormShow();
    void Edit1Change();
    void Edit2Change();
    void Edit1FontNameChange();
    void Edit2FontNameChange();
    void Edit1FontSizeChange();
    void Edit2FontSizeChange();
    void Edit1FontColorClick();
    void Edit2FontColorClick();
    void TextArtGuideClick();
    void ArtBtn1Click();
    void ArtBtn2Click();
    void ArtBtn7Click();
    // Puts the saved lines and fonts back (not GuideLine, not Style) and
    // closes with Cancel.
    void CancelBtnClick();
    // Escape and the window's close box cancel as the Cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct SavedLine {
        QString text, fontName;
        int fontSize = 0;     // as shown
        QString keptSize100;  // the label's own text of its size at 100 %
        plat::TColor fontColor = plat::clBlack;
    };
    void sizeChanged(QComboBox *box, int line);
    void colorClick(ColorSwatch *swatch, int line);
    void restore();
    void artButton(QToolButton *pressed, int style);

    TStretchHandle *m_frame;
    SavedLine m_saved[2];
    bool m_savedValid = false;
};

// The font and alignment dialog: created at start-up, never shown.
class TTextFrm : public QDialog {
    Q_OBJECT
public:
    explicit TTextFrm(QWidget *owner = nullptr);
    void FormCreate();

    QComboBox *FontList;
    QComboBox *StyleList;
    QComboBox *SizeList;
};

} // namespace sorvane
