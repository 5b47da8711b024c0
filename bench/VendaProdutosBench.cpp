// Booking a basket of products on the server (SpRecebeMovCaixa as the cashier on his bulletin of a generated
// branch, selling from the secretary's stock: a student buys his level's set in three instalments, paid later by
// two pre-dated cheques, and two books in cash; another person buys another product) beside bare SQL writing the
// same rows in one transaction, the same triggers firing (goal: at most 1.3). Each side is one statement text sent
// once and rolled back, so both make one round trip; the ratio is printed at the end.
//
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/venda_produtos_bench
// With RADEZE_BENCH_KEEP set the database and the cashier stay, and both sides' statements are printed first, for
// looking at the plans.
#include "bench/BancadaCaixa.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::abreBoletim;
using bancada::comPadroes;
using bancada::registra;
using bancada::servidor;

constexpr int kCaixa = 50;

// What the basket is priced at and who buys it.
struct Cesta {
    int aluno = 0;
    QString nome, conjunto, par3a, par3b, vista1, vista3, outro;
    int cur = 0, niv = 0;
};

// The cashier, the sale operations' accounts and codes, the books of the first level (two in its set, one sold
// alone), another product, two thousand more products and the secretary's balances of them all.
Cesta preparaFilial(db::Connection& c, const QString& caixa, const QString& senha)
{
    c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(caixa, senha));
    const QStringList sql = {
        QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit, Num_Cnt) "
                       "VALUES (%1, 1, '%2', 'x', 'A', '1.1.05')").arg(kCaixa).arg(caixa),
        "INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA')",
        "UPDATE TbOpeCaixa SET Num_CntCre = '3.1.02', Dsc_His = 'VENDA <NF>', Cod_CFO = '5.102' WHERE Tip_Ope IN ('RL', 'RP')",
        "UPDATE TbParametros SET Acr_VndPrz = 6, Des_Cjt = 10, Num_ParVndPrz = 3, Flg_EtqCxa = 'N'",
        "CREATE TEMP TABLE nivel AS SELECT Cod_Cur, Num_Niv FROM TbNiveis ORDER BY Cod_Cur, Num_Niv LIMIT 1",
        "INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) "
        "SELECT v.c, n.Cod_Cur, n.Num_Niv, v.d, v.p, 'L', v.f, 'A' FROM nivel n, (VALUES ('BK1', 'LIVRO 1', 89.90, 'C'), "
        "('BK2', 'LIVRO 2', 64.50, 'C'), ('BK3', 'LEITURA', 39.90, 'N')) v (c, d, p, f)",
        "INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) "
        "SELECT 'P' || g, 'PRODUTO ' || g, 10 + g % 50, 'O', 'N', 'A' FROM generate_series(1, 2000) g",
        "INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldGer, Qtd_SldSec, Qtd_SldPrp, Qtd_DvdSec) "
        "SELECT Cod_Prd, 100, 1000, 0, 0 FROM TbProdutos WHERE Flg_TipPrd IN ('L', 'O')",
        // Vacuumed as well: the autovacuum of the freshly generated tables (the cash movements among them) would
        // otherwise run beside the first repetitions.
        "VACUUM (ANALYZE)",
    };
    for (const QString& s : sql)
        c.execute(s);
    db::Query q(c, R"(
SELECT a.Cod_Alu, a.Nom_Alu, s.Cod_Prd, c.nVlrCjtPla3Par1, c.nVlrCjtPla3Par2, b1.Prc_Vis, b3.Prc_Vis, n.Cod_Cur, n.Num_Niv
  FROM nivel n
  JOIN TbProdutos s ON s.Flg_TipPrd = 'C' AND s.Cod_Cur = n.Cod_Cur AND s.Num_Niv = n.Num_Niv
  JOIN TbProdutos b1 ON b1.Cod_Prd = 'BK1'
  JOIN TbProdutos b3 ON b3.Cod_Prd = 'BK3'
 CROSS JOIN LATERAL SpCalculaLivro(s.Flg_Cjt, s.Prc_Vis) c
 CROSS JOIN (SELECT Cod_Alu, Nom_Alu FROM TbAlunos WHERE Cod_Alu > 1 ORDER BY Cod_Alu LIMIT 1) a)");
    q.exec();
    q.first();
    return {q.value(0).asInt(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asString(),
            q.value(5).asString(), q.value(6).asString(), "P7", q.value(7).asInt(), q.value(8).asInt()};
}

