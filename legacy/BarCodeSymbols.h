#pragma once
// The encoders of the old barcode object: what each symbology draws on the
// bar strip, as elements (bars and spaces with their widths in strip pixels)
// or EAN/UPC modules, with the sizing rules of each.
#include "legacy/BarCode.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace oldbar {

struct Element {
    bool bar = false;
    int width = 0;
    bool tall = true; // EAN/UPC: guard and long bars reach into the text band
};
using Elements = std::vector<Element>;

int MilsToPixels(double mils);   // Round(mils / 1000 x 96)
double PixelsToMils(int pixels); // pixels / 96 x 1000

// Module widths after the fitting loop and the quiet offset.
struct Fit {
    int n = 0;          // narrow (or the module)
    int w = 0;          // wide
    double xDimension = 0;
    int q = 0;          // quiet offset in strip pixels
};
// length(n, w): the symbol length the fitting test uses. Ls the strip length.
Fit FitStrip(const std::function<int(int, int)> &length, double xDimension, double ratio, bool autoSizing,
             bool quietZone, int ls);

int Interleaved2Of5Length(int count, int n, int w);
Elements Interleaved2Of5(const QByteArray &data, int n, int w);

int Code39Length(int count, int n, int w);
Elements Code39(const QByteArray &data, int n, int w); // upper-cases a to z

// Values from the start value to the check value.
std::vector<int> Code128Values(const QByteArray &data, bool ean128);
int Code128Length(int values, int x);
Elements Code128(const std::vector<int> &values, int x);

int CodaBarLength(int count, int n, int w);
Elements CodaBar(const QByteArray &data, TCodaBarType type, int n, int w);

// Postnet: data with its check digit (when the count is at most digits), and
// per character 5 bars, true for a full bar.
QByteArray PostnetData(const QByteArray &data, int digits);
std::vector<bool> PostnetBars(const QByteArray &withCheck);

// EAN and UPC: FData after the check digit is appended, and the symbol as
// modules (true = bar) with the long ones marked; empty when the length is
// not one of the member's.
struct EanSymbol {
    QByteArray data;
    std::vector<bool> modules;
    std::vector<bool> tall;
};
EanSymbol Ean(const QByteArray &data);  // 12/13 digits EAN-13, 7/8 EAN-8
EanSymbol UpcA(const QByteArray &data); // 11/12
EanSymbol UpcE(const QByteArray &data); // 6/7
// Largest module M with modules x M + 38 (quiet zone on) within ls.
Fit FitModules(int modules, bool quietZone, int ls, double xDimension);

} // namespace oldbar
