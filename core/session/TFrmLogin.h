#pragma once

#include "core/session/SessionState.h"

#include <QDialog>
#include <QSqlRecord>
#include <memory>

namespace Ui {
class TFrmLogin;
}

// The login dialog. Its one instance stays alive for the whole run: it is the session every screen reads.
class TFrmLogin : public QDialog, public SessionState {
    Q_OBJECT

public:
    explicit TFrmLogin(QWidget* parent = nullptr);
    ~TFrmLogin() override;

    // One login attempt (OK, or Enter in the edits).
    void Autentica();
    // Copies the parameter row of QryParam into the session and reads the branch's ICMS rate.
    void CarregaParametros(const QSqlRecord& param);
    // Opens QryParam, copies it into the session and closes it; false when there is no parameter row.
    // Screens that edit the parameter row call it after a save.
    bool RecarregaParametros();
    // Makes sure TbParametros has the version column nNumVrs.
    void CriaColunaVersao();
    void LePeriodoLV();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool abreQryParam(QSqlRecord* row);
    void fecha();

    std::unique_ptr<Ui::TFrmLogin> ui;
};
