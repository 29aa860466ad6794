#pragma once
// Shared pieces of the CD print tests: the setup dialog answered from the
// script and a surface covered with a colour.
#include "cdlabel/CDRPrint_Frm.h"
#include "cdlabel/QV_CDRForm.h"
#include "objects/QV_OstrelShape.h"
#include "platform/Dialogs.h"
#include "common/DialogTexts.h"

#include <QStringList>

#include <functional>

namespace cdprinttest {

// Answers the next print setup dialog: fill() sets it, then 인 쇄.
inline void answerSetup(plat::DialogScript &script, std::function<void(sorvane::TCDRPrintSetupForm &)> fill = {})
{
    script.pushModal([fill](QDialog &d) {
        auto &p = dynamic_cast<sorvane::TCDRPrintSetupForm &>(d);
        if (fill)
            fill(p);
        p.OkBtnClick();
    });
}

// A box of one colour over the whole paper of a surface (and beyond it).
inline void fillPaper(plat::Component *owner, sorvane::TQV_CDRForm *surface, plat::TColor color)
{
    auto *box = new TQV_OstrelShape(owner);
    box->SetParent(surface);
    box->SetShape(mstRectangle);
    box->Brush().SetStyle(plat::bsSolid);
    box->Brush().SetColor(color);
    box->Pen().SetColor(color);
    const QRect paper = surface->PaperBox()->BoundsRect();
    box->SetBounds(paper.left() - 40, paper.top() - 40, paper.width() + 80, paper.height() + 80);
}

} // namespace cdprinttest
