// The style bar as a user meets it: the size box on Enter, the font boxes at
// start, the colour buttons' pictures and the font dialog.
#include "MainFormTestUtil.h"
#include "common/KeyTyping.h"
#include "common/LineStyleItems.h"

#include "objects/OstrelLabel_Frm.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/SpecialChar_Frm.h"
#include "objects/QV_TextEdit.h"
#include "objects/TextBox_Frm.h"
#include "platform/ResourceBundle.h"
#include "sheet/Handles1.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <functional>

using namespace mainformtest;

namespace {

class MainFormStyleBarTest : public ShownMainFormTest {
protected:
    void SetUp() override
    {
        // The tool-bar pictures are loaded when the window is made.
        ASSERT_TRUE(plat::ResourceBundle::open(QStringLiteral(VL_RESOURCE_DLL)));
        ShownMainFormTest::SetUp();
    }
    void TearDown() override
    {
        ShownMainFormTest::TearDown();
        plat::ResourceBundle::close();
    }
    void enterSize(const QString &text)
    {
        form->FontSize->setEditText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form->FontSize->lineEdit(), &enter);
    }
    void chooseSize(const QString &text)
    {
        const int at = form->FontSize->findText(text);
        ASSERT_GE(at, 0);
        form->FontSize->setCurrentIndex(at);
        emit form->FontSize->activated(at);
    }
    QList<TQV_TextEdit *> boxes() const { return objectsOf<TQV_TextEdit>(); }
};

// Pixels drawn in the picture part of a colour button (above its colour bar).
int pictureInk(const QToolButton *button)
{
    const QImage img = button->icon().pixmap(24, 24).toImage();
    int n = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// Every text a dialog shows: caption, labels, buttons, group titles, edits
// and the items of its lists and combo boxes.
QStringList shownTexts(const QDialog &dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel *w : dialog.findChildren<QLabel *>())
        texts << w->text();
    for (const QAbstractButton *w : dialog.findChildren<QAbstractButton *>())
        texts << w->text();
    for (const QGroupBox *w : dialog.findChildren<QGroupBox *>())
        texts << w->title();
    for (const QLineEdit *w : dialog.findChildren<QLineEdit *>())
        texts << w->text();
    for (const QAbstractItemView *w : dialog.findChildren<QAbstractItemView *>())
        for (int r = 0; w->model() && r < w->model()->rowCount(); ++r)
            texts << w->model()->index(r, 0).data().toString();
    texts.removeAll(QString());
    return texts;
}

} // namespace

