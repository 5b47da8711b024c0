/*
 * Takes the details for locking one enrolment, has the database carry out the lock, and can then
 * print the student's credit declaration. The opener identifies the enrolment through dynamic
 * properties, which the first showEvent copies into the private fields that later queries use as
 * their key. Confirming goes through the package question and then TrancaMatricula, which may stop
 * for a new chain base before its transaction. A committed lock sets the property Trancada and, if
 * there is credit, enables printing. Printing is a free function that gets the key and class label
 * as arguments, so it does not depend on the dialog's state.
 */
#include "enrolment/changes/TFrmFTM.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoDebCre.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/Nomeado.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/records/TDmAlunos.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QGridLayout>
#include <cmath>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmFTM::TFrmFTM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFTM"));
    setWindowTitle(QStringLiteral("FTM - FICHA DE TRANCAMENTO DE MATRÍCULA"));
    MontaTela();
}

// Builds the widgets and connects them, but loads no data, because the enrolment's properties are
// read only in showEvent. Radio buttons exclude one another within the same parent, so the reason
// pair and the balance pair each sit in their own group box and can be answered independently.
void TFrmFTM::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* cab = new QWidget(this);
    auto* g = new QGridLayout(cab);
    EdtCodAluno = nomeado(new QLineEdit(cab), "EdtCodAluno");
    EdtNomAluno = nomeado(new QLineEdit(cab), "EdtNomAluno");
    LblPeriodo = nomeado(new QLabel(QStringLiteral("Período"), cab), "LblPeriodo");
    EdtPeriodo = nomeado(new QLineEdit(cab), "EdtPeriodo");
    LblTurma = nomeado(new QLabel(QStringLiteral("Turma"), cab), "LblTurma");
    EdtTurma = nomeado(new QLineEdit(cab), "EdtTurma");
    EdtDatTra = nomeado(new QLineEdit(cab), "EdtDatTra");
    wwDlcDatUltAul = nomeado(new CampoData(cab), "wwDlcDatUltAul");
    // These fields only show what showEvent loads. In this block the date of the last lesson is
    // the one value the user may edit.
    for (QLineEdit* e : {EdtCodAluno, EdtNomAluno, EdtPeriodo, EdtTurma, EdtDatTra})
        e->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Aluno"), cab), 0, 0);
    g->addWidget(EdtCodAluno, 0, 1);
    g->addWidget(EdtNomAluno, 0, 2, 1, 3);
    g->addWidget(LblPeriodo, 1, 0);
    g->addWidget(EdtPeriodo, 1, 1);
    g->addWidget(LblTurma, 1, 2);
    g->addWidget(EdtTurma, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data do Trancamento"), cab), 2, 0);
    g->addWidget(EdtDatTra, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Última Aula Assistida"), cab), 2, 2);
    g->addWidget(wwDlcDatUltAul, 2, 3);
    l->addWidget(cab);

    auto* jtf = nomeado(new QGroupBox(QStringLiteral("Justificativa   -"), this), "GrbJustificativa");
    auto* lj = new QHBoxLayout(jtf);
    RbtAbandono = nomeado(new QRadioButton(QStringLiteral("Abandono"), jtf), "RbtAbandono");
    RbtOutros = nomeado(new QRadioButton(QStringLiteral("Outros Motivos"), jtf), "RbtOutros");
    lj->addWidget(RbtAbandono);
    lj->addWidget(RbtOutros);
    GrbMotivos = nomeado(new QGroupBox(QStringLiteral("Motivos"), this), "GrbMotivos");
    auto* lm = new QHBoxLayout(GrbMotivos);
    EdtMotivo = nomeado(new QLineEdit(GrbMotivos), "EdtMotivo");
    EdtMotivo->setMaxLength(80);
    lm->addWidget(EdtMotivo);
    // The reason text opens only when RbtOutros is clicked. Clicking RbtAbandono closes it again
    // and clears it, so a reason typed earlier is not sent along with code A.
    GrbMotivos->setEnabled(false);
    l->addWidget(jtf);
    l->addWidget(GrbMotivos);

    auto* sld = nomeado(new QGroupBox(QStringLiteral("Haverá saldo remanescente?"), this), "GrbSaldo");
    auto* ls = new QHBoxLayout(sld);
    RbtSim = nomeado(new QRadioButton(QStringLiteral("SIM"), sld), "RbtSim");
    RbtNao = nomeado(new QRadioButton(QStringLiteral("NÃO"), sld), "RbtNao");
    // The balance answer starts as "no". Setting it in code does not emit clicked, so the handlers
    // below do not run for it, and showEvent disables PanDebCre itself.
    RbtNao->setChecked(true);
    PanDebCre = new PainelClicavel(QStringLiteral("PanDebCre"), {{QStringLiteral("LblDebCre"), QStringLiteral("DÉBITO/ CRÉDITO")}}, sld);
    ls->addWidget(RbtSim);
    ls->addWidget(RbtNao);
    ls->addWidget(PanDebCre);
    l->addWidget(sld);

    auto* barra = new QHBoxLayout;
    BtnConfTM = nomeado(new QPushButton(QStringLiteral("&CONFIRMA"), this), "BtnConfTM");
    BtnImprimir = nomeado(new QPushButton(QStringLiteral("IMPRIMIR DECLARAÇÃO DE CRÉDITO"), this), "BtnImprimir");
    auto* fechar = nomeado(new QPushButton(QStringLiteral("&FECHAR"), this), "BtnFechar");
    for (QPushButton* b : {BtnConfTM, BtnImprimir, fechar}) {
        // Push buttons in a QDialog are auto-default, so Enter pressed in a text field could
        // trigger one of them. Turning this off keeps Enter from starting the lock by accident.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    l->addLayout(barra);

    connect(RbtAbandono, &QRadioButton::clicked, this, [this] {
        GrbMotivos->setEnabled(false);
        EdtMotivo->clear();
    });
    connect(RbtOutros, &QRadioButton::clicked, this, [this] { GrbMotivos->setEnabled(true); });
    connect(RbtSim, &QRadioButton::clicked, this, [this] {
        HabilitaDebCre(true);
        PanDebCre->setFocus();
    });
    connect(RbtNao, &QRadioButton::clicked, this, [this] { HabilitaDebCre(false); });
    connect(PanDebCre, &PainelClicavel::clicked, this, &TFrmFTM::AbreDebCre);
    connect(BtnConfTM, &QPushButton::clicked, this, &TFrmFTM::BtnConfTMClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmFTM::BtnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The LV course is recognised by its period alone, which the session holds. The answer is
// meaningful only after showEvent has filled periodo_.
bool TFrmFTM::Lirvane() const { return periodo_ == sessao().sNumPerLV; }

// Loads the enrolment here rather than in the constructor, because the opener's properties can be
// set only once the object exists. Qt may send further show events, for instance when a minimised
// window returns. Without mostrado_ these would overwrite the date the user typed and disable
// printing again after a lock.
void TFrmFTM::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (mostrado_)
        return;
    mostrado_ = true;
    codAlu_ = property("CodAluno").toInt();
    periodo_ = property("Periodo").toString();
    codCur_ = property("CodCurso").toInt();
    numNiv_ = property("NumNivel").toInt();
    numTur_ = property("NumTurma").toInt();
    EdtCodAluno->setText(QString::number(codAlu_));
    EdtNomAluno->setText(property("NomAluno").toString());
    LblPeriodo->setText(Lirvane() ? QStringLiteral("Curso") : QStringLiteral("Período"));
    // ConvertePeriodo only changes what is displayed; periodo_ keeps the stored form, which the
    // queries compare with Num_Per.
    EdtPeriodo->setText(Lirvane() ? QStringLiteral("LV") : ConvertePeriodo(periodo_, 1));
    LblTurma->setText(Lirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"));
    // LV enrolments take no date for the last lesson: the field is closed and the lookup further
    // down is skipped for them.
    wwDlcDatUltAul->setEnabled(!Lirvane());
    BtnImprimir->setEnabled(false);
    HabilitaDebCre(false);
    // The three lookups share one try block. A failure is shown, the remaining fields stay
    // unfilled, and the dialog stays open.
    try {
        // Shows the server's date, not the workstation's. It is for display only, since
        // TrancaMatricula sends no lock date to the procedure.
        EdtDatTra->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
        // Builds the class label from the level's code and the class number: level "B2" with class
        // 3 gives "B2.3", while an LV enrolment shows just "B2". The same label is later passed to
        // the declaration.
        db::Query t(conexao(), QStringLiteral(
            "SELECT btrim(N.Sgl_Niv) || CASE WHEN :lv THEN '' ELSE '.' || :t END FROM TbNiveis N "
            "WHERE N.Cod_Cur = :c AND N.Num_Niv = :n"));
        t.bind(QStringLiteral("lv"), Lirvane()).bind(QStringLiteral("t"), numTur_).bind(QStringLiteral("c"), codCur_);
        t.bind(QStringLiteral("n"), numNiv_).exec();
        EdtTurma->setText(t.first() ? t.value(0).asString() : QString());
        // The date is a suggestion that the user can change, looked up only when the session flag
        // Flg_Fch is S. With lessons on the 3rd, 5th and 10th and an absence recorded on the 10th,
        // the result is the 5th. Both sides are cast to date, so differing times of day do not
        // hide an absence.
        if (sessao().Flg_Fch == QLatin1String("S") && !Lirvane()) {
            // The last lesson the student attended: the latest lesson given without his absence.
            db::Query a(conexao(), QStringLiteral(
                "SELECT max(D.Dat_Aul) FROM TbAulasDadas D WHERE D.Num_Per = :p AND D.Cod_Cur = :c AND D.Num_Niv = :n "
                "AND D.Num_Tur = :t AND NOT EXISTS (SELECT 1 FROM TbFaltaAlu F WHERE F.Num_Per = D.Num_Per "
                "AND F.Cod_Cur = D.Cod_Cur AND F.Num_Niv = D.Num_Niv AND F.Num_Tur = D.Num_Tur AND F.Cod_Alu = :a "
                "AND F.Dat_Aul::date = D.Dat_Aul::date)"));
            a.bind(QStringLiteral("p"), periodo_).bind(QStringLiteral("c"), codCur_).bind(QStringLiteral("n"), numNiv_);
            a.bind(QStringLiteral("t"), numTur_).bind(QStringLiteral("a"), codAlu_).exec();
            // An aggregate without GROUP BY returns one row even when no lesson matches, and its
            // value is then null. Testing first() alone would not catch that case.
            if (a.first() && !a.value(0).isNull())
                wwDlcDatUltAul->setText(a.value(0).variant().toDate().toString(QStringLiteral("dd/MM/yyyy")));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmFTM::HabilitaDebCre(bool habilita) { PanDebCre->setHabilitado(habilita); }

// Opens the balance screen for the student and period through a hook in ServicoDebCre. If no hook
// is set, the click does nothing.
void TFrmFTM::AbreDebCre()
{
    if (ServicoDebCre::instance().AbreDebCre)
        ServicoDebCre::instance().AbreDebCre(this, periodo_, codAlu_);
}

bool TFrmFTM::AbreCadeiaCPB(int& novoBase)
{
    ui::Prompts::information(QStringLiteral("É necessário definir um novo aluno base na cadeia CPB."));
    const QVariantMap depois = AbreTelaRegistrada(QStringLiteral("TFrmCPB"), this,
                                                  {{QStringLiteral("CodAluno"), codAlu_},
                                                   {QStringLiteral("NomAluno"), EdtNomAluno->text()},
                                                   {QStringLiteral("Periodo"), periodo_},
                                                   {QStringLiteral("Modo"), QStringLiteral("FTM")}});
    // If the returned map has no NovoBase, toInt gives 0, which counts as no choice. The caller
    // then gives up the lock before it has opened its transaction.
    novoBase = depois.value(QStringLiteral("NovoBase")).toInt();
    if (novoBase > 0)
        return true;
    ui::Prompts::error(QStringLiteral("É necessário definir novo base."));
    return false;
}

// Validates the date, settles the chain's base, then calls the procedure and commits. It returns
// true only after the commit; each false return has already shown its reason, so the caller adds
// no message.
bool TFrmFTM::TrancaMatricula()
{
    QDate ultimaAula;
    // A blank date is accepted and goes to the procedure as null. Only a date that was filled in
    // but cannot be read stops the lock.
    if (!DataVazia(wwDlcDatUltAul->text())) {
        ultimaAula = LeData(wwDlcDatUltAul->text());
        if (!ultimaAula.isValid()) {
            ui::Prompts::error(QStringLiteral("Data da última aula inválida."));
            return false;
        }
    }
    int novoBase = 0;
    try {
        db::Query pede(conexao(), QStringLiteral("SELECT dbo.FnTrancamentoPedeBase(:p, :c, :n, :t, :a)"));
        pede.bind(QStringLiteral("p"), periodo_).bind(QStringLiteral("c"), codCur_).bind(QStringLiteral("n"), numNiv_);
        pede.bind(QStringLiteral("t"), numTur_).bind(QStringLiteral("a"), codAlu_).exec();
        // The database decides whether this enrolment needs a new base. If it does not, novoBase
        // stays 0 and is sent as null below.
        if (pede.first() && pede.value(0).variant().toBool() && !AbreCadeiaCPB(novoBase))
            return false;
        // Created after the chain screen has closed, so the wait cursor covers only the database
        // work. On an exception both this and the transaction object are destroyed before the
        // catch block shows its message.
        ui::WaitCursor espera;
        db::Transaction tr(conexao());
        db::Query q(conexao(), QStringLiteral(
            "SELECT * FROM dbo.SpTrancaMatricula(:p, :c, :n, :t, :a, :ult, :jtf, :mot, :sld, :usu, :base)"));
        q.bind(QStringLiteral("p"), periodo_).bind(QStringLiteral("c"), codCur_).bind(QStringLiteral("n"), numNiv_);
        q.bind(QStringLiteral("t"), numTur_).bind(QStringLiteral("a"), codAlu_);
        // A missing date is bound as a null that still carries the date-time type. A valid one is
        // sent as midnight at the start of that day.
        q.bind(QStringLiteral("ult"), ultimaAula.isValid() ? QVariant(ultimaAula.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)));
        // The reason goes as a one-letter code: O when RbtOutros is checked, otherwise A.
        q.bind(QStringLiteral("jtf"), RbtOutros->isChecked() ? QStringLiteral("O") : QStringLiteral("A"));
        q.bind(QStringLiteral("mot"), EdtMotivo->text().trimmed().toUpper());
        q.bind(QStringLiteral("sld"), RbtNao->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
        q.bind(QStringLiteral("usu"), sessao().Cod_Usu);
        q.bind(QStringLiteral("base"), novoBase > 0 ? QVariant(novoBase) : QVariant(QMetaType(QMetaType::Int)));
        q.exec();
        tr.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

// Tells whether the level has a credit balance above zero. Balances are looked up by period,
// course, level and student, without the class. Query errors are not caught here; BtnConfTMClick
// handles them.
bool TFrmFTM::TemCredito()
{
    db::Query q(conexao(), QStringLiteral("SELECT 1 FROM TbSaldoDebCre WHERE Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n "
                                          "AND Cod_Alu = :a AND Flg_DebCre = 'C' AND Per_DebCreAcu > 0"));
    q.bind(QStringLiteral("p"), periodo_).bind(QStringLiteral("c"), codCur_).bind(QStringLiteral("n"), numNiv_);
    q.bind(QStringLiteral("a"), codAlu_).exec();
    return q.first();
}

// Runs the whole confirmation. If the package lookup fails, nothing is locked, because the user
// could not be warned. The answer also selects the closing message, which reminds the user that
// the package's other enrolments are not cancelled by this step.
void TFrmFTM::BtnConfTMClick()
{
    bool pacote = false;
    try {
        pacote = TDmAlunos::instancia().VerifPacote(periodo_, codCur_, numNiv_, numTur_, codAlu_);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (pacote && !ui::Prompts::confirm(QStringLiteral("Esta matrícula pertence a um pacote de matrículas. Confirma o "
                                                        "trancamento desta matrícula?")))
        return;
    if (!TrancaMatricula())
        return;
    ui::Prompts::information(pacote ? QStringLiteral("Trancamento de matrícula finalizado. Verifique se é necessário "
                                                     "cancelar as demais matrículas do pacote.")
                                    : QStringLiteral("Trancamento de matrícula finalizado."));
    // The lock is already committed here, so this block has its own handler. An error while
    // checking the credit only leaves printing disabled, and the lines after it still record the
    // lock.
    try {
        BtnImprimir->setEnabled(TemCredito() && static_cast<bool>(ServicoDebCre::instance().ImprimeDeclaracaoCredito));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Stops a second click from sending the same enrolment to the procedure again while the dialog
    // remains open for printing.
    BtnConfTM->setEnabled(false);
    // Tells the opener that the lock took place. The dialog closes through reject, so its result
    // code does not show this.
    setProperty("Trancada", true);
}

void TFrmFTM::BtnImprimirClick() { ImprimeCreditoTrancamento(this, {periodo_, codCur_, numNiv_, numTur_, codAlu_}, EdtTurma->text()); }

// Fills a declaration from the database and passes it to the printing hook. It catches its own
// exceptions, so callers need no handler. Without a hook it returns silently, but only after the
// credit check has had the chance to report that there is nothing to print.
void ImprimeCreditoTrancamento(QWidget* pai, const TDmOpePeriodo::ChaveMatricula& k, const QString& turma)
{
    try {
        // An enrolment may have several lock records; the order and the limit pick the latest,
        // whose date goes on the declaration. The inner join means that a lock without a credit
        // balance yields no row at all.
        db::Query q(conexao(), QStringLiteral("SELECT S.Per_DebCreAcu, T.Dat_Tra FROM TbFTM T JOIN TbSaldoDebCre S "
                                              "ON S.Num_Per = T.Num_Per AND S.Cod_Cur = T.Cod_Cur AND S.Num_Niv = T.Num_Niv "
                                              "AND S.Cod_Alu = T.Cod_Alu AND S.Flg_DebCre = 'C' WHERE T.Num_Per = :p "
                                              "AND T.Cod_Cur = :c AND T.Num_Niv = :n AND T.Num_Tur = :t AND T.Cod_Alu = :a "
                                              "ORDER BY T.Dat_Tra DESC LIMIT 1"));
        q.bind(QStringLiteral("p"), k.NumPer).bind(QStringLiteral("c"), k.CodCur).bind(QStringLiteral("n"), k.NumNiv);
        q.bind(QStringLiteral("t"), k.NumTur).bind(QStringLiteral("a"), k.CodAlu).exec();
        if (!q.first() || q.value(0).asFloat() <= 0) {
            ui::Prompts::error(QStringLiteral("Não há Declaração (Cred.=0) para Imprimir !"));
            return;
        }
        if (!ServicoDebCre::instance().ImprimeDeclaracaoCredito)
            return;
        const bool lirvane = k.NumPer == sessao().sNumPerLV;
        ServicoDebCre::Declaracao d;
        d.codAlu = k.CodAlu;
        d.periodo = k.NumPer;
        d.turma = turma;
        d.dataTrancamento = q.value(1).variant().toDate();
        // For LV enrolments the date is looked up with class 1, whatever class number the key
        // carries.
        d.dataMatricula = ObtemDataMatricula(k.NumPer, k.CodAlu, k.CodCur, k.NumNiv, lirvane ? 1 : k.NumTur).date();
        d.percentual = q.value(0).asFloat();
        // When there is no integral value the credit is computed from zero, so the declaration
        // shows a credit of 0 and not an error.
        const std::optional<db::Money> integral = TDmOpePeriodo::ValorIntegral(k);
        // Integral value x accumulated percentage, to the cent.
        d.credito = db::Money::fromCents(std::llround(static_cast<double>(integral.value_or(db::Money()).cents()) * d.percentual / 100));
        ServicoDebCre::instance().ImprimeDeclaracaoCredito(pai, d);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("TFrmFTM", OpenMode::Modal, TFrmFTM)
