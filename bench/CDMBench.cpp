// Opening a class of 30 students whose stored averages are all stale, as the grade-average screen does it
// (the class read, then every row brought up to date in one transaction on a program user's connection), beside
// bare SQL reading the same rows under lock and writing the same values in one UPDATE (goal: at most 1.5). The
// averages are made stale again, untimed, before each run; both sides' rows are compared before timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/cdm_bench
// With RADEZE_BENCH_KEEP set the database and the program user stay, for looking at the plans.
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "classes/grades/MotorCDM.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::servidor;

constexpr int kAlunosTurma = 30;

struct Classe {
    int cur = 0, niv = 0, tur = 0;
    QString onde() const
    {
        return QStringLiteral("Num_Per = '%1' AND Cod_Cur = %2 AND Num_Niv = %3 AND Num_Tur = %4")
            .arg(GeradorFilial::kUltimoPeriodo)
            .arg(cur)
            .arg(niv)
            .arg(tur);
    }
};

QString estado(db::Connection& c, const Classe& k)
{
    db::Query q(c, "SELECT string_agg(concat_ws(' ', Cod_Alu, Not_MedPrv, Not_MF, Flg_Apr, Flg_Fec), E'\\n' "
                   "ORDER BY Cod_Alu) FROM TbMatricula WHERE " + k.onde());
    q.exec();
    q.first();
    return q.value(0).asString();
}

// The generated classes hold about a dozen students: the chosen one is filled up with students enrolled nowhere in
// the period, and every mark of the period is written again so theirs follow the same rule.
void completaTurma(db::Connection& admin, const Classe& k, int linhas)
{
    admin.execute(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, "
                                 "Flg_Mat, Pla_Pgto, Dsc_TPM, Per_Des, Flg_DatVen) "
                                 "SELECT '%1', %2, %3, %4, A.Cod_Alu, 'F', 'CTR', 'MP', 5, 'PLANO', 0, 'PA' FROM TbAlunos A "
                                 "WHERE NOT EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = '%1' AND M.Cod_Alu = A.Cod_Alu) "
                                 "ORDER BY A.Cod_Alu LIMIT %5")
                      .arg(GeradorFilial::kUltimoPeriodo)
                      .arg(k.cur)
                      .arg(k.niv)
                      .arg(k.tur)
                      .arg(kAlunosTurma - linhas));
    GeradorFilial::geraNotas(admin);
}

QString envelhece(const Classe& k)
{
    return "UPDATE TbMatricula SET Not_MedPrv = NULL, Not_MF = NULL, Flg_Apr = NULL, "
           "Flg_Fec = CASE WHEN Flg_Fec = 'MT' THEN 'MT' END WHERE " + k.onde();
}

// The bare side: the rows read under lock and the values the engine wrote, as literals in one UPDATE.
QString manual(db::Connection& c, const Classe& k)
{
    db::Query q(c, "SELECT Cod_Alu, coalesce(Not_MedPrv::text, 'NULL'), coalesce(Not_MF::text, 'NULL'), "
                   "coalesce(quote_literal(Flg_Apr), 'NULL'), coalesce(quote_literal(Flg_Fec), 'NULL') "
                   "FROM TbMatricula WHERE " + k.onde());
    q.exec();
    QStringList valores;
    while (q.next())
        valores << QStringLiteral("(%1, %2::float8, %3::float8, %4::text, %5::text)")
                       .arg(q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                            q.value(4).asString());
    return "BEGIN; SELECT Cod_Alu, Not_MPE, Not_NovMPE, Not_MPO, Not_NovMPO, Not_FE, Not_NovFE, Not_FO, Not_NovFO, "
           "Not_MedPrv, Not_MF, Flg_Apr, Flg_Fec FROM TbMatricula WHERE " + k.onde() +
           " AND Sgl_Uni = 'CTR' AND Via_HE = 'N' AND Flg_Mat <> 'PM' FOR UPDATE; "
           "UPDATE TbMatricula M SET Not_MedPrv = v.p, Not_MF = v.m, Flg_Apr = v.a, Flg_Fec = v.f FROM (VALUES " +
           valores.join(", ") + ") AS v(c, p, m, a, f) WHERE M." + QString(k.onde()).replace(" AND ", " AND M.") +
           " AND M.Cod_Alu = v.c; COMMIT;";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv, 9))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_cdm_" + pid;
    const QString usuario = "cdm_bench_" + pid;
    const QString senha = "cd" + pid;
    const bool mantem = qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP");
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        GeradorFilial::geraNotas(admin);
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(usuario, senha));
        admin.execute(QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                     "VALUES (60, 1, '%1', 'x', 'A')").arg(usuario));
        db::Query q(admin, QStringLiteral("SELECT Cod_Cur, Num_Niv, Num_Tur, count(*) FROM TbMatricula WHERE Num_Per = '%1' "
                                          "AND Sgl_Uni = 'CTR' AND Via_HE = 'N' AND Flg_Mat <> 'PM' GROUP BY 1, 2, 3 "
                                          "ORDER BY abs(count(*) - 30), 1, 2, 3 LIMIT 1")
                               .arg(GeradorFilial::kUltimoPeriodo));
        q.exec();
        q.first();
        const Classe k{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()};
        completaTurma(admin, k, q.value(3).asInt());
        db::Connection operador("bench-cdm");
        operador.open(servidor(banco, usuario, senha));
        const auto abre = [&] {
            const cdm::Turma t = cdm::Turma::Chave(GeradorFilial::kUltimoPeriodo, k.cur, k.niv, k.tur, "CTR");
            cdm::Turma lida;
            return cdm::Recalcula(operador, t, &lida);
        };
        admin.execute(envelhece(k));
        const int escritas = abre();
        const QString daTela = estado(admin, k);
        const QString sql = manual(admin, k);
        admin.execute(envelhece(k));
        admin.execute(sql);
        const QString manuais = estado(admin, k);
        std::printf("turma %d/%d/%d: %d linhas %s\n", k.cur, k.niv, k.tur, kAlunosTurma,
                    daTela == manuais && escritas > 0 ? "iguais dos dois lados" : "DIFERENTES");
        if (daTela != manuais || escritas == 0)
            throw db::DbError(QStringLiteral("a abertura e o SQL manual não deram as mesmas linhas"));
        benchmark::RegisterBenchmark("CDM/Tela", [&](benchmark::State& s) {
            for (auto _ : s) {
                s.PauseTiming();
                admin.execute(envelhece(k));
                s.ResumeTiming();
                abre();
            }
        });
        benchmark::RegisterBenchmark("CDM/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s) {
                s.PauseTiming();
                admin.execute(envelhece(k));
                s.ResumeTiming();
                admin.execute(sql);
            }
        });
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("CDM/Tela_median", "CDM/SQLManual_median", {1.5});
        operador.close();
        if (!mantem)
            admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    if (mantem)
        std::printf("banco %s e usuário %s (senha %s) mantidos\n", qPrintable(banco), qPrintable(usuario), qPrintable(senha));
    else
        bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
