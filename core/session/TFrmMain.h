#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
struct ItemMenu;

namespace ui {
class TBaloonHint;
}

// The MDI main window of Marvesta: the main menu, enabled by the user's access rights, the status bar with
// the server date, branch and user, and the brand picture behind the child windows.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    QMdiArea* mdiArea() const { return mdi_; }

    // The invoice item's caption follows the session's fiscal flags; without an invoice printer the
    // equipment invoice is hidden (and, without a fiscal printer either, taken off the menu). Run at creation
    // and whenever the session's parameter row is read again.
    void AjustaMenuNotaFiscal();

    // Runs what the menu item does: the window's own operations, or its registered screen opened the way
    // the registry says. Modal screens must be dialogs.
    void ExecutaItem(const QString& item);
    // Shows a screen as a child window of the area, freed when closed: one made maximised fills the area, any
    // other opens inside it, smaller than it asks when the area is smaller (down to its minimum size).
    QWidget* MostraFilha(QWidget* tela);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* criaItem(const ItemMenu& item);
    void preencheBarraStatus();
    void aplicaAcessos();
    void desabilitaSemTela(QAction* item);
    bool existeTela(const QString& item) const;
    void abreTela(const QString& item);
    void iniciaPrograma(const QString& item);

    QMdiArea* mdi_;
    QLabel* panels_[4];
    ui::TBaloonHint* BaloonHint1;
    // The open single-instance screens, by screen class.
    QHash<QString, QPointer<QWidget>> unicas_;
};
