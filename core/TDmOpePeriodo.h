#pragma once

#include <QString>

namespace db {
class QueryDataSet;
}
class QObject;

// The period-operations data module: the instalment grid. Lists are data sets owned by the screen that opens
// them, so two windows never share a cursor.
class TDmOpePeriodo {
public:
    // The instalments of enrolments with their amounts, priced in one statement on opening. Parameters:
    // :NUM_PER, :COD_ALU, :Cod_Cur, :Num_Niv, :Num_Tur (null for any), :ABERTA (1 only open instalments).
    // Amount columns are texts "0.00": ValorParcela, PerDesconto, ValorDesconto, ValorMulta ("LIBERADA"),
    // ValorDebCre (" DB"/" CR"), ValorPagar ("ISENTO"), ValorTarifaBanco, ValorPgto, with ValorDebCreAux and
    // FlgDebCreAux for the cash desk. Of each student's course and level the lowest open instalment carries the
    // debit/credit balance. A row whose price fails has MsgErro set, empty amounts and Selecionavel 'N'.
    static db::QueryDataSet* wwQryFF(QObject* owner);
    // The receipt report's twin: the registered branch's paid-enrolment rows, priced whatever their state, no bank
    // fee; parameters :NUM_PER, :Sgl_Uni, :COD_ALU, :ABERTA.
    static db::QueryDataSet* wwQryFF2(QObject* owner);
    // The running classes of a level (:NUM_PER, :COD_CUR, :NUM_NIV): not cancelled, last lesson not before the
    // server's today; with the teacher, the course type and, except for the Lirvane line ("F"), the texts
    // CodTurma, DiasAula, VagasDisp and Num_Sala.
    static db::QueryDataSet* QryHorTur(QObject* owner);
    // The periods other than :NUM_PER in which the student :COD_ALU has open instalments: NUM_PER and Periodo
    // (shown form, "LV" for the Lirvane line), in period order.
    static db::QueryDataSet* QryFFAbe(QObject* owner);
    // The student's enrolments of the branch in :NUM_PER and in the Lirvane period :NUM_PERLV, in level order,
    // with NUMSEQ (their sequence across both periods) and the package of each.
    static db::QueryDataSet* QryBuscaMatric(QObject* owner);
    // The price failures of an open grid, each message once.
    static QStringList MensagensErro(db::QueryDataSet& grade);

    // Front desk.
    // COD_CUR, NUM_NIV, SGL_NIV, ORD_SEQ, TIP_CUR of the active regular levels of the language :COD_IDI and, when
    // :CurLV is 'S', its Lirvane levels; in level order.
    static db::QueryDataSet* QryNiveisRegLV(QObject* owner);
    // The levels of the session's package simulation (pg_temp.TbPacMatTmp): Periodo ("LV" for the Lirvane line),
    // SGL_TUR, the key, Ord_Seq, Pla_Pgto, Cod_Grp, Dat_VigIni, Dat_Venctos, Cod_Pac; by period and level order.
    static db::QueryDataSet* QryPacMatVrt(QObject* owner);
    // The list of interested people of :NUM_PER and kind :FLG_LIEV, by name; the level (:COD_CUR, :NUM_NIV) and the
    // shift (:FLG_TNO) filter when not null. Levels and users are outer-joined, so an entry saved by a user since
    // deleted is listed. With TURNO, Turma (:NumPerLV lists the bare acronym) and DiasAula (digits).
    static db::QueryDataSet* wwQryLIEV(QObject* owner);
    // TOT_REG: the rows wwQryLIEV gives for the same parameters.
    static db::QueryDataSet* QryCountLIEV(QObject* owner);
    // The classification-test candidates of :NUM_PER by name, with the level they were classified for (SGL_NIV,
    // outer-joined) and FezVaiFazer.
    static db::QueryDataSet* QryCCT(QObject* owner);
};
