/*
 * Lets the user pick a CCF of the branch, shows the totals the server computes for it, and closes
 * it, prints it or changes its opening balance. ListaCCF fills the combo and stores each CCF's
 * details in the item data; DkcCCFClick turns the chosen item into the labels and the date that
 * Habilita and Calcula then read, so it has to run first. The totals come from SpGeraCCF and land
 * in fields looked up by output column name, which the report later copies. Two small dialogs
 * serve the opening balance and the bulletins.
 */
#include "cashdesk/TFrmGerCCF.h"

#include "cashdesk/TFrmImpBCX.h"
#include "cashdesk/TFrmImpCCF.h"
#include "cashdesk/Telas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Output columns of SpGeraCCF shown as money. Calcula uses each name both to read the column and
// to find the field in Figuras, so a name added here also needs a field created in the
// constructor; otherwise Figuras.value() yields a null pointer and setText is called on it.
const QStringList kValores{"SldAnt", "TotDeb", "TotCre", "SldFim", "TotDiaMens", "TotDiaLiv", "TotDiaOut",
                           "TotMesMens", "TotMesLiv", "TotMesOut"};
// Columns shown as plain text, the cancellation counts included. They follow the same naming rule
// as kValores.
const QStringList kNumeros{"PriNFMens", "UltNFMens", "PriNFLiv", "UltNFLiv", "PriNFOut", "UltNFOut",
                           "NFCanMens", "NFCanLiv", "NFCanOut"};

}  // namespace

