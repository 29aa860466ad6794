/*
 * Tests the label designer's document files through TMainForm. Each test builds a sheet through a
 * scripted new-job dialog, places text boxes, barcodes or one-line labels on the master, the work
 * space and the label cells, writes the document and reopens it in a fresh form to compare
 * objects, geometry and bytes. The fixture swaps the file dialog for a handler that records each
 * request and answers from a queue, while plat::DialogScript answers message boxes and modal
 * dialogs in the order they appear. Other tests patch or cut the written bytes and cover save
 * questions, auto-save, data-list copies, catalogue lookups and the shared file dialog.
 */
#include "designer/LabelDocument.h"
#include "designer/MainForm.h"
#include "desktop/ObjectRecord.h"

#include "MainFormTestUtil.h"
#include "common/SaveDialogAnswer.h"
#include "common/StartupTestUtil.h"
#include "common/UnwritableDocument.h"
#include "datalist/AddrText_Frm.h"
#include "datalist/DBModule.h"
#include "datalist/ListFileDialog.h"
#include "objects/BarcodeDialogs.h"
#include "objects/Image_frm.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_TextEdit.h"
#include "platform/Dialogs.h"
#include "platform/PageControl.h"
#include "platform/PathInMessage.h"
#include "platform/PublishedProperties.h"
#include "platform/QtTranslations.h"
#include "platform/db/Paradox.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_HistoryList.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <functional>
#include <limits>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

using namespace startuptest;

namespace {

// Settings written as Label.Dat before every form is made. The window caption, the save and
// overwrite texts, the "lbl" default extension and its filter come from here. Tests check them
// later: requests carry the title "Save as" and the extension "lbl", and the window title begins
// with the caption.
const QByteArray kLabelDat =
    "[MenuCaption]\nMainForm=Vellora test\n"
    "[MainMessage]\nFileSave=Save?\nFileSaveCaption=Save\nSaveTitle=Save as\nFileApply=Overwrite?\n"
    "FileApplyCaption=Overwrite\nZoomRange=Out of range\n"
    "[OpenSave]\nFileExe=lbl\nFileFilter=Labels (*.lbl)|*.lbl\n"
    "[Spectype]\nSpecName=spec\ntype=db\n";

using mainformtest::Stock;
using mainformtest::StubNewJob;

// A stand-in for the one-line label: its record triggers the data-list copy.
class FakeGuideLabel : public plat::GraphicControl {
public:
    // The class name is the only behaviour given. Controls of this class are written under the
    // one-line label's name, so a document holding one takes the same path as a real one-line
    // label.
    QString className() const override { return QStringLiteral("TQV_GuideLabel"); }
};

// The one-line label's record code read and written as FakeGuideLabel, for
// as long as it lives.
struct FakeGuideKind {
    // While this object lives, records with the tcGuideLabel code are read as FakeGuideLabel. The
    // destructor registers an empty ObjectKind, so no later test inherits the mapping. Tests hold
    // it as a local, which also covers early returns from failed ASSERTs.
    FakeGuideKind() { RegisterObjectKind<FakeGuideLabel>(tcGuideLabel); }
    ~FakeGuideKind() { RegisterObjectKind(tcGuideLabel, ObjectKind{}); }
};

// Returns an empty array when the file cannot be opened, so comparing a missing file with expected
// bytes fails the expectation instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile opened WriteOnly truncates, so a shorter content (a cut prefix, say) leaves none of the
// old file's tail behind. The ASSERT leaves only this helper on failure.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class LabelDocumentTest : public StartupFixture {
protected:
    // The settings file and the stream classes are in place before makeForm builds the first form,
    // and a temporary docs folder holds every file the tests write.
    void SetUp() override
    {
        StartupFixture::SetUp();
        put(QStringLiteral("Label.Dat"), kLabelDat);
        SetProgramFiles(QStringLiteral("Label.Dat"));
        RegisterStreamClasses();
        docs = testenv::makeTempDir(QStringLiteral("docs"));
        form = makeForm();
    }
    // The form is destroyed before the fixture's own teardown, while the environment it was made
    // in still exists. The program folder and settings file globals are then cleared so the next
    // test starts without them.
    void TearDown() override
    {
        form.reset();
        StartupFixture::TearDown();
        ProgramFolder.clear();
        IniFileName.clear();
    }
    // Each form gets an 800 by 600 work space at (20, 20). Every file dialog request is appended
    // to requests and answered with the front of dialogAnswers. An empty queue gives an empty
    // string, which the form treats as a cancelled dialog: several tests rely on that to cancel a
    // save or an open.
    std::unique_ptr<TMainForm> makeForm()
    {
        auto f = std::make_unique<TMainForm>();
        f->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
        f->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &r) {
            requests.append(r);
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        };
        return f;
    }
    // The new-job dialog is replaced by StubNewJob for stock s, and each run adds one to
    // newJobRuns. The factory stays on the form, so later New clicks in a test reuse the same
    // stock and keep counting.
    void newSheet(TMainForm &f, const Stock &s)
    {
        f.NewJobDialogFactory = [s, this](TMainForm *) { return std::make_unique<StubNewJob>(s, true, nullptr, &newJobRuns); };
        f.newBtnClick();
        ASSERT_NE(f.WorkLabel(), nullptr);
    }
    // Boxes are 90 by 30 with a size-10 font at zoom 100, and the parent is set last, after the
    // box is fully set up. Reopen checks compare against these bounds, for example QRect(10, 12,
    // 90, 30).
    static TQV_TextEdit *addBox(plat::ControlContainer *parent, int left, int top, const QString &text,
                                TAlignment align = taLeftJustify)
    {
        auto *t = new TQV_TextEdit;
        t->SetBounds(left, top, 90, 30);
        t->SetWWFMemo({text});
        t->SetAlignMent(align);
        t->Font().SetSize(10);
        t->ApplyZoomFont(100);
        t->SetParent(parent);
        return t;
    }
    // Keeps only the direct children that are text boxes, in the order controls() returns them.
    // Barcodes and other controls are skipped.
    static std::vector<TQV_TextEdit *> boxes(const plat::ControlContainer *c)
    {
        std::vector<TQV_TextEdit *> out;
        for (plat::GraphicControl *g : c->controls())
            if (auto *t = dynamic_cast<TQV_TextEdit *>(g))
                out.push_back(t);
        return out;
    }
    // A document of stock s: text boxes on the master, on the label being
    // edited (the work space) and on another label.
    void fillDocument(TMainForm &f)
    {
        addBox(f.MasterPageControl->Panel(0, 0), 4, 6, QStringLiteral("마스터"));
        addBox(f.WorkSpace->Content(), 10, 12, QStringLiteral("첫 라벨"), taRightJustify);
        const int cells = f.LabelPageControl->PanelCount(0);
        if (cells > 1)
            addBox(f.LabelPageControl->Panel(0, cells - 1), 7, 3, QStringLiteral("last"), taCenter);
        f.Modified = true;
    }
    QString doc(const QString &name) const { return docs + QLatin1Char('/') + name; }
    // The text of the most recent dialog the script recorded, or empty when none has been shown.
    QString lastMessage() const { return script.shown().empty() ? QString() : script.shown().back().text; }

    // Message boxes and modal dialogs are answered from here in push order. shown() keeps every
    // dialog the code under test opened, for counting and for reading texts.
    plat::DialogScript script;
    QString docs;
    // Consumed front first by the file dialog handler. A name queued and never asked for stays
    // queued for the next dialog.
    QStringList dialogAnswers;
    QList<FileDialogRequest> requests;
    int newJobRuns = 0;
    std::unique_ptr<TMainForm> form;
};

