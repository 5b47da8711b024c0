#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

// "ATIVIDADES EXTRAS": the extra activities of a course, read only.
class TFrmAtvExtra : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAtvExtra(QWidget* parent = nullptr);

    int CodCurso = 0;
    // "R" or "F": the courses listed; empty for all.
    QString TipoCurso;

    void CarregaAtividades();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* DkcCursos;
    QPlainTextEdit* DmeAtvExtra;
};
