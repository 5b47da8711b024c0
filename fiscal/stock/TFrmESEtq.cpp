/*
 * Runs one stock movement as a modal dialog, whose kind depends on a pair of places: origin and
 * destination. Prepara turns the pair into tipo_, which FormShow, ConfereCabecalho and Cabecalho
 * use to choose the fields shown, checked and sent. Products go from the editor line into the
 * grid, which serves as the working list until confirmation. BtnConfESClick then checks the
 * header, gets the receiver's authorization where goods change hands, and posts header and grid
 * together as JSON to a database function. A fiscal note, if the posting returns one, is issued
 * after the commit.
 */
#include "fiscal/stock/TFrmESEtq.h"

#include "core/data/Datas.h"
#include "core/data/Listas.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TDmOpePeriodo3.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TFrmConProd.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A product other than a set and what the origin holds of it ("G", "S", "P"; "C" a bulletin, "T" a teacher;
// "N" outside: nothing).
const char* const QryAchaProd = R"(
SELECT P.Cod_Prd, coalesce(P.Cod_Liv7d, ''), P.Dsc_NF, P.Flg_TipPrd,
       CASE :Ori WHEN 'G' THEN E.Qtd_SldGer WHEN 'S' THEN E.Qtd_SldSec WHEN 'P' THEN E.Qtd_SldPrp
                 WHEN 'C' THEN (SELECT B.Qtd_Sld FROM TbSaldoBCX B
                                 WHERE B.Cod_Prd = P.Cod_Prd AND B.Sgl_Uni = :Sgl_Uni AND B.Num_BCX = :Num_BCX)
                 WHEN 'T' THEN (SELECT T.Qtd_Sld FROM TbSaldoPro T WHERE T.Cod_Prd = P.Cod_Prd AND T.Cod_Pro = :Cod_Pro)
                 ELSE 0 END AS Qtd
  FROM TbProdutos P
  LEFT JOIN TbSaldoEtq E ON E.Cod_Prd = P.Cod_Prd
 WHERE P.Cod_Prd = :Cod_Prd AND P.Flg_TipPrd <> 'C')";

// What a bulletin ("C") or a teacher holds, with a positive balance.
const char* const QrySldProCxa = R"(
SELECT P.Cod_Prd, coalesce(P.Cod_Liv7d, ''), P.Flg_TipPrd, S.Qtd_Sld, P.Dsc_NF
  FROM (SELECT B.Cod_Prd, B.Qtd_Sld FROM TbSaldoBCX B
         WHERE :Tipo = 'C' AND B.Sgl_Uni = :Sgl_Uni AND B.Num_BCX = :Num_BCX
        UNION ALL
        SELECT T.Cod_Prd, T.Qtd_Sld FROM TbSaldoPro T WHERE :Tipo <> 'C' AND T.Cod_Pro = :Cod_Pro) S
  JOIN TbProdutos P ON P.Cod_Prd = S.Cod_Prd
 WHERE S.Qtd_Sld > 0
 ORDER BY P.Cod_Prd)";

// The branch's open bulletins and their operators.
const char* const QryCxaAb = R"(
SELECT B.Num_BCX, U.Nom_Usu, B.Cod_Usu FROM TbBCX B JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE B.Sgl_Uni = :Sgl_Uni AND B.Flg_Sta = 'A' ORDER BY B.Num_BCX)";

// Yields an empty string when the code is unknown or the user is not active, so the receiver field
// then stays blank instead of naming someone who has left.
QString NomeUsuario(int codUsu)
{
    db::Query q(conexao(), "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = :Cod_Usu AND Flg_Sit = 'A'");
    q.bind("Cod_Usu", codUsu).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

// Short names for the transfer titles. Whatever is not 0, 1 or 2 reads as the bulletin, which
// holds because FormShow uses it for internal and bulletin movements, not for teacher or outside
// ones.
QString Curto(int local)
{
    switch (local) {
    case 0: return QStringLiteral("GERAL");
    case 1: return QStringLiteral("SEC");
    case 2: return QStringLiteral("CONSUMO PRÓPRIO");
    default: return QStringLiteral("CAIXA");
    }
}

// The grid's columns.
enum { Liv7d, Livro, Outros, Qtd, Descricao, Preco };
// A row's quantity and purchase price are kept in their cells beside what the cells show.
constexpr int kValorDaLinha = Qt::UserRole;

}  // namespace

namespace estoque {

// The letter a stock has in the queries and in the posted rows. Places without a stock column of
// their own (bulletin, teacher, outside) give an empty string, which wwDlcProdutoExit replaces by
// its own letter and Linhas passes on as it is.
QString Letra(int local)
{
    switch (local) {
    case 0: return QStringLiteral("G");
    case 1: return QStringLiteral("S");
    case 2: return QStringLiteral("P");
    default: return {};
    }
}

// Written in the case the refusal message needs after "pelo estoque"; FormShow puts it in upper
// case for the titles. Places above 4 give an empty string.
QString NomeLongo(int local)
{
    switch (local) {
    case 0: return QStringLiteral("Geral");
    case 1: return QStringLiteral("Secretaria");
    case 2: return QStringLiteral("para Consumo Próprio");
    case 3: return QStringLiteral("CAIXA");
    case 4: return QStringLiteral("PROFESSOR");
    default: return {};
    }
}

// The user in charge of a stock, taken from the session. Zero means the place has no fixed keeper,
// and Prepara tests for it before looking up a receiver's name.
int Responsavel(int local)
{
    switch (local) {
    case 0: return sessao().Cod_UsuGer;
    case 1: return sessao().Cod_UsuSec;
    case 2: return sessao().Cod_UsuPrp;
    default: return 0;
    }
}

}  // namespace estoque

