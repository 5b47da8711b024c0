/*
 * Maintains the product price table through one form that serves two screens, books with publisher
 * bundles and other products, with livros_ choosing the query, the visible widgets and the save
 * rules. TbProdutos feeds both the grid and the fields: a picked row or a typed code ends in
 * MostraCorrente, while an unknown code clears the other fields for a new product. User edits pass
 * through MarcaAlteracao, which moves the buttons from browsing to editing. After a save, delete
 * or cancel the dataset is reopened and the cursor placed again by code, since reopening loses the
 * position. Navegando is raised while code, rather than the user, changes the fields or the
 * dataset.
 */
#include "registers/money/TFrmProdLiv.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TDBInterFace.h"
#include "core/kit/TFrmConProd.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmPIPrcLiv.h"
#include "registers/money/TFrmReajLivro.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/ListaAluno.h"
#include "ui_TFrmProdLiv.h"

#include <QApplication>
#include <QFocusEvent>

namespace {

const QStringList kOrigens = {QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira, importação direta"),
                              QStringLiteral("2 - Estrangeira, adquirida no mercado interno")};
const QStringList kSituacoes = {
    QStringLiteral("0 - Tributada Integralmente"),
    QStringLiteral("1 - Tributada e c/ cobrança  do ICMS p/ substit. tribut."),
    QStringLiteral("2 - Com redução de base de cálculo"),
    QStringLiteral("3 - Isenta ou não tribut. e c/ cobr. do ICMS p/ substit. tribut."),
    QStringLiteral("4 - Isenta ou não tributada"),
    QStringLiteral("5 - Com suspensão ou deferimento"),
    QStringLiteral("6 - ICMS cobrado anteriormente por substituição tributária"),
    QStringLiteral("7 - Redução de base de calc. e cobrança do ICMS p/ substit. tribut."),
    QStringLiteral("9 - Outras")};

// A combo of coded items: the code is the item's leading digit.
void preencheCodigos(QComboBox* combo, const QStringList& itens)
{
    // The blank first item carries no code and stands for "not informed". It also shifts the
    // positions, so in kSituacoes the item starting with "7" sits at index 8; look items up by
    // their data, never by index.
    combo->addItem(QString());
    for (const QString& item : itens)
        combo->addItem(item, item.left(1));
}

}  // namespace

TFrmProdLiv::TFrmProdLiv(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmProdLiv>())
{
    monta();
}

TFrmProdLiv::TFrmProdLiv(OutrosProdutos, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmProdLiv>())
{
    // Must be cleared before monta, which reads it to choose the query, the columns and the
    // widgets to hide.
    livros_ = false;
    monta();
}

TFrmProdLiv::~TFrmProdLiv() = default;

