// The print and preview commands of the main window: they hand the work
// label the document, the range chosen in the print dialog and the data
// lists, let it print or preview, and put the design surface back as it was.
#include "designer/MainForm.h"
#include "designer/PrintFrm.h"
#include "desktop/ObjectRecord.h"
#include "desktop/PrintSinkChoice.h"
#include "platform/ComponentStream.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/LabelSize.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/QV_LabelPreview.h"
#include "sheet/QV_SelectPrintPage.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/SheetObject.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString kJobTitle = QStringLiteral("벨로라");
// A merge over a list without records would print the template's own texts.
const QString kEmptyListMessage =
    QStringLiteral("연결된 데이터 목록에 자료가 없습니다. 인쇄할 라벨이 없습니다.");

bool isDbf(const TSendDBName &name)
{
    return QFileInfo(name.FileName).suffix().toLower() == QLatin1String("dbf");
}

uint16_t toWord(int64_t v)
{
    return uint16_t(std::clamp<int64_t>(v, 0, 65535));
}

// The surface's drawing is held while the commands move objects about.
class UpdatesHeld {
public:
    explicit UpdatesHeld(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
    ~UpdatesHeld() { m_w->setUpdatesEnabled(m_was); }

private:
    QWidget *m_w;
    bool m_was;
};

// Scroll positions of the work space, put to 0 and back.
class ScrollKept {
public:
    explicit ScrollKept(TQV_WorkSpace *ws)
        : m_ws(ws), m_v(ws->VertScrollBar().Position()), m_h(ws->HorzScrollBar().Position())
    {
        ws->VertScrollBar().SetPosition(0);
        ws->HorzScrollBar().SetPosition(0);
    }
    ~ScrollKept()
    {
        m_ws->VertScrollBar().SetPosition(m_v);
        m_ws->HorzScrollBar().SetPosition(m_h);
    }

private:
    TQV_WorkSpace *m_ws;
    int m_v, m_h;
};

// The surface as composition reads it, and back: a merge job composes the
// work space at 100 % (a master being edited goes to its panel), a page job
// the panels. The work space's objects stand at their exact 100 % bounds
// from the panel, not at bounds scaled back from the rounded zoomed ones.
class CompositionLayout {
public:
    CompositionLayout(TMainForm &form, TQV_WorkLabel &w, bool merge)
        : m_form(form), m_w(w), m_merge(merge), m_zoom(w.ZoomPercent())
    {
        form.StoreWorkSpaceObjects();
        if (merge)
            w.SetZoomPercent(100);
        if (merge && !form.EditingMaster && form.GetLabelPanel(0, false)) {
            for (plat::GraphicControl *c : form.GetLabelPanel(0, false)->controls())
                m_shown.push_back({c, c->aliveToken()});
            for (const auto &[c, alive] : m_shown)
                c->SetParent(form.WorkSpace->Content());
            w.SendToBack();
        }
    }
    ~CompositionLayout()
    {
        if (plat::ControlContainer *panel = m_shown.empty() ? nullptr : m_form.GetLabelPanel(0, false))
            for (const auto &[c, alive] : m_shown)
                if (!alive.expired())
                    c->SetParent(panel);
        if (m_merge)
            m_w.SetZoomPercent(m_zoom);
        m_form.LoadPanelObjects(false);
    }

private:
    // The label's objects shown at 100 % for a merge, in their panel's order.
    std::vector<std::pair<plat::GraphicControl *, std::weak_ptr<void>>> m_shown;
    TMainForm &m_form;
    TQV_WorkLabel &m_w;
    bool m_merge;
    uint16_t m_zoom;
};

} // namespace

// ---- lists ----------------------------------------------------------------

IMergeCursor *TMainForm::DataListCursor()
{
    return GridListCursor(DataList, WorkDBGrid, m_dataCursor);
}

IMergeCursor *TMainForm::BarcodeListCursor()
{
    return GridListCursor(BarcodeList, WorkBCDBGrid, m_barcodeCursor);
}

void TMainForm::HandDocumentTo(TQV_WorkLabel &w, bool merge)
{
    w.DataGrid = WorkDBGrid;
    w.BarcodeGrid = WorkBCDBGrid;
    w.DataList = DataList;
    w.BarcodeList = BarcodeList;
    w.DataListIsDbf = isDbf(DataListName);
    w.BarcodeListIsDbf = isDbf(BarcodeListName);
    w.LabelPageControl = LabelPageControl;
    w.MasterPageControl = MasterPageControl;
    w.EditingMaster = EditingMaster;
    w.MergeMode = merge;
    w.CurrentPage = CurrentPage;
    w.CurrentLabel = CurrentLabel;
}