// The title set here is provisional: the movement is not known until Prepara runs, and FormShow
// then replaces the title.
TFrmESEtq::TFrmESEtq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmESEtq"));
    setWindowTitle(QStringLiteral("ENTRADA DE ESTOQUE PARA REVENDA - GERAL"));
    MontaTela();
}

// Creates the fields of all kinds of movement at once; FormShow later hides those the chosen one
// does not use. The radio buttons share the dialog as parent, so Qt treats them as a single
// exclusive group: the two questions they answer must not be on screen together, or a choice in
// one would clear the other.
void TFrmESEtq::MontaTela()
{
    // Names each widget after its member and returns it with its own type, so creation, naming and
    // assignment fit in one expression.
    const auto cria = [this](auto* w, const char* nome) {
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    };
    auto* layout = new QVBoxLayout(this);
    cabecalho_ = new QFormLayout;
    QFormLayout* cabecalho = cabecalho_;
    EdtNumNF = cria(new QLineEdit(this), "EdtNumNF");
    wwDlcDatNF = cria(new QLineEdit(this), "wwDlcDatNF");
    wwDlcDatNF->setInputMask(QStringLiteral("99/99/9999"));
    RbtSim = cria(new QRadioButton(QStringLiteral("Sim"), this), "RbtSim");
    RbtNao = cria(new QRadioButton(QStringLiteral("Não"), this), "RbtNao");
    EdtNumCont = cria(new QLineEdit(this), "EdtNumCont");
    auto* nf = new QHBoxLayout;
    nf->addWidget(EdtNumNF);
    nf->addWidget(new QLabel(QStringLiteral("Data :"), this));
    nf->addWidget(wwDlcDatNF);
    nf->addWidget(new QLabel(QStringLiteral("Vai utilizá-lo?"), this));
    nf->addWidget(RbtSim);
    nf->addWidget(RbtNao);
    nf->addWidget(EdtNumCont);
    cabecalho->addRow(QStringLiteral("Nº NF :"), nf);
    RbtDevol = cria(new QRadioButton(QStringLiteral("Devolução"), this), "RbtDevol");
    RbtTransf = cria(new QRadioButton(QStringLiteral("Transferência"), this), "RbtTransf");
    RbtEstorno = cria(new QRadioButton(QStringLiteral("Estorno"), this), "RbtEstorno");
    DkcUnidade = cria(new QComboBox(this), "DkcUnidade");
    EdtNFSai = cria(new QLineEdit(this), "EdtNFSai");
    auto* saida = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RbtDevol, RbtTransf, DkcUnidade, RbtEstorno, EdtNFSai})
        saida->addWidget(w);
    cabecalho->addRow(QStringLiteral("Tipo de Saída :"), saida);
    EdtNumBCX = cria(new QLineEdit(this), "EdtNumBCX");
    EdtNumBCX->setReadOnly(true);
    DkcNumBCX = cria(new QComboBox(this), "DkcNumBCX");
    auto* bcx = new QHBoxLayout;
    bcx->addWidget(EdtNumBCX);
    bcx->addWidget(DkcNumBCX);
    lblBcx_ = new QLabel(QStringLiteral("Nº BCX :"), this);
    cabecalho->addRow(lblBcx_, bcx);
    wwDlcProfessor = cria(new QLineEdit(this), "wwDlcProfessor");
    wwDlcProfessor->setReadOnly(true);
    BtnPesquisarProfessor = cria(new QPushButton(QStringLiteral("..."), this), "BtnPesquisarProfessor");
    auto* professor = new QHBoxLayout;
    professor->addWidget(wwDlcProfessor);
    professor->addWidget(BtnPesquisarProfessor);
    cabecalho->addRow(QStringLiteral("Professor :"), professor);
    EdtNomUsu = cria(new QLineEdit(this), "EdtNomUsu");
    EdtNomUsu->setReadOnly(true);
    EdtSnhUsu = cria(new QLineEdit(this), "EdtSnhUsu");
    EdtSnhUsu->setEchoMode(QLineEdit::Password);
    auto* usuario = new QHBoxLayout;
    usuario->addWidget(EdtNomUsu);
    usuario->addWidget(new QLabel(QStringLiteral("Senha :"), this));
    usuario->addWidget(EdtSnhUsu);
    cabecalho->addRow(QStringLiteral("Recebedor :"), usuario);
    layout->addLayout(cabecalho);

    auto* editor = new QHBoxLayout;
    wwDlcProduto = cria(new QLineEdit(this), "wwDlcProduto");
    wwDlcProduto->setMaxLength(9);
    BtnPesquisarProduto = cria(new QPushButton(QStringLiteral("..."), this), "BtnPesquisarProduto");
    SpeQtdPrd = cria(new QSpinBox(this), "SpeQtdPrd");
    SpeQtdPrd->setRange(-1, 999999);
    EdtDscNF = cria(new QLineEdit(this), "EdtDscNF");
    EdtDscNF->setReadOnly(true);
    EdtPrcCmp = cria(new QLineEdit(this), "EdtPrcCmp");
    LblDisponivel = cria(new QLabel(this), "LblDisponivel");
    lblPreco_ = new QLabel(QStringLiteral("Preço de Compra :"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("Produto :"), this), wwDlcProduto,
                                                      BtnPesquisarProduto, new QLabel(QStringLiteral("Qtde :"), this),
                                                      SpeQtdPrd, EdtDscNF, lblPreco_, EdtPrcCmp, LblDisponivel})
        editor->addWidget(w);
    layout->addLayout(editor);
    auto* botoes = new QHBoxLayout;
    BtnConfirmar = cria(new QPushButton(QStringLiteral("CON&FIRMAR"), this), "BtnConfirmar");
    BtnCancelar = cria(new QPushButton(QStringLiteral("&CANCELAR"), this), "BtnCancelar");
    BtnLimpar = cria(new QPushButton(QStringLiteral("&NOVO"), this), "BtnLimpar");
    BtnExcluir = cria(new QPushButton(QStringLiteral("E&XCLUIR"), this), "BtnExcluir");
    for (QPushButton* b : {BtnConfirmar, BtnCancelar, BtnLimpar, BtnExcluir})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    StgProdutos = cria(new QTableWidget(0, 6, this), "StgProdutos");
    StgProdutos->setHorizontalHeaderLabels({QStringLiteral("Cód. Livro 7 dígitos"), QStringLiteral("Cód. Livro 9 caracteres"),
                                            QStringLiteral("Cód. Outros Produtos"), QStringLiteral("Qtd"),
                                            QStringLiteral("Descrição"), QStringLiteral("Preço de Compra")});
    StgProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    StgProdutos->verticalHeader()->hide();
    ui::AjustaColunas(*StgProdutos);
    layout->addWidget(StgProdutos, 1);
    BtnConfES = cria(new QPushButton(this), "BtnConfES");
    BtnConfES->setEnabled(false);
    layout->addWidget(BtnConfES, 0, Qt::AlignHCenter);

    // Leaving the code field looks the product up, except on the way to the cancel or new button:
    // those replace what is in the editor, and a lookup first could raise an error about a code
    // being abandoned.
    connect(wwDlcProduto, &QLineEdit::editingFinished, this, [this] {
        if (!BtnCancelar->hasFocus() && !BtnLimpar->hasFocus())
            wwDlcProdutoExit();
    });
    connect(BtnPesquisarProduto, &QPushButton::clicked, this, [this] {
        TFrmConProd pesquisa(this);
        if (ui::runModal(pesquisa) == QDialog::Accepted && !pesquisa.CodPrd.isEmpty()) {
            // setText does not emit editingFinished, so the lookup has to be called by hand after
            // a pick from the search window.
            wwDlcProduto->setText(pesquisa.CodPrd);
            wwDlcProdutoExit();
        }
    });
    // Keeps the quantity between zero and what the origin holds. The range admits -1 so that a
    // step below zero arrives here and goes back to 0; with 5 available, 8 becomes 5. Goods from
    // outside (origin 5) have no balance to respect, so they get no upper limit.
    connect(SpeQtdPrd, &QSpinBox::valueChanged, this, [this](int v) {
        if (v < 0)
            SpeQtdPrd->setValue(0);
        else if (origem_ != 5 && v > disponivel_)
            SpeQtdPrd->setValue(disponivel_);
    });
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmESEtq::BtnConfirmarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmESEtq::BtnExcluirClick);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmESEtq::Limpa);
    // Undoes unconfirmed edits by reading the row again from the grid. With no row being edited it
    // falls back to the first, and on an empty grid CarregaLinha just clears the editor.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { CarregaLinha(linhaEditada_ >= 0 ? linhaEditada_ : 0); });
    connect(StgProdutos, &QTableWidget::cellClicked, this, [this](int linha, int) { CarregaLinha(linha); });
    connect(BtnConfES, &QPushButton::clicked, this, &TFrmESEtq::BtnConfESClick);
    connect(RbtSim, &QRadioButton::clicked, this, [this] { EdtNumCont->setEnabled(true); });
    connect(RbtNao, &QRadioButton::clicked, this, [this] {
        EdtNumCont->clear();
        EdtNumCont->setEnabled(false);
    });
    // Each exit type owns at most one extra field: a branch for a transfer, a note number for a
    // reversal. Changing type empties the field that no longer applies, so a value left from an
    // earlier choice does not stay on screen.
    for (QRadioButton* r : {RbtDevol, RbtTransf, RbtEstorno})
        connect(r, &QRadioButton::clicked, this, [this] {
            DkcUnidade->setEnabled(RbtTransf->isChecked());
            if (!RbtTransf->isChecked())
                DkcUnidade->setCurrentIndex(-1);
            EdtNFSai->setEnabled(RbtEstorno->isChecked());
            if (RbtEstorno->isChecked())
                EdtNFSai->setFocus();
            else
                EdtNFSai->clear();
        });
    // activated answers to the user's choice alone, so filling the list and resetting its index in
    // FormShow do not pass through EscolheBcx.
    connect(DkcNumBCX, &QComboBox::activated, this, &TFrmESEtq::EscolheBcx);
    connect(BtnPesquisarProfessor, &QPushButton::clicked, this, [this] {
        TFrmConPro pesquisa(this);
        pesquisa.TipoPesquisa = 0;
        // Positions 1 and 3 of the returned values are read, hence the demand for more than three
        // before touching them.
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.ObjTelaPro.Valores.size() > 3)
            DefineProfessor(pesquisa.ObjTelaPro.Valores.at(1).toInt(), pesquisa.ObjTelaPro.Valores.at(3).toString().trimmed());
    });
    resize(980, 600);
}

