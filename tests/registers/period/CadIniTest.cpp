/*
 * Exercises the initial register screen, whose three pages keep the periods, the days without
 * class and the parameters of the branch, together with its printed report. The tests type into
 * the widgets, save or delete through the bar or the keyboard, and read the tables back as compact
 * strings. A period is written two ways, "3/2004" on the screen and "2004/3" in the tables, and
 * the expected values follow whichever side they come from. The period 9999/9 is stored beside the
 * real ones but must not appear among the periods shown. Messages are cleared before a save so
 * that only those it raised are compared.
 */
#include "core/data/TDmIniPeriodo.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmLogin.h"
#include "platform/report/Report.h"
#include "registers/period/TFrmCadIni.h"
#include "registers/period/TFrmImCadIni.h"
#include "tests/registers/RegistersFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The values are used as tab indexes of PgcCadIni, so their order has to stay that of the tabs.
enum Pagina { Periodos, DiasSemAula, Parametros };

}  // namespace

// Holds the login beside the form that the base class keeps, and the helpers that type, save and
// read back.
class CadIniTest : public RegisterScreenTest<TFrmCadIni> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        // A login lives, so that a save can reload the session.
        login = std::make_unique<TFrmLogin>();
        // The session is filled by hand to match the rows inserted below: unit CTR with period
        // 2004/3 as the current one. A test that expects another current period thereby proves
        // that a save reloaded the session.
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CTR";
        s.Nom_Ope = "UNIDADE CENTRO";
        s.Cod_Grp = 1;
        s.Num_PerAtu = "2004/3";
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ'), "
            "('OUT', 'OUTRA', 'OUTRA UNIDADE', 'SP')");
        // The two real periods leave 2004/2 free, so that a test can type it as a new one or
        // insert it for its own case.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/1', '2004-01-05', '2004-02-13'), "
            "('2004/3', '2004-08-02', '2004-12-10'), ('9999/9', '2004-01-01', '2004-12-31')");
    }
    // The form goes first because a save in it may use the login, and both go before the base
    // class takes down what they stand on.
    void TearDown() override
    {
        form.reset();
        login.reset();
        RegisterScreenTest::TearDown();
    }

    void pagina(int p) { form->findChild<QTabWidget*>("PgcCadIni")->setCurrentIndex(p); }
    // Types the period and leaves the mask for the next control of the page.
    void digitaPeriodo(const QString& periodo)
    {
        // The mask must hold the focus before the text is set, or moving to the date field would
        // not count as leaving it and the period would not be looked up.
        edit("MskPeriodo")->setFocus();
        edit("MskPeriodo")->setText(periodo);
        edit("wwDclDatIni")->setFocus();
    }
    // Picks an entry of a combo by its text. The ASSERT ends only this helper when the text is
    // missing, not the calling test, which goes on with the old selection.
    void escolhe(const char* combo, const QString& texto)
    {
        auto* c = controle<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand.
        emit c->activated(i);
    }
    // Saves with an empty message list, so prompts.texts() afterwards holds just what this save
    // said.
    void grava()
    {
        prompts.clear();
        clica(*form, "BtnGravar");
    }
    // Takes the period as stored, such as "2004/1", and returns its dates as
    // "05/01/2004-13/02/2004".
    QString periodo(const QString& p)
    {
        return um("SELECT to_char(Dat_PriAul, 'DD/MM/YYYY') || '-' || to_char(Dat_UltAul, 'DD/MM/YYYY') FROM TbPeriodos WHERE Num_Per = '"
                  + p + "'");
    }
    QString parametros()
    {
        return um("SELECT concat_ws('|', Sgl_Uni, Num_PerAtu, sNumPerLV, coalesce(Snh_SA, '-'), nNumVrs::float8, Num_ParVndPrz, "
                  "iQtdAluCFE, Vrs_WinImpCtf, Flg_GruFran, Flg_ExeEsc, Flg_Etq, Flg_OpcCurAdu, Flg_FCH, Flg_ImpNF, Flg_EtqCxa, "
                  "Flg_ECF, Per_Liv3CW::float8, Per_Liv3TB::float8, Per_Liv3LCP::float8, Per_Liv2CW::float8, Per_Liv2TB::float8, "
                  "Alq_ISS::float8, Per_AnuPro::float8, Dia_BasIFOP, coalesce(Atv_Eco, '-')) FROM TbParametros");
    }
    // Lists the classes stored under 9999/9 as course/level:unit:state:days:dates in course and
    // level order, or gives an empty string when there are none.
    QString turmasLV()
    {
        return um("SELECT coalesce(string_agg(Cod_Cur || '/' || Num_Niv || ':' || Sgl_Uni || ':' || Cod_UF || ':' || Flg_DiaAul || ':' "
                  "|| to_char(Dat_PriAul, 'DD/MM/YY') || '-' || to_char(Dat_UltAul, 'DD/MM/YY'), ',' ORDER BY Cod_Cur, Num_Niv), '') "
                  "FROM TbTurmas WHERE Num_Per = '9999/9'");
    }
    // A stored parameter row of the branch.
    void parametrosGravados()
    {
        // The percentages differ from those proposed for a new row (50 against 48, 30 against 35),
        // so a test can tell a value that was read from one that was proposed. Flg_ImpNF is left
        // null on purpose, and Flg_ECF 'PS' stands for products and services together.
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV, Flg_ExeEsc, Flg_Etq, Flg_OpcCurAdu, Flg_FCH, Flg_GruFran, "
            "Flg_ImpNF, Flg_EtqCxa, Flg_ECF, Alq_ISS, Per_AnuPro, Per_Liv3CW, Per_Liv3TB, Per_Liv3LCP, Per_Liv2CW, Per_Liv2TB, "
            "Dia_BasIFOP, Num_ParVndPrz, nNumVrs, iQtdAluCFE, Vrs_WinImpCtf) VALUES ('CTR', '2004/3', '9999/9', 'L', 'D', 'N', "
            "'N', 'F', NULL, 'N', 'PS', 2, 1.5, 50, 30, 20, 60, 40, 10, 3, 2.2, 4, '9X')");
    }

    std::unique_ptr<TFrmLogin> login;
};

