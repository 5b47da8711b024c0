#include "labels/TFrmTipEtiq.h"
#include "tests/labels/SirnelFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

int etiquetas(const QStringList& textos, const QString& marcador) { return int(textos.count(marcador)); }

}  // namespace

// 15 address labels: 14 on the first A4 page (two columns of seven), 1 on the second, in code order, while the
// grid stays ordered by name. A student with no one to address gets the label in his own name.
TEST_F(SirnelTest, EtiquetasDeEndereco)
{
    for (int c = 601; c <= 615; ++c) {
        aluno(c, QString("ALUNO %1").arg(700 - c), c == 601 ? "S" : "M", "NULL", {}, QString("MAE %1").arg(c));
        matricula("2004/2", 1, 1, 1, c, "MP");
    }
    pesquisa("MP", "2/2004");
    TFrmTipEtiq escolha(tela());
    const report::PageModel m = escolha.EtiquetasEndereco();
    EXPECT_EQ(m.paper, QPageSize::A4);
    const QList<QStringList> paginas = textosDasEtiquetas(m);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(etiquetas(paginas[0], "Cód. aluno:"), 14);
    EXPECT_EQ(etiquetas(paginas[1], "Cód. aluno:"), 1);
    QStringList esperados;
    for (int c = 601; c <= 614; ++c)
        esperados << QString::number(c);
    EXPECT_EQ(junto(paginas[0], "Cód. aluno:"), esperados);
    EXPECT_EQ(junto(paginas[1], "Cód. aluno:"), QStringList{"615"});
    EXPECT_EQ(paginas[0].first(), "ALUNO 99");
    EXPECT_EQ(paginas[0].at(paginas[0].indexOf("Cód. aluno:") + 2), "MAE 602");
    // Two labels across, then the next row.
    const report::Page& p = m.pages.first();
    const report::Item* primeira = p.find("601");
    const report::Item* segunda = p.find("602");
    const report::Item* terceira = p.find("603");
    ASSERT_TRUE(primeira && segunda && terceira);
    EXPECT_NEAR(segunda->rect.top(), primeira->rect.top(), 0.01);
    EXPECT_GT(segunda->rect.left(), primeira->rect.left() + 98);
    EXPECT_NEAR(terceira->rect.left(), primeira->rect.left(), 0.01);
    EXPECT_NEAR(terceira->rect.top() - primeira->rect.top(), 34.13, 0.01);
    EXPECT_NEAR(primeira->rect.top(), 22.0 + 27.52, 0.01);
    EXPECT_EQ(codigos().first(), 615);
}

// 31 card labels of the class: 30 on the first Letter page (three columns of ten), 1 on the second, by name;
// a history row gets none; the proposed validity has no leading zero and a typed one replaces it.
TEST_F(SirnelTest, EtiquetasDoCard)
{
    for (int c = 801; c <= 832; ++c) {
        aluno(c, QString("CARD %1").arg(900 - c));
        matricula("2004/2", 1, 1, 1, c, c == 832 ? "MP" : c % 2 ? "MP" : "MD", c == 832 ? "S" : "N");
    }
    pesquisa("MP", "2/2004", {}, {}, {}, {}, "ADU1.1");
    TFrmTipEtiq escolha(tela());
    EXPECT_EQ(escolha.findChild<QLineEdit*>("EdtTur")->text(), "ADU1.1");
    auto* validade = escolha.findChild<QLineEdit*>("EdDatVal");
    EXPECT_EQ(validade->text(), "7/2004");
    EXPECT_EQ(escolha.findChild<QListWidget*>("LbxNomAlu")->count(), 31);

    validade->setText("12/2030");
    const report::PageModel m = escolha.EtiquetasCard();
    EXPECT_EQ(m.paper, QPageSize::Letter);
    const QList<QStringList> paginas = textosDasEtiquetas(m);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(etiquetas(paginas[0], "Código:"), 30);
    EXPECT_EQ(etiquetas(paginas[1], "Código:"), 1);
    QStringList nomes = junto(paginas[0], "Código:", -1) + junto(paginas[1], "Código:", -1);
    QStringList ordenados = nomes;
    ordenados.sort();
    EXPECT_EQ(nomes, ordenados);
    EXPECT_FALSE(nomes.contains("CARD 68"));
    EXPECT_EQ(junto(paginas[0], "Validade:").first(), "12/2030");
    EXPECT_EQ(junto(paginas[0], "Turma:").first(), "ADU1.1");
    EXPECT_EQ(junto(paginas[0], "Tel.:").first(), "(21) 3333-4444");
    EXPECT_EQ(paginas[0].first(), "UNIDADE CENTRO");
    const report::Item* primeira = m.pages.first().find("CARD 69");
    ASSERT_TRUE(primeira);
    EXPECT_NEAR(primeira->rect.top(), 12.7 + 10.32, 0.01);
    EXPECT_NEAR(primeira->rect.left(), 4.8 + 1.59, 0.01);
}

