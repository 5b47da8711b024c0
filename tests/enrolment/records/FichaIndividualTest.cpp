/*
 * Drives the student record form, its school search and web-access dialogs and the student data
 * module against a test database, as an operator would. The tests fill in widgets found by object
 * name, click the form's own buttons, then compare three things: the texts collected in prompts,
 * the state of the widgets and the rows read back with um(). A record is loaded by setting
 * CodAluno before show(), and answers and dialog handlers must be queued before the click that
 * needs them. The fixture seeds schools, grades, student 1 and the code sequence, and the expected
 * codes, counts and names depend on those rows. The last test needs no database, since it only
 * checks the age calculation.
 */
#include "core/kit/CampoData.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmCadIdAlu.h"
#include "enrolment/frontdesk/TFrmConEsc.h"
#include "enrolment/records/TFrmFI.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Like.h"
#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The student data module and the individual record on a branch with schools, grades and one stored student.
class FichaTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the statements below update rows it has already
        // stored, such as student 1 and the branch.
        EnrolmentTest::SetUp();
        App::instance().criaModulos();
        sql("UPDATE TbUnidades SET Cid = 'NITEROI'");
        sql("INSERT INTO TbBairros (iCodBai, sDscBai) VALUES (1, 'CENTRO'), (2, 'ICARAI')");
        // Schools 2 and 3 differ so that "100%" tells a literal search from a wildcard one: an
        // unescaped % would also match "1000". School 4 has no district, and the search test
        // expects it to be left out of the list.
        sql("INSERT INTO TbEscolas (iCodEsc, iCodBai, sNomEsc) VALUES (1, 1, 'COLEGIO ESTADUAL'), "
            "(2, 2, 'ESCOLA 100% ALEGRIA'), (3, 2, 'ESCOLA 1000 ALEGRIAS'), (4, NULL, 'COLEGIO SEM BAIRRO')");
        sql("INSERT INTO TbSeries (sCodSer, sDscSer) VALUES ('5A', 'QUINTA'), ('6A', 'SEXTA')");
        sql("UPDATE TbAlunos SET Flg_Res = 'A', Dat_Nas = '2010-03-15', iCodEsc = 1, sCodSer = '5A', "
            "Dat_AtuEsc = '2020-01-01 10:00', Dsc_Cmt = 'BOM ALUNO' WHERE Cod_Alu = 1");
        // The upsert leaves the counter at 40 whether or not the row already exists, so the next
        // student saved gets code 41.
        sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 40) "
            "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = 40");
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the modules are released while the base
        // fixture is still in place.
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    // The type defaults to QLineEdit, so combo boxes, buttons and date fields need theirs named.
    // findChild matches on both type and object name, and a wrong type therefore fails just like a
    // wrong name.
    template <class W = QLineEdit>
    W* w(QWidget& form, const char* name)
    {
        auto* c = form.findChild<W*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // A shown record of a new student with the required fields typed.
    void preencheNovo(TFrmFI& fi, const QString& nome)
    {
        // Showing comes before typing because the form fills its fields when it is shown: the
        // tests that set CodAluno after construction find the stored data there once show()
        // returns.
        fi.show();
        w(fi, "EdtNomAlu")->setText(nome);
        // Index 1 is stored as 'F', which the new-student test reads back.
        w<QComboBox>(fi, "CmbSxo")->setCurrentIndex(1);
        w<CampoData>(fi, "EdtDatNas")->setText("01/02/2012");
        // click() is used rather than setChecked() so that the clicked signal fires as it does for
        // a user. This choice is stored as Flg_Res 'A'.
        w<QRadioButton>(fi, "RbtProprio")->click();
    }
};

