// Writing and reading a component with about forty published properties.
#include "platform/PublishedProperties.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

using namespace plat;

namespace {

// A small value type described by penProps as the nested "TPen" object, its defaults equal to its
// member initialisers.
struct Pen {
    TColor color = clBlack;
    int width = 1;
    int style = 0;
};

const PropertyList &penProps()
{
    // A function-local static, so the description is built once, on first use.
    static const PropertyList list = describe<Pen>(QStringLiteral("TPen"))
                                         .color("Color", &Pen::color)
                                         .def(clBlack)
                                         .enumeration("Style", {QStringLiteral("psSolid"), QStringLiteral("psDash")}, &Pen::style)
                                         .def(0)
                                         .integer("Width", &Pen::width)
                                         .def(1)
                                         .build();
    return list;
}

class Wide : public Component {
public:
    // Fills every field with a value of its own: ints from -5000 to 6000 in steps of 1000, reals
    // from 0 to 4.07, a red pen 3 wide.
    explicit Wide(Component *owner = nullptr) : Component(owner)
    {
        for (int i = 0; i < 12; ++i) {
            ints[i] = i * 1000 - 5000;
            reals[i] = i * 0.37;
            texts[i] = QStringLiteral("텍스트 %1").arg(i);
        }
        lines = {QStringLiteral("첫 줄"), QStringLiteral("second line"), QStringLiteral("셋째")};
        pen.color = clRed;
        pen.width = 3;
    }
    QString className() const override { return QStringLiteral("TWide"); }
    const PropertyList &publishedProperties() const override
    {
        // Built once: 36 indexed properties whose getters and setters capture i, then Pen, Lines
        // and Flag, after the properties of componentProperties.
        static const PropertyList list = [] {
            auto b = describe<Wide>(QStringLiteral("TWide"), &componentProperties());
            static const char *intNames[12] = {"I0", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9", "I10", "I11"};
            static const char *realNames[12] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"};
            static const char *textNames[12] = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11"};
            for (int i = 0; i < 12; ++i) {
                b.integer(intNames[i], [i](const Wide &w) { return w.ints[i]; }, [i](Wide &w, int v) { w.ints[i] = v; });
                b.floating(realNames[i], [i](const Wide &w) { return w.reals[i]; }, [i](Wide &w, double v) { w.reals[i] = v; });
                b.string(textNames[i], [i](const Wide &w) { return w.texts[i]; }, [i](Wide &w, const QString &v) { w.texts[i] = v; });
            }
            // The pen is reached through an accessor returning a pointer into the object, and
            // described by penProps.
            b.object("Pen", &penProps, [](Wide &w) { return &w.pen; });
            b.strings("Lines", &Wide::lines);
            b.boolean("Flag", &Wide::flag);
            return b.build();
        }();
        return list;
    }
    int ints[12] = {};
    double reals[12] = {};
    QString texts[12];
    Pen pen;
    QStringList lines;
    bool flag = true;
};

void BM_WriteComponent(benchmark::State &state)
{
    Wide w;
    w.setName(QStringLiteral("Wide1"));
    for (auto _ : state) {
        // Each iteration serialises the same unchanged component, so only writing is timed.
        QByteArray b = componentToBytes(w);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_WriteComponent);

void BM_ReadComponent(benchmark::State &state)
{
    Wide w;
    w.setName(QStringLiteral("Wide1"));
    // The bytes are made once; each iteration reads them into a fresh Wide, whose constructor has
    // already filled it, so construction is timed with the read.
    const QByteArray bytes = componentToBytes(w);
    for (auto _ : state) {
        Wide r;
        componentFromBytes(bytes, &r);
        benchmark::DoNotOptimize(r.ints[3]);
    }
    // Throughput is iterations times the byte count of the one stream.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadComponent);

} // namespace

// This main creates no QApplication, unlike the Qt benchmarks' RunQtBenchmarks.
BENCHMARK_MAIN();
