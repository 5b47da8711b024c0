#include "core/data/UtilitBD.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/Recusa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QThread>
#include <gtest/gtest.h>

using cdm::Nota;

TEST(MotorCDM, MarksReadWithEitherSeparator)
{
    const struct {
        const char* texto;
        bool ok;
        Nota valor;
    } casos[] = {{"7,5", true, 7.5}, {"7.5", true, 7.5}, {" 10 ", true, 10}, {"", true, std::nullopt},
                 {",5", true, 0.5},  {"1.234,5", false, {}}, {"7,5,1", false, {}}, {"abc", false, {}}, {"12.5", true, 12.5}};
    for (const auto& c : casos) {
        Nota n = -99.0;
        ASSERT_EQ(cdm::LeNota(c.texto, &n), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(n, c.valor) << c.texto;
        }
    }
}

TEST(MotorCDM, KindAndEffectiveMark)
{
    EXPECT_EQ(cdm::TipoDoCurso("QVAACS"), cdm::Tipo::AACS);
    EXPECT_EQ(cdm::TipoDoCurso("qvdd "), cdm::Tipo::DD);
    EXPECT_EQ(cdm::TipoDoCurso("QVLG"), cdm::Tipo::LG);
    EXPECT_EQ(cdm::TipoDoCurso("ADU"), cdm::Tipo::Regular);
    EXPECT_EQ(cdm::NotaEfetiva(5, 7), 7);
    EXPECT_EQ(cdm::NotaEfetiva(std::nullopt, 7), 7);
    EXPECT_EQ(cdm::NotaEfetiva(8, std::nullopt), 8);
    EXPECT_EQ(cdm::NotaEfetiva(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(cdm::MediaTrabalhos({6, 8, 7}), 7);
    EXPECT_EQ(cdm::MediaTrabalhos({6, std::nullopt, 7, 9}), std::nullopt);
}

TEST(MotorCDM, TheFormulaNamesComeFromItsParser)
{
    cdm::Turma t;
    t.DefineFormula("ADU", 6, "(MPE + FE) / 2");
    EXPECT_TRUE(t.ProvaNaFormula("Not_MPE"));
    EXPECT_TRUE(t.ProvaNaFormula("NOT_NOVFE"));
    EXPECT_FALSE(t.ProvaNaFormula("NOT_MPO"));
    EXPECT_THROW(NomesDaFormula("MPEX"), db::DbError);
}

class MotorCDMTest : public GradesTest {};

TEST_F(MotorCDMTest, TypedMarksOfARegularClass)
{
    matricula(1, 1, 1, "Not_MPE = 4");
    matricula(2, 1, 1, "Not_MPE = 3");
    matricula(3, 1, 1, "Not_MPE = 5");
    const cdm::Turma t = turma(1);
    // MPE 4 fails but MPE + FE >= 12 compensates; MPE 3 does not.
    cdm::GravaNota(*adminConnection, t, 1, "NOT_FE", 8.0);
    cdm::GravaNota(*adminConnection, t, 2, "Not_FE", 8.0);
    EXPECT_EQ(resultado(1, 1), "- 6 6 A APR");
    EXPECT_EQ(resultado(2, 1), "- 5.5 5.5 R -");
    // The retake counts when larger; alone it counts as well.
    cdm::GravaNota(*adminConnection, t, 3, "Not_NovMPE", 7.0);
    cdm::GravaNota(*adminConnection, t, 3, "Not_FE", 7.0);
    EXPECT_EQ(resultado(3, 1), "- 7 7 A APR");
    // -1 (and -1.5) clear, below -1 writes nothing.
    EXPECT_FALSE(cdm::GravaNotaDigitada(*adminConnection, t, 2, "Not_FE", -2));
    EXPECT_EQ(resultado(2, 1), "- 5.5 5.5 R -");
    EXPECT_TRUE(cdm::GravaNotaDigitada(*adminConnection, t, 2, "Not_FE", -1.5));
    EXPECT_EQ(um("SELECT Not_FE, Not_MPE FROM TbMatricula WHERE Cod_Alu = 2"), "- 3");
    EXPECT_EQ(resultado(2, 1), "- - - - -");
    // A column outside the kind's list is refused.
    EXPECT_THROW(cdm::GravaNota(*adminConnection, t, 2, "Not_MF", 10.0), db::DbError);
    EXPECT_THROW(cdm::GravaNota(*adminConnection, t, 2, "Not_DID; DROP TABLE TbMatricula", 1.0), db::DbError);
}

TEST_F(MotorCDMTest, StatusRulesAreCheckedOnTheStoredRow)
{
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8, Flg_Fec = 'APR', Flg_Apr = 'A', Not_MF = 8");
    matricula(2, 1, 1, "Not_MPE = 5");
    const cdm::Turma t = turma(1);
    for (const char* coluna : {"Not_FE", "Flg_Fec"}) {
        try {
            cdm::GravaNota(*adminConnection, t, 1, coluna, coluna[0] == 'F' ? QVariant("CR") : QVariant(2.0));
            ADD_FAILURE() << coluna;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), "Alteração não permitida para status APR.");
        }
    }
    // A status chosen stays; "REPR" keeps the marks but not the status list.
    cdm::GravaNota(*adminConnection, t, 2, "Flg_Fec", "2a.CH");
    cdm::GravaNota(*adminConnection, t, 2, "Not_FE", 2.0);
    EXPECT_EQ(resultado(2, 1), "- 3.5 3.5 R 2a.CH");
    cdm::GravaNota(*adminConnection, t, 2, "Flg_Fec", "REPR");
    EXPECT_THROW(cdm::GravaNota(*adminConnection, t, 2, "Not_FE", 2.0), db::DbError);
    cdm::GravaNota(*adminConnection, t, 2, "Flg_Fec", "NMPE");
    EXPECT_EQ(um("SELECT Flg_Fec, Not_FE FROM TbMatricula WHERE Cod_Alu = 2"), "NMPE 2");
    // An approving mark closes the row whatever status it had.
    cdm::GravaNota(*adminConnection, t, 2, "Not_NovMPE", 8.0);
    EXPECT_EQ(resultado(2, 1), "- 5 5 R NMPE");
    cdm::GravaNota(*adminConnection, t, 2, "Not_FE", 9.0);
    EXPECT_EQ(resultado(2, 1), "- 8.5 8.5 A APR");
}

