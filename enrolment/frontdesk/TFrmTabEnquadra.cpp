/*
 * Implements the placement tables, dialogs that ask a few questions and pass a suggested level to
 * the criterion dialog. The base class owns the caption, the level combo with its query, and the
 * hand-over; the derived class builds its groups from a Definicao and decides when OK is enabled.
 * A click on a suggestion opens or closes the level list, a click in any group rechecks OK, and OK
 * leads to the test dialog or to Enquadra. Closing the dialog empties the level list but keeps the
 * answers, so a later showing reloads the list when it is needed.
 */
#include "enrolment/frontdesk/TFrmTabEnquadra.h"

#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/session/App.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCCT.h"
#include "enrolment/frontdesk/TFrmCriEnq.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order is tied to Turno(), which turns the button's position into "M", "T" or "N".
const QStringList kTurnos{QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite")};

// Keeps only letters and digits for the object name: "Rbt" with "E-LV 1" gives "RbtELV1".
QString nomeDe(const QString& prefixo, const QString& texto)
{
    QString nome;
    for (QChar c : texto)
        if (c.isLetterOrNumber())
            nome += c;
    return prefixo + nome;
}

}  // namespace

// The empty shift title means no shift group is built, so Turno() stays empty for this table.
TFrmTabEnquadra::Definicao TFrmTabEnquadra::Ing1213N()
{
    return {QStringLiteral("TFrmIng1213N"), QStringLiteral("INGLÊS 12 0U 13 ANOS"),
            {QStringLiteral("Não fez curso de línguas"), QStringLiteral("Fez curso de línguas equivalente  ao CH ou JU"),
             QStringLiteral("Concluiu, pelo menos, o equivalente a 1º período do TN")},
            {}, false, {QStringLiteral("TN 1")}, QStringLiteral("I"), false};
}

TFrmTabEnquadra::Definicao TFrmTabEnquadra::Ing1213S()
{
    return {QStringLiteral("TFrmIng1213S"), QStringLiteral("INGLÊS 12 OU 13 ANOS"),
            {QStringLiteral("Fez curso de línguas equivalente ao CH ou JU ou equivalente ao TN1, mas não concluiu"),
             QStringLiteral("Concluiu, pelo menos, 1 período equivalente ao TN1")},
            QStringLiteral("TURNO DE INTERESSE"), false,
            {QStringLiteral("TN 1"), QStringLiteral("ADOW S 1"), QStringLiteral("ADO S 1")}, QStringLiteral("I"), false};
}

// The one definition here with the schooling group and with Lirvane levels in its list. Its last
// suggestion, "E-LV 1", starts hidden.
TFrmTabEnquadra::Definicao TFrmTabEnquadra::Ing16a()
{
    return {QStringLiteral("TFrmIng16a"), QStringLiteral("INGLÊS 16 ANOS EM DIANTE"),
            {QStringLiteral("Não faz curso de línguas ou Fez curso de línguas, mas não concluiu nenhum período ou Quer começar."),
             QStringLiteral("Concluiu, pelo menos, o equivalente ao 1º período do TN ou tem conhecimentos variados")},
            QStringLiteral("TURNO "), true,
            {QStringLiteral("TN 1"), QStringLiteral("ADOW S 1"), QStringLiteral("I ADOW S 1"), QStringLiteral("SI ADOW 1"),
             QStringLiteral("E-LV 1")},
            QStringLiteral("I"), true};
}

TFrmTabEnquadra::Definicao TFrmTabEnquadra::Esp12a()
{
    return {QStringLiteral("TFrmEsp12a"), QStringLiteral("ESPANHOL 12 ANOS EM DIANTE"), {}, {}, false,
            {QStringLiteral("ESP 1")}, QStringLiteral("E"), false};
}

