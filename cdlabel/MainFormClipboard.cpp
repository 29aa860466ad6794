// Cut, copy and paste of design objects through the clip file Temp\CopyObj.obx
// of the per-user folder (never the system clipboard); it outlasts the run,
// so a copy can be pasted after the next start.
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/MainForm.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sorvane {

QString TMainForm::ClipFilePath() const
{
    return plat::userFolder() + QStringLiteral("/Temp/CopyObj.obx");
}

QString TMainForm::ClipZoomPath() const
{
    return plat::userFolder() + QStringLiteral("/Temp/CopyObj.zom");
}

bool TMainForm::CopyCdSelection()
{
    // An edit ends first: its box, selected again, is what is copied.
    CommitInPlaceEdit();
    QDir().mkpath(QFileInfo(ClipFilePath()).absolutePath());
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Each object is written as it stands at 100 %: a paste at any zoom puts
    // it back exactly where it stood, as a shown zoom's rounding would not.
    const QList<plat::GraphicControl *> selected = Selection();
    TQV_CDRForm::AtHundredPercent(selected, [&] { CdDesignFile::WriteObjectList(stream, selected); });
    QSaveFile out(ClipFilePath());
    if (out.open(QIODevice::WriteOnly) && out.write(stream.data()) == stream.data().size() && out.commit()) {
        // Without it a paste takes the clip as copied at the zoom shown.
        QSaveFile note(ClipZoomPath());
        if (!note.open(QIODevice::WriteOnly) || note.write(QByteArray::number(100)) < 0 || !note.commit())
            QFile::remove(ClipZoomPath());
        return true;
    }
    plat::MessageBox(QStringLiteral("개체를 기록할 수 없어 복사하지 못했습니다."), windowTitle(),
                     plat::MB_OK | plat::MB_ICONWARNING, this);
    return false;
}

bool TMainForm::PasteCdSelection()
{
    if (!CurrentSurface)
        return false;
    QFile in(ClipFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    CdDesignFile::ObjectList objects;
    if (!CdDesignFile::ReadClip(in.readAll(), objects)) {
        plat::MessageBox(QStringLiteral("복사해 둔 개체를 읽을 수 없습니다."), windowTitle(),
                         plat::MB_OK | plat::MB_ICONWARNING, this);
        return false;
    }
    if (objects.empty())
        return false;
    // At the places on the paper they were copied from and at their size
    // there, unselected.
    int copiedZoom = CurrentSurface->ZoomPercent();
    QFile note(ClipZoomPath());
    if (note.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int zoom = note.read(16).trimmed().toInt(&ok);
        if (ok && zoom > 0 && zoom <= 1000)
            copiedZoom = zoom;
    }
    placeRead(CurrentSurface, objects, copiedZoom);
    DesignModified = true;
    return true;
}

void TMainForm::CopyBtnClick()
{
    CopyCdSelection();
}

void TMainForm::CutBtnClick()
{
    // Nothing is deleted unless the copy was written.
    if (CopyCdSelection())
        deleteSelectionStep();
}

void TMainForm::PasteBtnClick()
{
    UndoableCdEdit(Options.UndoCreateFlag, [this] {
        const bool pasted = PasteCdSelection();
        BringGuidesToFront();
        return pasted;
    });
}

} // namespace sorvane
