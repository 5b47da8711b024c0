#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace db {
class Connection;
class DbError;
}

// The one error path of the screens: what the user reads when a database operation fails. The server's
// classes of error become Portuguese messages that say what to do; a business message our server functions
// raise (RAISE EXCEPTION) and the data layer's own Portuguese messages are shown as they stand; no raw
// server text reaches the user. Call it after the rollback, never with a transaction open.
namespace erros {

// What the failed statement was doing: a foreign-key failure means "in use" on a delete and "not
// registered" on a save.
enum class Operacao { Gravacao, Exclusao };

// A value the server refused as bad input (out of range, not a number or a date, against a check) is named by
// `campo`, the caption of the field the error names (TDBInterFace::RotuloDoErro), else by the value the server
// quotes.
QString Mensagem(const std::exception& e, Operacao op = Operacao::Gravacao, const QString& campo = {});
// Shows Mensagem() in an error box.
void Mostra(const std::exception& e, Operacao op = Operacao::Gravacao, const QString& campo = {});

// The columns the server's error names: its column, or those of the constraint it names on its table (read from
// the catalogue on c, after the rollback); empty when it names none.
QStringList ColunasDoErro(db::Connection& c, const db::DbError& e);

// True when the failure is another workstation's lock held past the lock-wait limit (or a deadlock).
bool EmUsoPorOutraEstacao(const std::exception& e);

// The screens by which users know the tables: a table that refers to a register's row is named to the user
// by the screen that keeps it. Areas add their tables with REGISTER_TABLE_SCREEN.
void RegistraTela(const QString& tabela, const QString& tela);
// The screen of a table (names compared without regard to case); a neutral description when unknown, never
// the table's own name.
QString TelaDaTabela(const QString& tabela);
// "Exclusão não permitida: ... em uso em <screens>", the screens of the tables named once each, in order.
QString MensagemEmUso(const QStringList& tabelas);

// The tables whose rows refer to the row of the register's table (its fields by name in a JSON object of
// the current record), as the server's delete guard knows them (TbVinculos), in the registry's order.
QStringList TabelasQueUsam(db::Connection& c, const QString& tabela, const QString& registroJson);

}  // namespace erros

#define RADEZE_TS_CAT2(a, b) a##b
#define RADEZE_TS_CAT(a, b) RADEZE_TS_CAT2(a, b)
// Names a table by its screen in the messages of the error path; used at namespace scope in an area's .cpp.
#define REGISTER_TABLE_SCREEN(tabela, tela)                                                                  \
    namespace {                                                                                            \
    const bool RADEZE_TS_CAT(telaDaTabela_, __COUNTER__) = (erros::RegistraTela(QStringLiteral(tabela),        \
                                                                              QStringLiteral(tela)),        \
                                                          true);                                            \
    }
