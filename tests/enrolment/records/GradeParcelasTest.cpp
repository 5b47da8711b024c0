/*
 * Checks the amounts the instalment queries compute for two students, and what opening the grid
 * does to a list of selected operations. The fixture enrols both students on a three-instalment
 * plan and then edits the rows so that they cover a discount, an exemption, a stored fine, a
 * released fine, a debit balance and a credit balance. A test binds a query's parameters, opens it
 * and reads whole columns back through coluna, so the order of the rows is part of what is
 * asserted. The last test also registers a selection list, which has to happen before open()
 * because the list is refreshed during that call.
 */
#include "core/data/Listas.h"
#include "core/data/TDmOpePeriodo.h"
#include "platform/db/DataSet.h"
#include "tests/enrolment/EnrolmentFixture.h"

namespace {

// One column of every row of a grid as texts joined by "|" (an empty amount as "").
QString coluna(db::QueryDataSet& q, const char* campo)
{
    // Since first() rewinds the query, several columns can be read one after another from a single
    // open(). Three rows of 100, 100 and 0 come back as "100.00|100.00|0.00", and three rows
    // without an amount as "||".
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.text(QLatin1String(campo));
    return out.join('|');
}

// An operation of the selection list that remembers the amounts it was given.
struct Operacao : TOpeFF {
    // The fixed numbers of the key match the rows the fixture creates: period 2026/1, then 1, 1,
    // class 2 and plan 3. Student and instalment vary, so Operacao(1, 3, ...) is the entry that
    // Localiza("2026/1", 1, 1, 1, 2, 3, 3) looks for.
    Operacao(int codAlu, int numPar, const char* valor) : chave{"2026/1", codAlu, 1, 1, 2, 3, numPar}, valor(db::Money::parse(valor)) {}
    bool Selecionado() const override { return false; }
    TChaveFF Chave() const override { return chave; }
    db::Money Valor() const override { return valor; }
    void AtualizaValores(const TValoresFF& v) override
    {
        // Taking over the new amount to pay keeps Valor() in step with the grid; the last test
        // reads it back through the list's Localiza.
        valor = v.Vlr_Pgr;
        ++atualizacoes;
        valores = v;
    }
    TChaveFF chave;
    db::Money valor;
    int atualizacoes = 0;
    TValoresFF valores;
};

}  // namespace

class GradeParcelasTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        // Makes 7 the write-off code of an exemption. The setup puts that code on student 1's
        // instalment 3, which is why that row reads ISENTO.
        App::instance().session().Cod_BxaIse = 7;
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        // Spread over three instalments, 300 gives the 100.00 that the rows show. The balances
        // below are percentages of the full 300, not of one instalment.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES ('2026/1', 1, 1, 1, '2026-01-01', 300)");
        // The fine is 2 % of the amount after discount: 2 % of 66.67 is 1.33 for student 1, and 2
        // % of 100.00 is 2.00 for student 2.
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Flg_Fxo = 'F' WHERE Num_Per = '2026/1'");
        // Every due date is past: the machine's today is after the period.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2001-01-01' + Num_Par");
        matricula(1, 1, 2, "MP", 3);
        matricula(2, 1, 2, "PM", 3);
        // These updates have to follow the matricula calls, as they would match no rows before
        // them. A discount of 33.333 % on 100.00 rounds to 33.33 and leaves 66.67.
        sql("UPDATE TbFF SET Per_Des = 33.333 WHERE Cod_Alu = 1");
        sql("UPDATE TbFF SET Cod_Bxa = 7 WHERE Cod_Alu = 1 AND Num_Par = 3");
        // A stored fine of 5 differs from the computed 1.33, so the totals show which of the two
        // was used.
        sql("UPDATE TbFF SET Vlr_Mul = 5 WHERE Cod_Alu = 1 AND Num_Par = 2");
        sql("UPDATE TbFF SET Flg_Mul = 'N' WHERE Cod_Alu = 2 AND Num_Par = 2");
        // Student 1 owes 10 % of 300, which adds 30.00; student 2 has a credit of 5 %, which takes
        // off 15.00.
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
            "('2026/1', 1, 1, 1, 'D', 10), ('2026/1', 2, 1, 1, 'C', 5)");
    }
};

