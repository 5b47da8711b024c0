/*
 * Runs the register form of a course-line student up to its conclusion certificate and reads the
 * produced file back, once per document format. SetUp builds a one-paragraph template archive,
 * names it in TbCertificados and gives the student four marked lessons. The tests then open the
 * form, let responde() answer the selection and review dialogs, and compare the text that
 * textoDe() extracts. Files go to a temporary folder and the opener is replaced by a recorder, so
 * a run can check exactly which files were written and opened.
 */
#include "classes/courseline/TFrmCadPerfLV.h"
#include "classes/grades/Certificados.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "core/data/Datas.h"
#include "core/data/ModelosCertificado.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The ten placeholders of a course-line certificate, "[o/a]" three times.
const char* const kTexto = "[Nome do aluno], alun[o/a] do nível [nível], concluído em [mês/ano] com média [média]; "
                           "[o/a] e [o/a]. [cidade], [dia] de [mês] de [ano]. [endereço/cep/cnpj/insc.est]";

// The whole text sits in one run of one paragraph, so that no placeholder is split over several
// XML elements and the filled text comes back as a single line.
QByteArray conteudo(office::Formato f)
{
    if (f == office::Formato::Docx)
        return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t xml:space="preserve">)") +
               kTexto + "</w:t></w:r></w:p></w:body></w:document>";
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>)") +
           kTexto + "</text:p></office:text></office:body></office:document-content>";
}

// Reads a produced certificate back with the same zip and paragraph helpers for both formats; the
// file name decides which entry is the main one. The paragraphs are joined by line breaks, which
// adds nothing for the one-paragraph template.
QString textoDe(const QString& arquivo)
{
    const auto f = office::FormatoDoNome(arquivo);
    QFile a(arquivo);
    a.open(QIODevice::ReadOnly);
    for (const auto& e : office::LeZip(a.readAll(), arquivo))
        if (e.nome == office::EntradaPrincipal(*f))
            return office::TextoDosParagrafos(e.dados, *f).join('\n');
    // Reached when the archive has no main entry; the empty text then fails the comparison in the
    // test.
    return {};
}

}  // namespace

