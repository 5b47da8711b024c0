#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The criteria of Sirnel's student search, as the main window holds them after "PESQUISAR".
struct CriteriosPesquisa {
    struct Nivel {
        int Cod_Cur = 0;
        int Num_Niv = 0;
    };
    struct Turma {
        int Cod_Cur = 0;
        int Num_Niv = 0;
        int Num_Tur = 0;
        QString Cod_Tur;  // level acronym "." class number, as the list shows it
    };

    QString situacao;  // "MP", "PM", "MT", "TR" or "EX" (ex-students)
    QString periodo;   // stored form YYYY/N
    QString Sgl_Uni;   // the session's branch
    std::optional<int> idadeMaxima;
    std::optional<QString> idioma;
    std::optional<int> curso;
    std::optional<Nivel> nivel;
    std::optional<Turma> turma;
};

// The orders the search's rows come in: by name for the grid and the list, by code for the address labels.
enum class OrdemAlunos { Nome, Codigo };

// A statement with its named parameters, bound apart from the text.
struct Consulta {
    QString sql;
    QList<QPair<QString, QVariant>> parametros;
};

// The enrolment codes a situation finds: "MP" ("Matriculado") also finds "MD", an enrolled dependent.
QStringList SituacoesDaPesquisa(const QString& situacao);

// The students the criteria find: fixed fragments for the chosen criteria, every value bound. Columns Cod_Alu,
// Nom_Alu, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Flg_Res and Responsavel (empty when Flg_Res is none of
// A, P, M, O or the name is blank).
Consulta PesquisaAlunos(const CriteriosPesquisa& criterios, OrdemAlunos ordem);

// The period before the given one, both shown (N/YYYY): terms 1 and 2 give 3 of the year before, term 3 gives 2
// of the same year; anything else gives an empty text.
QString PeriodoAnterior(const QString& periodo);

// A Postgres array literal of the values, for one "= ANY" parameter.
QString ListaParaArray(const QStringList& valores);
