/*
 * Books and cancels one student's times for a fixed activity, date, course and level. The
 * constructor loads the date's times into horarios_, and choosing a student loads his bookings
 * into reservas_. Choices run downwards: the teacher refills the start times, the start fills the
 * end time, and the end of the chain decides whether OK is enabled. The grid and the lists share
 * row numbers, so both are rebuilt together. After a refused booking or a cancellation, both lists
 * are read from the database again.
 */
#include "classes/courseline/TFrmCadResHorAtvLV.h"

#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCadResHorAtvLV::TFrmCadResHorAtvLV(const QString& atividade, const QString& descricao, const QDate& data, int codCur,
                                       int numNiv, const QString& sglNiv, QWidget* parent)
    : QDialog(parent), atividade_(atividade), data_(data), codCur_(codCur), numNiv_(numNiv)
{
    setWindowTitle(QStringLiteral("CADASATRO DE RESERVA DE HORÁRIO PARA ATIVIDADES LV"));
    EdtAtividade = CampoLeitura(this, QStringLiteral("EdtAtividade"), atividade + QStringLiteral(" - ") + descricao);
    EdtNivel = CampoLeitura(this, QStringLiteral("EdtNivel"), sglNiv);
    EdtData = CampoLeitura(this, QStringLiteral("EdtData"), data.toString(QString::fromLatin1(FormatoData)));
    BtnPesquisar = new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), this);
    EdtCodAlu = CampoLeitura(this, QStringLiteral("EdtCodAlu"));
    EdtNomAlu = CampoLeitura(this, QStringLiteral("EdtNomAlu"));
    GrdReservas = new QTableWidget(0, 3, this);
    GrdReservas->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Horário"), QStringLiteral("Professor")});
    GrdReservas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdReservas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdReservas->verticalHeader()->hide();
    GrdReservas->resizeColumnsToContents();
    BtnDesmarcar = new QPushButton(QStringLiteral("&DESMARCAR HORÁRIO SELECIONADO"), this);
    BtnDesmarcar->setEnabled(false);
    CbxProfessor = new QComboBox(this);
    CbxHoraIni = new QComboBox(this);
    EdtHoraFim = new QLineEdit(this);
    EdtHoraFim->setInputMask(QStringLiteral("99:99;_"));
    // Only for TDP can the end time be typed. For other activities it follows the chosen start and
    // can't be edited.
    EdtHoraFim->setEnabled(atividade_ == QLatin1String("TDP"));
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnOK->setEnabled(false);

    auto* topo = new QFormLayout;
    topo->addRow(QStringLiteral("Atividade"), EdtAtividade);
    topo->addRow(QStringLiteral("Nível"), EdtNivel);
    topo->addRow(QStringLiteral("Data"), EdtData);
    auto* aluno = new QHBoxLayout;
    aluno->addWidget(BtnPesquisar);
    aluno->addWidget(EdtCodAlu);
    aluno->addWidget(EdtNomAlu, 1);
    auto* reservadas = new QGroupBox(QStringLiteral("HORÁRIOS RESERVADOS"), this);
    auto* r = new QVBoxLayout(reservadas);
    r->addWidget(GrdReservas);
    r->addWidget(BtnDesmarcar);
    auto* novo = new QGroupBox(QStringLiteral("MARCAR NOVO HORÁRIO"), this);
    auto* n = new QFormLayout(novo);
    n->addRow(QStringLiteral("Professor"), CbxProfessor);
    n->addRow(QStringLiteral("Hora Inicial"), CbxHoraIni);
    n->addRow(QStringLiteral("Hora Final"), EdtHoraFim);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(aluno);
    layout->addWidget(reservadas);
    layout->addWidget(novo);
    layout->addLayout(botoes);

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmCadResHorAtvLV::PesquisaAluno);
    connect(BtnDesmarcar, &QPushButton::clicked, this, &TFrmCadResHorAtvLV::Desmarca);
    connect(CbxProfessor, &QComboBox::currentIndexChanged, this, &TFrmCadResHorAtvLV::ProfessorEscolhido);
    connect(CbxHoraIni, &QComboBox::currentIndexChanged, this, &TFrmCadResHorAtvLV::HoraEscolhida);
    connect(EdtHoraFim, &QLineEdit::textChanged, this, &TFrmCadResHorAtvLV::HabilitaOK);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmCadResHorAtvLV::Marca);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it runs the whole chain down to HabilitaOK, which reads the student,
    // teacher, start and end widgets and sets BtnOK, so all of them must exist.
    CarregaProfessores();
}

