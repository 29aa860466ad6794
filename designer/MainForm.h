#pragma once
// The main window of Vellora: menus, tool bars, the rulers and the work space
// holding the open label document (one work label, a master page and label
// pages of panels), the zoom, and the window's life cycle.
#include "datalist/SendDBName.h"
#include "platform/Component.h"
#include "platform/PageControl.h"
#include "sheet/QV_Common.h"
#include "sheet/SheetObject.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QIODevice;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
class THRuler;
class TVRuler;
class TQV_HistoryList;
class TQV_LabelSize;
class TQV_WorkLabel;
class TQV_WorkSpace;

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

// What the open and save dialogs are asked for.
struct FileDialogRequest {
    bool save = false;
    QString title;      // empty: the dialog's own
    QString fileName;   // proposed name
    QString filter;     // the program's filter text ("Text|*.lbl|...")
    QString defaultExt; // without the dot
};

// The Qt file dialog for a request; empty when cancelled.
QString RunFileDialog(QWidget *owner, const FileDialogRequest &request);
// "Text|pattern|Text|pattern" as Qt name filters.
QStringList QtNameFilters(const QString &filter);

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
    int boxZoom(bool *ok = nullptr) const;
    QString zoomText(int zoom) const { return QString::number(zoom) + QStringLiteral(" %"); }
    bool isModelObject(const plat::GraphicControl *c) const;
    void writePageBody(QIODevice &stream, plat::TTabSheet *page);
    void copyDataList(int32_t code, const QString &documentPath);
    QString m_writingPath;

    TQV_WorkLabel *m_workLabel = nullptr;
    QWidget *m_work = nullptr;
    QWidget *m_leftRulerBox = nullptr;
    QLabel *m_status0 = nullptr;
    QLabel *m_status1 = nullptr;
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
};
