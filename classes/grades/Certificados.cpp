/*
 * Gathers what a certificate prints and writes it as a new document made from a template.
 * LeRegistro finds the template names of a level, Prepara and PreencheFinaisQV fill a Valores from
 * the database and the class row, and Substituicoes turns it into placeholder and text pairs.
 * Emite joins these steps: it picks an unused name in the output folder, fills the template there
 * and opens the result. Valores must therefore be complete before Emite is called, as nothing is
 * looked up later.
 */
#include "classes/grades/Certificados.h"

#include "core/data/Datas.h"
#include "core/data/ModelosCertificado.h"
#include "core/kit/Utilit.h"
#include "platform/db/Query.h"
#include "platform/office/ArquivoZip.h"
#include "platform/office/Modelo.h"
#include "platform/settings/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace certificado {

namespace {

const QString kChavePasta = QStringLiteral("Certificados/Saida");

QString texto(const db::Value& v) { return v.asString().trimmed(); }

// "MM/yyyy" of a period's first or last lesson, whose year may be the next one's (a period that crosses the
// year); by the term digit and the period's year when the period or its date is not registered.
QString mesAno(db::Connection& c, const QString& numPer, const char* coluna)
{
    // The column name is spliced into the SQL because a name cannot be a bound parameter; callers
    // pass fixed column names, and the period itself is bound.
    db::Query q(c, QStringLiteral("SELECT to_char(%1, 'MM/YYYY') FROM TbPeriodos WHERE Num_Per = :Num_Per").arg(coluna));
    q.bind("Num_Per", numPer).exec();
    if (q.first() && !q.value(0).isNull())
        return q.value(0).asString();
    // Reached when the period has no row or its date is null. The first four characters are the
    // year and the last one the term: "20242" gives "03/2024", and a last character other than 1
    // or 2 gives month 08. The period must not be empty, since its last character is read.
    const QString ano = numPer.left(4);
    const QChar termo = numPer.right(1).at(0);
    return (termo == '1' ? QStringLiteral("01") : termo == '2' ? QStringLiteral("03") : QStringLiteral("08")) + "/" + ano;
}

}  // namespace

QString NomeDoTipo(Tipo tipo)
{
    // Indexed by the enum's value, so the order must follow Tipo.
    static const QStringList nomes = {"Promoção com moldura", "Promoção sem moldura", "Conclusão com moldura",
                                      "Conclusão sem moldura"};
    return nomes.at(int(tipo));
}

std::optional<Registro> LeRegistro(db::Connection& c, int codCur, int numNiv)
{
    db::Query q(c, "SELECT C.Dsc_Cur, (SELECT btrim(P.Vrs_WinImpCtf) FROM TbParametros P LIMIT 1) = 'XP', "
                   "R.Arq_PrmComMld, R.Arq_PrmSemMld, R.Arq_ConComMld, R.Arq_ConSemMld, R.Arq_PrmComMld_WXP, "
                   "R.Arq_PrmSemMld_WXP, R.Arq_ConComMld_WXP, R.Arq_ConSemMld_WXP "
                   "FROM TbCertificados R JOIN TbCursos C ON C.Cod_Cur = R.Cod_Cur "
                   "WHERE R.Cod_Cur = :Cod_Cur AND R.Num_Niv = :Num_Niv");
    q.bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).exec();
    if (!q.first())
        return std::nullopt;
    Registro r{texto(q.value(0)), {}};
    // Columns 2 to 5 hold the ordinary template names and 6 to 9 the _WXP ones, both in the order
    // of Tipo. The comparison with 'XP' is accepted as text or as a boolean; with no parameter row
    // it is null and the ordinary names are used.
    const int base = q.value(1).asString() == "true" || q.value(1).variant().toBool() ? 6 : 2;
    bool algum = false;
    for (int i = 0; i < 4; ++i) {
        // Empty names are kept in the list so that its index still matches Tipo.
        r.arquivos << texto(q.value(base + i));
        algum = algum || !r.arquivos.last().isEmpty();
    }
    return algum ? std::optional(r) : std::nullopt;
}

