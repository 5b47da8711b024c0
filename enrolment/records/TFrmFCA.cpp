/*
 * Hub window that holds one student and opens the other screens for that student. The student is
 * kept as text in the two edits, and Aluno() turns the code back into a number for each action.
 * HabilitaBarra works out which buttons apply and has to run after anything that may change the
 * student, the name or the enrolments. The enrolment bar and the financial record are reached
 * through function objects in service singletons, so their buttons stay disabled while nothing is
 * registered there. One TListFF lives as long as the window and is lent to the financial record at
 * each opening.
 */
#include "enrolment/records/TFrmFCA.h"

#include "core/data/Listas.h"
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/records/ContratoServico.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/records/TFrmHE.h"
#include "enrolment/records/TFrmImCrtE7R.h"
#include "enrolment/records/TFrmImDclMat.h"
#include "enrolment/records/TFrmPIDclMat.h"
#include "platform/db/DataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFCA::TFrmFCA(QWidget* parent) : QWidget(parent), listaFF_(std::make_unique<TListFF>())
{
    setObjectName(QStringLiteral("FrmFCA"));
    // Abre creates the window with new and keeps no owner for it, so closing it must also delete
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FCA - FICHA COMPLETA DO ALUNO"));
    auto* layout = new QVBoxLayout(this);
    auto* aluno = new QGroupBox(QStringLiteral("Aluno"), this);
    auto* la = new QGridLayout(aluno);
    EdtCodAlu = CampoLeitura(aluno, "EdtCodAlu");
    EdtNomAlu = CampoLeitura(aluno, "EdtNomAlu");
    BtnPesquisar = Botao(aluno, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"));
    la->addWidget(new QLabel(QStringLiteral("Código"), aluno), 0, 0);
    la->addWidget(new QLabel(QStringLiteral("Nome"), aluno), 0, 1);
    la->addWidget(EdtCodAlu, 1, 0);
    la->addWidget(EdtNomAlu, 1, 1);
    la->addWidget(BtnPesquisar, 1, 2);
    la->setColumnStretch(1, 1);
    layout->addWidget(aluno);

    auto* barra = new QGroupBox(QStringLiteral("BA - BARRA COMPLETA DO ALUNO"), this);
    auto* lb = new QGridLayout(barra);
    BtnFI = Botao(barra, "BtnFI", QStringLiteral("FI"));
    BtnFM = Botao(barra, "BtnFM", QStringLiteral("FM"));
    BtnFF = Botao(barra, "BtnFF", QStringLiteral("FF"));
    BtnHE = Botao(barra, "BtnHE", QStringLiteral("HE"));
    BtnDclMat = Botao(barra, "BtnDclMat", QStringLiteral("IMPRIMIR DECLARAÇÃO DE MATRÍCULA"));
    // The caption's runs of spaces are where it wraps on the button.
    BtnCrtE7R = Botao(barra, "BtnCrtE7R", QStringLiteral("IMPRIMIR CARTA\nDE REUNIÃO DE\nPAIS"));
    BtnContrato = Botao(barra, "BtnContrato", QStringLiteral("GERAR ARQUIVO DE CONTRATO PREST. SERVIÇO"),
                        QStringLiteral("Gera arquivo no processador de textos"));
    int coluna = 0;
    for (QPushButton* b : {BtnFI, BtnFM, BtnFF, BtnHE}) {
        b->setMinimumHeight(48);
        lb->addWidget(b, 0, coluna++);
    }
    lb->addWidget(BtnDclMat, 1, 0, 1, 2);
    lb->addWidget(BtnCrtE7R, 1, 2, 1, 2);
    auto* nota = new QLabel(QStringLiteral("(Somente para alunos novos cujo 'Responsável' não seja 'O próprio')"), barra);
    nota->setWordWrap(true);
    lb->addWidget(nota, 2, 2, 1, 2);
    lb->addWidget(BtnContrato, 3, 0, 1, 4);
    layout->addWidget(barra);
    layout->addStretch();

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmFCA::PesquisaAluno);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmFCA::AbreFI);
    connect(BtnFM, &QPushButton::clicked, this, &TFrmFCA::AbreFM);
    connect(BtnFF, &QPushButton::clicked, this, &TFrmFCA::AbreFF);
    connect(BtnHE, &QPushButton::clicked, this, &TFrmFCA::AbreHE);
    connect(BtnDclMat, &QPushButton::clicked, this, &TFrmFCA::ImprimeDeclaracao);
    connect(BtnCrtE7R, &QPushButton::clicked, this, &TFrmFCA::ImprimeCarta);
    connect(BtnContrato, &QPushButton::clicked, this, &TFrmFCA::GeraContrato);
    // Has to come last, as it sets the state of buttons created above. With no student yet, it
    // disables the whole bar.
    HabilitaBarra();
}

// Defined here and not in the header, where TListFF is only declared: unique_ptr needs the
// complete type to delete it.
TFrmFCA::~TFrmFCA() = default;

// An empty or non-numeric code gives 0, which HabilitaBarra treats as no student.
int TFrmFCA::Aluno() const { return EdtCodAlu->text().trimmed().toInt(); }

// The edits are filled before HabilitaBarra runs, because it reads the student from them.
void TFrmFCA::DefineAluno(int codAlu, const QString& nome)
{
    EdtCodAlu->setText(QString::number(codAlu));
    EdtNomAlu->setText(nome.trimmed());
    HabilitaBarra();
}

