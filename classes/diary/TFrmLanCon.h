#pragma once

#include "classes/diary/FichaChamada.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

// "LANÇAR CONCEITOS": a concept letter for each student of the class, stored in the enrolment.
class TFrmLanCon : public QDialog {
    Q_OBJECT

public:
    TFrmLanCon(QWidget* owner, const fch::Turma& turma);
    // The current student's concept set to the item chosen ("-" included); the list reloaded on him.
    void EscolheConceito(const QString& conceito);

    QTableWidget* wwDBGrid1;
    QComboBox* wwDBComboBox1;

private:
    void Carrega(int codAlu);

    fch::Turma turma_;
    QList<fch::Aluno> alunos_;
};
