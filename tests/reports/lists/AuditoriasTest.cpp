/*
 * Checks the audits of enrolment locks and of transfers, each through its queries and then through
 * its screens. The lock data places records around a day's boundary and in another branch, with a
 * removed user and a missing reason. The transfer fixture builds on that data and adds enrolments
 * and transfers of both the regular periods and the course line, which is kept under period 9999/9
 * and filtered by year. Queries run on the logged-in user's connection, so the login is part of
 * the setup.
 */
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/Auditorias.h"
#include "reports/lists/TFrmAudTM.h"
#include "reports/lists/TFrmAudTr.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

// Period 2026/1 with ANA (locked on the 10th in the afternoon, then re-enrolled), BETO (locked at midnight
// starting the 11th by a user since removed) and CAIO (locked, of another branch) in ADU1.1.
class AuditoriasTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/2', '2025-08-01', '2025-12-10'), "
            "('2026/1', '2026-02-01', '2026-06-30')");
        // Not used by the lock tests: this is the class for BETO's earlier enrolment, which the
        // transfer fixture adds.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2025/2', 1, 1, 1, '24', 'CTR', 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'OUT', 'A')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N'), ('2026/1', 1, 1, 1, 2, 'CTR', 'MT', 'N'), "
            "('2026/1', 1, 1, 1, 3, 'OUT', 'MT', 'N')");
        // Created before the lock rows because ANA's looks up its code by name; the login itself
        // waits until the data is in place.
        const QString usuario = criaUsuario("AUDTM", "SENHA12", {"MitAudTraMat"});
        // The three rows differ on purpose. ANA's has a reason text and an existing user, BETO's
        // has no text and a user code that matches nobody, and CAIO's has neither a user nor a
        // last class date.
        sql(QStringLiteral("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dat_UltAul, Flg_Jtf, "
                           "Dsc_Mot, Cod_Usu) VALUES "
                           "('2026/1', 1, 1, 1, 1, '2026-03-10 15:00', '2026-03-09', 'O', 'MUDOU DE CIDADE', "
                           "(SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1')), "
                           "('2026/1', 1, 1, 1, 2, '2026-03-11 00:00', '2026-03-04', 'A', NULL, 9999), "
                           "('2026/1', 1, 1, 1, 3, '2026-03-05 09:00', NULL, 'A', NULL, NULL)")
                .arg(usuario));
        entraComo(usuario);
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }

    // Keeps the order of the query, so the same comparison checks both who is listed and how the
    // list is sorted.
    static QString nomes(const QList<listas::LinhaFTM>& linhas)
    {
        QStringList n;
        for (const listas::LinhaFTM& l : linhas)
            n << l.Nom_Alu;
        return n.join(", ");
    }
};

TEST_F(AuditoriasTest, TheLockIntervalEndsWithTheEndDay)
{
    db::Connection& c = App::instance().DtbRADEZE();
    const auto d = [](int dia) { return QDate(2026, 3, dia); };
    // The end day counts whole: ANA's lock at 15:00 on the 10th is in, while BETO's at 00:00 on
    // the 11th is already the next day. An empty date leaves that side of the interval open.
    EXPECT_EQ(nomes(listas::QryAudFTM(c, "2026/1", {}, d(10), false)), "ANA SOUZA, CAIO");  // not the midnight lock
    EXPECT_EQ(nomes(listas::QryAudFTM(c, "2026/1", {}, d(11), false)), "ANA SOUZA, BETO LIMA, CAIO");
    // The start day is included from its first instant, so the midnight lock of the 11th belongs
    // to it.
    EXPECT_EQ(nomes(listas::QryAudFTM(c, "2026/1", d(11), {}, false)), "BETO LIMA");
    // The last argument asks for order of lock date: the 5th, the 10th, the 11th. The calls above,
    // with false, come out by name.
    EXPECT_EQ(nomes(listas::QryAudFTM(c, "2026/1", {}, {}, true)), "CAIO, ANA SOUZA, BETO LIMA");

    const QList<listas::LinhaFTM> todas = listas::QryAudFTM(c, "2026/1", {}, {}, false);
    EXPECT_EQ(todas.at(0).Flg_Mat, "MP");  // the current status
    EXPECT_EQ(todas.at(0).Justificativa, "MUDOU DE CIDADE");
    EXPECT_EQ(todas.at(0).UltAula, "09/03/2026");
    EXPECT_FALSE(todas.at(0).Nom_Usu.isEmpty());
    // With no reason text, code A is spelled out as "Abandono"; ANA's row, with code O, shows the
    // text typed for it.
    EXPECT_EQ(todas.at(1).Justificativa, "Abandono");
    EXPECT_EQ(todas.at(1).Nom_Usu, "");  // the user no longer exists
    // BETO and CAIO both have status MT, but CAIO's enrolment is of branch OUT. The list of locks
    // has no such limit and shows him.
    EXPECT_EQ(listas::QryQtdMT(c, "2026/1"), 1);  // the own branch's only
}

