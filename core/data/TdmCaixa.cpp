/*
 * Holds the state of one current cash bulletin and answers questions about it from the database,
 * mostly within the session's branch. AchaBcxAberto only finds a bulletin's number; CarregaBcx
 * brings its date, CCF, opening balance and operator, which NomeOperador then relies on.
 * NumCCFAtual is shared: both CarregaBcx and AchaCCFData overwrite it, so the last call decides
 * which CCF is current. The writing calls hand their arguments to server functions and return the
 * answer without touching that state.
 */
#include "core/data/TdmCaixa.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"

#include <QSqlRecord>

// The outer join keeps a bulletin whose operator has no user row, with NomeOperador null. Status
// is null for a Flg_Sta other than 'A' or 'F'.
const char* const TdmCaixa::wwQryBcx = R"(
SELECT B.Num_BCX, B.Num_CCF, B.Dat_BCX, B.Flg_Sta, B.Flg_Icp, B.Vlr_SldIni, B.Vlr_SldDin, B.Vlr_SldChqDep,
       B.Vlr_SldChqDev, B.Vlr_SldTot, B.Cod_Usu,
       CASE B.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS Status,
       U.Nom_Usu AS NomeOperador
  FROM TbBCX B
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE B.Flg_Icp = 'N' AND B.Num_BCX <> :NUMBCX AND B.Sgl_Uni = :SGLUNI
 ORDER BY B.Num_BCX)";

TdmCaixa& TdmCaixa::instance()
{
    static TdmCaixa modulo;
    return modulo;
}

db::Connection& TdmCaixa::conexao() { return App::instance().DtbRADEZE(); }

bool TdmCaixa::AchaBcxAberto(int codUsu)
{
    db::Query q(conexao(), "SELECT Num_BCX FROM TbBCX WHERE Cod_Usu = :CODUSU AND Flg_Sta = 'A' AND Sgl_Uni = :SGLUNI "
                           "ORDER BY Num_BCX");
    q.bind("CODUSU", codUsu).bind("SGLUNI", sessao().Sgl_Uni).exec();
    // With several open bulletins the lowest number wins. The other members still describe the
    // bulletin loaded before, until CarregaBcx runs with this number.
    NumBcxAtual = q.first() ? q.value(0).asInt() : -1;
    return NumBcxAtual != -1;
}

bool TdmCaixa::TemContaAdiantamento() const
{
    // The inner join yields no row when the user has no account number or when the account belongs
    // to another branch only.
    db::Query q(conexao(), "SELECT U.Num_Cnt FROM TbUsuarios U JOIN TbPlaConta P ON P.Num_Cnt = U.Num_Cnt "
                           "WHERE U.Cod_Usu = :COD_USU AND P.Sgl_Uni = :SGL_UNI");
    q.bind("COD_USU", sessao().Cod_Usu).bind("SGL_UNI", sessao().Sgl_Uni).exec();
    return q.first();
}

bool TdmCaixa::AchaCCFData(const QDate& data)
{
    db::Query q(conexao(), "SELECT Num_CCF, Flg_Sta FROM TbCCF WHERE Dat_CCF = :DAT_CCF AND Sgl_Uni = :SGL_UNI");
    q.bind("DAT_CCF", data).bind("SGL_UNI", sessao().Sgl_Uni).exec();
    const bool achou = q.first();
    // Number and state are replaced together even when nothing is found, so the state of an
    // earlier day's CCF cannot be read as this one's.
    NumCCFAtual = achou ? q.value(0).asInt() : -1;
    FlgStaCCFAtual = achou ? q.value(1).asString() : QString();
    return achou;
}

std::optional<std::pair<int, QDate>> TdmCaixa::AchaCCFPosterior(const QDate& data) const
{
    db::Query q(conexao(), "SELECT Num_CCF, Dat_CCF::date FROM TbCCF WHERE Dat_CCF >= :DAT_CCF AND Flg_Sta = 'A' "
                           "AND Sgl_Uni = :SGL_UNI ORDER BY Dat_CCF, Num_CCF");
    q.bind("DAT_CCF", data).bind("SGL_UNI", sessao().Sgl_Uni).exec();
    if (!q.first())
        return std::nullopt;
    return std::make_pair(q.value(0).asInt(), q.value(1).asDate());
}

QDate TdmCaixa::CCFUltDat() const
{
    db::Query q(conexao(), "SELECT max(Dat_CCF)::date AS CCFUltDat FROM TbCCF WHERE Sgl_Uni = :SGL_UNI");
    q.bind("SGL_UNI", sessao().Sgl_Uni).exec();
    // An aggregate returns a row even over no CCF, so a branch without any shows up as a null
    // value and not as a missing row.
    return q.first() ? q.value(0).asDate() : QDate();
}

