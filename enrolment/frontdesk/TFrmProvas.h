#pragma once

#include <QDialog>

class QTableWidget;

// "PROVAS - CURSOS REGULARES": the exam scheme of one regular level, or of all of them.
class TFrmProvas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmProvas(QWidget* parent = nullptr);

    int CodCurso = 0;
    int NumNivel = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* DbgProvas;
};
