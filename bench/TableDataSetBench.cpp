// The table data set and its grid model beside the bare QSqlQuery doing the same work, on a table of 100,000
// rows (and one of 1,000, to show that the first screen does not grow with the table). Each pair is printed
// with its ratio at the end (goal: at most 1.5). The bare side reads in the driver's normal (scrollable, buffered) mode, as a
// screen holding its rows would.
//
// "Tela..." is a register screen's work: a key search (of the first, the last or a random key), a navigator
// move or a save, each followed by what the screen then does: the record's fields into the controls, the grid
// brought to the record and its visible rows painted. "...Nulos" is the same on the order of a nullable field
// (Grp, null in one row of 13, with its index), whose nulls come first.
//
// The bench makes its own database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops it afterwards.

#include "bench/Razoes.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/TableDataSet.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <map>
#include <random>

namespace {

constexpr int kGrande = 100000;
constexpr int kPequena = 1000;
constexpr int kTela = db::TableDataSet::kWindow;
constexpr int kVisiveis = 20;

db::ConnectParams servidor(const QString& database)
{
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, "sa",
            qEnvironmentVariable("RADEZE_ADMIN_PASSWORD")};
}

// Keys are even, so that an odd key is a miss that the nearest search resolves to the next row. Grp holds ten
// rows a value and is null in one row of 13.
void criaTabela(db::Connection& c, const QString& nome, int linhas)
{
    c.execute(QStringLiteral("CREATE TABLE %1 (Cod integer PRIMARY KEY, Nom varchar(40), Vlr numeric(12,2), "
                             "Dat date, Grp integer)").arg(nome));
    c.execute(QStringLiteral("INSERT INTO %1 SELECT 2 * g, 'NOME ' || g, g * 1.25, DATE '2004-01-01' + g % 3000, "
                             "CASE WHEN g % 13 = 0 THEN NULL ELSE g / 10 END FROM generate_series(1, %2) g").arg(nome).arg(linhas));
    c.execute(QStringLiteral("CREATE INDEX Ix%1Grp ON %1 (Grp, Cod)").arg(nome));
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


const QList<db::DataSetModel::Column> kColunas = {{"Cod", "Código"}, {"Nom", "Nome"}, {"Vlr", "Valor"}, {"Dat", "Data"}, {"Grp", "Grupo"}};

// The data set side of a register screen: its table, in the order given, with a grid following its cursor.
class Tela {
public:
    Tela(db::Connection& c, const QString& ordem) : tabela_(c, "TbBench")
    {
        tabela_.setIndexFieldNames(ordem);
        tabela_.open();
        grade_ = std::make_unique<db::DataSetModel>(tabela_, kColunas);
    }
    db::TableDataSet& tabela() { return tabela_; }
    // The record into the controls, the grid to the record, its visible rows painted.
    void mostra()
    {
        leDataSet(tabela_);
        const int linha = grade_->currentRow();
        for (int r = std::max(0, linha - kVisiveis / 2); r < std::min(grade_->rowCount(), linha + kVisiveis / 2); ++r)
            for (int col = 0; col < grade_->columnCount(); ++col) {
                QVariant v = grade_->data(grade_->index(r, col));
                benchmark::DoNotOptimize(v);
            }
    }

private:
    db::TableDataSet tabela_;
    std::unique_ptr<db::DataSetModel> grade_;
};

// The bare side: the same statements written by hand, each read in the driver's normal mode. The grid holds
// the rows around the record (32 before it, 64 from it), read again when the record is not among them.
class TelaQuery {
public:
    TelaQuery(db::Connection& c, bool nulos) : busca_(c.handle()), antes_(c.handle()), depois_(c.handle()), nulos_(nulos)
    {
        for (QSqlQuery* q : {&busca_, &antes_, &depois_})
            q->setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (nulos) {
            busca_.prepare("SELECT * FROM TbBench WHERE Grp = :Grp ORDER BY Cod LIMIT 1");
            antes_.prepare("SELECT * FROM TbBench WHERE (Grp, Cod) < (:Grp, :Cod) ORDER BY Grp DESC, Cod DESC LIMIT 32");
            depois_.prepare("SELECT * FROM TbBench WHERE (Grp, Cod) >= (:Grp, :Cod) ORDER BY Grp, Cod LIMIT 64");
        } else {
            busca_.prepare("SELECT * FROM TbBench WHERE Cod = :Cod");
            antes_.prepare("SELECT * FROM TbBench WHERE Cod < :Cod ORDER BY Cod DESC LIMIT 32");
            depois_.prepare("SELECT * FROM TbBench WHERE Cod >= :Cod ORDER BY Cod LIMIT 64");
        }
    }
    // A key search: the record, then the grid around it.
    bool busca(const QVariant& chave)
    {
        busca_.bindValue(nulos_ ? ":Grp" : ":Cod", chave);
        busca_.exec();
        if (!busca_.next())
            return false;
        leQuery(busca_);
        // As the model does: the grid is read again only when the record is not among its rows.
        const int linha = linhaDe(busca_.value(0));
        if (linha < 0)
            grade(busca_.value(4), busca_.value(0));
        else {
            atual_ = linha;
            pinta();
        }
        return true;
    }
    // The grid read again around a record, its visible rows painted (values taken by copy: they may be rows
    // of the grid, which is cleared).
    void grade(QVariant grp, QVariant cod)
    {
        linhas_.clear();
        for (QSqlQuery* q : {&antes_, &depois_}) {
            if (nulos_)
                q->bindValue(":Grp", grp);
            q->bindValue(":Cod", cod);
            q->exec();
            while (q->next()) {
                QVariantList linha;
                for (int f = 0; f < 5; ++f)
                    linha.append(q->value(f));
                linhas_.append(linha);
            }
        }
        atual_ = std::max(0, linhaDe(cod));
        pinta();
    }
    // A navigator move inside the rows at hand, the grid read again past them.
    void proximo()
    {
        if (atual_ + 1 >= linhas_.size()) {
            grade(linhas_.last().at(4), linhas_.last().at(0));
            return;
        }
        ++atual_;
        for (const QVariant& v : linhas_.at(atual_)) {
            QString texto = v.toString();
            benchmark::DoNotOptimize(texto);
        }
        pinta();
    }
    int codigo() const { return linhas_.at(atual_).at(0).toInt(); }

private:
    int linhaDe(const QVariant& cod) const
    {
        for (int r = 0; r < linhas_.size(); ++r)
            if (linhas_.at(r).at(0) == cod)
                return r;
        return -1;
    }
    void pinta()
    {
        for (int r = std::max(0, atual_ - kVisiveis / 2); r < std::min(static_cast<int>(linhas_.size()), atual_ + kVisiveis / 2); ++r)
            for (const QVariant& v : linhas_.at(r)) {
                QString texto = v.toString();
                benchmark::DoNotOptimize(texto);
            }
    }

    QSqlQuery busca_, antes_, depois_;
    bool nulos_;
    QList<QVariantList> linhas_;
    int atual_ = 0;
};

void registraBusca(db::Connection& c, const std::string& nome, std::function<int(std::mt19937&)> chave)
{
    benchmark::RegisterBenchmark(("Tela" + nome + "/DataSet").c_str(), [&c, chave](benchmark::State& s) {
        Tela tela(c, "");
        std::mt19937 gerador(3);
        for (auto _ : s) {
            if (!tela.tabela().findKey({chave(gerador)}))
                s.SkipWithError("chave não encontrada");
            tela.mostra();
        }
    });
    benchmark::RegisterBenchmark(("Tela" + nome + "/Query").c_str(), [&c, chave](benchmark::State& s) {
        TelaQuery tela(c, false);
        std::mt19937 gerador(3);
        for (auto _ : s)
            if (!tela.busca(chave(gerador)))
                s.SkipWithError("chave não encontrada");
    });
}

// Next record, from a key searched each 200 moves; "Nulos" on the order of Grp.
void registraNavegador(db::Connection& c, const std::string& nome, std::function<int(std::mt19937&)> chave)
{
    const bool nulos = !nome.empty();
    benchmark::RegisterBenchmark(("TelaNavegador" + nome + "/DataSet").c_str(), [&c, chave, nulos](benchmark::State& s) {
        Tela tela(c, nulos ? "Grp" : "");
        std::mt19937 gerador(4);
        int passos = 0;
        for (auto _ : s) {
            if (passos++ % 200 == 0)
                tela.tabela().findKey({chave(gerador)});
            else
                tela.tabela().next();
            tela.mostra();
        }
    });
    benchmark::RegisterBenchmark(("TelaNavegador" + nome + "/Query").c_str(), [&c, chave, nulos](benchmark::State& s) {
        TelaQuery tela(c, nulos);
        std::mt19937 gerador(4);
        int passos = 0;
        for (auto _ : s) {
            if (passos++ % 200 == 0)
                tela.busca(chave(gerador));
            else
                tela.proximo();
        }
    });
}

void registraTela(db::Connection& c)
{
    registraBusca(c, "BuscaPrimeira", [](std::mt19937&) { return 2; });
    registraBusca(c, "BuscaUltima", [](std::mt19937&) { return 2 * kGrande; });
    registraBusca(c, "BuscaAleatoria", [](std::mt19937& g) { return chaveAleatoria(g, kGrande); });

    registraNavegador(c, "", [](std::mt19937& g) { return chaveAleatoria(g, kGrande - 500); });
    registraNavegador(c, "Nulos", [](std::mt19937& g) { return chaveAleatoria(g, kGrande / 20); });

    // A changed name saved on a random record; the grid is read again around it.
    benchmark::RegisterBenchmark("TelaGravar/DataSet", [&c](benchmark::State& s) {
        Tela tela(c, "");
        std::mt19937 gerador(5);
        int n = 0;
        for (auto _ : s) {
            s.PauseTiming();
            tela.tabela().findKey({chaveAleatoria(gerador, kGrande)});
            tela.mostra();
            s.ResumeTiming();
            tela.tabela().edit();
            tela.tabela().setText(1, QStringLiteral("GRAVADO %1").arg(++n));
            tela.tabela().post();
            tela.mostra();
        }
    });
    benchmark::RegisterBenchmark("TelaGravar/Query", [&c](benchmark::State& s) {
        TelaQuery tela(c, false);
        QSqlQuery grava(c.handle());
        grava.prepare("UPDATE TbBench SET Nom = :Nom WHERE Cod = :Cod");
        std::mt19937 gerador(5);
        int n = 0;
        for (auto _ : s) {
            s.PauseTiming();
            tela.busca(chaveAleatoria(gerador, kGrande));
            s.ResumeTiming();
            grava.bindValue(":Nom", QStringLiteral("GRAVADO %1").arg(++n));
            grava.bindValue(":Cod", tela.codigo());
            if (!grava.exec())
                s.SkipWithError("falha ao gravar");
            tela.grade(QVariant(), tela.codigo());
        }
    });

    // Ordered by the nullable Grp: search of a random value, and moves across groups.
    benchmark::RegisterBenchmark("TelaBuscaNulos/DataSet", [&c](benchmark::State& s) {
        Tela tela(c, "Grp");
        std::mt19937 gerador(6);
        for (auto _ : s) {
            if (!tela.tabela().findKey({chaveAleatoria(gerador, kGrande / 20)}))
                s.SkipWithError("chave não encontrada");
            tela.mostra();
        }
    });
    benchmark::RegisterBenchmark("TelaBuscaNulos/Query", [&c](benchmark::State& s) {
        TelaQuery tela(c, true);
        std::mt19937 gerador(6);
        for (auto _ : s)
            if (!tela.busca(chaveAleatoria(gerador, kGrande / 20)))
                s.SkipWithError("chave não encontrada");
    });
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

    registraTela(c);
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
        std::printf("\n");
        for (const auto& [nome, tempo] : tempos) {
            const auto barra = nome.find("/DataSet");
            if (barra == std::string::npos)
                continue;
            const std::string par = nome.substr(0, barra) + "/Query" + nome.substr(barra + 8);
            const auto q = tempos.find(par);
            if (q == tempos.end())
                continue;
            char medidas[64];
            std::snprintf(medidas, sizeof medidas, " (%.1f µs ÷ %.1f µs)", tempo, q->second);
            imprimeRazao(nome.substr(0, barra) + nome.substr(barra + 8) + medidas, tempo / q->second, {1.5});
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
