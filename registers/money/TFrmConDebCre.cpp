/*
 * Shows one student's credit and debit balances per period in a small modal dialog. The opener
 * registered at the bottom fills in code and name, calls FormShow to run the query and then shows
 * the dialog, so the grid is loaded before it appears. The query gives debits a minus sign, and
 * ValorAcu turns that sign into a suffix for display.
 */
#include "registers/money/TFrmConDebCre.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoDebCre.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmConDebCre::TFrmConDebCre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConDebCre"));
    setWindowTitle(QStringLiteral("DÉBITO / CRÉDITO ACUMULADO POR PERÍODO"));
    resize(460, 300);
    auto* layout = new QVBoxLayout(this);
    auto* aluno = new QHBoxLayout;
    EdtCodAlu = new QLineEdit(this);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setReadOnly(true);
    EdtCodAlu->setMaximumWidth(80);
    EdtNomAlu = new QLineEdit(this);
    EdtNomAlu->setObjectName(QStringLiteral("EdtNomAlu"));
    EdtNomAlu->setReadOnly(true);
    aluno->addWidget(EdtCodAlu);
    aluno->addWidget(EdtNomAlu, 1);
    layout->addLayout(aluno);

    // The sign carries the direction from here on: a row with Flg_DebCre 'D' and Vlr_Acu 80
    // arrives as -80, which the grid shows as 80 with " DB". Changing the CASE would flip what
    // ValorAcu prints.
    QryConDebCre = new db::QueryDataSet(App::instance().DtbRADEZE(),
                                        "SELECT Num_Per, Cod_Alu, Sgl_Niv, Flg_DebCre, Per_DebCreAcu, Cod_Cur, Num_Niv, "
                                        "CASE WHEN Flg_DebCre = 'D' THEN -Vlr_Acu ELSE Vlr_Acu END AS ValorAcu "
                                        "FROM FnSaldosDebCre(:Cod_Alu)",
                                        this);
    // Copied into the formatter by value, because the lambda is called long after this constructor
    // has returned.
    const QString lv = App::instance().session().sNumPerLV;
    auto* modelo = new db::DataSetModel(
        *QryConDebCre,
        {{"Num_Per", "Período/Curso", Qt::AlignCenter, false,
          [lv](const QVariant& v) { return v.toString() == lv ? QStringLiteral("LV") : ConvertePeriodo(v.toString(), 1); }},
         {"Sgl_Niv", "Nível"},
         {"ValorAcu", "Valor Atualizado", Qt::AlignRight | Qt::AlignVCenter, false, &TFrmConDebCre::ValorAcu}},
        this);
    DbgSaldos = new QTableView(this);
    DbgSaldos->setObjectName(QStringLiteral("DbgSaldos"));
    DbgSaldos->setModel(modelo);
    ui::AjustaColunas(*DbgSaldos);
    DbgSaldos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgSaldos->verticalHeader()->hide();
    layout->addWidget(DbgSaldos, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmConDebCre::~TFrmConDebCre() = default;

QString TFrmConDebCre::ValorAcu(const QVariant& valor)
{
    // Zero is not below db::Money(), so it is printed as " CR". The minus is removed before
    // formatting, leaving the suffix as the sole sign of a debit.
    const db::Money m = db::Money::fromVariant(valor);
    return FormataMoeda(m < db::Money() ? -m : m) + (m < db::Money() ? QStringLiteral(" DB") : QStringLiteral(" CR"));
}

void TFrmConDebCre::FormShow()
{
    try {
        // Closed first so that a repeated call reads the new student's rows instead of keeping the
        // old ones. A code that is no number becomes 0 through toInt.
        QryConDebCre->close();
        QryConDebCre->bind(QStringLiteral("Cod_Alu"), EdtCodAlu->text().trimmed().toInt());
        QryConDebCre->open();
    } catch (const std::exception& e) {
        // The error ends here, so the opener still goes on to show the dialog, with no rows
        // loaded.
        erros::Mostra(e);
    }
}

void TFrmConDebCre::done(int resultado)
{
    // QDialog routes both accept and reject through done, so the query is closed however the
    // dialog is left.
    QryConDebCre->close();
    QDialog::done(resultado);
}

namespace {
namespace RADEZE_UNIDADE {
// The constant exists for its side effect: initialising it stores the lambda in AbreSaldos, and
// the comma operator then yields true.
const bool servicoRegistrado = (ServicoDebCre::instance().AbreSaldos =
                                [](QWidget* pai, int codAlu, const QString& nomAlu) {
                                    TFrmConDebCre dialogo(pai);
                                    dialogo.EdtCodAlu->setText(QString::number(codAlu));
                                    dialogo.EdtNomAlu->setText(nomAlu);
                                    dialogo.FormShow();
                                    ui::runModal(dialogo);
                                },
                                true);
}  // namespace RADEZE_UNIDADE
}  // namespace
