#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The course line's progress figures (wwQryMatCLV): one row per enrolment of the branch in the pseudo-period,
// with its contact result of the control "CLV" and the figures computed by the server in the same statement.
namespace controles {

struct LinhaCLV {
    ChaveMatricula chave;
    QString SGL_TUR, Nom_Alu, Tel_Rsd, Tel_RsdRes, Resp;
    QDateTime dDatMaxLV, Dat_Mat, Dat_Con;
    std::optional<double> Not_MF;
    QString Nom_Usu, Rst_Con;
    int QtdLicCon = 0;
    // Empty with no deadline (left open).
    std::optional<int> Ritmo, Desejavel;
    QString Andamento;
};

// 'A' the active enrolments (no verdict yet), 'G' all of them.
QList<LinhaCLV> wwQryMatCLV(db::Connection& c, const QString& tipMat);
// The row of the level acronym and student (the CLV return-to-row values); -1 when gone.
int LocalizaCLV(const QList<LinhaCLV>& linhas, const QString& sglTur, int codAlu);

}  // namespace controles
