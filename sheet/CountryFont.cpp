/*
 * Finds the font character set for the configured country and caches it. readCountryCharset takes
 * a choice from the registry CountryName and lets a CharSet entry in formlang.dat override it.
 * GetCountryCharset keeps that result in one static cache together with FileStamps of the registry
 * file, formlang.dat, the program folder and the user folder, and reads again only when a path or
 * a stamp differs. While a CountryCharsetBatch lives on the calling thread, only the first lookup
 * compares the stamps; later ones return the cached value directly.
 */
#include "sheet/CountryFont.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "sheet/QV_Commlib.h"

#include <QFile>

#include <sys/stat.h>

namespace {

plat::FontCharset readCountryCharset()
{
    // When the key cannot be opened the name stays "Kor", which gives DEFAULT_CHARSET; a key
    // without CountryName yields an empty name, which matches no case and keeps HANGEUL_CHARSET.
    QString country = QStringLiteral("Kor");
    if (auto key = plat::RegistryKey::open(plat::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tessamont"), true))
        country = key->readString(QStringLiteral("CountryName")).value_or(QString());

    plat::FontCharset charset = plat::HANGEUL_CHARSET;
    const QString lower = country.toLower();
    if (lower == QLatin1String("kor") || lower == QLatin1String("eng"))
        charset = plat::DEFAULT_CHARSET;
    else if (lower == QLatin1String("cha"))
        charset = plat::CHINESEBIG5_CHARSET;
    else if (lower == QLatin1String("jap"))
        charset = plat::SHIFTJIS_CHARSET;

    // A CharSet that is empty or "0" leaves the registry's choice; any other text is passed to
    // CharsetFromName.
    const QString iniCharset = ReadIniText(ProgramFolder + QStringLiteral("formlang.dat"),
                                           QStringLiteral("FontName"), QStringLiteral("CharSet"));
    if (iniCharset.isEmpty() || iniCharset == QLatin1String("0"))
        return charset;
    return CharsetFromName(iniCharset);
}

// What tells whether a file or folder changed: its identity, size and time.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long sec = 0, nsec = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    FileStamp s;
    struct stat st {};
    // On an empty path or a failed stat the stamp keeps its defaults with exists false, so a file
    // that appears or vanishes still compares unequal.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.sec = st.st_mtim.tv_sec;
    s.nsec = st.st_mtim.tv_nsec;
    return s;
}

// The character set as last read, with the files it came from. It holds
// while the registry file, formlang.dat and the folders that may hold another
// copy of it are unchanged.
struct CharsetCache {
    bool valid = false;
    plat::FontCharset charset = plat::DEFAULT_CHARSET;
    QString programFolder, registryPath, iniPath, userFolder;
    FileStamp registry, ini, programDir, userDir;

    bool holds(const QString &program, const QString &registryFile) const
    {
        return valid && program == programFolder && registryFile == registryPath
               && stampOf(registryPath) == registry && stampOf(iniPath) == ini
               && stampOf(programFolder) == programDir && stampOf(userFolder) == userDir;
    }
};

thread_local int g_batches = 0;
thread_local bool g_checkedInBatch = false;

} // namespace

CountryCharsetBatch::CountryCharsetBatch()
{
    // Only the outermost of nested batches clears the flag, so the first GetCountryCharset inside
    // it compares the stamps again.
    if (g_batches++ == 0)
        g_checkedInBatch = false;
}

CountryCharsetBatch::~CountryCharsetBatch()
{
    --g_batches;
}

plat::FontCharset GetCountryCharset()
{
    static CharsetCache cache;
    if (g_batches > 0 && g_checkedInBatch && cache.valid)
        return cache.charset;
    // Outside a batch this leaves the flag false, so every call compares the stamps.
    g_checkedInBatch = g_batches > 0;
    const QString registryFile = plat::registryFile(plat::HKEY_LOCAL_MACHINE);
    if (cache.holds(ProgramFolder, registryFile))
        return cache.charset;
    // Marked invalid while the fields are rewritten; it turns valid again only after all four
    // stamps are taken.
    cache.valid = false;
    const plat::FontCharset charset = readCountryCharset();
    cache.charset = charset;
    cache.programFolder = ProgramFolder;
    cache.registryPath = registryFile;
    cache.iniPath = plat::readPath(ProgramFolder + QStringLiteral("formlang.dat"));
    cache.userFolder = plat::userFolder();
    cache.registry = stampOf(cache.registryPath);
    cache.ini = stampOf(cache.iniPath);
    cache.programDir = stampOf(cache.programFolder);
    cache.userDir = stampOf(cache.userFolder);
    cache.valid = true;
    return charset;
}
