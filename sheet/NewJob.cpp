/*
 * Runs the dialog that picks a label sheet for a new job. The paper combo box filters a tree of
 * products, with their codes as children, read from the catalogue source. Choosing a node rebuilds
 * a gallery of thumbnails, one per catalogue row, each carrying a TLabelSize converted from that
 * row. The selection lives in the thumbnails themselves: the one with a lowered outer bevel is the
 * chosen sheet, which OK, Modify and GetSelectedLabelSize look up. Hints, help and tree order come
 * from Label.Dat in the program folder, read anew on each lookup.
 */
#include "sheet/NewJob.h"

#include "platform/Color.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/FloatText.h"
#include "platform/Numbers.h"
#include "platform/ResourceBundle.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_Common.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_LabelCode.h"
#include "sheet/NewModify.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// The background a thumbnail takes under the mouse or while selected.
constexpr plat::TColor kHoverColor = 0xF4F4F2;

// Throws ConvertError for text that is not a number, which aborts the gallery build that called
// it.
double number(const plat::db::DataSet &row, const char *column)
{
    const QString text = row.text(QLatin1String(column));
    const std::optional<double> v = plat::StrToFloat(text);
    if (!v)
        throw plat::ConvertError(plat::InvalidFloatMessage(text));
    return *v;
}

// Node text at the top-left of its text rectangle: white when selected,
// black otherwise.
class NodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item's own text is cleared before the base style draws it, so only this single-line,
    // top-left text appears.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        painter->save();
        painter->setPen((opt.state & QStyle::State_Selected) ? Qt::white : Qt::black);
        painter->setFont(opt.font);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }
};

} // namespace

plat::TColor CatalogueSheetColor(const QString &text)
{
    const auto read = [](const QString &t) {
        const std::optional<plat::TColor> c = plat::StringToColor(t);
        if (!c)
            throw plat::ConvertError(plat::InvalidIntegerMessage(t));
        return *c;
    };
    // A value that does not read as a colour throws ConvertError with the integer message.
    const plat::TColor c = read(text);
    // This reverses the low three bytes. For example, 0x123456 becomes "$00563412" and reads back
    // as 0x563412. Any bits above the third byte are dropped.
    const QString swapped = QStringLiteral("$00%1%2%3")
                                .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    return read(swapped);
}

void FillLabelSizeFromRow(TLabelSize &rec, const plat::db::DataSet &row)
{
    rec.LabelCode = row.text(QStringLiteral("code"));
    // Each length column is divided by 25.4; for example, 210 becomes about 8.27.
    rec.PageWidth = number(row, "p_width") / 25.4;
    rec.PageHeight = number(row, "p_height") / 25.4;
    // Counts go through plat::StrToInt and are cut to 16 bits.
    rec.Columns = uint16_t(plat::StrToInt(row.text(QStringLiteral("L_Columns"))));
    rec.Rows = uint16_t(plat::StrToInt(row.text(QStringLiteral("L_Rows"))));
    rec.LeftMargin = number(row, "l_margin") / 25.4;
    rec.RightMargin = number(row, "r_margin") / 25.4;
    rec.TopMargin = number(row, "t_margin") / 25.4;
    rec.BottomMargin = number(row, "b_margin") / 25.4;
    rec.Width = number(row, "l_width") / 25.4;
    rec.Height = number(row, "l_height") / 25.4;
    rec.HorizSpace = number(row, "c_space") / 25.4;
    rec.VertSpace = number(row, "r_space") / 25.4;
    rec.Product = row.text(QStringLiteral("product"));
    rec.Paper = row.text(QStringLiteral("Paper"));
    rec.Color = CatalogueSheetColor(row.text(QStringLiteral("c_code")));
    const QString shape = row.text(QStringLiteral("Shape")).toUpper();
    // Shape text is compared in upper case. Text that matches none of these leaves rec.Shape as it
    // was.
    if (shape == QLatin1String("R.RECT"))
        rec.Shape = stRoundRect;
    else if (shape == QLatin1String("RECT") || shape == QLatin1String("RECTANGLE"))
        rec.Shape = stRectangle;
    else if (shape == QLatin1String("CIRCLE") || shape == QLatin1String("ROUND"))
        rec.Shape = stCircle;
    rec.RectangleRadius = number(row, "Radios") / 25.4;
}

