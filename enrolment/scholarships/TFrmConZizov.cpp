/*
 * Searches the branch's enrolment authorisations by period, code, student and company, and hands
 * the chosen one back to the opener through NumPer, CodAM and Selecionou. A search fills three
 * things in step: the table, chaves_ with the keys for selecting, and impressao_ with the values
 * for printing. Row number links the table to chaves_, so rows must not be sorted or removed in
 * one of them alone. Selecting and printing stay disabled until a search has finished with at
 * least one row, and printing reuses the rows found without asking the server again.
 */
#include "enrolment/scholarships/TFrmConZizov.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/TFrmImpZizov.h"
#include "platform/db/Like.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The branch's authorisations; every criterion bound, a blank one matching everything.
const char* const kPesquisa = R"(
SELECT Z.Num_Per, Z.Cod_AM, Z.Nom_Alu, E.Nom_Fan, to_char(Z.Dat_AM, 'DD/MM/YYYY'), to_char(Z.Dat_Mat, 'DD/MM/YYYY'),
       N.Sgl_Niv, Z.Sgl_Uni, U.Nom_Ope
  FROM TbZizovAM Z
  LEFT JOIN TbNiveis N ON N.Cod_Cur = Z.Cod_Cur AND N.Num_Niv = Z.Num_Niv
  LEFT JOIN TbEmpZIZOV E ON E.Cod_EmpZIZOV = Z.Cod_EmpZIZOV
  LEFT JOIN TbUnidades U ON U.Sgl_Uni = Z.Sgl_Uni
 WHERE Z.Sgl_Uni = :Sgl_Uni
   AND (CAST(:Cod_AM AS integer) IS NULL OR Z.Cod_AM = CAST(:Cod_AM AS integer))
   AND (CAST(:Num_Per AS text) IS NULL OR Z.Num_Per = CAST(:Num_Per AS text))
   AND upper(coalesce(Z.Nom_Alu, '')) LIKE upper(:Nom_Alu) || '%'
   AND upper(coalesce(E.Nom_Fan, '')) LIKE upper(:Nom_Fan) || '%')";

// Gives the three filter fields the same set-up: an object name and a validator that has the field
// as its parent.
QLineEdit* criterio(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setValidator(new ui::Maiusculas(e));
    return e;
}

}  // namespace

TFrmConZizov::TFrmConZizov(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PESQUISAR CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* f = new QFormLayout(filtro);
    CbxPeriodo = new QComboBox(filtro);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    f->addRow(QStringLiteral("Período"), CbxPeriodo);
    EdtCodAM = criterio(filtro, "EdtCodAM");
    f->addRow(QStringLiteral("Código da autorização"), EdtCodAM);
    EdtNomAlu = criterio(filtro, "EdtNomAlu");
    f->addRow(QStringLiteral("Nome do Aluno"), EdtNomAlu);
    EdtNomFan = criterio(filtro, "EdtNomFan");
    f->addRow(QStringLiteral("Empresa"), EdtNomFan);
    topo->addWidget(filtro, 1);
    auto* grupoOrdem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* o = new QVBoxLayout(grupoOrdem);
    ordem_ = new QButtonGroup(this);
    auto* porCodigo = new QRadioButton(QStringLiteral("Cód. AM"), grupoOrdem);
    porCodigo->setObjectName(QStringLiteral("RbtOrdCodAM"));
    porCodigo->setChecked(true);
    auto* porNome = new QRadioButton(QStringLiteral("Nome do Aluno"), grupoOrdem);
    porNome->setObjectName(QStringLiteral("RbtOrdNomAlu"));
    // The ids matter: BtnExeQryClick orders by name for id 1 and by period and code otherwise.
    ordem_->addButton(porCodigo, 0);
    ordem_->addButton(porNome, 1);
    o->addWidget(porCodigo);
    o->addWidget(porNome);
    topo->addWidget(grupoOrdem);
    layout->addLayout(topo);
    DbgZizov = new QTableWidget(this);
    DbgZizov->setObjectName(QStringLiteral("DbgZizov"));
    ui::AjustaColunas(*DbgZizov);
    // Seven columns for nine selected values: the period goes to chaves_ and the operator name to
    // the printed rows, and neither is shown here.
    DbgZizov->setColumnCount(7);
    DbgZizov->setHorizontalHeaderLabels({QStringLiteral("Cód. AM"), QStringLiteral("Nome do Aluno"), QStringLiteral("Empresa"),
                                         QStringLiteral("Data"), QStringLiteral("Data de Matrícula"), QStringLiteral("Nível"),
                                         QStringLiteral("Filial")});
    DbgZizov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgZizov->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgZizov->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgZizov->verticalHeader()->hide();
    layout->addWidget(DbgZizov, 1);
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("No. de Autorizações da Pesquisa"), this));
    EdtTotal = new QLineEdit(this);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    barra->addWidget(EdtTotal);
    barra->addStretch();
    BtnExeQry = new QPushButton(QStringLiteral("&PROCURAR"), this);
    BtnExeQry->setObjectName(QStringLiteral("BtnExeQry"));
    BtnOK = new QPushButton(QStringLiteral("&SELECIONAR"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // Starts disabled, as does the print button, because there is no result to act on before a
    // search.
    BtnOK->setEnabled(false);
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime Pesquisa"));
    BtnImprimir->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnExeQry, BtnOK, BtnImprimir, BtnCancelar}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    layout->addLayout(barra);
    resize(820, 460);
    connect(BtnExeQry, &QPushButton::clicked, this, &TFrmConZizov::BtnExeQryClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmConZizov::Seleciona);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmConZizov::BtnImprimirClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click counts as SELECIONAR and obeys the same enabled state, so it does nothing
    // while no finished search stands behind the rows.
    connect(DbgZizov, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            Seleciona();
    });
}

