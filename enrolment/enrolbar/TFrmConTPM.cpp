/*
 * Shows the payment plans of a level in a period, with instalment values before and after discount
 * and their due dates, and hands the chosen plan back through public fields. The caller fills
 * those fields before showing the dialog; showEvent loads the levels, MontaTabela builds the grid
 * and CalculaDescontos fills its discounted column. Seleciona copies the result back and sets
 * Selecionou. Cells carry raw numbers beside their text, so later steps calculate from those and
 * not from formatted values. The package buttons keep simulated levels in a temporary table.
 */
#include "enrolment/enrolbar/TFrmConTPM.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/TFrmDigDatVen.h"
#include "enrolment/enrolbar/TFrmOpePacMen.h"
#include "platform/db/DataSet.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Rows 0 and 1 hold a two-line heading, as the grid's own headers are hidden; plans start at row
// 2, and a rowCount() of 2 or less means there is no plan.
constexpr int kPrimeiraLinha = 2;
// A plan's row keeps its number (first cell) and its instalment in cents (second cell) beside what they show.
constexpr int kValorDaCelula = Qt::UserRole;
const QString kNaoInformado = QStringLiteral(" N I *");

namespace RADEZE_UNIDADE {
// The width is measured from the font in use, so the text still fits when the font is larger; 60
// pixels is the least the maximum width can be.
QLineEdit* edit(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    // Room for a whole percentage ("100,00") beside the frame and margins.
    const int largura = e->fontMetrics().horizontalAdvance(QStringLiteral("100,00")) + 16;
    e->setMinimumWidth(largura);
    e->setMaximumWidth(qMax(60, largura));
    return e;
}
}  // namespace RADEZE_UNIDADE

// Cents less a percentage given in hundredths of a percent, rounded half away from zero.
qint64 comDesconto(qint64 centavos, qint64 centesimos)
{
    // Half of the divisor is added before the integer division, which truncates: 31500 cents less
    // 1450 (14.50%) gives 269325000, then 269330000, then 26933 cents.
    const qint64 n = centavos * (10000 - centesimos);
    return (n >= 0 ? n + 5000 : n - 5000) / 10000;
}

}  // namespace

