/*
 * Checks that the demonstration data are complete enough for the grade, exam and certificate
 * screens to work on them. SetUp loads the demo and copies its period and exercise mode into the
 * session, and the tests then open the real screens on known classes. Certificates are issued with
 * the dialogs answered and the opener replaced, and the second test reads the resulting text back.
 * The current period is read from the database, as the demo decides it.
 */
#include "classes/courseline/TFrmCadPerfLV.h"
#include "classes/exams/TFrmFCE.h"
#include "classes/exams/TdmOpePeriodo2.h"
#include "classes/grades/TFrmOpeCDM.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "core/data/ModelosCertificado.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"
#include "tests/classes/StaffFixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The demo branch as a fresh installation builds it today: grades, exams and certificates have data.
class DemoNotasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // CoreTest::SetUp is called directly, which passes over the one of StaffTest; the data
        // then come from aplicaDemo.
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMONOTAS", "SENHA12", {"MitOpeCDM", "MitOpeFCE"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        // The period is kept in a member because the tests need it as part of the class key, not
        // just in the session.
        periodo_ = um("SELECT Num_PerAtu FROM TbParametros");
        s.Num_PerAtu = periodo_;
        s.Flg_ExeEsc = um("SELECT Flg_ExeEsc FROM TbParametros");
    }
    QString periodo_;
};

