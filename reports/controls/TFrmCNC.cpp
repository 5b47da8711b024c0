/*
 * Configures the shared correction screen with its title, four exam choices and seven column
 * headers, and supplies the rows through Le.
 */
#include "reports/controls/TFrmCNC.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"

#include <QTableWidget>

TFrmCNC::TFrmCNC(QWidget* parent)
    : TelaCorrecao(QStringLiteral("CNC - CONTROLE DE NOVA CHANCE"),
                   {QStringLiteral("NMPE - Nova Meio Período Escrita "), QStringLiteral("NMPO - Nova Meio Período Oral"),
                    QStringLiteral("NFE - Nova Final Escrita"), QStringLiteral("NFO - Nova Final Oral")},
                   {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Aluno"),
                    QStringLiteral("Data da\nProva"), QStringLiteral("Hora da\nProva"),
                    QStringLiteral("Nome do Professor"), QStringLiteral("Entregue\nem")},
                   parent)
{
    GrdAlunos->setToolTip(QStringLiteral("Duplo-Clique numa célula da prova ou da correção permite sua digitação."));
    // Called here rather than in the base constructor because virtual calls reach this class's
    // overrides only once its own constructor is running.
    Monta({}, {});
    Inicia();
}

// A database error is not caught here and passes on to the caller.
QList<controles::LinhaCorrecao> TFrmCNC::Le(const QString& tipPrv, const QString& numPer)
{
    return controles::wwQryMatCNC(App::instance().DtbRADEZE(), tipPrv, numPer);
}

REGISTER_SCREEN("MitCNC", OpenMode::Child, TFrmCNC)
