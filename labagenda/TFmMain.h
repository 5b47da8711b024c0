#pragma once

#include <QMainWindow>
#include <QPointer>

struct SessionState;
class QLabel;
class QMdiArea;
namespace db {
class Connection;
}
namespace ui {
class TBaloonHint;
}

namespace quenor {

class TFmAgenda;
class TFmComputadores;
class TFmHorarios;

// Quenor's MDI main window: the menu of the laboratory's screens (no item depends on a right: MitQuenor opened
// the program), the status bar with today's date, the branch and the user.
class TFmMain : public QMainWindow {
    Q_OBJECT

public:
    TFmMain(SessionState& sessao, db::Connection& conexao, QWidget* parent = nullptr);
    ~TFmMain() override;

    const QString& SglUni() const;
    db::Connection& Conexao() const { return conexao_; }
    QMdiArea* Mdi() const { return mdi_; }

    void MComputadoresClick();
    void MHorariosClick();
    void MAgendaClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void montaMenu();
    void montaBarraStatus();
    void mostraNaMdi(QWidget* tela);

    SessionState& sessao_;
    db::Connection& conexao_;
    QMdiArea* mdi_;
    ui::TBaloonHint* BaloonHint1;
    QPointer<TFmComputadores> computadores_;
    QPointer<TFmHorarios> horarios_;
    QPointer<TFmAgenda> agenda_;
};

}  // namespace quenor
