#pragma once
// What the 1D and 2D barcode dialogs do alike: the symbology list, the
// colour picks, the preview panel, the button row, the help file and
// writing the preview as a picture.
#include "platform/Color.h"

#include <QRect>
#include <QString>
#include <functional>
#include <utility>

class ColorSwatch;
class QComboBox;
class QDialog;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace plat {
class BarcodeControl;
class Component;
class ControlContainer;
class GraphicControl;
}

// The dialog's window: a title with a system menu and a close button.
Qt::WindowFlags BarcodeDialogFlags();

// Adds the symbology names typeName(0), typeName(1), ... up to the first
// empty one.
void FillBarcodeTypes(QComboBox *box, QString (*typeName)(int));

// A colour pick: a flat caption button and a swatch showing color; both
// run click.
std::pair<QPushButton *, ColorSwatch *> MakeColorPick(QWidget *box, const QString &labelName, const QString &caption,
                                                      const QRect &labelRect, const QString &swatchName,
                                                      const QRect &swatchRect, plat::TColor color);
void OnColorPick(QWidget *context, QPushButton *label, ColorSwatch *swatch, const std::function<void()> &click);
// Runs the colour dialog on the swatch's colour; true (and the swatch set)
// on OK.
bool ChooseSwatchColor(QWidget *owner, ColorSwatch *swatch);

// The preview panel at bounds inside box, and the preview object (named
// name) on it at the panel's size.
plat::ControlContainer *MakePreviewPanel(plat::Component *owner, QWidget *box, const QRect &bounds);
void PlaceInPreview(plat::GraphicControl *object, const QString &name, plat::ControlContainer *panel);

// The row at y: "도움말" and "저장" on the left, "확인" (default) at okLeft
// and "취소" beside it.
struct BarcodeDialogButtons {
    QPushButton *help, *save, *ok, *cancel;
};
BarcodeDialogButtons MakeBarcodeDialogButtons(QWidget *dialog, int y, int okLeft);

// Escape closes the dialog with Cancel; true when the key was Escape.
bool CancelOnEscape(QDialog *dialog, QKeyEvent *event);

// Opens the help file Label.dat names under [Help] key.
void OpenBarcodeHelp(const QString &key);

// Asks for a file name with the filters of Label.dat [SaveBarcode] and hands
// it with the 1-based filter index to save.
void AskBarcodePictureName(QWidget *owner, bool confirmOverwrite, const std::function<void(const QString &, int)> &save);

// Writes what the control holds: a name without extension gets ".bmp" for
// filter index 1 and ".emf" for 2; ".emf" and ".bmp" (exactly) are written,
// any other extension writes nothing. False when nothing was written.
bool SaveBarcodePicture(plat::BarcodeControl &control, QString fileName, int filterIndex);
