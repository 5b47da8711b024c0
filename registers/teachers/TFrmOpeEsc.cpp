/*
 * Runs the screen that assigns a teacher to each class's exam and keeps the assignments in
 * TbEscalaProf. The period, scale kind and exam time chosen on the form meet in AtualizaEscala,
 * which derives the exam code, binds the values and reloads the class and scale grids. Adding,
 * removing or dating an entry first moves a data set's cursor to the selected row, then writes
 * with its own statement and calls AtualizaEscala again, so the grids show what the database
 * holds. Nothing is loaded into those two grids until both a scale kind and an exam time are
 * chosen.
 */
#include "registers/teachers/TFrmOpeEsc.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/teachers/TFrmImOpeEsc.h"
#include "ui_TFrmOpeEsc.h"

#include <QHeaderView>

namespace {

// The classes of the period with their exam date for :TipPrv; ORDER is replaced by the scale's order.
const QString kTurmas = QStringLiteral(
    "SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, N.Ord_Seq, N.Sgl_Niv || '.' || T.Num_Tur AS Sgl_Tur, "
    "to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini, to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Num_Sal, T.Flg_DiaAul, "
    "T.Cod_Pro, P.Nom_Hor, FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, :TipPrv) AS Dat_Prv "
    "FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
    "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
    "WHERE T.Num_Per = :NumPer AND T.Dat_Can IS NULL ORDER");

// The scale row of the current class of the scale grid.
const QString kLinhaEscala = QStringLiteral("WHERE Num_Per = :NumPer AND Cod_Cur = :CodCur AND Num_Niv = :NumNiv "
                                            "AND Num_Tur = :NumTur AND Tip_Prv = :TipPrv AND Tip_Ecl = :TipEcl");

// Grids are read-only with one selected row, because changes go through the screen's own
// statements and linhaAtual works from a single current row. The model is set before the columns
// are adjusted, since the columns come from it.
void preparaGrade(QTableView* grade, db::DataSetModel* modelo)
{
    grade->setModel(modelo);
    ui::AjustaColunas(*grade);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
}

// Puts the data set's cursor on the grid's selected row; false without one.
bool linhaAtual(QTableView* grade, db::DataSetModel* modelo)
{
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && modelo->moveTo(i.row());
}

}  // namespace

