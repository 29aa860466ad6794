#pragma once
// A program folder of the benchmark's own holding the shipped Sorvane.Dat,
// with the program files and the per-user folder pointed at it.
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct SorvaneBenchFolder {
    QTemporaryDir dir;
    SorvaneBenchFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        QFile::copy(QStringLiteral(VL_SOURCE_DIR "/data/Sorvane.Dat"), dir.filePath(QStringLiteral("Sorvane.Dat")));
        plat::setProgramFolder(dir.path());
        qputenv("VELLORA_USER_DIR", dir.filePath(QStringLiteral("user")).toUtf8());
        SetProgramFiles(QStringLiteral("Sorvane.Dat"));
    }
};
