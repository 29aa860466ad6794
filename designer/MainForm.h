#pragma once
// The main window of Vellora: menus, tool bars, the rulers and the work space
// holding the open label document (one work label, a master page and label
// pages of panels), the zoom, and the window's life cycle.
#include "datalist/SendDBName.h"
#include "desktop/ObjectCommands.h"
#include "desktop/FileDialogRequest.h"
#include "desktop/InPlaceMemo.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/PageControl.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_Common.h"
#include "sheet/SheetObject.h"

#include <QCursor>
#include <QMainWindow>
#include <QPointer>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QIODevice;
class QKeyEvent;
class QComboBox;
class QCursor;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TQV_ShapeTable;
class TDBAdminFrm;
class QRubberBand;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
class THRuler;
class TVRuler;
class TQV_HistoryList;
class TQV_LabelSize;
class TQV_TextEdit;
class TQV_GuideLabel;
class TQV_DBImage;
class TQV_WorkLabel;
class TStretchHandle;
class TQV_WorkSpace;
class TQV_DBGrid;
class TDBModule;
class TPrintFrm;
namespace plat {
class PrintSink;
}

int IntMin(int a, int b);
int IntMax(int a, int b);

// A page control of the main window as the work label reads it.
class TMainPageControl : public plat::TPageControl, public ISheetPageControl {
public:
    using plat::TPageControl::TPageControl;
    int PageCount() const override { return plat::TPageControl::PageCount(); }
    int PanelCount(int page) const override;
    plat::ControlContainer *Panel(int page, int index) const override;
};

// What the main window needs of the new-job dialog.
class NewJobSeam {
public:
    virtual ~NewJobSeam() = default;
    // Shows the dialog modally; true when the user confirmed a choice.
    virtual bool Execute(bool firstRun) = 0;
    // Path of the sample document chosen, empty when a sheet was chosen.
    virtual QString SampleDocument() const { return {}; }
    virtual bool GetSelectedLabelSize(TQV_LabelSize &labelSize) = 0;
    // Background artwork of the stocks that have one (V4406, V4407); the
    // work label keeps its own when there is none.
    virtual void CopyBackImage(TQV_WorkLabel &workLabel) { (void)workLabel; }
};

// The new-job dialog of the program behind the seam.
std::unique_ptr<NewJobSeam> MakeNewJobDialog(QWidget *owner);
// Connects the new-job dialog's help, sample wizard and event page to
// their windows.
void WireNewJobWindows(class TNewJobFrm &dialog);

class TMainForm : public QMainWindow, public plat::Component {
public:
    // Builds the window and runs FormCreate.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;
    QString className() const override { return QStringLiteral("TMainForm"); }

    // ---- seams filled by later units ----
    // Makes the new-job dialog; without one NewLabelSheet counts as cancelled.
    std::function<std::unique_ptr<NewJobSeam>(TMainForm *)> NewJobDialogFactory;
    // Reads a document (path empty: ask for one). Without it nothing opens.
    std::function<void(TMainForm *, const QString &path)> OpenDocumentHandler;
    // Writes the document after the save question was answered Yes; true
    // when saved. Without it nothing is written and the close is refused.
    std::function<bool(TMainForm *)> WriteDocumentHandler;
    // The open and save dialogs (tests answer them); empty: cancelled.
    std::function<QString(TMainForm *, const FileDialogRequest &)> FileDialogHandler;
    // A temporary data list (barcode: the barcode list) was copied beside the
    // document; switched: the main window's list now names the copy, so its
    // table is to be pointed at it.
    std::function<void(bool barcode, const QString &copy, bool switched)> DataListCopied;
    // Width of the sheet tool window (0 while it does not exist).
    int SheetToolWindowWidth = 0;
    // Command-line arguments for the first action (arguments after the program).
    QStringList CommandLineArguments;

    // ---- life cycle ----
    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void FormActivate();
    void FormDeactivate();
    // Saves the history and asks to save a modified document; false refuses
    // the close.
    bool FormClose();
    void FormDestroy();
    void LoadCaptions();
    // delta < 0: towards the user.
    void WMMouseWheel(int delta);
    void mnTopToolsClick();
    void mnStyleToolsClick();
    void mnLeftToolsClick();

    // ---- document commands ----
    void newBtnClick();
    void OpenDocument(const QString &path = {});
    void QV_HistoryList1Click(const QString &fileName);
    // The save flow's question (answer stored in LastSaveAnswer) and the
    // writing seam.
    void SaveDocument();
    void SaveBtnClick();
    void N11Click(); // 끝내기
    // Change of stock keeping the design and the data lists.
    void N3Click();
    void OpenBtnClick();
    void N4Click() { OpenBtnClick(); }
    void N5Click();
    void N6Click();
    // The save flow after its question: the save dialog when there is no
    // path (or in save-as mode), the overwrite question, writing. True when
    // the document was written.
    bool SaveDocumentFile();
    // Writes the document (the auto-save file goes once the document is
    // saved elsewhere); true when written.
    bool SaveToFile(const QString &path);
    // Writes the whole document through a temporary file renamed over path;
    // a failure shows the save error and leaves any old file whole.
    bool WriteDocumentFile(const QString &path);
    // Reads a document; on any failure shows the message and leaves the
    // open document, its path and its flags as they were.
    bool ReadDocumentFile(const QString &path);
    // A document of the older layout (first integer 0 to 2004): its objects
    // converted onto label 1 of a fresh page; a damaged file changes nothing.
    bool ReadLegacyDocument(const QString &path, const QByteArray &bytes);
    // The open command's steps (the default OpenDocumentHandler).
    void OpenDocumentFile(const QString &path);
    void AutoSaveTimerTimer();
    // Re-reads the stock in the sheet catalogue by its code.
    void LookUpSheetCatalogue();

