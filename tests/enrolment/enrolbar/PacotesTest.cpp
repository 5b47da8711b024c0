/*
 * Checks how a student's enrolments are joined in a package, how the shared instalment is worked
 * out, and what happens when the package is changed, frozen or undone. Some tests click through
 * the package screen and its candidate dialog, others call the server functions directly; both end
 * by asking the server for the resulting instalments. Dialogs run inside the click that opens
 * them, so a handler or an answer has to be registered before that click. SQL written behind an
 * open screen shows up there after an explicit reload.
 */
#include "core/data/ServicoCaixa.h"
#include "enrolment/records/TFrmFF.h"
#include "enrolment/enrolbar/TFrmOpePacMen.h"
#include "enrolment/enrolbar/TFrmOpePacMenSel.h"
#include "core/session/TelasRegistradas.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

// Enrolment packages of a student, on the branch of EnrolmentTest (price group 1 for term 1) with a second
// level ABC2 and a period 2026/1 that is still running. Level ABC1 costs 1200.00 and ABC2 900.00.
class PacotesTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the rows below extend its branch, course and period.
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        // An end in 2099 keeps the period running whatever day the tests are run.
        sql("UPDATE TbPeriodos SET Dat_UltAul = '2099-06-30' WHERE Num_Per = '2026/1'");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ')");
        // Links branch CTR to price group 1, the group the prices below are recorded under.
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        // Both prices start on 01/01/2026, the day the contents grid shows as validity and the
        // packages are later priced by.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 1200), ('2026/1', 1, 1, 2, '2026-01-01', 900)");
    }

    // Student codAlu pre-enrolled in ABC1.2 and ABC2.1 with the plans given (their instalments written).
    void duasMatriculas(int codAlu, int planoAbc1, int planoAbc2)
    {
        matricula(codAlu, 1, 2, "PM", planoAbc1);
        // Level 2, class 1 is fixed in the statement; student and plan are bound, so the two
        // enrolments may be on different plans.
        db::Query q(*adminConnection,
                    "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                    "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 2, 1, :a, 'F', 'CTR', 'PM', :pl, 'PA')");
        q.bind("a", codAlu).bind("pl", planoAbc2).exec();
    }

    // The instalment each of the student's two enrolments is charged, as the server prices it: "ABC1 ABC2".
    QString mensalidades(int codAlu)
    {
        // The lateral join runs the price function once per enrolment of the student, and the
        // ordering by level fixes the position of the values. A third enrolment would add a third
        // value to the text.
        return um(QStringLiteral("SELECT string_agg(p.VlrPar::text, ' ' ORDER BY m.Num_Niv) FROM TbMatricula m "
                                 "CROSS JOIN LATERAL SpCalculaParcela(m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, "
                                 "m.Cod_Alu, m.Pla_Pgto, NULL) p WHERE m.Cod_Alu = %1").arg(codAlu));
    }

    // Asked of the database, so that the comparison with a package's creation date does not depend
    // on the workstation's clock.
    QString hoje() { return um("SELECT to_char(current_date, 'DD/MM/YYYY')"); }

    // The screen of a student, shown (it loads on show).
    std::unique_ptr<TFrmOpePacMen> tela(int codAlu)
    {
        auto f = std::make_unique<TFrmOpePacMen>();
        // Student and name are set before show(), because the load it triggers already needs them.
        f->CodAlu = codAlu;
        f->NomAlu = QStringLiteral("ALUNO %1").arg(codAlu);
        f->show();
        return f;
    }

    // Answers the candidate dialog by choosing its row `linha` (none when -1); the candidates seen are kept.
    void escolheCandidato(int linha)
    {
        // Registers the handler and returns at once; the choice happens when a later click opens
        // the dialog. The reference cast throws if some other dialog comes up instead.
        prompts.onDialog([this, linha](QDialog& d) {
            auto& sel = dynamic_cast<TFrmOpePacMenSel&>(d);
            sel.show();
            // Emptied at every opening, so the list holds what the latest dialog offered and not a
            // running total.
            candidatos.clear();
            for (int r = 0; r < sel.DbgMatriculas->rowCount(); ++r)
                candidatos << sel.DbgMatriculas->item(r, 0)->text() + ' ' + sel.DbgMatriculas->item(r, 1)->text();
            if (linha < 0)
                return int(QDialog::Rejected);
            // OK acts on the selected row, hence the selection first; the dialog's own result is
            // then handed back to the caller.
            sel.DbgMatriculas->selectRow(linha);
            sel.BtnOK->click();
            return sel.result();
        });
    }

    static QStringList itens(const QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    // The package's contents grid, one "period class status value dates validity" per row.
    static QStringList conteudo(const TFrmOpePacMen& f)
    {
        QStringList l;
        for (int r = 0; r < f.DbgPacMen->rowCount(); ++r) {
            QStringList c;
            // Column 5, the due dates, is left out and checked separately where it matters. An
            // empty value cell leaves two spaces in a row, which the failing-price test relies on.
            for (int col : {0, 1, 2, 4, 6})
                c << f.DbgPacMen->item(r, col)->text();
            l << c.join(' ');
        }
        return l;
    }

    // Kept in the fixture because the dialog is finished by the time the test compares its rows.
    QStringList candidatos;
};

