/*
 * Runs a three-page screen: study periods, the days without class of the chosen period, and a
 * single row of general parameters. The period page works through the base class's binding and
 * overrides its hooks, while the other two pages read and write their own datasets directly.
 * PgcCadIniChange is the hub, closing the datasets of the page left behind and opening those of
 * the page entered. The pages share PeriodoExibido, which decides whether the days page is usable,
 * TDmIniPeriodo's NumPerSel, which names the period whose days are edited, and Navegando, which is
 * raised while code rather than the user fills the fields.
 */
#include "registers/period/TFrmCadIni.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/period/TFrmImCadIni.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmCadIni.h"

#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// The values are the tab indexes of PgcCadIni, so reordering the tabs means reordering these.
// BtnCancelarClick and PgcCadIniChange treat an index other than the first two as the parameter
// page.
enum Pagina { Periodos, DiasSemAula, Parametros };

// The first and last lesson dates a period item of the combos carries besides its stored form.
constexpr int kInicio = Qt::UserRole + 1;
constexpr int kFim = Qt::UserRole + 2;

// Stands in for the session's sNumPerLV when that is blank, and is written to the sNumPerLV column
// of a new parameter row.
const QString kPeriodoLV = QStringLiteral("9999/9");

QDate dataDe(const QLineEdit* e) { return LeData(e->text()); }

// A hidden bound edit and the visible field that shows it copy their text into each other.
void espelha(QLineEdit* oculto, QLineEdit* visivel)
{
    // The comparison ends the round trip: setting one edit fires its textChanged, which calls back
    // for the other, and there the texts are already equal.
    auto copia = [](QLineEdit* destino, const QString& texto) {
        if (destino->text() != texto)
            destino->setText(texto);
    };
    // The destination is also the connection's context object, so the lambda is never run with a
    // destroyed edit.
    QObject::connect(oculto, &QLineEdit::textChanged, visivel, [visivel, copia](const QString& t) { copia(visivel, t); });
    QObject::connect(visivel, &QLineEdit::textChanged, oculto, [oculto, copia](const QString& t) { copia(oculto, t); });
}

void mostraErro(const std::exception& e) { erros::Mostra(e); }

// The registered periods into a combo: the shown form as text, the stored form and the dates as data.
void preenchePeriodos(db::QueryDataSet& periodos, QComboBox* combo)
{
    combo->clear();
    // A fresh read picks up periods stored on the first page since the combo was last filled.
    periodos.reopen();
    // The loop below reads before it tests eof, so it needs at least one row.
    if (!periodos.isEmpty()) {
        periodos.first();
        do {
            // The stored form is trimmed because the page code looks items up with findData on
            // trimmed keys, and a padded value would not match.
            combo->addItem(periodos.text(QStringLiteral("PERIODO")), periodos.value(QStringLiteral("NUM_PER")).toString().trimmed());
            combo->setItemData(combo->count() - 1, periodos.value(QStringLiteral("DAT_PRIAUL")), kInicio);
            combo->setItemData(combo->count() - 1, periodos.value(QStringLiteral("DAT_ULTAUL")), kFim);
            periodos.next();
        } while (!periodos.eof());
    }
    // Adding the first item to an empty QComboBox selects it. Without this reset, a period nobody
    // chose would look chosen and ValidaObrigatorios would accept it.
    combo->setCurrentIndex(-1);
}

// Radio groups whose buttons carry their position in a list of letters as Tag.
QVariant letraMarcada(QGroupBox* grupo, const QString& letras)
{
    // The tag is an index into letras: with "PNL", tag 2 gives "L". With no button marked the tag
    // is negative and the result is a null value, so the column is stored as null.
    const int tag = ObtemRadioMarcado(grupo);
    return tag < 0 ? QVariant() : QVariant(letras.mid(tag, 1));
}

void marcaLetra(QGroupBox* grupo, const QString& letras, const QString& letra)
{
    // An empty letter is handled apart because indexOf finds an empty string at position 0, which
    // would mark the first button. With "PNL", "N" gives tag 1, and a letter not in the list gives
    // -1 as well.
    MarcaRadioPorTag(grupo, letra.isEmpty() ? -1 : static_cast<int>(letras.indexOf(letra)));
}

}  // namespace

