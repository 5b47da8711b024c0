/*
 * Shows, for each level, the results of the level below it in the preceding periods against the
 * re-enrolments into it in the chosen period. LeLinhas works out the preceding periods from the
 * period shown, writes them to EdtPerAnt and binds them into the subquery kNiveis, whose values
 * the columns then read by index. A second dialog keeps the levels left out of the statistic in
 * TbNivDelERN: its arrows and its drag and drop end in the same Move, which writes the change and
 * reloads both lists. The screen is redrawn once that dialog closes.
 */
#include "reports/statistics/TFrmERN.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <functional>

using estatisticas::Decimal2;
using estatisticas::Linha;

namespace {

// A format of its own keeps drags from other widgets out: Aceita looks for this type and compares
// its content with the partner list's name.
const char* const kFormatoNiveis = "application/x-radeze-niveis-ern";

// A list of levels that hands its selection to the other list by drag and drop: it accepts a drag only from
// the other list and only while that list has a selection; the drop runs the other list's move.
class ListaNiveis : public QListWidget {
public:
    explicit ListaNiveis(QWidget* parent) : QListWidget(parent)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        // With a move action the view would delete the dragged rows itself once the drop ended,
        // but by then the drop has already refilled the lists from the database.
        setDefaultDropAction(Qt::CopyAction);
    }

    // The callback is the one that takes levels out of the other list, not out of this one. The
    // pointer is not owned, and both lists need this call, since a list without a partner refuses
    // every drop.
    void Liga(const ListaNiveis* outra, std::function<void()> soltaDaOutra)
    {
        outra_ = outra;
        soltaDaOutra_ = std::move(soltaDaOutra);
    }

protected:
    QStringList mimeTypes() const override { return {QLatin1String(kFormatoNiveis)}; }

    // Carries only the name of the list the drag started from, not the items. The drop works on
    // that list's selection as it stands at that moment, so the argument is not needed.
    QMimeData* mimeData(const QList<QListWidgetItem*>&) const override
    {
        auto* dados = new QMimeData;
        dados->setData(QLatin1String(kFormatoNiveis), objectName().toUtf8());
        return dados;
    }

    void dragEnterEvent(QDragEnterEvent* e) override { Aceita(e); }
    // Asked again on each move, as the view's own handler would otherwise decide whether the
    // position under the cursor takes the drop.
    void dragMoveEvent(QDragMoveEvent* e) override { Aceita(e); }

    // Does not call the base handler, which would try to insert items from the dragged data; the
    // new rows come from the reload that the callback ends with.
    void dropEvent(QDropEvent* e) override
    {
        if (!Aceita(e))
            return;
        soltaDaOutra_();
    }

private:
    // The levels never move inside one list: the drop only copies, and the move reloads both lists.
    bool Aceita(QDropEvent* e)
    {
        // A drag begun in this same list carries its own name and fails the comparison, so the two
        // lists need different object names. They are read at drag time, which is why they may be
        // set after Liga.
        const bool daOutra = outra_ && e->mimeData()->data(QLatin1String(kFormatoNiveis)) == outra_->objectName().toUtf8() &&
                             !outra_->selectedItems().isEmpty();
        if (daOutra) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return daOutra;
    }

    const ListaNiveis* outra_ = nullptr;
    std::function<void()> soltaDaOutra_;
};

