/*
 * Searches the courses with one SQL query and returns the row the user picks. A click on a filter
 * box, an order button or PROCURAR runs BtnProcurarClick, which turns the ticked boxes into
 * strings of letters, binds them with the typed texts and opens QryConCurso; the grid shows its
 * rows through a model. Moving in the grid moves the query's current record, and this is what lets
 * BtnSelecionarClick read the chosen row straight from the query. That row is copied into
 * TObjTelaCur before the dialog is accepted, so the caller works with the list and not with the
 * query.
 */
#include "registers/branch/TFrmConCurso.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include "platform/db/Like.h"

#include <type_traits>

namespace {

// Picks the constructor at compile time. QLineEdit, QCheckBox, QGroupBox and the buttons can be
// built from a text and a parent; QTableView takes a parent alone, and a text passed for it would
// be dropped. The choice has to stay an if constexpr: with a plain if, the two-argument call would
// also be compiled for QTableView and fail.
template <typename T>
T* cria(QWidget* pai, const char* nome, const QString& texto = {})
{
    T* w = nullptr;
    if constexpr (std::is_constructible_v<T, QString, QWidget*>)
        w = new T(texto, pai);
    else
        w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

}  // namespace

TFrmConCurso::TFrmConCurso(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PESQUISAR CURSOS"));
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Sigla"), this), 0, 0);
    EdtSglCur = cria<QLineEdit>(this, "EdtSglCur");
    EdtSglCur->setMaxLength(20);
    // Typed letters become capitals. textEdited comes from the user's typing and not from setText,
    // so the rewrite doesn't trigger itself. setText sends the cursor to the end, hence the saved
    // position: without it, a letter typed in the middle of the text would throw the cursor to the
    // end.
    connect(EdtSglCur, &QLineEdit::textEdited, EdtSglCur, [this](const QString& t) {
        const int cursor = EdtSglCur->cursorPosition();
        EdtSglCur->setText(t.toUpper());
        EdtSglCur->setCursorPosition(cursor);
    });
    filtros->addWidget(EdtSglCur, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Descrição"), this), 1, 0);
    EdtDscCur = cria<QLineEdit>(this, "EdtDscCur");
    EdtDscCur->setMaxLength(20);
    filtros->addWidget(EdtDscCur, 1, 1);
    layout->addLayout(filtros);

    auto* opcoes = new QHBoxLayout;
    auto* situacao = cria<QGroupBox>(this, "GrbSituacao", QStringLiteral("Situação"));
    auto* laySituacao = new QVBoxLayout(situacao);
    ChbAtivos = cria<QCheckBox>(situacao, "ChbAtivos", QStringLiteral("Ativos"));
    ChbInativos = cria<QCheckBox>(situacao, "ChbInativos", QStringLiteral("Inativos"));
    for (QCheckBox* c : {ChbAtivos, ChbInativos})
        laySituacao->addWidget(c);
    opcoes->addWidget(situacao);
    auto* tipos = cria<QGroupBox>(this, "GrbTipCur", QStringLiteral("Tipo de Curso"));
    auto* layTipos = new QGridLayout(tipos);
    ChbRegular = cria<QCheckBox>(tipos, "ChbRegular", QStringLiteral("Regular"));
    ChbRevisao = cria<QCheckBox>(tipos, "ChbRevisao", QStringLiteral("Revisão"));
    ChbLirvane = cria<QCheckBox>(tipos, "ChbLirvane", QStringLiteral("Lirvane"));
    ChbAtvExtra = cria<QCheckBox>(tipos, "ChbAtvExtra", QStringLiteral("Atividade Extra"));
    layTipos->addWidget(ChbRegular, 0, 0);
    layTipos->addWidget(ChbRevisao, 0, 1);
    layTipos->addWidget(ChbLirvane, 1, 0);
    layTipos->addWidget(ChbAtvExtra, 1, 1);
    opcoes->addWidget(tipos);
    auto* ordem = cria<QGroupBox>(this, "GrbOrdenacao", QStringLiteral("Ordenação"));
    auto* layOrdem = new QVBoxLayout(ordem);
    RbtSigla = cria<QRadioButton>(ordem, "RbtSigla", QStringLiteral("Sigla"));
    RbtDescricao = cria<QRadioButton>(ordem, "RbtDescricao", QStringLiteral("Descrição"));
    RbtDescricao->setChecked(true);
    layOrdem->addWidget(RbtSigla);
    layOrdem->addWidget(RbtDescricao);
    opcoes->addWidget(ordem);
    BtnProcurar = cria<QPushButton>(this, "BtnProcurar", QStringLiteral("&PROCURAR"));
    // As the default button it answers Enter in the text fields. The two buttons at the bottom
    // give up autoDefault so that they don't take over Enter when they have the focus.
    BtnProcurar->setDefault(true);
    opcoes->addWidget(BtnProcurar);
    layout->addLayout(opcoes);
    // The boxes start ticked, so a first search filters neither by situation nor by type. The
    // connection is to clicked, which setChecked doesn't emit; a signal such as toggled could run
    // a search here, before QryConCurso exists.
    for (QCheckBox* c : {ChbAtivos, ChbInativos, ChbRegular, ChbRevisao, ChbLirvane, ChbAtvExtra}) {
        c->setChecked(true);
        connect(c, &QCheckBox::clicked, this, &TFrmConCurso::BtnProcurarClick);
    }
    for (QRadioButton* r : {RbtSigla, RbtDescricao})
        connect(r, &QRadioButton::clicked, this, &TFrmConCurso::BtnProcurarClick);
    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmConCurso::BtnProcurarClick);

    // Created without SQL, because the ORDER BY depends on the radio buttons and the statement is
    // set again at each search.
    QryConCurso = new db::QueryDataSet(App::instance().DtbRADEZE(), QString(), this);
    DbgCursos = cria<QTableView>(this, "DbgCursos");
    // Cod_Cur is in the query but not among the columns: the user doesn't see it, yet it is copied
    // to the caller with the other fields.
    DbgCursos->setModel(new db::DataSetModel(*QryConCurso,
                                             {{"Sgl_Cur", "Sigla"},
                                              {"Dsc_Cur", "Descrição"},
                                              {"Dsc_Idi", "Idioma"},
                                              {"TipoCurso", "Tipo de Curso"},
                                              {"Situacao", "Situação"}},
                                             this));
    DbgCursos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgCursos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgCursos->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgCursos->verticalHeader()->hide();
    ui::AjustaColunas(*DbgCursos);
    layout->addWidget(DbgCursos, 1);
    auto* modelo = static_cast<db::DataSetModel*>(DbgCursos->model());
    // Keeps the query's current record on the grid's row. The connection must come after setModel,
    // which gives the view its selection model.
    connect(DbgCursos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [modelo](const QModelIndex& atual) { modelo->moveTo(atual.row()); });
    connect(DbgCursos, &QTableView::doubleClicked, this, [this, modelo](const QModelIndex& indice) {
        if (indice.isValid() && modelo->moveTo(indice.row()))
            BtnSelecionarClick();
    });
    // SELECIONAR is usable only while there is a row to take. The button is created further down;
    // the lambda reads the member when the signal arrives, and the query isn't opened during
    // construction.
    connect(QryConCurso, &db::DataSet::rowsChanged, this, [this] {
        BtnSelecionar->setEnabled(QryConCurso->isOpen() && !QryConCurso->isEmpty());
    });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnSelecionar = cria<QPushButton>(this, "BtnSelecionar", QStringLiteral("&SELECIONAR"));
    BtnSelecionar->setEnabled(false);
    BtnSelecionar->setAutoDefault(false);
    auto* cancelar = cria<QPushButton>(this, "BtnCancelar", QStringLiteral("&CANCELAR"));
    cancelar->setAutoDefault(false);
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(cancelar);
    botoes->addStretch();
    layout->addLayout(botoes);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrmConCurso::BtnSelecionarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

TFrmConCurso::~TFrmConCurso() = default;

// Validates the two groups of boxes, then rebuilds, binds and opens the query. A group with
// nothing ticked could match no row, so it brings a warning, and the previous result is closed
// rather than left on screen beside filters it no longer fits.
void TFrmConCurso::BtnProcurarClick()
{
    QString situacoes;
    if (ChbAtivos->isChecked())
        situacoes += 'A';
    if (ChbInativos->isChecked())
        situacoes += 'I';
    if (situacoes.isEmpty()) {
        ui::Prompts::warning(QStringLiteral("Selecione pelo menos uma situação."));
        fechaResultado();
        return;
    }
    QString tipos;
    // The letters are the values stored in Tip_Cur and must agree with the CASE in the SQL below.
    // With Regular and Lirvane ticked, tipos is "RF": strpos finds F at position 2 and the row
    // passes, while V gives 0 and is left out.
    const std::pair<QCheckBox*, char> caixas[] = {{ChbRegular, 'R'}, {ChbRevisao, 'V'}, {ChbLirvane, 'F'}, {ChbAtvExtra, 'E'}};
    for (const auto& [caixa, letra] : caixas)
        if (caixa->isChecked())
            tipos += QLatin1Char(letra);
    if (tipos.isEmpty()) {
        ui::Prompts::warning(QStringLiteral("Selecione pelo menos um tipo de curso."));
        fechaResultado();
        return;
    }
    QryConCurso->close();
    // The acronym may match anywhere, the description only from its start. An empty field leaves
    // just the percent signs and so doesn't narrow the result. ESCAPE makes a wildcard preceded by
    // a backslash count as an ordinary character. Column names can't be bound as parameters, so
    // the order is put in through %1, from one of two fixed texts.
    QryConCurso->setSql(QStringLiteral(
                            "SELECT C.Cod_Cur, C.Sgl_Cur, C.Dsc_Cur, I.Dsc_Idi, "
                            "       CASE C.Tip_Cur WHEN 'R' THEN 'REGULAR' WHEN 'V' THEN 'REVISÃO' WHEN 'E' THEN 'ATIVIDADE EXTRA' "
                            "       WHEN 'F' THEN 'LIRVANE' END AS TipoCurso, "
                            "       CASE C.Flg_Sit WHEN 'A' THEN 'ATIVO' ELSE 'INATIVO' END AS Situacao "
                            "FROM TbCursos C JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi "
                            "WHERE C.Sgl_Cur ILIKE '%' || :Sigla || '%' ESCAPE '\\' AND C.Dsc_Cur ILIKE :Descricao || '%' ESCAPE '\\' "
                            "  AND strpos(:Tipos, C.Tip_Cur) > 0 AND strpos(:Situacoes, C.Flg_Sit) > 0 "
                            "ORDER BY %1")
                            .arg(RbtSigla->isChecked() ? QStringLiteral("C.Sgl_Cur, C.Dsc_Cur") : QStringLiteral("C.Dsc_Cur, C.Sgl_Cur")));
    QryConCurso->bind(QStringLiteral("Sigla"), db::semCuringas(EdtSglCur->text().trimmed()));
    QryConCurso->bind(QStringLiteral("Descricao"), db::semCuringas(EdtDscCur->text().trimmed()));
    QryConCurso->bind(QStringLiteral("Tipos"), tipos);
    QryConCurso->bind(QStringLiteral("Situacoes"), situacoes);
    try {
        QryConCurso->open();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Selecting the first row also sets the query's current record, so SELECIONAR works without a
    // click in the grid.
    if (!QryConCurso->isEmpty())
        DbgCursos->selectRow(0);
}

// Copies the fields in the order of the SELECT, so callers read them by position: 0 is Cod_Cur, 1
// is Sgl_Cur. A change to the order of the SELECT changes what they get.
void TFrmConCurso::BtnSelecionarClick()
{
    if (!QryConCurso->isOpen() || QryConCurso->isEmpty())
        return;
    TObjTelaCur.clear();
    for (int i = 0; i < QryConCurso->fieldCount(); ++i)
        TObjTelaCur << QryConCurso->text(i);
    Selecionou = true;
    accept();
}

void TFrmConCurso::fechaResultado() { QryConCurso->close(); }

// A click on the window's free area puts the result away.
void TFrmConCurso::mousePressEvent(QMouseEvent* event)
{
    fechaResultado();
    QDialog::mousePressEvent(event);
}

void TFrmConCurso::closeEvent(QCloseEvent* event)
{
    fechaResultado();
    QDialog::closeEvent(event);
}
