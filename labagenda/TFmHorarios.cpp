/*
 * Edits a branch's opening times, kept in one TbParametros row, through thirteen time edits driven
 * by the table kCampos. The order of that table fixes the SELECT columns, the edits_ list and the
 * UPDATE parameters alike. Inicializa_Campos fills the edits and disables both buttons; typing
 * enables them, and the state of GRAVAR then tells the event filter and Ativada whether the user
 * is changing something. Saving checks each edit, then the weekday and Saturday periods, and only
 * then writes.
 */
#include "labagenda/TFmHorarios.h"

#include "core/kit/MensagensErro.h"
#include "labagenda/Rotinas.h"
#include "labagenda/TFmMain.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenor {

namespace {

// Edit, column and hint of each value, in the order of edits_.
struct Campo {
    const char* edit;
    const char* coluna;
    const char* dica;
};
// Indexes 0 to 5 are weekdays, 6 to 11 Saturdays and 12 the session length. montaTela, BbtGrvClick
// and SaiDoCampo rely on these positions, so a row cannot be moved on its own.
const Campo kCampos[13] = {
    {"MedMhaIni", "dMhaHorIni", "Hora inicial da manhã"},       {"MedMhaFim", "dMhaHorFim", "Hora final da manhã"},
    {"MedTdeIni", "dTdeHorIni", "Hora inicial da tarde"},       {"MedTdeFim", "dTdeHorFim", "Hora final da tarde"},
    {"MedNteIni", "dNteHorIni", "Hora inicial da noite"},       {"MedNteFim", "dNteHorFim", "Hora final da noite"},
    {"MedMhaIniSab", "dMhaHorIniSab", "Hora inicial da manhã"}, {"MedMhaFimSab", "dMhaHorFimSab", "Hora final da manhã"},
    {"MedTdeIniSab", "dTdeHorIniSab", "Hora inicial da tarde"}, {"MedTdeFimSab", "dTdeHorFimSab", "Hora final da tarde"},
    {"MedNteIniSab", "dNteHorIniSab", "Hora inicial da noite"}, {"MedNteFimSab", "dNteHorFimSab", "Hora final da noite"},
    {"MedDrcSes", "dDrcSes", "Tempo de duração de cada sessão"},
};
const int kDuracao = 12;

namespace RADEZE_UNIDADE {
void ativaBotao(QPushButton* b, int estado)
{
    if (estado != 2)
        b->setEnabled(estado == 1);
}
}  // namespace RADEZE_UNIDADE

// The cast to time drops the date part that gravaHorarios stores with each value.
QString colunas()
{
    QStringList r;
    for (const Campo& c : kCampos)
        r << QString::fromLatin1(c.coluna) + "::time";
    return r.join(", ");
}

}  // namespace