void CopyLabelSize(const TLabelSize &rec, TQV_LabelSize &t, const QString &fileLabelKind)
{
    t.SetLabelCode(rec.LabelCode);
    t.SetPageWidth(rec.PageWidth);
    t.SetPageHeight(rec.PageHeight);
    t.SetColumns(rec.Columns);
    t.SetRows(rec.Rows);
    t.SetWidth(rec.Width);
    t.SetHeight(rec.Height);
    t.SetLeftMargin(float(rec.LeftMargin));
    t.SetRightMargin(float(rec.RightMargin));
    t.SetTopMargin(float(rec.TopMargin));
    t.SetBottomMargin(float(rec.BottomMargin));
    t.SetHorizSpace(float(rec.HorizSpace));
    t.SetVertSpace(float(rec.VertSpace));
    t.SetLabelKindType(rec.Product);
    t.SetPaper(rec.Paper);
    t.SetShape(rec.Shape);
    t.SetRectangleRadius(rec.RectangleRadius);
    // LabelKindType was set from rec.Product just above. A product equal to the FileLabel kind
    // from Label.Dat gets white, and any other keeps its catalogue colour.
    t.SetColor(t.LabelKindType() == fileLabelKind ? plat::clWhite : rec.Color);
}

// ------------------------------------------------------------------ dialog

SheetPicture StockBackArtwork(const QString &labelCode)
{
    // Only V4406 and V4407, after trimming and upper-casing, get artwork; other codes, or a
    // missing resource image, yield an empty picture.
    SheetPicture picture;
    const QString code = labelCode.trimmed().toUpper();
    if (code != QLatin1String("V4406") && code != QLatin1String("V4407"))
        return picture;
    const QImage image = plat::ResourceBundle::picture(QStringLiteral("SHEET_") + code);
    if (!image.isNull())
        picture.SetBitmap(image);
    return picture;
}

