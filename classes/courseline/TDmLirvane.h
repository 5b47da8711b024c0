#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

// The course line's queries. Nothing is kept here: each screen holds its own lists and current lesson, so two
// performance registers on two students never share a row.
namespace lirvane {

// An enrolment of the course line: its pseudo-period, course, level (class 1) and student.
struct ChaveLV {
    QString Num_Per;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Cod_Alu = 0;
};

// The marks of a lesson as the dialog writes them (null as nullopt).
struct NotasLV {
    std::optional<double> nNotBP, nNotRT, nNotAO, nNotAD, nNotEX, nNotFin;
    QString sFlgEX, sFlgLC;
};

// A row of the lesson list, with its calculated texts.
struct LicaoLV {
    int iNumLic = 0;
    QDateTime dDatIni, dDatFim;
    QString sFlgSit;
    NotasLV notas;
    // The previous lesson's situation; "1" for lesson 1, empty when that lesson has none.
    QString SitLicAnt;
    // "S" marks under way, "N" untouched, empty with a situation.
    QString Fazendo;

    QString Situacao() const;
    QString ExercEscr() const;
    QString NotaLC() const;
    // The row as the lesson grid and the report show it: lesson, start, end, the four partial marks, written
    // exercises, listening, final mark, situation.
    QStringList Textos() const;
};

struct ListaLicoesLV {
    QList<LicaoLV> licoes;
    // The highest lesson with marks and no situation, else the first without situation, else 0.
    int LicaoAtual = 0;
    int indice(int iNumLic) const;
};

struct DadosAluLV {
    QString Nom_Alu, Telefone, Email;
};

struct NivelAluLV {
    int Cod_Cur = 0;
    int Num_Niv = 0;
    QString Sgl_Niv;
};

struct DadosMatAlu {
    QDateTime DatMat;
    QString sFlgAvlLV;
    QDateTime dDatMaxLV;
};

struct DadosNivLV {
    double Not_Apr = 0;
    int iQtdLicLV = 0;
};

struct MediaFinalLV {
    std::optional<double> MediaFinal;
    QString Flg_Apr;  // "Aprovado", "Reprovado" or empty
};

// A mark as the screens show it: "0.00" with the locale's separator, empty for null.
QString FormataNota(const std::optional<double>& nota);
// A date as the screens show it, "dd/MM/yyyy"; empty when null.
QString FormataData(const QDateTime& data);
// A mark typed with "," or "."; nothing when the text is not a number.
std::optional<double> LeNota(const QString& texto);

ListaLicoesLV QryConsCadPerfLV(db::Connection& c, const ChaveLV& chave);
std::optional<DadosAluLV> QryDadosAluLV(db::Connection& c, int codAlu);
QList<NivelAluLV> QryNivAluLV(db::Connection& c, int codAlu);
std::optional<DadosMatAlu> QryDadosMatAlu(db::Connection& c, const ChaveLV& chave);
// Releases a lesson without situation, or cancels the release of a released one.
void QryUpdSitLicMatLV(db::Connection& c, const ChaveLV& chave, int iNumLic, bool liberar);
void QryUpdMatLV(db::Connection& c, const ChaveLV& chave, const QString& sFlgAvlLV, const QDate& dDatMaxLV);
void QryUpdNotasLicMatLV(db::Connection& c, const ChaveLV& chave, int iNumLic, const NotasLV& notas);
// The level's pass mark and lesson count; zeros when the level is not found.
DadosNivLV QryDadosNivLV(db::Connection& c, int codCur, int numNiv);
MediaFinalLV QryMediaFinalNivLV(db::Connection& c, const ChaveLV& chave);
// Later lessons approved after this one failed; nothing when the lesson is not failed.
std::optional<int> QryVerifLicReprPostApr(db::Connection& c, const ChaveLV& chave, int iNumLic);
// Every column of an enrolment's lessons, in lesson order (the transfer file's CP lines).
QList<LicaoLV> QryCPLV(db::Connection& c, const ChaveLV& chave);

}  // namespace lirvane
