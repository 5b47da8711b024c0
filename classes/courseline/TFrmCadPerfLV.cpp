/*
 * Shows one student's lessons at one course-line level and decides what may be done with the
 * selected lesson. Loading runs in a chain: CarregaAluno fills the student and the levels,
 * NivelEscolhido then reads the enrolment and after it the lessons, and RegraLinha sets the
 * buttons for the current row. niveis_, tipo_ and lista_ hold what was last read, while the
 * enrolment key is rebuilt from the widgets by Chave whenever it is needed. Actions that change
 * data read the affected part again instead of patching the lists. The certificate is issued from
 * the values on the screen.
 */
#include "classes/courseline/TFrmCadPerfLV.h"

#include "classes/courseline/TFrmDigNotaLV.h"
#include "classes/courseline/TFrmImPerfLV.h"
#include "classes/courseline/TFrmInfPerfLV.h"
#include "classes/grades/Certificados.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "core/data/ModelosCertificado.h"
#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campoLeitura(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// Both captions keep the mnemonic on the B, so the shortcut stays the same when RegraLinha swaps
// them.
const char* const kLiberar = "LI&BERAR LIÇÃO";
const char* const kCancelarLiberacao = "CANCELAR LI&BERAÇÃO";

}  // namespace

TFrmCadPerfLV::TFrmCadPerfLV(QWidget* parent) : QWidget(parent)
{
    // The screen deletes itself when closed, so a pointer from CreateAluno must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CADASTRO DE PERFORMANCE LIRVANE - CP-LV"));
    EdtCodAlu = campoLeitura(this);
    EdtNomAlu = campoLeitura(this);
    BtnPesquisar = new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), this);
    BtnPesquisar->setToolTip(QStringLiteral("Pesquisa de Alunos para Cursos Lirvane"));
    CbxNivel = new QComboBox(this);
    EdtDatMat = campoLeitura(this);
    EdtTelefone = campoLeitura(this);
    EdtEmail = campoLeitura(this);
    LblTipoAval = new QLabel(this);
    EdtPrazo = campoLeitura(this);
    LblVencido = new QLabel(QStringLiteral("Vencido"), this);
    LblVencido->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblVencido->hide();
    BtnAlterar = new QPushButton(QStringLiteral("&ALTERAR"), this);
    BtnAlterar->setToolTip(QStringLiteral("Tela para alterar o Tipo de Avaliação e Prazo máximo do Nível"));
    BtnAlterar->setEnabled(false);
    // Number and order of the columns must match LicaoLV::Textos, whose result MostraLicoes writes
    // cell by cell.
    GrdLicoes = new QTableWidget(0, 11, this);
    GrdLicoes->setHorizontalHeaderLabels(
        {QStringLiteral("Nº Lição"), QStringLiteral("Datas\nInício"), QStringLiteral("Datas\nFim"),
         QStringLiteral("Avaliação Parcial\nRepetition of Basic Vocabulary"),
         QStringLiteral("Avaliação Parcial\nRepetition of the Situation Text"), QStringLiteral("Avaliação Parcial\nActing Out"),
         QStringLiteral("Avaliação Parcial\nAction Drills"), QStringLiteral("Avaliação Parcial\nWritten Exercises"),
         QStringLiteral("Avaliação Parcial\nListening Comprehension"), QStringLiteral("Avaliação Final"),
         QStringLiteral("Situação")});
    GrdLicoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdLicoes->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdLicoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdLicoes->verticalHeader()->hide();
    GrdLicoes->resizeColumnsToContents();
    BtnFI = new QPushButton(QStringLiteral("FI"), this);
    BtnFI->setToolTip(QStringLiteral("FI - Ficha Individual"));
    BtnLancarNotas = new QPushButton(QStringLiteral("&LANÇAR NOTAS"), this);
    BtnLiberar = new QPushButton(QString::fromUtf8(kLiberar), this);
    BtnLiberar->setToolTip(QStringLiteral("liberação da Lição"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setToolTip(QStringLiteral("Imprime Performance do Aluno"));
    BtnCertificado = new QPushButton(QStringLiteral("IM&PRIMIR CERTIFICADO"), this);
    BtnCertificado->setToolTip(QStringLiteral("Imprime Certificado do Nível"));
    EdtMediaFinal = campoLeitura(this);
    LblSituacao = new QLabel(this);

    auto* dados = new QGridLayout;
    dados->addWidget(new QLabel(QStringLiteral("Aluno"), this), 0, 0);
    dados->addWidget(EdtCodAlu, 0, 1);
    dados->addWidget(EdtNomAlu, 0, 2, 1, 3);
    dados->addWidget(BtnPesquisar, 0, 5);
    dados->addWidget(new QLabel(QStringLiteral("Nível"), this), 1, 0);
    dados->addWidget(CbxNivel, 1, 1);
    dados->addWidget(new QLabel(QStringLiteral("Data da Matrícula"), this), 1, 2);
    dados->addWidget(EdtDatMat, 1, 3);
    dados->addWidget(new QLabel(QStringLiteral("Telefone"), this), 2, 0);
    dados->addWidget(EdtTelefone, 2, 1);
    dados->addWidget(new QLabel(QStringLiteral("e-mail"), this), 2, 2);
    dados->addWidget(EdtEmail, 2, 3, 1, 3);
    auto* avaliacao = new QHBoxLayout;
    avaliacao->addWidget(LblTipoAval);
    avaliacao->addWidget(new QLabel(QStringLiteral("Prazo sugerido para o término deste nível"), this));
    avaliacao->addWidget(EdtPrazo);
    avaliacao->addWidget(LblVencido);
    avaliacao->addWidget(BtnAlterar);
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {BtnFI, BtnLancarNotas, BtnLiberar, BtnImprimir, BtnCertificado})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Média Final"), this));
    barra->addWidget(EdtMediaFinal);
    barra->addWidget(LblSituacao);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dados);
    layout->addLayout(avaliacao);
    layout->addWidget(GrdLicoes, 1);
    layout->addLayout(barra);
    // The size it takes when restored; it opens maximised (a resize after would undo that).
    resize(1100, 600);
    setWindowState(Qt::WindowMaximized);
    // Nothing is loaded yet, so all five buttons start disabled until a student is read.
    Botoes(Off, Off, Off, Off, Off);

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmCadPerfLV::PesquisaAluno);
    // activated fires for a choice by the user and not for setCurrentIndex, which is why
    // CarregaNiveis calls NivelEscolhido itself.
    connect(CbxNivel, qOverload<int>(&QComboBox::activated), this, &TFrmCadPerfLV::NivelEscolhido);
    // The signal also comes when only the column changes; comparing the rows avoids working out
    // the same buttons again.
    connect(GrdLicoes, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            RegraLinha();
    });
    connect(BtnFI, &QPushButton::clicked, this, &TFrmCadPerfLV::AbreFI);
    connect(BtnLancarNotas, &QPushButton::clicked, this, &TFrmCadPerfLV::LancaNotas);
    connect(BtnLiberar, &QPushButton::clicked, this, &TFrmCadPerfLV::LiberaLicao);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCadPerfLV::Alterar);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCadPerfLV::Imprimir);
    connect(BtnCertificado, &QPushButton::clicked, this, &TFrmCadPerfLV::ImprimeCertificado);
}

