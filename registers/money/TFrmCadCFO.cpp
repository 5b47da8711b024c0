/*
 * Maintains the TbCFO records through the shared TFrmCadastro form, which the constructor sets up
 * with a list of fields, required entries and button hints. The four visible radio groups stand in
 * for hidden line edits, which are the fields named in that setup. After a search, a clear or a
 * display refresh the hidden texts are copied to the radios; ValidaCampos copies them back the
 * other way. A new flag therefore needs its pair in grupos(), or neither copy will reach it.
 */
#include "registers/money/TFrmCadCFO.h"

#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImCadCFO.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/Radios.h"
#include "ui_TFrmCadCFO.h"

#include <QRadioButton>

TFrmCadCFO::TFrmCadCFO(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadCFO>())
{
    ui->setupUi(areaDados());
    for (QLineEdit* oculto : {ui->EdtFlgICMS, ui->EdtFlgIPI, ui->EdtFlgISS, ui->EdtFlgIR, ui->EdtFlgEntSai})
        oculto->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbCFO");
    c.nomeBinding = QStringLiteral("DBICFO");
    c.chaves = {QStringLiteral("EdtCodCFO")};
    c.janelas = {"EdtCodCFO", "EdtDscCFO", "EdtFlgICMS", "EdtFlgIPI", "EdtFlgISS", "EdtFlgIR", "", "EdtFlgEntSai",
                 "MemDscInfCpl"};
    c.obrigatorios = {"EdtCodCFO:Número da CFO", "EdtDscCFO:Natureza da Operação", "EdtFlgEntSai:Tipo",
                      "EdtFlgICMS:Tipo ICMS", "EdtFlgIPI:Tipo IPI", "EdtFlgISS:Tipo ISS"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados do CFO corrente");
    c.dicaExcluir = QStringLiteral("Exclui o CFO corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo CFO");
    c.dicaImprimir = QStringLiteral("Imprime todo o cadastro de CFO");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("CFO Anterior");
    c.dicaProximo = QStringLiteral("Próximo CFO");
    configura(c);
    // Switching from one radio to another in a group fires toggled twice, and it also fires when
    // code checks a button, not just on a click.
    for (const auto& [grupo, oculto] : grupos())
        for (QRadioButton* b : grupo->findChildren<QRadioButton*>())
            connect(b, &QRadioButton::toggled, this, [this] { MarcaAlteracao(); });
}

TFrmCadCFO::~TFrmCadCFO() = default;

QList<QPair<QGroupBox*, QLineEdit*>> TFrmCadCFO::grupos() const
{
    return {{ui->RdgTipo, ui->EdtFlgEntSai}, {ui->RdgICMS, ui->EdtFlgICMS}, {ui->RdgIPI, ui->EdtFlgIPI},
            {ui->RdgISS, ui->EdtFlgISS}};
}

void TFrmCadCFO::mostraRadios()
{
    for (const auto& [grupo, oculto] : grupos())
        MarcaRadioPorValor(grupo, oculto->text().trimmed());
}

void TFrmCadCFO::BuscaChave()
{
    // The base search has to run first: mostraRadios reads the hidden edits it leaves behind.
    TFrmCadastro::BuscaChave();
    mostraRadios();
}

bool TFrmCadCFO::ValidaCampos()
{
    // The old value is put back instead of plain false, so a caller that had already raised
    // Navegando still finds it raised.
    const bool navegando = Navegando;
    Navegando = true;
    // EdtFlgIR has no radio group in grupos(), so it is set to S on each validation, whatever it
    // held before.
    ui->EdtFlgIR->setText(QStringLiteral("S"));
    for (const auto& [grupo, oculto] : grupos())
        oculto->setText(ValorRadioMarcado(grupo));
    Navegando = navegando;
    // This override only gathers values and refuses nothing; the required entries are declared in
    // the constructor's c.obrigatorios.
    return true;
}

void TFrmCadCFO::FormataExibicao() { mostraRadios(); }

void TFrmCadCFO::AposLimpar() { mostraRadios(); }

void TFrmCadCFO::Imprime()
{
    ImprimeOuAvisa(TFrmImCadCFO::Gera(), QStringLiteral("Não há CFOP para Imprimir !"), this);
}

REGISTER_SCREEN("MitCFO", OpenMode::Create, TFrmCadCFO)
