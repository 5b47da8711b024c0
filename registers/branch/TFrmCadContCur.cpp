/*
 * Edits the texts of an existing set of course topics on top of the generic register form. A combo
 * shows the topics while the key itself sits in a hidden field, and two signals keep them in step.
 * The buttons for clearing and deleting are hidden, so the user can only pick a topic and change
 * its text. FormShow loads the combo before the base form starts, and Imprime prints by the key on
 * screen.
 */
#include "registers/branch/TFrmCadContCur.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmImCtdCur.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmCadContCur.h"

#include <QPushButton>

TFrmCadContCur::TFrmCadContCur(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadContCur>())
{
    ui->setupUi(areaDados());
    ui->EdtCodCtd->hide();
    // The description is still listed in janelas below, so it remains one of the record's fields
    // although the user cannot see or edit it.
    ui->EdtDscCtd->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbCtdCursos");
    c.nomeBinding = QStringLiteral("DBICtdCursos");
    c.chaves = {QStringLiteral("EdtCodCtd")};
    c.janelas = {"EdtCodCtd", "EdtDscCtd", "EdtTxtCtd"};
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados do Conteúdo corrente");
    c.dicaImprimir = QStringLiteral("Imprime Conteúdo dos Cursos");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Conteúdo Anterior");
    c.dicaProximo = QStringLiteral("Próximo Conteúdo");
    configura(c);
    // The topics are delivered: none is added or removed here.
    for (QPushButton* b : {BtnLimpar, BtnExcluir})
        b->parentWidget()->hide();
    connect(ui->EdtCodCtd, &QLineEdit::textChanged, this, [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcTipo, t); });
    // Choosing in the lookup types the key, which shows its text.
    connect(ui->DkcTipo, &QComboBox::activated, this, [this] { chave()->setText(ui->DkcTipo->currentData().toString()); });
}

TFrmCadContCur::~TFrmCadContCur() = default;

void TFrmCadContCur::FormShow()
{
    try {
        TDmIniFilial::PreencheLookup(ui->DkcTipo, "SELECT Cod_Ctd, Dsc_Ctd FROM TbCtdCursos ORDER BY Cod_Ctd");
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Runs after the combo is filled, so an entry exists to select when the base form sets a key.
    // It also runs when the query failed.
    TFrmCadastro::FormShow();
}

void TFrmCadContCur::Imprime()
{
    TFrmImCtdCur::Imprime(this, chave()->text().toInt());
}

REGISTER_SCREEN("MitContCur", OpenMode::Child, TFrmCadContCur)
