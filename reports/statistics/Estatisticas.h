#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QComboBox;
class QWidget;
namespace db {
class Connection;
}

// What every enrolment-statistics screen shares: the stamp, the refresh, the rolled-up rows per language,
// course and level with their labels, and the earlier-period lists.
namespace estatisticas {

// Kind of a rolled-up row: a level, a course subtotal, a language subtotal or the grand total.
enum class Grupo { Nivel, Curso, Idioma, Geral };

// One row of a statistic summed by language, course and level. The values are the summed columns, in the
// order the screen asked for them.
struct Linha {
    Grupo grupo = Grupo::Nivel;
    QString sglNiv;
    QString sglCur;
    QString dscCur;
    QString dscIdi;
    QList<double> valores;
};

// The label of a row: "TOTAL GERAL", "TOTAL - " with the language, "TOTAL DO CURSO - " with the course; empty
// for a level.
QString TextoSubtotal(const Linha& linha);

// A sum of a result table's column under the name the screen reads.
struct Soma {
    const char* coluna;
    const char* nome;
};

// The rows of a result table of the own branch and a period (stored form) summed by language, course and
// level: English, Spanish, then the other languages by code; courses and levels by rank; each subtotal after
// its members and the grand total last. The condition, when given, is a fixed text over the table's columns
// (alias E) whose values are bound from the parameters; the join, when given, is a fixed lateral join aliased X
// whose columns the sums may name too.
QList<Linha> LeLinhasNivel(db::Connection& c, const char* tabela, const QList<Soma>& somas, const QString& sglUni,
                           const QString& numPer, const char* condicao = nullptr, const QVariantMap& parametros = {},
                           const char* juncao = nullptr);

// The moment of the last refresh of a statistic for the own branch and a period (stored form), as text;
// "Não foi atualizada." when there is none.
QString ObtemDataAtualizacao(db::Connection& c, const QString& numPer, const QString& codigo);

// Removes from a period combo every item whose period is not earlier than the limit (both in the shown form),
// keeping the order of the others.
void RemovePeriodosPosteriores(QComboBox* combo, const QString& limite);

// 0 empty, 1 "MANHÃ", 2 "TARDE", 3 "NOITE".
QString TextoTurno(int turno);

// A refresh function and its arguments (an empty one goes as null).
struct Chamada {
    QString funcao;
    QStringList argumentos;
};

// "&ATUALIZAR": asks the confirmation and runs the refresh functions in turn on a connection of its own, off the
// interface thread, while a progress window with the caption keeps the program from taking input. The error,
// if any, is shown after the window closes. True when every refresh ran and was committed.
bool AtualizaEstatistica(QWidget* janela, const QList<Chamada>& chamadas);

// A number with two decimals and thousands ("#,##0.00").
QString Decimal2(double valor);

// A count, rounded to a whole number.
QString Inteiro(double valor);

}  // namespace estatisticas