TEST_F(FichaTest, BalancesAreValuedAtThePlanOneFeeOfTheirPricePeriod)
{
    // The current period is set to one that has a price but no balance row, so a value based on
    // 400 can only come from the fallback to the current period.
    App::instance().session().Num_PerAtu = "2027/1";
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, '2026-01-01', 300), ('2027/1', 1, 1, 1, '2026-01-01', 400)");
    matricula(4, 1, 2, "MP", 3);
    // With open instalments the row's own period prices it; without, the current period; 0 % is 0.00 CR.
    sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
        "('2026/1', 4, 1, 1, 'D', 10), ('2025/1', 4, 1, 1, 'D', 10), ('2025/2', 4, 1, 1, 'C', 0)");
    TDmAlunos& dm = TDmAlunos::instancia();
    // Reads the rows in query order as "period=value" and closes the data set, which belongs to
    // the shared module and would otherwise stay open after the test.
    const auto linhas = [](db::QueryDataSet* q) {
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->text("Periodo") + "=" + q->text("ValorAcu");
        q->close();
        return out.join(',');
    };
    TDmAlunos::abrePorAluno(dm.QryConDebCre, 4);
    // The 2026/1 row uses its own price, 10 % of 300 = 30.00. The 2025/1 row falls back to the
    // price of 2027/1, 10 % of 400 = 40.00. Periods stored as year/number are shown as
    // number/year, oldest first.
    EXPECT_EQ(linhas(dm.QryConDebCre), "1/2025=40.00 DB,2/2025=0.00 CR,1/2026=30.00 DB");
    // NUM_PER has to be bound before abrePorAluno, which opens the query. With 2026/1 bound, that
    // period's row drops out and the other two keep their values.
    dm.QryConDebCre2->bind("NUM_PER", "2026/1");
    TDmAlunos::abrePorAluno(dm.QryConDebCre2, 4);
    EXPECT_EQ(linhas(dm.QryConDebCre2), "1/2025=40.00 DB,2/2025=0.00 CR");
}

TEST_F(FichaTest, SameNameSearchMatchesTheEndOfTheNameLiterally)
{
    // SILVANA X holds SILVA but not at the end, and ANA 50X would match "50%" if the % acted as a
    // wildcard. Neither may turn up in the searches below.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES "
        "(10, 'JOAO SILVA', 'M', 'CTR', 'A'), (11, 'SILVANA X', 'F', 'CTR', 'A'), (12, 'ANA 50%', 'F', 'CTR', 'A'), "
        "(13, 'ANA 50X', 'F', 'CTR', 'A')");
    // One ordinary class and one in period 9999/9, which the class list shows as "LV" and places
    // ahead of 2026/1.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 2, 10, 'F', 'CTR', 'MP', 'S'), ('9999/9', 7, 1, 1, 10, 'F', 'CTR', 'MP', 'S')");
    TDmAlunos& dm = TDmAlunos::instancia();
    const struct {
        QString nome;
        QString esperado;
    } casos[] = {{"SILVA", "JOAO SILVA"}, {"silva", "JOAO SILVA"}, {"50%", "ANA 50%"}, {"", "ALUNO 1"}};
    for (const auto& c : casos) {
        // The same query object serves every case, so it is closed before the next name is bound.
        dm.QryHomFI->close();
        dm.QryHomFI->bind("NOM_ALU", db::semCuringas(c.nome)).open();
        QStringList nomes;
        for (dm.QryHomFI->first(); !dm.QryHomFI->eof(); dm.QryHomFI->next())
            nomes << dm.QryHomFI->text("Nom_Alu");
        EXPECT_EQ(nomes.value(0), c.esperado) << c.nome.toStdString();
        // An empty name matches everybody: the five students of the base fixture plus the four
        // added here make 9.
        EXPECT_EQ(nomes.size(), c.nome.isEmpty() ? 9 : 1) << c.nome.toStdString();
    }
    dm.QryHomFI->close();
    TDmAlunos::abrePorAluno(dm.QryTurmasAluFI, 10);
    QStringList turmas;
    for (dm.QryTurmasAluFI->first(); !dm.QryTurmasAluFI->eof(); dm.QryTurmasAluFI->next())
        turmas << dm.QryTurmasAluFI->text("Periodo") + " " + dm.QryTurmasAluFI->text("Turma");
    dm.QryTurmasAluFI->close();
    EXPECT_EQ(turmas.join(','), "LV LV1,1/2026 ABC1.2");
}

