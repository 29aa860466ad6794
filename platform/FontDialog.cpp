/*
 * Builds a modal font chooser with family, style and size columns, effect check boxes and a
 * sample. Each edit and its list are kept in step through signals, and every change redraws the
 * sample through showSample, which reads the current choice back through selectedFont. ChooseFont
 * converts a TFont into a QFont, runs the dialog through runModal, and converts the choice back,
 * carrying over the start colour because the dialog offers none.
 */
#include "platform/FontDialog.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace plat {

namespace {

// Row of the style list: bit 0 italic, bit 1 bold.
const char *const kStyleNames[] = {"보통", "기울임꼴", "굵게", "굵은 기울임꼴"};
// Sizes offered in the list; any other size up to kMaxSize can still be typed.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Upper bound shared by the size validator and the clamp in selectedFont.
constexpr int kMaxSize = 1638;

// Exact match ignoring case; -1 when no row matches, which callers pass on to setCurrentRow.
int rowOf(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QString FontDialog::sampleText()
{
    return QStringLiteral("가나다라 AaBb 123");
}

// Title bar, system menu and close button only, so no context-help button is shown.
FontDialog::FontDialog(const QFont &initial, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("글꼴"));

    familyEdit = new QLineEdit(this);
    familyList = new QListWidget(this);
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            familyList->addItem(family);
    styleList = new QListWidget(this);
    for (const char *name : kStyleNames)
        styleList->addItem(QString::fromUtf8(name));
    sizeEdit = new QLineEdit(this);
    // The validator still allows intermediate text such as an empty field, so selectedFont falls
    // back to 10 for it.
    sizeEdit->setValidator(new QIntValidator(1, kMaxSize, sizeEdit));
    sizeList = new QListWidget(this);
    for (int size : kSizes)
        sizeList->addItem(QString::number(size));

    auto *grid = new QGridLayout;
    // The label's buddy is the edit when there is one, else the list, so the mnemonic focuses the
    // typing field. A list without an edit spans both rows 1 and 2.
    const auto column = [&](int at, const QString &caption, QWidget *edit, QListWidget *list) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit ? edit : list);
        grid->addWidget(label, 0, at);
        if (edit)
            grid->addWidget(edit, 1, at);
        grid->addWidget(list, edit ? 2 : 1, at, edit ? 1 : 2, 1);
    };
    column(0, QStringLiteral("글꼴(&F):"), familyEdit, familyList);
    column(1, QStringLiteral("글꼴 스타일(&Y):"), nullptr, styleList);
    column(2, QStringLiteral("크기(&S):"), sizeEdit, sizeList);
    // Column widths in proportion 3:2:1, family widest.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto *effects = new QGroupBox(QStringLiteral("효과"), this);
    strikeOutBox = new QCheckBox(QStringLiteral("취소선(&K)"), effects);
    underlineBox = new QCheckBox(QStringLiteral("밑줄(&U)"), effects);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOutBox);
    effectsLayout->addWidget(underlineBox);
    auto *view = new QGroupBox(QStringLiteral("보기"), this);
    sample = new QLabel(sampleText(), view);
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumSize(220, 60);
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->addWidget(sample);
    auto *lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(view, 1);

    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("취소"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    resize(460, 400);

    // The initial font: its family as listed, else as the font system
    // resolves it (a substituted name such as "굴림").
    int family = rowOf(familyList, initial.family());
    if (family < 0)
        family = rowOf(familyList, QFontInfo(initial).family());
    if (family >= 0) {
        familyList->setCurrentRow(family);
        familyList->scrollToItem(familyList->item(family));
    }
    // A family not in the list is still shown as typed, and selectedFont then uses that text.
    familyEdit->setText(family >= 0 ? familyList->item(family)->text() : initial.family());
    // The style row is built from the same bits that selectedFont reads: bold and italic give row
    // 3.
    styleList->setCurrentRow((initial.bold() ? 2 : 0) + (initial.italic() ? 1 : 0));
    // A font without a point size (pointSize() of -1, as for pixel-sized fonts) starts at 10.
    const int size = initial.pointSize() > 0 ? initial.pointSize() : 10;
    sizeEdit->setText(QString::number(size));
    // A size not in the list, such as 13, leaves no row selected.
    sizeList->setCurrentRow(rowOf(sizeList, QString::number(size)));
    strikeOutBox->setChecked(initial.strikeOut());
    underlineBox->setChecked(initial.underline());

    connect(familyList, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        // Text is only written when it differs, so choosing the already-typed family does not
        // reset the edit.
        if (!text.isEmpty() && familyEdit->text() != text)
            familyEdit->setText(text);
        showSample();
    });
    // Selects the first family that starts with the typed text. The blocker keeps the list's
    // currentTextChanged from replacing the partial text: typing "ar" selects a family starting
    // with "ar" while the edit still reads "ar".
    connect(familyEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        for (int i = 0; i < familyList->count(); ++i)
            if (familyList->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                const QSignalBlocker block(familyList);
                familyList->setCurrentRow(i);
                familyList->scrollToItem(familyList->item(i));
                break;
            }
        showSample();
    });
    connect(sizeList, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && sizeEdit->text() != text)
            sizeEdit->setText(text);
        showSample();
    });
    connect(sizeEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Blocked for the same reason, so typing "1" is not overwritten by the list.
        const QSignalBlocker block(sizeList);
        sizeList->setCurrentRow(rowOf(sizeList, text));
        showSample();
    });
    connect(styleList, &QListWidget::currentRowChanged, this, [this] { showSample(); });
    connect(strikeOutBox, &QCheckBox::toggled, this, [this] { showSample(); });
    connect(underlineBox, &QCheckBox::toggled, this, [this] { showSample(); });
    // Draws the sample once, since the initial settings above were made before the connections.
    showSample();
}

