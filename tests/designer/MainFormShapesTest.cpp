// Free shapes, gradient boxes and word art on the main window: the drawing
// tools and Insert menu items with their dialogs answered by the test,
// double-clicks opening the property dialogs, the line width dialog, and a
// document holding all three kinds saved, opened, previewed and printed to
// a PDF file.
#include "MainFormTestUtil.h"

#include "common/CanvasTestUtil.h"
#include "common/PdfReadBack.h"
#include "common/TestEnv.h"
#include "desktop/ObjectRecord.h"
#include "designer/PrintFrm.h"
#include "objects/Gradient_Frm.h"
#include "objects/LineSet_Frm.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_WordArt.h"
#include "objects/Shape_frm.h"
#include "objects/WordArt_Frm.h"
#include "platform/PrintSink.h"
#include "platform/PrinterList.h"
#include "sheet/Handles1.h"
#include "sheet/QV_LabelPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Fixture for drawing tools and shape dialogs. It offers helpers for label-relative points, mouse
// drags and collecting objects of one exact class.
class MainFormShapesTest : public ShownMainFormTest {
protected:
    // dynamic_cast also matches derived classes, so the className comparison with a
    // default-constructed T keeps only objects whose class is exactly T. This means T must be
    // default constructible.
    template <class T>
    QList<T *> objects() const
    {
        QList<T *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *o = dynamic_cast<T *>(c); o && o->className() == T().className())
                list << o;
        return list;
    }
    // Press, move with the left button held, then release: the gesture the drawing tools turn into
    // a rectangle from a to b.
    void drag(QPoint a, QPoint b)
    {
        press(a);
        mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        release(b);
    }
    void doubleClick(QPoint p)
    {
        click(p);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Turns an offset inside the work label into content coordinates, so drags land inside the
    // label wherever it is placed.
    QPoint inLabel(int x, int y) const
    {
        const QRect r = form->WorkLabel()->BoundsRect();
        return r.topLeft() + QPoint(x, y);
    }
};

TEST_F(MainFormShapesTest, ShapeToolsDrawTheirKind)
{
    struct Case {
        const char *button; // or null: the Insert menu item
        // Pointer to a QAction member of TMainForm, used when the case is a menu item instead of a
        // button.
        QAction *TMainForm::*item;
        TQVMultiShapeType kind;
    };
    // Five tool buttons and two Insert menu items. N40 also yields a rectangle, so the same kind
    // is reached through two entry points.
    const Case cases[] = {{"LineBtn", nullptr, mstLine},          {"DLineBtn", nullptr, mstDLine},
                          {"RoundRectBtn", nullptr, mstRoundRect}, {"RectBtn", nullptr, mstRectangle},
                          {"EllipseBtn", nullptr, mstEllipse},     {nullptr, &TMainForm::N38, mstCircle},
                          {nullptr, &TMainForm::N40, mstRectangle}};
    form->Options.UndoCreateFlag = true;
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        if (c.button)
            form->ToolButton(QLatin1String(c.button))->click();
        else
            (form.get()->*c.item)->trigger();
        // Every entry point in the list leaves the same pending tool code until the drag is made.
        EXPECT_EQ(form->ToolCode, 29);
        // The drag from (10,10) to (70,50) inside the label gives the 60 x 40 checked below.
        drag(inLabel(10, 10), inLabel(70, 50));
        // made counts the shapes so far, and each case must add exactly one.
        ASSERT_EQ(objects<TQV_OstrelShape>().size(), ++made);
        TQV_OstrelShape *s = objects<TQV_OstrelShape>().last();
        EXPECT_EQ(s->Shape(), c.kind);
        EXPECT_EQ(s->Width(), 60);
        EXPECT_EQ(s->Height(), 40);
        EXPECT_FALSE(s->LinePosTop());
        // A white fill is a clear brush.
        EXPECT_EQ(s->Brush().Style(), plat::bsClear);
        EXPECT_EQ(form->FirstSelected(), s);
        EXPECT_EQ(form->ToolCode, 0);
        EXPECT_TRUE(form->ShapeComboEnabled);
    }
    // With UndoCreateFlag on, each shape created takes one snapshot.
    EXPECT_EQ(undoCalls, made);
}

