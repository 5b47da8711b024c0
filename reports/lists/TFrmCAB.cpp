/*
 * Lists the students who hold the chosen scholarship type within a date interval, and builds a
 * landscape report of the same rows with totals by language. Recarrega fills the type combo for
 * the period first and then reads the students, because that query needs the chosen type. LeAlunos
 * also runs when the type or a date changes, and keeps the rows and their interval in linhas_,
 * inicio_ and fim_. ModeloImpressao prints from these and goes to the database only for the
 * totals.
 */
#include "reports/lists/TFrmCAB.h"

#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/RelatorioControle.h"
#include "reports/lists/Auditorias.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("CAB - CONTROLE DE ALUNOS BOLSISTAS (PRESENÇA/APROVAÇÃO)");

QString Valor(double v) { return FormataNumero(v); }

// Turns cents into units before formatting, so 12345 cents are formatted as 123.45. The grid and
// the report both use it.
QString Valor(db::Money v) { return Valor(static_cast<double>(v.cents()) / 100.0); }

}  // namespace

TFrmCAB::TFrmCAB(QWidget* parent) : TFrmControle(kTitulo, true, parent)
{
    DkcTipBolsa = new QComboBox(this);
    DkcTipBolsa->setObjectName(QStringLiteral("DkcTipBolsa"));
    DkcTipBolsa->setMinimumWidth(250);
    EdtDatIni = new CampoData(this);
    EdtDatIni->setObjectName(QStringLiteral("wwDlcDatIni"));
    EdtDatFim = new CampoData(this);
    EdtDatFim->setObjectName(QStringLiteral("wwDlcDatFim"));
    // Created without columns, because the fourth heading depends on the course; LeAlunos sets the
    // headings at each reading.
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"), {});
    LbQtdReg = new QLabel(this);
    LbQtdReg->setObjectName(QStringLiteral("LbQtdReg"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Tipo de Bolsa"), this));
    filtro->addWidget(DkcTipBolsa);
    filtro->addWidget(new QLabel(QStringLiteral("Intervalo  Início"), this));
    filtro->addWidget(EdtDatIni);
    filtro->addWidget(new QLabel(QStringLiteral("Fim"), this));
    filtro->addWidget(EdtDatFim);
    filtro->addStretch();
    filtro->addWidget(BtnImprimir);
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("Qtde. de registros apresentados:"), this));
    base->addWidget(LbQtdReg);
    base->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(filtro);
    layout->addWidget(GrdAlunos, 1);
    layout->addLayout(base);
    resize(1100, 600);

    // The activated signal comes only from the user's own choice, so selecting an item in code
    // starts no reading.
    connect(DkcTipBolsa, &QComboBox::activated, this, &TFrmCAB::LeAlunos);
    // This also fires while a date is half typed; LeAlunos then returns early until both texts
    // give an interval.
    for (CampoData* campo : {EdtDatIni, EdtDatFim})
        connect(campo, &QLineEdit::textChanged, this, &TFrmCAB::LeAlunos);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        // No model means that the totals query failed and ModeloImpressao has already shown the
        // error, so no print dialog opens.
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::printWithDialog(*m, this);
    });
    Inicia();
}

// The order matters: LeAlunos asks TipoEscolhido for the type, which LeTipos has just chosen.
// LeTipos starts no reading itself, hence the explicit call.
void TFrmCAB::Recarrega()
{
    LeTipos();
    LeAlunos();
}

