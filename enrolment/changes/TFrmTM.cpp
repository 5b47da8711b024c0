/*
 * Prepares the lock of one enrolment: a student and period are chosen, his enrolments appear in a
 * separate viewer, and the lock, record and credit actions work from there. The student arrives
 * through dynamic properties on first show or through the search, and both paths end in
 * CarregaMatriculas, which replaces the viewer. The viewer's MatriculaExibida signal then decides
 * whether the lock and credit panels are on. The text of EdtCodAluno is the only place the
 * student's code is kept, and the hidden course radios record whether the enrolment shown is a
 * Lirvane one. Lock and credit take their keys from the viewer, not from the period combo.
 */
#include "enrolment/changes/TFrmTM.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoFCH.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/Nomeado.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/changes/TFrmFTM.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmTM::TFrmTM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTM"));
    setWindowTitle(QStringLiteral("PREPARAÇÃO PARA TRANCAMENTO"));
    // Qt deletes the screen when it closes, so it must be created with new and no pointer to it
    // may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    MontaTela();
}

TFrmTM::~TFrmTM()
{
    // Visualizador is a QPointer and turns null by itself once the viewer is destroyed, so Fecha
    // is called on a live viewer. Doing this in the destructor body matters: the buttons still
    // exist if closing raises Fechada, whose handler calls HabilitaBotoes.
    if (Visualizador)
        Visualizador->Fecha(false);
}

