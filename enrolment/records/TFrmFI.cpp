/*
 * Edits one student's record: the student, the person responsible, the school and the comments. On
 * first show, preparaTela reads the branch parameters, fills the state and grade lists and blanks
 * the form; CarregaFI then loads a student if a code was given. A binding object ties TbAlunos to
 * line edits by name. Combos, radios and the CEP mask have hidden line edits behind them, which
 * CarregaFI reads and CopiaListas refills before a save. An enabled BtnGravar means there are
 * unsaved changes, and navegando_ keeps the form's own writes from counting as such. Saving and
 * deleting each run in a transaction, and closing passes through done, which offers to save.
 */
#include "enrolment/records/TFrmFI.h"

#include "core/data/Datas.h"
#include "core/data/TCheckDoc.h"
#include "core/data/UtilitBD.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TDBInterFace.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/EstadoBotao.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmCadIdAlu.h"
#include "enrolment/frontdesk/TFrmConEsc.h"
#include "enrolment/records/TFrmImpFI.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

REGISTER_TABLE_SCREEN("TbFF", "FF - FICHA FINANCEIRA")
REGISTER_TABLE_SCREEN("TbMovBcx", "BOLETIM DE CAIXA")
REGISTER_TABLE_SCREEN("TbValorAcuPago", "VALOR ACUMULADO PAGO")
REGISTER_TABLE_SCREEN("TbSaldoDebCre", "SALDO DEB/CRE")

namespace {

// Screens the record opens and that other areas provide; their buttons stay disabled until they exist.
const QString kTelaVlrPago = QStringLiteral("TFrmConVlrPag");
const QString kTelaDebCre = QStringLiteral("TFrmConDebCre");
// No button leads here: PesquisaHomonimos looks it up once the name of a new student has been
// typed, and does nothing when it is missing.
const QString kTelaHomonimos = QStringLiteral("TFrmHomFI");

// Bound by position to TbAlunos' first thirty columns; the names without a control are columns this screen
// does not write (Dat_AtuEsc is written by the save itself).
const QStringList kJanelas = {
    "EdtCodAlu", "EdtNomAlu",    "EdtSxo",       "EdtDatNas",   "EdtUni",      "EdtFlgSit",  "EdtTelRsd",
    "EdtTelTra", "EdtNomPaiAlu", "EdtNomMaeAlu", "EdtFlgRes",   "EdtNomRes",   "EdtSxoRes",  "EdtEndRes",
    "EdtBaiRes", "EdtCidRes",    "EdtUF",        "EdtCEP",      "EdtTelRsdRes", "EdtTelTraRes", "EdtCPFRes",
    "Dat_Cri",   "Num_Alt",      "EdtEmailRes",  "EdtEmailAlu", "EdtCodEsc",   "EdtCodSer",  "Dat_AtuEsc",
    "EdtFlgCob", "MemCmt"};

// The e-mail fields pass maiusculas as false and so get no validator. The length limit applies to
// typed text and to text set by the program alike.
QLineEdit* edit(QWidget* pai, const QString& nome, int tamanho, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    if (maiusculas)
        e->setValidator(new ui::Maiusculas(e));
    return e;
}

QLineEdit* oculto(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->hide();
    return e;
}

// Adding items to an empty combo selects the first one, so the index is put back to -1. Without
// that, a new student would start as "M" and the required sex field would look answered.
QComboBox* lista(QWidget* pai, const QString& nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    return c;
}

void pintaRotulo(QLabel* rotulo, bool habilitado)
{
    rotulo->setEnabled(habilitado);
    rotulo->setStyleSheet(habilitado ? QStringLiteral("color: blue;") : QStringLiteral("color: grey;"));
}

// An entry alone is not enough: AbreTela needs the create function, so a screen registered without
// one counts as absent.
bool temTela(const QString& tela)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(tela);
    return e && e->create;
}

}  // namespace

TFrmFI::TFrmFI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFI"));
    setWindowTitle(QStringLiteral("FI - FICHA INDIVIDUAL DO ALUNO"));
    montaTela();
    binding_ = new TDBInterFace(this);
    binding_->setObjectName(QStringLiteral("DbiFI"));
    binding_->setDataSet(TDmAlunos::instancia().TbAlunos);
    binding_->setKeyStrings({QStringLiteral("EdtCodAlu")});
    binding_->setWindowsStrings(kJanelas);
    obrigatoriosFixos_ = {QStringLiteral("EdtNomAlu:Nome do Aluno"), QStringLiteral("EdtUni:Unidade"),
                          QStringLiteral("EdtFlgRes:Responsável"), QStringLiteral("EdtSxo:Sexo")};
    binding_->setRequiredFields(obrigatoriosFixos_);
    // Comes last because it connects to the controls built by montaTela, and because
    // DefineResponsavel, called from the radios connected here, uses binding_ and
    // obrigatoriosFixos_.
    ligaAlteracoes();
}

TFrmFI::~TFrmFI() = default;

void TFrmFI::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(montaAluno());
    layout->addWidget(montaResponsavel());
    layout->addWidget(montaEscola());
    auto* rotulo = new QLabel(QStringLiteral("Comentários"), this);
    MemCmt = new QPlainTextEdit(this);
    MemCmt->setObjectName(QStringLiteral("MemCmt"));
    MemCmt->setMaximumHeight(70);
    layout->addWidget(rotulo);
    layout->addWidget(MemCmt);
    // These hold the stored form of what the user sees elsewhere: CmbFlgCob shows "Sim" while
    // EdtFlgCob holds "S". EdtUni and EdtFlgSit have no visible partner; LimpaTela fills the first
    // and CopiaListas the second. The names must match kJanelas and the required-field lists,
    // which refer to controls by name.
    for (auto [campo, nome] : {std::pair{&EdtSxo, "EdtSxo"}, {&EdtUni, "EdtUni"}, {&EdtFlgSit, "EdtFlgSit"},
                               {&EdtFlgRes, "EdtFlgRes"}, {&EdtSxoRes, "EdtSxoRes"}, {&EdtUF, "EdtUF"},
                               {&EdtCEP, "EdtCEP"}, {&EdtCodEsc, "EdtCodEsc"}, {&EdtCodSer, "EdtCodSer"},
                               {&EdtFlgCob, "EdtFlgCob"}})
        *campo = oculto(this, QString::fromLatin1(nome));
    montaBotoes(layout);
}

