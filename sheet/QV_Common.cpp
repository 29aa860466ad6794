/*
 * Shared helpers for the sheet program. Length-prefixed stream I/O writes 32-bit little-endian
 * integers and strings encoded to ANSI, and every short read or write throws. Program options are
 * loaded from registry strings, with folder defaults under the user's folder, and each folder is
 * created on load. The file also holds zoom scaling with clamping, bitmap rotation and colour
 * keying, list splitting, and printer status and availability texts. GetPrinterInfo checks a name
 * against the caller's printer list before asking the printer provider.
 */
#include "sheet/QV_Common.h"

#include "platform/ComponentStream.h"
#include "platform/Convert.h"
#include "platform/TextCodec.h"
#include "platform/Dialogs.h"
#include "platform/Net.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/Paths.h"
#include "platform/PrinterList.h"
#include "sheet/QV_Commlib.h"
#include "sheet/Explbtn.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>

namespace {

QString invalidPrinterMessage()
{
    return QStringLiteral("프린터 이름이 올바르지 않습니다.");
}

QString withSlash(QString folder)
{
    // Both slash kinds count as a trailing separator; an empty folder stays empty so it never
    // becomes "/".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// A folder the program may write: the user's copy of a folder beside the program.
QString userSubFolder(const QString &name)
{
    // Every default option folder is resolved under plat::userFolder(), not the program folder.
    return withSlash(QDir(plat::userFolder()).filePath(name));
}

void ensureFolder(const QString &folder)
{
    // mkpath also creates missing parent folders; an empty path is skipped.
    if (!folder.isEmpty())
        QDir().mkpath(plat::toLocalPath(folder));
}

void writeAll(QIODevice &stream, const QByteArray &bytes)
{
    // A partial write throws instead of leaving a silently truncated record.
    if (stream.write(bytes) != bytes.size())
        throw plat::StreamWriteError::incomplete();
}

QByteArray readExactly(QIODevice &stream, qint64 count)
{
    QByteArray bytes = stream.read(count);
    // Fewer bytes than asked, including at end of stream, throw a read error.
    if (bytes.size() != count)
        throw plat::StreamReadError(QStringLiteral("Stream read error"));
    return bytes;
}

} // namespace

void WriteStreamInteger(QIODevice &stream, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    // Low byte first: 0x01020304 is written as the bytes 04 03 02 01.
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    writeAll(stream, QByteArray(bytes, 4));
}

void WriteStreamString(QIODevice &stream, const QString &text)
{
    // The length prefix counts the encoded bytes, not the characters of text.
    const QByteArray bytes = plat::encodeAnsi(text);
    WriteStreamInteger(stream, static_cast<int32_t>(bytes.size()));
    writeAll(stream, bytes);
}

int32_t ReadStreamInteger(QIODevice &stream)
{
    const QByteArray b = readExactly(stream, 4);
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData());
    // The top byte is widened to uint32_t before the 24-bit shift, so a value of 0x80 or more does
    // not shift into an int's sign bit.
    return static_cast<int32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (uint32_t(u[3]) << 24));
}

QString ReadStreamString(QIODevice &stream)
{
    const int32_t count = ReadStreamInteger(stream);
    // A negative count, or one past the end, is a damaged file: never allocate it.
    if (count < 0 || (!stream.isSequential() && count > stream.bytesAvailable()))
        throw plat::StreamReadError(QStringLiteral("Stream read error"));
    return plat::decodeAnsi(readExactly(stream, count));
}

bool OptionTextToBool(const QString &text, bool def)
{
    // "True" and "False" match in any letter case; otherwise a number decides, so "0" is false and
    // "2.5" is true; "yes" returns def.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v != 0.0 : def;
}

QString ProgramOptionFolder(const QString &name) { return userSubFolder(name); }

QString UserPicturesFolder()
{
    QString pictures = ReadRegString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("My Pictures"), HKEY_CURRENT_USER);
    if (pictures.isEmpty())
        pictures = withSlash(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    return pictures;
}

