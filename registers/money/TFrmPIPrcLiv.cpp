/*
 * Asks which book or product prices to print and builds the matching report. monta creates the
 * part common to both dialogs, the situation boxes and the button bar, and the book constructor
 * then inserts its level and variables groups above it. The caller reads the choice through
 * Relatorio, which TFrmPIPrcOut overrides to use the situation alone.
 */
#include "registers/money/TFrmPIPrcLiv.h"

#include "platform/ui/BarraOkCancelar.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImPrcLiv.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The object name is set from a Latin-1 literal, so nome has to stay plain ASCII or Latin-1.
template <typename Botao>
Botao* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new Botao(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// A group of two exclusive radios side by side.
QGroupBox* grupo(QWidget* dono, const char* nome, const QString& titulo, QRadioButton* a, QRadioButton* b)
{
    // Qt makes radios exclusive among siblings, so moving both under the group box keeps this pair
    // independent of other radios in the dialog.
    auto* g = new QGroupBox(titulo, dono);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(g);
    a->setParent(g);
    b->setParent(g);
    l->addWidget(a);
    l->addWidget(b);
    return g;
}

}  // namespace

TFrmPIPrcLiv::TFrmPIPrcLiv(const QString& sglNiv, QWidget* parent) : QDialog(parent), sglNiv_(sglNiv.trimmed())
{
    auto* niveis = new QGroupBox(QStringLiteral("Nível"), this);
    niveis->setObjectName(QStringLiteral("GrbNivel"));
    auto* n = new QGridLayout(niveis);
    EdtNivel = new QLineEdit(sglNiv_, niveis);
    EdtNivel->setObjectName(QStringLiteral("EdtNivel"));
    EdtNivel->setReadOnly(true);
    RbtNivel = botao<QRadioButton>(niveis, "RbtNivel", QStringLiteral("Nível Selecionado"));
    RbtTodos = botao<QRadioButton>(niveis, "RbtTodos", QStringLiteral("Todos os Níveis"));
    // Without a level on the screen only "every level" means anything.
    RbtNivel->setEnabled(!sglNiv_.isEmpty());
    (sglNiv_.isEmpty() ? RbtTodos : RbtNivel)->setChecked(true);
    n->addWidget(EdtNivel, 0, 0, 1, 2);
    n->addWidget(RbtNivel, 1, 0);
    n->addWidget(RbtTodos, 1, 1);
    RbtSim = botao<QRadioButton>(this, "RbtSim", QStringLiteral("SIM"));
    RbtNao = botao<QRadioButton>(this, "RbtNao", QStringLiteral("NÃO"));
    RbtNao->setChecked(true);
    auto* variaveis = grupo(this, "GrbVariaveis", QStringLiteral("Imprime Variáveis de Cálculo ?"), RbtSim, RbtNao);
    // monta has to run first: it installs the QVBoxLayout that layout() returns below, which is
    // also what makes the static_cast valid.
    monta(QStringLiteral("SELEÇÃO PARA IMPRIMIR PREÇOS DE LIVROS"), QStringLiteral("Livros"));
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->insertWidget(0, niveis);
    l->insertWidget(1, variaveis);
}

// The level and variables widgets stay null here, hence the null tests in SglNiv and Variaveis.
TFrmPIPrcLiv::TFrmPIPrcLiv(OutrosProdutos, QWidget* parent) : QDialog(parent)
{
    monta(QStringLiteral("SELEÇÃO PARA IMPRIMIR PREÇOS DE OUTROS PRODUTOS"), QStringLiteral("Produtos"));
}

void TFrmPIPrcLiv::monta(const QString& titulo, const QString& item)
{
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    auto* situacoes = new QGroupBox(QStringLiteral("Situação"), this);
    situacoes->setObjectName(QStringLiteral("GrbSituacao"));
    auto* s = new QHBoxLayout(situacoes);
    ChbAtivos = botao<QCheckBox>(situacoes, "ChbAtivos", item + QStringLiteral(" Ativos"));
    ChbInativos = botao<QCheckBox>(situacoes, "ChbInativos", item + QStringLiteral(" Inativos"));
    ChbAtivos->setChecked(true);
    ChbInativos->setChecked(true);
    s->addWidget(ChbAtivos);
    s->addWidget(ChbInativos);
    l->addWidget(situacoes);
    l->addLayout(ui::barraOkCancelar(*this));
    // The dialog follows its layout's size hint, so groups inserted after this call still fit.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFrmPIPrcLiv::SglNiv() const { return RbtNivel && RbtNivel->isChecked() ? sglNiv_ : QString(); }

// With neither box ticked this would give "I"; accept refuses that state, so the result is
// meaningful once the dialog was accepted.
QString TFrmPIPrcLiv::Situacao() const
{
    if (ChbAtivos->isChecked() && ChbInativos->isChecked())
        return QStringLiteral("T");
    return ChbAtivos->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
}

bool TFrmPIPrcLiv::Variaveis() const { return RbtSim && RbtSim->isChecked(); }

report::PageModel TFrmPIPrcLiv::Relatorio() const { return TFrmImPrcLiv::Livros(SglNiv(), Situacao(), Variaveis()); }

QString TFrmPIPrcLiv::SemDados() const { return QStringLiteral("Não há Livros para Imprimir !"); }

// Returning without QDialog::accept keeps the dialog open with its choices; TFrmPIPrcOut inherits
// this check.
void TFrmPIPrcLiv::accept()
{
    if (!ChbAtivos->isChecked() && !ChbInativos->isChecked()) {
        ui::Prompts::error(QStringLiteral("Pelo menos uma das opções \"Livros Ativos / Inativos\" deve ser escolhida !"));
        return;
    }
    QDialog::accept();
}

TFrmPIPrcOut::TFrmPIPrcOut(QWidget* parent) : TFrmPIPrcLiv(OutrosProdutos{}, parent) {}

report::PageModel TFrmPIPrcOut::Relatorio() const { return TFrmImPrcLiv::OutrosProdutos(Situacao()); }

QString TFrmPIPrcOut::SemDados() const { return QStringLiteral("Não há Outros Produtos para Imprimir !"); }
