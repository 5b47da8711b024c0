/*
 * Keeps, for a period and an exam type, the instalment that must be paid in each payment plan
 * under each of five sets of due dates. MontaGrade rebuilds the grid whenever the period or type
 * is chosen, with rows from TbDatVen and cells from TbCoPrvPgt. There is no save button:
 * CelulaAlterada writes each edited cell at once, or puts back the value remembered in it. While
 * montando_ is true, changes to cells are taken as the program's own and not written.
 */
#include "registers/money/TFrmCoPrvPgt.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImPrvPgt.h"
#include "registers/shared/Impressao.h"
#include "registers/shared/PeriodoAluno.h"
#include "ui_TFrmCoPrvPgt.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// The position is the index in CbxTipPrv, so the order here and in the combo must stay the same.
const QStringList kTipos = {QStringLiteral("MPE"), QStringLiteral("MPO"), QStringLiteral("FE"), QStringLiteral("FO")};
// The position plus one is the grid column: "A2" is at 2 and belongs in column 3, "Alternativo 2".
// Reading and writing both rely on it.
const QStringList kConjuntos = {QStringLiteral("PA"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                QStringLiteral("A4")};
// The value the cell had when it was entered: what a refused entry goes back to.
constexpr int kLembrado = Qt::UserRole + 1;

// A data cell holds at most two characters.
class DoisCaracteres : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Cells must hold text: for text Qt's default editor is a line edit, while an int would
        // bring a spin box and the cast would give null.
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor)
            editor->setMaxLength(2);
        return editor;
    }
};

}  // namespace