void TFrmTM::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* aluno = new QGroupBox(this);
    auto* la = new QGridLayout(aluno);
    BtnPesquisar = nomeado(new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), aluno), "BtnPesquisar");
    EdtCodAluno = nomeado(new QLineEdit(aluno), "EdtCodAluno");
    EdtNomAluno = nomeado(new QLineEdit(aluno), "EdtNomAluno");
    // Read-only because CodAluno() parses this text: the code may come from the search or the
    // caller's property, not from typing.
    EdtCodAluno->setReadOnly(true);
    EdtNomAluno->setReadOnly(true);
    CbxNumPer = nomeado(new QComboBox(aluno), "CbxNumPer");
    la->addWidget(BtnPesquisar, 0, 0);
    la->addWidget(new QLabel(QStringLiteral("Código"), aluno), 0, 1);
    la->addWidget(EdtCodAluno, 0, 2);
    la->addWidget(new QLabel(QStringLiteral("Nome"), aluno), 0, 3);
    la->addWidget(EdtNomAluno, 0, 4);
    la->addWidget(new QLabel(QStringLiteral("Período"), aluno), 0, 5);
    la->addWidget(CbxNumPer, 0, 6);
    l->addWidget(aluno);
    auto* curso = new QGroupBox(this);
    auto* lc = new QHBoxLayout(curso);
    RdbCurReg = nomeado(new QRadioButton(QStringLiteral("Cursos Regulares:"), curso), "RdbCurReg");
    RdbCurLV = nomeado(new QRadioButton(QStringLiteral("Cursos Lirvane"), curso), "RdbCurLV");
    // The two radios share a parent, so checking one clears the other. Their group is hidden
    // below; they serve as state that Periodo() and HabilitaBotoes read, set by PreparaTela and
    // MatriculaExibida.
    RdbCurReg->setChecked(true);
    lc->addWidget(RdbCurReg);
    lc->addWidget(RdbCurLV);
    curso->hide();
    l->addWidget(curso);
    auto* barra = new QGroupBox(QStringLiteral("BT - BARRA DE TRANCAMENTO"), this);
    auto* lb = new QHBoxLayout(barra);
    BtnFI = nomeado(new QPushButton(QStringLiteral("FI"), barra), "BtnFI");
    BtnFCH = nomeado(new QPushButton(QStringLiteral("FCH"), barra), "BtnFCH");
    BtnFF = nomeado(new QPushButton(QStringLiteral("FF"), barra), "BtnFF");
    BtnHE = nomeado(new QPushButton(QStringLiteral("HE"), barra), "BtnHE");
    PanTM = new PainelClicavel(QStringLiteral("PanTM"), {{QStringLiteral("LblTM"), QStringLiteral("TRANCAR MATRÍCULA")}}, barra);
    PanConsFTM = new PainelClicavel(QStringLiteral("PanConsFTM"),
                                    {{QStringLiteral("LblConsFTM"), QStringLiteral("CONSULTAR FTM DO ALUNO")}}, barra);
    PanImpCred = new PainelClicavel(QStringLiteral("PanImpCred"),
                                    {{QStringLiteral("LblImpCred"), QStringLiteral("IMPRIMIR DECLARAÇÃO DE CRÉDITO")}}, barra);
    // The list type is spelled out because buttons and panels are different pointer types, and a
    // bare braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnFI, BtnFCH, BtnFF, BtnHE, PanTM, PanConsFTM, PanImpCred})
        lb->addWidget(w);
    l->addWidget(barra);
    l->addStretch();

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmTM::Pesquisa);
    connect(PanTM, &PainelClicavel::clicked, this, &TFrmTM::Tranca);
    // Period and student are read at the moment of the click, so the query follows whatever
    // enrolment the viewer showed last.
    connect(PanConsFTM, &PainelClicavel::clicked, this, [this] { TFrmConsFTM::Consulta(this, Periodo(), CodAluno()); });
    connect(PanImpCred, &PainelClicavel::clicked, this, &TFrmTM::ImprimeCredito);
    // The record hands back the name only when it closes stored.
    connect(BtnFI, &QPushButton::clicked, this, [this] {
        const QString nome = AbreTelaRegistrada(QStringLiteral("TFrmFI"), this, {{QStringLiteral("CodAluno"), CodAluno()}})
                                 .value(QStringLiteral("NomAluno"))
                                 .toString();
        // An empty result means there is no new name, and the one on screen stays.
        if (!nome.isEmpty())
            EdtNomAluno->setText(nome);
    });
    connect(BtnHE, &QPushButton::clicked, this, [this] {
        AbreTelaRegistrada(QStringLiteral("TFrmHE"), this,
                           {{QStringLiteral("CodAluno"), CodAluno()}, {QStringLiteral("NomAluno"), EdtNomAluno->text()}});
    });
    connect(BtnFCH, &QPushButton::clicked, this, [this] {
        // AbreAluno is a hook that may be unset, and calling an empty one would fail, so it is
        // tested here as well as when the button is enabled.
        if (ServicoFCH::instance().AbreAluno)
            ServicoFCH::instance().AbreAluno(this, Periodo(), CodAluno());
    });
    connect(BtnFF, &QPushButton::clicked, this, [this] {
        if (ServicoCaixa::instance().AbreFichaFinanceira)
            ServicoCaixa::instance().AbreFichaFinanceira(this, lista_, CodAluno(), QString(), Periodo());
    });
    // activated fires only for a choice made by the user, so filling the combo in PreparaTela
    // loads nothing. The test for -1 avoids the "Selecione o aluno" message while no student is
    // chosen.
    connect(CbxNumPer, &QComboBox::activated, this, [this] {
        if (CodAluno() != -1)
            CarregaMatriculas();
    });
}

void TFrmTM::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Qt sends a show event each time the window is shown again, and preparado_ limits the
    // preparation to the first. It waits for the show, not the constructor, so that the caller can
    // set the dynamic properties in between.
    if (!preparado_)
        PreparaTela();
}

// The Lirvane radio wins over the combo, because that period comes from the session and not from
// the list. An empty combo gives an empty string without calling the conversion.
QString TFrmTM::Periodo() const
{
    if (RdbCurLV->isChecked())
        return sessao().sNumPerLV;
    const QString t = CbxNumPer->currentText().trimmed();
    return t.isEmpty() ? QString() : ConvertePeriodo(t, 0);
}

// Gives -1 for empty or non-numeric text: "123" gives 123, "" gives -1. Callers compare with -1 to
// detect that no student is chosen.
int TFrmTM::CodAluno() const
{
    bool ok = false;
    const int c = EdtCodAluno->text().trimmed().toInt(&ok);
    return ok ? c : -1;
}

