/*
 * Builds the dialogs that link a student to a relative's chain, look up the relative, change the
 * chain's base and grant the chain discount per class. They share one class grid whose ticks
 * decide which classes get the discount; the percentage comes from the session, not from a field
 * on screen. Each dialog reads through the bolsas functions and, on confirmation, makes its writes
 * inside one transaction that is committed after the last call. Callers learn the outcome from
 * public flags such as Incluido, Feita and Concedido, or from Escolhido in the relative search.
 */
#include "enrolment/scholarships/DialogosCPB.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/Nomeado.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates the button through Botao, appends it to the bar and returns it, so that a caller can
// keep it in a member or connect it on the spot.
QPushButton* botao(QWidget* dono, QHBoxLayout* barra, const char* nome, const QString& texto)
{
    auto* b = Botao(dono, nome, texto);
    barra->addWidget(b);
    return b;
}


}  // namespace

// --- Class grid

GradeTurmasCPB::GradeTurmasCPB(const QString& nome, QWidget* parent) : QTableWidget(0, 2, parent)
{
    setObjectName(nome);
    setHorizontalHeaderLabels({QString(), QStringLiteral("Turma/Nível")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Only a click on the mark column toggles; a click on the class text just selects the row.
    connect(this, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            Alterna(linha);
    });
}

// Replaces the whole content and clears every tick. marcasMudaram is not emitted here, so a button
// that depends on the ticks must start in the state that fits none ticked.
void GradeTurmasCPB::Carrega(const QList<bolsas::Turma>& turmas, bool marcavel)
{
    // turmas_, marcas_ and the table rows share one index; all three must be resized together,
    // since Alterna and Marcadas index them without looking anything up.
    turmas_ = turmas;
    marcas_ = QList<bool>(turmas.size(), false);
    // Hiding the mark column is also what makes the grid read-only: Alterna tests this same state.
    setColumnHidden(0, !marcavel);
    setRowCount(static_cast<int>(turmas.size()));
    for (int i = 0; i < turmas.size(); ++i) {
        // The initial "N" matches the false just stored in marcas_. The table takes ownership of
        // the items and deletes those they replace on a reload.
        auto* marca = new QTableWidgetItem(QStringLiteral("N"));
        marca->setBackground(palette().button());
        setItem(i, 0, marca);
        setItem(i, 1, new QTableWidgetItem(turmas.at(i).Texto));
    }
}

// Flips the flag first and then redraws the cell from it: marcas_ is the real state and "S"/"N"
// only its display. The signal goes out last, so a listener calling Marcadas already sees the new
// tick.
void GradeTurmasCPB::Alterna(int linha)
{
    // This method is public and may be called with any row, so the bounds are tested before the
    // flag and the cell are touched. A grid loaded as not markable ignores the call, so its
    // Marcadas stays empty.
    if (linha < 0 || linha >= marcas_.size() || isColumnHidden(0))
        return;
    marcas_[linha] = !marcas_.at(linha);
    item(linha, 0)->setText(marcas_.at(linha) ? QStringLiteral("S") : QStringLiteral("N"));
    emit marcasMudaram();
}

// Copies the ticked classes in grid order. With three rows marked S, N, S it returns the first and
// the third; with none ticked it returns an empty list.
QList<bolsas::Turma> GradeTurmasCPB::Marcadas() const
{
    QList<bolsas::Turma> r;
    for (int i = 0; i < turmas_.size(); ++i)
        if (marcas_.at(i))
            r << turmas_.at(i);
    return r;
}

// --- Member entry

TFrmCadCPB::TFrmCadCPB(QWidget* parent, int codAlu, const QString& nomAlu, const QString& numPer)
    : QDialog(parent), codAlu_(codAlu), nomAlu_(nomAlu.trimmed()), numPer_(numPer.isEmpty() ? sessao().Num_PerAtu : numPer)
{
    setObjectName(QStringLiteral("FrmCadCPB"));
    setWindowTitle(QStringLiteral("CADASTRO CPB - INCLUSÃO"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // An empty numPer was replaced by the session's current period in the initialiser list, so the
    // code from here on must use numPer_ and not the parameter.
    const bool lirvane = numPer_ == sessao().sNumPerLV;
    auto* periodo = nomeado(new QLineEdit(lirvane ? QStringLiteral("Cursos Lirvane") : ConvertePeriodo(numPer_, 1), this), "EdtPeriodo");
    periodo->setEnabled(false);
    auto* aluno = nomeado(new QLineEdit(QStringLiteral("%1 - %2").arg(codAlu_).arg(nomAlu_), this), "EdtAluno");
    aluno->setReadOnly(true);
    DkcFilPar = nomeado(new QComboBox(this), "DkcFilPar");
    EdtNomPar = nomeado(new QLineEdit(this), "EdtNomPar");
    // The limit also applies to text set by the code, so a longer name brought by a search is cut
    // to 50 characters.
    EdtNomPar->setMaxLength(50);
    EdtParentesco = nomeado(new QLineEdit(this), "EdtParentesco");
    EdtParentesco->setMaxLength(40);
    // Display only: Confirma passes sessao().Des_Par again and never parses this text, which may
    // have been formatted for reading.
    EdtDesconto = nomeado(new QLineEdit(FormataNumero(sessao().Des_Par), this), "EdtDesconto");
    EdtDesconto->setReadOnly(true);
    EdtAutorizado = nomeado(new QLineEdit(sessao().Nom_Usu, this), "EdtAutorizado");
    EdtAutorizado->setReadOnly(true);
    BtnPesqPar = nomeado(new QPushButton(QStringLiteral("PESQUISAR PARENTE"), this), "BtnPesqPar");
    wwDbgTurmas = new GradeTurmasCPB(QStringLiteral("wwDbgTurmas"), this);
    g->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    g->addWidget(periodo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Aluno"), this), 1, 0);
    g->addWidget(aluno, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Filial do Parente"), this), 2, 0);
    g->addWidget(DkcFilPar, 2, 1);
    g->addWidget(BtnPesqPar, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Nome do Parente"), this), 3, 0);
    g->addWidget(EdtNomPar, 3, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Parentesco"), this), 4, 0);
    g->addWidget(EdtParentesco, 4, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% Desconto"), this), 5, 0);
    g->addWidget(EdtDesconto, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Autorizado Por"), this), 6, 0);
    g->addWidget(EdtAutorizado, 6, 1);
    l->addLayout(g);
    l->addWidget(wwDbgTurmas);
    auto* barra = new QHBoxLayout;
    BtnOK = botao(this, barra, "BtnOK", QStringLiteral("&OK"));
    connect(botao(this, barra, "BtnCancelar", QStringLiteral("&CANCELAR")), &QPushButton::clicked, this, &QDialog::reject);
    l->addLayout(barra);

    // Entry 0 is blank and means no branch chosen. PesquisaParente falls back to it for a branch
    // that is not listed, and Confirma sends it as null.
    DkcFilPar->addItem(QString());
    db::Query u(conexao(), QStringLiteral("SELECT Sgl_Uni FROM TbUnidades ORDER BY Sgl_Uni"));
    u.exec();
    while (u.next())
        DkcFilPar->addItem(u.value(0).asString().trimmed());
    DkcFilPar->setCurrentIndex(0);
    // Must run once the list has its initial choice, because setting the index from code does not
    // fire the activated handler below.
    AtualizaNome();
    // activated fires only when the user picks an entry. That matters in PesquisaParente, which
    // sets the index after storing the relative's codes: with currentIndexChanged this handler
    // would wipe them. A pick by the user does drop them, as they belonged to the previous branch.
    connect(DkcFilPar, &QComboBox::activated, this, [this] {
        numCPBPar_ = QVariant();
        codAluPar_ = QVariant();
        AtualizaNome();
    });
    // Forces upper case. setText fires textChanged again, and the comparison ends that second
    // round: "ana" is replaced by "ANA", which already equals its upper case. Without the test the
    // handler would call itself needlessly on every change.
    connect(EdtNomPar, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != t.toUpper())
            EdtNomPar->setText(t.toUpper());
    });
    connect(EdtParentesco, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != t.toUpper())
            EdtParentesco->setText(t.toUpper());
    });
    connect(BtnPesqPar, &QPushButton::clicked, this, &TFrmCadCPB::PesquisaParente);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmCadCPB::Confirma);
}

// Both sides are trimmed, so padding blanks in the session's branch do not make the own branch
// look like another one.
bool TFrmCadCPB::FilialPropria() const { return DkcFilPar->currentText().trimmed() == sessao().Sgl_Uni.trimmed(); }

// The relative's name is typed only for a relative of another branch (or none chosen).
void TFrmCadCPB::AtualizaNome() { EdtNomPar->setReadOnly(FilialPropria()); }

// The constructor leaves the grid empty, so the caller has to run this before showing the dialog
// and not show it on false; Confirma refuses an empty grid. A failing query is not caught here and
// reaches the caller.
bool TFrmCadCPB::CarregaTurmas()
{
    const QList<bolsas::Turma> turmas = bolsas::TurmasCPB(numPer_, codAlu_, bolsas::FiltroTurmas::Todas);
    if (turmas.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Aluno ") + nomAlu_ + QStringLiteral(" não está matriculado pleno em nenhuma turma/nível."));
        return false;
    }
    wwDbgTurmas->Carrega(turmas, true);
    return true;
}

// Chooses the search by branch. For the own branch it opens the student search and then checks the
// pick against the database; for another branch, or none, it picks among the period's chain
// members and does no further check.
void TFrmCadCPB::PesquisaParente()
{
    if (!FilialPropria()) {
        TFrmConParente pesquisa(this, numPer_);
        if (ui::runModal(pesquisa) != QDialog::Accepted)
            return;
        // The member number is stored for every pick, but the student code only when positive: a
        // relative typed by name has code 0, which must travel as null and not as student 0.
        EdtNomPar->setText(pesquisa.Escolhido.NomAlu);
        numCPBPar_ = pesquisa.Escolhido.NumCPB;
        codAluPar_ = pesquisa.Escolhido.CodAlu > 0 ? QVariant(pesquisa.Escolhido.CodAlu) : QVariant();
        const int i = DkcFilPar->findText(pesquisa.Escolhido.SglUni);
        // This does not fire the activated handler, so the codes stored above survive and
        // AtualizaNome has to be called by hand. A branch missing from the list gives -1 and
        // selects the blank entry.
        DkcFilPar->setCurrentIndex(i < 0 ? 0 : i);
        AtualizaNome();
        return;
    }
    TFrmConAlu pesquisa(this);
    pesquisa.TipoPesquisa = numPer_ == sessao().sNumPerLV ? 0 : 1;
    // The size test comes last in the chain but before the reads of positions 0 and 1 below, which
    // need at least two values.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2) {
        BtnOK->setEnabled(true);
        return;
    }
    const int codigo = pesquisa.ObjTelaAlu.Valores.at(0).trimmed().toInt();
    EdtNomPar->setText(pesquisa.ObjTelaAlu.Valores.at(1).trimmed());
    codAluPar_ = codigo;
    // Cleared before the query so that a relative who is in no chain this period is sent with a
    // null member number, not with the one from an earlier search.
    numCPBPar_ = QVariant();
    // The reason for refusal is only collected inside the try and shown after it, so the fields
    // are undone in one place.
    QString recusa;
    try {
        db::Query q(conexao(), QStringLiteral("SELECT Num_CPB FROM TbCPB WHERE Num_Per = :p AND Cod_Alu = :a"));
        q.bind(QStringLiteral("p"), numPer_).bind(QStringLiteral("a"), codigo).exec();
        if (q.first())
            numCPBPar_ = q.value(0).asInt();
        // Any one enrolment of the period in these three statuses is enough. btrim removes padding
        // that would otherwise defeat the comparison.
        db::Query m(conexao(), QStringLiteral("SELECT 1 FROM TbMatricula WHERE Num_Per = :p AND Cod_Alu = :a "
                                              "AND btrim(Flg_Mat) IN ('PM', 'MP', 'MD')"));
        m.bind(QStringLiteral("p"), numPer_).bind(QStringLiteral("a"), codigo).exec();
        // Tested first, so a student picked as his own relative gets this message even when he has
        // no enrolment either.
        if (codigo == codAlu_)
            recusa = QStringLiteral("Aluno não pode ser parente dele mesmo !");
        else if (!m.first())
            recusa = numPer_ == sessao().sNumPerLV ? QStringLiteral("Parente não tem nenhuma matrícula no curso Lirvane.")
                                                   : QStringLiteral("Parente não tem nenhuma matrícula neste período !");
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (recusa.isEmpty()) {
        BtnOK->setEnabled(true);
        return;
    }
    ui::Prompts::error(recusa);
    // Undoes what was filled in above. Name and both codes go together, otherwise a refused
    // relative's code could be saved under another name.
    EdtNomPar->clear();
    codAluPar_ = QVariant();
    numCPBPar_ = QVariant();
    BtnOK->setEnabled(false);
    DkcFilPar->setFocus();
}

// Checks name, kinship and ticks in that order, stopping at the first one missing, and only then
// writes. After a refusal or a database error the dialog stays open with its entries.
void TFrmCadCPB::Confirma()
{
    const QString falta = QStringLiteral("Campo obrigatório não preenchido:\n\r");
    if (EdtNomPar->text().trimmed().isEmpty()) {
        ui::Prompts::error(falta + QStringLiteral("Nome do Parente"));
        return;
    }
    if (EdtParentesco->text().trimmed().isEmpty()) {
        ui::Prompts::error(falta + QStringLiteral("Parentesco"));
        return;
    }
    const QList<bolsas::Turma> turmas = wwDbgTurmas->Marcadas();
    if (turmas.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Selecione pelo menos uma turma/nível para aplicar o desconto."));
        return;
    }
    bolsas::NovoMembro m;
    m.NumPer = numPer_;
    // The two relative's codes are null unless a search supplied them; a relative typed by hand is
    // identified by name and branch only.
    m.NumCPBParente = numCPBPar_;
    m.CodAluParente = codAluPar_;
    m.NomAluParente = EdtNomPar->text().trimmed();
    m.SglUniParente = DkcFilPar->currentText().trimmed().isEmpty() ? QVariant() : QVariant(DkcFilPar->currentText().trimmed());
    m.CodAlu = codAlu_;
    m.NomAlu = nomAlu_;
    m.SglUni = sessao().Sgl_Uni.trimmed();
    m.Parentesco = EdtParentesco->text().trimmed();
    // The user goes by code; EdtAutorizado merely shows the name.
    m.CodUsu = sessao().Cod_Usu;
    try {
        // The link and the discounts stand or fall together: commit is reached only when InsCPB
        // and every InsDesFF returned without throwing.
        db::Transaction t(conexao());
        bolsas::InsCPB(m);
        for (const bolsas::Turma& turma : turmas)
            bolsas::InsDesFF(numPer_, turma, codAlu_, sessao().Des_Par);
        t.commit();
    } catch (const std::exception&) {
        ui::Prompts::error(QStringLiteral("Erro na inclusão da cadeia de parentes."));
        return;
    }
    // Set only after the commit, so the caller can take it as proof that the link was written.
    Incluido = true;
    accept();
}

// --- Relative search

TFrmConParente::TFrmConParente(QWidget* parent, const QString& numPer) : QDialog(parent), numPer_(numPer)
{
    setObjectName(QStringLiteral("FrmConParente"));
    setWindowTitle(QStringLiteral("PESQUISAR PARENTE"));
    auto* l = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    EdtNome = nomeado(new QLineEdit(this), "EdtNome");
    EdtNome->setMaxLength(35);
    filtro->addWidget(new QLabel(QStringLiteral("Nome"), this));
    filtro->addWidget(EdtNome);
    BtnProcurar = botao(this, filtro, "BtnProcurar", QStringLiteral("&PROCURAR"));
    // As the default button it answers Enter in the name field, so Enter searches instead of
    // selecting.
    BtnProcurar->setDefault(true);
    l->addLayout(filtro);
    wwDbgParentes = nomeado(new QTableWidget(0, 2, this), "wwDbgParentes");
    wwDbgParentes->setHorizontalHeaderLabels({QStringLiteral("Nome do Aluno"), QStringLiteral("Filial")});
    wwDbgParentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgParentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgParentes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    wwDbgParentes->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(wwDbgParentes);
    auto* barra = new QHBoxLayout;
    BtnSelecionar = botao(this, barra, "BtnSelecionar", QStringLiteral("&SELECIONAR"));
    BtnSelecionar->setEnabled(false);
    connect(botao(this, barra, "BtnCancelar", QStringLiteral("&CANCELAR")), &QPushButton::clicked, this, &QDialog::reject);
    l->addLayout(barra);
    connect(EdtNome, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != t.toUpper())
            EdtNome->setText(t.toUpper());
    });
    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmConParente::Procura);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrmConParente::Seleciona);
    connect(wwDbgParentes, &QTableWidget::cellDoubleClicked, this, &TFrmConParente::Seleciona);
}

