// The payment entry: what may be typed where, the running total and when CON&FIRMA is offered, how a
// difference is settled, and the booking of the hub's basket through RECEBER.
#include "cashdesk/TfrmOCX.h"
#include "cashdesk/TfrmOpeRcb.h"
#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/UtilitCx.h"
#include "core/kit/CampoData.h"
#include "core/kit/TMyCalendar.h"
#include "platform/db/Libpq.h"
#include "tests/cashdesk/GradePagamento.h"
#include "tests/cashdesk/RecebimentoFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>

namespace {

// Amounts in the code are written with a decimal point; what the tests type into the grid and read
// from the labels has a decimal comma.
db::Money m(const char* v) { return db::Money::parse(QString::fromLatin1(v)); }

// The amount to pay is the instalment plus its fine: 250.00 with a fine of 5.00 makes an item of
// 255.00. Without a fine both are the same.
TOpeRcbMens* mensalidade(int codAlu, const QString& nome, int parcela, const char* parc, const char* mul = "0")
{
    TOpeRcbMens::Dados d;
    d.Num_Per = "2026/3";
    d.Cod_Cur = d.Num_Niv = d.Num_Tur = 1;
    d.Plano = 4;
    d.Parcela = parcela;
    d.Vlr_Parc = m(parc);
    d.Vlr_Mul = m(mul);
    d.Vlr_Pgr = d.Vlr_Parc + d.Vlr_Mul;
    // As the financial record hands over an instalment that carries no balance.
    d.Flg_DebCre = "";
    return new TOpeRcbMens(codAlu, nome, 0, 1, d.Vlr_Pgr, {}, d);
}

// Code -1 makes a buyer who is not a student of the branch, marked by 1 instead of 0 in the third
// argument. ConfereTroco cannot enter a difference in the financial record for such a buyer.
TOpeRcbTaxa* taxa(int codAlu, const QString& nome, const char* valor)
{
    return new TOpeRcbTaxa(codAlu, nome, codAlu == -1 ? 1 : 0, 1, m(valor), {}, 3);
}

}  // namespace

// Prepares what a receipt needs around the payment entry: document emission is replaced by a list
// of what would be emitted, and dialogs are answered by one handler. A test either builds
// TfrmOpeRcb itself and works on its grid, or sets aoReceber and lets the hub open the entry.
class TfrmOpeRcbTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        // Kept as a whole copy, since the two hooks set below live in a singleton that later tests
        // share; TearDown assigns it back.
        emissaoAnterior = ServicoEmissao::instance();
        ServicoEmissao::instance().EscolheTipoDoc = [](QWidget*, const ServicoEmissao::Documento&) { return QStringLiteral("RC"); };
        // Records each document as number, origin and type, for example "12 OpeRcb RC", so that a
        // test can check both what was emitted and in which order.
        ServicoEmissao::instance().Emite = [this](QWidget*, int codNF, const QString& origem, const QString& tipo, const QString&) {
            emitidos << QStringLiteral("%1 %2 %3").arg(codNF).arg(origem, tipo);
        };
        // The calendar is tried first because it opens from inside the payment entry, while that
        // dialog's own handler may still be running. A payment entry without aoReceber, or any
        // other dialog, gets 0, which is Rejected.
        prompts.onDialog([this](QDialog& dlg) {
            if (auto* calendario = qobject_cast<TMyCalendar*>(&dlg)) {
                calendario->setDataSelecionada(dataCalendario);
                return int(QDialog::Accepted);
            }
            auto* d = qobject_cast<TfrmOpeRcb*>(&dlg);
            return d && aoReceber ? aoReceber(*d) : 0;
        });
    }
    void TearDown() override
    {
        // The hub is deleted while the replaced hooks are still in place, and before the base
        // teardown; the hooks capture this fixture, so they must not outlast it.
        delete ServicoCaixa::instance().Hub.data();
        ServicoEmissao::instance() = emissaoAnterior;
        RecebimentoServidorTest::TearDown();
    }

    // A cheque line with its bank data; the deposit date of a pre-dated one through the calendar.
    void cheque(TfrmOpeRcb& d, int linha, const char* valor, const QString& numero, const QDate& deposito = {})
    {
        // The kind has to be chosen first: on an empty line the value cell cannot be reached, and
        // the kind decides whether bank data and a deposit date are allowed.
        escolhe(d, linha, deposito.isValid() ? "CHEQUE PRÉ DATADO" : "CHEQUE");
        digita(d, linha, 1, valor);
        digita(d, linha, 2, "001");
        digita(d, linha, 3, "1234");
        digita(d, linha, 4, "55555-1");
        digita(d, linha, 5, numero);
        if (deposito.isValid())
            EXPECT_TRUE(escolheData(d, linha, deposito));
    }
    // False means the grid did not let the cursor into the date column, as on a plain cheque's
    // line. True only means that the calendar was shown: the date picked may still have been
    // refused and the cell emptied.
    bool escolheData(TfrmOpeRcb& d, int linha, const QDate& data)
    {
        d.sg1->setCurrentCell(linha, TfrmOpeRcb::ColData);
        if (d.sg1->currentColumn() != TfrmOpeRcb::ColData)
            return false;
        // Set before the calendar opens, because the handler of SetUp reads it while
        // MostraCalendario is still running.
        dataCalendario = data;
        d.wwDlcDatDep->MostraCalendario();
        return true;
    }

    ServicoEmissao emissaoAnterior;
    QStringList emitidos;
    QDate dataCalendario;
    // What the payment entry opened by the hub does.
    std::function<int(TfrmOpeRcb&)> aoReceber;
};

