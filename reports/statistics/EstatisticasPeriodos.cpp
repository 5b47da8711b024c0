/*
 * Two screens that set a period against earlier ones, by language. Both chain their period lists:
 * the chosen period limits the list of previous periods, and the choice there limits the next
 * list. Lists are refilled with signals blocked, so the calling code has to do the follow-up work
 * itself. TFrmEOR keeps its grid empty until DepoisDeAtualizar reads the sums, and can also print
 * them. TFrmECMP reads its table when shown and keeps the three periods on display in hidden
 * edits, which both its query and its refresh calls use.
 */
#include "reports/statistics/EstatisticasPeriodos.h"

#include "core/data/Periodos.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using estatisticas::Decimal2;

namespace {

// Stands for no other period in CbxNumPerAntAnt. It is recognised by its text, so the report and
// the refresh arguments must compare with this same constant.
const QString kNenhum = QStringLiteral("------");

// Row headings of both grids, and by index the row labels of the printed EOR. Total must stay
// last, because GeraImpressao treats the last row differently.
const QStringList kIdiomas{QStringLiteral("Inglês"), QStringLiteral("Espanhol"), QStringLiteral("Português"),
                           QStringLiteral("Total")};

QComboBox* Combo(QWidget* dono, const QString& nome)
{
    auto* c = new QComboBox(dono);
    c->setObjectName(nome);
    return c;
}

// Fills a list with the items of another that are earlier than the limit (shown form); the last is selected.
void PreenchePeriodosAnteriores(QComboBox* lista, const QComboBox* origem, const QString& limite)
{
    // Clearing, filling and selecting would each emit currentIndexChanged and run the handlers
    // connected in the constructors on a half-filled list. The price is that callers must update
    // whatever depends on this list.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    for (int i = 0; i < origem->count(); ++i)
        lista->addItem(origem->itemText(i));
    estatisticas::RemovePeriodosPosteriores(lista, limite);
    // An empty list gives index -1, that is, no selection and an empty current text.
    lista->setCurrentIndex(lista->count() - 1);
}

QString Termo(const QString& periodoMostrado)
{
    // The first character of the shown form is taken as the term; an empty text gives an empty
    // string, which matches no term.
    return periodoMostrado.trimmed().left(1);
}

}  // namespace

TFrmEOR::TFrmEOR(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("EOR"), QStringLiteral("EOR - ESTATÍSTICA DE ORIGEM DE REMATRÍCULA"),
                      QStringLiteral("SpEstEOR"))
{
    opcoes_->addWidget(new QLabel(QStringLiteral("Período Anterior:"), this));
    CbxNumPerAnt = Combo(this, QStringLiteral("CbxNumPerAnt"));
    opcoes_->addWidget(CbxNumPerAnt);
    opcoes_->addWidget(new QLabel(QStringLiteral("Outro período:"), this));
    CbxNumPerAntAnt = Combo(this, QStringLiteral("CbxNumPerAntAnt"));
    opcoes_->addWidget(CbxNumPerAntAnt);
    StgEOR = GradeFixa(this, QStringLiteral("StgEOR"), kIdiomas,
                       {QStringLiteral("Nº Total de Alunos Rematriculados"), QStringLiteral("Período Anterior\nNº"),
                        QStringLiteral("Período Anterior\n%"), QStringLiteral("Outros Períodos\nNº"),
                        QStringLiteral("Outros Períodos\n%")});
    corpo_->addWidget(StgEOR);
    // The second list depends on this one and is rebuilt first. The grid is then cleared, since
    // its figures belong to the periods chosen before.
    connect(CbxNumPerAnt, &QComboBox::currentIndexChanged, this, [this] {
        AtualizaOutroPeriodo();
        LimpaGrade(StgEOR);
    });
    connect(CbxNumPerAntAnt, &QComboBox::currentIndexChanged, this, [this] { LimpaGrade(StgEOR); });
    AdicionaImprimir();
    Inicia();
}