// Combines the class row, one query on the student and the period's dates. It leaves numero empty
// and finais at "X"; a caller that needs them fills them afterwards.
Valores Prepara(db::Connection& c, const cdm::Turma& t, const cdm::Linha& linha, const QString& dscCur)
{
    Valores v;
    const int codAlu = linha.value("COD_ALU").toInt();
    v.nome = linha.value("NOM_ALU").toString().trimmed();
    v.curso = dscCur;
    v.nivel = QString::number(t.numNiv);
    // Results are read by position below, so a new column must go at the end or the indexes shift.
    // The left joins keep the student when the state or unit has no match. A null End_Uni makes
    // the whole address null, while the other parts fall back to empty text. The first period and
    // the average count approved enrolments in courses with the same Cod_Idi, the average only
    // those with Tip_Cur 'R'; the lowest level counts any enrolment in this course.
    db::Query q(c, "SELECT A.Nom_Pai, A.Nom_Mae, A.UF_Res, U.Dsc_UF, to_char(A.Dat_Nas, 'DD/MM/YYYY'), "
                   "CASE A.Flg_Sxo WHEN 'F' THEN 'a' WHEN 'M' THEN 'o' END, "
                   "F.End_Uni || ' - ' || coalesce(F.Bai, '') || ' - CEP ' || coalesce(F.CEP, '') || ' - ' || "
                   "coalesce(F.UF, '') || '  CNPJ: ' || coalesce(F.CGC, '') || ' Insc. est.: ' || coalesce(F.Ins_Est, ''), "
                   "F.Cid, (SELECT min(M.Num_Per) FROM TbMatricula M JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur "
                   "  WHERE M.Cod_Alu = A.Cod_Alu AND M.Flg_Apr = 'A' AND C.Cod_Idi = "
                   "  (SELECT Cod_Idi FROM TbCursos WHERE Cod_Cur = :Cod_Cur)), "
                   "(SELECT min(M.Num_Niv) FROM TbMatricula M WHERE M.Cod_Alu = A.Cod_Alu AND M.Cod_Cur = :Cod_Cur), "
                   "(SELECT avg(M.Not_MF) FROM TbMatricula M JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur "
                   "  WHERE M.Cod_Alu = A.Cod_Alu AND M.Flg_Apr = 'A' AND C.Tip_Cur = 'R' AND C.Cod_Idi = "
                   "  (SELECT Cod_Idi FROM TbCursos WHERE Cod_Cur = :Cod_Cur)) "
                   "FROM TbAlunos A LEFT JOIN TbUF U ON U.Cod_UF = A.UF_Res "
                   "LEFT JOIN TbUnidades F ON F.Sgl_Uni = A.Sgl_Uni WHERE A.Cod_Alu = :Cod_Alu");
    q.bind("Cod_Alu", codAlu).bind("Cod_Cur", t.codCur).exec();
    if (q.first()) {
        v.pai = texto(q.value(0));
        v.mae = texto(q.value(1));
        v.ufRes = texto(q.value(2));
        v.estado = texto(q.value(3));
        v.nascimento = texto(q.value(4));
        v.genero = texto(q.value(5));
        v.endereco = texto(q.value(6));
        v.cidade = texto(q.value(7));
        const QString inicio = texto(q.value(8));
        // Without an approved enrolment there is no first period; the text stays empty and mesAno,
        // which needs a non-empty period, is not called.
        v.mesAnoIni = inicio.isEmpty() ? QString() : mesAno(c, inicio, "Dat_PriAul");
        v.periodoInicial = texto(q.value(9));
        // A missing overall average stays blank, whereas a missing final average of this class is
        // formatted as 0 further down.
        v.mediaTodos = q.value(10).isNull() ? QString() : cdm::FormataNota(q.value(10).asFloat());
    }
    // Exams and conclusion share one month: that of the last lesson of the class's period.
    v.mesAnoConclusao = v.mesAnoExames = mesAno(c, t.numPer, "Dat_UltAul");
    const QVariant mf = linha.value("NOT_MF");
    v.media = cdm::FormataNota(mf.isNull() ? 0.0 : mf.toDouble());
    // Other kinds print only the marks their grid shows (LG and AACS have no oral ones).
    const QStringList exames = {"MPE", "MPO", "FE", "FO"};
    for (int i = 0; i < exames.size(); ++i) {
        const QVariant primeira = linha.value("NOT_" + exames.at(i));
        if (t.tipo == cdm::Tipo::Regular) {
            // The retake replaces the first mark only when it is larger: 5 and 7 print 7, 6 and 4
            // print 6. A null counts as 0, so two nulls print as a zero mark.
            v.provas[i] = cdm::FormataNota(std::max(primeira.toDouble(), linha.value("NOT_NOV" + exames.at(i)).toDouble()));
        } else if (cdm::ColunasDoTipo(t.tipo).contains("Not_" + exames.at(i))) {
            v.provas[i] = cdm::FormataNota(primeira.isNull() ? 0.0 : primeira.toDouble());
        }
    }
    // The date is read once, so day, month and year belong to the same day even when midnight
    // passes meanwhile.
    const QDate hoje = ObtemDataServidor();
    v.dia = QString::number(hoje.day());
    v.mes = NomeMes(hoje.month());
    v.ano = QString::number(hoje.year());
    return v;
}