TEST_F(TfrmOpeRcbTest, GridAcceptsOnlyWhatEachKindOfLineTakes)
{
    TListOpeBcx cesta;
    cesta.Adiciona(taxa(10, "MARIA DA SILVA", "100.00"));
    // The amount due is passed beside the basket and is what the entry compares its total with, so
    // both have to agree: one fee of 100.00, 100.00 due.
    TfrmOpeRcb d(nullptr, cesta, 900, m("100.00"));
    d.show();
    EXPECT_EQ(d.sg1->rowCount(), 7);
    EXPECT_FALSE(d.BtnOK->isEnabled());

    // An empty line's value cannot be reached; a cash line's bank data neither.
    EXPECT_FALSE(digita(d, 0, 1, "100,00"));
    escolhe(d, 0, "DINHEIRO");
    EXPECT_FALSE(digita(d, 0, 2, "001"));
    // Without instalments the basket must be paid in full.
    for (const auto& [valor, habilitado] : {std::pair{"99,99", false}, {"100,00", true}, {"120,00", true}}) {
        // Each value replaces the one before on the same line. 99,99 is one cent short of the
        // 100.00 due; 120,00 is accepted too, as an excess is settled later as change.
        ASSERT_TRUE(digita(d, 0, 1, valor));
        EXPECT_EQ(d.BtnOK->isEnabled(), habilitado) << valor;
    }
    EXPECT_EQ(d.EdtTotal->text(), "120,00");

    // A value that is not a number, or no money at all, stops the cursor at its line.
    for (const char* valor : {"12x", "-100,00", "0,00"}) {
        prompts.clear();
        digita(d, 0, 1, valor);
        d.sg1->setCurrentCell(1, 0);
        EXPECT_EQ(prompts.texts(), QStringList{"Valor Recebido inválido."}) << valor;
        EXPECT_EQ(d.sg1->currentRow(), 0) << valor;
    }
    digita(d, 0, 1, "100,00");

    // A cheque line needs its bank data before the next line, and has no deposit date.
    escolhe(d, 1, "CHEQUE");
    digita(d, 1, 1, "50,00");
    digita(d, 1, 2, "001");
    EXPECT_FALSE(escolheData(d, 1, QDate::currentDate().addDays(5)));
    prompts.clear();
    // Value and bank are filled, so the first field missing is the branch in column 3; the cursor
    // is sent there, not just back to the line.
    d.sg1->setCurrentCell(2, 0);
    EXPECT_EQ(prompts.texts(), QStringList{"Digitação de campo \"Agência\" obrigatória."});
    EXPECT_EQ(std::pair(d.sg1->currentRow(), d.sg1->currentColumn()), std::pair(1, 3));
    // Becoming cash empties the bank data.
    escolhe(d, 1, "DINHEIRO");
    EXPECT_EQ(d.sg1->item(1, 2)->text(), "");

    // A pre-dated cheque must be dated after the server's today; becoming a cheque drops its date.
    cheque(d, 2, "30,00", "000777", ObtemDataServidor().addDays(30));
    EXPECT_EQ(d.sg1->item(2, 6)->text(), ObtemDataServidor().addDays(30).toString("dd/MM/yyyy"));
    prompts.clear();
    // Today itself is refused, as the date has to be strictly later; tomorrow, set below, is the
    // earliest one taken. The server's date is used so that the workstation's clock does not
    // matter.
    escolheData(d, 2, ObtemDataServidor());
    EXPECT_EQ(prompts.texts(), QStringList{"Data do cheque pré-datado deve ser maior que a data atual."});
    EXPECT_EQ(d.sg1->item(2, 6)->text(), "");
    escolheData(d, 2, ObtemDataServidor().addDays(1));
    EXPECT_EQ(d.QtdPreDatados, 1);
    escolhe(d, 2, "CHEQUE");
    EXPECT_EQ(d.sg1->item(2, 6)->text(), "");
    EXPECT_EQ(d.QtdPreDatados, 0);
    // Back to pre-dated, so that the counters have something to lose below. Three lines are in use
    // and one is pre-dated; the total is 100,00 + 50,00 + 30,00 = 180,00.
    escolhe(d, 2, "CHEQUE PRÉ DATADO");
    EXPECT_EQ(std::pair(d.QtdLinhas, d.QtdPreDatados), std::pair(3, 1));
    EXPECT_EQ(d.EdtTotal->text(), "180,00");

    // "-" empties a line and lowers both counters; an empty line between others is skipped.
    escolhe(d, 1, "-");
    EXPECT_EQ(d.sg1->item(1, 1)->text(), "");
    escolhe(d, 2, "-");
    EXPECT_EQ(std::pair(d.QtdLinhas, d.QtdPreDatados), std::pair(1, 0));
    escolhe(d, 3, "DINHEIRO");
    digita(d, 3, 1, "20,00");
    EXPECT_EQ(d.EdtTotal->text(), "120,00");

    // The grid grows when its last line is reached.
    for (int r = 4; r < 7; ++r)
        escolhe(d, r, "DINHEIRO"), digita(d, r, 1, "1");
    EXPECT_EQ(d.sg1->rowCount(), 8);

    // With instalments in the basket any total but zero may be confirmed.
    TListOpeBcx mensal;
    mensal.Adiciona(mensalidade(10, "MARIA DA SILVA", 1, "250.00"));
    TfrmOpeRcb e(nullptr, mensal, 900, m("250.00"));
    e.show();
    escolhe(e, 0, "DINHEIRO");
    // Unlike the fee above, an instalment may be paid in part: 10,00 of the 250.00 due is enough
    // to enable the button, and the shortfall is dealt with on confirming.
    digita(e, 0, 1, "0,00");
    EXPECT_FALSE(e.BtnOK->isEnabled());
    digita(e, 0, 1, "10,00");
    EXPECT_TRUE(e.BtnOK->isEnabled());
}

