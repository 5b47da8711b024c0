#pragma once

#include "core/session/SessionState.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFrmLogin;
}

class TFrmLoginSatelite;

// What each program beside Marvesta (Tolbrin, Quenor, Sirnel) gives the one login they share.
struct RegrasLogin {
    // What the program makes of the branch's parameter row once the user passed.
    enum class Parametros {
        Carregados,  // read: the login succeeds
        Repetir,     // checked again by a new attempt that keeps the connection (a first-run dialog's OK)
        Encerra,     // the login ends without success
    };
    // Which failures count towards the attempt that ends the program.
    enum class Contagem {
        Confirmacoes,     // every confirmation, a refusal of the server's included
        FalhasDeUsuario,  // only the user checks that found no user
    };

    QString titulo;
    QString bancoInvalido;    // the server refused the name or the password
    QString sistemaInvalido;  // the login has no user row
    QString inativo;          // the user is inactive: the program ends
    QString direito;          // Nom_Obj of the right the program requires
    QString funcaoDireito;    // and its Dsc_Fun, when not empty
    QString semDireito;
    bool semDireitoEncerra = true;  // false: the connection closes and the dialog stays for another attempt
    int tentativas = 3;
    Contagem contagem = Contagem::Confirmacoes;
    bool parametrosAntesDoDireito = false;
    // Reads the parameter row once the user was found; without it nothing is read.
    std::function<Parametros(TFrmLoginSatelite&)> parametros;
};

// The login of the satellite programs. Its one instance stays alive for the run: it is the program's session
// and its connection is App's DtbRADEZE. A failed attempt closes its connection.
class TFrmLoginSatelite : public QDialog, public SessionState {
    Q_OBJECT

public:
    explicit TFrmLoginSatelite(RegrasLogin regras, QWidget* parent = nullptr);
    ~TFrmLoginSatelite() override;

    // One login attempt (OK, Enter in the user edit, Enter in the password edit with a user name).
    void Autentica();
    const RegrasLogin& regras() const { return regras_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool verificaUsuario(const QString& usuario, const QString& senha);
    bool temDireito();
    // Runs the program's reading of the parameter row; false when the attempt ended there.
    bool carregaParametros();
    void fecha();

    RegrasLogin regras_;
    std::unique_ptr<Ui::TFrmLogin> ui;
    int falhasDeUsuario_ = 0;
};