// Overwrites only the averages it finds, leaving "X" where the student has no approved mark.
// v.finais must already hold its six entries, because they are assigned by index.
void PreencheFinaisQV(db::Connection& c, int codAlu, Valores& v)
{
    // QryCertifCurQV: the approved final averages of levels 12, 1 and 2 of each Tessivan course.
    db::Query q(c, "SELECT Cod_Cur, max(Not_MF) FILTER (WHERE Num_Niv = 12), max(Not_MF) FILTER (WHERE Num_Niv = 1), "
                   "max(Not_MF) FILTER (WHERE Num_Niv = 2) FROM TbMatricula WHERE Cod_Alu = :Cod_Alu "
                   "AND Cod_Cur IN (22, 23, 24) AND Flg_Apr = 'A' GROUP BY Cod_Cur");
    q.bind("Cod_Alu", codAlu).exec();
    while (q.next()) {
        // Each course owns two neighbouring entries: 22 maps to 0 and 1, 23 to 2 and 3, 24 to 4
        // and 5.
        const int i = (q.value(0).asInt() - 22) * 2;
        // A level 12 average fills both entries of the course and takes precedence, so levels 1
        // and 2 are then not looked at.
        if (!q.value(1).isNull()) {
            v.finais[i] = v.finais[i + 1] = cdm::FormataNota(q.value(1).asFloat());
            continue;
        }
        if (!q.value(2).isNull())
            v.finais[i] = cdm::FormataNota(q.value(2).asFloat());
        if (!q.value(3).isNull())
            v.finais[i + 1] = cdm::FormataNota(q.value(3).asFloat());
    }
}

// The markers must match the templates' text exactly, including accents and case. The closing
// bracket keeps "[mês/ano]" from matching inside "[mês/ano Ini]". Names pass through NomeProprio,
// the other values go in as they are, and finais and provas must keep at least six and four
// entries.
QList<office::Substituicao> Substituicoes(const Valores& v)
{
    return {{"[Nome do aluno]", NomeProprio(v.nome)},
            {"[nome do curso]", v.curso},
            {"[o/a]", v.genero},
            {"[nome do pai]", NomeProprio(v.pai)},
            {"[nome da mãe]", NomeProprio(v.mae)},
            {"[estado]", v.estado},
            {"[dia/mês/ano]", v.nascimento},
            {"[número]", v.numero},
            {"[nível]", v.nivel},
            {"[mês/ano Ini]", v.mesAnoIni},
            {"[mês/ano Exa]", v.mesAnoExames},
            {"[mês/ano]", v.mesAnoConclusao},
            {"[período]", v.periodoInicial},
            {"[média]", v.media},
            {"[MFDD1]", v.finais.at(0)},
            {"[MFDD2]", v.finais.at(1)},
            {"[MFLG1]", v.finais.at(2)},
            {"[MFLG2]", v.finais.at(3)},
            {"[MFAACS1]", v.finais.at(4)},
            {"[MFAACS2]", v.finais.at(5)},
            {"[MA]", v.mediaTodos},
            {"[cidade]", v.cidade},
            {"[dia]", v.dia},
            {"[mês]", v.mes},
            {"[ano]", v.ano},
            {"[MPE]", v.provas.at(0)},
            {"[MPO]", v.provas.at(1)},
            {"[FE]", v.provas.at(2)},
            {"[FO]", v.provas.at(3)},
            {"[endereço/cep/cnpj/insc.est]", v.endereco}};
}

