#pragma once

#include "core/kit/TFrmPesquisa.h"

#include <QDate>
#include <QLabel>
#include <QVariantList>
#include <optional>

class QLineEdit;

// The chosen teacher: every column of the search's row as text in query order (the columns of TbProfessor:
// 0 Num_REM, 1 Cod_Pro, 3 Nom_Hor), and their count.
struct TObjTelaPro {
    QVariantList Valores;
    int Quantidade = 0;
};

// A teacher chosen in the search over every teacher.
struct ProfessorEscolhido {
    int CodPro = 0;
    QString NomHor;  // the timetable name, trimmed
};

// "PESQUISAR PROFESSOR": teachers by registration number or by the beginning of their schedule or full name.
// TipoPesquisa: 3 all teachers; 0 and 4 teachers with an active user; 1 teachers with a class still running
// on DataInicio; 2 all teachers but CodProExcluido.
class TFrmConPro : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConPro(QWidget* parent = nullptr);

    // Runs the search over every teacher; nothing when it is closed without a choice.
    static std::optional<ProfessorEscolhido> EscolheProfessor(QWidget* parent);

    quint8 TipoPesquisa = 3;
    QDate DataInicio;
    int CodProExcluido = 0;
    TObjTelaPro ObjTelaPro;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;
    void Fecha() override;

private:
    bool franquia() const;

    QLabel* LblREMPELX;
    QLabel* LblREMQUIB;
    QLineEdit* EdtREMPELX;
    QLineEdit* EdtREMQUIB;
    QLineEdit* EdtNomHor;
    QLineEdit* EdtNomCop;
};
