// The cash audit's financial analysis on a generated branch (GeradorFilial) with ten years of cash days (a
// closed CCF a day with three closed bulletins and movements of every operation): FnAnaliseFinanceira of "RM"
// over "Geral" and over one year, on the cashier's connection, against one set-based statement that gives the
// same rows, alternating in one run (goal ≤ 1.5).
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/analise_financeira_bench

#include "bench/DiasDeCaixa.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::servidor;

// The same rows as the function for the accounts of "RM" as the bench's branch books them.
const char* const kSqlManual = R"(
SELECT coalesce(split_part(M.Num_Cnt, '-', 1), 'Total'), min(P.Nom_Cnt), sum(M.Vlr_Cre), sum(M.Vlr_Deb),
       sum(M.Vlr_Cre) - sum(M.Vlr_Deb)
  FROM TbCCF C
  JOIN TbBCX B ON B.Sgl_Uni = C.Sgl_Uni AND B.Num_CCF = C.Num_CCF
  JOIN TbMovBcx M ON M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX
  LEFT JOIN TbPlaConta P ON P.Sgl_Uni = 'CTR' AND P.Num_Cnt = split_part(M.Num_Cnt, '-', 1)
 WHERE C.Sgl_Uni = 'CTR' AND C.Dat_CCF >= DATE '%1' AND C.Dat_CCF < DATE '%2' + 1
   AND split_part(M.Num_Cnt, '-', 1) IN ('3.RM', '4.RM')
 GROUP BY GROUPING SETS ((split_part(M.Num_Cnt, '-', 1)), ())
 ORDER BY 1)";

QString analise(const QString& ini, const QString& fim)
{
    return QStringLiteral("SELECT * FROM FnAnaliseFinanceira('RM', 'CTR', DATE '%1', DATE '%2')").arg(ini, fim);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_anafin_" + pid;
    const QString caixa = "caixa_anafin_" + pid;
    const QString senha = "cx" + pid;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(caixa, senha));
        preparaOperacoes(admin, caixa, false);
        admin.execute("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '3.RM', 'MENSALIDADES'), "
                      "('CTR', '4.RM', 'DEVOLUCOES') ON CONFLICT DO NOTHING");
        geraDias(admin, "SELECT generate_series(current_date - 3650, current_date - 1, interval '1 day')", 3, 11, 5);
        db::Connection operador("bench-caixa");
        operador.open(servidor(banco, caixa, senha));
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        const QString ano = QString::number(QDate::currentDate().year() - 1);
        bancada::registra("Geral/FnAnaliseFinanceira", operador, analise("1900-01-01", "3000-12-31"));
        bancada::registra("Geral/SQLManual", admin, QString::fromLatin1(kSqlManual).arg("1900-01-01", "3000-12-31"));
        bancada::registra("Ano/FnAnaliseFinanceira", operador, analise(ano + "-01-01", ano + "-12-31"));
        bancada::registra("Ano/SQLManual", admin, QString::fromLatin1(kSqlManual).arg(ano + "-01-01", ano + "-12-31"));
        Razoes razoes("FnAnaliseFinanceira_median", "SQLManual_median");
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprimeRazoes({1.5});
        operador.close();
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(caixa));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    try {
        server::dropDatabase(servidor("postgres"), banco);
        db::Connection postgres("bench-postgres");
        postgres.open(servidor("postgres"));
        postgres.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(caixa));
    } catch (const db::DbError&) {
    }
    benchmark::Shutdown();
    return saida;
}
