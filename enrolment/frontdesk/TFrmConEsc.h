#pragma once

#include "core/kit/TFrmPesquisa.h"

class QLineEdit;

// The district look-up of the school search: every district by name, none chosen at first; Delete clears it.
class TDkcBairros : public QComboBox {
    Q_OBJECT

public:
    explicit TDkcBairros(QWidget* parent);
    void carrega();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// "PESQUISAR ESCOLAS": schools whose name and district contain the typed texts; the choice hands back the
// school's code, name and district.
// Registered as "TFrmConEsc" so that other areas open it; they read the choice from its properties.
class TFrmConEsc : public TFrmPesquisa {
    Q_OBJECT
    Q_PROPERTY(int CodEsc MEMBER CodEsc)
    Q_PROPERTY(QString NomEsc MEMBER NomEsc)
    Q_PROPERTY(QString DscBai MEMBER DscBai)

public:
    explicit TFrmConEsc(QWidget* parent = nullptr);

    int CodEsc = 0;
    QString NomEsc;
    QString DscBai;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;

private:
    QLineEdit* EdtNomEsc;
    TDkcBairros* DkcBairro;
};
