#pragma once

#include "platform/db/Money.h"
#include "platform/office/TextoPrincipal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

class QWidget;

// The service contract of one enrolment, filled from the branch's template in the contracts folder and saved there
// as a document of the template's format. Nothing is launched: the end is the saved file and the final message.
namespace ContratoServico {

inline constexpr const char* kNomeModelo = "ContratoPrestacaoServico";

// The contracts folder of this machine (setting Contratos/Pasta; by default "Marvesta/Contratos" in the user's
// documents folder), created when missing. It holds the templates and the contracts.
QString Pasta();
// The template in the folder: the .odt, else the .docx, else the .doc (which the filling refuses); empty when none.
QString Modelo(const QString& pasta);

// Student, language, class and code joined by "_" with the extension; in each part the characters a file name
// cannot hold (\ / : * ? " < > | and control characters) become "_".
QString NomeDocumento(const QString& nome, const QString& idioma, const QString& turma, const QString& codigo,
                      const QString& extensao);

struct Parcela {
    int numero = 0;
    db::Money valor;
    QDate vencimento;
};
// Financial lines 1 to 5: the total and the plan, then the instalments, each into the first of lines 2 to 5 shorter
// than 88 characters (instalment 1 always into line 2); one that finds no such line goes into line 5.
QStringList LinhasFinanceiras(const QList<Parcela>& parcelas, int plano);
// Material lines 1 to 3 from the chosen books' texts, one item per line; items beyond the third go into line 3.
QStringList LinhasMaterial(const QStringList& itens);
// The text of one chosen book: "Livro ", the description, the single or the set price, a carriage return.
QString ItemMaterial(const QString& descricao, const QString& flgCjt, db::Money precoAvulso, db::Money precoConjunto);
// The fine and late-interest clause of the period.
QString TextoMulta(double perMul, double perJurMor, int numDiaAtr);
// "5 de Março de 2026".
QString DataContrato(const QDate& dia);

struct Dados {
    QVariantHash aluno;    // QryDadosAluno's row, names in lower case
    QVariantHash unidade;  // QryInfUnid's row, names in lower case
    QString idioma;
    QString turma;
    QStringList financeiro;  // 5 lines
    QStringList material;    // 3 lines, empty when none was chosen
    QString multa;
    QString nrAluEfet;
    QString nrAluMin;
    QString observacao;
    QDate dia;
};
// The 51 placeholders in the order they are replaced, with their values or fillers.
QList<office::Substituicao> Substituicoes(const Dados& dados);

// The whole generation for the student of the hub window `dono`.
void Gera(int codAlu, QWidget* dono);

}  // namespace ContratoServico
