/*
 * Keeps the second-call and new-chance exam dates in one table, TbDatPrv2C, keyed by period and
 * exam type. The mode given at construction decides the title and the exam types offered, and
 * doModo uses it to tell which rows belong to the screen. Two hidden edits hold the key the base
 * form works with, while the user sees two combos; signal handlers copy each side to the other. A
 * change of the period edit also reloads the limits that ValidaCampos checks the date against.
 */
#include "registers/period/TFrmPrv2.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "registers/period/TFrmImpPrv.h"
#include "registers/shared/MostraPrimeiroDaChave.h"
#include "registers/shared/TiposProva.h"
#include "ui_TFrmPrv2.h"

#include <QSignalBlocker>

TFrmPrv2::TFrmPrv2(const QString& modo, QWidget* parent) : TFrmCadastro(parent), Modo(modo), ui(std::make_unique<Ui::TFrmPrv2>())
{
    ui->setupUi(areaDados());
    ui->EdtNumPer->hide();
    ui->EdtTipPrv->hide();
    setWindowTitle(Modo == QLatin1String("NC") ? QStringLiteral("CADASTRO DATAS PROVAS NOVA CHANCE")
                                               : QStringLiteral("CADASTRO DATAS PROVAS 2ª CHAMADA"));
    TiposProva::Preenche(ui->CbxTipPrv, Modo == QLatin1String("NC"));

    Configuracao c;
    c.tabela = QStringLiteral("TbDatPrv2C");
    c.camposIndice = QStringLiteral("Num_Per;Tip_Prv");
    c.nomeBinding = QStringLiteral("DbiDatPrv2");
    // The key controls stand in the order of the index fields above: period, then exam type.
    c.chaves = {"EdtNumPer", "EdtTipPrv"};
    c.janelas = {"EdtNumPer", "EdtTipPrv", "wwDatPrv"};
    c.obrigatorios = {"EdtNumPer:Período", "EdtTipPrv:Prova", "wwDatPrv:Data da Prova"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    TiposProva::DicasDaBarra(c);
    configura(c);

    connect(ui->EdtNumPer, &QLineEdit::textChanged, this, [this](const QString& p) {
        // Clearing the screen keeps the period chosen.
        if (p.isEmpty())
            return;
        const QSignalBlocker silencio(ui->CbxNumPer);
        SelecionaItemCombo(ui->CbxNumPer, ConvertePeriodo(p, 1));
        const auto [inicio, fim] = ObtemDatasPeriodo(p.trimmed());
        DatIniPer = inicio;
        DatFimPer = fim;
    });
    connect(ui->EdtTipPrv, &QLineEdit::textChanged, this, [this](const QString& t) { TiposProva::Seleciona(ui->CbxTipPrv, t); });
    connect(ui->CbxNumPer, &QComboBox::activated, this, [this] { CbxNumPerChange(); });
    connect(ui->CbxTipPrv, &QComboBox::activated, this, [this] {
        // The key edits are hidden, so the user cannot type a key in them; choosing an exam type
        // fills both and starts the search here.
        ui->EdtNumPer->setText(periodo());
        ui->EdtTipPrv->setText(ui->CbxTipPrv->currentData().toString());
        Navegando = true;
        BuscaChave();
        Navegando = false;
    });
    // The navigator walks the dates of this mode only.
    disconnect(DbnNavega, nullptr, this, nullptr);
    connect(DbnNavega, &TDbNavegador::anteriorClicado, this, [this] { navega(false); });
    connect(DbnNavega, &TDbNavegador::proximoClicado, this, [this] { navega(true); });
}

TFrmPrv2::~TFrmPrv2() = default;

bool TFrmPrv2::doModo() const
{
    // A row belongs to the mode when "starts with N" and "mode is NC" are both true or both false.
    // A type such as N1 therefore shows only under NC, and an empty one counts as second call.
    return tabela().value(1).toString().startsWith('N') == (Modo == QLatin1String("NC"));
}

// ConvertePeriodo with 0 turns the combo's text into the form the key holds; with 1 it makes the
// text to look up in the combo.
QString TFrmPrv2::periodo() const { return ConvertePeriodo(ui->CbxNumPer->currentText().trimmed(), 0); }

void TFrmPrv2::navega(bool proximo)
{
    try {
        const QVariant marca = tabela().bookmark();
        do {
            // The step comes before the test, so the current row is never found as its own
            // neighbour. Reaching either end also stops the loop, which is why doModo is asked
            // again before the bookmark is given up.
            proximo ? tabela().next() : tabela().prior();
        } while (!(proximo ? tabela().eof() : tabela().bof()) && !doModo());
        if (!doModo())
            tabela().gotoBookmark(marca);
        DbnNavegaClick();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

void TFrmPrv2::FormShow()
{
    const SessionState& s = App::instance().session();
    try {
        PreenchePeriodos(s.Num_PerAtu, ui->CbxNumPer, 1, 9, 9);
        tabela().open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    SelecionaItemCombo(ui->CbxNumPer, ConvertePeriodo(s.Num_PerAtu, 1));
    // Selecting an item in code does not emit activated, so the first search has to be called
    // directly.
    CbxNumPerChange();
}

// The first date of the mode in the period chosen, or an empty screen for it.
void TFrmPrv2::CbxNumPerChange()
{
    const QString p = periodo();
    Navegando = true;
    MostraPrimeiroDaChave(*this, p, [this] { return doModo(); });
    ui->EdtNumPer->setText(p);
    Navegando = false;
    ui->CbxNumPer->setFocus();
}

// The combo keeps its item when the key edit is emptied, because the textChanged handler ignores
// empty text; the period can be restored from it.
void TFrmPrv2::AposLimpar() { ui->EdtNumPer->setText(periodo()); }

bool TFrmPrv2::ValidaCampos()
{
    if (DataVazia(ui->wwDatPrv->text())) {
        ui::Prompts::error(QStringLiteral("Falta digitar data da prova!"));
        return false;
    }
    if (!ValidaData(ui->wwDatPrv))
        return false;
    // Must come before the range check: if the text changes, textChanged runs at once and renews
    // DatIniPer and DatFimPer.
    ui->EdtNumPer->setText(periodo());
    return ConfirmaDataPeriodo(LeData(ui->wwDatPrv->text()), DatIniPer, DatFimPer);
}

void TFrmPrv2::Imprime()
{
    const report::PageModel paginas = TFrmImpPrv::Gera2(periodo(), Modo);
    if (paginas.pages.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há Datas para Imprimir !"));
        return;
    }
    report::printWithDialog(paginas, this);
}

namespace {

// One class serves two menu names, so each needs its own factory to pass the mode. Because of the
// &&, the second name is added only if the first add returned true.
const bool registrados = ScreenRegistry::instance().add(
                             "MitDatPrv2Cha", OpenMode::Child,
                             [](QWidget* parent) -> QWidget* { return new TFrmPrv2(QStringLiteral("2C"), parent); },
                             QStringLiteral("TFrmPrv2"))
                         && ScreenRegistry::instance().add(
                             "MitDatPrvNovChn", OpenMode::Child,
                             [](QWidget* parent) -> QWidget* { return new TFrmPrv2(QStringLiteral("NC"), parent); },
                             QStringLiteral("TFrmPrv2"));

}  // namespace