// The last two numbers multiply to each sheet's cell count: 6 for V3200, 4 for V1234 and 1 for
// CD-01. The first two and the single-cell stock exercise both branches of fillDocument and of the
// last-cell checks.
const Stock kStocks[] = {
    {QStringLiteral("V3200"), 2.0, 1.0, 0.125f, 0.0f, 3, 2},
    {QStringLiteral("V1234"), 4.0, 2.5, 0.0f, 0.25f, 1, 4},
    {QStringLiteral("CD-01"), 4.5, 4.5, 0.0f, 0.0f, 1, 1},
};

// Each stock is written at zoom 150, reopened, written again and round-tripped once more. The test
// checks the header, the zoom and bounds after open, and that the second and third files are
// byte-identical.
TEST_F(LabelDocumentTest, SeveralStocksSaveReopenAndSaveAgainByteIdentically)
{
    for (const Stock &s : kStocks) {
        SCOPED_TRACE(s.code.toStdString());
        form = makeForm();
        newSheet(*form, s);
        fillDocument(*form);
        // Saving at 150 % proves that the stored bounds are the 100 % ones: the reopened boxes
        // must still have the bounds addBox gave them.
        form->ChooseZoom(QStringLiteral("150 %"));
        const QString first = doc(s.code + QStringLiteral("-1.lbl"));
        ASSERT_TRUE(form->WriteDocumentFile(first));
        // Writing leaves the document as it was, at its zoom.
        EXPECT_EQ(form->WorkLabel()->ZoomPercent(), 150);
        EXPECT_EQ(boxes(form->WorkSpace->Content()).size(), 1u);

        // Header: version, tag, empty lists, zoom 150.
        QByteArray bytes = readAll(first);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadStreamInteger(in), 2007);
        EXPECT_EQ(ReadStreamString(in), QStringLiteral("v2.0"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReadStreamString(in), QString());
        EXPECT_EQ(ReadStreamInteger(in), 150);

        auto reopened = makeForm();
        reopened->OpenDocument(first);
        ASSERT_NE(reopened->WorkLabel(), nullptr);
        EXPECT_EQ(reopened->DocumentPath, first);
        // The zoom written in the file is not applied on open. The reopened label and the zoom box
        // both show 100 %.
        EXPECT_EQ(reopened->WorkLabel()->ZoomPercent(), 100);
        EXPECT_EQ(reopened->ZoomPercentBox->currentText(), QStringLiteral("100 %"));
        EXPECT_FALSE(reopened->EditingMaster);
        const TQV_LabelSize &l = *reopened->WorkLabel()->LabelSize();
        EXPECT_EQ(l.LabelCode(), s.code);
        EXPECT_EQ(l.Columns(), s.columns);
        EXPECT_EQ(l.Rows(), s.rows);
        EXPECT_EQ(reopened->LabelPageControl->PanelCount(0), s.columns * s.rows);
        EXPECT_EQ(reopened->PageCount, 1);
        // The first label on the work space at 100 %, its 100 % bounds kept.
        const auto onWork = boxes(reopened->WorkSpace->Content());
        ASSERT_EQ(onWork.size(), 1u);
        EXPECT_EQ(onWork[0]->BoundsRect(), QRect(10, 12, 90, 30));
        EXPECT_EQ(onWork[0]->AlignMent(), taRightJustify);
        ASSERT_EQ(boxes(reopened->MasterPageControl->Panel(0, 0)).size(), 1u);
        // Only multi-cell stocks got a last-cell box from fillDocument, so CD-01 skips this check.
        if (s.columns * s.rows > 1) {
            const auto last = boxes(reopened->LabelPageControl->Panel(0, s.columns * s.rows - 1));
            ASSERT_EQ(last.size(), 1u);
            EXPECT_EQ(last[0]->AlignMent(), taCenter);
            EXPECT_EQ(last[0]->BoundsRect(), QRect(7, 3, 90, 30));
        }

        reopened->ChooseZoom(QStringLiteral("150 %"));
        const QString second = doc(s.code + QStringLiteral("-2.lbl"));
        ASSERT_TRUE(reopened->WriteDocumentFile(second));
        // Opening wraps the text boxes' lines as the in-place editor does
        // (boxes made in code have none yet); from then on every save and
        // open gives the same bytes.
        auto again = makeForm();
        again->OpenDocument(second);
        ASSERT_NE(again->WorkLabel(), nullptr);
        again->ChooseZoom(QStringLiteral("150 %"));
        const QString third = doc(s.code + QStringLiteral("-3.lbl"));
        ASSERT_TRUE(again->WriteDocumentFile(third));
        const QByteArray a = readAll(second), b = readAll(third);
        // Finds the first differing byte so the failure message can print an 80-byte hex window
        // around it.
        int at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        EXPECT_EQ(a, b) << "first difference at " << at << ": " << a.mid(at - 40, 80).toHex().toStdString()
                        << " / " << b.mid(at - 40, 80).toHex().toStdString();
        // Every question during the round trips had a scripted answer, so none was answered by the
        // script's default.
        EXPECT_EQ(script.defaultedCount(), 0);
    }
}

// 2005 and 2006 documents placed right and centre aligned text boxes further
// left: they move right as they are read; 2007 documents do not.
TEST_F(LabelDocumentTest, VersionsBefore2007ShiftAlignedTextBoxes)
{
    newSheet(*form, kStocks[0]);
    TQV_TextEdit *right = addBox(form->WorkSpace->Content(), 100, 10, QStringLiteral("R"), taRightJustify);
    TQV_TextEdit *centre = addBox(form->WorkSpace->Content(), 100, 50, QStringLiteral("C"), taCenter);
    addBox(form->WorkSpace->Content(), 100, 90, QStringLiteral("L"), taLeftJustify);
    // h is the font height without its sign, and size is the point size. For a size-10 font size /
    // 3 is 3 by integer division, so a shifted right-aligned box moves from 100 to 100 + h + 3.
    const int h = std::abs(right->Font().Height()), size = right->Font().Size();
    // The centred box's shift uses half the height, divided before taking the absolute value.
    const int hc = std::abs(centre->Font().Height() / 2);
    const QString path = doc(QStringLiteral("v.lbl"));
    // All four cases start from this one file, and only its first four bytes are changed per case.
    ASSERT_TRUE(form->WriteDocumentFile(path));
    const QByteArray written = readAll(path);

    struct Case {
        int32_t version;
        bool shifted;
    };
    // 2010 shows that versions above 2007 read like 2007, without the shift. Left-aligned boxes
    // stay at 100 in every case.
    for (const Case c : {Case{2005, true}, Case{2006, true}, Case{2007, false}, Case{2010, false}}) {
        SCOPED_TRACE(c.version);
        QByteArray bytes = written;
        const int32_t v = c.version;
        // Overwrites the leading version integer with the case's version and leaves the rest of
        // the file as written.
        bytes.replace(0, 4, QByteArray(reinterpret_cast<const char *>(&v), 4));
        const QString file = doc(QStringLiteral("v%1.lbl").arg(c.version));
        writeAll(file, bytes);
        auto f = makeForm();
        f->OpenDocument(file);
        ASSERT_NE(f->WorkLabel(), nullptr);
        std::map<QString, int> lefts;
        // Boxes are keyed by their text, so the checks do not depend on the order the reader adds
        // them in.
        for (TQV_TextEdit *t : boxes(f->WorkSpace->Content()))
            lefts[t->WWFMemo().join(QString())] = t->Left();
        EXPECT_EQ(lefts[QStringLiteral("R")], c.shifted ? 100 + h + size / 3 : 100);
        EXPECT_EQ(lefts[QStringLiteral("C")], c.shifted ? 100 + hc + size / 3 : 100);
        EXPECT_EQ(lefts[QStringLiteral("L")], 100);
    }
}