void LoadProgramOptions(TQV_Property &options, const QString &programKey)
{
    const QString key = QStringLiteral("Software\\VARNEX\\") + programKey;
    auto read = [&](const char *name) { return ReadRegString(key, QLatin1String(name), HKEY_LOCAL_MACHINE); };
    auto readBool = [&](const char *name, bool def) {
        const QString v = read(name);
        // An empty or missing registry value gives the default without being parsed.
        return v.isEmpty() ? def : OptionTextToBool(v, def);
    };
    auto readFolder = [&](const char *name, const QString &def) {
        const QString v = read(name);
        return v.isEmpty() ? def : v;
    };

    options.AutoSaveFlag = readBool("AutoSaveFlag", false);
    options.AutoSaveFolder = readFolder("AutoSaveFolder", userSubFolder(QStringLiteral("Data")));
    options.UndoMoveFlag = readBool("UndoMoveFlag", true);
    options.UndoCreateFlag = readBool("UndoCreateFlag", true);
    options.UndoModifyFlag = readBool("UndoModifyFlag", true);
    options.ImgFolderFlag = readBool("ImgFolderFlag", true);

    QString pictures = ReadRegString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("My Pictures"), HKEY_CURRENT_USER);
    if (pictures.isEmpty())
        pictures = withSlash(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    options.ImgFolder = readFolder("ImgFolder", pictures);
    options.ClipartFolderFlag = readBool("ClipartFolderFlag", true);
    options.ClipartFolder = readFolder("ClipartFolder", userSubFolder(QStringLiteral("ClipArt")));
    // A missing or non-integer count gives 5 files.
    options.OpenFileNum = plat::StrToIntDef(read("OpenFileNum").trimmed(), 5);

    // Folders read from the registry are created as well, not just the defaults.
    ensureFolder(options.AutoSaveFolder);
    ensureFolder(options.ImgFolder);
    ensureFolder(options.ClipartFolder);
}

int UnscaleByZoom(int zoom, int value)
{
    // Zoom 0 returns the value unscaled. At zoom 200 a value of 50 becomes 25; the 64-bit product
    // avoids overflow and ClampToInt bounds the result.
    return zoom == 0 ? value : plat::ClampToInt(int64_t(value) * 100 / zoom);
}

int ScaleByZoom(int a, int b)
{
    // The inverse of UnscaleByZoom: 50 at zoom 200 becomes 100.
    return plat::ClampToInt(int64_t(a) * b / 100);
}

bool ObjectBoundsInRange(const QRect &bounds)
{
    // Width and height are held to the same limit as the corner coordinates.
    const auto in = [](int v) { return v >= -kMaxObjectCoordinate && v <= kMaxObjectCoordinate; };
    return in(bounds.left()) && in(bounds.top()) && in(bounds.width()) && in(bounds.height());
}

plat::Component *FindComponentByName(const plat::Component *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    plat::Component *found = nullptr;
    // The loop does not stop at the first hit, so with duplicate names the last component wins.
    for (plat::Component *c : owner->components())
        if (c->name() == name)
            found = c;
    return found;
}

double PixelsToMM(double pixels)
{
    // 96 dpi is used when there is no screen; 96 pixels at 96 dpi give 25.4 mm.
    double dpi = 96.0;
    if (auto *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    return pixels * 25.4 / dpi;
}

void RotateBitmap90(const QImage &source, QImage &destination, bool clockwise)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    // The destination has width and height swapped; the conversion to RGB888 gives 3 bytes per
    // pixel, which the offsets below rely on.
    destination = QImage(h, w, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        const uchar *line = src.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Clockwise, source pixel (0,0) lands at (h-1, 0), so the top-left corner moves to the
            // top-right; counter-clockwise it lands at (0, w-1).
            const int dx = clockwise ? h - 1 - y : y;
            const int dy = clockwise ? x : w - 1 - x;
            uchar *d = destination.scanLine(dy) + dx * 3;
            const uchar *s = line + x * 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

QImage WithTransparentColor(const QImage &image, QRgb color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The alpha of the key and of each pixel is ignored; a matching pixel becomes 0, that is fully
    // transparent black.
    color &= 0x00FFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == color)
                line[x] = 0;
    }
    return out;
}

void SplitToList(const QString &separator, QString text, QStringList &list)
{
    if (separator.isEmpty()) {
        if (!text.trimmed().isEmpty())
            list.append(text.trimmed());
        return;
    }
    int p;
    // Pieces between separators are kept even when empty: "a,,b" gives "a", "" and "b", while a
    // trailing "a," gives only "a".
    while ((p = text.indexOf(separator)) >= 0) {
        list.append(text.left(p).trimmed());
        text = text.mid(p + separator.size()).trimmed();
    }
    if (!text.trimmed().isEmpty())
        list.append(text.trimmed());
}