// Builds the screen, connects the buttons and then loads the list. In mode "AUDCAIXA" the window
// has its own title, numCCF is preselected and Habilita keeps the close button disabled.
TFrmGerCCF::TFrmGerCCF(QWidget* parent, const QString& modo, int numCCF)
    : QWidget(parent), modo_(modo), numCCFAudit_(numCCF)
{
    setObjectName(QStringLiteral("FrmGerCCF"));
    setWindowTitle(modo == QStringLiteral("AUDCAIXA") ? QStringLiteral("CCF - CAIXA CONSOLIDADO DA FILIAL")
                                                     : QStringLiteral("OPERAR CCF - CAIXA CONSOLIDADO DA FILIAL"));
    // The widget deletes itself when closed, and its children go with it, so a caller must not
    // keep a plain pointer to it past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* texto = new QLabel(QStringLiteral("O CCF é o resumo de todos os BCX (Boletins de Caixa) do dia. Ele é aberto "
                                            "automaticamente pelo sistema no momento da abertura do primeiro BCX do dia. "
                                            "O CCF deve ser fechado ao final do dia."),
                             this);
    texto->setWordWrap(true);
    layout->addWidget(texto);
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Nº CCF"), this));
    DkcCCF = new QComboBox(this);
    DkcCCF->setObjectName(QStringLiteral("DkcCCF"));
    escolha->addWidget(DkcCCF);
    escolha->addWidget(new QLabel(QStringLiteral("Data"), this));
    EdtDatCCF = CampoLeitura(this, "EdtDatCCF");
    escolha->addWidget(EdtDatCCF);
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    escolha->addWidget(LblSituacao);
    LblDatFec = new QLabel(QStringLiteral("Fechado em"), this);
    LblDatFec->setObjectName(QStringLiteral("LblDatFec"));
    escolha->addWidget(LblDatFec);
    EdtDatFec = CampoLeitura(this, "EdtDatFec");
    escolha->addWidget(EdtDatFec);
    layout->addLayout(escolha);

    auto* saldos = new QGridLayout;
    // Creates a read-only field named "Edt" plus the column name and registers it in Figuras.
    // Calcula and Relatorio reach the field only through that map, so a figure made any other way
    // would be neither filled nor printed.
    const auto figura = [this](const QString& nome) {
        QLineEdit* e = CampoLeitura(this, ("Edt" + nome).toLatin1().constData());
        e->setAlignment(Qt::AlignRight);
        Figuras.insert(nome, e);
        return e;
    };
    LblSldIni = new QLabel(QStringLiteral("Saldo Inicial"), this);
    LblSldIni->setObjectName(QStringLiteral("LblSldIni"));
    saldos->addWidget(LblSldIni, 0, 0);
    saldos->addWidget(figura("SldAnt"), 1, 0);
    const QStringList titulos{QStringLiteral("Total Débito"), QStringLiteral("Total Crédito"), QStringLiteral("Saldo Final")};
    const QStringList nomes{"TotDeb", "TotCre", "SldFim"};
    for (int i = 0; i < 3; ++i) {
        saldos->addWidget(new QLabel(titulos.at(i), this), 0, i + 1);
        saldos->addWidget(figura(nomes.at(i)), 1, i + 1);
    }
    layout->addLayout(saldos);

    const SessionState& s = App::instance().session();
    // Any Flg_ECF other than "N" selects the fiscal coupon title.
    GrbDocumentos = new QGroupBox(s.Flg_ECF != "N" ? QStringLiteral("CUPONS FISCAIS EMITIDOS") : QStringLiteral("NOTAS FISCAIS EMITIDAS"),
                                  this);
    GrbDocumentos->setObjectName(QStringLiteral("GrbDocumentos"));
    auto* docs = new QGridLayout(GrbDocumentos);
    const QStringList colunas{QStringLiteral("Mensalidades      e Taxas"), QStringLiteral("Livros"), QStringLiteral("  Outros Produtos")};
    for (int i = 0; i < 3; ++i)
        docs->addWidget(new QLabel(colunas.at(i), GrbDocumentos), 0, i + 1);
    const QList<std::pair<QString, QString>> linhas{{QStringLiteral("  Nº da 1ª NF do Dia"), "PriNF"},
                                                    {QStringLiteral("  Nº da última NF do Dia"), "UltNF"},
                                                    {QStringLiteral("  Total do Dia"), "TotDia"},
                                                    {QStringLiteral("  Qtde. Cancelamentos"), "NFCan"},
                                                    {QStringLiteral("  Valor Total do Mês"), "TotMes"}};
    for (int l = 0; l < linhas.size(); ++l) {
        // The first two rows hold first and last document numbers and are visible only when
        // Flg_ECF is "N". Their fields are created even when hidden, because Calcula fills every
        // name in kNumeros without checking.
        const bool numeros = l < 2;
        auto* rotulo = new QLabel(linhas.at(l).first, GrbDocumentos);
        docs->addWidget(rotulo, l + 1, 0);
        rotulo->setVisible(!numeros || s.Flg_ECF == "N");
        int c = 1;
        for (const char* g : {"Mens", "Liv", "Out"}) {
            // Row prefix and column suffix together must give a column name of SpGeraCCF: "PriNF"
            // + "Mens" is "PriNFMens", "TotDia" + "Liv" is "TotDiaLiv". Changing either list
            // breaks the match with kValores and kNumeros.
            QLineEdit* e = figura(linhas.at(l).second + g);
            e->setVisible(!numeros || s.Flg_ECF == "N");
            docs->addWidget(e, l + 1, c++);
        }
    }
    // With both flags at "N" the whole document block disappears, though its fields stay in
    // Figuras.
    GrbDocumentos->setVisible(!(s.Flg_ImpNF == "N" && s.Flg_ECF == "N"));
    layout->addWidget(GrbDocumentos);

    auto* acoes = new QHBoxLayout;
    LblConBCX = Botao(this, "LblConBCX", QStringLiteral("CONSULTAR OS BCX DESTE CCF"));
    LblGerCCF = Botao(this, "LblGerCCF", QStringLiteral("FECHAR CCF"));
    LblImpCCF = Botao(this, "LblImpCCF", QStringLiteral("IMPRIMIR CCF"));
    LblConsultarCCF = Botao(this, "LblConsultarCCF", QStringLiteral("CONSULTAR LANÇAMENTOS DO CCF"));
    LblIniCCF = Botao(this, "LblIniCCF", QStringLiteral("INICIALIZAR SALDO DO CCF"),
                      QStringLiteral("Altera o saldo inicial do CCF selecionado"));
    for (QPushButton* b : {LblConBCX, LblGerCCF, LblImpCCF, LblConsultarCCF, LblIniCCF})
        acoes->addWidget(b);
    layout->addLayout(acoes);
    layout->addStretch();

    // QComboBox::activated fires on a choice by the user and not on setCurrentIndex, which is why
    // ListaCCF calls DkcCCFClick itself after selecting by code.
    connect(DkcCCF, &QComboBox::activated, this, &TFrmGerCCF::DkcCCFClick);
    connect(LblConBCX, &QPushButton::clicked, this, [this] {
        TFrmMostraBCX bcxs(this, DkcCCF->currentData().toList().value(0).toInt());
        ui::runModal(bcxs);
    });
    connect(LblGerCCF, &QPushButton::clicked, this, &TFrmGerCCF::Fecha);
    connect(LblImpCCF, &QPushButton::clicked, this, [this] { Relatorio(true); });
    connect(LblConsultarCCF, &QPushButton::clicked, this, [this] { Relatorio(false); });
    connect(LblIniCCF, &QPushButton::clicked, this, &TFrmGerCCF::IniSaldo);

    // Needed before the list loads: when no CCF gets selected, Calcula does not run and nothing
    // else would hide the closing date.
    MostraFechamento(false);
    // Outside the audit mode 0 is passed, so the screen opens with no CCF chosen unless one bears
    // that number.
    ListaCCF(modo_ == QStringLiteral("AUDCAIXA") ? numCCFAudit_ : 0);
}

