/*
 * Supplies the period-operations screens with lists of levels, instalments and student data, and
 * writes what a transferred student brings along. The lists are data sets whose named parameters
 * are left for the opener to fill; the other methods execute at once on the connection from
 * conexao(). Nothing here begins a transaction, so a caller that needs results, absences and
 * accumulated payment kept or dropped together has to open one first.
 */
#include "core/data/TDmOpePeriodo3.h"

#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace {

// The results a transfer file carries for one enrolment besides its absences, in the order they are written.
const QStringList kResultados = {
    "Cod_Coe",    "Not_MedLic",    "Not_MPE",       "Not_MPO",    "Not_FE",
    "Not_FO",     "Not_NovMPO", "Not_NovMPE", "Not_NovFE",     "Not_ILP",       "Not_ASS",    "Not_ClassPart",
    "Not_TermPaper", "Not_CompAR", "Not_LGP", "Not_Did",       "Not_MedTra",    "Not_MedPrv", "Not_NovFO",
    "Flg_ExeMP",  "Flg_ExeF",   "Flg_PlnMP",  "Flg_PlnF",      "Cod_CoeLic",    "Not_CCLSEsc", "Not_CCLSOra"};

}  // namespace

// The course is joined just for its type: a level passes when its own Flg_Sit is 'A' and its
// course is of type 'R' or 'F'. Ord_Seq sorts the rows without being returned.
db::QueryDataSet* TDmOpePeriodo3::QryNiveis(QObject* owner)
{
    return new db::QueryDataSet(conexao(),
                                QStringLiteral("SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV FROM TBNIVEIS N "
                                               "INNER JOIN TBCURSOS C ON N.COD_CUR = C.COD_CUR "
                                               "WHERE N.FLG_SIT = 'A' AND C.TIP_CUR IN ('R', 'F') ORDER BY N.ORD_SEQ"),
                                owner);
}

db::QueryDataSet* TDmOpePeriodo3::QryFF(QObject* owner)
{
    // There is no filter on the plan, so a reader must look at Pla_Pgto together with Num_Par to
    // identify an instalment.
    return new db::QueryDataSet(conexao(),
                                QStringLiteral("SELECT * FROM TbFF WHERE Cod_Alu = :Cod_Alu AND Num_Per = :Num_Per "
                                               "AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur "
                                               "ORDER BY Pla_Pgto, Num_Par"),
                                owner);
}

db::QueryDataSet* TDmOpePeriodo3::QryFI(QObject* owner)
{
    // The columns are named one by one, so a new TbAlunos column reaches the transfer only when
    // added here. The outer joins keep a student without school or grade, with sNomEsc or sDscSer
    // null.
    return new db::QueryDataSet(
        conexao(),
        QStringLiteral("SELECT A.Cod_Alu, A.Nom_Alu, A.Flg_Sxo, A.Dat_Nas, A.Sgl_Uni, A.Flg_Sit, A.Tel_Rsd, A.Tel_Tra, "
                       "A.Nom_Pai, A.Nom_Mae, A.Flg_Res, A.Nom_Res, A.Flg_SxoRes, A.End_Res, A.Bai_Res, A.Cid_Res, "
                       "A.UF_Res, A.CEP_Res, A.Tel_RsdRes, A.Tel_TraRes, A.Num_CPFRes, A.Email_Res, A.Email_Alu, "
                       "A.iCodEsc, A.sCodSer, A.Flg_Cob, A.Dsc_Cmt, dbo.FnIdAcessoAluno(A.Cod_Alu) AS sIdnAso, E.sNomEsc, S.sDscSer "
                       "FROM TbAlunos A LEFT JOIN TbEscolas E ON E.iCodEsc = A.iCodEsc "
                       "LEFT JOIN TbSeries S ON S.sCodSer = A.sCodSer WHERE A.Cod_Alu = :Cod_Alu"),
        owner);
}