// Every prefix of a document, and damaged counts, are refused with the
// message; the open document keeps its objects, its name and its flags.
TEST_F(LabelDocumentTest, DamagedAndCutDocumentsAreRefusedAndLoseNothing)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    const QString good = doc(QStringLiteral("good.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(good));
    const QByteArray bytes = readAll(good);
    // The document must be large enough that the prefix loop covers a real header and records, not
    // only a few bytes.
    ASSERT_GT(bytes.size(), 100);
    form->DocumentPath = good;
    form->Modified = false;
    // The pointer is kept to prove that a refused open leaves the very same work label in place,
    // not a copy of it.
    TQV_WorkLabel *const label = form->WorkLabel();

    // Writes the bytes to bad.lbl and opens them. Exactly one message must appear, with the
    // expected text. The form must still show the good document: same label, same path,
    // unmodified, one box on the work space and one on the master, and 6 cells.
    const auto expectRefused = [&](const QByteArray &content, const QString &message) {
        const QString bad = doc(QStringLiteral("bad.lbl"));
        writeAll(bad, content);
        const size_t shown = script.shown().size();
        form->OpenDocument(bad);
        ASSERT_EQ(script.shown().size(), shown + 1);
        EXPECT_EQ(lastMessage(), message);
        EXPECT_EQ(form->WorkLabel(), label);
        EXPECT_EQ(form->DocumentPath, good);
        EXPECT_FALSE(form->Modified);
        EXPECT_EQ(boxes(form->WorkSpace->Content()).size(), 1u);
        EXPECT_EQ(boxes(form->MasterPageControl->Panel(0, 0)).size(), 1u);
        EXPECT_EQ(form->LabelPageControl->PanelCount(0), 6);
    };
    const QString damaged = LabelDocument::damagedMessage();
    // Tries every length from 0 up to one byte short of the whole file, the empty file included.
    // Each must be refused as damaged.
    for (int n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        SCOPED_TRACE(bytes.size());
        expectRefused(bytes.left(n), damaged);
        // A fatal failure inside the lambda ends only the lambda. The test returns here so a
        // broken reader does not report the same failure for every prefix.
        if (HasFatalFailure())
            return;
    }
    // Returns a copy of the document with 4 bytes at offset at replaced by v.
    const auto withInt = [&](int at, int32_t v) {
        QByteArray b = bytes;
        b.replace(at, 4, QByteArray(reinterpret_cast<const char *>(&v), 4));
        return b;
    };
    expectRefused(withInt(0, -1), damaged);                    // negative version
    // An old first integer: read in the older layout, here with a record
    // count past the end.
    {
        QByteArray old = withInt(0, 1000);
        const int32_t count = 0x7fffffff;
        old.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&count), 4));
        expectRefused(old, damaged);
    }
    expectRefused(withInt(4, 0x7fffffff), damaged); // tag length past the end
    expectRefused(withInt(4, -5), damaged); // negative length
    expectRefused(bytes + QByteArray("\x4c\x04\x00\x00", 4), damaged); // a page code and nothing else
    expectRefused(bytes + QByteArray("\x07\x00\x00\x00", 4), damaged); // an unknown page code
    // The document itself still saves over its own file.
    EXPECT_TRUE(form->WriteDocumentFile(good));
    EXPECT_EQ(readAll(good), bytes);
}

// A stock no sheet can have (huge rows and columns, absurd lengths) makes a
// document damaged, in the current layout and the older ones alike: its
// panels and pixel sizes could not be made.
TEST_F(LabelDocumentTest, AStockNoSheetCanHaveIsRefused)
{
    // Builds a document of the given version whose stock is passed through the spoil function
    // first. An empty function leaves the stock as it is.
    const auto document = unwritable::documentWithStock;
    struct Case {
        const char *name;
        std::function<void(TQV_LabelSize &)> spoil;
    } cases[] = {
        {"rows", [](TQV_LabelSize &l) { l.SetRows(65535); }},
        {"columns", [](TQV_LabelSize &l) { l.SetColumns(100); }},
        {"width", [](TQV_LabelSize &l) { l.SetWidth(1e300); }},
        {"height", [](TQV_LabelSize &l) { l.SetHeight(std::numeric_limits<double>::quiet_NaN()); }},
        {"space", [](TQV_LabelSize &l) { l.SetHorizSpace(-1e30f); }},
        {"page", [](TQV_LabelSize &l) { l.SetPageWidth(1e9); }},
    };
    for (int32_t version : {LabelDocument::kVersion, LabelDocument::kFirstVersion}) {
        LabelDocument::LabelDocumentData sane;
        // The unspoiled document must read Ok, so each Damaged result below comes from the one
        // spoiled field alone.
        EXPECT_EQ(LabelDocument::ReadDocument(document(version, {}), sane), LabelDocument::ReadResult::Ok);
        for (const Case &c : cases) {
            LabelDocument::LabelDocumentData data;
            EXPECT_EQ(LabelDocument::ReadDocument(document(version, c.spoil), data), LabelDocument::ReadResult::Damaged)
                << c.name << " " << version;
        }
    }
}

TEST_F(LabelDocumentTest, TagWithoutMasterGetsAnEmptyMasterPage)
{
    newSheet(*form, kStocks[0]);
    addBox(form->LabelPageControl->Panel(0, 1), 1, 1, QStringLiteral("x"));
    const QString path = doc(QStringLiteral("old.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(path));
    // Rewrite as a "v1.0" file: same length tag, master page record dropped.
    QByteArray bytes = readAll(path);
    bytes.replace(8, 4, QByteArray("v1.0"));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Offset 12 is the 4-byte version, the 4-byte tag length and the 4-byte tag. Reading then
    // skips the four strings, the zoom and the component data that follows.
    in.seek(12);
    for (int i = 0; i < 4; ++i)
        ReadStreamString(in);
    ReadStreamInteger(in);
    plat::readComponentData(in);
    // The master page's record starts here. The reads below walk it up to the -1 and check each
    // expected integer on the way.
    const qint64 masterAt = in.pos();
    ASSERT_EQ(ReadStreamInteger(in), 2100);
    LabelDocument::ReadTabSheet(in);
    ASSERT_EQ(ReadStreamInteger(in), 0);
    ASSERT_EQ(ReadStreamInteger(in), 1000);
    plat::readComponentData(in);
    ASSERT_EQ(ReadStreamInteger(in), -1);
    // The file without the bytes from masterAt up to just after the -1. What follows is kept
    // unchanged.
    const QByteArray v1 = bytes.left(masterAt) + bytes.mid(in.pos());
    writeAll(path, v1);

    auto f = makeForm();
    f->OpenDocument(path);
    ASSERT_NE(f->WorkLabel(), nullptr);
    // With no master record in the file, the form makes one master page captioned Page_Master with
    // a single panel.
    ASSERT_EQ(f->MasterPageControl->PageCount(), 1);
    EXPECT_EQ(f->MasterPageControl->Pages(0)->Caption(), QStringLiteral("Page_Master"));
    EXPECT_EQ(f->MasterPageControl->PanelCount(0), 1);
    // The box on label cell 1 still arrives, so the records after the cut are read from the right
    // place.
    EXPECT_EQ(boxes(f->LabelPageControl->Panel(0, 1)).size(), 1u);
}

// The save error, and the old file is still whole.
TEST_F(LabelDocumentTest, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    const QString path = doc(QStringLiteral("keep.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(path));
    const QByteArray old = readAll(path);
    form->DocumentPath = path;
    // A box added after the first save, so the form holds unsaved work when the save fails.
    addBox(form->WorkSpace->Content(), 30, 30, QStringLiteral("new"));
    // The folder cannot take the temporary file: a plain file stands where a
    // folder of that name is needed.
    const QString blocked = doc(QStringLiteral("blocked"));
    writeAll(blocked, "x");
    // The saved file at path is left alone; only DocumentPath points at the unwritable place.
    form->DocumentPath = blocked + QStringLiteral("/keep.lbl");
    // Answers the save question with Yes, so the write is attempted.
    script.push(plat::IDYES);
    form->SaveBtnClick();
    // The message names the file and why it was not written.
    EXPECT_TRUE(lastMessage().startsWith(LabelDocument::saveErrorMessage())) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("파일: ") + form->DocumentPath)) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("이유: "))) << lastMessage().toStdString();
    EXPECT_TRUE(form->Modified);
    // A failed save is recorded as a cancelled answer, which keeps callers from going on as though
    // the work were saved.
    EXPECT_EQ(form->LastSaveAnswer, plat::IDCANCEL);
    EXPECT_EQ(boxes(form->WorkSpace->Content()).size(), 2u);
    // path still names the file written at the start, and its bytes are unchanged.
    EXPECT_EQ(readAll(path), old);
    // The close is refused rather than lose the work.
    script.push(plat::IDYES);
    EXPECT_FALSE(form->FormClose());
}

