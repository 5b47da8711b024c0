// Quenor's day grid as the screen builds it (the computers of the activities, SpMontaAgenda's rows, the pivot into
// one column per computer) beside bare set-based SQL reading the same 840 values (28 slots of 30 minutes, 30
// computers), for a branch with 20,000 sessions over two years and one with 10,000 over one year (goal: at most
// 1.5, and two years costing at most 1.2 times one). The values of both sides are compared before timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/labagenda_bench
#include "bench/Bancada.h"
#include "bench/Razoes.h"
#include "labagenda/Agenda.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::servidor;

// The day from 08:00 to 23:00 has 30 half hours; without the break from 12:00 to 13:00, 28 remain
// (8 + 10 + 10). These limits, the hours written by geraFilial, the literals of kSqlManual and the
// 840 checked in main describe the same day and have to change together.
const QTime kInicio(8, 0);
const QTime kFim(23, 0);

// A branch of 30 computers open 08:00-12:00, 13:00-18:00 and 18:00-23:00 in sessions of 30 minutes, with sessions
// on distinct slots of the last `dias` days, the grid's day among them.
void geraFilial(db::Connection& c, const QString& uni, int dias, int sessoes)
{
    // Slots count from 08:00, so 8 and 9 are the break at 12:00 and 12:30 and are left out. Each
    // day, computer and slot occurs once among the candidates, so no two sessions overlap on a
    // computer; sorting by md5 scatters the choice yet repeats it in every run. Computers 10, 20
    // and 30 are switched off, and sessions on 7, 14, 21 and 28 are inactive. Keep the space after
    // the modulo sign: QString::arg would take a percent sign followed directly by a digit for a
    // placeholder.
    c.execute(QStringLiteral(
                  "INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF, Tel) VALUES ('%1', 'LAB %1', 'RJ', '(21) 0000-0000');"
                  "INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, dMhaHorIni, dMhaHorFim, dTdeHorIni, "
                  "dTdeHorFim, dNteHorIni, dNteHorFim, dDrcSes) VALUES ('%1', '2026/3', 'G', '1900-01-01 08:00', "
                  "'1900-01-01 12:00', '1900-01-01 13:00', '1900-01-01 18:00', '1900-01-01 18:00', '1900-01-01 23:00', "
                  "'1900-01-01 00:30');"
                  "INSERT INTO TbCpd (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgSit) "
                  "SELECT '%1', n, 'S', 'N', 'N', 'N', CASE WHEN n % 10 = 0 THEN 'N' ELSE 'S' END "
                  "FROM generate_series(1, 30) n;"
                  "INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgAtv, Nom_Alu, "
                  "dHorIni, dHorFim, dDatSes, Cod_Usu) "
                  "SELECT '%1', cpd, 'S', 'N', 'N', 'N', CASE WHEN cpd % 7 = 0 THEN 'N' ELSE 'S' END, 'ALUNO ' || cpd, "
                  "TIMESTAMP '1900-01-01 08:00' + slot * INTERVAL '30 minutes', "
                  "TIMESTAMP '1900-01-01 08:30' + slot * INTERVAL '30 minutes', current_date - dia, 1 "
                  "FROM generate_series(1, %2) dia, generate_series(1, 30) cpd, generate_series(0, 29) slot "
                  "WHERE slot NOT IN (8, 9) ORDER BY md5(dia || '/' || cpd || '/' || slot) LIMIT %3;")
                  .arg(uni)
                  .arg(dias)
                  .arg(sessoes));
}

// The same grid by hand: the slots, each computer of the activity, the sessions meeting the slot.
const char* const kSqlManual = R"(
WITH slot AS (
    SELECT g::time AS ini, least(g + INTERVAL '30 minutes', p.fim)::time AS fim
      FROM (VALUES (TIMESTAMP '1900-01-01 08:00', TIMESTAMP '1900-01-01 12:00'),
                   (TIMESTAMP '1900-01-01 13:00', TIMESTAMP '1900-01-01 18:00'),
                   (TIMESTAMP '1900-01-01 18:00', TIMESTAMP '1900-01-01 23:00')) p(ini, fim),
           generate_series(p.ini, p.fim - INTERVAL '1 second', INTERVAL '30 minutes') g)
SELECT to_char(slot.ini, 'HH24:MI') || '-' || to_char(slot.fim, 'HH24:MI'), c.iNumCpd,
       CASE WHEN count(s.*) = 1 THEN left(to_char(min(s.dHorIni), 'HH24:MI') || '-' || to_char(max(s.dHorFim), 'HH24:MI')
                                          || ' ' || min(s.Nom_Alu), 30)
            WHEN count(s.*) > 1 THEN count(s.*) || ' sessões ' || to_char(min(s.dHorIni), 'HH24:MI') || '-'
                                     || to_char(max(s.dHorFim), 'HH24:MI')
            WHEN c.sFlgSit = 'N' THEN 'Desativado' ELSE 'Livre' END
  FROM slot
  JOIN TbCpd c ON c.Sgl_Uni = :uni AND c.sFlgItn = 'S'
  LEFT JOIN TbSesAgn s ON s.Sgl_Uni = c.Sgl_Uni AND s.iNumCpd = c.iNumCpd AND s.dDatSes = :dia AND s.sFlgAtv = 'S'
                      AND s.dHorIni::time < slot.fim AND s.dHorFim::time > slot.ini
 GROUP BY slot.ini, slot.fim, c.iNumCpd, c.sFlgSit
 ORDER BY 1, 2)";

