#pragma once

#include "reports/statistics/Estatisticas.h"
#include "reports/statistics/RelatorioEstatistica.h"

#include <QFrame>
#include <QMap>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace db {
class Query;
}

// The screen every statistic repeats: the period, the branch (always the session's: the multi-unit mode is
// never active here), the stamp, "&ATUALIZAR" and a hint panel. A statistic adds its options and its grid and
// says how it shows itself.
class TFrmEstatistica : public QWidget {
    Q_OBJECT

public:
    // The period chosen, stored form (YYYY/N).
    QString PeriodoGravado() const;
    // Shows the statistic of the chosen period and its stamp.
    void Mostra();
    // "&ATUALIZAR": the confirmation, the refresh off the interface thread, then the statistic again.
    void Atualiza();
    const QString& Codigo() const { return codigo_; }
    // The report of what the screen shows ("&IMPRIMIR", where the screen has it).
    virtual report::PageModel GeraImpressao() const { return {}; }
    // "&IMPRIMIR": the printer set-up dialog, then the print.
    void Imprime();

protected:
    TFrmEstatistica(QWidget* parent, const QString& codigo, const QString& titulo, const QString& funcao);
    // Fills the periods around the session's and shows; the last step of a statistic's constructor.
    void Inicia();
    virtual void MostraEstatistica() = 0;
    // The refresh function's arguments; the chosen period by default.
    virtual QStringList ArgumentosAtualizacao() const { return {PeriodoGravado()}; }
    // The refreshes "&ATUALIZAR" runs: the statistic's function with its arguments by default.
    virtual QList<estatisticas::Chamada> Chamadas() const { return {{funcao_, ArgumentosAtualizacao()}}; }
    // The stamp shown: the refresh of the chosen period by default.
    virtual QString Carimbo() const;
    // After a refresh that ran: the statistic again by default.
    virtual void DepoisDeAtualizar() { Mostra(); }
    QString Filial() const;
    // Adds "&IMPRIMIR" to the buttons.
    void AdicionaImprimir();
    // The report of a table with the common header and the lines under the period.
    report::PageModel Relatorio(const estatisticas::Tabela& tabela, const QStringList& linhas,
                                QPageLayout::Orientation orientacao = QPageLayout::Portrait,
                                QPageSize::PageSizeId papel = QPageSize::Letter) const;

    QLabel* LblNumPer;
    QComboBox* CbxNumPer;
    QLineEdit* EdtSglUni;
    QLineEdit* EdDatAtuEst;
    QPushButton* BtnAtuEst;
    QLabel* PanHint;
    // Where a statistic puts its options (beside the period) and its body (the grid).
    QBoxLayout* opcoes_;
    QBoxLayout* corpo_;
    QBoxLayout* botoes_;

private:
    QString codigo_;
    QString funcao_;
};

// "Idiomas": the boxes "Inglês", "Espanhol" and "Português", all checked at first.
class CaixaIdiomas : public QWidget {
    Q_OBJECT

public:
    explicit CaixaIdiomas(QWidget* parent);
    // The codes of the checked languages joined by ","; empty when none is (then only the rows without a
    // language count).
    QString Marcados() const;

signals:
    void mudou();
};

// The language condition of a statement over a table aliased E whose :Idiomas is bound to
// CaixaIdiomas::Marcados().
extern const char* const kCondicaoIdiomas;

// A panel of a totals bar, its text on the right.
QLabel* PainelTotal(QWidget* dono, const QString& nome, const QString& texto = {});

// The totals bar of a statistic ("PanTotais"): the title "Total " ("PanTitTot") and one panel per summed
// column. Clicking a grid column highlights the panel "Pan" + the column's field without its underscore; a
// column given no field only resets the bar, as showing the statistic does.
class BarraTotais : public QFrame {
public:
    BarraTotais(QWidget* dono, const QStringList& paineis);
    QLabel* Painel(int i) const { return paineis_[i]; }
    void LigaGrade(QTableWidget* grade, const QStringList& campos);
    void Reinicia();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Destaca(const QString& campo);
    void Alinha();

    QList<QLabel*> paineis_;
    QTableWidget* grade_ = nullptr;
    QMap<int, QLabel*> colunas_;
};

// A grid of fixed rows (languages, bands) and columns, read-only, named as the screen names it.
QTableWidget* GradeFixa(QWidget* dono, const QString& nome, const QStringList& linhas, const QStringList& colunas);
// Empties every cell of a grid of fixed rows and columns.
void LimpaGrade(QTableWidget* grade);
// Writes a cell of a grid of fixed rows and columns.
void Celula(QTableWidget* grade, int linha, int coluna, const QString& texto);
// The grid row of a language: 'I' 0, 'E' 1, 'P' 2, anything else (the total among them) 3.
int LinhaIdioma(const QString& codIdi);
// A grid filled from rows of texts, on the right.
void PreencheLinhas(QTableWidget* grade, const QList<QStringList>& linhas);
// A grid filled with the rows of a query, its columns as the query names them.
void PreencheGrade(QTableWidget* grade, db::Query& q);

// A statistic summed by language, course and level in a grid: its columns are computed from each rolled-up
// row; a course subtotal names its course in the hint panel.
class TFrmEstatisticaNivel : public TFrmEstatistica {
    Q_OBJECT

public:
    struct Coluna {
        QString titulo;
        std::function<QString(const estatisticas::Linha&)> texto;
        bool numero = true;
    };
    QTableWidget* Grade() const { return grade_; }
    const QList<estatisticas::Linha>& Linhas() const { return linhas_; }
    const QList<Coluna>& Colunas() const { return colunas_; }
    // The rows shown, as a report's table under its own columns (one per grid column) and headings; the
    // subtotals print as totals.
    estatisticas::Tabela TabelaNivel(QList<estatisticas::ColunaRelatorio> colunas,
                                     QList<estatisticas::Agrupamento> agrupamentos) const;

protected:
    TFrmEstatisticaNivel(QWidget* parent, const QString& codigo, const QString& titulo, const QString& funcao,
                         const QString& nomeGrade, QList<Coluna> colunas);
    // The rows of the chosen period.
    virtual QList<estatisticas::Linha> LeLinhas() = 0;
    void MostraEstatistica() override;

private:
    void AtualizaRodape(int linha);

    QTableWidget* grade_;
    QList<Coluna> colunas_;
    QList<estatisticas::Linha> linhas_;
};