// ---- the merge test ------------------------------------------------------------

std::vector<plat::GraphicControl *> TMainForm::LabelObjects(int page, int index)
{
    // The label being edited has its objects on the work space.
    std::vector<plat::GraphicControl *> objects;
    if (!EditingMaster && page == CurrentPage - 1 && index == CurrentLabel - 1) {
        for (plat::GraphicControl *c : WorkSpace->Content()->controls())
            if (isModelObject(c))
                objects.push_back(c);
    } else if (plat::ControlContainer *p = LabelPageControl->Panel(page, index)) {
        objects.assign(p->controls().begin(), p->controls().end());
    }
    return objects;
}

std::vector<plat::GraphicControl *> TMainForm::MergeTemplateObjects()
{
    return LabelObjects(0, 0);
}

namespace {

bool isSerialNumber(plat::GraphicControl *c)
{
    ISheetObject *o = SheetObjectOf(c);
    return o && o->SerialNumber();
}

bool isBoundObject(plat::GraphicControl *c)
{
    ISheetObject *o = SheetObjectOf(c);
    return o && !o->BoundField().isEmpty();
}

// A serial number (whatever its field), or a one-line label or barcode bound
// to a field: what makes a label a merge template.
bool isMergeObject(plat::GraphicControl *c)
{
    return isSerialNumber(c) || isBoundObject(c);
}

bool holdsMergeObject(const std::vector<plat::GraphicControl *> &objects)
{
    return std::any_of(objects.begin(), objects.end(), isMergeObject);
}

// How many labels other than label 1 of page 1 hold objects (with
// mergeObjectsOnly: serial numbers or bound objects).
int countOtherLabels(TMainForm &form, bool mergeObjectsOnly)
{
    int count = 0;
    auto *pages = form.LabelPageControl;
    for (int page = 0; page < pages->PageCount(); ++page)
        for (int i = page == 0 ? 1 : 0; i < pages->PanelCount(page); ++i) {
            const std::vector<plat::GraphicControl *> objects = form.LabelObjects(page, i);
            count += mergeObjectsOnly ? holdsMergeObject(objects) : !objects.empty();
        }
    return count;
}

// How many labels other than label 1 of page 1 hold something a merge does
// not print there: an object that is not one of label 1's (apply-to-all
// copies of label 1's objects are). Compared as the objects' records at
// 100 %, as the panels hold them.
int countLabelsUnlikeTheFirst(TMainForm &form)
{
    auto *pages = form.LabelPageControl;
    if (!pages || pages->PageCount() == 0)
        return 0;
    const auto recordOf = [&form](plat::GraphicControl &c) -> std::optional<QByteArray> {
        const int32_t code = PanelRecordCode(c);
        if (code == 0)
            return std::nullopt;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            form.AtFullSize(c, [&] { WriteObjectRecord(buffer, code, c); });
        } catch (const plat::StreamWriteError &) {
            return QByteArray(); // unwritable: like no other
        }
        return buffer.data();
    };
    QSet<QByteArray> first;
    for (plat::GraphicControl *c : form.LabelObjects(0, 0))
        if (const auto r = recordOf(*c); r && !r->isEmpty())
            first.insert(*r);
    int count = 0;
    for (int page = 0; page < pages->PageCount(); ++page)
        for (int i = page == 0 ? 1 : 0; i < pages->PanelCount(page); ++i) {
            const std::vector<plat::GraphicControl *> objects = form.LabelObjects(page, i);
            count += std::any_of(objects.begin(), objects.end(), [&](plat::GraphicControl *c) {
                const auto r = recordOf(*c);
                return !r || !first.contains(*r);
            });
        }
    return count;
}

