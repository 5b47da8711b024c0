// The close of a consolidated cash on a generated branch (GeradorFilial) that also holds ten years of cash days
// (a closed CCF a day with three closed bulletins, movements of every operation, cheques of every kind and their
// documents) and, today, one CCF of 2,000 movements and 300 cheques in closed bulletins: SpGeraCCF 'F', rolled
// back each repetition, against the bare set-based SQL that computes the same figures and writes the same row
// (goal ≤ 1.5); and SpGeraCCF 'M' on today's CCF against the same on a branch holding only this month's days
// (goal: at most 1.2, the figures do not grow with the years before).
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/fecha_ccf_bench

#include "bench/Bancada.h"
#include "bench/DiasDeCaixa.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;
using bancada::comPadroes;

// The close's figures and row as one set-based statement, the same rules as SpGeraCCF 'F'.
const char* const kSqlManual = R"(
WITH C AS (SELECT * FROM TbCCF WHERE Sgl_Uni = 'CTR' AND Num_CCF = %1 FOR UPDATE),
     B AS (SELECT X.* FROM TbBCX X, C WHERE X.Sgl_Uni = 'CTR' AND X.Num_CCF = C.Num_CCF),
     Ant AS (SELECT CASE WHEN C.Cod_UsuIniSld IS NOT NULL THEN C.Vlr_SldAnt
                         ELSE coalesce((SELECT A.Vlr_Sld FROM TbCCF A WHERE A.Sgl_Uni = 'CTR' AND A.Flg_Sta = 'F'
                                         AND A.Dat_CCF < C.Dat_CCF ORDER BY A.Dat_CCF DESC LIMIT 1), 0) END AS SldAnt FROM C),
     Mov AS (SELECT sum(M.Vlr_Deb) AS Deb, sum(M.Vlr_Cre) AS Cre FROM B JOIN TbMovBcx M ON M.Sgl_Uni = 'CTR' AND M.Num_BCX = B.Num_BCX),
     Ks AS (SELECT K.Num_CCF, K.Dat_CCF::date AS Dia FROM TbCCF K, C
             WHERE K.Sgl_Uni = 'CTR' AND (K.Num_CCF = C.Num_CCF OR K.Dat_CCF BETWEEN date_trunc('month', C.Dat_CCF) AND C.Dat_CCF)),
     Docs AS (SELECT K.Num_CCF, N.Cod_NF, N.Num_NF, N.Vlr_Ser, true AS DeVenda FROM Ks K
                JOIN TbBCX X ON X.Sgl_Uni = 'CTR' AND X.Num_CCF = K.Num_CCF
                JOIN TbNFEmitida N ON N.Sgl_Uni = 'CTR' AND N.Num_BCX = X.Num_BCX
                JOIN TbCFO F ON F.Cod_CFO = N.Cod_CFO AND F.Flg_EntSai = 'S' WHERE N.Flg_Sit = 'E'),
     G AS (SELECT D.Num_CCF, D.Num_NF, 'M' AS Grupo, D.Vlr_Ser AS Valor FROM Docs D WHERE D.Vlr_Ser > 0
           UNION ALL
           SELECT D.Num_CCF, D.Num_NF, CASE WHEN P.Flg_TipPrd = 'O' THEN 'O' ELSE 'L' END, sum(I.Vlr_Tot)
             FROM Docs D JOIN TbProdutosNFEmi I ON I.Cod_NF = D.Cod_NF JOIN TbProdutos P ON P.Cod_Prd = I.Cod_Prd
            GROUP BY D.Num_CCF, D.Num_NF, 3),
     Fig AS (SELECT G.Grupo, min(G.Num_NF) FILTER (WHERE G.Num_CCF = %1) AS Pri, max(G.Num_NF) FILTER (WHERE G.Num_CCF = %1) AS Ult,
                    sum(G.Valor) FILTER (WHERE G.Num_CCF = %1) AS Dia, sum(G.Valor) AS Mes FROM G GROUP BY G.Grupo),
     Can AS (SELECT count(*) AS Qtd FROM TbNFCanceladas X WHERE X.Sgl_Uni = 'CTR' AND X.Num_CCF = %1),
     Comp AS (SELECT sum(Vlr_SldDin) AS Din, sum(Vlr_SldChqDep) AS Chq, sum(Vlr_SldChqDev) AS Dev FROM B)
UPDATE TbCCF T SET Flg_Sta = 'F', Dat_Fec = LOCALTIMESTAMP(0), Vlr_Sld = Ant.SldAnt + Mov.Cre - Mov.Deb, Vlr_SldAnt = Ant.SldAnt,
       Vlr_Din = Comp.Din, Vlr_Chq = Comp.Chq, Vlr_ChqDev = Comp.Dev
  FROM Ant, Mov, Comp, Can, (SELECT array_agg(Fig) AS F FROM Fig) F
 WHERE T.Sgl_Uni = 'CTR' AND T.Num_CCF = %1
