// The transfer screen and its destination dialog on the real server: what a transfer writes, what the screen
// offers for each status, the questions before it and the refusals after the rollback.
#include "core/kit/TFrmConAlu.h"
#include "tests/enrolment/TransferenciaFixture.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

class TransfereUnidadeTest : public TransferenciaTest {
protected:
    QString situacao(int codAlu, const QString& numPer = "2026/1")
    {
        return um(QStringLiteral("SELECT Flg_Mat || '|' || coalesce(Flg_Fec, '-') || '|' || coalesce(Sgl_UniPro, '-') "
                                 "FROM TbMatricula WHERE Cod_Alu = %1 AND Num_Per = '%2' ORDER BY Cod_Cur LIMIT 1")
                      .arg(codAlu)
                      .arg(numPer));
    }
    // The student searched for and chosen on the screen.
    void escolheAna(TFrmTROU& t)
    {
        ao<TFrmConAlu>([](TFrmConAlu& d) {
            d.ObjTelaAlu.Valores = {"1", "ana"};
            d.Selecionou = true;
            return int(QDialog::Accepted);
        });
        botao(t, "BtnPesquisar")->click();
    }
    QString trou() { return um("SELECT coalesce(string_agg(Cod_Alu || ':' || Sgl_UniDst || ':' || Num_PerDst, ','), '') FROM TbTROU"); }
};

TEST_F(TransfereUnidadeTest, TransferWritesTheEnrolmentTbTROUThePlaceAndTheFile)
{
    EXPECT_EQ(vagas(1, 2), "9");
    TFrmTROU& t = tela(0);
    escolheAna(t);
    EXPECT_EQ(t.EdtNomAlu->text(), "ANA");
    ASSERT_EQ(t.FrmFM1->StatusAtual(), "MP");
    EXPECT_TRUE(painel(t, "PanTROU")->isEnabled());
    EXPECT_FALSE(painel(t, "PanGerImpGuia")->isEnabled());
    EXPECT_TRUE(botao(t, "BtnFI")->isEnabled());

    QTemporaryDir pasta;
    destino("NOR", "2/2026", pasta.path());
    transfere(t);
    const QString caminho = QDir(pasta.path()).filePath("TROU-ANA.TXT");
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma a transferência do aluno?",
                                            "Arquivo de transferência gravado em " + caminho + "."}));
    // The dialog's caption fits a title bar whose font is larger than the program's, centred between the frame's
    // buttons.
    QFont titulo;
    titulo.setBold(true);
    titulo.setPointSize(11);
    EXPECT_GE(larguraDestino, QFontMetrics(titulo).horizontalAdvance("SELECIONE A FILIAL/FRANQUIA") + 2 * 100);
    // The own branch is not a destination.
    EXPECT_EQ(unidades, QStringList{"NOR"});
    EXPECT_EQ(situacao(1), "TR|TROU|NOR");
    EXPECT_EQ(trou(), "1:NOR:2026/2");
    EXPECT_EQ(um(QStringLiteral("SELECT Cod_Usu FROM TbTROU")).toInt(), codCaixa);
    EXPECT_EQ(vagas(1, 2), "10");
    // The viewer shows the transferred enrolment again; it cannot go a second time.
    EXPECT_EQ(t.FrmFM1->StatusAtual(), "TR");
    EXPECT_FALSE(painel(t, "PanTROU")->isEnabled());

    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Header, FI, two FF, the HE of the period, the count and the empty rest after the last line end.
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas.at(5), "4\r");
    EXPECT_TRUE(linhas.first().startsWith("CTR,NOR," + QDate::currentDate().toString("dd/MM/yyyy").toLatin1()));
    EXPECT_TRUE(linhas.at(linhas.size() - 3).startsWith("HE,\"2026/1\",\"1\",\"1\",\"2\",\"1\",\"F\",\"CTR\",\"NULL\",\"TR\""));
    EXPECT_TRUE(linhas.at(linhas.size() - 3).endsWith("\"X\"\r"));
}

TEST_F(TransfereUnidadeTest, OnlyAPaidEnrolmentIsOfferedAndAFranchiseIsStoredTrimmed)
{
    // "MD" goes as "MP" does; "PM" and "MT" are not offered.
    matricula(2, 1, 2, "PM", 1);
    matricula(3, 1, 2, "MT", 1);
    matricula(4, 1, 2, "MD", 1);
    for (const auto& [aluno, oferece] : {std::pair{2, false}, std::pair{3, false}, std::pair{4, true}}) {
        TFrmTROU& t = tela(aluno);
        EXPECT_EQ(painel(t, "PanTROU")->isEnabled(), oferece) << aluno;
    }
    // A student without enrolments in the period: no viewer, nothing to transfer.
    TFrmTROU& vazio = tela(5);
    EXPECT_FALSE(vazio.FrmFM1->isVisible());
    EXPECT_FALSE(painel(vazio, "PanTROU")->isEnabled());

    // A franchise typed with blanks around; the Lirvane line needs no destination period.
    matricula(4, 7, 1, "MP", 1, "9999/9");
    TFrmTROU& t = tela(4);
    t.FrmFM1->findChild<QPushButton*>("BtnProximo")->click();
    ASSERT_EQ(t.FrmFM1->PeriodoAtual(), "9999/9");
    EXPECT_TRUE(t.RdbCurLV->isChecked());
    destino("FRQ:  ESCOLA SUL ", "");
    transfere(t);
    EXPECT_EQ(situacao(4, "9999/9"), "TR|TROU|FRQ - ESCOLA SUL");
    EXPECT_EQ(trou(), "4:FRQ - ESCOLA SUL:9999/9");
}

