/*
 * Lets the user find one class by period, level and course type, with further filters set by the
 * caller. The type boxes decide which levels are offered: a click runs AbreNiveis, while the grid
 * changes only when a search is run. Mostra prepares the criteria without searching, MontaConsulta
 * joins the filters with AND, and CopiaLinha fills the outputs. Periodo and CodPro are both input
 * and output, so a choice overwrites what the caller had set.
 */
#include "core/kit/TFrmConTurma.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QCheckBox* tipo(QGroupBox* grupo, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, grupo);
    c->setObjectName(QLatin1String(nome));
    grupo->layout()->addWidget(c);
    return c;
}

// Drops the seconds, so 08:30:00 shows as "08:30"; a null time gives an empty cell.
QString hora(const QVariant& v) { return v.toTime().toString(QStringLiteral("HH:mm")); }

}  // namespace

TFrmConTurma::TFrmConTurma(QWidget* parent) : TFrmPesquisa(QStringLiteral("PESQUISAR TURMAS"), parent)
{
    auto* criterios = new QHBoxLayout(GbxFiltro);
    PanPeriodo = new QFrame(GbxFiltro);
    PanPeriodo->setObjectName(QStringLiteral("PanPeriodo"));
    auto* periodo = new QVBoxLayout(PanPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("Período"), PanPeriodo));
    CbxPeriodo = new QComboBox(PanPeriodo);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    periodo->addWidget(CbxPeriodo);
    criterios->addWidget(PanPeriodo);
    auto* nivel = new QVBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), GbxFiltro));
    DkcNiveis = new TDkcNiveis(GbxFiltro);
    nivel->addWidget(DkcNiveis);
    criterios->addLayout(nivel);
    GbxTiposCurso = new QGroupBox(QStringLiteral("Tipos de Curso"), GbxFiltro);
    GbxTiposCurso->setObjectName(QStringLiteral("GbxTiposCurso"));
    // The layout must exist before the boxes are created, because tipo adds each one to the
    // group's layout.
    new QHBoxLayout(GbxTiposCurso);
    ChbRegulares = tipo(GbxTiposCurso, "ChbRegulares", QStringLiteral("Regulares"));
    ChbRevisao = tipo(GbxTiposCurso, "ChbRevisao", QStringLiteral("Revisão"));
    ChbAtvExtras = tipo(GbxTiposCurso, "ChbAtvExtras", QStringLiteral("Atividades Extras"));
    criterios->addWidget(GbxTiposCurso, 1);

    // Offers active levels of active courses whose type is in :Tipos. The types travel as one
    // array literal, such as "{R,E}"; with no type checked it is "{}", which matches nothing and
    // empties the level list.
    QryNiveis9 = new db::QueryDataSet(
        App::instance().DtbRADEZE(),
        QStringLiteral("SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.ORD_SEQ FROM TBNIVEIS N "
                       "INNER JOIN TBCURSOS C ON N.COD_CUR = C.COD_CUR "
                       "WHERE N.FLG_SIT = 'A' AND C.FLG_SIT = 'A' AND C.TIP_CUR = ANY(CAST(:Tipos AS varchar[])) "
                       "ORDER BY N.ORD_SEQ"),
        this);
    // The formatters affect only what the grid displays. CopiaLinha reads the query itself, so
    // FlgDiaAul keeps the stored form and not the text shown here.
    defineGrade(QStringLiteral("DbgConTurma"),
                {{QStringLiteral("SGL_TUR"), QStringLiteral("Turma")},
                 {QStringLiteral("FLG_DIAAUL"), QStringLiteral("Dias de Aula"), Qt::AlignLeft | Qt::AlignVCenter, false,
                  [](const QVariant& v) { return DiasAulaParaTexto(v.toString()); }},
                 {QStringLiteral("HOR_INI"), QStringLiteral("Horário Início"), Qt::AlignLeft | Qt::AlignVCenter, false, hora},
                 {QStringLiteral("HOR_FIM"), QStringLiteral("Horário Fim"), Qt::AlignLeft | Qt::AlignVCenter, false, hora},
                 {QStringLiteral("NUM_SAL"), QStringLiteral("Sala")},
                 {QStringLiteral("NOM_HOR"), QStringLiteral("Professor")}});
    consulta->setObjectName(QStringLiteral("QryConsTurmas"));
    resize(700, 440);

    // The signal is clicked and not toggled, because setChecked does not emit clicked. Mostra can
    // thus set the three boxes without reloading the levels each time, and loads them once at its
    // end.
    for (QCheckBox* c : {ChbRegulares, ChbRevisao, ChbAtvExtras})
        connect(c, &QCheckBox::clicked, this, &TFrmConTurma::AbreNiveis);
}