TEST_F(CadIniTest, FirstSaveCreatesTheParameterRowAndTheWildcardClassesAndReloadsTheSession)
{
    const ScreenRegistry::Entry* menu = ScreenRegistry::instance().find("MitCadIni");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->mode, OpenMode::Child);
    // Two courses, of which only LV, of type F, is to get classes under 9999/9. The level of ABC
    // is there to show that other courses get none.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
        "(1, 'I', 'ABC', 'CURSO ABC', 'A', 'R'), (7, 'I', 'LV', 'LINHA LV', 'A', 'F')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
        "(1, 1, 1, 'L', 'A', 'ABC1'), (7, 1, 2, 'L', 'A', 'LV1'), (7, 2, 3, 'L', 'A', 'LV2')");
    abre();
    pagina(Parametros);
    for (const char* oculto : {"BtnExcluir", "BtnLimpar", "BtnImprimir", "DbnNavega"})
        EXPECT_FALSE(form->findChild<QWidget*>(oculto)->isVisible()) << oculto;
    // What a new row is proposed with.
    const QList<QPair<const char*, QString>> propostas = {{"EdtLiv3CW", "48,00"}, {"EdtLiv3TB", "35,00"}, {"EdtLiv3LCP", "17,00"},
                                                         {"EdtLiv2CW", "68,00"}, {"EdtLiv2TB", "32,00"}, {"EdtDiaBasIFOP", "5"}};
    // The fields show these values before anything is stored, with a decimal comma and two places
    // for the percentages.
    for (const auto& [campo, valor] : propostas)
        EXPECT_EQ(edit(campo)->text(), valor) << campo;
    for (const char* marcado : {"RbtExeNota", "RbtEtqUnico", "RbtIntSim", "RbtOpeSim", "RbtImpNFNao", "RbtECFNao"})
        EXPECT_TRUE(controle(marcado)->isChecked()) << marcado;
    EXPECT_FALSE(controle<QCheckBox>("ChbEtqCxa")->isChecked());
    // Nothing was changed yet, so there is nothing to save, although the proposals are on the
    // screen.
    EXPECT_FALSE(controle<QPushButton>("BtnGravar")->isEnabled());

    // The unit alone is not enough: the save stops at the missing current period and no row is
    // written.
    escolhe("DkcUnidade", "CTR");
    grava();
    EXPECT_EQ(prompts.texts(), QStringList{"Campo obrigatório não preenchido: Nº Período Atual."});
    EXPECT_EQ(parametros(), "<none>");
    // Differs from the 2004/3 that SetUp put in the session, which is what makes the session check
    // below meaningful.
    escolhe("DkcPeriodo", "1/2004");
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // No administrator password is written: it lives in the machine's protected settings.
    EXPECT_EQ(parametros(), "CTR|2004/1|9999/9|-|2|3|4|9X|F|N|U|S|S|N|N|N|48|35|17|68|32|0|0|5|-");
    // One class for each level of LV: the unit is the one chosen, RJ is its state in TbUnidades,
    // and the dates are those that SetUp gave to 9999/9. A class of ABC would show up here too,
    // since the query filters by period only.
    EXPECT_EQ(turmasLV(), "7/1:CTR:RJ:1234567:01/01/04-31/12/04,7/2:CTR:RJ:1234567:01/01/04-31/12/04");
    // The first two digits are 1 while typed data waits to be saved, as in the "110100" of the new
    // period test, and return to 0 after the save.
    EXPECT_EQ(barra(*form).left(2), "00");
    EXPECT_EQ(App::instance().session().Num_PerAtu, "2004/1");
    EXPECT_EQ(App::instance().session().Flg_ECF, "N");

    // A second save creates no further classes and keeps what other screens wrote.
    sql("UPDATE TbParametros SET Flg_GruFran = 'G'");
    // Moves one class to another unit. If the second save looked for classes by unit, it would add
    // a new one for CTR and the count would be 3.
    sql("UPDATE TbTurmas SET Sgl_Uni = 'OUT' WHERE Num_Niv = 2");
    edit("EdtAtvEco")->setText("8599");
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The G written behind the form's back is still there, and the only other change is the 8599
    // just typed in the last field.
    EXPECT_EQ(parametros(), "CTR|2004/1|9999/9|-|2|3|4|9X|G|N|U|S|S|N|N|N|48|35|17|68|32|0|0|5|8599");
    EXPECT_EQ(um("SELECT count(*) FROM TbTurmas"), "2");
}