TEST_F(TransfereUnidadeTest, QuestionsAndRefusalsLeaveEverythingAsItWas)
{
    TFrmTROU& t = tela(1);
    // No destination period: said, nothing written, the dialog stays.
    destino("NOR", "");
    transfere(t);
    EXPECT_EQ(prompts.texts(), QStringList{"É necessário informar o período destino."});
    // "Não" to the confirmation.
    prompts.clear();
    prompts.answer(ui::Answer::No);
    destino("NOR");
    transfere(t);
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a transferência do aluno?"});
    EXPECT_EQ(situacao(1), "MP|-|-");

    // A package member: "Não" to the package question ends it before the dialog.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Flg_DatVen) VALUES ('2026/1', 2, 1, 1, 1, 'F', 'CTR', 'MP', 1, 'PA')");
    sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
        "VALUES (1, '2026/1', 1, 1, 2, 1, 1, '2026-01-01', 2), (1, '2026/1', 2, 1, 1, 1, 1, '2026-01-01', 1)");
    TFrmTROU& p = tela(1);
    prompts.clear();
    prompts.answer(ui::Answer::No);
    transfere(p);
    EXPECT_EQ(prompts.texts(), QStringList{"Esta matrícula pertence a um pacote de matrículas. Confirma a transferência desta "
                                           "matrícula?"});

    // The enrolment changes meanwhile: the server refuses, shown after the rollback, nothing written.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 1 AND Cod_Cur = 1 AND Num_Per = '2026/1'");
    prompts.clear();
    destino("NOR");
    transfere(p);
    EXPECT_EQ(prompts.texts().last(), "Somente uma matrícula paga da própria unidade pode ser transferida.");
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    EXPECT_EQ(trou(), "");

    // Transferred, but the folder cannot be written: the transfer stays and the user is told both.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 1 AND Cod_Cur = 1 AND Num_Per = '2026/1'");
    prompts.clear();
    destino("NOR", "2/2026", "/nao/existe");
    transfere(p);
    EXPECT_EQ(situacao(1).left(7), "TR|TROU");
    ASSERT_EQ(prompts.texts().size(), 4);
    EXPECT_TRUE(prompts.texts()[2].startsWith("A transferência foi gravada, mas o arquivo de transferência não foi gerado:"))
        << prompts.texts()[2].toStdString();
    EXPECT_EQ(prompts.texts()[3], "Transferência de matrícula finalizada. Verifique se é necessário cancelar as demais "
                                  "matrículas do pacote.");
}

// The viewer closed by the user shows no enrolment: the transfer is no longer offered, rather than doing nothing.
TEST_F(TransfereUnidadeTest, ClosingTheViewerTakesTheTransferAway)
{
    TFrmTROU& t = tela(0);
    escolheAna(t);
    ASSERT_TRUE(painel(t, "PanTROU")->isEnabled());
    t.FrmFM1->close();
    EXPECT_FALSE(painel(t, "PanTROU")->isEnabled());
    EXPECT_FALSE(painel(t, "PanGerImpGuia")->isEnabled());
}

// A transferred enrolment offers its guide again: the recorded destination and period, frozen; OK asks the
// printer once and writes nothing.
TEST_F(TransfereUnidadeTest, TheGuideOfATransferredEnrolmentIsPrintedAgain)
{
    TFrmTROU& t = tela(0);
    escolheAna(t);
    destino("NOR", "2/2026");
    transfere(t);
    ASSERT_EQ(t.FrmFM1->StatusAtual(), "TR");
    ASSERT_TRUE(painel(t, "PanGerImpGuia")->isEnabled());
    int impressoras = 0;
    ao<QPrintDialog>([&](QPrintDialog&) {
        ++impressoras;
        return int(QDialog::Rejected);
    });
    QString visto;
    ao<TFrmDigFilial>([&](TFrmDigFilial& d) {
        d.show();
        visto = QStringLiteral("%1 %2 %3 %4").arg(d.DkcUnidade->currentText(), d.LblPerDst->text())
                    .arg(d.GrbDestino->isEnabled()).arg(d.BtnOK->isEnabled());
        d.BtnOK->click();
        return d.result();
    });
    const QString antes = trou();
    painel(t, "PanGerImpGuia")->click();
    EXPECT_EQ(visto, "NOR Período : 2/2026 0 1");
    EXPECT_EQ(impressoras, 1);
    EXPECT_EQ(trou(), antes);
    EXPECT_EQ(situacao(1), "TR|TROU|NOR");
}
