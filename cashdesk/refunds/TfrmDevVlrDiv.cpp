/*
 * Refunds paid receipt lines, one kind at a time: instalments, books, other products or fees. The
 * operator settles the person, then the kind, and CarregaLinhas fills that kind's grid with the
 * lines still open to refund. A click in the first column goes through Marca, which keeps the
 * chosen lines in Lista; the grid's S and N only mirror that list. CodAlu, NomAlu, TipoAtual and
 * Lista are shared by nearly every step, so they are set before MudaPessoa or CarregaLinhas runs.
 * Confirma sends Lista as JSON to a database function inside a transaction, and only after the
 * commit offers the cheque deletion and emits the new document.
 */
#include "cashdesk/refunds/TfrmDevVlrDiv.h"

#include "cashdesk/TFrmDelCheques.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoDebCre.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TDmCaixa2.h"
#include "core/data/TdmCaixa.h"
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

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The receipt documents of the branch and the person still holding lines to refund; :TipRec is the receipt
// operation whose fiscal code marks them. A settlement's document is no receipt.
const char* const kDocumentos = R"(
  FROM TbNFEmitida N
 WHERE btrim(N.Sgl_Uni) = btrim(:SglUni)
   AND N.Cod_CFO = (SELECT O.Cod_CFO FROM TbOpeCaixa O WHERE O.Tip_Ope = :TipRec ORDER BY O.Cod_Ope LIMIT 1)
   AND coalesce(N.Org_Doc, '') <> 'LiqSaldo'
   AND (N.Cod_Alu = :CODALU OR (N.Cod_Alu IS NULL AND :CODALU = -1 AND N.Nom_Dst = :NOMALU)))";

// Paid instalments of open records in the period, on the documents above; each with what its refund gives back.
const char* const kMensalidades = R"(
SELECT N.Cod_NF, S.Num_Ite, N.Num_NF, N.Dat_Emi, S.Num_Per, S.Cod_Cur, S.Num_Niv, S.Num_Tur, S.Pla_Pgto, S.Num_Par,
       Nv.Sgl_Niv, FnValorParcelaPaga(F.Vlr_Par, F.Vlr_Mul, S.Vlr_Des, F.Flg_DebCre, F.Vlr_DebCre) AS Valor
  FROM (SELECT N.* %1) N
  JOIN TbServicosNFEmi S ON S.Cod_NF = N.Cod_NF AND S.Cod_Cur IS NOT NULL AND coalesce(S.Qtd_Dvl, 0) = 0
                        AND S.Num_Per = :NumPer
  JOIN TbFF F ON F.Num_Per = S.Num_Per AND F.Cod_Alu = S.Cod_Alu AND F.Cod_Cur = S.Cod_Cur AND F.Num_Niv = S.Num_Niv
             AND F.Num_Tur = S.Num_Tur AND F.Pla_Pgto = S.Pla_Pgto AND F.Num_Par = S.Num_Par AND F.Cod_Bxa IS NOT NULL
  JOIN TbMatricula M ON M.Num_Per = S.Num_Per AND M.Cod_Alu = S.Cod_Alu AND M.Cod_Cur = S.Cod_Cur
                    AND M.Num_Niv = S.Num_Niv AND M.Num_Tur = S.Num_Tur AND M.Flg_FF = 'A'
  LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = S.Cod_Cur AND Nv.Num_Niv = S.Num_Niv
 ORDER BY S.Num_Per, S.Cod_Cur, S.Num_Niv, S.Num_Tur, S.Pla_Pgto, S.Num_Par)";

// Product lines of one type ('L' books and sets, 'O' others); a set shows its level.
const char* const kProdutos = R"(
SELECT N.Cod_NF, N.Num_NF, N.Dat_Emi, P.Cod_Prd,
       R.Dsc_NF || CASE WHEN R.Flg_TipPrd = 'C' THEN ' ' || coalesce(Nv.Sgl_Niv, '') ELSE '' END AS Descricao,
       P.Qtd_Prd, P.Vlr_Tot
  FROM (SELECT N.* %1) N
  JOIN TbProdutosNFEmi P ON P.Cod_NF = N.Cod_NF AND coalesce(P.Qtd_Dvl, 0) = 0
  JOIN TbProdutos R ON R.Cod_Prd = P.Cod_Prd
                   AND CASE WHEN :TipPrd = 'L' THEN R.Flg_TipPrd IN ('L', 'C') ELSE R.Flg_TipPrd = 'O' END
  LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = R.Cod_Cur AND Nv.Num_Niv = R.Num_Niv
 ORDER BY N.Cod_NF, P.Cod_Prd)";

// Fee lines not yet refunded. The inner join to TbTaxas drops service lines without a matching fee
// code, so instalment lines on the same documents do not show up here unless they carry one. The
// text has neither :NumPer nor :TipPrd, and CarregaLinhas binds those two only for the kinds whose
// text uses them.
const char* const kTaxas = R"(
SELECT N.Cod_NF, S.Num_Ite, N.Num_NF, N.Dat_Emi, S.Cod_Tax, T.Dsc_Tax, S.Qtd, S.Vlr_Tot
  FROM (SELECT N.* %1) N
  JOIN TbServicosNFEmi S ON S.Cod_NF = N.Cod_NF AND coalesce(S.Qtd_Dvl, 0) = 0
  JOIN TbTaxas T ON T.Cod_Tax = S.Cod_Tax
 ORDER BY N.Cod_NF, S.Num_Ite)";

// Headings by kind, in the order of the Tipo values, because the constructor fills Grades by this
// index and the rest of the screen reads Grades by Tipo. The length of a row sets the grid's
// column count, and it must be one more than the texts CarregaLinhas collects, since column 0
// holds the mark: six texts make seven columns for instalments and products, five make six for
// fees.
const QStringList kTitulos[4] = {
    {" ", "Número\nda NF", "Data de\nEmissão", "Nº da\nParcela", "Período", "Turma", "Valor\nda Parcela"},
    {" ", "Número\nda NF", "Data de\nEmissão", "Código\ndo Livro", "Descrição", "Qtd", "Valor\nTotal"},
    {" ", "Número\nda NF", "Data de\nEmissão", "Código\ndo Produto", "Descrição\ndo Produto", "Qtd", "Valor\nTotal"},
    {" ", "Número\n da NF", "Data de\nEmissão", "Taxa", "Qtd", "Valor\nTotal"},
};
// Object names of the grids, in the same order as the headings above; moving one entry without the
// other would put a name on the wrong grid.
const char* const kNomesGrades[4] = {"wwDbgNFMens", "wwDbgNFLivr", "wwDbgNFOutr", "wwDbgNFTax"};

