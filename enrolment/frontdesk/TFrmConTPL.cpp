/*
 * Shows the price table of books and hands one price back to whoever opened it. The query opens at
 * the first showing and closes in done, so each new opening reads the prices again while a
 * repeated show event does not. The grid works through a model that rewrites one column, the three
 * instalments, from two fields. Selecting moves the query to the highlighted row, reads
 * PrecoVenda, sets Selecionou and accepts the dialog, in that order.
 */
#include "enrolment/frontdesk/TFrmConTPL.h"

#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Right-aligned money column. Titles go through fromUtf8 because they contain accented letters,
// while field names are plain.
db::DataSetModel::Column preco(const char* campo, const char* titulo)
{
    return {QLatin1String(campo), QString::fromUtf8(titulo), Qt::AlignRight | Qt::AlignVCenter, false, TextoMoeda};
}

// "2 x 53,00".
db::DataSetModel::Column duasParcelas(const char* titulo)
{
    return {QStringLiteral("VlrParc1Cjt"), QString::fromUtf8(titulo), Qt::AlignRight | Qt::AlignVCenter, false,
            [](const QVariant& v) { return v.isNull() ? QString() : QStringLiteral("2 x ") + TextoMoeda(v); }};
}

// Both numbers are positions, counted from 0, in the column list of the constructor. Adding or
// removing a column before them means changing them too, or the wrong cells would be joined.
constexpr int kColunaTresParcelas = 12;
constexpr int kColunaDemaisParcelas = 15;  // hidden: the second and third of three instalments

// The prices; three instalments show as "3 x 31,80", or "1 x 35,34 + 2 x 35,33" when the first takes the cents
// left.
class ModeloPrecos : public db::DataSetModel {
public:
    using db::DataSetModel::DataSetModel;

    // Only the displayed text of the three-instalment column is replaced; all other requests go to
    // the base model. With 35,34 and 35,33 the cell reads "1 x 35,34 + 2 x 35,33", which adds up
    // to 106,00.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel != Qt::DisplayRole || indice.column() != kColunaTresParcelas)
            return db::DataSetModel::data(indice, papel);
        // The edit role is asked for because the comparison needs the field's value and not its
        // formatted text. The second value is available although its column is hidden, since only
        // the view hides it.
        const QVariant primeira = db::DataSetModel::data(indice, Qt::EditRole);
        const QVariant demais = db::DataSetModel::data(index(indice.row(), kColunaDemaisParcelas), Qt::EditRole);
        if (primeira.isNull())
            return QString();
        if (db::Money::fromVariant(primeira) == db::Money::fromVariant(demais))
            return QStringLiteral("3 x ") + TextoMoeda(demais);
        return QStringLiteral("1 x ") + TextoMoeda(primeira) + QStringLiteral(" + 2 x ") + TextoMoeda(demais);
    }
};

}  // namespace

TFrmConTPL::TFrmConTPL(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("TABELA DE PREÇOS DOS LIVROS PARA VENDA A ALUNOS"));
    auto* layout = new QVBoxLayout(this);
    wwQryPrcProd = TDmOpePeriodo::wwQryPrcProd(this);
    modelo_ = new ModeloPrecos(
        *wwQryPrcProd,
        {{QStringLiteral("SGL_NIV"), QStringLiteral("Sigla do\nNível")},
         {QStringLiteral("SGL_TIP"), QStringLiteral("Sigla /\nTipo")},
         preco("PrcVis", "Preço à\nvista\navulso"),
         preco("PrcVisCjt", "Preço à\nvista do\nconjunto"),
         preco("DesPrcCjtVis", "Desconto\npara\ncompra do\nconjunto\nà vista"),
         preco("PrcVisCjtDes", "Preço à\nvista do\nconjunto\ncom\ndesconto"),
         {QStringLiteral("Nada"), QString()},
         preco("PrcPrz", "Preço\navulso\na prazo"),
         preco("PrcPrzCjt", "Preço a\nprazo do\nconjunto"),
         preco("DesPrcCjtPrz", "Desconto\npara\ncompra do\nconjunto\na prazo"),
         preco("PrcPrzCjtDes", "Preço a\nprazo do\nconjunto\ncom\ndesconto"),
         duasParcelas("Valor da Parcela\npara compra\na prazo\n(2 parcelas)"),
         {QStringLiteral("VlrParc3Cjt"), QStringLiteral("Valor da Parcela\npara compra\na prazo\n(3 parcelas)"),
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("CodPrd"), QStringLiteral("Cód.do\nlivro\n9 caracteres")},
         {QStringLiteral("COD_LIV7D"), QStringLiteral("Cód.do\nlivro\n7 dígitos")},
         {QStringLiteral("VlrParc3Cjt2"), QString()}},
        this);
    wwDbgPrcProd = new QTableView(this);
    wwDbgPrcProd->setObjectName(QStringLiteral("wwDbgPrcProd"));
    wwDbgPrcProd->setModel(modelo_);
    wwDbgPrcProd->setColumnHidden(kColunaDemaisParcelas, true);
    ui::AjustaColunas(*wwDbgPrcProd);
    wwDbgPrcProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgPrcProd->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgPrcProd->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgPrcProd->verticalHeader()->hide();
    layout->addWidget(wwDbgPrcProd, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&SELECIONAR"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setEnabled(false);
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addWidget(BtnOK);
    barra->addWidget(cancelar);
    barra->addStretch();
    layout->addLayout(barra);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmConTPL::Seleciona);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does not pass through the button, so it has to respect the button's state
    // itself.
    connect(wwDbgPrcProd, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            Seleciona();
    });
    resize(1000, 480);
}

void TFrmConTPL::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive this event again while in use, for example when restored. With the
    // query open, the prices and the selected row are kept.
    if (wwQryPrcProd->isOpen())
        return;
    // PrecoLivro is not cleared and may hold the price of an earlier choice, so the caller should
    // look at Selecionou before using it.
    Selecionou = false;
    // The filter needs both values. Course 3 with level 0 counts as no filter, and both parameters
    // are then bound as null.
    const bool filtra = CodCurso != 0 && NumNivel != 0;
    wwQryPrcProd->bind(QStringLiteral("Cod_Cur"), filtra ? QVariant(CodCurso) : QVariant());
    wwQryPrcProd->bind(QStringLiteral("Num_Niv"), filtra ? QVariant(NumNivel) : QVariant());
    try {
        ui::WaitCursor espera;
        wwQryPrcProd->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    const bool temLinhas = !wwQryPrcProd->isEmpty();
    BtnOK->setEnabled(temLinhas);
    if (temLinhas)
        wwDbgPrcProd->selectRow(0);
}

// Does nothing when the query is closed or empty or cannot be moved to the highlighted row.
// Without a highlighted row the query's own current row is used.
void TFrmConTPL::Seleciona()
{
    const QModelIndex atual = wwDbgPrcProd->currentIndex();
    if (!wwQryPrcProd->isOpen() || wwQryPrcProd->isEmpty() || (atual.isValid() && !modelo_->moveTo(atual.row())))
        return;
    // Must be read before accept, which ends in done and closes the query.
    PrecoLivro = db::Money::fromVariant(wwQryPrcProd->value(QStringLiteral("PrecoVenda")));
    Selecionou = true;
    accept();
}

// Accepting and rejecting both end here, so this one place closes the query and lets the next
// showing load again.
void TFrmConTPL::done(int resultado)
{
    wwQryPrcProd->close();
    QDialog::done(resultado);
}

REGISTER_SCREEN("TFrmConTPL", OpenMode::Modal, TFrmConTPL)