// Reloads the branch's CCFs, highest number first, and selects the one numbered escolher. If it is
// not in the list the combo stays without a selection and Habilita disables the buttons. A failed
// query is reported and leaves whatever was added before the failure.
void TFrmGerCCF::ListaCCF(int escolher)
{
    DkcCCF->clear();
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT Num_CCF, Dat_CCF, Flg_Sta, Cod_UsuIniSld, CASE Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS,
       Dat_Fec
  FROM TbCCF WHERE Sgl_Uni = :SGL_UNI ORDER BY Num_CCF DESC)");
        q.bind("SGL_UNI", filial()).exec();
        // The other methods read the item data by position: 0 number, 1 date, 2 Flg_Sta, 3 whether
        // a user has changed the opening balance, 4 closing time. Keep the order, or they will
        // pick up the wrong value without any error.
        while (q.next())
            DkcCCF->addItem(q.value(0).asString() + QStringLiteral(" - ") + q.value("STATUS").asString(),
                            QVariantList{q.value(0).asInt(), q.value(1).asDate(), q.value(2).asString(),
                                         !q.value(3).isNull(), q.value(5).asDateTime()});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Qt makes the first item added to an empty combo current, so the selection has to be cleared
    // or the newest CCF would appear chosen.
    DkcCCF->setCurrentIndex(-1);
    for (int i = 0; i < DkcCCF->count(); ++i)
        if (DkcCCF->itemData(i).toList().value(0).toInt() == escolher)
            DkcCCF->setCurrentIndex(i);
    if (DkcCCF->currentIndex() >= 0)
        DkcCCFClick();
    else
        Habilita();
}

// Shows the chosen CCF from its item data, without a query of its own, then refreshes buttons and
// figures. LblSituacao must be set before Habilita, which reads its text, and datCCF_ before
// Calcula, which derives the period from it.
void TFrmGerCCF::DkcCCFClick()
{
    const QVariantList ccf = DkcCCF->currentData().toList();
    datCCF_ = ccf.value(1).toDate();
    // Only "F" counts as closed here; any other status is shown as open.
    LblSituacao->setText(ccf.value(2).toString() == "F" ? QStringLiteral("FECHADO") : QStringLiteral("ABERTO"));
    LblSldIni->setText(ccf.value(3).toBool() ? QStringLiteral("Saldo Inicial (alterado)") : QStringLiteral("Saldo Inicial"));
    EdtDatCCF->setText(datCCF_.toString(QStringLiteral("dd/MM/yyyy")));
    Habilita();
    Calcula();
}

