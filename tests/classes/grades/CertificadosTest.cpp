/*
 * Tests the issuing of certificates from template to finished file, in both ODT and DOCX. Small
 * templates are built in memory, zipped and put in the template folder, and a TbCertificados row
 * names the one to use. EmiteCertificados is then run with its dialogs answered, and the text of
 * the new files is read back and compared. The file opener is replaced by a recorder and the
 * output goes to a temporary folder, so no desktop program starts. Two further tests call the file
 * naming and the date rules directly.
 */
#include "classes/grades/Certificados.h"
#include "classes/grades/TFrmOpeCDM.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "core/data/ModelosCertificado.h"
#include "core/session/SessionState.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"
#include "tests/classes/GradesFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every placeholder, "[o/a]" five times, one split over two runs or spans, one inside a table.
const QStringList kParagrafos = {
    "[Nome do aluno]|, filh[o/a] de [nome do pai] e de [nome da mãe], natural do [estado], nascid[o/a] em [dia/mês/ano]",
    "alun[o/a] nº [número] do [nome do curso] nível [nível], iniciado em [mês/ano Ini], concluído em [mês/ano]",
    "[o/a] e [o/a] período [período] média [média] MA [MA] exames [mês/ano Exa]",
    "DD [MFDD1] [MFDD2] LG [MFLG1] [MFLG2] AACS [MFAACS1] [MFAACS2] provas [MPE] [MPO] [FE] [FO]",
    "[cidade], [dia] de [mês] de [ano]. [endereço/cep/cnpj/insc.est]"};

QByteArray paragrafo(office::Formato f, const QString& texto)
{
    // "|" splits the paragraph into runs or spans; "[Nome do" and " aluno]" also stand apart.
    QStringList partes = texto.split('|');
    // The first piece is swapped for two and the rest kept, so this paragraph yields three runs:
    // "[Nome do", " aluno]" and ", filh[o/a] de ...". A replacement that looks at one run at a
    // time would miss the name.
    if (partes.first().startsWith("[Nome do aluno]"))
        partes = QStringList{"[Nome do", " aluno]"} + partes.mid(1);
    QByteArray xml = f == office::Formato::Docx ? "<w:p>" : "<text:p>";
    // The text goes into the XML unescaped, so kParagrafos must stay free of "&" and "<".
    // Characters that need escaping enter through the student's name instead.
    for (const QString& p : partes)
        xml += f == office::Formato::Docx ? "<w:r><w:t xml:space=\"preserve\">" + p.toUtf8() + "</w:t></w:r>"
                                          : "<text:span>" + p.toUtf8() + "</text:span>";
    return xml + (f == office::Formato::Docx ? "</w:p>" : "</text:p>");
}

QByteArray documento(office::Formato f)
{
    QByteArray corpo;
    for (int i = 0; i < kParagrafos.size(); ++i) {
        const QByteArray p = paragrafo(f, kParagrafos.at(i));
        // Index 4 is the fifth and last paragraph, the one placed in a table cell, so a search
        // limited to the direct children of the body would leave its placeholders unfilled.
        if (i == 4)
            corpo += f == office::Formato::Docx ? "<w:tbl><w:tr><w:tc>" + p + "</w:tc></w:tr></w:tbl>"
                                                : "<table:table><table:table-row><table:table-cell>" + p +
                                                      "</table:table-cell></table:table-row></table:table>";
        else
            corpo += p;
    }
    if (f == office::Formato::Docx)
        return R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
               corpo + "</w:body></w:document>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"><office:body><office:text>)" +
           corpo + "</office:text></office:body></office:document-content>";
}

// The ASSERT returns from this helper alone; a caller goes on after a failed open, though the test
// is already marked as failed.
void gravaModelo(const QString& caminho, office::Formato f)
{
    QList<office::EntradaZip> e;
    // An OpenDocument package starts with an uncompressed "mimetype" entry, so it is added before
    // the content and carries true where the content has false. DOCX has no such rule.
    if (f == office::Formato::Odt)
        e << office::EntradaZip{"mimetype", "application/vnd.oasis.opendocument.text", true};
    e << office::EntradaZip{office::EntradaPrincipal(f), documento(f), false};
    QFile arq(caminho);
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    arq.write(office::GravaZip(e));
}

