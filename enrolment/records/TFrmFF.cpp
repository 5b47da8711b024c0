/*
 * Shows a student's instalments for one period or Lirvane level and lets the user tick open ones
 * for payment. Ticks live in a TListFF owned by the caller, not in the grid: the model looks up
 * each row's key there, and MarcaLinha adds or removes entries. FormShow runs once, at the first
 * show, and reads the code, Modo and PeriodoPreset, so these must be set before that. CarregaFF is
 * the common reload for rows, totals and buttons, and runs again after an operation on the record.
 * In OCX mode items come from the cash basket and TransfereParaCaixa sends them back.
 */
#include "enrolment/records/TFrmFF.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoDebCre.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/PainelOperacao.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmImpFF.h"
#include "enrolment/changes/TFrmListaMatriculas.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The item type that TrazItensDoCaixa asks the basket for.
const QString kMens = QStringLiteral("TOpeRcbMens");
// Value of Modo when the record works with the cash basket: it shows the confirm button, brings in
// the basket's items and makes FormClose report the student attended.
const QString kOCX = QStringLiteral("OCX");
// Text that ValorPagar holds in place of an amount for an exempt instalment; MarcaLinha refuses to
// tick such a row.
const QString kIsento = QStringLiteral("ISENTO");
// The record report, registered by the area that prints it; it reads the dynamic properties Modo ("FF"),
// CodAluno and Periodo.
const QString kRelatorio = QStringLiteral("TFrmImFF");

// Grid columns; the key and the write-off code follow the shown ones, hidden.
enum Coluna { cMarca = 0, cPrimeiraChave = 19 };
// Another unit of the folder keeps a key of this name: this one is the unit's own.
namespace RADEZE_UNIDADE {
// The order is part of the contract: ModeloFF reaches these fields by their distance from
// cPrimeiraChave, from Num_Per at 19 to Num_Par at 25 and Cod_Bxa at 26.
const char* const kChave[] = {"Num_Per", "Cod_Alu", "Cod_Cur", "Num_Niv", "Num_Tur", "Pla_Pgto", "Num_Par", "Cod_Bxa"};
}

