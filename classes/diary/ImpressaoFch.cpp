/*
 * Lays out a class's monthly attendance sheet as a printable page model. Colunas decides which
 * days get a column, first from the lessons already given and then from the weekdays the class
 * meets. Gera reads the students, matches their absences to those columns by day and hour, builds
 * one row of named values per student and binds the rows to the report's bands. The column list is
 * shared by the headings and the marks, so position i means the same lesson in both.
 */
#include "classes/diary/ImpressaoFch.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QSet>

namespace impfch {

namespace {

// Anything except "N" gets the lessons given as columns; the marks themselves are printed by Gera
// for "S" alone.
bool computadorizada(const QString& flgFch) { return flgFch.trimmed() != "N"; }

// The class's rows of a table in the date's month from its day on: day, hour and, for absences, the student.
db::Query& doMes(db::Query& q, const fch::Turma& t, const QDate& data)
{
    // Runs the query as well as binding it, so its text must contain both kFiltroTurma and kDoMes,
    // whose placeholders are all filled here.
    return fch::BindTurma(q, t).bind("Ano", data.year()).bind("Mes", data.month()).bind("Dia", data.day()).exec();
}

const char* kDoMes = "AND extract(year FROM Dat_Aul) = :Ano AND extract(month FROM Dat_Aul) = :Mes "
                     "AND extract(day FROM Dat_Aul) >= :Dia";

// The day grid starts where the Matricula column ends (126 + 10 = 136), and 23 columns of 6 take
// 138, the width of the month title above them.
const double kLarguraDia = 6;
const double kInicioDias = 136;

}  // namespace

QList<Coluna> Colunas(db::Connection& c, const fch::Turma& t, const QString& flgDiaAul, const QDate& data,
                      const QString& flgFch)
{
    QList<Coluna> colunas;
    // The first date to be considered for a blank column; it moves forward if lessons have been
    // given.
    QDate passeio = data;
    if (computadorizada(flgFch)) {
        db::Query q(c, QStringLiteral("SELECT CAST(extract(day FROM Dat_Aul) AS integer), CAST(extract(hour FROM Dat_Aul) "
                                      "AS integer) FROM TbAulasDadas WHERE %1 %2 ORDER BY Dat_Aul")
                           .arg(fch::kFiltroTurma, kDoMes));
        doMes(q, t, data);
        int ultimo = 0;
        // Two lessons on one day at different hours give two columns with the same day number. The
        // size test comes first, so no row is fetched once the sheet is full.
        while (colunas.size() < kMaxColunas && q.next()) {
            colunas << Coluna{q.value(0).asInt(), q.value(1).asInt()};
            ultimo = colunas.last().dia;
        }
        // Blank columns begin the day after the last lesson read, so no day appears both as given
        // and as still to come. With lessons up to the 17th, the walk starts on the 18th.
        if (ultimo > 0)
            passeio = QDate(data.year(), data.month(), ultimo).addDays(1);
    }
    // The last lesson fell on the month's last day, so there is nothing left to add and the days
    // without class need not be read.
    if (passeio.month() != data.month())
        return colunas;
    db::Query semAula(c, QStringLiteral("SELECT CAST(extract(day FROM Dat_SemAul) AS integer) FROM TbDatSemAula "
                                        "WHERE Num_Per = :Num_Per AND extract(year FROM Dat_SemAul) = :Ano "
                                        "AND extract(month FROM Dat_SemAul) = :Mes"));
    semAula.bind("Num_Per", t.numPer).bind("Ano", data.year()).bind("Mes", data.month()).exec();
    // Day numbers are enough as keys because the query is limited to the same year and month as
    // the walk.
    QSet<int> feriados;
    while (semAula.next())
        feriados << semAula.value(0).asInt();
    for (; passeio.month() == data.month() && colunas.size() < kMaxColunas; passeio = passeio.addDays(1))
        if (flgDiaAul.contains(QString::number(passeio.dayOfWeek() % 7 + 1)) && !feriados.contains(passeio.day()))
            colunas << Coluna{passeio.day(), -1};
    return colunas;
}

std::optional<report::PageModel> Gera(db::Connection& c, const fch::Turma& t, const Cabecalho& cab, const QDate& data,
                                      const QString& flgFch)
{
    const bool marcas = computadorizada(flgFch) && flgFch.trimmed() == "S";
    // The absence count covers the whole month, even when the columns start at a later day, so it
    // can be higher than the number of "F" marks on the row.
    db::Query alunos(c, QStringLiteral(
        "SELECT A.Cod_Alu, A.Nom_Alu, M.Not_MPE, M.Not_MPO, CASE WHEN M.Flg_Mat = 'TR' THEN 'TROU' ELSE M.Flg_Mat END, "
        "(SELECT count(*) FROM TbFaltaAlu F WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv "
        "AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND extract(year FROM F.Dat_Aul) = :Ano "
        "AND extract(month FROM F.Dat_Aul) = :Mes) "
        "FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
        "WHERE M.Num_Per = :Num_Per AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur "
        "AND M.Flg_Mat <> ALL (CAST(:Fora AS varchar[])) ORDER BY A.Nom_Alu, A.Cod_Alu"));
    fch::BindTurma(alunos, t).bind("Ano", data.year()).bind("Mes", data.month());
    // These are the statuses left out: "S" also drops transferred and locked enrolments, which
    // otherwise stay and are labelled in the Matricula column.
    alunos.bind("Fora", flgFch.trimmed() == "S" ? "{PM,TR,MT}" : "{PM}").exec();

    const QList<Coluna> colunas = Colunas(c, t, cab.flgDiaAul, data, flgFch);
    // Keyed by day and hour because that is how Coluna identifies a lesson; a mark becomes "F"
    // just when both agree.
    QHash<int, QSet<QPair<int, int>>> faltas;  // student → (day, hour)
    if (marcas) {
        db::Query q(c, QStringLiteral("SELECT Cod_Alu, CAST(extract(day FROM Dat_Aul) AS integer), "
                                      "CAST(extract(hour FROM Dat_Aul) AS integer) FROM TbFaltaAlu WHERE %1 %2")
                           .arg(fch::kFiltroTurma, kDoMes));
        doMes(q, t, data);
        while (q.next())
            faltas[q.value(0).asInt()] << qMakePair(q.value(1).asInt(), q.value(2).asInt());
    }

    // The order must match the values appended to each row below: seven fixed ones, then Falta1 to
    // Falta23.
    QStringList nomes = {"Seq", "Cod_Alu", "Nom_Alu", "Not_MPE", "Not_MPO", "Faltas", "Matricula"};
    for (int i = 1; i <= kMaxColunas; ++i)
        nomes << QStringLiteral("Falta%1").arg(i);
    QList<QVariantList> linhas;
    while (alunos.next()) {
        const int codAlu = alunos.value(0).asInt();
        const QString status = alunos.value(4).asString().trimmed();
        const int noMes = alunos.value(5).asInt();
        // The sequence number is read before the row is appended, so the first student gets 1. A
        // count of zero is passed as null, as is any count when marks are off.
        QVariantList l = {linhas.size() + 1, codAlu, alunos.value(1).asString(), alunos.value(2).variant(),
                          alunos.value(3).variant(), marcas && noMes != 0 ? QVariant(noMes) : QVariant(),
                          status == "MT" || status == "TROU" ? status : QString()};
        for (int i = 0; i < kMaxColunas; ++i) {
            QString marca;
            // The mark stays empty when marks are off, when i is past the last column, and when
            // the class day is still to come (hour -1).
            if (marcas && i < colunas.size() && colunas.at(i).hora >= 0)
                marca = faltas.value(codAlu).contains({colunas.at(i).dia, colunas.at(i).hora}) ? "F" : "*";
            l << marca;
        }
        linhas << l;
    }
    if (linhas.isEmpty())
        return std::nullopt;

    const SessionState& s = App::instance().session();
    report::Report rpt;
    rpt.documentName = QStringLiteral("FICHA DE CHAMADA");
    rpt.page.paper = QPageSize::A4;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.skipWhenEmpty = true;
    report::Band& h = rpt.pageHeader(42);
    h.text({0, 0, 120, 5}, QStringLiteral(" PELX ") + " - " + "Marvesta").bold();
    h.text({0, 6, 120, 5}, s.Sgl_Uni + " - " + s.Nom_Ope);
    h.text({110, 0, 60, 6}, QStringLiteral("FICHA DE CHAMADA")).bold().size(12);
    h.expr({220, 0, 57, 5}, [](const report::Context& x) { return x.printedAt().toString(QStringLiteral("dd/MM/yyyy hh:mm")); });
    h.text({0, 13, 90, 5}, QStringLiteral("Período : ") + cab.periodo);
    h.text({90, 13, 60, 5}, QStringLiteral("Turma : ") + cab.turma);
    h.text({150, 13, 127, 5}, QStringLiteral("Prof. : ") + cab.professor);
    h.text({0, 19, 90, 5}, QStringLiteral("Dias : ") + cab.dias);
    h.text({90, 19, 60, 5}, QStringLiteral("Horário : ") + cab.horario);
    h.text({150, 19, 60, 5}, QStringLiteral("Sala : ") + cab.sala);
    h.text({kInicioDias, 25, 138, 5}, NomeMes(data.month()).toUpper()).centre();
    // The marks' heading spans its two columns, which take from the name the room it needs on one line.
    const QList<QPair<QString, QRectF>> titulos = {
        {"Nº", {0, 31, 8, 5}},          {"Código", {8, 31, 14, 5}},     {"Nome do Aluno", {22, 31, 64, 5}},
        {"Notas Meio Per.", {86, 28, 30, 5}}, {"Escrita", {86, 34, 15, 5}}, {"Oral", {101, 34, 15, 5}},
        {"Nº de", {116, 28, 11, 5}},    {"Faltas", {116, 34, 11, 5}}};
    for (const auto& [texto, r] : titulos)
        h.text(r, texto).bold();
    // All 23 positions are drawn, with an empty heading past the last column, so that the headings
    // line up with the 23 boxes of each student's row.
    for (int i = 0; i < kMaxColunas; ++i)
        h.text({kInicioDias + kLarguraDia * i, 34, kLarguraDia, 5}, i < colunas.size() ? QString::number(colunas.at(i).dia) : QString())
            .centre();
    report::Band& d = rpt.detail(6);
    d.field({0, 0, 8, 5}, "Seq");
    d.field({8, 0, 14, 5}, "Cod_Alu");
    d.field({22, 0, 64, 5}, "Nom_Alu");
    d.field({86, 0, 15, 5}, "Not_MPE", "###.##");
    d.field({101, 0, 15, 5}, "Not_MPO", "###.##");
    d.field({116, 0, 10, 5}, "Faltas");
    d.field({126, 0, 10, 5}, "Matricula");
    // Indexes run from 0 but the field names from 1, so column 0 shows Falta1.
    for (int i = 0; i < kMaxColunas; ++i) {
        d.box({kInicioDias + kLarguraDia * i, 0, kLarguraDia, 6});
        d.field({kInicioDias + kLarguraDia * i, 0.5, kLarguraDia, 5}, QStringLiteral("Falta%1").arg(i + 1)).centre();
    }
    report::RowsSource fonte(nomes, linhas);
    return rpt.render(fonte);
}

}  // namespace impfch
