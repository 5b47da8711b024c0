/*
 * Generates, shows and prints the payroll information of one month. CalculaDatas turns the typed
 * month into datas_ and keeps the text it came from in mesCalculado_; ExigeMes compares the two
 * before an action and recalculates when they no longer agree. Grade registers the four data sets
 * in consultas_, which ConsultaIFOP binds and opens together. GeraIFOP closes them, runs the
 * administration and teacher parts through GeraParte in separate transactions, and then queries
 * again.
 */
#include "classes/staff/TFrmConsIFOP.h"

#include "classes/staff/MesAno.h"
#include "classes/staff/TFrmImpIFOP.h"
#include "classes/staff/TFrmPIIFOP.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmDirSplash.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Selected by Ano_Ant and Mes_Ant, not by the Ano and Mes that kProfPag uses, so the grids of one
// IFOP do not all read the same month.
const char* const kFunc = R"(
SELECT Num_REM, Tot_Atr, Tot_Abo, Tot_Des, Tot_Afs FROM TbIFOPFunc
 WHERE Cod_Cnt = :Cod_Cnt AND Ano = :Ano_Ant AND Mes = :Mes_Ant ORDER BY Num_REM)";
// Goes by the base period instead of a month; BETWEEN includes both its first and its last day.
const char* const kFuncDat = R"(
SELECT Num_REM, Dat_Afs FROM TbIFOPFuncDat
 WHERE Cod_Cnt = :Cod_Cnt AND Dat_Afs BETWEEN :Dat_IniBas AND :Dat_FimBas ORDER BY Num_REM, Dat_Afs)";
// The class label joins level and number, so level "3A" with class 2 reads "3A.2". The left join
// keeps a payment whose level has no row in TbNiveis; its label is then null. A Tip_Rmn outside
// the listed codes gives a null Remun, because the CASE has no ELSE.
const char* const kProfPag = R"(
SELECT P.Num_REM, N.Sgl_Niv || '.' || P.Num_Tur AS Sgl_Tur, P.Qde_Alu, P.Tip_Cur,
       CASE P.Tip_Rmn WHEN 'I' THEN 'Integral' WHEN 'PA' THEN 'Parcial(Mês Anterior)'
                      WHEN 'PC' THEN 'Parcial(Mês Atual)' WHEN 'E' THEN 'Atvidade Extra'
                      WHEN 'CB' THEN 'Subst. Com Bônus' WHEN 'SB' THEN 'Subst. Sem Bônus' END AS Remun,
       P.Dur_Tot
  FROM TbIFOPProfPag P
  LEFT JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
 WHERE P.Cod_Cnt = :Cod_Cnt AND P.Ano = :Ano AND P.Mes = :Mes
 ORDER BY P.Num_REM, Sgl_Tur, P.Tip_Rmn)";
// Deductions are read by Ano_Ant and Mes_Ant like those of the administration, while the payments
// above them on the same tab use Ano and Mes.
const char* const kProfDes = R"(
SELECT D.Num_REM, N.Sgl_Niv || '.' || D.Num_Tur AS Sgl_Tur, D.Tip_Cur, D.Tot_Abo, D.Tot_Afs, D.Tot_Atr, D.Tot_Can,
       D.Tot_Des
  FROM TbIFOPProfDes D
  LEFT JOIN TbNiveis N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv
 WHERE D.Cod_Cnt = :Cod_Cnt AND D.Ano = :Ano_Ant AND D.Mes = :Mes_Ant
 ORDER BY D.Num_REM, Sgl_Tur)";

const auto kDireita = Qt::AlignRight | Qt::AlignVCenter;

