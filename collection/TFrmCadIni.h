#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace tolbrin {

// "INICIAR COBRANÇA": the folders of the remittance and return files and the bank fee of a title. Each folder
// is chosen with the platform's folder chooser and stored absolute, canonical, with a trailing "/"; it must
// exist and be writable. The save is one server call in a transaction; a failure is shown after the rollback
// and the form stays open.
class TFrmCadIni : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCadIni(QWidget* parent = nullptr);

    // The stored form of a folder, or nothing (with its message shown) when it does not exist or cannot be
    // written.
    static std::optional<QString> PastaArmazenada(const QString& pasta, const QString& qual);

    void Grava();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* grupoPasta(const QString& titulo, const QString& nome);

    QLineEdit* EdtPastaRem;
    QLineEdit* EdtPastaRet;
    QLineEdit* EdtTarifa;
};

}  // namespace tolbrin