TEST_F(AuditoriasTest, TheLockAuditScreenReadsOnlyValidDates)
{
    TFrmAudTM f;
    EXPECT_EQ(f.GrdFTM->rowCount(), 3);
    EXPECT_EQ(f.LbQtdMT->text(), u"Quantidade de alunos MT no período: 1");
    f.EdtDatFim->setText("10/03/202");  // incomplete: nothing read
    EXPECT_EQ(f.GrdFTM->rowCount(), 3);
    f.EdtDatFim->setText("10/03/2026");
    EXPECT_EQ(f.GrdFTM->rowCount(), 2);
    // A complete but impossible date raises the message and leaves the previous two rows, where
    // the incomplete one above was passed over silently.
    f.EdtDatIni->setText("31/02/2026");
    EXPECT_EQ(prompts.texts(), QStringList{u"Data inválida."_qs});
    EXPECT_EQ(f.GrdFTM->rowCount(), 2);
    // Both ends are emptied so that the chronological order is checked on the three locks again.
    f.EdtDatIni->clear();
    f.EdtDatFim->clear();
    f.RbtOrdCrono->setChecked(true);
    ASSERT_EQ(f.Linhas().size(), 3);
    EXPECT_EQ(f.GrdFTM->item(0, 1)->text(), "CAIO");
    const QStringList t = f.ModeloImpressao()->pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"AUDITORIA DE TRANCAMENTO DE MATRÍCULAS"));
    EXPECT_TRUE(t.contains(u"Justificativa: MUDOU DE CIDADE"));

    // The course line has no locks in this data, so the grid empties; the class column becomes a
    // level and the label speaks of the course instead of the period.
    f.RbtLirvane->setChecked(true);
    EXPECT_EQ(f.GrdFTM->rowCount(), 0);
    EXPECT_EQ(f.GrdFTM->horizontalHeaderItem(3)->text(), u"Nível");
    EXPECT_EQ(f.LbQtdMT->text(), u"Quantidade de alunos MT no curso: 0");
}

// ANA sent to another unit (her only earlier enrolment of the language was in the course line: new), BETO sent
// too (an earlier regular enrolment: not new); DORA received in 2026, EDU received with an enrolment of 2025.
class TransferenciasTest : public AuditoriasTest {
protected:
    // Extends the lock data, whose students, classes and login it needs, so the base setup runs
    // first.
    void SetUp() override
    {
        AuditoriasTest::SetUp();
        matriculaLV(1, 1);
        // The helper enrols ANA under 9999/9; moving the row to 2025/3 makes it earlier than her
        // transfer while it remains a course-line enrolment.
        sql("UPDATE TbMatricula SET Num_Per = '2025/3' WHERE Cod_Alu = 1 AND Num_Per = '9999/9'");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
            "('2025/2', 1, 1, 1, 2, 'CTR', 'MP', 'N')");
        // The two destinations cover both ways of showing a period: 2026/2 reads "2/2026", while
        // 9999/9, the course line, reads "-".
        sql("INSERT INTO TbTROU (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Trf, Sgl_UniDst, Num_PerDst) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-03-20 10:00', 'SUL', '2026/2'), "
            "('2026/1', 1, 1, 1, 2, '2026-03-21 10:00', 'NOR', '9999/9')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (4, 'DORA', 'F', 'CTR', 'A'), "
            "(5, 'EDU', 'M', 'CTR', 'A')");
        // DORA and EDU differ in the year of creation, which is what the year filter looks at.
        // DORA's third row, in 2026/1, has Via_HE set and must not count as a reception.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Sgl_UniAnt, "
            "Dat_Cri) VALUES ('9999/9', 50, 1, 1, 4, 'CTR', 'MP', 'N', 'SUL', '2026-01-05'), "
            "('9999/9', 50, 2, 1, 5, 'CTR', 'MP', 'N', 'SUL', '2025-12-20'), "
            "('2026/1', 1, 1, 1, 4, 'CTR', 'MP', 'S', 'SUL', '2026-01-05')");
        sql("INSERT INTO TbFTT (Num_Per, Cod_Alu, Cod_CurOri, Num_NivOri, Num_TurOri, Cod_CurDst, Num_NivDst, Num_TurDst, "
            "Dat_Cri) VALUES ('2026/1', 1, 50, 1, 1, 1, 1, 1, '2026-02-10 08:00'), "
            "('9999/9', 4, 50, 1, 1, 50, 2, 1, '2025-06-01 08:00')");
    }
};

