#include "collection/TDMTolbrin.h"

#include "platform/settings/Defaults.h"
#include "platform/settings/Settings.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolbrin {

namespace {

bool logLigado()
{
    const QString v = settings::Defaults::value("Tolbrin/LogSQL").trimmed().toLower();
    return v == "true" || v == "1" || v == "s" || v == "sim";
}

// The file is made, or truncated, owner-only whatever the process's umask or the file's former mode.
void gravaLog(const QString& arquivo, const QString& sql)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    const QByteArray texto = sql.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t escrito = ::write(fd, texto.constData(), texto.size());
    ::close(fd);
}

}  // namespace

QString ArquivoLogSQL(const db::Connection& c)
{
    return settings::dataDir() + "/Tolbrin-SQL-" + c.params().user + ".txt";
}

db::Query ExecutaSQL(db::Connection& c, const QString& sql, const Parametros& parametros)
{
    if (logLigado())
        gravaLog(ArquivoLogSQL(c), sql);
    db::Query q(c, sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    return q;
}

QString ZerosEsquerda(const QString& texto, int n)
{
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

ContaCobranca TDMTolbrin::LeContaCobranca(QString* pastaRemessa)
{
    db::Query q = ExecutaSQL(c_,
                             "SELECT P.Sgl_Uni,   U.Raz_Soc,       U.CGC,\n"
                             "       U.Cod_Cnt,   U.CodEmpBco,     U.AgCobBco, U.CntCobBco,\n"
                             "       U.DigCobBco, P.PathArqCobRem, U.CartCobBco\n"
                             "FROM   TbParametros P, TbUnidades U\n"
                             "WHERE  U.Sgl_Uni = P.Sgl_Uni");
    ContaCobranca c;
    if (!q.first())
        throw db::DbError("Os parâmetros da filial não estão cadastrados.");
    c.Sgl_Uni = q.value("Sgl_Uni").asString();
    c.Raz_Soc = q.value("Raz_Soc").asString();
    c.CodEmpBco = q.value("CodEmpBco").asString();
    c.AgCobBco = q.value("AgCobBco").asString();
    c.CntCobBco = q.value("CntCobBco").asString();
    c.DigCobBco = q.value("DigCobBco").asString();
    c.CartCobBco = q.value("CartCobBco").asString();
    if (pastaRemessa)
        *pastaRemessa = q.value("PathArqCobRem").asString();
    return c;
}

void TDMTolbrin::GravaCadastroInicial(const QString& pastaRemessa, const QString& pastaRetorno, db::Money tarifa)
{
    ExecutaSQL(c_, "SELECT SpGrvCadIniCobranca(:pdiret1, :pdiret2, :ptarcob)",
               {{"pdiret1", pastaRemessa}, {"pdiret2", pastaRetorno}, {"ptarcob", tarifa.toVariant()}});
}

}  // namespace tolbrin
