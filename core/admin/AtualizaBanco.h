#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The advisory lock the upgrade holds on the administrator connection from start to end, so that two
// workstations never run the scripts at the same time.
inline constexpr qint64 kTravaAtualizacao = 0x52445a4154424400;

// What the start-up does once the upgrade is over.
enum class ResultadoAtualizacao { Prossegue, Encerra };

// The automatic upgrade of an older branch database, run by the start-up: on the database server's machine,
// after an automatic backup, the scripts of each missing version run in order and the stored version rises
// with each one that succeeded. Only one workstation upgrades at a time. The program ends after a version
// was raised, and when the user declines or the upgrade cannot run here; it goes on with the old database
// when a backup or script failed.
ResultadoAtualizacao AtualizaBancoDados();

// Runs an upgrade script with the server's SQL tool on the server and with the login of `admin`, in one
// transaction that stops at the first error, and waits for it; the tool's output goes to the log file.
// True when the whole script ran.
bool ExecutaScriptSQL(const db::ConnectParams& admin, const QString& script, const QString& log);

// Whether the database server at `host` runs on this machine.
bool ServidorLocal(const QString& host);

// The folder of the upgrade scripts, installed with the program; RADEZE_UPGRADE_DIR overrides it.
QString PastaScriptsAtualizacao();
// The folder of the upgrade logs.
QString PastaLogsAtualizacao();
// The folder of the backup made before an upgrade.
QString PastaBackupAutomatico();
