/*
 * Takes a bank return from its first checks to the database and then out of its folder.
 * ConferePreRequisitos yields the open bulletin's number and PreparaRetorno the parsed file;
 * ProcessaRetorno needs both and records the return in one transaction, and the number it obtains
 * lets MoveParaOld name the file. The first two steps refuse by throwing RetornoRecusado. The
 * remaining functions only compose messages.
 */
#include "collection/ProcessamentoRetorno.h"

#include "collection/LiteralRegistros.h"
#include "collection/TDMTolbrin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tolbrin {

namespace {

// The cast on the server reads fields by position, so the seven key fields and then NNumDoc must
// follow the order of TpTituloRetorno. fecha() ends each record before the next begins.
QString literalRejeitados(const QList<RejeicaoRetorno>& rejeicoes)
{
    LiteralRegistros literal;
    for (const RejeicaoRetorno& r : rejeicoes) {
        literal << r.chave << r.NNumDoc;
        literal.fecha();
    }
    return literal.texto();
}

bool existe(db::Connection& c, const QString& sql)
{
    return ExecutaSQL(c, sql).first();
}

}  // namespace

int ConferePreRequisitos(db::Connection& c, int codUsu, const QString& sglUni)
{
    // The operation's debit account serves as a prefix: 112 is satisfied by an account 11205 as
    // well as by 112 itself.
    if (!existe(c, "SELECT 1\n"
                   "FROM   TbOpeCaixa O, TbPlaConta C\n"
                   "WHERE  O.Tip_Ope = 'DC'\n"
                   "AND    C.Num_Cnt LIKE O.Num_CntDeb || '%'"))
        throw RetornoRecusado("Não existe a Conta Contábil de Depósitos para a DG - Tolbrin.");
    if (!existe(c, "SELECT 1 FROM TbOpeCaixa WHERE Tip_Ope = 'RU' AND Flg_Mtz = 'S'"))
        throw RetornoRecusado("Não existe a Conta Contábil da Multa.");
    if (!existe(c, "SELECT 1 FROM TbOpeCaixa WHERE Tip_Ope = 'TB' AND Flg_Mtz = 'S'"))
        throw RetornoRecusado("Não existe a Conta Contábil da Tarifa Bancária.");
    // A negative number means there is no open bulletin. Any other is returned, to be given to
    // ProcessaRetorno as numBCX.
    const int bcx = TDMTolbrin(c).ObtemBcxAberto(codUsu, sglUni);
    if (bcx < 0)
        throw RetornoRecusado("Não existe BCX aberto para o usuário logado.");
    return bcx;
}

RetornoPreparado PreparaRetorno(db::Connection& c, const QString& arquivo)
{
    QString pasta;
    const ContaCobranca conta = TDMTolbrin(c).LeContaCobranca(nullptr, &pasta);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw RetornoRecusado("Não foi possível ler o arquivo " + arquivo + ": " + f.errorString());
    RetornoPreparado p;
    p.arquivo = arquivo;
    // The hash is filled by the same call that reads the lines, so the file is opened and read
    // once for both.
    const QList<QByteArray> linhas = LeLinhasRetorno(f, &p.sha256);
    p.retorno = AnalisaRetorno(linhas, ContaParaRetorno(conta, pasta));

    // One query answers two questions: the company's highest batch number so far, and how many
    // returns have this file's hash, under any company, or this company's same batch number. With
    // 118 and 120 recorded, a new file numbered 119 gives 120 and 0: it is accepted, but marked
    // avisoInferior.
    db::Query q = ExecutaSQL(c,
                             "SELECT max(CodSeqRet - CodSeqRetAux) FILTER (WHERE CodEmpBco = :c),\n"
                             "       count(*) FILTER (WHERE Sha256 = decode(:sha, 'hex')\n"
                             "                         OR (CodEmpBco = :c AND CodSeqRet - CodSeqRetAux = :d))\n"
                             "FROM   TbRetBco\n"
                             "WHERE  CodEmpBco = :c OR Sha256 = decode(:sha, 'hex')",
                             {{"c", p.retorno.codEmpresa}, {"sha", QString::fromLatin1(p.sha256.toHex())},
                              {"d", p.retorno.aviso}});
    q.first();
    if (q.value(1).asInt() > 0)
        throw RetornoRecusado("Lote " + p.retorno.avisoTexto + " já foi processado. Favor Verificar o Arquivo.");
    // The maximum is null when the company has no return yet, and then there is nothing to compare
    // with.
    p.avisoInferior = !q.value(0).isNull() && q.value(0).asInt() >= p.retorno.aviso;
    return p;
}