// The levels taken into the statistic, each with the results of its previous level (and its own failed) in
// the previous periods and the re-enrolments into it in the period.
const char* const kNiveis =
    "(SELECT CAST(:Sgl_Uni AS char(3)) AS Sgl_Uni, CAST(:Num_Per AS varchar) AS Num_Per, N.Cod_Cur, N.Num_Niv, "
    "        COALESCE(A.Apr, 0) AS Apr, COALESCE(A.Rep, 0) AS Rep, COALESCE(A.FezPrv, 0) AS FezPrv, "
    "        COALESCE(P.RepAnt, 0) AS RepAnt, COALESCE(R.Num_AprProxPer, 0) AS RmtApr, "
    "        COALESCE(R.Num_ReprProxPer, 0) AS RmtRep, COALESCE(R.Num_TotMatProxPer, 0) AS Rmt "
    "   FROM TbNiveis N "
    "   JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur AND C.Tip_Cur = 'R' "
    "   LEFT JOIN LATERAL (SELECT sum(X.Num_AprPerAnt) AS Apr, sum(X.Num_ReprPerAnt) AS Rep, "
    "                             sum(X.Num_TotPrvPerAnt) AS FezPrv FROM TbERN X "
    "                       WHERE X.Sgl_Uni = :Sgl_Uni AND X.Cod_Cur = N.Cod_Cur AND X.Num_Niv = N.Num_Niv - 1 "
    "                         AND X.Num_Per IN (:Ant1, :Ant2)) A ON true "
    "   LEFT JOIN LATERAL (SELECT sum(X.Num_ReprPerAnt) AS RepAnt FROM TbERN X "
    "                       WHERE X.Sgl_Uni = :Sgl_Uni AND X.Cod_Cur = N.Cod_Cur AND X.Num_Niv = N.Num_Niv "
    "                         AND X.Num_Per IN (:Ant1, :Ant2)) P ON true "
    "   LEFT JOIN TbERN R ON R.Sgl_Uni = :Sgl_Uni AND R.Num_Per = :Num_Per AND R.Cod_Cur = N.Cod_Cur "
    "                    AND R.Num_Niv = N.Num_Niv "
    "  WHERE N.Flg_Sit = 'A' AND N.Flg_Uni = 'S' "
    "    AND NOT EXISTS (SELECT 1 FROM TbNivDelERN D JOIN TbNiveis X ON X.Cod_Cur = D.Cod_Cur AND X.Num_Niv = D.Num_Niv "
    "                     WHERE D.Sgl_Uni = :Sgl_Uni AND X.Ord_Seq = N.Ord_Seq))";

