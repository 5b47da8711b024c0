// The student search by the beginning of the name (PESQUISAR ALUNO, the statement the screen opens through its
// held cursor, its first screen read) on a branch of 200,000 students under the dictionary collation, beside the
// same search on a copy of the branch whose names are in byte order, searched as a prefix of their capitals (goal:
// at most 1.2 for every beginning and the whole list). Names of common first names and surnames, some in small
// letters or with an accent or a cedilla on the first letter. Both sides list the same students, compared first.
//
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/busca_alunos_bench
#include "bench/Bancada.h"
#include "bench/Razoes.h"
#include "core/kit/TFrmConAlu.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Like.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bancada::servidor;

constexpr int kAlunos = 200000;

const char* const kPrimeiros = "'ANA','ÁLVARO','ÂNGELA','ANTÔNIO','BRUNO','BEATRIZ','CAIO','ÇAIO','CARLOS','CLÁUDIA',"
                               "'DANIEL','DÉBORA','EDUARDO','ÉRICA','FÁBIO','FERNANDA','GABRIEL','GISELE','HELENA',"
                               "'HUGO','ÍCARO','ISABEL','JOÃO','JÚLIA','LUCAS','LÍVIA','MARCOS','MÁRCIA','NATÁLIA',"
                               "'OTÁVIO','PAULO','PATRÍCIA','RAFAEL','RENATA','SÉRGIO','SIMONE','TIAGO','VÂNIA',"
                               "'WAGNER','ZECA','ana','Álvaro','maria','josé'";
const char* const kSobrenomes = "'SILVA','SANTOS','OLIVEIRA','SOUZA','RODRIGUES','FERREIRA','ALVES','PEREIRA','LIMA',"
                                "'GOMES','COSTA','RIBEIRO','MARTINS','CARVALHO','ALMEIDA','LOPES','SOARES',"
                                "'FERNANDES','VIEIRA','BARBOSA','ROCHA','DIAS','NASCIMENTO','ANDRADE','MOREIRA',"
                                "'NUNES','MARQUES','MACHADO','MENDES','FREITAS','CARDOSO','RAMOS','GONÇALVES',"
                                "'SANTANA','TEIXEIRA','ARAÚJO'";

