#pragma once

#include "classes/staff/DatasIFOP.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class QueryDataSet;
}

// "EMITIR IFOP - INFORMAÇÕES PARA A FOLHA DE PAGAMENTO": generates a month's payroll information on the server
// (staff part, then teacher part, each in its own transaction), shows it and prints it.
class TFrmConsIFOP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConsIFOP(QWidget* parent = nullptr);

    // Leaving "Mês/Ano": the dates of the typed month and the base period shown; false after a message.
    bool CalculaDatas();
    // The confirmed generation of both parts, the consultation and the classes left out.
    void GeraIFOP();
    // The four grids of the month, of the branch or (daFilial false) emptied.
    void ConsultaIFOP(bool daFilial);
    void Imprime();

    const DatasIFOP& Datas() const { return datas_; }
    const QStringList& TurmasSemAlunos() const { return turmasSemAlunos_; }

private:
    bool GeraParte(const QString& comando, QStringList* rotulos);
    void MostraTurmasSemAlunos();
    bool ExigeMes();
    QTableView* Grade(const char* nome, db::QueryDataSet*& dados, const char* select, QWidget* dono);

    QLineEdit* EdtMesAno;
    QLabel* LblPerBas;
    QPushButton* BtnGerar;
    QPushButton* BtnConsultar;
    QPushButton* BtnImprimir;
    db::QueryDataSet* QryIFOPFunc;
    db::QueryDataSet* QryIFOPFuncDat;
    db::QueryDataSet* QryIFOPProfPag;
    db::QueryDataSet* QryIFOPProfDes;
    QList<db::QueryDataSet*> consultas_;
    DatasIFOP datas_;
    QString mesCalculado_;
    QStringList turmasSemAlunos_;
};
