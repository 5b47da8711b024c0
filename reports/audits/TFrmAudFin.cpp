/*
 * Shows the students of a period that match the financial filters and offers actions on them:
 * opening a record, previewing reports, the forecast, and closing the financial records of a whole
 * group. The filter controls lead to Recarrega, which reads alunos_ anew and fills the grid from
 * it, so a grid row is also an index into alunos_. The payment window is kept in janela_ apart
 * from its radio buttons, because a change of course line can clear the button while the window
 * stays in force.
 */
#include "reports/audits/TFrmAudFin.h"

#include "reports/controls/TFrmControle.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/audits/RelatoriosAuditoria.h"
#include "reports/audits/TFrmMenRec.h"
#include "reports/controls/GradeControle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QRadioButton* radio(QWidget* pai, const char* nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

CampoData* campoData(QWidget* pai, const char* nome)
{
    auto* d = new CampoData(pai);
    d->setObjectName(QString::fromLatin1(nome));
    return d;
}

// An empty field is accepted, as no date was typed; only text that LeData cannot read is refused.
// The server's date is asked for only when there is text.
bool dataAceita(const CampoData* campo)
{
    const QString t = campo->text().trimmed();
    return t.isEmpty() || LeData(t, ObtemDataServidor()).isValid();
}

QDate dataDe(const CampoData* campo) { return LeData(campo->text().trimmed(), ObtemDataServidor()); }

int codGrp() { return App::instance().session().Cod_Grp; }

}  // namespace

TFrmAudFin::TFrmAudFin(QWidget* parent) : TFrmControle(QStringLiteral("AUDITORIA FINANCEIRA"), true, parent)
{
    setWindowState(Qt::WindowMaximized);
    PeriodosAoRedor(9, 9);
    auto* filtros = new QHBoxLayout;
    // The pieces are built first and laid out afterwards; the grid, the count label and the
    // buttons must all exist before the first reload or course-line check touches them.
    MontaFiltros(filtros);
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"), {QStringLiteral("Código"), QStringLiteral("Nome")});
    PanNumAlu = new QLabel(this);
    PanNumAlu->setObjectName(QStringLiteral("PanNumAlu"));
    auto* lateral = new QVBoxLayout;
    MontaFichas(lateral);
    MontaOperacoes(lateral);
    auto* meio = new QHBoxLayout;
    auto* lista = new QVBoxLayout;
    lista->addWidget(GrdAlunos, 1);
    lista->addWidget(PanNumAlu);
    meio->addLayout(lista, 1);
    meio->addLayout(lateral);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(filtros);
    layout->addLayout(meio, 1);
    resize(1100, 650);

    // This permission is read once, since it does not depend on the course line; the one for
    // closing is tested again in LinhaDeCursoMudou.
    BtnRelLanSal->setEnabled(TemAcesso(QStringLiteral("BtnRelLanSal"), codGrp()));
    connect(RbtRegular, &QRadioButton::toggled, this, &TFrmAudFin::LinhaDeCursoMudou);
    // Called once by hand because toggled reports only changes, and the buttons must match the
    // initial course line before Inicia runs.
    LinhaDeCursoMudou();
    Inicia();
}

