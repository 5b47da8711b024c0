/*
 * Collects who is speaking, who will study, the language and the age group, then opens the
 * matching placement table beside the bar. The text fields decide whether the language boxes are
 * enabled (HabilitaFaixas), and a chosen age group decides whether each confirm button is
 * (HabilitaConfirma); a table opens only when both hold. AbreTabela passes the names to the table
 * and remembers it in TabelaAberta, which AbreConteudo raises again and done closes. The tables
 * share one TFrmCriEnq, which writes the result back to the information service.
 */
#include "enrolment/frontdesk/TFrmEnquadra.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCCT.h"
#include "enrolment/frontdesk/TFrmContCur.h"
#include "enrolment/frontdesk/TFrmCriEnq.h"
#include "enrolment/frontdesk/TFrmIng11a.h"
#include "enrolment/frontdesk/TFrmTabEnquadra.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// QLineEdit does not take ownership of its validator, so the validator is made a child of the edit
// and is destroyed with it.
QLineEdit* nome(QWidget* dono, const char* objeto)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(objeto));
    e->setValidator(new ui::Maiusculas(e));
    return e;
}

}  // namespace

TFrmEnquadra::TFrmEnquadra(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEnquadra"));
    setWindowTitle(QStringLiteral("ENQUADRAMENTO"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("INFORMAÇÕES PARA ENQUADRAMENTO"), this);
    auto* campos = new QFormLayout(info);
    ChbProprio = new QCheckBox(QStringLiteral("o(a) próprio(a)"), info);
    ChbProprio->setObjectName(QStringLiteral("ChbProprio"));
    campos->addRow(QStringLiteral("É para você/sr./sra./mesmo(a) ?"), ChbProprio);
    EdtParentesco = nome(info, "EdtParentesco");
    campos->addRow(QStringLiteral("Parentesco (Filho(a), Irmão(ã) etc.)"), EdtParentesco);
    EdtNomEst = nome(info, "EdtNomEst");
    campos->addRow(QStringLiteral("1º Nome de quem pretende estudar :"), EdtNomEst);
    EdtNomInterloc = nome(info, "EdtNomInterloc");
    campos->addRow(QStringLiteral("1º Nome do Interlocutor :"), EdtNomInterloc);
    campos->addRow(new QLabel(QStringLiteral("Os nomes anotados permitem tratamento personalizado"), info));
    layout->addWidget(info);

    auto* idiomas = new QHBoxLayout;
    GrbIngles = new QGroupBox(QStringLiteral("Inglês"), this);
    GrbIngles->setObjectName(QStringLiteral("GrbIngles"));
    // faixas installs the layout of the box, so the layout() call that adds the confirm button is
    // valid only after it.
    ingles_ = faixas(GrbIngles,
                     {QStringLiteral("Até 11 anos"), QStringLiteral("12 ou 13 anos"), QStringLiteral("14 ou 15 anos"),
                      QStringLiteral("16 anos em diante")},
                     {QStringLiteral("RbtIngAte11"), QStringLiteral("RbtIng1213"), QStringLiteral("RbtIng1415"),
                      QStringLiteral("RbtIngMais16")});
    BtnConfIngles = new QPushButton(QStringLiteral("&CONFIRMA"), GrbIngles);
    BtnConfIngles->setObjectName(QStringLiteral("BtnConfIngles"));
    BtnConfIngles->setToolTip(QStringLiteral("Carrega tela de enquadramento da seleção feita para cursos do inglês"));
    GrbIngles->layout()->addWidget(BtnConfIngles);
    GrbEspanhol = new QGroupBox(QStringLiteral("Espanhol"), this);
    GrbEspanhol->setObjectName(QStringLiteral("GrbEspanhol"));
    espanhol_ = faixas(GrbEspanhol, {QStringLiteral("Menos de 12 anos"), QStringLiteral("Mais de 12 anos")},
                       {QStringLiteral("RbtEspMenos12"), QStringLiteral("RbtEspMais12")});
    BtnConfEsp = new QPushButton(QStringLiteral("&CONFIRMA"), GrbEspanhol);
    BtnConfEsp->setObjectName(QStringLiteral("BtnConfEsp"));
    BtnConfEsp->setToolTip(QStringLiteral("Carrega tela de enquadramento da seleção feita para cursos do espanhol"));
    GrbEspanhol->layout()->addWidget(BtnConfEsp);
    idiomas->addWidget(GrbIngles);
    idiomas->addWidget(GrbEspanhol);
    layout->addLayout(idiomas);
    layout->addWidget(BarraConteudos());

    // Created before the tables because each of them receives it by reference. All of them are
    // children of the bar and live as long as it does.
    criterio_ = new TFrmCriEnq(this);
    ing11a_ = new TFrmIng11a(*criterio_, this);
    ing1213N_ = new TFrmTabEnquadra(TFrmTabEnquadra::Ing1213N(), *criterio_, this);
    // Serves two age groups, 12 or 13 and 14 or 15; BtnConfInglesClick sets its Idade before each
    // opening.
    ing1213S_ = new TFrmTabEnquadra(TFrmTabEnquadra::Ing1213S(), *criterio_, this);
    ing16a_ = new TFrmTabEnquadra(TFrmTabEnquadra::Ing16a(), *criterio_, this);
    esp12a_ = new TFrmTabEnquadra(TFrmTabEnquadra::Esp12a(), *criterio_, this);

    // clicked fires for the user's clicks but not for setChecked, so code that changes the box
    // must call ChbProprioClick itself, as DefineEstudante and LimpaEnquadramento do.
    connect(ChbProprio, &QCheckBox::clicked, this, &TFrmEnquadra::ChbProprioClick);
    // textChanged fires for setText and clear too, so filling or clearing the names from code also
    // re-evaluates the language boxes.
    for (QLineEdit* e : {EdtParentesco, EdtNomEst, EdtNomInterloc})
        connect(e, &QLineEdit::textChanged, this, &TFrmEnquadra::HabilitaFaixas);
    connect(BtnConfIngles, &QPushButton::clicked, this, &TFrmEnquadra::BtnConfInglesClick);
    connect(BtnConfEsp, &QPushButton::clicked, this, &TFrmEnquadra::BtnConfEspClick);
    // BtnCCT is created inside BarraConteudos, so this connection has to follow the call that
    // builds that bar.
    connect(BtnCCT, &QPushButton::clicked, this, &TFrmEnquadra::BtnCCTClick);
}

// "BE - BARRA DE ENQUADRAMENTO": the contents of the courses by age group, and the classification tests.
QWidget* TFrmEnquadra::BarraConteudos()
{
    auto* be = new QGroupBox(QStringLiteral("BE - BARRA DE ENQUADRAMENTO"), this);
    auto* linhas = new QVBoxLayout(be);
    auto* titulo = new QLabel(QStringLiteral("CONTEÚDO DOS CURSOS"), be);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    linhas->addWidget(titulo);
    auto* linha = new QHBoxLayout;
    linhas->addLayout(linha);
    // Builds one clickable panel and stores its content code in the Tag property, from which the
    // loop further down reads it back.
    auto painel = [&](const char* nome, const QList<QPair<QString, QString>>& rotulos, int tag) {
        auto* p = new PainelClicavel(QLatin1String(nome), rotulos, be);
        p->setProperty("Tag", tag);
        linha->addWidget(p);
        return p;
    };
    auto* criancas = painel("PanCriancas",
                            {{QStringLiteral("LblCriancas1"), QStringLiteral("INGLÊS CRIANÇAS ")},
                             {QStringLiteral("LblCriancas2"), QStringLiteral("PRÉ-ADOLESCENTES")}},
                            0);
    connect(criancas, &PainelClicavel::clicked, this, [this] {
        AbreConteudo(QStringLiteral("C"), 0, QStringLiteral("CONTEÚDO DO CURSO DE CRIANÇAS E PRÉ-ADOLESCENTES"));
    });
    // Each of these panels opens a single content. Code 11 is missing because Spanish has a push
    // button of its own below.
    const QList<PainelClicavel*> unicos{
        painel("PanAdolescentes", {{QStringLiteral("LblAdolescentes"), QStringLiteral("INGLÊS ADOLESCENTES")}}, 8),
        painel("PanAdultos", {{QStringLiteral("LblAdultos"), QStringLiteral("INGLÊS ADULTOS")}}, 9),
        painel("PanAperfeicoamento",
               {{QStringLiteral("LblAperfeicoamento1"), QStringLiteral("INGLÊS   CURSOS DE ")},
                {QStringLiteral("LblAperfeicoamento2"), QStringLiteral("APERFEIÇOAMENTO")}},
               10),
        painel("PanLirvane", {{QStringLiteral("LblLirvane"), QStringLiteral("ENGLISH IN YOUR LIRVANE")}}, 12)};
    for (PainelClicavel* p : unicos) {
        // Copied into the lambda by value, since the click comes long after this loop variable is
        // gone.
        const int codigo = p->property("Tag").toInt();
        connect(p, &PainelClicavel::clicked, this,
                [this, codigo] { AbreConteudo(QStringLiteral("G"), codigo, TFrmContCur::TituloDe(codigo)); });
    }
    auto* espanhol = new QPushButton(QStringLiteral("ESPANHOL"), be);
    espanhol->setObjectName(QStringLiteral("BtnEspanhol"));
    espanhol->setProperty("Tag", 11);
    // Push buttons in a dialog are auto-default, so Enter typed in a name field could otherwise
    // trigger one of them.
    espanhol->setAutoDefault(false);
    linha->addWidget(espanhol);
    connect(espanhol, &QPushButton::clicked, this,
            [this] { AbreConteudo(QStringLiteral("G"), 11, TFrmContCur::TituloDe(11)); });
    BtnCCT = new QPushButton(QStringLiteral("CCT"), be);
    BtnCCT->setObjectName(QStringLiteral("BtnCCT"));
    BtnCCT->setToolTip(QStringLiteral("CCT - Controle de Classificação por Teste"));
    BtnCCT->setAutoDefault(false);
    linha->addWidget(BtnCCT);
    linha->addStretch();
    return be;
}

// The viewer lives for one showing; the table open beside the bar comes back to the front.
void TFrmEnquadra::AbreConteudo(const QString& tipo, int codigo, const QString& titulo)
{
    TFrmContCur conteudo(this);
    conteudo.Tipo = tipo;
    conteudo.CodConteudo = codigo;
    conteudo.Titulo = titulo;
    ui::runModal(conteudo);
    if (TabelaAberta)
        TabelaAberta->raise();
}

// Fills a box with one radio button per text and numbers them by position from 0. Those ids are
// what the confirm handlers switch on, so the order of the texts must match their cases. textos
// and nomes are read in parallel, so nomes needs at least as many entries.
QButtonGroup* TFrmEnquadra::faixas(QGroupBox* caixa, const QStringList& textos, const QStringList& nomes)
{
    auto* g = new QButtonGroup(this);
    auto* l = new QVBoxLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos.at(i), caixa);
        r->setObjectName(nomes.at(i));
        r->setProperty("Tag", i);
        g->addButton(r, i);
        l->addWidget(r);
    }
    // buttonClicked comes only from user clicks; after a change made by code, HabilitaConfirma has
    // to be called separately.
    connect(g, &QButtonGroup::buttonClicked, this, &TFrmEnquadra::HabilitaConfirma);
    return g;
}

