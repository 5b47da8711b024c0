/*
 * Drives a sale from the choice of a buyer to the return of the items to the basket. A typed code,
 * the search dialog or a confirmed outside name leads to CarregaAluno, which moves that buyer's
 * items from the basket into lista_ and has the subclass redraw its grids. Ticks then change only
 * lista_, which owns its pointers until BtnConfirmarClick or Limpa frees them or hands them back.
 * Movido and Excluido decide which of the two happens. The enrolment dialog and NivelDoAluno share
 * one query, told apart by whether a period is bound.
 */
#include "cashdesk/sales/TfrmVenda.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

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

// A student's enrolments "PM", "MP" and "MD", of one period or (null) of every period, by period.
const char* const QryMatricAlu = R"(
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv,
       CASE WHEN M.Num_Per = P.sNumPerLV THEN N.Sgl_Niv ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Sgl_Tur
  FROM TbMatricula M
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 CROSS JOIN (SELECT coalesce(max(sNumPerLV), '') AS sNumPerLV FROM TbParametros) P
 WHERE M.Cod_Alu = :Cod_Alu AND M.Flg_Mat IN ('PM', 'MP', 'MD')
   AND (M.Num_Per = CAST(:Num_Per AS varchar) OR CAST(:Num_Per AS varchar) IS NULL)
 ORDER BY M.Num_Per, M.Cod_Cur, M.Num_Niv)";

namespace RADEZE_UNIDADE {
// The column count comes from the titles, so an empty list gives a grid without columns that the
// subclass sizes later. Cells cannot be edited by typing, but widgets placed in them still can.
QTableWidget* grade(QWidget* dono, const QString& nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, titulos.size(), dono);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}
}  // namespace RADEZE_UNIDADE

}  // namespace

QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento)
{
    auto* c = new QTableWidgetItem(texto);
    c->setTextAlignment(alinhamento);
    return c;
}

