/*
 * Reads, replaces and deletes the stored minutes of one oral exam, found by a six-part key of
 * period, course, level, class, type and date. One helper binds that key for each statement, so
 * the SQL must use the same six parameter names. Reading merges two result sets: the enrolled
 * students with their reading and average marks, then the marks of the questions. Saving and
 * deleting run in a transaction.
 */
#include "classes/exams/TdmOpePeriodo2.h"

#include "platform/db/Query.h"

#include <QHash>

namespace {

const QString kChaveAta = QStringLiteral("Num_Per = :NumPer AND Cod_Cur = :CodCur AND Num_Niv = :NumNiv "
                                         "AND Num_Tur = :NumTur AND Flg_TipPrv = :FlgTipPrv AND Dat_Prv = :DatPrv");

// The same query comes back, so callers can chain further binds before exec.
db::Query& chave(db::Query& q, const TdmOpePeriodo2::ChaveAta& k)
{
    return q.bind("NumPer", k.numPer)
        .bind("CodCur", k.codCur)
        .bind("NumNiv", k.numNiv)
        .bind("NumTur", k.numTur)
        .bind("FlgTipPrv", k.tipo)
        .bind("DatPrv", k.data);
}

// An absent mark is bound as a null of type double, so the parameter keeps its numeric type.
QVariant real(TdmOpePeriodo2::Nota n) { return n ? QVariant(*n) : QVariant(QMetaType(QMetaType::Double)); }
TdmOpePeriodo2::Nota nota(const db::Value& v) { return v.isNull() ? std::nullopt : TdmOpePeriodo2::Nota(v.asFloat()); }

// A server array literal of the marks, null as NULL.
QString vetor(const QList<TdmOpePeriodo2::Nota>& notas)
{
    QStringList itens;
    // Seventeen significant digits rebuild a double exactly, and the decimal sign is a point, so
    // commas only separate elements: 5, empty and 7.5 give {5,NULL,7.5}.
    for (const auto& n : notas)
        itens << (n ? QString::number(*n, 'g', 17) : QStringLiteral("NULL"));
    return '{' + itens.join(',') + '}';
}

}  // namespace

bool TdmOpePeriodo2::PrvOral(const ChaveAta& k, QString* examinador)
{
    db::Query q(c_, "SELECT Nom_Exa FROM TbPrvOral WHERE " + kChaveAta);
    chave(q, k).exec();
    if (!q.first())
        return false;
    *examinador = q.value(0).asString();
    return true;
}

QList<TdmOpePeriodo2::AlunoAta> TdmOpePeriodo2::AlunosAta(const ChaveAta& k, const QString& sglUni, int perguntas)
{
    // Type and date are tested in the LEFT JOIN, not in WHERE, so students without marks for this
    // exam still appear, with nulls.
    db::Query q(c_, "SELECT M.Cod_Alu, A.Nom_Alu, M.Cod_Coe, P.Not_Lei, P.Not_Med FROM TbMatricula M "
                    "JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                    "LEFT JOIN TbAtaPrvOral P ON P.Num_Per = M.Num_Per AND P.Cod_Cur = M.Cod_Cur "
                    "AND P.Num_Niv = M.Num_Niv AND P.Num_Tur = M.Num_Tur AND P.Cod_Alu = M.Cod_Alu "
                    "AND P.Flg_TipPrv = :FlgTipPrv AND P.Dat_Prv = :DatPrv "
                    "WHERE M.Num_Per = :NumPer AND M.Cod_Cur = :CodCur AND M.Num_Niv = :NumNiv AND M.Num_Tur = :NumTur "
                    "AND M.Sgl_Uni = :SglUni AND M.Via_HE = 'N' AND M.Flg_Mat IN ('MP', 'MD') ORDER BY A.Nom_Alu, M.Cod_Alu");
    chave(q, k).bind("SglUni", sglUni).exec();
    QList<AlunoAta> alunos;
    QHash<int, int> posicao;
    while (q.next()) {
        AlunoAta a;
        a.codAlu = q.value(0).asInt();
        a.nome = q.value(1).asString();
        a.conceito = q.value(2).asString();
        a.leitura = nota(q.value(3));
        a.media = nota(q.value(4));
        // Each question gets an empty slot now, so index n - 1 below exists even when no mark is
        // stored.
        for (int i = 0; i < perguntas; ++i)
            a.perguntas << std::nullopt;
        posicao.insert(a.codAlu, alunos.size());
        alunos << a;
    }
    db::Query p(c_, "SELECT Cod_Alu, Num_Peg, Not_Peg FROM TbNotPegPO WHERE " + kChaveAta);
    chave(p, k).exec();
    while (p.next()) {
        const auto i = posicao.constFind(p.value(0).asInt());
        const int n = p.value(1).asInt();
        // Marks of students outside the list or beyond the requested count are passed over: with 8
        // questions, number 8 fills index 7 and 9 is dropped.
        if (i != posicao.constEnd() && n >= 1 && n <= perguntas)
            alunos[*i].perguntas[n - 1] = nota(p.value(2));
    }
    return alunos;
}

void TdmOpePeriodo2::GravaAta(const ChaveAta& k, const QString& examinador, const QList<LinhaAta>& linhas)
{
    db::Transaction t(c_);
    // The old minutes go first, so linhas must hold the whole class, not just the edited rows.
    db::Query del(c_, "SELECT dbo.SpDelPrvOral(:NumPer, :CodCur, :NumNiv, :NumTur, :FlgTipPrv, :DatPrv)");
    chave(del, k).exec();
    db::Query ins(c_, "SELECT dbo.SpInsPrvOral(:NumPer, :CodCur, :NumNiv, :NumTur, :FlgTipPrv, :DatPrv, :NomExa)");
    chave(ins, k).bind("NomExa", examinador).exec();
    db::Query aluno(c_, "SELECT dbo.SpInsAtaPrvOral(:NumPer, :CodCur, :NumNiv, :NumTur, :CodAlu, :FlgTipPrv, :DatPrv, "
                        ":NomExa, :NotLei, :NotMed, CAST(:NotPeg AS double precision[]))");
    for (const LinhaAta& l : linhas) {
        chave(aluno, k)
            .bind("CodAlu", l.codAlu)
            .bind("NomExa", examinador)
            .bind("NotLei", real(l.leitura))
            .bind("NotMed", real(l.media))
            .bind("NotPeg", vetor(l.perguntas))
            .exec();
    }
    t.commit();
}

void TdmOpePeriodo2::ExcluiAta(const ChaveAta& k)
{
    db::Transaction t(c_);
    db::Query del(c_, "SELECT dbo.SpDelPrvOral(:NumPer, :CodCur, :NumNiv, :NumTur, :FlgTipPrv, :DatPrv)");
    chave(del, k).exec();
    t.commit();
}

void TdmOpePeriodo2::AtualizaExaminador(const ChaveAta& k, const QString& examinador)
{
    // Without minutes under this key the update changes no row, and the caller is not told.
    db::Query q(c_, "UPDATE TbPrvOral SET Nom_Exa = :NomExa WHERE " + kChaveAta);
    chave(q, k).bind("NomExa", examinador).exec();
}
