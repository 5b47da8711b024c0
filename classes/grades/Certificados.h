#pragma once

#include "classes/grades/MotorCDM.h"
#include "platform/office/TextoPrincipal.h"

#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// Promotion and conclusion certificates: the level's templates (.odt or .docx inside "Certificados" beside the
// program), the student's data, every placeholder filled, and the document written to this machine's
// certificates folder and handed to the desktop's word processor.
namespace certificado {

// The four types, in the order of the register's columns and of the dialog's choices.
enum class Tipo { PromocaoComMoldura, PromocaoSemMoldura, ConclusaoComMoldura, ConclusaoSemMoldura };
QString NomeDoTipo(Tipo tipo);

struct Registro {
    QString dscCur;
    QStringList arquivos;  // by Tipo; the branch's Windows-version column ("XP": the _WXP one)
};
// The level's register; none when there is no row or every name is empty.
std::optional<Registro> LeRegistro(db::Connection& c, int codCur, int numNiv);

// What a certificate prints, as texts.
struct Valores {
    QString nome, curso, genero, pai, mae, estado, nascimento, numero, nivel, mesAnoIni, mesAnoConclusao,
        periodoInicial, media, mediaTodos, mesAnoExames, cidade, dia, mes, ano, endereco;
    QStringList finais = {"X", "X", "X", "X", "X", "X"};  // MFDD1, MFDD2, MFLG1, MFLG2, MFAACS1, MFAACS2
    QStringList provas = {"", "", "", ""};                // MPE, MPO, FE, FO
    QString ufRes;                                        // the state code the review starts on
};
// The student's data for the class's row (the dialog's review then changes some of them).
Valores Prepara(db::Connection& c, const cdm::Turma& t, const cdm::Linha& linha, const QString& dscCur);
// The final averages of the teachers' course line (courses 22, 23, 24) of the student.
void PreencheFinaisQV(db::Connection& c, int codAlu, Valores& v);
// Every placeholder with its value; each replaces all its occurrences.
QList<office::Substituicao> Substituicoes(const Valores& v);

// Whether the template's main text holds the placeholder; false when it cannot be read.
bool ModeloContem(const QString& modelo, const QString& marcador);

// The refusal of a registered template that is not in the templates' folder, naming the file and the folder.
QString ModeloAusente(const QString& nome);
// What the screen tells once certificates were written: the file, or how many and their folder (none: empty).
QString Gravados(const QStringList& arquivos);

// The certificates folder of this machine (setting Certificados/Saida; by default "Marvesta/Certificados" in the
// user's documents), created when missing.
QString PastaSaida();
// A file name in the folder for the student, class and type that no file has yet: "\ / : * ? " < > |" and control
// characters become "_", and " (2)", " (3)"... is added before the extension when needed.
QString NomeLivre(const QString& pasta, const QString& aluno, const QString& turma, Tipo tipo, const QString& extensao);
// How a written document is handed to the desktop (its file opener, no shell); tests replace it.
std::function<bool(const QUrl&)>& Abridor();
// Fills the template into a new file of the folder and hands it to the desktop; the file's path. Throws
// office::ErroDocumento.
QString Emite(const QString& modelo, const Valores& v, const QString& turma, Tipo tipo);

}  // namespace certificado