void TFrmAudFin::MontaFiltros(QLayout* destino)
{
    auto* grupos = new QGroupBox(QStringLiteral("Grupos"), this);
    RbtAluDesc = radio(grupos, "RbtAluDesc", QStringLiteral("Alunos com Desconto"));
    RbtAluSaldoIsePar = radio(grupos, "RbtAluSaldoIsePar", QStringLiteral("Alunos com Histórico de Saldo/\nIsenção de Parcelas"));
    RbtAluOutros = radio(grupos, "RbtAluOutros",
                         QStringLiteral("Alunos sem Desconto e sem Hist. \nde Saldo / Isenção de Parcelas"));
    // Checked before the signals are connected: a reload at this point would reach the grid and
    // the count label, which the constructor creates only after this method. The other two radio
    // groups set their defaults early for the same reason.
    RbtAluDesc->setChecked(true);
    auto* lg = new QVBoxLayout(grupos);
    for (QRadioButton* r : {RbtAluDesc, RbtAluSaldoIsePar, RbtAluOutros}) {
        lg->addWidget(r);
        // A change of choice toggles two buttons, one off and one on; reacting only to the one
        // switched on gives a single reload.
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                Recarrega();
        });
    }

    GrbRecebimento = new QGroupBox(QStringLiteral("Recebimento de mensalidades"), this);
    RbtnoPeriodo = radio(GrbRecebimento, "RbtnoPeriodo", QStringLiteral("Existentes no Período"));
    RbtIntervalo = radio(GrbRecebimento, "RbtIntervalo", QStringLiteral("Ocorridos no intervalo:"));
    RbtData = radio(GrbRecebimento, "RbtData", QStringLiteral("Ocorridas numa data:"));
    PanIntTempo = new QWidget(GrbRecebimento);
    PanIntTempo->setObjectName(QStringLiteral("PanIntTempo"));
    wwDlcDatIni = campoData(PanIntTempo, "wwDlcDatIni");
    wwDlcDatFim = campoData(PanIntTempo, "wwDlcDatFim");
    auto* li = new QHBoxLayout(PanIntTempo);
    li->addWidget(new QLabel(QStringLiteral("Início"), PanIntTempo));
    li->addWidget(wwDlcDatIni);
    li->addWidget(new QLabel(QStringLiteral("Fim"), PanIntTempo));
    li->addWidget(wwDlcDatFim);
    PanData = new QWidget(GrbRecebimento);
    PanData->setObjectName(QStringLiteral("PanData"));
    wwDlcData = campoData(PanData, "wwDlcData");
    auto* ld = new QHBoxLayout(PanData);
    ld->addWidget(wwDlcData);
    auto* lr = new QVBoxLayout(GrbRecebimento);
    lr->addWidget(RbtnoPeriodo);
    lr->addWidget(RbtIntervalo);
    lr->addWidget(PanIntTempo);
    lr->addWidget(RbtData);
    lr->addWidget(PanData);
    RbtnoPeriodo->setChecked(true);
    PanIntTempo->setEnabled(false);
    PanData->setEnabled(false);
    for (QRadioButton* r : {RbtnoPeriodo, RbtIntervalo, RbtData})
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                JanelaMudou();
        });
    // The list follows a date field in three cases: a date picked, a date found invalid, and the
    // text cleared. Half-typed text causes no reload by itself.
    for (CampoData* d : {wwDlcDatIni, wwDlcDatFim, wwDlcData}) {
        connect(d, &CampoData::dataEscolhida, this, &TFrmAudFin::Recarrega);
        // A wrong typed date gets the date check's own message, and the list read with it is empty.
        d->setAvisaDataInvalida(false);
        connect(d, &CampoData::dataInvalida, this, [this, d] {
            // The reload comes before the check, so the old rows are already gone when the message
            // appears.
            Recarrega();
            ValidaData(d);
        });
        connect(d, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (t.trimmed().isEmpty())
                Recarrega();
        });
    }

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    RbtOrdCod = radio(ordem, "RbtOrdCod", QStringLiteral("Código do aluno"));
    RbtOrdNom = radio(ordem, "RbtOrdNom", QStringLiteral("Nome do aluno"));
    RbtOrdNom->setChecked(true);
    auto* lo = new QVBoxLayout(ordem);
    lo->addWidget(RbtOrdCod);
    lo->addWidget(RbtOrdNom);
    // One connection is enough for two exclusive buttons: this one toggles whichever of them is
    // chosen, and Recarrega reads its state.
    connect(RbtOrdNom, &QRadioButton::toggled, this, &TFrmAudFin::Recarrega);

    destino->addWidget(grupos);
    destino->addWidget(GrbRecebimento);
    destino->addWidget(ordem);
}

