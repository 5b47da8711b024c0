#pragma once

#include "platform/report/PageModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// "GRUPOS DE FILIAIS POR MENSALIDADES": per group its branches, with an "X" under every term number (1 to 8,
// and the course line) for which the branch is in the group.
namespace TFrmImGrpUni {

// Per branch of a group: Cod_Grp, Dsc_Grp, Sgl_Uni and nine marks, in group and branch order.
QList<QVariantList> Linhas();
report::PageModel Gera();

}  // namespace TFrmImGrpUni