namespace RADEZE_UNIDADE {
// A read-only cell. Without clearing the edit flag a double click would let the operator overtype
// the S/N mark or a value, and the grid would no longer agree with Lista. The item has no owner
// until setItem hands it to a table.
QTableWidgetItem* celula(const QString& texto)
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
}  // namespace RADEZE_UNIDADE

// Quantity of a product line with up to three decimals. The fee grid does not use it and shows the
// quantity as the query returns it.
QString quantidade(double q) { return db::formatNumber(q, QStringLiteral("#,##0.###")); }

// The session's fixed period for the LV course, in stored form. Both the instalment query and the
// transfers window take it from here, so they look at the same period.
QString perLV() { return App::instance().session().sNumPerLV; }

}  // namespace

// Position of a chosen line, or -1 when it is not chosen. Both parts of the key are needed: item
// numbers and product codes repeat from one document to another, so Chave alone could match a line
// of a different receipt.
int TListDev::Procura(int codNF, const QString& chave) const
{
    for (int i = 0; i < itens_.size(); ++i)
        if (itens_.at(i).Cod_NF == codNF && itens_.at(i).Chave == chave)
            return i;
    return -1;
}

// Lowest chosen instalment of the same period, course, level, class and payment plan as d; 0 means
// none is chosen. With instalments 6 and 5 of a plan in the list it returns 5, from which
// PodeMarcar allows 4 next and Marca allows only 5 to be unticked. Instalments of another class or
// plan do not count.
int TListDev::MenorParcelaEscolhida(const TDev& d) const
{
    int menor = 0;
    for (const TDev& i : itens_)
        if (i.Num_Per == d.Num_Per && i.Cod_Cur == d.Cod_Cur && i.Num_Niv == d.Num_Niv && i.Num_Tur == d.Num_Tur
            && i.Pla_Pgto == d.Pla_Pgto && (menor == 0 || i.Num_Par < menor))
            menor = i.Num_Par;
    return menor;
}

// The chosen lines as a compact JSON array, in the form both database functions take as :Itens.
// The operation type decides which fields identify a line, so it must belong to the kind the list
// was filled from. A product line with quantity 2 comes out as
// {"Cod_NF":10,"Cod_Prd":"A1","Qtd_Prd":2}; an empty list gives [].
QByteArray TListDev::Json(const QString& tipoOperacao) const
{
    QJsonArray array;
    for (const TDev& d : itens_) {
        QJsonObject o{{"Cod_NF", d.Cod_NF}};
        // Instalments of either course go by their enrolment and plan fields, not by the item
        // number that serves as Chave on screen.
        if (tipoOperacao == QLatin1String("DM") || tipoOperacao == QLatin1String("DF")) {
            o.insert("Cod_Cur", d.Cod_Cur);
            o.insert("Num_Niv", d.Num_Niv);
            o.insert("Num_Tur", d.Num_Tur);
            o.insert("Pla_Pgto", d.Pla_Pgto);
            o.insert("Num_Par", d.Num_Par);
        } else if (tipoOperacao == QLatin1String("DT")) {
            o.insert("Cod_Tax", d.Cod_Tax);
            o.insert("Qtd", d.Qtd);
        } else {
            o.insert("Cod_Prd", d.Cod_Prd);
            o.insert("Qtd_Prd", d.Qtd);
        }
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Asks for the reason of an instalment refund. Confirma reads EdtMotDvl after an accepted run and
// trims it, so the button follows the trimmed text too: three spaces leave it disabled and a
// reason can't be accepted blank through it.
TFrmDigMotDvl::TFrmDigMotDvl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDigMotDvl"));
    setWindowTitle(QStringLiteral("DIGITE O MOTIVO DA DEVOLUÇÃO"));
    auto* layout = new QVBoxLayout(this);
    EdtMotDvl = CampoTexto(this, "EdtMotDvl", 50, true);
    layout->addWidget(EdtMotDvl);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR"), BtnConfirma, BtnCancelar,
                                           QStringLiteral("BtnConfirma")));
    // Disabled by hand at the start, because textChanged fires only once the text changes and the
    // field opens empty.
    BtnConfirma->setEnabled(false);
    connect(EdtMotDvl, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnConfirma->setEnabled(!t.trimmed().isEmpty()); });
    connect(BtnConfirma, &QPushButton::clicked, this, &QDialog::accept);
}

