// Opening the attendance sheet of a class with 45 lesson days and about 25 students, as the screen reads it (the
// header, the students, the lesson days and the absences, then every cell of the grid's marks) on a program
// user's connection, beside the bare SQL reading the same students, lesson rows and absence rows (goal: at most
// 1.5). Every class of the generated branch's last period gets 45 lesson days (every fifth of two lessons) and
// about one absence in twenty.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/diario_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "classes/diary/FichaChamada.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The lesson days and absences of every class of the last period, written as the sheet's function writes them.
void geraDiario(db::Connection& c)
{
    c.execute(QStringLiteral(
                  "INSERT INTO TbAulasDadas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul) "
                  "SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, FnHoraAula(D.Dia, D.Aulas, k) "
                  "FROM TbTurmas T CROSS JOIN LATERAL (SELECT coalesce(T.Dat_PriAul, DATE '2024-09-02') + 2 * n AS Dia, "
                  "CASE WHEN n % 5 = 4 THEN 2 ELSE 1 END AS Aulas FROM generate_series(0, 44) n) D "
                  "CROSS JOIN LATERAL generate_series(1, D.Aulas) k WHERE T.Num_Per = '%1'; "
                  "INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul) "
                  "SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Dat_Aul FROM TbMatricula M "
                  "JOIN TbAulasDadas A ON A.Num_Per = M.Num_Per AND A.Cod_Cur = M.Cod_Cur AND A.Num_Niv = M.Num_Niv "
                  "AND A.Num_Tur = M.Num_Tur WHERE M.Num_Per = '%1' AND M.Via_HE = 'N' "
                  "AND abs(hashtext(M.Cod_Alu || ' ' || A.Dat_Aul)) % 20 = 0; ANALYZE TbAulasDadas; ANALYZE TbFaltaAlu;")
                  .arg(GeradorFilial::kUltimoPeriodo));
}

// The class brought up to 25 enrolled students with students of the period's other classes.
void completaTurma(db::Connection& c, const fch::Turma& t)
{
    c.execute(QStringLiteral(
                  "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
                  "Dsc_TPM, Per_Des, Flg_DatVen) "
                  "SELECT '%1', %2, %3, %4, A.Cod_Alu, 'F', 'CTR', 'MP', 5, 'PLANO', 0, 'PA' "
                  "FROM (SELECT DISTINCT Cod_Alu FROM TbMatricula WHERE Num_Per = '%1' AND Cod_Alu NOT IN "
                  "(SELECT Cod_Alu FROM TbMatricula WHERE Num_Per = '%1' AND Cod_Cur = %2 AND Num_Niv = %3 AND Num_Tur = %4) "
                  "ORDER BY 1 LIMIT greatest(0, 25 - (SELECT count(*) FROM TbMatricula WHERE Num_Per = '%1' AND Cod_Cur = %2 "
                  "AND Num_Niv = %3 AND Num_Tur = %4 AND Flg_Mat IN ('MP', 'MD', 'TR', 'MT')))) A")
                  .arg(t.numPer)
                  .arg(t.codCur)
                  .arg(t.numNiv)
                  .arg(t.numTur));
}

// The sheet as the screen opens it: the header with the students, the lesson days and the absences, then the
// marks of every student on every day.
int abre(db::Connection& c, const fch::Turma& t)
{
    const fch::Ficha f = fch::Le(c, t, "CTR", "N");
    int faltas = f.cabecalho ? 0 : -1;
    for (int a = 0; a < f.alunos.size(); ++a)
        for (int d = 0; d < f.dias.size(); ++d)
            faltas += int(f.Marcas(a, d).count(QLatin1Char('F')));
    return faltas;
}

// The bare side: the same students, lesson rows and absence rows, read to the end.
int manual(db::Connection& c, const fch::Turma& t)
{
    const QString onde = QStringLiteral("Num_Per = '%1' AND Cod_Cur = %2 AND Num_Niv = %3 AND Num_Tur = %4")
                             .arg(t.numPer)
                             .arg(t.codCur)
                             .arg(t.numNiv)
                             .arg(t.numTur);
    int linhas = 0;
    for (const QString& sql :
         {"SELECT A.Cod_Alu, A.Nom_Alu, M.Flg_Mat, M.Not_MPO, M.Not_MPE, M.Num_Fal, M.Cod_Coe FROM TbAlunos A JOIN "
          "TbMatricula M ON M.Cod_Alu = A.Cod_Alu WHERE M." + QString(onde).replace(" AND ", " AND M.") +
              " AND M.Sgl_Uni = 'CTR' AND M.Via_HE = 'N' AND M.Flg_Mat IN ('MP', 'MD', 'TR', 'MT') ORDER BY A.Nom_Alu",
          "SELECT Dat_Aul FROM TbAulasDadas WHERE " + onde, "SELECT Cod_Alu, Dat_Aul FROM TbFaltaAlu WHERE " + onde}) {
        db::Query q(c, sql);
        q.exec();
        while (q.next())
            ++linhas;
    }
    return linhas;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_diario_" + pid;
    const QString usuario = "diario_bench_" + pid;
    const QString senha = "fc" + pid;
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(bancada::servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(bancada::servidor(banco));
        GeradorFilial::gera(admin, 7);
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(usuario, senha));
        admin.execute(QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                     "VALUES (61, 1, '%1', 'x', 'A')").arg(usuario));
        db::Query q(admin, QStringLiteral("SELECT Cod_Cur, Num_Niv, Num_Tur, count(*) FROM TbMatricula WHERE Num_Per = '%1' "
                                          "AND Sgl_Uni = 'CTR' AND Via_HE = 'N' AND Flg_Mat IN ('MP', 'MD', 'TR', 'MT') "
                                          "GROUP BY 1, 2, 3 ORDER BY count(*) DESC, 1, 2, 3 LIMIT 1")
                               .arg(GeradorFilial::kUltimoPeriodo));
        q.exec();
        q.first();
        const fch::Turma t{GeradorFilial::kUltimoPeriodo, q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()};
        completaTurma(admin, t);
        geraDiario(admin);
        db::Connection operador("bench-fch");
        operador.open(bancada::servidor(banco, usuario, senha));
        std::printf("turma %d/%d/%d: %d alunos, %d faltas na grade, %d linhas lidas pelo SQL manual\n", t.codCur,
                    t.numNiv, t.numTur, int(fch::Le(operador, t, "CTR", "N").alunos.size()), abre(operador, t),
                    manual(operador, t));
        benchmark::RegisterBenchmark("FCH/Tela", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(abre(operador, t));
        });
        benchmark::RegisterBenchmark("FCH/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(manual(operador, t));
        });
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("FCH/Tela_median", "FCH/SQLManual_median", {1.5});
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
