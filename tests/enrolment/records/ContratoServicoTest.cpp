// The service contract: its lines and placeholders, and the whole road per template format on an enrolment of three
// instalments: the file in the contracts folder, the other entries of the archive as they were, and every stop.
#include "core/data/Datas.h"
#include "enrolment/records/ContratoServico.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"
#include "tests/enrolment/FichaCompletaFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

using namespace ContratoServico;

namespace {

// EXPECT and not ASSERT in here, because ASSERT returns without a value and so cannot stand in a
// function that returns a list.
QList<office::EntradaZip> Entradas(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return office::LeZip(f.readAll(), caminho);
}

// Gives the bytes of the first entry with that name, or an empty array when there is none, so a
// missing entry looks the same as an empty one.
QByteArray Entrada(const QList<office::EntradaZip>& entradas, const QString& nome)
{
    for (const auto& e : entradas)
        if (e.nome == nome)
            return e.dados;
    return {};
}

// The placeholders left in a text.
QStringList Marcadores(const QString& texto)
{
    // Repeated placeholders are kept, which the uniqueness check on the templates needs. The
    // pattern knows capitals, digits, blanks, underscores, Ç and Ã; a marker with any other
    // character goes unnoticed.
    QStringList achados;
    for (auto it = QRegularExpression(QStringLiteral("\\[[A-Z_ ÇÃ0-9]+\\]")).globalMatch(texto); it.hasNext();)
        achados << it.next().captured();
    return achados;
}

}  // namespace

// Twelve instalments of 1.234,50 make 14.814,00. Dates run monthly from 10/02/2026, so the twelfth
// falls on 10/01/2027; the first shows "Na matrícula" in place of its date.
TEST(ContratoLinhas, TwelveInstalmentsAndFiveBooksAreAllWritten)
{
    QList<Parcela> parcelas;
    for (int n = 1; n <= 12; ++n)
        parcelas.append({n, db::Money::parse("1234.5"), QDate(2026, 2, 10).addMonths(n - 1)});
    const QStringList f = LinhasFinanceiras(parcelas, 12);
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0], "Total do Curso : 14.814,00      Nº de parcelas : 12      Forma de pagamento : em 12 vez(es)\rParcelas: \r");
    EXPECT_TRUE(f[1].startsWith("Valor : 1.234,50     Data de pagamento : Na matrícula\rValor : 1.234,50     Data de pagamento : 10/03/2026\r"));
    // Each of lines 2 to 4 takes instalments while shorter than 88 characters; what finds no line goes into line 5.
    EXPECT_EQ(f.join("").count("Valor : "), 12);
    // The first instalment takes 54 characters with its final \r, the others 52. After one the
    // line is still under 88 and takes a second; at 104 or more it is full, so three lines hold
    // six.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(f[i].count("Valor : "), 2) << i;
    // The other six instalments all go into the last line, however long it gets: nothing is
    // dropped.
    EXPECT_EQ(f[4].count("Valor : "), 6);
    EXPECT_TRUE(f[4].endsWith("10/01/2027\r"));

    QStringList itens;
    // The flag picks the price: "S" prints the single price, 80,00, and "M" the price of the set,
    // 72,50.
    for (int n = 1; n <= 5; ++n)
        itens << ItemMaterial(QString("LIVRO %1").arg(n), n == 5 ? "M" : "S", db::Money::parse("80"), db::Money::parse("72.5"));
    // There are three material lines; the first two take one book each and the third takes all the
    // rest.
    const QStringList m = LinhasMaterial(itens);
    EXPECT_EQ(m, QStringList({"Livro LIVRO 1     Preço avulso 80,00\r", "Livro LIVRO 2     Preço avulso 80,00\r",
                              "Livro LIVRO 3     Preço avulso 80,00\rLivro LIVRO 4     Preço avulso 80,00\r"
                              "Livro LIVRO 5     Preço do conjunto 72,50\r"}));
}

