/*
 * Builds three screens that list enrolled, new and former students and turns each list into a
 * report. The enrolled screen keeps no rows and queries when its print button is clicked. The
 * other two share TFrmListaAlunos: Recarrega calls the subclass's Le, stores the rows in alunos_,
 * fills the grid through Colunas and shows the current student's classes, and ModeloImpressao
 * later prints those stored rows. The subclasses decide the query, the columns, the period of the
 * classes and the report's title. Each concrete constructor calls Inicia last, once the widgets
 * its Recarrega touches exist.
 */
#include "reports/lists/TFrmListasAlunos.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoCartas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* BotaoImprimir(QWidget* tela, const QString& dica)
{
    return Botao(tela, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"), dica);
}

// The report's page header: the title and, for regular courses, the period.
void Cabecalho(report::Report& rpt, const QString& titulo, const QString& periodo)
{
    rpt.documentName = titulo;
    report::Band& cab = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    cab.height(31);
    // An empty periodo is how the callers ask for no period line, as they do for Lirvane.
    if (!periodo.isEmpty())
        cab.text({0, 25, 100, 5}, QStringLiteral("Período : ") + periodo).bold();
}

}  // namespace

TFrmPIAluMat::TFrmPIAluMat(QWidget* parent) : TFrmControle(QStringLiteral("EMITIR LISTA DE ALUNOS"), true, parent)
{
    BtnImprimir = BotaoImprimir(this, QStringLiteral("Visualiza na tela ou Imprime a Lista de Alunos"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    auto* nota = new QLabel(QStringLiteral("Recomendamos imprimir também os relatórios de preços de mensalidades, "
                                           "taxas, livros e outros produtos, para ter essas informações à mão numa "
                                           "falta de energia."),
                            this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    layout->addWidget(BtnImprimir, 0, Qt::AlignRight);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::preview(*m, this);
    });
    Inicia();
}

// Runs the query at each call and flattens every enrolment into one source row, discounts
// included, so that the bands need no further reading. The column names given to fonte must match
// both the order of the values in linhas and the names that the bands ask for.
std::optional<report::PageModel> TFrmPIAluMat::ModeloImpressao()
{
    try {
        const ui::WaitCursor espera;
        const QList<listas::AlunoMatriculado> alunos = listas::QryAluMat(App::instance().DtbRADEZE(), PeriodoEfetivo());
        QList<QVariantList> linhas;
        for (const listas::AlunoMatriculado& a : alunos) {
            QStringList descontos;
            // Each discount becomes one text line, percentage first, and the lines are joined with
            // line breaks into the single Descontos column. A student without discounts gets an
            // empty string, which temDesconto tests below.
            for (const auto& [per, nome] : a.descontos)
                descontos << QStringLiteral("  ") + FormataNumero(per) + QStringLiteral("% - ") + nome;
            linhas << QVariantList{a.Quebra, a.Nom_Alu, a.Cod_Alu, a.Tel_Rsd, a.Sgl_Tur, a.Matricula, a.Parcela,
                                   a.TipoAvalLV, a.DatMaxLV, descontos.join(QLatin1Char('\n'))};
        }
        report::RowsSource fonte({"Quebra", "Nom_Alu", "Cod_Alu", "Tel_Rsd", "Sgl_Tur", "Matricula", "Parcela",
                                  "TipoAvalLV", "DatMaxLV", "Descontos"},
                                 linhas);
        report::Report rpt;
        Cabecalho(rpt,
                  CursoLirvane() ? QStringLiteral("LISTA DE ALUNOS - CURSO LIRVANE")
                                 : QStringLiteral("LISTA DE ALUNOS - CURSOS REGULARES"),
                  CursoLirvane() ? QString() : CbxPeriodo->currentText().trimmed());
        report::Band& aluno = rpt.group(QStringLiteral("Quebra")).header(7);
        aluno.field({0, 1, 100, 5}, QStringLiteral("Nom_Alu")).bold();
        aluno.field({100, 1, 25, 5}, QStringLiteral("Cod_Alu"));
        aluno.field({125, 1, 65, 5}, QStringLiteral("Tel_Rsd"));
        // Lirvane enrolments have a second line at y 5, which ends at 10 and needs the height of
        // 11; regular ones use just the first line, which ends at 5 and fits in 6.
        report::Band& d = rpt.detail(CursoLirvane() ? 11 : 6);
        d.stretch();
        // The lambdas below run during render, so the course is read once here and captured by
        // value.
        const bool lirvane = CursoLirvane();
        d.expr({5, 0, 45, 5}, [lirvane](const report::Context& c) {
            return (lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ")) + c.text("Sgl_Tur");
        });
        d.field({50, 0, 90, 5}, QStringLiteral("Matricula"));
        d.field({140, 0, 50, 5}, QStringLiteral("Parcela"));
        if (lirvane) {
            d.expr({5, 5, 60, 5}, [](const report::Context& c) { return QStringLiteral("Avaliação: ") + c.text("TipoAvalLV"); });
            d.expr({65, 5, 125, 5}, [](const report::Context& c) {
                return QStringLiteral("Prazo sugerido para o término deste nível: ") + c.text("DatMaxLV");
            });
        }
        const auto temDesconto = [](const report::Context& c) { return !c.text("Descontos").isEmpty(); };
        // The discounts sit in a child band so that printIf can leave it out for the rows without
        // any. It stretches because several discounts, or a wrapped one, take more than one line.
        report::Band& desc = d.child(6);
        desc.stretch();
        desc.printIf(temDesconto);
        desc.text({5, 0, 45, 5}, QStringLiteral("Desconto Promocional:"));
        desc.field({50, 0, 140, 5}, QStringLiteral("Descontos")).wrap();
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

// Builds the layout shared by the two lists. It leaves Inicia to the derived constructors, because
// Recarrega needs Le and Colunas, which are pure virtual at this level.
TFrmListaAlunos::TFrmListaAlunos(const QString& titulo, bool comLinhaCurso, const QStringList& colunas,
                                 const QString& tituloTurmas, const QString& contador, QWidget* parent)
    : TFrmControle(titulo, comLinhaCurso, parent)
{
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"), colunas);
    GrdTurmas = controles::Grade(this, QStringLiteral("GrdTurmas"), {tituloTurmas, QStringLiteral("Status da matrícula")});
    LbQtdReg = new QLabel(this);
    LbQtdReg->setObjectName(QStringLiteral("LbQtdReg"));
    BtnImprimir = BotaoImprimir(this, QString());
    auto* filtros = new QHBoxLayout;
    // Filtros points at a row that is still empty here, where a derived constructor adds its own
    // controls above the grids.
    Filtros = filtros;
    auto* meio = new QHBoxLayout;
    meio->addWidget(GrdAlunos, 4);
    meio->addWidget(GrdTurmas, 1);
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(contador, this));
    base->addWidget(LbQtdReg);
    base->addStretch();
    base->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(filtros);
    layout->addLayout(meio, 1);
    layout->addLayout(base);
    resize(1100, 600);
    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { MostraTurmas(linha); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::printWithDialog(*m, this);
    });
}

// Reloads alunos_ and rebuilds the grid so that grid row i shows alunos_.at(i). AlunoAtual and
// MostraTurmas use the row number as an index into the list, so sorting or removing rows in the
// grid alone would make them pick another student.
void TFrmListaAlunos::Recarrega()
{
    try {
        const ui::WaitCursor espera;
        alunos_ = Le();
    } catch (const db::DbError& e) {
        // A failed read empties the list, and the code below then clears the grid, sets the count
        // to 0 and disables printing, instead of leaving the previous students on display.
        alunos_.clear();
        erros::Mostra(e);
    }
    // Without the blocker, rebuilding the rows could fire currentCellChanged and query the classes
    // halfway through. The signals stay blocked until the method returns, which is why
    // MostraTurmas is called explicitly further down, with -1 for an empty list.
    const QSignalBlocker b(GrdAlunos);
    GrdAlunos->setRowCount(static_cast<int>(alunos_.size()));
    for (int i = 0; i < alunos_.size(); ++i)
        controles::PreencheLinha(GrdAlunos, i, Colunas(alunos_.at(i)));
    GrdAlunos->resizeColumnsToContents();
    if (!alunos_.isEmpty())
        GrdAlunos->setCurrentCell(0, 0);
    MostraTurmas(alunos_.isEmpty() ? -1 : 0);
    LbQtdReg->setText(QString::number(alunos_.size()));
    BtnImprimir->setEnabled(!alunos_.isEmpty());
}

int TFrmListaAlunos::AlunoAtual() const
{
    const int linha = GrdAlunos->currentRow();
    return linha >= 0 && linha < alunos_.size() ? alunos_.at(linha).Cod_Alu : 0;
}

// Reads the student's classes in the period that the subclass chooses. A row out of range or a
// failed query leaves turmas empty, so the class grid is cleared and does not keep another
// student's classes.
void TFrmListaAlunos::MostraTurmas(int linha)
{
    QList<QPair<QString, QString>> turmas;
    if (linha >= 0 && linha < alunos_.size()) {
        try {
            turmas = listas::QryTurmasAlu(App::instance().DtbRADEZE(), PeriodoDasTurmas(alunos_.at(linha)),
                                          alunos_.at(linha).Cod_Alu);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdTurmas->setRowCount(static_cast<int>(turmas.size()));
    for (int i = 0; i < turmas.size(); ++i)
        controles::PreencheLinha(GrdTurmas, i, {turmas.at(i).first, turmas.at(i).second});
    GrdTurmas->resizeColumnsToContents();
}

// Prints the students already held in alunos_ without calling Le again, but reads the classes of
// each one here, so a list of 200 students runs 200 class queries. If one of them fails, the whole
// report is given up and nothing is returned.
std::optional<report::PageModel> TFrmListaAlunos::ModeloImpressao()
{
    try {
        QList<QVariantList> linhas;
        for (const listas::AlunoLista& a : alunos_) {
            QStringList turmas;
            for (const auto& [turma, status] : listas::QryTurmasAlu(App::instance().DtbRADEZE(), PeriodoDasTurmas(a), a.Cod_Alu))
                turmas << turma + QStringLiteral(" (") + status + QLatin1Char(')');
            // The four address parts are joined with their separators even when one is empty:
            // without a district the text reads "Rua A -  - Cidade - SP".
            linhas << QVariantList{a.Quebra, a.Nom_Alu, a.Cod_Alu, a.Tel_Rsd,
                                   a.End_Res + QStringLiteral(" - ") + a.Bai_Res + QStringLiteral(" - ") + a.Cid_Res +
                                       QStringLiteral(" - ") + a.UF_Res,
                                   a.CEP_Res, a.Responsavel, ConvertePeriodo(a.Num_Per, 1).trimmed(), turmas.join(", ")};
        }
        report::RowsSource fonte({"Quebra", "Nom_Alu", "Cod_Alu", "Tel_Rsd", "Endereco", "CEP_Res", "Responsavel",
                                  "Periodo", "Turmas"},
                                 linhas);
        report::Report rpt;
        Cabecalho(rpt, TituloRelatorio(), PeriodoRelatorio());
        report::Band& d = rpt.detail(32);
        d.stretch();
        const QList<QPair<QString, QString>> campos{
            {QStringLiteral("Aluno : "), QStringLiteral("Nom_Alu")}, {QStringLiteral("Código : "), QStringLiteral("Cod_Alu")},
            {QStringLiteral("Telefone : "), QStringLiteral("Tel_Rsd")}, {QStringLiteral("Endereço : "), QStringLiteral("Endereco")},
            {QStringLiteral("CEP : "), QStringLiteral("CEP_Res")}, {QStringLiteral("Responsável : "), QStringLiteral("Responsavel")}};
        // y walks down the band: six fields of 4.5 end at 27 and the classes line takes 27 to
        // 31.5, which fits the height of 32. One more entry in campos needs a taller band.
        double y = 0;
        for (const auto& [rotulo, campo] : campos) {
            // Label and column name are captured by value because the lambda runs in render, after
            // the loop variables are gone.
            d.expr({0, y, 190, 4.5}, [rotulo, campo](const report::Context& c) { return rotulo + c.text(campo); });
            y += 4.5;
        }
        d.expr({0, y, 190, 4.5}, [](const report::Context& c) {
            return QStringLiteral("Matriculado nas Turmas : ") + c.text("Turmas");
        });
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

TFrmPINovAlu::TFrmPINovAlu(QWidget* parent)
    : TFrmListaAlunos(QStringLiteral("LISTA DE ALUNOS NOVOS"), true,
                      {QStringLiteral("Aluno"), QStringLiteral("Código"), QStringLiteral("Endereço"),
                       QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("CEP"),
                       QStringLiteral("Telefone"), QStringLiteral("Responsável")},
                      QStringLiteral("Turma"), QStringLiteral("Qtde. de registros apresentados:"), parent)
{
    auto* notas = new QLabel(QStringLiteral("Para Cursos Regulares: Um aluno novo é aquele que está matriculado no "
                                            "período indicado e não tem HE de um período anterior no idioma.\nPara "
                                            "Cursos Lirvane:  Um aluno novo é aquele que está matriculado em um curso "
                                            "LV e não tem matrícula anterior no curso LV."),
                             this);
    Filtros->addWidget(notas);
    // BtnCarta must exist before Inicia, because this class's Recarrega enables or disables it.
    BtnCarta = new QPushButton(QStringLiteral("IMPRIMIR CARTA DE REUNIÃO DE PAIS"), this);
    BtnCarta->setObjectName(QStringLiteral("BtnCarta"));
    BtnCarta->setToolTip(QStringLiteral("Imprime carta para o responsável do aluno selecionado"));
    Filtros->addWidget(BtnCarta);
    connect(BtnCarta, &QPushButton::clicked, this, &TFrmPINovAlu::ImprimeCarta);
    Inicia();
}

// The base reload goes first, since the button depends on the new list. The letter service is a
// callable that may be unset, and the button then stays disabled whatever the list holds.
void TFrmPINovAlu::Recarrega()
{
    TFrmListaAlunos::Recarrega();
    BtnCarta->setEnabled(!Alunos().isEmpty() && ServicoCartas::instance().ImprimeCartaReuniaoPais);
}

// Needs a current student and a service, then asks the database whether this student may get the
// letter in the chosen period, and only then calls the service. The first test matters even with
// the button disabled, because the method is public. A failed query returns with its own message
// and is not reported as a refusal.
void TFrmPINovAlu::ImprimeCarta()
{
    const int codAlu = AlunoAtual();
    const auto& imprime = ServicoCartas::instance().ImprimeCartaReuniaoPais;
    if (codAlu == 0 || !imprime)
        return;
    bool pode = false;
    try {
        pode = listas::PodeReceberCartaReuniao(App::instance().DtbRADEZE(), codAlu, PeriodoEfetivo());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (!pode) {
        ui::Prompts::error(QStringLiteral("Carta não pode ser emitida para este aluno !"));
        return;
    }
    imprime(this, codAlu);
}

QList<listas::AlunoLista> TFrmPINovAlu::Le()
{
    GrdTurmas->setHorizontalHeaderLabels({CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"),
                                          QStringLiteral("Status da matrícula")});
    return listas::QryNovosAlunos(App::instance().DtbRADEZE(), PeriodoEfetivo());
}

QStringList TFrmPINovAlu::Colunas(const listas::AlunoLista& a) const
{
    return {a.Nom_Alu, QString::number(a.Cod_Alu), a.End_Res, a.Bai_Res, a.Cid_Res, a.UF_Res, a.CEP_Res, a.Tel_Rsd,
            a.Responsavel};
}

QString TFrmPINovAlu::PeriodoDasTurmas(const listas::AlunoLista&) const { return PeriodoEfetivo(); }

QString TFrmPINovAlu::TituloRelatorio() const
{
    return CursoLirvane() ? QStringLiteral("LISTA DOS NOVOS ALUNOS - CURSOS LIRVANE")
                          : QStringLiteral("LISTA DOS NOVOS ALUNOS - CURSOS REGULARES");
}

QString TFrmPINovAlu::PeriodoRelatorio() const
{
    return CursoLirvane() ? QString() : CbxPeriodo->currentText().trimmed();
}

TFrmPIExAlu::TFrmPIExAlu(QWidget* parent)
    : TFrmListaAlunos(QStringLiteral("EMITIR LISTA DE EX-ALUNOS"), false,
                      {QStringLiteral("Aluno"), QStringLiteral("Código"), QStringLiteral("Último Período Cursado"),
                       QStringLiteral("Endereço"), QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("UF"),
                       QStringLiteral("CEP"), QStringLiteral("Telefone"), QStringLiteral("Responsável")},
                      QStringLiteral("Últimas Turmas Cursadas"), QStringLiteral("Qtde. de ex-alunos :"), parent)
{
    LblPeriodo->setText(QStringLiteral("Período base"));
    CbxNumPerAnt = new QComboBox(this);
    CbxNumPerAnt->setObjectName(QStringLiteral("CbxNumPerAnt"));
    EdtNumPerAnt = new QLineEdit(this);
    EdtNumPerAnt->setObjectName(QStringLiteral("EdtNumPerAnt"));
    EdtNumPerAnt->setReadOnly(true);
    Filtros->addWidget(new QLabel(QStringLiteral("O ex-aluno não tem matrícula no período base e nem no anterior."), this));
    Filtros->addWidget(new QLabel(QStringLiteral("Período anterior"), this));
    Filtros->addWidget(CbxNumPerAnt);
    Filtros->addWidget(EdtNumPerAnt);
    // Choosing another previous period reloads the list; Le leaves the combo alone in that case
    // because the base period is unchanged.
    connect(CbxNumPerAnt, &QComboBox::currentIndexChanged, this, [this] { Recarrega(); });
    Inicia();
}

// Fills the combo with the periods of CbxPeriodo that come before base_ and picks a default. The
// comparison is between texts in the form that ConvertePeriodo gives with 0, so it relies on that
// form sorting in date order.
void TFrmPIExAlu::PreencheAnteriores()
{
    // This method runs inside Recarrega, through Le; without the blocker, filling the combo would
    // start Recarrega again from within itself.
    const QSignalBlocker b(CbxNumPerAnt);
    CbxNumPerAnt->clear();
    for (int i = 0; i < CbxPeriodo->count(); ++i) {
        const QString texto = CbxPeriodo->itemText(i);
        if (ConvertePeriodo(texto.trimmed(), 0) < base_)
            CbxNumPerAnt->addItem(texto);
    }
    // The default is the entry nearest the end that does not begin with 1. With entries beginning
    // 1, 2, 1 the search starts at index 2, skips it and settles on index 1. If all begin with 1
    // the last one stays; with no entries the index is -1 and nothing is selected.
    int escolhido = CbxNumPerAnt->count() - 1;
    for (int i = escolhido; i >= 0; --i)
        if (!CbxNumPerAnt->itemText(i).trimmed().startsWith(QLatin1Char('1'))) {
            escolhido = i;
            break;
        }
    CbxNumPerAnt->setCurrentIndex(escolhido);
}

QList<listas::AlunoLista> TFrmPIExAlu::Le()
{
    // base_ is updated before PreencheAnteriores, which filters by it. The combo is refilled only
    // when the base period changes, so a previous period chosen by the user survives the other
    // reloads.
    if (PeriodoEfetivo() != base_) {
        base_ = PeriodoEfetivo();
        PreencheAnteriores();
    }
    const QString anterior = ConvertePeriodo(CbxNumPerAnt->currentText().trimmed(), 0);
    EdtNumPerAnt->setText(CbxNumPerAnt->currentText().trimmed());
    return listas::QryExAlunos(App::instance().DtbRADEZE(), base_, anterior);
}

QStringList TFrmPIExAlu::Colunas(const listas::AlunoLista& a) const
{
    return {a.Nom_Alu, QString::number(a.Cod_Alu), ConvertePeriodo(a.Num_Per, 1).trimmed(), a.End_Res, a.Bai_Res,
            a.Cid_Res, a.UF_Res, a.CEP_Res, a.Tel_Rsd, a.Responsavel};
}

// Each former student's classes are read in that student's own Num_Per, shown in the grid as the
// last period attended, while TFrmPINovAlu uses one period for the whole list.
QString TFrmPIExAlu::PeriodoDasTurmas(const listas::AlunoLista& a) const { return a.Num_Per; }

QString TFrmPIExAlu::TituloRelatorio() const { return QStringLiteral("LISTA DE EX-ALUNOS"); }

QString TFrmPIExAlu::PeriodoRelatorio() const { return CbxPeriodo->currentText().trimmed(); }

REGISTER_SCREEN("MitEmiAluPer", OpenMode::Child, TFrmPIAluMat)
REGISTER_SCREEN("MitEmiAluNovPer", OpenMode::Child, TFrmPINovAlu)
REGISTER_SCREEN("MitEmiExAlu", OpenMode::Child, TFrmPIExAlu)
