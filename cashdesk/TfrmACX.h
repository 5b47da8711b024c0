#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "ACX - ABRIR CAIXA": opens a bulletin for the session user (BcxGrupo -1) or carries the balances of closed
// bulletins into the user's open bulletin BcxGrupo. Closed bulletins not yet incorporated are marked in the
// grid; the consolidated cash of the day is chosen or created and the bulletin opened in one transaction.
class TfrmACX : public QDialog {
    Q_OBJECT
public:
    TfrmACX(QWidget* parent, int bcxGrupo);
    ~TfrmACX() override;

    // The bulletin the confirmation produced, -1 until then.
    int NovoBcx = -1;

    QLineEdit* EdtBCX;
    QLineEdit* EdtData;
    QLineEdit* EdtCCF;
    QTableView* wwDbGrdIncorpora;
    QLineEdit* edtDinhVales;
    QLineEdit* EdtChqDepos;
    QLineEdit* EdtChqDevolv;
    QLineEdit* EdtTotal;
    QPushButton* BtnConfirma;
    QPushButton* BtnCancela;
    QPushButton* BtnConCheques;

    // Marks or unmarks the bulletin of a grid row, as a click on its "Incorpora" cell does.
    void MarcaLinha(int linha);

private:
    struct Composicao {
        db::Money din, chqDep, chqDev, tot;
    };
    void CarregaTela(int n);
    void MostraComposicao();
    void LimpaMarcas();
    void Confirma();
    // The consolidated cash the bulletin goes into, in EdtCCF; false when the user gave up or it was refused.
    // Starts the transaction once nothing more is asked.
    bool EscolheCCF();
    bool CriaCCF();
    void ConsultaCheques();

    int BcxGrupo;
    QList<int> ListaIncorp;
    Composicao soma_;
    QDate data_;
    QWidget* PanBcx;
    db::QueryDataSet* wwQryBcx;
    db::DataSetModel* modelo_;
};