// The shipped templates take a plan of twelve instalments and five books whole.
TEST(ContratoLinhas, TheShippedTemplatesHoldTwelveInstalmentsAndFiveBooks)
{
    QList<Parcela> parcelas;
    for (int n = 1; n <= 12; ++n)
        parcelas.append({n, db::Money::parse("99.9"), QDate(2026, 2, 10).addMonths(n - 1)});
    QStringList itens;
    for (int n = 1; n <= 5; ++n)
        itens << ItemMaterial(QString("LIVRO %1").arg(n), "S", db::Money::parse("80"), db::Money());
    // Just the fields this test looks at are filled in; the other placeholders get their fillers.
    Dados d;
    d.aluno = {{"nom_alu", "ANA"}, {"flg_res", "A"}};
    d.financeiro = LinhasFinanceiras(parcelas, 12);
    d.material = LinhasMaterial(itens);
    d.dia = QDate(2026, 3, 5);
    for (const office::Formato f : {office::Formato::Odt, office::Formato::Docx}) {
        const QString modelo = QDir(settings::shareDir())
                                   .filePath(f == office::Formato::Odt ? "contratos/ContratoPrestacaoServico.odt"
                                                                       : "contratos/ContratoPrestacaoServico.docx");
        // Takes the template's main text part out of the archive; which entry that is depends on
        // the format.
        const QByteArray principal = Entrada(Entradas(modelo), office::EntradaPrincipal(f));
        const QStringList marcadores = Marcadores(office::TextoDosParagrafos(principal, f).join('\n'));
        // Equal sizes mean that no placeholder occurs twice. The fill replaces the first
        // occurrence, so a second one would stay in the printed contract.
        EXPECT_EQ(QSet<QString>(marcadores.begin(), marcadores.end()).size(), marcadores.size()) << modelo.toStdString();
        // Fills the template and reads the result back as paragraphs, which turns the \r at the
        // end of each value line into the \n searched for below.
        const QString texto = office::TextoDosParagrafos(office::PreencheTextoPrincipal(principal, f, Substituicoes(d)), f)
                                  .join('\n');
        EXPECT_EQ(texto.count("Valor : 99,90"), 12);
        for (int n = 1; n <= 5; ++n)
            EXPECT_TRUE(texto.contains(QString("Livro LIVRO %1     Preço avulso 80,00\n").arg(n))) << n;
    }
}

// This TextoMulta is the contract's own: it gives a phrase to stand inside a clause, without
// capital or full stop, and says that nothing is charged where the booklet's sentence is empty.
TEST(ContratoLinhas, FineTextNameAndFillers)
{
    EXPECT_EQ(TextoMulta(0, 0, 0), "nenhuma cobrança de multa ou mora");
    EXPECT_EQ(TextoMulta(2, 0, 0), "multa de 2,00%");
    EXPECT_EQ(TextoMulta(0, 0.5, 30), "mora de 0,50% a cada 30 dia(s) de atraso");
    EXPECT_EQ(TextoMulta(2, 1, 1), "multa de 2,00% e mora de 1,00% a cada 1 dia(s) de atraso");
    EXPECT_EQ(DataContrato(QDate(2026, 3, 5)), "5 de Março de 2026");
    // Outer blanks go and each character not allowed in a file name becomes an underscore. The
    // closing quote and the separator before the course each give one, hence the double
    // underscore.
    EXPECT_EQ(NomeDocumento(" ANA/BIA: \"X\" ", "INGLÊS", "ABC1.1", "12", "odt"), "ANA_BIA_ _X__INGLÊS_ABC1.1_12.odt");
    // Backslashes are replaced as well, so the dots are left without a separator and the name
    // cannot lead to another folder; the tab is treated alike.
    EXPECT_EQ(NomeDocumento("..\\..\\a*b?c<d>e|f\tg", "I", "T", "1", "docx"), ".._.._a_b_c_d_e_f_g_I_T_1.docx");

    // A student who is the responsible party: the CPF in both places and his own name as the responsible's.
    Dados d;
    d.aluno = {{"nom_alu", "ANA"}, {"flg_res", "A"}, {"num_cpfres", "123"}};
    d.dia = QDate(2026, 3, 5);
    QList<office::Substituicao> s = Substituicoes(d);
    // One substitution for each placeholder the contract knows; adding or removing one means
    // changing this number.
    ASSERT_EQ(s.size(), 51);
    // Keyed by placeholder. insert() overwrites an existing key, so the second loop below replaces
    // the values of the first case.
    QHash<QString, QString> v;
    for (const auto& x : s)
        v.insert(x.marcador, x.valor);
    EXPECT_EQ(v["[CPF_ALUNO]"], "123");
    EXPECT_EQ(v["[CPF_RESP]"], "123");
    EXPECT_EQ(v["[NOME_RESP]"], "ANA");
    EXPECT_EQ(v["[NOME_RESP1]"], "ANA");
    // With no data a placeholder gets underscores to be filled in by hand. Some fillers carry a
    // final \r and others do not, so the exact strings are compared.
    EXPECT_EQ(v["[DADOS MATERIAL1]"], QString(121, '_'));
    EXPECT_EQ(v["[DADOS MATERIAL3]"], QString(121, '_') + "\r");
    EXPECT_EQ(v["[OBSERVAÇÃO]"], QString(121, '_') + "\r");
    EXPECT_EQ(v["[DT_NASCIMENTO]"], "____/_____/_______");
    EXPECT_EQ(v["[CNPJ_FRANQUEADO]"], QString(18, '_'));
    // With flg_res "O" the CPF belongs to someone else, so the student's own place stays blank; no
    // responsible's name is given either, so it gets its filler.
    d.aluno = {{"flg_res", "O"}, {"num_cpfres", "123"}};
    s = Substituicoes(d);
    for (const auto& x : s)
        v.insert(x.marcador, x.valor);
    EXPECT_EQ(v["[CPF_ALUNO]"], QString(15, '_'));
    EXPECT_EQ(v["[NOME_RESP]"], QString(47, '_'));
}

