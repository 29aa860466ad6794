// Barcodes on the main window: the tools and Insert menu items with their
// dialogs answered by the test, editing by double-click, refused data, the
// merge test and the record of the current label, and records in documents.
#include "MainFormTestUtil.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/barcode2_frm.h"
#include "objects/barcode_frm.h"
#include "sheet/Handles1.h"
#include "platform/Numbers.h"
#include "sheet/MergeCursor.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Test fixture that adds helpers to find barcodes on the work space, read the message boxes the
// script answered, and send a double click.
class MainFormBarcodeTest : public ShownMainFormTest {
protected:
    // Walks content()->controls() in their order and keeps those whose dynamic type is T, so a
    // list holding both barcode kinds yields only the asked-for kind; if none match, the list is
    // empty.
    template <class T>
    QList<T *> objects() const
    {
        QList<T *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *o = dynamic_cast<T *>(c))
                list << o;
        return list;
    }
    // Keeps the text of each shown dialog of kind Message, in the order shown, and skips every
    // other kind, so a confirmation box never appears in the result.
    QStringList messages() const
    {
        QStringList list;
        for (const plat::ShownDialog &d : script.shown())
            if (d.kind == plat::ShownDialog::Message)
                list << d.text;
        return list;
    }
    // A full click comes before the double-click event and its buttonless release, giving the same
    // order Qt delivers for a real double click (press, release, double-click, release).
    void doubleClick(QPoint p)
    {
        click(p);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

// Runs once through the tool button and once through the Insert menu, with the same scripted
// dialog answers each time.
TEST_F(MainFormBarcodeTest, ToolAndMenuCreateTheBarcodeTheDialogDescribes)
{
    for (const bool viaMenu : {false, true}) {
        // Reset on each pass, so the later check of 1 counts only the undo step from this
        // creation.
        undoCalls = 0;
        // The handler runs when the modal dialog opens. It checks that Edt_Error reads OK for
        // valid data, then accepts with Tz_BitBtn1.
        script.pushModal([](QDialog &d) {
            auto &dlg = static_cast<TbarcodeFrm &>(d);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("바코드"));
            dlg.Cbo_BarcodeType->setCurrentIndex(9);
            dlg.Edt_BarcodeValue->setText(QStringLiteral("VL-0001"));
            EXPECT_EQ(dlg.Edt_Error->text(), QStringLiteral("OK"));
            dlg.Tz_BitBtn1->click();
        });
        if (viaMenu) {
            ASSERT_NE(form->N32, nullptr);
            EXPECT_EQ(form->N32->text(), QStringLiteral("바코드"));
            form->N32->trigger();
        } else {
            QToolButton *tool = form->ToolButton(QStringLiteral("BarcodeBtn"));
            ASSERT_NE(tool, nullptr);
            ASSERT_TRUE(tool->isEnabled());
            tool->click();
        }
        const auto list = objects<TQV_Barcode>();
        ASSERT_EQ(list.size(), 1) << viaMenu;
        TQV_Barcode *b = list.first();
        EXPECT_EQ(b->CodeType(), 9);
        EXPECT_EQ(b->Caption(), QStringLiteral("VL-0001"));
        // start (x, y), end ((x + 100) x 1.5, y + 100)
        EXPECT_EQ(b->Height(), 100);
        // For example, with Left 10 the right edge is Round(110 * 1.5) = 165, which makes Width
        // 155.
        EXPECT_EQ(b->Left() + b->Width(), plat::Round((b->Left() + 100) * 1.5));
        EXPECT_GE(b->Left(), 10);
        EXPECT_EQ(form->Selection(), QList<plat::GraphicControl *>({b}));
        EXPECT_EQ(undoCalls, 1);
        // The new object has a mouse-down handler attached.
        EXPECT_TRUE(bool(b->OnMouseDown));
        // Deleted so the second pass finds only the barcode it creates itself.
        delete b;
    }
}

