#pragma once
// What the work label and the main windows need of the design objects, and
// the work label of the windows' page controls (higher layers implement these).
#include "platform/Color.h"

#include <QRect>
#include <QString>

#include <QSize>

#include <cstdint>
#include <functional>
#include <utility>

namespace plat {
class Canvas;
class ControlContainer;
class GraphicControl;
class Component;
class TFont;
class WriteView;
}
class TQV_WorkLabel;
class IMergeCursor;

// What a drawing on the screen sheet may consult.
struct SheetDrawContext {
    const TQV_WorkLabel &workLabel; // its DataGrid and BarcodeGrid feed bound objects
    QString dbNull;                 // label.dat [Option] "dbnull" ("0" when missing)
};

// What drawing into a cell of a composed page (printer or preview) may consult.
struct SheetComposeContext {
    const TQV_WorkLabel &workLabel;
    QString dbNull;                      // label.dat [Option] "dbnull" ("0" when missing)
    bool preview = false;                // preview picture at screen scale, else the printer
    bool merge = false;                  // merge composition: bound objects take record values
    IMergeCursor *dataList = nullptr;    // open data list, or null
    IMergeCursor *barcodeList = nullptr; // open barcode list, or null
    int deviceDpiX = 96;                 // printer (or preview) resolution
    int deviceDpiY = 96;
    // A printed merge cell with nothing drawn in it yet: white fills of the
    // object's own show nothing on the paper and may be left out.
    bool paperBeneath = false;
};

// The size at 100 % (at least 1) of a font shown at shownSize at a zoom.
int FontSizeAt100(int shownSize, int shownZoom);

// For ViewAt100: the font an object read back from its record has: its own
// when the record holds it, else the one a new object of its class has.
plat::TFont FontAsRead(const plat::GraphicControl &object);
// The object's font property `name` (font) written as font.SetSize(size)
// would leave it, when that changes the font. endsParentFont: the object's
// font change handler ends ParentFont (written False, and the font written).
void ViewFontAtSize(plat::WriteView &view, const plat::Component &object, const char *name, const plat::TFont &font,
                    int size, bool endsParentFont = false);

// The value of a data-list field for a bound object: on the screen sheet from
// the work label's active data list, on a composed page from the merged
// record (merge composition only). False when the field is empty, no list is
// open or the list lacks the field.
bool BoundDataValue(const SheetDrawContext &context, const QString &field, QString &value);
bool BoundDataValue(const SheetComposeContext &context, const QString &field, QString &value);

// The numbering of a serial number object, as page and merge composition
// step it.
class ISheetSerialNumber {
public:
    virtual ~ISheetSerialNumber() = default;
    // Number at design time (the first of a run).
    virtual int64_t ImsiSerialNum() const = 0;
    virtual int64_t StartNum() const = 0;
    virtual void SetStartNum(int64_t value) = 0;
    virtual int64_t EndNum() const = 0;
    virtual int64_t IncNum() const = 0;
    // Steps StartNum by IncNum; false when the end was passed.
    virtual bool NextSerialNumber() = 0;
};

// How a main window's font commands reach the objects: each program's own
// rules, which the kinds consult.
struct FontCommandRules {
    // One-line labels and track lists fit their text once around a new font
    // name or size; else a one-line label keeps its bounds (AutoSize off).
    bool fitOnce = false;
    // 1D barcodes take a font name and size.
    bool barcodes = false;
    // Word art and curved text take a font size and the font dialog's font.
    bool artAndCurvedText = false;
    // A text box given a font name drops a Hangul charset for the default.
    bool dropHangulCharset = false;
};

// Puts back what it was given when it ends (or on Restore, once): what an
// object keeps while a print changes it.
class SheetRestore {
public:
    SheetRestore() = default;
    explicit SheetRestore(std::function<void()> restore) : m_restore(std::move(restore)) {}
    SheetRestore(SheetRestore &&other) noexcept : m_restore(std::exchange(other.m_restore, nullptr)) {}
    SheetRestore &operator=(SheetRestore &&other) noexcept
    {
        if (this != &other) {
            Restore();
            m_restore = std::exchange(other.m_restore, nullptr);
        }
        return *this;
    }
    ~SheetRestore() { Restore(); }
    void Restore()
    {
        if (auto restore = std::exchange(m_restore, nullptr))
            restore();
    }

private:
    std::function<void()> m_restore;
};

// What drawing into a cell of the print dialog's test picture may consult.
struct SheetTestCellContext {
    SheetComposeContext compose; // a merge preview on the lists' current records
    double scale = 1;            // test picture pixels per pixel of the object
    // Told the text a one-line label wraps and the label's size.
    std::function<void(const QString &text, QSize size)> wrapping;
};