    // ---- document model ----
    void NewLabelSheet();
    void ResetPages();
    void CreateMasterPage();
    void CreateMasterPanel(plat::TTabSheet *sheet);
    void AddLabelPage();
    void CreateLabelPanels(plat::TTabSheet *sheet);
    void DeleteCurrentPage();
    void DeleteLabelPages();
    void DeleteMasterPages();
    void RepairAllPages();
    void RepairPagePanels(plat::TTabSheet *sheet);
    void RelayoutLabelPanels();
    plat::ControlContainer *GetLabelPanel(int labelNumber, bool master);
    void SwitchLabel(int16_t label, int16_t page);
    void StoreWorkSpaceObjects();
    void LoadPanelObjects(bool reflow);
    void RefreshLabels();
    void ClearPanel(plat::ControlContainer *panel);
    void ClearPageObjects(bool master);
    void ClearWorkSpace();
    void LoadSpecialOffsets();
    void ShowSheetCaption();
    void ShowStatusBar();
    bool HasWorkSpaceObjects() const;
    bool CheckLabelChosen();
    void EnableDocumentMenus(bool on);
    QString SheetCaption() const { return m_sheetCaption; }
    // Panel i of the status bar.
    QString StatusPanelText(int index) const;

    // ---- zoom and layout ----
    // Applies the zoom in the box; false when it was refused.
    bool ZoomPercentBoxChange();
    void ZoominBtnClick();
    void ZoomOutBtnClick();
    // Puts a text such as "140 %" into the box and applies it.
    void ChooseZoom(const QString &text);
    void ApplyZoom(int zoom);
    void FitWorkSpaceToLabel(TQV_WorkLabel *workLabel);
    void PlaceRulers();
    int MmToPixels(double mm) const;
    double PixelsToMm(int pixels) const;
    void KeepAllPictureAspects();
    void WorkSpaceMouseWheel(int delta);

    // ---- editing on the work space (MainFormEdit.cpp) ----
    // The selection frame on the work space.
    TStretchHandle *StretchHandle1 = nullptr;
    // Armed tool: 0 none, else the TObjectTypeCode of the kind the next
    // rubber band creates.
    int ToolCode = 0;
    bool RubberBandActive = false;
    // Start and end in the coordinates of the control pressed.
    QPoint RubberStart, RubberEnd;
    plat::GraphicControl *RubberSender = nullptr;
    // Any pointer movement over the selection frame since its last release.
    bool HandleMoved = false;
    // The number in the style bar's size box (points at 100 %).
    int FontSizeBoxValue = 10;
    // Takes one undo snapshot; filled by the undo unit.
    std::function<void(TMainForm *)> UndoSnapshotHandler;
    void TakeUndoSnapshot();

    // Mouse handlers: objects get SelectObj, WorkSpaceMouseMove and
    // WorkSpaceMouseUp; the work space content and the work label the
    // work-space ones and WorkSpaceClick.
    void SelectObj(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift, int x, int y);
    void WorkSpaceMouseDown(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift, int x,
                            int y);
    void WorkSpaceMouseMove(plat::GraphicControl *sender, plat::TShiftState shift, int x, int y);
    void WorkSpaceMouseUp(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift, int x,
                          int y);
    void WorkSpaceClick(plat::GraphicControl *sender);
    void StretchHandle1MouseMove(plat::GraphicControl *sender, plat::TShiftState shift, int x, int y);
    void StretchHandle1MouseUp(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                               int x, int y);
    void StretchHandle1KeyDown(plat::GraphicControl *sender, uint16_t &key, plat::TShiftState shift);
    void StretchHandle1DblClick(plat::GraphicControl *sender);
    // Gives a design object on the work space the three object handlers.
    void WireObject(plat::GraphicControl *object);
    void WireWorkLabel();
    // A child of the work space that is not a panel, the work label or the
    // selection frame.
    bool IsDesignObject(const plat::GraphicControl *c) const { return isModelObject(c); }
    // Runs f with c at its 100 % bounds and font (as a panel holds it) when
    // it lies on the work space at another zoom, then puts it back.
    void AtFullSize(plat::GraphicControl &c, const std::function<void()> &f);

    // Selection.
    plat::GraphicControl *FirstSelected() const;
    QList<plat::GraphicControl *> Selection() const;
    void SelectAll();
    // rect in work-space content coordinates, normalised.
    void SelectInRubberBand(const QRect &rect);
    void DeleteSelection();
    void StackSelection(bool toFront);
    void StepSelection(bool forward);
    void LockSelection(bool lock);
    // Grid snap of the frame: 8-pixel steps or none.
    void SetGridSnap(bool on);
    bool GridSnap() const;
    void EnableLineGap(bool on);
    void EnableShapeCombo(bool on);
    bool LineGapEnabled = false;
    bool ShapeComboEnabled = false;
    // Commands of the edit menu and the style bar.
    void mnDeleteClick();
    void bringToFrontBtnClick();
    void sendToBackBtnClick();
    void toBringBtnClick();
    void toBackBtnClick();
    QAction *N18 = nullptr, *mnDelete = nullptr, *N58 = nullptr, *N59 = nullptr, *N60 = nullptr, *N61 = nullptr,
            *mnLock = nullptr, *mnUnlock = nullptr, *mnGridSnap = nullptr, *N30 = nullptr;

