#pragma once

#include "core/data/Listas.h"

#include <QObject>
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QSpinBox;
class QWidget;

// Pieces the audit and list screens share.
namespace listas {

// The year spin (`AnoSpin`) with its label, added to the line.
QSpinBox* SpinAno(QWidget* tela, QHBoxLayout* linha, const QString& rotulo);

// The buttons "FF", "HE" and "FI" that open a listed student's records, each modally; FI with the caller tag
// "FCA" and the hint its screen gives. The FF gets the screen's own selection list and period.
class FichasAluno : public QObject {
    Q_OBJECT

public:
    struct Aluno {
        int Cod_Alu = 0;
        QString Nom_Alu;
    };

    FichasAluno(QWidget* tela, std::function<Aluno()> atual, std::function<QString()> periodo, const QString& dicaFI);

    QPushButton* BtnFF;
    QPushButton* BtnHE;
    QPushButton* BtnFI;

    void AbreFF();
    void AbreHE();
    void AbreFI();

private:
    QWidget* tela_;
    std::function<Aluno()> atual_;
    std::function<QString()> periodo_;
    TListFF listaFF_;
};

}  // namespace listas