TEST_F(GradeParcelasTest, AmountsOfOpenExemptAndReleasedRows)
{
    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    // A null student code leaves that filter open here, so the rows of both students come back in
    // one result.
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", QVariant(QMetaType::fromType<int>())).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff->open();
    EXPECT_EQ(coluna(*ff, "Cod_Alu"), "1|1|1|2|2|2");
    EXPECT_EQ(coluna(*ff, "FFTurma"), "ABC1.2|ABC1.2|ABC1.2|ABC1.2|ABC1.2|ABC1.2");
    EXPECT_EQ(coluna(*ff, "Parcela"), "1/3|2/3|3/3|1/3|2/3|3/3");
    // A written-off row shows its stored value (none was stored for the exemption).
    EXPECT_EQ(coluna(*ff, "ValorParcela"), "100.00|100.00|0.00|100.00|100.00|100.00");
    EXPECT_EQ(coluna(*ff, "ValorDesconto"), "33.33|33.33|0.00|0.00|0.00|0.00");
    // Instalment 1 never gets a computed fine; a released fine adds nothing.
    EXPECT_EQ(coluna(*ff, "ValorMulta"), "0.00|1.33|0.00|0.00|LIBERADA|2.00");
    // Only each student's lowest open instalment carries the balance.
    EXPECT_EQ(coluna(*ff, "ValorDebCre"), "30.00 DB|0.00|0.00|15.00 CR|0.00|0.00");
    // Student 1 pays 66.67 + 30.00 = 96.67, then 66.67 + 1.33 = 68.00. Student 2 pays 100.00 -
    // 15.00 = 85.00, then 100.00 with the fine released, then 100.00 + 2.00 = 102.00.
    EXPECT_EQ(coluna(*ff, "ValorPagar"), "96.67|68.00|ISENTO|85.00|100.00|102.00");
    EXPECT_TRUE(TDmOpePeriodo::MensagensErro(*ff).isEmpty());

    // The new bindings count from the next open(). With ABERTA at 1 the exempt instalment 3 drops
    // out, because it carries a write-off code.
    ff->close();
    ff->bind("ABERTA", 1).bind("COD_ALU", 1);
    ff->open();
    EXPECT_EQ(coluna(*ff, "Parcela"), "1/3|2/3");
}

TEST_F(GradeParcelasTest, EachRowNamesItsLanguageAndWhoReceivedAndRefundedIt)
{
    // The same user goes into two different columns on two different rows, so a query that mixed
    // up the two names would put the text in the wrong position.
    sql("UPDATE TbFF SET Cod_Usu = (SELECT min(Cod_Usu) FROM TbUsuarios) WHERE Cod_Alu = 1 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_UsuDvl = (SELECT min(Cod_Usu) FROM TbUsuarios) WHERE Cod_Alu = 1 AND Num_Par = 2");
    const QString nome = um("SELECT Nom_Usu FROM TbUsuarios ORDER BY Cod_Usu LIMIT 1");
    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", 1).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff->open();
    EXPECT_EQ(coluna(*ff, "Dsc_Idi"), QStringLiteral("INGLÊS|INGLÊS|INGLÊS"));
    EXPECT_EQ(coluna(*ff, "Nom_Usu"), nome + "||");
    EXPECT_EQ(coluna(*ff, "Nom_UsuDvl"), "|" + nome + "|");
}

TEST_F(GradeParcelasTest, AFailingPriceIsNeverAnAmount)
{
    // A plan gone from the period under its enrolments (the register refuses it; old data may hold it).
    sql("SET session_replication_role = replica; DELETE FROM TbPlanoPgto WHERE Pla_Pgto = 3; "
        "SET session_replication_role = origin");
    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", 2).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff->open();
    // The amounts must be blank rather than 0.00, since a zero would read as a real price. The
    // rows also stop being selectable.
    EXPECT_EQ(coluna(*ff, "ValorParcela"), "||");
    EXPECT_EQ(coluna(*ff, "ValorPagar"), "||");
    EXPECT_EQ(coluna(*ff, "Selecionavel"), "N|N|N");
    // The three rows fail for the same reason and give one message between them, not one per row.
    EXPECT_EQ(TDmOpePeriodo::MensagensErro(*ff).size(), 1);
}