// Every way a save can fail is told in Korean: apart from the file names,
// the message holds no Latin letter.
TEST_F(LabelDocumentTest, SaveFailuresAreToldInKorean)
{
    const FakeGuideKind guideKind;
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    // The one-line label on cell 1 makes each save with a data list take the list-copy path.
    auto *guide = new FakeGuideLabel;
    guide->SetBounds(1, 1, 20, 10);
    guide->SetParent(form->LabelPageControl->Panel(0, 1));
    const QString list = doc(QStringLiteral("label.tmp"));
    writeAll(list, "list");
    writeAll(doc(QStringLiteral("blocked")), "x");
    // Folders taking names a save needs. folder.lbl is a document name, held.Dbl is the list copy
    // of held.lbl, and unread.tmp is a data list that cannot be read as a file.
    QDir(docs).mkpath(QStringLiteral("folder.lbl"));
    QDir(docs).mkpath(QStringLiteral("held.Dbl"));
    QDir(docs).mkpath(QStringLiteral("unread.tmp"));
    struct Case {
        const char *name;
        QString path;     // the document
        QString dataList; // the window's data list
        QStringList named; // the files the message names
    } cases[] = {
        {"folder is a file", doc(QStringLiteral("blocked/keep.lbl")), QString(), {}},
        {"document name is a folder", doc(QStringLiteral("folder.lbl")), QString(), {}},
        {"list copy name is a folder", doc(QStringLiteral("held.lbl")), list, {doc(QStringLiteral("held.Dbl"))}},
        {"list cannot be read", doc(QStringLiteral("unread.lbl")), doc(QStringLiteral("unread.tmp")),
         {doc(QStringLiteral("unread.Dbl")), doc(QStringLiteral("unread.tmp"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases have no data list, so only the document write fails. The last two
        // fail at the list: the copy held.Dbl, or the list unread.tmp itself.
        form->DataListName = {c.dataList, QStringLiteral("label"), {}};
        // Cleared per case, so each case must show exactly one message.
        script.clear();
        EXPECT_FALSE(form->WriteDocumentFile(c.path));
        ASSERT_EQ(script.shown().size(), 1u);
        QString text = lastMessage();
        EXPECT_TRUE(text.startsWith(LabelDocument::saveErrorMessage())) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n이유: "))) << text.toStdString();
        // Removes every path in the form the message gives it. What remains is the message's own
        // wording, which must hold no Latin letter.
        text.remove(plat::pathInMessage(c.path));
        for (const QString &f : c.named)
            text.remove(plat::pathInMessage(f));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    }
}

// Cancel keeps the form open and writes nothing. No closes without writing. Yes writes to
// DocumentPath with no file dialog, since the document already has a name.
TEST_F(LabelDocumentTest, SaveQuestionAnswersOnClose)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    const QString path = doc(QStringLiteral("close.lbl"));
    form->DocumentPath = path;

    script.push(plat::IDCANCEL);
    EXPECT_FALSE(form->FormClose());
    EXPECT_FALSE(QFileInfo::exists(path));

    script.push(plat::IDNO);
    EXPECT_TRUE(form->FormClose());
    EXPECT_FALSE(QFileInfo::exists(path));

    script.push(plat::IDYES);
    EXPECT_TRUE(form->FormClose());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(requests.isEmpty()); // a titled document asks for no name
    // Saved: the document is unmodified, so closing again asks nothing and
    // a save writes without a question.
    EXPECT_FALSE(form->Modified);
    // From here on no question may be shown: the close and the save of the unmodified document
    // both pass without asking.
    const size_t asked = script.shown().size();
    EXPECT_TRUE(form->FormClose());
    QFile::remove(path);
    form->SaveBtnClick();
    EXPECT_EQ(script.shown().size(), asked);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(LabelDocumentTest, NewDocumentAfterTheSaveQuestion)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    // Reset because newSheet already ran the stub once.
    newJobRuns = 0;

    script.push(plat::IDCANCEL);
    form->newBtnClick();
    EXPECT_EQ(newJobRuns, 0);
    EXPECT_TRUE(form->Modified);

    // Yes, then the save dialog cancelled: nothing saved, nothing new.
    script.push(plat::IDYES);
    form->newBtnClick();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save as"));
    EXPECT_EQ(newJobRuns, 0);
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(form->DocumentPath.isEmpty());

    // Yes and a name: saved, then the new-job dialog.
    script.push(plat::IDYES);
    // Typed without an extension, the file is saved as sheet1.LBL in upper case.
    dialogAnswers << doc(QStringLiteral("sheet1"));
    form->newBtnClick();
    EXPECT_TRUE(QFileInfo::exists(doc(QStringLiteral("sheet1.LBL"))));
    EXPECT_EQ(newJobRuns, 1);
    EXPECT_FALSE(form->Modified);
    // The document made by the new-job dialog is untitled again, so DocumentPath is empty after
    // the save.
    EXPECT_TRUE(form->DocumentPath.isEmpty());

    // A cancelled question earlier does not hold back an unmodified document.
    form->newBtnClick();
    EXPECT_EQ(newJobRuns, 2);

    fillDocument(*form);
    // No discards the changes and the new job runs.
    script.push(plat::IDNO);
    form->newBtnClick();
    EXPECT_EQ(newJobRuns, 3);
    EXPECT_EQ(script.defaultedCount(), 0);
}

TEST_F(LabelDocumentTest, SaveDialogNamesAndOverwriteQuestion)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    // A name whose last extension is not lbl is kept as typed; no ".lbl" is added.
    const QString kept = doc(QStringLiteral("a.lbl.bak"));
    dialogAnswers << kept;
    form->N6Click(); // save as: no save question
    EXPECT_FALSE(form->SaveAsMode);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(form->DocumentPath, kept);
    // The window title is the settings caption followed by two spaces and the path in parentheses.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vellora test  ( ") + kept + QStringLiteral(" )"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral("lbl"));
    EXPECT_TRUE(requests[0].fileName.startsWith(QStringLiteral("noname")));

    // An existing name: No opens the dialog again, Yes overwrites.
    const QByteArray before = readAll(kept);
    const QString other = doc(QStringLiteral("b.lbl"));
    // The first answer names the existing file, No to the overwrite question opens the dialog
    // again, and the second answer is used. That makes two more requests, three in all.
    dialogAnswers << kept << other;
    script.push(plat::IDNO);
    form->N6Click();
    EXPECT_EQ(requests.size(), 3);
    EXPECT_EQ(form->DocumentPath, other);
    EXPECT_EQ(readAll(kept), before);
    EXPECT_TRUE(QFileInfo::exists(other));

    // The existing name again, this time with Yes, overwrites kept and makes it the document path.
    dialogAnswers << kept;
    script.push(plat::IDYES);
    form->N6Click();
    EXPECT_EQ(form->DocumentPath, kept);
    EXPECT_EQ(script.defaultedCount(), 0);

    // Both saved names are in the recent-files list.
    QStringList recent;
    for (int i = 0; i < form->QV_HistoryList1->GetItemCount(); ++i)
        if (QAction *a = form->QV_HistoryList1->GetHistoryItem(i))
            recent << a->text();
    EXPECT_TRUE(recent.join(QLatin1Char('|')).contains(QStringLiteral("b.lbl")));
}

// Saving over a document asks once, through the file dialog as a user
// answers it: the save's own question, the dialog asking nothing besides.
TEST_F(LabelDocumentTest, SavingOverADocumentAsksOnce)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    form->FileDialogHandler = [](TMainForm *f, const FileDialogRequest &r) { return RunFileDialog(f, r); };
    const QString kept = doc(QStringLiteral("kept.LBL"));
    const struct Row {
        const char *name;
        QString typed;
    } rows[] = {{"the whole name", kept}, {"typed without its extension", doc(QStringLiteral("kept"))}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an existing kept.LBL holding "old", so the save must overwrite it.
        testenv::writeFile(kept, "old");
        script.clear();
        int dialogAsked = 0;
        script.pushModal([&](QDialog &d) { dialogAsked = savedialogtest::acceptSaveDialog(d, row.typed); });
        script.push(plat::IDYES);
        form->N6Click();
        // Both counts at zero show that the scripted dialog and the pushed Yes were both used.
        EXPECT_EQ(script.pendingModals(), 0);
        EXPECT_EQ(script.pendingAnswers(), 0);
        int ownAsked = 0;
        // Counts the form's own questions by leaving out the modal file dialog entry.
        for (const plat::ShownDialog &shown : script.shown())
            ownAsked += shown.kind != plat::ShownDialog::Modal;
        EXPECT_EQ(dialogAsked + ownAsked, 1) << "the dialog asked " << dialogAsked << ", the save " << ownAsked;
        EXPECT_EQ(form->DocumentPath, kept);
        EXPECT_NE(readAll(kept), QByteArray("old"));
    }
}

TEST_F(LabelDocumentTest, OpenAsksToSaveAndKeepsTheRecentFiles)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    const QString other = doc(QStringLiteral("other.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(other));
    const QString mine = doc(QStringLiteral("mine.lbl"));
    form->DocumentPath = mine;

    // Cancel: the open document stays as it is.
    TQV_WorkLabel *const before = form->WorkLabel();
    script.push(plat::IDCANCEL);
    dialogAnswers << other;
    form->OpenBtnClick();
    // The save question offers Yes, No and Cancel.
    EXPECT_EQ(script.shown().back().buttons, (QList<int>{plat::mrYes, plat::mrNo, plat::mrCancel}));
    EXPECT_EQ(form->WorkLabel(), before);
    EXPECT_EQ(form->DocumentPath, mine);
    EXPECT_TRUE(form->Modified);
    // No request was made, so the open dialog never appeared after Cancel. The queued name is
    // cleared to keep it from answering a later dialog.
    EXPECT_TRUE(requests.isEmpty());
    dialogAnswers.clear();

    // No: opened unsaved; the opened document is unmodified.
    script.push(plat::IDNO);
    dialogAnswers << other;
    form->OpenBtnClick();
    EXPECT_EQ(form->DocumentPath, other);
    EXPECT_FALSE(form->Modified);
    EXPECT_FALSE(QFileInfo::exists(mine));
    // The last request is the open dialog's, not a save dialog's, and mine was never written.
    EXPECT_FALSE(requests.back().save);
    EXPECT_TRUE(form->N5->isEnabled());
    EXPECT_TRUE(form->ToolButton(QStringLiteral("OpenBtn"))->isEnabled());

    // Yes: the open document is saved first.
    form->DocumentPath = mine;
    form->Modified = true;
    script.push(plat::IDYES);
    // Opens directly, without the dialog. Yes saves mine first, then other is read and the form is
    // left unmodified.
    form->OpenDocument(other);
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_EQ(form->DocumentPath, other);
    EXPECT_FALSE(form->Modified);

    // A cancelled open dialog reads nothing.
    form->OpenBtnClick();
    EXPECT_EQ(form->DocumentPath, other);

    // Yes for an untitled document whose save dialog is cancelled: nothing
    // is saved and the open stops, so the work stays.
    form->DocumentPath.clear();
    form->Modified = true;
    TQV_WorkLabel *const label = form->WorkLabel();
    script.push(plat::IDYES);
    form->OpenDocument(other);
    EXPECT_EQ(form->WorkLabel(), label);
    EXPECT_TRUE(form->DocumentPath.isEmpty());
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(requests.back().save);
    form->DocumentPath = other;

    QStringList recent;
    for (int i = 0; i < form->QV_HistoryList1->GetItemCount(); ++i)
        if (QAction *a = form->QV_HistoryList1->GetHistoryItem(i))
            recent << a->text();
    EXPECT_TRUE(recent.join(QLatin1Char('|')).contains(QStringLiteral("other.lbl")));
    EXPECT_EQ(script.defaultedCount(), 0);
}

TEST_F(LabelDocumentTest, AutoSaveWritesTheUntitledFileThenTheDocument)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    const QString folder = testenv::makeTempDir(QStringLiteral("auto"));
    form->Options.AutoSaveFlag = true;
    form->Options.AutoSaveFolder = folder;
    form->AutoSaveTimerTimer();
    // The first tick of an untitled document picks a name of the form Tmp followed by six digits
    // and .tmp, inside the auto-save folder.
    const QString first = form->AutoSaveFileName;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(folder) +
                                   QStringLiteral("/Tmp\\d{6}\\.tmp$"))
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
    EXPECT_FALSE(form->AutoSaving);
    EXPECT_TRUE(form->DocumentPath.isEmpty());
    // A later tick writes the same file again instead of picking a new name.
    form->AutoSaveTimerTimer();
    EXPECT_EQ(form->AutoSaveFileName, first);

    // The auto-saved file is a whole document.
    auto f = makeForm();
    f->OpenDocument(first);
    // Opening the auto-saved file makes its own path the document path.
    EXPECT_EQ(f->DocumentPath, first);
    EXPECT_EQ(boxes(f->WorkSpace->Content()).size(), 1u);

    // Saved under a name, the auto-save file goes; later auto-saves write
    // the document itself.
    dialogAnswers << doc(QStringLiteral("named.lbl"));
    script.push(plat::IDYES);
    form->SaveBtnClick();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(form->AutoSaveFileName.isEmpty());
    QFile::remove(doc(QStringLiteral("named.lbl")));
    form->AutoSaveTimerTimer();
    EXPECT_TRUE(QFileInfo::exists(doc(QStringLiteral("named.lbl"))));
    EXPECT_TRUE(form->AutoSaveFileName.isEmpty());

    // Option off: the timer stops and nothing is written.
    form->Options.AutoSaveFlag = false;
    QFile::remove(doc(QStringLiteral("named.lbl")));
    form->AutoSaveTimerTimer();
    EXPECT_FALSE(form->AutoSaveTimer->isActive());
    EXPECT_FALSE(QFileInfo::exists(doc(QStringLiteral("named.lbl"))));
}

