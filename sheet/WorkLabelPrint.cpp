// Page composition and printing of sheets (page mode), merge composition
// (label 1 repeated with record values and serial numbers) and the preview
// picture. A run goes to the sink as one job with one page a sheet.
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PrintSink.h"
#include "platform/db/DataSet.h"
#include "sheet/MergeCursor.h"
#include "sheet/QV_Commlib.h"
#include "sheet/PaperFit.h"
#include "sheet/QV_DBGrid.h"
#include "sheet/WorkLabel.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

// Converts 96-per-inch screen pixels to 0.1 mm units: 96 pixels are one inch, which is 254 units.
constexpr double kPixelToLometric = 2.6458333333333335; // 254 / 96

// Ceiling division with a floor of one page. For example, 25 labels at 12 per page give 25 / 12 =
// 2, and 24 < 25 raises it to 3. No labels, or a stock with no cells, still gives 1, so a run
// always covers at least one page.
int64_t pagesFor(int64_t n, int64_t perPage)
{
    if (perPage <= 0 || n <= 0)
        return 1;
    int64_t pages = n / perPage;
    if (perPage * pages < n)
        ++pages;
    return pages;
}

int64_t perPage(const TQV_WorkLabel &w)
{
    // Rows times columns, widened to 64 bits before the multiplication.
    return int64_t(w.LabelSize()->Rows()) * w.LabelSize()->Columns();
}

// One-based index of the start cell, counted row by row. For example, row 2, column 3 of a
// 4-column stock gives (2 - 1) x 4 + 3 = 7.
int64_t startCell(const TQV_WorkLabel &w)
{
    return (int64_t(w.StartCellRow) - 1) * w.LabelSize()->Columns() + w.StartCellColumn;
}

ISheetSerialNumber *serialOf(plat::GraphicControl *c)
{
    // Controls that are not sheet objects, and sheet objects without a serial number, both give
    // null.
    auto *o = dynamic_cast<ISheetObject *>(c);
    return o ? o->SerialNumber() : nullptr;
}

int sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Count direction of a serial number: towards its end from its first number.
int serialDirection(const ISheetSerialNumber &s)
{
    // The sign of end minus first number. For example, first 10 and end 1 give -1. When the two
    // are equal, the step's own sign decides.
    const int d = sign(s.EndNum() - s.ImsiSerialNum());
    return d == 0 ? sign(s.IncNum()) : d;
}

bool serialPassed(const ISheetSerialNumber &s)
{
    // True once StartNum has stepped beyond the end in the counting direction. Counting up from 1
    // to 5, a StartNum of 6 has passed. A direction of 0 is treated as counting up.
    return serialDirection(s) >= 0 ? s.StartNum() > s.EndNum() : s.StartNum() < s.EndNum();
}

// A step of 0 or against the direction to the end never reaches it: such a
// number prints once.
bool serialStepSound(const ISheetSerialNumber &s)
{
    // For example, counting from 1 to 10 with step -1 gives direction 1 against step sign -1, so
    // the step is not sound. When the end equals the first number, any nonzero step is sound.
    return s.IncNum() != 0 && (serialDirection(s) == 0 || sign(s.IncNum()) == serialDirection(s));
}

// Steps the number after it was drawn; false when it ran out.
bool stepSerial(ISheetSerialNumber &s)
{
    // The number advances before soundness is checked, so an unsound step still moves StartNum
    // once before the caller sees false.
    const bool more = s.NextSerialNumber();
    return more && serialStepSound(s);
}

SheetComposeContext composeContext(TQV_WorkLabel &w, bool merge)
{
    // During a run the dbnull value read by RunState is reused. Outside a run the ini file is read
    // on every call.
    SheetComposeContext c{w, w.RunDbNull ? *w.RunDbNull
                                         : ReadIniString(w.LabelDatPath, QStringLiteral("Option"), QStringLiteral("dbnull"))};
    c.preview = w.PreviewMode;
    c.merge = merge;
    c.dataList = w.ActiveDataList();
    c.barcodeList = w.ActiveBarcodeList();
    // Preview composes at 96 dpi whatever the printer's resolution.
    c.deviceDpiX = w.PreviewMode ? 96 : w.DeviceDpiX;
    c.deviceDpiY = w.PreviewMode ? 96 : w.DeviceDpiY;
    return c;
}

plat::ControlContainer *firstPanel(ISheetPageControl *pages, int page)
{
    // Null when there is no control, the page is out of range, or the page has no panels. Only
    // panel 0 of a page is ever used.
    if (!pages || page < 0 || page >= pages->PageCount() || pages->PanelCount(page) < 1)
        return nullptr;
    return pages->Panel(page, 0);
}

