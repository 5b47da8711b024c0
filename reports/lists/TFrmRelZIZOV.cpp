/*
 * Opens and runs the three ZIZOV reports. TFrmEmiRelZIZOV is a menu whose buttons each create a
 * dialog. Two dialogs derive from TFrmConsRelZIZOV, whose Le generates and reads a period's rows
 * into linhas_, fills the grid and hands the current row to LinhaAtual; they differ in payer flag,
 * columns and report. The third, TFrmConsZIZOVBal, shows a year's totals in a three by three table
 * of labels and prints from those labels. Each dialog calls Le at the end of its constructor, when
 * the widgets it fills exist.
 */
#include "reports/lists/TFrmRelZIZOV.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmDigFaltas.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A missing grade gives an empty text, so it can be told from a grade of 0.
QString Nota(const std::optional<double>& n) { return n ? FormataNumero(*n) : QString(); }

// QDate::toString gives an empty string for an invalid date, so a missing date shows as blank.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

namespace RADEZE_UNIDADE {
// The report's page header: the register header with the title and the emission date.
void Cabecalho(report::Report& rpt, const QString& titulo, const QString& emissao)
{
    rpt.documentName = titulo;
    report::Band& cab = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    cab.height(31);
    cab.text({0, 25, 120, 5}, QStringLiteral("Data de Emissão : ") + emissao).bold();
}
}  // namespace RADEZE_UNIDADE

void Imprime(const std::optional<report::PageModel>& modelo, QWidget* pai)
{
    if (modelo)
        report::printWithDialog(*modelo, pai);
}

const QString kTituloSX = QStringLiteral("RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ZIZOV");
const QString kTituloAlu = QStringLiteral("RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ALUNO");
const QString kTituloBal = QStringLiteral("RELATÓRIO ZIZOV PARA BALANCO");
// The order of this list and of kPeriodos is the order of the indexes in PanTot and in the totals:
// language first, period second. PanTot[1][2] is Spanish in the third period.
const QStringList kIdiomas{QStringLiteral("Total Inglês"), QStringLiteral("Total Espanhol"),
                           QStringLiteral("Total Português")};
const QStringList kPeriodos{QStringLiteral("1º Período"), QStringLiteral("2º Período"), QStringLiteral("3º Período")};

}  // namespace

TFrmEmiRelZIZOV::TFrmEmiRelZIZOV(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("EMITIR RELATÓRIOS DO ZIZOV"));
    BtnPgtSX = Botao(this, QStringLiteral("BtnPgtSX"),
                     QStringLiteral("RELATÓRIO DE FREQUÊNCIAS E NOTAS - ALUNOS ZIZOV - PAGOS PELO ZIZOV"));
    BtnPgtAlu = Botao(this, QStringLiteral("BtnPgtAlu"),
                      QStringLiteral("RELATÓRIO DE STATUS DE MATRÍCULAS - ALUNOS ZIZOV - PAGOS PELOS ALUNOS"));
    BtnBalanco = Botao(this, QStringLiteral("BtnBalanco"), QStringLiteral("RELATÓRIO ZIZOV PARA BALANÇO"));
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* b : {BtnPgtSX, BtnPgtAlu, BtnBalanco})
        layout->addWidget(b);
    // abre takes a function that creates a dialog and returns the click handler for it. The
    // handler holds its own copies of this and of the function, so it can run after the
    // constructor has ended. A new dialog is made at each click and, with WA_DeleteOnClose,
    // deletes itself when closed, so tela must not be used after runModal.
    const auto abre = [this](auto criaTela) {
        return [this, criaTela] {
            QDialog* tela = criaTela(this);
            tela->setAttribute(Qt::WA_DeleteOnClose);
            ui::runModal(*tela);
        };
    };
    connect(BtnPgtSX, &QPushButton::clicked, this, abre([](QWidget* p) -> QDialog* { return new TFrmConsRelZIZOVPgtSX(p); }));
    connect(BtnPgtAlu, &QPushButton::clicked, this, abre([](QWidget* p) -> QDialog* { return new TFrmConsRelZIZOVPgtAlu(p); }));
    connect(BtnBalanco, &QPushButton::clicked, this, abre([](QWidget* p) -> QDialog* { return new TFrmConsZIZOVBal(p); }));
}

