/*
 * Builds two statistics per course level, ETIP and EDN, that can be narrowed to one discount band.
 * The shared base class holds the band buttons: a click stores the band and calls Mostra(),
 * LeLinhas() reads the table with that band, and the report prints the band's text above the
 * figures. Each subclass supplies a table name, a list of sums, the screen columns and the
 * report's headings. The column functions address a row's sums by position, so the order of the
 * sums and the indices used in those functions must change together.
 */
#include "reports/statistics/EstatisticasFaixa.h"

#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"

#include <QButtonGroup>
#include <QPageLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using estatisticas::Decimal2;
using estatisticas::Linha;

namespace {

// The index is the button's id, the value of faixa_ and the code sent to the query; 0 stands for
// no restriction.
const char* const kFaixas[] = {"Independente de Desconto", "0%", "1% - 30%", "31% - 50%", "51% - 100%"};
// Parallel to kFaixas: entry i must describe the same band, as the report picks it by the same
// index.
const char* const kLinhasFaixa[] = {"APRESENTAR ALUNOS INDEPENDENTE DE DESCONTO", "ALUNOS SEM DESCONTO",
                                    "ALUNOS COM DESCONTO DE 1% A 30%", "ALUNOS COM DESCONTO DE 31% A 50%",
                                    "ALUNOS COM DESCONTO DE 51% A 100%"};

QString Inteiro(double v)
{
    return QString::number(qRound64(v));
}

// The label and level columns every rolled-up grid starts with.
QList<TFrmEstatisticaNivel::Coluna> ColunasNivel()
{
    // These two columns show text and set the third member to false; the number columns below
    // leave it at its default.
    return {{QStringLiteral(" "), [](const Linha& l) { return estatisticas::TextoSubtotal(l); }, false},
            {QStringLiteral("Nível (Cursos Regulares)"), [](const Linha& l) { return l.sglNiv; }, false}};
}

// A column that shows a summed value as an integer.
TFrmEstatisticaNivel::Coluna Soma(const QString& titulo, int i)
{
    // The index is captured by value because the function is stored and called long after Soma()
    // has returned.
    return {titulo, [i](const Linha& l) { return Inteiro(l.valores[i]); }};
}

// A column of a percentage computed from the row.
TFrmEstatisticaNivel::Coluna Porcento(const QString& titulo, std::function<double(const Linha&)> valor)
{
    // The percentage is worked out from the row's own sums, so a subtotal row gets the ratio of
    // its totals and not a sum of percentages.
    return {titulo, [valor](const Linha& l) { return Decimal2(valor(l)); }};
}

// ETIP's maximum less its MT count, held at 0 or above: 120 and 15 give 105, while 10 and 12 give
// 0. It reads ETIP's positions, so it does not suit EDN's rows.
double Restante(const Linha& l)
{
    return std::max(0.0, l.valores[0] - l.valores[1]);
}

// Seven columns with the two of ColunasNivel(), in the same order as the headings in
// TFrmETIP::Tabela().
QList<TFrmEstatisticaNivel::Coluna> ColunasETIP()
{
    const QString ate = QStringLiteral("Do Início do Período Até o Dia 10 do 2º Mês|");
    const QString dia10 = QStringLiteral("No Dia 10 do 2º Mês|Matrículas Remanescentes|");
    return ColunasNivel()
           << Soma(ate + QStringLiteral("Total Máximo de Matrículas"), 0) << Soma(ate + QStringLiteral("MT|Nº"), 1)
           << Porcento(ate + QStringLiteral("MT|%"), [](const Linha& l) { return Percentual(l.valores[1], l.valores[0]); })
           << TFrmEstatisticaNivel::Coluna{dia10 + QStringLiteral("Nº"), [](const Linha& l) { return Inteiro(Restante(l)); }}
           << Porcento(dia10 + QStringLiteral("%"), [](const Linha& l) { return Percentual(Restante(l), l.valores[0]); });
}

// EDN's values: 0 MAXMAT, 1 LIQMAT10, 2-4 MTFIM2MES-MTFIM4MES, 5-7 TOTMAT2MES-TOTMAT4MES, 8 TOTPGRULTMAT.
double TotalAte(const Linha& l, int mes)
{
    // Starts from the net count of day 10 and adds the monthly totals up to mes. With 100 at day
    // 10 and 4, 3 and 2 for months 2 to 4, month 3 gives 100 + 4 + 3 = 107.
    double total = l.valores[1];
    // Month 2 is at position 5 and month 4 at position 7; a mes above 4 would run into position 8,
    // which is another figure.
    for (int m = 2; m <= mes; ++m)
        total += l.valores[5 + m - 2];
    return total;
}

QList<TFrmEstatisticaNivel::Coluna> ColunasEDN()
{
    QList<TFrmEstatisticaNivel::Coluna> colunas = ColunasNivel();
    colunas << Soma(QStringLiteral("Em Todo o Período|Total Máximo de Matrículas"), 0)
            << Soma(QStringLiteral("No Dia 10 do 2º Mês|Total Líquido de Matrículas"), 1);
    for (int mes = 2; mes <= 4; ++mes) {
        const QString final = QStringLiteral("Final do %1º Mês|").arg(mes);
        // The MT sums of months 2 to 4 sit at positions 2 to 4, so the month number serves as the
        // index. Moving those sums would break this.
        const int mt = mes;
        colunas << Soma(final + QStringLiteral("MT|Nº"), mt)
                << Porcento(final + QStringLiteral("MT|%s/ Máximo"),
                            [mt](const Linha& l) { return Percentual(l.valores[mt], l.valores[0]); })
                << Porcento(final + QStringLiteral("MT|%s/ Líquido"),
                            [mt](const Linha& l) { return Percentual(l.valores[mt], l.valores[1]); })
                << TFrmEstatisticaNivel::Coluna{final + QStringLiteral("Total"),
                                                [mes](const Linha& l) { return Inteiro(TotalAte(l, mes)); }};
    }
    const QString ultima = QStringLiteral("Pagaram a Última Parcela|");
    // The loss is what is missing from each base: with a maximum of 200, a net of 160 and 150
    // paid, it is 50 out of 200 and 10 out of 160.
    colunas << Soma(ultima + QStringLiteral("Nº"), 8)
            << Porcento(ultima + QStringLiteral("% de Perda s/ Máximo"),
                        [](const Linha& l) { return Percentual(l.valores[0] - l.valores[8], l.valores[0]); })
            << Porcento(ultima + QStringLiteral("% de Perda s/ Líquido"),
                        [](const Linha& l) { return Percentual(l.valores[1] - l.valores[8], l.valores[1]); });
    return colunas;
}

}  // namespace