// The students, each name a first name and two surnames drawn by a hash of the code.
void geraAlunos(db::Connection& c)
{
    c.execute(QStringLiteral(
        "INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Nom_Pai, Nom_Mae, Dat_Nas, Flg_Sxo, Sgl_Uni, Flg_Sit, Flg_Res) "
        "SELECT g, left(p[1 + (hashint4(g) & 2147483647) %% cardinality(p)] || ' ' "
        "|| s[1 + (hashint4(g * 7) & 2147483647) %% cardinality(s)] || ' ' "
        "|| s[1 + (hashint4(g * 13) & 2147483647) %% cardinality(s)], 50), "
        "'PAI ' || g, 'MAE ' || g, date '1990-01-01' + g %% 5000, 'M', 'CTR', 'A', 'A' "
        "FROM generate_series(1, %1) g, (SELECT ARRAY[%2] AS p, ARRAY[%3] AS s) n")
                  .arg(kAlunos)
                  .arg(QString::fromUtf8(kPrimeiros), QString::fromUtf8(kSobrenomes))
                  .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

// The table vacuumed until every page is known visible to all, as the server's own maintenance leaves a branch's:
// a vacuum that ran while another session of the database (the server's autovacuum) held an older snapshot
// leaves the pages unmarked, and the search then reads the table row by row.
void vacuoCompleto(db::Connection& c)
{
    for (int vez = 0; vez < 30; ++vez) {
        c.execute("VACUUM ANALYZE TbAlunos");
        QSqlQuery q(c.handle());
        if (q.exec("SELECT relallvisible >= relpages FROM pg_class WHERE oid = 'dbo.tbalunos'::regclass") && q.next() &&
            q.value(0).toBool())
            return;
        QThread::msleep(1000);
    }
    throw db::DbError(QStringLiteral("o vácuo não marcou as páginas de TbAlunos"));
}

const QString kSelect = QStringLiteral("SELECT A.Cod_Alu, A.Nom_Alu, A.Nom_Pai, A.Nom_Mae, A.Dat_Nas FROM TbAlunos A");

// The screen's statement for a beginning (none: the whole list).
QString peloDicionario(const QString& inicio)
{
    return kSelect + (inicio.isEmpty() ? QString() : " WHERE " + TFrmConAlu::NomeComeca()) + " ORDER BY A.Nom_Alu";
}

// The same search in byte order: the capitals of the name begin with those of the text.
QString pelosBytes(const QString& inicio)
{
    return kSelect + (inicio.isEmpty() ? QString() : QStringLiteral(" WHERE upper(A.Nom_Alu) LIKE upper(:NomAlu)")) +
           " ORDER BY A.Nom_Alu";
}

// Opens the search as the screen does and reads its first screen; with `todos`, the codes of every row, sorted.
std::vector<int> busca(db::QueryDataSet& q, const QString& sql, const QVariant& valor, bool todos)
{
    q.close();
    q.setSql(sql);
    if (valor.isValid())
        q.bind(QStringLiteral("NomAlu"), valor);
    q.open();
    std::vector<int> codigos;
    int lidas = 0;
    for (q.first(); !q.eof() && (todos || lidas < 30); q.next(), ++lidas)
        codigos.push_back(q.value(QStringLiteral("Cod_Alu")).toInt());
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

struct Caso {
    const char* nome;
    QString inicio;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_busca_" + pid, bytes = banco + "_bytes";
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder().create(servidor("postgres"), banco, false);
        {
            db::Connection admin("bench-admin");
            admin.open(servidor(banco));
            geraAlunos(admin);
            // Built again as the copy's are when its names change collation, so both sides read indexes of one build.
            admin.execute("REINDEX TABLE TbAlunos");
            vacuoCompleto(admin);
        }
        {
            db::Connection postgres("bench-postgres");
            postgres.open(servidor("postgres"));
            postgres.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(bytes, banco));
        }
        {
            db::Connection admin("bench-admin-bytes");
            admin.open(servidor(bytes));
            admin.execute("ALTER TABLE TbAlunos ALTER COLUMN Nom_Alu TYPE varchar(50) COLLATE \"C\"");
            vacuoCompleto(admin);
        }
        // Both sides are sessions that have done nothing but search, as a workstation's are. A server process
        // that built an index keeps the large blocks it freed for its next ones (the C library's allocator raises
        // its threshold for mapping memory), and a held cursor of the whole list then copied its rows without
        // faulting new pages in: a third faster than a fresh session, whatever the collation.
        db::Connection dicionario("bench-dicionario"), emBytes("bench-bytes");
        dicionario.open(servidor(banco));
        emBytes.open(servidor(bytes));
        std::printf("filiais geradas em %.1f s\n", relogio.elapsed() / 1000.0);

        const std::vector<Caso> casos = {{"A", "A"},       {"AN", "AN"},         {"ALVARO", "ÁL"},
                                         {"M", "M"},       {"ZECA", "ZECA"},     {"Todos", ""}};
        auto qDic = std::make_unique<db::QueryDataSet>(dicionario, QString());
        auto qBytes = std::make_unique<db::QueryDataSet>(emBytes, QString());
        for (const Caso& c : casos) {
            const QVariant texto = c.inicio.isEmpty() ? QVariant() : QVariant(c.inicio);
            const QVariant padrao = c.inicio.isEmpty() ? QVariant() : QVariant(db::semCuringas(c.inicio) + '%');
            const std::vector<int> a = busca(*qDic, peloDicionario(c.inicio), texto, true);
            const std::vector<int> b = busca(*qBytes, pelosBytes(c.inicio), padrao, true);
            std::printf("%s: %zu alunos no dicionário, %zu em bytes, %s\n", c.nome, a.size(), b.size(),
                        a == b ? "os mesmos" : "DIFERENTES");
            if (a != b || a.empty())
                throw db::DbError("as duas buscas não listaram os mesmos alunos");
            const std::string nome = std::string("Busca_") + c.nome;
            benchmark::RegisterBenchmark((nome + "/Dicionario").c_str(), [&qDic, c, texto](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(busca(*qDic, peloDicionario(c.inicio), texto, false));
            })->UseRealTime();
            benchmark::RegisterBenchmark((nome + "/Bytes").c_str(), [&qBytes, c, padrao](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(busca(*qBytes, pelosBytes(c.inicio), padrao, false));
            })->UseRealTime();
        }
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        for (const Caso& c : casos) {
            const std::string nome = std::string("Busca_") + c.nome;
            razoes.imprime(nome + "/Dicionario_median", nome + "/Bytes_median", {1.2});
        }
        qDic.reset();
        qBytes.reset();
        dicionario.close();
        emBytes.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(bytes);
    bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
