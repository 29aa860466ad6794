#pragma once
// What one sheet of a workbook holds at most: .xls as our writer writes it
// (a text continued over more than one record edge is misread by common
// readers, freexl among them: 4000 characters always fit one edge), .xlsx as
// the format allows.
#include <QtGlobal>

namespace plat::db {

struct WorkbookLimits {
    qint64 rows;
    int columns;
    int text; // characters of one cell
};

inline constexpr WorkbookLimits kXlsLimits{65536, 256, 4000};
inline constexpr WorkbookLimits kXlsxLimits{1048576, 16384, 32767};

} // namespace plat::db