    // Drawing tools.
    void TextBtnClick();
    // Creates a text box in the rectangle (content coordinates) and opens
    // its edit with the placeholder line.
    void CreateTextBox(const QPoint &start, const QPoint &end);

    // ---- serial numbers (MainFormEdit.cpp) ----
    // Insert menu item "일련번호".
    QAction *N35 = nullptr;
    // Creates a serial number through its dialog at a random place.
    void SerialNoBtnClick();
    // Runs the serial number dialog; on OK a serial number with the dialog's
    // settings is put at start (height from the rectangle) and selected,
    // unless its text is empty.
    void CreateSerialNumber(const QPoint &start, const QPoint &end);
    // ---- end of serial numbers ----

    // ---- free shapes, gradient boxes and word art (MainFormShapes.cpp) ----
    // Insert menu items: "그라데이션", "워드아트", "직선", "원형", "타원형",
    // "사각형", "둥근사각형"; Format menu: the line width dialog.
    QAction *N34 = nullptr, *N27 = nullptr, *N37 = nullptr, *N38 = nullptr, *N39 = nullptr, *N40 = nullptr,
            *N41 = nullptr, *muUseLine = nullptr;
    // The shape kind the armed shape tool draws (a TQVMultiShapeType).
    int ShapeKind = 0;
    // Colours of the style bar's fill and line buttons.
    plat::TColor FillColorBtnColor = plat::clWhite;
    plat::TColor LineColorBtnColor = plat::clBlack;
    void buildShapeTools();
    // Arms tool 29 for a shape kind.
    void ArmShapeTool(int kind);
    void grdtBtnClick();
    void WordArtBtnClick();
    // Creation routines (rectangle in work-space content coordinates).
    void CreateShape(const QPoint &start, const QPoint &end);
    void CreateGradient(const QPoint &start, const QPoint &end);
    void CreateWordArt(const QPoint &start, const QPoint &end);
    // The property dialog of a shape, gradient box or word art; false for
    // other kinds.
    bool EditShapeObject(plat::GraphicControl *object);
    // The line width dialog for the selection.
    void muUseLineClick();
    // ---- end of free shapes, gradient boxes and word art ----
    // ---- text box dialog, special characters, curved labels (MainFormEdit.cpp) ----
    // Insert menu items "곡선 글자" and "문자표".
    QAction *mnOstrelLabel = nullptr, *mnCharTable = nullptr;
    // The text box dialog for the first selected text box; OK writes it back
    // between two undo snapshots and the selection is cleared.
    void miPropertyClick();
    // The special-character table; on OK its characters replace the open
    // edit's selection.
    void mnCharTableClick();
    void SpecialCharClick() { mnCharTableClick(); }
    // Creates a curved label through its dialog in the middle of the label.
    void OstrelLabelBtnClick();
    // Runs the curved label dialog; on OK a curved label with its lines is
    // put in the rectangle and selected.
    void CreateOstrelLabel(const QPoint &start, const QPoint &end);
    // The curved label dialog for the first selected curved label.
    void OstrelLabelPropertyClick();
    // ---- end of text box dialog, special characters, curved labels ----
    // ---- barcodes (MainFormBarcode.cpp) ----
    // Insert menu items "바코드" and "2차원 바코드".
    QAction *N32 = nullptr, *N210 = nullptr;
    // Create a 1D or 2D barcode through its dialog at a random place.
    void BarcodeBtnClick();
    void Barcode2DBtnClick();
    // The object gets the rectangle's bounds and the dialog opens with its
    // own defaults; OK keeps the object with the dialog's settings and
    // selects it, Cancel drops it.
    void CreateBarcode(const QPoint &start, const QPoint &end);
    void Create2DBarcode(const QPoint &start, const QPoint &end);
    // Double-click on a selected barcode: its dialog, loaded from the
    // object; OK copies the dialog back. False for other objects.
    bool EditBarcodeObject(plat::GraphicControl *obj);
    // Adds the barcode tools and menu items (called once at set-up).
    void WireBarcodeTools();
    // ---- end of barcodes ----
    // ---- postal barcodes and zip-code boxes (MainFormZip.cpp) ----
    // Insert menu items "우편번호 바코드" and "우편번호 박스".
    QAction *N33 = nullptr, *mnZipBox = nullptr;
    // The postal barcode at (10, 50) - (310, 70) through its dialog.
    void ZipBtnClick();
    // The zip-code box 150 x 40 around the label's centre.
    void ZipcodeBtnClick();
    // The dialog opens with automatic sizing, start 1 and bar width 1; OK
    // keeps the object (black bars), Cancel drops it.
    void CreatePostalBarcode(const QPoint &start, const QPoint &end);
    // Kept at once: white brush, black pen, frames on.
    void CreateZipCodeBox(const QPoint &start, const QPoint &end);
    // Double-click on a postal barcode or a zip-code box: its dialog; false
    // for other objects.
    bool EditZipObject(plat::GraphicControl *obj);
    // After OK on a zip-code box: the preview goes into the box and the
    // address label under it is made or updated.
    void ApplyPostBoxDialog(class TPostBoxFrm &dlg, class TQV_PostBox *box);
    void WireZipTools();
    // ---- end of postal barcodes and zip-code boxes ----
    // ---- undo and redo (MainFormUndo.cpp) ----
    // Edit menu items "되돌리기" (Ctrl+Z) and "다시하기" (Ctrl+Shift+Z).
    QAction *muUndo = nullptr, *muRedo = nullptr;
    // Slot of the current label's snapshot: 0 to 10.
    uint16_t UndoIndex = 0;
    // Adds the undo items and buttons and fills UndoSnapshotHandler.
    void WireUndo();
    void muUndoClick();
    void muRedoClick();
    void UndoStep();
    void RedoStep();
    // Snapshot file of a step of the current label (page and label 0 for the master).
    QString UndoSnapshotFile(int step) const;
    static QString UndoSnapshotFile(int page, int label, int step);
    void WriteSnapshot(const QString &file);
    void LoadSnapshot(const QString &file);
    void FindUndoSlot();
    void DeleteRedoSnapshots();
    void DeleteUndoFiles();
    void ResetUndo();
    // Label page `page` (1-based) is gone: its snapshots are deleted and
    // those of the pages after it follow their page's new number.
    void DropPageSnapshots(int page);
    // A label whose snapshots are kept: page and label numbers, 0 and 0 for the master.
    struct UndoLabel {
        int page = 0, label = 0;
        bool operator==(const UndoLabel &) const = default;
    };
    UndoLabel CurrentUndoLabel() const;
    // Label `labelNumber` of the current page (0: the current label), or the master.
    UndoLabel UndoLabelOf(int labelNumber) const;
    // Every label of every label page.
    QList<UndoLabel> AllUndoLabels() const;
    plat::ControlContainer *UndoPanel(UndoLabel l) const;
    // Number of the last snapshot a label has (0: none).
    static int LastLabelSnapshot(UndoLabel l);
    // Writes a label's panel as the snapshot after `step` (the oldest one
    // dropped beyond ten); false when the step already holds that state.
    bool AppendLabelSnapshot(UndoLabel l, int &step);
    // When no snapshot holds the state the current label is at (step 0 or
    // its file missing), writes it into the step (at least 1); run whenever
    // the label's objects go onto the work space.
    void EnsureUndoBaseline();
    // Runs a change made straight to label panels; when undoable, it is one
    // undo step of every label listed.
    void ChangeLabelPanels(const QList<UndoLabel> &labels, bool undoable, const std::function<void()> &change);
    // After a change on the work space: the document is modified and, when
    // undoable (the option for its kind), the change is one undo step.
    void RecordEdit(bool undoable);
    // Runs a change on the work space and records it as above, first
    // recording a state that no step holds yet.
    void UndoableEdit(bool undoable, const std::function<void()> &change);
    // ---- end of undo and redo ----
    // ---- clipboard files and apply-to-all (MainFormClipboard.cpp) ----
    // Edit menu items "잘라내기" (Ctrl+X), "복사하기" (Ctrl+C), "붙여넣기" (Ctrl+V).
    QAction *N13 = nullptr, *N14 = nullptr, *N15 = nullptr;
    void WireClipboard();
    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    // Path of a clipboard file in the instance's own temporary folder.
    static QString ClipFile(const QString &name);
    // Replaces a file of the instance's temporary folder (made when missing) as a whole.
    static bool WriteTempFile(const QString &path, const QByteArray &bytes);
    // A panel's record list as written for clipboard files and snapshots;
    // nothing (and the user told) when an object cannot be written.
    static std::optional<QByteArray> PanelRecordBytes(const plat::ControlContainer &panel);
    // False when the copy was refused (nothing written).
    bool CopyToClipFile(const QString &name = {});
    bool WriteSelection(QIODevice &stream, bool at100 = false);
    // False when there is no clipboard file to read.
    void PasteFromClipFile(const QString &name = {});
    void ApplyToAllLabels();
    bool HasDataBoundSelection();
    bool WriteMasterCopy();
    void PasteMasterCopy();
    void CopyLabelContents(int label, bool drag);
    void CutLabelContents(int label);
    void PasteLabelContents(int label, bool drag);
    void PasteToAllLabels();
    void DeleteLabelContents(int label);
    void MoveLabelContents(int fromLabel, int toLabel);
    // ---- end of clipboard files ----
    // ---- sheet tool window and thumbnails (MainFormSheetTool.cpp) ----
    class TprvLabelWorkForm *prvLabelWorkForm = nullptr;
    // View menu item "미리보기화면": shows and hides the tool window.
    QAction *mnPreview = nullptr;
    void WireSheetTool();
    void mnPreviewClick();
    // The tool window after a sheet was chosen or a document read.
    void SheetToolNewSheet();
    void DrawAllThumbnails();
    void DrawPanelThumbnail(plat::ControlContainer *panel, class TThumbnailImage *target, bool specialLayout);
    void DrawThumbnailObjects(plat::ControlContainer *panel, QImage &bitmap, double scale);
    // ---- end of sheet tool window ----
    // ---- help, web pages, update check, samples and tips (MainFormHelp.cpp) ----
    // Help menu items: help, update check, online support, buying, contact, about.
    QAction *N66 = nullptr, *N107 = nullptr, *N108 = nullptr, *N63 = nullptr, *N64 = nullptr, *N67 = nullptr;
    class TTipForm *TipForm = nullptr;
    void WireHelp();
    void HelpBtnClick();
    void HomepageBtnClick();
    void N107Click();
    void N64Click();
    void N108Click();
    void N63Click();
    void N67Click();
    void CDRBtnClick();
    // The help window last opened (it closes itself), or null.
    class THelpForm *HelpWindow() const;
    // The sample wizard, modally; the chosen sample opens as a new untitled document.
    void RunSampleWizard();
    // Opens a sample document as a new untitled document.
    void OpenSampleDocument(const QString &path);
    // Shows or hides the tips window (created on first use).
    void ShowTipWindow(bool show);
    // File menu "샘플 마법사", the tool button MagicBtn and View menu "도움말 팁 화면".
    QAction *N110 = nullptr, *mnHelpTip = nullptr;
    void N110Click();
    void MagicBtnClick();
    void mnHelpTipClick();
    // Start-up: the tips window under the sheet tool window.
    void PlaceTipWindow();
    // ---- end of help ----

