/*
 * Shows two enrolment statistics for a unit and period: one per enrolment day, one per admission
 * level of new students. Each constructor builds the filters, the grid and the totals bar,
 * connects the filters to Mostra() and ends with Inicia(). MostraEstatistica() queries the stored
 * figures for the filters' current state and refills grid and totals together. ENNA also keeps
 * each row's course and unformatted values; GeraImpressao() combines them with the grid's texts,
 * so the report repeats the rows last shown and runs no query of its own.
 */
#include "reports/statistics/EstatisticasDiarias.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

using estatisticas::Decimal2;

namespace {

CampoData* CampoDia(QWidget* dono, const QString& nome)
{
    auto* e = new CampoData(dono);
    e->setObjectName(nome);
    return e;
}

// A typed day, or null when the field is empty or not a date.
QVariant Dia(const QLineEdit* e)
{
    // An impossible date such as 31/02/2024 is invalid too and becomes null, just like an empty
    // field.
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

}  // namespace

TFrmEDMA::TFrmEDMA(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EDMA"), QStringLiteral("EDMA - ESTATÍSTICA DIÁRIA DE MATRÍCULAS"),
                      QStringLiteral("SpEstEDMA"))
{
    auto* selecao = new QGroupBox(QStringLiteral("Seleção"), this);
    auto* s = new QGridLayout(selecao);
    RbtDatMat = new QRadioButton(QStringLiteral("Dia único"), selecao);
    RbtDatMat->setObjectName(QStringLiteral("RbtDatMat"));
    RbtIntervalo = new QRadioButton(QStringLiteral("Intervalo"), selecao);
    RbtIntervalo->setObjectName(QStringLiteral("RbtIntervalo"));
    wwDlcDatMat = CampoDia(selecao, QStringLiteral("wwDlcDatMat"));
    wwDlcDatIni = CampoDia(selecao, QStringLiteral("wwDlcDatIni"));
    wwDlcDatFim = CampoDia(selecao, QStringLiteral("wwDlcDatFim"));
    // Written in the form Dia() parses; any other format would be read back as null.
    wwDlcDatMat->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    s->addWidget(RbtDatMat, 0, 0);
    s->addWidget(wwDlcDatMat, 0, 1);
    s->addWidget(RbtIntervalo, 1, 0);
    s->addWidget(new QLabel(QStringLiteral("Início"), selecao), 1, 1);
    s->addWidget(wwDlcDatIni, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("Fim"), selecao), 1, 3);
    s->addWidget(wwDlcDatFim, 1, 4);
    opcoes_->addWidget(selecao);
    idiomas_ = new CaixaIdiomas(this);
    opcoes_->addWidget(idiomas_);
    DbgeEDMA = GradeFixa(this, QStringLiteral("DbgeEDMA"), {}, {});
    const QString geral = QStringLiteral("Nº de Alunos - Geral (Cursos Regulares)\n");
    QStringList titulos{QStringLiteral("Dia")};
    // Gives columns 1 to 8 in the order of the SELECT: ARE then ARC for each group. So odd columns
    // hold ARE and even ones ARC, which MostraEstatistica() relies on to format them.
    for (const char* grupo : {"Novos", "Antigos", "Total", "Acumulado"})
        for (const char* indice : {"ARE", "ARC"})
            titulos << geral + QString::fromUtf8(grupo) + '\n' + QLatin1String(indice);
    DbgeEDMA->setColumnCount(titulos.size());
    DbgeEDMA->setHorizontalHeaderLabels(titulos);
    corpo_->addWidget(DbgeEDMA);
    PanTotais = new BarraTotais(this, {QStringLiteral("PanARENov"), QStringLiteral("PanARCNov"), QStringLiteral("PanAREAnt"),
                                       QStringLiteral("PanARCAnt"), QStringLiteral("PanARETot"), QStringLiteral("PanARCTot")});
    // One name per column from the left, the day's being empty. The two accumulated columns have
    // no name and no panel.
    PanTotais->LigaGrade(DbgeEDMA, {QString(), QStringLiteral("ARE_Nov"), QStringLiteral("ARC_Nov"), QStringLiteral("ARE_Ant"),
                                    QStringLiteral("ARC_Ant"), QStringLiteral("ARE_Tot"), QStringLiteral("ARC_Tot")});
    corpo_->addWidget(PanTotais);
    // setChecked() does not emit clicked, so EscolheSelecao() does not run here and the interval's
    // fields must be disabled by hand.
    RbtDatMat->setChecked(true);
    wwDlcDatIni->setEnabled(false);
    wwDlcDatFim->setEnabled(false);
    connect(RbtDatMat, &QRadioButton::clicked, this, &TFrmEDMA::EscolheSelecao);
    connect(RbtIntervalo, &QRadioButton::clicked, this, &TFrmEDMA::EscolheSelecao);
    // editingFinished comes on Enter or loss of focus, so typing a date does not run a query for
    // each key.
    for (CampoData* e : {wwDlcDatMat, wwDlcDatIni, wwDlcDatFim}) {
        connect(e, &QLineEdit::editingFinished, this, &TFrmEDMA::Mostra);
        connect(e, &CampoData::dataEscolhida, this, &TFrmEDMA::Mostra);
    }
    connect(idiomas_, &CaixaIdiomas::mudou, this, &TFrmEDMA::Mostra);
    Inicia();
}