// Labels for the names chosen only: three names give three labels, none gives none.
TEST_F(SirnelTest, EtiquetasDoCardDosEscolhidos)
{
    for (int c = 851; c <= 856; ++c) {
        aluno(c, QString("ESCOLHA %1").arg(c));
        matricula("2004/2", 1, 1, 1, c, "PM");
    }
    matricula("2004/2", 1, 1, 2, 856, "MP");
    pesquisa("PM", "2/2004", {}, {}, {}, {}, "ADU1.1");
    TFrmTipEtiq escolha(tela());
    escolha.findChild<QRadioButton*>("RbSelecionados")->setChecked(true);
    auto* nomes = escolha.findChild<QListWidget*>("LbxNomAlu");
    EXPECT_TRUE(escolha.EtiquetasCard().isEmpty());
    for (int linha : {1, 3, 4})
        nomes->item(linha)->setSelected(true);
    const QList<QStringList> paginas = textosDasEtiquetas(escolha.EtiquetasCard());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(junto(paginas[0], "Código:"), (QStringList{"852", "854", "855"}));
}

// The card labels need a class and the enrolled or pre-enrolled; the list and the labels need a search.
TEST_F(SirnelTest, AvisosDasImpressoes)
{
    tela().findChild<QPushButton*>("BbtRel")->click();
    tela().findChild<QPushButton*>("BbtEtiq")->click();
    EXPECT_EQ(prompts.texts(), (QStringList{"É necessário efetuar uma pesquisa.", "É necessário efetuar uma pesquisa."}));

    prompts.clear();
    pesquisa("MP", "2/2004");
    {
        TFrmTipEtiq escolha(tela());
        escolha.findChild<QPushButton*>("BbtEiqCard")->click();
    }
    pesquisa("MT", "2/2004", {}, {}, {}, {}, "ADU1.1");
    TFrmTipEtiq escolha(tela());
    EXPECT_TRUE(escolha.findChild<QLineEdit*>("EdtTur")->text().isEmpty());
    escolha.findChild<QPushButton*>("BbtEiqCard")->click();
    EXPECT_EQ(prompts.texts(),
              (QStringList{"É necessário selecionar uma turma na tela de pesquisa.",
                           "Etiquetas PELX Card só podem ser impressas para alunos matriculados ou pré-matriculados. "
                           "Altere a situação na tela de pesquisa."}));
}