TEST_F(FichaTest, NewStudentIsSavedWithBranchDefaultsAndADrawnCode)
{
    // A drawn code that names a stored student is refused, never written over him.
    sql("UPDATE TbCtrSequencia SET Num_Seq = 0 WHERE Nom_Seq = 'COD_ALU'");
    {
        TFrmFI fi;
        preencheNovo(fi, "NAO SOBRESCREVE");
        w<QPushButton>(fi, "BtnGravar")->click();
        EXPECT_TRUE(prompts.texts().join('|').contains("já está em uso")) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(w(fi, "EdtCodAlu")->text().isEmpty());
        EXPECT_EQ(um("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = 1"), "ALUNO 1");
        prompts.clear();
    }
    // Puts the counter back to 40 whatever the refused save did to it, which is what makes 41 the
    // expected code below.
    sql("UPDATE TbCtrSequencia SET Num_Seq = 40 WHERE Nom_Seq = 'COD_ALU'");
    TFrmFI fi;
    // The outer spaces are deliberate: the name must be stored as "MARIA NOVA".
    preencheNovo(fi, "  MARIA NOVA  ");
    // The birth date as digits typed in one go, with a two-digit year: the age follows, and it is saved so.
    w<CampoData>(fi, "EdtDatNas")->setText("010212");
    // setText() does not emit editingFinished; in Qt only Enter or losing the focus does. The
    // signal is sent by hand so that the form reacts as it would to a user leaving the field.
    emit w<CampoData>(fi, "EdtDatNas")->editingFinished();
    // The expected age is computed from today's date, so the test does not go stale as years pass.
    EXPECT_EQ(w(fi, "EdtIdade")->text().toInt(), TFrmFI::Idade(QDate(2012, 2, 1), QDate::currentDate()));
    EXPECT_EQ(w(fi, "EdtCidRes")->text(), "NITEROI");
    EXPECT_EQ(w<QComboBox>(fi, "DkcUF")->currentText(), "RJ");
    EXPECT_TRUE(w<QPushButton>(fi, "BtnGravar")->isEnabled());
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    const QString codigo = w(fi, "EdtCodAlu")->text();
    ASSERT_EQ(codigo, "41");
    // In SQL, || with a null gives null, so a single missing default would blank the whole result
    // instead of one part of it. The last part checks that a student saved without school or grade
    // gets no Dat_AtuEsc.
    EXPECT_EQ(um("SELECT Nom_Alu || '|' || Flg_Sxo || '|' || Sgl_Uni || '|' || Flg_Sit || '|' || Flg_Res || '|' || CEP_Res || '|' "
                  "|| UF_Res || '|' || to_char(Dat_Nas, 'DD/MM/YYYY') || '|' || (Dat_AtuEsc IS NULL) FROM TbAlunos WHERE Cod_Alu = " +
                  codigo),
              "MARIA NOVA|F|CTR|A|A|00000-000|RJ|01/02/2012|true");
    EXPECT_FALSE(w<QPushButton>(fi, "BtnGravar")->isEnabled());
    EXPECT_EQ(fi.CodAluno, codigo.toInt());
}

TEST_F(FichaTest, RefusedSavesWriteNothingAndKeepTheCodeEmpty)
{
    // Each case spoils one field of an otherwise complete record, so exactly one message is
    // expected. The two CPF cases fail for different reasons: letters break the format, while 00
    // is well formed but has the wrong check digits.
    const struct {
        const char* campo;
        QString valor;
        QString mensagem;
    } casos[] = {
        {"EdtDatNas", "", "Data inválida."},
        {"EdtCPFRes", "123.ABC", "CPF/CGC/Inscrição estadual com formato incorreto."},
        {"EdtCPFRes", "111.444.777-00", "CPF ou CGC informado inválido."},
        {"EdtNomAlu", "", "Campo Obrigatório não preenchido:\n\rNome do Aluno"},
    };
    for (const auto& c : casos) {
        prompts.clear();
        TFrmFI fi;
        preencheNovo(fi, "SEM GRAVAR");
        // The birth date is fetched here as a plain QLineEdit, which works only while CampoData
        // derives from it.
        w(fi, c.campo)->setText(c.valor);
        w<QPushButton>(fi, "BtnGravar")->click();
        EXPECT_EQ(prompts.texts().join('|'), c.mensagem);
        EXPECT_TRUE(w(fi, "EdtCodAlu")->text().isEmpty());
    }
    // Still the five students of the base fixture, so no refused save left a row behind.
    EXPECT_EQ(um("SELECT count(*) FROM TbAlunos"), "5");
    // A valid CPF of the responsible passes.
    TFrmFI fi;
    preencheNovo(fi, "COM CPF");
    // The check digits of 111444777 are 35. The weights 10 to 2 give 162, remainder 8 by 11, and
    // 11 - 8 = 3; the weights 11 to 2, with that 3 included, give 204, remainder 6, and 11 - 6 =
    // 5.
    w(fi, "EdtCPFRes")->setText("111.444.777-35");
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_EQ(um("SELECT Num_CPFRes FROM TbAlunos WHERE Nom_Alu = 'COM CPF'"), "111.444.777-35");
}

