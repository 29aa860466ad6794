#pragma once
// The font dialog of the programs: family, style, size and effects, with
// Korean captions and a Korean sample. The styles offered are the four a
// text keeps (regular, italic, bold, bold italic), named in Korean whatever
// names the font itself gives them.
#include "platform/Graphics.h"

#include <QDialog>
#include <QFont>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace plat {

class FontDialog : public QDialog {
public:
    explicit FontDialog(const QFont &initial, QWidget *parent = nullptr);

    // The font chosen: family, point size, bold, italic, underline, strike-out.
    QFont selectedFont() const;

    // The text shown in the sample box.
    static QString sampleText();

    QListWidget *familyList = nullptr;
    QLineEdit *familyEdit = nullptr;
    QListWidget *styleList = nullptr;
    QLineEdit *sizeEdit = nullptr;
    QListWidget *sizeList = nullptr;
    QCheckBox *strikeOutBox = nullptr;
    QCheckBox *underlineBox = nullptr;
    QLabel *sample = nullptr;

private:
    void showSample();
};

// A font of ours as a QFont (name, points, the four styles) and back; the
// colour, which a QFont does not hold, is given.
QFont toQFont(const TFont &font);
TFont fromQFont(const QFont &font, TColor color);

// Shows the font dialog ("FontDialog1") on start; the chosen font keeps
// start's colour. Nothing when cancelled.
std::optional<TFont> ChooseFont(QWidget *parent, const TFont &start);

} // namespace plat
