/*
 * Checks the helpers for dates, times, typed numbers, passwords and documents, first as plain
 * functions, then on Qt fields, and last against a database. Messages are read back from
 * ui::ScriptedPrompts, so a test can tell a silent refusal from one that speaks to the user. Tests
 * that watch the keyboard focus use Janela, because focus can only be observed in an active
 * window. Tests that need tables or the server clock derive from DatasDbTest, which opens a branch
 * session on top of the base fixture.
 */
#include "core/data/Datas.h"
#include "core/data/TCheckDoc.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(DatasTest, CalendarTables)
{
    EXPECT_EQ(NomeMes(3), "Março");
    EXPECT_EQ(NomeMes(12), "Dezembro");
    // A month past the twelfth gives an empty name, not a failure.
    EXPECT_EQ(NomeMes(13), "");
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 only and is not.
    EXPECT_EQ(DiasNoMes(2, 2000), 29);
    EXPECT_EQ(DiasNoMes(2, 1900), 28);
    EXPECT_EQ(DiasNoMes(2, 2004), 29);
    EXPECT_EQ(DiasNoMes(4, 2005), 30);
    // The two weekday functions number differently: here 7 is Saturday, which makes Monday 2,
    // while 2 is already Tuesday in NomeDiaSemana.
    EXPECT_EQ(AbreviaturaDiaSemana(7), "SÁB");
    EXPECT_EQ(NomeDiaSemana(2), "Terça");
}

TEST(DatasTest, TimesAndMinutes)
{
    const QDate d(2004, 2, 3);
    EXPECT_EQ(ObtemHora(QDateTime(d, QTime(10, 15, 42))), QTime(10, 15));
    // Seconds are cut, not rounded: 09:05:59 still reads 09:05.
    EXPECT_EQ(HoraParaTexto(QDateTime(d, QTime(9, 5, 59))), "09:05");
    EXPECT_EQ(MinutosEntre(QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(9, 30))), 90);
    EXPECT_EQ(MinutosEntre(QTime(8, 0), QTime(9, 30)), 90);
    // The result is signed, so an end before its start gives a negative count.
    EXPECT_EQ(MinutosEntre(QTime(9, 30), QTime(8, 0)), -90);
    // Minute boundaries crossed, as the server counted them.
    EXPECT_EQ(MinutosEntre(QDateTime(d, QTime(8, 0, 59)), QDateTime(d, QTime(8, 1, 0))), 1);
    // With dates given, midnight is crossed correctly: ten minutes up to it and ten after make 20.
    EXPECT_EQ(MinutosEntre(QDateTime(d, QTime(23, 50)), QDateTime(d.addDays(1), QTime(0, 10))), 20);
}

TEST(DatasTest, FormatsAndTruncation)
{
    // In these formats mm is the month, whereas QDate's own format strings write it MM.
    EXPECT_EQ(FormataData("mm/dd/yyyy", QDate(2004, 2, 1)), "02/01/2004");
    EXPECT_EQ(FormataData("dd/mm/yy", QDate(2004, 2, 1)), "01/02/04");
    // The result is an SQL expression that holds the argument as given, so an argument that is not
    // a column name must throw instead of reaching a statement.
    EXPECT_EQ(SQLTruncaHora("M.Dat_Mat"), "date_trunc('day', M.Dat_Mat)");
    EXPECT_THROW(SQLTruncaHora("Dat_Mat); DROP TABLE TbAlunos; --"), std::invalid_argument);
    EXPECT_THROW(SQLTruncaHora(""), std::invalid_argument);
}

