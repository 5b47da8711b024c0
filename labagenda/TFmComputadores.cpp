/*
 * Maintains a unit's laboratory computers: a list at the left, the chosen computer's activities
 * and situation at the right, and buttons to save, cancel, delete, add and report. CarregaLista
 * reads the rows into lista_ and the table, and Inicializa_Campos copies one of them to the
 * fields. A change by the user passes through mudouCampo, which opens GRAVAR and CANCELAR; saving
 * then inserts or updates depending on novo_. Two flags steer this: novo_ marks a computer not yet
 * stored, and preenchendo_ marks fields being set by the program, whose signals must not count as
 * edits.
 */
#include "labagenda/TFmComputadores.h"

#include "core/kit/MensagensErro.h"
#include "labagenda/Relatorios.h"
#include "labagenda/Rotinas.h"
#include "labagenda/TFmMain.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "core/kit/PecasDialogo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quenor {

namespace {

// State 1 enables the button, 0 disables it and 2 leaves it as it is.
void ativa(QPushButton* b, int estado)
{
    if (estado != 2)
        b->setEnabled(estado == 1);
}


}  // namespace

TFmComputadores::TFmComputadores(TFmMain& principal, QWidget* parent) : QWidget(parent), principal_(principal)
{
    setObjectName("FmComputadores");
    setWindowTitle("CADASTRAR COMPUTADORES DO LABORATÓRIO");
    // The widgets must exist before the list is loaded or the fields are cleared, as both steps
    // write to them.
    montaTela();
    recarrega();
    Limpa_Tela();
    Ativa_Botoes(0, 0, 1, 0);
    // The list opens on its first computer, shown, as the register screens do.
    if (!lista_.isEmpty()) {
        // The reload leaves no current row, so row 0 is set here. With an empty list the fields
        // stay cleared and BbtNov is the one button of the four switched on.
        DbgCpd->setCurrentCell(0, 0);
        Inicializa_Campos(0);
    }
}