// Runs each contract test against one template format, given by GetParam(), in a default folder
// rebuilt for every test.
class ContratoTest : public FichaCompletaTest, public ::testing::WithParamInterface<office::Formato> {
protected:
    void SetUp() override
    {
        FichaCompletaTest::SetUp();
        // Removes the configured folder so that Pasta() falls back to the default one, also when
        // an earlier test ended before its own clean-up.
        settings::machineSettings()->remove("Contratos/Pasta");
        // The default folder starts from the shipped templates.
        QDir(Pasta()).removeRecursively();
        pasta = Pasta();
        // The template of the other format leaves the folder.
        QFile::remove(QDir(pasta).filePath(GetParam() == office::Formato::Odt ? "ContratoPrestacaoServico.docx"
                                                                               : "ContratoPrestacaoServico.odt"));
        // Looked up after the other format's template has been removed, so the one found is that
        // of the tested format.
        modelo = Modelo(pasta);
        // The name holds characters a file name cannot have and characters that are markup in the
        // template's XML, so both kinds of replacement are put to work.
        sql("UPDATE TbAlunos SET Nom_Alu = 'ANA/LIMA: & <X>' WHERE Cod_Alu = 1");
        // Two books of the set at 80 and 40 give the set price of 120,00 expected later. The third
        // is a teacher's book and must not be offered.
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
            "('L01', 1, 1, 'LIV', 'STUDENT BOOK', 80, 'L', 'C', 'A'), ('L02', 1, 1, 'LIV', 'WORKBOOK', 40, 'L', 'C', 'A'), "
            "('L03', 1, 1, 'LP1', 'LIVRO DO PROFESSOR', 99, 'L', 'N', 'A')");
    }
    QString extensao() const { return GetParam() == office::Formato::Odt ? "odt" : "docx"; }
    // "ANA/LIMA: & <X>" turns into "ANA_LIMA_ & _X_", followed by course, class and the final 1;
    // the ampersand is allowed and stays.
    QString documento() const { return QDir(pasta).filePath("ANA_LIMA_ & _X__INGLÊS_ABC1.1_1." + extensao()); }
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
    // The two dialogs answered: the first enrolment, then the numbers, the remark and the rows chosen.
    void responde(const QList<int>& livros, const QString& observacao = "A & B <C>\nlinha     dois")
    {
        // Captured by copy, since the callback runs after responde() has returned, when references
        // to its arguments could be gone.
        escolhePrimeiraMatricula([=](QDialog& d) {
            // The material dialog is recognised by its grid; any other dialog that reaches this
            // callback is rejected.
            auto* grade = d.findChild<QTableWidget*>("DbgMaterial");
            if (!grade)
                return int(QDialog::Rejected);
            EXPECT_EQ(grade->rowCount(), 3) << "the set, the two books; the teacher's book is no teaching material";
            for (int l : livros)
                grade->selectRow(l);
            d.findChild<QLineEdit*>("MskNrAluEfet")->setText("10");
            d.findChild<QLineEdit*>("MskNrAluMin")->setText("8");
            d.findChild<QPlainTextEdit*>("MemObs")->setPlainText(observacao);
            d.findChild<QPushButton*>("BtnOK")->click();
            // Returns the dialog's own result, so an OK that the form refuses is not passed on as
            // accepted.
            return d.result();
        });
    }
    QString pasta;
    QString modelo;
};

