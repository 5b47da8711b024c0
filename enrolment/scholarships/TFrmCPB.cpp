/*
 * Shows the chain of scholarship relatives of one student in one period and lets the user start
 * it, remove a member, change its base, print it or open the discounts of a member. The opener
 * passes student, period and mode as dynamic properties; Prepara reads them with the branch's
 * parameters before anything is shown. AtualizaCadeia is the centre: it reloads membros_, refills
 * the table and sets the buttons, and the operations return to it after a change. Table rows and
 * membros_ share the same index, which is how a selected row leads back to its member.
 */
#include "enrolment/scholarships/TFrmCPB.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PainelClicavel.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/DialogosCPB.h"
#include "enrolment/scholarships/RelatoriosBolsas.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCPB::TFrmCPB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCPB"));
    setWindowTitle(QStringLiteral("CPB - CADEIA DE PARENTES BOLSISTAS"));
    MontaTela();
}

void TFrmCPB::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    // The six columns must stay in the order of the cells built in AtualizaCadeia; showEvent hides
    // column 2, the base flag, by its number.
    wwDbgCPB = new QTableWidget(0, 6, this);
    wwDbgCPB->setObjectName(QStringLiteral("wwDbgCPB"));
    wwDbgCPB->setHorizontalHeaderLabels({QStringLiteral("Nome do Aluno"), QStringLiteral("Parentesco"), QStringLiteral("Aluno Base"),
                                         QStringLiteral("% Desc."), QStringLiteral("Filial"), QStringLiteral("Autorizada por")});
    wwDbgCPB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgCPB->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgCPB->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgCPB->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    wwDbgCPB->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(wwDbgCPB);
    auto* barra = new QHBoxLayout;
    // Buttons enter the bar in the order of these calls. Auto-default is turned off so that Enter
    // in the dialog does not press one of them.
    const auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    BtnNovo = botao("BtnNovo", QStringLiteral("&NOVO"), QStringLiteral("Mostra a tela para inclusão de um novo aluno na Cadeia de Parentes"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("&EXCLUIR"), QStringLiteral("Exclui o aluno Selecionado da Cadeia de Parentes"));
    BtnImprimir = botao("BtnImprimir", QStringLiteral("&IMPRIMIR"), QStringLiteral("Imprime CPB do Aluno"));
    // The base button sits in a frame of its own, so showEvent can show or hide it apart from its
    // enabled state.
    PanAltBase = new QFrame(this);
    PanAltBase->setObjectName(QStringLiteral("PanAltBase"));
    auto* lb = new QHBoxLayout(PanAltBase);
    lb->setContentsMargins(0, 0, 0, 0);
    BtnAltBase = new QPushButton(QStringLiteral("&DEFINIR ALUNO SELECIONADO COMO BASE"), PanAltBase);
    BtnAltBase->setObjectName(QStringLiteral("BtnAltBase"));
    BtnAltBase->setAutoDefault(false);
    lb->addWidget(BtnAltBase);
    barra->addWidget(PanAltBase);
    PanOpeDesCPB1 = new PainelClicavel(QStringLiteral("PanOpeDesCPB1"),
                                       {{QStringLiteral("LblOpeDesCPB"), QStringLiteral("TURMAS COM DESCONTO CPB")}}, this);
    PanOpeDesCPB1->setToolTip(QStringLiteral("Consultar/Conceder desconto CPB nas turmas matriculadas"));
    barra->addWidget(PanOpeDesCPB1);
    auto* fechar = botao("BtnFechar", QStringLiteral("&FECHAR"), QString());
    l->addLayout(barra);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmCPB::Novo);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCPB::Exclui);
    connect(BtnAltBase, &QPushButton::clicked, this, &TFrmCPB::AlteraBase);
    // Errors are caught inside the slot because Qt does not support exceptions passing through its
    // event loop.
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        try {
            report::printWithDialog(RelatorioCPB(numPer_, codAlu_), this);
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    });
    // The member pointer is used before the reload, since AtualizaCadeia replaces the list it
    // points into.
    connect(PanOpeDesCPB1, &PainelClicavel::clicked, this, [this] {
        if (const bolsas::Membro* m = Selecionado())
            OperaDescontos(*m, false);
        AtualizaCadeia();
    });
    connect(wwDbgCPB, &QTableWidget::cellClicked, this, &TFrmCPB::HabilitaDescontos);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty period falls back to the session's current one. In mode "FTM" the mask drops entry and