TNewJobFrm::TNewJobFrm(QWidget *parent, SheetCatalogueSource *catalogue)
    : QDialog(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("NewJobFrm"));
    setProperty("vlClassName", QStringLiteral("TNewJobFrm"));
    setWindowTitle(QStringLiteral("새 라벨 만들기"));
    setFixedSize(712, 456);
    // Both backgrounds are loaded once here and shared by every gallery build.
    emf_1.Picture.Assign(StockBackArtwork(QStringLiteral("V4406")));
    emf_2.Picture.Assign(StockBackArtwork(QStringLiteral("V4407")));

    GroupBox1 = new QGroupBox(QStringLiteral("제품코드"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 224, 60);
    Edt_Search = new QLineEdit(GroupBox1);
    Edt_Search->setObjectName(QStringLiteral("Edt_Search"));
    Edt_Search->setGeometry(10, 24, 140, 24);
    Btn_Search = new QPushButton(QStringLiteral("검색"), GroupBox1);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setAutoDefault(false);
    Btn_Search->setGeometry(156, 24, 58, 24);

    GroupBox2 = new QGroupBox(QStringLiteral("제품분류"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 74, 224, 374);
    Cbo_PaperType = new QComboBox(GroupBox2);
    Cbo_PaperType->setObjectName(QStringLiteral("Cbo_PaperType"));
    Cbo_PaperType->setGeometry(10, 22, 204, 24);
    Tree_LabelCode = new QTreeWidget(GroupBox2);
    Tree_LabelCode->setObjectName(QStringLiteral("Tree_LabelCode"));
    Tree_LabelCode->setGeometry(10, 52, 204, 312);
    Tree_LabelCode->setHeaderHidden(true);
    Tree_LabelCode->setItemDelegate(new NodeDelegate(Tree_LabelCode));
    // The filter turns Return/Enter on the tree into Tree_LabelCodeEnter.
    Tree_LabelCode->installEventFilter(this);

    lbl_LabelCode = new QLabel(this);
    lbl_LabelCode->setObjectName(QStringLiteral("lbl_LabelCode"));
    lbl_LabelCode->setGeometry(240, 20, 353, 24);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(240, 48, 353, 353);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setFocusPolicy(Qt::ClickFocus);
    ScrollBox1->verticalScrollBar()->setSingleStep(8);
    QPalette pal = ScrollBox1->palette();
    pal.setColor(QPalette::Window, plat::toQColor(plat::ColorToRGB(plat::cl3DLight)));
    ScrollBox1->setPalette(pal);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->setAutoFillBackground(true);
    m_gallery = new QWidget;
    m_gallery->setObjectName(QStringLiteral("ScrollBox1Contents"));
    m_gallery->setPalette(pal);
    m_gallery->setAutoFillBackground(true);
    ScrollBox1->setWidget(m_gallery);
    // The viewport filter handles wheel scrolling, and both filters give the box focus on a click.
    ScrollBox1->viewport()->installEventFilter(this);
    m_gallery->installEventFilter(this);

    Lbl_Hint = new QLabel(this);
    Lbl_Hint->setObjectName(QStringLiteral("Lbl_Hint"));
    Lbl_Hint->setGeometry(240, 408, 353, 40);
    Lbl_Hint->setWordWrap(true);
    Lbl_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto button = [this](const char *name, const QString &caption, int top) {
        auto *b = new TQV_LabelBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setGeometry(604, top, 100, 28);
        return b;
    };
    Btn_OK = button("Btn_OK", QStringLiteral("확인"), 48);
    Btn_Sample = button("Btn_Sample", QStringLiteral("취소"), 82);
    Btn_Modify = button("Btn_Modify", QStringLiteral("수정"), 140);
    Btn_User = button("Btn_User", QStringLiteral("사용자 만들기"), 174);
    Btn_SampleLabel = button("Btn_SampleLabel", QStringLiteral("샘플 마법사"), 232);
    Btn_Help = button("Btn_Help", QStringLiteral("도움말"), 373);

    connect(Edt_Search, &QLineEdit::returnPressed, this, &TNewJobFrm::Btn_SearchClick);
    connect(Btn_Search, &QPushButton::clicked, this, &TNewJobFrm::Btn_SearchClick);
    connect(Tree_LabelCode, &QTreeWidget::itemClicked, this, [this] { Tree_LabelCodeClick(); });
    Btn_OK->OnClick = [this](QObject *) { Btn_OKClick(); };
    // This button closes the dialog as rejected.
    Btn_Sample->OnClick = [this](QObject *) { reject(); };
    Btn_Modify->OnClick = [this](QObject *) { Btn_ModifyClick(); };
    Btn_User->OnClick = [this](QObject *) { Btn_UserClick(); };
    Btn_Help->OnClick = [this](QObject *) { Btn_HelpClick(); };
    Btn_SampleLabel->OnClick = [this](QObject *) { Btn_SampleLabelClick(); };
    Btn_SampleLabel->OnMouseEnter = [this](QObject *) { showHint(QStringLiteral("SampleLabel")); };
    Btn_SampleLabel->OnMouseLeave = [this](QObject *) { showHint(QStringLiteral("NewJobDefault")); };
    Btn_User->OnMouseEnter = [this](QObject *) { showHint(QStringLiteral("MakeUser")); };
    Btn_User->OnMouseLeave = [this](QObject *) { showHint(QStringLiteral("NewJobDefault")); };

    FormCreate();
    // Connected only after FormCreate, so selecting A4 while filling the combo box does not build
    // the tree a second time.
    connect(Cbo_PaperType, &QComboBox::currentIndexChanged, this, [this] { Cbo_PaperTypeChange(); });
}

TNewJobFrm::~TNewJobFrm() = default;

QString TNewJobFrm::iniText(const QString &section, const QString &key) const
{
    // Each lookup reads Label.Dat again; nothing is cached.
    return ReadIniString(ProgramFolder + QStringLiteral("Label.Dat"), section, key);
}

void TNewJobFrm::showHint(const QString &key)
{
    Lbl_Hint->setText(iniText(QStringLiteral("Description"), key));
}

QString TNewJobFrm::paper() const { return Cbo_PaperType->currentText(); }

void TNewJobFrm::FormCreate()
{
    SampleChosen = false;
    ShowEvent = false;
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
    // Without a catalogue, the combo box, tree and gallery stay empty.
    if (m_catalogue) {
        FillPaperList();
        FillLabelTree();
        SelectProductNode(QStringLiteral("우편발송 라벨"));
    }
    LabelDatFile = ProgramFolder + QStringLiteral("Label.Dat");
}

void TNewJobFrm::FillPaperList()
{
    Cbo_PaperType->clear();
    try {
        m_catalogue->openPapers(NewJobSpecQuery);
        // Query errors end the loop, and entries already added stay.
        for (NewJobSpecQuery.first(); !NewJobSpecQuery.eof(); NewJobSpecQuery.next())
            Cbo_PaperType->addItem(NewJobSpecQuery.field(0).asString());
    } catch (const plat::db::DbError &e) {
        plat::ShowMessage(e.message());
    }
    // A drop-down list shows nothing until an entry is chosen.
    Cbo_PaperType->setCurrentIndex(Cbo_PaperType->findText(QStringLiteral("A4"), Qt::MatchExactly));
}

void TNewJobFrm::FillLabelTree()
{
    Tree_LabelCode->clear();
    if (!m_catalogue)
        return;
    try {
        m_catalogue->openProducts(NewJobSpecQuery, paper());
        for (NewJobSpecQuery.first(); !NewJobSpecQuery.eof(); NewJobSpecQuery.next())
            new QTreeWidgetItem(Tree_LabelCode, QStringList(NewJobSpecQuery.field(0).asString()));

        // The kinds named in Label.dat lead, in their order.
        const int n = plat::StrToIntDef(iniText(QStringLiteral("LabelType"), QStringLiteral("itemcount")), 0);
        // The loop runs from the last listed item down to the first, and each one found moves to
        // the top. With itemcount 2, item2 goes up first, then item1, giving item1, item2 and then
        // the rest. An item "0" stops the loop, so lower-numbered items are not moved.
        for (int k = n; k >= 1; --k) {
            const QString item = iniText(QStringLiteral("LabelType"), QStringLiteral("item%1").arg(k));
            if (item == QLatin1String("0"))
                break;
            for (int i = 0; i < Tree_LabelCode->topLevelItemCount(); ++i) {
                if (Tree_LabelCode->topLevelItem(i)->text(0) == item) {
                    Tree_LabelCode->insertTopLevelItem(0, Tree_LabelCode->takeTopLevelItem(i));
                    break;
                }
            }
        }

        // Each top-level node, moved or not, gets its codes for the current paper as children.
        for (int i = Tree_LabelCode->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *node = Tree_LabelCode->topLevelItem(i);
            m_catalogue->openCodes(NewJobSpecQuery, node->text(0), paper());
            for (NewJobSpecQuery.first(); !NewJobSpecQuery.eof(); NewJobSpecQuery.next())
                new QTreeWidgetItem(node, QStringList(NewJobSpecQuery.field(0).asString()));
        }
    } catch (const plat::db::DbError &e) {
        plat::ShowMessage(e.message());
    }

    // The first top-level node is selected and shown; an empty tree clears the gallery.
    if (QTreeWidgetItem *first = Tree_LabelCode->topLevelItem(0)) {
        Tree_LabelCode->setCurrentItem(first);
        ShowSheetGallery(first);
    } else {
        ClearGallery();
    }
}

void TNewJobFrm::ClearGallery()
{
    // This deletes every direct child of the gallery, whether thumbnail, code label or sample
    // button, and shrinks the gallery to nothing.
    const QList<QWidget *> children = m_gallery->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children)
        delete w;
    m_gallery->resize(0, 0);
}

