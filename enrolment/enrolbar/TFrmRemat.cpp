/*
 * Re-enrols a student whose enrolment has status MT or TR. A student search or a change of period
 * leads to Recarrega, which lists the enrolments; selecting a row runs AvaliaLinha, which decides
 * whether the button is enabled. Rematricula then asks for confirmation, calls SpRematricula on
 * the server and reloads the list. The methods share the current record of QryBuscaMatric, so the
 * data set has to be moved to the wanted row before a method that reads it is called.
 */
#include "enrolment/enrolbar/TFrmRemat.h"

#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Display text for the status column: MT and TR are written out, other values appear as their
// trimmed code. The data set keeps the raw code, which AvaliaLinha compares.
QString situacao(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    if (s == QLatin1String("MT"))
        return QStringLiteral("MT - Matrícula Trancada");
    if (s == QLatin1String("TR"))
        return QStringLiteral("TR - Transferido para outra unidade");
    return s;
}

}  // namespace

// Builds the screen and connects it. The query is created here but opened only by Recarrega, and
// the period box is filled at the first show.
TFrmRemat::TFrmRemat(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("REMATRICULAR ALUNO  MT / TROU"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);

    GrbAluno = new QGroupBox(this);
    GrbAluno->setObjectName(QStringLiteral("GrbAluno"));
    auto* topo = new QHBoxLayout(GrbAluno);
    BtnPesquisar = Botao(GrbAluno, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"), QStringLiteral("Tela de pesquisa de Alunos"));
    topo->addWidget(BtnPesquisar);
    PanAluno = new QWidget(GrbAluno);
    PanAluno->setObjectName(QStringLiteral("PanAluno"));
    PanAluno->setEnabled(false);
    auto* aluno = new QHBoxLayout(PanAluno);
    aluno->setContentsMargins(0, 0, 0, 0);
    EdtCodAlu = CampoLeitura(PanAluno, "EdtCodAlu");
    EdtCodAlu->setMaximumWidth(90);
    EdtNomAlu = CampoLeitura(PanAluno, "EdtNomAlu");
    EdtNomAlu->setMaxLength(50);
    aluno->addWidget(new QLabel(QStringLiteral("Código"), PanAluno));
    aluno->addWidget(EdtCodAlu);
    aluno->addWidget(new QLabel(QStringLiteral("Nome"), PanAluno));
    aluno->addWidget(EdtNomAlu, 1);
    topo->addWidget(PanAluno, 1);
    topo->addWidget(new QLabel(QStringLiteral("Período"), GrbAluno));
    CbxNumPer = new QComboBox(GrbAluno);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    topo->addWidget(CbxNumPer);
    layout->addWidget(GrbAluno);

    QryBuscaMatric = TDmOpePeriodo::QryBuscaMatric(this);
    // The model reads from QryBuscaMatric, and its formatting functions change only what the grid
    // shows; the period keeps its stored form for comparisons and for the server call.
    modelo_ = new db::DataSetModel(*QryBuscaMatric,
                                   {{QStringLiteral("NUM_PER"), QStringLiteral("Período"), Qt::AlignLeft | Qt::AlignVCenter,
                                     false, [](const QVariant& v) { return ConvertePeriodo(v.toString(), 1); }},
                                    {QStringLiteral("DSC_IDI"), QStringLiteral("Idioma")},
                                    {QStringLiteral("SGL_NIV"), QStringLiteral("Nível")},
                                    {QStringLiteral("NUM_TUR"), QStringLiteral("Turma")},
                                    {QStringLiteral("FLG_MAT"), QStringLiteral("Situação"), Qt::AlignLeft | Qt::AlignVCenter,
                                     false, situacao},
                                    {QStringLiteral("SGL_UNIPRO"), QStringLiteral("Unidade destino")},
                                    {QStringLiteral("NUM_VAGDSP"), QStringLiteral("Vagas")}},
                                   this);
    GrdMatric = new QTableView(this);
    GrdMatric->setObjectName(QStringLiteral("GrdMatric"));
    GrdMatric->setModel(modelo_);
    ui::AjustaColunas(*GrdMatric);
    GrdMatric->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdMatric->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdMatric->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdMatric->verticalHeader()->hide();
    layout->addWidget(GrdMatric, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnRemat = new QPushButton(QStringLiteral("&REMATRICULAR ALUNO"), this);
    BtnRemat->setObjectName(QStringLiteral("BtnRemat"));
    BtnRemat->setDefault(true);
    BtnRemat->setEnabled(false);
    rodape->addWidget(BtnRemat);
    rodape->addStretch();
    layout->addLayout(rodape);

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmRemat::Pesquisa);
    connect(BtnRemat, &QPushButton::clicked, this, &TFrmRemat::Rematricula);
    // This signal also fires for index changes made in code, so showEvent blocks it while filling
    // the box. Without a student there is nothing to reload.
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] {
        if (!EdtCodAlu->text().isEmpty())
            Recarrega();
    });
    // The selection model exists only after setModel, so this connection must follow it. moveTo
    // brings the data set to the selected row before AvaliaLinha reads it.
    connect(GrdMatric->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid() && modelo_->moveTo(atual.row()))
                    AvaliaLinha();
            });
}

