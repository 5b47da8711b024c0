/*
 * Shows one student's locked or transferred enrolments in a read-only grid. The constructor picks
 * one of two data sets owned by the shared TDmAlunos instance, reopens it for the given period and
 * student, and puts a model over it. The destructor closes both data sets, so neither stays open
 * after the dialog is gone.
 */
#include "enrolment/changes/TFrmListaMatriculas.h"

#include "core/kit/MensagensErro.h"
#include "enrolment/records/TDmAlunos.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TFrmListaMatriculas::TFrmListaMatriculas(QWidget* pai, Tipo tipo, const QString& numPer, int codAlu) : QDialog(pai)
{
    const bool trancadas = tipo == Tipo::Trancadas;
    setObjectName(trancadas ? QStringLiteral("FrmMatricMT") : QStringLiteral("FrmMatricTROU"));
    setWindowTitle(trancadas ? QStringLiteral("MATRÍCULAS TRANCADAS") : QStringLiteral("MATRÍCULAS TRANSFERIDAS"));
    TDmAlunos& dm = TDmAlunos::instancia();
    db::QueryDataSet* dados = trancadas ? dm.QryMatricMT : dm.QryMatricTROU;
    // The column names must match fields of the data set chosen above, so the two choices depend
    // on the same flag and have to change together.
    const QList<db::DataSetModel::Column> colunas =
        trancadas ? QList<db::DataSetModel::Column>{{QStringLiteral("Turma"), QStringLiteral("Turma/Nível")},
                                                    {QStringLiteral("Dat_Tra"), QStringLiteral("Data de Trancamento")}}
                  : QList<db::DataSetModel::Column>{{QStringLiteral("Turma"), QStringLiteral("Nível/Turma")},
                                                    {QStringLiteral("Dat_Trf"), QStringLiteral("Data")},
                                                    {QStringLiteral("Sgl_UniDst"), QStringLiteral("Unidade Destino")},
                                                    {QStringLiteral("Nom_Usu"), QStringLiteral("Operador")}};
    try {
        // The data set is shared and may still hold an earlier student's rows, so it is closed
        // before the new period is bound.
        dados->close();
        dados->bind(QStringLiteral("NUM_PER"), numPer);
        TDmAlunos::abrePorAluno(dados, codAlu);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    DbgMatriculas = new QTableView(this);
    DbgMatriculas->setObjectName(QStringLiteral("DbgMatriculas"));
    DbgMatriculas->setModel(new db::DataSetModel(*dados, colunas, this));
    ui::AjustaColunas(*DbgMatriculas);
    DbgMatriculas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgMatriculas->verticalHeader()->hide();
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    botoes->setObjectName(QStringLiteral("BtnOK"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DbgMatriculas);
    l->addWidget(botoes);
    resize(460, 260);
}

TFrmListaMatriculas::~TFrmListaMatriculas()
{
    TDmAlunos& dm = TDmAlunos::instancia();
    dm.QryMatricMT->close();
    dm.QryMatricTROU->close();
}
