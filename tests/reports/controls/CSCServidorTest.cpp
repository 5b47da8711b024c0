/*
 * Exercises the queries and the item-by-item write behind the two exam controls directly on
 * database connections, without a screen. The lists are read with wwQryMatCSC and wwQryMatCNC,
 * changes go through GravaItemCorrecao, and registros() shows what was really stored. Connections
 * of users with different rights show what the database itself refuses. Rows reach the tests as
 * text through resumo(), so order, content and absence of extra rows are checked in one
 * comparison.
 */
#include "platform/db/Query.h"
#include "reports/controls/CorrecaoCSC.h"
#include "tests/reports/controls/CSCFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

using controles::ItemCorrecao;
using testsupport::recusa;

namespace {

// "class code name exam-date" of each row.
QString resumo(const QList<controles::LinhaCorrecao>& linhas)
{
    // An invalid QDate formats as an empty string, so a row without an exam date ends in a space:
    // "ADU1.1 1 ANA ". Name and date go in through one two-argument arg(), so a percent sign in a
    // name is not taken for a placeholder.
    QStringList r;
    for (const controles::LinhaCorrecao& l : linhas)
        r << QStringLiteral("%1 %2 %3 %4").arg(l.SGL_TUR).arg(l.chave.Cod_Alu).arg(l.Nom_Alu, l.DatPrvCalc.toString(Qt::ISODate));
    return r.join(" | ");
}

}  // namespace

TEST_F(CSCTest, TheSecondCallListsTheAbsentOnTheClasssExamDate)
{
    // ADU2.1 sits MPE on its own date (09/04): CAIO is listed, DORA (absent on the class days' date) is not.
    const QList<controles::LinhaCorrecao> mpe = controles::wwQryMatCSC(*adminConnection, "MPE", "2026/1");
    // BETO is left out twice over: his absence in ADU1.1 is on 08/04, not the 06/04 exam date, and
    // the one on 06/04 belongs to his enrolment in branch OUT.
    EXPECT_EQ(resumo(mpe), "ADU1.1 1 ANA  | ADU2.1 3 CAIO ");
    EXPECT_EQ(mpe.at(0).NomHorCalc, "PROFANA");
    EXPECT_EQ(mpe.at(0).TipPrv, "MPE");
    // ADU1's scheme has no MPO: ANA's absence on its date does not count.
    EXPECT_TRUE(controles::wwQryMatCSC(*adminConnection, "MPO", "2026/1").isEmpty());
    // An enrolment whose status becomes TR leaves the list although its absence is still stored.
    sql("UPDATE TbMatricula SET Flg_Mat = 'TR' WHERE Cod_Alu = 1");
    EXPECT_EQ(resumo(controles::wwQryMatCSC(*adminConnection, "MPE", "2026/1")), "ADU2.1 3 CAIO ");
    // A code that is a pattern matches nothing.
    EXPECT_TRUE(controles::wwQryMatCSC(*adminConnection, "%", "2026/1").isEmpty());
}

TEST_F(CSCTest, EachItemIsWrittenAloneAndTheFirstCreatesTheRecord)
{
    db::Connection& csc = usuario("CSCSEC", {"MitCSC"});
    const QString texto = QStringLiteral("O'Neil: 100% _certo_");
    // No record exists yet, so this write creates it; the columns not written stay null, which
    // registros() prints as "-".
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::DatPrv, QDate(2026, 4, 20));
    EXPECT_EQ(registros(), "1 MPE 2026-04-20 - - - - -");
    // The time is kept in a timestamp whose day is 1900-01-01, as the stored text below shows;
    // readers take just the time part.
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::HorPrv, QTime(23, 59));
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::CodPro, 2);
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::DatEnt, QDate(2026, 4, 27));
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::NumSal, 6);
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::RstCon, texto);
    // Writing an item again updates the same row: the date moves from 20/04 to 21/04 while the
    // time, teacher, room and text written in between survive. The quote, percent sign and
    // underscores of the text must come back unchanged.
    controles::GravaItemCorrecao(csc, chave(1, 1), "MPE", ItemCorrecao::DatPrv, QDate(2026, 4, 21));
    EXPECT_EQ(registros(), "1 MPE 2026-04-21 1900-01-01 23:59 2 2026-04-27 6 " + texto);

    const controles::LinhaCorrecao l = controles::wwQryMatCSC(csc, "MPE", "2026/1").at(0);
    EXPECT_EQ(l.NomHorCalc, "PROFBIA");  // the correcting teacher once chosen
    EXPECT_EQ(l.DatPrvCalc, QDate(2026, 4, 21));
    EXPECT_EQ(l.HorPrvCalc, QTime(23, 59));
    EXPECT_EQ(l.Dat_Ent, QDate(2026, 4, 27));
    EXPECT_EQ(l.Num_Sal, 6);
    EXPECT_EQ(l.Rst_Con, texto);
}

