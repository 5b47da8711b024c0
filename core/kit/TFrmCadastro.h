#pragma once

#include "core/kit/MensagensErro.h"
#include "core/kit/TDBInterFace.h"
#include "platform/db/DataSetModel.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class TableDataSet;
}

// The data navigator of the register screens: prior and next on the bound table.
class TDbNavegador : public QWidget {
    Q_OBJECT

public:
    explicit TDbNavegador(QWidget* parent = nullptr);
    // The buttons' hints: previous and next record.
    void setDicas(const QString& anterior, const QString& proximo);
    QToolButton* anterior() const { return prior_; }
    QToolButton* proximo() const { return next_; }

signals:
    void anteriorClicado();
    void proximoClicado();

private:
    QToolButton* prior_;
    QToolButton* next_;
};

// The shape every register screen shares: a key edit and data controls bound to one table by a TDBInterFace,
// a read-only grid on the same table that follows its cursor, and the bar GRAVAR, EXCLUIR, NOVO, IMPRIMIR,
// navigator and CANCELAR whose states follow what the screen shows. A screen lays its controls out in
// areaDados() (its .ui form), describes its table and lists in configura(), and overrides the few steps it
// adds or changes. Each window owns its table, so two windows of one register never share a cursor.
//
// Nothing waits on a person inside a transaction. GRAVAR checks first (ValidaCampos, the required fields, the
// typed values against their fields), then draws the key and writes inside one transaction (the binding's
// save and GravaComplementos), and shows a failure after the rollback. EXCLUIR checks first (ValidaExclusao,
// the delete guard UsosDoRegistro, "Confirma a Exclusão ?"), then deletes inside one transaction
// (AntesDeExcluir and the binding's delete). Failures reach the user through MensagensErro.
//
// Line edits whose dynamic property "maiusculas" is true turn what is typed into upper case.
class TFrmCadastro : public QWidget {
    Q_OBJECT

public:
    // When the key search runs: as the key is typed, or when the key edit is left by any means (for the bar, a
    // key that names another stored record is shown, one that names none stays typed).
    enum class Busca { AoAlterar, AoSair };

    struct Configuracao {
        QString tabela;
        // Order of the table and of its grid; empty for the primary key.
        QString camposIndice;
        QString nomeBinding;
        QStringList chaves;
        // The edit the key is typed into when it is not the bound key edit (a period typed in its shown form into
        // a mask, the bound edit hidden): the search watches it, and TransfereChave copies it into the bound key.
        QString chaveDigitada;
        QStringList janelas;
        QStringList obrigatorios;
        Busca busca = Busca::AoAlterar;
        // The screen's check of a typed key (e.g. an integer); shows its own message.
        std::function<bool(QLineEdit*)> validaChave;
        // GRAVAR, EXCLUIR and NOVO also need the group's write permission.
        bool exigePermissao = true;
        // A generated key: the name of its sequence. A key that names no record takes the next number when saved.
        QString sequencia;
        // CANCELAR shows the record under the table's cursor again, and the first record only without one.
        bool cancelaNoCorrente = false;
        QString grade;
        QList<db::DataSetModel::Column> colunas;
        QString dicaGravar, dicaExcluir, dicaLimpar, dicaImprimir, dicaCancelar;
        QString dicaAnterior, dicaProximo;
    };

    // The states of the bar, in the order GRAVAR, CANCELAR, navigator, IMPRIMIR, NOVO, EXCLUIR; 0 disables, 1
    // enables, 2 leaves as it is.
    struct Estado {
        int gravar, cancelar, navega, imprimir, novo, excluir;
    };
    static constexpr Estado kMostrado{0, 0, 1, 1, 1, 1};
    static constexpr Estado kSemRegistro{0, 1, 0, 1, 0, 0};
    static constexpr Estado kAlterado{1, 1, 0, 1, 0, 0};
    static constexpr Estado kMantem{2, 2, 2, 2, 2, 2};

    ~TFrmCadastro() override;

    void HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir);
    void HabilitaBotoes(const Estado& e) { HabilitaBotoes(e.gravar, e.cancelar, e.navega, e.imprimir, e.novo, e.excluir); }
    // Shows the record the mode positions; the record-shown state when found, else the no-record state.
    void MostraRegistro(TDBInterFace::TMode modo);
    // A data control changed: GRAVAR and CANCELAR become available, unless the screen itself is changing it.
    void MarcaAlteracao();

    db::TableDataSet& tabela() const { return *tabela_; }
    TDBInterFace& binding() const { return *binding_; }
    QLineEdit* chave() const { return chave_; }

    // True while the screen itself changes the controls, so that their change handlers keep quiet.
    bool Navegando = false;

