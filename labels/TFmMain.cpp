/*
 * Turns the choices on the screen into a CriteriosPesquisa, runs the search through dm_ and keeps
 * the criteria that succeeded in pesquisa_. The grid shows the dataset dm_ owns, whereas the
 * report runs the kept criteria again, so edits made to the fields after a search do not reach the
 * print. Prepara must run once after construction, because the constructor builds the widgets but
 * loads no data. The class list depends on the period and is reloaded when the period changes or
 * the list gains focus.
 */
#include "labels/TFmMain.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Marca.h"
#include "core/session/SessionState.h"
#include "labels/ImpressaoSirnel.h"
#include "labels/PreenchePeriodosCombo.h"
#include "labels/TFrmTipEtiq.h"
#include "labels/TQrRelAlunos.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TBaloonHint.h"
#include "platform/ui/WaitCursor.h"
#include "core/kit/PecasDialogo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Caption and code of each situation. The position in this table is also the radio button's id, so
// both the buttons and situacaoEscolhida follow its order, and the first row is the one checked at
// start.
const char* const kSituacoes[][2] = {
    {"Matriculado", "MP"}, {"Pré-Matrículado", "PM"}, {"MT", "MT"}, {"TROU", "TR"}, {"Ex-aluno", "EX"},
};
const QString kSemPesquisa = "É necessário efetuar uma pesquisa.";

QComboBox* lista(QWidget* pai, const QString& nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumWidth(160);
    return c;
}


}  // namespace

// dm_ is built before the body runs, which montaTela needs because the grid's model is attached to
// its dataset. Although dm_ has this window as its parent, it is a member: it is destroyed first
// and takes itself off the parent's list of children, so Qt does not delete it again.
TFmMain::TFmMain(SessionState& sessao, db::Connection& conexao, QWidget* parent)
    : QMainWindow(parent), sessao_(sessao), dm_(conexao, this)
{
    setObjectName("FmMain");
    setWindowTitle("Sirnel   CARTAS E ETIQUETAS PERSONALIZADAS   Versão 2.1");
    montaTela();
}

TFmMain::~TFmMain() = default;

void TFmMain::montaTela()
{
    auto* centro = new QWidget(this);
    centro->setAutoFillBackground(true);
    QPalette branco = centro->palette();
    branco.setColor(QPalette::Window, Qt::white);
    centro->setPalette(branco);
    auto* layout = new QVBoxLayout(centro);

    auto* topo = new QHBoxLayout;
    auto* logo = new QLabel(centro);
    logo->setObjectName("Image1");
    logo->setPixmap(QPixmap::fromImage(ImagemMarca("Sirnel")).scaledToHeight(64, Qt::SmoothTransformation));
    topo->addWidget(logo);
    auto* notas = new QVBoxLayout;
    notas->addWidget(new QLabel("Indique quais alunos receberão cartas, selecionando os critérios da pesquisa de "
                                "alunos.",
                                centro));
    notas->addWidget(new QLabel("Campos obrigatórios para a pesquisa: SITUAÇÃO e PERÍODO. Os demais campos podem ser "
                                "deixados em branco.",
                                centro));
    topo->addLayout(notas, 1);
    layout->addLayout(topo);
    layout->addWidget(montaCriterios());

    auto* botoes = new QHBoxLayout;
    auto* pesq = Botao(centro, "BbtPesq", "&PESQUISAR", "Pesquisa os alunos que se enquadram nos critérios acima");
    auto* rel = Botao(centro, "BbtRel", "&RELATÓRIO", "Imprime um relatório com os alunos da pesquisa");
    auto* etiq = Botao(centro, "BbtEtiq", "&ETIQUETAS", "Imprime etiquetas para os alunos da pesquisa");
    connect(pesq, &QPushButton::clicked, this, &TFmMain::BbtPesqClick);
    connect(rel, &QPushButton::clicked, this, &TFmMain::BbtRelClick);
    connect(etiq, &QPushButton::clicked, this, &TFmMain::BbtEtiqClick);
    botoes->addWidget(pesq);
    botoes->addWidget(rel);
    botoes->addWidget(etiq);
    botoes->addStretch();
    botoes->addWidget(new QLabel("Qtde. de alunos na pesquisa:", centro));
    LbRecCount = new QLabel("0", centro);
    LbRecCount->setObjectName("LbRecCount");
    botoes->addWidget(LbRecCount);
    layout->addLayout(botoes);

    DBGrid1 = new QTableView(centro);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model is attached once and stays across searches; Pesquisa only changes the statement of
    // the same dataset. The field names must match the columns that PesquisaAlunos returns.
    modelo_ = new db::DataSetModel(dm_.QyAlunos(),
                                   {{"Cod_Alu", "Código", Qt::AlignRight | Qt::AlignVCenter},
                                    {"Nom_Alu", "Nome do aluno"},
                                    {"End_Res", "Endereço"},
                                    {"Bai_Res", "Bairro"},
                                    {"Cid_Res", "Cidade"},
                                    {"UF_Res", "UF"},
                                    {"CEP_Res", "CEP"},
                                    {"Flg_Res", "Resp"},
                                    {"Responsavel", "Responsável"}},
                                   DBGrid1);
    DBGrid1->setModel(modelo_);
    ui::AjustaColunas(*DBGrid1);
    layout->addWidget(DBGrid1, 1);
    setCentralWidget(centro);

    BaloonHint1 = new ui::TBaloonHint(this);
    BaloonHint1->setObjectName("BaloonHint1");
    BaloonHint1->HintColor = Qt::yellow;
    BaloonHint1->setHintPauseTime(300);
    BaloonHint1->Pen.setColor(Qt::blue);
    QFont fonte("MS Sans Serif");
    fonte.setPixelSize(13);
    fonte.setBold(true);
    BaloonHint1->Font = fonte;
    BaloonHint1->FontColor = Qt::blue;
}