TEST_F(FichaTest, LoadsAStudentAndStampsOnlyASchoolOrGradeChange)
{
    TFrmFI fi;
    // CodAluno and Origem must both be set before show(), which loads the student and, for this
    // origin, brings up the reminder checked next.
    fi.CodAluno = 1;
    fi.Origem = "FCA";
    fi.show();
    EXPECT_EQ(prompts.texts().join('|'), "Atualize os dados existentes principalmente sobre o RESPONSÁVEL e ESCOLA.");
    EXPECT_EQ(w(fi, "EdtNomAlu")->text(), "ALUNO 1");
    // Name and district are looked up from the stored iCodEsc = 1; the student row itself holds
    // only the code.
    EXPECT_EQ(w(fi, "EdtNomEsc")->text(), "COLEGIO ESTADUAL");
    EXPECT_EQ(w(fi, "EdtBaiEsc")->text(), "CENTRO");
    EXPECT_EQ(w<QComboBox>(fi, "DkcSerie")->currentText(), "QUINTA");
    EXPECT_EQ(w<QPlainTextEdit>(fi, "MemCmt")->toPlainText(), "BOM ALUNO");
    EXPECT_TRUE(w<QRadioButton>(fi, "RbtProprio")->isChecked());
    EXPECT_EQ(w(fi, "EdtIdade")->text().toInt(), TFrmFI::Idade(QDate(2010, 3, 15), QDate::currentDate()));
    // Filling the fields during loading must not count as an edit, or closing an untouched record
    // would ask to save it.
    EXPECT_FALSE(w<QPushButton>(fi, "BtnGravar")->isEnabled());

    w(fi, "EdtTelRsd")->setText("2222-3333");
    // click() does nothing on a disabled button, so this save also depends on the phone edit
    // having enabled it.
    w<QPushButton>(fi, "BtnGravar")->click();
    // A phone number is neither school nor grade, so the stamp keeps its seeded value.
    EXPECT_EQ(um("SELECT Tel_Rsd || ' ' || Dat_AtuEsc FROM TbAlunos WHERE Cod_Alu = 1"), "2222-3333 2020-01-01 10:00:00");

    auto* serie = w<QComboBox>(fi, "DkcSerie");
    serie->setCurrentIndex(serie->findText("SEXTA"));
    // setCurrentIndex() does not emit activated, which Qt reserves for a choice by the user, so it
    // is emitted here by hand.
    emit serie->activated(serie->currentIndex());
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_EQ(um("SELECT sCodSer || ' ' || (Dat_AtuEsc > '2020-01-01') || ' ' || Dsc_Cmt FROM TbAlunos WHERE Cod_Alu = 1"),
              "6A true BOM ALUNO");

    // Delete on the school forgets the stored school too.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent() delivers the key at once and does not take ownership, which is why the event can
    // live on the stack.
    QCoreApplication::sendEvent(w(fi, "EdtNomEsc"), &del);
    w<QPushButton>(fi, "BtnGravar")->click();
    // The coalesce turns a database null into the word "null", so it cannot be confused with an
    // empty text.
    EXPECT_EQ(um("SELECT coalesce(iCodEsc::text, 'null') FROM TbAlunos WHERE Cod_Alu = 1"), "null");
}

TEST_F(FichaTest, OpenedByRegistryNameItShowsTheStudentItWasGiven)
{
    QString nome;
    // The handler stands in for the modal run of the dialog: it shows the form itself, which
    // triggers loading, and its return value becomes the dialog's result. It runs inside
    // AbreTelaRegistrada, so the captured reference is still valid.
    prompts.onDialog([&nome](QDialog& d) {
        d.show();
        nome = d.findChild<QLineEdit*>("EdtNomAlu")->text();
        return int(QDialog::Rejected);
    });
    AbreTelaRegistrada("TFrmFI", nullptr, {{"CodAluno", 1}});
    EXPECT_EQ(nome, "ALUNO 1");
}

// Opened by registry name, the record hands back on close the name of the student it shows stored, and none while
// what was typed stays unsaved.
TEST_F(FichaTest, ClosingHandsBackTheStoredNameOnly)
{
    // The order of the cases matters, since they share student 1: the first needs the seeded name,
    // the second replaces it and the third must leave "ALUNO UM" stored.
    const struct {
        QString nome;  // typed over the stored one (none: untouched)
        bool grava;
        QString devolvido;
    } casos[] = {{"", false, "ALUNO 1"}, {"ALUNO UM", true, "ALUNO UM"}, {"ALUNO DOIS", false, "-"}};
    for (const auto& c : casos) {
        // Only the case that closes with unsaved text brings up the question. An answer queued for
        // the others would be left over for a later prompt.
        if (!c.nome.isEmpty() && !c.grava)
            prompts.answer(ui::Answer::No);  // "Dados modificados NÃO gravados. Deseja gravar ?"
        prompts.onDialog([&c, this](QDialog& d) {
            d.show();
            if (!c.nome.isEmpty())
                w(d, "EdtNomAlu")->setText(c.nome);
            if (c.grava)
                w<QPushButton>(d, "BtnGravar")->click();
            d.close();
            return d.result();
        });
        const QVariantMap depois = AbreTelaRegistrada("TFrmFI", nullptr, {{"CodAluno", 1}});
        // The "-" stands for a result map without NomAluno, which is how an unsaved record reports
        // that it has no name to hand back.
        EXPECT_EQ(depois.value("NomAluno", "-").toString(), c.devolvido) << c.nome.toStdString();
    }
    EXPECT_EQ(um("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = 1"), "ALUNO UM");
}

