/*
 * Searches the cheques of the session's branch, shows them in a grid and deletes the current one
 * while it is still waiting for deposit. Procura turns the filled filters into extra conditions on
 * one fixed SELECT, binds their values and reopens QryCheques, which modelo_ shows in the grid.
 * ExcluiCheque first moves that same data set to the grid's current row, reads the cheque's key
 * from it, and after the server call runs Procura again. The screen registers itself under
 * "MitConChq" during static initialization.
 */
#include "cashdesk/TFrmConsCheques.h"

#include "cashdesk/CabecalhoAgrupado.h"
#include "cashdesk/Telas.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ends inside the WHERE clause so that Procura can append lines starting with AND. A Flg_Sta or
// Flg_Tip code outside the CASE lists comes out as NULL. The LEFT JOIN keeps cheques without a
// registered student: with Cod_Alu 0 or NULL the code is blank and the name is the one stored on
// the cheque, while any other code takes the name from TbAlunos.
const char* const kSelect = R"(
SELECT C.Num_CCF, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Num_Lot, C.Vlr_Chq,
       CASE C.Flg_Sta WHEN 'A' THEN 'A DEPOSITAR' WHEN 'D' THEN 'DEPOSITADO' WHEN 'E' THEN 'AGUARDANDO SOLUÇÃO' END AS Status,
       C.Dat_Dep,
       CASE C.Flg_Tip WHEN 'N' THEN 'NORMAL' WHEN 'P' THEN 'PRÉ-DATADO' WHEN 'D' THEN 'DEVOLVIDO' END AS Tipo,
       NULLIF(C.Cod_Alu, 0) AS Cod_Alu,
       CASE WHEN coalesce(C.Cod_Alu, 0) <> 0 THEN A.Nom_Alu ELSE C.Nom_Alu END AS Nom_Alu
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = C.Cod_Alu
 WHERE C.Sgl_Uni = :SGLUNI)";

// With a null form the field is created but not placed, and the caller adds it to a layout itself,
// as the student row does. A tamanho of 0 keeps the default length limit of QLineEdit.
QLineEdit* filtro(QWidget* dono, QFormLayout* form, const char* nome, const QString& rotulo, int tamanho = 0)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (form)
        form->addRow(rotulo, e);
    return e;
}

// A number typed in a filter: nothing when blank, false when it is not a number.
bool leNumero(const QLineEdit* e, std::optional<int>& numero)
{
    const QString t = e->text().trimmed();
    // Emptied before any return, so after a failure the caller never sees a number left from an
    // earlier reading.
    numero.reset();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        numero = n;
    return ok;
}

