#pragma once
// Writes a label document read aside the way the main window saves one
// (version, tag, list names, zoom, work label, master and label pages).
#include "designer/SampleDocument.h"

namespace vlfuzz {

inline QByteArray writeDocument(const LabelDocument::LabelDocumentData &d)
{
    return WriteLabelDocument(d);
}

} // namespace vlfuzz
