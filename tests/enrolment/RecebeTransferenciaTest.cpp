// Receiving a transferred student: the dialog reading a file the transfer screen wrote, in another branch's
// database and on the bar; the manual receipt; faults that must write nothing; the origin and OK rules.
#include "enrolment/TFrmFI.h"
#include "enrolment/TFrmHomFI.h"
#include "enrolment/TFrmRecTROU.h"
#include "tests/enrolment/TransferenciaFixture.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

class RecebeTransferenciaTest : public TransferenciaTest {
protected:
    void SetUp() override
    {
        TransferenciaTest::SetUp();
        sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 40) "
            "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = 40");
    }

    // ANA transferred to NOR by the transfer screen with the file; its path.
    QString transfereAna()
    {
        TFrmTROU& t = tela(1);
        destino("NOR", "2/2026", pasta_.path());
        transfere(t);
        prompts.clear();
        return QDir(pasta_.path()).filePath("TROU-ANA.TXT");
    }

    // The dialog filled in: the name, the amount, and the origin: a file path, a branch code or "FRQ:name".
    static void preenche(TFrmRecTROU& d, const QString& nome, const QString& valor, const QString& origem)
    {
        d.show();
        d.EdtNomAlu->setText(nome);
        d.EdtValMenPgt->setText(valor);
        if (origem.startsWith("FRQ:")) {
            d.RbtFranquia->click();
            d.EdtNomFrq->setText(origem.mid(4));
        } else if (origem.contains('/')) {
            d.RbtInfMid->click();
            d.FlbTROU->setText(origem);
        } else {
            d.DkcUnidade->setCurrentIndex(d.DkcUnidade->findText(origem));
        }
    }

    QTemporaryDir pasta_;
};

TEST_F(RecebeTransferenciaTest, AFileOfTheTransferScreenBecomesAStudentOfAnotherBranch)
{
    const QString caminho = transfereAna();

    // Branch NOR, a database of its own, on a period after the file's.
    testsupport::TestDatabase norte;
    struct Volta {
        ~Volta() { App::instance().DtbRADEZE().close(); }
    } volta;
    db::Connection& c = App::instance().DtbRADEZE();
    c.close();
    c.open(norte.admin());
    c.execute("INSERT INTO TbParametros (Sgl_Uni, sNumPerLV) VALUES ('NOR', '9999/9')");
    c.execute("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'A', 'CENTRO', 'RJ'), "
              "('NOR', 'B', 'NORTE', 'RJ')");
    c.execute("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'JÁ DAQUI', 'M', 'NOR', 'S')");
    c.execute("SELECT SpCalculaSequencia('Cod_Alu', 'S')");
    App::instance().session().Sgl_Uni = "NOR";

    TFrmRecTROU d;
    d.setProperty("PeriodoBarra", "2026/2");
    preenche(d, " ANA ", "150,5", caminho);
    // The branch list binds the own branch.
    ASSERT_EQ(d.DkcUnidade->count(), 1);
    EXPECT_EQ(d.DkcUnidade->itemText(0), "CTR");
    ASSERT_TRUE(d.BtnOK->isEnabled());
    d.BtnOK->click();
    ASSERT_EQ(d.result(), QDialog::Accepted) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(d.AlunoRecebido, 2);
    EXPECT_EQ(d.NomeRecebido, "ANA");
    EXPECT_EQ(d.UnidadeRecebida, "CTR");
    EXPECT_EQ(d.ValorPago, db::Money::fromCents(15050));
    EXPECT_TRUE(d.LinhaHERecebida.isEmpty());
    EXPECT_EQ(d.property("ValorPago").toString(), "150.50");

    db::Query q(c, "SELECT (SELECT Nom_Alu || '|' || Sgl_Uni FROM TbAlunos WHERE Cod_Alu = 2) || ';' || "
                   "string_agg(Num_Per || ' ' || Num_Niv || '.' || Num_Tur || ' ' || Flg_Mat || ' ' || Via_HE || ' ' || "
                   "coalesce(Num_Fal::text, '-') || ' ' || Sgl_UniPro, ',') FROM TbMatricula WHERE Cod_Alu = 2");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).asString(), "ANA|NOR;2026/1 1.2 TR S 3 NOR");
}