// Marks the screen as prepared before loading, so the first showEvent does not load a second time
// from the properties. A zero student code opens it empty, ready for a search.
TFrmCadPerfLV* TFrmCadPerfLV::CreateAluno(QWidget* parent, const QString& nomAluno, int numNiv, int codCur, int codAlu)
{
    auto* f = new TFrmCadPerfLV(parent);
    f->preparado_ = true;
    if (codAlu != 0)
        f->CarregaAluno(codAlu, nomAluno, codCur, numNiv);
    return f;
}

// For a screen created without CreateAluno, the student comes in dynamic properties, which have to
// be set before the first show. Later shows, such as after being hidden, skip this and keep the
// loaded student and row. An unset CodAluno reads as 0 and leaves the screen empty.
void TFrmCadPerfLV::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (preparado_)
        return;
    preparado_ = true;
    if (property("CodAluno").toInt() != 0)
        CarregaAluno(property("CodAluno").toInt(), property("NomAluno").toString(), property("CodCurso").toInt(),
                     property("NumNivel").toInt());
}

// Relies on the combo's entries standing in the same order as niveis_. With no level selected the
// course and level are 0. The student's code is read back from the text field, and the
// pseudo-period comes from the session.
lirvane::ChaveLV TFrmCadPerfLV::Chave() const
{
    const int i = CbxNivel->currentIndex();
    const lirvane::NivelAluLV nivel = i >= 0 && i < niveis_.size() ? niveis_.at(i) : lirvane::NivelAluLV{};
    return {App::instance().session().sNumPerLV, nivel.Cod_Cur, nivel.Num_Niv, EdtCodAlu->text().toInt()};
}

