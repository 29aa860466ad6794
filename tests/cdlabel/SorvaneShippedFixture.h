#pragma once
// A program folder holding the shipped Sorvane.Dat, formlang.dat and
// RESOURCE.DLL, with the program files pointed at it and boxes scripted.
#include "cdlabel/CdCommon.h"
#include "cdlabel/MainForm.h"
#include "desktop/ObjectRecord.h"
#include "common/StartupTestUtil.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Metafile.h"
#include "platform/Net.h"
#include "platform/ResourceBundle.h"
#include "sheet/Handles1.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>

#include <memory>

// A 30 x 10 metafile holding a red box.
inline plat::Metafile SmallMetafile()
{
    plat::Metafile mf;
    QPicture drawing;
    {
        QPainter p(&drawing);
        p.fillRect(0, 0, 30, 10, Qt::red);
    }
    mf.setPicture(drawing);
    mf.SetWidth(30);
    mf.SetHeight(10);
    return mf;
}

// "Class left,top widthxheight" of each recorded object on a surface, in
// child order: as shown, or where it lies on the paper at 100 %.
enum class Where { Shown, OnPaper };
inline QStringList objectsOf(const sorvane::TQV_CDRForm *surface, Where where = Where::Shown)
{
    QStringList list;
    for (const plat::GraphicControl *c : surface->controls())
        if (sorvane::CdRecordCode(*c)) {
            const QRect r = where == Where::Shown ? c->BoundsRect() : surface->ObjectRect100(c);
            list << QStringLiteral("%1 %2,%3 %4x%5")
                        .arg(c->className())
                        .arg(r.left())
                        .arg(r.top())
                        .arg(r.width())
                        .arg(r.height());
        }
    return list;
}

// A rectangle dragged with the rectangle tool on the current surface.
inline void dragRectangle(sorvane::TMainForm &w, QPoint from, QPoint to)
{
    w.RectBtnClick();
    w.CDRWorkSpaceMouseDown(w.CurrentSurface, plat::mbLeft, 0, from.x(), from.y());
    w.CDRWorkSpaceMouseUp(w.CurrentSurface, plat::mbLeft, 0, to.x(), to.y());
}

class SorvaneShipped : public startuptest::StartupFixture {
protected:
    void SetUp() override
    {
        for (const char *name : {"Sorvane.Dat", "formlang.dat"})
            ASSERT_TRUE(QFile::copy(testenv::sourcePath(QStringLiteral("data/") + QLatin1String(name)),
                                    program + QLatin1Char('/') + QLatin1String(name)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VL_RESOURCE_DLL), program + QStringLiteral("/RESOURCE.DLL")));
        QDir(program).mkpath(QStringLiteral("img"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VL_SORVANE_INTRO_JPG), program + QStringLiteral("/img/intro.jpg")));
        plat::ResourceBundle::close();
        SetProgramFiles(QStringLiteral("Sorvane.Dat"));
        plat::setInternetConnectedOverride(false);
        // The program registers its stream classes at start; designs opened
        // here go through the same readers.
        RegisterStreamClasses();
    }
    void TearDown() override
    {
        plat::setInternetConnectedOverride(std::nullopt);
        plat::setIniReadObserver(nullptr);
        plat::ResourceBundle::close();
        ProgramFolder.clear();
        IniFileName.clear();
    }
    // Records every read of Sorvane.Dat and formlang.dat from now on; a key
    // that is not there goes into missingKeys as "file [section] key".
    void watchKeys()
    {
        keyReads = 0;
        missingKeys.clear();
        plat::setIniReadObserver([this](const QString &path, const QString &section, const QString &key, bool found) {
            const QString file = QFileInfo(path).fileName();
            if (file.toLower() != QLatin1String("sorvane.dat") && file.toLower() != QLatin1String("formlang.dat"))
                return;
            ++keyReads;
            if (!found && !section.isEmpty())
                missingKeys << file + QStringLiteral(" [") + section + QStringLiteral("] ") + key;
        });
    }

    std::string keyReport() const { return missingKeys.join(QLatin1Char('\n')).toStdString(); }

    plat::DialogScript dialogs;
    int keyReads = 0;
    QStringList missingKeys;
};

// Sorvane's main window with the first disc product laid out (side A current).
class SorvaneDiscForm : public SorvaneShipped {
protected:
    void SetUp() override
    {
        SorvaneShipped::SetUp();
        form = std::make_unique<sorvane::TMainForm>();
        ASSERT_TRUE(form->ChooseKind(ReadIniString(IniFileName, QStringLiteral("LabelCode"), QStringLiteral("7"))));
        ASSERT_EQ(form->CurrentSurface, form->ASide);
    }
    void TearDown() override
    {
        form.reset();
        SorvaneShipped::TearDown();
    }

    // An object of the window on side A.
    template <class T>
    T *place(int left, int top, int width, int height)
    {
        auto *o = new T(form.get());
        o->SetParent(form->ASide);
        o->SetBounds(left, top, width, height);
        return o;
    }
    // The frame holds exactly these objects, in this order.
    void select(const QList<plat::GraphicControl *> &objects)
    {
        form->ReleaseSelection();
        for (plat::GraphicControl *o : objects)
            form->StretchHandle1->Attach(o);
    }

    std::unique_ptr<sorvane::TMainForm> form;
};
