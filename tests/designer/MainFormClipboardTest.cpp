// Cut, copy and paste of objects through the clipboard files, and the copy
// of selected objects into every label, through the Edit menu, the tool
// buttons and the sheet tool window.
#include "SheetToolTestUtil.h"

#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_PostBox.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "objects/QV_ZipBarcode.h"
#include "objects/QV_SerialNumber.h"
#include "platform/ComponentStream.h"
#include "sheet/Handles1.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <QMap>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace mainformtest;

namespace {

// Clipboard tests over the undo fixture, with helpers to select objects and to name the clipboard
// files.
class ClipboardTest : public UndoFixture {
protected:
    // Detaching first drops any earlier selection; an empty list leaves nothing selected.
    void select(std::initializer_list<plat::GraphicControl *> objects)
    {
        form->StretchHandle1->Detach();
        for (plat::GraphicControl *o : objects)
            form->StretchHandle1->Attach(o);
    }
    // The clipboard files live in the instance temp folder, so each check reads that path.
    QString clipFile(const char *name) const { return plat::instanceTempPath(QLatin1String(name)); }
};

// Each Edit item must carry its text and shortcut, sit in the N12 menu, and have its tool button
// enabled.
TEST_F(ClipboardTest, TheEditMenuAndButtonsCarryCutCopyPaste)
{
    struct Case {
        // A pointer to member lets one loop read N13, N14 and N15 from the form.
        QAction *TMainForm::*item;
        const char *text, *key, *button;
    };
    const Case cases[] = {{&TMainForm::N13, "잘라내기", "Ctrl+X", "CutBtn"},
                          {&TMainForm::N14, "복사하기", "Ctrl+C", "CopyBtn"},
                          {&TMainForm::N15, "붙여넣기", "Ctrl+V", "PasteBtn"}};
    for (const Case &c : cases) {
        QAction *a = form.get()->*c.item;
        ASSERT_NE(a, nullptr) << c.text;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(c.key)));
        EXPECT_TRUE(form->N12->actions().contains(a));
        EXPECT_TRUE(form->ToolButton(QLatin1String(c.button))->isEnabled()) << c.button;
    }
}

