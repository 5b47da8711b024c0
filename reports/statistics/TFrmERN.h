#pragma once

#include "reports/statistics/TFrmEstatistica.h"

#include <QDialog>

class QListWidget;

// "ERN - ESTATÍSTICA DE REMATRÍCULA POR NÍVEL": per active level of the regular courses not excluded by the
// branch, the results of the level before it in the previous periods and the re-enrolments into it.
class TFrmERN : public TFrmEstatisticaNivel {
    Q_OBJECT

public:
    explicit TFrmERN(QWidget* parent = nullptr);
    // The previous periods of a chosen one (shown form): "3/2004" for 1/2005, "3/2004, 1/2005" for 2/2005,
    // "2/2005" for 3/2005; empty otherwise.
    static QString PeriodosAnterioresERN(const QString& periodoMostrado);
    // Opens the levels to exclude, then shows again.
    void AbreNiveisExcluidos();
    report::PageModel GeraImpressao() const override;

protected:
    QList<estatisticas::Linha> LeLinhas() override;

private:
    QLineEdit* EdtPerAnt;
};

// "NIVEIS A EXCLUIR/INCLUIR DA ESTATÍSTICA ERN": moves levels between the included and the excluded of the
// session's branch, a selection in one transaction, by the arrow buttons or by dragging it to the other list.
class TFrmNivExcERN : public QDialog {
    Q_OBJECT

public:
    explicit TFrmNivExcERN(QWidget* parent = nullptr);
    void ExcluiSelecionados();
    void IncluiSelecionados();

private:
    void Carrega();
    // Runs the statement over the ranks selected in the list; both lists are read again, after a failure too.
    void Move(QListWidget* origem, const QString& sql);

    QListWidget* LbxNivInc;
    QListWidget* LbxNivExc;
    QPushButton* BtnDelNiv;
    QPushButton* BtnInsNiv;
    QLabel* PanNiveis;
};
