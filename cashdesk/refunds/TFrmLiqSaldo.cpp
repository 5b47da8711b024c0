/*
 * Settles a single debit or credit balance of a student on its own, outside the basket. A code
 * typed or searched for loads the student's balances; clicking one makes it the choice, from which
 * the amount and the direction, receiving or paying, are derived. Confirming checks the right for
 * that direction, collects the means of payment when money comes in, books the settlement on the
 * server and then emits its document. The choice, total and direction are kept in the window and
 * change together, so each reload of the grid drops the choice and disables confirming. Booking
 * must come before emission, which needs the document number and the flag that booking sets.
 */
#include "cashdesk/refunds/TFrmLiqSaldo.h"

#include "core/data/Datas.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TDmCaixa2.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The payment entry of a settlement books no basket: it weighs its lines against the amount alone.
TListOpeBcx& cestaVazia()
{
    // TfrmOpeRcb keeps a reference to the basket it is given, so the object has to outlive the
    // dialog. This one instance serves every settlement and must stay empty.
    static TListOpeBcx vazia;
    return vazia;
}

// Columns of the balance grid, in the order of its header labels. Besides their text, the last
// three hold in Qt::UserRole the raw values from which Linha rebuilds the balance.
enum { ColEscolhe, ColPeriodo, ColNivel, ColSaldo };

// A student's balances, each valued as the server values it for a settlement (FnValorSaldoDebCre).
const char* const kSaldos = R"(
SELECT S.Num_Per, S.Cod_Cur, S.Num_Niv, S.Flg_DebCre, N.Sgl_Niv,
       CASE WHEN S.Num_Per = (SELECT coalesce(NULLIF(btrim(min(P.sNumPerLV)), ''), '9999/9') FROM TbParametros P) THEN 'LV'
            ELSE split_part(S.Num_Per, '/', 2) || '/' || split_part(S.Num_Per, '/', 1) END AS Periodo,
       FnValorSaldoDebCre(S.Num_Per, S.Cod_Alu, S.Cod_Cur, S.Num_Niv, S.Per_DebCreAcu) AS ValorCalc
  FROM TbSaldoDebCre S
  JOIN TbNiveis N ON N.Cod_Cur = S.Cod_Cur AND N.Num_Niv = S.Num_Niv
 WHERE S.Cod_Alu = :COD_ALU
 ORDER BY S.Num_Per, S.Cod_Cur, S.Num_Niv)";

// Makes a read-only cell. The second argument keeps the raw value behind the text, so nothing has
// to be parsed back from what is displayed.
QTableWidgetItem* celula(const QString& texto, const QVariant& dado = {})
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::UserRole, dado);
    return item;
}

}  // namespace

// Reuses the payment entry with the amount of the balance as the total to receive, and adds a line
// showing that amount. The line goes in at position 1 of the base dialog's layout, and the cast
// requires that layout to be a QVBoxLayout.
TFrmRcbSaldo::TFrmRcbSaldo(QWidget* parent, db::Money totReceber, int numBcx)
    : TfrmOpeRcb(parent, cestaVazia(), numBcx, totReceber)
{
    setObjectName(QStringLiteral("FrmRcbSaldo"));
    setWindowTitle(QStringLiteral("RECEBIMENTO DE SALDO"));
    BtnOK->setText(QStringLiteral("&CONFIRMAR"));
    BtnOK->setDefault(true);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Total a receber"), this));
    EdtTotRec = CampoLeitura(this, "EdtTotRec");
    EdtTotRec->setText(FormataMoeda(totReceber));
    linha->addWidget(EdtTotRec);
    linha->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, linha);
}

// Replaces the base class's booking: nothing is sent to the server here. The cheque lines are only
// kept in Cheques for TFrmLiqSaldo::Confirma, which books them together with the balance. They
// must be read before LimpaGrade empties the grid they come from. The student is not given here,
// as Liquida sends the code as a parameter of its own.
void TFrmRcbSaldo::Recebe(const QString&, db::Money)
{
    Cheques = ChequesJson(-1, {});
    LimpaGrade();
    accept();
}