QString TFrmEnquadra::NomeEstudante() const { return EdtNomEst->text(); }

// The bar is reused, so each showing forgets the previous table and recomputes what is enabled
// from the current fields and choices.
void TFrmEnquadra::showEvent(QShowEvent* event)
{
    TabelaAberta = nullptr;
    HabilitaFaixas();
    HabilitaConfirma();
    QDialog::showEvent(event);
}

// Someone speaking for himself needs only the student's name; otherwise relationship, student and
// speaker must all be filled. Text made only of spaces counts as empty. Disabling a group box also
// disables the radio buttons and the confirm button inside it, whatever HabilitaConfirma has set.
void TFrmEnquadra::HabilitaFaixas()
{
    const bool completos = ChbProprio->isChecked()
                               ? !EdtNomEst->text().trimmed().isEmpty()
                               : !EdtParentesco->text().trimmed().isEmpty() && !EdtNomEst->text().trimmed().isEmpty()
                                     && !EdtNomInterloc->text().trimmed().isEmpty();
    GrbIngles->setEnabled(completos);
    GrbEspanhol->setEnabled(completos);
}

void TFrmEnquadra::HabilitaConfirma()
{
    BtnConfIngles->setEnabled(ingles_->checkedButton() != nullptr);
    BtnConfEsp->setEnabled(espanhol_->checkedButton() != nullptr);
}

