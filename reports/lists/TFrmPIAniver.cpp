/*
 * Lists the people with a birthday in a chosen month, for one of four kinds: students of regular
 * courses, Lirvane students, teachers or administration. The radio buttons and the course choice
 * give the kind in Tipo, and the kind selects the query, the panel shown and the report's layout.
 * A change of month or of radio button runs Recarrega, which refills linhas_ and the matching
 * grid; ModeloImpressao prints linhas_ as last loaded, without repeating the query.
 */
#include "reports/lists/TFrmPIAniver.h"

#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using listas::TipoAniversariante;

namespace {

QRadioButton* Radio(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

// Administracao leaves the switch and takes the title at the end, as would a value that the switch
// does not list.
QString Titulo(TipoAniversariante tipo)
{
    switch (tipo) {
    case TipoAniversariante::Alunos:
        return QStringLiteral("LISTA DE ANIVERSARIANTES - ALUNOS - CURSOS REGULARES");
    case TipoAniversariante::AlunosLV:
        return QStringLiteral("LISTA DE ANIVERSARIANTES - ALUNOS - CURSO LIRVANE");
    case TipoAniversariante::Professor:
        return QStringLiteral("LISTA DE ANIVERSARIANTES - PROFESSORES");
    case TipoAniversariante::Administracao:
        break;
    }
    return QStringLiteral("LISTA DE ANIVERSARIANTES - ADMINISTRAÇÃO");
}

bool DeAlunos(TipoAniversariante tipo)
{
    return tipo == TipoAniversariante::Alunos || tipo == TipoAniversariante::AlunosLV;
}

}  // namespace

TFrmPIAniver::TFrmPIAniver(QWidget* parent)
    : TFrmControle(QStringLiteral("EMITIR LISTAS DE ANIVERSARIANTES"), true, parent)
{
    CbxSelMeses = new QComboBox(this);
    CbxSelMeses->setObjectName(QStringLiteral("CbxSelMeses"));
    for (int m = 1; m <= 12; ++m)
        CbxSelMeses->addItem(NomeMes(m));
    try {
        // The server's month is selected before the signal is connected, so this starts no reload.
        // Months run from 1 and combo indexes from 0: March is 3 and goes to index 2, and
        // Recarrega adds the 1 back. If the server's date cannot be read, the combo stays on its
        // first item, month 1.
        CbxSelMeses->setCurrentIndex(ObtemDataServidor().month() - 1);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    auto* selecao = new QGroupBox(QStringLiteral("Seleção"), this);
    RbtAluno = Radio(selecao, QStringLiteral("RbtAluno"), QStringLiteral("Alunos"));
    RbtAluno->setChecked(true);
    RbtProfessor = Radio(selecao, QStringLiteral("RbtProfessor"), QStringLiteral("Professor"));
    RbtAdministracao = Radio(selecao, QStringLiteral("RbtAdministracao"), QStringLiteral("Administração"));
    const QStringList colunasAlunos{QStringLiteral("Dia do Aniversário"), QStringLiteral("Código"),
                                    QStringLiteral("Nome do Aluno"), QStringLiteral("Turma")};
    PanAlunos = controles::Grade(this, QStringLiteral("PanAlunos"), colunasAlunos);
    PanAlunosLV = controles::Grade(this, QStringLiteral("PanAlunosLV"),
                                   {colunasAlunos.at(0), colunasAlunos.at(1), colunasAlunos.at(2), QStringLiteral("Nível")});
    PanProfessor = controles::Grade(this, QStringLiteral("PanProfessor"),
                                    {QStringLiteral("Dia do Aniversário"), QStringLiteral("Nome")});
    PanAdministracao = controles::Grade(this, QStringLiteral("PanAdministracao"),
                                        {QStringLiteral("Dia do Aniversário"), QStringLiteral("Nome")});
    Paineis = new QStackedWidget(this);
    // Painel and Recarrega use the numeric value of TipoAniversariante as the index in this stack,
    // so the panels must be added in the order of the enum's values.
    for (QTableWidget* g : {PanAlunos, PanAlunosLV, PanProfessor, PanAdministracao})
        Paineis->addWidget(g);
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime Lista de Aniversariantes"));

    auto* linha = new QHBoxLayout(selecao);
    linha->addWidget(new QLabel(QStringLiteral("Mês"), selecao));
    linha->addWidget(CbxSelMeses);
    for (QRadioButton* r : {RbtAluno, RbtProfessor, RbtAdministracao})
        linha->addWidget(r);
    linha->addStretch();
    linha->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selecao);
    layout->addLayout(Topo);
    layout->addWidget(Paineis, 1);
    resize(800, 600);

    connect(CbxSelMeses, &QComboBox::currentIndexChanged, this, [this] { Recarrega(); });
    for (QRadioButton* r : {RbtAluno, RbtProfessor, RbtAdministracao})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // Changing the selection fires toggled twice, once for the button that goes off and
            // once for the one that comes on; the test keeps it to one reload.
            if (marcado)
                Recarrega();
        });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::printWithDialog(*m, this);
    });
    Inicia();
}

