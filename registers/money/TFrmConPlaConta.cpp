/*
 * Provides a search dialog with a key field, a name field and a choice of order, and two concrete
 * searches built on it. The base class owns the widgets, the query and the flow; each derived
 * class supplies its grid columns and, through Prepara, its statement. A search closes the query,
 * lets Prepara set and bind it, and opens it again. Choosing a row copies its fields to Resultado
 * before the dialog closes.
 */
#include "registers/money/TFrmConPlaConta.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Like.h"
#include "registers/money/TFrmPlaConta.h"
#include "registers/shared/ListaAluno.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The typed wildcards are neutralised before the '%' is added, so that only this last one acts as
// a wildcard: " Caixa " becomes "Caixa%". An empty text becomes "%", which lets any name through
// that is not null.
QString prefixo(const QString& texto) { return db::semCuringas(texto.trimmed()) + '%'; }

}  // namespace

// Builds the widgets only. The query does not exist until the derived constructor calls
// configuraGrade, which must happen before any search, since BtnProcurarClick uses consulta_
// without testing it.
TFrmConCaixa::TFrmConCaixa(const QString& titulo, const QString& rotuloChave, int tamanhoChave, const QString& rotuloNome,
                           int tamanhoNome, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(titulo);
    resize(560, 380);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdtChave = new QLineEdit(this);
    EdtChave->setObjectName(QStringLiteral("EdtChave"));
    EdtChave->setMaxLength(tamanhoChave);
    EdtNome = new QLineEdit(this);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(tamanhoNome);
    campos->addRow(rotuloChave, EdtChave);
    campos->addRow(rotuloNome, EdtNome);
    layout->addLayout(campos);
    auto* ordem = new QHBoxLayout;
    RdbOrdChave = new QRadioButton(rotuloChave, this);
    RdbOrdChave->setObjectName(QStringLiteral("RdbOrdChave"));
    RdbOrdNome = new QRadioButton(rotuloNome, this);
    RdbOrdNome->setObjectName(QStringLiteral("RdbOrdNome"));
    RdbOrdNome->setChecked(true);
    auto* procurar = new QPushButton(QStringLiteral("&PROCURAR"), this);
    procurar->setObjectName(QStringLiteral("BtnProcurar"));
    procurar->setDefault(true);
    ordem->addWidget(RdbOrdChave);
    ordem->addWidget(RdbOrdNome);
    ordem->addStretch();
    ordem->addWidget(procurar);
    layout->addLayout(ordem);
    DbgConsulta = new QTableView(this);
    DbgConsulta->setObjectName(QStringLiteral("DbgConsulta"));
    layout->addWidget(DbgConsulta, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    auto* selecionar = new QPushButton(QStringLiteral("&SELECIONAR"), this);
    selecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    selecionar->setEnabled(false);
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    barra->addWidget(selecionar);
    barra->addWidget(fechar);
    layout->addLayout(barra);
    // The radios use clicked, not toggled: toggled would fire for both buttons of the pair and run
    // the search twice for one change of order.
    connect(procurar, &QPushButton::clicked, this, [this] { BtnProcurarClick(); });
    connect(RdbOrdChave, &QRadioButton::clicked, this, [this] { BtnProcurarClick(); });
    connect(RdbOrdNome, &QRadioButton::clicked, this, [this] { BtnProcurarClick(); });
    connect(selecionar, &QPushButton::clicked, this, [this] { BtnSelecionarClick(); });
    connect(DbgConsulta, &QTableView::doubleClicked, this, [this] { BtnSelecionarClick(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The query starts without a statement because Prepara writes a new one for each search.
void TFrmConCaixa::configuraGrade(const QList<db::DataSetModel::Column>& colunas)
{
    consulta_ = new db::QueryDataSet(App::instance().DtbRADEZE(), {}, this);
    // Static so that the address handed to the grid setup stays valid after this method returns.
    static const bool nunca = false;
    ListaAluno::ConfiguraGrade(DbgConsulta, new db::DataSetModel(*consulta_, colunas, this), this, [] {}, &nunca);
}

void TFrmConCaixa::BtnProcurarClick()
{
    const bool porChave = !EdtChave->text().trimmed().isEmpty();
    // The key wins over the name. Clearing the field before its text is read below makes the name
    // filter "%", so a leftover name cannot hide the row with that key.
    if (porChave)
        EdtNome->clear();
    try {
        // Closing first means that a refused key or a failed statement leaves the list closed, not
        // showing the previous result.
        consulta_->close();
        if (Prepara(*consulta_, EdtChave->text().trimmed(), EdtNome->text().trimmed(), porChave))
            consulta_->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Worked out after the try block so that it also covers failure: with the query closed, the
    // select button is disabled. The button is found by the object name given in the constructor,
    // so the two strings must match.
    const bool temLinha = consulta_->isOpen() && !consulta_->isEmpty();
    findChild<QPushButton*>(QStringLiteral("BtnSelecionar"))->setEnabled(temLinha);
    if (temLinha)
        DbgConsulta->selectRow(0);
}

void TFrmConCaixa::BtnSelecionarClick()
{
    // Needed although the button is disabled without rows, because a double click on the grid
    // arrives here too.
    if (!consulta_->isOpen() || consulta_->isEmpty())
        return;
    // Copies every field of the query's current row in SELECT order, including those with no grid
    // column. Callers depend on these positions, so reordering a SELECT changes what they receive:
    // for accounts, 0 is Sgl_Uni, 1 is Num_Cnt and 2 is Nom_Cnt.
    Resultado.clear();
    for (int i = 0; i < consulta_->fieldCount(); ++i)
        Resultado << consulta_->text(i);
    Selecionado = true;
    accept();
}

TFrmConPlaConta::TFrmConPlaConta(QWidget* parent)
    : TFrmConCaixa(QStringLiteral("PESQUISAR PLANO DE CONTAS"), QStringLiteral("Número da Conta"), 30,
                   QStringLiteral("Nome da Conta"), 60, parent)
{
    setObjectName(QStringLiteral("FrmConPlaConta"));
    configuraGrade({{"Num_Cnt", "Número da Conta"}, {"Nom_Cnt", "Nome da Conta"}});
}

bool TFrmConPlaConta::Prepara(db::QueryDataSet& consulta, const QString& chave, const QString& nome, bool porChave)
{
    // The order is joined into the text because a column name cannot be a bound parameter. With
    // :PorChave at 0 the key test is switched off; at 1 the number must match exactly. Accounts
    // with equal names are ordered by number.
    consulta.setSql(QStringLiteral("SELECT Sgl_Uni, Num_Cnt, Nom_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni "
                                   "AND (:PorChave = 0 OR Num_Cnt = :Chave) AND Nom_Cnt ILIKE :Nome ESCAPE '\\' ORDER BY ") +
                    (RdbOrdChave->isChecked() ? QStringLiteral("Num_Cnt") : QStringLiteral("Nom_Cnt, Num_Cnt")));
    consulta.bind(QStringLiteral("Sgl_Uni"), App::instance().session().Sgl_Uni);
    consulta.bind(QStringLiteral("PorChave"), porChave ? 1 : 0);
    consulta.bind(QStringLiteral("Chave"), chave);
    consulta.bind(QStringLiteral("Nome"), prefixo(nome));
    return true;
}

TFrmConOpeCaixa::TFrmConOpeCaixa(QWidget* parent)
    : TFrmConCaixa(QStringLiteral("PESQUISAR OPERAÇÕES DO CAIXA"), QStringLiteral("Código"), 15, QStringLiteral("Descrição"),
                   50, parent)
{
    setObjectName(QStringLiteral("FrmConOpeCaixa"));
    configuraGrade({{"Cod_Ope", "Código", Qt::AlignCenter},
                    {"Dsc_Ope", "Descrição"},
                    {"TipOpe", "Tipo", Qt::AlignLeft | Qt::AlignVCenter, false,
                     [](const QVariant& v) { return TFrmPlaConta::TextoDoTipo(v.toString()); }}});
}

bool TFrmConOpeCaixa::Prepara(db::QueryDataSet& consulta, const QString& chave, const QString& nome, bool porChave)
{
    bool ok = false;
    const int codigo = chave.toInt(&ok);
    // Refuses a key that does not fit an int, such as "12a" or "99999999999", before the statement
    // is touched. A blank key also fails to convert, but then porChave is false and the 0 in
    // codigo has no effect.
    if (porChave && !ok)
        return false;
    // The left joins keep operations that have no language or fiscal code, and COALESCE lets one
    // without a description match "%". The column order is also the order of Resultado, where
    // TipOpe is at index 9.
    consulta.setSql(QStringLiteral("SELECT o.Cod_Ope, o.Cod_CFO, o.Dsc_Ope, o.Dsc_His, o.Num_CntDeb, o.Num_CntCre, o.Flg_Per, "
                                   "i.Dsc_Idi, c.Dsc_CFO, o.Tip_Ope AS TipOpe FROM TbOpeCaixa o "
                                   "LEFT JOIN TbIdiomas i ON i.Cod_Idi = o.Flg_Idi LEFT JOIN TbCFO c ON c.Cod_CFO = o.Cod_CFO "
                                   "WHERE (:PorChave = 0 OR o.Cod_Ope = :Codigo) AND COALESCE(o.Dsc_Ope, '') ILIKE :Nome "
                                   "ESCAPE '\\' ORDER BY ") +
                    (RdbOrdChave->isChecked() ? QStringLiteral("o.Cod_Ope") : QStringLiteral("o.Dsc_Ope, o.Cod_Ope")));
    consulta.bind(QStringLiteral("PorChave"), porChave ? 1 : 0);
    consulta.bind(QStringLiteral("Codigo"), codigo);
    consulta.bind(QStringLiteral("Nome"), prefixo(nome));
    return true;
}
