// Writes Sorvane's sample designs beside the program:
// makecdsamples <Sorvane.Dat> <folder> gives <folder>/sample/<code>/<name>.cdl
// for every product of [SorvaneKindForm] whose samples the chooser draws,
// each written with Sorvane's own design-file writer: text, curved text, a
// picture and a track list placed on the product's labels.
#include "cdlabel/CdDesignFile.h"
#include "cdlabel/CdSampleThumbnail.h"
#include "cdlabel/LabelGeometry.h"
#include "cdlabel/SorvaneKindForm.h"
#include "desktop/ObjectRecord.h"
#include "objects/QV_DBImage.h"
#include "objects/QV_MPListBox.h"
#include "objects/QV_OstrelLabel.h"
#include "objects/QV_TextEdit.h"
#include "platform/ControlContainer.h"
#include "platform/IniFile.h"
#include "sheet/QV_Commlib.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>

#include <algorithm>
#include <QPainter>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

using namespace sorvane;

namespace {

// Converts millimetres to pixels at 96 per inch, rounded. For example, 25.4 mm gives 96 and 5 mm
// gives 18.9, so 19.
int px(double mm)
{
    return int(std::lround(mm / 25.4 * 96));
}

// Each value is rounded on its own, so the right edge can differ by a pixel from px(left + width).
QRect pxRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A theme of one sample: its texts and its picture's colours.
struct Theme {
    // file is the .cdl name inside the code folder; title, curvedTop and curvedBottom are UTF-8
    // text placed on the labels.
    const char *file;
    const char *title;
    const char *curvedTop;
    const char *curvedBottom;
    QStringList tracks;
    // These are the two ends of the picture's gradient.
    QColor from, to;
};

// Each product gets one file per theme; a disc layout also puts the other theme on side B.
const Theme kThemes[] = {
    {"음악 앨범", "여름밤의 노래", "SUMMER NIGHT SONGS", "2026 라이브 모음",
     {QStringLiteral("01. 바닷가에서  3:42"), QStringLiteral("02. 별빛 산책  4:05"),
      QStringLiteral("03. 늦은 여름  3:58"), QStringLiteral("04. 다시 만나요  4:21")},
     QColor(30, 60, 140), QColor(120, 200, 240)},
    {"사진 모음", "가족 여행 사진", "우리 가족 제주 여행", "2026. 5. 1 - 5. 4",
     {QStringLiteral("1일차 - 성산 일출봉"), QStringLiteral("2일차 - 우도"), QStringLiteral("3일차 - 한라산"),
      QStringLiteral("동영상 모음")},
     QColor(240, 170, 60), QColor(250, 240, 200)},
};

QImage themePicture(const Theme &t, int width, int height)
{
    // The max with 1 keeps the image valid when a quarter of a small box rounds to zero.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    QPainter p(&image);
    // The gradient runs diagonally from top left to bottom right.
    QLinearGradient g(0, 0, image.width(), image.height());
    g.setColorAt(0, t.from);
    g.setColorAt(1, t.to);
    p.fillRect(image.rect(), g);
    return image;
}

// Every sample text uses the same face with the Hangul charset; only the size, weight and colour
// vary.
plat::TFont font(int size, bool bold, plat::TColor color = plat::clBlack)
{
    plat::TFont f;
    f.SetName(QStringLiteral("굴림"));
    f.SetSize(size);
    f.SetCharset(plat::HANGEUL_CHARSET);
    f.SetColor(color);
    // Style is a bit set: bold sets only the fsBold bit, otherwise no bit is set.
    f.SetStyle(bold ? plat::fontStyleBit(plat::fsBold) : 0);
    return f;
}

template <class T>
T *place(plat::ControlContainer &side, const QRect &bounds)
{
    // The control is constructed with side and then given side as parent; the raw pointer is
    // returned for setup and is not deleted here.
    auto *o = new T(&side);
    o->SetParent(&side);
    o->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return o;
}

void picture(plat::ControlContainer &side, const Theme &t, const QRect &bounds)
{
    auto *image = place<TQV_DBImage>(side, bounds);
    image->SetStretch(true);
    // The bitmap is stored at a quarter of the box's width and height, a sixteenth of the pixels,
    // and stretched to fill the box.
    image->Picture().SetBitmap(themePicture(t, bounds.width() / 4, bounds.height() / 4));
}

void text(plat::ControlContainer &side, const QString &caption, const QRect &bounds, int size)
{
    auto *box = place<TQV_TextEdit>(side, bounds);
    box->SetFont(font(size, true));
    box->SetImsiFontSize(size);
    box->SetAlignMent(taCenter);
    box->SetTransparent(true);
    // The caption goes into both memos and the caption alike.
    box->SetWWTMemo({caption});
    box->SetWWFMemo({caption});
    box->SetCaption(caption);
}

void curved(plat::ControlContainer &side, const Theme &t, const QRect &bounds, int size)
{
    auto *label = place<TQV_OstrelLabel>(side, bounds);
    label->SetLine1Font(font(size, true, plat::clWhite));
    label->SetLine2Font(font(size, false, plat::clWhite));
    label->SetLine1FontImsiSize(QString::number(size));
    label->SetLine2FontImsiSize(QString::number(size));
    label->SetLine1(QString::fromUtf8(t.curvedTop));
    label->SetLine2(QString::fromUtf8(t.curvedBottom));
}

void tracks(plat::ControlContainer &side, const Theme &t, const QRect &bounds, int size)
{
    auto *list = place<TQV_MPListBox>(side, bounds);
    list->SetFont(font(size, false));
    list->SetImsiFontSize(size);
    list->SetTransparent(true);
    list->SetWWTMemo(t.tracks);
}

// A disc at (left, top) of the given diameter with its hole.
void disc(plat::ControlContainer &side, const Theme &t, double left, double top, double diameter, double hole)
{
    // The picture runs past the cut line by the widest print margin (spare 3 + 2 mm).
    const double bleed = std::min({5.0, left, top});
    picture(side, t, pxRect(left - bleed, top - bleed, diameter + 2 * bleed, diameter + 2 * bleed));
    // The curved text is inset 4 mm on every side; discs wider than 90 mm get size 14, others 10.
    curved(side, t, pxRect(left + 4, top + 4, diameter - 8, diameter - 8), diameter > 90 ? 14 : 10);
    const double middle = top + diameter / 2;
    // ring is the band from the hole to the rim. For example, diameter 116 and hole 41 give 37.5.
    const double ring = (diameter - hole) / 2;
    // The title is 10 mm high across the middle 60%, placed 45% of the ring below the disc's top.
    text(side, QString::fromUtf8(t.title), pxRect(left + diameter * 0.2, top + ring * 0.45, diameter * 0.6, 10),
         diameter > 90 ? 14 : 10);
    // The track list starts 2 mm below the hole, half the disc wide and 55% of the ring high.
    tracks(side, t, pxRect(left + diameter * 0.25, middle + hole / 2 + 2, diameter * 0.5, ring * 0.55),
           diameter > 90 ? 8 : 6);
}

// A panel of a jacket or case: picture, title, curved text, track list.
void panel(plat::ControlContainer &side, const Theme &t, double left, double top, double width, double height,
           bool back)
{
    picture(side, t, pxRect(left, top, width, height));
    if (back) {
        text(side, QString::fromUtf8(t.title), pxRect(left + 10, top + 8, width - 20, 12), 14);
        tracks(side, t, pxRect(left + 15, top + 25, width - 30, height - 35), 10);
        return;
    }
    // On the front, the curved text fills a centred square of 80% of the shorter side, with the
    // title across the middle.
    const double d = std::min(width, height) * 0.8;
    curved(side, t, pxRect(left + (width - d) / 2, top + (height - d) / 2, d, d), 14);
    text(side, QString::fromUtf8(t.title), pxRect(left + width * 0.15, top + height * 0.42, width * 0.7, 14), 18);
}

QByteArray sampleBytes(const LabelGeometry &g, int type, const Theme &t)
{
    plat::ControlContainer first, second;
    std::vector<CdDesignFile::SideToWrite> sides;
    switch (type) {
    case sttDiscLayout:
        disc(first, t, g[gpDiscLeft], g[gpDiscTop], g[gpOuterDiameter], g[gpHoleDiameter]);
        // Side B takes the other theme: t is compared by address with kThemes[0], so t must be an
        // element of kThemes.
        disc(second, kThemes[&t == &kThemes[0] ? 1 : 0], g[gpDiscLeft], g[gpDiscTop], g[gpOuterDiameter],
             g[gpHoleDiameter]);
        sides = {{CdDesignFile::kSideA, &first, 100, 0, 0}, {CdDesignFile::kSideB, &second, 100, 0, 0}};
        break;
    case sttMini: {
        const double w = g[gpWidth], h = g[gpHeight];
        // A positive outer diameter means a round mini disc centred on the card.
        if (g[gpOuterDiameter] > 0) {
            const double d = g[gpOuterDiameter];
            disc(first, t, (w - d) / 2, (h - d) / 2, d, g[gpHoleDiameter]);
        } else {
            // A card-shaped disc: a picture on the whole card, texts beside the hole.
            picture(first, t, pxRect(0, 0, w, h));
            text(first, QString::fromUtf8(t.title), pxRect(4, 4, w - 8, 9), 11);
            curved(first, t, pxRect(w / 2 - 22, h / 2 - 22, 44, 44), 8);
            tracks(first, t, pxRect(4, h - 20, w / 2 - 16, 17), 6);
        }
        sides = {{CdDesignFile::kMiniSide, &first, 100, 0, 0}};
        break;
    }
    case sttJacket:
    case sttCase:
        panel(first, t, g[gpLeft], g[gpTop], g[gpWidth], g[gpHeight], false);
        // With a separate disc position, a back panel is placed there, sized by the outer and hole
        // diameters; otherwise a track list takes the right 40% of the front.
        if (g[gpDiscLeft] > 0 && g[gpDiscLeft] != g[gpLeft])
            panel(first, t, g[gpDiscLeft], g[gpDiscTop], g[gpOuterDiameter], g[gpHoleDiameter], true);
        else
            tracks(first, t, pxRect(g[gpLeft] + g[gpWidth] * 0.55, g[gpTop] + 15, g[gpWidth] * 0.4, 40), 10);
        sides = {{CdDesignFile::kJacketSide, &first, 100, 0, 0}};
        break;
    default:
        // Any other type gives an empty array.
        return {};
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The design is written to memory; its group and label number come from the geometry.
    CdDesignFile::WriteDesign(out, GeometryGroup(g), GeometryLabelNumber(g), sides);
    return out.data();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set before QGuiApplication is built, so painting and fonts work
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makecdsamples <Sorvane.Dat> <folder>\n");
        return 2;
    }
    // Stream classes are registered before any design is written.
    RegisterStreamClasses();
    const QString dat = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/sample/");
    int written = 0;
    for (const QString &item : ReadKindItems(dat)) {
        const QString name = item.trimmed();
        LabelGeometry g{};
        // A product whose LabelCode entry does not parse stops the whole run with exit 1, even
        // after other files were written.
        if (!ParseLabelGeometry(g, ReadIniString(dat, QStringLiteral("LabelCode"), name))) {
            std::fprintf(stderr, "makecdsamples: no numbers for %s\n", qPrintable(name));
            return 1;
        }
        const int type = SampleThumbnailTypeOf(g);
        // Products whose samples the chooser does not draw are skipped.
        if (type == sttNone)
            continue;
        // The folder name comes from SampleLabelCode, keyed by the label number; an empty value or
        // "0" is an error.
        const QString code = ReadIniString(dat, QStringLiteral("SampleLabelCode"), LabelNumberKey(g[gpLabelNumber]));
        if (code.isEmpty() || code == QLatin1String("0")) {
            std::fprintf(stderr, "makecdsamples: no sample code for %s\n", qPrintable(name));
            return 1;
        }
        QDir().mkpath(folder + code);
        for (const Theme &t : kThemes) {
            QSaveFile f(folder + code + QLatin1Char('/') + QString::fromUtf8(t.file) + QStringLiteral(".cdl"));
            // QSaveFile replaces the target only on commit, so a failed write leaves any earlier
            // file whole.
            if (!f.open(QIODevice::WriteOnly) || f.write(sampleBytes(g, type, t)) < 0 || !f.commit()) {
                std::fprintf(stderr, "makecdsamples: cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
            ++written;
        }
    }
    // The count is products drawn times the number of themes.
    std::printf("makecdsamples: %d samples\n", written);
    return 0;
}