// ---- quarter turn and style bar ----

// Centre (round(L + W / 2), round(T + H / 2)); the turned box keeps it:
// left cx + T - cy, top cy + L - cx, width H, height W.
QRect QuarterTurnedBounds(const QRect &bounds);
// Sets the control's bounds to QuarterTurnedBounds of its own.
void TurnBoundsQuarter(plat::GraphicControl &control);
// The change of angle a quarter turn makes: +90 to the left, -90 to the right.
inline int QuarterTurnDegrees(bool toLeft) { return toLeft ? 90 : -90; }

// How a main window's quarter turn reaches the objects: each program's own
// rules, which the kinds consult.
struct QuarterTurnRules {
    // One-line labels (serial numbers too) and tables turn as well.
    bool labelsAndTables = false;
    // A line or triangle moves its start side the way of the turn; else as
    // for a turn to the left, whichever way it turns.
    bool startSideFollowsTurn = false;
    // A turned text box renders its picture again.
    bool renderTextBox = false;
};

enum class QuarterTurnResult {
    NotTurned,
    Turned,
    // A picture: the window turns its pixels and bounds.
    AskWindow,
};

// What the style bar shows of a selected object.
struct StyleBarLook {
    enum Kind { Nothing, Shape, Text };
    Kind kind = Nothing;
    // Shape: fill and line colour and shape kind.
    plat::TColor fillColor = 0;
    plat::TColor lineColor = 0;
    int shapeKind = 0;
    // Text: font, size at 100 %, alignment (0 left, 1 right, 2 centre) and,
    // for text boxes, the line gap.
    const plat::TFont *font = nullptr;
    double sizeAt100 = 0;
    int alignment = 0;
    bool hasLineGap = false;
    double lineGap = 0;
};