void TFrmAudFin::MontaFichas(QLayout* destino)
{
    // The position in these arrays is the record number used throughout: 0 for FF, 1 for FI, 2 for
    // HE. AbreRegistro and Aluno rely on the same order.
    static const char* nomes[] = {"FF", "FI", "HE"};
    BtnFF = Botao(this, QStringLiteral("BtnFF"), QStringLiteral("FF"));
    BtnFI = Botao(this, QStringLiteral("BtnFI"), QStringLiteral("FI"));
    BtnHE = Botao(this, QStringLiteral("BtnHE"), QStringLiteral("HE"));
    QPushButton* botoes[] = {BtnFF, BtnFI, BtnHE};
    const bool existe[] = {controles::TemFF(), controles::TemFI(), controles::TemHE()};
    for (int i = 0; i < 3; ++i) {
        auto* caixa = new QGroupBox(this);
        // Each record has its own pair of choices, so one can follow the grid while another asks
        // for a student.
        auto* grupo = new QButtonGroup(caixa);
        RbtSelLivre[i] = new QRadioButton(QStringLiteral("Seleção Livre"), caixa);
        RbtSelLivre[i]->setObjectName(QStringLiteral("Rbt%1SelLivre").arg(QLatin1String(nomes[i])));
        RbtSelGrp[i] = new QRadioButton(QStringLiteral("Seleção no Grupo"), caixa);
        RbtSelGrp[i]->setObjectName(QStringLiteral("Rbt%1SelGrp").arg(QLatin1String(nomes[i])));
        grupo->addButton(RbtSelLivre[i]);
        grupo->addButton(RbtSelGrp[i]);
        RbtSelLivre[i]->setChecked(true);
        auto* l = new QHBoxLayout(caixa);
        l->addWidget(botoes[i]);
        l->addWidget(RbtSelLivre[i]);
        l->addWidget(RbtSelGrp[i]);
        botoes[i]->setEnabled(existe[i]);
        connect(botoes[i], &QPushButton::clicked, this, [this, i] { AbreRegistro(i); });
        destino->addWidget(caixa);
    }
}

void TFrmAudFin::MontaOperacoes(QLayout* destino)
{
    PgcOperacoes = new QTabWidget(this);
    PgcOperacoes->setObjectName(QStringLiteral("PgcOperacoes"));
    auto* previsao = new QWidget(PgcOperacoes);
    BtnPrevisao = Botao(previsao, QStringLiteral("BtnPrevisao"), QStringLiteral("PREVISÃO ORCAMENTÁRIA DE MENSALIDADES"));
    (new QVBoxLayout(previsao))->addWidget(BtnPrevisao);
    auto* relatorios = new QWidget(PgcOperacoes);
    BtnRelDevol = Botao(relatorios, QStringLiteral("BtnRelDevol"), QStringLiteral("RELATÓRIO DE ALUNOS COM PARCELAS DEVOLVIDAS"));
    BtnRelLanSal = Botao(relatorios, QStringLiteral("BtnRelLanSal"),
                        QStringLiteral("RELATÓRIO DE LANÇAMENTOS  DE SALDO APÓS FECHAMENTO FF"));
    auto* lr = new QVBoxLayout(relatorios);
    lr->addWidget(BtnRelDevol);
    lr->addWidget(BtnRelLanSal);
    auto* fechar = new QWidget(PgcOperacoes);
    // Same order as the numbers Grupo returns (0 discount, 1 balance history or exemption, 2
    // neither), so the g captured by each button is the group it closes.
    const QString textos[] = {QStringLiteral("ALUNOS COM DESCONTO"),
                              QStringLiteral("ALUNOS COM HIST. DE SALDO/ ISENÇÃO DE PARCELAS"),
                              QStringLiteral("ALUNOS SEM DESCONTO E SEM  HIST. DE SALDO/ ISENÇÃO DE PARCELAS")};
    auto* lf = new QVBoxLayout(fechar);
    for (int g = 0; g < 3; ++g) {
        BtnFechar[g] = Botao(fechar, QStringLiteral("BtnFechar%1").arg(auditoria::LetraGrupo(g)), textos[g]);
        lf->addWidget(BtnFechar[g]);
        connect(BtnFechar[g], &QPushButton::clicked, this, [this, g] { FechaGrupo(g); });
    }
    PgcOperacoes->addTab(previsao, QStringLiteral("Prev. Orç."));
    PgcOperacoes->addTab(relatorios, QStringLiteral("Relatórios"));
    // This tab must stay third: LinhaDeCursoMudou enables and disables it by its index, 2.
    PgcOperacoes->addTab(fechar, QStringLiteral("Fechar todas as FF's do período"));
    PgcOperacoes->setCurrentIndex(0);
    destino->addWidget(PgcOperacoes);

    connect(BtnPrevisao, &QPushButton::clicked, this, &TFrmAudFin::AbrePrevisao);
    connect(BtnRelDevol, &QPushButton::clicked, this, [this] {
        // An empty result means the error has already been shown, so there is nothing to preview
        // or report here.
        if (const auto modelo = RelatorioDevolucoes())
            report::preview(*modelo, this);
    });
    connect(BtnRelLanSal, &QPushButton::clicked, this, [this] {
        if (const auto modelo = RelatorioLancamentos())
            report::preview(*modelo, this);
    });
}

