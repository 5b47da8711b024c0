/*
 * Builds four statistics screens on a shared base class and registers them. Each constructor
 * creates its widgets and then starts the base through Inicia, or through Mostra for the screen
 * that has no period. MostraEstatistica is the hook that fills the widgets, from queries filtered
 * by branch and, where there is one, by the stored period. TFrmEMM works differently: showing only
 * empties its panels, and the counting happens in DepoisDeAtualizar. The members contado_ and
 * carimbo_ hold the state behind the stamp text of their screens.
 */
#include "reports/statistics/EstatisticasGerais.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using estatisticas::Decimal2;

namespace {

// Average per class; no classes gives 0 instead of a division by zero.
double Media(double total, double turmas)
{
    return turmas == 0 ? 0 : total / turmas;
}

}  // namespace

TFrmEMAMEG::TFrmEMAMEG(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMAMEG"), QStringLiteral("EMAMEG - ESTATÍSTICA DE MATRÍCULA MÉDIA - GERAL"),
                      QStringLiteral("SpEstEMAMEG"))
{
    // The row order must agree with the row LinhaIdioma returns for a language code, and the
    // column order with the indexes written in MostraEstatistica.
    StgEMAMEG = GradeFixa(this, QStringLiteral("StgEMAMEG"),
                          {QStringLiteral("Inglês"), QStringLiteral("Espanhol"), QStringLiteral("Português"),
                           QStringLiteral("Total")},
                          {QStringLiteral("Nº Turmas"), QStringLiteral("Nº Alunos\nARE"), QStringLiteral("Nº Alunos\nARC"),
                           QStringLiteral("Média\nARE"), QStringLiteral("Média\nARC")});
    corpo_->addWidget(StgEMAMEG);
    Inicia();
}

void TFrmEMAMEG::MostraEstatistica()
{
    LimpaGrade(StgEMAMEG);
    // ROLLUP adds a row over all languages, sorted last, whose null Cod_Idi LinhaIdioma has to map
    // to the Total row. That row would come back even when nothing matches, with null sums; HAVING
    // count(*) > 0 removes it, so a period without data leaves the grid as LimpaGrade left it.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT CASE WHEN GROUPING(Cod_Idi) = 1 THEN NULL ELSE Cod_Idi END AS Cod_Idi, "
                               "sum(Num_TotTur)::float8 AS TotTur, sum(Tot_ARE)::float8 AS TotARE, "
                               "sum(Tot_ARC)::float8 AS TotARC "
                               "FROM TbEMAMEG WHERE Sgl_Uni = :Sgl_Uni AND Num_Per = :Num_Per "
                               "GROUP BY ROLLUP (Cod_Idi) HAVING count(*) > 0 ORDER BY GROUPING(Cod_Idi), Cod_Idi"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial()).bind(QStringLiteral(":Num_Per"), PeriodoGravado()).exec();
    while (q.next()) {
        const int linha = LinhaIdioma(q.value(0).asString());
        const double turmas = q.value(1).asString().toDouble();
        const double are = q.value(2).asString().toDouble();
        const double arc = q.value(3).asString().toDouble();
        Celula(StgEMAMEG, linha, 0, QString::number(qRound64(turmas)));
        Celula(StgEMAMEG, linha, 1, QString::number(qRound64(are)));
        Celula(StgEMAMEG, linha, 2, Decimal2(arc));
        // The total row divides summed students by summed classes and does not average the
        // averages: 30 students in 2 classes and 6 in 1 class give 36 / 3 = 12, not (15 + 6) / 2 =
        // 10.5.
        Celula(StgEMAMEG, linha, 3, Decimal2(Media(are, turmas)));
        Celula(StgEMAMEG, linha, 4, Decimal2(Media(arc, turmas)));
    }
}

TFrmEPP::TFrmEPP(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EPP"), QStringLiteral("EPP - ESTATÍSTICA DE PERMANÊNCIA DE PERÍODOS"),
                      QStringLiteral("SpEstEPP"))
{
    // A statistic of no period shows no period caption either.
    LblNumPer->setVisible(false);
    CbxNumPer->setVisible(false);
    StgEPP = GradeFixa(this, QStringLiteral("StgEPP"),
                       {QStringLiteral("Até 8 anos"), QStringLiteral("9 a 10 anos"), QStringLiteral("11 a 16 anos"),
                        QStringLiteral("17 em diante")},
                       {QStringLiteral("Nº Médio de Períodos Cursados")});
    corpo_->addWidget(new QLabel(QStringLiteral("Idade do aluno ao se matricular pela primeira vez."), this));
    corpo_->addWidget(StgEPP);
    // StgEPP must exist by now, because MostraEstatistica writes to it.
    Mostra();
}