TEST_F(PacotesTest, FormingAPackageGivesBothMembersThePackageInstalmentAndUndoingItRestoresTheirOwn)
{
    duasMatriculas(1, 5, 5);
    // Alone, each enrolment pays its own price over its own plan: 1200.00 / 5 = 240.00 and 900.00
    // / 5 = 180.00.
    EXPECT_EQ(mensalidades(1), "240.00 180.00");
    auto f = tela(1);
    // No package yet: an empty combo and nothing to include or exclude until NOVO PACOTE.
    EXPECT_EQ(f->EdtCodAlu->text(), "1");
    EXPECT_EQ(f->DkcPacotesAlu->count(), 0);
    EXPECT_FALSE(f->BtnIncluir->isEnabled());
    EXPECT_FALSE(f->BtnExcluir->isEnabled());
    f->BtnNovo->click();
    EXPECT_EQ(itens(f->DkcPacotesAlu), QStringList{"Novo Pacote 1  - criado em " + hoje()});
    ASSERT_TRUE(f->BtnIncluir->isEnabled());

    escolheCandidato(0);
    f->BtnIncluir->click();
    EXPECT_EQ(candidatos, (QStringList{"1/2026 ABC1.2", "1/2026 ABC2.1"}));
    EXPECT_EQ(itens(f->DkcPacotesAlu), QStringList{"Pacote 1  - criado em " + hoje()});
    // A package of one is priced as any enrolment.
    EXPECT_EQ(conteudo(*f), QStringList{"1/2026 ABC1.2 PM 240,00 01/01/2026"});
    // Row 0 is now ABC2.1: the enrolment already in the package has left the candidates.
    escolheCandidato(0);
    f->BtnIncluir->click();
    EXPECT_EQ(candidatos, QStringList{"1/2026 ABC2.1"});
    // (1200.00 + 900.00) / (5 + 5) instalments; the discount of the first open instalment comes off per row.
    EXPECT_EQ(mensalidades(1), "210.00 210.00");
    EXPECT_EQ(f->EdtVlrPacMen->text(), "210,00");
    // Ten per cent off ABC2's instalments: its row falls from 210,00 to 189,00, while the package
    // value stays at 210,00, before discount.
    sql("UPDATE TbFF SET Per_Des = 10 WHERE Cod_Alu = 1 AND Num_Niv = 2");
    // The discount was written behind the screen, so the contents must be read again before they
    // are compared.
    f->CarregaMatriculasPacote();
    EXPECT_EQ(conteudo(*f), (QStringList{"1/2026 ABC1.2 PM 210,00 01/01/2026", "1/2026 ABC2.1 PM 189,00 01/01/2026"}));
    EXPECT_TRUE(f->DbgPacMen->item(0, 5)->text().startsWith("Na matrícula ; 12/03/2026 ; "));
    EXPECT_EQ(f->EdtVlrPacMen->text(), "210,00");

    // Removing one of two warns that the package goes too; "Não" keeps it.
    prompts.answer(ui::Answer::No);
    // The "Não" queued above is used up by this click, so the next removal does not meet it.
    f->BtnExcluir->click();
    EXPECT_EQ(prompts.texts().last(), "Há duas matrículas no pacote, caso uma delas seja excluída o pacote também será "
                                      "excluído. Deseja excluir a matrícula assim mesmo ?");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "2");
    // Choosing just ABC2.1 is enough to clear both rows, since a package of one may not remain.
    f->DbgPacMen->selectRow(1);
    f->BtnExcluir->click();
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "0");
    // Undoing the package leaves no trace in the price: both enrolments are back to their own
    // instalments.
    EXPECT_EQ(mensalidades(1), "240.00 180.00");
    EXPECT_EQ(f->DkcPacotesAlu->count(), 0);
    EXPECT_TRUE(f->EdtVlrPacMen->text().isEmpty());
    EXPECT_FALSE(f->BtnIncluir->isEnabled());
}