// Flattens the grid to one text per cell, slots outside and computers inside, the order that ORDER
// BY 1, 2 gives the manual SQL. A free cell reads "08:00-08:30 1 Livre".
QStringList pelaTela(db::Connection& c, const QString& uni, const QDate& dia)
{
    // Only the first activity flag is set; its counterpart in kSqlManual is the condition on
    // sFlgItn. In the result, celulas is indexed by slot first and computer second.
    const quenor::Grade g = quenor::MontaGrade(c, {true, false, false, false}, uni, kInicio, kFim, dia);
    QStringList r;
    for (int i = 0; i < g.horarios.size(); ++i)
        for (int k = 0; k < g.computadores.size(); ++k)
            r << g.horarios.at(i) + " " + QString::number(g.computadores.at(k).numero) + " " + g.celulas.at(i).at(k);
    return r;
}

// Joins the three columns in the same form as pelaTela, so the lists can be compared directly. A
// session meets a slot only if it starts before the slot's end and ends after its start: one from
// 08:30 to 09:00 does not show in the slot of 09:00.
QStringList peloSql(db::Connection& c, const QString& uni, const QDate& dia)
{
    QSqlQuery q(c.handle());
    // Qt replaces only :uni and :dia here; it leaves the double colon of the casts and the quoted
    // 'HH24:MI' alone.
    q.prepare(kSqlManual);
    q.bindValue(":uni", uni);
    q.bindValue(":dia", dia);
    // QSqlQuery reports failure by its return value; turning it into a DbError brings it to the
    // catch in main.
    if (!q.exec())
        throw db::DbError(q.lastError().text());
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    return r;
}

// Registers a pair under one prefix, such as DoisAnos/Tela and DoisAnos/SQL, the names main later
// asks the ratios for. The lambdas run after this returns: unit and day are copied, but the
// connection is a reference and must outlive the run.
void registra(db::Connection& c, const QString& nome, const QString& uni, const QDate& dia)
{
    benchmark::RegisterBenchmark((nome + "/Tela").toStdString().c_str(), [&c, uni, dia](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(quenor::MontaGrade(c, {true, false, false, false}, uni, kInicio, kFim, dia));
    });
    benchmark::RegisterBenchmark((nome + "/SQL").toStdString().c_str(), [&c, uni, dia](benchmark::State& s) {
        // Preparing inside the loop makes each iteration pay for the statement from start to end,
        // and reading all three columns of each row counts the fetching as well.
        for (auto _ : s) {
            QSqlQuery q(c.handle());
            q.prepare(kSqlManual);
            q.bindValue(":uni", uni);
            q.bindValue(":dia", dia);
            q.exec();
            while (q.next())
                for (int i = 0; i < 3; ++i)
                    benchmark::DoNotOptimize(q.value(i));
        }
    });
}

}  // namespace

// Fills and checks both branches first, then times them together, so no loading falls between the
// measurements. Returns 2 when the start is refused, 1 on a database error or differing values,
// and 0 otherwise, even when a goal is missed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString base = "radeze_bench_laboratorio_" + QString::number(QCoreApplication::applicationPid());
    // Two databases: a branch has one parameter row.
    const QString bancos[2] = {base + "_dois", base + "_um"};
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        // Declared outside the loop because the registered benchmarks keep references to them
        // until the run is over.
        db::Connection dois("bench-dois");
        db::Connection um("bench-um");
        // Half the days with half the sessions keeps about 27 sessions a day in both branches
        // (20,000 / 730 and 10,000 / 365), so they differ in the length of their history and
        // hardly in the grid's content.
        const std::tuple<db::Connection*, QString, int, int> casos[] = {{&dois, "DoisAnos", 730, 20000},
                                                                         {&um, "UmAno", 365, 10000}};
        // A hundred days back lies inside both the 365 and the 730 days filled, so both branches
        // show the same date.
        const QDate dia = QDate::currentDate().addDays(-100);
        for (int i = 0; i < 2; ++i) {
            const auto& [conexao, nome, dias, sessoes] = casos[i];
            builder.create(servidor("postgres"), bancos[i], false);
            conexao->open(servidor(bancos[i]));
            geraFilial(*conexao, "CTR", dias, sessoes);
            // The rows were just loaded in bulk; without fresh statistics the planner would choose
            // its plans on guesses.
            conexao->execute("ANALYZE");
            const QStringList tela = pelaTela(*conexao, "CTR", dia);
            const QStringList sql = peloSql(*conexao, "CTR", dia);
            std::printf("%s: %lld valores pela tela, %lld pelo SQL, %s\n", qPrintable(nome),
                        static_cast<long long>(tela.size()), static_cast<long long>(sql.size()),
                        tela == sql ? "os mesmos" : "VALORES DIFERENTES");
            // Equality alone would also accept two empty lists, so the size is checked too: 28
            // slots by 30 computers are 840.
            if (tela != sql || tela.size() != 840)
                throw db::DbError("a grade e o SQL manual não leram os mesmos valores");
            registra(*conexao, nome, "CTR", dia);
        }
        Razoes razoes("Tela", "SQL");
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("DoisAnos/Tela_median", "DoisAnos/SQL_median", {1.5});
        razoes.imprime("UmAno/Tela_median", "UmAno/SQL_median", {1.5});
        // Compares the screen with itself: a grid whose cost grew with the whole history would
        // come near 2 here, as the larger branch has twice the sessions.
        razoes.imprime("DoisAnos/Tela_median", "UmAno/Tela_median", {1.2});
        dois.close();
        um.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Runs after a failure too, and then goes through both names even if the second database was
    // never created.
    for (const QString& banco : bancos)
        bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