// The fields of the other choice are only disabled and keep their text, so switching back restores
// the earlier dates.
void TFrmEDMA::EscolheSelecao()
{
    // The two buttons share a parent and exclude each other, so testing one of them is enough.
    const bool dia = RbtDatMat->isChecked();
    wwDlcDatMat->setEnabled(dia);
    wwDlcDatIni->setEnabled(!dia);
    wwDlcDatFim->setEnabled(!dia);
    (dia ? wwDlcDatMat : wwDlcDatIni)->setFocus();
    Mostra();
}

// D sums the chosen languages per day; the lateral part then adds up the table again, ignoring the
// date filter. With ARE totals of 5 on 08/03 and 3 on 10/03, an interval starting on 10/03 shows 3
// for that day and 8 accumulated. In interval mode a null bound leaves its side open. In
// single-day mode a null day matches just the rows that have no date, because of IS NOT DISTINCT
// FROM.
void TFrmEDMA::MostraEstatistica()
{
    // The days shown in the languages chosen (none: the rows without a language); each day's accumulation
    // counts every day of the period up to it, in the chosen languages (none: all).
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("WITH D AS (SELECT E.Dat_Mat, sum(E.ARE_Nov) AS ARE_Nov, sum(E.ARC_Nov) AS ARC_Nov, "
                               "                  sum(E.ARE_Ant) AS ARE_Ant, sum(E.ARC_Ant) AS ARC_Ant "
                               "             FROM TbEDMA E WHERE E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per AND ") +
                    QLatin1String(kCondicaoIdiomas) +
                    QStringLiteral(
                        "            GROUP BY E.Dat_Mat) "
                        "SELECT D.Dat_Mat, D.ARE_Nov, D.ARC_Nov::float8, D.ARE_Ant, D.ARC_Ant::float8, "
                        "       D.ARE_Nov + D.ARE_Ant, (D.ARC_Nov + D.ARC_Ant)::float8, A.ARE, A.ARC::float8 "
                        "  FROM D LEFT JOIN LATERAL ("
                        "       SELECT sum(X.ARE_Nov + X.ARE_Ant) AS ARE, sum(X.ARC_Nov + X.ARC_Ant) AS ARC FROM TbEDMA X "
                        "        WHERE X.Sgl_Uni = :Sgl_Uni AND X.Num_Per = :Num_Per AND X.Dat_Mat <= D.Dat_Mat "
                        "          AND (COALESCE(CAST(:Idiomas AS text), '') = '' "
                        "               OR X.Cod_Idi = ANY(string_to_array(COALESCE(CAST(:Idiomas AS text), ''), ',')))) A ON true "
                        " WHERE (:Modo = 'D' AND D.Dat_Mat IS NOT DISTINCT FROM CAST(:Dia AS date)) "
                        "    OR (:Modo = 'I' AND (CAST(:Ini AS date) IS NULL OR D.Dat_Mat >= CAST(:Ini AS date)) "
                        "                    AND (CAST(:Fim AS date) IS NULL OR D.Dat_Mat <= CAST(:Fim AS date))) "
                        " ORDER BY D.Dat_Mat"));
    // All three dates are bound in both modes because the statement names them all; :Modo decides
    // which ones count.
    q.bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":Num_Per"), PeriodoGravado())
        .bind(QStringLiteral(":Idiomas"), idiomas_->Marcados())
        .bind(QStringLiteral(":Modo"), RbtDatMat->isChecked() ? QStringLiteral("D") : QStringLiteral("I"))
        .bind(QStringLiteral(":Dia"), Dia(wwDlcDatMat))
        .bind(QStringLiteral(":Ini"), Dia(wwDlcDatIni))
        .bind(QStringLiteral(":Fim"), Dia(wwDlcDatFim))
        .exec();
    QList<QStringList> linhas;
    // Totals of columns 1 to 6 only. Adding up accumulated values would count days repeatedly:
    // days of 3 and 4 accumulate to 3 and 7, which would give 10 instead of 7.
    std::array<double, 6> somas{};
    while (q.next()) {
        QStringList l{q.value(0).asDate().toString(QStringLiteral("dd/MM/yyyy"))};
        for (int j = 1; j <= 8; ++j) {
            const QString bruto = q.value(j).asString();
            // A null arrives as empty text and converts to 0, so it leaves the totals unchanged.
            const double v = bruto.toDouble();
            if (j <= 6)
                somas[j - 1] += v;
            // A null stays a blank cell instead of turning into a zero.
            l << (bruto.isEmpty() ? QString() : j % 2 == 1 ? QString::number(qRound64(v)) : Decimal2(v));
        }
        linhas << l;
    }
    PreencheLinhas(DbgeEDMA, linhas);
    PanTotais->Reinicia();
    // Panel i belongs to column i + 1, so here the even indices are ARE, shown as integers, and
    // the odd ones ARC, with two decimals.
    for (int i = 0; i < 6; ++i)
        PanTotais->Painel(i)->setText((i % 2 == 0 ? QString::number(qRound64(somas[i])) : Decimal2(somas[i])) + ' ');
}

