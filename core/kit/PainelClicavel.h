#pragma once

#include <QFrame>

class QLabel;

// A raised panel with its captions that acts as a button: pressed it sinks, and a click on the panel or on
// any of its labels runs its operation. Enabling the panel enables its labels with it.
class PainelClicavel : public QFrame {
    Q_OBJECT

public:
    // The panel's own name and, for each caption, the label's name and text.
    PainelClicavel(const QString& nome, const QList<QPair<QString, QString>>& rotulos, QWidget* parent = nullptr);

    QLabel* rotulo(int i) const { return rotulos_.at(i); }
    void setHabilitado(bool on);
    // Runs the operation as a click would, when enabled.
    void click();

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<QLabel*> rotulos_;
};