TEST(DatasTest, ClassDays)
{
    ui::ScriptedPrompts prompts;
    // Digits count the weekdays from Sunday as 1, so 246 is Monday, Wednesday and Friday; blanks
    // around them are ignored.
    EXPECT_EQ(DiasAulaParaTexto(" 246 "), "SEG/QUA/SEX");
    // Days come out in the order of the digits, not of the week.
    EXPECT_EQ(DiasAulaParaTexto("71"), "SÁB/DOM");
    // 9 and 0 name no weekday and are skipped, which leaves 2 and 3.
    EXPECT_EQ(DiasAulaParaTexto("2903"), "SEG/TER");
    const QDate terca(2004, 2, 3);
    // 3 February 2004 is a Tuesday, digit 3, which 246 lacks. An empty message still refuses, but
    // shows nothing.
    EXPECT_FALSE(DiaDeAula("246", "", terca));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(DiaDeAula("246", "Não é dia de aula.", terca));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().at(0).icon, ui::Icon::Warning);
    EXPECT_EQ(prompts.shown().at(0).text, "Não é dia de aula.");
    EXPECT_TRUE(DiaDeAula("246", "x", terca.addDays(-1)));
    EXPECT_TRUE(DiaDeAula("7", "x", QDate(2004, 2, 7)));
}

TEST(DatasTest, PeriodRangeMessages)
{
    ui::ScriptedPrompts prompts;
    const QDate ini(2004, 2, 1), fim(2004, 6, 30);
    // The last day of the period belongs to it.
    EXPECT_TRUE(ValidaDataPeriodo(fim, ini, fim));
    EXPECT_FALSE(ValidaDataPeriodo(QDate(2004, 7, 1), ini, fim));
    EXPECT_EQ(prompts.texts(), QStringList{"Data fora do Início/Fim do Período : \n\rInício: 01/02/2004 Fim: 30/06/2004"});

    prompts.clear();
    // The reply has to be queued before the call that asks the question.
    prompts.answer(ui::Answer::Yes);
    EXPECT_TRUE(ConfirmaDataPeriodo(QDate(2004, 7, 1), ini, fim));
    EXPECT_EQ(prompts.texts(), QStringList{"Data fora do Início/Fim do Período : \n\rInício: 01/02/2004 Fim: 30/06/2004"
                                           "\n\rConfirma Data ?"});
    prompts.clear();
    prompts.answer(ui::Answer::No);
    // With invalid start and end dates there is no range to print, so a different question is
    // asked, and the answer still decides the result.
    EXPECT_FALSE(ConfirmaDataPeriodo(QDate(2004, 7, 1), QDate(), QDate()));
    EXPECT_EQ(prompts.texts(), QStringList{"Data do Início/Fim do Período não informadas. Confirma Data ?"});
    EXPECT_EQ(prompts.shown().at(0).icon, ui::Icon::Warning);
}

// A shown, active window, so that focus changes can be observed.
struct Janela {
    Janela()
    {
        // The layout hands the fields to w, which deletes them as its children; the raw pointers
        // below must not be deleted by hand.
        auto* l = new QVBoxLayout(&w);
        l->addWidget(outro = new QLineEdit);
        l->addWidget(edit = new QLineEdit);
        l->addWidget(combo = new QComboBox);
        combo->setEditable(true);
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus starts away from the tested field, so that a move to it shows.
        outro->setFocus();
    }
    QWidget w;
    QLineEdit* outro;
    QLineEdit* edit;
    QComboBox* combo;
};

// An accepted date is rewritten as dd/mm/yyyy without a prompt. A refused one brings the message,
// puts the focus on the field and selects its whole text, ready to be typed over.
TEST(DatasTest, ValidaDataRewritesOrRefocuses)
{
    ui::ScriptedPrompts prompts;
    Janela j;
    // Digits alone are split by position: 150310 is day 15, month 03, year 10. 31022010 splits
    // just as well but is refused, as February has no day 31.
    struct {
        const char* texto;
        const char* depois;  // nullptr: refused
    } casos[] = {{"1/2/2004", "01/02/2004"}, {"29/02/2004", "29/02/2004"}, {"31/02/2004", nullptr},
                 {"01/01/1899", nullptr},    {"  /  /    ", nullptr},      {"01/13/2004", nullptr},
                 {"1/2", nullptr},           {"15032010", "15/03/2010"}, {"150310", "15/03/2010"},
                 {"31022010", nullptr},      {"310210", nullptr},        {"1/2/04", "01/02/2004"},
                 {"3102", nullptr}};
    for (const auto& c : casos) {
        prompts.clear();
        // Without this, the focus left by an earlier refusal would satisfy the check below.
        j.outro->setFocus();
        j.edit->setText(c.texto);
        const bool ok = ValidaData(j.edit);
        EXPECT_EQ(ok, c.depois != nullptr) << c.texto;
        if (ok) {
            EXPECT_EQ(j.edit->text(), c.depois);
            EXPECT_TRUE(prompts.texts().isEmpty());
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{"Data inválida."}) << c.texto;
            EXPECT_EQ(QApplication::focusWidget(), j.edit) << c.texto;
            EXPECT_EQ(j.edit->selectedText(), j.edit->text()) << c.texto;
        }
    }
    // Under a mask the text keeps its slashes even with nothing typed, so an empty field does not
    // read as an empty string.
    j.edit->setInputMask("99/99/9999");
    j.edit->setText("");
    EXPECT_FALSE(ValidaData(j.edit));
    j.combo->setEditText("3/4/2005");
    EXPECT_TRUE(ValidaData(j.combo));
    EXPECT_EQ(j.combo->currentText(), "03/04/2005");
}