void TNewJobFrm::ShowSheetGallery(QTreeWidgetItem *node)
{
    if (!node || !m_catalogue)
        return;
    // A node with a parent is a code, so sheets are fetched by code. A top-level node is a
    // product.
    const bool byCode = node->parent() != nullptr;
    // Painting stays off while the gallery is rebuilt and is turned back on by each exit path
    // below.
    setUpdatesEnabled(false);
    try {
        m_catalogue->openSheets(NewJobSpecQuery, node->text(0), byCode, paper());
        // The heading always names the product: for a code node it is the parent's text.
        lbl_LabelCode->setText(byCode ? node->parent()->text(0) : node->text(0));
        ClearGallery();

        int i = 0;
        QSize extent(0, 0);
        // Rows are walked from last to first, so i = 0 is the last record. Thumbnails fill three
        // per row at 100 px steps across and 160 px down; for example, i = 4 lands at x 120, y
        // 170.
        for (NewJobSpecQuery.last(); !NewJobSpecQuery.bof(); NewJobSpecQuery.prior(), ++i) {
            // The record first: a row that does not convert leaves no
            // thumbnail that could be chosen.
            TLabelSize rec;
            FillLabelSizeFromRow(rec, NewJobSpecQuery);
            auto *thumb = new TQV_LabelCode(m_gallery);
            thumb->LabelSize = rec;
            thumb->setGeometry(20 + (i % 3) * 100, 10 + (i / 3) * 160, 80, 100);
            thumb->SetParentBackground(false);
            thumb->SetBevelInner(TQV_LabelCode::bvNone);
            thumb->SetBevelOuter(TQV_LabelCode::bvNone);
            thumb->SetBevelWidth(2);
            thumb->Font().SetStyle(plat::fontStyleBit(plat::fsBold));
            thumb->Font().SetColor(plat::clBlue);
            thumb->SetFontLabelCntRatio(30);
            thumb->BrushLabelCnt().SetStyle(plat::bsClear);
            thumb->SetLabelCodeColor(plat::clRed);
            thumb->SetOutLabelCodeFlag(false);
            if (thumb->LabelSize.LabelCode == QLatin1String("V4406"))
                thumb->SetBackImage(emf_1.Picture);
            else if (thumb->LabelSize.LabelCode == QLatin1String("V4407"))
                thumb->SetBackImage(emf_2.Picture);
            thumb->show();

            auto *code = new QLabel(thumb->LabelSize.LabelCode, m_gallery);
            code->setGeometry(thumb->x(), thumb->y() + thumb->height() + 5, thumb->width(), 13);
            code->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            code->show();

            auto *sample = new TQV_LabelBtn(m_gallery);
            sample->setText(QStringLiteral("샘플 마법사"));
            sample->LabelSize = thumb->LabelSize;
            // The button is centred under the thumbnail. Its width is its default at this point,
            // since only its text and position were set.
            sample->move(thumb->x() + plat::Round((thumb->width() - sample->width()) / 2.0),
                         thumb->y() + thumb->height() + 20);
            sample->OnClick = [this, sample](QObject *) { RunSampleWizard(sample->LabelSize.LabelCode); };
            sample->OnMouseEnter = [this](QObject *) { showHint(QStringLiteral("SampleLabel")); };
            sample->OnMouseLeave = [this](QObject *) { showHint(QStringLiteral("NewJobDefault")); };
            sample->show();

            // The bevel is raised only from none, so the selected thumbnail keeps its lowered
            // bevel while hovered.
            thumb->OnMouseEnter = [thumb](QObject *) {
                if (thumb->BevelOuter() == TQV_LabelCode::bvNone)
                    thumb->SetBevelOuter(TQV_LabelCode::bvRaised);
                thumb->SetColor(kHoverColor);
            };
            // Only a raised bevel is reset, so leaving the selected thumbnail keeps its selected
            // look.
            thumb->OnMouseLeave = [thumb](QObject *) {
                if (thumb->BevelOuter() == TQV_LabelCode::bvRaised) {
                    thumb->SetBevelOuter(TQV_LabelCode::bvNone);
                    thumb->SetColor(plat::clBtnFace);
                }
            };
            thumb->OnMouseDown = [this, thumb](QObject *) { SelectSheet(thumb); };
            // Double-click runs OK, which accepts only if a thumbnail is selected.
            thumb->OnDblClick = [this](QObject *) { Btn_OKClick(); };

            // The gallery grows to the furthest sample button so the scroll area can reach the
            // last row.
            extent = extent.expandedTo(QSize(sample->geometry().right() + 1, sample->geometry().bottom() + 1));
        }
        m_gallery->resize(extent);
    } catch (const plat::ConvertError &e) {
        setUpdatesEnabled(true);
        plat::ShowMessage(e.message());
        return;
    } catch (const plat::db::DbError &e) {
        setUpdatesEnabled(true);
        plat::ShowMessage(e.message());
        return;
    }
    setUpdatesEnabled(true);
}

