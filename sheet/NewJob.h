#pragma once
// The new-job dialog: the sheet catalogue as a tree of product kinds and
// sheet codes filtered by paper, a gallery of thumbnails of the sheets of the
// chosen product or code, a search by code, and the chosen stock handed to the
// caller in inches.
#include "platform/db/Query.h"
#include "sheet/LabelSize.h"
#include "sheet/SheetCatalogueSource.h"
#include "sheet/SheetPicture.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TQV_LabelBtn;
class TQV_LabelCode;

// Colour of a catalogue C_Code text: the text-to-colour rule, then red and
// blue exchanged ("$00RRGGBB" gives red RR). Throws plat::ConvertError when
// the text is no colour.
plat::TColor CatalogueSheetColor(const QString &text);

// Fills rec from the current row of a catalogue data set: millimetres divided
// by 25.4 into inches, the colour by CatalogueSheetColor, the shape by its
// text (an unknown text leaves rec.Shape). Throws plat::ConvertError when a
// number column does not read as a number.
void FillLabelSizeFromRow(TLabelSize &rec, const plat::db::DataSet &row);

// Copies a record into the stock of a work label; the colour is white when the
// product is fileLabelKind. LabelsPerSheet, MeasureUnit and C_Code stay.
void CopyLabelSize(const TLabelSize &rec, TQV_LabelSize &target, const QString &fileLabelKind);

// Background artwork of the stocks that have one ("V4406", "V4407"): a
// picture of RESOURCE.DLL ("SHEET_" + code); empty for other stocks or when
// the picture is missing.
SheetPicture StockBackArtwork(const QString &labelCode);

class TNewJobFrm : public QDialog {
    Q_OBJECT
public:
    // catalogue: where the sheets come from (none: the dialog lists nothing).
    explicit TNewJobFrm(QWidget *parent = nullptr, SheetCatalogueSource *catalogue = DefaultSheetCatalogue());
    ~TNewJobFrm() override;

    // Controls ---------------------------------------------------------------
    QGroupBox *GroupBox1;         // "제품코드"
    QLineEdit *Edt_Search;
    QPushButton *Btn_Search;
    QGroupBox *GroupBox2;         // "제품분류"
    QComboBox *Cbo_PaperType;
    QTreeWidget *Tree_LabelCode;
    QLabel *lbl_LabelCode;
    QScrollArea *ScrollBox1;
    QLabel *Lbl_Hint;
    TQV_LabelBtn *Btn_OK;
    TQV_LabelBtn *Btn_Sample;     // "취소"
    TQV_LabelBtn *Btn_Help;
    TQV_LabelBtn *Btn_Modify;
    TQV_LabelBtn *Btn_SampleLabel;
    TQV_LabelBtn *Btn_User;
    // Background artwork of the stocks V4406 and V4407.
    SheetImage emf_1;
    SheetImage emf_2;
    plat::db::Query NewJobSpecQuery;
    plat::db::Query Query1;

    // State --------------------------------------------------------------
    bool SampleChosen = false;
    QString ChosenSampleFile;
    // Set by the caller before showing: the event page may come up when the
    // dialog becomes active.
    bool ShowEvent = false;
    QString LabelDatFile;

    // Windows of the program above this layer; unset ones do nothing.
    // Sample wizard, searching for searchCode when it is not empty; true with
    // the chosen document in fileName when it closed with OK.
    std::function<bool(QWidget *owner, const QString &searchCode, QString &fileName)> OnSampleWizard;
    // Help window on the address, shown modally.
    std::function<void(QWidget *owner, const QString &url)> OnHelpWindow;
    // Event window, shown modally.
    std::function<void(QWidget *owner)> OnEventPage;

    // Result --------------------------------------------------------------
    // False (target untouched) when no thumbnail is selected; else copies the
    // selected sheet by CopyLabelSize.
    bool GetSelectedLabelSize(TQV_LabelSize &LabelSize) const;
    // The first thumbnail whose outer bevel is lowered; nullptr when none.
    TQV_LabelCode *FindSelectedSheet() const;
    // The thumbnails of the gallery, in creation order.
    QList<TQV_LabelCode *> Thumbnails() const;
    QWidget *galleryContents() const { return m_gallery; }

    // Handlers ----------------------------------------------------------
    void FormShow();
    void FormActivate();
    void Tree_LabelCodeClick();
    // Enter in the tree: toggles the node and shows its gallery.
    void Tree_LabelCodeEnter();
    void Cbo_PaperTypeChange();
    void Btn_SearchClick();
    void Btn_OKClick();
    void Btn_ModifyClick();
    void Btn_UserClick();
    void Btn_HelpClick();
    void Btn_SampleLabelClick();

    // Selects the first node (tree order) whose text contains text, ignoring
    // case, and shows its gallery; the not-found message otherwise.
    void SelectProductNode(const QString &text);
    // Selects a thumbnail as a mouse press on it does.
    void SelectSheet(TQV_LabelCode *sheet);
    // After the sheet editor stored a row: the tree and gallery of its code.
    void ShowSavedSheet(const QString &code);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormCreate();
    void FillPaperList();
    void FillLabelTree();
    void ShowSheetGallery(QTreeWidgetItem *node);
    void ClearGallery();
    void RunSampleWizard(const QString &code);
    QString paper() const;
    QString iniText(const QString &section, const QString &key) const;
    void showHint(const QString &key);

    SheetCatalogueSource *m_catalogue;
    QWidget *m_gallery;
};