TFrmCadIni::TFrmCadIni(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadIni>())
{
    ui->setupUi(areaDados());
    // Group boxes keep their radio buttons whole: a wrapped label that trades height for width would make the
    // pages' grids ignore the height of a group box spanning two columns and squeeze it below its contents.
    // Such a label asks instead for the height of its text wrapped at its usual width.
    for (QLabel* rotulo : areaDados()->findChildren<QLabel*>()) {
        if (!rotulo->wordWrap())
            continue;
        QSizePolicy politica = rotulo->sizePolicy();
        politica.setHeightForWidth(false);
        rotulo->setSizePolicy(politica);
        rotulo->setMinimumHeight(rotulo->heightForWidth(rotulo->sizeHint().width()));
    }
    // These edits hold the stored values the code works with. The user sees MskPeriodo, the two
    // date fields and DkcPeriodo, which are kept in step with them.
    for (QWidget* oculto : std::initializer_list<QWidget*>{ui->EdtPeriodo, ui->EdtDatIniPer, ui->EdtDatFimPer, ui->EdtPeriodo2})
        oculto->hide();

    Configuracao c;
    c.tabela = QStringLiteral("TbPeriodos");
    c.camposIndice = QStringLiteral("Num_Per");
    c.nomeBinding = QStringLiteral("DbiPeriodos");
    // The key lives in the hidden EdtPeriodo in stored form, while the user types in MskPeriodo.
    // TransfereChave carries it from the mask to the edit and FormataExibicao carries it back.
    c.chaves = {QStringLiteral("EdtPeriodo")};
    c.chaveDigitada = QStringLiteral("MskPeriodo");
    c.janelas = {"EdtPeriodo", "EdtDatIniPer", "EdtDatFimPer"};
    c.obrigatorios = {"EdtPeriodo:Periodo/Ano", "EdtDatIniPer:Data de Inicio", "EdtDatFimPer:Data de Fim"};
    // The period is typed in its shown form in the mask, which searches when it is left.
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava Período");
    c.dicaImprimir = QStringLiteral("Imprime Cadastro Inicial");
    c.dicaAnterior = QStringLiteral("Período Anterior");
    c.dicaProximo = QStringLiteral("Próximo Período");
    configura(c);

    espelha(ui->EdtDatIniPer, ui->wwDclDatIni);
    espelha(ui->EdtDatFimPer, ui->wwDclDatFim);

    QryPeriodos = TDmIniPeriodo::QryPeriodos(this);
    // The parameter is bound in FiltraDiasSemAula just before each opening, so the dataset is not
    // to be opened elsewhere without binding it. The order by date also fixes where a newly stored
    // day appears in the grid.
    TbDatSemAula = new db::QueryDataSet(conexao(), "SELECT Num_Per, Dat_SemAul FROM TbDatSemAula WHERE Num_Per = :Num_Per "
                                                   "ORDER BY Dat_SemAul", this);
    auto* dias = new db::DataSetModel(*TbDatSemAula, {{"Dat_SemAul", "Data"}}, this);
    ui->wwDbgDiasSemAula->setModel(dias);
    ui::AjustaColunas(*ui->wwDbgDiasSemAula);
    ui->wwDbgDiasSemAula->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->wwDbgDiasSemAula->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->wwDbgDiasSemAula->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->wwDbgDiasSemAula->verticalHeader()->hide();
    // This must follow setModel, which gives the view a new selection model. The Consulta test
    // keeps a row change from overwriting a date that is still being typed.
    connect(ui->wwDbgDiasSemAula->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, dias](const QModelIndex& atual) {
                if (estadoDia_ == EstadoDia::Consulta && atual.isValid() && dias->moveTo(atual.row()))
                    mostraDiaCorrente();
            });
    // The first change by the user turns browsing into editing. The current day is remembered
    // because the later UPDATE finds its row by the old date; with an empty list there is nothing
    // to edit, so the typing counts as an insertion. Further keystrokes find the state already
    // changed and leave diaEditado_ alone.
    auto editaDia = [this] {
        if (estadoDia_ == EstadoDia::Consulta && !TDmIniPeriodo::instance().NumPerSel.isEmpty()) {
            diaEditado_ = TbDatSemAula->isEmpty() ? QDate() : TbDatSemAula->value(QStringLiteral("Dat_SemAul")).toDate();
            estadoDia_ = TbDatSemAula->isEmpty() ? EstadoDia::Insercao : EstadoDia::Edicao;
        }
    };
    // textEdited, unlike textChanged, is not fired by setText, so showing a day through
    // mostraDiaCorrente does not start an edit.
    connect(ui->wwDBComboDlg1, &QLineEdit::textEdited, this, editaDia);
    connect(ui->wwDBComboDlg1, &CampoData::dataEscolhida, this, editaDia);
    ui->wwDbgDiasSemAula->installEventFilter(this);
    ui->wwDBComboDlg1->installEventFilter(this);
    // activated comes only from a choice by the user. The setCurrentIndex in PgcCadIniChange
    // therefore does not run this handler, and that code calls FiltraDiasSemAula itself.
    connect(ui->DkcPeriodos2, &QComboBox::activated, this, [this] { DkcPeriodos2Click(); });

    TbUnidades1 = TDmIniPeriodo::TbUnidades1(this);
    TbParam = new db::TableDataSet(conexao(), QStringLiteral("TbParametros"), this);
    connect(ui->DkcPeriodo, &QComboBox::activated, this,
            [this](int i) { ui->EdtPeriodo2->setText(ui->DkcPeriodo->itemData(i).toString()); });
    // A period absent from the list makes findData return -1, which leaves the combo without a
    // choice; ValidaObrigatorios then refuses to save.
    connect(ui->EdtPeriodo2, &QLineEdit::textChanged, this,
            [this](const QString& periodo) { ui->DkcPeriodo->setCurrentIndex(ui->DkcPeriodo->findData(periodo.trimmed())); });
    auto marca = [this] { MarcaAlteracao(); };
    for (QLineEdit* e : ui->TbsParam->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, marca);
    for (QAbstractButton* b : ui->TbsParam->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, marca);
    connect(ui->DkcUnidade, &QComboBox::activated, this, marca);

    // Connected last, so that nothing done while the form is being built reaches the page handler
    // before the datasets exist.
    connect(ui->PgcCadIni, &QTabWidget::currentChanged, this, [this](int pagina) { PgcCadIniChange(pagina); });
}

// Defined here because destroying the Ui object needs its complete type, which comes from
// ui_TFrmCadIni.h.
TFrmCadIni::~TFrmCadIni() = default;

void TFrmCadIni::mostraBarra2(bool visivel)
{
    // The panels are looked up by object name, so a rename in the form must be repeated here. The
    // parameter page hides them because it shows one row, with nothing to search, clear, delete or
    // step through.
    for (const char* painel : {"PanBtnExcluir", "PanBtnLimpar", "PanBtnPesquisar"})
        findChild<QFrame*>(QLatin1String(painel))->setVisible(visivel);
    DbnNavega->setVisible(visivel);
}

bool TFrmCadIni::periodoLV(const QString& periodo) const
{
    // Both sides are trimmed so that padding in the stored key does not matter. FormShow fills a
    // blank session value first; otherwise an empty key would count as the pseudo-period.
    return periodo.trimmed() == App::instance().session().sNumPerLV.trimmed();
}

// Period page.

void TFrmCadIni::FormShow()
{
    // Also called by PgcCadIniChange on return to the first page, so it has to undo what the other
    // pages did to the button bar and to the tooltip of the save button.
    Navegando = true;
    SessionState& sessao = App::instance().session();
    // Must come before MostraPrimeiroPeriodo, which relies on periodoLV to recognise the
    // pseudo-period.
    if (sessao.sNumPerLV.trimmed().isEmpty())
        sessao.sNumPerLV = kPeriodoLV;
    findChild<QFrame*>(QStringLiteral("PanBarra"))->setVisible(true);
    mostraBarra2(true);
    BtnGravar->setToolTip(QStringLiteral("Grava Período"));
    MostraPrimeiroPeriodo();
    ui->MskPeriodo->setFocus();
    Navegando = false;
}