// Keeps what a run changes and puts it back however the run ends.
class RunState {
public:
    explicit RunState(TQV_WorkLabel &w) : m_w(w)
    {
        m_color = w.LabelSize()->Color();
        m_previewMode = w.PreviewMode;
        // Only active lists are recorded. A record number left at 0 means the destructor does not
        // reposition that list.
        if (IMergeCursor *d = w.ActiveDataList())
            m_dataRec = d->RecNo();
        if (IMergeCursor *b = w.ActiveBarcodeList())
            m_barcodeRec = b->RecNo();
        // Each list is paired with its ReadsAgain value at the start; ListsReadAgain compares
        // against it.
        for (IMergeCursor *list : {w.ActiveDataList(), w.ActiveBarcodeList()})
            if (list)
                m_lists.push_back({list, list->ReadsAgain()});
        // Page composition overwrites StartNum through SetPageSerialNumbers and stepSerial. This
        // keeps the first value of every template and master serial so the destructor can put it
        // back.
        for (plat::GraphicControl *c : w.TemplateObjects())
            if (ISheetSerialNumber *s = serialOf(c))
                m_serials.push_back({s, s->StartNum()});
        // Serial numbers of the master page step while pages are composed too.
        if (plat::ControlContainer *master = firstPanel(w.MasterPageControl, 0))
            for (plat::GraphicControl *c : master->controls())
                if (ISheetSerialNumber *s = serialOf(c))
                    m_serials.push_back({s, s->StartNum()});
        w.LabelSize()->SetColor(plat::clWhite);
        // Read once here, so composeContext does not reread the ini file for every page of the
        // run.
        w.RunDbNull = ReadIniString(w.LabelDatPath, QStringLiteral("Option"), QStringLiteral("dbnull"));
    }
    ~RunState()
    {
        // Cleared first so that composition outside a run reads the ini file again.
        m_w.RunDbNull.reset();
        m_w.LabelSize()->SetColor(m_color);
        m_w.PreviewMode = m_previewMode;
        // Lists that are no longer active, or that were not recorded, are left where they are.
        if (IMergeCursor *d = m_w.ActiveDataList(); d && m_dataRec > 0)
            d->SetRecNo(m_dataRec);
        if (IMergeCursor *b = m_w.ActiveBarcodeList(); b && m_barcodeRec > 0)
            b->SetRecNo(m_barcodeRec);
        for (auto &[s, n] : m_serials)
            s->SetStartNum(n);
    }

    // Whether a list of the run was read again from a file another program
    // wrote anew since the run began: its records then come from two files.
    bool ListsReadAgain() const
    {
        // Any change of a list's ReadsAgain value since the run began counts as read again.
        return std::any_of(m_lists.begin(), m_lists.end(),
                           [](const auto &l) { return l.first->ReadsAgain() != l.second; });
    }

    // The grids over the lists show them as read again; what the lists have
    // to tell, in one text.
    QString TakeListNotices() const
    {
        // The grids are told before the notices are taken. Duplicate notices are dropped, and a
        // fixed text stands in when no list has anything to tell.
        for (TQV_DBGrid *grid : {m_w.DataGrid, m_w.BarcodeGrid})
            if (grid)
                grid->dataModel()->sourceReadAgain();
        QStringList told;
        for (const auto &l : m_lists)
            told += l.first->TakeNotices();
        told.removeDuplicates();
        return told.isEmpty() ? QStringLiteral("다른 프로그램이 목록 파일을 바꾸었습니다.") : told.join(QStringLiteral("\n\n"));
    }

private:
    TQV_WorkLabel &m_w;
    // Each list with its ReadsAgain value at the start of the run.
    std::vector<std::pair<IMergeCursor *, int64_t>> m_lists;
    plat::TColor m_color;
    bool m_previewMode;
    int64_t m_dataRec = 0;
    int64_t m_barcodeRec = 0;
    // Each serial number with its StartNum at the start of the run.
    std::vector<std::pair<ISheetSerialNumber *, int64_t>> m_serials;
};

// One job on the sink; composes each page through compose(canvas, page) and
// stops after a page on which StopPrinting became set. A list read again
// from a file written anew under the job stops it and drops what it sent.
template <class Compose>
PrintResult runJob(TQV_WorkLabel &w, const RunState &state, plat::PrintSink &sink, int64_t first, int64_t last,
                   Compose compose)
{
    PrintResult result;
    // Cleared so that a stop left over from an earlier run does not end this one after its first
    // page.
    w.StopPrinting = false;
    w.PreviewZoom = 100;
    // Paper and copies are set on the sink before the fit check, which compares the stock's labels
    // against that sink.
    SetSheetPaper(w, sink);
    // A PrintSheet of 0 prints one copy.
    sink.setCopies(w.PrintSheet() < 1 ? 1 : w.PrintSheet());
    // Starts at 1 because part printing stops once the count exceeds PartLabelCount; a count of 5
    // therefore prints labels 1 to 5.
    w.LabelsPrinted = 1;
    // An empty range returns ok with 0 pages, and no job is begun.
    if (last < first)
        return result;
    // When ConfirmLabelsFitPaper returns false, the run ends as ok with no pages and no job.
    if (!ConfirmLabelsFitPaper(SheetLabelsMM(w), sink, QPointF(w.LeftMargin(), w.TopMargin())))
        return result;
    // Taken from the sink before composing; PreparePrintOffsets, SetCellClip and the compose
    // context read them.
    w.DeviceDpiX = sink.dpiX();
    w.DeviceDpiY = sink.dpiY();
    w.DevicePhysicalOffset = sink.physicalOffset();

    if (!sink.beginDoc(w.PrintJobTitle)) {
        result.ok = false;
        result.message = sink.errorText();
        return result;
    }
    try {
        for (int64_t i = first; i <= last; ++i) {
            // Null when the sink could not start the page.
            QPainter *painter = i > first && !sink.newPage() ? nullptr : sink.painter();
            if (!painter) {
                result.ok = false;
                result.message = sink.errorText();
                sink.abort();
                return result;
            }
            {
                // The canvas lives for one page only and is gone before the read-again check and
                // the next newPage.
                plat::Canvas canvas(*painter);
                canvas.SetDeviceResolution(w.DeviceDpiX, w.DeviceDpiY);
                // 0.1 mm units with y up, matching ScaleInchesX and ScaleInchesY when not
                // previewing.
                canvas.SetMapMode(plat::MM_LOMETRIC);
                w.PreviewMode = false;
                // Only the first page begins at the start cell, clamped to the 16-bit range; with
                // start cell 7, page first fills cells 7 onward and later pages start at cell 1.
                w.StartIndex = uint16_t(i == first ? std::clamp<int64_t>(startCell(w), 1, 65535) : 1);
                compose(canvas, i);
            }
            // Checked after every page. The job is aborted and the page count reset to 0, because
            // the sheets sent so far mixed records from two files.
            if (state.ListsReadAgain()) {
                w.StopPrinting = true;
                sink.abort();
                result.ok = false;
                result.pages = 0;
                result.message = state.TakeListNotices();
                return result;
            }
            // The page counts before the stop test, so the page on which StopPrinting was set is
            // included.
            ++result.pages;
            if (w.StopPrinting)
                break;
        }
    } catch (const std::exception &e) {
        // Any exception during composition aborts the job; its text comes from failureText.
        sink.abort();
        result.ok = false;
        result.message = plat::db::failureText(e);
        return result;
    }
    if (!sink.endDoc()) {
        result.ok = false;
        result.message = sink.errorText();
    }
    return result;
}

} // namespace

