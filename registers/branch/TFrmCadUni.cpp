/*
 * Edits the branches in TbUnidades on top of TFrmCadastro. State, postal code and employer are
 * bound to hidden edits; the combo, the mask and the radio buttons show those values and pass user
 * input back, the postal code not before ValidaCampos. TbUF1 feeds the state combo and is open
 * between FormShow and FormClose. Saving or deleting a branch also looks after the classes of the
 * pseudo-period: VerificaTurmasCuringa creates the session branch's when they are missing, and
 * AntesDeExcluir removes those of the branch being deleted.
 */
#include "registers/branch/TFrmCadUni.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "registers/branch/TFrmImCadUni.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmCadUni.h"

#include <QDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTableView>

namespace {

// Shown in the mask when the postal code is left empty or refused.
const QString kCEPVazio = QStringLiteral("00000-000");
// The two values the employer buttons write to EdtCodEmp.
const QString kPELX = QStringLiteral("002");
const QString kQUIB = QStringLiteral("003");

}  // namespace

TFrmCadUni::TFrmCadUni(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadUni>())
{
    ui->setupUi(areaDados());
    for (QWidget* oculto : {static_cast<QWidget*>(ui->EdtUF), static_cast<QWidget*>(ui->EdtCEP), static_cast<QWidget*>(ui->EdtCodEmp)})
        oculto->hide();

    // The state combo lists code and name; its text is the code.
    TbUF1 = TDmIniFilial::TbUF1(this);
    auto* estados = new db::DataSetModel(*TbUF1, {{"Cod_UF", "UF"}, {"Dsc_UF", "Descrição"}}, this);
    auto* lista = new QTableView(ui->DkcUF);
    lista->horizontalHeader()->hide();
    lista->verticalHeader()->hide();
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model goes in before the view, as Qt asks. The combo's text comes from the model's first
    // column, Cod_UF, which is what EdtUF and findText work with.
    ui->DkcUF->setModel(estados);
    ui->DkcUF->setView(lista);
    lista->setMinimumWidth(260);

    Configuracao c;
    c.tabela = QStringLiteral("TbUnidades");
    c.nomeBinding = QStringLiteral("DbiUnidades");
    c.chaves = {QStringLiteral("EdtSglUni")};
    c.janelas = {"EdtSglUni", "EdtRazSoc", "EdtCGC", "EdtInsEst", "EdtInsMun", "EdtNomOpe", "EdtEnd", "EdtBai",
                 "EdtCid", "EdtUF", "EdtCEP", "EdtTel", "EdtCodCnt", "EdtNomDir", "EdtCodEmp", "", "EdtISF",
                 "EdtCodEmpBco", "EdtAgCobBco", "EdtCntCobBco", "EdtDigCobBco", "EdtCartCobBco", "EdtsNumBco",
                 "EdtsNomBco"};
    c.obrigatorios = {"EdtSglUni:Sigla", "EdtRazSoc:Razão Social", "EdtCGC:CGC", "EdtNomOpe:Nome Operacional",
                      "EdtEnd:Endereço", "EdtBai:Bairro", "EdtCid:Cidade", "EdtUF:UF", "EdtCEP:CEP",
                      "EdtNomDir:Diretor", "EdtCodCnt:Código contábil"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da Filial corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Filial corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Filial");
    c.dicaImprimir = QStringLiteral("Imprime Filiais do Grupo");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Filial Anterior");
    c.dicaProximo = QStringLiteral("Próxima Filial");
    configura(c);

    connect(ui->EdtUF, &QLineEdit::textChanged, this, [this] { EdtUFChange(); });
    // activated comes from the user alone, so EdtUFChange can move the combo without causing
    // another write to EdtUF.
    connect(ui->DkcUF, &QComboBox::activated, this, [this] {
        ui->EdtUF->setText(ui->DkcUF->currentText());
        MarcaAlteracao();
    });
    connect(ui->EdtCEP, &QLineEdit::textChanged, this, [this] { EdtCEPChange(); });
    connect(ui->MskCEP, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    // A filter is used because editingFinished is not emitted while the mask is incomplete, and
    // that is a case MskCEPExit has to catch.
    ui->MskCEP->installEventFilter(this);
    connect(ui->RbtPELX, &QRadioButton::clicked, this, [this] {
        ui->EdtCodEmp->setText(kPELX);
        MarcaAlteracao();
    });
    connect(ui->RbtQUIB, &QRadioButton::clicked, this, [this] {
        ui->EdtCodEmp->setText(kQUIB);
        MarcaAlteracao();
    });
    connect(ui->EdtCodEmp, &QLineEdit::textChanged, this, [this] { EdtCodEmpChange(); });

    // The employer is chosen only in the group's own branches; a franchise's branches belong to PELX.
    const bool doGrupo = App::instance().session().Flg_GruFran == QLatin1String("G");
    ui->GrbEmpresa->setVisible(doGrupo);
    // Done after EdtCodEmp's textChanged is connected, so the matching button is checked as well.
    if (!doGrupo)
        ui->EdtCodEmp->setText(kPELX);
}

TFrmCadUni::~TFrmCadUni() = default;

void TFrmCadUni::FormShow()
{
    try {
        // Opened before the base class shows the form: the combo can find a state only among
        // loaded rows.
        TbUF1->open();
    } catch (const db::DbError& e) {
        MostraErro(e);
    }
    TFrmCadastro::FormShow();
}

void TFrmCadUni::FormClose()
{
    TbUF1->close();
    TFrmCadastro::FormClose();
}

void TFrmCadUni::EdtUFChange()
{
    const QString uf = ui->EdtUF->text().trimmed();
    // Index -1 shows no state; a code that is not in the list gives -1 from findText too.
    ui->DkcUF->setCurrentIndex(uf.isEmpty() ? -1 : ui->DkcUF->findText(uf));
}

void TFrmCadUni::EdtCEPChange()
{
    const QString cep = ui->EdtCEP->text();
    ui->MskCEP->setText(cep.trimmed() == QLatin1String("-") ? kCEPVazio : cep);
}

void TFrmCadUni::EdtCodEmpChange()
{
    const QString codigo = ui->EdtCodEmp->text();
    if (codigo.isEmpty()) {
        for (QRadioButton* b : {ui->RbtPELX, ui->RbtQUIB}) {
            // A checked auto-exclusive button ignores setChecked(false), so exclusivity is lifted
            // for the moment of clearing.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else {
        (codigo == kPELX ? ui->RbtPELX : ui->RbtQUIB)->setChecked(true);
    }
}

// Leaving the postal code: an empty mask becomes zeros; an incomplete one is refused and reset.
void TFrmCadUni::MskCEPExit()
{
    if (ui->MskCEP->text().trimmed() == QLatin1String("-")) {
        ui->MskCEP->setText(kCEPVazio);
        return;
    }
    // 12345-6 is such a case: the message is shown, the zeros go in and the focus returns to the
    // mask.
    if (!ui->MskCEP->hasAcceptableInput()) {
        ui::Prompts::error(QStringLiteral("Conteúdo do campo inválido !"));
        ui->MskCEP->setText(kCEPVazio);
        ui->MskCEP->setFocus();
    }
}

bool TFrmCadUni::eventFilter(QObject* watched, QEvent* event)
{
    // Switching to another window also takes the focus away, and that does not count as leaving
    // the field.
    if (watched == ui->MskCEP && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        MskCEPExit();
    return TFrmCadastro::eventFilter(watched, event);
}

bool TFrmCadUni::ValidaCampos()
{
    // An empty field skips its check here; which fields must be filled is stated in obrigatorios.
    // The state registration is checked for RJ alone, so one from another state is taken as typed.
    if (!ui->EdtCGC->text().isEmpty()
        && !ValidaDocumento(ui->EdtCGC, ChkDcCPFCGC, QStringLiteral("moCGC"), QStringLiteral("CNPJ inválido.")))
        return false;
    if (!ui->EdtInsEst->text().isEmpty() && ui->DkcUF->currentText() == QLatin1String("RJ")
        && !ValidaDocumento(ui->EdtInsEst, ChkDcCPFCGC, QStringLiteral("moInsEst"), QStringLiteral("Inscrição Estadual inválida.")))
        return false;
    if (!ui->EdtCodCnt->text().isEmpty() && !ValidaInteiro(ui->EdtCodCnt, QStringLiteral("Código Contábil inválido.")))
        return false;
    ui->EdtCEP->setText(ui->MskCEP->text());
    // Without the employer choice every branch belongs to PELX, also the ones typed after the first.
    if (!ui->GrbEmpresa->isVisible() && ui->EdtCodEmp->text().isEmpty())
        ui->EdtCodEmp->setText(kPELX);
    return true;
}

void TFrmCadUni::VerificaTurmasCuringa()
{
    const SessionState& s = App::instance().session();
    // With no branch in the session there is none whose classes could be looked up. Otherwise it
    // is the session's branch that is checked, not the one on the screen.
    if (s.Sgl_Uni.isEmpty())
        return;
    if (!TDmIniFilial::VerifTurmasLVUni(s.sNumPerLV, s.Sgl_Uni))
        TDmIniFilial::GravaTurmasLVUni();
}

void TFrmCadUni::AposGravar()
{
    VerificaTurmasCuringa();
}

QStringList TFrmCadUni::UsosDoRegistro()
{
    return TDmIniFilial::VerifUnidadeTabelas(chave()->text().trimmed());
}

// Runs ahead of the deletion of the branch itself and does not veto it.
bool TFrmCadUni::AntesDeExcluir()
{
    // The branch's classes of the course line's pseudo-period go with it.
    TDmIniFilial::DelTurmasLVUni(chave()->text().trimmed());
    return true;
}

void TFrmCadUni::AposExcluir(bool)
{
    VerificaTurmasCuringa();
}

void TFrmCadUni::BtnCancelarClick()
{
    // The base class cancels the edit first; inside the main window there is no dialog above the
    // form, so it stays open.
    TFrmCadastro::BtnCancelarClick();
    // CANCELAR is the form's cancel button: shown in a dialog of its own (the first run), it closes it.
    if (qobject_cast<QDialog*>(window()))
        close();
}

void TFrmCadUni::Imprime()
{
    report::printWithDialog(TFrmImCadUni::Gera(), this);
}

REGISTER_SCREEN("MitFilGrp", OpenMode::Child, TFrmCadUni)