void TFrmCadIni::MostraPrimeiroPeriodo()
{
    MostraRegistro(TDBInterFace::moFirst);
    // The table is ordered by Num_Per, and a key such as 9999/9 sorts after those of real years.
    // Landing on it at the first record thus means that no real period is stored, and the page is
    // emptied as if there were no record.
    if (!binding().Seek() || periodoLV(ui->EdtPeriodo->text())) {
        binding().Clear(false);
        ui->MskPeriodo->clear();
        PeriodoExibido = false;
        HabilitaBotoes(kSemRegistro);
    }
}

void TFrmCadIni::FormataExibicao()
{
    // Mode 1 of ConvertePeriodo turns the stored form into the shown one and mode 0 does the
    // reverse. Setting PeriodoExibido here is what later enables the days page.
    ui->MskPeriodo->setText(ConvertePeriodo(ui->EdtPeriodo->text(), 1));
    PeriodoExibido = true;
}

bool TFrmCadIni::TransfereChave()
{
    // A blank mask is a valid answer and empties the key. A malformed period returns false and
    // leaves the previous key in EdtPeriodo.
    if (DataVazia(ui->MskPeriodo->text())) {
        ui->EdtPeriodo->clear();
        return true;
    }
    if (!ValidaPeriodo(ui->MskPeriodo))
        return false;
    ui->EdtPeriodo->setText(ConvertePeriodo(ui->MskPeriodo->text(), 0));
    return true;
}

void TFrmCadIni::BuscaChave()
{
    TFrmCadastro::BuscaChave();
    // A period not stored yet is being typed: its dates come first.
    if (ui->EdtPeriodo->text().trimmed().isEmpty() || !binding().Seek()) {
        PeriodoExibido = false;
        HabilitaBotoes(kSemRegistro);
    }
}

bool TFrmCadIni::ValidaInicioPeriodo(bool mensagens)
{
    const QString rotulo = QStringLiteral("Data Início Período");
    const QString periodo = ConvertePeriodo(ui->MskPeriodo->text(), 0);
    // The stored form begins with the four-digit year, so a period stored as 2024/1 must start on
    // a date in 2024.
    const int ano = periodo.left(4).toInt();
    QString erro;
    if (DataVazia(ui->wwDclDatIni->text())) {
        erro = rotulo + " não preenchida!";
    } else if (dataDe(ui->wwDclDatIni).year() != ano) {
        erro = rotulo + " não pertence ao ano de " + QString::number(ano);
    } else {
        // Asked last, once the date is known to be filled and in the right year. A valid date
        // coming back is that of an active class the new start would leave outside the period, and
        // it is quoted in the message.
        const QDate turma = TDmIniPeriodo::TurAtvPriAul(periodo, dataDe(ui->wwDclDatIni));
        if (turma.isValid())
            erro = "Data de início de período não pode ser posterior à data início de uma turma ativa no período ("
                + turma.toString(FormatoData) + ").";
    }
    // With mensagens false the caller gets the same verdict without a dialog.
    if (!erro.isEmpty() && mensagens)
        ui::Prompts::error(erro);
    return erro.isEmpty();
}

bool TFrmCadIni::ValidaFimPeriodo(bool mensagens)
{
    const QString rotulo = QStringLiteral("Data Fim Período");
    const QString periodo = ConvertePeriodo(ui->MskPeriodo->text(), 0);
    const int ano = periodo.left(4).toInt();
    QString erro;
    if (DataVazia(ui->wwDclDatFim->text())) {
        // For a period stored as 2024/2 the end date may lie in 2024 or 2025; 2023 and 2026 are
        // refused.
        erro = rotulo + " não preenchida.";
    } else if (const int anoFim = dataDe(ui->wwDclDatFim).year(); anoFim != ano && anoFim != ano + 1) {
        // A period may end in the following year.
        erro = rotulo + " só pode pertencer ao ano de " + QString::number(ano) + " ou de " + QString::number(ano + 1) + ".";
    } else {
        const QDate turma = TDmIniPeriodo::TurAtvUltAul(periodo, dataDe(ui->wwDclDatFim));
        if (turma.isValid())
            erro = "Data de fim de período não pode ser anterior à data fim de uma turma ativa no período ("
                + turma.toString(FormatoData) + ").";
    }
    if (!erro.isEmpty() && mensagens)
        ui::Prompts::error(erro);
    return erro.isEmpty();
}

bool TFrmCadIni::ValidaOrdemDatas(bool mensagens)
{
    // Equal dates pass, so a period of one day is accepted.
    if (dataDe(ui->wwDclDatIni) <= dataDe(ui->wwDclDatFim))
        return true;
    if (mensagens)
        ui::Prompts::error(QStringLiteral("Data fim do período deve ser maior que data início período!"));
    return false;
}

bool TFrmCadIni::ValidaDatasPeriodo(bool mensagens)
{
    // The order matters: each check runs only if the one before it passed, so the user gets one
    // message at a time and the two dates are compared only once both are filled.
    return ValidaInicioPeriodo(mensagens) && ValidaFimPeriodo(mensagens) && ValidaOrdemDatas(mensagens);
}

bool TFrmCadIni::ValidaCampos()
{
    // The date checks look up active classes and may throw. An exception counts as a failed
    // validation, so nothing is saved without that check.
    try {
        if (!ValidaPeriodo(ui->MskPeriodo) || !ValidaDatasPeriodo(true))
            return false;
    } catch (const std::exception& e) {
        mostraErro(e);
        return false;
    }
    // The key is copied only after everything has passed, so a refused save leaves EdtPeriodo as
    // it was.
    ui->EdtPeriodo->setText(ConvertePeriodo(ui->MskPeriodo->text(), 0));
    return true;
}

void TFrmCadIni::AposGravar()
{
    FormataExibicao();
    ui->MskPeriodo->setFocus();
    RecarregaSessao();
}

bool TFrmCadIni::ValidaExclusao()
{
    // The session's current period is the one saved on the parameter page. Another period has to
    // be made current there before this one can go.
    if (ui->EdtPeriodo->text().trimmed() == App::instance().session().Num_PerAtu.trimmed()) {
        ui::Prompts::error(QStringLiteral("Este período não pode ser excluído, pois está definido como período atual."));
        return false;
    }
    return true;
}

