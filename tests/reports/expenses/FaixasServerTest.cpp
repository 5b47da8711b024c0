#include "tests/reports/expenses/FaixasFixture.h"

#include "platform/db/DbError.h"

namespace {

QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QStringLiteral("aceita");
}

QString Faixas(db::Connection& c, QChar idioma = 'I')
{
    QStringList out;
    for (const auto& f : faixas::LeFaixas(c, "CTR", "2026/2", idioma))
        out << QStringLiteral("%1:%2-%3").arg(f.numIte).arg(f.ini.value_or(-1)).arg(f.fim.value_or(-1));
    return out.join(' ');
}

}  // namespace

TEST_F(FaixasTest, TheServerKeepsTheBandsInOrderWhateverTheScreenRemembers)
{
    auto& c = usuario("FXA", {"DbgFxaRemVar"});
    const auto grava = [&](std::optional<int> chave, std::optional<int> ini, std::optional<int> fim) {
        return Mensagem([&] { faixas::GravaFaixa(c, "CTR", "2026/2", 'I', chave, {0, ini, fim, db::Money::fromCents(500)}); });
    };
    EXPECT_EQ(Faixas(c), "");
    EXPECT_EQ(grava({}, 1, 10), "aceita");
    EXPECT_EQ(grava({}, 11, 20), "aceita");
    EXPECT_EQ(Faixas(c), "1:1-10 2:11-20");

    const struct {
        std::optional<int> chave, ini, fim;
        const char* mensagem;
    } casos[] = {
        {11, 10, 20, "Início da faixa deve ser maior que fim da última faixa."},
        {1, 1, 11, "Valor do fim da faixa deve ser menor que o valor do início da próxima faixa."},
        {{}, {}, 30, "Atenção! Início da faixa deve ser preenchido."},
        {{}, 21, 0, "Atenção! Valor inválido para o fim da faixa."},
        {{}, 21, {}, "Atenção! Valor inválido para o fim da faixa."},
        {{}, 21, 21, "Valor do fim da faixa deve ser maior que o valor do início da faixa."},
        // A new band over both, or inside the first, whatever a screen remembered.
        {{}, 0, 40, "Valor do fim da faixa deve ser menor que o valor do início da próxima faixa."},
        {{}, 5, 6, "Início da faixa deve ser maior que fim da última faixa."},
        // Moving the first band past the second.
        {1, 15, 18, "Início da faixa deve ser maior que fim da última faixa."},
    };
    for (const auto& k : casos)
        EXPECT_EQ(grava(k.chave, k.ini, k.fim), k.mensagem) << k.mensagem;
    EXPECT_EQ(Faixas(c), "1:1-10 2:11-20");

    EXPECT_EQ(grava({}, 31, 40), "aceita");
    EXPECT_EQ(grava({}, 21, 30), "aceita");
    EXPECT_EQ(grava(11, 11, 19), "aceita");
    EXPECT_EQ(Faixas(c), "1:1-10 2:11-19 3:21-30 4:31-40");
    faixas::ExcluiFaixa(c, "CTR", "2026/2", 'I', 21);
    EXPECT_EQ(Faixas(c), "1:1-10 2:11-19 3:31-40");
    // Other languages and periods are other sets.
    EXPECT_EQ(Mensagem([&] { faixas::GravaFaixa(c, "CTR", "2026/2", 'E', {}, {0, 5, 6, {}}); }), "aceita");
    EXPECT_EQ(Faixas(c, 'E'), "1:5-6");
}

// Bands are checked against the others under a lock per branch, period and language: a writer whose snapshot is
// older than that lock would miss the band it waited for, so it is refused outside READ COMMITTED.
TEST_F(FaixasTest, UnderAnOlderSnapshotAnOverlappingBandIsRefusedNotStored)
{
    auto& a = usuario("FXA", {"DbgFxaRemVar"});
    auto& b = usuario("FXB", {"DbgFxaRemVar"});
    for (const char* nivel : {"REPEATABLE READ", "SERIALIZABLE"}) {
        b.execute(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(nivel));
        b.execute("SELECT count(*) FROM TbFxaRemVar");
        a.begin();
        EXPECT_EQ(Mensagem([&] { faixas::GravaFaixa(a, "CTR", "2026/2", 'I', {}, {0, 1, 10, db::Money::fromCents(500)}); }),
                  "aceita");
        EXPECT_EQ(Mensagem([&] { faixas::GravaFaixa(b, "CTR", "2026/2", 'I', {}, {0, 5, 20, db::Money::fromCents(500)}); }),
                  QStringLiteral("Esta operação só é feita no nível de isolamento READ COMMITTED, o dos programas (a "
                                 "transação está em %1).").arg(nivel));
        b.execute("ROLLBACK");
        a.rollback();
    }
    EXPECT_EQ(Faixas(a), "");
}