// removal: 15 without 1 and 2 leaves 12, base change and printing.
void TFrmCPB::LeAbridor()
{
    codAlu_ = property("CodAluno").toInt();
    nomAlu_ = property("NomAluno").toString().trimmed();
    numPer_ = property("Periodo").toString();
    if (numPer_.isEmpty())
        numPer_ = App::instance().session().Num_PerAtu;
    modo_ = property("Modo").toString();
    permissoes_ = modo_ == QLatin1String("FTM") ? (PermissoesCPB & ~(pcNovo | pcExcluir)) : PermissoesCPB;
}

// Loads what the screen depends on and decides whether it may open. False means that the branch
// does not offer the scholarship or that an error was already shown to the user.
bool TFrmCPB::Prepara()
{
    LeAbridor();
    // An invalid value removes the property, so an opener cannot read the choice of an earlier
    // run.
    setProperty("NovoBase", QVariant());
    try {
        parametros_ = bolsas::LeParametrosCPB();
        if (!parametros_.Oferece) {
            ui::Prompts::information(QStringLiteral("Filial Não possui Bolsa de Parentes."));
            return false;
        }
        // In the enrolment step a student already in a chain goes to the discount dialog before
        // the chain appears. Only code and name matter in this temporary member, as OperaDescontos
        // reads nothing else from it.
        if (modo_ == QLatin1String("MAT") && AlunoEmCadeia())
            OperaDescontos(bolsas::Membro{numPer_, 0, 0, {}, {}, codAlu_, nomAlu_}, false);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    preparado_ = true;
    return true;
}

// Runs Prepara if the opener has not done so; after one success it is not run again for this
// object.
int TFrmCPB::exec()
{
    if (!preparado_ && !Prepara())
        return QDialog::Rejected;
    return QDialog::exec();
}

// Base button and base column appear only when FlgDesPar is "N". The parameters must already be
// loaded, which exec ensures.
void TFrmCPB::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    PanAltBase->setVisible(parametros_.FlgDesPar == QLatin1String("N"));
    wwDbgCPB->setColumnHidden(2, parametros_.FlgDesPar != QLatin1String("N"));
    AtualizaCadeia();
}

bool TFrmCPB::AlunoEmCadeia() { return bolsas::CadeiaDoAluno(numPer_, codAlu_) != 0; }

// Returns a pointer into membros_, or null without a valid current row. It does not survive a
// reload, so callers that need the member for longer copy it.
const bolsas::Membro* TFrmCPB::Selecionado() const
{
    const int linha = wwDbgCPB->currentRow();
    return linha >= 0 && linha < membros_.size() ? &membros_.at(linha) : nullptr;
}

// Rereads the chain from the server and brings table, selection and buttons into line with it. A
// failed read empties the list, so rows of an earlier read do not linger.
void TFrmCPB::AtualizaCadeia()
{
    try {
        membros_ = bolsas::Membros(bolsas::CadeiaDoAluno(numPer_, codAlu_));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        membros_.clear();
    }
    wwDbgCPB->setRowCount(static_cast<int>(membros_.size()));
    for (int i = 0; i < membros_.size(); ++i) {
        const bolsas::Membro& m = membros_.at(i);
        const QStringList celulas{m.NomAlu, m.GraPar, m.Base ? QStringLiteral("S") : QStringLiteral("N"),
                                  FormataNumero(m.PerDes), m.SglUni, m.NomUsu};
        for (int c = 0; c < celulas.size(); ++c)
            wwDbgCPB->setItem(i, c, new QTableWidgetItem(celulas.at(c)));
    }
    const bool temMembros = !membros_.isEmpty();
    if (temMembros)
        wwDbgCPB->selectRow(0);
    // Entry needs an empty chain, the other three a filled one, and each also needs its permission
    // bit. The first row is selected by now, which HabilitaDescontos relies on.
    BtnNovo->setEnabled(!temMembros && (permissoes_ & pcNovo));
    BtnExcluir->setEnabled(temMembros && (permissoes_ & pcExcluir));
    BtnAltBase->setEnabled(temMembros && (permissoes_ & pcAltBase));
    BtnImprimir->setEnabled(temMembros && (permissoes_ & pcImprimir));
    HabilitaDescontos();
}