// Data the chosen type refuses keeps the dialog open with a message. Cancel then closes it without
// adding any object.
TEST_F(MainFormBarcodeTest, InvalidDataIsRefusedAndCancelLeavesNothing)
{
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TbarcodeFrm &>(d);
        dlg.Cbo_BarcodeType->setCurrentIndex(0); // EAN: digits only
        dlg.Edt_BarcodeValue->setText(QStringLiteral("12AB"));
        EXPECT_NE(dlg.Edt_Error->text(), QStringLiteral("OK"));
        dlg.Tz_BitBtn1->click(); // refused with a message
        // The refused accept leaves the dialog visible, so the same handler can go on to cancel
        // it.
        EXPECT_TRUE(dlg.isVisible());
        dlg.Tz_BitBtn2->click();
    });
    // Calls the handler directly rather than through the tool button.
    form->BarcodeBtnClick();
    EXPECT_TRUE(objects<TQV_Barcode>().isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("데이터 입력 오류입니다. 다시 입력하여 주십시오.")});
}

// Creates a 2D barcode through the menu with the dialog's choices, then checks that cancelling
// from the tool button adds nothing.
TEST_F(MainFormBarcodeTest, TwoDimensionalToolAndMenu)
{
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<Tbarcode2Frm &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("2차원 바코드"));
        dlg.Cbo_BarcodeType->setCurrentIndex(1);
        dlg.Edt_BarcodeValue->setText(QStringLiteral("벨로라"));
        dlg.Cbo_BarcodeMode->setCurrentIndex(1);
        dlg.Chk_Autosize->setChecked(false);
        dlg.Tz_BitBtn1->click();
    });
    ASSERT_NE(form->N210, nullptr);
    EXPECT_EQ(form->N210->text(), QStringLiteral("2차원 바코드"));
    form->N210->trigger();
    const auto list = objects<TQV_2DBarcode>();
    ASSERT_EQ(list.size(), 1);
    TQV_2DBarcode *b = list.first();
    EXPECT_EQ(b->CodeType(), 1);
    EXPECT_EQ(b->Caption(), QStringLiteral("벨로라"));
    EXPECT_EQ(b->Mode(), 1);
    EXPECT_FALSE(b->UseEnhanced());
    EXPECT_EQ(b->Width(), 50);
    EXPECT_EQ(b->Height(), 50);

    // This second dialog is cancelled with Tz_BitBtn2.
    script.pushModal([](QDialog &d) { static_cast<Tbarcode2Frm &>(d).Tz_BitBtn2->click(); });
    QToolButton *tool = form->ToolButton(QStringLiteral("Barcode2DBtn"));
    ASSERT_NE(tool, nullptr);
    tool->click();
    EXPECT_EQ(objects<TQV_2DBarcode>().size(), 1); // cancelled: nothing new
}

// Double-clicking an existing barcode opens its dialog filled with the object's current type and
// value, and accepting writes the edited value back.
TEST_F(MainFormBarcodeTest, DoubleClickEditsThroughTheDialogs)
{
    auto *b = addObject<TQV_Barcode>(QRect(40, 40, 300, 80));
    b->SetCodeType(9);
    b->SetCaption(QStringLiteral("OLD"));
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TbarcodeFrm &>(d);
        EXPECT_EQ(dlg.Cbo_BarcodeType->currentIndex(), 9);
        EXPECT_EQ(dlg.Edt_BarcodeValue->text(), QStringLiteral("OLD"));
        dlg.Edt_BarcodeValue->setText(QStringLiteral("NEW"));
        dlg.Tz_BitBtn1->click();
    });
    // The point (100, 70) lies inside the barcode's rect, which spans 40 to 340 across and 40 to
    // 120 down.
    doubleClick(QPoint(100, 70));
    EXPECT_EQ(b->Caption(), QStringLiteral("NEW"));
    EXPECT_TRUE(form->Modified);

    auto *b2 = addObject<TQV_2DBarcode>(QRect(400, 40, 100, 100));
    b2->SetCodeType(2);
    b2->SetCaption(QStringLiteral("PDF"));
    script.pushModal([](QDialog &d) {
        auto &dlg = static_cast<Tbarcode2Frm &>(d);
        EXPECT_EQ(dlg.Cbo_BarcodeType->currentIndex(), 2);
        EXPECT_EQ(dlg.Edt_BarcodeValue->text(), QStringLiteral("PDF"));
        dlg.Edt_BarcodeValue->setText(QStringLiteral("PDF 2"));
        dlg.Tz_BitBtn1->click();
    });
    // The point (450, 90) lies inside 400 to 500 by 40 to 140, so it hits the 2D barcode and not
    // the first one.
    doubleClick(QPoint(450, 90));
    EXPECT_EQ(b2->Caption(), QStringLiteral("PDF 2"));
}

