#pragma once

#include "core/kit/TFrmCadastro.h"

class QComboBox;
class QRadioButton;
class QTabWidget;
class QTableWidget;

// The price groups, the branches of each group per term number (9 for the course line) and a consultation of
// every group's branches; it prints the groups with an "X" under each term a branch belongs to them.
class TFrmGrpPrc : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmGrpPrc(QWidget* parent = nullptr);

    enum Pagina { Grupos = 0, Filiais = 1, Consulta = 2 };
    void TrocaPagina(int pagina);

protected:
    void Imprime() override;

private:
    int termo(QRadioButton* lv, QComboBox* periodo) const;
    void FiltraFiliais();
    void IncluiFilial();
    void ExcluiFilial();
    void MontaConsulta();

    QTabWidget* PgcGrupos;
    QComboBox* DkcGrupo;
    QRadioButton* RbtPeriodo;
    QRadioButton* RbtCursoLV;
    QComboBox* CbxPeriodo;
    QTableWidget* DbgGrpUni;
    QComboBox* DkcFiliais;
    QRadioButton* RbtPeriodoCons;
    QRadioButton* RbtCursoLVCons;
    QComboBox* CbxPeriodoCons;
    QTableWidget* GrdConsulta;
};