// The grid's object name selects the columns, and any name not tested here gets those of
// "DbgProfDes", so a further grid needs its own branch. The field names must match the columns or
// aliases of the SELECT paired with that grid in the constructor. The line breaks keep the
// headings narrow.
QList<db::DataSetModel::Column> colunas(const char* nome)
{
    const QString n = QString::fromLatin1(nome);
    if (n == "DbgFunc")
        return {{"Num_REM", "Nº REM"},
                {"Tot_Atr", "Total\nde\nAtrasos", kDireita},
                {"Tot_Abo", "Total de\nDias\nAbonados", kDireita},
                {"Tot_Des", "Total de\nTempo a\nDescontar\npor Falta", kDireita},
                {"Tot_Afs", "Total de\nTempo\nAfastado", kDireita}};
    if (n == "DbgFuncDat")
        return {{"Num_REM", "Nº REM"}, {"Dat_Afs", "Data de afastamento"}};
    if (n == "DbgProfPag")
        return {{"Num_REM", "Nº REM"},
                {"Sgl_Tur", "Turma"},
                {"Qde_Alu", "Qtd. Alunos", kDireita},
                {"Tip_Cur", "Tipo de Curso/\nAula"},
                {"Remun", "Tipo\nde\nRemuneração"},
                {"Dur_Tot", "Total\nde\nMinutos", kDireita}};
    return {{"Num_REM", "Nº REM"},
            {"Sgl_Tur", "Turma"},
            {"Tip_Cur", "Tipo de Curso/\nAula"},
            {"Tot_Abo", "Total de\nFaltas\nAbonadas", kDireita},
            {"Tot_Afs", "Total de\nTempo\nAfastado", kDireita},
            {"Tot_Atr", "Total\nde\nAtrasos", kDireita},
            {"Tot_Can", "Total de\nMinutos\nCancelados", kDireita},
            {"Tot_Des", "Total de\nTempo a\nDescontar\npor Falta", kDireita}};
}

// The box is created without a parent and receives one when the caller adds it to a layout. The
// content moves from its first parent into the box.
QWidget* grupo(const QString& titulo, QWidget* conteudo)
{
    auto* g = new QGroupBox(titulo);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

}  // namespace

TFrmConsIFOP::TFrmConsIFOP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsIFOP"));
    setWindowTitle(QStringLiteral("EMITIR IFOP - INFORMAÇÕES PARA A FOLHA DE PAGAMENTO"));
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    EdtMesAno = mesano::Campo(this, "EdtMesAno");
    topo->addWidget(EdtMesAno);
    LblPerBas = new QLabel(this);
    LblPerBas->setObjectName(QStringLiteral("LblPerBas"));
    topo->addWidget(LblPerBas, 1);
    layout->addLayout(topo);
    auto* aviso = new QLabel(QStringLiteral("Para gerar IFOP, o campo Nº REM (Registro de Empregado) de todos os "
                                            "professores deve estar preenchido (no Cad. de Professores do Grupo)."),
                             this);
    aviso->setWordWrap(true);
    layout->addWidget(aviso);

    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("PgcIFOP"));
    auto* adm = new QWidget;
    auto* admLayout = new QHBoxLayout(adm);
    admLayout->addWidget(grupo(QStringLiteral("Faltas e Atrasos"), Grade("DbgFunc", QryIFOPFunc, kFunc, adm)), 3);
    admLayout->addWidget(grupo(QStringLiteral("Dias Afastados"), Grade("DbgFuncDat", QryIFOPFuncDat, kFuncDat, adm)), 2);
    abas->addTab(adm, QStringLiteral("IFOP - ADMINISTRAÇÃO"));
    auto* prof = new QWidget;
    auto* profLayout = new QVBoxLayout(prof);
    profLayout->addWidget(grupo(QStringLiteral("A Pagar"), Grade("DbgProfPag", QryIFOPProfPag, kProfPag, prof)));
    profLayout->addWidget(grupo(QStringLiteral("A Descontar"), Grade("DbgProfDes", QryIFOPProfDes, kProfDes, prof)));
    abas->addTab(prof, QStringLiteral("IFOP - PROFESSORES"));
    layout->addWidget(abas, 1);

    auto* botoes = new QHBoxLayout;
    BtnGerar = new QPushButton(QStringLiteral("&GERAR IFOP"), this);
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnGerar->setToolTip(QStringLiteral("Gerar IFOP para o mês/ano indicado"));
    BtnConsultar = new QPushButton(QStringLiteral("&CONSULTAR IFOP"), this);
    BtnConsultar->setObjectName(QStringLiteral("BtnConsultar"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprimir a IFOP do mês/ano indicado incluindo os nomes dos funcionários e "
                                           "professores"));
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addStretch();
    for (QPushButton* b : {BtnGerar, BtnConsultar, BtnImprimir, fechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // editingFinished also fires when the field is left unchanged; comparing the text avoids
    // reading the dates again and emptying the grids for the same month.
    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        if (EdtMesAno->text() != mesCalculado_)
            CalculaDatas();
    });
    // The month is checked before the question, so the user is not asked to confirm a generation
    // that cannot start.
    connect(BtnGerar, &QPushButton::clicked, this, [this] {
        if (ExigeMes() && ui::Prompts::confirm(QStringLiteral("Confirma a geração do IFOP?")))
            GeraIFOP();
    });
    connect(BtnConsultar, &QPushButton::clicked, this, [this] {
        if (ExigeMes())
            ConsultaIFOP(true);
    });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmConsIFOP::Imprime);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(980, 620);
    // Opens the four queries without a match, so the grids start empty.
    ConsultaIFOP(false);
}

