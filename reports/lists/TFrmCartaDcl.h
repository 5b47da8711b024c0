#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

// "EMITIR CARTAS / DECLARAÇÕES PADRONIZADAS": the catalogue of the standard letters, declarations and
// certificates; the one chosen is printed by another screen, which this one opens after saying what to choose
// there. A kind is offered only when the user may open that screen and it is part of the program.
class TFrmCartaDcl : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCartaDcl(QWidget* parent = nullptr);

    QPushButton* BtnConf;
    // The kind's button; its number is its tag (property "Tag").
    QRadioButton* Tipo(int tipo) const;

    void Confirma();

protected:
    bool event(QEvent* e) override;

private:
    void Habilita();

    QList<QRadioButton*> tipos_;
    int escolhido_ = -1;
    Qt::WindowStates estado_ = Qt::WindowNoState;
};
