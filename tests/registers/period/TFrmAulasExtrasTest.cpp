// The extra-lesson page of the classes register, on a secretary's own connection.
#include "core/kit/CampoData.h"
#include "core/kit/TFrmConPro.h"
#include "platform/db/Senha.h"
#include "registers/period/TFrmAulasExtras.h"
#include "registers/period/TFrmCadTurma.h"
#include "registers/period/TFrmImCmpPro.h"
#include "registers/period/TFrmSnhPro.h"
#include "registers/shared/GradeEditavel.h"
#include "tests/registers/RegistersFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace {

// The activity TEATRO (course 4) with class 1 on Saturdays in the running period 2026/3, class 2 of the
// regular ADU1; teacher 1 (ANA) has the program user "PROFAE" with the password "SENHA12", teacher 2 (BIA)
// none. The lesson of ANA on 2026-09-05 is stored.
class TFrmAulasExtrasTest : public RegisterScreenTest<TFrmCadTurma> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        App::instance().session().Num_PerAtu = "2026/3";
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'EMPRESA', 'CENTRO', 'RJ')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/3', '2026-08-01', '2026-12-15')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R'), (4, 'I', 'ATV', 'ATIVIDADES', 'A', 'E')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES "
            "(1, 1, 'ADU1', 'L', 'A', 1), (4, 1, 'TEATRO', 'L', 'A', 9)");
        sql("INSERT INTO TbSalas (Num_Sal) VALUES (6)");
        sql("INSERT INTO TbProfessor (Cod_Pro, Num_REM, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, '111', 'ANA LIMA', 'ANA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000'), "
            "(2, '222', 'BIA COSTA', 'BIA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Hor_Ini, Hor_Fim, Flg_DiaAul, "
            "Dat_PriAul, Dat_UltAul) VALUES ('2026/3', 4, 1, 1, 6, 8, '14:00', '15:00', '7', '2026-08-01', '2026-11-28'), "
            "('2026/3', 1, 1, 2, 6, 8, '09:00', '10:00', '2', '2026-08-01', '2026-11-28')");
        sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES "
            "('2026/3', 4, 1, 1, '2026-09-05', 1, 'N')");
        const QString professor = createUser("PROFAE", "SENHA12");
        sql(QStringLiteral("UPDATE TbUsuarios SET Cod_Pro = 1 WHERE Nom_Usu = '%1'").arg(professor));
        const QString secretaria = createUser("SECAE", "SENHA34");
        App::instance().DtbRADEZE().close();
        App::instance().DtbRADEZE().open(database->as(secretaria, CodificaSenha("SENHA34")));
        abre();
        grade = form->findChild<GradeEditavel*>("wwDbgAulaExtra");
        // The teacher search finds by timetable name; the password prompt types the passwords in turn.
        prompts.onDialog([this](QDialog& d) {
            if (auto* pesquisa = qobject_cast<TFrmConPro*>(&d))
                return escolheProfessor(*pesquisa, professorProcurado);
            return digitaSenhas(d, senhas);
        });
    }

    // Shows a class of the course type's radio button.
    void localiza(const char* tipo, const char* nivel, const QString& turma)
    {
        form->findChild<QRadioButton*>(tipo)->click();
        auto* niveis = form->findChild<QComboBox*>("DkcNiveis");
        niveis->setCurrentIndex(niveis->findText(nivel));
        emit niveis->activated(niveis->currentIndex());
        edit("EdtNumTurma")->setText(turma);
        emit edit("EdtNumTurma")->editingFinished();
    }
    bool paginaHabilitada() const { return form->findChild<QTabWidget*>("PgcTurmas")->isTabEnabled(1); }
    QString aulas()
    {
        return um("SELECT string_agg(to_char(Dat_Aul, 'DD/MM') || ' ' || Cod_Pro || ' ' || Flg_Pgt, ', ' "
                  "ORDER BY Dat_Aul) FROM TbAulaExtra");
    }
    // Opens a new row and types its date and teacher (none when the name is empty).
    void novaAula(const QString& data, const QString& nomHor)
    {
        QTest::keyClick(grade, Qt::Key_Down);
        auto* dataAula = qobject_cast<CampoData*>(grade->cellWidget(grade->rowCount() - 1, 0));
        ASSERT_TRUE(dataAula);
        ASSERT_EQ(dataAula->objectName(), "wwDclDatAula");
        dataAula->setText(data);
        if (!nomHor.isEmpty()) {
            professorProcurado = nomHor;
            grade->cellWidget(grade->rowCount() - 1, 1)->findChild<QAction*>("ActEscolhe")->trigger();
        }
        QTest::keyClick(dataAula, Qt::Key_Up);
    }
    void confirma(int linha) { emit grade->cellClicked(linha, 2); }

    GradeEditavel* grade = nullptr;
    QString professorProcurado;
    QStringList senhas;
};

