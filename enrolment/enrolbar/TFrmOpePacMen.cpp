/*
 * Edits the packages that group one student's enrolments or, with Origem "CONTPM", only lists a
 * simulated package. The first showEvent picks the mode; in the normal one CarregaPacotes fills
 * the combo, and CarregaMatriculasPacote then fills the grid, membros_ and the instalment for the
 * package selected there. Including and excluding call the server first and run that same pair
 * again afterwards, so the order combo, then members matters. ListaSoPacotes is a one-shot switch
 * that lets a package not yet written into the combo. Both modes take their prices from
 * parcelaComDesconto.
 */
#include "enrolment/enrolbar/TFrmOpePacMen.h"

#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/TFrmOpePacMenSel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The student's packages, newest first; with NovoPacote 0 also the next number as a new package. A package
// whose rows were written at different moments is listed once, under its first day.
const QString kPacotes = QStringLiteral(R"(
SELECT Cod_Pac, Pacote FROM (
  SELECT coalesce(max(P.Cod_Pac), 0) + 1 AS Cod_Pac,
         'Novo Pacote ' || rpad((coalesce(max(P.Cod_Pac), 0) + 1)::text, 2) || ' - criado em '
             || to_char(current_date, 'DD/MM/YYYY') AS Pacote
    FROM TbPacMat P WHERE P.Cod_Alu = :CodAlu HAVING :NovoPacote = 0
  UNION ALL
  SELECT P.Cod_Pac, 'Pacote ' || rpad(P.Cod_Pac::text, 2) || ' - criado em ' || to_char(min(P.Dat_Cri), 'DD/MM/YYYY')
    FROM TbPacMat P WHERE P.Cod_Alu = :CodAlu GROUP BY P.Cod_Pac) x
 ORDER BY Cod_Pac DESC)");

// The enrolments of one package with their plan, whether one of their instalments is paid, the discount of the
// first open instalment and the due dates.
const QString kMembros = QStringLiteral(R"(
SELECT CASE WHEN M.Num_Per = :NumPerLV THEN 'LV' ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END
           AS Periodo,
       CASE WHEN M.Num_Per = :NumPerLV THEN btrim(N.Sgl_Niv) ELSE btrim(N.Sgl_Niv) || '.' || M.Num_Tur END AS SGL_TUR,
       btrim(M.Flg_Mat) AS Flg_Mat,
       CASE M.Flg_Apr WHEN 'A' THEN 'APROVADO' WHEN 'R' THEN 'REPROVADO' ELSE '' END AS AprRepr,
       M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur,
       (SELECT max(F.Pla_Pgto) FROM TbFF F WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu
           AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur) AS Pla_Pgto,
       (SELECT max(F.Pla_Pgto) FROM TbFF F WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu
           AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Cod_Bxa IS NOT NULL) AS MatPag,
       to_char(P.Dat_VigIni, 'DD/MM/YYYY') AS DataVigencia,
       (SELECT 'Na matrícula' || coalesce(string_agg(' ; ' || to_char(F.Dat_Ven, 'DD/MM/YYYY'), '' ORDER BY F.Pla_Pgto, F.Num_Par)
                                          FILTER (WHERE F.Dat_Ven IS NOT NULL), '')
          FROM TbFF F WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
           AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur HAVING count(*) > 0) AS Dat_Venctos,
       coalesce((SELECT greatest(F.Per_Des, 0) FROM TbFF F
                  WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                    AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Cod_Bxa IS NULL
                  ORDER BY F.Pla_Pgto, F.Num_Par LIMIT 1), 0) AS PerDes
  FROM TbMatricula M
  JOIN TbPacMat P ON P.Num_Per = M.Num_Per AND P.Cod_Cur = M.Cod_Cur AND P.Num_Niv = M.Num_Niv
                 AND P.Num_Tur = M.Num_Tur AND P.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Cod_Alu = :CodAlu AND P.Cod_Pac = :Pacote
 ORDER BY M.Num_Per, N.Ord_Seq)");

// Shown by both BtnIncluirClick and BtnExcluirClick when pacoteTemPaga answers true.
const QString kPacotePago =
    QStringLiteral("Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.");

