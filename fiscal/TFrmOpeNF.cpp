/*
 * Lists a branch's fiscal documents for one CCF and starts the emission or cancellation of the
 * selected one. Session flags fix at construction whether the screen works with coupons, receipts
 * or invoices, and the radio buttons set ModoLista, which picks both the query and the action of
 * the confirm button. A mode change reloads the CCF box and then the grid, in that order, because
 * the grid query takes its CCF from the box. Each row keeps its raw values on its first cell,
 * Confirma hands them to EmiteDocumento or CancelaDocumento, and the grid is read again
 * afterwards.
 */
#include "fiscal/TFrmOpeNF.h"

#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "fiscal/TFrmCanNF.h"
#include "fiscal/TFrmConfigECF.h"
#include "fiscal/TFrmEmiNF.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The branch's CCFs, newest first, with their status text.
const char* const QryCCF = R"(
SELECT C.Num_CCF, C.Dat_CCF, C.Flg_Sta, CASE C.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS Status
  FROM TbCCF C
 WHERE C.Sgl_Uni = :SGL_UNI
 ORDER BY C.Num_CCF DESC)";

// Documents of a CCF whose status is like one of two patterns: those of its bulletins, and those without a
// bulletin emitted on its day (each found by its index).
const char* const QryConsNF = R"(
WITH C AS (SELECT C.Sgl_Uni, C.Num_CCF, C.Dat_CCF::date AS Dia FROM TbCCF C WHERE C.Sgl_Uni = :SGL_UNI AND C.Num_CCF = :NUM_CCF),
Docs AS (
  SELECT N.* FROM C JOIN TbBCX B ON B.Sgl_Uni = C.Sgl_Uni AND B.Num_CCF = C.Num_CCF
   JOIN TbNFEmitida N ON N.Sgl_Uni = B.Sgl_Uni AND N.Num_BCX = B.Num_BCX
  UNION ALL
  SELECT N.* FROM C JOIN TbNFEmitida N ON N.Sgl_Uni = C.Sgl_Uni AND N.Num_BCX IS NULL AND N.Dat_Emi = C.Dia)
SELECT N.Cod_NF, N.Num_BCX, N.Nom_Dst, F.Dsc_CFO, N.Vlr_Prd, N.Vlr_Ser, N.Num_NF, N.Cod_CpmFis AS Codigo, N.Dat_Emi,
       N.Cod_CFO, N.Flg_Sit, CASE WHEN N.Flg_Sit = 'E' THEN 'EMITIDA' ELSE 'NÃO EMITIDA' END AS Situacao
  FROM Docs N
  LEFT JOIN TbCFO F ON F.Cod_CFO = N.Cod_CFO
 WHERE N.Flg_Sit LIKE :FLG_SIT1 OR N.Flg_Sit LIKE :FLG_SIT2
 ORDER BY N.Num_BCX DESC NULLS LAST, N.Dat_Emi DESC, N.Cod_NF DESC)";

// Cancelled documents are found through the CCF on their cancellation row, not through a bulletin
// or a day. Number and Codigo come from that row too, while the other figures come from the
// document itself. A document with two cancellation rows is listed twice, each time with that
// row's number. The column names match those of QryConsNF so that ListaDocumentos can read either
// result with the same code.
const char* const QryConsNFCan = R"(
SELECT N.Cod_NF, N.Num_BCX, N.Nom_Dst, F.Dsc_CFO, N.Vlr_Prd, N.Vlr_Ser, K.Num_NF, K.Cod_CpmFis AS Codigo, N.Dat_Emi,
       N.Cod_CFO, N.Flg_Sit, 'CANCELADA' AS Situacao
  FROM TbNFCanceladas K
  JOIN TbNFEmitida N ON N.Cod_NF = K.Cod_NF
  LEFT JOIN TbCFO F ON F.Cod_CFO = N.Cod_CFO
 WHERE K.Num_CCF = :NUM_CCF AND K.Sgl_Uni = :SGL_UNI
 ORDER BY N.Num_BCX DESC NULLS LAST, N.Dat_Emi DESC, N.Cod_NF DESC)";

// Gives "S" or "E" for an operation; EmiteDocumento refuses to go on with anything else.
const char* const QryTipoCFO = "SELECT Flg_EntSai FROM TbCFO WHERE Cod_CFO = :COD_CFO";

