#pragma once
// The font dialog of the programs: family, style, size and effects, with
// Korean captions and a Korean sample. The styles offered are the four a
// text keeps (regular, italic, bold, bold italic), named in Korean whatever
// names the font itself gives them.
#include <QDialog>
#include <QFont>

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

} // namespace plat
