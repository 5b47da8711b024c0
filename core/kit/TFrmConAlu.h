#pragma once

#include "core/kit/TFrmPesquisa.h"

#include <QStringList>

class QLineEdit;
class QRadioButton;

// The chosen student: every column of the search's row as text, in query order (0 Cod_Alu, 1 Nom_Alu).
struct TObjTelaAlu {
    QStringList Valores;
};

// "PESQUISAR ALUNO": students by code or by the beginning of the name, in code or name order; with
// TipoPesquisa 0 only students enrolled in a course of the Lirvane line (of one course and level when set).
class TFrmConAlu : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConAlu(QWidget* parent = nullptr);

    quint8 TipoPesquisa = 1;
    int CodCurso = 0;
    int NumNivel = 0;
    TObjTelaAlu ObjTelaAlu;

    // The condition on A.Nom_Alu of a search by the beginning of the name, bound as :NomAlu (the typed text).
    static const QString& NomeComeca();

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;
    void Fecha() override;

private:
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QRadioButton* RbtCodigo;
    QRadioButton* RbtNome;
};
