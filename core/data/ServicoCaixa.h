#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class TCestaFF;
class TListFF;

// What the other areas reach of the cash desk. The cash desk fills it in at start-up; a member left empty
// does nothing (the road into the hub then opens nothing).
struct ServicoCaixa {
    // "ACX - ABRIR CAIXA" shown modally; the bulletin it opened, or -1.
    std::function<int(QWidget* dono, int bcxGrupo)> AbreACX;
    // The hub "OPERAR CAIXA" on a bulletin: style 0 an MDI child, 1 a form the caller shows modally; the
    // student the financial record starts on (-1 none). Null when the bulletin cannot be read.
    std::function<QWidget*(QWidget* dono, int numBcx, int estilo, int codAlu)> CriaOCX;
    // Starts the fiscal printer's command log empty (the main window at its start) and writes it to its file
    // (the hub when it closes); filled by the fiscal area.
    std::function<void()> CriaLogECF;
    std::function<void()> GravaLogECF;
    // The financial record "FF", modally, on a student (-1 none), in the caller's mode ("OCX" the cash desk,
    // "FM" the enrolment bar, empty otherwise) and on a preset period (empty: the current one). The
    // instalments ticked there go into the caller's selection list; in mode "OCX" it hands them to the basket.
    std::function<void(QWidget* dono, TListFF& lista, int codAlu, const QString& modo, const QString& periodo)>
        AbreFichaFinanceira;

    // The open hub, and its basket (none without a hub).
    QPointer<QWidget> Hub;
    TCestaFF* Cesta = nullptr;
    // The student being served at the open hub, -1 none: one for the hub, its sale screens and the financial
    // record, each starting on it and leaving its own student behind.
    int AlunoAtendido = -1;

    static ServicoCaixa& instance();
};

// Who opens the cash desk: the main menu opens an MDI child and shows an open hub again; the enrolment
// screens and the letters dispatcher open it as a modal form.
enum class ChamadorCaixa { Menu, Matricula, Cartas };

// The road into the hub: the user's open bulletin; without one, a salary-advance account is required and
// "ACX - ABRIR CAIXA" opens a bulletin; then the hub on it, for a student (-1 none). The menu's hub is shown by
// mostraFilha (the main window puts it in its area), or as a window of its own without one.
void AbreCaixa(QWidget* dono, ChamadorCaixa chamador, int codAlu = -1,
               const std::function<void(QWidget*)>& mostraFilha = {});