QList<TQV_LabelCode *> TNewJobFrm::Thumbnails() const
{
    return m_gallery->findChildren<TQV_LabelCode *>(QString(), Qt::FindDirectChildrenOnly);
}

void TNewJobFrm::SelectSheet(TQV_LabelCode *sheet)
{
    // Every thumbnail is reset first, so at most one carries the lowered bevel. A null sheet just
    // clears the selection.
    for (TQV_LabelCode *t : Thumbnails()) {
        t->SetParentBackground(true);
        t->SetColor(plat::clBtnFace);
        t->SetBevelOuter(TQV_LabelCode::bvNone);
    }
    if (!sheet)
        return;
    sheet->SetColor(kHoverColor);
    sheet->SetParentBackground(false);
    sheet->SetBevelOuter(TQV_LabelCode::bvLowered);
}

TQV_LabelCode *TNewJobFrm::FindSelectedSheet() const
{
    // The lowered outer bevel is the selection mark set by SelectSheet.
    for (TQV_LabelCode *t : Thumbnails())
        if (t->BevelOuter() == TQV_LabelCode::bvLowered)
            return t;
    return nullptr;
}

bool TNewJobFrm::GetSelectedLabelSize(TQV_LabelSize &LabelSize) const
{
    const TQV_LabelCode *sheet = FindSelectedSheet();
    // Without a selection, LabelSize is left untouched.
    if (!sheet)
        return false;
    CopyLabelSize(sheet->LabelSize, LabelSize, iniText(QStringLiteral("LabelType"), QStringLiteral("FileLabel")));
    return true;
}