report::PageModel TFrmEOR::GeraImpressao() const
{
    QString anteriores = QStringLiteral("PERÍODO ANTERIOR: ") + CbxNumPerAnt->currentText().trimmed();
    // The placeholder is left out of the heading, so only a real second period is listed.
    if (CbxNumPerAntAnt->currentText() != kNenhum)
        anteriores += QStringLiteral(", ") + CbxNumPerAntAnt->currentText().trimmed();
    // Column 0 is the language, so grid column j lands in report column j + 1. The group headings
    // span report columns 2 to 3 and 4 to 5, which are grid columns 0-based 1 to 2 and 3 to 4.
    estatisticas::Tabela t{{{QString(), 1, Qt::AlignLeft},
                            {QStringLiteral("TOTAL DE ALUNOS~REMATRICULADOS")},
                            {QStringLiteral("Nº")},
                            {QStringLiteral("%")},
                            {QStringLiteral("Nº")},
                            {QStringLiteral("%")}},
                           {{2, 3, QStringLiteral("PERÍODO ANTERIOR")}, {4, 5, QStringLiteral("OUTROS PERÍODOS")}},
                           {},
                           {}};
    for (int i = 0; i < StgEOR->rowCount(); ++i) {
        QStringList textos{kIdiomas.value(i).toUpper()};
        for (int j = 0; j < StgEOR->columnCount(); ++j)
            textos << StgEOR->item(i, j)->text();
        // Both flags are set for the last row only, the Total.
        t.linhas << estatisticas::LinhaRelatorio{textos, i == StgEOR->rowCount() - 1, i == StgEOR->rowCount() - 1};
    }
    return Relatorio(t, {anteriores}, QPageLayout::Portrait, QPageSize::A4);
}

void TFrmEOR::MostraEstatistica()
{
    const QString escolhido = CbxNumPer->currentText();
    // The lists are rebuilt only when the period really changes, so showing the same period again
    // keeps the user's choice of previous periods. The grid is cleared in either case; its figures
    // are written in DepoisDeAtualizar.
    if (escolhido != ultimo_) {
        ultimo_ = escolhido;
        PreenchePeriodosAnteriores(CbxNumPerAnt, CbxNumPer, escolhido);
        AtualizaOutroPeriodo();
    }
    LimpaGrade(StgEOR);
}

void TFrmEOR::AtualizaOutroPeriodo()
{
    PreenchePeriodosAnteriores(CbxNumPerAntAnt, CbxNumPerAnt, CbxNumPerAnt->currentText());
    // The blocker inside PreenchePeriodosAnteriores ended when it returned, so the insertion and
    // selection below need their own.
    const QSignalBlocker bloqueio(CbxNumPerAntAnt);
    CbxNumPerAntAnt->insertItem(0, kNenhum);
    const bool segundoTermo = Termo(CbxNumPer->currentText()) == QStringLiteral("2");
    const int ultimo = CbxNumPerAntAnt->count() - 1;
    // Proposes the last listed period only when the current period is of term 2 and that last one
    // is not. With the placeholder at index 0 and three periods after it, ultimo is 3: if item 3
    // begins with 1, it is selected, and if it begins with 2, the placeholder is. The test ultimo
    // > 0 covers a list holding nothing but the placeholder.
    const bool propoe = segundoTermo && ultimo > 0 && Termo(CbxNumPerAntAnt->itemText(ultimo)) != QStringLiteral("2");
    CbxNumPerAntAnt->setCurrentIndex(propoe ? ultimo : 0);
}

QStringList TFrmEOR::ArgumentosAtualizacao() const
{
    // Without a second period the third argument is an empty string; the placeholder text itself
    // is never passed on.
    const QString outro = CbxNumPerAntAnt->currentText();
    return {PeriodoGravado(), ConvertePeriodo(CbxNumPerAnt->currentText().trimmed(), 0),
            outro == kNenhum ? QString() : ConvertePeriodo(outro.trimmed(), 0)};
}

