/*
 * Lists the classes of a period with their ARE and ARC counts, either as a plain list closed by a
 * grand total or rolled up with subtotals and averages. Both forms start from the same query text,
 * kTurmas, and each fills its own grid, of which one is visible at a time. The radio buttons
 * decide which, and ComSubtotais is the one place that reads them. Printing does not query again:
 * it copies the texts of the visible grid, so the grid must be filled first and its columns must
 * stay in step with those of the printed table.
 */
#include "reports/statistics/TFrmEMAMEN.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableWidget>

#include <functional>

using estatisticas::Decimal2;

namespace {

// The classes of the period with their level, course, times and teacher.
const char* const kTurmas =
    "SELECT C.Ord_SeqCur, N.Ord_Seq, N.Sgl_Niv, C.Sgl_Cur, E.Num_Tur, E.Flg_DiaAul, "
    "       CASE E.Flg_Tno WHEN 'M' THEN 1 WHEN 'T' THEN 2 WHEN 'N' THEN 3 END AS Turno, "
    "       to_char(E.Hor_Ini, 'HH24:MI') AS Hor_Ini, to_char(E.Hor_Fim, 'HH24:MI') AS Hor_Fim, "
    "       COALESCE(P.Nom_Hor, '') AS Nom_Hor, E.Tot_ARE, E.Tot_ARC "
    "  FROM TbEMAMEN E "
    "  JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
    "  JOIN TbCursos C ON C.Cod_Cur = E.Cod_Cur "
    "  LEFT JOIN TbProfessor P ON P.Cod_Pro = E.Cod_Pro "
    " WHERE E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per";

// The rows of a grid as printed, the totals among them as the screen tells them.
QList<estatisticas::LinhaRelatorio> LinhasDaGrade(const QTableWidget& grade,
                                                  const std::function<bool(int, const QStringList&)>& total)
{
    // Copies the grid cell by cell and asks the caller's rule whether each row is a total, because
    // the two grids tell their totals apart in different ways.
    QList<estatisticas::LinhaRelatorio> linhas;
    for (int i = 0; i < grade.rowCount(); ++i) {
        QStringList textos;
        // A cell without an item becomes an empty text instead of being skipped, which keeps the
        // later texts of the row under their own columns.
        for (int j = 0; j < grade.columnCount(); ++j)
            textos << (grade.item(i, j) ? grade.item(i, j)->text() : QString());
        // One answer sets both flags, so a total prints in bold and also gets the rule above it.
        const bool destaque = total(i, textos);
        linhas << estatisticas::LinhaRelatorio{textos, destaque, destaque};
    }
    return linhas;
}

}  // namespace

TFrmEMAMEN::TFrmEMAMEN(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMAMEN"),
                      QStringLiteral("EMAMEN - ESTATÍSTICA DE MATRÍCULA MÉDIA DE ALUNOS POR NÍVEL"),
                      QStringLiteral("SpEstEMAMEN"))
{
    auto* grupo = new QGroupBox(QStringLiteral("Exibir resultados:"), this);
    auto* linha = new QHBoxLayout(grupo);
    RgExibirTot = new QButtonGroup(this);
    int i = 0;
    // The position in this list becomes the button's id, 0 without and 1 with subtotals, and
    // ComSubtotais relies on that 1. The increment waits until addButton, after the object name
    // has used the same number.
    for (const char* texto : {"Sem sub-totais", "Com sub-totais"}) {
        auto* b = new QRadioButton(QString::fromUtf8(texto), grupo);
        b->setObjectName(QStringLiteral("RbtExibirTot%1").arg(i));
        RgExibirTot->addButton(b, i++);
        linha->addWidget(b);
    }
    RgExibirTot->button(0)->setChecked(true);
    opcoes_->addWidget(grupo);
    // Both grids are built once and stay in the layout; MostraEstatistica switches their
    // visibility. The column order set here is the one the row lists below and the tables in
    // GeraImpressao repeat.
    DbgeEMAMEN = GradeFixa(this, QStringLiteral("DbgeEMAMEN"), {},
                           {QStringLiteral(" "), QStringLiteral("Turno"), QStringLiteral("Nível (Cursos Regulares)"),
                            QStringLiteral("Dias de Aula"), QStringLiteral("Turma"), QStringLiteral("Horário\nInício"),
                            QStringLiteral("Horário\nFim"), QStringLiteral("Professor"), QStringLiteral("Nº Alunos\nARE"),
                            QStringLiteral("Nº Alunos\nARC"), QStringLiteral("Média\nARE"), QStringLiteral("Média\nARC")});
    DbgSemTot = GradeFixa(this, QStringLiteral("DbgSemTot"), {},
                          {QStringLiteral("Turma"), QStringLiteral("Dias de aula"), QStringLiteral("Início"),
                           QStringLiteral("Fim"), QStringLiteral("Professor"), QStringLiteral("Total ARE"),
                           QStringLiteral("Total ARC")});
    corpo_->addWidget(DbgeEMAMEN);
    corpo_->addWidget(DbgSemTot);
    connect(RgExibirTot, &QButtonGroup::idClicked, this, &TFrmEMAMEN::Mostra);
    AdicionaImprimir();
    // Last, because the fill methods use the button group and both grids, which have to exist
    // before the first display.
    Inicia();
}

