/*
 * Tests the screen that keeps grant types per period, the dialog that copies them to a later
 * period, the server function behind the copy, and the printed list. The fixture registers five
 * periods and sets the session's current one, then each test inserts its own rows before the form
 * opens, because the form loads its first type on opening. Results are read back from the table as
 * one compact string, and messages are read from the recorded prompts.
 */
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "registers/money/TFrmBolCon.h"
#include "registers/money/TFrmImTipBol.h"
#include "registers/money/TFrmTransfBol.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QTableView>

class TFrmBolConTest : public RegisterScreenTest<TFrmBolCon> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        // The course line's period 9999/9 is registered like the others, so a test can show that
        // it is not offered as a copy target.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-01-05', '2026-02-13'), "
            "('2026/2', '2026-02-23', '2026-07-03'), ('2026/3', '2026-08-03', '2026-12-11'), "
            "('2027/1', '2027-01-04', '2027-02-12'), ('9999/9', '2026-01-05', '2026-12-18')");
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/2";
        s.sNumPerLV = "9999/9";
    }
    QString tipos(const QString& periodo)
    {
        // Each row reads code:name/organisation/flag, so type 2 without an organisation gives
        // 2:FIXO//N. The inner coalesce calls matter because joining NULL makes the whole row
        // NULL, which string_agg skips; the outer one turns a period without types into an empty
        // string.
        return um("SELECT coalesce(string_agg(Cod_TipBol || ':' || Nom_Cam || '/' || coalesce(Nom_Org, '') || '/' || "
                  "coalesce(Flg_Alt, ''), ',' ORDER BY Cod_TipBol), '') FROM TbTipBolsa WHERE Num_Per = '" + periodo + "'");
    }
    void digitaCodigo(const QString& codigo)
    {
        // setText raises no editingFinished, so focus enters the code field and then leaves it, as
        // when a user types a code and moves on.
        edit("EdtCodTipBol")->setFocus();
        edit("EdtCodTipBol")->setText(codigo);
        edit("EdtNomCam")->setFocus();
    }
    // GRAVAR, CANCELAR, IMPRIMIR, NOVO, EXCLUIR
    QString botoes()
    {
        QString out;
        for (const char* n : {"BtnGravar", "BtnCancelar", "BtnImprimir", "BtnLimpar", "BtnExcluir"})
            out += form->findChild<QWidget*>(n)->isEnabled() ? '1' : '0';
        return out;
    }
};

TEST_F(TFrmBolConTest, TypesAreKeptPerPeriodAndTheCourseLine)
{
    sql("INSERT INTO TbTipBolsa VALUES ('2026/2', 1, 'CONVÊNIO', 'ORG', 'S'), ('2026/2', 2, 'FIXO', NULL, 'N'), "
        "('9999/9', 1, 'LV', NULL, 'S')");
    abre();
    EXPECT_EQ(form->Periodo(), "2026/2");
    EXPECT_EQ(edit("EdtNomCam")->text(), "CONVÊNIO");
    // An untouched existing type leaves nothing to save or cancel: 00111. A new code turns this
    // into 11100.
    EXPECT_EQ(botoes(), "00111");
    EXPECT_EQ(form->findChild<QTableView*>("DbgTipBol")->model()->rowCount(), 2);

    digitaCodigo("2");  // a type that cannot be deleted
    EXPECT_EQ(edit("EdtNomCam")->text(), "FIXO");
    EXPECT_EQ(botoes(), "00110");

    digitaCodigo("3");  // a new type of the period
    EXPECT_EQ(botoes(), "11100");
    // Typed in lower case to show that the name is stored in capitals.
    edit("EdtNomCam")->setText("campanha");
    clica(*form, "BtnGravar");
    EXPECT_EQ(tipos("2026/2"), "1:CONVÊNIO/ORG/S,2:FIXO//N,3:CAMPANHA//");

    prompts.clear();
    digitaCodigo("X");
    EXPECT_EQ(prompts.texts(), QStringList{"Código Inválido!"});

    // The course line has its single period, so both the period choice and the copy panel are
    // disabled.
    controle("RdbCurLV")->click();
    EXPECT_EQ(form->Periodo(), "9999/9");
    EXPECT_FALSE(form->findChild<QComboBox*>("CbxPeriodo")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("PanTransf")->isEnabled());
    EXPECT_EQ(edit("EdtNomCam")->text(), "LV");

    controle("RdbCurReg")->click();
    digitaCodigo("1");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(tipos("2026/2"), "2:FIXO//N,3:CAMPANHA//");
    EXPECT_EQ(form->Periodo(), "2026/2");
}