TEST_F(FichaTest, TheResponsibleChoiceSetsWhatIsRequired)
{
    TFrmFI fi;
    preencheNovo(fi, "RESP");
    // "Outro" enables the responsible's own name field and makes it required, hence the single
    // message below.
    w<QRadioButton>(fi, "RbtOutro")->click();
    EXPECT_TRUE(w(fi, "EdtNomRes")->isEnabled());
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_EQ(prompts.texts().join('|'), "Campo Obrigatório não preenchido:\n\rNome do Responsável");
    prompts.clear();
    w(fi, "EdtNomRes")->setText("TIO");
    // Choosing the father drops the two entries of "Outro" and clears its fields.
    w<QRadioButton>(fi, "RbtPai")->click();
    EXPECT_FALSE(w(fi, "EdtNomRes")->isEnabled());
    EXPECT_TRUE(w(fi, "EdtNomRes")->text().isEmpty());
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_EQ(prompts.texts().join('|'), "Campo Obrigatório não preenchido:\n\rNome do Pai");
    prompts.clear();
    w(fi, "EdtNomPaiAlu")->setText("JOSE RESP");
    w<QPushButton>(fi, "BtnGravar")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Each coalesce shows a null as "-", so "P--" means the father was chosen and neither the sex
    // nor the name typed for "Outro" was stored.
    EXPECT_EQ(um("SELECT Flg_Res || coalesce(Flg_SxoRes, '-') || coalesce(Nom_Res, '-') FROM TbAlunos WHERE Nom_Alu = 'RESP'"),
              "P--");
}

TEST_F(FichaTest, DeletesAStudentWithHisHistoryOnlyWhenNothingElseRefersToHim)
{
    // The permission is read from the session, so it is set before the forms are opened; the last
    // block switches it off to see the panel disappear.
    App::instance().session().Flg_SoFI = "S";
    // Student 2 gets a history row but no instalments, the one kind of dependent record that can
    // be deleted along with him.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE) "
        "VALUES ('2026/1', 2, 1, 1, 2, 'F', 'CTR', 'MP', 'S')");
    const auto abre = [](TFrmFI& fi, int codigo) {
        fi.CodAluno = codigo;
        fi.show();
    };
    {
        // No to the deletion's own question keeps the history.
        TFrmFI fi;
        abre(fi, 2);
        ASSERT_TRUE(w<QPushButton>(fi, "BtnExcluir")->isEnabled());
        // Two questions follow each other: Yes goes to the warning about the history, No to the
        // deletion itself.
        prompts.answer(ui::Answer::Yes);
        prompts.answer(ui::Answer::No);
        w<QPushButton>(fi, "BtnExcluir")->click();
        EXPECT_TRUE(prompts.texts().join('|').endsWith("Exclusão Cancelada!"));
        EXPECT_FALSE(fi.Excluido);
        EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 2"), "1");
    }
    {
        TFrmFI fi;
        abre(fi, 2);
        prompts.clear();
        // No answers are queued here and the deletion goes through, so the prompt double accepts
        // questions that have none.
        w<QPushButton>(fi, "BtnExcluir")->click();
        EXPECT_TRUE(prompts.texts().value(0).startsWith("ATENÇÃO! Este aluno possui HE."));
        EXPECT_TRUE(fi.Excluido);
        // Two counts joined as text, not added: "00" means that both the history and the student
        // are gone.
        EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 2") + um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 2"),
                  "00");
    }
    {
        // A student with instalments or paid amounts is refused before any question.
        matricula(3, 1, 2, "MP", 3);
        TFrmFI fi;
        abre(fi, 3);
        prompts.clear();
        w<QPushButton>(fi, "BtnExcluir")->click();
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts().value(0).contains("FF - FICHA FINANCEIRA")) << prompts.texts().value(0).toStdString();
        EXPECT_FALSE(fi.Excluido);
        EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 3"), "1");
    }
    {
        // Without the branch's permission the delete is not offered.
        App::instance().session().Flg_SoFI = "N";
        TFrmFI fi;
        abre(fi, 4);
        // The form itself is shown, so a panel that is not visible has been hidden on its own
        // account and not by its parent.
        EXPECT_FALSE(w<QWidget>(fi, "PanExcluir")->isVisible());
    }
}

