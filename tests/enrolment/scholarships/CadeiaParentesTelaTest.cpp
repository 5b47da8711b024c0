// The relatives' chain screens: the chain, the member entry, the removal, the base change (and its lock variant
// that only names the member), the class discounts.
#include "enrolment/scholarships/DialogosCPB.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/scholarships/RelatoriosBolsas.h"
#include "enrolment/scholarships/TFrmCPB.h"
#include "enrolment/changes/TFrmFTM.h"
#include "tests/enrolment/BolsasServidorFixture.h"
#include "tests/enrolment/RespostasDialogos.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class CadeiaParentesTelaTest : public BolsasServidorTest, public RespostasDialogos {
protected:
    void SetUp() override
    {
        BolsasServidorTest::SetUp();
        App::instance().criaModulos();
        App::instance().session().Des_Par = 10;
        App::instance().session().Sgl_Uni = "CTR";
        for (int a = 1; a <= 4; ++a)
            matricula(a, 1, 2, "MP", 2);
        codUsu = QString::number(App::instance().session().Cod_Usu);
        prompts.onDialog([this](QDialog& d) { return responde(d); });
    }
    void TearDown() override
    {
        App::instance().liberaModulos();
        BolsasServidorTest::TearDown();
    }

    std::unique_ptr<TFrmCPB> abre(int codAlu, const QString& modo = {})
    {
        auto f = std::make_unique<TFrmCPB>();
        f->setProperty("CodAluno", codAlu);
        f->setProperty("NomAluno", QStringLiteral("ALUNO %1").arg(codAlu));
        f->setProperty("Periodo", "2026/1");
        f->setProperty("Modo", modo);
        if (f->Prepara())
            f->show();
        return f;
    }

    static QString grade(QTableWidget& g)
    {
        QStringList linhas;
        for (int r = 0; r < g.rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < 4; ++k)
                c << g.item(r, k)->text();
            linhas << c.join(',');
        }
        return linhas.join(" | ");
    }

    void cadeiaDe(const QList<int>& alunos)
    {
        db::Connection& c = App::instance().DtbRADEZE();
        for (int i = 1; i < alunos.size(); ++i) {
            ASSERT_EQ(entraNaCadeia(c, alunos[i], alunos[0]), "");
            ASSERT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsDesFF('2026/1', NULL, NULL, NULL, %1, 10, 'S', false)")
                                   .arg(alunos[i])), "");
        }
    }
};

}  // namespace

// A student in no chain: only NOVO. The entry of a relative of another branch typed by name, with the discount
// on the class ticked, starts the chain.
TEST_F(CadeiaParentesTelaTest, AnEntryStartsTheChainWithTheTickedClassDiscounted)
{
    auto f = abre(1);
    EXPECT_EQ(f->wwDbgCPB->rowCount(), 0);
    EXPECT_TRUE(f->BtnNovo->isEnabled());
    EXPECT_FALSE(f->BtnExcluir->isEnabled());
    EXPECT_FALSE(f->BtnAltBase->isEnabled());
    ao<TFrmCadCPB>([this](TFrmCadCPB& d) {
        EXPECT_FALSE(d.EdtNomPar->isReadOnly());
        EXPECT_EQ(d.EdtDesconto->text(), "10,00");
        d.EdtNomPar->setText("primo de fora");
        d.EdtParentesco->setText("primo");
        d.BtnOK->click();
        EXPECT_EQ(prompts.texts().last(), "Selecione pelo menos uma turma/nível para aplicar o desconto.");
        d.wwDbgTurmas->Alterna(0);
        d.wwDbgTurmas->Alterna(0);
        d.wwDbgTurmas->Alterna(0);
        d.BtnOK->click();
        return d.result();
    });
    f->BtnNovo->click();
    EXPECT_EQ(grade(*f->wwDbgCPB), "PRIMO DE FORA,,S,0,00 | ALUNO 1,PRIMO,N,10,00");
    EXPECT_EQ(descontos(1), "1.1:10.00* 1.2:10.00*");
    EXPECT_FALSE(f->BtnNovo->isEnabled());
    EXPECT_TRUE(f->BtnExcluir->isEnabled());
    // The base carries no share: its class discounts are not offered.
    f->wwDbgCPB->selectRow(0);
    f->wwDbgCPB->cellClicked(0, 0);
    EXPECT_FALSE(f->PanOpeDesCPB1->isEnabled());
}

