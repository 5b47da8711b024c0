// The monthly-fee forecast of three periods as the screen runs it (FnPrevisaoMensalidades, one set-based pass a
// period) beside one hand-written set-based query giving the same 72 sums (overdue and to fall due per month and
// period) for the three at once, on a generated branch (10 years × 3 periods, ~300,000 instalments; the last three
// periods hold ~27,000). Both sides alternate in one run; their values are compared first (goal: at most 1.5).
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/previsao_bench
#include "bench/Bancada.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::linhas;

const char* kPeriodos[] = {"2024/1", "2024/2", "2024/3"};

// The same sums in one statement over the three periods: the amount of each instalment as the record's grid asks
// for it (open rows by the open-instalment rule without the bank fee, written-off ones from their parts priced again,
// exempt ones 0), the first instalment in the month of its period's first lesson.
const char* kConsultaManual = R"(
WITH par AS (SELECT p.Cod_BxaIse, btrim(p.Sgl_Uni) AS Uni FROM TbParametros p LIMIT 1),
base AS MATERIALIZED (
  SELECT F.*, pe.Dat_PriAul
    FROM TbFF F
    JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Alu = F.Cod_Alu AND M.Cod_Cur = F.Cod_Cur
                      AND M.Num_Niv = F.Num_Niv AND M.Num_Tur = F.Num_Tur
    JOIN TbPeriodos pe ON pe.Num_Per = F.Num_Per
   CROSS JOIN par
   WHERE F.Num_Per IN ('2024/1', '2024/2', '2024/3') AND btrim(M.Sgl_Uni) = par.Uni AND M.Via_HE = 'N'
     AND M.Flg_Mat = 'MP' AND M.Flg_FF = 'A'
), abertas AS MATERIALIZED (
  SELECT a.*
    FROM (SELECT DISTINCT Num_Per, Cod_Alu FROM base WHERE Cod_Bxa IS NULL) k
   CROSS JOIN LATERAL FnValorParcelaAberta(k.Num_Per, k.Cod_Alu, true, true) a
), precos AS MATERIALIZED (
  SELECT k.*, x.VlrPar, x.Erro
    FROM (SELECT DISTINCT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto FROM base WHERE Cod_Bxa IS NOT NULL) k
   CROSS JOIN LATERAL (SELECT * FROM FnPrecoParcela(k.Num_Per, k.Cod_Cur, k.Num_Niv, nullif(k.Num_Tur, 0), k.Cod_Alu,
                                                    k.Pla_Pgto) OFFSET 0) x
), valores AS (
  SELECT b.Num_Per, coalesce(b.Dat_Ven::date, b.Dat_PriAul) AS Venc,
         CASE WHEN coalesce(a.Erro, pr.Erro) = 2 OR (b.Cod_Bxa IS NULL AND b.Dat_Pgt IS NOT NULL) THEN NULL
              WHEN b.Cod_Bxa IS NULL THEN a.VlrPagar - a.VlrTarCob
              WHEN b.Cod_Bxa = (SELECT Cod_BxaIse FROM par) THEN 0
              ELSE coalesce(pr.VlrPar, b.Vlr_Par, 0) - round(coalesce(pr.VlrPar, b.Vlr_Par, 0) * 0.01 * coalesce(b.Per_Des, 0), 2)
                   + CASE WHEN b.Flg_Mul = 'N' THEN 0 ELSE coalesce(b.Vlr_Mul, 0) END + coalesce(b.VlrTarCob, 0)
                   + CASE WHEN b.Flg_DebCre = 'D' THEN 1 ELSE -1 END * coalesce(b.Vlr_DebCre, 0) END AS Valor
    FROM base b
    LEFT JOIN abertas a ON b.Cod_Bxa IS NULL AND a.Num_Per = b.Num_Per AND a.Cod_Alu = b.Cod_Alu
                       AND a.Cod_Cur = b.Cod_Cur AND a.Num_Niv = b.Num_Niv AND a.Num_Tur = b.Num_Tur
                       AND a.Pla_Pgto = b.Pla_Pgto AND a.Num_Par = b.Num_Par
    LEFT JOIN precos pr ON b.Cod_Bxa IS NOT NULL AND pr.Num_Per = b.Num_Per AND pr.Cod_Cur = b.Cod_Cur
                       AND pr.Num_Niv = b.Num_Niv AND pr.Num_Tur = b.Num_Tur AND pr.Cod_Alu = b.Cod_Alu
                       AND pr.Pla_Pgto = b.Pla_Pgto
)
SELECT p.Num_Per, m.Mes,
       coalesce(sum(v.Valor) FILTER (WHERE v.Venc < current_date), 0),
       coalesce(sum(v.Valor) FILTER (WHERE v.Venc >= current_date), 0),
       count(v.Venc) - count(v.Valor)
  FROM unnest(ARRAY['2024/1', '2024/2', '2024/3']) p(Num_Per)
 CROSS JOIN generate_series(1, 12) m(Mes)
  LEFT JOIN valores v ON v.Num_Per = p.Num_Per AND v.Venc IS NOT NULL AND extract(month FROM v.Venc) = m.Mes
 GROUP BY p.Num_Per, m.Mes
 ORDER BY p.Num_Per, m.Mes)";

// The screen's three passes, each row prefixed with its period.
QStringList previsao(db::Connection& c)
{
    QStringList out;
    for (const char* periodo : kPeriodos)
        for (const QString& l : linhas(c, QStringLiteral("SELECT Mes, Vencidas, AVencer, SemValor FROM "
                                                         "FnPrevisaoMensalidades('%1', NULL)").arg(QLatin1String(periodo))))
            out << QLatin1String(periodo) + ' ' + l;
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString banco = "radeze_bench_previsao_" + QString::number(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        db::Connection c("bench-previsao");
        const double segundos = bancada::abreFilialGerada(c, banco, 7);
        const QStringList parcelas = linhas(c, "SELECT count(*) FROM TbFF WHERE Num_Per IN ('2024/1', '2024/2', '2024/3')");
        const QStringList funcao = previsao(c);
        const QStringList manual = linhas(c, QString::fromUtf8(kConsultaManual));
        std::printf("filial gerada em %.1f s; %s parcelas nos três períodos; %lld linhas de mês, valores %s\n",
                    segundos, qPrintable(parcelas.value(0)), static_cast<long long>(funcao.size()),
                    funcao == manual ? "iguais" : "DIFERENTES");
        if (funcao != manual)
            saida = 1;
        benchmark::RegisterBenchmark("Previsao/TresPassadas", [&c](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(previsao(c));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Previsao/ConsultaManual", [&c](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(linhas(c, QString::fromUtf8(kConsultaManual)));
        })->Unit(benchmark::kMillisecond);
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("Previsao/TresPassadas_median", "Previsao/ConsultaManual_median", {1.5});
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
