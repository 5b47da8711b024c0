/*
 * Shows transfer audits in two screens built on TFrmAudTr: transfers to and from other units on
 * two tabs, and transfers within the unit on one page. The base supplies the year spin and the
 * page layout; each screen creates its grids, then calls Inicia. Recarrega reads the rows into
 * member lists, turns them into texts and passes them to Mostra, which fills a grid and its
 * counter. The record buttons look up the selected student in those same lists, and the two
 * printed reports of the other-unit screen are made from them too, without a new query.
 */
#include "reports/audits/LegendaStatus.h"
#include "core/kit/PecasDialogo.h"
#include "reports/lists/TFrmAudTr.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/RelatorioControle.h"
#include "reports/lists/PecasAuditoria.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Starts without text; Mostra writes the caption and the count on each reload.
QLabel* Contador(QWidget* tela, const QString& nome)
{
    auto* l = new QLabel(tela);
    l->setObjectName(nome);
    return l;
}

// A template because the two screens list different row types; it needs just Cod_Alu and Nom_Alu
// of them. The list is captured by reference, so it must be a member that lives as long as the
// buttons: a temporary would dangle. That reference also lets the buttons see the rows of the
// latest reload.
template <typename Linha>
listas::FichasAluno* Fichas(TFrmControle* tela, QTableWidget* grade, const QList<Linha>& linhas)
{
    return new listas::FichasAluno(
        tela,
        [grade, &linhas]() -> listas::FichasAluno::Aluno {
            // The grid row doubles as the list index, so both must keep the same order. No valid
            // row gives a student with code 0.
            const int i = grade->currentRow();
            if (i < 0 || i >= linhas.size())
                return {};
            return {linhas.at(i).Cod_Alu, linhas.at(i).Nom_Alu};
        },
        [tela] { return tela->PeriodoEfetivo(); }, QStringLiteral("FI - Ficha Individual do Aluno"));
}