// The 19 visible columns take the indexes 0 to 18, which is why cPrimeiraChave is 19. Adding or
// removing a visible column means changing that constant too, or ticks and write-offs would be
// read from the wrong fields.
QList<db::DataSetModel::Column> colunas()
{
    const auto dir = Qt::AlignRight | Qt::AlignVCenter;
    QList<db::DataSetModel::Column> c{
        {QStringLiteral("Marca"), QString(), Qt::AlignCenter, true},
        {QStringLiteral("Dsc_Idi"), QStringLiteral("Idioma")},
        {QStringLiteral("FFTurma"), QStringLiteral("Nível/Turma")},
        {QStringLiteral("Parcela"), QStringLiteral("Nº da~Parcela"), Qt::AlignCenter},
        {QStringLiteral("ValorParcela"), QStringLiteral("Valor da~Parcela"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("PerDesconto"), QStringLiteral("%~Desconto"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("ValorDesconto"), QStringLiteral("Valor do~Desconto"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("ValorMulta"), QStringLiteral("Multa"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("ValorDebCre"), QStringLiteral("Saldo Débito/~Crédito"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("ValorPagar"), QStringLiteral("Valor a~Receber"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("Dat_Ven"), QStringLiteral("Vencimento"), Qt::AlignCenter},
        {QStringLiteral("ValorTarifaBanco"), QStringLiteral("Tarifa de~Cobrança"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("ValorPgto"), QStringLiteral("Valor~Recebido"), dir, false, TFrmImpFF::ValorNaTela},
        {QStringLiteral("Dat_HorPgt"), QStringLiteral("Data e hora do~Recebimento"), Qt::AlignCenter},
        {QStringLiteral("Num_BCX"), QStringLiteral("BCX~Recebimento"), dir},
        {QStringLiteral("Nom_Usu"), QStringLiteral("Nome do~Operador - Recebimento")},
        {QStringLiteral("Dat_Dvl"), QStringLiteral("Data da~Devolução"), Qt::AlignCenter},
        {QStringLiteral("Nom_UsuDvl"), QStringLiteral("Nome do Operador~da Devolução")},
        {QStringLiteral("Dsc_MotDvl"), QStringLiteral("Motivo da Devolução")},
    };
    for (const char* campo : RADEZE_UNIDADE::kChave)
        c.append({QString::fromLatin1(campo), QString::fromLatin1(campo)});
    // A tilde in a title marks a line break in the header: "Valor da~Parcela" is shown on two
    // lines.
    for (auto& coluna : c)
        coluna.title.replace(QLatin1Char('~'), QLatin1Char('\n'));
    return c;
}

// The record grid with its mark column: ticked while the row's key is in the screen's list. Open rows show a
// grey mark cell; written-off rows a button-face mark cell and a grey font.
class ModeloFF : public db::DataSetModel {
public:
    // The model keeps a reference to the list, so the list must outlive it.
    ModeloFF(db::DataSet& dados, TListFF& lista, QObject* pai) : db::DataSetModel(dados, colunas(), pai), lista_(lista) {}

    // The field's value, not what the cell shows.
    QVariant valor(int linha, int coluna) const { return db::DataSetModel::data(index(linha, coluna), Qt::EditRole); }
    // Reads Cod_Bxa at index 19 + 7 = 26. A null or blank code means that the instalment is still
    // open.
    bool baixada(int linha) const { return !valor(linha, cPrimeiraChave + 7).toString().trimmed().isEmpty(); }

    // Adds the tick and the colours on top of the base model and passes every other role on to it.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (!indice.isValid())
            return {};
        const int linha = indice.row();
        if (indice.column() == cMarca && papel == Qt::CheckStateRole) {
            // The tick is worked out at each request by looking up the seven key fields, k to k +
            // 6, in the order Localiza expects. Nothing is stored here, so code that changes the
            // list must also announce the change to the view, as AposMarcar does.
            const int k = cPrimeiraChave;
            const bool marcada = lista_.Localiza(valor(linha, k).toString().trimmed(), valor(linha, k + 1).toInt(),
                                                 valor(linha, k + 2).toInt(), valor(linha, k + 3).toInt(), valor(linha, k + 4).toInt(),
                                                 valor(linha, k + 5).toInt(), valor(linha, k + 6).toInt())
                                     .has_value();
            return marcada ? Qt::Checked : Qt::Unchecked;
        }
        if (papel == Qt::BackgroundRole && indice.column() == cMarca)
            return QApplication::palette().brush(baixada(linha) ? QPalette::Button : QPalette::Mid);
        if (papel == Qt::ForegroundRole && baixada(linha))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return db::DataSetModel::data(indice, papel);
    }

private:
    TListFF& lista_;
};

// Buttons start disabled and are enabled once a load has found out what applies. One that must
// work from the start has to be enabled by its creator, as BtnPesquisar is.
QPushButton* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setEnabled(false);
    return b;
}

QLineEdit* total(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// An amount column of the record's query; an empty or non-amount one ("ISENTO") is 0.
db::Money valor(const QVariant& campo)
{
    // Only invalid_argument is turned into zero; any other exception still reaches the caller.
    try {
        return db::Money::fromVariant(campo);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

}  // namespace

// The list is borrowed, not owned, and may already hold entries when the dialog opens.
TFrmFF::TFrmFF(QWidget* dono, TListFF& lista) : QDialog(dono), lista_(lista)
{
    // Operations that came from the basket go back to it even when unticked, so the basket stays whole.
    lista_.LiberaRemovidos = false;
    setObjectName(QStringLiteral("FrmFF"));
    setWindowTitle(QStringLiteral("FF - FICHA FINANCEIRA"));
    resize(1000, 640);
    // The query comes first, then the model over it, then the widgets, because MontaTela hands the
    // model to the grid.
    wwQryFF = TDmOpePeriodo::wwQryFF(this);
    wwQryFF->setObjectName(QStringLiteral("wwQryFF"));
    modelo_ = new ModeloFF(*wwQryFF, lista_, this);
    MontaTela();
    // Enter in the code edit looks the student up, as Tab does: no button of the record acts on it. Tab goes on
    // past the search button, which the student lookup on leaving the edit leaves alone.
    for (auto* botao : findChildren<QPushButton*>())
        botao->setAutoDefault(false);
    BtnPesquisar->setFocusPolicy(Qt::ClickFocus);
}

// Covers a dialog destroyed without passing through done, so TDmOpePeriodo is not left with a
// pointer to this list. The comparison keeps it from clearing a list that another screen has set
// since.
TFrmFF::~TFrmFF()
{
    if (TDmOpePeriodo::ListaFF() == &lista_)
        TDmOpePeriodo::DefineListaFF(nullptr);
}

// The header is built first because BtnCarnet is created there and connected further down in this
// method.
void TFrmFF::MontaTela()
{
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(MontaCabecalho());

    wwDbgFF = new QTableView(this);
    wwDbgFF->setObjectName(QStringLiteral("wwDbgFF"));
    wwDbgFF->setModel(modelo_);
    wwDbgFF->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgFF->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgFF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgFF->verticalHeader()->hide();
    // The hidden key columns must stay in the model, since ModeloFF reads the ticks and write-offs
    // from them.
    for (int c = cPrimeiraChave; c < modelo_->columnCount(); ++c)
        wwDbgFF->setColumnHidden(c, true);
    ui::AjustaColunas(*wwDbgFF);
    // A table view receives its mouse events on the viewport, so the filter has to sit there and
    // not on the view itself.
    wwDbgFF->viewport()->installEventFilter(this);
    // Keeps the dataset on the row selected in the grid. ChaveAtual and CriaOperacao read from the
    // dataset's position, so without this they would describe another row. The enrolment date and
    // the package button depend on the row and are refreshed with it.
    connect(wwDbgFF->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && modelo_->moveTo(atual.row())) {
            MostraDataMatricula();
            HabilitaPacote();
        }
    });
    principal->addWidget(wwDbgFF, 1);

    auto* totais = new QHBoxLayout;
    EdtTotPagar = total(this, "EdtTotPagar");
    EdtTotPagarTodas = total(this, "EdtTotPagarTodas");
    btnConfirma = new PainelOperacao(QStringLiteral("btnConfirma"), QStringLiteral("LblConfirma"),
                                     QStringLiteral("CONFIRMAR"), this);
    btnConfirma->setToolTip(QStringLiteral("Confirma seleção das mensalidades para recebimento"));
    connect(btnConfirma, &PainelOperacao::clicked, this, &TFrmFF::TransfereParaCaixa);
    BtnImprimir = botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR FF"));
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmFF::BtnImprimirClick);
    connect(BtnCarnet, &QPushButton::clicked, this, &TFrmFF::BtnCarnetClick);
    totais->addWidget(new QLabel(QStringLiteral("Total a Pagar desta FF"), this));
    totais->addWidget(EdtTotPagar);
    totais->addWidget(new QLabel(QStringLiteral("Total a Pagar de todas as FF's"), this));
    totais->addWidget(EdtTotPagarTodas);
    totais->addStretch();
    totais->addWidget(btnConfirma);
    totais->addWidget(BtnImprimir);
    principal->addLayout(totais);
    principal->addWidget(MontaBarra());
}

QWidget* TFrmFF::MontaCabecalho()
{
    auto* cab = new QWidget(this);
    auto* g = new QGridLayout(cab);
    g->setContentsMargins(0, 0, 0, 0);
    EdtCodAluno = new QLineEdit(cab);
    EdtCodAluno->setObjectName(QStringLiteral("EdtCodAluno"));
    EdtCodAluno->setMaximumWidth(90);
    connect(EdtCodAluno, &QLineEdit::editingFinished, this, &TFrmFF::EdtCodAlunoExit);
    BtnPesquisar = botao(cab, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"));
    BtnPesquisar->setEnabled(true);
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmFF::PesquisaAluno);
    EdtNomAluno = new QLineEdit(cab);
    EdtNomAluno->setObjectName(QStringLiteral("EdtNomAluno"));
    EdtNomAluno->setReadOnly(true);
    BtnDebCre = botao(cab, "BtnDebCre", QStringLiteral("SALDO DEB/CRE"));
    connect(BtnDebCre, &QPushButton::clicked, this, &TFrmFF::BtnDebCreClick);
    BtnOpePac = botao(cab, "BtnOpePac", QStringLiteral("OPERAR PACOTE"));
    connect(BtnOpePac, &QPushButton::clicked, this, &TFrmFF::BtnOpePacClick);
    BtnAlunoTROU = botao(cab, "BtnAlunoTROU", QStringLiteral("ALUNO TROU"));
    connect(BtnAlunoTROU, &QPushButton::clicked, this, &TFrmFF::BtnAlunoTROUClick);
    BtnAlunoMT = botao(cab, "BtnAlunoMT", QStringLiteral("ALUNO MT"));
    connect(BtnAlunoMT, &QPushButton::clicked, this, &TFrmFF::BtnAlunoMTClick);
    BtnCarnet = botao(cab, "BtnCarnet", QStringLiteral("IMPRIMIR &CARNÊ"));

    PanFFAbe1 = new PainelOperacao(QStringLiteral("PanFFAbe1"), QStringLiteral("LblFFAbe"),
                                   QStringLiteral("HÁ OUTRA FF ABERTA"), cab);
    PanFFAbe1->setEnabled(false);
    connect(PanFFAbe1, &PainelOperacao::clicked, this, &TFrmFF::LblFFAbeClick);
    DkcPeriodo = new QComboBox(cab);
    DkcPeriodo->setObjectName(QStringLiteral("DkcPeriodo"));
    DkcPeriodo->setToolTip(QStringLiteral("Selecione o Período/Curso da outra FF"));
    DkcPeriodo->hide();
    connect(DkcPeriodo, &QComboBox::activated, this, &TFrmFF::DkcPeriodoClick);

    auto* curso = new QGroupBox(cab);
    auto* gc = new QGridLayout(curso);
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), curso);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), curso);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    CbxPeriodo = new QComboBox(curso);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    DkcNiveis = new QComboBox(curso);
    DkcNiveis->setObjectName(QStringLiteral("DkcNiveis"));
    gc->addWidget(RdbCurReg, 0, 0);
    gc->addWidget(CbxPeriodo, 0, 1);
    gc->addWidget(RdbCurLV, 1, 0);
    gc->addWidget(DkcNiveis, 1, 1);
    // toggled is sent for the button going off as well as for the one going on; the test lets one
    // change of course run one handler.
    connect(RdbCurReg, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            RdbCurRegClick();
    });
    connect(RdbCurLV, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            RdbCurLVClick();
    });
    // Choosing another period makes the offer of other open records out of date, so its combo box
    // is hidden.
    connect(CbxPeriodo, &QComboBox::currentTextChanged, DkcPeriodo, &QWidget::hide);
    // activated comes only from the user's choice. Filling or selecting in code, as
    // PreenchePeriodos and SelecionaItemCombo do, therefore does not start a reload.
    connect(CbxPeriodo, &QComboBox::activated, this, &TFrmFF::CbxPeriodoClick);
    connect(DkcNiveis, &QComboBox::activated, this, &TFrmFF::DkcNiveisClick);

    EdtDatMat = new QLineEdit(cab);
    EdtDatMat->setObjectName(QStringLiteral("EdtDatMat"));
    EdtDatMat->setReadOnly(true);
    EdtDatMat->setMaximumWidth(100);

    g->addWidget(new QLabel(QStringLiteral("Aluno"), cab), 0, 0);
    g->addWidget(EdtCodAluno, 0, 1);
    g->addWidget(BtnPesquisar, 0, 2);
    g->addWidget(EdtNomAluno, 0, 3, 1, 3);
    g->addWidget(BtnDebCre, 1, 0);
    g->addWidget(BtnOpePac, 1, 1);
    g->addWidget(BtnAlunoTROU, 1, 2);
    g->addWidget(BtnAlunoMT, 1, 3);
    g->addWidget(BtnCarnet, 1, 4);
    g->addWidget(PanFFAbe1, 2, 0, 1, 2);
    g->addWidget(DkcPeriodo, 2, 2);
    g->addWidget(curso, 2, 3, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data da Matrícula"), cab), 2, 4);
    g->addWidget(EdtDatMat, 2, 5);
    return cab;
}