// The order must match both the header labels set in the constructor and the list of texts built
// in ListaDocumentos, since cells are filled by position.
enum Coluna { ColBCX, ColNF, ColCupom, ColData, ColOperacao, ColProdutos, ColServicos, ColDestinatario, ColSituacao };
// The row's values, kept on its first cell as the query gave them.
enum Papel { PapelCodNF = Qt::UserRole, PapelSituacao, PapelCFO, PapelNumNF, PapelProdutos, PapelServicos };


}  // namespace

// Builds the widgets, adapts titles and visibility to the kind of document, connects the signals
// and only then loads mode 0, so the first listing finds all its widgets in place.
TFrmOpeNF::TFrmOpeNF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOpeNF"));
    setAttribute(Qt::WA_DeleteOnClose);
    const SessionState& s = sessao();
    // The two flags are never both true, and both false means invoices. Flg_ImpNF "S" gives
    // invoices whatever Flg_ECF holds; otherwise Flg_ECF "N" gives receipts, and any other value,
    // an empty one included, gives coupons.
    recibos_ = s.Flg_ImpNF != QLatin1String("S") && s.Flg_ECF == QLatin1String("N");
    cupom_ = s.Flg_ImpNF != QLatin1String("S") && s.Flg_ECF != QLatin1String("N");
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    GrbTipo = new QGroupBox(this);
    GrbTipo->setObjectName(QStringLiteral("GrbTipo"));
    auto* tipos = new QVBoxLayout(GrbTipo);
    RdbEmitir = new QRadioButton(cupom_ ? QStringLiteral("A serem emitidos/reemitidos") : QStringLiteral("A serem emitidas/reemitidas"), GrbTipo);
    RdbCancelar = new QRadioButton(cupom_ ? QStringLiteral("Já impressos e passíveis de serem cancelados")
                                          : QStringLiteral("Já impressas e passíveis de serem canceladas"),
                                   GrbTipo);
    RdbCanceladas = new QRadioButton(cupom_ ? QStringLiteral("Cancelados") : QStringLiteral("Canceladas"), GrbTipo);
    RdbEmitir->setObjectName(QStringLiteral("RdbEmitir"));
    RdbCancelar->setObjectName(QStringLiteral("RdbCancelar"));
    RdbCanceladas->setObjectName(QStringLiteral("RdbCanceladas"));
    for (QRadioButton* r : {RdbEmitir, RdbCancelar, RdbCanceladas})
        tipos->addWidget(r);
    topo->addWidget(GrbTipo);
    auto* ccf = new QVBoxLayout;
    ccf->addWidget(new QLabel(QStringLiteral("Nº CCF"), this));
    CbxCCF = new QComboBox(this);
    CbxCCF->setObjectName(QStringLiteral("CbxCCF"));
    // Lets eventFilter see the Delete key before the combo box handles it.
    CbxCCF->installEventFilter(this);
    ccf->addWidget(CbxCCF);
    BtnAtualiza = new QPushButton(QStringLiteral("&ATUALIZAR EXIBIÇÃO"), this);
    BtnAtualiza->setObjectName(QStringLiteral("BtnAtualiza"));
    ccf->addWidget(BtnAtualiza);
    topo->addLayout(ccf);
    GrbECF = new QGroupBox(QStringLiteral("Emissor Cupom Fiscal (ECF) "), this);
    GrbECF->setObjectName(QStringLiteral("GrbECF"));
    auto* ecf = new QVBoxLayout(GrbECF);
    BtnConfigECF = new QPushButton(QStringLiteral("&CONFIGURAR ECF"), GrbECF);
    BtnConfigECF->setObjectName(QStringLiteral("BtnConfigECF"));
    ecf->addWidget(BtnConfigECF);
    topo->addWidget(GrbECF);
    layout->addLayout(topo);

    DbgNF = new QTableWidget(0, 9, this);
    DbgNF->setObjectName(QStringLiteral("DbgNF"));
    DbgNF->setHorizontalHeaderLabels({QStringLiteral("No.BCX"), QStringLiteral("No. NF/Rec."), QStringLiteral("No. CUPOM"),
                                      QStringLiteral("Data"), QStringLiteral("Operação Fiscal"), QStringLiteral("Total Produtos"),
                                      QStringLiteral("Total Serviços"), QStringLiteral("Destinatário"), QStringLiteral("Situação")});
    DbgNF->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgNF->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgNF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DbgNF, 1);
    BtnConfirma = new QPushButton(this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    layout->addWidget(BtnConfirma);

    // CriaLogECF is a hook that may be unset, so it is tested before the call. The destructor does
    // the same with GravaLogECF, under the same cupom_ condition.
    if (cupom_) {
        if (ServicoCaixa::instance().CriaLogECF)
            ServicoCaixa::instance().CriaLogECF();
        setWindowTitle(QStringLiteral("OPERAR CUPONS FISCAIS"));
        GrbTipo->setTitle(QStringLiteral("Exibir Cupons Fiscais"));
    } else if (recibos_) {
        setWindowTitle(QStringLiteral("OPERAR RECIBOS"));
        GrbTipo->setTitle(QStringLiteral("Exibir Recibos"));
        // With the radio buttons hidden, a receipt screen stays in mode 0, so it lists and emits
        // but never reaches the cancelled list or CancelaDocumento.
        GrbTipo->hide();
    } else {
        setWindowTitle(QStringLiteral("OPERAR NOTAS FISCAIS"));
        GrbTipo->setTitle(QStringLiteral("Exibir Notas Fiscais"));
    }
    GrbECF->setVisible(cupom_);

    // The clicked signal does not fire on setChecked, which is why the constructor calls
    // EscolheModo(0) itself after checking the first button.
    connect(RdbEmitir, &QRadioButton::clicked, this, [this] { EscolheModo(0); });
    connect(RdbCancelar, &QRadioButton::clicked, this, [this] { EscolheModo(1); });
    connect(RdbCanceladas, &QRadioButton::clicked, this, [this] { EscolheModo(2); });
    // The activated signal answers only to the user's choice, so refilling the box in AbreCCF does
    // not run the grid query for each change of index.
    connect(CbxCCF, &QComboBox::activated, this, &TFrmOpeNF::ListaDocumentos);
    connect(BtnAtualiza, &QPushButton::clicked, this, &TFrmOpeNF::ListaDocumentos);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmOpeNF::Confirma);
    connect(BtnConfigECF, &QPushButton::clicked, this, [this] { TFrmConfigECF::Mostra(this); });
    RdbEmitir->setChecked(true);
    EscolheModo(0);
}

