#pragma once

#include "core/kit/TDBInterFace.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QListWidget;

namespace db {
class QueryDataSet;
class TableDataSet;
}

namespace Ui {
class TFrmAcessos;
}

// The access register: the user groups, the users (each also a login of the server) and the functions each
// group may use. Each tab shows only to groups that hold the right named after it. Users are read without
// their password, which no screen shows: an existing user's password edit starts empty, and left empty it
// keeps the password. Every write is a call of the server's administration functions on the user's own
// connection, which check the caller's rights themselves: creating, changing and deleting a user or a group
// (one call inside the save's transaction), granting and removing the functions chosen for a group (one
// transaction for them all).
class TFrmAcessos : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAcessos(QWidget* parent = nullptr);
    ~TFrmAcessos() override;

    // Applies the group's rights to the tabs and opens the first one left; without any, says so and closes
    // the window. Runs when the window is first shown.
    void Inicia();

    // The states of the bar in the order GRAVAR, CANCELAR, EXCLUIR, NOVO, IMPRIMIR, navigator, PESQUISAR; 0
    // disables, 1 enables, 2 leaves as it is.
    void HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navega, int pesquisa);
    // A data control changed: GRAVAR and CANCELAR become available, unless the screen itself is changing it.
    void MarcaAlteracao();

    // True while the screen itself changes the controls, so that their change handlers keep quiet.
    bool Navegando = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Aba { Grupos, Usuarios, Acessos };
    Aba abaAtual() const;
    void AbaAlterada();
    void abreGrupos();
    void abreUsuarios();
    void abreAcessos();

    // Showing a record of the groups or users tab; false when there was none to show.
    bool mostraGrupo(TDBInterFace::TMode modo);
    bool mostraUsuario(TDBInterFace::TMode modo);
    bool mostraUsuarioPorCodigo(int codUsu);
    void aposMostrar(bool encontrado);
    bool podeExcluirMostrado() const;

    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();
    void BtnPesquisarClick();
    void BtnPesqProfessorClick();
    void navega(bool proximo);
    // Whether the required fields but `dispensado` are filled; says which is not.
    bool camposPreenchidos(TDBInterFace* dbi, const QStringList& todos, const QString& dispensado);
    bool gravaGrupo();
    bool gravaUsuario();
    bool excluiGrupo();
    bool excluiUsuario();

    void sincronizaCombo(QComboBox* combo, const QString& valor);
    void ChbProfessorClick();

    void DkcGrpUsu1Change();
    void carregaListas();
    void atualizaBotoesAcessos();
    void concede();
    void remove();
    // Calls the server function `chamada` for the chosen group and each function selected in the list, in one
    // transaction.
    void alteraAcessos(QListWidget* selecionados, const QString& chamada);

    void reportaErro(const std::exception& e) const;

    std::unique_ptr<Ui::TFrmAcessos> ui;
    db::TableDataSet* TbGrpUsu;
    db::QueryDataSet* QryUsuarios;
    TDBInterFace* DbiGrpUsu;
    TDBInterFace* DbiAcessos;
    bool iniciado_ = false;
    // The list a drag started from: the one last pressed.
    QListWidget* origemArraste_ = nullptr;
};
