// The classes register: room and teacher clashes, the save and the delete of a class.
#include "registers/period/TFrmCadTurma.h"
#include "registers/period/TFrmImCadTur.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

// A running period around today (2026/3), course 1 level 1 ("ADU1"), rooms 5 and 6, teachers 1 and 2, and the
// class 1 of room 5 and teacher 1 on Wednesdays ("4") from 09:00 to 10:00.
class TFrmCadTurmaTest : public RegisterScreenTest<TFrmCadTurma> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        App::instance().session().Num_PerAtu = "2026/3";
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'EMPRESA', 'CENTRO', 'RJ')");
        // Dates are relative to today so that 2026/3 is running on whatever day the tests run.
        // 2027/1 starts after it ends and serves the case that moves class 1 to another period.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
            "('2026/3', current_date - 30, current_date + 60), ('2027/1', current_date + 70, current_date + 120)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES (1, 1, 'ADU1', 'L', 'A', 1)");
        sql("INSERT INTO TbSalas (Num_Sal) VALUES (5), (6)");
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, 'ANA', 'ANA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000'), "
            "(2, 'BIA', 'BIA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000')");
        // Comes last because the class refers to the period, level, room and teacher inserted
        // above.
        outra();
    }
    // Kept apart from SetUp so that the clash test can put class 1 back before each case.
    // Num_VagDsp is not given, yet turmas() reads it as 20, the same as Num_MaxVag.
    void outra()
    {
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, "
            "Flg_DiaAul, Dat_PriAul, Dat_UltAul) VALUES "
            "('2026/3', 1, 1, 1, 1, 5, 20, '09:00', '10:00', '4', current_date - 30, current_date + 60)");
    }

    // Types class 2 of ADU1: room, teacher (-1 none), days and hours, lessons within the period.
    void localiza(int turma)
    {
        // Setting a combo or a line edit from code emits neither activated nor editingFinished, so
        // both are emitted by hand. The last one makes the screen look the class up, which is why
        // the level is chosen before the number.
        auto* niveis = form->findChild<QComboBox*>("DkcNiveis");
        niveis->setCurrentIndex(niveis->findText("ADU1"));
        emit niveis->activated(niveis->currentIndex());
        edit("EdtNumTurma")->setText(QString::number(turma));
        emit edit("EdtNumTurma")->editingFinished();
    }
    void digitaTurma(int turma, const char* sala, int professor, const QString& dias, const char* inicio,
                     const char* fim)
    {
        // Must come first: looking up a stored class fills the fields, which would overwrite
        // anything typed earlier.
        localiza(turma);
        auto* salas = form->findChild<QComboBox*>("DkcSalas");
        salas->setCurrentIndex(salas->findText(sala));
        emit salas->activated(salas->currentIndex());
        auto* prof = form->findChild<QComboBox*>("wwDlcProfessor");
        // Teachers are searched by the code held as item data, whereas level and room are searched
        // by their visible text.
        prof->setCurrentIndex(professor < 0 ? -1 : prof->findData(professor));
        // The order matters: box i stands for the digit i + 1, so "24" ticks ChbSeg (i = 1) and
        // ChbQua (i = 3). Boxes not in the string are unticked, which also clears days loaded from
        // a stored class.
        const char* nomes[] = {"ChbDom", "ChbSeg", "ChbTer", "ChbQua", "ChbQui", "ChbSex", "ChbSab"};
        for (int i = 0; i < 7; ++i)
            form->findChild<QCheckBox*>(nomes[i])->setChecked(dias.contains(QString::number(i + 1)));
        // Differs from the 20 of class 1, so turmas() tells a typed class from the seeded one.
        form->findChild<QSpinBox*>("SpeNumVagas")->setValue(15);
        edit("MskHorIni")->setText(inicio);
        edit("MskHorFim")->setText(fim);
        // The first Thursday of the last seven days and one seven weeks later: a class day of none of these classes,
        // whatever today is, so the save warns of both and goes on.
        const QDate semanaPassada = QDate::currentDate().addDays(-7);
        // Adding 7 before the remainder keeps it from going negative: from a Saturday (6) it is (4
        // - 6 + 7) % 7 = 5 days, from a Thursday 0. The result lies 7 to 1 days before today, and
        // 49 days later is 42 to 48 days ahead, so both dates stay inside the period of -30 to
        // +60.
        const QDate quinta = semanaPassada.addDays((Qt::Thursday - semanaPassada.dayOfWeek() + 7) % 7);
        edit("wwDclPriAula")->setText(quinta.toString("dd/MM/yyyy"));
        edit("wwDclUltAula")->setText(quinta.addDays(49).toString("dd/MM/yyyy"));
    }
    // Gives number:room:teacher:days:free places per class, such as "1:5:1:4:20". Without coalesce
    // a class with no teacher would turn into NULL as a whole, and string_agg would silently skip
    // it.
    QString turmas() { return um("SELECT string_agg(Num_Tur || ':' || Num_Sal || ':' || coalesce(Cod_Pro::text, '-') "
                                 "|| ':' || Flg_DiaAul || ':' || Num_VagDsp, ' ' ORDER BY Num_Tur) FROM TbTurmas"); }
};

