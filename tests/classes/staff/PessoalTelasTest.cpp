/*
 * Drives the staff lateness, teacher absence and staff search screens through their widgets,
 * generates a substitution voucher, and compares the results with what the database holds. SetUp
 * loads the shared month, empties the staff lateness table and signs a user in, so a test knows
 * which rows were there before it. The screen tests open a month, then choose the person, then
 * edit and save with Confirma or Grava. Messages shown on the way are collected in prompts, whose
 * last text tells why an edit or a save was refused.
 */
#include "classes/staff/TFrmAFA.h"
#include "classes/staff/TFrmAFP.h"
#include "classes/staff/TFrmConFunc.h"
#include "classes/staff/TFrmImCmpSub.h"
#include "core/session/App.h"
#include "tests/classes/StaffFixture.h"
#include "tests/classes/staff/MesIFOP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The staff and teacher lateness screens and the staff search on the fixture month's people.
class PessoalTelasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // The base fixture must be ready before the month's rows go in. TbFaltFunc is emptied
        // after them, so the row counts below include just what a test saves itself.
        StaffTest::SetUp();
        sql(kMesIFOP);
        sql("DELETE FROM TbFaltFunc");
        entraComo(criaUsuario("AFA", "SENHA12", {"BvlIFOPOper"}));
    }
    // Types into a masked edit as the user does.
    static void digita(QLineEdit* e, const QString& texto)
    {
        // The whole text is selected so that the keys replace what the field held. The digits go
        // in without the colon ("1745" is later read back as "17:45"), and editingFinished is
        // emitted by hand because nothing here presses Return or moves the focus away.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
    static QLineEdit* hora(TLinha* l, int i) { return l->horas[i]; }
    static QString total(TFrmAFA& t, const char* nome) { return t.findChild<QLineEdit*>(nome)->text(); }
    static void abreMes(TFrmAFA& t, const QString& mes)
    {
        t.findChild<QLineEdit*>("EdtMesAno")->setText(mes);
        // A failed ASSERT leaves only this helper, not the test that called it, and GoogleTest
        // allows it only in functions returning void.
        ASSERT_TRUE(t.MudaMes());
    }
};