TEST_F(TFrmBolConTest, RequiredFieldsAndATypeInUseAreRefused)
{
    sql("INSERT INTO TbTipBolsa VALUES ('2026/2', 1, 'CONVÊNIO', NULL, 'S')");
    // The type carries flag S, so the refusal below comes from this row that uses it, not from the
    // flag.
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol) VALUES ('2026/2', 1, 1, 1, 5, 1)");
    abre();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Tipo de bolsa usado em comprovações de bolsa de alunos; não pode ser excluído.");
    EXPECT_EQ(tipos("2026/2"), "1:CONVÊNIO//S");

    clica(*form, "BtnLimpar");
    digitaCodigo("4");
    edit("EdtNomOrg")->setText("X");
    prompts.clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Campo Obrigatório não preenchido:\n\rNome da Campanha"});
}

TEST_F(TFrmBolConTest, TheCopyDialogOffersOnlyLaterPeriodsWithoutRowsOfItsOwnTable)
{
    sql("INSERT INTO TbTipBolsa VALUES ('2026/1', 1, 'A', NULL, 'S'), ('2026/3', 1, 'B', NULL, 'S')");
    sql("INSERT INTO TbDspProf (Num_Per, Cod_Pro) VALUES ('2026/2', 1)");
    struct Case {
        QString tabela;
        QStringList origens;
        // Index into origens of the origin to pick; -1 ends the case after the origins and the
        // disabled OK button are checked.
        int origem;
        QStringList destinos;
    };
    // From 1/2026, the target 3/2026 drops out because it already has types. For DspProf the same
    // period is offered, since only that table's own rows count. An unknown table name yields no
    // origins.
    const QList<Case> casos = {
        {"TipBolsa", {"1/2026", "3/2026"}, 0, {"2/2026", "1/2027"}},
        {"TipBolsa", {"1/2026", "3/2026"}, 1, {"1/2027"}},
        {"DspProf", {"2/2026"}, 0, {"3/2026", "1/2027"}},
        {"TbTipBolsa; DROP TABLE TbTipBolsa", {}, -1, {}},
    };
    for (const Case& c : casos) {
        TFrmTransfBol d;
        d.Tabela = c.tabela;
        d.show();
        auto* origem = d.findChild<QComboBox*>("CbxPerOri");
        auto* destino = d.findChild<QComboBox*>("CbxPerDes");
        auto* ok = d.findChild<QWidget*>("BtnOk");
        QStringList itens;
        for (int i = 0; i < origem->count(); ++i)
            itens << origem->itemText(i);
        EXPECT_EQ(itens, c.origens) << c.tabela.toStdString();
        EXPECT_FALSE(ok->isEnabled());
        if (c.origem < 0)
            continue;
        // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal
        // is emitted by hand.
        origem->setCurrentIndex(c.origem);
        emit origem->activated(c.origem);
        itens.clear();
        for (int i = 0; i < destino->count(); ++i)
            itens << destino->itemText(i);
        EXPECT_EQ(itens, c.destinos) << c.tabela.toStdString();
        destino->setCurrentIndex(0);
        emit destino->activated(0);
        EXPECT_TRUE(ok->isEnabled());
        // The list shows the number first, as in 2/2026, while the property holds the stored form,
        // hence the conversion.
        EXPECT_EQ(d.PeriodoDestino, ConvertePeriodo(c.destinos.first(), 0));
        // Another origin clears the target.
        if (origem->count() > 1) {
            // Flips between index 0 and 1, which is enough because no case has more than two
            // origins.
            origem->setCurrentIndex(1 - c.origem);
            emit origem->activated(1 - c.origem);
            EXPECT_TRUE(d.PeriodoDestino.isEmpty());
            EXPECT_FALSE(ok->isEnabled());
        }
    }
    // Choosing periods writes nothing, and the odd table name above left the table and its two
    // rows intact.
    EXPECT_EQ(um("SELECT count(*) FROM TbTipBolsa"), "2");
}

