// The old-document fuzz harness run over its seed corpus and over cut and
// flipped copies of it (as a plain test under any compiler). fuzz_seeds
// writes the corpus.
#define main fuzz_main_unused
#include "fuzz/OldDocumentFuzz.cpp"
#undef main

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(VL_SOURCE_DIR "/tests/fuzz/corpus/OldDocument");

TEST(OldDocumentFuzz, CorpusCutAndFlippedCopiesNeverCrash)
{
    std::vector<QByteArray> inputs;
    for (const QString &name : QDir(kCorpus).entryList(QDir::Files))
        if (QFile f(kCorpus + QLatin1Char('/') + name); f.open(QIODevice::ReadOnly))
            inputs.push_back(f.readAll());
    ASSERT_GE(inputs.size(), 8u);
    for (const QByteArray &in : inputs) {
        for (int cut = 0; cut <= in.size(); ++cut)
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(in.constData()), size_t(cut));
        for (int i = 0; i < in.size(); ++i)
            for (int v : {0x00, 0x7F, 0xFF}) {
                QByteArray m = in;
                m[i] = char(v);
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(m.constData()), size_t(m.size()));
            }
    }
}

} // namespace