TEST_F(PessoalTelasTest, StaffLatenessFollowsTheScheduleOfTheDay)
{
    TFrmAFA tela;
    abreMes(tela, "03/2005");
    tela.EscolheFuncionario("F1");
    // Tuesday 01/03: 10 minutes late in, 15 early out.
    TLinha* terca = tela.Linha(1);
    // The first element spells out std::pair so that the list has a type to deduce; the bare
    // braces after it take theirs from it. Index 0 and 1 are the first shift's entry and exit, 2
    // and 3 the second's.
    for (auto [i, t] : {std::pair{0, "0810"}, {1, "1200"}, {2, "1300"}, {3, "1745"}})
        digita(hora(terca, i), t);
    // 08:10 is 10 minutes after the start and 17:45 is 15 before the end; 12:00 and 13:00 match
    // the schedule and add nothing, which gives 25.
    EXPECT_EQ(terca->EdtTotAtr->text(), "25");
    // Arriving early counts nothing.
    digita(hora(tela.Linha(2), 0), "0750");
    EXPECT_EQ(tela.Linha(2)->EdtTotAtr->text(), "");
    // Saturday 05/03 against the Saturday schedule (08:00); Sunday 06/03 cannot be edited.
    digita(hora(tela.Linha(5), 0), "0830");
    EXPECT_EQ(tela.Linha(5)->EdtTotAtr->text(), "30");
    EXPECT_FALSE(tela.Linha(6)->isEnabled());
    // 25 from the 1st and 30 from the 5th; the early arrival on the 2nd neither adds nor offsets
    // anything.
    EXPECT_EQ(total(tela, "EdtTotAtrMes"), "55");
    // A whole day excused on Monday 07/03 adds its 540 scheduled minutes; "A Descontar" moves them.
    tela.Linha(7)->faltas[0]->click();
    // The 540 minutes agree with a weekday of 08:00 to 12:00 (240) and 13:00 to 18:00 (300).
    EXPECT_EQ(total(tela, "EdtTotAbo"), "540");
    tela.Linha(7)->faltas[1]->click();
    // The two boxes of a day exclude each other: checking the second unchecks the first, and the
    // minutes leave one total for the other instead of counting in both.
    EXPECT_EQ(total(tela, "EdtTotAbo"), "");
    EXPECT_EQ(total(tela, "EdtTotDes"), "540");
    EXPECT_FALSE(tela.Linha(7)->faltas[0]->isChecked());
    // A second-shift exit before its entry is refused and cleared.
    digita(hora(tela.Linha(8), 2), "1300");
    digita(hora(tela.Linha(8), 3), "1200");
    EXPECT_EQ(prompts.texts().last(), "Hora Saída 2º Exp. não pode ser menor ou igual à Hora Entrada 2º Exp.");
    EXPECT_TRUE(expediente::Vazia(hora(tela.Linha(8), 3)->text()));

    ASSERT_TRUE(tela.Confirma());
    // Every day but the four Sundays, days without irregularity too; times only where the day was late.
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltFunc WHERE Num_REM = 'F1'"), "27");
    // In the joined text a dash stands for NULL. The times are stored with 1900-01-01 as a dummy
    // date, so only the hour and minute carry meaning. The 07:50 typed on the 2nd is not kept,
    // because that day has no minutes of lateness.
    EXPECT_EQ(linhas("SELECT Dat_Falt, to_char(Hor_Ent1Exp, 'YYYY-MM-DD HH24:MI'), to_char(Hor_Sai2Exp, 'HH24:MI'), Flg_Abo, "
                     "Flg_Des, Flg_Afs, Tot_Atr FROM TbFaltFunc WHERE Dat_Falt IN ('2005-03-01', '2005-03-02', "
                     "'2005-03-05', '2005-03-07') ORDER BY 1"),
              "2005-03-01 1900-01-01 08:10 17:45 N N N 25 | 2005-03-02 - - N N N 0 | "
              "2005-03-05 1900-01-01 08:30 - N N N 30 | 2005-03-07 - - N S N 0");

    // Reopened, the month shows what was stored.
    TFrmAFA outra;
    // A second screen object has none of the first one's state, so what it shows must have come
    // from the table.
    abreMes(outra, "03/2005");
    outra.EscolheFuncionario("F1");
    EXPECT_EQ(outra.Linha(1)->EdtTotAtr->text(), "25");
    EXPECT_EQ(hora(outra.Linha(1), 3)->text(), "17:45");
    EXPECT_TRUE(outra.Linha(7)->faltas[1]->isChecked());
    EXPECT_EQ(total(outra, "EdtTotDes"), "540");
}

TEST_F(PessoalTelasTest, AMonthIsStoredWholeOrNotAtAll)
{
    TFrmAFA tela;
    abreMes(tela, "04/2005");
    tela.EscolheFuncionario("F1");
    // One row widget per day of the month, so April gives 30.
    EXPECT_EQ(tela.findChildren<TLinha*>().size(), 30);
    digita(hora(tela.Linha(1), 0), "0815");
    // A day the server refuses (a rule staged for the test): nothing of the month is written.
    sql("ALTER TABLE TbFaltFunc ADD CONSTRAINT CkTeste CHECK (Dat_Falt <> '2005-04-29')");
    EXPECT_FALSE(tela.Confirma());
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltFunc"), "0");
    // After the failure the typed values and the button remain, so the same screen can save again
    // once the cause is gone, as the second Confirma does.
    EXPECT_EQ(tela.Linha(1)->EdtTotAtr->text(), "15");
    EXPECT_TRUE(tela.findChild<QPushButton*>("BtnConfirma")->isEnabled());
    sql("ALTER TABLE TbFaltFunc DROP CONSTRAINT CkTeste");
    ASSERT_TRUE(tela.Confirma());
    // April 2005: 30 days less 4 Sundays.
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltFunc"), "26");
}