// Reads a finished file back as one string per paragraph. The name must end in a known format,
// since the result of FormatoDoNome is used without a test; a package lacking the main entry gives
// an empty list.
QStringList texto(const QString& arquivo)
{
    const auto f = office::FormatoDoNome(arquivo);
    QFile a(arquivo);
    a.open(QIODevice::ReadOnly);
    for (const auto& e : office::LeZip(a.readAll(), arquivo))
        if (e.nome == office::EntradaPrincipal(*f))
            return office::TextoDosParagrafos(e.dados, *f);
    return {};
}

}  // namespace

// The parameter is the template format, so each TEST_P body runs once per format against a fresh
// fixture.
class CertificadosTest : public GradesTest, public ::testing::WithParamInterface<office::Formato> {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        entraComo(criaUsuario("CERT", "SENHA12", {"MitOpeCDM"}));
        App::instance().session().Num_PerAtu = "2026/1";
        ext_ = GetParam() == office::Formato::Odt ? "odt" : "docx";
        // The template folder is not private to the test, so the process id keeps concurrent runs
        // apart. With id 1234 the name is cert_1234_odt.odt.
        modelo_ = QStringLiteral("cert_%1_%2.%3").arg(QCoreApplication::applicationPid()).arg(ext_, ext_);
        QDir().mkpath(ModelosCertificado::Pasta());
        gravaModelo(QDir(ModelosCertificado::Pasta()).filePath(modelo_), GetParam());
        settings::machineSettings()->setValue("Certificados/Saida", saida_.path());
        // Abridor gives access to the function that opens a finished file. This one records the
        // path and reports success; it captures the fixture, so every test here installs its own.
        certificado::Abridor() = [this](const QUrl& u) {
            abertos_ << u.toLocalFile();
            return true;
        };
        sql("INSERT INTO TbUF (Cod_UF, Dsc_UF) VALUES ('RJ', 'RIO DE JANEIRO') ON CONFLICT DO NOTHING");
        sql("UPDATE TbUnidades SET End_Uni = 'RUA B, 2', Bai = 'CENTRO', CEP = '24000-000', UF = 'RJ', Cid = 'NITERÓI', "
            "CGC = '12.345.678/0001-90', Ins_Est = '123'");
        // The name carries "&", "<" and ">" to exercise two things at once: escaping inside the
        // XML and cleaning of the file name.
        sql("UPDATE TbAlunos SET Nom_Alu = 'ANA & <B> SILVA', Nom_Pai = 'JOSÉ SILVA', Nom_Mae = 'MARIA SILVA', "
            "UF_Res = 'RJ', Dat_Nas = '2010-03-04' WHERE Cod_Alu = 1");
        // An earlier level passed with 8.5 in 2025/3. It supplies the start date, 08/2025 from the
        // first lesson of that period, and the second mark in the overall average.
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Not_Apr) VALUES "
            "(23, 12, 3, 12, 'G', 'A', 'LG12', 6)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) VALUES "
            "('2025/3', 23, 12, 1, '7', 'CTR', 30, 30)");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/3', '2025-08-04', '2025-12-12')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Flg_Apr, Not_MF) "
            "VALUES ('2025/3', 23, 12, 1, 1, 'CTR', 'MP', 'N', 'A', 8.5)");
        matricula(1, 23, 1, "Not_CompAR = 8, Not_LGP = 8, Not_ClassPart = 8, Not_MPE = 8, Not_FE = 9");
        matricula(2, 23, 1, "Not_CompAR = 8, Not_LGP = 8, Not_ClassPart = 8, Not_MPE = 8, Not_FE = 9");
        // With a single mark of 2 this student is not approved, so "every approved student" means
        // two files, and the refusal has someone to act on.
        matricula(3, 23, 1, "Not_MPE = 2");
    }
    void TearDown() override
    {
        // The template is outside the temporary folder and has to be removed by hand; saida_
        // deletes itself.
        QFile::remove(QDir(ModelosCertificado::Pasta()).filePath(modelo_));
        GradesTest::TearDown();
    }
    void registra(const QString& nome)
    {
        // The delete keeps a single register however often a test calls this. Two of its template
        // columns stay null, promotion without frame among them, which is why that choice is
        // expected to be disabled in the dialog.
        sql(QStringLiteral("DELETE FROM TbCertificados; INSERT INTO TbCertificados (Cod_Cur, Num_Niv, Arq_PrmComMld, "
                           "Arq_ConSemMld) VALUES (23, 1, '%1', 'outro.odt')")
                .arg(nome));
    }
    // The dialogs answered: every approved student, promotion with frame, the review confirmed.
    void responde(bool todos)
    {
        // One handler answers both dialogs and tells them apart by the cast: it is null for
        // anything but the selection dialog, and what remains is taken to be the data dialog.
        prompts.onDialog([todos](QDialog& d) {
            if (auto* s = qobject_cast<TFrmPIDiplom*>(&d)) {
                EXPECT_FALSE(s->RbtPromocaoSemMld->isEnabled());
                (todos ? s->RbtTodos : s->RbtAlunoSelecionado)->setChecked(true);
                s->RbtPromocaoMld->setChecked(true);
                s->findChild<QPushButton*>("BtnOK")->click();
                return d.result();
            }
            auto* r = qobject_cast<TFrmPIDadosDiplom*>(&d);
            r->EdtNivelInicial->setText("1");
            r->EdtRegistro->setText("123");
            r->findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
    }
    std::unique_ptr<TFrmOpeCDM> abre()
    {
        auto w = std::make_unique<TFrmOpeCDM>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Carrega("2026/1", 23, 1, 1);
        // The "selected student" choice follows the grid's current row, so a row must be current
        // before certificates are issued.
        w->Grade()->setCurrentCell(w->LinhaDoAluno(1), 0);
        return w;
    }

    QString ext_, modelo_;
    QTemporaryDir saida_;
    QStringList abertos_;
};

TEST_P(CertificadosTest, EveryPlaceholderFilledIntoANewFileOpenedOnTheDesktop)
{
    registra(modelo_);
    auto w = abre();
    responde(true);
    const QStringList arquivos = w->EmiteCertificados();
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(abertos_, arquivos);
    // "&" is valid in a file name and stays, while "<" and ">" each become "_".
    EXPECT_EQ(QFileInfo(arquivos.at(0)).fileName(), "ANA & _B_ SILVA - LG1.1 - Promoção com moldura." + ext_);
    const QString t = texto(arquivos.at(0)).join('\n');
    // The templates use "[" for placeholders and nothing else, so one bracket left in the text
    // means one was missed.
    EXPECT_FALSE(t.contains('[')) << t.toStdString();
    EXPECT_TRUE(t.startsWith("Ana & <b> Silva, filha de José Silva e de Maria Silva, natural do RIO DE JANEIRO, "
                             "nascida em 04/03/2010"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("aluna nº 123 do LÍNGUA nível 1, iniciado em 08/2025, concluído em 06/2026")) << t.toStdString();
    // 8,42 agrees with the mean of this level's 8,33 and the earlier 8,5: 16,83 / 2, rounded to
    // two places.
    EXPECT_TRUE(t.contains("a e a período 1º média 8,33 MA 8,42 exames 06/2026")) << t.toStdString();
    // An LG class has no oral marks: those print empty.
    EXPECT_TRUE(t.contains(QRegularExpression("DD X X LG 8,50 8,50 AACS X X provas 8,00 +9,00 *\n"))) << t.toStdString();
    // The date after the city is that of the run, so the check stops at the comma.
    EXPECT_TRUE(t.contains("NITERÓI, ")) << t.toStdString();
    EXPECT_TRUE(t.contains("RUA B, 2 - CENTRO - CEP 24000-000 - RJ  CNPJ: 12.345.678/0001-90 Insc. est.: 123"));
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("2 certificados gravados na pasta \"%1\".").arg(QDir::toNativeSeparators(saida_.path())));
    // Again: a new file beside the first, never over it.
    responde(false);
    const QStringList outra = w->EmiteCertificados();
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(QFileInfo(outra.at(0)).fileName(), "ANA & _B_ SILVA - LG1.1 - Promoção com moldura (2)." + ext_);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Certificado gravado em \"%1\".").arg(QDir::toNativeSeparators(outra.at(0))));
}