// Leaves both grids without columns and calls none of the virtual hooks, which are pure here; the
// subclass constructor sets the columns and fills the upper grid.
TfrmVenda::TfrmVenda(QWidget* parent, TListOpeBcx& cesta, const QString& classe, int* codAluAtendido)
    : QDialog(parent), cesta_(cesta), classe_(classe), codAluAtendido_(codAluAtendido)
{
    auto* layout = new QVBoxLayout(this);
    auto* comprador = new QGroupBox(QStringLiteral("Aluno desta FIlial"), this);
    auto* linha = new QHBoxLayout(comprador);
    rbDestaFilial = new QRadioButton(QStringLiteral("Sim"), comprador);
    rbDestaFilial->setObjectName(QStringLiteral("rbDestaFilial"));
    rbOutraFilial = new QRadioButton(QStringLiteral("Não"), comprador);
    rbOutraFilial->setObjectName(QStringLiteral("rbOutraFilial"));
    EdtCodAlu = new QLineEdit(comprador);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setMaxLength(5);
    EdtNomAlu = new QLineEdit(comprador);
    EdtNomAlu->setObjectName(QStringLiteral("EdtNomAlu"));
    EdtNomAlu->setReadOnly(true);
    BtnPesquisar = new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), comprador);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    EdtNomAluOutFilial = new QLineEdit(comprador);
    EdtNomAluOutFilial->setObjectName(QStringLiteral("EdtNomAluOutFilial"));
    EdtNomAluOutFilial->setMaxLength(50);
    EdtNomAluOutFilial->setValidator(new ui::Maiusculas(EdtNomAluOutFilial));
    btnConfAluOutrFilial = new QPushButton(QStringLiteral("CONFIRMAR"), comprador);
    btnConfAluOutrFilial->setObjectName(QStringLiteral("btnConfAluOutrFilial"));
    btnConfAluOutrFilial->setEnabled(false);
    BtnMatriculas = new QPushButton(QStringLiteral("MATRÍCULAS"), comprador);
    BtnMatriculas->setObjectName(QStringLiteral("BtnMatriculas"));
    BtnMatriculas->setEnabled(false);
    linha->addWidget(rbDestaFilial);
    linha->addWidget(rbOutraFilial);
    linha->addWidget(new QLabel(QStringLiteral("Código :"), comprador));
    linha->addWidget(EdtCodAlu);
    linha->addWidget(EdtNomAlu, 1);
    linha->addWidget(BtnPesquisar);
    linha->addWidget(new QLabel(QStringLiteral("Nome Completo :"), comprador));
    linha->addWidget(EdtNomAluOutFilial, 1);
    linha->addWidget(btnConfAluOutrFilial);
    linha->addWidget(BtnMatriculas);
    layout->addWidget(comprador);

    GridPco = RADEZE_UNIDADE::grade(this, QStringLiteral("GridPco"), {});
    GridQtd = RADEZE_UNIDADE::grade(this, QStringLiteral("GridQtd"), {});
    layout->addWidget(GridPco, 3);
    layout->addWidget(GridQtd, 2);
    btnConfirma = new QPushButton(QStringLiteral("CONFIRMAR"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setEnabled(false);
    layout->addWidget(btnConfirma, 0, Qt::AlignRight);

    connect(rbDestaFilial, &QRadioButton::clicked, this, [this] { EscolheFilialAluno(true); });
    connect(rbOutraFilial, &QRadioButton::clicked, this, [this] { EscolheFilialAluno(false); });
    // Leaving the field by clicking the search button also ends the editing. Skipping that case
    // keeps a half-typed code from raising an error before the search opens.
    connect(EdtCodAlu, &QLineEdit::editingFinished, this, [this] {
        if (!BtnPesquisar->hasFocus())
            EdtCodAluExit();
    });
    connect(BtnPesquisar, &QPushButton::clicked, this, &TfrmVenda::PesquisaAluno);
    // Also fires when "Sim" clears the name, which disables the button again.
    connect(EdtNomAluOutFilial, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnConfAluOutrFilial->setEnabled(!t.trimmed().isEmpty()); });
    connect(btnConfAluOutrFilial, &QPushButton::clicked, this, &TfrmVenda::ConfirmaOutraPessoa);
    connect(BtnMatriculas, &QPushButton::clicked, this, [this] {
        TFrmMatricAlu f(this, CodAlu);
        ui::runModal(f);
    });
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmVenda::BtnConfirmarClick);
    connect(GridPco, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            Marca(linha);
    });
    resize(1000, 620);
}

// Covers a dialog destroyed without passing through done(); otherwise the list is already empty.
// Limpa calls no virtual hook, so it can run after the subclass part is gone. The basket must
// outlive the dialog.
TfrmVenda::~TfrmVenda() { Limpa(); }

void TfrmVenda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // -99 means that no buyer was loaded yet, so showing the dialog again does not replace the
    // current one. setChecked and setText do not emit clicked or editingFinished, hence the direct
    // calls to both handlers.
    if (codAluAtendido_ && *codAluAtendido_ != -1 && CodAlu == -99) {
        rbDestaFilial->setChecked(true);
        EscolheFilialAluno(true);
        EdtCodAlu->setText(QString::number(*codAluAtendido_));
        EdtCodAluExit();
    }
}

// Clears the fields but leaves lista_ alone. With student 120 loaded, "Sim" keeps CodAlu at 120,
// so typing 120 again takes the short path in EdtCodAluExit. "Não" sets CodAlu to -1, so going
// back to 120 afterwards loads him anew. The confirm button stays off until a buyer is shown
// again.
void TfrmVenda::EscolheFilialAluno(bool daFilial)
{
    btnConfirma->setEnabled(false);
    EdtCodAlu->clear();
    EdtNomAlu->clear();
    EdtCodAlu->setEnabled(daFilial);
    BtnPesquisar->setEnabled(daFilial);
    EdtNomAluOutFilial->setEnabled(!daFilial);
    if (daFilial) {
        TipAlu = 0;
        EdtNomAluOutFilial->clear();
        BtnMatriculas->setEnabled(CodAlu > 0);
    } else {
        TipAlu = 1;
        CodAlu = -1;
        BtnMatriculas->setEnabled(false);
    }
}

