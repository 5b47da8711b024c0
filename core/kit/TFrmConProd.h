#pragma once

#include "core/kit/TFrmPesquisa.h"
#include "platform/db/Money.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "PESQUISAR PRODUTOS": books and other products by code, 7-digit code, the beginning of the description,
// level, kind and situation. Set products ("C") are never listed.
class TFrmConProd : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConProd(QWidget* parent = nullptr);

    // Only the products of the stand-alone invoice (type "A").
    bool SoTipoA = false;
    // "FrmProdLiv" (book prices), "FrmPrdOut" (other-product prices) or empty.
    QString FormChamador;

    // Outputs of the chosen product.
    QString CodPrd;
    QString CodLiv7d;
    QString DscNF;
    QString FlgTipPrd;
    QString CodOri;
    QString CodSitTrb;
    db::Money PrcVis;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;
    void Fecha() override;

private:
    QGroupBox* GbxCodigo;
    QLineEdit* EdtCodPrd;
    QLineEdit* EdtCod7d;
    QLabel* LblDscNF;
    QLineEdit* EdtDscNF;
    QLabel* LblNivel;
    TDkcNiveis* DkcNiveis;
    QCheckBox* ChbAtivos;
    QCheckBox* ChbInativos;
    QCheckBox* ChbLivro;
    QCheckBox* ChbOutros;
    db::QueryDataSet* QryNiveis;
};
