/*
 * Asks for the options of the classes report and does no printing itself. OK and Cancel just close
 * the dialog with their result; the caller then reads the choices through the getters, which look
 * at the widgets directly and so need the dialog still alive.
 */
#include "registers/period/TFrmPICadTur.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The group must already have its layout. Making the button a child of the group box also makes it
// exclusive with the other options of that group and independent of the other group.
QRadioButton* opcao(QGroupBox* grupo, const char* nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, grupo);
    r->setObjectName(QString::fromLatin1(nome));
    grupo->layout()->addWidget(r);
    return r;
}

}  // namespace

TFrmPICadTur::TFrmPICadTur(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SELEÇÃO PARA O RELATÓRIO DO CADASTRO DE TURMAS"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName("CbxPeriodo");
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxPeriodo, 1, 1, 9);
    // The combo holds display texts, so the stored period is converted before it is looked for.
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
    linha->addWidget(new QLabel(QStringLiteral("Período"), this));
    linha->addWidget(CbxPeriodo);
    layout->addLayout(linha);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de relatório:"), this);
    tipo->setObjectName("GrbTipoRelatorio");
    // Installed before the options are created, since opcao adds each button to the group's
    // layout.
    new QHBoxLayout(tipo);
    RbtCompleto = opcao(tipo, "RbtCompleto", QStringLiteral("Completo"));
    RbtResumido = opcao(tipo, "RbtResumido", QStringLiteral("Resumido"));
    // A default in each group, together with the exclusivity, means there is a choice even when
    // the user touches nothing.
    RbtCompleto->setChecked(true);
    layout->addWidget(tipo);

    auto* curso = new QGroupBox(QStringLiteral("Tipo de curso:"), this);
    curso->setObjectName("GrbTipoCurso");
    new QVBoxLayout(curso);
    RbtRegulares = opcao(curso, "RbtRegulares", QStringLiteral("Cursos regulares"));
    RbtRevisao = opcao(curso, "RbtRevisao", QStringLiteral("Cursos de revisão"));
    RbtAtividades = opcao(curso, "RbtAtividades", QStringLiteral("Atividades extras"));
    RbtRegulares->setChecked(true);
    layout->addWidget(curso);

    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName("BtnOk");
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName("BtnCancelar");
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns the display text back into the stored form; empty when no period is selected.
QString TFrmPICadTur::Periodo() const
{
    return CbxPeriodo->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

bool TFrmPICadTur::Completo() const { return RbtCompleto->isChecked(); }

// Regular courses are the fallback when neither of the other two is checked.
QString TFrmPICadTur::TipoCurso() const
{
    return RbtRevisao->isChecked() ? QStringLiteral("V") : RbtAtividades->isChecked() ? QStringLiteral("E") : QStringLiteral("R");
}