TEST_F(TFrmBolConTest, CopyingToALaterPeriodAndItsRefusals)
{
    sql("INSERT INTO TbTipBolsa VALUES ('2026/2', 1, 'CONVÊNIO', 'ORG', 'N'), ('2026/2', 2, 'CAMPANHA', NULL, 'S'), "
        "('2026/3', 7, 'OUTRO', NULL, 'S')");
    abre();
    // Registered before the click that opens the dialog. It fills in the periods directly instead
    // of using the lists, and accepting lets the form carry out the copy.
    prompts.onDialog([](QDialog& d) {
        auto& t = static_cast<TFrmTransfBol&>(d);
        EXPECT_EQ(t.Tabela, "TipBolsa");
        t.PeriodoOrigem = "2026/2";
        t.PeriodoDestino = "2027/1";
        return QDialog::Accepted;
    });
    clica(*form, "PanTransf");
    EXPECT_EQ(tipos("2027/1"), "1:CONVÊNIO/ORG/N,2:CAMPANHA//S");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    struct Case {
        QString ini, fim, mensagem;
    };
    // The order of the checks shows here: 2026/2 already has types, yet as a target it is refused
    // first for being earlier than 2026/3, and then for the empty origin 2026/1.
    const QList<Case> recusas = {
        {"2026/2", "2026/3", "O período de destino já tem tipos de bolsa."},
        {"2026/3", "2026/2", "O período de destino deve ser um período cadastrado posterior ao de origem."},
        {"2026/2", "2030/1", "O período de destino deve ser um período cadastrado posterior ao de origem."},
        {"2026/2", "9999/9", "Os tipos de bolsa não podem ser transferidos para o curso Lirvane."},
        {"2026/1", "2026/2", "O período de origem não tem tipos de bolsa."},
    };
    for (const Case& c : recusas) {
        try {
            // Called directly on the server, so the function must refuse by itself pairs that the
            // dialog would not offer.
            db::Query q(*adminConnection, "SELECT * FROM SpTransfBolsas(:a, :b)");
            q.bind("a", c.ini).bind("b", c.fim).exec();
            // Reached only when the call raises no error, which fails the test for that pair.
            ADD_FAILURE() << c.fim.toStdString();
        } catch (const db::DbError& e) {
            prompts.clear();
            erros::Mostra(e);
            EXPECT_EQ(prompts.texts(), QStringList{c.mensagem});
        }
    }
    EXPECT_EQ(tipos("2026/3"), "7:OUTRO//S");

    const report::PageModel m = TFrmImTipBol::Gera("2027/1");
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("TIPOS DE BOLSA / CONVÊNIO"));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::ColumnHeader).contains("Período : 1/2027"));
    // Three texts per type; a missing organisation still prints as an empty text, so the columns
    // stay aligned.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail), (QStringList{"1", "CONVÊNIO", "ORG", "2", "CAMPANHA", ""}));
    EXPECT_TRUE(TFrmImTipBol::Gera("2026/1").isEmpty());
    EXPECT_TRUE(ScreenRegistry::instance().find("MitTipBolCov"));
}
