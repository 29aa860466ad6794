// Sorvane's design files: the bytes written, round trips of every object
// kind, a reader that refuses damage and changes nothing, the save flow's
// questions and names, open and recent files, closing, and the auto-save.
#include "cdlabel/CDRSelectForm.h"
#include "cdlabel/CdCommon.h"
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MPPlayList_Frm.h"
#include "cdlabel/MainForm.h"
#include "cdlabel/SorvaneKindForm.h"
#include "cdlabel/SorvaneShippedFixture.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_2DBarcode.h"
#include "objects/QV_Barcode.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_Gradient.h"
#include "objects/QV_GuideLabel.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_OstrelShape.h"
#include "objects/QV_TextEdit.h"
#include "objects/QV_WordArt.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_HistoryList.h"
#include "common/RecentFilesMenu.h"
#include "common/SaveDialogAnswer.h"
#include "common/TestEnv.h"
#include "desktop/FileDialogRequest.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorvane;

namespace {

using testenv::fileBytes;

// Fixture for the design-file tests: each test starts from a new two-sided CD/DVD label design on
// side A, with every file dialog answered from a queue and every request recorded.
class CdDesignFileTest : public SorvaneShipped {
protected:
    // The order matters: the shipped environment first, then stream class registration, then the
    // form, so that the first design is created on a fully prepared program.
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        // Registered before any object is read, so plat::readComponent can rebuild the objects the
        // tests write and read back.
        RegisterStreamClasses();
        makeForm();
        // The kind name must be one the shipped data lists, otherwise NewCdDesign fails and every
        // test stops here; the new design must open on side A.
        ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)")));
        ASSERT_EQ(form->CurrentSurface, form->ASide);
        // user comes from the base fixture; every file a test writes lives under this folder.
        folder = user + QStringLiteral("/designs");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture tears the environment down, so its
        // teardown still finds that environment in place.
        form.reset();
        SorvaneShipped::TearDown();
    }

    // Also used mid-test to start a fresh form: assigning the new unique_ptr destroys the previous
    // form, and the new one reads the stored recent-file list again.
    void makeForm()
    {
        form = std::make_unique<TMainForm>();
        // Every request is logged in order, whatever the answer, so tests can check what the form
        // asked for.
        form->FileDialogHandler = [this](TMainForm *, const FileDialogRequest &r) {
            requests << r;
            // Answers are used first in, first out; with the queue empty the answer is an empty
            // string, which the save flow treats as a cancelled dialog.
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        };
    }
    // Creates an object owned by the form and parented to the given surface, with bounds in that
    // surface's coordinates, and returns it so callers can set a caption.
    template <class T>
    T *place(TQV_CDRForm *surface, int left, int top, int width, int height)
    {
        auto *o = new T(form.get());
        o->SetParent(surface);
        o->SetBounds(left, top, width, height);
        return o;
    }
    // One object of each kind on side A, a text box and word art on side B.
    void designBothSides()
    {
        place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40)->SetCaption(QStringLiteral("앨범 제목"));
        place<TQV_DBImage>(form->ASide, 30, 40, 50, 60);
        place<TQV_OstrelShape>(form->ASide, 5, 6, 70, 80);
        place<TQV_Gradient>(form->ASide, 7, 8, 90, 30);
        place<TQV_WordArt>(form->ASide, 11, 12, 100, 50);
        place<TQV_GuideLabel>(form->ASide, 13, 14, 60, 20)->SetCaption(QStringLiteral("한 줄 글자"));
        place<TQV_OstrelLabel>(form->ASide, 15, 16, 160, 160);
        place<TQV_Barcode>(form->ASide, 17, 18, 120, 50);
        place<TQV_2DBarcode>(form->ASide, 19, 20, 60, 60);
        place<TQV_TextEdit>(form->BSide, 40, 50, 100, 30)->SetCaption(QStringLiteral("트랙 목록"));
        place<TQV_WordArt>(form->BSide, 60, 70, 80, 40);
    }
    // Joins the object lists of side A, side B and the jacket, in that order, with ';', so a
    // change to any of these three surfaces changes the string; the mini CD surface is not part of
    // it.
    QString design(Where where = Where::Shown) const
    {
        return (objectsOf(form->ASide, where) + objectsOf(form->BSide, where) + objectsOf(form->Jacket, where))
            .join(';');
    }
    // Counts every message box shown so far through the fixture's dialog recorder, so a test can
    // compare counts taken before and after a step.
    int boxes() const { return int(dialogs.shown().size()); }

    // Replaced by makeForm; the dialog handler captures this fixture, not the form.
    std::unique_ptr<TMainForm> form;
    QString folder;
    // Queued file dialog answers, full paths or empty strings; each dialog takes the first one.
    QStringList dialogAnswers;
    QList<FileDialogRequest> requests;
};

