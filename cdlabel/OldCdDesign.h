#pragma once
// CD design files of the older layout: no version, the first int32 is
// already a side code (101 side A, 102 side B, 103 jacket, 104 mini sheet).
// A file starting with 101 or 102 holds two side records, any other one;
// after each record of a two-record file one int32 names the next side
// (after the second record the file may end there). A side record is zoom,
// paper-box left and top and an old object list: N records of an int32 old
// object code and the component stream of the old class.
//
// The reader converts every object aside and answers false for any damage,
// an unknown side code or an unknown old object code: all or nothing.
#include "cdlabel/CdDesignFile.h"

#include <QByteArray>
#include <QString>

namespace sorvane {

namespace OldCdDesign {

enum TOldCdObjectCode : int32_t {
    ocImage = 1,        // TImage -> picture
    ocGuideLabel = 2,   // TGuideLabel -> one-line label
    ocOstrelLabel = 3,  // TostrelLabel -> curved label
    ocShape = 4,        // TostrelShape -> free shape
    ocMemo = 5,         // TMemo -> text box
    ocCDRGuideLabel = 7, // TCDRGuideLabel: dropped
    ocWorkLabel = 11,   // TSqvWorkLabel: its label code names the kind
};

constexpr int32_t kOldMiniSide = 104;

struct OldSide {
    int32_t code = 0;
    int32_t zoom = 0;
    int32_t paperLeft = 0;
    int32_t paperTop = 0;
    CdDesignFile::ObjectList objects; // converted, placed relative to the paper box
};

struct OldDesign {
    std::vector<OldSide> sides;
    bool hasWorkLabel = false;
    QString labelCode; // of the last work label read
    int dropped = 0;   // old one-line labels of code 7
    // 1 for sides A and B, 2 for the jacket, 3 for the mini sheet.
    int group() const;
};

// "TostrelLabel", the older name of the curved label, for the class registry.
void RegisterOldCdClasses();

// Reads a whole file of the older layout (its first int32 included).
bool Read(const QByteArray &bytes, OldDesign &out);

} // namespace OldCdDesign

} // namespace sorvane