// Runs when the code field is left. A blank or invalid code changes nothing, and a failed query
// leaves the previous buyer and list in place.
void TfrmVenda::EdtCodAluExit()
{
    if (EdtCodAlu->text().trimmed().isEmpty() || !ValidaInteiro(EdtCodAlu, QStringLiteral("Código do aluno inválido !")))
        return;
    const int codigo = EdtCodAlu->text().trimmed().toInt();
    // The buyer already loaded, typed again after the radio cleared the fields: shown and confirmable again,
    // his ticked items kept.
    if (codigo == CodAlu && TipAlu == 0) {
        EdtNomAlu->setText(NomAlu);
        btnConfirma->setEnabled(true);
        return;
    }
    QString nome;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :Cod_Alu");
        q.bind("Cod_Alu", codigo).exec();
        if (q.first())
            nome = q.value(0).asString();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // A missing row and a row with an empty name are treated alike.
    if (nome.isEmpty()) {
        EdtNomAlu->clear();
        ui::Prompts::error(QStringLiteral("Aluno Não cadastrado !"));
        EdtCodAlu->setFocus();
        return;
    }
    EdtNomAlu->setText(nome);
    CarregaAluno(codigo, 0, nome);
}

// Valores holds the code first and the name second, hence the check for two entries. This path
// always reloads, so picking the student already loaded drops his unconfirmed ticks.
void TfrmVenda::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    EdtCodAlu->setText(pesquisa.ObjTelaAlu.Valores.at(0));
    EdtNomAlu->setText(pesquisa.ObjTelaAlu.Valores.at(1));
    CarregaAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), 0, pesquisa.ObjTelaAlu.Valores.at(1));
}

// Buyers from elsewhere share code -1 and type 1, so the name alone tells them apart. Trimming,
// upper case and the cut to 50 characters make the same person match his earlier items.
void TfrmVenda::ConfirmaOutraPessoa()
{
    CarregaAluno(-1, 1, EdtNomAluOutFilial->text().trimmed().toUpper().left(50));
}

// The order matters. Limpa comes first, so that items still held go back to the basket before
// TransfereItens takes out the new buyer's; the other way round it would return what was just
// taken. AposCarregarAluno precedes Atualiza, so the subclass can prepare its data before the
// grids are drawn.
void TfrmVenda::CarregaAluno(int codAlu, int tipAlu, const QString& nomAlu)
{
    Limpa();
    CodAlu = codAlu;
    TipAlu = tipAlu;
    NomAlu = nomAlu;
    for (TOperacaoBcx* item : cesta_.TransfereItens(classe_, CodAlu, TipAlu, NomAlu))
        lista_ << item;
    AposCarregarAluno();
    Atualiza();
    btnConfirma->setEnabled(true);
    BtnMatriculas->setEnabled(TipAlu == 0 && CodAlu > 0);
}

// Skips unticked items, which may stay in the list beside a newer item with the same key. The
// pointer is valid only until the list is emptied.
TOperacaoBcx* TfrmVenda::Procura(const QString& chave) const
{
    for (TOperacaoBcx* item : lista_)
        if (Chave(*item) == chave && item->Cod_Alu == CodAlu && item->Tip_Alu == TipAlu
            && item->Nom_Alu.trimmed() == NomAlu.trimmed() && !item->Excluido)
            return item;
    return nullptr;
}

void TfrmVenda::Desmarca(const QString& chave)
{
    if (TOperacaoBcx* item = Procura(chave))
        item->Excluido = true;
}

// Unticking only flags the item, and ticking again adds a new one instead of clearing the flag.
// Say a basket item with quantity 3 is unticked and ticked again: the list then holds both.
// Confirming frees the old one and delivers the new one if its quantity is above 0; cancelling
// frees the new one and returns the old one with 3.
void TfrmVenda::Marca(int linha)
{
    if (CodAlu == -99 || linha < 0)
        return;
    const QString chave = ChaveDaLinha(linha);
    if (Procura(chave))
        Desmarca(chave);
    else
        lista_ << NovoItem(linha);
    Atualiza();
}