QWidget* TFrmFF::MontaBarra()
{
    auto* barra = new QWidget(this);
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(0, 0, 0, 0);
    // Creates one disabled panel of the bar and ties its click to a method of this dialog.
    // HabilitaBotoes decides later which panels come alive.
    const auto painel = [&](const char* nome, const char* rotulo, const QString& legenda, void (TFrmFF::*acao)()) {
        auto* p = new PainelOperacao(QString::fromLatin1(nome), QString::fromLatin1(rotulo), legenda, barra);
        p->setEnabled(false);
        if (acao)
            connect(p, &PainelOperacao::clicked, this, acao);
        l->addWidget(p);
        return p;
    };
    PanFCB1 = painel("PanFCB1", "LblFCB", QStringLiteral("CONSULTAR / OPERAR FCB"), &TFrmFF::AbreFCB);
    PanCPB1 = painel("PanCPB1", "LblCPB", QStringLiteral("CONSULTAR / OPERAR CPB"), &TFrmFF::AbreCPB);
    PanDebCre1 = painel("PanDebCre1", "LblDebCre", QStringLiteral("CONSULTAR / OPERAR DÉBITO / CRÉDITO"), &TFrmFF::AbreDebCre);
    PanMulta1 = painel("PanMulta1", "LblMulta", QStringLiteral("CANCELAR / APLICAR MULTA"), &TFrmFF::AlternaMulta);
    PanIsePar1 = painel("PanIsePar1", "LblIsePAr", QStringLiteral("CONSULTAR / OPERAR ISENÇÃO DE PARCELA"), &TFrmFF::AbreIsencao);
    PanPlaPgto1 = painel("PanPlaPgto1", "LblPlaPgto", QStringLiteral("ALTERA PLANO DE PAGAMENTO"), &TFrmFF::AvisaPlanoPgto);
    PanExcluir1 = painel("PanExcluir1", "LblExcluir", QStringLiteral("FECHAR ESTA FF"), &TFrmFF::FechaOuReabre);
    PanExcluir1->setToolTip(QStringLiteral("Ao final do período, após a auditoria, você pode fechar a FF"));
    PanTaxaCobranca1 = painel("PanTaxaCobranca1", "LblTaxaCobranca", QStringLiteral("CANCELAR / APLICAR TARIFA DE COBRANÇA"),
                              &TFrmFF::AlternaTarifa);
    return barra;
}

// --- Showing, choosing the student and loading ---

void TFrmFF::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Showing the window again must not repeat the set-up, which would put the chosen period back
    // to its initial value.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// Applies what the caller set, fills the period box and does the first load. The student is looked
// up only if a code was given, and CarregaFF runs in either case, so the buttons get a defined
// state without a student too.
void TFrmFF::FormShow()
{
    const SessionState& s = sessao();
    btnConfirma->setVisible(Modo == kOCX);
    DkcPeriodo->hide();
    PanFFAbe1->show();
    // A preset equal to the session's sNumPerLV selects the Lirvane course; the period box is then
    // filled around the current period. Any other preset is used as the period itself.
    const bool lv = !PeriodoPreset.isEmpty() && PeriodoPreset == s.sNumPerLV;
    const QString periodo = !PeriodoPreset.isEmpty() && !lv ? PeriodoPreset : s.Num_PerAtu;
    PreenchePeriodos(periodo, CbxPeriodo, 1, 2, 2);
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(periodo, 1));
    // While this flag is set, the radio handlers still switch the two combo boxes but do not load,
    // so the record is read once, at the end of this method.
    radiosMudos_ = true;
    (lv ? RdbCurLV : RdbCurReg)->setChecked(true);
    radiosMudos_ = false;
    if (!lv)
        DkcNiveis->clear();
    if (!EdtCodAluno->text().trimmed().isEmpty()) {
        // AchaAluno runs only if the code passed as an integer, and the steps after a choice run
        // only if the student exists.
        if (ValidaInteiro(EdtCodAluno, QStringLiteral("Código do aluno inválido !")) && AchaAluno())
            DepoisDeEscolherAluno();
        wwDbgFF->setFocus();
    }
    CarregaFF();
    HabilitaAlunoMT();
    HabilitaAlunoTROU();
}

// Gives the period in the form used as a query key. Conversion mode 0 undoes the display form,
// which is made with mode 1; the Lirvane course uses one fixed period from the session.
QString TFrmFF::PeriodoMostrado() const
{
    if (RdbCurLV->isChecked())
        return sessao().sNumPerLV;
    const QString shown = CbxPeriodo->currentText().trimmed();
    return shown.isEmpty() ? QString() : ConvertePeriodo(shown, 0);
}

// Returns -1 for an empty or non-numeric code: "123" gives 123, "12a" gives -1. The methods that
// query by student test for -1 first.
int TFrmFF::CodAluno() const
{
    bool ok = false;
    const int codigo = EdtCodAluno->text().trimmed().toInt(&ok);
    return ok ? codigo : -1;
}

// Searches with type 0 for the Lirvane course and 1 for the regular one. A cancelled search
// changes nothing.
void TFrmFF::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    pesquisa.TipoPesquisa = RdbCurLV->isChecked() ? 0 : 1;
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    EdtCodAluno->setText(pesquisa.ObjTelaAlu.Valores.at(0));
    EdtNomAluno->setText(pesquisa.ObjTelaAlu.Valores.at(1));
    // The list must be emptied before DepoisDeEscolherAluno, which in OCX mode puts the new
    // student's basket items into it.
    lista_.Esvazia(Modo);
    DepoisDeEscolherAluno();
    CarregaFF();
    HabilitaAlunoMT();
    HabilitaAlunoTROU();
}