TEST_F(FichaTest, SchoolSearchMatchesTextAnywhereLiterally)
{
    TFrmConEsc d;
    d.show();
    // Types the name, runs the query and returns column 1 of the grid, the school name, in the
    // order displayed.
    const auto procura = [&](const QString& nome) {
        d.findChild<QLineEdit*>("EdtNomEsc")->setText(nome);
        d.findChild<QPushButton*>("BtnExeQry")->click();
        auto* m = d.findChild<QTableView*>("DbgConEsc")->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out.join(',');
    };
    EXPECT_EQ(procura("100%"), "ESCOLA 100% ALEGRIA");
    // Found in the middle of the name and regardless of case. COLEGIO SEM BAIRRO contains the same
    // letters but is left out because it has no district.
    EXPECT_EQ(procura("legio"), "COLEGIO ESTADUAL");
    EXPECT_EQ(procura(""), "COLEGIO ESTADUAL,ESCOLA 100% ALEGRIA,ESCOLA 1000 ALEGRIAS");
    auto* bairro = d.findChild<QComboBox*>("DkcBairro");
    bairro->setCurrentIndex(bairro->findText("ICARAI"));
    EXPECT_EQ(procura("ALEGRIAS"), "ESCOLA 1000 ALEGRIAS");
    EXPECT_TRUE(d.findChild<QPushButton*>("BtnOK")->isEnabled());
    // No row is selected explicitly: OK takes the row the grid stands on after the search, here
    // the only one.
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(std::tuple(d.Selecionou, d.CodEsc, d.NomEsc, d.DscBai), std::tuple(true, 3, QString("ESCOLA 1000 ALEGRIAS"), QString("ICARAI")));
    // OK closed the dialog, so it is shown again before the next search. An empty result must
    // disable OK, as there is no row to take.
    d.show();
    EXPECT_EQ(procura("NENHUMA"), "");
    EXPECT_FALSE(d.findChild<QPushButton*>("BtnOK")->isEnabled());
}