// Sets the buttons from the combo and from the text of LblSituacao. That label may still hold the
// text of an earlier choice, hence the check that something is selected.
void TFrmGerCCF::Habilita()
{
    const bool escolhido = DkcCCF->currentIndex() >= 0;
    const bool aberto = escolhido && LblSituacao->text() == QStringLiteral("ABERTO");
    for (QPushButton* b : {LblConBCX, LblImpCCF, LblConsultarCCF})
        b->setEnabled(escolhido);
    LblGerCCF->setEnabled(aberto && modo_ != QStringLiteral("AUDCAIXA"));
    // A closed CCF does not disable this button: the dialog behind it still shows the history of
    // changes, and refuses the change itself. The user's group must hold the access right.
    LblIniCCF->setEnabled(escolhido && TemAcesso(QStringLiteral("BtnIniSldCCF"), App::instance().session().Cod_Grp));
}

// The closing date and its caption are shown only for a closed CCF.
void TFrmGerCCF::MostraFechamento(bool visivel)
{
    LblDatFec->setVisible(visivel);
    EdtDatFec->setVisible(visivel);
}

// Asks SpGeraCCF in mode 'M' for the figures of the chosen CCF and spreads them over the fields.
// Errors are shown to the user and not passed on, so the callers carry on normally.
void TFrmGerCCF::Calcula()
{
    // Clearing first means that an early return, or a query that fails, leaves blank fields and
    // not the figures of the CCF shown before.
    for (QLineEdit* e : Figuras)
        e->clear();
    MostraFechamento(false);
    if (DkcCCF->currentIndex() < 0)
        return;
    // The period runs from the first of the month to the CCF's own date: for a CCF of 17/03 it is
    // 01/03 to 17/03. Relatorio prints this same datIni_.
    datIni_ = QDate(datCCF_.year(), datCCF_.month(), 1);
    GrbDocumentos->setTitle(GrbDocumentos->title().section(QStringLiteral("  Intervalo"), 0, 0));
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT * FROM SpGeraCCF(:SGLUNI, :NUMCCF, :DATINI, :DATFIM, 'M')");
        q.bind("SGLUNI", filial()).bind("NUMCCF", DkcCCF->currentData().toList().value(0));
        q.bind("DATINI", datIni_.startOfDay()).bind("DATFIM", datCCF_.startOfDay()).exec();
        if (!q.first())
            return;
        // A null column goes to TextoMoeda as an invalid QVariant, so that it differs from a
        // column holding a value.
        for (const QString& v : kValores)
            Figuras.value(v)->setText(TextoMoeda(q.value(v).isNull() ? QVariant() : QVariant(q.value(v).asString())));
        for (const QString& n : kNumeros)
            Figuras.value(n)->setText(q.value(n).asString());
        // The closing date comes from the procedure's row, and its presence alone decides whether
        // the date and its caption are shown.
        if (!q.value("DatFec").isNull()) {
            EdtDatFec->setText(q.value("DatFec").asDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            MostraFechamento(true);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Closes the chosen CCF once three conditions hold: it is not closed yet, no earlier CCF of the
// branch is open, and none of its bulletins is open. Each refusal, and any exception, returns
// before the success message.
void TFrmGerCCF::Fecha()
{
    const int numCCF = DkcCCF->currentData().toList().value(0).toInt();
    try {
        // The status is read from the database again because the list may be older than a close
        // made elsewhere. Tot_CCF counts open CCFs with a lower number: closing 12 while 11 is
        // open gives 1 and is refused.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT C.Flg_Sta,
       (SELECT count(*) FROM TbCCF A WHERE A.Sgl_Uni = C.Sgl_Uni AND A.Num_CCF < C.Num_CCF AND A.Flg_Sta = 'A') AS Tot_CCF,
       (SELECT count(*) FROM TbBCX B WHERE B.Sgl_Uni = C.Sgl_Uni AND B.Num_CCF = C.Num_CCF AND B.Flg_Sta = 'A') AS Tot_BCX
  FROM TbCCF C WHERE C.Sgl_Uni = :SGL_UNI AND C.Num_CCF = :NUM_CCF)");
        q.bind("SGL_UNI", filial()).bind("NUM_CCF", numCCF).exec();
        if (!q.first())
            return;
        if (q.value("Flg_Sta").asString() == "F") {
            ui::Prompts::error(QStringLiteral("Atenção ! Este CCF já foi fechado."));
            return;
        }
        if (q.value("Tot_CCF").asInt() > 0) {
            ui::Prompts::error(QStringLiteral("CCF não pode ser fechado pois há CCF anterior aberto."));
            return;
        }
        if (q.value("Tot_BCX").asInt() > 0) {
            ui::Prompts::error(QStringLiteral("CCF não pode ser fechado pois há BCX aberto."));
            return;
        }
        if (!ui::Prompts::confirm(QStringLiteral("Confirma fechamento do CCF ?")))
            return;
        // Mode 'F' does the closing on the server, so this SELECT is run for its effect and its
        // row is not read. The period is the one Calcula uses.
        db::Query f(App::instance().DtbRADEZE(), "SELECT * FROM SpGeraCCF(:SGLUNI, :NUMCCF, :DATINI, :DATFIM, 'F')");
        f.bind("SGLUNI", filial()).bind("NUMCCF", numCCF);
        f.bind("DATINI", QDate(datCCF_.year(), datCCF_.month(), 1).startOfDay()).bind("DATFIM", datCCF_.startOfDay()).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Selecting the same number again picks up the new status, which disables the close button,
    // and recalculates the figures with the closing date.
    ListaCCF(numCCF);
    ui::Prompts::information(QStringLiteral("O CCF foi fechado."));
}

// Builds the CCF report and either previews it or prints it; after printing it offers the CCF's
// bulletins as a second job. The period dates are those left by DkcCCFClick and Calcula, so a CCF
// must have been chosen, which the disabled buttons ensure.
void TFrmGerCCF::Relatorio(bool imprime)
{
    TFrmImpCCF rel;
    rel.NumCCF = DkcCCF->currentData().toList().value(0).toInt();
    // The report takes the texts as displayed, so paper and screen show the same figures.
    for (auto it = Figuras.cbegin(); it != Figuras.cend(); ++it)
        rel.Figuras.insert(it.key(), it.value()->text());
    rel.SaldoAlterado = DkcCCF->currentData().toList().value(3).toBool();
    rel.Intervalo = QStringLiteral("Intervalo: ") + datIni_.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                    + datCCF_.toString(QStringLiteral("dd/MM/yyyy"));
    try {
        // The opening balance is fetched again as Money, since the field holds only formatted
        // text. Without a row it is zero.
        db::Query q(App::instance().DtbRADEZE(), "SELECT SldAnt FROM SpGeraCCF(:SGLUNI, :NUMCCF, :DATINI, :DATFIM, 'M')");
        q.bind("SGLUNI", filial()).bind("NUMCCF", rel.NumCCF).bind("DATINI", datIni_.startOfDay());
        q.bind("DATFIM", datCCF_.startOfDay()).exec();
        rel.SldAnt = q.first() ? q.value(0).asMoney() : db::Money();
        const report::PageModel paginas = rel.Monta();
        if (!imprime) {
            report::preview(paginas, this);
            return;
        }
        report::printWithDialog(paginas, this);
        if (!ui::Prompts::confirm(QStringLiteral("Imprime os BCX desta CCF ?")))
            return;
        db::Query b(App::instance().DtbRADEZE(), "SELECT Num_BCX FROM TbBCX WHERE Sgl_Uni = :SGL_UNI AND Num_CCF = :NUM_CCF "
                                                 "ORDER BY Num_BCX");
        b.bind("SGL_UNI", filial()).bind("NUM_CCF", rel.NumCCF).exec();
        QList<int> bcxs;
        while (b.next())
            bcxs << b.value(0).asInt();
        // The bulletins are laid out inside the callback because the paper size is known only
        // there. Mode "CCF" makes each one print in full, movements and cheques. The list is
        // captured by reference, so the callback must not be kept after this call.
        report::printWithDialog(
            [&bcxs](QPageSize::PageSizeId papel) { return TFrmImpBCX{QStringLiteral("CCF")}.MontaVarios(bcxs, papel); }, this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmGerCCF::IniSaldo()
{
    // A copy is taken because ListaCCF clears the combo, and the number is still needed to select
    // the CCF again.
    const QVariantList ccf = DkcCCF->currentData().toList();
    TFrmGerCCFIniSld dialogo(this, ccf.value(0).toInt(), ccf.value(2).toString());
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    ListaCCF(ccf.value(0).toInt());
    DkcCCF->setFocus();
}

// The initial balance.

TFrmGerCCFIniSld::TFrmGerCCFIniSld(QWidget* parent, int numCCF, const QString& flgSta)
    : QDialog(parent), numCCF_(numCCF), aberto_(flgSta == "A")
{
    setObjectName(QStringLiteral("FrmGerCCFIniSld"));
    setWindowTitle(QStringLiteral("INICIALIZAR SALDO CCF"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Alteração do saldo inicial"), this);
    auto* form = new QFormLayout(grupo);
    QLineEdit* numero = CampoLeitura(grupo, "EdtNumCCF");
    numero->setText(QString::number(numCCF));
    form->addRow(QStringLiteral("Nº CCF"), numero);
    LblSituacao = new QLabel(aberto_ ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"), grupo);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    form->addRow(LblSituacao);
    EdtSldIni = new QLineEdit(grupo);
    EdtSldIni->setObjectName(QStringLiteral("EdtSldIni"));
    EdtSldIni->setAlignment(Qt::AlignRight);
    // Only status "A" unlocks the field. The OK button stays active for a closed CCF, which is why
    // Confirma tests aberto_ too.
    EdtSldIni->setEnabled(aberto_);
    form->addRow(QStringLiteral("Novo saldo inicial"), EdtSldIni);
    layout->addWidget(grupo);
    layout->addWidget(new QLabel(QStringLiteral("- Somente é possível alterar o saldo inicial de um CCF que esteja aberto.\n"
                                                "- O saldo inicial alinha o caixa do sistema ao caixa real no dia em que o "
                                                "sistema entra\n  em uso efetivo."),
                                 this));
    // The inner join on Cod_UsuIniSld limits the history to CCFs whose opening balance was changed
    // by a known user; the others have no match and drop out. Each CCF has one set of these
    // columns, so its row shows the latest change.
    auto* modelo = new db::QueryDataSet(App::instance().DtbRADEZE(), R"(
SELECT C.Num_CCF, CASE C.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS, C.Vlr_SldAnt, U.Nom_Usu,
       to_char(C.Dat_IniSld, 'DD/MM/YYYY HH24:MI:SS') AS Dat_IniSld
  FROM TbCCF C JOIN TbUsuarios U ON U.Cod_Usu = C.Cod_UsuIniSld
 WHERE C.Sgl_Uni = :SGL_UNI
 ORDER BY C.Num_CCF DESC)", this);
    modelo->bind(QStringLiteral("SGL_UNI"), filial());
    DbgHistorico = CriaGrade(this, QStringLiteral("DbgHistorico"),
                             new db::DataSetModel(*modelo,
                                                  {{"Num_CCF", QStringLiteral("CCF")},
                                                   {"STATUS", QStringLiteral("Status")},
                                                   {"Vlr_SldAnt", QStringLiteral("Novo saldo inicial"),
                                                    Qt::AlignRight | Qt::AlignVCenter, false, TextoMoeda},
                                                   {"Nom_Usu", QStringLiteral("Alterado por")},
                                                   {"Dat_IniSld", QStringLiteral("Data da inicialização")}},
                                                  this));
    auto* historico = new QGroupBox(QStringLiteral("Histórico de alterações no saldo inicial"), this);
    (new QVBoxLayout(historico))->addWidget(DbgHistorico);
    layout->addWidget(historico, 1);
    QPushButton* cancela = nullptr;
    // BtnOK is filled in by BarraConfirmaCancela, so the connect has to come after it.
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    connect(BtnOK, &QPushButton::clicked, this, &TFrmGerCCFIniSld::Confirma);
    // Opens the history and, if this CCF is in it, proposes its current opening balance for
    // editing. A CCF never changed before starts with an empty field.
    try {
        modelo->open();
        for (modelo->first(); !modelo->eof(); modelo->next())
            if (modelo->value(QStringLiteral("Num_CCF")).toInt() == numCCF)
                EdtSldIni->setText(TextoMoeda(modelo->value(QStringLiteral("Vlr_SldAnt"))));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    if (aberto_)
        EdtSldIni->setFocus();
}

// Validates the typed balance, asks for confirmation and stores it. Every refusal or error leaves
// the dialog open; only a stored value leads to accept().
void TFrmGerCCFIniSld::Confirma()
{
    if (!aberto_) {
        ui::Prompts::error(QStringLiteral("CCF fechado, saldo não pode ser inicializado."));
        return;
    }
    // A blank field means zero, and the "0" is written into it so that the user sees the value
    // before confirming.
    if (EdtSldIni->text().trimmed().isEmpty())
        EdtSldIni->setText(QStringLiteral("0"));
    const std::optional<db::Money> valor = LeValor(EdtSldIni->text());
    // The test for an empty optional must come first, as reading it without a value is undefined.
    // Zero passes; a negative amount is refused.
    if (!valor || *valor < db::Money()) {
        ui::Prompts::error(QStringLiteral("Saldo inicial inválido !"));
        EdtSldIni->setFocus();
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma alteração do saldo inicial do CCF ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpIniSldCCF(:SGL_UNI, :NUM_CCF, :VALOR)");
        q.bind("SGL_UNI", filial()).bind("NUM_CCF", numCCF_).bind("VALOR", *valor).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::information(QStringLiteral("Saldo inicial atualizado com sucesso."));
    // IniSaldo reloads the list only on Accepted, so this result is what brings the new balance to
    // the screen.
    accept();
}

// The bulletins of a CCF.

TFrmMostraBCX::TFrmMostraBCX(QWidget* parent, int numCCF) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMostraBCX"));
    setWindowTitle(QStringLiteral("CONSULTAR OS BCX DO CCF"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QLineEdit* numero = CampoLeitura(this, "EdtNumCCF");
    numero->setText(QString::number(numCCF));
    form->addRow(QStringLiteral("Nº CCF"), numero);
    layout->addLayout(form);
    // The left join keeps a bulletin whose user is not found, with an empty name, so the list
    // stays complete for the CCF.
    auto* bcxs = new db::QueryDataSet(App::instance().DtbRADEZE(), R"(
SELECT B.Num_BCX, U.Nom_Usu, CASE B.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS
  FROM TbBCX B LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE B.Sgl_Uni = :SGL_UNI AND B.Num_CCF = :NUM_CCF
 ORDER BY B.Num_BCX)", this);
    bcxs->bind(QStringLiteral("SGL_UNI"), filial()).bind(QStringLiteral("NUM_CCF"), numCCF);
    DbgBCX = CriaGrade(this, QStringLiteral("DbgBCX"),
                       new db::DataSetModel(*bcxs,
                                            {{"Num_BCX", QStringLiteral("Nº BCX")},
                                             {"Nom_Usu", QStringLiteral("Responsável")},
                                             {"STATUS", QStringLiteral("Status")}},
                                            this));
    layout->addWidget(DbgBCX, 1);
    // On failure the message appears and the dialog still opens, with the grid left unfilled.
    try {
        bcxs->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// The constructor's default arguments give the ordinary mode with no CCF preselected; the audit
// mode needs its arguments passed explicitly.
REGISTER_SCREEN("MitGerCCF", OpenMode::Child, TFrmGerCCF)
