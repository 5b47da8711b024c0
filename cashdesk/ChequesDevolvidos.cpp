/*
 * Works through the returned cheques of the current cash bulletin: lists them, settles the
 * selected one, takes cheques back from another bulletin, registers one that is not on file and
 * prints a letter to the payer. The main dialog turns its selected row into a JSON key and passes
 * it to a database function or to a further dialog, then reads the list again after each change.
 * The further dialogs make their own database call and stay open when it fails, so that the
 * entries can be corrected. They all take the bulletin number from the cash data module at the
 * moment of the call. Database errors are caught in the method that made the call and shown to the
 * operator.
 */
#include "cashdesk/ChequesDevolvidos.h"

#include "cashdesk/GradeCheques.h"
#include "cashdesk/Telas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Read again at each use, so a call works on the bulletin that is current at that moment. A
// negative number counts as no bulletin in Selecionado.
int bcxAtual() { return TdmCaixa::instance().NumBcxAtual; }
// Gives JSON as text, because the statements bind it as a string and cast it to jsonb themselves.
QString json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// The returned cheques of a bulletin with the payer's name.
const char* const wwQryChqDev = R"(
SELECT C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Vlr_Chq, C.Dat_Cri::date AS Dat_Cri, NULLIF(C.Cod_Alu, 0) AS Cod_Alu,
       coalesce(A.Nom_Alu, C.Nom_Alu) AS Nom_Alu
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = NULLIF(C.Cod_Alu, 0)
 WHERE C.Sgl_Uni = :SGLUNI AND C.Num_BCX = :NUMBCX AND C.Flg_Tip = 'D'
 ORDER BY C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)";

}  // namespace

TfrmOpeChqDev::TfrmOpeChqDev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpeChqDev"));
    setWindowTitle(QStringLiteral("OPERAR CHEQUES DEVOLVIDOS"));
    resize(900, 460);
    auto* layout = new QVBoxLayout(this);
    // The query is only prepared here; Lista binds its parameters and opens it. It turns a student
    // code of 0 into NULL, so the join finds no student and the name falls back to the one stored
    // on the cheque.
    cheques_ = new db::QueryDataSet(App::instance().DtbRADEZE(), wwQryChqDev, this);
    // The model reads through the data set, which must therefore exist first. Both belong to the
    // dialog and go with it.
    modelo_ = new db::DataSetModel(*cheques_,
                                   {{"Num_Banco", QStringLiteral("Banco")},
                                    {"Num_Agc", QStringLiteral("Agência")},
                                    {"Num_Cnt", QStringLiteral("Conta")},
                                    {"Num_Chq", QStringLiteral("No. Cheque")},
                                    {"Vlr_Chq", QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter, false,
                                     [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }},
                                    {"Dat_Cri", QStringLiteral("Data de~Cadastramento"), Qt::AlignCenter, false,
                                     [](const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }},
                                    {"Nom_Alu", QStringLiteral("Nome do Aluno")}},
                                   this);
    DbgChqDev = CriaGrade(this, QStringLiteral("DbgChqDev"), modelo_);
    layout->addWidget(DbgChqDev, 1);
    auto* painel = new QGridLayout;
    PanReapresentar = Botao(this, "PanReapresentar", QStringLiteral("REAPRESENTAR CHEQUE DEVOLVIDO"));
    PanReceber = Botao(this, "PanReceber", QStringLiteral("RECEBER DA DG/BANCO CHEQUES DEVOLVIDOS"));
    PanTrocaDin = Botao(this, "PanTrocaDin", QStringLiteral("TROCAR CHEQUE DEVOLVIDO POR DINHEIRO"));
    PanTrocaChq = Botao(this, "PanTrocaChq", QStringLiteral("TROCAR CHEQUE DEVOLVIDO POR NOVO CHEQUE"));
    PanBaixa = Botao(this, "PanBaixa", QStringLiteral("BAIXAR CHEQUE INCOBRÁVEL"));
    PanCarta = Botao(this, "PanCarta", QStringLiteral("IMPRIMIR CARTA - COMUNICAÇÃO DE CHEQUE DEVOLVIDO"));
    const QList<QPushButton*> botoes{PanReapresentar, PanReceber, PanTrocaDin, PanTrocaChq, PanBaixa, PanCarta};
    // Fills two columns row by row: button 3 lands in row 1, column 1. The order of the list above
    // is thus the order on screen.
    for (int i = 0; i < botoes.size(); ++i)
        painel->addWidget(botoes.at(i), i / 2, i % 2);
    layout->addLayout(painel);
    connect(PanReapresentar, &QPushButton::clicked, this, &TfrmOpeChqDev::Reapresenta);
    connect(PanReceber, &QPushButton::clicked, this, [this] {
        TfrmConChqDevBcx busca(this);
        ui::runModal(busca);
        // Read again however the search ended, since its result is not looked at and cheques may
        // have been received or registered there.
        Lista();
    });
    connect(PanTrocaDin, &QPushButton::clicked, this, &TfrmOpeChqDev::TrocaDinheiro);
    connect(PanTrocaChq, &QPushButton::clicked, this, &TfrmOpeChqDev::TrocaCheque);
    connect(PanBaixa, &QPushButton::clicked, this, &TfrmOpeChqDev::Baixa);
    connect(PanCarta, &QPushButton::clicked, this, &TfrmOpeChqDev::Carta);
    // Must come after the grid, the model and the data set are made, as Lista uses all three.
    Lista();
}