plat::PrintOrientation SheetOrientation(const TQV_LabelSize &s)
{
    // Landscape only when strictly wider than high; for example, a 210 x 210 page goes out
    // portrait.
    return s.PageWidth() > s.PageHeight() ? plat::PrintOrientation::Landscape : plat::PrintOrientation::Portrait;
}

void SetSheetPaper(const TQV_WorkLabel &w, plat::PrintSink &sink)
{
    const TQV_LabelSize &s = *w.LabelSize();
    // Stock lengths are turned into inches, then into millimetres for the sink.
    sink.setSheetPaper(QSizeF(w.StockInches(s.PageWidth()) * 25.4, w.StockInches(s.PageHeight()) * 25.4),
                       SheetOrientation(s));
}

std::vector<QRectF> SheetLabelsMM(const TQV_WorkLabel &w)
{
    const TQV_LabelSize &s = *w.LabelSize();
    // Each label starts at the margin plus its index times width plus gap. For example, with left
    // margin 5, width 60 and gap 3 mm, column 1 starts at 5 + 63 = 68.
    const auto mm = [&](double v) { return w.StockInches(v) * 25.4; };
    std::vector<QRectF> labels;
    for (int i = 0; i < s.Rows(); ++i)
        for (int j = 0; j < s.Columns(); ++j)
            labels.emplace_back(mm(s.LeftMargin()) + j * mm(s.Width() + s.HorizSpace()),
                                mm(s.TopMargin()) + i * mm(s.Height() + s.VertSpace()), mm(s.Width()), mm(s.Height()));
    return labels;
}

void ReportPrintFailure(const PrintResult &r)
{
    // Shows nothing on success; the failure's text, when there is any, follows the fixed first
    // line after a line break.
    if (!r.ok)
        plat::ShowMessage(r.message.isEmpty() ? QStringLiteral("인쇄하지 못했습니다.")
                                              : QStringLiteral("인쇄하지 못했습니다.\n") + r.message);
}

// ------------------------------------------------------------------ scales

double TQV_WorkLabel::StockInches(double v) const
{
    // Millimetre stocks are divided by 25.4; every other measure unit is taken as inches already.
    return LabelSize()->MeasureUnit() == muMillimeters ? v / 25.4 : v;
}

double TQV_WorkLabel::ScaleInchesX(double v) const
{
    // Preview uses 96 pixels per inch times PreviewZoom, and printing uses 254 units per inch. For
    // example, 2 inches at 60 % is 115.2 pixels in preview and 508 units on paper.
    return PreviewMode ? v * 96 * PreviewZoom / 100 : v * 254;
}

double TQV_WorkLabel::ScaleInchesY(double v) const
{
    // Printing negates y because the mapping mode counts up, so a point lower on the paper has a
    // more negative y.
    return PreviewMode ? v * 96 * PreviewZoom / 100 : v * -254;
}

double TQV_WorkLabel::ScalePixelsX(double p)
{
    // Screen pixels become preview pixels scaled by PreviewZoom, or 0.1 mm units when printing;
    // printing also forces PreviewZoom to 100 as a side effect.
    double r;
    if (PreviewMode) {
        r = p * PreviewZoom / 100;
    } else {
        r = p * kPixelToLometric;
        PreviewZoom = 100;
    }
    // In merge mode the result is divided by the zoom. For example, 100 pixels at 200 % give 50,
    // which prints as about 132 units.
    if (MergeMode && ZoomPercent() > 0)
        r = r * 100 / ZoomPercent();
    return r;
}

double TQV_WorkLabel::ScalePixelsY(double p)
{
    double r;
    if (PreviewMode) {
        r = p * PreviewZoom / 100;
    } else {
        // Negated for the same upward y as ScaleInchesY.
        r = p * -kPixelToLometric;
        PreviewZoom = 100;
    }
    if (MergeMode && ZoomPercent() > 0)
        r = r * 100 / ZoomPercent();
    return r;
}

double TQV_WorkLabel::InchesToDeviceX(double v) const
{
    // Device pixels are what SetCellClip needs, since the clip region is given in device
    // coordinates and not in mapped units.
    return PreviewMode ? v * 96 * PreviewZoom / 100 : v * DeviceDpiX;
}

double TQV_WorkLabel::InchesToDeviceY(double v) const
{
    return PreviewMode ? v * 96 * PreviewZoom / 100 : v * DeviceDpiY;
}

void TQV_WorkLabel::PreparePrintOffsets()
{
    // The preview image has no unprintable border, so both offsets are zero.
    if (PreviewMode) {
        PrinterOffsetX = PrinterOffsetY = 0;
        return;
    }
    // The unprintable margin, given in device pixels, is converted to 0.1 mm. For example, 50
    // pixels at 600 dpi is about 21.2 units. A resolution of 0 leaves the offset at 0.
    PrinterOffsetX = DeviceDpiX > 0 ? DevicePhysicalOffset.x() * 254.0 / DeviceDpiX : 0;
    // Negated to follow the upward y of printing.
    PrinterOffsetY = DeviceDpiY > 0 ? -(DevicePhysicalOffset.y() * 254.0 / DeviceDpiY) : 0;
}

