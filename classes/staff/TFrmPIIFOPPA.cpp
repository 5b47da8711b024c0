/*
 * Asks for a month and for one employee or all of them, then prints a blank monthly time sheet for
 * each. Imprime drives the sequence: it runs the dialog, whose OK button passes through Confere,
 * then calls Gera while the dialog still exists, because Gera reads the choices straight from the
 * widgets. A single query joins employee and branch data, and each employee becomes a group whose
 * header band is the entire sheet. The day lines are drawn from the length of the month and hold
 * no stored attendance.
 */
#include "classes/staff/TFrmPIIFOPPA.h"

#include "classes/staff/Expediente.h"
#include "classes/staff/MesAno.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A null Num_REM switches the employee filter off; the CAST gives that null parameter a type the
// server can resolve. The cross join repeats the branch's data on each employee's row, and it also
// means that no rows come back when no branch has the given Sgl_Uni.
const char* const kFuncionarios = R"(
SELECT F.Num_REM, F.Nom_Func, F.Dsc_Fun, F.CTPS, F.Ser_CTPS,
       F.Hor_Ini1Exp, F.Hor_Fim1Exp, F.Hor_Ini2Exp, F.Hor_Fim2Exp,
       F.Hor_Ini1ExpSab, F.Hor_Fim1ExpSab, F.Hor_Ini2ExpSab, F.Hor_Fim2ExpSab,
       U.Sgl_Uni, U.Raz_Soc, U.Nom_Ope, U.CGC, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, U.Cod_Cnt,
       (SELECT P.Atv_Eco FROM TbParametros P LIMIT 1) AS Atv_Eco
  FROM TbFuncionarios F
 CROSS JOIN (SELECT * FROM TbUnidades WHERE Sgl_Uni = :Unidade) U
 WHERE CAST(:Num_REM AS varchar) IS NULL OR F.Num_REM = :Num_REM
 ORDER BY F.Nom_Func, F.Num_REM)";

}  // namespace

// Fills the employee list and wires the checks. RbtTodos is ticked before the toggled handler is
// connected, so setting the initial state does not trigger it.
TFrmPIIFOPPA::TFrmPIIFOPPA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIIFOPPA"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRIMIR FPM - FOLHA DE PONTO MENSALISTA"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtMesAno = mesano::Campo(this, "EdtMesAno");
    form->addRow(QStringLiteral("Mês/Ano"), EdtMesAno);
    layout->addLayout(form);
    auto* grupo = new QGroupBox(QStringLiteral("Funcionário"), this);
    auto* g = new QVBoxLayout(grupo);
    RbtSel = new QRadioButton(QStringLiteral("Funcionário Selecionado"), grupo);
    RbtSel->setObjectName(QStringLiteral("RbtSel"));
    RbtTodos = new QRadioButton(QStringLiteral("Todos os Funcionários"), grupo);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    RbtTodos->setChecked(true);
    DkcFunc = new QComboBox(grupo);
    DkcFunc->setObjectName(QStringLiteral("DkcFunc"));
    g->addWidget(RbtSel);
    g->addWidget(RbtTodos);
    g->addWidget(DkcFunc);
    layout->addWidget(grupo);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela));
    // Imprime creates the dialog outside its own try block, so a database error has to be handled
    // here. After the message the dialog still opens, with the list as far as it was filled.
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT Num_REM, Nom_Func FROM TbFuncionarios ORDER BY Nom_Func"));
        q.exec();
        while (q.next())
            DkcFunc->addItem(q.value(1).asString(), q.value(0).asString());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Qt selects the first item added to an empty combo box. Clearing that makes a negative index
    // mean that nobody has been chosen, which the handler below and Gera both test.
    DkcFunc->setCurrentIndex(-1);
    // Ticking the single-employee option with nobody chosen jumps back to all employees. That
    // change unticks RbtSel and fires this handler again with marcado false, where it stops.
    connect(RbtSel, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado && DkcFunc->currentIndex() < 0)
            RbtTodos->setChecked(true);
    });
    // Keeps the focus on a month that is filled in but invalid. A blank field may be left, so the
    // user can move on to the other controls.
    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        if (!mesano::EmBranco(EdtMesAno->text()) && !mesano::Le(EdtMesAno->text()).isValid())
            EdtMesAno->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Confere())
            accept();
    });
}

// Gera cuts the month and year out of the text by position without checking them, so OK accepts
// the dialog only when this returns true.
bool TFrmPIIFOPPA::Confere() { return mesano::Le(EdtMesAno->text()).isValid(); }