bool TFrmCadIni::AntesDeExcluir()
{
    // Its days without class go with it, in the delete's transaction.
    db::Query dias(conexao(), "DELETE FROM TbDatSemAula WHERE Num_Per = :Num_Per");
    dias.bind("Num_Per", ui->EdtPeriodo->text().trimmed()).exec();
    return true;
}

void TFrmCadIni::AposExcluir(bool excluido)
{
    if (!excluido)
        return;
    // After the deletion the form may stand on no record at all or on the pseudo-period. Both are
    // shown as an empty page, as in MostraPrimeiroPeriodo.
    if (!binding().Seek() || periodoLV(ui->EdtPeriodo->text())) {
        binding().Clear(false);
        ui->MskPeriodo->clear();
        PeriodoExibido = false;
        HabilitaBotoes(kSemRegistro);
    }
    ui->MskPeriodo->setFocus();
}

void TFrmCadIni::AposLimpar()
{
    ui->MskPeriodo->clear();
    PeriodoExibido = false;
    ui->MskPeriodo->setFocus();
}

void TFrmCadIni::DbnNavegaClick()
{
    // Past the last period lies the course line's pseudo-period, which is not shown here.
    if (periodoLV(tabela().text(QStringLiteral("Num_Per")))) {
        // The table steps back and the base handler is skipped, so the form goes on showing the
        // last real period.
        tabela().prior();
        return;
    }
    TFrmCadastro::DbnNavegaClick();
}

void TFrmCadIni::BtnGravarClick()
{
    // The days page has no branch here: its button bar is hidden, and its days are written one by
    // one by postaDia.
    if (ui->PgcCadIni->currentIndex() == Parametros)
        gravaPaginaParametros();
    else if (ui->PgcCadIni->currentIndex() == Periodos)
        TFrmCadastro::BtnGravarClick();
}

void TFrmCadIni::BtnCancelarClick()
{
    switch (ui->PgcCadIni->currentIndex()) {
    case Periodos:
        TFrmCadastro::BtnCancelarClick();
        // Cancelling a period that was never stored leaves no record to return to, so the page is
        // emptied. Navegando is raised meanwhile, because this clearing is not an edit by the
        // user.
        if (!binding().Seek() || periodoLV(ui->EdtPeriodo->text())) {
            Navegando = true;
            binding().Clear(false);
            ui->MskPeriodo->clear();
            PeriodoExibido = false;
            HabilitaBotoes(kSemRegistro);
            Navegando = false;
        }
        ui->MskPeriodo->setFocus();
        break;
    case DiasSemAula:
        cancelaDia();
        break;
    default:
        // Fills the page again from TbParam as last read. The table is not queried again while it
        // is open.
        MostraParametros();
    }
}

void TFrmCadIni::Imprime() { report::printWithDialog(TFrmImCadIni::Gera(), this); }

void TFrmCadIni::RecarregaSessao()
{
    // The session keeps its own copy of the parameters. Saving a period and saving the parameters
    // both end here, so that the running program sees the new values.
    App::instance().recarregaParametros();
}

void TFrmCadIni::FormClose()
{
    TbDatSemAula->close();
    TbUnidades1->close();
    TbParam->close();
    QryPeriodos->close();
    TFrmCadastro::FormClose();
}

bool TFrmCadIni::eventFilter(QObject* watched, QEvent* event)
{
    // The filter covers both the grid and the date field, so the same keys work wherever the focus
    // is.
    if ((watched == ui->wwDbgDiasSemAula || watched == ui->wwDBComboDlg1)
               && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Esc belongs to the grid here, not to the form's cancel button.
        if (event->type() == QEvent::ShortcutOverride) {
            if (tecla->key() == Qt::Key_Escape) {
                // Accepting the ShortcutOverride tells Qt not to treat Esc as a shortcut. The key
                // then arrives as an ordinary KeyPress, which the branch below passes to
                // wwDbgDiasSemAulaKeyDown.
                event->accept();
                return true;
            }
        } else if (tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down
                   || (tecla->key() == Qt::Key_Delete && tecla->modifiers().testFlag(Qt::ControlModifier))) {
            // Delete gets here only with Ctrl held. Delete alone goes on to the widget, where it
            // removes a character of the date being typed.
            wwDbgDiasSemAulaKeyDown(tecla);
            return true;
        }
    }
    return TFrmCadastro::eventFilter(watched, event);
}

// Page changes.

void TFrmCadIni::PgcCadIniChange(int pagina)
{
    // Changing page abandons a day that was being typed, before the datasets behind it are closed.
    estadoDia_ = EstadoDia::Consulta;
    try {
        switch (pagina) {
        case Periodos:
            TbDatSemAula->close();
            TbUnidades1->close();
            TbParam->close();
            QryPeriodos->close();
            FormShow();
            break;
        case DiasSemAula: {
            // The days are those of the period shown: a period typed over it and not searched yet is searched
            // now (choosing a page leaves the focus where it was).
            if (tabela().isOpen() && TransfereChave() && !binding().keyIsCurrent())
                BuscaChave();
            Navegando = true;
            // Read after the search above, which may have changed it. If the typed period is not
            // stored, the page opens disabled, with an empty combo and an empty list.
            const bool habilitada = PeriodoExibido;
            ui->TbsDtSemAul->setEnabled(habilitada);
            ui->wwDbgDiasSemAula->horizontalHeader()->setStyleSheet(habilitada ? QStringLiteral("QHeaderView { color: blue; }")
                                                                                : QStringLiteral("QHeaderView { color: grey; }"));
            findChild<QFrame*>(QStringLiteral("PanBarra"))->setVisible(false);
            TbUnidades1->close();
            TbParam->close();
            tabela().close();
            QryPeriodos->close();
            ui->DkcPeriodos2->clear();
            const QString periodo = habilitada ? ui->EdtPeriodo->text().trimmed() : QString();
            if (habilitada) {
                preenchePeriodos(*QryPeriodos, ui->DkcPeriodos2);
                ui->DkcPeriodos2->setCurrentIndex(ui->DkcPeriodos2->findData(periodo));
            }
            // insereDia and editaDia both refuse to start while this is empty, so with no period
            // shown no day can be entered. It must be set along with the filter, because postaDia
            // and excluiDia use it as the key.
            TDmIniPeriodo::instance().NumPerSel = periodo;
            FiltraDiasSemAula(periodo);
            Navegando = false;
            break;
        }
        default:
            Navegando = true;
            findChild<QFrame*>(QStringLiteral("PanBarra"))->setVisible(true);
            mostraBarra2(false);
            BtnGravar->setToolTip(QStringLiteral("Grava Cadastro Inicial"));
            TbDatSemAula->close();
            // Both combos must be filled before MostraParametros runs, since it selects the stored
            // branch and period by searching their items.
            TbUnidades1->reopen();
            ui->DkcUnidade->clear();
            if (!TbUnidades1->isEmpty()) {
                TbUnidades1->first();
                do {
                    ui->DkcUnidade->addItem(TbUnidades1->text(QStringLiteral("SGL_UNI")));
                    TbUnidades1->next();
                } while (!TbUnidades1->eof());
            }
            ui->DkcUnidade->setCurrentIndex(-1);
            TbParam->reopen();
            tabela().close();
            preenchePeriodos(*QryPeriodos, ui->DkcPeriodo);
            Navegando = false;
            MostraParametros();
        }
    } catch (const std::exception& e) {
        // An exception can leave the cases above halfway, and Navegando would otherwise stay
        // raised and later edits would be taken for filling by code.
        Navegando = false;
        mostraErro(e);
    }
}