TQV_WorkLabel::CellGeometry TQV_WorkLabel::ComputeCellGeometry()
{
    const TQV_LabelSize &s = *LabelSize();
    CellGeometry g;
    g.x0 = ScaleInchesX(StockInches(s.LeftMargin()));
    g.y0 = ScaleInchesY(StockInches(s.TopMargin()));
    if (!PreviewMode) {
        // On paper the origin is the printable corner, so the printer offset is taken off. The
        // user's margins in millimetres are multiplied by 10 to give 0.1 mm; the top one is
        // subtracted because lower on the paper means more negative y.
        g.x0 = g.x0 - PrinterOffsetX + 10 * LeftMargin();
        g.y0 = g.y0 - PrinterOffsetY - 10 * TopMargin();
    }
    g.w = ScaleInchesX(StockInches(s.Width()));
    // The height is taken 0.001 inch short of the stock's before scaling; DrawPreviewLabels does
    // the same.
    g.h = ScaleInchesY(StockInches(s.Height()) - 0.001);
    g.gx = ScaleInchesX(StockInches(s.HorizSpace()));
    g.gy = ScaleInchesY(StockInches(s.VertSpace()));
    return g;
}

// ------------------------------------------------------------------- lists

static IMergeCursor *activeList(IMergeCursor *given, TQV_DBGrid *grid, std::unique_ptr<IMergeCursor> &holder)
{
    // A closed or empty list is treated as absent, so it takes no part in counts, positioning or
    // stepping.
    IMergeCursor *c = GridListCursor(given, grid, holder);
    return c && c->IsOpen() && c->RecordCount() > 0 ? c : nullptr;
}

IMergeCursor *TQV_WorkLabel::ActiveDataList() const
{
    return activeList(DataList, DataGrid, m_dataCursor);
}

IMergeCursor *TQV_WorkLabel::ActiveBarcodeList() const
{
    return activeList(BarcodeList, BarcodeGrid, m_barcodeCursor);
}

std::vector<plat::GraphicControl *> TQV_WorkLabel::TemplateObjects() const
{
    // Label 1 of page 1 under edit lives on the work space, so its objects are taken from there.
    if (!EditingMaster && CurrentPage == 1 && CurrentLabel == 1)
        return zoomedObjects();
    std::vector<plat::GraphicControl *> out;
    if (plat::ControlContainer *panel = firstPanel(LabelPageControl, 0))
        for (plat::GraphicControl *c : panel->controls())
            out.push_back(c);
    return out;
}

// ------------------------------------------------------------- page counts

void TQV_WorkLabel::CountRecords()
{
    IMergeCursor *d = ActiveDataList();
    IMergeCursor *b = ActiveBarcodeList();
    // The record count comes from the lists when either is active; otherwise the range collapses
    // to one page and CalcEndPage may widen it from a serial number.
    if (d || b) {
        // Every page ends when either list runs out: the shorter list decides.
        int64_t n = 0;
        if (d && b)
            n = std::min(d->RecordCount(), b->RecordCount());
        else
            n = d ? d->RecordCount() : b->RecordCount();
        // With RecordsFromStart the first record fills the start cell, so the cells before it are
        // added. For example, 25 records, start cell 7 and 12 cells per page give 31, which is 3
        // pages.
        if (RecordsFromStart)
            n = n + startCell(*this) - 1;
        MergeEndPage = pagesFor(n, perPage(*this));
    } else {
        SetPrintStartPage(1);
        MergeEndPage = 1;
    }
    // PrintEndPage is 16 bits wide, so it is clamped; MergeEndPage keeps the full count.
    SetPrintEndPage(uint16_t(std::min<int64_t>(MergeEndPage, 65535)));
    CalcEndPage();
}

void TQV_WorkLabel::CalcEndPage()
{
    // Returns early when a list is active, so the range CountRecords set from the records stays.
    if (ActiveDataList() || ActiveBarcodeList())
        return;
    ISheetSerialNumber *serial = nullptr;
    // Only the first template object that has a serial number decides the range.
    for (plat::GraphicControl *c : TemplateObjects())
        if ((serial = serialOf(c)))
            break;
    if (!serial) {
        SetPrintStartPage(1);
        SetPrintEndPage(1);
        MergeEndPage = 1;
        return;
    }
    // A step of 0 or against the direction prints one number.
    int64_t a = 1;
    if (serialStepSound(*serial))
        a = std::llabs(serial->EndNum() - serial->ImsiSerialNum()) / std::llabs(serial->IncNum()) + 1;
    int64_t n;
    // A part print needs cells up to the start cell plus the part count. For example, start cell 5
    // and 10 labels give 14 cells, which is 2 pages of 12.
    if (PartPrint())
        n = startCell(*this) + PartLabelCount - 1;
    else
        n = a + (RecordsFromStart ? startCell(*this) - 1 : 0);
    MergeEndPage = pagesFor(n, perPage(*this));
    SetPrintEndPage(uint16_t(std::min<int64_t>(MergeEndPage, 65535)));
}

// ---------------------------------------------------------- shared drawing

QRect ObjectRectInCell(TQV_WorkLabel &w, const plat::GraphicControl &o, double cellTop, double cellLeft)
{
    // The object's place relative to the work label is scaled, then moved to the cell's corner.
    const int l = plat::Round(w.ScalePixelsX(o.Left() - w.Left()) + cellLeft);
    const int t = plat::Round(w.ScalePixelsY(o.Top() - w.Top()) + cellTop);
    // Right and bottom are added to the already rounded left and top, so the size does not drift
    // with the position's rounding.
    const int r = plat::Round(w.ScalePixelsX(o.Width()) + l);
    const int b = plat::Round(w.ScalePixelsY(o.Height()) + t);
    // When printing, b is below t in value, so the height is negative.
    return QRect(l, t, r - l, b - t);
}

