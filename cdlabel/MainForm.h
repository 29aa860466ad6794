#pragma once
// Sorvane's main window: menus, three tool bars, rulers, the four CD design
// surfaces in the work area, the label-kind tabs and the status bar.
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/QV_CDRForm.h"
#include "cdlabel/SideDraw.h"
#include "designer/FileDialogRequest.h"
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
class ControlContainer;
class TFont;
}

namespace sorvane {

// A text of Sorvane.Dat ("0" when missing, as the INI reader gives).
inline QString DatText(const QString &section, const QString &key)
{
    return ReadIniString(IniFileName, section, key);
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
    void SelectAllOnSurface(TQV_CDRForm *surface);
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
    // <select: more declarations here>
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
    // Classes the selection takes: by band; by select all; any of the ten
    // design object classes (a click or a guide's hit test).
    static bool IsBandClass(const plat::GraphicControl *c);
    static bool IsSelectAllClass(const plat::GraphicControl *c);
    static bool IsCdDesignObject(const plat::GraphicControl *c);
    // The control whose coordinates BandStart and BandEnd are in.
    plat::GraphicControl *BandSender() const;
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
    // Region zoom (tool 5000) comes with the view commands.
    void ZoomIntoRegion(const QPoint &topLeft, const QPoint &bottomRight);
    // <tools: more declarations here>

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
    // <create: more declarations here>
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
    // <commands: more declarations here>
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
    // <curved: more declarations here>
    // The curved label first in the selection frame, or null.
    TQV_OstrelLabel *SelectedCurvedText() const;
    QAction *M_TextArt = nullptr; // Insert menu "원형글자"

    // ---- menus, printing, preview, styles, play lists, samples, help
    // <audit: more declarations here>
    // <menus: more declarations here>
    // <print: more declarations here>
    // <preview: more declarations here>
    // <style: more declarations here>
    // <playlist: more declarations here>
    // <samples: more declarations here>
    // A design file of the older layout (first int32 a side code), read whole
    // and converted before the design is replaced; false after a message.
    bool ReadOldCdDesign(const QByteArray &bytes);
    // <help: more declarations here>

    // ---- design files, clipboard, undo, auto-save (MainFormFile.cpp, MainFormUndo.cpp, ...)
    // <file: more declarations here>
    // Design files.
    SaveAnswer SaveDesign();
    // Writes the design to path (no questions); false after a message (or,
    // for an auto-save, a status-bar note) when it could not be written.
    bool SaveCdDesign(const QString &path, bool autoSave = false);
    // The design's bytes as SaveCdDesign writes them.
    QByteArray CdDesignBytes();
    void WriteCdSide(QIODevice &stream, TQV_CDRForm *surface, int32_t sideCode);
    int CountSideObjects(const TQV_CDRForm *surface) const;
    // Objects of any recorded kind on the surfaces a save writes.
    bool DesignHasObjects() const;
    // The open flow: an empty path asks with the open dialog. False when
    // nothing was opened (cancelled or refused; the design is unchanged).
    bool OpenCdDesign(const QString &path);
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
    bool CopyCdSelection();
    void PasteCdSelection();
    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    // Undo snapshots.
    QString UndoSnapshotPath(int step) const;
    void TakeCdSnapshotNow();
    QByteArray CdSnapshotBytes();
    bool WriteCdSnapshot(const QString &path);
    void UndoCdStep();
    void RedoCdStep();
    bool LoadCdSnapshot(const QString &path);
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

    // <select: private members here>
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

    // <tools: private members here>

    // <create: private members here>
    // Owned by the window, a child of the current surface, in the band's
    // rectangle, with the object mouse handlers.
    void placeOnSurface(plat::GraphicControl *object, const QPoint &start, const QPoint &end);
    // Attaches a created object to the frame and takes a snapshot when
    // creations are undoable.
    void selectCreated(plat::GraphicControl *object);
    // After the new object's dialog: confirmed applies it and selects the
    // object, otherwise it is freed.
    void keepOrFreeCreated(plat::GraphicControl *object, bool confirmed, const std::function<void()> &apply);
    // Guides to the front, no tool, the two bar states, the default cursor.
    void finishCreationTool(bool lineGap, bool shapeList);
    bool editMemoEvent(QEvent *event);
    int zoomOfBox() const;
    std::weak_ptr<void> m_editedAlive;
    QObject *m_editMemoHook = nullptr;

    // <commands: private members here>
    void buildCommandControls();
    void rotateFirstSelected(bool toLeft);
    void flipFirstSelected(bool leftRight);
    void selectZoomItem(int index);

    // <curved: private members here>
    // The circular-text button and Insert menu item.
    void wireCurvedTextCommands();

    // <audit: private members here>
    // <menus: private members here>
    // <print: private members here>
    // <preview: private members here>
    // <style: private members here>
    // <playlist: private members here>
    // <samples: private members here>
    // Empties the surfaces and lays out those of the kind a file names
    // (geometry list and name); false after a message.
    bool layOutKindOfFile(const QString &list, const QString &kind);
    // <help: private members here>

    // <file: private members here>
    void buildFileCommands();
    void buildEditCommands();
    QList<TQV_CDRForm *> savedSurfaces() const;
    void placeRead(TQV_CDRForm *surface, std::vector<std::unique_ptr<plat::GraphicControl>> &objects,
                   int storedZoom);
    void lockedSnapshotStep(const std::function<void()> &step);
};

} // namespace sorvane