void TFrmAudFin::LinhaDeCursoMudou()
{
    const bool regular = !CursoLirvane();
    // Closing needs both a regular course line and the MitApgFF permission. The tab itself depends
    // on the course line alone, so a user without the permission sees it with its buttons
    // disabled.
    const bool fecha = regular && TemAcesso(QStringLiteral("MitApgFF"), codGrp());
    PgcOperacoes->setTabEnabled(2, regular);
    for (QPushButton* b : BtnFechar)
        b->setEnabled(fecha);
    RbtnoPeriodo->setEnabled(regular);
    if (!regular && RbtnoPeriodo->isChecked()) {
        // The window stays what it was; only the option goes.
        const QSignalBlocker b(RbtnoPeriodo);
        // Qt does not let the checked button of an auto-exclusive set be switched off directly, so
        // exclusivity is lifted for this one change and restored at once.
        RbtnoPeriodo->setAutoExclusive(false);
        RbtnoPeriodo->setChecked(false);
        RbtnoPeriodo->setAutoExclusive(true);
    } else if (regular && !RbtIntervalo->isChecked() && !RbtData->isChecked()) {
        // Reached when neither dated option is chosen, as after a return from Lirvane, where the
        // button was cleared. The blocked signal keeps JanelaMudou from reloading, so janela_ is
        // set by hand; a chosen interval or single date is left alone.
        const QSignalBlocker b(RbtnoPeriodo);
        RbtnoPeriodo->setChecked(true);
        janela_ = 0;
    }
}

void TFrmAudFin::JanelaMudou()
{
    // 0 is the whole period, 1 the interval, 2 a single date; only the panel of the current window
    // accepts input.
    janela_ = RbtIntervalo->isChecked() ? 1 : RbtData->isChecked() ? 2 : 0;
    PanIntTempo->setEnabled(janela_ == 1);
    PanData->setEnabled(janela_ == 2);
    Recarrega();
}

// The first group is the fallback, so 0 is returned without testing RbtAluDesc.
int TFrmAudFin::Grupo() const { return RbtAluSaldoIsePar->isChecked() ? 1 : RbtAluOutros->isChecked() ? 2 : 0; }

bool TFrmAudFin::DatasDigitadasValidas() const
{
    // Only the fields of the current window count: a wrong date left in the disabled panel does
    // not hold back the list.
    if (janela_ == 1)
        return dataAceita(wwDlcDatIni) && dataAceita(wwDlcDatFim);
    return janela_ != 2 || dataAceita(wwDlcData);
}

