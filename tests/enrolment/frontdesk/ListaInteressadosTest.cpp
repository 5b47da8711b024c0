/*
 * Exercises the list of interested people: filtering, adding, changing, deleting, moving to a
 * later period, handing over to the enrolment bar, finding namesakes and printing. Most entries
 * are written straight into TbLIEV and read back with SQL, while the screen is worked through its
 * widgets, so what is shown and what is stored are checked apart. The moment in `Dat` orders the
 * entries and tells apart those with equal names. The enrolment bar is replaced by callbacks in
 * the shared ServicoBarraMatricula instance, set before a test and reset after it. Dialog handlers
 * go on `prompts` before the click that opens the dialog.
 */
#include "core/data/ServicoBarraMatricula.h"
#include "core/session/App.h"
#include "enrolment/frontdesk/TFrmCadLIEV.h"
#include "enrolment/frontdesk/TFrmHomLIEV.h"
#include "enrolment/frontdesk/TFrmImpLIEV.h"
#include "enrolment/frontdesk/TFrmLIEV.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QComboBox>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

// The list of interested people on the enrolment fixture: level ABC1 with prices, two users (one deleted later).
class ListaInteressadosTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        // 1150 in five instalments gives the "5 x 230,00" expected in the hand-over test.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 1150)");
        sql("INSERT INTO TbUsuarios (Cod_Usu, Nom_Usu) VALUES (7, 'SECRETARIA'), (8, 'ANTIGO')");
        // Stands in for the bar: `Existe` tells whether one is open, `Fecha` whether it agreed to
        // close, and `Cria` keeps what was delivered instead of opening anything.
        auto& barra = ServicoBarraMatricula::instance();
        barra.Existe = [this] { return barraAberta; };
        barra.Fecha = [this] { return !mantemBarra; };
        barra.Cria = [this](const ServicoBarraMatricula::Entrega& e) { entregas << e; };
    }
    void TearDown() override
    {
        // The callbacks hold this fixture's `this`. Left in the shared instance, they would point
        // to a destroyed object once the test is over.
        ServicoBarraMatricula::instance() = ServicoBarraMatricula{};
        EnrolmentTest::TearDown();
    }

    // An entry of 2026/1 of level ABC1, written as another workstation would.
    void entrada(const QString& nome, const QString& tipo = "I", const QString& turno = "N", const QString& turma = "NULL",
                 const QString& plano = "NULL", int usuario = 7)
    {
        // Class and plan go in without quotes, so that "NULL" becomes a real null; a quote in a
        // name must come already doubled. The first `arg` fills %1 to %5 in one pass and the
        // second fills %6, so a name must not contain a percent sign followed by a digit.
        sql(QStringLiteral("INSERT INTO TbLIEV (Num_Per, Dat, Flg_LIEV, Nom_Alu, Tel_Email, Cod_Cur, Num_Niv, Num_Tur, Flg_Tno, "
                           "Pla_Pgto, Cod_Usu) VALUES ('2026/1', LOCALTIMESTAMP, '%1', '%2', '2222-0000', 1, 1, %3, '%4', %5, %6)")
                .arg(tipo, nome, turma, turno, plano)
                .arg(usuario));
    }

    static void clica(QWidget& w, const char* nome) { w.findChild<QAbstractButton*>(QLatin1String(nome))->click(); }
    static bool ligado(QWidget& w, const char* nome) { return w.findChild<QWidget*>(QLatin1String(nome))->isEnabled(); }
    // One digit per button in the order of this list, 1 when enabled: "11011111" means that only
    // BtnNovo, the third, is disabled.
    static QString botoes(QWidget& w)
    {
        QString s;
        for (const char* b : {"BtnLIFut", "BtnPreMat", "BtnNovo", "BtnAlterar", "BtnExcluir", "BtnImprimir", "PanImprimir", "PanImprMud"})
            s += ligado(w, b) ? '1' : '0';
        return s;
    }
    // The names in the order the grid shows them, so comparisons also check the sorting.
    static QStringList nomes(TFrmLIEV& l)
    {
        auto* grade = l.findChild<QTableView*>("wwDbgLIEV");
        QStringList out;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            out << grade->model()->index(r, 0).data().toString();
        return out;
    }
    // Name in the current row, or an empty text when no row is current.
    static QString atual(TFrmLIEV& l)
    {
        auto* grade = l.findChild<QTableView*>("wwDbgLIEV");
        return grade->model()->index(grade->currentIndex().row(), 0).data().toString();
    }
    // Changing the index from code does not emit `activated`, so the list is reloaded explicitly.
    static void nivel(TFrmLIEV& l, const QString& sigla)
    {
        auto* c = l.findChild<QComboBox*>("DkcNiveis");
        c->setCurrentIndex(c->findText(sigla));
        l.CarregaLIEV();
    }

    // The answer `Existe` gives; false means there is no bar to close.
    bool barraAberta = false;
    // When true, `Fecha` reports that the bar did not close.
    bool mantemBarra = false;
    // The deliveries received by `Cria`, in order.
    QList<ServicoBarraMatricula::Entrega> entregas;
};

