#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// What the cash desk and the stock reach of the document emission. The fiscal area fills it in at start-up;
// a member left empty emits nothing (the documents stay to be emitted later from the documents of the CCF).
struct ServicoEmissao {
    // What the operation knows of its document before the kind is chosen; a value not given stays empty or 0.
    struct Documento {
        db::Money TotProdutos;
        db::Money TotServicos;
        QString EntSai;
    };

    // The document-kind dialog "EMISSÃO DE COMPROVANTE", modally: "NF", "RC", or empty when nothing is to be
    // emitted. Branches with neither invoices nor a fiscal printer get "RC" without a dialog.
    std::function<QString(QWidget* dono, const Documento& doc)> EscolheTipoDoc;
    // The emission form on one document, modally: origin ("OpeRcb", "LiqSaldo", …), kind ("NF"/"RC") and, for a
    // settlement, its mode ("D" a debit received, "C" a credit paid out; empty otherwise).
    std::function<void(QWidget* dono, int codNF, const QString& origem, const QString& tipoDoc, const QString& modoLiqSaldo)>
        Emite;

    static ServicoEmissao& instance();
};

// A receipt's documents after its booking committed: the kind once, then each document in the order given.
void EmiteComprovantes(QWidget* dono, const QList<int>& codigosNF, const QString& origem);
