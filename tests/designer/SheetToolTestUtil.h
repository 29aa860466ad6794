/*
 * Builds the shown main window for tests and drives it the way a user would. SetUp loads program
 * files that carry extra messages, registers the stream classes, creates the form with a new sheet
 * and clears its modified flag. The helpers then add gradient objects and record undo snapshots,
 * list the design objects on the content, trigger undo and redo, and send mouse events to the
 * sheet tool window's cells to click, drag and open popup items. The snapshot files written
 * meanwhile can be listed by name.
 */
#pragma once
// The main window shown with its own undo unit (snapshots really written)
// and the sheet tool window's cells driven by mouse events.
#include "MainFormTestUtil.h"

#include "desktop/ObjectRecord.h"
#include "designer/prvLabelWork_Frm.h"
#include "objects/QV_Gradient.h"
#include "platform/Paths.h"

#include <QAction>
#include <QDir>
#include <QMouseEvent>

namespace mainformtest {

// The shown window with its own undo unit (snapshots really written).
class UndoFixture : public MainFormTest {
protected:
    void SetUp() override
    {
        // The fixture's window, with the messages these commands show.
        StartupFixture::SetUp();
        QByteArray dat = kLabelDat;
        // The messages go straight after the section header line so that they fall inside that
        // section; without that exact header line in the data, replace changes nothing.
        dat.replace("[MainMessage]\n", "[MainMessage]\nCopyError=bound objects are not copied\n"
                                        "DeletePage=Delete the page?\nDeletePageCaption=Delete page\n");
        put(QStringLiteral("Label.Dat"), dat);
        SetProgramFiles(QStringLiteral("Label.Dat"));
        RegisterStreamClasses(); // as the program does at start-up
        form = std::make_unique<TMainForm>();
        form->QV_WorkSpace1->SetBounds(20, 20, 800, 600);
        newSheet();
        form->FirstStart = false;
        form->show();
        // Cleared last, so each test starts from an unmodified document whatever the steps above
        // changed.
        form->Modified = false;
    }
    TQV_Gradient *add(QRect r)
    {
        auto *o = new TQV_Gradient(form.get());
        o->SetParent(content());
        o->SetBounds(r.left(), r.top(), r.width(), r.height());
        form->WireObject(o);
        return o;
    }
    // Change i: one more object, recorded.
    void change(int i)
    {
        // For example, change(3) puts a 20 by 20 object at x 30, y 10, so each i gets its own
        // place before the snapshot is taken.
        add(QRect(10 * i, 10, 20, 20));
        form->TakeUndoSnapshot();
    }
    QList<plat::GraphicControl *> shown() const
    {
        QList<plat::GraphicControl *> list;
        for (plat::GraphicControl *c : content()->controls())
            if (form->IsDesignObject(c))
                list << c;
        return list;
    }
    int count() const { return int(shown().size()); }
    void undo() { form->muUndo->trigger(); }
    void redo() { form->muRedo->trigger(); }
    TprvLabelWorkForm *tool() const { return form->prvLabelWorkForm; }
    void cellMouse(TCellShape *cell, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                   QPoint at = {3, 3})
    {
        QMouseEvent e(type, QPointF(at), QPointF(cell->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
        QCoreApplication::sendEvent(cell, &e);
    }
    void clickCell(int n)
    {
        TCellShape *cell = tool()->Cell(n);
        ASSERT_NE(cell, nullptr);
        cellMouse(cell, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
        cellMouse(cell, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
    }
    // Drags cell `from` onto cell `to` (Ctrl held: a copy).
    void dragCell(int from, int to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        TCellShape *a = tool()->Cell(from), *b = tool()->Cell(to);
        // Cell b's point (3, 3) is expressed in a's coordinates, because every event of the drag
        // is sent to a, where the press began.
        const QPoint over = a->mapFromGlobal(b->mapToGlobal(QPoint(3, 3)));
        cellMouse(a, QEvent::MouseButtonPress, Qt::LeftButton, mods);
        QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(a->mapToGlobal(over)), Qt::NoButton,
                         Qt::LeftButton, mods);
        QCoreApplication::sendEvent(a, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(over), QPointF(a->mapToGlobal(over)), Qt::LeftButton,
                       Qt::NoButton, mods);
        QCoreApplication::sendEvent(a, &up);
    }
    void popup(int n, QAction *TprvLabelWorkForm::*item)
    {
        // The right press comes before the action is triggered through the member pointer, not by
        // clicking in the shown menu.
        cellMouse(tool()->Cell(n), QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier);
        (tool()->*item)->trigger();
    }
    QStringList snapshotFiles() const
    {
        QStringList l = QDir(plat::instanceTempFolder()).entryList({QStringLiteral("reun*.tmp")}, QDir::Files);
        // Sorted so that the list follows the file names in order.
        l.sort();
        return l;
    }
};

} // namespace mainformtest
