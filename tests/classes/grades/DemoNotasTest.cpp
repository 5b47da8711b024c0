#include "classes/exams/TFrmFCE.h"
#include "classes/exams/TdmOpePeriodo2.h"
#include "classes/grades/TFrmOpeCDM.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/settings/Settings.h"
#include "tests/classes/StaffFixture.h"

#include <QGroupBox>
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
        CoreTest::SetUp();
        aplicaDemo();
        entraComo(criaUsuario("DEMONOTAS", "SENHA12", {"MitOpeCDM", "MitOpeFCE"}));
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        periodo_ = um("SELECT Num_PerAtu FROM TbParametros");
        s.Num_PerAtu = periodo_;
        s.Flg_ExeEsc = um("SELECT Flg_ExeEsc FROM TbParametros");
    }
    QString periodo_;
};

TEST_F(DemoNotasTest, CdmFceMinutesAndACertificate)
{
    TFrmOpeCDM cdm;
    cdm.setAttribute(Qt::WA_DeleteOnClose, false);
    cdm.Carrega(periodo_, 23, 1, 1);
    EXPECT_FALSE(cdm.GrbLG->isHidden());
    EXPECT_EQ(cdm.Grade()->rowCount(), 2);
    EXPECT_EQ(um("SELECT Flg_Apr || Flg_Fec FROM TbMatricula WHERE Cod_Cur = 23 AND Cod_Alu = 1"), "AAPR");
    EXPECT_GE(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '" + periodo_ + "' AND Cod_Cur IN (1, 22, 23, 24) "
                 "AND coalesce(Flg_Fec, '') = '' AND Flg_Mat <> 'PM'").toInt(), 3);

    QTemporaryDir saida;
    settings::machineSettings()->setValue("Certificados/Saida", saida.path());
    QStringList abertos;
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
        const QDate data = QDate::fromString(um(QString("SELECT Dat_Prv FROM TbPrvOral WHERE Flg_TipPrv = '%1'").arg(tipo)),
                                             Qt::ISODate);
        const auto alunos = dm.AlunosAta({periodo_, 1, 1, 1, tipo, data}, "CEN", tipo[0] == '1' ? 8 : tipo[0] == '2' ? 2 : 20);
        ASSERT_GE(alunos.size(), 2) << tipo;
        EXPECT_TRUE(alunos.at(0).perguntas.first().has_value()) << tipo;
    }
}
