#pragma once
// TSqvLabelSize and TSqvWorkLabel: the work label of older CD design files,
// whose label code names the design's label kind. Only read while an old
// file is opened; never shown.
#include "legacy/WorkLabel.h"

#include <functional>

class TSqvLabelSize : public WorkLabel::TLabelSize {
public:
    TSqvLabelSize() { MeasureUnit = WorkLabel::muInches; }

    // A different Height, Width, PageWidth or PageHeight signals a change.
    void SetHeight(double v) { change(Height, v); }
    void SetWidth(double v) { change(Width, v); }
    void SetPageWidth(double v) { change(PageWidth, v); }
    void SetPageHeight(double v) { change(PageHeight, v); }
    // BottomMargin is TopMargin under another name.
    float GetBottomMargin() const { return TopMargin; }
    void SetBottomMargin(float v) { TopMargin = v; }
    // Takes Height and Width of source and signals a change.
    void Assign(const TSqvLabelSize &source);

    std::function<void()> OnChange;

private:
    void change(double &field, double v);
};
const plat::PropertyList &sqvLabelSizeProperties();

class TSqvWorkLabel : public OldWorkLabelBase {
public:
    explicit TSqvWorkLabel(plat::Component *owner = nullptr);
    QString className() const override { return QStringLiteral("TSqvWorkLabel"); }
    const plat::PropertyList &publishedProperties() const override;

    TSqvLabelSize LabelSize;
    int P_LeftMargin = 0;
    int P_TopMargin = 0;
};
