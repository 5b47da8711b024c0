// The open debt up to a limit date (SpMensalidadesDevidas) over a generated branch (GeradorFilial), its latest
// period with 4,000 open instalments of full enrolments and the limit chosen so that about 4,000 are selected, against one hand-written
// set-based query giving the same sums and counts per instalment number; the rows are compared first, then both
// run alternating in one run (goal ≤ 1.5).
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/mensalidades_devidas_bench
// With RADEZE_BENCH_KEEP set the database stays, for looking at the plans.

#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::servidor;

// The priced instalments' sums, written by hand: the same selection, each enrolment and plan priced once, the
// discount in cents, the fine for the days late after the first instalment unless released.
const char* const kSqlManual = R"(
WITH a AS NOT MATERIALIZED (
    SELECT f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, coalesce(f.Per_Des, 0) AS Per_Des,
           f.Flg_Mul, current_date - f.Dat_Ven::date AS Atraso
      FROM TbFF f
      JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                        AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
     WHERE f.Num_Per = '%1' AND f.Cod_Bxa IS NULL AND coalesce(f.Per_Des, 0) < 100
       AND (f.Num_Par = 1 OR f.Dat_Ven::date < DATE '%2')
       AND m.Via_HE = 'N' AND btrim(m.Sgl_Uni) = 'CTR' AND btrim(m.Flg_Mat) = 'MP' AND m.Flg_FF = 'A'),
p AS (
    SELECT k.*, x.VlrPar, x.Erro
      FROM (SELECT DISTINCT Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto FROM a) k
     CROSS JOIN LATERAL FnPrecoParcela('%1', k.Cod_Cur, k.Num_Niv, nullif(k.Num_Tur, 0), k.Cod_Alu, k.Pla_Pgto) x),
v AS (
    SELECT a.Num_Par, a.Atraso, a.Flg_Mul, p.VlrPar - round(p.VlrPar * 0.01 * a.Per_Des, 2) AS Liquido
      FROM a JOIN p ON p.Cod_Alu = a.Cod_Alu AND p.Cod_Cur = a.Cod_Cur AND p.Num_Niv = a.Num_Niv
                   AND p.Num_Tur = a.Num_Tur AND p.Pla_Pgto = a.Pla_Pgto
     WHERE p.Erro = 0)
SELECT v.Num_Par, sum(v.Liquido + coalesce(mu.VlrMul, 0)), count(*)
  FROM v
  LEFT JOIN LATERAL (SELECT x.VlrMul FROM SpCalculaMulta('%1', v.Liquido, v.Atraso) x
                      WHERE v.Num_Par <> 1 AND v.Atraso > 0 AND v.Flg_Mul IS DISTINCT FROM 'N') mu ON true
 GROUP BY v.Num_Par
 ORDER BY v.Num_Par)";

const char* const kSqlFuncao =
    "SELECT Num_Par, Vlr_Dev, Qtd_Par FROM SpMensalidadesDevidas('%1', DATE '%2', 'CTR') WHERE Msg IS NULL";

// The latest period whose full enrolments hold `alvo` open instalments (the generator's last period is
// still being enrolled: its enrolments are mostly pre-enrolments).
const char* const kSqlPeriodo = R"(
SELECT f.Num_Per
  FROM TbFF f
  JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                    AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
 WHERE f.Num_Per <> '9999/9' AND f.Cod_Bxa IS NULL AND btrim(m.Flg_Mat) = 'MP'
 GROUP BY f.Num_Per
HAVING count(*) >= %1
 ORDER BY f.Num_Per DESC
 LIMIT 1)";

// The limit that selects about `alvo` open instalments of the period's full enrolments.
const char* const kSqlLimite = R"(
SELECT (array_agg(f.Dat_Ven::date + 1 ORDER BY f.Dat_Ven) FILTER (WHERE f.Num_Par <> 1 AND f.Dat_Ven IS NOT NULL))
           [least(greatest(%2 - count(*) FILTER (WHERE f.Num_Par = 1), 1),
                  count(*) FILTER (WHERE f.Num_Par <> 1 AND f.Dat_Ven IS NOT NULL))]
  FROM TbFF f
  JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv
                    AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
 WHERE f.Num_Per = '%1' AND f.Cod_Bxa IS NULL AND coalesce(f.Per_Des, 0) < 100
   AND m.Via_HE = 'N' AND btrim(m.Sgl_Uni) = 'CTR' AND btrim(m.Flg_Mat) = 'MP' AND m.Flg_FF = 'A')";

QStringList linhas(db::Connection& c, const QString& sql)
{
    QSqlQuery q(c.handle());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw db::DbError(q.lastError().text());
    QStringList out;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString();
        out << campos.join(' ');
    }
    return out;
}

void registra(const char* nome, db::Connection& c, const QString& sql)
{
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(linhas(c, sql));
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString banco = "radeze_bench_mendev_" + QString::number(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        admin.execute("ANALYZE");
        const QString periodo = linhas(admin, QString::fromLatin1(kSqlPeriodo).arg(4000)).value(0);
        const QString limite = linhas(admin, QString::fromLatin1(kSqlLimite).arg(periodo).arg(4000)).value(0);
        const QString funcao = QString::fromLatin1(kSqlFuncao).arg(periodo, limite);
        const QString manual = QString::fromLatin1(kSqlManual).arg(periodo, limite);
        const QStringList esperado = linhas(admin, manual);
        const QStringList obtido = linhas(admin, funcao);
        int quantidade = 0;
        for (const QString& l : obtido)
            quantidade += l.section(' ', 2, 2).toInt();
        std::printf("filial gerada em %.1f s; período %s, limite %s: %d parcelas em %lld números\n",
                    relogio.elapsed() / 1000.0, qPrintable(periodo), qPrintable(limite), quantidade, static_cast<long long>(obtido.size()));
        if (esperado != obtido || obtido.isEmpty()) {
            std::fprintf(stderr, "valores diferentes:\n%s\n---\n%s\n", qPrintable(esperado.join('\n')),
                         qPrintable(obtido.join('\n')));
            saida = 1;
        } else {
            registra("MenDev/SpMensalidadesDevidas", admin, funcao);
            registra("MenDev/SQLManual", admin, manual);
            Razoes razoes("SpMensalidadesDevidas_median", "SQLManual_median");
            benchmark::RunSpecifiedBenchmarks(&razoes);
            std::printf("\n");
            razoes.imprimeRazoes({1.5});
        }
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    if (qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP"))
        std::printf("banco mantido: %s\n", qPrintable(banco));
    else
        bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