TEST_F(CadIniTest, ParameterChecksStopTheSaveAndLeaveTheRowAsItWas)
{
    // The row must be stored before the form opens, because the form shows what it reads then.
    parametrosGravados();
    abre();
    pagina(Parametros);
    EXPECT_EQ(edit("EdtLiv3CW")->text(), "50,00");
    EXPECT_TRUE(controle("RbtExeLetra")->isChecked());
    EXPECT_TRUE(controle("RbtEtqDois")->isChecked());
    EXPECT_TRUE(controle("RbtOpeNao")->isChecked());
    // A null invoice flag reads as "Não".
    EXPECT_TRUE(controle("RbtImpNFNao")->isChecked());
    EXPECT_TRUE(controle("RbtECFSim")->isChecked());
    EXPECT_TRUE(controle<QCheckBox>("CbxECFProd")->isChecked() && controle<QCheckBox>("CbxECFServ")->isChecked());
    EXPECT_EQ(controle<QComboBox>("DkcPeriodo")->currentText(), "3/2004");
    // The row as it stands before the refused saves; each of them must leave exactly this string.
    const QString antes = parametros();

    // One refused save: a text that names the case on failure, the single change that spoils the
    // form, and the message expected for it.
    struct Caso {
        const char* descricao;
        std::function<void()> altera;
        QString mensagem;
    };
    // Each change starts from the stored row. That is why choosing the invoice is enough for the
    // last case: the coupon is already on through 'PS'. The day is tried just outside both ends of
    // its range, 0 and 32, and the rate 1.5 is refused because the decimal sign is the comma.
    const QList<Caso> recusados = {
        {"set percentage", [&] { edit("EdtLiv3CW")->setText("X"); }, "% do CW - Conjunto com 3 livros inválido !"},
        {"last set percentage", [&] { edit("EdtLiv2TB")->setText("1,2,3"); }, "% do TB - Conjunto com 2 livros inválido !"},
        {"ISS rate with the wrong separator", [&] { edit("EdtAlqISS")->setText("1.5"); }, "Alíquota de ISS inválida !"},
        {"seniority", [&] { edit("EdtAnuPro")->setText("X"); }, "% de Anuênio inválido !"},
        {"IFOP day 0", [&] { edit("EdtDiaBasIFOP")->setText("0"); }, "Data base IFOP deve ser um dia entre 1 e 31."},
        {"IFOP day 32", [&] { edit("EdtDiaBasIFOP")->setText("32"); }, "Data base IFOP deve ser um dia entre 1 e 31."},
        {"IFOP day not a number", [&] { edit("EdtDiaBasIFOP")->setText("X"); }, "Data base IFOP inválida."},
        {"coupon without products or services", [&] {
             controle<QCheckBox>("CbxECFProd")->setChecked(false);
             controle<QCheckBox>("CbxECFServ")->setChecked(false);
         }, "Indique se irá imprimir cupom fiscal para produtos e/ou serviços."},
        {"invoice and coupon together", [&] { controle("RbtImpNFSim")->setChecked(true); },
         "Opção inválida: não é possível imprimir nota fiscal e cupom fiscal ao mesmo tempo."},
    };
    for (const Caso& c : recusados) {
        c.altera();
        grava();
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.descricao;
        EXPECT_EQ(parametros(), antes) << c.descricao;
        // Brings the stored values back. Otherwise the fault of one case would still be on the
        // form and could stop the next save with its own message.
        clica(*form, "BtnCancelar");
    }

    // Blanks become zero and day 1; the coupon for products only is "P".
    for (const char* campo : {"EdtLiv3CW", "EdtAlqISS", "EdtAnuPro", "EdtDiaBasIFOP"})
        edit(campo)->clear();
    // Leaves products alone on the coupon, so the stored 'PS' becomes 'P'.
    controle<QCheckBox>("CbxECFServ")->setChecked(false);
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Beside the cleared fields, the invoice flag that was null is now written as N, so this
    // string has one field more than the one taken before the refused saves.
    EXPECT_EQ(parametros(), "CTR|2004/3|9999/9|-|2.2|3|4|9X|F|L|D|N|N|N|N|P|0|30|20|60|40|0|0|1|-");
    EXPECT_EQ(edit("EdtLiv3CW")->text(), "0,00");
}

