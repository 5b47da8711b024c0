/*
 * Offers the standard letters and declarations as radio buttons and, on confirmation, shows an
 * instruction and opens the screen that prints the chosen one; nothing is printed here. The table
 * kCartas drives it all: the constructor makes one button for each entry, and a click stores the
 * entry's tipo in escolhido_. Habilita and Confirma go back from that number to the entry through
 * CartaDoTipo and test its menu item with Disponivel. The cash screen is opened through AbreCaixa,
 * the others through the main window.
 */
#include "reports/lists/TFrmCartaDcl.h"

#include "core/data/ServicoCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmMain.h"
#include "platform/ui/Prompts.h"

#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct Carta {
    // Identifies the entry and is not its position: 16 stands between 5 and 6. It must be unique,
    // since the searches stop at the first match.
    int tipo;
    // The title of the group box. It holds accented UTF-8 text, as do titulo and instrucao, so it
    // is read with fromUtf8.
    const char* grupo;
    const char* titulo;
    const char* instrucao;
    // The menu item of the screen that prints it: its right and its registration.
    const char* item;
};

// The order here is the order on the screen. Entries of one group must stay together, because the
// constructor starts a new box whenever the group text changes; a stray entry would open a second
// box with the same title.
const Carta kCartas[] = {
    {0, "Cartas Referentes a Matrículas", "Estímulo a Rematrícula",
     "Esta opção abre a tela CGR. Selecione Turma, Aluno e a opção IMPRIMIR CARTA ESTÍMULO À REMATRÍCULA.", "MitCGR"},
    {1, "Cartas Referentes a Matrículas", "Comunicando Vaga Disponível",
     "Esta opção abre a tela LIEV. Selecione a opção IMPRIMIR CARTA COMUNICANDO VAGA DISPONÍVEL.", "MitOpeLIEV"},
    {2, "Cartas Referentes a Matrículas", "Perguntando Mudança de Disponibilidade",
     "Esta opção abre a tela LIEV. Selecione a opção IMPRIMIR CARTA PERGUNTANDO MUDANÇA DE DISPONIBILIDADE.",
     "MitOpeLIEV"},
    {3, "Cartas Referentes a Operar Período", "Alerta por Falta de Exercícios de Prática Escrita",
     "Esta opção abre a tela RIT DA SECRETARIA. Selecione a opção PRÁTICA DE ESCRITA na barra IMPRIMIR CARTA - "
     "ALERTA POR FALTA DE EXERCÍCIOS.",
     "MitOpeRITSec"},
    {4, "Cartas Referentes a Operar Período", "Alerta por Falta de Exercícios de Prática de Compreensão Auditiva",
     "Esta opção abre a tela RIT DA SECRETARIA. Selecione a opção PRÁTICA DE COMPREENSÃO AUDITIVA na barra IMPRIMIR "
     "CARTA - ALERTA POR FALTA DE EXERCÍCIOS.",
     "MitOpeRITSec"},
    {5, "Cartas Referentes a Operar Período", "Convite a Aula de Apoio",
     "Esta opção abre a tela RIT DA SECRETARIA. Selecione a opção CONVITE PARA AULA DE APOIO na barra IMPRIMIR CARTA.",
     "MitOpeRITSec"},
    {16, "Cartas Referentes a Operar Período", "Convite a Aula de Apoio de Meio Período",
     "Esta opção abre a tela CDM. Selecione a opção CONVITE PARA AULA DE APOIO DE MEIO PERÍODO na barra IMPRIMIR CARTA.",
     "MitOpeCDM"},
    {6, "Cartas Referentes a Operar Período", "Convite a Reunião de Pais",
     "Esta opção abre a tela FCA. Selecione o Aluno e a opção IMPRIMIR CARTA DE REUNIÃO DE PAIS.", "MitOpeFCA"},
    {7, "Cartas Referentes a Operar Período", "Solicitação de Pagamento",
     "Esta opção abre a tela CAD. Selecione a opção IMPRIMIR CARTA - SOLICITAÇÃO DE PAGAMENTO.", "MitCADAluDev"},
    {8, "Cartas Referentes a Operar Período", "Comunicação de Cheque Devolvido",
     "Esta opção abre a tela OPERAR CAIXA. Selecione a opção OPERAR CHEQUES DEVOLVIDOS na BARRA OCX e então "
     "selecione a opção  IMPRIMIR CARTA - COMUNICAÇÃO DE CHEQUE DEVOLVIDO.",
     "MitOpeCxa"},
    {9, "Cartas Referentes a Operar Período", "Comunicação de Faltas Consecutivas",
     "Esta opção abre a tela RIT DA SECRETARIA. Selecione a opção CONSECUTIVAS na barra IMPRIMIR CARTA - "
     "COMUNICAÇÃO DE FALTAS.",
     "MitOpeRITSec"},
    {10, "Cartas Referentes a Operar Período", "Comunicação de Faltas no Período",
     "Esta opção abre a tela RIT DA SECRETARIA. Selecione a opção NO PERÍODO na barra IMPRIMIR CARTA - COMUNICAÇÃO "
     "DE FALTAS.",
     "MitOpeRITSec"},
    {11, "Cartas Referentes a Encerramento do Período", "Para Dependente de Curso de Revisão",
     "Esta opção abre a tela CDM. Selecione a opção PARA DEPENDENTE DE CURSO DE REVISÃO na barra IMPRIMIR CARTA.",
     "MitOpeCDM"},
    {12, "Cartas Referentes a Encerramento do Período", "Para Reprovado",
     "Esta opção abre a tela CDM. Selecione a opção PARA REPROVADO na barra IMPRIMIR CARTA.", "MitOpeCDM"},
    {13, "Declarações", "de Crédito",
     "Esta opção abre a tela PREPARAÇÃO PARA TRANCAMENTO. Selecione o Aluno e a opção IMPRIMIR CARTA DE CRÉDITO na "
     "BARRA DE TRANCAMENTO.",
     "MitMT"},
    {14, "Declarações", "de Matrícula",
     "Esta opção abre a tela FCA. Selecione o Aluno e a opção IMPRIMIR DECLARAÇÃO DE MATRÍCULA.", "MitOpeFCA"},
    {15, "Declarações", "de Mensalidades Pagas",
     "Esta opção abre a tela FCA. Selecione o Aluno e na opção FI selecione VALOR ACUMULADO PAGO.", "MitOpeFCA"},
    {17, "Certificados de Promoção / Conclusão", "Certificados de Promoção / Conclusão",
     "Esta opção abre a tela CDM. Selecione a opção EMITIR CERTIFICADOS DE CONCLUSÃO.", "MitOpeCDM"},
};

