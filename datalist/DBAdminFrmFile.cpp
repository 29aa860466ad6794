#include "datalist/DBAdminFrm.h"

void TDBAdminFrm::CreateFileDialogs() {}
void TDBAdminFrm::qvOpenBtnClick() {}
void TDBAdminFrm::qvSaveBtnClick() {}
void TDBAdminFrm::mnTableGroupClick() {}