TEST_F(MotorCDMTest, TessivanKinds)
{
    matricula(1, 24, 1, "Not_ILP = 8, Not_ASS = 8, Not_ClassPart = 8, Not_MPE = 8");
    matricula(2, 23, 1, "Not_CompAR = 7, Not_LGP = 8, Not_MPE = 6");
    matricula(3, 22, 1);
    matricula(4, 22, 1);
    const cdm::Turma aacs = turma(24), lg = turma(23), dd = turma(22);
    // A work mark missing: no work average, no verdict, no final average.
    cdm::GravaNota(*adminConnection, aacs, 1, "Not_FE", 9.0);
    EXPECT_EQ(resultado(1, 24), "- 8.5 - - -");
    cdm::GravaNota(*adminConnection, aacs, 1, "Not_TermPaper", 4.0);
    EXPECT_EQ(resultado(1, 24), "7 8.5 8 A APR");
    cdm::GravaNota(*adminConnection, lg, 2, "Not_ClassPart", 6.0);
    cdm::GravaNota(*adminConnection, lg, 2, "Not_FE", 5.0);
    EXPECT_EQ(resultado(2, 23), "7 5.5 6 R -");
    // Kind 2: the pass mark itself approves; a status chosen keeps the average of the stored mark.
    cdm::GravaNota(*adminConnection, dd, 3, "Not_DID", 6.0);
    EXPECT_EQ(resultado(3, 22), "- - 6 A APR");
    cdm::GravaNota(*adminConnection, dd, 4, "Not_DID", 5.0);
    cdm::GravaNota(*adminConnection, dd, 4, "Flg_Fec", "CR");
    EXPECT_EQ(resultado(4, 22), "- - 5 R CR");
}