// A row of a grid; the cell of column `valor` (the package instalment) aligned to the right.
void linhaDaGrade(QTableWidget* g, const QStringList& celulas, int valor)
{
    // Rows are appended at the end, which keeps a grid row number equal to the position of its
    // enrolment in membros_. The tooltip repeats the cell because the grids do not wrap words and
    // a long list of due dates may be cut.
    const int linha = g->rowCount();
    g->insertRow(linha);
    for (int c = 0; c < celulas.size(); ++c) {
        auto* item = new QTableWidgetItem(celulas.at(c));
        item->setToolTip(celulas.at(c));
        if (c == valor)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(linha, c, item);
    }
}

}  // namespace

TFrmOpePacMen::TFrmOpePacMen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOpePacMen"));
    setWindowTitle(QStringLiteral("OPERAR PACOTE DE MATRÍCULAS"));
    auto* layout = new QVBoxLayout(this);
    // This has to come first: it creates PanPacAlu, which the next line finds by its object name,
    // and GrbPacMat, which is placed right below it.
    montaAluno();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("PanPacAlu")));
    layout->addWidget(GrbPacMat, 1);

    GrbPacNiv = new QGroupBox(QStringLiteral("Matrículas contidas neste pacote: "), this);
    GrbPacNiv->setObjectName(QStringLiteral("GrbPacNiv"));
    GrbPacNiv->hide();
    auto* gradeNiv = new QVBoxLayout(GrbPacNiv);
    // Column 4, the due dates, takes the spare width, and the other columns fit their contents.
    // The group stays hidden unless showEvent finds Origem "CONTPM".
    DbgPacMatVrt = TFrmOpePacMenSel::Grade(GrbPacNiv, "DbgPacMatVrt",
                         {QStringLiteral("Pacote"), QStringLiteral("Período/Curso"), QStringLiteral("Nível/Turma"),
                          QStringLiteral("Valor c/ desc."), QStringLiteral("Vencimentos"),
                          QStringLiteral("Data Vigência mensalid.")},
                         4);
    gradeNiv->addWidget(DbgPacMatVrt);
    layout->addWidget(GrbPacNiv, 1);

    auto* PanBotoes = new QWidget(this);
    PanBotoes->setObjectName(QStringLiteral("PanBotoes"));
    auto* botoes = new QHBoxLayout(PanBotoes);
    BtnExcluir = Botao(PanBotoes, "BtnExcluir", QStringLiteral("&EXCLUIR MATRÍCULA DO PACOTE"),
                       QStringLiteral("Exclui do pacote a pré-matrícula/matrícula acima selecionada"));
    BtnNovo = Botao(PanBotoes, "BtnNovo", QStringLiteral("&NOVO PACOTE"), QStringLiteral("Montar um novo pacote de matrículas"));
    BtnIncluir = Botao(PanBotoes, "BtnIncluir", QStringLiteral("&INCLUIR MATRÍCULA NO PACOTE"),
                       QStringLiteral("Inclui no pacote uma pré-matrícula/matrícula"));
    botoes->addWidget(BtnExcluir);
    botoes->addWidget(BtnNovo);
    botoes->addWidget(BtnIncluir);
    layout->addWidget(PanBotoes);

    auto* valor = new QHBoxLayout;
    valor->addWidget(new QLabel(QStringLiteral("Valor da mensalidade do pacote (sem descontos)"), this));
    EdtVlrPacMen = CampoLeitura(this, "EdtVlrPacMen");
    valor->addWidget(EdtVlrPacMen);
    valor->addStretch();
    layout->addLayout(valor);
    auto* forma = new QLabel(QStringLiteral("Forma de cálculo: Soma do valor integral dos níveis de cada matrícula dividido pela "
                                            "quantidade total de parcelas das FFs contidas no pacote."),
                             this);
    forma->setWordWrap(true);
    layout->addWidget(forma);
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    resize(900, 420);

    connect(BtnNovo, &QPushButton::clicked, this, &TFrmOpePacMen::BtnNovoClick);
    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmOpePacMen::BtnIncluirClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmOpePacMen::BtnExcluirClick);
    // The signal activated comes only from a choice by the user. Code that moves the combo with
    // setCurrentIndex must therefore call CarregaMatriculasPacote itself, as the button handlers
    // do.
    connect(DkcPacotesAlu, &QComboBox::activated, this, &TFrmOpePacMen::CarregaMatriculasPacote);
}

