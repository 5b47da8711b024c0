/*
 * Runs a dialog with two pages: a grid of times against computers for one day, and a list of one
 * person's sessions that can be cancelled. A new date goes through dataMudou, which empties the
 * grid and reloads horario_; BbtConAgnClick then builds the grid from those hours and the ticked
 * activities. On the other page a person is picked, BbtConSesClick loads the sessions into
 * listadas_ and the table, and BbtCanSesClick cancels them by the keys kept there. A change of
 * date, activity or person empties the result it concerns, so old rows do not stand beside new
 * inputs.
 */
#include "labagenda/TFmAgenda.h"

#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "labagenda/Consultas.h"
#include "labagenda/Rotinas.h"
#include "labagenda/TFmHorarios.h"
#include "labagenda/TFmMain.h"
#include "labagenda/TFmNovSes.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quenor {

namespace {

QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// The cells are not editable: the tables only show what the queries returned, and nothing typed in
// them would be read back.
QTableWidget* tabela(QWidget* pai, const char* nome)
{
    auto* t = new QTableWidget(pai);
    t->setObjectName(QLatin1String(nome));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

}  // namespace

TFmAgenda::TFmAgenda(TFmMain& principal, QWidget* parent) : QDialog(parent), principal_(principal)
{
    setObjectName("FmAgenda");
    setWindowTitle("AGENDA DO LABORATÓRIO");
    auto* layout = new QVBoxLayout(this);
    PgcAgenda = new QTabWidget(this);
    PgcAgenda->setObjectName("PgcAgenda");
    PgcAgenda->addTab(montaMarcar(), "MARCAR SESSÃO");
    PgcAgenda->addTab(montaDesmarcar(), "DESMARCAR SESSÃO");
    layout->addWidget(PgcAgenda);
    resize(1000, 640);

    // Comes after both pages are built, because it writes EdData and, through dataMudou, touches
    // the grid, the hour labels and BbtConAgn.
    setData(QDate::currentDate());
}

// The new-session window was given a reference to this agenda, so it goes first, while the
// agenda's members still exist, and not later with the other child widgets. When it was closed
// before, the QPointer is null and the delete does nothing.
TFmAgenda::~TFmAgenda() { delete novaSessao_; }

QWidget* TFmAgenda::montaMarcar()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel("Data", pagina));
    EdData = new CampoData(pagina);
    EdData->setObjectName("EdData");
    EdData->setMaximumWidth(130);
    topo->addWidget(EdData);
    connect(EdData, &CampoData::dataEscolhida, this, &TFmAgenda::dataMudou);

    auto* atividades = new QGroupBox("Atividade Desejada", pagina);
    auto* linha = new QHBoxLayout(atividades);
    ChbItn = marca(atividades, "ChbItn", "INTERNET");
    ChbMtm = marca(atividades, "ChbMtm", "MULTIMÍDIA");
    ChbCALL = marca(atividades, "ChbCALL", "CALL");
    ChbLV = marca(atividades, "ChbLV", "LV");
    // A grid answers one set of activities, so ticking or unticking a box empties it until the
    // agenda is consulted again.
    for (QCheckBox* c : {ChbItn, ChbMtm, ChbCALL, ChbLV}) {
        linha->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &TFmAgenda::limpaGrade);
    }
    topo->addWidget(atividades);
    topo->addStretch();
    layout->addLayout(topo);

    LaHorIniFimMha = new QLabel(pagina);
    LaHorIniFimMha->setObjectName("LaHorIniFimMha");
    LaHorIniFimTde = new QLabel(pagina);
    LaHorIniFimTde->setObjectName("LaHorIniFimTde");
    LaHorIniFimNte = new QLabel(pagina);
    LaHorIniFimNte->setObjectName("LaHorIniFimNte");
    LblDur = new QLabel(pagina);
    LblDur->setObjectName("LblDur");
    // These labels stay hidden and outside any layout; CarregaHorario still writes the day's hours
    // into them.
    for (QLabel* l : {LaHorIniFimMha, LaHorIniFimTde, LaHorIniFimNte, LblDur})
        l->hide();

    auto* botoes = new QHBoxLayout;
    BbtConAgn = Botao(pagina, "BbtConAgn", "&CONSULTAR AGENDA");
    auto* nova = Botao(pagina, "BbtNovSes", "&NOVA SESSÃO");
    auto* horarios = Botao(pagina, "BbtConHor", "CONSULTAR &HORÁRIOS");
    connect(BbtConAgn, &QPushButton::clicked, this, &TFmAgenda::BbtConAgnClick);
    connect(nova, &QPushButton::clicked, this, &TFmAgenda::BbtNovSesClick);
    connect(horarios, &QPushButton::clicked, this, &TFmAgenda::BbtConHorClick);
    for (QPushButton* b : {BbtConAgn, nova, horarios})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);

    StgGridAgn = tabela(pagina, "StgGridAgn");
    layout->addWidget(StgGridAgn, 1);
    // Gives the grid its two starting columns; it needs StgGridAgn, hence its place after the
    // table is made.
    limpaGrade();
    return pagina;
}