// The base stays under Flg_DesPar "N"; removing from a chain of two dissolves it and takes both discounts.
TEST_F(CadeiaParentesTelaTest, RemovalFromAChainOfTwo)
{
    cadeiaDe({2, 1});
    auto f = abre(1);
    f->wwDbgCPB->selectRow(0);
    f->BtnExcluir->click();
    EXPECT_EQ(prompts.texts().last(), "Antes de excluir o base atual, escolha um novo parente base.");
    f->wwDbgCPB->selectRow(1);
    prompts.answer(ui::Answer::No);
    f->BtnExcluir->click();
    EXPECT_EQ(prompts.texts().last(), "Exclusão cancelada.");
    prompts.answer(ui::Answer::Yes);
    f->BtnExcluir->click();
    EXPECT_EQ(f->wwDbgCPB->rowCount(), 0);
    EXPECT_EQ(um("SELECT count(*) FROM TbCPB"), "0");
    EXPECT_EQ(descontos(1), "1.1:0.00 1.2:0.00");
}

// The base change moves the base and gives the old one the discount on its ticked class.
TEST_F(CadeiaParentesTelaTest, TheBaseChangeDiscountsTheOldBasesTickedClass)
{
    cadeiaDe({2, 1, 3});
    auto f = abre(1);
    f->wwDbgCPB->selectRow(0);
    f->BtnAltBase->click();
    EXPECT_EQ(prompts.texts().last(), "Este aluno já é base.");
    ao<TFrmAltBase>([this](TFrmAltBase& d) {
        EXPECT_EQ(d.EdtBaseAtual->text(), "ALUNO 2");
        EXPECT_EQ(d.EdtNovoBase->text(), "ALUNO 3");
        prompts.answer(ui::Answer::Yes);
        d.BtnOK->click();
        EXPECT_EQ(prompts.texts().last(), "Aluno deve ter pelo menos uma turma/nível com desconto CPB.");
        d.wwDbgTurmas->Alterna(0);
        prompts.answer(ui::Answer::Yes);
        d.BtnOK->click();
        return d.result();
    });
    f->wwDbgCPB->selectRow(2);
    f->BtnAltBase->click();
    EXPECT_EQ(grade(*f->wwDbgCPB), "ALUNO 2,,N,10,00 | ALUNO 1,IRMAO,N,10,00 | ALUNO 3,IRMAO,S,0,00");
    EXPECT_EQ(descontos(2) + " | " + descontos(3), "1.1:10.00* 1.2:10.00* | 1.1:0.00 1.2:0.00");
    EXPECT_EQ(f->property("NovoBase").toInt(), um("SELECT Num_CPB FROM TbCPB WHERE Cod_Alu = 3").toInt());
}

