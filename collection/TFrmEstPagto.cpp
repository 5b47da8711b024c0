/*
 * Counts the instalments paid in a chosen month and shows them day by day, split between cash desk
 * and bank, with the month's total and percentages. One grouped query fills a structure of daily
 * pairs and two running totals, and the dialog spreads the days over three grids whose rows are
 * created once in the constructor. A search first blanks the earlier figures, then writes only the
 * cells that have a count. The constructor preselects the current month but does not search.
 */
#include "collection/TFrmEstPagto.h"

#include "collection/TDMTolbrin.h"
#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/ui/AjustesTela.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolbrin {

namespace {

// Counts are shown with Brazilian digit grouping: 1234 appears as 1.234.
const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

QLabel* rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    return l;
}

}  // namespace

// Returns a structure with an empty map and zero totals when the month has no payment; database
// errors go to the caller. The month runs from 1 to 12.
EstatisticaPagamento CalculaEstatisticaPagamento(db::Connection& c, int mes, int ano)
{
    // The interval is half-open, from the first of the month up to but not including the first of
    // the next. For month 12 of 2024 that is 01/12/2024 to 01/01/2025, so addMonths takes care of
    // the change of year.
    const QDate inicio(ano, mes, 1);
    db::Query q = ExecutaSQL(c,
                             "SELECT Dat_Pgt, Cod_Bxa, count(*) AS Total\n"
                             "FROM   TbFF\n"
                             "WHERE  Dat_Pgt >= :pInicio\n"
                             "AND    Dat_Pgt < :pFim\n"
                             "AND    Cod_Bxa IN (1, 3)\n"
                             "GROUP  BY Dat_Pgt, Cod_Bxa\n"
                             "ORDER  BY 1, 2",
                             {{"pInicio", inicio}, {"pFim", inicio.addMonths(1)}});
    EstatisticaPagamento e;
    while (q.next()) {
        const int dia = q.value(0).asDate().day();
        const qint64 total = q.value(2).asString().toLongLong();
        // The query admits only codes 1 and 3, so the else branch means 3. A code added to the IN
        // list would be counted as bank unless it gets a branch here.
        if (q.value(1).asInt() == 1) {
            // Indexing the map creates a (0, 0) pair for a new day, so a day paid through one
            // channel keeps zero for the other.
            e.porDia[dia].first += total;
            e.caixa += total;
        } else {
            e.porDia[dia].second += total;
            e.banco += total;
        }
    }
    return e;
}

TFrmEstPagto::TFrmEstPagto(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmEstPagto");
    setWindowTitle("ESTATÍSTICA DE FORMA DE PAGAMENTO");
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    CmbMes = new QComboBox(this);
    CmbMes->setObjectName("CmbMes");
    CmbMes->addItems({"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
                      "OUTUBRO", "NOVEMBRO", "DEZEMBRO"});
    SEdtAno = new QSpinBox(this);
    SEdtAno->setObjectName("SEdtAno");
    SEdtAno->setRange(1990, 2100);
    auto* pesquisar = new QPushButton("&PESQUISAR", this);
    pesquisar->setObjectName("BtnPesquisar");
    pesquisar->setAutoDefault(false);
    filtro->addWidget(new QLabel("Mês:", this));
    filtro->addWidget(CmbMes);
    filtro->addWidget(new QLabel("Ano:", this));
    filtro->addWidget(SEdtAno);
    filtro->addWidget(pesquisar);
    filtro->addStretch();
    layout->addLayout(filtro);

    auto* grades = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        // The last grid has eleven rows to hold day 31. In shorter months the rows past the
        // month's end simply stay blank.
        const int dias = g == 2 ? 11 : 10;
        auto* t = new QTableWidget(dias, 3, this);
        t->setObjectName(QStringLiteral("GrdDias%1").arg(g + 1));
        t->setHorizontalHeaderLabels({"Dia", "Caixa", "Banco"});
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        for (int r = 0; r < dias; ++r) {
            t->setItem(r, 0, new QTableWidgetItem(QString::number(g * 10 + r + 1)));
            // Every cell gets an item now, because limpa and Pesquisa write through item() without
            // testing for null.
            t->setItem(r, 1, new QTableWidgetItem);
            t->setItem(r, 2, new QTableWidgetItem);
        }
        ui::AjustaColunas(*t);
        grades_[g] = t;
        grades->addWidget(t);
    }
    layout->addLayout(grades);

    auto* resumo = new QGroupBox("Resumo do Mês", this);
    auto* f = new QFormLayout(resumo);
    LaQtdAluPag = rotulo(resumo, "LaQtdAluPag");
    LaPercPagCxa = rotulo(resumo, "LaPercPagCxa");
    LaPercPagBco = rotulo(resumo, "LaPercPagBco");
    f->addRow("Quantidade de Alunos Pagantes:", LaQtdAluPag);
    f->addRow("Pagantes no Caixa:", LaPercPagCxa);
    f->addRow("Pagantes no Banco:", LaPercPagBco);
    layout->addWidget(resumo);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmEstPagto::Pesquisa);

    // The workstation's date stands in when the server's cannot be read.
    QDate hoje = QDate::currentDate();
    try {
        hoje = ObtemDataServidor();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    CmbMes->setCurrentIndex(hoje.month() - 1);
    SEdtAno->setValue(hoje.year());
}

void TFrmEstPagto::limpa()
{
    for (QTableWidget* t : grades_)
        for (int r = 0; r < t->rowCount(); ++r) {
            t->item(r, 1)->setText({});
            t->item(r, 2)->setText({});
        }
    LaQtdAluPag->clear();
    LaPercPagCxa->clear();
    LaPercPagBco->clear();
}

void TFrmEstPagto::Pesquisa()
{
    limpa();
    EstatisticaPagamento e;
    try {
        // The combo's index starts at 0 and the query's month at 1.
        e = CalculaEstatisticaPagamento(App::instance().DtbRADEZE(), CmbMes->currentIndex() + 1, SEdtAno->value());
    } catch (const db::DbError& erro) {
        erros::Mostra(erro);
        return;
    }
    // Leaves the summary blank for a month without payments. Past this point the total is above
    // zero, since each group of the query counts at least one row, and the percentages can divide
    // by it.
    if (e.porDia.isEmpty())
        return;
    for (auto it = e.porDia.cbegin(); it != e.porDia.cend(); ++it) {
        // Finds the grid and row of a day. Day 10 gives grid 0, row 9; day 11 gives grid 1, row 0.
        // Day 31 would give grid 3, so min holds it at 2 and the row becomes 30 - 20 = 10, the
        // eleventh.
        const int g = std::min((it.key() - 1) / 10, 2);
        QTableWidget* t = grades_[g];
        const int r = it.key() - 1 - g * 10;
        if (it->first)
            t->item(r, 1)->setText(kBrasil.toString(it->first));
        if (it->second)
            t->item(r, 2)->setText(kBrasil.toString(it->second));
    }
    const qint64 total = e.caixa + e.banco;
    LaQtdAluPag->setText(kBrasil.toString(total));
    // Multiplying by 100.0 makes the division floating-point: 30 at the desk and 10 through the
    // bank give 75 and 25.
    LaPercPagCxa->setText(FormataNumero(e.caixa * 100.0 / total));
    LaPercPagBco->setText(FormataNumero(e.banco * 100.0 / total));
}

}  // namespace tolbrin
