#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace db {
class QueryDataSet;
}

// Picks an origin period that has rows in a table and a later period that has none, for the caller's copy.
// The table comes from a fixed list ("TipBolsa": scholarship types, "DspProf": teachers for substitution);
// any other name lists nothing.
class TFrmTransfBol : public QDialog {
    Q_OBJECT

public:
    explicit TFrmTransfBol(QWidget* parent = nullptr);
    ~TFrmTransfBol() override;

    QString Tabela;
    // Stored forms (YYYY/N), set by the dialog.
    QString PeriodoOrigem;
    QString PeriodoDestino;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void CbxOrigemChange();
    void CbxDestinoChange();
    void habilitaOk();

    QComboBox* CbxPerOri;
    QComboBox* CbxPerDes;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    db::QueryDataSet* origens_ = nullptr;
    db::QueryDataSet* destinos_ = nullptr;
};
