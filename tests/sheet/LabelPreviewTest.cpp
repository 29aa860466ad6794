// The preview window over a work label whose pages hold probes that record
// which page they were composed for and fill their cell corner black.
#include "../common/TestEnv.h"
#include "platform/Canvas.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PrintSink.h"
#include "sheet/QV_LabelPreview.h"
#include "sheet/WorkLabel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// One call of a probe's DrawComposed as written to the fixture's log; the log is how the tests see
// which pages were composed, in what order and for what purpose.
struct Composed {
    int page; // label page the probe sits on (0-based)
    // Copied from the compose context: true when the page was drawn for the preview window, false
    // when drawn for a print job, which PrintsTheChosenRange uses to tell the two apart.
    bool preview;
};

// A graphic control on one label page that does nothing on the sheet; when composed it logs its
// page and paints its whole target black, so the tests can find it as dark pixels in the preview
// picture.
class PageProbe : public plat::GraphicControl, public ISheetObject {
public:
    PageProbe(plat::ControlContainer *parent, int page, std::vector<Composed> *log)
        : plat::GraphicControl(parent), m_page(page), m_log(log)
    {
        SetParent(parent);
        // Placed at the top-left of its page container, so on the composed page its black cell
        // starts where the label starts.
        SetBounds(0, 0, 20, 10);
    }
    // Left empty because only the composed path is under test.
    void DrawOnSheet(plat::Canvas &, const QRect &, const SheetDrawContext &) override {}
    void DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context) override
    {
        // Logged on every compose, so re-rendering the same page adds another entry, which the
        // zoom test counts.
        m_log->push_back({m_page, context.preview});
        canvas.Brush().SetColor(plat::clBlack);
        canvas.FillRect(target);
    }
    int m_page;
    // Not owned; points into the fixture's log.
    std::vector<Composed> *m_log;
};

// Page source for the work label: one container per page, and each page has exactly one panel, the
// container itself. The panel index is ignored and pages[] is indexed unchecked, so callers keep
// page within 0..PageCount()-1.
class Pages : public ISheetPageControl {
public:
    std::vector<std::unique_ptr<plat::ControlContainer>> pages;
    int PageCount() const override { return int(pages.size()); }
    int PanelCount(int) const override { return 1; }
    plat::ControlContainer *Panel(int page, int) const override { return pages[size_t(page)].get(); }
};

// One label of 3.5 x 5 in at (0.5, 0.5) on an A4 page, one probe per page.
struct Fixture {
    TQV_WorkLabel w;
    Pages labels;
    std::vector<Composed> log;
    // Shared with the window through the sink factory below, so the test can read its jobs and
    // paper size after the window has closed.
    std::shared_ptr<plat::RecordingPrintSink> sink = std::make_shared<plat::RecordingPrintSink>();
    // Holds label.dat and, in PrnStateAsksBeforePrinting, the ini file the window reads.
    QString dir = testenv::makeTempDir();
    // Returned by the print-range callback; std::nullopt means the range question was cancelled.
    std::optional<PreviewPrintChoice> choice;
    // Counts calls of that callback, so a test can check the range is asked exactly once per
    // print.
    int rangeAsked = 0;
    // Scripted answers for the modal windows and message boxes the code opens; preview() queues
    // the preview window itself here.
    plat::DialogScript script;