void TNewJobFrm::SelectProductNode(const QString &text)
{
    // The match is a case-insensitive substring test. The first hit in the tree's pre-order wins,
    // which is a product before its own codes.
    const QString wanted = text.toLower();
    for (QTreeWidgetItemIterator it(Tree_LabelCode); *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (!node->text(0).toLower().contains(wanted))
            continue;
        if (node->parent())
            node->parent()->setExpanded(true);
        Tree_LabelCode->setCurrentItem(node);
        Tree_LabelCode->scrollToItem(node);
        Tree_LabelCode->setFocus();
        ShowSheetGallery(node);
        Tree_LabelCode->viewport()->update();
        return;
    }
    // The message is shown only when no node matched.
    plat::ShowMessage(QStringLiteral("제품 [") + text.toUpper() + QStringLiteral("] 을 찾을 수 없습니다."));
}

void TNewJobFrm::Tree_LabelCodeClick()
{
    if (QTreeWidgetItem *node = Tree_LabelCode->currentItem())
        ShowSheetGallery(node);
}

void TNewJobFrm::Tree_LabelCodeEnter()
{
    QTreeWidgetItem *node = Tree_LabelCode->currentItem();
    if (!node)
        return;
    // Enter toggles the node open or closed and shows its sheets in the same step.
    node->setExpanded(!node->isExpanded());
    ShowSheetGallery(node);
}