QWidget* TFmMain::montaCriterios()
{
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    auto* grupo = new QGroupBox("Situação", painel);
    grupo->setObjectName("RgFlgMat");
    auto* radios = new QVBoxLayout(grupo);
    RgFlgMat = new QButtonGroup(this);
    // Ids count from 0 in step with kSituacoes: "Matriculado" gets 0 and "Ex-aluno" gets 4.
    int id = 0;
    for (const auto& s : kSituacoes) {
        auto* r = new QRadioButton(s[0], grupo);
        r->setObjectName(QString("RbFlgMat") + s[1]);
        RgFlgMat->addButton(r, id++);
        radios->addWidget(r);
    }
    RgFlgMat->button(0)->setChecked(true);
    linha->addWidget(grupo);

    auto* campos = new QFormLayout;
    campos->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    CbxPeriodo = lista(painel, "CbxPeriodo");
    // Classes belong to one period, so another period needs another list. Prepara blocks this
    // signal while it fills the combo.
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, [this] { recarregaTurmas(); });
    MedIdade = new QLineEdit(painel);
    MedIdade->setObjectName("MedIdade");
    MedIdade->setMaxLength(3);
    // Takes digits only, three at the most, so the conversion to a number when searching cannot
    // overflow. An empty field is accepted and means no age limit.
    MedIdade->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), MedIdade));
    MedIdade->setMaximumWidth(60);
    DbcIdi = lista(painel, "DbcIdi");
    DbcCur = lista(painel, "DbcCur");
    DbcNiv = lista(painel, "DbcNiv");
    DblcTur = lista(painel, "DblcTur");
    // These four are optional, and the filter lets Delete blank them. The period is left out
    // because the search requires one.
    for (QComboBox* c : {DbcIdi, DbcCur, DbcNiv, DblcTur})
        c->installEventFilter(this);
    campos->addRow("Período", CbxPeriodo);
    campos->addRow("Idade máxima", MedIdade);
    linha->addLayout(campos);
    auto* consultas = new QFormLayout;
    consultas->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    consultas->addRow("Idioma", DbcIdi);
    consultas->addRow("Curso", DbcCur);
    consultas->addRow("Nível", DbcNiv);
    consultas->addRow("Turma", DblcTur);
    linha->addLayout(consultas);
    linha->addStretch();
    return painel;
}

// Delete on one of the filtered lists clears its choice, and returning true keeps the key from the
// combo itself. The focus event is only watched: it is still passed on, so the combo handles it as
// usual.
bool TFmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Null when the watched object is not a combo, in which case neither test below matches.
    auto* lista = qobject_cast<QComboBox*>(watched);
    if (lista && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        lista->setCurrentIndex(-1);
        return true;
    }
    // Entering the class list reloads it. Focus coming back from its own popup or with the window is no entering:
    // a reload then, under the open popup, would drop the class being picked with the mouse.
    if (lista == DblcTur && event->type() == QEvent::FocusIn && !DblcTur->view()->isVisible()) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason)
            recarregaTurmas();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each item carries its values as user data, which escolha reads back when the search is run.
void TFmMain::preencheLista(QComboBox* lista, const std::vector<TDm::Item>& itens)
{
    lista->clear();
    for (const TDm::Item& item : itens)
        lista->addItem(item.texto, item.valores);
    // QComboBox selects the first item added to an empty list by itself. Going back to -1 leaves
    // the criterion blank until the user picks something.
    lista->setCurrentIndex(-1);
}

// Database errors are not caught here, so they reach the caller, which decides whether the window
// is shown at all.
void TFmMain::Prepara()
{
    preencheLista(DbcIdi, dm_.Idiomas());
    preencheLista(DbcCur, dm_.Cursos());
    preencheLista(DbcNiv, dm_.Niveis());
    const QString atual = sessao_.Num_PerAtu.trimmed();
    // Blocked until the method ends: filling the combo would otherwise fire recarregaTurmas before
    // the current period is selected. The last line loads the classes once, and there an error
    // still reaches the caller instead of being shown and swallowed.
    const QSignalBlocker semTurmas(CbxPeriodo);
    // Five terms back and four forward. Around 2024/2 that is 2022/3 to 2025/3, ten entries when
    // all of them are registered.
    PreenchePeriodosCombo(atual, CbxPeriodo, 1, 5, 4);
    // Selected in the shown form, as that is how the items are written; the query below needs the
    // stored form again.
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
    preencheLista(DblcTur, dm_.Turmas(ConvertePeriodo(CbxPeriodo->currentText(), 0)));
}