// Records are written in surface order, side A then side B, even when side B is current, and each
// record's count equals the objects that follow it.
TEST_F(CdDesignFileTest, SideBCurrentWritesSideAThenSideBWithCountsEqualToRecords)
{
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40)->SetCaption(QStringLiteral("가"));
    place<TQV_WordArt>(form->BSide, 60, 70, 80, 40);
    place<TQV_Gradient>(form->BSide, 1, 2, 30, 40);
    // Switches the current surface to side B before the bytes are taken.
    form->SpeedButton2Click();
    ASSERT_EQ(form->CurrentSurface, form->BSide);
    QByteArray bytes = form->CdDesignBytes();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Header: the integer 2005, the version string, then group 1 and label number 7 for this kind.
    EXPECT_EQ(ReadStreamInteger(in), 2005);
    EXPECT_EQ(ReadStreamString(in), QStringLiteral("v1.0"));
    EXPECT_EQ(ReadStreamInteger(in), 1);
    EXPECT_EQ(ReadStreamInteger(in), 7);
    // Reads one surface record: side code, zoom, paper left and top (read but not checked here),
    // object count, then a code and a component for each object.
    const auto side = [&](int code, int zoom, std::vector<int> codes) {
        EXPECT_EQ(ReadStreamInteger(in), code);
        EXPECT_EQ(ReadStreamInteger(in), zoom);
        ReadStreamInteger(in);
        ReadStreamInteger(in);
        EXPECT_EQ(ReadStreamInteger(in), int(codes.size()));
        for (int expected : codes) {
            EXPECT_EQ(ReadStreamInteger(in), expected);
            // The component is read only to move the stream past it; it is read without an owner
            // and deleted at once.
            delete plat::readComponent(in, nullptr);
        }
    };
    // Shown at 80 %, written at 100 %.
    side(101, 100, {tcTextEdit});
    // Side B holds two objects, written in placement order: word art first, then the gradient.
    side(102, 100, {tcWordArt, tcGradient});
    // Nothing may follow the two records of a two-sided kind.
    EXPECT_TRUE(in.atEnd());
}

TEST_F(CdDesignFileTest, EveryKindRoundTripsThroughSaveAndOpen)
{
    designBothSides();
    // Side A is set to 100 % before the on-paper snapshot is taken, so the comparison after
    // opening is made at the zoom the file holds.
    form->ASide->SetZoomPercent(100);
    const QString before = design(Where::OnPaper);
    const QString path = folder + QStringLiteral("/round.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    const QByteArray saved = fileBytes(path);
    // A kind of another group is made current first, so opening must restore the kind from the
    // file rather than keep the current one.
    ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD 자켓 (A4)")));
    ASSERT_TRUE(form->OpenCdDesign(path));
    // Both sides open at 100 %, each object where it lay on the paper.
    EXPECT_EQ(form->ASide->ZoomPercent(), 100);
    EXPECT_EQ(form->BSide->ZoomPercent(), 100);
    EXPECT_EQ(design(Where::OnPaper).toStdString(), before.toStdString());
    EXPECT_EQ(form->CurrentSurface, form->ASide);
    EXPECT_EQ(form->CurrentKindName, QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)"));
    // After opening, the paper box of side A is at left 0.
    EXPECT_EQ(form->ASide->PaperBox()->Left(), 0);
    // Writing right after the open gives the very bytes that were saved, so reading and writing
    // undo each other for every kind on both sides.
    EXPECT_EQ(form->CdDesignBytes(), saved);
    // Opened by path: untitled, not modified, in the recent files.
    EXPECT_TRUE(form->CurrentFileName.isEmpty());
    EXPECT_FALSE(form->DesignModified);
    // Item 0 of the history list is its newest entry.
    EXPECT_EQ(TQV_HistoryList::EntryHint(form->QV_HistoryList1->GetHistoryItem(0)), path);
}

// Starting with a stored list (one of its files gone), every row of the File
// menu keeps its caption and command, the entries are the list's own and the
// stored list follows, through open, save as, open again, a recent file and
// a design named on the command line.
TEST_F(CdDesignFileTest, RecentFilesFromAStoredListKeepTheFileMenuWhole)
{
    // Key under which the recent-file list is stored between runs.
    const QString key = QStringLiteral("\\Software\\Varnex\\Sorvane\\MRUList");
    ASSERT_EQ(form->QV_HistoryList1->GetItemCount(), 0);
    // The File menu's own rows, taken before any recent entry exists, are what every later step
    // must still show.
    const QStringList own = recentmenu::rows(*form->FileMenu);
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40)->SetCaption(QStringLiteral("가"));
    const QString a = folder + QStringLiteral("/a.cdl"), b = folder + QStringLiteral("/b.cdl"),
                  c = folder + QStringLiteral("/c.cdl"), d = folder + QStringLiteral("/d.cdl");
    for (const QString &f : {a, b, c})
        ASSERT_TRUE(form->SaveCdDesign(f));
    // The missing file sits between a and b; the new form's menu lists only a and b, so entries
    // whose files are gone are dropped.
    recentmenu::writeStored(key, {a, folder + QStringLiteral("/gone.cdl"), b});

    // A new form reads the stored list as it is built.
    makeForm();
    recentmenu::expectMenu(*form->FileMenu, *form->QV_HistoryList1, own, {a, b});
    // Each step's list is newest first: an open moves its file to the front without a duplicate,
    // save as leaves the list as it was, and recent item 2 (b) moves to the front when chosen.
    recentmenu::expectSteps({
        {"open", [&] { dialogAnswers << c; form->M_Open->trigger(); }, {c, a, b}},
        {"save as", [&] { dialogAnswers << d; form->M_Saveas->trigger(); }, {c, a, b}},
        {"open again", [&] { dialogAnswers << a; form->M_Open->trigger(); }, {a, c, b}},
        {"recent file", [&] { form->QV_HistoryList1->GetHistoryItem(2)->trigger(); }, {b, a, c}},
        {"command line", [&] {
             // A fresh form, so the command-line design is read the way a program start reads it;
             // Timer1Timer processes CommandLineArguments.
             makeForm();
             form->CommandLineArguments = QStringList{d};
             form->Timer1Timer();
         }, {d, b, a, c}},
    }, form, own, key, dialogAnswers);
    // The save-as step really wrote d, even though it did not enter the list.
    EXPECT_TRUE(QFileInfo::exists(d));
}

