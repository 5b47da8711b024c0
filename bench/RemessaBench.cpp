// A remittance of 10,000 titles on a generated branch: the whole generation (GeraRemessa: the batch drawn, the
// server's eligibility, pricing, marking and numbering, the rows read, the file written, synced, committed and
// named) beside the bare set-based SQL that prices the same rows, marks them with the same values and reads them once, plus
// the raw write of the same bytes (goal: at most 2). Then the writer alone (20,002 lines) beside reading the
// batch's rows (goal: below 1). Each generation is undone outside the timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/remessa_bench
#include "bench/Bancada.h"
#include "bench/FilialCobranca.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "collection/ArquivoRemessa.h"
#include "collection/GeracaoRemessa.h"
#include "collection/TDMTolbrin.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

using bancada::servidor;
using bancada::comPadroes;

constexpr int kTitulos = 10000;
const QDate kInicio(2030, 1, 1);
const QDate kFim(2030, 1, 31);

// Puts the titles of the last batch back as they were and removes its file.
void desfaz(db::Connection& admin, const QString& pasta)
{
    admin.execute("UPDATE TbFF SET CodSeqRem = NULL, NNumBco = NULL, DigNNumBco = NULL, NNumDoc = NULL "
                  "WHERE CodSeqRem IS NOT NULL");
    admin.execute("DELETE FROM TbRemBco");
    for (const QString& f : QDir(pasta).entryList(QDir::Files))
        QFile::remove(pasta + "/" + f);
}

// The numbers the generation gave the titles, kept aside: the bare SQL marks the same rows with them.
void guardaNumeros(db::Connection& admin)
{
    admin.execute("CREATE TABLE bench_valores AS SELECT Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, "
                  "CodSeqRem, NNumBco, DigNNumBco, NNumDoc FROM TbFF WHERE CodSeqRem IS NOT NULL");
    admin.execute("ALTER TABLE bench_valores ADD PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)");
    admin.execute("ANALYZE bench_valores");
}

// The bare SQL prices the titles itself, in joins over the whole batch, as the generated branch needs it (no
// package, no course-line period): the level's price in force for the branch's group, spread over the plan; the
// discount; the level's balance on its first open instalment; the bank fee; the fine one day late.
const char* const kMarcacaoManual = R"(
WITH a AS (
    SELECT f.*, row_number() OVER (PARTITION BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv
                                   ORDER BY f.Pla_Pgto, f.Num_Par, f.Num_Tur) AS Ordem
      FROM (SELECT DISTINCT Num_Per, Cod_Alu FROM bench_valores) s
      JOIN TbMatricula m ON m.Num_Per = s.Num_Per AND m.Cod_Alu = s.Cod_Alu AND m.Flg_FF = 'A'
      JOIN TbFF f ON f.Num_Per = m.Num_Per AND f.Cod_Alu = m.Cod_Alu AND f.Cod_Cur = m.Cod_Cur
                 AND f.Num_Niv = m.Num_Niv AND f.Num_Tur = m.Num_Tur AND f.Cod_Bxa IS NULL),
n AS (
    SELECT DISTINCT v.Num_Per, v.Cod_Cur, v.Num_Niv, v.Pla_Pgto FROM bench_valores v),
p AS (
    SELECT n.*, pr.Vlr_Int,
           round(pr.Vlr_Int * (1 + coalesce(pl.Per_Acr, 0) / 100) / n.Pla_Pgto, 2) AS Valor
      FROM n
      JOIN TbParametros tp ON true
      JOIN TbGrpUni gu ON gu.Sgl_Uni = tp.Sgl_Uni AND gu.Flg_Per = split_part(n.Num_Per, '/', 2)::smallint
      JOIN TbPlanoPgto pl ON pl.Num_Per = n.Num_Per AND pl.Pla_Pgto = n.Pla_Pgto
     CROSS JOIN LATERAL (SELECT r.Vlr_Int FROM TbPrecos r
                          WHERE r.Num_Per = n.Num_Per AND r.Cod_Grp = gu.Cod_Grp AND r.Cod_Cur = n.Cod_Cur
                            AND r.Num_Niv = n.Num_Niv AND r.Dat_VigIni <= current_date
                          ORDER BY r.Dat_VigIni DESC LIMIT 1) pr),
