#pragma once

#include "core/admin/TAliasEditor.h"
#include "manager/ConfiguracaoPaxtor.h"

#include <QMainWindow>
#include <QString>
#include <vector>

class QToolButton;
namespace ui {
class TBaloonHint;
}

// What the workstation set-up looks for; tests point it elsewhere.
struct RequisitosEstacao {
    // The folder of the programs behind the buttons: Paxtor's own.
    QString pastaProgramas;
    // The Qt driver every program reaches the database through, and the client library it loads.
    QString driverBanco = "QPSQL";
    QString bibliotecaCliente = "libpq.so.5";
    static RequisitosEstacao Padrao();
};

// "Gerenciador de Programas PELX": one button per program of the suite, the settings, and the workstation
// set-up that runs each time the window is activated from outside the program.
class Tform_principal_paxtor : public QMainWindow {
    Q_OBJECT

public:
    explicit Tform_principal_paxtor(RequisitosEstacao requisitos = RequisitosEstacao::Padrao(),
                                    QWidget* parent = nullptr);
    ~Tform_principal_paxtor() override;

    // The workstation set-up. Never runs inside itself; once done, it runs again only when the window is
    // activated after it was left for another program: the window's return from Paxtor's own prompt and settings
    // does not count, so cancelling them never brings the prompt back in a loop. The prompt for the server shows
    // once per start of the program.
    void FormActivate();
    // "Configurações": the settings, through the access form when a password is stored.
    void btn_confClick();
    // Shows the window normal, in front and active (asked by a later start): a dialog of Paxtor's that is open
    // comes to the front with it; otherwise the set-up runs as on any activation, the prompt for the server
    // included.
    void TrazParaFrente();

    // Set once the set-up ended the program: the status it ends with.
    bool Encerrado() const { return encerrado_; }
    int CodigoSaida() const { return codigoSaida_; }

protected:
    bool event(QEvent* e) override;

private:
    struct Programa {
        QString arquivo;
        QToolButton* botao;
    };

    void montaTela();
    QToolButton* botaoPrograma(const QString& nome, const QString& titulo);
    // The steps of the set-up; one may end the program (encerra).
    void prepara();
    void verificaBibliotecaCliente();
    void formataData();
    bool verificaDriver();
    void pedeServidor();
    void gravaAlias(const QString& servidor);
    static int portaDoServidor(const QString& servidor);
    void habilitaBotoes();
    void abrePrograma(const QString& arquivo);
    void encerra(int codigo, const QString& mensagem);

    RequisitosEstacao requisitos_;
    ConfiguracaoPaxtor configuracao_;
    TAliasEditor aed;
    ui::TBaloonHint* BaloonHint1;
    std::vector<Programa> programas_;
    bool emPreparacao_ = false;
    bool emDialogo_ = false;
    bool deixada_ = false;
    bool servidorPedido_ = false;
    bool encerrado_ = false;
    int codigoSaida_ = 0;
};