// The written bytes of each surface's record against the file layout: side
// code (101 side A, 102 side B, 103 jacket, 105 mini sheet), zoom, paper box
// left and top, object count; then each surface's objects, a track list
// among them, come back as they were.
TEST_F(CdDesignFileTest, EachSurfaceRecordIsWrittenByTheLayoutAndRoundTrips)
{
    // Encodes each value as four little-endian bytes: 2005 is 0x7D5, so it becomes D5 07 00 00.
    const auto le = [](std::initializer_list<int32_t> values) {
        QByteArray b;
        for (int32_t v : values)
            for (int shift : {0, 8, 16, 24})
                b.append(char((uint32_t(v) >> shift) & 0xFF));
        return b;
    };
    // surface picks a surface of the form by member pointer; objects tells whether the test places
    // objects on it, which it does only on the kind's first surface.
    struct Side {
        TQV_CDRForm *TMainForm::*surface;
        int32_t code;
        bool objects;
    };
    // group and label are the values expected in the header for this kind.
    struct Row {
        const char *kind;
        int32_t group, label;
        std::vector<Side> sides;
        const char *other; // a kind of another group, open before reading
    };
    const Row rows[] = {
        {"CD/DVD 라벨 (A4 2면, 큰 구멍)", 1, 7, {{&TMainForm::ASide, 101, true}, {&TMainForm::BSide, 102, false}},
         "CD 자켓 (A4)"},
        {"CD 자켓 (A4)", 2, 5, {{&TMainForm::Jacket, 103, true}}, "미니 CD 라벨 (A4 6면)"},
        {"미니 CD 라벨 (A4 6면)", 3, 30, {{&TMainForm::MiniCDR, 105, true}}, "CD 자켓 (A4)"},
    };
    const QStringList lines = {QStringLiteral("01 봄날의 노래"), QStringLiteral("02 여름")};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        // Each row begins a new design of its own kind; its first surface must become current.
        ASSERT_TRUE(form->NewCdDesign(QString::fromUtf8(row.kind)));
        TQV_CDRForm *first = form.get()->*row.sides.front().surface;
        ASSERT_EQ(form->CurrentSurface, first);
        // Every surface of the kind is set to 100 % so each record's zoom field reads 100.
        for (const Side &side : row.sides)
            (form.get()->*side.surface)->SetZoomPercent(100);
        place<TQV_TextEdit>(first, 10, 20, 120, 40)->SetCaption(QStringLiteral("앨범 제목"));
        auto *list = place<TQV_MPListBox>(first, 30, 40, 150, 90);
        list->SetWWTMemo(lines);
        place<TQV_Gradient>(first, 7, 8, 90, 30);

        QByteArray bytes = form->CdDesignBytes();
        // The header takes 20 bytes: 2005, the string's length 4, the four bytes of "v1.0", then
        // group and label.
        EXPECT_EQ(bytes.left(20), le({2005, 4}) + "v1.0" + le({row.group, row.label}));
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        // Surface records begin at byte 20.
        in.seek(20);
        for (const Side &side : row.sides) {
            TQV_CDRForm *surface = form.get()->*side.surface;
            const QRect paper = surface->PaperBox()->BoundsRect();
            // Each record head is 20 bytes: side code, zoom 100, the paper box's live left and
            // top, and a count of 3 on the first surface, 0 on any other.
            EXPECT_EQ(in.read(20), le({side.code, 100, paper.left(), paper.top(), side.objects ? 3 : 0}))
                << "record " << side.code;
            if (side.objects) {
                // Objects come back in placement order: text box, track list, gradient.
                for (int32_t code : {tcTextEdit, tcMPListBox, tcGradient}) {
                    EXPECT_EQ(in.read(4), le({code}));
                    delete plat::readComponent(in, nullptr);
                }
            }
        }
        // Nothing may follow the kind's last record.
        EXPECT_TRUE(in.atEnd());

        const QStringList before = objectsOf(first);
        const QString path = folder + QStringLiteral("/surface%1.cdl").arg(row.group);
        ASSERT_TRUE(form->SaveCdDesign(path));
        // Surfaces are cleared and another group's kind made current, so the open has to rebuild
        // both the kind and the objects.
        form->ClearAllSurfaces();
        ASSERT_TRUE(form->NewCdDesign(QString::fromUtf8(row.other)));
        ASSERT_TRUE(form->OpenCdDesign(path));
        EXPECT_EQ(form->CurrentSurface, first);
        EXPECT_EQ(objectsOf(first), before);
        TQV_MPListBox *read = nullptr;
        // The last track list found on the surface is kept; only one was placed.
        for (plat::GraphicControl *c : first->controls())
            if (auto *l = dynamic_cast<TQV_MPListBox *>(c))
                read = l;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->WWTMemo(), lines);
        // Bytes written after the open match the file, so the track list's lines survive a full
        // round trip.
        EXPECT_EQ(form->CdDesignBytes(), fileBytes(path));
        // Left empty so the next row starts from nothing.
        form->ClearAllSurfaces();
    }
}

