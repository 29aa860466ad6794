/*
 * Builds the table-list window: a list of names with an Open button, relabelled from formlang.dat
 * when that file gives a character set. The opener sets Connection, calls FormShow to fill the
 * list and runs the window modally. A double-click or Open closes it with OK when a row is
 * current, and the opener reads the name from the current item.
 */
#include "datalist/QV_OpenTableName.h"

#include "platform/Dialogs.h"
#include "platform/db/ListDataSet.h"
#include "sheet/QV_Commlib.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TQV_OpenTableNameFrm::TQV_OpenTableNameFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QV_OpenTableNameFrm"));
    setWindowTitle(QStringLiteral("테이블 목록 "));
    auto *layout = new QVBoxLayout(this);
    gbList = new QGroupBox(QStringLiteral("테이블 목록"), this);
    auto *inner = new QVBoxLayout(gbList);
    Lsb_TableList = new QListWidget(gbList);
    Lsb_TableList->setObjectName(QStringLiteral("Lsb_TableList"));
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    Lsb_TableList->setFont(f);
    inner->addWidget(Lsb_TableList);
    btnOpen = new QPushButton(QStringLiteral("열기"), gbList);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    inner->addWidget(btnOpen);
    layout->addWidget(gbList);
    connect(Lsb_TableList, &QListWidget::itemDoubleClicked, this, &TQV_OpenTableNameFrm::Lsb_TableListDblClick);
    connect(btnOpen, &QPushButton::clicked, this, &TQV_OpenTableNameFrm::Lsb_TableListDblClick);
    FormCreate();
}

void TQV_OpenTableNameFrm::FormCreate() { Localize(); }

void TQV_OpenTableNameFrm::Localize()
{
    // When CharSet is empty or 0, the captions set in the constructor stay. Otherwise each caption
    // comes from the CreateTableFrm section, with an English text when its key is empty.
    const QString ini = ProgramFolder + QStringLiteral("formlang.dat");
    const QString charset = ReadIniText(ini, QStringLiteral("FontName"), QStringLiteral("CharSet"));
    if (charset.isEmpty() || charset == QLatin1String("0"))
        return;
    auto text = [&](const char *key, const char *fallback) {
        const QString t = ReadIniText(ini, QStringLiteral("CreateTableFrm"), QLatin1String(key));
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text("gbList", "Table List"));
    gbList->setTitle(text("gbList", "Table List"));
    btnOpen->setText(text("btnOpen", "Open"));
    // The window, group box and button take the font named under FontName, while the list keeps
    // its 12-pixel font.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(gbList), static_cast<QWidget *>(btnOpen)}) {
        QFont font = w->font();
        FontCharset cs = plat::DEFAULT_CHARSET;
        SetFontFromIni(font, cs, ini, QStringLiteral("FontName"), QStringLiteral("FontName"), QStringLiteral("CharSet"));
        w->setFont(font);
    }
}

void TQV_OpenTableNameFrm::FormShow()
{
    Lsb_TableList->clear();
    if (Connection)
        Lsb_TableList->addItems(Connection->tableNames());
    // Selecting row 0 lets Open close with OK at once; an empty list has no current row, so Open
    // cancels.
    if (Lsb_TableList->count() > 0)
        Lsb_TableList->setCurrentRow(0);
}

void TQV_OpenTableNameFrm::Lsb_TableListDblClick()
{
    if (Lsb_TableList->count() > 0 && Lsb_TableList->currentRow() >= 0)
        done(plat::mrOk);
    else
        done(plat::mrCancel);
}