// Creates a data set and its grid together. The data set is stored in the caller's member through
// the reference and also appended to consultas_; without that entry it would be neither bound nor
// opened. It belongs to the dialog, whereas the model belongs to the grid.
QTableView* TFrmConsIFOP::Grade(const char* nome, db::QueryDataSet*& dados, const char* select, QWidget* dono)
{
    dados = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromUtf8(select), this);
    consultas_ << dados;
    auto* grade = new QTableView(dono);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(new db::DataSetModel(*dados, colunas(nome), grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::AjustaColunas(*grade);
    return grade;
}

bool TFrmConsIFOP::CalculaDatas()
{
    // The old result is dropped first, so a failure below leaves no dates that could pass for
    // those of the newly typed month.
    datas_ = {};
    mesCalculado_.clear();
    LblPerBas->clear();
    if (mesano::EmBranco(EdtMesAno->text())) {
        ui::Prompts::error(QStringLiteral("Informe o mês/ano."));
        return false;
    }
    const QDate mes = mesano::Le(EdtMesAno->text());
    if (!mes.isValid()) {
        EdtMesAno->setFocus();
        return false;
    }
    try {
        datas_ = DatasIFOP::Le(App::instance().DtbRADEZE(), mes);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // Set only once the dates have been read: this text is what marks datas_ as current for
    // ExigeMes.
    mesCalculado_ = EdtMesAno->text();
    LblPerBas->setText(QStringLiteral("Período base para apuração de AFA, AFP e Atividades Extras: %1 a %2.")
                           .arg(datas_.iniBas.toString(QStringLiteral("dd/MM/yyyy")),
                                datas_.fimBas.toString(QStringLiteral("dd/MM/yyyy"))));
    // Empties the grids, since their rows belong to the month shown before.
    ConsultaIFOP(false);
    return true;
}

// Gate for generating, consulting and printing: after true, datas_ belongs to the month in the
// field. If March was worked out and the field still says March, the dates are reused; if it now
// says April, CalculaDatas runs and its result decides.
bool TFrmConsIFOP::ExigeMes()
{
    if (mesano::EmBranco(EdtMesAno->text())) {
        ui::Prompts::error(QStringLiteral("Informe o mês/ano."));
        return false;
    }
    return (datas_.valida() && mesCalculado_ == EdtMesAno->text()) || CalculaDatas();
}

void TFrmConsIFOP::ConsultaIFOP(bool daFilial)
{
    // A null code makes "Cod_Cnt = :Cod_Cnt" true for no row, so passing false opens the queries
    // empty and needs no valid dates. Passing true uses the code of the session.
    const QVariant codCnt = daFilial ? QVariant(App::instance().session().Cod_Cnt) : QVariant(QMetaType(QMetaType::QString));
    try {
        // Each query receives the full set of values although it uses only some of them, which
        // lets one loop serve all four. The try surrounds the loop, so the first failure ends it
        // with a single message.
        for (db::QueryDataSet* q : consultas_) {
            q->close();
            q->bind("Cod_Cnt", codCnt)
                .bind("Ano", datas_.ano)
                .bind("Mes", datas_.mes)
                .bind("Ano_Ant", datas_.anoAnt)
                .bind("Mes_Ant", datas_.mesAnt)
                .bind("Dat_IniBas", mesano::DataOuNula(datas_.iniBas))
                .bind("Dat_FimBas", mesano::DataOuNula(datas_.fimBas));
            q->open();
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// One generation part in its own transaction; its error is shown after the rollback.
bool TFrmConsIFOP::GeraParte(const QString& comando, QStringList* rotulos)
{
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // Declared inside the try, so the wait cursor is gone before the catch shows its message.
        ui::WaitCursor espera;
        // The statement outlives the transaction, so that it is freed after the rollback.
        db::Query q(c, comando);
        db::Transaction t(c);
        q.bind("Ano", datas_.ano).bind("Mes", datas_.mes).exec();
        // Without a list the returned rows are not fetched at all. With one, the first column of
        // each row is added to what the list already holds, so the caller must clear it
        // beforehand.
        while (rotulos && q.next())
            rotulos->append(q.value(0).asString());
        // Commits only after the rows have been read, so an error while fetching them also undoes
        // the generation.
        t.commit();
        return true;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
}

// Expects datas_ to be valid, which the button ensures through ExigeMes. The grids are closed
// first because the generation replaces what they show.
void TFrmConsIFOP::GeraIFOP()
{
    for (db::QueryDataSet* q : consultas_)
        q->close();
    turmasSemAlunos_.clear();
    TFrmDirSplash progresso(this);
    progresso.setWindowTitle(QStringLiteral("GERAÇÃO IFOP ADMINISTRAÇÃO."));
    progresso.setInfo(QStringLiteral("Gerando IFOP Administração..."));
    // Shown before the first call, because the database functions run in this same thread and hold
    // it until they finish.
    ui::MostraAgora(progresso);
    const bool administracao = GeraParte(QStringLiteral("SELECT SpGeraIFOPFunc(:Ano, :Mes)"), nullptr);
    // The question appears only after the first part failed. The parts do not share a transaction,
    // so the teachers can be generated although the administration was rolled back.
    if (!administracao
        && !ui::Prompts::confirm(QStringLiteral("Erro na Geração IFOP Administração\nContinua Geração de IFOP Professor?"))) {
        progresso.close();
        return;
    }
    progresso.setWindowTitle(QStringLiteral("GERAÇÃO IFOP PROFESSORES"));
    progresso.setInfo(QStringLiteral("Gerando IFOP Professores..."));
    // The rows this function returns are the labels of the classes left out for having no pupils;
    // they fill the list shown at the end.
    const bool professores = GeraParte(QStringLiteral("SELECT * FROM SpGeraIFOPProf(:Ano, :Mes)"), &turmasSemAlunos_);
    progresso.close();
    // One successful part is enough to query again. If both failed, the grids stay closed.
    if (administracao || professores)
        ConsultaIFOP(true);
    if (!turmasSemAlunos_.isEmpty())
        MostraTurmasSemAlunos();
}

// Lists what the teacher part put into turmasSemAlunos_. GeraIFOP calls it after the progress
// window is closed and the grids are filled, and not at all for an empty list.
void TFrmConsIFOP::MostraTurmasSemAlunos()
{
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("FrmTurSemAlu"));
    dlg.setWindowTitle(QStringLiteral("TURMAS SEM ALUNOS"));
    auto* l = new QVBoxLayout(&dlg);
    auto* texto = new QLabel(QStringLiteral("Atenção!  As turmas abaixo foram excluídas do IFOP pois não existem alunos "
                                            "matriculados na mesma."),
                             &dlg);
    texto->setWordWrap(true);
    l->addWidget(texto);
    auto* lista = new QListWidget(&dlg);
    lista->setObjectName(QStringLiteral("LbxTurmas"));
    lista->addItems(turmasSemAlunos_);
    l->addWidget(lista);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    connect(ok, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    l->addWidget(ok);
    ui::runModal(dlg);
}

// Works without a previous consultation: the report receives the connection, the dates and the two
// choices, not the rows of the grids. Cancelling the choice of parts ends it without a message.
void TFrmConsIFOP::Imprime()
{
    if (!ExigeMes())
        return;
    TFrmPIIFOP escolha(this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return;
    try {
        const report::PageModel paginas = TFrmImpIFOP::Gera(App::instance().DtbRADEZE(), datas_, EdtMesAno->text(),
                                                            escolha.Administracao(), escolha.Professores());
        report::printWithDialog(paginas, this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}
