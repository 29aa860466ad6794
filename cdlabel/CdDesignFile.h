#pragma once
// The CD design file (.cdl): int32 2005, the tag "v1.0", the kind group and
// the label number, then the side records of the group (code, zoom, paper
// box left and top, object count N, N object records). Sorvane's clip file
// is an object list alone (N, records) and an undo snapshot one or two
// blocks of zoom and object list. Integers are int32 little-endian.
//
// Readers work on the whole bytes and build new objects aside, owned by no
// component: the names they carry (a side's background "a_image") never meet
// those of the objects a window still shows; the window takes them over once
// it has let its old ones go. Any damage (a cut file, a count larger than
// what follows, an unknown code, a class not registered) frees what was made
// and answers false, so the caller changes nothing.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class Component;
class ControlContainer;
class GraphicControl;
} // namespace plat

namespace sorvane {

namespace CdDesignFile {

constexpr int32_t kVersion = 2005;
constexpr int32_t kLastOldVersion = 2004; // older files start with a side code
inline const char *const kTag = "v1.0";
constexpr int32_t kSideA = 101;
constexpr int32_t kSideB = 102;
constexpr int32_t kJacketSide = 103;
constexpr int32_t kMiniSide = 105;
constexpr int kMaxZoom = 1000;

using ObjectList = std::vector<std::unique_ptr<plat::GraphicControl>>;

// Children of the surface that have a record code.
int CountSideObjects(const plat::ControlContainer &surface);
// N and the records of the objects that have a record code.
void WriteObjectList(QIODevice &stream, const QList<plat::GraphicControl *> &objects);
void WriteSideObjects(QIODevice &stream, const plat::ControlContainer &surface);
// Reads N and N records into new objects without owner (not placed).
// Throws plat::StreamReadError.
ObjectList ReadObjectList(QIODevice &stream);

struct SideToWrite {
    int32_t code;
    const plat::ControlContainer *surface;
    int zoom;
    int paperLeft;
    int paperTop;
};
void WriteDesign(QIODevice &stream, int32_t group, int32_t labelNumber, const std::vector<SideToWrite> &sides);

struct SideData {
    int32_t code = 0;
    int32_t zoom = 0;
    ObjectList objects;
};
struct DesignData {
    int32_t version = 0;
    QString tag;
    int32_t group = 0;
    int32_t labelNumber = 0;
    std::vector<SideData> sides;
};
enum class ReadResult { Ok, Damaged, OlderFormat };
// Group 1 holds side A (101) then side B (102); groups 2 and 3 one side;
// any other group is damage.
ReadResult ReadDesign(const QByteArray &bytes, DesignData &data);

// One snapshot block: zoom, object list.
void WriteSnapshotBlock(QIODevice &stream, const plat::ControlContainer &surface, int zoom);
// Reads blockCount blocks (zoom above 0) and nothing may follow them.
bool ReadSnapshot(const QByteArray &bytes, int blockCount, std::vector<SideData> &blocks);
// An object list alone (the clip file); an empty file reads no object.
bool ReadClip(const QByteArray &bytes, ObjectList &objects);

QString damagedMessage();

} // namespace CdDesignFile

} // namespace sorvane
