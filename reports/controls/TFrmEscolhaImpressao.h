#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The controls' print choice: the selected item (shown read-only) or all items. OK with the selected item and
// an empty text shows `semItem` and answers Cancel.
class TFrmEscolhaImpressao : public QDialog {
    Q_OBJECT

public:
    struct Textos {
        QString titulo, rotulo, selecionado, todos, semItem;
    };
    TFrmEscolhaImpressao(const Textos& textos, const QString& item, QWidget* parent = nullptr);

    QLineEdit* EdtItem;
    QRadioButton* RbtSelecionado;
    QRadioButton* RbtTodos;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

    bool Todos() const;

private:
    void Confirma();

    QString semItem_;
};