// The tipo of the entry for returned cheques, whose screen Confirma opens by a road of its own. It
// must follow that entry if the numbers change.
constexpr int kCaixa = 8;

// Returns null for a number outside the table, which Confirma takes as nothing to open.
const Carta* CartaDoTipo(int tipo)
{
    for (const Carta& c : kCartas)
        if (c.tipo == tipo)
            return &c;
    return nullptr;
}

// The user may open the screen and the program has it.
bool Disponivel(const QString& item)
{
    // An item without a registered screen is refused before the group's right is even asked for.
    return ScreenRegistry::instance().find(item) && TemAcesso(item, App::instance().session().Cod_Grp);
}

}  // namespace

TFrmCartaDcl::TFrmCartaDcl(QWidget* parent) : QWidget(parent)
{
    setWindowState(Qt::WindowMaximized);
    // Closing destroys the widget, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("EMITIR CARTAS / DECLARAÇÕES PADRONIZADAS"));
    // The period's letters, the longest group, on the right; the other groups on the left.
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    QGroupBox* grupo = nullptr;
    QVBoxLayout* grupoLayout = nullptr;
    for (const Carta& c : kCartas) {
        // Compares with the box now open: types 5, 16 and 6 carry the same text and share one box,
        // while 11 starts the next.
        if (!grupo || grupo->title() != QString::fromUtf8(c.grupo)) {
            grupo = new QGroupBox(QString::fromUtf8(c.grupo), this);
            grupoLayout = new QVBoxLayout(grupo);
            (QString::fromUtf8(c.grupo) == QStringLiteral("Cartas Referentes a Operar Período") ? direita : esquerda)
                ->addWidget(grupo);
        }
        auto* radio = new QRadioButton(QString::fromUtf8(c.titulo), grupo);
        radio->setObjectName(QStringLiteral("RbtTipo%1").arg(c.tipo));
        // Tipo and Habilita find the entry again through this property.
        radio->setProperty("Tag", c.tipo);
        // Qt's own exclusion works only among buttons of the same parent, here one group box, so
        // each box could keep a checked button. It is switched off, and the click handler below
        // keeps a single choice across all boxes.
        radio->setAutoExclusive(false);
        grupoLayout->addWidget(radio);
        tipos_ << radio;
        // The signal is clicked and not toggled, because setChecked in the loop would set off
        // toggled again. The loop also checks the clicked button itself, which a second click on
        // it would otherwise uncheck.
        connect(radio, &QRadioButton::clicked, this, [this, radio, tipo = c.tipo] {
            for (QRadioButton* r : tipos_)
                r->setChecked(r == radio);
            escolhido_ = tipo;
            BtnConf->setEnabled(true);
        });
    }
    // The stretch takes up the spare height, so the boxes of both columns stay at the top although
    // the columns differ in length.
    esquerda->addStretch();
    direita->addStretch();
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colunas);
    auto* notas = new QGridLayout;
    notas->addWidget(new QLabel(QStringLiteral("Etiquetas de endereçamento :"), this), 0, 0);
    const auto nota = [this](const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setWordWrap(true);
        return l;
    };
    notas->addWidget(nota(QStringLiteral("O sistema dispensa o uso de etiquetas de endereçamento, pois os dados do "
                                         "destinatário são impressos na própria carta. Basta usar envelopes com "
                                         "janela.\nImprima, de preferência, em papel tamanho 'A4'.")),
                     0, 1);
    notas->addWidget(new QLabel(QStringLiteral("Papel : "), this), 1, 0);
    notas->addWidget(new QLabel(QStringLiteral("Cartas personalizadas :"), this), 2, 0);
    notas->addWidget(nota(QStringLiteral("Você pode prepará-las no MS-Word e associá-las aos dados do sistema através "
                                         "da ferramenta MS-Query (veja as instruções no Guia de Operação do "
                                         "Marvesta).")),
                     2, 1);
    layout->addLayout(notas);
    BtnConf = new QPushButton(QStringLiteral("&CONFIRMA"), this);
    BtnConf->setObjectName(QStringLiteral("BtnConf"));
    BtnConf->setToolTip(QStringLiteral("Confirma Carta Selecionada"));
    BtnConf->setDefault(true);
    // Nothing is chosen at first; the first click on a letter enables it.
    BtnConf->setEnabled(false);
    layout->addWidget(BtnConf, 0, Qt::AlignRight);
    connect(BtnConf, &QPushButton::clicked, this, &TFrmCartaDcl::Confirma);
    // Runs after the loop, since it goes through the buttons collected in tipos_.
    Habilita();
}