// Inicia() is left to the subclass constructors: while this one runs, virtual calls do not yet
// reach a subclass's overrides, such as Tabela().
TFrmEstatisticaFaixa::TFrmEstatisticaFaixa(QWidget* parent, const QString& codigo, const QString& titulo,
                                           const char* tabela, QList<estatisticas::Soma> somas, QList<Coluna> colunas,
                                           QPageLayout::Orientation orientacao)
    : TFrmEstatisticaNivel(parent, codigo, titulo, QStringLiteral("SpEst") + codigo,
                           QStringLiteral("Dbge") + codigo, std::move(colunas)),
      tabela_(tabela),
      somas_(std::move(somas)),
      orientacao_(orientacao)
{
    auto* grupo = new QGroupBox(QStringLiteral("Faixa de desconto"), this);
    auto* linha = new QHBoxLayout(grupo);
    faixas_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kFaixas[i]), grupo);
        b->setObjectName(QStringLiteral("RbtFaixa%1").arg(i));
        // The explicit id is what idClicked passes to EscolheFaixa(); ids assigned by Qt itself
        // would be negative and useless as an index.
        faixas_->addButton(b, i);
        linha->addWidget(b);
    }
    // Checking a button from code does not emit idClicked, so this neither sets faixa_ nor starts
    // a query.
    faixas_->button(0)->setChecked(true);
    opcoes_->addWidget(grupo);
    corpo_->addWidget(new QLabel(QStringLiteral("Aluno TROU não é computado."), this));
    connect(faixas_, &QButtonGroup::idClicked, this, &TFrmEstatisticaFaixa::EscolheFaixa);
    AdicionaImprimir();
}

report::PageModel TFrmEstatisticaFaixa::GeraImpressao() const
{
    return Relatorio(Tabela(), {TextoFaixa()}, orientacao_);
}

// The band is stored before Mostra() because LeLinhas() and TextoFaixa() read it from faixa_.
void TFrmEstatisticaFaixa::EscolheFaixa(int faixa)
{
    faixa_ = faixa;
    Mostra();
}

// The index is not checked; faixa_ has to stay within 0 to 4, as the button ids do.
QString TFrmEstatisticaFaixa::TextoFaixa() const
{
    return QString::fromUtf8(kLinhasFaixa[faixa_]);
}

QList<Linha> TFrmEstatisticaFaixa::LeLinhas()
{
    // For band '0' NULLIF gives NULL and COALESCE falls back to the column itself, so each row
    // with a band passes; a row whose Fxa_Des is NULL does not. For '2' only the rows of band 2
    // remain.
    return estatisticas::LeLinhasNivel(App::instance().DtbRADEZE(), tabela_, somas_, Filial(), PeriodoGravado(),
                                       "AND E.Fxa_Des = COALESCE(NULLIF(:Fxa_Des, '0'), E.Fxa_Des)",
                                       {{QStringLiteral(":Fxa_Des"), QString::number(faixa_)}});
}

