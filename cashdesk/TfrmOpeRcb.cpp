/*
 * Records the money received for a cash basket. The cashier fills payment rows in a grid, where a
 * combo box and a date field are laid over the current cell for the kind and the deposit date; the
 * amounts are summed and compared with the amount due. Confirming runs the instalment-sale check,
 * then the change or shortage questions, then the row checks, and finally hands cheques and basket
 * rows as JSON to the cash data module inside one transaction. The handlers share the edited cell
 * (LinEdicao, ColEdicao), the counts of filled and pre-dated rows, and ajustando_, which mutes
 * them while the code itself changes the grid.
 */
#include "cashdesk/TfrmOpeRcb.h"

#include "core/data/Datas.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Indexed by column number, both for the headers and for the messages of mensagemCampo, so the
// order must follow the Col constants and the length must equal kColunas.
const QStringList kTitulos{QStringLiteral("Forma de Pgto"), QStringLiteral("Valor Recebido"), QStringLiteral("Banco"),
                           QStringLiteral("Agência"),       QStringLiteral("Nº da Conta"),    QStringLiteral("Nº do Cheque"),
                           QStringLiteral("Data do Depósito")};
// The position of the first three texts is cast straight to TfrmOpeRcb::Tipo, so reordering them
// changes the kind of every row. The dash is the choice that empties a row.
const QStringList kFormas{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CHEQUE PRÉ DATADO"),
                          QStringLiteral("-")};
constexpr int kColunas = 7;
constexpr int kLinhasIniciais = 7;   // besides the title row

// Empty text and the dash both give Vazia. "CHEQUE" is found at index 1 and becomes the Tipo of
// value 1; a text outside the list gives index -1 and becomes Desconhecida.
TfrmOpeRcb::Tipo tipoDoTexto(const QString& texto)
{
    if (texto.isEmpty() || texto == QLatin1String("-"))
        return TfrmOpeRcb::Vazia;
    const qsizetype i = kFormas.indexOf(texto);
    return i >= 0 && i < 3 ? static_cast<TfrmOpeRcb::Tipo>(i) : TfrmOpeRcb::Desconhecida;
}

QString mensagemCampo(int coluna, const char* fim)
{
    return QStringLiteral("Digitação de campo \"%1\" %2").arg(kTitulos.at(coluna), QString::fromUtf8(fim));
}