TEST_F(CadIniTest, CashDeskStockChangesOnlyWithNoCashBookOpen)
{
    parametrosGravados();
    // A cash desk user opens a cash book in a session of his own, before the form is opened. This
    // open book is what must block the change.
    const QString caixa = criaCaixa("caixa", "cx1");
    abreCCF(sessao(caixa), 1);
    abreBCX(sessao(caixa), 1, 1);
    abre();
    pagina(Parametros);
    controle<QCheckBox>("ChbEtqCxa")->setChecked(true);
    grava();
    EXPECT_EQ(prompts.texts(), QStringList{"A opção de operar com estoque de caixa não pode ser modificada, pois há BCX aberto."});
    // The refusal also puts the box back to the stored state, so the screen and the table agree
    // again. The second attempt therefore has to tick it anew.
    EXPECT_FALSE(controle<QCheckBox>("ChbEtqCxa")->isChecked());
    EXPECT_EQ(um("SELECT Flg_EtqCxa FROM TbParametros"), "N");

    sql("UPDATE TbBCX SET Flg_Sta = 'F'");  // closed: no function of the server closes one
    controle<QCheckBox>("ChbEtqCxa")->setChecked(true);
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Flg_EtqCxa FROM TbParametros"), "S");
}

TEST_F(CadIniTest, PeriodDatesHoldEveryClassAndMayEndInTheNextYear)
{
    // The second class, cancelled on 01/09, both starts earlier and ends later than the first. The
    // limits expected below, 05/08 and 01/12, are its dates, so they prove that it is counted.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Dat_PriAul, Dat_UltAul, Dat_Can) VALUES "
        "('2004/3', 1, 1, 1, '24', '2004-08-10', '2004-11-20', NULL), ('2004/3', 1, 1, 2, '35', '2004-08-05', '2004-12-01', '2004-09-01')");
    abre();
    // One save: the period and dates typed, the message expected (empty for none), and what the
    // table must hold afterwards.
    struct Caso {
        QString periodo, inicio, fim;
        QString mensagem;
        QString gravado;
    };
    const QString original = "02/08/2004-10/12/2004";
    // The cases share one form and one database. The accepted one stands last because it rewrites
    // 2004/3, after which the refused cases could no longer expect the original dates. A start on
    // 06/08 would pass if only the first class, from 10/08, were counted.
    const QList<Caso> casos = {
        {"3/2004", "", "10/12/2004", "Data Início Período não preenchida!", original},
        {"3/2004", "02/08/2004", "", "Data Fim Período não preenchida.", original},
        {"3/2004", "20/12/2003", "10/12/2004", "Data Início Período não pertence ao ano de 2004", original},
        {"3/2004", "02/08/2004", "10/01/2006", "Data Fim Período só pode pertencer ao ano de 2004 ou de 2005.", original},
        // A cancelled class counts too.
        {"3/2004", "06/08/2004", "10/12/2004",
         "Data de início de período não pode ser posterior à data início de uma turma ativa no período (05/08/2004).", original},
        {"3/2004", "02/08/2004", "19/11/2004",
         "Data de fim de período não pode ser anterior à data fim de uma turma ativa no período (01/12/2004).", original},
        {"1/2004", "13/02/2004", "05/01/2004", "Data fim do período deve ser maior que data início período!", "05/01/2004-13/02/2004"},
        {"3/2004", "01/08/2004", "15/01/2005", "", "01/08/2004-15/01/2005"},
    };
    for (const Caso& c : casos) {
        // The period is typed again for each case and both dates are set after it, so nothing left
        // over from a refused save gets into the next one.
        digitaPeriodo(c.periodo);
        edit("wwDclDatIni")->setText(c.inicio);
        edit("wwDclDatFim")->setText(c.fim);
        grava();
        // Turns the screen form into the stored one: from "3/2004", mid(2) gives "2004" and
        // left(1) gives "3", which makes "2004/3".
        const QString armazenado = c.periodo.mid(2) + "/" + c.periodo.left(1);
        EXPECT_EQ(prompts.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem}) << c.inicio.toStdString();
        EXPECT_EQ(periodo(armazenado), c.gravado) << c.inicio.toStdString();
    }
    EXPECT_EQ(barra(*form), "001111");
}