QGroupBox* TFrmFI::montaAluno()
{
    auto* g = new QGroupBox(QStringLiteral("Aluno"), this);
    auto* l = new QGridLayout(g);
    // The user cannot type a code. An empty one marks a student not stored yet, and GravaFI and
    // the homonym search both decide on that.
    EdtCodAlu = new QLineEdit(g);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setReadOnly(true);
    EdtCodAlu->setFocusPolicy(Qt::NoFocus);
    EdtNomAlu = edit(g, QStringLiteral("EdtNomAlu"), 50);
    EdtNomAlu->setMinimumWidth(320);
    CmbSxo = lista(g, QStringLiteral("CmbSxo"), {QStringLiteral("M"), QStringLiteral("F")});
    EdtDatNas = new CampoData(g);
    EdtDatNas->setObjectName(QStringLiteral("EdtDatNas"));
    EdtIdade = new QLineEdit(g);
    EdtIdade->setObjectName(QStringLiteral("EdtIdade"));
    EdtIdade->setReadOnly(true);
    EdtIdade->setFocusPolicy(Qt::NoFocus);
    EdtTelRsd = edit(g, QStringLiteral("EdtTelRsd"), 25);
    EdtTelTra = edit(g, QStringLiteral("EdtTelTra"), 25);
    EdtEmailAlu = edit(g, QStringLiteral("EdtEmailAlu"), 50, false);
    EdtNomPaiAlu = edit(g, QStringLiteral("EdtNomPaiAlu"), 25);
    EdtNomMaeAlu = edit(g, QStringLiteral("EdtNomMaeAlu"), 25);
    int c = 0;
    // Each pair takes one grid column, label in row 0 and control in row 1; "Sexo", the third
    // pair, lands in column 2. The first pair is spelled out in full so that the braces after it
    // can be deduced to the same type.
    for (auto [texto, w] : {std::pair<const char*, QWidget*>{"Código", EdtCodAlu}, {"Nome do Aluno", EdtNomAlu},
                            {"Sexo", CmbSxo}, {"Nascimento", EdtDatNas}, {"Idade", EdtIdade}}) {
        l->addWidget(new QLabel(QString::fromUtf8(texto), g), 0, c);
        l->addWidget(w, 1, c++);
    }
    l->setColumnStretch(1, 1);
    c = 0;
    for (auto [texto, w] : {std::pair<const char*, QWidget*>{"Residência", EdtTelRsd}, {"Trabalho", EdtTelTra},
                            {"E-mail", EdtEmailAlu}}) {
        l->addWidget(new QLabel(QString::fromUtf8(texto), g), 2, c);
        l->addWidget(w, 3, c++);
    }
    l->addWidget(new QLabel(QStringLiteral("Nome do Pai (primeiro e último)"), g), 4, 0, 1, 2);
    l->addWidget(EdtNomPaiAlu, 5, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Nome da Mãe (primeiro e último)"), g), 4, 2, 1, 3);
    l->addWidget(EdtNomMaeAlu, 5, 2, 1, 3);
    return g;
}

QGroupBox* TFrmFI::montaResponsavel()
{
    auto* g = new QGroupBox(QStringLiteral("Responsável"), this);
    auto* l = new QGridLayout(g);
    // The four radios share this box as parent, which is what makes them exclude one another.
    GbxResponsavel = new QGroupBox(g);
    GbxResponsavel->setObjectName(QStringLiteral("GbxResponsavel"));
    auto* radios = new QHBoxLayout(GbxResponsavel);
    RbtProprio = new QRadioButton(QStringLiteral("O próprio"), GbxResponsavel);
    RbtProprio->setObjectName(QStringLiteral("RbtProprio"));
    RbtPai = new QRadioButton(QStringLiteral("Pai"), GbxResponsavel);
    RbtPai->setObjectName(QStringLiteral("RbtPai"));
    RbtMae = new QRadioButton(QStringLiteral("Mãe"), GbxResponsavel);
    RbtMae->setObjectName(QStringLiteral("RbtMae"));
    RbtOutro = new QRadioButton(QStringLiteral("Outro"), GbxResponsavel);
    RbtOutro->setObjectName(QStringLiteral("RbtOutro"));
    for (QRadioButton* r : {RbtProprio, RbtPai, RbtMae, RbtOutro})
        radios->addWidget(r);
    l->addWidget(GbxResponsavel, 0, 0, 1, 4);
    LblNomRes = new QLabel(QStringLiteral("Nome"), g);
    EdtNomRes = edit(g, QStringLiteral("EdtNomRes"), 40);
    LblSxoRes = new QLabel(QStringLiteral("Sexo"), g);
    CmbSxoRes = lista(g, QStringLiteral("CmbSxoRes"), {QStringLiteral("M"), QStringLiteral("F")});
    LblEmailRes = new QLabel(QStringLiteral("E-mail"), g);
    EdtEmailRes = edit(g, QStringLiteral("EdtEmailRes"), 50, false);
    l->addWidget(LblNomRes, 1, 0);
    l->addWidget(EdtNomRes, 2, 0, 1, 2);
    l->addWidget(LblSxoRes, 1, 2);
    l->addWidget(CmbSxoRes, 2, 2);
    l->addWidget(LblEmailRes, 1, 3);
    l->addWidget(EdtEmailRes, 2, 3);
    EdtEndRes = edit(g, QStringLiteral("EdtEndRes"), 40);
    EdtBaiRes = edit(g, QStringLiteral("EdtBaiRes"), 20);
    EdtCidRes = edit(g, QStringLiteral("EdtCidRes"), 20);
    DkcUF = new QComboBox(g);
    DkcUF->setObjectName(QStringLiteral("DkcUF"));
    MskCEP = new QLineEdit(g);
    MskCEP->setObjectName(QStringLiteral("MskCEP"));
    MskCEP->setInputMask(QStringLiteral("00000-000"));
    MskCEP->installEventFilter(this);
    l->addWidget(new QLabel(QStringLiteral("Endereço para correspondência"), g), 3, 0, 1, 2);
    l->addWidget(EdtEndRes, 4, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Bairro"), g), 3, 2);
    l->addWidget(EdtBaiRes, 4, 2);
    l->addWidget(new QLabel(QStringLiteral("Cidade"), g), 3, 3);
    l->addWidget(EdtCidRes, 4, 3);
    l->addWidget(new QLabel(QStringLiteral("UF"), g), 5, 0);
    l->addWidget(DkcUF, 6, 0);
    l->addWidget(new QLabel(QStringLiteral("CEP"), g), 5, 1);
    l->addWidget(MskCEP, 6, 1);
    LblTelRes = new QLabel(QStringLiteral("Telefones: Residência / Trabalho"), g);
    EdtTelRsdRes = edit(g, QStringLiteral("EdtTelRsdRes"), 25);
    EdtTelTraRes = edit(g, QStringLiteral("EdtTelTraRes"), 25);
    // Eighteen characters fit a punctuated company number (00.000.000/0000-00) as well as the
    // shorter CPF; GravaFI's message names both.
    EdtCPFRes = edit(g, QStringLiteral("EdtCPFRes"), 18);
    l->addWidget(LblTelRes, 5, 2);
    auto* fones = new QHBoxLayout;
    fones->addWidget(EdtTelRsdRes);
    fones->addWidget(EdtTelTraRes);
    l->addLayout(fones, 6, 2);
    l->addWidget(new QLabel(QStringLiteral("CPF"), g), 5, 3);
    l->addWidget(EdtCPFRes, 6, 3);
    return g;
}

QGroupBox* TFrmFI::montaEscola()
{
    auto* g = new QGroupBox(QStringLiteral("Escola"), this);
    auto* l = new QGridLayout(g);
    // Read-only, yet it keeps its focus policy, unlike EdtBaiEsc: it has to take the focus for
    // eventFilter to see the Delete key.
    EdtNomEsc = new QLineEdit(g);
    EdtNomEsc->setObjectName(QStringLiteral("EdtNomEsc"));
    EdtNomEsc->setReadOnly(true);
    EdtNomEsc->installEventFilter(this);
    BtnConEsc = new QPushButton(QStringLiteral("..."), g);
    BtnConEsc->setObjectName(QStringLiteral("BtnConEsc"));
    BtnConEsc->setToolTip(QStringLiteral("Pesquisar escolas"));
    BtnConEsc->setAutoDefault(false);
    BtnConEsc->setFixedWidth(30);
    EdtBaiEsc = new QLineEdit(g);
    EdtBaiEsc->setObjectName(QStringLiteral("EdtBaiEsc"));
    EdtBaiEsc->setReadOnly(true);
    EdtBaiEsc->setFocusPolicy(Qt::NoFocus);
    DkcSerie = new QComboBox(g);
    DkcSerie->setObjectName(QStringLiteral("DkcSerie"));
    DkcSerie->installEventFilter(this);
    CmbFlgCob = lista(g, QStringLiteral("CmbFlgCob"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    l->addWidget(new QLabel(QStringLiteral("Nome"), g), 0, 0);
    auto* escola = new QHBoxLayout;
    escola->addWidget(EdtNomEsc, 1);
    escola->addWidget(BtnConEsc);
    l->addLayout(escola, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Bairro"), g), 0, 1);
    l->addWidget(EdtBaiEsc, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Série"), g), 0, 2);
    l->addWidget(DkcSerie, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Enviar cobrança bancária?"), g), 0, 3);
    l->addWidget(CmbFlgCob, 1, 3);
    l->setColumnStretch(0, 2);
    l->setColumnStretch(1, 1);
    return g;
}

void TFrmFI::montaBotoes(QBoxLayout* layout)
{
    auto* barra = new QHBoxLayout;
    const auto botao = [this, barra](QPushButton*& b, const QString& nome, const QString& texto) {
        b = Botao(this, nome, texto);
        barra->addWidget(b);
    };
    botao(BtnGravar, QStringLiteral("BtnGravar"), QStringLiteral("&GRAVAR"));
    botao(BtnImprimir, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    botao(BtnVlrAcuPgo, QStringLiteral("BtnVlrAcuPgo"), QStringLiteral("&VALOR ACUMULADO PAGO"));
    botao(BtnSldDebCre, QStringLiteral("BtnSldDebCre"), QStringLiteral("&EXIBIR SALDO DEB/CRE"));
    // The delete button has a panel of its own so that preparaTela can hide it and HabilitaBotoes
    // can tell from the panel whether deletion is offered.
    PanExcluir = new QWidget(this);
    PanExcluir->setObjectName(QStringLiteral("PanExcluir"));
    auto* painel = new QHBoxLayout(PanExcluir);
    painel->setContentsMargins(0, 0, 0, 0);
    BtnExcluir = new QPushButton(QStringLiteral("&EXCLUIR"), PanExcluir);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    BtnExcluir->setAutoDefault(false);
    painel->addWidget(BtnExcluir);
    barra->addWidget(PanExcluir);
    botao(BtnIdAcesso, QStringLiteral("BtnIdAcesso"), QStringLiteral("&ID ACESSO"));
    layout->addLayout(barra);

    // Coming from "FM", a successful save also closes the record; from elsewhere it stays open.
    // After a failed save it stays open in both cases.
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (GravaFI() && Origem == QLatin1String("FM"))
            accept();
    });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { TFrmImpFI::Imprime(QStringLiteral("FI"), ValoresImpressao(), this); });
    connect(BtnVlrAcuPgo, &QPushButton::clicked, this, [this] { AbreTela(kTelaVlrPago); });
    connect(BtnSldDebCre, &QPushButton::clicked, this, [this] { AbreTela(kTelaDebCre); });
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmFI::ExcluiFI);
    connect(BtnIdAcesso, &QPushButton::clicked, this, &TFrmFI::IdAcesso);
    connect(BtnConEsc, &QPushButton::clicked, this, &TFrmFI::PesquisaEscola);
}

void TFrmFI::ligaAlteracoes()
{
    // Once BtnGravar is enabled there is nothing more to mark, so later keystrokes skip the button
    // update. Code that fills watched controls sets navegando_ first, or the record would look
    // edited.
    const auto alterado = [this] {
        if (!navegando_ && !BtnGravar->isEnabled())
            MarcaAlterado();
    };
    for (QLineEdit* e : {EdtNomAlu, static_cast<QLineEdit*>(EdtDatNas), EdtTelRsd, EdtTelTra, EdtEmailAlu, EdtNomPaiAlu,
                         EdtNomMaeAlu, EdtNomRes, EdtEmailRes, EdtEndRes, EdtBaiRes, EdtCidRes, MskCEP, EdtTelRsdRes,
                         EdtTelTraRes, EdtCPFRes})
        connect(e, &QLineEdit::textChanged, this, alterado);
    connect(MemCmt, &QPlainTextEdit::textChanged, this, alterado);
    for (QComboBox* c : {CmbSxo, CmbSxoRes, DkcUF, CmbFlgCob})
        connect(c, &QComboBox::currentIndexChanged, this, alterado);
    // Connected to clicked, not toggled, so the setChecked calls in LimpaTela and CarregaFI do not
    // come through here; those methods call DefineResponsavel themselves.
    for (QRadioButton* r : {RbtProprio, RbtPai, RbtMae, RbtOutro})
        connect(r, &QRadioButton::clicked, this, [this, r, alterado] {
            DefineResponsavel(r);
            alterado();
        });
    // The activated signal comes from a user's choice alone, so filling or resetting the list
    // leaves EdtCodSer as it is. The item's data is the grade code and its text the description.
    connect(DkcSerie, &QComboBox::activated, this, [this] {
        EdtCodSer->setText(DkcSerie->currentData().toString());
        MarcaAlterado();
    });
    connect(EdtDatNas, &QLineEdit::editingFinished, this, &TFrmFI::AtualizaIdade);
    connect(EdtDatNas, &CampoData::dataEscolhida, this, &TFrmFI::AtualizaIdade);
    // Runs for a student without a code. Once CarregaFI has filled in the chosen homonym's code,
    // leaving the name field again does not repeat the search.
    connect(EdtNomAlu, &QLineEdit::editingFinished, this, [this] {
        if (EdtCodAlu->text().trimmed().isEmpty() && !EdtNomAlu->text().trimmed().isEmpty())
            PesquisaHomonimos();
    });
}

// For each button 0 disables, 1 enables and 2 leaves it as it is. The first argument doubles as
// the unsaved-changes flag: passing 0 declares the form unchanged, and done then closes without
// asking.
void TFrmFI::HabilitaBotoes(int gravar, int imprimir, int saldo, int vlrAcu, int excluir, int idAcesso)
{
    AplicaEstado(BtnGravar, gravar);
    AplicaEstado(BtnImprimir, imprimir);
    AplicaEstado(BtnSldDebCre, saldo, temTela(kTelaDebCre));
    AplicaEstado(BtnVlrAcuPgo, vlrAcu, temTela(kTelaVlrPago));
    // Tests the panel's own hidden state relative to the dialog. When deletion is not offered, the
    // button stays disabled as preparaTela left it, whatever the caller passes.
    if (PanExcluir->isVisibleTo(this))
        AplicaEstado(BtnExcluir, excluir);
    AplicaEstado(BtnIdAcesso, idAcesso);
}

// Deleting is blocked while there are unsaved changes; GravaFI enables it again. The balance,
// accumulated-value and access buttons keep their state.
void TFrmFI::MarcaAlterado() { HabilitaBotoes(1, 1, 2, 2, 0, 2); }

// Takes the difference in years, less one while this year's birthday is still ahead. Born
// 15/03/2000: on 14/03/2020 it gives 20 - 1 = 19, on 15/03/2020 it gives 20. An invalid date
// returns -1.
int TFrmFI::Idade(const QDate& nascimento, const QDate& hoje)
{
    if (!nascimento.isValid())
        return -1;
    int anos = hoje.year() - nascimento.year();
    if (hoje.month() < nascimento.month() || (hoje.month() == nascimento.month() && hoje.day() < nascimento.day()))
        --anos;
    return anos;
}

// A negative age leaves the field blank, which covers both a missing date and a birth date in the
// future, where the subtraction also goes below zero.
void TFrmFI::AtualizaIdade()
{
    const QDate nascimento = LeData(EdtDatNas->text());
    const int anos = Idade(nascimento, QDate::currentDate());
    EdtIdade->setText(anos < 0 ? QString() : QString::number(anos));
}

// A dialog can receive further show events, for instance after being hidden. Preparing again would
// wipe what the user has typed, so preparado_ limits it to the first.
void TFrmFI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (preparado_)
        return;
    preparado_ = true;
    // Queued, because the dialog is still in the middle of being shown; the rejection runs after
    // this event has returned.
    if (!preparaTela())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Returns false when the dialog cannot be used, after telling the user why; showEvent then closes
// it. The caller must have set Origem, CodAluno and the received names before showing the dialog.
bool TFrmFI::preparaTela()
{
    const bool soFI = App::instance().session().Flg_SoFI.trimmed() == QLatin1String("S");
    PanExcluir->setVisible(soFI);
    for (QPushButton* b : {BtnGravar, BtnImprimir, BtnSldDebCre, BtnVlrAcuPgo, BtnExcluir, BtnIdAcesso})
        b->setEnabled(false);
    TDmAlunos& dm = TDmAlunos::instancia();
    try {
        dm.QryParametros->reopen();
        if (dm.QryParametros->isEmpty()) {
            dm.QryParametros->close();
            ui::Prompts::error(QStringLiteral("Erro no arquivo de parâmetros. Chame o suporte técnico."));
            return false;
        }
        SglUniFilial = dm.QryParametros->text(QStringLiteral("SGL_UNI"));
        CidFilial = dm.QryParametros->text(QStringLiteral("CID"));
        UFFilial = dm.QryParametros->text(QStringLiteral("UF"));
        dm.QryParametros->close();
        // The first item added to an empty combo changes its current index, and for DkcUF that
        // signal would mark the form as edited.
        navegando_ = true;
        dm.TbUF->reopen();
        DkcUF->clear();
        for (dm.TbUF->first(); !dm.TbUF->eof(); dm.TbUF->next())
            DkcUF->addItem(dm.TbUF->text(QStringLiteral("Cod_UF")));
        dm.wwTbSeries->reopen();
        DkcSerie->clear();
        for (dm.wwTbSeries->first(); !dm.wwTbSeries->eof(); dm.wwTbSeries->next())
            DkcSerie->addItem(dm.wwTbSeries->text(QStringLiteral("sDscSer")), dm.wwTbSeries->text(QStringLiteral("sCodSer")));
        navegando_ = false;
        // Must follow both the parameters and the state list: it fills in the branch's unit and
        // city and looks its state up in DkcUF.
        LimpaTela();
        if (Origem == QLatin1String("FM"))
            EdtNomAlu->setText(NomAluBarra.trimmed());
        if (AlunoRecebido)
            EdtNomAlu->setText(NomAluRecebido);
        // navegando_ is already false when the name is prefilled above, so that setText enables
        // BtnGravar. This call turns it off again: a name brought in by the caller is not yet an
        // unsaved change.
        HabilitaBotoes(0, 1, 2, 2, 0, 2);
        if (CodAluno > 0) {
            AbertoComCodigo = true;
            HabilitaBotoes(2, 2, 2, 1, 2, 1);
            if (CarregaFI(CodAluno)) {
                TDmAlunos::abrePorAluno(dm.QryConDebCre, CodAluno);
                // The balance button is offered when the student has at least one debit/credit
                // row. The query is opened just for this test and closed at once.
                HabilitaBotoes(2, 2, dm.QryConDebCre->isEmpty() ? 0 : 1, 2, 2, 2);
                dm.QryConDebCre->close();
                TDmAlunos::abrePorAluno(dm.QryIdAluno, CodAluno);
                IdnAsoAtual = dm.QryIdAluno->text(QStringLiteral("sIdnAso"));
                dm.QryIdAluno->close();
            }
        }
    } catch (const std::exception& e) {
        // The failure may have come while the lists or the record were being filled, with the flag
        // still on; left so, later typing would not enable BtnGravar.
        navegando_ = false;
        erros::Mostra(e);
        return false;
    }
    EdtNomAlu->setFocus();
    return true;
}

// Leaves the form ready for a new student, with the branch's unit, city and state as defaults. It
// ends with navegando_ false instead of restoring the earlier value, so a caller that needs the
// flag must set it again afterwards.
void TFrmFI::LimpaTela()
{
    navegando_ = true;
    binding_->Clear(false);
    EdtDatNas->clear();
    EdtIdade->clear();
    MskCEP->clear();
    // An exclusive group does not let its checked radio be unchecked, so exclusivity is lifted
    // while each one is cleared.
    for (QRadioButton* r : {RbtProprio, RbtPai, RbtMae, RbtOutro}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    DefineResponsavel(nullptr);
    for (QComboBox* c : {CmbSxo, CmbSxoRes, CmbFlgCob, DkcSerie})
        c->setCurrentIndex(-1);
    // When the branch's state is not in the list, findText gives -1 and the combo shows nothing.
    DkcUF->setCurrentIndex(DkcUF->findText(UFFilial));
    EdtNomEsc->clear();
    EdtBaiEsc->clear();
    IdnAsoAtual.clear();
    EdtUni->setText(SglUniFilial);
    EdtCidRes->setText(CidFilial);
    CodEscCarregado.clear();
    CodSerCarregado.clear();
    navegando_ = false;
}

// Returns false, with the form untouched, when the code does not exist. Otherwise it first fills
// the line edits by column, then derives the visible combos, radios, school and grade from the
// hidden ones, and ends with the record marked as unchanged. Database errors pass to the caller.
bool TFrmFI::CarregaFI(int codAlu)
{
    TDmAlunos& dm = TDmAlunos::instancia();
    TDmAlunos::abrePorAluno(dm.QryAchaAlunoAux, codAlu);
    if (dm.QryAchaAlunoAux->isEmpty()) {
        dm.QryAchaAlunoAux->close();
        return false;
    }
    CodEscCarregado.clear();
    CodSerCarregado.clear();
    if (Origem == QLatin1String("FM") || Origem == QLatin1String("FCA"))
        ui::Prompts::information(QStringLiteral("Atualize os dados existentes principalmente sobre o RESPONSÁVEL e ESCOLA."));
    navegando_ = true;
    // Column i goes to the control named at position i, so the query must return its columns in
    // the order of kJanelas and no more than its thirty names. Names that do not lead to a line
    // edit are skipped; MemCmt is one, and is read by its own query below.
    for (int i = 0; i < dm.QryAchaAlunoAux->fieldCount(); ++i)
        if (auto* e = qobject_cast<QLineEdit*>(binding_->control(kJanelas.at(i))))
            e->setText(dm.QryAchaAlunoAux->text(i));
    dm.QryAchaAlunoAux->close();
    TDmAlunos::abrePorAluno(dm.QryObtemCmt, codAlu);
    MemCmt->setPlainText(dm.QryObtemCmt->text(QStringLiteral("Dsc_Cmt")));
    dm.QryObtemCmt->close();

    CmbSxo->setCurrentIndex(EdtSxo->text() == QLatin1String("M") ? 0 : 1);
    AtualizaIdade();
    const QString flgRes = EdtFlgRes->text();
    QRadioButton* resp = flgRes == QLatin1String("A")   ? RbtProprio
                         : flgRes == QLatin1String("P") ? RbtPai
                         : flgRes == QLatin1String("M") ? RbtMae
                                                        : RbtOutro;
    // The radio's rule clears the responsible's fields: they are filled again after it.
    const QString nomRes = EdtNomRes->text(), emailRes = EdtEmailRes->text();
    resp->setChecked(true);
    DefineResponsavel(resp);
    EdtNomRes->setText(nomRes);
    EdtEmailRes->setText(emailRes);
    // Has to come after DefineResponsavel, which resets this combo unless the responsible is
    // "Outro".
    CmbSxoRes->setCurrentIndex(CmbSxoRes->findText(EdtSxoRes->text()));
    DkcUF->setCurrentIndex(DkcUF->findText(EdtUF->text()));
    MskCEP->setText(EdtCEP->text());
    MostraEscola(EdtCodEsc->text().trimmed());
    MostraSerie(EdtCodSer->text().trimmed());
    // A stored value other than "S" or "N" shows as no choice, and CopiaListas then leaves
    // EdtFlgCob as loaded.
    CmbFlgCob->setCurrentIndex(EdtFlgCob->text() == QLatin1String("S") ? 0 : EdtFlgCob->text() == QLatin1String("N") ? 1 : -1);
    navegando_ = false;
    // Remembered so that GravaFI can tell whether the school or the grade changed since the load.
    CodEscCarregado = EdtCodEsc->text().trimmed();
    CodSerCarregado = EdtCodSer->text().trimmed();
    HabilitaBotoes(0, 1, 2, 2, 1, 1);
    return true;
}

// Touches the two display fields and not EdtCodEsc. An empty code just blanks them, without a
// query.
void TFrmFI::MostraEscola(const QString& codEsc)
{
    EdtNomEsc->clear();
    EdtBaiEsc->clear();
    if (codEsc.isEmpty())
        return;
    db::QueryDataSet* q = TDmAlunos::instancia().QryAchaEscolaAlu;
    q->close();
    q->bind(QStringLiteral("CodEsc"), codEsc.toInt());
    q->open();
    EdtNomEsc->setText(q->text(QStringLiteral("sNomEsc")));
    EdtBaiEsc->setText(q->text(QStringLiteral("sDscBai")));
    q->close();
}

// EdtCodSer is not changed here, so a code whose description cannot be found shows as blank but is
// still kept by the next save.
void TFrmFI::MostraSerie(const QString& codSer)
{
    DkcSerie->setCurrentIndex(codSer.isEmpty() ? -1 : DkcSerie->findData(codSer));
    if (codSer.isEmpty() || DkcSerie->currentIndex() >= 0)
        return;
    // A grade no longer in the list still shows its description.
    db::QueryDataSet* q = TDmAlunos::instancia().QryAchaSerieAlu;
    q->close();
    q->bind(QStringLiteral("sCodSer"), codSer);
    q->open();
    if (!q->isEmpty()) {
        // The item is added at the end, so its index is count - 1. It stays in the list, and a
        // later student with the same grade finds it by findData.
        DkcSerie->addItem(q->text(QStringLiteral("sDscSer")), codSer);
        DkcSerie->setCurrentIndex(DkcSerie->count() - 1);
    }
    q->close();
}

// Applies the rules of the chosen radio; null, from LimpaTela, counts as "O próprio". Name and sex
// are open for "Outro" alone, e-mail and telephones for anyone but the student. Closed name, sex
// and e-mail are also cleared, while the telephones keep their text.
void TFrmFI::DefineResponsavel(QRadioButton* escolha)
{
    // Starts from the fixed fields each time, so requirements of an earlier choice do not pile up:
    // going from "Pai" to "Mãe" drops the father's name and adds the mother's.
    QStringList obrigatorios = obrigatoriosFixos_;
    const bool outro = escolha == RbtOutro;
    const bool proprio = escolha == RbtProprio || escolha == nullptr;
    pintaRotulo(LblNomRes, outro);
    pintaRotulo(LblSxoRes, outro);
    EdtNomRes->setEnabled(outro);
    CmbSxoRes->setEnabled(outro);
    if (!outro) {
        EdtNomRes->clear();
        CmbSxoRes->setCurrentIndex(-1);
    }
    pintaRotulo(LblEmailRes, !proprio);
    EdtEmailRes->setEnabled(!proprio);
    if (proprio)
        EdtEmailRes->clear();
    pintaRotulo(LblTelRes, !proprio);
    EdtTelRsdRes->setEnabled(!proprio);
    EdtTelTraRes->setEnabled(!proprio);
    if (escolha == RbtPai)
        obrigatorios << QStringLiteral("EdtNomPaiAlu:Nome do Pai");
    else if (escolha == RbtMae)
        obrigatorios << QStringLiteral("EdtNomMaeAlu:Nome da Mãe");
    else if (outro) {
        obrigatorios << QStringLiteral("EdtNomRes:Nome do Responsável") << QStringLiteral("EdtSxoRes:Sexo do Responsável");
        // Moves the focus when the user picked the radio, not while a record is being loaded.
        if (!navegando_)
            EdtNomRes->setFocus();
    }
    binding_->setRequiredFields(obrigatorios);
}

// Brings the hidden fields up to date with the visible controls. EdtFlgSit gets "A" on each save,
// whatever was loaded. With no radio checked EdtFlgRes ends up empty, and the required-field check
// has it on its list.
void TFrmFI::CopiaListas()
{
    EdtSxo->setText(CmbSxo->currentText());
    // The combo is disabled unless the responsible is "Outro"; a sex left showing in it is then
    // not stored.
    EdtSxoRes->setText(CmbSxoRes->isEnabled() ? CmbSxoRes->currentText() : QString());
    EdtFlgRes->setText(RbtProprio->isChecked() ? QStringLiteral("A")
                       : RbtPai->isChecked()   ? QStringLiteral("P")
                       : RbtMae->isChecked()   ? QStringLiteral("M")
                       : RbtOutro->isChecked() ? QStringLiteral("O")
                                               : QString());
    EdtUF->setText(DkcUF->currentText());
    EdtCEP->setText(MskCEP->text());
    EdtFlgSit->setText(QStringLiteral("A"));
    EdtNomAlu->setText(EdtNomAlu->text().trimmed());
    // With no choice made the hidden field keeps its value.
    if (CmbFlgCob->currentIndex() >= 0)
        EdtFlgCob->setText(CmbFlgCob->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
}

// Returns true after the commit and false when a check or the database stops it, with the form
// left open for correction. Checks run before the transaction starts, so no database work is
// pending while the user reads a message.
bool TFrmFI::GravaFI()
{
    if (!ValidaData(EdtDatNas))
        return false;
    AtualizaIdade();
    // The document is optional; it is checked when something has been typed.
    if (!EdtCPFRes->text().trimmed().isEmpty()) {
        TCheckDoc checador;
        if (!ValidaDocumento(EdtCPFRes, checador, QString(), QStringLiteral("CPF ou CGC informado inválido.")))
            return false;
    }
    // Done before CopiaListas, which copies the masked text into EdtCEP.
    AcertaCEPVazio(MskCEP);
    navegando_ = true;
    // Needed before the checks below: the required list names hidden fields such as EdtSxo,
    // EdtFlgRes and EdtSxoRes, which are filled here. It also rewrites the trimmed name into a
    // watched field, hence the flag around it.
    CopiaListas();
    navegando_ = false;
    if (!binding_->verify_required(false) || !binding_->verify_values(false))
        return false;
    const bool novo = EdtCodAlu->text().trimmed().isEmpty();
    // For a new student the remembered codes are empty, so choosing a school counts as a change
    // and leaving it blank does not. A loaded code of 12 replaced by 15, or removed with Delete,
    // counts too. It is worked out before the save, while the old codes are still known.
    const bool escolaMudou = EdtCodEsc->text().trimmed() != CodEscCarregado || EdtCodSer->text().trimmed() != CodSerCarregado;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        ui::WaitCursor espera;
        db::Transaction t(c);
        if (novo) {
            const int codigo = ObtemSequencia(QStringLiteral("Cod_Alu"));
            // The binding updates a stored key: a drawn code already in use must not overwrite that student.
            db::Query existe(c, QStringLiteral("SELECT 1 FROM TbAlunos WHERE Cod_Alu = :COD_ALU"));
            if (existe.bind(QStringLiteral("COD_ALU"), codigo).exec().first())
                throw db::DbError(QStringLiteral("O código %1 gerado para o aluno já está em uso. Chame o suporte técnico.")
                                      .arg(codigo));
            // EdtCodAlu is the binding's key, so it must hold the new code before save runs.
            EdtCodAlu->setText(QString::number(codigo));
        }
        binding_->save(true);
        // Comes after the save because a new student has no row to update before it. The time is
        // the database server's, to the whole second.
        if (escolaMudou)
            db::Query(c, QStringLiteral("UPDATE TbAlunos SET Dat_AtuEsc = LOCALTIMESTAMP(0) WHERE Cod_Alu = :COD_ALU"))
                .bind(QStringLiteral("COD_ALU"), EdtCodAlu->text().toInt())
                .exec();
        t.commit();
    } catch (const std::exception& e) {
        // The code belongs to a row that was not committed. If it stayed, the next attempt would
        // take the student for a stored one and draw no code.
        if (novo)
            EdtCodAlu->clear();
        // The wait cursor and the transaction object of the try block are already destroyed here,
        // so neither lasts while the message waits for the user.
        erros::Mostra(e);
        EdtNomAlu->setFocus();
        return false;
    }
    CodAluno = EdtCodAlu->text().toInt();
    if (AlunoRecebido)
        RecebidoGravado = true;
    CodEscCarregado = EdtCodEsc->text().trimmed();
    CodSerCarregado = EdtCodSer->text().trimmed();
    // Turning BtnGravar off records that the form now matches the database; done relies on it when
    // it hands back the name.
    HabilitaBotoes(0, 1, 2, 1, 1, 1);
    EdtNomAlu->setFocus();
    return true;
}

// Refuses while other tables use the student, then asks for confirmation, and then deletes the HE
// and the student together. Success closes the dialog with Excluido set; a refusal, an unconfirmed
// deletion or an error leaves the record open.
void TFrmFI::ExcluiFI()
{
    const int codAlu = EdtCodAlu->text().toInt();
    if (codAlu <= 0)
        return;
    db::Connection& c = App::instance().DtbRADEZE();
    TDmAlunos& dm = TDmAlunos::instancia();
    // Returns the names of the tables where the student is in use; empty means that deletion may
    // go on.
    const auto usos = [&c, codAlu] {
        QStringList tabelas;
        db::Query q(c, QStringLiteral("SELECT Tabela FROM dbo.FnTabelasDoAluno(:COD_ALU) AS Tabela"));
        q.bind(QStringLiteral("COD_ALU"), codAlu).exec();
        while (q.next())
            tabelas << q.value(0).asString();
        return tabelas;
    };
    try {
        // This first check and the questions run outside the transaction, so no row stays locked
        // while the user decides.
        const QStringList emUso = usos();
        if (!emUso.isEmpty()) {
            ui::Prompts::error(erros::MensagemEmUso(emUso));
            return;
        }
        TDmAlunos::abrePorAluno(dm.QryVerificaExisteHE, codAlu);
        const bool temHE = !dm.QryVerificaExisteHE->isEmpty();
        dm.QryVerificaExisteHE->close();
        if (temHE && !ui::Prompts::confirm(QStringLiteral(
                         "ATENÇÃO! Este aluno possui HE. Lembre-se : Ao confirmar a exclusão, TODO o HE também será "
                         "excluído. CONTINUA ?"))) {
            EdtNomAlu->setFocus();
            return;
        }
        if (!ConfirmaExclusao()) {
            EdtNomAlu->setFocus();
            return;
        }
        ui::WaitCursor espera;
        db::Transaction t(c);
        db::Query(c, QStringLiteral("SELECT Cod_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU FOR UPDATE"))
            .bind(QStringLiteral("COD_ALU"), codAlu)
            .exec();
        // Checked again under the row lock: another workstation may have used the student meanwhile.
        const QStringList agora = usos();
        if (!agora.isEmpty())
            throw db::DbError(erros::MensagemEmUso(agora));
        // The HE goes before the student and in the same transaction. If deleting the student then
        // fails, the exception skips the commit for both.
        dm.QryApagaHE(codAlu);
        if (!binding_->Delete(true))
            throw db::DbError(QStringLiteral("Aluno não encontrado."));
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
        return;
    }
    // With the form blanked and the buttons off, there are no unsaved changes left when accept
    // reaches done.
    Excluido = true;
    LimpaTela();
    HabilitaBotoes(0, 0, 0, 0, 0, 0);
    accept();
}

void TFrmFI::PesquisaEscola()
{
    TFrmConEsc pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    EdtNomEsc->setText(pesquisa.NomEsc);
    EdtBaiEsc->setText(pesquisa.DscBai);
    EdtCodEsc->setText(QString::number(pesquisa.CodEsc));
    // The three fields set above are not watched by ligaAlteracoes, so the change has to be marked
    // by hand.
    MarcaAlterado();
}

// Passes the typed name to the screen as a property and reads the chosen code back the same way. A
// code of zero, which an unset property also gives, means no choice. A chosen student is loaded
// over what was typed.
void TFrmFI::PesquisaHomonimos()
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(kTelaHomonimos);
    if (!tela || !tela->create)
        return;
    std::unique_ptr<QWidget> w(tela->create(this));
    auto* dialogo = qobject_cast<QDialog*>(w.get());
    if (!dialogo)
        return;
    dialogo->setProperty("NomAlu", EdtNomAlu->text().trimmed());
    if (ui::runModal(*dialogo) != QDialog::Accepted)
        return;
    const int escolhido = dialogo->property("CodAluEscolhido").toInt();
    if (escolhido <= 0)
        return;
    HomonimoEscolhido = true;
    if (CarregaFI(escolhido))
        CodAluno = escolhido;
}

// Writes the access identity straight to the database, apart from BtnGravar. IdnAsoAtual changes
// after the update has succeeded, so a failure leaves the old one for the next opening and for
// printing.
void TFrmFI::IdAcesso()
{
    const int codAlu = EdtCodAlu->text().toInt();
    TFrmCadIdAlu dialogo(codAlu, EdtNomAlu->text(), IdnAsoAtual, this);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    try {
        TDmAlunos::instancia().QryUpdAluId(dialogo.IdnAso(), dialogo.SnhAsoCodificada(), codAlu);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    IdnAsoAtual = dialogo.IdnAso();
}

// The opened screen takes its input from these properties, set before it runs; it needs no shared
// header. A widget that is not a dialog is created and discarded without being shown.
void TFrmFI::AbreTela(const QString& nome)
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(nome);
    if (!tela || !tela->create)
        return;
    // The screen has this dialog as parent but is owned here: its destruction at the end of the
    // method removes it from the parent, so it is not deleted twice.
    std::unique_ptr<QWidget> w(tela->create(this));
    w->setProperty("CodAluno", EdtCodAlu->text().toInt());
    w->setProperty("NomAluno", EdtNomAlu->text());
    w->setProperty("Modo", QStringLiteral("FI"));
    w->setProperty("Sexo", CmbSxo->currentText());
    w->setProperty("SglUni", EdtUni->text().trimmed());
    if (auto* d = qobject_cast<QDialog*>(w.get()))
        ui::runModal(*d);
}

// Reads the visible controls, since the hidden ones are refreshed at save time; a printout
// therefore shows edits not saved yet. The responsible's code uses the same letters as
// CopiaListas, while the bank-charge choice goes out as shown, "Sim" or "Não".
QVariantMap TFrmFI::ValoresImpressao() const
{
    const auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    const QString res = RbtProprio->isChecked() ? QStringLiteral("A")
                        : RbtPai->isChecked()   ? QStringLiteral("P")
                        : RbtMae->isChecked()   ? QStringLiteral("M")
                        : RbtOutro->isChecked() ? QStringLiteral("O")
                                                : QString();
    return {{QStringLiteral("Cod_Alu"), t(EdtCodAlu)},
            {QStringLiteral("Nom_Alu"), t(EdtNomAlu)},
            {QStringLiteral("sIdnAso"), IdnAsoAtual},
            {QStringLiteral("Flg_Sxo"), CmbSxo->currentText()},
            {QStringLiteral("Dat_Nas"), t(EdtDatNas)},
            {QStringLiteral("Tel_Rsd"), t(EdtTelRsd)},
            {QStringLiteral("Tel_Tra"), t(EdtTelTra)},
            {QStringLiteral("Nom_Pai"), t(EdtNomPaiAlu)},
            {QStringLiteral("Nom_Mae"), t(EdtNomMaeAlu)},
            {QStringLiteral("Email_Alu"), t(EdtEmailAlu)},
            {QStringLiteral("Flg_Res"), res},
            {QStringLiteral("Nom_Res"), t(EdtNomRes)},
            {QStringLiteral("Flg_SxoRes"), CmbSxoRes->currentText()},
            {QStringLiteral("Num_CPFRes"), t(EdtCPFRes)},
            {QStringLiteral("Email_Res"), t(EdtEmailRes)},
            {QStringLiteral("End_Res"), t(EdtEndRes)},
            {QStringLiteral("Bai_Res"), t(EdtBaiRes)},
            {QStringLiteral("Cid_Res"), t(EdtCidRes)},
            {QStringLiteral("UF_Res"), DkcUF->currentText()},
            {QStringLiteral("CEP_Res"), MskCEP->hasAcceptableInput() ? t(MskCEP) : QString()},
            {QStringLiteral("Tel_RsdRes"), t(EdtTelRsdRes)},
            {QStringLiteral("Tel_TraRes"), t(EdtTelTraRes)},
            {QStringLiteral("Flg_Cob"), CmbFlgCob->currentText()},
            {QStringLiteral("sNomEsc"), t(EdtNomEsc)},
            {QStringLiteral("sDscSer"), DkcSerie->currentText()},
            {QStringLiteral("Dsc_Cmt"), MemCmt->toPlainText().trimmed()}};
}

bool TFrmFI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete forgets the school or the grade, shown and stored.
        if (watched == EdtNomEsc) {
            EdtNomEsc->clear();
            EdtBaiEsc->clear();
            EdtCodEsc->clear();
            MarcaAlterado();
            return true;
        }
        if (watched == DkcSerie) {
            // Resetting the index does not send activated, so the stored code is cleared
            // separately. Returning true keeps the key from the combo itself.
            DkcSerie->setCurrentIndex(-1);
            EdtCodSer->clear();
            MarcaAlterado();
            return true;
        }
    }
    if (watched == MskCEP && event->type() == QEvent::FocusOut) {
        QString digitos = MskCEP->text();
        digitos.remove('-');
        if (!digitos.trimmed().isEmpty() && !MskCEP->hasAcceptableInput()) {
            ui::Prompts::error(QStringLiteral("Conteúdo do campo inválido !"));
            MskCEP->clear();
            MskCEP->setFocus();
        } else {
            AcertaCEPVazio(MskCEP);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Tells whether the dialog may close. Answering yes and failing to save keeps it open; answering
// no discards the changes, with a warning when a received student is thereby lost.
bool TFrmFI::fechar()
{
    if (BtnGravar->isEnabled()) {
        if (ui::Prompts::confirm(QStringLiteral("Dados modificados NÃO gravados. Deseja gravar ?"))) {
            if (!GravaFI())
                return false;
        } else if (AlunoRecebido && !RecebidoGravado) {
            ui::Prompts::error(QStringLiteral("Aluno recebido via TROU não cadastrado.\r\nExecute novamente o procedimento."));
        }
    }
    return true;
}

// Accepting, rejecting and closing the window come through here, since QDialog routes them to
// done. The question about unsaved data is for rejection alone: the paths that accept have just
// saved or deleted.
void TFrmFI::done(int resultado)
{
    if (resultado == QDialog::Rejected && !fechar())
        return;
    // What a caller that opened the record by registry name takes back: the name of a stored record, none while
    // something typed is unsaved.
    const bool gravado = !BtnGravar->isEnabled() && !EdtCodAlu->text().trimmed().isEmpty();
    setProperty("NomAluno", gravado ? QVariant(EdtNomAlu->text().trimmed()) : QVariant());
    TDmAlunos& dm = TDmAlunos::instancia();
    // Opened by preparaTela in the shared TDmAlunos and kept open while the dialog lives. A
    // refused close returns above, before reaching them.
    dm.TbUF->close();
    dm.wwTbSeries->close();
    QDialog::done(resultado);
}

REGISTER_SCREEN("TFrmFI", OpenMode::Modal, TFrmFI)