TFrmETIP::TFrmETIP(QWidget* parent)
    : TFrmEstatisticaFaixa(parent, QStringLiteral("ETIP"),
                           QStringLiteral("ETIP - ESTATÍSTICA DE TRANCAMENTOS DE INÍCIO DE PERÍODO"), "TbETIP",
                           {{"Num_MaxMatDia10", "COLUMN4"}, {"Num_MTDia10", "COLUMN5"}}, ColunasETIP(),
                           QPageLayout::Portrait)
{
    Inicia();
}

// The groups give their first and last column, counted from 0 and both included: 2 to 4 spans the
// maximum and both MT columns, and 3 to 4 nests inside it.
estatisticas::Tabela TFrmETIP::Tabela() const
{
    estatisticas::Tabela t =
        TabelaNivel({{QStringLiteral(" "), 0, Qt::AlignLeft}, {QStringLiteral("Nível"), 1, Qt::AlignLeft},
                     {QStringLiteral("Total máx.~de matric.")}, {QStringLiteral("No.")}, {QStringLiteral("%")},
                     {QStringLiteral("No.")}, {QStringLiteral("%")}},
                    {{2, 4, QStringLiteral("Do início do período até o dia 10 do 2o mês")},
                     {3, 4, QStringLiteral("M T")},
                     {5, 6, QStringLiteral("No dia 10 do 2o mês~Matrículas remanescentes")}});
    t.nota = QStringLiteral("Aluno TROU Não é computado.");
    return t;
}

// The order of the nine sums fixes positions 0 to 8 used by ColunasEDN() and TotalAte(); a new sum
// can only go at the end without renumbering them.
TFrmEDN::TFrmEDN(QWidget* parent)
    : TFrmEstatisticaFaixa(parent, QStringLiteral("EDN"), QStringLiteral("EDN - ESTATÍSTICA DE DESISTÊNCIAS POR NÍVEL"),
                           "TbEDN",
                           {{"Num_MaxMat", "MAXMAT"},
                            {"Num_LiqMatDia10", "LIQMAT10"},
                            {"Num_MTFim2Mes", "MTFIM2MES"},
                            {"Num_MTFim3Mes", "MTFIM3MES"},
                            {"Num_MTFim4Mes", "MTFIM4MES"},
                            {"Num_TotMat2Mes", "TOTMAT2MES"},
                            {"Num_TotMat3Mes", "TOTMAT3MES"},
                            {"Num_TotMat4Mes", "TOTMAT4MES"},
                            {"Num_PgrUltPar", "TOTPGRULTMAT"}},
                           ColunasEDN(), QPageLayout::Landscape)
{
    Inicia();
}

estatisticas::Tabela TFrmEDN::Tabela() const
{
    QList<estatisticas::ColunaRelatorio> colunas{{QStringLiteral(" "), 0, Qt::AlignLeft},
                                                 {QStringLiteral("Nível"), 1, Qt::AlignLeft},
                                                 {QStringLiteral("Tot.Max.Matr.")},
                                                 {QStringLiteral("Tot.Liq.Matr.")}};
    QList<estatisticas::Agrupamento> agrupamentos{{2, 2, QStringLiteral("Em todo o período")},
                                                  {3, 3, QStringLiteral("No dia 10 do 2o mês")}};
    for (int mes = 2; mes <= 4; ++mes) {
        // The size before appending is the index of the month's first column: 4, 8 and 12, so the
        // groups cover 4 to 7, 8 to 11 and 12 to 15.
        const int primeira = int(colunas.size());
        colunas << estatisticas::ColunaRelatorio{QStringLiteral("MT")} << estatisticas::ColunaRelatorio{QStringLiteral("% s/~Max.")}
                << estatisticas::ColunaRelatorio{QStringLiteral("% s/~Liq.")} << estatisticas::ColunaRelatorio{QStringLiteral("Total")};
        agrupamentos << estatisticas::Agrupamento{primeira, primeira + 3, QStringLiteral("FINAL DO %1o MÊS").arg(mes)};
    }
    // This is 16, the column of those who paid; the loss group covers 17 and 18 only. That makes
    // 19 columns, as many as ColunasEDN() builds.
    const int ultima = int(colunas.size());
    colunas << estatisticas::ColunaRelatorio{QStringLiteral("Pagaram a~última parcela")}
            << estatisticas::ColunaRelatorio{QStringLiteral("Max.")} << estatisticas::ColunaRelatorio{QStringLiteral("Liq.")};
    agrupamentos << estatisticas::Agrupamento{ultima + 1, ultima + 2, QStringLiteral("%Perda sobre")};
    return TabelaNivel(colunas, agrupamentos);
}

REGISTER_SCREEN("MitETIP", OpenMode::Child, TFrmETIP)
REGISTER_SCREEN("MitEDN", OpenMode::Child, TFrmEDN)
