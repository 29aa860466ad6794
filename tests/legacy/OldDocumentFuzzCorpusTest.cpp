// The old-document fuzz harness run over its seed corpus and over cut and
// flipped copies of it (as a plain test under any compiler). The corpus is
// written by WriteSeedCorpus (run with --gtest_also_run_disabled_tests).
#define main fuzz_main_unused
#include "fuzz/OldDocumentFuzz.cpp"
#undef main

#include "common/OldDocumentBytes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using oldtest::component;
using oldtest::document;
using oldtest::Props;

namespace {

const QString kCorpus = QStringLiteral(VL_SOURCE_DIR "/tests/fuzz/corpus/OldDocument");

std::vector<std::pair<QString, QByteArray>> seeds()
{
    Props shape;
    shape.bounds(20, 20, 80, 40).id("Shape", "mstRoundRect").id("Pen.Color", "clRed");
    Props memo;
    memo.bounds(30, 40, 100, 30).integer("HelpContext", 90).id("Color", "clWhite").lines("Lines.Strings", {"a", "b"});
    Props bar;
    bar.bounds(10, 10, 200, 60).text("Text", QStringLiteral("1234567")).id("BarCodeType", "EAN8")
        .text("DataField", QStringLiteral("F"));
    Props label;
    label.bounds(16, 16, 100, 20).text("Caption", QStringLiteral("x")).text("DataField", QStringLiteral("N"));
    Props sheet;
    sheet.integer("ZoomPercent", 120).real("LabelSize.Width", 2.0).real("LabelSize.Height", 1.0)
        .integer("LabelSize.Columns", 2).integer("LabelSize.Rows", 5);
    Props huge;
    huge.integer("LabelSize.Columns", 65535).integer("LabelSize.Rows", 65535);
    Props sized;
    sized.integer("Constraints.MaxWidth", 300);
    Props linked = sized;
    linked.text("DataField", QStringLiteral("N")).id("DataSource", "DM.Source");
    Props menu;
    menu.id("PopupMenu", "PopupMenu1");
    Props ean;
    ean.text("Text", QStringLiteral("011234567890123110AB")).id("BarCodeType", "EAN128");
    return {
        {QStringLiteral("huge-sheet"), document({{11, component("TWorkLabel", "WorkLabel1", huge)}})},
        {QStringLiteral("constraints-and-menus"),
         document({{5, component("TDBLabel", "L1", linked)}, {6, component("TSerialNumber", "N1", sized)},
                   {3, component("TMemo", "Memo1", menu)}, {1, component("TImage", "Image1", menu)}})},
        {QStringLiteral("ean128"), document({{4, component("TBarCode", "BarCode1", ean)}})},
        {QStringLiteral("shapes"), document({{2, component("TostrelShape", "S1", shape)}, {8, {}}})},
        {QStringLiteral("memo"), document({{3, component("TMemo", "Memo1", memo)}})},
        {QStringLiteral("barcode"), document({{4, component("TBarCode", "BarCode1", bar)}})},
        {QStringLiteral("labels"),
         document({{5, component("TDBLabel", "L1", label)}, {6, component("TSerialNumber", "N1", Props{})},
                   {7, component("TDateTimeLabel", "D1", Props{})}, {9, component("TArrow", "A1", Props{})},
                   {10, component("TGuideLabel", "G1", Props{})}})},
        {QStringLiteral("sheet"), document({{11, component("TWorkLabel", "WorkLabel1", sheet)}})},
    };
}

TEST(OldDocumentFuzz, DISABLED_WriteSeedCorpus)
{
    QDir().mkpath(kCorpus);
    for (const auto &[name, bytes] : seeds()) {
        QFile f(kCorpus + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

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