void TFrmAudFin::Recarrega()
{
    // Emptied before anything can fail, so a refused date or a database error leaves an empty grid
    // and a total of 0, not the rows of the previous filter.
    alunos_.clear();
    if (DatasDigitadasValidas()) {
        // A single date travels as the start with a null end; only the interval fills both from
        // its own fields.
        const QDate inicio = janela_ == 1 ? dataDe(wwDlcDatIni) : dataDe(wwDlcData);
        const QDate fim = janela_ == 1 ? dataDe(wwDlcDatFim) : QDate();
        try {
            // Lives inside the try block, so it is destroyed before the handler opens the error
            // message.
            const ui::WaitCursor espera;
            alunos_ = auditoria::QryAlunosAudFin(App::instance().DtbRADEZE(), PeriodoEfetivo(), Grupo(), janela_,
                                                 inicio, fim, RbtOrdNom->isChecked());
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    // Outside the condition on purpose: the grid and the count are refreshed on every path,
    // including the empty ones.
    controles::PreencheAlunos(GrdAlunos, alunos_);
    PanNumAlu->setText(QStringLiteral(" Total de Alunos: ") + QString::number(alunos_.size()));
}

// Finds the student for a record, either from the grid or through the search dialog. False means
// none was chosen, and then codAlu and nome are left as they were.
bool TFrmAudFin::Aluno(int registro, int& codAlu, QString& nome)
{
    if (RbtSelGrp[registro]->isChecked()) {
        const int linha = GrdAlunos->currentRow();
        // The current row is -1 when no cell is current; the upper test keeps the index within
        // alunos_.
        if (linha < 0 || linha >= alunos_.size())
            return false;
        codAlu = alunos_.at(linha).Cod_Alu;
        nome = alunos_.at(linha).Nom_Alu;
        return true;
    }
    TFrmConAlu pesquisa(this);
    // Accepting is not enough: the dialog must also bring at least two values, code then name,
    // with a code that is not blank.
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2
        || pesquisa.ObjTelaAlu.Valores.at(0).trimmed().isEmpty())
        return false;
    codAlu = pesquisa.ObjTelaAlu.Valores.at(0).trimmed().toInt();
    nome = pesquisa.ObjTelaAlu.Valores.at(1);
    return true;
}

void TFrmAudFin::AbreRegistro(int registro)
{
    int codAlu = 0;
    QString nome;
    // Without a student nothing opens, so a cancelled search ends here silently.
    if (!Aluno(registro, codAlu, nome))
        return;
    if (registro == 0)
        controles::AbreFF(this, lista_, codAlu, PeriodoEfetivo());
    else if (registro == 1)
        controles::AbreFI(this, codAlu);
    else
        controles::AbreHE(this, codAlu, nome);
}

void TFrmAudFin::AbrePrevisao()
{
    // The constructor stands inside the try as well, so a database error while the forecast is
    // being built is shown too.
    try {
        TFrmMenRec previsao(CursoLirvane(), PeriodoEfetivo(), this);
        ui::runModal(previsao);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmAudFin::FechaGrupo(int grupo)
{
    if (ui::Prompts::confirm(QStringLiteral("Confirma a operação?"))) {
        try {
            const ui::WaitCursor espera;
            // The group comes from the button pressed, not from the filter, so it may differ from
            // the one listed.
            auditoria::FechaFFGrupo(App::instance().DtbRADEZE(), PeriodoEfetivo(), grupo);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    // Runs after a refusal or an error as well, so the list again shows what the database holds.
    Recarrega();
}

std::optional<report::PageModel> TFrmAudFin::RelatorioDevolucoes()
{
    try {
        const ui::WaitCursor espera;
        // The query takes the effective period, while the heading prints the text as the combo
        // shows it.
        return TImpDevolMensal(auditoria::QryDevolMensal(App::instance().DtbRADEZE(), PeriodoEfetivo()),
                               CbxPeriodo->currentText().trimmed(), CursoLirvane());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

std::optional<report::PageModel> TFrmAudFin::RelatorioLancamentos()
{
    // Same contract as RelatorioDevolucoes: the error is shown here and the caller only sees an
    // empty result.
    try {
        const ui::WaitCursor espera;
        return TQrImpLanSalFfFec(auditoria::QryRelLanSal(App::instance().DtbRADEZE(), PeriodoEfetivo()), CursoLirvane());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

// Registers the screen under this name, by which the registry finds it; a change must be matched
// wherever the name is used.
REGISTER_SCREEN("MitAudFin", OpenMode::Child, TFrmAudFin)