// A data list held in a temporary file is copied beside the document before
// the first one-line label is written, and the document names the copy.
TEST_F(LabelDocumentTest, TemporaryDataListIsCopiedBesideTheDocument)
{
    const FakeGuideKind guideKind;
    newSheet(*form, kStocks[0]);
    const QString list = doc(QStringLiteral("label.tmp"));
    // The list is a real Paradox table with two rows, so the copy can be read back as a table.
    plat::db::TableData table;
    table.fields = {plat::db::FieldDef{QStringLiteral("이름"), plat::db::FieldType::Alpha, 20}};
    table.rows = {plat::db::Row{QStringLiteral("홍길동")}, plat::db::Row{QStringLiteral("Kim")}};
    plat::db::writeParadox(list, table);
    // The condition must survive the switch to the copy unchanged.
    form->DataListName = {list, QStringLiteral("label"), QStringLiteral("where x = 1")};
    auto *guide = new FakeGuideLabel;
    guide->SetBounds(1, 1, 20, 10);
    // The one-line label on cell 2 is what makes the save copy the list.
    guide->SetParent(form->LabelPageControl->Panel(0, 2));
    QList<std::tuple<bool, QString, bool>> copies;
    // Records each copy the form reports: whether it is the barcode list, the copy's path, and
    // whether the window switched to it.
    form->DataListCopied = [&copies](bool barcode, const QString &copy, bool switched) {
        copies.append({barcode, copy, switched});
    };

    // An auto-save copies the list but keeps the window's list name.
    form->AutoSaving = true;
    // During an auto-save the copy takes the target's stem with a .Dmp extension, here
    // Tmp140509.Dmp. The window keeps its original list.
    const QString autoTarget = doc(QStringLiteral("Tmp140509.tmp"));
    ASSERT_TRUE(form->WriteDocumentFile(autoTarget));
    form->AutoSaving = false;
    EXPECT_TRUE(QFileInfo::exists(doc(QStringLiteral("Tmp140509.Dmp"))));
    EXPECT_EQ(form->DataListName.FileName, list);

    const QString path = doc(QStringLiteral("x.lbl"));
    // A named save copies label.tmp to x.Dbl byte for byte and switches the window to the copy.
    // That is the second reported copy, after the auto-save's.
    ASSERT_TRUE(form->WriteDocumentFile(path));
    const QString copy = doc(QStringLiteral("x.Dbl"));
    EXPECT_EQ(readAll(copy), readAll(list));
    EXPECT_EQ(plat::db::readParadox(copy).rows.size(), 2);
    EXPECT_EQ(form->DataListName.FileName, copy);
    EXPECT_EQ(form->DataListName.Condition, QStringLiteral("where x = 1"));
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[1], std::make_tuple(false, copy, true));

    QByteArray bytes = readAll(path);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Offset 12 skips the version, the tag length and the tag. The first two strings are the
    // list's file and its table name.
    in.seek(12);
    EXPECT_EQ(ReadStreamString(in), copy);
    EXPECT_EQ(ReadStreamString(in), QStringLiteral("label"));
}