QFont FontDialog::selectedFont() const
{
    const QListWidgetItem *family = familyList->currentItem();
    // Uses the list's spelling when the edit matches the current item ignoring case, else the edit
    // text as typed.
    QFont font(family && family->text().compare(familyEdit->text(), Qt::CaseInsensitive) == 0 ? family->text()
                                                                                              : familyEdit->text());
    bool ok = false;
    const int size = sizeEdit->text().toInt(&ok);
    // Invalid or non-positive text gives 10; larger values are capped at kMaxSize.
    font.setPointSize(ok && size > 0 ? std::min(size, kMaxSize) : 10);
    // With no current style row (-1), the style is regular.
    const int style = std::max(0, styleList->currentRow());
    font.setItalic(style & 1);
    font.setBold(style & 2);
    font.setUnderline(underlineBox->isChecked());
    font.setStrikeOut(strikeOutBox->isChecked());
    return font;
}

void FontDialog::showSample()
{
    QFont font = selectedFont();
    // The sample keeps a readable size whatever the size chosen.
    font.setPointSize(std::clamp(font.pointSize(), 6, 36));
    sample->setFont(font);
}

QFont toQFont(const TFont &f)
{
    QFont q(f.Name());
    // A TFont size below 1 becomes 1 point.
    q.setPointSize(std::max(1, f.Size()));
    q.setBold(f.hasStyle(fsBold));
    q.setItalic(f.hasStyle(fsItalic));
    q.setUnderline(f.hasStyle(fsUnderline));
    q.setStrikeOut(f.hasStyle(fsStrikeOut));
    return q;
}

TFont fromQFont(const QFont &q, TColor color)
{
    TFont f;
    f.SetName(q.family());
    // A QFont set in pixels reports no point size, so it is stored as 10.
    f.SetSize(q.pointSize() > 0 ? q.pointSize() : 10);
    TFontStyles s = 0;
    if (q.bold())
        s |= fontStyleBit(fsBold);
    if (q.italic())
        s |= fontStyleBit(fsItalic);
    if (q.underline())
        s |= fontStyleBit(fsUnderline);
    if (q.strikeOut())
        s |= fontStyleBit(fsStrikeOut);
    f.SetStyle(s);
    // The colour is the caller's, since QFont carries none.
    f.SetColor(color);
    return f;
}

std::optional<TFont> ChooseFont(QWidget *parent, const TFont &start)
{
    FontDialog dlg(toQFont(start), parent);
    // ShownDialog records a modal window's object name as its text, so scripted tests can tell
    // this dialog by that name.
    dlg.setObjectName(QStringLiteral("FontDialog1"));
    // Cancel or closing the window gives no font, so the caller keeps start.
    if (runModal(dlg) != mrOk)
        return std::nullopt;
    return fromQFont(dlg.selectedFont(), start.Color());
}

} // namespace plat
