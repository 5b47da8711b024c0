/*
 * Shows three enrolment statistics, by discount band, by age and sex, and by language with two
 * indexes, plus a window of text explaining those indexes. Each statistic screen gives its code,
 * caption and refresh function to TFrmEstatistica, builds a fixed grid, and clears that grid
 * before it writes. The first two turn their query rows into triples of total and two parts, which
 * EscreveGrupos writes as counts and shares. The age screen reads its figures only in
 * DepoisDeAtualizar, since they depend on bands the user types; the other two read them in
 * MostraEstatistica. The language screen has no period to choose and uses one key from the session
 * for its query, refresh and stamp.
 */
#include "reports/statistics/EstatisticasAlunos.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using estatisticas::Decimal2;

namespace {

// A totals bar: a caption and its panels.
QHBoxLayout* Totais(QWidget* dono, const QString& titulo, const QList<QLabel*>& paineis)
{
    // The layout has no parent yet; the caller's addLayout takes it over, while the labels belong
    // to dono.
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(titulo, dono));
    for (QLabel* p : paineis)
        linha->addWidget(p);
    return linha;
}

// Writes three groups (total, then two parts of it) into a band grid: each count and its share, the total's
// over the grand total, the parts' over the band's total; a share with a zero divisor stays empty.
void EscreveGrupos(QTableWidget* grade, const QList<std::array<double, 3>>& faixas, const QList<QLabel*>& paineis,
                   const QList<int>& linhas)
{
    // The grand total must be complete before any share is written, since the first group's shares
    // divide by it. It covers just the bands passed in.
    std::array<double, 3> totais{0, 0, 0};
    for (const auto& f : faixas)
        for (int g = 0; g < 3; ++g)
            totais[g] += f[g];
    for (int g = 0; g < 3; ++g)
        paineis[g]->setText(QString::number(qRound64(totais[g])));
    // faixas and linhas run in parallel: band i goes to grid line linhas[i], so linhas must be at
    // least as long as faixas.
    for (int i = 0; i < faixas.size(); ++i) {
        const auto& f = faixas[i];
        for (int g = 0; g < 3; ++g) {
            // Group g takes two columns, the count in 2g and its share in 2g + 1, so the grid
            // needs six columns in this order.
            Celula(grade, linhas[i], 2 * g, QString::number(qRound64(f[g])));
            // With bands of 40 and 60, the first holding 10 new enrolments, the first band shows
            // 40 as a share of 100 and 10 as a share of 40.
            const double divisor = g == 0 ? totais[0] : f[0];
            Celula(grade, linhas[i], 2 * g + 1, divisor == 0 ? QString() : Decimal2(Percentual(f[g], divisor)));
        }
    }
}

}  // namespace

TFrmEMD::TFrmEMD(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMD"), QStringLiteral("EMD - ESTATÍSTICA DE MATRÍCULAS POR DESCONTO"),
                      QStringLiteral("SpEstEMD"))
{
    idiomas_ = new CaixaIdiomas(this);
    opcoes_->addWidget(idiomas_);
    StgEMD = GradeFixa(this, QStringLiteral("StgEMD"),
                       {QStringLiteral("0%"), QStringLiteral("1% - 30%"), QStringLiteral("31% - 50%"),
                        QStringLiteral("51% - 100%")},
                       {QStringLiteral("Geral\nNº"), QStringLiteral("% s/ Total Geral"), QStringLiteral("Novos\nNº"),
                        QStringLiteral("% s/ Total Faixa"), QStringLiteral("Antigos\nNº"), QStringLiteral("% s/ Total Faixa")});
    corpo_->addWidget(StgEMD);
    PanTotGer = PainelTotal(this, QStringLiteral("PanTotGer"), QStringLiteral("0"));
    PanTotNov = PainelTotal(this, QStringLiteral("PanTotNov"), QStringLiteral("0"));
    PanTotAnt = PainelTotal(this, QStringLiteral("PanTotAnt"), QStringLiteral("0"));
    corpo_->addLayout(Totais(this, QStringLiteral("Total Geral"), {PanTotGer, PanTotNov, PanTotAnt}));
    connect(idiomas_, &CaixaIdiomas::mudou, this, &TFrmEMD::Mostra);
    // Comes last, once the language box, the grid and the panels that MostraEstatistica uses
    // exist.
    Inicia();
}

