#pragma once
// An object's own metafile made afresh: cleared, given its nominal size,
// marked enhanced, and recorded from one drawing routine.
#include "platform/Metafile.h"

#include <functional>

namespace plat {

inline const Metafile &RecordMetafile(Metafile &metafile, int width, int height,
                                      const std::function<void(Canvas &)> &draw)
{
    metafile.Clear();
    metafile.SetWidth(width);
    metafile.SetHeight(height);
    metafile.SetEnhanced(true);
    MetafileCanvas canvas(metafile);
    draw(canvas);
    canvas.end();
    return metafile;
}

} // namespace plat