// A temporary list without a one-line label: the derived name is stored but
// no copy is made, so opening the document names the missing list. The
// document opens all the same.
TEST_F(LabelDocumentTest, MissingListsAreNamedAndNonameListsAreQuiet)
{
    newSheet(*form, kStocks[0]);
    const QString list = doc(QStringLiteral("label.tmp"));
    writeAll(list, "list");
    form->DataListName = {list, QStringLiteral("t"), {}};
    // A barcode list under a NoName name in a folder that does not exist brings no message on
    // open, only the data list's.
    form->BarcodeListName = {QStringLiteral("/nowhere/NoName3.db"), QStringLiteral("b"), {}};
    const QString path = doc(QStringLiteral("y.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(path));
    EXPECT_FALSE(QFileInfo::exists(doc(QStringLiteral("y.Dbl"))));

    auto f = makeForm();
    f->OpenDocument(path);
    EXPECT_EQ(f->DocumentPath, path);
    ASSERT_EQ(script.shown().size(), 1u);
    // The stored name is the derived y.Dbl even though no copy was made. The message is for the
    // data list, not the barcode list.
    EXPECT_EQ(lastMessage(), LabelDocument::missingListMessage(doc(QStringLiteral("y.Dbl")), false));
    EXPECT_EQ(f->DataListName.FileName, doc(QStringLiteral("y.Dbl")));

    // A list moved beside the document with it is found there.
    const QString away = testenv::makeTempDir(QStringLiteral("away"));
    writeAll(away + QStringLiteral("/list.db"), "x");
    form->DataListName = {away + QStringLiteral("/list.db"), QStringLiteral("t"), {}};
    ASSERT_TRUE(form->WriteDocumentFile(path));
    {
        plat::db::TableData table;
        table.fields = {plat::db::FieldDef{QStringLiteral("NAME"), plat::db::FieldType::Alpha, 8}};
        plat::db::writeParadox(doc(QStringLiteral("list.db")), table);
    }
    QFile::remove(away + QStringLiteral("/list.db"));
    auto g = makeForm();
    g->OpenDocument(path);
    EXPECT_EQ(g->DataListName.FileName, doc(QStringLiteral("list.db")));
    EXPECT_EQ(script.shown().size(), 1u);

    // Named by a system that ignores letter case, beside the document in
    // other letters: found all the same.
    form->DataListName = {QStringLiteral("D:\\라벨\\Moved.Dbl"), QStringLiteral("t"), {}};
    form->BarcodeListName = {QStringLiteral("D:\\라벨\\Moved.Bbl"), QStringLiteral("b"), {}};
    ASSERT_TRUE(form->WriteDocumentFile(path));
    for (const char *name : {"MOVED.DBL", "moved.bbl"}) {
        plat::db::TableData table;
        table.fields = {plat::db::FieldDef{QStringLiteral("NAME"), plat::db::FieldType::Alpha, 8}};
        plat::db::writeParadox(doc(QLatin1String(name)), table);
    }
    auto h = makeForm();
    h->OpenDocument(path);
    EXPECT_EQ(h->DataListName.FileName, doc(QStringLiteral("MOVED.DBL")));
    EXPECT_EQ(h->BarcodeListName.FileName, doc(QStringLiteral("moved.bbl")));
    EXPECT_EQ(script.shown().size(), 1u);
}

#ifdef VL_SPEC_DB
// The catalogue "spec.db" in folder is the data module's while this lives.
struct CatalogueInUse {
    // Members are built in order, so before holds the previous module before the body points
    // DBModule at this one. The destructor puts the previous one back.
    explicit CatalogueInUse(const QString &folder) : module(folder, QStringLiteral("spec.db")), before(DBModule)
    {
        DBModule = &module;
    }
    ~CatalogueInUse() { DBModule = before; }
    TDBModule module;
    TDBModule *const before;
};

// The stock is looked up in the catalogue by its code; a code the catalogue
// does not have keeps the document's own geometry.
TEST_F(LabelDocumentTest, CatalogueLookUpByCode)
{
    // The catalogue file is copied into the program folder so the data module can open it there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SPEC_DB), program + QStringLiteral("/spec.db")));
    const CatalogueInUse catalogue(program);

    // An unknown code, V3100, and a code holding double quotes and an equals sign. Each must come
    // back with the written code, width, columns and rows, and no message may be shown.
    for (const QString &code : {QStringLiteral("ZZ-없는코드"), QStringLiteral("V3100"),
                               QStringLiteral("V\" or \"1\"=\"1")}) {
        SCOPED_TRACE(code.toStdString());
        auto f = makeForm();
        Stock s = kStocks[1];
        s.code = code;
        newSheet(*f, s);
        const QString path = doc(QStringLiteral("cat.lbl"));
        ASSERT_TRUE(f->WriteDocumentFile(path));
        auto g = makeForm();
        g->OpenDocument(path);
        ASSERT_NE(g->WorkLabel(), nullptr);
        const TQV_LabelSize &l = *g->WorkLabel()->LabelSize();
        EXPECT_EQ(l.LabelCode(), code);
        EXPECT_DOUBLE_EQ(l.Width(), s.width);
        EXPECT_EQ(l.Columns(), s.columns);
        EXPECT_EQ(l.Rows(), s.rows);
    }
    EXPECT_EQ(script.shown().size(), 0u);
}

// Stocks with an index frame whose label width differs from the catalogue's:
// V1120 takes the catalogue's geometry, others exchange the frame's sides.
TEST_F(LabelDocumentTest, CatalogueCorrectsIndexFrameStocks)
{
    // Written where the program reads it (the forms have written a copy of
    // their own into the user folder).
    writeAll(plat::resolveFile(QStringLiteral("Label.Dat")).writePath,
             kLabelDat + "[IndexAudioLabel]\nIndexAudioLabel=,V1110,V1120,\n"
                         "V1110=13,15,62.9,16.7,0,1\nV1120=2,6,22,9,2,0.5\n");
    // The catalogue is in use only for this test; its data module is released at the end of scope.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SPEC_DB), program + QStringLiteral("/spec.db")));
    const CatalogueInUse catalogue(program);

    // Writes a one-row, 4-cell sheet of the given code and width, then returns a fresh form that
    // opened it.
    const auto reopen = [this](const QString &code, double width) {
        auto f = makeForm();
        newSheet(*f, Stock{code, width, 1.0, 0.0f, 0.0f, 1, 4});
        const QString path = doc(code + QStringLiteral(".lbl"));
        EXPECT_TRUE(f->WriteDocumentFile(path));
        auto g = makeForm();
        g->OpenDocument(path);
        return g;
    };
    // Confirms that the settings read back are the ones just written, before any frame values are
    // checked.
    ASSERT_EQ(ReadIniString(IniFileName, QStringLiteral("IndexAudioLabel"), QStringLiteral("V1110")),
              QStringLiteral("13,15,62.9,16.7,0,1"));
    // At 4.0 inches V1110's frame takes its sides exchanged. Left is the list's second value (15),
    // top the first (13), width the fourth (16.7) and height the third (62.9).
    auto a = reopen(QStringLiteral("V1110"), 4.0);
    ASSERT_NE(a->WorkLabel(), nullptr);
    EXPECT_TRUE(a->WorkLabel()->IndexFrameFlag);
    EXPECT_DOUBLE_EQ(a->WorkLabel()->IndexFrameLeft, 15);
    EXPECT_DOUBLE_EQ(a->WorkLabel()->IndexFrameTop, 13);
    EXPECT_DOUBLE_EQ(a->WorkLabel()->IndexFrameWidth, 16.7);
    EXPECT_DOUBLE_EQ(a->WorkLabel()->IndexFrameHeight, 62.9);
    EXPECT_EQ(a->WorkLabel()->LabelSize()->Columns(), 1);

    // At 89 / 25.4 inches (89 mm) no exchange happens, and the left is the first value, 13.
    auto b = reopen(QStringLiteral("V1110"), 89 / 25.4);
    EXPECT_DOUBLE_EQ(b->WorkLabel()->IndexFrameLeft, 13);

    // V1120 takes the catalogue's geometry: 10 by 5 cells of 26 by 34 mm stored in inches, with
    // the frame left 2 from its settings line.
    auto c = reopen(QStringLiteral("V1120"), 4.0);
    const TQV_LabelSize &l = *c->WorkLabel()->LabelSize();
    EXPECT_EQ(l.Columns(), 10);
    EXPECT_EQ(l.Rows(), 5);
    EXPECT_DOUBLE_EQ(l.Width(), 26 / 25.4);
    EXPECT_DOUBLE_EQ(l.Height(), 34 / 25.4);
    EXPECT_DOUBLE_EQ(c->WorkLabel()->IndexFrameLeft, 2);
}
#endif

namespace {

// Shows the folder in the file dialog once its list has been read.
void showFolder(QFileDialog &dialog, const QString &folder)
{
    // The dialog's file model is found among its children, so the wait can follow its loading.
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QEventLoop loaded;
    // Connected before setDirectory so a quick load is not missed. The 5-second timer ends the
    // wait if the signal never comes.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loaded, &QEventLoop::quit);
    QTimer::singleShot(5000, &loaded, &QEventLoop::quit);
    dialog.setDirectory(folder);
    loaded.exec();
    // Lets the view take in the rows the model has just loaded.
    QCoreApplication::processEvents();
}

} // namespace

// A document saved under a typed name ends in ".LBL": the open dialog lists
// it among the label documents (our own dialog, whose filters ignore letter
// case), it opens, and the recent-files list takes it.
TEST_F(LabelDocumentTest, TypedNamesWithUpperCaseExtensionsAreListedAndOpened)
{
    newSheet(*form, kStocks[0]);
    fillDocument(*form);
    // Yes to the save question, then the name "typed" is given without an extension, so the file
    // is saved as typed.LBL.
    script.push(plat::IDYES);
    dialogAnswers << doc(QStringLiteral("typed"));
    form->SaveBtnClick();
    const QString saved = doc(QStringLiteral("typed.LBL"));
    ASSERT_TRUE(QFileInfo::exists(saved));

    auto g = makeForm();
    QString chosen;
    // The real dialog is used, and its result is kept to compare with the path the form opens.
    g->FileDialogHandler = [&chosen](TMainForm *f, const FileDialogRequest &r) { return chosen = RunFileDialog(f, r); };
    bool native = true;
    QStringList listed;
    script.pushModal([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        showFolder(dialog, docs);
        auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel *shown = view->model();
        // Collects the names the view shows as enabled, which are the ones the active filter lets
        // through.
        for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r) {
            const QModelIndex i = shown->index(r, 0, view->rootIndex());
            if (shown->flags(i) & Qt::ItemIsEnabled)
                listed << i.data().toString();
        }
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Typing only the file name is enough, since the dialog is already showing docs.
        name->setText(QFileInfo(saved).fileName());
        static_cast<QDialog &>(dialog).accept();
    });
    g->OpenBtnClick();
    EXPECT_FALSE(native);
    EXPECT_TRUE(listed.contains(QStringLiteral("typed.LBL"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(chosen, saved);
    EXPECT_EQ(g->DocumentPath, saved);
    ASSERT_GE(g->QV_HistoryList1->GetItemCount(), 1);
    // The newest recent-files entry is the opened document, with its full path as the status tip.
    EXPECT_EQ(g->QV_HistoryList1->GetHistoryItem(0)->statusTip(), saved);
}

// The open dialog of a program that speaks Korean lists folders, kinds of
// file and dates in Korean too (Qt's catalogue lacks "Folder", and its file
// model writes dates as the system's locale does).
TEST_F(LabelDocumentTest, TheOpenDialogListsKindsAndDatesInKorean)
{
    // Restores the default locale and removes the installed translator when the test ends, early
    // returns from failed ASSERTs included.
    struct Korean {
        QLocale before;
        ~Korean()
        {
            delete qApp->findChild<QTranslator *>(QStringLiteral("plat-qt-translation"), Qt::FindDirectChildrenOnly);
            QLocale::setDefault(before);
        }
    } korean;
    // Exactly one translator must be installed for the test to check anything.
    ASSERT_EQ(plat::installQtTranslations(*qApp), 1);
    const QString folder = testenv::makeTempDir(QStringLiteral("korean"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    testenv::writeFile(folder + QStringLiteral("/typed.LBL"), QByteArray("x"));

    auto g = makeForm();
    g->FileDialogHandler = [](TMainForm *f, const FileDialogRequest &r) { return RunFileDialog(f, r); };
    QMap<QString, QStringList> rows; // name: kind, date
    script.pushModal([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        showFolder(dialog, folder);
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel *shown = view->model();
        // The kinds and dates are filled in as the model reads them.
        QDeadlineTimer deadline(5000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            rows.clear();
            for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r) {
                const auto cell = [&](int c) { return shown->index(r, c, view->rootIndex()).data().toString(); };
                rows[cell(0)] = QStringList{cell(2), cell(3)};
            }
        } while ((rows.size() < 2 || rows.first().contains(QString()) || rows.last().contains(QString()))
                 && !deadline.hasExpired());
        // Rejected, so the open reads nothing once the rows are collected.
        d.reject();
    });
    g->OpenBtnClick();
    ASSERT_TRUE(rows.contains(QStringLiteral("sub"))) << rows.keys().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(rows.contains(QStringLiteral("typed.LBL")));
    // The folder's kind must be the Korean word for folder, and no kind or date may be empty or
    // hold a Latin letter.
    EXPECT_EQ(rows[QStringLiteral("sub")].value(0), QStringLiteral("폴더"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        for (const QString &text : it.value()) {
            EXPECT_FALSE(text.isEmpty()) << it.key().toStdString();
            EXPECT_FALSE(text.contains(latin)) << it.key().toStdString() << ": " << text.toStdString();
        }
}

TEST_F(LabelDocumentTest, FileDialogCancelledAndFilters)
{
    QString title;
    QStringList filters;
    script.pushModal([&title, &filters](QDialog &d) {
        title = d.windowTitle();
        filters = static_cast<QFileDialog &>(d).nameFilters();
        d.reject();
    });
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Save as");
    // Pairs are separated by "|": a text, then its patterns separated by ";". The first text
    // already names its pattern and is shown as it is. The second gets "(*.* *.bak)" added.
    r.filter = QStringLiteral("라벨 문서 (*.lbl)|*.lbl|모든 파일|*.*;*.bak");
    r.fileName = QStringLiteral("noname1.lbl");
    // A rejected dialog returns an empty string.
    EXPECT_EQ(RunFileDialog(form.get(), r), QString());
    EXPECT_EQ(title, QStringLiteral("Save as"));
    // A text naming its own patterns shows them once.
    EXPECT_EQ(filters, QStringList({QStringLiteral("라벨 문서 (*.lbl)"), QStringLiteral("모든 파일 (*.* *.bak)")}));
    EXPECT_EQ(script.pendingModals(), 0);
}

// Every file dialog of the programs is the same one: Qt's own, its dates in
// Korean, its filters blind to letter case; cancelled, it gives no file.
TEST_F(LabelDocumentTest, EveryFileDialogIsOurOwn)
{
    // Five routes into a file dialog: the document, a data list, a picture, a barcode picture, and
    // the address-text form's save. Each is cancelled and must return an empty name.
    const std::pair<const char *, std::function<QString()>> routes[] = {
        {"document", [&] { return RunFileDialog(form.get(), FileDialogRequest{}); }},
        {"data list", [&] { return RunListFileDialog(form.get(), true, QStringLiteral("dBase|*.dbf"), 1).fileName; }},
        {"picture", [&] { return RunOpenPictureDialog(form.get()); }},
        {"barcode picture",
         [&] {
             QString chosen;
             AskBarcodePictureName(form.get(), true, [&chosen](const QString &name, int) { chosen = name; });
             return chosen;
         }},
        {"address text",
         [] {
             TAddrTextFrm frm;
             return frm.SaveDialogHandler(&frm);
         }},
    };
    for (const auto &[name, run] : routes) {
        SCOPED_TRACE(name);
        bool shown = false;
        // Each route must open a non-native QFileDialog whose filter ignores letter case and that
        // has a proxy model set. It is then rejected.
        script.pushModal([&shown](QDialog &d) {
            auto *dialog = qobject_cast<QFileDialog *>(&d);
            shown = dialog != nullptr;
            if (dialog) {
                EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                EXPECT_FALSE(dialog->filter() & QDir::CaseSensitive);
                EXPECT_NE(dialog->proxyModel(), nullptr);
            }
            d.reject();
        });
        EXPECT_EQ(run(), QString());
        EXPECT_TRUE(shown);
        EXPECT_EQ(script.pendingModals(), 0);
    }
}

} // namespace

// A 1D barcode on the work space and a 2D barcode on the last cell must come back with their
// bounds, type, mode, caption and field. The reopened document then saves to the same bytes twice.
TEST_F(LabelDocumentTest, BarcodesSaveAndReopen)
{
    newSheet(*form, kStocks[0]);
    auto *code = new TQV_Barcode;
    code->SetBounds(10, 12, 150, 50);
    code->SetCodeType(9);
    code->SetCaption(QStringLiteral("VL-바코드"));
    code->SetFieldName(QStringLiteral("Code"));
    code->SetParent(form->WorkSpace->Content());
    const int cells = form->LabelPageControl->PanelCount(0);
    auto *matrix = new TQV_2DBarcode;
    matrix->SetBounds(5, 6, 60, 60);
    matrix->SetCodeType(1);
    matrix->SetMode(2);
    matrix->SetCaption(QStringLiteral("데이터 매트릭스"));
    matrix->SetParent(form->LabelPageControl->Panel(0, cells - 1));
    form->Modified = true;
    // Written at 150 %, so the bounds read back show the stored values are the 100 % ones.
    form->ChooseZoom(QStringLiteral("150 %"));
    const QString path = doc(QStringLiteral("barcodes.lbl"));
    ASSERT_TRUE(form->WriteDocumentFile(path));

    auto reopened = makeForm();
    reopened->OpenDocument(path);
    ASSERT_NE(reopened->WorkLabel(), nullptr);
    TQV_Barcode *c = nullptr;
    // The last barcode found is kept. There is one of each kind, so the loops pick those.
    for (plat::GraphicControl *g : reopened->WorkSpace->Content()->controls())
        if (auto *b = dynamic_cast<TQV_Barcode *>(g))
            c = b;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsRect(), QRect(10, 12, 150, 50));
    EXPECT_EQ(c->CodeType(), 9);
    EXPECT_EQ(c->Caption(), QStringLiteral("VL-바코드"));
    EXPECT_EQ(c->FieldName(), QStringLiteral("Code"));
    TQV_2DBarcode *m = nullptr;
    for (plat::GraphicControl *g : reopened->LabelPageControl->Panel(0, cells - 1)->controls())
        if (auto *b = dynamic_cast<TQV_2DBarcode *>(g))
            m = b;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CodeType(), 1);
    EXPECT_EQ(m->Mode(), 2);
    EXPECT_EQ(m->Caption(), QStringLiteral("데이터 매트릭스"));
    EXPECT_EQ(m->BoundsRect(), QRect(5, 6, 60, 60));

    // Saved again, the same bytes.
    const QString again = doc(QStringLiteral("barcodes-2.lbl"));
    ASSERT_TRUE(reopened->WriteDocumentFile(again));
    auto third = makeForm();
    third->OpenDocument(again);
    const QString last = doc(QStringLiteral("barcodes-3.lbl"));
    ASSERT_TRUE(third->WriteDocumentFile(last));
    EXPECT_EQ(readAll(again), readAll(last));
}
