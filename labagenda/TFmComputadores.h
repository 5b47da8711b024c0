#pragma once

#include "labagenda/Agenda.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quenor {

class TFmMain;

// A computer of the register's list.
struct ComputadorCadastrado {
    int numero = 0;
    Atividades atividades;
    bool ativo = true;
};

// "CADASTRAR COMPUTADORES DO LABORATÓRIO": the branch's computers, the activities each offers and whether it is
// in use. A new computer's number is drawn when it is saved; changing or deactivating one never touches its
// sessions.
class TFmComputadores : public QWidget {
    Q_OBJECT

public:
    explicit TFmComputadores(TFmMain& principal, QWidget* parent = nullptr);

    // The list again. Throws db::DbError.
    void CarregaLista();
    // The list's row into the fields.
    void Inicializa_Campos(int linha);
    void Ativa_Botoes(int gravar, int cancelar, int novo, int excluir);
    void BbtNovClick();
    void BbtGrvClick();
    void BbtCanClick();
    void BbtExcClick();
    void BbtImpClick();
    void BbtDivClick();
    const QList<ComputadorCadastrado>& Lista() const { return lista_; }

private:
    void montaTela();
    // CarregaLista with its failure shown.
    void recarrega();
    void Limpa_Tela();
    void mudouCampo();
    Atividades marcadas() const;
    bool gravaNovo();
    bool gravaExistente();
    void depoisDeGravar();

    TFmMain& principal_;
    QList<ComputadorCadastrado> lista_;
    bool novo_ = false;
    bool preenchendo_ = false;

    QTableWidget* DbgCpd;
    QLineEdit* EdNumCpd;
    QCheckBox* ChbItn;
    QCheckBox* ChbMtm;
    QCheckBox* ChbCALL;
    QCheckBox* ChbLV;
    QRadioButton* RbAtivo;
    QRadioButton* RbInativo;
    QPushButton* BbtGrv;
    QPushButton* BbtCan;
    QPushButton* BbtNov;
    QPushButton* BbtExc;
};

}  // namespace quenor