RetornoProcessado ProcessaRetorno(db::Connection& c, const RetornoPreparado& p, int codUsu, int numBCX)
{
    const Retorno& r = p.retorno;
    RetornoProcessado res;
    // All that follows up to the commit stands or falls together: an exception on the way leaves
    // without committing, so no return is recorded with only part of its titles handled.
    db::Transaction t(c);
    // The return is recorded first because the releases and the liquidations below carry its
    // CodSeqRet.
    db::Query ret = ExecutaSQL(c, "SELECT * FROM SpGravaRetBco(:emp, :aviso, :data, :bcx, decode(:sha, 'hex'))",
                               {{"emp", r.codEmpresa}, {"aviso", r.aviso}, {"data", r.credito}, {"bcx", numBCX},
                                {"sha", QString::fromLatin1(p.sha256.toHex())}});
    ret.first();
    res.CodSeqRet = ret.value(0).asInt();
    res.CodSeqRetAux = ret.value(1).asInt();

    if (!r.rejeicoes.isEmpty()) {
        db::Query q = ExecutaSQL(c, "SELECT SpLiberaTitulosRet(CAST(:rej AS TpTituloRetorno[]), :ret)",
                                 {{"rej", literalRejeitados(r.rejeicoes)}, {"ret", res.CodSeqRet}});
        q.first();
        res.liberados = q.value(0).asInt();
    }
    if (!r.liquidacoes.isEmpty()) {
        const QList<FlagsLiquidacao> flags =
            TDMTolbrin(c).RecebMovBco(codUsu, numBCX, r.liquidacoes, res.CodSeqRet, r.credito);
        // Flags are matched to liquidations by position. An entry beyond the end of flags takes
        // false for both errors, and the test of size keeps the index in range.
        for (qsizetype i = 0; i < r.liquidacoes.size(); ++i)
            res.liquidacoes << LiquidacaoProcessada{r.liquidacoes[i], i < flags.size() && flags[i].erroLiquidacao,
                                                    i < flags.size() && flags[i].erroValor};
    }
    if (!r.aceitos.isEmpty())
        res.remessasNaoAtualizadas = TDMTolbrin(c).AtzQtdRem(r.aceitos);
    t.commit();
    return res;
}

// Works on the disk alone: an exception here undoes nothing already committed to the database.
QString MoveParaOld(const QString& arquivo, int codSeqRet)
{
    const QFileInfo info(arquivo);
    QDir old(info.absolutePath());
    // With no OLD folder, or with the file already gone, nothing is moved and the empty result
    // says so; only a move that was tried and failed throws.
    if (!old.cd("OLD") || !info.exists())
        return {};
    QString destino = old.filePath(info.fileName());
    // When the name is taken the return's number makes another: CB050301.RET of return 1250
    // becomes CB050301_1250.RET.
    if (QFileInfo::exists(destino))
        destino = old.filePath(info.completeBaseName() + "_" + QString::number(codSeqRet) + ".RET");
    // A copy never replaces a file; the original is removed only once the copy is whole.
    if (QFileInfo::exists(destino) || !QFile::copy(arquivo, destino) || !QFile::remove(arquivo))
        throw std::runtime_error(
            QStringLiteral("O arquivo %1 não pôde ser movido para %2.").arg(arquivo, destino).toStdString());
    return destino;
}

QString ResumoRetorno(const Retorno& r)
{
    // Each arg() fills the lowest marker still left, so the calls must keep the order of %1 to %5.
    return QStringLiteral("Retorno processado com Sucesso!\r\n\r\nNeste Retorno Temos:\r\n"
                          "----------------------------------------------------------\r\n"
                          "Aceitos: %1\r\nRejeitados: %2\r\nLiquidados: %3\r\nCaducados: %4\r\n"
                          "Aviso de Liquidações Futuras: %5")
        .arg(r.qtdAceitos)
        .arg(r.qtdRejeitados)
        .arg(r.qtdLiquidados)
        .arg(r.qtdCaducados)
        .arg(r.qtdFuturas);
}

QString MensagemRemessasNaoAtualizadas(const QList<int>& remessas)
{
    QString texto = ".";
    for (int r : remessas)
        texto += QString::number(r);
    return "ATENÇÃO!\r\n Não foi possível atualizar informações sobre a(s) remessa(s) " + texto + ".";
}

}  // namespace tolbrin
