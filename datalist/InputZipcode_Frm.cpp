/*
 * Fills a chosen zip-code field for the records of DataGrid's data set. Btn_RunChangeZipcodeClick
 * checks the chosen fields and asks for confirmation. RunBulkFill then walks the records in order:
 * QueryZipRows tries address-word queries, and ApplyResult or PickMatchingRow writes the code of a
 * fitting row through writeZip. Records without a usable row go through CountFailure, which may
 * write the default code instead. The loop pumps events during a pause after each record, so
 * Running, FCloseAfterRun and FListRefusesWrites can be changed there by the buttons and Esc, and
 * are read between records. Writes are batched between beginWrites and endWrites.
 */
#include "datalist/InputZipcode_Frm.h"

#include "datalist/ZipBarcode_frm.h"
#include "datalist/ZipCodeQuery.h"
#include "platform/Dialogs.h"
#include "platform/db/ListDataSet.h"
#include "sheet/FormControls.h"
#include "sheet/QV_Commlib.h"
#include "sheet/QV_DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

using plat::db::DbError;

namespace {

const QChar kRangeMark(0x223C); // "∼"

// A whole number of the text, or nothing.
bool toNumber(const QString &text, qlonglong &n)
{
    bool ok = false;
    n = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Lays out both pages at fixed pixel positions. Pnl_Progress covers the top 346 pixels, so once
// shown it hides the field and settings boxes, while the two buttons at y 354 stay usable for
// stopping the run.
TInputZipcodeFrm::TInputZipcodeFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputZipcodeFrm"));
    setWindowTitle(QStringLiteral("우편번호 일괄입력"));
    setFixedSize(387, 389);

    auto *note1 = MakeFormControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("※ 주소가 정확해야 일괄입력이 가능합니다."),
                                          QRect(12, 8, 360, 17));
    note1->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    MakeFormControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("(** 이 작업은 시간이 많이걸릴 수 있습니다. **)"),
                            QRect(12, 28, 360, 17));
    auto *fields = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox1"), QStringLiteral("필드지정"), QRect(8, 50, 371, 118));
    MakeFormControl<QLabel>(fields, QStringLiteral("Label3"), QStringLiteral("* 주소필드 : "), QRect(12, 26, 90, 17));
    Cbo_Addr1 = new QComboBox(fields);
    Cbo_Addr1->setObjectName(QStringLiteral("Cbo_Addr1"));
    Cbo_Addr1->setGeometry(104, 22, 255, 24);
    Cbo_Addr2 = new QComboBox(fields);
    Cbo_Addr2->setObjectName(QStringLiteral("Cbo_Addr2"));
    Cbo_Addr2->setGeometry(104, 52, 255, 24);
    MakeFormControl<QLabel>(fields, QStringLiteral("Label4"), QStringLiteral("*우편번호 : "), QRect(12, 86, 90, 17));
    Cbo_Zipcode = new QComboBox(fields);
    Cbo_Zipcode->setObjectName(QStringLiteral("Cbo_Zipcode"));
    Cbo_Zipcode->setGeometry(104, 82, 255, 24);

    auto *settings = MakeFormControl<QGroupBox>(this, QStringLiteral("GroupBox2"), QStringLiteral("설정"), QRect(8, 172, 371, 170));
    Rdg_ChangeZip = MakeFormControl<QGroupBox>(settings, QStringLiteral("Rdg_ChangeZip"), QStringLiteral("우편번호 변경"),
                                               QRect(10, 20, 351, 50));
    Rdo_All = MakeFormControl<QRadioButton>(Rdg_ChangeZip, QStringLiteral("Rdo_All"), QStringLiteral("모두새로입력"), QRect(10, 22, 160, 20));
    Rdo_EmptyOnly = MakeFormControl<QRadioButton>(Rdg_ChangeZip, QStringLiteral("Rdo_EmptyOnly"),
                                                  QStringLiteral("입력안된 우편번호만 입력"), QRect(176, 22, 170, 20));
    // In this mode a record whose zip field already holds text is counted as unchanged and not
    // overwritten.
    Rdo_EmptyOnly->setChecked(true);
    auto *defaults = MakeFormControl<QGroupBox>(settings, QStringLiteral("GroupBox3"), QStringLiteral("기본값"), QRect(10, 76, 351, 86));
    Edt_DefaultZip = new QLineEdit(QStringLiteral("000-000"), defaults);
    Edt_DefaultZip->setObjectName(QStringLiteral("Edt_DefaultZip"));
    // Seven characters fit three digits, a hyphen and three digits, the shape of the preset text.
    Edt_DefaultZip->setMaxLength(7);
    Edt_DefaultZip->setGeometry(10, 22, 100, 24);
    // eventFilter uses this to limit typing in the default-code edit to digits and a hyphen.
    Edt_DefaultZip->installEventFilter(this);
    Chk_DefaultZip = MakeFormControl<QCheckBox>(defaults, QStringLiteral("Chk_DefaultZip"), QString(), QRect(116, 24, 20, 20));
    Chk_DefaultZip->setChecked(true);
    MakeFormControl<QLabel>(defaults, QStringLiteral("Label5"),
                            QStringLiteral("( * 우편번호를 찾지 못했을 경우 지정된 기본값으로 입력합니다. )"), QRect(10, 54, 335, 17))
        ->setWordWrap(true);

    Btn_RunChangeZipcode = MakeFormControl<QPushButton>(this, QStringLiteral("Btn_RunChangeZipcode"), QStringLiteral("일괄입력"),
                                                        QRect(214, 354, 75, 25));
    Button2 = MakeFormControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("닫기"), QRect(298, 354, 75, 25));
    // With auto-default off, pressing Enter in the edit presses neither button, so it neither
    // starts a run nor closes the dialog.
    Btn_RunChangeZipcode->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Btn_RunChangeZipcode, &QPushButton::clicked, this, [this] { Btn_RunChangeZipcodeClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Pnl_Progress = new QWidget(this);
    Pnl_Progress->setObjectName(QStringLiteral("Pnl_Progress"));
    Pnl_Progress->setGeometry(0, 0, 387, 346);
    Pnl_Progress->setAutoFillBackground(true);
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label6"), QStringLiteral("* 우편번호 일괄작업 중 입니다."), QRect(16, 20, 350, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label7"), QStringLiteral("진행상태 "), QRect(16, 60, 70, 17));
    lbl_percent = MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("lbl_percent"), QString(), QRect(90, 60, 80, 17));
    ProgressBar1 = new QProgressBar(Pnl_Progress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 84, 355, 20);
    ProgressBar1->setTextVisible(false);
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label8"), QStringLiteral("처리한 갯수 / 총 데이터 갯수 : "), QRect(16, 116, 200, 17));
    lbl_CurrNTotalData = MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("lbl_CurrNTotalData"), QString(), QRect(220, 116, 150, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label9"), QStringLiteral("성공 : "), QRect(16, 146, 50, 17));
    lbl_Succeed = MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("lbl_Succeed"), QStringLiteral("0"), QRect(66, 146, 50, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label10"), QStringLiteral("개"), QRect(116, 146, 20, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label11"), QStringLiteral("실패 : "), QRect(16, 170, 50, 17));
    lbl_Failed = MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("lbl_Failed"), QStringLiteral("0"), QRect(66, 170, 50, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label12"), QStringLiteral("개"), QRect(116, 170, 20, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label13"), QStringLiteral("변경안함 : "), QRect(16, 194, 70, 17));
    lbl_NotModify = MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("lbl_NotModify"), QStringLiteral("0"), QRect(86, 194, 50, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label14"), QStringLiteral("개"), QRect(136, 194, 20, 17));
    MakeFormControl<QLabel>(Pnl_Progress, QStringLiteral("Label15"), QStringLiteral("* 우편번호 일괄 작업에는 많은 시간이 소요될 수 있습니다."),
                            QRect(16, 230, 360, 17))
        ->setStyleSheet(QStringLiteral("color: red;"));
    DBGrid1 = new TQV_DBGrid(Pnl_Progress);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->hide();
    Pnl_Progress->hide();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

TInputZipcodeFrm::~TInputZipcodeFrm() = default;

// Index 0 of each box is a prompt, not a field. The run treats currentIndex() <= 0 as "no field
// chosen", and reads the optional detail box only when its index is above 0.
void TInputZipcodeFrm::FillFieldBoxes(const QStringList &fieldNames)
{
    const struct {
        QComboBox *box;
        const char *prompt;
    } boxes[] = {{Cbo_Addr1, "주소필드를 선택하십시오."},
                 {Cbo_Addr2, "상세주소필드를 선택하십시오."},
                 {Cbo_Zipcode, "우편번호 필드를 선택하십시오."}};
    for (const auto &b : boxes) {
        b.box->clear();
        b.box->addItem(QString::fromUtf8(b.prompt));
        b.box->addItems(fieldNames);
        b.box->setCurrentIndex(0);
    }
}

void TInputZipcodeFrm::Btn_RunChangeZipcodeClick()
{
    CloseZipQuery();
    // A click during a run is ignored. Without this, the loop's processEvents pause could re-enter
    // RunBulkFill.
    if (Running)
        return;
    // Index 0 is the prompt, and -1 means an empty box, so either means no address field was
    // chosen.
    if (Cbo_Addr1->currentIndex() <= 0) {
        plat::MessageBox(QStringLiteral("주소필드를 선택하십시오."), QStringLiteral("일괄작업"), plat::MB_OK, this);
        return;
    }
    if (Cbo_Zipcode->currentIndex() <= 0) {
        plat::MessageBox(QStringLiteral("우편번호 필드를 선택하십시오."), QStringLiteral("일괄작업"), plat::MB_OK, this);
        return;
    }
    if (plat::MessageBox(QStringLiteral("설정된 내용대로 우편번호 일괄작업을 하시겠습니까?"), QStringLiteral("우편번호 일괄작업"),
                         plat::MB_YESNO | plat::MB_ICONQUESTION, this)
        != plat::IDYES)
        return;
    // Set before the loop starts, so that Button2Click can clear it to stop the run.
    Running = true;
    RunBulkFill();
}

void TInputZipcodeFrm::Button2Click()
{
    // This can be reached while the loop pumps events in its pause, so the stop is seen within one
    // pause.
    if (Running)
        Running = false; // the loop stops after the current record and closes the dialog
    else
        done(plat::mrCancel);
}

void TInputZipcodeFrm::reject()
{
    // Esc and the close box: a run goes on to its end first.
    if (Running && Pnl_Progress->isVisible()) {
        // RunBulkFill reads this at its end and closes with mrCancel. Unlike Button2, this leaves
        // Running set, so the remaining records are still processed.
        FCloseAfterRun = true;
        return;
    }
    // With no run showing progress, Esc and the close box close the dialog as usual.
    QDialog::reject();
}

void TInputZipcodeFrm::RunBulkFill()
{
    Pnl_Progress->raise();
    plat::db::DataSet *ds = DataGrid ? DataGrid->DataSet() : nullptr;
    // Without an open data set nothing is processed and the progress panel stays hidden.
    if (!ds || !ds->isOpen())
        return;
    const int count = ds->recordCount();
    // The range is at least 1, so an empty list does not give a 0..0 range, which QProgressBar
    // shows as a busy indicator.
    ProgressBar1->setRange(0, std::max(count, 1));
    ProgressBar1->setValue(0);
    Pnl_Progress->show();
    // Counters and write flags belong to this run only; tellWriteFailures reads them after the
    // loop.
    Succeeded = Failed = Unchanged = WriteFailures = 0;
    WriteError.clear();
    FListRefusesWrites = FWriteFailed = false;
    lbl_Succeed->setText(QStringLiteral("0"));
    lbl_Failed->setText(QStringLiteral("0"));
    lbl_NotModify->setText(QStringLiteral("0"));
    lbl_CurrNTotalData->setText(QStringLiteral("%1 / %2").arg(ds->recNo()).arg(count));
    // The grid is disabled so the user cannot move the cursor of the set being walked while events
    // are pumped.
    DataGrid->setEnabled(false);
    ds->first();
    bool stopped = false;
    // The codes are kept in memory and the list is written once at the end
    // (also when the run is stopped: what was filled stays).
    ds->beginWrites();
    try {
        // n runs from 1 to the count read before the loop. With count 0 the body never runs, so
        // the percentage below never divides by 0.
        for (int n = 1; n <= count; ++n) {
            const QString address = ds->text(Cbo_Addr1->currentText());
            QString detail;
            // The detail part is read only when a real field is chosen in the optional box;
            // otherwise it stays empty.
            if (Cbo_Addr2->currentIndex() > 0)
                detail = ds->text(Cbo_Addr2->currentText());
            // With both parts empty no query runs; the record is a failure but may still get the
            // default code.
            if (address.isEmpty() && detail.isEmpty()) {
                CountFailure();
            } else if (!QueryZipRows(address + QLatin1Char(' ') + detail)) {
                // No query over the address words produced rows.
                CountFailure();
            } else {
                // A result of 0 means no fitting row or a refused write. It is handled like a
                // missing address, so the default may still be written.
                switch (ApplyResult()) {
                case 1: lbl_Succeed->setText(QString::number(++Succeeded)); break;
                case 2: lbl_NotModify->setText(QString::number(++Unchanged)); break;
                default: CountFailure(); break;
                }
            }
            ProgressBar1->setValue(n);
            // Integer percentage: record 3 of 8 shows 300 / 8 = 37 %.
            lbl_percent->setText(QString::number(n * 100 / count) + QStringLiteral(" %"));
            lbl_CurrNTotalData->setText(QStringLiteral("%1 / %2").arg(n).arg(count));
            // The flag may be set both by the found code's write and by the default's write, but
            // the record adds one at most to WriteFailures.
            if (FWriteFailed)
                ++WriteFailures;
            FWriteFailed = false;
            ds->next();
            // No later record can be written either.
            if (FListRefusesWrites)
                break;
            // Button2 cleared Running while this record was being processed.
            if (!Running) {
                CloseZipQuery();
                stopped = true;
                break;
            }
            // Events are processed in slices of at most PauseMs, and the wait ends early once
            // Running is cleared. With PauseMs 0 the do-while still runs once, for at most 1 ms,
            // so progress and the stop button still update.
            QElapsedTimer pause;
            pause.start();
            do
                QApplication::processEvents(QEventLoop::AllEvents, std::max(1, PauseMs));
            while (pause.elapsed() < PauseMs && Running);
            // "닫기" pressed during the pause: no further record is started.
            if (!Running && n < count) {
                // The n < count check means a stop during the last record's pause does not set
                // stopped. The dialog then stays open unless FCloseAfterRun is set.
                CloseZipQuery();
                stopped = true;
                break;
            }
        }
    } catch (const DbError &e) {
        // A database error ends the loop. An edit left open is cancelled before the message, so
        // the record is not left half-edited.
        if (ds->state() == plat::db::DataSet::State::Edit)
            ds->cancel();
        plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
    }
    // Holds why endWrites refused the batch; empty means the list was written.
    QString notWritten;
    try {
        // A pending edit is cancelled before endWrites closes the batch that beginWrites opened
        // before the loop.
        if (ds->state() == plat::db::DataSet::State::Edit)
            ds->cancel();
        ds->endWrites(); // a refused write brings back the records as they were
    } catch (const DbError &e) {
        notWritten = e.message();
    }
    // Re-enabled and refreshed, so the grid shows the written codes, or the unchanged records
    // after a refused batch.
    DataGrid->setEnabled(true);
    DataGrid->dataModel()->refresh();
    plat::MessageBox(QStringLiteral("우편번호 일괄작업이 끝났습니다."), QStringLiteral("우편번호 일괄작업"), plat::MB_OK, this);
    tellWriteFailures();
    if (!notWritten.isEmpty())
        plat::MessageBox(QStringLiteral("우편번호를 목록에 기록하지 못했습니다. 목록은 바뀌지 않았습니다.\n") + notWritten,
                         QStringLiteral("우편번호 일괄작업"), plat::MB_OK | plat::MB_ICONWARNING, this);
    Pnl_Progress->hide();
    DeleteQueryTempFiles();
    // A stop from Button2, or a close asked for during the run, closes the dialog now; otherwise
    // it stays open.
    if (stopped || FCloseAfterRun)
        done(plat::mrCancel);
}

// Brackets are removed rather than used as separators, so "a b(c) 12" gives the words a, bc, 12.
// The house number is the leading digits of the first word, after word 0, that starts with a
// digit. For "Seoul Jung-gu Sogong-ro 12-3", HouseWordIndex is 3 and HouseNumber is "12".
void TInputZipcodeFrm::SplitAddress(const QString &address)
{
    HouseNumber.clear();
    HouseWordIndex = 0;
    QString a = address;
    a.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    AddressWords.clear();
    for (const QString &w : a.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!w.trimmed().isEmpty())
            AddressWords << w.trimmed();
    // The search starts at word 1, so digits at the start of the first word are never taken as the
    // house number.
    for (int i = 1; i < AddressWords.size(); ++i) {
        const QString &w = AddressWords[i];
        if (w[0] >= QLatin1Char('0') && w[0] <= QLatin1Char('9')) {
            int j = 0;
            while (j < w.size() && w[j] >= QLatin1Char('0') && w[j] <= QLatin1Char('9'))
                ++j;
            HouseNumber = w.left(j);
            HouseWordIndex = i;
            break;
        }
    }
}

bool TInputZipcodeFrm::QueryZipRows(const QString &address)
{
    SplitAddress(address);
    if (HouseWordIndex <= 2)
        return false;
    for (int n = HouseWordIndex - 1; n >= 2; --n) {
        if (RunZipQuery(ZipWordsStatement(AddressWords.mid(1, n))))
            return true;
    }
    return false;
}

// A single row is taken without checking its words or its house range; only with several rows does
// PickMatchingRow filter them.
int TInputZipcodeFrm::ApplyResult()
{
    plat::db::AdoQuery &q = ZipQuery();
    if (q.recordCount() == 1) {
        q.first();
        return ApplyZipCode();
    }
    return PickMatchingRow();
}

// Each word of the row address after its first must equal, ignoring case, some word of the
// record's address. Order and extra record words do not matter, and a one-word row address matches
// anything. RowWords is scratch space shared with RangeHolds.
bool TInputZipcodeFrm::AddressWordsMatch(const QString &rowAddress)
{
    RowWords = rowAddress.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < RowWords.size(); ++i) {
        bool found = false;
        for (const QString &w : AddressWords)
            if (w.compare(RowWords[i], Qt::CaseInsensitive) == 0) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// An empty range accepts any record, even one without a house number. Otherwise HouseNumber must
// parse. One bound must equal it; two bounds split at kRangeMark are inclusive, so house 12 fits
// "(1∼99)" but not "(13∼20)". Three or more parts fail. Comparing as numbers makes "012" equal 12.
bool TInputZipcodeFrm::RangeHolds(const QString &range)
{
    QString r = range.trimmed();
    if (r.isEmpty())
        return true;
    r.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    RowWords = r.split(kRangeMark);
    qlonglong house = 0, low = 0, high = 0;
    if (!toNumber(HouseNumber, house))
        return false;
    if (RowWords.size() == 1)
        return toNumber(RowWords[0], low) && low == house;
    if (RowWords.size() == 2)
        return toNumber(RowWords[0], low) && toNumber(RowWords[1], high) && low <= house && house <= high;
    return false;
}

// Rows are checked in query order, and the first whose address words and house range both fit is
// written. Field 1 is the row address and field 2, when present, the range. With no fit, 0 is
// returned and the caller counts a failure.
int TInputZipcodeFrm::PickMatchingRow()
{
    plat::db::AdoQuery &q = ZipQuery();
    for (q.first(); !q.eof(); q.next()) {
        if (!AddressWordsMatch(q.field(1).asString()))
            continue;
        const QString range = q.fieldCount() > 2 ? q.field(2).asString() : QString();
        if (RangeHolds(range))
            return ApplyZipCode();
    }
    return 0;
}

QString TInputZipcodeFrm::zipFieldText() const
{
    plat::db::DataSet *ds = DataGrid->DataSet();
    return ds->text(Cbo_Zipcode->currentText());
}

// Edits, sets and posts the zip field of the current record. On a database error, the edit is
// undone if the set is still open and FWriteFailed marks the record. Only the first error text is
// kept for tellWriteFailures. Read-only, unsupported and I/O errors set FListRefusesWrites, so the
// loop stops after this record.
bool TInputZipcodeFrm::writeZip(const QString &zip)
{
    plat::db::DataSet *ds = DataGrid->DataSet();
    try {
        ds->edit();
        ds->fieldByName(Cbo_Zipcode->currentText()).setAsString(zip);
        ds->post();
        return true;
    } catch (const DbError &e) {
        if (ds->state() != plat::db::DataSet::State::Browse && ds->isOpen())
            ds->cancel();
        FWriteFailed = true;
        if (WriteError.isEmpty())
            WriteError = e.message();
        const DbError::Kind k = e.kind();
        if (k == DbError::Kind::ReadOnly || k == DbError::Kind::NotSupported || k == DbError::Kind::Io)
            FListRefusesWrites = true;
        return false;
    }
}

// Says why records were counted as failed although a zip code was found or
// the default was due: the list refused to store it.
void TInputZipcodeFrm::tellWriteFailures()
{
    if (WriteFailures == 0)
        return;
    // When the list refuses writes, the sum of the three counters is the number of records
    // processed, counting the refused one, because the loop stops right after it.
    const QString text =
        FListRefusesWrites
            ? QStringLiteral("이 목록에는 우편번호를 기록할 수 없어 %1번째 레코드에서 작업을 멈췄습니다.\n%2")
                  .arg(QString::number(Succeeded + Failed + Unchanged), WriteError)
            : QStringLiteral("우편번호를 기록하지 못한 레코드가 %1개 있습니다 (실패에 셈했습니다).\n첫 번째 이유: %2")
                  .arg(QString::number(WriteFailures), WriteError);
    plat::MessageBox(text, QStringLiteral("우편번호 일괄작업"), plat::MB_OK | plat::MB_ICONWARNING, this);
}

// The code comes from field 0 of the current query row. In empty-only mode an existing value wins
// and the record counts as unchanged, even when the found code differs.
int TInputZipcodeFrm::ApplyZipCode()
{
    plat::db::AdoQuery &q = ZipQuery();
    const QString zip = q.field(0).asString();
    if (Rdo_EmptyOnly->isChecked() && !zipFieldText().isEmpty())
        return 2;
    if (!writeZip(zip)) {
        // A value the list refuses is a failed record.
        CloseZipQuery();
        return 0;
    }
    return 1;
}

void TInputZipcodeFrm::ApplyDefaultZip()
{
    if (!Chk_DefaultZip->isChecked())
        return;
    // The default fills an empty field; with "모두새로입력" it also replaces
    // a value that is no zip code, but never a good one.
    const QString current = zipFieldText();
    if (!current.isEmpty() && (Rdo_EmptyOnly->isChecked() || TZipbarcodeFrm::ZipCodeFormOK(current)))
        return;
    // The edit's text is written as typed; a refused write sets FWriteFailed like any other write.
    writeZip(Edt_DefaultZip->text());
}

// The default is tried before counting, so a failed record may end with the default code written
// and still be counted as failed.
void TInputZipcodeFrm::CountFailure()
{
    ApplyDefaultZip();
    lbl_Failed->setText(QString::number(++Failed));
}

// Removes every file in the program folder that matches _QSQ*.*. With no program folder set
// nothing is removed, instead of matching in the current directory, which is what QDir of an empty
// path would use.
void TInputZipcodeFrm::DeleteQueryTempFiles()
{
    if (ProgramFolder.isEmpty())
        return;
    const QDir dir(ProgramFolder);
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("_QSQ*.*")}, QDir::Files))
        QFile::remove(f.absoluteFilePath());
}

// Escape is routed through reject, so a run in progress is finished rather than cut off.
void TInputZipcodeFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only key presses in the default-code edit are filtered. Backspace, Delete, the arrows and Tab
// pass, and text passes only as a single digit or hyphen. Any other key, such as letters, Enter or
// Home, is swallowed.
bool TInputZipcodeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edt_DefaultZip && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right
            || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab)
            return false;
        if (t.size() == 1 && ((t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) || t[0] == QLatin1Char('-')))
            return false;
        return true; // dropped
    }
    return QDialog::eventFilter(watched, event);
}
