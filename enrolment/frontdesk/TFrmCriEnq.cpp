/*
 * Asks whether a placement follows the criterion or was requested, and carries out the placement
 * when a table asked. The input comes from EdtNivel, Chamador, NivelLV and Turno, so the caller
 * sets them before the user confirms. Confirming runs Enquadra only while Chamador and the
 * information service both exist; it looks up the level, fills TFrmAtdInf, closes the table and
 * the bar, and logs the attendance. Without a Chamador the dialog just accepts, and the asker
 * reads PorSolicitacao afterwards.
 */
#include "enrolment/frontdesk/TFrmCriEnq.h"

#include "core/data/Datas.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmCriEnq::TFrmCriEnq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCriEnq"));
    setWindowTitle(QStringLiteral("CRITÉRIO DE ENQUADRAMENTO"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdtNivel = new QLineEdit(this);
    EdtNivel->setObjectName(QStringLiteral("EdtNivel"));
    EdtNivel->setReadOnly(true);
    campos->addRow(QStringLiteral("Nível escolhido"), EdtNivel);
    layout->addLayout(campos);
    RbtEnqPELX = new QRadioButton(QStringLiteral("Enquadramento conforme critério do PELX"), this);
    RbtEnqPELX->setObjectName(QStringLiteral("RbtEnqPELX"));
    RbtEnqSol = new QRadioButton(QStringLiteral("Enquadramento por solicitação"), this);
    RbtEnqSol->setObjectName(QStringLiteral("RbtEnqSol"));
    layout->addWidget(RbtEnqPELX);
    layout->addWidget(RbtEnqSol);
    auto* operador = new QFormLayout;
    EdtOperador = new QLineEdit(this);
    EdtOperador->setObjectName(QStringLiteral("EdtOperador"));
    EdtOperador->setReadOnly(true);
    operador->addRow(QStringLiteral("Operador"), EdtOperador);
    layout->addLayout(operador);
    // BtnRetBI and BtnCancelar have no value before this call fills them, so the connections that
    // use BtnRetBI have to come after it.
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR "), BtnRetBI, BtnCancelar,
                                           QStringLiteral("BtnRetBI")));

    for (QLineEdit* e : {EdtNivel, EdtOperador})
        IndentaAoMudar(e);
    // toggled also fires when code changes a radio button, so the confirm button follows
    // programmatic changes as well as clicks.
    for (QRadioButton* r : {RbtEnqPELX, RbtEnqSol})
        connect(r, &QRadioButton::toggled, this, [this] { BtnRetBI->setEnabled(RbtEnqPELX->isChecked() || RbtEnqSol->isChecked()); });
    connect(BtnRetBI, &QPushButton::clicked, this, &TFrmCriEnq::BtnRetBIClick);
}

void TFrmCriEnq::DefineNivel(const QString& sigla) { EdtNivel->setText(sigla); }

bool TFrmCriEnq::PorSolicitacao() const { return RbtEnqSol->isChecked(); }

void TFrmCriEnq::showEvent(QShowEvent* event)
{
    // Neither criterion is taken for granted.
    for (QRadioButton* r : {RbtEnqPELX, RbtEnqSol}) {
        // Both radio buttons share a parent and are therefore exclusive, and Qt refuses to uncheck
        // the checked one of an exclusive set. Exclusivity is lifted for the reset and then
        // restored.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // Set explicitly because no toggled signal comes when both buttons were already unchecked, as
    // on the first showing.
    BtnRetBI->setEnabled(false);
    EdtOperador->setText(App::instance().session().Nom_Usu);
    QDialog::showEvent(event);
}

void TFrmCriEnq::BtnRetBIClick()
{
    if (!RbtEnqPELX->isChecked() && !RbtEnqSol->isChecked())
        return;
    // Chamador is a QPointer, so it also reads as null once the table that asked has been
    // destroyed.
    if (Chamador && TFrmAtdInf::FrmAtdInf)
        Enquadra();
    accept();
}

void TFrmCriEnq::Enquadra()
{
    TFrmAtdInf& atd = *TFrmAtdInf::FrmAtdInf;
    const QString nivel = EdtNivel->text().trimmed();
    std::pair<int, int> codigos{0, 0};
    QString inicio;
    bool semTurmas = false;
    try {
        // The lookups fill locals first. A database error therefore returns before the start date,
        // class, level or origin flags of the information service are touched.
        codigos = ObtemCursoNivel(nivel);
        if (!NivelLV) {
            db::Query q(App::instance().DtbRADEZE(),
                        QStringLiteral("SELECT MIN(DAT_PRIAUL) AS DAT_INIAUL FROM TBTURMAS WHERE NUM_PER = :NUM_PER "
                                       "AND COD_CUR = :COD_CUR AND NUM_NIV = :NUM_NIV"));
            atd.MarcaCursoRegular();
            q.bind("NUM_PER", atd.PeriodoGuardado()).bind("COD_CUR", codigos.first).bind("NUM_NIV", codigos.second).exec();
            // MIN without GROUP BY yields one row even when no class matches, and its value is
            // then null. The null test is what detects a level without classes; inicio stays empty
            // in that case.
            semTurmas = !q.first() || q.value(0).isNull();
            if (!semTurmas)
                inicio = q.value(0).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (NivelLV) {
        atd.DefineDataInicio(QString());
        atd.TurnoInteresse.clear();
        atd.CodCurso = codigos.first;
        atd.NumNivel = codigos.second;
        atd.NumTurma = 1;
        // The Lirvane class is always number 1, so its name is the level plus that number: a level
        // of "E-LV 1" gives "E-LV 1.1".
        atd.DefineTurma(nivel + QStringLiteral(".1"));
        atd.MarcaCursoLirvane();
    } else {
        atd.DefineDataInicio(inicio);
        if (semTurmas)
            ui::Prompts::warning(QStringLiteral("ATENÇÃO ! Não existem turmas cadastradas para este nível."));
        // A regular level leaves the class blank here; only the earliest first lesson among its
        // classes is passed on, as the start date.
        atd.DefineTurma(QString());
        atd.TurnoInteresse = Turno;
    }
    atd.DefineNivel(nivel);
    // Each confirmation states the origin afresh, so an earlier request does not cling to a later placement.
    atd.FlgCAA = PorSolicitacao() ? QStringLiteral("S") : QStringLiteral("N");
    atd.FlgOriCAA = PorSolicitacao() ? QStringLiteral("E") : QString();
    TFrmEnquadra& barra = atd.Enquadra();
    Chamador->close();
    // Closing the visible bar goes through its done, which also retitles its parent window. The
    // bar is only hidden, so its student name can still be read for the log entry below.
    barra.close();
    GravaLogAtendimento(atd.PeriodoGuardado(), codigos.first, codigos.second, barra.NomeEstudante());
}

// Catches its own database errors: a failed log entry is shown to the user but does not undo the
// placement already written. The unit and the user come from the session, the rest from the
// caller.
void TFrmCriEnq::GravaLogAtendimento(const QString& numPer, int codCur, int numNiv, const QString& nomInt)
{
    const SessionState& s = App::instance().session();
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    QStringLiteral("INSERT INTO TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Cod_Usu, Nom_Int) "
                                   "VALUES (:Sgl_Uni, :Num_Per, :Cod_Cur, :Num_Niv, :Cod_Usu, :Nom_Int)"));
        q.bind("Sgl_Uni", s.Sgl_Uni).bind("Num_Per", numPer).bind("Cod_Cur", codCur).bind("Num_Niv", numNiv);
        q.bind("Cod_Usu", s.Cod_Usu).bind("Nom_Int", nomInt.trimmed()).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}