    // ---- tables and the table editing panel (MainFormTable.cpp) ----
    // Insert menu item "표만들기".
    QAction *N106 = nullptr;
    // The panel under the design surface and its controls.
    QWidget *Pnl_WeldDivide = nullptr;
    QSpinBox *Spe_Column = nullptr, *Spe_Row = nullptr;
    QToolButton *sb_Weld = nullptr, *sb_Divide = nullptr;
    QRadioButton *Rdo_Column = nullptr, *Rdo_Row = nullptr;
    QCheckBox *Chk_Column = nullptr, *Chk_Row = nullptr;
    QPushButton *Button1 = nullptr;
    // The table the panel works on (null once that table is freed).
    TQV_ShapeTable *EditedTable() const;
    // The table handles the mouse itself (cell-editing mode).
    bool TableCellMode = false;
    void buildTableTools();
    void ShapeTableBtnClick();
    void CreateTable(const QPoint &start, const QPoint &end);
    void ShowTablePanel();
    void HideTablePanel();
    void StartTableCellEditing();
    void miSTPropertyClick();
    void Spe_ColumnChange();
    void Spe_RowChange();
    void sb_WeldClick();
    void sb_DivideClick();
    void Button1Click();
    // The merge and split controls follow the table's WeldDivideFlag; after
    // a move wdNone disables them, after a release it changes nothing.
    void FollowWeldDivideFlag(bool afterMove);
    // ---- end of tables ----
    // ---- pictures (MainFormPicture.cpp) ----
    // Insert menu item "그림".
    QAction *N31 = nullptr;
    // The picture and clip-art tools: a picture file placed at a random place.
    void ImgBtnClick();
    void ClipartBtnClick();
    // A picture or clip art at a random place in the upper left of the label.
    void PlacePicture(bool clipart);
    // Asks for a picture file (starting in the clip-art or picture folder)
    // and places it in the rectangle; no object when cancelled or unreadable.
    void CreatePicture(const QPoint &start, const QPoint &end, bool clipart);
    // Brings the larger scale of the one selected picture down to the smaller.
    void KeepPictureAspect(TQV_DBImage *picture);
    // The picture dialog for a picture object (double-click).
    void EditPicture(TQV_DBImage *picture);
    // The open-picture dialog (tests answer it): a path, empty when cancelled.
    std::function<QString(TMainForm *, const QString &folder)> PictureDialogHandler;
    // ---- end of pictures ----
    // ---- popup menus, cursors and the status bar (MainFormPopup.cpp) ----
    // Kind bits of the selection: each object's kind's menu bit in the kind
    // table (text box 1, 1D barcode 2, 2D barcode 4, postal barcode 8,
    // one-line label 16, word art 32, gradient box 64, free shape 128, serial
    // number 256, picture 512, zip-code box 1024, table 2048).
    static int ObjectKindBit(const plat::GraphicControl *object);
    int SelectionKindBits() const;
    // Picks the popup menu of the selection, sets its lock items and shows
    // it at the pointer.
    void ChoosePopupMenu();
    QMenu *ChoosePopupMenuFor(int kindBits);
    // Shows a popup menu; tests may take it instead.
    std::function<void(QMenu *, const QPoint &)> PopupHandler;
    QMenu *PopupMenu = nullptr;
    QMenu *pmTextEdit = nullptr, *pmBarcode = nullptr, *pmShape = nullptr, *pmDBImage = nullptr,
          *pmShapeTable = nullptr, *pmDefault = nullptr, *pmGradient = nullptr, *pmRulerType = nullptr;
    QAction *miLock = nullptr, *miUnLock = nullptr, *miBLock = nullptr, *miBUnLock = nullptr, *miSLock = nullptr,
            *miSUnLock = nullptr, *miImgLock = nullptr, *miImgUnLock = nullptr, *miSTLock = nullptr,
            *miSTUnLock = nullptr, *miDLock = nullptr, *miDUnLock = nullptr;
    QAction *miProperty = nullptr, *miSProperty = nullptr, *miSTProperty = nullptr, *N84 = nullptr,
            *N75 = nullptr, *MenuItem15 = nullptr, *pmnSolid = nullptr, *pmnDot = nullptr, *pmnDash = nullptr,
            *N105 = nullptr, *miResizeToLabelSize = nullptr, *miAlignToLabelCenter = nullptr;
    QAction *pmMM = nullptr, *pmInch = nullptr, *mnInch = nullptr, *mnMilimeter = nullptr;
    // Table cell mode of the table unit; without it the table's item does nothing.
    std::function<void(TMainForm *)> TableCellModeHandler;
    void miSPropertyClick();
    // The picture dialog of the picture unit for a double-clicked picture.
    std::function<void(TMainForm *, plat::GraphicControl *)> PicturePropertyHandler;
    void StretchHandle1MouseDown(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                                 int x, int y);
    // Cursors "Cur/<name>.cur" beside the program.
    void SetToolCursor(const QString &name);
    void RestoreWorkSpaceCursor();
    // A new object made by a tool: placed on the work space, framed and
    // recorded for undo.
    void KeepCreatedObject(plat::GraphicControl *object);
    // The end of a tool that makes an object through a dialog: the tool is
    // released and the work space shows the arrow again.
    void EndCreationTool();
    void ShowHoverCursor(const QString &name);
    // The cursor last loaded into the custom slot (null when the file was missing).
    const QCursor *CustomCursor() const { return m_customCursor.get(); }
    QString CustomCursorName;
    void ShowPointerPosition(int x, int y);
    void TrackRulerGuides();
    void ToggleRulerUnit();
    void pmMMClick(QAction *item);
    void ResetToolButtonStates();
    QWidget *ShapeHline = nullptr, *ShapeVline = nullptr;
    void buildPopupMenus();
    // ---- end of popup menus, cursors and the status bar ----
    // ---- style bar (MainFormStyle.cpp) ----
    QFontComboBox *FontName = nullptr;
    QComboBox *FontSize = nullptr, *ShapeComboBox = nullptr;
    QDoubleSpinBox *LineGapBtn = nullptr;
    QMenu *LineMenu = nullptr, *LineStyleMenu = nullptr;
    QAction *muNotLine = nullptr, *muLine1 = nullptr, *muLine2 = nullptr, *muLine3 = nullptr, *muLine4 = nullptr,
            *muSolidLine = nullptr, *muDotLine = nullptr, *muDashLine = nullptr, *N49 = nullptr, *N50 = nullptr,
            *N51 = nullptr, *mnFontStyle = nullptr;
    bool StyleBoxActive = false;
    bool FontShown = false;
    bool LineGapTyping = false;
    // The colour dialog (tests answer it); invalid: cancelled.
    std::function<std::optional<plat::TColor>(TMainForm *, plat::TColor)> ColorDialogHandler;
    // The font dialog (tests answer it); nullopt: cancelled.
    std::function<std::optional<plat::TFont>(TMainForm *, const plat::TFont &)> FontDialogHandler;
    plat::TColor FontColorBtnColor = plat::clBlack;
    void buildStyleBar();
    void FontNameChange();
    void FontSizeChange();
    void ToggleFontStyle(plat::TFontStyle style);
    void ShowFontStyle(const plat::TFont &font);
    void SetTextAlignment(int alignment);
    void ShowTextAlignment(int alignment);
    void FontColorBtnClick();
    void FillColorBtnClick();
    // The colour dialog for a fill or line colour button: the chosen colour
    // is shown on the button and set on every selected object.
    void ApplyPickedColor(plat::TColor &buttonColor, const QString &button,
                          bool (*setter)(plat::Component *, plat::TColor));
    void LineColorBtnClick();
    void LineThickBtnClick();
    void LineStyleBtnClick();
    void muLine2Click(QAction *item);
    void ApplyLineStyle(plat::TPenStyle style, QAction *item);
    // Gives each selected object a style (change answers whether it changed
    // the object); one undo step when any changed.
    void restyleSelection(const std::function<bool(plat::GraphicControl *)> &change);
    void LineGapBtnChange();
    void ApplyLineGap();
    void LoadShapeKinds();
    void ShowShapeKind(int kind);
    void ShapeComboBoxChange();
    void mnFontStyleClick();
    // Fills the style bar from a clicked object.
    void ShowObjectStyle(plat::GraphicControl *object);
    // The font and colour buttons show their colours.
    void ShowColorButtons();
    // The font name and size boxes from label.dat [FontName]; a key that is
    // missing keeps what the box shows.
    void LoadStyleBoxFont();
    // ---- end of style bar ----
    // ---- arrange commands (MainFormArrange.cpp) ----
    QAction *mnObjLeftAlign = nullptr, *mnObjRightAlign = nullptr, *mnObjTopAlign = nullptr,
            *mnObjBottomAlign = nullptr, *mnObjLRCenterAlign = nullptr, *mnObjTBCenterAlign = nullptr,
            *N901 = nullptr, *N902 = nullptr, *N53 = nullptr, *N54 = nullptr, *mnGaro = nullptr, *mnSero = nullptr;
    // The orientation carrying the check mark.
    bool Landscape = true;
    bool CheckMultiSelection();
    void AlignSelection(TObjAlign how);
    void RotateSelection(bool toLeft);
    // Turns or mirrors a picture object's bitmap; false when it holds none.
    std::function<bool(TMainForm *, plat::GraphicControl *, bool rotate, bool leftOrHorizontal)> PictureTurnHandler;
    // A picture object's own pixel size (empty when unknown).
    std::function<QSize(const plat::GraphicControl *)> PictureSizeHandler;
    void FlipSelection(bool leftRight);
    void SwapOrientation();
    void ShowOrientation(bool landscape);
    void ChooseOrientation(bool landscape);
    void ResizeToLabelSize();
    void AlignToLabelCenter();
    void OriginalPictureSize();
    void buildArrangeCommands();
    // ---- end of arrange commands ----
    // ---- options and skins (MainFormOptions.cpp, MainFormSkin.cpp) ----
    // File menu item "환경설정"; View menu submenu "스킨" with SKIN1 .. SKIN10
    // (Tag 1 to 10) and "기본스킨" (Tag 13).
    QAction *mnProperty = nullptr;
    QMenu *mnSkin = nullptr;
    QList<QAction *> SkinItems;
    // The skin worn now (13: none).
    int CurrentSkin = 13;
    // Tiles of the tool bars are loaded only while set (start-up).
    bool TileLoadAllowed = false;
    void buildOptionCommands();
    void buildSkinMenu();
    void buildZoomMenus();
    // Start-up: the button pictures, then the skin remembered in Label.dat
    // with tile set 3 on the tool bars.
    void ApplyStartSkin();
    // The options dialog; on OK its values become the program's options.
    void mnPropertyClick();
    void LoadToolBarTiles(int tileSet);
    void ApplySkin(int skin);
    // A skin item of the View menu: remembered in Label.dat and worn.
    void Skin_1Click(QAction *item);
    // ---- end of options and skins ----

