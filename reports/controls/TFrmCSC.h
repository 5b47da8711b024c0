#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TelaCorrecao.h"

class QPushButton;

// "CSC - CONTROLE DE SEGUNDA CHAMADA": the students absent on the first call of an exam, whose second call is
// booked (date, time, room), corrected (teacher, delivery) and followed up (contact result) cell by cell; the
// fees the current student paid; FCE of the class and FI of the student; the printed list.
class TFrmCSC : public TelaCorrecao {
    Q_OBJECT

public:
    explicit TFrmCSC(QWidget* parent = nullptr);

    QTableWidget* GrdTaxas;
    QPushButton* BtnFCE;
    QPushButton* BtnFI;
    QPushButton* BtnImprimir;
    // The branch's rooms, read when the screen opens: a double-click on a room cell puts their lookup
    // "wwTbSalas" in it, and choosing a room writes it.
    QList<int> Salas;

    // The report of the list as it is read.
    report::PageModel Modelo();
    void Imprimir();
    void AbreFCE();
    void AbreFI();

protected:
    QList<controles::LinhaCorrecao> Le(const QString& tipPrv, const QString& numPer) override;
    QString CodigoProva() const override { return TipoProva(); }
    QStringList TextosExtras(const controles::LinhaCorrecao& l) const override;
    void EditaExtra(const controles::LinhaCorrecao& l, int coluna) override;
    QDate DataInicialProva(const controles::LinhaCorrecao& l) override;
    void Lida() override;

private:
    void AlunoAtual(int linha);
    void EscolheSala(const controles::LinhaCorrecao& l, int linha);
};