x AS (
    SELECT v.*, p.Valor, round(p.Valor * 0.01 * coalesce(a.Per_Des, 0), 2) AS Desconto,
           coalesce(round(p.Vlr_Int * s.Per_DebCreAcu * 0.01, 2), 0) AS Saldo,
           CASE WHEN coalesce(round(p.Vlr_Int * s.Per_DebCreAcu * 0.01, 2), 0) <> 0 THEN s.Flg_DebCre END AS Flag,
           CASE WHEN coalesce(a.Flg_TarCob, 'N') <> 'N' THEN round(tp.TaxBcoCob, 2) ELSE 0 END AS Tarifa
      FROM bench_valores v
      JOIN a ON a.Num_Per = v.Num_Per AND a.Cod_Alu = v.Cod_Alu AND a.Cod_Cur = v.Cod_Cur AND a.Num_Niv = v.Num_Niv
            AND a.Num_Tur = v.Num_Tur AND a.Pla_Pgto = v.Pla_Pgto AND a.Num_Par = v.Num_Par
      JOIN p ON p.Num_Per = v.Num_Per AND p.Cod_Cur = v.Cod_Cur AND p.Num_Niv = v.Num_Niv AND p.Pla_Pgto = v.Pla_Pgto
      JOIN TbParametros tp ON true
      LEFT JOIN TbSaldoDebCre s ON a.Ordem = 1 AND s.Num_Per = v.Num_Per AND s.Cod_Alu = v.Cod_Alu
                               AND s.Cod_Cur = v.Cod_Cur AND s.Num_Niv = v.Num_Niv),
u AS (
    UPDATE TbFF f SET CodSeqRem = x.CodSeqRem, NNumBco = x.NNumBco, DigNNumBco = x.DigNNumBco, NNumDoc = x.NNumDoc,
           VlrTarCob = x.Tarifa, Vlr_Par = x.Valor, Vlr_DebCre = x.Saldo, Flg_DebCre = x.Flag
      FROM x
     WHERE f.Num_Per = x.Num_Per AND f.Cod_Alu = x.Cod_Alu AND f.Cod_Cur = x.Cod_Cur AND f.Num_Niv = x.Num_Niv
       AND f.Num_Tur = x.Num_Tur AND f.Pla_Pgto = x.Pla_Pgto AND f.Num_Par = x.Num_Par
    RETURNING f.*, x.Valor - x.Desconto + CASE WHEN x.Flag = 'D' THEN x.Saldo ELSE -x.Saldo END AS Vlr_APagar)
SELECT u.Num_Per, u.Cod_Alu, u.Cod_Cur, u.Num_Niv, u.Num_Tur, u.Pla_Pgto, u.Num_Par, u.NNumBco, u.DigNNumBco,
       u.NNumDoc, u.Dat_Ven, al.Nom_Alu, al.End_Res, al.CEP_Res, u.VlrTarCob, u.Vlr_APagar, u.Per_Des,
       coalesce(sd.Per_DebCreAcu, 0), sd.Flg_DebCre, CASE WHEN u.Flg_Mul = 'N' THEN 0 ELSE m.VlrMul END
  FROM u
  JOIN TbAlunos al ON al.Cod_Alu = u.Cod_Alu
  LEFT JOIN TbSaldoDebCre sd ON sd.Num_Per = u.Num_Per AND sd.Cod_Alu = u.Cod_Alu AND sd.Cod_Cur = u.Cod_Cur
                            AND sd.Num_Niv = u.Num_Niv
 CROSS JOIN LATERAL SpCalculaMulta(u.Num_Per, u.Vlr_APagar, 1) m)";

const char* const kLeituraDoLote = R"(
SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, f.NNumBco, f.DigNNumBco,
       f.NNumDoc, f.Dat_Ven, a.Nom_Alu, a.End_Res, a.CEP_Res, f.VlrTarCob, f.Vlr_Par, f.Per_Des, f.Flg_DebCre
  FROM bench_valores v
  JOIN TbFF f ON f.Num_Per = v.Num_Per AND f.Cod_Alu = v.Cod_Alu AND f.Cod_Cur = v.Cod_Cur AND f.Num_Niv = v.Num_Niv
             AND f.Num_Tur = v.Num_Tur AND f.Pla_Pgto = v.Pla_Pgto AND f.Num_Par = v.Num_Par
  JOIN TbAlunos a ON a.Cod_Alu = f.Cod_Alu)";

// A title's key and amounts in cents, as both sides must give them.
QString resumo(const QString& chave, db::Money aPagar, db::Money tarifa, const QString& flag, db::Money multa)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(chave).arg(aPagar.cents()).arg(tarifa.cents()).arg(flag).arg(multa.cents());
}