// Finds a person who has no student code here, by the name written on issued documents. The caller
// reads Escolhido after an accepted run; a double click on a name accepts just as the button does.
TFrmConAluOutFilial::TFrmConAluOutFilial(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConAluOutFilial"));
    setWindowTitle(QStringLiteral("PESQUISAR ALUNO DE OUTRA FILIAL"));
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Nome do Aluno"), this));
    EdtNomAluno = CampoTexto(this, "EdtNomAluno", 35, true);
    filtro->addWidget(EdtNomAluno, 1);
    BtnProcurar = Botao(this, "BtnProcurar", QStringLiteral("&PROCURAR"));
    filtro->addWidget(BtnProcurar);
    layout->addLayout(filtro);
    LstNomes = new QListWidget(this);
    LstNomes->setObjectName(QStringLiteral("LstNomes"));
    layout->addWidget(LstNomes, 1);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&SELECIONAR"), BtnSelecionar, BtnCancelar,
                                           QStringLiteral("BtnSelecionar")));
    // Nothing is listed before the first search, so there is nothing to select yet; Procura
    // switches the button from then on.
    BtnSelecionar->setEnabled(false);
    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmConAluOutFilial::Procura);
    connect(BtnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(LstNomes, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// Lists the distinct names that begin with the typed text. The innermost replace doubles the
// backslashes first; done after the other two, it would also double the ones they add and the
// wildcards would work again. A name typed as A_B is searched as A\_B%, so the underscore matches
// only itself.
void TFrmConAluOutFilial::Procura()
{
    LstNomes->clear();
    try {
        // The typed beginning is matched as text: its wildcards are escaped. Only the own branch's documents, as
        // in every list of the refunds.
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT DISTINCT Nom_Dst FROM TbNFEmitida WHERE Cod_Alu IS NULL AND Nom_Dst IS NOT NULL "
                    "AND btrim(Sgl_Uni) = btrim(:SGLUNI) "
                    "AND Nom_Dst LIKE replace(replace(replace(:NOME, '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%' "
                    "ORDER BY Nom_Dst");
        q.bind("NOME", EdtNomAluno->text().trimmed()).bind("SGLUNI", App::instance().session().Sgl_Uni).exec();
        while (q.next())
            LstNomes->addItem(q.value(0).asString());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // The first name is made current so that the enabled button has a choice to return. After a
    // failed query the list was already cleared, so the button normally ends up disabled.
    if (LstNomes->count() > 0)
        LstNomes->setCurrentRow(0);
    BtnSelecionar->setEnabled(LstNomes->count() > 0);
}

// The current name, or an empty string when no row is current, which the caller then treats as no
// person.
QString TFrmConAluOutFilial::Escolhido() const
{
    return LstNomes->currentItem() ? LstNomes->currentItem()->text() : QString();
}

// Class transfers of one student in one period, read once while the window is built.
// periodoExibido is the period as the screen shows it, or the word LV for that course; in that
// case the headings speak of levels and the query leaves the class number out, so a row reads A1
// where the regular course would show A1.2.
TFrmConTrfTur::TFrmConTrfTur(QWidget* parent, int codAlu, const QString& nomAlu, const QString& periodoExibido)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConTrfTur"));
    setWindowTitle(QStringLiteral("TRANSFERÊNCIAS DE TURMA "));
    const bool lv = periodoExibido == QLatin1String("LV");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("%1 - %2   Período: %3").arg(codAlu).arg(nomAlu, periodoExibido), this));
    DbgTrfTur = new QTableWidget(0, 4, this);
    DbgTrfTur->setObjectName(QStringLiteral("DbgTrfTur"));
    DbgTrfTur->setHorizontalHeaderLabels({QStringLiteral("Data Transferência"),
                                          lv ? QStringLiteral("Nível Origem") : QStringLiteral("Turma Origem"),
                                          lv ? QStringLiteral("Nível Destino") : QStringLiteral("Turma Destino"),
                                          QStringLiteral("Operador")});
    DbgTrfTur->verticalHeader()->hide();
    layout->addWidget(DbgTrfTur, 1);
    BtnOK = Botao(this, "BtnOK", QStringLiteral("&OK"));
    layout->addWidget(BtnOK, 0, Qt::AlignRight);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    try {
        // The outer joins keep a transfer whose level or user is no longer found. Joining text
        // with a null gives null in SQL, so such a row comes with no origin or destination text
        // rather than being lost.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT to_char(T.Dat_Cri, 'DD/MM/YYYY'),
       O.Sgl_Niv || CASE WHEN :LV THEN '' ELSE '.' || T.Num_TurOri END,
       D.Sgl_Niv || CASE WHEN :LV THEN '' ELSE '.' || T.Num_TurDst END, U.Nom_Usu
  FROM TbFTT T
  LEFT JOIN TbNiveis O ON O.Cod_Cur = T.Cod_CurOri AND O.Num_Niv = T.Num_NivOri
  LEFT JOIN TbNiveis D ON D.Cod_Cur = T.Cod_CurDst AND D.Num_Niv = T.Num_NivDst
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = T.Cod_Usu
 WHERE T.Num_Per = :NumPer AND T.Cod_Alu = :CodAlu
 ORDER BY T.Dat_Cri)");
        // TbFTT is searched by the stored period. Mode 0 of ConvertePeriodo turns the displayed
        // form into the stored one; the LV period already is in stored form and is passed as it
        // is.
        q.bind("LV", lv).bind("NumPer", lv ? perLV() : ConvertePeriodo(periodoExibido, 0)).bind("CodAlu", codAlu).exec();
        while (q.next()) {
            const int linha = DbgTrfTur->rowCount();
            DbgTrfTur->insertRow(linha);
            for (int c = 0; c < 4; ++c)
                DbgTrfTur->setItem(linha, c, RADEZE_UNIDADE::celula(q.value(c).asString()));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Builds the screen with no person, no kind and no period chosen. The grids and the person's
// fields start hidden, and EscolheFilial and EscolheTipo bring them up as the operator answers.
TfrmDevVlrDiv::TfrmDevVlrDiv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDevVlrDiv"));
    setWindowTitle(QStringLiteral("DEVOLUÇÕES DE VALORES DIVERSOS"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    auto* pessoa = new QHBoxLayout;
    auto* filial = new QGroupBox(QStringLiteral("Aluno desta FIlial"), this);
    auto* fl = new QHBoxLayout(filial);
    rbDestaFilial = new QRadioButton(QStringLiteral("Sim"), filial);
    rbDestaFilial->setObjectName(QStringLiteral("rbDestaFilial"));
    rbOutraFilial = new QRadioButton(QStringLiteral("Não"), filial);
    rbOutraFilial->setObjectName(QStringLiteral("rbOutraFilial"));
    fl->addWidget(rbDestaFilial);
    fl->addWidget(rbOutraFilial);
    pessoa->addWidget(filial);
    LblIndique = new QLabel(QStringLiteral("<--------   Primeiro, indique o aluno"), this);
    LblIndique->setObjectName(QStringLiteral("LblIndique"));
    pessoa->addWidget(LblIndique);
    lblCodigo_ = new QLabel(QStringLiteral("Código"), this);
    pessoa->addWidget(lblCodigo_);
    EdtCodAlu = CampoTexto(this, "EdtCodAlu", 5, false);
    pessoa->addWidget(EdtCodAlu);
    lblNome_ = new QLabel(QStringLiteral("Nome"), this);
    pessoa->addWidget(lblNome_);
    EdtNomAlu = CampoLeitura(this, "EdtNomAlu");
    pessoa->addWidget(EdtNomAlu, 1);
    lblNomeOutra_ = new QLabel(QStringLiteral("Nome "), this);
    pessoa->addWidget(lblNomeOutra_);
    EdtNomAluOutFilial = CampoLeitura(this, "EdtNomAluOutFilial");
    pessoa->addWidget(EdtNomAluOutFilial, 1);
    BtnPesquisar = Botao(this, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"));
    BtnPesquisar->hide();
    pessoa->addWidget(BtnPesquisar);
    layout->addLayout(pessoa);

    auto* tipos = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral("Devolução de"), this);
    auto* tl = new QHBoxLayout(tipo);
    // The four kinds share one group box as parent, which is what makes Qt treat them as mutually
    // exclusive; the branch and course choices sit in boxes of their own and are not disturbed by
    // them.
    const auto radio = [tipo, tl](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, tipo);
        r->setObjectName(QString::fromLatin1(nome));
        tl->addWidget(r);
        return r;
    };
    rbMens = radio("rbMens", QStringLiteral("Mensalidades"));
    rbLivr = radio("rbLivr", QStringLiteral("Livros"));
    RbOutr = radio("RbOutr", QStringLiteral("Outros Produtos"));
    rbTx = radio("rbTx", QStringLiteral("Taxas"));
    tipos->addWidget(tipo);
    GrbCurso = new QGroupBox(QStringLiteral("Curso"), this);
    GrbCurso->setObjectName(QStringLiteral("GrbCurso"));
    auto* cl = new QHBoxLayout(GrbCurso);
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), GrbCurso);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), GrbCurso);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    cl->addWidget(RdbCurReg);
    cl->addWidget(RdbCurLV);
    cl->addWidget(new QLabel(QStringLiteral("Período"), GrbCurso));
    CbxPeriodo = new QComboBox(GrbCurso);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    cl->addWidget(CbxPeriodo);
    GrbCurso->setEnabled(false);
    tipos->addWidget(GrbCurso);
    LblDebCre = Botao(this, "LblDebCre", QStringLiteral("EXIBIR SALDO DEB/CRE"));
    LblDebCre->setEnabled(false);
    LblTrfTur = Botao(this, "LblTrfTur", QStringLiteral("EXIBIR TRANFERÊNCIAS DE TURMA"));
    LblTrfTur->setEnabled(false);
    tipos->addWidget(LblDebCre);
    tipos->addWidget(LblTrfTur);
    layout->addLayout(tipos);
    LblPrimeiraVia = new QLabel(QStringLiteral("Se a nota fiscal tiver sido emitida, peça ao aluno a 1ª via."), this);
    LblPrimeiraVia->setObjectName(QStringLiteral("LblPrimeiraVia"));
    LblPrimeiraVia->hide();
    layout->addWidget(LblPrimeiraVia);

    // One grid per kind, all in the same place of the layout and hidden; EscolheTipo shows one at
    // a time. That is why the click handler can pass only the row: Marca takes the grid from
    // TipoAtual, which is the visible one. Clicks outside column 0 merely select.
    for (int k = 0; k < 4; ++k) {
        auto* g = new QTableWidget(0, kTitulos[k].size(), this);
        g->setObjectName(QString::fromLatin1(kNomesGrades[k]));
        g->setHorizontalHeaderLabels(kTitulos[k]);
        g->verticalHeader()->hide();
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setColumnWidth(0, 30);
        g->horizontalHeader()->setStretchLastSection(true);
        g->hide();
        layout->addWidget(g, 1);
        connect(g, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
            if (coluna == 0)
                Marca(linha);
        });
        Grades[k] = g;
    }
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR"), BtnConfirma, BtnCancelar,
                                           QStringLiteral("BtnConfirma")));
    BtnConfirma->setEnabled(false);

    // The list is filled first and the selection dropped afterwards, so the operator has to pick a
    // period himself and PeriodoEscolhido answers with an empty string until he does.
    PreenchePeriodos(App::instance().session().Num_PerAtu, CbxPeriodo, 1, 1, 1);
    CbxPeriodo->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCodigo_, EdtCodAlu, lblNome_, EdtNomAlu, lblNomeOutra_, EdtNomAluOutFilial})
        w->hide();

    // These handlers hang on clicked, which Qt emits for the user's action and not for setChecked.
    // EscolheFilial and EscolheTipo can therefore change the radio buttons themselves without
    // starting a handler from inside another.
    connect(rbDestaFilial, &QRadioButton::clicked, this, [this] { EscolheFilial(true); });
    connect(rbOutraFilial, &QRadioButton::clicked, this, [this] { EscolheFilial(false); });
    // editingFinished also fires when the field loses the focus. If the focus went to the search
    // button the operator does not know the code yet, and checking it would put an error in the
    // way of the search.
    connect(EdtCodAlu, &QLineEdit::editingFinished, this, [this] {
        if (!BtnPesquisar->hasFocus())
            SaiCodigo();
    });
    connect(BtnPesquisar, &QPushButton::clicked, this, &TfrmDevVlrDiv::PesquisaAluno);
    connect(rbMens, &QRadioButton::clicked, this, [this] { EscolheTipo(Mensalidades); });
    connect(rbLivr, &QRadioButton::clicked, this, [this] { EscolheTipo(Livros); });
    connect(RbOutr, &QRadioButton::clicked, this, [this] { EscolheTipo(Outros); });
    connect(rbTx, &QRadioButton::clicked, this, [this] { EscolheTipo(Taxas); });
    // Shared by both course buttons. The period box is brought in line first, because the two
    // loads at the end read it through PeriodoEscolhido. The LV course has its own fixed period,
    // so the box is emptied and disabled for it.
    const auto curso = [this] {
        CbxPeriodo->setEnabled(RdbCurReg->isChecked());
        if (RdbCurLV->isChecked())
            CbxPeriodo->setCurrentIndex(-1);
        const bool lv = RdbCurLV->isChecked();
        Grades[Mensalidades]->setHorizontalHeaderItem(4, new QTableWidgetItem(lv ? "Curso" : "Período"));
        Grades[Mensalidades]->setHorizontalHeaderItem(5, new QTableWidgetItem(lv ? "Nível" : "Turma"));
        VerificaTransferencias();
        CarregaLinhas();
    };
    connect(RdbCurReg, &QRadioButton::clicked, this, curso);
    connect(RdbCurLV, &QRadioButton::clicked, this, curso);
    // activated comes only from a choice by the user, so the setCurrentIndex(-1) calls elsewhere
    // do not reload the grid. The chosen lines are kept when the period changes.
    connect(CbxPeriodo, &QComboBox::activated, this, [this] {
        VerificaTransferencias();
        CarregaLinhas();
    });
    // AbreSaldos is a hook filled in elsewhere; while it is empty the click does nothing.
    connect(LblDebCre, &QPushButton::clicked, this, [this] {
        if (ServicoDebCre::instance().AbreSaldos)
            ServicoDebCre::instance().AbreSaldos(this, CodAlu, NomAlu);
    });
    connect(LblTrfTur, &QPushButton::clicked, this, [this] {
        TFrmConTrfTur f(this, CodAlu, NomAlu, RdbCurLV->isChecked() ? QStringLiteral("LV") : CbxPeriodo->currentText().trimmed());
        ui::runModal(f);
    });
    connect(BtnConfirma, &QPushButton::clicked, this, &TfrmDevVlrDiv::Confirma);
}