void SetCellClip(TQV_WorkLabel &w, plat::Canvas &canvas, double cellTop, double cellLeft)
{
    // Printing: 0.1 mm with y up from the printable corner to device pixels.
    // A cell that begins inside the unprintable border has a negative device
    // position; the region starts there and the device cuts it at its edge.
    double x = cellLeft, y = cellTop;
    if (!w.PreviewMode) {
        // Cell corners in 0.1 mm become device pixels, and y is flipped back to downward. For
        // example, 254 units at 600 dpi is 600 pixels.
        x = cellLeft * w.DeviceDpiX / 254;
        y = -cellTop * w.DeviceDpiY / 254;
    }
    const double width = w.InchesToDeviceX(w.StockInches(w.LabelSize()->Width()));
    const double height = w.InchesToDeviceY(w.StockInches(w.LabelSize()->Height()));
    const plat::TRegion rgn = plat::TRegion::CreateRectRgn(plat::Round(x), plat::Round(y), plat::Round(x + width),
                                                           plat::Round(y + height));
    // Replaces whatever clip a previous cell left.
    canvas.SelectClipRgn(&rgn);
}

void ReleaseCellClip(plat::Canvas &canvas)
{
    canvas.SelectClipRgn(nullptr);
}

void DrawCutMarks(TQV_WorkLabel &w, plat::Canvas &canvas, double h, double width, double y, double x)
{
    // The pen colour is saved and put back, so blue does not leak into the next drawing.
    const plat::TColor previous = canvas.Pen().Color();
    canvas.Pen().SetColor(plat::clBlue);
    // Each arm is 0.2 inch on either side of a corner; the four corners get a cross each. When
    // printing h is negative, so y + h is the bottom edge.
    const double a = w.ScaleInchesX(0.2);
    const double corners[4][2] = {{x, y}, {x + width, y}, {x, y + h}, {x + width, y + h}};
    for (const auto &c : corners) {
        const double cx = c[0], cy = c[1];
        canvas.MoveTo(plat::Round(cx - a), plat::Round(cy));
        canvas.LineTo(plat::Round(cx + a), plat::Round(cy));
        canvas.MoveTo(plat::Round(cx), plat::Round(cy - a));
        canvas.LineTo(plat::Round(cx), plat::Round(cy + a));
    }
    canvas.Pen().SetColor(previous);
}

void DrawPanelObjects(TQV_WorkLabel &w, plat::Canvas &canvas, const plat::ControlContainer *panel,
                      const SheetComposeContext &context, double cellTop, double cellLeft)
{
    if (!panel)
        return;
    // The clip is set before any object draws, and it is left in place for the caller.
    SetCellClip(w, canvas, cellTop, cellLeft);
    for (plat::GraphicControl *c : panel->controls()) {
        auto *o = dynamic_cast<ISheetObject *>(c);
        // Controls that are not sheet objects are skipped.
        if (!o)
            continue;
        o->DrawComposed(canvas, ObjectRectInCell(w, *c, cellTop, cellLeft), context);
        // The serial number steps after every draw. Its result is ignored here, so page mode never
        // stops because a number ran out.
        if (ISheetSerialNumber *s = o->SerialNumber())
            stepSerial(*s);
    }
}

// ------------------------------------------------------------ page mode

void ComposeDesignPage(TQV_WorkLabel &w, plat::Canvas &canvas, int page)
{
    w.PreparePrintOffsets();
    const TQV_WorkLabel::CellGeometry g = w.ComputeCellGeometry();
    const int index = page - 1;
    const plat::ControlContainer *master = firstPanel(w.MasterPageControl, 0);
    // A StartIndex of 0 is taken as the first cell.
    if (w.StartIndex == 0)
        w.StartIndex = 1;
    // A page outside the label pages draws nothing, though the offsets were already prepared.
    if (!w.LabelPageControl || index < 0 || index >= w.LabelPageControl->PageCount())
        return;
    const SheetComposeContext context = composeContext(w, false);
    const int panels = w.LabelPageControl->PanelCount(index);
    // At least 1, so the placement below never divides by zero.
    const int rows = std::max<int>(1, w.LabelSize()->Rows());
    const int columns = std::max<int>(1, w.LabelSize()->Columns());
    // Panels follow the page's turn: a page laid landscape fills each column
    // from the bottom row up, an upright one (a square page too) row by row.
    const bool portrait = SheetOrientation(*w.LabelSize()) == plat::PrintOrientation::Portrait;
    for (int k = w.StartIndex - 1; k < panels; ++k) {
        // Checked before drawing, so no cell is drawn once the part count is reached.
        if (w.PartPrint() && w.LabelsPrinted > w.PartLabelCount)
            break;
        int row, column;
        // Upright pages fill row by row. For example, with 4 columns, k = 5 lands in row 1, column
        // 1.
        if (portrait) {
            row = k / columns;
            column = k % columns;
        } else {
            // Landscape pages fill each column from the bottom. For example, with 3 rows, k = 4
            // gives column 1 and row 3 - 1 - 1 = 1.
            column = k / rows;
            row = rows - 1 - (k % rows);
        }
        const double x = g.left(column), y = g.top(row);
        // The master objects draw first, so the label's own objects lie over them.
        DrawPanelObjects(w, canvas, master, context, y, x);
        DrawPanelObjects(w, canvas, w.LabelPageControl->Panel(index, k), context, y, x);
        if (w.CutLine()) {
            // Cut marks reach outside the cell, so the cell's clip is released first.
            ReleaseCellClip(canvas);
            DrawCutMarks(w, canvas, g.h, g.w, y, x);
        }
        if (w.PartPrint()) {
            // Counted after the cell is drawn. With PartLabelCount 5 the count starts at 1 and
            // reaches 6 after the fifth label, which stops the run.
            ++w.LabelsPrinted;
            if (w.LabelsPrinted > w.PartLabelCount) {
                w.StopPrinting = true;
                break;
            }
        }
    }
    ReleaseCellClip(canvas);
}

