/*
 * Keeps the states and their ICMS rates in TbUF through TFrmCadastro. The overrides hold both rate
 * edits in one format: blanks become zero when the form opens, loaded values are reformatted for
 * display, and typed ones are checked and rewritten before a save.
 */
#include "registers/branch/TFrmCadUF.h"

#include "core/data/Datas.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/report/Output.h"
#include "registers/branch/TFrmImpUF.h"
#include "ui_TFrmCadUF.h"

namespace {

// A rate as "0.00" with the program's decimal separator; blank is zero.
QString formataAliquota(const QString& texto)
{
    // Text that is no number comes back unchanged, so ValidaCampos still has the typed text to
    // refuse. With a decimal comma, 7,5 becomes 7,50 and a blank becomes 0,00.
    double valor = 0;
    if (!texto.trimmed().isEmpty()) {
        try {
            valor = TextoParaReal(texto);
        } catch (const std::invalid_argument&) {
            return texto;
        }
    }
    return db::formatNumber(valor, QStringLiteral("0.00"));
}

}  // namespace

TFrmCadUF::TFrmCadUF(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadUF>())
{
    ui->setupUi(areaDados());
    // The second rate is hidden but stays in janelas, so it is still bound, formatted and checked
    // like the visible one.
    ui->LblAlq_ICMSNCtb->hide();
    ui->EdtAlq_ICMSNCtb->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbUF");
    c.nomeBinding = QStringLiteral("DbiUF");
    c.chaves = {QStringLiteral("EdtCodUF")};
    c.janelas = {"EdtCodUF", "EdtDscUF", "EdtAlq_ICMSCtb", "EdtAlq_ICMSNCtb"};
    c.obrigatorios = {"EdtCodUF:Código", "EdtDscUF:Descrição"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.grade = QStringLiteral("DbgUF");
    c.colunas = {{"Cod_UF", "Código", Qt::AlignCenter}, {"Dsc_UF", "Descrição"}};
    c.dicaGravar = QStringLiteral("Grava dados da Unidade da Federação corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Unidade da Federação corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Unidade da Federação");
    c.dicaImprimir = QStringLiteral("Imprime Unidades da Federação");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Unidade da Federação Anterior");
    c.dicaProximo = QStringLiteral("Próxima Unidade da Federação");
    configura(c);
}

TFrmCadUF::~TFrmCadUF() = default;

void TFrmCadUF::FormShow()
{
    for (QLineEdit* aliquota : {ui->EdtAlq_ICMSCtb, ui->EdtAlq_ICMSNCtb})
        if (aliquota->text().trimmed().isEmpty())
            aliquota->setText(formataAliquota({}));
    TFrmCadastro::FormShow();
}

void TFrmCadUF::FormataExibicao()
{
    // The old value is kept and put back because the caller may already have Navegando raised;
    // simply clearing it here would end that state too early.
    const bool navegando = Navegando;
    Navegando = true;
    for (QLineEdit* aliquota : {ui->EdtAlq_ICMSCtb, ui->EdtAlq_ICMSNCtb})
        aliquota->setText(formataAliquota(aliquota->text()));
    Navegando = navegando;
}

bool TFrmCadUF::ValidaCampos()
{
    const QList<QPair<QLineEdit*, QString>> aliquotas = {
        {ui->EdtAlq_ICMSCtb, QStringLiteral("Alíquota de ICMS Contribuinte inválida !")},
        {ui->EdtAlq_ICMSNCtb, QStringLiteral("Alíquota de ICMS não Contribuinte inválida !")}};
    // The order matters: a blank is filled before ValidaReal sees it, and the format is applied to
    // a value already accepted. The first refusal ends the check, so the second rate is then not
    // looked at.
    for (const auto& [edit, mensagem] : aliquotas) {
        if (edit->text().trimmed().isEmpty())
            edit->setText(formataAliquota({}));
        if (!ValidaReal(edit, mensagem))
            return false;
        edit->setText(formataAliquota(edit->text()));
    }
    return true;
}

void TFrmCadUF::AtualizaParametros()
{
    App::instance().recarregaParametros();
}

void TFrmCadUF::Imprime()
{
    report::printWithDialog(TFrmImpUF::Gera(), this);
}

REGISTER_SCREEN("MitUF", OpenMode::Create, TFrmCadUF)
