// The student's complete record on a generated branch (GeradorFilial), for the student with the most history rows,
// each beside the bare SELECT of the same rows; the ratios are printed at the end (goal: at most 1.5):
//   - opening the school history and stepping to its last row (TDmAlunos::TbHE, every row read by the student's key);
//   - the hub's enrolments (core QryMatriculasAlu as the selection dialog reads them, class days as text).
// The bench makes its own database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/ficha_completa_bench

#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmPIDclMat.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;

// The bare statement, prepared and read to its last row and column, as a screen opens its rows.
int LeTudo(db::Connection& c, const QString& sql, int codAlu)
{
    QSqlQuery q(c.handle());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    q.bindValue(":a", codAlu);
    q.exec();
    int linhas = 0;
    for (; q.next(); ++linhas) {
        QString v = q.value(q.record().count() - 1).toString();
        benchmark::DoNotOptimize(v);
    }
    return linhas;
}

void registra(db::Connection& c, int codAlu, int linhasHE, int matriculas)
{
    benchmark::RegisterBenchmark("HE/Regras", [=](benchmark::State& s) {
        for (auto _ : s) {
            const QList<QVariantHash> linhas = TDmAlunos::instancia().TbHE(codAlu);
            if (linhas.size() != linhasHE)
                s.SkipWithError("o histórico não tem as linhas do aluno");
            benchmark::DoNotOptimize(linhas.last());
        }
    });
    benchmark::RegisterBenchmark("HE/SQL", [&c, codAlu](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(LeTudo(c, "SELECT * FROM TbMatricula WHERE Cod_Alu = :a "
                                               "ORDER BY Num_Per, Cod_Cur, Num_Niv, Num_Tur", codAlu));
    });
    benchmark::RegisterBenchmark("Matriculas/Regras", [=](benchmark::State& s) {
        for (auto _ : s) {
            const auto lista = TFrmPIDclMat::Matriculas(codAlu);
            if (lista.size() != matriculas)
                s.SkipWithError("as matrículas não conferem");
            benchmark::DoNotOptimize(lista);
        }
    });
    benchmark::RegisterBenchmark("Matriculas/SQL", [&c, codAlu](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(LeTudo(
                c, "SELECT M.Num_Per, N.Sgl_Niv || '.' || M.Num_Tur, T.Hor_Ini, T.Hor_Fim, T.Flg_DiaAul, M.Cod_Cur, M.Num_Niv, "
                   "M.Num_Tur, N.Sgl_Niv, C.Dsc_Cur, I.Dsc_Idi FROM TbMatricula M JOIN TbTurmas T ON T.Num_Per = M.Num_Per "
                   "AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv AND T.Num_Tur = M.Num_Tur JOIN TbNiveis N "
                   "ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur "
                   "LEFT JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi WHERE M.Cod_Alu = :a AND M.Flg_Mat IN ('PM', 'MP', 'MD') "
                   "AND M.Via_HE = 'N' AND M.Sgl_Uni = 'CTR' ORDER BY M.Num_Per, N.Ord_Seq",
                codAlu));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT")) {
        std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
        return 2;
    }
    const QString banco = QStringLiteral("radeze_ficha_completa_bench_%1").arg(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        server::DatabaseBuilder().create(servidor("postgres"), banco, false);
        db::Connection& c = App::instance().DtbRADEZE();
        c.open(servidor(banco));
        GeradorFilial::gera(c, 7);
        SessionState& sessao = App::instance().session();
        sessao.Sgl_Uni = "CTR";
        sessao.sNumPerLV = "9999/9";
        int codAlu = 0;
        int linhas = 0;
        {
            db::Query maior(c, "SELECT Cod_Alu, count(*) FROM TbMatricula GROUP BY Cod_Alu ORDER BY 2 DESC, 1 LIMIT 1");
            maior.exec();
            maior.first();
            codAlu = maior.value(0).asInt();
            linhas = maior.value(1).asInt();
        }
        const int matriculas = int(TFrmPIDclMat::Matriculas(codAlu).size());
        std::printf("aluno %d: %d linhas de histórico, %d matrículas\n", codAlu, linhas, matriculas);
        registra(c, codAlu, linhas, matriculas);
        Razoes relatorio("Regras", "SQL");
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        relatorio.imprimeRazoes({1.5});
        App::instance().liberaModulos();
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    db::Connection admin("bench-admin");
    admin.open(servidor("postgres"));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    benchmark::Shutdown();
    return saida;
}
