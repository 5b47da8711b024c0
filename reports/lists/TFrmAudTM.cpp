/*
 * Lists the enrolment locks of the period and prints the same list. A change of date or of order
 * calls Recarrega, which checks the interval, reads the rows into linhas_ and refills the grid and
 * the count of locked enrolments. linhas_ is the shared state: the record buttons find the
 * selected student in it by grid row, and ModeloImpressao prints it without another query. The
 * grid must therefore keep the order of linhas_.
 */
#include "reports/audits/LegendaStatus.h"
#include "reports/lists/TFrmAudTM.h"

#include "core/kit/CampoData.h"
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
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is given apart from the member's name: EdtDatIni, for one, is found as
// "wwDlcDatIni".
CampoData* Data(QWidget* tela, QHBoxLayout* linha, const QString& nome, const QString& rotulo)
{
    auto* campo = new CampoData(tela);
    campo->setObjectName(nome);
    linha->addWidget(new QLabel(rotulo, tela));
    linha->addWidget(campo);
    return campo;
}

}  // namespace

TFrmAudTM::TFrmAudTM(QWidget* parent)
    : TFrmControle(QStringLiteral("AUDITORIA DE TRANCAMENTO DE MATRÍCULA"), true, parent)
{
    auto* intervalo = new QHBoxLayout;
    intervalo->addWidget(new QLabel(QStringLiteral("Intervalo"), this));
    EdtDatIni = Data(this, intervalo, QStringLiteral("wwDlcDatIni"), QStringLiteral("Início"));
    EdtDatFim = Data(this, intervalo, QStringLiteral("wwDlcDatFim"), QStringLiteral("Fim"));
    // Sharing this box as parent makes the two radio buttons exclude each other.
    auto* ordem = new QGroupBox(QStringLiteral("Ordenação"), this);
    RbtOrdCrono = new QRadioButton(QStringLiteral("Cronológica"), ordem);
    RbtOrdCrono->setObjectName(QStringLiteral("RbtOrdCrono"));
    RbtOrdAlfa = new QRadioButton(QStringLiteral("Alfabética"), ordem);
    RbtOrdAlfa->setObjectName(QStringLiteral("RbtOrdAlfa"));
    // Checked before the signal is connected below, so setting the default starts no reload.
    RbtOrdAlfa->setChecked(true);
    auto* ordemLayout = new QHBoxLayout(ordem);
    ordemLayout->addWidget(RbtOrdCrono);
    ordemLayout->addWidget(RbtOrdAlfa);
    intervalo->addWidget(ordem);
    intervalo->addStretch();

    // Created without columns, since Recarrega sets them with titles that depend on the kind of
    // course.
    GrdFTM = controles::Grade(this, QStringLiteral("GrdFTM"), {});
    LbQtdMT = new QLabel(this);
    LbQtdMT->setObjectName(QStringLiteral("LbQtdMT"));
    // Both functions run when a record is opened, not now, so they see the row and period of that
    // moment. With no valid row the student returned has code 0 and no name.
    Fichas = new listas::FichasAluno(
        this,
        [this]() -> listas::FichasAluno::Aluno {
            const int i = GrdFTM->currentRow();
            if (i < 0 || i >= linhas_.size())
                return {};
            return {linhas_.at(i).Cod_Alu, linhas_.at(i).Nom_Alu};
        },
        [this] { return PeriodoEfetivo(); }, QStringLiteral("FI - Ficha Indivudual do Aluno"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));

    auto* base = new QHBoxLayout;
    base->addWidget(LbQtdMT);
    base->addStretch();
    base->addWidget(new LegendaStatus(this, Qt::Horizontal));
    // The three record buttons are made by FichasAluno, but their place on the screen is decided
    // here.
    for (QPushButton* b : {Fichas->BtnFF, Fichas->BtnHE, Fichas->BtnFI, BtnImprimir})
        base->addWidget(b);
    auto* lista = new QGroupBox(QStringLiteral("FTM´s - FICHAS DE TRANCAMENTO DE MATRÍCULA"), this);
    auto* listaLayout = new QVBoxLayout(lista);
    listaLayout->addWidget(GrdFTM);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(intervalo);
    layout->addWidget(lista, 1);
    layout->addLayout(base);
    resize(1100, 600);

    // One connection is enough: choosing either order toggles this button exactly once, so there
    // is one reload per change.
    connect(RbtOrdAlfa, &QRadioButton::toggled, this, [this] { Recarrega(); });
    // Fires on every keystroke, so Recarrega also meets half-typed dates.
    for (CampoData* campo : {EdtDatIni, EdtDatFim})
        connect(campo, &QLineEdit::textChanged, this, [this] { Recarrega(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::printWithDialog(*m, this);
    });
    Inicia();
}

void TFrmAudTM::Recarrega()
{
    // When the two texts give no interval, the method stops here and the list, the grid and the
    // count stay as they were.
    const auto intervalo = listas::IntervaloDoFiltro(EdtDatIni->text(), EdtDatFim->text());
    if (!intervalo)
        return;
    int qtdMT = 0;
    try {
        const ui::WaitCursor espera;
        db::Connection& c = App::instance().DtbRADEZE();
        linhas_ = listas::QryAudFTM(c, PeriodoEfetivo(), intervalo->first, intervalo->second, RbtOrdCrono->isChecked());
        // Takes just the period, not the interval, so this number can differ from the rows listed.
        qtdMT = listas::QryQtdMT(c, PeriodoEfetivo());
    } catch (const db::DbError& e) {
        // The second query may fail after the first has filled linhas_. Clearing it keeps the
        // screen consistent: no rows and a count of 0.
        linhas_.clear();
        erros::Mostra(e);
    }
    // clear() removes the cells and the titles but keeps the grid's size, so the columns, titles
    // and rows are all set again below.
    GrdFTM->clear();
    GrdFTM->setColumnCount(8);
    GrdFTM->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome do aluno"),
                                       QStringLiteral("Status\natual da\nmatrícula"),
                                       CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"),
                                       QStringLiteral("Data\ndo\ntrancamento"), QStringLiteral("Última\naula\nassistida"),
                                       QStringLiteral("Justificativa"), QStringLiteral("Usuário responsável")});
    GrdFTM->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const listas::LinhaFTM& l = linhas_.at(i);
        controles::PreencheLinha(GrdFTM, i,
                                 {QString::number(l.Cod_Alu), l.Nom_Alu, l.Flg_Mat, l.SGL_TUR,
                                  l.Dat_Tra.toString(QStringLiteral("dd/MM/yyyy HH:mm")), l.UltAula, l.Justificativa,
                                  l.Nom_Usu});
        // Column 5 is the last lesson attended. The cell must already exist, so this follows
        // PreencheLinha.
        GrdFTM->item(i, 5)->setTextAlignment(CursoLirvane() ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    }
    GrdFTM->resizeColumnsToContents();
    if (!linhas_.isEmpty())
        GrdFTM->setCurrentCell(0, 0);
    LbQtdMT->setText((CursoLirvane() ? QStringLiteral("Quantidade de alunos MT no curso: ")
                                     : QStringLiteral("Quantidade de alunos MT no período: ")) +
                     QString::number(qtdMT));
}