TEST_F(CSCTest, TheServerGuardsTheRecord)
{
    db::Connection& cnc = usuario("CNCSEC", {"MitCNC"});
    db::Connection& csc = usuario("CSCSEC", {"MitCSC"});
    const struct {
        db::Connection* c;
        controles::ChaveMatricula chave;
        QString tipPrv;
        ItemCorrecao item;
        QVariant valor;
        // Either an SQLSTATE, expected at the start of the refusal, or a message, expected at its
        // end. 42501 is PostgreSQL's code for insufficient privilege. The first two rows show that
        // each right covers its own exams: MitCNC may not write MPE, MitCSC may not write NMPE.
        // Key (2, 1, 2) is BETO's enrolment in branch OUT, and the 61-character text is one over
        // the limit.
        QString recusa;
    } casos[] = {
        {&cnc, chave(1, 1), "MPE", ItemCorrecao::NumSal, 5, "42501"},
        {&csc, chave(1, 1), "NMPE", ItemCorrecao::NumSal, 5, "42501"},
        {&csc, chave(1, 1), "XPTO", ItemCorrecao::NumSal, 5, "Prova desconhecida: XPTO."},
        {&csc, chave(2, 1, 2), "MPE", ItemCorrecao::NumSal, 5, "Matrícula não encontrada nesta filial."},
        {&csc, chave(1, 1), "MPE", ItemCorrecao::CodPro, 99, "Professor não encontrado."},
        {&csc, chave(1, 1), "MPE", ItemCorrecao::NumSal, 7, "Sala não encontrada."},
        {&csc, chave(1, 1), "MPE", ItemCorrecao::DatPrv, QDate(), "Informe a data ou a hora."},
        {&csc, chave(1, 1), "MPE", ItemCorrecao::RstCon, QString(61, 'x'),
         "O resultado do contato tem no máximo 60 caracteres."},
    };
    for (const auto& c : casos) {
        const QString r = recusa([&] { controles::GravaItemCorrecao(*c.c, c.chave, c.tipPrv, c.item, c.valor); });
        EXPECT_TRUE(r.startsWith(c.recusa) || r.endsWith(c.recusa)) << r.toStdString();
    }
    // Even a user with the right to the control cannot insert into the table directly, so
    // GravaItemCorrecao's checks cannot be skipped.
    EXPECT_TRUE(recusa([&] {
                    db::Query(csc, "INSERT INTO TbCorrecao2CNC (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Tip_Prv) "
                                   "VALUES ('2026/1', 1, 1, 1, 1, 'MPE')")
                        .exec();
                }).startsWith("42501"));
    // The first item written creates the record, so an empty table proves that no refused call
    // left a half-made row behind.
    EXPECT_EQ(registros(), "");
}

TEST_F(CSCTest, TheNewChanceShowsThePeriodsDateUntilOneIsRecorded)
{
    // The branch condition keeps BETO's enrolment in OUT open; without it that row would be closed
    // too.
    sql("UPDATE TbMatricula SET Flg_Fec = 'NMPE' WHERE Cod_Alu IN (1, 2) AND Sgl_Uni = 'CTR'");
    sql("UPDATE TbMatricula SET Flg_Fec = 'NMPO' WHERE Cod_Alu = 3");
    sql("UPDATE TbMatricula SET Flg_Fec = 'NMPO' WHERE Cod_Alu = 4");
    // Both codes get a date so that the test can tell them apart: the new-chance list asked for
    // MPE must show NMPE's 01/06, not 01/05.
    sql("INSERT INTO TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES ('2026/1', 'NMPE', '2026-06-01'), "
        "('2026/1', 'MPE', '2026-05-01')");
    db::Connection& cnc = usuario("CNCSEC", {"MitCNC"});
    // The caller passes the plain exam code, but the rows are those closed with its N form, and
    // TipPrv returns that form, which is also the code to write with.
    QList<controles::LinhaCorrecao> l = controles::wwQryMatCNC(cnc, "MPE", "2026/1");
    EXPECT_EQ(resumo(l), "ADU1.1 1 ANA 2026-06-01 | ADU1.1 2 BETO 2026-06-01");
    EXPECT_FALSE(l.at(0).DatPrvGravada);
    EXPECT_EQ(l.at(0).TipPrv, "NMPE");
    // No date was entered for NMPO, so its rows are still listed, with an empty date.
    EXPECT_EQ(resumo(controles::wwQryMatCNC(cnc, "MPO", "2026/1")), "ADU2.1 3 CAIO  | ADU2.1 4 DORA ");
    EXPECT_TRUE(controles::wwQryMatCNC(cnc, "FE", "2026/1").isEmpty());

    // Recording a date for BETO overrides the period's 01/06 in his row alone; ANA keeps showing
    // the period's date and gets no record.
    controles::GravaItemCorrecao(cnc, chave(2, 1), "NMPE", ItemCorrecao::DatPrv, QDate(2026, 6, 3));
    l = controles::wwQryMatCNC(cnc, "MPE", "2026/1");
    EXPECT_EQ(resumo(l), "ADU1.1 1 ANA 2026-06-01 | ADU1.1 2 BETO 2026-06-03");
    EXPECT_TRUE(l.at(1).DatPrvGravada);
    EXPECT_EQ(registros(), "2 NMPE 2026-06-03 - - - - -");
    // The second call of the same exam keeps its own record.
    EXPECT_EQ(controles::wwQryMatCSC(cnc, "MPE", "2026/1").at(0).DatPrvCalc, QDate());
}

TEST_F(CSCTest, TheFeesOfTheStudentNewestFirst)
{
    sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (1, 'SEGUNDA CHAMADA', 30), (2, 'DECLARAÇÃO', 10)");
    // ANA's older payment is inserted first, so insertion order would fail the test; BETO's
    // payment at the same minute must not appear in her list.
    sql("INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu) VALUES "
        "(1, 2, '2026-03-01 10:00', 1, NULL), (1, 1, '2026-04-10 09:00', 2, NULL), (2, 1, '2026-04-10 09:00', 1, NULL)");
    const QList<controles::TaxaPaga> t = controles::wwQryTaxas(*adminConnection, 1);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.at(0).Dsc_Tax, "SEGUNDA CHAMADA");
    EXPECT_EQ(t.at(0).Qtd, 2);
    EXPECT_EQ(t.at(1).Dsc_Tax, "DECLARAÇÃO");
}
