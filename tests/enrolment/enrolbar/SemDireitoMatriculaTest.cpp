// Enrolling, cancelling a pre-enrolment, changing a plan and an instalment's due date are the enrolment bar's work
// (cancelling also the re-enrolment and pre-enrolment controls'): from psql a user without those rights does none.
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

namespace {

class SemDireitoMatriculaTest : public EnrolmentTest {
protected:
    // Students 1 and 2 pre-enrolled in ABC1 class 2 on plan 3.
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        matricula(1, 1, 2, "PM", 3);
        matricula(2, 1, 2, "PM", 3);
    }

    QString estado()
    {
        return parcelas(1) + " " + um("SELECT coalesce(string_agg(M.Cod_Alu || btrim(M.Flg_Mat) || M.Pla_Pgto || '/' || "
                  "(SELECT count(*) FROM TbFF F WHERE F.Cod_Alu = M.Cod_Alu), ' ' ORDER BY M.Cod_Alu), '-') "
                  "FROM TbMatricula M") +
               " " + vagas(1, 2);
    }

    QString recusa(db::Connection& c, const QString& comando)
    {
        return testsupport::recusa([&] { c.execute(comando); });
    }
};

const QString kCancela = QStringLiteral("SELECT SpDelPreMatricula('2026/1', 1, 1, 2, 1, true)");
const QString kCancelaBarra = QStringLiteral("SELECT SpDelMatricula('2026/1', 1, 1, 2, 2, true)");
const QString kPlano =
    QStringLiteral("SELECT * FROM SpAlteraPlanoPgto('2026/1', 2, 1, 1, 2, 2, '2 X', 0, 0, 0, 0, 'PA', '')");
const QString kMatricula = QStringLiteral(
    "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
    "Flg_DatVen) VALUES ('2026/1', 1, 1, 2, 4, 'F', 'CTR', 'PM', 3, 'PA')");
const QString kVencimento =
    QStringLiteral("UPDATE TbFF SET Dat_Ven = CURRENT_DATE + 3650 WHERE Cod_Alu = 1 AND Num_Par = 2");

TEST_F(SemDireitoMatriculaTest, AUserWithoutTheBarsRightNeitherEnrolsNorCancelsNorChangesAPlan)
{
    const QString antes = estado();
    EXPECT_EQ(antes, "1:-,2:12/03,3:11/04 1PM3/3 2PM3/3 8");
    db::Connection& fca = sessao(criaUsuario("semmat", "sm1", {"MitOpeFCA"}));
    const struct {
        const QString& comando;
        const char* resposta;
    } casos[] = {
        {kCancela, "42501 Usuário sem direito de cancelar pré-matrículas."},
        {kCancelaBarra, "42501 Usuário sem direito de cancelar pré-matrículas."},
        {kPlano, "42501 Usuário sem direito de alterar o plano de pagamento."},
        {kMatricula, "42501 Você não tem permissão para alterar este cadastro."},
        // Instalment 2 due in ten years: no late fine until then.
        {kVencimento, "42501 Você não tem permissão para alterar este cadastro."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recusa(fca, c.comando), QString::fromUtf8(c.resposta)) << c.comando.toStdString();
    EXPECT_EQ(estado(), antes);
    // A history row takes no place and gets no instalment: it stays the history screens'. Made a real one, it
    // would take a place.
    EXPECT_EQ(recusa(fca, "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, "
                          "Flg_Mat, Via_HE) VALUES ('2026/1', 1, 1, 2, 3, 'F', 'CTR', 'PM', 'S')"),
              "");
    EXPECT_EQ(recusa(fca, "UPDATE TbMatricula SET Via_HE = 'N' WHERE Cod_Alu = 3"),
              "42501 Você não tem permissão para alterar este cadastro.");
    EXPECT_EQ(vagas(1, 2), "8");
}

TEST_F(SemDireitoMatriculaTest, TheBarAndTheControlsStillDoTheirWork)
{
    db::Connection& barra = sessao(criaUsuario("barra", "bm1", {"MitMatPreMat"}));
    barra.execute(kMatricula);
    barra.execute(kPlano);
    barra.execute("UPDATE TbFF SET Dat_Ven = DATE '2026-03-20' WHERE Cod_Alu = 1 AND Num_Par = 2");
    EXPECT_EQ(estado(), "1:-,2:20/03,3:11/04 1PM3/3 2PM2/2 4PM3/3 7");
    sessao(criaUsuario("cpv", "cp1", {"MitCPV"})).execute(kCancela);
    sessao(criaUsuario("cgr", "cg1", {"MitCGR"})).execute(kCancelaBarra);
    barra.execute("SELECT SpDelMatricula('2026/1', 1, 1, 2, 4, true)");
    EXPECT_EQ(estado(), " - 10");
}

}  // namespace
