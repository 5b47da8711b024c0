#pragma once

#include "core/session/SessionState.h"

#include <QDialog>
#include <QSqlRecord>
#include <memory>

namespace Ui {
class TFrmLogin;
}

// The login dialog. It starts the program's session afresh and fills it (App::session); while it lives, it is
// the reading of the parameter row that screens which change the row ask App for.
class TFrmLogin : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLogin(QWidget* parent = nullptr);
    ~TFrmLogin() override;

    // One login attempt (OK, or Enter in the edits).
    void Autentica();
    // Copies the parameter row of QryParam into the session and reads the branch's ICMS rate.
    void CarregaParametros(const QSqlRecord& param);
    // Makes sure TbParametros has the version column nNumVrs.
    void CriaColunaVersao();
    void LePeriodoLV();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool abreQryParam(QSqlRecord* row);
    // Opens QryParam, copies it into the session and closes it; false when there is no parameter row.
    bool RecarregaParametros();
    void fecha();

    SessionState& sessao_;
    std::unique_ptr<Ui::TFrmLogin> ui;
};
