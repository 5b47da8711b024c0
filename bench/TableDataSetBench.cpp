// The table data set and its grid model beside the bare QSqlQuery doing the same work, on a table of 100,000
// rows (and one of 1,000, to show that the first screen does not grow with the table). Each pair is printed
// with its ratio at the end.
//
// The bench makes its own database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops it afterwards.

#include "platform/db/DataSetModel.h"
#include "platform/db/TableDataSet.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kGrande = 100000;
constexpr int kPequena = 1000;
constexpr int kTela = db::TableDataSet::kWindow;

db::ConnectParams servidor(const QString& database)
{
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, "sa",
            qEnvironmentVariable("RADEZE_ADMIN_PASSWORD")};
}

// Keys are even, so that an odd key is a miss that the nearest search resolves to the next row.
void criaTabela(db::Connection& c, const QString& nome, int linhas)
{
    c.execute(QStringLiteral("CREATE TABLE %1 (Cod integer PRIMARY KEY, Nom varchar(40), Vlr numeric(12,2), "
                             "Dat date, Grp integer)").arg(nome));
    c.execute(QStringLiteral("INSERT INTO %1 SELECT 2 * g, 'NOME ' || g, g * 1.25, DATE '2004-01-01' + g % 3000, g % 17 "
                             "FROM generate_series(1, %2) g").arg(nome).arg(linhas));
    c.execute(QStringLiteral("ANALYZE %1").arg(nome));
}

// Every field of the current row, read as the screens read it.
void leDataSet(const db::DataSet& t)
{
    for (int f = 0; f < t.fieldCount(); ++f) {
        QString texto = t.text(f);
        benchmark::DoNotOptimize(texto);
    }
}

void leQuery(const QSqlQuery& q)
{
    const int n = q.record().count();
    for (int f = 0; f < n; ++f) {
        QString texto = q.value(f).toString();
        benchmark::DoNotOptimize(texto);
    }
}

int chaveAleatoria(std::mt19937& gerador, int linhas)
{
    return 2 * std::uniform_int_distribution<int>(1, linhas)(gerador);
}