// A deposit date typed as digits is kept when the field is left by Tab, Enter or a click on another cell, as a
// date picked in the calendar is.
TEST_F(TfrmOpeRcbTest, TypedDepositDateIsKeptWhenItsCellIsLeft)
{
    const QDate deposito = ObtemDataServidor().addDays(30);
    // A fresh basket and dialog for each way out, so that a date kept by one of them cannot hide
    // its loss by another.
    for (const char* saida : {"Tab", "Enter", "clique"}) {
        prompts.clear();
        TListOpeBcx cesta;
        cesta.Adiciona(taxa(10, "MARIA DA SILVA", "100.00"));
        TfrmOpeRcb d(nullptr, cesta, 900, m("100.00"));
        d.show();
        d.activateWindow();
        // Focus goes to the date field only in an active window; without waiting, the focus check
        // and the typed keys would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Entered as a plain cheque and then turned into a pre-dated one, which keeps the bank
        // data: the deposit date is the only thing missing when the typing starts.
        cheque(d, 0, "100,00", "000123");
        escolhe(d, 0, "CHEQUE PRÉ DATADO");
        d.sg1->setCurrentCell(0, TfrmOpeRcb::ColData);
        ASSERT_TRUE(d.wwDlcDatDep->hasFocus()) << saida;
        // Only the eight digits are typed; the field puts in the slashes, so 05032030 reads
        // 05/03/2030.
        QTest::keyClicks(d.wwDlcDatDep, deposito.toString("ddMMyyyy"));
        EXPECT_EQ(d.wwDlcDatDep->text(), deposito.toString("dd/MM/yyyy")) << saida;
        if (QString(saida) == "Tab")
            QTest::keyClick(d.wwDlcDatDep, Qt::Key_Tab);
        else if (QString(saida) == "Enter")
            QTest::keyClick(d.wwDlcDatDep, Qt::Key_Return);
        else
            QTest::mouseClick(d.sg1->viewport(), Qt::LeftButton, {},
                              d.sg1->visualRect(d.sg1->model()->index(1, TfrmOpeRcb::ColForma)).center());
        EXPECT_EQ(d.sg1->item(0, TfrmOpeRcb::ColData)->text(), deposito.toString("dd/MM/yyyy")) << saida;
        d.sg1->setCurrentCell(1, TfrmOpeRcb::ColForma);
        EXPECT_EQ(d.sg1->currentRow(), 1) << saida;
        EXPECT_TRUE(prompts.texts().isEmpty()) << saida << " " << prompts.texts().join('|').toStdString();
        EXPECT_EQ(d.QtdPreDatados, 1) << saida;
    }
}

