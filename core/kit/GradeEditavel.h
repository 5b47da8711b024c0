#pragma once

#include <QTableWidget>
#include <QVariantList>
#include <functional>

// A grid edited in place, row by row, over rows the screen reads and writes itself. The keys are those of the
// registers' grids: Down on the last row (or in an empty grid) opens a new row, Up or Down posts the row being
// edited, Ctrl+Del deletes the current row (or abandons a new one), Esc abandons the changes. A row being
// edited is either the new row or a stored row one of whose cells the user changed.
class GradeEditavel : public QTableWidget {
    Q_OBJECT

public:
    struct Acoes {
        // A row was appended for a new record: the screen puts its editors in it.
        std::function<void(int linha)> insere;
        // Posts the edited row; false keeps it being edited (the screen showed why).
        std::function<bool(int linha, bool nova)> grava;
        // Deletes the stored row; the grid is reloaded afterwards.
        std::function<void(int linha)> exclui;
        // Reads the rows again (after a post, a delete or an abandon).
        std::function<void()> recarrega;
    };

    explicit GradeEditavel(QWidget* parent = nullptr);
    void setAcoes(Acoes acoes) { acoes_ = std::move(acoes); }

    // The row being edited, or -1.
    int linhaEditada() const { return editada_; }
    bool linhaNova() const { return nova_; }
    // Empties the grid and ends any edit; the screen then appends its rows.
    void limpa();
    // A cell editor of the new row: its keys drive the grid as the grid's own do.
    void poeEditor(int linha, int coluna, QWidget* editor);
    // Posts the row being edited, as Up or Down does; true when nothing is left unposted.
    bool gravaEdicao();
    // Abandons the row being edited and reads the rows again.
    void abandona();
    // Reads the rows again through the screen, as the grid's own loading (no edit begins).
    void recarrega();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handles a key of the grid or of an editor; false when the key is not one of the grid's.
    bool tecla(QKeyEvent* event);
    void fechaEditor();

    Acoes acoes_;
    int editada_ = -1;
    bool nova_ = false;
    bool carregando_ = false;
};