TEST_F(FaixasTest, OnlyAGroupHoldingTheGridsRightWritesBands)
{
    faixa("2026/2", 'I', 1, 10, "5");
    auto& c = usuario("SEMFXA", {"MitMatFxaRem"});
    const QString recusa = "Você não tem permissão para alterar este cadastro.";
    EXPECT_EQ(Mensagem([&] { faixas::GravaFaixa(c, "CTR", "2026/2", 'I', {}, {0, 11, 20, {}}); }), recusa);
    EXPECT_EQ(Mensagem([&] { faixas::GravaFaixa(c, "CTR", "2026/2", 'I', 1, {0, 1, 9, {}}); }), recusa);
    EXPECT_EQ(Mensagem([&] { faixas::ExcluiFaixa(c, "CTR", "2026/2", 'I', 1); }), recusa);
    EXPECT_EQ(Faixas(c), "1:1-10");
    // An overlapping band typed in SQL by a user who may write bands is refused too.
    auto& d = usuario("COMFXA", {"DbgFxaRemVar"});
    EXPECT_EQ(Mensagem([&] {
                  db::Query(d, "INSERT INTO TbFxaRemVar (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa, nFimFxa) "
                               "VALUES ('CTR', '2026/2', 'I', 10, 15)")
                      .exec();
              }),
              "Início da faixa deve ser maior que fim da última faixa.");
    // The bands' report is the pay-band screen's: the grid's right alone does not read it.
    EXPECT_EQ(Mensagem([&] { contadas(d, "I", "2026/2", "2026/1"); }), "Usuário sem permissão para este controle.");
}

TEST_F(FaixasTest, EnrolmentsTakeTheBandOfTheirRankByPaymentMoment)
{
    faixa("2026/2", 'I', 1, 10, "5");
    faixa("2026/2", 'I', 11, 20, "1000");
    // 22 new English students, one a day; student 2 a transfer, student 3 with a previous branch; students 5 (by
    // MARIA) and 4 paid at the same moment before 3: ranked 3 and 4 by code.
    for (int a = 1; a <= 22; ++a)
        matricula("2026/2", a, 1, QStringLiteral("'2026-07-%1 10:00'").arg(a, 2, 10, QChar('0')), a == 5 ? 502 : 501,
                  a == 2 ? "TR" : "MP");
    sql("UPDATE TbFF SET Dat_HorPgt = '2026-07-03 09:00' WHERE Cod_Alu IN (4, 5)");
    sql("UPDATE TbMatricula SET Sgl_UniAnt = 'OUT' WHERE Cod_Alu = 3");
    // Never counted: a special course, a pre-enrolment, an enrolment through the school history, one paid after
    // the base date, one with no date.
    matricula("2026/2", 30, 9, "'2026-07-01 08:00'");
    matricula("2026/2", 31, 1, "'2026-07-01 08:00'", 501, "PM");
    matricula("2026/2", 32, 1, "'2026-07-01 08:00'");
    sql("UPDATE TbMatricula SET Via_HE = 'S' WHERE Cod_Alu = 32");
    matricula("2026/2", 33, 1, "'2026-08-01 08:00'");
    matricula("2026/2", 34, 1, "NULL");

    auto& c = usuario("REL", {"MitMatFxaRem"});
    const QString rows = contadas(c, "I", "2026/2", "2026/1", "2026-07-31");
    const QStringList r = rows.split(" | ");
    ASSERT_EQ(r.size(), 20) << rows.toStdString();
    EXPECT_EQ(r[1], "501 I 2 1 0.5 5.00");
    EXPECT_EQ(r[2], "501 I 3 1 1 5.00");
    EXPECT_EQ(r[3], "502 I 4 1 1 5.00");
    EXPECT_EQ(r[4], "501 I 5 1 0.5 5.00");
    EXPECT_EQ(r[9], "501 I 10 1 1 5.00");
    EXPECT_EQ(r[10], "501 I 11 2 1 1000.00");

    faixas::Atualiza(c, {"I", "2026/2", "2026/1", QDate(2026, 7, 31), true});
    const auto t = faixas::TotaisFilial(c);
    EXPECT_EQ(t.qtd, 20);
    EXPECT_EQ(t.liquida, "19.00");
    EXPECT_EQ(t.valor.toString(), "10045.00");
    const auto f = faixas::LeFuncionarios(c);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].nome, "JOAO");
    const auto joao = faixas::LeFaixasFuncionario(c, 501);
    ASSERT_EQ(joao.size(), 3);
    EXPECT_EQ(joao[0].faixa, "TOTAL");
    EXPECT_EQ(joao[0].totais.qtd, 19);
    EXPECT_EQ(joao[1].faixa, "1");
    EXPECT_EQ(joao[1].totais.liquida, "8.00");
    EXPECT_EQ(joao[1].totais.valor.toString(), "40.00");
    EXPECT_EQ(joao[2].totais.valor.toString(), "10000.00");
}

