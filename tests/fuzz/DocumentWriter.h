#pragma once
// Writes a label document read aside the way the main window saves one
// (version, tag, list names, zoom, work label, master and label pages).
#include "designer/LabelDocument.h"
#include "designer/ObjectRecord.h"
#include "platform/PageControl.h"
#include "platform/PublishedProperties.h"
#include "sheet/QV_Common.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>

namespace vlfuzz {

inline void writePages(QIODevice &out, int32_t code, const std::vector<LabelDocument::PageData> &pages)
{
    for (const LabelDocument::PageData &page : pages) {
        WriteStreamInteger(out, code);
        LabelDocument::WriteTabSheet(out, page.caption);
        WriteStreamInteger(out, int32_t(page.panels.size()) - 1);
        for (const auto &panel : page.panels) {
            WriteStreamInteger(out, LabelDocument::kPanelCode);
            plat::writeComponent(out, *panel);
            WritePanelObjects(out, *panel, true);
        }
    }
}

inline QByteArray writeDocument(const LabelDocument::LabelDocumentData &d)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    WriteStreamInteger(out, LabelDocument::kVersion);
    WriteStreamString(out, d.tag);
    WriteStreamString(out, d.dataList.FileName);
    WriteStreamString(out, d.dataList.TableName);
    WriteStreamString(out, d.barcodeList.FileName);
    WriteStreamString(out, d.barcodeList.TableName);
    WriteStreamInteger(out, d.zoom);
    plat::writeComponent(out, *d.workLabel);
    writePages(out, LabelDocument::kMasterPageCode, d.masterPages);
    writePages(out, LabelDocument::kLabelPageCode, d.labelPages);
    return out.data();
}

} // namespace vlfuzz