// Calls the static check directly, without opening the screen, with class 1 as the possible
// obstacle.
TEST_F(TFrmCadTurmaTest, RoomAndTeacherClashes)
{
    struct Caso {
        const char* outra;  // change made to class 1 first
        const char* coluna;
        int valor;
        const char* dias;
        const char* inicio;
        const char* fim;
        // Number of the class being tested; 1 makes it the stored class itself.
        int turma;
        bool ocupado;
    };
    // A clash needs a shared day, overlapping hours and a class still running. '24' and '4' share
    // Wednesday, '26' and '4' share nothing. The limits count as overlap, so ending at 09:00
    // clashes with a start at 09:00, while starting at 10:01 after an end at 10:00 does not. A
    // last lesson today still holds the room; one yesterday, a cancelled class or another period
    // does not.
    const Caso casos[] = {
        // Monday and Wednesday 08:00-09:00 touches 09:00-10:00 on Wednesday.
        {"", "Num_Sal", 5, "24", "08:00", "09:00", 2, true},
        {"", "Num_Sal", 6, "24", "08:00", "09:00", 2, false},
        {"Dat_Can = current_date", "Num_Sal", 5, "24", "08:00", "09:00", 2, false},
        {"Dat_UltAul = current_date - 1", "Num_Sal", 5, "24", "08:00", "09:00", 2, false},
        {"Dat_UltAul = current_date", "Num_Sal", 5, "24", "08:00", "09:00", 2, true},
        {"Num_Per = '2027/1'", "Num_Sal", 5, "24", "08:00", "09:00", 2, false},
        {"", "Num_Sal", 5, "26", "08:00", "09:00", 2, false},
        {"", "Num_Sal", 5, "4", "10:01", "11:00", 2, false},
        {"", "Num_Sal", 5, "4", "09:30", "09:45", 2, true},
        // A class around another one.
        {"Hor_Ini = '08:00', Hor_Fim = '09:00'", "Cod_Pro", 1, "4", "07:00", "11:00", 2, true},
        {"Hor_Ini = '08:00', Hor_Fim = '09:00'", "Num_Sal", 5, "4", "07:00", "11:00", 2, true},
        {"", "Cod_Pro", 2, "4", "09:00", "10:00", 2, false},
        // The class itself does not count against it.
        {"", "Num_Sal", 5, "4", "09:00", "10:00", 1, false},
        {"", "Cod_Pro", 1, "4", "09:00", "10:00", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.outra) + " " + c.coluna + " " + c.dias + " " + c.inicio);
        // Each case starts from an untouched class 1, so the change made by one case cannot leak
        // into the next.
        sql("DELETE FROM TbTurmas");
        outra();
        // An empty change must be skipped, since an UPDATE with nothing after SET is a syntax
        // error.
        if (*c.outra)
            sql(QStringLiteral("UPDATE TbTurmas SET %1").arg(c.outra));
        TFrmCadTurma::Ocupacao nova{"2026/3", 1, 1, c.turma, c.dias, QTime::fromString(c.inicio, "hh:mm"),
                                   QTime::fromString(c.fim, "hh:mm")};
        // The same check serves rooms and teachers: the column name picks which, and the value is
        // the room number or teacher code.
        EXPECT_EQ(TFrmCadTurma::Ocupado(c.coluna, c.valor, nova), c.ocupado);
    }
    // A class without teacher never holds one.
    sql("UPDATE TbTurmas SET Cod_Pro = NULL");
    // Days and hours equal those of class 1, so the missing teacher is the one thing that makes
    // this free.
    EXPECT_FALSE(TFrmCadTurma::Ocupado("Cod_Pro", 1, {"2026/3", 1, 1, 2, "4", QTime(9, 0), QTime(10, 0)}));
}