TEST_F(PessoalTelasTest, TeacherRowDatesAreCheckedLeavingOutTheRowBeingChanged)
{
    sql("INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo) "
        "VALUES (10, '2005/1', 1, 1, 1, '2005-03-16', 30, 'P', 'D')");
    // The key of the row just inserted lets the check tell this absence from another one on the
    // same day.
    const qint64 parcial = um("SELECT Cod_FalPro FROM TbFaltProf WHERE Dat_Aul = '2005-03-16'").toLongLong();
    TFrmAFP tela;
    tela.findChild<QLineEdit*>("EdtMesAno")->setText("03/2005");
    ASSERT_TRUE(tela.MudaMes());
    tela.EscolheProfessor(10, "ANA", "R10");
    const TFrmAFP::Turma turma1{"2005/1", 1, 1, 1, "B1.1", {}, {}};
    using T = TFrmAFP::Tipo;
    // The expected codes are 0 for no date, 1 for a date outside the open month on either side, 3
    // for a clash with a row already stored, and -1 for an accepted date. A chave of 0 means a new
    // row. The last two cases differ only in the key: 16/03 clashes with the partial absence
    // unless that very row is being changed.
    const struct {
        T tipo;
        QDate data;
        qint64 chave;
        int codigo;
    } casos[] = {
        {T::Atraso, {}, 0, 0},
        {T::Atraso, {2005, 2, 28}, 0, 1},
        {T::Falta, {2005, 4, 1}, 0, 1},
        {T::Atraso, {2005, 3, 9}, 0, 3},   // an integral absence that day
        {T::Atraso, {2005, 3, 23}, 0, -1},
        {T::Falta, {2005, 3, 2}, 0, 3},    // a lateness that day
        {T::Falta, {2005, 3, 16}, 0, 3},   // a partial absence that day
        {T::Falta, {2005, 3, 16}, parcial, -1},  // the partial absence itself, being changed
    };
    for (const auto& c : casos)
        EXPECT_EQ(tela.ValidaDataFalta(c.tipo, c.data, turma1, c.chave), c.codigo) << c.data.toString().toStdString();
    EXPECT_EQ(tela.findChild<QTableView*>("DbgAtrProf")->model()->rowCount(), 1);
    EXPECT_EQ(tela.findChild<QTableView*>("DbgFaltProf")->model()->rowCount(), 3);

    // The stored partial absence is changed to 45 minutes through its row.
    auto* faltas = tela.findChild<QTableView*>("DbgFaltProf");
    // Making a row current loads it into the edit fields; the 30 minutes read next confirm that
    // the second row is the partial absence inserted above.
    faltas->setCurrentIndex(faltas->model()->index(1, 0));
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtMinFal")->text(), "30");
    tela.findChild<QLineEdit*>("EdtMinFal")->setText("45");
    ASSERT_TRUE(tela.Grava(T::Falta));
    // Looking the row up by its old key shows that Grava updated it and did not insert another.
    EXPECT_EQ(um("SELECT Qde_Min FROM TbFaltProf WHERE Cod_FalPro = " + QString::number(parcial)), "45");

    // A new integral absence with minutes typed is refused before anything is written.
    tela.Novo(T::Falta);
    EXPECT_FALSE(tela.findChild<QPushButton*>("BtnImprimir")->isEnabled());
    tela.findChild<QLineEdit*>("EdtDatFal")->setText("30/03/2005");
    tela.EscolheTurma(T::Falta, turma1);
    auto* abono = tela.findChild<QComboBox*>("CbxAbo");
    abono->setCurrentIndex(abono->findData("D"));
    auto* tipo = tela.findChild<QComboBox*>("CbxTipFal");
    tipo->setCurrentIndex(tipo->findData("I"));
    tela.findChild<QLineEdit*>("EdtMinFal")->setText("30");
    // The three attempts share one form: the first fails on the minutes, the second on a
    // substitute without a type, the third is stored. The grid growing from 3 rows to 4 shows that
    // the refused attempts left nothing.
    EXPECT_FALSE(tela.Grava(T::Falta));
    EXPECT_EQ(prompts.texts().last(), "Quantidade de Minutos não deve ser digitada para falta integral.");
    tela.findChild<QLineEdit*>("EdtMinFal")->setText("");
    tela.EscolheSubstituto(11, "BETO");
    EXPECT_FALSE(tela.Grava(T::Falta));
    EXPECT_EQ(prompts.texts().last(), "Informe tipo de substituição.");
    auto* tipoSbs = tela.findChild<QComboBox*>("CbxTipSbs");
    tipoSbs->setCurrentIndex(tipoSbs->findData("SB"));
    ASSERT_TRUE(tela.Grava(T::Falta));
    // The minutes field was left empty, and the integral absence is stored with 0.
    EXPECT_EQ(linhas("SELECT Qde_Min, Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs FROM TbFaltProf "
                     "WHERE Dat_Aul = '2005-03-30'"),
              "0 I D 11 SB");
    EXPECT_EQ(tela.findChild<QTableView*>("DbgFaltProf")->model()->rowCount(), 4);
}

