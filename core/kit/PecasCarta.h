#pragma once

#include <QString>

namespace report {
class Context;
class Report;
}  // namespace report

// Pieces of the letters printed over a student's QryDadosAluno row: the addressee and the salutation by the
// responsible party (Flg_Res: "A" the student, "P" the father, "M" the mother, "O" another responsible of sex
// Flg_SxoRes), the forms that follow the student's sex, the branch heading and the window-envelope address.
namespace carta {

// The addressee: the father, the mother or the responsible; the student for "A". Any other code is addressed to
// Nom_Res when filled, else to the student.
QString Destinatario(const report::Context& c);
// Whether the responsible is a man: the father, or another responsible of sex "M".
bool ResponsavelMasculino(const report::Context& c);
// "Prezado senhor responsável " or "Prezada senhora responsável".
QString SaudacaoResponsavel(const report::Context& c);
// "Prezado aluno " or "Prezada aluna ".
QString SaudacaoAluno(const report::Context& c);
// The form of the student's sex: masculine unless Flg_Sxo is "F".
QString PeloSexo(const report::Context& c, const QString& masculino, const QString& feminino);
// The page header: the brand, the branch's acronym and operating name, its telephones and the title.
void CabecalhoFilial(report::Report& rpt, const QString& titulo);
// The page footer placed for a window envelope: the addressee, the address, district - city - state, "CEP : ".
void RodapeDestinatario(report::Report& rpt);

}  // namespace carta