TFrmConTPM::TFrmConTPM(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("TPM - TABELA DE PREÇOS DAS MENSALIDADES"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    PanNivel = new QFrame(this);
    PanNivel->setObjectName(QStringLiteral("PanNivel"));
    auto* nivel = new QHBoxLayout(PanNivel);
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), PanNivel));
    DkcNiveis = new TDkcNiveis(PanNivel);
    nivel->addWidget(DkcNiveis);
    topo->addWidget(PanNivel);
    CbFlgDatVen = new QComboBox(this);
    CbFlgDatVen->setObjectName(QStringLiteral("CbFlgDatVen"));
    CbFlgDatVen->addItems({QStringLiteral("PA - Padrão"), QStringLiteral("A1 - Alternativo 1"), QStringLiteral("A2 - Alternativo 2"),
                           QStringLiteral("A3 - Alternativo 3"), QStringLiteral("A4 - Alternativo 4")});
    topo->addWidget(CbFlgDatVen);
    PnlDesconto = new QFrame(this);
    PnlDesconto->setObjectName(QStringLiteral("PnlDesconto"));
    auto* descontos = new QHBoxLayout(PnlDesconto);
    descontos->addWidget(new QLabel(QStringLiteral("Desconto (%)"), PnlDesconto));
    EdtDesc = RADEZE_UNIDADE::edit(PnlDesconto, "EdtDesc");
    EdtDescAdc1 = RADEZE_UNIDADE::edit(PnlDesconto, "EdtDescAdc1");
    EdtDescAdc2 = RADEZE_UNIDADE::edit(PnlDesconto, "EdtDescAdc2");
    EdtDescAdc3 = RADEZE_UNIDADE::edit(PnlDesconto, "EdtDescAdc3");
    descontos->addWidget(EdtDesc);
    for (QLineEdit* e : {EdtDescAdc1, EdtDescAdc2, EdtDescAdc3}) {
        descontos->addWidget(new QLabel(QStringLiteral("+"), PnlDesconto));
        descontos->addWidget(e);
    }
    topo->addWidget(PnlDesconto);
    topo->addWidget(new QLabel(QStringLiteral("% total de desconto"), this));
    EdtPerDesTot = RADEZE_UNIDADE::edit(this, "EdtPerDesTot");
    EdtPerDesTot->setReadOnly(true);
    topo->addWidget(EdtPerDesTot);
    layout->addLayout(topo);
    LblVencimento = new QLabel(QStringLiteral("Vencimento"), this);
    LblVencimento->setObjectName(QStringLiteral("LblVencimento"));
    layout->addWidget(LblVencimento);
    StgTPM = new QTableWidget(this);
    StgTPM->setObjectName(QStringLiteral("StgTPM"));
    StgTPM->horizontalHeader()->hide();
    StgTPM->verticalHeader()->hide();
    StgTPM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StgTPM->setSelectionBehavior(QAbstractItemView::SelectRows);
    StgTPM->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(StgTPM, 1);
    LblMensagem = new QLabel(QStringLiteral("* NI = Não Informado. Data ou Dia do Vencimento Padrão não estão cadastrados no "
                                            "Cadastro de Vencimentos e Eventuais Acréscimos das Parcelas de Mensalidades."),
                             this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setWordWrap(true);
    layout->addWidget(LblMensagem);
    auto* barra = BarraConfirmaCancela(*this, QStringLiteral("&SELECIONAR"), BtnOK, BtnCancelar);
    // Stays off until MontaTabela finds a price for the level.
    BtnOK->setEnabled(false);
    PanBtnAlterarVencto = new QFrame(this);
    PanBtnAlterarVencto->setObjectName(QStringLiteral("PanBtnAlterarVencto"));
    auto* alterar = new QHBoxLayout(PanBtnAlterarVencto);
    BtnAlterarVencto = new QPushButton(QStringLiteral("&ALTERAR VENCIMENTOS"), PanBtnAlterarVencto);
    BtnAlterarVencto->setObjectName(QStringLiteral("BtnAlterarVencto"));
    BtnAlterarVencto->setToolTip(QStringLiteral("Selecione o plano e clique aqui para alterar os vencimentos"));
    alterar->addWidget(BtnAlterarVencto);
    PanBtnAlterarVencto->hide();
    barra->insertWidget(0, PanBtnAlterarVencto);
    GrbPacMat = new QGroupBox(QStringLiteral("Simular Pacote de matrículas"), this);
    GrbPacMat->setObjectName(QStringLiteral("GrbPacMat"));
    auto* pacote = new QHBoxLayout(GrbPacMat);
    auto botaoPacote = [this, pacote](const char* nome, const QString& texto, const QString& dica) {
        auto* b = Botao(GrbPacMat, nome, texto, dica);
        pacote->addWidget(b);
        return b;
    };
    BtnGravarPac = botaoPacote("BtnGravarPac", QStringLiteral("&INCLUIR"), QStringLiteral("Inclui no pacote o nível selecionado"));
    BtnExcluirPac = botaoPacote("BtnExcluirPac", QStringLiteral("&EXCLUIR"), QStringLiteral("Exclui do pacote o nível selecionado"));
    BtnPesqPac = botaoPacote("BtnPesqPac", QStringLiteral("C&ONSULTAR"), QStringLiteral("Tela de consulta do pacote de matrículas"));
    GrbPacMat->hide();
    barra->insertWidget(1, GrbPacMat);
    layout->addLayout(barra);
    resize(860, 420);

    QryNiveis10 = TDmIniPeriodo::QryNiveis10(this);

    // The activated signal comes only from a user's choice, not from setCurrentIndex, so showEvent
    // has to call MontaTabela itself for a level handed over.
    connect(DkcNiveis, &QComboBox::activated, this, [this] {
        if (DkcNiveis->temNivel())
            MontaTabela();
        else
            StgTPM->hide();
    });
    connect(CbFlgDatVen, &QComboBox::activated, this, [this] {
        if (DkcNiveis->temNivel())
            MontaTabela();
    });
    // The textEdited signal is not sent for setText or clear, so code can fill and empty the boxes
    // without starting another calculation. The flag tells whether a refused entry empties its
    // box: it does for the first two and not for the last two.
    connect(EdtDesc, &QLineEdit::textEdited, this, [this] { DescontoAlterado(EdtDesc, true); });
    connect(EdtDescAdc1, &QLineEdit::textEdited, this, [this] { DescontoAlterado(EdtDescAdc1, true); });
    connect(EdtDescAdc2, &QLineEdit::textEdited, this, [this] { DescontoAlterado(EdtDescAdc2, false); });
    connect(EdtDescAdc3, &QLineEdit::textEdited, this, [this] { DescontoAlterado(EdtDescAdc3, false); });
    connect(BtnOK, &QPushButton::clicked, this, &TFrmConTPM::Seleciona);
    // A double click obeys the same condition as the button, so it cannot select while no price
    // was found.
    connect(StgTPM, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            Seleciona();
    });
    connect(BtnAlterarVencto, &QPushButton::clicked, this, &TFrmConTPM::BtnAlterarVenctoClick);
    connect(BtnGravarPac, &QPushButton::clicked, this, &TFrmConTPM::BtnGravarPacClick);
    connect(BtnExcluirPac, &QPushButton::clicked, this, &TFrmConTPM::BtnExcluirPacClick);
    connect(BtnPesqPac, &QPushButton::clicked, this, &TFrmConTPM::BtnPesqPacClick);
}