// Must run before the dialog is shown, and once per dialog, since FormShow appends to the combo
// boxes without emptying them. Returns false, after telling the user why, when the movement may
// not start; the caller must not open the window then.
bool TFrmESEtq::Prepara(int origem, int destino)
{
    origem_ = origem;
    destino_ = destino;
    // Places 0 to 2 are the stocks kept in the balance table. A movement between two of them is a
    // transfer "T"; otherwise leaving one is an exit "S" and the rest are entries "E". So 0 to 1
    // gives "T", 1 to 5 gives "S" and 4 to 0 gives "E".
    const bool interna = [](int l) { return l >= 0 && l <= 2; }(origem) && destino >= 0 && destino <= 2;
    tipMov_ = interna ? QStringLiteral("T") : origem <= 2 ? QStringLiteral("S") : QStringLiteral("E");
    // The order of the tests matters: 2 to 6 must be caught first, or it would fall through to 4
    // and be handled as a teacher's loan. Traced: 5 to 0 gives 0 (entry), 0 to 5 gives 1 (exit), 0
    // to 1 gives 2 (internal transfer), 1 to 3 gives 3 (bulletin), 1 to 4 gives 4 (teacher).
    tipo_ = origem == 2 && destino == 6 ? 5
            : (origem == 5 || destino == 5) ? (tipMov_ == "E" ? 0 : 1)
            : tipMov_ == "T" ? 2
            : (origem == 3 || destino == 3) ? 3
                                            : 4;
    // The user who may open it and the stock named in the refusal.
    int local = origem;
    // In an entry and in a teacher's return the origin has no keeper, so the one who answers for
    // the movement is the keeper of the stock receiving the goods.
    if (tipo_ == 0 || (tipo_ == 4 && origem == 4))
        local = destino;
    // A bulletin has no fixed keeper either, so comparing with Responsavel would refuse everybody.
    // Its condition comes further down instead: the session's user needs an open bulletin of their
    // own.
    const bool livre = tipo_ == 3 && origem == 3;
    if (sessao().Flg_Etq == "D" && !livre && estoque::Responsavel(local) != sessao().Cod_Usu) {
        ui::Prompts::error("Acesso permitido somente ao responsável pelo estoque " + estoque::NomeLongo(local) + ".");
        return false;
    }
    try {
        if (origem == 3) {
            TdmCaixa& dm = TdmCaixa::instance();
            if (!dm.AchaBcxAberto(sessao().Cod_Usu)) {
                ui::Prompts::error(QStringLiteral("Você não possui um caixa aberto."));
                return false;
            }
            // Set before CarregaRetidos, whose query binds numBcx_. The same number goes into the
            // posted header later.
            numBcx_ = dm.NumBcxAtual;
            EdtNumBCX->setText(QString::number(numBcx_));
            if (!CarregaRetidos()) {
                ui::Prompts::error(QStringLiteral("Não existem produtos no caixa."));
                return false;
            }
        }
        // The receiver is normally the keeper of the destination. Teacher movements are left out
        // because there the name is the teacher's, in a return as well as in a loan, and
        // DefineProfessor fills it once one is picked. For a destination bulletin EscolheBcx does
        // it.
        if (estoque::Responsavel(destino) != 0 && tipo_ != 4)
            EdtNomUsu->setText(NomeUsuario(estoque::Responsavel(destino)));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    FormShow();
    return true;
}

// True says the window was opened, not that the movement was posted: the dialog's own result is
// not looked at.
bool TFrmESEtq::AbreMovimento(int origem, int destino)
{
    if (!Prepara(origem, destino))
        return false;
    ui::runModal(*this);
    return true;
}

// Fits the window to tipo_, origem_ and destino_, so these must be set first. Visibility is
// settled before EscondeLinhasSemCampos, which decides from it which header rows stay.
void TFrmESEtq::FormShow()
{
    const bool entrada = tipo_ == 0;
    // Kinds in which the goods pass to another person's care, who must type a password. They are
    // the same three for which BtnConfESClick asks for an authorization, and the two lists have to
    // stay in step.
    const bool comRecebedor = tipo_ == 2 || tipo_ == 3 || tipo_ == 4;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtNumNF, wwDlcDatNF, RbtSim, RbtNao, EdtNumCont, lblPreco_, EdtPrcCmp})
        w->setVisible(entrada);
    for (QWidget* w : std::initializer_list<QWidget*>{RbtDevol, RbtTransf, RbtEstorno, DkcUnidade, EdtNFSai})
        w->setVisible(tipo_ == 1);
    EdtNumBCX->setVisible(tipo_ == 3);
    DkcNumBCX->setVisible(tipo_ == 3 && destino_ == 3);
    wwDlcProfessor->setVisible(tipo_ == 4);
    BtnPesquisarProfessor->setVisible(tipo_ == 4);
    EdtNomUsu->setVisible(comRecebedor);
    EdtSnhUsu->setVisible(comRecebedor);
    EscondeLinhasSemCampos();
    if (destino_ == 3)
        lblBcx_->setText(QStringLiteral("Transferir para Caixa Nº BCX :"));
    EdtNumCont->setEnabled(false);
    DkcUnidade->setEnabled(false);
    EdtNFSai->setEnabled(false);
    // Titles keep the same stock on the left and turn the arrow instead. 0 to 1 reads "GERAL ->
    // SEC" and 1 to 0 reads "GERAL <- SEC"; 1 to 3 reads "SEC -> CAIXA" and 3 to 1 reads "SEC <-
    // CAIXA".
    const auto transferencia = [this] {
        const bool esquerda = origem_ == 0 || (origem_ == 1 && destino_ != 0);
        const int e = esquerda ? origem_ : destino_;
        const int d = esquerda ? destino_ : origem_;
        return "TRANSFERIR ESTOQUE " + Curto(e) + (esquerda ? " -> " : " <- ") + Curto(d);
    };
    switch (tipo_) {
    case 0:
        BtnConfES->setText(QStringLiteral("CONFIRMA &ENTRADA DE PRODUTOS"));
        setWindowTitle("ENTRADA DE ESTOQUE PARA REVENDA - " + estoque::NomeLongo(destino_).toUpper());
        // setChecked does not emit clicked, so the handler that disables the control number does
        // not run here; that field was already disabled above.
        RbtNao->setChecked(true);
        break;
    case 1:
        BtnConfES->setText(QStringLiteral("CONFIRMA &SAÍDA DE PRODUTOS"));
        setWindowTitle("SAÍDA DE ESTOQUE PARA REVENDA - " + estoque::NomeLongo(origem_).toUpper());
        try {
            DkcUnidade->addItems(TDmOpePeriodo3::QryUnidades(sessao().Sgl_Uni));
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
        // Adding items to an empty combo box selects the first one. Clearing the selection forces
        // a deliberate choice, and ConfereCabecalho relies on the negative index to notice that no
        // branch was picked.
        DkcUnidade->setCurrentIndex(-1);
        // Reversing a note is a right of its own, granted by user group; without it the option is
        // shown but cannot be chosen.
        RbtEstorno->setEnabled(TemAcesso(QStringLiteral("EstornoEtq"), sessao().Cod_Grp));
        break;
    case 5:
        BtnConfES->setText(QStringLiteral("CONFIRMA &BAIXA POR IMPRESTÁVEL"));
        setWindowTitle(QStringLiteral("BAIXA POR IMPRESTÁVEL"));
        break;
    case 2:
    case 3:
        BtnConfES->setText(QStringLiteral("CONFIRMA &TRANSFERÊNCIA"));
        setWindowTitle(transferencia());
        if (destino_ == 3) {
            try {
                db::Query q(conexao(), QryCxaAb);
                q.bind("Sgl_Uni", sessao().Sgl_Uni).exec();
                while (q.next())
                    DkcNumBCX->addItem(q.value(0).asString() + " - " + q.value(1).asString().trimmed(), q.value(0).asInt());
            } catch (const db::DbError& e) {
                erros::Mostra(e);
            }
            // Leaves no bulletin preselected, so that the first one listed is not taken for a
            // choice while numBcx_ has not been set by EscolheBcx.
            DkcNumBCX->setCurrentIndex(-1);
        }
        break;
    default:
        BtnConfES->setText(origem_ == 4 ? QStringLiteral("CONFIRMA &DEVOLUÇÃO") : QStringLiteral("CONFIRMA &EMPRÉSTIMO"));
        setWindowTitle(origem_ == 4 ? QStringLiteral("RECEBER DEVOLUÇÃO DO PROFESSOR")
                                    : QStringLiteral("FAZER EMPRÉSTIMO AO PROFESSOR"));
    }
}