// Switches between a student of this branch, known by code, and a person known only by the name on
// the document. Instalments are matched through the student's enrolment, so that kind is closed to
// the second group. The person is always reset, even if the same answer is clicked again.
void TfrmDevVlrDiv::EscolheFilial(bool destaFilial)
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // a moment and then restored. EscolheTipo(Nenhum) follows to hide the instalment grid and
    // empty its choices.
    if (!destaFilial && rbMens->isChecked()) {
        rbMens->setAutoExclusive(false);
        rbMens->setChecked(false);
        rbMens->setAutoExclusive(true);
        EscolheTipo(Nenhum);
    }
    rbMens->setEnabled(destaFilial);
    LblIndique->hide();
    BtnPesquisar->show();
    for (QWidget* w : std::initializer_list<QWidget*>{lblCodigo_, EdtCodAlu, lblNome_, EdtNomAlu})
        w->setVisible(destaFilial);
    lblNomeOutra_->setVisible(!destaFilial);
    EdtNomAluOutFilial->setVisible(!destaFilial);
    EdtCodAlu->clear();
    EdtNomAlu->clear();
    EdtNomAluOutFilial->clear();
    // -1 stands for no student code. MudaPessoa comes last since it reads CodAlu and, through
    // CarregaLinhas, NomAlu; called earlier it would load the former person's lines again.
    CodAlu = -1;
    NomAlu.clear();
    MudaPessoa();
}

