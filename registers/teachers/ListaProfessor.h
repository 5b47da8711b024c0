#pragma once

#include <QGroupBox>
#include <QVariantMap>
#include <functional>

namespace db {
class DataSetModel;
class QueryDataSet;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// One list of a teacher, edited on a page of his register: a read-only grid of his rows, the editors of the
// row chosen in it, and NOVO, GRAVAR, EXCLUIR and CANCELAR of the list. Checks run before the row's
// transaction; a new row's code is drawn from its counter inside it; a change or a delete names the stored
// row by the key it was read with, never by what was typed.
class ListaProfessor : public QGroupBox {
    Q_OBJECT

public:
    enum class Tipo { Texto, Inteiro, Data, Hora, Escolha };

    struct Campo {
        // The editor's object name, and the column title that also names it in "Falta digitar <rotulo>!".
        QString objeto;
        QString rotulo;
        // The stored column; for a choice, the columns its item's values go to, in order.
        QStringList colunas;
        Tipo tipo = Tipo::Texto;
        int tamanho = 0;
        bool obrigatorio = true;
        bool maiusculas = true;
        // Replaces "Falta digitar <rotulo>!"; a date's message when its text is no date.
        QString mensagem;
        // A choice: its items, the values first and the text shown last (parameter :Cod_Pro); the grid shows
        // the field named by exibe.
        QString sqlEscolha;
        QString exibe;
    };

    struct Definicao {
        QString nome;
        QString grade;
        QString titulo;
        QString tabela;
        // The teacher's rows (parameter :Cod_Pro and those of parametros), with every column of chave and of
        // the fields.
        QString sql;
        // The columns besides Cod_Pro that name a stored row.
        QStringList chave;
        // A key column whose new value is the next number of the counter of its name.
        QString sequencia;
        QList<Campo> campos;
        // Parameters of sql besides :Cod_Pro, and columns a new row takes besides Cod_Pro.
        std::function<QVariantMap()> parametros;
        std::function<QVariantMap()> fixos;
        // The list's own check after the fields' (it shows its message); the stored key of the row being
        // changed, empty for a new row.
        std::function<bool(ListaProfessor&, const QVariantMap& chaveAnterior)> verifica;
    };

    ListaProfessor(Definicao definicao, QWidget* parent);

    // Shows the teacher's rows (0 for none) and refreshes the choices; editing needs the write permission.
    void abre(int codPro, bool podeGravar);
    void fecha();

    QLineEdit* edit(const QString& objeto) const;
    int codPro() const { return codPro_; }

signals:
    // A row was written or deleted.
    void alterada();

private:
    QWidget* criaEditor(const Campo& c);
    QVariantMap parametros() const;
    void preencheEscolhas();
    void mostraLinha();
    void limpa();
    void habilita();
    bool valida();
    QVariantList valores(int campo) const;
    void grava();
    void exclui();
    void releia(const QVariantMap& chave);

    Definicao def_;
    int codPro_ = 0;
    bool podeGravar_ = false;
    bool inserindo_ = false;
    QVariantMap chaveAtual_;
    db::QueryDataSet* dados_;
    db::DataSetModel* modelo_;
    QTableView* grade_;
    QList<QWidget*> editores_;
    QPushButton *BtnNovo_, *BtnGravar_, *BtnExcluir_, *BtnCancelar_;
};
