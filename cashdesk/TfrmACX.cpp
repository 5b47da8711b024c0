/*
 * Opens a new bulletin (BCX), or adds the balances of closed bulletins to an existing one;
 * BcxGrupo is -1 in the first case and the bulletin's number in the second. CarregaTela fills the
 * form and the list, and MarcaLinha keeps the marked numbers and their summed balances in step.
 * Confirma has EscolheCCF settle the CCF and start the transaction, then records the bulletin and
 * commits. The result is left in NovoBcx, which the service registered at the end hands to its
 * caller.
 */
#include "cashdesk/TfrmACX.h"

#include "cashdesk/Telas.h"
#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmCaixa2.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These are positions in the column list given to modelo_ in the constructor, counted from 0;
// moving a column there means changing them here.
constexpr int kColunaStatus = 1;
constexpr int kColunaSaldo = 3;
constexpr int kColunaIncorpora = 4;
constexpr int kColunaChqDev = 5;  // hidden: what the balance cell says

QLineEdit* campo(QWidget* dono, const char* nome, bool visivel = true)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setVisible(visivel);
    return e;
}

QString textoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The bulletins to incorporate. An open bulletin has no balance yet; a closed one holding returned cheques says so
// before its balance.
class ModeloIncorpora : public db::DataSetModel {
public:
    using db::DataSetModel::DataSetModel;

    // Rewrites just the displayed text of the balance column; other roles and columns keep the
    // base behaviour. A closed bulletin with 50.00 in returned cheques and a total of 300.00 shows
    // "(Ch.Dev)  " before the 300.00.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel != Qt::DisplayRole || indice.column() != kColunaSaldo)
            return db::DataSetModel::data(indice, papel);
        // Reads neighbouring cells of the same row through the base class, by the edit role, to
        // get values rather than display text.
        const auto valor = [&](int coluna) { return db::DataSetModel::data(index(indice.row(), coluna), Qt::EditRole); };
        if (valor(kColunaStatus).toString() == QLatin1String("ABERTO"))
            return QString();
        const bool devolvidos = db::Money::fromVariant(valor(kColunaChqDev)) != db::Money();
        return (devolvidos ? QStringLiteral("(Ch.Dev)  ") : QString()) + FormataMoeda(db::Money::fromVariant(valor(kColunaSaldo)));
    }
};

}  // namespace