TEST_F(ListaInteressadosTest, InclusionsOfOneSecondNeverCollide)
{
    // One transaction's inclusions share its clock; another workstation's come after them.
    db::Connection& outra = sessao(createUser("outra", "o1"));
    // In PostgreSQL LOCALTIMESTAMP is the start of the transaction. This one starts first but
    // writes last, so its raw clock would put C before A and B.
    outra.begin();
    adminConnection->begin();
    for (const char* nome : {"A", "B"}) {
        // The date sent here must not be kept: the last check of this test finds no row before
        // 2020.
        sql(QStringLiteral("INSERT INTO TbLIEV (Num_Per, Dat, Nom_Alu) VALUES ('2026/1', '2000-01-01', '%1')").arg(nome));
        sql(QStringLiteral("INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu) VALUES ('2026/1', '2000-01-01', '%1')").arg(nome));
    }
    // A and B are committed before C is written, so the other session can see the moments already
    // taken.
    adminConnection->commit();
    outra.execute("INSERT INTO TbLIEV (Num_Per, Dat, Nom_Alu) VALUES ('2026/1', LOCALTIMESTAMP, 'C')");
    outra.execute("INSERT INTO TbCCT (Num_Per, Dat, Nom_Alu) VALUES ('2026/1', LOCALTIMESTAMP, 'C')");
    outra.commit();
    for (const char* tabela : {"TbLIEV", "TbCCT"}) {
        // Names in order of moment, followed by the number of distinct moments. Two equal moments
        // would end in 2 instead of 3.
        EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Nom_Alu, '' ORDER BY Dat) || count(DISTINCT Dat) FROM %1").arg(tabela)),
                  "ABC3")
            << tabela;
        EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM %1 WHERE Dat < '2020-01-01'").arg(tabela)), "0");
    }
}

TEST_F(ListaInteressadosTest, ListingFiltersAndButtons)
{
    entrada("BRUNO", "I", "N");
    entrada("CARLA", "I", "M");
    entrada("DANIEL", "E", "N");
    entrada("ANTONIO", "I", "N", "NULL", "NULL", 8);
    // The entry outlives its user. ANTONIO must still be listed, which an inner join with the
    // users would prevent.
    sql("DELETE FROM TbUsuarios WHERE Cod_Usu = 8");
    TFrmLIEV l;
    l.show();
    // Until one of the two lists is chosen there are no rows and no button works.
    EXPECT_TRUE(nomes(l).isEmpty());
    EXPECT_EQ(botoes(l), "00000000");

    clica(l, "RbtLI");
    EXPECT_EQ(nomes(l), (QStringList{"ANTONIO", "BRUNO", "CARLA"}));
    EXPECT_EQ(l.findChild<QLabel*>("LbQtdReg")->text(), "3");
    // Without a level only BtnNovo stays off, since a new entry needs one.
    EXPECT_EQ(botoes(l), "11011111");

    clica(l, "RbtNoite");
    nivel(l, "ABC1");
    // CARLA is a morning entry and drops out; the chosen level turns BtnNovo on.
    EXPECT_EQ(nomes(l), (QStringList{"ANTONIO", "BRUNO"}));
    EXPECT_EQ(l.findChild<QLabel*>("LbQtdReg")->text(), "2");
    EXPECT_EQ(botoes(l), "11111111");

    clica(l, "RbtLEV");
    clica(l, "RbtManha");
    // The only entry of this list, DANIEL, is an evening one. With no row left, only BtnNovo
    // works, because the level is still chosen.
    EXPECT_TRUE(nomes(l).isEmpty());
    EXPECT_EQ(botoes(l), "00100000");
}