bool IsInternetConnected()
{
    return plat::isInternetConnected();
}

bool DownloadFile(const QString &url, const QString &fileName, const plat::DownloadOptions &options)
{
    // fileName is converted to a local path; url is passed on unchanged.
    return plat::downloadFile(url, plat::toLocalPath(fileName), nullptr, options);
}

bool OpenProgramFile(const QString &fileName)
{
    const QString shown = withSlash(plat::programFolder()) + fileName;
    // The file is looked up in the program folder ignoring letter case; the message shows the name
    // as given.
    const QString path = plat::findNoCase(plat::programFolder(), plat::toLocalPath(fileName));
    if (path.isEmpty()) {
        plat::ShowMessage(shown + QStringLiteral(" 파일을 찾을 수 없습니다."));
        return false;
    }
    return plat::shellOpen(path);
}

QString PrinterDescriptionText(const QString &printerName)
{
    return plat::isPdfFilePrinter(printerName) ? QStringLiteral("인쇄 내용을 PDF 파일로 저장합니다.") : QString();
}

QString PrinterListNote(const QStringList &printers)
{
    // all_of is true for an empty list, so having no printers at all also produces the PDF-only
    // note.
    if (!std::all_of(printers.begin(), printers.end(), plat::isPdfFilePrinter))
        return QString();
    // The provider's reason, when it gives one, tells an unreadable printer list apart from an
    // empty one.
    const QString reason = plat::printerProvider()->unavailableReason();
    return reason.isEmpty() ? QStringLiteral("설치된 프린터가 없어 PDF 파일로만 인쇄할 수 있습니다.")
                            : QStringLiteral("프린터 목록을 받을 수 없어 PDF 파일로만 인쇄할 수 있습니다: ") + reason;
}

QStringList ComboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QString PrinterStatusText(uint32_t status)
{
    // In the order of the status bits.
    static const char *const words[] = {
        "일시 중지됨", "오류", "삭제 대기 중", "용지 걸림", "용지 없음", "수동 급지 대기", "용지 문제",
        "오프라인", "데이터 전송 중", "사용 중", "인쇄 중", "출력 용지함 가득 참", "인쇄 작업을 받지 않음",
        "기다리는 중", "처리 중", "준비 중", "예열 중", "토너 부족", "토너 없음", "페이지를 인쇄할 수 없음",
        "사용자 조치 필요", "메모리 부족", "덮개 열림", "상태를 알 수 없음", "절전 모드",
    };
    QStringList shown;
    // Bit i selects words[i]; bits past the table are ignored. Status 0x3 yields the first two
    // words joined by ", ", and 0 yields the idle text.
    for (int bit = 0; bit < int(std::size(words)); ++bit)
        if (status & (1u << bit))
            shown << QString::fromUtf8(words[bit]);
    return shown.isEmpty() ? QStringLiteral("대기상태") : shown.join(QStringLiteral(", "));
}

plat::PrinterStatusInfo GetPrinterInfo(const QString &printerName, TPrinterType &info, const QStringList &printers)
{
    // An empty name returns a default-constructed result without showing a message.
    if (printerName.isEmpty())
        return {};
    // The name must appear in the list the caller shows, not just in the provider's list.
    if (!printers.contains(printerName)) {
        plat::ShowMessage(invalidPrinterMessage());
        return {};
    }
    const plat::PrinterStatusInfo st = plat::printerProvider()->printerInfo(printerName);
    if (!st.ok) {
        // The list may be older than the printer: one gone since is named as such.
        const bool gone = !plat::printerProvider()->printerNames().contains(printerName);
        plat::ShowMessage(gone ? invalidPrinterMessage() : QStringLiteral("프린터 정보를 읽을 수 없습니다."));
        return st;
    }
    // info is filled only on success; on failure its fields keep their old values.
    info.DriverName = st.driver;
    info.PortName = st.port;
    info.Status = PrinterStatusText(st.statusCode);
    return st;
}

void ResetToolButtons(QWidget *panel)
{
    if (!panel)
        return;
    // Only direct children are visited; a TExplBtn gets image state 0 instead of going through the
    // QToolButton branch.
    for (QObject *child : panel->children()) {
        if (auto *button = qobject_cast<TExplBtn *>(child))
            button->SetImageState(0);
        else if (auto *tool = qobject_cast<QToolButton *>(child))
            tool->setDown(false);
    }
}