void TFrmTM::PreparaTela()
{
    // Set before the work, so another show event arriving meanwhile, for instance while an error
    // message is open, does not start it again.
    preparado_ = true;
    QString periodo = property("Periodo").toString();
    if (periodo.isEmpty())
        periodo = sessao().Num_PerAtu;
    // A property that was not set converts to 0, so opening the screen without a student leaves
    // both fields empty.
    if (property("CodAluno").toInt() > 0) {
        EdtCodAluno->setText(property("CodAluno").toString());
        EdtNomAluno->setText(property("NomAluno").toString());
    }
    try {
        // For the Lirvane period the radio carries the choice, and the combo is filled from the
        // current period. Otherwise the combo is filled from the given period, which is then
        // selected in its display form.
        if (periodo == sessao().sNumPerLV) {
            RdbCurLV->setChecked(true);
            PreenchePeriodos(sessao().Num_PerAtu, CbxNumPer, 1, 2, 2);
        } else {
            PreenchePeriodos(periodo, CbxNumPer, 1, 2, 2);
            SelecionaItemCombo(CbxNumPer, ConvertePeriodo(periodo, 1));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Returns before CarregaMatriculas, which would greet the user with an error message for
    // having no student yet.
    if (CodAluno() == -1) {
        HabilitaBotoes(0, 0, 0, 0, 0, 0);
        PanConsFTM->hide();
        return;
    }
    // The lock stays off until the viewer reports a status. The credit panel is requested with 1
    // but also stays off here, because HabilitaBotoes requires a viewer for it.
    HabilitaBotoes(1, 1, 1, 1, 0, 1);
    CarregaMatriculas();
}

// A 1 is a request, not a guarantee: the control comes on only if its screen or service is
// available too. For example, (2, 2, 2, 2, 1, 1) leaves the four record buttons alone and asks for
// lock and credit.
void TFrmTM::HabilitaBotoes(int fch, int fi, int ff, int he, int trancar, int impcred)
{
    const auto aplica = [](QWidget* w, int estado, bool pode) {
        if (estado != 2)
            w->setEnabled(estado == 1 && pode);
    };
    // The FCH button additionally needs the regular-course radio, so that radio must be up to date
    // before a call that passes 1 here.
    aplica(BtnFCH, fch, RdbCurReg->isChecked() && ServicoFCH::instance().AbreAluno);
    aplica(BtnFI, fi, TelaRegistrada(QStringLiteral("TFrmFI")));
    aplica(BtnFF, ff, static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira));
    aplica(BtnHE, he, TelaRegistrada(QStringLiteral("TFrmHE")));
    if (trancar != 2)
        PanTM->setHabilitado(trancar == 1 && TelaRegistrada(QStringLiteral("TFrmFTM")));
    if (impcred != 2) {
        bool credito = false;
        try {
            // The database is queried only when 1 is asked for and a viewer exists. The exception
            // is caught here, so a failed query shows its message and leaves the panel off instead
            // of reaching the callers.
            credito = impcred == 1 && Visualizador && TemCredito();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
        PanImpCred->setHabilitado(credito);
    }
}

void TFrmTM::Pesquisa()
{
    TFrmConAlu pesquisa(this);
    // The two values are read by index below, so an accepted search that delivers fewer is treated
    // like a cancelled one.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2) {
        HabilitaBotoes(0, 0, 0, 0, 0, 0);
        return;
    }
    EdtCodAluno->setText(pesquisa.ObjTelaAlu.Valores.at(0).trimmed());
    EdtNomAluno->setText(pesquisa.ObjTelaAlu.Valores.at(1).trimmed());
    HabilitaBotoes(1, 1, 1, 1, 0, 2);
    CarregaMatriculas();
}

int TFrmTM::ContaMatriculas()
{
    // Counts the chosen period together with the Lirvane one, as the student may have enrolments
    // in both. A null Via_HE counts as 'N' and is included; any value other than 'N' is left out.
    db::Query q(conexao(), QStringLiteral("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = :a AND Num_Per IN (:p, :lv) "
                                          "AND coalesce(Via_HE, 'N') = 'N'"));
    q.bind(QStringLiteral("a"), CodAluno()).bind(QStringLiteral("p"), Periodo()).bind(QStringLiteral("lv"), sessao().sNumPerLV).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

bool TFrmTM::ExisteFTM()
{
    db::Query q(conexao(), QStringLiteral("SELECT 1 FROM TbFTM WHERE Num_Per = :p AND Cod_Alu = :a LIMIT 1"));
    q.bind(QStringLiteral("p"), Periodo()).bind(QStringLiteral("a"), CodAluno()).exec();
    return q.first();
}

void TFrmTM::CarregaMatriculas()
{
    if (CodAluno() == -1) {
        ui::Prompts::error(QStringLiteral("Selecione o aluno. "));
        return;
    }
    try {
        // The lock is off while the list changes, so it cannot be clicked for the previous
        // enrolment. Only MatriculaExibida turns it on again.
        PanTM->setHabilitado(false);
        if (Visualizador)
            Visualizador->Fecha(false);
        // Comes before the early return, so earlier locks can be consulted even when the student
        // has no enrolment to show.
        PanConsFTM->setVisible(ExisteFTM());
        if (ContaMatriculas() == 0)
            return;
        // Each load gets a new viewer. Its fields and both connections are set before
        // CarregaLista, so the load knows its student and period and a signal raised during it is
        // not lost.
        Visualizador = new TFrmFM1(this);
        Visualizador->AlunoFM1 = CodAluno();
        Visualizador->PeriodoFM1 = CbxNumPer->currentText().trimmed();
        Visualizador->Chamador = QStringLiteral("FrmTM");
        connect(Visualizador, &TFrmFM1::MatriculaExibida, this, &TFrmTM::MatriculaExibida);
        // Closing the viewer leaves no enrolment to act on, so lock and credit go off while the
        // record buttons, which need only the student, keep their state.
        connect(Visualizador, &TFrmFM1::Fechada, this, [this] { HabilitaBotoes(2, 2, 2, 2, 0, 0); });
        Visualizador->CarregaLista();
        Visualizador->show();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmTM::MatriculaExibida(const QString& status)
{
    // The radio is set first because Periodo() follows it: from here on FCH, FF and the lock query
    // use the period of the enrolment shown.
    const bool lirvane = Visualizador && Visualizador->PeriodoAtual() == sessao().sNumPerLV;
    (lirvane ? RdbCurLV : RdbCurReg)->setChecked(true);
    // FCH is set directly because the call below passes 2 for it, which would keep the state from
    // the previous enrolment even if the course kind changed.
    BtnFCH->setEnabled(!lirvane && ServicoFCH::instance().AbreAluno && CodAluno() != -1);
    HabilitaBotoes(2, 2, 2, 2, status == QLatin1String("MP") ? 1 : 0, 1);
}

bool TFrmTM::TemCredito()
{
    if (!Visualizador)
        return false;
    // The lock record is matched with its class, while the balance is joined by period, course,
    // level and student only. Only a 'C' balance above zero counts.
    db::Query q(conexao(), QStringLiteral(
        "SELECT 1 FROM TbFTM T JOIN TbSaldoDebCre S ON S.Num_Per = T.Num_Per AND S.Cod_Cur = T.Cod_Cur "
        "AND S.Num_Niv = T.Num_Niv AND S.Cod_Alu = T.Cod_Alu AND S.Flg_DebCre = 'C' AND S.Per_DebCreAcu > 0 "
        "WHERE T.Num_Per = :p AND T.Cod_Cur = :c AND T.Num_Niv = :n AND T.Num_Tur = :t AND T.Cod_Alu = :a LIMIT 1"));
    q.bind(QStringLiteral("p"), Visualizador->PeriodoAtual()).bind(QStringLiteral("c"), Visualizador->CursoFM1);
    q.bind(QStringLiteral("n"), Visualizador->NivelFM1).bind(QStringLiteral("t"), Visualizador->TurmaFM1);
    q.bind(QStringLiteral("a"), CodAluno()).exec();
    return q.first();
}

void TFrmTM::Tranca()
{
    if (!Visualizador)
        return;
    // Course and level are kept so that the reload after the lock screen returns to this same
    // enrolment.
    const int curso = Visualizador->CursoFM1;
    const int nivel = Visualizador->NivelFM1;
    AbreTelaRegistrada(QStringLiteral("TFrmFTM"), this,
                       {{QStringLiteral("CodAluno"), CodAluno()}, {QStringLiteral("NomAluno"), EdtNomAluno->text()},
                        {QStringLiteral("Periodo"), Visualizador->PeriodoAtual()}, {QStringLiteral("CodCurso"), curso},
                        {QStringLiteral("NumNivel"), nivel}, {QStringLiteral("NumTurma"), Visualizador->TurmaFM1}});
    // Runs whether or not a lock was stored: the reload reads the enrolment again, and the
    // viewer's signal updates the panels.
    try {
        PanConsFTM->setVisible(ExisteFTM());
        Visualizador->CarregaLista(curso, nivel);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmTM::ImprimeCredito()
{
    if (!Visualizador)
        return;
    QString turma;
    try {
        db::Query q(conexao(), QStringLiteral("SELECT btrim(Sgl_Niv) FROM TbNiveis WHERE Cod_Cur = :c AND Num_Niv = :n"));
        q.bind(QStringLiteral("c"), Visualizador->CursoFM1).bind(QStringLiteral("n"), Visualizador->NivelFM1).exec();
        const bool lirvane = Visualizador->PeriodoAtual() == sessao().sNumPerLV;
        // Joins the level's Sgl_Niv and the class number: "B2" and class 3 give "B2.3", while a
        // Lirvane enrolment gives just "B2".
        turma = (q.first() ? q.value(0).asString() : QString()) + (lirvane ? QString() : '.' + QString::number(Visualizador->TurmaFM1));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ImprimeCreditoTrancamento(this, {Visualizador->PeriodoAtual(), Visualizador->CursoFM1, Visualizador->NivelFM1,
                                     Visualizador->TurmaFM1, CodAluno()}, turma);
}

// --- Lock records

TFrmConsFTM::TFrmConsFTM(QWidget* parent, const QString& numPer, int codAlu) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsFTM"));
    setWindowTitle(QStringLiteral("CONSULTA DE FICHAS DE TRANCAMENTO"));
    // One flag drives the first heading, the hidden column and the query, so the three agree for a
    // Lirvane period.
    const bool lirvane = numPer == sessao().sNumPerLV;
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("FTM's"), this));
    auto* grade = nomeado(new QTableWidget(0, 4, this), "wwDbgFTM");
    grade->setHorizontalHeaderLabels({lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"), QStringLiteral("Data de Trancamento"),
                                      QStringLiteral("Última Aula Assistida"), QStringLiteral("Justificativa")});
    // Hidden but still filled, which keeps the grid's column numbers equal to the query's.
    grade->setColumnHidden(2, lirvane);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grade->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grade);
    auto* fechar = nomeado(new QPushButton(QStringLiteral("&FECHAR"), this), "BtnFechar");
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(fechar);
    try {
        // Sorting uses the date column, not its formatted text, where "15/12/2023" would rank
        // above "02/01/2024". A Flg_Jtf of 'O' shows the written reason, anything else "Abandono".
        db::Query q(conexao(), QStringLiteral(
            "SELECT btrim(N.Sgl_Niv) || CASE WHEN :lv THEN '' ELSE '.' || T.Num_Tur END, to_char(T.Dat_Tra, 'DD/MM/YYYY'), "
            "       coalesce(to_char(T.Dat_UltAul, 'DD/MM/YYYY'), ''), "
            "       CASE WHEN T.Flg_Jtf = 'O' THEN coalesce(T.Dsc_Mot, '') ELSE 'Abandono' END "
            "FROM TbFTM T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
            "WHERE T.Num_Per = :p AND T.Cod_Alu = :a ORDER BY T.Dat_Tra DESC, T.Cod_Cur, N.Ord_Seq, T.Num_Tur"));
        q.bind(QStringLiteral("lv"), lirvane).bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
        while (q.next()) {
            const int r = grade->rowCount();
            grade->insertRow(r);
            for (int c = 0; c < 4; ++c)
                grade->setItem(r, c, new QTableWidgetItem(q.value(c).asString()));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmConsFTM::Consulta(QWidget* parent, const QString& numPer, int codAlu)
{
    // Lives on the stack for the length of the modal run, so this dialog must not be given
    // WA_DeleteOnClose.
    TFrmConsFTM f(parent, numPer, codAlu);
    ui::runModal(f);
}

REGISTER_SCREEN("MitMT", OpenMode::Child, TFrmTM)
