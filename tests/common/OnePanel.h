#pragma once
// The labels of a merge test or bench: one page of one panel filled with
// objects, standing in for the main window's label pages, and the 3 x 7 A4
// stock they merge onto.
#include "platform/ControlContainer.h"
#include "sheet/WorkLabel.h"

class OnePanel : public ISheetPageControl {
public:
    plat::ControlContainer panel;
    int PageCount() const override { return 1; }
    int PanelCount(int) const override { return 1; }
    plat::ControlContainer *Panel(int, int) const override { return const_cast<plat::ControlContainer *>(&panel); }
};

// The 3 x 7 A4 stock, merging from the first cell of the first page into the
// labels of one panel; label.dat goes into folder.
inline void setUpA4MergeSheet(TQV_WorkLabel &w, OnePanel &labels, const QString &folder)
{
    TQV_LabelSize &s = *w.LabelSize();
    s.SetMeasureUnit(muInches);
    s.SetRows(7);
    s.SetColumns(3);
    s.SetPageWidth(210 / 25.4);
    s.SetPageHeight(297 / 25.4);
    s.SetWidth(70 / 25.4);
    s.SetHeight(38 / 25.4);
    s.SetLeftMargin(0);
    s.SetTopMargin(float(15.5 / 25.4));
    w.LabelDatPath = folder + QStringLiteral("/label.dat");
    w.LabelPageControl = &labels;
    w.CurrentPage = 2;
    w.StartCellRow = w.StartCellColumn = 1;
    w.FirstPage = 1;
    w.MergeMode = true;
}
