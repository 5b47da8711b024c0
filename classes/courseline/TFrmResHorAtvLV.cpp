/*
 * Screen that shows which teachers and slots can take a Lirvane activity on a given day, and from
 * which bookings are made. Activity, level, date and CFE capacity all feed MontaGrade, which
 * rebuilds the whole grid from the database on each change instead of patching cells. The booking
 * dialog works on the same selection, and the grid is rebuilt after it. The level combo's index is
 * also the index into niveis_, so the two lists must keep the same order.
 */
#include "classes/courseline/TFrmResHorAtvLV.h"

#include "classes/courseline/TFrmCadResHorAtvLV.h"
#include "classes/courseline/TQrImpResHorAtvLV.h"
#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// Returns a reference to a static, so assigning to it changes the starter for the whole process.
// The default reports true when the detached process could be started.
std::function<bool(const QString&)>& TFrmResHorAtvLV::Iniciador()
{
    static std::function<bool(const QString&)> inicia = [](const QString& programa) {
        return QProcess::startDetached(programa, {});
    };
    return inicia;
}

QString& TFrmResHorAtvLV::PastaProgramas()
{
    static QString pasta;
    return pasta;
}

TFrmResHorAtvLV::TFrmResHorAtvLV(QWidget* parent) : QWidget(parent)
{
    // Closing destroys the widget, so it has to live on the heap and pointers to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RESERVAR HORÁRIO PARA ATIVIDADES LIRVANE"));
    RbtTDP = new QRadioButton(QStringLiteral("TDP - Tira Dúvidas Presencial"), this);
    RbtCFE = new QRadioButton(QStringLiteral("CFE - Conversation and Final Evaluation"), this);
    RbtTDP->setChecked(true);
    CbxNivel = new QComboBox(this);
    EdtData = new CampoData(this);
    SpnQtdAluCFE = new QSpinBox(this);
    SpnQtdAluCFE->setRange(1, 10);
    BtnMarcar = new QPushButton(QStringLiteral("&MARCAR/DESMARCAR HORÁRIO"), this);
    BtnMarcar->setToolTip(QStringLiteral("Cadastro de Horário para Atividades LV"));
    BtnMarcar->setEnabled(false);
    BtnAgenda = new QPushButton(QStringLiteral("&CONSULTAR AGENDA DA SEMANA"), this);
    BtnAgenda->setToolTip(QStringLiteral("Agenda da semana que contém a data informada"));
    BtnQuenor = new QPushButton(QStringLiteral("&QUENOR"), this);
    BtnQuenor->setToolTip(QStringLiteral("QUENOR - AGENDA DO LABORATÓRIO DE COMPUTADORES"));
    GrdHorarios = new QTableWidget(this);
    GrdHorarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdHorarios->horizontalHeader()->hide();
    GrdHorarios->verticalHeader()->hide();

    auto* atividade = new QGroupBox(QStringLiteral("Atividade"), this);
    auto* a = new QVBoxLayout(atividade);
    a->addWidget(RbtTDP);
    a->addWidget(RbtCFE);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(atividade);
    filtros->addWidget(new QLabel(QStringLiteral("Nível"), this));
    filtros->addWidget(CbxNivel);
    filtros->addWidget(new QLabel(QStringLiteral("Data"), this));
    filtros->addWidget(EdtData);
    filtros->addWidget(new QLabel(QStringLiteral("Qtde. máx. de alunos na mesma sessão CFE: "), this));
    filtros->addWidget(SpnQtdAluCFE);
    filtros->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnMarcar);
    botoes->addWidget(BtnAgenda);
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("As demais atividades e o uso livre do laboratório de computadores são "
                                                "agendados no QUENOR."),
                                 this));
    botoes->addWidget(BtnQuenor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addLayout(botoes);
    layout->addWidget(GrdHorarios, 1);
    resize(1000, 600);

    // Capacity and levels are loaded before the signals are connected, so filling the controls
    // neither writes the capacity back nor builds the grid. After a failed capacity read
    // capacidade_ stays 0, which the spin box's range shows as 1.
    try {
        capacidade_ = lirvane::QryParam(conexao());
        niveis_ = lirvane::QryNivLV(conexao());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    SpnQtdAluCFE->setValue(capacidade_);
    for (const lirvane::NivelAluLV& n : niveis_)
        CbxNivel->addItem(n.Sgl_Niv);
    // Adding the first item to an empty combo selects it. Going back to -1 makes the later
    // selection of index 0 a real change, which is what fires MontaGrade.
    CbxNivel->setCurrentIndex(-1);

    // The two radio buttons exclude each other, so either switch toggles RbtTDP exactly once.
    // Connecting RbtCFE as well would build the grid twice for one click.
    connect(RbtTDP, &QRadioButton::toggled, this, &TFrmResHorAtvLV::MontaGrade);
    connect(CbxNivel, &QComboBox::currentIndexChanged, this, &TFrmResHorAtvLV::MontaGrade);
    connect(EdtData, &CampoData::dataEscolhida, this, &TFrmResHorAtvLV::MontaGrade);
    connect(SpnQtdAluCFE, &QSpinBox::valueChanged, this, &TFrmResHorAtvLV::CapacidadeMudou);
    connect(BtnMarcar, &QPushButton::clicked, this, &TFrmResHorAtvLV::MarcaDesmarca);
    connect(BtnAgenda, &QPushButton::clicked, this, &TFrmResHorAtvLV::ConsultaAgenda);
    connect(BtnQuenor, &QPushButton::clicked, this, &TFrmResHorAtvLV::IniciaQuenor);
    // It opens on the first level and today: an empty grid would say nothing of what to choose.
    EdtData->setText(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    // The level is chosen after the date, so the build this triggers finds both filled in. Without
    // levels the combo stays empty.
    if (!niveis_.isEmpty())
        CbxNivel->setCurrentIndex(0);
}

QString TFrmResHorAtvLV::atividade() const { return RbtCFE->isChecked() ? QStringLiteral("CFE") : QStringLiteral("TDP"); }

// The parsed date is written to the caller's variable even when it is invalid, so the variable may
// be used only when this returns true.
bool TFrmResHorAtvLV::dataInformada(QDate* data) const
{
    *data = LeData(EdtData->text());
    return data->isValid();
}

void TFrmResHorAtvLV::MontaGrade()
{
    // The grid is emptied and booking disabled before anything can fail. Each early return below
    // therefore leaves no slots of an earlier selection on screen, and nothing to book from them.
    GrdHorarios->clear();
    GrdHorarios->setRowCount(0);
    GrdHorarios->setColumnCount(0);
    BtnMarcar->setEnabled(false);
    QDate data;
    const int n = CbxNivel->currentIndex();
    if (n < 0 || n >= niveis_.size() || !dataInformada(&data))
        return;
    QList<lirvane::HorarioLV> horarios;
    try {
        horarios = lirvane::QryDispProf(conexao(), niveis_.at(n).Cod_Cur, niveis_.at(n).Num_Niv, data);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (horarios.isEmpty()) {
        ui::Prompts::warning(QStringLiteral("Não há professor(a) designado(a) para o nível informado no dia da semana "
                                            "indicado.\n\nPara designar professores, faça-o no cadastro de professores "
                                            "nas fichas \"Níveis Ensinados\" e \"Disponibilidade\"."));
        return;
    }
    // The slots come as a flat list, one entry per teacher and time. These two lists collect the
    // distinct times and the distinct teachers, which become the grid's rows and columns.
    QStringList faixas;
    QList<int> professores;
    for (const lirvane::HorarioLV& h : horarios) {
        if (!faixas.contains(h.Texto()))
            faixas << h.Texto();
        if (!professores.contains(h.Cod_Pro))
            professores << h.Cod_Pro;
    }
    // The times are sorted as text, while the teachers keep the order in which the query returned
    // them.
    faixas.sort();
    // Two rows are kept for headings (the label and the teacher's name) and one column for the
    // times. Three times and two teachers make 5 rows by 3 columns, with time r in row r + 2 and
    // teacher c in column c + 1.
    GrdHorarios->setRowCount(static_cast<int>(faixas.size()) + 2);
    GrdHorarios->setColumnCount(static_cast<int>(professores.size()) + 1);
    GrdHorarios->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Horário")));
    for (int r = 0; r < faixas.size(); ++r)
        GrdHorarios->setItem(r + 2, 0, new QTableWidgetItem(faixas.at(r)));
    const bool cfe = atividade() == QLatin1String("CFE");
    for (int c = 0; c < professores.size(); ++c) {
        GrdHorarios->setItem(0, c + 1, new QTableWidgetItem(QStringLiteral("Professor(a)")));
        // Each cell of the column starts as unavailable, and the loop below overwrites those where
        // this teacher has a slot. This also guarantees that the item whose text is set there
        // exists.
        for (int r = 0; r < faixas.size(); ++r)
            GrdHorarios->setItem(r + 2, c + 1, new QTableWidgetItem(QStringLiteral("Indisponível")));
        for (const lirvane::HorarioLV& h : horarios) {
            if (h.Cod_Pro != professores.at(c))
                continue;
            GrdHorarios->setItem(1, c + 1, new QTableWidgetItem(h.Nom_Hor));
            // TDP has no limit and shows only the number of bookings. CFE counts down from the
            // spin box: with a capacity of 4, 3 bookings leave 1 place, while 4 or more read as
            // full, which also covers a capacity lowered below the bookings already made.
            const QString texto =
                !cfe ? QStringLiteral("Disponível -> %1 reserva(s) feita(s)").arg(h.Reservas)
                : h.Reservas < SpnQtdAluCFE->value()
                    ? QStringLiteral("Disponível -> %1 vaga(s)").arg(SpnQtdAluCFE->value() - h.Reservas)
                    : QStringLiteral("Horário Completo");
            GrdHorarios->item(faixas.indexOf(h.Texto()) + 2, c + 1)->setText(texto);
        }
    }
    GrdHorarios->resizeColumnsToContents();
    // Columns fit their contents but do not go below a minimum width, so short texts do not
    // squeeze the grid.
    GrdHorarios->setColumnWidth(0, std::max(82, GrdHorarios->columnWidth(0)));
    for (int c = 1; c < GrdHorarios->columnCount(); ++c)
        GrdHorarios->setColumnWidth(c, std::max(210, GrdHorarios->columnWidth(c)));
    // Reached only with a filled grid, so the booking dialog is not offered for a level and day
    // without teachers.
    BtnMarcar->setEnabled(true);
}

// Each change of the spin box is stored at once, without a save button. capacidade_ holds the last
// value known to be stored and moves only after the write succeeded.
void TFrmResHorAtvLV::CapacidadeMudou(int valor)
{
    if (valor == capacidade_)
        return;
    try {
        lirvane::QryInsParam(conexao(), valor);
        capacidade_ = valor;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // Putting the stored value back would emit valueChanged and call this slot again, so the
        // signals are blocked while it is restored.
        const QSignalBlocker bloqueio(SpnQtdAluCFE);
        SpnQtdAluCFE->setValue(capacidade_);
    }
    // An empty grid shows no places that could change, and rebuilding it could repeat the warning
    // about missing teachers.
    if (GrdHorarios->rowCount() > 0)
        MontaGrade();
}

void TFrmResHorAtvLV::MarcaDesmarca()
{
    QDate data;
    const int n = CbxNivel->currentIndex();
    if (n < 0 || n >= niveis_.size() || !dataInformada(&data))
        return;
    const bool cfe = atividade() == QLatin1String("CFE");
    TFrmCadResHorAtvLV dialogo(atividade(),
                               cfe ? QStringLiteral("Conversation and Final Evaluation") : QStringLiteral("Tira Dúvidas Presencial"),
                               data, niveis_.at(n).Cod_Cur, niveis_.at(n).Num_Niv, niveis_.at(n).Sgl_Niv, this);
    ui::runModal(dialogo);
    // Rebuilt whatever the dialog's result, since the counts of bookings may have changed while it
    // was open.
    MontaGrade();
}

// Only the date matters here: the agenda covers its whole week, whatever activity or level is
// selected.
void TFrmResHorAtvLV::ConsultaAgenda()
{
    QDate data;
    if (!dataInformada(&data)) {
        ui::Prompts::error(QStringLiteral("Informe uma data na semana que deseja consultar."));
        return;
    }
    try {
        const report::PageModel modelo = TQrImpResHorAtvLV::Gera(lirvane::QryImpResHorAtvLV(conexao(), data));
        if (!modelo.isEmpty())
            report::preview(modelo, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmResHorAtvLV::IniciaQuenor()
{
    const QString pasta = PastaProgramas().isEmpty() ? QCoreApplication::applicationDirPath() : PastaProgramas();
    const QString programa = QDir(pasta).filePath(QStringLiteral("quenor"));
    // The file is checked first, so the starter is not called for a missing program. A missing
    // file and a failed start give the same message.
    if (!QFileInfo(programa).isFile() || !Iniciador()(programa))
        ui::Prompts::message(QStringLiteral("O arquivo QUENOR.EXE não foi encontrado na mesma pasta onde encontra-se o "
                                            "MARVESTA."));
}

// The screen is registered under a key that differs from the class name, and openers must ask for
// it by that key.
REGISTER_SCREEN("MitResAtvLV", OpenMode::Child, TFrmResHorAtvLV)
