// Receiving a transferred student: the dialog reading a file the transfer screen wrote, in another branch's
// database and on the bar; the manual receipt; faults that must write nothing; the origin and OK rules; the
// enrolment step continuing the received enrolment and counting the origin's paid amount once.
#include "core/kit/CampoData.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/records/TFrmHomFI.h"
#include "enrolment/changes/TFrmRecTROU.h"
#include "tests/enrolment/TransferenciaFixture.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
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

    // A new bar: RECEBER TRANSF. with the file and 80,00 paid at the origin, then the level ABC<numNiv> of 2026/1
    // with plan 3.
    TFrmFM& recebeNoNivel(const QString& caminho, int numNiv)
    {
        TFrmFM& b = barra(0);
        ao<TFrmRecTROU>([=](TFrmRecTROU& d) {
            preenche(d, "ANA", "80,00", caminho);
            d.BtnOK->click();
            return d.result();
        });
        painel(b, "PanRecTROU")->click();
        escolheTurma(b, QStringLiteral("ABC%1").arg(numNiv), 1, 0, numNiv);
        escolhePlano(b, 3);
        return b;
    }

    // A second level of the course, ABC2, with a class and a price in 2026/1.
    void segundoNivel()
    {
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_PriAul, "
            "Dat_UltAul, Hor_Ini, Hor_Fim) VALUES ('2026/1', 1, 2, 1, '24', 5, 'CTR', 'RJ', DATE '2026-02-02', "
            "CURRENT_DATE + 60, '10:00', '12:00')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 2, '2026-01-01', 1200)");
    }

    // PRÉ-MATRICULAR on the selected line: finished with a validity of today, or closed at once.
    void preMatricula(TFrmFM& b, bool conclui)
    {
        ao<TFrmPreMat>([this](TFrmPreMat& d) {
            d.wwDclDatVal->setText(QDate::currentDate().toString("dd/MM/yyyy"));
            prompts.answer(ui::Answer::No);
            d.BtnGravar->click();
            return d.result();
        });
        ao<TFrmMat>([conclui](TFrmMat& m) {
            if (conclui)
                m.BtnPreMat->click();
            else
                m.reject();
            return m.result();
        });
        botao(b, "BtnPreMat")->click();
    }

    // The student's new enrolment of 2026/1 in the course's level: origin, absences and a mark.
    QString continuacao(int codAlu, int numNiv)
    {
        return um(QStringLiteral("SELECT coalesce(Sgl_UniAnt, '-') || ' ' || coalesce(Num_Fal::text, '-') || ' ' || "
                                 "coalesce(Not_MPE::text, '-') FROM TbMatricula WHERE Num_Per = '2026/1' AND Cod_Cur = 1 "
                                 "AND Num_Niv = %2 AND Cod_Alu = %1 AND Via_HE = 'N'").arg(codAlu).arg(numNiv));
    }
    QString pagos() { return um("SELECT coalesce(string_agg(Cod_Alu || ':' || Num_Per || ':' || Vlr_Acu, ' ' ORDER BY Cod_Alu), '') "
                                "FROM TbValorAcuPago"); }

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
    for (const char* valor : {"-5", "abc", "1.23,56", "1234.56"}) {
        prompts.clear();
        d.EdtValMenPgt->setText(valor);
        d.BtnOK->click();
        EXPECT_EQ(prompts.texts(), QStringList{"Valor total de mensalidades pagas inválido."}) << valor;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    d.EdtValMenPgt->setText("1.234,56");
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

// The warning about the new code is read whole, whichever origin is chosen.
TEST_F(RecebeTransferenciaTest, TheWarningShowsWhole)
{
    TFrmRecTROU d;
    d.show();
    for (QRadioButton* origem : {d.RbtFilial, d.RbtInfMid, d.RbtFranquia}) {
        origem->click();
        QApplication::processEvents();
        const QLabel* aviso = d.LblAviso;
        EXPECT_GE(aviso->height(), aviso->heightForWidth(aviso->width())) << origem->objectName().toStdString();
        EXPECT_TRUE(d.rect().contains(aviso->geometry().translated(aviso->parentWidget()->mapTo(&d, QPoint(0, 0)))));
    }
}

TEST_F(RecebeTransferenciaTest, TheEnrolmentContinuesTheReceivedOneAndCountsTheAmountOnce)
{
    segundoNivel();
    const QString caminho = transfereAna();
    TFrmFM& b = recebeNoNivel(caminho, 1);
    ASSERT_EQ(b.CodAluno(), 41);

    // A result the server refuses: the step writes nothing at all and is not shown.
    const QVariantHash linha = b.LinhaHETROU;
    b.LinhaHETROU.insert("Num_Fal", "três");
    prompts.clear();
    preMatricula(b, true);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().icon, ui::Icon::Error);
    EXPECT_EQ(continuacao(41, 1), "<none>");
    EXPECT_EQ(pagos(), "");
    EXPECT_TRUE(b.Escolhas.front().ViaTROU);
    b.LinhaHETROU = linha;

    // Closed unfinished: the pre-enrolment goes, the amount stays counted, the line still continues the transfer.
    preMatricula(b, false);
    EXPECT_EQ(continuacao(41, 1), "<none>");
    EXPECT_EQ(pagos(), "41:2026/1:80.00");
    ASSERT_EQ(b.Escolhas.size(), 1u);
    EXPECT_TRUE(b.Escolhas.front().ViaTROU);

    // Again, finished: the origin and the history line's results of the same level, the amount not added twice.
    preMatricula(b, true);
    EXPECT_EQ(continuacao(41, 1), "CTR 3 7.25");
    EXPECT_EQ(pagos(), "41:2026/1:80.00");
    EXPECT_FALSE(b.Escolhas.front().ViaTROU);
    EXPECT_TRUE(painel(b, "PanRecTROU")->isEnabled());

    // A second level in the same visit is an enrolment of this branch.
    escolheTurma(b, "ABC2", 1, 0, 2);
    escolhePlano(b, 3);
    preMatricula(b, true);
    EXPECT_EQ(continuacao(41, 2), "- - -");
    EXPECT_EQ(pagos(), "41:2026/1:80.00");

    // Enrolled, the student and what he paid at the origin stay when the bar closes.
    EXPECT_TRUE(b.close());
    EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 41"), "1");
    EXPECT_EQ(pagos(), "41:2026/1:80.00");
}