TEST_F(TfrmOpeRcbTest, ConfereTrocoSettlesTheDifference)
{
    using A = ui::Answer;
    struct Caso {
        const char* nome;
        std::vector<TOperacaoBcx*> itens;
        const char* devido;
        const char* digitado;
        QList<A> respostas;
        TfrmOpeRcb::Acerto acerto;
        // Both results have to be looked at: the last case gives "D" together with AcertoCancela,
        // so the code alone does not say that the difference was settled.
        QString codigo;
        QStringList mensagens = {"*"};   // "*": not looked at
    } casos[] = {
        {"paid exactly", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "75.00", {}, TfrmOpeRcb::AcertoNenhum, "N", QStringList()},
        {"short of the smaller instalment",
         {mensalidade(10, "MARIA", 1, "75.00"), mensalidade(10, "MARIA", 2, "75.00")}, "150.00", "70.00", {A::Ok},
         TfrmOpeRcb::AcertoCancela, "",
         {"ATENÇÂO! Há falta de valor: 80,00.\nCertifique-se que você informou TODAS as formas de pagamento - dinheiro "
          "e/ou cheque(s).\nProssegue ?",
          "O valor informado é insuficiente para quitar pelo menos uma das parcelas de mensalidades selecionadas."}},
        {"short, as a debit", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "70.00", {A::Ok, A::Ok},
         TfrmOpeRcb::AcertoDebito, "D",
         {"ATENÇÂO! Há falta de valor: 5,00.\nCertifique-se que você informou TODAS as formas de pagamento - dinheiro "
          "e/ou cheque(s).\nProssegue ?",
          "ATENÇÂO! Há falta de valor: 5,00.\nO débito será lançado na FF."}},
        {"short, cancelled at the debit", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "70.00", {A::Ok, A::Cancel},
         TfrmOpeRcb::AcertoCancela, ""},
        {"change handed over", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "80.00", {A::No}, TfrmOpeRcb::AcertoNenhum,
         "N",
         {"Há troco de 5,00. Lança na FF como crédito?\n\nAtenção com os botões:\nSim        = sistema irá lançar troco "
          "como crédito na FF;\nNão       = você deverá entregar o troco ao aluno;\nCancela = cancela a operação e "
          "permite nova digitação de valores."}},
        {"change as a credit", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "80.00", {A::Yes},
         TfrmOpeRcb::AcertoCredito, "C"},
        {"change, cancelled", {mensalidade(10, "MARIA", 1, "75.00")}, "75.00", "80.00", {A::Cancel},
         TfrmOpeRcb::AcertoCancela, ""},
        {"another person's fees, change", {taxa(-1, "VISITANTE", "30.00")}, "30.00", "40.00", {A::Ok},
         TfrmOpeRcb::AcertoNenhum, "N", {"Há troco de 10,00"}},
        {"another person's fees, short", {taxa(-1, "VISITANTE", "30.00")}, "30.00", "20.00", {A::Ok, A::Ok},
         TfrmOpeRcb::AcertoCancela, "D"},
    };
    for (Caso& c : casos) {
        TListOpeBcx cesta;
        for (TOperacaoBcx* i : c.itens)
            cesta.Adiciona(i);
        // The test skips the hub, so it brings the basket's totals and its current student up to
        // date itself before ConfereTroco is called.
        cesta.CalculaTotais();
        cesta.AlunoAtual();
        TfrmOpeRcb d(nullptr, cesta, 900, m(c.devido));
        prompts.clear();
        // Queued in the order in which the questions come: first the one about the shortfall, then
        // the one about the debit.
        for (A a : c.respostas)
            prompts.answer(a);
        QString codigo;
        EXPECT_EQ(d.ConfereTroco(codigo, m(c.digitado)), c.acerto) << c.nome;
        EXPECT_EQ(codigo, c.codigo) << c.nome;
        if (c.mensagens != QStringList{"*"})
            EXPECT_EQ(prompts.texts(), c.mensagens) << c.nome;
    }
    // The prompts are cleared at the start of each case, so these are the messages of the last
    // one, the visitor's shortfall.
    EXPECT_EQ(prompts.texts().last(), "Impossível lançar na FF.\nNão existe aluno da\nfilial neste recebimento de caixa");
}

