#pragma once

#include "core/kit/TFrmPesquisa.h"

#include <QString>
#include <optional>

class QLineEdit;
class QRadioButton;

// The laboratory's look-ups of the person a session is for, on core's search base. Their own namespace: core has
// its TFrmConAlu and TFrmConPro.
namespace quenor::consulta {

// Who was chosen: a code (none for a student of another unit) and a name.
struct Pessoa {
    int codigo = 0;
    QString nome;
};

// "PESQUISAR ALUNO": students by code (parsed first; a code clears the name) or the beginning of the name, by
// name or by code.
class TFrmConAlu : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConAlu(QWidget* parent = nullptr);
    std::optional<Pessoa> Escolhido;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;

private:
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QRadioButton* RbCodigo;
    QRadioButton* RbNome;
};

// "PESQUISAR PROFESSOR": active and pending teachers by registration numbers (bound as text; either clears the
// names) or the beginning of their names; the name handed back is the full name Nom_Cop.
class TFrmConPro : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConPro(QWidget* parent = nullptr);
    std::optional<Pessoa> Escolhido;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;

private:
    QLineEdit* EdtREMPELX;
    QLineEdit* EdtREMQUIB;
    QLineEdit* EdtNomHor;
    QLineEdit* EdtNomCop;
};

// "PESQUISAR ALUNO DE OUTRA EF": the names of students of other units already written into sessions, each once.
class TFrmConAluOutEF : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConAluOutEF(QWidget* parent = nullptr);
    std::optional<Pessoa> Escolhido;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;

private:
    QLineEdit* EdtNomAlu;
};

// The dialog of the kind (0 student, 1 teacher, 2 student of another unit), run modally; nothing when closed
// without a choice.
std::optional<Pessoa> Escolhe(int tipo, QWidget* parent);

}  // namespace quenor::consulta
