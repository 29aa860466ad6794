#pragma once
// The main window made with a test stock: a fixture shared by the main
// window's tests.
#include "designer/MainForm.h"

#include "objects/QV_TextEdit.h"

#include "common/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "sheet/LabelSize.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_WorkSpace.h"
#include "sheet/WorkLabel.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace mainformtest {

using namespace startuptest;


const QByteArray kLabelDat =
    "[MenuCaption]\nMainForm=Vellora test\n"
    "[ButtonHint]\nNewBtn=new label\nGrdtBtn=gradient\n"
    "[MainMessage]\nStatusLabelCaption=Stock\nStatusLabelNo=Labels\nStatusRow=rows\nStatusColume=columns\n"
    "StatusLabelNum=pcs\nFileSave=Save?\nFileSaveCaption=Save\nZoomRange=Out of range\n"
    "[IndexAudioLabel]\nIndexAudioLabel=,V1110,V1111,V1112,V1120,\nV1110=13,15,62.9,16.7,0,1\n"
    "V1120=2,6,22,9,2,0.5\n"
    "[Spectype]\nSpecName=spec\ntype=db\n";

struct Stock {
    QString code = QStringLiteral("V3200");
    double width = 2.0, height = 1.0; // inches
    float hs = 0.125f, vs = 0.0f;
    int columns = 3, rows = 2;
};

// The new-job dialog stand-in: answers with a stock built by hand.
class StubNewJob : public NewJobSeam {
public:
    StubNewJob(Stock s, bool confirm, QList<bool> *firstRuns, int *runs = nullptr)
        : m_s(s), m_confirm(confirm), m_firstRuns(firstRuns), m_runs(runs) {}
    bool Execute(bool firstRun) override
    {
        if (m_firstRuns)
            m_firstRuns->append(firstRun);
        if (m_runs)
            ++*m_runs;
        return m_confirm;
    }
    bool GetSelectedLabelSize(TQV_LabelSize &l) override
    {
        l.SetLabelCode(m_s.code);
        l.SetPaper(QStringLiteral("A4"));
        l.SetLabelKindType(QStringLiteral("Address"));
        l.SetWidth(m_s.width);
        l.SetHeight(m_s.height);
        l.SetHorizSpace(m_s.hs);
        l.SetVertSpace(m_s.vs);
        l.SetColumns(uint16_t(m_s.columns));
        l.SetRows(uint16_t(m_s.rows));
        l.SetColor(plat::clWhite);
        return true;
    }

private:
    Stock m_s;
    bool m_confirm;
    QList<bool> *m_firstRuns;
    int *m_runs;
};

class NamedObject : public plat::GraphicControl {
public:
    explicit NamedObject(QString cls = QStringLiteral("TQV_TextEdit")) : m_cls(std::move(cls)) {}
    QString className() const override { return m_cls; }

private:
    QString m_cls;
};

// The black box newBoxedSheetMM puts in every label from the master page, in
// mm: its corner this far in from the label's, its width and height.
constexpr double kMasterBoxIn = 8 * 25.4 / 96, kMasterBoxW = 24 * 25.4 / 96, kMasterBoxH = 16 * 25.4 / 96;

class MainFormTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        put(QStringLiteral("Label.Dat"), kLabelDat);
        SetProgramFiles(QStringLiteral("Label.Dat"));
        form = std::make_unique<TMainForm>();
        form->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
    }
    void TearDown() override
    {
        form.reset();
        StartupFixture::TearDown();
        ProgramFolder.clear();
        IniFileName.clear();
    }
    void newSheet(Stock s = {})
    {
        form->NewJobDialogFactory = [s, this](TMainForm *) {
            return std::make_unique<StubNewJob>(s, true, &firstRuns);
        };
        form->newBtnClick();
        ASSERT_NE(form->WorkLabel(), nullptr);
    }
    // A new sheet of a stock given in mm (page, columns and rows, margins,
    // label size, gaps), every label holding the master page's black box.
    void newBoxedSheetMM(double pageW, double pageH, int columns, int rows, double left, double top, double width,
                         double height, double hs, double vs, const QString &code = QStringLiteral("V3200"))
    {
        Stock stock;
        stock.code = code;
        stock.width = width / 25.4;
        stock.height = height / 25.4;
        stock.hs = float(hs / 25.4);
        stock.vs = float(vs / 25.4);
        stock.columns = columns;
        stock.rows = rows;
        newSheet(stock);
        TQV_LabelSize &l = *form->WorkLabel()->LabelSize();
        l.SetPageWidth(pageW / 25.4);
        l.SetPageHeight(pageH / 25.4);
        l.SetLeftMargin(float(left / 25.4));
        l.SetTopMargin(float(top / 25.4));
        auto *box = new TQV_TextEdit(form.get());
        box->SetParent(form->MasterPageControl->Panel(0, 0));
        box->SetBounds(8, 8, 24, 16);
        box->Brush().SetColor(plat::clBlack);
        box->SetTransparent(false);
    }
    plat::ControlContainer *panel(int page, int index) const
    {
        return form->LabelPageControl->Panel(page, index);
    }
    plat::ControlContainer *content() const { return form->WorkSpace->Content(); }
    // The objects of class T on the work space, in z-order.
    template <class T>
    QList<T *> objectsOf() const
    {
        QList<T *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (auto *o = dynamic_cast<T *>(c))
                list << o;
        return list;
    }
    // Label.Dat as the window reads it (the user's copy comes first).
    void putLabelDat(const QByteArray &content)
    {
        put(QStringLiteral("Label.Dat"), content);
        for (const QString &name : QDir(user).entryList({QStringLiteral("Label.Dat")}, QDir::Files))
            testenv::writeFile(user + QLatin1Char('/') + name, content);
    }
    void typeZoom(const QString &text) { form->ZoomPercentBox->setEditText(text); }
    void pressEnter()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form->ZoomPercentBox->lineEdit(), &press);
    }

    plat::DialogScript script;
    QList<bool> firstRuns;
    std::unique_ptr<TMainForm> form;
};

// A new sheet on the window shown as the running program has it (the first
// action has run), undo snapshots counted, mouse events sent to the work
// space's surface.
class ShownMainFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        newSheet();
        form->FirstStart = false;
        form->show();
        form->UndoSnapshotHandler = [this](TMainForm *) { ++undoCalls; };
        form->Modified = false;
    }
    QWidget *surface() const { return content()->widget(); }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), QPointF(surface()->mapToGlobal(p)), button, buttons, mods);
        QCoreApplication::sendEvent(surface(), &e);
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(p, mods);
        release(p, mods);
    }
    // An object of class T on the work space with the window's handlers.
    template <class T>
    T *addObject(QRect r)
    {
        auto *o = new T(form.get());
        o->SetParent(content());
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
        form->WireObject(o);
        return o;
    }

    int undoCalls = 0;
};

} // namespace mainformtest