void registra(db::Connection& c)
{
    for (const auto& [tabela, linhas] : {std::pair{QStringLiteral("TbBench"), kGrande}, std::pair{QStringLiteral("TbBenchPequena"), kPequena}}) {
        const std::string sufixo = "/" + std::to_string(linhas);
        benchmark::RegisterBenchmark(("PrimeiraTela/DataSet" + sufixo).c_str(), [&c, tabela](benchmark::State& s) {
            for (auto _ : s) {
                db::TableDataSet t(c, tabela);
                t.open();
                for (int i = 0; i < kTela && !t.eof(); ++i) {
                    leDataSet(t);
                    t.next();
                }
            }
        });
        benchmark::RegisterBenchmark(("PrimeiraTela/Query" + sufixo).c_str(), [&c, tabela](benchmark::State& s) {
            for (auto _ : s) {
                QSqlQuery q(c.handle());
                q.setNumericalPrecisionPolicy(QSql::HighPrecision);
                q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Cod LIMIT %2").arg(tabela).arg(kTela));
                while (q.next())
                    leQuery(q);
            }
        });
    }

    benchmark::RegisterBenchmark("BuscaExata/DataSet", [&c](benchmark::State& s) {
        db::TableDataSet t(c, "TbBench");
        t.open();
        std::mt19937 gerador(1);
        for (auto _ : s) {
            if (!t.findKey({chaveAleatoria(gerador, kGrande)}))
                s.SkipWithError("chave não encontrada");
            leDataSet(t);
        }
    });
    benchmark::RegisterBenchmark("BuscaExata/Query", [&c](benchmark::State& s) {
        QSqlQuery q(c.handle());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare("SELECT * FROM TbBench WHERE Cod = :Cod");
        std::mt19937 gerador(1);
        for (auto _ : s) {
            q.bindValue(":Cod", chaveAleatoria(gerador, kGrande));
            q.exec();
            if (!q.next())
                s.SkipWithError("chave não encontrada");
            leQuery(q);
        }
    });

    benchmark::RegisterBenchmark("BuscaProxima/DataSet", [&c](benchmark::State& s) {
        db::TableDataSet t(c, "TbBench");
        t.open();
        std::mt19937 gerador(2);
        for (auto _ : s) {
            t.findNearest({chaveAleatoria(gerador, kGrande) - 1});
            leDataSet(t);
        }
    });
    benchmark::RegisterBenchmark("BuscaProxima/Query", [&c](benchmark::State& s) {
        QSqlQuery q(c.handle());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare("SELECT * FROM TbBench WHERE Cod >= :Cod ORDER BY Cod LIMIT 1");
        std::mt19937 gerador(2);
        for (auto _ : s) {
            q.bindValue(":Cod", chaveAleatoria(gerador, kGrande) - 1);
            q.exec();
            q.next();
            leQuery(q);
        }
    });

    // A grid scrolled to the last row: every row read and every cell's text taken.
    benchmark::RegisterBenchmark("GradeAteOFim/DataSet", [&c](benchmark::State& s) {
        db::TableDataSet t(c, "TbBench");
        t.open();
        for (auto _ : s) {
            db::DataSetModel m(t, {{"Cod", "Código"}, {"Nom", "Nome"}, {"Vlr", "Valor"}, {"Dat", "Data"}, {"Grp", "Grupo"}});
            int lidas = 0;
            for (;;) {
                for (; lidas < m.rowCount(); ++lidas)
                    for (int col = 0; col < m.columnCount(); ++col) {
                        QVariant v = m.data(m.index(lidas, col));
                        benchmark::DoNotOptimize(v);
                    }
                if (!m.canFetchMore())
                    break;
                m.fetchMore();
            }
            if (lidas != kGrande)
                s.SkipWithError("linhas faltando");
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GradeAteOFim/Query", [&c](benchmark::State& s) {
        for (auto _ : s) {
            QSqlQuery q(c.handle());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.setForwardOnly(true);
            q.exec("SELECT * FROM TbBench ORDER BY Cod");
            int lidas = 0;
            while (q.next()) {
                leQuery(q);
                ++lidas;
            }
            if (lidas != kGrande)
                s.SkipWithError("linhas faltando");
        }
    })->Unit(benchmark::kMillisecond);
}

// Prints the runs as the console does, and keeps their times to compare the pairs at the end.
class Relatorio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                tempos[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplicador(r.time_unit);
    }

    void imprimeRazoes() const
    {
        std::printf("\n%-28s %14s %14s %8s\n", "operação", "data set (µs)", "query (µs)", "razão");
        for (const auto& [nome, tempo] : tempos) {
            const auto barra = nome.find("/DataSet");
            if (barra == std::string::npos)
                continue;
            const std::string par = nome.substr(0, barra) + "/Query" + nome.substr(barra + 8);
            const auto q = tempos.find(par);
            if (q == tempos.end())
                continue;
            std::printf("%-28s %14.1f %14.1f %8.2f\n", (nome.substr(0, barra) + nome.substr(barra + 8)).c_str(), tempo,
                        q->second, tempo / q->second);
        }
    }

private:
    static double multiplicador(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1e-3;
        case benchmark::kMicrosecond: return 1;
        case benchmark::kMillisecond: return 1e3;
        default: return 1e6;
        }
    }
    std::map<std::string, double> tempos;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT")) {
        std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
        return 2;
    }
    const QString banco = QStringLiteral("radeze_bench_%1").arg(QCoreApplication::applicationPid());
    db::Connection admin("bench-admin");
    admin.open(servidor("postgres"));
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(banco));
    int saida = 0;
    {
        db::Connection c("bench");
        try {
            c.open(servidor(banco));
            criaTabela(c, "TbBench", kGrande);
            criaTabela(c, "TbBenchPequena", kPequena);
            registra(c);
            Relatorio relatorio;
            benchmark::RunSpecifiedBenchmarks(&relatorio);
            relatorio.imprimeRazoes();
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            saida = 1;
        }
        c.close();
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    benchmark::Shutdown();
    return saida;
}