TEST_P(ContratoTest, TheContractIsTheTemplateFilledAndSavedInTheFolder)
{
    // Confirms that SetUp left the template of the tested format; otherwise the rest would check
    // the wrong one.
    ASSERT_TRUE(modelo.endsWith(extensao())) << modelo.toStdString();
    // Row 1 is the student book and row 0 the set, and both must appear in the text below.
    responde({1, 0});
    Gera(1, nullptr);
    ASSERT_TRUE(QFile::exists(documento())) << prompts.texts().join(" | ").toStdString();
    // The contract is a file to print later: nothing asks for the form in a printer.
    EXPECT_FALSE(prompts.texts().join(" | ").contains("formulário apropriado"));
    EXPECT_TRUE(prompts.texts().last().contains("Foi salvo uma cópia do contrato na pasta " + pasta + " com o nome abaixo."));
    EXPECT_TRUE(prompts.texts().last().contains("abra o documento com o processador de textos"));

    const QList<office::EntradaZip> saida = Entradas(documento());
    const QList<office::EntradaZip> original = Entradas(modelo);
    const QString principal = office::EntradaPrincipal(GetParam());
    ASSERT_EQ(saida.size(), original.size());
    // Everything but the main text must be copied byte for byte; with the equal entry count above,
    // nothing is lost or added.
    for (const auto& e : original)
        if (e.nome != principal)
            EXPECT_EQ(Entrada(saida, e.nome), e.dados) << e.nome.toStdString();
    // The OpenDocument format wants the mimetype entry first and uncompressed, so that the file
    // type can be told from its first bytes.
    if (GetParam() == office::Formato::Odt)
        EXPECT_TRUE(saida.first().nome == "mimetype" && saida.first().armazenada);

    const QStringList paragrafos = office::TextoDosParagrafos(Entrada(saida, principal), GetParam());
    const QString texto = paragrafos.join('\n');
    // Every placeholder replaced: the template holds each once (the fill takes the first), the .docx one of them
    // split over runs as a word processor leaves it.
    EXPECT_EQ(Marcadores(texto), QStringList());
    EXPECT_TRUE(paragrafos.contains("O curso contratado segue o calendário da CONTRATADA."));
    // The text keeps the name as typed, while the file name has it cleaned. The student's CPF is a
    // blank line because JOSE LIMA is the responsible party. Three instalments of 100,00 give
    // 300,00, and the minimum of 8 is printed with a leading blank.
    for (const QString& parte : {
             QString("Aluno: ANA/LIMA: & <X>   Código: 1   CPF: " + QString(15, '_')),
             QString("Nome: JOSE LIMA   CPF: 123.456.789-09"),
             QString("Nascimento: 03/05/2012"),
             QString("ESCOLA CENTRO LTDA, inscrita no CNPJ sob o nº 11.222.333/0001-44, com sede em NITEROI, endereço eletrônico " +
                     QString(18, '_')),
             QString("o curso de INGLÊS, nível/turma ABC1.1,"),
             QString("Total do Curso : 300,00      Nº de parcelas : 3      Forma de pagamento : em 3 vez(es)\nParcelas: \n"),
             QString("Valor : 100,00     Data de pagamento : Na matrícula\nValor : 100,00     Data de pagamento : "),
             QString("Livro STUDENT BOOK     Preço avulso 80,00\n"),
             QString("Livro CONJUNTO ABC1     Preço do conjunto 120,00\n"),
             QString("implicará multa de 2,00%."),
             QString("no mínimo 10 alunos efetivamente matriculados, e mantida com no mínimo  8 alunos."),
             QString("A & B <C>\nlinha     dois\n"),
             QString("NITEROI, " + DataContrato(ObtemDataServidor()) + "."),
         })
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n---\n" << texto.toStdString();
}