// Builds the package and student panel and also the group with the member grid, but puts neither
// into the dialog's layout; the constructor does that. Object names matter here, since the
// constructor and showEvent look PanPacAlu up by name.
void TFrmOpePacMen::montaAluno()
{
    auto* PanPacAlu = new QWidget(this);
    PanPacAlu->setObjectName(QStringLiteral("PanPacAlu"));
    auto* painel = new QHBoxLayout(PanPacAlu);
    auto* pacote = new QVBoxLayout;
    pacote->addWidget(new QLabel(QStringLiteral("Pacote"), PanPacAlu));
    DkcPacotesAlu = new QComboBox(PanPacAlu);
    DkcPacotesAlu->setObjectName(QStringLiteral("DkcPacotesAlu"));
    DkcPacotesAlu->setMinimumContentsLength(36);
    pacote->addWidget(DkcPacotesAlu);
    pacote->addWidget(new QLabel(QStringLiteral("Um pacote deve possuir pelo menos duas matrículas."), PanPacAlu));
    painel->addLayout(pacote);
    auto* aluno = new QVBoxLayout;
    aluno->addWidget(new QLabel(QStringLiteral("Aluno"), PanPacAlu));
    auto* campos = new QHBoxLayout;
    EdtCodAlu = CampoLeitura(PanPacAlu, "EdtCodAlu");
    EdtCodAlu->setMaximumWidth(90);
    EdtNomAlu = CampoLeitura(PanPacAlu, "EdtNomAlu");
    campos->addWidget(EdtCodAlu);
    campos->addWidget(EdtNomAlu, 1);
    aluno->addLayout(campos);
    aluno->addStretch();
    painel->addLayout(aluno, 1);

    GrbPacMat = new QGroupBox(QStringLiteral("Matrículas contidas neste pacote : "), this);
    GrbPacMat->setObjectName(QStringLiteral("GrbPacMat"));
    auto* gradeMat = new QVBoxLayout(GrbPacMat);
    DbgPacMen = TFrmOpePacMenSel::Grade(GrbPacMat, "DbgPacMen",
                      {QStringLiteral("Período/Curso"), QStringLiteral("Nível/Turma"), QStringLiteral("Status"),
                       QStringLiteral("Apr/Repr"), QStringLiteral("Valor c/ desc."), QStringLiteral("Vencimentos"),
                       QStringLiteral("Data Vigência mensalid.")},
                      5);
    gradeMat->addWidget(DbgPacMen);
}

// Loads on the first show and not in the constructor, because Origem, CodAlu, NomAlu and the
// dynamic properties are set by the caller after construction.
void TFrmOpePacMen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (carregado_)
        return;
    carregado_ = true;
    // The simulation has no student to choose and nothing to change, so the combo, the buttons and
    // the normal grid are hidden. Returning here also leaves membros_ empty.
    if (Origem == QLatin1String("CONTPM")) {
        findChild<QWidget*>(QStringLiteral("PanPacAlu"))->hide();
        findChild<QWidget*>(QStringLiteral("PanBotoes"))->hide();
        GrbPacMat->hide();
        GrbPacNiv->show();
        carregaSimulacao();
        return;
    }
    // Opened by name (the enrolment bar, the financial record).
    if (property("CodAluno").isValid()) {
        // The dynamic properties win over the public fields. When "CodAluno" was not set, the
        // values the caller put into CodAlu and NomAlu stand.
        CodAlu = property("CodAluno").toInt();
        NomAlu = property("NomAluno").toString();
    }
    EdtCodAlu->setText(QString::number(CodAlu));
    EdtNomAlu->setText(NomAlu);
    ListaSoPacotes = 1;
    CarregaPacotes();
    CarregaMatriculasPacote();
}

// Gives 0 when nothing is selected. Package numbers start at 1 in the list query, so 0 can serve
// as "no package".
int TFrmOpePacMen::pacoteEscolhido() const
{
    return DkcPacotesAlu->currentIndex() < 0 ? 0 : DkcPacotesAlu->currentData().toInt();
}

