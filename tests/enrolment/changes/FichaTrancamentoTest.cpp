// The lock record screen: the lock through SpTrancaMatricula, the base question asked before the transaction,
// and the credit declaration of what the lock left.
#include "core/data/ServicoDebCre.h"
#include "core/kit/CampoData.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/changes/TFrmFTM.h"
#include "enrolment/changes/TFrmTM.h"
#include "core/kit/PainelClicavel.h"
#include "tests/enrolment/BolsasServidorFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FichaTrancamentoTest : public BolsasServidorTest {
protected:
    void SetUp() override
    {
        BolsasServidorTest::SetUp();
        App::instance().criaModulos();
        for (int a = 1; a <= 4; ++a)
            matricula(a, 1, 2, "MP", 4);
        declaracaoAntes = ServicoDebCre::instance().ImprimeDeclaracaoCredito;
        prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override
    {
        ServicoDebCre::instance().ImprimeDeclaracaoCredito = declaracaoAntes;
        App::instance().liberaModulos();
        BolsasServidorTest::TearDown();
    }

    std::unique_ptr<TFrmFTM> abre(int codAlu)
    {
        auto f = std::make_unique<TFrmFTM>();
        f->setProperty("CodAluno", codAlu);
        f->setProperty("NomAluno", QStringLiteral("ALUNO %1").arg(codAlu));
        f->setProperty("Periodo", "2026/1");
        f->setProperty("CodCurso", 1);
        f->setProperty("NumNivel", 1);
        f->setProperty("NumTurma", 2);
        f->show();
        return f;
    }

    // A chain made on the program's connection: the first student its base, the others with their discount.
    void cadeiaDe(const QList<int>& alunos)
    {
        db::Connection& c = App::instance().DtbRADEZE();
        codUsu = QString::number(App::instance().session().Cod_Usu);
        for (int i = 1; i < alunos.size(); ++i) {
            ASSERT_EQ(entraNaCadeia(c, alunos[i], alunos[0]), "");
            ASSERT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsDesFF('2026/1', NULL, NULL, NULL, %1, 10, 'S', false)")
                                   .arg(alunos[i])), "");
        }
    }

    QString trancamento(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce((SELECT btrim(Flg_Mat) FROM TbMatricula WHERE Cod_Alu = %1 AND Num_Niv = 1), '-') "
                                 "|| ' ' || coalesce((SELECT Flg_Jtf || coalesce(Dsc_Mot, '-') || Flg_Sld FROM TbFTM "
                                 "WHERE Cod_Alu = %1), '-')").arg(codAlu));
    }

    std::function<void(QWidget*, const ServicoDebCre::Declaracao&)> declaracaoAntes;
};

}  // namespace

// "Outros Motivos" without a reason; the student's chain of two loses both discounts.
TEST_F(FichaTrancamentoTest, LocksWithTheChosenReasonAndTakesAChainOfTwoApart)
{
    cadeiaDe({2, 1});
    auto f = abre(1);
    EXPECT_EQ(f->EdtTurma->text(), "ABC1.2");
    EXPECT_EQ(f->EdtPeriodo->text(), "1/2026");
    EXPECT_FALSE(f->BtnImprimir->isEnabled());
    f->RbtOutros->click();
    f->BtnConfTM->click();
    EXPECT_EQ(prompts.texts().last(), "Trancamento de matrícula finalizado.");
    EXPECT_EQ(trancamento(1), "MT O-N");
    EXPECT_EQ(cadeia(1), "ALUNO 2:0B > ALUNO 1:0");
    EXPECT_EQ(descontos(1), "1.1:0.00 1.2:0.00 1.3:0.00 1.4:0.00");
    EXPECT_FALSE(f->BtnConfTM->isEnabled());
}

// The locked base of a chain of three: the chain screen is asked for a new base before anything is written;
// cancelled, the enrolment stays "MP".
TEST_F(FichaTrancamentoTest, ACancelledBaseChoiceWritesNothing)
{
    cadeiaDe({1, 2, 3});
    auto f = abre(1);
    f->BtnConfTM->click();
    EXPECT_EQ(prompts.texts().mid(prompts.texts().size() - 2),
              QStringList({"É necessário definir um novo aluno base na cadeia CPB.", "É necessário definir novo base."}));
    EXPECT_EQ(trancamento(1), "MP -");
    EXPECT_EQ(cadeia(1), "ALUNO 1:0B > ALUNO 2:10 > ALUNO 3:10");
    EXPECT_TRUE(f->BtnConfTM->isEnabled());
}

// A credit left on the level: the declaration prints integral value x accumulated percentage.
TEST_F(FichaTrancamentoTest, TheCreditDeclarationCarriesTheCreditsValue)
{
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/1', 4, 1, 1, 100, 'C', 'CREDITO', 1)");
    ServicoDebCre::Declaracao impressa;
    ServicoDebCre::instance().ImprimeDeclaracaoCredito = [&](QWidget*, const ServicoDebCre::Declaracao& d) { impressa = d; };
    auto f = abre(4);
    f->RbtSim->click();
    f->BtnConfTM->click();
    ASSERT_TRUE(f->BtnImprimir->isEnabled());
    f->BtnImprimir->click();
    EXPECT_EQ(impressa.codAlu, 4);
    EXPECT_EQ(impressa.turma, "ABC1.2");
    EXPECT_EQ(impressa.percentual, 10.0);
    EXPECT_EQ(impressa.credito, db::Money::fromCents(10000));
    EXPECT_EQ(trancamento(4), "MT A-S");
}

