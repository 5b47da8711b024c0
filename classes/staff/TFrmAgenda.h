#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;
class QTableView;
namespace db {
class QueryDataSet;
}

// The secretary's and the director's agendas, month by month. The director's needs the right "BtAgdDir".
class TFrmAgenda : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAgenda(QWidget* parent = nullptr);

    // A month (1 to 12) or an agenda ('S', 'D') chosen: the list and the buttons follow.
    void EscolheMes(int mes);
    void EscolheAgenda(QChar agenda);
    void Novo();
    void Altera();
    void Exclui();
    void MudaAno();
    void Imprime();
    QString NomeAgenda() const { return agenda_ == 'S' ? QStringLiteral("SECRETARIA") : QStringLiteral("DIRETOR"); }
    QString Titulo() const;

private:
    void Abre();
    // The data set on the grid's current event; false without one.
    bool NoEventoAtual();
    void MostraAssunto();

    QButtonGroup* meses_;
    QPushButton* BtnSec;
    QPushButton* BtnDir;
    QTableView* wwDbgAgenda;
    db::QueryDataSet* wwTbAgenda;
    QPushButton* BtnNovo;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;
    QPushButton* BtnMudaAno;
    int mes_ = 1;
    QChar agenda_ = 'S';
};
