/*
 * Edits one teacher's lateness and absence rows for one month, both kept in TbFaltProf and told
 * apart by whether Flg_TipFal is null. Each kind has its own dataset, grid and Editor, while the
 * teacher code and the month limits are shared. Choosing a month or a teacher leads to Abre, which
 * reloads both datasets; MostraLinha then copies the current row into the fields and
 * AtualizaBotoes derives what is enabled. Grava and Exclui write with their own SQL and reload
 * through Abre, so the grids show what the database holds. An Editor's chave of 0 means that no
 * stored row is selected, and editando marks a row being inserted.
 */
#include "classes/staff/TFrmAFP.h"

#include "classes/staff/MesAno.h"
#include "classes/staff/TFrmImCmpSub.h"
#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The teacher's rows of the month, of one kind, with the class label and the substitute.
const char* const kLinhas = R"(
SELECT F.Cod_FalPro, F.Dat_Aul, N.Sgl_Niv || '.' || F.Num_Tur AS Sgl_Tur, F.Qde_Min, F.Flg_Abo, F.Flg_TipFal,
       S.Nom_Hor, S.Num_Rem AS REMSbs, F.Flg_TipSbs, F.Cod_ProSbs, F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Num_Tur,
       CASE F.Flg_Abo WHEN 'A' THEN 'Abonada' WHEN 'D' THEN 'A Descontar' END AS Abono,
       CASE F.Flg_TipFal WHEN 'I' THEN 'Integral' WHEN 'P' THEN 'Parcial' END AS TipoFalta,
       CASE F.Flg_TipSbs WHEN 'CB' THEN 'Com bônus' WHEN 'SB' THEN 'Sem bônus' END AS TipoSubst
  FROM TbFaltProf F
  LEFT JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
  LEFT JOIN TbProfessor S ON S.Cod_Pro = F.Cod_ProSbs
 WHERE F.Cod_Pro = :Cod_Pro AND F.Dat_Aul BETWEEN :Ini AND :Fim AND (F.Flg_TipFal IS NULL) = :Atrasos
 ORDER BY F.Dat_Aul, F.Cod_FalPro)";

QLineEdit* campo(QWidget* dono, const char* nome, bool leitura = false)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    return e;
}

// Entry 0 is blank and carries an empty string, which is how "not chosen" is represented.
// ConfereLinha tests for that empty value and MostraLinha falls back to index 0, so the blank
// entry has to stay first.
QComboBox* escolha(QWidget* dono, const char* nome, const QList<QPair<QString, QString>>& itens)
{
    auto* c = new QComboBox(dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItem(QString(), QString());
    for (const auto& [texto, valor] : itens)
        c->addItem(texto, valor);
    return c;
}

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    if (texto == QLatin1String("..."))
        b->setFixedWidth(30);
    return b;
}

// Gives a null that keeps the type of v, so the parameter is bound as a typed null. For example,
// nuloSe(true, 0) is a null int, while nuloSe(false, 5) is 5 unchanged.
QVariant nuloSe(bool nulo, const QVariant& v) { return nulo ? QVariant(v.metaType()) : v; }

}  // namespace

