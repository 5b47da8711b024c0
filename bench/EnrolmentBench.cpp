// The enrolment rules and the instalment grid on a generated branch (GeradorFilial), each beside the bare SQL
// doing the same work, alternating in short repetitions sized by wall-clock time (the work is mostly the
// server's); the ratios of the medians are printed at the end:
//   - writing one pre-enrolment of plan 5 through the trigger (instalments and place) against the row, the five
//     instalments in one insert and the guarded place update with the triggers off (goal: at most 1.3);
//   - the grid of a student with 60 instalments against one plain set-based query giving the same values (goal:
//     at most 1.5).
// The bench makes its own database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops it afterwards; with RADEZE_BENCH_KEEP set the database stays, for looking at
// the plans:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/enrolment_bench

#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/server/DatabaseBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;

// The class of the last period a new enrolment goes to, and its student.
const QString kLinha = QStringLiteral("('2024/3', 2, 4, 5, 14000, 'F', 'CTR', 'PM', 5, 'PLANO', 0, 'PA'");

void registra(db::Connection& c)
{
    benchmark::RegisterBenchmark("MatriculaPM5/Regras", [&c](benchmark::State& s) {
        for (auto _ : s)
            c.execute("BEGIN; INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                      "Pla_Pgto, Dsc_TPM, Per_Des, Flg_DatVen) VALUES " + kLinha + "); ROLLBACK");
    })->UseRealTime();
    benchmark::RegisterBenchmark("MatriculaPM5/SQL", [&c](benchmark::State& s) {
        for (auto _ : s)
            c.execute("BEGIN; SET LOCAL session_replication_role = replica; "
                      "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
                      "Dsc_TPM, Per_Des, Flg_DatVen, Sgl_UniCor) VALUES " + kLinha + ", 'CTR'); "
                      "INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Per_Des, Dat_Ven) "
                      "SELECT '2024/3', 14000, 2, 4, 5, 5, n, 0, CASE WHEN n > 1 THEN d.Dat_Ven END FROM generate_series(1, 5) n "
                      "LEFT JOIN TbDatVen d ON d.Num_Per = '2024/3' AND d.Pla_Pgto = 5 AND d.Num_Par = n; "
                      "UPDATE TbTurmas SET Num_VagDsp = Num_VagDsp - 1 WHERE Num_Per = '2024/3' AND Cod_Cur = 2 AND Num_Niv = 4 "
                      "AND Num_Tur = 5 AND Num_VagDsp > 0; ROLLBACK");
    })->UseRealTime();

    benchmark::RegisterBenchmark("Grade60/Regras", [](benchmark::State& s) {
        QObject dono;
        auto* ff = TDmOpePeriodo::wwQryFF(&dono);
        ff->bind("NUM_PER", "2024/3").bind("COD_ALU", 1).bind("ABERTA", 0);
        for (const char* p : {"Cod_Cur", "Num_Niv", "Num_Tur"})
            ff->bind(p, QVariant(QMetaType::fromType<int>()));
        for (auto _ : s) {
            ff->close();
            ff->open();
            int linhas = 0;
            for (ff->first(); !ff->eof(); ff->next(), ++linhas) {
                QString a = ff->text("ValorPagar");
                benchmark::DoNotOptimize(a);
            }
            if (linhas != 60)
                s.SkipWithError("a grade não tem 60 linhas");
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark("Grade60/SQL", [&c](benchmark::State& s) {
        // The same amounts of open instalments: price, discount, fine after the first instalment, balance share.
        const QString sql = QStringLiteral("SELECT f.*, p.VlrPar - round(p.VlrPar * f.Per_Des / 100, 2) "
                  "+ CASE WHEN f.Num_Par > 1 AND CURRENT_DATE > f.Dat_Ven::date THEN "
                  "(SELECT m.VlrMul FROM SpCalculaMulta(f.Num_Per, p.VlrPar - round(p.VlrPar * f.Per_Des / 100, 2), "
                  "CURRENT_DATE - f.Dat_Ven::date) m) ELSE 0 END "
                  "+ CASE WHEN f.Num_Par = 1 THEN coalesce((SELECT round(p.VlrInt * s.Per_DebCreAcu / 100, 2) "
                  "* CASE s.Flg_DebCre WHEN 'D' THEN 1 ELSE -1 END FROM TbSaldoDebCre s WHERE s.Num_Per = f.Num_Per "
                  "AND s.Cod_Alu = f.Cod_Alu AND s.Cod_Cur = f.Cod_Cur AND s.Num_Niv = f.Num_Niv), 0) ELSE 0 END AS A "
                  "FROM TbFF f CROSS JOIN LATERAL FnPrecoParcela(f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Cod_Alu, "
                  "f.Pla_Pgto) p WHERE f.Num_Per = :p AND f.Cod_Alu = :a ORDER BY f.Cod_Cur, f.Num_Niv, f.Pla_Pgto, f.Num_Par");
        // Prepared on every opening, as a screen opens its grid.
        for (auto _ : s) {
            QSqlQuery q(c.handle());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.prepare(sql);
            q.bindValue(":p", "2024/3");
            q.bindValue(":a", 1);
            q.exec();
            int linhas = 0;
            for (; q.next(); ++linhas) {
                QString a = q.value(q.record().count() - 1).toString();
                benchmark::DoNotOptimize(a);
            }
            if (linhas != 60)
                s.SkipWithError("a consulta não tem 60 linhas");
        }
    })->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString banco = QStringLiteral("radeze_enrolment_bench_%1").arg(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder().create(servidor("postgres"), banco, false);
        db::Connection& c = App::instance().DtbRADEZE();
        c.open(servidor(banco));
        GeradorFilial::gera(c, 7);
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        SessionState& sessao = App::instance().session();
        sessao.Sgl_Uni = "CTR";
        sessao.sNumPerLV = "9999/9";
        sessao.Cod_BxaIse = 7;
        registra(c);
        Razoes relatorio;
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        relatorio.imprime("MatriculaPM5/Regras_median", "MatriculaPM5/SQL_median", {1.3});
        relatorio.imprime("Grade60/Regras_median", "Grade60/SQL_median", {1.5});
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    if (qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP")) {
        std::printf("banco mantido: %s\n", qPrintable(banco));
    } else {
        db::Connection admin("bench-admin");
        admin.open(servidor("postgres"));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    }
    benchmark::Shutdown();
    return saida;
}
