#include "datalist/DBAdminFrm.h"

void TDBAdminFrm::qvSendDataBtnClick() {}
void TDBAdminFrm::qvSend12DBarcodeBtnClick() {}
void TDBAdminFrm::qvSendEAN14BarcodeBtnClick() {}
void TDBAdminFrm::SendBarcodeData(int) {}