namespace RADEZE_UNIDADE {
// Values: 0 Apr, 1 Rep, 2 FezPrv, 3 RmtApr, 4 RmtRep, 5 RepAnt, 6 Rmt.
QList<TFrmEstatisticaNivel::Coluna> Colunas()
{
    const QString anterior = QStringLiteral("Nível Anterior (Período Anterior)|");
    const QString rmt = QStringLiteral("Rematrículas para este nível|");
    // Takes the index by value into the reader, which outlives this call.
    const auto numero = [](const QString& titulo, int i) {
        return TFrmEstatisticaNivel::Coluna{titulo, [i](const Linha& l) { return estatisticas::Inteiro(l.valores[i]); }};
    };
    // The base differs by column: re-enrolled after passing (3) is measured against those passed
    // in the level below (0), but re-enrolled after failing (4) against those who failed this very
    // level (5, RepAnt), not against the failed shown in the fourth figure column's neighbour (1).
    const auto porcento = [](const QString& titulo, int i, int base) {
        return TFrmEstatisticaNivel::Coluna{
            titulo, [i, base](const Linha& l) { return Decimal2(Percentual(l.valores[i], l.valores[base])); }};
    };
    return {{QStringLiteral(" "), [](const Linha& l) { return estatisticas::TextoSubtotal(l); }, false},
            {QStringLiteral("Nível (Cursos Regulares)"), [](const Linha& l) { return l.sglNiv; }, false},
            numero(anterior + QStringLiteral("Nº Total Fez Todas as Provas"), 2),
            numero(anterior + QStringLiteral("Nº Total APR"), 0),
            numero(anterior + QStringLiteral("Nº Total REP"), 1),
            numero(rmt + QStringLiteral("Total|Nº"), 6),
            porcento(rmt + QStringLiteral("Total|%s/ nº Total Fizeram Provas"), 6, 2),
            numero(rmt + QStringLiteral("Oriundo dos Aprovados|Nº"), 3),
            porcento(rmt + QStringLiteral("Oriundo dos Aprovados|%s/ nº Total APR"), 3, 0),
            numero(rmt + QStringLiteral("Oriundo dos Reprovados|Nº"), 4),
            porcento(rmt + QStringLiteral("Oriundo dos Reprovados|%s/ nº Total REP"), 4, 5)};
}
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmERN::TFrmERN(QWidget* parent)
    : TFrmEstatisticaNivel(parent, QStringLiteral("ERN"), QStringLiteral("ERN - ESTATÍSTICA DE REMATRÍCULA POR NÍVEL"),
                           QStringLiteral("SpEstERN"), QStringLiteral("DbgeERN"), RADEZE_UNIDADE::Colunas())
{
    opcoes_->addWidget(new QLabel(QStringLiteral("Período Anterior"), this));
    // Has to exist before Inicia, because LeLinhas writes the derived periods into it. It is
    // read-only, as its text is a result and typing into it would not alter the query.
    EdtPerAnt = new QLineEdit(this);
    EdtPerAnt->setObjectName(QStringLiteral("EdtPerAnt"));
    EdtPerAnt->setReadOnly(true);
    opcoes_->addWidget(EdtPerAnt);
    auto* PanNivExc = new QPushButton(QStringLiteral("NÍVEIS A EXCLUIR DESTA ESTATÍSTICA"), this);
    PanNivExc->setObjectName(QStringLiteral("PanNivExc"));
    PanNivExc->setFlat(true);
    botoes_->addWidget(PanNivExc);
    connect(PanNivExc, &QPushButton::clicked, this, &TFrmERN::AbreNiveisExcluidos);
    AdicionaImprimir();
    Inicia();
}

report::PageModel TFrmERN::GeraImpressao() const
{
    // The eleven columns follow the order of Colunas(), and the heading indexes count from 0 with
    // both ends included. The heading over 5 to 10 spans the two narrower ones at 7-8 and 9-10 as
    // well as the totals at 5 and 6.
    const estatisticas::Tabela t = TabelaNivel(
        {{QStringLiteral(" "), 0, Qt::AlignLeft},
         {QStringLiteral("Nível"), 1, Qt::AlignLeft},
         {QStringLiteral("Total que fez~todas provas")},
         {QStringLiteral("Aprovados")},
         {QStringLiteral("Reprovados")},
         {QStringLiteral("Total")},
         {QStringLiteral("% sobre total que~fez todas provas")},
         {QStringLiteral("No.")},
         {QStringLiteral("% s/ Aprov.")},
         {QStringLiteral("No.")},
         {QStringLiteral("% s/ Reprov.")}},
        {{2, 4, QStringLiteral("NÍVEL ANTERIOR (PERÍODO ANTERIOR)")},
         {5, 10, QStringLiteral("REMATRÍCULAS PARA ESTE NÍVEL")},
         {7, 8, QStringLiteral("Oriundo dos Aprovados")},
         {9, 10, QStringLiteral("Oriundo dos Reprovados")}});
    // The line repeats the periods LeLinhas left in EdtPerAnt, so the paper names the ones the
    // figures were read with.
    return Relatorio(t, {QStringLiteral("PERÍODO ANTERIOR: ") + EdtPerAnt->text()}, QPageLayout::Landscape);
}

// Gives the periods whose results feed the one shown, in the same term/year form: 1/2010 gives
// 3/2009, 2/2010 gives 3/2009 and 1/2010, and 3/2010 gives 2/2010. Text in any other form, or
// another term, gives an empty string.
QString TFrmERN::PeriodosAnterioresERN(const QString& periodoMostrado)
{
    const QString p = periodoMostrado.trimmed();
    const QString termo = p.left(1);
    bool ok = false;
    const int ano = p.mid(2).toInt(&ok);
    // Short input needs no length check: left() and mid() return what there is, and an absent year
    // makes toInt fail.
    if (!ok || p.mid(1, 1) != QStringLiteral("/"))
        return {};
    if (termo == QStringLiteral("1"))
        return QStringLiteral("3/%1").arg(ano - 1);
    // Term 2 is the one case with two periods, whose results the query adds together. LeLinhas
    // splits on this exact comma and space, so the separator must be the same in both places.
    if (termo == QStringLiteral("2"))
        return QStringLiteral("3/%1, 1/%2").arg(ano - 1).arg(ano);
    if (termo == QStringLiteral("3"))
        return QStringLiteral("2/%1").arg(ano);
    return {};
}

QList<Linha> TFrmERN::LeLinhas()
{
    // Starts from the period as displayed, the form PeriodosAnterioresERN parses; each part is
    // then converted by ConvertePeriodo before it is bound.
    const QString anteriores = PeriodosAnterioresERN(CbxNumPer->currentText());
    EdtPerAnt->setText(anteriores);
    // Skipping empty parts makes an empty result an empty list, instead of a list with one blank
    // period to convert.
    const QStringList partes = anteriores.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Both placeholders occur in kNiveis and both get bound, so with a single preceding period the
    // second is filled with a null QString.
    const auto gravado = [&](int i) { return i < partes.size() ? ConvertePeriodo(partes[i], 0) : QString(); };
    // The parenthesised query kNiveis stands where a table name would otherwise go. The order of
    // the pairs fixes the indexes 0 to 6 that Colunas() reads.
    return estatisticas::LeLinhasNivel(App::instance().DtbRADEZE(), kNiveis,
                                       {{"Apr", "TotApr"},
                                        {"Rep", "TotRep"},
                                        {"FezPrv", "TotFezPrv"},
                                        {"RmtApr", "TotRmtApr"},
                                        {"RmtRep", "TotRmtRep"},
                                        {"RepAnt", "TotRepAnt"},
                                        {"Rmt", "TotRmt"}},
                                       Filial(), PeriodoGravado(), nullptr,
                                       {{QStringLiteral(":Ant1"), gravado(0)}, {QStringLiteral(":Ant2"), gravado(1)}});
}

// The dialog's result is ignored on purpose of its design: each move is committed as it is made,
// so the statistic has to be read again however the dialog was closed.
void TFrmERN::AbreNiveisExcluidos()
{
    TFrmNivExcERN dialogo(this);
    ui::runModal(dialogo);
    Mostra();
}

TFrmNivExcERN::TFrmNivExcERN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNivExcERN"));
    setWindowTitle(QStringLiteral("NIVEIS A EXCLUIR/INCLUIR DA ESTATÍSTICA ERN"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Níveis Incluídos"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Níveis Excluídos"), this), 0, 2);
    auto* incluidos = new ListaNiveis(this);
    auto* excluidos = new ListaNiveis(this);
    // The wiring is crossed: a drop on the included list comes from the excluded one, so it runs
    // the method that includes, and the other way round.
    incluidos->Liga(excluidos, [this] { IncluiSelecionados(); });
    excluidos->Liga(incluidos, [this] { ExcluiSelecionados(); });
    LbxNivInc = incluidos;
    LbxNivInc->setObjectName(QStringLiteral("LbxNivInc"));
    LbxNivExc = excluidos;
    LbxNivExc->setObjectName(QStringLiteral("LbxNivExc"));
    BtnDelNiv = new QPushButton(QStringLiteral(">>"), this);
    BtnDelNiv->setObjectName(QStringLiteral("BtnDelNiv"));
    BtnInsNiv = new QPushButton(QStringLiteral("<<"), this);
    BtnInsNiv->setObjectName(QStringLiteral("BtnInsNiv"));
    PanNiveis = new QLabel(this);
    PanNiveis->setObjectName(QStringLiteral("PanNiveis"));
    auto* setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(BtnDelNiv);
    setas->addWidget(BtnInsNiv);
    setas->addWidget(PanNiveis);
    setas->addStretch();
    layout->addWidget(LbxNivInc, 1, 0);
    layout->addLayout(setas, 1, 1);
    layout->addWidget(LbxNivExc, 1, 2);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(ok, 2, 0, 1, 3);
    // The label between the arrows repeats the level last clicked in either list.
    for (QListWidget* l : {LbxNivInc, LbxNivExc})
        connect(l, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PanNiveis->setText(i->text()); });
    // Each arrow is enabled only while the list it takes from has a selection, the same condition
    // Aceita sets for a drag.
    connect(LbxNivInc, &QListWidget::itemSelectionChanged, this,
            [this] { BtnDelNiv->setEnabled(!LbxNivInc->selectedItems().isEmpty()); });
    connect(LbxNivExc, &QListWidget::itemSelectionChanged, this,
            [this] { BtnInsNiv->setEnabled(!LbxNivExc->selectedItems().isEmpty()); });
    connect(BtnDelNiv, &QPushButton::clicked, this, &TFrmNivExcERN::ExcluiSelecionados);
    connect(BtnInsNiv, &QPushButton::clicked, this, &TFrmNivExcERN::IncluiSelecionados);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Last, since it fills both lists and switches both arrows, which must have been created by
    // then.
    Carrega();
}