// Each paste of one copy lands 5 pixels further than the last: the i-th at 40 + 5i, so the third
// is at (55, 55). A fresh copy restarts the step at (45, 45).
TEST_F(ClipboardTest, RepeatedPastesStepByFivePixelsAndANewCopyRestarts)
{
    plat::GraphicControl *o = add(QRect(40, 40, 30, 20));
    select({o});
    form->N14->trigger();
    EXPECT_TRUE(QFile::exists(clipFile("CopyObj.obx")));
    for (int i = 0; i < 3; ++i)
        form->N15->trigger();
    ASSERT_EQ(count(), 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(shown()[i]->BoundsRect().topLeft(), QPoint(40 + 5 * i, 40 + 5 * i)) << i;
    select({o});
    form->ToolButton(QStringLiteral("CopyBtn"))->click();
    form->ToolButton(QStringLiteral("PasteBtn"))->click();
    EXPECT_EQ(shown().last()->BoundsRect().topLeft(), QPoint(45, 45));
}

// A cut removes the object from its label. Pasting onto the label of cell 2 places it one step off
// at (45, 45), and undo restores the state before the cut.
TEST_F(ClipboardTest, CutAndPasteMoveObjectsBetweenLabelsAndUndoBringsThemBack)
{
    plat::GraphicControl *o = add(QRect(40, 40, 30, 20));
    select({o});
    form->N13->trigger();
    EXPECT_EQ(count(), 0);
    clickCell(2);
    form->N15->trigger();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(shown().first()->BoundsRect(), QRect(45, 45, 30, 20));
    clickCell(1);
    EXPECT_EQ(count(), 0);
    // Once cell 1 is the work space again, the pasted object remains in the label at panel(0, 1).
    EXPECT_EQ(panel(0, 1)->ControlCount(), 1);
    undo(); // before the cut
    EXPECT_EQ(count(), 1);
}

// A selection holding a field-bound barcode refuses the whole cut: no object is deleted, a message
// is shown, the clipboard file is left with 0 bytes, and a paste from it adds nothing.
TEST_F(ClipboardTest, ARefusedCutDeletesNothingAndLeavesTheFileEmpty)
{
    plat::GraphicControl *box = add(QRect(10, 10, 30, 20));
    auto *bound = new TQV_Barcode(form.get());
    bound->SetParent(content());
    bound->SetBounds(60, 10, 80, 40);
    bound->SetFieldName(QStringLiteral("Code"));
    form->WireObject(bound);
    select({box, bound});
    form->N13->trigger();
    EXPECT_EQ(count(), 2);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("bound objects are not copied"));
    QFile f(clipFile("CopyObj.obx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 0);
    form->N15->trigger();
    EXPECT_EQ(count(), 2);
}

// Zoom 200 doubles (10, 10, 50, 20) to (20, 20, 100, 40). Answering Yes copies the selection into
// every other label of both pages at the unzoomed size: 2 pages of 6 cells less the one shown
// gives 11 copies.
TEST_F(ClipboardTest, ApplyToAllPlacesCopiesAtTheirFullSizeWhateverTheZoom)
{
    tool()->Btn_PageADD->click();
    tool()->TabSet1Click(2);
    clickCell(3);
    plat::GraphicControl *o = add(QRect(10, 10, 50, 20));
    form->ApplyZoom(200);
    ASSERT_EQ(o->BoundsRect(), QRect(20, 20, 100, 40));
    select({o});
    script.push(plat::IDYES);
    tool()->Button2->click();
    int copies = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 6; ++i) {
            plat::ControlContainer *cell = panel(p, i);
            // The label of cell 3 on the second page is panel(1, 2), the one being edited.
            if (p == 1 && i == 2) {
                EXPECT_EQ(cell->ControlCount(), 0); // the original is on the work space
                continue;
            }
            ASSERT_EQ(cell->ControlCount(), 1) << p << i;
            EXPECT_EQ(cell->Controls(0)->BoundsRect(), QRect(10, 10, 50, 20)) << p << i;
            ++copies;
        }
    EXPECT_EQ(copies, 11);
    EXPECT_EQ(count(), 1);
    // The original keeps its zoomed bounds.
    EXPECT_EQ(o->BoundsRect(), QRect(20, 20, 100, 40));
    // Answering No adds nothing; nothing selected is refused with a message.
    script.push(plat::IDNO);
    tool()->Button2->click();
    EXPECT_EQ(panel(0, 0)->ControlCount(), 1);
    form->StretchHandle1->Detach();
    tool()->Button2->click();
    EXPECT_EQ(script.shown().back().text, QStringLiteral("마스터 적용할 개체를 먼저 선택해 주십시오."));
}

TEST_F(ClipboardTest, TheFilesLiveInTheInstanceFolderAndGoWithTheWindow)
{
    plat::GraphicControl *o = add(QRect(40, 40, 30, 20));
    select({o});
    form->N14->trigger();
    EXPECT_TRUE(TMainForm::ClipFile(QStringLiteral("CopyObj.obx")).startsWith(plat::instanceTempFolder()));
    EXPECT_TRUE(QFile::exists(clipFile("CopyObj.obx")));
    form.reset();
    EXPECT_FALSE(QFile::exists(clipFile("CopyObj.obx")));
}

// Select all and the rubber band both pick up the four objects added after the handle's first
// object was deleted.
TEST_F(ClipboardTest, SelectAllTakesEveryObjectBehindTheHandle)
{
    // The handle joins the work space with its first object; objects added
    // after that object is gone stand behind the handle in the list, which
    // moves to the front as each is attached.
    plat::GraphicControl *first = add(QRect(40, 40, 30, 20));
    select({first});
    form->StretchHandle1->Detach();
    delete first;
    for (int i = 0; i < 4; ++i)
        add(QRect(10 + 40 * i, 10, 30, 20));
    ASSERT_EQ(count(), 4);
    // The count of 4 shows the handle itself is not taken as an object.
    form->N18->trigger();
    EXPECT_EQ(form->Selection().size(), 4);
    // The rubber band walks the same list.
    form->StretchHandle1->Detach();
    form->StretchHandle1->SendToBack();
    form->SelectInRubberBand(QRect(0, 0, 400, 400));
    EXPECT_EQ(form->Selection().size(), 4);
}

// Pasting a master copy fails as a whole: no label on the first page gets an object, and the
// read-failure message is shown.
TEST_F(ClipboardTest, APasteIntoEveryLabelIsWholeOrNothing)
{
    // Records that read once but not twice beside each other: two objects
    // of one name under the window.
    plat::ControlContainer source;
    auto *named = new TQV_Gradient;
    named->setName(QStringLiteral("Twice"));
    named->SetParent(&source);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    WritePanelObjects(bytes, source, true);
    QFile master(clipFile("mCopyObj.obx"));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly));
    master.write(bytes.data());
    master.close();

    form->PasteMasterCopy();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(panel(0, i)->ControlCount(), 0) << i;
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("복사해 둔 개체를 읽을 수 없습니다."));
}

