// Writes the sample label documents shipped beside the program:
// makesamples <spec.csv> <folder> gives <folder>/sample/<code>/<name>.lbl,
// each on its stock as the catalogue source describes it.
#include "desktop/ObjectRecord.h"
#include "designer/SampleDocument.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <cstdio>

namespace {

// The stock of a code from the catalogue source (millimetres into inches).
bool readStock(const QString &csv, const QString &code, TLabelSize &rec)
{
    // Returns false when the file cannot be opened or no row carries the code; otherwise it fills
    // rec from the first matching row and returns true.
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    QMap<QString, int> col;
    // Header names may carry a :TYPE suffix, as in P_Width:DOUBLE, so only the part before the
    // first colon is used as the lookup key.
    for (int i = 0; i < header.size(); ++i)
        col[header[i].section(QLatin1Char(':'), 0, 0)] = i;
    while (!f.atEnd()) {
        const QStringList v = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        // Lines are split on plain commas. Rows shorter than the header are skipped, and the first
        // row whose Code matches is used.
        if (v.size() < header.size() || v[col[QStringLiteral("Code")]] != code)
            continue;
        // Lengths in the source are millimetres; dividing by 25.4 gives inches, so 210 becomes
        // about 8.27.
        const auto mm = [&](const char *name) { return v[col[QLatin1String(name)]].toDouble() / 25.4; };
        rec.LabelCode = code;
        rec.Paper = v[col[QStringLiteral("Paper")]];
        rec.Product = v[col[QStringLiteral("Product")]];
        rec.PageWidth = mm("P_Width");
        rec.PageHeight = mm("P_Height");
        rec.Columns = uint16_t(v[col[QStringLiteral("L_Columns")]].toInt());
        rec.Rows = uint16_t(v[col[QStringLiteral("L_Rows")]].toInt());
        rec.LeftMargin = mm("L_Margin");
        rec.RightMargin = mm("R_Margin");
        rec.TopMargin = mm("T_Margin");
        rec.BottomMargin = mm("B_Margin");
        rec.Width = mm("L_Width");
        rec.Height = mm("L_Height");
        rec.HorizSpace = mm("C_Space");
        rec.VertSpace = mm("R_Space");
        rec.RectangleRadius = mm("Radios");
        // Only the exact text R.Rect selects a rounded rectangle; any other value gives a plain
        // rectangle.
        rec.Shape = v[col[QStringLiteral("Shape")]] == QLatin1String("R.Rect") ? stRoundRect : stRectangle;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set unconditionally before QGuiApplication is built, so the tool
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makesamples <spec.csv> <folder>\n");
        return 2;
    }
    RegisterStreamClasses();
    struct Sample {
        const char *code, *name;
        QList<QStringList> boxes;
        int font;
    };
    // Each sample gives a stock code, a file name, text boxes as lists of lines, and a number
    // passed through to MakeSampleDocument. The two V3100 samples share one folder.
    const Sample samples[] = {
        {"V3100", "보내는 사람",
         {{QStringLiteral("보내는 사람")}, {QStringLiteral("서울특별시 중구 세종대로 00"), QStringLiteral("홍길동 드림")}}, 10},
        {"V3100", "받는 사람",
         {{QStringLiteral("받는 사람 귀하")}, {QStringLiteral("우편번호 00000"), QStringLiteral("주소를 입력하십시오")}}, 10},
        {"V3101", "주소 라벨",
         {{QStringLiteral("(우) 00000")}, {QStringLiteral("주소 한 줄"), QStringLiteral("이름 귀하")}}, 11},
    };
    int written = 0;
    for (const Sample &s : samples) {
        TLabelSize stock;
        // The catalogue is reopened and scanned for every sample. A missing code stops the run
        // with exit 1, and files already written stay in place.
        if (!readStock(QString::fromLocal8Bit(argv[1]), QLatin1String(s.code), stock)) {
            std::fprintf(stderr, "makesamples: no stock %s\n", s.code);
            return 1;
        }
        const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/sample/") + QLatin1String(s.code);
        // mkpath creates the sample folder and the code folder as needed, and succeeds when they
        // already exist.
        QDir().mkpath(folder);
        QFile f(folder + QLatin1Char('/') + QString::fromUtf8(s.name) + QStringLiteral(".lbl"));
        // Opening WriteOnly truncates an existing file. A failed open or a failed write stops the
        // run with exit 1.
        if (!f.open(QIODevice::WriteOnly) || f.write(MakeSampleDocument(stock, s.boxes, s.font)) < 0) {
            std::fprintf(stderr, "makesamples: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        ++written;
    }
    std::printf("makesamples: %d samples\n", written);
    return 0;
}