    // In-place text editing.
    void BeginTextEdit(TQV_TextEdit *box);
    void CommitTextEdit();
    void FinishTextEdit();
    // Recomputes both line lists of a box through a hidden memo.
    void RewrapTextBox(TQV_TextEdit *box);
    bool TextEditActive() const { return m_editMemo != nullptr; }
    QPlainTextEdit *TextEditMemo() const { return m_editMemo; }
    TQV_TextEdit *EditedBox() const { return m_editedBox; }
    QDateTime TextEditStartTime;
    bool PlaceholderFlag = false;
    bool TextChangedFlag = false;

    // ---- printing and preview (MainFormPrint.cpp) ----
    // Grids of the data list and of the barcode list (null until a list is shown).
    TQV_DBGrid *WorkDBGrid = nullptr;
    TQV_DBGrid *WorkBCDBGrid = nullptr;
    // Lists read instead of the grids' data sets when set.
    IMergeCursor *DataList = nullptr;
    IMergeCursor *BarcodeList = nullptr;
    // The sink a print goes to for the printer chosen; unset: the printer,
    // or a PDF file asked for with the save dialog.
    std::function<std::shared_ptr<plat::PrintSink>(TMainForm *, const QString &printerName)> PrintSinkFactory;
    // Whether label 1 of page 1 is a merge template (serial number or bound
    // object), whatever the other labels hold.
    bool IsDataBound();
    // The model objects of label index of page (both from 0): the work
    // space's while it is edited, else its panel's.
    std::vector<plat::GraphicControl *> LabelObjects(int page, int index);
    // Label 1 of page 1.
    std::vector<plat::GraphicControl *> MergeTemplateObjects();
    // Whether a label other than label 1 of page 1 holds objects.
    bool OtherLabelsDesigned();
    // Whether a list the template's fields draw from is open but holds no
    // record (a merge would print the template's own texts).
    bool MergeListEmpty();
    void PreviewBtnClick();
    void N9Click() { PreviewBtnClick(); }
    void PrintBtnClick();
    // Puts the current record and the label's serial numbers into the bound
    // objects on the work space.
    void MergeCurrentRecord();
    // Null when the user cancelled the choice of a file.
    std::shared_ptr<plat::PrintSink> MakePrintSink(const QString &printerName);
    // The lists the commands read (null when there is none).
    IMergeCursor *DataListCursor();
    IMergeCursor *BarcodeListCursor();
    QAction *N9 = nullptr;