// The basket's rows of one work table as a JSON array of objects keyed by column name; money as exact text.
QByteArray linhasJson(const QList<TLinhaCesta>& linhas, int tipTab)
{
    QJsonArray array;
    for (const TLinhaCesta& l : linhas) {
        if (l.TipTab != tipTab)
            continue;
        QJsonObject o;
        for (const auto& [nome, valor] : l.Valores)
            o.insert(nome, valor.isNull() ? QJsonValue() : QJsonValue::fromVariant(valor));
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

}  // namespace

// The signals are connected after all widgets exist, so filling the first rows reaches no handler
// that would touch cb1 or wwDlcDatDep too early.
TfrmOpeRcb::TfrmOpeRcb(QWidget* parent, TListOpeBcx& cesta, int numBcx, db::Money totReceber)
    : QDialog(parent), NumBcx(numBcx), TotReceberRcb(totReceber), cesta_(cesta)
{
    setObjectName(QStringLiteral("frmOpeRcb"));
    setWindowTitle(QStringLiteral("OPERAÇÃO DE RECEBIMENTO"));
    resize(860, 360);
    // CalculaTotal reads TotMensalidades to decide when OK is enabled, so the basket totals are
    // refreshed before the first row is filled.
    cesta_.CalculaTotais();

    auto* layout = new QVBoxLayout(this);
    sg1 = new QTableWidget(0, kColunas, this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setHorizontalHeaderLabels(kTitulos);
    sg1->verticalHeader()->hide();
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sg1->setTabKeyNavigation(true);
    const int larguras[kColunas] = {150, 110, 70, 80, 110, 110, 130};
    for (int c = 0; c < kColunas; ++c)
        sg1->setColumnWidth(c, larguras[c]);
    for (int r = 0; r < kLinhasIniciais; ++r)
        AcrescentaLinha();
    layout->addWidget(sg1, 1);

    // Both editors are children of the viewport, not of the dialog, because PosicionaEditores
    // places them with visualRect, which answers in viewport coordinates.
    cb1 = new QComboBox(sg1->viewport());
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->addItems(kFormas);
    cb1->setCurrentIndex(-1);
    cb1->hide();
    cb1->installEventFilter(this);
    wwDlcDatDep = new CampoData(sg1->viewport());
    wwDlcDatDep->setObjectName(QStringLiteral("wwDlcDatDep"));
    wwDlcDatDep->hide();

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total"), this));
    EdtTotal = new QLineEdit(this);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    EdtTotal->setAlignment(Qt::AlignRight);
    rodape->addWidget(EdtTotal);
    rodape->addStretch(1);
    BtnOK = new QPushButton(QStringLiteral("CON&FIRMA"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setEnabled(false);
    // Without this, Enter pressed in a field of the dialog could trigger the button. The cancel
    // button gets the same setting.
    BtnOK->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnCancelar);
    layout->addLayout(rodape);

    connect(sg1, &QTableWidget::currentCellChanged, this, &TfrmOpeRcb::CelulaSelecionada);
    // Typing in a cell refreshes the total at once; changes made by the code under ajustando_ do
    // not, and their callers recalculate when needed.
    connect(sg1, &QTableWidget::itemChanged, this, [this] {
        if (!ajustando_)
            CalculaTotal();
    });
    // Scrolling moves the cells but not the overlaid editors, so they are placed again on each
    // scroll step.
    connect(sg1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfrmOpeRcb::PosicionaEditores);
    connect(sg1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmOpeRcb::PosicionaEditores);
    connect(cb1, &QComboBox::currentIndexChanged, this, &TfrmOpeRcb::TipoEscolhido);
    connect(wwDlcDatDep, &CampoData::dataEscolhida, this, &TfrmOpeRcb::DataEscolhida);
    connect(wwDlcDatDep, &QLineEdit::textEdited, this, &TfrmOpeRcb::DataDigitada);
    connect(BtnOK, &QPushButton::clicked, this, &TfrmOpeRcb::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the connections on purpose: the change of current cell runs CelulaSelecionada,
    // which lays the combo box over the first cell.
    sg1->setCurrentCell(0, ColForma);
}

void TfrmOpeRcb::AcrescentaLinha()
{
    const int linha = sg1->rowCount();
    // The previous value is restored at the end instead of false, because LimpaGrade calls this
    // with the flag already set and needs it to stay set.
    const bool antes = ajustando_;
    ajustando_ = true;
    sg1->insertRow(linha);
    for (int c = 0; c < kColunas; ++c) {
        auto* item = new QTableWidgetItem;
        // The kind and the deposit date are chosen in their editors, never typed in the cell.
        if (c == ColForma || c == ColData)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        sg1->setItem(linha, c, item);
    }
    ajustando_ = antes;
}

// A missing item reads as empty and outer blanks are dropped, so a cell holding just spaces counts
// as empty in all the checks.
QString TfrmOpeRcb::Texto(int linha, int coluna) const
{
    const QTableWidgetItem* item = sg1->item(linha, coluna);
    return item ? item->text().trimmed() : QString();
}

void TfrmOpeRcb::DefineTexto(int linha, int coluna, const QString& texto)
{
    if (QTableWidgetItem* item = sg1->item(linha, coluna))
        item->setText(texto);
}

bool TfrmOpeRcb::LinhaVazia(int linha) const
{
    for (int c = 0; c < kColunas; ++c)
        if (!Texto(linha, c).isEmpty())
            return false;
    return true;
}

TfrmOpeRcb::Tipo TfrmOpeRcb::TipoLinha(int linha) const { return tipoDoTexto(Texto(linha, ColForma)); }

bool TfrmOpeRcb::EhCheque(int linha) const
{
    const Tipo t = TipoLinha(linha);
    return t == Cheque || t == PreDatado;
}

// Moves the current cell without the checks of CelulaSelecionada, which the flag mutes. The edited
// cell and the editors must therefore be updated here by hand. It is used to send the user to a
// faulty cell or back to the one just left, where a new check could refuse the move again.
void TfrmOpeRcb::VaiPara(int linha, int coluna)
{
    const bool antes = ajustando_;
    ajustando_ = true;
    sg1->setCurrentCell(linha, coluna);
    ajustando_ = antes;
    LinEdicao = linha;
    ColEdicao = coluna;
    PosicionaEditores();
    sg1->setFocus();
}

// A payment row's amount: money handed over is more than nothing.
bool TfrmOpeRcb::ValorValido(int linha) const
{
    const std::optional<db::Money> valor = LeValor(Texto(linha, ColValor));
    return valor && *valor > db::Money();
}

// Finds the first fault of a row, reports it and moves to its cell. The amount is checked first;
// cash must then leave bank to deposit date empty, a cheque needs bank to cheque number, and a
// pre-dated one also the date. A pre-dated cheque with bank and agency but no account stops at
// column 4 and reports "Nº da Conta" as required.
bool TfrmOpeRcb::ValidaLinha(int linha)
{
    // Doubles as the result and the stop condition of the loops: it stays -1 while no fault is
    // found, and the first fault ends the search.
    int coluna = -1;
    QString mensagem;
    const Tipo tipo = TipoLinha(linha);
    if (!ValorValido(linha)) {
        coluna = ColValor;
        mensagem = QStringLiteral("Valor Recebido inválido.");
    } else if (tipo == Dinheiro) {
        for (int c = ColBanco; c <= ColData && coluna < 0; ++c)
            if (!Texto(linha, c).isEmpty()) {
                coluna = c;
                mensagem = mensagemCampo(c, "não permitida.");
            }
    } else if (tipo == Cheque || tipo == PreDatado) {
        for (int c = ColBanco; c <= (tipo == PreDatado ? ColData : ColCheque) && coluna < 0; ++c)
            if (Texto(linha, c).isEmpty()) {
                coluna = c;
                mensagem = mensagemCampo(c, "obrigatória.");
            }
    }
    if (coluna < 0)
        return true;
    ui::Prompts::error(mensagem);
    VaiPara(linha, coluna);
    return false;
}

void TfrmOpeRcb::LimpaColunas(int linha, std::initializer_list<int> colunas)
{
    for (int c : colunas)
        DefineTexto(linha, c, {});
}

void TfrmOpeRcb::LimpaGrade()
{
    // Covers the removal of the rows, the new ones and the reset of the combo box, so that
    // TipoEscolhido does not take the reset as a choice by the user.
    ajustando_ = true;
    sg1->setRowCount(0);
    for (int r = 0; r < kLinhasIniciais; ++r)
        AcrescentaLinha();
    cb1->setCurrentIndex(-1);
    cb1->hide();
    wwDlcDatDep->clear();
    wwDlcDatDep->hide();
    ajustando_ = false;
    // The counters must return to zero together with the rows: TotalRecebido and ConfereVendaPrazo
    // rely on them matching the grid.
    QtdLinhas = 0;
    QtdPreDatados = 0;
    EdtTotal->clear();
    BtnOK->setEnabled(false);
    VaiPara(0, ColForma);
}

// Sums the rows that have a kind and stops once QtdLinhas of them were seen. With cash 100 in row
// 0, row 1 empty and a cheque of 50 in row 2, QtdLinhas is 2 and the result is 150. A count that
// is too low would leave later rows out. An amount that cannot be read counts as zero.
db::Money TfrmOpeRcb::TotalRecebido() const
{
    db::Money total;
    int vistas = 0;
    for (int r = 0; r < sg1->rowCount() && vistas < QtdLinhas; ++r) {
        if (TipoLinha(r) == Vazia)
            continue;
        ++vistas;
        total += LeValor(Texto(r, ColValor)).value_or(db::Money());
    }
    return total;
}

// With 300 due, a basket with instalments enables OK from any amount other than zero, such as 100;
// one without instalments needs at least 300.
void TfrmOpeRcb::CalculaTotal()
{
    const db::Money total = TotalRecebido();
    // Instalments may be paid short or over (the difference is settled on confirming); anything else must be
    // paid in full.
    if (cesta_.TotMensalidades > db::Money())
        BtnOK->setEnabled(total != db::Money());
    else
        BtnOK->setEnabled(total >= TotReceberRcb);
    EdtTotal->setText(FormataMoeda(total));
}

// Decides whether the current cell may move to this one. Faults in amounts or in the row above are
// reported; cells the row's kind does not use are refused silently. Just the row directly above is
// checked here, and BtnOKClick later goes through all of them.
bool TfrmOpeRcb::AceitaCelula(int linha, int coluna)
{
    // The amount column itself is exempt, otherwise the user could not go back to correct a wrong
    // amount.
    if (coluna != ColValor && !Texto(linha, ColValor).isEmpty() && !ValorValido(linha)) {
        ui::Prompts::error(QStringLiteral("Valor Recebido inválido."));
        return false;
    }
    if (linha > 0 && !LinhaVazia(linha - 1) && !ValidaLinha(linha - 1))
        return false;
    const Tipo tipo = TipoLinha(linha);
    if (tipo == Dinheiro && coluna >= ColBanco)
        return false;
    // Until a kind is chosen, the kind column is the only one that can be entered.
    if ((tipo == Vazia || tipo == Desconhecida) && coluna >= ColValor)
        return false;
    if (tipo == Cheque && coluna == ColData)
        return false;
    return true;
}

void TfrmOpeRcb::CelulaSelecionada(int linha, int coluna, int linhaAnterior, int colunaAnterior)
{
    // Moves made by the code, and the invalid cell reported when the grid loses its current cell,
    // are not choices of the user.
    if (ajustando_ || linha < 0 || coluna < 0)
        return;
    if (!AceitaCelula(linha, coluna)) {
        // ValidaLinha may already have moved the grid to the offending cell of the line above.
        if (sg1->currentRow() == linha && sg1->currentColumn() == coluna && linhaAnterior >= 0 && colunaAnterior >= 0)
            VaiPara(linhaAnterior, colunaAnterior);
        return;
    }
    // Entering the last row adds another below it, so the user does not run out of rows for
    // further payments.
    if (linha == sg1->rowCount() - 1)
        AcrescentaLinha();
    LinEdicao = linha;
    ColEdicao = coluna;
    PosicionaEditores();
    // Any other cell is edited by the grid itself, which opens its editor as the cell becomes current.
    if (coluna == ColForma)
        cb1->setFocus();
    else if (coluna == ColData)
        wwDlcDatDep->setFocus();
}

// Shows the combo box or the date field over the edited cell and hides the one not needed. It
// refills them from the cell each time, so the grid text is the stored value and the editors are
// just views of it.
void TfrmOpeRcb::PosicionaEditores()
{
    const QRect celula = sg1->visualRect(sg1->model()->index(LinEdicao, ColEdicao));
    const bool forma = ColEdicao == ColForma && LinEdicao >= 0;
    const bool data = ColEdicao == ColData && LinEdicao >= 0;
    if (forma) {
        // Refilling the combo box emits currentIndexChanged; without the flag TipoEscolhido would
        // handle it as a new choice. An empty cell gives index -1, which shows no kind.
        const bool antes = ajustando_;
        ajustando_ = true;
        cb1->setCurrentIndex(kFormas.indexOf(Texto(LinEdicao, ColForma)));
        ajustando_ = antes;
        cb1->setGeometry(celula);
    }
    if (data) {
        // setText does not emit textEdited, so DataDigitada does not run and the date in the cell
        // is kept.
        wwDlcDatDep->setText(Texto(LinEdicao, ColData));
        wwDlcDatDep->setGeometry(celula);
    }
    // Hiding the editor that holds the focus would pass it on by a Tab of the grid's own, which moves the
    // current cell once more and checks a line the user has not left.
    if ((!forma && cb1->hasFocus()) || (!data && wwDlcDatDep->hasFocus()))
        sg1->setFocus();
    cb1->setVisible(forma);
    wwDlcDatDep->setVisible(data);
}

// Applies a newly chosen kind to the row and keeps both counters in step. An empty row set to
// pre-dated raises QtdLinhas and QtdPreDatados to 1; changing it to an ordinary cheque returns
// QtdPreDatados to 0 and clears the date; choosing the dash then empties the row and returns
// QtdLinhas to 0.
void TfrmOpeRcb::TipoEscolhido(int indice)
{
    if (ajustando_ || LinEdicao < 0 || ColEdicao != ColForma)
        return;
    const int linha = LinEdicao;
    // Must be read before the cell is rewritten, since the counters depend on the change from the
    // old kind to the new one.
    const Tipo antigo = TipoLinha(linha);
    const Tipo novo = indice < 0 ? Vazia : tipoDoTexto(kFormas.at(indice));
    const bool eraPreenchida = antigo != Vazia;
    // Keeps the cell changes below from recalculating a total with half-updated counters, and
    // keeps the combo reset from entering this method again. The total is calculated once at the
    // end.
    ajustando_ = true;
    if (novo == Vazia) {
        LimpaColunas(linha, {0, 1, 2, 3, 4, 5, 6});
        cb1->setCurrentIndex(-1);
        if (eraPreenchida)
            --QtdLinhas;
        if (antigo == PreDatado)
            --QtdPreDatados;
    } else {
        DefineTexto(linha, ColForma, kFormas.at(indice));
        if (novo == PreDatado && antigo != PreDatado)
            ++QtdPreDatados;
        if (antigo == PreDatado && novo != PreDatado)
            --QtdPreDatados;
        // The amount survives a change of kind; only the columns that the new kind does not allow
        // are cleared.
        if (novo == Dinheiro)
            LimpaColunas(linha, {2, 3, 4, 5, 6});
        if (novo == Cheque)
            LimpaColunas(linha, {6});
        if (!eraPreenchida)
            ++QtdLinhas;
    }
    ajustando_ = false;
    CalculaTotal();
}

// Stores the chosen date in the cell. For a pre-dated cheque it must be later than the date from
// ObtemDataServidor: that same day is refused, the next day is accepted. A refused date empties
// both the field and the cell.
void TfrmOpeRcb::DataEscolhida()
{
    if (LinEdicao < 0 || ColEdicao != ColData)
        return;
    const QDate data = QDate::fromString(wwDlcDatDep->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid() || (TipoLinha(LinEdicao) == PreDatado && data <= ObtemDataServidor())) {
        ui::Prompts::error(QStringLiteral("Data do cheque pré-datado deve ser maior que a data atual."));
        wwDlcDatDep->clear();
        DefineTexto(LinEdicao, ColData, {});
        wwDlcDatDep->setFocus();
        return;
    }
    DefineTexto(LinEdicao, ColData, wwDlcDatDep->text());
}

void TfrmOpeRcb::DataDigitada(const QString& texto)
{
    // A date reaches the cell only whole and checked (DataEscolhida); a partial one leaves the cell empty.
    if (LinEdicao >= 0 && ColEdicao == ColData && texto != Texto(LinEdicao, ColData))
        DefineTexto(LinEdicao, ColData, {});
}

// Handles the right arrow while the combo box has the focus and jumps over the amount to the bank
// column. The key is consumed here.
bool TfrmOpeRcb::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cb1 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Right
        && LinEdicao >= 0) {
        // Goes through CelulaSelecionada with its checks, so on a cash row the move is refused and
        // the current cell returns to the kind.
        sg1->setCurrentCell(LinEdicao, ColBanco);
        sg1->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// An instalment sale needs at least one pre-dated cheque, and two when TotParcela3 is not zero. It
// relies on the QtdPreDatados counter and looks at neither the amounts nor the dates of the
// cheques.
bool TfrmOpeRcb::ConfereVendaPrazo()
{
    if (!cesta_.TemVendaPrazo())
        return true;
    if (QtdPreDatados == 0) {
        ui::Prompts::error(QStringLiteral("Atenção. Para a venda a prazo deve haver cheque pré-datado."));
        return false;
    }
    if (cesta_.TotParcela3 != db::Money() && QtdPreDatados < 2) {
        ui::Prompts::error(QStringLiteral("Atenção. Para a venda a prazo em 3 vezes, deve haver dois cheques pré-datados."));
        return false;
    }
    return true;
}

// Settles the difference between received and due, and fills codigo with N (nothing to post), C
// (credit) or D (debit). With 300 due and 350 received, the 50 of change becomes C or N by the
// user's answer; with 250 received, the missing 50 becomes D after two confirmations. After
// AcertoCancela the caller must not use codigo, which may already be set.
TfrmOpeRcb::Acerto TfrmOpeRcb::ConfereTroco(QString& codigo, db::Money total)
{
    // Subtracts the smaller from the larger, so the messages show a positive amount in both
    // directions.
    const db::Money diferenca = total > TotReceberRcb ? total - TotReceberRcb : TotReceberRcb - total;
    const QString dif = FormataMoeda(diferenca);
    const auto okCancela = [](const QString& texto) {
        return ui::Prompts::show({ui::Icon::Question, ui::Buttons::OkCancel, texto, {}}) == ui::Answer::Ok;
    };
    if (total == TotReceberRcb) {
        codigo = QStringLiteral("N");
        return AcertoNenhum;
    }
    if (total > TotReceberRcb) {
        if (cesta_.TotMensalidades > db::Money()) {
            const ui::Answer r = ui::Prompts::show(
                {ui::Icon::Question, ui::Buttons::YesNoCancel,
                 QStringLiteral("Há troco de %1. Lança na FF como crédito?\n\nAtenção com os botões:\n"
                                "Sim        = sistema irá lançar troco como crédito na FF;\n"
                                "Não       = você deverá entregar o troco ao aluno;\n"
                                "Cancela = cancela a operação e permite nova digitação de valores.")
                     .arg(dif),
                 {}});
            if (r == ui::Answer::Cancel)
                return AcertoCancela;
            codigo = r == ui::Answer::Yes ? QStringLiteral("C") : QStringLiteral("N");
        } else {
            if (!okCancela(QStringLiteral("Há troco de ") + dif))
                return AcertoCancela;
            codigo = QStringLiteral("N");
        }
    } else {
        if (!okCancela(QStringLiteral("ATENÇÂO! Há falta de valor: %1.\nCertifique-se que você informou TODAS as formas de "
                                      "pagamento - dinheiro e/ou cheque(s).\nProssegue ?")
                           .arg(dif)))
            return AcertoCancela;
        // With two or more items, a shortage must still leave enough for the smallest instalment:
        // for instalments of 200 and 220, receiving 150 is refused.
        if (cesta_.Count() >= 2 && cesta_.MenorParcela() > total) {
            ui::Prompts::error(QStringLiteral("O valor informado é insuficiente para quitar pelo menos uma das parcelas de "
                                              "mensalidades selecionadas."));
            return AcertoCancela;
        }
        if (!okCancela(QStringLiteral("ATENÇÂO! Há falta de valor: %1.\nO débito será lançado na FF.").arg(dif)))
            return AcertoCancela;
        codigo = QStringLiteral("D");
    }
    // A credit or debit needs a student to be posted to, and -1 means there is none. Code N posts
    // nothing and passes without one.
    if (codigo != QLatin1String("N") && cesta_.CodAluAtual == -1) {
        ui::Prompts::error(QStringLiteral("Impossível lançar na FF.\nNão existe aluno da\nfilial neste recebimento de caixa"));
        return AcertoCancela;
    }
    return codigo == QLatin1String("C") ? AcertoCredito : codigo == QLatin1String("D") ? AcertoDebito : AcertoNenhum;
}

void TfrmOpeRcb::BtnOKClick()
{
    // ConfereVendaPrazo and ConfereTroco read the basket totals, so they are recalculated before
    // any decision.
    cesta_.CalculaTotais();
    if (!ConfereVendaPrazo())
        return;
    const db::Money total = TotalRecebido();
    // Comes before ConfereTroco and Recebe, which both read CodAluAtual from the basket.
    cesta_.AlunoAtual();
    QString codigo;
    if (ConfereTroco(codigo, total) == AcertoCancela)
        return;
    // Every question and line check comes before the transaction.
    for (int r = 0; r < sg1->rowCount(); ++r)
        if (!LinhaVazia(r) && !ValidaLinha(r))
            return;
    Recebe(codigo, total);
}

// Builds one object for each cheque row and skips cash; with no cheques the result is an empty
// array. Amounts go as text, the deposit date is turned from dd/MM/yyyy into ISO form for
// pre-dated cheques and is null for ordinary ones, and a student of -1 also becomes null.
QByteArray TfrmOpeRcb::ChequesJson(int codAlu, const QString& nomAlu) const
{
    QJsonArray cheques;
    for (int r = 0; r < sg1->rowCount(); ++r) {
        if (!EhCheque(r))
            continue;
        const bool preDatado = TipoLinha(r) == PreDatado;
        QJsonObject c{{"Num_Banco", Texto(r, ColBanco)},
                      {"Num_Agc", Texto(r, ColAgencia)},
                      {"Num_Cnt", Texto(r, ColConta)},
                      {"Num_Chq", Texto(r, ColCheque)},
                      {"Vlr_Chq", LeValor(Texto(r, ColValor)).value_or(db::Money()).toString()},
                      {"Flg_Sta", "A"},
                      {"Flg_Tip", preDatado ? "P" : "N"},
                      {"Dat_Dep", preDatado ? QJsonValue(QDate::fromString(Texto(r, ColData), QStringLiteral("dd/MM/yyyy"))
                                                             .toString(Qt::ISODate))
                                            : QJsonValue()},
                      {"Cod_Alu", codAlu == -1 ? QJsonValue() : QJsonValue(codAlu)},
                      {"Nom_Alu", nomAlu}};
        cheques.append(c);
    }
    return QJsonDocument(cheques).toJson(QJsonDocument::Compact);
}

// Runs after all questions and checks. On failure it shows the error and leaves basket, grid and
// dialog as they are, so the cashier can try again; on success it empties both, issues the
// receipts and closes the dialog.
void TfrmOpeRcb::Recebe(const QString& codigo, db::Money total)
{
    const SessionState& sessao = App::instance().session();
    const QList<TLinhaCesta> linhas = cesta_.GravaItens();
    TdmCaixa::TRecebimento rec;
    rec.NumPer = sessao.Num_PerAtu;
    rec.SglUni = sessao.Sgl_Uni;
    rec.NumBcx = NumBcx;
    rec.Cheques = ChequesJson(cesta_.CodAluAtual, cesta_.NomOutroAtual);
    // The number is the TipTab of the basket rows: 0 for products, 1 for fees, 2 for instalments.
    // Each list takes just its own rows.
    rec.Produtos = linhasJson(linhas, 0);
    rec.Taxas = linhasJson(linhas, 1);
    rec.Mensalidades = linhasJson(linhas, 2);
    rec.FlgDebCre = codigo;
    rec.CodAluDebCre = cesta_.CodAluAtual;
    // Filled whatever the code says: change of 50 handed back to the student gives 50 here with
    // code N, so FlgDebCre must be read along with it.
    rec.VlrDebCre = total > TotReceberRcb ? total - TotReceberRcb : TotReceberRcb - total;
    rec.CodUsu = sessao.Cod_Usu;

    QList<int> documentos;
    try {
        // Lives inside the try block, so it is gone before the error message or the receipts
        // appear.
        ui::WaitCursor espera;
        db::Transaction t(App::instance().DtbRADEZE());
        documentos = TdmCaixa::instance().RecebeMovCaixa(rec);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Cleared only after the commit, because an exception before it must leave the entered data in
    // place.
    cesta_.Limpa();
    LimpaGrade();
    // Issued outside the transaction, so a problem with the receipts does not undo the recorded
    // payment.
    EmiteComprovantes(this, documentos, QStringLiteral("OpeRcb"));
    ui::Prompts::information(QStringLiteral("Operação de recebimento finalizada."));
    accept();
}
