#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmPrv1;
}
namespace db {
class QueryDataSet;
class DataSetModel;
}
class QCheckBox;

// First-call exam dates: one date per period, exam type and combination of class days, so that the classes
// meeting on the same days sit the exam together; single classes may be given their own date (exceptions).
class TFrmPrv1 : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmPrv1(QWidget* parent = nullptr);
    ~TFrmPrv1() override;

    // First and last lesson of the chosen period.
    QDate DatIniPer, DatFimPer;

protected:
    bool ValidaCampos() override;
    void FormShow() override;
    void Imprime() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void DbnNavegaClick() override;
    void AposLimpar() override;

private:
    QList<QCheckBox*> dias() const;
    QString MontaDiasAula() const;
    void CbxNumPerChange();
    void LocalizaProva();
    void LeDatasPeriodo();
    // A period without lesson dates takes no exam date: only CANCELAR and NOVO stay.
    void AplicaRegraPeriodo();
    void TrocaPagina(int pagina);
    void AbreExcecoes();
    void IncluiExcecao();
    void ExcluiExcecao();

    std::unique_ptr<Ui::TFrmPrv1> ui;
    db::QueryDataSet* TbExcDatPr;
    db::DataSetModel* modeloExcecoes_;
};
