#pragma once

#include "labels/PesquisaAlunos.h"
#include "labels/TDm.h"
#include "platform/report/PageModel.h"

#include <QMainWindow>
#include <memory>
#include <optional>

struct SessionState;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
}
namespace ui {
class TBaloonHint;
}

// Sirnel's main window: the search criteria, the students found, the list and the labels.
class TFmMain : public QMainWindow {
    Q_OBJECT

public:
    TFmMain(SessionState& sessao, db::Connection& conexao, QWidget* parent = nullptr);
    ~TFmMain() override;

    // What the window does once the user is logged in: the look-up lists, the periods around the current one
    // (the current selected) and the classes of that period. Throws db::DbError.
    void Prepara();

    void BbtPesqClick();
    void BbtRelClick();
    void BbtEtiqClick();
    // The list "RELATÓRIO" prints: the last search's students by name. Throws db::DbError.
    report::PageModel RelatorioAlunos();

    // The criteria of the last search, which the list and the labels print.
    const std::optional<CriteriosPesquisa>& Pesquisa() const { return pesquisa_; }
    TDm& Dm() { return dm_; }
    const SessionState& Sessao() const { return sessao_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    QWidget* montaCriterios();
    void preencheLista(QComboBox* lista, const std::vector<TDm::Item>& itens);
    void recarregaTurmas();
    QString situacaoEscolhida() const;
    QVariantList escolha(QComboBox* lista) const;

    SessionState& sessao_;
    TDm dm_;
    std::optional<CriteriosPesquisa> pesquisa_;

    QButtonGroup* RgFlgMat;
    QComboBox* CbxPeriodo;
    QLineEdit* MedIdade;
    QComboBox* DbcIdi;
    QComboBox* DbcCur;
    QComboBox* DbcNiv;
    QComboBox* DblcTur;
    QTableView* DBGrid1;
    QLabel* LbRecCount;
    db::DataSetModel* modelo_;
    ui::TBaloonHint* BaloonHint1;
};
