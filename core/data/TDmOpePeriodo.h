#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class QueryDataSet;
}
class QObject;
class TListFF;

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
    // The financial record's hook. While that screen is active it hands the grid its selection list (nullptr
    // when it stops being active); every wwQryFF opened or re-read meanwhile keeps the list current through
    // AtualizaListaFF. Nothing else changes the list.
    static void DefineListaFF(TListFF* lista);
    static TListFF* ListaFF();
    // Applies a computed grid to a list: an operation of an open unpaid row whose amount to receive differs takes
    // the row's amounts; the operations of an exempt or written-off row leave the list (never to the basket).
    // Rows paid but not written off and rows whose price failed leave their operations as they are.
    static void AtualizaListaFF(db::QueryDataSet& grade, TListFF& lista);
    // The receipt report's twin: the registered branch's paid-enrolment rows, priced whatever their state, no bank
    // fee; parameters :NUM_PER, :Sgl_Uni, :COD_ALU, :ABERTA.
    static db::QueryDataSet* wwQryFF2(QObject* owner);
    // The book price table: active books and sets ('L', 'C') with their level, in level order, sets last, then
    // code; of one course and level when :Cod_Cur and :Num_Niv are not null. Prices from SpCalculaLivro as
    // texts "0.00" with the program's decimal separator, filled as the session's number of credit instalments
    // (Num_ParVndPrz) allows: CodPrd, PrcVis, PrcPrz, PrcVisCjt, DesPrcCjtVis, PrcVisCjtDes, PrcPrzCjt,
    // DesPrcCjtPrz, PrcPrzCjtDes, VlrParc1Cjt ("2 x ..."), VlrParc3Cjt ("3 x ..." or "1 x ... + 2 x ...") and
    // the empty Nada; PrecoVenda is the exact price a sale takes (the single price, or a set's net cash price).
    static db::QueryDataSet* wwQryPrcProd(QObject* owner);
    // The service contract's books and sets of one level (:Cod_Cur, :Num_Niv): active products of book kind ('L',
    // 'C') whose Sgl_Tip begins neither with "LP" nor with "TG": Cod_Prd, Dsc_NF, Prc_Vis, Flg_Cjt, Curso, Nivel,
    // Sgl_Niv, with SpCalculaLivro's single price VlrPrcVisCjt and set price of plan 1 nVlrCjtPla1; by code.
    static db::QueryDataSet* QryPrcLiv(QObject* owner);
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

    // --- Enrolment: the bar, the step and the viewer. Each runs on the program's connection, inside the
    // caller's transaction when one is open; errors reach the caller as db::DbError.

    // The key of one enrolment.
    struct ChaveMatricula {
        QString NumPer;  // stored form
        int CodCur = 0;
        int NumNiv = 0;
        int NumTur = 0;
        int CodAlu = 0;
    };
    // What the enrolment step writes into a new TbMatricula row ("PM", valid until the server's date).
    struct NovaMatricula {
        ChaveMatricula chave;
        int PlaPgto = 0;  // 0 written as null
        QString DscTPM;   // blank written as null
        double PerDes = 0, PerDesAdc1 = 0, PerDesAdc2 = 0, PerDesAdc3 = 0;
        QString FlgCAA = QStringLiteral("N");
        QString SglUniAnt;  // empty written as null
        QString FlgOriCAA;  // empty written as null
        QString FlgDatVen;
    };
    static void QryInsMatric(const NovaMatricula& m);
    // Flg_Mat of the enrolment; nothing when there is none (also QryVerificaMP).
    static std::optional<QString> QryAchaMatric(const ChaveMatricula& k);
    // Whether the student has an enrolment of the course and level in the period, in any class.
    static bool QryAchaTurma(const QString& numPer, int codCur, int numNiv, int codAlu);
    // Whether the student has the enrolment (any origin, the history included).
    static bool QryTemHE(const ChaveMatricula& k);
    // Every TbMatricula row of the student, any period.
    static int QryTotalMatriculas(int codAlu);
    // Status and validity of one enrolment (a null date for "MP").
    static void QryUpdDatPreMat(const ChaveMatricula& k, const QString& flgMat, const QDate& validade);
    // The due date of one instalment of the enrolment's plan.
    static void QryUpdFF(const ChaveMatricula& k, int plaPgto, int numPar, const QDate& vencimento);
    // Scholarship proofs of the enrolment's class.
    static int QryContaFCB(const ChaveMatricula& k);
    // Open instalments of the enrolment discounted by the relatives' chain.
    static int QryTotDesCPB(const ChaveMatricula& k);
    // Whether the student belongs to a relatives' chain in the period.
    static bool QryAchaCPB(const QString& numPer, int codAlu);
    // The discount of the first open instalment; nothing without one.
    static std::optional<double> QryObtemPerDesFF(const ChaveMatricula& k);
    // The scholarship percentages that justify the enrolment's discounts, oldest first: the class's proofs and
    // the student's relatives' chain discounts of the own branch.
    static QList<double> QryObtemDesFCBCPB(const ChaveMatricula& k);
    // Deletes the pre-enrolment with its instalments and gives its place back.
    static void StpDelPreMatricula(const ChaveMatricula& k);
    // Due dates (dd/MM/yyyy) of instalments 2.. of an enrolment, in plan order.
    static QStringList VencimentosMatricula(const ChaveMatricula& k);
    // Tables other than TbAlunos and the history that hold rows of the student.
    static QStringList TabelasDoAluno(int codAlu);
    // Deletes the student's own row.
    static void QryDelFI(int codAlu);
    // Changes to a written enrolment, each one server function (atomic by itself).
    // The enrolment's package (0 none) and how many of the student's enrolments it holds.
    struct PacoteMatricula {
        int CodPac = 0;
        int TotMatPac = 0;
    };
    static PacoteMatricula QryPacMatAlu(const ChaveMatricula& k);
    // The level's integral value for one instalment (SpCalculaParcela without student); nothing when the level
    // has no price.
    static std::optional<db::Money> ValorIntegral(const ChaveMatricula& k);
    // Moves the enrolment to another class or level of its period under the session's user; the enrolment's plan
    // text afterwards (a level change prices it again).
    static QString StpTransfTurma(const ChaveMatricula& atual, int codCurNov, int numNivNov, int numTurNov);
    // Another plan for the enrolment, its instalments regenerated; the TPM text the server computed.
    struct NovoPlano {
        int PlaPgto = 0;
        QString DscTPM;
        double PerDes = 0, PerDesAdc1 = 0, PerDesAdc2 = 0, PerDesAdc3 = 0;
        QString FlgDatVen;
        QString DatasVenctos;  // Lirvane: dd/MM/yyyy of instalments 2..plan joined by ","; else empty
    };
    static QString StpAlteraPlanoPgto(const ChaveMatricula& k, const NovoPlano& p);
    // Cancels a pre-enrolment with its instalments, proofs and package row.
    static void StpDelMatricula(const ChaveMatricula& k);
    // New validity of an enrolment that is still a pre-enrolment.
    static void StpAltValPreMat(const ChaveMatricula& k, const QDate& validade);
    // Front desk.
    // COD_CUR, NUM_NIV, SGL_NIV, ORD_SEQ, TIP_CUR of the active regular levels of the language :COD_IDI and, when
    // :CurLV is 'S', its Lirvane levels; in level order.
    static db::QueryDataSet* QryNiveisRegLV(QObject* owner);
    // The classification table of new students: every TbEscNiv row with its schooling and level (COD_ESC, DSC_ESC,
    // OBS, CUR_API, SGL_NIV, NUM_NIV, PER), by schooling, term and level order.
    static db::QueryDataSet* QryEscNivel(QObject* owner);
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