TEST_F(TFrmCadTurmaTest, SaveRefusesAnOccupiedRoomAndKeepsTheClassItself)
{
    abre();
    EXPECT_EQ(barra(*form), "000100");
    // Teacher 2 is free, so just the room can clash: on Wednesday the new class ends at 09:00,
    // when class 1 starts in room 5.
    digitaTurma(2, "5", 2, "24", "08:00", "09:00");
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts().last(), "Sala já alocada nestes dias de aula neste horário.");
    // The refused class 2 left no row, and class 1 is as it was.
    EXPECT_EQ(turmas(), "1:5:1:4:20");

    // Room 6 is free; the teacher 1 is not.
    digitaTurma(2, "6", 1, "24", "08:00", "09:00");
    prompts.clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts().last(), "Professor já alocado nestes dias de aula neste horário.");
    digitaTurma(2, "6", 2, "24", "08:00", "09:00");
    prompts.clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(turmas(), "1:5:1:4:20 2:6:2:24:15");
    // Unit and state were not typed; they match the unit row inserted in SetUp.
    EXPECT_EQ(um("SELECT Hor_Ini || ' ' || Hor_Fim || ' ' || Sgl_Uni || ' ' || Cod_UF FROM TbTurmas WHERE Num_Tur = 2"),
              "08:00:00 09:00:00 CTR RJ");

    // Shown again and saved unchanged: accepted.
    digitaTurma(1, "5", 1, "4", "09:00", "10:00");
    // The new end still overlaps the stored 09:00 to 10:00 of this class in the same room with the
    // same teacher, so the save passes only if the class is left out of its own clash check.
    edit("MskHorFim")->setText("10:30");
    prompts.clear();
    clica(*form, "BtnGravar");
    // Only the two weekday warnings, which do not stop the save.
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(um("SELECT Hor_Fim::text FROM TbTurmas WHERE Num_Tur = 1"), "10:30:00");
}