QString cheques(const Cesta& k)
{
    return QStringLiteral(R"([{"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "1", "Vlr_Chq": %1, "Flg_Sta": "A",
 "Flg_Tip": "P", "Dat_Dep": "%3", "Cod_Alu": %2},
 {"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "2", "Vlr_Chq": %1, "Flg_Sta": "A", "Flg_Tip": "P",
 "Dat_Dep": "%4", "Cod_Alu": %2}])")
        .arg(k.par3b)
        .arg(k.aluno)
        .arg(QDate::currentDate().addMonths(1).toString(Qt::ISODate), QDate::currentDate().addMonths(2).toString(Qt::ISODate));
}

QString venda(const Cesta& k, int bcx)
{
    const QString aluno = QStringLiteral(R"("Cod_Alu": %1, "Tip_Alu": "M", "Nom_Alu": "%2")").arg(k.aluno).arg(k.nome);
    const QString outro = R"("Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "OUTRA PESSOA")";
    const auto linha = [](const QString& pessoa, const QString& prd, const QString& tip, int qtd, const QString& prz,
                          const QString& pco, const QString& pco3) {
        return QStringLiteral(R"({%1, "Qtd": %2, "Pco_Unit": "%3", "Pco_Unit3X": "%4", "Cod_Prd": "%5", "Tip_Prd": "%6",
 "Flg_Prz": "%7"})")
            .arg(pessoa).arg(qtd).arg(pco, pco3, prd, tip, prz);
    };
    const QStringList produtos{linha(aluno, k.conjunto, "C", 1, "3", k.par3a, k.par3b), linha(aluno, "BK1", "L", 1, "1", k.vista1, "0"),
                               linha(aluno, "BK3", "L", 1, "1", k.vista3, "0"), linha(outro, k.outro, "O", 1, "1", "17.00", "0")};
    return QStringLiteral("BEGIN;\nSELECT count(*) FROM SpRecebeMovCaixa('%1', 'CTR', %2, '%3', '[%4]', '[]', '[]', 'N', %5, 0, %6, "
                          "'N');\nROLLBACK")
        .arg(GeradorFilial::kUltimoPeriodo)
        .arg(bcx)
        .arg(cheques(k), produtos.join(", "))
        .arg(k.aluno)
        .arg(kCaixa);
}

// The same rows by hand: the secretary's balances and their exit rows, the cheques, the two documents with their
// lines, the movements and the bulletin's counter.
QString sqlManual(const Cesta& k, int bcx)
{
    return QStringLiteral(R"(BEGIN;
WITH s AS (
  UPDATE TbSaldoEtq e SET Qtd_SldSec = e.Qtd_SldSec - v.q FROM (VALUES ('BK1', 2), ('BK2', 1), ('BK3', 1), ('%5', 1)) v (c, q)
   WHERE e.Cod_Prd = v.c RETURNING e.Cod_Prd, v.q, e.Qtd_SldGer, e.Qtd_SldSec)
INSERT INTO TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov, Tip_Loc, Qde_Mov, Num_BCX, Cod_UsuTra, Dat_Mov, Qtd_SldGer, Qtd_SldSec,
                      Sgl_Uni, Dat_Cri)
SELECT nextval('dbo.SqNumMovEtq'), s.Cod_Prd, 'S', 'S', s.q, %1, %2, LOCALTIMESTAMP(0), s.Qtd_SldGer, s.Qtd_SldSec, 'CTR',
       LOCALTIMESTAMP(0) FROM s;
INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep, Cod_Alu)
VALUES ('CTR', %1, '001', '1', '1', '1', %6, 'A', 'P', current_date + 30, %3),
       ('CTR', %1, '001', '1', '1', '2', %6, 'A', 'P', current_date + 60, %3);