TEST_F(CadIniTest, NewPeriodsAreTypedAndTheCourseLinePeriodIsNeverShown)
{
    // The initial register's own user, who keeps no late-payment terms.
    entraComo(criaUsuario("cadini", "ci1", {"MitCadIni"}));
    abre();
    EXPECT_EQ(form->windowTitle(), "CADASTRO INICIAL");
    // The form opens on the first stored period with its dates filled in.
    EXPECT_EQ(edit("MskPeriodo")->text(), "1/2004");
    EXPECT_EQ(edit("wwDclDatIni")->text(), "05/01/2004");
    EXPECT_TRUE(form->PeriodoExibido);
    EXPECT_EQ(barra(*form), "001111");

    auto* proximo = form->findChild<QToolButton*>("nbNext");
    proximo->click();
    EXPECT_EQ(edit("MskPeriodo")->text(), "3/2004");
    // The second step has nowhere to go: the only period after 2004/3 is 9999/9, so the screen
    // stays where it was.
    proximo->click();
    EXPECT_EQ(edit("MskPeriodo")->text(), "3/2004");
    EXPECT_EQ(edit("wwDclDatFim")->text(), "10/12/2004");

    prompts.clear();
    // A 9 is refused as soon as the mask is left, without waiting for a save.
    digitaPeriodo("9/2004");
    EXPECT_EQ(prompts.texts(), QStringList{"Período inválido."});

    // A valid period that is not stored counts as a new one: the dates are emptied, and
    // PeriodoExibido is false because no stored period is on the screen.
    digitaPeriodo("2/2004");
    EXPECT_EQ(edit("wwDclDatIni")->text(), "");
    EXPECT_FALSE(form->PeriodoExibido);
    EXPECT_EQ(barra(*form), "010100");
    edit("wwDclDatIni")->setText("16/02/2004");
    edit("wwDclDatFim")->setText("30/06/2004");
    // With both dates typed the first digit of the bar turns to 1; the rest stays as it was.
    EXPECT_EQ(barra(*form), "110100");
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(periodo("2004/2"), "16/02/2004-30/06/2004");
    // After the save the new period counts as a stored one on the screen, and the bar is the same
    // as for a period that was opened.
    EXPECT_TRUE(form->PeriodoExibido);
    EXPECT_EQ(barra(*form), "001111");

    // With only the course line's period stored there is no period to show.
    form.reset();
    sql("DELETE FROM TbPeriodos WHERE Num_Per <> '9999/9'");
    abre();
    // The mask keeps its slash and blanks even when empty, so both are taken away before the test
    // for no text.
    EXPECT_TRUE(edit("MskPeriodo")->text().remove('/').trimmed().isEmpty());
    EXPECT_EQ(edit("wwDclDatIni")->text(), "");
    EXPECT_EQ(barra(*form), "010100");
}