PrintResult PrintDesignPages(TQV_WorkLabel &w, plat::PrintSink &sink, int first, int last)
{
    // RunState lives until runJob returns, so the colour, the records and the serial numbers are
    // restored after the whole job.
    RunState state(w);
    const int pages = w.LabelPageControl ? w.LabelPageControl->PageCount() : 0;
    // The range is trimmed to the label pages and starts at page 1 or later.
    last = std::min(last, pages);
    first = std::max(first, 1);
    return runJob(w, state, sink, first, last,
                  [&](plat::Canvas &canvas, int64_t page) { ComposeDesignPage(w, canvas, int(page)); });
}

PrintResult TQV_WorkLabel::PrintDesignAll(plat::PrintSink &sink)
{
    RunState state(*this);
    const int pages = LabelPageControl ? LabelPageControl->PageCount() : 0;
    // A FirstPage of 0 starts at page 1; the run goes to the last label page.
    const int first = std::max<int>(FirstPage, 1);
    return runJob(*this, state, sink, first, pages,
                  [&](plat::Canvas &canvas, int64_t page) { ComposeDesignPage(*this, canvas, int(page)); });
}

// ------------------------------------------------------------ merge mode

void PositionMergeRecords(TQV_WorkLabel &w, int64_t page)
{
    // r is the first record of the page. With 12 cells per page and start cell 7: when
    // RecordsFromStart is set, page 1 starts at record 1 and page 2 at 12 - 7 + 2 = 7; otherwise
    // page 1 starts at record 7 and page 2 at record 13.
    const int64_t P = perPage(w), s = startCell(w);
    int64_t r;
    if (w.RecordsFromStart)
        r = page <= 1 ? 1 : (page - 1) * P - s + 2;
    else
        r = page <= 1 ? s : (page - 1) * P + 1;
    r = std::max<int64_t>(r, 1);
    auto position = [r](IMergeCursor *list, bool dbf) {
        if (!list)
            return;
        // These lists are positioned by moving from their first record; the others are positioned
        // by record number, clamped to the record count.
        if (dbf) {
            list->First();
            list->MoveBy(r - 1);
        } else {
            list->SetRecNo(std::min(r, list->RecordCount()));
        }
    };
    position(w.ActiveDataList(), w.DataListIsDbf);
    position(w.ActiveBarcodeList(), w.BarcodeListIsDbf);
}

void SetPageSerialNumbers(TQV_WorkLabel &w, int64_t page, bool restore)
{
    // k is how many numbers the cells before this page used, counted the same way as
    // PositionMergeRecords. For example, first number 100, step 1 and k 6 give 106.
    const int64_t P = perPage(w), s = startCell(w);
    int64_t k;
    if (w.RecordsFromStart)
        k = page <= 1 ? 0 : (page - 1) * P - (s - 1);
    else
        k = page <= 1 ? s - 1 : (page - 1) * P;
    for (plat::GraphicControl *c : w.TemplateObjects())
        if (ISheetSerialNumber *serial = serialOf(c))
            serial->SetStartNum(restore ? serial->ImsiSerialNum() : serial->ImsiSerialNum() + k * serial->IncNum());
}

bool DrawMergeObjects(TQV_WorkLabel &w, plat::Canvas &canvas, const std::vector<plat::GraphicControl *> &objects,
                      const SheetComposeContext &context, double cellTop, double cellLeft)
{
    bool answer = true;
    SetCellClip(w, canvas, cellTop, cellLeft);
    // On paper the first object drawn in a cell lies on nothing: the master
    // page draws its objects first, cut marks reach into the next cells.
    const plat::ControlContainer *master = firstPanel(w.MasterPageControl, 0);
    SheetComposeContext first = context;
    // Only the first object drawn in a cell gets paperBeneath: when printing, without cut marks,
    // and with no master objects beneath it.
    first.paperBeneath = !context.preview && !w.CutLine() && (!master || master->controls().empty());
    bool drawn = false;
    for (plat::GraphicControl *c : objects) {
        auto *o = dynamic_cast<ISheetObject *>(c);
        if (!o)
            continue;
        const QRect target = ObjectRectInCell(w, *c, cellTop, cellLeft);
        const SheetComposeContext &objectContext = drawn ? context : first;
        if (ISheetSerialNumber *s = o->SerialNumber()) {
            // A number that has already passed its end is not drawn at all.
            if (serialPassed(*s))
                continue;
            o->DrawComposed(canvas, target, objectContext);
            drawn = true;
            // When the number runs out it returns to its first value and the run ends after this
            // page; the cell just drawn still counts.
            if (!stepSerial(*s)) {
                s->SetStartNum(s->ImsiSerialNum());
                answer = false;
            }
            continue;
        }
        o->DrawComposed(canvas, target, objectContext);
        drawn = true;
    }
    for (IMergeCursor *list : {context.dataList, context.barcodeList}) {
        if (!list)
            continue;
        // After the cell, each list moves to its next record. At the end it is rewound and the run
        // is ended.
        list->Next();
        if (list->Eof()) {
            list->First();
            answer = false;
        }
    }
    return answer;
}

