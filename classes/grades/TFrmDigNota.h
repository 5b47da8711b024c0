#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "INCLUIR/ALTERAR NOTA": a mark typed as its total or, for an exam, summed from its questions.
class TFrmDigNota : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigNota(QWidget* parent = nullptr);

    // Mode 0 an exam (questions), 1 a work mark. The mark typed, -1 to clear it, -2 when cancelled.
    double DigitaNota(const QString& coluna, int codAlu, int modo, bool nulo, double valor);

    QLineEdit* EdtCodAlu;
    QTableWidget* StgQuest;
    QLabel* LblTotal;
    QLineEdit* EdtTotal;
    QPushButton* PanNaoConfere;
    QPushButton* PanConfere;
    QPushButton* PanLimpar;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The questions from the first row down to the first empty one; a cell that is no number leaves the total.
    void SomaQuestoes();
    bool QuestaoAtualValida() const;
    void Confirma();
    void Limpa();
    void LimpaQuestoes();

    int modo_ = 0;
    bool limpar_ = false;
};