// Either barcode kind with a field name makes the form data-bound. Merging the current record sets
// the caption of each bound barcode to that field's value.
TEST_F(MainFormBarcodeTest, BoundBarcodesMakeAMergeJobAndTakeTheCurrentRecord)
{
    auto *b = addObject<TQV_Barcode>(QRect(40, 40, 300, 80));
    auto *b2 = addObject<TQV_2DBarcode>(QRect(400, 40, 100, 100));
    EXPECT_FALSE(form->IsDataBound());
    b->SetFieldName(QStringLiteral("Code"));
    EXPECT_TRUE(form->IsDataBound());
    b->SetFieldName(QString());
    b2->SetFieldName(QStringLiteral("Code"));
    // After clearing b's field, b2 alone still keeps the form bound.
    EXPECT_TRUE(form->IsDataBound());
    // Rebinding b lets the merge show that both kinds take the record.
    b->SetFieldName(QStringLiteral("Code"));

    MemoryMergeList list({QStringLiteral("Code")}, {{QStringLiteral("R-1")}, {QStringLiteral("R-2")}});
    // First then Next leaves the cursor on the second row, so both captions become R-2.
    list.First();
    list.Next();
    form->BarcodeList = &list;
    form->MergeCurrentRecord();
    EXPECT_EQ(b->Caption(), QStringLiteral("R-2"));
    EXPECT_EQ(b2->Caption(), QStringLiteral("R-2"));
    // The list lives on this stack frame, so the form must not keep its address after the test.
    form->BarcodeList = nullptr;
}

// Writes one barcode of each kind, reads them back in order, and checks that rewriting the read
// objects gives identical bytes.
TEST_F(MainFormBarcodeTest, RecordsOfBothBarcodesRoundTrip)
{
    RegisterStreamClasses();
    plat::ControlContainer panel;
    auto *b = new TQV_Barcode;
    b->SetParent(&panel);
    b->SetBounds(10, 20, 300, 90);
    b->SetCodeType(9);
    b->SetCaption(QStringLiteral("한글-128"));
    b->SetFieldName(QStringLiteral("Code"));
    auto *b2 = new TQV_2DBarcode;
    b2->SetParent(&panel);
    b2->SetBounds(320, 20, 80, 80);
    b2->SetCodeType(3);
    b2->SetMode(2);
    int copies = 0;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Two objects are written, yet the callback fires only once, with tcBarcode.
    EXPECT_EQ(WritePanelObjects(out, panel, false, [&copies](int32_t code) {
                  EXPECT_EQ(code, tcBarcode);
                  ++copies;
              }),
              2);
    EXPECT_EQ(copies, 1) << "the barcode list is copied once, before the first barcode";
    const QByteArray bytes = out.data();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("19000000")); // code 25 first

    plat::ControlContainer back;
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const auto read = ReadPanelObjects(in, back);
    ASSERT_EQ(read.size(), 2u);
    auto *r1 = dynamic_cast<TQV_Barcode *>(read[0]);
    auto *r2 = dynamic_cast<TQV_2DBarcode *>(read[1]);
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r1->Caption(), QStringLiteral("한글-128"));
    EXPECT_EQ(r1->FieldName(), QStringLiteral("Code"));
    EXPECT_EQ(r1->CodeType(), 9);
    EXPECT_EQ(r1->BoundsRect(), QRect(10, 20, 300, 90));
    EXPECT_EQ(r2->CodeType(), 3);
    EXPECT_EQ(r2->Mode(), 2);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    // The same bytes on rewrite show that every written property survived the read.
    WritePanelObjects(again, back, true);
    EXPECT_EQ(again.data(), bytes);
}