TEST_F(MainFormShapesTest, VerticalLineToolMakesATurnedLine)
{
    // A red fill colour must yield a solid red brush, unlike the clear brush that white produces.
    form->FillColorBtnColor = plat::clRed;
    form->ToolButton(QStringLiteral("VLineBtn"))->click();
    drag(inLabel(10, 10), inLabel(30, 80));
    ASSERT_EQ(objects<TQV_OstrelShape>().size(), 1);
    TQV_OstrelShape *s = objects<TQV_OstrelShape>().first();
    EXPECT_EQ(s->Shape(), mstDLine);
    EXPECT_EQ(s->Angle(), 90);
    EXPECT_EQ(s->StartType(), spLeft);
    EXPECT_EQ(s->Brush().Style(), plat::bsSolid);
    EXPECT_EQ(s->Brush().Color(), plat::clRed);
}

TEST_F(MainFormShapesTest, GradientToolKeepsTheBoxOnlyOnOk)
{
    // Cancel runs first, then OK. Only the OK pass may keep a box, so exactly one remains, sized
    // 80 x 40 by the drag from (20,20) to (100,60).
    for (bool ok : {false, true}) {
        form->ToolButton(QStringLiteral("grdtBtn"))->click();
        EXPECT_EQ(form->ToolCode, 23);
        script.pushModal([ok](QDialog &d) {
            auto &g = dynamic_cast<TQV_GradientFrm &>(d);
            // The dialog's preview starts from white to RGB(0,128,0). Style index 1 is read back
            // as gsTopToBottom.
            EXPECT_EQ(g.tmpPreview->GradientStartColor(), plat::clWhite);
            EXPECT_EQ(g.tmpPreview->GradientEndColor(), plat::RGB(0, 128, 0));
            g.SetStyleIndex(1);
            (ok ? g.OkBtn : g.CancelBtn)->click();
        });
        drag(inLabel(20, 20), inLabel(100, 60));
        EXPECT_EQ(form->ToolCode, 0);
    }
    ASSERT_EQ(objects<TQV_Gradient>().size(), 1);
    TQV_Gradient *g = objects<TQV_Gradient>().first();
    EXPECT_EQ(g->LayOutStyle(), lsGradient);
    EXPECT_EQ(g->GradientStyle(), gsTopToBottom);
    EXPECT_EQ(g->BoundsRect().size(), QSize(80, 40));
}

TEST_F(MainFormShapesTest, WordArtButtonAndMenuItem)
{
    // Each queued answer is used by the next modal. The button's dialog confirms with text and the
    // menu's dialog is cancelled, so one word art remains.
    script.pushModal([](QDialog &d) {
        auto &w = dynamic_cast<TWordArtForm &>(d);
        w.Edt_WordArt->setText(QStringLiteral("안녕"));
        w.OkBtn->click();
    });
    form->ToolButton(QStringLiteral("WordArtBtn"))->click();
    script.pushModal([](QDialog &d) { dynamic_cast<TWordArtForm &>(d).CancelBtn->click(); });
    form->N27->trigger();
    ASSERT_EQ(objects<TQV_WordArt>().size(), 1);
    TQV_WordArt *w = objects<TQV_WordArt>().first();
    EXPECT_EQ(w->Caption(), QStringLiteral("안녕"));
    // No drag is made, so 160 x 60 is the size the command gives on its own.
    EXPECT_EQ(w->Width(), 160);
    EXPECT_EQ(w->Height(), 60);
    EXPECT_EQ(w->LayOutStyle(), lsGradient);
}

