#pragma once

#include "classes/grades/Certificados.h"

#include <QDialog>

class QLabel;
class QRadioButton;

// "SELEÇÃO PARA IMPRESSÃO DE CERTIFICADO": the selected student or every approved one, and the type; a type
// without a template is disabled.
class TFrmPIDiplom : public QDialog {
    Q_OBJECT

public:
    TFrmPIDiplom(const QString& aluno, const QStringList& arquivos, QWidget* parent = nullptr);

    bool Todos() const;
    certificado::Tipo TipoEscolhido() const;

    QLabel* LblAluno;
    QRadioButton* RbtAlunoSelecionado;
    QRadioButton* RbtTodos;
    QRadioButton* RbtPromocaoMld;
    QRadioButton* RbtPromocaoSemMld;
    QRadioButton* RbtConclusaoMld;
    QRadioButton* RbtConclusaoSemMld;

private:
    void Confirma();
};