void TFrmEMD::MostraEstatistica()
{
    LimpaGrade(StgEMD);
    // Starts from the four bands and joins the table to them, so a band without enrolments still
    // gives a row of zeros. The branch, period and language tests must stay in the ON clause; in a
    // WHERE they would drop the empty bands.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT F.Fxa, COALESCE(sum(E.Num_MatNov), 0)::float8, COALESCE(sum(E.Num_MatAnt), 0)::float8 "
                               "  FROM unnest(ARRAY['1', '2', '3', '4']) F(Fxa) "
                               "  LEFT JOIN TbEMD E ON E.Fxa_Des = F.Fxa AND E.Sgl_Uni = :Sgl_Uni "
                               "       AND E.Num_Per = :Num_Per AND ") +
                    QLatin1String(kCondicaoIdiomas) + QStringLiteral(" GROUP BY F.Fxa ORDER BY F.Fxa"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":Num_Per"), PeriodoGravado())
        .bind(QStringLiteral(":Idiomas"), idiomas_->Marcados())
        .exec();
    QList<std::array<double, 3>> faixas;
    while (q.next()) {
        const double novos = q.value(1).asString().toDouble();
        const double antigos = q.value(2).asString().toDouble();
        // The total is the sum of new and old, not a column of its own, so the two parts always
        // add up to it.
        faixas << std::array<double, 3>{novos + antigos, novos, antigos};
    }
    // The query gives exactly four rows in band order, which is why fixed grid lines can be used.
    EscreveGrupos(StgEMD, faixas, {PanTotGer, PanTotNov, PanTotAnt}, {0, 1, 2, 3});
}

TFrmEMIS::TFrmEMIS(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMIS"), QStringLiteral("EMIS - EST. DE MATRÍCULAS POR IDADE E SEXO"),
                      QStringLiteral("SpEstEMIS"))
{
    auto* faixas = new QGridLayout;
    faixas->addWidget(new QLabel(QStringLiteral("Idade Inicial"), this), 0, 1);
    faixas->addWidget(new QLabel(QStringLiteral("Idade Final"), this), 0, 2);
    for (int i = 1; i <= 5; ++i) {
        faixas->addWidget(new QLabel(QString::number(i), this), i, 0);
        // Each pass adds one field to inicio_ and one to fim_, so the same index in both lists is
        // the same band. The lists count from 0 but the object names from 1: EdtIdIni1 is
        // inicio_[0].
        for (auto [lista, prefixo, coluna] : {std::tuple{&inicio_, "EdtIdIni", 1}, {&fim_, "EdtIdFim", 2}}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(prefixo) + QString::number(i));
            // Three characters at most keep the ages small enough for an int.
            e->setMaxLength(3);
            *lista << e;
            faixas->addWidget(e, i, coluna);
        }
    }
    corpo_->addWidget(new QLabel(QStringLiteral("Incluindo alunos MT"), this));
    corpo_->addLayout(faixas);
    StgEMIS = GradeFixa(this, QStringLiteral("StgEMIS"),
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                        {QStringLiteral("Total\nNº"), QStringLiteral("% s/ Total Geral"), QStringLiteral("Masculino\nNº"),
                         QStringLiteral("% s/ Total Faixa"), QStringLiteral("Feminino\nNº"), QStringLiteral("% s/ Total Faixa")});
    corpo_->addWidget(StgEMIS);
    PanTotGer = PainelTotal(this, QStringLiteral("PanTotGer"), QStringLiteral("0"));
    PanTotMasc = PainelTotal(this, QStringLiteral("PanTotMasc"), QStringLiteral("0"));
    PanTotFem = PainelTotal(this, QStringLiteral("PanTotFem"), QStringLiteral("0"));
    corpo_->addLayout(Totais(this, QStringLiteral("Total Geral de Matrículas"), {PanTotGer, PanTotMasc, PanTotFem}));
    const QString periodo = App::instance().session().Num_PerAtu;
    PreenchePeriodos(periodo, CbxNumPer, 1, 5, 5);
    // The session's period is converted because the combo lists periods in the shown form.
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(periodo, 1));
}