// An invalid date gives an empty text.
QString DataHora(const QDateTime& d) { return d.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

// The caller must have set the column count and titles first, with one text per column in each
// row. The counter shows the number of rows, so an empty list ends in 0.
void Mostra(QTableWidget* grade, QLabel* contador, const QString& texto, const QList<QStringList>& linhas)
{
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        controles::PreencheLinha(grade, i, linhas.at(i));
    grade->resizeColumnsToContents();
    if (!linhas.isEmpty())
        grade->setCurrentCell(0, 0);
    contador->setText(texto + QString::number(linhas.size()));
}

// A transfer audit's report: the page header, the columns of the list and its total under it.
std::optional<report::PageModel> Relatorio(const QString& titulo, const QString& periodo, bool lirvane,
                                           bool paisagem, const QStringList& titulos, const QList<double>& larguras,
                                           const QList<QStringList>& linhas, const QString& total)
{
    // The fields are named by position, so nine titles give c0 to c8. Each row must hold its texts
    // in the order of titulos, and larguras needs one width per title.
    QStringList campos;
    for (int i = 0; i < titulos.size(); ++i)
        campos << QStringLiteral("c%1").arg(i);
    QList<QVariantList> valores;
    for (const QStringList& l : linhas) {
        QVariantList v;
        for (const QString& t : l)
            v << t;
        valores << v;
    }
    report::RowsSource fonte(campos, valores);
    try {
        report::Report rpt;
        // The sent list's widths add up to 275 and need the landscape page; the received list's
        // add up to 185 and fit upright.
        rpt.page.paper = paisagem ? QPageSize::A4 : QPageSize::Letter;
        rpt.page.orientation = paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
        controles::CabecalhoControle(rpt, titulo, periodo, lirvane);
        report::Band& col = rpt.columnHeader(6);
        report::Band& d = rpt.detail(5);
        // Titles and fields advance together: after widths of 15, 70 and 20 the fourth column
        // starts at 105.
        double x = 0;
        for (int i = 0; i < titulos.size(); ++i) {
            col.text({x, 0, larguras.at(i), 5}, titulos.at(i)).bold();
            d.field({x, 0, larguras.at(i), 5}, campos.at(i));
            x += larguras.at(i);
        }
        rpt.summary(8).text({0, 2, 150, 5}, total + QString::number(linhas.size())).bold();
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

QString Turma(bool lirvane) { return lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"); }

}  // namespace

// Leaves the call of Inicia to the derived constructors: their grids do not exist yet, and a
// virtual call made from here would not reach their Recarrega.
TFrmAudTr::TFrmAudTr(const QString& titulo, QWidget* parent) : TFrmControle(titulo, true, parent)
{
    SpeAno = listas::SpinAno(this, Topo, QStringLiteral("Transferências em"));
    // Waits for four characters, so typing a year digit by digit does not run the queries for "2",
    // "20" and "202".
    connect(SpeAno, &QSpinBox::textChanged, this, [this](const QString& texto) {
        if (texto.size() == 4)
            Recarrega();
    });
}

// The year filters Lirvane courses alone; for the others none is passed and the queries get the
// period without a year.
std::optional<int> TFrmAudTr::Ano() const
{
    return CursoLirvane() ? std::optional<int>(SpeAno->value()) : std::nullopt;
}

// Puts the grid above a line with the counter on the left and the buttons on the right. The
// widgets were created on the screen and become children of the page once its layout takes them.
QWidget* TFrmAudTr::Pagina(QTableWidget* grade, QLabel* contador, listas::FichasAluno* fichas, QPushButton* imprimir)
{
    auto* pagina = new QWidget(this);
    auto* base = new QHBoxLayout;
    base->addWidget(contador);
    base->addStretch();
    // imprimir may be null, as for the screen of transfers within the unit, and is then left out.
    for (QPushButton* b : {fichas->BtnFF, fichas->BtnHE, fichas->BtnFI, imprimir})
        if (b)
            base->addWidget(b);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(grade, 1);
    layout->addLayout(base);
    return pagina;
}

TFrmAudTrTrou::TFrmAudTrTrou(QWidget* parent)
    : TFrmAudTr(QStringLiteral("AUDITORIA DE TRANSFERÊNCIAS - OUTRA UNIDADE"), parent)
{
    GrdTrouEnv = controles::Grade(this, QStringLiteral("GrdTrouEnv"), {});
    GrdTrouRec = controles::Grade(this, QStringLiteral("GrdTrouRec"), {});
    LbQtdTrouEnv = Contador(this, QStringLiteral("LbQtdTrouEnv"));
    LbQtdTrouRec = Contador(this, QStringLiteral("LbQtdTrouRec"));
    BtnImprimirEnv = Botao(this, QStringLiteral("BtnImprimirEnv"), QStringLiteral("&IMPRIMIR"));
    BtnImprimirRec = Botao(this, QStringLiteral("BtnImprimirRec"), QStringLiteral("&IMPRIMIR"));
    // The lists are still empty here, which does no harm: they are read when a button is used.
    FichasEnv = Fichas(this, GrdTrouEnv, enviadas_);
    FichasRec = Fichas(this, GrdTrouRec, recebidas_);
    PgcTrou = new QTabWidget(this);
    PgcTrou->addTab(Pagina(GrdTrouEnv, LbQtdTrouEnv, FichasEnv, BtnImprimirEnv), QStringLiteral("TROU - ENVIADAS"));
    PgcTrou->addTab(Pagina(GrdTrouRec, LbQtdTrouRec, FichasRec, BtnImprimirRec), QStringLiteral("TROU - RECEBIDAS"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addWidget(PgcTrou, 1);
    layout->addWidget(new LegendaStatus(this, Qt::Horizontal));
    resize(1100, 600);
    connect(BtnImprimirEnv, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloEnviadas())
            report::printWithDialog(*m, this);
    });
    connect(BtnImprimirRec, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloRecebidas())
            report::printWithDialog(*m, this);
    });
    // Last, because a reload needs the grids, the counters and the year spin in place.
    Inicia();
}

namespace {

// Feeds both the grid and the printed report, so the two show the same texts. The nine values must
// match the order of the titles in Recarrega and in ModeloEnviadas.
QList<QStringList> TextosEnviadas(const QList<listas::LinhaTROU>& linhas)
{
    QList<QStringList> t;
    for (const listas::LinhaTROU& l : linhas)
        t << QStringList{QString::number(l.Cod_Alu), l.Nom_Alu, l.Unidade, l.Flg_Mat, l.SGL_TUR, l.PeriodoDestino,
                         DataHora(l.Dat_Trf), l.Nom_Usu, l.Tipo};
    return t;
}

// Six values, in the order of the received titles on screen and in print; the destination period,
// the user and the type are left out.
QList<QStringList> TextosRecebidas(const QList<listas::LinhaTROU>& linhas)
{
    QList<QStringList> t;
    for (const listas::LinhaTROU& l : linhas)
        t << QStringList{QString::number(l.Cod_Alu), l.Nom_Alu, l.Unidade, l.Flg_Mat, l.SGL_TUR, DataHora(l.Dat_Trf)};
    return t;
}

}  // namespace

// Loads both tabs together, whichever one is in front.
void TFrmAudTrTrou::Recarrega()
{
    // The spin can be used just where Ano() returns its value.
    SpeAno->setEnabled(CursoLirvane());
    try {
        const ui::WaitCursor espera;
        db::Connection& c = App::instance().DtbRADEZE();
        enviadas_ = listas::QryTrouEnv(c, PeriodoEfetivo(), Ano());
        recebidas_ = listas::QryTrouRec(c, PeriodoEfetivo(), Ano());
    } catch (const db::DbError& e) {
        // If either read fails, both lists are emptied, so that the tabs never show results of
        // different filters.
        enviadas_.clear();
        recebidas_.clear();
        erros::Mostra(e);
    }
    // The columns are set before Mostra fills the cells, and on each reload because one title
    // changes with the kind of course.
    GrdTrouEnv->setColumnCount(9);
    GrdTrouEnv->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome do aluno"),
                                           QStringLiteral("Unidade\ndestino"), QStringLiteral("Status\natual da\nmatrícula"),
                                           Turma(CursoLirvane()), QStringLiteral("Período\ndestino"),
                                           QStringLiteral("Data da\ntransferência"), QStringLiteral("Usuário responsável"),
                                           QStringLiteral("Aluno novo")});
    GrdTrouRec->setColumnCount(6);
    GrdTrouRec->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome do aluno"),
                                           QStringLiteral("Origem"), QStringLiteral("Status\natual da\nmatrícula"),
                                           Turma(CursoLirvane()), QStringLiteral("Data da\ntransferência")});
    Mostra(GrdTrouEnv, LbQtdTrouEnv, QStringLiteral("Quantidade total de TROU enviadas: "), TextosEnviadas(enviadas_));
    Mostra(GrdTrouRec, LbQtdTrouRec, QStringLiteral("Quantidade total de TROU recebidas: "), TextosRecebidas(recebidas_));
}