void TFrmEOR::DepoisDeAtualizar()
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT CASE WHEN GROUPING(Cod_Idi) = 1 THEN NULL ELSE Cod_Idi END, "
                               "sum(Num_RmtAnt)::float8, sum(Num_RmtOut)::float8 "
                               "FROM TbEOR WHERE Sgl_Uni = :Sgl_Uni AND Num_Per = :Num_Per "
                               "GROUP BY ROLLUP (Cod_Idi) HAVING count(*) > 0 ORDER BY GROUPING(Cod_Idi), Cod_Idi"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial()).bind(QStringLiteral(":Num_Per"), PeriodoGravado()).exec();
    // Languages without a row stay as cleared, so nothing from an earlier refresh remains.
    LimpaGrade(StgEOR);
    while (q.next()) {
        const int linha = LinhaIdioma(q.value(0).asString());
        // Example: 30 from the previous period and 10 from others give a total of 40 and shares of
        // 75 and 25 per cent.
        const double anterior = q.value(1).asString().toDouble();
        const double outros = q.value(2).asString().toDouble();
        // Shares of the sums, 0,00 when nobody re-enrolled.
        Celula(StgEOR, linha, 0, QString::number(qRound64(anterior + outros)));
        Celula(StgEOR, linha, 1, QString::number(qRound64(anterior)));
        Celula(StgEOR, linha, 2, Decimal2(Percentual(anterior, anterior + outros)));
        Celula(StgEOR, linha, 3, QString::number(qRound64(outros)));
        Celula(StgEOR, linha, 4, Decimal2(Percentual(outros, anterior + outros)));
    }
    EdDatAtuEst->setText(Carimbo());
}

TFrmECMP::TFrmECMP(QWidget* parent)
    : TFrmEstatistica(parent, QStringLiteral("ECMP"),
                      QStringLiteral("ECMP - ESTATÍSTICA DE COMPARAÇÃO DE MATRÍCULAS E PERDA"), QStringLiteral("SpEstECMP"))
{
    CbxNumPerAnt = Combo(this, QStringLiteral("CbxNumPerAnt"));
    CbxNumPerAntAnt = Combo(this, QStringLiteral("CbxNumPerAntAnt"));
    // Both inserts go to position 0, so the second ends up in front: the lists read from oldest to
    // newest, ahead of what the row already held.
    opcoes_->insertWidget(0, CbxNumPerAnt);
    opcoes_->insertWidget(0, CbxNumPerAntAnt);
    // Never visible, these edits record the periods last shown. AtualizaAnteriores compares with
    // the third to detect a change, and Periodos reads all three.
    EdtPeriodo1 = new QLineEdit(this);
    EdtPeriodo2 = new QLineEdit(this);
    EdtPeriodo3 = new QLineEdit(this);
    int n = 1;
    for (QLineEdit* e : {EdtPeriodo1, EdtPeriodo2, EdtPeriodo3}) {
        e->setObjectName(QStringLiteral("EdtPeriodo%1").arg(n++));
        e->setVisible(false);
    }
    corpo_->addWidget(new QLabel(QStringLiteral("Esta estatística considera as matrículas até o dia 10 do segundo mês."), this));
    const QString matriculas = QStringLiteral("Matrículas\nneste período");
    const QString provas = QStringLiteral("Fizeram todas\nas provas");
    const QString perda = QStringLiteral("% de perda s/ nº total\nde matrículas deste período");
    const QString crescimento = QStringLiteral("% s/ total de matrículas\nperíodo anterior");
    // Thirteen columns in three blocks divided by the blank columns 3 and 8: the oldest period in
    // 0 to 2, the middle one in 4 to 7, the newest in 9 to 12. The oldest has no comparison
    // column, as nothing precedes it here. MostraEstatistica writes by these indexes.
    StgECMP = GradeFixa(this, QStringLiteral("StgECMP"), kIdiomas,
                        {matriculas, provas, perda, QString(), matriculas, crescimento, provas, perda, QString(),
                         matriculas, crescimento, provas, perda});
    corpo_->addWidget(StgECMP);
    // The refill emits no signal, so Mostra runs once here and not a second time through the other
    // list's connection.
    connect(CbxNumPerAnt, &QComboBox::currentIndexChanged, this, [this] {
        PreenchePeriodosAnteriores(CbxNumPerAntAnt, CbxNumPerAnt, CbxNumPerAnt->currentText());
        Mostra();
    });
    connect(CbxNumPerAntAnt, &QComboBox::currentIndexChanged, this, &TFrmECMP::Mostra);
    Inicia();
}

void TFrmECMP::AtualizaAnteriores()
{
    // EdtPeriodo3 still holds the period shown before, so an unchanged period keeps the user's
    // choices in the other two lists.
    if (CbxNumPer->currentText() == EdtPeriodo3->text())
        return;
    PreenchePeriodosAnteriores(CbxNumPerAnt, CbxNumPer, CbxNumPer->currentText());
    PreenchePeriodosAnteriores(CbxNumPerAntAnt, CbxNumPerAnt, CbxNumPerAnt->currentText());
}

