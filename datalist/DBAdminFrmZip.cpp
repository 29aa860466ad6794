// The data-list manager's zip tools: the zip-code window, the postal barcode
// send, bulk zip-code filling and the registered-mail acceptance file.
#include "datalist/AddrText_Frm.h"
#include "datalist/DBAdminFrm.h"
#include "datalist/InputZipcode_Frm.h"
#include "datalist/ZipCode_Frm.h"
#include "platform/Dialogs.h"
#include "platform/db/DataSet.h"
#include "sheet/QV_DBGrid.h"

#include <QApplication>

namespace {

// The display names of the list's fields, in field order.
QStringList listFieldNames(TQV_DBGrid *grid)
{
    QStringList names;
    // A missing grid, or a grid with no data set, gives an empty list.
    if (plat::db::DataSet *ds = grid ? grid->DataSet() : nullptr)
        for (const plat::db::FieldDef &f : ds->fieldDefs())
            names << f.name;
    return names;
}

bool refuseWithoutList(TDBAdminFrm *form)
{
    // When no list is open, the user is told in a box and true is returned, so the caller stops.
    if (form->ListOpen())
        return false;
    plat::MessageBox(QStringLiteral("열려있는 데이터가 없습니다. 먼저 디비파일을 불러오기 하십시오."), QStringLiteral("에러"),
                     plat::MB_OK, form);
    return true;
}

} // namespace

void TDBAdminFrm::qvZipSearchBtnClick()
{
    OpenZipSearch();
}

void TDBAdminFrm::OpenZipSearch()
{
    // The wait cursor covers only the building of the zip-code window and is restored before the
    // window runs modally. The window is destroyed when the block ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        TZipCodeForm form(this);
        form.Pnl_SearchZipcode->show();
        QApplication::restoreOverrideCursor();
        plat::runModal(form);
    }
}

void TDBAdminFrm::qvSendZipBarcodeBtnClick()
{
    SendBarcodeData(1);
}

void TDBAdminFrm::mnInputZipCodeClick()
{
    if (refuseWithoutList(this))
        return;
    plat::db::DataSet *ds = QV_DBGrid1->DataSet();
    // A record that is still being edited or inserted is posted first, so the filler sees it. If
    // posting fails, the error is shown and the filler does not open.
    if (ds->state() == plat::db::DataSet::State::Edit || ds->state() == plat::db::DataSet::State::Insert) {
        try {
            ds->post();
        } catch (const plat::db::DbError &e) {
            plat::MessageDlg(e.message(), plat::mtError, {plat::mbOK});
            return;
        }
        QV_DBGrid1->dataModel()->refresh();
    }
    TInputZipcodeFrm form(this);
    // The dialog's field boxes are filled with the list's field names, and the dialog works on the
    // grid's list.
    form.FillFieldBoxes(listFieldNames(QV_DBGrid1));
    form.DataGrid = QV_DBGrid1;
    plat::runModal(form);
}

void TDBAdminFrm::mnAddrFileClick()
{
    if (refuseWithoutList(this))
        return;
    TAddrTextFrm form(this);
    form.FillFieldBoxes(listFieldNames(QV_DBGrid1));
    form.DataGrid = QV_DBGrid1;
    plat::runModal(form);
}
