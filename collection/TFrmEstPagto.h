#pragma once

#include "platform/db/Connection.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace tolbrin {

// The instalments paid in a month, day by day, at the cash desk (write-off 1) and through the bank (3).
struct EstatisticaPagamento {
    QMap<int, std::pair<qint64, qint64>> porDia;  // day -> (cash desk, bank)
    qint64 caixa = 0;
    qint64 banco = 0;
};
EstatisticaPagamento CalculaEstatisticaPagamento(db::Connection& c, int mes, int ano);

// "ESTATÍSTICA DE FORMA DE PAGAMENTO" (EFP).
class TFrmEstPagto : public QDialog {
    Q_OBJECT

public:
    explicit TFrmEstPagto(QWidget* parent = nullptr);
    void Pesquisa();
    // The grid of days 1-10, 11-20 or 21-31 (0, 1, 2).
    QTableWidget* grade(int i) const { return grades_[i]; }

private:
    void limpa();

    QComboBox* CmbMes;
    QSpinBox* SEdtAno;
    QTableWidget* grades_[3];
    QLabel* LaQtdAluPag;
    QLabel* LaPercPagCxa;
    QLabel* LaPercPagBco;
};

}  // namespace tolbrin
