/*
 * Builds the pieces the barcode dialogs share and runs their common steps. The widget makers
 * create controls on a given parent at fixed rectangles. MakeColorPick and OnColorPick tie a
 * caption button and a swatch to one click action, and ChooseSwatchColor runs the colour dialog
 * for a swatch. Saving takes two steps: AskBarcodePictureName gets a file name and a filter index
 * from the user and passes them to a callback, which can hand them to SaveBarcodePicture.
 */
#include "objects/BarcodeDialogs.h"

#include "objects/ColorSwatch.h"
#include "platform/BarcodeControl.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/GraphicControl.h"
#include "platform/IniFile.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Common.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>

Qt::WindowFlags BarcodeDialogFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void FillBarcodeTypes(QComboBox *box, QString (*typeName)(int))
{
    // At most 101 names are added, for indices 0 to 100; if typeName(0) is already empty, the box
    // gets nothing.
    for (int i = 0; i <= 100; ++i) {
        const QString name = typeName(i);
        if (name.isEmpty())
            break;
        box->addItem(name);
    }
}

std::pair<QPushButton *, ColorSwatch *> MakeColorPick(QWidget *box, const QString &labelName, const QString &caption,
                                                      const QRect &labelRect, const QString &swatchName,
                                                      const QRect &swatchRect, plat::TColor color)
{
    auto *label = MakeFormControl<QPushButton>(box, labelName, caption, labelRect);
    label->setFlat(true);
    auto *swatch = new ColorSwatch(box, swatchName, swatchRect);
    swatch->setColor(color);
    return {label, swatch};
}

void OnColorPick(QWidget *context, QPushButton *label, ColorSwatch *swatch, const std::function<void()> &click)
{
    // With context as the receiver, Qt drops this connection when context is destroyed.
    QObject::connect(label, &QPushButton::clicked, context, click);
    swatch->onClick = click;
}

bool ChooseSwatchColor(QWidget *owner, ColorSwatch *swatch)
{
    // The dialog starts at the swatch's colour; on cancel the swatch keeps that colour.
    QColorDialog dialog(plat::toQColor(swatch->color()), owner);
    if (plat::runModal(dialog) != plat::mrOk)
        return false;
    swatch->setColor(plat::fromQColor(dialog.currentColor()));
    return true;
}

plat::ControlContainer *MakePreviewPanel(plat::Component *owner, QWidget *box, const QRect &bounds)
{
    auto *panel = new plat::ControlContainer(owner);
    panel->setName(QStringLiteral("PreviewPanel"));
    panel->createWidget(box);
    panel->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return panel;
}

void PlaceInPreview(plat::GraphicControl *object, const QString &name, plat::ControlContainer *panel)
{
    object->setName(name);
    object->SetParent(panel);
    object->SetBounds(0, 0, panel->Width(), panel->Height());
}

BarcodeDialogButtons MakeBarcodeDialogButtons(QWidget *dialog, int y, int okLeft)
{
    BarcodeDialogButtons b;
    // The buttons are 80 x 28 with 8-pixel gaps: help at 8, save at 96, and cancel 88 past okLeft,
    // so an okLeft of 300 puts cancel at 388.
    b.help = MakeFormControl<QPushButton>(dialog, QStringLiteral("Button1"), QStringLiteral("도움말"), QRect(8, y, 80, 28));
    b.save = MakeFormControl<QPushButton>(dialog, QStringLiteral("saveBtn"), QStringLiteral("저장"), QRect(96, y, 80, 28));
    b.ok = MakeFormControl<QPushButton>(dialog, QStringLiteral("Tz_BitBtn1"), QStringLiteral("확인"), QRect(okLeft, y, 80, 28));
    b.ok->setDefault(true);
    b.cancel = MakeFormControl<QPushButton>(dialog, QStringLiteral("Tz_BitBtn2"), QStringLiteral("취소"),
                                            QRect(okLeft + 88, y, 80, 28));
    return b;
}

bool CancelOnEscape(QDialog *dialog, QKeyEvent *event)
{
    // Other keys return false, so the caller can go on handling them.
    if (event->key() != Qt::Key_Escape)
        return false;
    dialog->done(plat::mrCancel);
    return true;
}

void OpenBarcodeHelp(const QString &key)
{
    // The value of the help key in Label.dat, or "0" when it has none, is the file that gets
    // opened.
    OpenProgramFile(plat::IniFile::forProgramFile(QStringLiteral("Label.dat"))
                        .readString(QStringLiteral("Help"), key, QStringLiteral("0"), plat::IniFile::ProfileBufferSize));
}

void AskBarcodePictureName(QWidget *owner, bool confirmOverwrite, const std::function<void(const QString &, int)> &save)
{
    const QString filter = plat::IniFile::forProgramFile(QStringLiteral("Label.dat"))
                               .readString(QStringLiteral("SaveBarcode"), QStringLiteral("OpenBarcodeFilter"),
                                           QStringLiteral("0"), plat::IniFile::ProfileBufferSize);
    QFileDialog dialog(owner);
    plat::setUpFileDialog(dialog, true, filter);
    // Without confirmOverwrite, the dialog lets the user choose an existing file without asking.
    if (!confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString chosen = plat::chosenFile(dialog);
    if (!chosen.isEmpty())
        save(chosen, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
}

bool SaveBarcodePicture(plat::BarcodeControl &control, QString fileName, int filterIndex)
{
    // Only a name with no suffix gets one; "pic.png" keeps its suffix and is then not written.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        if (filterIndex == 1)
            fileName += QStringLiteral(".bmp");
        else if (filterIndex == 2)
            fileName += QStringLiteral(".emf");
    }
    // The test is case-sensitive, so "pic.EMF" matches neither check and returns false.
    if (fileName.endsWith(QLatin1String(".emf"), Qt::CaseSensitive))
        return control.SaveEmf(fileName);
    if (fileName.endsWith(QLatin1String(".bmp"), Qt::CaseSensitive))
        return control.SaveBitmap(fileName);
    return false;
}
