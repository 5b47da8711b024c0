#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// A panel of an operations bar used as a button: it holds its caption label, pressing lowers its bevel and
// releasing restores it; a click on the panel or its label runs the operation. The label, its child,
// follows the panel's enabling.
class PainelOperacao : public QFrame {
    Q_OBJECT

public:
    PainelOperacao(const QString& nomePainel, const QString& nomeRotulo, const QString& legenda, QWidget* pai);

    QLabel* Rotulo() const { return rotulo_; }
    void DefineLegenda(const QString& legenda);
    // Runs the operation as a click does (when enabled).
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QLabel* rotulo_;
};