// Asks once whether to go on when the job leaves something of the other
// labels unprinted; true to go on, also when nothing is left out. A merge
// repeats label 1 in every cell: the other labels' designs stay out. A page
// job prints each label once: bound objects and serial numbers off label 1
// print the one value they show.
bool confirmLabelsLeftOut(TMainForm &form, bool merge, const QString &caption)
{
    const int left = merge ? countLabelsUnlikeTheFirst(form) : countOtherLabels(form, true);
    if (left == 0)
        return true;
    QString text;
    if (merge) {
        const std::vector<plat::GraphicControl *> objects = form.MergeTemplateObjects();
        const bool serial = std::any_of(objects.begin(), objects.end(), isSerialNumber);
        const bool data = std::any_of(objects.begin(), objects.end(), isBoundObject);
        const QString what = data && serial ? QStringLiteral("데이터 목록의 자료와 일련번호는")
                             : data         ? QStringLiteral("데이터 목록의 자료는")
                                            : QStringLiteral("일련번호는");
        text = QStringLiteral("%1 1번 라벨의 디자인으로 모든 라벨에 차례로 인쇄됩니다.\n"
                              "다른 라벨 %2개에 따로 디자인한 내용은 인쇄되지 않습니다.\n\n"
                              "계속하시겠습니까?")
                   .arg(what)
                   .arg(left);
    } else {
        text = QStringLiteral("1번 라벨에 데이터 목록이나 일련번호가 연결되어 있지 않아 라벨마다 디자인한 대로 인쇄됩니다.\n"
                              "다른 라벨 %1개의 데이터 연결 개체와 일련번호는 지금 보이는 값 하나만 인쇄됩니다.\n\n"
                              "계속하시겠습니까?")
                   .arg(left);
    }
    return plat::MessageBox(text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION, &form) == plat::IDYES;
}

// Whether a preview or print job merges (label 1 of page 1 is a merge
// template), decided once for the whole job; nullopt when the job stops: an
// empty merge list, or the user not going on without the other labels.
std::optional<bool> decideMerge(TMainForm &form, const QString &caption)
{
    const bool bound = form.IsDataBound();
    if (bound && form.MergeListEmpty()) {
        plat::ShowMessage(kEmptyListMessage);
        return std::nullopt;
    }
    if (!confirmLabelsLeftOut(form, bound, caption))
        return std::nullopt;
    return bound;
}

} // namespace

bool TMainForm::OtherLabelsDesigned()
{
    return countOtherLabels(*this, false) > 0;
}

bool TMainForm::IsDataBound()
{
    // Label 1 decides whichever label is being edited, whatever the other
    // labels hold.
    return holdsMergeObject(MergeTemplateObjects());
}

bool TMainForm::MergeListEmpty()
{
    const auto empty = [](IMergeCursor *list) { return list && list->IsOpen() && list->RecordCount() == 0; };
    const bool dataEmpty = empty(DataListCursor());
    const bool codesEmpty = empty(BarcodeListCursor());
    if (!dataEmpty && !codesEmpty)
        return false;
    for (plat::GraphicControl *c : MergeTemplateObjects())
        if (ISheetObject *o = SheetObjectOf(c);
            o && !o->BoundField().isEmpty() && (o->BoundToBarcodeList() ? codesEmpty : dataEmpty))
            return true;
    return false;
}

void TMainForm::MergeCurrentRecord()
{
    if (!m_workLabel)
        return;
    const TQV_LabelSize &s = *m_workLabel->LabelSize();
    IMergeCursor *data = DataListCursor();
    const QString dbNull = ReadIniString(m_workLabel->LabelDatPath.isEmpty() ? IniFileName : m_workLabel->LabelDatPath,
                                         QStringLiteral("Option"), QStringLiteral("dbnull"));
    plat::ControlContainer *content = WorkSpace->Content();
    for (int i = 0; i < content->ControlCount(); ++i) {
        plat::GraphicControl *c = content->Controls(i);
        ISheetObject *o = SheetObjectOf(c);
        if (!o)
            continue;
        if (ISheetSerialNumber *sn = o->SerialNumber()) {
            const int64_t perSheet = int64_t(s.Columns()) * s.Rows();
            sn->SetStartNum(sn->ImsiSerialNum() + perSheet * (CurrentLabel - 1) * sn->IncNum());
            c->Invalidate();
            continue;
        }
        const QString field = o->BoundField();
        IMergeCursor *list = o->BoundToBarcodeList() ? BarcodeListCursor() : data;
        QString value;
        if (!field.isEmpty() && list && list->IsOpen() && list->RecordCount() > 0 && list->FieldValue(field, value))
            o->TakeBoundValue(value, dbNull);
    }
}

// ---- printers ---------------------------------------------------------------

std::shared_ptr<plat::PrintSink> TMainForm::MakePrintSink(const QString &printerName)
{
    if (PrintSinkFactory)
        return PrintSinkFactory(this, printerName);
    return MakeChosenPrintSink(printerName, kJobTitle, DocumentPath, QStringLiteral("label.pdf"),
                               [this](const FileDialogRequest &request) {
                                   return FileDialogHandler ? FileDialogHandler(this, request) : QString();
                               });
}