TEST_F(MotorCDMTest, RecomputeOnOpening)
{
    // Stale rows: each status with marks that now give "A" (MPE 8, FE 8) or lost a mark.
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8");                                                   // open
    matricula(2, 1, 1, "Not_MPE = 8, Not_FE = 8, Flg_Fec = 'REPR', Flg_Apr = 'R', Not_MF = 4");       // REPR
    matricula(3, 1, 1, "Not_MPE = 8, Not_FE = 8, Flg_Fec = 'MT', Not_MedPrv = 1");                    // MT
    matricula(4, 1, 1, "Not_MPE = 8, Flg_Fec = 'APR', Flg_Apr = 'A', Not_MF = 9, Not_MedPrv = 9");    // APR lost FE
    const cdm::Turma t = turma(1);
    EXPECT_EQ(cdm::Recalcula(*adminConnection, t), 3);
    EXPECT_EQ(resultado(1, 1), "- 8 8 A APR");
    EXPECT_EQ(resultado(2, 1), "- 8 4 R REPR");
    EXPECT_EQ(resultado(3, 1), "- 1 - - MT");
    EXPECT_EQ(resultado(4, 1), "- - - - -");
    // Nothing stale: nothing written.
    EXPECT_EQ(cdm::Recalcula(*adminConnection, t), 0);
    // An "APR" row keeps its closing and final average; only the partial averages follow a changed formula.
    sql("UPDATE TbCDM SET Dsc_CDM = 'MPE' WHERE Cod_CDM = 1");
    sql("UPDATE TbMatricula SET Not_MPE = 10 WHERE Cod_Alu = 1");
    EXPECT_EQ(cdm::Recalcula(*adminConnection, turma(1)), 2);
    EXPECT_EQ(resultado(1, 1), "- 10 8 A APR");
    EXPECT_EQ(resultado(4, 1), "- 8 8 A APR");
    // A status the user chose stays, the verdict follows the marks.
    matricula(1, 1, 2, "Not_MPE = 7, Not_MPO = 7, Not_FE = 7, Not_FO = 7, Flg_Fec = 'NFO'");
    cdm::Recalcula(*adminConnection, turma(1, 2));
    EXPECT_EQ(resultado(1, 1, 2), "- 7 7 A NFO");
}

TEST_F(MotorCDMTest, ARefusedFormulaWritesNothing)
{
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8");
    matricula(2, 1, 1, "Not_MPE = 8, Not_FE = 0");
    for (const char* formula : {"(mpe+fe)/2", "(MPE+NOTA)/2", "(SELECT 1)", "MPE; UPDATE TbMatricula SET Not_MF = 0"}) {
        sql(QStringLiteral("UPDATE TbCDM SET Dsc_CDM = '%1' WHERE Cod_CDM = 1").arg(formula));
        const cdm::Turma t = turma(1);
        EXPECT_TRUE(t.erroFormula.contains(formula)) << formula;
        EXPECT_THROW(cdm::Recalcula(*adminConnection, t), db::DbError) << formula;
        EXPECT_THROW(cdm::GravaNota(*adminConnection, t, 1, "Not_FO", 5.0), db::DbError) << formula;
    }
    // A division by zero in the second row rolls back the first one's write.
    sql("UPDATE TbCDM SET Dsc_CDM = 'MPE / FE' WHERE Cod_CDM = 1");
    try {
        cdm::Recalcula(*adminConnection, turma(1));
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("MPE / FE"));
    }
    EXPECT_EQ(um("SELECT string_agg(coalesce(Not_MF::text, '-') || coalesce(Flg_Fec, '-'), ' ' ORDER BY Cod_Alu) "
                 "FROM TbMatricula"),
              "-- --");
}