// Common end of every change of person, called once CodAlu and NomAlu hold the new values. The
// list is emptied first: lines ticked for the former person would otherwise be sent to the
// database under the new one.
void TfrmDevVlrDiv::MudaPessoa()
{
    Lista.Limpa();
    BtnConfirma->setEnabled(false);
    // The balance button depends on at least one balance row existing. A person without a code
    // skips the query, and a failed query leaves the button disabled after showing the error.
    bool temSaldo = false;
    if (CodAlu > 0) {
        try {
            db::Query q(App::instance().DtbRADEZE(), "SELECT 1 FROM TbSaldoDebCre WHERE Cod_Alu = :COD_ALU LIMIT 1");
            q.bind("COD_ALU", CodAlu).exec();
            temSaldo = q.first();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    LblDebCre->setEnabled(temSaldo);
    if (TipoAtual == Mensalidades)
        VerificaTransferencias();
    CarregaLinhas();
}

// Checks the typed code and takes over the student's name. Returns false for text that is no
// integer, for a failed query and for a code that yields no name; only the last of these also
// drops the current person.
bool TfrmDevVlrDiv::SaiCodigo()
{
    if (!ValidaInteiro(EdtCodAlu, QStringLiteral("Código do aluno inválido.")))
        return false;
    const int codigo = EdtCodAlu->text().trimmed().toInt();
    QString nome;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU");
        q.bind("COD_ALU", codigo).exec();
        if (q.first())
            nome = q.value(0).asString();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    if (nome.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Aluno Não cadastrado !"));
        EdtNomAlu->clear();
        EdtCodAlu->setFocus();
        CodAlu = -1;
        NomAlu.clear();
        MudaPessoa();
        return false;
    }
    EdtNomAlu->setText(nome);
    // MudaPessoa empties the chosen lines, so it runs only for a different code. editingFinished
    // can come twice for one entry, on Enter and again on leaving the field, and the second time
    // would otherwise wipe ticks already made.
    if (codigo != CodAlu) {
        CodAlu = codigo;
        NomAlu = nome;
        MudaPessoa();
    }
    return true;
}

// Searches by the answer to the branch question. Both ways end in MudaPessoa, also on cancel, so a
// cancelled search leaves no person and no chosen lines. Setting the code field from here does not
// trigger SaiCodigo, as setText emits no editingFinished.
void TfrmDevVlrDiv::PesquisaAluno()
{
    if (rbOutraFilial->isChecked()) {
        TFrmConAluOutFilial f(this);
        const bool ok = ui::runModal(f) == QDialog::Accepted;
        NomAlu = ok ? f.Escolhido() : QString();
        EdtNomAluOutFilial->setText(NomAlu);
        CodAlu = -1;
        MudaPessoa();
        return;
    }
    TFrmConAlu pesquisa(this);
    // The search returns its row as texts, code at 0 and name at 1; the size test guards those two
    // reads.
    if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.ObjTelaAlu.Valores.size() >= 2) {
        EdtCodAlu->setText(pesquisa.ObjTelaAlu.Valores.at(0));
        EdtNomAlu->setText(pesquisa.ObjTelaAlu.Valores.at(1));
        CodAlu = pesquisa.ObjTelaAlu.Valores.at(0).toInt();
        NomAlu = pesquisa.ObjTelaAlu.Valores.at(1);
    } else {
        CodAlu = -1;
        NomAlu.clear();
    }
    MudaPessoa();
}

// Changes the kind of line being refunded. The list can hold one kind only, because TipoOperacao
// and Json apply a single operation type to all of it, so it is emptied before anything else.
void TfrmDevVlrDiv::EscolheTipo(Tipo tipo)
{
    Lista.Limpa();
    BtnConfirma->setEnabled(false);
    LblPrimeiraVia->setVisible(tipo == Mensalidades || tipo == Taxas);
    // The old grid has to be cleared and hidden while TipoAtual still names it. Nenhum has no grid
    // and must not be used as an index, hence the test here and again before the new grid is
    // shown.
    if (TipoAtual != Nenhum) {
        Grades[TipoAtual]->setRowCount(0);
        Grades[TipoAtual]->hide();
    }
    TipoAtual = tipo;
    GrbCurso->setEnabled(tipo == Mensalidades);
    if (tipo == Mensalidades) {
        RdbCurReg->setChecked(true);
        CbxPeriodo->setEnabled(true);
        VerificaTransferencias();
    } else {
        // Leaving the instalments also drops the period, so on coming back it has to be picked
        // anew.
        CbxPeriodo->setCurrentIndex(-1);
        LblTrfTur->setEnabled(false);
    }
    if (tipo != Nenhum)
        Grades[tipo]->show();
    CarregaLinhas();
}

// Period in the stored form the queries compare with: the fixed one for the LV course, the
// converted choice of the box otherwise, and an empty string while nothing is picked.
QString TfrmDevVlrDiv::PeriodoEscolhido() const
{
    if (RdbCurLV->isChecked())
        return perLV();
    return CbxPeriodo->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

// Code of the refund for the current kind. It pairs with the receipt code CarregaLinhas searches
// by: RM with DM, RF with DF, RL with DL, RP with DP and RT with DT. A new kind needs both codes,
// and a field set in Json as well.
QString TfrmDevVlrDiv::TipoOperacao() const
{
    switch (TipoAtual) {
    case Mensalidades:
        return RdbCurLV->isChecked() ? QStringLiteral("DF") : QStringLiteral("DM");
    case Livros:
        return QStringLiteral("DL");
    case Outros:
        return QStringLiteral("DP");
    case Taxas:
        return QStringLiteral("DT");
    default:
        return {};
    }
}

// Explains instalments that will not be listed. The first column is true when the student has a
// service line in the period whose class holds no paid instalment of his, as happens after a move
// to another class; the second tells whether any transfer is recorded and enables the transfers
// button. The notice is shown after the query block, and an error leaves both flags false.
void TfrmDevVlrDiv::VerificaTransferencias()
{
    bool transferido = false;
    bool aviso = false;
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT (SELECT count(*) FROM TbServicosNFEmi S
         WHERE S.Cod_Alu = :CodAlu AND S.Num_Per = :NumPer AND S.Cod_Cur IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM TbFF F WHERE F.Num_Per = S.Num_Per AND F.Cod_Alu = S.Cod_Alu
                             AND F.Cod_Cur = S.Cod_Cur AND F.Num_Niv = S.Num_Niv AND F.Num_Tur = S.Num_Tur
                             AND F.Cod_Bxa IS NOT NULL)) > 0,
       EXISTS (SELECT 1 FROM TbFTT T WHERE T.Num_Per = :NumPer AND T.Cod_Alu = :CodAlu))");
        // Without a student the code is bound as null, which equals nothing in SQL: the count is
        // 0, EXISTS is false, so no notice appears and the button is disabled.
        q.bind("CodAlu", CodAlu > 0 ? QVariant(CodAlu) : QVariant()).bind("NumPer", PeriodoEscolhido()).exec();
        if (q.first()) {
            aviso = q.value(0).variant().toBool();
            transferido = q.value(1).variant().toBool();
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    if (aviso)
        ui::Prompts::information(QStringLiteral(
            "Atenção. Houve transferência(s) de turma para este aluno. Parcelas recebidas para a(s) turma(s) antiga(s) "
            "não serão exibidas a não ser que a(s) transferência(s) seja(m) desfeita(s)."));
    LblTrfTur->setEnabled(transferido);
}

// Reloads the grid of the current kind from the database and then puts the marks back from Lista.
// It does not change the list, so callers that want a fresh start empty it themselves beforehand.
void TfrmDevVlrDiv::CarregaLinhas()
{
    if (TipoAtual == Nenhum)
        return;
    QTableWidget* g = Grades[TipoAtual];
    g->setRowCount(0);
    const SessionState& sessao = App::instance().session();
    const QString docs = QString::fromLatin1(kDocumentos);
    QString texto;
    QString tipRec;
    // Picks the query and the receipt operation together. kDocumentos takes the place of %1 in
    // each text, so all the kinds share the same rule about branch, person and document.
    switch (TipoAtual) {
    case Mensalidades:
        texto = QString::fromLatin1(kMensalidades).arg(docs);
        tipRec = RdbCurLV->isChecked() ? QStringLiteral("RF") : QStringLiteral("RM");
        break;
    case Livros:
    case Outros:
        texto = QString::fromLatin1(kProdutos).arg(docs);
        tipRec = TipoAtual == Livros ? QStringLiteral("RL") : QStringLiteral("RP");
        break;
    default:
        texto = QString::fromLatin1(kTaxas).arg(docs);
        tipRec = QStringLiteral("RT");
    }
    try {
        db::Query q(App::instance().DtbRADEZE(), texto);
        // A person without a code goes in as -1 plus the name, which opens the second half of the
        // person condition in kDocumentos: documents with no student code and exactly that
        // recipient. For a student the name is left empty, as the code alone decides.
        q.bind("SglUni", sessao.Sgl_Uni).bind("TipRec", tipRec).bind("CODALU", CodAlu > 0 ? CodAlu : -1);
        q.bind("NOMALU", CodAlu > 0 ? QString() : NomAlu);
        if (TipoAtual == Mensalidades)
            q.bind("NumPer", PeriodoEscolhido());
        if (TipoAtual == Livros || TipoAtual == Outros)
            q.bind("TipPrd", TipoAtual == Livros ? "L" : "O");
        q.exec();
        const bool lv = RdbCurLV->isChecked();
        while (q.next()) {
            const int linha = g->rowCount();
            g->insertRow(linha);
            // What identifies the line travels in the mark cell's user data and not in the visible
            // texts, which are formatted and could not be read back reliably. Item rebuilds a TDev
            // from these keys, so a key renamed here must be renamed there.
            QVariantMap dado{{"Cod_NF", q.value("Cod_NF").asInt()}, {"Dat_Emi", q.value("Dat_Emi").asDate()}};
            QStringList colunas{q.value("Num_NF").asString(), q.value("Dat_Emi").asDate().toString("dd/MM/yyyy")};
            if (TipoAtual == Mensalidades) {
                for (const char* c : {"Num_Ite", "Num_Per", "Cod_Cur", "Num_Niv", "Num_Tur", "Pla_Pgto", "Num_Par"})
                    dado.insert(c, q.value(c).variant());
                const QString per = q.value("Num_Per").asString();
                // Instalment 3 of plan 6 reads 3/6, and level A1 with class 2 reads A1.2, or just
                // A1 for the LV course. Mode 1 of ConvertePeriodo turns the stored period into the
                // displayed one.
                colunas << q.value("Num_Par").asString() + "/" + q.value("Pla_Pgto").asString()
                        << (lv ? QStringLiteral("LV") : ConvertePeriodo(per, 1))
                        << q.value("Sgl_Niv").asString() + (lv ? QString() : "." + q.value("Num_Tur").asString())
                        << FormataMoeda(q.value("Valor").asMoney());
            } else if (TipoAtual == Taxas) {
                dado.insert("Num_Ite", q.value("Num_Ite").variant());
                dado.insert("Cod_Tax", q.value("Cod_Tax").variant());
                dado.insert("Qtd", q.value("Qtd").asFloat());
                colunas << q.value("Dsc_Tax").asString() << q.value("Qtd").asString()
                        << FormataMoeda(q.value("Vlr_Tot").asMoney());
            } else {
                dado.insert("Cod_Prd", q.value("Cod_Prd").asString());
                // Stored as Qtd although the column is Qtd_Prd, so that Item reads one key for
                // products and fees alike.
                dado.insert("Qtd", q.value("Qtd_Prd").asFloat());
                colunas << q.value("Cod_Prd").asString() << q.value("Descricao").asString()
                        << quantidade(q.value("Qtd_Prd").asFloat()) << FormataMoeda(q.value("Vlr_Tot").asMoney());
            }
            auto* marca = RADEZE_UNIDADE::celula(QStringLiteral("N"));
            marca->setBackground(palette().button());
            marca->setData(Qt::UserRole, dado);
            g->setItem(linha, 0, marca);
            for (int c = 0; c < colunas.size(); ++c)
                g->setItem(linha, c + 1, RADEZE_UNIDADE::celula(colunas.at(c)));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Lista outlives a reload after a change of period, so lines chosen earlier must show S again
    // when they come back into view.
    for (int r = 0; r < g->rowCount(); ++r) {
        const TDev d = Item(r);
        g->item(r, 0)->setText(Lista.Procura(d.Cod_NF, d.Chave) >= 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
}

// Rebuilds the line from the mark cell's user data. Keys the current kind did not store come out
// as 0 or empty. The row must exist and a kind must be chosen, since neither is tested here.
TDev TfrmDevVlrDiv::Item(int linha) const
{
    const QVariantMap m = Grades[TipoAtual]->item(linha, 0)->data(Qt::UserRole).toMap();
    TDev d;
    d.Cod_NF = m.value("Cod_NF").toInt();
    d.Num_Per = m.value("Num_Per").toString();
    d.Cod_Cur = m.value("Cod_Cur").toInt();
    d.Num_Niv = m.value("Num_Niv").toInt();
    d.Num_Tur = m.value("Num_Tur").toInt();
    d.Pla_Pgto = m.value("Pla_Pgto").toInt();
    d.Num_Par = m.value("Num_Par").toInt();
    d.Cod_Tax = m.value("Cod_Tax").toInt();
    d.Cod_Prd = m.value("Cod_Prd").toString();
    d.Qtd = m.value("Qtd").toDouble();
    // Products are told apart within a document by their code, service lines by their item number;
    // this must stay the same value for a line across reloads or Procura would lose it.
    d.Chave = TipoAtual == Livros || TipoAtual == Outros ? d.Cod_Prd : m.value("Num_Ite").toString();
    return d;
}

// Decides whether a line not yet chosen may be ticked. Instalments go back from the last towards
// the first without gaps, and a receipt from another day needs a special permission. Out of turn
// instalments are refused without a message, a missing permission with one.
bool TfrmDevVlrDiv::PodeMarcar(const TDev& d, int linha)
{
    if (TipoAtual == Mensalidades) {
        const int menor = Lista.MenorParcelaEscolhida(d);
        int ultima = 0;
        QTableWidget* g = Grades[Mensalidades];
        for (int r = 0; r < g->rowCount(); ++r) {
            const TDev o = Item(r);
            if (o.Num_Per == d.Num_Per && o.Cod_Cur == d.Cod_Cur && o.Num_Niv == d.Num_Niv && o.Num_Tur == d.Num_Tur
                && o.Pla_Pgto == d.Pla_Pgto)
                ultima = std::max(ultima, o.Num_Par);
        }
        // With instalments 4, 5 and 6 in the grid and none chosen, ultima is 6 and only 6 passes;
        // once 6 is chosen, menor is 6 and only 5 passes.
        if (d.Num_Par != (menor == 0 ? ultima : menor - 1))
            return false;
    }
    // The issue date is not part of TDev, so it is read from the cell. It is compared with the
    // server's date, which does not depend on the clock of the workstation.
    const QDate emissao = Grades[TipoAtual]->item(linha, 0)->data(Qt::UserRole).toMap().value("Dat_Emi").toDate();
    if (emissao != ObtemDataServidor() && !TemAcesso(QStringLiteral("DevolOutroDia"), App::instance().session().Cod_Grp)) {
        ui::Prompts::information(
            QStringLiteral("Você não tem permissão para efetuar devoluções de valores recebidos num dia anterior ao atual."));
        return false;
    }
    return true;
}

// Toggles one line. The list is changed first and the mark is then written from it, so a refused
// click leaves the mark as it was. The confirm button is open exactly while something is chosen.
void TfrmDevVlrDiv::Marca(int linha)
{
    if (TipoAtual == Nenhum || linha < 0 || linha >= Grades[TipoAtual]->rowCount()) {
        BtnConfirma->setEnabled(false);
        return;
    }
    const TDev d = Item(linha);
    const int indice = Lista.Procura(d.Cod_NF, d.Chave);
    if (indice >= 0) {
        // Only the lowest chosen instalment may be unticked. With 6, 5 and 4 chosen, taking out 5
        // would leave a gap in the run that PodeMarcar keeps unbroken.
        if (TipoAtual != Mensalidades || d.Num_Par == Lista.MenorParcelaEscolhida(d))
            Lista.Exclui(indice);
    } else if (PodeMarcar(d, linha)) {
        Lista.Adiciona(d);
    }
    Grades[TipoAtual]->item(linha, 0)->setText(Lista.Procura(d.Cod_NF, d.Chave) >= 0 ? QStringLiteral("S")
                                                                                     : QStringLiteral("N"));
    BtnConfirma->setEnabled(!Lista.isEmpty());
}

// Kind of document to emit for the refund. For products it looks up the new document's direction
// by its number, so it can run only once the refund is booked. Without a chooser hooked in,
// products get a receipt as well.
QString TfrmDevVlrDiv::EscolheTipoDoc(int codNF)
{
    // Monthly fees and fees are refunded against a receipt; products by the branch's documents.
    if (TipoAtual == Mensalidades || TipoAtual == Taxas)
        return QStringLiteral("RC");
    ServicoEmissao& s = ServicoEmissao::instance();
    if (!s.EscolheTipoDoc)
        return QStringLiteral("RC");
    ServicoEmissao::Documento doc;
    doc.EntSai = TDmCaixa2::instance().TipoCFO2(codNF);
    return s.EscolheTipoDoc(this, doc);
}

// Asks the database which of the cheques that paid the chosen lines are still held, and has the
// operator agree to hand them back. Returns nothing when he declines, which stops the refund, and
// an empty array when there are no cheques and so no question. Database errors are left to
// Confirma's handler.
std::optional<QString> TfrmDevVlrDiv::ChequesADevolver(int numBcx)
{
    QJsonArray chaves;
    QStringList linhas;
    {
        // The inner block ends the wait cursor before the question appears.
        ui::WaitCursor espera;
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT Chave::text, Num_Chq, Vlr_Chq, Flg_Tip, Dat_Dep FROM SpChequesDevolucao(:SglUni, :NumBCX, "
                    ":CodAlu, :NomAlu, :Itens::jsonb)");
        q.bind("SglUni", App::instance().session().Sgl_Uni).bind("NumBCX", numBcx);
        q.bind("CodAlu", CodAlu > 0 ? QVariant(CodAlu) : QVariant()).bind("NomAlu", CodAlu > 0 ? QVariant() : QVariant(NomAlu));
        q.bind("Itens", QString::fromUtf8(Lista.Json(TipoOperacao()))).exec();
        while (q.next()) {
            // Chave is itself a JSON object; it is collected without looking inside and passed on
            // as :Cheques when the refund is booked.
            chaves.append(QJsonDocument::fromJson(q.value(0).asString().toUtf8()).object());
            QString linha = QStringLiteral("Cheque nº %1: %2").arg(q.value(1).asString(), FormataMoeda(q.value(2).asMoney()));
            // A cheque of type P carries the date from which it is good, shown so the operator can
            // recognise it.
            if (q.value(3).asString() == QLatin1String("P"))
                linha += QStringLiteral(" (pré-datado, bom para %1)").arg(q.value(4).asDate().toString("dd/MM/yyyy"));
            linhas << linha;
        }
    }
    if (!linhas.isEmpty()
        && !ui::Prompts::confirm(QStringLiteral("Este recebimento foi pago com cheque(s) que a filial ainda guarda:\n%1\n"
                                                "Eles são devolvidos ao aluno no lugar do dinheiro. Confirma a devolução "
                                                "dos cheques ?")
                                     .arg(linhas.join('\n'))))
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(chaves).toJson(QJsonDocument::Compact));
}

// Carries the refund through: question, reason, cheques, booking, then cheque deletion and
// document. Up to the booking, declining any question returns with the screen and its ticks
// untouched; after it the refund stands whatever the operator answers.
void TfrmDevVlrDiv::Confirma()
{
    if (Lista.isEmpty() || !ui::Prompts::confirm(QStringLiteral("Confirma devolução ?")))
        return;
    QString motivo;
    if (TipoAtual == Mensalidades) {
        TFrmDigMotDvl m(this);
        if (ui::runModal(m) != QDialog::Accepted)
            return;
        motivo = m.EdtMotDvl->text().trimmed();
    }
    const SessionState& sessao = App::instance().session();
    const int numBcx = TdmCaixa::instance().NumBcxAtual;
    int codNF = 0;
    try {
        // Asked before the transaction opens, so no transaction waits on the database while the
        // operator reads the cheque list.
        const std::optional<QString> cheques = ChequesADevolver(numBcx);
        if (!cheques)
            return;
        ui::WaitCursor espera;
        db::Transaction t(App::instance().DtbRADEZE());
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT CodNFNova FROM SpOpeCaixa(:SglUni, :NumBCX, :CodAlu, :NomAlu, :TipoOperacao, :Itens::jsonb, "
                    ":CodUsu, :DscMotDvl, 'N', :Cheques::jsonb)");
        q.bind("SglUni", sessao.Sgl_Uni).bind("NumBCX", numBcx);
        // Exactly one of code and name is given and the other is null, the same split as in
        // ChequesADevolver, so both functions are told of the same person.
        q.bind("CodAlu", CodAlu > 0 ? QVariant(CodAlu) : QVariant()).bind("NomAlu", CodAlu > 0 ? QVariant() : QVariant(NomAlu));
        q.bind("TipoOperacao", TipoOperacao()).bind("Itens", QString::fromUtf8(Lista.Json(TipoOperacao())));
        q.bind("CodUsu", sessao.Cod_Usu).bind("DscMotDvl", motivo.isEmpty() ? QVariant() : QVariant(motivo));
        q.bind("Cheques", *cheques).exec();
        q.first();
        // The new document's number is read before the commit, so an error in reading it still
        // reaches the handler with the booking uncommitted.
        codNF = q.value(0).asInt();
        t.commit();
    } catch (const std::exception& e) {
        // After a failed booking the choices are dropped and the screen closes as rejected; the
        // operator begins again from freshly loaded lines instead of repeating the attempt with
        // the old ones.
        erros::Mostra(e);
        Lista.Limpa();
        CarregaLinhas();
        reject();
        return;
    }
    if (ui::Prompts::confirm(QStringLiteral("Atenção ! Se este recebimento foi feito em seu BCX através de cheque(s), o(s) "
                                            "mesmo(s) deve(m) ser excluído(s). Exclui Cheque(s) ?"))) {
        TFrmDelCheques cheques(this);
        cheques.NumBcx = numBcx;
        ui::runModal(cheques);
    }
    const bool mensalidades = TipoAtual == Mensalidades;
    const QString tipoDoc = EscolheTipoDoc(codNF);
    // An empty kind means no document is emitted. The booking is already committed by then, so
    // only the paper is skipped, and with it the reminder about closing the enrolment.
    if (!tipoDoc.isEmpty() && ServicoEmissao::instance().Emite)
        ServicoEmissao::instance().Emite(this, codNF, QStringLiteral("DevVlrDiv"), tipoDoc, {});
    ui::Prompts::information(QStringLiteral("Operação de devolução finalizada."));
    if (mensalidades && !tipoDoc.isEmpty())
        ui::Prompts::information(QStringLiteral("Verifique se esta matrícula deve ser trancada."));
    Lista.Limpa();
    CarregaLinhas();
    accept();
}

// Opens the screen from the menu entry of this name. It is built anew on each call and lives only
// while it runs modally, so no person or choice carries over to the next opening.
REGISTER_MENU_HANDLER(QStringLiteral("TfrmDevVlrDiv"), [](QWidget* dono) {
    TfrmDevVlrDiv tela(dono);
    ui::runModal(tela);
})