// The list: Letter landscape, its titles, one line per student by name with the columns at their edges (later where
// the title before needs the room); a long address and name wrap in their columns, whole.
TEST_F(SirnelTest, RelatorioDaPesquisa)
{
    aluno(901, "ZECA", "P", "NULL", "PAI Z");
    aluno(902, "ALICE", "A");
    const QString endereco = "AV. PRESIDENTE JUSCELINO KUBITSCHEK 190 SALA 1203";
    const QString nome = "MARIA APARECIDA DE ALBUQUERQUE CAVALCANTI FERREIRA";
    aluno(903, nome, "A");
    sql("UPDATE TbAlunos SET End_Res = '" + endereco + "' WHERE Cod_Alu = 903");
    matricula("2004/2", 1, 1, 1, 903, "MP");
    matricula("2004/2", 1, 1, 1, 901, "MP");
    matricula("2004/2", 1, 1, 1, 902, "MP");
    pesquisa("MP", "2/2004");
    const report::PageModel m = tela().RelatorioAlunos();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.paper, QPageSize::Letter);
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    const report::Page& p = m.pages.first();
    EXPECT_TRUE(p.find("Sirnel   RELATÓRIO DE ALUNOS DA PESQUISA"));
    EXPECT_EQ(p.texts(report::BandKind::ColumnHeader),
              (QStringList{"Cód.Alu.", "Aluno", "Resp.", "Endereço", "Bairro", "Cidade", "UF", "CEP"}));
    const QStringList linhas = p.texts(report::BandKind::Detail);
    EXPECT_EQ(linhas.mid(0, 8), (QStringList{"902", "ALICE", "A", "RUA 902", "BAIRRO 902", "CIDADE", "RJ", "20000-902"}));
    EXPECT_EQ(linhas.mid(8, 4), (QStringList{"903", nome, "A", endereco}));
    EXPECT_EQ(linhas.mid(16, 2), (QStringList{"901", "ZECA"}));
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    const std::pair<const char*, double> bordas[] = {{"902", 2.4}, {"BAIRRO 902", 162.2}, {"CIDADE", 196.9}};
    for (const auto& [texto, esquerda] : bordas)
        EXPECT_NEAR(p.find(texto)->rect.left(), 10 + esquerda, 0.01) << texto;
    EXPECT_TRUE(p.find("Pág. 1"));
}

// Every print (the list and both kinds of labels) asks the printer set-up, with no preview: cancelled, it prints
// nothing; to a file, the PDF is written.
TEST_F(SirnelTest, ImpressoraCancelamentoEPdf)
{
    aluno(951, "PDF");
    matricula("2004/2", 1, 1, 1, 951, "MP");
    pesquisa("MP", "2/2004", {}, {}, {}, {}, "ADU1.1");
    TFrmTipEtiq escolha(tela());
    QTemporaryDir pasta;
    QStringList dialogos;
    QString arquivo;
    int resposta = QDialog::Rejected;
    prompts.onDialog([&](QDialog& d) {
        if (qobject_cast<QPrintPreviewDialog*>(&d)) {
            dialogos << "previsao";
            return int(QDialog::Rejected);
        }
        dialogos << "impressora";
        auto* impressora = qobject_cast<QPrintDialog*>(&d);
        impressora->printer()->setOutputFormat(QPrinter::PdfFormat);
        impressora->printer()->setOutputFileName(arquivo);
        return resposta;
    });
    const struct {
        QWidget* tela;
        const char* botao;
    } impressoes[] = {{&tela(), "BbtRel"}, {&escolha, "BbtEiqEnd"}, {&escolha, "BbtEiqCard"}};
    for (const auto& impressao : impressoes) {
        arquivo = QDir(pasta.path()).filePath(QString(impressao.botao) + ".pdf");
        dialogos.clear();
        resposta = QDialog::Rejected;
        impressao.tela->findChild<QPushButton*>(impressao.botao)->click();
        EXPECT_EQ(dialogos, QStringList{"impressora"}) << impressao.botao;
        EXPECT_FALSE(QFile::exists(arquivo)) << impressao.botao;

        resposta = QDialog::Accepted;
        impressao.tela->findChild<QPushButton*>(impressao.botao)->click();
        QFile pdf(arquivo);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << impressao.botao;
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF")) << impressao.botao;
        EXPECT_EQ(prompts.texts().value(0), "Documento gravado em " + arquivo + ".") << impressao.botao;
        prompts.clear();
    }
}