// Prints what the screen shows, so the choice between the tables uses the same ComSubtotais test
// that made a grid visible. The hidden grid may hold rows of an earlier display and must not be
// read here.
report::PageModel TFrmEMAMEN::GeraImpressao() const
{
    const QString atualizado = QStringLiteral("Atualizado em: ") + EdDatAtuEst->text();
    if (ComSubtotais()) {
        // The twelve columns match DbgeEMAMEN one for one, with the repeated words of its titles
        // moved into the headings over 5-6, 8-9 and 10-11. The weights share out the spare width:
        // they add up to 13, so with 130 mm to spare Professor (3) gains 30 mm, a column of weight
        // 1 gains 10 mm, and the label column (0) keeps just its minimum.
        estatisticas::Tabela t{{{QStringLiteral(" "), 0, Qt::AlignLeft},
                                {QStringLiteral("Turno"), 1, Qt::AlignLeft},
                                {QStringLiteral("Nível"), 1, Qt::AlignLeft},
                                {QStringLiteral("Dias de~Aula"), 1, Qt::AlignLeft},
                                {QStringLiteral("Turma")},
                                {QStringLiteral("Início"), 1, Qt::AlignHCenter},
                                {QStringLiteral("Fim"), 1, Qt::AlignHCenter},
                                {QStringLiteral("Professor"), 3, Qt::AlignLeft},
                                {QStringLiteral("ARE")},
                                {QStringLiteral("ARC")},
                                {QStringLiteral("ARE")},
                                {QStringLiteral("ARC")}},
                               {{5, 6, QStringLiteral("Horário")},
                                {8, 9, QStringLiteral("Nº Alunos")},
                                {10, 11, QStringLiteral("Média")}},
                               // Only a subtotal has a label.
                               LinhasDaGrade(*DbgeEMAMEN, [](int, const QStringList& l) { return !l.value(0).isEmpty(); }),
                               {}};
        return Relatorio(t, {atualizado}, QPageLayout::Landscape);
    }
    // The total is found by its position, as this grid has no label column of its own: with three
    // classes there are four rows and row 3 is the total. It holds because MostraSemTotais appends
    // that row last, even to an empty list.
    estatisticas::Tabela t{{{QStringLiteral("Turma"), 1, Qt::AlignLeft},
                            {QStringLiteral("Dias de aula"), 1, Qt::AlignLeft},
                            {QStringLiteral("Início"), 1, Qt::AlignHCenter},
                            {QStringLiteral("Fim"), 1, Qt::AlignHCenter},
                            {QStringLiteral("Professor"), 3, Qt::AlignLeft},
                            {QStringLiteral("Total ARE")},
                            {QStringLiteral("Total ARC")}},
                           {},
                           // The grand total closes the list.
                           LinhasDaGrade(*DbgSemTot, [this](int i, const QStringList&) { return i == DbgSemTot->rowCount() - 1; }),
                           {}};
    return Relatorio(t, {atualizado, QStringLiteral("Versão resumida.")});
}

