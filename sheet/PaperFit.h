#pragma once
// Whether the labels of a job lie on the paper the printer takes, and the
// question asked before a job when they do not. Both programs ask it.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace plat {
class PrintSink;
}

// How many labels reach off the paper: each label in mm from the paper's
// corner, moved by offsetMM (the user's printer offsets, right and down;
// negative ones left and up), as it is printed.
int LabelsOffPaper(const std::vector<QRectF> &labelsMM, const QSizeF &paperMM, const QPointF &offsetMM = {});
// Before a job: when labels, moved by the offsets, reach off the paper the
// sink prints on, says how many on which paper and asks whether to print;
// true to go on (also when every label fits). Labels already placed with the
// offsets are passed with none. When the offsets alone push labels off, the
// question names them as the cause.
bool ConfirmLabelsFitPaper(const std::vector<QRectF> &labelsMM, const plat::PrintSink &sink,
                           const QPointF &offsetMM = {});
