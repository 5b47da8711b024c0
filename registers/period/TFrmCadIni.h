#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmCadIni;
}
namespace db {
class QueryDataSet;
class TableDataSet;
}
class QLineEdit;

// The initial register: the school periods with their first and last lesson dates, each period's days
// without class, and the branch's single parameter row, whose first save also gives the branch the
// wildcard classes of the course line. The course line's pseudo-period is never shown here.
class TFrmCadIni : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadIni(QWidget* parent = nullptr);
    ~TFrmCadIni() override;

    // True while the period page shows a stored period: only then may its days without class be kept.
    bool PeriodoExibido = false;

protected:
    void FormShow() override;
    void BuscaChave() override;
    bool TransfereChave() override;
    void FormataExibicao() override;
    bool ValidaCampos() override;
    void AposGravar() override;
    bool ValidaExclusao() override;
    bool AntesDeExcluir() override;
    void AposExcluir(bool excluido) override;
    void AposLimpar() override;
    Estado EstadoTabelaVazia() const override { return kSemRegistro; }
    void Imprime() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void DbnNavegaClick() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class EstadoDia { Consulta, Edicao, Insercao };

    void PgcCadIniChange(int pagina);
    void mostraBarra2(bool visivel);
    // The first period; the course line's pseudo-period, which sorts after every period, counts as none.
    void MostraPrimeiroPeriodo();
    bool periodoLV(const QString& periodo) const;
    bool ValidaInicioPeriodo(bool mensagens);
    bool ValidaFimPeriodo(bool mensagens);
    bool ValidaOrdemDatas(bool mensagens);
    bool ValidaDatasPeriodo(bool mensagens);
    void RecarregaSessao();

    void FiltraDiasSemAula(const QString& periodo);
    void DkcPeriodos2Click();
    void mostraDiaCorrente();
    void insereDia();
    void postaDia();
    void excluiDia();
    void cancelaDia();
    void wwDbgDiasSemAulaKeyDown(QKeyEvent* event);

    void MostraParametros();
    void MostraOpcaoECF(const QString& flgECF);
    bool ValidaObrigatorios(bool mostra);
    void AvisaObrigatorio(const QString& rotulo);
    bool SemBCXAberto();
    // The checks of the parameter page, before its transaction (each shows its message).
    bool ValidaParametros();
    // Writes the parameter row, inside the page's transaction.
    void GravaParametros();
    void gravaPaginaParametros();
    bool validaPercentuais();
    QString real(const QVariant& valor) const;

    std::unique_ptr<Ui::TFrmCadIni> ui;
    db::QueryDataSet* QryPeriodos;
    db::QueryDataSet* TbDatSemAula;
    db::QueryDataSet* TbUnidades1;
    db::TableDataSet* TbParam;
    EstadoDia estadoDia_ = EstadoDia::Consulta;
    QDate diaEditado_;
};
