/*
 * Drives an enrolment through the real bar and its dialogs, with the payment booked by the
 * server's receipt function instead of the cash desk's forms. SetUp adds prices and accounts, then
 * hands the program's connection and session to a cashier. Each dialog helper first registers an
 * answer by dialog type and then clicks the control that opens it. recebePrimeiraParcela only
 * registers, so a test calls it before the step that opens the hub, and reads valorRecebido
 * afterwards.
 */
#pragma once

#include "cashdesk/TfrmACX.h"
#include "cashdesk/TfrmOCX.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "enrolment/enrolbar/TFrmFM.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "enrolment/enrolbar/TFrmMat.h"
#include "platform/db/DataSet.h"
#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/enrolment/RespostasDialogos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <memory>

// The enrolment road on the branch of EnrolmentTest with prices, the cash operations' accounts and a cashier
// (with a salary-advance account and an open cash book) logged on as the program's connection. Dialogs are
// answered by type through `ao`.
class MatriculaTest : public EnrolmentTest, public RespostasDialogos {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1', Flg_SoFI = 'S'");
        // Without a WHERE this reaches the pseudo-period 9999/9 as well as 2026/1; the update of
        // the classes below is just as wide.
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Num_DiaAtr = 30, Flg_Fxo = 'N'");
        sql("UPDATE TbTurmas SET Dat_UltAul = CURRENT_DATE + 60, Dat_PriAul = CURRENT_DATE - 29, Hor_Ini = '08:00', "
            "Hor_Fim = '10:00'");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR'), (1, 9, 'CTR')");
        // Courses 1 and 7 are priced, each in its own period; course 2 gets no price here.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 1150), ('9999/9', 1, 7, 1, '2000-01-01', 900)");
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA'), "
            "('CTR', '3.1.01', 'RECEITA')");
        sql("UPDATE TbOpeCaixa SET Num_CntCre = '3.1.01', Dsc_His = 'RECEBIDO' WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB', 'RT')");
        // RU and TB received an account above but get no Cod_CFO here.
        sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope IN ('RM', 'RF', 'RT')");
        caixa = criaCaixa("caixa", "cx1");
        codCaixa = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(caixa)).toInt();
        // The connection opened by the base is closed and reopened under the cashier's login, so
        // this must follow criaCaixa. The server is given the encoded form of the password, not
        // the plain "cx1".
        App::instance().DtbRADEZE().close();
        App::instance().DtbRADEZE().open(database->as(caixa, CodificaSenha("cx1")));
        SessionState& s = App::instance().session();
        s.Cod_Usu = codCaixa;
        s.Nom_Usu = caixa;
        s.Flg_SoFI = "S";
        // Created only now, when connection and session both belong to the cashier.
        App::instance().criaModulos();
        prompts.onDialog([this](QDialog& d) { return responde(d); });
    }
    void TearDown() override
    {
        // The hub and the bar go before the modules are released, and the modules before the base
        // cleans up. Deleting a null pointer does nothing, so a test that never opened the hub
        // passes here too.
        delete ServicoCaixa::instance().Hub.data();
        barra_.reset();
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    // The cashier's bulletin 900 in today's cash 900.
    void abreBcx()
    {
        abreCCF(sessao(caixa), 900);
        abreBCX(sessao(caixa), 900, 900);
    }

    // A bar on the student, shown as the menu opens it.
    TFrmFM& barra(int codAlu)
    {
        // A second call destroys the previous bar, so a reference returned earlier must not be
        // used after it.
        barra_.reset(new TFrmFM);
        // barra_ owns the form; if closing also deleted it, the pointer would free it a second
        // time.
        barra_->setAttribute(Qt::WA_DeleteOnClose, false);
        if (codAlu > 0) {
            barra_->EdtCodAlu->setText(QString::number(codAlu));
            barra_->EdtNomAlu->setText(um(QStringLiteral("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = %1").arg(codAlu)));
        }
        barra_->show();
        return *barra_;
    }

    static PainelClicavel* painel(QWidget& w, const char* nome) { return w.findChild<PainelClicavel*>(nome); }
    static QPushButton* botao(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(nome); }

    // TURMA with no line selected, else OUTRO CURSO: the level and the class's row in the class dialog.
    void escolheTurma(TFrmFM& b, const QString& sigla, int codCur, int linha, int numNiv = 1)
    {
        // The answer captures by value because it outlives the arguments' scope in `ao`; it runs
        // when the click below opens the dialog. `linha` counts from 0.
        ao<TFrmHorTur>([=](TFrmHorTur& d) {
            d.SiglaNivel = sigla;
            d.CodCurso = codCur;
            d.NumNivel = numNiv;
            d.show();
            d.findChild<QTableView*>("DbgHorTur")->selectRow(linha);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        if (b.LinhaSelecionada() < 0)
            botao(b, "BtnTurma")->click();
        else
            painel(b, "PanOutCurso1")->click();
    }
    // TPM: the plan's row in the monthly-fee table.
    void escolhePlano(TFrmFM& b, int plano, double desconto = 0)
    {
        ao<TFrmConTPM>([=](TFrmConTPM& d) {
            // A discount of 0 leaves the dialog's own value untouched; another one is set before
            // the dialog is shown.
            if (desconto > 0)
                d.Desconto = desconto;
            d.show();
            // Two rows stand above plan 1, so plan 3 is row 4. This holds while the plans run from
            // 1 without gaps.
            d.findChild<QTableWidget*>("StgTPM")->selectRow(plano + 1);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        painel(b, "PanTPM1")->click();
    }

    // What the payment entry books for the student's first open instalment, at the grid's amount, through the
    // server's receipt; the hub then closes.
    void recebePrimeiraParcela(int codAlu, const QString& periodo = "2026/1")
    {
        ao<TfrmOCX>([=, this](TfrmOCX&) {
            std::unique_ptr<db::QueryDataSet> g(TDmOpePeriodo::wwQryFF(nullptr));
            // The null course, level and class leave those filters open, and ABERTA 1 keeps only
            // open instalments, so the first row is the one to pay.
            g->bind("NUM_PER", periodo).bind("COD_ALU", codAlu).bind("Cod_Cur", QVariant()).bind("Num_Niv", QVariant());
            g->bind("Num_Tur", QVariant()).bind("ABERTA", 1);
            g->open();
            g->first();
            valorRecebido = g->text("ValorPagar");
            // Each arg call fills the lowest markers left: the period %1, the student %2, the
            // seven texts %3 to %9, the last pair %10 and %11. The amounts stand unquoted, so they
            // must be plain numbers with a decimal point. Fine and balance are fixed at 0, which
            // suits an instalment whose ValorPagar is its value less the discount.
            const QString linha = QStringLiteral(
                "[{\"Num_Per\": \"%1\", \"Cod_Alu\": %2, \"Tip_Alu\": \"M\", \"Nom_Alu\": \"ALUNO\", \"Cod_Cur\": %3, "
                "\"Num_Niv\": %4, \"Num_Tur\": %5, \"Plano\": %6, \"Parcela\": %7, \"Vlr_Parc\": %8, \"Vlr_Dsc\": %9, "
                "\"Vlr_Mul\": 0, \"Vlr_Pgr\": %10, \"Vlr_DebCre\": 0, \"Flg_DebCre\": \"N\", \"Vlr_TarCob\": 0, \"Num_Alt\": %11}]")
                .arg(periodo).arg(codAlu).arg(g->text("Cod_Cur"), g->text("Num_Niv"), g->text("Num_Tur"), g->text("Pla_Pgto"),
                     g->text("Num_Par"), g->text("ValorParcela"), g->text("ValorDesconto"))
                .arg(valorRecebido, g->text("Num_Alt"));
            db::Query q(App::instance().DtbRADEZE(),
                        "SELECT Cod_NF FROM SpRecebeMovCaixa(:Per, 'CTR', :Bcx, '[]'::jsonb, '[]'::jsonb, '[]'::jsonb, "
                        ":Mens::jsonb, 'N', :Alu, 0::numeric, :Usu, 'N')");
            // The receipt goes to the highest-numbered bulletin with Flg_Sta 'A'; with no such
            // bulletin toInt yields 0.
            q.bind("Per", periodo).bind("Bcx", um("SELECT max(Num_BCX) FROM TbBCX WHERE Flg_Sta = 'A'").toInt()).bind("Mens", linha).bind("Alu", codAlu).bind("Usu", codCaixa).exec();
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // One entry per enrolment, separated by spaces, with "-" for a null and an empty text when
    // there are none. The last part is the number of days from today to Dat_ValPreMat. Student 1
    // in class 2 of course 1, "MP" with both optional columns null, reads "1:2026/1:1.2:MP:-:-".
    QString matriculas() { return um("SELECT coalesce(string_agg(Cod_Alu || ':' || Num_Per || ':' || Cod_Cur || '.' || Num_Tur || ':' "
                                      "|| Flg_Mat || ':' || coalesce(Flg_MatDep, '-') || ':' || coalesce((Dat_ValPreMat - "
                                      "current_date)::text, '-'), ' ' ORDER BY Cod_Alu, Num_Per, Cod_Cur), '') FROM TbMatricula"); }

    QString caixa;
    int codCaixa = 0;
    // Stays empty until the hub's answer has run; it then holds ValorPagar exactly as the grid's
    // text.
    QString valorRecebido;

private:
    std::unique_ptr<TFrmFM> barra_;
};
