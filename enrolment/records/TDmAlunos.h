#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

namespace db {
class QueryDataSet;
class TableDataSet;
}  // namespace db

// The student data module: the tables and queries around a student's own rows, on the program's connection.
// One instance (App::DmAlunos) lives from the login to the end of the run. A screen opens what it uses and
// closes it again; the module shows nothing, errors reach the screen that ran the query.
class TDmAlunos : public QObject {
    Q_OBJECT

public:
    explicit TDmAlunos(QObject* parent = nullptr);

    static TDmAlunos& instancia();

    db::TableDataSet* TbAlunos;
    db::TableDataSet* TbUF;
    db::TableDataSet* wwTbSeries;

    // SGL_UNI, CID, UF of the parameter row's branch.
    db::QueryDataSet* QryParametros;
    // Cod_Alu .. Flg_Cob of one student (:COD_ALU), in table order.
    db::QueryDataSet* QryAchaAlunoAux;
    // The student's accumulated debit/credit balances (:COD_ALU) with `Periodo` and `ValorAcu` ("0.00 DB/CR",
    // valued at the plan-1 fee of the row's period, or of the current period when the row has no open
    // instalment); QryConDebCre2 only those of periods before :NUM_PER.
    db::QueryDataSet* QryConDebCre;
    db::QueryDataSet* QryConDebCre2;
    // Students whose name ends with :NOM_ALU (literally, without regard to case), with NASCIMENTO.
    db::QueryDataSet* QryHomFI;
    // Periodo and Turma of one student's enrolments (:COD_ALU), newest period first.
    db::QueryDataSet* QryTurmasAluFI;
    db::QueryDataSet* QryVerificaExisteHE;
    db::QueryDataSet* QryAchaFI;
    // iCodEsc, sNomEsc, sDscBai of a school (:CodEsc); the district is optional.
    db::QueryDataSet* QryAchaEscolaAlu;
    db::QueryDataSet* QryAchaSerieAlu;
    db::QueryDataSet* QryObtemCmt;
    // Another student (:COD_ALU excluded) with the access identification :IdnAso.
    db::QueryDataSet* QryVerifIdAlu;
    db::QueryDataSet* QryIdAluno;
    // What the student (:COD_ALU) paid per calendar year: ANO (the period's first four characters) and VLR_ACU,
    // by year.
    db::QueryDataSet* QryConVlrAcu;

    // Front desk: the entries of the list of interested people, of any period and kind, whose name ends with
    // :NOM_ALU (literally, without regard to case): NUM_PER, DAT, NOM_ALU, SGL_NIV, FLG_LIEV, COD_CUR, NUM_NIV,
    // TIPO and Periodo (shown form, "LV" for :NumPerLV).
    db::QueryDataSet* wwQryHomLIEV;

    // Deletes every TbMatricula row of a student; inside the caller's transaction.
    void QryApagaHE(int codAlu);
    // Writes the access identification and a salted hash of the scrambled password.
    void QryUpdAluId(const QString& idnAso, const QString& snhAsoCodificada, int codAlu);

    // Opens a query for one student code.
    static void abrePorAluno(db::QueryDataSet* q, int codAlu);

    // --- The financial record ---
    // Flg_FF of the student's record in :Num_Per: 'F' when any enrolment of the period is closed, else 'A'.
    db::QueryDataSet* QryFlgFF;
    // The student's (:COD_ALU) Lirvane levels: Cod_Cur, Num_Niv, Sgl_Niv, Ord_Seq, by sequence.
    db::QueryDataSet* QryNivAluLV;
    // The student's locked (Turma, Dat_Tra) and transferred (Turma, Dat_Trf, Sgl_UniDst, Nom_Usu) enrolments of
    // :NUM_PER; the class reads the level alone in the Lirvane period.
    db::QueryDataSet* QryMatricMT;
    db::QueryDataSet* QryMatricTROU;

    // The repairs the record runs before it shows a student's period, each its own statement: the discounts of
    // the open instalments derived again on the server from the proofs and the chain (capped at 100); a
    // pre-enrolment with a written-off instalment becomes "MP".
    void ReparaFF(const QString& numPer, int codAlu);
    // The smallest open instalment of an enrolment; 0 when every one is written off.
    int ProxParcPagar(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur);
    // Whether the enrolment belongs to a package.
    bool VerifPacote(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu);
    // How many of the student's enrolments of the period have this Flg_Mat ("MT" locked, "TR" transferred).
    int ContaMatriculas(const QString& numPer, int codAlu, const QString& flgMat);
    bool TemSaldoDebCre(int codAlu);
    // Closes the student's record of the period (or of one course and level) on the server, in the caller's
    // transaction; with `converte` what is still due becomes the student's debits.
    static void SpFechaFF(const QString& numPer, const QVariant& codCur, const QVariant& numNiv, int codAlu, bool converte);
    // Reopens the student's closed enrolments of the period (or of one course and level); earlier debits stay.
    static void QryAbreFF(const QString& numPer, int codAlu, const QVariant& codCur, const QVariant& numNiv);
    // Alternates the fine or the bank-fee flag of one open instalment on the server: "S" becomes "N", anything
    // else "S"; false (nothing changed) for a written-off one.
    enum class FlagFF { Multa, TarifaCobranca };
    bool AlternaFlag(FlagFF flag, const QString& numPer, int codAlu, int codCur, int numNiv, int numTur, int plaPgto,
                     int numPar);

    // --- The school history (HE) ---
    // The key of one of a student's TbMatricula rows.
    struct ChaveHE {
        QString numPer;
        int codCur = 0;
        int numNiv = 0;
        int numTur = 0;
        bool operator==(const ChaveHE&) const = default;
    };
    // TbHE: the student's rows in key order, their columns by lower-case name, read in one statement through the
    // student index, never by paging the table.
    QList<QVariantHash> TbHE(int codAlu);
    // The key of a row of TbHE or LinhaHE.
    static ChaveHE ChaveDaLinha(const QVariantHash& linha);
    // One row by key, its columns by lower-case name; empty when there is none.
    QVariantHash LinhaHE(const ChaveHE& chave, int codAlu);
    // TbUnidades: the branch codes in code order.
    QStringList TbUnidades();
    // The level's grade-average formula (TbCDM.Dsc_CDM); empty when the level has no criterion.
    QString QryAchaCDM(int codCur, int numNiv);
    // Whether the class exists in TbTurmas.
    bool QryAchaTurma(const ChaveHE& chave);
    // COD_CUR, NUM_NIV, SGL_NIV, ORD_SEQ of the levels of the course type :TIP_CUR, or of every type but "F" when
    // it is null, by sequence.
    db::QueryDataSet* QryNiveis1;
    // The student's (:COD_ALU) TbMatricula periods before :NUM_PER.
    db::QueryDataSet* QryVerificaHEAnt;
    // The eight exam marks and the final average of one row, null when empty, in the caller's transaction:
    // Not_MPE, Not_NovMPE, Not_MPO, Not_NovMPO, Not_FE, Not_NovFE, Not_FO, Not_NovFO, Not_MF; Not_Did takes the
    // final average on levels whose code begins with "QVDD" and keeps its value on every other level.
    struct NotasHE {
        std::optional<double> mpe, novMpe, mpo, novMpo, fe, novFe, fo, novFo, mf;
    };
    void QryUpdNotas(const ChaveHE& chave, int codAlu, const NotasHE& notas);

private:
    void criaConsultasFF();
    db::QueryDataSet* consulta(const QString& nome, const QString& sql);
};
