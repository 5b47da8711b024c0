/*
 * Books one laboratory session from a form holding the kind of person, the person, a computer and
 * two times. Leaving the start edit computes the end from the session length, and leaving the end
 * edit checks it; both record the outcome in HorarioAceito, which BbtGrvClick requires before
 * passing a Sessao to GravaSessao. Changing the kind, the person or the computer empties the
 * times, so these are entered last. Date, activities, opening hours and connection come from the
 * agenda window, which must outlive this one.
 */
#include "labagenda/TFmNovSes.h"

#include "core/kit/MensagensErro.h"
#include "labagenda/Agenda.h"
#include "labagenda/Consultas.h"
#include "labagenda/Rotinas.h"
#include "labagenda/TFmAgenda.h"
#include "labagenda/TFmMain.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenor {

namespace {

// The kind of person chosen last, kept across windows.
int ultimoTipo = 0;

// Minutes since midnight, or the length of a duration: 01:30 gives 90. Seconds are dropped.
int minutos(const QTime& t) { return t.hour() * 60 + t.minute(); }

}  // namespace

TFmNovSes::TFmNovSes(TFmAgenda& agenda, QWidget* parent) : QWidget(parent, Qt::Window), agenda_(agenda)
{
    setObjectName("FmNovSes");
    setWindowTitle("CADASTRAR NOVA SESSÃO");
    montaTela();
    carregaComputadores();
    RgUsuAgn->button(ultimoTipo)->setChecked(true);
    // Checking a button from code does not emit idClicked, so the kind's effects on the fields are
    // applied by hand.
    tipoMudou(ultimoTipo);
    avisoDePassado();
}

void TFmNovSes::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    RgUsuAgn = CriaGrupoUsuario(this, "RgUsuAgn", "RbUsuAgn");
    connect(RgUsuAgn, &QButtonGroup::idClicked, this, &TFmNovSes::tipoMudou);
    layout->addWidget(static_cast<QWidget*>(RgUsuAgn->parent()));

    auto* campos = new QFormLayout;
    BbtPsqAgn = new QPushButton("&PROCURAR", this);
    BbtPsqAgn->setObjectName("BbtPsqAgn");
    BbtPsqAgn->setToolTip("Procurar Aluno/Professor");
    connect(BbtPsqAgn, &QPushButton::clicked, this, &TFmNovSes::BbtPsqAgnClick);
    campos->addRow(BbtPsqAgn);
    EdCodAgn = new QLineEdit(this);
    EdCodAgn->setObjectName("EdCodAgn");
    EdCodAgn->setReadOnly(true);
    campos->addRow("Código", EdCodAgn);
    EdNomAgn = new QLineEdit(this);
    EdNomAgn->setObjectName("EdNomAgn");
    EdNomAgn->setMaxLength(50);
    EdNomAgn->setValidator(new ui::Maiusculas(EdNomAgn));
    campos->addRow("Nome", EdNomAgn);
    DblcNumCpd = new QComboBox(this);
    DblcNumCpd->setObjectName("DblcNumCpd");
    // activated reports only a choice made by the user, so filling the list does not reach this
    // code.
    connect(DblcNumCpd, &QComboBox::activated, this, [this] {
        limpaHoras();
        BbtGrv->setEnabled(true);
    });
    campos->addRow("Nr.Computador", DblcNumCpd);
    MedHorIni = CriaEditHora(this, "MedHorIni");
    MedHorFim = CriaEditHora(this, "MedHorFim");
    for (QLineEdit* e : {MedHorIni, MedHorFim})
        e->installEventFilter(this);
    campos->addRow("Hora Inicial", MedHorIni);
    campos->addRow("Hora Final", MedHorFim);
    layout->addLayout(campos);

    LblMsg = new QLabel("Atenção! Este agendamento é referente a uma data/hora passada, e servirá apenas para "
                        "histórico.",
                        this);
    LblMsg->setObjectName("LblMsg");
    LblMsg->setWordWrap(true);
    LblMsg->hide();
    layout->addWidget(LblMsg);

    auto* botoes = new QHBoxLayout;
    BbtGrv = new QPushButton("GRAVAR", this);
    BbtGrv->setObjectName("BbtGrv");
    BbtGrv->setToolTip("Gravar os dados da  sessão corrente");
    auto* cancelar = new QPushButton("CANCELAR", this);
    cancelar->setObjectName("BbtCan");
    cancelar->setToolTip("Cancelar operação corrente");
    connect(BbtGrv, &QPushButton::clicked, this, &TFmNovSes::BbtGrvClick);
    connect(cancelar, &QPushButton::clicked, this, &TFmNovSes::BbtCanClick);
    botoes->addStretch();
    botoes->addWidget(BbtGrv);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
}