// Builds the window and connects its events. The last call, with the code still empty, loads
// nothing but puts the total, the choice and the confirm button in their starting state. Only
// clicks on the first column choose a balance; the others just move the selection.
TFrmLiqSaldo::TFrmLiqSaldo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLiqSaldo"));
    setWindowTitle(QStringLiteral("LIQUIDAR SALDO DEB/CRE ISOLADAMENTE"));
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    auto* aluno = new QHBoxLayout;
    aluno->addWidget(new QLabel(QStringLiteral("Cód. do aluno"), this));
    EdtCodAluno = CampoTexto(this, "EdtCodAluno", 5, false);
    aluno->addWidget(EdtCodAluno);
    BtnPesquisar = Botao(this, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"), QStringLiteral("Tela de pesquisa de Alunos"));
    aluno->addWidget(BtnPesquisar);
    aluno->addWidget(new QLabel(QStringLiteral("Nome completo"), this));
    EdtNomAluno = CampoLeitura(this, "EdtNomAluno");
    aluno->addWidget(EdtNomAluno, 1);
    layout->addLayout(aluno);

    wwDbgDebCre = new QTableWidget(0, 4, this);
    wwDbgDebCre->setObjectName(QStringLiteral("wwDbgDebCre"));
    wwDbgDebCre->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("Período/Curso"), QStringLiteral("Nível"),
                                            QStringLiteral("Saldo")});
    wwDbgDebCre->verticalHeader()->hide();
    wwDbgDebCre->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgDebCre->setColumnWidth(ColEscolhe, 30);
    wwDbgDebCre->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(wwDbgDebCre, 1);

    auto* total = new QHBoxLayout;
    LblTotal = new QLabel(QStringLiteral("Total a Receber"), this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    total->addStretch(1);
    total->addWidget(LblTotal);
    EdtTotPagRec = CampoLeitura(this, "EdtTotPagRec");
    EdtTotPagRec->setAlignment(Qt::AlignRight);
    total->addWidget(EdtTotPagRec);
    layout->addLayout(total);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR RECEBIMENTO/PAGAMENTO"), BtnConfirma, BtnCancelar,
                                           QStringLiteral("BtnConfirma")));
    BtnConfirma->setEnabled(false);

    EdtCodAluno->installEventFilter(this);
    // Enter in the code looks the student up, as leaving it does.
    connect(EdtCodAluno, &QLineEdit::returnPressed, this, &TFrmLiqSaldo::SaiCodigo);
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmLiqSaldo::PesquisaAluno);
    connect(wwDbgDebCre, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == ColEscolhe)
            Escolhe(linha);
    });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmLiqSaldo::Confirma);
    CarregaSaldos();
}

bool TFrmLiqSaldo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving the code reads the student, unless the focus goes to the search or to cancelling; a window that
    // comes over the field (the look-up's own message after Enter) is no leaving of it.
    if (objeto == EdtCodAluno && evento->type() == QEvent::FocusOut && !BtnPesquisar->hasFocus()
        && !BtnCancelar->hasFocus()) {
        // Qt has already moved the focus when this event arrives, so the two buttons can be asked
        // whether they received it. The event is not swallowed here; it goes on to the base class.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            SaiCodigo();
    }
    return QDialog::eventFilter(objeto, evento);
}

// Looks up the name for the typed code and reloads the balances. An unknown code shows a message
// and returns the focus to the field, yet still reaches the reload, so the balances of the student
// shown before do not stay under the new code. An empty code clears the name and the grid in the
// same way.
void TFrmLiqSaldo::SaiCodigo()
{
    if (!EdtCodAluno->text().trimmed().isEmpty()) {
        if (!ValidaInteiro(EdtCodAluno, QStringLiteral("Código do aluno inválido !")))
            return;
        QString nome;
        try {
            db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU");
            q.bind("COD_ALU", EdtCodAluno->text().trimmed().toInt()).exec();
            if (q.first())
                nome = q.value(0).asString();
        } catch (const std::exception& e) {
            erros::Mostra(e);
            return;
        }
        EdtNomAluno->setText(nome);
        if (nome.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Aluno Não cadastrado !"));
            EdtCodAluno->setFocus();
        }
    } else {
        EdtNomAluno->clear();
    }
    CarregaSaldos();
}

// Takes the code and the name from the first two values of the search, after checking that both
// are there. Setting the text in code does not move the focus, so the lookup on leaving the field
// does not run and the balances are loaded here.
void TFrmLiqSaldo::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    EdtCodAluno->setText(pesquisa.ObjTelaAlu.Valores.at(0));
    EdtNomAluno->setText(pesquisa.ObjTelaAlu.Valores.at(1));
    CarregaSaldos();
}