// The fields are read-only and the list has no editing, so the user's input comes down to clicks
// on the Incorpora column and the buttons.
TfrmACX::TfrmACX(QWidget* parent, int bcxGrupo) : QDialog(parent), BcxGrupo(bcxGrupo)
{
    setObjectName(QStringLiteral("frmACX"));
    setWindowTitle(QStringLiteral("ACX - ABRIR CAIXA"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    PanBcx = new QWidget(this);
    PanBcx->setObjectName(QStringLiteral("PanBcx"));
    auto* bcx = new QFormLayout(PanBcx);
    EdtBCX = campo(PanBcx, "EdtBCX");
    bcx->addRow(QStringLiteral("Nº BCX :"), EdtBCX);
    topo->addWidget(PanBcx);
    auto* dataForm = new QFormLayout;
    EdtData = campo(this, "EdtData");
    dataForm->addRow(QStringLiteral("DATA :"), EdtData);
    topo->addLayout(dataForm);
    // Kept hidden, yet it carries data: EscolheCCF and CriaCCF write the chosen CCF's number here
    // and Confirma reads it back.
    EdtCCF = campo(this, "EdtCCF", false);
    topo->addWidget(EdtCCF);
    layout->addLayout(topo);

    auto* grupo = new QGroupBox(QStringLiteral("Selecione o(s) BCX(s)  para incorporar saldo"), this);
    auto* grade = new QVBoxLayout(grupo);
    wwQryBcx = new db::QueryDataSet(conexao(), TdmCaixa::wwQryBcx, this);
    // Paged by bulletin number, unique within the branch.
    wwQryBcx->setKey({{"Num_BCX"}});
    // Num_BCX appears twice: as itself, and under Incorpora, where the function turns the number
    // into S or N by looking it up in ListaIncorp. The mark is thus not stored in the dataset, and
    // a change to the list needs a repaint of the cell.
    modelo_ = new ModeloIncorpora(
        *wwQryBcx,
        {{"Num_BCX", QStringLiteral("Nº BCX"), Qt::AlignRight | Qt::AlignVCenter},
         {"Status", QStringLiteral("Status")},
         {"NomeOperador", QStringLiteral("NomeOperador")},
         {"Vlr_SldTot", QStringLiteral("Saldo"), Qt::AlignRight | Qt::AlignVCenter},
         {"Num_BCX", QStringLiteral("Incorpora"), Qt::AlignCenter, false,
          [this](const QVariant& v) { return ListaIncorp.contains(v.toInt()) ? QStringLiteral("S") : QStringLiteral("N"); }},
         {"Vlr_SldChqDev", QString()}},
        this);
    wwDbGrdIncorpora = CriaGrade(grupo, QStringLiteral("wwDbGrdIncorpora"), modelo_);
    // Hidden but not removed, because ModeloIncorpora reads it to decide on the "(Ch.Dev)" prefix.
    wwDbGrdIncorpora->setColumnHidden(kColunaChqDev, true);
    grade->addWidget(wwDbGrdIncorpora);
    layout->addWidget(grupo, 1);
    connect(wwDbGrdIncorpora, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == kColunaIncorpora)
            MarcaLinha(i.row());
    });

    auto* composicao = new QGroupBox(QStringLiteral("Composição do Saldo :"), this);
    auto* form = new QFormLayout(composicao);
    edtDinhVales = campo(composicao, "edtDinhVales");
    EdtChqDepos = campo(composicao, "EdtChqDepos");
    EdtChqDevolv = campo(composicao, "EdtChqDevolv");
    EdtTotal = campo(composicao, "EdtTotal");
    form->addRow(QStringLiteral("Dinheiro + Vales             :"), edtDinhVales);
    form->addRow(QStringLiteral("Cheques a depositar       :"), EdtChqDepos);
    form->addRow(QStringLiteral("Cheques devolvidos pela DG       :"), EdtChqDevolv);
    form->addRow(QStringLiteral("Total             :"), EdtTotal);
    layout->addWidget(composicao);

    auto* regra = new QLabel(QStringLiteral(
        "Cada usuário opera o seu BCX (Boletim de Caixa). Ao final do dia, quando todos os BCX estiverem fechados, deve "
        "se fechar o CCF (Caixa Consolidado da Filial). O CCF é a consolidação de todos os BCX do dia."), this);
    regra->setWordWrap(true);
    layout->addWidget(regra);

    auto* botoes = new QHBoxLayout;
    BtnConfirma = new QPushButton(QStringLiteral("CON&FIRMA"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setToolTip(QStringLiteral("Confirma abertura de um novo caixa"));
    BtnCancela = new QPushButton(QStringLiteral("&CANCELA"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));
    BtnCancela->setToolTip(QStringLiteral("Cancela abertura de um novo caixa"));
    BtnConCheques = new QPushButton(QStringLiteral("CONSULTAR C&HEQUES"), this);
    BtnConCheques->setObjectName(QStringLiteral("BtnConCheques"));
    // AbreTelaModal does nothing for an unregistered screen, so the button is disabled in that
    // case.
    BtnConCheques->setEnabled(ScreenRegistry::instance().find(QStringLiteral("MitConChq")) != nullptr);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnCancela);
    botoes->addStretch();
    botoes->addWidget(BtnConCheques);
    layout->addLayout(botoes);
    connect(BtnConfirma, &QPushButton::clicked, this, &TfrmACX::Confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConCheques, &QPushButton::clicked, this, &TfrmACX::ConsultaCheques);

    MostraComposicao();
    CarregaTela(BcxGrupo);
}

TfrmACX::~TfrmACX() = default;

// Sets the form for bulletin n, or for a new one when n is -1. A new bulletin may be confirmed at
// once, even with nothing marked; an existing one has nothing to confirm until a row is marked, so
// the button starts disabled.
void TfrmACX::CarregaTela(int n)
{
    BcxGrupo = n;
    try {
        if (n == -1) {
            PanBcx->hide();
            data_ = ObtemDataServidor();
            EdtBCX->clear();
            BtnConfirma->setEnabled(true);
        } else {
            TdmCaixa& dm = TdmCaixa::instance();
            if (!dm.CarregaBcx(n))
                ui::Prompts::error(QStringLiteral("Erro na leitura do arquivo : [Bcx = %1").arg(n));
            EdtBCX->setText(QString::number(n));
            EdtCCF->setText(QString::number(dm.NumCCFAtual));
            data_ = dm.DatBcxAtual;
            PanBcx->show();
            BtnConfirma->setEnabled(false);
        }
        EdtData->setText(textoData(data_));
        BtnCancela->setEnabled(true);
        // Closed first so that reopening runs the query with the new parameters. For a new
        // bulletin NUMBCX is bound as -1.
        wwQryBcx->close();
        wwQryBcx->bind(QStringLiteral("NUMBCX"), n);
        wwQryBcx->bind(QStringLiteral("SGLUNI"), App::instance().session().Sgl_Uni);
        wwQryBcx->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TfrmACX::MostraComposicao()
{
    edtDinhVales->setText(FormataMoeda(soma_.din));
    EdtChqDepos->setText(FormataMoeda(soma_.chqDep));
    EdtChqDevolv->setText(FormataMoeda(soma_.chqDev));
    EdtTotal->setText(FormataMoeda(soma_.tot));
}

// Toggles a row's mark. Marking balances of 300.00 and 120.00 brings the total to 420.00; clicking
// the first again takes it back to 120.00.
void TfrmACX::MarcaLinha(int linha)
{
    // The values below are read from the dataset's current row, so it has to be moved to the
    // clicked one first.
    if (!modelo_->moveTo(linha))
        return;
    if (wwQryBcx->value(QStringLiteral("Flg_Sta")).toString() == "A") {
        ui::Prompts::warning(QStringLiteral("Este saldo nao pode ser incorporado,\n pois o BCX está aberto"));
        return;
    }
    const int num = wwQryBcx->value(QStringLiteral("Num_BCX")).toInt();
    const Composicao linhaBcx{db::Money::fromVariant(wwQryBcx->value(QStringLiteral("Vlr_SldDin"))),
                              db::Money::fromVariant(wwQryBcx->value(QStringLiteral("Vlr_SldChqDep"))),
                              db::Money::fromVariant(wwQryBcx->value(QStringLiteral("Vlr_SldChqDev"))),
                              db::Money::fromVariant(wwQryBcx->value(QStringLiteral("Vlr_SldTot")))};
    // removeOne returns true when the number was in the list, so this one call both unmarks the
    // row and tells which way the sums must go.
    const bool desmarca = ListaIncorp.removeOne(num);
    const int sinal = desmarca ? -1 : 1;
    if (!desmarca)
        ListaIncorp << num;
    // Signed whole cents make an unmark cancel its earlier mark exactly.
    soma_.din += db::Money::fromCents(sinal * linhaBcx.din.cents());
    soma_.chqDep += db::Money::fromCents(sinal * linhaBcx.chqDep.cents());
    soma_.chqDev += db::Money::fromCents(sinal * linhaBcx.chqDev.cents());
    soma_.tot += db::Money::fromCents(sinal * linhaBcx.tot.cents());
    MostraComposicao();
    const QModelIndex celula = modelo_->index(linha, kColunaIncorpora);
    emit modelo_->dataChanged(celula, celula);
    // Same rule as in CarregaTela: an existing bulletin needs at least one mark, a new one needs
    // none.
    BtnConfirma->setEnabled(!ListaIncorp.isEmpty() || BcxGrupo == -1);
    BtnCancela->setEnabled(true);
}

// The list and the sums must be cleared together, or later toggles would build on a wrong total.
// The grid is not repainted here; Confirma follows with CarregaTela, which reopens the query.
void TfrmACX::LimpaMarcas()
{
    ListaIncorp.clear();
    soma_ = {};
    MostraComposicao();
}

// Starts the transaction and creates a CCF, leaving its number in EdtCCF. On false no transaction
// was started.
bool TfrmACX::CriaCCF()
{
    const QString sglUni = App::instance().session().Sgl_Uni;
    const int abertos = TDmCaixa2::instance().VerCCFAbe(sglUni);
    // Asks or refuses from three open CCFs up: with 2 it goes on silently, with 3 a "G" unit is
    // stopped while the others may still accept a fourth.
    if (abertos > 2) {
        if (App::instance().session().Flg_GruFran == "G") {
            ui::Prompts::error(QStringLiteral("Não é possível ter mais de 3(três) CCFs abertos."));
            return false;
        }
        const ui::Answer r = ui::Prompts::show(
            {ui::Icon::Warning, ui::Buttons::OkCancel,
             QStringLiteral("Atenção: já existem %1 CCFs abertos simultâneamente.\nO CCF deve ser fechado ao final de cada "
                            "dia, após sua conferência.").arg(abertos), {}});
        if (r == ui::Answer::Cancel)
            return false;
    }
    // Begun before NovoCCF so that the new CCF and the bulletin Confirma records are committed or
    // undone together, and after the prompts so that no transaction waits on the user.
    conexao().begin();
    EdtCCF->setText(QString::number(TdmCaixa::instance().NovoCCF(sglUni)));
    return true;
}

// Tries in turn today's CCF, creating it if there is none; a later one when today's is closed;
// and, if the user agrees, a new one dated the day after the last. Each path returning true has
// begun a transaction for Confirma to end; each returning false has not.
bool TfrmACX::EscolheCCF()
{
    TdmCaixa& dm = TdmCaixa::instance();
    const QDate hoje = ObtemDataServidor();
    if (!dm.AchaCCFData(hoje))
        return CriaCCF();
    EdtCCF->setText(QString::number(dm.NumCCFAtual));
    if (dm.FlgStaCCFAtual != "F") {
        conexao().begin();
        return true;
    }
    // The search starts tomorrow because today's CCF is known to be closed. The bulletin's date
    // moves to that of the CCF found.
    if (const auto posterior = dm.AchaCCFPosterior(hoje.addDays(1))) {
        EdtCCF->setText(QString::number(posterior->first));
        data_ = posterior->second;
        EdtData->setText(textoData(data_));
        dm.NumCCFAtual = posterior->first;
        conexao().begin();
        return true;
    }
    const QDate ultima = dm.CCFUltDat();
    if (!ui::Prompts::confirm(QStringLiteral("ATENÇÃO: O CCF do dia %1 já foi fechado. Deseja abrir este BCX no CCF com "
                                             "data de %2 ?").arg(textoData(ultima), textoData(ultima.addDays(1)))))
        return false;
    // If the last CCF is from the 5th, the bulletin is dated the 6th, whatever today is. The date
    // must be set before Confirma passes data_ to IncBCX.
    data_ = ultima.addDays(1);
    EdtData->setText(textoData(data_));
    return CriaCCF();
}

void TfrmACX::Confirma()
{
    QString pergunta;
    if (BcxGrupo != -1)
        pergunta = QStringLiteral("Confirma incorporação \ndos BCX marcados?");
    else if (soma_.tot != db::Money())
        pergunta = QStringLiteral("Confirma abertura \nde novo BCX?");
    else
        pergunta = QStringLiteral("Confirma abertura de \nnovo BCX com saldo zero?");
    if (ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo, pergunta, {}}) != ui::Answer::Yes)
        return;
    // Each number is followed by a bar, the last one too: 12 and 15 become "12|15|". The count
    // goes to IncBCX separately.
    QString strBcx;
    for (int num : ListaIncorp)
        strBcx += QString::number(num) + QLatin1Char('|');
    try {
        // Held in an optional so that the cursor can be restored before the form reloads or
        // closes; an exception or early return restores it as well.
        std::optional<ui::WaitCursor> espera(std::in_place);
        // The user backed out or the CCF was refused: the form stays open with its marks.
        if (!EscolheCCF())
            return;
        const SessionState& s = App::instance().session();
        NovoBcx = TdmCaixa::instance().IncBCX(s.Sgl_Uni, ListaIncorp.size(), strBcx, BcxGrupo, EdtCCF->text().toInt(),
                                              s.Cod_Usu, data_);
        conexao().commit();
        espera.reset();
        if (NovoBcx == -1)
            CarregaTela(-1);
        else
            accept();
    } catch (const std::exception& e) {
        // The error may have come before EscolheCCF began a transaction, so there may be nothing
        // to undo.
        if (conexao().inTransaction())
            conexao().rollback();
        // A commit that fails does so after IncBCX has already set NovoBcx, and the caller must
        // not receive that number.
        NovoBcx = -1;
        LimpaMarcas();
        // CarregaTela clears EdtBCX for a new bulletin, so an empty field means reloading in that
        // mode.
        CarregaTela(EdtBCX->text().isEmpty() ? -1 : EdtBCX->text().toInt());
        BtnConfirma->setEnabled(true);
        BtnCancela->setEnabled(true);
        // Shown last, after the rollback, so that the transaction is not held open while the user
        // reads.
        erros::Mostra(e);
    }
}

void TfrmACX::ConsultaCheques() { AbreTelaModal(QStringLiteral("MitConChq"), this); }

namespace {
// Registers the form while the program's static objects are initialised, so callers reach it
// through ServicoCaixa without including this class. The comma expression makes the assignment and
// then yields true; the constant exists for that side effect.
const bool servicoRegistrado = (ServicoCaixa::instance().AbreACX =
                                    [](QWidget* dono, int bcxGrupo) {
                                        // Lives on the stack, so NovoBcx must be read before the
                                        // function ends and the form is destroyed.
                                        TfrmACX acx(dono, bcxGrupo);
                                        ui::runModal(acx);
                                        return acx.NovoBcx;
                                    },
                                true);
}