// Tells whether the parents' letter applies. An unknown student, or one whose Flg_Res is "A", is
// ruled out before the history is queried.
bool TFrmFCA::AlunoNovoComResponsavel()
{
    const auto dados = TDmRelCadastros::QryDadosAluno(Aluno());
    if (!dados->first() || dados->value(QStringLiteral("Flg_Res")).asString().trimmed() == QLatin1String("A"))
        return false;
    // Looks for history before the session's current period; no row means a new student. The query
    // is shared, so the answer is copied before it is closed.
    db::QueryDataSet* anteriores = TDmAlunos::instancia().QryVerificaHEAnt;
    anteriores->close();
    anteriores->bind(QStringLiteral("COD_ALU"), Aluno());
    anteriores->bind(QStringLiteral("NUM_PER"), App::instance().session().Num_PerAtu);
    anteriores->open();
    const bool novo = anteriores->isEmpty();
    anteriores->close();
    return novo;
}

bool TFrmFCA::TemMatriculas() { return !TFrmPIDclMat::Matriculas(Aluno()).isEmpty(); }

// Both database answers start as false, so if either query fails the error is shown and the
// buttons that depend on a missing answer stay disabled.
void TFrmFCA::HabilitaBarra()
{
    const bool aluno = !EdtNomAlu->text().trimmed().isEmpty() && Aluno() > 0;
    bool matriculas = false;
    bool carta = false;
    if (aluno) {
        try {
            matriculas = TemMatriculas();
            carta = AlunoNovoComResponsavel();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    BtnFI->setEnabled(aluno);
    // The cast asks whether a function has been registered; it does not call it.
    BtnFM->setEnabled(aluno && static_cast<bool>(ServicoBarraMatricula::instance().Cria));
    BtnFF->setEnabled(aluno && static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira));
    BtnHE->setEnabled(aluno);
    BtnDclMat->setEnabled(aluno && matriculas);
    BtnCrtE7R->setEnabled(aluno && carta);
    BtnContrato->setEnabled(aluno && matriculas);
}

// The first two values of the search are the code and the name, hence the test for at least two. A
// cancelled search keeps the student and only refreshes the bar.
void TFrmFCA::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou && pesquisa.ObjTelaAlu.Valores.size() >= 2)
        DefineAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
    else
        HabilitaBarra();
}

// Opens the individual record modally and afterwards takes over the name, which may have been
// edited there.
void TFrmFCA::AbreFI()
{
    TFrmFI fi(this);
    fi.CodAluno = Aluno();
    fi.Origem = QStringLiteral("FCA");
    ui::runModal(fi);
    // The name is copied only if the record's BtnGravar ended up disabled. While that button is
    // still enabled, the edit may hold text that was not saved, and the hub keeps its old name.
    const auto* gravar = fi.findChild<QPushButton*>(QStringLiteral("BtnGravar"));
    if (gravar && !gravar->isEnabled())
        EdtNomAlu->setText(fi.findChild<QLineEdit*>(QStringLiteral("EdtNomAlu"))->text().trimmed());
    HabilitaBarra();
}

void TFrmFCA::AbreFM()
{
    ServicoBarraMatricula& barra = ServicoBarraMatricula::instance();
    // If a bar already exists it must agree to close before a new one is created: when Fecha
    // returns false, the old bar stays and nothing is opened.
    if (!barra.Cria || (barra.Existe && barra.Existe() && barra.Fecha && !barra.Fecha()))
        return;
    ServicoBarraMatricula::Entrega entrega;
    entrega.Modo = QStringLiteral("ME");
    entrega.CodAlu = Aluno();
    entrega.NomAlu = EdtNomAlu->text().trimmed();
    barra.Cria(entrega);
}

// Passes the hub's own list, so instalments left in it are there again at the next opening. The
// two empty texts mean no special mode and no preset period.
void TFrmFCA::AbreFF()
{
    if (ServicoCaixa::instance().AbreFichaFinanceira)
        ServicoCaixa::instance().AbreFichaFinanceira(this, *listaFF_, Aluno(), QString(), QString());
}

// The school history can change enrolments, so the bar is worked out again afterwards.
void TFrmFCA::AbreHE()
{
    TFrmHE he(this);
    he.CodAluno = QString::number(Aluno());
    he.EdtNomAlu->setText(EdtNomAlu->text());
    ui::runModal(he);
    HabilitaBarra();
}

// The user first picks the enrolment; cancelling that choice prints nothing.
void TFrmFCA::ImprimeDeclaracao()
{
    TFrmPIDclMat selecao(Aluno(), TFrmPIDclMat::Finalidade::Declaracao, this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    try {
        report::printWithDialog(TFrmImDclMat::Gera(Aluno(), selecao.Selecionada), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmFCA::ImprimeCarta()
{
    try {
        TFrmImCrtE7R::Imprime(Aluno(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmFCA::GeraContrato() { ContratoServico::Gera(Aluno(), this); }

// Each call makes a new window. Without a main window or an MDI area in it, the hub is shown as a
// window of its own.
TFrmFCA* TFrmFCA::Abre(QWidget* principal)
{
    auto* tela = new TFrmFCA;
    if (QMdiArea* area = principal ? principal->findChild<QMdiArea*>() : nullptr)
        area->addSubWindow(tela)->showMaximized();
    else
        tela->show();
    return tela;
}

REGISTER_MENU_HANDLER("MitOpeFCA", [](QWidget* principal) { TFrmFCA::Abre(principal); })