TEST_F(GradeParcelasTest, ReceiptTwinDoesNotAddTheStoredFineTwice)
{
    QObject dono;
    auto* ff2 = TDmOpePeriodo::wwQryFF2(&dono);
    ff2->bind("NUM_PER", "2026/1").bind("Sgl_Uni", "CTR").bind("COD_ALU", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff2->open();
    EXPECT_EQ(coluna(*ff2, "Parcela"), "1/3|2/3|3/3");
    // Instalment 2 stays at 66.67 + 1.33 = 68.00; with the stored fine of 5.00 on top it would be
    // 73.00.
    EXPECT_EQ(coluna(*ff2, "ValorPagar"), "96.67|68.00|ISENTO");
}

TEST_F(GradeParcelasTest, OtherPeriodsAndTheEnrolmentsOfTheBar)
{
    sql("UPDATE TbTurmas SET Num_MaxVag = 5 WHERE Num_Per = '9999/9'");
    matricula(1, 7, 1, "MP", 2, "9999/9");
    QObject dono;
    auto* abertas = TDmOpePeriodo::QryFFAbe(&dono);
    abertas->bind("COD_ALU", 1).bind("NUM_PER", "2026/2");
    abertas->open();
    // Student 1 has two open instalments in 2026/1, yet the period is listed once. Period 9999/9
    // is shown as LV.
    EXPECT_EQ(coluna(*abertas, "Periodo"), "1/2026|LV");

    auto* matriculas = TDmOpePeriodo::QryBuscaMatric(&dono);
    matriculas->bind("COD_ALU", 1).bind("NUM_PER", "2026/1").bind("NUM_PERLV", "9999/9");
    matriculas->open();
    EXPECT_EQ(coluna(*matriculas, "SGL_NIV"), "ABC1|LV1");
    EXPECT_EQ(coluna(*matriculas, "NUMSEQ"), "1|2");
}

TEST_F(GradeParcelasTest, WhileTheRecordIsActiveTheGridKeepsItsSelectionCurrent)
{
    // Writes off an instalment as paid, with code 1 instead of the exemption code, so that both
    // ways of closing a row are tested against the list.
    sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = now(), Vlr_Par = 100, Vlr_Pgt = 85 WHERE Cod_Alu = 2 AND Num_Par = 1");
    TListFF lista;
    auto* atrasada = new Operacao(1, 1, "90.00");     // ticked before the fine and the balance applied
    auto* igual = new Operacao(1, 2, "68.00");
    // The grid computes 100.00 for this row, far from 1.00, so an untouched entry proves that
    // Removido was respected and not that the amounts happened to agree.
    auto* desmarcada = new Operacao(2, 2, "1.00");
    desmarcada->Removido = true;
    for (TOpeFF* o : std::initializer_list<TOpeFF*>{atrasada, igual, new Operacao(1, 3, "66.67"), new Operacao(2, 1, "85.00"),
                                                   desmarcada})
        lista.Adiciona(o);

    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", QVariant(QMetaType::fromType<int>())).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    // Stands for the active screen. Passing nullptr after open() detaches the list again, so the
    // later reopening cannot reach it.
    TDmOpePeriodo::DefineListaFF(&lista);
    ff->open();
    TDmOpePeriodo::DefineListaFF(nullptr);

    // The open row's operation takes every amount just computed; an unchanged or unticked one is left alone.
    EXPECT_EQ(atrasada->atualizacoes, 1);
    EXPECT_EQ(atrasada->valores.Vlr_Pgr.toString(), "96.67");
    EXPECT_EQ(atrasada->valores.Vlr_Parc.toString(), "100.00");
    EXPECT_EQ(atrasada->valores.Vlr_Dsc.toString(), "33.33");
    EXPECT_EQ(atrasada->valores.Vlr_DebCre.toString(), "30.00");
    EXPECT_EQ(atrasada->valores.Flg_DebCre, "D");
    EXPECT_EQ(igual->atualizacoes, 0);
    EXPECT_EQ(desmarcada->atualizacoes, 0);
    // The exempt and the written-off instalments left the list.
    ASSERT_EQ(lista.Count(), 3);
    // Of the five entries, (1, 3) and (2, 1) are gone, and the rest keep their order, which moves
    // the unticked one to index 2.
    EXPECT_EQ(lista.Item(2), desmarcada);
    EXPECT_EQ(lista.Localiza("2026/1", 1, 1, 1, 2, 3, 3), std::nullopt);
    EXPECT_EQ(lista.Localiza("2026/1", 2, 1, 1, 2, 3, 1), std::nullopt);

    // Outside the active screen the grid changes nothing.
    sql("UPDATE TbFF SET Per_Des = 0 WHERE Cod_Alu = 1");
    ff->close();
    ff->open();
    EXPECT_EQ(atrasada->atualizacoes, 1);
    EXPECT_EQ(lista.Localiza("2026/1", 1, 1, 1, 2, 3, 1), db::Money::parse("96.67"));
}