// Only clears the grid and the totals. The figures depend on the typed bands and are read in
// DepoisDeAtualizar, so after this the screen is empty and shows no numbers from an earlier
// choice.
void TFrmEMIS::MostraEstatistica()
{
    LimpaGrade(StgEMIS);
    for (QLabel* p : {PanTotGer, PanTotMasc, PanTotFem})
        p->setText(QStringLiteral("0"));
}

// Checks the five bands in order, and the first error found is shown with the focus on a field to
// correct. An empty band is allowed and skipped, but at least one must be filled. An overlap is
// only noted in the loop and reported after it, so a malformed band further down is reported
// first.
bool TFrmEMIS::ValidaFaixas()
{
    const auto falha = [](QLineEdit* foco, const QString& mensagem) {
        ui::Prompts::error(mensagem);
        foco->setFocus();
        return false;
    };
    QList<int> completas;
    std::optional<int> invadida;
    for (int i = 0; i < 5; ++i) {
        // The number check is skipped for an empty field, since empty means an unused band and not
        // a wrong number.
        if (!inicio_[i]->text().trimmed().isEmpty() && !ValidaInteiro(inicio_[i], QStringLiteral("Idade Inicial inválida.")))
            return false;
        if (!fim_[i]->text().trimmed().isEmpty() && !ValidaInteiro(fim_[i], QStringLiteral("Idade Final inválida.")))
            return false;
        const bool temInicio = !inicio_[i]->text().trimmed().isEmpty();
        const bool temFim = !fim_[i]->text().trimmed().isEmpty();
        // A band with one end only is refused, with the focus on the end that is missing.
        if (temInicio != temFim)
            return falha(temInicio ? fim_[i] : inicio_[i], QStringLiteral("Faixa inválida."));
        if (!temInicio)
            continue;
        const int ini = inicio_[i]->text().toInt();
        const int fim = fim_[i]->text().toInt();
        // Equal ends are refused too, so a band for a single age such as 10 to 10 cannot be
        // entered.
        if (ini >= fim)
            return falha(fim_[i], QStringLiteral("Faixa inválida."));
        // Compares the band with the complete ones before it, so each pair is tested once. Two
        // bands overlap exactly when the end of one lies inside the other, hence the test both
        // ways. Ends are inclusive, as in the query's BETWEEN: 10-20 and 20-30 clash, 10-20 and
        // 21-30 do not.
        for (int j : completas) {
            const auto dentro = [&](int a, int b) { return inicio_[b]->text().toInt() <= fim_[a]->text().toInt() &&
                                                            fim_[a]->text().toInt() <= fim_[b]->text().toInt(); };
            // Keeps the first clash only, and of its two bands the one that contains the other's
            // end. With 10-20 and then 15-30, the end 20 lies in the second band, so the focus
            // goes to the second band's end.
            if (!invadida && (dentro(i, j) || dentro(j, i)))
                invadida = dentro(i, j) ? j : i;
        }
        completas << i;
    }
    if (invadida)
        return falha(fim_[*invadida], QStringLiteral("Invasão de faixa não permitida."));
    if (completas.isEmpty())
        return falha(inicio_[0], QStringLiteral("Digite ao menos uma faixa."));
    return true;
}

