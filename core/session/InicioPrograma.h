#pragma once

#include "platform/db/DbError.h"
#include "platform/server/LocalCluster.h"
#include "platform/ui/Prompts.h"

#include <QString>

class QWidget;

// What every program of the suite sets first: its name, the suite's icon, the Brazilian locale for the
// toolkit's numbers and dates whatever the machine's, the toolkit's dialogs in Portuguese and the screen
// adjustments.
void PreparaPrograma(const QString& nome);

// Ends the run of a program on the shared session on every return of its start.
struct FimDaExecucao {
    ~FimDaExecucao();
};

// Runs a step of the start that reaches the database server; its error is shown after the failure's text.
template <typename Passo>
bool semErro(const QString& falha, Passo passo)
{
    try {
        return passo();
    } catch (const server::ServerError& e) {
        ui::Prompts::error(falha + "\n" + e.message());
    } catch (const db::DbError& e) {
        ui::Prompts::error(falha + "\n" + e.message());
    }
    return false;
}

// Locates the branch database for a program that does not update it; false after saying why it could not.
bool LocalizaBanco();

// The program's main window over the whole available screen, also where no window manager maximises it.
void MostraMaximizada(QWidget& janela);