// WA_DeleteOnClose makes closing the window run this destructor, so the hook is called on closing,
// not merely when the parent goes away.
TFrmOpeNF::~TFrmOpeNF()
{
    if (cupom_ && ServicoCaixa::instance().GravaLogECF)
        ServicoCaixa::instance().GravaLogECF();
}

// Delete on the CCF box clears the choice. Changing the index from code does not emit activated,
// so the grid is refreshed by hand, and returning true keeps the key from the box.
bool TFrmOpeNF::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == CbxCCF && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        CbxCCF->setCurrentIndex(-1);
        ListaDocumentos();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Switches the list between documents to emit (0), emitted ones (1) and cancelled ones (2). Mode 2
// has no action, so its button is hidden and keeps its old text.
void TFrmOpeNF::EscolheModo(int modo)
{
    ModoLista = modo;
    BtnConfirma->setVisible(modo != 2);
    if (modo == 0)
        BtnConfirma->setText(recibos_ ? QStringLiteral("&CONFIRMAR EMISSÃO/RE-EMISSÃO DO RECIBO SELECIONADO")
                             : cupom_ ? QStringLiteral("&CONFIRMAR EMISSÃO/RE-EMISSÃO DO CUPOM SELECIONADO")
                                      : QStringLiteral("&CONFIRMAR EMISSÃO/RE-EMISSÃO DA NOTA SELECIONADA"));
    else if (modo == 1)
        BtnConfirma->setText(cupom_ ? QStringLiteral("&CONFIRMAR CANCELAMENTO DO ÚLTIMO CUPOM IMPRESSO")
                                    : QStringLiteral("&CONFIRMAR CANCELAMENTO DA NOTA SELECIONADA"));
    AbreCCF();
    ListaDocumentos();
}