bool ModeloContem(const QString& modelo, const QString& marcador)
{
    // The format is told from the file name alone; an unrecognised name ends here with false, as
    // does a file that cannot be opened.
    const std::optional<office::Formato> formato = office::FormatoDoNome(modelo);
    QFile f(modelo);
    if (!formato || !f.open(QIODevice::ReadOnly))
        return false;
    try {
        for (const office::EntradaZip& e : office::LeZip(f.readAll(), QFileInfo(modelo).fileName()))
            if (e.nome == office::EntradaPrincipal(*formato))
                return office::TextoDosParagrafos(e.dados, *formato).join('\n').contains(marcador);
    } catch (const office::ErroDocumento&) {
    }
    return false;
}

QString ModeloAusente(const QString& nome)
{
    // Passing both texts in one arg call fills them in a single pass, so a "%2" inside the file
    // name is left alone. The folder appears twice and both places are filled.
    return QStringLiteral("Não foi possível encontrar o arquivo \"%1\" na pasta \"%2\". O arquivo deve estar localizado "
                          "na pasta \"%2\".")
        .arg(nome, QDir::toNativeSeparators(ModelosCertificado::Pasta()));
}

QString Gravados(const QStringList& arquivos)
{
    if (arquivos.isEmpty())
        return {};
    if (arquivos.size() == 1)
        return QStringLiteral("Certificado gravado em \"%1\".").arg(QDir::toNativeSeparators(arquivos.first()));
    // The folder is taken from the first path, so the message holds only when the files were all
    // written to the same folder.
    return QStringLiteral("%1 certificados gravados na pasta \"%2\".")
        .arg(arquivos.size())
        .arg(QDir::toNativeSeparators(QFileInfo(arquivos.first()).absolutePath()));
}

QString PastaSaida()
{
    const QString padrao = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .filePath(QStringLiteral("Marvesta/Certificados"));
    // The setting is read on each call, so a changed folder applies to the next certificate. A
    // relative path is resolved against the working directory.
    const QString pasta = QDir(settings::machineSettings()->value(kChavePasta, padrao).toString()).absolutePath();
    QDir().mkpath(pasta);
    return pasta;
}

QString NomeLivre(const QString& pasta, const QString& aluno, const QString& turma, Tipo tipo, const QString& extensao)
{
    QString base = aluno.trimmed() + " - " + turma.trimmed() + " - " + NomeDoTipo(tipo);
    // Cleaning comes before the folder and extension are added, so only the name's own characters
    // change: a class "A/1" becomes "A_1" instead of pointing into a subfolder.
    for (QChar& ch : base)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.category() == QChar::Other_Control)
            ch = '_';
    const QDir d(pasta);
    QString nome = base + "." + extensao;
    // The plain name is tried first, then " (2)", " (3)" and so on until no such file exists, so
    // an earlier certificate is not overwritten.
    for (int n = 2; QFileInfo::exists(d.filePath(nome)); ++n)
        nome = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extensao);
    return d.filePath(nome);
}

// Returns a reference to one shared function object, so assigning to the result changes the opener
// for every later Emite in the process.
std::function<bool(const QUrl&)>& Abridor()
{
    static std::function<bool(const QUrl&)> abre = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return abre;
}

QString Emite(const QString& modelo, const Valores& v, const QString& turma, Tipo tipo)
{
    // The extension follows the template's in lower case, so the document keeps the template's
    // format: "X.DOCX" yields a ".docx" file.
    const QString destino = NomeLivre(PastaSaida(), v.nome, turma, tipo, QFileInfo(modelo).suffix().toLower());
    office::PreencheModeloTodas(modelo, destino, Substituicoes(v));
    // Runs only after the file is filled, since an error thrown above leaves the method first. The
    // opener's answer does not affect the result: the path is returned even when nothing opened.
    Abridor()(QUrl::fromLocalFile(destino));
    return destino;
}

}  // namespace certificado
