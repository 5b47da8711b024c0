/*
 * Lists the enrolments of a package simulation with the instalment of each, without changing data.
 * The constructor only builds the window; loading waits for showEvent and happens only when the
 * caller has already set Origem to "CONTPM", otherwise the grid stays empty. carregaSimulacao
 * walks the simulation's rows, asks parcelaSimulada for each price and shows the first one as the
 * package's instalment.
 */
#include "enrolment/TFrmOpePacMen.h"

#include "core/App.h"
#include "core/MensagensErro.h"
#include "core/TDmOpePeriodo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The instalment of one simulated level; 0 when the price fails.
db::Money parcelaSimulada(const db::QueryDataSet& q)
{
    // The error is absorbed here so that one level without a price doesn't end the caller's loop:
    // its row is still listed, with zero. A call that returns no row gives the same zero, so the
    // grid can't tell the two cases apart.
    try {
        db::Query p(App::instance().DtbRADEZE(),
                    QStringLiteral("SELECT VlrPar FROM dbo.SpCalculaParcela(:p, :c, :n, :t, :a, :pl, 'S')"));
        // All six arguments come from the current row of q, which must therefore be positioned on
        // a row.
        p.bind("p", q.value(QStringLiteral("Num_Per"))).bind("c", q.value(QStringLiteral("Cod_Cur")));
        p.bind("n", q.value(QStringLiteral("Num_Niv"))).bind("t", q.value(QStringLiteral("Num_Tur")));
        p.bind("a", q.value(QStringLiteral("Cod_Alu"))).bind("pl", q.value(QStringLiteral("Pla_Pgto"))).exec();
        return p.first() ? p.value(0).asMoney() : db::Money();
    } catch (const db::DbError&) {
        return db::Money();
    }
}

}  // namespace

TFrmOpePacMen::TFrmOpePacMen(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("OPERAR PACOTE DE MATRÍCULAS"));
    auto* layout = new QVBoxLayout(this);
    GrbPacNiv = new QGroupBox(QStringLiteral("Matrículas contidas neste pacote: "), this);
    GrbPacNiv->setObjectName(QStringLiteral("GrbPacNiv"));
    auto* grade = new QVBoxLayout(GrbPacNiv);
    DbgPacMatVrt = new QTableWidget(GrbPacNiv);
    DbgPacMatVrt->setObjectName(QStringLiteral("DbgPacMatVrt"));
    DbgPacMatVrt->setColumnCount(6);
    DbgPacMatVrt->setHorizontalHeaderLabels({QStringLiteral("Pacote"), QStringLiteral("Período/Curso"),
                                             QStringLiteral("Nível/Turma"), QStringLiteral("Valor c/ desc."),
                                             QStringLiteral("Vencimentos"), QStringLiteral("Data Vigência mensalid.")});
    DbgPacMatVrt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgPacMatVrt->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgPacMatVrt->verticalHeader()->hide();
    DbgPacMatVrt->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(DbgPacMatVrt);
    layout->addWidget(GrbPacNiv, 1);
    auto* valor = new QHBoxLayout;
    valor->addWidget(new QLabel(QStringLiteral("Valor da mensalidade do pacote (sem descontos)"), this));
    EdtVlrPacMen = new QLineEdit(this);
    EdtVlrPacMen->setObjectName(QStringLiteral("EdtVlrPacMen"));
    EdtVlrPacMen->setReadOnly(true);
    valor->addWidget(EdtVlrPacMen);
    valor->addStretch();
    layout->addLayout(valor);
    auto* forma = new QLabel(QStringLiteral("Forma de cálculo: Soma do valor integral dos níveis de cada matrícula dividido pela "
                                            "quantidade total de parcelas das FFs contidas no pacote."),
                             this);
    forma->setWordWrap(true);
    layout->addWidget(forma);
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    resize(760, 320);
}

void TFrmOpePacMen::showEvent(QShowEvent* event)
{
    // The load repeats on each show event, which is why carregaSimulacao first empties the grid
    // and the value field; otherwise rows would pile up. Origem has to be set before the dialog is
    // shown.
    if (Origem == QLatin1String("CONTPM"))
        carregaSimulacao();
    QDialog::showEvent(event);
}

void TFrmOpePacMen::carregaSimulacao()
{
    ui::WaitCursor espera;
    DbgPacMatVrt->setRowCount(0);
    EdtVlrPacMen->clear();
    try {
        db::QueryDataSet* q = TDmOpePeriodo::QryPacMatVrt(this);
        q->open();
        int linha = 0;
        // linha advances together with the query, so it is both the grid row to insert and the
        // test for the first record.
        for (q->first(); !q->isEmpty() && !q->eof(); q->next(), ++linha) {
            const db::Money parcela = parcelaSimulada(*q);
            // Nothing is summed here: the first row's instalment is taken as the package's, and
            // the prices of later rows appear only in the grid.
            if (linha == 0)
                EdtVlrPacMen->setText(parcela.toString());
            DbgPacMatVrt->insertRow(linha);
            // The order of the cells must follow the six header labels set in the constructor. A
            // null Dat_VigIni gives an invalid date, whose text is empty.
            const QStringList celulas{q->text(QStringLiteral("Cod_Pac")), q->text(QStringLiteral("Periodo")),
                                      q->text(QStringLiteral("SGL_TUR")), parcela.toString(),
                                      q->text(QStringLiteral("Dat_Venctos")),
                                      q->value(QStringLiteral("Dat_VigIni")).toDate().toString(QStringLiteral("dd/MM/yyyy"))};
            for (int c = 0; c < celulas.size(); ++c)
                DbgPacMatVrt->setItem(linha, c, new QTableWidgetItem(celulas.at(c)));
        }
        q->close();
        delete q;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // The field is still empty when the simulation has no rows or an error came before the first
    // price; it then shows zero instead of a blank.
    if (EdtVlrPacMen->text().isEmpty())
        EdtVlrPacMen->setText(QStringLiteral("0.00"));
}