// The preparation screen: "TRANCAR MATRÍCULA" only while an "MP" enrolment is shown; the lock made there shows
// the lock records' panel and, with a credit left, the declaration.
TEST_F(FichaTrancamentoTest, ThePreparationScreenLocksOnlyWhatIsShownAsMP)
{
    sql("UPDATE TbMatricula SET Flg_Mat = 'PM' WHERE Cod_Alu = 2");
    matriculaNivel2(2, "MT", 2);
    auto* tm = new TFrmTM;
    tm->setProperty("CodAluno", 2);
    tm->setProperty("NomAluno", "ALUNO 2");
    tm->setProperty("Periodo", "2026/1");
    tm->show();
    ASSERT_NE(tm->Visualizador, nullptr);
    EXPECT_FALSE(tm->PanTM->isEnabled());
    tm->Visualizador->BtnProximo->click();
    EXPECT_FALSE(tm->PanTM->isEnabled());
    EXPECT_FALSE(tm->PanConsFTM->isVisible());
    tm->close();

    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/1', 3, 1, 1, 100, 'C', 'CREDITO', 1)");
    ServicoDebCre::Declaracao impressa;
    ServicoDebCre::instance().ImprimeDeclaracaoCredito = [&](QWidget*, const ServicoDebCre::Declaracao& d) { impressa = d; };
    prompts.onDialog([](QDialog& d) {
        if (auto* ftm = qobject_cast<TFrmFTM*>(&d)) {
            ftm->show();
            ftm->BtnConfTM->click();
        }
        return int(QDialog::Accepted);
    });
    auto* outra = new TFrmTM;
    outra->setProperty("CodAluno", 3);
    outra->setProperty("NomAluno", "ALUNO 3");
    outra->setProperty("Periodo", "2026/1");
    outra->show();
    ASSERT_TRUE(outra->PanTM->isEnabled());
    outra->PanTM->click();
    EXPECT_EQ(trancamento(3), "MT A-N");
    EXPECT_FALSE(outra->PanConsFTM->isHidden());
    EXPECT_FALSE(outra->PanTM->isEnabled());
    ASSERT_TRUE(outra->PanImpCred->isEnabled());
    outra->PanImpCred->click();
    EXPECT_EQ(impressa.credito, db::Money::fromCents(10000));
    outra->close();
}

// The viewer closed by the user shows no enrolment: nothing is left to lock on the period it no longer shows.
TEST_F(FichaTrancamentoTest, ClosingTheViewerTakesTheLockAway)
{
    auto* tm = new TFrmTM;
    tm->setProperty("CodAluno", 3);
    tm->setProperty("NomAluno", "ALUNO 3");
    tm->setProperty("Periodo", "2026/1");
    tm->show();
    ASSERT_NE(tm->Visualizador, nullptr);
    ASSERT_TRUE(tm->PanTM->isEnabled());
    tm->Visualizador->close();
    EXPECT_FALSE(tm->PanTM->isEnabled());
    EXPECT_FALSE(tm->PanImpCred->isEnabled());
    tm->close();
}

// FI from the preparation screen: the record closed stored gives the screen its name (changed meanwhile elsewhere);
// closed with a typed name left unsaved, the screen keeps its own.
TEST_F(FichaTrancamentoTest, ThePreparationScreenTakesTheNameOfAStoredRecord)
{
    auto* tm = new TFrmTM;
    tm->setProperty("CodAluno", 2);
    tm->setProperty("NomAluno", "ALUNO 2");
    tm->setProperty("Periodo", "2026/1");
    tm->show();
    sql("UPDATE TbAlunos SET Nom_Alu = 'ALUNO DOIS' WHERE Cod_Alu = 2");
    QString digitado;
    prompts.onDialog([&digitado](QDialog& d) {
        if (!qobject_cast<TFrmFI*>(&d))
            return int(QDialog::Rejected);
        d.show();
        if (!digitado.isEmpty())
            d.findChild<QLineEdit*>("EdtNomAlu")->setText(digitado);
        d.close();
        return d.result();
    });
    ASSERT_TRUE(tm->BtnFI->isEnabled());
    tm->BtnFI->click();
    EXPECT_EQ(tm->EdtNomAluno->text(), "ALUNO DOIS");

    digitado = "NOME NAO GRAVADO";
    prompts.answer(ui::Answer::No);  // "Dados modificados NÃO gravados. Deseja gravar ?"
    tm->BtnFI->click();
    EXPECT_EQ(tm->EdtNomAluno->text(), "ALUNO DOIS");
    EXPECT_EQ(um("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = 2"), "ALUNO DOIS");
    tm->close();
}
