#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QGroupBox;
class CampoData;

// "CADASTRO AGENDA": one event of an agenda's month, written by its key (agenda, month, order number): a new
// order number that exists turns the dialog into a change of that event.
class TFrmCadAge : public QDialog {
    Q_OBJECT

public:
    // `ordem` names the event to change; none for a new one.
    TFrmCadAge(QChar agenda, const QString& nomeAgenda, int mes, std::optional<double> ordem, QWidget* parent = nullptr);

    // Leaving "Ordem Sequencial": the event of that number, when there is one, is shown to be changed.
    bool BuscaOrdem();
    // OK: the event written; false after a message, the dialog staying open.
    bool Grava();
    // False when the event to change no longer exists ("Registro não encontrado !" was shown).
    bool Encontrado() const { return encontrado_; }
    double Ordem() const;

private:
    bool Mostra(double ordem);

    QChar agenda_;
    int mes_;
    bool encontrado_ = true;
    QLineEdit* EdtOrdSeq;
    QLineEdit* EdtDatRef;
    CampoData* EdtDatRea;
    QPlainTextEdit* MemDscAss;
};