    // With withStock false the label width is 0, the case StockWithoutSizeIsLeftAsItIs covers.
    explicit Fixture(int pages, bool withStock = true)
    {
        w.LabelDatPath = dir + QStringLiteral("/label.dat");
        TQV_LabelSize &l = *w.LabelSize();
        l.SetMeasureUnit(muInches);
        l.SetLabelCode(QStringLiteral("T100"));
        l.SetRows(1);
        l.SetColumns(1);
        // Sizes are in inches because the unit was set to inches just above; scaled() turns these
        // same numbers into expected window pixels.
        l.SetPageWidth(8.27);
        l.SetPageHeight(11.69);
        l.SetWidth(withStock ? 3.5 : 0);
        l.SetHeight(5.0);
        l.SetLeftMargin(0.5f);
        l.SetTopMargin(0.5f);
        sink->setResolution(254, 254);
        for (int p = 0; p < pages; ++p) {
            labels.pages.push_back(std::make_unique<plat::ControlContainer>());
            // The probe is handed to the page container as its parent; the fixture keeps no other
            // pointer to it.
            new PageProbe(labels.pages.back().get(), p, &log);
        }
        // The work label reaches the pages only through this pointer, so labels.PageCount()
        // decides the window's page count.
        w.LabelPageControl = &labels;
        // Although 2 here, PageButtonsFollowThePage expects the window to open on page 1.
        w.CurrentPage = 2;
        // The first hook answers the print-range question by counting the call and returning
        // choice; the second supplies the print sink, here always the recording one.
        InstallPreviewWindow(
            w,
            [this](QWidget *, int) {
                ++rangeAsked;
                return choice;
            },
            [this] { return sink; });
    }
    // Opens the preview and runs body on the shown window.
    void preview(const std::function<void(TQV_LabelPreviewForm &)> &body)
    {
        // Stays false if the scripted modal never ran, that is, if Preview() opened no window.
        bool ran = false;
        // The callback runs while the window is shown modally, so body acts on the live form
        // before Preview() returns.
        script.pushModal([&](QDialog &d) {
            auto *form = dynamic_cast<TQV_LabelPreviewForm *>(&d);
            // An ASSERT inside the lambda only leaves the lambda; ran then stays false and the
            // check after Preview() fails as well.
            ASSERT_NE(form, nullptr);
            ran = true;
            body(*form);
        });
        w.Preview();
        EXPECT_TRUE(ran);
    }
    // Scans from the newest entry for the last preview compose and returns its page 1-based; print
    // entries are skipped, and 0 means the preview composed nothing.
    int lastPreviewPage() const
    {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->preview)
                return it->page + 1;
        return 0;
    }
};

// Expected pixel size at a zoom, with two rounding steps: inches become whole pixels at 96 per
// inch first, then are scaled. For 8.27 in at 60 %: Round(793.92) = 794, 794 * 0.6 = 476.4, giving
// 476.
int scaled(double inches, int zoom) { return plat::Round(plat::Round(96 * inches) * zoom / 100.0); }

} // namespace

// Over three pages, previous is disabled on page 1 and next on the last, each step composes the
// new page for the preview, and calling the next handler at the end leaves the page unchanged.
TEST(LabelPreview, PageButtonsFollowThePage)
{
    Fixture f(3);
    f.preview([&](TQV_LabelPreviewForm &form) {
        EXPECT_EQ(form.PageCount(), 3);
        EXPECT_EQ(form.CurrentPage(), 1);
        EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" [T100]")));
        EXPECT_FALSE(form.Btn_PrePage->isEnabled());
        EXPECT_TRUE(form.Btn_NextPage->isEnabled());
        EXPECT_EQ(form.StatusText(), QStringLiteral(" Preview: 3 page / 1 page"));

        form.Btn_NextPage->click();
        form.Btn_NextPage->click();
        EXPECT_EQ(form.CurrentPage(), 3);
        EXPECT_EQ(f.lastPreviewPage(), 3);
        EXPECT_FALSE(form.Btn_NextPage->isEnabled());
        EXPECT_EQ(form.StatusText(), QStringLiteral(" Preview: 3 page / 3 page"));
        form.NextPageBtnClick(); // beyond the last page: nothing
        EXPECT_EQ(form.CurrentPage(), 3);

        form.Btn_PrePage->click();
        EXPECT_EQ(form.CurrentPage(), 2);
        EXPECT_EQ(f.lastPreviewPage(), 2);
        EXPECT_TRUE(form.Btn_NextPage->isEnabled());
        EXPECT_TRUE(form.Btn_PrePage->isEnabled());
        form.Btn_PrePage->click();
        EXPECT_FALSE(form.Btn_PrePage->isEnabled());
        EXPECT_EQ(f.lastPreviewPage(), 1);
    });
    EXPECT_FALSE(f.w.PreviewImage); // freed after the window closed
}

TEST(LabelPreview, OnePageDisablesBothPageButtons)
{
    Fixture f(1);
    f.preview([&](TQV_LabelPreviewForm &form) {
        EXPECT_FALSE(form.Btn_PrePage->isEnabled());
        EXPECT_FALSE(form.Btn_NextPage->isEnabled());
    });
}