QString dataDeposito(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TFrmConsCheques::TFrmConsCheques(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsCheques"));
    setWindowTitle(QStringLiteral("CONSULTAS DE CHEQUES"));
    // The dialog deletes itself when closed, so it has to be created with new, as the registered
    // factory below does, and its pointer must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    auto* f1 = new QFormLayout;
    auto* f2 = new QFormLayout;
    EdtNumChq = filtro(this, f1, "EdtNumChq", QStringLiteral("Nº Cheque"), 15);
    // Nine characters keep the largest entry, 999999999, within an int, so leNumero rejects such a
    // field for its characters and not for overflow. A longer limit would change that.
    EdtNumBCX = filtro(this, f1, "EdtNumBCX", QStringLiteral("Nº BCX"), 9);
    EdtNumCCF = filtro(this, f1, "EdtNumCCF", QStringLiteral("CCF"), 9);
    auto* aluno = new QHBoxLayout;
    wwDlcCodAlu = filtro(this, nullptr, "wwDlcCodAlu", {}, 9);
    wwDlcCodAlu->setMaximumWidth(90);
    auto* busca = new QToolButton(this);
    busca->setObjectName(QStringLiteral("BtnConAlu"));
    busca->setText(QStringLiteral("..."));
    EdtNomAlu = filtro(this, nullptr, "EdtNomAlu", {});
    EdtNomAlu->setReadOnly(true);
    aluno->addWidget(wwDlcCodAlu);
    aluno->addWidget(busca);
    aluno->addWidget(EdtNomAlu, 1);
    f2->addRow(QStringLiteral("Aluno"), aluno);
    wwDlcDiaUnico = new CampoData(this);
    wwDlcDiaUnico->setObjectName(QStringLiteral("wwDlcDiaUnico"));
    // In each pair the first digit of day and month is optional and the second is required, so
    // 5/3/2024 can be entered without zeros. Procura parses with d/M/yyyy for the same reason.
    wwDlcDiaUnico->setInputMask(QStringLiteral("09/09/9999;_"));
    f2->addRow(QStringLiteral("Data do depósito"), wwDlcDiaUnico);
    ChbChqDev = new QCheckBox(QStringLiteral("Exibir somente cheques devolvidos"), this);
    ChbChqDev->setObjectName(QStringLiteral("ChbChqDev"));
    f2->addRow(ChbChqDev);
    filtros->addLayout(f1);
    filtros->addLayout(f2, 1);
    layout->addLayout(filtros);

    QryCheques = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromUtf8(kSelect), this);
    // Paged in the order of IxTbCheques_CCF, which the branch and the cheque's key make total.
    QryCheques->setKey({{"Num_CCF", true}, {"Num_BCX"}, {"Num_Banco"}, {"Num_Agc"}, {"Num_Chq"}, {"Num_Cnt"}});
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    // The model works on QryCheques itself, so moving its row also moves the data set from which
    // ExcluiCheque reads. Column positions matter too: the width reserved below refers to one by
    // number.
    modelo_ = new db::DataSetModel(
        *QryCheques,
        {{"Num_CCF", QStringLiteral("Cheque|Nº CCF"), direita},
         {"Num_BCX", QStringLiteral("Cheque|Nº BCX"), direita},
         {"Num_Banco", QStringLiteral("Cheque|Nº Banco")},
         {"Num_Agc", QStringLiteral("Cheque|Nº Agência")},
         {"Num_Cnt", QStringLiteral("Cheque|Nº Conta")},
         {"Num_Chq", QStringLiteral("Cheque|Nº Cheque")},
         {"Num_Lot", QStringLiteral("Cheque|Lote"), direita},
         {"Vlr_Chq", QStringLiteral("Cheque|Valor"), direita, false,
          TextoMoeda},
         {"Status", QStringLiteral("Cheque|Status")},
         {"Dat_Dep", QStringLiteral("Cheque|Data do Depósito"), Qt::AlignCenter, false, &dataDeposito},
         {"Tipo", QStringLiteral("Cheque|Tipo")},
         {"Cod_Alu", QStringLiteral("Aluno|Código"), direita},
         {"Nom_Alu", QStringLiteral("Aluno|Nome")}},
        this);
    DbgCheques = CriaGrade(this, QStringLiteral("DbgCheques"), modelo_);
    // Column 7, counted from zero, is Vlr_Chq. This index has to follow if columns are added or
    // moved before it.
    ui::ReservaLargura(*DbgCheques, 7, MoedaMaisLarga());
    DbgCheques->setHorizontalHeader(new CabecalhoAgrupado(DbgCheques));
    // The new header's sections start at the default width.
    ui::AjustaColunas(*DbgCheques);
    layout->addWidget(DbgCheques, 1);

    auto* botoes = new QHBoxLayout;
    BtnExeQry = new QPushButton(QStringLiteral("&PROCURAR"), this);
    BtnExeQry->setObjectName(QStringLiteral("BtnExeQry"));
    BbtExcCheque = new QPushButton(QStringLiteral("&EXCLUIR CHEQUE"), this);
    BbtExcCheque->setObjectName(QStringLiteral("BbtExcCheque"));
    PanCCP = new QPushButton(QStringLiteral("CONTROLAR CHEQUES PRÉ-DATADOS"), this);
    PanCCP->setObjectName(QStringLiteral("PanCCP"));
    botoes->addWidget(BtnExeQry);
    botoes->addWidget(BbtExcCheque);
    botoes->addStretch();
    botoes->addWidget(PanCCP);
    layout->addLayout(botoes);

    const int grupo = App::instance().session().Cod_Grp;
    // Without the right the buttons stay visible but disabled. The pre-dated cheques button also
    // needs its screen to be registered, so a group that has the right still finds it disabled
    // when the registry has no "MitCtrChqPre".
    BbtExcCheque->setEnabled(TemAcesso(QStringLiteral("BbtExcCheque"), grupo));
    PanCCP->setEnabled(TemAcesso(QStringLiteral("MitCtrChqPre"), grupo)
                       && ScreenRegistry::instance().find(QStringLiteral("MitCtrChqPre")));

    connect(BtnExeQry, &QPushButton::clicked, this, &TFrmConsCheques::Procura);
    connect(BbtExcCheque, &QPushButton::clicked, this, &TFrmConsCheques::ExcluiCheque);
    connect(PanCCP, &QPushButton::clicked, this, &TFrmConsCheques::AbreCCP);
    connect(busca, &QToolButton::clicked, this, &TFrmConsCheques::ProcuraAluno);
    // editingFinished comes only from the user's editing, while textChanged also follows setText
    // and clear. The name lookup therefore runs when the user leaves the field, and the name is
    // emptied as soon as the code becomes blank, whoever blanked it.
    connect(wwDlcCodAlu, &QLineEdit::editingFinished, this, &TFrmConsCheques::MostraNomeAluno);
    connect(wwDlcCodAlu, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            EdtNomAlu->clear();
    });
}