// A typed date: separated or digits only, as a masked date field takes them; a one- or two-digit year falls in
// the hundred years that start fifty years before today.
TEST(DatasTest, LeDataTakesTypedDates)
{
    // Today is passed in, which fixes the window at 1976 to 2075: 76 becomes 1976 and 75 becomes
    // 2075.
    const QDate hoje(2026, 6, 15);
    // Blanks around the parts are accepted. Seven digits, hyphens or an empty text give an invalid
    // QDate.
    struct {
        const char* texto;
        QDate data;
    } casos[] = {{"31/12/2010", QDate(2010, 12, 31)}, {"31122010", QDate(2010, 12, 31)}, {"311210", QDate(2010, 12, 31)},
                 {"1/1/76", QDate(1976, 1, 1)},       {"1/1/75", QDate(2075, 1, 1)},    {"01/01/0", QDate(2000, 1, 1)},
                 {" 5/ 6/2004 ", QDate(2004, 6, 5)},  {"31022010", QDate()},            {"3112201", QDate()},
                 {"31-12-2010", QDate()},             {"", QDate()}};
    for (const auto& c : casos)
        EXPECT_EQ(LeData(c.texto, hoje), c.data) << c.texto;
}

TEST(DatasTest, NumberAndTimeChecks)
{
    ui::ScriptedPrompts prompts;
    Janela j;
    j.edit->setInputMask("99:99");
    j.edit->setText("");
    EXPECT_FALSE(ValidaHora(j.edit));
    j.edit->setText("25:00");
    EXPECT_FALSE(ValidaHora(j.edit));
    EXPECT_EQ(prompts.texts(), (QStringList{"Hora inválida.", "Hora inválida."}));
    j.edit->setText("07:45");
    EXPECT_TRUE(ValidaHora(j.edit));

    // The mask has to go first, or it would reject the letters and blanks typed next.
    j.edit->setInputMask("");
    prompts.clear();
    j.outro->setFocus();
    j.edit->setText(" 12 ");
    EXPECT_TRUE(ValidaInteiro(j.edit, "Número inválido."));
    j.edit->setText("1a");
    // A message of blanks counts as none: the number is refused, but no prompt appears and the
    // focus stays where it was.
    EXPECT_FALSE(ValidaInteiro(j.edit, "  "));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), j.outro);
    EXPECT_FALSE(ValidaInteiro(j.edit, "Número inválido."));
    EXPECT_EQ(prompts.texts(), QStringList{"Número inválido."});
    EXPECT_EQ(QApplication::focusWidget(), j.edit);

    // A number as a person types it, grouped or not; a point that groups nothing is no number.
    App::instance().numberFormat = NumberFormat{',', '.'};
    prompts.clear();
    j.outro->setFocus();
    // The comma is the decimal sign and the point groups thousands, so 1.020,60 and 1020,60 are
    // the same number.
    for (const char* digitado : {"1,5", "1.020,60", "1020,60", "1020"}) {
        j.edit->setText(digitado);
        EXPECT_TRUE(ValidaReal(j.edit, "Valor inválido.")) << digitado;
    }
    // Unlike ValidaInteiro above, ValidaReal moves the focus to the field even when it has no
    // message to show.
    j.edit->setText("1.5");
    EXPECT_FALSE(ValidaReal(j.edit, ""));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), j.edit);
    j.edit->setText("inf");
    EXPECT_FALSE(ValidaReal(j.edit, "Valor inválido."));
    EXPECT_EQ(prompts.texts(), QStringList{"Valor inválido."});

    prompts.clear();
    // Equal values are in order. Here the message comes first, while ValidaOrdemInteiro takes it
    // last.
    EXPECT_TRUE(ValidaOrdemReal("Ordem", 1.5, 1.5));
    EXPECT_FALSE(ValidaOrdemReal("Ordem", 2, 1));
    EXPECT_TRUE(ValidaOrdemInteiro(1, 2, "Ordem"));
    EXPECT_FALSE(ValidaOrdemInteiro(3, 2, ""));
    EXPECT_EQ(prompts.texts(), QStringList{"Ordem"});
}