void TMainForm::InstallPreview(TQV_WorkLabel &w)
{
    // The range dialog's printer is kept for the sink of that print only.
    auto chosen = std::make_shared<std::optional<QString>>();
    auto setup = std::make_shared<std::shared_ptr<QPrinter>>();
    auto select = [chosen, setup](QWidget *parent, int) -> std::optional<PreviewPrintChoice> {
        TQV_SelectPrintPageFrm dialog(parent);
        if (plat::runModal(dialog) != plat::mrOk)
            return std::nullopt;
        *chosen = dialog.PrinterName();
        *setup = dialog.SetupPrinter;
        PreviewPrintChoice c;
        c.leftOffset = dialog.LeftMarginText();
        c.topOffset = dialog.TopMarginText();
        c.rangeItem = dialog.PrintOptionIndex();
        c.onePage = dialog.OnlyPage();
        c.fromPage = dialog.FromPage();
        c.toPage = dialog.ToPage();
        return c;
    };
    auto sink = [this, chosen, setup]() -> std::shared_ptr<plat::PrintSink> {
        if (chosen->has_value()) {
            const QString name = **chosen;
            chosen->reset();
            auto made = MakePrintSink(name);
            AdoptSetupPrinter(made.get(), *setup);
            setup->reset();
            return made;
        }
        // Only the page size is asked: never a file name.
        const QString def = plat::printerProvider()->defaultPrinter();
        if (PrintSinkFactory)
            return PrintSinkFactory(this, def);
        if (def.isEmpty() || plat::isPdfFilePrinter(def))
            return std::make_shared<plat::PdfPrintSink>(QString());
        return MakePrintSink(def);
    };
    InstallPreviewWindow(w, select, sink);
}

// ---- preview ---------------------------------------------------------------

void TMainForm::PreviewBtnClick()
{
    if (!CheckLabelChosen())
        return;
    FinishTextEdit();
    const std::optional<bool> merge = decideMerge(*this, QStringLiteral("미리보기"));
    if (!merge)
        return;
    AutoSaveTimer->stop();
    TQV_WorkLabel &w = *m_workLabel;
    // The window draws nothing while the preview is open: a menu that has
    // just closed over it is painted over first.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    {
        UpdatesHeld held(this);
        ScrollKept scroll(QV_WorkSpace1);
        if (!w.ShowPreviewWindow)
            InstallPreview(w);

        HandDocumentTo(w, *merge);
        w.StartCellColumn = 1;
        w.StartCellRow = 1;
        w.FirstPage = 1;
        if (w.MergeMode) {
            IMergeCursor *barcode = BarcodeListCursor();
            IMergeCursor *data = DataListCursor();
            const int64_t barcodeRec = barcode && barcode->IsOpen() ? barcode->RecNo() : 0;
            const int64_t dataRec = data && data->IsOpen() ? data->RecNo() : 0;
            {
                CompositionLayout layout(*this, w, true);
                w.PreviewMerge();
            }
            if (barcodeRec > 0 && barcode->IsOpen())
                barcode->SetRecNo(barcodeRec);
            if (dataRec > 0 && data->IsOpen())
                data->SetRecNo(dataRec);
        } else {
            CompositionLayout layout(*this, w, false);
            w.Preview();
        }
        MergeCurrentRecord();
    }
    WorkSpace->Content()->Invalidate();
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

// ---- print -----------------------------------------------------------------

void TMainForm::PrintBtnClick()
{
    if (!CheckLabelChosen())
        return;
    FinishTextEdit();
    AutoSaveTimer->stop();
    const QStringList printers = plat::printerProvider()->printerNames();
    // Where printing to a PDF file is offered there is something to print on.
    if (printers.isEmpty()) {
        plat::ShowMessage(
            QStringLiteral("설치된 프린터 드라이브가 없습니다. 먼저 프린터 드라이브를 설치 하십시오."));
    } else {
        if (const std::optional<bool> merge = decideMerge(*this, QStringLiteral("인쇄"))) {
            RunPrintDialog(*merge);
            MergeCurrentRecord();
        }
    }
    if (Options.AutoSaveFlag)
        AutoSaveTimer->start();
}

