#pragma once
// Plain routines shared by many windows of both programs: program options,
// stream primitives of document files, zoom arithmetic, component lookup,
// printer information, downloads, pictures and text splitting.
#include "platform/Component.h"
#include "platform/Net.h"
#include "platform/PrinterList.h"

#include <QIODevice>
#include <QImage>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// Program options, kept under HKLM "Software\VARNEX\<program key>".
struct TQV_Property {
    bool AutoSaveFlag = false;
    QString AutoSaveFolder;
    bool UndoMoveFlag = true;
    bool UndoCreateFlag = true;
    bool UndoModifyFlag = true;
    bool ImgFolderFlag = true;
    QString ImgFolder;
    bool ClipartFolderFlag = true;
    QString ClipartFolder;
    int OpenFileNum = 5;
};

// Driver name, port name and status text of a printer.
struct TPrinterType {
    QString DriverName;
    QString PortName;
    QString Status;
};

// Fills the options from the registry; missing values take their defaults and
// the three folders are created when they do not exist.
void LoadProgramOptions(TQV_Property &options, const QString &programKey);
// The default folders of the options: a folder the program may write (the
// user's copy of a folder beside the program, "Data" or "ClipArt"), and the
// user's picture folder.
QString ProgramOptionFolder(const QString &name);
QString UserPicturesFolder();

// Boolean text as the options store keeps it: "True"/"False" in any case, or a
// number (0 false, anything else true). Other text gives def.
bool OptionTextToBool(const QString &text, bool def);

// Stream primitives of document, clipboard and undo files (little-endian):
// an integer is 4 bytes; a string is a 4-byte byte count and the bytes. Text
// is written as CP949 where it can be, else UTF-8, and read back either way.
// Writes throw plat::StreamWriteError when the device refuses them; reads throw
// plat::StreamReadError when the bytes run short or a count is negative or
// larger than what is left.
void WriteStreamString(QIODevice &stream, const QString &text);
void WriteStreamInteger(QIODevice &stream, int32_t value);
int32_t ReadStreamInteger(QIODevice &stream);
QString ReadStreamString(QIODevice &stream);

// value * 100 div zoom: the value at 100 % from a zoomed one. Both work in
// 64 bits; a result beyond an int is held at its nearest end.
int UnscaleByZoom(int zoom, int value);
// a * b div 100.
int ScaleByZoom(int a, int b);

// Most an object's left, top, width or height may be, either way, in
// pixels at 100 % (more than the largest sheet); readers of objects refuse
// bounds beyond, so that scaling them by the zoom stays inside an int.
constexpr int kMaxObjectCoordinate = 1000000;
bool ObjectBoundsInRange(const QRect &bounds);

// The owned component whose name equals the text exactly; the last one when
// several do; nullptr when none does.
plat::Component *FindComponentByName(const plat::Component *owner, const QString &name);

// pixels * 25.4 / the screen's pixels per inch.
double PixelsToMM(double pixels);

// Turns a picture by 90 degrees into a 24-bit picture.
void RotateBitmap90(const QImage &source, QImage &destination, bool clockwise);
// The picture (32-bit ARGB) with every pixel of the colour's RGB made fully
// transparent.
QImage WithTransparentColor(const QImage &image, QRgb color);

// Driver, port and status text of a printer of the list the caller already
// has (its conditions in words, e.g. "일시 중지됨", "대기상태" without any).
// Nothing for an empty name; a name not in the list and other failures show
// a message and leave the record as it was. Returns what the print system
// said, ok false when it was not asked or failed.
plat::PrinterStatusInfo GetPrinterInfo(const QString &printerName, TPrinterType &info, const QStringList &printers);
// The status text of a status code, as GetPrinterInfo gives it.
QString PrinterStatusText(uint32_t status);
// What a print dialog's "설명" line says of a printer list entry: what the PDF
// file entry does (nothing for a printer).
QString PrinterDescriptionText(const QString &printerName);
// Why the printer list (as the caller got it from the print system) offers
// nothing but the PDF file entry (the system's reason, or that none is
// installed); empty when it lists printers.
QString PrinterListNote(const QStringList &printers);
// The entries of a combo box, in order (a print dialog's printer list as
// it was filled).
QStringList ComboItems(const QComboBox *box);

// True when the system reports a network connection.
bool IsInternetConnected();
// HTTP(S) download into a file. The file is replaced only by a whole, successful
// answer (2xx); anything else leaves it as it was and answers false.
bool DownloadFile(const QString &url, const QString &fileName, const plat::DownloadOptions &options = {});
// Opens a file beside the program with the desktop; shows
// "<path> 파일을 찾을 수 없습니다." and answers false when it does not exist.
bool OpenProgramFile(const QString &fileName);

// Every image button placed directly on the panel shows its normal picture
// (a tool button of ours is let up).
void ResetToolButtons(QWidget *panel);

// Appends the pieces of text between separators, each trimmed (empty pieces
// too); a non-empty trimmed remainder ends the list. The list is not cleared.
void SplitToList(const QString &separator, QString text, QStringList &list);
