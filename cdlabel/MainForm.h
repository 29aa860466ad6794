#pragma once
// Sorvane's main window: menus, three tool bars, rulers, the four CD design
// surfaces in the work area, the label-kind tabs and the status bar.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/QV_CDRForm.h"
#include "cdlabel/SideDraw.h"
#include "desktop/FileDialogRequest.h"
#include "desktop/InPlaceMemo.h"
#include "platform/Component.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"

#include <QCursor>
#include <QMainWindow>
#include <QPointer>
#include <QRandomGenerator>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QRubberBand;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QTabBar;
class QTimer;
class QTime;
class QCloseEvent;
class QIODevice;
class TQV_HistoryList;
class QToolButton;
class THRuler;
class TVRuler;
class TStretchHandle;
class TTipForm;
class TQV_DBImage;
class TQV_OstrelLabel;
class TQV_TextEdit;

namespace plat {
class PrintSink;
class ControlContainer;
class TFont;
}

namespace sorvane {

// A text of Sorvane.Dat ("0" when missing, as the INI reader gives).
inline QString DatText(const QString &section, const QString &key)
{
    return iniText(section, key);
}

class TCDRSelectForm;

class TMainForm : public QMainWindow, public plat::Component {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- window set-up (MainForm.cpp)
    void FormCreate();
    void LoadCdCaptions();
    void LoadShapeCombo();
    void SelectShapeComboItem();
    void SetLineGapEnabled(bool enabled);
    void SetShapeComboEnabled(bool enabled);
    void ShowFontStyle(const QFont &font);
    // 0 left, 1 right, 2 centre.
    void ShowTextAlignment(int alignment);
    QToolButton *ToolButton(const QString &name) const;
    // A command owned by the form, named for lookup; `run` (when set) follows a trigger.
    QAction *NewAction(const QString &caption, const char *name, std::function<void()> run,
                       const char *shortcut = nullptr);
    // Enables the named tool button and runs `run` on its click.
    void BindToolButton(const char *name, std::function<void()> run);

    // ---- label kinds on the surfaces (MainFormKind.cpp)
    // Parses the list into KindGeometry; a list that does not parse shows a
    // message naming the kind and changes nothing (false).
    bool ApplyKindGeometry(const QString &listText, const QString &kindName = {});
    void SetupKindSurface();
    void ShowCurrentSurface();
    void ShowKindSurfaces(bool show, int group);
    // The kind-tab panel with a current surface, the picture strip with a disc side.
    void ShowKindPanels();
    void HideAllSurfaces();
    // Reads [LabelCode] <kindName>, applies and shows it. False when the
    // kind's list does not parse.
    bool ChooseKind(const QString &kindName);