// Relationship and speaker are locked when the student speaks for himself, but their text is kept,
// so unticking the box brings it back into use.
void TFrmEnquadra::ChbProprioClick()
{
    const bool proprio = ChbProprio->isChecked();
    EdtParentesco->setEnabled(!proprio);
    EdtNomInterloc->setEnabled(!proprio);
    if (proprio)
        EdtNomEst->setFocus();
    HabilitaFaixas();
}

// Names are set before show so that the table has them when it appears. If ANA asks for herself,
// Estudante is "O PRÓPRIO" and Interlocutor is ANA; if ANA asks for RUI, they are RUI and ANA.
// show does not block, so the bar stays usable beside the table.
void TFrmEnquadra::AbreTabela(TFrmTabelaEnquadramento* tabela)
{
    ui::WaitCursor espera;
    TabelaAberta = tabela;
    tabela->Estudante = ChbProprio->isChecked() ? QStringLiteral("O PRÓPRIO") : EdtNomEst->text();
    tabela->Interlocutor = ChbProprio->isChecked() ? EdtNomEst->text() : EdtNomInterloc->text();
    tabela->show();
    tabela->raise();
}

void TFrmEnquadra::BtnConfInglesClick()
{
    // checkedId is the position given by faixas, or -1 when nothing is chosen, which falls to the
    // default case and opens nothing.
    switch (ingles_->checkedId()) {
    case 0:
        ing11a_->Termo = Termo;
        AbreTabela(ing11a_);
        break;
    case 1:
        // For ages 12 or 13 a session option picks the table: "S", with or without surrounding
        // spaces, opens the S table at age 12, and other values open the N table. Ages 14 or 15
        // use the S table regardless of the option.
        if (App::instance().session().Flg_OpcCurAdu.trimmed() == QLatin1String("S")) {
            ing1213S_->Idade = QStringLiteral("12");
            AbreTabela(ing1213S_);
        } else {
            AbreTabela(ing1213N_);
        }
        break;
    case 2:
        ing1213S_->Idade = QStringLiteral("14");
        AbreTabela(ing1213S_);
        break;
    case 3:
        ing16a_->Sugestao(QStringLiteral("E-LV 1"))->show();
        AbreTabela(ing16a_);
        break;
    default:
        break;
    }
}