// The student is taken from EdtCodAlu, so the key names a real enrolment only after DefineAluno;
// an empty field gives student 0.
lirvane::ChaveLV TFrmCadResHorAtvLV::chave() const
{
    return {App::instance().session().sNumPerLV, codCur_, numNiv_, EdtCodAlu->text().toInt()};
}

// The search must return at least two values, the code and then the name. Cancelling it leaves the
// current student and his bookings as they were.
void TFrmCadResHorAtvLV::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    pesquisa.TipoPesquisa = 0;
    pesquisa.CodCurso = codCur_;
    pesquisa.NumNivel = numNiv_;
    if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.ObjTelaAlu.Valores.size() >= 2)
        DefineAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
}

// The code goes into its field first, because CarregaReservas and chave() read the student from
// there and not from a parameter.
void TFrmCadResHorAtvLV::DefineAluno(int codAlu, const QString& nome)
{
    EdtCodAlu->setText(QString::number(codAlu));
    EdtNomAlu->setText(nome);
    CarregaReservas();
    HabilitaOK();
}

// Grid row i shows reservas_ item i, and Desmarca relies on that match. A failed read leaves an
// empty list and grid, with the cancel button off.
void TFrmCadResHorAtvLV::CarregaReservas()
{
    try {
        reservas_ = lirvane::QryAluHorAtvLV(conexao(), EdtCodAlu->text().toInt(), codCur_, numNiv_, atividade_);
    } catch (const db::DbError& e) {
        reservas_.clear();
        erros::Mostra(e);
    }
    GrdReservas->setRowCount(static_cast<int>(reservas_.size()));
    // Finds the first booking on the dialog's date so it starts selected. With bookings on the
    // 3rd, 10th and 10th and the date on the 10th, row 1 is selected; with none on that date, -1
    // becomes row 0.
    int doDia = -1;
    for (int i = 0; i < reservas_.size(); ++i) {
        const lirvane::ReservaLV& r = reservas_.at(i);
        const QStringList textos{r.Data(), r.HorIniFim(), r.Nom_Hor};
        for (int c = 0; c < textos.size(); ++c)
            GrdReservas->setItem(i, c, new QTableWidgetItem(textos.at(c)));
        if (doDia < 0 && r.dDatHorIni.date() == data_)
            doDia = i;
    }
    GrdReservas->resizeColumnsToContents();
    if (!reservas_.isEmpty())
        GrdReservas->setCurrentCell(std::max(0, doDia), 0);
    BtnDesmarcar->setEnabled(!reservas_.isEmpty());
}

void TFrmCadResHorAtvLV::CarregaProfessores()
{
    try {
        horarios_ = lirvane::QryDispProf(conexao(), codCur_, numNiv_, data_);
    } catch (const db::DbError& e) {
        horarios_.clear();
        erros::Mostra(e);
    }
    // Clearing and filling the combo changes its current index. Without the block,
    // ProfessorEscolhido would run on a half-filled list; it is called once at the end instead.
    const QSignalBlocker bloqueio(CbxProfessor);
    // Must be read before clear(). The teacher stays chosen if still listed; otherwise findData
    // gives -1 and no teacher is selected.
    const int escolhido = CbxProfessor->currentData().toInt();
    CbxProfessor->clear();
    // horarios_ can hold several times for one teacher, so a code already in the combo is not
    // added again.
    for (const lirvane::HorarioLV& h : horarios_)
        if (CbxProfessor->findData(h.Cod_Pro) < 0)
            CbxProfessor->addItem(h.Nom_Hor, h.Cod_Pro);
    CbxProfessor->setCurrentIndex(CbxProfessor->findData(escolhido));
    ProfessorEscolhido();
}

