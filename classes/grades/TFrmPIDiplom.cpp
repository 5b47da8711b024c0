#include "classes/grades/TFrmPIDiplom.h"

#include "core/kit/PecasDialogo.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmPIDiplom::TFrmPIDiplom(const QString& aluno, const QStringList& arquivos, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIDiplom"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRESSÃO DE CERTIFICADO"));
    auto* l = new QVBoxLayout(this);
    LblAluno = new QLabel(aluno, this);
    LblAluno->setObjectName(QStringLiteral("LblAluno"));
    l->addWidget(LblAluno);
    auto* quem = new QGroupBox(this);
    auto* lq = new QVBoxLayout(quem);
    RbtAlunoSelecionado = new QRadioButton(QStringLiteral("Aluno Selecionado"), quem);
    RbtAlunoSelecionado->setObjectName(QStringLiteral("RbtAlunoSelecionado"));
    // One of the two choices is checked from the start, so only the type needs a check in
    // Confirma.
    RbtAlunoSelecionado->setChecked(true);
    RbtTodos = new QRadioButton(QStringLiteral("Todos os alunos aprovados da turma"), quem);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    lq->addWidget(RbtAlunoSelecionado);
    lq->addWidget(RbtTodos);
    l->addWidget(quem);
    auto* tipos = new QGroupBox(QStringLiteral("Tipo de certificado"), this);
    auto* lt = new QVBoxLayout(tipos);
    auto* grupo = new QButtonGroup(this);
    // The order must follow the values of certificado::Tipo, since the loop turns i into the type
    // and uses it as index of the names and templates.
    const QStringList nomes = {"RbtPromocaoMld", "RbtPromocaoSemMld", "RbtConclusaoMld", "RbtConclusaoSemMld"};
    QList<QRadioButton*> radios;
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(certificado::NomeDoTipo(certificado::Tipo(i)), tipos);
        r->setObjectName(nomes.at(i));
        // value(i) gives an empty string past the end of the list, so a list shorter than four
        // disables the remaining types instead of failing. With all four disabled the dialog can
        // only be cancelled.
        r->setEnabled(!arquivos.value(i).isEmpty());
        grupo->addButton(r, i);
        lt->addWidget(r);
        radios << r;
    }
    RbtPromocaoMld = radios.at(0);
    RbtPromocaoSemMld = radios.at(1);
    RbtConclusaoMld = radios.at(2);
    RbtConclusaoSemMld = radios.at(3);
    l->addWidget(tipos);
    auto* notas = new QLabel(
        QStringLiteral("Observações importantes:\n"
                       "- Os modelos são arquivos .ODT ou .DOCX da pasta \"Certificados\" ao lado do programa.\n"
                       "- Cada certificado é gravado na pasta de certificados desta máquina (%1) e aberto no "
                       "processador de textos, onde é impresso.\n"
                       "- Fontes especiais devem estar instaladas nesta máquina.")
            .arg(certificado::PastaSaida()),
        this);
    notas->setWordWrap(true);
    l->addWidget(notas);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    auto* barra = BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela);
    l->addLayout(barra);
    connect(ok, &QPushButton::clicked, this, &TFrmPIDiplom::Confirma);
}

bool TFrmPIDiplom::Todos() const { return RbtTodos->isChecked(); }

certificado::Tipo TFrmPIDiplom::TipoEscolhido() const
{
    // Same order as in the constructor, because the index found is cast back to the type.
    const QList<QRadioButton*> radios = {RbtPromocaoMld, RbtPromocaoSemMld, RbtConclusaoMld, RbtConclusaoSemMld};
    for (int i = 0; i < radios.size(); ++i)
        if (radios.at(i)->isChecked())
            return certificado::Tipo(i);
    // Reached only when nothing is checked, which cannot happen after an accepted dialog.
    return certificado::Tipo::PromocaoComMoldura;
}

// No type is checked when the dialog opens, so OK without a choice warns and keeps it open.
void TFrmPIDiplom::Confirma()
{
    for (QRadioButton* r : {RbtPromocaoMld, RbtPromocaoSemMld, RbtConclusaoMld, RbtConclusaoSemMld})
        if (r->isChecked()) {
            accept();
            return;
        }
    ui::Prompts::warning(QStringLiteral("Não foi selecionado o tipo de certificado."));
}