void TFrmProdLiv::monta()
{
    // Qt deletes the form once it is closed, so no pointer to it may be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    for (QLineEdit* e : {ui->EdtCodPrd, ui->EdtSglTip, ui->EdtDscNF})
        e->setValidator(new ui::Maiusculas(e));
    preencheCodigos(ui->CbxCodOri, kOrigens);
    preencheCodigos(ui->CbxCodSitTrb, kSituacoes);
    if (!livros_) {
        setWindowTitle(QStringLiteral("CADASTRO DE PREÇOS DE OUTROS PRODUTOS"));
        // The hidden widgets still exist and are still cleared and filled by the shared methods.
        // That is why the save tests livros_ before it uses the level or the set flag.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->LblNivel, ui->DkcNivel, ui->LblCodLiv7d, ui->EdtCodLiv7d,
                                                          ui->LblSglTip, ui->EdtSglTip, ui->ChbFlgCjt, ui->RdgTipo,
                                                          ui->LblDica, ui->BtnConsTab, ui->BtnReajuste, ui->BtnRecalcula,
                                                          ui->BtnVarCalculo})
            w->hide();
    }
    // The two queries return the same column names, with a NULL Sgl_Niv for other products, so the
    // rest of the form needs no second version. The LEFT JOIN keeps books whose level has no match
    // in TbNiveis. The choice is made once, and Reabre reruns the same statement.
    TbProdutos = new db::QueryDataSet(
        conexao(),
        livros_ ? "SELECT p.*, n.Sgl_Niv FROM TbProdutos p LEFT JOIN TbNiveis n ON n.Cod_Cur = p.Cod_Cur "
                  "AND n.Num_Niv = p.Num_Niv WHERE p.Flg_TipPrd IN ('L', 'E') ORDER BY p.Cod_Prd"
                : "SELECT p.*, NULL AS Sgl_Niv FROM TbProdutos p WHERE p.Flg_TipPrd = 'O' ORDER BY p.Cod_Prd",
        this);
    QList<db::DataSetModel::Column> colunas = {{"Cod_Prd", "Código"}};
    if (livros_)
        colunas << db::DataSetModel::Column{"Sgl_Niv", "Nível"};
    colunas << db::DataSetModel::Column{"Dsc_NF", "Descrição"}
            << db::DataSetModel::Column{"Prc_Vis", "Preço", Qt::AlignRight | Qt::AlignVCenter, false,
                                        [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }};
    modelo_ = new db::DataSetModel(*TbProdutos, colunas, this);
    // Choosing a row calls MostraCorrente. The grid setup also receives the address of Navegando,
    // so the flag must live as long as the form does.
    ListaAluno::ConfiguraGrade(ui->DbgProdutos, modelo_, this, [this] { MostraCorrente(); }, &Navegando);

    ui->EdtCodPrd->installEventFilter(this);
    // textEdited, activated and clicked are emitted for user actions only, not for setText,
    // setCurrentIndex or setChecked. Filling the form from a record therefore doesn't mark it as
    // changed; switching to textChanged or toggled would break that. EdtCodPrd is left out because
    // typing a code starts a lookup, not an edit.
    for (QLineEdit* e : {ui->EdtCodLiv7d, ui->EdtSglTip, ui->EdtDscNF, ui->EdtPrcVis})
        connect(e, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    for (QComboBox* c : {ui->DkcNivel, ui->CbxCodOri, ui->CbxCodSitTrb})
        connect(c, &QComboBox::activated, this, [this] { MarcaAlteracao(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ui->ChbFlgCjt, ui->RdbAtivo, ui->RdbInativo})
        connect(b, &QAbstractButton::clicked, this, [this] { MarcaAlteracao(); });
    for (QRadioButton* r : {ui->RdbLivro, ui->RdbConjunto})
        connect(r, &QRadioButton::clicked, this, [this] {
            // Runs before the change is marked, so the price and set fields already agree with the
            // chosen kind when editing begins.
            AjustaTipo();
            MarcaAlteracao();
        });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(ui->BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(ui->BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(ui->BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(ui->BtnConsTab, &QPushButton::clicked, this, [this] { BtnConsTabClick(); });
    connect(ui->BtnReajuste, &QPushButton::clicked, this, [this] { BtnReajusteClick(); });
    connect(ui->BtnRecalcula, &QPushButton::clicked, this, [this] { BtnRecalculaClick(); });
    connect(ui->BtnVarCalculo, &QPushButton::clicked, this, [this] { BtnVarCalculoClick(); });
    // The sale table lives with the enrolment screens, which this program may not hold.
    const ScreenRegistry::Entry* tabela = ScreenRegistry::instance().find(QStringLiteral("TFrmConTPL"));
    // The button is enabled only when the registry holds an entry that has a create function;
    // BtnConsTabClick repeats the same test before using it.
    ui->BtnConsTab->setEnabled(tabela && tabela->create);
    ui->BtnRecalcula->setToolTip(QStringLiteral("Clique aqui se os preços dos conjuntos estiverem inconsistentes"));
}

void TFrmProdLiv::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An open dataset means the form was already loaded, so showing it again keeps the current
    // record and doesn't append the levels to the combo a second time.
    if (TbProdutos->isOpen())
        return;
    if (livros_) {
        try {
            db::Query q(conexao(), "SELECT n.Cod_Cur, n.Num_Niv, n.Sgl_Niv FROM TbNiveis n ORDER BY n.Ord_Seq, n.Sgl_Niv");
            q.exec();
            ui->DkcNivel->addItem(QString());
            // Each level carries the pair (Cod_Cur, Num_Niv) as its data. MostraCorrente searches
            // by this pair and BtnGravarClick saves its two halves, so order and integer type must
            // stay the same in all three places.
            while (q.next())
                ui->DkcNivel->addItem(q.value(2).asString(), QVariantList{q.value(0).asInt(), q.value(1).asInt()});
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    Reabre();
    if (TbProdutos->isOpen() && !TbProdutos->isEmpty()) {
        TbProdutos->first();
        MostraCorrente();
    } else {
        LimpaCampos();
        // With no product to show, only cancel and print are available until the user types
        // something.
        HabilitaBotoes(0, 1, 0, 1, 0, 0);
    }
}

bool TFrmProdLiv::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the code field triggers the lookup, except while the form itself is changing fields.
    if (watched == ui->EdtCodPrd && event->type() == QEvent::FocusOut && !Navegando) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        auto* destino = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // By the time of this event Qt already reports the widget that receives the focus. If that
        // is a push button, the lookup is skipped, so the button acts on the fields as typed
        // instead of on a record just loaded over them. Switching windows or opening a popup menu
        // doesn't count as leaving the field either.
        if (!destino && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            EdtCodPrdExit();
    }
    return QWidget::eventFilter(watched, event);
}

// Each argument is 1 to enable and anything else to disable. Save, new and delete also need the
// group's write right, whatever the caller asks. The states in use are 0,0,1,1,1,1 for browsing,
// 1,1,0,1,0,0 for editing and 0,1,0,1,0,0 for a blank or new product. navega drives both the grid
// and the search button, so neither can replace a record being edited.
void TFrmProdLiv::HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir)
{
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    ui->BtnGravar->setEnabled(gravar == 1 && pode);
    ui->BtnCancelar->setEnabled(cancelar == 1);
    ui->DbgProdutos->setEnabled(navega == 1);
    ui->BtnImprimir->setEnabled(imprimir == 1);
    ui->BtnLimpar->setEnabled(novo == 1 && pode);
    ui->BtnExcluir->setEnabled(excluir == 1 && pode);
    ui->BtnPesquisar->setEnabled(navega == 1);
}

void TFrmProdLiv::Reabre()
{
    Navegando = true;
    try {
        TbProdutos->close();
        TbProdutos->open();
    } catch (const std::exception& e) {
        // A failure is shown and not rethrown, so callers must check isOpen before reading;
        // Localiza does so itself. The flag below is lowered on both paths.
        erros::Mostra(e);
    }
    Navegando = false;
}

// Scans from the first row and leaves the cursor on the match, which is what MostraCorrente then
// reads. On failure the cursor ends past the last row. Only the stored code is trimmed here, so
// the caller must pass a trimmed one.
bool TFrmProdLiv::Localiza(const QString& codigo)
{
    if (!TbProdutos->isOpen() || TbProdutos->isEmpty())
        return false;
    for (TbProdutos->first(); !TbProdutos->eof(); TbProdutos->next())
        if (TbProdutos->value(QStringLiteral("Cod_Prd")).toString().trimmed() == codigo)
            return true;
    return false;
}

// Copies the dataset's current row into the fields and returns to the browsing state, so the
// cursor must be on a valid row.
void TFrmProdLiv::MostraCorrente()
{
    Navegando = true;
    auto campo = [this](const char* nome) { return TbProdutos->value(QString::fromLatin1(nome)); };
    ui->EdtCodPrd->setText(campo("Cod_Prd").toString());
    // findData returns -1 when nothing matches, and qMax turns that into index 0, the blank item.
    // A product without a level, or with a code outside the lists, thus shows blank instead of
    // keeping the previous record's choice.
    ui->DkcNivel->setCurrentIndex(qMax(0, ui->DkcNivel->findData(QVariantList{campo("Cod_Cur").toInt(), campo("Num_Niv").toInt()})));
    ui->EdtCodLiv7d->setText(campo("Cod_Liv7d").toString());
    ui->EdtSglTip->setText(campo("Sgl_Tip").toString());
    ui->EdtDscNF->setText(campo("Dsc_NF").toString());
    ui->EdtPrcVis->setText(FormataValor(db::Money::fromVariant(campo("Prc_Vis"))));
    ui->ChbFlgCjt->setChecked(campo("Flg_Cjt").toString() == QLatin1String("C"));
    ui->CbxCodOri->setCurrentIndex(qMax(0, ui->CbxCodOri->findData(campo("Cod_Ori").toString().trimmed())));
    ui->CbxCodSitTrb->setCurrentIndex(qMax(0, ui->CbxCodSitTrb->findData(campo("Cod_SitTrb").toString().trimmed())));
    (campo("Flg_Sit").toString() == QLatin1String("A") ? ui->RdbAtivo : ui->RdbInativo)->setChecked(true);
    (campo("Flg_TipPrd").toString() == QLatin1String("E") ? ui->RdbConjunto : ui->RdbLivro)->setChecked(true);
    // setChecked doesn't emit clicked, so the dependent fields must be adjusted by hand. It has to
    // follow both the price and the radio buttons, because it reads the kind and may overwrite the
    // price.
    AjustaTipo();
    ui->DbgProdutos->setEnabled(true);
    Navegando = false;
    HabilitaBotoes(0, 0, 1, 1, 1, 1);
}

void TFrmProdLiv::AjustaTipo()
{
    // A publisher bundle costs nothing and belongs to no set.
    const bool conjunto = livros_ && ui->RdbConjunto->isChecked();
    if (conjunto) {
        ui->EdtPrcVis->setText(FormataValor(db::Money()));
        ui->ChbFlgCjt->setChecked(false);
    }
    ui->EdtPrcVis->setEnabled(!conjunto);
    ui->ChbFlgCjt->setEnabled(!conjunto);
}

// Leaves EdtCodPrd alone, so a new code just typed survives as the key of the product being
// created. BtnLimparClick clears it separately.
void TFrmProdLiv::LimpaCampos()
{
    Navegando = true;
    for (QLineEdit* e : {ui->EdtCodLiv7d, ui->EdtSglTip, ui->EdtDscNF, ui->EdtPrcVis})
        e->clear();
    ui->DkcNivel->setCurrentIndex(0);
    ui->CbxCodOri->setCurrentIndex(0);
    ui->CbxCodSitTrb->setCurrentIndex(0);
    ui->ChbFlgCjt->setChecked(false);
    ui->RdbAtivo->setChecked(true);
    ui->RdbLivro->setChecked(true);
    // The kind is back to book by now, so this re-enables price and set flag after a bundle and
    // leaves the price empty, not zero.
    AjustaTipo();
    Navegando = false;
}

void TFrmProdLiv::MarcaAlteracao()
{
    // Only the first edit switches the state; once save is enabled, further typing changes nothing
    // here.
    if (!Navegando && !ui->BtnGravar->isEnabled())
        HabilitaBotoes(1, 1, 0, 1, 0, 0);
}

void TFrmProdLiv::EdtCodPrdExit()
{
    const QString codigo = ui->EdtCodPrd->text().trimmed();
    if (codigo.isEmpty())
        return;
    // A known code loads its record over whatever is in the fields; an unknown one starts a new
    // product under that code.
    if (Localiza(codigo)) {
        MostraCorrente();
        return;
    }
    LimpaCampos();
    HabilitaBotoes(0, 1, 0, 1, 0, 0);
}

void TFrmProdLiv::BtnGravarClick()
{
    const auto preco = LeValor(ui->EdtPrcVis->text());
    // Rejects text that isn't a number and negative values. Zero passes, which bundles need
    // because AjustaTipo sets their price to zero. An empty price is left to the mandatory list
    // below.
    if (!ui->EdtPrcVis->text().trimmed().isEmpty() && (!preco || *preco < db::Money())) {
        ui::Prompts::error(QStringLiteral("Preço Inválido!"));
        ui->EdtPrcVis->setFocus();
        return;
    }
    const QVariantList nivel = ui->DkcNivel->currentData().toList();
    QList<QPair<bool, QString>> obrigatorios = {{!ui->EdtCodPrd->text().trimmed().isEmpty(), QStringLiteral("Código do Produto")}};
    // The blank level item has no data, so its list has size 0 and fails here. This check is what
    // makes nivel.at(0) and nivel.at(1) valid further down.
    if (livros_)
        obrigatorios << qMakePair(nivel.size() == 2, QStringLiteral("Nível"))
                     << qMakePair(!ui->EdtSglTip->text().trimmed().isEmpty(), QStringLiteral("Sigla/Tipo"));
    obrigatorios << qMakePair(!ui->EdtDscNF->text().trimmed().isEmpty(), QStringLiteral("Descrição"))
                 << qMakePair(preco.has_value(), QStringLiteral("Preço"));
    // Stops at the first empty field, so the order of the list is the order in which the user is
    // told. Passing it also guarantees that preco holds a value when it is dereferenced below.
    for (const auto& [preenchido, nome] : obrigatorios)
        if (!preenchido) {
            ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + nome);
            return;
        }
    const QString tipo = !livros_ ? QStringLiteral("O") : ui->RdbConjunto->isChecked() ? QStringLiteral("E") : QStringLiteral("L");
    const QString codigo = ui->EdtCodPrd->text().trimmed();
    try {
        ui::WaitCursor espera;
        // A code of another kind of product (a set, a book on the other screen) is never overwritten here.
        db::Query q(conexao(),
                    "INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Cod_Liv7d, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, "
                    "Flg_Cjt, Cod_Ori, Cod_SitTrb, Flg_Sit) VALUES (:Cod_Prd, :Cod_Cur, :Num_Niv, :Cod_Liv7d, :Sgl_Tip, "
                    ":Dsc_NF, :Prc_Vis, :Tipo, :Flg_Cjt, :Cod_Ori, :Cod_SitTrb, :Flg_Sit) "
                    "ON CONFLICT (Cod_Prd) DO UPDATE SET Cod_Cur = EXCLUDED.Cod_Cur, Num_Niv = EXCLUDED.Num_Niv, "
                    "Cod_Liv7d = EXCLUDED.Cod_Liv7d, Sgl_Tip = EXCLUDED.Sgl_Tip, Dsc_NF = EXCLUDED.Dsc_NF, "
                    "Prc_Vis = EXCLUDED.Prc_Vis, Flg_TipPrd = EXCLUDED.Flg_TipPrd, Flg_Cjt = EXCLUDED.Flg_Cjt, "
                    "Cod_Ori = EXCLUDED.Cod_Ori, Cod_SitTrb = EXCLUDED.Cod_SitTrb, Flg_Sit = EXCLUDED.Flg_Sit "
                    "WHERE TbProdutos.Flg_TipPrd IN (:Tipo1, :Tipo2)");
        // Tipo1 and Tipo2 are the kinds this screen may overwrite: L and E for books, so a book
        // can become a bundle under the same code, and O twice for other products. Level and set
        // flag are bound as null for the latter.
        q.bind("Cod_Prd", codigo).bind("Cod_Cur", livros_ ? nivel.at(0) : QVariant())
            .bind("Num_Niv", livros_ ? nivel.at(1) : QVariant()).bind("Cod_Liv7d", NuloSeVazio(ui->EdtCodLiv7d->text()))
            .bind("Sgl_Tip", NuloSeVazio(ui->EdtSglTip->text())).bind("Dsc_NF", ui->EdtDscNF->text().trimmed())
            .bind("Prc_Vis", *preco).bind("Tipo", tipo)
            .bind("Flg_Cjt", livros_ ? QVariant(ui->ChbFlgCjt->isChecked() ? QStringLiteral("C") : QStringLiteral("N")) : QVariant())
            .bind("Cod_Ori", NuloSeVazio(ui->CbxCodOri->currentData().toString()))
            .bind("Cod_SitTrb", NuloSeVazio(ui->CbxCodSitTrb->currentData().toString()))
            .bind("Flg_Sit", ui->RdbAtivo->isChecked() ? QStringLiteral("A") : QStringLiteral("I"))
            .bind("Tipo1", livros_ ? QStringLiteral("L") : QStringLiteral("O"))
            .bind("Tipo2", livros_ ? QStringLiteral("E") : QStringLiteral("O")).exec();
        // When the code exists with a kind outside Tipo1 and Tipo2, the WHERE turns the update
        // into no action and zero rows are affected. For example, saving a book under a code
        // stored as O inserts nothing, updates nothing and ends here. The exception is caught just
        // below, so the message appears and the typed fields remain.
        if (q.rowsAffected() == 0)
            throw db::DbError(QStringLiteral("O código %1 já é de outro tipo de produto.").arg(codigo));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Reabre();
    // Reopening lost the cursor, so the saved product is found again by code, which also puts the
    // buttons back to browsing.
    if (Localiza(codigo))
        MostraCorrente();
}

void TFrmProdLiv::BtnExcluirClick()
{
    if (!ConfirmaExclusao())
        return;
    try {
        db::Query q(conexao(), "DELETE FROM TbProdutos WHERE Cod_Prd = :Cod_Prd AND Flg_TipPrd IN ('L', 'E', 'O')");
        q.bind("Cod_Prd", ui->EdtCodPrd->text().trimmed()).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // The deleted code is no longer found, so this falls through to the first remaining product,
    // or to a blank form when none is left.
    BtnCancelarClick();
}

void TFrmProdLiv::BtnLimparClick()
{
    Navegando = true;
    ui->EdtCodPrd->clear();
    Navegando = false;
    LimpaCampos();
    HabilitaBotoes(0, 1, 0, 1, 0, 0);
    ui->EdtCodPrd->setFocus();
}

void TFrmProdLiv::BtnCancelarClick()
{
    const QString codigo = ui->EdtCodPrd->text().trimmed();
    Reabre();
    // Tries the code in the field first, which discards edits to an existing product. Otherwise
    // the comma expression moves to the first row and yields true, so MostraCorrente has a valid
    // row in both cases. Only a closed or empty dataset reaches BtnLimparClick.
    if (Localiza(codigo) || (TbProdutos->isOpen() && !TbProdutos->isEmpty() && (TbProdutos->first(), true))) {
        MostraCorrente();
        return;
    }
    BtnLimparClick();
}

void TFrmProdLiv::BtnImprimirClick()
{
    // Both selection dialogs are used through the TFrmPIPrcLiv base, so the report and the no-data
    // message come from whichever was created. The dialog must outlive runModal because both are
    // requested after it closes.
    std::unique_ptr<TFrmPIPrcLiv> selecao;
    if (livros_)
        selecao = std::make_unique<TFrmPIPrcLiv>(ui->DkcNivel->currentText(), this);
    else
        selecao = std::make_unique<TFrmPIPrcOut>(this);
    if (ui::runModal(*selecao) != QDialog::Accepted)
        return;
    report::PageModel paginas;
    try {
        ui::WaitCursor espera;
        paginas = selecao->Relatorio();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (!livros_) {
        ImprimeOuAvisa(paginas, selecao->SemDados(), this);
        return;
    }
    if (paginas.isEmpty())
        ui::Prompts::error(selecao->SemDados());
    else
        report::preview(paginas, this);
}

void TFrmProdLiv::BtnPesquisarClick()
{
    TFrmConProd pesquisa(this);
    pesquisa.FormChamador = livros_ ? QStringLiteral("FrmProdLiv") : QStringLiteral("FrmPrdOut");
    // Accepting without having selected a product counts as cancelling.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    Navegando = true;
    ui->EdtCodPrd->setText(pesquisa.CodPrd);
    Navegando = false;
    // Setting the text moves no focus, so the lookup is called directly. It loads the product, or
    // clears the fields if the code isn't in this screen's dataset.
    EdtCodPrdExit();
}

void TFrmProdLiv::BtnConsTabClick()
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(QStringLiteral("TFrmConTPL"));
    if (!tela || !tela->create)
        return;
    // The pointer owns the created screen and destroys it on return. A screen that isn't a QDialog
    // is therefore discarded without being shown.
    std::unique_ptr<QWidget> tabela(tela->create(this));
    if (auto* d = qobject_cast<QDialog*>(tabela.get()))
        ui::runModal(*d);
}

void TFrmProdLiv::BtnReajusteClick()
{
    TFrmReajLivro dialogo(this);
    ui::runModal(dialogo);
    Reabre();
    // Returns to the product that was on screen, now with the prices as stored after the dialog,
    // whether or not it was accepted.
    BtnCancelarClick();
}

void TFrmProdLiv::BtnRecalculaClick()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma o recálculo dos preços dos conjuntos ?")))
        return;
    try {
        ui::WaitCursor espera;
        // The commit is reached only if the database function ran without an error; an exception
        // skips it and leads to the warning, which doesn't show the cause.
        db::Transaction t(conexao());
        db::Query(conexao(), "SELECT SpRecalculaConjuntos()").exec();
        t.commit();
    } catch (const std::exception&) {
        ui::Prompts::warning(QStringLiteral("Operação não foi efetuada."));
        return;
    }
    ui::Prompts::information(QStringLiteral("Operação efetuada com sucesso."));
}

void TFrmProdLiv::BtnVarCalculoClick()
{
    TFrmPrmPrcLiv dialogo(this);
    ui::runModal(dialogo);
}

// The tag argument selects the constructor that clears livros_; apart from that, this screen is
// the same form.
TFrmPrdOut::TFrmPrdOut(QWidget* parent) : TFrmProdLiv(OutrosProdutos{}, parent) {}

REGISTER_SCREEN("MitPrcLiv", OpenMode::Create, TFrmProdLiv)
REGISTER_SCREEN("MitPrcOutPrd", OpenMode::Create, TFrmPrdOut)
