/*
 * Edits the rows of TbTipBolsa one period at a time, with a grid and entry fields that follow the
 * same dataset row. Refiltra loads the rows of the period that Periodo() returns, and
 * MostraCorrente copies the current row to the fields and the grid. Leaving the code field looks
 * the code up and either shows the stored row or prepares a new one. Saving, deleting and copying
 * run their own SQL and then read the list again. The Navegando flag is up while code moves the
 * grid or fills the fields, so the handlers for user actions stay quiet.
 */
#include "registers/money/TFrmBolCon.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TDBInterFace.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmImTipBol.h"
#include "registers/money/TFrmTransfBol.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/PeriodoAluno.h"
#include "ui_TFrmBolCon.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>

TFrmBolCon::TFrmBolCon(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmBolCon>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    for (QLineEdit* e : {ui->EdtNomCam, ui->EdtNomOrg})
        e->setValidator(new ui::Maiusculas(e));
    ui->EdtCodTipBol->setToolTip(
        QStringLiteral("Não incluir bolsa irmão ou parente, pois isto faz parte da cadeia de parentes bolsistas(CPB)."));
    // The dataset stays closed until Refiltra binds a period. Flg_Alt is fetched though the grid
    // has no column for it, because MostraCorrente needs it to set the delete button.
    TbTipBolsa = new db::QueryDataSet(conexao(),
                                      "SELECT Num_Per, Cod_TipBol, Nom_Cam, Nom_Org, Flg_Alt FROM TbTipBolsa "
                                      "WHERE Num_Per = :Num_Per ORDER BY Cod_TipBol",
                                      this);
    modelo_ = new db::DataSetModel(*TbTipBolsa,
                                   {{"Cod_TipBol", "Código", Qt::AlignCenter},
                                    {"Nom_Cam", "Nome da Campanha"},
                                    {"Nom_Org", "Nome do Órgão"}},
                                   this);
    ui->DbgTipBol->setModel(modelo_);
    ui::AjustaColunas(*ui->DbgTipBol);
    ui->DbgTipBol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->DbgTipBol->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->DbgTipBol->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->DbgTipBol->verticalHeader()->hide();
    // MostraCorrente itself selects a grid row, which raises this signal again; the Navegando test
    // breaks that loop. The dataset must be moved to the clicked row first, since MostraCorrente
    // reads from the dataset and not from the grid.
    connect(ui->DbgTipBol->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!Navegando && atual.isValid() && modelo_->moveTo(atual.row()))
                    MostraCorrente();
            });

    ui->EdtCodTipBol->installEventFilter(this);
    // textEdited fires for typing only, not for setText, so showing a row does not count as a
    // change.
    connect(ui->EdtNomCam, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(ui->EdtNomOrg, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(ui->CbxPeriodo, &QComboBox::activated, this, [this] { Refiltra(); });
    connect(ui->RdbCurReg, &QRadioButton::clicked, this, [this] { Refiltra(); });
    connect(ui->RdbCurLV, &QRadioButton::clicked, this, [this] { Refiltra(); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(ui->BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(ui->BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(ui->PanTransf, &QPushButton::clicked, this, [this] { PanTransfClick(); });
}

TFrmBolCon::~TFrmBolCon() = default;

// The course line option wins over the combo. An empty result means that no period is chosen, and
// both the code lookup and the save test for it.
QString TFrmBolCon::Periodo() const
{
    if (ui->RdbCurLV->isChecked())
        return App::instance().session().sNumPerLV;
    const QString texto = ui->CbxPeriodo->currentText().trimmed();
    return texto.isEmpty() ? QString() : ConvertePeriodo(texto, 0);
}

void TFrmBolCon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event also comes when the window is restored; the test keeps the period and row the
    // user was on instead of loading everything again.
    if (ui->CbxPeriodo->count() > 0 || TbTipBolsa->isOpen())
        return;
    PreenchePeriodosAtual(ui->CbxPeriodo);
    Refiltra();
}

bool TFrmBolCon::eventFilter(QObject* watched, QEvent* event)
{
    // Runs the code lookup when focus leaves the code field for another entry field. Moving to a
    // button, the grid or the period controls skips it, because the lookup would refill or clear
    // the names just before that control acts. Switching windows or opening a popup is not treated
    // as leaving the field.
    if (watched == ui->EdtCodTipBol && event->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        QWidget* destino = QApplication::focusWidget();
        const QList<QWidget*> semBusca = {ui->BtnGravar,  ui->BtnExcluir, ui->BtnLimpar, ui->BtnImprimir,
                                          ui->BtnCancelar, ui->DbgTipBol, ui->CbxPeriodo, ui->RdbCurLV,
                                          ui->RdbCurReg,  ui->PanTransf};
        if (!Navegando && !semBusca.contains(destino) && motivo != Qt::ActiveWindowFocusReason &&
            motivo != Qt::PopupFocusReason)
            EdtCodTipBolExit();
    }
    // The event is passed on in every case, so the line edit still does its own work on losing
    // focus.
    return QWidget::eventFilter(watched, event);
}

void TFrmBolCon::HabilitaBotoes(int gravar, int cancelar, int imprimir, int novo, int excluir)
{
    // The right to write is combined with the request here, so callers pass only what the screen
    // state allows. Cancel and print do not depend on that right.
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    ui->BtnGravar->setEnabled(gravar == 1 && pode);
    ui->BtnCancelar->setEnabled(cancelar == 1);
    ui->BtnImprimir->setEnabled(imprimir == 1);
    ui->BtnLimpar->setEnabled(novo == 1 && pode);
    ui->BtnExcluir->setEnabled(excluir == 1 && pode);
}

void TFrmBolCon::Refiltra()
{
    // The period combo and the copy between periods apply to regular courses only; the course line
    // has its one period from the session.
    ui->CbxPeriodo->setEnabled(ui->RdbCurReg->isChecked());
    ui->PanTransf->setEnabled(ui->RdbCurReg->isChecked());
    Navegando = true;
    try {
        // The order matters: the dataset is closed, given the new period, opened, and only then
        // does the model reload its rows.
        TbTipBolsa->close();
        TbTipBolsa->bind(QStringLiteral("Num_Per"), Periodo());
        TbTipBolsa->open();
        modelo_->reload();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Navegando = false;
    // An empty period and a failed load end alike when the dataset is not open: blank fields, with
    // only cancel and print enabled.
    if (TbTipBolsa->isOpen() && !TbTipBolsa->isEmpty()) {
        TbTipBolsa->first();
        MostraCorrente();
    } else {
        LimpaCampos(false);
        HabilitaBotoes(0, 1, 1, 0, 0);
    }
}

// Needs the dataset to be on a valid row, which callers ensure through first(), Localiza() or
// moveTo(). The flag stays up while the grid is moved to the same row.
void TFrmBolCon::MostraCorrente()
{
    Navegando = true;
    ui->EdtCodTipBol->setText(TbTipBolsa->value(QStringLiteral("Cod_TipBol")).toString());
    ui->EdtNomCam->setText(TbTipBolsa->value(QStringLiteral("Nom_Cam")).toString());
    ui->EdtNomOrg->setText(TbTipBolsa->value(QStringLiteral("Nom_Org")).toString());
    const int linha = modelo_->currentRow();
    if (linha >= 0)
        ui->DbgTipBol->selectionModel()->setCurrentIndex(modelo_->index(linha, 0),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Navegando = false;
    // Only an "N" blocks deletion; a null, blank or other value leaves the delete button
    // available, subject to the user's rights.
    const bool alteravel = TbTipBolsa->value(QStringLiteral("Flg_Alt")).toString().trimmed() != QLatin1String("N");
    HabilitaBotoes(0, 0, 1, 1, alteravel ? 1 : 0);
}

// With mantemCodigo true the typed code survives, which is how an unknown code becomes the start
// of a new row.
void TFrmBolCon::LimpaCampos(bool mantemCodigo)
{
    Navegando = true;
    if (!mantemCodigo)
        ui->EdtCodTipBol->clear();
    ui->EdtNomCam->clear();
    ui->EdtNomOrg->clear();
    Navegando = false;
}

// Scans from the first row and leaves the dataset on the match. When it returns false after a
// scan, the dataset is past the last row, so callers must reposition it before showing anything.
bool TFrmBolCon::Localiza(int codigo)
{
    if (!TbTipBolsa->isOpen() || TbTipBolsa->isEmpty())
        return false;
    for (TbTipBolsa->first(); !TbTipBolsa->eof(); TbTipBolsa->next())
        if (TbTipBolsa->value(QStringLiteral("Cod_TipBol")).toInt() == codigo)
            return true;
    return false;
}

// Decides between editing and adding. With codes 1, 2 and 5 in the period, typing 5 shows that
// row, while typing 7 keeps the 7, clears both names and enables the save button. Text that is not
// a whole number gives a message and returns focus to the field.
void TFrmBolCon::EdtCodTipBolExit()
{
    const QString texto = ui->EdtCodTipBol->text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Código Inválido!"));
        ui->EdtCodTipBol->setFocus();
        return;
    }
    if (Periodo().isEmpty())
        return;
    if (Localiza(codigo)) {
        MostraCorrente();
    } else {
        LimpaCampos(true);
        HabilitaBotoes(1, 1, 1, 0, 0);
    }
}

// Acts on the first edit only, since the save button is enabled from then on. New and delete go
// off until the change is saved or cancelled.
void TFrmBolCon::MarcaAlteracao()
{
    if (!Navegando && !ui->BtnGravar->isEnabled())
        HabilitaBotoes(1, 1, 1, 0, 0);
}

void TFrmBolCon::BtnGravarClick()
{
    const QList<QPair<QString, QString>> obrigatorios = {{Periodo(), QStringLiteral("Período")},
                                                         {ui->EdtCodTipBol->text().trimmed(), QStringLiteral("Código")},
                                                         {ui->EdtNomCam->text().trimmed(), QStringLiteral("Nome da Campanha")}};
    // Checks stop at the first blank value, in the order period, code, campaign name. The
    // organisation name is left out because it may be blank.
    for (const auto& [valor, nome] : obrigatorios)
        if (valor.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + nome);
            return;
        }
    bool ok = false;
    const int codigo = ui->EdtCodTipBol->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Código Inválido!"));
        return;
    }
    try {
        ui::WaitCursor espera;
        // One statement serves both new and existing codes: a conflict on period and code turns
        // the insert into an update of the two names. Flg_Alt is not in the list, so an existing
        // row keeps its value.
        db::Query q(conexao(),
                    "INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam, Nom_Org) VALUES (:Num_Per, :Cod, :Cam, :Org) "
                    "ON CONFLICT (Num_Per, Cod_TipBol) DO UPDATE SET Nom_Cam = EXCLUDED.Nom_Cam, Nom_Org = EXCLUDED.Nom_Org");
        const QString org = ui->EdtNomOrg->text().trimmed();
        // A blank organisation name is stored as null, not as an empty string.
        q.bind("Num_Per", Periodo()).bind("Cod", codigo).bind("Cam", ui->EdtNomCam->text().trimmed())
            .bind("Org", org.isEmpty() ? QVariant() : QVariant(org)).exec();
        Navegando = true;
        // Reopening without a new bind reuses the period bound by Refiltra, which runs at each
        // change of the period controls. The flag is lowered on the error path too, or the grid
        // would stop responding.
        TbTipBolsa->close();
        TbTipBolsa->open();
        modelo_->reload();
        Navegando = false;
    } catch (const std::exception& e) {
        Navegando = false;
        erros::Mostra(e);
        return;
    }
    // The reopened dataset has lost its position, so the saved row is found again by its code.
    if (Localiza(codigo))
        MostraCorrente();
    ui->EdtCodTipBol->setFocus();
}

void TFrmBolCon::BtnExcluirClick()
{
    bool ok = false;
    const int codigo = ui->EdtCodTipBol->text().trimmed().toInt(&ok);
    // Confirmation is asked only once the code is known to be a number.
    if (!ok || !ConfirmaExclusao())
        return;
    try {
        db::Query q(conexao(), "DELETE FROM TbTipBolsa WHERE Num_Per = :Num_Per AND Cod_TipBol = :Cod");
        q.bind("Num_Per", Periodo()).bind("Cod", codigo).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Refiltra();
}

// Save stays off after clearing; it comes on when an unknown code is looked up or a name is typed.
void TFrmBolCon::BtnLimparClick()
{
    LimpaCampos(false);
    HabilitaBotoes(0, 1, 1, 0, 0);
    ui->EdtCodTipBol->setFocus();
}

// Drops unsaved edits by showing stored data again. With codes 1, 2 and 5 stored, cancelling an
// edit of 5 restores row 5, while cancelling a new 7 goes to row 1. With no rows the fields are
// emptied.
void TFrmBolCon::BtnCancelarClick()
{
    bool ok = false;
    const int codigo = ui->EdtCodTipBol->text().trimmed().toInt(&ok);
    if (ok && Localiza(codigo)) {
        MostraCorrente();
    } else if (TbTipBolsa->isOpen() && !TbTipBolsa->isEmpty()) {
        TbTipBolsa->first();
        MostraCorrente();
    } else {
        LimpaCampos(false);
        HabilitaBotoes(0, 0, 1, 0, 0);
    }
}

void TFrmBolCon::BtnImprimirClick()
{
    try {
        ImprimeOuAvisa(TFrmImTipBol::Gera(Periodo()), QStringLiteral("Não há Tipos de Bolsa/Convênio para Imprimir !"),
                       this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmBolCon::PanTransfClick()
{
    TFrmTransfBol dialogo(this);
    dialogo.Tabela = QStringLiteral("TipBolsa");
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    try {
        ui::WaitCursor espera;
        db::callFunction(conexao(), QStringLiteral("SpTransfBolsas"),
                         {{"PerIni", dialogo.PeriodoOrigem}, {"PerFim", dialogo.PeriodoDestino}});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // The list is read again after a failure as well, so the grid shows what the table holds.
    Refiltra();
}

REGISTER_SCREEN("MitTipBolCov", OpenMode::Create, TFrmBolCon)
