/*
 * Enters or changes one test candidate in TbCCT. The caller sets Operacao (0 includes, other
 * values change), NumPer, Periodo and, for a change, Data before showing the dialog. showEvent
 * then loads the levels for the kind of course and, for a change, the record itself. BtnOKClick
 * validates, writes and accepts only after a successful write, leaving the name and level in
 * NomeAluno and SiglaNivel for the caller.
 */
#include "enrolment/frontdesk/TFrmCadCCT.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Text that is not a valid date becomes a typed null, so an unfilled delivery date is stored as
// NULL.
QVariant dataOuNula(const QString& texto)
{
    const QDate d = LeData(texto);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

}  // namespace

TFrmCadCCT::TFrmCadCCT(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("CADASTRO CCT"));
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EdtPeriodo = CampoTexto(this, "EdtPeriodo", 8, false);
    EdtPeriodo->setEnabled(false);
    f->addRow(QStringLiteral("Período/Curso"), EdtPeriodo);
    wwDclDatTeste = new CampoData(this);
    wwDclDatTeste->setObjectName(QStringLiteral("wwDclDatTeste"));
    f->addRow(QStringLiteral("Data do Teste"), wwDclDatTeste);
    MskHorTeste = new QLineEdit(this);
    MskHorTeste->setObjectName(QStringLiteral("MskHorTeste"));
    MskHorTeste->setInputMask(QStringLiteral("99:99;_"));
    f->addRow(QStringLiteral("Hora"), MskHorTeste);
    EdtNomAluno = CampoTexto(this, "EdtNomAluno", 50, true);
    f->addRow(QStringLiteral("Nome Completo do Aluno"), EdtNomAluno);
    EdtTelEmail = CampoTexto(this, "EdtTelEmail", 25, false);
    f->addRow(QStringLiteral("Telefone ou E-mail"), EdtTelEmail);
    auto* GrbFlgFez = new QGroupBox(this);
    GrbFlgFez->setObjectName(QStringLiteral("GrbFlgFez"));
    auto* fez = new QHBoxLayout(GrbFlgFez);
    RbtFez = new QRadioButton(QStringLiteral("Fez"), GrbFlgFez);
    RbtFez->setObjectName(QStringLiteral("RbtFez"));
    RbtVaiFazer = new QRadioButton(QStringLiteral("VaiFazer"), GrbFlgFez);
    RbtVaiFazer->setObjectName(QStringLiteral("RbtVaiFazer"));
    RbtVaiFazer->setChecked(true);
    fez->addWidget(RbtFez);
    fez->addWidget(RbtVaiFazer);
    f->addRow(GrbFlgFez);
    wwDlcProfessor = CampoTexto(this, "wwDlcProfessor", 50, true);
    QAction* pesquisa = wwDlcProfessor->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                  QLineEdit::TrailingPosition);
    pesquisa->setObjectName(QStringLiteral("ActPesquisaProfessor"));
    connect(pesquisa, &QAction::triggered, this, &TFrmCadCCT::wwDlcProfessorCustomDlg);
    f->addRow(QStringLiteral("Correção Nome Prof. / Secretário"), wwDlcProfessor);
    wwDclDatEnt = new CampoData(this);
    wwDclDatEnt->setObjectName(QStringLiteral("wwDclDatEnt"));
    f->addRow(QStringLiteral("Entregue em"), wwDclDatEnt);
    LblClass = new QLabel(QStringLiteral("Classificado para"), this);
    LblClass->setObjectName(QStringLiteral("LblClass"));
    DkcNiveis = new TDkcNiveis(this);
    f->addRow(LblClass, DkcNiveis);
    EdtTipTst = CampoTexto(this, "EdtTipTst", 25, true);
    f->addRow(QStringLiteral("Tipo do Teste"), EdtTipTst);
    EdtNotTst = CampoTexto(this, "EdtNotTst", 25, false);
    f->addRow(QStringLiteral("Nota do Teste"), EdtNotTst);
    layout->addLayout(f);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    BtnOK->setToolTip(QStringLiteral("Confirma Inclusão /Alteração do Aluno corrente"));
    BtnCancelar->setToolTip(QStringLiteral("Cancelar Inclusão/Alteração do Aluno corrente"));

    // Only created here; the course type it filters by is known when showEvent runs, so it is
    // bound and opened there.
    QryNiveis1 = TDmIniPeriodo::QryNiveis1(this);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmCadCCT::BtnOKClick);
}