protected:
    explicit TFrmCadastro(QWidget* parent = nullptr);

    // Where the screen's own controls go; the bar stays below them.
    QWidget* areaDados() const { return areaDados_; }
    // Called once by the screen's constructor, after its controls exist.
    void configura(const Configuracao& c);

    // The screen's own checks before a save, before any transaction (each shows its message and focuses its
    // field); false stops the save.
    virtual bool ValidaCampos() { return true; }
    // After a record was shown: the screen formats what the binding copied (amounts, dates).
    virtual void FormataExibicao() {}
    // Inside the save's transaction, after the binding wrote the record: the screen's own statements. Shows
    // nothing: throwing db::DbError rolls the save back and its message is shown after the rollback.
    virtual void GravaComplementos() {}
    // After a committed save.
    virtual void AposGravar() {}
    // Before the confirmation and before any transaction: the screen's own checks of a delete (each shows
    // its message); false stops the delete.
    virtual bool ValidaExclusao() { return true; }
    // The tables whose rows use the shown record, checked before the confirmation: a record in use is not
    // deleted and the message names the screens that use it. By default the server's delete guard.
    virtual QStringList UsosDoRegistro();
    // Inside the delete's transaction, before the binding deletes: the screen's own statements (rows that go
    // with the record). Shows nothing: false rolls back silently, db::DbError rolls back with its message.
    virtual bool AntesDeExcluir() { return true; }
    // After the delete, whatever its outcome.
    virtual void AposExcluir(bool /*excluido*/) {}
    // After NOVO cleared the controls.
    virtual void AposLimpar() {}
    // Copies what the controls that choose the key show into the bound key edits, before every search and before
    // the bar acts; false when the typed key is not valid (its message shown). The bound key edits themselves
    // need nothing.
    virtual bool TransfereChave() { return true; }
    // Whether the bar may act on what the screen shows: false when the key the controls show names another
    // stored record than the one shown, which is then shown instead (GRAVAR may still save a typed key that
    // names none). A screen that deletes or saves by itself asks it first.
    bool ChaveConfere(bool gravando);
    // The same for another binding of the screen (a page of its own): mostra searches its typed key.
    static bool ChaveConfere(TDBInterFace& binding, db::TableDataSet& tabela, bool gravando,
                             const std::function<void()>& mostra);
    // The print handler: the screen's report.
    virtual void Imprime() {}
    // The state of the bar when the form is shown over an empty table.
    virtual Estado EstadoTabelaVazia() const;

    // The handlers of the pattern; screens that depart from a step override it.
    virtual void FormShow();
    virtual void BuscaChave();
    virtual void BtnGravarClick();
    virtual void BtnExcluirClick();
    virtual void BtnLimparClick();
    virtual void BtnCancelarClick();
    virtual void BtnImprimirClick();
    virtual void DbnNavegaClick();
    virtual void FormClose();

    // A button of the screen's own, enabled, in a raised panel of the bar after CANCELAR.
    QPushButton* botaoNaBarra(const QString& painel, const QString& nome, const QString& texto);

    // Shows a failure through the error path; call it after the rollback.
    void MostraErro(const std::exception& e, erros::Operacao op = erros::Operacao::Gravacao) const;

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* BtnGravar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLimpar;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;
    TDbNavegador* DbnNavega;

private:
    void mostraDepois(bool encontrado);
    void exibe(TDBInterFace::TMode modo);
    bool podeGravar() const;
    void sincronizaGrade();
    void gradeMovida(int linha);
    void ligaAlteracoes();
    void reportaErro(const std::exception& e) const { MostraErro(e); }
    void desfazGravacao(const QString& digitada, bool escreveu);
    // The checks and the question of EXCLUIR, before its transaction.
    bool podeExcluir();
    QPushButton* botao(QFrame* barra, const QString& painel, const QString& nome, const QString& texto);

    Configuracao config_;
    QWidget* areaDados_;
    QFrame* PanBarra;
    db::TableDataSet* tabela_ = nullptr;
    TDBInterFace* binding_ = nullptr;
    QLineEdit* chave_ = nullptr;
    // Where the key is typed: chave_ unless the configuration names another edit.
    QLineEdit* digitada_ = nullptr;
    QTableView* grade_ = nullptr;
    db::DataSetModel* modelo_ = nullptr;
    bool mostrado_ = false;
    bool sincronizando_ = false;
};
