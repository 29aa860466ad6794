/*
 * Turns a skin tag into a Qt style sheet by filling one template with one of ten colour sets. It
 * wears that sheet on a window and keeps the skin menu's checked item in step, and it saves and
 * reads the tag under one INI key. Separately, a BarTiles object, one per bar and found again by
 * its object name, paints tile pictures behind a tool bar from an event filter. LoadBarTiles picks
 * those pictures by name from the resource bundle.
 */
#include "desktop/MainWindowSkins.h"

#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace skins {
namespace {

// The colours a skin is made of.
struct SkinColours {
    // The fields are in the order of the template's placeholders, window %1 through highlightText
    // %7, and skinStyleSheet passes them to arg in that same order.
    const char *window;    // window and dialog background
    const char *bar;       // menu bar, status bar
    const char *button;    // button face
    const char *border;    // frames
    const char *text;      // text
    const char *highlight; // selection, hovered items
    const char *highlightText;
};

// Entry i is skin tag i + 1; StyleSheet checks the range before indexing.
const SkinColours kSkins[10] = {
    {"#e8eef7", "#d3deee", "#f4f7fc", "#8ea5c8", "#1b2a41", "#3d6fb6", "#ffffff"}, // blue
    {"#eef3ea", "#d8e5cf", "#f7faf4", "#93ad82", "#233019", "#5b8a3c", "#ffffff"}, // green
    {"#f4eee6", "#e6d9c6", "#fbf7f1", "#b59d7c", "#3b2c19", "#a0692b", "#ffffff"}, // sand
    {"#f3e9ee", "#e4cfd9", "#fbf4f7", "#b88ca2", "#3d1f2d", "#a4456f", "#ffffff"}, // rose
    {"#ececec", "#d6d6d6", "#f7f7f7", "#9a9a9a", "#202020", "#5a5a5a", "#ffffff"}, // silver
    {"#dfe3e8", "#c9d0d9", "#eef1f4", "#7d8a99", "#1a222c", "#44607f", "#ffffff"}, // slate
    {"#eae8f5", "#d6d1ec", "#f6f4fb", "#9c92c9", "#25203f", "#6a58b8", "#ffffff"}, // violet
    {"#e6f3f3", "#cbe5e5", "#f3fafa", "#7fb3b3", "#163232", "#2f8f8f", "#ffffff"}, // teal
    {"#fbf3e0", "#f1e0b5", "#fffaf0", "#c9a75a", "#3a2d0c", "#c58a12", "#ffffff"}, // amber
    {"#f5f7f9", "#e3e8ee", "#ffffff", "#b3bfcc", "#1e2730", "#2b7bd6", "#ffffff"}, // light
};

QString skinStyleSheet(const SkinColours &c)
{
    // Each placeholder recurs in several rules, and one arg call fills every occurrence.
    QString s = QStringLiteral(
        "QMainWindow, QDialog { background: %1; color: %5; }\n"
        "QMenuBar { background: %2; color: %5; }\n"
        "QMenuBar::item:selected { background: %6; color: %7; }\n"
        "QMenu { background: %3; color: %5; border: 1px solid %4; }\n"
        "QMenu::item:selected { background: %6; color: %7; }\n"
        "QMenu::item:disabled { color: %4; }\n"
        "QStatusBar { background: %2; color: %5; }\n"
        "QStatusBar QLabel { color: %5; }\n"
        "QPushButton { background: %3; color: %5; border: 1px solid %4; border-radius: 3px; padding: 3px 10px; }\n"
        "QPushButton:hover { border-color: %6; }\n"
        "QPushButton:pressed { background: %6; color: %7; }\n"
        "QToolButton:hover { background: %3; border: 1px solid %6; border-radius: 2px; }\n"
        "QToolButton:checked { background: %6; }\n"
        "QComboBox, QLineEdit { background: %3; color: %5; border: 1px solid %4; }\n"
        "QComboBox:disabled, QLineEdit:disabled { background: %1; color: %4; }\n"
        "QComboBox QAbstractItemView { background: %3; color: %5; selection-background-color: %6; "
        "selection-color: %7; }\n"
        "QCheckBox, QRadioButton, QLabel, QGroupBox { color: %5; }\n"
        "QGroupBox { border: 1px solid %4; margin-top: 8px; }\n"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; }\n"
        "QTabBar::tab { background: %2; color: %5; border: 1px solid %4; padding: 3px 10px; }\n"
        "QTabBar::tab:selected { background: %3; }\n"
        "QScrollBar { background: %2; }\n"
        "QScrollBar::handle { background: %4; }\n"
        "QProgressBar { border: 1px solid %4; }\n"
        "QProgressBar::chunk { background: %6; }\n");
    // One multi-argument arg fills %1 to %7 in a single pass.
    return s.arg(QLatin1String(c.window), QLatin1String(c.bar), QLatin1String(c.button), QLatin1String(c.border),
                 QLatin1String(c.text), QLatin1String(c.highlight), QLatin1String(c.highlightText));
}

