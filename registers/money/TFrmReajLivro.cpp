/*
 * Two dialogs that change book pricing: one applies a percentage through a server function, the
 * other edits five variables in TbParametros. Both get their buttons from barra, which ties OK to
 * the dialog's action, Reajusta or Grava. The action shows its own errors and returns false to
 * keep the dialog open. TFrmPrmPrcLiv loads the current values in its constructor; Grava writes
 * them back, then has the application reload its parameters.
 */
#include "registers/money/TFrmReajLivro.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* campo(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// OK and CANCELAR under a dialog's fields; OK runs the action and closes only when it succeeded.
void barra(QDialog* dialogo, QVBoxLayout* layout, std::function<bool()> acao)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), dialogo);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), dialogo);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    QObject::connect(ok, &QPushButton::clicked, dialogo, [dialogo, acao] {
        if (acao())
            dialogo->accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
}

}  // namespace

TFrmReajLivro::TFrmReajLivro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReajLivro"));
    setWindowTitle(QStringLiteral("REAJUSTE DE LIVROS"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtPerReaj = campo(this, "EdtPerReaj");
    form->addRow(QStringLiteral("Percentual de Reajuste (%)"), EdtPerReaj);
    layout->addLayout(form);
    auto* tipos = new QHBoxLayout;
    RdbAumento = new QRadioButton(QStringLiteral("Aumento"), this);
    RdbAumento->setObjectName(QStringLiteral("RdbAumento"));
    // Radio buttons with the same parent exclude each other, so with this default one is checked
    // at all times and Reajusta needs to test only RdbReducao.
    RdbAumento->setChecked(true);
    RdbReducao = new QRadioButton(QStringLiteral("Redução"), this);
    RdbReducao->setObjectName(QStringLiteral("RdbReducao"));
    tipos->addWidget(RdbAumento);
    tipos->addWidget(RdbReducao);
    layout->addLayout(tipos);
    barra(this, layout, [this] { return Reajusta(); });
}

bool TFrmReajLivro::Reajusta()
{
    const auto percentual = LeValor(EdtPerReaj->text());
    try {
        // An unreadable percentage is thrown as a DbError so that it takes the same path as a
        // server failure: message, focus back on the field, false.
        if (!percentual)
            throw db::DbError(QStringLiteral("Percentual de Reajuste Inválido !"));
        // The wait cursor and the transaction live inside the try block, so both are destroyed
        // before the catch block shows its message. commit is reached only when exec did not
        // throw.
        ui::WaitCursor espera;
        db::Transaction t(App::instance().DtbRADEZE());
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpReajusteLivros(:Per, :Tipo)");
        q.bind("Per", *percentual).bind("Tipo", RdbReducao->isChecked() ? QStringLiteral("R") : QStringLiteral("A")).exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        EdtPerReaj->setFocus();
        return false;
    }
    ui::Prompts::information(QStringLiteral("Operação efetuada com sucesso."));
    return true;
}

TFrmPrmPrcLiv::TFrmPrmPrcLiv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrmPrcLiv"));
    setWindowTitle(QStringLiteral("VARIÁVEIS PARA CÁLCULO DE PREÇOS DE LIVROS"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtCstFrt = campo(this, "EdtCstFrt");
    EdtLuc = campo(this, "EdtLuc");
    EdtNumParVndPrz = campo(this, "EdtNumParVndPrz");
    EdtAcrVndPrz = campo(this, "EdtAcrVndPrz");
    EdtDesCjt = campo(this, "EdtDesCjt");
    form->addRow(QStringLiteral("Custo Frete (%)"), EdtCstFrt);
    form->addRow(QStringLiteral("Lucro (%)"), EdtLuc);
    form->addRow(QStringLiteral("Venda Prazo - Nº Parcelas"), EdtNumParVndPrz);
    form->addRow(QStringLiteral("Acréscimo Venda Prazo (%)"), EdtAcrVndPrz);
    form->addRow(QStringLiteral("Desconto Conjunto (%)"), EdtDesCjt);
    layout->addLayout(form);
    barra(this, layout, [this] { return Grava(); });
    // A failed read is reported but does not stop construction: the fields stay blank. Pressing OK
    // then is refused by Grava, since a blank installment count reads as 0.
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT Cst_Frt, Luc, Num_ParVndPrz, Acr_VndPrz, Des_Cjt FROM TbParametros LIMIT 1");
        q.exec();
        if (q.first()) {
            const QList<QLineEdit*> edits = {EdtCstFrt, EdtLuc, EdtNumParVndPrz, EdtAcrVndPrz, EdtDesCjt};
            // The order of edits must match the SELECT columns, because both are walked by index.
            // Index 2 is the number of installments, shown as a plain count; the other four are
            // formatted as money values. NULL gives a blank field.
            for (int i = 0; i < edits.size(); ++i)
                edits.at(i)->setText(q.value(i).isNull() ? QString() : i == 2 ? q.value(i).asString()
                                                                                : FormataValor(q.value(i).asMoney()));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

bool TFrmPrmPrcLiv::Grava()
{
    // valores is filled in this order and read by position in the UPDATE: 0 freight, 1 profit, 2
    // installment surcharge, 3 set discount. A pair moved here needs its bind moved too.
    const QList<QPair<QLineEdit*, QString>> percentuais = {{EdtCstFrt, QStringLiteral("Custo Frete")},
                                                           {EdtLuc, QStringLiteral("Lucro")},
                                                           {EdtAcrVndPrz, QStringLiteral("Acréscimo Venda Prazo")},
                                                           {EdtDesCjt, QStringLiteral("Desconto Conjunto")}};
    QList<db::Money> valores;
    for (const auto& [edit, nome] : percentuais) {
        // Blank counts as 0, so a cleared Lucro is stored as zero, while unreadable text or a
        // negative value stops the save before anything is written.
        const auto v = LeValor(edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text());
        if (!v || *v < db::Money()) {
            ui::Prompts::error(nome + QStringLiteral(" inválido !"));
            edit->setFocus();
            return false;
        }
        valores << *v;
    }
    // toInt gives 0 for blank or non-integer text, so typing "2x" or nothing fails the same range
    // test as 0 or 4.
    const int parcelas = EdtNumParVndPrz->text().trimmed().toInt();
    if (parcelas < 1 || parcelas > 3) {
        ui::Prompts::error(QStringLiteral("Número de parcelas inválido ! Informe 1, 2 ou 3."));
        EdtNumParVndPrz->setFocus();
        return false;
    }
    try {
        // There is no WHERE clause: the table is taken to hold one row, as in the constructor's
        // LIMIT 1 read.
        db::Query q(App::instance().DtbRADEZE(),
                    "UPDATE TbParametros SET Cst_Frt = :Cst_Frt, Luc = :Luc, Num_ParVndPrz = :Num, Acr_VndPrz = :Acr, "
                    "Des_Cjt = :Des");
        q.bind("Cst_Frt", valores.at(0)).bind("Luc", valores.at(1)).bind("Num", parcelas).bind("Acr", valores.at(2))
            .bind("Des", valores.at(3)).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    App::instance().recarregaParametros();
    return true;
}