// Every prefix, from zero bytes up to one byte short of the whole file, is refused, and after each
// refusal the output holds no sides, so a failed read leaves no partial result behind.
TEST_F(CdDesignFileTest, EveryCutOfAFileIsRefusedByTheReader)
{
    designBothSides();
    const QByteArray bytes = form->CdDesignBytes();
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        CdDesignFile::DesignData data;
        ASSERT_NE(CdDesignFile::ReadDesign(bytes.left(n), data), CdDesignFile::ReadResult::Ok) << n;
        EXPECT_TRUE(data.sides.empty());
    }
}

// A named way of damaging a good file; spoil takes the good bytes and returns the damaged ones.
struct BadFile {
    const char *name;
    std::function<QByteArray(QByteArray)> spoil;
};

TEST_F(CdDesignFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    // One text box makes the first surface's count 1, so the first object code sits at offset 40.
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    const QByteArray good = form->CdDesignBytes();
    // Offsets: version 0, tag 4..11, group 12, label 16, side code 20, zoom 24,
    // paper 28 and 32, N 36, first code 40.
    const auto put = [](QByteArray b, int at, int32_t v) {
        // Overwrites the four bytes at the offset with the bytes of v as they are held in memory.
        b.replace(at, 4, QByteArray(reinterpret_cast<const char *>(&v), 4));
        return b;
    };
    // Each entry damages one field of the same good file: its length, a count, a code, the label
    // or group, the zoom, the order of sides or the version.
    const BadFile files[] = {
        {"cut in half", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"count of 2^31 - 1", [&](QByteArray b) { return put(b, 36, 0x7fffffff); }},
        {"negative count", [&](QByteArray b) { return put(b, 36, -1); }},
        {"unknown code", [&](QByteArray b) { return put(b, 40, 99); }},
        {"label number not in Sorvane.Dat", [&](QByteArray b) { return put(b, 16, 4711); }},
        {"group unlike the kind's", [&](QByteArray b) { return put(b, 12, 2); }},
        {"zoom 0", [&](QByteArray b) { return put(b, 24, 0); }},
        {"side B before side A", [&](QByteArray b) { return put(b, 20, 102); }},
        {"older format", [&](QByteArray b) { return put(b, 0, 101); }},
    };
    // A named, modified design whose state must survive every refused file.
    form->CurrentFileName = folder + QStringLiteral("/mine.cdl");
    form->DesignModified = true;
    const QString before = design();
    for (const BadFile &f : files) {
        const QString path = folder + QStringLiteral("/bad.cdl");
        // Removed first so each case starts from a file holding only its own damaged bytes.
        QFile::remove(path);
        testenv::writeFile(path, f.spoil(good));
        const int shown = boxes();
        // Both the plain load and the open refuse; each refusal shows at least one box, hence at
        // least two more boxes per case.
        EXPECT_FALSE(form->LoadCdDesign(path)) << f.name;
        EXPECT_FALSE(form->OpenCdDesign(path)) << f.name;
        EXPECT_EQ(design(), before) << f.name;
        EXPECT_EQ(form->CurrentFileName, folder + QStringLiteral("/mine.cdl")) << f.name;
        EXPECT_TRUE(form->DesignModified) << f.name;
        EXPECT_GE(boxes(), shown + 2) << f.name << ": the refusal is told";
    }
    // Told in words spaced as Korean is written.
    QStringList texts;
    // Collects the text of every box shown during the loop to check how the refusal is worded.
    for (const auto &d : dialogs.shown())
        texts << d.text;
    EXPECT_FALSE(texts.join(u'\n').contains(QString::fromUtf8("손상된것")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("파일이 손상된 것 같습니다. 파일 내용을 불러올 수 없습니다.")));
}

TEST_F(CdDesignFileTest, TrackListCodeReadsThroughTheRegisteredClass)
{
    // The code table maps the track list code to its class name.
    const ObjectTypeInfo *type = ObjectTypeByCode(tcMPListBox);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->className, "TQV_MPListBox");
    // Until its class is registered a track list record is damage, not skipped.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // A clip of one object whose code names a track list but whose component is a text box.
    WriteStreamInteger(stream, 1);
    WriteStreamInteger(stream, tcMPListBox);
    TQV_TextEdit box;
    plat::writeComponent(stream, box);
    CdDesignFile::ObjectList objects;
    // The reader refuses the mismatch and leaves the object list empty.
    EXPECT_FALSE(CdDesignFile::ReadClip(stream.data(), objects)) << "a text box under code 34";
    EXPECT_TRUE(objects.empty());
}