// The recompute is the grade sheet's own: a user without its right is refused with nothing written, and a row of
// another branch in the class is written neither by an opening nor when its key and version go to the write itself.
TEST_F(MotorCDMTest, TheRecomputeIsTheGradeSheetsOwn)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, Raz_Soc, Cod_Cnt, Cod_Emp) "
        "VALUES ('OUT', 'UNIDADE OUTRA', 'ESCOLA OUTRA LTDA', '124', '003')");
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8");
    matricula(2, 1, 1, "Not_MPE = 8, Not_FE = 8, Sgl_Uni = 'OUT'");
    db::Connection& caixa = usuario("CXCDM", {"MitOpeCxa"});
    EXPECT_EQ(testsupport::recusa([&] { cdm::Recalcula(caixa, turma(1)); }),
              "42501 Usuário sem permissão para esta operação.");
    // A login whose row is inactive (its group holds the right) or missing is no administrator.
    for (const auto& [base, semLinha] : {std::pair{"CDMINA", false}, std::pair{"CDMSEM", true}}) {
        db::Connection& c = sessao(createUser(base, "SENHA12", "I", semLinha));
        EXPECT_EQ(testsupport::recusa([&] { cdm::Recalcula(c, turma(1)); }),
                  "42501 Usuário inativo ou não cadastrado no sistema.") << base;
    }
    EXPECT_EQ(resultado(1, 1), "- - - - -");
    db::Connection& notas = usuario("CDMREC", {"MitOpeCDM"});
    EXPECT_EQ(cdm::Recalcula(notas, turma(1)), 1);
    EXPECT_EQ(resultado(1, 1), "- 8 8 A APR");
    const QString versao = um("SELECT xmin FROM TbMatricula WHERE Cod_Alu = 2");
    const QSqlRecord escritas = notas.execParams("SELECT dbo.SpGravaMediasCDM('2026/1', 1, 1, 1, '{2}', '{NULL}', '{9}', "
                                                 "'{9}', '{A}', '{APR}', $1)",
                                                 {"{" + versao + "}"});
    EXPECT_EQ(escritas.value(0).toInt(), 0);
    EXPECT_EQ(resultado(2, 1), "- - - - -");
    // An average that is no number is refused, sent to the write or to the table itself.
    const QString minha = "{" + um("SELECT xmin FROM TbMatricula WHERE Cod_Alu = 1") + "}";
    for (const char* media : {"NaN", "Infinity"})
        EXPECT_TRUE(testsupport::recusa([&] {
                        notas.execParams("SELECT dbo.SpGravaMediasCDM('2026/1', 1, 1, 1, '{1}', '{NULL}', '{9}', $1, "
                                         "'{A}', '{APR}', $2)",
                                         {QStringLiteral("{%1}").arg(media), minha});
                    }).startsWith("23514")) << media;
    EXPECT_TRUE(testsupport::recusa([&] { notas.execute("UPDATE TbMatricula SET Not_MPE = 'NaN' WHERE Cod_Alu = 1"); })
                    .startsWith("23514"));
    EXPECT_EQ(resultado(1, 1), "- 8 8 A APR");
}