// A 300-character name makes writing fail. The cut then deletes nothing and reports it, and a
// failed master write still leaves the object at its zoomed bounds.
TEST_F(ClipboardTest, AnObjectThatCannotBeWrittenIsToldAndStays)
{
    plat::GraphicControl *o = add(QRect(40, 40, 30, 20));
    o->setName(QString(300, QLatin1Char('n')));
    select({o});
    form->N13->trigger(); // cut: the copy fails, nothing is deleted
    EXPECT_EQ(count(), 1);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, QStringLiteral("개체를 기록할 수 없어 복사하지 못했습니다."));
    form->ApplyZoom(200);
    select({o});
    // Zoom 200 has turned (40, 40, 30, 20) into (80, 80, 60, 40), and the failed write must leave
    // those bounds as they are.
    EXPECT_FALSE(form->WriteMasterCopy());
    EXPECT_EQ(o->BoundsRect(), QRect(80, 80, 60, 40)); // back at the zoom's size
    form->TakeUndoSnapshot();
    // Copying label contents after the snapshot leaves the work space's single object in place.
    form->CopyLabelContents(1, false);
    EXPECT_EQ(count(), 1);
}

// Name and bytes of each property of a record's component stream, in order
// (the record: int32 code, then the stream).
struct PropertySpan {
    // The property name as read from the stream.
    QString name;
    // A half-open byte range that covers the name and its value, counted from the start of the
    // whole record, 4-byte code included.
    qsizetype begin = 0, end = 0;
};
// The buffer holds the whole record, so positions taken from it index straight into the record.
// The loop reads a name and skips its value until the end-of-list marker.
QList<PropertySpan> propertySpans(const QByteArray &record)
{
    QBuffer b;
    b.setData(record);
    b.open(QIODevice::ReadOnly);
    // Skips the int32 code in front of the stream.
    b.seek(4);
    plat::ValueReader r(b);
    r.readSignature();
    r.readPrefix(nullptr);
    // Two short strings come before the first property and are consumed unread.
    r.readShortString();
    r.readShortString();
    QList<PropertySpan> spans;
    while (!r.endOfList()) {
        PropertySpan p;
        p.begin = b.pos();
        p.name = r.readShortString();
        // Skipping the value puts end just past it, so removing begin to end drops exactly one
        // property.
        r.skipValue();
        p.end = b.pos();
        spans << p;
    }
    return spans;
}

// The properties of a record by name, each with its bytes.
QMap<QString, QByteArray> properties(const QByteArray &record)
{
    // QMap::insert replaces, so a name that occurs twice keeps its last bytes.
    QMap<QString, QByteArray> map;
    for (const PropertySpan &p : propertySpans(record))
        map.insert(p.name, record.mid(p.begin, p.end - p.begin));
    return map;
}

// Produces one record as WriteSelectedObject writes it for the clipboard.
QByteArray recordOf(plat::GraphicControl &o)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteSelectedObject(b, o);
    return b.data();
}

// Puts four bytes before the record, matching how copied() reads the clipboard file: it drops the
// first four bytes and keeps the rest as the record.
QByteArray listOf(const QByteArray &record)
{
    QByteArray list(4, '\0');
    return list + record;
}

