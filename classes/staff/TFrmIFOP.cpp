/*
 * Builds a hub of buttons in two frames, where each button carries its action as a callable. Three
 * of them open a dialog modally and two call a static print function directly. Access is applied
 * per frame at the end of the constructor, using the group of the session.
 */
#include "classes/staff/TFrmIFOP.h"

#include "classes/staff/TFrmAFA.h"
#include "classes/staff/TFrmAFP.h"
#include "classes/staff/TFrmConsIFOP.h"
#include "classes/staff/TFrmPIIFOPPA.h"
#include "classes/staff/TFrmPIIFOPPP.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// A panel of the hub that acts as a button: it runs its screen modally.
QPushButton* painel(QGroupBox* quadro, const char* nome, const QString& texto, const QString& dica,
                    std::function<void()> acao)
{
    // The frame must already have a layout, as the one made by quadro() does, because the button
    // is added through quadro->layout().
    auto* b = new QPushButton(texto, quadro);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setMinimumHeight(36);
    quadro->layout()->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, b, std::move(acao));
    return b;
}

// The screen is built when the callable runs, not when the hub is made. Each click therefore gets
// a new Tela, destroyed as soon as its modal run ends, and nothing typed in it carries over to the
// next click. Tela must be constructible from a parent widget.
template <class Tela>
std::function<void()> modal(QWidget* pai)
{
    return [pai] {
        Tela tela(pai);
        ui::runModal(tela);
    };
}

QGroupBox* quadro(QWidget* dono, const char* nome)
{
    auto* q = new QGroupBox(dono);
    q->setObjectName(QString::fromLatin1(nome));
    // The layout installs itself on the group box, which then owns it, so no pointer is kept.
    new QVBoxLayout(q);
    return q;
}

}  // namespace

TFrmIFOP::TFrmIFOP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmIFOP"));
    setWindowTitle(QStringLiteral("OPERAR IFOP"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("INFORMAÇÕES PARA A FOLHA DE PAGAMENTO"), this);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);

    BvlIFOPOper = quadro(this, "BvlIFOPOper");
    painel(BvlIFOPOper, "PanAFA", QStringLiteral("AFA"), QStringLiteral("Atrasos e Faltas da Administração"),
           modal<TFrmAFA>(this));
    painel(BvlIFOPOper, "PanAFP", QStringLiteral("AFP"), QStringLiteral("Atrasos e Faltas dos Professores"),
           modal<TFrmAFP>(this));
    painel(BvlIFOPOper, "PanEmiIFOP", QStringLiteral("EMITIR IFOP"),
           QStringLiteral("Emitir informações para a folha de pagamento"), modal<TFrmConsIFOP>(this));
    layout->addWidget(BvlIFOPOper);

    BvlIFOPImpPnt = quadro(this, "BvlIFOPImpPnt");
    painel(BvlIFOPImpPnt, "PanImpPntPro", QStringLiteral("IMPRIMIR PONTO DOS PROFESSORES"), {},
           [this] { TFrmPIIFOPPP::Imprime(this); });
    painel(BvlIFOPImpPnt, "PanImpPntAdm", QStringLiteral("IMPRIMIR PONTO DA ADMINISTRAÇÃO"), {},
           [this] { TFrmPIIFOPPA::Imprime(this); });
    layout->addWidget(BvlIFOPImpPnt);

    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(fechar);

    // The group is read once, so a change in the session shows only in a newly opened hub. Qt
    // disables the children of a disabled group box, hence a new button takes its right from the
    // frame it is put in.
    const int grupo = App::instance().session().Cod_Grp;
    HabilitaPorAcesso(BvlIFOPOper, grupo);
    HabilitaPorAcesso(BvlIFOPImpPnt, grupo);
    resize(420, 360);
}

REGISTER_SCREEN("MitOpeIFOP", OpenMode::Modal, TFrmIFOP)