TEST_F(MainFormShapesTest, DoubleClickOpensTheKindsDialog)
{
    // Each object gets its answer queued just before its double-click, and each click point lies
    // inside that object's rectangle.
    auto *s = addObject<TQV_OstrelShape>(QRect(40, 40, 60, 60));
    s->SetShape(mstRectangle);
    s->Brush().SetColor(plat::clYellow);
    form->Options.UndoModifyFlag = true;
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TShapeFrm &>(d);
        // Page 4 followed by BitBtn1 selects the star.
        f.ShapePageControl->setCurrentIndex(4);
        f.BitBtn1->click();
    });
    doubleClick(QPoint(70, 70));
    EXPECT_EQ(s->Shape(), mstStar);
    // The shape dialog has changed the shape itself: two snapshots after it.
    EXPECT_EQ(undoCalls, 2);

    auto *g = addObject<TQV_Gradient>(QRect(200, 40, 60, 60));
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TQV_GradientFrm &>(d);
        // The one-colour radio button is read back as lsAutoGradient.
        f.Rdo_OneColor->setChecked(true);
        f.OkBtn->click();
    });
    doubleClick(QPoint(230, 70));
    EXPECT_EQ(g->LayOutStyle(), lsAutoGradient);

    auto *w = addObject<TQV_WordArt>(QRect(300, 40, 100, 40));
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TWordArtForm &>(d);
        // A newly added word art shows "WORDART" in the dialog.
        EXPECT_EQ(f.Edt_WordArt->text(), QStringLiteral("WORDART"));
        f.Edt_WordArt->setText(QStringLiteral("ABC"));
        f.OkBtn->click();
    });
    doubleClick(QPoint(350, 60));
    EXPECT_EQ(w->Caption(), QStringLiteral("ABC"));
}

