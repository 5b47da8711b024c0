#pragma once

#include "core/data/TDmOpePeriodo.h"
#include "platform/report/PageModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class QWidget;

// "Comprovante de Pré-Matrícula": the enrolment receipt printed for the student. Mode "FM" is the enrolment
// record of every "PM", "MP" and "MD" enrolment of a period and of the Lirvane line; mode "PreMat" the receipt
// of one pre-enrolment. One block per status and class, with its due dates collected from the instalments.
// Mode "PMC" holds the receipts of collective pre-enrolments, one per student: the new class with the plans of
// its period, their instalment and due dates, and the branch's promotional message.
class TFrmImCmpPre {
public:
    enum class Modo { FM, PreMat, PMC };
    explicit TFrmImCmpPre(Modo modo) : modo_(modo) {}

    // Reads the rows; false when there is nothing to print.
    bool CarregaFM(const QString& numPer, int codAlu);
    bool CarregaPreMat(const TDmOpePeriodo::ChaveMatricula& k);
    // Adds the receipt of a collective pre-enrolment (its destination row), priced for the price group given,
    // with the origin class's code; false when that row is not there.
    bool AdicionaPMC(const TDmOpePeriodo::ChaveMatricula& destino, int codGrupo, const QString& turmaAtual);

    report::PageModel Renderiza() const;
    // The printer set-up dialog, then the printer (nothing when it is cancelled).
    void Imprime(QWidget* pai) const;

    // "Após o vencimento, há incidência de ..." for a period's fine, interest and days; empty with neither.
    static QString TextoMulta(double perMul, double perJurMor, int numDiaAtr);

private:
    bool Carrega(const QString& sql, const QList<QPair<QString, QVariant>>& parametros);

    Modo modo_;
    QStringList colunas_;
    QList<QVariantList> linhas_;
};