TEST_F(RecebeTransferenciaTest, TheBarTakesTheReceipt)
{
    const QString caminho = transfereAna();
    TFrmFM& b = barra(0);
    bool aberto = false;

    // "Não" to the first question opens nothing.
    ao<TFrmRecTROU>([&](TFrmRecTROU&) {
        aberto = true;
        return int(QDialog::Rejected);
    });
    prompts.answer(ui::Answer::No);
    painel(b, "PanRecTROU")->click();
    EXPECT_FALSE(aberto);
    EXPECT_EQ(prompts.texts(), QStringList{"As informações da Barra de Matrícula serão apagadas. Confirma ?"});

    // A manual receipt opens the student record for the name; left unsaved, the receipt is dropped.
    bool fiRecebida = false;
    QString nomeFI;
    ao<TFrmRecTROU>([](TFrmRecTROU& d) {
        preenche(d, "JOAO NOVO", "100", "NOR");
        d.BtnOK->click();
        return d.result();
    });
    ao<TFrmFI>([&](TFrmFI& fi) {
        fiRecebida = fi.AlunoRecebido;
        nomeFI = fi.NomAluRecebido;
        return int(QDialog::Rejected);
    });
    prompts.clear();
    painel(b, "PanRecTROU")->click();
    EXPECT_EQ(prompts.texts().last(), "Cadastre a FI do aluno recebido.");
    EXPECT_TRUE(fiRecebida);
    EXPECT_EQ(nomeFI, "JOAO NOVO");
    EXPECT_FALSE(b.TROURecebido);
    EXPECT_TRUE(painel(b, "PanRecTROU")->isEnabled());

    // From the file on the file's own period: the new student on the bar, no history written, the marked
    // enrolment, the origin and the amount waiting for the next choice.
    ao<TFrmRecTROU>([=](TFrmRecTROU& d) {
        EXPECT_EQ(d.property("PeriodoBarra").toString(), "2026/1");
        preenche(d, "ANA", "80,00", caminho);
        d.BtnOK->click();
        return d.result();
    });
    painel(b, "PanRecTROU")->click();
    ASSERT_EQ(b.CodAluno(), 41);
    EXPECT_EQ(b.EdtNomAlu->text().trimmed(), "ANA");
    EXPECT_FALSE(painel(b, "PanRecTROU")->isEnabled());
    EXPECT_TRUE(b.TROURecebido);
    EXPECT_EQ(b.UnidadeOrigem, "CTR");
    EXPECT_EQ(b.ValorPagoOrigem, db::Money::fromCents(8000));
    EXPECT_EQ(b.LinhaHETROU.value("Num_Tur").toInt(), 2);
    EXPECT_EQ(b.LinhaHETROU.value("Num_Fal").toInt(), 3);
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 41"), "0");
    escolheTurma(b, "ABC1", 1, 0);
    ASSERT_FALSE(b.Escolhas.empty());
    EXPECT_TRUE(b.Escolhas.back().ViaTROU);
    EXPECT_FALSE(b.TROURecebido);
}