TEST_F(TFrmAulasExtrasTest, ThePageServesOnlyAStoredActivityClass)
{
    localiza("RbtRegular", "ADU1", "2");
    EXPECT_FALSE(paginaHabilitada());
    localiza("RbtAtividade", "TEATRO", "7");
    EXPECT_FALSE(paginaHabilitada());
    localiza("RbtAtividade", "TEATRO", "1");
    ASSERT_TRUE(paginaHabilitada());
    EXPECT_EQ(form->findChild<QLabel*>("LblTurma")->text(), "TEATRO.1");
    EXPECT_EQ(form->findChild<QLabel*>("LblPeriodo")->text(), "3/2026");
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), "05/09/2026");
    EXPECT_EQ(grade->item(0, 1)->text(), "ANA");
    EXPECT_EQ(grade->item(0, 2)->checkState(), Qt::Unchecked);
    form->findChild<QRadioButton*>("RbtRegular")->click();
    EXPECT_FALSE(paginaHabilitada());
}

TEST_F(TFrmAulasExtrasTest, ALessonIsPostedAfterItsChecks)
{
    localiza("RbtAtividade", "TEATRO", "1");
    // Without a teacher the row stays unposted.
    novaAula("12/09/2026", "");
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um Professor!"});
    QTest::keyClick(grade, Qt::Key_Escape);

    // Outside the class's lessons: the question, and No keeps the row unposted.
    prompts.clear();
    prompts.answer(ui::Answer::No);
    novaAula("05/12/2026", "BIA");
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith("Data fora do Início/Fim do Período : "));
    EXPECT_EQ(grade->linhaEditada(), 1);
    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_EQ(aulas(), "05/09 1 N");

    // A Thursday, typed as digits in one go, warns that it is not a class day, and is stored all the same,
    // unconfirmed.
    prompts.clear();
    novaAula("100926", "BIA");
    EXPECT_EQ(prompts.texts(),
              QStringList{"ATENÇÃO! O dia da semana escolhido(Quinta) não faz parte dos dias de aula selecionados."});
    EXPECT_EQ(aulas(), "05/09 1 N, 10/09 2 N");
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(1, 1)->text(), "BIA");
}

TEST_F(TFrmAulasExtrasTest, OnlyTheTeachersPasswordConfirmsAndAConfirmedLessonStays)
{
    sql("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES "
        "('2026/3', 4, 1, 1, '2026-09-12', 2, 'N')");
    localiza("RbtAtividade", "TEATRO", "1");
    ASSERT_EQ(grade->rowCount(), 2);

    // BIA is not a program user.
    confirma(1);
    EXPECT_EQ(prompts.texts(), QStringList{"Professor não é usuário do sistema."});
    EXPECT_EQ(grade->item(1, 2)->checkState(), Qt::Unchecked);

    // A wrong password keeps the lesson unconfirmed; the right one confirms it.
    prompts.clear();
    senhas = {"ERRADA", "SENHA12"};
    confirma(0);
    EXPECT_EQ(prompts.texts(), QStringList{"Senha Inválida."});
    EXPECT_EQ(aulas(), "05/09 1 S, 12/09 2 N");
    EXPECT_EQ(grade->item(0, 2)->checkState(), Qt::Checked);

    // Unticking is refused without a message; a change or a delete is refused by the server.
    prompts.clear();
    confirma(0);
    EXPECT_TRUE(prompts.texts().isEmpty());
    grade->selectRow(0);
    prompts.answer(ui::Answer::Yes);
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    grade->item(0, 0)->setText("19/09/2026");
    QTest::keyClick(grade, Qt::Key_Down);
    const QString recusa = "Aula extra já confirmada para pagamento não pode ser alterada nem excluída.";
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", recusa, recusa}));
    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_EQ(aulas(), "05/09 1 S, 12/09 2 N");
}

TEST_F(TFrmAulasExtrasTest, TheProofIsPrintedOnlyForAConfirmedLesson)
{
    localiza("RbtAtividade", "TEATRO", "1");
    clica(*form, "BtnImpCmp");
    EXPECT_EQ(prompts.texts(), QStringList{"Professor não está Confirmado para Pagamento !"});

    const QStringList comprovante = TFrmImCmpPro::Gera({1, "TEATRO.1", QDate(2026, 9, 5), "14:00", "15:00"}).pages.at(0).texts();
    for (const char* texto : {" PELX               COMPROVANTE DE AULA DE ATIVIDADE EXTRA", "Nº da REM : 111",
                              "Professor : ANA LIMA", "Turma : TEATRO.1", "Data da Aula : 05/09/2026", "Hora Início : 14:00",
                              "Hora Fim : 15:00"})
        EXPECT_TRUE(comprovante.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_TRUE(TFrmImCmpPro::Gera({9, "TEATRO.1", QDate(2026, 9, 5), "", ""}).isEmpty());

    sql("DELETE FROM TbAulaExtra");
    localiza("RbtAtividade", "TEATRO", "1");
    prompts.clear();
    clica(*form, "BtnImpCmp");
    EXPECT_EQ(prompts.texts(), QStringList{"Não há professor para imprimir comprovante !"});
}

}  // namespace