// Runs one query twice, comparing its EXISTS test with false for the included levels and true for
// the excluded ones, so a level lands in exactly one list. The test goes by Ord_Seq: when two
// levels share an order and one of them is marked, both show as excluded, just as kNiveis leaves
// both out.
void TFrmNivExcERN::Carrega()
{
    db::Connection& c = App::instance().DtbRADEZE();
    for (auto [lista, excluidos] : {std::pair{LbxNivInc, false}, {LbxNivExc, true}}) {
        db::Query q(c, QStringLiteral("SELECT N.Sgl_Niv, N.Ord_Seq FROM TbNiveis N "
                                      "WHERE EXISTS (SELECT 1 FROM TbNivDelERN D JOIN TbNiveis X "
                                      "                  ON X.Cod_Cur = D.Cod_Cur AND X.Num_Niv = D.Num_Niv "
                                      "               WHERE D.Sgl_Uni = :Sgl_Uni AND X.Ord_Seq = N.Ord_Seq) = :Excluidos "
                                      "ORDER BY N.Ord_Seq, N.Cod_Cur"));
        q.bind(QStringLiteral(":Sgl_Uni"), App::instance().session().Sgl_Uni)
            .bind(QStringLiteral(":Excluidos"), excluidos)
            .exec();
        lista->clear();
        while (q.next()) {
            // Passing the list as parent both appends the item and makes the list its owner, so
            // the clear() of the next load deletes it.
            auto* item = new QListWidgetItem(q.value(0).asString(), lista);
            // The order travels with the item out of sight, as Move sends these values, not the
            // level names, to the database.
            item->setData(Qt::UserRole, q.value(1).asString());
        }
    }
    // Freshly loaded lists have nothing selected, so both arrows start off until a selection
    // handler turns one on.
    BtnDelNiv->setEnabled(false);
    BtnInsNiv->setEnabled(false);
}