void TFmNovSes::carregaComputadores()
{
    DblcNumCpd->clear();
    try {
        // The number travels as item data, which BbtGrvClick reads back; the text is only for
        // display.
        for (const Computador& c : ComputadoresDasAtividades(agenda_.Principal().Conexao(),
                                                             agenda_.AtividadesMarcadas(),
                                                             agenda_.Principal().SglUni(), true))
            DblcNumCpd->addItem(QString::number(c.numero) + " - " + TextoAtividades(c.atividades), c.numero);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Leaves no computer preselected, so the check in BbtGrvClick forces a deliberate choice.
    DblcNumCpd->setCurrentIndex(-1);
}

void TFmNovSes::tipoMudou(int tipo)
{
    limpaHoras();
    // The person is cleared only on a real change; clicking the same kind again empties just the
    // times.
    if (tipo != ultimoTipo) {
        EdCodAgn->clear();
        EdNomAgn->clear();
        ultimoTipo = tipo;
    }
    // Kind 2 has its name typed by hand. The other kinds take it from the search, so the edit is
    // locked for them.
    EdNomAgn->setReadOnly(tipo != 2);
    BbtPsqAgn->setText(tipo == 1 ? "&PROCURAR PROFESSOR" : "&PROCURAR ALUNO");
    if (tipo == 2)
        EdNomAgn->setFocus();
}

void TFmNovSes::limpaHoras()
{
    MedHorIni->clear();
    MedHorFim->clear();
}

// Only shows a notice and does not block saving. A past date always warns; for today the start is
// compared by its formatted text, so a start equal to the current time warns too.
void TFmNovSes::avisoDePassado()
{
    const QDate data = agenda_.Data();
    const QTime inicio = HoraDoTexto(MedHorIni->text());
    if (data < QDate::currentDate())
        LblMsg->show();
    else if (data == QDate::currentDate() && inicio.isValid())
        LblMsg->setVisible(FormataHora(inicio) <= FormataHora(QTime::currentTime()));
}

void TFmNovSes::BbtPsqAgnClick()
{
    limpaHoras();
    const int tipo = RgUsuAgn->checkedId();
    if (tipo < 0) {
        ui::Prompts::information("Selecione o tipo do usuário.");
        return;
    }
    const std::optional<consulta::Pessoa> p = consulta::Escolhe(tipo, this);
    if (!p)
        return;
    // Kind 2 carries no code; BbtGrvClick then reads the empty text as 0.
    EdCodAgn->setText(tipo == 2 ? QString() : QString::number(p->codigo));
    EdNomAgn->setText(p->nome);
}

void TFmNovSes::SaiHoraIni()
{
    if (!ValidaHoraLab(MedHorIni)) {
        limpaHoras();
        HorarioAceito = false;
        return;
    }
    // Must come before the end is computed, so that the end follows from the normalised start.
    NormalizaHoraEdit(MedHorIni, 'I');
    const QTime inicio = HoraDoTexto(MedHorIni->text());
    const QTime duracao = agenda_.Horario().duracao;
    // A start of 08:00 with a length of 01:00 proposes 09:00. QTime wraps at midnight, so 23:30
    // would give 00:30, which VerificaLimite refuses as not later than the start.
    MedHorFim->setText(FormataHora(inicio.addSecs(minutos(duracao) * 60)));
    HorarioAceito = true;
    avisoDePassado();
}

void TFmNovSes::SaiHoraFim()
{
    if (!ValidaHoraLab(MedHorFim) || !VerificaLimite(MedHorIni->text(), MedHorFim->text())) {
        HorarioAceito = false;
        MedHorIni->setFocus();
        return;
    }
    NormalizaHoraEdit(MedHorFim, 'F');
    const QTime inicio = HoraDoTexto(MedHorIni->text());
    const QTime fim = HoraDoTexto(MedHorFim->text());
    // Tested again because NormalizaHoraEdit may have changed the end after VerificaLimite
    // accepted it.
    if (!(inicio < fim)) {
        ui::Prompts::information("Horário final inválido.");
        MedHorFim->clear();
        MedHorFim->setFocus();
        HorarioAceito = false;
        return;
    }
    // Shorter sessions are allowed. With a length of 60 minutes, 08:00 to 09:05 is 65 and clears
    // both times.
    if (minutos(fim) - minutos(inicio) > minutos(agenda_.Horario().duracao)) {
        HorarioAceito = false;
        limpaHoras();
        MedHorIni->setFocus();
        ui::Prompts::information("O horário solicitado excede o tempo de permanência do usuário no laboratório.");
        return;
    }
    HorarioAceito = true;
}

// Accepts a session only if it lies wholly inside one period, limits included, and tells the user
// why when it refuses.
bool TFmNovSes::VerificaLimite(const QString& inicio, const QString& fim)
{
    const QTime ini = HoraDoTexto(inicio);
    const QTime fi = HoraDoTexto(fim);
    if (!ini.isValid() || !fi.isValid() || fi <= ini) {
        ui::Prompts::information("Verifique o horário.");
        return false;
    }
    const HorarioDoDia& h = agenda_.Horario();
    for (int p = 0; p < 3; ++p)
        if (h.fim[p] > h.inicio[p] && ini >= h.inicio[p] && fi <= h.fim[p])
            return true;
    ui::Prompts::information("O horário solicitado está fora do período de funcionamento do Laboratório.");
    HorarioAceito = false;
    return false;
}

void TFmNovSes::BbtGrvClick()
{
    if (DblcNumCpd->currentIndex() < 0 || HoraVazia(MedHorIni->text()) || HoraVazia(MedHorFim->text())
        || EdNomAgn->text().trimmed().isEmpty()) {
        ui::Prompts::information("Verifique se digitou todos os campos.");
        return;
    }
    // Needed here as well, because the end proposed by SaiHoraIni has not been checked against the
    // opening hours.
    if (!VerificaLimite(MedHorIni->text(), MedHorFim->text()))
        return;
    avisoDePassado();
    if (!HorarioAceito)
        return;
    Sessao s;
    s.sglUni = agenda_.Principal().SglUni();
    s.numCpd = DblcNumCpd->currentData().toInt();
    s.data = agenda_.Data();
    s.inicio = HoraDoTexto(MedHorIni->text());
    s.fim = HoraDoTexto(MedHorFim->text());
    s.atividades = agenda_.AtividadesMarcadas();
    s.tipo = static_cast<TipoUsuario>(RgUsuAgn->checkedId());
    s.codigo = EdCodAgn->text().toInt();
    s.nome = EdNomAgn->text().trimmed();
    try {
        if (GravaSessao(agenda_.Principal().Conexao(), s) == ResultadoReserva::Gravada) {
            ui::Prompts::information("Agendamento gravado com sucesso.");
            // The agenda is refreshed first so that it shows the new session, then the form is
            // reset and closed.
            agenda_.BbtConAgnClick();
            BbtCanClick();
            close();
            return;
        }
        // Any result other than Gravada is reported as an occupied time; the person and computer
        // are still filled in at this point.
        limpaHoras();
        MedHorIni->setFocus();
        ui::Prompts::information("Horário Ocupado.");
    } catch (const db::DbError& e) {
        limpaHoras();
        erros::Mostra(e);
    }
    RgUsuAgn->button(0)->setChecked(true);
    // Called by hand, as in the constructor. It clears the person only if another kind was
    // selected.
    tipoMudou(0);
    RgUsuAgn->button(0)->setFocus();
}

// Resets the form without closing it; after a successful save the caller closes the window itself.
// The chosen computer stays selected.
void TFmNovSes::BbtCanClick()
{
    limpaHoras();
    EdCodAgn->clear();
    EdNomAgn->clear();
    BbtPsqAgn->setText("&PROCURAR");
    RgUsuAgn->button(0)->setChecked(true);
    // Set directly, so a window opened later starts with kind 0.
    ultimoTipo = 0;
    EdNomAgn->setReadOnly(true);
    BbtGrv->setEnabled(true);
}

bool TFmNovSes::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test keeps a hidden window from validating its times and showing messages.
    if (SaiuDoCampo(event) && isVisible()) {
        if (watched == MedHorIni)
            SaiHoraIni();
        else if (watched == MedHorFim)
            SaiHoraFim();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quenor
