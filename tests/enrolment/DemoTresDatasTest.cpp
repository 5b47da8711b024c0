// The demo as a fresh installation builds it on a day of January, June and December: a private server whose
// clock reads that day, the demo built on it by the builder, and on it a student enrolled through the bar and the
// step, his first instalment received at the real cash desk, and his enrolment receipt printed.
#include "cashdesk/TfrmACX.h"
#include "cashdesk/TfrmOCX.h"
#include "cashdesk/TfrmOpeRcb.h"
#include "core/data/ServicoCaixa.h"
#include "core/kit/CampoData.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/enrolbar/PainelOperacao.h"
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "enrolment/records/TFrmFF.h"
#include "enrolment/enrolbar/TFrmFM.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "enrolment/enrolbar/TFrmMat.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "tests/core/CoreFixture.h"
#include "tests/enrolment/RespostasDialogos.h"
#include "tests/support/ServerClock.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A server of its own whose clock starts at ten in the morning of the day, on which the builder makes the branch
// database with the demo, as the first start of a fresh installation does.
class ServidorNoDia {
public:
    explicit ServidorNoDia(const QDate& dia)
        : cluster_({pasta_.path() + QStringLiteral("/cluster"), testsupport::freePort(), QStringLiteral("sa"), false})
    {
        QFile::setPermissions(pasta_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        cluster_.init(senha_);
        try {
            const testsupport::ClockOnDay relogio(dia);
            cluster_.start();
        } catch (const server::ServerError& e) {
            QFile log(cluster_.config().dataDir + QStringLiteral("/server.log"));
            log.open(QIODevice::ReadOnly);
            throw server::ServerError(e.message() + QString::fromLocal8Bit(log.readAll()));
        }
        try {
            server::DatabaseBuilder(server::DatabaseBuilder::defaultScriptsRoot())
                .create(admin(QStringLiteral("postgres")), QStringLiteral("radeze"), true);
        } catch (...) {
            cluster_.stop();
            throw;
        }
    }
    ~ServidorNoDia() { cluster_.stop(); }
    db::ConnectParams admin(const QString& banco = QStringLiteral("radeze")) const
    {
        return {QStringLiteral("127.0.0.1"), cluster_.config().port, banco, QStringLiteral("sa"), senha_};
    }

private:
    QTemporaryDir pasta_;
    server::LocalCluster cluster_;
    QString senha_ = QStringLiteral("Dia%1Demo").arg(QCoreApplication::applicationPid());
};

}  // namespace