// Refills the periods on every showing and puts the session's current period back as the choice.
// The other filter fields keep what was typed before.
void TFrmConZizov::showEvent(QShowEvent* event)
{
    // Cleared so that a dialog shown again and then cancelled does not report the earlier choice.
    Selecionou = false;
    const QString atual = App::instance().session().Num_PerAtu;
    try {
        PreenchePeriodos(atual, CbxPeriodo, 1, 2, 2);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // The combo holds periods in their displayed form, so the stored value is converted with 1
    // here and the search converts it back with 0.
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
    QDialog::showEvent(event);
}

// Runs the search with the current filters. Old results are dropped first, so an invalid code or a
// server error leaves no earlier row that could be selected or printed.
void TFrmConZizov::BtnExeQryClick()
{
    DbgZizov->setRowCount(0);
    chaves_.clear();
    impressao_.clear();
    BtnOK->setEnabled(false);
    BtnImprimir->setEnabled(false);
    EdtTotal->clear();
    // The code is read before anything is asked of the server.
    if (!EdtCodAM->text().trimmed().isEmpty() && !ValidaInteiro(EdtCodAM, QStringLiteral("Código da Autorização Inválido!")))
        return;
    ui::WaitCursor espera;
    const QString periodo = CbxPeriodo->currentText().trimmed();
    // The ordering cannot be a bound value, so it is one of two fixed strings appended to the
    // statement. Period and code follow the name to give students with equal names a steady order.
    const QString ordem = ordem_->checkedId() == 1 ? QStringLiteral(" ORDER BY Z.Nom_Alu, Z.Num_Per, Z.Cod_AM")
                                                  : QStringLiteral(" ORDER BY Z.Num_Per, Z.Cod_AM");
    try {
        db::Query q(App::instance().DtbRADEZE(), QLatin1String(kPesquisa) + ordem);
        q.bind("Sgl_Uni", App::instance().session().Sgl_Uni);
        // An empty field is bound as a typed null, which makes the "IS NULL" side of the condition
        // true and lets all codes through; "120" is bound as the integer 120 and must match
        // exactly.
        q.bind("Cod_AM", EdtCodAM->text().trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>())
                                                              : QVariant(EdtCodAM->text().trimmed().toInt()));
        q.bind("Num_Per", periodo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(ConvertePeriodo(periodo, 0)));
        // The statement adds the "%" itself, so names match from their beginning: "MAR" finds
        // "MARIA" but not "ANA MARIA". Upper case on both sides makes the case typed irrelevant.
        q.bind("Nom_Alu", db::semCuringas(EdtNomAlu->text()));
        q.bind("Nom_Fan", db::semCuringas(EdtNomFan->text().trimmed()));
        q.exec();
        int linha = 0;
        while (q.next()) {
            DbgZizov->insertRow(linha);
            // The key is period plus code, appended once per table row, so chaves_.at(linha)
            // belongs to the row of the same number.
            chaves_ << qMakePair(q.value(0).asString(), q.value(1).asInt());
            for (int c = 0; c < 7; ++c)
                DbgZizov->setItem(linha, c, new QTableWidgetItem(q.value(c + 1).asString()));
            // Takes code, student, company, authorisation date, level and operator name, leaving
            // out the enrolment date (5) and the branch code (7). The order is what the printed
            // report receives, so it must change together with the report.
            impressao_ << QVariantList{q.value(1).asInt(), q.value(2).asString(), q.value(3).asString(),
                                       q.value(4).asString(), q.value(6).asString(), q.value(8).asString()};
            ++linha;
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Reached only when all rows were read. After an error midway the total stays blank and both
    // buttons stay disabled, whatever rows were already added.
    EdtTotal->setText(QString::number(chaves_.size()));
    BtnOK->setEnabled(!chaves_.isEmpty());
    BtnImprimir->setEnabled(!chaves_.isEmpty());
    if (!chaves_.isEmpty())
        DbgZizov->selectRow(0);
}

// Copies the key of the current row into the public fields before closing, so the opener can read
// them once the dialog returns. Without a valid row the dialog stays open.
void TFrmConZizov::Seleciona()
{
    const int linha = DbgZizov->currentRow();
    if (linha < 0 || linha >= chaves_.size())
        return;
    NumPer = chaves_.at(linha).first;
    CodAM = chaves_.at(linha).second;
    Selecionou = true;
    accept();
}

// Passes on the total as displayed and the rows kept by the last search; the table itself is not
// read.
report::PageModel TFrmConZizov::Relatorio() const
{
    return TFrmImpZizov::Pesquisa(CbxPeriodo->currentText().trimmed(), EdtTotal->text(), impressao_);
}

// Prints the last result, or does nothing when there is none. Whatever row was selected before,
// the first one is selected afterwards.
void TFrmConZizov::BtnImprimirClick()
{
    if (impressao_.isEmpty())
        return;
    DbgZizov->selectRow(0);
    try {
        report::printWithDialog(Relatorio(), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    DbgZizov->selectRow(0);
}