// A mark keeps its course's scale whoever writes it.
TEST_F(MotorCDMTest, MarksKeepTheirScale)
{
    matricula(1, 1, 1, "Not_MPE = 8, Not_FE = 8");
    db::Connection& notas = usuario("CDMESC", {"MitOpeCDM", "MitOpeFCE"});
    for (const char* nota : {"10.01", "-0.5", "'NaN'", "'-Infinity'"})
        EXPECT_TRUE(testsupport::recusa([&] {
                        notas.execute(QStringLiteral("UPDATE TbMatricula SET Not_FE = %1 WHERE Cod_Alu = 1").arg(nota));
                    }).startsWith("23514")) << nota;
    EXPECT_EQ(testsupport::recusa([&] { cdm::GravaNota(notas, turma(notas, 1), 1, "Not_FE", 11.0); }),
              "23514 Nota fora da escala do curso: de 0 a 10.");
    // A row written with its marks, as a history row is, whether only the last mark or the first is out of scale.
    for (const char* marcas : {"NULL, 10.5", "10.5, NULL"})
        EXPECT_EQ(testsupport::recusa([&] {
                      sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, "
                                         "Flg_Mat, Via_HE, Not_MPE, Not_CCLSOra) VALUES ('2026/1', 1, 1, 1, 2, 'CTR', 'PM', "
                                         "'S', %1)").arg(marcas));
                  }),
                  "23514 Nota fora da escala do curso: de 0 a 10.")
            << marcas;
    EXPECT_TRUE(testsupport::recusa([&] {
                    notas.execute("INSERT INTO TbFCE (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_TipLic, Num_Lic, "
                                  "Not_Lic) VALUES ('2026/1', 1, 1, 1, 1, 'E', 1, 12)");
                }).startsWith("23514"));
    cdm::GravaNota(notas, turma(notas, 1), 1, "Not_FE", 10.0);
    EXPECT_EQ(resultado(1, 1), "- 9 9 A APR");
}

TEST_F(MotorCDMTest, TwoWorkstations)
{
    matricula(1, 1, 1);
    matricula(2, 1, 1, "Not_MPE = 5");
    db::Connection& a = usuario("NOTASA", {"MitOpeCDM"});
    db::Connection& b = usuario("NOTASB", {"MitOpeCDM"});
    const cdm::Turma ta = turma(a, 1), tb = turma(b, 1);
    cdm::GravaNota(a, ta, 1, "Not_MPE", 7.0);
    cdm::GravaNota(b, tb, 1, "Not_FE", 9.0);
    EXPECT_EQ(resultado(1, 1), "- 8 8 A APR");
    // Locked elsewhere after this window read it: refused, nothing written.
    sql("UPDATE TbMatricula SET Flg_Fec = 'MT' WHERE Cod_Alu = 2");
    try {
        cdm::GravaNota(a, ta, 2, "Not_FE", 9.0);
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Alteração não permitida para status MT.");
    }
    EXPECT_THROW(cdm::GravaNota(b, tb, 2, "Flg_Fec", "CR"), db::DbError);
    EXPECT_EQ(um("SELECT Not_FE, Flg_Fec FROM TbMatricula WHERE Cod_Alu = 2"), "- MT");
}

TEST_F(MotorCDMTest, NoFormulaTextReachesTheServer)
{
    // Every statement of the user's sessions goes to the server's log, beside the cluster's data folder.
    const QString marca = "(MPE + FE) / 2.000173";
    sql(QStringLiteral("UPDATE TbCDM SET Dsc_CDM = '%1' WHERE Cod_CDM = 1").arg(marca));
    matricula(1, 1, 1, "Not_MPE = 8");
    const QString nome = criaUsuario("LOGCDM", "SENHA12", {"MitOpeCDM"});
    sql(QStringLiteral("ALTER ROLE \"%1\" SET log_statement = 'all'").arg(nome));
    db::Connection& u = sessao(nome);
    const QString log = QFileInfo(um("SELECT current_setting('data_directory')")).dir().filePath("server.log");
    QFile arquivo(log);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << log.toStdString();
    arquivo.seek(arquivo.size());
    const cdm::Turma t = turma(u, 1);
    cdm::GravaNota(u, t, 1, "Not_FE", 9.0);
    cdm::Recalcula(u, t);
    u.execute("SELECT 'fim do registro'");
    QByteArray novo;
    for (int i = 0; i < 50 && !novo.contains("fim do registro"); ++i) {
        QThread::msleep(20);
        novo += arquivo.readAll();
    }
    ASSERT_TRUE(novo.contains("TbMatricula")) << novo.toStdString();
    EXPECT_FALSE(novo.contains("2.000173")) << novo.toStdString();
    EXPECT_TRUE(resultado(1, 1).startsWith("- 8.5 8.4992")) << resultado(1, 1).toStdString();
}
