#pragma once
// Reads a postal barcode back out of an image: the bars of one row are
// found, placed on their position grid (the last position always holds a
// bar, the first pattern starts with at most two spaces) and read six
// positions a digit against the postal pattern table, independently of the
// encoder that drew them.
#include <QImage>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace postalscan {

struct Scan {
    bool ok = false;
    QString digits; // the zip code's digits as typed (first digit first)
    int check = -1;
    QString error;
};

inline const char *const kPatterns[10] = {"111001", "001111", "010111", "100111", "011011",
                                         "101011", "110011", "011101", "101101", "110101"};

inline Scan scan(const QImage &image, QRect area = QRect(), int threshold = 128)
{
    Scan s;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (area.isNull())
        area = gray.rect();
    area &= gray.rect();
    // The row through the middle of the inked area.
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (gray.constScanLine(y)[x] < threshold) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    if (top < 0) {
        s.error = QStringLiteral("no ink");
        return s;
    }
    const uchar *row = gray.constScanLine((top + bottom) / 2);
    QVector<double> centres;
    for (int x = area.left(); x <= area.right();) {
        if (row[x] < threshold) {
            const int start = x;
            while (x <= area.right() && row[x] < threshold)
                ++x;
            centres.append((start + x - 1) / 2.0);
        } else {
            ++x;
        }
    }
    if (centres.size() < 2) {
        s.error = QStringLiteral("too few bars");
        return s;
    }
    // Neighbouring positions give the pitch: the mean of the shortest gaps.
    double shortest = 1e9;
    for (int i = 1; i < centres.size(); ++i)
        shortest = std::min(shortest, centres[i] - centres[i - 1]);
    double gaps = 0;
    int n = 0;
    for (int i = 1; i < centres.size(); ++i)
        if (centres[i] - centres[i - 1] < 1.5 * shortest) {
            gaps += centres[i] - centres[i - 1];
            ++n;
        }
    const double pitch = gaps / n;
    // Every pattern ends with a bar and starts with at most two spaces.
    const int spanned = int(std::lround((centres.last() - centres.first()) / pitch)) + 1;
    const int patterns = (spanned + 5) / 6;
    QString bits(patterns * 6, QLatin1Char('0'));
    for (double c : centres)
        bits[bits.size() - 1 - int(std::lround((centres.last() - c) / pitch))] = QLatin1Char('1');
    QString drawn;
    for (int d = 0; d < patterns; ++d) {
        const QString pattern = bits.mid(d * 6, 6);
        int digit = -1;
        for (int k = 0; k < 10; ++k)
            if (pattern == QLatin1String(kPatterns[k]))
                digit = k;
        if (digit < 0) {
            s.error = QStringLiteral("unknown pattern ") + pattern;
            return s;
        }
        drawn += QChar(u'0' + digit);
    }
    // Drawn last digit first; the check digit comes last.
    int sum = 0;
    for (int i = 0; i + 1 < patterns; ++i) {
        s.digits.prepend(drawn[i]);
        sum += drawn[i].unicode() - u'0';
    }
    s.check = drawn[patterns - 1].unicode() - u'0';
    s.ok = s.check == (10 - sum % 10) % 10;
    if (!s.ok)
        s.error = QStringLiteral("check digit");
    return s;
}

} // namespace postalscan