void TFrmCadCCT::showEvent(QShowEvent* event)
{
    LblClass->setText(lirvane() ? QStringLiteral("Níveis LV") : QStringLiteral("Classificado para"));
    EdtPeriodo->setText(Periodo);
    try {
        QryNiveis1->close();
        // \"F\" selects the Lirvane levels and \"R\" the regular ones. The query is closed first
        // because the dialog may be shown more than once.
        QryNiveis1->bind(QStringLiteral("TIP_CUR"), lirvane() ? QStringLiteral("F") : QStringLiteral("R"));
        QryNiveis1->open();
        // The levels must be in the combo before CarregaRegistro runs, as it looks for the
        // record's level among the items.
        DkcNiveis->carrega(*QryNiveis1);
        if (Operacao == 0) {
            EdtNomAluno->setFocus();
        } else if (!CarregaRegistro()) {
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            // Queued because the dialog is still being shown at this point; it is dismissed once
            // control is back in the event loop.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

// Fills the fields from the row identified by NumPer and Data, and returns false, with the fields
// untouched, when there is none. Database errors are left to showEvent to catch.
bool TFrmCadCCT::CarregaRegistro()
{
    db::Query q(conexao(), QStringLiteral("SELECT Dat_Tst, Hor_Tst, Nom_Alu, Cod_Cur, Num_Niv, Tel_Email, Flg_Fez, Dat_Ent, "
                                          "Nom_ProSec, Tip_Tst, Not_Tst FROM TbCCT WHERE Num_Per = :p AND Dat = :d"));
    q.bind("p", NumPer).bind("d", Data).exec();
    if (!q.first())
        return false;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    wwDclDatTeste->setText(q.value(0).isNull() ? QString() : q.value(0).asDate().toString(formato));
    MskHorTeste->setText(q.value(1).isNull() ? QString() : q.value(1).variant().toTime().toString(QStringLiteral("HH:mm")));
    EdtNomAluno->setText(q.value(2).asString());
    // Each item carries a pair of course and level codes, and both must match: a record with
    // course 3 and level 2 does not select the item for course 4, level 2. Without a match the
    // combo keeps its current selection.
    for (int i = 0; i < DkcNiveis->count(); ++i)
        if (DkcNiveis->itemData(i).toList() == QVariantList{q.value(3).asInt(), q.value(4).asInt()})
            DkcNiveis->setCurrentIndex(i);
    EdtTelEmail->setText(q.value(5).asString());
    (q.value(6).asString() == QLatin1String("S") ? RbtFez : RbtVaiFazer)->setChecked(true);
    wwDclDatEnt->setText(q.value(7).isNull() ? QString() : q.value(7).asDate().toString(formato));
    wwDlcProfessor->setText(q.value(8).asString());
    EdtTipTst->setText(q.value(9).asString());
    // A null grade leaves the field empty, so it is not mistaken for a grade of zero.
    if (!q.value(10).isNull())
        EdtNotTst->setText(db::formatNumber(q.value(10).asFloat(), QStringLiteral("0.00")));
    return true;
}

void TFrmCadCCT::wwDlcProfessorCustomDlg()
{
    // The field changes only when the search returns a professor; otherwise the text already there
    // stays.
    if (const auto professor = TFrmConPro::EscolheProfessor(this))
        wwDlcProfessor->setText(professor->NomHor);
}

// Stops at the first field that fails, so the user gets one message at a time. The delivery date
// and the grade are optional and are checked only when filled in.
bool TFrmCadCCT::ValidaCampos()
{
    if (!ValidaData(wwDclDatTeste) || !ValidaHora(MskHorTeste))
        return false;
    if (!wwDclDatEnt->text().trimmed().isEmpty() && !DataVazia(wwDclDatEnt->text())) {
        if (!ValidaData(wwDclDatEnt))
            return false;
        // Delivery on the day of the test is accepted: for a test on 10/05, a delivery on 10/05
        // passes and one on 09/05 is refused.
        if (LeData(wwDclDatEnt->text()) < LeData(wwDclDatTeste->text())) {
            ui::Prompts::error(QStringLiteral("Data de Entrega menor que a data do teste"));
            wwDclDatEnt->setFocus();
            return false;
        }
    }
    return EdtNotTst->text().trimmed().isEmpty() || ValidaReal(EdtNotTst, QStringLiteral("Nota inválida !"));
}

void TFrmCadCCT::BtnOKClick()
{
    if (!ValidaCampos())
        return;
    // Both statements use the same parameter names, so one set of binds serves them. On inclusion
    // the database stamps Dat itself, to the whole second; RETURNING brings it back and, on a
    // change, also tells whether a row was found.
    const QString sql = Operacao == 0
        ? QStringLiteral("INSERT INTO TbCCT (Num_Per, Dat, Dat_Tst, Hor_Tst, Nom_Alu, Cod_Cur, Num_Niv, Tel_Email, Flg_Fez, "
                         "Dat_Ent, Nom_ProSec, Tip_Tst, Not_Tst) VALUES (:Num_Per, LOCALTIMESTAMP(0), :Dat_Tst, :Hor_Tst, "
                         ":Nom_Alu, :Cod_Cur, :Num_Niv, :Tel_Email, :Flg_Fez, :Dat_Ent, :Nom_ProSec, :Tip_Tst, :Not_Tst) "
                         "RETURNING Dat")
        : QStringLiteral("UPDATE TbCCT SET Dat_Tst = :Dat_Tst, Hor_Tst = :Hor_Tst, Nom_Alu = :Nom_Alu, Cod_Cur = :Cod_Cur, "
                         "Num_Niv = :Num_Niv, Tel_Email = :Tel_Email, Flg_Fez = :Flg_Fez, Dat_Ent = :Dat_Ent, "
                         "Nom_ProSec = :Nom_ProSec, Tip_Tst = :Tip_Tst, Not_Tst = :Not_Tst "
                         "WHERE Num_Per = :Num_Per AND Dat = :Dat RETURNING Dat");
    const bool comNivel = DkcNiveis->temNivel();
    try {
        db::Query q(conexao(), sql);
        q.bind("Num_Per", NumPer).bind("Dat_Tst", LeData(wwDclDatTeste->text()));
        q.bind("Hor_Tst", QTime::fromString(MskHorTeste->text(), QStringLiteral("HH:mm")));
        q.bind("Nom_Alu", EdtNomAluno->text().trimmed());
        // Course and level are written together or both as NULL, so a candidate not yet classified
        // never holds half of the pair.
        q.bind("Cod_Cur", comNivel ? QVariant(DkcNiveis->codCur()) : QVariant(QMetaType::fromType<int>()));
        q.bind("Num_Niv", comNivel ? QVariant(DkcNiveis->numNiv()) : QVariant(QMetaType::fromType<int>()));
        q.bind("Tel_Email", EdtTelEmail->text().trimmed()).bind("Flg_Fez", RbtFez->isChecked() ? "S" : "N");
        q.bind("Dat_Ent", dataOuNula(wwDclDatEnt->text()));
        q.bind("Nom_ProSec", wwDlcProfessor->text().trimmed()).bind("Tip_Tst", EdtTipTst->text().trimmed());
        // An empty grade is stored as NULL rather than zero, which CarregaRegistro relies on to
        // show it as empty again.
        q.bind("Not_Tst", EdtNotTst->text().trimmed().isEmpty() ? QVariant(QMetaType::fromType<double>())
                                                                 : QVariant(TextoParaReal(EdtNotTst->text())));
        // Only the UPDATE has a :Dat parameter; the INSERT takes the time from the database.
        if (Operacao != 0)
            q.bind("Dat", Data);
        q.exec();
        // No row returned means the UPDATE matched nothing, for instance because the record was
        // deleted meanwhile. The dialog closes as rejected, so the caller does not take the
        // candidate as saved.
        if (!q.first()) {
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            reject();
            return;
        }
        Data = q.value(0).asDateTime();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // After a database error the dialog stays open with what was typed, so the user can
        // correct it and try again.
        return;
    }
    NomeAluno = EdtNomAluno->text().trimmed();
    // Left empty without a level; the list uses this to decide whether the candidate can go back
    // to the placement.
    SiglaNivel = comNivel ? DkcNiveis->currentText() : QString();
    accept();
}