TEST_F(RecebeTransferenciaTest, CloseAndRetryCountsTheAmountOnce)
{
    segundoNivel();
    const QString caminho = transfereAna();
    {
        TFrmFM& b = recebeNoNivel(caminho, 2);
        ASSERT_EQ(b.CodAluno(), 41);
        preMatricula(b, false);
        ASSERT_EQ(pagos(), "41:2026/1:80.00");
        // Left without enrolment, the student goes with the amount the step counted.
        prompts.clear();
        EXPECT_TRUE(b.close());
        EXPECT_EQ(prompts.texts(), QStringList{"Existem níveis/turmas escolhidas e não matriculadas. Deseja realmente sair?"});
        EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 41"), "0");
        EXPECT_EQ(pagos(), "");
    }
    // The retry counts it again, once; another level than the history line's takes only the origin.
    TFrmFM& b = recebeNoNivel(caminho, 2);
    ASSERT_EQ(b.CodAluno(), 42);
    preMatricula(b, true);
    EXPECT_EQ(continuacao(42, 2), "CTR - -");
    EXPECT_EQ(pagos(), "42:2026/1:80.00");
}

// Where the attendance sheet is in use, the absences a received student brings are his history, not this branch's
// sheet: the bar's own user pre-enrols him in the level he continues with them, and no other enrolment's count is
// set that way.
TEST_F(RecebeTransferenciaTest, AReceivedStudentBringsHisAbsencesWhereTheAttendanceSheetIsInUse)
{
    const QString caminho = transfereAna();
    sql("UPDATE TbParametros SET Flg_Fch = 'S'");
    const QString usuario = criaUsuario("receb", "rc1", {"MitMatPreMat", "MitTROU"});
    entraComo(usuario);
    TFrmFM& b = recebeNoNivel(caminho, 1);
    ASSERT_EQ(b.CodAluno(), 41);
    prompts.clear();
    preMatricula(b, true);
    EXPECT_EQ(prompts.texts(), QStringList{"Imprimir comprovante ?"});
    EXPECT_EQ(continuacao(41, 1), "CTR 3 7.25");
    EXPECT_EQ(pagos(), "41:2026/1:80.00");

    // Outside that road the same user sets no count: neither the received enrolment's again nor another one's.
    auto recusa = [&](const QString& chamada) {
        try {
            sessao(usuario).execute(chamada);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    };
    const QString road = "As faltas da origem só são lançadas com a pré-matrícula do aluno transferido.";
    EXPECT_EQ(recusa("SELECT SpGravaFaltasTROU('2026/1', 1, 1, 1, 41, 0, 0)"), road);
    matricula(2, 1, 1, "PM", 2);
    EXPECT_EQ(recusa("SELECT SpGravaFaltasTROU('2026/1', 1, 1, 1, 2, 9, 0)"), road);
    EXPECT_EQ(um("SELECT coalesce(Num_Fal::text, '-') FROM TbMatricula WHERE Cod_Alu = 2"), "-");
}