TFrmConsCheques::~TFrmConsCheques() = default;

// Every filter is read before the query is touched, so an invalid one leaves the rows on screen as
// they were. The result is also false when the database fails, and by then the earlier rows may
// already be closed.
bool TFrmConsCheques::Procura()
{
    std::optional<int> bcx, ccf, aluno;
    if (!leNumero(EdtNumBCX, bcx)) {
        ui::Prompts::error(QStringLiteral("Nº BCX inválido."));
        return false;
    }
    if (!leNumero(EdtNumCCF, ccf)) {
        ui::Prompts::error(QStringLiteral("CCF inválido."));
        return false;
    }
    if (!leNumero(wwDlcCodAlu, aluno)) {
        ui::Prompts::error(QStringLiteral("Código do aluno inválido."));
        return false;
    }
    // An untouched date leaves only the two slashes of the mask, which means no filter. Otherwise
    // "_5/_3/2024" becomes "5/3/2024" and is read as 5 March, while 31/2/2024 is refused.
    const QString diaTexto = wwDlcDiaUnico->text().remove(QLatin1Char('_'));
    QDate dia;
    if (diaTexto != QStringLiteral("//")) {
        dia = QDate::fromString(diaTexto, QStringLiteral("d/M/yyyy"));
        if (!dia.isValid()) {
            ui::Prompts::error(QStringLiteral("Data do depósito inválida."));
            return false;
        }
    }
    // Only fixed fragments are joined to the text; what the user typed travels as bound values.
    // Each fragment with a parameter adds its pair to valores under the same name. For cheque
    // 000123 and bulletin 45, the text gains two AND lines and the list holds SGLUNI, NUMCHQ and
    // NUMBCX. The cheque number stays text, which keeps its leading zeros.
    QString sql = QString::fromUtf8(kSelect);
    QList<QPair<QString, QVariant>> valores{{"SGLUNI", App::instance().session().Sgl_Uni}};
    const QString cheque = EdtNumChq->text().trimmed();
    if (!cheque.isEmpty()) {
        sql += "\n   AND C.Num_Chq = :NUMCHQ";
        valores.append({"NUMCHQ", cheque});
    }
    if (bcx) {
        sql += "\n   AND C.Num_BCX = :NUMBCX";
        valores.append({"NUMBCX", *bcx});
    }
    if (aluno) {
        sql += "\n   AND C.Cod_Alu = :CODALU";
        valores.append({"CODALU", *aluno});
    }
    if (ChbChqDev->isChecked())
        sql += "\n   AND C.Flg_Tip = 'D'";
    if (ccf) {
        sql += "\n   AND C.Num_CCF = :NUMCCF";
        valores.append({"NUMCCF", *ccf});
    }
    if (dia.isValid()) {
        sql += "\n   AND C.Dat_Dep = :DATDEP";
        valores.append({"DATDEP", dia});
    }
    try {
        // Destroyed on leaving the try block, before the handler runs, so the error message is not
        // shown while it is still alive.
        ui::WaitCursor espera;
        QryCheques->close();
        // The parameters depend on the filters chosen, so the new text is set before the values
        // are bound.
        QryCheques->setSql(sql);
        for (const auto& [nome, valor] : valores)
            QryCheques->bind(nome, valor);
        QryCheques->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

void TFrmConsCheques::ExcluiCheque()
{
    const QModelIndex atual = DbgCheques->currentIndex();
    // Places the data set on the grid's current row; the value calls below all read from that row.
    // With no current row the method ends silently.
    if (!atual.isValid() || !modelo_->moveTo(atual.row()))
        return;
    const QString numChq = QryCheques->value(QStringLiteral("Num_Chq")).toString();
    if (!ui::Prompts::confirm(QStringLiteral("Deseja excluir o cheque selcionado (No. %1)?").arg(numChq)))
        return;
    // Compares with the text produced by the CASE in kSelect, not with the code 'A'. Changing that
    // wording there without changing it here would block every deletion.
    if (QryCheques->value(QStringLiteral("Status")).toString() != "A DEPOSITAR") {
        ui::Prompts::information(QStringLiteral("Somente é permitido excluir cheque A DEPOSITAR."));
        return;
    }
    try {
        // The status checked above dates from the last search, and another user may have deposited
        // the cheque since. A false result covers that case and gets its own message.
        const bool excluiu = TDmCaixa2::instance().DelCheque(
            App::instance().session().Sgl_Uni, QryCheques->value(QStringLiteral("Num_BCX")).toInt(),
            QryCheques->value(QStringLiteral("Num_Banco")).toString(), QryCheques->value(QStringLiteral("Num_Agc")).toString(),
            QryCheques->value(QStringLiteral("Num_Cnt")).toString(), numChq);
        ui::Prompts::information(excluiu ? QStringLiteral("O cheque foi excluído.")
                                         : QStringLiteral("O cheque não foi excluído: ele já não está A DEPOSITAR."));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Runs after a refusal as well, so the row shows its present status. It uses the filters as
    // they stand now, which may differ from those of the search that filled the grid.
    Procura();
}

void TFrmConsCheques::ProcuraAluno()
{
    TFrmConAlu pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    // The name goes in after the code, because setting a blank code would clear it through
    // textChanged. It is set here directly since setText does not trigger the lookup.
    wwDlcCodAlu->setText(pesquisa.ObjTelaAlu.Valores.at(0));
    EdtNomAlu->setText(pesquisa.ObjTelaAlu.Valores.at(1));
}

void TFrmConsCheques::MostraNomeAluno()
{
    std::optional<int> codigo;
    // Cleared first, so a blank, invalid or unknown code never keeps the previous student's name.
    // An invalid code gives no message here; Procura reports it when the search is run.
    EdtNomAlu->clear();
    if (!leNumero(wwDlcCodAlu, codigo) || !codigo)
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU");
        q.bind("COD_ALU", *codigo).exec();
        if (q.first())
            EdtNomAlu->setText(q.value(0).asString());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmConsCheques::LimpaFiltros()
{
    // The cast gives all the elements one type, which the braced list needs to be deduced.
    // Clearing does not search again, so the grid keeps its rows.
    for (QLineEdit* e : {EdtNumChq, EdtNumBCX, EdtNumCCF, wwDlcCodAlu, EdtNomAlu, static_cast<QLineEdit*>(wwDlcDiaUnico)})
        e->clear();
    ChbChqDev->setChecked(false);
}

void TFrmConsCheques::AbreCCP()
{
    // After returning from the other screen, the next search covers the whole branch until filters
    // are typed again.
    LimpaFiltros();
    AbreTelaModal(QStringLiteral("MitCtrChqPre"), this);
}

namespace {
// From the main menu the queries fill the area; the cash book's screen opens them modally at their own size.
const bool registrado = ScreenRegistry::instance().add(
    "MitConChq", OpenMode::Child,
    [](QWidget* parent) -> QWidget* {
        auto* form = new TFrmConsCheques(parent);
        form->setWindowState(Qt::WindowMaximized);
        return form;
    },
    QStringLiteral("TFrmConsCheques"));
}  // namespace
