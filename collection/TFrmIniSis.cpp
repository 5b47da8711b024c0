/*
 * Builds the welcome dialog of a first run, with instructions, a way into the initial register and
 * a red warning about the collection account. The warning depends on one query made at the end of
 * the constructor, so it shows the state at opening and is not refreshed afterwards. OK and
 * CANCELAR only set the dialog's result, which the caller has to act on.
 */
#include "collection/TFrmIniSis.h"

#include "collection/TDMTolbrin.h"
#include "collection/TFrmCadIni.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

namespace {

QLabel* texto(const QString& t, QWidget* pai, bool negrito = false)
{
    auto* l = new QLabel(t, pai);
    l->setWordWrap(true);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

TFrmIniSis::TFrmIniSis(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmIniSis");
    setWindowTitle("Tolbrin  INICIAR SISTEMA - Vs. Beta");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto("BEM-VINDO AO Tolbrin !", this, true));
    layout->addWidget(texto("(Sistema de Controle de Cobrança Bancária)", this));
    layout->addWidget(texto("É a primeira vez que o Tolbrin está sendo executado. É necessário acessar o cadastro inicial, "
                            "de forma que o sistema possa operar.",
                            this));
    layout->addWidget(texto("Informe, inicialmente, a pasta em que o arquivo de remesa deverá ser gerado, para que o "
                            "sistema do banco possa ler o arquivo.",
                            this));
    LblAlerta = texto("ATENÇÃO! Os dados sobre a conta corrente de cobrança ainda não foram informados no cadastro de "
                      "filiais.",
                      this, true);
    LblAlerta->setObjectName("LblAlerta");
    LblAlerta->setStyleSheet("color: red");
    layout->addWidget(LblAlerta);
    auto* botoes = new QHBoxLayout;
    QPushButton* cadIni = Botao(this, "BtnCadIni", "CADASTRO &INICIAL");
    QPushButton* ok = Botao(this, "BtnOk", "&OK");
    QPushButton* cancelar = Botao(this, "BtnCancelar", "&CANCELAR");
    botoes->addWidget(cadIni);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    setMinimumWidth(480);
    // The register is a local object shown modally over this dialog, so it is destroyed as soon as
    // runModal returns; closing it does not close the welcome dialog.
    connect(cadIni, &QPushButton::clicked, this, [this] {
        TFrmCadIni cadastro(this);
        ui::runModal(cadastro);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Starts as true so that a failed query leaves the warning visible along with the error
    // message.
    bool semConta = true;
    try {
        db::Query q = ExecutaSQL(App::instance().DtbRADEZE(),
                                 "SELECT U.CodEmpBco FROM TbParametros P JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni");
        // The account counts as missing when the join finds no unit for the one named in the
        // parameters, or when the unit's field is blank; a value of only spaces is blank too.
        // first() must succeed before value(0) is read, which the order of the || ensures.
        semConta = !q.first() || q.value(0).asString().trimmed().isEmpty();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    LblAlerta->setHidden(!semConta);
}

}  // namespace tolbrin