// Prints enviadas_ from the last reload. The titles are shorter than on screen, as the report's
// title band has a single line, but their order is the same.
std::optional<report::PageModel> TFrmAudTrTrou::ModeloEnviadas()
{
    return Relatorio(QStringLiteral("AUDITORIA DE TRANSFERÊNCIAS - TROU ENVIADAS"), CbxPeriodo->currentText().trimmed(),
                     CursoLirvane(), true,
                     {QStringLiteral("Código"), QStringLiteral("Nome do aluno"), QStringLiteral("Destino"),
                      QStringLiteral("Status"), Turma(CursoLirvane()), QStringLiteral("Período"),
                      QStringLiteral("Transferência"), QStringLiteral("Usuário"), QStringLiteral("Tipo do aluno")},
                     {15, 75, 20, 15, 25, 18, 32, 50, 25}, TextosEnviadas(enviadas_),
                     QStringLiteral("Quantidade total de TROU enviadas: "));
}

// Prints recibidas from the last reload, on the upright page, with its own six widths.
std::optional<report::PageModel> TFrmAudTrTrou::ModeloRecebidas()
{
    return Relatorio(QStringLiteral("AUDITORIA DE TRANSFERÊNCIAS - TROU RECEBIDAS"), CbxPeriodo->currentText().trimmed(),
                     CursoLirvane(), false,
                     {QStringLiteral("Código"), QStringLiteral("Nome do aluno"), QStringLiteral("Origem"),
                      QStringLiteral("Status"), Turma(CursoLirvane()), QStringLiteral("Transferência")},
                     {15, 70, 20, 15, 25, 40}, TextosRecebidas(recebidas_),
                     QStringLiteral("Quantidade total de TROU recebidas: "));
}

TFrmAudTrMesmaUni::TFrmAudTrMesmaUni(QWidget* parent)
    : TFrmAudTr(QStringLiteral("AUDITORIA DE TRANSFERÊNCIAS - MESMA UNIDADE"), parent)
{
    GrdFTT = controles::Grade(this, QStringLiteral("GrdFTT"), {});
    LbQtdFTT = Contador(this, QStringLiteral("LbQtdFTT"));
    // The member Fichas hides the function of the same name inside the class, so the leading :: is
    // needed to reach the function.
    Fichas = ::Fichas(this, GrdFTT, linhas_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    // No print button on this screen, hence the null.
    layout->addWidget(Pagina(GrdFTT, LbQtdFTT, Fichas, nullptr), 1);
    layout->addWidget(new LegendaStatus(this, Qt::Horizontal));
    resize(1000, 600);
    Inicia();
}

void TFrmAudTrMesmaUni::Recarrega()
{
    SpeAno->setEnabled(CursoLirvane());
    try {
        const ui::WaitCursor espera;
        linhas_ = listas::QryFTT(App::instance().DtbRADEZE(), PeriodoEfetivo(), Ano());
    } catch (const db::DbError& e) {
        // A failed read empties the list, so the grid and the counter show nothing from the filter
        // before.
        linhas_.clear();
        erros::Mostra(e);
    }
    const QString ori = CursoLirvane() ? QStringLiteral("Nível origem") : QStringLiteral("Turma origem");
    const QString dst = CursoLirvane() ? QStringLiteral("Nível destino") : QStringLiteral("Turma destino");
    GrdFTT->setColumnCount(6);
    GrdFTT->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome do aluno"), ori, dst,
                                       QStringLiteral("Data da\ntransferência"), QStringLiteral("Usuário responsável")});
    // The texts follow the order of the six titles above; origin and destination hold levels or
    // classes according to the kind of course.
    QList<QStringList> textos;
    for (const listas::LinhaFTT& l : linhas_)
        textos << QStringList{QString::number(l.Cod_Alu), l.Nom_Alu, l.Tur_Ori, l.Tur_Dst, DataHora(l.Dat_Cri), l.Nom_Usu};
    Mostra(GrdFTT, LbQtdFTT, QStringLiteral("Quantidade total de transferências na mesma unidade: "), textos);
}

REGISTER_SCREEN("MitAudTrTrou", OpenMode::Child, TFrmAudTrTrou)
REGISTER_SCREEN("MitAudTrMesmaUni", OpenMode::Child, TFrmAudTrMesmaUni)