// Days without class.

void TFrmCadIni::FiltraDiasSemAula(const QString& periodo)
{
    // Serves both to change period and to refresh after a write. The state returns to Consulta
    // first, so that the row changes caused by reopening may update the date field.
    estadoDia_ = EstadoDia::Consulta;
    TbDatSemAula->close();
    TbDatSemAula->bind(QStringLiteral("Num_Per"), periodo);
    TbDatSemAula->open();
    if (!TbDatSemAula->isEmpty())
        ui->wwDbgDiasSemAula->selectRow(0);
    // With an empty list no row is selected and the selection handler has nothing to show, so this
    // call is what clears the date of the previous period.
    mostraDiaCorrente();
}

void TFrmCadIni::DkcPeriodos2Click()
{
    // Comes first so that a date typed for the old period cannot be posted to the new one.
    cancelaDia();
    const QString periodo = ui->DkcPeriodos2->currentData().toString();
    TDmIniPeriodo::instance().NumPerSel = periodo;
    try {
        FiltraDiasSemAula(periodo);
    } catch (const std::exception& e) {
        mostraErro(e);
    }
}

void TFrmCadIni::mostraDiaCorrente()
{
    ui->wwDBComboDlg1->setText(TbDatSemAula->isOpen() && !TbDatSemAula->isEmpty() ? TbDatSemAula->text(QStringLiteral("Dat_SemAul"))
                                                                                   : QString());
}

void TFrmCadIni::insereDia()
{
    if (TDmIniPeriodo::instance().NumPerSel.isEmpty())
        return;
    // The state is set before the grid and the field are touched, because the selection handler
    // refills the field only in Consulta.
    estadoDia_ = EstadoDia::Insercao;
    ui->wwDbgDiasSemAula->clearSelection();
    ui->wwDBComboDlg1->clear();
    ui->wwDBComboDlg1->setFocus();
}

void TFrmCadIni::postaDia()
{
    // Each early return leaves the state and the typed text alone, so the user can correct the
    // date and press the key again, or leave with Esc.
    const QDate dia = dataDe(ui->wwDBComboDlg1);
    const int item = ui->DkcPeriodos2->currentIndex();
    // The day must fall inside the chosen period; a blank or unreadable date is outside it too.
    if (!ValidaDataPeriodo(dia, ui->DkcPeriodos2->itemData(item, kInicio).toDate(), ui->DkcPeriodos2->itemData(item, kFim).toDate()))
        return;
    const QString periodo = TDmIniPeriodo::instance().NumPerSel;
    try {
        // The duplicate check is skipped when an edited date is unchanged, because the query would
        // find the very row being edited and report it as a duplicate.
        if (estadoDia_ == EstadoDia::Insercao || dia != diaEditado_) {
            db::Query existe(conexao(), "SELECT 1 FROM TbDatSemAula WHERE Num_Per = :Num_Per AND Dat_SemAul = :Data");
            existe.bind("Num_Per", periodo).bind("Data", dia).exec();
            if (existe.first()) {
                ui::Prompts::error(QStringLiteral("Este dia já está cadastrado como dia sem aula do período."));
                return;
            }
        }
        if (estadoDia_ == EstadoDia::Insercao) {
            db::Query q(conexao(), "INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES (:Num_Per, :Data)");
            q.bind("Num_Per", periodo).bind("Data", dia).exec();
        } else {
            // The table row is identified by period and day, so the old date kept in diaEditado_
            // is what finds it.
            db::Query q(conexao(), "UPDATE TbDatSemAula SET Dat_SemAul = :Data WHERE Num_Per = :Num_Per AND Dat_SemAul = :Antiga");
            q.bind("Data", dia).bind("Num_Per", periodo).bind("Antiga", diaEditado_).exec();
        }
        // Also ends the edit, since the filter puts the state back to Consulta.
        FiltraDiasSemAula(periodo);
    } catch (const std::exception& e) {
        mostraErro(e);
        return;
    }
    // The reload selects the first row, and the list is ordered by date, so the day just stored
    // may be anywhere. It is found by its displayed text, which therefore has to be in
    // FormatoData.
    for (int linha = 0; linha < ui->wwDbgDiasSemAula->model()->rowCount(); ++linha)
        if (ui->wwDbgDiasSemAula->model()->index(linha, 0).data().toString() == dia.toString(FormatoData))
            ui->wwDbgDiasSemAula->selectRow(linha);
}