// The window opens at 60 % and the zoom click toggles between 100 % and 60 %; each toggle stores
// the zoom on the work label, rebuilds PreviewImage at the new size and composes only the page
// shown, once.
TEST(LabelPreview, ZoomTogglesBetweenTwoStepsAndReRenders)
{
    Fixture f(2);
    f.preview([&](TQV_LabelPreviewForm &form) {
        form.Btn_NextPage->click();
        EXPECT_EQ(form.Zoom(), 60);
        EXPECT_EQ(form.PageRect().size(), QSize(scaled(8.27, 60), scaled(11.69, 60)));
        const size_t before = f.log.size();

        form.ScrollBox1Click();
        EXPECT_EQ(form.Zoom(), 100);
        EXPECT_EQ(form.ZoomList->currentText(), QStringLiteral("100 %"));
        EXPECT_EQ(f.w.PreviewZoom, 100);
        // 8.27 in at 96 pixels per inch: Round(793.92) = 794 pixels wide at 100 %.
        EXPECT_EQ(f.w.PreviewImage->width(), plat::Round(8.27 * 96));
        EXPECT_EQ(f.log.size(), before + 1);
        EXPECT_EQ(f.lastPreviewPage(), 2); // the page shown, re-rendered
        EXPECT_EQ(form.PageRect().size(), QSize(scaled(8.27, 100), scaled(11.69, 100)));
        // Centred in a larger scroll box, else 50 pixels of gray around it.
        const QSize client = form.ScrollBox1->viewport()->size();
        const QRect page = form.PageRect();
        // The 50-pixel margin case needs the page taller than the viewport; at 100 % it is 1122
        // pixels high.
        ASSERT_GT(page.height(), client.height());
        EXPECT_EQ(page.top(), 50);
        // Gray of 50 pixels above and below: the paint box is the page height plus 100.
        EXPECT_EQ(form.PaintBoxSize().height(), page.height() + 100);
        // Whether the page fits horizontally depends on the window width, so both outcomes are
        // checked.
        if (page.width() < client.width()) {
            EXPECT_EQ(page.left(), (client.width() - page.width()) / 2);
            EXPECT_EQ(form.PaintBoxSize().width(), client.width());
        } else {
            EXPECT_EQ(page.left(), 50);
            EXPECT_EQ(form.PaintBoxSize().width(), page.width() + 100);
        }

        form.ScrollBox1Click(); // before the page painted again: ignored
        EXPECT_EQ(form.Zoom(), 100);
        // Painting the box again lets the next zoom click through.
        form.PaintBoxImage();
        form.Tz_BitBtn3->click();
        EXPECT_EQ(form.Zoom(), 60);
        EXPECT_EQ(form.ZoomList->currentText(), QStringLiteral("60 %"));
        // Round(8.27 * 96 * 0.6) = Round(476.352) = 476, the same width scaled(8.27, 60) gives.
        EXPECT_EQ(f.w.PreviewImage->width(), plat::Round(8.27 * 96 * 0.6));
    });
}