TEST_F(TfrmOpeRcbTest, BooksOnInstalmentsNeedPreDatedCheques)
{
    TListOpeBcx cesta;
    // 50.00 + 45.00 and 35.00 + 2 x 30.00 both give 95.00, the amount due in each of the cases
    // below.
    auto* livro = new TOpeRcbLivro(10, "MARIA DA SILVA", 0, 1, {}, {}, "L1", "L", "N", m("90.00"), m("50.00"), m("45.00"),
                                   m("35.00"), m("30.00"), "ADU1");
    cesta.Adiciona(livro);
    // The last case has the two cheques it needs and gets past the rule; it then fails on product
    // L1, which this test never creates. That later message is the proof that the rule let it
    // through.
    for (const auto& [plano, devido, preDatados, esperado] :
         {std::tuple{1, "95.00", 0, "Atenção. Para a venda a prazo deve haver cheque pré-datado."},
          {2, "95.00", 1, "Atenção. Para a venda a prazo em 3 vezes, deve haver dois cheques pré-datados."},
          {2, "95.00", 2, "O produto L1 não está ativo ou não é do tipo informado"}}) {
        livro->DefinePlano(plano);
        TfrmOpeRcb d(nullptr, cesta, 900, m(devido));
        d.show();
        escolhe(d, 0, "DINHEIRO");
        digita(d, 0, 1, "35,00");
        for (int i = 0; i < preDatados; ++i)
            cheque(d, i + 1, "30,00", QString::number(100 + i), ObtemDataServidor().addDays(30 * (i + 1)));
        // Cash fills what the cheques leave open: 35 + 60 without a cheque, 35 + 30 + 30 with one.
        // With two cheques the 95.00 is already complete.
        if (preDatados < 2) {
            escolhe(d, preDatados + 1, "DINHEIRO");
            digita(d, preDatados + 1, 1, QString::number(60 - 30 * preDatados));
        }
        // The amount is right in each case, so the button is offered; the refusal has to come from
        // the click.
        ASSERT_TRUE(d.BtnOK->isEnabled());
        prompts.clear();
        d.BtnOK->click();
        ASSERT_FALSE(prompts.texts().isEmpty()) << plano << " " << preDatados;
        EXPECT_TRUE(prompts.texts().last().contains(esperado)) << prompts.texts().last().toStdString();
        EXPECT_EQ(cesta.Count(), 1);
    }
    EXPECT_EQ(escrito(), "0 0 0 0 0 0 0 0");
}