TFrmENNA::TFrmENNA(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("ENNA"), QStringLiteral("ENNA - ESTATÍSTICA DE NOVOS POR NÍVEL DE ADMISSÃO"),
                      QStringLiteral("SpEstENNA"))
{
    idiomas_ = new CaixaIdiomas(this);
    opcoes_->addWidget(idiomas_);
    DbgeENNA = GradeFixa(this, QStringLiteral("DbgeENNA"), {},
                         {QStringLiteral("Nível (Cursos Regulares)"), QStringLiteral("Nº Alunos Novos Incluindo MT\nARE"),
                          QStringLiteral("Nº Alunos Novos Incluindo MT\nARC")});
    corpo_->addWidget(DbgeENNA);
    PanTotais = new BarraTotais(this, {QStringLiteral("PanARENov"), QStringLiteral("PanARCNov")});
    PanTotais->LigaGrade(DbgeENNA, {QString(), QStringLiteral("ARE_Nov"), QStringLiteral("ARC_Nov")});
    // Kept as members because MostraEstatistica() writes these two panels and the report reads
    // them back.
    PanARENov = PanTotais->Painel(0);
    PanARCNov = PanTotais->Painel(1);
    corpo_->addWidget(PanTotais);
    connect(idiomas_, &CaixaIdiomas::mudou, this, &TFrmENNA::Mostra);
    AdicionaImprimir();
    Inicia();
}

