/*
 * Suggests an English level for a child from the schooling chosen in a combo. Choosing a schooling
 * reveals the classification table and puts the current row on the match for that schooling and
 * Termo. The user then confirms that row, or takes a level from the base class's combo, and either
 * way the level text goes to Enquadra. Termo must be set before the table is loaded, as the search
 * compares against it.
 */
#include "enrolment/frontdesk/TFrmIng11a.h"

#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmIng11a::TFrmIng11a(TFrmCriEnq& criterio, QWidget* parent)
    : TFrmTabelaEnquadramento(QStringLiteral("TFrmIng11a"), QStringLiteral("INGLÊS ATÉ 11 ANOS"), QStringLiteral("I"), false,
                              criterio, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* escola = new QFormLayout;
    DkcEscolaridade = new QComboBox(this);
    DkcEscolaridade->setObjectName(QStringLiteral("DkcEscolaridade"));
    escola->addRow(QStringLiteral("Nível escolar em que estuda ?"), DkcEscolaridade);
    layout->addLayout(escola);

    auto* grupo = new QGroupBox(QStringLiteral("TABELA DE CLASSIFICAÇÃO DE ALUNOS NOVOS - INGLÊS"), this);
    grupo->setObjectName(QStringLiteral("GrbClassificacao"));
    GrbClassificacao = grupo;
    auto* tabela = new QVBoxLayout(grupo);
    DbgClasAlu = new QTableView(grupo);
    DbgClasAlu->setObjectName(QStringLiteral("DbgClasAlu"));
    DbgClasAlu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgClasAlu->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgClasAlu->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgClasAlu->verticalHeader()->hide();
    tabela->addWidget(DbgClasAlu, 1);
    tabela->addWidget(new QLabel(
        QStringLiteral("Confirme a seleção com um clique duplo no \"Nível Apropriado\" ou escolha outra opção :"), grupo));
    // The level combo comes from the base class and is just placed in this layout.
    tabela->addWidget(DkcNiveis);
    layout->addWidget(grupo, 1);
    // Botoes has to run before BtnOK is touched on the next line.
    layout->addLayout(Botoes(QStringLiteral("&SELECIONAR")));
    BtnOK->setEnabled(false);
    resize(720, 420);

    QryEscNivel = TDmOpePeriodo::QryEscNivel(this);
    modelo_ = new db::DataSetModel(*QryEscNivel,
                                   {{QStringLiteral("DSC_ESC"), QStringLiteral("Nível de Escolaridade")},
                                    {QStringLiteral("PER"), QStringLiteral("Período"), Qt::AlignCenter},
                                    {QStringLiteral("CUR_API"), QStringLiteral("Curso Apropriado")},
                                    {QStringLiteral("SGL_NIV"), QStringLiteral("Nível Apropriado")}},
                                   this);
    DbgClasAlu->setModel(modelo_);
    DbgClasAlu->setWordWrap(false);
    ui::AjustaColunas(*DbgClasAlu);

    // Filling the combo in showEvent does not send activated, so the table stays hidden until the
    // user picks a schooling.
    connect(DkcEscolaridade, &QComboBox::activated, this, &TFrmIng11a::DkcEscolaridadeClick);
    connect(DbgClasAlu, &QAbstractItemView::doubleClicked, this, &TFrmIng11a::DbgClasAluDblClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmIng11a::BtnOKClick);
}

QString TFrmIng11a::Sufixo() const { return QStringLiteral(" - INGLÊS ATÉ 11 ANOS"); }

void TFrmIng11a::showEvent(QShowEvent* event)
{
    // Everything a previous showing left behind is dropped first: the table, its query and the
    // list of schoolings.
    GrbClassificacao->hide();
    QryEscNivel->close();
    DkcEscolaridade->clear();
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT COD_ESC, DSC_ESC FROM TBESCOLARIDADE ORDER BY DSC_ESC"));
        q.exec();
        // The description is the visible text and the code travels as item data, which
        // CarregaTabela compares with COD_ESC.
        while (q.next())
            DkcEscolaridade->addItem(q.value(1).asString(), q.value(0).asInt());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Adding the first item to an empty combo makes it current. Resetting to -1 forces a
    // deliberate choice.
    DkcEscolaridade->setCurrentIndex(-1);
    AbreNiveis();
    TFrmTabelaEnquadramento::showEvent(event);
}

// Only a level in the combo confirms by itself; the table's rows arm the button when it is loaded.
void TFrmIng11a::HabilitaOK() { BtnOK->setEnabled(DkcNiveis->temNivel()); }

void TFrmIng11a::DkcEscolaridadeClick()
{
    if (DkcEscolaridade->currentIndex() >= 0)
        CarregaTabela();
}

// The grid keeps every row; the current one is the first of the schooling and term, else the first row.
void TFrmIng11a::CarregaTabela()
{
    ui::WaitCursor espera;
    GrbClassificacao->show();
    try {
        QryEscNivel->close();
        QryEscNivel->open();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Having rows is enough to arm the button, whether or not one matches the schooling, because
    // the user may confirm a different row.
    BtnOK->setEnabled(!QryEscNivel->isEmpty());
    if (QryEscNivel->isEmpty())
        return;
    const int escolaridade = DkcEscolaridade->currentData().toInt();
    bool achou = false;
    // The search moves the query's own cursor, and the break leaves it on the match. With
    // schooling 4 and Termo 2, the first row having COD_ESC 4 and PER 2 wins; a row with COD_ESC 4
    // and PER 1 is passed over.
    for (QryEscNivel->first(); !QryEscNivel->eof(); QryEscNivel->next()) {
        if (QryEscNivel->value(QStringLiteral("COD_ESC")).toInt() == escolaridade
            && QryEscNivel->value(QStringLiteral("PER")).toInt() == Termo) {
            achou = true;
            break;
        }
    }
    // A failed search leaves the cursor past the last row, so it is brought back before currentRow
    // is asked for.
    if (!achou)
        QryEscNivel->first();
    DbgClasAlu->selectRow(modelo_->currentRow());
}

QString TFrmIng11a::SiglaDaLinha(int linha)
{
    // An invalid index has row -1 and yields an empty text, which the callers take as nothing to
    // confirm. The move must come before the read, since the text comes from the query's current
    // row.
    return linha >= 0 && modelo_->moveTo(linha) ? QryEscNivel->text(QStringLiteral("SGL_NIV")).trimmed() : QString();
}

void TFrmIng11a::BtnOKClick()
{
    // A level chosen in the combo takes precedence over the table's row.
    const QString nivel = DkcNiveis->temNivel() ? DkcNiveis->currentText() : SiglaDaLinha(DbgClasAlu->currentIndex().row());
    if (!nivel.isEmpty())
        Enquadra(nivel, false);
}

void TFrmIng11a::DbgClasAluDblClick(const QModelIndex& linha)
{
    // A double click confirms the clicked row even while the combo holds a level, unlike the
    // button.
    const QString nivel = SiglaDaLinha(linha.row());
    if (!nivel.isEmpty())
        Enquadra(nivel, false);
}

void TFrmIng11a::done(int resultado)
{
    // Closed here for accept and reject alike; CarregaTabela opens the query again.
    QryEscNivel->close();
    TFrmTabelaEnquadramento::done(resultado);
}