void TFrmEMIS::DepoisDeAtualizar()
{
    // Clears first, so bands that fail the check leave an empty grid and not old figures.
    MostraEstatistica();
    if (!ValidaFaixas())
        return;
    // Three lists in step, one entry for each filled band. With 0-10 in the first band and 18-25
    // in the third they become "0,18", "10,25" and "0,2", and the query's unnest pairs them up
    // again.
    QStringList inicios, fins, linhas;
    for (int i = 0; i < 5; ++i)
        if (!inicio_[i]->text().trimmed().isEmpty()) {
            inicios << inicio_[i]->text().trimmed();
            fins << fim_[i]->text().trimmed();
            // The zero-based grid line travels with its band, so gaps between filled bands do not
            // shift the results.
            linhas << QString::number(i);
        }
    // Ages by the server's year, every band in one statement.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT B.Linha, COALESCE(sum(E.Num_Mat), 0)::float8, "
                               "COALESCE(sum(E.Num_Mat) FILTER (WHERE E.Flg_Sxo = 'M'), 0)::float8, "
                               "COALESCE(sum(E.Num_Mat) FILTER (WHERE E.Flg_Sxo = 'F'), 0)::float8 "
                               "FROM unnest(string_to_array(:Ini, ',')::int[], string_to_array(:Fim, ',')::int[], "
                               "            string_to_array(:Lin, ',')::int[]) B(Ini, Fim, Linha) "
                               "LEFT JOIN TbEMIS E ON E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per "
                               "     AND extract(year FROM current_date)::int - E.Ano_Nas BETWEEN B.Ini AND B.Fim "
                               "GROUP BY B.Linha ORDER BY B.Linha"));
    // The age is the server's year minus the year of birth, whatever the birthday: someone born in
    // 2010 counts as 14 from the first day of 2024. The join keeps a band without enrolments as a
    // row of zeros. The total has no filter by sex, so a row marked neither M nor F counts in it
    // alone.
    q.bind(QStringLiteral(":Ini"), inicios.join(','))
        .bind(QStringLiteral(":Fim"), fins.join(','))
        .bind(QStringLiteral(":Lin"), linhas.join(','))
        .bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":Num_Per"), PeriodoGravado())
        .exec();
    QList<std::array<double, 3>> faixas;
    QList<int> linhasGrade;
    while (q.next()) {
        // The line comes back from the query and is not counted here, so each result lands on the
        // band it was asked for.
        linhasGrade << q.value(0).asInt();
        faixas << std::array<double, 3>{q.value(1).asString().toDouble(), q.value(2).asString().toDouble(),
                                        q.value(3).asString().toDouble()};
    }
    // The grand total is that of the typed bands; enrolments whose ages fall outside them are not
    // in it. The loop below reads the panels written here, so it must come after this call.
    EscreveGrupos(StgEMIS, faixas, {PanTotGer, PanTotMasc, PanTotFem}, linhasGrade);
    // A sex without enrolments leaves its share column empty.
    for (int g = 1; g < 3; ++g)
        if (PanTotGer->text() != QStringLiteral("0") && (g == 1 ? PanTotMasc : PanTotFem)->text() == QStringLiteral("0"))
            for (int l : linhasGrade)
                Celula(StgEMIS, l, 2 * g + 1, QString());
    // Reached only when the bands are valid; after the early return above, the stamp stays as it
    // was.
    EdDatAtuEst->setText(Carimbo());
}