// Row i of the grid, cursos_ and novos_ must describe the same level, as MostraEstatistica()
// leaves them. Sorting or filtering the grid alone would pair levels with the wrong shares.
report::PageModel TFrmENNA::GeraImpressao() const
{
    const QString marcados = idiomas_->Marcados();
    QStringList nomes;
    for (auto [codigo, nome] : {std::pair{"I", "INGLÊS"}, {"E", "ESPANHOL"}, {"P", "PORTUGUÊS"}})
        if (marcados.contains(QLatin1String(codigo)))
            nomes << QString::fromUtf8(nome);
    const QString idiomas = nomes.isEmpty() ? QStringLiteral("Não foi selecionado") : nomes.join(QStringLiteral(" - "));
    // Each level with its share of the column's total (0,00 over a zero total), then the totals of the screen.
    estatisticas::Tabela t{{{QStringLiteral("Nível (Cursos regulares)"), 1, Qt::AlignLeft},
                            {QStringLiteral("Nº")},
                            {QStringLiteral("% sobre total")},
                            {QStringLiteral("Nº")},
                            {QStringLiteral("% sobre total")}},
                           {{1, 4, QStringLiteral("Nº de alunos novos (incluindo MT)")},
                            {1, 2, QStringLiteral("ARE")},
                            {3, 4, QStringLiteral("ARC")}},
                           {},
                           {}};
    // Summed from the unrounded values, since the grid's ARC texts are already cut to two
    // decimals. ARE values of 30 and 10 total 40, so the first level's share is 75%.
    double totalARE = 0, totalARC = 0;
    for (const auto& [are, arc] : novos_) {
        totalARE += are;
        totalARC += arc;
    }
    const auto parte = [](double valor, double total) { return Decimal2(total == 0 ? 0 : valor / total * 100); };
    for (int i = 0; i < DbgeENNA->rowCount(); ++i) {
        const auto [are, arc] = novos_.value(i);
        // The last flag starts a new course: rows of courses 1, 1 and 2 get true, false and true.
        // The test for row 0 comes first, so no row before it is looked up.
        t.linhas << estatisticas::LinhaRelatorio{
            {DbgeENNA->item(i, 0)->text(), DbgeENNA->item(i, 1)->text(), parte(are, totalARE), DbgeENNA->item(i, 2)->text(),
             parte(arc, totalARC)},
            false,
            i == 0 || cursos_.value(i) != cursos_.value(i - 1)};
    }
    // The share cells stay empty in the total row, and trimmed() removes the space that the panels
    // carry after the number.
    t.linhas << estatisticas::LinhaRelatorio{
        {QStringLiteral("TOTAL"), PanARENov->text().trimmed(), QString(), PanARCNov->text().trimmed(), QString()}, true, true};
    return Relatorio(t, {QStringLiteral("IDIOMA(S): ") + idiomas}, QPageLayout::Portrait, QPageSize::A4);
}

// The join to TbCursos keeps only courses of type 'R'. Rows are not grouped: each TbENNA row that
// passes becomes one line. The order by Ord_Seq matters to the report too, which detects a new
// course by comparing neighbouring rows.
void TFrmENNA::MostraEstatistica()
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT N.Sgl_Niv, E.ARE_Nov, E.ARC_Nov::float8, E.Cod_Cur FROM TbENNA E "
                               "JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
                               "JOIN TbCursos C ON C.Cod_Cur = E.Cod_Cur AND C.Tip_Cur = 'R' "
                               "WHERE E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per AND ") +
                    QLatin1String(kCondicaoIdiomas) + QStringLiteral(" ORDER BY N.Ord_Seq"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":Num_Per"), PeriodoGravado())
        .bind(QStringLiteral(":Idiomas"), idiomas_->Marcados())
        .exec();
    QList<QStringList> linhas;
    // Both lists are refilled on each call; without clearing them, old rows would shift them
    // against the grid.
    cursos_.clear();
    novos_.clear();
    double are = 0, arc = 0;
    while (q.next()) {
        cursos_ << q.value(3).asInt();
        novos_ << std::pair<double, double>(q.value(1).asInt(), q.value(2).asString().toDouble());
        are += q.value(1).asInt();
        arc += q.value(2).asString().toDouble();
        linhas << QStringList{q.value(0).asString(), q.value(1).asString(), Decimal2(q.value(2).asString().toDouble())};
    }
    PreencheLinhas(DbgeENNA, linhas);
    PanTotais->Reinicia();
    PanARENov->setText(QString::number(qRound64(are)) + ' ');
    PanARCNov->setText(Decimal2(arc) + ' ');
}

REGISTER_SCREEN("MitEDMA", OpenMode::Child, TFrmEDMA)
REGISTER_SCREEN("MitENNA", OpenMode::Child, TFrmENNA)
