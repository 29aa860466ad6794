#pragma once
// Whether the labels of a job lie on the paper the printer takes, and the
// question asked before a job when they do not. Both programs ask it.
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace plat {
class PrintSink;
}

// How many labels (mm from the paper's corner) reach off the paper.
int LabelsOffPaper(const std::vector<QRectF> &labelsMM, const QSizeF &paperMM);
// Before a job: when labels reach off the paper the sink prints on, says how
// many on which paper and asks whether to print; true to go on (also when
// every label fits).
bool ConfirmLabelsFitPaper(const std::vector<QRectF> &labelsMM, const plat::PrintSink &sink);