// On and Off set a button, Mantem leaves it as it is. Whatever was asked, an empty tipo_ then
// disables everything but BtnFI: Botoes(On, On, Off, On, On) without an evaluation type leaves
// just BtnFI enabled. Callers therefore need tipo_ to be up to date before calling.
void TFrmCadPerfLV::Botoes(Estado fi, Estado lancar, Estado certificado, Estado imprimir, Estado liberar)
{
    const auto aplica = [](QPushButton* b, Estado e, bool permitido) {
        if (e != Mantem)
            b->setEnabled(e == On);
        if (!permitido)
            b->setEnabled(false);
    };
    const bool comTipo = !tipo_.isEmpty();
    aplica(BtnFI, fi, true);
    aplica(BtnLancarNotas, lancar, comTipo);
    aplica(BtnCertificado, certificado, comTipo);
    aplica(BtnImprimir, imprimir, comTipo);
    aplica(BtnLiberar, liberar, comTipo);
}

// The pointer goes into lista_ and is good only until the list is read again. Callers that reload
// copy iNumLic first. Null when no row is selected.
const lirvane::LicaoLV* TFrmCadPerfLV::licaoAtual() const
{
    const int i = GrdLicoes->currentRow();
    return i >= 0 && i < lista_.licoes.size() ? &lista_.licoes.at(i) : nullptr;
}

// The order of the tests matters: situation first, then marks under way, then whether the previous
// lesson lets this one start. The release button's text changes only in the two branches that
// enable it, and LiberaLicao builds its question from the tooltip set here.
void TFrmCadPerfLV::RegraLinha()
{
    const lirvane::LicaoLV* l = licaoAtual();
    if (!l)
        return;
    // The certificate needs a final average on the screen, so MostraMedia has to run before this.
    const Estado comMedia = EdtMediaFinal->text().trimmed().isEmpty() ? Off : On;
    if (l->sFlgSit == QLatin1String("A") || l->sFlgSit == QLatin1String("R")
        || (l->iNumLic == lista_.LicaoAtual && l->Fazendo == QLatin1String("S"))) {
        // Decided lessons and the current one with marks under way accept marks but can no longer
        // be released.
        Botoes(On, On, comMedia, On, Off);
    } else if (l->sFlgSit == QLatin1String("L")) {
        // A released lesson takes no marks; the same button now offers to undo the release.
        BtnLiberar->setText(QString::fromUtf8(kCancelarLiberacao));
        BtnLiberar->setToolTip(QStringLiteral("cancelamento da liberação da Lição"));
        Botoes(On, Off, comMedia, On, On);
    } else if (l->Fazendo != QLatin1String("N")) {
        // Reached by a lesson with marks that is not the current one. With marks open in 3 and 5,
        // LicaoAtual is 5 and lesson 3 lands here. An unknown situation code does too, as it
        // leaves Fazendo empty.
        Botoes(On, On, Off, On, Off);
    } else if (!l->SitLicAnt.isEmpty() && l->SitLicAnt != QLatin1String("R")) {
        // Untouched, and the previous lesson has a situation other than failed. Lesson 1 always
        // passes this test, because its SitLicAnt is "1".
        BtnLiberar->setText(QString::fromUtf8(kLiberar));
        BtnLiberar->setToolTip(QStringLiteral("liberação da Lição"));
        Botoes(On, On, Off, On, On);
    } else {
        // The previous lesson is failed or has no situation yet, so this one can be neither marked
        // nor released.
        Botoes(On, Off, Off, On, Off);
    }
}