// ANA has completed LV1 (approved lessons; the last two without end date); the level's conclusion certificate
// without frame is a template of the format under test.
class CertificadoLVTest : public LirvaneTest, public ::testing::WithParamInterface<office::Formato> {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        entraComo(criaUsuario("CERTLV", "SENHA12", {"MitOpeCPLV"}));
        // The same pseudo-period that matriculaLV() writes into the enrolment.
        App::instance().session().sNumPerLV = "9999/9";
        const QString ext = GetParam() == office::Formato::Odt ? "odt" : "docx";
        // The process id keeps test processes that run side by side from overwriting each other's
        // template in the common folder, and the extension carries the format: process 4711 gives
        // "certlv_4711.odt" or "certlv_4711.docx".
        modelo_ = QStringLiteral("certlv_%1.%2").arg(QCoreApplication::applicationPid()).arg(ext);
        QDir().mkpath(ModelosCertificado::Pasta());
        QList<office::EntradaZip> e;
        // OpenDocument wants "mimetype" as the first entry of the archive, so it is appended
        // before the content.
        if (GetParam() == office::Formato::Odt)
            e << office::EntradaZip{"mimetype", "application/vnd.oasis.opendocument.text", true};
        e << office::EntradaZip{office::EntradaPrincipal(GetParam()), conteudo(GetParam()), false};
        QFile arq(QDir(ModelosCertificado::Pasta()).filePath(modelo_));
        // A fatal failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write(office::GravaZip(e));
        arq.close();
        settings::machineSettings()->setValue("Certificados/Saida", saida_.path());
        // Stands in for the program that would show the certificate: it notes the path and reports
        // success, so the tests can tell how often and with what it was called.
        certificado::Abridor() = [this](const QUrl& u) {
            abertos_ << u.toLocalFile();
            return true;
        };
        sql("UPDATE TbUnidades SET End_Uni = 'RUA B, 2', Bai = 'CENTRO', CEP = '24000-000', UF = 'RJ', Cid = 'NITERÓI', "
            "CGC = '12.345.678/0001-90', Ins_Est = '123'");
        sql(QStringLiteral("INSERT INTO TbCertificados (Cod_Cur, Num_Niv, Arq_ConSemMld) VALUES (50, 1, '%1')").arg(modelo_));
        // The enrolment has to come before the updates below: they change lesson rows that nothing
        // here inserts, and would match no row without it.
        matriculaLV(1, 1);
        sql("UPDATE TbMatricula SET sFlgAvlLV = 'P' WHERE Cod_Alu = 1");
        // Lessons 1 and 2 end on 10/01/2026 and 10/02/2026. Lesson 3 gets a date in 1900, which
        // counts as no date, and lesson 4 has none, so the conclusion is expected in 02/2026. The
        // marks 80, 80, 90 and 90 give the average 85,00.
        sql("UPDATE TbLicMatLV SET nNotFin = 80, dDatFim = make_date(2026, iNumLic, 10) WHERE Cod_Alu = 1 AND iNumLic <= 2");
        sql("UPDATE TbLicMatLV SET dDatFim = '1900-05-05' WHERE Cod_Alu = 1 AND iNumLic = 3");
        sql("UPDATE TbLicMatLV SET nNotFin = 90 WHERE Cod_Alu = 1 AND iNumLic >= 3");
    }
    void TearDown() override
    {
        // The template lies outside the temporary folder, so it has to be removed by hand.
        QFile::remove(QDir(ModelosCertificado::Pasta()).filePath(modelo_));
        LirvaneTest::TearDown();
    }
    std::unique_ptr<TFrmCadPerfLV> abre()
    {
        // The unique_ptr owns the form; with delete-on-close left on, closing it would free it a
        // second time.
        std::unique_ptr<TFrmCadPerfLV> f(TFrmCadPerfLV::CreateAluno(nullptr, {}, 1, 50, 1));
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        return f;
    }
    // The selection (the conclusion without frame) and the review, each confirmed or cancelled.
    void responde(bool revisaoOk)
    {
        // One handler serves both dialogs and tells them apart by type. The flag is captured by
        // value because the handler runs after responde() has returned.
        prompts.onDialog([revisaoOk](QDialog& d) {
            if (auto* s = qobject_cast<TFrmPIDiplom*>(&d)) {
                EXPECT_FALSE(s->RbtTodos->isEnabled());
                EXPECT_FALSE(s->RbtPromocaoMld->isEnabled());
                s->RbtConclusaoSemMld->setChecked(true);
                s->findChild<QPushButton*>("BtnOK")->click();
                return d.result();
            }
            auto* r = qobject_cast<TFrmPIDadosDiplom*>(&d);
            EXPECT_EQ(r->MskConclusao->text(), "02/2026");
            EXPECT_EQ(r->EdtMedia->text(), "85,00");
            // The cast to int gives this return the same type as d.result(); a lambda with a
            // deduced return type cannot mix the enum and int.
            if (!revisaoOk)
                return int(QDialog::Rejected);
            r->findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
    }

    QString modelo_;
    QTemporaryDir saida_;
    QStringList abertos_;
};

TEST_P(CertificadoLVTest, EveryPlaceholderFilled)
{
    auto f = abre();
    EXPECT_EQ(f->LblSituacao->text(), "Aprovado");
    EXPECT_TRUE(f->BtnCertificado->isEnabled());
    responde(true);
    const QString arquivo = f->ImprimeCertificado();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(abertos_, QStringList{arquivo});
    EXPECT_FALSE(prompts.texts().join(" | ").contains("formulário apropriado")) << "the certificate is a file, no printer";
    const QString t = textoDe(arquivo);
    EXPECT_FALSE(t.contains('[')) << t.toStdString();
    // The expected date comes from the server, not from the clock of the machine that runs the
    // test.
    const QDate hoje = ObtemDataServidor();
    // The name stored as "ANA SOUZA" appears as "Ana Souza" while the city keeps its capitals, and
    // the sex "F" turns each "[o/a]" into "a", as in "aluna".
    EXPECT_EQ(t, QStringLiteral("Ana Souza, aluna do nível 1, concluído em 02/2026 com média 85,00; a e a. NITERÓI, %1 de "
                                "%2 de %3. RUA B, 2 - CENTRO - CEP 24000-000 - RJ  CNPJ: 12.345.678/0001-90 Insc. est.: 123")
                     .arg(hoje.day())
                     .arg(NomeMes(hoje.month()))
                     .arg(hoje.year()));
}

TEST_P(CertificadoLVTest, NoFileWithoutApprovalOrWhenCancelled)
{
    auto f = abre();
    responde(false);
    EXPECT_TRUE(f->ImprimeCertificado().isEmpty());
    // A mark of 10 in lesson 4 lowers the average to (80 + 80 + 90 + 10) / 4 = 65, below the pass
    // mark of 70. The form shows it only after the lessons are loaded again.
    sql("UPDATE TbLicMatLV SET nNotFin = 10 WHERE Cod_Alu = 1 AND iNumLic = 4");
    f->CarregaLicoes(4);
    EXPECT_EQ(f->LblSituacao->text(), "Reprovado");
    // Drops the texts gathered so far, so that the refusal must be the only message.
    prompts.clear();
    EXPECT_TRUE(f->ImprimeCertificado().isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{"Aluno não está aprovado no nível."});
    EXPECT_TRUE(abertos_.isEmpty());
    // Covers both attempts, the cancelled one and the refused one: neither may leave a file
    // behind.
    EXPECT_TRUE(QDir(saida_.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formatos, CertificadoLVTest, ::testing::Values(office::Formato::Odt, office::Formato::Docx));