void TFrmCadIni::excluiDia()
{
    // Drops a pending edit first, so that the field shows the stored day about to be deleted while
    // the user is asked to confirm.
    cancelaDia();
    if (!TbDatSemAula->isOpen() || TbDatSemAula->isEmpty() || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    try {
        db::Query q(conexao(), "DELETE FROM TbDatSemAula WHERE Num_Per = :Num_Per AND Dat_SemAul = :Data");
        q.bind("Num_Per", TDmIniPeriodo::instance().NumPerSel).bind("Data", TbDatSemAula->value(QStringLiteral("Dat_SemAul"))).exec();
        FiltraDiasSemAula(TDmIniPeriodo::instance().NumPerSel);
    } catch (const std::exception& e) {
        mostraErro(e);
    }
}

void TFrmCadIni::cancelaDia()
{
    // Nothing reaches the database before postaDia, so going back to Consulta and showing the
    // stored day again is all the undo needed.
    estadoDia_ = EstadoDia::Consulta;
    mostraDiaCorrente();
}

// Down inserts after the last day, Up and Down post what is being typed, Ctrl+Del deletes, Esc abandons.
void TFrmCadIni::wwDbgDiasSemAulaKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelaDia();
        return;
    case Qt::Key_Delete:
        excluiDia();
        return;
    default:
        break;
    }
    // While a day is being typed, Up and Down only post it; moving takes another key press.
    if (estadoDia_ != EstadoDia::Consulta) {
        postaDia();
        return;
    }
    const int linha = ui->wwDbgDiasSemAula->currentIndex().row();
    const int linhas = ui->wwDbgDiasSemAula->model()->rowCount();
    // With three days the rows are 0 to 2: Down on row 1 moves to row 2, and Down on row 2 starts
    // an insertion. An empty list has no current row, hence the separate test for zero rows.
    if (event->key() == Qt::Key_Down && (linhas == 0 || linha == linhas - 1))
        insereDia();
    else if (event->key() == Qt::Key_Down)
        ui->wwDbgDiasSemAula->selectRow(linha + 1);
    else if (linha > 0)
        ui->wwDbgDiasSemAula->selectRow(linha - 1);
}

// Parameter page.

QString TFrmCadIni::real(const QVariant& valor) const
{
    // A null column is shown as zero, so the percentage fields are never left blank by a load.
    return db::formatNumber(valor.isNull() ? QVariant(0) : valor, QStringLiteral("0.00"));
}

void TFrmCadIni::MostraOpcaoECF(const QString& flgECF)
{
    // The flag joins one letter per kind of coupon: "PS" marks yes and both boxes, "P" marks yes
    // and the first box, and "N" marks no and clears both.
    const bool sim = flgECF == QLatin1String("P") || flgECF == QLatin1String("S") || flgECF == QLatin1String("PS");
    (sim ? ui->RbtECFSim : ui->RbtECFNao)->setChecked(true);
    ui->CbxECFProd->setChecked(flgECF.contains('P'));
    ui->CbxECFServ->setChecked(flgECF.contains('S'));
}

void TFrmCadIni::MostraParametros()
{
    // Callers must have filled the two combos. Navegando covers the whole load, which changes
    // nearly every field of the page.
    Navegando = true;
    try {
        if (!TbParam->isOpen())
            TbParam->open();
        QLineEdit* const percentuais[] = {ui->EdtLiv3CW, ui->EdtLiv3TB, ui->EdtLiv3LCP, ui->EdtLiv2CW, ui->EdtLiv2TB};
        if (TbParam->isEmpty()) {
            // Proposals for a row that does not exist yet, in the order of percentuais. Each set
            // adds up to 100: 48 + 35 + 17 for three books and 68 + 32 for two.
            const double propostas[] = {48, 35, 17, 68, 32};
            for (int i = 0; i < 5; ++i)
                percentuais[i]->setText(real(propostas[i]));
            ui->EdtDiaBasIFOP->setText(QStringLiteral("5"));
            MarcaRadioPorTag(ui->GrbExe, 1);
            MarcaRadioPorTag(ui->GrbTipEtq, 1);
            ui->ChbEtqCxa->setChecked(false);
            MarcaRadioPorTag(ui->GrbInt, 0);
            MarcaRadioPorTag(ui->GrbOpe, 0);
            MarcaRadioPorTag(ui->GrbImpNF, 1);
            MostraOpcaoECF(QStringLiteral("N"));
        } else {
            auto valor = [this](const char* coluna) { return TbParam->value(QLatin1String(coluna)); };
            auto texto = [this](const char* coluna) { return TbParam->text(QLatin1String(coluna)).trimmed(); };
            const char* colunas[] = {"Per_Liv3CW", "Per_Liv3TB", "Per_Liv3LCP", "Per_Liv2CW", "Per_Liv2TB"};
            for (int i = 0; i < 5; ++i)
                percentuais[i]->setText(real(valor(colunas[i])));
            ui->EdtAlqISS->setText(real(valor("Alq_ISS")));
            ui->EdtAnuPro->setText(real(valor("Per_AnuPro")));
            ui->EdtDiaBasIFOP->setText(texto("Dia_BasIFOP"));
            ui->EdtAtvEco->setText(texto("Atv_Eco"));
            ui->EdtRegEspecial->setText(texto("RegEspecial"));
            ui->DkcUnidade->setCurrentIndex(ui->DkcUnidade->findText(texto("Sgl_Uni")));
            ui->EdtPeriodo2->setText(texto("Num_PerAtu"));
            // Selected explicitly because setText fires textChanged only when the text differs. If
            // EdtPeriodo2 already held this period, the refilled combo would otherwise stay
            // without a choice.
            ui->DkcPeriodo->setCurrentIndex(ui->DkcPeriodo->findData(texto("Num_PerAtu")));
            // The position of each letter is the tag of its button. GravaParametros uses the same
            // lists to write the flags, so a change to one has to be made in both places.
            marcaLetra(ui->GrbExe, QStringLiteral("PNL"), texto("Flg_ExeEsc"));
            marcaLetra(ui->GrbTipEtq, QStringLiteral("DU"), texto("Flg_Etq"));
            marcaLetra(ui->GrbInt, QStringLiteral("SN"), texto("Flg_OpcCurAdu"));
            marcaLetra(ui->GrbOpe, QStringLiteral("SN"), texto("Flg_FCH"));
            // An invoice or coupon flag never written reads as "N".
            const QString impNF = texto("Flg_ImpNF");
            marcaLetra(ui->GrbImpNF, QStringLiteral("SN"), impNF.isEmpty() ? QStringLiteral("N") : impNF);
            const QString ecf = texto("Flg_ECF");
            MostraOpcaoECF(ecf.isEmpty() ? QStringLiteral("N") : ecf);
            ui->ChbEtqCxa->setChecked(texto("Flg_EtqCxa") == QLatin1String("S"));
        }
    } catch (const std::exception& e) {
        mostraErro(e);
    }
    // Called after the fields are filled, so the buttons end in the state for an unchanged page
    // whatever the field signals did. The first two arguments are 0 here and after a successful
    // save, and 1 after a refused or failed one.
    HabilitaBotoes(0, 0, 2, 2, 2, 2);
    Navegando = false;
}

