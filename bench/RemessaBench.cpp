// A remittance of 10,000 titles on a generated branch: the whole generation (GeraRemessa: the batch drawn, the
// server's eligibility, pricing, marking and numbering, the rows read, the file written, synced, committed and
// named) beside the bare set-based SQL that marks the same rows with the same values and reads them once, plus
// the raw write of the same bytes (goal: at most 2). Then the writer alone (20,002 lines) beside reading the
// batch's rows (goal: below 1). Each generation is undone outside the timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/remessa_bench
#include "bench/Bancada.h"
#include "bench/FilialCobranca.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "collection/ArquivoRemessa.h"
#include "collection/GeracaoRemessa.h"
#include "collection/TDMTolbrin.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

using bancada::servidor;
using bancada::comPadroes;

constexpr int kTitulos = 10000;
const QDate kInicio(2030, 1, 1);
const QDate kFim(2030, 1, 31);

// Puts the titles of the last batch back as they were and removes its file.
void desfaz(db::Connection& admin, const QString& pasta)
{
    admin.execute("UPDATE TbFF SET CodSeqRem = NULL, NNumBco = NULL, DigNNumBco = NULL, NNumDoc = NULL "
                  "WHERE CodSeqRem IS NOT NULL");
    admin.execute("DELETE FROM TbRemBco");
    for (const QString& f : QDir(pasta).entryList(QDir::Files))
        QFile::remove(pasta + "/" + f);
}

// The values the generation writes, kept aside: the bare SQL writes them without computing anything.
void guardaValores(db::Connection& admin)
{
    admin.execute("CREATE TABLE bench_valores AS SELECT Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, "
                  "CodSeqRem, NNumBco, DigNNumBco, NNumDoc, VlrTarCob, Vlr_Par, Vlr_DebCre, Flg_DebCre "
                  "FROM TbFF WHERE CodSeqRem IS NOT NULL");
    admin.execute("ALTER TABLE bench_valores ADD PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)");
    admin.execute("ANALYZE bench_valores");
}

const char* const kMarcacaoManual = R"(
UPDATE TbFF f SET CodSeqRem = v.CodSeqRem, NNumBco = v.NNumBco, DigNNumBco = v.DigNNumBco, NNumDoc = v.NNumDoc,
       VlrTarCob = v.VlrTarCob, Vlr_Par = v.Vlr_Par, Vlr_DebCre = v.Vlr_DebCre, Flg_DebCre = v.Flg_DebCre
  FROM bench_valores v
 WHERE f.Num_Per = v.Num_Per AND f.Cod_Alu = v.Cod_Alu AND f.Cod_Cur = v.Cod_Cur AND f.Num_Niv = v.Num_Niv
   AND f.Num_Tur = v.Num_Tur AND f.Pla_Pgto = v.Pla_Pgto AND f.Num_Par = v.Num_Par
RETURNING f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, f.NNumBco, f.DigNNumBco,
          f.NNumDoc, f.Dat_Ven, f.VlrTarCob, f.Vlr_Par, f.Per_Des, f.Flg_DebCre)";

const char* const kLeituraDoLote = R"(
SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, f.NNumBco, f.DigNNumBco,
       f.NNumDoc, f.Dat_Ven, a.Nom_Alu, a.End_Res, a.CEP_Res, f.VlrTarCob, f.Vlr_Par, f.Per_Des, f.Flg_DebCre
  FROM bench_valores v
  JOIN TbFF f ON f.Num_Per = v.Num_Per AND f.Cod_Alu = v.Cod_Alu AND f.Cod_Cur = v.Cod_Cur AND f.Num_Niv = v.Num_Niv
             AND f.Num_Tur = v.Num_Tur AND f.Pla_Pgto = v.Pla_Pgto AND f.Num_Par = v.Num_Par
  JOIN TbAlunos a ON a.Cod_Alu = f.Cod_Alu)";

void leTudo(db::Query& q)
{
    q.exec();
    int linhas = 0;
    while (q.next())
        linhas += q.value(0).isNull() ? 0 : 1;
    benchmark::DoNotOptimize(linhas);
}

void gravaBytes(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0)
        throw db::DbError("não foi possível gravar " + arquivo);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv, 7))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_remessa_" + pid;
    const QString usuario = "remessa_bench_" + pid;
    const QString senha = "rm" + pid;
    QTemporaryDir pasta;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        PreparaFilialCobranca(admin, usuario, senha, pasta.path(), kTitulos, {"MnuRemessa"});
        db::Connection operador("bench-remessa");
        operador.open(servidor(banco, usuario, senha));

        // One generation gives the values, rows and bytes the bare side writes.
        const tolbrin::ResultadoRemessa primeira = tolbrin::GeraRemessa(operador, kInicio, kFim);
        QFile arquivo(primeira.arquivo);
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray bytes = arquivo.readAll();
        guardaValores(admin);
        desfaz(admin, pasta.path());
        QString pastaRemessa;
        const tolbrin::ContaCobranca conta = tolbrin::TDMTolbrin(admin).LeContaCobranca(&pastaRemessa);
        operador.execute("BEGIN");
        const QList<tolbrin::TituloRemessa> titulos = tolbrin::TDMTolbrin(operador).GeraRemCobBco(primeira.lote, kInicio, kFim);
        operador.execute("ROLLBACK");
        std::printf("filial gerada em %.1f s; remessa de %d títulos (%lld bytes)\n", relogio.elapsed() / 1000.0,
                    primeira.titulos, static_cast<long long>(bytes.size()));

        benchmark::RegisterBenchmark("Remessa/GeraRemessa", [&](benchmark::State& s) {
            for (auto _ : s) {
                benchmark::DoNotOptimize(tolbrin::GeraRemessa(operador, kInicio, kFim));
                s.PauseTiming();
                desfaz(admin, pasta.path());
                s.ResumeTiming();
            }
        });
        benchmark::RegisterBenchmark("Remessa/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s) {
                admin.execute("BEGIN");
                db::Query marca(admin, kMarcacaoManual);
                leTudo(marca);
                gravaBytes(pasta.path() + "/manual.REM", bytes);
                admin.execute("COMMIT");
                s.PauseTiming();
                desfaz(admin, pasta.path());
                s.ResumeTiming();
            }
        });
        benchmark::RegisterBenchmark("Escritor/GeraArquivoRemessa", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(tolbrin::GeraArquivoRemessa(conta, primeira.lote, QDate(2029, 12, 14), titulos));
        });
        benchmark::RegisterBenchmark("Escritor/LeituraDoLote", [&](benchmark::State& s) {
            for (auto _ : s) {
                db::Query q(admin, kLeituraDoLote);
                leTudo(q);
            }
        });
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("Remessa/GeraRemessa_median", "Remessa/SQLManual_median");
        razoes.imprime("Escritor/GeraArquivoRemessa_median", "Escritor/LeituraDoLote_median");
        operador.close();
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