void TFmComputadores::montaTela()
{
    auto* layout = new QHBoxLayout(this);
    DbgCpd = new QTableWidget(this);
    DbgCpd->setObjectName("DbgCpd");
    DbgCpd->setColumnCount(1);
    DbgCpd->setHorizontalHeaderLabels({"Nr.Computador"});
    DbgCpd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgCpd->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgCpd->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgCpd->verticalHeader()->hide();
    DbgCpd->setMaximumWidth(140);
    // currentCellChanged covers moving by keyboard or mouse to another row; cellClicked covers a
    // click on the row that is already current, which changes nothing and would send no signal.
    // Both fill the fields from lista_.
    connect(DbgCpd, &QTableWidget::currentCellChanged, this, [this](int linha) { Inicializa_Campos(linha); });
    connect(DbgCpd, &QTableWidget::cellClicked, this, [this](int linha) { Inicializa_Campos(linha); });
    layout->addWidget(DbgCpd);

    auto* direita = new QVBoxLayout;
    auto* numero = new QHBoxLayout;
    numero->addWidget(new QLabel("Nr.Computador", this));
    EdNumCpd = new QLineEdit(this);
    EdNumCpd->setObjectName("EdNumCpd");
    EdNumCpd->setReadOnly(true);
    EdNumCpd->setMaximumWidth(80);
    numero->addWidget(EdNumCpd);
    numero->addStretch();
    direita->addLayout(numero);

    auto* atividades = new QGroupBox("Atividades", this);
    auto* ticks = new QHBoxLayout(atividades);
    // Each entry holds the address of a member pointer, so the loop creates the box and stores it
    // in the member through destino. The members are not usable before the loop has run.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> marcas[] = {
        {&ChbItn, {"ChbItn", "Internet"}}, {&ChbMtm, {"ChbMtm", "Multimídia"}},
        {&ChbCALL, {"ChbCALL", "CALL"}},   {&ChbLV, {"ChbLV", "LV"}}};
    for (const auto& [destino, nome] : marcas) {
        *destino = new QCheckBox(QString::fromUtf8(nome.second), atividades);
        (*destino)->setObjectName(QLatin1String(nome.first));
        connect(*destino, &QCheckBox::toggled, this, &TFmComputadores::mudouCampo);
        ticks->addWidget(*destino);
    }
    direita->addWidget(atividades);

    auto* situacao = new QGroupBox("Situação do Computador", this);
    situacao->setObjectName("RgSit");
    auto* linha = new QHBoxLayout(situacao);
    RbAtivo = new QRadioButton("Ativo", situacao);
    RbAtivo->setObjectName("RbAtivo");
    RbInativo = new QRadioButton("Inativo", situacao);
    RbInativo->setObjectName("RbInativo");
    // Switching from one radio button to the other toggles both, so mudouCampo runs twice; this is
    // harmless, since it sets the same button states again.
    for (QRadioButton* rb : {RbAtivo, RbInativo}) {
        linha->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, &TFmComputadores::mudouCampo);
    }
    direita->addWidget(situacao);
    direita->addStretch();

    auto* botoes = new QHBoxLayout;
    BbtGrv = Botao(this, "BbtGrv", "&GRAVAR", "Gravar dados do computador corrente");
    BbtCan = Botao(this, "BbtCan", "&CANCELAR", "Cancelar operação corrente");
    BbtExc = Botao(this, "BbtExc", "&EXCLUIR", "Excluir  dados do computador corrente");
    BbtNov = Botao(this, "BbtNov", "&NOVO", "Incluir novo computador");
    connect(BbtGrv, &QPushButton::clicked, this, &TFmComputadores::BbtGrvClick);
    connect(BbtCan, &QPushButton::clicked, this, &TFmComputadores::BbtCanClick);
    connect(BbtExc, &QPushButton::clicked, this, &TFmComputadores::BbtExcClick);
    connect(BbtNov, &QPushButton::clicked, this, &TFmComputadores::BbtNovClick);
    auto* imprimir = Botao(this, "BbtImp", "&IMPRIMIR", "Imprimir dados dos computadores");
    auto* divergencias = Botao(this, "BbtDiv", "&DIVERGÊNCIAS",
                               "Consulta sessões dos cpds que tiveram atividades desabilitadas ");
    connect(imprimir, &QPushButton::clicked, this, &TFmComputadores::BbtImpClick);
    connect(divergencias, &QPushButton::clicked, this, &TFmComputadores::BbtDivClick);
    for (QPushButton* b : {BbtGrv, BbtCan, BbtExc, BbtNov, imprimir, divergencias})
        botoes->addWidget(b);
    direita->addLayout(botoes);
    layout->addLayout(direita, 1);
}

void TFmComputadores::CarregaLista()
{
    db::Query q(principal_.Conexao(), "SELECT iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgSit FROM TbCpd\n"
                                      "WHERE  Sgl_Uni = :uni ORDER BY iNumCpd");
    // The query runs before lista_ is cleared, so if it throws, the list and the table both keep
    // their former contents.
    q.bind("uni", principal_.SglUni()).exec();
    lista_.clear();
    auto sim = [&](int i) { return q.value(i).asString() == QLatin1String("S"); };
    while (q.next())
        lista_ << ComputadorCadastrado{q.value(0).asInt(), {sim(1), sim(2), sim(3), sim(4)}, sim(5)};
    // Changing the rows and the current cell would otherwise call Inicializa_Campos in the middle
    // of the reload. The block lasts to the end of the method, and the table is left with no
    // current row: the caller picks one.
    const QSignalBlocker bloqueio(DbgCpd);
    DbgCpd->setRowCount(lista_.size());
    // Row r of the table is entry r of lista_, which is how Inicializa_Campos finds the computer
    // from a row number.
    for (int r = 0; r < lista_.size(); ++r)
        DbgCpd->setItem(r, 0, new QTableWidgetItem(QString::number(lista_.at(r).numero)));
    DbgCpd->setCurrentCell(-1, -1);
}