// Shared by both directions: origem supplies the selection and sql the change, which must use the
// placeholders :Sgl_Uni and :Ordens. The orders are copied to strings first, because the reload
// further down destroys the items.
void TFrmNivExcERN::Move(QListWidget* origem, const QString& sql)
{
    QStringList ordens;
    for (QListWidgetItem* i : origem->selectedItems())
        ordens << i->data(Qt::UserRole).toString();
    if (ordens.isEmpty())
        return;
    // The error is kept and shown later, so that the transaction object is gone and the lists are
    // reloaded before a message box holds up the screen.
    std::optional<QString> erro;
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        db::Query(c, sql)
            .bind(QStringLiteral(":Sgl_Uni"), App::instance().session().Sgl_Uni)
            .bind(QStringLiteral(":Ordens"), ordens.join(','))
            .exec();
        t.commit();
    } catch (const std::exception& e) {
        erro = erros::Mensagem(e);
    }
    // Runs after a failure too, so the lists show what the table really holds and not what was
    // attempted.
    Carrega();
    if (erro)
        ui::Prompts::error(*erro);
}

void TFrmNivExcERN::ExcluiSelecionados()
{
    // Orders 3 and 7 arrive as the text 3,7 and are turned into a numeric array here. All levels
    // with one of those orders are stored, whatever their course, and one that is already marked
    // is passed over instead of failing the whole insert.
    Move(LbxNivInc, QStringLiteral("INSERT INTO TbNivDelERN (Sgl_Uni, Cod_Cur, Num_Niv) "
                                   "SELECT :Sgl_Uni, N.Cod_Cur, N.Num_Niv FROM TbNiveis N "
                                   "WHERE N.Ord_Seq = ANY(string_to_array(:Ordens, ',')::numeric[]) "
                                   "ON CONFLICT DO NOTHING"));
}

void TFrmNivExcERN::IncluiSelecionados()
{
    // Matches by order through TbNiveis, so it also clears the marks of other levels sharing a
    // selected order. The Sgl_Uni condition leaves the exclusions of other units untouched.
    Move(LbxNivExc, QStringLiteral("DELETE FROM TbNivDelERN D USING TbNiveis N "
                                   "WHERE D.Sgl_Uni = :Sgl_Uni AND N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv "
                                   "  AND N.Ord_Seq = ANY(string_to_array(:Ordens, ',')::numeric[])"));
}

REGISTER_SCREEN("MitERN", OpenMode::Child, TFrmERN)
