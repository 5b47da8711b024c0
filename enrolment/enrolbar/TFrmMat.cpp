/*
 * Takes one chosen course line of the enrolment bar through enrolment or pre-enrolment, as one
 * modal step for the student. The row is written before the dialog appears, because the
 * justification, cash and validity steps all work on a stored enrolment. Executa writes it and
 * shows the buttons, the handlers move it on to "MP" or keep it as "PM" with a validity date, and
 * done() removes it again when the step ends unfinished. Concluida, gravada_ and viaTROU_ carry
 * that outcome between the methods, while the bar's own line is updated in place so that the bar
 * shows the result.
 */
#include "enrolment/enrolbar/TFrmMat.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmOpePeriodo3.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/EstadosFM.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/enrolbar/TFrmFM.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kJustificar = QStringLiteral("Atenção ! Não existe descontos a justificar ou todos os descontos indicados na "
                                           "TPM já foram justificados.");
// Shared by both routes to a full enrolment, MatriculaPlena here and TFrmPreMat::Grava below, so a
// new wording must suit both.
const QString kSoCaixa = QStringLiteral("Atenção! Este aluno possui 100% de bolsa e será matriculado pleno, no entanto, isto "
                                        "só pode ser feito por operadores de caixa.");
const QString kConfirmaPleno = QStringLiteral("Atenção! Este aluno possui 100% de bolsa e será matriculado pleno. Confirma ?");

// Non-zero discounts of the written enrolment.
int descontosGravados(const TDmOpePeriodo::ChaveMatricula& k)
{
    // Each comparison gives 0 or 1 and the four are added, with null taken as zero: discounts of
    // 10, 0, 5 and null count as 2. The sizes of the percentages play no part. A missing row
    // counts as 0.
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
        "SELECT (coalesce(Per_Des, 0) <> 0)::int + (coalesce(Per_DesAdc1, 0) <> 0)::int + "
        "(coalesce(Per_DesAdc2, 0) <> 0)::int + (coalesce(Per_DesAdc3, 0) <> 0)::int FROM TbMatricula "
        "WHERE Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n AND Num_Tur = :t AND Cod_Alu = :a"));
    q.bind(QStringLiteral("p"), k.NumPer).bind(QStringLiteral("c"), k.CodCur).bind(QStringLiteral("n"), k.NumNiv);
    q.bind(QStringLiteral("t"), k.NumTur).bind(QStringLiteral("a"), k.CodAlu).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

}  // namespace