TEST_F(TFrmCadTurmaTest, DatesHoursAndBreakAreChecked)
{
    abre();
    const QDate hoje = QDate::currentDate();
    struct Caso {
        const char* campo;
        QString texto;
        QString mensagem;
    };
    // Each case spoils one field of an otherwise valid class 3: a first lesson one day before the
    // period, a last lesson before the first one (10 days ago against at most 7), an end at 07:00
    // before the 08:00 start, and a break with a start but no end.
    const Caso casos[] = {
        {"wwDclPriAula", hoje.addDays(-31).toString("dd/MM/yyyy"),
         "Data fora do Início/Fim do Período : \n\rInício: " + hoje.addDays(-30).toString("dd/MM/yyyy") +
             " Fim: " + hoje.addDays(60).toString("dd/MM/yyyy")},
        {"wwDclUltAula", hoje.addDays(-10).toString("dd/MM/yyyy"), "Intervalo de Datas inválido !"},
        {"MskHorFim", "07:00", "Horário da turma inválido."},
        {"MskHorIniInt", "08:20", "Horário do intervalo inválido."},
    };
    for (const Caso& c : casos) {
        // Typing the whole class again replaces the bad date or hour left by the previous case.
        digitaTurma(3, "6", 2, "246", "08:00", "09:00");
        edit(c.campo)->setText(c.texto);
        prompts.clear();
        clica(*form, "BtnGravar");
        // Has to stop the test here, because last() on an empty list is undefined.
        ASSERT_FALSE(prompts.texts().isEmpty()) << c.campo;
        EXPECT_EQ(prompts.texts().last(), c.mensagem) << c.campo;
    }
    // A break inside the lesson is saved with its length.
    digitaTurma(3, "6", 2, "246", "08:00", "09:00");
    edit("MskHorIniInt")->setText("08:20");
    edit("MskHorFimInt")->setText("08:35");
    // Leaving the end field is what works out the length: 08:20 to 08:35 gives 15 minutes.
    emit edit("MskHorFimInt")->editingFinished();
    EXPECT_EQ(edit("EdtNumItv")->text(), "15");
    prompts.clear();
    clica(*form, "BtnGravar");
    // Dat_IniLic and Dat_FimLic hold the start and end times of the break.
    EXPECT_EQ(um("SELECT Num_Itv || ' ' || Dat_IniLic || ' ' || Dat_FimLic FROM TbTurmas WHERE Num_Tur = 3"),
              "15 08:20:00 08:35:00");
}

TEST_F(TFrmCadTurmaTest, DeleteTakesTheLessonProgrammeAndRefusesAClassWithEnrolments)
{
    // Class 1 gets one row in each dependent table: the programme and the extra lesson go with it,
    // the enrolment blocks the delete.
    sql("INSERT INTO TbFPATurma (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Aul, Cod_FPA, Num_SubAul, Tip_Atv) VALUES "
        "('2026/3', 1, 1, 1, 1, 1, 0, 'AULA')");
    sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro) VALUES "
        "('2026/3', 1, 1, 1, current_date, 1)");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) VALUES ('2026/3', 1, 1, 1, 9)");
    abre();
    localiza(1);
    EXPECT_EQ(barra(*form), "001111");

    // The answer No ends in the cancel message although an enrolment exists, so the question comes
    // before the enrolment check.
    prompts.answer(ui::Answer::No);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Exclusão cancelada !");

    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Turma possui matrículas e não pode ser excluída.");
    // The three counts are joined in the order classes, programme, extra lessons; "111" means the
    // refusal removed nothing.
    EXPECT_EQ(um("SELECT concat((SELECT count(*) FROM TbTurmas), (SELECT count(*) FROM TbFPATurma), "
                 "(SELECT count(*) FROM TbAulaExtra))"),
              "111");

    // With the enrolment gone the same click succeeds. The class is still on the screen after the
    // refusal, so it is not looked up again.
    sql("DELETE FROM TbMatricula");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(um("SELECT concat((SELECT count(*) FROM TbTurmas), (SELECT count(*) FROM TbFPATurma), "
                 "(SELECT count(*) FROM TbAulaExtra))"),
              "000");
    EXPECT_EQ(edit("EdtNumTurma")->text(), "");
}