// The paint box shows gray outside the page, a one-pixel white frame, a black shadow offset down
// and right, and PreviewImage copied into the page rectangle pixel for pixel.
TEST(LabelPreview, PaintsThePagePictureOnGrayWithShadow)
{
    Fixture f(1);
    f.preview([&](TQV_LabelPreviewForm &form) {
        const QImage img = form.PaintBoxImage();
        const QRect page = form.PageRect();
        // The frame adds 1 pixel on every side and the shadow up to 5 on the right and bottom; all
        // of it must lie inside the image for the pixel reads below.
        ASSERT_TRUE(QRect(QPoint(0, 0), img.size()).contains(page.adjusted(-1, -1, 5, 5)));
        const QImage &pic = *f.w.PreviewImage;
        ASSERT_EQ(pic.size(), page.size());
        EXPECT_EQ(img.pixel(0, 0), QColor(0x80, 0x80, 0x80).rgb());
        EXPECT_EQ(img.pixel(page.left() - 1, page.top() - 1), qRgb(255, 255, 255)); // frame
        // Shadow offset at 60 %: Round(4.2) = 4 pixels.
        const int shadow = plat::Round(60 * 7 / 100.0);
        EXPECT_EQ(img.pixel(page.right() + shadow, page.bottom() + shadow), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(page.right() + shadow + 1, page.bottom() + shadow + 1), QColor(0x80, 0x80, 0x80).rgb());
        // The probe's corner on the picture and on the window.
        const int x = plat::Round(0.5 * 57.6) + 3, y = plat::Round(0.5 * 57.6) + 3;
        EXPECT_EQ(qGray(pic.pixel(x, y)), 0);
        EXPECT_EQ(img.pixel(page.left() + x, page.top() + y), pic.pixel(x, y));
        // The label ends at y = 5.5 * 57.6, about 317, so y 500 is bare paper below it.
        EXPECT_EQ(img.pixel(page.left() + 200, page.top() + 500), pic.pixel(200, 500));
        EXPECT_EQ(img.pixel(page.left() + 200, page.top() + 500), qRgb(255, 255, 255));
        EXPECT_TRUE(form.Ready());
    });
}

// A label of width 0 keeps its sizes as set. With a printer the page shown is the sink's paper at
// 60 %; without one it is 8.5 x 11 in, that is scaled(8.5, 60) = 490 by scaled(11, 60) = 634.
TEST(LabelPreview, StockWithoutSizeIsLeftAsItIs)
{
    for (bool printer : {true, false}) {
        SCOPED_TRACE(printer);
        Fixture f(1, false);
        if (!printer)
            InstallPreviewWindow(f.w, {}, [] { return std::shared_ptr<plat::PrintSink>(); });
        QSize shown;
        f.preview([&](TQV_LabelPreviewForm &form) { shown = form.PageRect().size(); });
        EXPECT_EQ(f.w.LabelSize()->Width(), 0.0);
        EXPECT_EQ(f.w.LabelSize()->Height(), 5.0);
        EXPECT_EQ(f.w.LabelSize()->PageWidth(), 8.27);
        const QSize paper = f.sink->paperSizePixels();
        const QSize expected = printer ? QSize(plat::Round(paper.width() * 0.6), plat::Round(paper.height() * 0.6))
                                       : QSize(scaled(8.5, 60), scaled(11, 60));
        EXPECT_EQ(shown, expected);
    }
}