// A table of damaged clipboard records: a record of each kind with one of
// its properties cut out. Each is refused with the message, or pastes whole:
// its copy pastes again as the same object one step further, and the copy
// of that is the first copy (a serial number without StartNum once pasted
// 37 wide and its copy 3 wide).
TEST_F(ClipboardTest, DamagedRecordsPasteWholeOrAreRefused)
{
    // One factory per object kind. Each sets only the properties its kind needs to write a
    // meaningful record.
    std::vector<std::pair<const char *, std::function<plat::GraphicControl *()>>> kinds;
    kinds.emplace_back("serial number", [this] {
        auto *o = new TQV_SerialNumber(form.get());
        o->SetBuffCaption(QStringLiteral("No. {SerialNo}"));
        o->SetEndNum(100);
        return o;
    });
    kinds.emplace_back("gradient", [this] { return new TQV_Gradient(form.get()); });
    kinds.emplace_back("word art", [this] { return new TQV_WordArt(form.get()); });
    kinds.emplace_back("text box", [this] {
        auto *t = new TQV_TextEdit(form.get());
        t->SetWWFMemo({QStringLiteral("글 상자")});
        return t;
    });
    kinds.emplace_back("one-line label", [this] {
        auto *l = new TQV_GuideLabel(form.get());
        l->SetCaption(QStringLiteral("한 줄"));
        return l;
    });
    kinds.emplace_back("shape", [this] { return new TQV_OstrelShape(form.get()); });
    kinds.emplace_back("table", [this] { return new TQV_ShapeTable(form.get()); });
    kinds.emplace_back("picture", [this] { return new TQV_DBImage(form.get()); });
    kinds.emplace_back("barcode", [this] {
        auto *b = new TQV_Barcode(form.get());
        b->SetCaption(QStringLiteral("880"));
        return b;
    });
    kinds.emplace_back("2D barcode", [this] { return new TQV_2DBarcode(form.get()); });
    kinds.emplace_back("postal barcode", [this] { return new TQV_ZipBarcode(form.get()); });
    kinds.emplace_back("zip-code box", [this] { return new TQV_PostBox(form.get()); });
    // Returns the clipboard file without its first four bytes, or an empty array if the file
    // cannot be opened.
    const auto copied = [this] {
        QFile f(clipFile("CopyObj.obx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().mid(4) : QByteArray();
    };
    // Each kind's record is written once from a fresh object. Each case then removes one property,
    // writes the damaged record as the clipboard file and pastes it.
    for (auto &[kindName, make] : kinds) {
        plat::GraphicControl *o = make();
        o->SetParent(content());
        o->SetBounds(40, 40, 60, 20);
        const QByteArray record = recordOf(*o);
        delete o;
        for (const PropertySpan &drop : propertySpans(record)) {
            SCOPED_TRACE(std::string(kindName) + " without " + drop.name.toStdString());
            // Clearing the work space and the script makes the count and the last message belong
            // to this case alone.
            form->ClearWorkSpace();
            script.clear();
            QByteArray damaged = record;
            damaged.remove(drop.begin, drop.end - drop.begin);
            QFile f(clipFile("CopyObj.obx"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(listOf(damaged));
            f.close();
            form->N15->trigger();
            // No object means the paste was refused, and only then must the read-failure message
            // have been shown.
            if (count() == 0) {
                ASSERT_FALSE(script.shown().empty());
                EXPECT_EQ(script.shown().back().text, QStringLiteral("복사해 둔 개체를 읽을 수 없습니다."));
                continue;
            }
            ASSERT_EQ(count(), 1);
            const QRect first = shown().first()->BoundsRect();
            select({shown().first()});
            form->N14->trigger();
            const QByteArray once = copied();
            form->N15->trigger();
            ASSERT_EQ(count(), 2);
            // The copy of the pasted object pastes one 5-pixel step further than it.
            EXPECT_EQ(shown().last()->BoundsRect(), first.translated(5, 5));
            select({shown().last()});
            form->N14->trigger();
            QMap<QString, QByteArray> a = properties(once), b = properties(copied());
            // Left and Top differ by the 5-pixel step, so they are left out of the comparison.
            for (const char *moved : {"Left", "Top"}) {
                a.remove(QLatin1String(moved));
                b.remove(QLatin1String(moved));
            }
            // Both copies must hold the same property names, each with the same bytes.
            EXPECT_EQ(a.keys(), b.keys());
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                EXPECT_EQ(b.value(it.key()).toHex(), it.value().toHex()) << it.key().toStdString();
        }
    }
}

} // namespace
