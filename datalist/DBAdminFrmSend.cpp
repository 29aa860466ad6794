/*
 * Sends records of the shown list to the label. Each send runs a modal dialog and gives it the
 * current list name, the grid, and whether the list was searched. On OK, the dialog's results are
 * copied into the window's fields. The window then closes with mrOk for a field send or mrYes for
 * a barcode send.
 */
#include "datalist/DBAdminFrm.h"

#include "datalist/MakeBarcodeFrm.h"
#include "datalist/MakeLabelFrm.h"
#include "platform/Dialogs.h"

#include <QListWidget>
#include <QRadioButton>
#include <QComboBox>

void TDBAdminFrm::qvSendDataBtnClick()
{
    TMakeLabelFrm send(this);
    send.SendDBName = CurrentSendDBName;
    send.DataGrid = QV_DBGrid1;
    send.ListSearched = ListSearched;
    if (plat::runModal(send) != plat::mrOk)
        return;
    SendDBName = send.SendDBName;
    ADDHono = send.ADDHono;
    Lst_CheckFields->clear();
    for (int i = 0; i < send.Lsb_SendFields->count(); ++i) {
        QString name = send.Lsb_SendFields->item(i)->text();
        if (send.SendTableMade)
            name.remove(QLatin1Char(' '));
        Lst_CheckFields->addItem(name);
    }
    done(plat::mrOk);
}

void TDBAdminFrm::qvSend12DBarcodeBtnClick()
{
    SendBarcodeData(0);
}

void TDBAdminFrm::qvSendEAN14BarcodeBtnClick()
{
    SendBarcodeData(2);
}

void TDBAdminFrm::SendBarcodeData(int kind)
{
    TMakeBarcodeFrm send(this);
    send.SendDBName = CurrentSendDBName;
    send.DataGrid = QV_DBGrid1;
    // Kind 1 (postal) becomes barcode kind 3 and kind 2 (EAN-14) becomes 4. Every other kind,
    // including 0, becomes 1.
    send.SetBarcodeKind(kind == 1 ? 3 : kind == 2 ? 4 : 1);
    send.ListSearched = ListSearched;
    if (plat::runModal(send) != plat::mrOk)
        return;
    BarcodeDimension = send.Rdo_2DBarcode->isChecked() ? QStringLiteral("2D") : QStringLiteral("1D");
    BarcodeTypeIndex = qint16(send.Cbo_BarcodeType->currentIndex());
    BarcodeFieldName = send.BarcodeFieldName;
    SendDBName = send.SendDBName;
    done(plat::mrYes);
}