void TNewJobFrm::Cbo_PaperTypeChange() { FillLabelTree(); }

void TNewJobFrm::Btn_SearchClick()
{
    const QString text = Edt_Search->text();
    if (text.isEmpty()) {
        plat::ShowMessage(QStringLiteral("찾고자 하는 라벨의 코드번호를 입력하십시오."));
        return;
    }
    if (!m_catalogue)
        return;
    // A search error leaves the tree and gallery as they were.
    try {
        // The typed text is bound as a value of the LIKE condition.
        m_catalogue->openCodeSearch(Query1, text);
    } catch (const plat::db::DbError &e) {
        plat::ShowMessage(e.message());
        return;
    }
    if (Query1.recordCount() == 0) {
        Query1.close();
        plat::ShowMessage(QStringLiteral("제품 [") + text.toUpper() + QStringLiteral("] 을 찾을 수 없습니다."));
        return;
    }
    Query1.first();
    const QString foundPaper = Query1.text(QStringLiteral("Paper"));
    {
        // With signals blocked, moving to the found paper does not refill the tree; FillLabelTree
        // runs once below. A paper missing from the combo box leaves it with no current entry.
        const QSignalBlocker block(Cbo_PaperType);
        Cbo_PaperType->setCurrentIndex(Cbo_PaperType->findText(foundPaper, Qt::MatchExactly));
    }
    FillLabelTree();
    SelectProductNode(text);
    // Query1 stays open until the tree and node are shown, then closes.
    Query1.close();
}

void TNewJobFrm::Btn_OKClick()
{
    if (FindSelectedSheet())
        accept();
    else
        plat::ShowMessage(QStringLiteral("먼저 작업할 라벨을 선택 하십시오."));
}

void TNewJobFrm::Btn_ModifyClick()
{
    const TQV_LabelCode *sheet = FindSelectedSheet();
    if (!sheet) {
        plat::ShowMessage(QStringLiteral("수정을 원하는 라벨을 먼저 선택 하여 주십시오."));
        return;
    }
    if (!m_catalogue)
        return;
    const QString code = sheet->LabelSize.LabelCode;
    plat::db::DataSet *table = nullptr;
    try {
        // Never edit another row than the one chosen.
        if (!m_catalogue->locateSheet(code)) {
            plat::ShowMessage(QStringLiteral("제품 [") + code.toUpper() + QStringLiteral("] 을 찾을 수 없습니다."));
            return;
        }
        table = m_catalogue->sheetTable();
    } catch (const plat::db::DbError &e) {
        plat::ShowMessage(e.message());
        return;
    }
    TNewModifyFrm editor(this, table);
    editor.EditMode = TNewModifyFrm::Mode::Modify;
    editor.setWindowTitle(iniText(QStringLiteral("NewModify"), QStringLiteral("Caption")));
    editor.NewModifyBtn->setText(iniText(QStringLiteral("Common"), QStringLiteral("ModifyBtn")));
    editor.LoadFromCatalogue();
    // After a save, the tree is searched again for the code as edited.
    if (plat::runModal(editor) == plat::mrOk)
        ShowSavedSheet(editor.EditLabelCode->text());
}

void TNewJobFrm::Btn_UserClick()
{
    if (!m_catalogue)
        return;
    plat::db::DataSet *table = nullptr;
    try {
        table = m_catalogue->sheetTable();
    } catch (const plat::db::DbError &e) {
        plat::ShowMessage(e.message());
        return;
    }
    TNewModifyFrm editor(this, table);
    editor.EditMode = TNewModifyFrm::Mode::Add;
    editor.setWindowTitle(iniText(QStringLiteral("NewModify"), QStringLiteral("Caption")));
    editor.NewModifyBtn->setText(iniText(QStringLiteral("Common"), QStringLiteral("AddBtn")));
    editor.SelectLabelType(QStringLiteral("사용자 정의"));
    if (plat::runModal(editor) == plat::mrOk) {
        const QString code = editor.EditLabelCode->text();
        // An empty code falls back to searching for "User".
        ShowSavedSheet(code.isEmpty() ? QStringLiteral("User") : code);
    }
}