// Builds the header, then one group per kind, then the footer. The order matters: the datasets
// must exist before the grid models that refer to them, and the closing Abre needs all the widgets
// because it ends by updating the buttons of both editors and BtnImprimir.
TFrmAFP::TFrmAFP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAFP"));
    setWindowTitle(QStringLiteral("AFP - ATRASOS E FALTAS DOS PROFESSORES"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    EdtMesAno = mesano::Campo(this, "EdtMesAno");
    EdtNomHor = campo(this, "EdtNomHor", true);
    auto* btnPro = botao(this, "BtnPro", QStringLiteral("..."));
    EdtNumREM = campo(this, "EdtNumREM", true);
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this), 0, 0);
    topo->addWidget(EdtMesAno, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Nome no Horário"), this), 0, 1);
    auto* nome = new QHBoxLayout;
    nome->addWidget(EdtNomHor, 1);
    nome->addWidget(btnPro);
    topo->addLayout(nome, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Nº REM"), this), 0, 2);
    topo->addWidget(EdtNumREM, 1, 2);
    topo->setColumnStretch(1, 1);
    layout->addLayout(topo);

    // Both datasets run the same SQL; they differ only in the :Atrasos parameter that Abre binds.
    // A column added to kLinhas is therefore available to both grids.
    wwTbAtrProf = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromUtf8(kLinhas), this);
    wwTbFaltProf = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromUtf8(kLinhas), this);
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    const auto dataTexto = [](const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };

    // One pass per kind. The combo boxes and the substitute field are created only in the absence
    // pass, which is why code working on either editor must check the kind, or e.abono, before
    // touching them.
    for (Tipo tipo : {Tipo::Atraso, Tipo::Falta}) {
        Editor& e = editor(tipo);
        const bool falta = tipo == Tipo::Falta;
        auto* grupo = new QGroupBox(falta ? QStringLiteral("Faltas") : QStringLiteral("Atrasos"), this);
        auto* g = new QVBoxLayout(grupo);
        e.grade = new QTableView(grupo);
        e.grade->setObjectName(falta ? QStringLiteral("DbgFaltProf") : QStringLiteral("DbgAtrProf"));
        e.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        e.grade->setSelectionMode(QAbstractItemView::SingleSelection);
        e.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QList<db::DataSetModel::Column> colunas{{"Dat_Aul", "Data", Qt::AlignLeft | Qt::AlignVCenter, false, dataTexto},
                                                {"Sgl_Tur", "Turma"}};
        if (falta)
            colunas << db::DataSetModel::Column{"Abono", "Abonada/\nA Descontar"}
                    << db::DataSetModel::Column{"TipoFalta", "Tipo de Falta"};
        colunas << db::DataSetModel::Column{"Qde_Min", "Qtde\nMinutos", direita};
        if (falta)
            colunas << db::DataSetModel::Column{"Nom_Hor", "Nome no Horário do Substituto"}
                    << db::DataSetModel::Column{"REMSbs", "Nº REM do\nSubstituto"}
                    << db::DataSetModel::Column{"TipoSubst", "Tipo de Subst.\n(c/s bônus)"};
        // MostraLinha casts the grid's model back to DataSetModel to move the dataset, so
        // replacing it with another model type, or putting a proxy in front, would break that
        // cast.
        e.grade->setModel(new db::DataSetModel(falta ? *wwTbFaltProf : *wwTbAtrProf, colunas, e.grade));
        ui::AjustaColunas(*e.grade);
        g->addWidget(e.grade, 1);

        auto* linha = new QHBoxLayout;
        const QString sufixo = falta ? QStringLiteral("Fal") : QStringLiteral("Atr");
        e.data = new CampoData(grupo);
        e.data->setObjectName("EdtDat" + sufixo);
        e.turma = campo(grupo, falta ? "EdtTurFal" : "EdtTurAtr", true);
        auto* btnTurma = botao(grupo, falta ? "BtnTurFal" : "BtnTurAtr", QStringLiteral("..."));
        e.minutos = campo(grupo, falta ? "EdtMinFal" : "EdtMinAtr");
        // Typing is limited to whole numbers up to 999. The field may also be left blank, and
        // toInt reads blank as 0, so the later checks treat an empty field and a typed 0 alike.
        e.minutos->setValidator(new QIntValidator(0, 999, e.minutos));
        linha->addWidget(new QLabel(QStringLiteral("Data"), grupo));
        linha->addWidget(e.data);
        linha->addWidget(new QLabel(QStringLiteral("Turma"), grupo));
        linha->addWidget(e.turma);
        linha->addWidget(btnTurma);
        // The search is narrowed by the current teacher and the start of the month, both read at
        // click time. tipo is captured by value because the loop variable is gone by then; it
        // decides which editor receives the class.
        connect(btnTurma, &QPushButton::clicked, this, [this, tipo] {
            TFrmConTurma pesquisa(this);
            pesquisa.FiltraData = true;
            pesquisa.DataInicio = ini_;
            pesquisa.FiltraProfessor = true;
            pesquisa.CodPro = codPro_;
            pesquisa.TiposCurso = 7;
            pesquisa.TravaTiposCurso = true;
            if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou)
                EscolheTurma(tipo, {pesquisa.Periodo, pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur,
                                    pesquisa.SglTur, pesquisa.HorIni, pesquisa.HorFim});
        });
        if (falta) {
            e.abono = escolha(grupo, "CbxAbo", {{"Abonada", "A"}, {"A Descontar", "D"}});
            e.tipoFalta = escolha(grupo, "CbxTipFal", {{"Integral", "I"}, {"Parcial", "P"}});
            linha->addWidget(e.abono);
            linha->addWidget(e.tipoFalta);
        }
        linha->addWidget(new QLabel(QStringLiteral("Minutos"), grupo));
        linha->addWidget(e.minutos);
        if (falta) {
            e.substituto = campo(grupo, "EdtNomSbs", true);
            auto* btnSbs = botao(grupo, "BtnSbs", QStringLiteral("..."));
            e.tipoSubst = escolha(grupo, "CbxTipSbs", {{"Com bônus", "CB"}, {"Sem bônus", "SB"}});
            linha->addWidget(new QLabel(QStringLiteral("Substituto"), grupo));
            linha->addWidget(e.substituto);
            linha->addWidget(btnSbs);
            linha->addWidget(e.tipoSubst);
            connect(btnSbs, &QPushButton::clicked, this, [this] {
                TFrmConPro pesquisa(this);
                pesquisa.TipoPesquisa = 2;
                // The teacher on screen is passed as the one to exclude, since the substitute has
                // to be someone else.
                pesquisa.CodProExcluido = codPro_;
                // Positions 1 and 3 of Valores are used as the code and the name, the same
                // positions the main teacher search reads further down. A cancelled search leaves
                // the current substitute as it was.
                if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou)
                    EscolheSubstituto(pesquisa.ObjTelaPro.Valores.value(1).toInt(),
                                      pesquisa.ObjTelaPro.Valores.value(3).toString().trimmed());
            });
        }
        g->addLayout(linha);
        auto* botoes = new QHBoxLayout;
        e.novo = botao(grupo, falta ? "BtnNovoFal" : "BtnNovoAtr", QStringLiteral("Incluir"));
        e.grava = botao(grupo, falta ? "BtnGravarFal" : "BtnGravarAtr", QStringLiteral("Gravar"));
        e.exclui = botao(grupo, falta ? "BtnExcluirFal" : "BtnExcluirAtr", QStringLiteral("Excluir"));
        botoes->addStretch();
        for (QPushButton* b : {e.novo, e.grava, e.exclui})
            botoes->addWidget(b);
        g->addLayout(botoes);
        layout->addWidget(grupo, 1);
        connect(e.novo, &QPushButton::clicked, this, [this, tipo] { Novo(tipo); });
        connect(e.grava, &QPushButton::clicked, this, [this, tipo] { Grava(tipo); });
        connect(e.exclui, &QPushButton::clicked, this, [this, tipo] { Exclui(tipo); });
        // This must come after setModel, because Qt gives the view a new selection model at that
        // point and a connection to the earlier one would miss the row changes.
        connect(e.grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, tipo] { MostraLinha(tipo); });
    }

    for (const char* nota : {"Anexar comprovante de falta abonada ou CFP (Comprovante de Falta do Professor).",
                             "Salário de professor sem turma é pago pelo DP.",
                             "Para faltas do tipo PARCIAL (quando o prof. falta um dos tempos de aula), informe a "
                             "quantidade de minutos a ser descontada."})
        layout->addWidget(new QLabel(QString::fromUtf8(nota), this));
    auto* rodape = new QHBoxLayout;
    BtnImprimir = botao(this, "BtnImprimir", QStringLiteral("IMPRIMIR COMPROV. DE SUBSTIT."));
    BtnImprimir->setDefault(true);
    auto* fechar = botao(this, "BtnFechar", QStringLiteral("&FECHAR"));
    rodape->addStretch();
    rodape->addWidget(BtnImprimir);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);

    // editingFinished also fires when the field merely loses focus. Comparing with ini_ avoids a
    // reload when the month is unchanged, which would otherwise throw away a row being typed.
    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        if (mesano::Le(EdtMesAno->text()) != ini_)
            MudaMes();
    });
    connect(btnPro, &QPushButton::clicked, this, [this] {
        TFrmConPro pesquisa(this);
        pesquisa.TipoPesquisa = 1;
        pesquisa.DataInicio = ini_;
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou)
            EscolheProfessor(pesquisa.ObjTelaPro.Valores.value(1).toInt(),
                             pesquisa.ObjTelaPro.Valores.value(3).toString().trimmed(),
                             pesquisa.ObjTelaPro.Valores.value(0).toString());
    });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmAFP::ImprimeComprovante);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    Abre();
    resize(1100, 700);
}