QWidget* TFmAgenda::montaDesmarcar()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    RgUsuCan = CriaGrupoUsuario(pagina, "RgUsuCan", "RbUsuCan");
    connect(RgUsuCan, &QButtonGroup::idClicked, this, &TFmAgenda::tipoCanMudou);
    // The button group's parent is the group box that holds the radio buttons, and that box is
    // what goes into the layout.
    layout->addWidget(static_cast<QWidget*>(RgUsuCan->parent()));

    auto* pessoa = new QHBoxLayout;
    BbtPsqCan = Botao(pagina, "BbtPsqCan", "&PROCURAR");
    connect(BbtPsqCan, &QPushButton::clicked, this, &TFmAgenda::BbtPsqCanClick);
    EdCodCan = new QLineEdit(pagina);
    EdCodCan->setObjectName("EdCodCan");
    EdNomCan = new QLineEdit(pagina);
    EdNomCan->setObjectName("EdNomCan");
    // The edits are filled by the search alone, and a change in either closes the list, which
    // belongs to the person shown. Since fechaLista uses DbgCan, no text may be set here before
    // that table is created below.
    for (QLineEdit* e : {EdCodCan, EdNomCan}) {
        e->setReadOnly(true);
        connect(e, &QLineEdit::textChanged, this, &TFmAgenda::fechaLista);
    }
    EdCodCan->setMaximumWidth(80);
    pessoa->addWidget(BbtPsqCan);
    pessoa->addWidget(new QLabel("Código", pagina));
    pessoa->addWidget(EdCodCan);
    pessoa->addWidget(new QLabel("Nome", pagina));
    pessoa->addWidget(EdNomCan, 1);
    layout->addLayout(pessoa);

    auto* opcoes = new QHBoxLayout;
    ChbFuturos = marca(pagina, "ChbFuturos", "Visualizar apenas agendamentos futuros.");
    ChbFuturos->setChecked(true);
    auto* consulta = Botao(pagina, "BbtConSes", "&CONSULTAR SESSÕES");
    auto* desmarca = Botao(pagina, "BbtCanSes", "&DESMARCAR SESSÃO");
    connect(consulta, &QPushButton::clicked, this, &TFmAgenda::BbtConSesClick);
    connect(desmarca, &QPushButton::clicked, this, &TFmAgenda::BbtCanSesClick);
    opcoes->addWidget(ChbFuturos);
    opcoes->addStretch();
    opcoes->addWidget(consulta);
    opcoes->addWidget(desmarca);
    layout->addLayout(opcoes);

    DbgCan = tabela(pagina, "DbgCan");
    DbgCan->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgCan->setSelectionMode(QAbstractItemView::MultiSelection);
    DbgCan->setColumnCount(6);
    DbgCan->setHorizontalHeaderLabels(
        {"Data da Sessão", "Início", "Fim", "Atividade", "Computador", "Situação do Computador"});
    // Every title and value whole; the activity takes what is left.
    DbgCan->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DbgCan->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(DbgCan, 1);
    return pagina;
}

// Text that is not a full, real date, such as "31/02/2023" or an unfinished entry, gives an
// invalid QDate, so callers test isValid() before using it.
QDate TFmAgenda::Data() const { return QDate::fromString(EdData->text().trimmed(), "dd/MM/yyyy"); }

void TFmAgenda::setData(const QDate& data)
{
    // The text must be in place before dataMudou runs, because Data() reads the date back from the
    // edit and no copy of it is kept.
    EdData->setText(data.toString("dd/MM/yyyy"));
    dataMudou();
}