TEST_F(RecebeTransferenciaTest, ADamagedForeignOrMismatchedFileWritesNothing)
{
    const QString caminho = transfereAna();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    f.close();
    const auto grava = [this](const QString& nome, const QByteArray& bytes) {
        const QString c = QDir(pasta_.path()).filePath(nome);
        QFile s(c);
        s.open(QIODevice::WriteOnly | QIODevice::Truncate);
        s.write(bytes);
        return c;
    };
    QByteArray semTotal = bom;
    semTotal.chop(3);
    semTotal = semTotal.left(semTotal.lastIndexOf('\n') + 1);
    QByteArray valorRuim = bom;
    valorRuim.replace("\"TR\",\"TROU\"", "\"TR\",\"TROUXA\"");
    const struct {
        QString nome;
        QString arquivo;
        QString inicio;
    } casos[] = {
        {"BIA", caminho, "Nome do aluno não confere."},
        {"ANA", grava("TROU-SEMTOTAL.TXT", semTotal), "Arquivo de transferência incompleto: falta a linha do total"},
        {"ANA", grava("TROU-RUIM.TXT", valorRuim), "Arquivo de transferência inválido: linha "},
        {"ANA", grava("TROU-OUTRO.TXT", "um arquivo qualquer\r\n\"sem\" formato\r\n"), "Arquivo de transferência"},
        {"ANA", pasta_.path() + "/TROU-NENHUM.TXT", "Não foi possível ler o arquivo de transferência"},
    };
    const QString antes = um("SELECT count(*) || '/' || (SELECT count(*) FROM TbMatricula) FROM TbAlunos");
    for (const auto& c : casos) {
        prompts.clear();
        TFrmRecTROU d;
        d.setProperty("PeriodoBarra", "2026/2");
        preenche(d, c.nome, "0", c.arquivo);
        d.BtnOK->click();
        EXPECT_NE(d.result(), QDialog::Accepted) << c.arquivo.toStdString();
        EXPECT_EQ(d.AlunoRecebido, 0);
        ASSERT_EQ(prompts.shown().size(), 1) << c.arquivo.toStdString();
        EXPECT_EQ(prompts.shown().first().icon, ui::Icon::Error);
        EXPECT_TRUE(prompts.texts().first().startsWith(c.inicio)) << prompts.texts().first().toStdString();
    }
    EXPECT_EQ(um("SELECT count(*) || '/' || (SELECT count(*) FROM TbMatricula) FROM TbAlunos"), antes);
}

TEST_F(RecebeTransferenciaTest, OriginAmountAndSameNameRules)
{
    TFrmRecTROU d;
    preenche(d, "JOAO", "10", "");
    // A branch must be chosen; the list has the others only.
    EXPECT_FALSE(d.BtnOK->isEnabled());
    EXPECT_EQ(d.DkcUnidade->count(), 1);
    d.DkcUnidade->setCurrentIndex(0);
    EXPECT_TRUE(d.BtnOK->isEnabled());
    EXPECT_EQ(d.UnidadeRecebida, "NOR");
    // A franchise is "FRQ - " and the name, 20 characters in all.
    d.RbtFranquia->click();
    EXPECT_TRUE(d.PanProxFrq->isEnabled());
    EXPECT_FALSE(d.PanUniAnt->isEnabled());
    d.EdtNomFrq->setText(" escola internacional sul");
    EXPECT_EQ(d.UnidadeRecebida, "FRQ - ESCOLA INTERNA");
    d.EdtNomFrq->clear();
    d.BtnOK->click();
    EXPECT_EQ(prompts.texts().last(), "Digite o nome da franquia de origem.");
    // The file option needs a file and shows its group.
    d.RbtInfMid->click();
    EXPECT_TRUE(d.GrbMidia->isVisible());
    EXPECT_TRUE(d.UnidadeRecebida.isEmpty());
    EXPECT_FALSE(d.BtnOK->isEnabled());
    // The amount: a number, not negative.
    d.RbtFilial->click();
    d.DkcUnidade->setCurrentIndex(0);
    for (const char* valor : {"-5", "abc", "1.234,56"}) {
        prompts.clear();
        d.EdtValMenPgt->setText(valor);
        d.BtnOK->click();
        EXPECT_EQ(prompts.texts(), QStringList{"Valor total de mensalidades pagas inválido."}) << valor;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    d.EdtValMenPgt->setText("1234,56");
    d.BtnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.AlunoRecebido, -1);
    EXPECT_EQ(d.ValorPago, db::Money::fromCents(123456));

    // Leaving the name of a student already here: told his code, the receipt ends.
    TFrmRecTROU r;
    r.show();
    ao<TFrmHomFI>([](TFrmHomFI& h) {
        h.show();
        h.Seleciona();
        return h.result();
    });
    prompts.clear();
    r.EdtNomAlu->setText("ALUNO 2");
    emit r.EdtNomAlu->editingFinished();
    EXPECT_FALSE(r.isVisible());
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("O aluno indicado já possui um código nesta unidade (2)."));
}