// Drops the previous choice and total before reading anything, so that whatever happens next, a
// balance of the former student cannot be confirmed. An empty or non-numeric code stops there,
// with an empty grid.
void TFrmLiqSaldo::CarregaSaldos()
{
    escolhido_.reset();
    total_ = {};
    EdtTotPagRec->clear();
    BtnConfirma->setEnabled(false);
    wwDbgDebCre->setRowCount(0);
    bool ok = false;
    const int codAlu = EdtCodAluno->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), kSaldos);
        q.bind("COD_ALU", codAlu).exec();
        while (q.next()) {
            const int linha = wwDbgDebCre->rowCount();
            const db::Money valor = q.value("ValorCalc").asMoney();
            const QString flg = q.value("Flg_DebCre").asString().trimmed();
            wwDbgDebCre->insertRow(linha);
            wwDbgDebCre->setItem(linha, ColEscolhe, celula(QStringLiteral("N")));
            wwDbgDebCre->item(linha, ColEscolhe)->setBackground(palette().button());
            // The text shown and the key differ: period 2024/1 appears as 1/2024, or as LV for the
            // one the parameters name, while the item data keeps Num_Per as stored, which is what
            // the settlement needs.
            wwDbgDebCre->setItem(linha, ColPeriodo, celula(q.value("Periodo").asString(), q.value("Num_Per").asString()));
            wwDbgDebCre->setItem(linha, ColNivel,
                                 celula(q.value("Sgl_Niv").asString(),
                                        QVariantList{q.value("Cod_Cur").asInt(), q.value("Num_Niv").asInt(), flg}));
            wwDbgDebCre->setItem(linha, ColSaldo, celula(FormataMoeda(valor) + (flg == QLatin1String("D") ? " DB" : " CR"),
                                                         valor.toVariant()));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Rebuilds a balance from the raw values CarregaSaldos left in the cells of the row. The row must
// exist, and the list in the level cell must hold course, level and flag in that order.
TDebCre TFrmLiqSaldo::Linha(int linha) const
{
    const QVariantList nivel = wwDbgDebCre->item(linha, ColNivel)->data(Qt::UserRole).toList();
    return {EdtCodAluno->text().trimmed().toInt(),
            wwDbgDebCre->item(linha, ColPeriodo)->data(Qt::UserRole).toString(),
            nivel.at(0).toInt(),
            nivel.at(1).toInt(),
            nivel.at(2).toString(),
            db::Money::fromVariant(wwDbgDebCre->item(linha, ColSaldo)->data(Qt::UserRole))};
}

// Only one balance can be chosen at a time. Clicking the chosen one releases it; clicking another
// while one is chosen changes nothing. With row 0 chosen, a click on row 2 leaves S on row 0, and
// row 0 has to be clicked again before row 2 can be taken.
void TFrmLiqSaldo::Escolhe(int linha)
{
    if (linha < 0 || linha >= wwDbgDebCre->rowCount())
        return;
    // Period, course and level identify a balance within the grid; the student is not compared
    // because all rows belong to the same one.
    const auto mesmo = [](const TDebCre& a, const TDebCre& b) {
        return a.Num_Per == b.Num_Per && a.Cod_Cur == b.Cod_Cur && a.Num_Niv == b.Num_Niv;
    };
    const TDebCre saldo = Linha(linha);
    if (escolhido_ && mesmo(*escolhido_, saldo))
        escolhido_.reset();
    else if (!escolhido_)
        escolhido_ = saldo;
    // The marks are rewritten on all rows from the choice itself, so the S in the grid cannot
    // disagree with what will be settled.
    for (int r = 0; r < wwDbgDebCre->rowCount(); ++r)
        wwDbgDebCre->item(r, ColEscolhe)->setText(escolhido_ && mesmo(*escolhido_, Linha(r)) ? QStringLiteral("S")
                                                                                            : QStringLiteral("N"));
    wwDbgDebCre->setCurrentCell(linha, ColEscolhe);
    BtnConfirma->setEnabled(escolhido_.has_value());
    CalculaTotal();
}

// Works out the direction from the sign, with a debit counted as negative. A debit of 50.00 gives
// -50.00, so it is to be received, Sentido is D and the total becomes 50.00; a credit of 30.00 is
// to be paid, with C. Zero falls on the paying side, which is also the case when nothing is
// chosen. The total kept is never negative.
void TFrmLiqSaldo::CalculaTotal()
{
    db::Money soma;
    if (escolhido_)
        soma = escolhido_->Flg_DebCre == QLatin1String("D") ? -escolhido_->Vlr : escolhido_->Vlr;
    if (soma >= db::Money()) {
        LblTotal->setText(QStringLiteral("Total a Pagar"));
        Sentido = QStringLiteral("C");
    } else {
        LblTotal->setText(QStringLiteral("Total a Receber"));
        soma = -soma;
        Sentido = QStringLiteral("D");
    }
    total_ = soma;
    EdtTotPagRec->setText(FormataMoeda(soma));
}

// Runs the settlement from end to end. Each direction has its own access right, tested before the
// question is asked. Leaving the payment entry without confirming ends the operation with nothing
// booked.
void TFrmLiqSaldo::Confirma()
{
    if (!escolhido_)
        return;
    const SessionState& sessao = App::instance().session();
    const bool recebe = Sentido == QLatin1String("D");
    if (!TemAcesso(recebe ? QStringLiteral("LiqSaldoDB") : QStringLiteral("LiqSaldoCR"), sessao.Cod_Grp)) {
        ui::Prompts::information(recebe ? QStringLiteral("Você não tem permissão para liquidar saldo de débito isoladamente.")
                                        : QStringLiteral("Você não tem permissão para liquidar saldo de crédito isoladamente."));
        return;
    }
    if (!ui::Prompts::confirm(recebe ? QStringLiteral("Confirma Recebimento ?") : QStringLiteral("Confirma Pagamento ?")))
        return;
    // A payment carries no cheques, but the parameter is cast to jsonb on the server, so it has to
    // be valid JSON: an empty array.
    QByteArray cheques = "[]";
    if (recebe) {
        TFrmRcbSaldo pagamento(this, total_, TdmCaixa::instance().NumBcxAtual);
        if (ui::runModal(pagamento) != QDialog::Accepted)
            return;
        cheques = pagamento.Cheques;
    }
    // No value means the booking failed and its message was already shown; the window stays open
    // with the same balance chosen.
    const std::optional<int> codNF = Liquida(cheques);
    if (!codNF)
        return;
    // A document-kind dialog left without a kind leaves the settlement booked, its document to be emitted later.
    if (!Emite(*codNF))
        return;
    ui::Prompts::information(recebe ? QStringLiteral("Operação de recebimento finalizada.")
                                    : QStringLiteral("Operação de pagamento finalizada."));
    accept();
}

// Books the settlement and its cheques in one call inside a transaction, and returns the number of
// the document created. Two periods are sent: the session's current one as NumPer and the
// balance's own as NumPerDebCre. If anything throws before the commit, the transaction and the
// wait cursor are destroyed before the handler shows the message.
std::optional<int> TFrmLiqSaldo::Liquida(const QByteArray& cheques)
{
    const SessionState& sessao = App::instance().session();
    // A debit worth 0,00 is paid, as its total says: its document is a payment's, as a credit's is.
    FlgDebCreLiq = Sentido == QLatin1String("C") ? QStringLiteral("C") : escolhido_->Flg_DebCre;
    try {
        ui::WaitCursor espera;
        db::Transaction t(App::instance().DtbRADEZE());
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT CodNF FROM SpLiqSaldoDebCre(:SglUni, :NumBCX, :CodUsu, :CodAlu, :NumPer, :CodCur, :NumNiv, "
                    ":NumPerDebCre, :FlgDebCre, :VlrAcu::numeric, :Cheques::jsonb)");
        q.bind("SglUni", sessao.Sgl_Uni).bind("NumBCX", TdmCaixa::instance().NumBcxAtual).bind("CodUsu", sessao.Cod_Usu);
        q.bind("CodAlu", escolhido_->Cod_Alu).bind("NumPer", sessao.Num_PerAtu).bind("CodCur", escolhido_->Cod_Cur);
        q.bind("NumNiv", escolhido_->Num_Niv).bind("NumPerDebCre", escolhido_->Num_Per);
        q.bind("FlgDebCre", escolhido_->Flg_DebCre).bind("VlrAcu", escolhido_->Vlr.toVariant());
        q.bind("Cheques", QString::fromUtf8(cheques)).exec();
        q.first();
        const int codNF = q.value(0).asInt();
        t.commit();
        return codNF;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

// Emits the document of a settlement already booked; false means only that the user left the
// choice of kind empty. A payment is emitted directly as RC. For a receipt, the kind is asked for,
// with EntSai filled from the document's number. Emission and choice are hooks that may be unset,
// and in that case it returns true without emitting.
bool TFrmLiqSaldo::Emite(int codNF)
{
    ServicoEmissao& s = ServicoEmissao::instance();
    if (!s.Emite)
        return true;
    QString tipo = QStringLiteral("RC");
    if (FlgDebCreLiq != QLatin1String("C")) {
        if (!s.EscolheTipoDoc)
            return true;
        ServicoEmissao::Documento doc;
        doc.EntSai = TDmCaixa2::instance().TipoCFO2(codNF);
        tipo = s.EscolheTipoDoc(this, doc);
        if (tipo.isEmpty())
            return false;
    }
    s.Emite(this, codNF, QStringLiteral("LiqSaldo"), tipo, FlgDebCreLiq == QLatin1String("C") ? QStringLiteral("C")
                                                                                              : QStringLiteral("D"));
    return true;
}

// The window is local to the handler: each opening from the menu starts with no student, and it is
// destroyed when the modal run ends.
REGISTER_MENU_HANDLER(QStringLiteral("TFrmLiqSaldo"), [](QWidget* dono) {
    TFrmLiqSaldo tela(dono);
    ui::runModal(tela);
})