void TFrmCPB::HabilitaDescontos()
{
    const bolsas::Membro* m = Selecionado();
    PanOpeDesCPB1->setHabilitado(m && m->PerDes > 0);
}

// Opens the class discounts of a member. When obrigatorio is true, a new dialog follows each one
// closed without a discount, until TemDesconto is set.
void TFrmCPB::OperaDescontos(const bolsas::Membro& membro, bool obrigatorio)
{
    for (;;) {
        TFrmOpeDesCPB dialogo(this, membro.CodAlu, membro.NomAlu, numPer_);
        ui::runModal(dialogo);
        if (!obrigatorio || dialogo.TemDesconto)
            return;
        ui::Prompts::information(QStringLiteral("Selecione um nível/turma do parente em que será aplicado o desconto CPB."));
    }
}

// Offers the entry dialog, unless it has no classes to load. The chain is reloaded before the test
// below, so first() is a member as the server now holds it, with its discount percentage.
void TFrmCPB::Novo()
{
    TFrmCadCPB entrada(this, codAlu_, nomAlu_, numPer_);
    try {
        if (!entrada.CarregaTurmas())
            return;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::runModal(entrada);
    AtualizaCadeia();
    if (entrada.Incluido && parametros_.FlgDesPar == QLatin1String("S") && !membros_.isEmpty() &&
        membros_.first().CodAlu > 0 && membros_.first().PerDes > 0)
        OperaDescontos(membros_.first(), true);
}

// Removes the selected member and the discounts that depended on it. With three or more listed,
// only that member's discounts go; with two, a single relative would remain, so both members lose
// theirs.
void TFrmCPB::Exclui()
{
    const bolsas::Membro* selecionado = Selecionado();
    if (!selecionado)
        return;
    const bolsas::Membro membro = *selecionado;
    // Under "N" the chain hangs on its base, so the base member must be replaced through
    // AlteraBase before it can leave.
    if (parametros_.FlgDesPar == QLatin1String("N") && membro.Base) {
        ui::Prompts::information(QStringLiteral("Antes de excluir o base atual, escolha um novo parente base."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a exclusão?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão cancelada."));
        return;
    }
    // The discounts judged on the chain as listed before the removal.
    const QList<bolsas::Membro> sem = membros_.size() >= 3 ? QList<bolsas::Membro>{membro} : membros_;
    // Removal and discount deletions share one transaction, committed after the last of them.
    // Members without a positive student code have no discounts to delete.
    try {
        db::Transaction t(conexao());
        bolsas::DelCPB(membro.NumCPB);
        for (const bolsas::Membro& m : sem)
            if (m.CodAlu > 0)
                bolsas::DelDesFF(numPer_, m.CodAlu, m.PerDes);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    AtualizaCadeia();
}

// Makes the selected member the base through TFrmAltBase. NovoBase receives the member's NumCPB
// only if the change was made and the member is not the student the screen was opened for.
void TFrmCPB::AlteraBase()
{
    const bolsas::Membro* selecionado = Selecionado();
    if (!selecionado)
        return;
    if (selecionado->Base) {
        ui::Prompts::error(QStringLiteral("Este aluno já é base."));
        return;
    }
    const bolsas::Membro novo = *selecionado;
    const bool variante = modo_ == QLatin1String("FTM");
    TFrmAltBase troca(this, novo, variante);
    ui::runModal(troca);
    if (troca.Feita && novo.CodAlu != codAlu_) {
        setProperty("NovoBase", novo.NumCPB);
        // The lock does the change itself: the screen's work ends with the choice.
        if (variante) {
            accept();
            return;
        }
    }
    AtualizaCadeia();
}

REGISTER_SCREEN("TFrmCPB", OpenMode::Modal, TFrmCPB)
