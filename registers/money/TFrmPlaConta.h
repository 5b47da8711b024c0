#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmPlaConta;
}
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "PLANO DE CONTAS / OPERAÇÕES DO CAIXA": the branch's chart of accounts, and the accounts each cash-desk
// operation is booked to. The operation types are the system's; a branch adds only miscellaneous payments
// ("PD", codes from 100). An empty chart offers the standard one.
class TFrmPlaConta : public QWidget {
    Q_OBJECT

public:
    explicit TFrmPlaConta(QWidget* parent = nullptr);
    ~TFrmPlaConta() override;

    // Which controls an operation type lets the user change.
    struct Regras {
        bool cfo, credito, debito, historico, periodo, idioma;
    };
    static Regras RegrasDoTipo(const QString& tipOpe);
    // The fixed text of an operation type; empty for an unknown one.
    static QString TextoDoTipo(const QString& tipOpe);

    // Inserts the standard chart for the branch and points the delivered operations at it, in one
    // transaction; the server's refusal is shown. True when adopted.
    bool AdotaPlanoPadrao();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool paginaContas() const;
    void PgcPlaContaChange();
    // GRAVAR, CANCELAR, navigator (the grid), IMPRIMIR, NOVO, EXCLUIR.
    void HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir);
    void Reabre();
    void MostraConta();
    void MostraOperacao();
    void AplicaRegrasOperacao();
    void NovaOperacaoPD();
    int ProximoCodigoOperacao() const;
    void EdtNumCntExit();
    void EdtCodOpeExit();
    void CarregaListas();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();
    void BtnPesquisarClick();
    void MarcaAlteracao();
    bool Localiza(db::QueryDataSet& lista, const QString& campo, const QString& valor);

    std::unique_ptr<Ui::TFrmPlaConta> ui;
    db::QueryDataSet* TbPlaConta;
    db::QueryDataSet* TbOpeCaixa;
    db::DataSetModel* modeloContas_;
    db::DataSetModel* modeloOperacoes_;
    bool Navegando = false;
    bool aberto_ = false;
};