TEST_F(FaixasTest, OldAndExStudentsAndTheLanguagesOfAFirstTerm)
{
    for (QChar i : {QChar('I'), QChar('E'), QChar('P')})
        faixa("2026/1", i, 1, i == 'I' ? 5 : 2, i == 'I' ? "1" : i == 'E' ? "2" : "3");
    // 1: English in 2025/3 (old in a first term); 2: English before 2025/3 only (ex-student); 3: new.
    matricula("2025/3", 1, 1, "'2025-08-01 10:00'");
    matricula("2025/1", 2, 1, "NULL");
    for (int a : {1, 2, 3})
        matricula("2026/1", a, 1, QStringLiteral("'2026-01-0%1 10:00'").arg(a));
    matricula("2026/1", 10, 5, "'2026-01-05 10:00'");
    matricula("2026/1", 11, 5, "'2026-01-06 10:00'");
    matricula("2026/1", 12, 5, "'2026-01-07 10:00'");
    matricula("2026/1", 20, 6, "'2026-01-05 10:00'", 502);

    auto& c = usuario("REL", {"MitMatFxaRem"});
    // Not as a summer course: the old student 1 is left out; 2 and 3 rank 1 and 2.
    EXPECT_EQ(contadas(c, "I", "2026/1", "2025/3", "2026-12-31", "N"), "501 I 1 1 1 1.00 | 501 I 2 1 1 1.00");
    // With no previous period every earlier student is an ex-student.
    EXPECT_EQ(contadas(c, "I", "2026/1", "", "2026-12-31", "N"), "501 I 1 1 1 1.00 | 501 I 2 1 1 1.00 | 501 I 3 1 1 1.00");
    // As a summer course everyone counts; each language its own ranks and bands; the third Spanish is in no band.
    const QString ing = contadas(c, "I", "2026/1", "2025/3");
    const QString esp = contadas(c, "E", "2026/1", "2025/3");
    const QString por = contadas(c, "P", "2026/1", "2025/3");
    EXPECT_EQ(ing, "501 I 1 1 1 1.00 | 501 I 2 1 1 1.00 | 501 I 3 1 1 1.00");
    EXPECT_EQ(esp, "501 E 1 1 1 2.00 | 501 E 2 1 1 2.00");
    EXPECT_EQ(por, "502 P 1 1 1 3.00");
    EXPECT_EQ(contadas(c, "T", "2026/1", "2025/3"), QStringList({esp, ing, por}).join(" | "));
    EXPECT_EQ(contadas(c, "IEP", "2026/1", "2025/3"), QStringList({esp, ing, por}).join(" | "));
}

TEST_F(FaixasTest, EachWorkstationKeepsItsOwnResults)
{
    faixa("2026/2", 'I', 1, 10, "5");
    faixa("2026/2", 'E', 1, 10, "7");
    matricula("2026/2", 1, 1, "'2026-07-01 10:00'");
    matricula("2026/2", 2, 5, "'2026-07-01 10:00'", 502);
    auto& a = usuario("RELA", {"MitMatFxaRem"});
    auto& b = usuario("RELB", {"MitMatFxaRem"});
    faixas::Atualiza(a, {"I", "2026/2", "2026/1", QDate(2026, 12, 31), false});
    faixas::Atualiza(b, {"E", "2026/2", "2026/1", QDate(2026, 12, 31), false});
    EXPECT_EQ(faixas::TotaisFilial(a).valor.toString(), "5.00");
    EXPECT_EQ(faixas::TotaisFilial(b).valor.toString(), "7.00");
    faixas::Atualiza(a, {"I", "2026/2", "2026/1", QDate(2026, 6, 30), false});
    EXPECT_EQ(faixas::TotaisFilial(a).qtd, 0);
    EXPECT_EQ(faixas::TotaisFilial(b).qtd, 1);
    faixas::Descarta(a);
    EXPECT_THROW(faixas::TotaisFilial(a), db::DbError);
}