    // ---- guides and marks of the kinds (MainFormSideDraw.cpp)
    // The OnDraw handlers of the surfaces: on the screen (no sender) they
    // place the guide shapes, into a preview or print canvas they draw the
    // outlines. The side handler stores DiscOrigin on every call.
    void ASideDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target);
    void JacketDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target);
    void MiniCDRDraw(TQV_CDRForm *sender, plat::Canvas &canvas, uint16_t zoomPercent, TDrawTarget target);
    // Places the guides of one surface at its zoom (GuideSide 2 for BSide,
    // 1 for ASide, 3 for Jacket, left so afterwards).
    void PlaceSurfaceGuides(TQV_CDRForm *surface);
    // Places the guides of the surfaces of a kind group (B then A for 1).
    void PlaceKindGuides(int group);
    // Draws the surface's outlines into a preview or print canvas; print
    // targets take the surface's PrintX0, PrintY0 and PrintPhysicalOffset
    // and the canvas's resolutions.
    void DrawSurfaceOutlines(TQV_CDRForm *surface, plat::Canvas &canvas, TDrawTarget target);
    // The guide shapes of a surface, back to front.
    QList<TGuideShapes *> SurfaceGuides(const TQV_CDRForm *surface) const;
    // ---- new designs, label-kind tabs, side chooser (MainFormNewDesign.cpp)
    enum class SaveAnswer { Saved, NotSaved, Cancelled };
    // Step 1 of both new-design commands when the design is modified: the save
    // flow. Cancelled ends the command.
    std::function<SaveAnswer(TMainForm *)> SaveFlowHandler;
    // Opens a design file; false when it was not opened (no handler yet).
    std::function<bool(TMainForm *, const QString &)> OpenDesignHandler;
    QStringList CommandLineArguments;
    QString CurrentKindName;
    QString CurrentFileName; // empty: untitled
    bool KindTabChanged = false;
    TCDRSelectForm *CDRSelectForm = nullptr;
    TTipForm *TipForm = nullptr; // shown once, at the first surface shown
    TStretchHandle *StretchHandle1 = nullptr;

    // The new-design command (tool bar, File menu, start action).
    void NewBtnClick();
    void M_NewClick();
    // A new empty design of the product at once; false when Sorvane.Dat does
    // not describe it or the save flow was cancelled (nothing changed).
    bool NewCdDesign(const QString &name);
    // The one-shot start action.
    void Timer1Timer();
    bool OpenDesign(const QString &path);
    void Tab_LabelKindChange();
    void Tab_LabelKindMouseUp();
    void LoadKindTabs();
    void ShowKindStatus(const QString &name);
    bool CheckCdLabelChosen();
    bool HasDesignObjects() const;
    void BringGuidesToFront();
    // Deletes every design object of the four surfaces.
    void ClearAllSurfaces();
    void ReleaseSelection();
    // Side A / side B becomes the current surface.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void mmPreviewClick();
    // Shows the side chooser for a disc kind, hides it for the others.
    void ShowSideChooser();
    QString StatusPanelText(int index) const;

    // ---- window life, skins, pictures (MainFormSkin.cpp)
    void FormShow();
    void FormDestroy();
    void ApplyCdSkin(int skin);
    void LoadCdToolBarTiles(int tileSet);
    void LoadCdToolButtonImages();
    void miSkin1Click(QAction *item);

    // ---- activation and the auto-save timer (MainFormActivate.cpp)
    // The window is deactivated while another window of the program is the
    // active one; another program in front changes nothing.
    void FormActivate();
    void FormDeactivate();
    void AutoSaveTimerTimer();

    // ---- mouse on the surfaces and their paper boxes (MainFormMouse.cpp)
    void CDRWorkSpaceMouseDown(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                               int x, int y);
    void CDRWorkSpaceMouseMove(plat::GraphicControl *sender, plat::TShiftState shift, int x, int y);
    void CDRWorkSpaceMouseUp(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                             int x, int y);
    // The mouse-down handler of every design object.
    void SelectObj(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift, int x, int y);
    // Gives a design object SelectObj and the surface's move and up handlers.
    void HookObjectMouse(plat::GraphicControl *object);

    // ---- selection, band, zoom and stacking (MainFormSelect.cpp)
    // Selects the objects of surface that are of the classes `which` takes
    // (those select all takes unless told).
    void SelectAllOnSurface(TQV_CDRForm *surface, bool (*which)(const plat::GraphicControl *) = IsSelectAllClass);
    // 전체선택 and Ctrl+A: every design object of the current surface,
    // track lists included.
    void SelectEveryObject();
    void SelectInBand();
    void DeleteSelection();
    void ClearSurface(TQV_CDRForm *surface);
    void SetSurfaceZoom(int zoom);
    void ApplyZoomToSelection(int zoom);
    plat::GraphicControl *FirstSelected() const;
    // The attached objects in attach order.
    QList<plat::GraphicControl *> Selection() const;
    void MoveSelectionToEnd(bool toFront);
    void MoveSelectionOneStep(bool forward);
    void GuidesToFront();
    QPoint BandStart, BandEnd;
    // ---- selection commands of the Edit menu and the frame (MainFormSelect.cpp)
    // Edit menu and frame keys: select all on the current surface, delete
    // the selection.
    void M_SelectClick();
    void M_DeleteClick();
    void mmDeleteClick();
    void StretchHandle1KeyDown(plat::GraphicControl *sender, uint16_t &key, plat::TShiftState shift);
    // Random(n) of the tools that place an object at once: 0 .. n - 1.
    // Seeded from the clock; FixedToolSeed (tests) replaces every seed.
    int ToolRandom(int n);
    void SeedToolRandom();
    std::optional<quint32> FixedToolSeed;
    // The marks that follow the pointer on the rulers.
    QWidget *ShapeHline = nullptr;
    QWidget *ShapeVline = nullptr;
    // Classes the selection takes (kind traits of the kind table): by band;
    // by select all; any of Sorvane's kinds (a click or a guide's hit test).
    static bool IsBandClass(const plat::GraphicControl *c);
    static bool IsSelectAllClass(const plat::GraphicControl *c);
    static bool IsCdDesignObject(const plat::GraphicControl *c);
    // The tool buttons' hover and leave handlers.
    void TextBtnMouseEnter();
    void TextArtBtnMouseEnter();
    void ImgBtnMouseEnter(QObject *sender = nullptr);
    void WordArtBtnMouseEnter();
    void grdtBtnMouseEnter();
    void BarcodeBtnMouseEnter();
    void Barcode2DBtnMouseEnter();
    void LineBtnMouseEnter();
    void TextBtnMouseLeave();
    // The name of the cursor file last loaded into the tool slot.
    QString ToolCursorName;

    // ---- insertion tools, guide mouse, tool cursors, ruler marks (MainFormTools.cpp)
    void TextBtnClick();
    void ImgBtnClick(QObject *sender = nullptr);
    void BarcodeBtnClick();
    void WordArtBtnClick();
    void grdtBtnClick();
    void Barcode2DBtnClick();
    void LineBtnClick();
    void RectBtnClick();
    void EllipseBtnClick();
    void BSideBigCircleMouseDown(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                                 int x, int y);
    void SetToolCursor(const QString &name);
    void ResetToolCursor();
    void SetHoverCursor(const QString &name);
    void TrackRulerMarks();
    // Region zoom (tool 5000): 200 % more, up to 400 % (MainFormStyle.cpp).
    void ZoomIntoRegion(const QPoint &topLeft, const QPoint &bottomRight);

    // ---- object creation and in-place text (MainFormCreate.cpp, MainFormTextEdit.cpp)
    void CreateTextBox(const QPoint &start, const QPoint &end);
    void CreatePictureObject(const QPoint &start, const QPoint &end, bool clipart);
    void Create1DBarcode(const QPoint &start, const QPoint &end);
    void Create2DBarcode(const QPoint &start, const QPoint &end);
    void CreateGradientBox(const QPoint &start, const QPoint &end);
    void CreateWordArt(const QPoint &start, const QPoint &end);
    void CreateFreeShape(const QPoint &start, const QPoint &end);
    void CreateCurvedText();
    void SelectShapeTool(uint8_t shapeKind);
    void StartTextEdit(TQV_TextEdit *box);
    void CommitTextEdit();
    void CommitInPlaceEdit();
    void KeepPictureAspect(TQV_DBImage *picture);
    int MMToZoomPixels(double mm) const;
    double ZoomPixelsToMM(int pixels) const;
    // Undo snapshots are taken by the design file's undo store; until it is
    // set, the calls are only counted.
    void TakeCdSnapshot();
    std::function<void(TMainForm *)> CdSnapshotHandler;
    // A change the user sees: the design is modified and, with the undo
    // option of its kind on, the change is a step of its own.
    void RecordCdEdit(bool undoable);
    // A change that takes objects away or brings them: a state no step holds
    // yet is recorded first, so that undo takes back this change alone.
    // change answers whether it changed anything.
    void UndoableCdEdit(bool undoable, const std::function<bool()> &change);
    // ---- the tool-bar boxes' values and text formatting (MainFormCommands.cpp, MainFormFormat.cpp)
    // The zoom box's first three characters as a whole number, and the font
    // size box's value; 0 when the text is not a number above 0.
    int ZoomBoxPercent() const;
    double FontSizeBoxValue() const;
    // Shows the message for a zoom or font size text that is not a number
    // and answers false; true when both read.
    bool CheckSizeBoxes();
    // The memo of an open in-place edit and the text box it edits.
    QPlainTextEdit *EditMemo = nullptr;
    TQV_TextEdit *EditedTextBox = nullptr;
    // An edit was committed since the last undo snapshot.
    bool TextChanged = false;
    // The colours shown on FillColorBtn and LineColorBtn, and those the shape
    // tool took from them.
    plat::TColor FillColorBtnColor = plat::clWhite;
    plat::TColor LineColorBtnColor = plat::clBlack;
    plat::TColor ShapeFillColor = plat::clWhite;
    plat::TColor ShapeLineColor = plat::clBlack;
    // Calls of TakeCdSnapshot so far.
    int CdSnapshotCount = 0;
    // Picks a picture file in a folder; empty when cancelled. The
    // open-picture dialog unless set.
    std::function<QString(TMainForm *, const QString &folder)> PictureDialogHandler;

    // ---- zoom, rotate, order, font and shape commands (MainFormCommands.cpp, MainFormFormat.cpp)
    void ZoomPercentBoxChange();
    void ZoominBtnClick();
    void ZoomOutBtnClick();
    void L_RotateBtnClick();
    void R_RotateBtnClick();
    void LR_FlipBtnClick();
    void UD_FlipBtnClick();
    void bringToFrontBtnClick();
    void sendToBackBtnClick();
    void toBringBtnClick();
    void toBackBtnClick();
    void FontNameChange();
    void FontSizeChange();
    void ShapeComboBoxChange();
    void Panel5Click();
    void BoldBtnClick();
    void ItalicBtnClick();
    void UnderlineBtnClick();
    void FontColorBtnClick();
    void l_alignBtnClick();
    void C_alignBtnClick();
    void R_alignBtnClick();
    void ToggleSelectionFontStyle(int styleBit);
    void SetSelectionAlignment(int alignment);
    // ---- the style bar's font boxes (MainFormCommands.cpp)
    // The style bar's font boxes act only while they have the focus.
    void FontNameEnter();
    void FontNameExit();
    void FontSizeEnter();
    void FontSizeExit();
    bool FontNameFocused = false;
    bool FontSizeFocused = false;
    // View menu zooms: the box takes "<tag> %" and applies it.
    void mn100Click(int tag);
    void mnMilimeterClick();
    void mnInchClick();
    // Format menu items that forward to the style-bar handlers.
    void M_LeftAlignClick();
    void M_RightAlignClick();
    void M_CenterAlignClick();
    void M_LeftClick();
    void M_RightClick();
    void M_UpDownClick();
    void M_LeftRightClick();
    void N29Click();
    void N30Click();
    void N31Click();
    void N32Click();
    QAction *mnMilimeter = nullptr;
    QAction *mnInch = nullptr;
    QMenu *FormatMenu = nullptr;
    // The stacking items of the objects' right-click menus ("개체 맨 앞으로",
    // "개체 맨 뒤로", "한칸 앞으로", "한칸 뒤로").
    QList<QAction *> OrderPopupItems;
    // The colour dialog; tests answer it (false: cancelled).
    std::function<bool(TMainForm *, plat::TColor &color)> ColorDialogHandler;
    plat::TColor FontColorBtnColor = plat::clBlack;

    // ---- circular text (MainFormCurvedText.cpp)
    void TextArtBtnClick();
    void EditCurvedText(TQV_OstrelLabel *label);
    // ---- the curved text of the selection (MainFormCurvedText.cpp)
    // The curved label first in the selection frame, or null.
    TQV_OstrelLabel *SelectedCurvedText() const;
    QAction *M_TextArt = nullptr; // Insert menu "원형글자"

    // ---- menus, printing, preview, styles, play lists, samples, help
    // ---- object menus, lock, the frame's mouse (MainFormMenus.cpp)
    // The weight of an object's class in the sum that chooses the menu.
    static int ObjectClassWeight(const plat::GraphicControl *c);
    // The menu the selection gets (by the sum of its weights), with its lock
    // items set; ShowObjectPopupMenu pops it up at the mouse.
    QMenu *ChooseObjectPopupMenu();
    void ShowObjectPopupMenu();
    void SetLockMenuItems(QAction *lockItem, QAction *unlockItem, bool flag);
    void StretchHandle1MouseDown(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                                 int x, int y);
    void StretchHandle1MouseMove(plat::GraphicControl *sender, plat::TShiftState shift, int x, int y);
    void StretchHandle1MouseUp(plat::GraphicControl *sender, plat::TMouseButton button, plat::TShiftState shift,
                               int x, int y);
    void miLockClick();
    void miUnLockClick();
    void mnUndoClick();
    void mnRedoClick();
    void Obj_LeftAlignBtnClick();
    void Obj_RightAlignBtnClick();
    void Obj_TopAlignBtnClick();
    void DLineBtnClick();
    void VLineBtnClick();
    void RoundRectBtnClick();
    // A curved text back in the middle of its disc, 1 mm inside the edge.
    void CentreCurvedText(TQV_OstrelLabel *label);
    // The square of the current surface's disc, inset by mm on each side,
    // in surface pixels; on a kind without a disc the largest square of its
    // cell (a jacket's or case's front), centred on it.
    QRect DiscSquare(double insetMm) const;
    // Whether a new curved text stands on the current surface's disc, kRingInsetMm
    // inside its edge, rather than in the square of its cell.
    bool RingOnDisc() const;
    static constexpr double kRingInsetMm = 8;
    // Pops a menu up at a screen point; tests record it instead.
    std::function<void(QMenu *, const QPoint &)> PopupHandler;
    QMenu *PopupMenu = nullptr; // the menu popped up last
    bool SelectionMoved = false;
    QMenu *pmDefault = nullptr, *pmTextEdit = nullptr, *pmBarcode = nullptr, *pmShape = nullptr,
          *pmDBImage = nullptr, *pmGradient = nullptr;
    QAction *miDLock = nullptr, *miDUnLock = nullptr, *miLock = nullptr, *miUnLock = nullptr, *miBLock = nullptr,
            *miBUnLock = nullptr, *miSLock = nullptr, *miSUnLock = nullptr, *miImgLock = nullptr,
            *miImgUnLock = nullptr, *miGLock = nullptr, *miGUnLock = nullptr;
    QAction *miProperty = nullptr, *miSProperty = nullptr;
    QAction *pmnSolid = nullptr, *pmnDot = nullptr, *pmnDash = nullptr;

    // ---- property dialogs (MainFormProperties.cpp)
    void StretchHandle1DblClick(plat::GraphicControl *sender);
    void miPropertyClick();
    void miSPropertyClick();
    // The picture dialog; false when nothing was changed.
    bool EditPictureObject(TQV_DBImage *picture);
    // ---- printing (MainFormPrint.cpp)
    // The print command (PrintBtn, the File menu, the preview's print buttons).
    void PrintBtnClick();
    // One job holding the sides of a side mode (0 to 6) on the chosen printer.
    void PrintSidesByMode(int mode);
    // The printer's own dialog; its printer and settings go with the next print.
    void mnSetPrinterClick();
    // Printer offsets in mm (left margin + 1, top margin + 0.5 of the dialog).
    double PrintOffsetX = 0;
    double PrintOffsetY = 0;
    // The printer prints go to (empty: the default one) and the printer object
    // its own settings dialog set up.
    QString CurrentPrinterName;
    std::shared_ptr<QPrinter> SetupPrinter;
    // The sink of a job on the named printer; unset: that printer, or a PDF
    // file for the PDF entry (tests install their own).
    std::function<std::shared_ptr<plat::PrintSink>(TMainForm *, const QString &printerName)> PrintSinkFactory;
    QAction *mnSetPrinter = nullptr;
    // ---- print preview
    // Print preview (MainFormPreview.cpp): the tool button and the File
    // menu's item.
    void PreviewBtnClick();
    // Renders the current sheet's pictures into the window and lays its page
    // out at 60 %; false with no current surface.
    bool BuildPreviewPictures(class TCDRPreviewForm &form);
    // Background-picture strip (MainFormBackImage.cpp).
    void LoadBackImages();
    // One cell per .jpg or .bmp of names (in that order) that decodes; every
    // name takes a 70-pixel place.
    void LoadBackImageFiles(const QString &folder, const QStringList &names);
    QList<class TQV_EllipsePanel *> BackImageCells() const;
    void SampleImageClick(TQV_EllipsePanel *cell);
    void SampleImageMouseEnter();
    void SampleImageMouseLeave();
    bool ReplaceBackImage(TQV_EllipsePanel *cell);
    void CDRFullImgBtnClick();
    QLabel *Lbl_NotImage = nullptr;
    QWidget *QV_Gradient1 = nullptr;
    // ---- line style, lining up, options, font, line gap, track lists, view (MainFormStyle.cpp)
    void LineColorBtnClick();
    void FillColorBtnClick();
    void LineStyleBtnClick();
    void LineThickBtnClick();
    // The five width items: the item's data is the width (0 no line).
    void muLine2Click(QAction *item);
    void CheckLineWidthItem(QAction *item);
    // The style items of LineStyleMenu and of the free shape's menu (the
    // item clicked as sender): solid, dot, dash.
    void muSolidLineClick(QAction *sender = nullptr);
    void muDotLineClick(QAction *sender = nullptr);
    void muDashLineClick(QAction *sender = nullptr);
    void ApplyLineStyle(QAction *item, plat::TPenStyle style);
    void CheckLineStyleItem(QAction *item);
    // The colour dialog (ColorDialogHandler when set); false when cancelled.
    bool PickColor(plat::TColor &color);
    QMenu *LineMenu = nullptr;
    QMenu *LineStyleMenu = nullptr;
    QAction *muNotLine = nullptr, *muLine1 = nullptr, *muLine2 = nullptr, *muLine3 = nullptr, *muLine4 = nullptr,
            *muUseLine = nullptr, *muSolidLine = nullptr, *muDotLine = nullptr, *muDashLine = nullptr;
    // Pops a line menu up at a screen point (tests record it).
    std::function<void(QMenu *, const QPoint &)> LinePopupHandler;
    // Lining up: nothing unless more than one object is selected.
    bool HasMultipleSelection() const;
    void mnObjLeftAlignClick();
    void mnObjRightAlignClick();
    void mnObjTopAlignClick();
    void mnObjBottomAlignClick();
    void mnObjLRCenterAlignClick();
    void mnObjTBCenterAlignClick();
    // The options dialog on Sorvane's key; OK copies it into Options.
    void mnPropertyClick();
    // File menu items that do what the tool buttons do.
    void mnPrintClick();
    void mnPreviewClick();
    QAction *mnProperty = nullptr, *mnPrint = nullptr, *mnPreview = nullptr;
    // The font dialog on the selection.
    void M_FontClick();
    // Line gap: typed digits apply on Enter, the arrows at once.
    void LineGapBtnChange();
    void LineGapBtnKeyDown(int key);
    void LineGapBtnKeyUp();
    void ApplyLineGap();
    bool LineGapTyping = false;
    // The character table into an open in-place edit.
    void muCharTableClick();
    void SpecialBtnClick();
    // View menu.
    void mnTopToolsClick();
    void mnStyleToolsClick();
    void mnLeftToolsClick();
    void mnHelpTipClick();
    void miRegionZoomClick();
    void pnl_Icon3Click();
    // Shows the tips window (made at the first call).
    void ShowTipWindow();
    QAction *mnTopTools = nullptr, *mnStyleTools = nullptr, *mnLeftTools = nullptr, *mnHelpTip = nullptr,
            *miRegionZoom = nullptr;
    // ---- play lists and folder trees (MainFormPlayList.cpp)
    // Insert menu "플레이 리스트 삽입" (MP3 files) and "파일 디렉토리구조 삽입"
    // (folders): a track list of the entries checked in the play-list dialog.
    void N27Click();
    void N28Click();
    void InsertTrackList(bool playList);
    QAction *N27 = nullptr;
    QAction *N28 = nullptr;
    // ---- design files of the older layout (MainFormOldDesign.cpp)
    // A design file of the older layout (first int32 a side code), read whole
    // and converted before the design is replaced; false after a message.
    bool ReadOldCdDesign(const QByteArray &bytes);
    // ---- help, web pages, update check, the label program
    // Help menu, web pages, the update check and the label program
    // (MainFormHelp.cpp).
    void HomepageBtnClick();
    void HelpBtnClick();
    void N36Click();
    void N34Click();
    void N7Click();
    void N33Click();
    void M_SorvaneClick();
    void VelloraBtnClick();
    QAction *HelpBtnn = nullptr;
    QAction *N36 = nullptr;
    QAction *N34 = nullptr;
    QAction *N7 = nullptr;
    QAction *N33 = nullptr;
    QAction *M_Sorvane = nullptr;

    // ---- design files, clipboard, undo, auto-save (MainFormFile.cpp, MainFormUndo.cpp, ...)
    // Design files.
    SaveAnswer SaveDesign();
    // Writes the design to path (no questions); false after a message (or,
    // for an auto-save, a status-bar note) when it could not be written.
    bool SaveCdDesign(const QString &path, bool autoSave = false);
    // The design's bytes as SaveCdDesign writes them.
    QByteArray CdDesignBytes();
    int CountSideObjects(const TQV_CDRForm *surface) const;
    // Objects of any recorded kind on the surfaces a save writes.
    bool DesignHasObjects() const;
    // The open flow: an empty path asks with the open dialog. False when
    // nothing was opened (cancelled or refused; the design is unchanged).
    bool OpenCdDesign(const QString &path);
    // The caption by the one rule: [Sorvane_Form] MainTitle, followed by
    // "  ( file )" when the design has a file of its own.
    void ShowDesignTitle();
    // Reads the file whole and swaps it in; false after a message.
    bool LoadCdDesign(const QString &path);
    void SaveBtnClick();
    void M_SaveasClick();
    void OpenBtnClick();
    void QV_HistoryList1Click(const QString &fileName);
    // A new or opened design: a new undo history and auto-save name.
    void StartDesignHistory();
    QString SaveProposal() const;
    // The open and save dialogs (tests answer them); empty: cancelled.
    std::function<QString(TMainForm *, const FileDialogRequest &)> FileDialogHandler;
    TQV_HistoryList *QV_HistoryList1 = nullptr;
    QAction *M_Save = nullptr;
    QAction *M_Saveas = nullptr;
    QAction *M_Open = nullptr;
    bool SaveAsMode = false;
    bool CloseAllowed = true;
    QString LastSaveDialogFile; // the file chosen in the save dialog last
    // Clipboard.
    QString ClipFilePath() const;
    // Beside the clip file: the zoom its objects were copied at, so that a
    // paste at another zoom keeps their size on the paper.
    QString ClipZoomPath() const;
    bool CopyCdSelection();
    bool PasteCdSelection();
    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    // Undo snapshots.
    QString UndoSnapshotPath(int step) const;
    void TakeCdSnapshotNow();
    QByteArray CdSnapshotBytes();
    bool writeCdSnapshotBytes(const QString &path, const QByteArray &bytes);
    void UndoCdStep();
    void RedoCdStep();
    bool LoadCdSnapshot(const QString &path);
    // The block of each saved surface, in savedSurfaces() order.
    QList<QByteArray> surfaceBlocks();
    // After a step on side A or B: when the side shown kept its objects and
    // the other side's changed, the other side is shown and the status bar
    // says so.
    void showSteppedSide(const QList<QByteArray> &before, const QString &command);
    void ClearUndoHistory();
    uint16_t UndoStep = 0;
    QAction *mnUndo = nullptr;
    QAction *mnRedo = nullptr;
    // Auto-save.
    QString AutoSaveTarget();
    std::function<QTime()> AutoSaveClock;
    QString AutoSaveFileName;
    bool AutoSaveBusy = false;
    bool AutoSaveFailureTold = false;
    void closeEvent(QCloseEvent *e) override;

    // Surfaces and their state.
    TQV_CDRForm *ASide = nullptr;
    TQV_CDRForm *BSide = nullptr;
    TQV_CDRForm *Jacket = nullptr;
    TQV_CDRForm *MiniCDR = nullptr;
    TQV_CDRForm *CurrentSurface = nullptr;
    LabelGeometry KindGeometry{};
    int GuideSide = 1;
    // The disc's left and top edge in mm from the paper's corner.
    QPointF DiscOrigin;
    int CurrentTool = 0;
    uint8_t CurrentShapeKind = 0;
    bool TextEditActive = false;
    bool NewTextPending = false;
    bool TextSelected = false;
    bool BandActive = false;
    bool DesignModified = false;
    bool ShowTipsOnce = false;
    bool StartActionPending = false;
    bool SkipSaveOnClose = false;
    bool TileLoadingEnabled = false;
    int CurrentSkin = 13;
    TQV_Property Options;
    int UndoCount = 0;
    int RedoCount = 0;

    // Guide shapes of the surfaces.
    TGuideShapes *ASideBigCircle = nullptr, *ASideSmallCircle = nullptr, *ASideTopRect1 = nullptr,
                 *ASideTopRect2 = nullptr, *ASideLeftRect = nullptr, *ASideRightRect = nullptr;
    TGuideShapes *BSideBigCircle = nullptr, *BSideSmallCircle = nullptr, *BSideTopRect1 = nullptr,
                 *BSideTopRect2 = nullptr, *BSideLeftRect = nullptr, *BSideRightRect = nullptr;
    TGuideShapes *GuideShape1 = nullptr, *GuideShape2 = nullptr, *GuideShape3 = nullptr, *GuideShape4 = nullptr,
                 *GuideShape5 = nullptr, *GuideShape6 = nullptr, *GuideShape7 = nullptr, *GuideShape8 = nullptr,
                 *GuideShape9 = nullptr, *GuideShape10 = nullptr, *GuideShapeCenter = nullptr;
    TGuideShapes *MiniCDBIgCircle = nullptr, *MiniCDSmallCircle = nullptr;

    // Controls.
    QWidget *pnl_TopTools = nullptr;
    QWidget *pnl_StyleTools = nullptr;
    QWidget *pnl_LeftTools = nullptr;
    QWidget *pnl_Icon1 = nullptr;
    QWidget *pnl_Icon2 = nullptr;
    QWidget *pnl_Icon3 = nullptr;
    QWidget *pnl_work = nullptr;
    QComboBox *FontName = nullptr;
    QComboBox *FontSize = nullptr;
    QComboBox *ZoomPercentBox = nullptr;
    QComboBox *ShapeComboBox = nullptr;
    QDoubleSpinBox *LineGapBtn = nullptr;
    QLabel *lbl_LineGap = nullptr;
    QLabel *lbl_Ruler = nullptr;
    QToolButton *Panel5 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *ImsiLabel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QWidget *Panel1 = nullptr;
    QTabBar *Tab_LabelKind = nullptr;
    QScrollArea *Scb_BackImage = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *AutoSaveTimer = nullptr;
    THRuler *HRuler1 = nullptr;
    TVRuler *VRuler1 = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    QMenu *mnSkin = nullptr;
    QAction *mmPreview = nullptr;
    QList<QAction *> SkinItems;