Atividades TFmAgenda::AtividadesMarcadas() const
{
    return {ChbItn->isChecked(), ChbMtm->isChecked(), ChbCALL->isChecked(), ChbLV->isChecked()};
}

void TFmAgenda::dataMudou()
{
    // The grid is emptied before the hours are read, so a failing query cannot leave the former
    // date's grid on show.
    limpaGrade();
    try {
        CarregaHorario();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    BbtConAgn->setEnabled(true);
}

void TFmAgenda::CarregaHorario()
{
    // The quenor:: prefix picks the free function; without it the name would find this method.
    // With an invalid date the database is not asked and horario_ becomes a default value.
    horario_ = Data().isValid() ? quenor::CarregaHorario(principal_.Conexao(), principal_.SglUni(), Data())
                                : HorarioDoDia{};
    QLabel* rotulos[3] = {LaHorIniFimMha, LaHorIniFimTde, LaHorIniFimNte};
    // The label order must match the period indexes of horario_: label 0 shows inicio[0] and
    // fim[0], and so on up to 2.
    for (int p = 0; p < 3; ++p)
        rotulos[p]->setText(FormataHora(horario_.inicio[p]) + " às " + FormataHora(horario_.fim[p]));
    LblDur->setText(FormataHora(horario_.duracao));
}

void TFmAgenda::limpaGrade()
{
    // clear() drops the header texts along with the cells, so the headers are set again after the
    // column count. The second column is a blank placeholder until a consultation brings the
    // computers.
    StgGridAgn->clear();
    StgGridAgn->setColumnCount(2);
    StgGridAgn->setRowCount(0);
    StgGridAgn->setHorizontalHeaderLabels({"Horário", QString()});
    StgGridAgn->setColumnWidth(0, 100);
}

void TFmAgenda::BbtConAgnClick()
{
    // Emptying comes first so that every early return below, whether for a missing choice or a
    // database error, leaves an empty grid.
    limpaGrade();
    if (!AtividadesMarcadas().alguma()) {
        ui::Prompts::information("Selecione uma ou mais atividades.");
        return;
    }
    if (!Data().isValid()) {
        ui::Prompts::information("Selecione uma data.");
        return;
    }
    if (!horario_.temPeriodo()) {
        ui::Prompts::information("Não existe período cadastrado.");
        return;
    }
    Grade g;
    try {
        // The grid spans the whole day, from the first period's start to the last one's end, using
        // the hours already in horario_.
        g = MontaGrade(principal_.Conexao(), AtividadesMarcadas(), principal_.SglUni(), horario_.primeiroInicio(),
                       horario_.ultimoFim(), Data());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (g.computadores.isEmpty()) {
        ui::Prompts::information("Não há computadores que reunam as atividades selecionadas.");
        return;
    }
    if (g.horarios.isEmpty()) {
        ui::Prompts::information("Não existe período cadastrado.");
        return;
    }
    // Column 0 holds the times and computer k goes to column k + 1: with three computers there are
    // four columns, and the last one shows celulas[r][2].
    QStringList cabecalhos{"Horário"};
    for (const Computador& c : g.computadores)
        cabecalhos << CabecalhoComputador(c);
    StgGridAgn->setColumnCount(cabecalhos.size());
    StgGridAgn->setHorizontalHeaderLabels(cabecalhos);
    StgGridAgn->setRowCount(g.horarios.size());
    for (int r = 0; r < g.horarios.size(); ++r) {
        StgGridAgn->setItem(r, 0, new QTableWidgetItem(g.horarios.at(r)));
        for (int k = 0; k < g.computadores.size(); ++k)
            StgGridAgn->setItem(r, k + 1, new QTableWidgetItem(g.celulas.at(r).at(k)));
    }
    // Starts at 1 so the time column keeps the width limpaGrade gave it.
    for (int k = 1; k < cabecalhos.size(); ++k)
        StgGridAgn->setColumnWidth(k, 200);
}

void TFmAgenda::BbtNovSesClick()
{
    // One new-session window at a time: while it is open, another click just brings it forward.
    // Closing deletes it through WA_DeleteOnClose, which turns the QPointer null, so the next
    // click builds a fresh one.
    if (!novaSessao_) {
        novaSessao_ = new TFmNovSes(*this, this);
        novaSessao_->setAttribute(Qt::WA_DeleteOnClose);
        // Placed by the program, centred on the agenda and wholly inside the screen: a window manager left to
        // place it may open it past the screen's lower edge.
        novaSessao_->adjustSize();
        // The rectangle takes its size from the window, so adjustSize has to run before it; its
        // corner does not matter, as moveCenter sets the position.
        QRect janela(QPoint(), novaSessao_->size());
        janela.moveCenter(frameGeometry().center());
        novaSessao_->move(ui::DentroDaArea(janela, screen()->availableGeometry()).topLeft());
        novaSessao_->show();
        ui::MantemNaTela(*novaSessao_, true);
    }
    novaSessao_->show();
    novaSessao_->raise();
}

void TFmAgenda::BbtConHorClick()
{
    {
        // The inner block destroys the dialog before the agenda goes on. The hours are then read
        // again, as they may have been changed there, and the grid is emptied with them.
        TFmHorarios horarios(principal_, this);
        ui::runModal(horarios);
    }
    dataMudou();
}

void TFmAgenda::tipoCanMudou(int tipo)
{
    // idClicked also fires for the button already chosen. Going from 0 to 1 clears the person, who
    // belongs to the former kind, while clicking 1 again keeps them. tipoCan_ starts at -1, so the
    // first choice counts as a change.
    if (tipo != tipoCan_) {
        EdCodCan->clear();
        EdNomCan->clear();
        tipoCan_ = tipo;
    }
    BbtPsqCan->setText(tipo == 1 ? "&PROCURAR PROFESSOR" : "&PROCURAR ALUNO");
    // Called directly because clearing edits that are already empty emits no textChanged.
    fechaLista();
}

void TFmAgenda::fechaLista()
{
    // Row r of DbgCan is entry r of listadas_, so both are emptied together; BbtCanSesClick relies
    // on that match.
    listadas_.clear();
    DbgCan->setRowCount(0);
}

void TFmAgenda::BbtPsqCanClick()
{
    // checkedId() is -1 until a kind is chosen.
    if (RgUsuCan->checkedId() < 0) {
        ui::Prompts::information("Selecione o tipo do usuário.");
        return;
    }
    // Leaving the search without a choice gives no value, and the person shown before stays.
    const std::optional<consulta::Pessoa> p = consulta::Escolhe(RgUsuCan->checkedId(), this);
    if (!p)
        return;
    // Kind 2 is searched by name in BbtConSesClick, so its code stays empty; for kinds 0 and 1 a
    // code of 37 is shown as "37" and read back from the edit.
    EdCodCan->setText(RgUsuCan->checkedId() == 2 ? QString() : QString::number(p->codigo));
    EdNomCan->setText(p->nome);
}

void TFmAgenda::BbtConSesClick()
{
    // Without a person there is nothing to look up. It returns silently because BbtCanSesClick
    // also calls this method to refresh.
    if (EdNomCan->text().trimmed().isEmpty())
        return;
    // The person's condition by kind, from a fixed list; values bound.
    const char* const porTipo[3] = {"s.Cod_Alu = :pessoa", "s.Cod_Pro = :pessoa", "s.Nom_Alu = :pessoa"};
    const int tipo = RgUsuCan->checkedId();
    // Only the fixed condition from porTipo enters the SQL text, with the index clamped to 0..2.
    // When futuros is false, the NOT makes the time test pass for any session; when true, at 10:00
    // today a session starting at 09:30 is left out and one at 10:00 is listed. The inner join
    // also drops sessions whose computer has no row in TbCpd.
    db::Query q(principal_.Conexao(),
                QStringLiteral("SELECT s.iNumCpd, s.dDatSes, s.dHorIni::time, s.dHorFim::time, s.sFlgItn, s.sFlgMtm,\n"
                               "       s.sFlgCALL, s.sFlgLV, c.sFlgSit\n"
                               "FROM   TbSesAgn s\n"
                               "JOIN   TbCpd c ON c.Sgl_Uni = s.Sgl_Uni AND c.iNumCpd = s.iNumCpd\n"
                               "WHERE  s.Sgl_Uni = :uni AND s.sFlgAtv = 'S' AND %1\n"
                               "  AND  (NOT CAST(:futuros AS boolean) OR s.dDatSes + s.dHorIni::time >= localtimestamp(0))\n"
                               "ORDER  BY s.dDatSes, s.dHorIni, s.iNumCpd")
                    .arg(QLatin1String(porTipo[std::clamp(tipo, 0, 2)])));
    q.bind("uni", principal_.SglUni()).bind("futuros", ChbFuturos->isChecked());
    q.bind("pessoa", tipo == 2 ? QVariant(EdNomCan->text()) : QVariant(EdCodCan->text().toInt()));
    // Emptied before the query runs, so an error leaves no former rows that could be picked for
    // cancelling.
    fechaLista();
    try {
        q.exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Reads the row q stands on, so it is valid only after a next() that succeeded. Any value
    // other than "S" counts as false.
    auto sim = [&](int i) { return q.value(i).asString() == QLatin1String("S"); };
    while (q.next()) {
        SessaoListada s;
        // The complete key is kept because DesmarcaSessao receives it later, independent of the
        // texts shown in the table.
        s.chave = ChaveSessao{principal_.SglUni(), q.value(0).asInt(), q.value(1).asDate(),
                              q.value(2).variant().toTime(), q.value(3).variant().toTime()};
        s.atividades = {sim(4), sim(5), sim(6), sim(7)};
        s.computadorAtivo = sim(8);
        listadas_ << s;
    }
    DbgCan->setRowCount(listadas_.size());
    for (int r = 0; r < listadas_.size(); ++r) {
        const SessaoListada& s = listadas_.at(r);
        const QString textos[6] = {s.chave.data.toString("dd/MM/yyyy"), FormataHora(s.chave.inicio),
                                   FormataHora(s.chave.fim), TextoAtividades(s.atividades),
                                   QString::number(s.chave.numCpd), s.computadorAtivo ? "Ativo" : "Inativo"};
        for (int c = 0; c < 6; ++c)
            DbgCan->setItem(r, c, new QTableWidgetItem(textos[c]));
    }
}

void TFmAgenda::BbtCanSesClick()
{
    QList<int> linhas;
    for (const QModelIndex& i : DbgCan->selectionModel()->selectedRows())
        linhas << i.row();
    // The selection model promises no order; sorting makes the cancellations and their messages
    // follow the list from top to bottom.
    std::sort(linhas.begin(), linhas.end());
    if (linhas.isEmpty()) {
        ui::Prompts::information("Selecione a Sessão que deseja desmarcar.");
        return;
    }
    const int atual = DbgCan->currentRow() >= 0 ? DbgCan->currentRow() : linhas.first();
    const bool passada = listadas_.value(atual).chave.data < QDate::currentDate();
    if (!ui::Prompts::confirm(passada ? "Este agendamento é referente a uma data/hora passada. Se for desmarcado, "
                                        "parte do histórico de utilização do computador será excluído. Deseja "
                                        "realmente desmarcar esta sessão?"
                                      : "Deseja realmente desmarcar esta sessão?"))
        return;
    for (int r : linhas) {
        const SessaoListada& s = listadas_.at(r);
        // The first arg() call fills %1 to %3 together and the second puts the computer number in
        // %4, the lowest marker left.
        const QString qual = QStringLiteral("A sessão de %1, %2-%3, computador %4")
                                 .arg(s.chave.data.toString("dd/MM/yyyy"), FormataHora(s.chave.inicio),
                                      FormataHora(s.chave.fim))
                                 .arg(s.chave.numCpd);
        // Each session has its own try, so one that fails is reported by name and the remaining
        // ones are still attempted. A false result means it was no longer booked, which is a
        // warning and not an error.
        try {
            if (!DesmarcaSessao(principal_.Conexao(), s.chave))
                ui::Prompts::warning(qual + " já havia sido desmarcada.");
        } catch (const db::DbError& e) {
            ui::Prompts::error(qual + " não foi desmarcada.\n" + erros::Mensagem(e));
        }
    }
    // The list is read again only after the loop, since reloading replaces listadas_, whose rows
    // the loop indexes. The grid is rebuilt only with an activity ticked; otherwise BbtConAgnClick
    // would ask for one.
    BbtConSesClick();
    if (AtividadesMarcadas().alguma())
        BbtConAgnClick();
}

}  // namespace quenor