// ---- the save flow ---------------------------------------------------------

struct SaveRow {
    // titled presets CurrentFileName, saveAs sets SaveAsMode, savedAs is the file expected in the
    // folder and modifiedAfter the DesignModified state expected afterwards.
    const char *name;
    bool titled;
    bool saveAs;
    QList<int> answers;     // boxes: save question, overwrite questions
    QStringList dialog;     // names typed into the save dialog ("" cancels)
    TMainForm::SaveAnswer result;
    const char *savedAs;    // file written ("" none)
    bool modifiedAfter;
};


TEST_F(CdDesignFileTest, SaveFlowAnswersNamesAndOverwrite)
{
    using A = TMainForm::SaveAnswer;
    // A name typed without an extension gains ".CDL", one with an extension inside it is kept as
    // typed, and answering No to an overwrite shows the dialog again, which takes the second name.
    const SaveRow rows[] = {
        {"untitled Yes label", false, false, {plat::IDYES}, {"label"}, A::Saved, "label.CDL", false},
        {"untitled No", false, false, {plat::IDNO}, {}, A::NotSaved, "", true},
        {"untitled Cancel", false, false, {plat::IDCANCEL}, {}, A::Cancelled, "", true},
        {"untitled Yes, dialog cancelled", false, false, {plat::IDYES}, {""}, A::Cancelled, "", true},
        {"titled Yes", true, false, {plat::IDYES}, {}, A::Saved, "titled.cdl", false},
        {"save as asks nothing", true, true, {}, {"other"}, A::Saved, "other.CDL", false},
        {"extension inside the name", false, false, {plat::IDYES}, {"my.cdl.bak"}, A::Saved, "my.cdl.bak", false},
        {"overwrite No shows the dialog again", false, false, {plat::IDYES, plat::IDNO}, {"exists", "fresh"},
         A::Saved, "fresh.CDL", false},
        {"overwrite Yes", false, false, {plat::IDYES, plat::IDYES}, {"exists"}, A::Saved, "exists.CDL", false},
    };
    // Without an object the design is empty and the save flow would ask nothing.
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    for (const SaveRow &row : rows) {
        // Each row runs in a fresh folder holding only exists.CDL with the bytes "old".
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        testenv::writeFile(folder + QStringLiteral("/exists.CDL"), "old");
        form->CurrentFileName = row.titled ? folder + QStringLiteral("/titled.cdl") : QString();
        form->DesignModified = true;
        form->SaveAsMode = row.saveAs;
        dialogs.clear();
        for (int a : row.answers)
            dialogs.push(a);
        dialogAnswers.clear();
        for (const QString &d : row.dialog)
            dialogAnswers << (d.isEmpty() ? QString() : folder + QLatin1Char('/') + d);
        EXPECT_EQ(form->SaveDesign(), row.result) << row.name;
        // Reset so one row's save-as mode does not reach the next row.
        form->SaveAsMode = false;
        // Every queued answer was used, so the flow asked exactly the boxes and dialogs the row
        // lists.
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << row.name;
        EXPECT_TRUE(dialogAnswers.isEmpty()) << row.name;
        QStringList files = QDir(folder).entryList(QDir::Files);
        files.removeOne(QStringLiteral("exists.CDL"));
        // Apart from exists.CDL the folder must hold exactly the file the row saves to, or
        // nothing.
        if (*row.savedAs && QLatin1String(row.savedAs) != QLatin1String("exists.CDL"))
            EXPECT_EQ(files, QStringList{QLatin1String(row.savedAs)}) << row.name;
        else
            EXPECT_TRUE(files.isEmpty()) << row.name;
        // exists.CDL still holds "old" exactly when the row did not save over it.
        EXPECT_EQ(fileBytes(folder + QStringLiteral("/exists.CDL")) == "old",
                  QLatin1String(row.savedAs) != QLatin1String("exists.CDL"))
            << row.name;
        EXPECT_EQ(form->DesignModified, row.modifiedAfter) << row.name;
        if (row.result == A::Saved) {
            // A saved design takes the file it was written to as its own name.
            EXPECT_EQ(form->CurrentFileName, folder + QLatin1Char('/') + QLatin1String(row.savedAs)) << row.name;
        }
    }
}

TEST_F(CdDesignFileTest, NameProposals)
{
    // With no earlier save dialog the proposal is a bare name, numbered 1.
    EXPECT_EQ(form->SaveProposal(), QStringLiteral("noname1.cdl"));
    for (int n = 1; n <= 3; ++n)
        testenv::writeFile(folder + QStringLiteral("/noname%1.cdl").arg(n), "x");
    form->LastSaveDialogFile = folder + QStringLiteral("/label.CDL");
    // After a dialog save the proposal sits in that file's folder, takes the first number without
    // a file there (noname1 to noname3 exist, so 4), and uses a lower-case .cdl whatever the last
    // file's extension was.
    EXPECT_EQ(form->SaveProposal(), folder + QStringLiteral("/noname4.cdl"));
}