WITH d AS (
  INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd, Vlr_Ser,
                           Vlr_Tot, Vlr_BasICMS, Vlr_ICMS)
  VALUES ('CTR', %1, '5.102', %3, '%4', current_date, LOCALTIMESTAMP(0), 'N', 'S', %7, 0, %7, 0, 0),
         ('CTR', %1, '5.102', NULL, 'OUTRA PESSOA', current_date, LOCALTIMESTAMP(0), 'N', 'S', 17.00, 0, 17.00, 0, 0)
  RETURNING Cod_NF, Cod_Alu, Vlr_Tot),
i AS (
  INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot, Per_ICMS)
  SELECT d.Cod_NF, 'CTR', v.c, 1, v.p, v.p, 0 FROM d JOIN (VALUES (%3, '%8', %9), (%3, 'BK1', %10), (%3, 'BK3', %11),
         (NULL, '%5', 17.00)) v (a, c, p) ON v.a IS NOT DISTINCT FROM d.Cod_Alu),
n AS (UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 2 WHERE Sgl_Uni = 'CTR' AND Num_BCX = %1 RETURNING Num_AutUlt)
INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu, Cod_NF, Flg_Rec)
SELECT 'CTR', %1, n.Num_AutUlt - 2 + CASE WHEN d.Cod_Alu IS NULL THEN 2 ELSE 1 END, d.Vlr_Tot, 0, '3.1.02', 'VENDA <NF>',
       d.Cod_Alu, CASE WHEN d.Cod_Alu IS NULL THEN 'OUTRA PESSOA' ELSE '%4' END,
       CASE WHEN d.Cod_Alu IS NULL THEN 'O' ELSE 'M' END, d.Cod_NF, 'S'
  FROM n, d;
ROLLBACK)")
        .arg(bcx)
        .arg(kCaixa)
        .arg(k.aluno)
        .arg(QString(k.nome).replace('\'', "''"), k.outro, k.par3b, QStringLiteral("%1 + %2 + %3").arg(k.par3a, k.par3b, k.par3b) + " + "
                                                                         + k.vista1 + " + " + k.vista3)
        .arg(k.conjunto, QStringLiteral("%1 + 2 * %2").arg(k.par3a, k.par3b), k.vista1, k.vista3);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_venda_" + pid;
    const QString caixa = "caixa_venda_" + pid;
    const QString senha = "cx" + pid;
    const bool mantem = qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP");
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        const Cesta cesta = preparaFilial(admin, caixa, senha);
        db::Connection operador("bench-caixa");
        operador.open(servidor(banco, caixa, senha));
        const int bcx = abreBoletim(operador, kCaixa);
        // Both sides must write: a refusal would measure nothing.
        operador.execute(venda(cesta, bcx));
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        registra("Venda/SpRecebeMovCaixa", operador, venda(cesta, bcx));
        registra("Venda/SQLManual", admin, sqlManual(cesta, bcx));
        if (mantem)
            std::printf("%s\n\n%s\n\n", qPrintable(venda(cesta, bcx)), qPrintable(sqlManual(cesta, bcx)));
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("Venda/SpRecebeMovCaixa_median", "Venda/SQLManual_median", {1.3});
        operador.close();
        if (!mantem)
            admin.execute(QStringLiteral("DROP OWNED BY %1").arg(caixa));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    if (mantem)
        std::printf("banco %s e caixa %s (senha %s) mantidos\n", qPrintable(banco), qPrintable(caixa), qPrintable(senha));
    else
        bancada::removeBanco(banco, caixa);
    benchmark::Shutdown();
    return saida;
}