void TFmMain::recarregaTurmas()
{
    // Reloading keeps the class chosen when the period still has it.
    const QString escolhida = DblcTur->currentIndex() < 0 ? QString() : DblcTur->currentText();
    try {
        // The query runs before preencheLista clears anything, so when it fails the old list and
        // its choice stay on the screen.
        preencheLista(DblcTur, dm_.Turmas(ConvertePeriodo(CbxPeriodo->currentText(), 0)));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // findText gives -1 when the new list lacks the class, which leaves the criterion blank rather
    // than on some other class.
    if (!escolhida.isEmpty())
        DblcTur->setCurrentIndex(DblcTur->findText(escolhida));
}

QString TFmMain::situacaoEscolhida() const
{
    const int id = RgFlgMat->checkedId();
    // checkedId is -1 when no button is checked; the empty text then stops the search with a
    // message.
    return id < 0 ? QString() : QString(kSituacoes[id][1]);
}

// An empty result means the criterion was left blank, which the search tells apart by isEmpty and
// not by any value.
QVariantList TFmMain::escolha(QComboBox* lista) const
{
    return lista->currentIndex() < 0 ? QVariantList() : lista->currentData().toList();
}

// Builds fresh criteria from the fields, runs the search and only then replaces the kept ones.
// Leaving early for want of a situation keeps the previous search, which still matches the grid.
void TFmMain::BbtPesqClick()
{
    CriteriosPesquisa c;
    c.situacao = situacaoEscolhida();
    if (c.situacao.isEmpty()) {
        ui::Prompts::error("É necessário indicar a situação do aluno.");
        return;
    }
    c.periodo = ConvertePeriodo(CbxPeriodo->currentText(), 0);
    c.Sgl_Uni = sessao_.Sgl_Uni.trimmed();
    // A blank field leaves the limit unset, while "0" is a real limit of zero.
    if (!MedIdade->text().trimmed().isEmpty())
        c.idadeMaxima = MedIdade->text().trimmed().toInt();
    if (const QVariantList v = escolha(DbcIdi); !v.isEmpty())
        c.idioma = v.at(0).toString().trimmed();
    if (const QVariantList v = escolha(DbcCur); !v.isEmpty())
        c.curso = v.at(0).toInt();
    // Positions follow the SELECT in TDm::Niveis: Cod_Cur, then Num_Niv. The class below reads
    // Cod_Cur, Num_Niv and Num_Tur as TDm::Turmas returns them.
    if (const QVariantList v = escolha(DbcNiv); !v.isEmpty())
        c.nivel = CriteriosPesquisa::Nivel{v.at(0).toInt(), v.at(1).toInt()};
    if (const QVariantList v = escolha(DblcTur); !v.isEmpty())
        c.turma = CriteriosPesquisa::Turma{v.at(0).toInt(), v.at(1).toInt(), v.at(2).toInt(), DblcTur->currentText()};
    try {
        ui::WaitCursor espera;
        dm_.Pesquisa(c);
        LbRecCount->setText(QString::number(dm_.QyAlunos().recordCount()));
    } catch (const std::exception& e) {
        // After a failed search the earlier criteria are dropped too, so the report and the labels
        // ask for a new search instead of printing students the grid may no longer show.
        pesquisa_.reset();
        LbRecCount->setText("0");
        erros::Mostra(e);
        return;
    }
    // Kept only after the search and the count have succeeded. From here on the print uses this
    // copy, whatever the fields say.
    pesquisa_ = c;
}

void TFmMain::BbtRelClick()
{
    if (!pesquisa_) {
        ui::Prompts::error(kSemPesquisa);
        return;
    }
    try {
        Imprime(RelatorioAlunos(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Needs a search to exist, since pesquisa_ is dereferenced without a test; BbtRelClick checks it
// first. The query runs anew, so the report shows the data as it is at printing time.
report::PageModel TFmMain::RelatorioAlunos()
{
    const auto alunos = dm_.AlunosOrdenados(*pesquisa_, OrdemAlunos::Nome);
    // The source reads from the query, so alunos must stay alive until Gera has returned the
    // pages.
    report::QuerySource fonte(*alunos);
    return TQrRelAlunos::Gera(fonte);
}

void TFmMain::BbtEtiqClick()
{
    // This test also protects the dialog, whose constructor reads the kept criteria without
    // checking them. Being modal, the dialog keeps those criteria unchanged while it is open.
    if (!pesquisa_) {
        ui::Prompts::error(kSemPesquisa);
        return;
    }
    TFrmTipEtiq escolha(*this);
    ui::runModal(escolha);
}
