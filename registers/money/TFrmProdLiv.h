#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmProdLiv;
}
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "CADASTRO DE PREÇOS DE LIVROS": books ("L") and publisher bundles ("E") with their prices and fiscal data;
// the sets sold to students follow the books on the server. TFrmPrdOut keeps the other products ("O") with
// the same screen less the book controls.
class TFrmProdLiv : public QWidget {
    Q_OBJECT

public:
    explicit TFrmProdLiv(QWidget* parent = nullptr);
    ~TFrmProdLiv() override;

protected:
    // The screen of other products.
    struct OutrosProdutos {};
    TFrmProdLiv(OutrosProdutos, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void monta();
    bool livros() const { return livros_; }
    // GRAVAR, CANCELAR, navigator (the grid), IMPRIMIR, NOVO, EXCLUIR.
    void HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir);
    void Reabre();
    void MostraCorrente();
    void LimpaCampos();
    void AjustaTipo();
    void EdtCodPrdExit();
    bool Localiza(const QString& codigo);
    void MarcaAlteracao();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();
    void BtnPesquisarClick();
    // The book sale table, as a viewer.
    void BtnConsTabClick();
    void BtnReajusteClick();
    void BtnRecalculaClick();
    void BtnVarCalculoClick();

    std::unique_ptr<Ui::TFrmProdLiv> ui;
    bool livros_ = true;
    db::QueryDataSet* TbProdutos = nullptr;
    db::DataSetModel* modelo_ = nullptr;
    bool Navegando = false;
};

// "CADASTRO DE PREÇOS DE OUTROS PRODUTOS".
class TFrmPrdOut : public TFrmProdLiv {
    Q_OBJECT

public:
    explicit TFrmPrdOut(QWidget* parent = nullptr);
};