TFrmOpeEsc::TFrmOpeEsc(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmOpeEsc>())
{
    ui->setupUi(this);
    // The screen deletes itself when closed, and the data sets and models go with it because it is
    // their parent.
    setAttribute(Qt::WA_DeleteOnClose);
    // The date field stays hidden; EditaDataCorrecao uses it to open the calendar and to hold the
    // chosen text.
    ui->wwDatDlg->hide();

    wwQryProEcl = new db::QueryDataSet(conexao(), "SELECT Cod_Pro, Nom_Hor FROM TbProfessor WHERE Flg_Sta = 'A' ORDER BY Nom_Hor", this);
    // The text still ends in the bare word ORDER here, so this data set must not be opened before
    // AtualizaEscala has given it the finished statement.
    wwQryTurEcl = new db::QueryDataSet(conexao(), kTurmas, this);
    // Cod_Fisc and Nom_Fisc are the teacher assigned in the scale, Cod_Tit and Nom_Tit the class's
    // own teacher. The left joins keep a row whose teacher is not found. The key columns are not
    // displayed, but bindLinhaEscala reads them, and the printed report uses these aliases too.
    wwQryEclPrv = new db::QueryDataSet(
        conexao(),
        "SELECT E.Num_Per, E.Cod_Cur, E.Num_Niv, E.Num_Tur, E.Cod_Pro AS Cod_Fisc, T.Flg_DiaAul, "
        "N.Sgl_Niv || '.' || T.Num_Tur AS Sgl_Tur, to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini, "
        "to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Num_Sal, T.Cod_Pro AS Cod_Tit, E.Dat_Lev, E.Dat_Dev, "
        "P1.Nom_Hor AS Nom_Fisc, P2.Nom_Hor AS Nom_Tit, "
        "FnDatPrvTurma(E.Num_Per, E.Cod_Cur, E.Num_Niv, E.Num_Tur, E.Tip_Prv) AS DatPrv "
        "FROM TbEscalaProf E JOIN TbTurmas T ON T.Num_Per = E.Num_Per AND T.Cod_Cur = E.Cod_Cur "
        " AND T.Num_Niv = E.Num_Niv AND T.Num_Tur = E.Num_Tur "
        "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
        "LEFT JOIN TbProfessor P1 ON P1.Cod_Pro = E.Cod_Pro LEFT JOIN TbProfessor P2 ON P2.Cod_Pro = T.Cod_Pro "
        "WHERE E.Num_Per = :NumPer AND E.Tip_Prv = :TipPrv AND E.Tip_Ecl = :TipEcl "
        "ORDER BY P1.Nom_Hor, Sgl_Tur",
        this);
    modeloProfessores_ = new db::DataSetModel(*wwQryProEcl, {{"Cod_Pro", "Cód"}, {"Nom_Hor", "Nome"}}, this);
    modeloTurmas_ = new db::DataSetModel(*wwQryTurEcl,
                                         {{"Sgl_Tur", "Turma"}, {"Hor_Ini", "Início"}, {"Hor_Fim", "Fim"},
                                          {"Num_Sal", "Sala"}, {"Nom_Hor", "Professor"}, {"Dat_Prv", "Data da Prova"}},
                                         this);
    // These titles are provisional: SelecionaEscala replaces the model as soon as a scale kind is
    // chosen.
    modeloEscala_ = criaModeloEscala("Professor que Corrige", "Professor Titular");
    preparaGrade(ui->wwDbgProEcl, modeloProfessores_);
    preparaGrade(ui->wwDbgTurEcl, modeloTurmas_);
    preparaGrade(ui->wwDbgEclPrv, modeloEscala_);

    const SessionState& s = App::instance().session();
    ui->EdtSglUni->setText(s.Sgl_Uni);
    // A database error here is shown as a message and the window still opens, with whatever was
    // filled before the failure.
    try {
        PreenchePeriodos(s.Num_PerAtu, ui->cbPeriodo, 1, 9, 9);
        SelecionaItemCombo(ui->cbPeriodo, ConvertePeriodo(s.Num_PerAtu, 1));
        wwQryProEcl->open();
        modeloProfessores_->reload();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // Adding, removing and printing wait for AtualizaEscala, which enables them according to the
    // rows loaded.
    for (QWidget* b : {static_cast<QWidget*>(ui->SpeedButton1), static_cast<QWidget*>(ui->SpeedButton2),
                       static_cast<QWidget*>(ui->BtnImprimir)})
        b->setEnabled(false);
    // The timetable grid belongs to the classes area; the button works once that screen is registered.
    ui->BtnQuaHor->setEnabled(ScreenRegistry::instance().find(QStringLiteral("MitConQuaHor")) != nullptr);

    // activated and clicked come from the user's own action and not from values set in code, so
    // filling the form does not trigger a reload.
    connect(ui->cbPeriodo, &QComboBox::activated, this, [this] { AtualizaEscala(); });
    for (QRadioButton* b : {ui->rbEclCorPrv, ui->rbEclAplPrvOra, ui->rbEclFisPrvEcr})
        connect(b, &QRadioButton::clicked, this, [this] { SelecionaEscala(); });
    for (QRadioButton* b : {ui->rbPrvMeiPer, ui->rbPrvFin})
        connect(b, &QRadioButton::clicked, this, [this] { SelecionaEpoca(); });
    connect(ui->EdtNomHor, &QLineEdit::textChanged, this, [this] { EdtNomHorChange(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->wwDbgEclPrv, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { EditaDataCorrecao(i); });
    connect(ui->BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(ui->BtnQuaHor, &QPushButton::clicked, this, [] {
        if (const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("MitConQuaHor")))
            if (QWidget* tela = e->create(nullptr))
                tela->show();
    });
}

// The destructor is defined here because the unique_ptr needs the complete Ui::TFrmOpeEsc, which
// the header only declares.
TFrmOpeEsc::~TFrmOpeEsc() = default;

// The scale grid's columns; the titles of the two teachers depend on the scale kind.
db::DataSetModel* TFrmOpeEsc::criaModeloEscala(const QString& designado, const QString& titular)
{
    // The order of the columns matters: SelecionaEscala hides them by position, with the hours at
    // 3 and 4 and the correction dates at 5 and 6. A column inserted before them shifts those
    // numbers.
    return new db::DataSetModel(*wwQryEclPrv,
                                {{"Nom_Tit", titular}, {"Sgl_Tur", "Turma"}, {"DatPrv", "Data da Prova"},
                                 {"Hor_Ini", "Horário Inicial"}, {"Hor_Fim", "Horário Final"},
                                 {"Dat_Lev", "Provas Levadas Em"}, {"Dat_Dev", "Provas Devolvidas Em"},
                                 {"Num_Sal", "Sala"}, {"Nom_Fisc", designado}},
                                this);
}

// Turns the period displayed in the combo into its stored form, which is what the statements bind;
// mode 1 of ConvertePeriodo is used for the opposite direction.
QString TFrmOpeEsc::periodo() const { return ConvertePeriodo(ui->cbPeriodo->currentText().trimmed(), 0); }

// Takes the scale kind from the checked radio button, rebuilds the scale grid for it and reloads
// the data.
void TFrmOpeEsc::SelecionaEscala()
{
    struct Escala {
        QRadioButton* botao;
        const char* tipo;
        const char* sufixo;
        const char* designado;
        const char* titular;
    };
    // The suffix completes the exam code: the oral scale uses "O" and the two written ones "E".
    // With the mid-period exam, "A" therefore gives "MPO", while "C" and "F" both give "MPE" and
    // differ only in the scale kind.
    const Escala escalas[] = {
        {ui->rbEclCorPrv, "C", "E", "Professor que Corrige", "Professor Titular"},
        {ui->rbEclAplPrvOra, "A", "O", "Examinador", "Professor da Turma"},
        {ui->rbEclFisPrvEcr, "F", "E", "Professor Fiscal", "Professor Titular"},
    };
    for (const Escala& e : escalas) {
        if (!e.botao->isChecked())
            continue;
        TipoEscala = QString::fromLatin1(e.tipo);
        sufixo_ = QString::fromLatin1(e.sufixo);
        db::DataSetModel* anterior = modeloEscala_;
        // The titles are handed over when a model is built, so another scale kind needs a new
        // model. The grid receives it before the old one is deleted, so the view is never left on
        // a destroyed model.
        modeloEscala_ = criaModeloEscala(QString::fromUtf8(e.designado), QString::fromUtf8(e.titular));
        ui->wwDbgEclPrv->setModel(modeloEscala_);
        ui::AjustaColunas(*ui->wwDbgEclPrv);
        delete anterior;
    }
    // The correction dates for the correction scale; the hours for the others.
    const bool correcao = TipoEscala == QLatin1String("C");
    // Hidden again on each choice, because the columns must follow the scale kind now selected.
    ui->wwDbgEclPrv->setColumnHidden(3, correcao);
    ui->wwDbgEclPrv->setColumnHidden(4, correcao);
    ui->wwDbgEclPrv->setColumnHidden(5, !correcao);
    ui->wwDbgEclPrv->setColumnHidden(6, !correcao);
    AtualizaEscala();
}

void TFrmOpeEsc::SelecionaEpoca()
{
    epoca_ = ui->rbPrvMeiPer->isChecked() ? QStringLiteral("MP") : QStringLiteral("F");
    AtualizaEscala();
}

// Closes and reopens the data set so that it runs with the values just bound, then reloads the
// model so that the grid follows the new rows.
void TFrmOpeEsc::reabre(db::QueryDataSet* dados, db::DataSetModel* modelo)
{
    dados->close();
    dados->open();
    modelo->reload();
}

void TFrmOpeEsc::AtualizaEscala()
{
    // Joins the exam time and the suffix, as in "F" + "E" = "FE". With one of the two choices
    // still missing the code is incomplete, so the method returns before any query runs.
    TipoProva = epoca_ + sufixo_;
    if (epoca_.isEmpty() || TipoEscala.isEmpty())
        return;
    const bool correcao = TipoEscala == QLatin1String("C");
    // Starts from the template each time, since a statement already completed would carry the
    // order of the previous scale kind. The uppercase word ORDER occurs once in the template, so
    // the replacement touches nothing else.
    QString sql = kTurmas;
    sql.replace(QStringLiteral("ORDER"), correcao ? QStringLiteral("ORDER BY Sgl_Tur")
                                                  : QStringLiteral("ORDER BY Dat_Prv, Hor_Ini, Sgl_Tur"));
    wwQryTurEcl->setSql(sql);
    wwQryTurEcl->bind("NumPer", periodo()).bind("TipPrv", TipoProva);
    // The scale query also needs the kind, because the correction and invigilation scales share
    // the same exam code.
    wwQryEclPrv->bind("NumPer", periodo()).bind("TipPrv", TipoProva).bind("TipEcl", TipoEscala);
    try {
        reabre(wwQryTurEcl, modeloTurmas_);
        reabre(wwQryEclPrv, modeloEscala_);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // Adding needs at least one class and one teacher; removing and printing need at least one
    // scale row.
    ui->SpeedButton2->setEnabled(!wwQryTurEcl->isEmpty() && !wwQryProEcl->isEmpty());
    ui->SpeedButton1->setEnabled(!wwQryEclPrv->isEmpty());
    ui->BtnImprimir->setEnabled(!wwQryEclPrv->isEmpty());
}

// Selects the first teacher whose name starts with the typed text, ignoring case and outer spaces.
// Empty text matches the first row, and without a match the selection stays where it was.
void TFrmOpeEsc::EdtNomHorChange()
{
    const QString procurado = ui->EdtNomHor->text().trimmed().toUpper();
    for (int linha = 0; linha < modeloProfessores_->rowCount(); ++linha) {
        // Column 1 is Nom_Hor, the second column given to the teachers' model in the constructor.
        if (modeloProfessores_->index(linha, 1).data().toString().toUpper().startsWith(procurado)) {
            ui->wwDbgProEcl->selectRow(linha);
            return;
        }
    }
}

// Asks the server whether the teacher would clash with another entry if given this class, and
// returns the opposite of its answer. A result without rows counts as free. The casts fix the
// class key arguments as smallint for the function call.
bool TFrmOpeEsc::ProfessorLivreNaEscala(int codPro, const QVariant& codCur, const QVariant& numNiv, const QVariant& numTur)
{
    db::Query q(conexao(), "SELECT FnChoqueEscala(:NumPer, :TipPrv, :TipEcl, :CodPro, CAST(:CodCur AS smallint), "
                           "CAST(:NumNiv AS smallint), CAST(:NumTur AS smallint))");
    q.bind("NumPer", periodo()).bind("TipPrv", TipoProva).bind("TipEcl", TipoEscala).bind("CodPro", codPro);
    q.bind("CodCur", codCur).bind("NumNiv", numNiv).bind("NumTur", numTur).exec();
    return !(q.first() && q.value(0).variant().toBool());
}

void TFrmOpeEsc::SpeedButton2Click()
{
    // Besides checking the selections, these calls place both cursors on the selected rows, which
    // the reads below depend on.
    if (!linhaAtual(ui->wwDbgProEcl, modeloProfessores_) || !linhaAtual(ui->wwDbgTurEcl, modeloTurmas_)) {
        ui::Prompts::error(QStringLiteral("Selecione o professor e a turma."));
        return;
    }
    const int codPro = wwQryProEcl->value("Cod_Pro").toInt();
    const QVariant codCur = wwQryTurEcl->value("Cod_Cur");
    const QVariant numNiv = wwQryTurEcl->value("Num_Niv");
    const QVariant numTur = wwQryTurEcl->value("Num_Tur");
    try {
        // A class takes one teacher per exam code and scale kind. This is checked before the
        // clash, so the user is not asked to confirm an assignment that would be refused anyway.
        db::Query existe(conexao(), "SELECT 1 FROM TbEscalaProf WHERE Num_Per = :NumPer AND Cod_Cur = :CodCur "
                                    "AND Num_Niv = :NumNiv AND Num_Tur = :NumTur AND Tip_Prv = :TipPrv AND Tip_Ecl = :TipEcl");
        existe.bind("NumPer", periodo()).bind("CodCur", codCur).bind("NumNiv", numNiv).bind("NumTur", numTur);
        existe.bind("TipPrv", TipoProva).bind("TipEcl", TipoEscala).exec();
        if (existe.first()) {
            ui::Prompts::error(QStringLiteral("Esta turma já tem professor nesta escala. Retire-o antes de associar outro."));
            return;
        }
        // A clash is a warning and not a bar: the question appears only when the teacher is not
        // free, and any answer but Yes leaves without inserting.
        if (!ProfessorLivreNaEscala(codPro, codCur, numNiv, numTur)
            && ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo,
                                  QStringLiteral("Atenção ! Professor já está alocado neste dia e horário. "
                                                 "Deseja prosseguir com a escala ?"),
                                  {}}) != ui::Answer::Yes)
            return;
        // The two correction dates are left out of the new row; EditaDataCorrecao fills them
        // later.
        db::Query q(conexao(), "INSERT INTO TbEscalaProf (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl, Cod_Pro) "
                               "VALUES (:NumPer, :CodCur, :NumNiv, :NumTur, :TipPrv, :TipEcl, :CodPro)");
        q.bind("NumPer", periodo()).bind("CodCur", codCur).bind("NumNiv", numNiv).bind("NumTur", numTur);
        q.bind("TipPrv", TipoProva).bind("TipEcl", TipoEscala).bind("CodPro", codPro).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    AtualizaEscala();
}

// The caller must first place the cursor of wwQryEclPrv on the wanted row, because the class key
// is read from there.
db::Query& TFrmOpeEsc::bindLinhaEscala(db::Query& q) const
{
    q.bind("NumPer", wwQryEclPrv->value("Num_Per")).bind("CodCur", wwQryEclPrv->value("Cod_Cur"));
    q.bind("NumNiv", wwQryEclPrv->value("Num_Niv")).bind("NumTur", wwQryEclPrv->value("Num_Tur"));
    // The exam code and scale kind come from the screen's state, as the grid's query filters by
    // them but does not return them. The statement is returned so that the caller can chain exec.
    return q.bind("TipPrv", TipoProva).bind("TipEcl", TipoEscala);
}

void TFrmOpeEsc::SpeedButton1Click()
{
    // Without a selected row there is no key to delete by, so the click does nothing.
    if (!linhaAtual(ui->wwDbgEclPrv, modeloEscala_))
        return;
    try {
        db::Query q(conexao(), "DELETE FROM TbEscalaProf " + kLinhaEscala);
        bindLinhaEscala(q).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    AtualizaEscala();
}

// A double click on a correction date opens the date picker; the chosen date is stored at once.
void TFrmOpeEsc::EditaDataCorrecao(const QModelIndex& indice)
{
    // The column is recognised by its field name and not by its position. A double click elsewhere
    // ends here, before the cursor is moved.
    const QString campo = modeloEscala_->columns().at(indice.column()).field;
    if ((campo != QLatin1String("Dat_Lev") && campo != QLatin1String("Dat_Dev")) || !modeloEscala_->moveTo(indice.row()))
        return;
    // The calendar starts from the date already stored in the row; when it returns false, nothing
    // is written.
    ui->wwDatDlg->setText(wwQryEclPrv->text(campo));
    if (!ui->wwDatDlg->MostraCalendario())
        return;
    // A column name cannot be a bound value, so each date has its own fixed statement and only the
    // date itself is bound.
    const QString sql = campo == QLatin1String("Dat_Lev")
                            ? QStringLiteral("UPDATE TbEscalaProf SET Dat_Lev = :Data ")
                            : QStringLiteral("UPDATE TbEscalaProf SET Dat_Dev = :Data ");
    try {
        db::Query q(conexao(), sql + kLinhaEscala);
        q.bind("Data", LeData(ui->wwDatDlg->text()));
        bindLinhaEscala(q).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    AtualizaEscala();
}

void TFrmOpeEsc::BtnImprimirClick()
{
    // The caption of the checked radio button becomes the title printed on the report.
    QString escala;
    for (QRadioButton* b : {ui->rbEclCorPrv, ui->rbEclAplPrvOra, ui->rbEclFisPrvEcr})
        if (b->isChecked())
            escala = b->text();
    const TFrmImOpeEsc::Parametros p{periodo(), TipoEscala, ui->EdtSglUni->text(), escala,
                                     ui->rbPrvMeiPer->isChecked() ? ui->rbPrvMeiPer->text() : ui->rbPrvFin->text()};
    try {
        // Prints from the same data set as the grid, so the paper shows the rows last loaded and
        // no new query is run.
        report::printWithDialog(TFrmImOpeEsc::Gera(p, *wwQryEclPrv), this);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

REGISTER_SCREEN("MitOpeEscProf", OpenMode::Child, TFrmOpeEsc)
