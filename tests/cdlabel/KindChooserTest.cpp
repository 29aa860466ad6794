// The label-kind chooser and its pictures, new designs from the chooser and
// from the label-kind tabs, the start action and the side chooser, with the
// shipped Sorvane.Dat.
#include "cdlabel/CDRSelectForm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneKindForm.h"

#include "SorvaneShippedFixture.h"
#include "common/EventCounter.h"
#include "common/MouseClick.h"
#include "desktop/SingleInstance.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_TextEdit.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "sheet/Handles1.h"
#include "sheet/Rulers.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sorvane;

namespace {

// Chooser rows and tabs count from 0, but the ini items count from 1, so row r is named by
// itemName(r + 1).
QString itemName(int n)
{
    return ReadIniString(IniFileName, QStringLiteral("SorvaneKindForm"), QStringLiteral("Item%1").arg(n));
}

// Some dark pixel within one pixel of p (outlines land on either side of a
// rounded coordinate).
bool darkNear(const QImage &img, QPoint p)
{
    // Scans the 3x3 block around p. Points outside the image are skipped, so an outline point on
    // the picture's edge never reads past it. A gray value under 128 counts as dark.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && qGray(img.pixel(q)) < 128)
                return true;
        }
    return false;
}

// Chooses a product in the chooser and presses one of its buttons.
void pushChoice(plat::DialogScript &dialogs, int row, const char *button = "OkBtn")
{
    // Queues a script for the next modal dialog. That dialog is cast to the chooser, so push this
    // only just before a call that opens TSorvaneKindForm. The button is found by its object name,
    // so the name must match a child QPushButton.
    dialogs.pushModal([row, button](QDialog &d) {
        auto &chooser = static_cast<TSorvaneKindForm &>(d);
        chooser.LabelListBox->setCurrentRow(row);
        chooser.findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

void clickTab(QTabBar *bar, int index)
{
    // Clicks at the centre of the tab's rectangle, so the change goes through the tab bar's own
    // mouse handling and the form's reaction to it, not through setCurrentIndex.
    mouseclick::leftClick(bar, bar->tabRect(index).center());
}

TQV_TextEdit *putObject(TQV_CDRForm *surface)
{
    // A text object at fixed bounds on the surface. It is returned so a test can attach the
    // stretch handle to it.
    auto *text = new TQV_TextEdit(surface);
    text->SetParent(surface);
    text->SetBounds(10, 10, 50, 20);
    return text;
}

TQV_MPListBox *putTrackList(TQV_CDRForm *surface)
{
    // A track list has its own class name, so objectCount can count it apart from the text
    // objects.
    auto *list = new TQV_MPListBox(surface);
    list->SetParent(surface);
    list->SetBounds(20, 40, 80, 60);
    return list;
}

int objectCount(TQV_CDRForm *surface, const char *className = "TQV_TextEdit")
{
    // Each control whose class name matches adds one, since the bool comparison converts to 0 or
    // 1.
    int n = 0;
    for (const plat::GraphicControl *c : surface->controls())
        n += c->className() == QLatin1String(className);
    return n;
}

// A main window whose start action has not run, shown off screen.
struct ShownForm {
    ShownForm()
    {
        // Clearing the flag before show keeps Timer1Timer's start action from opening a chooser
        // that the test has not scripted. When the flag is set, the start action opens the chooser
        // once and then clears it.
        form.StartActionPending = false;
        form.show();
    }
    TMainForm form;
};

} // namespace

// ---- the chooser's pictures --------------------------------------------------

struct ProductRow {
    const char *name;     // [SorvaneKindForm] item
    QSize size;           // the picture
    // Gives the picture's scale: for a 137 px wide portrait picture across 210 mm, s = 137 / 210,
    // about 0.652 px per mm.
    double across;        // mm across the picture's width
    const char *labelNum;
    std::vector<QPointF> outline; // mm: on a drawn line
    std::vector<QPointF> blank;   // mm: white (disc centres, panel insides)
};

// The shipped-data fixture, run once per ProductRow below.
class ChooserPicture : public SorvaneShipped, public ::testing::WithParamInterface<ProductRow> {};

TEST_P(ChooserPicture, DrawsTheProductsSheet)
{
    const ProductRow &row = GetParam();
    TSorvaneKindForm chooser;
    // Product names are matched exactly, and each one must appear once in the list.
    const QList<QListWidgetItem *> found = chooser.LabelListBox->findItems(QString::fromUtf8(row.name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << row.name;
    chooser.LabelListBox->setCurrentItem(found.front());
    const QImage &img = chooser.Picture();
    EXPECT_EQ(img.size(), row.size);
    // The picture is centred in the 281 px panel, 20 px from its top. With a width of 137, x =
    // (281 - 137) / 2 = 72. The 274 px landscape picture gives 3.5, which plat::Round settles.
    EXPECT_EQ(chooser.LabelImage->geometry(),
              QRect(plat::Round((281 - row.size.width()) / 2.0), 20, row.size.width(), row.size.height()));
    // The frame.
    EXPECT_LT(qGray(img.pixel(0, 0)), 128);
    // The right edge at half height and the top edge at a third of the width must both be dark, as
    // well as the corner above.
    EXPECT_LT(qGray(img.pixel(img.width() - 1, img.height() / 2)), 128);
    EXPECT_LT(qGray(img.pixel(img.width() / 3, 0)), 128);
    const double s = img.width() / row.across;
    // Converts mm to pixels. (105, 15.75) maps to x = 68.5 before rounding and y = 10.275, which
    // rounds to 10. A half pixel can go either way, which is why darkNear looks one pixel around.
    const auto at = [s](QPointF mm) { return QPoint(plat::Round(mm.x() * s), plat::Round(mm.y() * s)); };
    for (const QPointF &p : row.outline)
        EXPECT_TRUE(darkNear(img, at(p))) << row.name << " " << p.x() << "," << p.y();
    for (const QPointF &p : row.blank)
        EXPECT_EQ(img.pixel(at(p)), qRgb(255, 255, 255)) << row.name << " " << p.x() << "," << p.y();
    // LabelNum shows how many labels the product's sheet holds, for example "6" for the mini
    // sheet.
    EXPECT_EQ(chooser.LabelNum->text(), QLatin1String(row.labelNum));
    // The description is the [LabelPreview] entry keyed by the product's name.
    EXPECT_EQ(chooser.lbl_Spec->text(), ReadIniString(IniFileName, QStringLiteral("LabelPreview"),
                                                      QString::fromUtf8(row.name)));
    // LabelNum stays centred across the panel.
    EXPECT_LE(qAbs(chooser.LabelNum->x() * 2 + chooser.LabelNum->width() - 281), 1);
    // This program folder has no samples: the column says so.
    EXPECT_FALSE(chooser.ST_Error->isHidden());
    // Choosing a product opens no message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

// The test names use the row index, because product names are not valid gtest parameter names.
INSTANTIATE_TEST_SUITE_P(
    ShippedProducts, ChooserPicture,
    ::testing::Values(
        // Label numbers 7 and 8 from their geometry: discs and holes of both labels.
        ProductRow{"CD/DVD 라벨 (A4 2면, 큰 구멍)", {137, 194}, 210, "2",
                   {{105, 15.75}, {105, 53.75}, {105, 164.25}, {105, 202.25}}, {{105, 74.25}, {105, 222.75}}},
        ProductRow{"CD/DVD 라벨 (A4 2면, 작은 구멍)", {137, 194}, 210, "2",
                   {{105, 15.75}, {105, 63.25}, {105, 164.25}}, {{105, 74.25}, {105, 40}}},
        // Discs with case bands on a portrait sheet, as the product is: in
        // each half the disc, its hole, the two top bands and the side bands
        // (the right one at its own place), from the geometry.
        ProductRow{"CD 라벨 + 케이스 띠 (A4 2면)", {137, 194}, 210, "2",
                   {{105, 6.5}, {105, 44.5}, {105, 155}, {105, 193}, {74.5, 126}, {135.5, 126}, {74.5, 143},
                    {135.5, 143}, {74.5, 274.5}, {135.5, 291.5}},
                   {{105, 65}, {105, 213.5}, {105, 139}, {135.5, 139}, {240 * 210 / 297.0, 100}}},
        // The jacket's fixed A4 drawing.
        ProductRow{"CD 자켓 (A4)", {137, 194}, 210, "2", {{100, 20}, {45, 80}, {100, 277}, {30, 200}},
                   {{105, 80}, {105, 220}}},
        ProductRow{"DVD 케이스 표지 (A4 가로)", {274, 194}, 297, "1", {{100, 13.5}, {12, 100}, {285, 100}},
                   {{200, 100}}},
        // Case 23: fold lines solid at 29.5 + 6.5 and 180.5 - 6.5.
        ProductRow{"CD 케이스 속지 (A4)", {137, 194}, 210, "2", {{100, 15}, {36, 200}, {174, 200}},
                   {{100, 50}, {100, 220}}},
        ProductRow{"미니 CD 라벨 (A4 6면)", {137, 194}, 210, "6", {{60, 21}, {60, 49.5}, {150, 201}},
                   {{60, 60}, {150, 240}}},
        // Card-shaped cells: a rounded rectangle over the whole cell.
        ProductRow{"명함형 CD 라벨 (A4 8면)", {137, 194}, 210, "8", {{57, 20}, {57, 39.5}, {14, 50}},
                   {{57, 50}}}),
    [](const ::testing::TestParamInfo<ProductRow> &info) { return "Product" + std::to_string(info.index); });

// The count and the description stay blue whatever skin the main window
// wears.
TEST_F(SorvaneShipped, CountAndDescriptionStayBlueUnderASkin)
{
    TMainForm form;
    // Skin 3 must set a stylesheet, otherwise the test would prove nothing about skins.
    form.ApplyCdSkin(3);
    ASSERT_FALSE(form.styleSheet().isEmpty());
    // The chooser is parented to the skinned form so the form's stylesheet reaches it.
    // ensurePolished applies the style before grab paints the labels.
    TSorvaneKindForm chooser(&form);
    chooser.ensurePolished();
    for (QLabel *label : {chooser.LabelNum, chooser.lbl_Spec}) {
        const QImage shown = label->grab().toImage();
        int blue = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A pixel counts as blue only when blue is above 200 and red and green are both
                // below 60. Each label needs more than 10 such pixels.
                blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        EXPECT_GT(blue, 10) << label->objectName().toStdString();
    }
}

TEST_F(SorvaneShipped, CaseTwentyThreeSwapsDottedAndSolid)
{
    TSorvaneKindForm chooser;
    // Row 5 must be the inner case sheet. The name check stops the test if the list order changes.
    chooser.LabelListBox->setCurrentRow(5);
    ASSERT_EQ(chooser.ChosenKindName(), QStringLiteral("CD 케이스 속지 (A4)"));
    const QImage img = chooser.Picture();
    const double s = img.width() / 210.0;
    // Count dark pixels along a line of the picture.
    const auto darkAlongY = [&](double xmm, double y0, double y1) {
        int n = 0;
        const int x = plat::Round(xmm * s);
        for (int y = plat::Round(y0 * s); y < plat::Round(y1 * s); ++y)
            n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    // With s = 137 / 210: Round(163.1) - Round(104.4) = 163 - 104 = 59 pixels.
    const int length = plat::Round(250 * s) - plat::Round(160 * s);
    // Every pixel dark means a solid line. At most three quarters dark means a dotted one.
    EXPECT_EQ(darkAlongY(36, 160, 250), length);                // fold line: solid
    EXPECT_LT(darkAlongY(29.5, 160, 250), length * 3 / 4);      // second panel: dotted
}

TEST_F(SorvaneShipped, FewerThanThreeProductsStillShowTheMiniSheet)
{
    // A mini-disc product (group 3) in a list of two.
    WriteIniString(IniFileName, QStringLiteral("SorvaneKindForm"), QStringLiteral("ItemCount"), QStringLiteral("2"));
    WriteIniString(IniFileName, QStringLiteral("SorvaneKindForm"), QStringLiteral("Item1"),
                   QStringLiteral("미니 CD 라벨 (A4 6면)"));
    WriteIniString(IniFileName, QStringLiteral("SorvaneKindForm"), QStringLiteral("Item2"),
                   QStringLiteral("없는 제품"));
    TSorvaneKindForm chooser;
    // The chooser opens on row 0, so the mini product's count and portrait picture show at once.
    EXPECT_EQ(chooser.LabelNum->text(), QStringLiteral("6"));
    EXPECT_EQ(chooser.Picture().size(), QSize(137, 194));
    // A product without [LabelCode]: nothing changes, no box.
    const QImage before = chooser.Picture();
    // Selecting the unknown product leaves the picture and count as they were, and the last check
    // shows it opens no box.
    chooser.LabelListBox->setCurrentRow(1);
    EXPECT_EQ(chooser.Picture(), before);
    EXPECT_EQ(chooser.LabelNum->text(), QStringLiteral("6"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SorvaneShipped, ChooserClosesWithOkCancelOrEscape)
{
    TSorvaneKindForm chooser;
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("라벨 제품 선택"));
    // The shipped list has 8 products, and row 0 is selected on open.
    EXPECT_EQ(chooser.LabelListBox->count(), 8);
    EXPECT_EQ(chooser.LabelListBox->currentRow(), 0);
    // The sample button stays disabled until a sample cell is picked.
    EXPECT_FALSE(chooser.Btn_SampleSorvane->isEnabled());

    // Each way of closing, with the modal result it must give.
    struct Close {
        const char *what;
        std::function<void(TSorvaneKindForm &)> act;
        int result;
    };
    const Close closes[] = {
        {"Esc", [](TSorvaneKindForm &c) {
             // A real Escape key press, carrying the escape character as its text, goes through
             // the dialog's key handling.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
             QApplication::sendEvent(&c, &esc);
         }, plat::mrCancel},
        {"Cancel", [](TSorvaneKindForm &c) { c.CancelBtn->click(); }, plat::mrCancel},
        {"OK", [](TSorvaneKindForm &c) { c.OkBtn->click(); }, plat::mrOk},
        {"double click", [](TSorvaneKindForm &c) {
             // Emits the double-click signal directly instead of simulating mouse input.
             emit c.LabelListBox->itemDoubleClicked(c.LabelListBox->item(2));
         }, plat::mrOk},
    };
    for (const Close &close : closes) {
        // The script first fills ChosenSampleFile, so that accepting is seen to clear a leftover
        // sample.
        dialogs.pushModal([&close](QDialog &d) {
            auto &c = static_cast<TSorvaneKindForm &>(d);
            c.ChosenSampleFile = QStringLiteral("left over");
            close.act(c);
        });
        // A fresh dialog for each way of closing, so no state carries over between them.
        TSorvaneKindForm dlg;
        EXPECT_EQ(plat::runModal(dlg), close.result) << close.what;
        EXPECT_FALSE(dialogs.shown().back().defaulted) << close.what;
        // Only an accepted chooser is checked for a cleared sample file.
        if (close.result == plat::mrOk) {
            EXPECT_TRUE(dlg.ChosenSampleFile.isEmpty()) << close.what;
        }
    }
}

TEST_F(SorvaneShipped, SampleButtonBeforeAnyCellAsksForOne)
{
    int result = -1;
    dialogs.pushModal([&result](QDialog &d) {
        auto &c = static_cast<TSorvaneKindForm &>(d);
        // With no sample cell chosen, the click shows a message box and leaves the dialog open, so
        // result() is still 0.
        c.Btn_SampleSorvaneClick();
        result = c.result();
    });
    TSorvaneKindForm chooser;
    EXPECT_EQ(plat::runModal(chooser), plat::mrCancel); // still open when the script ended
    EXPECT_EQ(result, 0);
    // Two records: the chooser itself and the message box.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const auto box = std::find_if(dialogs.shown().begin(), dialogs.shown().end(), [](const plat::ShownDialog &d) {
        return d.kind == plat::ShownDialog::WindowsMessageBox;
    });
    ASSERT_NE(box, dialogs.shown().end());
    EXPECT_EQ(box->text, QStringLiteral("샘플라벨을 먼저 선택하여 주십시오."));
    EXPECT_EQ(box->caption, QStringLiteral("샘플적용"));
    EXPECT_EQ(box->buttons, QList<int>{plat::mrOk});
}

// ---- new designs ---------------------------------------------------------------

struct NewDesignRow {
    // Chooser row, counted from 0.
    int row;
    // Object name of the surface the product must show.
    const char *surface;
    // Whether the product has two disc sides, which brings the back-image scrollbar, the side
    // chooser and the preview menu item.
    bool sides;
};

TEST_F(SorvaneShipped, NewDesignLaysOutEachProduct)
{
    // Rows 0 and 2 are disc products, rows 3 and 5 jackets, rows 6 and 7 mini sheets.
    const NewDesignRow rows[] = {{0, "ASide", true}, {2, "ASide", true}, {3, "Jacket", false},
                                 {5, "Jacket", false}, {6, "MiniCDR", false}, {7, "MiniCDR", false}};
    ShownForm shown;
    TMainForm &form = shown.form;
    for (const NewDesignRow &r : rows) {
        SCOPED_TRACE(r.row);
        // A modified design with a handler answering NotSaved, so NewBtnClick's save question goes
        // on to the chooser without opening a box.
        form.DesignModified = true;
        form.SaveFlowHandler = [](TMainForm *) { return TMainForm::SaveAnswer::NotSaved; };
        // Zooms that differ from the defaults, to show that a new design resets every surface:
        // sides 80, jacket 50, mini 100.
        form.ASide->SetZoomPercent(150);
        form.Jacket->SetZoomPercent(200);
        pushChoice(dialogs, r.row);
        form.NewBtnClick();
        const QString name = itemName(r.row + 1);
        EXPECT_EQ(form.CurrentKindName, name);
        ASSERT_NE(form.CurrentSurface, nullptr);
        EXPECT_EQ(form.CurrentSurface->name(), QLatin1String(r.surface));
        EXPECT_TRUE(form.CurrentSurface->Visible());
        EXPECT_EQ(form.ASide->ZoomPercent(), 80);
        EXPECT_EQ(form.BSide->ZoomPercent(), 80);
        EXPECT_EQ(form.Jacket->ZoomPercent(), 50);
        EXPECT_EQ(form.MiniCDR->ZoomPercent(), 100);
        const int zoom = form.CurrentSurface->ZoomPercent();
        // The zoom box and both rulers follow the current surface's zoom, for example "80 %" for
        // side A.
        EXPECT_EQ(form.ZoomPercentBox->currentText(), QStringLiteral("%1 %").arg(zoom));
        EXPECT_EQ(form.HRuler1->HZoomPercent(), zoom);
        EXPECT_EQ(form.VRuler1->VZoomPercent(), zoom);
        EXPECT_TRUE(form.CurrentFileName.isEmpty());
        EXPECT_FALSE(form.DesignModified);
        EXPECT_EQ(form.windowTitle(), ReadIniString(IniFileName, QStringLiteral("Sorvane_Form"),
                                                    QStringLiteral("MainTitle")));
        EXPECT_TRUE(form.Panel1->isVisibleTo(&form));
        EXPECT_EQ(form.Scb_BackImage->isVisibleTo(&form), r.sides);
        // The label-kind tab follows the chosen row.
        EXPECT_EQ(form.Tab_LabelKind->currentIndex(), r.row);
        // Status panel 1 shows the product's [LabelStatusbar] text.
        EXPECT_EQ(form.StatusPanelText(1), ReadIniString(IniFileName, QStringLiteral("LabelStatusbar"), name));
        EXPECT_EQ(form.CDRSelectForm->isVisible(), r.sides);
        EXPECT_EQ(form.mmPreview->isChecked(), r.sides);
        EXPECT_EQ(form.mmPreview->isEnabled(), r.sides);
        EXPECT_TRUE(form.CheckCdLabelChosen());
    }
    // Exactly one record per chooser; neither the save question nor a check opened a box.
    EXPECT_TRUE(dialogs.shown().size() == std::size(rows)); // the choosers, no box
}

TEST_F(SorvaneShipped, NewDesignStartsEmptyOnEverySurface)
{
    ShownForm shown;
    TMainForm &form = shown.form;
    pushChoice(dialogs, 0);
    form.NewBtnClick();
    // Objects go on every surface, hidden ones included, to show that a new design clears them
    // all.
    for (TQV_CDRForm *s : {form.ASide, form.BSide, form.Jacket, form.MiniCDR}) {
        putTrackList(s);
        putObject(s);
    }
    // Attaches the handle to ASide's last control, the text object just added.
    form.StretchHandle1->Attach(form.ASide->Controls(form.ASide->ControlCount() - 1));
    EXPECT_TRUE(form.HasDesignObjects());
    // A tab change to another product starts a new design: every surface is cleared, not only the
    // current one.
    clickTab(form.Tab_LabelKind, 6);
    EXPECT_EQ(form.CurrentSurface, form.MiniCDR);
    // Track lists go with the other objects.
    for (TQV_CDRForm *s : {form.ASide, form.BSide, form.Jacket, form.MiniCDR}) {
        EXPECT_EQ(objectCount(s), 0) << s->name().toStdString();
        EXPECT_EQ(objectCount(s, "TQV_MPListBox"), 0) << s->name().toStdString();
    }
    // And so from the chooser.
    putTrackList(form.MiniCDR);
    pushChoice(dialogs, 0);
    form.NewBtnClick();
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_EQ(objectCount(form.MiniCDR, "TQV_MPListBox"), 0);
    EXPECT_EQ(form.StretchHandle1->GetAttachedCount(), 0);
    EXPECT_FALSE(form.HasDesignObjects());
    // The paper boxes stay.
    EXPECT_TRUE(form.MiniCDR->PaperBox()->Visible());
}

TEST_F(SorvaneShipped, ChooserCancelledAtStartLeavesAnEmptyWindow)
{
    TMainForm form;
    dialogs.pushModal([](QDialog &d) { static_cast<TSorvaneKindForm &>(d).CancelBtn->click(); });
    // This form was never shown through ShownForm, so its start action is still pending and opens
    // the scripted chooser.
    form.Timer1Timer();
    EXPECT_FALSE(form.StartActionPending);
    // One record, the cancelled chooser.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    for (TQV_CDRForm *s : {form.ASide, form.BSide, form.Jacket, form.MiniCDR})
        EXPECT_FALSE(s->Visible());
    EXPECT_FALSE(form.Panel1->isVisibleTo(&form));
    EXPECT_FALSE(form.Scb_BackImage->isVisibleTo(&form));
    EXPECT_TRUE(form.CurrentKindName.isEmpty());
    EXPECT_FALSE(form.CDRSelectForm->isVisible());
    // The bare window fills the screen's available area. This is checked only when the form has a
    // screen.
    if (const QScreen *screen = form.screen()) {
        EXPECT_EQ(form.size(), screen->availableGeometry().size());
    }
    // Commands then ask for a product first.
    EXPECT_FALSE(form.CheckCdLabelChosen());
    // A command with no product chosen refuses and shows this box.
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("작업하기를 원하는 라벨을 먼저 선택하십시오."));
    // The action runs once.
    form.Timer1Timer();
    // The second timer tick adds no chooser, so the count stays at the chooser plus the box.
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(SorvaneShipped, StartWithAFileOpensItOrFallsBackToTheChooser)
{
    {
        // The form is scoped so it is destroyed before the dialog records are cleared.
        TMainForm form;
        form.CommandLineArguments = {QStringLiteral("disc.cdl")};
        pushChoice(dialogs, 3);
        // With no open handler, "disc.cdl" does not open, so the start action falls back to the
        // chooser, where row 3 gives the jacket.
        form.Timer1Timer(); // a file that does not open: the chooser
        EXPECT_EQ(form.CurrentSurface, form.Jacket);
    }
    dialogs.clear();
    TMainForm form;
    QString opened;
    // A handler that records the path and reports success, so the start action opens no chooser.
    form.OpenDesignHandler = [&opened](TMainForm *, const QString &path) {
        opened = path;
        return true;
    };
    form.CommandLineArguments = {QStringLiteral("disc.cdl")};
    form.Timer1Timer();
    EXPECT_EQ(opened, QStringLiteral("disc.cdl"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SorvaneShipped, KindTabsStartDesignsOnlyWhenChanged)
{
    ShownForm shown;
    TMainForm &form = shown.form;
    ASSERT_EQ(form.Tab_LabelKind->count(), 8);
    // The tab bar takes no focus, so key presses cannot move between tabs.
    EXPECT_EQ(form.Tab_LabelKind->focusPolicy(), Qt::NoFocus);
    pushChoice(dialogs, 0);
    form.NewBtnClick();
    putObject(form.ASide);
    form.DesignModified = true;
    int saveAsked = 0;
    TMainForm::SaveAnswer answer = TMainForm::SaveAnswer::Cancelled;
    // The handler counts the save questions and returns whatever answer holds, which the test
    // changes between steps.
    form.SaveFlowHandler = [&](TMainForm *) {
        ++saveAsked;
        return answer;
    };

    // The selected tab again: nothing.
    clickTab(form.Tab_LabelKind, 0);
    EXPECT_EQ(saveAsked, 0);
    EXPECT_EQ(objectCount(form.ASide), 1);
    EXPECT_TRUE(form.DesignModified);

    // Cancel in the save flow: design, name and tab stay.
    form.CurrentFileName = QStringLiteral("/tmp/mine.cdl");
    // Cancelling the save question keeps the old tab: currentIndex is back at 0.
    clickTab(form.Tab_LabelKind, 3);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_EQ(form.Tab_LabelKind->currentIndex(), 0);
    EXPECT_EQ(form.CurrentKindName, itemName(1));
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    EXPECT_EQ(objectCount(form.ASide), 1);
    EXPECT_TRUE(form.DesignModified);
    EXPECT_EQ(form.CurrentFileName, QStringLiteral("/tmp/mine.cdl"));
    // Nor does the new-design command go on to the chooser.
    form.NewBtnClick();
    EXPECT_EQ(saveAsked, 2);
    EXPECT_EQ(dialogs.shown().size(), 1u);

    // Not saved: the jacket at once, untitled.
    answer = TMainForm::SaveAnswer::NotSaved;
    clickTab(form.Tab_LabelKind, 3);
    EXPECT_EQ(saveAsked, 3);
    EXPECT_EQ(form.CurrentKindName, itemName(4));
    EXPECT_EQ(form.CurrentSurface, form.Jacket);
    EXPECT_EQ(objectCount(form.ASide), 0);
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    // A jacket has one side, so the side chooser is hidden.
    EXPECT_FALSE(form.CDRSelectForm->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 1u); // no chooser, no box

    // The wheel does not change tabs.
    QWheelEvent wheel(QPointF(5, 5), form.Tab_LabelKind->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Tab_LabelKind, &wheel);
    EXPECT_EQ(form.Tab_LabelKind->currentIndex(), 3);
}

TEST_F(SorvaneShipped, ATabWithoutAProductIsRefusedBeforeAnythingGoes)
{
    ShownForm shown;
    TMainForm &form = shown.form;
    // Row 6 gives the mini sheet, whose object must survive both refusals.
    pushChoice(dialogs, 6);
    form.NewBtnClick();
    putObject(form.MiniCDR);
    // A tab beyond the items, and an item without [LabelCode].
    form.Tab_LabelKind->addTab(QStringLiteral("없는 제품"));
    // Item2 now names a product missing from [LabelCode], so tab 1 has no numbers.
    WriteIniString(IniFileName, QStringLiteral("SorvaneKindForm"), QStringLiteral("Item2"),
                   QStringLiteral("설명 없는 제품"));
    for (int tab : {8, 1}) {
        SCOPED_TRACE(tab);
        // The record count before the click, so each refusal is seen to add exactly one message
        // box.
        const size_t boxes = dialogs.shown().size();
        clickTab(form.Tab_LabelKind, tab);
        ASSERT_EQ(dialogs.shown().size(), boxes + 1);
        EXPECT_EQ(dialogs.shown().back().kind, plat::ShownDialog::WindowsMessageBox);
        // The refused click leaves tab 6 selected and the design untouched.
        EXPECT_EQ(form.Tab_LabelKind->currentIndex(), 6);
        EXPECT_EQ(form.CurrentSurface, form.MiniCDR);
        EXPECT_EQ(objectCount(form.MiniCDR), 1);
        EXPECT_EQ(form.CurrentKindName, itemName(7));
    }
}

// ---- the side chooser ------------------------------------------------------------

TEST_F(SorvaneShipped, SideChooserSwitchesSidesWithTheirZoom)
{
    ShownForm shown;
    TMainForm &form = shown.form;
    pushChoice(dialogs, 0);
    form.NewBtnClick();
    TCDRSelectForm *chooser = form.CDRSelectForm;
    // A tool window that stays on top of the main window.
    EXPECT_TRUE(chooser->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(chooser->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("CD-R 라벨 선택"));
    // Side A is checked after a new disc design.
    EXPECT_TRUE(chooser->SpeedButton1->isChecked());

    // Side B gets its own zoom, so the switch can be seen to take the side's zoom into the box and
    // rulers.
    form.BSide->SetZoomPercent(150);
    // Switching sides detaches the stretch handle from side A's object.
    form.StretchHandle1->Attach(putObject(form.ASide));
    chooser->SpeedButton2->click();
    EXPECT_EQ(form.CurrentSurface, form.BSide);
    EXPECT_TRUE(chooser->SpeedButton2->isChecked());
    EXPECT_FALSE(chooser->SpeedButton1->isChecked());
    EXPECT_EQ(form.ZoomPercentBox->currentText(), QStringLiteral("150 %"));
    EXPECT_EQ(form.HRuler1->HZoomPercent(), 150);
    EXPECT_EQ(form.VRuler1->VZoomPercent(), 150);
    EXPECT_EQ(form.StretchHandle1->GetAttachedCount(), 0);
    // Again: the same side.
    chooser->SpeedButton2->click();
    EXPECT_EQ(form.CurrentSurface, form.BSide);
    chooser->SpeedButton1->click();
    EXPECT_EQ(form.CurrentSurface, form.ASide);
    // Side A kept the 80 set by the new design.
    EXPECT_EQ(form.ZoomPercentBox->currentText(), QStringLiteral("80 %"));

    // Closing or Esc hides it and unticks the menu item; the menu brings it back.
    chooser->close();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(form.mmPreview->isChecked());
    form.mmPreview->trigger();
    EXPECT_TRUE(form.mmPreview->isChecked());
    EXPECT_TRUE(chooser->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chooser, &esc);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(form.mmPreview->isChecked());
    form.mmPreview->trigger();
    EXPECT_TRUE(chooser->isVisible());
    // A third trigger toggles it hidden again.
    form.mmPreview->trigger();
    EXPECT_FALSE(chooser->isVisible());
}

// A second start brings the main window forward: the side chooser comes back
// above it (no window manager keeps it there).
TEST_F(SorvaneShipped, SideChooserStaysAboveTheWindowBroughtForward)
{
    ShownForm shown;
    TMainForm &form = shown.form;
    pushChoice(dialogs, 0);
    form.NewBtnClick();
    ASSERT_TRUE(form.CDRSelectForm->isVisible());
    // Counts the z-order changes the side chooser receives.
    testenv::EventCounter raised(QEvent::ZOrderChange);
    form.CDRSelectForm->installEventFilter(&raised);
    // Bringing the main window forward raises the visible side chooser once.
    SingleInstance::bringToFront(&form);
    EXPECT_EQ(raised.count, 1);
    // Hidden (a jacket shown), it stays hidden.
    form.CDRSelectForm->hide();
    // A hidden side chooser is not raised and stays hidden.
    SingleInstance::bringToFront(&form);
    EXPECT_EQ(raised.count, 1);
    EXPECT_FALSE(form.CDRSelectForm->isVisible());
}

// ---- shipped data -------------------------------------------------------------------

TEST_F(SorvaneShipped, EveryKeyOfTheChooserAndNewDesignsIsThere)
{
    // From here on, the fixture gathers into missingKeys every key read that the data lacks.
    watchKeys();
    ShownForm shown;
    TMainForm &form = shown.form;
    const int count = form.Tab_LabelKind->count();
    ASSERT_GE(count, 8);
    for (int row = 0; row < count; ++row) {
        pushChoice(dialogs, row);
        form.NewBtnClick();
        EXPECT_EQ(form.CurrentKindName, form.Tab_LabelKind->tabText(row));
        // Moves to the next tab, wrapping to the first: with 8 tabs, row 7 clicks tab 0.
        clickTab(form.Tab_LabelKind, (row + 1) % count);
        EXPECT_EQ(form.CurrentKindName, form.Tab_LabelKind->tabText((row + 1) % count));
    }
    EXPECT_TRUE(missingKeys.isEmpty()) << missingKeys.join(QLatin1Char('\n')).toStdString();
    // Every box was a chooser: no message.
    for (const plat::ShownDialog &d : dialogs.shown())
        EXPECT_EQ(d.kind, plat::ShownDialog::Modal) << d.text.toStdString();

    // Every tab names a product with its numbers, texts and sample code.
    const plat::IniFile ini = plat::IniFile::forProgramFile(QStringLiteral("Sorvane.Dat"));
    for (int tab = 0; tab < count; ++tab) {
        const QString name = itemName(tab + 1);
        EXPECT_EQ(name, form.Tab_LabelKind->tabText(tab));
        const QString list = ini.readString(QStringLiteral("LabelCode"), name, {});
        const QStringList numbers = list.split(QLatin1Char(','));
        // Each [LabelCode] list holds 33 numbers. The first is the group, 1 to 3, and the second
        // is the key looked up in [SampleLabelCode].
        ASSERT_EQ(numbers.size(), 33) << name.toStdString();
        EXPECT_GE(numbers.at(0).toInt(), 1);
        EXPECT_LE(numbers.at(0).toInt(), 3);
        for (const char *section : {"LabelPreview", "LabelStatusbar"})
            EXPECT_FALSE(ini.readString(QLatin1String(section), name, {}).isEmpty()) << section;
        EXPECT_FALSE(ini.readString(QStringLiteral("SampleLabelCode"), numbers.at(1), {}).isEmpty());
    }
}