// Returns null when no button carries that number.
QRadioButton* TFrmCartaDcl::Tipo(int tipo) const
{
    for (QRadioButton* r : tipos_)
        if (r->property("Tag").toInt() == tipo)
            return r;
    return nullptr;
}

void TFrmCartaDcl::Habilita()
{
    // The result of CartaDoTipo is used without a null test: each Tag was set from an entry of
    // kCartas, so the search finds it.
    for (QRadioButton* r : tipos_)
        r->setEnabled(Disponivel(QString::fromLatin1(CartaDoTipo(r->property("Tag").toInt())->item)));
}

bool TFrmCartaDcl::event(QEvent* e)
{
    // Puts back the window state that Confirma saved, when the user returns from the opened
    // screen. WindowNoState, the plain state, means there is nothing to restore. The event still
    // goes on to QWidget.
    if (e->type() == QEvent::WindowActivate && estado_ != Qt::WindowNoState)
        setWindowState(estado_);
    return QWidget::event(e);
}

void TFrmCartaDcl::Confirma()
{
    const Carta* carta = CartaDoTipo(escolhido_);
    if (!carta)
        return;
    const QString item = QString::fromLatin1(carta->item);
    // Tested again at the moment of use, since the buttons show only what held when Habilita last
    // ran.
    if (!Disponivel(item))
        return;
    // Saved before another screen is opened, so that event has the state to restore when this
    // window becomes active again.
    estado_ = windowState();
    ui::Prompts::information(QString::fromUtf8(carta->instrucao));
    if (carta->tipo == kCaixa) {
        ServicoCaixa& caixa = ServicoCaixa::instance();
        // The cast gives null when there is no basket or it is of another type; both then count as
        // no sale in progress.
        const auto* cesta = dynamic_cast<const TListOpeBcx*>(caixa.Cesta);
        // A hub holding a sale in progress is shown as it is: closing it would lose the basket. The menu's road
        // shows an open hub.
        AbreCaixa(this, caixa.Hub && cesta && cesta->Count() > 0 ? ChamadorCaixa::Menu : ChamadorCaixa::Cartas);
        return;
    }
    // Without a main window the instruction has been shown but no screen opens.
    if (TFrmMain* principal = App::instance().FrmMain)
        principal->ExecutaItem(item);
}

REGISTER_SCREEN("MitEmiDeclPadr", OpenMode::Child, TFrmCartaDcl)