// A header row whose fields this movement does not use goes with its caption.
void TFrmESEtq::EscondeLinhasSemCampos()
{
    for (int linha = 0; linha < cabecalho_->rowCount(); ++linha) {
        // The test is isHidden and not isVisible, because the window is not on screen yet and
        // nothing in it would count as visible. Labels are skipped: FormShow does not hide the
        // inner ones such as "Senha :", and they would keep an otherwise empty row in place.
        const QLayout* campos = cabecalho_->itemAt(linha, QFormLayout::FieldRole)->layout();
        bool usada = false;
        for (int i = 0; campos && i < campos->count(); ++i)
            if (const QWidget* w = campos->itemAt(i)->widget(); w && !qobject_cast<const QLabel*>(w) && !w->isHidden())
                usada = true;
        cabecalho_->setRowVisible(linha, usada);
    }
}

// Fills the grid with all that the bulletin or teacher still holds, as a first proposal the user
// can trim. It replaces the rows already there, needs numBcx_ or codPro_ set beforehand, and lets
// database errors reach the caller. False means there is nothing to give back.
bool TFrmESEtq::CarregaRetidos()
{
    StgProdutos->setRowCount(0);
    db::Query q(conexao(), QrySldProCxa);
    q.bind("Tipo", origem_ == 3 ? QStringLiteral("C") : QStringLiteral("T"))
        .bind("Sgl_Uni", sessao().Sgl_Uni)
        .bind("Num_BCX", numBcx_)
        .bind("Cod_Pro", codPro_)
        .exec();
    while (q.next())
        AcrescentaLinha(q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asInt(),
                        q.value(4).asString(), {});
    BtnConfES->setEnabled(StgProdutos->rowCount() > 0);
    return StgProdutos->rowCount() > 0;
}