TEST_F(CadIniTest, OnlyAPeriodNotCurrentAndWithoutClassesIsDeletedWithItsDays)
{
    // This period is not the current one, so the enrolment inserted next is the only thing that
    // stands against its deletion.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/2', '2004-02-16', '2004-06-30')");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) VALUES ('2004/2', 1, 1, 1, 1)");
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2004/1', '2004-01-20'), ('2004/3', '2004-09-07')");
    abre();
    // One deletion: the period typed, the messages expected, and the periods left in the table
    // afterwards.
    struct Caso {
        QString periodo;
        QStringList mensagens;
        QString restantes;
    };
    // The two refused periods show no question, only the reason. The third is asked about and
    // deleted, and it comes last because the lists of the first two still contain it.
    const QList<Caso> casos = {
        {"3/2004", {"Este período não pode ser excluído, pois está definido como período atual."}, "2004/1,2004/2,2004/3,9999/9"},
        {"2/2004", {"Exclusão não permitida: este registro está em uso em MATRÍCULAS.\nExclua ou altere antes o que o utiliza."},
         "2004/1,2004/2,2004/3,9999/9"},
        {"1/2004", {"Confirma a Exclusão ?"}, "2004/2,2004/3,9999/9"},
    };
    for (const Caso& c : casos) {
        digitaPeriodo(c.periodo);
        // Cleared after the period is typed, so that only the messages of the deletion are
        // compared.
        prompts.clear();
        clica(*form, "BtnExcluir");
        EXPECT_EQ(prompts.texts(), c.mensagens) << c.periodo.toStdString();
        EXPECT_EQ(um("SELECT string_agg(Num_Per, ',' ORDER BY Num_Per) FROM TbPeriodos"), c.restantes) << c.periodo.toStdString();
    }
    // The day of 2004/1 went with its period, while the one of 2004/3 is untouched.
    EXPECT_EQ(um("SELECT string_agg(Num_Per, ',') FROM TbDatSemAula"), "2004/3");
    // After the deletion the screen moves on to a period that still exists.
    EXPECT_EQ(edit("MskPeriodo")->text(), "2/2004");
}

TEST_F(CadIniTest, DaysWithoutClassAreKeptInsideTheirPeriod)
{
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2004/3', '2004-09-07')");
    abre();
    // A period being typed has no days to keep.
    clica(*form, "BtnLimpar");
    pagina(DiasSemAula);
    EXPECT_FALSE(form->findChild<QWidget*>("TbsDtSemAul")->isEnabled());

    pagina(Periodos);
    // Leaving the mask with a stored period opens the page of the days and makes that period the
    // selected one, both in the page's combo and, in stored form, in TDmIniPeriodo.
    digitaPeriodo("3/2004");
    pagina(DiasSemAula);
    EXPECT_TRUE(form->findChild<QWidget*>("TbsDtSemAul")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("PanBarra")->isVisible());
    EXPECT_EQ(controle<QComboBox>("DkcPeriodos2")->currentText(), "3/2004");
    EXPECT_EQ(TDmIniPeriodo::instance().NumPerSel, "2004/3");
    // The grid lists the days and the single date field edits the current one. The keys are sent
    // to whichever of the two would hold the focus.
    auto* grade = controle<QTableView>("wwDbgDiasSemAula");
    auto* data = edit("wwDBComboDlg1");
    // Reads the days of all periods as "07/09,12/10" in date order. The coalesce gives an empty
    // string when there are none.
    auto dias = [&] { return um("SELECT coalesce(string_agg(to_char(Dat_SemAul, 'DD/MM'), ',' ORDER BY Dat_SemAul), '') FROM TbDatSemAula"); };
    EXPECT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(data->text(), "07/09/2004");

    // Down after the last day starts a new one; Up posts it only inside the period.
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(data->text(), "");
    data->setText("15/12/2004");
    prompts.clear();
    QTest::keyClick(data, Qt::Key_Up);
    // Exactly one message must be there before its text is read at index 0.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith("Data fora do Início/Fim do Período")) << prompts.texts().at(0).toStdString();
    EXPECT_EQ(dias(), "07/09");
    // The refused date, after the period's end on 10/12, was not written and its entry is still
    // open, so the correction goes into the same field and the same key posts it.
    data->setText("12/10/2004");
    QTest::keyClick(data, Qt::Key_Up);
    EXPECT_EQ(dias(), "07/09,12/10");
    EXPECT_EQ(grade->model()->rowCount(), 2);

    // A day already kept is told before anything is written.
    QTest::keyClick(grade, Qt::Key_Down);
    data->setText("07/09/2004");
    prompts.clear();
    QTest::keyClick(data, Qt::Key_Up);
    EXPECT_EQ(prompts.texts(), QStringList{"Este dia já está cadastrado como dia sem aula do período."});
    // The refused duplicate is still being entered; Esc drops it, so the table is left with its
    // two days.
    QTest::keyClick(data, Qt::Key_Escape);
    EXPECT_EQ(dias(), "07/09,12/10");

    // Typing over a day changes it; Esc abandons a change.
    grade->selectRow(0);
    // Real key presses are needed here: they emit textEdited, which setText does not. The X only
    // marks the day as being changed, and the date set next replaces the text.
    QTest::keyClicks(data, "X");
    data->setText("08/09/2004");
    // Down posts a change just as Up does.
    QTest::keyClick(data, Qt::Key_Down);
    EXPECT_EQ(dias(), "08/09,12/10");
    grade->selectRow(1);
    QTest::keyClicks(data, "1");
    QTest::keyClick(data, Qt::Key_Escape);
    // The field is back to the stored date, so the digit typed before Esc left no trace.
    EXPECT_EQ(data->text(), "12/10/2004");

    prompts.clear();
    // Ctrl+Del acts on the current row, the second one, so 12/10 goes and 08/09 stays once the
    // question is answered.
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(dias(), "08/09");

    // Changing the combo switches the period without leaving the page; the grid is then empty
    // because 2004/1 has no days yet.
    escolhe("DkcPeriodos2", "1/2004");
    EXPECT_EQ(grade->model()->rowCount(), 0);
    QTest::keyClick(grade, Qt::Key_Down);
    data->setText("20/01/2004");
    QTest::keyClick(data, Qt::Key_Down);
    // The new day belongs to the period chosen in the combo, not to the 3/2004 with which the page
    // was opened.
    EXPECT_EQ(um("SELECT Num_Per FROM TbDatSemAula WHERE Dat_SemAul = '2004-01-20'"), "2004/1");
}