// Each case opens five pages, moves to page 2 and presses the print button. The table shows the
// third field choosing all (0), one page (1, given by the fourth field) or from-to (2, the fifth
// and sixth); to before from, an unparsable offset or a cancel prints nothing.
TEST(LabelPreview, PrintsTheChosenRange)
{
    const struct {
        const char *name;
        std::optional<PreviewPrintChoice> choice;
        QList<int> printed; // label pages (1-based) in the one job; empty: no job
    } cases[] = {
        {"all", PreviewPrintChoice{"0", "0", 0, 1, 1, 1}, {1, 2, 3, 4, 5}},
        {"one", PreviewPrintChoice{"0", "0", 1, 4, 1, 1}, {4}},
        {"from-to", PreviewPrintChoice{"1.5", "2", 2, 1, 2, 3}, {2, 3}},
        {"to-before-from", PreviewPrintChoice{"0", "0", 2, 1, 3, 2}, {}},
        {"bad-offset", PreviewPrintChoice{"abc", "0", 0, 1, 1, 1}, {}},
        {"cancel", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(5);
        f.choice = c.choice;
        f.preview([&](TQV_LabelPreviewForm &form) {
            form.Btn_NextPage->click();
            // Cleared so only the compose calls made by printing remain.
            f.log.clear();
            form.Tz_BitBtn4->click();
            EXPECT_EQ(form.CurrentPage(), 2); // the preview stays where it was
            EXPECT_EQ(f.w.PreviewZoom, form.Zoom());
            EXPECT_TRUE(f.w.PreviewMode);
        });
        EXPECT_EQ(f.rangeAsked, 1);
        QList<int> printed;
        for (const Composed &d : f.log) {
            EXPECT_FALSE(d.preview);
            printed.push_back(d.page + 1);
        }
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(f.sink->jobs().size(), c.printed.isEmpty() ? 0 : 1);
        if (!c.printed.isEmpty()) {
            EXPECT_EQ(f.sink->jobs()[0].pages.size(), c.printed.size());
            // The work label keeps the first and last printed page after the job.
            EXPECT_EQ(f.w.PrintStartPage(), c.printed.front());
            EXPECT_EQ(f.w.PrintEndPage(), c.printed.back());
        }
        if (QByteArray(c.name) == "from-to") {
            EXPECT_EQ(f.w.LeftMargin(), 2.0);
            EXPECT_EQ(f.w.TopMargin(), 0.5); // the write accessor keeps value - 1
        }
        if (QByteArray(c.name) == "bad-offset") {
            ASSERT_EQ(f.script.shown().size(), 2u); // the preview, then the message
            EXPECT_TRUE(f.script.shown()[1].text.contains(QStringLiteral("abc")));
        }
    }
}

// Whether the window asks before printing depends on PrnState in the ini file at PrnStateIniPath:
// with no file or FALSE it prints without asking; with TRUE it asks, yes leaves no job and no
// prints.
TEST(LabelPreview, PrnStateAsksBeforePrinting)
{
    const struct {
        const char *ini; // nullptr: no file
        int answer;
        bool asked, printed;
    } cases[] = {
        {nullptr, plat::IDYES, false, true},
        {"[Vellora]\nPrnState=TRUE\n", plat::IDYES, true, false},
        {"[Vellora]\nPrnState=TRUE\n", plat::IDNO, true, true},
        {"[Vellora]\nPrnState=FALSE\n", plat::IDYES, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "none");
        Fixture f(2);
        f.choice = PreviewPrintChoice{"0", "0", 0, 1, 1, 1};
        const QString ini = f.dir + QStringLiteral("/Vellora.Ini");
        if (c.ini) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.ini);
        }
        // Queued whether or not a question comes; the pending count afterwards tells whether it
        // was taken.
        f.script.push(c.answer);
        f.preview([&](TQV_LabelPreviewForm &form) {
            form.PrnStateIniPath = ini;
            form.PrintBtnClick();
        });
        EXPECT_EQ(f.script.pendingAnswers(), c.asked ? 0 : 1);
        EXPECT_EQ(f.sink->jobs().size(), c.printed ? 1 : 0);
    }
}

namespace {
// Sends one synchronous vertical wheel event at (20, 20) of target; 120 is one notch in Qt's
// units, and a negative delta turns toward the user.
void wheel(QWidget *target, int delta)
{
    const QPointF at(20, 20);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

// Sends a synchronous mouse move with no button held, as when the pointer passes over target.
void hover(QWidget *target, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}
} // namespace

// The zoom cursor is a 32 x 32 bitmap with its hot spot at (11, 11) and a transparent top-right
// corner. It shows over the page, the arrow shows 20 pixels in from the scroll box's right edge,
// and the buttons keep the arrow.
TEST(LabelPreview, TheZoomCursorShowsOverThePageButNotNearTheRightEdge)
{
    const QCursor zoom = PreviewZoomCursor();
    EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
    EXPECT_EQ(zoom.hotSpot(), QPoint(11, 11));
    const QImage picture = zoom.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.pixelColor(11, 3), QColor(Qt::black)); // the lens
    EXPECT_EQ(picture.pixelColor(9, 9), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(11, 11), QColor(Qt::black)); // its plus
    EXPECT_EQ(picture.pixelColor(30, 2).alpha(), 0);

    Fixture f(1);
    f.preview([&](TQV_LabelPreviewForm &form) {
        // Installed as screen cursor 5 and shown over the page.
        EXPECT_EQ(plat::cursorFor(crPreviewZoom).pixmap().toImage(), picture);
        QWidget *box = form.ScrollBox1->widget();
        EXPECT_EQ(box->cursor().shape(), Qt::BitmapCursor);
        const int right = form.ScrollBox1->width();
        // Points are given in the scroll box's coordinates and mapped into the inner widget, which
        // may be offset by scrolling or the frame.
        hover(box, box->mapFrom(form.ScrollBox1, QPoint(right - 20, 40)));
        EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
        hover(box, box->mapFrom(form.ScrollBox1, QPoint(right - 40, 40)));
        EXPECT_EQ(box->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(box->cursor().pixmap().toImage(), picture);
        // The buttons keep the default cursor.
        for (QWidget *b : {static_cast<QWidget *>(form.Btn_NextPage), static_cast<QWidget *>(form.Tz_BitBtn5)})
            EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);
    });
}