TEST_F(ListaInteressadosTest, NewNeedsALevelAndEntriesAlwaysInsert)
{
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLI");
    clica(l, "RbtTarde");
    // Opening any dialog here is a failure, as the missing level has to stop the button first.
    prompts.onDialog([](QDialog& d) {
        ADD_FAILURE() << "no form without a level";
        return d.result();
    });
    clica(l, "BtnNovo");
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um nível."});

    nivel(l, "ABC1");
    prompts.clear();
    int vez = 0;
    prompts.onDialog([&](QDialog& d) {
        d.show();
        // The cast is unchecked, so no dialog other than the entry form may reach this handler.
        auto* cad = static_cast<TFrmCadLIEV*>(&d);
        cad->EdtNomAluno->setText(QStringLiteral("JOANA %1").arg(++vez));
        d.findChild<QLineEdit*>("EdtTelEmail")->setText("9999-0000");
        // Without a class nor days the entry is refused first.
        clica(d, "BtnOK");
        // Monday is enough to satisfy the rule and is stored as day 2.
        clica(d, "ChbSeg");
        clica(d, "BtnOK");
        return d.result();
    });
    clica(l, "BtnNovo");
    clica(l, "BtnNovo");
    EXPECT_EQ(prompts.texts(), (QStringList{"Campo obrigatório não preenchido:\r\n Turma ou Dias de Aula.",
                                            "Campo obrigatório não preenchido:\r\n Turma ou Dias de Aula."}));
    // "IT2" is list I, afternoon T and day 2; a postal code left blank is stored as 00000-000. The
    // final 2 shows that both entries have a moment of their own.
    EXPECT_EQ(um("SELECT string_agg(Nom_Alu || ':' || Flg_LIEV || Flg_Tno || Flg_DiaAul || ':' || CEP_Alu, ',' ORDER BY Dat) "
                  "|| ' ' || count(DISTINCT Dat) FROM TbLIEV"),
              "JOANA 1:IT2:00000-000,JOANA 2:IT2:00000-000 2");
    EXPECT_EQ(nomes(l), (QStringList{"JOANA 1", "JOANA 2"}));
    // The entry just added becomes the current row.
    EXPECT_EQ(atual(l), "JOANA 2");
}

TEST_F(ListaInteressadosTest, AlterationChangesOnlyTheLoadedRow)
{
    entrada("BRUNO");
    // Kept as text, so that the comparison below covers the full precision of the moment.
    const QString momento = um("SELECT Dat::text FROM TbLIEV");
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLI");
    prompts.onDialog([&](QDialog& d) {
        d.show();
        d.findChild<QPlainTextEdit*>("MemRstCon")->setPlainText("LIGAR EM MARCO");
        clica(d, "ChbQua");
        clica(d, "BtnOK");
        return d.result();
    });
    clica(l, "BtnAlterar");
    // Same moment, new note, day 4 from ChbQua, today's date as the contact date and the session's
    // user.
    EXPECT_EQ(um("SELECT Dat::text || Rst_Con || Flg_DiaAul || (Dat_Con = current_date) || Cod_Usu FROM TbLIEV"),
              momento + "LIGAR EM MARCO4true" + QString::number(App::instance().session().Cod_Usu));

    // Deleted by another workstation while the form is open: nothing is written.
    prompts.onDialog([&](QDialog& d) {
        d.show();
        sql("DELETE FROM TbLIEV");
        clica(d, "BtnOK");
        return d.result();
    });
    clica(l, "BtnAlterar");
    EXPECT_EQ(prompts.texts(), QStringList{"Registro não encontrado !"});
    EXPECT_EQ(um("SELECT count(*) FROM TbLIEV"), "0");
}