TEST_F(CadIniTest, ReportShowsTheParametersAndTheCurrentPeriodsDays)
{
    // Without a parameter row the report has no content, so this comes before the row is stored.
    EXPECT_TRUE(TFrmImCadIni::Gera().isEmpty());
    parametrosGravados();
    // The days are inserted out of order and with one of another period, so the detail check at
    // the end proves both the sorting and the filter by current period.
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2004/3', '2004-10-12'), ('2004/3', '2004-09-07'), "
        "('2004/1', '2004-01-20')");
    const report::PageModel m = TFrmImCadIni::Gera();
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList cabecalho = m.pages[0].texts(report::BandKind::PageHeader);
    EXPECT_TRUE(cabecalho.contains("CADASTRO INICIAL"));
    EXPECT_TRUE(cabecalho.contains("UNIDADE CENTRO"));
    const QStringList grupo = m.pages[0].texts(report::BandKind::GroupHeader);
    for (const char* esperado : {"3/2004", "02/08/2004", "10/12/2004", "CTR", "LANÇA LETRA", "NÃO", "2,00", "1,50",
                                    "50,00 %", "40,00 %", "10", "Não"})
        EXPECT_TRUE(grupo.contains(QString::fromUtf8(esperado))) << esperado;
    // Each value follows its label, whole.
    for (const auto& [rotulo, valor] : {std::pair{"Estoque : ", "OPERA COM 2 ESTOQUES ( GERAL E SECRETARIA )"},
                                        std::pair{"Imprime cupom fiscal pelo sistema? ", "Sim - para produtos e serviços."}}) {
        SCOPED_TRACE(valor);
        // Both pointers refer to items of the page in m, which outlives the loop. They stay null
        // when a text is not found as a whole item, and the ASSERT below then stops the test
        // before they are used.
        const report::Item* r = nullptr;
        const report::Item* v = nullptr;
        for (const report::Item& i : m.pages[0].items) {
            if (i.text == QString::fromUtf8(rotulo))
                r = &i;
            if (i.text == QString::fromUtf8(valor))
                v = &i;
        }
        ASSERT_TRUE(r && v);
        EXPECT_EQ(v->rect.top(), r->rect.top());
        // The value may start only where the label's printed width ends, measured in millimetres
        // with the label's own font. Together with the equal tops this means the same line and no
        // overlap.
        EXPECT_GE(v->rect.left(), r->rect.left() + report::textWidthMm(r->font, r->text));
    }
    // The detail band has only the two days of 2004/3, in date order.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail), (QStringList{"07/09/2004", "12/10/2004"}));
}

TEST_F(CadIniTest, GroupBoxesHoldTheirOptionsWhole)
{
    abre();
    pagina(2);
    // Lets the pending layout events run, since the sizes and positions read below are settled
    // only after them.
    QApplication::processEvents();
    // From here on the local name hides the helper pagina(), so the page has to be chosen before
    // this line.
    auto* pagina = form->findChild<QWidget*>("TbsParam");
    for (QAbstractButton* opcao : pagina->findChildren<QAbstractButton*>()) {
        // Options hidden on this page take no part, as their geometry says nothing about what the
        // user sees.
        if (!opcao->isVisibleTo(pagina))
            continue;
        SCOPED_TRACE(opcao->objectName().toStdString());
        // An option lower than its size hint would have its text cut.
        EXPECT_GE(opcao->height(), opcao->sizeHint().height());
        // Inside its group box, not under a neighbour.
        const QRect naPagina(opcao->mapTo(pagina, QPoint(0, 0)), opcao->size());
        // Compares the option with the group boxes that do not contain it. Both rectangles are
        // mapped to the page first, because widgets with different parents have coordinates that
        // cannot be compared directly.
        for (QGroupBox* grupo : pagina->findChildren<QGroupBox*>())
            if (grupo->isVisibleTo(pagina) && !grupo->isAncestorOf(opcao)) {
                EXPECT_FALSE(QRect(grupo->mapTo(pagina, QPoint(0, 0)), grupo->size()).intersects(naPagina))
                    << grupo->objectName().toStdString();
            }
    }
}

