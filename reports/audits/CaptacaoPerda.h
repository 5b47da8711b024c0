#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

// What the capture and loss reports compute on the server (throw db::DbError) and the period rules of their screens.
namespace captacao {

// The previous period of the capture (shown forms, the combo's items earliest first): the latest item before the
// chosen one whose term is not 1, or, when the first period counts as a summer course (per1 false), any; the
// latest earlier item when every one was skipped; empty without an earlier item.
QString PeriodoAnterior(const QStringList& itens, const QString& escolhido, bool per1);
// "T" for all three languages, else the letters "I", "E", "P" of the checked ones in that order.
QString Idiomas(bool ingles, bool espanhol, bool portugues);
// "T" both, "G" general alone, "E" special alone, empty (no type) for neither.
QString Tipo(bool geral, bool especiais);
// "NOVO", "EX-ALUNO" or "ANTIGO" for the row's type letter.
QString TipoAluno(const QString& tipo);

// One row per captured student: Seq, Cod_Alu, Nom_Alu, TipoAluno, Turma, Dat_Pgt, Nom_Usu.
QList<QVariantList> SpCaptacaoAluno(db::Connection& c, const QString& idioma, const QString& periodo,
                                    const QString& periodoAnt, const QString& tipo, const QDate& dataBase, bool per1);

// The loss's previous period of a period (shown form): term 1 or 2 the third of the year before, term 3 the second
// of the same year, any other nothing.
QString PeriodoAnteriorPerda(const QString& periodo);
struct Perda {
    int TotAlu = 0, TotAluAtu = 0, TotAluAnt = 0;
};
Perda FnPerdaAlunos(db::Connection& c, const QString& periodo, const QString& periodoAnt, const QDate& dataAtual,
                    const QDate& dataAnterior);

}  // namespace captacao