TEST_F(MainFormShapesTest, LineWidthDialogGivesTheWidthToTheSelection)
{
    auto *s = addObject<TQV_OstrelShape>(QRect(40, 40, 60, 60));
    s->Pen().SetStyle(plat::psClear);
    auto *g = addObject<TQV_Gradient>(QRect(200, 40, 60, 60));
    // Both objects are attached to the frame, so the width from the dialog reaches the whole
    // selection.
    form->StretchHandle1->Attach(s);
    form->StretchHandle1->Attach(g);
    script.pushModal([](QDialog &d) {
        auto &f = dynamic_cast<TLineSetForm &>(d);
        f.SpinEdit1->setValue(7);
        f.OkBtn->click();
    });
    form->muUseLine->trigger();
    EXPECT_EQ(s->Pen().Width(), 7);
    // The clear pen turns solid once a width is given.
    EXPECT_EQ(s->Pen().Style(), plat::psSolid);
    // The mark moves to "사용자 정의"; a cancelled dialog leaves it there.
    const auto marked = [this] {
        QStringList on;
        for (QAction *a : form->LineMenu->actions())
            if (a->isChecked())
                on << a->objectName();
        return on.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(marked(), "muUseLine");
    form->muLine2->trigger();
    ASSERT_EQ(marked(), "muLine2");
    // The custom entry is the last action of LineMenu. Rejecting its dialog keeps the muLine2 mark
    // and the width of 2 that muLine2 set.
    QAction *custom = form->LineMenu->actions().last();
    script.pushModal([](QDialog &d) { d.reject(); });
    custom->trigger();
    EXPECT_EQ(marked(), "muLine2");
    EXPECT_EQ(s->Pen().Width(), 2);
}

// ---- a document with all three kinds ---------------------------------------------------

class ShapesDocumentTest : public MainFormShapesTest {
protected:
    void SetUp() override
    {
        // Stream classes are registered so the objects can be written to the file and read back.
        RegisterStreamClasses();
        MainFormShapesTest::SetUp();
    }
};

TEST_F(ShapesDocumentTest, SavedOpenedPreviewedAndPrintedToPdf)
{
    // Red star, blue bevelled gradient and lime word art. Each gradient's ends share one colour so
    // the pixel counts below can find each kind by colour alone.
    auto *s = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 40));
    s->SetShape(mstStar);
    s->SetPolygonNo(6);
    s->Brush().SetColor(plat::clRed);
    s->Pen().SetWidth(2);
    auto *g = addObject<TQV_Gradient>(QRect(80, 10, 60, 40));
    g->SetLayOutStyle(lsGradient);
    g->SetGradientStartColor(plat::clBlue);
    g->SetGradientEndColor(plat::clBlue);
    g->SetBevelFlag(true);
    auto *w = addObject<TQV_WordArt>(QRect(10, 55, 130, 35));
    w->SetCaption(QStringLiteral("IIII"));
    w->SetGradientStartColor(plat::clLime);
    w->SetGradientEndColor(plat::clLime);
    w->SetGrdtShadowFlag(false);
    // Objects are placed in label coordinates of the work label.
    for (plat::GraphicControl *c : {static_cast<plat::GraphicControl *>(s), static_cast<plat::GraphicControl *>(g),
                                    static_cast<plat::GraphicControl *>(w)})
        c->SetBounds(form->WorkLabel()->Left() + c->Left(), form->WorkLabel()->Top() + c->Top(), c->Width(),
                     c->Height());

    const QString dir = testenv::makeTempDir();
    const QString path = dir + QStringLiteral("/shapes.lbl");
    ASSERT_TRUE(form->WriteDocumentFile(path));

    // A separate form opens the saved file, so the checks run against what was read back.
    auto reopened = std::make_unique<TMainForm>();
    reopened->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    reopened->OpenDocument(path);
    ASSERT_NE(reopened->WorkLabel(), nullptr);
    TQV_OstrelShape *s2 = nullptr;
    TQV_Gradient *g2 = nullptr;
    TQV_WordArt *w2 = nullptr;
    for (plat::GraphicControl *c : reopened->WorkSpace->Content()->controls()) {
        // The first matching cast wins, and TQV_WordArt is tried before TQV_Gradient.
        if (auto *x = dynamic_cast<TQV_OstrelShape *>(c))
            s2 = x;
        else if (auto *x = dynamic_cast<TQV_WordArt *>(c))
            w2 = x;
        else if (auto *x = dynamic_cast<TQV_Gradient *>(c))
            g2 = x;
    }
    ASSERT_TRUE(s2 && g2 && w2);
    EXPECT_EQ(s2->Shape(), mstStar);
    EXPECT_EQ(s2->PolygonNo(), 6);
    EXPECT_EQ(s2->Brush().Color(), plat::clRed);
    EXPECT_TRUE(g2->BevelFlag());
    EXPECT_EQ(g2->GradientStartColor(), plat::clBlue);
    EXPECT_EQ(w2->Caption(), QStringLiteral("IIII"));
    EXPECT_FALSE(w2->GrdtShadowFlag());

    // Preview.
    int pages = 0;
    // The preview dialog's handler only records the page count, which must be 1.
    script.pushModal([&](QDialog &d) {
        auto *p = dynamic_cast<TQV_LabelPreviewForm *>(&d);
        ASSERT_NE(p, nullptr);
        pages = p->PageCount();
    });
    reopened->show();
    reopened->FirstStart = false;
    reopened->PreviewBtnClick();
    EXPECT_EQ(pages, 1);

    // Printed to a PDF file: every cell shows the three kinds.
    plat::setPrinterProvider(std::make_shared<plat::WithPdfFilePrinter>(std::make_shared<plat::FixedPrinterProvider>()));
    const QString pdf = dir + QStringLiteral("/shapes.pdf");
    // The file dialog returns the PDF path instead of asking.
    reopened->FileDialogHandler = [&](TMainForm *, const FileDialogRequest &) { return pdf; };
    script.pushModal([](QDialog &d) {
        auto *p = dynamic_cast<TPrintFrm *>(&d);
        ASSERT_NE(p, nullptr);
        // All-print is checked before Button1Click starts the print.
        p->Chk_AllPrint->setChecked(true);
        p->Button1Click();
    });
    reopened->PrintBtnClick();
    plat::setPrinterProvider(nullptr);
    ASSERT_TRUE(QFile::exists(pdf));
    // Page 1 is rendered at 96 dpi. Setting VL_KEEP_PAGE saves the image for inspection.
    const QImage page = pdftest::renderPage(pdf, 1, 96);
    ASSERT_FALSE(page.isNull());
    if (qEnvironmentVariableIsSet("VL_KEEP_PAGE"))
        page.save(qEnvironmentVariable("VL_KEEP_PAGE"));
    int red = 0, blue = 0, lime = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts for a colour when that channel is above 200 and the other two are
            // below 60.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            lime += c.green() > 200 && c.red() < 60 && c.blue() < 60;
        }
    // Six cells of a 3 x 2 sheet.
    EXPECT_GT(red, 6 * 800);
    EXPECT_GT(blue, 6 * 2000);
    EXPECT_GT(lime, 6 * 400);
}

} // namespace
