#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace db {
class QueryDataSet;
}

// "INFORMAÇÕES COMPLEMENTARES PARA IMPRESSÃO DO CONTRATO DE PRESTAÇÃO DE SERVIÇO": the teaching material (books and
// sets of the enrolment's level, several rows with Ctrl + click), the two minimum numbers of students and a remark.
// Accepted, it holds the three material lines, the numbers and the remark for the contract.
class TFrmPIContrato : public QDialog {
    Q_OBJECT

public:
    TFrmPIContrato(int codCur, int numNiv, QWidget* parent = nullptr);

    QStringList Material;  // lines 1 to 3, empty when no material was chosen
    QString NrAluEfet;
    QString NrAluMin;
    QString Observacao;

    QTableWidget* DbgMaterial;
    QLabel* LblSelecionados;
    QLineEdit* MskNrAluEfet;
    QLineEdit* MskNrAluMin;
    QPlainTextEdit* MemObs;
    QLabel* LblRestantes;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Confirma();
    void AtualizaContadores();

    struct Livro {
        QString descricao;
        QString flgCjt;
        db::Money avulso;
        db::Money conjunto;
    };
    QList<Livro> livros_;
};