void TFrmCadIni::AvisaObrigatorio(const QString& rotulo)
{
    ui::Prompts::error("Campo obrigatório não preenchido: " + rotulo + ".");
}

bool TFrmCadIni::ValidaObrigatorios(bool mostra)
{
    if (ui->DkcUnidade->currentIndex() < 0) {
        if (mostra)
            AvisaObrigatorio(QStringLiteral("Sigla"));
        return false;
    }
    if (ui->DkcPeriodo->currentIndex() < 0) {
        if (mostra)
            AvisaObrigatorio(QStringLiteral("Nº Período Atual"));
        return false;
    }
    return true;
}

bool TFrmCadIni::SemBCXAberto()
{
    // Counts the rows with status 'A' for the session's branch. A query that returns no row is
    // taken as none open.
    db::Query q(conexao(), "SELECT COUNT(Num_BCX) AS Tot_BCX FROM TbBCX WHERE Sgl_Uni = :Sgl_Uni AND Flg_Sta = 'A'");
    q.bind("Sgl_Uni", App::instance().session().Sgl_Uni).exec();
    return !q.first() || q.value(0).asInt() <= 0;
}

bool TFrmCadIni::validaPercentuais()
{
    const struct {
        QLineEdit* edit;
        const char* mensagem;
    } reais[] = {{ui->EdtLiv3CW, "% do CW - Conjunto com 3 livros inválido !"},
                 {ui->EdtLiv3TB, "% do TB - Conjunto com 3 livros inválido !"},
                 {ui->EdtLiv3LCP, "% do LCP - Conjunto com 3 livros inválido !"},
                 {ui->EdtLiv2CW, "% do CW - Conjunto com 2 livros inválido !"},
                 {ui->EdtLiv2TB, "% do TB - Conjunto com 2 livros inválido !"},
                 {ui->EdtAlqISS, "Alíquota de ISS inválida !"}};
    auto numero = [](const QLineEdit* e) { return NumeroDigitado(e->text()).value_or(QString()); };
    // Three passes over the same fields: blanks become zero, then all are checked, and only then
    // are they rewritten with two decimals. If one is refused, none has been reformatted yet and
    // the user finds the numbers as typed.
    for (const auto& r : reais)
        if (r.edit->text().trimmed().isEmpty())
            r.edit->setText(real(0));
    for (const auto& r : reais)
        if (!ValidaReal(r.edit, QString::fromUtf8(r.mensagem)))
            return false;
    for (const auto& r : reais)
        r.edit->setText(real(numero(r.edit)));

    if (ui->EdtAnuPro->text().trimmed().isEmpty())
        ui->EdtAnuPro->setText(real(0));
    if (!ValidaReal(ui->EdtAnuPro, QStringLiteral("% de Anuênio inválido !")))
        return false;
    ui->EdtAnuPro->setText(real(numero(ui->EdtAnuPro)));

    if (ui->EdtDiaBasIFOP->text().trimmed().isEmpty())
        ui->EdtDiaBasIFOP->setText(QStringLiteral("1"));
    if (!ValidaInteiro(ui->EdtDiaBasIFOP, QStringLiteral("Data base IFOP inválida.")))
        return false;
    const int dia = ui->EdtDiaBasIFOP->text().trimmed().toInt();
    // ValidaInteiro only vouches for a whole number, so the range is checked here: 0 and 32 are
    // refused. A blank field was turned into 1 above.
    if (dia < 1 || dia > 31) {
        ui::Prompts::error(QStringLiteral("Data base IFOP deve ser um dia entre 1 e 31."));
        return false;
    }
    return true;
}

bool TFrmCadIni::ValidaParametros()
{
    if (!ValidaObrigatorios(true))
        return false;
    // Other screens write their own columns of the row, and every write moves it: read it again.
    TbParam->reopen();
    // Must be read after the reopen, as another workstation may have created the row in the
    // meantime.
    const bool novo = TbParam->isEmpty();
    if (ObtemRadioMarcado(ui->GrbImpNF) < 0) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido :\n\rImprime nota fiscal."));
        return false;
    }
    const QString etqCxa = ui->ChbEtqCxa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    const QString etqCxaGravado = novo ? QString() : TbParam->text(QStringLiteral("Flg_EtqCxa")).trimmed();
    // In a new row the stored flag is empty, so either choice differs from it and the check for an
    // open BCX is made as well.
    if (etqCxa != etqCxaGravado && !SemBCXAberto()) {
        ui::Prompts::error(QStringLiteral("A opção de operar com estoque de caixa não pode ser modificada, pois há BCX aberto."));
        // Puts back the stored option, along with the rest of the page, from the row just read.
        MostraParametros();
        return false;
    }
    if (ui->RbtImpNFSim->isChecked() && ui->RbtECFSim->isChecked()) {
        ui::Prompts::error(QStringLiteral("Opção inválida: não é possível imprimir nota fiscal e cupom fiscal ao mesmo tempo."));
        return false;
    }
    if (!ui->RbtECFSim->isChecked() && !ui->RbtECFNao->isChecked()) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido :\n\rImprime cupom fiscal."));
        return false;
    }
    // Without this check "yes" with neither box marked would store an empty flag, which
    // MostraParametros reads back as "N".
    if (ui->RbtECFSim->isChecked() && !ui->CbxECFProd->isChecked() && !ui->CbxECFServ->isChecked()) {
        ui::Prompts::error(QStringLiteral("Indique se irá imprimir cupom fiscal para produtos e/ou serviços."));
        return false;
    }
    return true;
}