void TFrmEPP::MostraEstatistica()
{
    // There is no period filter, and only the first row of the branch is read. The four averages
    // are selected in the order of the grid's rows, so field i goes to row i.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Med_PerFxa1::float8, Med_PerFxa2::float8, Med_PerFxa3::float8, "
                               "Med_PerFxa4::float8, Dat_UltAtz FROM TbEPP WHERE Sgl_Uni = :Sgl_Uni"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial()).exec();
    // Without a row for the branch the four cells show a zero average and the stamp is empty.
    const bool tem = q.first();
    for (int i = 0; i < 4; ++i)
        Celula(StgEPP, i, 0, Decimal2(tem ? q.value(i).asString().toDouble() : 0));
    // Carimbo returns this string as it stands, so the stamp comes from the same row as the
    // averages.
    carimbo_ = tem ? q.value(4).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

TFrmEMM::TFrmEMM(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMM"), QStringLiteral("EMM - EST. MÁXIMO DE MATRÍCULAS"),
                      QStringLiteral("SpEstGravaDatHorAtu"))
{
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Número máximo de matrículas incluindo  MT/TROU"), this), 0, 0, 1, 3);
    PanNovos = PainelTotal(this, QStringLiteral("PanNovos"));
    PanAntigos = PainelTotal(this, QStringLiteral("PanAntigos"));
    PanTotal = PainelTotal(this, QStringLiteral("PanTotal"));
    int coluna = 0;
    // Only the first pair names its type; the braced ones after it are converted to it. Caption
    // and panel share a column, so the counter advances only once the panel is placed.
    for (auto [titulo, painel] : {std::pair{"Novos", PanNovos}, {"Antigos", PanAntigos}, {"Total", PanTotal}}) {
        grade->addWidget(new QLabel(QString::fromUtf8(titulo), this), 1, coluna);
        grade->addWidget(painel, 2, coluna++);
    }
    corpo_->addLayout(grade);
    corpo_->addStretch();
    Inicia();
}

void TFrmEMM::MostraEstatistica()
{
    // Figures counted for one period must not stay on screen under another, so the panels are
    // emptied, and Carimbo returns an empty text until the next count.
    contado_ = false;
    for (QLabel* p : {PanNovos, PanAntigos, PanTotal})
        p->clear();
}

QString TFrmEMM::Carimbo() const
{
    return contado_ ? TFrmEstatistica::Carimbo() : QString();
}

void TFrmEMM::DepoisDeAtualizar()
{
    // Every enrolment of the branch but the pre-enrolments, and of them the students new to the language.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT count(*) FILTER (WHERE NOT EXISTS ("
                               "           SELECT 1 FROM TbMatricula M2 JOIN TbCursos C2 ON C2.Cod_Cur = M2.Cod_Cur "
                               "            WHERE M2.Cod_Alu = M1.Cod_Alu AND M2.Num_Per < :Num_Per "
                               "              AND C2.Cod_Idi = C.Cod_Idi)) AS QtdNov, count(*) AS QtdTot "
                               "  FROM TbMatricula M1 JOIN TbCursos C ON C.Cod_Cur = M1.Cod_Cur "
                               " WHERE M1.Num_Per = :Num_Per AND M1.Sgl_Uni = :Sgl_Uni AND btrim(M1.Flg_Mat) <> 'PM' "
                               "   AND M1.Via_HE = 'N' AND C.Tip_Cur = 'R'"));
    // The query counts enrolments, not people: a student with two matching enrolments counts
    // twice. New means no enrolment in the same language in an earlier period, at whatever branch
    // and of whatever kind, since the subquery filters by neither. The < on Num_Per relies on the
    // stored form sorting by time. Rows with a null Flg_Mat drop out along with the 'PM' ones,
    // because the <> test is not true for null.
    q.bind(QStringLiteral(":Num_Per"), PeriodoGravado()).bind(QStringLiteral(":Sgl_Uni"), Filial()).exec();
    // An aggregate without GROUP BY returns one row even when no enrolment matches, so zeros are
    // read in that case.
    q.first();
    const int novos = q.value(0).asInt();
    const int total = q.value(1).asInt();
    PanNovos->setText(QString::number(novos));
    // Old enrolments are the remainder: 120 in total with 45 new leaves 75.
    PanAntigos->setText(QString::number(total - novos));
    PanTotal->setText(QString::number(total));
    // Has to be set before the call to Carimbo below, which returns an empty text while it is
    // false.
    contado_ = true;
    EdDatAtuEst->setText(Carimbo());
}

