#pragma once

#include "enrolment/frontdesk/TFrmTabEnquadra.h"

class QComboBox;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// "INGLÊS ATÉ 11 ANOS": the schooling of the child points at the franchise's classification table of new
// students, whose row for the enquiry's term suggests the level; another English level may be chosen instead.
// Every showing starts with no schooling and the table hidden.
class TFrmIng11a : public TFrmTabelaEnquadramento {
    Q_OBJECT

public:
    TFrmIng11a(TFrmCriEnq& criterio, QWidget* parent);

    // Term number of the enquiry's period.
    int Termo = 0;

    void HabilitaOK() override;
    // Shows the table with the current row on the chosen schooling's row of the term.
    void CarregaTabela();

protected:
    QString Sufixo() const override;
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void DkcEscolaridadeClick();
    void DbgClasAluDblClick(const QModelIndex& linha);
    void BtnOKClick();
    QString SiglaDaLinha(int linha);

    QComboBox* DkcEscolaridade;
    QWidget* GrbClassificacao;
    QTableView* DbgClasAlu;
    db::QueryDataSet* QryEscNivel;
    db::DataSetModel* modelo_;
};