void ComposeMergePage(TQV_WorkLabel &w, plat::Canvas &canvas, int64_t page)
{
    w.PreparePrintOffsets();
    const TQV_WorkLabel::CellGeometry g = w.ComputeCellGeometry();
    // Records and serial numbers are placed from the page number alone, so any page can be
    // composed without the pages before it.
    PositionMergeRecords(w, page);
    SetPageSerialNumbers(w, page, false);
    const plat::ControlContainer *master = firstPanel(w.MasterPageControl, 0);
    const std::vector<plat::GraphicControl *> objects = w.TemplateObjects();
    // Master objects draw with a non-merge context, and the template objects with a merge context.
    const SheetComposeContext masterContext = composeContext(w, false);
    SheetComposeContext mergeContext = masterContext;
    mergeContext.merge = true;
    const int rows = w.LabelSize()->Rows(), columns = w.LabelSize()->Columns();
    // Set when a list or a serial number ran out or the part count was
    // reached: the run ends with this page.
    bool ended = false;
    int c = 0;
    for (int i = 0; i < rows && !ended; ++i) {
        for (int j = 0; j < columns && !ended; ++j) {
            ++c;
            const double x = g.left(j), y = g.top(i);
            // Cells before StartIndex get no objects but still get cut marks below.
            if (c >= w.StartIndex) {
                if (w.PartPrint() && w.LabelsPrinted > w.PartLabelCount) {
                    ended = true; // nothing drawn in this cell, no cut marks
                    break;
                }
                DrawPanelObjects(w, canvas, master, masterContext, y, x);
                ended = !DrawMergeObjects(w, canvas, objects, mergeContext, y, x);
                // The part count rises only for a cell that was drawn while the run goes on.
                if (!ended && w.PartPrint())
                    ended = ++w.LabelsPrinted > w.PartLabelCount;
            }
            if (w.CutLine()) {
                ReleaseCellClip(canvas);
                DrawCutMarks(w, canvas, g.h, g.w, y, x);
            }
        }
    }
    ReleaseCellClip(canvas);
    // Serial numbers go back to their first values after the page, ready for the next page's
    // SetPageSerialNumbers.
    SetPageSerialNumbers(w, page, true);
    if (ended)
        w.StopPrinting = true;
    // A later page, or a later run, begins again at the first cell.
    if (ended || w.PartPrint())
        w.StartIndex = 1;
}

PrintResult PrintMergePages(TQV_WorkLabel &w, plat::PrintSink &sink, int64_t first, int64_t last)
{
    RunState state(w);
    // Pages below 1 are raised to 1; last is used as given.
    return runJob(w, state, sink, std::max<int64_t>(first, 1), last,
                  [&](plat::Canvas &canvas, int64_t page) { ComposeMergePage(w, canvas, page); });
}

PrintResult TQV_WorkLabel::PrintMergeAll(plat::PrintSink &sink)
{
    PreviewMode = false;
    // The run ends at MergeEndPage, which CountRecords or CalcEndPage set.
    return PrintMergePages(*this, sink, std::max<int>(FirstPage, 1), MergeEndPage);
}

PrintResult PrintPageRange(TQV_WorkLabel &w, plat::PrintSink &sink, int64_t first, int64_t last)
{
    // Page mode takes int pages, so the 64-bit bounds are clamped to the int range first.
    const PrintResult r = w.MergeMode ? PrintMergePages(w, sink, first, last)
                                      : PrintDesignPages(w, sink, int(std::clamp<int64_t>(first, 0, INT_MAX)),
                                                         int(std::clamp<int64_t>(last, 0, INT_MAX)));
    ReportPrintFailure(r);
    return r;
}

PrintResult TQV_WorkLabel::PrintLabels(plat::PrintSink &sink)
{
    PrintResult r;
    PreviewMode = false;
    PreviewZoom = 100;
    if (MergeMode) {
        // Counted again before printing, so MergeEndPage follows the lists as they are now.
        CountRecords();
        r = PartPrint() ? PrintMergePart(sink) : PrintMergeAll(sink);
    } else {
        r = PrintDesignAll(sink);
    }
    ReportPrintFailure(r);
    return r;
}

// ----------------------------------------------------------------- preview

void CreatePreviewImage(TQV_WorkLabel &w)
{
    w.PreviewImage = std::make_unique<QImage>();
    // The image starts empty; ClearPreviewImage gives it the page's size.
    ClearPreviewImage(w);
}

void FreePreviewImage(TQV_WorkLabel &w)
{
    w.PreviewImage.reset();
}

void ClearPreviewImage(TQV_WorkLabel &w)
{
    if (!w.PreviewImage)
        return;
    // Page size in preview pixels, at least 1 by 1.
    const int width = std::max(1, plat::Round(w.ScaleInchesX(w.StockInches(w.LabelSize()->PageWidth()))));
    const int height = std::max(1, plat::Round(w.ScaleInchesY(w.StockInches(w.LabelSize()->PageHeight()))));
    // The page buffer is kept while the page size stays.
    if (w.PreviewImage->size() != QSize(width, height) || w.PreviewImage->format() != QImage::Format_RGB32)
        *w.PreviewImage = QImage(width, height, QImage::Format_RGB32);
    // 96 dots per inch expressed as dots per metre, rounded: about 3780.
    const int dpm = int(96 / 0.0254 + 0.5);
    w.PreviewImage->setDotsPerMeterX(dpm);
    w.PreviewImage->setDotsPerMeterY(dpm);
    // Each page render starts from a white page.
    w.PreviewImage->fill(Qt::white);
}

// The index frames of the stock in a preview cell at (x, y), w x h pixels.
static void drawPreviewIndexFrames(TQV_WorkLabel &w, plat::Canvas &canvas, int x, int y, int cw, int ch)
{
    // Millimetres to preview pixels. For example, 25.4 mm at 60 % is 58 pixels.
    auto px = [&](double mm) { return plat::Round(mm / 25.4 * 96 * w.PreviewZoom / 100); };
    const int l = x + px(w.IndexFrameLeft), t = y + px(w.IndexFrameTop);
    const int fw = px(w.IndexFrameWidth), fh = px(w.IndexFrameHeight);
    const int o = px(w.IndexFrameOffset);
    const plat::TColor colour = canvas.Pen().Color();
    const int width = canvas.Pen().Width();
    // With an offset, two red frames are drawn: the second sits at half the cell plus the offset,
    // below the first on a page taller than wide and to its right otherwise. Without an offset,
    // one black frame is drawn.
    if (w.IndexFrameOffset > 0) {
        canvas.Pen().SetColor(plat::clRed);
        canvas.Pen().SetWidth(std::max(1, px(w.IndexFramePenWidth)));
        canvas.Rectangle(l, t, l + fw, t + fh);
        if (w.LabelSize()->PageHeight() > w.LabelSize()->PageWidth()) {
            const int top = y + plat::Round(ch / 2.0) + o;
            canvas.Rectangle(l, top, l + fw, top + fh);
        } else {
            const int left = x + plat::Round(cw / 2.0) + o;
            canvas.Rectangle(left, t, left + fw, t + fh);
        }
    } else {
        canvas.Pen().SetColor(plat::clBlack);
        canvas.Rectangle(l, t, l + fw, t + fh);
    }
    // The pen's colour and width are put back after the frames.
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(width);
}

