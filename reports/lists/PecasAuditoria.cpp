/*
 * Supplies widgets shared by the audit screens: a labelled year field and the three buttons that
 * open a student's records. FichasAluno keeps two callbacks instead of values and calls them at
 * each click that needs them, so the buttons follow the current row and period. Both callbacks
 * must hold a function.
 */
#include "reports/lists/PecasAuditoria.h"

#include "core/kit/PecasDialogo.h"
#include "reports/audits/AnoSpin.h"
#include "reports/controls/TFrmControle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace listas {

QSpinBox* SpinAno(QWidget* tela, QHBoxLayout* linha, const QString& rotulo)
{
    auto* spin = new AnoSpin(tela);
    linha->addWidget(new QLabel(rotulo, tela));
    linha->addWidget(spin);
    return spin;
}

FichasAluno::FichasAluno(QWidget* tela, std::function<Aluno()> atual, std::function<QString()> periodo,
                         const QString& dicaFI)
    : QObject(tela), tela_(tela), atual_(std::move(atual)), periodo_(std::move(periodo))
{
    // The constructor puts the buttons in no layout; the screen places them through these members.
    BtnFF = Botao(tela, QStringLiteral("BtnFF"), QStringLiteral("FF"), QStringLiteral("FF - Ficha Financeira"));
    BtnHE = Botao(tela, QStringLiteral("BtnHE"), QStringLiteral("HE"), QStringLiteral("HE - Histórico Escolar"));
    BtnFI = Botao(tela, QStringLiteral("BtnFI"), QStringLiteral("FI"), dicaFI);
    connect(BtnFF, &QPushButton::clicked, this, &FichasAluno::AbreFF);
    connect(BtnHE, &QPushButton::clicked, this, &FichasAluno::AbreHE);
    connect(BtnFI, &QPushButton::clicked, this, &FichasAluno::AbreFI);
}

void FichasAluno::AbreFF()
{
    controles::AbreFF(tela_, listaFF_, atual_().Cod_Alu, periodo_());
}

void FichasAluno::AbreHE()
{
    // Read once, so that code and name come from the same row.
    const Aluno a = atual_();
    controles::AbreHE(tela_, a.Cod_Alu, a.Nom_Alu);
}

void FichasAluno::AbreFI()
{
    controles::AbreFI(tela_, atual_().Cod_Alu, QStringLiteral("FCA"));
}

}  // namespace listas