// The bare SQL must write and read what the generation does: compared once, outside the timing.
void conferePrecos(db::Connection& admin, const QList<tolbrin::TituloRemessa>& titulos)
{
    QStringList geracao;
    for (const tolbrin::TituloRemessa& t : titulos)
        geracao << resumo(QStringLiteral("%1/%2/%3/%4/%5/%6/%7").arg(t.Num_Per).arg(t.Cod_Alu).arg(t.Cod_Cur).arg(t.Num_Niv)
                              .arg(t.Num_Tur).arg(t.Pla_Pgto).arg(t.Num_Par),
                          t.Vlr_APagar, t.VlrTarCob, t.Flg_DebCre, t.Multa);
    admin.execute("BEGIN");
    db::Query q(admin, kMarcacaoManual);
    q.exec();
    QStringList manual;
    while (q.next()) {
        QStringList chave;
        for (int i = 0; i < 7; ++i)
            chave << q.value(i).asString();
        manual << resumo(chave.join('/'), q.value(15).asMoney(), q.value(14).asMoney(), q.value(18).asString(),
                         q.value(19).asMoney());
    }
    admin.execute("ROLLBACK");
    geracao.sort();
    manual.sort();
    for (int i = 0; i < std::max(geracao.size(), manual.size()); ++i)
        if (geracao.value(i) != manual.value(i))
            throw db::DbError(QStringLiteral("O SQL manual não reproduz os valores da geração: \"%1\" e \"%2\".")
                                  .arg(geracao.value(i), manual.value(i)));
}

void leTudo(db::Query& q)
{
    q.exec();
    int linhas = 0;
    while (q.next())
        linhas += q.value(0).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(linhas);
}

void gravaBytes(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0)
        throw db::DbError("não foi possível gravar " + arquivo);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv, 7))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_remessa_" + pid;
    const QString usuario = "remessa_bench_" + pid;
    const QString senha = "rm" + pid;
    QTemporaryDir pasta;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        PreparaFilialCobranca(admin, usuario, senha, pasta.path(), kTitulos, {"MnuRemessa"});
        db::Connection operador("bench-remessa");
        operador.open(servidor(banco, usuario, senha));

        // One generation gives the values, rows and bytes the bare side writes.
        const tolbrin::ResultadoRemessa primeira = tolbrin::GeraRemessa(operador, kInicio, kFim);
        QFile arquivo(primeira.arquivo);
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray bytes = arquivo.readAll();
        guardaNumeros(admin);
        desfaz(admin, pasta.path());
        QString pastaRemessa;
        const tolbrin::ContaCobranca conta = tolbrin::TDMTolbrin(admin).LeContaCobranca(&pastaRemessa);
        operador.execute("BEGIN");
        const QList<tolbrin::TituloRemessa> titulos = tolbrin::TDMTolbrin(operador).GeraRemCobBco(primeira.lote, kInicio, kFim);
        operador.execute("ROLLBACK");
        conferePrecos(admin, titulos);
        std::printf("filial gerada em %.1f s; remessa de %d títulos (%lld bytes)\n", relogio.elapsed() / 1000.0,
                    primeira.titulos, static_cast<long long>(bytes.size()));

        benchmark::RegisterBenchmark("Remessa/GeraRemessa", [&](benchmark::State& s) {
            for (auto _ : s) {
                benchmark::DoNotOptimize(tolbrin::GeraRemessa(operador, kInicio, kFim));
                s.PauseTiming();
                desfaz(admin, pasta.path());
                s.ResumeTiming();
            }
        });
        benchmark::RegisterBenchmark("Remessa/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s) {
                admin.execute("BEGIN");
                db::Query marca(admin, kMarcacaoManual);
                leTudo(marca);
                gravaBytes(pasta.path() + "/manual.REM", bytes);
                admin.execute("COMMIT");
                s.PauseTiming();
                desfaz(admin, pasta.path());
                s.ResumeTiming();
            }
        });
        benchmark::RegisterBenchmark("Escritor/GeraArquivoRemessa", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(tolbrin::GeraArquivoRemessa(conta, primeira.lote, QDate(2029, 12, 14), titulos));
        });
        benchmark::RegisterBenchmark("Escritor/LeituraDoLote", [&](benchmark::State& s) {
            for (auto _ : s) {
                db::Query q(admin, kLeituraDoLote);
                leTudo(q);
            }
        });
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("Remessa/GeraRemessa_median", "Remessa/SQLManual_median", {2});
        razoes.imprime("Escritor/GeraArquivoRemessa_median", "Escritor/LeituraDoLote_median", {1, true});
        operador.close();
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