TEST_F(TfrmOpeRcbTest, ReceberBooksTheBasketInOneTransactionAndEmitsItsDocuments)
{
    // Instalment 2 of student 10 is ten days late: a fine of 2 %.
    sql("UPDATE TbFF SET Dat_Ven = current_date - 10 WHERE Cod_Alu = 10 AND Num_Par = 2");
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    auto* hub = qobject_cast<TfrmOCX*>(ServicoCaixa::instance().Hub.data());
    ASSERT_NE(hub, nullptr);
    hub->Cesta().Adiciona(mensalidade(10, "MARIA DA SILVA", 1, "250.00"));
    hub->Cesta().Adiciona(mensalidade(10, "MARIA DA SILVA", 2, "250.00", "5.00"));
    hub->Cesta().Adiciona(mensalidade(11, "JOÃO SOUZA", 1, "250.00"));
    hub->Cesta().Adiciona(taxa(10, "MARIA DA SILVA", "15.00"));
    hub->AtualizaResumo();
    hub->AtualizaAlunos();
    EXPECT_EQ(hub->lblTotalReceber->text(), "770,00");

    // The other cashier's receipt took instalment 1 meanwhile: the message, nothing written, the basket and the
    // lines kept; a lost connection the same.
    const QDate deposito = ObtemDataServidor().addDays(30);
    int tentativa = 0;
    QString totalDigitado;
    // Stays -1 unless the third attempt is traced, so the lower bound checked at the end fails if
    // that attempt never ran.
    int viagens = -1;
    // Runs while the hub's click on RECEBER is still waiting for the dialog, so the attempts all
    // use one payment entry with the same lines: the first meets a paid instalment, the second a
    // lost connection, and the third books.
    aoReceber = [&](TfrmOpeRcb& dlg) {
        TfrmOpeRcb* d = &dlg;
        d->show();
        EXPECT_EQ(d->TotReceberRcb, m("770.00"));
        escolhe(*d, 0, "DINHEIRO");
        digita(*d, 0, 1, "300,00");
        cheque(*d, 1, "400,00", "000101");
        cheque(*d, 2, "80,00", "000102", deposito);
        d->sg1->setCurrentCell(3, 0);
        totalDigitado = d->EdtTotal->text();
        for (++tentativa; tentativa <= 3; ++tentativa) {
            // Queued anew for each attempt: 300,00 + 400,00 + 80,00 = 780,00 against 770.00 due,
            // so each click asks about the 10.00 of change again.
            prompts.answer(ui::Answer::Yes);   // the change of 10.00 as a credit
            if (tentativa == 1)
                sql("UPDATE TbFF SET Cod_Bxa = 7 WHERE Cod_Alu = 10 AND Num_Par = 1");
            if (tentativa == 2)
                sql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1'").arg(caixa));
            // Fetched in each attempt, because the connection is closed and opened again after the
            // second one and an older handle may no longer be valid.
            PGconn* conn = db::pq::connOf(App::instance().DtbRADEZE());
            FILE* rastro = std::tmpfile();
            if (tentativa == 3) {
                PQtrace(conn, rastro);
                // Without timestamps a traced line begins with its direction, which the count
                // below relies on: "F" marks what the client sends.
                PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
            }
            d->BtnOK->click();
            if (tentativa == 3) {
                // Tracing ends before the file is read and closed, as libpq would otherwise go on
                // writing to it.
                PQuntrace(conn);
                std::rewind(rastro);
                viagens = 0;
                char linha[4096];
                // A simple Query or a Sync ends a batch the client waits on, so each one counts as
                // a round trip; Parse, Bind and Execute travel with their Sync and are not
                // counted.
                while (std::fgets(linha, sizeof linha, rastro))
                    if (QByteArray(linha).startsWith("F\t") && (QByteArray(linha).contains("\tQuery\t")
                                                                 || QByteArray(linha).contains("\tSync")))
                        ++viagens;
            }
            std::fclose(rastro);
            if (tentativa < 3) {
                // A result of 0 after the click means the dialog was not accepted, so the cashier
                // can try again with the same lines.
                EXPECT_EQ(d->result(), 0);
                EXPECT_EQ(hub->Cesta().Count(), 4);
                EXPECT_EQ(d->EdtTotal->text(), "780,00");
                // The 1 in the first attempt is the test's own update of instalment 1, not
                // something the receipt wrote.
                EXPECT_EQ(escrito(), tentativa == 1 ? "1 0 0 0 0 0 0 0" : "0 0 0 0 0 0 0 0");
                EXPECT_TRUE(emitidos.isEmpty());
            }
            if (tentativa == 1) {
                EXPECT_TRUE(prompts.texts().last().startsWith("A parcela 1 do aluno MARIA DA SILVA (10) não está mais em aberto"))
                    << prompts.texts().last().toStdString();
                // Opens the instalment again; otherwise the later attempts would stop at the same
                // message.
                sql("UPDATE TbFF SET Cod_Bxa = NULL");
            }
            if (tentativa == 2) {
                App::instance().DtbRADEZE().close();
                App::instance().DtbRADEZE().open(comoCaixa());
            }
        }
        return d->result();
    };
    hub->SpbReceber->click();
    EXPECT_EQ(totalDigitado, "780,00");
    EXPECT_LE(viagens, 3);
    EXPECT_GE(viagens, 1);

    // Booked: instalments, the credit of the change, the cheques as typed, the money received in the bulletin.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ' ' || Vlr_Pgt, ', ' ORDER BY Cod_Alu, Num_Par) FROM TbFF "
                 "WHERE Cod_Bxa = 1"),
              "10/1 250.00, 10/2 255.00, 11/1 250.00");
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Vlr_DebCre || ' ' || Cod_Alu FROM TbDebCrePer"), "C 10.00 10");
    // The plain cheque has no deposit date and shows "-", the pre-dated one falls 30 days ahead.
    // The two blanks before 900 are an empty Nom_Alu; a null would have shown as "-".
    EXPECT_EQ(um("SELECT string_agg(Num_Banco || ' ' || Num_Agc || ' ' || Num_Cnt || ' ' || Num_Chq || ' ' || Vlr_Chq || ' ' "
                 "|| Flg_Sta || Flg_Tip || ' ' || coalesce((Dat_Dep = current_date + 30)::text, '-') || ' ' || Cod_Alu || ' ' "
                 "|| coalesce(Nom_Alu, '-') || ' ' || Num_BCX, ', ' ORDER BY Num_Chq) FROM TbCheques"),
              "001 1234 55555-1 000101 400.00 AN - 10  900, 001 1234 55555-1 000102 80.00 AP true 10  900");
    // The whole 780.00 received, not the 770.00 due: the 10.00 of change stayed in the till as a
    // credit.
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) FROM TbMovBcx WHERE Num_BCX = 900"), "780.00");
    EXPECT_EQ(um("SELECT Cod_Alu || ':' || Cod_Tax FROM TbTaxasPagas"), "10:3");

    // The documents were emitted after the commit, in creation order, as receipts of a cash receipt.
    QStringList esperados;
    // The expected list is built from the numbers the database gave, in ascending order, so a
    // document left out, repeated or emitted out of turn makes the comparison fail.
    for (const QString& c : um("SELECT string_agg(Cod_NF::text, ' ' ORDER BY Cod_NF) FROM TbNFEmitida").split(' '))
        esperados << c + " OpeRcb RC";
    EXPECT_EQ(emitidos, esperados);
    EXPECT_EQ(prompts.texts().last(), "Operação de recebimento finalizada.");

    // The hub's basket is empty.
    EXPECT_EQ(hub->Cesta().Count(), 0);
    EXPECT_EQ(hub->LbxAlunos->count(), 0);
    EXPECT_EQ(hub->lblTotalReceber->text(), "0,00");
    EXPECT_FALSE(hub->SpbReceber->isEnabled());
}