TEST_F(PacotesTest, PackageInstalmentIsRoundedHalfAwayFromZero)
{
    // Prices are kept as text so that they reach the SQL as exact decimals. 2000.00 / 6 = 333.333
    // goes down to 333.33, and 0.05 / 2 = 0.025 goes up to 0.03, where rounding to the even cent
    // would give 0.02.
    const struct {
        const char *abc1, *abc2;
        int plano1, plano2;
        const char* parcela;
    } casos[] = {
        {"1200.00", "900.00", 5, 5, "210.00"},
        // 1000.10 / 4 = 250.025: away from zero, not to the even cent.
        {"600.05", "400.05", 2, 2, "250.03"},
        {"1000.00", "1000.00", 3, 3, "333.33"},
        {"0.04", "0.01", 1, 1, "0.03"},
    };
    int aluno = 0;
    for (const auto& c : casos) {
        // A fresh student per case, as the enrolments and package of the earlier cases stay in the
        // database.
        ++aluno;
        // Changes the same two price rows for the next case, level 1 taking the first value and
        // level 2 the second. It comes before the enrolments, so these are made at the new prices.
        sql(QStringLiteral("UPDATE TbPrecos SET Vlr_Int = CASE Num_Niv WHEN 1 THEN %1 ELSE %2 END").arg(c.abc1, c.abc2));
        duasMatriculas(aluno, c.plano1, c.plano2);
        sql(QStringLiteral("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, %1, 0, NULL, NULL)").arg(aluno));
        sql(QStringLiteral("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, %1, 0, NULL, NULL)").arg(aluno));
        // One expected value stands for both members: a package charges them the same instalment
        // even when their prices differ.
        EXPECT_EQ(mensalidades(aluno), QStringLiteral("%1 %1").arg(c.parcela)) << c.abc1 << " + " << c.abc2;
    }
}