TEST_P(CertificadosTest, RefusedOrMissingTemplatesSkipTheStudent)
{
    auto w = abre();
    // A missing file, a path that leaves the folder and an unsupported extension are all answered
    // with the same message, and no file is made or opened.
    for (const QString& nome : {QString("inexistente.") + ext_, QString("../x.odt"), QString("velho.doc")}) {
        registra(nome);
        responde(false);
        prompts.clear();
        EXPECT_TRUE(w->EmiteCertificados().isEmpty()) << nome.toStdString();
        ASSERT_EQ(prompts.texts().size(), 1) << nome.toStdString();
        EXPECT_EQ(prompts.texts().at(0),
                  QStringLiteral("Não foi possível encontrar o arquivo \"%1\" na pasta \"%2\". O arquivo deve estar "
                                 "localizado na pasta \"%2\".")
                      .arg(nome, QDir::toNativeSeparators(ModelosCertificado::Pasta())));
    }
    EXPECT_TRUE(abertos_.isEmpty());
    // A failed student is not certified; no register for the level.
    registra(modelo_);
    w->Grade()->setCurrentCell(w->LinhaDoAluno(3), 0);
    responde(false);
    prompts.clear();
    EXPECT_TRUE(w->EmiteCertificados().isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{"Aluno não está aprovado."});
    // The unapproved student is still current, yet the message is now about the register, so the
    // register is looked up before the approval.
    sql("DELETE FROM TbCertificados");
    prompts.clear();
    EXPECT_TRUE(w->EmiteCertificados().isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{"Não foi cadastrado um certificado para o nível desta turma."});
}

