#pragma once
// Numbers stored low byte first, as the list files and their containers hold them.
#include <QtGlobal>

namespace plat::db {

inline unsigned le16(const uchar *p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
inline quint32 le32(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

} // namespace plat::db