TEST_F(ListaInteressadosTest, DeletionKeepsThePlace)
{
    // Two entries share a name, so a deletion by name would remove both.
    for (const char* n : {"ANA", "BIA", "BIA", "CAIO"})
        entrada(n);
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLI");
    auto* grade = l.findChild<QTableView*>("wwDbgLIEV");
    // The refusal covers one question; the deletions further down go through without another
    // answer being set.
    prompts.answer(ui::Answer::No);
    clica(l, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Exclusão Cancelada!");

    grade->setCurrentIndex(grade->model()->index(2, 0));
    // The second BIA by moment, which is the one in row 2 of the grid.
    const QString segunda = um("SELECT Dat::text FROM TbLIEV WHERE Nom_Alu = 'BIA' ORDER BY Dat OFFSET 1");
    clica(l, "BtnExcluir");
    EXPECT_EQ(um("SELECT count(*) FROM TbLIEV WHERE Dat = '" + segunda + "'"), "0");
    EXPECT_EQ(nomes(l), (QStringList{"ANA", "BIA", "CAIO"}));
    // After row 2 of four is deleted the first row is current, not the neighbour of the deleted
    // one.
    EXPECT_EQ(grade->currentIndex().row(), 0);

    // CAIO is now the last of three rows. Once he is gone, the current row is BIA, the new last
    // one.
    grade->setCurrentIndex(grade->model()->index(2, 0));
    clica(l, "BtnExcluir");
    EXPECT_EQ(atual(l), "BIA");
}

TEST_F(ListaInteressadosTest, HandOverToTheEnrolmentBar)
{
    // Three cases: no class, a class with a plan of 5 instalments, and a class without a plan.
    entrada("ANA", "I", "N", "NULL");
    entrada("BIA", "I", "N", "1", "5");
    entrada("CAIO", "I", "N", "2", "NULL");
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLI");
    auto* grade = l.findChild<QTableView*>("wwDbgLIEV");
    for (int r = 0; r < 3; ++r) {
        grade->setCurrentIndex(grade->model()->index(r, 0));
        clica(l, "BtnPreMat");
    }
    // ASSERT, because `at()` below needs all three deliveries.
    ASSERT_EQ(entregas.size(), 3);
    // Mode "ME" followed by the name: an entry without a class is handed over without a choice of
    // class.
    EXPECT_EQ(entregas.at(0).Modo + entregas.at(0).NomAlu, "MEANA");
    EXPECT_FALSE(entregas.at(0).escolha.has_value());
    const auto& bia = entregas.at(1);
    EXPECT_EQ(bia.Modo + "|" + bia.PeriodoInicial + "|" + bia.TextoTPM, "LIEV|2026/1|5 x 230,00");
    EXPECT_EQ(bia.escolha->Rotulo + "|" + bia.escolha->DscTPM, "ABC1.1|5 x 230,00");
    EXPECT_EQ(bia.escolha->PlaPgto, 5);
    // The label joins level and class number; without a plan the instalment text stays empty.
    EXPECT_EQ(entregas.at(2).escolha->Rotulo + "|" + entregas.at(2).escolha->DscTPM, "ABC1.2|");

    // A bar the user keeps open gets nothing.
    barraAberta = mantemBarra = true;
    clica(l, "BtnPreMat");
    EXPECT_EQ(entregas.size(), 3);
    // Handing over leaves the entries in the list.
    EXPECT_EQ(um("SELECT count(*) FROM TbLIEV"), "3");
}

TEST_F(ListaInteressadosTest, FuturePeriodMovesOnlyTheEntryAtTheChosenLevel)
{
    // One period before 2026/1 and one after it; only the later one may be offered as a target.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/3', '2025-09-01', '2025-12-10'), "
        "('2026/2', '2026-07-01', '2026-12-10')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
    entrada("ANA", "I", "N", "1", "3");
    entrada("BIA", "I", "N", "1", "3");
    // `concat_ws` skips nulls, so a null column vanishes and the ones after it move one place to
    // the left. The text ends in the FROM clause, which lets a WHERE be appended.
    const QString linhas = "SELECT string_agg(concat_ws('|', Num_Per, Dat, Flg_LIEV, Nom_Alu, Tel_Email, Cod_Cur, Num_Niv, "
                           "Num_Tur, Flg_Tno, Pla_Pgto, Cod_Usu), ';' ORDER BY Nom_Alu) FROM TbLIEV";
    const QString antes = um(linhas);
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLI");
    EXPECT_TRUE(ligado(l, "BtnLIFut"));
    auto* grade = l.findChild<QTableView*>("wwDbgLIEV");
    auto* panel = l.findChild<QWidget*>("PanPeriodo");
    auto* futuros = l.findChild<QComboBox*>("CbxPerFut");
    // Picks the first row, ANA, opens the period panel and chooses the only period in it, which
    // starts the dialog. The panel must be hidden again whatever the outcome. The row is selected
    // on every call, so no transfer depends on where the last one left the grid.
    auto transfere = [&](std::function<int(QDialog&)> dialogo) {
        grade->setCurrentIndex(grade->model()->index(0, 0));
        clica(l, "BtnLIFut");
        EXPECT_TRUE(panel->isVisibleTo(&l));
        ASSERT_EQ(futuros->count(), 1);  // later periods only
        futuros->setCurrentIndex(0);
        prompts.onDialog(std::move(dialogo));
        emit futuros->activated(0);
        EXPECT_FALSE(panel->isVisibleTo(&l));
    };

    // Cancelled: nothing moves, the list stays on its period.
    QString titulo;
    transfere([&](QDialog& d) {
        d.show();
        titulo = d.windowTitle() + "|" + d.findChild<QLineEdit*>("EdtInteressado")->text() + "|" +
                 d.findChild<QComboBox*>("DkcNiveis")->currentText();
        return int(QDialog::Rejected);
    });
    // Periods are stored as "2026/2" and shown as "2/2026".
    EXPECT_EQ(titulo, "PERÍODO FUTURO - 2/2026|ANA|ABC1");
    EXPECT_EQ(um(linhas), antes);
    EXPECT_EQ(l.findChild<QComboBox*>("CbxPeriodo")->currentText().trimmed(), "1/2026");

    // The target period already holds that moment: refused after the rollback, the dialog stays until cancelled.
    sql("INSERT INTO TbLIEV (Num_Per, Dat, Nom_Alu) VALUES ('2026/2', LOCALTIMESTAMP, 'OUTRA')");
    // An insertion gets its moment from the database, as the first test shows, so the clash with
    // ANA's has to be made by an update.
    sql("UPDATE TbLIEV SET Dat = (SELECT Dat FROM TbLIEV WHERE Nom_Alu = 'ANA') WHERE Nom_Alu = 'OUTRA'");
    bool emTransacao = true;
    // Notes whether the transaction is still open when the message appears, since it must not stay
    // open while the user reads. It starts as true, so the check also fails if no message is
    // shown.
    prompts.onShow([&](const auto&) { emTransacao = App::instance().DtbRADEZE().inTransaction(); });
    transfere([&](QDialog& d) {
        d.show();
        clica(d, "BtnConfirma");
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_FALSE(emTransacao);
    // Leaving out the blocking row, the table must read exactly as before the attempt.
    EXPECT_EQ(um(linhas + " WHERE Nom_Alu <> 'OUTRA'"), antes);
    // Frees the moment in 2026/2, so that the next transfer can succeed.
    sql("DELETE FROM TbLIEV WHERE Nom_Alu = 'OUTRA'");

    // Confirmed at another level: the period and level change, the class is cleared, the moment kept.
    transfere([&](QDialog& d) {
        d.show();
        auto* niveis = d.findChild<QComboBox*>("DkcNiveis");
        niveis->setCurrentIndex(niveis->findText("ABC2"));
        clica(d, "BtnConfirma");
        return d.result();
    });
    QString esperado = antes;
    const QString ana = antes.section(';', 0, 0);
    QStringList campos = ana.split('|');
    // Positions follow the columns of `linhas`: 0 is the period, 6 the level and 7 the class. The
    // class is removed, not emptied, because a null leaves no field there. Plan, shift and moment
    // stay, and so does BIA's row.
    campos[0] = "2026/2";
    campos[6] = "2";
    campos.removeAt(7);  // Num_Tur null
    esperado.replace(ana, campos.join('|'));
    EXPECT_EQ(um(linhas), esperado);
    // The screen follows the entry to its new period, where ANA is the only one.
    EXPECT_EQ(l.findChild<QComboBox*>("CbxPeriodo")->currentText().trimmed(), "2/2026");
    EXPECT_EQ(nomes(l), QStringList{"ANA"});

    // The Lirvane line never moves entries.
    clica(l, "RdbCurLV");
    EXPECT_FALSE(ligado(l, "BtnLIFut"));
}

TEST_F(ListaInteressadosTest, SameNameDialogMatchesTheEndLiterally)
{
    // Each special character has a decoy: "JOSE 100X" would match if % were a wildcard, "ANAXB" if
    // _ were one. "MARIA SOUZA LIMA" holds the searched name, but not at its end.
    for (const char* n : {"ANA MARIA SOUZA", "MARIA SOUZA LIMA", "MARIA SOUZA", "JOSE 100%", "JOSE 100X", "ANA_B", "ANAXB",
                          "D''AVILA", "DXAVILA"})
        entrada(n);
    // Runs a new dialog per search, collects the names from column 3 and cancels. The name is
    // given as typed, with a single quote in D'AVILA.
    auto listados = [&](const QString& nome) {
        TFrmHomLIEV d;
        d.NomeAluno = nome;
        QStringList out;
        prompts.onDialog([&](QDialog& dlg) {
            auto* g = dlg.findChild<QTableWidget*>("wwDbgHomLIEV");
            for (int r = 0; r < g->rowCount(); ++r)
                out << g->item(r, 3)->text();
            return int(QDialog::Rejected);
        });
        d.CarregaHomonimos();
        return out;
    };
    // Written in lower case to show that the search ignores it.
    EXPECT_EQ(listados("maria souza"), (QStringList{"ANA MARIA SOUZA", "MARIA SOUZA"}));
    EXPECT_EQ(listados("100%"), QStringList{"JOSE 100%"});
    EXPECT_EQ(listados("A_B"), QStringList{"ANA_B"});
    EXPECT_EQ(listados("D'AVILA"), QStringList{"D'AVILA"});
    EXPECT_TRUE(listados("NINGUEM").isEmpty());

    // Deleting exactly the marked entries, the dialog staying with the rest.
    TFrmHomLIEV d;
    d.NomeAluno = "MARIA SOUZA";
    QStringList depois;
    prompts.onDialog([&](QDialog& dlg) {
        // Row 0 is ANA MARIA SOUZA, so only MARIA SOUZA remains in the dialog.
        static_cast<TFrmHomLIEV&>(dlg).Marca(0);
        clica(dlg, "BtnExcluir");
        auto* g = dlg.findChild<QTableWidget*>("wwDbgHomLIEV");
        for (int r = 0; r < g->rowCount(); ++r)
            depois << g->item(r, 3)->text();
        return int(QDialog::Rejected);
    });
    d.CarregaHomonimos();
    EXPECT_EQ(depois, QStringList{"MARIA SOUZA"});
    // MARIA SOUZA and MARIA SOUZA LIMA are left; the latter was not among the matches.
    EXPECT_EQ(um("SELECT count(*) FROM TbLIEV WHERE Nom_Alu LIKE '%SOUZA%'"), "2");
}

TEST_F(ListaInteressadosTest, ListAndLettersPrintedAsStored)
{
    entrada("BRUNO");
    // `entrada` leaves the address out, and the letter needs it.
    sql("UPDATE TbLIEV SET End_Alu = 'RUA A, 1', Bai_Alu = 'CENTRO', Cid_Alu = 'RIO', UF_Alu = 'RJ', CEP_Alu = '20000-000'");
    TFrmLIEV l;
    l.show();
    clica(l, "RbtLEV");
    clica(l, "RbtLI");
    QStringList impressos;
    int dialogos = 0;
    prompts.onDialog([&](QDialog&) {
        ++dialogos;
        return int(QDialog::Rejected);
    });
    // A cancelled printer dialog prints nothing.
    clica(l, "BtnImprimir");
    EXPECT_EQ(dialogos, 1);

    // The moment is cut to whole seconds here, and the letter must still find its entry.
    const QDateTime dat = QDateTime::fromString(um("SELECT to_char(Dat, 'YYYY-MM-DD\"T\"HH24:MI:SS') FROM TbLIEV"), Qt::ISODate);
    // `value(0)` gives an empty page when there is none, so a missing letter shows up as missing
    // texts instead of a crash.
    const QStringList carta = TFrmImpLIEV::Carta(true, "2026/1", dat, "BRUNO").pages.value(0).texts();
    for (const char* t : {"Prezado(a) amigo(a),", "BRUNO", "RUA A, 1", "CENTRO - RIO - RJ", "CEP : 20000-000", "Diretor"})
        EXPECT_TRUE(carta.contains(t)) << t;

    // The entry deleted meanwhile: the vacancy label says so, the change letter prints nothing.
    sql("DELETE FROM TbLIEV");
    prompts.clear();
    clica(l, "LblImprimir");
    clica(l, "LblImprMud");
    // Two clicks but a single message, which comes from the vacancy label. The count below
    // confirms that no printer dialog opened either.
    EXPECT_EQ(prompts.texts(), QStringList{"Não há Aluno para imprimir !"});
    EXPECT_EQ(dialogos, 1);
}
