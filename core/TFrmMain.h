/*
 * Declares the main window, which keeps pointers to its MDI area and its status bar panels.
 */
#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;

// The MDI main window of Marvesta.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void preencheBarraStatus();

    QMdiArea* mdi_;
    // Filled by the constructor; preencheBarraStatus writes to 1, 2 and 3.
    QLabel* panels_[4];
};