// Keeps `criterio` by reference, so that dialog must outlive this one. BtnOK is still null here: a
// derived constructor has to call Botoes before HabilitaOK can run.
TFrmTabelaEnquadramento::TFrmTabelaEnquadramento(const QString& forma, const QString& titulo, const QString& idioma,
                                                 bool listaLirvane, TFrmCriEnq& criterio, QWidget* parent)
    : QDialog(parent), titulo_(titulo), idioma_(idioma), listaLirvane_(listaLirvane), criterio_(criterio)
{
    setObjectName(forma);
    setWindowTitle(titulo);
    DkcNiveis = new TDkcNiveis(this);
    niveis_ = TDmOpePeriodo::QryNiveisRegLV(this);
    connect(DkcNiveis, &QComboBox::currentIndexChanged, this, &TFrmTabelaEnquadramento::HabilitaOK);
}

QString TFrmTabelaEnquadramento::Sufixo() const { return QStringLiteral(" - ") + titulo_; }

QHBoxLayout* TFrmTabelaEnquadramento::Botoes(const QString& textoOK)
{
    return BarraConfirmaCancela(*this, textoOK, BtnOK, BtnCancelar);
}

// Closes before binding so that the query runs again with the current values. On failure the error
// is shown and the combo keeps what it had.
void TFrmTabelaEnquadramento::AbreNiveis()
{
    try {
        niveis_->close();
        niveis_->bind(QStringLiteral("COD_IDI"), idioma_);
        niveis_->bind(QStringLiteral("CurLV"), listaLirvane_ ? QStringLiteral("S") : QStringLiteral("N"));
        niveis_->open();
        DkcNiveis->carrega(*niveis_);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmTabelaEnquadramento::FechaNiveis()
{
    niveis_->close();
    DkcNiveis->clear();
}

// Walks the open query to the row at the combo's index, which relies on the combo listing the rows
// in query order. Index 2 means first() and two next() calls, so the third row is read. Calling it
// after FechaNiveis gives false, as the combo is then empty.
bool TFrmTabelaEnquadramento::NivelLirvane() const
{
    if (!listaLirvane_ || !DkcNiveis->temNivel())
        return false;
    const int linha = DkcNiveis->currentIndex();
    niveis_->first();
    for (int i = 0; i < linha; ++i)
        niveis_->next();
    return niveis_->text(QStringLiteral("TIP_CUR")).trimmed() == QLatin1String("F");
}

// All the fields are set before the criterion dialog runs. The same dialog object serves every
// call, so a field left out would keep the value of the previous one.
void TFrmTabelaEnquadramento::Enquadra(const QString& nivel, bool nivelLV)
{
    criterio_.DefineNivel(nivel);
    criterio_.Chamador = this;
    criterio_.NivelLV = nivelLV;
    criterio_.Turno = Turno();
    ui::runModal(criterio_);
}

void TFrmTabelaEnquadramento::showEvent(QShowEvent* event)
{
    setWindowTitle(QStringLiteral("FALO COM ") + Interlocutor + QStringLiteral(" - PARA ") + Estudante + Sufixo());
    HabilitaOK();
    QDialog::showEvent(event);
}

// QDialog sends accept and reject through here, so the level query is closed whichever way the
// dialog ends.
void TFrmTabelaEnquadramento::done(int resultado)
{
    FechaNiveis();
    QDialog::done(resultado);
}

TFrmTabEnquadra::TFrmTabEnquadra(const Definicao& definicao, TFrmCriEnq& criterio, QWidget* parent)
    : TFrmTabelaEnquadramento(definicao.forma, definicao.titulo, definicao.idioma, definicao.listaLirvane, criterio, parent),
      def_(definicao)
{
    auto* layout = new QVBoxLayout(this);
    if (!def_.respostas.isEmpty()) {
        auto* caixa = new QGroupBox(QStringLiteral("ENQUADRE"), this);
        respostas_ = grupo(caixa, def_.respostas, QStringLiteral("RbtResposta"));
        layout->addWidget(caixa);
    }
    if (!def_.tituloTurno.isEmpty()) {
        auto* caixa = new QGroupBox(def_.tituloTurno, this);
        turnos_ = grupo(caixa, kTurnos, QStringLiteral("RbtTurno"));
        layout->addWidget(caixa);
    }
    if (def_.escolaridade) {
        auto* caixa = new QGroupBox(QStringLiteral("ESCOLARIDADE"), this);
        escolaridade_ = grupo(caixa, {QStringLiteral("1º Grau"), QStringLiteral("2º Grau"), QStringLiteral("3º Grau")},
                              QStringLiteral("RbtGrau"));
        layout->addWidget(caixa);
        tempo_ = new QWidget(this);
        auto* linha = new QHBoxLayout(tempo_);
        linha->addWidget(new QLabel(QStringLiteral("Há quanto tempo não estuda esta matéria ?"), tempo_));
        EdtTempo = new QLineEdit(tempo_);
        EdtTempo->setObjectName(QStringLiteral("EdtTempo"));
        EdtTempo->setValidator(new ui::Maiusculas(EdtTempo));
        linha->addWidget(EdtTempo);
        tempo_->hide();
        layout->addWidget(tempo_);
        // The time question appears only for the second answer, whose id is 1. The connection is
        // made on respostas_, so a definition with `escolaridade` must also have `respostas`.
        connect(respostas_, &QButtonGroup::idClicked, this, [this](int id) { tempo_->setVisible(id == 1); });
    }
    auto* caixa = new QGroupBox(QStringLiteral("SUGESTÃO"), this);
    auto* linhas = new QVBoxLayout(caixa);
    sugestoes_ = new QButtonGroup(this);
    for (const QString& s : def_.sugestoes) {
        auto* r = new QRadioButton(s, caixa);
        r->setObjectName(nomeDe(QStringLiteral("Rbt"), s));
        // Added without an id, so Qt assigns negative ones; the suggestions are therefore told
        // apart by button and text, not by id.
        sugestoes_->addButton(r);
        fixas_ << r;
        linhas->addWidget(r);
    }
    auto* outro = new QHBoxLayout;
    RbtOutro = new QRadioButton(QStringLiteral("Outro"), caixa);
    RbtOutro->setObjectName(QStringLiteral("RbtOutro"));
    sugestoes_->addButton(RbtOutro);
    outro->addWidget(RbtOutro);
    outro->addWidget(DkcNiveis, 1);
    linhas->addLayout(outro);
    RbtFazerTeste = new QRadioButton(QStringLiteral("Fazer Teste"), caixa);
    RbtFazerTeste->setObjectName(QStringLiteral("RbtFazerTeste"));
    sugestoes_->addButton(RbtFazerTeste);
    linhas->addWidget(RbtFazerTeste);
    layout->addWidget(caixa);
    // Hidden, yet still a member of the group and of fixas_, so the caller can show it through
    // Sugestao without further wiring.
    if (def_.forma == QLatin1String("TFrmIng16a"))
        Sugestao(QStringLiteral("E-LV 1"))->hide();

    layout->addLayout(Botoes(QStringLiteral("&OK")));

    connect(sugestoes_, &QButtonGroup::buttonClicked, this, &TFrmTabEnquadra::SugestaoClick);
    for (QButtonGroup* g : {respostas_, turnos_, escolaridade_})
        if (g)
            connect(g, &QButtonGroup::buttonClicked, this, &TFrmTabEnquadra::HabilitaOK);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmTabEnquadra::BtnOKClick);
    // Nothing is checked yet, so this starts the dialog with OK disabled.
    HabilitaOK();
}

// Ids count from 0 and object names from 1: the second option of the answers has id 1 and the name
// "RbtResposta2".
QButtonGroup* TFrmTabEnquadra::grupo(QGroupBox* caixa, const QStringList& opcoes, const QString& prefixo)
{
    auto* g = new QButtonGroup(this);
    auto* l = new QVBoxLayout(caixa);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(opcoes.at(i), caixa);
        r->setObjectName(prefixo + QString::number(i + 1));
        g->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

// A group the table does not have counts as answered, so it never holds OK back.
bool TFrmTabEnquadra::marcado(QButtonGroup* g) { return !g || g->checkedButton(); }

// Compares the exact caption and returns null when the table has no such suggestion.
QRadioButton* TFrmTabEnquadra::Sugestao(const QString& sigla) const
{
    for (QRadioButton* r : fixas_)
        if (r->text() == sigla)
            return r;
    return nullptr;
}

// checkedId() is -1 while nothing is checked, which would be outside the list. Id 1, "Tarde",
// gives "T".
QString TFrmTabEnquadra::Turno() const
{
    if (!turnos_ || turnos_->checkedId() < 0)
        return {};
    return QStringList{"M", "T", "N"}.at(turnos_->checkedId());
}

// The form "TFrmIng1213S" serves two age groups: Idade "12" gives the 12-13 caption, and any other
// value, such as "14", the 14-15 one.
QString TFrmTabEnquadra::Sufixo() const
{
    if (def_.forma == QLatin1String("TFrmIng1213N") || (def_.forma == QLatin1String("TFrmIng1213S") && Idade == QLatin1String("12")))
        return QStringLiteral(" - INGLÊS ATÉ 12 OU 13 ANOS");
    if (def_.forma == QLatin1String("TFrmIng1213S"))
        return QStringLiteral(" - INGLÊS ATÉ 14 0U 15 ANOS");
    return TFrmTabelaEnquadramento::Sufixo();
}

// done() emptied the level list, so it is loaded again when "Outro" is still checked from the
// previous showing.
void TFrmTabEnquadra::showEvent(QShowEvent* event)
{
    if (RbtOutro->isChecked())
        SugestaoClick();
    TFrmTabelaEnquadramento::showEvent(event);
}

// "Outro" opens its level list; any other suggestion closes it.
void TFrmTabEnquadra::SugestaoClick()
{
    if (RbtOutro->isChecked())
        AbreNiveis();
    else
        FechaNiveis();
    HabilitaOK();
}

// OK needs an answer in each group present plus one suggestion. "Outro" counts only once its combo
// holds a level, which is why a change in the combo also leads here.
void TFrmTabEnquadra::HabilitaOK()
{
    bool sugestao = RbtFazerTeste->isChecked() || (RbtOutro->isChecked() && DkcNiveis->temNivel());
    for (QRadioButton* r : fixas_)
        sugestao = sugestao || r->isChecked();
    BtnOK->setEnabled(marcado(respostas_) && marcado(turnos_) && marcado(escolaridade_) && sugestao);
}

void TFrmTabEnquadra::BtnOKClick()
{
    if (RbtFazerTeste->isChecked()) {
        TFrmCCT cct(this);
        cct.Modo = QStringLiteral("E");
        cct.Chamador = this;
        // The period is handed over only while the information form exists; otherwise the test
        // dialog keeps its own initial value.
        if (TFrmAtdInf::FrmAtdInf)
            cct.Periodo = TFrmAtdInf::FrmAtdInf->PeriodoSelecionado();
        ui::runModal(cct);
        return;
    }
    if (RbtOutro->isChecked()) {
        if (DkcNiveis->temNivel())
            Enquadra(DkcNiveis->currentText(), NivelLirvane());
        return;
    }
    // For a fixed suggestion the caption is itself the level, and only "E-LV 1" is passed on as a
    // Lirvane level.
    if (QAbstractButton* r = sugestoes_->checkedButton())
        Enquadra(r->text(), r->text() == QLatin1String("E-LV 1"));
}

void TFrmTabEnquadra::LimpaRespostas()
{
    for (QButtonGroup* g : {respostas_, turnos_, escolaridade_, sugestoes_}) {
        if (!g)
            continue;
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted during the loop.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(false);
        g->setExclusive(true);
    }
    if (EdtTempo) {
        EdtTempo->clear();
        tempo_->hide();
    }
    // setChecked does not emit buttonClicked, so OK has to be rechecked by hand.
    HabilitaOK();
}