bool TdmCaixa::CarregaBcx(int numBcx)
{
    db::Query q(conexao(), "SELECT Dat_BCX::date, Num_CCF, Vlr_SldIni, Cod_Usu FROM TbBCX "
                           "WHERE Sgl_Uni = :SGL_UNI AND Num_BCX = :NUM_BCX");
    q.bind("SGL_UNI", sessao().Sgl_Uni).bind("NUM_BCX", numBcx).exec();
    if (!q.first()) {
        // Nothing of the bulletin read before stays behind to be shown or used as this one's.
        DatBcxAtual = QDate();
        NumCCFAtual = -1;
        SldIniBcx = db::Money();
        CodUsuBcx = 0;
        NumBcxAtual = -1;
        return false;
    }
    DatBcxAtual = q.value(0).asDate();
    NumCCFAtual = q.value(1).asInt();
    SldIniBcx = q.value(2).asMoney();
    CodUsuBcx = q.value(3).asInt();
    NumBcxAtual = numBcx;
    return true;
}

QString TdmCaixa::NomeOperador() const
{
    db::Query q(conexao(), "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = :COD_USU");
    // CodUsuBcx is set by CarregaBcx alone and is 0 after a failed load.
    q.bind("COD_USU", CodUsuBcx).exec();
    return q.first() ? q.value(0).asString() : QStringLiteral("-");
}

bool TdmCaixa::TemEstoqueCaixa() const
{
    // The sum over no rows is null, which coalesce turns into 0. Balances are netted: 5 of one
    // product and -5 of another count as no stock.
    db::Query q(conexao(), "SELECT coalesce(sum(Qtd_Sld), 0) FROM TbSaldoBCX WHERE Sgl_Uni = :SGLUNI AND Num_BCX = :NUMBCX");
    q.bind("SGLUNI", sessao().Sgl_Uni).bind("NUMBCX", NumBcxAtual).exec();
    return q.first() && q.value(0).asInt() > 0;
}

int TdmCaixa::NovoCCF(const QString& sglUni) const
{
    return db::callFunction(conexao(), "SpNovoCCF", {{"SglUni", sglUni}}).value(0).toInt();
}

int TdmCaixa::IncBCX(const QString& sglUni, int qtdBcx, const QString& strBcx, int bcxGrupo, int numCCF, int codUsu,
                     const QDate& datBcx) const
{
    // The day travels as a date and time at its first moment.
    return db::callFunction(conexao(), "SpIncBCX",
                            {{"SglUni", sglUni}, {"QtdBCX", qtdBcx}, {"StrBCX", strBcx}, {"BcxGrupo", bcxGrupo},
                             {"Num_CCF", numCCF}, {"Cod_Usu", codUsu}, {"DatBCX", datBcx.startOfDay()}})
        .value(0)
        .toInt();
}

int TdmCaixa::CalculaAutenticacao(const QString& sglUni, int numBcx) const
{
    return db::callFunction(conexao(), "SpCalculaAutenticacao", {{"SglUni", sglUni}, {"NumBCX", numBcx}}).value(0).toInt();
}

QList<int> TdmCaixa::RecebeMovCaixa(const TRecebimento& r) const
{
    // Values travel apart from the text and the codes come back as one row: the booking costs one round trip.
    const QSqlRecord linha = conexao().execParams(
        "SELECT string_agg(D.Cod_NF::text, ' ' ORDER BY D.Ordem) FROM SpRecebeMovCaixa($1, $2, $3::integer, "
        "$4::jsonb, $5::jsonb, $6::jsonb, $7::jsonb, $8, $9::integer, $10::numeric, $11::integer, 'N') "
        "WITH ORDINALITY AS D(Cod_NF, Ordem)",
        {r.NumPer, r.SglUni, r.NumBcx, QString::fromUtf8(r.Cheques), QString::fromUtf8(r.Produtos),
         QString::fromUtf8(r.Taxas), QString::fromUtf8(r.Mensalidades), r.FlgDebCre, r.CodAluDebCre,
         r.VlrDebCre.toString(), r.CodUsu});
    // The codes arrive as one text in the function's row order: "12 15 18" becomes 12, 15, 18.
    // Without documents string_agg gives null, which ends as an empty list.
    QList<int> codigos;
    if (!linha.isEmpty())
        for (const QString& c : linha.value(0).toString().split(' ', Qt::SkipEmptyParts))
            codigos << c.toInt();
    return codigos;
}