// A period typed over the one shown is searched however the mask is left (Tab skips the read-only dates and
// reaches the bar), and the bar acts only on the period the screen shows.
TEST_F(CadIniTest, TheBarActsOnThePeriodShownHoweverTheMaskIsLeft)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/2', '2004-02-16', '2004-06-30'), "
        "('2004/4', '2004-12-13', '2004-12-31')");
    // The user has no right beyond this register, so the deletions below are done with that right
    // alone.
    entraComo(criaUsuario("cadini", "ci1", {"MitCadIni"}));
    abre();
    // Lists the stored periods in order, to show exactly which one a deletion took.
    auto restantes = [this] { return um("SELECT string_agg(Num_Per, ',' ORDER BY Num_Per) FROM TbPeriodos"); };
    auto* excluir = form->findChild<QPushButton*>("BtnExcluir");
    ASSERT_EQ(edit("MskPeriodo")->text(), "1/2004");

    // Left for EXCLUIR: the typed period is shown, and it is the one deleted.
    edit("MskPeriodo")->setFocus();
    edit("MskPeriodo")->setText("2/2004");
    // Moves the focus to the button without pressing it. This alone must bring up the dates of
    // 2/2004, before the click that deletes it.
    excluir->setFocus();
    EXPECT_EQ(edit("wwDclDatIni")->text(), "16/02/2004");
    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(restantes(), "2004/1,2004/3,2004/4,9999/9");

    // Not left at all: EXCLUIR shows the typed period and deletes nothing; pressed again, it deletes that one.
    ASSERT_EQ(edit("MskPeriodo")->text(), "1/2004");
    // No focus change is made here, so the press on the button is the first chance for the form to
    // notice the new text.
    edit("MskPeriodo")->setText("4/2004");
    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("wwDclDatIni")->text(), "13/12/2004");
    EXPECT_EQ(restantes(), "2004/1,2004/3,2004/4,9999/9");
    // The second press finds 4/2004 on the screen with its own dates, and now the deletion goes
    // through.
    clica(*form, "BtnExcluir");
    EXPECT_EQ(restantes(), "2004/1,2004/3,9999/9");

    // A period that is not stored: nothing to delete, and GRAVAR keeps the shown period's dates out of it.
    ASSERT_EQ(edit("MskPeriodo")->text(), "1/2004");
    edit("MskPeriodo")->setText("5/2004");
    prompts.clear();
    excluir->click();
    // The press turned the typed period into a new one, for which there is nothing to delete, so
    // the button goes off and the dates of 1/2004 are cleared.
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_EQ(edit("wwDclDatIni")->text(), "");
    EXPECT_EQ(restantes(), "2004/1,2004/3,9999/9");

    // A stored period typed over the shown one and saved without leaving the mask overwrites nothing.
    clica(*form, "BtnCancelar");
    ASSERT_EQ(edit("MskPeriodo")->text(), "1/2004");
    // An unsaved end date for 1/2004, which must reach neither that period nor the one typed over
    // it.
    edit("wwDclDatFim")->setText("20/02/2004");
    edit("MskPeriodo")->setText("3/2004");
    grava();
    // The save showed 3/2004 with its stored end date instead of writing 20/02/2004, and the next
    // check finds both periods unchanged in the table.
    EXPECT_EQ(edit("wwDclDatFim")->text(), "10/12/2004");
    EXPECT_EQ(periodo("2004/1") + " " + periodo("2004/3"), "05/01/2004-13/02/2004 02/08/2004-10/12/2004");

    // The days without class are those of the period shown, even when the page is chosen right after typing.
    edit("MskPeriodo")->setText("1/2004");
    // Changing the page straight after typing must look the period up first, or the combo would
    // still show 3/2004.
    pagina(DiasSemAula);
    EXPECT_EQ(controle<QComboBox>("DkcPeriodos2")->currentText(), "1/2004");
}