// Both age groups lead to the same table; the younger one gets a notice first.
void TFrmEnquadra::BtnConfEspClick()
{
    switch (espanhol_->checkedId()) {
    case 0:
        ui::Prompts::information(QStringLiteral("O PELX não tem curso de espanhol para crianças."));
        AbreTabela(esp12a_);
        break;
    case 1:
        AbreTabela(esp12a_);
        break;
    default:
        break;
    }
}

void TFrmEnquadra::DefineEstudante(const QString& nome)
{
    ChbProprio->setChecked(true);
    // Runs first with the old name still in place. setText then triggers HabilitaFaixas through
    // textChanged if the name differs; if it is the same, this call has already evaluated it.
    ChbProprioClick();
    EdtNomEst->setText(nome);
}

// The Lirvane line's candidates when its term is the enquiry's, else those of the selected period.
void TFrmEnquadra::BtnCCTClick()
{
    const QString lirvane = App::instance().session().sNumPerLV;
    TFrmCCT cct(this);
    cct.Modo = QStringLiteral("E");
    cct.Chamador = this;
    // The first character of the converted Lirvane period is compared with Termo: a text starting
    // with "2" matches an enquiry of term 2. The Lirvane period is also the fallback when there is
    // no information service, so its null pointer is never followed here.
    cct.Periodo = ConvertePeriodo(lirvane, 1).left(1).toInt() == Termo || !TFrmAtdInf::FrmAtdInf
                      ? lirvane
                      : TFrmAtdInf::FrmAtdInf->PeriodoSelecionado();
    ui::runModal(cct);
}

// Unticking, clearing and unchecking from code emit no click signals, so the confirm buttons keep
// their state until HabilitaConfirma next runs, as it does in showEvent.
void TFrmEnquadra::LimpaEnquadramento()
{
    ChbProprio->setChecked(false);
    ChbProprioClick();
    for (QLineEdit* e : {EdtParentesco, EdtNomEst, EdtNomInterloc})
        e->clear();
    for (QButtonGroup* g : {ingles_, espanhol_}) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // switched off while the choice is removed.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(false);
        g->setExclusive(true);
    }
    for (TFrmTabEnquadra* t : {ing1213N_, ing1213S_, ing16a_})
        t->LimpaRespostas();
}

// Accepting, rejecting and closing the visible dialog all pass through here, which makes it the
// one place to close the open table.
void TFrmEnquadra::done(int resultado)
{
    if (TabelaAberta)
        TabelaAberta->close();
    TabelaAberta = nullptr;
    // The parent's title records the conversation, for example "ENQUADRAMENTO - FALO COM ANA -
    // PARA RUI", or "PARA O PRÓPRIO" when ANA asks for herself. Without a student name the title
    // is left as it was.
    if (auto* atd = parentWidget(); atd && !EdtNomEst->text().trimmed().isEmpty()) {
        const bool proprio = ChbProprio->isChecked();
        atd->setWindowTitle(QStringLiteral("ENQUADRAMENTO - FALO COM ") + (proprio ? EdtNomEst->text() : EdtNomInterloc->text())
                            + QStringLiteral(" - PARA ") + (proprio ? QStringLiteral("O PRÓPRIO") : EdtNomEst->text()));
    }
    QDialog::done(resultado);
}
