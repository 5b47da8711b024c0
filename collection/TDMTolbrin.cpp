/*
 * Runs the SQL shared by the collection program. Each TDMTolbrin method sends one statement or
 * server function call through ExecutaSQL, which logs the text when asked, binds the values,
 * executes, and hands back the query for the method to turn into plain structs and lists. Lists of
 * liquidations or documents go as a single parameter, so their size does not change the number of
 * statements. No method opens or commits a transaction or catches a database error: both are left
 * to the caller, which must group the writing calls itself.
 */
#include "collection/TDMTolbrin.h"

#include "collection/LiteralRegistros.h"
#include "platform/settings/Defaults.h"
#include "platform/settings/Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolbrin {

namespace {

// Case and surrounding spaces are ignored, so " Sim " turns the log on; any other text, including
// an empty one, leaves it off.
bool logLigado()
{
    const QString v = settings::Defaults::value("Tolbrin/LogSQL").trimmed().toLower();
    return v == "true" || v == "1" || v == "s" || v == "sim";
}

// The file is made, or truncated, owner-only whatever the process's umask or the file's former mode.
void gravaLog(const QString& arquivo, const QString& sql)
{
    // O_TRUNC drops the previous statement, so the file holds just the latest one. The mode given
    // here applies only when the file is created, which is why fchmod follows for a file that
    // already existed. When the file cannot be opened the function simply returns and the
    // statement runs without a log.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    const QByteArray texto = sql.toUtf8() + '\n';
    // A short or failed write is ignored: the log may lose text, but the statement still runs.
    [[maybe_unused]] const ssize_t escrito = ::write(fd, texto.constData(), texto.size());
    ::close(fd);
}

}  // namespace

QString ArquivoLogSQL(const db::Connection& c)
{
    // The database user is part of the name, so users who share a data folder get separate logs.
    return settings::dataDir() + "/Tolbrin-SQL-" + c.params().user + ".txt";
}