// Refills the box while keeping the chosen CCF if it is still there.
void TFrmOpeNF::AbreCCF()
{
    // Must be read before clear(), which drops the current item and its data.
    const QVariant atual = CbxCCF->currentData();
    CbxCCF->clear();
    db::Query q(conexao(), QryCCF);
    q.bind("SGL_UNI", sessao().Sgl_Uni).exec();
    while (q.next())
        CbxCCF->addItem(QStringLiteral("%1 - %2 - %3").arg(q.value(0).asString(), q.value(1).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                            q.value(3).asString()),
                        q.value(0).asInt());
    // With nothing chosen before, the newest CCF (index 0) is taken, so a choice cleared with
    // Delete comes back on the next mode change. If the old CCF is gone, findData gives -1 and max
    // turns it into 0. An empty box gets -1.
    const int i = atual.isValid() ? CbxCCF->findData(atual) : 0;
    CbxCCF->setCurrentIndex(CbxCCF->count() ? std::max(i, 0) : -1);
}

// Rebuilds the grid from the current mode and CCF. The selection is not kept: the first row is
// selected after each refresh.
void TFrmOpeNF::ListaDocumentos()
{
    DbgNF->setRowCount(0);
    // With no CCF chosen the parameter is a null integer. An SQL equality with null matches no
    // row, so the grid ends up empty and the confirm button disabled.
    const QVariant ccf = CbxCCF->currentIndex() < 0 ? QVariant(QMetaType::fromType<int>()) : CbxCCF->currentData();
    db::Query q(conexao(), ModoLista == 2 ? QryConsNFCan : QryConsNF);
    q.bind("NUM_CCF", ccf).bind("SGL_UNI", sessao().Sgl_Uni);
    // The cancelled query has no status parameters, so they are bound only for the other two
    // modes. Mode 0 matches statuses such as "GR", "GN" and "N"; mode 1 passes "E%" twice because
    // the query expects two patterns.
    if (ModoLista != 2)
        q.bind("FLG_SIT1", ModoLista == 0 ? "G%" : "E%").bind("FLG_SIT2", ModoLista == 0 ? "N%" : "E%");
    q.exec();
    while (q.next()) {
        const int linha = DbgNF->rowCount();
        DbgNF->insertRow(linha);
        const QStringList textos{q.value("Num_BCX").asString(), q.value("Num_NF").asString(), q.value("Codigo").asString(),
                                 q.value("Dat_Emi").asDate().toString(QStringLiteral("dd/MM/yyyy")), q.value("Dsc_CFO").asString(),
                                 FormataMoeda(q.value("Vlr_Prd").asMoney()), FormataMoeda(q.value("Vlr_Ser").asMoney()), q.value("Nom_Dst").asString(),
                                 q.value("Situacao").asString()};
        for (int c = 0; c < textos.size(); ++c)
            DbgNF->setItem(linha, c, new QTableWidgetItem(textos.at(c)));
        // The cell exists only after the loop above has filled the row. Confirma and
        // CodNFSelecionado read these roles from this same column.
        QTableWidgetItem* chave = DbgNF->item(linha, ColBCX);
        chave->setData(PapelCodNF, q.value("Cod_NF").asInt());
        chave->setData(PapelSituacao, q.value("Flg_Sit").asString().trimmed());
        chave->setData(PapelCFO, q.value("Cod_CFO").asString().trimmed());
        chave->setData(PapelNumNF, q.value("Num_NF").asInt());
        chave->setData(PapelProdutos, q.value("Vlr_Prd").asMoney().toVariant());
        chave->setData(PapelServicos, q.value("Vlr_Ser").asMoney().toVariant());
    }
    // selectRow also makes the row current, and currentRow is what Confirma and CodNFSelecionado
    // look at.
    if (DbgNF->rowCount() > 0)
        DbgNF->selectRow(0);
    BtnConfirma->setEnabled(DbgNF->rowCount() > 0);
    ui::AjustaColunas(*DbgNF);
}

// Returns -1 when no row is current, so callers must test for it before using the code.
int TFrmOpeNF::CodNFSelecionado() const
{
    const int linha = DbgNF->currentRow();
    return linha < 0 ? -1 : DbgNF->item(linha, ColBCX)->data(PapelCodNF).toInt();
}