void TFrmCadResHorAtvLV::ProfessorEscolhido()
{
    // Only CFE has a limit of bookings per time. With a capacity of 4, a time with 3 bookings is
    // offered and one with 4 is not. If the capacity can't be read it stays 0, and a time with no
    // bookings is left out too, since 0 < 0 is false.
    int capacidade = 0;
    if (atividade_ == QLatin1String("CFE")) {
        try {
            capacidade = lirvane::QryParam(conexao());
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    const QSignalBlocker bloqueio(CbxHoraIni);
    CbxHoraIni->clear();
    for (const lirvane::HorarioLV& h : horarios_)
        if (h.Cod_Pro == CbxProfessor->currentData().toInt()
            && (atividade_ != QLatin1String("CFE") || h.Reservas < capacidade))
            CbxHoraIni->addItem(h.HorIni.toString(QStringLiteral("HH:mm")), h.HorFim.toString(QStringLiteral("HH:mm")));
    // The first item added to an empty combo becomes current by itself. Undoing that makes the
    // user pick a start, and HoraEscolhida then empties the end time.
    CbxHoraIni->setCurrentIndex(-1);
    HoraEscolhida();
}

// Each start carries its end time as item data; with no start chosen the text is empty. HabilitaOK
// is called directly because textChanged isn't emitted when two starts share the same end.
void TFrmCadResHorAtvLV::HoraEscolhida()
{
    EdtHoraFim->setText(CbxHoraIni->currentData().toString());
    HabilitaOK();
}

void TFrmCadResHorAtvLV::HabilitaOK()
{
    // The mask keeps the colon in the text even when nothing is typed, so only the digits are
    // counted: "08:3" leaves 3 and keeps OK off, "08:30" leaves 4. A value such as "99:99" also
    // has 4 digits; Marca rejects it.
    BtnOK->setEnabled(!EdtCodAlu->text().isEmpty() && CbxProfessor->currentIndex() >= 0
                      && CbxHoraIni->currentIndex() >= 0 && EdtHoraFim->text().remove(QLatin1Char(':')).trimmed().size() == 4);
}

void TFrmCadResHorAtvLV::Marca()
{
    const QTime inicio = QTime::fromString(CbxHoraIni->currentText(), QStringLiteral("HH:mm"));
    const QTime fim = QTime::fromString(EdtHoraFim->text(), QStringLiteral("HH:mm"));
    // The end must be a real time later than the start, so 10:00 to 10:00 is refused. The dialog
    // stays open with the focus on the end time.
    if (!fim.isValid() || !(inicio < fim)) {
        ui::Prompts::error(QStringLiteral("Hora Final inválida."));
        EdtHoraFim->setFocus();
        return;
    }
    try {
        lirvane::QryInsSesAgnLV(conexao(), chave(), CbxProfessor->currentData().toInt(), data_, inicio, fim, atividade_);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // The refusal may mean the times have changed, so both lists are read again. The teacher
        // is kept if still listed, but the start must be chosen anew.
        CarregaProfessores();
        CarregaReservas();
        return;
    }
    accept();
}

void TFrmCadResHorAtvLV::Desmarca()
{
    const int i = GrdReservas->currentRow();
    if (i < 0 || i >= reservas_.size())
        return;
    const lirvane::ReservaLV r = reservas_.at(i);
    // The date comes from the server, not from this computer's clock. Only dates are compared, so
    // bookings of the current day pass whatever their hour.
    if (r.dDatHorIni.date() < ObtemDataServidor()) {
        ui::Prompts::warning(QStringLiteral("Não é possível excluir o horário com data menor que a data atual."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma exclusão ?")))
        return;
    try {
        lirvane::QryDelSesAgnLV(conexao(), chave(), r.Cod_Pro, r.dDatHorIni);
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    // Runs after success and failure alike. The teachers are read again as well, because a
    // cancelled booking can bring a full CFE time back under its capacity. This also clears the
    // start chosen for a new booking.
    CarregaReservas();
    CarregaProfessores();
}