db::Query ExecutaSQL(db::Connection& c, const QString& sql, const Parametros& parametros)
{
    // Logged before execution, so a statement that fails is the one left in the file.
    if (logLigado())
        gravaLog(ArquivoLogSQL(c), sql);
    db::Query q(c, sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    // The query is already executed when it is returned, so callers go straight to first() or
    // next().
    q.exec();
    return q;
}

QString ZerosEsquerda(const QString& texto, int n)
{
    // Puts n zeros in front and then cuts from the right, which gives n characters for any length
    // of text: "123" with n = 6 becomes "000000123" and then "000123". Trimming comes first,
    // otherwise a trailing blank would take the place of a digit.
    return (QString(n, '0') + texto.trimmed()).right(n);
}

int TDMTolbrin::ObtemSequenciaCobranca(const QString& nome)
{
    db::Query q = ExecutaSQL(c_, "SELECT Seq FROM SpCalculaSequencia(:Nome, :RB)", {{"Nome", nome}, {"RB", "N"}});
    q.first();
    return q.value(0).asInt();
}

int TDMTolbrin::ObtemBcxAberto(int codUsu, const QString& sglUni)
{
    db::Query q = ExecutaSQL(c_,
                             "SELECT Num_Bcx\n"
                             "FROM   TbBcx\n"
                             "WHERE  Cod_Usu = :Cod_Usu\n"
                             "AND    Flg_Sta = 'A'\n"
                             "AND    Sgl_Uni = :Sgl_Uni",
                             {{"Cod_Usu", codUsu}, {"Sgl_Uni", sglUni}});
    return q.first() ? q.value(0).asInt() : -1;
}

QList<TituloRemessa> TDMTolbrin::GeraRemCobBco(int lote, QDate inicio, QDate fim)
{
    db::Query q = ExecutaSQL(c_, "SELECT * FROM SpGeraRemCobBco(:pCodSeqRem, :pDatIni, :pDatFim)",
                             {{"pCodSeqRem", lote}, {"pDatIni", inicio}, {"pDatFim", fim}});
    // By position, in the order of the function's columns: a batch holds thousands of rows.
    QList<TituloRemessa> titulos;
    titulos.reserve(q.size());
    while (q.next()) {
        // Reads twenty columns, 0 to 19. A column added or moved inside the server function shifts
        // every later read, and between neighbours of the same type, such as the amounts at 14 and
        // 15, nothing would signal the swap.
        TituloRemessa t;
        t.Num_Per = q.value(0).asString();
        t.Cod_Alu = q.value(1).asInt();
        t.Cod_Cur = q.value(2).asInt();
        t.Num_Niv = q.value(3).asInt();
        t.Num_Tur = q.value(4).asInt();
        t.Pla_Pgto = q.value(5).asInt();
        t.Num_Par = q.value(6).asInt();
        t.NNumBco = q.value(7).asString();
        t.DigNNumBco = q.value(8).asString();
        t.NNumDoc = q.value(9).asString();
        // The column is read as a date with time; only the day is kept.
        t.Dat_Ven = q.value(10).asDateTime().date();
        t.Nom_Alu = q.value(11).asString();
        t.End_Res = q.value(12).asString();
        t.CEP_Res = q.value(13).asString();
        t.VlrTarCob = q.value(14).asMoney();
        t.Vlr_APagar = q.value(15).asMoney();
        t.Per_Des = q.value(16).asFloat();
        t.Per_DebCreAcu = q.value(17).asFloat();
        t.Flg_DebCre = q.value(18).asString();
        t.Multa = q.value(19).asMoney();
        titulos << t;
    }
    return titulos;
}

ContaCobranca TDMTolbrin::LeContaCobranca(QString* pastaRemessa, QString* pastaRetorno)
{
    db::Query q = ExecutaSQL(c_,
                             "SELECT P.Sgl_Uni,   U.Raz_Soc,       U.CGC,\n"
                             "       U.Cod_Cnt,   U.CodEmpBco,     U.AgCobBco, U.CntCobBco,\n"
                             "       U.DigCobBco, P.PathArqCobRem, U.CartCobBco, P.PathArqCobRet\n"
                             "FROM   TbParametros P, TbUnidades U\n"
                             "WHERE  U.Sgl_Uni = P.Sgl_Uni");
    ContaCobranca c;
    // The join gives no row when the parameters are missing or when their branch is not in
    // TbUnidades. Throwing here keeps callers from going on with an empty account.
    if (!q.first())
        throw db::DbError("Os parâmetros da filial não estão cadastrados.");
    c.Sgl_Uni = q.value("Sgl_Uni").asString();
    c.Raz_Soc = q.value("Raz_Soc").asString();
    c.CodEmpBco = q.value("CodEmpBco").asString();
    c.AgCobBco = q.value("AgCobBco").asString();
    c.CntCobBco = q.value("CntCobBco").asString();
    c.DigCobBco = q.value("DigCobBco").asString();
    c.CartCobBco = q.value("CartCobBco").asString();
    // Either folder pointer may be null, for a caller that does not need that folder.
    if (pastaRemessa)
        *pastaRemessa = q.value("PathArqCobRem").asString();
    if (pastaRetorno)
        *pastaRetorno = q.value("PathArqCobRet").asString();
    return c;
}

void TDMTolbrin::GravaCadastroInicial(const QString& pastaRemessa, const QString& pastaRetorno, db::Money tarifa)
{
    // The SELECT is there only to call the function; no result is read. The change lasts only if
    // the caller commits, as TFrmCadIni::Grava does.
    ExecutaSQL(c_, "SELECT SpGrvCadIniCobranca(:pdiret1, :pdiret2, :ptarcob)",
               {{"pdiret1", pastaRemessa}, {"pdiret2", pastaRetorno}, {"ptarcob", tarifa.toVariant()}});
}

QList<FlagsLiquidacao> TDMTolbrin::RecebMovBco(int codUsu, int numBCX, const QList<LiquidacaoRetorno>& liquidacoes,
                                               int codLotRet, QDate credito)
{
    // Builds one record per liquidation. PostgreSQL matches the fields of a composite literal by
    // position, so the order here, starting with the parts of the key, must be that of
    // TpLiquidacaoRetorno. fecha() ends the record and has to come after its last field.
    LiteralRegistros linhas;
    for (const LiquidacaoRetorno& l : liquidacoes) {
        linhas << l.chave << l.NNumDoc << l.DatPagto << l.Dat_Venc << l.Vlr_Titulo << l.Vlr_Pago << l.Vlr_Multa
               << l.IdentOcorr << l.BcoCobrador;
        linhas.fecha();
    }
    // Sorting by Ord puts the answers in the order the lines were sent, so that flags[i] belongs
    // to liquidacoes[i]; without it the database could return them in another order.
    db::Query q = ExecutaSQL(c_,
                             "SELECT FLG_ERRO_LIQ, FLG_ERRO_VALOR\n"
                             "FROM   SpRecebMovBco(:CodUsu, :NumBCX, :RB, CAST(:Liquidacoes AS TpLiquidacaoRetorno[]),\n"
                             "                     :CodLotRet, :DatCre)\n"
                             "ORDER  BY Ord",
                             {{"CodUsu", codUsu}, {"NumBCX", numBCX}, {"RB", "N"}, {"Liquidacoes", linhas.texto()},
                              {"CodLotRet", codLotRet}, {"DatCre", credito}});
    QList<FlagsLiquidacao> flags;
    flags.reserve(liquidacoes.size());
    // Only the text "S" raises a flag; any other answer reads as no error.
    while (q.next())
        flags << FlagsLiquidacao{q.value(0).asString() == "S", q.value(1).asString() == "S"};
    return flags;
}

QList<int> TDMTolbrin::AtzQtdRem(const QStringList& documentos)
{
    // A counts the documents per batch, U adds those counts and returns the batches it updated,
    // and the final SELECT gives the rest. With two documents of batch 7 and one of batch 8, A
    // holds (7, 2) and (8, 1); if TbRemBco has no batch 8, only 7 is raised and the result is 8.
    // Instalments without a positive CodSeqRem are skipped, and a document listed twice counts
    // twice. The SELECT must read U, because the effect of the update is visible in the same
    // statement only through RETURNING.
    db::Query q = ExecutaSQL(c_,
                             "WITH A AS (SELECT F.CodSeqRem, count(*) AS TotTit\n"
                             "             FROM unnest(CAST(:pDocumentos AS text[])) D(NNumDoc)\n"
                             "             JOIN TbFF F ON F.NNumDoc = D.NNumDoc\n"
                             "            WHERE F.CodSeqRem > 0\n"
                             "            GROUP BY F.CodSeqRem),\n"
                             "     U AS (UPDATE TbRemBco R SET QtdTitAct = R.QtdTitAct + A.TotTit\n"
                             "             FROM A WHERE R.CodSeqRem = A.CodSeqRem\n"
                             "           RETURNING R.CodSeqRem)\n"
                             "SELECT A.CodSeqRem FROM A WHERE A.CodSeqRem NOT IN (SELECT CodSeqRem FROM U) ORDER BY 1",
                             {{"pDocumentos", LiteralTextos(documentos)}});
    QList<int> remessas;
    while (q.next())
        remessas << q.value(0).asInt();
    return remessas;
}

QHash<QString, DocumentoPesquisado> TDMTolbrin::PesqDoc(const QStringList& documentos)
{
    // The outer joins and the two subqueries keep an instalment in the result when its student,
    // level, remittance or return is missing; the corresponding columns are then null.
    db::Query q = ExecutaSQL(c_,
                             "SELECT a.NNumDoc, a.Cod_Alu, l.Nom_Alu, a.Num_Par, n.Sgl_Niv, a.Num_Per, a.CodSeqRem,\n"
                             "       a.CodSeqRet,\n"
                             "       (SELECT r.DatRem FROM TbRemBco r WHERE r.CodSeqRem = a.CodSeqRem) AS DatRem,\n"
                             "       (SELECT t.DatRet FROM TbRetBco t WHERE t.CodSeqRet = a.CodSeqRet) AS DatRet\n"
                             "FROM   TbFF a\n"
                             "LEFT   JOIN TbAlunos l ON l.Cod_Alu = a.Cod_Alu\n"
                             "LEFT   JOIN TbNiveis n ON n.Cod_Cur = a.Cod_Cur AND n.Num_Niv = a.Num_Niv\n"
                             "WHERE  a.NNumDoc IN (SELECT jsonb_array_elements_text(CAST(:pNumdoc AS jsonb)))",
                             {{"pNumdoc", QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(documentos))
                                                                .toJson(QJsonDocument::Compact))}});
    // Documents that were not found have no entry, so callers must test for the key. If two
    // instalments hold the same number, the one read later replaces the other.
    QHash<QString, DocumentoPesquisado> achados;
    while (q.next()) {
        DocumentoPesquisado d;
        d.NNumDoc = q.value(0).asString();
        d.Cod_Alu = q.value(1).asInt();
        d.Nom_Alu = q.value(2).asString();
        d.Num_Par = q.value(3).asInt();
        d.Sgl_Niv = q.value(4).asString();
        d.Num_Per = q.value(5).asString();
        d.CodSeqRem = q.value(6).asInt();
        d.CodSeqRet = q.value(7).asInt();
        d.DatRem = q.value(8).asDate();
        d.DatRet = q.value(9).asDate();
        achados.insert(d.NNumDoc, d);
    }
    return achados;
}

}  // namespace tolbrin