// Reads the bulletin's cheques again from the database. The data set is closed first so that it
// opens with the parameters bound now, and a failure is shown here, so callers need no handling of
// their own.
void TfrmOpeChqDev::Lista()
{
    try {
        cheques_->close();
        cheques_->bind(QStringLiteral("SGLUNI"), filial()).bind(QStringLiteral("NUMBCX"), bcxAtual());
        cheques_->open();
        // Each reload puts the selection back on the first row, not on the cheque that was worked
        // on before.
        DbgChqDev->setCurrentIndex(modelo_->index(0, 0));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Builds the key from the grid's current row and, as a side effect, leaves the data set standing
// on that row. Callers rely on this when they read Vlr_Chq, Cod_Alu or Nom_Alu straight
// afterwards, so call it before those reads and do not reload in between.
QJsonObject TfrmOpeChqDev::Selecionado() const
{
    const QModelIndex atual = DbgChqDev->currentIndex();
    // No open bulletin, no current row and a row the data set cannot reach all give an empty key,
    // on which the actions quietly do nothing.
    if (bcxAtual() < 0 || !atual.isValid() || !modelo_->moveTo(atual.row()))
        return {};
    // These four names are read back by the letter and by the swap dialog, and they go to the
    // database functions unchanged, so a rename must be made in all those places.
    return {{"banco", cheques_->value(QStringLiteral("Num_Banco")).toString()},
            {"agencia", cheques_->value(QStringLiteral("Num_Agc")).toString()},
            {"conta", cheques_->value(QStringLiteral("Num_Cnt")).toString()},
            {"cheque", cheques_->value(QStringLiteral("Num_Chq")).toString()}};
}

// Runs one statement on one cheque. The text passed in must use the parameters :SGLUNI, :NUMBCX
// and :CHAVE, as exactly these are bound. True means that no exception came back; what the
// function itself returns is not read.
bool TfrmOpeChqDev::Executa(const QString& sql, const QJsonObject& chave)
{
    try {
        db::Query q(App::instance().DtbRADEZE(), sql);
        q.bind("SGLUNI", filial()).bind("NUMBCX", bcxAtual()).bind("CHAVE", json(chave)).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // The list is read again after a failure too, so that a cheque changed elsewhere shows its
        // present state before the operator tries again.
        Lista();
        return false;
    }
    Lista();
    return true;
}

void TfrmOpeChqDev::Reapresenta()
{
    // The key is taken before the question is asked, so the call acts on the cheque that was
    // selected when the button was pressed.
    const QJsonObject chave = Selecionado();
    if (!chave.isEmpty() && ui::Prompts::confirm(QStringLiteral("Confirma reapresentação do cheque selecionado ?")))
        Executa("SELECT SpReapresentaChq(:SGLUNI, :NUMBCX, CAST(:CHAVE AS jsonb))", chave);
}

void TfrmOpeChqDev::TrocaDinheiro()
{
    const QJsonObject chave = Selecionado();
    // An empty key ends the condition here, so the question is never put without a cheque to act
    // on.
    if (!chave.isEmpty()
        && ui::Prompts::confirm(QStringLiteral("Confirma troca do cheque selecionado por dinheiro ? Atenção. ao confirmar esta "
                                               "operação, o cheque será eliminado do cadastro de cheques devolvidos. ")))
        Executa("SELECT SpTrocaChqDin(:SGLUNI, :NUMBCX, CAST(:CHAVE AS jsonb))", chave);
}

void TfrmOpeChqDev::TrocaCheque()
{
    const QJsonObject chave = Selecionado();
    if (chave.isEmpty())
        return;
    // The amount comes from the data set while it still stands on the selected row. The dialog
    // gets its own copy of it to compare with the new cheque.
    TFrmTrocaChq troca(this, chave, db::Money::fromVariant(cheques_->value(QStringLiteral("Vlr_Chq"))));
    ui::runModal(troca);
    // Runs after a cancelled swap as well, because the dialog's result is not looked at.
    Lista();
}

// Writes the cheque off as uncollectable in a fixed order: student check, question, database call,
// reminders.
void TfrmOpeChqDev::Baixa()
{
    const QJsonObject chave = Selecionado();
    if (chave.isEmpty())
        return;
    // Cod_Alu is null here when the cheque holds no student code or holds 0. The check stands
    // before the question so that the operator is not asked to confirm something that will be
    // refused.
    if (cheques_->value(QStringLiteral("Cod_Alu")).isNull()) {
        ui::Prompts::error(QStringLiteral("Não poderá ser lançado o débito, pois este cheque pertence a um aluno de outra filial."));
        return;
    }
    // The second half runs only after a yes. A refusal or a failed call both leave here, so the
    // reminders below appear only once the write-off went through.
    if (!ui::Prompts::confirm(QStringLiteral("Confirma baixa do cheque incobrável ?"))
        || !Executa("SELECT SpBaixaChqDev(:SGLUNI, :NUMBCX, CAST(:CHAVE AS jsonb))", chave))
        return;
    // These are reminders of steps left to the operator; this method does no more than show them.
    ui::Prompts::information(QStringLiteral("Lance o débito para o aluno."));
    ui::Prompts::information(QStringLiteral("Remeter cheque incobrável à Divisão Financeira."));
}

void TfrmOpeChqDev::Carta()
{
    const QJsonObject chave = Selecionado();
    if (chave.isEmpty())
        return;
    // Covers both the building of the letter, which queries the database, and its printing.
    try {
        // A null student code becomes 0 through toInt, which Monta takes as no student and prints
        // without an address.
        report::printWithDialog(TFrmImCrt9AR::Monta(cheques_->value(QStringLiteral("Cod_Alu")).toInt(),
                                                    cheques_->value(QStringLiteral("Nom_Alu")).toString(),
                                                    chave.value("cheque").toString(), chave.value("banco").toString(),
                                                    db::Money::fromVariant(cheques_->value(QStringLiteral("Vlr_Chq")))),
                                this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// The search by bulletin.

TfrmConChqDevBcx::TfrmConChqDevBcx(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConChqDevBcx"));
    setWindowTitle(QStringLiteral("PESQUISAR CHEQUES DEVOLVIDOS POR BCX"));
    resize(820, 440);
    auto* layout = new QVBoxLayout(this);
    auto* busca = new QHBoxLayout;
    EdtNumBCX = CampoTexto(this, "EdtNumBCX", 5, false);
    BtnMostrar = Botao(this, "BtnMostrar", QStringLiteral("&MOSTRAR CHEQUES DO BCX"));
    busca->addWidget(new QLabel(QStringLiteral("Nº BCX"), this));
    busca->addWidget(EdtNumBCX);
    busca->addWidget(BtnMostrar);
    busca->addStretch();
    layout->addLayout(busca);
    DbgCheques = new GradeCheques(this, QStringLiteral("DbgCheques"), QString(),
                                  {{"Num_Banco", QStringLiteral("Banco")},
                                   {"Num_Agc", QStringLiteral("Agência")},
                                   {"Num_Cnt", QStringLiteral("Conta")},
                                   {"Num_Chq", QStringLiteral("Nº Cheque")},
                                   {"Vlr_Chq", QStringLiteral("Valor"), GradeCheques::Tipo::Valor},
                                   {"Dat_Cri", QStringLiteral("Data de~Cadastramento"), GradeCheques::Tipo::Data},
                                   {"Nom_Alu", QStringLiteral("Nome do Aluno")}});
    layout->addWidget(DbgCheques, 1);
    auto* acoes = new QHBoxLayout;
    BtnConfirma = Botao(this, "BtnConfirma", QStringLiteral("CON&FIRMAR RECEBIMENTO DOS CHEQUES SELECIONADOS"));
    BtnConsultar = Botao(this, "BtnConsultar", QStringLiteral("CONSULTAR C&HEQUES"));
    BtnIncluir = Botao(this, "BtnIncluir", QStringLiteral("&INCLUIR CHEQUE NÃO CADASTRADO"));
    for (QPushButton* b : {BtnConfirma, BtnConsultar, BtnIncluir})
        acoes->addWidget(b);
    layout->addLayout(acoes);
    // Nothing is ticked yet. From here on the button follows the grid's signal and is enabled
    // while at least one row is ticked.
    BtnConfirma->setEnabled(false);
    connect(BtnMostrar, &QPushButton::clicked, this, &TfrmConChqDevBcx::Mostra);
    connect(DbgCheques, &GradeCheques::marcacaoMudou, this, [this] { BtnConfirma->setEnabled(!DbgCheques->NenhumaMarcada()); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TfrmConChqDevBcx::Confirma);
    connect(BtnConsultar, &QPushButton::clicked, this, [this] { AbreTelaModal(QStringLiteral("MitConChq"), this); });
    // Once the registration dialog ends, whichever way, this search closes too, and the main
    // dialog then reads its list again.
    connect(BtnIncluir, &QPushButton::clicked, this, [this] {
        TFrmCadChqDev cadastro(this);
        ui::runModal(cadastro);
        accept();
    });
}

// Checks the typed bulletin in steps, from readable number to existing to no longer open, and only
// then loads its cheques.
void TfrmConChqDevBcx::Mostra()
{
    // The old rows go first, so that an empty, unreadable or refused number never leaves another
    // bulletin's cheques on show.
    DbgCheques->setRowCount(0);
    const QString texto = EdtNumBCX->text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int numBcx = texto.toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Número do BCX inválido !"));
        return;
    }
    try {
        db::Query b(App::instance().DtbRADEZE(), "SELECT Flg_Sta FROM TbBCX WHERE Sgl_Uni = :SGLUNI AND Num_BCX = :NUMBCX");
        b.bind("SGLUNI", filial()).bind("NUMBCX", numBcx).exec();
        // Kept in a variable because it serves twice: the status is read only when a row was
        // found, and the message depends on which of the two checks failed.
        const bool existe = b.first();
        if (!existe || b.value(0).asString() == "A") {
            ui::Prompts::error(existe ? QStringLiteral("Este BCX ainda está aberto") : QStringLiteral("Este BCX não existe !"));
            // A refused number is wiped, unlike an unreadable one, which stays for correction.
            EdtNumBCX->clear();
            return;
        }
        // Cheques already marked 'D' are left out, so one that is already returned cannot be
        // ticked again. As usual in SQL, a row whose Flg_Tip is NULL fails the comparison as well.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Vlr_Chq, C.Dat_Cri::date AS Dat_Cri,
       coalesce(A.Nom_Alu, C.Nom_Alu) AS Nom_Alu
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = NULLIF(C.Cod_Alu, 0)
 WHERE C.Sgl_Uni = :SGLUNI AND C.Num_BCX = :NUMBCX AND C.Flg_Tip <> 'D'
 ORDER BY C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)");
        q.bind("SGLUNI", filial()).bind("NUMBCX", numBcx).exec();
        DbgCheques->Carrega(q);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TfrmConChqDevBcx::Confirma()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma recebimento dos cheques selecionados ?")))
        return;
    // Two bulletins take part: ORIGEM is the one typed in the search, NUMBCX the current one of
    // the cash module.
    const int origem = EdtNumBCX->text().trimmed().toInt();
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpRecebeChqDev(:SGLUNI, :NUMBCX, :ORIGEM, CAST(:CHEQUES AS jsonb))");
        q.bind("SGLUNI", filial()).bind("NUMBCX", bcxAtual()).bind("ORIGEM", origem);
        // All ticked cheques travel in one JSON value and one statement, not in a call for each
        // cheque.
        q.bind("CHEQUES", DbgCheques->ChavesDoBcx(origem)).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // Leaves the dialog open with its ticks, so the operator can try again.
        return;
    }
    accept();
}

// The register of a cheque not on file.

TFrmCadChqDev::TFrmCadChqDev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadChqDev"));
    setWindowTitle(QStringLiteral("CADASTRO DE CHEQUES DEVOLVIDOS"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtBanco = CampoTexto(this, "EdtBanco", 4, true);
    EdtAgencia = CampoTexto(this, "EdtAgencia", 6, false);
    EdtConta = CampoTexto(this, "EdtConta", 15, false);
    EdtCheque = CampoTexto(this, "EdtCheque", 15, false);
    EdtCodAlu = CampoTexto(this, "EdtCodAlu", 9, false);
    EdtNome = CampoTexto(this, "EdtNome", 50, true);
    EdtValor = CampoTexto(this, "EdtValor", 15, false);
    form->addRow(QStringLiteral("Banco"), EdtBanco);
    form->addRow(QStringLiteral("Agência"), EdtAgencia);
    form->addRow(QStringLiteral("Nº da Conta"), EdtConta);
    form->addRow(QStringLiteral("Nº do Cheque"), EdtCheque);
    auto* aluno = new QHBoxLayout;
    aluno->addWidget(EdtCodAlu);
    BtnPesquisarAluno = Botao(this, "BtnPesquisarAluno", QStringLiteral("&PESQUISAR ALUNO"));
    aluno->addWidget(BtnPesquisarAluno);
    form->addRow(QStringLiteral("Cód. do aluno"), aluno);
    form->addRow(QStringLiteral("Nome completo"), EdtNome);
    form->addRow(QStringLiteral("Valor "), EdtValor);
    layout->addLayout(form);
    // The bar's builder sets both button pointers by reference, so it must run before BtnGravar is
    // connected below. The cancel button is not needed again here.
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&GRAVAR"), BtnGravar, cancela, QStringLiteral("BtnGravar")));
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmCadChqDev::Grava);
    connect(EdtCodAlu, &QLineEdit::editingFinished, this, &TFrmCadChqDev::SaiCodigo);
    // The name can be typed only while the code is blank; with a code it comes from the student
    // register. This also reacts to setText, so a code filled in by the search locks the name as
    // well.
    connect(EdtCodAlu, &QLineEdit::textChanged, this, [this](const QString& t) { EdtNome->setEnabled(t.trimmed().isEmpty()); });
    connect(BtnPesquisarAluno, &QPushButton::clicked, this, [this] {
        TFrmConAlu pesquisa(this);
        // The search must give at least two values, the code at 0 and the name at 1. Otherwise
        // both fields stay as they were.
        if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2)
            return;
        EdtCodAlu->setText(pesquisa.ObjTelaAlu.Valores.at(0));
        // Set directly because setText does not raise editingFinished, so SaiCodigo does not run
        // to look the name up.
        EdtNome->setText(pesquisa.ObjTelaAlu.Valores.at(1));
    });
    EdtBanco->setFocus();
}

// Runs when the code field is left or Enter is pressed in it, and fills the name from the student
// register.
void TFrmCadChqDev::SaiCodigo()
{
    const QString texto = EdtCodAlu->text().trimmed();
    // A blank code is allowed and leaves the name alone, so a payer who is no student can be
    // entered by name.
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int codAlu = texto.toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Código do aluno inválido !"));
        return;
    }
    try {
        // Looked up by code alone, with no condition on the branch.
        db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU");
        q.bind("COD_ALU", codAlu).exec();
        if (!q.first()) {
            ui::Prompts::error(QStringLiteral("Aluno Não cadastrado !"));
            // Clears the name so that one belonging to an earlier code does not stay beside an
            // unknown code.
            EdtNome->clear();
            EdtCodAlu->setFocus();
            return;
        }
        EdtNome->setText(q.value(0).asString());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmCadChqDev::Grava()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma inclusão do cheque devolvido neste BCX ?")))
        return;
    // The order decides which gap is reported first. The student's code and name are not in the
    // list, so a cheque can be recorded without either.
    const QList<std::pair<QLineEdit*, QString>> obrigatorios{{EdtBanco, QStringLiteral("Banco")},
                                                             {EdtAgencia, QStringLiteral("Agência")},
                                                             {EdtConta, QStringLiteral("Nº da Conta")},
                                                             {EdtCheque, QStringLiteral("Nº do Cheque")},
                                                             {EdtValor, QStringLiteral("Valor")}};
    // Stops at the first blank field and puts the cursor there, so several gaps are reported one
    // press at a time.
    for (const auto& [campo, nome] : obrigatorios)
        if (campo->text().trimmed().isEmpty()) {
            ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido : \n\r") + nome);
            campo->setFocus();
            return;
        }
    // A blank was already refused above, so an empty result here means text that cannot be read as
    // an amount.
    const std::optional<db::Money> valor = LeValor(EdtValor->text());
    if (!valor) {
        ui::Prompts::error(QStringLiteral("Valor do cheque inválido."));
        return;
    }
    const QString codigo = EdtCodAlu->text().trimmed();
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT SpCadChqDev(:SGLUNI, :NUMBCX, :BANCO, :AGC, :CNT, :CHQ, :CODALU, :NOMALU, :VALOR)");
        q.bind("SGLUNI", filial()).bind("NUMBCX", bcxAtual()).bind("BANCO", EdtBanco->text().trimmed());
        q.bind("AGC", EdtAgencia->text().trimmed()).bind("CNT", EdtConta->text().trimmed()).bind("CHQ", EdtCheque->text().trimmed());
        // A blank code goes to the database as NULL rather than 0, and a blank name below is
        // treated the same way.
        q.bind("CODALU", codigo.isEmpty() ? QVariant() : QVariant(codigo.toInt()));
        q.bind("NOMALU", EdtNome->text().trimmed().isEmpty() ? QVariant() : QVariant(EdtNome->text().trimmed()));
        q.bind("VALOR", *valor).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}

// The swap for a new cheque.

TFrmTrocaChq::TFrmTrocaChq(QWidget* parent, const QJsonObject& chave, db::Money valor)
    : QDialog(parent), chave_(chave), valor_(valor)
{
    setObjectName(QStringLiteral("FrmTrocaChq"));
    setWindowTitle(QStringLiteral("TROCAR CHEQUE DEVOLVIDO POR NOVO CHEQUE"));
    auto* layout = new QVBoxLayout(this);
    auto* antigo = new QGroupBox(QStringLiteral("Dados do cheque devolvido a ser trocado"), this);
    auto* a = new QFormLayout(antigo);
    // The old cheque is shown from the key and the amount handed in, without another query. Its
    // fields are disabled because they only identify what is being replaced.
    const QList<std::pair<QString, QString>> dados{{QStringLiteral("Banco"), chave.value("banco").toString()},
                                                   {QStringLiteral("Agência"), chave.value("agencia").toString()},
                                                   {QStringLiteral("Conta"), chave.value("conta").toString()},
                                                   {QStringLiteral("Cheque"), chave.value("cheque").toString()},
                                                   {QStringLiteral("Valor"), FormataMoeda(valor)}};
    for (const auto& [rotulo, texto] : dados) {
        auto* e = new QLineEdit(texto, antigo);
        e->setEnabled(false);
        a->addRow(rotulo, e);
    }
    layout->addWidget(antigo);
    auto* novo = new QGroupBox(QStringLiteral("Dados do novo cheque"), this);
    auto* n = new QFormLayout(novo);
    EdtBanco = CampoTexto(novo, "EdtBanco", 4, true);
    EdtAgencia = CampoTexto(novo, "EdtAgencia", 6, false);
    EdtConta = CampoTexto(novo, "EdtConta", 15, false);
    EdtCheque = CampoTexto(novo, "EdtCheque", 15, false);
    EdtValor = CampoTexto(novo, "EdtValor", 15, false);
    // Starts with the old cheque's amount, since Confirma accepts no other.
    EdtValor->setText(FormataValor(valor));
    CbxTipChq = new QComboBox(novo);
    CbxTipChq->setObjectName(QStringLiteral("CbxTipChq"));
    CbxTipChq->addItems({QStringLiteral("NORMAL"), QStringLiteral("PRÉ-DATADO")});
    // No type is chosen beforehand. Habilita keeps the confirm button disabled until the operator
    // picks one.
    CbxTipChq->setCurrentIndex(-1);
    EdtDatDep = new CampoData(novo);
    EdtDatDep->setObjectName(QStringLiteral("EdtDatDep"));
    n->addRow(QStringLiteral("Banco"), EdtBanco);
    n->addRow(QStringLiteral("Agência"), EdtAgencia);
    n->addRow(QStringLiteral("Conta"), EdtConta);
    n->addRow(QStringLiteral("Cheque"), EdtCheque);
    n->addRow(QStringLiteral("Valor"), EdtValor);
    n->addRow(QStringLiteral("Tipo"), CbxTipChq);
    n->addRow(QStringLiteral("Data p/ depósito"), EdtDatDep);
    layout->addWidget(novo);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR TROCA DO CHEQUE"), BtnConfirma, cancela,
                                           QStringLiteral("BtnConfirma")));
    // The cast gives the list a single pointer type. Every field that counts towards completeness
    // must be connected here, or the button would not follow its changes.
    for (QLineEdit* e : {EdtBanco, EdtAgencia, EdtConta, EdtCheque, EdtValor, static_cast<QLineEdit*>(EdtDatDep)})
        connect(e, &QLineEdit::textChanged, this, &TFrmTrocaChq::Habilita);
    connect(CbxTipChq, &QComboBox::currentIndexChanged, this, &TFrmTrocaChq::Habilita);
    // The message waits until the field is left; while typing, an unreadable amount only disables
    // the button.
    connect(EdtValor, &QLineEdit::editingFinished, this, [this] {
        if (!LeValor(EdtValor->text()))
            ui::Prompts::error(QStringLiteral("Valor do cheque inválido !"));
    });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmTrocaChq::Confirma);
    // Sets the starting state, with the deposit date hidden and the button disabled, since no
    // signal has fired yet.
    Habilita();
}

