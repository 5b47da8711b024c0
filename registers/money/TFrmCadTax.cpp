/*
 * Sets up the generic register TFrmCadastro for the TbTaxas table: the constructor describes
 * table, key, required fields and grid, and the base class does the work. Saving, deleting and
 * cancelling pass through PorCodigo, which puts the table in code order for the step and back in
 * description order afterwards. The value is rewritten in a fixed format both when validated and
 * when displayed.
 */
#include "registers/money/TFrmCadTax.h"

#include "core/kit/MensagensErro.h"

#include "core/data/Datas.h"
#include "core/kit/Valores.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImCadTax.h"
#include "registers/shared/Impressao.h"
#include "ui_TFrmCadTax.h"

TFrmCadTax::TFrmCadTax(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadTax>())
{
    ui->setupUi(areaDados());
    // The user never sees the code, but the field must stay: it is the key and one of the required
    // fields below.
    ui->EdtCodTax->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbTaxas");
    c.camposIndice = QStringLiteral("Dsc_Tax");
    c.nomeBinding = QStringLiteral("DbiTaxas");
    c.chaves = {QStringLiteral("EdtCodTax")};
    c.janelas = {"EdtCodTax", "EdtDscTax", "EdtVlrTax"};
    c.obrigatorios = {"EdtCodTax:Código", "EdtDscTax:Descrição", "EdtVlrTax:Valor"};
    c.busca = Busca::AoSair;
    c.validaChave = [](QLineEdit* e) { return ValidaInteiro(e, QStringLiteral("Código da Taxa Inválido!")); };
    c.sequencia = QStringLiteral("Cod_Tax");
    c.cancelaNoCorrente = true;
    c.grade = QStringLiteral("DbgTaxas");
    c.colunas = {{"Dsc_Tax", "Descrição"},
                 {"Vlr_Tax", "Valor", Qt::AlignRight | Qt::AlignVCenter, false,
                  [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }}};
    c.dicaGravar = QStringLiteral("Grava dados da Taxa corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Taxa corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Taxa");
    c.dicaImprimir = QStringLiteral("Imprime Valores de Taxas");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Taxa Anterior");
    c.dicaProximo = QStringLiteral("Próxima Taxa");
    // Comes last because the description names widgets that setupUi has to have created.
    configura(c);
}

TFrmCadTax::~TFrmCadTax() = default;

void TFrmCadTax::PorCodigo(const std::function<void()>& passo)
{
    try {
        tabela().setIndexFieldNames(QStringLiteral("Cod_Tax"));
        passo();
        tabela().setIndexFieldNames(QStringLiteral("Dsc_Tax"));
    } catch (const std::exception& e) {
        // A step that fails must not leave the grid in code order, so the order is restored before
        // the message. The exception ends here and the caller sees a normal return.
        tabela().setIndexFieldNames(QStringLiteral("Dsc_Tax"));
        erros::Mostra(e);
    }
}

void TFrmCadTax::BtnGravarClick()
{
    // The qualified name calls the base version; a plain BtnGravarClick() would be this override
    // again and recurse without end.
    PorCodigo([this] { TFrmCadastro::BtnGravarClick(); });
}

void TFrmCadTax::BtnExcluirClick()
{
    PorCodigo([this] { TFrmCadastro::BtnExcluirClick(); });
}

void TFrmCadTax::BtnCancelarClick()
{
    PorCodigo([this] { TFrmCadastro::BtnCancelarClick(); });
}

bool TFrmCadTax::ValidaCampos()
{
    const auto valor = LeValor(ui->EdtVlrTax->text());
    if (!valor) {
        ui::Prompts::error(QStringLiteral("Valor de Taxa Inválido!"));
        ui->EdtVlrTax->setFocus();
        return false;
    }
    // The value is written exactly as shown: two decimals.
    const bool navegando = Navegando;
    // Marks the rewrite as the program's own; the previous state is restored because the caller
    // may already have set it.
    Navegando = true;
    ui->EdtVlrTax->setText(FormataValor(*valor));
    Navegando = navegando;
    return true;
}

void TFrmCadTax::FormataExibicao()
{
    // A blank or unreadable value is left as it is, without a message; refusing it is up to
    // ValidaCampos.
    if (const auto valor = LeValor(ui->EdtVlrTax->text())) {
        const bool navegando = Navegando;
        Navegando = true;
        ui->EdtVlrTax->setText(FormataValor(*valor));
        Navegando = navegando;
    }
    ui->EdtDscTax->setFocus();
}

void TFrmCadTax::Imprime()
{
    ImprimeOuAvisa(TFrmImCadTax::Gera(), QStringLiteral("Não há Valores de Taxas para Imprimir !"), this);
}

REGISTER_SCREEN("MitVlrTax", OpenMode::Create, TFrmCadTax)