QStringList TFrmECMP::Periodos() const
{
    // Read from the hidden edits and not from the lists, so the result matches what the grid
    // shows.
    return {ConvertePeriodo(EdtPeriodo1->text().trimmed(), 0), ConvertePeriodo(EdtPeriodo2->text().trimmed(), 0),
            ConvertePeriodo(EdtPeriodo3->text().trimmed(), 0)};
}

void TFrmECMP::MostraEstatistica()
{
    // Must run before EdtPeriodo3 is overwritten below; otherwise the period would look unchanged
    // and the lists would not be refilled.
    AtualizaAnteriores();
    EdtPeriodo1->setText(CbxNumPerAntAnt->currentText());
    EdtPeriodo2->setText(CbxNumPerAnt->currentText());
    EdtPeriodo3->setText(CbxNumPer->currentText());
    LimpaGrade(StgECMP);
    const QStringList periodos = Periodos();
    // The grouping sets give a row per language and a total per period, but no total across
    // periods. Ordering by Num_Per matters: each period's comparison reads the enrolments of the
    // one before from the grid, so those must already be written. This relies on the stored form
    // sorting by time.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT CASE WHEN GROUPING(Cod_Idi) = 1 THEN NULL ELSE Cod_Idi END, Num_Per, "
                               "sum(Num_TotMatDia10)::float8, sum(Num_MatPrv)::float8 "
                               "FROM TbECMP WHERE Sgl_Uni = :Sgl_Uni AND Num_Per IN (:P1, :P2, :P3) "
                               "GROUP BY GROUPING SETS ((Num_Per, Cod_Idi), (Num_Per)) "
                               "ORDER BY Num_Per, GROUPING(Cod_Idi), Cod_Idi"));
    q.bind(QStringLiteral(":Sgl_Uni"), Filial())
        .bind(QStringLiteral(":P1"), periodos[0])
        .bind(QStringLiteral(":P2"), periodos[1])
        .bind(QStringLiteral(":P3"), periodos[2])
        .exec();
    while (q.next()) {
        const int linha = LinhaIdioma(q.value(0).asString());
        const QString periodo = q.value(1).asString();
        const double matriculas = q.value(2).asString().toDouble();
        const double fizeram = q.value(3).asString().toDouble();
        // Loss is the share of enrolments that did not take all the tests: 100 enrolled and 85
        // tested gives 15 per cent.
        const double perda = Percentual(matriculas - fizeram, matriculas);
        if (periodo == periodos[0]) {
            Celula(StgECMP, linha, 0, QString::number(qRound64(matriculas)));
            Celula(StgECMP, linha, 1, QString::number(qRound64(fizeram)));
            Celula(StgECMP, linha, 2, Decimal2(perda));
            continue;
        }
        // Picks the first column of the period's block, 4 or 9, and the enrolment column of the
        // block before it, 0 or 4.
        const int c = periodo == periodos[1] ? 4 : 9;
        const int anterior = c == 4 ? 0 : 4;
        const QString antes = StgECMP->item(linha, anterior)->text();
        Celula(StgECMP, linha, c, QString::number(qRound64(matriculas)));
        Celula(StgECMP, linha, c + 1, Decimal2(antes.isEmpty() ? 0 : Percentual(matriculas, antes.toDouble())));
        Celula(StgECMP, linha, c + 2, QString::number(qRound64(fizeram)));
        Celula(StgECMP, linha, c + 3, Decimal2(perda));
    }
}

QList<estatisticas::Chamada> TFrmECMP::Chamadas() const
{
    QList<estatisticas::Chamada> chamadas;
    // One refresh call per period, oldest first. Periods that ExistePeriodo does not accept are
    // skipped, so there may be fewer than three calls, or none.
    for (const QString& p : Periodos())
        if (ExistePeriodo(p))
            chamadas << estatisticas::Chamada{QStringLiteral("SpEstECMP"), {p}};
    return chamadas;
}

REGISTER_SCREEN("MitEOR", OpenMode::Child, TFrmEOR)
REGISTER_SCREEN("MitECMP", OpenMode::Child, TFrmECMP)
