#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;

namespace ui {
class TBaloonHint;
}

namespace tolbrin {

// Tolbrin's MDI main window: the menu, each item enabled by the access right of its component name (the
// submenus of remittance and return too), the status bar (hint, server date, branch, user) and the balloon hint
// of Tolbrin's build. An item whose screen this build lacks stays disabled.
class TFrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    ui::TBaloonHint* BaloonHint1;
    // The status bar's first panel: the current hint, and the generation's progress.
    QLabel* painel(int i) const { return panels_[i]; }

private:
    struct Item;
    QAction* criaItem(const Item& item);
    void preencheBarraStatus();
    void aplicaAcessos();

    QMdiArea* mdi_;
    QLabel* panels_[4];
};

}  // namespace tolbrin
