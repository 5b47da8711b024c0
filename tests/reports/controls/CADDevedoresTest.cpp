#include "reports/controls/DevedoresCAD.h"
#include "tests/reports/controls/CADFixture.h"

#include <gtest/gtest.h>

namespace {

QStringList nomes(const QList<controles::LinhaCAD>& linhas)
{
    QStringList n;
    for (const controles::LinhaCAD& l : linhas)
        n << l.Nom_Alu;
    return n;
}

}  // namespace

class CADDevedoresTest : public CADTest {
protected:
    controles::FiltroCAD filtro(const QDate& data)
    {
        controles::FiltroCAD f;
        f.Num_Per = "2026/1";
        f.Sgl_Uni = "CTR";
        f.Dat_Ven = data;
        return f;
    }

    // "instalment due" of the grid, the due date relative to today.
    QString grade(int codAlu, const QDate& data)
    {
        QStringList out;
        for (const controles::ParcelaCAD& p : controles::wwQryFFCAD(cad(), {"2026/1", 1, 1, 1, codAlu}, data))
            out << p.Parcela + ' ' + QString::number(hoje().daysTo(p.Dat_Ven));
        return out.join(" | ");
    }
};

// The overdue rule: an open first instalment makes a debtor whatever its due date, a fully discounted one never;
// a later instalment only when due before the limit. Dependants and closed records are listed.
TEST_F(CADDevedoresTest, WhoIsADebtorForTheLimitDate)
{
    EXPECT_EQ(nomes(controles::wwQryMatCAD(cad(), filtro(hoje()))),
              QStringList({"ANA SOUZA", "BETO LIMA", "CAIO", "DORA", "EDU"}));
    EXPECT_EQ(grade(1, hoje()), "1/4 -60 | 2/4 -45 | 3/4 -10");
    EXPECT_EQ(grade(1, hoje().addDays(6)), "1/4 -60 | 2/4 -45 | 3/4 -10 | 4/4 5");
    EXPECT_EQ(grade(1, hoje().addDays(5)), "1/4 -60 | 2/4 -45 | 3/4 -10");  // due on the limit: not before it
    EXPECT_EQ(grade(3, hoje().addDays(-100)), "1/4 30");
    EXPECT_EQ(grade(1, QDate()), "1/4 -60");  // no date: only the first instalment
    EXPECT_EQ(nomes(controles::wwQryMatCAD(cad(), filtro(hoje().addDays(-100)))), QStringList({"ANA SOUZA", "CAIO"}));
}

TEST_F(CADDevedoresTest, OneClassOrOneStudentAndTheContactResult)
{
    sql("INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con, Dat_Con) VALUES "
        "('CAD', '2026/1', 1, 1, 1, 1, 'PAGA SEXTA', '2026-03-02'), ('CGR', '2026/1', 1, 1, 1, 2, 'OUTRO', '2026-03-02')");
    controles::FiltroCAD porTurma = filtro(hoje());
    porTurma.turma = controles::ChaveMatricula{"2026/1", 1, 3, 1, 0};
    EXPECT_EQ(nomes(controles::wwQryMatCAD(cad(), porTurma)), QStringList({"DORA"}));
    controles::FiltroCAD porAluno = filtro(hoje());
    porAluno.Cod_Alu = 1;
    const QList<controles::LinhaCAD> ana = controles::wwQryMatCAD(cad(), porAluno);
    ASSERT_EQ(ana.size(), 1);
    EXPECT_EQ(ana.at(0).SGL_TUR, "ADU1.1");
    EXPECT_EQ(ana.at(0).Resp, "MARIA SOUZA");
    EXPECT_EQ(ana.at(0).Tel_RsdRes, "3333-3333");
    EXPECT_EQ(ana.at(0).Rst_Con, "PAGA SEXTA");
    EXPECT_EQ(ana.at(0).Dat_Con, QDate(2026, 3, 2));
    porAluno.Cod_Alu = 2;
    EXPECT_EQ(controles::wwQryMatCAD(cad(), porAluno).at(0).Rst_Con, "");  // another control's result
    sql("UPDATE TbAlunos SET Sgl_Uni = 'OUT' WHERE Cod_Alu = 2");
    EXPECT_TRUE(controles::wwQryMatCAD(cad(), porAluno).isEmpty());
    // Typed text never reaches the statement as text: a quote in the branch is a branch that matches nothing.
    controles::FiltroCAD estranho = filtro(hoje());
    estranho.Sgl_Uni = "CTR' OR '1'='1";
    EXPECT_TRUE(controles::wwQryMatCAD(cad(), estranho).isEmpty());
}

// The list, the instalment grid and the report select the same instalments.
TEST_F(CADDevedoresTest, ListGridAndReportAgree)
{
    sql("INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con, Dat_Con) VALUES "
        "('CAD', '2026/1', 1, 1, 1, 2, 'LIGAR', '2026-03-02')");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven) "
        "VALUES ('2026/1', 2, 1, 1, 1, 4, 10, current_date - 1)");
    for (const QDate& data : {hoje(), hoje().addDays(6), hoje().addDays(-50)}) {
        const QList<controles::LinhaImpCAD> rel = controles::QryImpCAD(cad(), filtro(data));
        QStringList relatorio, listaEGrade;
        for (const controles::LinhaImpCAD& r : rel)
            relatorio << r.Nom_Alu + ' ' + r.Turma + ' ' + r.Parcela + ' ' + r.Dat_Ven;
        for (const controles::LinhaCAD& l : controles::wwQryMatCAD(cad(), filtro(data)))
            for (const controles::ParcelaCAD& p : controles::wwQryFFCAD(cad(), l.chave, data))
                listaEGrade << l.Nom_Alu + ' ' + l.SGL_TUR + ' ' + p.Parcela + ' ' +
                                   (p.Parcela.startsWith("1/") ? QStringLiteral("Na matrícula")
                                                               : p.Dat_Ven.toString("dd/MM/yyyy"));
        EXPECT_EQ(relatorio, listaEGrade) << data.toString().toStdString();
    }
    const QList<controles::LinhaImpCAD> rel = controles::QryImpCAD(cad(), filtro(hoje()));
    QStringList beto;
    for (const controles::LinhaImpCAD& r : rel)
        if (r.Cod_Alu == 2)
            beto << r.Parcela + ' ' + r.Rst_Con;
    EXPECT_EQ(beto, QStringList({"2/4 LIGAR", "10/4 LIGAR", "21/4 LIGAR"}));  // by number, not as text
}