// Another teacher empties the grid, because rows gathered for one must not be posted for the next.
// In a return, picking the same teacher again also starts over, since CarregaRetidos reloads the
// list.
void TFrmESEtq::DefineProfessor(int codPro, const QString& nomHor)
{
    if (codPro != codPro_)
        StgProdutos->setRowCount(0);
    // Has to precede CarregaRetidos, which binds codPro_ to find what this teacher holds.
    codPro_ = codPro;
    wwDlcProfessor->setText(nomHor);
    try {
        db::Query q(conexao(), "SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Pro = :Cod_Pro AND Flg_Sit = 'A'");
        q.bind("Cod_Pro", codPro).exec();
        EdtNomUsu->setText(q.first() ? q.value(0).asString().trimmed() : QString());
        if (origem_ == 4 && !CarregaRetidos())
            ui::Prompts::error(QStringLiteral("Não existem produtos a devolver."));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Rows chosen for one bulletin are dropped when another is picked; choosing the same one again
// keeps them.
void TFrmESEtq::EscolheBcx(int indice)
{
    if (indice < 0)
        return;
    const int numero = DkcNumBCX->itemData(indice).toInt();
    if (numero != numBcx_)
        StgProdutos->setRowCount(0);
    numBcx_ = numero;
    EdtNumBCX->setText(QString::number(numero));
    // Takes everything after the first separator, so a name that itself contains " - " survives:
    // "12 - X - Y" gives "X - Y". This name is the one the password is checked against.
    EdtNomUsu->setText(DkcNumBCX->itemText(indice).section(" - ", 1));
}

// A code sits in either the book or the other-products column and the opposite cell is blank, so
// both are compared. The code must not be empty: it would match the first row through its blank
// cell.
int TFrmESEtq::LinhaDoProduto(const QString& codPrd) const
{
    for (int i = 0; i < StgProdutos->rowCount(); ++i) {
        const QString livro = StgProdutos->item(i, Livro) ? StgProdutos->item(i, Livro)->text() : QString();
        const QString outro = StgProdutos->item(i, Outros) ? StgProdutos->item(i, Outros)->text() : QString();
        if (livro == codPrd || outro == codPrd)
            return i;
    }
    return -1;
}

// Keeps one row per product. Confirming a product again replaces its quantity instead of adding to
// it: 3 and then 5 leaves a single row of 5.
void TFrmESEtq::AcrescentaLinha(const QString& codPrd, const QString& liv7d, const QString& tipPrd, int qtd,
                                const QString& dsc, std::optional<db::Money> prc)
{
    int i = LinhaDoProduto(codPrd);
    if (i < 0) {
        i = StgProdutos->rowCount();
        StgProdutos->insertRow(i);
    }
    // Types "L" and "E" put the code in the book column, the others in the next one. CarregaLinha
    // and Linhas read the code back by the same rule: book column first, the other when that is
    // blank.
    const bool livro = tipPrd == "L" || tipPrd == "E";
    const QStringList valores{liv7d, livro ? codPrd : QString(), livro ? QString() : codPrd, QString::number(qtd), dsc,
                              prc ? FormataValor(*prc) : QString()};
    for (int c = 0; c < valores.size(); ++c)
        StgProdutos->setItem(i, c, new QTableWidgetItem(valores.at(c)));
    // Later steps read the number from this role and not from the displayed text, so formatting
    // the cell differently does not affect what is posted.
    StgProdutos->item(i, Qtd)->setData(kValorDaLinha, qtd);
    if (prc)
        StgProdutos->item(i, Preco)->setData(kValorDaLinha, prc->toVariant());
}

// Loads the typed product into the editor: its description, what the origin holds of it, and the
// quantity and price of its grid row if it has one. An empty code does nothing. Type and 7-digit
// code travel as properties of EdtDscNF, from where BtnConfirmarClick takes them.
void TFrmESEtq::wwDlcProdutoExit()
{
    const QString codigo = wwDlcProduto->text().trimmed().toUpper();
    if (codigo.isEmpty())
        return;
    try {
        db::Query q(conexao(), QryAchaProd);
        // Selects the branch of the query's CASE: bulletin, teacher, the letter of a stock, or "N"
        // when the origin has none, as with goods from outside.
        const QString ori = origem_ == 3 ? QStringLiteral("C") : origem_ == 4 ? QStringLiteral("T")
                                                                              : estoque::Letra(origem_).isEmpty() ? "N"
                                                                                                                  : estoque::Letra(origem_);
        q.bind("Ori", ori).bind("Sgl_Uni", sessao().Sgl_Uni).bind("Num_BCX", numBcx_).bind("Cod_Pro", codPro_)
            .bind("Cod_Prd", codigo).exec();
        // Sets, which the query leaves out, end up here just like unknown codes. Clearing the
        // description matters, because BtnConfirmarClick takes an empty one to mean that no
        // product is loaded.
        if (!q.first()) {
            ui::Prompts::error(QStringLiteral("Produto inexistente."));
            if (const int linha = LinhaDoProduto(codigo); linha >= 0)
                StgProdutos->removeRow(linha);
            EdtDscNF->clear();
            SpeQtdPrd->setValue(0);
            wwDlcProduto->setFocus();
            return;
        }
        // Assigned before the quantity, whose change handler cuts at this value. If a row holds 4
        // and the origin now has 3, the editor shows 3 while the grid keeps 4 until the user
        // confirms.
        disponivel_ = q.value(4).asInt();
        // A null balance means the origin has no record of the product, and is shown as blank to
        // tell it from a recorded zero.
        LblDisponivel->setText(q.value(4).isNull() ? QString() : QString::number(disponivel_));
        EdtDscNF->setText(q.value(2).asString());
        EdtDscNF->setProperty("Cod_Liv7d", q.value(1).asString());
        EdtDscNF->setProperty("Flg_TipPrd", q.value(3).asString());
        const int linha = LinhaDoProduto(codigo);
        linhaEditada_ = linha;
        SpeQtdPrd->setValue(linha >= 0 ? StgProdutos->item(linha, Qtd)->data(kValorDaLinha).toInt() : 0);
        const QVariant preco = linha >= 0 ? StgProdutos->item(linha, Preco)->data(kValorDaLinha) : QVariant();
        EdtPrcCmp->setText(preco.isValid() ? FormataValor(db::Money::fromVariant(preco)) : QString());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Moves the editor's product into the grid; nothing reaches the database yet. A missing product or
// a zero quantity is ignored without a message, while an entry with an unreadable price is
// refused, so that entry rows confirmed here carry a price for Linhas to read.
void TFrmESEtq::BtnConfirmarClick()
{
    const QString codigo = wwDlcProduto->text().trimmed().toUpper();
    if (codigo.isEmpty() || EdtDscNF->text().isEmpty())
        return;
    std::optional<db::Money> preco;
    if (tipo_ == 0) {
        preco = LeValor(EdtPrcCmp->text());
        if (!preco) {
            ui::Prompts::error(QStringLiteral("Preço de compra inválido."));
            EdtPrcCmp->setFocus();
            return;
        }
    }
    if (SpeQtdPrd->value() == 0)
        return;
    AcrescentaLinha(codigo, EdtDscNF->property("Cod_Liv7d").toString(), EdtDscNF->property("Flg_TipPrd").toString(),
                    SpeQtdPrd->value(), EdtDscNF->text(), preco);
    // Searched again because the row may just have been added at the end; excluding and cancelling
    // act on this index.
    linhaEditada_ = LinhaDoProduto(codigo);
    StgProdutos->selectRow(linhaEditada_);
    BtnConfES->setEnabled(true);
}

// Removes the row loaded in the editor or, failing that, the grid's current one, and then loads
// the first remaining row.
void TFrmESEtq::BtnExcluirClick()
{
    const int linha = linhaEditada_ >= 0 ? linhaEditada_ : StgProdutos->currentRow();
    if (linha < 0)
        return;
    StgProdutos->removeRow(linha);
    BtnConfES->setEnabled(StgProdutos->rowCount() > 0);
    // After a removal the rows below move up and the old index would point at another product, so
    // it is forgotten before CarregaLinha sets a new one.
    linhaEditada_ = -1;
    CarregaLinha(0);
}

void TFrmESEtq::Limpa()
{
    linhaEditada_ = -1;
    wwDlcProduto->clear();
    SpeQtdPrd->setValue(0);
    disponivel_ = 0;
    LblDisponivel->clear();
    EdtDscNF->clear();
    EdtPrcCmp->clear();
}

// Goes through the normal lookup instead of copying the cells, so the available balance is read
// afresh. An index outside the grid clears the editor, which covers the empty grid after an
// exclusion.
void TFrmESEtq::CarregaLinha(int linha)
{
    if (linha < 0 || linha >= StgProdutos->rowCount()) {
        Limpa();
        return;
    }
    const QString livro = StgProdutos->item(linha, Livro)->text();
    wwDlcProduto->setText(livro.isEmpty() ? StgProdutos->item(linha, Outros)->text() : livro);
    wwDlcProdutoExit();
}

// Checks just the header fields of the current movement, stopping at the first problem. Cabecalho
// converts the same fields without testing them again, so it must run after this has returned
// true.
bool TFrmESEtq::ConfereCabecalho()
{
    bool ok = false;
    if (tipo_ == 0) {
        if (!RbtSim->isChecked() && !RbtNao->isChecked()) {
            ui::Prompts::error(QStringLiteral("Informe se utilizará ou não o Nº de Controle."));
            return false;
        }
        EdtNumNF->text().trimmed().toInt(&ok);
        if (!ok) {
            ui::Prompts::error(QStringLiteral("Número da Nota Inválido!"));
            EdtNumNF->setFocus();
            return false;
        }
        if (!QDate::fromString(wwDlcDatNF->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
            ui::Prompts::error(QStringLiteral("Data inválida."));
            wwDlcDatNF->setFocus();
            return false;
        }
        // The comma makes the conversion run first and then yields its outcome through ok. An
        // empty text or one like "12A" is refused, and the number is not looked at when the user
        // answered no.
        if (RbtSim->isChecked() && (EdtNumCont->text().trimmed().toInt(&ok), !ok)) {
            ui::Prompts::error(QStringLiteral("Número de controle da Nota Inválido."));
            EdtNumCont->setFocus();
            return false;
        }
    }
    if (tipo_ == 1) {
        if (!RbtDevol->isChecked() && !RbtTransf->isChecked() && !RbtEstorno->isChecked()) {
            ui::Prompts::error(QStringLiteral("Informe o tipo de saída (Devolução, Transferência ou Estorno)."));
            return false;
        }
        if (RbtTransf->isChecked() && DkcUnidade->currentIndex() < 0) {
            ui::Prompts::error(QStringLiteral("Selecione uma Filial."));
            return false;
        }
        if (RbtEstorno->isChecked() && (EdtNFSai->text().trimmed().toInt(&ok), !ok)) {
            ui::Prompts::error(QStringLiteral("Número da Nota Inválido."));
            EdtNFSai->setFocus();
            return false;
        }
    }
    if (tipo_ == 3 && destino_ == 3 && numBcx_ == 0) {
        ui::Prompts::error(QStringLiteral("Selecione um caixa aberto."));
        return false;
    }
    if (tipo_ == 4 && codPro_ == 0) {
        ui::Prompts::error(QStringLiteral("Selecione o Professor."));
        return false;
    }
    return true;
}

// Exchanges the receiver's name and encoded password for a token that goes with the posting. An
// empty result stops the operation in both cases: a database error shows its own message, a
// refusal shows "Senha incorreta.".
QString TFrmESEtq::Autorizacao()
{
    QString token;
    try {
        // The server checks the password; a wrong one waits there.
        const ui::WaitCursor espera;
        token = conexao()
                    .execParams("SELECT SpAutorizaMovEstoque($1, $2)::text",
                                {EdtNomUsu->text().trimmed(), CodificaSenha(EdtSnhUsu->text().trimmed())})
                    .value(0)
                    .toString();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return {};
    }
    if (token.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Senha incorreta."));
        EdtSnhUsu->setFocus();
    }
    return token;
}

// Builds the header with just the keys this kind of movement uses. Num_NF serves two cases: the
// supplier's note in an entry, the note being reversed in an exit of type "E".
QJsonObject TFrmESEtq::Cabecalho(const QString& token) const
{
    QJsonObject c;
    if (tipo_ == 0) {
        c["Num_NF"] = EdtNumNF->text().trimmed().toInt();
        c["Dat_NF"] = QDate::fromString(wwDlcDatNF->text(), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
    }
    if (tipo_ == 1) {
        // "E" is what remains when neither of the others is checked, which is right because
        // ConfereCabecalho has already refused an exit with no type chosen.
        c["Tip_Sai"] = RbtDevol->isChecked() ? "D" : RbtTransf->isChecked() ? "T" : "E";
        if (RbtTransf->isChecked())
            c["Sgl_Uni"] = DkcUnidade->currentText();
        if (RbtEstorno->isChecked())
            c["Num_NF"] = EdtNFSai->text().trimmed().toInt();
    }
    if (tipo_ == 3)
        c["Num_BCX"] = numBcx_;
    if (tipo_ == 4)
        c["Cod_Pro"] = codPro_;
    if (!token.isEmpty())
        c["Tok_Snh"] = token;
    return c;
}

// Turns each grid row into one posted line. The movement type and the two stock letters are the
// same for the whole grid, so every line repeats them; the purchase price is filled in for entries
// and left at its default otherwise.
QJsonArray TFrmESEtq::Linhas() const
{
    QJsonArray linhas;
    for (int i = 0; i < StgProdutos->rowCount(); ++i) {
        TDadosMov mov;
        const QString livro = StgProdutos->item(i, Livro)->text();
        mov.Cod_Prd = livro.isEmpty() ? StgProdutos->item(i, Outros)->text() : livro;
        mov.TipMov = tipMov_;
        mov.Tip_LocEnt = estoque::Letra(destino_);
        mov.Tip_LocSai = estoque::Letra(origem_);
        mov.Qde_Mov = StgProdutos->item(i, Qtd)->data(kValorDaLinha).toInt();
        mov.PrcCmp = tipo_ == 0 ? db::Money::fromVariant(StgProdutos->item(i, Preco)->data(kValorDaLinha)) : db::Money{};
        linhas.append(AtualizaMovEstoque(mov));
    }
    return linhas;
}

// Sends header and lines in a single call inside a transaction, so a failure does not reach the
// commit. codNF and tipoDoc are written after the commit and keep the caller's values when it
// returns false; a null note code becomes 0, meaning there is no note to issue.
bool TFrmESEtq::Posta(const QJsonObject& cabecalho, const QJsonArray& linhas, int& codNF, QString& tipoDoc)
{
    db::Connection& c = conexao();
    try {
        db::Transaction t(c);
        const QSqlRecord r = c.execParams(
            "SELECT Cod_NFSai, Tip_Doc FROM SpMovEstoque($1, $2, $3::jsonb, $4::jsonb)",
            {origem_, destino_, QString::fromUtf8(QJsonDocument(cabecalho).toJson(QJsonDocument::Compact)),
             QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact))});
        t.commit();
        codNF = r.value(0).isNull() ? 0 : r.value(0).toInt();
        tipoDoc = r.value(1).toString();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

// Order matters: the header is checked before the password is asked for, and posting comes last. A
// refusal at any of these steps returns with the dialog still open and the grid intact, so the
// user can correct and try again.
void TFrmESEtq::BtnConfESClick()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Operação?")) || !ConfereCabecalho())
        return;
    QString token;
    if (tipo_ == 2 || tipo_ == 3 || tipo_ == 4) {
        token = Autorizacao();
        if (token.isEmpty())
            return;
    }
    int codNF = 0;
    QString tipoDoc;
    if (!Posta(Cabecalho(token), Linhas(), codNF, tipoDoc))
        return;
    // The stock is already committed here, so giving up the document type or having no issuing
    // hook installed skips the note but does not undo the movement. The type returned by the
    // posting prevails; the user is asked when it is empty.
    if (codNF > 0) {
        ServicoEmissao& emissao = ServicoEmissao::instance();
        if (tipoDoc.isEmpty() && emissao.EscolheTipoDoc)
            tipoDoc = emissao.EscolheTipoDoc(this, {{}, {}, QStringLiteral("E")});
        if (!tipoDoc.isEmpty() && emissao.Emite)
            emissao.Emite(this, codNF, QStringLiteral("ESEtq"), tipoDoc, {});
    }
    accept();
}