// Returns a reference to the member, so changes made through it persist in the dialog.
TFrmAFP::Editor& TFrmAFP::editor(Tipo tipo) { return tipo == Tipo::Falta ? faltas_ : atrasos_; }

// Takes over the typed month and reloads. With an invalid month the focus returns to the field and
// ini_, fim_ and the loaded rows stay as they were.
bool TFrmAFP::MudaMes()
{
    const QDate mes = mesano::Le(EdtMesAno->text());
    if (!mes.isValid()) {
        EdtMesAno->setFocus();
        return false;
    }
    ini_ = mes;
    // Counts from the first day of the month: 01/02/2024 plus 29 - 1 days gives 29/02/2024. A date
    // on another day would push the end into the next month.
    fim_ = mes.addDays(mes.daysInMonth() - 1);
    Abre();
    return true;
}

// codPro_ is what the queries and the writes use; the two texts are only for display. It has to be
// set before Abre, which binds it.
void TFrmAFP::EscolheProfessor(int codPro, const QString& nomHor, const QString& numREM)
{
    codPro_ = codPro;
    EdtNomHor->setText(nomHor);
    EdtNumREM->setText(numREM);
    Abre();
}

// Reloads both kinds and resets both editors, so whatever was typed but not saved in either of
// them is replaced. An error stops the loop and is shown, and the buttons are still brought up to
// date afterwards.
void TFrmAFP::Abre()
{
    try {
        for (Tipo tipo : {Tipo::Atraso, Tipo::Falta}) {
            db::QueryDataSet& q = tipo == Tipo::Falta ? *wwTbFaltProf : *wwTbAtrProf;
            q.close();
            // The SQL compares "Flg_TipFal IS NULL" with :Atrasos, so true selects lateness rows
            // and false selects absences. Null dates match no row, which leaves the grids empty
            // until a month is set.
            q.bind("Cod_Pro", codPro_)
                .bind("Ini", mesano::DataOuNula(ini_))
                .bind("Fim", mesano::DataOuNula(fim_)).bind("Atrasos", tipo == Tipo::Atraso);
            q.open();
            editor(tipo).editando = false;
            MostraLinha(tipo);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    AtualizaBotoes();
}

// Fills the editor from the grid's current row, or clears it when there is none. It runs on row
// changes, after each load and from Novo, and it ends insert mode, so a caller that wants editando
// set must do so afterwards.
void TFrmAFP::MostraLinha(Tipo tipo)
{
    Editor& e = editor(tipo);
    db::QueryDataSet& q = tipo == Tipo::Falta ? *wwTbFaltProf : *wwTbAtrProf;
    const int linha = e.grade->currentIndex().row();
    auto* modelo = static_cast<db::DataSetModel*>(e.grade->model());
    // moveTo positions the dataset on the grid's row, and the q.value calls below read from that
    // position. The tests before it keep it from being called with row -1 or on an empty dataset.
    const bool temLinha = linha >= 0 && !q.isEmpty() && modelo->moveTo(linha);
    e.editando = false;
    e.chave = temLinha ? q.value("Cod_FalPro").toLongLong() : 0;
    // The last two members, the class hours, stay empty because the query does not select them;
    // they are filled only when a class comes from the search.
    e.turmaRow = temLinha ? Turma{q.value("Num_Per").toString(), q.value("Cod_Cur").toInt(), q.value("Num_Niv").toInt(),
                                  q.value("Num_Tur").toInt(), q.value("Sgl_Tur").toString(), {}, {}}
                          : Turma{};
    e.data->setText(temLinha ? q.value("Dat_Aul").toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    e.turma->setText(e.turmaRow.sglTur);
    e.minutos->setText(temLinha ? q.value("Qde_Min").toString() : QString());
    if (e.abono) {
        // findData returns -1 for a value that is not in the list, and std::max turns this into 0,
        // the blank entry, so an unknown code shows as not chosen.
        e.abono->setCurrentIndex(std::max(0, e.abono->findData(temLinha ? q.value("Flg_Abo").toString() : QString())));
        e.tipoFalta->setCurrentIndex(
            std::max(0, e.tipoFalta->findData(temLinha ? q.value("Flg_TipFal").toString() : QString())));
        // Trimmed because findData compares the whole value: "CB" padded with a space would not
        // match and the box would go blank.
        e.tipoSubst->setCurrentIndex(
            std::max(0, e.tipoSubst->findData(temLinha ? q.value("Flg_TipSbs").toString().trimmed() : QString())));
        // 0 stands for no substitute; Grava turns it back into a null.
        e.codProSbs = temLinha ? q.value("Cod_ProSbs").toInt() : 0;
        e.substituto->setText(temLinha ? q.value("Nom_Hor").toString().trimmed() : QString());
    }
    AtualizaBotoes();
}

// Derives the enabled state from codPro_, ini_, chave and editando, so it must be called again
// after any of them changes.
void TFrmAFP::AtualizaBotoes()
{
    for (Tipo tipo : {Tipo::Atraso, Tipo::Falta}) {
        Editor& e = editor(tipo);
        e.novo->setEnabled(codPro_ != 0 && ini_.isValid());
        // Saving is possible for a new row or for a selected stored one. Deleting needs a stored
        // row, and the grid is locked during an insertion so that a row change cannot overwrite
        // the typing.
        e.grava->setEnabled(codPro_ != 0 && (e.editando || e.chave != 0));
        e.exclui->setEnabled(e.chave != 0 && !e.editando);
        e.grade->setEnabled(!e.editando);
    }
    // The receipt is produced from a stored absence, so a row still being inserted cannot be
    // printed.
    BtnImprimir->setEnabled(!wwTbFaltProf->isEmpty() && !faltas_.editando && faltas_.chave != 0);
}

// Starts an insertion with blank fields. Nothing is written until Grava, which sees chave 0 and
// inserts.
void TFrmAFP::Novo(Tipo tipo)
{
    Editor& e = editor(tipo);
    e.grade->clearSelection();
    e.grade->setCurrentIndex({});
    // Dropping the current index signals a change only if a row was current, so the fields are
    // cleared explicitly here. editando is set after this call because MostraLinha resets it.
    MostraLinha(tipo);
    e.editando = true;
    e.chave = 0;
    AtualizaBotoes();
    e.data->setFocus();
}

void TFrmAFP::EscolheTurma(Tipo tipo, const Turma& turma)
{
    Editor& e = editor(tipo);
    e.turmaRow = turma;
    e.turma->setText(turma.sglTur);
    // Picking a class with no stored row selected starts an insertion by itself. With a row
    // selected, for example chave 12, only the class in memory changes and Grava will update row
    // 12.
    if (!e.editando && e.chave == 0)
        e.editando = true;
    AtualizaBotoes();
}

// Changes only the editor; the row is written by Grava. The substitution type is chosen
// separately, and ConfereLinha accepts the two only together or both absent.
void TFrmAFP::EscolheSubstituto(int codPro, const QString& nomHor)
{
    faltas_.codProSbs = codPro;
    faltas_.substituto->setText(nomHor);
}

// Returns -1 when the date is acceptable, otherwise an index into the message list of
// ConfereLinha: 0 for no valid date, 1 for outside the month, 3 for a clash with another row.
// Database errors pass through as exceptions, which Grava catches.
int TFrmAFP::ValidaDataFalta(Tipo tipo, const QDate& data, const Turma& turma, qint64 chave) const
{
    if (!data.isValid())
        return 0;
    if (data < ini_ || data > fim_)
        return 1;
    // A lateness may not fall on an integral absence; an absence not on a lateness or a partial absence.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT count(*) FROM TbFaltProf WHERE Cod_Pro = :Cod_Pro AND Num_Per = :Num_Per "
                               "AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur "
                               "AND Dat_Aul = :Dat_Aul AND Cod_FalPro <> :Chave AND "
                               "(CASE WHEN :Falta THEN COALESCE(Qde_Min, 0) > 0 ELSE COALESCE(Qde_Min, 0) = 0 END)"));
    // The minutes tell the rows apart: above 0 is a lateness or a partial absence, 0 or null an
    // integral absence. Saving an absence where the same class and day hold a 15-minute lateness
    // counts 1 and returns 3. Chave leaves out the row being edited, so that it does not clash
    // with itself.
    q.bind("Cod_Pro", codPro_)
        .bind("Num_Per", turma.numPer)
        .bind("Cod_Cur", turma.codCur)
        .bind("Num_Niv", turma.numNiv)
        .bind("Num_Tur", turma.numTur)
        .bind("Dat_Aul", data)
        .bind("Chave", chave)
        .bind("Falta", tipo == Tipo::Falta)
        .exec();
    q.first();
    return q.value(0).asInt() > 0 ? 3 : -1;
}

// The row's checks, first failing one shown; all before the row's transaction.
bool TFrmAFP::ConfereLinha(Tipo tipo)
{
    Editor& e = editor(tipo);
    const bool falta = tipo == Tipo::Falta;
    // Indexed by the result of ValidaDataFalta, so the order is fixed. The empty third entry only
    // keeps the clash message at index 3.
    const QStringList mensagens{QStringLiteral("Falta digitar a data."), QStringLiteral("Data fora do mês selecionado."),
                                {},
                                falta ? QStringLiteral("Data corresponde a um atraso.")
                                      : QStringLiteral("Data corresponde a uma falta.")};
    const QDate data = LeData(e.data->text());
    const int codigo = ValidaDataFalta(tipo, data, e.turmaRow, e.chave);
    QString erro;
    // A lateness and a partial absence need minutes above 0, and an integral absence needs 0. The
    // clash test in ValidaDataFalta relies on this, since it classifies stored rows by their
    // minutes.
    const int minutos = e.minutos->text().toInt();
    if (codigo >= 0)
        erro = mensagens.at(codigo);
    else if (!e.turmaRow.valida())
        erro = QStringLiteral("Falta selecionar a turma.");
    else if (!falta && minutos == 0)
        erro = QStringLiteral("Falta digitar qtde. de minutos.");
    else if (falta && e.abono->currentData().toString().isEmpty())
        erro = QStringLiteral("Informe se é falta abonada ou a descontar.");
    else if (falta && e.tipoFalta->currentData().toString().isEmpty())
        erro = QStringLiteral("Informe tipo de falta.");
    else if (falta && e.tipoFalta->currentData() == "I" && minutos != 0)
        erro = QStringLiteral("Quantidade de Minutos não deve ser digitada para falta integral.");
    else if (falta && e.tipoFalta->currentData() == "P" && minutos == 0)
        erro = QStringLiteral("Falta informar Quantidade de Minutos.");
    else if (falta && e.codProSbs != 0 && e.tipoSubst->currentData().toString().isEmpty())
        erro = QStringLiteral("Informe tipo de substituição.");
    else if (falta && e.codProSbs == 0 && !e.tipoSubst->currentData().toString().isEmpty())
        erro = QStringLiteral("Nenhum professor substituto foi informado.");
    if (erro.isEmpty())
        return true;
    ui::Prompts::error(erro);
    return false;
}

// Validates, then inserts when chave is 0 or updates the stored row otherwise. On any failure it
// returns false without reloading, so the typed values stay on screen; on success Abre refreshes
// both grids.
bool TFrmAFP::Grava(Tipo tipo)
{
    Editor& e = editor(tipo);
    try {
        if (!ConfereLinha(tipo))
            return false;
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return false;
    }
    const bool falta = tipo == Tipo::Falta;
    const QString colunas = QStringLiteral(
        "Num_Per = :Num_Per, Cod_Cur = :Cod_Cur, Num_Niv = :Num_Niv, Num_Tur = :Num_Tur, Dat_Aul = :Dat_Aul, "
        "Qde_Min = :Qde_Min, Flg_TipFal = :Flg_TipFal, Flg_Abo = :Flg_Abo, Cod_ProSbs = :Cod_ProSbs, "
        "Flg_TipSbs = :Flg_TipSbs");
    // Both statements use the same parameter names, so one chain of binds serves them; a new
    // column has to be added to the update list, the insert list and the binds. The update also
    // matches Cod_Pro, so it only touches a row of the teacher on screen.
    const QString sql = e.chave ? "UPDATE TbFaltProf SET " + colunas + " WHERE Cod_FalPro = :Chave AND Cod_Pro = :Cod_Pro"
                                : QStringLiteral("INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, "
                                                 "Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs) VALUES "
                                                 "(:Cod_Pro, :Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Dat_Aul, :Qde_Min, "
                                                 ":Flg_TipFal, :Flg_Abo, :Cod_ProSbs, :Flg_TipSbs)");
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        db::Query q(c, sql);
        db::Transaction t(c);
        // Gives the nulls of the text columns a string type. For a lateness the combo boxes do not
        // exist, so each conditional below must pick this value instead of reading them. The null
        // Flg_TipFal stored that way is what makes the row a lateness in the queries.
        const QString vazio;
        q.bind("Cod_Pro", codPro_)
            .bind("Num_Per", e.turmaRow.numPer)
            .bind("Cod_Cur", e.turmaRow.codCur)
            .bind("Num_Niv", e.turmaRow.numNiv)
            .bind("Num_Tur", e.turmaRow.numTur)
            .bind("Dat_Aul", LeData(e.data->text()))
            .bind("Qde_Min", e.minutos->text().toInt())
            .bind("Flg_TipFal", nuloSe(!falta, falta ? e.tipoFalta->currentData() : QVariant(vazio)))
            .bind("Flg_Abo", nuloSe(!falta, falta ? e.abono->currentData() : QVariant(vazio)))
            .bind("Cod_ProSbs", nuloSe(e.codProSbs == 0, e.codProSbs))
            .bind("Flg_TipSbs", nuloSe(!falta || e.tipoSubst->currentData().toString().isEmpty(),
                                       falta ? e.tipoSubst->currentData() : QVariant(vazio)));
        // Only the update has a :Chave parameter.
        if (e.chave)
            q.bind("Chave", e.chave);
        q.exec();
        // Reached only if exec did not throw; otherwise the transaction goes out of scope
        // uncommitted.
        t.commit();
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return false;
    }
    Abre();
    return true;
}

// Deletes the selected stored row after confirmation; an unsaved row has no key and is ignored.
// The reload runs even after an error, so the grid again reflects what is stored.
void TFrmAFP::Exclui(Tipo tipo)
{
    Editor& e = editor(tipo);
    if (!e.chave || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        db::Query q(c, QStringLiteral("DELETE FROM TbFaltProf WHERE Cod_FalPro = :Chave AND Cod_Pro = :Cod_Pro"));
        q.bind("Chave", e.chave).bind("Cod_Pro", codPro_).exec();
    } catch (const std::exception& ex) {
        erros::Mostra(ex, erros::Operacao::Exclusao);
    }
    Abre();
}

// Passes only the key of the selected absence, so the receipt comes from the stored row and
// changes typed but not yet saved do not appear on it.
void TFrmAFP::ImprimeComprovante()
{
    if (!faltas_.chave)
        return;
    try {
        const report::PageModel paginas = TFrmImCmpSub::Gera(App::instance().DtbRADEZE(), faltas_.chave);
        report::printWithDialog(paginas, this);
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
    }
}
REGISTER_TABLE_SCREEN("TbFaltProf", "AFP - ATRASOS E FALTAS DOS PROFESSORES")