// A size typed into the box applies on Enter also when it equals the list
// item chosen last.
TEST_F(MainFormStyleBarTest, EnterAppliesATypedSizeEqualToTheLastListChoice)
{
    auto *first = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *second = addObject<TQV_TextEdit>(QRect(10, 60, 80, 30));
    form->StretchHandle1->Attach(first);
    chooseSize(QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(first->ImsiFontSize(), 14.0);

    form->StretchHandle1->Detach();
    form->StretchHandle1->Attach(second);
    second->SetImsiFontSize(10);
    enterSize(QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(second->ImsiFontSize(), 14.0);

    // Typed sizes in and out of the list, one after another.
    enterSize(QStringLiteral("13"));
    EXPECT_DOUBLE_EQ(second->ImsiFontSize(), 13.0);
    enterSize(QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(second->ImsiFontSize(), 14.0);
    enterSize(QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(second->ImsiFontSize(), 8.0);
    enterSize(QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(second->ImsiFontSize(), 8.0);
    EXPECT_TRUE(script.shown().empty());
}

// Sizes and zooms typed key by key and entered are taken as typed, never
// completed into an item of the box's list ("5" is no "58", "25" no "250 %").
TEST_F(MainFormStyleBarTest, TypedSizesAndZoomsAreTakenAsTyped)
{
    using keytyping::keyClick;
    using keytyping::typeText;
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    form->StretchHandle1->Attach(box);
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    const struct {
        QComboBox *combo;
        const char *typed;
        std::function<int()> taken;
    } rows[] = {
        {form->FontSize, "5", [box] { return int(box->ImsiFontSize()); }},
        {form->FontSize, "3", [box] { return int(box->ImsiFontSize()); }},
        {form->FontSize, "1", [box] { return int(box->ImsiFontSize()); }},
        {form->FontSize, "58", [box] { return int(box->ImsiFontSize()); }},
        {form->ZoomPercentBox, "25", [this] { return form->WorkLabel()->ZoomPercent(); }},
        {form->ZoomPercentBox, "1", [this] { return form->WorkLabel()->ZoomPercent(); }},
        {form->ZoomPercentBox, "15", [this] { return form->WorkLabel()->ZoomPercent(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        row.combo->setFocus();
        QCoreApplication::processEvents();
        QLineEdit *edit = row.combo->lineEdit();
        edit->selectAll();
        typeText(edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(row.combo->currentText(), QString::fromUtf8(row.typed));
        keyClick(edit, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(row.taken(), QString::fromUtf8(row.typed).toInt());
        if (row.combo == form->ZoomPercentBox)
            form->StretchHandle1->Attach(box);
    }
    EXPECT_TRUE(script.shown().empty());
}

// A size typed into the box as a user types it (a click on the box, then the
// keys) applies on one Enter, once: one run of the command, one undo step,
// for every selected object that takes a size, in the list or not, and
// again when it equals what the box shows.
TEST_F(MainFormStyleBarTest, OneEnterAppliesATypedSizeOnce)
{
    using namespace keytyping;
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    auto *label = addObject<TQV_GuideLabel>(QRect(10, 60, 80, 20));
    form->StretchHandle1->Attach(box);
    form->StretchHandle1->Attach(label);
    for (const char *typed : {"5", "14", "13", "13", "58", "7"}) {
        SCOPED_TRACE(typed);
        const int size = QByteArray(typed).toInt();
        const int runs = undoCalls;
        clickAndType(form->FontSize, QString::fromLatin1(typed));
        EXPECT_EQ(form->FontSize->currentText(), QString::fromLatin1(typed));
        EXPECT_EQ(undoCalls, runs);
        keyIntoFocus(Qt::Key_Return);
        EXPECT_EQ(undoCalls, runs + 1);
        EXPECT_DOUBLE_EQ(box->ImsiFontSize(), size);
        EXPECT_DOUBLE_EQ(label->ImsiFontSize(), size);
        EXPECT_EQ(form->FontSize->currentText(), QString::fromLatin1(typed));
    }
    EXPECT_TRUE(script.shown().empty());
}

// Every box of sizes and zooms a user types into takes the value as typed,
// never completed into an item of its list ("5" is no "58", "7" no "72", "4"
// no "48", "1" no "100 %"): the style bar's size and zoom boxes and the
// size boxes of the text-box and curved-label dialogs.
TEST_F(MainFormStyleBarTest, EveryNumberBoxTakesAValueAsTyped)
{
    using namespace keytyping;
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    // Types into the box the window or dialog shows, then Enter; the value
    // the box's owner took.
    const auto intoBar = [&](QComboBox *combo, std::function<double()> taken) {
        return [this, box, combo, taken](const QString &typed) {
            form->StretchHandle1->Detach();
            form->StretchHandle1->Attach(box);
            typeAndEnter(combo, typed);
            return taken();
        };
    };
    const auto intoDialog = [](auto makeDialog) {
        return [makeDialog](const QString &typed) {
            auto dialog = makeDialog();
            dialog->show();
            typeAndEnter(dialog->Cbo_FontSize, typed);
            EXPECT_EQ(dialog->result(), plat::mrOk);
            return dialog->FontSizeValue();
        };
    };
    expectTakenAsTyped({
        {"style bar size", intoBar(form->FontSize, [box] { return box->ImsiFontSize(); }),
         {"5", "7", "4", "1", "3", "13", "2"}},
        {"style bar zoom", intoBar(form->ZoomPercentBox, [this] { return double(form->WorkLabel()->ZoomPercent()); }),
         {"25", "15", "1", "30", "20"}},
        {"text box dialog", intoDialog([] { return std::make_unique<TQV_TextEditFrm>(); }),
         {"5", "7", "4", "1", "13", "2", "3"}},
        {"curved label dialog", intoDialog([] {
             auto d = std::make_unique<TOstrelLabelFrm>();
             d->Edt_Line1->setText(QStringLiteral("가"));
             return d;
         }),
         {"5", "7", "4", "1", "13", "2", "3"}},
    });
    EXPECT_TRUE(script.shown().empty());
}

// Enter on a size or zoom typed as its list has it runs the command once,
// through the box's Enter filter: neither the edit's returnPressed nor the
// box's activated runs it a second time.
TEST_F(MainFormStyleBarTest, EnterOnAListValueRunsItsCommandOnce)
{
    auto *box = addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    form->show();
    const keytyping::ListValueRow rows[] = {
        {form->FontSize, "14", [box] { return int(box->ImsiFontSize()); }},
        {form->ZoomPercentBox, "60 %", [this] { return form->WorkLabel()->ZoomPercent(); }},
        {form->ZoomPercentBox, "100 %", [this] { return form->WorkLabel()->ZoomPercent(); }},
        {form->FontSize, "24", [box] { return int(box->ImsiFontSize()); }},
    };
    for (const keytyping::ListValueRow &row : rows) {
        SCOPED_TRACE(row.typed);
        form->StretchHandle1->Detach();
        form->StretchHandle1->Attach(box);
        keytyping::expectListValueEntered(row);
    }
    EXPECT_TRUE(script.shown().empty());
}

// The font boxes start from label.dat [FontName], and a new text box takes
// its size from the size box.
TEST_F(MainFormStyleBarTest, FontBoxesStartFromLabelDatAndNewTextBoxesFollow)
{
    form.reset();
    putLabelDat(kLabelDat + "[FontName]\nFontName=NanumMyeongjo\nFontSize=12\n");
    form = std::make_unique<TMainForm>();
    form->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    EXPECT_EQ(form->FontSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(form->FontName->currentFont().family(), QStringLiteral("NanumMyeongjo"));
    newSheet();
    form->CreateTextBox(QPoint(10, 10), QPoint(170, 70));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_DOUBLE_EQ(boxes().first()->ImsiFontSize(), 12.0);

    // Keys that are missing keep what the boxes show.
    form.reset();
    putLabelDat(kLabelDat);
    form = std::make_unique<TMainForm>();
    EXPECT_EQ(form->FontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->FontSizeBoxValue, 10);
}

// The fill and line colour buttons keep their pictures over their colour
// when a shape is clicked and when a colour is chosen.
TEST_F(MainFormStyleBarTest, ColourButtonsKeepTheirPictures)
{
    QToolButton *fill = form->ToolButton(QStringLiteral("FillColorBtn"));
    QToolButton *line = form->ToolButton(QStringLiteral("LineColorBtn"));
    QToolButton *font = form->ToolButton(QStringLiteral("FontColorBtn"));
    const int fillInk = pictureInk(fill), lineInk = pictureInk(line);
    EXPECT_GT(fillInk, 20);
    EXPECT_GT(lineInk, 20);
    EXPECT_GT(pictureInk(font), 20);

    auto *shape = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 60));
    shape->Brush().SetColor(plat::clRed);
    shape->Pen().SetColor(plat::clBlue);
    click(QPoint(20, 20));
    ASSERT_EQ(form->FillColorBtnColor, plat::clRed);
    EXPECT_EQ(pictureInk(fill), fillInk);
    EXPECT_EQ(pictureInk(line), lineInk);
    // The colour bar shows the shape's fill.
    const QImage img = fill->icon().pixmap(24, 24).toImage();
    EXPECT_EQ(QColor(img.pixel(12, 21)), QColor(Qt::red));

    form->ColorDialogHandler = [](TMainForm *, plat::TColor) -> std::optional<plat::TColor> { return 0x00FF00; };
    fill->click();
    EXPECT_EQ(pictureInk(fill), fillInk);
}

// The font dialog of the Format menu speaks Korean: captions, style names
// and sample. Only font family names may be in Latin letters.
TEST_F(MainFormStyleBarTest, TheFontDialogSpeaksKorean)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    const QStringList families = QFontDatabase::families();
    QStringList texts;
    script.pushModal([&texts](QDialog &d) {
        texts = shownTexts(d);
        d.reject();
    });
    form->StretchHandle1->Attach(addObject<TQV_TextEdit>(QRect(10, 10, 80, 30)));
    form->mnFontStyleClick();
    ASSERT_FALSE(texts.isEmpty());
    QStringList english;
    for (const QString &t : texts)
        if (t.contains(latin) && !t.contains(hangul) && !families.contains(t))
            english << t;
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("굵게")));
}

// Commands that work on the selection or on an open text edit say what to
// select instead of doing nothing (no dialog opens for nothing).
TEST_F(MainFormStyleBarTest, CommandsWithNothingToWorkOnSayWhatToSelect)
{
    const QString select = QStringLiteral("먼저 선택하십시오.");
    struct Row {
        const char *name;
        std::function<void()> run;
        QString said;
    };
    QAction *custom = nullptr; // "사용자 정의" of the line-width menu
    for (QAction *a : form->LineMenu->actions())
        if (a->text() == QStringLiteral("사용자 정의"))
            custom = a;
    ASSERT_NE(custom, nullptr);
    const Row rows[] = {
        {"선 굵기 바꾸기", [&] { form->muUseLine->trigger(); }, QStringLiteral("선 굵기를 바꿀 개체를 ") + select},
        {"사용자 정의", [&] { custom->trigger(); }, QStringLiteral("선 굵기를 바꿀 개체를 ") + select},
        {"2 포인트", [&] { form->muLine2->trigger(); }, QStringLiteral("선 굵기를 바꿀 개체를 ") + select},
        {"1 포인트", [&] { form->muLine1->trigger(); }, QStringLiteral("선 굵기를 바꿀 개체를 ") + select},
        {"글꼴", [&] { form->mnFontStyle->trigger(); }, QStringLiteral("글꼴을 바꿀 개체를 ") + select},
        {"문자표", [&] { form->mnCharTable->trigger(); }, kCharTableNeedsEdit},
        {"문자표 button", [&] { form->ToolButton(QStringLiteral("SpecialChar"))->click(); }, kCharTableNeedsEdit},
    };
    // A text box on the label, selected by nobody.
    addObject<TQV_TextEdit>(QRect(10, 10, 80, 30));
    form->StretchHandle1->Detach();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        script.clear();
        r.run();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, plat::ShownDialog::Message);
        EXPECT_EQ(script.shown()[0].text, r.said);
        // The width marks stay as they were.
        for (QAction *a : form->LineMenu->actions())
            EXPECT_EQ(a->isChecked(), a == form->muLine1) << a->text().toStdString();
    }
}

// With nothing selected a style item says what to select, as the width
// items do: no mark moves for a later shape and the document stays as it
// was (closing asks nothing for a document only opened).
TEST_F(MainFormStyleBarTest, LineStyleItemsWithNothingSelectedSayWhatToSelect)
{
    auto *shape = addObject<TQV_OstrelShape>(QRect(10, 10, 60, 60));
    linestyle::expectItems({form->LineStyleMenu, [&] { form->StretchHandle1->Detach(); },
                            [&] {
                                form->StretchHandle1->Detach();
                                form->StretchHandle1->Attach(shape);
                            },
                            [&]() -> bool & { return form->Modified; }, [&] { return shape->Pen().Style(); },
                            [&](plat::TPenStyle s) { shape->Pen().SetStyle(s); }},
                           script);
}