// Fills the table row by row from linhas_, keeping the same index for Seleciona. If the query
// throws, linhas_ has not been assigned and the table is not touched, so the earlier result stays
// usable.
void TFrmConParente::Procura()
{
    try {
        linhas_ = bolsas::Parentes(numPer_, EdtNome->text());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    wwDbgParentes->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        wwDbgParentes->setItem(i, 0, new QTableWidgetItem(linhas_.at(i).NomAlu));
        wwDbgParentes->setItem(i, 1, new QTableWidgetItem(linhas_.at(i).SglUni));
    }
    // Selecting the first row lets the user press the select button straight away; with no result
    // the button is disabled instead.
    if (!linhas_.isEmpty())
        wwDbgParentes->selectRow(0);
    BtnSelecionar->setEnabled(!linhas_.isEmpty());
}

// Serves the button and the double click. currentRow is -1 when no row is current, hence the lower
// bound. Escolhido holds a member only once the dialog was accepted.
void TFrmConParente::Seleciona()
{
    const int linha = wwDbgParentes->currentRow();
    if (linha < 0 || linha >= linhas_.size())
        return;
    Escolhido = linhas_.at(linha);
    accept();
}

// --- Base change

TFrmAltBase::TFrmAltBase(QWidget* parent, const bolsas::Membro& novoBase, bool variante)
    : QDialog(parent), novo_(novoBase), variante_(variante)
{
    setObjectName(QStringLiteral("FrmAltBase"));
    setWindowTitle(QStringLiteral("ALTERAÇÃO DO  ALUNO BASE DA CADEIA"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    EdtBaseAtual = nomeado(new QLineEdit(this), "EdtBaseAtual");
    EdtNovoBase = nomeado(new QLineEdit(novo_.NomAlu, this), "EdtNovoBase");
    EdtBaseAtual->setReadOnly(true);
    EdtNovoBase->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Base Atual"), this), 0, 0);
    g->addWidget(EdtBaseAtual, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Novo Base"), this), 1, 0);
    g->addWidget(EdtNovoBase, 1, 1);
    l->addLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Aplicar o desconto na(s) turma(s)/nível(is):"), this));
    wwDbgTurmas = new GradeTurmasCPB(QStringLiteral("wwDbgTurmas"), this);
    l->addWidget(wwDbgTurmas);
    auto* barra = new QHBoxLayout;
    BtnOK = botao(this, barra, "BtnOK", QStringLiteral("&OK"));
    connect(botao(this, barra, "BtnCancelar", QStringLiteral("&CANCELAR")), &QPushButton::clicked, this, &QDialog::reject);
    l->addLayout(barra);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmAltBase::Confirma);
    try {
        // The present base is found through the new base's chain number. Its classes are the ones
        // listed, because it is the old base that gets the discount when it loses its place.
        atual_ = bolsas::BaseAtual(novo_.NumCDA);
        EdtBaseAtual->setText(atual_.NomAlu);
        // A base typed by name has code 0 and no enrolments, so it gets an empty grid without a
        // query.
        wwDbgTurmas->Carrega(atual_.CodAlu > 0 ? bolsas::TurmasCPB(novo_.NumPer, atual_.CodAlu, bolsas::FiltroTurmas::Todas)
                                               : QList<bolsas::Turma>(),
                             true);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Nothing can be ticked when there are no classes, nor in the variant, where Confirma leaves
    // before reading the ticks.
    wwDbgTurmas->setEnabled(wwDbgTurmas->Linhas() > 0 && !variante_);
}

// Asks first, then either just reports the choice (variant) or swaps the base and discounts the
// old one's ticked classes.
void TFrmAltBase::Confirma()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma Mudança do aluno base ?")))
        return;
    if (variante_) {
        // The lock makes the change in its own transaction; the old base gets nothing there.
        Feita = true;
        accept();
        return;
    }
    const QList<bolsas::Turma> turmas = wwDbgTurmas->Marcadas();
    // At least one tick is demanded only if there was something to tick. A base without classes
    // passes with an empty list, and the loop below then grants nothing.
    if (turmas.isEmpty() && wwDbgTurmas->Linhas() > 0) {
        ui::Prompts::error(QStringLiteral("Aluno deve ter pelo menos uma turma/nível com desconto CPB."));
        return;
    }
    try {
        db::Transaction t(conexao());
        // Swap and discounts share the transaction. The discounts go to atual_, the outgoing base,
        // not to novo_.
        bolsas::TrocaBase(atual_.NumCPB, novo_.NumCPB, novo_.NumCDA, true);
        for (const bolsas::Turma& turma : turmas)
            bolsas::InsDesFF(novo_.NumPer, turma, atual_.CodAlu, sessao().Des_Par);
        t.commit();
        Feita = true;
    } catch (const std::exception&) {
        ui::Prompts::error(QStringLiteral("Erro na troca do parente base !"));
    }
    // Also reached after a failed swap: the dialog closes as accepted either way, so the caller
    // must read Feita and not the dialog's result.
    accept();
}

// --- Class discounts

TFrmOpeDesCPB::TFrmOpeDesCPB(QWidget* parent, int codAlu, const QString& nomAlu, const QString& numPer)
    : QDialog(parent), codAlu_(codAlu), numPer_(numPer)
{
    setObjectName(QStringLiteral("FrmOpeDesCPB"));
    setWindowTitle(QStringLiteral("OPERAR DESCONTOS CPB"));
    const bool lirvane = numPer_ == sessao().sNumPerLV;
    auto* l = new QVBoxLayout(this);
    auto* cab = new QHBoxLayout;
    auto* codigo = nomeado(new QLineEdit(QString::number(codAlu), this), "EdtCodAluno");
    auto* nome = nomeado(new QLineEdit(nomAlu, this), "EdtNomAluno");
    auto* periodo = nomeado(new QLineEdit(lirvane ? QStringLiteral("LV") : ConvertePeriodo(numPer_, 1), this), "EdtPeriodo");
    for (QLineEdit* e : {codigo, nome, periodo})
        e->setReadOnly(true);
    cab->addWidget(codigo);
    cab->addWidget(nome);
    cab->addWidget(new QLabel(lirvane ? QStringLiteral("Curso") : QStringLiteral("Período"), this));
    cab->addWidget(periodo);
    l->addLayout(cab);
    l->addWidget(new QLabel(QStringLiteral("Se desejar conceder o desconto CPB nas turmas/níveis abaixo, selecione-as e clique "
                                           "em confirmar."), this));
    l->addWidget(new QLabel(QStringLiteral("Turmas/Níveis sem desconto CPB :"), this));
    wwDbgSemDesconto = new GradeTurmasCPB(QStringLiteral("wwDbgSemDesconto"), this);
    l->addWidget(wwDbgSemDesconto);
    l->addWidget(new QLabel(QStringLiteral("Turmas/Níveis com desconto CPB :"), this));
    wwDbgComDesconto = new GradeTurmasCPB(QStringLiteral("wwDbgComDesconto"), this);
    l->addWidget(wwDbgComDesconto);
    auto* barra = new QHBoxLayout;
    BtnConfirmar = botao(this, barra, "BtnConfirmar", QStringLiteral("CON&FIRMAR"));
    BtnConfirmar->setToolTip(QStringLiteral("Conceder desconto CPB nas turmas selecionadas"));
    // Fits the freshly loaded grid, which has no ticks and sends no signal on loading; from then
    // on each toggle decides the state.
    BtnConfirmar->setEnabled(false);
    connect(botao(this, barra, "BtnFechar", QStringLiteral("&FECHAR")), &QPushButton::clicked, this, &QDialog::reject);
    l->addLayout(barra);
    connect(wwDbgSemDesconto, &GradeTurmasCPB::marcasMudaram, this,
            [this] { BtnConfirmar->setEnabled(!wwDbgSemDesconto->Marcadas().isEmpty()); });
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmOpeDesCPB::Confirma);
    try {
        // The two filters split the student's classes into separate grids. Only the first can be
        // ticked; the second is loaded without marks and serves for display.
        wwDbgSemDesconto->Carrega(bolsas::TurmasCPB(numPer_, codAlu_, bolsas::FiltroTurmas::SemDesconto), true);
        wwDbgComDesconto->Carrega(bolsas::TurmasCPB(numPer_, codAlu_, bolsas::FiltroTurmas::ComDesconto), false);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Set already on opening, so a caller can tell whether the student has the discount even if
    // the dialog is simply closed.
    TemDesconto = wwDbgComDesconto->Linhas() > 0;
}

// Grants the session's percentage on each ticked class in one transaction. On an error the flags
// keep their values and the dialog stays open with the ticks in place.
void TFrmOpeDesCPB::Confirma()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma desconto CPB para as turmas/níveis selecionadas ?")))
        return;
    try {
        db::Transaction t(conexao());
        for (const bolsas::Turma& turma : wwDbgSemDesconto->Marcadas())
            bolsas::InsDesFF(numPer_, turma, codAlu_, sessao().Des_Par);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Holds without a reload because the button is enabled only with at least one tick, so at
    // least one class has just been given the discount.
    TemDesconto = true;
    Concedido = true;
    accept();
}
