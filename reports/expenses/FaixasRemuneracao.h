#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The variable-pay bands (TbFxaRemVar) and the enrolments by band, every statement fixed with bound values.
namespace faixas {

struct Faixa {
    int numIte = 0;
    std::optional<int> ini, fim;
    std::optional<db::Money> vlrRem;
};

// The bands of a branch, period and language by start, numbered 1, 2, 3 ... in that order.
QList<Faixa> LeFaixas(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi);
// Writes a band: a new one (chaveLida empty) or the one read with start chaveLida. The server checks it against
// the other bands of its branch, period and language.
void GravaFaixa(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi,
                std::optional<int> chaveLida, const Faixa& f);
void ExcluiFaixa(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi, int ini);

// The choice of "&ATUALIZAR".
struct Selecao {
    QString idioma;  // "T" or the letters chosen in the order I, E, P
    QString numPer, numPerAnt;
    QDate datBase;
    bool per1 = false;
};

// Replaces, in one transaction, the session's TEMP table TbUsuFxa (employee, band, weight, band value) by the
// enrolments SpMatFxaRemVar counts.
void Atualiza(db::Connection& c, const Selecao& s);
// Drops the session's TbUsuFxa, if any.
void Descarta(db::Connection& c);

struct Totais {
    int qtd = 0;
    QString liquida;  // the net count, two decimals
    db::Money valor;
};
struct Funcionario {
    int codUsu = 0;
    QString nome;
};
struct LinhaFaixa {
    QString faixa;  // "TOTAL" or the band number
    Totais totais;
};
struct LinhaRelatorio {
    Funcionario funcionario;
    LinhaFaixa linha;
};

Totais TotaisFilial(db::Connection& c);
QList<Funcionario> LeFuncionarios(db::Connection& c);
// The employee's total, then each of his bands.
QList<LinhaFaixa> LeFaixasFuncionario(db::Connection& c, int codUsu);
// Per employee by name, his bands in order.
QList<LinhaRelatorio> LeRelatorio(db::Connection& c);

}  // namespace faixas
