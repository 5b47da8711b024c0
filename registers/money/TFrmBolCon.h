#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmBolCon;
}
namespace db {
class DataSetModel;
class QueryDataSet;
}

// The scholarship and agreement types of a period (or of the course line), with their report and the copy
// of a period's types to a later period.
class TFrmBolCon : public QWidget {
    Q_OBJECT

public:
    explicit TFrmBolCon(QWidget* parent = nullptr);
    ~TFrmBolCon() override;

    // The period of the screen in stored form: the combo's, or the course line's.
    QString Periodo() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GRAVAR, CANCELAR, IMPRIMIR, NOVO, EXCLUIR: 0 disables, 1 enables.
    void HabilitaBotoes(int gravar, int cancelar, int imprimir, int novo, int excluir);
    void Refiltra();
    void MostraCorrente();
    void LimpaCampos(bool mantemCodigo);
    void EdtCodTipBolExit();
    void MarcaAlteracao();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();
    void PanTransfClick();
    // Positions the list on a code of the period; false when there is none.
    bool Localiza(int codigo);

    std::unique_ptr<Ui::TFrmBolCon> ui;
    db::QueryDataSet* TbTipBolsa;
    db::DataSetModel* modelo_;
    bool Navegando = false;
};
