/*
 * Registers the classrooms in TbSalas, where the room number is both the key and the one field to
 * fill in. The constructor hands TFrmCadastro a configuration and leaves loading, saving and the
 * grid to it; what this class adds is the number check and the printed list, which TFrmImpSalas
 * builds.
 */
#include "registers/branch/TFrmCadSalas.h"

#include "core/data/Datas.h"
#include "core/session/ScreenRegistry.h"
#include "platform/report/Output.h"
#include "registers/branch/TFrmImpSalas.h"
#include "ui_TFrmCadSalas.h"

TFrmCadSalas::TFrmCadSalas(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadSalas>())
{
    ui->setupUi(areaDados());
    Configuracao c;
    c.tabela = QStringLiteral("TbSalas");
    c.nomeBinding = QStringLiteral("DbiSalas");
    c.chaves = {QStringLiteral("EdtNumSal")};
    c.janelas = {QStringLiteral("EdtNumSal")};
    c.obrigatorios = {QStringLiteral("EdtNumSal:Sala Nº")};
    // Passed as the key check, so a room number that is not an integer is refused with this
    // message.
    c.validaChave = [](QLineEdit* e) { return ValidaInteiro(e, QStringLiteral("Número da Sala Inválido!")); };
    c.exigePermissao = false;
    c.grade = QStringLiteral("DbgSalas");
    c.colunas = {{QStringLiteral("Num_Sal"), QStringLiteral("Sala"), Qt::AlignCenter}};
    c.dicaGravar = QStringLiteral("Grava dados da Sala de Aula corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Sala de Aula corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Sala de Aula");
    c.dicaImprimir = QStringLiteral("Imprime Salas de Aula");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Sala de Aula Anterior");
    c.dicaProximo = QStringLiteral("Próxima Sala de Aula");
    configura(c);
}

// Stays here because unique_ptr needs the complete Ui class to delete it.
TFrmCadSalas::~TFrmCadSalas() = default;

void TFrmCadSalas::Imprime()
{
    report::printWithDialog(TFrmImpSalas::Gera(), this);
}

REGISTER_SCREEN("MitSalAul", OpenMode::Create, TFrmCadSalas)
