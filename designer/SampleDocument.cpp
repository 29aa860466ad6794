/*
 * Builds label documents and turns them into the byte stream the designer saves.
 * WriteLabelDocument writes a fixed header, then the work label, then the master pages and then
 * the label pages, each through writePages. MakeSampleDocument fills a LabelDocumentData in memory
 * for one stock: one master page with a single empty panel, and one label page with a panel per
 * label cell. It then passes that data to WriteLabelDocument.
 */
#include "designer/SampleDocument.h"

#include "desktop/ObjectRecord.h"
#include "objects/QV_TextEdit.h"
#include "platform/Numbers.h"
#include "platform/PageControl.h"
#include "platform/PublishedProperties.h"
#include "sheet/NewJob.h"
#include "sheet/QV_Common.h"
#include "sheet/WorkLabel.h"

#include <QBuffer>
#include <algorithm>

namespace {

// Each page is written as its page code, its caption and its panel count, then each panel, tagged
// with kPanelCode, with its component and objects.
void writePages(QIODevice &out, int32_t code, const std::vector<LabelDocument::PageData> &pages)
{
    for (const LabelDocument::PageData &page : pages) {
        WriteStreamInteger(out, code);
        LabelDocument::WriteTabSheet(out, page.caption);
        // The stream holds the last panel index, not the count: one panel writes 0, and a page
        // with no panels writes -1.
        WriteStreamInteger(out, int32_t(page.panels.size()) - 1);
        for (const auto &panel : page.panels) {
            WriteStreamInteger(out, LabelDocument::kPanelCode);
            plat::writeComponent(out, *panel);
            WritePanelObjects(out, *panel, true);
        }
    }
}

} // namespace

// The field order here is the stream layout: version, tag, two file/table name pairs, zoom, work
// label, master pages, then label pages.
QByteArray WriteLabelDocument(const LabelDocument::LabelDocumentData &d)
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

QByteArray MakeSampleDocument(const TLabelSize &stock, const QList<QStringList> &boxes, int fontSize)
{
    LabelDocument::LabelDocumentData d;
    d.version = LabelDocument::kVersion;
    d.tag = QLatin1String(LabelDocument::kTag);
    d.zoom = 100;
    d.workLabel = std::make_unique<TQV_WorkLabel>();
    TQV_LabelSize &size = *d.workLabel->LabelSize();
    CopyLabelSize(stock, size, QString());
    size.SetLabelCode(stock.LabelCode);
    size.SetLabelsPerSheet(uint16_t(stock.Columns * stock.Rows));

    LabelDocument::PageData master;
    master.caption = QStringLiteral("마스터");
    master.panels.push_back(std::make_unique<plat::TPanel>());
    LabelDocument::PageData first;
    first.caption = QStringLiteral("1");
    // Stock lengths are inches, at 96 pixels per inch: a 2.5 in width gives 240.
    const int w = plat::Round(stock.Width * 96), h = plat::Round(stock.Height * 96);
    // A stock with zero columns or rows still gets one label cell.
    const int cells = std::max(1, stock.Columns * stock.Rows);
    for (int cell = 0; cell < cells; ++cell) {
        auto panel = std::make_unique<plat::TPanel>();
        panel->SetBounds(0, 0, w, h);
        // The boxes share the height less a 4-pixel margin at top and bottom: h=240 with 3 boxes
        // gives slots of 77. With no boxes the slot value is never used.
        const int slot = boxes.isEmpty() ? h : (h - 8) / int(boxes.size());
        int top = 4;
        for (const QStringList &lines : boxes) {
            auto *t = new TQV_TextEdit;
            // Each box is inset 6 pixels from each side and is 2 pixels shorter than its slot,
            // which leaves a gap between stacked boxes.
            t->SetBounds(6, top, w - 12, slot - 2);
            t->SetWWFMemo(lines);
            t->Font().SetSize(fontSize);
            t->ApplyZoomFont(100);
            t->SetParent(panel.get());
            top += slot;
        }
        first.panels.push_back(std::move(panel));
    }
    d.masterPages.push_back(std::move(master));
    d.labelPages.push_back(std::move(first));
    return WriteLabelDocument(d);
}