QStringList TFrmConTurma::tiposMarcados() const
{
    QStringList tipos;
    if (ChbRegulares->isChecked())
        tipos << QStringLiteral("R");
    if (ChbRevisao->isChecked())
        tipos << QStringLiteral("V");
    if (ChbAtvExtras->isChecked())
        tipos << QStringLiteral("E");
    return tipos;
}

// Reloading leaves the combo with no level selected, so each click on a type box also drops the
// level chosen before. On a database error the message is shown and the search remains usable.
void TFrmConTurma::AbreNiveis()
{
    try {
        QryNiveis9->close();
        QryNiveis9->bind(QStringLiteral("Tipos"), QStringLiteral("{%1}").arg(tiposMarcados().join(',')));
        QryNiveis9->open();
        DkcNiveis->carrega(*QryNiveis9);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

void TFrmConTurma::Mostra()
{
    // The value 7 is a special case and not the sum of its bits: it checks Regulares alone. Other
    // values go bit by bit, so 6 checks Revisão and Atividades Extras, and 5 checks Regulares and
    // Atividades Extras.
    const bool padrao = TiposCurso == 7;
    ChbRegulares->setChecked(padrao || (TiposCurso & 1));
    ChbRevisao->setChecked(!padrao && (TiposCurso & 2));
    ChbAtvExtras->setChecked(!padrao && (TiposCurso & 4));
    GbxTiposCurso->setEnabled(!TravaTiposCurso);
    const QString atual = App::instance().session().Num_PerAtu;
    // With a PeriodoMinimo the period list is not filled here, and MontaConsulta applies the lower
    // bound as well as any period selected in the combo.
    if (PeriodoMinimo.isEmpty())
        PreenchePeriodos(atual, CbxPeriodo, 1, 2, 2);
    if (!Periodo.isEmpty()) {
        // The combo holds periods in display form, so the stored form is converted with 1 before
        // selecting; MontaConsulta converts back with 0.
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(Periodo, 1));
        PanPeriodo->setEnabled(false);
    } else {
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
    }
    AbreNiveis();
}

// Runs after a choice and after a cancel alike. CodAlu, CodIdioma, TiposCurso and TravaTiposCurso
// are not reset, so they still apply if the same dialog is shown again.
void TFrmConTurma::Fecha()
{
    QryNiveis9->close();
    FiltraData = false;
    FiltraProfessor = false;
    PeriodoMinimo.clear();
}

std::optional<TFrmPesquisa::Consulta> TFrmConTurma::MontaConsulta()
{
    const QStringList tipos = tiposMarcados();
    // Without a type there is nothing to search. Procura returns at once on an empty result,
    // before its own close, so the query is closed here to keep the previous classes from staying
    // listed.
    if (tipos.isEmpty()) {
        consulta->close();
        return std::nullopt;
    }
    Consulta c;
    // The LEFT JOIN keeps classes that have no teacher; CopiaLinha then yields CodPro 0. SGL_TUR
    // joins level and number with a dot: level "B1" and class 3 give "B1.3".
    c.sql = QStringLiteral(
        "SELECT T.NUM_PER, T.COD_CUR, T.NUM_NIV, N.SGL_NIV, T.NUM_TUR, T.HOR_INI, T.HOR_FIM, T.NUM_SAL, P.NOM_HOR, "
        "N.ORD_SEQ, T.FLG_DIAAUL, T.COD_PRO, N.SGL_NIV || '.' || T.NUM_TUR AS SGL_TUR "
        "FROM TBTURMAS T INNER JOIN TBNIVEIS N ON T.COD_CUR = N.COD_CUR AND T.NUM_NIV = N.NUM_NIV "
        "INNER JOIN TBCURSOS C ON T.COD_CUR = C.COD_CUR "
        "LEFT JOIN TBPROFESSOR P ON T.COD_PRO = P.COD_PRO "
        "WHERE C.TIP_CUR = ANY(CAST(:Tipos AS varchar[]))");
    c.bind(QStringLiteral("Tipos"), QStringLiteral("{%1}").arg(tipos.join(',')));
    // Keeps classes whose last lesson is on or after the date and which were not cancelled before
    // it. A null DAT_CAN is replaced by the date plus 31 days, which always passes: for 10 March
    // it becomes 10 April.
    if (FiltraData) {
        c.sql += QStringLiteral(" AND T.DAT_ULTAUL >= :Dat_Ini AND COALESCE(T.DAT_CAN, CAST(:Dat_Ini AS date) + 31) >= :Dat_Ini");
        c.bind(QStringLiteral("Dat_Ini"), DataInicio);
    }
    if (FiltraProfessor) {
        c.sql += QStringLiteral(" AND T.COD_PRO = :Cod_Pro");
        c.bind(QStringLiteral("Cod_Pro"), CodPro);
    }
    // EXISTS only tests for an enrolment, so a class is listed once even if several enrolment rows
    // match. A CodAlu of 0 means no student filter.
    if (CodAlu > 0) {
        c.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TBMATRICULA M WHERE M.NUM_PER = T.NUM_PER AND "
                                "M.COD_CUR = T.COD_CUR AND M.NUM_NIV = T.NUM_NIV AND M.NUM_TUR = T.NUM_TUR AND M.COD_ALU = :Cod_Alu)");
        c.bind(QStringLiteral("Cod_Alu"), CodAlu);
    }
    if (CbxPeriodo->currentIndex() >= 0) {
        c.sql += QStringLiteral(" AND T.NUM_PER = :Num_Per");
        c.bind(QStringLiteral("Num_Per"), ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0));
    }
    if (DkcNiveis->temNivel()) {
        c.sql += QStringLiteral(" AND T.COD_CUR = :Cod_Cur AND T.NUM_NIV = :Num_Niv");
        c.bind(QStringLiteral("Cod_Cur"), DkcNiveis->codCur());
        c.bind(QStringLiteral("Num_Niv"), DkcNiveis->numNiv());
    }
    // The comparison is strict, so classes of the minimum period itself are left out.
    if (!PeriodoMinimo.isEmpty()) {
        c.sql += QStringLiteral(" AND T.NUM_PER > :Per_Min");
        c.bind(QStringLiteral("Per_Min"), PeriodoMinimo);
    }
    if (!CodIdioma.isEmpty()) {
        c.sql += QStringLiteral(" AND C.COD_IDI = :Cod_Idi");
        c.bind(QStringLiteral("Cod_Idi"), CodIdioma);
    }
    c.sql += QStringLiteral(" ORDER BY N.ORD_SEQ, T.NUM_TUR");
    return c;
}

void TFrmConTurma::CopiaLinha()
{
    Periodo = consulta->text(QStringLiteral("NUM_PER"));
    CodCur = consulta->value(QStringLiteral("COD_CUR")).toInt();
    NumNiv = consulta->value(QStringLiteral("NUM_NIV")).toInt();
    NumTur = consulta->value(QStringLiteral("NUM_TUR")).toInt();
    SglNiv = consulta->text(QStringLiteral("SGL_NIV"));
    SglTur = consulta->text(QStringLiteral("SGL_TUR"));
    NomHor = consulta->text(QStringLiteral("NOM_HOR"));
    HorIni = consulta->value(QStringLiteral("HOR_INI")).toTime();
    HorFim = consulta->value(QStringLiteral("HOR_FIM")).toTime();
    NumSal = consulta->text(QStringLiteral("NUM_SAL"));
    FlgDiaAul = consulta->text(QStringLiteral("FLG_DIAAUL"));
    CodPro = consulta->value(QStringLiteral("COD_PRO")).toInt();
}
