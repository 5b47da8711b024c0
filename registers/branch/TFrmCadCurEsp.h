#pragma once

#include <QDialog>

class GradeEditavel;

// "OPERAR CURSOS ESPECIAIS": the courses left out of the capture counts, kept in a grid edited in place; a
// new row takes its course from the pick list of the courses not yet special.
class TFrmCadCurEsp : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCadCurEsp(QWidget* parent = nullptr);

private:
    void Carrega();
    void Insere(int linha);
    bool Grava(int linha);
    void Exclui(int linha);
    void FormClose();

    GradeEditavel* wwDbgCurEsp;
};
