#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

struct TDadosMov;
class QJsonObject;
namespace db {
class DataSet;
}

// Lookups and small operations on the user's connection. Unless said otherwise a missing row gives the default
// named, and database errors (db::DbError) reach the caller, which normally rolls its transaction back.

// The level acronym of a course and level; empty when there is no such level.
QString ObtemSiglaNivel(int codCur, int numNiv);
// Course and level of a level acronym; (0, 0) when unknown.
std::pair<int, int> ObtemCursoNivel(const QString& sglNiv);
// Positions a level data set (with columns COD_CUR, NUM_NIV and SGL_NIV) on the course and level, which it
// also stores in the data module's two filter variables, and returns the level acronym; empty, with the cursor
// where it was, when the data set holds no such level.
QString FiltraSiglaNivel(db::DataSet& niveis, int& filtroCurso, int& filtroNivel, int codCur, int numNiv);
// Free places of a class; 0 when unknown.
int ObtemVagasTurma(const QString& numPer, int codCur, int numNiv, int numTur);
// The next number of a named sequence, drawn inside the caller's transaction: the counter stays locked until
// it ends, so a rolled-back save gives its number back and two workstations never get the same one.
int ObtemSequencia(const QString& nome);
// The enrolment date; 01/01/1900 when the enrolment has none.
QDateTime ObtemDataMatricula(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur);
// Lessons of the course-line enrolment not yet released.
int ObtemQtdLicencasLV(int codCur, int numNiv, int codAlu);
// Whether every instalment after the first of the plan has a due date in the set (a missing row is a missing
// date): "PA" or empty the usual dates, "A1" .. "A4" the alternative ones. Another set code throws db::DbError.
bool PlanoTemVencimentos(const QString& numPer, int plaPgto, const QString& conjunto);
// Whether any instalment of the student in the class is written off.
bool TemParcelaPaga(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu);
// A book set's price (the product of type "C" of the course and level) becomes the sum of the active books of
// its level that belong to the set.
void RecalculaPrecoConjunto(int codCur, int numNiv);
// The product line of a stock movement as the server's posting (SpMovEstoque) takes it; the movement's other
// values (locations, bulletin, teacher, users, invoice, branch) travel once, in the posting's header.
QJsonObject AtualizaMovEstoque(const TDadosMov& mov);
// The field of a transfer-file line (values in double quotes, in the table's column order) that belongs to
// the column. An unknown table or column throws db::DbError.
QString ObtemCampoPorColuna(const QString& linha, const QString& tabela, const QString& coluna);
// A grade-average formula parsed once: numbers, + - * /, parentheses and the names MPE, MPO, FE, FO and MEDTRA
// (upper case). A malformed formula, or one dividing by zero whatever the marks, throws db::DbError.
class FormulaMedia {
public:
    enum Nome { MPE, MPO, FE, FO, MEDTRA };
    using Valores = std::array<std::optional<double>, 5>;

    explicit FormulaMedia(const QString& texto);
    bool usa(Nome nome) const;
    // The names the formula uses, as its parser found them.
    QSet<QString> nomes() const;
    // The value for the names' values (by Nome). A null value of a name the formula uses makes the result null; a
    // division by zero throws db::DbError.
    std::optional<double> avalia(const Valores& valores) const;

private:
    class Leitor;
    struct Passo {
        enum Op : char { Valor, Nome, Soma, Subtrai, Multiplica, Divide, Neg } op;
        int nome;
        double valor;
    };
    [[noreturn]] void falha() const;
    static std::optional<double> divide(std::optional<double> a, std::optional<double> b, const QString& texto);

    QString texto_;
    std::vector<Passo> passos_;
    int profundidade_ = 0;
    unsigned usados_ = 0;
};

// Evaluates a grade-average formula once (see FormulaMedia).
std::optional<double> CalculaMediaFormula(const QString& formula, std::optional<double> mpe, std::optional<double> mpo,
                                          std::optional<double> fe, std::optional<double> fo,
                                          std::optional<double> medtra);
// The names (MPE, MPO, FE, FO, MEDTRA) a grade-average formula uses, as its parser finds them. A malformed
// formula throws db::DbError.
QSet<QString> NomesDaFormula(const QString& formula);