TEST_F(FichaTest, FiTakesTheChosenSchool)
{
    // The handler is registered before the click on BtnConEsc, because the search dialog opens and
    // finishes within that click.
    prompts.onDialog([](QDialog& d) {
        d.show();
        d.findChild<QLineEdit*>("EdtNomEsc")->setText("100%");
        d.findChild<QPushButton*>("BtnExeQry")->click();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    TFrmFI fi;
    fi.CodAluno = 1;
    fi.show();
    w<QPushButton>(fi, "BtnConEsc")->click();
    EXPECT_EQ(w(fi, "EdtNomEsc")->text(), "ESCOLA 100% ALEGRIA");
    w<QPushButton>(fi, "BtnGravar")->click();
    // Student 1 was seeded with school 1, so the 2 shows that the chosen code was saved and not
    // just the name displayed.
    EXPECT_EQ(um("SELECT iCodEsc FROM TbAlunos WHERE Cod_Alu = 1"), "2");
}

TEST_F(FichaTest, AccessIdentificationStoresTheScrambledPasswordTheSiteTakes)
{
    // Gives another student the login, so that student 1 asking for it is a duplicate.
    sql("UPDATE TbAlunos SET sIdnAso = 'OCUPADA' WHERE Cod_Alu = 2");
    TFrmCadIdAlu d(1, "ALUNO 1", QString());
    d.show();
    auto* idn = d.findChild<QLineEdit*>("EdtIdnAso");
    idn->setText("OCUPADA");
    emit idn->editingFinished();
    EXPECT_EQ(prompts.texts().join('|'), "Esta identificação já existe no banco de dados. Informe outra identificação.");
    // An empty mensagem means the wording is not checked, only that exactly one prompt appeared;
    // the four-character password uses this.
    const struct {
        QString idn, senha, confirma, mensagem;
    } casos[] = {
        {"", "ABC123", "ABC123", "Informe a identificação do aluno."},
        {"ALUNO.UM", "ABC1", "ABC1", ""},
        {"ALUNO.UM", "ABC123", "ABC124", "Confirmação de senha incorreta."},
    };
    for (const auto& c : casos) {
        prompts.clear();
        idn->setText(c.idn);
        d.findChild<QLineEdit*>("EdtSnhAso")->setText(c.senha);
        d.findChild<QLineEdit*>("EdtConSnhAso")->setText(c.confirma);
        d.findChild<QPushButton*>("BtnConfirmar")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(prompts.texts().join('|'), c.mensagem);
        else
            EXPECT_EQ(prompts.texts().size(), 1);
    }

    prompts.onDialog([](QDialog& dialogo) {
        dialogo.show();
        dialogo.findChild<QLineEdit*>("EdtIdnAso")->setText("ALUNO.UM");
        dialogo.findChild<QLineEdit*>("EdtSnhAso")->setText("SEGRED12");
        dialogo.findChild<QLineEdit*>("EdtConSnhAso")->setText("SEGRED12");
        dialogo.findChild<QPushButton*>("BtnConfirmar")->click();
        return dialogo.result();
    });
    TFrmFI fi;
    fi.CodAluno = 1;
    fi.show();
    w<QPushButton>(fi, "BtnIdAcesso")->click();
    // The open record takes over the new identification at once, without being reloaded.
    EXPECT_EQ(fi.IdnAsoAtual, "ALUNO.UM");
    // What is stored is the output of CodificaSenha and not the text typed.
    EXPECT_EQ(um("SELECT sIdnAso || ' ' || sSnhAso FROM TbAlunos WHERE Cod_Alu = 1"),
              "ALUNO.UM " + CodificaSenha("SEGRED12"));
}

// The web-site login is neither read nor written by a program user but through the record's access functions,
// with a right of the screens that open the record, and the synchronisation's reader, with its own.
TEST_F(FichaTest, TheWebLoginIsReachedOnlyThroughItsFunctions)
{
    sql("UPDATE TbAlunos SET sIdnAso = 'ANA.WEB', sSnhAso = 'SCRAMB1' WHERE Cod_Alu = 1");
    // This user holds a right that does not open the student record, so direct access to the login
    // columns and the record's functions must be refused.
    db::Connection& semDireito = sessao(criaUsuario("WEBSEM", "SENHA12", {"MitUlvaro"}));
    // The statements reach the two columns in different ways: by name, through *, as a whole row,
    // in a WHERE clause, through RETURNING and by writing. Each needs a privilege on them, and
    // 42501 is PostgreSQL's code for a missing one.
    for (const char* ataque : {"SELECT sSnhAso FROM TbAlunos", "SELECT sIdnAso FROM TbAlunos", "SELECT * FROM TbAlunos",
                               "SELECT A FROM TbAlunos A", "SELECT 1 FROM TbAlunos WHERE sSnhAso LIKE 'S%'",
                               "UPDATE TbAlunos SET sSnhAso = 'X'", "UPDATE TbAlunos SET sIdnAso = 'X'",
                               "UPDATE TbAlunos SET Nom_Alu = Nom_Alu RETURNING *",
                               "INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, sIdnAso) "
                               "VALUES (90, 'X', 'M', 'CTR', 'A', 'X')"})
        EXPECT_EQ(testsupport::recusa([&] { semDireito.execute(ataque); }).left(5), "42501") << ataque;
    EXPECT_EQ(testsupport::recusa([&] { semDireito.execute("SELECT dbo.SpGravaIdAcessoAluno(1, 'EU', 'ABCDEF')"); }),
              "42501 Usuário sem direito de alterar o acesso do aluno à internet.");
    EXPECT_EQ(testsupport::recusa([&] { semDireito.execute("SELECT dbo.FnIdAcessoAlunoEmUso('ANA.WEB', NULL)"); }),
              "42501 Usuário sem direito de consultar o acesso dos alunos à internet.");
    // Unlike the other two functions, this one does not raise an error for a user without the
    // right; it returns null, shown here as "-".
    db::Query lido(semDireito, "SELECT coalesce(dbo.FnIdAcessoAluno(1), '-')");
    lido.exec();
    ASSERT_TRUE(lido.first());
    EXPECT_EQ(lido.value(0).asString(), "-");
    // The same user may call the synchronisation's reader. A row with a null login or password
    // would not appear in this text, since || makes it null and string_agg skips nulls.
    db::Query sincronia(semDireito, "SELECT string_agg(Cod_Alu || ' ' || sIdnAso || ' ' || sSnhAso, ',') "
                                    "FROM dbo.SpAcessosAlunosSincronia()");
    sincronia.exec();
    ASSERT_TRUE(sincronia.first());
    EXPECT_EQ(sincronia.value(0).asString(), "1 ANA.WEB SCRAMB1");

    // The opposite case: this user may change a login through the record's function but may not
    // read them all for synchronisation.
    db::Connection& secretaria = sessao(criaUsuario("WEBFCA", "SENHA12", {"MitOpeFCA"}));
    EXPECT_EQ(testsupport::recusa([&] { secretaria.execute("SELECT * FROM dbo.SpAcessosAlunosSincronia()"); }),
              "42501 Usuário sem direito de sincronizar com a internet.");
    // Passwords of 3 and 21 characters are refused, while the 6 of 'XYZ123' are accepted further
    // down. 22023 marks an invalid parameter and P0002 a row that was not found, here student 77.
    const struct {
        const char* chamada;
        QString resposta;
    } casos[] = {
        {"SELECT dbo.SpGravaIdAcessoAluno(1, 'ANA''; --', 'ABCDEF')", "22023 Identificação de acesso inválida."},
        {"SELECT dbo.SpGravaIdAcessoAluno(1, 'ANA', 'ABC')", "22023 Senha de acesso inválida."},
        {"SELECT dbo.SpGravaIdAcessoAluno(1, 'ANA', 'SCRAMBLED-FORM-OF-21X')", "22023 Senha de acesso inválida."},
        {"SELECT dbo.SpGravaIdAcessoAluno(77, 'ANA', 'ABCDEF')", "P0002 Aluno não cadastrado."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(testsupport::recusa([&] { secretaria.execute(c.chamada); }), c.resposta) << c.chamada;
    EXPECT_EQ(um("SELECT sIdnAso || ' ' || sSnhAso FROM TbAlunos WHERE Cod_Alu = 1"), "ANA.WEB SCRAMB1");
    secretaria.execute("SELECT dbo.SpGravaIdAcessoAluno(1, 'ANA.NOVA', 'XYZ123')");
    // The function stores the password exactly as it receives it, so scrambling has to happen
    // before the call.
    EXPECT_EQ(um("SELECT sIdnAso || ' ' || sSnhAso FROM TbAlunos WHERE Cod_Alu = 1"), "ANA.NOVA XYZ123");
    // Another student's login, in any letter case, is not given again.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (95, 'BIA', 'F', 'CTR', 'A')");
    // 'ana.nova' clashes with the stored 'ANA.NOVA' and is refused with 23505, PostgreSQL's code
    // for a unique violation.
    EXPECT_EQ(testsupport::recusa([&] { secretaria.execute("SELECT dbo.SpGravaIdAcessoAluno(95, 'ana.nova', 'XYZ123')"); }),
              "23505 Esta identificação já existe no banco de dados. Informe outra identificação.");
    EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE upper(sIdnAso) = 'ANA.NOVA'"), "1");
}

TEST_F(FichaTest, ClosingWithUnsavedChangesSavesOrStays)
{
    TFrmFI fi;
    preencheNovo(fi, "FECHANDO");
    // An empty birth date is what makes the first save fail.
    w<CampoData>(fi, "EdtDatNas")->clear();
    // Yes to saving, the save fails: the form stays open.
    prompts.answer(ui::Answer::Yes);
    fi.reject();
    EXPECT_TRUE(fi.isVisible());
    w<CampoData>(fi, "EdtDatNas")->setText("05/05/2015");
    // The failed save left the changes pending, so closing asks again and needs a second answer.
    prompts.answer(ui::Answer::Yes);
    fi.reject();
    EXPECT_FALSE(fi.isVisible());
    EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Nom_Alu = 'FECHANDO'"), "1");
}

TEST(FichaIdadeTest, AgeIsInCalendarYears)
{
    // Age is the difference in years, less one until the birthday is reached: 2026 - 2000 = 26,
    // but 25 on 14 March for someone born on the 15th. A birthday of 29 February has not been
    // reached on 28 February, and a null birth date gives -1.
    const struct {
        QDate nascimento, hoje;
        int anos;
    } casos[] = {{QDate(2000, 3, 15), QDate(2026, 3, 14), 25},
                 {QDate(2000, 3, 15), QDate(2026, 3, 15), 26},
                 {QDate(2000, 2, 29), QDate(2026, 2, 28), 25},
                 {QDate(), QDate(2026, 1, 1), -1}};
    for (const auto& c : casos)
        EXPECT_EQ(TFrmFI::Idade(c.nascimento, c.hoje), c.anos) << c.nascimento.toString().toStdString();
}