// Paints the tiles behind a tool bar: the left (top) cap, the middle tiled,
// the right (bottom) cap.
class BarTiles : public QObject {
public:
    // The filter is parented to the bar, so it is freed with it; installing it at once and calling
    // update asks for a first paint with the tiles.
    BarTiles(QWidget *bar, QImage first, QImage middle, QImage last, bool vertical)
        : QObject(bar), m_first(std::move(first)), m_middle(std::move(middle)), m_last(std::move(last)),
          m_vertical(vertical)
    {
        setObjectName(QStringLiteral("BarTiles"));
        bar->installEventFilter(this);
        bar->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The middle is tiled over the whole rect first and the caps are drawn over its ends. For
        // a horizontal bar 300 wide, a left cap 8 wide and a right cap 10 wide: the middle fills x
        // 0..300, first x 0..8, last x 290..300, each at full height.
        if (e->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(watched);
            QPainter p(w);
            const QRect r = w->rect();
            if (!m_middle.isNull())
                p.drawTiledPixmap(r, QPixmap::fromImage(m_middle));
            if (!m_first.isNull())
                p.drawImage(m_vertical ? QRect(0, 0, r.width(), m_first.height())
                                       : QRect(0, 0, m_first.width(), r.height()),
                            m_first);
            if (!m_last.isNull())
                p.drawImage(m_vertical ? QRect(0, r.height() - m_last.height(), r.width(), m_last.height())
                                       : QRect(r.width() - m_last.width(), 0, m_last.width(), r.height()),
                            m_last);
        }
        // False even after painting, so the bar's own paint still runs and draws over the tiles.
        return false;
    }

private:
    QImage m_first, m_middle, m_last;
    bool m_vertical;
};

} // namespace

QString StyleSheet(int tag)
{
    // Tag 0 (from StoredSkin), 11, 12 and 13 all give an empty sheet.
    if (tag < 1 || tag > 10)
        return {};
    return skinStyleSheet(kSkins[tag - 1]);
}

QList<QAction *> AddSkinItems(QMenu *menu, const std::function<QString(int)> &itemText,
                              const std::function<void(QAction *)> &chosen)
{
    QList<QAction *> items;
    // The group, owned by the menu, makes the items exclusive: checking one unchecks the others.
    auto *group = new QActionGroup(menu);
    const auto add = [&](const QString &text, int tag) {
        QAction *a = menu->addAction(text);
        // Names come out as Skin_1 .. Skin_10 and Skin_Default.
        a->setObjectName(tag == kPlainSkin ? QStringLiteral("Skin_Default") : QStringLiteral("Skin_%1").arg(tag));
        a->setData(tag);
        a->setCheckable(true);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, menu, [chosen, a] { chosen(a); });
        items << a;
    };
    for (int n = 1; n <= 10; ++n)
        add(itemText(n), n);
    menu->addSeparator();
    add(QStringLiteral("기본스킨"), kPlainSkin);
    // The plain item is added last, so back() is it.
    items.back()->setChecked(true);
    return items;
}

int ApplySkin(QWidget *window, const QList<QAction *> &items, int tag)
{
    // Updates are held off while the sheet is replaced, then one update repaints the window.
    window->setUpdatesEnabled(false);
    const QString sheet = StyleSheet(tag);
    window->setStyleSheet(sheet);
    // An empty sheet means no skin, so the plain item is marked: ApplySkin with tag 0 clears the
    // sheet and returns 13.
    const int worn = sheet.isEmpty() ? kPlainSkin : tag;
    for (QAction *a : items)
        a->setChecked(a->data().toInt() == worn);
    window->setUpdatesEnabled(true);
    window->update();
    return worn;
}

int StoredSkin(const QString &iniFile)
{
    bool ok = false;
    // The value is trimmed; an empty or non-numeric value fails toInt and gives 0, which
    // StyleSheet treats as no skin.
    const int tag = ReadIniString(iniFile, QStringLiteral("SkinNo"), QStringLiteral("SkinNo")).trimmed().toInt(&ok);
    return ok ? tag : 0;
}

void StoreSkin(const QString &iniFile, int tag)
{
    WriteIniString(iniFile, QStringLiteral("SkinNo"), QStringLiteral("SkinNo"), QString::number(tag));
}

void SetBarTiles(QWidget *bar, const QImage &first, const QImage &middle, const QImage &last, bool vertical)
{
    if (!bar)
        return;
    // Any earlier BarTiles among the bar's direct children is found by its object name and
    // deleted, taking its filter with it, so tiles never stack; when none is found, deleting null
    // does nothing.
    delete bar->findChild<QObject *>(QStringLiteral("BarTiles"), Qt::FindDirectChildrenOnly);
    new BarTiles(bar, first, middle, last, vertical);
}

void LoadBarTiles(QWidget *topBar, QWidget *styleBar, QWidget *leftBar, int tileSet)
{
    const QString n = QString::number(tileSet);
    // Picture names are the prefix followed by the set number: set 3 gives "TBACK_3".
    const auto pic = [&n](const char *prefix) { return plat::ResourceBundle::picture(QLatin1String(prefix) + n); };
    // The top and style bars get the same horizontal tiles; SetBarTiles skips a null bar.
    for (QWidget *bar : {topBar, styleBar})
        SetBarTiles(bar, pic("TBACK_LEFT_"), pic("TBACK_"), pic("TBACK_RIGHT_"), false);
    SetBarTiles(leftBar, pic("LBACK_TOP_"), pic("LBACK_"), pic("LBACK_BOTTOM_"), true);
}

} // namespace skins