// From the lock: no entry or removal; the base change only names the member, and the lock then moves the base.
TEST_F(CadeiaParentesTelaTest, TheLockAsksTheChainForTheNewBaseAndMovesItItself)
{
    cadeiaDe({1, 2, 3});
    ao<TFrmCPB>([this](TFrmCPB& cpb) {
        EXPECT_TRUE(cpb.Prepara());
        cpb.show();
        EXPECT_FALSE(cpb.BtnNovo->isEnabled());
        EXPECT_FALSE(cpb.BtnExcluir->isEnabled());
        ao<TFrmAltBase>([this](TFrmAltBase& d) {
            EXPECT_FALSE(d.wwDbgTurmas->isEnabled());
            prompts.answer(ui::Answer::Yes);
            d.BtnOK->click();
            return d.result();
        });
        cpb.wwDbgCPB->selectRow(2);
        cpb.BtnAltBase->click();
        // Nothing is written before the lock's own transaction.
        EXPECT_EQ(cadeia(1), "ALUNO 1:0B > ALUNO 2:10 > ALUNO 3:10");
        return cpb.result();
    });
    TFrmFTM ftm;
    ftm.setProperty("CodAluno", 1);
    ftm.setProperty("NomAluno", "ALUNO 1");
    ftm.setProperty("Periodo", "2026/1");
    ftm.setProperty("CodCurso", 1);
    ftm.setProperty("NumNivel", 1);
    ftm.setProperty("NumTurma", 2);
    ftm.show();
    ftm.BtnConfTM->click();
    EXPECT_EQ(prompts.texts().last(), "Trancamento de matrícula finalizado.");
    EXPECT_EQ(cadeia(1), "ALUNO 1:0 > ALUNO 2:10 > ALUNO 3:0B");
}

// The class discounts: ticking twice unticks; CONFIRMAR only with a tick; the ticked class gets the discount.
TEST_F(CadeiaParentesTelaTest, ClassDiscountsGrantOnTheTickedClasses)
{
    cadeiaDe({2, 1});
    matriculaNivel2(1, "MP", 2);
    TFrmOpeDesCPB d(nullptr, 1, "ALUNO 1", "2026/1");
    EXPECT_EQ(d.wwDbgSemDesconto->Linhas(), 1);
    EXPECT_EQ(d.wwDbgComDesconto->Linhas(), 1);
    EXPECT_TRUE(d.TemDesconto);
    EXPECT_FALSE(d.BtnConfirmar->isEnabled());
    d.wwDbgSemDesconto->Alterna(0);
    EXPECT_TRUE(d.BtnConfirmar->isEnabled());
    d.wwDbgSemDesconto->Alterna(0);
    EXPECT_FALSE(d.BtnConfirmar->isEnabled());
    d.wwDbgSemDesconto->Alterna(0);
    prompts.answer(ui::Answer::Yes);
    d.BtnConfirmar->click();
    EXPECT_TRUE(d.Concedido);
    EXPECT_EQ(descontos(1), "1.1:10.00* 1.2:10.00* 2.1:10.00* 2.2:10.00*");
}

// The chain report lists the student's whole chain in chain order; the proof report the proofs by class and type.
TEST_F(CadeiaParentesTelaTest, TheChainAndProofReports)
{
    cadeiaDe({2, 1, 3});
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_FCB) "
        "VALUES ('2026/1', 1, 1, 2, 1, 2, 15, '2026-02-03')");
    const report::PageModel cpb = RelatorioCPB("2026/1", 3);
    ASSERT_EQ(cpb.pages.size(), 1);
    const QStringList t = cpb.pages.first().texts();
    EXPECT_TRUE(t.contains("RELATÓRIO DA CADEIA DE PARENTES BOLSISTAS"));
    EXPECT_TRUE(t.contains("Aluno : 3 - ALUNO 3"));
    EXPECT_EQ(t.filter(QRegularExpression("^ALUNO \\d$")), QStringList({"ALUNO 2", "ALUNO 1", "ALUNO 3"}));
    EXPECT_EQ(t.count("Aluno Base :"), 1);
    const report::PageModel fcb = RelatorioFCB("2026/1", 1);
    ASSERT_EQ(fcb.pages.size(), 1);
    const QStringList f = fcb.pages.first().texts();
    EXPECT_TRUE(f.contains("Turma : ABC1.2"));
    EXPECT_TRUE(f.contains("Tipo de Bolsa : BOLSA ESCOLA"));
    EXPECT_TRUE(f.contains("Bolsa de : 15,00 %"));
    EXPECT_TRUE(f.contains("Período : 1/2026"));
}
