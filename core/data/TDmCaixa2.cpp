/*
 * Answers the cash desk's questions about bulletins, cheques and fiscal documents, one statement
 * per call. The object keeps no state: the methods take the current connection, bind their keys
 * and turn the first row into a plain value, with an empty or zero result when no row comes back.
 * Two of them call stored functions that change data, so they take part in whatever transaction
 * the caller has open on that connection.
 */
#include "core/data/TDmCaixa2.h"

#include "core/session/App.h"
#include "platform/db/Query.h"

// The left join keeps a cheque whose student is not registered; its payer is then the name stored
// on the cheque itself.
const char* const TDmCaixa2::QryCheques = R"(
SELECT C.Vlr_Chq, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Dat_Dep, C.Cod_Alu,
       coalesce(A.Nom_Alu, C.Nom_Alu) AS Nom_Alu, C.Dat_Cri::date AS Dat_Cri
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = C.Cod_Alu
 WHERE C.Sgl_Uni = :SGLUNI AND C.Num_BCX = :NUMBCX AND C.Flg_Sta = 'A'
 ORDER BY C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)";

TDmCaixa2& TDmCaixa2::instance()
{
    static TDmCaixa2 modulo;
    return modulo;
}

// Fetched at each call rather than stored, so the module can be created before there is a user
// connection.
db::Connection& TDmCaixa2::conexao() { return App::instance().DtbRADEZE(); }

// The flag is returned as stored, without the trimming that the document status methods apply.
QString TDmCaixa2::VerBCXAbe(const QString& sglUni, int numBcx) const
{
    db::Query q(conexao(), "SELECT Flg_Sta FROM TbBCX WHERE Sgl_Uni = :SGL_UNI AND Num_BCX = :NUM_BCX");
    q.bind("SGL_UNI", sglUni).bind("NUM_BCX", numBcx).exec();
    return q.first() ? q.value(0).asString() : QString();
}

int TDmCaixa2::VerCCFAbe(const QString& sglUni) const
{
    db::Query q(conexao(), "SELECT count(*) AS TOT_CCF FROM TbCCF WHERE Sgl_Uni = :SGL_UNI AND Flg_Sta = 'A'");
    q.bind("SGL_UNI", sglUni).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Goes from the single parameters row to the own branch, from there to its state, and reads that
// state's rate.
double TDmCaixa2::BuscaICMS() const
{
    db::Query q(conexao(), R"(
SELECT UF.Alq_ICMSCtb
  FROM TbUf UF
 WHERE UF.Cod_UF = (SELECT U.UF FROM TbUnidades U WHERE U.Sgl_Uni = (SELECT Sgl_Uni FROM TbParametros LIMIT 1)))");
    q.exec();
    return q.first() ? q.value(0).asFloat() : 0;
}

// Only a 1 from SpDelCheque counts as deleted; another value or no row gives false.
bool TDmCaixa2::DelCheque(const QString& sglUni, int numBcx, const QString& banco, const QString& agencia,
                          const QString& conta, const QString& cheque) const
{
    db::Query q(conexao(), "SELECT SpDelCheque(:SGL_UNI, :NUM_BCX, :BANCO, :AGC, :CNT, :CHQ)::integer");
    q.bind("SGL_UNI", sglUni).bind("NUM_BCX", numBcx).bind("BANCO", banco).bind("AGC", agencia);
    q.bind("CNT", conta).bind("CHQ", cheque).exec();
    return q.first() && q.value(0).asInt() == 1;
}

// Document emission.

const char* const TDmCaixa2::QryAchaUltDadosNF = R"(
SELECT N.Nom_Dst, N.Num_CPFCGCDst, N.Ins_EstDst, N.End_Dst, N.Bai_Dst, N.Cid_Dst, N.CEP_Dst, N.UF_Dst
  FROM TbNFEmitida N
 WHERE N.Cod_Alu = :COD_ALU
   AND N.Dat_Cri < (SELECT A.Dat_Cri FROM TbNFEmitida A WHERE A.Cod_NF = :COD_NF)
 ORDER BY N.Dat_Cri DESC, N.Cod_NF DESC
 LIMIT 1)";

// The left join keeps a document that has no bulletin. With an inner join it would return no row,
// and the empty FlgSit would tell the caller that the document does not exist.
TDmCaixa2::StatusNF TDmCaixa2::VerNFEmi(const QString& sglUni, int codNF) const
{
    db::Query q(conexao(), R"(
SELECT N.Flg_Sit, N.Num_NF, N.Num_BCX, B.Num_CCF, N.Cod_CpmFis
  FROM TbNFEmitida N
  LEFT JOIN TbBCX B ON B.Sgl_Uni = N.Sgl_Uni AND B.Num_BCX = N.Num_BCX
 WHERE N.Sgl_Uni = :SGL_UNI AND N.Cod_NF = :COD_NF)");
    q.bind("SGL_UNI", sglUni).bind("COD_NF", codNF).exec();
    StatusNF s;
    if (q.first()) {
        s.FlgSit = q.value(0).asString().trimmed();
        s.NumNF = q.value(1).asInt();
        s.NumBCX = q.value(2).asInt();
        s.NumCCF = q.value(3).asInt();
        s.CodCpmFis = q.value(4).asString();
    }
    return s;
}

QString TDmCaixa2::TipoCFO2(int codNF) const
{
    db::Query q(conexao(), "SELECT C.Flg_EntSai FROM TbNFEmitida N JOIN TbCFO C ON C.Cod_CFO = N.Cod_CFO "
                           "WHERE N.Cod_NF = :COD_NF");
    q.bind("COD_NF", codNF).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

// Follows document, bulletin and CCF, matching the branch along with the number at both steps. The
// joins are inner, so a missing link gives the empty result.
QString TDmCaixa2::VerStatusCCF(int codNF) const
{
    db::Query q(conexao(), R"(
SELECT C.Flg_Sta
  FROM TbNFEmitida N
  JOIN TbBCX B ON B.Sgl_Uni = N.Sgl_Uni AND B.Num_BCX = N.Num_BCX
  JOIN TbCCF C ON C.Sgl_Uni = B.Sgl_Uni AND C.Num_CCF = B.Num_CCF
 WHERE N.Cod_NF = :COD_NF)");
    q.bind("COD_NF", codNF).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

// Although written as a SELECT, this changes data, so the caller has to commit or roll back around
// it.
int TDmCaixa2::UpdNFEmi(int codNF, const QString& tipoDoc) const
{
    db::Query q(conexao(), "SELECT SpEmiteNF(:COD_NF, :TIPO_DOC)");
    q.bind("COD_NF", codNF).bind("TIPO_DOC", tipoDoc).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Cuts back to the first of the month, adds a month and takes off a day: 10 February of a leap
// year goes to 1 February, 1 March, then 29 February.
QDate TDmCaixa2::UltDiaMes(const QDate& data) const
{
    db::Query q(conexao(), "SELECT (date_trunc('month', CAST(:Data AS date)) + interval '1 month' - interval '1 day')::date");
    q.bind("Data", data).exec();
    return q.first() ? q.value(0).asDate() : QDate();
}