void TfrmVenda::MostraEscolhas()
{
    for (int i = 0; i < GridPco->rowCount(); ++i) {
        auto* celula = new QTableWidgetItem(Procura(ChaveDaLinha(i)) ? QStringLiteral("S") : QStringLiteral("N"));
        celula->setBackground(palette().button());
        celula->setTextAlignment(Qt::AlignCenter);
        GridPco->setItem(i, 0, celula);
    }
}

// Each item leaves the list before it is freed or handed over, so a second call, as from done()
// and then the destructor, finds nothing to do twice.
void TfrmVenda::Limpa()
{
    while (!lista_.isEmpty()) {
        TOperacaoBcx* item = lista_.takeFirst();
        if (!item->Movido || (item->Excluido && confirmada_)) {
            delete item;
            continue;
        }
        item->ControlaQtd(2);
        // Without this reset the item would return to the basket still flagged, and Procura would
        // skip it at the next load.
        item->Excluido = false;
        cesta_.Adiciona(item);
    }
}

// An item with quantity 0 is dropped like an unticked one, even if it came from the basket.
// accept() then runs done(), whose Limpa finds the list empty.
void TfrmVenda::BtnConfirmarClick()
{
    confirmada_ = true;
    while (!lista_.isEmpty()) {
        TOperacaoBcx* item = lista_.takeFirst();
        if (!item->Excluido && item->Qtd > 0) {
            item->ControlaQtd(1);
            cesta_.Adiciona(item);
        } else {
            delete item;
        }
    }
    accept();
}

// Accepting and rejecting both end here, so the hub's student is updated even when the sale is
// cancelled. A shown name means a student was loaded; with "Sim" chosen and no name, the hub keeps
// the student it had.
void TfrmVenda::done(int resultado)
{
    if (codAluAtendido_) {
        if (rbDestaFilial->isChecked() && !EdtNomAlu->text().isEmpty())
            *codAluAtendido_ = CodAlu;
        else if (rbOutraFilial->isChecked())
            *codAluAtendido_ = -1;
    }
    Limpa();
    QDialog::done(resultado);
}

// The null period is bound with a string type and makes the query return every period. A database
// error is shown, and the dialog still opens with the rows read so far.
TFrmMatricAlu::TFrmMatricAlu(QWidget* parent, int codAlu) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("MATRÍCULAS"));
    auto* layout = new QVBoxLayout(this);
    GrdMatric = RADEZE_UNIDADE::grade(this, QStringLiteral("GrdMatric"), {QStringLiteral("Período/Curso"), QStringLiteral("Nível/Turma")});
    layout->addWidget(GrdMatric);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    try {
        db::Query q(App::instance().DtbRADEZE(), QryMatricAlu);
        q.bind("Cod_Alu", codAlu).bind("Num_Per", QVariant(QMetaType(QMetaType::QString))).exec();
        const QString lv = App::instance().session().sNumPerLV;
        while (q.next()) {
            const int i = GrdMatric->rowCount();
            GrdMatric->insertRow(i);
            const QString periodo = q.value(0).asString();
            // The Lirvane period reads "LV" instead of a converted period. In the other column the
            // query gives the level alone for that period, and level, dot and class number for the
            // others.
            GrdMatric->setItem(i, 0, new QTableWidgetItem(periodo == lv ? QStringLiteral("LV") : ConvertePeriodo(periodo, 1)));
            GrdMatric->setItem(i, 1, new QTableWidgetItem(q.value(3).asString()));
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    ui::AjustaColunas(*GrdMatric);
}

// The order of the two periods is the priority: the second is asked only when the first has no
// enrolment. With several in one period the lowest course code wins, then the lowest level, so
// courses 2 and 5 give 2. Database errors are not caught here and reach the caller.
std::optional<std::pair<int, int>> NivelDoAluno(int codAlu)
{
    const SessionState& s = App::instance().session();
    for (const QString& periodo : {s.Num_PerAtu, s.sNumPerLV}) {
        db::Query q(App::instance().DtbRADEZE(), QryMatricAlu);
        q.bind("Cod_Alu", codAlu).bind("Num_Per", periodo).exec();
        if (q.first())
            return std::make_pair(q.value(1).asInt(), q.value(2).asInt());
    }
    return std::nullopt;
}
