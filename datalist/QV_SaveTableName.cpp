/*
 * Builds the table-name window that the save dialog shows over a database's tables. It has a list
 * of the names already there, an edit for the new name and OK / Cancel buttons. The opener fills
 * Lsb_TableList and may call ProposeTableName to put a free name into the edit. OK closes with
 * mrOk only when the edit holds a name the list lacks, compared without regard to letter case.
 * Texts start in Korean and are replaced from the CreateTableFrm section of formlang.dat only when
 * its FontName section gives a CharSet other than empty or "0", and that same CharSet decides the
 * language of the warning boxes.
 */
#include "datalist/QV_SaveTableName.h"

#include "platform/Dialogs.h"
#include "sheet/QV_Commlib.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString formLang() { return ProgramFolder + QStringLiteral("formlang.dat"); }
// A linear scan that ignores letter case, so "table1" counts as taken when "TABLE1" is listed.
bool listed(const QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

TQV_SaveTableNameFrm::TQV_SaveTableNameFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QV_SaveTableNameFrm"));
    setWindowTitle(QStringLiteral("목록 만들기"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    gbList = new QGroupBox(QStringLiteral("등록된 목록 이름"), this);
    auto *l1 = new QVBoxLayout(gbList);
    Lsb_TableList = new QListWidget(gbList);
    Lsb_TableList->setObjectName(QStringLiteral("Lsb_TableList"));
    l1->addWidget(Lsb_TableList);
    gbAddTable = new QGroupBox(QStringLiteral("추가할 테이블 이름"), this);
    auto *l2 = new QVBoxLayout(gbAddTable);
    AddTableName = new QLineEdit(gbAddTable);
    AddTableName->setObjectName(QStringLiteral("AddTableName"));
    l2->addWidget(AddTableName);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("추가하기"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("취소"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(gbList);
    layout->addWidget(gbAddTable);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TQV_SaveTableNameFrm::OKBtnClick);
    // Cancel closes with mrCancel at once; only OK goes through the checks in OKBtnClick.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(plat::mrCancel); });
    FormCreate();
}

void TQV_SaveTableNameFrm::FormCreate() { Localize(); }

void TQV_SaveTableNameFrm::Localize()
{
    CharSetText = ReadIniText(formLang(), QStringLiteral("FontName"), QStringLiteral("CharSet"));
    // Without a usable CharSet, the Korean texts and the widgets' own fonts stay as they were
    // built.
    if (CharSetText.isEmpty() || CharSetText == QLatin1String("0"))
        return;
    // Each text falls back to its English default when its key is missing or empty in
    // formlang.dat.
    auto text = [](const char *key, const char *fallback) {
        const QString t = ReadIniText(formLang(), QStringLiteral("CreateTableFrm"), QLatin1String(key));
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text("Caption", "Create table"));
    gbList->setTitle(text("gbList", "Table List"));
    gbAddTable->setTitle(text("gbAddTable", "Add TableName"));
    OKBtn->setText(text("OKBtn", "OK"));
    CancelBtn->setText(text("CancelBtn", "Cancel"));
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(gbList), static_cast<QWidget *>(gbAddTable),
                       static_cast<QWidget *>(OKBtn), static_cast<QWidget *>(CancelBtn)}) {
        QFont f = w->font();
        FontCharset cs = plat::DEFAULT_CHARSET;
        SetFontFromIni(f, cs, formLang(), QStringLiteral("FontName"), QStringLiteral("FontName"), QStringLiteral("CharSet"));
        w->setFont(f);
    }
}

void TQV_SaveTableNameFrm::OKBtnClick()
{
    // Derived from the CharSet kept at creation, so the message language matches the captions
    // Localize chose.
    const bool localized = !CharSetText.isEmpty() && CharSetText != QLatin1String("0");
    auto text = [](const char *key, const char *fallback) {
        const QString t = ReadIniText(formLang(), QStringLiteral("CreateTableFrm"), QLatin1String(key));
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    const QString name = AddTableName->text();
    if (name.isEmpty()) {
        plat::ShowMessage(localized ? text("Msg1", "Enter table name.") : QStringLiteral("생성할 테이블 이름을 입력하십시오."));
        return;
    }
    // A name already listed, in any letter case, keeps the window open so the user can change it.
    if (listed(Lsb_TableList, name)) {
        plat::ShowMessage(localized ? text("Msg2", "Table can not be located. Please enter again.")
                                    : QStringLiteral("생성할 테이블 이름이 있습니다. 다시 입력하십시오."));
        return;
    }
    done(plat::mrOk);
}

void TQV_SaveTableNameFrm::ProposeTableName()
{
    if (Lsb_TableList->count() == 0) {
        AddTableName->setText(QStringLiteral("TABLE1"));
        return;
    }
    // Example: with TABLE1 and TABLE3 listed the edit gets TABLE2; with every name from TABLE1 to
    // TABLE1000 taken the loop ends without touching the edit.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = QStringLiteral("TABLE%1").arg(n);
        if (!listed(Lsb_TableList, name)) {
            AddTableName->setText(name);
            return;
        }
    }
}
