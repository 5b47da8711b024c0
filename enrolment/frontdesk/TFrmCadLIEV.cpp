/*
 * Adds or changes one entry of TbLIEV. The public fields are set beforehand, and the enabled state
 * of the class and shift boxes decides what gets filled in and what is required. showEvent fills
 * the lists before it loads a row or applies the initial values, because both pick entries by
 * searching those lists. Choosing a class copies its days into the check boxes and locks them. OK
 * checks the fields, settles the postal code and calls grava, which writes the row and puts its
 * moment back into Data. Stored period and moment together find a row again.
 */
#include "enrolment/frontdesk/TFrmCadLIEV.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stands for "no postal code". NormalizaCEP puts it into the field itself, so grava can save the
// field's text as it is.
const QString kCepVazio = QStringLiteral("00000-000");

// Blank text becomes a null that keeps the string type, so optional columns hold NULL rather than
// spaces. Other text loses its outer blanks: " RUA A " is saved as "RUA A".
QVariant textoOuNulo(const QString& t)
{
    return t.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t.trimmed());
}

}  // namespace

// Builds the controls and their connections only. The lists stay empty here because their contents
// depend on the period, course and level, which are set after construction.
TFrmCadLIEV::TFrmCadLIEV(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("CADASTRO LIEV"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    EdtPeriodo = CampoTexto(this, "EdtPeriodo", 8, false);
    EdtPeriodo->setEnabled(false);
    EdtNomAluno = CampoTexto(this, "EdtNomAluno", 50, true);
    EdtTelEmail = CampoTexto(this, "EdtTelEmail", 35, false);
    EdtDatUltCon = CampoTexto(this, "EdtDatUltCon", 10, false);
    EdtDatUltCon->setEnabled(false);
    EdtEnd = CampoTexto(this, "EdtEnd", 40, true);
    EdtBai = CampoTexto(this, "EdtBai", 20, true);
    EdtCid = CampoTexto(this, "EdtCid", 20, true);
    DkcUF = new QComboBox(this);
    DkcUF->setObjectName(QStringLiteral("DkcUF"));
    MskCEP = new QLineEdit(this);
    MskCEP->setObjectName(QStringLiteral("MskCEP"));
    // The mask's hyphen is part of the text even when no digit is typed, so an untouched field
    // reads "-" and not "". NormalizaCEP relies on this.
    MskCEP->setInputMask(QStringLiteral("00000-000;_"));
    LblTurma = rotulo(QStringLiteral("Turma de Preferência"));
    LblTurma->setObjectName(QStringLiteral("LblTurma"));
    DkcTurmas = new QComboBox(this);
    DkcTurmas->setObjectName(QStringLiteral("DkcTurmas"));
    MemRstCon = new QPlainTextEdit(this);
    MemRstCon->setObjectName(QStringLiteral("MemRstCon"));
    EdtNomUsu = CampoTexto(this, "EdtNomUsu", 30, false);
    EdtNomUsu->setEnabled(false);
    DkcPlanoPagto = new QComboBox(this);
    DkcPlanoPagto->setObjectName(QStringLiteral("DkcPlanoPagto"));
    LblTurno = rotulo(QStringLiteral("Turno"));
    LblTurno->setObjectName(QStringLiteral("LblTurno"));
    CbxTurno = new QComboBox(this);
    CbxTurno->setObjectName(QStringLiteral("CbxTurno"));
    g->addWidget(rotulo(QStringLiteral("Período/Curso")), 0, 0);
    g->addWidget(EdtPeriodo, 1, 0);
    g->addWidget(rotulo(QStringLiteral("Nome Completo do Aluno")), 0, 1);
    g->addWidget(EdtNomAluno, 1, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Telefone ou E-mail")), 0, 3);
    g->addWidget(EdtTelEmail, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Data do Último Contato")), 0, 4);
    g->addWidget(EdtDatUltCon, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Endereço")), 2, 0);
    g->addWidget(EdtEnd, 3, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Bairro")), 2, 2);
    g->addWidget(EdtBai, 3, 2);
    g->addWidget(rotulo(QStringLiteral("Cidade")), 2, 3);
    g->addWidget(EdtCid, 3, 3);
    g->addWidget(rotulo(QStringLiteral("UF")), 2, 4);
    g->addWidget(DkcUF, 3, 4);
    g->addWidget(rotulo(QStringLiteral("CEP")), 2, 5);
    g->addWidget(MskCEP, 3, 5);
    g->addWidget(LblTurma, 4, 0);
    g->addWidget(DkcTurmas, 5, 0);
    g->addWidget(rotulo(QStringLiteral("Plano de Pagto ")), 4, 1);
    g->addWidget(DkcPlanoPagto, 5, 1);
    g->addWidget(LblTurno, 4, 2);
    g->addWidget(CbxTurno, 5, 2);
    g->addWidget(rotulo(QStringLiteral("Último Contato Feito por")), 4, 3);
    g->addWidget(EdtNomUsu, 5, 3);
    layout->addLayout(g);
    GrbDias = new QGroupBox(QStringLiteral("Dias de Aula"), this);
    GrbDias->setObjectName(QStringLiteral("GrbDias"));
    auto* dias = new QHBoxLayout(GrbDias);
    // The order is part of the stored format: the position in dias_ plus one is the day's digit,
    // so Dom is 1 and Sab is 7. Reordering the names would change the meaning of the saved days.
    const QStringList nomes{"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    for (const QString& n : nomes) {
        auto* c = new QCheckBox(n.toUpper(), GrbDias);
        c->setObjectName(QStringLiteral("Chb") + n);
        dias->addWidget(c);
        dias_ << c;
    }
    layout->addWidget(GrbDias);
    layout->addWidget(rotulo(QStringLiteral("Resultado do Contato")));
    layout->addWidget(MemRstCon, 1);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    resize(760, 420);

    // This signal comes only from a choice made by the user. Code that selects a class with
    // setCurrentIndex has to call DkcTurmasClick itself if the days are to follow.
    connect(DkcTurmas, &QComboBox::activated, this, &TFrmCadLIEV::DkcTurmasClick);
    // Editing the result counts as a new contact and moves its date to the server's current day.
    // carregando_ keeps the text put in by showEvent from counting as one.
    connect(MemRstCon, &QPlainTextEdit::textChanged, this, [this] {
        if (!carregando_)
            EdtDatUltCon->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    });
    connect(MskCEP, &QLineEdit::editingFinished, this, &TFrmCadLIEV::NormalizaCEP);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmCadLIEV::BtnOKClick);
}

// A period beginning with '9' is treated exactly like "LV": no days of the week, and a level
// instead of a class in the messages.
bool TFrmCadLIEV::Lirvane() const { return Periodo == QLatin1String("LV") || Periodo.startsWith('9'); }

// Gives the period as the tables hold it. Every query here that filters or writes Num_Per must use
// this value and not the shown Periodo.
QString TFrmCadLIEV::periodoGuardado() const
{
    return Lirvane() ? App::instance().session().sNumPerLV : ConvertePeriodo(Periodo.trimmed(), 0);
}

// Lists the classes of the period, course and level that have no cancellation date. Outside LV the
// label joins level and class number, so level "X" with class 3 shows as "X.3"; in LV it is the
// level alone.
void TFrmCadLIEV::CarregaTurmas()
{
    DkcTurmas->clear();
    db::Query q(conexao(), QStringLiteral(
        "SELECT CASE WHEN T.NUM_PER = :NumPerLV THEN N.SGL_NIV ELSE N.SGL_NIV || '.' || T.NUM_TUR END AS SGL_TUR, "
        "T.NUM_TUR, T.FLG_DIAAUL FROM TBTURMAS T JOIN TBNIVEIS N ON N.COD_CUR = T.COD_CUR AND N.NUM_NIV = T.NUM_NIV "
        "WHERE T.NUM_PER = :NUM_PER AND T.COD_CUR = :COD_CUR AND T.NUM_NIV = :NUM_NIV AND T.DAT_CAN IS NULL "
        "ORDER BY T.NUM_TUR"));
    q.bind("NumPerLV", App::instance().session().sNumPerLV).bind("NUM_PER", periodoGuardado());
    q.bind("COD_CUR", CodCurso).bind("NUM_NIV", NumNivel).exec();
    // Each entry carries a pair: the class number at position 0, which the load and grava use, and
    // the class's days at position 1, which DkcTurmasClick uses.
    while (q.next())
        DkcTurmas->addItem(q.value(0).asString(), QVariantList{q.value(1).asInt(), q.value(2).asString()});
    // A combo box selects the first item added to it when empty, so the selection has to be
    // removed or a class would seem chosen.
    DkcTurmas->setCurrentIndex(-1);
}

// Runs at each showing and refills the lists each time. The order matters: states, classes, plans
// and shifts come first, then the initial values of an inclusion or the row of an alteration.
void TFrmCadLIEV::showEvent(QShowEvent* event)
{
    carregando_ = true;
    try {
        DkcUF->clear();
        // The empty first entry lets the state stay unchosen; it is saved as NULL.
        DkcUF->addItem(QString());
        db::Query uf(conexao(), QStringLiteral("SELECT Cod_UF FROM TbUF ORDER BY Cod_UF"));
        uf.exec();
        while (uf.next())
            DkcUF->addItem(uf.value(0).asString());
        CarregaTurmas();
        DkcPlanoPagto->clear();
        db::Query planos(conexao(), QStringLiteral("SELECT Pla_Pgto FROM TbPlanoPgto WHERE Num_Per = :p ORDER BY Pla_Pgto"));
        planos.bind("p", periodoGuardado()).exec();
        while (planos.next())
            DkcPlanoPagto->addItem(planos.value(0).asString());
        // A plan of 0 means none was handed over. A plan that the period does not have also leaves
        // the box without a choice, since findText then returns -1.
        DkcPlanoPagto->setCurrentIndex(PlanoInicial > 0 ? DkcPlanoPagto->findText(QString::number(PlanoInicial)) : -1);
        if (CbxTurno->isEnabled()) {
            CbxTurno->clear();
            CbxTurno->addItems({QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("N")});
            CbxTurno->setCurrentIndex(CbxTurno->findText(FlgTno));
        }
        EdtPeriodo->setText(Periodo);
        if (Operacao == 0) {
            EdtNomUsu->setText(App::instance().session().Nom_Usu);
            if (DkcTurmas->isEnabled() && !TurmaInicial.trimmed().isEmpty()) {
                // The text must equal a label built by CarregaTurmas, letter for letter. Without a
                // match no class is chosen and the days stay open for ticking.
                DkcTurmas->setCurrentIndex(DkcTurmas->findText(TurmaInicial.trimmed()));
                DkcTurmasClick();
            }
            EdtNomAluno->setFocus();
        } else if (!CarregaRegistro()) {
            carregando_ = false;
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            // Queued so that the dialog finishes showing before it closes; a direct call would
            // hide it in the middle of its own show event.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    carregando_ = false;
    QDialog::showEvent(event);
}

// Reads the row by stored period and moment and copies it to the controls. Returns false, with the
// controls untouched, when there is no such row. The lists must already be filled.
bool TFrmCadLIEV::CarregaRegistro()
{
    db::Query q(conexao(), QStringLiteral(
        "SELECT L.Nom_Alu, L.Tel_Email, L.End_Alu, L.Bai_Alu, L.Cid_Alu, L.UF_Alu, L.CEP_Alu, L.Num_Tur, L.Flg_Tno, "
        "L.Flg_DiaAul, L.Pla_Pgto, L.Rst_Con, L.Dat_Con, U.Nom_Usu FROM TbLIEV L "
        "LEFT JOIN TbUsuarios U ON U.Cod_Usu = L.Cod_Usu WHERE L.Num_Per = :p AND L.Dat = :d"));
    q.bind("p", periodoGuardado()).bind("d", Data).exec();
    if (!q.first())
        return false;
    EdtNomAluno->setText(q.value(0).asString());
    EdtTelEmail->setText(q.value(1).asString());
    EdtEnd->setText(q.value(2).asString());
    EdtBai->setText(q.value(3).asString());
    EdtCid->setText(q.value(4).asString());
    // A missing or unknown state gives -1, which qMax turns into 0, the empty entry.
    DkcUF->setCurrentIndex(qMax(0, DkcUF->findText(q.value(5).asString().trimmed())));
    MskCEP->setText(q.value(6).asString().trimmed() == QLatin1String("-") ? kCepVazio : q.value(6).asString());
    // The class is found by its number in the entry's data and not by its label. A null number
    // leaves the list without a choice.
    if (DkcTurmas->isEnabled() && !q.value(7).isNull()) {
        for (int i = 0; i < DkcTurmas->count(); ++i)
            if (DkcTurmas->itemData(i).toList().value(0).toInt() == q.value(7).asInt())
                DkcTurmas->setCurrentIndex(i);
    }
    if (!Lirvane())
        CampoParaDias(q.value(9).asString());
    // With no plan in the row, whatever showEvent selected from PlanoInicial stays.
    if (!q.value(10).isNull())
        DkcPlanoPagto->setCurrentIndex(DkcPlanoPagto->findText(q.value(10).asString()));
    if (CbxTurno->isEnabled())
        CbxTurno->setCurrentIndex(CbxTurno->findText(q.value(8).asString().trimmed()));
    MemRstCon->setPlainText(q.value(11).asString());
    EdtDatUltCon->setText(q.value(12).isNull() ? QString() : q.value(12).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    EdtNomUsu->setText(q.value(13).asString());
    return true;
}

// Keeps the days in step with the class. With a class chosen they are copied from it and locked;
// with none they can be ticked by hand. In LV the days are left alone.
void TFrmCadLIEV::DkcTurmasClick()
{
    if (DkcTurmas->currentIndex() < 0) {
        if (!Lirvane())
            GrbDias->setEnabled(true);
        return;
    }
    if (Lirvane())
        return;
    CampoParaDias(DkcTurmas->currentData().toList().value(1).toString());
    GrbDias->setEnabled(false);
}

// Writes one digit for each ticked day in rising order, so SEG and QUA give "24". No day ticked
// gives an empty text, which BtnOKClick takes as "no days informed".
QString TFrmCadLIEV::DiasParaCampo() const
{
    QString dias;
    for (int i = 0; i < dias_.size(); ++i)
        if (dias_.at(i)->isChecked())
            dias += QString::number(i + 1);
    return dias;
}

// The reverse of DiasParaCampo: "246" ticks SEG, QUA and SEX and clears the others, and an empty
// text clears them all.
void TFrmCadLIEV::CampoParaDias(const QString& dias)
{
    for (int i = 0; i < dias_.size(); ++i)
        dias_.at(i)->setChecked(dias.contains(QString::number(i + 1)));
}

// A postal code left blank or half typed is stored as the empty code.
bool TFrmCadLIEV::NormalizaCEP()
{
    const QString t = MskCEP->text().trimmed();
    if (t == QLatin1String("-") || t.isEmpty()) {
        MskCEP->setText(kCepVazio);
    } else if (!MskCEP->hasAcceptableInput()) {
        ui::Prompts::error(QStringLiteral("Conteúdo do campo inválido !"));
        MskCEP->setText(kCepVazio);
        MskCEP->setFocus();
        return false;
    }
    return true;
}

// Checks in a fixed order and stops at the first failure with the dialog still open, so nothing is
// written until every check has passed.
void TFrmCadLIEV::BtnOKClick()
{
    // In LV the days are always empty here, so the test below makes the level itself compulsory.
    // In other periods either a class or at least one day is enough.
    const QString diasAula = Lirvane() ? QString() : DiasParaCampo();
    if (DkcTurmas->isEnabled() && DkcTurmas->currentIndex() < 0 && diasAula.isEmpty()) {
        ui::Prompts::error(Lirvane() ? QStringLiteral("Campo obrigatório não preenchido:\r\n Nível.")
                                     : QStringLiteral("Campo obrigatório não preenchido:\r\n Turma ou Dias de Aula."));
        return;
    }
    // One way of reaching the person is enough: telephone or e-mail, or else the address.
    if (EdtTelEmail->text().trimmed().isEmpty() && EdtEnd->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido:\r\nTelefone ou endereço."));
        return;
    }
    if (EdtNomAluno->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\rNome do Aluno"));
        EdtNomAluno->setFocus();
        return;
    }
    if (!NormalizaCEP())
        return;
    try {
        // False means that the row to change no longer exists, so the dialog closes as cancelled.
        // A database error instead keeps it open with the typed data.
        if (!grava()) {
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            reject();
            return;
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}

// Inclusion inserts (the server stamps the moment); alteration updates the loaded row only. False when that
// row is gone.
bool TFrmCadLIEV::grava()
{
    // -1 means no class and is saved as NULL below. LV entries are saved with number 1 whatever
    // level is selected.
    int turma = -1;
    if (Lirvane())
        turma = 1;
    else if (DkcTurmas->isEnabled() && DkcTurmas->currentIndex() >= 0)
        turma = DkcTurmas->currentData().toList().value(0).toInt();
    const QString colunas = QStringLiteral(
        "Flg_LIEV = :Flg_LIEV, Nom_Alu = :Nom_Alu, Tel_Email = :Tel_Email, End_Alu = :End_Alu, Bai_Alu = :Bai_Alu, "
        "Cid_Alu = :Cid_Alu, UF_Alu = :UF_Alu, CEP_Alu = :CEP_Alu, Cod_Cur = :Cod_Cur, Num_Niv = :Num_Niv, "
        "Num_Tur = :Num_Tur, Flg_Tno = :Flg_Tno, Flg_DiaAul = :Flg_DiaAul, Pla_Pgto = :Pla_Pgto, Rst_Con = :Rst_Con, "
        "Dat_Con = :Dat_Con, Cod_Usu = :Cod_Usu");
    // Both statements use the same parameter names, so one set of binds serves them; only the
    // update has :Dat. A new column must go into the insert's two lists, into colunas and into the
    // binds.
    const QString sql = Operacao == 0
                            ? QStringLiteral("INSERT INTO TbLIEV (Num_Per, Dat, Flg_LIEV, Nom_Alu, Tel_Email, End_Alu, Bai_Alu, "
                                             "Cid_Alu, UF_Alu, CEP_Alu, Cod_Cur, Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, "
                                             "Pla_Pgto, Rst_Con, Dat_Con, Cod_Usu) VALUES (:Num_Per, LOCALTIMESTAMP(0), "
                                             ":Flg_LIEV, :Nom_Alu, :Tel_Email, :End_Alu, :Bai_Alu, :Cid_Alu, :UF_Alu, "
                                             ":CEP_Alu, :Cod_Cur, :Num_Niv, :Num_Tur, :Flg_Tno, :Flg_DiaAul, :Pla_Pgto, "
                                             ":Rst_Con, :Dat_Con, :Cod_Usu) RETURNING Dat")
                            : QStringLiteral("UPDATE TbLIEV SET ") + colunas
                                  + QStringLiteral(" WHERE Num_Per = :Num_Per AND Dat = :Dat RETURNING Dat");
    db::Query q(conexao(), sql);
    q.bind("Num_Per", periodoGuardado()).bind("Flg_LIEV", FlgLIEV).bind("Nom_Alu", EdtNomAluno->text().trimmed());
    q.bind("Tel_Email", textoOuNulo(EdtTelEmail->text())).bind("End_Alu", textoOuNulo(EdtEnd->text()));
    q.bind("Bai_Alu", textoOuNulo(EdtBai->text())).bind("Cid_Alu", textoOuNulo(EdtCid->text()));
    q.bind("UF_Alu", textoOuNulo(DkcUF->currentText())).bind("CEP_Alu", MskCEP->text());
    q.bind("Cod_Cur", CodCurso).bind("Num_Niv", NumNivel);
    q.bind("Num_Tur", turma > 0 ? QVariant(turma) : QVariant(QMetaType::fromType<int>()));
    q.bind("Flg_Tno", textoOuNulo(CbxTurno->isEnabled() ? CbxTurno->currentText() : QString()));
    // Ticks are read even while the group is locked, so the days of a chosen class are saved with
    // the entry too.
    q.bind("Flg_DiaAul", textoOuNulo(Lirvane() ? QString() : DiasParaCampo()));
    q.bind("Pla_Pgto", DkcPlanoPagto->currentIndex() >= 0 ? QVariant(DkcPlanoPagto->currentText().toInt())
                                                          : QVariant(QMetaType::fromType<int>()));
    q.bind("Rst_Con", textoOuNulo(MemRstCon->toPlainText()));
    // The date comes from the display field, which changes only when a row is loaded or the result
    // is edited. Left blank, it is saved as NULL.
    const QDate contato = LeData(EdtDatUltCon->text());
    q.bind("Dat_Con", contato.isValid() ? QVariant(contato) : QVariant(QMetaType::fromType<QDate>()));
    // The entry is signed by the user of this session, also when it changes a row that showed
    // someone else's name.
    q.bind("Cod_Usu", App::instance().session().Cod_Usu);
    if (Operacao != 0)
        q.bind("Dat", Data);
    q.exec();
    // RETURNING gives a row only when something was written, so an empty result after an update
    // shows that no row matched the period and moment.
    if (!q.first())
        return false;
    Data = q.value(0).asDateTime();
    return true;
}