// A TEST_P body does not run until it is instantiated, and this line supplies the two formats.
INSTANTIATE_TEST_SUITE_P(Formatos, CertificadosTest, ::testing::Values(office::Formato::Odt, office::Formato::Docx));

TEST(Certificados, FileNamesAreSanitisedAndNeverOverwritten)
{
    QTemporaryDir d;
    // Nine reserved characters and the control character 0x01 each turn into "_", ten in all. The
    // hex escape ends at "K", which is not a hex digit.
    const QString a = certificado::NomeLivre(d.path(), "A/B\\C:D*E?F\"G<H>I|J\x01K", "T.1", certificado::Tipo::ConclusaoSemMoldura, "odt");
    EXPECT_EQ(QFileInfo(a).fileName(), "A_B_C_D_E_F_G_H_I_J_K - T.1 - Conclusão sem moldura.odt");
    // NomeLivre chooses a name without creating the file, so an empty one is made here; the same
    // request then has to move on to "(2)".
    QFile(a).open(QIODevice::WriteOnly);
    const QString b = certificado::NomeLivre(d.path(), "A/B\\C:D*E?F\"G<H>I|J\x01K", "T.1", certificado::Tipo::ConclusaoSemMoldura, "odt");
    EXPECT_EQ(QFileInfo(b).fileName(), "A_B_C_D_E_F_G_H_I_J_K - T.1 - Conclusão sem moldura (2).odt");
}

// The start and the conclusion are the month and year of the period's first and last lessons, also when the
// period crosses the year; a period without them falls back on its term and year.
TEST_F(GradesTest, CertificateDatesAreThoseOfThePeriodsLessons)
{
    entraComo(criaUsuario("CERT", "SENHA12", {"MitOpeCDM"}));
    App::instance().session().Num_PerAtu = "2026/1";
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) VALUES "
        "('2025/3', 23, 1, 1, '7', 'CTR', 30, 30), ('2025/2', 23, 1, 1, '7', 'CTR', 30, 30)");
    // Student 1 has an earlier enrolment in 2025/3 and student 2 in 2025/2, so the two get
    // different start dates through the two rules.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Flg_Apr) VALUES "
        "('2025/3', 23, 1, 1, 1, 'CTR', 'MP', 'N', 'A'), ('2025/2', 23, 1, 1, 2, 'CTR', 'MP', 'N', 'A')");
    // No lesson dates are added for 2025/2. Student 1 starts in 09/2025 from the date here, and
    // student 2 in 03/2025 from the period number alone.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/3', '2025-09-14', '2026-01-20')");
    // The current period now ends in another year, so its last lesson gives 05/2027 for both
    // students although the period is called 2026/1.
    sql("UPDATE TbPeriodos SET Dat_PriAul = '2026-09-14', Dat_UltAul = '2027-05-21' WHERE Num_Per = '2026/1'");
    const cdm::Turma t = turma(23);
    for (const auto& [codAlu, inicio] : {std::pair{1, "09/2025"}, {2, "03/2025"}}) {
        // Prepara is called without a screen: the row holds just the student's code, and the
        // remaining values come from the class and the database.
        const certificado::Valores v =
            certificado::Prepara(*adminConnection, t, {{QStringLiteral("COD_ALU"), codAlu}}, QStringLiteral("LÍNGUA"));
        EXPECT_EQ(v.mesAnoIni, inicio) << codAlu;
        EXPECT_EQ(v.mesAnoConclusao, "05/2027") << codAlu;
        EXPECT_EQ(v.mesAnoExames, "05/2027") << codAlu;
    }
}