class DemoTresDatasTest : public CoreTest, public RespostasDialogos, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_FALSE(testsupport::fakeClockLibrary().isEmpty()) << "libfaketime is missing: scripts/deps.sh installs it";
        dia = QDate(QDate::currentDate().year(), GetParam(), 15);
        servidor = std::make_unique<ServidorNoDia>(dia);
        demo = std::make_unique<db::Connection>(QStringLiteral("demo-admin"));
        demo->open(servidor->admin());
        App::instance().setBranchParams(servidor->admin());
        prompts.onDialog([this](QDialog& d) { return responde(d); });
    }
    void TearDown() override
    {
        delete ServicoCaixa::instance().Hub.data();
        barra_.reset();
        App::instance().liberaModulos();
        login_.reset();
        App::instance().DtbRADEZE().close();
        App::instance().DtbVLSUPER().close();
        demo.reset();
        servidor.reset();
        CoreTest::TearDown();
    }

    // One value of the first row of a statement on the demo's database, as text.
    QString um(const QString& sqlText) { return testsupport::um(*demo, sqlText); }

    // The supervisor of the demo logs in as ./run.sh invites him to.
    void entra()
    {
        login_ = entraPeloLogin(QStringLiteral("SUPERVISOR"), QStringLiteral("KEBO"));
        ASSERT_TRUE(App::instance().session().LoginOk) << prompts.texts().join('|').toStdString();
        login_->LePeriodoLV();
        App::instance().criaModulos();
    }

    TFrmFM& barra(int codAlu)
    {
        barra_ = std::make_unique<TFrmFM>();
        barra_->setAttribute(Qt::WA_DeleteOnClose, false);
        barra_->EdtCodAlu->setText(QString::number(codAlu));
        barra_->EdtNomAlu->setText(um(QStringLiteral("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = %1").arg(codAlu)));
        barra_->show();
        return *barra_;
    }

    // The class dialog on a level: the level's classes, of which the first is chosen.
    void escolheTurma(TFrmFM& b, const QString& sigla, int codCur, int numNiv)
    {
        ao<TFrmHorTur>([=, this](TFrmHorTur& d) {
            d.SiglaNivel = sigla;
            d.CodCurso = codCur;
            d.NumNivel = numNiv;
            d.show();
            auto* grade = d.findChild<QTableView*>(QStringLiteral("DbgHorTur"));
            turmasOferecidas = grade->model()->rowCount();
            grade->selectRow(0);
            d.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            return d.result();
        });
        b.findChild<QPushButton*>(QStringLiteral("BtnTurma"))->click();
    }

    // The plan's row of the monthly-fee table.
    void escolhePlano(TFrmFM& b, int plano)
    {
        ao<TFrmConTPM>([=](TFrmConTPM& d) {
            d.show();
            auto* tabela = d.findChild<QTableWidget*>(QStringLiteral("StgTPM"));
            for (int linha = 0; linha < tabela->rowCount(); ++linha)
                if (tabela->item(linha, 0) && tabela->item(linha, 0)->text().trimmed() == QString::number(plano))
                    tabela->selectRow(linha);
            d.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            return d.result();
        });
        b.findChild<PainelClicavel*>(QStringLiteral("PanTPM1"))->click();
    }

    // The cash desk as the step opens it: a bulletin opened for the day, the student's first open instalment ticked
    // in his financial record, and the basket received in cash.
    void recebeNoCaixa()
    {
        ao<TfrmACX>([this](TfrmACX& acx) {
            prompts.answer(ui::Answer::Yes);
            acx.BtnConfirma->click();
            return acx.result();
        });
        ao<TFrmFF>([this](TFrmFF& ff) {
            ff.show();
            QTableView* g = ff.wwDbgFF;
            const QPoint p = g->visualRect(g->model()->index(0, 0)).center();
            QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            ff.btnConfirma->click();
            return ff.result();
        });
        ao<TfrmOpeRcb>([this](TfrmOpeRcb& d) {
            d.show();
            valorRecebido = d.TotReceberRcb.toString();
            d.sg1->setCurrentCell(0, TfrmOpeRcb::ColForma);
            d.cb1->setCurrentIndex(d.cb1->findText(QStringLiteral("DINHEIRO")));
            d.sg1->setCurrentCell(0, 1);
            for (QLineEdit* e : d.sg1->viewport()->findChildren<QLineEdit*>())
                if (e != static_cast<QLineEdit*>(d.wwDlcDatDep) && !e->isHidden()) {
                    e->setText(QString(valorRecebido).replace('.', ','));
                    QMetaObject::invokeMethod(d.sg1, "commitData", Q_ARG(QWidget*, e));
                }
            d.sg1->setCurrentCell(1, 0);
            d.BtnOK->click();
            return d.result();
        });
        ao<TfrmOCX>([](TfrmOCX& hub) {
            hub.show();
            hub.findChild<QPushButton*>(QStringLiteral("PanRcbMens"))->click();
            hub.SpbReceber->click();
            hub.close();
            return hub.result();
        });
    }

    QDate dia;
    std::unique_ptr<ServidorNoDia> servidor;
    std::unique_ptr<db::Connection> demo;
    QString valorRecebido;
    int turmasOferecidas = -1;

private:
    std::unique_ptr<TFrmLogin> login_;
    std::unique_ptr<TFrmFM> barra_;
};