TFmHorarios::TFmHorarios(TFmMain& principal, QWidget* parent) : QDialog(parent), principal_(principal)
{
    setObjectName("FmHorarios");
    setWindowTitle("HORÁRIO DE FUNCIONAMENTO");
    // Closing alone does not delete the dialog, so its lifetime stays with whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    montaTela();
    try {
        Inicializa_Campos();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFmHorarios::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    for (const Campo& c : kCampos) {
        QLineEdit* e = CriaEditHora(this, c.edit, c.dica);
        e->installEventFilter(this);
        // textEdited fires for typing but not for setText, so loading stored values does not
        // enable the buttons.
        connect(e, &QLineEdit::textEdited, this, [this] { Ativa_Botoes(1, 1); });
        edits_ << e;
    }
    const QString grupos[2] = {"Horários do Laboratório - Dias Úteis", "Horários do Laboratório - Sábados"};
    const QString periodos[3] = {"Manhã", "Tarde", "Noite"};
    for (int g = 0; g < 2; ++g) {
        auto* caixa = new QGroupBox(grupos[g], this);
        auto* grade = new QGridLayout(caixa);
        for (int p = 0; p < 3; ++p) {
            grade->addWidget(new QLabel(periodos[p], caixa), p, 0);
            // Six edits per group, two per period: Saturday afternoon is g = 1, p = 1, which gives
            // start 1 * 6 + 1 * 2 = 8 and end 9.
            grade->addWidget(edits_.at(g * 6 + p * 2), p, 1);
            grade->addWidget(new QLabel("às", caixa), p, 2);
            grade->addWidget(edits_.at(g * 6 + p * 2 + 1), p, 3);
        }
        layout->addWidget(caixa);
    }
    auto* uso = new QGroupBox("Utilização por Computador", this);
    auto* linha = new QHBoxLayout(uso);
    linha->addWidget(new QLabel("Duração da Sessão", uso));
    linha->addWidget(edits_.at(kDuracao));
    linha->addStretch();
    layout->addWidget(uso);

    auto* botoes = new QHBoxLayout;
    BbtGrv = new QPushButton("GRAVAR", this);
    BbtGrv->setObjectName("BbtGrv");
    BbtGrv->setToolTip("Gravar  dados do horário corrente");
    BbtCan = new QPushButton("CANCELAR", this);
    BbtCan->setObjectName("BbtCan");
    BbtCan->setToolTip("Cancelar operação corrente");
    // Without this, Enter in an edit could press one of the buttons, as QDialog does with
    // auto-default ones.
    BbtGrv->setAutoDefault(false);
    BbtCan->setAutoDefault(false);
    connect(BbtGrv, &QPushButton::clicked, this, &TFmHorarios::BbtGrvClick);
    connect(BbtCan, &QPushButton::clicked, this, &TFmHorarios::BbtCanClick);
    botoes->addStretch();
    botoes->addWidget(BbtGrv);
    botoes->addWidget(BbtCan);
    layout->addLayout(botoes);
}

void TFmHorarios::Inicializa_Campos()
{
    db::Query q(principal_.Conexao(), "SELECT " + colunas() + " FROM TbParametros WHERE Sgl_Uni = :uni");
    q.bind("uni", principal_.SglUni()).exec();
    const bool achou = q.first();
    // A missing row or a null column shows as midnight. Column i belongs to edit i because colunas
    // follows kCampos.
    for (int i = 0; i < edits_.size(); ++i)
        edits_.at(i)->setText(
            FormataHora(achou && !q.value(i).isNull() ? q.value(i).variant().toTime() : QTime(0, 0)));
    Ativa_Botoes(0, 0);
}

// Compares the texts directly: with two-digit hours and minutes, alphabetical order is time order,
// as in "08:00" < "13:30".
bool TFmHorarios::Valida_Periodo(const QString& mhaIni, const QString& mhaFim, const QString& tdeIni,
                                 const QString& tdeFim, const QString& nteIni, const QString& nteFim)
{
    // 00:00 marks an unused period in the rules between periods. A morning ending at 12:00 is
    // therefore not refused because the afternoon starts at 00:00.
    auto usado = [](const QString& t) { return !HoraVazia(t) && t != QLatin1String("00:00"); };
    const struct {
        bool aplica;
        bool falha;
        const char* mensagem;
    } regras[] = {
        {!HoraVazia(mhaIni) && !HoraVazia(mhaFim), mhaIni > mhaFim, "Período da manhã inválido"},
        {usado(mhaFim) && usado(tdeIni), mhaFim > tdeIni, "Período da manhã inválido"},
        {!HoraVazia(tdeIni) && !HoraVazia(tdeFim), tdeIni > tdeFim, "Período da tarde inválido"},
        {usado(tdeFim) && usado(nteIni), tdeFim > nteIni, "Período da tarde inválido"},
        {!HoraVazia(nteIni) && !HoraVazia(nteFim), nteIni > nteFim, "Período da noite inválido"},
    };
    bool aplicou = false;
    for (int i = 0; i < 5; ++i) {
        if (!regras[i].aplica)
            continue;
        // Equal times pass: a morning ending 12:00 and an afternoon starting 12:00 are accepted,
        // while a start of 11:30 fails the second rule.
        if (regras[i].falha) {
            ui::Prompts::message(QString::fromUtf8(regras[i].mensagem));
            return false;
        }
        // The night rule can refuse a day but does not count here; a true result needs one of the
        // first four rules to have applied.
        aplicou = aplicou || i < 4;
    }
    return aplicou;
}

void TFmHorarios::Ativa_Botoes(int gravar, int cancelar)
{
    RADEZE_UNIDADE::ativaBotao(BbtGrv, gravar);
    RADEZE_UNIDADE::ativaBotao(BbtCan, cancelar);
}

void TFmHorarios::SaiDoCampo(QLineEdit* edit)
{
    const int i = edits_.indexOf(edit);
    // The length is only reformatted here. Text that does not parse stays as typed until
    // BbtGrvClick validates it.
    if (i == kDuracao) {
        const QTime t = HoraDoTexto(edit->text());
        if (t.isValid())
            edit->setText(FormataHora(t));
        return;
    }
    if (ValidaHoraLab(edit) && (i == 0 || i == 6))
        NormalizaHoraEdit(edit, 'I');
}

void TFmHorarios::BbtGrvClick()
{
    for (QLineEdit* e : edits_)
        if (!ValidaHoraLab(e))
            return;
    auto texto = [this](int i) { return edits_.at(i)->text(); };
    if (!Valida_Periodo(texto(0), texto(1), texto(2), texto(3), texto(4), texto(5))
        || !Valida_Periodo(texto(6), texto(7), texto(8), texto(9), texto(10), texto(11))) {
        // GRAVAR stays disabled until the next keystroke enables it again; CANCELAR remains
        // available to restore the stored times.
        Ativa_Botoes(0, 1);
        return;
    }
    if (!gravaHorarios())
        ui::Prompts::error("Não foi possível gravar dados. Tente Novamente.");
    Ativa_Botoes(0, 0);
}

bool TFmHorarios::gravaHorarios()
{
    QStringList atribuicoes;
    for (const Campo& c : kCampos)
        atribuicoes << QStringLiteral("%1 = DATE '1900-01-01' + CAST(:p%1 AS time)").arg(QLatin1String(c.coluna));
    db::Query q(principal_.Conexao(),
                "UPDATE TbParametros SET " + atribuicoes.join(", ") + " WHERE Sgl_Uni = :psSglUni");
    try {
        db::Transaction t(principal_.Conexao());
        for (int i = 0; i < edits_.size(); ++i)
            q.bind(QStringLiteral("p") + QLatin1String(kCampos[i].coluna), HoraDoTexto(edits_.at(i)->text()));
        q.bind("psSglUni", principal_.SglUni()).exec();
        // The commit is reached only when exactly one row was updated.
        if (q.rowsAffected() != 1)
            return false;
        t.commit();
    } catch (const db::DbError&) {
        return false;
    }
    return true;
}

void TFmHorarios::BbtCanClick()
{
    try {
        Inicializa_Campos();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

bool TFmHorarios::eventFilter(QObject* watched, QEvent* event)
{
    if (SaiuDoCampo(event)) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        // An enabled GRAVAR means something was typed; merely tabbing through loaded values
        // validates and rewrites nothing.
        if (e && edits_.contains(e) && BbtGrv->isEnabled())
            SaiDoCampo(e);
    }
    return QDialog::eventFilter(watched, event);
}

void TFmHorarios::Ativada()
{
    // TFmMain calls this when the sub-window is activated. While GRAVAR is enabled the reload is
    // skipped, because it would overwrite what the user has typed.
    if (!BbtGrv->isEnabled())
        BbtCanClick();
}

}  // namespace quenor