TEST_F(PacotesTest, OpenedByNameListsEachPackageOnceAndOffersTheNextNumber)
{
    duasMatriculas(1, 2, 2);
    matricula(1, 1, 1, "PM", 2);
    // Package 3 written at two moments, package 1 of one enrolment.
    sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri) "
        "VALUES (3, '2026/1', 1, 1, 2, 1, 1, '2026-01-01', 2, '2026-03-02 10:00'), "
        "(3, '2026/1', 1, 2, 1, 1, 1, '2026-01-01', 2, '2026-03-09 16:00'), "
        "(1, '2026/1', 1, 1, 1, 1, 1, '2026-01-01', 2, '2026-02-01 09:00')");

    // Gathers what the screen shows at each stage; the screen lives inside the handler, so the
    // comparison waits until it has closed.
    QStringList visto;
    prompts.onDialog([&](QDialog& d) {
        auto& f = dynamic_cast<TFrmOpePacMen&>(d);
        f.show();
        // Package 3 comes up first, dated by the earlier of its two moments, 02/03/2026, and worth
        // (1200.00 + 900.00) / (2 + 2) = 525,00.
        visto << f.EdtCodAlu->text() + ' ' + f.EdtNomAlu->text() << itens(f.DkcPacotesAlu) << f.EdtVlrPacMen->text();
        f.BtnNovo->click();
        // The new number is one above the highest in use, 3 + 1 = 4; the unused 2 is not filled
        // in.
        visto << f.DkcPacotesAlu->currentText();
        // Closing with a package of one (the package 1 of the data) asks; "Não" keeps the screen open.
        f.DkcPacotesAlu->setCurrentIndex(f.DkcPacotesAlu->findData(1));
        f.CarregaMatriculasPacote();
        // One "Não" is queued for two attempts to close: the first leaves the screen open, the
        // second closes it.
        prompts.answer(ui::Answer::No);
        f.reject();
        visto << (f.isVisible() ? "aberta" : "fechada");
        f.reject();
        visto << (f.isVisible() ? "aberta" : "fechada");
        return f.result();
    });
    // Opens the screen through the registry by its name, with the student passed as named
    // parameters instead of fields set by the test.
    AbreTelaRegistrada(QStringLiteral("TFrmOpePacMen"), nullptr,
                       {{QStringLiteral("CodAluno"), 1}, {QStringLiteral("NomAluno"), QStringLiteral("ALUNO 1")}});
    EXPECT_EQ(visto, (QStringList{"1 ALUNO 1", "Pacote 3  - criado em 02/03/2026", "Pacote 1  - criado em 01/02/2026",
                                  "525,00", "Novo Pacote 4  - criado em " + hoje(), "aberta", "fechada"}));
    // Both attempts to close must ask, including the one that goes through.
    EXPECT_EQ(prompts.texts().count("Há somente uma matrícula no pacote. Um pacote deve possuir pelo menos duas matrículas. "
                                    "Portanto, ao fechar esta tela este pacote será eliminado. Deseja realmente fechar "
                                    "esta janela ?"),
              2);
    // Closing removed the package of one and left package 3, with its two members, untouched.
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Cod_Pac::text, ',') FROM TbPacMat"), "3");
}

TEST_F(PacotesTest, APaidInstalmentFreezesThePackageAndAFailingPriceShowsNoValue)
{
    duasMatriculas(1, 5, 5);
    // A third enrolment, ABC1.1, stays outside the package to serve as the possible candidate
    // further down.
    matricula(1, 1, 1, "PM", 5);
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, NULL, NULL)");
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, NULL, NULL)");
    // One paid instalment in one member is enough to freeze the whole package.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Niv = 2 AND Num_Par = 1");
    // Pays ABC1.1 too. With the other two enrolments already in package 1, nothing is left to
    // offer to a new package.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Tur = 1 AND Num_Par = 1");
    auto f = tela(1);
    const QString congelado =
        "Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.";
    f->BtnIncluir->click();
    f->BtnExcluir->click();
    // Exactly two messages, one per button: neither the candidate dialog nor the removal question
    // came up.
    EXPECT_EQ(prompts.texts(), (QStringList{congelado, congelado}));
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "2");
    // The enrolment with a paid instalment is never a candidate, not even for a new package.
    f->BtnNovo->click();
    escolheCandidato(-1);
    f->BtnIncluir->click();
    EXPECT_TRUE(candidatos.isEmpty());

    // A member whose recorded price is gone leaves the package unpriced: one message, no value, never 0.00.
    sql("UPDATE TbFF SET Cod_Bxa = NULL");
    // ABC2's price now starts a day after the 01/01/2026 recorded in the package, so no price row
    // covers that day.
    sql("UPDATE TbPrecos SET Dat_VigIni = '2026-01-02' WHERE Num_Niv = 2");
    // Drops the earlier messages so that the comparison below counts those of this reload alone.
    prompts.clear();
    f->CarregaPacotes();
    f->CarregaMatriculasPacote();
    EXPECT_EQ(prompts.texts(), QStringList{"Valor das mensalidades não encontrado para este nível."});
    EXPECT_TRUE(f->EdtVlrPacMen->text().isEmpty());
    EXPECT_TRUE(conteudo(*f).first().startsWith("1/2026 ABC1.2 PM  ")) << conteudo(*f).first().toStdString();
}

