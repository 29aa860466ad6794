#pragma once
// The numbers of one CD label kind, as Sorvane.Dat [LabelCode] lists them:
// 33 lengths in millimetres (position 0 the kind group: 1 disc sides A and B,
// 2 jacket or case, 3 mini-disc sheet; position 1 the label number).
#include <QString>

#include <array>

namespace sorvane {

constexpr int kGeometrySize = 33;
using LabelGeometry = std::array<double, kGeometrySize>;

// Positions of a group-1 kind (disc sides), of a group-2 kind (jacket, case)
// and of a group-3 kind (mini-disc sheet) that the code reads by name.
enum GeometryPos {
    gpGroup = 0, gpLabelNumber = 1, gpSheetWidth = 2, gpSheetHeight = 3,
    gpLeft = 4, gpTop = 5, gpWidth = 6, gpHeight = 7,
    gpColumns = 8, gpRows = 9, gpHGap = 10, gpVGap = 11,
    gpDiscLeft = 12, gpDiscTop = 13, gpOuterDiameter = 14, gpHoleDiameter = 15,
    gpFoldInset = 16, gpMiddleLine = 17, gpSideGap = 18,
    gpBandWidth = 19, gpBandHeight = 20, gpBand1Left = 21, gpBand1Top = 22,
    gpBand2Left = 23, gpBand2Top = 24,
    gpLeftBandLeft = 25, gpLeftBandTop = 26, gpLeftBandWidth = 27, gpLeftBandHeight = 28,
    gpRightBandLeft = 29, gpRightBandTop = 30, gpRightBandWidth = 31, gpRightBandHeight = 32,
};

// Fills destination from the comma list. The numbers go into an area kept
// between calls (all zeros at first), so positions a short list does not
// reach keep what an earlier list left there; numbers past 33 are ignored.
// An item that is not a number changes nothing (neither the area nor the
// destination) and answers false; badItem then holds it.
bool ParseLabelGeometry(LabelGeometry &destination, const QString &text, QString *badItem = nullptr);
// Clears the kept area (tests).
void ResetLabelGeometryArea();

// Position 0 or 1 rounded to an integer (halves to even).
int GeometryGroup(const LabelGeometry &g);
int GeometryLabelNumber(const LabelGeometry &g);
// The label number as [LabelCode] names it: the number's shortest decimal text.
QString LabelNumberKey(double labelNumber);

} // namespace sorvane