    // ---- data lists on the main window (MainFormDataList.cpp) ----
    // A list made by the new-list command, not yet handed to the manager.
    TSendDBName PendingSendDBName;
    // Set only while the open-list command runs the manager.
    bool OpenListRequest = false;
    void N42Click();
    void mnMakeDBClick();
    void mnDBAdminClick();
    void mnDBOpenClick();
    void DBMakeBtnClick();
    void DBManageBtnClick();
    void DBOpenBtnClick();
    void smDataDBClick();
    void smBarcodeDBClick();
    void WorkDBGridMouseUp();
    void WorkDBGridKeyUp();
    // Open the list named by DataListName / BarcodeListName in the data
    // module's data sets of that list and show it in its grid.
    void ConnectDataList();
    void ConnectBarcodeList();
    // The lists of a document just read: a list it does not name is closed,
    // one it names and that exists is opened (a missing one was reported).
    void ConnectDocumentLists();
    // Closes a list that no object of the label being edited uses.
    void CloseIdleLists();
    // Closes both lists and empties their names (a new sheet).
    void CloseDataLists();
    // The current record into the one-line labels (after the data grid moved).
    void RefreshBoundLabels();
    QAction *mnMakeDB = nullptr, *mnDBAdmin = nullptr, *mnDBOpen = nullptr;
    QAction *smDataDB = nullptr, *smBarcodeDB = nullptr;
    QWidget *Pnl_DBList = nullptr;