void TMainForm::RunPrintDialog(bool bound)
{
    TQV_WorkLabel &w = *m_workLabel;
    const TQV_LabelSize &size = *w.LabelSize();
    TPrintFrm dialog(this);
    dialog.LayoutSheetPreview(size);
    dialog.LabelPageControl = LabelPageControl;
    dialog.MasterPageControl = MasterPageControl;
    dialog.EditingMaster = EditingMaster;
    dialog.DataGrid = WorkDBGrid;
    dialog.BarcodeGrid = WorkBCDBGrid;
    dialog.DataList = DataList;
    dialog.BarcodeList = BarcodeList;
    dialog.WorkSpace = WorkSpace->Content();
    dialog.WorkSpaceZoom = w.ZoomPercent();
    if (!w.LabelDatPath.isEmpty())
        dialog.LabelDatPath = w.LabelDatPath;
    dialog.TemplateOnWorkSpace = !EditingMaster && CurrentPage == 1 && CurrentLabel == 1;
    dialog.SetPrintCounts(size, bound);

    // The dialog's test print draws from the panels.
    const bool stored = !bound || EditingMaster;
    if (stored)
        StoreWorkSpaceObjects();
    dialog.Chk_DBPos->setEnabled(bound);
    if (bound)
        dialog.Chk_AllPrint->setEnabled(false);
    else
        dialog.Chk_DBPos->setChecked(false);
    dialog.PageControl1->setCurrentIndex(0);

    double left = 0, top = 0;
    std::shared_ptr<plat::PrintSink> sink;
    if (plat::runModal(dialog) == plat::mrOk && ParsePrinterOffset(dialog.LeftMargin->text(), left)
        && ParsePrinterOffset(dialog.TopMargin->text(), top)) {
        // No entry chosen (the default printer is not in the list): the
        // first one. A PDF file is asked for here.
        QString printer = dialog.PrinterName();
        if (printer.isEmpty() && dialog.PrinterComboBox->count() > 0)
            printer = dialog.PrinterComboBox->itemText(0).trimmed();
        sink = MakePrintSink(printer);
        AdoptSetupPrinter(sink.get(), dialog.SetupPrinter);
    }
    if (!sink) {
        if (stored)
            LoadPanelObjects(false);
        return;
    }

    UpdatesHeld held(WorkSpace);
    if (!bound)
        LoadPanelObjects(false);
    ScrollKept scroll(QV_WorkSpace1);

    HandDocumentTo(w, bound);
    w.SetTopMargin(top);
    w.SetLeftMargin(left);
    ApplyPrintRange(w, dialog);
    w.SetCutLine(dialog.Chk_Cutline->isChecked());
    w.RecordsFromStart = dialog.Chk_DBPos->isEnabled() && dialog.Chk_DBPos->isChecked();
    w.SetPrintLabelPaper(false);
    w.SetPrintSheet(toWord(dialog.Spe_PaperSheet->value()));
    if (dialog.Chk_AllPrint->isChecked()) {
        w.MergeMode = true;
        // The template is the label on the work space, whichever it is.
        if (!EditingMaster) {
            w.CurrentPage = 1;
            w.CurrentLabel = 1;
        }
    }
    CompositionLayout layout(*this, w, w.MergeMode);
    w.PreviewMode = false;
    w.PrintJobTitle = kJobTitle;

    // The grids stay still while the run moves through the lists.
    std::vector<std::unique_ptr<UpdatesHeld>> grids;
    for (TQV_DBGrid *grid : {WorkDBGrid, WorkBCDBGrid})
        if (grid)
            grids.push_back(std::make_unique<UpdatesHeld>(grid));
    if (dialog.Rdo_Page->isChecked())
        PrintPageRange(w, *sink, dialog.Spe_pFrom->value(), dialog.Spe_pTo->value());
    else
        w.PrintLabels(*sink);
}

void TMainForm::ApplyPrintRange(TQV_WorkLabel &w, const TPrintFrm &dialog)
{
    const int cols = w.LabelSize()->Columns(), rows = w.LabelSize()->Rows();
    const int64_t R = dialog.Spe_Rows->value(), C = dialog.Spe_Columns->value(), P = dialog.Spe_Page->value();
    if (dialog.Rdo_Page->isChecked()) {
        w.StartCellColumn = 1;
        w.StartCellRow = 1;
        w.FirstPage = toWord(dialog.Spe_pFrom->value());
        w.SetPartPrint(false);
        w.PartLabelCount = 1;
        return;
    }
    const bool all = dialog.Rdo_All->isChecked();
    const bool part = dialog.Rdo_Part->isChecked();
    w.StartCellColumn = all ? 1 : toWord(C);
    w.StartCellRow = all ? 1 : toWord(R);
    w.FirstPage = all ? 1 : toWord(P);
    w.SetPartPrint(part);
    // Stored with the document only.
    w.SetFromLabel(toWord((all ? 0 : (P - 1) * rows * cols) + (R - 1) * cols + C));
    w.SetStartRow(toWord(R));
    w.SetStartColumn(toWord(C));
    if (part) {
        w.PartLabelCount = toWord(dialog.Spe_Sheet->value());
        w.SetLabelCount(toWord(dialog.Spe_Sheet->value()));
    }
}
