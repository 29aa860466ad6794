#include "sheet/PaperFit.h"

#include "platform/Dialogs.h"
#include "platform/PrintSink.h"

#include <algorithm>
#include <cmath>

int LabelsOffPaper(const std::vector<QRectF> &labelsMM, const QSizeF &paperMM, const QPointF &offsetMM)
{
    // Paper sizes of drivers and stocks differ by up to a millimetre.
    const QRectF paper = QRectF(-offsetMM, paperMM).adjusted(-1, -1, 1, 1);
    return int(std::count_if(labelsMM.begin(), labelsMM.end(),
                             [&](const QRectF &l) { return !l.isEmpty() && !paper.contains(l); }));
}

bool ConfirmLabelsFitPaper(const std::vector<QRectF> &labelsMM, const plat::PrintSink &sink,
                           const QPointF &offsetMM)
{
    const QSizeF paper = sink.paperMillimeters();
    const int off = LabelsOffPaper(labelsMM, paper, offsetMM);
    if (off == 0)
        return true;
    // Labels that lie on the paper where the stock puts them are pushed off
    // by the offsets alone: other paper would not help.
    const bool offsetsOnly = !offsetMM.isNull() && LabelsOffPaper(labelsMM, paper) == 0;
    const QString advice = offsetsOnly ? QStringLiteral("인쇄 옵션에서 설정한 프린터 오프셋(Printer Offset)이 라벨을 "
                                                        "용지 밖으로 밀어냅니다. 프린터 오프셋을 줄이십시오.")
                                       : QStringLiteral("라벨용지에 맞는 용지를 프린터의 속성에서 고르십시오.");
    const auto mm = [](double v) { return QString::number(std::round(v * 10) / 10); };
    const QString text = QStringLiteral("'%1' 프린터의 용지(%2 x %3 mm)에 라벨 %4개가 다 들어가지 않습니다.\n"
                                        "그 라벨은 인쇄되지 않거나 잘려서 인쇄됩니다. %5\n\n그래도 인쇄하시겠습니까?")
                             .arg(sink.printerName(), mm(paper.width()), mm(paper.height()), QString::number(off),
                                  advice);
    return plat::MessageBox(text, QStringLiteral("인쇄"), plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2)
           == plat::IDYES;
}