// Fills the period box at the first show only; later show events leave the user's choice alone.
void TFrmRemat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (preparado_)
        return;
    preparado_ = true;
    const QString atual = App::instance().session().Num_PerAtu;
    const QSignalBlocker bloqueio(CbxNumPer);
    PreenchePeriodos(atual, CbxNumPer, 1, 9, 9);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
}

// Turns the displayed period back into the stored form that the query expects.
QString TFrmRemat::PeriodoEscolhido() const { return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0); }

// The search returns the student's code and name as the first two values; with fewer than two, or
// on cancel, the screen stays as it is.
void TFrmRemat::Pesquisa()
{
    TFrmConAlu pesquisa(this);
    pesquisa.move(mapToGlobal(GrbAluno->geometry().bottomLeft()));
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    CarregaAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
}

// The code field must be filled before Recarrega, which reads the student from it.
void TFrmRemat::CarregaAluno(int codAlu, const QString& nomAlu)
{
    EdtCodAlu->setText(QString::number(codAlu));
    EdtNomAlu->setText(nomAlu.toUpper());
    Recarrega();
}

// Runs the query again for the student and period on screen. The button is switched off first, so
// it cannot act on the former row while loading or after a failure. Selecting the first row fires
// the selection handler, which evaluates that row.
void TFrmRemat::Recarrega()
{
    BtnRemat->setEnabled(false);
    QryBuscaMatric->close();
    QryBuscaMatric->bind(QStringLiteral("COD_ALU"), EdtCodAlu->text().toInt());
    QryBuscaMatric->bind(QStringLiteral("NUM_PER"), PeriodoEscolhido());
    QryBuscaMatric->bind(QStringLiteral("NUM_PERLV"), App::instance().session().sNumPerLV);
    try {
        ui::WaitCursor espera;
        QryBuscaMatric->open();
    } catch (const std::exception& e) {
        // On failure the model is reloaded too, so that the grid matches the data set, closed
        // above, instead of keeping the former rows.
        modelo_->reload();
        erros::Mostra(e);
        return;
    }
    modelo_->reload();
    if (!QryBuscaMatric->isEmpty())
        GrdMatric->selectRow(0);
}

// Decides for the current record whether re-enrolment is possible. The button is off from the
// start, so each early return leaves it off. Rows with a status other than MT or TR are passed
// over without a message; a cancelled class or a lack of places is explained to the user.
void TFrmRemat::AvaliaLinha()
{
    BtnRemat->setEnabled(false);
    const QString flgMat = QryBuscaMatric->text(QStringLiteral("FLG_MAT")).trimmed();
    if (flgMat != QLatin1String("MT") && flgMat != QLatin1String("TR"))
        return;
    if (!QryBuscaMatric->value(QStringLiteral("DAT_CAN")).isNull()) {
        ui::Prompts::warning(QStringLiteral("Atenção ! A turma foi cancelada."));
        return;
    }
    // In the session's sNumPerLV period places are not checked. In other periods 0 places gives
    // the warning and 1 is enough.
    const bool lirvane = QryBuscaMatric->text(QStringLiteral("NUM_PER")) == App::instance().session().sNumPerLV;
    if (!lirvane && QryBuscaMatric->value(QStringLiteral("NUM_VAGDSP")).toInt() <= 0) {
        ui::Prompts::warning(QStringLiteral("Atenção ! A turma não possui mais vaga disponível."));
        return;
    }
    BtnRemat->setEnabled(true);
}