void TFrmCAB::LeTipos()
{
    // Keeps the combo silent while it is emptied and refilled, so nothing reacts to the passing
    // selections.
    const QSignalBlocker b(DkcTipBolsa);
    DkcTipBolsa->clear();
    try {
        // The code travels as the item's data, where TipoEscolhido finds it. If the query fails
        // the combo stays empty, the type counts as 0 and LeAlunos shows an empty list without a
        // query.
        for (const listas::TipoBolsa& t : listas::QryTipBolsa(App::instance().DtbRADEZE(), PeriodoEfetivo()))
            DkcTipBolsa->addItem(t.Nom_Cam, t.Cod_TipBol);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // The period's first type is chosen: an empty list would say nothing of what to choose.
    DkcTipBolsa->setCurrentIndex(DkcTipBolsa->count() > 0 ? 0 : -1);
}

// 0 stands for no type chosen, so a real type must not have the code 0.
int TFrmCAB::TipoEscolhido() const { return DkcTipBolsa->currentIndex() < 0 ? 0 : DkcTipBolsa->currentData().toInt(); }

void TFrmCAB::LeAlunos()
{
    const auto intervalo = listas::IntervaloDoFiltro(EdtDatIni->text(), EdtDatFim->text());
    // Without a usable interval the rows, the grid and the stored dates all stay as the last
    // reading left them.
    if (!intervalo)
        return;
    // Stored so that the report's totals cover the interval of the rows shown, even if a date
    // field has been half changed since.
    inicio_ = intervalo->first;
    fim_ = intervalo->second;
    // Cleared before the type is tested, so that having no type empties the grid instead of
    // keeping the old rows.
    linhas_.clear();
    if (TipoEscolhido() != 0) {
        try {
            const ui::WaitCursor espera;
            linhas_ = listas::QryAlunosCAB(App::instance().DtbRADEZE(), PeriodoEfetivo(), TipoEscolhido(), inicio_, fim_);
        } catch (const db::DbError& e) {
            linhas_.clear();
            erros::Mostra(e);
        }
    }
    // This drops the headings along with the cells, so they are set again below, with the fourth
    // following the course.
    GrdAlunos->clear();
    GrdAlunos->setColumnCount(8);
    GrdAlunos->setHorizontalHeaderLabels({QStringLiteral("Empresa/Escola"), QStringLiteral("Código"),
                                          QStringLiteral("Nome"), CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"),
                                          QStringLiteral("Nº de Faltas\nno Período"),
                                          QStringLiteral("Aprovado/Reprovado\n/Status"), QStringLiteral("% Desconto FCB"),
                                          QStringLiteral("Total Pago")});
    GrdAlunos->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const listas::LinhaCAB& l = linhas_.at(i);
        controles::PreencheLinha(GrdAlunos, i,
                                 {l.Nom_EmpEsc, QString::number(l.Cod_Alu), l.Nom_Alu, l.SGL_TUR, l.Num_Fal, l.Flg_Fec,
                                  Valor(l.Per_FCB), Valor(l.Tot_Pgt)});
        // The item exists only once PreencheLinha has filled the row, so the alignment must come
        // after it.
        GrdAlunos->item(i, 4)->setTextAlignment(CursoLirvane() ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    }
    GrdAlunos->resizeColumnsToContents();
    LbQtdReg->setText(QString::number(linhas_.size()));
    BtnImprimir->setEnabled(!linhas_.isEmpty());
}

// Prints the rows already read, without reading them again. Returns none when the totals query
// fails, after showing the error.
std::optional<report::PageModel> TFrmCAB::ModeloImpressao()
{
    QList<QVariantList> linhas;
    // The values follow the order of campos below, not that of the grid: the name comes first here
    // and the company or school sixth. A field added to one list must be added at the same place
    // in the other.
    for (const listas::LinhaCAB& l : linhas_)
        linhas << QVariantList{l.Nom_Alu, l.SGL_TUR, l.Num_Fal, l.Cod_Alu, l.Flg_Fec, l.Nom_EmpEsc, Valor(l.Per_FCB),
                               Valor(l.Tot_Pgt)};
    const QStringList campos{"Nom_Alu", "SGL_TUR", "Num_Fal", "Cod_Alu", "Flg_Fec", "Nom_EmpEsc", "Per_FCB", "Tot_Pgt"};
    report::RowsSource fonte(campos, linhas);
    try {
        const std::array<db::Money, 3> totais =
            listas::QryCABTotIdi(App::instance().DtbRADEZE(), PeriodoEfetivo(), TipoEscolhido(), inicio_, fim_);
        report::Report rpt;
        rpt.page.orientation = QPageLayout::Landscape;
        controles::CabecalhoControle(rpt, kTitulo, CbxPeriodo->currentText().trimmed(), CursoLirvane());
        // The band is 12 high: the scholarship type takes 0 to 5 and the column headings 6 to 11.
        report::Band& col = rpt.columnHeader(12);
        col.text({0, 0, 200, 5}, QStringLiteral("Tipo de Bolsa : ") + DkcTipBolsa->currentText()).bold();
        const QStringList titulos{QStringLiteral("Nome"), CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"),
                                  CursoLirvane() ? QStringLiteral("Nº de Faltas") : QStringLiteral("Nº de Faltas no Período"),
                                  QStringLiteral("Código"), QStringLiteral("Status"), QStringLiteral("Empresa/Escola"),
                                  QStringLiteral("% FCB"), QStringLiteral("Total Pago")};
        // One width for each entry of campos and titulos; the loop indexes all three lists
        // together, so their lengths must agree. The left edges are running sums: 0, 70, 92, 127
        // and so on, with the last column ending at 259.
        const QList<double> larguras{70, 22, 35, 16, 22, 50, 20, 24};
        report::Band& d = rpt.detail(5);
        double x = 0;
        for (int i = 0; i < campos.size(); ++i) {
            col.text({x, 6, larguras.at(i), 5}, titulos.at(i)).bold();
            report::Element& e = d.field({x, 0, larguras.at(i), 5}, campos.at(i));
            // From index 6 on come Per_FCB and Tot_Pgt, the numeric columns, aligned to the right.
            if (i >= 6)
                e.alignRight();
            x += larguras.at(i);
        }
        report::Band& s = rpt.summary(14);
        s.text({0, 2, 100, 5}, QStringLiteral("Totais recebidos por idioma")).bold();
        // The labels are paired by position with the three totals, so they must keep the order in
        // which QryCABTotIdi returns them. The texts start at 0, 80 and 160.
        const QStringList idiomas{QStringLiteral("INGLÊS:"), QStringLiteral("ESPANHOL:"), QStringLiteral("PORTUGUÊS:")};
        for (int i = 0; i < 3; ++i)
            s.text({80.0 * i, 8, 80, 5}, idiomas.at(i) + QLatin1Char(' ') + FormataMoeda(totais[i]));
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

REGISTER_SCREEN("MitCAB", OpenMode::Child, TFrmCAB)