// Recomputes the whole state from the fields on each change and keeps no flags, so the order in
// which they are filled does not matter.
void TFrmTrocaChq::Habilita()
{
    // Index 1 is PRÉ-DATADO by the order of addItems, and Confirma relies on the same position.
    const bool pre = CbxTipChq->currentIndex() == 1;
    EdtDatDep->setVisible(pre);
    // The date counts only for a post-dated cheque. With all else filled and the date blank,
    // NORMAL enables the button and PRÉ-DATADO disables it. Only presence is tested here; Confirma
    // checks that it is a real date.
    bool preenchido = CbxTipChq->currentIndex() >= 0 && LeValor(EdtValor->text()).has_value()
                      && (!pre || !EdtDatDep->text().trimmed().isEmpty());
    for (QLineEdit* e : {EdtBanco, EdtAgencia, EdtConta, EdtCheque})
        preenchido = preenchido && !e->text().trimmed().isEmpty();
    BtnConfirma->setEnabled(preenchido);
}

void TFrmTrocaChq::Confirma()
{
    // An unreadable amount gives an empty optional, which differs from any amount and so is
    // refused here too. Against an old cheque of 150,00, a new one of 149,99 is refused as well.
    if (LeValor(EdtValor->text()) != valor_) {
        ui::Prompts::error(QStringLiteral("O valor do novo cheque deve ser igual ao do cheque devolvido."));
        return;
    }
    const bool pre = CbxTipChq->currentIndex() == 1;
    // Parsed for both types, but an invalid result matters only for a post-dated cheque.
    const QDate deposito = QDate::fromString(EdtDatDep->text(), QStringLiteral("dd/MM/yyyy"));
    if (pre && !deposito.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma troca do cheque ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpTrocaChqNovo(:SGLUNI, :NUMBCX, CAST(:CHAVE AS jsonb), :BANCO, "
                                                 ":AGC, :CNT, :CHQ, :TIP, :DATDEP, :VALOR)");
        q.bind("SGLUNI", filial()).bind("NUMBCX", bcxAtual()).bind("CHAVE", json(chave_));
        q.bind("BANCO", EdtBanco->text().trimmed()).bind("AGC", EdtAgencia->text().trimmed());
        q.bind("CNT", EdtConta->text().trimmed()).bind("CHQ", EdtCheque->text().trimmed()).bind("TIP", pre ? "P" : "N");
        // For a NORMAL cheque the date is sent as NULL, even if the hidden field still holds one
        // from an earlier choice. The amount bound is the old cheque's, which the check above has
        // shown to equal the typed one.
        q.bind("DATDEP", pre ? QVariant(deposito) : QVariant()).bind("VALOR", valor_).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}

// The letter.

report::PageModel TFrmImCrt9AR::Monta(int codAlu, const QString& nome, const QString& cheque, const QString& banco,
                                      db::Money valor)
{
    const SessionState& s = App::instance().session();
    std::unique_ptr<db::Query> unidade = TDmRelCadastros::QryInfUnid(s.Sgl_Uni);
    // If the unit is not found the letter is still made, with nothing after the telephone label.
    const QString tel = unidade->first() ? unidade->value("Tel").asString() : QString();
    std::unique_ptr<db::Query> aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    // The code is tested first, so 0 never counts as a student. The call to first also places the
    // query on the row from which the footer takes the address.
    const bool temAluno = codAlu > 0 && aluno->first();
    report::Report rpt;
    rpt.documentName = QStringLiteral("Carta cheque devolvido %1").arg(cheque);
    report::Band& h = rpt.pageHeader(16);
    h.text({0, 0, 22, 6}, QStringLiteral(" PELX ")).bold().size(12);
    h.text({24, 0, 12, 6}, s.Sgl_Uni).bold();
    h.text({36, 0, 4, 6}, QStringLiteral("-")).bold();
    h.text({40, 0, 120, 6}, s.Nom_Ope).bold();
    h.text({0, 7, 120, 5}, QStringLiteral("Tels.: ") + tel);
    report::Band& corpo = rpt.detail(110);
    corpo.text({0, 10, 190, 6}, nome).bold();
    const QString valorTexto = FormataMoeda(valor);
    const QStringList linhas{QStringLiteral("Informamos que o cheque nº") + cheque + QStringLiteral(", emitido contra o banco nº")
                                 + banco + QStringLiteral("no valor de $") + valorTexto,
                             QStringLiteral("nos foi devolvido pela compensação bancária."),
                             QStringLiteral("Muito agradecemos suas gentis providências no sentido de solucionar esse inconveniente em nosso"),
                             QStringLiteral("Caixa."),
                             QStringLiteral("Aproveitamos a oportunidade para apresentar-lhe nossos cordiais cumprimentos.")};
    // The five lines start at 30 and stand 8 apart, so the last begins at 62 and ends at 68, clear
    // of the closing line at 90. Added lines must fit in that gap.
    for (int i = 0; i < linhas.size(); ++i)
        corpo.text({0, 30 + i * 8.0, 190, 6}, linhas.at(i));
    // Passed as a function because the print date comes from the report's context, which is handed
    // over only when the expression is evaluated.
    corpo.expr({0, 90, 190, 6}, [](const report::Context& c) {
        return QStringLiteral("Direção da Escola em ") + c.printedAt().date().toString(QStringLiteral("dd/MM/yyyy"));
    });
    // Without a student no footer band is made at all, and the letter carries only the name passed
    // in.
    if (temAluno) {
        report::Band& rodape = rpt.pageFooter(12);
        rodape.text({0, 0, 190, 5}, aluno->value("Nom_Alu").asString());
        rodape.text({0, 5, 190, 5}, aluno->value("End_Res").asString() + ' ' + aluno->value("Bai_Res").asString() + QStringLiteral(" - ")
                                        + aluno->value("Cid_Res").asString() + QStringLiteral(" - ") + aluno->value("UF_Res").asString()
                                        + QStringLiteral("  CEP : ") + aluno->value("CEP_Res").asString());
    }
    // The letter has no rows of its own. This single dummy row makes the detail band print once,
    // and none of the bands reads its value.
    report::RowsSource uma({QStringLiteral("Um")}, {QVariantList{1}});
    return rpt.render(uma);
}

// The dialog is built anew for each opening and lives on the stack until its modal run ends, so it
// starts with a freshly read list.
REGISTER_MENU_HANDLER(QStringLiteral("TfrmOpeChqDev"), [](QWidget* dono) {
    TfrmOpeChqDev tela(dono);
    ui::runModal(tela);
})