TEST(DatasTest, EditFixers)
{
    QLineEdit e;
    e.setText("   ");
    ZeraEditVazio(&e);
    EXPECT_EQ(e.text(), "0");
    e.setText(" 5 ");
    // The blanks typed around the digit are replaced by three in front of it.
    IndentaEdit(&e);
    EXPECT_EQ(e.text(), "   5");
    // The mask leaves the dash in an emptied field; that still counts as an empty CEP and is
    // filled with zeros.
    e.setInputMask("99999-999");
    e.setText("");
    AcertaCEPVazio(&e);
    EXPECT_EQ(e.text(), "00000-000");
}

// The checks run in order: 6 to 20 characters, then at least two digits, then at least one letter.
// The first that fails is both shown and returned, and an empty string means accepted. ABCDEF1 has
// a good length but one digit, so it stops at the second check.
TEST(DatasTest, ValidaSenha)
{
    ui::ScriptedPrompts prompts;
    struct {
        const char* senha;
        const char* mensagem;
    } casos[] = {{"ABC12", "Senha deve conter de 6 a 20 caracteres."},
                 {"ABCDEFGHIJ1234567890X", "Senha deve conter de 6 a 20 caracteres."},
                 {"ABCDEF1", "A senha deve ter no mínimo 2 caracteres numéricos."},
                 {"123456", "A senha deve ter pelo menos 1 caracter alfabético."},
                 {"ABCD12", ""}};
    for (const auto& c : casos) {
        prompts.clear();
        EXPECT_EQ(ValidaSenha(c.senha), c.mensagem) << c.senha;
        // A case whose message is empty expects no prompt at all.
        EXPECT_EQ(prompts.texts(), *c.mensagem ? QStringList{c.mensagem} : QStringList()) << c.senha;
    }
}

TEST(DatasTest, ValidaDocumento)
{
    ui::ScriptedPrompts prompts;
    QLineEdit e;
    TCheckDoc chk;
    e.setText("529.982.247-2A");
    EXPECT_FALSE(ValidaDocumento(&e, chk, "moCPF", "CPF inválido."));
    EXPECT_EQ(prompts.texts(), QStringList{"CPF/CGC/Inscrição estadual com formato incorreto."});
    // The letter is caught by the format check, before the checker is given any input.
    EXPECT_TRUE(chk.Input().isEmpty());

    prompts.clear();
    e.setText(" 529.982.247-25 ");
    EXPECT_TRUE(ValidaDocumento(&e, chk, "moCPF", "CPF inválido."));
    e.setText("11.222.333/0001-81");
    EXPECT_TRUE(ValidaDocumento(&e, chk, "", "Documento inválido."));  // not a CPF, then a CNPJ
    // A named mode allows that kind of document alone, so the CNPJ accepted with an empty mode is
    // refused here.
    EXPECT_FALSE(ValidaDocumento(&e, chk, "moCPF", "CPF inválido."));
    e.setText("81.234.56-6");
    EXPECT_TRUE(ValidaDocumento(&e, chk, "moInsEst", "IE inválida."));
    EXPECT_EQ(prompts.texts(), QStringList{"CPF inválido."});
}

class DatasDbTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
    }
};

// PostgreSQL freezes LOCALTIMESTAMP at the start of a transaction, so the helper has to read the
// running clock. After a sleep of 1.1 seconds inside the transaction, a frozen time would show no
// second gone by. The upper limit of a minute catches a time in another zone.
TEST_F(DatasDbTest, ServerClockInsideATransactionIsTheClock)
{
    db::Connection& c = App::instance().DtbRADEZE();
    db::Transaction t(c);
    // Read over another connection, outside the transaction t.
    db::Query agora(*adminConnection, "SELECT LOCALTIMESTAMP");
    agora.exec();
    agora.first();
    const QDateTime antes = agora.value(0).asDateTime();
    c.execute("SELECT pg_sleep(1.1)");
    const QDateTime servidor = ObtemDataHoraServidor();
    EXPECT_GE(antes.msecsTo(servidor), 1000);
    EXPECT_LT(antes.msecsTo(servidor), 60000);
    EXPECT_EQ(ObtemDataServidor(), servidor.date());
}

TEST_F(DatasDbTest, PeriodDatesAndDaysWithoutClass)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/1', '2004-02-01', '2004-06-30')");
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2004/1', '2004-04-21')");
    EXPECT_EQ(ObtemDatasPeriodo("2004/1"), std::make_pair(QDate(2004, 2, 1), QDate(2004, 6, 30)));
    // A period that is not registered gives invalid dates.
    EXPECT_FALSE(ObtemDatasPeriodo("2004/2").first.isValid());
    // True means the date is registered as a day without class; the message is for the opposite
    // answer, and stays unshown here.
    EXPECT_TRUE(DataSemAula("2004/1", "x", QDate(2004, 4, 21)));
    EXPECT_FALSE(DataSemAula("2004/2", "", QDate(2004, 4, 21)));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(DataSemAula("2004/1", "Data com aula.", QDate(2004, 4, 22)));
    EXPECT_EQ(prompts.texts(), QStringList{"Data com aula."});
}

// Runs the generated expression on the server, since comparing its text cannot prove that
// PostgreSQL accepts it.
TEST_F(DatasDbTest, SQLTruncaHoraRunsOnTheServer)
{
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT " + SQLTruncaHora("t.Dat_Mat") + " FROM (VALUES (timestamp '2004-02-01 10:11:12.5')) t(Dat_Mat)");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).asDateTime(), QDateTime(QDate(2004, 2, 1), QTime(0, 0)));
}

// The first flag looks the name up among the teachers (Nom_Hor), the second among the students
// (sIdnAso), each with its own message. A name found only in the table that was not asked for is
// no conflict.
TEST_F(DatasDbTest, VerificaIdentProfAlunoKeepsTheNamesApart)
{
    sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
        "VALUES (1, 'ANA PAULA', 'ANA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000')");
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, sIdnAso) "
        "VALUES (1, 'BIA', 'F', 'ABC', 'N', 'BIA01')");
    const QString ident = "Já existe esta identificação. Informe outra identificação.";
    const QString nomeHor = "Já existe este Nome no Horário. Informe outro Nome no Horário.";
    EXPECT_EQ(VerificaIdentProfAluno(true, false, "ANA"), ident);
    EXPECT_EQ(VerificaIdentProfAluno(false, true, "ANA"), "");
    EXPECT_EQ(VerificaIdentProfAluno(false, true, "BIA01"), nomeHor);
    EXPECT_EQ(VerificaIdentProfAluno(true, false, "BIA01"), "");
    // Now both tables hold ANA. With both flags set the student match decides, and only one
    // message is shown.
    sql("UPDATE TbAlunos SET sIdnAso = 'ANA'");
    EXPECT_EQ(VerificaIdentProfAluno(true, true, "ANA"), nomeHor);
    EXPECT_EQ(prompts.texts(), (QStringList{ident, nomeHor, nomeHor}));
}