INSTANTIATE_TEST_SUITE_P(JaneiroJunhoDezembro, DemoTresDatasTest, ::testing::Values(1, 6, 12));

TEST_P(DemoTresDatasTest, EnrolsReceivesAndPrintsOnTheDemoBuiltThatDay)
{
    // The current period runs around the day, the next one has classes, the earlier ones are history.
    EXPECT_EQ(um("SELECT current_date"), dia.toString(Qt::ISODate));
    const QString atual = um("SELECT Num_PerAtu FROM TbParametros");
    EXPECT_EQ(um("SELECT count(*) FROM TbPeriodos P JOIN TbParametros A ON A.Num_PerAtu = P.Num_Per "
                 "WHERE current_date BETWEEN P.Dat_PriAul + 60 AND P.Dat_UltAul - 120"),
              "1");
    EXPECT_EQ(um("SELECT string_agg(Num_Per, ',' ORDER BY Dat_PriAul) FROM TbPeriodos WHERE Num_Per <> '9999/9'"),
              um("SELECT string_agg(Num_Per, ',' ORDER BY Desloc) FROM FnPeriodosDemo(current_date)"));
    EXPECT_EQ(um("SELECT count(DISTINCT Cod_Cur || '.' || Num_Niv) FROM TbTurmas WHERE Num_Per = FnPeriodoDemo(1)"), "6");

    entra();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(App::instance().session().Num_PerAtu, atual);

    // JONAS TAVARES, enrolled only in the previous period, joins the teenagers' first level on plan 3.
    TFrmFM& b = barra(241);
    escolheTurma(b, QStringLiteral("TN 1"), 5, 1);
    EXPECT_EQ(turmasOferecidas, 1);
    ASSERT_EQ(b.LbxOutCur->count(), 1) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "TN 1.1");
    escolhePlano(b, 3);
    EXPECT_EQ(b.EdtTPM->text(), "3 x 486,00");
    recebeNoCaixa();
    ao<TFrmMat>([](TFrmMat& m) {
        m.PanOCX1->click();
        return m.result();
    });
    b.findChild<QPushButton*>(QStringLiteral("BtnMat"))->click();

    // Enrolled: the first instalment paid in a bulletin of the day, the others due after it.
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 241 AND Num_Per = FnPeriodoDemo(0)"), "MP")
        << prompts.texts().join('|').toStdString();
    EXPECT_EQ(valorRecebido, "486.00");
    EXPECT_TRUE(prompts.texts().contains("Operação de recebimento finalizada.")) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || coalesce((Dat_Pgt = current_date)::text, '-') || ':' "
                 "|| coalesce((Dat_Ven > current_date)::text, '-'), ',' ORDER BY Num_Par) FROM TbFF "
                 "WHERE Cod_Alu = 241 AND Num_Per = FnPeriodoDemo(0)"),
              "1:true:-,2:-:true,3:-:true");
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX B JOIN TbMovBcx M ON M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX "
                 "WHERE B.Dat_BCX = current_date AND B.Flg_Sta = 'A' AND M.Cod_Alu = 241 AND M.Vlr_Cre = 486"),
              "1");
    ASSERT_NE(b.FrmFM1, nullptr);
    EXPECT_TRUE(b.FrmFM1->RbtMatPle->isChecked());
    EXPECT_EQ(b.FrmFM1->EdtDatMat->text(), dia.toString(QStringLiteral("dd/MM/yyyy")));

    TFrmImCmpPre recibo(TFrmImCmpPre::Modo::FM);
    ASSERT_TRUE(recibo.CarregaFM(atual, 241));
    const QStringList textos = recibo.Renderiza().pages.at(0).texts();
    EXPECT_TRUE(textos.contains("1º-Na Matrícula")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("2º-" + um("SELECT to_char(Dat_Ven, 'DD/MM/YYYY') FROM TbFF WHERE Cod_Alu = 241 "
                                            "AND Num_Per = FnPeriodoDemo(0) AND Num_Par = 2")))
        << textos.join('|').toStdString();
}
