/*
 * Lets the operator pick a class for a level and period, or just a level when the period is the
 * Lirvane one. The caller fills the input fields before showing; showEvent loads the levels,
 * CarregaTurmas lists the classes of the level in the combo, and Seleciona copies the chosen row
 * into the output fields before the dialog closes. In mode "CR" ConfirmaMudanca can still turn the
 * choice down, so the outputs count only when Selecionou is true. Both queries live from showEvent
 * to done, which closes them.
 */
#include "enrolment/frontdesk/TFrmHorTur.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A null time becomes an empty cell, so a class without hours shows blank instead of a converted
// null.
QString hora(const QVariant& v) { return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm")); }

}  // namespace

TFrmHorTur::TFrmHorTur(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HORÁRIO / TURMAS"));
    auto* layout = new QVBoxLayout(this);
    auto* nivel = new QHBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), this));
    DkcNiveis = new TDkcNiveis(this);
    nivel->addWidget(DkcNiveis, 1);
    layout->addLayout(nivel);
    DbgHorTur = new QTableView(this);
    DbgHorTur->setObjectName(QStringLiteral("DbgHorTur"));
    DbgHorTur->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgHorTur->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgHorTur->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgHorTur->verticalHeader()->hide();
    layout->addWidget(DbgHorTur, 1);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&SELECIONAR"), BtnOK, BtnCancelar));
    // Stays disabled until CarregaTurmas finds at least one class.
    BtnOK->setEnabled(false);
    resize(640, 360);

    QryNiveis1 = TDmIniPeriodo::QryNiveis1(this);
    QryHorTur = TDmOpePeriodo::QryHorTur(this);
    // The model reads straight from QryHorTur, so moving the model's row also moves the query's
    // cursor. Seleciona depends on that to read fields that have no column here, such as
    // DAT_PRIAUL.
    modelo_ = new db::DataSetModel(
        *QryHorTur,
        {{QStringLiteral("CodTurma"), QStringLiteral("Turma")},
         {QStringLiteral("DiasAula"), QStringLiteral("Dias de Aula"), Qt::AlignLeft | Qt::AlignVCenter, false,
          [](const QVariant& v) { return v.isNull() ? QString() : DiasAulaParaTexto(v.toString()); }},
         {QStringLiteral("HOR_INI"), QStringLiteral("Início"), Qt::AlignLeft | Qt::AlignVCenter, false, hora},
         {QStringLiteral("HOR_FIM"), QStringLiteral("Fim"), Qt::AlignLeft | Qt::AlignVCenter, false, hora},
         {QStringLiteral("NOM_HOR"), QStringLiteral("Professor")},
         {QStringLiteral("Num_Sala"), QStringLiteral("Sala")},
         {QStringLiteral("VagasDisp"), QStringLiteral("Vagas Disp.")}},
        this);
    DbgHorTur->setModel(modelo_);
    ui::AjustaColunas(*DbgHorTur);

    // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
    // showEvent calls CarregaTurmas itself after preselecting a level.
    connect(DkcNiveis, &QComboBox::activated, this, &TFrmHorTur::CarregaTurmas);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmHorTur::Seleciona);
    // A double click counts as pressing the button, so it obeys the same enabled state.
    connect(DbgHorTur, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            Seleciona();
    });
}

TFrmHorTur::~TFrmHorTur() = default;

bool TFrmHorTur::periodoLirvane() const
{
    // Periodo is in the shown form and the session keeps the stored form, so the session value is
    // converted (mode 1) before comparing. Both sides are trimmed because padding would make equal
    // periods differ.
    return Periodo.trimmed() == ConvertePeriodo(App::instance().session().sNumPerLV, 1).trimmed();
}

// The reverse conversion (mode 0): queries are bound with the stored form of the period.
QString TFrmHorTur::periodoGuardado() const { return ConvertePeriodo(Periodo.trimmed(), 0); }

