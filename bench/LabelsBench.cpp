// Sirnel's ex-student search as the screen runs it (the statement built from the criteria, the data set read
// to the end and counted) beside the bare hand-written SQL reading the same rows (every value) through the
// driver's normal fetch mode, for the last period of a generated branch and one in the middle (goal: at most
// 1.5). The branch gains students of every Flg_Res, some without a birth date; its ten years of enrolments
// leave ex-students. The rows of both sides are compared before timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/labels_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "labels/TDm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using bancada::comPadroes;
using bancada::servidor;

// Every kind of person the letters go to, a blank name among the others, and students without a birth date.
void variaAlunos(db::Connection& c)
{
    c.execute("UPDATE TbAlunos SET Flg_Res = (ARRAY['A', 'P', 'M', 'O', 'S'])[1 + Cod_Alu % 5], "
              "Nom_Res = CASE WHEN Cod_Alu % 10 = 3 THEN 'RESP ' || Cod_Alu WHEN Cod_Alu % 10 = 8 THEN ' ' END, "
              "Dat_Nas = CASE WHEN Cod_Alu % 17 = 0 THEN NULL ELSE Dat_Nas END");
    c.execute("ANALYZE");
}

// The same students as the screen's search, written by hand: the latest period before the previous one found
// by grouping, the periods that exclude by an anti-join.
const char* const kSqlManual = R"(
SELECT a.Cod_Alu, a.Nom_Alu, a.End_Res, a.Bai_Res, a.Cid_Res, a.UF_Res, a.CEP_Res, a.Flg_Res,
       NULLIF(BTRIM(CASE a.Flg_Res WHEN 'A' THEN a.Nom_Alu WHEN 'P' THEN a.Nom_Pai
                                   WHEN 'M' THEN a.Nom_Mae WHEN 'O' THEN a.Nom_Res END), '')
  FROM TbAlunos a
  JOIN (SELECT m.Cod_Alu, max(m.Num_Per) AS Ult
          FROM TbMatricula m
         WHERE m.Num_Per < :anterior
         GROUP BY m.Cod_Alu) u ON u.Cod_Alu = a.Cod_Alu
 WHERE NOT EXISTS (SELECT 1 FROM TbMatricula m WHERE m.Cod_Alu = a.Cod_Alu AND m.Num_Per IN (:anterior, :periodo))
   AND EXISTS (SELECT 1 FROM TbMatricula m WHERE m.Cod_Alu = a.Cod_Alu AND m.Num_Per = u.Ult AND m.Flg_Mat <> 'TR')
 ORDER BY a.Nom_Alu, a.Cod_Alu)";

// The columns of a row, each read as the screen's data set reads it.
constexpr int kColunas = 9;

struct Caso {
    QString periodo;   // stored
    QString anterior;  // as the search counts it
};

QList<int> pelaTela(TDm& dm, const Caso& caso, int* contagem)
{
    CriteriosPesquisa c;
    c.situacao = "EX";
    c.periodo = caso.periodo;
    c.Sgl_Uni = "CTR";
    dm.Pesquisa(c);
    *contagem = dm.QyAlunos().recordCount();
    QList<int> codigos;
    for (dm.QyAlunos().first(); !dm.QyAlunos().eof(); dm.QyAlunos().next())
        codigos << dm.QyAlunos().value("Cod_Alu").toInt();
    return codigos;
}

QList<int> peloSql(db::Connection& c, const Caso& caso)
{
    QSqlQuery q(c.handle());
    q.prepare(kSqlManual);
    q.bindValue(":anterior", caso.anterior);
    q.bindValue(":periodo", caso.periodo);
    if (!q.exec())
        throw db::DbError(q.lastError().text());
    QList<int> codigos;
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

void registra(db::Connection& c, TDm& dm, const Caso& caso)
{
    const std::string nome = "ExAlunos_" + caso.periodo.toStdString().replace(4, 1, "_");
    benchmark::RegisterBenchmark((nome + "/Tela").c_str(), [&dm, caso](benchmark::State& s) {
        int contagem = 0;
        for (auto _ : s) {
            CriteriosPesquisa c;
            c.situacao = "EX";
            c.periodo = caso.periodo;
            c.Sgl_Uni = "CTR";
            dm.Pesquisa(c);
            contagem = dm.QyAlunos().recordCount();
            benchmark::DoNotOptimize(contagem);
        }
        s.counters["alunos"] = contagem;
    });
    benchmark::RegisterBenchmark((nome + "/SQL").c_str(), [&c, caso](benchmark::State& s) {
        for (auto _ : s) {
            QSqlQuery q(c.handle());
            q.prepare(kSqlManual);
            q.bindValue(":anterior", caso.anterior);
            q.bindValue(":periodo", caso.periodo);
            q.exec();
            int contagem = 0;
            while (q.next()) {
                for (int i = 0; i < kColunas; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++contagem;
            }
            benchmark::DoNotOptimize(contagem);
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv, 9))
        return 2;
    const QString banco = "radeze_bench_etiquetas_" + QString::number(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        variaAlunos(admin);
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        TDm dm(admin);
        const std::vector<Caso> casos = {{GeradorFilial::kUltimoPeriodo, "2024/2"}, {"2019/2", "2018/3"}};
        for (const Caso& caso : casos) {
            int contagem = 0;
            const QList<int> tela = pelaTela(dm, caso, &contagem);
            const QList<int> sql = peloSql(admin, caso);
            std::printf("%s: %d ex-alunos pela tela, %lld pelo SQL, %s\n", qPrintable(caso.periodo), contagem,
                        static_cast<long long>(sql.size()), tela == sql ? "as mesmas linhas" : "LINHAS DIFERENTES");
            if (tela != sql || tela.isEmpty())
                throw db::DbError("a pesquisa e o SQL manual não leram as mesmas linhas");
            registra(admin, dm, caso);
        }
        Razoes razoes("Tela", "SQL");
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        for (const Caso& caso : casos) {
            const std::string nome = "ExAlunos_" + caso.periodo.toStdString().replace(4, 1, "_");
            razoes.imprime(nome + "/Tela_median", nome + "/SQL_median", {1.5});
        }
        dm.QyAlunos().close();
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