// Counts the instalments of the current record's enrolment whose Cod_Bxa is null.
int TFrmRemat::NumParcelasAbertas() const
{
    db::Query q(conexao(), QStringLiteral(
                               "SELECT COUNT(Num_Par) AS NumParAb FROM TbFF WHERE Num_Per = :p AND Cod_Cur = :c "
                               "AND Num_Niv = :n AND Num_Tur = :t AND Cod_Alu = :a AND Cod_Bxa IS NULL"));
    q.bind("p", QryBuscaMatric->value(QStringLiteral("NUM_PER")))
        .bind("c", QryBuscaMatric->value(QStringLiteral("COD_CUR")))
        .bind("n", QryBuscaMatric->value(QStringLiteral("NUM_NIV")))
        .bind("t", QryBuscaMatric->value(QStringLiteral("NUM_TUR")))
        .bind("a", QryBuscaMatric->value(QStringLiteral("COD_ALU")))
        .exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Looks for the current record's enrolment in TbPacMat by period, student, course and level; the
// class number is not part of the search.
bool TFrmRemat::EmPacote() const
{
    db::Query q(conexao(), QStringLiteral("SELECT 1 FROM TbPacMat WHERE Num_Per = :p AND Cod_Alu = :a AND Cod_Cur = :c "
                                          "AND Num_Niv = :n"));
    q.bind("p", QryBuscaMatric->value(QStringLiteral("NUM_PER")))
        .bind("a", QryBuscaMatric->value(QStringLiteral("COD_ALU")))
        .bind("c", QryBuscaMatric->value(QStringLiteral("COD_CUR")))
        .bind("n", QryBuscaMatric->value(QStringLiteral("NUM_NIV")))
        .exec();
    return q.first();
}

// Selects the first row with the given course and level. It moves the data set while searching, so
// when nothing matches, the data set is left away from the row selected in the grid.
void TFrmRemat::Posiciona(int codCur, int numNiv)
{
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        if (!modelo_->moveTo(linha))
            break;
        if (QryBuscaMatric->value(QStringLiteral("COD_CUR")).toInt() == codCur
            && QryBuscaMatric->value(QStringLiteral("NUM_NIV")).toInt() == numNiv) {
            GrdMatric->selectRow(linha);
            return;
        }
    }
}

// Re-enrols the student in the selected row. Nothing is written until both questions, the first
// asked only when instalments are open, have been answered with yes.
void TFrmRemat::Rematricula()
{
    const QModelIndex atual = GrdMatric->currentIndex();
    if (!BtnRemat->isEnabled() || !atual.isValid() || !modelo_->moveTo(atual.row()))
        return;
    // The key is copied now because Recarrega closes the data set and selects another row;
    // Posiciona still needs course and level afterwards.
    const QString numPer = QryBuscaMatric->text(QStringLiteral("NUM_PER"));
    const int codCur = QryBuscaMatric->value(QStringLiteral("COD_CUR")).toInt();
    const int numNiv = QryBuscaMatric->value(QStringLiteral("NUM_NIV")).toInt();
    const int numTur = QryBuscaMatric->value(QStringLiteral("NUM_TUR")).toInt();
    const int codAlu = QryBuscaMatric->value(QStringLiteral("COD_ALU")).toInt();
    bool emPacote = false;
    try {
        // One open instalment gives "1 parcela", three give "3 parcelas"; with none the question
        // is skipped.
        const int abertas = NumParcelasAbertas();
        if (abertas > 0
            && !ui::Prompts::confirm(QStringLiteral("Atenção! Aluno possui %1 parcela%2 em aberto. Prossegue?")
                                         .arg(abertas)
                                         .arg(abertas >= 2 ? QStringLiteral("s") : QString())))
            return;
        if (!ui::Prompts::confirm(QStringLiteral("Confirma rematrícula do aluno ?")))
            return;
        {
            ui::WaitCursor espera;
            db::Query q(conexao(), QStringLiteral("SELECT SpRematricula(:p, :c, :n, :t, :a)"));
            q.bind("p", numPer).bind("c", codCur).bind("n", numNiv).bind("t", numTur).bind("a", codAlu).exec();
        }
        BtnRemat->setEnabled(false);
        // Recarrega always selects the first row, so Posiciona must come after it to bring the
        // user back to the enrolment just handled.
        Recarrega();
        Posiciona(codCur, numNiv);
        ui::Prompts::information(QStringLiteral("Se havia desconto, refaça FCB/CPB."));
        // Posiciona may have left the data set on a row other than the selected one, and EmPacote
        // reads the data set, so both are aligned again first.
        if (modelo_->moveTo(GrdMatric->currentIndex().row()))
            emPacote = EmPacote();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::information(emPacote ? QStringLiteral("Operação de rematrícula finalizada.\rObs.: Esta matrícula faz "
                                                       "parte de um pacote de matrículas.")
                                      : QStringLiteral("Operação de rematrícula finalizada."));
}

REGISTER_SCREEN("MitRemMTTROU", OpenMode::Create, TFrmRemat)
