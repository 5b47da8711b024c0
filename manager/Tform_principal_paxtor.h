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
// set-up that runs each time the application is activated from outside.
class Tform_principal_paxtor : public QMainWindow {
    Q_OBJECT

public:
    explicit Tform_principal_paxtor(RequisitosEstacao requisitos = RequisitosEstacao::Padrao(),
                                    QWidget* parent = nullptr);
    ~Tform_principal_paxtor() override;

    // The workstation set-up. Never runs inside itself; once done, it runs again only after the application
    // was left and activated again, so closing Paxtor's own dialogs does not bring it back.
    void FormActivate();
    // "Configurações": the settings, through the access form when a password is stored.
    void btn_confClick();
    // Shows the window normal, in front and active (asked by a later start).
    void TrazParaFrente();

    // Set once the set-up ended the program: the status it ends with.
    bool Encerrado() const { return encerrado_; }
    int CodigoSaida() const { return codigoSaida_; }

private:
    struct Programa {
        QString arquivo;
        QToolButton* botao;
    };

    void montaTela();
    QToolButton* botaoPrograma(const QString& nome, const QString& titulo);
    void aoMudarEstadoAplicacao(Qt::ApplicationState estado);
    // The steps of the set-up; false when the program ends.
    bool prepara();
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
    bool preparadoNestaAtivacao_ = false;
    bool encerrado_ = false;
    int codigoSaida_ = 0;
};
