#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {
class Connection;
}

// The transfer file that carries a student from one branch to another: code page 1252, lines ended by CR LF;
// a header "origin,destination,dd/mm/yyyy"; record lines "XX,"v1","v2",...", each value quoted, the four
// letters NULL for a null value, numbers with the decimal comma; a trailer with the number of record lines.
// Values are identified only by their position in the layout below, which the writer and the reader share.
namespace transferencia {

// SempreNulo: written as NULL; whatever a file holds there is read as null.
enum class Tipo { Texto, Inteiro, Numero, Data, SempreNulo, Marca };

struct Campo {
    QString nome;
    Tipo tipo;
    int largura = 0;  // widest text; 0 for the memo
};

enum class Registro { FI, FF, HE, CP };
QString etiqueta(Registro r);
const QVector<Campo>& campos(Registro r);

// One record line by field name; a null QVariant stands for NULL. Integers read as qlonglong, numbers as exact
// text with a point, dates as QDate (QDateTime when a time of day is given), texts as QString.
using Valores = QHash<QString, QVariant>;

// What the sending branch fills in before writing.
struct DadosTransferencia {
    QString sglUniOri;  // own branch
    QString destino;    // branch code, or the franchise name as typed (without "FRQ - ")
    QDate data;         // the server's date
    QString numPer;
    int codCur = 0;
    int numNiv = 0;
    int numTur = 0;
    int codAlu = 0;
};

// Builds the file line by line. Texts lose what would break a line: a line break becomes one blank, a double
// quote a single one, a character outside the code page "?".
class EscritorTransferencia {
public:
    explicit EscritorTransferencia(const DadosTransferencia& dados);
    void adiciona(Registro r, const Valores& valores);
    // The whole file, trailer included.
    QByteArray conteudo() const;
    int linhas() const { return linhas_; }

    // The file of a transfer already committed, read from the sending branch's database.
    static QByteArray geraDoBanco(db::Connection& c, const DadosTransferencia& dados);
    // "TROU-" + the name + ".TXT", each character a file system refuses replaced by "_".
    static QString nomeArquivo(const QString& nomeAluno);
    // Writes the file into the folder; throws db::DbError on an input/output error.
    static QString grava(const QString& pasta, const QString& nomeAluno, const QByteArray& conteudo);

private:
    QByteArray texto_;
    int linhas_ = 0;
};

// What a file holds, checked line by line against the layout. Lines of other tags are skipped.
struct ArquivoLido {
    QString origem;  // the header's text before the first comma, trimmed, at most 20 characters
    Valores fi;
    QVector<Valores> ff;
    QVector<Valores> he;
    QVector<Valores> cp;
};

class LeitorTransferencia {
public:
    // Throws db::DbError naming the line and the field of the first fault; nothing is returned half-read.
    static ArquivoLido le(const QByteArray& bytes);
    static ArquivoLido leArquivo(const QString& caminho);
};

// What the receiving branch supplies: the name typed on the receive dialog, the bar's period (stored form),
// the course-line period and the own branch.
struct ContextoRecebimento {
    QString nomeDigitado;
    QString numPerBarra;
    QString numPerLV;
    QString sglUni;
};

struct Recebimento {
    int codAlu = 0;
    QString nomeRecebido;
    QString origem;
    // The enrolment the student continues here (period not before the bar's, not the course line): empty
    // when the file has none.
    Valores linhaHE;
};

// Writes a read file in one transaction of the connection: the student under a new code of this branch, the
// history lines of earlier periods (Via_HE 'S', once per key) and the course-line lessons. All or nothing;
// throws db::DbError ("Nome do aluno não confere." when the names differ).
Recebimento grava(db::Connection& c, const ArquivoLido& arquivo, const ContextoRecebimento& contexto);

// Code page 1252 both ways; a character outside it becomes "?".
QByteArray paraCp1252(const QString& texto);
QString deCp1252(const QByteArray& bytes);

}  // namespace transferencia