RETURNING T.Vlr_Sld, F.F, Can.Qtd)";

// Each repetition runs the statement between BEGIN and ROLLBACK, so the CCF is open again for the
// next one and both sides of a ratio pay the same transaction cost. The lambda copies the SQL but
// keeps a reference to the connection, which must stay open until RunSpecifiedBenchmarks returns.
void registra(const std::string& nome, db::Connection& c, const QString& sql)
{
    benchmark::RegisterBenchmark(nome.c_str(), [&c, sql](benchmark::State& s) {
        for (auto _ : s)
            c.execute("BEGIN; " + sql + "; ROLLBACK;");
    });
}

// Finds today's CCF by the server's date, not the client's, and returns 0 when there is none. The
// day must already have been written by geraDias.
int ccfDeHoje(db::Connection& c)
{
    db::Query q(c, "SELECT Num_CCF FROM TbCCF WHERE Sgl_Uni = 'CTR' AND Dat_CCF = current_date");
    q.exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Puts the number and the type straight into the text: arg fills the lowest marker first, so CCF
// 12 and "F" give SpGeraCCF('CTR', 12, ..., 'F'). The period runs from the first of the month to
// today.
QString gera(const char* tipo, int ccf)
{
    return QStringLiteral("SELECT * FROM SpGeraCCF('CTR', %1, date_trunc('month', current_date)::timestamp, "
                          "current_date::timestamp, '%2')").arg(ccf).arg(QString::fromLatin1(tipo));
}

}  // namespace

// Returns 2 when the bench cannot start, 1 on a database error and 0 otherwise. A ratio above its
// goal is only printed and does not change the exit code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    // The process id goes into the names of both databases and of the role, so two runs on one
    // server do not collide. With pid 4312 they are radeze_bench_ccf_4312, the same with _dia, and
    // caixa_ccf_4312.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_ccf_" + pid;
    const QString soDia = banco + "_dia";
    const QString caixa = "caixa_ccf_" + pid;
    const QString senha = "cx" + pid;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        builder.create(servidor("postgres"), soDia, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        // PostgreSQL roles belong to the whole server, so this one CREATE ROLE also serves the
        // login to the second database.
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(caixa, senha));
        preparaOperacoes(admin, caixa, false);
        // Past days first, 3,650 of them up to yesterday, then today's heavier one: 10 bulletins
        // of 200 movements and 30 cheques make the 2,000 movements and 300 cheques.
        geraDias(admin, "SELECT generate_series(current_date - 3650, current_date - 1, interval '1 day')", 3, 11, 5);
        geraDias(admin, "SELECT current_date", 10, 200, 30);
        db::Connection dia("bench-dia");
        dia.open(servidor(soDia));
        preparaOperacoes(dia, caixa, true);
        // On the 15th this adds 14 days before today. On the first of the month the series is
        // empty and today stands alone.
        geraDias(dia, "SELECT generate_series(date_trunc('month', current_date), current_date - 1, interval '1 day')", 3, 11, 5);
        geraDias(dia, "SELECT current_date", 10, 200, 30);
        const int ccf = ccfDeHoje(admin);
        // The function runs on the cashier's login, while the bare SQL runs on the administrator's
        // connection.
        db::Connection operador("bench-caixa");
        operador.open(servidor(banco, caixa, senha));
        db::Connection operadorDia("bench-caixa-dia");
        operadorDia.open(servidor(soDia, caixa, senha));
        std::printf("filial gerada em %.1f s; CCF de hoje %d\n", relogio.elapsed() / 1000.0, ccf);
        registra("FechaCCF/SpGeraCCF", operador, gera("F", ccf));
        // arg replaces every %1 in the statement, so all its parts look at the same CCF.
        registra("FechaCCF/SQLManual", admin, QString::fromLatin1(kSqlManual).arg(ccf));
        registra("CalculaCCF/ComHistorico", operador, gera("M", ccf));
        // The number is looked up again because each database numbers its own CCFs; the value read
        // from the full branch would not fit here.
        registra("CalculaCCF/SoODia", operadorDia, gera("M", ccfDeHoje(dia)));
        Razoes razoes;
        // Razoes is the reporter of the run and keeps the results that the two imprime calls find
        // by name. The library makes the _median rows only when a benchmark is repeated.
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("FechaCCF/SpGeraCCF_median", "FechaCCF/SQLManual_median", {1.5});
        razoes.imprime("CalculaCCF/ComHistorico_median", "CalculaCCF/SoODia_median", {1.2});
        operador.close();
        operadorDia.close();
        dia.close();
        // PostgreSQL will not drop a role that still holds privileges, and DROP OWNED clears them
        // only in the connected database, so it runs here before the connection closes.
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(caixa));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Also reached after an error. The database of the month goes first and takes the role's
    // privileges there with it, so nothing in it still refers to the role handed to the second
    // call.
    bancada::removeBanco(soDia);
    bancada::removeBanco(banco, caixa);
    benchmark::Shutdown();
    return saida;
}