report::PageModel TFrmPIIFOPPA::Gera() const
{
    // Expects month, one separator, then a four-digit year: 02/2024 gives month 2 and year 2024,
    // so the sheet gets 29 day lines.
    const QDate mes = QDate(EdtMesAno->text().mid(3, 4).toInt(), EdtMesAno->text().left(2).toInt(), 1);
    // Both conditions are needed: a name picked in the list does not count while RbtTodos is
    // ticked.
    const bool um = RbtSel->isChecked() && DkcFunc->currentIndex() >= 0;
    db::Query q(App::instance().DtbRADEZE(), QString::fromUtf8(kFuncionarios));
    // For all employees the value is a typed null string, which turns the filter off in the SQL.
    q.bind("Unidade", App::instance().session().Sgl_Uni)
        .bind("Num_REM", um ? DkcFunc->currentData() : QVariant(QMetaType(QMetaType::QString)))
        .exec();
    QStringList campos;
    for (int i = 0; i < q.record().count(); ++i)
        campos << q.record().fieldName(i);
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList linha;
        // PostgreSQL folds unquoted column names to lower case, so the prefix is compared as hor_.
        // Only the shift times are converted to text here; the other values pass through as read.
        for (int i = 0; i < campos.size(); ++i)
            linha << (campos[i].startsWith(QLatin1String("hor_")) ? QVariant(expediente::Texto(q.value(i).variant()))
                                                                  : q.value(i).variant());
        linhas << linha;
    }

    const QString mesAno = EdtMesAno->text();
    report::Report rpt;
    rpt.documentName = QStringLiteral("FPM - FOLHA DE PONTO MENSALISTA");
    rpt.skipWhenEmpty = true;
    // The sheet is a group header and not a detail band. Rows come sorted by name and then
    // Num_REM, so each Num_REM forms one unbroken group and gives one sheet.
    report::Group& porFuncionario = rpt.group(QStringLiteral("Num_REM"));
    report::Band& b = porFuncionario.header(250);
    b.newPage();
    // Builds the function that prints a label and a field of the current row. Both strings are
    // captured by value, since the function runs only during render.
    const auto texto = [](const QString& rotulo, const QString& campo) {
        return [rotulo, campo](const report::Context& c) { return rotulo + c.text(campo); };
    };
    b.text({0, 0, 190, 7}, QStringLiteral("FPM - FOLHA DE PONTO MENSALISTA")).bold().size(12).centre();
    b.expr({0, 9, 120, 5}, texto(QStringLiteral("Razão Social : "), "Raz_Soc"));
    b.expr({120, 9, 70, 5}, texto(QStringLiteral("CNPJ : "), "CGC"));
    b.expr({0, 14, 120, 5}, texto(QStringLiteral("Nome da Unidade : "), "Nom_Ope"));
    b.expr({120, 14, 70, 5}, texto(QStringLiteral("Ativ. Econ. : "), "Atv_Eco"));
    b.expr({0, 19, 120, 5}, [](const report::Context& c) {
        return "Endereço: " + c.text("End_Uni") + " " + c.text("Bai") + " " + c.text("Cid") + " " + c.text("UF");
    });
    b.expr({120, 19, 70, 5}, texto(QStringLiteral("CEP : "), "CEP"));
    b.expr({0, 24, 60, 5}, texto(QStringLiteral("Sigla da Unidade : "), "Sgl_Uni"));
    b.expr({60, 24, 60, 5}, texto(QStringLiteral("Código Contábil : "), "Cod_Cnt"));
    const char* const sufixos[] = {"Ini1Exp", "Fim1Exp", "Ini2Exp", "Fim2Exp"};
    b.text({0, 31, 95, 5}, QStringLiteral("Horário de Segunda a Sexta-Feira")).bold();
    b.text({95, 31, 95, 5}, QStringLiteral("Horário no Sábado")).bold();
    // Each suffix yields two field names: Ini1Exp gives Hor_Ini1Exp on the left and Hor_Ini1ExpSab
    // on the right. The four lines run from 36 to 52 mm, clear of the name at 54.
    for (int i = 0; i < 4; ++i) {
        b.expr({0, 36.0 + i * 4, 95, 4}, texto(expediente::Rotulos[i] + " : ", QStringLiteral("Hor_%1").arg(QLatin1String(sufixos[i]))));
        b.expr({95, 36.0 + i * 4, 95, 4},
               texto(expediente::Rotulos[i] + " : ", QStringLiteral("Hor_%1Sab").arg(QLatin1String(sufixos[i]))));
    }
    b.expr({0, 54, 120, 5}, texto(QStringLiteral("Nome do Funcionário : "), "Nom_Func"));
    b.expr({120, 54, 70, 5}, texto(QStringLiteral("Função : "), "Dsc_Fun"));
    b.expr({0, 59, 60, 5}, texto(QStringLiteral("Nº REM : "), "Num_REM"));
    b.expr({60, 59, 70, 5},
           [](const report::Context& c) { return "Nº CTPS / Série : " + c.text("CTPS") + " / " + c.text("Ser_CTPS"); });
    b.text({130, 59, 60, 5}, "Mês / Ano : " + mesAno);
    const QList<QPair<double, QString>> colunas{{0, "DIA"},   {12, "ENT"},   {30, "RUB"},
                                                {48, "SAI"},  {66, "RUB"},   {84, "IRREG"},
                                                {104, "CHEFE"}, {124, "OCORRÊNCIA P/A FOP"}, {160, "CÓD"},
                                                {172, "VALOR/FATOR"}};
    for (const auto& [x, titulo] : colunas)
        b.text({x, 66, 30, 4}, titulo).bold().size(7);
    // One ruled line per day, 5.2 mm high. Day 31 starts at 70.5 + 30 * 5.2 = 226.5 mm and ends at
    // 231.7, which leaves room above the signatures at 238; a taller line would run into them.
    for (int dia = 1; dia <= mes.daysInMonth(); ++dia) {
        const double y = 70.5 + (dia - 1) * 5.2;
        b.box({0, y, 190, 5.2});
        b.text({1, y + 0.5, 10, 4}, QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0'))).size(7);
    }
    b.text({0, 238, 90, 5}, QStringLiteral("Assinatura do Empregado")).centre();
    b.text({100, 238, 90, 5}, QStringLiteral("Assinatura do Chefe do Departamento")).centre();
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

void TFrmPIIFOPPA::Imprime(QWidget* parent)
{
    TFrmPIIFOPPA dialogo(parent);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    // Covers both the query in Gera and the printing, so a failure in either ends in a message and
    // does not escape to the caller.
    try {
        const report::PageModel paginas = dialogo.Gera();
        if (paginas.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há Funcionários para imprimir !"));
            return;
        }
        report::printWithDialog(paginas, parent);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}