// Prints linhas_ as last loaded, with the interval and order of the screen. The kind of course and
// the period text are read from the screen at this point.
std::optional<report::PageModel> TFrmAudTM::ModeloImpressao()
{
    QList<QVariantList> linhas;
    for (const listas::LinhaFTM& l : linhas_)
        linhas << QVariantList{l.Cod_Alu, l.Nom_Alu, l.Flg_Mat, l.SGL_TUR,
                               l.Dat_Tra.toString(QStringLiteral("dd/MM/yyyy HH:mm")), l.UltAula, l.Justificativa,
                               l.Nom_Usu};
    // The first six names must stay in the order of the titles below, because the column loop
    // picks fields by index. The last two are printed by name on the second line.
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "Flg_Mat", "SGL_TUR", "Dat_Tra", "UltAula", "Justificativa",
                              "Nom_Usu"},
                             linhas);
    try {
        report::Report rpt;
        rpt.page.orientation = QPageLayout::Landscape;
        controles::CabecalhoControle(rpt, QStringLiteral("AUDITORIA DE TRANCAMENTO DE MATRÍCULAS"),
                                     CbxPeriodo->currentText().trimmed(), CursoLirvane());
        report::Band& col = rpt.columnHeader(6);
        const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Nome do aluno"), QStringLiteral("Status"),
                                  CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"),
                                  QStringLiteral("Trancamento"), QStringLiteral("Última aula")};
        const QList<double> larguras{18, 90, 18, 30, 35, 30};
        // Room for two lines per record: the columns at 0 to 5, the justification and the user at
        // 6 to 11.
        report::Band& d = rpt.detail(12);
        double x = 0;
        // Title and field share the same x, which grows by each width: with 18 and 90 before it,
        // the status starts at 108.
        for (int i = 0; i < titulos.size(); ++i) {
            col.text({x, 0, larguras.at(i), 5}, titulos.at(i)).bold();
            report::Element& e = d.field({x, 0, larguras.at(i), 5}, fonte.fieldNames().at(i));
            // Centres the last lesson for the same kind of course as the grid does.
            if (i == 5 && CursoLirvane())
                e.centre();
            x += larguras.at(i);
        }
        d.expr({0, 6, 150, 5}, [](const report::Context& c) { return QStringLiteral("Justificativa: ") + c.text("Justificativa"); });
        d.expr({150, 6, 100, 5}, [](const report::Context& c) { return QStringLiteral("Trancado por ") + c.text("Nom_Usu"); });
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

REGISTER_SCREEN("MitAudTraMat", OpenMode::Child, TFrmAudTM)