void TFrmCadIni::GravaParametros()
{
    // Relies on ValidaParametros having just reopened TbParam: whether that read found a row
    // decides between insert and edit.
    const bool novo = TbParam->isEmpty();
    const QString etqCxa = ui->ChbEtqCxa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    QString ecf = QStringLiteral("N");
    // Both boxes give "PS" and one gives its own letter. MostraOpcaoECF recognises just these
    // combinations, so the order of the letters counts.
    if (ui->RbtECFSim->isChecked())
        ecf = QString(ui->CbxECFProd->isChecked() ? "P" : "") + (ui->CbxECFServ->isChecked() ? "S" : "");

    auto poe = [this](const char* coluna, const QVariant& valor) { TbParam->setValue(TbParam->fieldIndex(QLatin1String(coluna)), valor); };
    // A blank text is stored as null rather than as an empty string.
    auto texto = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed()); };
    auto numero = [](const QLineEdit* e) { return QVariant(NumeroDigitado(e->text()).value_or(QString())); };
    if (novo) {
        TbParam->insert();
        // The values a new row starts with. The server administrator's password is not one of them: it lives
        // in the machine's protected settings, never in a table.
        poe("Num_ParVndPrz", 3);
        poe("nNumVrs", QStringLiteral("2.0"));
        poe("sNumPerLV", kPeriodoLV);
        poe("iQtdAluCFE", 4);
        poe("Vrs_WinImpCtf", QStringLiteral("9X"));
        poe("Flg_GruFran", QStringLiteral("F"));
    } else {
        TbParam->edit();
    }
    poe("RegEspecial", texto(ui->EdtRegEspecial));
    poe("Alq_ISS", numero(ui->EdtAlqISS));
    poe("Per_Liv3CW", numero(ui->EdtLiv3CW));
    poe("Per_Liv3TB", numero(ui->EdtLiv3TB));
    poe("Per_Liv3LCP", numero(ui->EdtLiv3LCP));
    poe("Per_Liv2CW", numero(ui->EdtLiv2CW));
    poe("Per_Liv2TB", numero(ui->EdtLiv2TB));
    poe("Atv_Eco", texto(ui->EdtAtvEco));
    poe("Sgl_Uni", ui->DkcUnidade->currentText());
    // Taken from the hidden edit, which holds the stored form; the text of the combo is the shown
    // form.
    poe("Num_PerAtu", ui->EdtPeriodo2->text().trimmed());
    poe("Per_AnuPro", numero(ui->EdtAnuPro));
    poe("Dia_BasIFOP", ui->EdtDiaBasIFOP->text().trimmed().toInt());
    poe("Flg_ExeEsc", letraMarcada(ui->GrbExe, QStringLiteral("PNL")));
    poe("Flg_Etq", letraMarcada(ui->GrbTipEtq, QStringLiteral("DU")));
    poe("Flg_OpcCurAdu", letraMarcada(ui->GrbInt, QStringLiteral("SN")));
    poe("Flg_FCH", letraMarcada(ui->GrbOpe, QStringLiteral("SN")));
    poe("Flg_ImpNF", letraMarcada(ui->GrbImpNF, QStringLiteral("SN")));
    poe("Flg_EtqCxa", etqCxa);
    poe("Flg_ECF", ecf);
    try {
        // The catch takes the dataset out of insert or edit mode, so that the next attempt starts
        // from a browsing dataset. The exception goes on, because the caller must leave its
        // transaction without committing.
        TbParam->post();
    } catch (...) {
        TbParam->cancel();
        throw;
    }
}

void TFrmCadIni::gravaPaginaParametros()
{
    bool gravou = false;
    try {
        // The percentages go first because they also normalise the texts that GravaParametros
        // later reads. After a refusal the buttons stay enabled for another try.
        if (!validaPercentuais() || !ValidaParametros()) {
            HabilitaBotoes(1, 1, 2, 2, 2, 2);
            return;
        }
    } catch (const std::exception& e) {
        mostraErro(e);
        HabilitaBotoes(1, 1, 2, 2, 2, 2);
        return;
    }
    // Remembered before the save, since a successful post makes TbParam non-empty and the error
    // handling below needs to know how the attempt began.
    const bool novo = TbParam->isEmpty();
    try {
        ui::WaitCursor espera;
        // The parameters and the branch's classes are committed together. An exception before
        // commit leaves this block, and the destructor of the transaction undoes both.
        db::Transaction transacao(conexao());
        GravaParametros();
        // The branch's wildcard classes of the course line, when it has none yet.
        const QString periodoLV = TbParam->text(QStringLiteral("sNumPerLV")).trimmed();
        if (!TDmIniFilial::VerifTurmasLVUni(periodoLV, ui->DkcUnidade->currentText()))
            TDmIniFilial::GravaTurmasLVUni();
        transacao.commit();
        gravou = true;
    } catch (const std::exception& e) {
        // Rolled back by now. The row is one per branch: another workstation that created it first wins, and
        // this one shows what it saved.
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        // 23505 is the SQLSTATE for a duplicate key. It gets its own message only when this
        // station was inserting; in an update it is shown like other errors.
        if (novo && dbe && dbe->sqlState() == QLatin1String("23505"))
            ui::Prompts::error(QStringLiteral("Os parâmetros acabaram de ser gravados em outra estação de trabalho.\n"
                                              "Confira-os e grave novamente se for o caso."));
        else
            mostraErro(e);
        // The dataset may still hold values that were rolled back, so it is read again. This has a
        // try of its own because the same database trouble may strike twice.
        try {
            TbParam->reopen();
            // The page is refilled only when another station created the row first. After other
            // failures the typed values stay on screen, ready for a new attempt.
            if (novo && !TbParam->isEmpty())
                MostraParametros();
        } catch (const std::exception& erro) {
            mostraErro(erro);
        }
    }
    if (gravou) {
        HabilitaBotoes(0, 0, 2, 2, 2, 2);
        // Runs only after the commit, so the session never takes in values that were rolled back.
        RecarregaSessao();
    } else {
        HabilitaBotoes(1, 1, 2, 2, 2, 2);
    }
}

// The screen is registered under this string, which differs from the class name, so a search for
// the class alone will not find the places that open it by key.
REGISTER_SCREEN("MitCadIni", OpenMode::Child, TFrmCadIni)