// The first run issues a contract without material; the second meets that file and must leave it
// alone.
TEST_P(ContratoTest, AnExistingContractIsKeptWhenTheUserSaysNo)
{
    responde({});
    prompts.answer(ui::Answer::Yes);  // no material: go on
    Gera(1, nullptr);
    ASSERT_TRUE(QFile::exists(documento()));
    QFile f(documento());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are kept for the comparison at the end, and the file is closed so that the same
    // object can be opened again.
    const QByteArray antes = f.readAll();
    f.close();
    const QString material = office::TextoDosParagrafos(Entrada(Entradas(documento()), office::EntradaPrincipal(GetParam())),
                                                        GetParam()).join('\n');
    // With no book chosen, the three material lines become three rows of underscores.
    EXPECT_TRUE(material.contains(QString(121, '_') + "\n" + QString(121, '_') + "\n" + QString(121, '_') + "\n"));

    // This No must reach the question about the existing contract; given to the question about
    // missing material it would end in "Impressão do contrato cancelada." instead.
    prompts.answer(ui::Answer::No);
    Gera(1, nullptr);
    const QString nome = QFileInfo(documento()).fileName();
    // Takes the last two messages, the question and the advice, because the first run left its own
    // messages in the list.
    EXPECT_EQ(prompts.texts().mid(prompts.texts().size() - 2),
              QStringList({"ATENÇÃO: Já existe o contrato " + nome + " emitido para este aluno/curso.\r"
                           "Deseja emitir um novo contrato para o mesmo aluno/curso?",
                           "Acesse a pasta " + pasta + ",\rabra o documento " + nome +
                               "\rcom o processador de textos para imprimir novamente o contrato existente."}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The template and the one contract: the refused run added no file under another name.
    EXPECT_EQ(arquivos().size(), 2);
}

// Each TEST_P of the suite runs once per format, with Odt or Docx at the end of its name.
INSTANTIATE_TEST_SUITE_P(Contrato, ContratoTest, ::testing::Values(office::Formato::Odt, office::Formato::Docx),
                         [](const auto& info) { return info.param == office::Formato::Odt ? "Odt" : "Docx"; });

// A suite of its own, so that it can be instantiated for one format; the tests of the base suite
// are not repeated by deriving from it.
class ContratoParadasTest : public ContratoTest {};

TEST_P(ContratoParadasTest, EveryStopLeavesNoFile)
{
    // Listed before the first run, to compare with the folder after the five stops.
    const QStringList antes = arquivos();
    // Guards the empty list, on which last() is not allowed.
    const auto ultima = [this] { return prompts.texts().isEmpty() ? QString() : prompts.texts().last(); };

    // Every dialog is dismissed, so the run ends at the choice of the class.
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "Nenhuma turma foi selecionada.");

    // The enrolment is chosen this time and the material dialog dismissed, which gives a different
    // message.
    escolhePrimeiraMatricula([](QDialog&) { return int(QDialog::Rejected); });
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "Impressão do contrato cancelada.");

    // These dialog answers stay in force for the runs below, each of which breaks one piece of
    // data and then restores it.
    responde({}, "");
    prompts.answer(ui::Answer::No);
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "Impressão do contrato cancelada.") << "no material and No cancels";

    App::instance().session().Sgl_Uni = "XXX";
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "Não há dados da Unidade para imprimir o contrato.");
    App::instance().session().Sgl_Uni = "CTR";

    // A closed financial record counts as having no financial data; the flag is put back at once
    // so that the later stops are not masked by this one.
    sql("UPDATE TbMatricula SET Flg_FF = 'F'");
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "Não há dados financeiros para imprimir o contrato.");
    sql("UPDATE TbMatricula SET Flg_FF = 'A'");

    EXPECT_EQ(arquivos(), antes) << "the default folder holds its templates only";

    // A configured folder with a .doc template: refused, whatever the other answers; without any: not found.
    QTemporaryDir outra;
    // From here on the program looks in the temporary folder and not in the default one.
    settings::machineSettings()->setValue("Contratos/Pasta", outra.path());
    QFile doc(QDir(outra.path()).filePath("ContratoPrestacaoServico.doc"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("\xd0\xcf\x11\xe0");
    doc.close();
    responde({1});
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "O modelo ContratoPrestacaoServico.doc não pode ser lido: somente modelos .odt e .docx são lidos.");
    // Now the folder is empty, so the message changes from a template that cannot be read to one
    // that was not found.
    doc.remove();
    Gera(1, nullptr);
    EXPECT_EQ(ultima(), "O modelo ContratoPrestacaoServico.odt ou ContratoPrestacaoServico.docx não foi encontrado na pasta " +
                            outra.path() + ".");
    // Neither of the two refused runs may leave a file in the configured folder.
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files), QStringList());
    // The setting outlives the test, so it is removed before the temporary folder disappears.
    settings::machineSettings()->remove("Contratos/Pasta");
}

INSTANTIATE_TEST_SUITE_P(Contrato, ContratoParadasTest, ::testing::Values(office::Formato::Odt),
                         [](const auto&) { return "Odt"; });