TFrmCoPrvPgt::TFrmCoPrvPgt(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmCoPrvPgt>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ui->GrdPrvPgt->setToolTip(QStringLiteral(
        "Para cada plano de pagamento, cadastre a parcela que deve estar paga, de acordo com os vencimentos (Padrão e "
        "Alternativos), para que o aluno possa fazer a prova indicada."));
    setToolTip(QStringLiteral("Este cadastro serve como base para que a condição plena de prova na FCE (Ficha de Controle "
                              "de Exames) possa ser avaliada."));
    // The view doesn't take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    ui->GrdPrvPgt->setItemDelegate(new DoisCaracteres(ui->GrdPrvPgt));
    ui->GrdPrvPgt->verticalHeader()->hide();
    ui::AjustaColunas(*ui->GrdPrvPgt);
    // itemChanged fires for setText and setData too, not just for the user's typing, hence the
    // flag.
    connect(ui->GrdPrvPgt, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!montando_)
            CelulaAlterada(item);
    });
    // activated answers only to the user's choice, so filling the combos in showEvent doesn't
    // build the grid a second time.
    connect(ui->CbxPeriodo, &QComboBox::activated, this, [this] { MontaGrade(); });
    connect(ui->CbxTipPrv, &QComboBox::activated, this, [this] { MontaGrade(); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(ui->BtnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TFrmCoPrvPgt::~TFrmCoPrvPgt() = default;

QString TFrmCoPrvPgt::Periodo() const
{
    const QString texto = ui->CbxPeriodo->currentText().trimmed();
    return texto.isEmpty() ? QString() : ConvertePeriodo(texto, 0);
}

// value() gives an empty string for an index of -1, which MontaGrade reports as a missing exam
// type.
QString TFrmCoPrvPgt::TipoProva() const { return kTipos.value(ui->CbxTipPrv->currentIndex()); }

void TFrmCoPrvPgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A filled combo means the form was shown before; the user's choices and the grid are then
    // kept.
    if (ui->CbxPeriodo->count() > 0)
        return;
    PreenchePeriodosAtual(ui->CbxPeriodo);
    ui->CbxTipPrv->setCurrentIndex(0);
    MontaGrade();
}

void TFrmCoPrvPgt::MontaGrade()
{
    montando_ = true;
    QTableWidget* g = ui->GrdPrvPgt;
    // The old cells go before the checks, so that an early return can't leave another period's
    // numbers under the new choice.
    g->clear();
    g->setColumnCount(1);
    g->setRowCount(1);
    montando_ = false;
    if (Periodo().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe o período."));
        return;
    }
    if (TipoProva().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe o tipo de prova."));
        return;
    }
    try {
        QList<int> planos;
        // Only plans with due dates in the period get a row. The position in this sorted list is
        // also the row number, which the second query uses to find its cell.
        db::Query p(conexao(), "SELECT DISTINCT Pla_Pgto FROM TbDatVen WHERE Num_Per = :Num_Per ORDER BY Pla_Pgto");
        p.bind("Num_Per", Periodo()).exec();
        while (p.next())
            planos << p.value(0).asInt();
        if (planos.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há plano de pagamento para o período informado."));
            return;
        }
        montando_ = true;
        g->setColumnCount(6);
        g->setRowCount(static_cast<int>(planos.size()));
        g->setHorizontalHeaderLabels({QStringLiteral("Plano"), QStringLiteral("Padrão"), QStringLiteral("Alternativo 1"),
                                      QStringLiteral("Alternativo 2"), QStringLiteral("Alternativo 3"),
                                      QStringLiteral("Alternativo 4")});
        for (int linha = 0; linha < planos.size(); ++linha) {
            auto* plano = new QTableWidgetItem(QString::number(planos.at(linha)));
            // Enabled alone means neither selectable nor editable. The number is also kept as
            // data, where CelulaAlterada reads it.
            plano->setFlags(Qt::ItemIsEnabled);
            plano->setData(Qt::UserRole, planos.at(linha));
            g->setItem(linha, 0, plano);
            for (int coluna = 1; coluna <= 5; ++coluna) {
                auto* celula = new QTableWidgetItem;
                celula->setData(kLembrado, QString());
                g->setItem(linha, coluna, celula);
            }
        }
        db::Query c(conexao(), "SELECT Pla_Pgto, Flg_DatVen, Num_Par FROM TbCoPrvPgt WHERE Num_Per = :Num_Per AND Tip_Prv = :Tip_Prv");
        c.bind("Num_Per", Periodo()).bind("Tip_Prv", TipoProva()).exec();
        while (c.next()) {
            const int linha = static_cast<int>(planos.indexOf(c.value(0).asInt()));
            const int coluna = static_cast<int>(kConjuntos.indexOf(c.value(1).asString().trimmed())) + 1;
            // indexOf gives -1 for a plan without due dates in the period, and an unknown set
            // comes out as column 0; such rows have no cell and are passed over.
            if (linha < 0 || coluna < 1)
                continue;
            QTableWidgetItem* celula = g->item(linha, coluna);
            celula->setText(c.value(2).asString());
            celula->setData(kLembrado, celula->text());
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Reached after success and after a caught error alike; left true, it would keep later edits
    // from being saved.
    montando_ = false;
}

void TFrmCoPrvPgt::CelulaAlterada(QTableWidgetItem* item)
{
    const QString lembrado = item->data(kLembrado).toString();
    const QString texto = item->text().trimmed();
    // Stops entries that change nothing, blanks around the same number included, and the plan
    // column.
    if (texto == lembrado || item->column() < 1)
        return;
    const int plano = ui->GrdPrvPgt->item(item->row(), 0)->data(Qt::UserRole).toInt();
    auto volta = [&](const QString& mensagem, const std::exception* e) {
        // Putting the old text back must not count as a new entry. Afterwards the cell is made
        // current again, so the user is back where the entry was refused.
        montando_ = true;
        item->setText(lembrado);
        montando_ = false;
        if (e)
            erros::Mostra(*e);
        else
            ui::Prompts::error(mensagem);
        ui->GrdPrvPgt->setCurrentItem(item);
        ui->GrdPrvPgt->setFocus();
    };
    bool ok = texto.isEmpty();
    const int parcela = texto.toInt(&ok);
    // The plan's number is the highest instalment it accepts: in plan 6, "6" passes and "7" is
    // refused. Empty text is no error, it asks for the row to be deleted.
    if (!texto.isEmpty() && (!ok || parcela < 1 || parcela > plano)) {
        volta(QStringLiteral("Parcela inválida."), nullptr);
        return;
    }
    try {
        const QString conjunto = kConjuntos.at(item->column() - 1);
        const QString chave = QStringLiteral("Num_Per = :Num_Per AND Tip_Prv = :Tip_Prv AND Flg_DatVen = :Flg_DatVen "
                                             "AND Pla_Pgto = :Pla_Pgto");
        QString sql;
        // An emptied cell deletes its row, and a number inserts or updates it, so nobody needs to
        // know whether the row existed. ON CONFLICT requires a unique key over exactly these four
        // columns.
        if (texto.isEmpty())
            sql = QStringLiteral("DELETE FROM TbCoPrvPgt WHERE ") + chave;
        else
            sql = QStringLiteral("INSERT INTO TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par) "
                                 "VALUES (:Num_Per, :Tip_Prv, :Flg_DatVen, :Pla_Pgto, :Num_Par) "
                                 "ON CONFLICT (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto) DO UPDATE SET Num_Par = EXCLUDED.Num_Par");
        db::Query q(conexao(), sql);
        q.bind("Num_Per", Periodo()).bind("Tip_Prv", TipoProva()).bind("Flg_DatVen", conjunto).bind("Pla_Pgto", plano);
        // The DELETE has no :Num_Par, so it is bound for the insert only.
        if (!texto.isEmpty())
            q.bind("Num_Par", parcela);
        q.exec();
    } catch (const std::exception& e) {
        volta({}, &e);
        return;
    }
    // Remembered only once the database has accepted it, so a failed write goes back to the last
    // stored value. This setData fires itemChanged again; the nested call finds text and memory
    // equal and returns.
    item->setData(kLembrado, texto);
}

void TFrmCoPrvPgt::BtnImprimirClick()
{
    try {
        // The report is asked for the whole period; the exam type chosen on screen doesn't limit
        // it.
        ImprimeOuAvisa(TFrmImPrvPgt::Gera(Periodo()), QStringLiteral("Não há informações para imprimir."), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitCndPrvPag", OpenMode::Create, TFrmCoPrvPgt)