TEST_F(TFrmCadTurmaTest, ClassesReportCompleteAndSummary)
{
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (4, 'I', 'ATV', 'ATV', 'A', 'E')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES (4, 1, 'TEATRO', 'L', 'A', 9)");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul) "
        "VALUES ('2026/3', 4, 1, 1, 6, 8, '14:00', '15:00', '7')");
    // One lesson is confirmed and the other has NULL, so the report has to cope with both.
    sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES "
        "('2026/3', 4, 1, 1, '2026-09-05', 1, 'S'), ('2026/3', 4, 1, 1, '2026-09-12', 2, NULL)");
    // 18 free places against a maximum of 20 keeps the two printed figures apart.
    sql("UPDATE TbTurmas SET Num_VagDsp = 18 WHERE Num_Tur = 1 AND Cod_Cur = 1");

    const QStringList completo = TFrmImCadTur::Gera("2026/3", "R", true).pages.at(0).texts();
    for (const char* texto : {"Turma : ADU1.1", "Dias de Aula : QUA", "Nº da sala : 5", "Horário Início / Fim : 09:00 / 10:00",
                              "Nº máximo de vagas : 20", "Vagas Disponíveis : 18", "Nome no Horário do Professor : ANA"})
        EXPECT_TRUE(completo.contains(QString::fromUtf8(texto))) << texto;

    const report::PageModel lista = TFrmImCadTur::Gera("2026/3", "R", false);
    EXPECT_EQ(testsupport::textosIlegiveis(lista), QStringList());
    // Taking just the detail band leaves titles and column headings out, so the first six texts
    // are the first class's row.
    const QStringList resumido = lista.pages.at(0).texts(report::BandKind::Detail);
    EXPECT_EQ(resumido.mid(0, 6), (QStringList{"ADU1.1", "QUA", "09:00", "10:00", "5", "ANA"}));

    const QStringList atividade = TFrmImCadTur::Gera("2026/3", "E", true).pages.at(0).texts();
    EXPECT_TRUE(atividade.contains("Turma : TEATRO.1"));
    EXPECT_TRUE(atividade.contains("Data da Aula 05/09/2026"));
    EXPECT_TRUE(atividade.contains("Confirmação p/ Pagamento X"));
    EXPECT_TRUE(atividade.contains("Nome no Horário do Professor BIA"));
    // Two extra lessons of one class still print a single class heading.
    EXPECT_EQ(atividade.count("Turma : TEATRO.1"), 1);
    // No course of type V exists, and a report without classes is empty.
    EXPECT_TRUE(TFrmImCadTur::Gera("2026/3", "V", true).isEmpty());
}

}  // namespace

// Stands after the unnamed namespace, whose names stay visible in the rest of the file, so the
// fixture still resolves.
TEST_F(TFrmCadTurmaTest, SearchesShowTheChosenClassAndSetItsTeacher)
{
    abre();
    // Plays the user in the search dialog: run the query, accept, and hand the result back to the
    // screen. No filter is needed because class 1 is the one class stored.
    prompts.onDialog([](QDialog& d) {
        d.show();
        d.findChild<QPushButton*>("BtnExeQry")->click();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    clica(*form, "BtnPesquisar");
    EXPECT_EQ(edit("EdtNumTurma")->text(), "1");
    EXPECT_EQ(form->findChild<QComboBox*>("DkcNiveis")->currentText(), "ADU1");
    EXPECT_EQ(form->findChild<QComboBox*>("DkcSalas")->currentText(), "5");
    auto* professor = form->findChild<QComboBox*>("wwDlcProfessor");
    EXPECT_EQ(professor->currentText(), "ANA");
    EXPECT_TRUE(controle<QPushButton>("BtnExcluir")->isEnabled());

    prompts.onDialog([](QDialog& d) {
        d.show();
        // Two teachers exist, so the timetable name narrows the search to the one wanted.
        d.findChild<QLineEdit*>("EdtNomHor")->setText("BIA");
        d.findChild<QPushButton*>("BtnExeQry")->click();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    clica(*form, "BtnPesqProfessor");
    EXPECT_EQ(professor->currentText(), "BIA");
    // The search changes the field on the screen; the save is what carries teacher 2 into the row.
    clica(*form, "BtnGravar");
    EXPECT_EQ(um("SELECT Cod_Pro FROM TbTurmas WHERE Num_Tur = 1"), "2");
}
