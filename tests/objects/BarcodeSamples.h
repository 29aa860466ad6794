/*
 * Holds fixed test inputs keyed by the position of a symbology in the dialogs' type lists. The 1D
 * table pairs data each symbology accepts with the text a decoder should read back. The 2D table
 * pairs data with whether it should be read at all. Both tables are function-local statics built
 * on first use and returned by reference, so callers share one copy for the whole run.
 */
#pragma once
// Valid data for every 1D symbology of the list and what an independent
// decoder reads back (empty: zxing-cpp does not read that symbology).
#include <QString>

#include <vector>

namespace barcodetest {

// index is the position in the 1D type list. decoded can differ from data, because a check digit
// may be added ("9638507" reads as "96385074") or brackets dropped ("[01]0950..." reads as
// "010950...").
struct Sample {
    int index;
    const char *data;
    const char *decoded; // expected text (or part of it, see contains)
    bool contains;       // decoded text only has to contain `decoded`
};

inline const std::vector<Sample> &samples1D()
{
    // One entry per index from 0 to 51, in order, matching the 52 entries of the 1D type list. An
    // empty decoded string means no read-back is expected.
    static const std::vector<Sample> s = {
        {0, "590123412345", "5901234123457", false},
        {1, "9638507", "96385074", false},
        {2, "9780306406157", "9780306406157", false},
        {3, "12345678", "12345678", false},
        {4, "CODE93", "CODE93", false},
        {5, "0123-45", "", false},
        {6, "123456", "", false},
        {7, "LOGMARS1", "LOGMARS1", true},
        {8, "12345678", "12345678", false},
        {9, "Vellora-128", "Vellora-128", false},
        {10, "[01]09501101530003", "0109501101530003", true},
        {11, "Code128B", "Code128B", false},
        {12, "1234567", "12345670", false},
        {13, "1234567890123", "12345678901231", false},
        {14, "123456", "", false},
        {15, "123456", "", false},
        {16, "A40156B", "40156", true},
        {17, "123456", "", false},
        {18, "123456", "", false},
        {19, "72527273070", "725272730706", true},
        {20, "ABC", "", false},
        {21, "1234", "", false},
        {22, "1234", "", false},
        {23, "0123456", "0123456", true},
        {24, "123456", "123456", true},
        {25, "14352312", "", false},
        {26, "123", "", false},
        {27, "2134807501640", "2134807501640", true},
        {28, "12345", "", false},
        {29, "123456789", "", false},
        {30, "12345678901", "", false},
        {31, "12345678901", "", false},
        {32, "56310243031", "56310243031", true},
        {33, "1M8GDM9AXKP042788", "1M8GDM9AXKP042788", true},
        {34, "37612345000001003", "37612345000001003", true},
        {35, "0950110153000", "0950110153000", true},
        {36, "0950110153000", "", false},
        {37, "[01]98898765432106[3202]012345", "98898765432106", true},
        {38, "C64", "", false},
        {39, "A123BJC5D6E71", "A123BJC5D6E71", true},
        {40, "A123BJC5D6E71", "A123BJC5D6E71", true},
        {41, "1234", "", false},
        {42, "1234", "", false},
        {43, "96184209", "", false},
        {44, "LE28HS9Z", "", false},
        {45, "2500GG30250", "", false},
        {46, "15400233-16-4-205", "", false},
        {47, "01234567094987654321", "", false},
        {48, "%000393206219912345678101040", "000393206219912345678101040", true},
        {49, "1234567890123", "12345678901231", true},
        {50, "AQ45670", "", false},
        {51, "123456", "", false},
    };
    return s;
}

// decodable is false where the independent decoder is not expected to read that symbology; here
// only index 4.
struct Sample2D {
    int index;
    const char *data;
    bool decodable;
};

inline const std::vector<Sample2D> &samples2D()
{
    // One entry per index from 0 to 4, all with the same data, matching the five types of the 2D
    // dialog.
    static const std::vector<Sample2D> s = {
        {0, "Vellora 2D Barcode", true},
        {1, "Vellora 2D Barcode", true},
        {2, "Vellora 2D Barcode", true},
        {3, "Vellora 2D Barcode", true},
        {4, "Vellora 2D Barcode", false},
    };
    return s;
}

} // namespace barcodetest
