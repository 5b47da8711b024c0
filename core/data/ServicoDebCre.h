#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// What the financial record and the enrolment-lock screens open of the period registers: the debit/credit
// entry, the exemption entry, the balance viewer and the credit declaration. The period registers fill it in
// at start-up; the records call it without depending on them. A member left empty does nothing.
struct ServicoDebCre {
    // The entry screens, modally, bound to one student (AlunoFixo) and period (PeriodoChamador, stored form;
    // the course line's pseudo-period for the course line).
    std::function<void(QWidget* pai, const QString& PeriodoChamador, int AlunoFixo)> AbreDebCre;
    std::function<void(QWidget* pai, const QString& PeriodoChamador, int AlunoFixo)> AbreIsePar;
    // The balances of a student, modally.
    std::function<void(QWidget* pai, int codAlu, const QString& nomAlu)> AbreSaldos;

    // What the credit declaration prints of a locked enrolment.
    struct Declaracao {
        int codAlu = 0;
        // Stored form; the course line's pseudo-period prints the enrolment date instead.
        QString periodo;
        // The class code (level acronym alone for the course line).
        QString turma;
        QDate dataTrancamento;
        QDate dataMatricula;
        // The integral value of the level times the balance percentage, and the percentage itself.
        db::Money credito;
        double percentual = 0;
    };
    // Previews the credit declaration.
    std::function<void(QWidget* pai, const Declaracao& dados)> ImprimeDeclaracaoCredito;

    static ServicoDebCre& instance();
};