void TFmComputadores::recarrega()
{
    // An error is shown and goes no further, so callers carry on with whatever lista_ holds.
    try {
        CarregaLista();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFmComputadores::Inicializa_Campos(int linha)
{
    // The row is -1 when nothing is current. While novo_ is set, no row may overwrite the fields
    // of the computer being entered.
    if (linha < 0 || linha >= lista_.size() || novo_)
        return;
    const ComputadorCadastrado& c = lista_.at(linha);
    // setChecked emits toggled whenever a state changes; with the flag up mudouCampo ignores it,
    // and GRAVAR stays off until the user edits something.
    preenchendo_ = true;
    EdNumCpd->setText(QString::number(c.numero));
    ChbItn->setChecked(c.atividades.itn);
    ChbMtm->setChecked(c.atividades.mtm);
    ChbCALL->setChecked(c.atividades.call);
    ChbLV->setChecked(c.atividades.lv);
    (c.ativo ? RbAtivo : RbInativo)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ChbItn, ChbMtm, ChbCALL, ChbLV, RbAtivo, RbInativo})
        w->setEnabled(true);
    preenchendo_ = false;
    // A stored computer without edits: all but GRAVAR are on.
    Ativa_Botoes(0, 1, 1, 1);
}

void TFmComputadores::Limpa_Tela()
{
    preenchendo_ = true;
    EdNumCpd->clear();
    for (QCheckBox* c : {ChbItn, ChbMtm, ChbCALL, ChbLV}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    // An auto-exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
    // the moment of clearing and put back afterwards. Without this the former situation would stay
    // marked.
    for (QRadioButton* rb : {RbAtivo, RbInativo}) {
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
        rb->setEnabled(false);
    }
    preenchendo_ = false;
}

void TFmComputadores::mudouCampo()
{
    if (preenchendo_)
        return;
    // An empty number means no computer is on screen, so there is nothing to save. Otherwise
    // adding and deleting are closed until the change is saved or cancelled.
    if (EdNumCpd->text().isEmpty())
        Ativa_Botoes(0, 0, 1, 0);
    else
        Ativa_Botoes(1, 1, 0, 0);
}

// The arguments follow the order save, cancel, new, delete, each with the states of ativa: (1, 1,
// 0, 0) is the editing state, where only GRAVAR and CANCELAR are on.
void TFmComputadores::Ativa_Botoes(int gravar, int cancelar, int novo, int excluir)
{
    ativa(BbtGrv, gravar);
    ativa(BbtCan, cancelar);
    ativa(BbtNov, novo);
    ativa(BbtExc, excluir);
}

Atividades TFmComputadores::marcadas() const
{
    // The values are positional, in the same order as the flags read by CarregaLista: itn, mtm,
    // call, lv.
    return {ChbItn->isChecked(), ChbMtm->isChecked(), ChbCALL->isChecked(), ChbLV->isChecked()};
}

// The number shown is a proposal: the one written is drawn again when saving.
void TFmComputadores::BbtNovClick()
{
    int proposto = 1;
    try {
        // One above the unit's highest number: with 1, 2 and 5 it gives 6, leaving the gap alone,
        // and with no computers coalesce makes it 1. An error returns before the screen is
        // touched.
        db::Query q(principal_.Conexao(), "SELECT coalesce(max(iNumCpd), 0) + 1 FROM TbCpd WHERE Sgl_Uni = :uni");
        q.bind("uni", principal_.SglUni()).exec();
        if (q.first())
            proposto = q.value(0).asInt();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    Limpa_Tela();
    novo_ = true;
    // Limpa_Tela lowers this flag when it ends, so it is raised again for the fields set here.
    preenchendo_ = true;
    EdNumCpd->setText(QString::number(proposto));
    for (QWidget* w : std::initializer_list<QWidget*>{ChbItn, ChbMtm, ChbCALL, ChbLV, RbAtivo, RbInativo})
        w->setEnabled(true);
    RbAtivo->setChecked(true);
    preenchendo_ = false;
    // With the table disabled no other row can be chosen during the entry; saving or cancelling
    // enables it again.
    DbgCpd->setEnabled(false);
    Ativa_Botoes(1, 1, 0, 0);
}

void TFmComputadores::BbtGrvClick()
{
    if (EdNumCpd->text().isEmpty())
        return;
    // When either method returns false, depoisDeGravar is skipped, so a failed save leaves novo_
    // and the typed choices in place for another try.
    if (novo_ ? gravaNovo() : gravaExistente())
        depoisDeGravar();
}

bool TFmComputadores::gravaNovo()
{
    db::Connection& c = principal_.Conexao();
    // Serialises numbering within the unit. If two desktops save together, the second waits here
    // until the first one's transaction ends and then reads a maximum that includes its row: 13
    // and 14, not 13 twice. PostgreSQL holds this lock until the transaction ends, so lock, number
    // and insert must share one.
    db::Query trava(c, "SELECT pg_advisory_xact_lock(hashtext('TbCpd'), hashtext(:uni))");
    db::Query numero(c, "SELECT coalesce(max(iNumCpd), 0) + 1 FROM TbCpd WHERE Sgl_Uni = :uni");
    db::Query insere(c, "INSERT INTO TbCpd (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgSit, sFlgLV)\n"
                        "VALUES (:uni, :num, :itn, :mtm, :call, :sit, :lv)");
    const Atividades a = marcadas();
    try {
        db::Transaction t(c);
        trava.bind("uni", principal_.SglUni()).exec();
        numero.bind("uni", principal_.SglUni()).exec();
        // An aggregate without GROUP BY returns exactly one row, even for a unit with no
        // computers.
        numero.first();
        const int n = numero.value(0).asInt();
        insere.bind("uni", principal_.SglUni()).bind("num", n).bind("itn", BoolParaSN(a.itn));
        insere.bind("mtm", BoolParaSN(a.mtm)).bind("call", BoolParaSN(a.call)).bind("lv", BoolParaSN(a.lv));
        // Tested on RbInativo, so a computer with neither button marked is stored as active.
        insere.bind("sit", BoolParaSN(!RbInativo->isChecked())).exec();
        t.commit();
        EdNumCpd->setText(QString::number(n));
    } catch (const db::DbError&) {
        ui::Prompts::error("Verifique o nº do computador digitado");
        return false;
    }
    return true;
}

bool TFmComputadores::gravaExistente()
{
    db::Connection& c = principal_.Conexao();
    const Atividades a = marcadas();
    const int numero = EdNumCpd->text().toInt();
    bool semPergunta = false;
    try {
        // Fetches the earliest active session from today on for this computer. If its four flags
        // equal the ticked ones, the change is written without asking: with S, N, N, N stored,
        // ticking Internet alone passes, while adding CALL brings the question. Without such a
        // session first() is false and the question is asked too.
        db::Query q(c, "SELECT sFlgItn, sFlgMtm, sFlgCALL, sFlgLV FROM TbSesAgn\n"
                       "WHERE  Sgl_Uni = :uni AND iNumCpd = :num AND sFlgAtv = 'S' AND dDatSes >= current_date\n"
                       "ORDER  BY dDatSes, dHorIni LIMIT 1");
        q.bind("uni", principal_.SglUni()).bind("num", numero).exec();
        semPergunta = q.first() && q.value(0).asString() == BoolParaSN(a.itn)
                   && q.value(1).asString() == BoolParaSN(a.mtm) && q.value(2).asString() == BoolParaSN(a.call)
                   && q.value(3).asString() == BoolParaSN(a.lv);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    if (!semPergunta
        && !ui::Prompts::confirm(RbInativo->isChecked()
                                     ? "Este computador pode possuir sessões agendadas.Continua alteração?"
                                     : "Deseja alterar a situação deste computador?")) {
        // Refusing works as CANCELAR: the list is read again and the stored values return to the
        // fields. The false keeps BbtGrvClick from treating it as a save.
        BbtCanClick();
        return false;
    }
    // dDatCri is set to the current date by this update as well.
    db::Query atualiza(c, "UPDATE TbCpd SET sFlgItn = :itn, sFlgMtm = :mtm, sFlgCALL = :call, sFlgLV = :lv,\n"
                          "       sFlgSit = :sit, dDatCri = current_date\n"
                          "WHERE  Sgl_Uni = :uni AND iNumCpd = :num");
    try {
        db::Transaction t(c);
        atualiza.bind("itn", BoolParaSN(a.itn)).bind("mtm", BoolParaSN(a.mtm)).bind("call", BoolParaSN(a.call));
        atualiza.bind("lv", BoolParaSN(a.lv)).bind("sit", BoolParaSN(!RbInativo->isChecked()));
        atualiza.bind("uni", principal_.SglUni()).bind("num", numero).exec();
        // Zero rows means the computer was deleted since the list was read; the method then leaves
        // before the commit.
        if (atualiza.rowsAffected() != 1) {
            ui::Prompts::error("Não foi possível gravar os dados do computador: ele não está mais cadastrado.");
            return false;
        }
        t.commit();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

void TFmComputadores::depoisDeGravar()
{
    // novo_ is lowered and the table enabled before the reload, so rows can be chosen again and
    // Inicializa_Campos no longer turns them away.
    novo_ = false;
    DbgCpd->setEnabled(true);
    recarrega();
    Limpa_Tela();
    Ativa_Botoes(0, 0, 1, 1);
    DbgCpd->setFocus();
}

void TFmComputadores::BbtCanClick()
{
    // novo_ has to be lowered before Inicializa_Campos, which returns at once while it is set, so
    // its former value is kept for the test below.
    const bool eraNovo = novo_;
    novo_ = false;
    DbgCpd->setEnabled(true);
    // Read before recarrega, which leaves the table without a current row.
    const int linha = DbgCpd->currentRow();
    recarrega();
    // A cancelled new entry has no stored values to return to, so the screen is cleared and no row
    // is picked.
    if (eraNovo || linha < 0) {
        Limpa_Tela();
        Ativa_Botoes(0, 0, 1, 0);
        return;
    }
    DbgCpd->setCurrentCell(linha, 0);
    // If the reload failed, the current row never moved and setCurrentCell sends no signal; this
    // call restores the fields in that case too.
    Inicializa_Campos(linha);
}

void TFmComputadores::BbtExcClick()
{
    if (!ui::Prompts::confirm("Confirma exclusão deste computador?")) {
        ui::Prompts::information("Exclusão cancelada!");
        return;
    }
    // With no number on screen there is nothing to delete, and just the reset below runs.
    if (!EdNumCpd->text().isEmpty()) {
        db::Query apaga(principal_.Conexao(), "DELETE FROM TbCpd WHERE Sgl_Uni = :uni AND iNumCpd = :num");
        try {
            db::Transaction t(principal_.Conexao());
            apaga.bind("uni", principal_.SglUni()).bind("num", EdNumCpd->text().toInt()).exec();
            t.commit();
        } catch (const db::DbError&) {
            ui::Prompts::error("Não foi possível realizar a exclusão!");
        }
    }
    // Reached after a failure as well as a success: the list is read again, so it shows what the
    // table really holds.
    novo_ = false;
    recarrega();
    Limpa_Tela();
    Ativa_Botoes(0, 0, 1, 0);
    // The list opens on its first computer, shown, as the register screens do.
    if (!lista_.isEmpty()) {
        DbgCpd->setCurrentCell(0, 0);
        Inicializa_Campos(0);
    }
}

// The preview, then the printer set-up dialog: its cancel prints nothing.
void TFmComputadores::BbtImpClick()
{
    try {
        // The report is built once, so the preview and the printed copy carry the same data even
        // if a computer changes in between.
        const report::PageModel paginas = TRelComputadores(principal_.Conexao(), principal_.SglUni());
        report::preview(paginas, this);
        report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFmComputadores::BbtDivClick()
{
    try {
        const report::PageModel paginas = TRpDiv(principal_.Conexao(), principal_.SglUni());
        // Having no divergences is a normal result: the user is told so, and neither the preview
        // nor the printer dialog opens.
        if (paginas.isEmpty()) {
            ui::Prompts::information("Não foram encontradas divergências para nenhum agendamento futuro.");
            return;
        }
        report::preview(paginas, this);
        report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

}  // namespace quenor