TEST_F(CdDesignFileTest, NothingOnAnySideOfTheKindAsksNothing)
{
    form->DesignModified = true;
    // A design with no object on any surface is not asked about, even when marked modified.
    EXPECT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::NotSaved);
    EXPECT_EQ(boxes(), 0);
    // Work on side A is asked for while side B is current.
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    // Side B is made current while the only object is on side A.
    form->SpeedButton2Click();
    // The one box, the save question, is answered Cancel.
    dialogs.push(plat::IDCANCEL);
    EXPECT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::Cancelled);
    EXPECT_EQ(boxes(), 1);
}

TEST_F(CdDesignFileTest, CommandsThatAskStopOnCancel)
{
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    const QString before = design();
    // Marks the design modified, answers Yes to the save question and cancels the file dialog,
    // which together count as a cancelled save.
    const auto cancelAfterYes = [&] {
        form->DesignModified = true;
        dialogs.push(plat::IDYES);
        dialogAnswers = QStringList{QString()};
    };
    // Close: Cancel keeps the window; Yes and a cancelled dialog too.
    dialogs.push(plat::IDCANCEL);
    QCloseEvent close1;
    // Cancel to the question keeps the window open.
    form->closeEvent(&close1);
    EXPECT_FALSE(close1.isAccepted());
    cancelAfterYes();
    QCloseEvent close2;
    form->closeEvent(&close2);
    EXPECT_FALSE(close2.isAccepted());
    // New design of another kind (the tab), open and recent files.
    cancelAfterYes();
    // Changing to another kind fails once the save is cancelled.
    EXPECT_FALSE(form->NewCdDesign(QStringLiteral("CD 자켓 (A4)")));
    cancelAfterYes();
    // An empty path means the open dialog would be used, but the cancelled save stops the open
    // first.
    EXPECT_FALSE(form->OpenCdDesign(QString()));
    cancelAfterYes();
    // Choosing a recent file also stops at the cancelled save.
    form->QV_HistoryList1Click(folder + QStringLiteral("/any.cdl"));
    // None of the cancelled commands changed the objects, the modified flag or the current
    // surface.
    EXPECT_EQ(design(), before);
    EXPECT_TRUE(form->DesignModified);
    EXPECT_EQ(form->CurrentSurface, form->ASide);
    // No closes without saving; an empty design closes unasked.
    dialogs.push(plat::IDNO);
    QCloseEvent close3;
    form->closeEvent(&close3);
    EXPECT_TRUE(close3.isAccepted());
}

TEST_F(CdDesignFileTest, AFailedSaveSaysSoAndStaysModified)
{
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    // The folder does not exist, so writing the file fails.
    form->CurrentFileName = folder + QStringLiteral("/missing/dir/x.cdl");
    form->DesignModified = true;
    dialogs.push(plat::IDYES);
    // A failed write is reported as Cancelled, not NotSaved, and the design stays modified.
    EXPECT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::Cancelled);
    EXPECT_TRUE(form->DesignModified);
    // Two boxes: the save question and the failure message.
    EXPECT_EQ(boxes(), 2);
}

TEST_F(CdDesignFileTest, OpenThroughTheDialogTitlesTheDesign)
{
    place<TQV_GuideLabel>(form->ASide, 10, 20, 60, 20);
    const QString path = folder + QStringLiteral("/a.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    // Another kind is made current so the open has to restore the saved kind.
    ASSERT_TRUE(form->NewCdDesign(QStringLiteral("미니 CD 라벨 (A4 6면)")));
    dialogAnswers << path;
    // Opening through the dialog, unlike opening by path, gives the design the opened file as its
    // own name.
    form->OpenBtnClick();
    EXPECT_EQ(form->CurrentFileName, path);
    // The caption ends with two spaces, "( ", the path and " )".
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("  ( ") + path + QStringLiteral(" )")));
    EXPECT_EQ(objectsOf(form->ASide).size(), 1);
}

// ---- auto-save -------------------------------------------------------------

TEST_F(CdDesignFileTest, AutoSaveWritesOneTmpFileUntilARealSave)
{
    // Auto-save on into the test folder, with a clock that moves one second forward each time it
    // is read.
    form->Options.AutoSaveFlag = true;
    form->Options.AutoSaveFolder = folder;
    int second = 5;
    form->AutoSaveClock = [&] { return QTime(9, 8, second++); };
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    form->DesignModified = true;
    form->AutoSaveTimerTimer();
    form->AutoSaveTimerTimer();
    const QString tmp = folder + QStringLiteral("/Tmp090805.tmp");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Tmp090805.tmp")});
    // The Tmp file holds exactly the bytes a save would write.
    EXPECT_EQ(fileBytes(tmp), form->CdDesignBytes());
    EXPECT_TRUE(form->DesignModified) << "an auto-save is no save";
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
    // No tick while a text is edited.
    QFile::remove(tmp);
    // While a text is being edited the tick writes nothing.
    form->TextEditActive = true;
    form->AutoSaveTimerTimer();
    EXPECT_FALSE(QFile::exists(tmp));
    form->TextEditActive = false;
    form->AutoSaveTimerTimer();
    ASSERT_TRUE(QFile::exists(tmp));
    // Nor while a dialog of the program is open.
    QFile::remove(tmp);
    {
        // A shown modal dialog of the form is the active modal widget, so the tick skips; the
        // dialog closes at the end of the block.
        QDialog dialog(form.get());
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        form->AutoSaveTimerTimer();
        EXPECT_FALSE(QFile::exists(tmp));
    }
    form->AutoSaveTimerTimer();
    ASSERT_TRUE(QFile::exists(tmp));
    // The real save removes the Tmp file once its own file is whole.
    dialogs.push(plat::IDYES);
    dialogAnswers << folder + QStringLiteral("/label");
    EXPECT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::Saved);
    // Only the saved file remains, so the save removed the Tmp file after writing its own.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("label.CDL")});
    // A new design gets a new name.
    ASSERT_TRUE(form->NewCdDesign(QStringLiteral("CD 자켓 (A4)")));
    form->AutoSaveTimerTimer();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Tmp090806.tmp")));
}