// A design object as the work label and the main windows see it. Object classes
// derive from plat::GraphicControl and from this (found by dynamic_cast).
class ISheetObject {
public:
    virtual ~ISheetObject() = default;
    // Font size at a zoom from the size at 100 % (one-line labels, serial
    // numbers, text boxes, 1D barcodes); the others do nothing.
    virtual void ApplyZoomFont(int zoomPercent) { (void)zoomPercent; }
    // What ApplyZoomFont(100) would change of what the object writes, put
    // into view for the writer (plat::writeComponent), the object unchanged:
    // a record written through it is the object's at 100 %.
    virtual void ViewAt100(plat::WriteView &view) const { (void)view; }
    // Whether a CD surface's zoom sets the object's fonts through
    // ApplyZoomFont (text boxes, curved text, track lists); the others keep
    // theirs there.
    virtual bool FontFollowsZoom() const { return false; }
    // Before ApplyZoomFont on a CD surface: sizes at 100 % that are missing
    // are taken from the fonts as shown at shownZoom and kept.
    virtual void KeepSizesAt100(int shownZoom) { (void)shownZoom; }
    // After the work label has re-laid the objects for a new zoom (the free
    // shape clears its Tag).
    virtual void ZoomRelaidOut() {}
    // Draws the object stretched into target on the screen sheet (master
    // objects under the label). Bound objects take their field of the current
    // record when the list has it and keep their text otherwise.
    virtual void DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context) = 0;
    // Draws the object stretched into target (logical units of the canvas:
    // 0.1 mm with y up when printing, preview pixels otherwise). In merge
    // composition bound objects first take the value of their field from the
    // context's lists when the list has it. The default draws as on the sheet.
    virtual void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
    {
        DrawOnSheet(canvas, target, SheetDrawContext{context.workLabel, context.dbNull});
    }
    // The object's numbering when it is a serial number, else null.
    virtual ISheetSerialNumber *SerialNumber() { return nullptr; }
    // The data field a merge fills (one-line labels and 1D and 2D barcodes
    // with a FieldName), else empty; serial numbers take none.
    virtual QString BoundField() const { return {}; }
    // Whether BoundField comes from the barcode list (barcodes) rather than
    // the data list.
    virtual bool BoundToBarcodeList() const { return false; }
    // Takes the value of BoundField: a one-line label shows it followed by
    // its ADDHono (whenEmpty when both are empty), a barcode encodes it.
    virtual void TakeBoundValue(const QString &value, const QString &whenEmpty)
    {
        (void)value, (void)whenEmpty;
    }

    // The style bar's text verbs. One-line labels, text boxes and track
    // lists take an alignment (0 left, 1 right, 2 centre) and a font colour;
    // the others return false and stay as they are.
    virtual bool SetTextAlignment(int alignment)
    {
        (void)alignment;
        return false;
    }
    virtual bool SetTextColor(plat::TColor color)
    {
        (void)color;
        return false;
    }
    // Text boxes: rows set apart by gap (their RowGap on).
    virtual bool SetTextLineGap(double gap)
    {
        (void)gap;
        return false;
    }
    // The font whose bold, italic and underline the style bar toggles (text
    // boxes, one-line labels, 1D barcodes, track lists), else null.
    virtual plat::TFont *StyleFont() { return nullptr; }
    // Runs change with the object fitting its text once: one-line labels
    // and track lists switch AutoSize on for it and off after; the others
    // just run it.
    virtual void FitTextOnce(const std::function<void()> &change) { change(); }
    // Keeps the bounds through a change of text look: a one-line label's
    // AutoSize goes off; the others do nothing.
    virtual void HoldTextBounds() {}

    // The font box's name, the size box's size (size at 100 %, shown at the
    // zoom) and the font dialog's font with its size at 100 %, each by the
    // kind's rule under the window's rules. False, nothing changed, for a
    // kind that takes none.
    virtual bool SetFontName(const QString &name, const FontCommandRules &rules)
    {
        (void)name, (void)rules;
        return false;
    }
    virtual bool SetFontSize(int size, int shown, const FontCommandRules &rules)
    {
        (void)size, (void)shown, (void)rules;
        return false;
    }
    virtual bool AssignFont(const plat::TFont &font, int size, const FontCommandRules &rules)
    {
        (void)font, (void)size, (void)rules;
        return false;
    }

    // ---- Print and preview steps of each kind
    // Keeps what zooming the fonts to 100 % for a print rewrites besides the
    // control's own font size: the sizes at 100 % (text boxes, track lists,
    // curved text with its line fonts) and a text box's zoom.
    virtual SheetRestore HoldFontsAt100() { return {}; }
    // Whether the object's size follows its text (a text box with AutoSize):
    // a print lays it out again at 100 % even when it stands there.
    virtual bool SizeFollowsText() const { return false; }
    // After a print set the bounds to the size at 100 % (at100) or back: a
    // text box fits its text (AutoSize, at100 only) and places its lines.
    virtual void BoundsSetForPrint(bool at100) { (void)at100; }
    // Whether a CD surface puts the object back at its top-left after zooming
    // its fonts (text boxes and track lists, whose size follows them).
    virtual bool KeepsPlaceWhenFontsZoom() const { return false; }
    // Draws the object into target, a cell of the print dialog's test
    // picture: as in a composed merge preview cell; one-line labels take
    // their field as their caption and wrap it, text boxes draw their lines.
    virtual void DrawTestCell(plat::Canvas &canvas, const QRect &target, const SheetTestCellContext &context)
    {
        DrawComposed(canvas, target, context.compose);
    }
    // Whether the object, bound or not, keeps its list open on the work
    // space: one-line labels (serial numbers too) the data list, 1D and 2D
    // barcodes the barcode list (BoundToBarcodeList tells which).
    virtual bool KeepsListOpen() const { return false; }
    // Binds the object to field of its list, its value followed by suffix (a
    // one-line label's ADDHono); false for a kind that takes no field.
    virtual bool BindField(const QString &field, const QString &suffix)
    {
        (void)field, (void)suffix;
        return false;
    }

    // ---- quarter turn and style bar ----
    // Turns the object by a quarter about its centre under the window's
    // rules: text boxes, word art and gradient boxes add 90 degrees to their
    // angle, lines and triangles move their start side, and under the rules
    // one-line labels turn their text and tables swap rows and columns.
    // The others stay as they are.
    virtual QuarterTurnResult TurnQuarter(bool toLeft, const QuarterTurnRules &rules)
    {
        (void)toLeft, (void)rules;
        return QuarterTurnResult::NotTurned;
    }
    // What the style bar shows of the object (free shapes, text boxes and
    // one-line labels), else Nothing.
    virtual StyleBarLook StyleBarShows() const { return {}; }
};

// The object's verbs, or null for a control that is no design object.
ISheetObject *SheetObjectOf(plat::GraphicControl *control);

// A page control of the main window: pages of label panels.
class ISheetPageControl {
public:
    virtual ~ISheetPageControl() = default;
    virtual int PageCount() const = 0;
    // Controls of a page (its label panels), in child order.
    virtual int PanelCount(int page) const = 0;
    virtual plat::ControlContainer *Panel(int page, int index) const = 0;
};
