#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

// What the other screens reach of the enrolment bar "FAZER PRÉ-MATRÍCULA / MATRÍCULA". The enrolment area
// fills it in at start-up; a member left empty does nothing (the caller's button then stays disabled).
struct ServicoBarraMatricula {
    // One choice handed to a new bar (its line 0, status "A").
    struct Escolha {
        QString Rotulo;     // at most 22 characters
        QString TextoNivel; // level text shown by the information service
        QString SglNiv;
        int CodCur = 0;
        int NumNiv = 0;
        int NumTur = 0;
        int PlaPgto = 0;
        double PerDes = 0, PerDesAdc1 = 0, PerDesAdc2 = 0, PerDesAdc3 = 0; // percentages
        QString DscTPM;                                                 // at most 20 characters
        QStringList Vencimentos;                                        // due dates of instalments 2..plan
        QString FlgCAA = QStringLiteral("N");
        QString FlgOriCAA;
        QString FlgDatVen;
    };
    // How a caller opens a new bar.
    struct Entrega {
        QString Modo;           // "ME", "BI" or "LIEV"
        int CodAlu = -1;        // the student to load (-1 none)
        QString NomAlu;         // the student-name edit
        QString PeriodoInicial; // stored form; empty = the session's current period
        QString TextoTPM;       // the bar's TPM edit
        QString TextoFlgDatVen; // the bar's due-date scheme edit
        std::optional<Escolha> escolha;
    };

    // Whether a bar is open.
    std::function<bool()> Existe;
    // The open bar to the front, restored when minimised.
    std::function<void()> Mostra;
    // Closes the open bar through its own closing; false when it stays open.
    std::function<bool()> Fecha;
    // Creates a bar as an MDI child of the main window and hands it what the caller gives.
    std::function<void(const Entrega&)> Cria;

    // The open bar's own operations, for the cash desk and the student records.
    std::function<void()> CarregaMatriculas;
    std::function<void(const std::array<int, 15>& estados)> HabilitaBotoes;
    std::function<void()> LimpaBarra;

    static ServicoBarraMatricula& instance();
};