bool TFrmEMAMEN::ComSubtotais() const
{
    return RgExibirTot->checkedId() == 1;
}

// Refills only the grid being shown. The other keeps its previous rows until the choice changes,
// which is why a reader has to pick the grid through ComSubtotais.
void TFrmEMAMEN::MostraEstatistica()
{
    DbgeEMAMEN->setVisible(ComSubtotais());
    DbgSemTot->setVisible(!ComSubtotais());
    if (ComSubtotais())
        MostraComTotais();
    else
        MostraSemTotais();
}

void TFrmEMAMEN::MostraSemTotais()
{
    // The ORDER BY is appended to kTurmas and uses its inner aliases N and E, so renaming those
    // there breaks this query.
    db::Query q(App::instance().DtbRADEZE(), QLatin1String(kTurmas) + QStringLiteral(" ORDER BY N.Ord_Seq, E.Num_Tur"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial()).bind(QStringLiteral(":Num_Per"), PeriodoGravado()).exec();
    QList<QStringList> linhas;
    qint64 are = 0;
    double arc = 0;
    while (q.next()) {
        are += q.value(QStringLiteral("Tot_ARE")).asInt();
        // Tot_ARC is summed as a double and Tot_ARE as an integer. The ARC total adds the values
        // as read and is formatted once at the end, not built from the formatted texts.
        arc += q.value(QStringLiteral("Tot_ARC")).asString().toDouble();
        // The level and the class number share one cell: level B1 with class 2 reads B1.2.
        linhas << QStringList{q.value(QStringLiteral("Sgl_Niv")).asString() + '.' + q.value(QStringLiteral("Num_Tur")).asString(),
                              DiasAulaParaTexto(q.value(QStringLiteral("Flg_DiaAul")).asString()),
                              q.value(QStringLiteral("Hor_Ini")).asString(), q.value(QStringLiteral("Hor_Fim")).asString(),
                              q.value(QStringLiteral("Nom_Hor")).asString(),
                              q.value(QStringLiteral("Tot_ARE")).asString(),
                              Decimal2(q.value(QStringLiteral("Tot_ARC")).asString().toDouble())};
    }
    // Added outside the loop, so a period without classes still shows a total line with zeros. The
    // five blanks keep the two sums under Total ARE and Total ARC.
    linhas << QStringList{QStringLiteral("TOTAL GERAL"), {}, {}, {}, {}, QString::number(are), Decimal2(arc)};
    PreencheLinhas(DbgSemTot, linhas);
}

// Wraps kTurmas in a CTE and lets ROLLUP build the subtotals. In the ORDER BY each GROUPING bit
// comes just before its own column, which places a subtotal after the rows it sums: a level's
// total (7) has bit 4 set and so follows the rows of its shifts. HAVING drops the grand total that
// ROLLUP would return for no input at all, so an empty period leaves this grid empty.
void TFrmEMAMEN::MostraComTotais()
{
    // Rolled up by course, level, shift, class days and class; the subtotals per class days are left out.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("WITH T AS (") + QLatin1String(kTurmas) +
                    QStringLiteral("), R AS ("
                                   " SELECT T.Ord_SeqCur, T.Ord_Seq, T.Turno, T.Flg_DiaAul, T.Num_Tur, "
                                   "        GROUPING(T.Ord_SeqCur, T.Ord_Seq, T.Turno, T.Flg_DiaAul, T.Num_Tur) AS Grp, "
                                   "        max(T.Sgl_Niv) AS Sgl_Niv, max(T.Sgl_Cur) AS Sgl_Cur, max(T.Hor_Ini) AS Hor_Ini, "
                                   "        max(T.Hor_Fim) AS Hor_Fim, max(T.Nom_Hor) AS Nom_Hor, "
                                   "        sum(T.Tot_ARE)::float8 AS TotARE, sum(T.Tot_ARC)::float8 AS TotARC, "
                                   "        count(T.Tot_ARE) AS ContaARE, count(T.Tot_ARC) AS ContaARC "
                                   "   FROM T GROUP BY ROLLUP (T.Ord_SeqCur, T.Ord_Seq, T.Turno, T.Flg_DiaAul, T.Num_Tur) "
                                   "  HAVING count(*) > 0) "
                                   "SELECT * FROM R WHERE R.Grp IN (0, 3, 7, 15, 31) "
                                   " ORDER BY (R.Grp & 16), R.Ord_SeqCur, (R.Grp & 8), R.Ord_Seq, (R.Grp & 4), R.Turno, "
                                   "          (R.Grp & 2), R.Flg_DiaAul, (R.Grp & 1), R.Num_Tur"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial()).bind(QStringLiteral(":Num_Per"), PeriodoGravado()).exec();
    QList<QStringList> linhas;
    while (q.next()) {
        // GROUPING sets a bit for each column rolled up, the leftmost argument being the highest:
        // course 16, level 8, shift 4, class days 2, class 1. Hence 0 is a class, 3 a shift within
        // a level, 7 a level, 15 a course and 31 the whole period; 1, the class days, is filtered
        // out by the query.
        const int grp = q.value(QStringLiteral("Grp")).asInt();
        // The names come from max() because they are not grouping columns. Sgl_Niv names a single
        // level only while the level is not rolled up (0, 3 and 7); for 15 and 31 it is the
        // greatest of several and goes unused.
        const QString nivel = q.value(QStringLiteral("Sgl_Niv")).asString();
        const QString turno = estatisticas::TextoTurno(q.value(QStringLiteral("Turno")).asInt());
        const QString totARE = estatisticas::Inteiro(q.value(QStringLiteral("TotARE")).asString().toDouble());
        const QString totARC = Decimal2(q.value(QStringLiteral("TotARC")).asString().toDouble());
        if (grp == 0) {
            // The empty first cell marks this as a class row, and GeraImpressao depends on it to
            // tell classes from subtotals. The averages stay blank, as they belong to groups of
            // classes.
            linhas << QStringList{{}, turno, nivel, DiasAulaParaTexto(q.value(QStringLiteral("Flg_DiaAul")).asString()),
                                  q.value(QStringLiteral("Num_Tur")).asString(), q.value(QStringLiteral("Hor_Ini")).asString(),
                                  q.value(QStringLiteral("Hor_Fim")).asString(), q.value(QStringLiteral("Nom_Hor")).asString(),
                                  totARE, totARC, {}, {}};
            continue;
        }
        // The last branch can only be 3, since the query lets through no other value and 0 has
        // already been handled.
        const QString rotulo = grp == 31   ? QStringLiteral("TOTAL GERAL")
                               : grp == 15 ? QStringLiteral("TOTAL ") + q.value(QStringLiteral("Sgl_Cur")).asString()
                               : grp == 7  ? QStringLiteral("TOTAL ") + nivel
                                           : QStringLiteral("TOT.") + turno + ' ' + nivel;
        // An average without counted classes shows nothing.
        const auto media = [&](const char* total, const char* conta) {
            // count() skips null figures just as sum() does, so classes without a figure do not
            // lower the average: 10, 20 and a null give 30 / 2 = 15. The lambda reads the query's
            // current row and has to run before the next q.next().
            const double n = q.value(QLatin1String(conta)).asString().toDouble();
            return n == 0 ? QString() : Decimal2(q.value(QLatin1String(total)).asString().toDouble() / n);
        };
        // A label, seven blanks, two sums and two averages fill the twelve columns. The blank
        // after the label also lets a long label run on over the shift column in print.
        linhas << QStringList{rotulo, {}, {}, {}, {}, {}, {}, {}, totARE, totARC, media("TotARE", "ContaARE"),
                              media("TotARC", "ContaARC")};
    }
    PreencheLinhas(DbgeEMAMEN, linhas);
}

REGISTER_SCREEN("MitEMAMEN", OpenMode::Child, TFrmEMAMEN)