// The period is looked up once here and kept, so the key that Chave builds doesn't shift if the
// bar's period changes while the step is open. Only the widgets are built; nothing is written
// until Executa runs.
TFrmMat::TFrmMat(TFrmFM* barra, int linha, const QString& statusAlvo)
    : QDialog(barra), StatusAlvo(statusAlvo), barra_(barra), linha_(linha)
{
    setObjectName(QStringLiteral("FrmMat"));
    Periodo = barra_->PeriodoGuardado(Escolha());
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* botoes = new QHBoxLayout(grupo);
    PanFCB1 = new PainelClicavel(QStringLiteral("PanFCB1"), {{QStringLiteral("LblFCB1"), QStringLiteral("FCB")},
                                                            {QStringLiteral("LblFCB2"), QStringLiteral("FICHA DE COMPROVAÇÃO DE BOLSA")}},
                                 grupo);
    PanCPB1 = new PainelClicavel(QStringLiteral("PanCPB1"), {{QStringLiteral("LblCPB1"), QStringLiteral("CPB")},
                                                            {QStringLiteral("LblCPB2"), QStringLiteral("CADEIA DE PARENTES BOLSISTAS")}},
                                 grupo);
    // The cash and pre-enrolment buttons each sit in a frame of their own, because Executa shows
    // one frame and hides the other according to StatusAlvo.
    PanOCX2 = new QFrame(grupo);
    PanOCX2->setObjectName(QStringLiteral("PanOCX2"));
    auto* ocx = new QVBoxLayout(PanOCX2);
    ocx->setContentsMargins(0, 0, 0, 0);
    PanOCX1 = new PainelClicavel(QStringLiteral("PanOCX1"), {{QStringLiteral("LblOCX1"), QStringLiteral("OCX")},
                                                            {QStringLiteral("LblOCX2"), QStringLiteral("OPERAR CAIXA")}},
                                 PanOCX2);
    ocx->addWidget(PanOCX1);
    PanPreMat = new QFrame(grupo);
    PanPreMat->setObjectName(QStringLiteral("PanPreMat"));
    auto* pre = new QVBoxLayout(PanPreMat);
    pre->setContentsMargins(0, 0, 0, 0);
    BtnPreMat = new QPushButton(QStringLiteral("PRÉ-MATRICULAR"), PanPreMat);
    BtnPreMat->setObjectName(QStringLiteral("BtnPreMat"));
    BtnPreMat->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pre->addWidget(BtnPreMat);
    botoes->addWidget(PanFCB1);
    botoes->addWidget(PanCPB1);
    botoes->addWidget(PanOCX2);
    botoes->addWidget(PanPreMat);
    layout->addWidget(grupo);
    auto* GrbDebCre = new QGroupBox(this);
    GrbDebCre->setObjectName(QStringLiteral("GrbDebCre"));
    auto* debCre = new QHBoxLayout(GrbDebCre);
    PanDebCre1 = new PainelClicavel(QStringLiteral("PanDebCre1"), {{QStringLiteral("LblDebCre"), QStringLiteral("EXIBIR SALDO DEB/CRE")}},
                                    GrbDebCre);
    debCre->addWidget(PanDebCre1);
    layout->addWidget(GrbDebCre);

    connect(PanFCB1, &PainelClicavel::clicked, this, [this] { Justifica(QStringLiteral("TFrmFCB")); });
    connect(PanCPB1, &PainelClicavel::clicked, this, [this] { Justifica(QStringLiteral("TFrmCPB")); });
    connect(PanOCX1, &PainelClicavel::clicked, this, &TFrmMat::Matricula);
    connect(BtnPreMat, &QPushButton::clicked, this, &TFrmMat::PreMatricula);
    connect(PanDebCre1, &PainelClicavel::clicked, this, [this] { AbreTela(QStringLiteral("TFrmConDebCre")); });
}

TFrmMat::~TFrmMat() = default;

// Finds the line by its position on each call and returns a reference into the bar's list, so a
// change made through it is seen by the bar at once. The position must stay valid for as long as
// the step is open.
TEscolhaFM& TFrmMat::Escolha() const { return barra_->Escolhas.at(linha_); }

TDmOpePeriodo::ChaveMatricula TFrmMat::Chave() const
{
    const TEscolhaFM& e = Escolha();
    return {Periodo, e.CodCur, e.NumNiv, e.NumTur, barra_->CodAluno()};
}

// Each argument is a state: 0 disables the button, 1 enables it if it is also available, 2 leaves
// it as it is. Executa calls this with (2, 2, 2, 0 or 1) for the balance button alone, and later
// with (1, 1, 1, 2) for the others.
void TFrmMat::HabilitaBotoes(int fcb, int cpb, int acao, int debCre)
{
    const auto aplica = [](QWidget* w, int estado, bool disponivel) {
        if (estado != 2)
            w->setEnabled(estado == 1 && disponivel);
    };
    // State 1 isn't enough for the two justification buttons: the user's group needs the access
    // right and the screen must be registered, otherwise they stay disabled.
    aplica(PanFCB1, fcb, TemAcesso(QStringLiteral("MitOpeFCB"), App::instance().session().Cod_Grp) && TelaRegistrada(QStringLiteral("TFrmFCB")));
    aplica(PanCPB1, cpb, TemAcesso(QStringLiteral("MitOpeCPB"), App::instance().session().Cod_Grp) && TelaRegistrada(QStringLiteral("TFrmCPB")));
    // The target status picks which button the action state applies to; the other one lies in the
    // hidden frame.
    aplica(StatusAlvo == QLatin1String("MP") ? static_cast<QWidget*>(PanOCX1) : BtnPreMat, acao, true);
    aplica(PanDebCre1, debCre, TelaRegistrada(QStringLiteral("TFrmConDebCre")));
}