TFrmEMLV::TFrmEMLV(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EMLV"), QStringLiteral("EMLV - ESTATÍSTICA DE MATRÍCULAS LIRVANE"),
                      QStringLiteral("SpEstEMLV"))
{
    // A statistic of no period shows no period caption either.
    LblNumPer->setVisible(false);
    CbxNumPer->setVisible(false);
    auto* opcoes = new QGridLayout;
    RbtAtivas = new QRadioButton(QStringLiteral("Matrículas ativas (Matriculado Pleno sem média final)"), this);
    RbtAtivas->setObjectName(QStringLiteral("RbtAtivas"));
    RdbAno = new QRadioButton(QStringLiteral("Ocorridas no ano:"), this);
    RdbAno->setObjectName(QStringLiteral("RdbAno"));
    RdbIntervalo = new QRadioButton(QStringLiteral("Ocorridas no intervalo:"), this);
    RdbIntervalo->setObjectName(QStringLiteral("RdbIntervalo"));
    // The year comes from the server's date, so a wrong clock on the workstation does not move the
    // default or the range.
    const int ano = ObtemDataServidor().year();
    SpeAno = new QSpinBox(this);
    SpeAno->setObjectName(QStringLiteral("SpeAno"));
    SpeAno->setRange(ano - 50, ano + 50);
    // Set before the signal is connected below, so the starting value does not trigger a read.
    SpeAno->setValue(ano);
    wwDlcDatIni = new CampoData(this);
    wwDlcDatIni->setObjectName(QStringLiteral("wwDlcDatIni"));
    wwDlcDatFim = new CampoData(this);
    wwDlcDatFim->setObjectName(QStringLiteral("wwDlcDatFim"));
    opcoes->addWidget(RbtAtivas, 0, 0, 1, 4);
    opcoes->addWidget(RdbAno, 1, 0);
    opcoes->addWidget(SpeAno, 1, 1);
    opcoes->addWidget(RdbIntervalo, 2, 0);
    opcoes->addWidget(new QLabel(QStringLiteral("Início"), this), 2, 1);
    opcoes->addWidget(wwDlcDatIni, 2, 2);
    opcoes->addWidget(new QLabel(QStringLiteral("Fim"), this), 2, 3);
    opcoes->addWidget(wwDlcDatFim, 2, 4);
    corpo_->addLayout(opcoes);
    StgEMLV = GradeFixa(this, QStringLiteral("StgEMLV"),
                        {QStringLiteral("Inglês"), QStringLiteral("Espanhol"), QStringLiteral("Português"), QStringLiteral("Total")},
                        {QStringLiteral("ARE"), QStringLiteral("ARC")});
    corpo_->addWidget(StgEMLV);
    // setChecked does not emit clicked, so habilita does not run here. That is why the fields are
    // disabled by hand and Mostra is called at the end.
    RbtAtivas->setChecked(true);
    // Leaves enabled only the fields of the chosen option, then shows the statistic again for it.
    const auto habilita = [this] {
        SpeAno->setEnabled(RdbAno->isChecked());
        wwDlcDatIni->setEnabled(RdbIntervalo->isChecked());
        wwDlcDatFim->setEnabled(RdbIntervalo->isChecked());
        Mostra();
    };
    for (QRadioButton* b : {RbtAtivas, RdbAno, RdbIntervalo})
        connect(b, &QRadioButton::clicked, this, habilita);
    connect(SpeAno, &QSpinBox::valueChanged, this, &TFrmEMLV::Mostra);
    // Reads again when a date is finished or picked, not at each key, so a half-typed date does
    // not start a query.
    for (CampoData* e : {wwDlcDatIni, wwDlcDatFim}) {
        connect(e, &QLineEdit::editingFinished, this, &TFrmEMLV::Mostra);
        connect(e, &CampoData::dataEscolhida, this, &TFrmEMLV::Mostra);
    }
    SpeAno->setEnabled(false);
    wwDlcDatIni->setEnabled(false);
    wwDlcDatFim->setEnabled(false);
    Mostra();
}

