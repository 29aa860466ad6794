/*
 * Sample picker dialog. A left column of catalogue lists (product group, then product code) plus a
 * description and a code search drives a middle column of sample preview cells, with a large
 * preview and action buttons on the right. Choosing a code runs ShowSamples, which merges the .lbl
 * files of the program and user sample folders and makes one TQV_SampleLabel cell per file whose
 * preview can be placed. The dialog's event filter handles clicks and hover on those cells.
 * SelectCell sets the big image and m_chosen, which the apply button requires. All catalogue reads
 * share the member SpecQuery, each opening and closing it in turn. Button4 runs TSampleDownFrm and
 * then refreshes the samples.
 */
#include "designer/SampleFrm.h"

#include "designer/SampleDownFrm.h"
#include "designer/SamplePreview.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_LabelBtn.h"
#include "sheet/QV_SampleLabel.h"
#include "sheet/SheetCatalogueSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A dynamic property that marks the cells made by ReadSampleFile, so eventFilter treats only those
// widgets as cells.
const char *const kCellProperty = "sampleCell";

} // namespace

TSampleFrm::TSampleFrm(QWidget *parent, SheetCatalogueSource *catalogue)
    : QDialog(parent), m_catalogue(catalogue ? catalogue : DefaultSheetCatalogue())
{
    setObjectName(QStringLiteral("SampleFrm"));
    setWindowTitle(QStringLiteral("샘플 마법사"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(793, 619);

    auto *lay = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // Reparents the widget into a titled group box and appends that box to the left column.
    const auto group = [this, left](const QString &title, QWidget *w) {
        auto *g = new QGroupBox(title, this);
        auto *l = new QVBoxLayout(g);
        l->setContentsMargins(4, 4, 4, 4);
        w->setParent(g);
        l->addWidget(w);
        left->addWidget(g);
        return g;
    };
    Lsb_LabelKind = new QListWidget;
    Lsb_LabelKind->setObjectName(QStringLiteral("Lsb_LabelKind"));
    group(QStringLiteral("제품분류"), Lsb_LabelKind);
    Lsb_LabelCode = new QListWidget;
    Lsb_LabelCode->setObjectName(QStringLiteral("Lsb_LabelCode"));
    group(QStringLiteral("제품코드"), Lsb_LabelCode);
    Edt_Description = new QLineEdit;
    Edt_Description->setObjectName(QStringLiteral("Edt_Description"));
    Edt_Description->setReadOnly(true);
    group(QStringLiteral("코드내용"), Edt_Description);
    auto *search = new QWidget;
    auto *sl = new QHBoxLayout(search);
    sl->setContentsMargins(0, 0, 0, 0);
    Edt_SearchCode = new QLineEdit(search);
    Edt_SearchCode->setObjectName(QStringLiteral("Edt_SearchCode"));
    Btn_Search = new QPushButton(QStringLiteral("검색"), search);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setAutoDefault(false);
    sl->addWidget(Edt_SearchCode, 1);
    sl->addWidget(Btn_Search);
    group(QStringLiteral("코드검색"), search);
    // The group list gets one share of spare height and the code list two.
    left->setStretch(0, 1);
    left->setStretch(1, 2);
    auto *leftBox = new QWidget(this);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(200);
    lay->addWidget(leftBox);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFixedWidth(159);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area does not resize the cell container, so ShowSamples sets its height from the
    // number of cell rows.
    auto *cells = new QWidget;
    cells->resize(140, 10);
    ScrollBox1->setWidget(cells);
    ScrollBox1->setWidgetResizable(false);
    // Lets eventFilter give the scroll box focus when it is clicked.
    ScrollBox1->installEventFilter(this);
    lay->addWidget(ScrollBox1);

    auto *right = new QVBoxLayout;
    QV_WorkSpace = new QScrollArea(this);
    QV_WorkSpace->setObjectName(QStringLiteral("QV_WorkSpace"));
    QV_WorkSpace->setBackgroundRole(QPalette::Mid);
    QV_WorkSpace->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    QV_WorkSpace->setWidget(Image1);
    right->addWidget(QV_WorkSpace, 1);
    auto *codeRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("코드입력 : "), this);
    Edt_LabelCode = new QLineEdit(this);
    Edt_LabelCode->setObjectName(QStringLiteral("Edt_LabelCode"));
    Button4 = new QPushButton(QStringLiteral("샘플 디자인 다운로드"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);
    codeRow->addWidget(Label1);
    codeRow->addWidget(Edt_LabelCode);
    codeRow->addWidget(Button4);
    codeRow->addStretch(1);
    QV_LabelBtn1 = new TQV_LabelBtn(this);
    QV_LabelBtn1->setObjectName(QStringLiteral("QV_LabelBtn1"));
    QV_LabelBtn1->setText(QStringLiteral("적용"));
    QV_LabelBtn1->setAutoDefault(false);
    QV_LabelBtn2 = new TQV_LabelBtn(this);
    QV_LabelBtn2->setObjectName(QStringLiteral("QV_LabelBtn2"));
    QV_LabelBtn2->setText(QStringLiteral("취소"));
    QV_LabelBtn2->setAutoDefault(false);
    codeRow->addWidget(QV_LabelBtn1);
    codeRow->addWidget(QV_LabelBtn2);
    right->addLayout(codeRow);
    lay->addLayout(right, 1);

    connect(Lsb_LabelKind, &QListWidget::itemClicked, this, [this] { Lsb_LabelKindClick(); });
    connect(Lsb_LabelCode, &QListWidget::itemClicked, this, [this] { Lsb_LabelCodeClick(); });
    connect(Btn_Search, &QPushButton::clicked, this, [this] { Btn_SearchClick(); });
    connect(Edt_SearchCode, &QLineEdit::returnPressed, this, [this] { Btn_SearchClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(QV_LabelBtn1, &QPushButton::clicked, this, [this] { QV_LabelBtn1Click(); });
    connect(QV_LabelBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the lists before the dialog is first shown.
    FormCreate();
}

void TSampleFrm::FormCreate()
{
    m_sampleFolder = ProgramFolder + QStringLiteral("sample");
    // FormActivate runs a search on showing only while this is set.
    SearchOnActivate = false;
    FillProductGroups();
    FillProductCodes();
    ShowCodeDescription();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

QList<TQV_SampleLabel *> TSampleFrm::Cells() const
{
    // Only direct children of the container count, which are the cells ReadSampleFile creates.
    return ScrollBox1->widget()->findChildren<TQV_SampleLabel *>(Qt::FindDirectChildrenOnly);
}

QString TSampleFrm::selectedCode() const
{
    QListWidgetItem *i = Lsb_LabelCode->currentItem();
    return i ? i->text() : QString();
}

void TSampleFrm::FillProductGroups()
{
    Lsb_LabelKind->clear();
    if (!m_catalogue)
        return;
    try {
        m_catalogue->openProducts(SpecQuery, QString());
        for (SpecQuery.first(); !SpecQuery.eof(); SpecQuery.next())
            Lsb_LabelKind->addItem(SpecQuery.field(0).asString());
        SpecQuery.close();
    } catch (const std::exception &) {
        return;
    }
    // The LabelType settings give a preferred order: item i moves to row i-1. If item1 is "B" at
    // row 3, "B" moves to the top.
    const int n = plat::StrToIntDef(ReadIniString(IniFileName, QStringLiteral("LabelType"), QStringLiteral("itemcount")), 0);
    for (int i = 1; i <= n; ++i) {
        const QString item = ReadIniString(IniFileName, QStringLiteral("LabelType"), QStringLiteral("item%1").arg(i));
        const auto found = Lsb_LabelKind->findItems(item, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        const int at = Lsb_LabelKind->row(found.first());
        if (at > 0 && i - 1 < Lsb_LabelKind->count()) {
            QListWidgetItem *moved = Lsb_LabelKind->takeItem(at);
            Lsb_LabelKind->insertItem(i - 1, moved);
        }
    }
    // The group named "우편발송 라벨" is preselected when it exists.
    const auto mail = Lsb_LabelKind->findItems(QStringLiteral("우편발송 라벨"), Qt::MatchExactly);
    if (!mail.isEmpty())
        Lsb_LabelKind->setCurrentItem(mail.first());
}

void TSampleFrm::FillProductCodes()
{
    QListWidgetItem *group = Lsb_LabelKind->currentItem();
    // Without a current group the code list is left unchanged, not cleared.
    if (!group || !m_catalogue)
        return;
    Lsb_LabelCode->clear();
    try {
        m_catalogue->openCodes(SpecQuery, group->text(), QString());
        for (SpecQuery.first(); !SpecQuery.eof(); SpecQuery.next())
            Lsb_LabelCode->addItem(SpecQuery.field(0).asString());
        SpecQuery.close();
    } catch (const std::exception &) {
    }
    // The first code is selected so that ShowCodeDescription has a code to show.
    if (Lsb_LabelCode->count() > 0)
        Lsb_LabelCode->setCurrentRow(0);
}

void TSampleFrm::ShowCodeDescription()
{
    const QString code = selectedCode();
    if (code.isEmpty() || !m_catalogue)
        return;
    try {
        m_catalogue->openSheets(SpecQuery, code, true, QString());
        if (SpecQuery.recordCount() > 0) {
            SpecQuery.first();
            // Edt_LabelCode is what Button4 downloads and what ReadSamplePreview receives, so it
            // follows the selected code.
            Edt_LabelCode->setText(SpecQuery.text(QStringLiteral("code")));
            const QString product = SpecQuery.text(QStringLiteral("product"));
            const QString remark = SpecQuery.text(QStringLiteral("remark"));
            // An empty part leaves out its separator.
            Edt_Description->setText(product.isEmpty() || remark.isEmpty() ? product + remark
                                                                            : product + QStringLiteral(", ") + remark);
        }
        SpecQuery.close();
    } catch (const std::exception &) {
    }
}

void TSampleFrm::Lsb_LabelKindClick()
{
    FillProductCodes();
    ShowCodeDescription();
}

void TSampleFrm::Lsb_LabelCodeClick()
{
    ShowCodeDescription();
    ShowSamples();
}

void TSampleFrm::Btn_SearchClick()
{
    const QString text = Edt_SearchCode->text().trimmed();
    if (text.isEmpty()) {
        plat::ShowMessage(QStringLiteral("검색할 제품코드를 입력하십시오."));
        return;
    }
    QString product, code;
    try {
        // Two lookups: the search gives the catalogue's code, and that code's sheet gives the
        // product, which is the group name in the left list.
        m_catalogue->openCodeSearch(SpecQuery, text.toUpper());
        if (SpecQuery.recordCount() > 0) {
            SpecQuery.first();
            code = SpecQuery.text(QStringLiteral("Code"));
        }
        SpecQuery.close();
        if (!code.isEmpty()) {
            m_catalogue->openSheets(SpecQuery, code, true, QString());
            if (SpecQuery.recordCount() > 0) {
                SpecQuery.first();
                product = SpecQuery.text(QStringLiteral("product"));
            }
            SpecQuery.close();
        }
    } catch (const std::exception &) {
        // A catalogue error is reported the same way as a code that is not found.
        code.clear();
    }
    if (code.isEmpty()) {
        plat::ShowMessage(QStringLiteral("제품코드 [") + text + QStringLiteral("] 을 찾을 수 없습니다."));
        return;
    }
    QListWidgetItem *group = Lsb_LabelKind->currentItem();
    // When the group differs, the codes are refilled; FillProductCodes selects row 0, and the
    // selection then moves to the found code if it is listed.
    if (!group || group->text() != product) {
        const auto found = Lsb_LabelKind->findItems(product, Qt::MatchExactly);
        if (!found.isEmpty())
            Lsb_LabelKind->setCurrentItem(found.first());
        FillProductCodes();
    }
    if (selectedCode() != code) {
        const auto found = Lsb_LabelCode->findItems(code, Qt::MatchExactly);
        if (!found.isEmpty())
            Lsb_LabelCode->setCurrentItem(found.first());
    }
    ShowCodeDescription();
    ShowSamples();
}

void TSampleFrm::showEvent(QShowEvent *event)
{
    // Runs after the base handler on every show, not only the first.
    QDialog::showEvent(event);
    FormActivate();
}

void TSampleFrm::FormActivate()
{
    if (SearchOnActivate) {
        SearchOnActivate = false;
        Btn_SearchClick();
    }
}

void TSampleFrm::ShowSamples()
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    // Old cells are deleted before the folders are scanned again.
    m_previewPlaced = false;
    qDeleteAll(Cells());
    // The user's downloads first, then the samples shipped with the program.
    QMap<QString, QString> files;
    // The code becomes a path part, so it must pass the same check the download dialog uses.
    if (TSampleDownFrm::IsSafeProductCode(code)) {
        for (const QString &folder : {plat::programFolder() + QStringLiteral("/sample/") + code,
                                      plat::userFolder() + QStringLiteral("/sample/") + code}) {
            // Looks up the code folder ignoring letter case. A missing folder is skipped.
            const QString dir = plat::findNoCase(QFileInfo(folder).path(), QFileInfo(folder).fileName());
            if (dir.isEmpty())
                continue;
            const QFileInfoList found =
                QDir(dir).entryInfoList({QStringLiteral("*.lbl")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &f : found)
                files.insert(f.fileName().toLower(), f.absoluteFilePath());
        }
    }
    if (files.isEmpty()) {
        plat::ShowMessage(QStringLiteral("제품코드 [") + code + QStringLiteral("] 에 대한 샘플 파일을 찾을 수 없습니다."));
        return;
    }
    // count is the row of the next cell and advances only after a file that placed a cell. For
    // files a, b and c where b fails: a is at row 0 and c at row 1.
    int count = 0;
    bool first = true;
    for (const QString &path : std::as_const(files)) {
        if (!first && m_previewPlaced)
            ++count;
        first = false;
        m_previewPlaced = false;
        ReadSampleFile(path, count);
    }
    // Each row is 130 pixels after a 10-pixel top margin. The last row counts only if the last
    // file placed a cell; the example above gives a height of 270.
    ScrollBox1->widget()->resize(140, 10 + 130 * (count + (m_previewPlaced ? 1 : 0)));
}

void TSampleFrm::ReadSampleFile(const QString &path, int &count)
{
    QFile f(path);
    // Samples are small; anything larger is no sample of ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 32 * 1024 * 1024)
        return;
    QImage picture;
    // Only a Placed result makes a cell; any other result skips the file silently.
    if (ReadSamplePreview(f.readAll(), Edt_LabelCode->text(), picture) != SamplePreviewResult::Placed)
        return;
    m_previewPlaced = true;
    auto *cell = new TQV_SampleLabel(ScrollBox1->widget());
    // Cells are 120 pixels square, one per 130-pixel row, matching the container height set in
    // ShowSamples.
    cell->setGeometry(10, 10 + 130 * count, 120, 120);
    cell->SetLabelMargin(4);
    cell->SetBevelInner(PanelBevel::None);
    cell->SetBevelOuter(PanelBevel::None);
    cell->SetSampleDrawRatio(97);
    cell->SetSampleImage(picture);
    cell->SetSampleFileName(path);
    cell->setProperty(kCellProperty, true);
    // Clicks and hover on the cell go to eventFilter.
    cell->installEventFilter(this);
    cell->show();
}

void TSampleFrm::SelectCell(TQV_SampleLabel *cell)
{
    // All cells are reset first, so only the chosen cell keeps the lowered bevel that the hover
    // handlers leave untouched.
    for (TQV_SampleLabel *c : Cells()) {
        c->SetColor(plat::clBtnFace);
        c->SetBevelOuter(PanelBevel::None);
    }
    cell->SetBevelOuter(PanelBevel::Lowered);
    const QImage &img = cell->SampleImage();
    Image1->setPixmap(QPixmap::fromImage(img));
    Image1->resize(img.size());
    m_chosen = cell->SampleFileName();
    Image1->setToolTip(m_chosen);
}

void TSampleFrm::QV_LabelBtn1Click()
{
    // Apply needs both a shown preview and a chosen file path.
    if (!Image1->pixmap().isNull() && !m_chosen.isEmpty())
        accept();
    else
        plat::ShowMessage(QStringLiteral("작업할 샘플 라벨을 먼저 선택 하십시오."));
}

void TSampleFrm::Button4Click()
{
    const QString code = Edt_LabelCode->text().trimmed();
    if (code.isEmpty()) {
        plat::MessageBox(QStringLiteral("다운받을 샘플 코드를 입력하여 주십시오."), QStringLiteral("입력에러"),
                         plat::MB_OK, this);
        return;
    }
    TSampleDownFrm down(this);
    down.SetProductCode(code);
    // Samples are refreshed only when the download dialog closes with OK, which it does after
    // every file was fetched.
    if (down.PrepareDownload() && down.Ready() && plat::runModal(down) == plat::mrOk) {
        ShowCodeDescription();
        ShowSamples();
    }
}

void TSampleFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter outside the search field is swallowed so it never reaches the dialog's default-button
    // handling. Inside the field, returnPressed runs the search.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Edt_SearchCode->hasFocus())
        return; // Enter confirms nothing by itself
    QDialog::keyPressEvent(event);
}

bool TSampleFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only widgets carrying the cell property are treated as cells.
    if (auto *cell = qobject_cast<TQV_SampleLabel *>(watched); cell && cell->property(kCellProperty).toBool()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            SelectCell(cell);
            break;
        case QEvent::MouseButtonDblClick:
            SelectCell(cell);
            // A double click selects the cell and closes the dialog as accepted, and the event is
            // consumed.
            accept();
            return true;
        case QEvent::Enter:
            // Hover highlights a cell only when it is not the selected, lowered one, and leaving
            // restores it.
            if (cell->BevelOuter() != PanelBevel::Lowered) {
                cell->SetBevelOuter(PanelBevel::Raised);
                cell->SetColor(plat::TColor(0xF4F4F2));
            }
            break;
        case QEvent::Leave:
            if (cell->BevelOuter() != PanelBevel::Lowered) {
                cell->SetBevelOuter(PanelBevel::None);
                cell->SetColor(plat::clBtnFace);
            }
            break;
        default:
            break;
        }
    } else if (watched == ScrollBox1 && event->type() == QEvent::MouseButtonPress) {
        // A click on the scroll box takes focus away from the text fields.
        ScrollBox1->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}
