// Play-list files: any bytes read as entries, and the entries read, written
// again, read back the same.
#include "FuzzCommon.h"

#include "cdlabel/MPPlayList_Frm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<sorvane::PlayListEntry> entries = sorvane::ReadPlayList(vlfuzz::bytes(data, size));
    const QList<sorvane::PlayListEntry> again = sorvane::ReadPlayList(sorvane::WritePlayList(entries));
    if (again != entries) {
        QString first;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (i >= again.size() || !(again[i] == entries[i])) {
                first = entries[i].caption;
                break;
            }
        vlfuzz::fail("entries not stable", first);
    }
    return 0;
}