void TFrmEMLV::MostraEstatistica()
{
    LimpaGrade(StgEMLV);
    const QDate inicio = QDate::fromString(wwDlcDatIni->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(wwDlcDatFim->text(), QStringLiteral("dd/MM/yyyy"));
    // The grid is already cleared, so an interval with a missing or impossible date, such as
    // 31/02/2024, shows nothing instead of the former figures.
    if (RdbIntervalo->isChecked() && (!inicio.isValid() || !fim.isValid()))
        return;
    // One statement serves the three options, and :Modo decides which of the conditions can hold.
    // The interval includes both its dates, and a start after the end matches nothing. HAVING
    // drops the lone total that ROLLUP gives without rows, so the grid then stays empty.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT CASE WHEN GROUPING(Cod_Idi) = 1 THEN NULL ELSE Cod_Idi END, "
                               "sum(Tot_ARE)::float8, sum(Tot_ARC)::float8 FROM TbEMLV "
                               "WHERE Sgl_Uni = :Sgl_Uni AND Num_Per = :Num_Per "
                               "  AND ((:Modo = 'A' AND Flg_Atv = 'S') "
                               "    OR (:Modo = 'N' AND extract(year FROM Dat_Mat) = :Ano) "
                               "    OR (:Modo = 'I' AND Dat_Mat BETWEEN :Dat_Ini AND :Dat_Fim)) "
                               "GROUP BY ROLLUP (Cod_Idi) HAVING count(*) > 0 ORDER BY GROUPING(Cod_Idi), Cod_Idi"));
    const QString modo = RbtAtivas->isChecked() ? QStringLiteral("A") : RdbAno->isChecked() ? QStringLiteral("N")
                                                                                             : QStringLiteral("I");
    // All parameters are bound whatever the option, because the statement names them all. An
    // invalid date goes as a typed null; this happens only outside the interval option, where the
    // dates do not count.
    q.bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":Num_Per"), App::instance().session().sNumPerLV)
        .bind(QStringLiteral(":Modo"), modo)
        .bind(QStringLiteral(":Ano"), SpeAno->value())
        .bind(QStringLiteral(":Dat_Ini"), inicio.isValid() ? QVariant(inicio) : QVariant(QMetaType(QMetaType::QDate)))
        .bind(QStringLiteral(":Dat_Fim"), fim.isValid() ? QVariant(fim) : QVariant(QMetaType(QMetaType::QDate)))
        .exec();
    while (q.next()) {
        // The total row comes last with a null language and takes its grid line from LinhaIdioma,
        // like the others.
        const int linha = LinhaIdioma(q.value(0).asString());
        Celula(StgEMLV, linha, 0, QString::number(qRound64(q.value(1).asString().toDouble())));
        // Keeps two decimals, unlike the count beside it, because a student with a discount counts
        // as a fraction: 30% off gives 0.70.
        Celula(StgEMLV, linha, 1, Decimal2(q.value(2).asString().toDouble()));
    }
}

// Must be the key that MostraEstatistica and Carimbo use; with another one, the refresh would fill
// rows this screen does not read.
QStringList TFrmEMLV::ArgumentosAtualizacao() const
{
    return {App::instance().session().sNumPerLV};
}

// Asks for the stamp under the session's key, since the period combo is hidden here and its choice
// means nothing.
QString TFrmEMLV::Carimbo() const
{
    return estatisticas::ObtemDataAtualizacao(App::instance().DtbRADEZE(), App::instance().session().sNumPerLV, Codigo());
}

TFrmAREARC::TFrmAREARC(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAREARC"));
    // Closing the window deletes it, so it must be created with new, and a pointer to it must not
    // be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("NOÇÃO DE ÍNDICE ARE E ARC"));
    auto* layout = new QVBoxLayout(this);
    auto* texto = new QPlainTextEdit(this);
    texto->setObjectName(QStringLiteral("MemAREARC"));
    texto->setReadOnly(true);
    texto->setPlainText(QStringLiteral(
        "ARE - Aluno Real\n"
        "O número real de alunos, contados como pessoas; um aluno matriculado em dois cursos conta como duas "
        "pessoas.\n\n"
        "ARC - Aluno Receita\n"
        "O valor financeiro do aluno: quem paga integralmente conta 1; com desconto (bolsa ou desconto de "
        "parentes):\n"
        "ARC = 1 - (% desconto  /  100) = índice decimal\n"
        "Ex.:  1 - (30 / 100) = 0,7"));
    layout->addWidget(texto);
}

REGISTER_SCREEN("MitEMD", OpenMode::Child, TFrmEMD)
REGISTER_SCREEN("MitEMIS", OpenMode::Child, TFrmEMIS)
REGISTER_SCREEN("MitEMLV", OpenMode::Child, TFrmEMLV)
REGISTER_SCREEN("MitAREARC", OpenMode::Child, TFrmAREARC)
