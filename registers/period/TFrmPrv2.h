#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmPrv2;
}

// Second-call ("2C") and new-chance ("NC") exam dates: one date per period and exam type of the screen's mode.
// The two modes share the table and never show each other's dates.
class TFrmPrv2 : public TFrmCadastro {
    Q_OBJECT

public:
    TFrmPrv2(const QString& modo, QWidget* parent = nullptr);
    ~TFrmPrv2() override;

    const QString Modo;
    QDate DatIniPer, DatFimPer;

protected:
    bool ValidaCampos() override;
    void FormShow() override;
    void Imprime() override;
    void AposLimpar() override;

private:
    bool doModo() const;
    QString periodo() const;
    void CbxNumPerChange();
    // Moves through the table to the next (or prior) date of the mode; stays where it was without one.
    void navega(bool proximo);

    std::unique_ptr<Ui::TFrmPrv2> ui;
};