TFrmEAI::TFrmEAI(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EAI"),
                      QStringLiteral("EAI - ESTATÍSTICA DE ATENDIMENTOS PARA INFORMAÇÕES"), QStringLiteral("SpEstEAI"))
{
    corpo_->addWidget(new QLabel(QStringLiteral("Atendimentos efetuados:"), this));
    DbgLog = new QTableWidget(this);
    DbgLog->setObjectName(QStringLiteral("DbgLog"));
    DbgLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The stretch factors 2 here and 1 for DbgEAI give the log the larger share of the spare
    // height.
    corpo_->addWidget(DbgLog, 2);
    corpo_->addWidget(new QLabel(QStringLiteral("Total de atendimentos por nível:"), this));
    DbgEAI = new QTableWidget(this);
    DbgEAI->setObjectName(QStringLiteral("DbgEAI"));
    DbgEAI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    corpo_->addWidget(DbgEAI, 1);
    LbTotEAI = new QLabel(QStringLiteral("TOTAL no período:       0"), this);
    LbTotEAI->setObjectName(QStringLiteral("LbTotEAI"));
    corpo_->addWidget(LbTotEAI);
    Inicia();
}

void TFrmEAI::MostraEstatistica()
{
    db::Connection& c = App::instance().DtbRADEZE();
    // The left joins keep a contact whose user or level has no match; that column is then null.
    db::Query log(c, QStringLiteral("SELECT to_char(L.Dat_Cri, 'DD/MM/YYYY HH24:MI:SS') AS \"Data e hora\", "
                                    "N.Sgl_Niv AS \"Nível\", U.Nom_Usu AS \"Atendente\", "
                                    "L.Nom_Int AS \"Nome do interessado\" "
                                    "FROM TbLogAtd L LEFT JOIN TbUsuarios U ON U.Cod_Usu = L.Cod_Usu "
                                    "LEFT JOIN TbNiveis N ON N.Cod_Cur = L.Cod_Cur AND N.Num_Niv = L.Num_Niv "
                                    "WHERE L.Num_Per = :Num_Per AND L.Sgl_Uni = :Sgl_Uni ORDER BY L.Dat_Cri"));
    log.bind(QStringLiteral(":Num_Per"), PeriodoGravado()).bind(QStringLiteral(":Sgl_Uni"), Filial()).exec();
    PreencheGrade(DbgLog, log);
    // These totals are stored in TbEAI and not counted from the log above, and the inner join
    // leaves out a total whose level is not in TbNiveis. The two grids can therefore show
    // different numbers of contacts.
    db::Query eai(c, QStringLiteral("SELECT N.Sgl_Niv AS \"Nível\", E.Tot_Atd AS \"Total\" "
                                    "FROM TbEAI E JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
                                    "WHERE E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per ORDER BY N.Ord_Seq"));
    eai.bind(QStringLiteral(":Num_Per"), PeriodoGravado()).bind(QStringLiteral(":Sgl_Uni"), Filial()).exec();
    PreencheGrade(DbgEAI, eai);
    // Sums column 1, Total, from the values under Qt::UserRole and not from the displayed text.
    // This relies on PreencheGrade storing them there and on the column order of the query above.
    // No rows give 0.
    qint64 total = 0;
    for (int i = 0; i < DbgEAI->rowCount(); ++i)
        total += DbgEAI->item(i, 1)->data(Qt::UserRole).toLongLong();
    LbTotEAI->setText(QStringLiteral("TOTAL no período:      ") + QString::number(total));
}

// The string is the key a screen is registered under; it is distinct from the statistic code
// passed to the base constructor.
REGISTER_SCREEN("MitEMAMEG", OpenMode::Child, TFrmEMAMEG)
REGISTER_SCREEN("MitEPP", OpenMode::Child, TFrmEPP)
REGISTER_SCREEN("MitEMM", OpenMode::Child, TFrmEMM)
REGISTER_SCREEN("MitEAI", OpenMode::Child, TFrmEAI)
