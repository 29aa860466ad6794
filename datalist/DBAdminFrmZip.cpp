#include "datalist/DBAdminFrm.h"

void TDBAdminFrm::qvZipSearchBtnClick() {}
void TDBAdminFrm::qvSendZipBarcodeBtnClick() {}
void TDBAdminFrm::mnInputZipCodeClick() {}
void TDBAdminFrm::mnAddrFileClick() {}
void TDBAdminFrm::OpenZipSearch() {}