// The enrolment must already exist, because the results go in by UPDATE and no row is inserted.
void TDmOpePeriodo3::QryUpdFMTROU(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur,
                                  const QVariantHash& valores)
{
    QStringList atribuicoes;
    // Builds pairs such as "Cod_Coe = :Cod_Coe". The names come from kResultados and not from the
    // keys of valores; none may equal a key column of the WHERE, or both would share one
    // parameter.
    for (const QString& coluna : kResultados)
        atribuicoes << coluna + QStringLiteral(" = :") + coluna;
    db::Query q(conexao(), QStringLiteral("UPDATE TbMatricula SET ") + atribuicoes.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur "
                                                "AND Num_Per = :Num_Per AND Cod_Alu = :Cod_Alu"));
    // A column missing from valores is not skipped: value() yields an invalid QVariant and the
    // column still takes part in the UPDATE.
    for (const QString& coluna : kResultados)
        q.bind(coluna, valores.value(coluna));
    q.bind(QStringLiteral("Cod_Cur"), codCur).bind(QStringLiteral("Num_Niv"), numNiv).bind(QStringLiteral("Num_Tur"), numTur);
    q.bind(QStringLiteral("Num_Per"), numPer).bind(QStringLiteral("Cod_Alu"), codAlu).exec();
    // The absences are the origin's, which the attendance sheet's guard keeps from the user's statement.
    db::Query faltas(conexao(), QStringLiteral("SELECT dbo.SpGravaFaltasTROU(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, "
                                               ":Cod_Alu, :Num_Fal, :Num_FalCos)"));
    faltas.bind(QStringLiteral("Num_Per"), numPer).bind(QStringLiteral("Cod_Cur"), codCur);
    faltas.bind(QStringLiteral("Num_Niv"), numNiv).bind(QStringLiteral("Num_Tur"), numTur);
    // Num_Fal and Num_FalCos travel in the same hash but stay out of kResultados, since they are
    // written by this function call.
    faltas.bind(QStringLiteral("Cod_Alu"), codAlu).bind(QStringLiteral("Num_Fal"), valores.value(QStringLiteral("Num_Fal")));
    faltas.bind(QStringLiteral("Num_FalCos"), valores.value(QStringLiteral("Num_FalCos"))).exec();
}

void TDmOpePeriodo3::QryUpdVlrAcuPgt(const QString& numPer, int codAlu, int codUsu, db::Money vlrAcu)
{
    // The cast fixes the argument's type as numeric, whatever form toVariant() gives the amount.
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpAcumulaValorTROU(:Num_Per, :Cod_Alu, :Cod_Usu, "
                                          "CAST(:Vlr_Acu AS numeric))"));
    q.bind(QStringLiteral("Num_Per"), numPer).bind(QStringLiteral("Cod_Alu"), codAlu);
    q.bind(QStringLiteral("Cod_Usu"), codUsu).bind(QStringLiteral("Vlr_Acu"), vlrAcu.toVariant()).exec();
}

void TDmOpePeriodo3::QryDelVlrAcuPgt(const QString& numPer, int codAlu)
{
    // The temporary query lives until the end of the full expression, so binding and execution
    // must stay in this one chain.
    db::Query(conexao(), QStringLiteral("SELECT dbo.SpDelValorAcuPago(:Num_Per, :Cod_Alu)"))
        .bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .exec();
}

QStringList TDmOpePeriodo3::QryUnidades(const QString& sglUni)
{
    db::Query q(conexao(), QStringLiteral("SELECT Sgl_Uni FROM TbUnidades WHERE Sgl_Uni <> :Sgl_Uni ORDER BY Sgl_Uni"));
    // The own code is trimmed before the comparison, as the codes read below are, so padding does
    // not reach the caller.
    q.bind(QStringLiteral("Sgl_Uni"), sglUni.trimmed()).exec();
    QStringList r;
    while (q.next())
        r << q.value(0).asString().trimmed();
    return r;
}
