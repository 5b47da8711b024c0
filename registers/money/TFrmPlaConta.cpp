/*
 * Maintains the branch's chart of accounts and the cash operations that post to it, on two tabs
 * sharing one button bar. PgcPlaContaChange is the hub: it reloads the current tab's list and
 * shows its first row or a blank form. Choosing a row, or leaving a key field, goes through
 * MostraConta or MostraOperacao, which copy the dataset's current row to the fields, so Localiza
 * has to position the cursor first. HabilitaBotoes switches between browsing and editing, and
 * Navegando is raised while code fills fields so that this does not count as a user's change.
 */
#include "registers/money/TFrmPlaConta.h"

#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TDBInterFace.h"
#include "core/kit/Utilit.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmConPlaConta.h"
#include "registers/money/TFrmImPlaConta.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/ListaAluno.h"
#include "ui_TFrmPlaConta.h"

#include <QFocusEvent>
#include <QHash>

namespace {

// One operation type: its title in UTF-8 and the groups of fields that may be edited for it.
struct Tipo {
    const char* texto;
    TFrmPlaConta::Regras regras;  // CFO, credit, debit, history, period, language
};

const QHash<QString, Tipo>& tipos()
{
    // Built on the first call and constant afterwards, so the reference and the iterators taken
    // from it stay valid. For example, "RU" allows just credit and history, and "DE" just the CFO.
    static const QHash<QString, Tipo> t = {
        {"RM", {"RECEBIMENTO DE MENSALIDADES - CURSOS REGULARES", {true, true, false, true, true, true}}},
        {"RL", {"RECEBIMENTO DE LIVROS", {true, true, true, true, false, false}}},
        {"RP", {"RECEBIMENTO DE OUTROS PRODUTOS", {true, true, false, true, false, false}}},
        {"RT", {"RECEBIMENTO DE TAXAS", {true, true, false, true, false, false}}},
        {"RU", {"MULTAS DE MENSALIDADES", {false, true, false, true, false, false}}},
        {"DM", {"DEVOLUÇÃO DE MENSALIDADES - CURSOS REGULARES", {true, false, true, true, false, false}}},
        {"DT", {"DEVOLUÇÃO DE TAXAS", {true, false, true, true, false, false}}},
        {"DP", {"DEVOLUÇÃO DE OUTROS PRODUTOS", {true, false, true, true, false, false}}},
        {"DL", {"DEVOLUÇÃO DE LIVROS", {true, false, true, true, false, false}}},
        {"DC", {"DEPÓSITOS PARA DG/BANCO - Tolbrin", {false, false, true, true, false, false}}},
        {"DD", {"DEPÓSITOS PARA DG/BANCO - CAIXA", {false, false, true, true, false, false}}},
        {"DE", {"DEVOLUÇÃO DE ESTOQUE", {true, false, false, false, false, false}}},
        {"PD", {"PAGAMENTOS DIVERSOS", {false, false, true, true, false, false}}},
        {"CD", {"RECEBER CHEQUE DEVOLVIDO", {false, true, false, true, false, false}}},
        {"CI", {"BAIXAR CHEQUE INCOBRÁVEL", {false, false, true, true, false, false}}},
        {"CM", {"DIFERENÇA DE CAIXA A MAIOR", {false, true, true, true, false, false}}},
        {"TB", {"RESSARCIMENTO DESP. REG. COBRANCA BANCARIA", {false, true, true, true, false, false}}},
        {"TC", {"TRANSFERIR CHEQUES PRÉ-DATADOS - FECHAR ACX BCX", {false, false, true, true, false, false}}},
        {"TE", {"TRANSFERÊNCIA DE ESTOQUE", {true, false, false, false, false, false}}},
        {"TS", {"TRANSFERÊNCIA DE SALDO ENTRE BCX", {false, true, true, true, false, false}}},
        {"RF", {"RECEBIMENTO DE MENSALIDADES - CURSO LV", {true, true, false, true, false, true}}},
        {"DF", {"DEVOLUÇÃO DE MENSALIDADES - CURSO LV", {true, false, true, true, false, false}}},
    };
    return t;
}

// Asked by showEvent when the branch has no account yet; a yes runs AdotaPlanoPadrao.
const QString kAdocao = QStringLiteral(
    "          ATENÇÃO\n"
    "O seu cadastro de plano de contas ainda não foi preenchido.\n"
    "Você tem duas possibilidades:\n"
    "1. Adotar um plano de contas padrão e deixar que o sistema preencha os\n"
    "   cadastros de plano de contas e de operações de caixa automaticamente \n"
    "   (recomendado);\n"
    "2. Cadastrar manualmente seu plano de contas e associá-los às operações de \n"
    "   caixa do sistema (requer algum conhecimento contábil).\n"
    "Gostaria de adotar o PLANO DE CONTAS PADRÃO (isto NÃO poderá ser feito mais \n"
    "tarde se você já tiver cadastrado as contas manualmente)?");

// A combo's item with the value as its data; the empty item stands for none.
void selecionaDado(QComboBox* combo, const QVariant& valor)
{
    // Relies on item 0 being the empty one. findData gives -1 for a value missing from the list,
    // and that also falls back to item 0.
    const int i = valor.toString().trimmed().isEmpty() ? 0 : combo->findData(valor.toString().trimmed());
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

// A type outside the table gets every group except period and language, so its accounts and
// history stay editable. The code is trimmed because stored values may carry padding.
TFrmPlaConta::Regras TFrmPlaConta::RegrasDoTipo(const QString& tipOpe)
{
    const auto it = tipos().constFind(tipOpe.trimmed());
    return it == tipos().constEnd() ? Regras{true, true, true, true, false, false} : it->regras;
}

// An unknown type gives an empty text. It serves both the type column of the grid and the
// description beside the form.
QString TFrmPlaConta::TextoDoTipo(const QString& tipOpe)
{
    const auto it = tipos().constFind(tipOpe.trimmed());
    return it == tipos().constEnd() ? QString() : QString::fromUtf8(it->texto);
}

TFrmPlaConta::TFrmPlaConta(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmPlaConta>())
{
    // Closing the window deletes it, so a pointer kept elsewhere does not survive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    // Before "::" the compiler looks up only namespaces, types and templates, so ui::Maiusculas
    // finds the namespace although the member ui has the same name.
    for (QLineEdit* e : {ui->EdtNomCnt, ui->EdtDscOpe, ui->EdtDscHis})
        e->setValidator(new ui::Maiusculas(e));
    // Both controls are hidden but still hold state: the head-office flag and the type of the
    // operation on the form. AplicaRegrasOperacao and BtnGravarClick read them back.
    ui->ChbFlgMtz->hide();
    ui->EdtTipOpe->hide();
    // The empty item comes first so that an item's index equals its period number: index 3 is
    // "3º". MostraOperacao and BtnGravarClick depend on this.
    ui->CbxPeriodo->addItem(QString());
    for (int i = 1; i <= 8; ++i)
        ui->CbxPeriodo->addItem(QString::number(i) + QStringLiteral("º"));

    // The datasets are only prepared here. Reabre binds the branch and opens the one belonging to
    // the current tab.
    TbPlaConta = new db::QueryDataSet(conexao(),
                                      "SELECT Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni "
                                      "ORDER BY Num_Cnt",
                                      this);
    TbOpeCaixa = new db::QueryDataSet(conexao(),
                                      "SELECT Cod_Ope, Dsc_Ope, Dsc_His, Num_CntDeb, Num_CntCre, Flg_Mtz, Tip_Ope, Flg_Per, "
                                      "Flg_Idi, Cod_CFO FROM TbOpeCaixa ORDER BY Cod_Ope",
                                      this);
    modeloContas_ = new db::DataSetModel(*TbPlaConta, {{"Num_Cnt", "Número da Conta"}, {"Nom_Cnt", "Nome da Conta"}}, this);
    modeloOperacoes_ = new db::DataSetModel(
        *TbOpeCaixa,
        {{"Cod_Ope", "Código", Qt::AlignCenter}, {"Dsc_Ope", "Descrição"},
         {"Tip_Ope", "Tipo", Qt::AlignLeft | Qt::AlignVCenter, false, [](const QVariant& v) { return TextoDoTipo(v.toString()); }}},
        this);
    // The grids receive the address of Navegando, so they work with the same flag that the form
    // raises while loading.
    ListaAluno::ConfiguraGrade(ui->DbgPlaConta, modeloContas_, this, [this] { MostraConta(); }, &Navegando);
    ListaAluno::ConfiguraGrade(ui->DbgOpeCaixa, modeloOperacoes_, this, [this] { MostraOperacao(); }, &Navegando);

    // The two key fields are watched for loss of focus instead of edits: leaving them looks the
    // key up, and that decides between an existing row and a new one.
    ui->EdtNumCnt->installEventFilter(this);
    ui->EdtCodOpe->installEventFilter(this);
    for (QLineEdit* e : {ui->EdtNomCnt, ui->EdtDscOpe, ui->EdtDscHis, ui->EdtContaDeb, ui->EdtContaCre})
        connect(e, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    // Unlike textEdited and activated, textChanged also fires when code sets the text. Without
    // Navegando, merely showing an account would put the form into editing.
    connect(ui->MemDscCnt, &QPlainTextEdit::textChanged, this, [this] { MarcaAlteracao(); });
    for (QComboBox* c : {ui->DkcContaDeb, ui->DkcContaCre, ui->CbxPeriodo, ui->DkcIdioma, ui->DkcCFO})
        connect(c, &QComboBox::activated, this, [this] { MarcaAlteracao(); });
    connect(ui->PgcPlaConta, &QTabWidget::currentChanged, this, [this] { PgcPlaContaChange(); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(ui->BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(ui->BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(ui->BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
}

// Defined here because deleting the Ui object needs its complete type, which comes from
// ui_TFrmPlaConta.h.
TFrmPlaConta::~TFrmPlaConta() = default;

void TFrmPlaConta::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears, for example after being minimised; the
    // question and the first load belong to the first one. The flag is set before any dialog
    // opens, so a nested show event does not repeat them.
    if (aberto_)
        return;
    aberto_ = true;
    ui->PgcPlaConta->setCurrentIndex(0);
    try {
        db::Query q(conexao(), "SELECT EXISTS (SELECT 1 FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni)");
        q.bind("Sgl_Uni", App::instance().session().Sgl_Uni).exec();
        // SELECT EXISTS yields one row in either case; false means that this branch has no
        // account.
        if (q.first() && !q.value(0).variant().toBool()) {
            if (ui::Prompts::confirm(kAdocao))
                AdotaPlanoPadrao();
            else
                ui::Prompts::information(QStringLiteral("Cadastre seu plano de contas e em seguida associe as contas \n"
                                                        "às operações do cadasto de operações de caixa. \n"
                                                        "Seu contador pode lhe orientar sobre o plano de contas."));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Runs also after a failed check or adoption, so the form ends in a defined state. The
    // explicit call is needed because setCurrentIndex(0) emits nothing when tab 0 is already
    // current.
    PgcPlaContaChange();
}

// The database function fills both registers in one transaction, committed only if the call
// succeeds. On failure the error is shown and the result is false; showEvent loads the form either
// way.
bool TFrmPlaConta::AdotaPlanoPadrao()
{
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        db::callFunction(conexao(), QStringLiteral("SpAdotaPlanoPadrao"), {{"SglUni", App::instance().session().Sgl_Uni}});
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    ui::Prompts::information(QStringLiteral("O cadastramento do plano de contas padrão e as configurações do cadastro de "
                                            "operações de caixa foram realizadas com sucesso."));
    return true;
}

// Turns leaving a key field into a lookup. The event is passed on in all cases, so the field still
// handles its own loss of focus.
bool TFrmPlaConta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !Navegando) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        QWidget* destino = QApplication::focusWidget();
        // By the time FocusOut arrives Qt has already set the new focus widget. If it is a button
        // of the bar the lookup is skipped, because for an unknown key it would clear the fields
        // just before Gravar reads them.
        const bool paraBarra = destino && destino->parentWidget() == ui->BtnGravar->parentWidget() &&
                               qobject_cast<QPushButton*>(destino);
        // Switching to another window or opening a popup, such as a context menu, does not mean
        // that the user has finished with the key.
        if (!paraBarra && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == ui->EdtNumCnt)
                EdtNumCntExit();
            else if (watched == ui->EdtCodOpe)
                EdtCodOpeExit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFrmPlaConta::paginaContas() const { return ui->PgcPlaConta->currentIndex() == 0; }

// Arguments are 1 for on and 0 for off. Two patterns recur: 0,0,1,1,1,1 while browsing and
// 1,1,0,1,0,0 while editing, where the grid and search are locked so that the row cannot change
// under unsaved input. Save, new and delete also need the group's write permission.
void TFrmPlaConta::HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir)
{
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    ui->BtnGravar->setEnabled(gravar == 1 && pode);
    ui->BtnCancelar->setEnabled(cancelar == 1);
    (paginaContas() ? ui->DbgPlaConta : ui->DbgOpeCaixa)->setEnabled(navega == 1);
    ui->BtnImprimir->setEnabled(imprimir == 1);
    ui->BtnLimpar->setEnabled(novo == 1 && pode);
    ui->BtnExcluir->setEnabled(excluir == 1 && pode);
    ui->BtnPesquisar->setEnabled(navega == 1);
}

// The first edit switches the form to editing; later ones find the save button enabled and do
// nothing. Changes made while Navegando is raised are ignored.
void TFrmPlaConta::MarcaAlteracao()
{
    if (!Navegando && !ui->BtnGravar->isEnabled())
        HabilitaBotoes(1, 1, 0, 1, 0, 0);
}

// Refills the combos of the operations tab, each starting with the empty item that selecionaDado
// falls back on. It has to run before MostraOperacao, which can select only values already listed.
// If a query throws, Navegando stays raised until Reabre, called next by PgcPlaContaChange, lowers
// it.
void TFrmPlaConta::CarregaListas()
{
    Navegando = true;
    for (QComboBox* c : {ui->DkcContaDeb, ui->DkcContaCre, ui->DkcIdioma, ui->DkcCFO}) {
        c->clear();
        c->addItem(QString());
    }
    db::Query contas(conexao(), "SELECT Num_Cnt, Nom_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni ORDER BY Num_Cnt");
    contas.bind("Sgl_Uni", App::instance().session().Sgl_Uni).exec();
    // Both account combos show "number - name" but carry the number alone as data, which is what
    // gets saved and searched for.
    while (contas.next())
        for (QComboBox* c : {ui->DkcContaDeb, ui->DkcContaCre})
            c->addItem(contas.value(0).asString() + " - " + contas.value(1).asString(), contas.value(0).asString());
    db::Query idiomas(conexao(), "SELECT Cod_Idi, Dsc_Idi FROM TbIdiomas ORDER BY Dsc_Idi");
    idiomas.exec();
    while (idiomas.next())
        ui->DkcIdioma->addItem(idiomas.value(1).asString(), idiomas.value(0).asString().trimmed());
    db::Query cfos(conexao(), "SELECT Cod_CFO, Dsc_CFO FROM TbCFO ORDER BY Cod_CFO");
    cfos.exec();
    while (cfos.next())
        ui->DkcCFO->addItem(cfos.value(0).asString() + " - " + cfos.value(1).asString(), cfos.value(0).asString());
    Navegando = false;
}

// Reloads the current tab's dataset, closing it first so the query runs again. The cursor position
// is not kept, so callers go to a row themselves with first or Localiza. Errors are shown here and
// not passed on, which is why callers test isOpen.
void TFrmPlaConta::Reabre()
{
    Navegando = true;
    try {
        if (paginaContas()) {
            TbPlaConta->close();
            TbPlaConta->bind(QStringLiteral("Sgl_Uni"), App::instance().session().Sgl_Uni);
            TbPlaConta->open();
        } else {
            TbOpeCaixa->close();
            TbOpeCaixa->open();
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Navegando = false;
}

// Also serves as a full refresh: showEvent, a deletion and a cancel on an empty list call it
// directly.
void TFrmPlaConta::PgcPlaContaChange()
{
    const bool contas = paginaContas();
    ui->BtnGravar->setToolTip(contas ? QStringLiteral("Grava dados da conta") : QStringLiteral("Grava dados da operação de caixa"));
    ui->BtnExcluir->setToolTip(contas ? QStringLiteral("Exclui a conta") : QStringLiteral("Exclui a operação de caixa"));
    ui->BtnLimpar->setToolTip(contas ? QStringLiteral("Inclusão de uma nova conta")
                                     : QStringLiteral("Inclusão de uma nova operação de caixa"));
    ui->BtnPesquisar->setToolTip(contas ? QStringLiteral("Tela de pesquisa do Plano de Contas")
                                        : QStringLiteral("Tela de pesquisa de Operações do Caixa"));
    ui->BtnImprimir->setToolTip(contas ? QStringLiteral("Imprime o plano de contas")
                                       : QStringLiteral("Imprime o cadadstro de operações do caixa"));
    try {
        // The lists are reread on every visit to the operations tab, so accounts just added on the
        // first tab can be chosen. If that fails, the operations are still loaded.
        if (!contas)
            CarregaListas();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Reabre();
    db::QueryDataSet* lista = contas ? TbPlaConta : TbOpeCaixa;
    // isOpen covers a failed reload, which is then treated like an empty list.
    if (lista->isOpen() && !lista->isEmpty()) {
        lista->first();
        contas ? MostraConta() : MostraOperacao();
    } else if (contas) {
        // On the accounts tab this clears the form without a message. The branch below calls
        // NovaOperacaoPD directly, since the button's handler would first show its notice.
        BtnLimparClick();
    } else {
        NovaOperacaoPD();
    }
    (contas ? ui->EdtNumCnt : ui->EdtCodOpe)->setFocus();
}

// Expects the cursor of TbPlaConta on a valid row. It ends in browsing, which also discards any
// unsaved input.
void TFrmPlaConta::MostraConta()
{
    Navegando = true;
    ui->EdtNumCnt->setText(TbPlaConta->value(QStringLiteral("Num_Cnt")).toString());
    ui->EdtNomCnt->setText(TbPlaConta->value(QStringLiteral("Nom_Cnt")).toString());
    ui->MemDscCnt->setPlainText(TbPlaConta->value(QStringLiteral("Dsc_Cnt")).toString());
    Navegando = false;
    HabilitaBotoes(0, 0, 1, 1, 1, 1);
}

// Expects the cursor of TbOpeCaixa on a valid row and the combos already filled by CarregaListas.
void TFrmPlaConta::MostraOperacao()
{
    Navegando = true;
    auto campo = [this](const char* nome) { return TbOpeCaixa->value(QString::fromLatin1(nome)); };
    ui->EdtCodOpe->setText(campo("Cod_Ope").toString());
    ui->EdtDscOpe->setText(campo("Dsc_Ope").toString());
    ui->EdtDscHis->setText(campo("Dsc_His").toString());
    ui->EdtTipOpe->setText(campo("Tip_Ope").toString().trimmed());
    // Any value other than "N", an empty one included, counts as set.
    ui->ChbFlgMtz->setChecked(campo("Flg_Mtz").toString().trimmed() != QLatin1String("N"));
    ui->EdtContaDeb->setText(campo("Num_CntDeb").toString());
    ui->EdtContaCre->setText(campo("Num_CntCre").toString());
    const QString per = campo("Flg_Per").toString().trimmed();
    // The code "9", which BtnGravarClick writes for type RF, has no item in the combo and shows as
    // empty; "3" selects index 3.
    ui->CbxPeriodo->setCurrentIndex(per.isEmpty() || per == QLatin1String("9") ? 0 : per.toInt());
    selecionaDado(ui->DkcIdioma, campo("Flg_Idi"));
    selecionaDado(ui->DkcCFO, campo("Cod_CFO"));
    // Has to follow the lines above, because it reads the type, the flag and both account fields
    // from the controls.
    AplicaRegrasOperacao();
    Navegando = false;
    HabilitaBotoes(0, 0, 1, 1, 1, 1);
}

// Adapts the form to the operation's flag and type. With the flag set, accounts are chosen from
// the branch's list; otherwise they are typed as free text. It changes visibility and enabling but
// leaves the type and flag as they are.
void TFrmPlaConta::AplicaRegrasOperacao()
{
    const bool matriz = ui->ChbFlgMtz->isChecked();
    ui->DkcContaDeb->setVisible(matriz);
    ui->DkcContaCre->setVisible(matriz);
    ui->EdtContaDeb->setVisible(!matriz);
    ui->EdtContaCre->setVisible(!matriz);
    // The text fields hold the stored numbers even while hidden, so the combos take their
    // selection from them. Without the flag the combos go back to the empty item.
    selecionaDado(ui->DkcContaDeb, matriz ? ui->EdtContaDeb->text() : QString());
    selecionaDado(ui->DkcContaCre, matriz ? ui->EdtContaCre->text() : QString());
    ui->EdtDscTipOpe->setText(TextoDoTipo(ui->EdtTipOpe->text()));
    const Regras r = RegrasDoTipo(ui->EdtTipOpe->text());
    // Each entry ties controls and their labels to one rule. Both forms of an account are listed,
    // so whichever is visible is enabled correctly. Type "DM", for example, enables CFO, debit and
    // history and disables the rest.
    const QList<QPair<QList<QWidget*>, bool>> regras = {
        {{ui->DkcCFO, ui->LblCFO}, r.cfo},
        {{ui->DkcContaCre, ui->EdtContaCre, ui->LblContaCre}, r.credito},
        {{ui->DkcContaDeb, ui->EdtContaDeb, ui->LblContaDeb}, r.debito},
        {{ui->EdtDscHis, ui->LblDscHis, ui->ChbFlgMtz}, r.historico},
        {{ui->CbxPeriodo, ui->LblPeriodo}, r.periodo},
        {{ui->DkcIdioma, ui->LblIdioma}, r.idioma},
    };
    for (const auto& [controles, habilitado] : regras)
        for (QWidget* w : controles)
            w->setEnabled(habilitado);
}

// Previews the next code without reserving it. The 99 keeps new codes at 100 or above: with no
// sequence row and a highest code of 57 it gives 100, with a sequence at 120 and a highest code of
// 118 it gives 121.
int TFrmPlaConta::ProximoCodigoOperacao() const
{
    db::Query q(conexao(), "SELECT GREATEST(99, COALESCE((SELECT Num_Seq FROM TbCtrSequencia WHERE Nom_Seq = 'COD_OPE'), 0), "
                           "COALESCE((SELECT max(Cod_Ope) FROM TbOpeCaixa), 0)) + 1");
    q.exec();
    return q.first() ? q.value(0).asInt() : 100;
}

// Prepares a new operation of type PD, the one type that can be created here. Saving is enabled at
// once, since the form already holds a code and a default history.
void TFrmPlaConta::NovaOperacaoPD()
{
    Navegando = true;
    try {
        ui->EdtCodOpe->setText(QString::number(ProximoCodigoOperacao()));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    ui->EdtTipOpe->setText(QStringLiteral("PD"));
    ui->ChbFlgMtz->setChecked(true);
    ui->EdtDscOpe->clear();
    ui->EdtDscHis->setText(QStringLiteral("PG VR <EMP> NF No. <NF>"));
    ui->EdtContaDeb->clear();
    ui->EdtContaCre->clear();
    ui->CbxPeriodo->setCurrentIndex(0);
    ui->DkcIdioma->setCurrentIndex(0);
    ui->DkcCFO->setCurrentIndex(0);
    // Runs after the account fields are cleared, so the account combos are emptied as well.
    AplicaRegrasOperacao();
    Navegando = false;
    HabilitaBotoes(1, 1, 0, 1, 0, 0);
    ui->EdtDscOpe->setFocus();
}

// Searches the loaded rows from the first one and leaves the cursor on the match, ready for
// MostraConta or MostraOperacao. Both sides are trimmed, so padding does not matter, but case
// does. A closed or empty list gives false.
bool TFrmPlaConta::Localiza(db::QueryDataSet& lista, const QString& campo, const QString& valor)
{
    if (!lista.isOpen() || lista.isEmpty())
        return false;
    for (lista.first(); !lista.eof(); lista.next())
        if (lista.value(campo).toString().trimmed() == valor.trimmed())
            return true;
    return false;
}

// A known number shows its account. An unknown one is kept as the key of a new account: name and
// description are cleared and saving is enabled. An empty field changes nothing.
void TFrmPlaConta::EdtNumCntExit()
{
    const QString numero = ui->EdtNumCnt->text().trimmed();
    if (numero.isEmpty())
        return;
    if (Localiza(*TbPlaConta, QStringLiteral("Num_Cnt"), numero)) {
        MostraConta();
        return;
    }
    Navegando = true;
    ui->EdtNomCnt->clear();
    ui->MemDscCnt->clear();
    Navegando = false;
    HabilitaBotoes(1, 1, 0, 1, 0, 0);
}

// Unlike account numbers, codes are not chosen by the user: an unknown or unreadable one is
// replaced by the preview from NovaOperacaoPD. Going through int makes "007" match code 7.
void TFrmPlaConta::EdtCodOpeExit()
{
    bool ok = false;
    const int codigo = ui->EdtCodOpe->text().trimmed().toInt(&ok);
    if (ok && Localiza(*TbOpeCaixa, QStringLiteral("Cod_Ope"), QString::number(codigo)))
        MostraOperacao();
    else
        NovaOperacaoPD();
}

// Saves the current tab's form. After an error it returns before reloading, so the input stays on
// screen for another try.
void TFrmPlaConta::BtnGravarClick()
{
    const QString unidade = App::instance().session().Sgl_Uni;
    if (paginaContas()) {
        for (const auto& [edit, nome] : {std::pair{ui->EdtNumCnt, "Número da Conta"}, std::pair{ui->EdtNomCnt, "Nome da Conta"}})
            if (edit->text().trimmed().isEmpty()) {
                ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + QString::fromUtf8(nome));
                return;
            }
        try {
            ui::WaitCursor espera;
            // One statement serves both new and changed accounts: the pair of branch and number
            // decides, and an existing account gets the new name and description.
            db::Query q(conexao(), "INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt) VALUES (:Sgl_Uni, :Num_Cnt, "
                                   ":Nom_Cnt, :Dsc_Cnt) ON CONFLICT (Sgl_Uni, Num_Cnt) DO UPDATE SET Nom_Cnt = "
                                   "EXCLUDED.Nom_Cnt, Dsc_Cnt = EXCLUDED.Dsc_Cnt");
            q.bind("Sgl_Uni", unidade).bind("Num_Cnt", ui->EdtNumCnt->text().trimmed())
                .bind("Nom_Cnt", ui->EdtNomCnt->text().trimmed()).bind("Dsc_Cnt", NuloSeVazio(ui->MemDscCnt->toPlainText())).exec();
        } catch (const std::exception& e) {
            erros::Mostra(e);
            return;
        }
        const QString numero = ui->EdtNumCnt->text().trimmed();
        // Reloading loses the row, so the saved account is looked up again; showing it also
        // returns the form to browsing.
        Reabre();
        if (Localiza(*TbPlaConta, QStringLiteral("Num_Cnt"), numero))
            MostraConta();
        ui->EdtNumCnt->setFocus();
        return;
    }

    const bool matriz = ui->ChbFlgMtz->isChecked();
    // The account is read from whichever control AplicaRegrasOperacao made visible for this flag.
    const QString debito = matriz ? ui->DkcContaDeb->currentData().toString() : ui->EdtContaDeb->text().trimmed();
    const QString credito = matriz ? ui->DkcContaCre->currentData().toString() : ui->EdtContaCre->text().trimmed();
    // One side is enough, since many types use only debit or only credit; the other is stored as
    // null.
    if (debito.isEmpty() && credito.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe a conta contábil para onde deverá ser feito o lançamento no caixa."));
        return;
    }
    const QString tipo = ui->EdtTipOpe->text().trimmed();
    // Stays null when no period is chosen. Type RF gets "9" whatever the combo shows; otherwise
    // the index is the period, so "3º" is saved as "3".
    QVariant periodo;
    if (tipo == QLatin1String("RF"))
        periodo = QStringLiteral("9");
    else if (ui->CbxPeriodo->currentIndex() > 0)
        periodo = QString::number(ui->CbxPeriodo->currentIndex());
    bool existente = false;
    int codigo = ui->EdtCodOpe->text().trimmed().toInt(&existente);
    // An update needs both a readable number and a loaded row with that code; anything else
    // becomes an insert.
    existente = existente && Localiza(*TbOpeCaixa, QStringLiteral("Cod_Ope"), QString::number(codigo));
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        // The code on screen was a preview, so the real one is drawn now and may differ if another
        // was taken meanwhile. The lookup after saving uses this value and not the field.
        if (!existente)
            codigo = ObtemSequencia(QStringLiteral("COD_OPE"));
        // Both statements use the same parameter names, so one chain of binds serves either. The
        // update leaves flag and type alone; the insert fixes them to 'S' and 'PD', the values
        // NovaOperacaoPD shows.
        db::Query q(conexao(), existente
                                   ? "UPDATE TbOpeCaixa SET Dsc_Ope = :Dsc_Ope, Dsc_His = :Dsc_His, Num_CntDeb = :Deb, "
                                     "Num_CntCre = :Cre, Flg_Per = :Flg_Per, Flg_Idi = :Flg_Idi, Cod_CFO = :Cod_CFO "
                                     "WHERE Cod_Ope = :Cod_Ope"
                                   : "INSERT INTO TbOpeCaixa (Cod_Ope, Dsc_Ope, Dsc_His, Num_CntDeb, Num_CntCre, Flg_Mtz, "
                                     "Tip_Ope, Flg_Per, Flg_Idi, Cod_CFO) VALUES (:Cod_Ope, :Dsc_Ope, :Dsc_His, :Deb, :Cre, "
                                     "'S', 'PD', :Flg_Per, :Flg_Idi, :Cod_CFO)");
        q.bind("Cod_Ope", codigo).bind("Dsc_Ope", NuloSeVazio(ui->EdtDscOpe->text()))
            .bind("Dsc_His", NuloSeVazio(ui->EdtDscHis->text())).bind("Deb", NuloSeVazio(debito))
            .bind("Cre", NuloSeVazio(credito)).bind("Flg_Per", periodo)
            .bind("Flg_Idi", NuloSeVazio(ui->DkcIdioma->currentData().toString()))
            .bind("Cod_CFO", NuloSeVazio(ui->DkcCFO->currentData().toString())).exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Reabre();
    if (Localiza(*TbOpeCaixa, QStringLiteral("Cod_Ope"), QString::number(codigo)))
        MostraOperacao();
    ui->EdtCodOpe->setFocus();
}

// Operations below 100 are protected: 99 is refused and 100 can be deleted. Text that is not a
// number converts to 0 and is refused too.
void TFrmPlaConta::BtnExcluirClick()
{
    const bool contas = paginaContas();
    if (!contas && ui->EdtCodOpe->text().trimmed().toInt() < 100) {
        ui::Prompts::error(QStringLiteral("Somente é possível excluir as operações de caixa que não são pré-cadastradas, ou "
                                          "seja, as que têm código superior a 100."));
        return;
    }
    if (!ConfirmaExclusao())
        return;
    try {
        // The delete repeats the limit of 100, so the rule holds in the database statement as well
        // as on the form.
        db::Query q(conexao(), contas ? "DELETE FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni AND Num_Cnt = :Chave"
                                      : "DELETE FROM TbOpeCaixa WHERE Cod_Ope = :Chave AND Cod_Ope >= 100");
        if (contas)
            q.bind("Sgl_Uni", App::instance().session().Sgl_Uni).bind("Chave", ui->EdtNumCnt->text().trimmed());
        else
            q.bind("Chave", ui->EdtCodOpe->text().trimmed().toInt());
        q.exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // The deleted row may have been the current one, so the tab is loaded afresh and shows its
    // first row or a blank form.
    PgcPlaContaChange();
}

void TFrmPlaConta::BtnLimparClick()
{
    if (paginaContas()) {
        Navegando = true;
        ui->EdtNumCnt->clear();
        ui->EdtNomCnt->clear();
        ui->MemDscCnt->clear();
        Navegando = false;
        // Saving stays off on the blank form until a number has been entered and left, or another
        // field is edited.
        HabilitaBotoes(0, 1, 0, 1, 0, 0);
        ui->EdtNumCnt->setFocus();
        return;
    }
    // Tells the user beforehand that a new operation will be of type PD, since the form offers no
    // choice of type.
    ui::Prompts::information(QStringLiteral("Somente é possível cadastrar operações de caixa do tipo PAGAMENTOS DIVERSOS, que "
                                            "irão aparecer na tela de pagamentos diversos do caixa.\n\nInforme a conta de débito."));
    NovaOperacaoPD();
}

// Drops the input by showing the dataset's current row again, without a reload. With no rows there
// is nothing to return to, so the tab is set up from the start.
void TFrmPlaConta::BtnCancelarClick()
{
    db::QueryDataSet* lista = paginaContas() ? TbPlaConta : TbOpeCaixa;
    if (lista->isOpen() && !lista->isEmpty())
        paginaContas() ? MostraConta() : MostraOperacao();
    else
        PgcPlaContaChange();
}

// The tab decides between the two reports; the given message is for a report without content.
void TFrmPlaConta::BtnImprimirClick()
{
    try {
        if (paginaContas())
            ImprimeOuAvisa(TFrmImPlaConta::PlanoDeContas(), QStringLiteral("Não há contas para imprimir."), this);
        else
            ImprimeOuAvisa(TFrmImPlaConta::OperacoesDoCaixa(), QStringLiteral("Não há operações para imprimir."), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Both searches share the base TFrmConCaixa, so running the dialog and testing its result is
// common code. Closing it without a choice leaves the form untouched.
void TFrmPlaConta::BtnPesquisarClick()
{
    const bool contas = paginaContas();
    std::unique_ptr<TFrmConCaixa> dialogo;
    if (contas)
        dialogo = std::make_unique<TFrmConPlaConta>(this);
    else
        dialogo = std::make_unique<TFrmConOpeCaixa>(this);
    ui::runModal(*dialogo);
    if (!dialogo->Selecionado || dialogo->Resultado.isEmpty())
        return;
    // The accounts' row begins with the branch, the operations' with the code.
    const QString chave = contas ? dialogo->Resultado.value(1) : dialogo->Resultado.value(0);
    // The list is reloaded first, so that a row found by the search but added since the last load
    // can also be located.
    Reabre();
    if (contas && Localiza(*TbPlaConta, QStringLiteral("Num_Cnt"), chave))
        MostraConta();
    else if (!contas && Localiza(*TbOpeCaixa, QStringLiteral("Cod_Ope"), chave))
        MostraOperacao();
}

REGISTER_SCREEN("MitPlaCnt", OpenMode::Create, TFrmPlaConta)