TEST_F(CdDesignFileTest, AFailedAutoSaveIsToldOnceAndTheTimerGoesOn)
{
    form->Options.AutoSaveFlag = true;
    // The folder does not exist, so writing the Tmp file fails.
    form->Options.AutoSaveFolder = folder + QStringLiteral("/not/there");
    form->AutoSaveTimerTimer();
    // After the failure the busy flag is cleared, updates are enabled again, the timer is still
    // running and the failure is marked as told, with no box counted by the recorder.
    EXPECT_FALSE(form->AutoSaveBusy);
    EXPECT_TRUE(form->AutoSaveTimer->isActive());
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_TRUE(form->AutoSaveFailureTold);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(CdDesignFileTest, TheFileCommandsReadOnlyKeysSorvaneDatHolds)
{
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    // From here on the fixture records every key the program reads and any key the shipped data
    // does not hold.
    watchKeys();
    form->DesignModified = true;
    // A dialog save to "keys", which gains ".CDL".
    dialogs.push(plat::IDYES);
    dialogAnswers << folder + QStringLiteral("/keys");
    ASSERT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::Saved);
    form->DesignModified = true;
    // No to the save question, then the open dialog gets the saved file by its full name.
    dialogs.push(plat::IDNO);
    dialogAnswers << folder + QStringLiteral("/keys.CDL");
    ASSERT_TRUE(form->OpenCdDesign(QString()));
    // The save and open paths read at least one key, and every key they read exists.
    EXPECT_GT(keyReads, 0);
    EXPECT_TRUE(missingKeys.isEmpty()) << keyReport();
}

TEST_F(CdDesignFileTest, ASampleThatDoesNotOpenLeavesTheDesignAndAsksOnce)
{
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40);
    const QString before = design();
    testenv::writeFile(folder + QStringLiteral("/sample.cdl"), "damaged");
    form->DesignModified = true;
    // No to the save question, then the kind chooser is driven: row 3 chosen, OK clicked and the
    // damaged sample named as the chosen file.
    dialogs.push(plat::IDNO);
    dialogs.pushModal([&](QDialog &d) {
        auto &chooser = static_cast<TSorvaneKindForm &>(d);
        chooser.LabelListBox->setCurrentRow(3);
        chooser.OkBtn->click();
        chooser.ChosenSampleFile = folder + QStringLiteral("/sample.cdl");
    });
    // The sample does not open, so the design, its modified flag, the kind and the kind tab stay
    // as they were.
    form->NewBtnClick();
    EXPECT_EQ(design(), before);
    EXPECT_TRUE(form->DesignModified);
    EXPECT_EQ(form->CurrentKindName, QStringLiteral("CD/DVD 라벨 (A4 2면, 큰 구멍)"));
    EXPECT_EQ(form->Tab_LabelKind->currentIndex(), 0);
    // The save question, the chooser and the refusal.
    EXPECT_EQ(boxes(), 3);
}

} // namespace

// ---- reopened and shown as saved -------------------------------------------

// One rule for the caption: the program's title, and the design's own file
// after it when it has one (saved, opened with the dialog or from the command
// line); a design opened by path (a sample) has none.
TEST_F(CdDesignFileTest, CaptionNamesTheDesignsOwnFileByOneRule)
{
    // The program's title comes from the shipped data, not from a fixed string.
    const QString title = DatText(QStringLiteral("Sorvane_Form"), QStringLiteral("MainTitle"));
    EXPECT_EQ(form->windowTitle(), title);
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40)->SetCaption(QStringLiteral("앨범"));
    form->DesignModified = true;
    const QString path = folder + QStringLiteral("/x.CDL");
    dialogAnswers << path;
    dialogs.push(plat::IDYES);
    ASSERT_EQ(form->SaveDesign(), TMainForm::SaveAnswer::Saved);
    // After a dialog save the caption is the title, two spaces and the path in parentheses.
    EXPECT_EQ(form->windowTitle(), title + QStringLiteral("  ( ") + path + QStringLiteral(" )"));
    // The title does not call a named design untitled.
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("제목 없음")));

    // Opened by path, the design has no file of its own: no stale name.
    ASSERT_TRUE(form->OpenCdDesign(path));
    EXPECT_EQ(form->windowTitle(), title);

    // From the command line: the user's file, named and saved to again.
    TMainForm started;
    started.CommandLineArguments = {path};
    started.Timer1Timer();
    EXPECT_EQ(started.CurrentFileName, path);
    EXPECT_EQ(started.windowTitle(), title + QStringLiteral("  ( ") + path + QStringLiteral(" )"));
}