TEST_F(TransferenciasTest, SentReceivedAndInsideTheBranch)
{
    db::Connection& c = App::instance().DtbRADEZE();
    // A null year means no year filter. With 2025 below, the same period gives nothing, since both
    // students were sent in March 2026.
    const QList<listas::LinhaTROU> env = listas::QryTrouEnv(c, "2026/1", std::nullopt);
    ASSERT_EQ(env.size(), 2);
    // Tipo tells whether the student is new: SIM for ANA, NÃO for BETO.
    EXPECT_EQ(QStringList({env.at(0).Nom_Alu, env.at(0).Unidade, env.at(0).PeriodoDestino, env.at(0).Tipo}).join('|'),
              u"ANA SOUZA|SUL|2/2026|SIM");
    EXPECT_EQ(QStringList({env.at(1).PeriodoDestino, env.at(1).Tipo, env.at(1).Flg_Mat}).join('|'), u"-|NÃO|MT");
    EXPECT_EQ(listas::QryTrouEnv(c, "2026/1", 2025).size(), 0);

    EXPECT_TRUE(listas::QryTrouRec(c, "2026/1", std::nullopt).isEmpty());  // a history row is no reception
    const QList<listas::LinhaTROU> rec = listas::QryTrouRec(c, "9999/9", 2026);
    ASSERT_EQ(rec.size(), 1);  // EDU's enrolment was created in 2025
    EXPECT_EQ(rec.at(0).Nom_Alu, "DORA");
    EXPECT_EQ(rec.at(0).SGL_TUR, "LV1");
    EXPECT_EQ(listas::QryTrouRec(c, "9999/9", std::nullopt).size(), 2);

    const QList<listas::LinhaFTT> ftt = listas::QryFTT(c, "2026/1", std::nullopt);
    ASSERT_EQ(ftt.size(), 1);
    // Under a regular period a course-line class keeps its class number, "LV1.1"; under 9999/9 the
    // level alone is shown, "LV2".
    EXPECT_EQ(ftt.at(0).Tur_Ori + " > " + ftt.at(0).Tur_Dst, "LV1.1 > ADU1.1");
    EXPECT_EQ(listas::QryFTT(c, "9999/9", std::nullopt).at(0).Tur_Dst, "LV2");
    EXPECT_TRUE(listas::QryFTT(c, "9999/9", 2026).isEmpty());
}

TEST_F(TransferenciasTest, TheScreensFollowTheCourseLineAndItsYear)
{
    TFrmAudTrTrou f;
    EXPECT_FALSE(f.SpeAno->isEnabled());
    EXPECT_EQ(f.LbQtdTrouEnv->text(), "Quantidade total de TROU enviadas: 2");
    EXPECT_EQ(f.LbQtdTrouRec->text(), "Quantidade total de TROU recebidas: 0");
    EXPECT_EQ(f.GrdTrouEnv->item(0, 8)->text(), "SIM");
    const QStringList t = f.ModeloEnviadas()->pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"AUDITORIA DE TRANSFERÊNCIAS - TROU ENVIADAS"));
    EXPECT_TRUE(t.contains(u"Quantidade total de TROU enviadas: 2"));
    f.RbtLirvane->setChecked(true);
    EXPECT_TRUE(f.SpeAno->isEnabled());
    // Set explicitly so that the expected count does not rest on the year the screen opens with.
    // 2026 leaves DORA and 2025 leaves EDU, so the name is checked as well as the count, which is
    // 1 both times.
    f.SpeAno->setValue(2026);
    EXPECT_EQ(f.LbQtdTrouRec->text(), "Quantidade total de TROU recebidas: 1");
    EXPECT_EQ(f.GrdTrouRec->horizontalHeaderItem(4)->text(), u"Nível");
    f.SpeAno->setValue(2025);
    EXPECT_EQ(f.LbQtdTrouRec->text(), "Quantidade total de TROU recebidas: 1");
    EXPECT_EQ(f.GrdTrouRec->item(0, 1)->text(), "EDU");

    TFrmAudTrMesmaUni m;
    EXPECT_EQ(m.LbQtdFTT->text(), u"Quantidade total de transferências na mesma unidade: 1");
    m.RbtLirvane->setChecked(true);
    // DORA's move from level 1 to level 2 was created in June 2025, so it appears only under that
    // year.
    m.SpeAno->setValue(2025);
    EXPECT_EQ(m.GrdFTT->horizontalHeaderItem(2)->text(), u"Nível origem");
    EXPECT_EQ(m.GrdFTT->item(0, 3)->text(), "LV2");
}
