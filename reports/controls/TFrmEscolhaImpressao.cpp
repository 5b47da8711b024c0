#include "reports/controls/TFrmEscolhaImpressao.h"

#include "core/kit/PecasDialogo.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmEscolhaImpressao::TFrmEscolhaImpressao(const Textos& textos, const QString& item, QWidget* parent)
    : QDialog(parent), semItem_(textos.semItem)
{
    setWindowTitle(textos.titulo);
    EdtItem = CampoLeitura(this, "EdtItem");
    EdtItem->setText(item);
    RbtSelecionado = new QRadioButton(textos.selecionado, this);
    RbtSelecionado->setObjectName(QStringLiteral("RbtSelecionado"));
    RbtTodos = new QRadioButton(textos.todos, this);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    RbtSelecionado->setChecked(true);

    auto* campos = new QFormLayout;
    campos->addRow(textos.rotulo, EdtItem);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(RbtSelecionado);
    layout->addWidget(RbtTodos);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    connect(BtnOK, &QPushButton::clicked, this, &TFrmEscolhaImpressao::Confirma);
}

bool TFrmEscolhaImpressao::Todos() const { return RbtTodos->isChecked(); }

void TFrmEscolhaImpressao::Confirma()
{
    // A text of only spaces counts as empty, but with "all" chosen the text doesn't matter.
    if (!Todos() && EdtItem->text().trimmed().isEmpty()) {
        ui::Prompts::warning(semItem_);
        reject();
        return;
    }
    accept();
}