// One notch moves the vertical bar by exactly one single step of 8 pixels, whether the event lands
// on the viewport or on the form, but only while ScrollBox1 has focus; once a button has it, both
// are ignored.
TEST(LabelPreview, TheWheelScrollsOneIncrementOnlyWhileThePageHasTheFocus)
{
    Fixture f(1);
    f.preview([&](TQV_LabelPreviewForm &form) {
        form.activateWindow();
        QCoreApplication::processEvents();
        // At 100 % the page exceeds the viewport height, so the bar has room to move.
        form.ScrollBox1Click(); // 100 %: taller than the window
        QScrollBar *bar = form.ScrollBox1->verticalScrollBar();
        // Must exceed two steps (2 * 8 = 16) so the second notch is not clamped at the maximum.
        ASSERT_GT(bar->maximum(), 16);
        ASSERT_TRUE(form.ScrollBox1->hasFocus());
        // Where the window system hands a wheel turned over the page, and
        // over a button (which passes it on to the window).
        QWidget *page = form.ScrollBox1->viewport();
        wheel(page, -120);
        EXPECT_EQ(bar->value(), bar->singleStep());
        wheel(&form, -120);
        EXPECT_EQ(bar->value(), 2 * bar->singleStep());
        // A positive notch scrolls back up one step, from 16 to 8.
        wheel(page, 120);
        EXPECT_EQ(bar->value(), bar->singleStep());
        EXPECT_EQ(bar->singleStep(), 8);
        form.Tz_BitBtn3->setFocus();
        ASSERT_FALSE(form.ScrollBox1->hasFocus());
        wheel(page, -120);
        wheel(&form, -120);
        // Still 8: neither the viewport nor the form scrolls without focus.
        EXPECT_EQ(bar->value(), bar->singleStep());
    });
}

// On a 1600 x 1000 desktop the window centres itself and grows until the page at 60 % (476 x 673
// pixels), with its 1-pixel frame and 4-pixel shadow, fits the viewport without scroll bars; on a
// 640 x 480 desktop it stays within the desktop.
TEST(LabelPreview, OpensLargeEnoughForTheWholePageAtItsFirstZoom)
{
    Fixture f(1);
    const QRect desktop(0, 0, 1600, 1000);
    TQV_LabelPreviewForm form(f.w);
    // Set before show(), where the window takes its size and position from it.
    form.Desktop = desktop;
    form.SetPageCount(1);
    // As on a desktop whose window manager does not maximize windows.
    form.setWindowState(Qt::WindowNoState);
    form.show();
    EXPECT_TRUE(desktop.contains(form.frameGeometry()));
    EXPECT_NEAR(form.frameGeometry().center().x(), desktop.center().x(), 2);
    EXPECT_NEAR(form.frameGeometry().center().y(), desktop.center().y(), 2);
    const QRect page = form.PageRect();
    EXPECT_EQ(page.size(), QSize(scaled(8.27, 60), scaled(11.69, 60)));
    const QRect client(QPoint(0, 0), form.ScrollBox1->viewport()->size());
    EXPECT_TRUE(client.contains(page.adjusted(-1, -1, 1 + 4, 1 + 4))); // with frame and shadow
    EXPECT_EQ(form.ScrollBox1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.ScrollBox1->horizontalScrollBar()->maximum(), 0);
    // The gray page box fills the client area the scroll bars left.
    EXPECT_EQ(form.PaintBoxSize(), client.size());

    // A small desktop bounds it.
    TQV_LabelPreviewForm small(f.w);
    small.Desktop = QRect(0, 0, 640, 480);
    small.setWindowState(Qt::WindowNoState);
    small.show();
    EXPECT_LE(small.width(), 640);
    EXPECT_LE(small.height(), 480);
}
