#pragma once

#include <QDialog>
#include <functional>

class QTableWidget;
class QLineEdit;
class QPlainTextEdit;

namespace tolbrin {

struct ListaConsulta;

// A list of the remittances or of the returns with buttons that print on the current row; a button does nothing
// while the list is empty.
class TFrmConsultaCobranca : public QDialog {
    Q_OBJECT

public:
    QTableWidget* grade() const { return wwDBGrid1; }

protected:
    TFrmConsultaCobranca(const QString& nome, const QString& titulo, QWidget* parent);
    // Fills the grid (on show).
    void carrega(const ListaConsulta& lista);
    // A button acting on the current row's texts.
    void botao(const QString& nome, const QString& texto, std::function<void(const QStringList&)> acao);

private:
    QTableWidget* wwDBGrid1;
    QLayout* botoes_;
};

// "CONSULTAR REMESSA DE COBRANÇA".
class TFrmConsRem : public TFrmConsultaCobranca {
    Q_OBJECT

public:
    explicit TFrmConsRem(QWidget* parent = nullptr);
};

// "CONSULTAR RETORNO DE COBRANÇA".
class TFrmConsRet : public TFrmConsultaCobranca {
    Q_OBJECT

public:
    explicit TFrmConsRet(QWidget* parent = nullptr);
};

// "PESQUISA POR NÚMERO DE DOCUMENTO": where an instalment's document travelled.
class TFrmPesqDoc : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPesqDoc(QWidget* parent = nullptr);
    void Pesquisa();

private:
    QLineEdit* EdtDoc;
    QPlainTextEdit* MmoResult;
};

}  // namespace tolbrin