// Fills the combo from kPacotes and selects the first row, which has the highest number. With
// ListaSoPacotes 0 and packages 1 and 2 on file, the list is 3 (new), 2, 1 and the new one is
// selected; for a student without packages the new one is number 1.
void TFrmOpePacMen::CarregaPacotes()
{
    DkcPacotesAlu->clear();
    try {
        db::Query q(conexao(), kPacotes);
        q.bind(QStringLiteral("CodAlu"), CodAlu).bind(QStringLiteral("NovoPacote"), ListaSoPacotes).exec();
        while (q.next())
            DkcPacotesAlu->addItem(q.value(1).asString(), q.value(0).asInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // With an empty list no row is selected and both buttons that need a package are off. BtnNovo
    // stays available, as it is the way to a first package.
    const bool tem = DkcPacotesAlu->count() > 0 && DkcPacotesAlu->itemData(0).toInt() > 0;
    DkcPacotesAlu->setCurrentIndex(tem ? 0 : -1);
    BtnIncluir->setEnabled(tem);
    BtnExcluir->setEnabled(tem);
    // The new package is offered for one load only. The next reload lists it just when it has rows
    // in TbPacMat.
    ListaSoPacotes = 1;
}

void TFrmOpePacMen::posicionaPacote(int codPac)
{
    // When the number is not in the list, the selection made by CarregaPacotes stays. This happens
    // when the first enrolment of a new package could not be written.
    const int i = DkcPacotesAlu->findData(codPac);
    if (i >= 0)
        DkcPacotesAlu->setCurrentIndex(i);
}

// Asks SpCalculaParcela for the instalment and takes the discount off in the same query, rounding
// the discount and not the result. With 333.33 and 7.5 percent the discount is 24.99975, rounded
// to 25.00, and 308.33 is returned. A non-zero Erro, no row or an exception gives nullopt. The
// parameter erro keeps the first message only, so a loop over many enrolments ends in one message
// for the user.
std::optional<db::Money> TFrmOpePacMen::parcelaComDesconto(const Membro& m, bool simulacao, const QString& perDes,
                                                          QString& erro)
{
    try {
        db::Query p(conexao(), QStringLiteral("SELECT s.Erro, s.VlrPar - round(s.VlrPar * CAST(:d AS numeric) * 0.01, 2) "
                                              "FROM dbo.SpCalculaParcela(:p, :c, :n, :t, :a, :pl, :tab) s"));
        // An empty discount has to become "0", since an empty string cannot be cast to numeric.
        p.bind("d", perDes.isEmpty() ? QStringLiteral("0") : perDes);
        const TDmOpePeriodo::ChaveMatricula& k = m.chave;
        p.bind("p", k.NumPer).bind("c", k.CodCur).bind("n", k.NumNiv).bind("t", k.NumTur).bind("a", k.CodAlu);
        // The last argument is 'S' for the simulation and NULL for enrolments on file.
        p.bind("pl", m.PlaPgto).bind("tab", simulacao ? QVariant(QStringLiteral("S")) : QVariant()).exec();
        if (p.first() && p.value(0).asInt() == 0)
            return p.value(1).asMoney();
        if (erro.isEmpty())
            erro = QStringLiteral("Valor das mensalidades não encontrado para este nível.");
    } catch (const std::exception& e) {
        if (erro.isEmpty())
            erro = erros::Mensagem(e);
    }
    return std::nullopt;
}

// Rebuilds the grid and membros_ for the package selected in the combo, pricing each enrolment
// with its own discount. Price failures are gathered in erro and shown once at the end; a failed
// query is shown at once and ends the load without the package's instalment.
void TFrmOpePacMen::CarregaMatriculasPacote()
{
    membros_.clear();
    DbgPacMen->setRowCount(0);
    EdtVlrPacMen->clear();
    QString erro;
    try {
        ui::WaitCursor espera;
        db::Query q(conexao(), kMembros);
        q.bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV).bind(QStringLiteral("CodAlu"), CodAlu);
        // No package chosen is bound as NULL. The comparison with Cod_Pac then matches no row and
        // the grid stays empty.
        q.bind(QStringLiteral("Pacote"), pacoteEscolhido() > 0 ? QVariant(pacoteEscolhido()) : QVariant()).exec();
        while (q.next()) {
            // The numbers are positions in the select list of kMembros: 4 to 7 form the key, 8 is
            // Pla_Pgto and 12 is PerDes. A column added in the middle of that query shifts them.
            const Membro m{{q.value(4).asString().trimmed(), q.value(5).asInt(), q.value(6).asInt(), q.value(7).asInt(), CodAlu},
                           q.value(8).asInt(),
                           q.value(12).asString()};
            const std::optional<db::Money> valor = parcelaComDesconto(m, false, m.PerDes, erro);
            // The member is kept even when its price failed and its value cell stays blank.
            // Skipping it would put membros_ out of step with the grid rows, and BtnExcluirClick
            // would remove another enrolment.
            membros_.append(m);
            linhaDaGrade(DbgPacMen, {q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                     q.value(3).asString(), valor ? FormataMoeda(*valor) : QString(), q.value(11).asString(),
                                     q.value(10).asString()},
                        4);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (!membros_.isEmpty()) {
        ui::WaitCursor espera;
        // Gives BtnExcluirClick a current row without the user having to click one first.
        DbgPacMen->selectRow(0);
        CalculaMensalidadePacote(erro);
    }
    if (!erro.isEmpty())
        ui::Prompts::error(erro);
}

// Prices the first member with an empty discount, that is at 0 percent, and shows this as the
// value of the whole package. The caller must make sure that membros_ is not empty, because
// first() needs an element.
void TFrmOpePacMen::CalculaMensalidadePacote(QString& erro)
{
    const std::optional<db::Money> valor = parcelaComDesconto(membros_.first(), false, {}, erro);
    EdtVlrPacMen->setText(valor ? FormataMoeda(*valor) : QString());
}

// The answer comes from the server at each click and not from the loaded rows, so a payment made
// while the dialog was open is noticed. Database errors pass through to the caller, and both
// callers show them and stop.
bool TFrmOpePacMen::pacoteTemPaga()
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.FnPacoteTemPaga(:a, :p)"));
    q.bind("a", CodAlu).bind("p", pacoteEscolhido()).exec();
    return q.first() && q.value(0).variant().toBool();
}

// Writes nothing. It only offers the next free number, and the package comes into being when
// BtnIncluirClick sends its first enrolment. The switch must be cleared before CarregaPacotes,
// which reads it and sets it back to 1.
void TFrmOpePacMen::BtnNovoClick()
{
    ListaSoPacotes = 0;
    CarregaPacotes();
    CarregaMatriculasPacote();
}

void TFrmOpePacMen::BtnIncluirClick()
{
    // The number is read before anything else because CarregaPacotes further down clears the combo
    // and selects its first row.
    const int pacote = pacoteEscolhido();
    try {
        if (pacoteTemPaga()) {
            ui::Prompts::error(kPacotePago);
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    TFrmOpePacMenSel selecao(CodAlu, this);
    if (ui::runModal(selecao) != QDialog::Accepted || !selecao.Selecionou)
        return;
    // This is a reference into selecao, valid because the dialog object lives until the end of the
    // method.
    const TFrmOpePacMenSel::Escolha& e = selecao.Escolhida;
    try {
        ui::WaitCursor espera;
        db::Query q(conexao(), QStringLiteral("SELECT dbo.SpInsPacMat(:pac, :p, :c, :n, :t, :a, :g, :v, NULL)"));
        const TDmOpePeriodo::ChaveMatricula& k = e.chave;
        q.bind("pac", pacote).bind("p", k.NumPer).bind("c", k.CodCur).bind("n", k.NumNiv).bind("t", k.NumTur);
        q.bind("a", k.CodAlu).bind("g", e.Grupo).bind("v", e.DatVig).exec();
    } catch (const std::exception& erro) {
        // There is no return here: after a refusal the lists are loaded again too, and the user
        // sees the package as the database has it.
        erros::Mostra(erro);
    }
    // A new package is listed now as an existing one.
    CarregaPacotes();
    posicionaPacote(pacote);
    CarregaMatriculasPacote();
}

void TFrmOpePacMen::BtnExcluirClick()
{
    const int pacote = pacoteEscolhido();
    const int linha = DbgPacMen->currentRow();
    try {
        if (pacoteTemPaga()) {
            ui::Prompts::error(kPacotePago);
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Covers an empty package and a grid without a current row, since the row number is used as an
    // index into membros_ below.
    if (linha < 0 || linha >= membros_.size())
        return;
    // The size is taken before the exclusion because it decides both the question asked and, after
    // the reload, which package is selected.
    const int antes = int(membros_.size());
    if (!ui::Prompts::confirm(antes == 2 ? QStringLiteral("Há duas matrículas no pacote, caso uma delas seja excluída o pacote "
                                                          "também será excluído. Deseja excluir a matrícula assim mesmo ?")
                                         : QStringLiteral("Confirma a exclusão da matrícula neste pacote ?")))
        return;
    // The member is passed by reference out of membros_, so the list may be reloaded only after
    // this call.
    excluiDoPacote(membros_.at(linha), pacote);
    CarregaPacotes();
    // From three enrolments on, at least two remain and the same package is selected again. From
    // two, the package goes as a whole, as the question warned, and the first one listed stays
    // selected.
    if (antes > 2)
        posicionaPacote(pacote);
    CarregaMatriculasPacote();
}

// Shows a database error itself and reports nothing back, so the callers carry on in either case:
// BtnExcluirClick reloads the lists and done closes the dialog.
void TFrmOpePacMen::excluiDoPacote(const Membro& m, int pacote)
{
    try {
        ui::WaitCursor espera;
        const TDmOpePeriodo::ChaveMatricula& k = m.chave;
        db::Query q(conexao(), QStringLiteral("SELECT dbo.SpDelPacMat(:pac, :p, :c, :n, :t, :a, NULL)"));
        q.bind("pac", pacote).bind("p", k.NumPer).bind("c", k.CodCur).bind("n", k.NumNiv).bind("t", k.NumTur);
        q.bind("a", k.CodAlu).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// QDialog sends accept, reject and the closing of the window through done, so the rule of two
// enrolments is checked here for every way out. Answering no returns without calling the base
// class, and the dialog stays open. An empty new package closes without a question, as nothing was
// written for it.
void TFrmOpePacMen::done(int resultado)
{
    if (Origem != QLatin1String("CONTPM") && membros_.size() == 1) {
        if (!ui::Prompts::confirm(QStringLiteral("Há somente uma matrícula no pacote. Um pacote deve possuir pelo menos duas "
                                                 "matrículas. Portanto, ao fechar esta tela este pacote será eliminado. "
                                                 "Deseja realmente fechar esta janela ?")))
            return;
        excluiDoPacote(membros_.first(), pacoteEscolhido());
        membros_.clear();
    }
    QDialog::done(resultado);
}

// Lists the rows of QryPacMatVrt, pricing each with the simulation flag and no discount. Like the
// normal load, it collects price failures and shows only the first one.
void TFrmOpePacMen::carregaSimulacao()
{
    ui::WaitCursor espera;
    DbgPacMatVrt->setRowCount(0);
    EdtVlrPacMen->clear();
    QString erro;
    try {
        db::QueryDataSet* q = TDmOpePeriodo::QryPacMatVrt(this);
        q->open();
        for (q->first(); !q->isEmpty() && !q->eof(); q->next()) {
            const Membro m{{q->text(QStringLiteral("Num_Per")), q->value(QStringLiteral("Cod_Cur")).toInt(),
                            q->value(QStringLiteral("Num_Niv")).toInt(), q->value(QStringLiteral("Num_Tur")).toInt(),
                            q->value(QStringLiteral("Cod_Alu")).toInt()},
                           q->value(QStringLiteral("Pla_Pgto")).toInt(),
                           {}};
            const std::optional<db::Money> parcela = parcelaComDesconto(m, true, {}, erro);
            // The first level's instalment stands for the package. The test relies on running
            // before linhaDaGrade: once the first row is in the grid, the count is no longer 0.
            if (DbgPacMatVrt->rowCount() == 0)
                EdtVlrPacMen->setText(parcela ? FormataMoeda(*parcela) : QString());
            linhaDaGrade(DbgPacMatVrt, {q->text(QStringLiteral("Cod_Pac")), q->text(QStringLiteral("Periodo")),
                                        q->text(QStringLiteral("SGL_TUR")), parcela ? FormataMoeda(*parcela) : QString(),
                                        q->text(QStringLiteral("Dat_Venctos")),
                                        q->value(QStringLiteral("Dat_VigIni")).toDate().toString(QStringLiteral("dd/MM/yyyy"))},
                        3);
        }
        q->close();
        // The data set is created for this one pass and released here, after its last row was
        // read.
        delete q;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    if (!erro.isEmpty())
        ui::Prompts::error(erro);
}

// Lets other screens open this one by name; the student then arrives through the dynamic
// properties read in showEvent.
REGISTER_SCREEN("TFrmOpePacMen", OpenMode::Modal, TFrmOpePacMen)
