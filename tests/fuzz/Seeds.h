#pragma once
// The seed writer (fuzz_seeds): every seed is written below one folder, as
// <harness>/<name>, and then copied into the corpus or compared with it.
#include <QByteArray>
#include <QString>

// The folder the seeds are written below.
QString seedRoot();
// Writes a file, its folder made.
void writeSeedFile(const QString &path, const QByteArray &bytes);
void seed(const QString &harness, const QString &name, const QByteArray &bytes);
// A seed whose writer puts the time or bytes of memory in it: a corpus file
// of that name is kept as it is.
void markStamped(const QString &relative);
// A folder for files that are not seeds.
QString scratchDir();

void listSeeds();
