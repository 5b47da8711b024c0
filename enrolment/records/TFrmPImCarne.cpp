/*
 * Dialog that decides whom a payment booklet covers, then renders it for printing or preview. On
 * the first show it takes the student and period from dynamic properties set by the opener, and
 * loads the combos and the two stored messages. The choices are turned by Filtro into one
 * TFrmImpCarne::Filtro, with a class search kept in turma_ until then. BtnCarnetClick saves the
 * messages, renders the pages from that filter and closes the dialog after output.
 */
#include "enrolment/records/TFrmPImCarne.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/Nomeado.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Creates and connects the widgets only. Data is loaded in showEvent, because the opener's
// properties can be set only once the object exists.
TFrmPImCarne::TFrmPImCarne(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPImCarne"));
    setWindowTitle(QStringLiteral("EMISSÃO DO CARNÊ DE PAGAMENTO"));
    auto* l = new QVBoxLayout(this);
    auto* opcoes = new QGroupBox(this);
    auto* lo = new QGridLayout(opcoes);
    RbtAluno = nomeado(new QRadioButton(QStringLiteral("Um aluno (opção disponível somente pela FF)"), opcoes), "RbtAluno");
    RbtTurma = nomeado(new QRadioButton(QStringLiteral("Turma"), opcoes), "RbtTurma");
    RbtPeriodo = nomeado(new QRadioButton(QStringLiteral("Todos os alunos do período"), opcoes), "RbtPeriodo");
    EdtAluno = nomeado(new QLineEdit(opcoes), "EdtAluno");
    EdtAluno->setReadOnly(true);
    BtnPesqTurma = nomeado(new QPushButton(QStringLiteral("&PESQUISAR TURMA"), opcoes), "BtnPesqTurma");
    EdtTurma = nomeado(new QLineEdit(opcoes), "EdtTurma");
    EdtTurma->setReadOnly(true);
    RdbCurReg = nomeado(new QRadioButton(QStringLiteral("Curso Regular"), opcoes), "RdbCurReg");
    RdbCurLV = nomeado(new QRadioButton(QStringLiteral("Curso Lirvane"), opcoes), "RdbCurLV");
    RdbCurReg->setChecked(true);
    CbxPeriodo = nomeado(new QComboBox(opcoes), "CbxPeriodo");
    DkcNiveis = nomeado(new QComboBox(opcoes), "DkcNiveis");
    lo->addWidget(RbtAluno, 0, 0);
    lo->addWidget(EdtAluno, 0, 1, 1, 2);
    lo->addWidget(RbtTurma, 1, 0);
    lo->addWidget(BtnPesqTurma, 1, 1);
    lo->addWidget(EdtTurma, 1, 2);
    lo->addWidget(RbtPeriodo, 2, 0);
    lo->addWidget(RdbCurReg, 3, 0);
    lo->addWidget(CbxPeriodo, 3, 1);
    lo->addWidget(RdbCurLV, 4, 0);
    lo->addWidget(DkcNiveis, 4, 1);
    l->addWidget(opcoes);
    EdtMsg1 = nomeado(new QLineEdit(this), "EdtMsg1");
    EdtMsg2 = nomeado(new QLineEdit(this), "EdtMsg2");
    EdtMsg1->setMaxLength(85);
    EdtMsg2->setMaxLength(85);
    l->addWidget(new QLabel(QStringLiteral("Mensagens"), this));
    l->addWidget(EdtMsg1);
    l->addWidget(EdtMsg2);
    l->addWidget(new QLabel(QStringLiteral("O carnê será impresso apenas para parcelas em aberto."), this));
    auto* barra = new QHBoxLayout;
    BtnCarnet = nomeado(new QPushButton(QStringLiteral("&IMPRIMIR"), this), "BtnCarnet");
    auto* cancelar = nomeado(new QPushButton(QStringLiteral("&CANCELAR"), this), "BtnCancelar");
    barra->addWidget(BtnCarnet);
    barra->addWidget(cancelar);
    l->addLayout(barra);
    for (QRadioButton* r : {RbtAluno, RbtTurma, RbtPeriodo, RdbCurReg, RdbCurLV})
        connect(r, &QRadioButton::clicked, this, &TFrmPImCarne::AtualizaEscolhas);
    connect(BtnPesqTurma, &QPushButton::clicked, this, &TFrmPImCarne::BtnPesqTurmaClick);
    connect(BtnCarnet, &QPushButton::clicked, this, &TFrmPImCarne::BtnCarnetClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// A dialog can receive several show events, for example when hidden and shown again. mostrado_
// limits the loading to the first, which keeps the combos from being filled twice and the user's
// edits from being overwritten.
void TFrmPImCarne::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (mostrado_)
        return;
    mostrado_ = true;
    periodoAbridor_ = property("Periodo").toString();
    // A missing or zero property leaves codAlu_ at -1, which later disables the single-student
    // option.
    if (property("CodAluno").toInt() > 0)
        codAlu_ = property("CodAluno").toInt();
    // Used only to preselect the combo: an empty period or the sNumPerLV one is replaced by the
    // current period. periodoAbridor_ itself stays unchanged, because Filtro needs the opener's
    // period for the single student.
    const QString periodo = periodoAbridor_.isEmpty() || periodoAbridor_ == sessao().sNumPerLV ? sessao().Num_PerAtu : periodoAbridor_;
    try {
        // The list must be filled before an entry can be selected in it.
        PreenchePeriodos(periodo, CbxPeriodo, 1, 2, 2);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(periodo, 1));
        db::Query n(conexao(), QStringLiteral("SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C "
                                              "ON C.Cod_Cur = N.Cod_Cur WHERE C.Tip_Cur = 'F' AND N.Flg_Sit = 'A' ORDER BY N.Ord_Seq"));
        n.exec();
        while (n.next())
            DkcNiveis->addItem(n.value(2).asString().trimmed(), QVariantList{n.value(0).asInt(), n.value(1).asInt()});
        // Adding the first item to an empty combo makes it current, so the choice is cleared here
        // to avoid an unnoticed default level.
        DkcNiveis->setCurrentIndex(-1);
        db::Query m(conexao(), QStringLiteral("SELECT sMsgCne1, sMsgCne2 FROM TbParametros WHERE Sgl_Uni = :u"));
        m.bind(QStringLiteral("u"), sessao().Sgl_Uni).exec();
        // Without a parameter row for the own branch both message fields stay empty.
        if (m.first()) {
            EdtMsg1->setText(m.value(0).asString());
            EdtMsg2->setText(m.value(1).asString());
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // With a student the dialog starts on that student; otherwise it starts on the class option.
    RbtAluno->setEnabled(codAlu_ > 0);
    (codAlu_ > 0 ? RbtAluno : RbtTurma)->setChecked(true);
    EdtAluno->setText(codAlu_ > 0 ? QStringLiteral("%1 - %2").arg(codAlu_).arg(property("NomAluno").toString()) : QString());
    // setChecked does not emit clicked, the signal that AtualizaEscolhas is connected to, so it
    // has to be called directly here.
    AtualizaEscolhas();
    (RbtTurma->isChecked() ? static_cast<QWidget*>(BtnPesqTurma) : EdtMsg1)->setFocus();
}

void TFrmPImCarne::AtualizaEscolhas()
{
    const bool periodo = RbtPeriodo->isChecked();
    BtnPesqTurma->setEnabled(RbtTurma->isChecked());
    RdbCurReg->setEnabled(periodo);
    RdbCurLV->setEnabled(periodo);
    CbxPeriodo->setEnabled(periodo && RdbCurReg->isChecked());
    DkcNiveis->setEnabled(periodo && RdbCurLV->isChecked());
}

// Leaving the search without a choice keeps the class picked earlier. turma_ holds the period in
// the form the search returned, while the text field shows the converted one.
void TFrmPImCarne::BtnPesqTurmaClick()
{
    TFrmConTurma pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    turma_ = {pesquisa.Periodo, QVariant(), pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur};
    EdtTurma->setText(ConvertePeriodo(pesquisa.Periodo, 1) + QStringLiteral("  ") + pesquisa.SglTur);
}

// The tests run in order and the first match wins. Fields that a choice does not set get an
// invalid QVariant. A class that was never searched returns the initial turma_, whose blank period
// BtnCarnetClick rejects.
TFrmImpCarne::Filtro TFrmPImCarne::Filtro() const
{
    if (RbtAluno->isChecked())
        return {periodoAbridor_.isEmpty() ? sessao().Num_PerAtu : periodoAbridor_, codAlu_, QVariant(), QVariant(), QVariant()};
    if (RbtTurma->isChecked())
        return turma_;
    if (RdbCurLV->isChecked()) {
        // The item data is the course and level pair stored in showEvent. With no current item the
        // list is empty, and value() then yields invalid QVariants where at() would go out of
        // bounds.
        const QVariantList nivel = DkcNiveis->currentData().toList();
        return {sessao().sNumPerLV, QVariant(), nivel.value(0), nivel.value(1), QVariant()};
    }
    // The combo shows display text, so the period is converted back to the stored form, the
    // reverse of the conversion used to select the entry.
    return {ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0), QVariant(), QVariant(), QVariant(), QVariant()};
}

void TFrmPImCarne::BtnCarnetClick()
{
    const TFrmImpCarne::Filtro filtro = Filtro();
    if (filtro.NumPer.trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Escolha a turma ou o período do carnê."));
        return;
    }
    // Declared outside the try block because the output dialogs below run after it.
    report::PageModel paginas;
    try {
        // Lives only inside the try block, so the normal cursor is back before an error message or
        // an output dialog appears.
        ui::WaitCursor espera;
        // Runs before the rendering; if the update throws, no pages are built and the dialog stays
        // open.
        db::Query(conexao(), QStringLiteral("UPDATE TbParametros SET sMsgCne1 = :m1, sMsgCne2 = :m2 WHERE Sgl_Uni = :u"))
            .bind(QStringLiteral("m1"), EdtMsg1->text())
            .bind(QStringLiteral("m2"), EdtMsg2->text())
            .bind(QStringLiteral("u"), sessao().Sgl_Uni)
            .exec();
        paginas = TFrmImpCarne(filtro).Renderiza();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // One student's booklet goes straight to the print dialog, while a class or period, which may
    // be long, is previewed first.
    if (RbtAluno->isChecked())
        report::printWithDialog(paginas, this);
    else
        report::previewWithDialog(paginas, this);
    accept();
}

// Both names open this same dialog, so renaming or dropping either one breaks whoever opens it by
// that name.
REGISTER_SCREEN("TFrmPImCarne", OpenMode::Modal, TFrmPImCarne)
REGISTER_SCREEN("MitEmiCarne", OpenMode::Modal, TFrmPImCarne)