void TFrmHorTur::showEvent(QShowEvent* event)
{
    // Cleared on each showing, so that cancelling after an earlier choice does not leave the old
    // true behind.
    Selecionou = false;
    // For the Lirvane period the table is hidden, yet it is still loaded and its first row
    // selected: that hidden row supplies the level Seleciona returns.
    DbgHorTur->setVisible(!periodoLirvane());
    try {
        QryNiveis1->close();
        QryNiveis1->bind(QStringLiteral("TIP_CUR"), periodoLirvane() ? QStringLiteral("F") : QStringLiteral("R"));
        QryNiveis1->open();
        DkcNiveis->carrega(*QryNiveis1);
        // Without an incoming level nothing is preselected and the class list waits for the user
        // to pick one.
        if (!SiglaNivel.trimmed().isEmpty()) {
            auto& dm = TDmIniPeriodo::instance();
            // The level text is looked up by course and level number first, and SiglaNivel serves
            // when that gives nothing. If findText does not find the text it returns -1, which
            // leaves the combo with no current item.
            const QString sigla = FiltraSiglaNivel(*QryNiveis1, dm.FiltroCodCur, dm.FiltroNumNiv, CodCurso, NumNivel);
            DkcNiveis->setCurrentIndex(DkcNiveis->findText(sigla.isEmpty() ? SiglaNivel.trimmed() : sigla));
            CarregaTurmas();
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

void TFrmHorTur::CarregaTurmas()
{
    ui::WaitCursor espera;
    // The query is closed before binding and stays closed when no level is chosen. The code below
    // therefore tests isOpen before isEmpty.
    QryHorTur->close();
    if (DkcNiveis->temNivel()) {
        QryHorTur->bind(QStringLiteral("NUM_PER"), periodoGuardado());
        QryHorTur->bind(QStringLiteral("COD_CUR"), DkcNiveis->codCur());
        QryHorTur->bind(QStringLiteral("NUM_NIV"), DkcNiveis->numNiv());
        QryHorTur->open();
    }
    const bool temLinhas = QryHorTur->isOpen() && !QryHorTur->isEmpty();
    BtnOK->setEnabled(temLinhas);
    // Preselecting the first row lets the button work without a click in the table, which is
    // essential while the table is hidden.
    if (temLinhas)
        DbgHorTur->selectRow(0);
}

void TFrmHorTur::Seleciona()
{
    // Brings the query's cursor to the row selected in the table, because the values below are
    // read from the query and not from the view.
    const QModelIndex atual = DbgHorTur->currentIndex();
    if (atual.isValid())
        modelo_->moveTo(atual.row());
    if (!QryHorTur->isOpen() || QryHorTur->isEmpty())
        return;
    // Only course types "R" and "F" accept enrolment. Other types get a message and the dialog
    // stays open for another choice.
    const QString tipo = QryHorTur->text(QStringLiteral("TIP_CUR")).trimmed();
    if (tipo != QLatin1String("R") && tipo != QLatin1String("F")) {
        ui::Prompts::information(QStringLiteral("Não é possível fazer matrícula para cursos de revisão ou atividade extra."));
        return;
    }
    // The values must be copied before accept or reject, since both end in done, which closes the
    // query.
    CodCursoEsc = QryHorTur->value(QStringLiteral("COD_CUR")).toInt();
    NumNivelEsc = QryHorTur->value(QStringLiteral("NUM_NIV")).toInt();
    NumTurmaEsc = QryHorTur->value(QStringLiteral("NUM_TUR")).toInt();
    DataInicio = QryHorTur->text(QStringLiteral("DAT_PRIAUL"));
    const QString sigla = QryHorTur->text(QStringLiteral("SGL_NIV"));
    // With level text "B2" and class 3 this gives "B2.3"; for the Lirvane period it is just "B2".
    DescTurma = periodoLirvane() ? sigla : sigla + '.' + QString::number(NumTurmaEsc);
    VagasDisp = QryHorTur->value(QStringLiteral("NUM_VAGDSP")).toInt();
    // SiglaNivel is both input and output: the caller's level is replaced by the chosen one.
    SiglaNivel = sigla;
    Selecionou = true;
    if (Modo != QLatin1String("CR")) {
        accept();
        return;
    }
    // A refused or unconfirmed move closes the dialog with reject. The Esc fields already hold the
    // chosen row by then, so Selecionou has to be checked before using them.
    Selecionou = ConfirmaMudanca();
    if (Selecionou)
        accept();
    else
        reject();
}

bool TFrmHorTur::ConfirmaMudanca()
{
    // The checks run in order: the enrolment's state, then whether the target differs from the
    // origin, then the user's confirmation. The first failure ends the method.
    const bool lirvane = periodoLirvane();
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT FLG_MAT FROM TBMATRICULA WHERE NUM_PER = :NUM_PER AND COD_CUR = :COD_CUR "
                               "AND NUM_NIV = :NUM_NIV AND NUM_TUR = :NUM_TUR AND COD_ALU = :COD_ALU"));
    q.bind("NUM_PER", periodoGuardado()).bind("COD_CUR", CodCurso).bind("NUM_NIV", NumNivel);
    q.bind("NUM_TUR", NumTurma).bind("COD_ALU", CodAluno).exec();
    // A missing enrolment gives an empty state, which fails the test below like a state outside
    // the list.
    const QString situacao = q.first() ? q.value(0).asString().trimmed() : QString();
    const bool gravada = EstadoEscolha == QLatin1String("F");
    // The state of the written enrolment matters unless the bar's choice is still "A"; such a
    // choice passes whatever the table holds.
    if (!QStringList{"MP", "MD", "PM"}.contains(situacao) && EstadoEscolha != QLatin1String("A")) {
        ui::Prompts::error(lirvane ? QStringLiteral("ATENÇÃO ! Só é possível transferir de nível alunos matriculados ou pré-matriculados.")
                                   : QStringLiteral("ATENÇÃO ! Só é possível transferir de turma alunos matriculados ou pré-matriculados."));
        return false;
    }
    const bool mesmoCurso = CodCursoEsc == CodCurso;
    // The class number is ignored for the Lirvane period. Going from course 2, level 5, class 1 to
    // class 3 of the same level is the same place there, but a valid move elsewhere.
    const bool mesmo = lirvane ? mesmoCurso && NumNivelEsc == NumNivel
                               : mesmoCurso && NumNivelEsc == NumNivel && NumTurmaEsc == NumTurma;
    const QString verbo = gravada ? QStringLiteral("transferir") : QStringLiteral("mudar");
    if (mesmo) {
        ui::Prompts::error(lirvane ? QStringLiteral("ATENÇÃO ! Não é possível %1 o aluno para o mesmo nível").arg(verbo)
                                   : QStringLiteral("ATENÇÃO ! Não é possível %1 o aluno para a mesma turma").arg(verbo));
        return false;
    }
    // Set once the move has passed the checks. For the Lirvane period it compares the course
    // alone; the level is known to differ there, because an equal course and level was refused
    // above.
    MesmoNivel = lirvane ? mesmoCurso : mesmoCurso && NumNivelEsc == NumNivel;
    const QString deseja = gravada ? QStringLiteral("Transferir") : QStringLiteral("mudar");
    // The three texts go into a single arg call, which replaces them in one pass, so a percent
    // sign inside a class text is not taken for a placeholder.
    return ui::Prompts::confirm(
        lirvane ? QStringLiteral("ATENÇÃO ! Deseja %1 o aluno do Nível %2 para o Nível %3 ?").arg(deseja, TurmaAtual, DescTurma)
                : QStringLiteral("ATENÇÃO ! Deseja %1 o aluno da Turma %2 para a Turma %3 ?").arg(deseja, TurmaAtual, DescTurma));
}

// Accept, reject and closing the window all pass through here, so the queries are released on each
// way out and showEvent opens the levels afresh.
void TFrmHorTur::done(int resultado)
{
    QryHorTur->close();
    QryNiveis1->close();
    QDialog::done(resultado);
}
