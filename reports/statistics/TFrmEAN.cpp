/*
 * Shows, level by level, how many pupils sat each of four exams, how many of them fell below a
 * chosen mark, and how many passed or failed among those who sat them all. A click on a mark
 * stores its band in faixa_ and redraws the screen; LeLinhas then binds that band into a lateral
 * join that adds up the matching rows of TbEAN2. The column readers pick the figures by index, in
 * the order of the field list in LeLinhas, so the two must change together.
 */
#include "reports/statistics/TFrmEAN.h"

#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

using estatisticas::Linha;

namespace {

// The counts below the chosen band of each level's row, summed with it by the roll-up.
const char* const kAbaixoDaNota =
    "LEFT JOIN LATERAL (SELECT COALESCE(sum(T.Num_Tot) FILTER (WHERE T.Tip_Prv = 'MPE'), 0) AS Menos_MPE, "
    "                          COALESCE(sum(T.Num_Tot) FILTER (WHERE T.Tip_Prv = 'MPO'), 0) AS Menos_MPO, "
    "                          COALESCE(sum(T.Num_Tot) FILTER (WHERE T.Tip_Prv = 'FO'), 0) AS Menos_FO, "
    "                          COALESCE(sum(T.Num_Tot) FILTER (WHERE T.Tip_Prv NOT IN ('MPE', 'MPO', 'FO')), 0) "
    "                              AS Menos_FE "
    "                     FROM TbEAN2 T "
    "                    WHERE T.Sgl_Uni = E.Sgl_Uni AND T.Num_Per = E.Num_Per AND T.Cod_Cur = E.Cod_Cur "
    "                      AND T.Num_Niv = E.Num_Niv AND T.Tip_Not::int <= :Fxa_Not) X ON true";

namespace RADEZE_UNIDADE {
// The indexes into l.valores follow the field list in LeLinhas: 0 to 7 hold a sat count and a
// below count for each of the four exams, 8 those who sat all, 9 the passed and 10 the failed. A
// field added or moved there shifts what these columns show.
QList<TFrmEstatisticaNivel::Coluna> Colunas()
{
    QList<TFrmEstatisticaNivel::Coluna> c{
        {QStringLiteral(" "), [](const Linha& l) { return estatisticas::TextoSubtotal(l); }, false},
        {QStringLiteral("Nível (Cursos Regulares)"), [](const Linha& l) { return l.sglNiv; }, false}};
    // Only the position ties a title to its figures, so this order must stay that of the MPE, MPO,
    // FO and FE pairs in LeLinhas.
    const char* const provas[] = {"Meio Período Escrita", "Meio Período Oral", "Final Oral", "Final Escrital"};
    for (int p = 0; p < 4; ++p) {
        const QString prova = QString::fromUtf8(provas[p]) + '|';
        // Exam p has its sat count at 2p and its below count right after it: p = 2, Final Oral,
        // reads 4 (Num_TotFO) and 5 (Menos_FO). The readers capture the index by value, as they
        // run after this loop has ended.
        const int fez = 2 * p;
        c << TFrmEstatisticaNivel::Coluna{prova + QStringLiteral("Nº que Fez Prova"),
                                          [fez](const Linha& l) { return estatisticas::Inteiro(l.valores[fez]); }}
          << TFrmEstatisticaNivel::Coluna{prova + QStringLiteral("Com nota inferior|Nº"),
                                          [fez](const Linha& l) { return estatisticas::Inteiro(l.valores[fez + 1]); }}
          << TFrmEstatisticaNivel::Coluna{prova + QStringLiteral("Com nota inferior|%"), [fez](const Linha& l) {
                                              return estatisticas::Decimal2(Percentual(l.valores[fez + 1], l.valores[fez]));
                                          }};
    }
    c << TFrmEstatisticaNivel::Coluna{QStringLiteral("Nº que Fez Todas as Provas"),
                                      [](const Linha& l) { return estatisticas::Inteiro(l.valores[8]); }}
      << TFrmEstatisticaNivel::Coluna{QStringLiteral("Aprovados|Nº"),
                                      [](const Linha& l) { return estatisticas::Inteiro(l.valores[9]); }}
      << TFrmEstatisticaNivel::Coluna{QStringLiteral("Aprovados|%"),
                                      [](const Linha& l) {
                                          // Passed and failed are both taken over value 8, those
                                          // who sat all the exams, and not over the pupils of a
                                          // single exam.
                                          return estatisticas::Decimal2(Percentual(l.valores[9], l.valores[8]));
                                      }}
      << TFrmEstatisticaNivel::Coluna{QStringLiteral("Reprovados|Nº"),
                                      [](const Linha& l) { return estatisticas::Inteiro(l.valores[10]); }}
      << TFrmEstatisticaNivel::Coluna{QStringLiteral("Reprovados|%"), [](const Linha& l) {
                                          return estatisticas::Decimal2(Percentual(l.valores[10], l.valores[8]));
                                      }};
    return c;
}
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmEAN::TFrmEAN(QWidget* parent)
    : TFrmEstatisticaNivel(parent, QStringLiteral("EAN"), QStringLiteral("EAN - ESTATÍSTICA DE APROVEITAMENTO POR NÍVEL"),
                           QStringLiteral("SpEstEAN"), QStringLiteral("DbgeEAN"), RADEZE_UNIDADE::Colunas())
{
    auto* grupo = new QGroupBox(QStringLiteral("Apresentar alunos com notas inferiores a"), this);
    auto* linha = new QHBoxLayout(grupo);
    notas_ = new QButtonGroup(this);
    // The button's id is the band sent to the query and the mark is derived from it: 1 gives 40 +
    // 10 = 50 and 6 gives 40 + 60 = 100.
    for (int faixa = 1; faixa <= 6; ++faixa) {
        const QString nota = QString::number(40 + 10 * faixa);
        auto* b = new QRadioButton(nota, grupo);
        b->setObjectName(QStringLiteral("RbtNot") + nota);
        notas_->addButton(b, faixa);
        linha->addWidget(b);
    }
    // Agrees with the initial faixa_ of 1. Checking a button in code does not emit idClicked, so
    // nothing is redrawn here.
    notas_->button(1)->setChecked(true);
    opcoes_->addWidget(grupo);
    connect(notas_, &QButtonGroup::idClicked, this, &TFrmEAN::EscolheFaixaNota);
    // Comes last, and in this constructor instead of the base's, because a virtual call made while
    // the base is being built would not reach this class's overrides.
    Inicia();
}

void TFrmEAN::EscolheFaixaNota(int faixa)
{
    // Stored before the redraw, since LeLinhas reads faixa_ when it binds :Fxa_Not.
    faixa_ = faixa;
    Mostra();
}

QList<Linha> TFrmEAN::LeLinhas()
{
    // The join keeps the bands up to :Fxa_Not, so choosing 70 (band 3) sums bands 1, 2 and 3. A
    // level with no rows in TbEAN2 still appears with zeros: an aggregate without GROUP BY returns
    // one row, and COALESCE turns its null sums into 0.
    return estatisticas::LeLinhasNivel(App::instance().DtbRADEZE(), "TbEAN1",
                                       {{"Num_TotMPE", "TOTMPE"},
                                        {"Menos_MPE", "MenosMPE"},
                                        {"Num_TotMPO", "TOTMPO"},
                                        {"Menos_MPO", "MenosMPO"},
                                        {"Num_TotFO", "TOTFO"},
                                        {"Menos_FO", "MenosFO"},
                                        {"Num_TotFE", "TOTFE"},
                                        {"Menos_FE", "MenosFE"},
                                        {"Num_TotPrv", "TOTPRV"},
                                        {"Num_Apr", "TOTAPR"},
                                        {"Num_Repr", "TOTREPR"}},
                                       Filial(), PeriodoGravado(), nullptr, {{QStringLiteral(":Fxa_Not"), faixa_}},
                                       kAbaixoDaNota);
}

REGISTER_SCREEN("MitEAN", OpenMode::Child, TFrmEAN)