void TFrmCadPerfLV::CarregaAluno(int codAlu, const QString& nomAluno, int codCur, int numNiv)
{
    // The code goes in first: both loads below, and Chave, read it back from this field.
    EdtCodAlu->setText(QString::number(codAlu));
    EdtNomAlu->setText(nomAluno);
    CarregaDadosAluno();
    CarregaNiveis(codCur, numNiv);
}

// Also used alone after AbreFI, hence the Mantem for marks and release: those depend on the
// selected row, which has not changed. If the query fails, the fields keep their previous text.
void TFrmCadPerfLV::CarregaDadosAluno()
{
    try {
        const auto dados = lirvane::QryDadosAluLV(conexao(), EdtCodAlu->text().toInt());
        EdtTelefone->setText(dados ? dados->Telefone : QString());
        EdtEmail->setText(dados ? dados->Email : QString());
        if (dados) {
            EdtNomAlu->setText(dados->Nom_Alu);
            Botoes(On, Mantem, On, On, Mantem);
        } else {
            Botoes(Off, Off, Off, Off, Off);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// After a failed query the level list is emptied and the chain still goes on, so the enrolment
// fields do not keep the previous level's data.
void TFrmCadPerfLV::CarregaNiveis(int codCur, int numNiv)
{
    try {
        niveis_ = lirvane::QryNivAluLV(conexao(), EdtCodAlu->text().toInt());
    } catch (const db::DbError& e) {
        niveis_.clear();
        erros::Mostra(e);
    }
    const QSignalBlocker bloqueio(CbxNivel);
    CbxNivel->clear();
    // The first level is the choice when the requested course and level are not among the
    // student's.
    int escolhido = 0;
    for (int i = 0; i < niveis_.size(); ++i) {
        CbxNivel->addItem(niveis_.at(i).Sgl_Niv);
        if (niveis_.at(i).Cod_Cur == codCur && niveis_.at(i).Num_Niv == numNiv)
            escolhido = i;
    }
    CbxNivel->setCurrentIndex(niveis_.isEmpty() ? -1 : escolhido);
    NivelEscolhido();
}

// The enrolment is read before the lessons because it sets tipo_, on which the buttons of the
// second step depend. A student without levels passes the test and goes through both loads with a
// zero key; the message is for a level whose abbreviation is blank.
void TFrmCadPerfLV::NivelEscolhido()
{
    if (!niveis_.isEmpty() && CbxNivel->currentText().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe o Nível."));
        return;
    }
    CarregaMatricula();
    CarregaLicoes();
}

void TFrmCadPerfLV::CarregaMatricula()
{
    // Stays empty both when there is no enrolment and when the query fails; the lines below then
    // clear the fields and disable BtnAlterar.
    std::optional<lirvane::DadosMatAlu> m;
    try {
        m = lirvane::QryDadosMatAlu(conexao(), Chave());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Only "I" and "P" count as a type. Any other value becomes empty, which blocks marks,
    // release, printing and certificate, while BtnAlterar stays enabled so that a type can be
    // chosen.
    tipo_ = m && (m->sFlgAvlLV == QLatin1String("I") || m->sFlgAvlLV == QLatin1String("P")) ? m->sFlgAvlLV : QString();
    EdtDatMat->setText(m ? lirvane::FormataData(m->DatMat) : QString());
    LblTipoAval->setText(m ? TFrmImPerfLV::TipoAvaliacao(tipo_) : QString());
    EdtPrazo->setText(m ? lirvane::FormataData(m->dDatMaxLV) : QString());
    // Compared with the server's clock, not the workstation's, and asked for only when there is a
    // deadline.
    LblVencido->setVisible(m && m->dDatMaxLV.isValid() && ObtemDataHoraServidor() > m->dDatMaxLV);
    BtnAlterar->setEnabled(m.has_value());
    if (m && tipo_.isEmpty())
        Botoes(On, Off, Off, Off, Off);
    else if (m)
        Botoes(On, Mantem, Mantem, Mantem, Mantem);
}

// Reads the list again and puts the selection back on the given lesson, so that a reload after an
// action does not move the user to another row.
void TFrmCadPerfLV::CarregaLicoes(int iNumLic)
{
    if (EdtCodAlu->text().toInt() == 0) {
        ui::Prompts::error(QStringLiteral("Informe o aluno."));
        return;
    }
    try {
        lista_ = lirvane::QryConsCadPerfLV(conexao(), Chave());
    } catch (const db::DbError& e) {
        lista_ = {};
        erros::Mostra(e);
    }
    MostraLicoes();
    if (lista_.licoes.isEmpty()) {
        Botoes(On, Off, Off, Off, Off);
        return;
    }
    // A base state for the new list; RegraLinha refines it below for the selected row.
    Botoes(On, Off, Off, On, Off);
    // Has to come before RegraLinha, which looks at the average to decide on the certificate.
    MostraMedia();
    // The signal is blocked and RegraLinha called directly, since selecting the row that is
    // already current would emit nothing and leave the buttons at the base state.
    const QSignalBlocker bloqueio(GrdLicoes);
    // A lesson not in the list gives -1, which max turns into the first row.
    GrdLicoes->setCurrentCell(std::max(0, lista_.indice(iNumLic)), 0);
    RegraLinha();
}

void TFrmCadPerfLV::MostraLicoes()
{
    // Changing the row count can move the current cell; without the blocker RegraLinha could run
    // on a half-filled grid.
    const QSignalBlocker bloqueio(GrdLicoes);
    GrdLicoes->setRowCount(static_cast<int>(lista_.licoes.size()));
    for (int i = 0; i < lista_.licoes.size(); ++i) {
        const lirvane::LicaoLV& l = lista_.licoes.at(i);
        const QStringList textos = l.Textos();
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            if (l.sFlgSit == QLatin1String("R"))
                item->setForeground(Qt::red);
            // Column 8 is listening, which shows OK or nothing; column 7 is written exercises, a
            // mark or OK.
            if (c == 8)
                item->setTextAlignment(Qt::AlignCenter);
            else if (c == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GrdLicoes->setItem(i, c, item);
        }
    }
    GrdLicoes->resizeColumnsToContents();
}

// LicaoAtual other than 0 means some lesson still has no situation, so the average and result stay
// blank.
void TFrmCadPerfLV::MostraMedia()
{
    EdtMediaFinal->clear();
    LblSituacao->clear();
    if (lista_.LicaoAtual != 0)
        return;
    try {
        const lirvane::MediaFinalLV m = lirvane::QryMediaFinalNivLV(conexao(), Chave());
        EdtMediaFinal->setText(lirvane::FormataNota(m.MediaFinal));
        LblSituacao->setText(m.Flg_Apr);
        LblSituacao->setStyleSheet(m.Flg_Apr == QLatin1String("Aprovado") ? QStringLiteral("color: blue")
                                                                          : QStringLiteral("color: red"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmCadPerfLV::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    pesquisa.TipoPesquisa = 0;
    // A cancelled search, or one without a code in its first value, leaves the present student on
    // the screen.
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2
        || pesquisa.ObjTelaAlu.Valores.at(0).trimmed().isEmpty())
        return;
    CarregaAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
}

void TFrmCadPerfLV::AbreFI()
{
    // The dialog is found by its registered name; if it is not registered, or is not a QDialog,
    // the button does nothing.
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmFI"));
    if (!e || !e->create)
        return;
    // Although the screen is passed as parent, the unique_ptr destroys the dialog at the end of
    // this method; Qt then removes it from the parent's children, so it is not deleted twice.
    std::unique_ptr<QWidget> w(e->create(this));
    auto* d = qobject_cast<QDialog*>(w.get());
    if (!d)
        return;
    d->setProperty("CodAluno", EdtCodAlu->text().toInt());
    ui::runModal(*d);
    // The student's details may have been edited in the dialog, so name, phone and e-mail are read
    // again.
    CarregaDadosAluno();
}

void TFrmCadPerfLV::LancaNotas()
{
    const lirvane::LicaoLV* l = licaoAtual();
    if (!l)
        return;
    // Kept apart because the reload replaces the list l points into.
    const int iNumLic = l->iNumLic;
    TFrmDigNotaLV dialogo(Chave(), tipo_, *l, this);
    // The whole list is read again, not just this row: a new situation here also changes SitLicAnt
    // of the next lesson and possibly LicaoAtual.
    if (ui::runModal(dialogo) == QDialog::Accepted && dialogo.Modificado)
        CarregaLicoes(iNumLic);
}

void TFrmCadPerfLV::LiberaLicao()
{
    const lirvane::LicaoLV* l = licaoAtual();
    if (!l || !ui::Prompts::confirm(QStringLiteral("Confirma ") + BtnLiberar->toolTip() + QStringLiteral("?")))
        return;
    const int iNumLic = l->iNumLic;
    try {
        // The direction follows the row as loaded: "L" cancels the release, anything else asks for
        // one.
        lirvane::QryUpdSitLicMatLV(conexao(), Chave(), iNumLic, l->sFlgSit != QLatin1String("L"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Runs after an error as well, so the grid shows what the database holds, including when the
    // update matched no row.
    CarregaLicoes(iNumLic);
}

// Values go to the dialog as dynamic properties set before it runs, and "Gravou" comes back the
// same way to tell whether it saved.
void TFrmCadPerfLV::Alterar()
{
    const lirvane::ChaveLV chave = Chave();
    TFrmInfPerfLV dialogo(this);
    dialogo.setProperty("Modo", QStringLiteral("PA"));
    dialogo.setProperty("SiglaNivel", CbxNivel->currentText());
    dialogo.setProperty("TipoAvaliacao", tipo_);
    dialogo.setProperty("Prazo", EdtPrazo->text());
    dialogo.setProperty("CodAluno", chave.Cod_Alu);
    dialogo.setProperty("CodCurso", chave.Cod_Cur);
    dialogo.setProperty("NumNivel", chave.Num_Niv);
    if (ui::runModal(dialogo) == QDialog::Accepted && dialogo.property("Gravou").toBool()) {
        CarregaMatricula();
        // CarregaMatricula may leave buttons as they were, so a known state is set for the case
        // without a selected lesson, where RegraLinha returns at once.
        Botoes(On, Off, Off, On, Off);
    }
    RegraLinha();
}

void TFrmCadPerfLV::Imprimir()
{
    // The number is kept to select the same lesson again after printing.
    const lirvane::LicaoLV* l = licaoAtual();
    const int iNumLic = l ? l->iNumLic : 0;
    try {
        // The report's heading is taken from the screen's own texts; the deadline notice is passed
        // only while its label is visible.
        const TFrmImPerfLV::Rotulos r{EdtCodAlu->text(), EdtNomAlu->text(), EdtTelefone->text(), EdtEmail->text(),
                                      CbxNivel->currentText(), EdtDatMat->text(), LblTipoAval->text(),
                                      EdtPrazo->text(), LblVencido->isVisible() ? LblVencido->text() : QString(),
                                      EdtMediaFinal->text(), LblSituacao->text()};
        report::printWithDialog(TFrmImPerfLV::Gera(r, lista_.licoes), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    GrdLicoes->setCurrentCell(std::max(0, lista_.indice(iNumLic)), 0);
}

// Walks from the last lesson back to the first with a usable end date. Dates a hundred years old
// or more are skipped: with a server year of 2024 the limit is 1924, so an end in 1900 is passed
// over and one on 15/06/2024 gives "06/2024". Empty when no lesson qualifies.
QString TFrmCadPerfLV::MesAnoConclusao() const
{
    const int limite = ObtemDataServidor().year() - 100;
    for (auto l = lista_.licoes.crbegin(); l != lista_.licoes.crend(); ++l)
        if (l->dDatFim.isValid() && l->dDatFim.date().year() > limite)
            return l->dDatFim.date().toString(QStringLiteral("MM/yyyy"));
    return {};
}

// Returns the issued file, or an empty text when a check fails, a dialog is cancelled or an
// exception is caught.
QString TFrmCadPerfLV::ImprimeCertificado()
{
    // The test is on the label filled by MostraMedia, so approval is what the screen last read.
    if (LblSituacao->text() != QLatin1String("Aprovado")) {
        ui::Prompts::error(QStringLiteral("Aluno não está aprovado no nível."));
        return {};
    }
    const lirvane::ChaveLV chave = Chave();
    try {
        const std::optional<certificado::Registro> registro = certificado::LeRegistro(conexao(), chave.Cod_Cur, chave.Num_Niv);
        if (!registro) {
            ui::Prompts::error(QStringLiteral("Não foi cadastrado um certificado para o nível do aluno."));
            return {};
        }
        TFrmPIDiplom selecao(EdtCodAlu->text(), registro->arquivos, this);
        // The certificate is for the student on the screen alone, so the option for all is
        // disabled.
        selecao.RbtAlunoSelecionado->setChecked(true);
        selecao.RbtTodos->setEnabled(false);
        if (ui::runModal(selecao) != QDialog::Accepted)
            return {};
        const certificado::Tipo tipo = selecao.TipoEscolhido();
        const QString conclusao = MesAnoConclusao();
        // The chosen type is the index into the level's list of templates, so the two orders must
        // agree.
        const QString nome = registro->arquivos.at(int(tipo));
        const QString modelo = ModelosCertificado::Caminho(nome);
        if (modelo.isEmpty()) {
            ui::Prompts::warning(certificado::ModeloAusente(nome));
            return {};
        }
        cdm::Turma turma;
        turma.numPer = chave.Num_Per;
        turma.codCur = chave.Cod_Cur;
        turma.numNiv = chave.Num_Niv;
        // The same fixed class that kChave uses in the queries.
        turma.numTur = 1;
        const cdm::Linha linha{{QStringLiteral("COD_ALU"), chave.Cod_Alu}, {QStringLiteral("NOM_ALU"), EdtNomAlu->text()}};
        certificado::Valores v = certificado::Prepara(conexao(), turma, linha, registro->dscCur);
        // Replaces what Prepara brought with the month and year worked out from the lessons on the
        // screen.
        v.mesAnoConclusao = conclusao;
        // The review's average is the screen's.
        v.mediaTodos = EdtMediaFinal->text();
        TFrmPIDadosDiplom revisao(v, certificado::ModeloContem(modelo, QStringLiteral("[estado]")), this);
        if (ui::runModal(revisao) != QDialog::Accepted)
            return {};
        v = revisao.Valores();
        // The review dialog gives its average back in mediaTodos; it is copied to media before
        // issuing, and the screen's field takes the same value.
        v.media = v.mediaTodos;
        EdtMediaFinal->setText(v.media);
        const QString arquivo = certificado::Emite(modelo, v, CbxNivel->currentText(), tipo);
        ui::Prompts::information(certificado::Gravados({arquivo}));
        return arquivo;
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    return {};
}

// Two names open the same screen. Either way it is created without a student, and showEvent picks
// one up from the properties if they were set.
REGISTER_SCREEN("MitOpeCPLV", OpenMode::Child, TFrmCadPerfLV)
REGISTER_SCREEN("TFrmCadPerfLV", OpenMode::Child, TFrmCadPerfLV)