// The course choice counts only while students are selected; the other two kinds ignore it.
TipoAniversariante TFrmPIAniver::Tipo() const
{
    if (RbtProfessor->isChecked())
        return TipoAniversariante::Professor;
    if (RbtAdministracao->isChecked())
        return TipoAniversariante::Administracao;
    return CursoLirvane() ? TipoAniversariante::AlunosLV : TipoAniversariante::Alunos;
}

QTableWidget* TFrmPIAniver::Painel(TipoAniversariante tipo) const
{
    // qobject_cast gives null if no grid sits at that index, and Recarrega uses the result
    // directly, so a new kind needs its own panel in the constructor.
    return qobject_cast<QTableWidget*>(Paineis->widget(static_cast<int>(tipo)));
}

void TFrmPIAniver::Recarrega()
{
    const TipoAniversariante tipo = Tipo();
    // Period and course apply to students only, so their controls are hidden for teachers and
    // administration. The casts bring the four pointers to the single type that the braced list
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(LblPeriodo), static_cast<QWidget*>(CbxPeriodo),
                       static_cast<QWidget*>(RbtRegular), static_cast<QWidget*>(RbtLirvane)})
        w->setVisible(DeAlunos(tipo));
    Paineis->setCurrentIndex(static_cast<int>(tipo));
    try {
        const ui::WaitCursor espera;
        linhas_ = listas::QryAniversariantes(App::instance().DtbRADEZE(), tipo, CbxSelMeses->currentIndex() + 1,
                                             PeriodoEfetivo());
    } catch (const db::DbError& e) {
        // After a failed query the panel is emptied and printing disabled, so the previous rows do
        // not appear under the new selection.
        linhas_.clear();
        erros::Mostra(e);
    }
    QTableWidget* grade = Painel(tipo);
    grade->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const listas::Aniversariante& a = linhas_.at(i);
        // Students have four columns and the other kinds two, matching the headers given to each
        // panel in the constructor.
        controles::PreencheLinha(grade, i,
                                 DeAlunos(tipo) ? QStringList{QString::number(a.Dia), QString::number(a.Cod_Alu),
                                                              a.Nome, a.Turma}
                                                : QStringList{QString::number(a.Dia), a.Nome});
    }
    grade->resizeColumnsToContents();
    BtnImprimir->setEnabled(!linhas_.isEmpty());
}

std::optional<report::PageModel> TFrmPIAniver::ModeloImpressao()
{
    const TipoAniversariante tipo = Tipo();
    QList<QVariantList> linhas;
    for (const listas::Aniversariante& a : linhas_)
        linhas << QVariantList{a.Dia, a.Cod_Alu, a.Nome, a.Turma};
    report::RowsSource fonte({"Dia", "Cod_Alu", "Nome", "Turma"}, linhas);
    try {
        report::Report rpt;
        rpt.documentName = Titulo(tipo);
        report::Band& cab = TImCabecalhoCadastro{Titulo(tipo)}.adiciona(rpt);
        cab.height(31);
        cab.text({0, 25, 100, 5}, QStringLiteral("Mês : ") + CbxSelMeses->currentText()).bold();
        // For students the class or level goes in a group header and not on each line; the other
        // kinds print as one plain list.
        if (DeAlunos(tipo)) {
            report::Band& grupo = rpt.group(QStringLiteral("Turma")).header(8);
            grupo.text({0, 1, 25, 5}, tipo == TipoAniversariante::AlunosLV ? QStringLiteral("Nível : ")
                                                                            : QStringLiteral("Turma : "))
                .bold();
            grupo.field({25, 1, 60, 5}, QStringLiteral("Turma")).bold();
        }
        report::Band& d = rpt.detail(5);
        d.field({0, 0, 15, 5}, QStringLiteral("Dia"));
        if (DeAlunos(tipo))
            d.field({15, 0, 20, 5}, QStringLiteral("Cod_Alu"));
        // Without the code column, which takes 15 to 35 for students, the name moves left to 15.
        // The literals are doubles because a choice between two ints would be a narrowing
        // conversion inside the braces.
        d.field({DeAlunos(tipo) ? 35.0 : 15.0, 0, 120, 5}, QStringLiteral("Nome"));
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

REGISTER_SCREEN("MitEmiLisAniv", OpenMode::Child, TFrmPIAniver)