// Runs the action of the current mode on the current row. The list is read again even if the
// action was refused or abandoned, so a row whose status changed meanwhile leaves the grid.
void TFrmOpeNF::Confirma()
{
    const int linha = DbgNF->currentRow();
    if (linha < 0)
        return;
    // The row's values as the query gave them: a shown figure ("1.020,60") is never read back.
    const auto valor = [&](Papel papel) { return DbgNF->item(linha, ColBCX)->data(papel); };
    if (ModoLista == 0)
        EmiteDocumento(valor(PapelCodNF).toInt(), valor(PapelNumNF).toInt(), valor(PapelSituacao).toString(),
                       db::Money::fromVariant(valor(PapelServicos)), db::Money::fromVariant(valor(PapelProdutos)),
                       valor(PapelCFO).toString());
    else if (ModoLista == 1)
        CancelaDocumento(valor(PapelCodNF).toInt(), valor(PapelNumNF).toInt(), DbgNF->item(linha, ColCupom)->text());
    ListaDocumentos();
}

// Checks the document, settles its type and its numbering, then passes everything to TFrmEmiNF. An
// already emitted document, an unknown operation or a missing type ends it before anything is
// emitted.
void TFrmOpeNF::EmiteDocumento(int codNF, int numNF, const QString& flgSit, db::Money totServicos, db::Money totProdutos,
                               const QString& codCFO)
{
    // The status is read again from the database because the grid may be older than the last
    // change to the document.
    if (TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, codNF).FlgSit == QLatin1String("E")) {
        ui::Prompts::error(QStringLiteral("Atenção: esta NF já foi emitida."));
        return;
    }
    db::Query q(conexao(), QryTipoCFO);
    q.bind("COD_CFO", codCFO).exec();
    // An operation that is not found gives an empty string, which the next test rejects together
    // with any unexpected value.
    const QString entSai = q.first() ? q.value(0).asString().trimmed() : QString();
    if (entSai != QLatin1String("S") && entSai != QLatin1String("E")) {
        ui::Prompts::error(QStringLiteral("A operação fiscal ") + codCFO
                           + QStringLiteral(" deste documento não está cadastrada. O documento não pode ser emitido."));
        return;
    }
    QString tipoDoc;
    // These two operations are always receipts and skip the question. For the others the hook
    // decides; if it is unset or returns an empty text, the method leaves without a message.
    if (codCFO == QLatin1String("5.22") || codCFO == QLatin1String("5.32"))
        tipoDoc = QStringLiteral("RC");
    else if (ServicoEmissao::instance().EscolheTipoDoc)
        tipoDoc = ServicoEmissao::instance().EscolheTipoDoc(
            this, {totProdutos, totServicos, entSai});
    if (tipoDoc.isEmpty())
        return;
    TFrmEmiNF emissao(this, codNF);
    emissao.Origem = entSai == QLatin1String("S") ? QStringLiteral("OpeRcb") : QStringLiteral("DevVlrDiv");
    emissao.TipoDoc = tipoDoc;
    const bool recibo = tipoDoc == QLatin1String("RC");
    // A number is kept only when the chosen type agrees with the status. "GR" emitted as "RC"
    // keeps its number, but as another type gets a new one; "GN" works the other way round, and
    // "N" always gets a new one.
    const bool geraNovo = flgSit == QLatin1String("N") || flgSit == QLatin1String("E") || (flgSit == QLatin1String("GR") && !recibo)
                          || (flgSit == QLatin1String("GN") && recibo);
    emissao.GeraNumero = geraNovo ? QStringLiteral("S") : QStringLiteral("N");
    // NumDoc is filled only when the existing number is reused, and must be set before Emite runs.
    if (!geraNovo)
        emissao.NumDoc = numNF;
    emissao.Emite();
}

// Opens the cancellation dialog for an emitted document. The status is read again first, so a row
// cancelled since the last listing is refused with a message.
void TFrmOpeNF::CancelaDocumento(int codNF, int numNF, const QString& codigo)
{
    if (TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, codNF).FlgSit != QLatin1String("E")) {
        ui::Prompts::error(cupom_ ? QStringLiteral("Atenção: este Cupom já foi cancelado.") : QStringLiteral("Atenção: esta NF já foi cancelada."));
        return;
    }
    TFrmCanNF cancelamento(this);
    // The field shows the coupon code or the document number, depending on the kind of screen,
    // while CodNF carries the document's key.
    cancelamento.EdtNumNF->setText(cupom_ ? codigo : QString::number(numNF));
    cancelamento.CodNF = codNF;
    ui::runModal(cancelamento);
}

REGISTER_SCREEN("MitOpeNF", OpenMode::Child, TFrmOpeNF)