// Builds the parts shared by the two lists. It does not call Le, because Le needs Colunas, which
// only the derived classes supply.
TFrmConsRelZIZOV::TFrmConsRelZIZOV(const QString& titulo, const QString& flgPgt, const QStringList& colunas,
                                   QWidget* parent)
    : QDialog(parent), flgPgt_(flgPgt)
{
    setWindowTitle(titulo);
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    EdtDatCon = new QLineEdit(this);
    EdtDatCon->setObjectName(QStringLiteral("EdtDatCon"));
    GrdLista = controles::Grade(this, QStringLiteral("GrdLista"), colunas);
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período :"), this));
    topo->addWidget(CbxNumPer);
    topo->addWidget(new QLabel(QStringLiteral("Data de Emissão"), this));
    topo->addWidget(EdtDatCon);
    topo->addStretch();
    topo->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(GrdLista, 1);
    // Derived constructors add widgets below the grid through Corpo. It has to remain a vertical
    // layout, since TFrmConsRelZIZOVPgtSX casts it to QVBoxLayout.
    Corpo = layout;
    resize(1000, 560);

    const QString atual = App::instance().session().Num_PerAtu;
    {
        const QSignalBlocker b(CbxNumPer);
        PreenchePeriodos(atual, CbxNumPer, 1, 0, 9);
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
    }
    // The lambda drops the signal's argument. Connected directly, Le would take the new combo
    // index for a student code.
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] { Le(); });
    connect(GrdLista, &QTableWidget::currentCellChanged, this, [this](int linha) { LinhaAtual(linha); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmConsRelZIZOV::Imprimir);
}

QString TFrmConsRelZIZOV::Periodo() const { return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0); }