// The order matters: the balance warning comes first, then the row is written, and only then are
// the buttons enabled and the dialog run. If the balance query or the write fails, the dialog
// never opens.
void TFrmMat::Executa()
{
    try {
        TDmAlunos& dm = TDmAlunos::instancia();
        dm.QryConDebCre2->close();
        dm.QryConDebCre2->bind(QStringLiteral("NUM_PER"), Periodo);
        TDmAlunos::abrePorAluno(dm.QryConDebCre2, barra_->CodAluno());
        const bool temSaldo = !dm.QryConDebCre2->isEmpty();
        dm.QryConDebCre2->close();
        if (temSaldo)
            ui::Prompts::information(QStringLiteral("ATENÇÃO ! Este aluno possui Débito/Crédito de períodos anteriores."));
        HabilitaBotoes(2, 2, 2, temSaldo ? 1 : 0);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    const bool matricular = StatusAlvo == QLatin1String("MP");
    PanOCX2->setVisible(matricular);
    PanPreMat->setVisible(!matricular);
    setWindowTitle(matricular ? QStringLiteral("MATRICULAR") : QStringLiteral("PRÉ-MATRICULAR"));
    if (!GravaPreMatricula())
        return;
    try {
        // Run here for the counts it stores, not for its answer. A failure is shown but doesn't
        // stop the step, since the handlers count again before they act.
        DescontosJustificados();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    HabilitaBotoes(1, 1, 1, 2);
    ui::runModal(*this);
}

// Writes the row with its due dates and any received transfer in one transaction. An error at any
// point leaves before the commit, returns false and leaves gravada_ and the bar's line unchanged.
bool TFrmMat::GravaPreMatricula()
{
    TEscolhaFM& e = Escolha();
    const TDmOpePeriodo::ChaveMatricula k = Chave();
    db::Connection& c = App::instance().DtbRADEZE();
    QString periodoValor;
    try {
        ui::WaitCursor espera;
        db::Transaction t(c);
        // A row that already exists is not inserted again, and the step counts as concluded from
        // the start. Closing the dialog then keeps it, unless its discounts are still unjustified.
        Concluida = TDmOpePeriodo::QryAchaMatric(k).has_value();
        if (!Concluida) {
            TDmOpePeriodo::NovaMatricula m;
            m.chave = k;
            m.PlaPgto = e.PlaPgto;
            m.DscTPM = e.DscTPM;
            m.PerDes = e.PerDes;
            m.PerDesAdc1 = e.PerDesAdc1;
            m.PerDesAdc2 = e.PerDesAdc2;
            m.PerDesAdc3 = e.PerDesAdc3;
            m.FlgCAA = e.FlgCAA;
            m.FlgOriCAA = e.FlgOriCAA;
            m.FlgDatVen = e.FlgDatVen;
            const bool recebido = e.ViaTROU && !barra_->UnidadeOrigem.isEmpty();
            if (recebido)
                m.SglUniAnt = barra_->UnidadeOrigem;
            TDmOpePeriodo::QryInsMatric(m);
            // The Lirvane line's due dates are typed in the monthly-fee table; every one must be a date.
            if (e.PlaPgto > 0 && e.TipCur == QLatin1String("F")) {
                // The typed dates start at instalment 2, hence the offset: with a plan of 3,
                // instalments 2 and 3 read positions 0 and 1. A plan of 1 reads none.
                for (int parcela = 2; parcela <= e.PlaPgto; ++parcela) {
                    const QDate data = LeData(e.Vencimentos.value(parcela - 2));
                    // Throwing, rather than returning, takes the same path as a database error, so
                    // the row inserted above isn't committed without its dates.
                    if (!data.isValid())
                        throw db::DbError(QStringLiteral("Data de vencimento da parcela %1 inválida.").arg(parcela));
                    TDmOpePeriodo::QryUpdFF(k, e.PlaPgto, parcela, data);
                }
            }
            if (recebido)
                periodoValor = GravaRecebimento();
        }
        t.commit();
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return false;
    }
    gravada_ = true;
    // The transfer mark is cleared on the line but remembered in viaTROU_, so that done() can put
    // it back if the row is deleted.
    viaTROU_ = std::exchange(e.ViaTROU, false);
    // Told to the bar only after the commit. Set earlier, a failed write would leave the bar
    // believing the paid value was recorded, and the next attempt would skip it.
    if (!periodoValor.isEmpty())
        barra_->PeriodoValorTROU = periodoValor;
    if (viaTROU_) {
        auto* receber = barra_->findChild<PainelClicavel*>(QStringLiteral("PanRecTROU"));
        receber->setEnabled(TelaRegistrada(QStringLiteral("TFrmRecTROU")));
    }
    e.Status = QStringLiteral("F");
    return true;
}

// Called inside GravaPreMatricula's transaction. Returns the period under which the paid value was
// recorded, or an empty string when an earlier call of the visit had already done so.
QString TFrmMat::GravaRecebimento()
{
    const TEscolhaFM& e = Escolha();
    const TDmOpePeriodo::ChaveMatricula k = Chave();
    const QVariantHash& linha = barra_->LinhaHETROU;
    // The origin's row is copied only when course and level both match the chosen line; the class
    // isn't compared, as it may differ between the units.
    if (!linha.isEmpty() && linha.value(QStringLiteral("Cod_Cur")).toInt() == e.CodCur &&
        linha.value(QStringLiteral("Num_Niv")).toInt() == e.NumNiv) {
        TDmOpePeriodo3::QryUpdFMTROU(k.NumPer, k.CodAlu, k.CodCur, k.NumNiv, k.NumTur, linha);
    }
    // What was paid at the origin counts once in the visit, however many levels or attempts.
    if (!barra_->PeriodoValorTROU.isEmpty())
        return {};
    // The paid value goes to the session's current period, which need not be the period of the
    // enrolment in k.
    const SessionState& s = App::instance().session();
    TDmOpePeriodo3::QryUpdVlrAcuPgt(s.Num_PerAtu, k.CodAlu, s.Cod_Usu, barra_->ValorPagoOrigem);
    return s.Num_PerAtu;
}

// Compares the number of justifications with the number of non-zero discounts, and refreshes the
// three members that hold the counts. With 2 discounts, one FCB and a CPB give 1 + 1 >= 2, so
// true; the FCB alone gives false. An enrolment without discounts is justified at once, as 0 >= 0.
bool TFrmMat::DescontosJustificados()
{
    const TDmOpePeriodo::ChaveMatricula k = Chave();
    QtdFCB = TDmOpePeriodo::QryContaFCB(k);
    // However large the CPB total, it justifies one discount at most, and it needs both a positive
    // total for this enrolment and a CPB record of the student in the period.
    TemCPB = TDmOpePeriodo::QryTotDesCPB(k) > 0 && TDmOpePeriodo::QryAchaCPB(k.NumPer, k.CodAlu) ? 1 : 0;
    QtdDescontos = descontosGravados(k);
    return QtdFCB + TemCPB >= QtdDescontos;
}

// Opens the given justification screen only while something is left to justify, then counts again
// because the screen may have added records.
void TFrmMat::Justifica(const QString& tela)
{
    try {
        if (DescontosJustificados()) {
            ui::Prompts::information(kJustificar);
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    const TEscolhaFM& e = Escolha();
    AbreTelaRegistrada(tela, this, {{QStringLiteral("CodAluno"), barra_->CodAluno()},
                                    {QStringLiteral("NomAluno"), barra_->EdtNomAlu->text().trimmed()},
                                    {QStringLiteral("Turma"), e.Rotulo},
                                    {QStringLiteral("Periodo"), Periodo},
                                    {QStringLiteral("CodCurso"), e.CodCur},
                                    {QStringLiteral("NumNivel"), e.NumNiv},
                                    {QStringLiteral("NumTurma"), e.NumTur},
                                    {QStringLiteral("Lirvane"), e.TipCur == QLatin1String("F")},
                                    {QStringLiteral("Modo"), QStringLiteral("MAT")}});
    try {
        DescontosJustificados();
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
    }
}

void TFrmMat::AbreTela(const QString& tela)
{
    AbreTelaRegistrada(tela, this, {{QStringLiteral("CodAluno"), barra_->CodAluno()},
                                    {QStringLiteral("NomAluno"), barra_->EdtNomAlu->text().trimmed()},
                                    {QStringLiteral("Modo"), QStringLiteral("MAT")}});
}

void TFrmMat::InformacoesLirvane()
{
    const TEscolhaFM& e = Escolha();
    if (e.TipCur != QLatin1String("F"))
        return;
    AbreTelaRegistrada(QStringLiteral("TFrmInfPerfLV"), this,
                       {{QStringLiteral("Modo"), QStringLiteral("MA")}, {QStringLiteral("SiglaNivel"), e.SglNiv},
                        {QStringLiteral("CodAluno"), barra_->CodAluno()}, {QStringLiteral("CodCurso"), e.CodCur},
                        {QStringLiteral("NumNivel"), e.NumNiv}});
}

void TFrmMat::MostraNaBarra(const char* estado)
{
    const TEscolhaFM& e = Escolha();
    barra_->MostraVisualizador(e.CodCur, e.NumNiv);
    barra_->HabilitaBotoes(EstadosFM::Estado(estado));
}

// The return value says whether Matricula may go on, and feita whether the enrolment is already
// made. No percentage, or one of 99.5, gives true with feita false, so the cash screen follows. At
// 100 a confirmed cash operator gives true with feita true and no payment is asked; a refusal
// gives false, which closes the step.
bool TFrmMat::MatriculaPlena(bool& feita)
{
    feita = false;
    const std::optional<double> perDesFF = TDmOpePeriodo::QryObtemPerDesFF(Chave());
    if (!perDesFF || *perDesFF < 100)
        return true;
    if (!TdmCaixa::instance().TemContaAdiantamento()) {
        ui::Prompts::information(kSoCaixa);
        return false;
    }
    if (!ui::Prompts::confirm(kConfirmaPleno))
        return false;
    // A full enrolment has no validity date, so a null date goes with "MP", where a pre-enrolment
    // passes the date typed.
    TDmOpePeriodo::QryUpdDatPreMat(Chave(), QStringLiteral("MP"), QDate());
    feita = true;
    return true;
}

void TFrmMat::Matricula()
{
    try {
        if (!DescontosJustificados()) {
            ui::Prompts::information(QStringLiteral("Atenção ! É necessário justificar todos os descontos indicados na TPM."));
            return;
        }
        InformacoesLirvane();
        bool plena = false;
        if (!MatriculaPlena(plena)) {
            done(QDialog::Rejected);
            return;
        }
        if (!plena)
            AbreCaixa(this, ChamadorCaixa::Matricula, barra_->CodAluno());
        // Whether the payment went through is read from the stored status, not from the cash
        // screen. If it is still "PM" the dialog stays open and the operator can try again.
        const std::optional<QString> status = TDmOpePeriodo::QryAchaMatric(Chave());
        if (!status || (*status != QLatin1String("MP") && *status != QLatin1String("MD")))
            return;
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Concluida = true;
    MostraNaBarra(EstadosFM::S11);
    done(QDialog::Accepted);
}

void TFrmMat::PreMatricula()
{
    try {
        if (!DescontosJustificados()) {
            ui::Prompts::information(QStringLiteral("Atenção: é necessário justificar todos os descontos indicados na TPM."));
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Reached only with all discounts justified. The validity dialog's result becomes this step's
    // result, so cancelling it also ends the step, and done() then removes a row written by this
    // step.
    InformacoesLirvane();
    TFrmPreMat validade(this);
    validade.EdtTurma->setText(' ' + Escolha().Rotulo);
    ui::runModal(validade);
    done(validade.result());
}

// Closing the window or pressing Esc also arrives here through reject(), so the clean-up can't be
// skipped by leaving without a button.
void TFrmMat::done(int resultado)
{
    if (gravada_) {
        // Cleared first, so that a second call doesn't repeat the clean-up.
        gravada_ = false;
        bool apagar = !Concluida;
        try {
            // A concluded step is still checked for discounts. This catches a row that existed
            // before the step and was left with some of them unjustified.
            if (!apagar)
                apagar = !DescontosJustificados() && QtdDescontos > 0;
            // A paid enrolment is never a pre-enrolment any more: only "PM" is deleted.
            if (apagar && TDmOpePeriodo::QryAchaMatric(Chave()) == QStringLiteral("PM")) {
                TDmOpePeriodo::StpDelPreMatricula(Chave());
                Escolha().Status = QStringLiteral("A");
                // Unwritten again, the line still continues the received transfer.
                Escolha().ViaTROU = viaTROU_;
            }
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
        try {
            // Read from the database after the deletion attempt, so the bar learns what is really
            // stored even if the deletion failed. If the reading itself fails, the row is reported
            // as not kept.
            barra_->MatriculaMantida = TDmOpePeriodo::QryAchaMatric(Chave()).has_value();
        } catch (const std::exception&) {
            barra_->MatriculaMantida = false;
        }
    }
    QDialog::done(resultado);
}

// --- The validity dialog

TFrmPreMat::TFrmPreMat(TFrmMat* passo)
    : DialogoValidade(passo, QStringLiteral("FrmPreMat"), QStringLiteral("PRÉ-MATRICULAR")), passo_(passo)
{
    auto* PanTurma = new QFrame(this);
    PanTurma->setObjectName(QStringLiteral("PanTurma"));
    auto* turma = new QHBoxLayout(PanTurma);
    turma->addWidget(new QLabel(QStringLiteral("Pré-Matrícula no Nível/Turma "), PanTurma));
    EdtTurma = new QLineEdit(PanTurma);
    EdtTurma->setObjectName(QStringLiteral("EdtTurma"));
    EdtTurma->setReadOnly(true);
    turma->addWidget(EdtTurma);
    PanTurma->setEnabled(false);
    adiciona(PanTurma);
}

// Turns the row already written by the step into a dated pre-enrolment, or into a full enrolment
// at 100% or more. A missing payment plan closes the dialog, while an invalid date, a refusal or a
// database error leaves it open for another try.
void TFrmPreMat::Grava()
{
    TEscolhaFM& e = passo_->Escolha();
    if (e.DscTPM.trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Plano de Pagamento não escolhido !"));
        reject();
        return;
    }
    if (!ValidaValidade())
        return;
    const QDate validade = Validade();
    const TDmOpePeriodo::ChaveMatricula k = passo_->Chave();
    try {
        const std::optional<double> perDesFF = TDmOpePeriodo::QryObtemPerDesFF(k);
        if (perDesFF && *perDesFF >= 100) {
            if (!TdmCaixa::instance().TemContaAdiantamento()) {
                ui::Prompts::information(kSoCaixa);
                return;
            }
            if (!ui::Prompts::confirm(kConfirmaPleno))
                return;
            TDmOpePeriodo::QryUpdDatPreMat(k, QStringLiteral("MP"), QDate());
        } else {
            TDmOpePeriodo::QryUpdDatPreMat(k, QStringLiteral("PM"), validade);
        }
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return;
    }
    // Set before the receipt is offered: from here the enrolment stands, and a printing error is
    // shown without undoing it.
    passo_->Concluida = true;
    e.Status = QStringLiteral("F");
    if (ui::Prompts::confirm(QStringLiteral("Imprimir comprovante ?"))) {
        try {
            TFrmImCmpPre recibo(TFrmImCmpPre::Modo::PreMat);
            // The receipt reads the row back by its key, so it has to come after the status and
            // date are stored. With nothing to print, the printer dialog is skipped.
            if (recibo.CarregaPreMat(k))
                recibo.Imprime(this);
        } catch (const std::exception& ex) {
            erros::Mostra(ex);
        }
    }
    passo_->MostraNaBarra(EstadosFM::S12);
    accept();
}