void DrawPreviewLabels(TQV_WorkLabel &w, plat::Canvas &canvas)
{
    const TQV_LabelSize &s = *w.LabelSize();
    const double cw = w.ScaleInchesX(w.StockInches(s.Width()));
    const double ch = w.ScaleInchesY(w.StockInches(s.Height()) - 0.001);
    const double stepX = w.ScaleInchesX(w.StockInches(s.Width() + s.HorizSpace()));
    const double stepY = w.ScaleInchesY(w.StockInches(s.Height() + s.VertSpace()) - 0.001);
    const int rx = plat::Round(w.ScaleInchesX(w.StockInches(s.RectangleRadius())));
    const int ry = plat::Round(w.ScaleInchesY(w.StockInches(s.RectangleRadius())));
    double y = w.ScaleInchesY(w.StockInches(s.TopMargin()));
    for (int i = 0; i < s.Rows(); ++i, y += stepY) {
        double x = w.ScaleInchesX(w.StockInches(s.LeftMargin()));
        for (int j = 0; j < s.Columns(); ++j, x += stepX) {
            const int l = plat::Round(x), t = plat::Round(y), r = plat::Round(x + cw), b = plat::Round(y + ch);
            // Only shapes 0, 2 and 5 get an outline; any other shape draws no label border.
            switch (s.Shape()) {
            case 0:
                canvas.Rectangle(l, t, r, b);
                break;
            case 2:
                canvas.RoundRect(l, t, r, b, rx, ry);
                break;
            case 5:
                canvas.Ellipse(l, t, r, b);
                break;
            default:
                break;
            }
            // Index frames are drawn for every cell, whatever its shape.
            if (w.IndexFrameFlag)
                drawPreviewIndexFrames(w, canvas, l, t, r - l, b - t);
        }
    }
    if (!w.BackImage().Picture.Empty()) {
        QPainter &p = canvas.painter();
        // The scale is saved and restored, so it applies to the background picture alone.
        p.save();
        p.scale(w.PreviewZoom / 100.0, w.PreviewZoom / 100.0);
        w.BackImage().Picture.Draw(canvas, 0, 0);
        p.restore();
    }
}

void RenderDesignPreviewPage(TQV_WorkLabel &w, int page)
{
    if (!w.PreviewImage)
        return;
    ClearPreviewImage(w);
    plat::Canvas canvas(w.PreviewImage.get());
    DrawPreviewLabels(w, canvas);
    // Preview always shows the page from its first cell.
    w.StartIndex = 1;
    ComposeDesignPage(w, canvas, page);
}

void RenderMergePreviewPage(TQV_WorkLabel &w, int64_t page)
{
    if (!w.PreviewImage)
        return;
    // A list read again under the page (another program wrote its file
    // anew) draws the page again from the new file and says so.
    constexpr int kTries = 3;
    // Up to three tries. After the last one the page is cleared, so a blank page is shown together
    // with the message.
    for (int tries = 1; tries <= kTries; ++tries) {
        // A fresh RunState each try restores the records, serial numbers and colour, so every try
        // composes from the same start.
        RunState state(w);
        // PreviewMode is set after RunState saved it, so the destructor restores the earlier
        // value.
        w.PreviewMode = true;
        ClearPreviewImage(w);
        {
            plat::Canvas canvas(w.PreviewImage.get());
            DrawPreviewLabels(w, canvas);
            w.StartIndex = 1;
            w.LabelsPrinted = 1;
            ComposeMergePage(w, canvas, page);
        }
        if (!state.ListsReadAgain())
            return;
        const QString told = state.TakeListNotices();
        if (tries == kTries)
            ClearPreviewImage(w);
        plat::ShowMessage(told);
    }
}

void TQV_WorkLabel::PreviewDesign()
{
    // Preview runs at 60 %, with part printing off and starting from the first cell.
    PreviewZoom = 60;
    PreviewMode = true;
    SetPartPrint(false);
    StartIndex = 1;
    CreatePreviewImage(*this);
    SetPrintStartPage(1);
    // The range is all label pages, clamped to 16 bits.
    SetPrintEndPage(uint16_t(LabelPageControl ? std::clamp(LabelPageControl->PageCount(), 0, 65535) : 0));
    RenderDesignPreviewPage(*this, 1);
    if (ShowPreviewWindow)
        ShowPreviewWindow(*this);
    // The image is freed after the window returns. Without a window callback, page 1 is rendered
    // and then freed.
    FreePreviewImage(*this);
}

void TQV_WorkLabel::PreviewMerge()
{
    PreviewZoom = 60;
    PreviewMode = true;
    SetPartPrint(false);
    CreatePreviewImage(*this);
    // Start row and column go back to 1; CountRecords then sets the page range from the lists or
    // the serial number.
    SetStartRow(1);
    SetStartColumn(1);
    CountRecords();
    StartIndex = 1;
    RenderMergePreviewPage(*this, 1);
    if (ShowPreviewWindow)
        ShowPreviewWindow(*this);
    FreePreviewImage(*this);
}

void TQV_WorkLabel::Preview()
{
    if (MergeMode)
        PreviewMerge();
    else
        PreviewDesign();
}
