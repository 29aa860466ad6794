#pragma once
// A fixed printer list that counts the questions reaching it, and what a
// print dialog asks while its list is filled and while each entry is chosen.
#include "platform/PrinterList.h"

#include <QComboBox>

#include <ostream>
#include <utility>

namespace testenv {

class CountingPrinterProvider : public plat::FixedPrinterProvider {
public:
    using plat::FixedPrinterProvider::FixedPrinterProvider;
    QStringList printerNames() const override
    {
        ++names;
        return FixedPrinterProvider::printerNames();
    }
    plat::PrinterStatusInfo printerInfo(const QString &name) const override
    {
        ++infos;
        return FixedPrinterProvider::printerInfo(name);
    }
    QString unavailableReason() const override
    {
        ++reasons;
        return FixedPrinterProvider::unavailableReason();
    }
    void reset() const { names = infos = reasons = 0; }

    mutable int names = 0;
    mutable int infos = 0;
    mutable int reasons = 0;
};

struct PrinterQuestions {
    int names = 0;
    int infos = 0;
    int reasons = 0;
    bool operator==(const PrinterQuestions &) const = default;
};

inline void PrintTo(const PrinterQuestions &q, std::ostream *os)
{
    *os << "{names " << q.names << ", infos " << q.infos << ", reasons " << q.reasons << "}";
}

inline PrinterQuestions questionsOf(const CountingPrinterProvider &p)
{
    return {p.names, p.infos, p.reasons};
}

// The questions of making the dialog (its list filled), then those of
// choosing each entry of its list in turn.
template <class Dialog>
std::pair<PrinterQuestions, PrinterQuestions> printerQuestions(const CountingPrinterProvider &p)
{
    p.reset();
    Dialog d;
    const PrinterQuestions fill = questionsOf(p);
    p.reset();
    for (int i = 0; i < d.PrinterComboBox->count(); ++i) {
        d.PrinterComboBox->setCurrentIndex(i);
        d.PrinterComboBoxChange();
    }
    return {fill, questionsOf(p)};
}

} // namespace testenv