// Loads the chosen period and rebuilds the grid in the order of linhas_, so a grid row is also the
// index of its record. codAlu names the student whose row should be current afterwards; if it is
// not in the list, the first row is taken.
void TFrmConsRelZIZOV::Le(int codAlu)
{
    try {
        const ui::WaitCursor espera;
        listas::GeraRelZIZOV(App::instance().DtbRADEZE(), Periodo());
        linhas_ = listas::QryRelZIZOV(App::instance().DtbRADEZE(), Periodo(), flgPgt_);
        // The server's date is only a default: text already in the field is kept when the period
        // changes or the list is reloaded.
        if (EdtDatCon->text().isEmpty())
            EdtDatCon->setText(Data(ObtemDataServidor()));
    } catch (const db::DbError& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    // Signals are blocked while the rows are replaced, so LinhaAtual does not run for passing
    // rows. It is called once at the end, with -1 for an empty list.
    const QSignalBlocker b(GrdLista);
    GrdLista->setRowCount(static_cast<int>(linhas_.size()));
    int atual = linhas_.isEmpty() ? -1 : 0;
    for (int i = 0; i < linhas_.size(); ++i) {
        controles::PreencheLinha(GrdLista, i, Colunas(linhas_.at(i)));
        // The loop does not stop at a match, so a student with several rows ends on the last one:
        // found in rows 2 and 5, the current row is 5.
        if (linhas_.at(i).Cod_Alu == codAlu)
            atual = i;
    }
    GrdLista->resizeColumnsToContents();
    if (atual >= 0)
        GrdLista->setCurrentCell(atual, 0);
    BtnImprimir->setEnabled(!linhas_.isEmpty());
    LinhaAtual(atual);
}

void TFrmConsRelZIZOV::Imprimir() { Imprime(ModeloImpressao(), this); }

TFrmConsRelZIZOVPgtSX::TFrmConsRelZIZOVPgtSX(QWidget* parent)
    : TFrmConsRelZIZOV(kTituloSX, QStringLiteral("S"),
                       {QStringLiteral("Cód."), QStringLiteral("Nome do Aluno"), QStringLiteral("Turma"),
                        QStringLiteral("Data da Matrícula"), QStringLiteral("Número de Faltas"),
                        QStringLiteral("1ª Prova Escrita"), QStringLiteral("1ª Prova Oral"),
                        QStringLiteral("2ª Prova Escrita"), QStringLiteral("2ª Prova Oral"),
                        QStringLiteral("Média Final"), QStringLiteral("Sit. Final")},
                       parent)
{
    FrmDigFaltas = new TFrmDigFaltas(this);
    GrdFrequencia = controles::Grade(this, QStringLiteral("GrdFrequencia"),
                                     {QStringLiteral("Data da Aula"), QStringLiteral("Compareceu")});
    auto* layout = static_cast<QVBoxLayout*>(Corpo);
    layout->addWidget(new QLabel(QStringLiteral("Frequência"), this));
    layout->addWidget(GrdFrequencia);
    layout->addWidget(new QLabel(
        QStringLiteral("Duplo-Clique na coluna \"Número de Faltas\" - Altera o nº de faltas do aluno"), this));
    connect(GrdLista, &QTableWidget::cellDoubleClicked, this, &TFrmConsRelZIZOVPgtSX::AlteraFaltas);
    Le();
}

// The values must follow the eleven headers given in the constructor: five fixed fields, the five
// grades of notas and the final status. A missing absence count stays blank, unlike a count of 0.
QStringList TFrmConsRelZIZOVPgtSX::Colunas(const listas::LinhaZIZOV& l) const
{
    QStringList c{QString::number(l.Cod_Alu), l.Nom_Alu, l.Turma, Data(l.Dat_Mat),
                  l.Num_Fal ? QString::number(*l.Num_Fal) : QString()};
    for (const std::optional<double>& n : l.notas)
        c << Nota(n);
    return c << l.Situacao;
}

// Shows the lessons of the given row. An index out of range or a failed query leaves the
// attendance grid empty.
void TFrmConsRelZIZOVPgtSX::LinhaAtual(int linha)
{
    QList<listas::PresencaZIZOV> aulas;
    if (linha >= 0 && linha < Linhas().size()) {
        try {
            aulas = listas::QryRelZIZOVFalt(App::instance().DtbRADEZE(), Periodo(), Linhas().at(linha));
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdFrequencia->setRowCount(static_cast<int>(aulas.size()));
    for (int i = 0; i < aulas.size(); ++i) {
        controles::PreencheLinha(GrdFrequencia, i, {Data(aulas.at(i).Dat_Aul.date()), QString()});
        // The empty text that PreencheLinha was given for the second column is replaced here by an
        // item that the table owns. With ItemIsEnabled alone, the box shows the state but the user
        // cannot tick it.
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled);
        marca->setCheckState(aulas.at(i).Compareceu ? Qt::Checked : Qt::Unchecked);
        GrdFrequencia->setItem(i, 1, marca);
    }
}

void TFrmConsRelZIZOVPgtSX::AlteraFaltas()
{
    const int linha = GrdLista->currentRow();
    if (linha < 0 || linha >= Linhas().size())
        return;
    const listas::LinhaZIZOV l = Linhas().at(linha);
    // The third argument says that no count is recorded yet, which the 0 alone could not show. A
    // return of -2 ends the operation with nothing saved; every other value is passed on to
    // AltFaltasZIZOV.
    const int faltas = FrmDigFaltas->DigitaFaltas(l.Cod_Alu, l.Num_Fal.value_or(0), !l.Num_Fal);
    if (faltas == -2)
        return;
    try {
        listas::AltFaltasZIZOV(App::instance().DtbRADEZE(), Periodo(), l, faltas);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Reloads the period so that the grid shows the figures as read back, and returns to the same
    // student.
    Le(l.Cod_Alu);
}

// Writes one source row for each lesson and repeats in it the student's eleven texts as the list
// Ficha, from which the group header picks its columns. Attendance is queried here again for every
// student, and one failure gives up the whole report.
std::optional<report::PageModel> TFrmConsRelZIZOVPgtSX::ModeloImpressao()
{
    try {
        QList<QVariantList> linhas;
        for (const listas::LinhaZIZOV& l : Linhas()) {
            const QList<listas::PresencaZIZOV> aulas =
                listas::QryRelZIZOVFalt(App::instance().DtbRADEZE(), Periodo(), l);
            const QStringList ficha{QString::number(l.Cod_Alu), l.Nom_Alu, l.Turma, Data(l.Dat_Mat),
                                    l.Num_Fal ? QString::number(*l.Num_Fal) : QString(), Nota(l.notas[0]),
                                    Nota(l.notas[1]), Nota(l.notas[2]), Nota(l.notas[3]), Nota(l.notas[4]),
                                    l.Situacao};
            for (const listas::PresencaZIZOV& a : aulas)
                linhas << QVariantList{l.Nom_Alu + l.Turma, ficha, Data(a.Dat_Aul.date()),
                                       a.Compareceu ? QStringLiteral("S") : QStringLiteral("N")};
            // A student without lessons still needs a row; otherwise the group, and with it the
            // header holding the grades, would be missing from the report.
            if (aulas.isEmpty())
                linhas << QVariantList{l.Nom_Alu + l.Turma, ficha, QString(), QString()};
        }
        report::RowsSource fonte({"Quebra", "Ficha", "Dat_Aul", "Presenca"}, linhas);
        report::Report rpt;
        // The header columns add up to 249, against the 190 of the portrait report in
        // TFrmConsRelZIZOVPgtAlu.
        rpt.page.orientation = QPageLayout::Landscape;
        RADEZE_UNIDADE::Cabecalho(rpt, kTituloSX, EdtDatCon->text());
        report::Band& cab = rpt.group(QStringLiteral("Quebra")).header(14);
        const QStringList titulos{"Cód.", "Nome do Aluno", "Turma", "Matrícula", "Faltas", "1ª P.E.", "1ª P.O.",
                                  "2ª P.E.", "2ª P.O.", "Média", "Situação"};
        const QList<double> larguras{14, 70, 22, 22, 14, 16, 16, 16, 16, 16, 27};
        double x = 0;
        // The title at y 1 and the value at y 7 share x and width: the fifth column starts at 14 +
        // 70 + 22 + 22 = 128. The index is captured by value because the lambda runs in render,
        // after the loop has ended.
        for (int i = 0; i < titulos.size(); ++i) {
            cab.text({x, 1, larguras.at(i), 5}, titulos.at(i)).bold();
            cab.expr({x, 7, larguras.at(i), 5},
                     [i](const report::Context& c) { return c.field("Ficha").toStringList().value(i); });
            x += larguras.at(i);
        }
        report::Band& d = rpt.detail(5);
        d.field({20, 0, 25, 5}, QStringLiteral("Dat_Aul"));
        d.expr({45, 0, 40, 5}, [](const report::Context& c) {
            return c.text("Presenca") == QLatin1String("N") ? QStringLiteral("Faltou") : QStringLiteral("Compareceu");
        });
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

TFrmConsRelZIZOVPgtAlu::TFrmConsRelZIZOVPgtAlu(QWidget* parent)
    : TFrmConsRelZIZOV(kTituloAlu, QStringLiteral("A"),
                       {QStringLiteral("Cód."), QStringLiteral("Nome do Aluno"), QStringLiteral("Turma"),
                        QStringLiteral("Data da Matrícula"), QStringLiteral("Situação Final")},
                       parent)
{
    Le();
}

QStringList TFrmConsRelZIZOVPgtAlu::Colunas(const listas::LinhaZIZOV& l) const
{
    return {QString::number(l.Cod_Alu), l.Nom_Alu, l.Turma, Data(l.Dat_Mat), l.Situacao};
}

// Prints linhas_ as loaded, with no query for each student, since this report has no attendance.
// Titles and fields are placed in one loop with the same x and width, so campos, titulos and
// larguras must keep the same length and order; the widths add up to 190.
std::optional<report::PageModel> TFrmConsRelZIZOVPgtAlu::ModeloImpressao()
{
    QList<QVariantList> linhas;
    for (const listas::LinhaZIZOV& l : Linhas())
        linhas << QVariantList{l.Cod_Alu, l.Nom_Alu, l.Turma, Data(l.Dat_Mat), l.Situacao};
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "Turma", "Dat_Mat", "Situacao"}, linhas);
    try {
        report::Report rpt;
        RADEZE_UNIDADE::Cabecalho(rpt, kTituloAlu, EdtDatCon->text());
        report::Band& col = rpt.columnHeader(6);
        report::Band& d = rpt.detail(5);
        const QStringList campos{"Cod_Alu", "Nom_Alu", "Turma", "Dat_Mat", "Situacao"};
        const QStringList titulos{"Cód.", "Nome do Aluno", "Turma", "Data da Matrícula", "Situação Final"};
        const QList<double> larguras{15, 85, 25, 30, 35};
        double x = 0;
        for (int i = 0; i < campos.size(); ++i) {
            col.text({x, 0, larguras.at(i), 5}, titulos.at(i)).bold();
            d.field({x, 0, larguras.at(i), 5}, campos.at(i));
            x += larguras.at(i);
        }
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

TFrmConsZIZOVBal::TFrmConsZIZOVBal(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTituloBal);
    EdtAno = new QLineEdit(this);
    EdtAno->setObjectName(QStringLiteral("EdtAno"));
    EdtDatUltAtz = new QLineEdit(this);
    EdtDatUltAtz->setObjectName(QStringLiteral("EdtDatUltAtz"));
    EdtDatUltAtz->setReadOnly(true);
    BtnConfPMC = Botao(this, QStringLiteral("BtnConfPMC"), QStringLiteral("ATUALIZA"));
    // As the default button, ATUALIZA also answers to Enter typed in the year field.
    BtnConfPMC->setDefault(true);
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    auto* grade = new QGridLayout;
    for (int p = 0; p < 3; ++p)
        grade->addWidget(new QLabel(kPeriodos.at(p), this), 0, p + 1);
    for (int l = 0; l < 3; ++l) {
        grade->addWidget(new QLabel(kIdiomas.at(l), this), l + 1, 0);
        for (int p = 0; p < 3; ++p) {
            // Row 0 and column 0 of the layout hold the captions, so PanTot[1][2], named PanTot12,
            // sits at row 2, column 3.
            PanTot[l][p] = new QLabel(this);
            PanTot[l][p]->setObjectName(QStringLiteral("PanTot%1%2").arg(l).arg(p));
            PanTot[l][p]->setFrameShape(QFrame::Panel);
            PanTot[l][p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->addWidget(PanTot[l][p], l + 1, p + 1);
        }
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ano"), this));
    topo->addWidget(EdtAno);
    topo->addWidget(new QLabel(QStringLiteral("Data da última atualização"), this));
    topo->addWidget(EdtDatUltAtz);
    topo->addWidget(BtnConfPMC);
    topo->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(grade);
    connect(BtnConfPMC, &QPushButton::clicked, this, &TFrmConsZIZOVBal::Atualiza);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { Imprime(ModeloImpressao(), this); });
    Le();
}

void TFrmConsZIZOVBal::Atualiza()
{
    if (!ValidaInteiro(EdtAno, QStringLiteral("Ano inválido.")))
        return;
    // A text that passes ValidaInteiro may still give no year here, and the method then ends
    // without generating anything.
    const std::optional<int> ano = listas::AnoBalanco(EdtAno->text());
    if (!ano)
        return;
    try {
        const ui::WaitCursor espera;
        listas::GeraRelZIZOVBal(App::instance().DtbRADEZE(), *ano);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // The totals on display stay as they were; Le runs only once the generation has worked.
        return;
    }
    Le();
}

void TFrmConsZIZOVBal::Le()
{
    // A failed read leaves b as constructed, and the code below still rewrites the nine labels and
    // the date, so an earlier reading does not stay on display.
    listas::BalancoZIZOV b;
    try {
        b = listas::QryConsRelZIZOVBal(App::instance().DtbRADEZE(), EdtAno->text());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // A missing total shows as blank and not as zero. The space after the amount keeps it off the
    // right edge of the label, and the report trims it.
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p)
            PanTot[l][p]->setText(b.totais[l][p] ? FormataMoeda(*b.totais[l][p]) + ' '
                                                 : QStringLiteral(" "));
    EdtDatUltAtz->setText(b.Dat_UltAtz.isValid() ? b.Dat_UltAtz.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    BtnImprimir->setEnabled(!b.vazio);
}

// Takes the totals and the dates from the widgets on screen without reading the balance again, so
// the report carries the totals as displayed.
std::optional<report::PageModel> TFrmConsZIZOVBal::ModeloImpressao()
{
    try {
        report::Report rpt;
        rpt.documentName = kTituloBal;
        TImCabecalhoCadastro{kTituloBal}.adiciona(rpt);
        // One band of 45 holds the whole table: the period columns start at 45, 90 and 135 and the
        // language lines at 19, 26 and 33, the last ending at 38. The factors 45.0 and 7.0 keep
        // the computed positions doubles, which the braces require.
        report::Band& s = rpt.detail(45);
        s.text({0, 2, 100, 5}, QStringLiteral("Ano : ") + EdtAno->text().trimmed()).bold();
        s.text({100, 2, 90, 5}, QStringLiteral("Data da Última Atualização : ") + EdtDatUltAtz->text()).bold();
        s.text({0, 12, 40, 5}, QStringLiteral("Períodos")).bold();
        for (int p = 0; p < 3; ++p)
            s.text({45 + 45.0 * p, 12, 40, 5}, kPeriodos.at(p)).bold().alignRight();
        for (int l = 0; l < 3; ++l) {
            s.text({0, 19 + 7.0 * l, 40, 5}, kIdiomas.at(l));
            for (int p = 0; p < 3; ++p)
                s.text({45 + 45.0 * p, 19 + 7.0 * l, 40, 5}, PanTot[l][p]->text().trimmed()).alignRight();
        }
        // The table is drawn by the detail band, so the source has exactly one row; a second row
        // would print the table again.
        report::RowsSource fonte({QStringLiteral("Ano")}, {QVariantList{EdtAno->text()}});
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

REGISTER_SCREEN("MitEmiZizov", OpenMode::Child, TFrmEmiRelZIZOV)