TFrmConTPM::~TFrmConTPM() = default;

bool TFrmConTPM::periodoLirvane() const
{
    // Both sides are compared in the form ConvertePeriodo gives with 1. The answer decides where
    // due dates come from: a day of the month in the plan for this period, the TbDatVen table for
    // the others.
    return PeriodoTPM.trimmed() == ConvertePeriodo(App::instance().session().sNumPerLV, 1).trimmed();
}

// The form of the period used as the key in this dialog's statements; PeriodoTPM itself is not
// bound directly.
QString TFrmConTPM::periodoGuardado() const { return ConvertePeriodo(PeriodoTPM.trimmed(), 0); }

QString TFrmConTPM::numero(qint64 c) const
{
    // Also formats percentages held in hundredths, since 1250 reads as 12.50 either way.
    return FormataValor(db::Money::fromCents(c));
}

void TFrmConTPM::showEvent(QShowEvent* event)
{
    // Cleared at each showing, so a cancelled dialog does not carry over an earlier selection.
    Selecionou = false;
    GrbPacMat->setVisible(Origem == QLatin1String("ATDINF"));
    // Asked of the server only when the caller set no date; the suggested due dates count from
    // this one.
    if (!DataBase.isValid())
        DataBase = ObtemDataServidor();
    const bool lirvane = periodoLirvane();
    if (!lirvane) {
        PanBtnAlterarVencto->hide();
        // An empty scheme means PA, the first entry. A code outside the list gives -1 and leaves
        // the combo where it stands.
        const int indice = QStringList{"PA", "A1", "A2", "A3", "A4"}.indexOf(EsquemaVencto.trimmed());
        if (EsquemaVencto.trimmed().isEmpty())
            CbFlgDatVen->setCurrentIndex(0);
        else if (indice >= 0)
            CbFlgDatVen->setCurrentIndex(indice);
    } else {
        LblVencimento->setText(QStringLiteral("As datas de vencimento abaixo são sugestivas e poderão ser alteradas na "
                                              "matrícula ou enquanto não houver parcelas pagas na FF."));
        LblVencimento->setWordWrap(true);
        // The date sets do not apply to this period: its dates come from each plan's due day and
        // may be edited one by one.
        CbFlgDatVen->hide();
        LblMensagem->hide();
        PanBtnAlterarVencto->show();
    }
    try {
        QryNiveis10->close();
        // The null is given the string type so that the parameter keeps one type in both cases.
        QryNiveis10->bind(QStringLiteral("TIP_CUR"), lirvane ? QVariant(QStringLiteral("F")) : QVariant(QMetaType::fromType<QString>()));
        QryNiveis10->open();
        DkcNiveis->carrega(*QryNiveis10);
        // A level handed over is shown with its table and locked; without one the user has to
        // choose, and the grid stays hidden until then.
        if (!SiglaNivel.trimmed().isEmpty()) {
            DkcNiveis->setCurrentIndex(DkcNiveis->findText(SiglaNivel.trimmed()));
            if (PnlDesconto->isEnabled()) {
                // The boxes are filled before MontaTabela, because it ends by calculating the
                // discounts from what they contain. Values of zero or less are not written.
                const QList<QPair<QLineEdit*, double>> valores{
                    {EdtDesc, Desconto}, {EdtDescAdc1, DescontoAdc1}, {EdtDescAdc2, DescontoAdc2}, {EdtDescAdc3, DescontoAdc3}};
                for (const auto& v : valores)
                    if (v.second > 0)
                        v.first->setText(numero(std::llround(v.second * 100)));
            }
            MontaTabela();
            PanNivel->setEnabled(false);
        } else {
            PanNivel->setEnabled(true);
            for (QLineEdit* e : {EdtDesc, EdtDescAdc1, EdtDescAdc2, EdtDescAdc3})
                e->clear();
            // Leaves no level current, so nothing is calculated until the user picks one.
            DkcNiveis->setCurrentIndex(-1);
            StgTPM->hide();
            DkcNiveis->setFocus();
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

void TFrmConTPM::MontaTabela()
{
    // Shown first because CalculaDescontos, called at the end, does nothing while the grid is
    // hidden. A level without a price hides it again below.
    StgTPM->show();
    ui::WaitCursor espera;
    const QString periodo = periodoGuardado();
    db::Query tipo(conexao(), QStringLiteral("SELECT Tip_Cur FROM TbCursos WHERE Cod_Cur = :c"));
    tipo.bind("c", DkcNiveis->codCur()).exec();
    // Kept in a member because both the plan and the due date statements filter on it: a plan
    // qualifies when its Flg_TipCur contains this text.
    tipoCurso_ = tipo.first() ? tipo.value(0).asString().trimmed() : QString();
    db::Query preco(conexao(), QStringLiteral("SELECT VlrInt FROM dbo.SpCalculaParcela(:p, :c, :n, :t, :a, :pl, NULL)"));
    preco.bind("p", periodo).bind("c", DkcNiveis->codCur()).bind("n", DkcNiveis->numNiv()).bind("t", NumTurma);
    preco.bind("a", CodAluno).bind("pl", PlanoAtual).exec();
    // A missing row counts as zero, so no price and a zero price are handled alike: the buttons go
    // off and the grid is hidden.
    const db::Money inteiro = preco.first() ? preco.value(0).asMoney() : db::Money();
    const bool temPreco = inteiro > db::Money();
    BtnOK->setEnabled(temPreco);
    BtnAlterarVencto->setEnabled(temPreco && periodoLirvane());
    PanBtnAlterarVencto->setVisible(temPreco && periodoLirvane());
    if (!temPreco) {
        StgTPM->hide();
        ui::Prompts::error(QStringLiteral("Valor das mensalidades não encontrado para este nível."));
        return;
    }
    // Every plan of the period admitting the course type, with its instalment value (cents rounded once).
    db::Query planos(conexao(), QStringLiteral(
        "SELECT Pla_Pgto, round(CAST(:v AS numeric) * (1 + coalesce(Per_Acr, 0) * 0.01) / Pla_Pgto, 2) AS Valor, iDiaVntLV "
        "FROM TbPlanoPgto WHERE Num_Per = :p AND Flg_TipCur LIKE '%' || :t || '%' AND Pla_Pgto > 0 ORDER BY Pla_Pgto"));
    // The whole price gets the plan's increase and is split by its number of instalments: 1200.00
    // with Per_Acr 5 in plan 4 gives 1200 * 1.05 / 4 = 315.00. A null Per_Acr counts as 0, and
    // Pla_Pgto > 0 keeps the division valid.
    planos.bind("v", inteiro.toVariant()).bind("p", periodo).bind("t", tipoCurso_).exec();
    struct Plano {
        int numero;
        qint64 valor;
        int dia;
    };
    QList<Plano> lista;
    while (planos.next())
        lista.append({planos.value(0).asInt(), planos.value(1).asMoney().cents(), planos.value(2).asInt()});
    if (lista.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Planos de pagamento não encontrados para este período."));
        if (PanNivel->isEnabled())
            DkcNiveis->setFocus();
        return;
    }
    // The statement orders by plan, so the last one has the most instalments and sets the width.
    // Three columns are fixed and instalment k goes in column k + 2: with a largest plan of 6
    // there are 9 columns, and the sixth instalment is in column 8.
    const int maximo = lista.last().numero;
    // While set, DescontoAlterado returns at once, so no discount is calculated on a half-built
    // grid.
    montando_ = true;
    StgTPM->clear();
    StgTPM->setRowCount(lista.size() + kPrimeiraLinha);
    StgTPM->setColumnCount(maximo + 3);
    auto celula = [this](int linha, int coluna, const QString& texto) { StgTPM->setItem(linha, coluna, new QTableWidgetItem(texto)); };
    celula(0, 0, QStringLiteral("Plano"));
    celula(1, 0, QStringLiteral("Pgto."));
    celula(0, 1, QStringLiteral(" Valor "));
    celula(1, 1, QStringLiteral("s/desc."));
    celula(0, 2, QStringLiteral(" Valor "));
    celula(1, 2, QStringLiteral("c/desc."));
    StgTPM->setColumnWidth(0, 45);
    StgTPM->setColumnWidth(1, 57);
    StgTPM->setColumnWidth(2, 57);
    for (int k = 1; k <= maximo; ++k) {
        celula(1, k + 2, QStringLiteral("   %1ª mens.").arg(k));
        StgTPM->setColumnWidth(k + 2, k == 1 ? 95 : 85);
    }
    // The ordering puts plan 1 first when it exists; only then is the first instalment column
    // marked as due at enrolment, in each row.
    const bool temPlanoUm = lista.first().numero == 1;
    // Plan numbers may have gaps, so rows are found through this map: plans 1, 3 and 6 sit in rows
    // 2, 3 and 4.
    QHash<int, int> linhaDoPlano;
    for (int i = 0; i < lista.size(); ++i) {
        const Plano& p = lista.at(i);
        const int linha = i + kPrimeiraLinha;
        linhaDoPlano.insert(p.numero, linha);
        celula(linha, 0, QStringLiteral("    %1").arg(p.numero));
        StgTPM->item(linha, 0)->setData(kValorDaCelula, p.numero);
        celula(linha, 1, numero(p.valor));
        // The undiscounted cents are the base of every discount calculation, so this item must
        // keep its data. Column 2 only starts with the same value and is replaced by
        // CalculaDescontos.
        StgTPM->item(linha, 1)->setData(kValorDaCelula, p.valor);
        celula(linha, 2, numero(p.valor));
        if (temPlanoUm)
            celula(linha, 3, QStringLiteral("Na Matrícula"));
        if (periodoLirvane()) {
            // From the month after the server's: a due day past the month's end is its last day.
            for (int k = 2; k <= p.numero; ++k) {
                // Counting from the first of the month keeps addMonths from shortening the day.
                // From 31 January with k = 2 and due day 30, mes is 1 February and the date
                // becomes the 28th, or the 29th in a leap year. A due day below 1 is taken as 1.
                const QDate mes = QDate(DataBase.year(), DataBase.month(), 1).addMonths(k - 1);
                const QDate vencimento(mes.year(), mes.month(), qMin(qMax(p.dia, 1), mes.daysInMonth()));
                celula(linha, k + 2, vencimento.toString(QStringLiteral("dd/MM/yyyy")));
            }
        }
    }
    if (!periodoLirvane()) {
        // The dates of the chosen set: columns 2 (PA) to 6 (A4) of the statement.
        db::Query datas(conexao(), QStringLiteral(
            "SELECT D.Pla_Pgto, D.Num_Par, D.Dat_Ven, D.Dat_Alt1, D.Dat_Alt2, D.Dat_Alt3, D.Dat_Alt4 FROM TbDatVen D "
            "JOIN TbPlanoPgto P ON P.Num_Per = D.Num_Per AND P.Pla_Pgto = D.Pla_Pgto "
            "WHERE D.Num_Per = :p AND P.Flg_TipCur LIKE '%' || :t || '%' AND D.Num_Par > 1 ORDER BY D.Pla_Pgto, D.Num_Par"));
        datas.bind("p", periodo).bind("t", tipoCurso_).exec();
        // With nothing current in the combo the index is -1, which qMax turns into the PA column.
        const int esquema = 2 + qMax(CbFlgDatVen->currentIndex(), 0);
        while (datas.next()) {
            // Dates of a plan that has no row, or of an instalment beyond the last column, are
            // skipped.
            const int linha = linhaDoPlano.value(datas.value(0).asInt(), -1);
            const int coluna = datas.value(1).asInt() + 2;
            if (linha >= 0 && coluna < StgTPM->columnCount())
                celula(linha, coluna, datas.value(esquema).isNull() ? kNaoInformado
                                                                   : datas.value(esquema).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    // The caller's current plan is selected again. In the LV period its own dates replace the
    // suggested ones: DatasVencto starts at the second instalment, so entry 0 goes to column 4.
    // Blank entries leave the suggestion in place.
    if (PlanoAtual > 0 && linhaDoPlano.contains(PlanoAtual)) {
        const int linha = linhaDoPlano.value(PlanoAtual);
        StgTPM->selectRow(linha);
        if (periodoLirvane())
            for (int k = 2; k <= PlanoAtual && k - 2 < DatasVencto.size(); ++k)
                if (!DatasVencto.at(k - 2).trimmed().isEmpty())
                    celula(linha, k + 2, DatasVencto.at(k - 2));
    } else {
        StgTPM->selectRow(kPrimeiraLinha);
    }
    montando_ = false;
    if (PnlDesconto->isEnabled() && EdtDesc->isEnabled())
        EdtDesc->setFocus();
    // Must come after the rows exist, since it reads the cents stored in column 1 and writes
    // column 2 and the total.
    CalculaDescontos();
}

bool TFrmConTPM::CalculaDescontos()
{
    // Without a grid there is nothing to refuse, so this counts as success; callers that need a
    // plan check the rows themselves.
    if (StgTPM->isHidden() || StgTPM->rowCount() <= kPrimeiraLinha)
        return true;
    const QList<QPair<QLineEdit*, QString>> edits{{EdtDescAdc1, QStringLiteral("1º desconto adicional inválido.")},
                                                  {EdtDescAdc2, QStringLiteral("2º desconto adicional inválido.")},
                                                  {EdtDescAdc3, QStringLiteral("3º desconto adicional inválido.")},
                                                  {EdtDesc, QStringLiteral("Desconto inválido.")}};
    QHash<QLineEdit*, double> valores;
    for (const auto& e : edits) {
        // An empty box counts as 0. The first bad entry shows its message and ends the method
        // before any value in the grid changes.
        double v = 0;
        if (!e.first->text().trimmed().isEmpty()) {
            if (!ValidaReal(e.first, e.second))
                return false;
            v = TextoParaReal(e.first->text());
            if (v < 0) {
                ui::Prompts::error(QStringLiteral("Valor não pode ser negativo."));
                e.first->setFocus();
                return false;
            }
        }
        valores.insert(e.first, v);
    }
    double total = 0;
    db::Query ff(conexao(), QStringLiteral("SELECT F.PER_DES FROM TBFF F WHERE F.COD_ALU = :a AND F.NUM_PER = :p AND "
                                           "F.COD_CUR = :c AND F.NUM_NIV = :n AND F.NUM_TUR = :t AND F.COD_BXA IS NULL "
                                           "ORDER BY F.PLA_PGTO, F.NUM_PAR"));
    ff.bind("a", CodAluno).bind("p", periodoGuardado()).bind("c", CodCurso).bind("n", NumNivel).bind("t", NumTurma).exec();
    // A positive PER_DES in the first matching TBFF row, by plan and instalment, takes the place
    // of the typed discounts, although the boxes have been checked by then.
    if (ff.first() && ff.value(0).asFloat() > 0) {
        total = ff.value(0).asFloat();
    } else {
        // Each discount applies to what the earlier ones left, so they are not added up: 10 and
        // then 5 give (1 - 0.95 * 0.90) * 100 = 14.5, not 15. A box of 0 leaves the total
        // unchanged, and the result is rounded at each step.
        for (QLineEdit* e : {EdtDesc, EdtDescAdc1, EdtDescAdc2, EdtDescAdc3})
            total = Arredonda2((1 - ((100 - valores.value(e)) * 0.01) * ((100 - total) * 0.01)) * 100);
    }
    DescontoTotal = total;
    // Boxes of at most 100 each cannot combine to more than 100, so a typed total gets here only
    // when some box is itself above 100.
    if (total > 100) {
        ui::Prompts::error(QStringLiteral("O total dos descontos não pode ser superior a 100%."));
        return false;
    }
    // The percentage becomes whole hundredths, 14.5 giving 1450, so the rest is integer
    // arithmetic. Each row starts again from the cents in column 1, so repeated calls do not pile
    // discounts up.
    const qint64 centesimos = std::llround(total * 100);
    for (int linha = kPrimeiraLinha; linha < StgTPM->rowCount(); ++linha)
        StgTPM->setItem(linha, 2, new QTableWidgetItem(numero(comDesconto(StgTPM->item(linha, 1)->data(kValorDaCelula).toLongLong(), centesimos))));
    EdtPerDesTot->setText(numero(centesimos));
    return true;
}

void TFrmConTPM::DescontoAlterado(QLineEdit* e, bool esvaziaRecusado)
{
    if (montando_ || StgTPM->isHidden())
        return;
    // CalculaDescontos has already shown its message when it returns false.
    if (!CalculaDescontos() && esvaziaRecusado) {
        // The table and the total follow the emptied box, as they follow a typed one.
        e->clear();
        CalculaDescontos();
        e->setFocus();
    }
}

int TFrmConTPM::linhaAtual() const
{
    const int linha = StgTPM->currentRow();
    // No current row (-1) or a click on the two heading rows falls back to the first plan. Callers
    // must still make sure that a plan row exists.
    return linha >= kPrimeiraLinha ? linha : kPrimeiraLinha;
}

void TFrmConTPM::Seleciona()
{
    // Recalculates first, so a discount still refused keeps the dialog open and column 2 matches
    // the boxes when its text is copied below.
    if (StgTPM->rowCount() <= kPrimeiraLinha || !CalculaDescontos())
        return;
    PnlDesconto->setEnabled(true);
    QList<double> descontos;
    for (QLineEdit* e : {EdtDesc, EdtDescAdc1, EdtDescAdc2, EdtDescAdc3}) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
        descontos << TextoParaReal(e->text());
    }
    Desconto = descontos.at(0);
    DescontoAdc1 = descontos.at(1);
    DescontoAdc2 = descontos.at(2);
    DescontoAdc3 = descontos.at(3);
    const int linha = linhaAtual();
    const QString plano = StgTPM->item(linha, 0)->text().trimmed();
    const bool semDesconto = Desconto == 0 && DescontoAdc1 == 0 && DescontoAdc2 == 0 && DescontoAdc3 == 0;
    // The summary pairs the plan number with the instalment text of column 1, or of column 2 when
    // some box holds a discount.
    DescTPM = semDesconto ? plano + QStringLiteral(" x ") + StgTPM->item(linha, 1)->text()
                          : plano + QStringLiteral(" x ") + StgTPM->item(linha, 2)->text() + QStringLiteral(" c/ Desc.");
    SiglaNivel = DkcNiveis->currentText();
    PlanoEscolhido = StgTPM->item(linha, 0)->data(kValorDaCelula).toInt();
    if (!periodoLirvane()) {
        // The code is the first two characters of the entry, from PA to A4, which is why the combo
        // texts must keep beginning with it.
        EsquemaVencto = CbFlgDatVen->currentText().left(2);
    } else {
        EsquemaVencto = QStringLiteral("PA");
        if (PlanoEscolhido >= 2) {
            DatasVencto.clear();
            // One entry for each instalment from the second on, the order MontaTabela reads them
            // back in: plan 3 gives two, from columns 4 and 5. A missing cell adds an empty text
            // so that later entries keep their position.
            for (int k = 2; k <= PlanoEscolhido; ++k)
                DatasVencto << (StgTPM->item(linha, k + 2) ? StgTPM->item(linha, k + 2)->text() : QString());
        }
    }
    Selecionou = true;
    accept();
}

void TFrmConTPM::BtnAlterarVenctoClick()
{
    const int linha = linhaAtual();
    const int plano = StgTPM->item(linha, 0) ? StgTPM->item(linha, 0)->data(kValorDaCelula).toInt() : 0;
    // The first instalment has no editable date, so a plan of 1 has nothing to change; a row
    // without a plan cell gives 0 and ends here too.
    if (plano <= 1) {
        ui::Prompts::information(QStringLiteral("Não há vencimentos para alterar no plano selecionado."));
        return;
    }
    QStringList datas;
    for (int k = 2; k <= plano; ++k)
        datas << (StgTPM->item(linha, k + 2) ? StgTPM->item(linha, k + 2)->text() : QString());
    TFrmDigDatVen dialogo(this);
    dialogo.Prepara(DkcNiveis->currentText(), plano, datas);
    if (ui::runModal(dialogo) == QDialog::Accepted && dialogo.Alterou) {
        // The new dates live only in the grid's cells until Seleciona copies them to DatasVencto;
        // rebuilding the table before that writes its own dates over them.
        for (int k = 2; k <= plano; ++k)
            StgTPM->setItem(linha, k + 2, new QTableWidgetItem(dialogo.Datas.value(k - 2)));
        ui::Prompts::information(QStringLiteral("Vencimentos do plano selecionado atualizados."));
    }
}

bool TFrmConTPM::nivelNoPacote() const
{
    // In PostgreSQL, pg_temp is the session's own temporary schema, so the package is visible to
    // this connection alone and ends with it. A level is identified by period, course and number;
    // the class plays no part.
    db::Query q(conexao(), QStringLiteral("SELECT Cod_Pac FROM pg_temp.TbPacMatTmp WHERE Num_Per = :p AND Cod_Cur = :c "
                                          "AND Num_Niv = :n"));
    q.bind("p", periodoGuardado()).bind("c", DkcNiveis->codCur()).bind("n", DkcNiveis->numNiv()).exec();
    return q.first();
}

// The level as package 1 of student 0, priced by the branch's group of the term and the price in force today.
void TFrmConTPM::BtnGravarPacClick()
{
    if (!DkcNiveis->temNivel() || StgTPM->isHidden() || StgTPM->rowCount() <= kPrimeiraLinha)
        return;
    const int linha = linhaAtual();
    const int plano = StgTPM->item(linha, 0)->data(kValorDaCelula).toInt();
    QString vencimentos = QStringLiteral("Na matrícula");
    // Column 4 is the second instalment and plano + 2 the last: plan 3 appends columns 4 and 5,
    // while plan 1 appends nothing.
    for (int coluna = 4; coluna <= plano + 2; ++coluna)
        vencimentos += QStringLiteral(" ; ") + (StgTPM->item(linha, coluna) ? StgTPM->item(linha, coluna)->text() : QString());
    try {
        // Checked before the insert, whose statement does not itself look for a row of the same
        // level.
        if (nivelNoPacote()) {
            ui::Prompts::error(QStringLiteral("Nível já está inserido no pacote. Consulte o pacote."));
            return;
        }
        // The group is looked up by branch and by the number that starts at the sixth character of
        // the period, which for a text shaped like 2024/1 is 1; what follows the fifth character
        // must therefore be numeric. Without a group 0 is used. The price date is the latest one
        // not after today, or 1900-01-01 when there is none.
        db::Query q(conexao(), QStringLiteral(R"(
INSERT INTO pg_temp.TbPacMatTmp (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Vencimentos)
SELECT 1, :p, :c, :n, :t, 0, g.Grp,
       coalesce((SELECT max(pr.Dat_VigIni) FROM TbPrecos pr
                  WHERE pr.Num_Per = :p AND pr.Cod_Cur = :c AND pr.Num_Niv = :n AND pr.Cod_Grp = g.Grp
                    AND pr.Dat_VigIni <= current_date), DATE '1900-01-01'),
       :pl, :v
  FROM (SELECT coalesce((SELECT gu.Cod_Grp FROM TbGrpUni gu
                          WHERE gu.Flg_Per = CAST(substr(CAST(:p AS text), 6) AS smallint)
                            AND gu.Sgl_Uni = (SELECT pa.Sgl_Uni FROM TbParametros pa LIMIT 1)
                          LIMIT 1), 0) AS Grp) g)"));
        q.bind("p", periodoGuardado()).bind("c", DkcNiveis->codCur()).bind("n", DkcNiveis->numNiv()).bind("t", NumTurma);
        // The list is cut to 170 characters. The opening text takes 12 and each date with its
        // separator 13, so twelve dates fit in 168 and a thirteenth would be cut.
        q.bind("pl", plano).bind("v", vencimentos.left(170)).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Rebuilding moves the selection back to PlanoAtual's row, or to the first plan when it has
    // none.
    MontaTabela();
    ui::Prompts::information(QStringLiteral("Nível inserido no pacote. Retorne à tela anterior e selecione outro período e "
                                            "nível para continuar a simulação do pacote."));
}

void TFrmConTPM::BtnExcluirPacClick()
{
    if (!DkcNiveis->temNivel())
        return;
    try {
        // Tested first so the user is told when there is nothing to remove; the DELETE alone would
        // succeed without touching a row. It uses the same three keys as nivelNoPacote.
        if (!nivelNoPacote()) {
            ui::Prompts::warning(QStringLiteral("Nível não está inserido no pacote. Consulte o pacote."));
            return;
        }
        db::Query q(conexao(), QStringLiteral("DELETE FROM pg_temp.TbPacMatTmp WHERE Num_Per = :p AND Cod_Cur = :c "
                                              "AND Num_Niv = :n"));
        q.bind("p", periodoGuardado()).bind("c", DkcNiveis->codCur()).bind("n", DkcNiveis->numNiv()).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    MontaTabela();
    ui::Prompts::information(QStringLiteral("Nível excluído do pacote."));
}

void TFrmConTPM::BtnPesqPacClick()
{
    TFrmOpePacMen pacote(this);
    // Origem is set before the dialog runs, since a form may read it while being shown, as this
    // one does with its own.
    pacote.Origem = QStringLiteral("CONTPM");
    pacote.setWindowTitle(QStringLiteral("CONSULTAR PACOTE DE MATRÍCULAS"));
    ui::runModal(pacote);
}

void TFrmConTPM::done(int resultado)
{
    // Both accept and reject pass through done, so the level query is closed however the dialog
    // ends; showEvent opens it again at the next showing.
    QryNiveis10->close();
    QDialog::done(resultado);
}