protected:
    void showEvent(QShowEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildWindow();
    void buildToolBars();
    void buildMenus();
    void buildSurfaces();
    void layoutWork();
    void CreateGuideShapes();
    SideGuideSet sideGuides(int side) const;
    JacketGuideSet jacketGuides() const;
    void buildNewDesignParts();
    bool kindDescribed(const QString &name);
    void startEmptyDesign(const QString &name);
    void showSide(TQV_CDRForm *side);
    // Moves the side chooser to its place beside the window's right edge.
    void placeSideChooser();
    void followSideChooser();
    // Where placeSideChooser last put it: it follows the window while it
    // stands there (a window manager sizes the window after the start).
    QPoint m_chooserAt{-1, -1};
    void showSurfaceZoom();
    void selectCurrentKindTab();

    std::map<QString, QToolButton *> m_buttons;
    plat::ControlContainer *m_hruler = nullptr;
    plat::ControlContainer *m_vruler = nullptr;
    QScrollArea *m_surfaceArea = nullptr;
    QWidget *m_surfaceContent = nullptr;
    bool m_shown = false;

    // Activation (MainFormActivate.cpp, MainFormMouse.cpp).
    void followActivation();
    void connectSurfaceMouse();
    bool m_formActive = false;
    QList<QLabel *> m_statusPanels;

    // Selection, drawing tools and cursors.
    void buildSelectParts();
    void buildToolParts();
    void hookToolHover();
    void hookGuideMouse();
    void showBandCursor();
    void showDefaultCursor();
    void showSurfaceCursor(plat::TCursor cursor);
    void applySelectionBarRule(bool selectAll);
    void showPointerPosition();
    void showTextStyle(double imsiFontSize, const plat::TFont &font, int alignment);
    void armTool(int tool, const QString &cursor, bool cursorBeforeRelease);
    bool prepareInstantTool(const QString &cursor);
    void beginBand(plat::GraphicControl *sender, int x, int y);
    QPointer<QRubberBand> m_band;
    std::weak_ptr<void> m_bandSenderAlive;
    plat::GraphicControl *m_bandSender = nullptr;
    QRandomGenerator m_toolRandom;
    std::unique_ptr<QCursor> m_toolCursor;

    // Object creation.
    // Owned by the window, a child of the current surface, in the band's
    // rectangle, with the object mouse handlers.
    void placeOnSurface(plat::GraphicControl *object, const QPoint &start, const QPoint &end);
    // Attaches a created object to the frame and takes a snapshot when
    // creations are undoable.
    void selectCreated(plat::GraphicControl *object);
    // Set while a tool whose dialog follows the creation makes its object:
    // the tool takes the step once the dialog is confirmed.
    bool CreationStepDeferred = false;
    // Deletes the selection as one step.
    void deleteSelectionStep();
    // After the new object's dialog: confirmed applies it and selects the
    // object, otherwise it is freed.
    void keepOrFreeCreated(plat::GraphicControl *object, bool confirmed, const std::function<void()> &apply);
    // Guides to the front, no tool, the two bar states, the default cursor.
    void finishCreationTool(bool lineGap, bool shapeList);
    bool editMemoEvent(QEvent *event);
    int zoomOfBox() const;
    std::weak_ptr<void> m_editedAlive;
    inplace::EditStart m_editStart;
    QObject *m_editMemoHook = nullptr;

    // Zoom and formatting commands.
    void buildCommandControls();
    void rotateFirstSelected(bool toLeft);
    void flipFirstSelected(bool leftRight);
    void selectZoomItem(int index);

    // Curved text.
    // The circular-text button and Insert menu item.
    void wireCurvedTextCommands();

    // Object menus and the frame's mouse.
    void wireMenusCommands();
    void buildObjectPopupMenus();
    void takeModifySnapshot();
    // The press that ends a double click belongs to it: the in-place edit
    // the double click opened on a text box stays open.
    bool pressEndsEditingDoubleClick(plat::TShiftState shift) const;
    // Printing.
    void wirePrintCommands();
    std::shared_ptr<plat::PrintSink> makeCdPrintSink(const QString &printerName);
    // One job on the sink titled "소르반": draw() fills its page. A failure
    // aborts the job and is told with the numbered text and the reason.
    bool runCdPrintJob(plat::PrintSink &sink, int failureNumber,
                       const std::function<void(plat::Canvas &canvas, QPoint physicalOffset)> &draw);
    std::shared_ptr<plat::PrintSink> m_printSink; // the sink of the running print command
    // Preview.
    void wirePreviewCommands();
    // The disc guide of the current side (or the mini sheet's paper box)
    // grown by 3 mm, in surface pixels; empty where there is none.
    QRect backImageBounds() const;
    // "a_image" on side A, "b_image" on side B, empty elsewhere.
    QString backImageNameOn(const TQV_CDRForm *surface) const;
    // Styles.
    void wireStyleCommands();
    void pickStyleColor(plat::TColor &buttonColor, const char *button,
                        bool (*setter)(plat::Component *, plat::TColor));
    // Changes each selected object (change answers whether it did) and
    // repaints it; the design is modified when something changed.
    void restyleSelection(const std::function<bool(plat::GraphicControl *)> &change);
    void popUpLineMenu(QMenu *menu, const char *button);
    void alignSelection(int how);
    void forwardToButton(const char *name);
    // Play lists.
    void wirePlayListCommands();
    // Samples and older files.
    // Empties the surfaces and lays out those of the kind a file names
    // (geometry list and name); false after a message.
    bool layOutKindOfFile(const QString &list, const QString &kind);
    // Help.
    void wireHelpCommands();

    // Design files, clipboard and undo.
    void buildFileCommands();
    void buildEditCommands();
    QList<TQV_CDRForm *> savedSurfaces() const;
    // Puts objects a reader built aside on the surface; the window takes
    // them over (adoptReadObject).
    void placeRead(TQV_CDRForm *surface, std::vector<std::unique_ptr<plat::GraphicControl>> &objects,
                   int storedZoom);
    // The window owns a read object from now on. A background picture stays
    // the background of the side it lands on when that side has none yet,
    // else it becomes a plain picture; a name the window already gives is
    // not given twice.
    void adoptReadObject(plat::GraphicControl *object, const TQV_CDRForm *surface);
    void lockedSnapshotStep(const std::function<void()> &step);
};

} // namespace sorvane