// Looks up the typed student when the edit is left or Enter is pressed. CarregaFF runs even for an
// unknown code, so the previous student's rows do not stay on the screen.
void TFrmFF::EdtCodAlunoExit()
{
    // If the focus went to the search button, the user is about to choose a student there, and an
    // error about the half-typed code would only be in the way.
    if (BtnPesquisar->hasFocus() || CodAluno() == -1)
        return;
    if (AchaAluno())
        DepoisDeEscolherAluno();
    CarregaFF();
    HabilitaAlunoMT();
    HabilitaAlunoTROU();
}

// Returns true only if the student was found. A database error is reported as such and ends the
// method, so it is not followed by the message that the student is not registered.
bool TFrmFF::AchaAluno()
{
    try {
        TDmAlunos& dm = TDmAlunos::instancia();
        TDmAlunos::abrePorAluno(dm.QryAchaAlunoAux, CodAluno());
        const bool achou = !dm.QryAchaAlunoAux->isEmpty();
        // An unknown code clears the name, so the old name is not shown beside it.
        EdtNomAluno->setText(achou ? dm.QryAchaAlunoAux->text(QStringLiteral("Nom_Alu")) : QString());
        dm.QryAchaAlunoAux->close();
        if (achou)
            return true;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    ui::Prompts::error(QStringLiteral("Aluno não cadastrado."));
    EdtCodAluno->setFocus();
    return false;
}

// What both ways of choosing a student do once it is known.
void TFrmFF::DepoisDeEscolherAluno()
{
    DkcPeriodo->hide();
    // The levels come before the basket items because TrazItensDoCaixa reopens the grid, and for
    // the Lirvane course the grid needs a current level.
    CarregaNiveisLV();
    if (Modo == kOCX)
        TrazItensDoCaixa();
}

void TFrmFF::CarregaNiveisLV()
{
    // Each item carries a pair of course and level as its data; AbreGrade and NivelFechado accept
    // the choice only if both values are there.
    DkcNiveis->clear();
    try {
        TDmAlunos& dm = TDmAlunos::instancia();
        TDmAlunos::abrePorAluno(dm.QryNivAluLV, CodAluno());
        for (dm.QryNivAluLV->first(); !dm.QryNivAluLV->eof(); dm.QryNivAluLV->next())
            DkcNiveis->addItem(dm.QryNivAluLV->text(QStringLiteral("Sgl_Niv")),
                               QVariantList{dm.QryNivAluLV->value(QStringLiteral("Cod_Cur")),
                                            dm.QryNivAluLV->value(QStringLiteral("Num_Niv"))});
        dm.QryNivAluLV->close();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Adding the first item to an empty combo box makes it current. For the regular course this
    // takes the selection away again, so no level appears to be chosen.
    if (!RdbCurLV->isChecked())
        DkcNiveis->setCurrentIndex(-1);
}

// Reloads the record for the student, course and period shown. The order matters: repair first,
// then the grid, then the buttons and totals that depend on its rows, and last the open or closed
// state, which can override a button.
void TFrmFF::CarregaFF()
{
    ui::WaitCursor espera;
    HabilitaSaldoDebCre();
    const QString periodo = PeriodoMostrado();
    if (!EdtCodAluno->text().trimmed().isEmpty() && CodAluno() != -1) {
        try {
            // Runs before the grid is opened so that the rows are read after it. If it fails, the
            // reload stops and the rows, totals and other panels stay as they were.
            TDmAlunos::instancia().ReparaFF(periodo, CodAluno());
        } catch (const std::exception& e) {
            erros::Mostra(e);
            return;
        }
    }
    // While the screen is active the grid keeps the list's amounts current and drops what was written off.
    TDmOpePeriodo::DefineListaFF(&lista_);
    // The list was made known to TDmOpePeriodo just above, so it is already in place while the
    // rows are read.
    AbreGrade();
    const bool temLinhas = wwQryFF->isOpen() && !wwQryFF->isEmpty();
    BtnCarnet->setEnabled(temLinhas && TelaRegistrada(QStringLiteral("TFrmPImCarne")));
    // Without rows everything controlled by the ten states goes off. With rows, confirming also
    // needs at least one entry in the list. Both calls switch off the panel for other open
    // records, which MostraOutraFF below decides.
    if (!temLinhas)
        HabilitaBotoes(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    else
        HabilitaBotoes(1, 1, 1, 1, 1, 1, 1, 0, 1, lista_.Count() > 0 ? 1 : 0);
    TotalizaSelecao();
    HabilitaPacote();
    MostraDataMatricula();
    MostraOutraFF();
    // "A" is the fallback when there is no student or the state cannot be read, so the panel then
    // offers closing.
    estadoFF_ = QStringLiteral("A");
    if (CodAluno() != -1) {
        try {
            TDmAlunos& dm = TDmAlunos::instancia();
            dm.QryFlgFF->close();
            dm.QryFlgFF->bind(QStringLiteral("Num_Per"), periodo).bind(QStringLiteral("Cod_Alu"), CodAluno()).open();
            estadoFF_ = dm.QryFlgFF->text(QStringLiteral("Flg_FF"));
            dm.QryFlgFF->close();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    // FechaOuReabre branches on the same estadoFF_, so the caption and the action agree.
    const bool fechada = estadoFF_ == QLatin1String("F");
    PanExcluir1->DefineLegenda(fechada ? QStringLiteral("REABRIR FF FECHADA") : QStringLiteral("FECHAR ESTA FF"));
    // A closed record shows no rows, and reopening it is then the one operation left.
    if (fechada)
        HabilitaPainel(PanExcluir1, 1, QStringLiteral("MitExcFF"), true);
}

// Reopens the query with the current choice and selects the first row. It can leave the query
// closed, so callers test isOpen() before they use a row.
void TFrmFF::AbreGrade()
{
    wwQryFF->close();
    const bool lv = RdbCurLV->isChecked();
    // For the regular course the pair is empty, and course and level are bound as null.
    const QVariantList nivel = lv ? DkcNiveis->currentData().toList() : QVariantList();
    wwQryFF->bind(QStringLiteral("NUM_PER"), PeriodoMostrado());
    wwQryFF->bind(QStringLiteral("COD_ALU"), CodAluno());
    wwQryFF->bind(QStringLiteral("Cod_Cur"), nivel.size() == 2 ? nivel.at(0) : QVariant());
    wwQryFF->bind(QStringLiteral("Num_Niv"), nivel.size() == 2 ? nivel.at(1) : QVariant());
    wwQryFF->bind(QStringLiteral("Num_Tur"), QVariant());
    wwQryFF->bind(QStringLiteral("ABERTA"), 0);
    // The Lirvane course cannot be shown without a level; the grid then stays closed and empty.
    if (lv && nivel.size() != 2)
        return;
    try {
        wwQryFF->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Even an opening that succeeded can carry messages; they are joined into one box, a line for
    // each.
    const QStringList falhas = TDmOpePeriodo::MensagensErro(*wwQryFF);
    if (!falhas.isEmpty())
        ui::Prompts::error(falhas.join(QLatin1Char('\n')));
    // Selecting the row also moves the dataset, through the handler connected in MontaTela.
    if (!wwQryFF->isEmpty())
        wwDbgFF->selectRow(0);
}

// State 1 enables, 0 disables and 2 leaves the panel as it is. Enabling also needs the target to
// exist and the user's group to hold the right; an empty right skips that test.
void TFrmFF::HabilitaPainel(PainelOperacao* painel, int estado, const QString& direito, bool existe)
{
    if (estado == 2)
        return;
    painel->setEnabled(estado == 1 && existe && (direito.isEmpty() || TemAcesso(direito, sessao().Cod_Grp)));
}

// Sets the bar and the two bottom buttons from ten states, in the parameters' order and with the
// meaning HabilitaPainel gives them. The 2 lets AposMarcar update the confirm button alone: it
// passes nine times 2 and then 1 or 0.
void TFrmFF::HabilitaBotoes(int fcb, int cpb, int debCre, int multa, int isePar, int plaPgto, int fechar, int outraFF,
                            int imprimir, int confirmar)
{
    const ServicoDebCre& debCreSrv = ServicoDebCre::instance();
    const ScreenRegistry& telas = ScreenRegistry::instance();
    HabilitaPainel(PanFCB1, fcb, QStringLiteral("MitOpeFCB"), TelaRegistrada(QStringLiteral("TFrmFCB")));
    HabilitaPainel(PanCPB1, cpb, QStringLiteral("MitOpeCPB"), TelaRegistrada(QStringLiteral("TFrmCPB")));
    HabilitaPainel(PanDebCre1, debCre, QStringLiteral("MitDebCrePer"), static_cast<bool>(debCreSrv.AbreDebCre));
    HabilitaPainel(PanMulta1, multa, QStringLiteral("PanMulta1"), true);
    HabilitaPainel(PanIsePar1, isePar, QStringLiteral("MitIseParPer"), static_cast<bool>(debCreSrv.AbreIsePar));
    HabilitaPainel(PanPlaPgto1, plaPgto, QStringLiteral("MitAltPlaPgto"), true);
    HabilitaPainel(PanExcluir1, fechar, QStringLiteral("MitExcFF"), true);
    if (outraFF != 2)
        PanFFAbe1->setEnabled(outraFF == 1);
    // The report may not be registered, so state 1 alone does not enable printing. Likewise,
    // confirming needs OCX mode as well.
    if (imprimir != 2)
        BtnImprimir->setEnabled(imprimir == 1 && telas.find(kRelatorio) != nullptr);
    if (confirmar != 2)
        btnConfirma->setEnabled(confirmar == 1 && Modo == kOCX);
    // The bank fee is not an operation of the bar's enabling.
    PanTaxaCobranca1->setEnabled(true);
}

// The button needs both a balance for the student and a registered screen to show it.
void TFrmFF::HabilitaSaldoDebCre()
{
    bool tem = false;
    if (CodAluno() != -1) {
        try {
            tem = TDmAlunos::instancia().TemSaldoDebCre(CodAluno());
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    BtnDebCre->setEnabled(tem && ServicoDebCre::instance().AbreSaldos);
}

// Asks whether the current row's enrolment belongs to a package. The screen's registration is
// tested first, so no query is run when there would be nothing to open.
void TFrmFF::HabilitaPacote()
{
    bool tem = false;
    if (ScreenRegistry::instance().find(QStringLiteral("TFrmOpePacMen")) && wwQryFF->isOpen() && !wwQryFF->isEmpty()) {
        try {
            const TChaveFF k = ChaveAtual();
            tem = TDmAlunos::instancia().VerifPacote(k.Num_Per, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu);
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    BtnOpePac->setEnabled(tem);
}

// Clears the edit first, so a row without a date does not keep the previous one. 1 January 1900 is
// treated as no date and left blank.
void TFrmFF::MostraDataMatricula()
{
    EdtDatMat->clear();
    if (!wwQryFF->isOpen() || wwQryFF->isEmpty())
        return;
    const TChaveFF k = ChaveAtual();
    const QDateTime data = ObtemDataMatricula(k.Num_Per, k.Cod_Alu, k.Cod_Cur, k.Num_Niv, k.Num_Tur);
    if (data.isValid() && data.date() != QDate(1900, 1, 1))
        EdtDatMat->setText(data.date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Fills the box with the student's open records other than the one shown. The visible text is
// Periodo and the item's data is NUM_PER; DkcPeriodoClick needs both. The panel is enabled only if
// something was found.
void TFrmFF::MostraOutraFF()
{
    DkcPeriodo->clear();
    if (CodAluno() != -1) {
        try {
            // Created without a parent, so the unique_ptr is its one owner and frees it even when
            // opening fails.
            std::unique_ptr<db::QueryDataSet> q(TDmOpePeriodo::QryFFAbe(nullptr));
            q->bind(QStringLiteral("COD_ALU"), CodAluno()).bind(QStringLiteral("NUM_PER"), PeriodoMostrado()).open();
            for (q->first(); !q->eof(); q->next())
                DkcPeriodo->addItem(q->text(QStringLiteral("Periodo")), q->value(QStringLiteral("NUM_PER")));
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    PanFFAbe1->setEnabled(DkcPeriodo->count() > 0);
}

// "MT" is the enrolment flag counted here and "TR" the one for the button below; both counts
// concern the student and period shown.
void TFrmFF::HabilitaAlunoMT() { BtnAlunoMT->setEnabled(TemMatriculas(QStringLiteral("MT"))); }

void TFrmFF::HabilitaAlunoTROU() { BtnAlunoTROU->setEnabled(TemMatriculas(QStringLiteral("TR"))); }

// A failed count is shown and then treated as no enrolments, which leaves the button disabled.
bool TFrmFF::TemMatriculas(const QString& flgMat)
{
    if (CodAluno() == -1)
        return false;
    try {
        return TDmAlunos::instancia().ContaMatriculas(PeriodoMostrado(), CodAluno(), flgMat) > 0;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
}

// --- Course, period and other records ---

void TFrmFF::CbxPeriodoClick()
{
    // Both radio handlers, the level box and the box of other records end here too, so a change of
    // course or period refreshes the same things.
    CarregaFF();
    HabilitaAlunoMT();
    HabilitaAlunoTROU();
}

// The level box is emptied of its choice and disabled, as a level has no meaning for the regular
// course. While radiosMudos_ is set the method stops there, and the caller does the loading.
void TFrmFF::RdbCurRegClick()
{
    CbxPeriodo->setEnabled(true);
    DkcNiveis->setCurrentIndex(-1);
    DkcNiveis->setEnabled(false);
    if (!radiosMudos_ && CbxPeriodo->count() > 0)
        CbxPeriodoClick();
}

// Reloads the levels and chooses the first, because AbreGrade opens nothing for this course
// without one.
void TFrmFF::RdbCurLVClick()
{
    CbxPeriodo->setEnabled(false);
    DkcNiveis->setEnabled(true);
    CarregaNiveisLV();
    DkcNiveis->setCurrentIndex(DkcNiveis->count() > 0 ? 0 : -1);
    if (!radiosMudos_)
        CbxPeriodoClick();
}

// Looks the student up again before loading, which refills the very box the user has just used.
void TFrmFF::DkcNiveisClick()
{
    if (DkcNiveis->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Para o Curso LV é necessário informar o Nível."));
        RdbCurLV->setFocus();
        return;
    }
    if (!EdtCodAluno->text().trimmed().isEmpty()) {
        if (!ValidaInteiro(EdtCodAluno, QStringLiteral("Código do aluno inválido !")))
            return;
        // DepoisDeEscolherAluno clears and refills the levels, so the position is kept here and
        // restored below. With position 2 and three levels it returns to 2; if only two are left
        // it becomes 1, and with none it becomes -1.
        const int nivel = DkcNiveis->currentIndex();
        if (AchaAluno())
            DepoisDeEscolherAluno();
        DkcNiveis->setCurrentIndex(std::min(nivel, DkcNiveis->count() - 1));
    }
    CbxPeriodoClick();
}

void TFrmFF::LblFFAbeClick()
{
    // Starts with nothing selected, so the user makes a choice of their own.
    DkcPeriodo->setCurrentIndex(-1);
    DkcPeriodo->show();
    DkcPeriodo->setFocus();
}

// Switches the screen to another open record of the same student. The radio handlers are muted
// throughout, and the single load is the CbxPeriodoClick at the end.
void TFrmFF::DkcPeriodoClick()
{
    if (DkcPeriodo->currentIndex() < 0)
        return;
    // Text and data are copied before any loading, because MostraOutraFF clears this box during
    // the reload.
    const QString escolhido = DkcPeriodo->currentText();
    const QString periodo = DkcPeriodo->currentData().toString();
    DkcPeriodo->hide();
    radiosMudos_ = true;
    if (escolhido == QLatin1String("LV")) {
        RdbCurLV->setChecked(true);
        // Called directly because setChecked sends no signal when the button is already on. With
        // the flag set, a second run only repeats the set-up and loads nothing.
        RdbCurLVClick();
    } else {
        PreenchePeriodos(periodo, CbxPeriodo, 1, 2, 2);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(periodo, 1));
        RdbCurReg->setChecked(true);
        RdbCurRegClick();
    }
    radiosMudos_ = false;
    if (AchaAluno())
        DepoisDeEscolherAluno();
    // The lookup above has refilled the levels, so the first one is chosen again before the load.
    if (RdbCurLV->isChecked() && DkcNiveis->count() > 0)
        DkcNiveis->setCurrentIndex(0);
    CbxPeriodoClick();
}

// --- Ticking and the handover ---

bool TFrmFF::eventFilter(QObject* objeto, QEvent* evento)
{
    // Turns a click on the mark column into a tick. Press and release must fall on the same cell,
    // so dragging from one row to another ticks nothing. The events are passed on, and the grid
    // still handles its own selection.
    if (objeto == wwDbgFF->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            celulaPressionada_ = wwDbgFF->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            const QModelIndex solta = wwDbgFF->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
            if (solta.isValid() && solta == celulaPressionada_ && solta.column() == cMarca)
                MarcaLinha(solta.row());
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Reads the key from the dataset's current row, so the query must be open and standing on a row. A
// null number comes out as 0.
TChaveFF TFrmFF::ChaveAtual() const
{
    const auto inteiro = [this](const char* campo) { return wwQryFF->value(QString::fromLatin1(campo)).toInt(); };
    return {wwQryFF->text(QStringLiteral("Num_Per")), inteiro("Cod_Alu"), inteiro("Cod_Cur"), inteiro("Num_Niv"),
            inteiro("Num_Tur"), inteiro("Pla_Pgto"), inteiro("Num_Par")};
}

// Gives the listed amount, or nothing if the key is not in the list; callers here use it as a yes
// or no.
std::optional<db::Money> TFrmFF::Localiza(const TChaveFF& k)
{
    return lista_.Localiza(k.Num_Per, k.Cod_Alu, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Pla_Pgto, k.Num_Par);
}

// Returns the instalment number of the last entry, in list order, that is not removed and has this
// student and the current row's course and level. 0 means that none is ticked.
int TFrmFF::UltimaParcelaMarcada()
{
    const TChaveFF atual = ChaveAtual();
    int ultima = 0;
    for (int i = 0; i < lista_.Count(); ++i) {
        const TOpeFF* o = lista_.Item(i);
        const TChaveFF k = o->Chave();
        if (!o->Removido && k.Cod_Alu == CodAluno() && k.Cod_Cur == atual.Cod_Cur && k.Num_Niv == atual.Num_Niv)
            ultima = k.Num_Par;
    }
    return ultima;
}

// Asks the database which instalment of the current row's enrolment is next to be paid; a first
// tick must fall on that one.
int TFrmFF::PrimeiraParcelaAberta()
{
    const TChaveFF k = ChaveAtual();
    return TDmAlunos::instancia().ProxParcPagar(k.Num_Per, k.Cod_Alu, k.Cod_Cur, k.Num_Niv, k.Num_Tur);
}

// Builds a payment operation from the current row. It returns a new object, and both callers hand
// it straight to lista_.Adiciona.
TOpeRcbMens* TFrmFF::CriaOperacao() const
{
    const auto texto = [this](const char* campo) { return wwQryFF->text(QString::fromLatin1(campo)); };
    TOpeRcbMens::Dados d;
    d.Num_Per = texto("Num_Per");
    d.Cod_Cur = texto("Cod_Cur").toInt();
    d.Num_Niv = texto("Num_Niv").toInt();
    d.Num_Tur = texto("Num_Tur").toInt();
    d.Plano = texto("Pla_Pgto").toInt();
    d.Parcela = texto("Num_Par").toInt();
    const auto campo = [this](const char* nome) { return wwQryFF->value(QString::fromLatin1(nome)); };
    d.Vlr_Parc = valor(campo("ValorParcela"));
    // The fine column can hold the word LIBERADA in place of an amount, which counts as no fine.
    d.Vlr_Mul = texto("ValorMulta") == QLatin1String("LIBERADA") ? db::Money() : valor(campo("ValorMulta"));
    d.Vlr_Dsc = valor(campo("ValorDesconto"));
    d.Vlr_Pgr = valor(campo("ValorPagar"));
    d.Vlr_DebCre = valor(campo("ValorDebCreAux"));
    d.Flg_DebCre = texto("FlgDebCreAux");
    // The column serves only as a switch: any text other than "0.00" charges the fee set in the
    // session, not the figure in the row.
    d.Vlr_TarCob = texto("ValorTarifaBanco") != QLatin1String("0.00") ? db::Money::fromVariant(sessao().TaxBcoCob) : db::Money();
    d.Num_Alt = texto("Num_Alt").toInt();
    return new TOpeRcbMens(texto("Cod_Alu").toInt(), EdtNomAluno->text(), 0, 1, d.Vlr_Pgr, db::Money(), d);
}

// Ticks or unticks one row, keeping the instalments in sequence. Exempt rows, written-off rows and
// rows whose Selecionavel is not "S" are left alone.
void TFrmFF::MarcaLinha(int linha)
{
    // The dataset has to stand on the clicked row, as all that follows reads from it.
    if (!modelo_->moveTo(linha))
        return;
    wwDbgFF->selectRow(linha);
    const bool aberta = wwQryFF->value(QStringLiteral("Cod_Bxa")).isNull();
    if (wwQryFF->text(QStringLiteral("ValorPagar")) == kIsento || !aberta
        || wwQryFF->text(QStringLiteral("Selecionavel")) != QLatin1String("S"))
        return;
    const int parcela = ChaveAtual().Num_Par;
    // MarcaRemovido takes no key and relies on the entry that this Localiza has just found.
    if (Localiza(ChaveAtual())) {
        // Only the highest ticked instalment of an enrolment unticks.
        if (parcela >= UltimaParcelaMarcada())
            lista_.MarcaRemovido();
    } else {
        // The first tick must be the next instalment to pay, and later ones must follow without a
        // gap. If 3 is next, 3 can be ticked, then 4; 5 is ignored until 4 is ticked. With 3 and 4
        // ticked, only 4 can be unticked, since 3 is below 4.
        const int ultima = UltimaParcelaMarcada();
        if ((ultima == 0 && parcela == PrimeiraParcelaAberta()) || parcela == ultima + 1)
            lista_.Adiciona(CriaOperacao());
    }
    AposMarcar();
}

// Announces the whole row as changed, because the model works out the tick from the list and the
// view would not repaint by itself. Then the totals and the confirm button follow the list.
void TFrmFF::AposMarcar()
{
    const QModelIndex marca = modelo_->index(wwDbgFF->currentIndex().row(), cMarca);
    emit modelo_->dataChanged(marca, marca.siblingAtColumn(modelo_->columnCount() - 1));
    TotalizaSelecao();
    HabilitaBotoes(2, 2, 2, 2, 2, 2, 2, 2, 2, lista_.Count() > 0 ? 1 : 0);
}

// Adds up the entries that are not removed, either for the student shown or for all students in
// the list.
db::Money TFrmFF::TotalMarcado(bool soDesteAluno) const
{
    db::Money total;
    for (int i = 0; i < lista_.Count(); ++i) {
        const TOpeFF* o = lista_.Item(i);
        if (!o->Removido && (!soDesteAluno || o->Chave().Cod_Alu == CodAluno()))
            total += o->Valor();
    }
    return total;
}

void TFrmFF::TotalizaSelecao()
{
    EdtTotPagar->setText(FormataValor(TotalMarcado(true)));
    EdtTotPagarTodas->setText(FormataValor(TotalMarcado(false)));
}

// Moves this student's instalments from the cash basket into the list, so they appear ticked.
// Outside OCX mode, or without a basket of the expected type, it does nothing.
void TFrmFF::TrazItensDoCaixa()
{
    if (Modo != kOCX)
        return;
    auto* cesta = dynamic_cast<TListOpeBcx*>(ServicoCaixa::instance().Cesta);
    if (!cesta)
        return;
    for (TOperacaoBcx* item : cesta->TransfereItens(kMens, CodAluno(), 0, EdtNomAluno->text()))
        lista_.Adiciona(dynamic_cast<TOpeRcbMens*>(item));
    // Reopened after the list is filled, so the rows are drawn with the new entries ticked.
    AbreGrade();
}

void TFrmFF::TransfereParaCaixa()
{
    // Every kept operation goes to the basket, in list order, as one that came from it; the unticked are freed.
    for (int i = 0; i < lista_.Count(); ++i)
        if (auto* o = dynamic_cast<TOpeRcbMens*>(lista_.Item(i)); o && !o->Removido)
            o->Movido = true;
    // Unticked operations are to be freed in this one emptying only, so the flag goes back to the
    // value the constructor gave it.
    lista_.LiberaRemovidos = true;
    lista_.Esvazia(kOCX);
    lista_.LiberaRemovidos = false;
    // Closing goes through done, which runs FormClose after the list has been handed over.
    accept();
}

// Confirming, Escape and the window's close button all pass through here, so FormClose is not
// skipped.
void TFrmFF::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

// Releases the query and the registered list, then tells the screen that opened this one. In "FM"
// mode the enrolment bar reloads its enrolments; in OCX mode the cash service learns which student
// was attended, or -1 if no name is shown.
void TFrmFF::FormClose()
{
    wwQryFF->close();
    TDmOpePeriodo::DefineListaFF(nullptr);
    if (Modo == QLatin1String("FM") && ServicoBarraMatricula::instance().CarregaMatriculas)
        ServicoBarraMatricula::instance().CarregaMatriculas();
    if (Modo == kOCX)
        ServicoCaixa::instance().AlunoAtendido = EdtNomAluno->text().isEmpty() ? -1 : CodAluno();
}

// --- Operations of the bar ---

bool TFrmFF::Guarda()
{
    if (TotalMarcado(true) > db::Money()) {
        ui::Prompts::warning(QStringLiteral("Desmarque as parcelas selecionadas antes de operar esta função."));
        return false;
    }
    return true;
}

void TFrmFF::AlternaMulta() { Alterna(0); }

void TFrmFF::AlternaTarifa() { Alterna(1); }

// Switches the fine (flag 0) or the bank fee (flag 1) on the current instalment, reloads the
// record and brings a listed entry up to date.
void TFrmFF::Alterna(int flag)
{
    if (!Guarda() || !wwQryFF->isOpen() || wwQryFF->isEmpty())
        return;
    // The key is copied now because CarregaFF reopens the query and goes back to the first row.
    const TChaveFF k = ChaveAtual();
    bool alterada = false;
    try {
        alterada = TDmAlunos::instancia().AlternaFlag(flag == 0 ? TDmAlunos::FlagFF::Multa : TDmAlunos::FlagFF::TarifaCobranca,
                                                      k.Num_Per, k.Cod_Alu, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Pla_Pgto,
                                                      k.Num_Par);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    CarregaFF();
    // A listed instalment (of another student, since this one's ticked total is 0) is listed again at its new
    // amount, marked as changed; a written-off one kept its marks.
    if (!alterada || !Localiza(k))
        return;
    // Acts on the entry found by the Localiza just above. The old entry is removed before the new
    // one is built, as both have the same key.
    lista_.MarcaRemovido();
    // Looks for the instalment in the reloaded rows, because CriaOperacao takes the new amount
    // from the dataset's position. If the row is no longer there, the entry simply stays removed.
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        if (!modelo_->moveTo(linha) || ChaveAtual() != k)
            continue;
        wwDbgFF->selectRow(linha);
        TOpeRcbMens* nova = CriaOperacao();
        (flag == 0 ? nova->D.AtualizaItem : nova->D.TarifaAlterada) = QStringLiteral("S");
        lista_.Adiciona(nova);
        break;
    }
    AposMarcar();
}

// Reloads after the other screen returns, as changed debits and credits alter the amounts to
// receive. AbreIsencao follows the same pattern.
void TFrmFF::AbreDebCre()
{
    if (!Guarda() || !ServicoDebCre::instance().AbreDebCre)
        return;
    ServicoDebCre::instance().AbreDebCre(this, PeriodoMostrado(), CodAluno());
    CarregaFF();
}

void TFrmFF::AbreIsencao()
{
    if (!Guarda() || !ServicoDebCre::instance().AbreIsePar)
        return;
    ServicoDebCre::instance().AbreIsePar(this, PeriodoMostrado(), CodAluno());
    CarregaFF();
}

// The inner block ends the wait cursor before CarregaFF sets its own.
void TFrmFF::AbreFCB()
{
    if (!Guarda())
        return;
    {
        ui::WaitCursor espera;
        const bool lv = RdbCurLV->isChecked();
        AbreTelaRegistrada(QStringLiteral("TFrmFCB"), this,
                           {{QStringLiteral("CodAluno"), CodAluno()},
                            {QStringLiteral("Periodo"), PeriodoMostrado()},
                            {QStringLiteral("Lirvane"), lv}});
    }
    CarregaFF();
}

void TFrmFF::AbreCPB()
{
    if (!Guarda())
        return;
    {
        ui::WaitCursor espera;
        // With no row to read, a default key is passed for course, level and class; student and
        // period are still the ones on the screen.
        const TChaveFF k = wwQryFF->isOpen() && !wwQryFF->isEmpty() ? ChaveAtual() : TChaveFF{};
        AbreTelaRegistrada(QStringLiteral("TFrmCPB"), this,
                           {{QStringLiteral("CodAluno"), CodAluno()},
                            {QStringLiteral("NomAluno"), EdtNomAluno->text().trimmed()},
                            {QStringLiteral("Periodo"), PeriodoMostrado()},
                            {QStringLiteral("CodCurso"), k.Cod_Cur},
                            {QStringLiteral("NumNivel"), k.Num_Niv},
                            {QStringLiteral("NumTurma"), k.Num_Tur}});
    }
    CarregaFF();
}

// Uses the state found by the last CarregaFF and does not ask the database again.
void TFrmFF::FechaOuReabre()
{
    if (estadoFF_ == QLatin1String("F"))
        Reabre();
    else
        FechaFF();
}

// The course and level of the chosen Lirvane level; none for the regular course (the whole period).
QVariantList TFrmFF::NivelFechado() const
{
    // The result has two elements in either case, so callers can read positions 0 and 1 without a
    // test.
    const QVariantList nivel = RdbCurLV->isChecked() ? DkcNiveis->currentData().toList() : QVariantList();
    return nivel.size() == 2 ? nivel : QVariantList{QVariant(), QVariant()};
}

// A no to the first question cancels the closing. A no to the second only means that the amount
// due is not turned into a debit.
void TFrmFF::FechaFF()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma fechamento desta FF?")))
        return;
    const bool converte = ui::Prompts::confirm(QStringLiteral("Converte valor a pagar em débito?"));
    const QVariantList nivel = NivelFechado();
    try {
        ui::WaitCursor espera;
        db::Connection& c = App::instance().DtbRADEZE();
        // The commit is reached only if SpFechaFF did not throw; after an error the method ends
        // without it and without a reload.
        db::Transaction t(c);
        TDmAlunos::SpFechaFF(PeriodoMostrado(), nivel.at(0), nivel.at(1), CodAluno(), converte);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    CarregaFF();
}

// Reopens the record and reloads, which brings the rows and the other operations back.
void TFrmFF::Reabre()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a reabertura desta FF?")))
        return;
    const QVariantList nivel = NivelFechado();
    try {
        // Here the student comes before course and level, whereas SpFechaFF takes the student
        // after them; the two calls must not be written alike.
        TDmAlunos::QryAbreFF(PeriodoMostrado(), CodAluno(), nivel.at(0), nivel.at(1));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::message(QStringLiteral("A FF foi reaberta."));
    CarregaFF();
}

// Changes nothing itself: it tells the user under what conditions and on which screen the payment
// plan can be altered.
void TFrmFF::AvisaPlanoPgto()
{
    if (!Guarda())
        return;
    ui::Prompts::message(QStringLiteral("Somente é possível alterar o plano de pagamento se não houverem parcelas pagas ou "
                                        "isentas. \nSe necessário, faça uma devolução de mensalidade ou exclusão das "
                                        "isenções antes.\n\nFaça a alteração do plano de pagamento na tela Fazer "
                                        "Pré-matrícula/Matrícula, \nutilizando o botão Plano de Pagamento."));
    CarregaFF();
}

void TFrmFF::BtnDebCreClick()
{
    if (ServicoDebCre::instance().AbreSaldos)
        ServicoDebCre::instance().AbreSaldos(this, CodAluno(), EdtNomAluno->text());
}

// Opens the package screen by its registered name, so this unit does not depend on its class. The
// unique_ptr frees the screen after use.
void TFrmFF::BtnOpePacClick()
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(QStringLiteral("TFrmOpePacMen"));
    if (!tela || !tela->create)
        return;
    std::unique_ptr<QWidget> pacote(tela->create(this));
    // The properties must be set before the dialog runs, as this is how the student reaches it.
    pacote->setProperty("CodAluno", CodAluno());
    pacote->setProperty("NomAluno", EdtNomAluno->text());
    // A registered widget that is not a QDialog is freed without being shown.
    if (auto* dialogo = qobject_cast<QDialog*>(pacote.get()))
        ui::runModal(*dialogo);
    CarregaFF();
    HabilitaAlunoMT();
    HabilitaAlunoTROU();
}

// The booklet screen reports its outcome under Resultado. Only acceptance causes a reload; after a
// cancel the record is left as it is.
void TFrmFF::BtnCarnetClick()
{
    const QVariantMap depois = AbreTelaRegistrada(QStringLiteral("TFrmPImCarne"), this,
                                                  {{QStringLiteral("CodAluno"), CodAluno()},
                                                   {QStringLiteral("NomAluno"), EdtNomAluno->text().trimmed()},
                                                   {QStringLiteral("Periodo"), PeriodoMostrado()}});
    if (depois.value(QStringLiteral("Resultado")).toInt() == QDialog::Accepted)
        CarregaFF();
}

// Runs the registered report for the student and period shown, and leaves the grid on its first
// row.
void TFrmFF::BtnImprimirClick()
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(kRelatorio);
    if (!tela || !tela->create)
        return;
    wwDbgFF->selectRow(0);
    std::unique_ptr<QWidget> relatorio(tela->create(this));
    relatorio->setProperty("Modo", QStringLiteral("FF"));
    relatorio->setProperty("CodAluno", CodAluno());
    relatorio->setProperty("Periodo", PeriodoMostrado());
    if (auto* dialogo = qobject_cast<QDialog*>(relatorio.get()))
        ui::runModal(*dialogo);
    wwDbgFF->selectRow(0);
}

// Lists the enrolments that HabilitaAlunoMT counted for this student and period; BtnAlunoTROUClick
// does the same for the transferred ones.
void TFrmFF::BtnAlunoMTClick()
{
    TFrmListaMatriculas lista(this, TFrmListaMatriculas::Tipo::Trancadas, PeriodoMostrado(), CodAluno());
    ui::runModal(lista);
}

void TFrmFF::BtnAlunoTROUClick()
{
    TFrmListaMatriculas lista(this, TFrmListaMatriculas::Tipo::Transferidas, PeriodoMostrado(), CodAluno());
    ui::runModal(lista);
}

namespace {
// Registers the function that opens this record while the program's static objects are
// initialised; the comma expression assigns it and then yields true. Callers such as the student
// hub need only ServicoCaixa and test whether the function is set.
const bool fichaFinanceiraRegistrada = (ServicoCaixa::instance().AbreFichaFinanceira =
                                    [](QWidget* dono, TListFF& lista, int codAlu, const QString& modo, const QString& periodo) {
                                        TFrmFF ff(dono, lista);
                                        // A code of -1 opens the record with no student, and the
                                        // user then types or searches for one.
                                        if (codAlu != -1)
                                            ff.EdtCodAluno->setText(QString::number(codAlu));
                                        // Mode and period are set before the dialog runs, because
                                        // FormShow reads them at the first show. With both empty,
                                        // the confirm button is hidden and the session's current
                                        // period is used.
                                        ff.Modo = modo;
                                        ff.PeriodoPreset = periodo;
                                        ui::runModal(ff);
                                    },
                                true);
}  // namespace