TEST_F(PessoalTelasTest, TheSubstitutionVoucherNamesBothTeachersAndTheLesson)
{
    const qint64 chave = um("SELECT Cod_FalPro FROM TbFaltProf WHERE Dat_Aul = '2005-03-09'").toLongLong();
    // value(0) gives an empty page when none was generated, so the test then fails on missing
    // texts instead of reading out of range. QStringList::contains compares whole texts, so label
    // and value must stand together in one.
    const QStringList t = TFrmImCmpSub::Gera(App::instance().DtbRADEZE(), chave).pages.value(0).texts();
    for (const char* esperado : {"Professor Titular : ANA TITULAR", "Professor Substituto : BETO SUBSTITUTO",
                                 "Nº REM do Substituto : R11", "Turma : B1.1", "Data da Aula : 09/03/2005",
                                 "Hora Início : 08:00", "Hora Fim : 09:30"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(PessoalTelasTest, TheStaffSearchFindsTypedTextLiterally)
{
    sql("INSERT INTO TbFuncionarios (Num_REM, Nom_Func, Dsc_Fun) VALUES ('F3', 'D''AVILA', 'X'), "
        "('F4', '100% SILVA', 'X'), ('F5', '100X SILVA', 'X'), ('F6', 'DAVI', 'X')");
    TFrmConFunc busca;
    busca.show();
    auto* nome = busca.findChild<QLineEdit*>("EdtNome");
    auto* rem = busca.findChild<QLineEdit*>("EdtREM");
    auto* grade = busca.findChild<QTableView*>("DbgConFunc");
    // Column 0 holds the Num_REM; joining the rows in grid order checks the sorting along with the
    // matches.
    const auto achados = [&] {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, 0).data().toString();
        return r.join(',');
    };
    EXPECT_EQ(achados(), "F4,F5,F3,F6,F1,F2");
    // Unescaped, "%" would be a wildcard and "100%" would also bring F5, while "_" would match any
    // name with a character in it. The quote in "d'" must not end the SQL string, and its lower
    // case still finds D'AVILA.
    for (auto [texto, esperado] : {std::pair{"100%", "F4"}, {"d'", "F3"}, {"D", "F3,F6"}, {"_", ""}}) {
        nome->setText(QString::fromUtf8(texto));
        busca.Procura();
        EXPECT_EQ(achados(), esperado) << texto;
    }
    // A typed REM finds that employee and clears the name.
    rem->setText("F5");
    busca.Procura();
    EXPECT_EQ(achados(), "F5");
    // The field still held "_" from the last case, so the empty text proves that the search
    // cleared it.
    EXPECT_EQ(nome->text(), "");
}