void TNewJobFrm::ShowSavedSheet(const QString &code)
{
    // The tree and gallery show the stored row, so that OK hands on what was
    // just saved.
    Edt_Search->setText(code);
    // A failed search shows its own message and leaves nothing selected. Otherwise the first
    // thumbnail whose code matches, ignoring case, is selected.
    Btn_SearchClick();
    for (TQV_LabelCode *t : Thumbnails()) {
        if (t->LabelSize.LabelCode.compare(code, Qt::CaseInsensitive) == 0) {
            SelectSheet(t);
            break;
        }
    }
}

void TNewJobFrm::Btn_HelpClick()
{
    const QString url = iniText(QStringLiteral("Help"), QStringLiteral("HelpURL"));
    if (url.isEmpty()) {
        plat::ShowMessage(QStringLiteral("도움말 경로를 찾을 수 없습니다. 문의처에 문의 하십시오."));
        return;
    }
    // Without a handler, a found help address does nothing.
    if (OnHelpWindow)
        OnHelpWindow(this, url);
}

void TNewJobFrm::Btn_SampleLabelClick() { RunSampleWizard(QString()); }

void TNewJobFrm::RunSampleWizard(const QString &code)
{
    if (!OnSampleWizard)
        return;
    QString file;
    // The file is kept only when the wizard returns true.
    if (OnSampleWizard(this, code, file)) {
        SampleChosen = true;
        ChosenSampleFile = file;
    }
    // This tests the flag rather than this run's result, so an earlier chosen sample also closes
    // the dialog.
    if (SampleChosen)
        accept();
}

void TNewJobFrm::FormShow() { showHint(QStringLiteral("NewJobDefault")); }

void TNewJobFrm::FormActivate()
{
    // FormCreate clears ShowEvent, so this continues only after something sets it true and a
    // connection is present.
    if (!ShowEvent || !IsInternetConnected())
        return;
    bool reached = false;
    try {
        reached = IsHideDateReached(QStringLiteral("Software\\VARNEX\\Vellora"), QStringLiteral("HideEvent"));
    } catch (const plat::ConvertError &) {
        // A stored date that does not convert counts as not reached.
        reached = false;
    }
    if (!reached)
        return;
    // Once per dialog: the dialog becomes active again when the page closes.
    ShowEvent = false;
    if (OnEventPage)
        OnEventPage(this);
}

void TNewJobFrm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events are skipped, so the default hint is set when the program shows the
    // dialog.
    if (!e->spontaneous())
        FormShow();
}

bool TNewJobFrm::event(QEvent *e)
{
    // The base class handles the event first, and the activation work runs afterwards.
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return done;
}

bool TNewJobFrm::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Tree_LabelCode && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Tree_LabelCodeEnter();
            return true;
        }
    }
    if (watched == ScrollBox1->viewport() && e->type() == QEvent::Wheel) {
        // Only the focused box scrolls, by its step.
        if (ScrollBox1->hasFocus()) {
            QScrollBar *bar = ScrollBox1->verticalScrollBar();
            const int delta = static_cast<QWheelEvent *>(e)->angleDelta().y();
            // A negative delta moves down. Each wheel event moves exactly one step of 8 regardless
            // of its size.
            bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
        }
        // Wheel events on the viewport are always consumed, so an unfocused box does not scroll.
        return true;
    }
    if ((watched == ScrollBox1->viewport() || watched == m_gallery) && e->type() == QEvent::MouseButtonPress)
        ScrollBox1->setFocus(Qt::MouseFocusReason);
    return QDialog::eventFilter(watched, e);
}