TEST_F(PacotesTest, AMemberMovedToAnotherLevelIsPricedByThatLevelOnTheRecordedDay)
{
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 3, 3, 'L3', 'A', 'ABC3')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
        "('2026/1', 1, 3, 1, '24', 10, 'CTR', 'RJ')");
    // The two prices of ABC3 lie on either side of the recorded day, 01/01/2026: 1500 is in force
    // then, 2000 is not yet.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 3, '2025-06-01', 1500), ('2026/1', 1, 1, 3, '2026-06-01', 2000)");
    duasMatriculas(1, 5, 5);
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, NULL, NULL)");
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, NULL, NULL)");
    // Moves the member from level 1, class 2 to level 3, class 1 while it belongs to the package.
    sql("SELECT SpTransfTurma('2026/1', 1, NULL, 1, 1, 2, 1, 3, 1)");
    // (1500.00, ABC3's price on 01/01/2026, + 900.00) / (5 + 5) instalments.
    EXPECT_EQ(mensalidades(1), "240.00 240.00");
}

TEST_F(PacotesTest, TheFinancialRecordOpensItsStudentsPackageAndShowsTheInstalmentThatFollows)
{
    App::instance().criaModulos();
    // Cleans up in a destructor, so it also runs when an ASSERT leaves the test early. Being
    // declared before the list and the form, it is destroyed after them, and the modules outlive
    // the form.
    struct Modulos {
        ~Modulos()
        {
            ServicoCaixa::instance().Cesta = nullptr;
            App::instance().liberaModulos();
        }
    } modulos;
    duasMatriculas(1, 5, 5);
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, NULL, NULL)");
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, NULL, NULL)");
    TListFF lista;
    TFrmFF ff(nullptr, lista);
    ff.EdtCodAluno->setText("1");
    ff.show();
    // The value of the first instalment of each level (rows 0 and 5).
    const auto valores = [&ff] {
        // The model is asked for at each call, so the values are current even if a reload replaced
        // it.
        const QAbstractItemModel* m = ff.wwDbgFF->model();
        return m->index(0, 4).data().toString() + ' ' + m->index(5, 4).data().toString();
    };
    // Each level has five instalments, so row 5 is the first of the second level.
    EXPECT_EQ(valores(), "210,00 210,00");
    ASSERT_TRUE(ff.BtnOpePac->isEnabled());
    QString aluno;
    prompts.onDialog([&](QDialog& d) {
        auto& f = dynamic_cast<TFrmOpePacMen&>(d);
        f.show();
        aluno = f.EdtCodAlu->text();
        // The screen's removal undoes the whole package, as it has two members, before the screen
        // is accepted.
        f.BtnExcluir->click();
        f.accept();
        return f.result();
    });
    ff.BtnOpePac->click();
    EXPECT_EQ(aluno, "1");
    // The test does not refresh the form: the record itself must read its instalments again once
    // the package screen returns.
    EXPECT_EQ(valores(), "240,00 180,00");
}