// A background picture over side B's paper: after reopening, side B shows
// its disc and hole guides over it, as side A does.
TEST_F(CdDesignFileTest, ReopenedSideBShowsItsGuidesOverItsBackground)
{
    // Places a picture exactly covering the surface's paper box.
    const auto cover = [this](TQV_CDRForm *surface) {
        const QRect paper = surface->PaperBox()->BoundsRect();
        return place<TQV_DBImage>(surface, paper.left(), paper.top(), paper.width(), paper.height());
    };
    cover(form->ASide);
    cover(form->BSide);
    const QString path = folder + QStringLiteral("/both.cdl");
    ASSERT_TRUE(form->SaveCdDesign(path));
    // Another kind first, so the open through the dialog rebuilds both sides.
    ASSERT_TRUE(form->NewCdDesign(QStringLiteral("미니 CD 라벨 (A4 6면)")));
    dialogAnswers << path;
    form->OpenBtnClick();
    ASSERT_EQ(form->CurrentSurface, form->ASide);
    // The user presses B in the side chooser.
    form->CDRSelectForm->SpeedButton2Click();
    ASSERT_EQ(form->CurrentSurface, form->BSide);
    // Highest z-order index among the surface's pictures, or -1 when it has none.
    const auto topOfPictures = [](TQV_CDRForm *surface) {
        int top = -1;
        for (plat::GraphicControl *c : surface->controls())
            if (dynamic_cast<TQV_DBImage *>(c))
                top = std::max(top, c->ZOrderIndex());
        return top;
    };
    for (TQV_CDRForm *side : {form->ASide, form->BSide}) {
        SCOPED_TRACE(side == form->ASide ? "A" : "B");
        ASSERT_GE(topOfPictures(side), 0);
        // Every guide of the side must be visible and stacked above all of its pictures.
        for (TGuideShapes *guide : form->SurfaceGuides(side)) {
            EXPECT_TRUE(guide->Visible()) << guide->name().toStdString();
            EXPECT_GT(guide->ZOrderIndex(), topOfPictures(side)) << guide->name().toStdString();
        }
    }
}

// Writing over a file asks once, on every route that saves through the file
// dialog: the dialog's question or the save's own, never both.
TEST_F(CdDesignFileTest, WritingOverAFileAsksOnceOnEverySaveRoute)
{
    // The real file dialog replaces the fixture's queue, so the dialog's own overwrite question
    // can occur.
    form->FileDialogHandler = [](TMainForm *f, const FileDialogRequest &r) { return RunFileDialog(f, r); };
    place<TQV_TextEdit>(form->ASide, 10, 20, 120, 40)->SetCaption(QStringLiteral("앨범"));
    // Text of the save's own overwrite question, taken from the shipped data, used to count it
    // among the shown boxes.
    const QString overwrite = DatText(QStringLiteral("PrgMessage"), QStringLiteral("FileApply"));
    const QString design = folder + QStringLiteral("/exists.CDL");
    const QString list = folder + QStringLiteral("/songs.mpl");
    struct Route {
        const char *name;
        // typed is the name entered in the dialog and written the file that must end up rewritten.
        QString typed, written;
        std::function<void()> run;
    } routes[] = {
        {"저장 of an unnamed design", design, design,
         [&] {
             form->CurrentFileName.clear();
             form->DesignModified = false;
             form->SaveBtnClick();
         }},
        {"저장 with the name typed without its extension", folder + QStringLiteral("/exists"), design,
         [&] {
             form->CurrentFileName.clear();
             form->DesignModified = false;
             form->SaveBtnClick();
         }},
        {"다른 이름으로 저장", design, design,
         [&] {
             // A titled design saved under another name.
             form->CurrentFileName = folder + QStringLiteral("/titled.CDL");
             form->M_SaveasClick();
         }},
        {"플레이 리스트 저장", list, list,
         [] {
             // The play list form's save goes through the same file dialog route.
             TMPPlayListFrm playList;
             playList.SaveBtnClick();
         }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        // The target exists with "old", so every route meets an existing file.
        testenv::writeFile(route.written, "old");
        dialogs.clear();
        // Every box is answered Yes, including any overwrite question.
        dialogs.setResponder([](const plat::ShownDialog &) { return plat::IDYES; });
        int dialogAsked = 0;
        // The modal is the save dialog: the name is typed and accepted, and the helper returns how
        // often the dialog itself asked about overwriting.
        dialogs.pushModal([&](QDialog &d) { dialogAsked = savedialogtest::acceptSaveDialog(d, route.typed); });
        route.run();
        EXPECT_EQ(dialogs.pendingModals(), 0);
        int ownAsked = 0;
        for (const plat::ShownDialog &shown : dialogs.shown())
            ownAsked += shown.text == overwrite;
        // The overwrite is asked exactly once, either by the dialog or by the save.
        EXPECT_EQ(dialogAsked + ownAsked, 1) << "the dialog asked " << dialogAsked << ", the save " << ownAsked;
        EXPECT_NE(fileBytes(route.written), QByteArray("old")) << "not written";
        // The responder is removed so the next route starts with none.
        dialogs.setResponder({});
    }
}
