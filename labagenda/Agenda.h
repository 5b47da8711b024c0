#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>

namespace quenor {

// The activities a session is booked for, or the agenda looks for: INTERNET, MULTIMÍDIA, CALL, LV.
struct Atividades {
    bool itn = false;
    bool mtm = false;
    bool call = false;
    bool lv = false;
    bool alguma() const { return itn || mtm || call || lv; }
};

// "[ INTERNET ][ MULTIMÍDIA ][ CALL ][ LV ]" for the activities ticked.
QString TextoAtividades(const Atividades& a);

struct Computador {
    int numero = 0;
    bool ativo = true;
    Atividades atividades;
};

// The day's grid: one column per computer, one row per slot ("HH:mm-HH:mm"), celulas[row][column].
struct Grade {
    QList<Computador> computadores;
    QStringList horarios;
    QList<QStringList> celulas;
};

// The laboratory's hours of one date: the three periods (Saturday's on a Saturday; 00:00 for a period not used)
// and the session length.
struct HorarioDoDia {
    QTime inicio[3];
    QTime fim[3];
    QTime duracao;
    // The first start and the last end that are not 00:00: the span of the day's grid.
    QTime primeiroInicio() const;
    QTime ultimoFim() const;
    bool temPeriodo() const { return ultimoFim().isValid(); }
};

HorarioDoDia CarregaHorario(db::Connection& c, const QString& sglUni, QDate data);

// "Computador - n", with " (Desativado)" for an inactive one.
QString CabecalhoComputador(const Computador& c);

// The branch's computers offering one of the activities, by number; inactive ones too unless soAtivos.
QList<Computador> ComputadoresDasAtividades(db::Connection& c, const Atividades& a, const QString& sglUni,
                                            bool soAtivos = false);

// The grid of the date between the first start and the last end given, built from SpMontaAgenda's rows.
Grade MontaGrade(db::Connection& c, const Atividades& a, const QString& sglUni, QTime inicio, QTime fim, QDate data);

enum class TipoUsuario { Aluno, Professor, AlunoOutraUnidade };

// A session as the booking window writes it: code for a student of this unit or a teacher, name for a student of
// another unit.
struct Sessao {
    QString sglUni;
    int numCpd = 0;
    QDate data;
    QTime inicio;
    QTime fim;
    Atividades atividades;
    TipoUsuario tipo = TipoUsuario::Aluno;
    int codigo = 0;
    QString nome;
};

enum class ResultadoReserva { Gravada, Ocupada };

// The server's booking function (right, own branch, active computer, opening hours, free interval) in one
// transaction. A taken interval, or a booking that lost the race to another, is Ocupada after the rollback; other
// refusals are thrown after it.
ResultadoReserva GravaSessao(db::Connection& c, const Sessao& s);

// What identifies a session for cancelling.
struct ChaveSessao {
    QString sglUni;
    int numCpd = 0;
    QDate data;
    QTime inicio;
    QTime fim;
};

// Cancels one active session through the server's function; false when it was no longer active.
bool DesmarcaSessao(db::Connection& c, const ChaveSessao& k);

}  // namespace quenor