TEST_F(DemoNotasTest, CdmFceMinutesAndACertificate)
{
    TFrmOpeCDM cdm;
    // The window is on the stack, so Qt must not delete it when it closes.
    cdm.setAttribute(Qt::WA_DeleteOnClose, false);
    cdm.Carrega(periodo_, 23, 1, 1);
    EXPECT_FALSE(cdm.GrbLG->isHidden());
    EXPECT_EQ(cdm.Grade()->rowCount(), 2);
    // "||" gives null if either column is null, so this match needs both flags filled for the
    // student.
    EXPECT_EQ(um("SELECT Flg_Apr || Flg_Fec FROM TbMatricula WHERE Cod_Cur = 23 AND Cod_Alu = 1"), "AAPR");
    // coalesce makes a null and an empty Flg_Fec count alike. At least three such enrolments must
    // remain, so the demo also has students still in progress.
    EXPECT_GE(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '" + periodo_ + "' AND Cod_Cur IN (1, 22, 23, 24) "
                 "AND coalesce(Flg_Fec, '') = '' AND Flg_Mat <> 'PM'").toInt(), 3);

    QTemporaryDir saida;
    settings::machineSettings()->setValue("Certificados/Saida", saida.path());
    QStringList abertos;
    // The recorder holds a reference to the local list, so it is of use just within this test.
    certificado::Abridor() = [&](const QUrl& u) {
        abertos << u.toLocalFile();
        return true;
    };
    prompts.onDialog([](QDialog& d) {
        if (auto* s = qobject_cast<TFrmPIDiplom*>(&d))
            s->RbtPromocaoMld->setChecked(true);
        else
            qobject_cast<TFrmPIDadosDiplom*>(&d)->EdtNivelInicial->setText("1");
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    // Student 1's row is made current first, and a single file is expected for it.
    cdm.Grade()->setCurrentCell(cdm.LinhaDoAluno(1), 0);
    const QStringList arquivos = cdm.EmiteCertificados();
    ASSERT_EQ(arquivos.size(), 1) << prompts.texts().join(" / ").toStdString();
    EXPECT_EQ(abertos, arquivos);

    std::unique_ptr<TFrmFCE> fce(TFrmFCE::CreateTurma(nullptr, periodo_, 1, 1, 1));
    fce->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_GE(fce->wwDbgAlunos->rowCount(), 2);
    EXPECT_EQ(um("SELECT count(*) FROM TbFCE"), "16");

    TdmOpePeriodo2 dm(App::instance().DtbRADEZE());
    for (const char* tipo : {"1", "2", "3"}) {
        // The exam dates are those the demo chose, so each is looked up by its type. If no row
        // existed the text would not parse and the date would be invalid.
        const QDate data = QDate::fromString(um(QString("SELECT Dat_Prv FROM TbPrvOral WHERE Flg_TipPrv = '%1'").arg(tipo)),
                                             Qt::ISODate);
        // The last argument is the number of questions, which depends on the type: 8, 2 or 20.
        const auto alunos = dm.AlunosAta({periodo_, 1, 1, 1, tipo, data}, "CEN", tipo[0] == '1' ? 8 : tipo[0] == '2' ? 2 : 20);
        ASSERT_GE(alunos.size(), 2) << tipo;
        // A value in the first question shows that stored marks were read, not merely the list of
        // enrolled students.
        EXPECT_TRUE(alunos.at(0).perguntas.first().has_value()) << tipo;
    }
}

namespace {

// An unknown format, a file that can't be opened and a missing main entry all give an empty
// string. An empty text has no "[" either, so callers also look for the student's name.
QString textoDoDocumento(const QString& arquivo)
{
    const auto f = office::FormatoDoNome(arquivo);
    QFile a(arquivo);
    if (!f || !a.open(QIODevice::ReadOnly))
        return {};
    for (const auto& e : office::LeZip(a.readAll(), arquivo))
        if (e.nome == office::EntradaPrincipal(*f))
            return office::TextoDosParagrafos(e.dados, *f).join('\n');
    return {};
}

}  // namespace

// Every template the demo registers is beside the program, and a regular class's and a course-line student's
// certificates are made from their screens with every placeholder filled.
TEST_F(DemoNotasTest, EveryCertificateTheDemoOffersIsMade)
{
    // unnest turns the eight template columns into rows and DISTINCT merges repeated names. Unused
    // columns come out as a null, which the loop skips.
    db::Query nomes(*adminConnection, "SELECT DISTINCT unnest(ARRAY[Arq_PrmSemMld, Arq_PrmComMld, Arq_ConSemMld, Arq_ConComMld, "
                                      "Arq_PrmSemMld_WXP, Arq_PrmComMld_WXP, Arq_ConSemMld_WXP, Arq_ConComMld_WXP]) "
                                      "FROM TbCertificados");
    nomes.exec();
    QStringList ausentes;
    int registrados = 0;
    while (nomes.next())
        if (!nomes.value(0).isNull()) {
            ++registrados;
            if (ModelosCertificado::Caminho(nomes.value(0).asString().trimmed()).isEmpty())
                ausentes << nomes.value(0).asString();
        }
    // Without this floor an empty register would pass, since the list of missing files would be
    // empty too.
    EXPECT_GE(registrados, 10);
    EXPECT_EQ(ausentes, QStringList());

    QTemporaryDir saida;
    settings::machineSettings()->setValue("Certificados/Saida", saida.path());
    certificado::Abridor() = [](const QUrl&) { return true; };
    entraComo(criaUsuario("DEMOCERT", "SENHA12", {"MitOpeCDM", "MitOpeCPLV"}));
    App::instance().session().Sgl_Uni = "CEN";
    App::instance().session().Num_PerAtu = periodo_;
    App::instance().session().sNumPerLV = "9999/9";
    // The argument is a pointer to a member, so one helper can tick whichever radio button a test
    // names. The handler captures it by value because it runs after escolhe has returned. A dialog
    // of some other class just has its OK pressed, if it has one.
    const auto escolhe = [this](QRadioButton* TFrmPIDiplom::*tipo) {
        prompts.onDialog([tipo](QDialog& d) {
            if (auto* s = qobject_cast<TFrmPIDiplom*>(&d))
                (s->*tipo)->setChecked(true);
            else if (auto* r = qobject_cast<TFrmPIDadosDiplom*>(&d))
                r->EdtNivelInicial->setText("1");
            if (auto* ok = d.findChild<QPushButton*>("BtnOK"))
                ok->click();
            return d.result();
        });
    };

    // ADU 2: DANIEL has every mark of the level.
    TFrmOpeCDM cdm;
    cdm.setAttribute(Qt::WA_DeleteOnClose, false);
    cdm.Carrega(periodo_, 1, 2, 1);
    cdm.Grade()->setCurrentCell(cdm.LinhaDoAluno(4), 0);
    escolhe(&TFrmPIDiplom::RbtPromocaoMld);
    const QStringList regular = cdm.EmiteCertificados();
    ASSERT_EQ(regular.size(), 1) << prompts.texts().join(" / ").toStdString();
    EXPECT_TRUE(regular.first().endsWith(".odt"));
    const QString tr = textoDoDocumento(regular.first());
    EXPECT_TRUE(tr.contains("Daniel Rocha")) << tr.toStdString();
    // The name check comes first for a reason: a file that could not be read would pass this one.
    EXPECT_FALSE(tr.contains('[')) << tr.toStdString();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Certificado gravado em \"%1\".").arg(QDir::toNativeSeparators(regular.first())));

    // E-LV 1: HUGO completed it.
    std::unique_ptr<TFrmCadPerfLV> lv(TFrmCadPerfLV::CreateAluno(nullptr, {}, 1, 3, 250));
    lv->setAttribute(Qt::WA_DeleteOnClose, false);
    // Asserted before the certificate is asked for, so that a change in the demo's marks is
    // reported as such and not as a failure to print.
    ASSERT_EQ(lv->LblSituacao->text(), "Aprovado");
    // This replaces the earlier answer, so the course-line certificate is the conclusion without
    // frame and a different template is tried.
    escolhe(&TFrmPIDiplom::RbtConclusaoSemMld);
    // This screen returns one path, not a list, and an empty one when nothing was made.
    const QString linha = lv->ImprimeCertificado();
    ASSERT_FALSE(linha.isEmpty()) << prompts.texts().join(" / ").toStdString();
    const QString tl = textoDoDocumento(linha);
    EXPECT_TRUE(tl.contains("Hugo Andrade Lima")) << tl.toStdString();
    EXPECT_FALSE(tl.contains('[')) << tl.toStdString();
}