    // ---- state ----
    TQV_WorkLabel *WorkLabel() const { return m_workLabel; }
    int CurrentLabel = 1;
    int CurrentPage = 1;
    int PageCount = 1;
    bool EditingMaster = false;
    bool KeepDataLists = false;
    bool NewJobFirstRun = true;
    bool NewSheetMade = false;
    bool FirstStart = true;
    bool Modified = false;
    bool SaveAsMode = false;
    bool Saving = false;
    bool AutoSaving = false;
    QString AutoSaveFileName;
    // The two data lists of the document.
    TSendDBName DataListName;
    TSendDBName BarcodeListName;
    bool SaveOnClose = false;
    bool CloseAllowed = true;
    int LastSaveAnswer = 0;
    int PasteCount = 1;
    QString DocumentPath;
    TQV_Property Options;

    // ---- parts (names as the window's) ----
    TQV_WorkSpace *QV_WorkSpace1 = nullptr;
    TQV_WorkSpace *WorkSpace = nullptr;
    plat::ControlContainer *pnl_hruler = nullptr;
    plat::ControlContainer *pnl_vruler = nullptr;
    THRuler *HRuler1 = nullptr;
    TVRuler *VRuler1 = nullptr;
    QToolButton *pnl_rulertype = nullptr;
    QComboBox *ZoomPercentBox = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    TMainPageControl *MasterPageControl = nullptr;
    TMainPageControl *LabelPageControl = nullptr;
    TQV_HistoryList *QV_HistoryList1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *AutoSaveTimer = nullptr;
    QWidget *pnl_TopTools = nullptr;
    QWidget *pnl_StyleTools = nullptr;
    QWidget *pnl_LeftTools = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *N12 = nullptr, *N19 = nullptr, *N29 = nullptr, *N42 = nullptr, *N46 = nullptr, *HelpMenu = nullptr;
    QAction *mnTopTools = nullptr, *mnStyleTools = nullptr, *mnLeftTools = nullptr;
    QAction *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr, *N10 = nullptr,
            *N11 = nullptr;
    QAction *N601 = nullptr, *N801 = nullptr, *N1001 = nullptr, *N1401 = nullptr, *N1801 = nullptr,
            *N2001 = nullptr, *N2501 = nullptr, *N3001 = nullptr;
    // Tool buttons by name ("NewBtn", "ZoominBtn" ...).
    QToolButton *ToolButton(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    void buildToolBars();
    void layoutWork();
    // Replaces the work label by a new one of the stock on the work space.
    void makeWorkLabel(std::unique_ptr<TQV_LabelSize> labelSize);
    int boxZoom(bool *ok = nullptr) const;
    QString zoomText(int zoom) const { return QString::number(zoom) + QStringLiteral(" %"); }
    bool isModelObject(const plat::GraphicControl *c) const;
    void writePageBody(QIODevice &stream, plat::TTabSheet *page);
    void copyDataList(int32_t code, const QString &documentPath);
    // The objects bound to the data list (the send's one-line labels) on the
    // work space before fields are sent again: the first one of each field
    // sent again is kept (by key), every other one is freed, since the send
    // rebinds the data list.
    std::map<QString, ISheetObject *> takeSentLabels(const QStringList &fields,
                                                     const std::function<QString(QString)> &key);
    // Where a sent object may not go; with a field pitch, labels bound to the
    // data list take only the band of their row.
    std::vector<QRect> takenAreas(std::optional<int> fieldPitch = std::nullopt) const;
    // Each returns the fields it could place only over other objects.
    QStringList PlaceSentFields(const TDBAdminFrm &form);
    QStringList PlaceSentBarcode(const TDBAdminFrm &form);
    QString m_writingPath;
    // The print dialog and the print; bound: the job merges label 1.
    void RunPrintDialog(bool bound);
    void InstallPreview(TQV_WorkLabel &workLabel);
    // The document's pages, lists and current label for composition.
    void HandDocumentTo(TQV_WorkLabel &workLabel, bool merge);
    // The range chosen in the print dialog.
    void ApplyPrintRange(TQV_WorkLabel &workLabel, const TPrintFrm &dialog);
    std::unique_ptr<IMergeCursor> m_dataCursor, m_barcodeCursor;
    void buildDataLists();
    // The data module whose list data sets the window uses.
    TDBModule *listModule();
    std::shared_ptr<TDBModule> m_ownListModule;
    void buildEditing();
    bool memoEvent(QEvent *event);
    // The undo or redo item a key in the edit memo stands for, or null.
    QAction *memoUndoKey(const QKeyEvent *key) const;
    // Lines of the memo's text wrapped at its width.
    QStringList wrappedMemoLines(QPlainTextEdit *memo) const;
    void writeMemoBack(QPlainTextEdit *memo, TQV_TextEdit *box);
    void noteMoved(plat::GraphicControl *c);
    // Starts a rubber band at (x, y) of sender; the selection frame lets go.
    void beginRubberBand(plat::GraphicControl *sender, int x, int y);
    void showRubberBand(bool on);
    // Ends an in-place edit that began more than 500 ms ago.
    void finishEditOnPressAway();
    // A point of a control (of the work space or the gray room around it)
    // in work-space content coordinates.
    QPoint toWorkSpace(plat::GraphicControl *sender, const QPoint &p) const;
    // A new object's rectangle kept on the work space, as the frame keeps a
    // drag there: beside it, in the gray room, nothing would show.
    QRect keptOnWorkSpace(QRect r) const;
    QPlainTextEdit *m_editMemo = nullptr;
    TQV_TextEdit *m_editedBox = nullptr;
    std::weak_ptr<void> m_editedAlive;
    inplace::EditStart m_editStart;
    QPointer<QRubberBand> m_rubberBand;
    // Hands the edit memo's events to memoEvent.
    QObject *m_memoFilter = nullptr;

    TQV_WorkLabel *m_workLabel = nullptr;
    QWidget *m_work = nullptr;
    QWidget *m_leftRulerBox = nullptr;
    QLabel *m_status0 = nullptr;
    QLabel *m_status1 = nullptr;
    QLabel *m_status2 = nullptr;
    QString m_sheetCaption;
    std::map<QString, QToolButton *> m_buttons;
    bool m_shownOnce = false;

    // Bounds at 100 % of the objects LoadPanelObjects put on the work space,
    // and where it put them: an object still there goes back to the same
    // 100 % bounds.
    struct Placed {
        std::weak_ptr<void> alive;
        QRect at100;
        QRect placed;
        int zoom;
    };
    std::map<const plat::GraphicControl *, Placed> m_placed;
    TQV_ShapeTable *m_editedTable = nullptr;
    std::weak_ptr<void> m_editedTableAlive;
    std::unique_ptr<QCursor> m_customCursor;
    bool m_sheetToolPlaced = false;
};
