/*
 * Shows the pre-dated cheques waiting for their date in a period, with totals of those sent to the
 * bank and not sent, and lets the user send them, cancel the sending or print them. Intervalo
 * turns the chosen radio button and its fields into Inicio and Fim, which the search, the sending
 * dialog and the report share. Changing the criteria runs Limpa, which empties the results and
 * disables the actions until Pesquisa runs again. TFrmCCPEnvChqPre passes the ticked keys to the
 * server, after which Pesquisa reloads; TFrmPICCP only collects the report's choice.
 */
#include "cashdesk/TFrmCCP.h"

#include "cashdesk/GradeCheques.h"
#include "cashdesk/Telas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The cheques waiting for their date of the interval: all of them (:TODOS 'T'), or those sent (:ENVIADOS 'S')
// or not sent.
const char* const QryChqPre = R"(
SELECT C.Dat_ChqPreEnvBco, C.Dat_Dep, C.Num_CCF, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Vlr_Chq,
       NULLIF(C.Cod_Alu, 0) AS Cod_Alu, coalesce(A.Nom_Alu, C.Nom_Alu) AS Nom_Alu
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = NULLIF(C.Cod_Alu, 0)
 WHERE C.Sgl_Uni = :SGLUNI AND C.Flg_Tip = 'P' AND C.Flg_Sta = 'D' AND C.Cod_NFDvl IS NULL
   AND C.Dat_Dep BETWEEN :DATADEPINI AND :DATADEPFIM AND (:TODOS = 'T' OR (C.Dat_ChqPreEnvBco IS NOT NULL) = (:ENVIADOS = 'S'))
 ORDER BY C.Dat_Dep, C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)";

// A null date converts to an invalid QDate, whose text is empty: a cheque not yet sent shows a
// blank sending date.
QString dia(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

void vincula(db::Query& q, const QDate& inicio, const QDate& fim, const QString& todos, const QString& enviados)
{
    q.bind("SGLUNI", filial()).bind("DATADEPINI", inicio).bind("DATADEPFIM", fim).bind("TODOS", todos).bind("ENVIADOS", enviados);
}

}  // namespace

TFrmCCP::TFrmCCP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCCP"));
    setWindowTitle(QStringLiteral("CONTROLAR CHEQUES PRÉ-DATADOS"));
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* periodo = new QGroupBox(QStringLiteral("Data do depósito - Indique o período de tempo a ser analisado:"), this);
    auto* grade = new QGridLayout(periodo);
    const auto radio = [periodo](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, periodo);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    RbAno = radio("RbAno", QStringLiteral("Ano"));
    RbMes = radio("RbMes", QStringLiteral("Mês (mês/ano)"));
    RbDia = radio("RbDia", QStringLiteral("Dia"));
    RbIntervalo = radio("RbIntervalo", QStringLiteral("Intervalo (início e fim)"));
    RbGeral = radio("RbGeral", QStringLiteral("Geral"));
    const auto mascara = [periodo](const char* nome, const QString& m) {
        auto* e = new QLineEdit(periodo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(m);
        return e;
    };
    // A 0 in a Qt mask allows a digit without requiring it, so a short or empty entry is possible;
    // the range checks on leaving the field and the date test in Intervalo exist for that.
    EdtAno = mascara("EdtAno", QStringLiteral("0000"));
    EdtMes = mascara("EdtMes", QStringLiteral("00"));
    EdtAnoMes = mascara("EdtAnoMes", QStringLiteral("0000"));
    const auto campoData = [periodo](const char* nome) {
        auto* e = new CampoData(periodo);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    EdtDia = campoData("EdtDia");
    EdtIni = campoData("EdtIni");
    EdtFim = campoData("EdtFim");
    grade->addWidget(RbAno, 0, 0);
    grade->addWidget(EdtAno, 0, 1);
    grade->addWidget(RbMes, 1, 0);
    grade->addWidget(EdtMes, 1, 1);
    grade->addWidget(EdtAnoMes, 1, 2);
    grade->addWidget(RbDia, 2, 0);
    grade->addWidget(EdtDia, 2, 1);
    grade->addWidget(RbIntervalo, 3, 0);
    grade->addWidget(EdtIni, 3, 1);
    grade->addWidget(EdtFim, 3, 2);
    grade->addWidget(RbGeral, 4, 0);
    layout->addWidget(periodo);
    LblIntervalo = new QLabel(this);
    LblIntervalo->setObjectName(QStringLiteral("LblIntervalo"));
    layout->addWidget(LblIntervalo);
    BtnPesquisar = Botao(this, "BtnPesquisar", QStringLiteral("&PESQUISAR"));
    layout->addWidget(BtnPesquisar, 0, Qt::AlignLeft);

    // Only prepared here: Pesquisa binds the values and opens it, and Limpa closes it, while the
    // grid's model stays tied to this same object.
    cheques_ = new db::QueryDataSet(App::instance().DtbRADEZE(), QryChqPre, this);
    cheques_->setKey({{"Dat_Dep"}, {"Num_BCX"}, {"Num_Banco"}, {"Num_Agc"}, {"Num_Cnt"}, {"Num_Chq"}});
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    DbgCheques = CriaGrade(this, QStringLiteral("DbgCheques"),
                           new db::DataSetModel(*cheques_,
                                                {{"Dat_ChqPreEnvBco", QStringLiteral("Data do~envio"), Qt::AlignCenter, false, dia},
                                                 {"Dat_Dep", QStringLiteral("Bom para"), Qt::AlignCenter, false, dia},
                                                 {"Num_CCF", QStringLiteral("Nº CCF")},
                                                 {"Num_BCX", QStringLiteral("Nº BCX")},
                                                 {"Num_Banco", QStringLiteral("Nº Banco")},
                                                 {"Num_Agc", QStringLiteral("Nº Agência")},
                                                 {"Num_Cnt", QStringLiteral("Nº Conta")},
                                                 {"Num_Chq", QStringLiteral("Nº Cheque")},
                                                 {"Vlr_Chq", QStringLiteral("Valor"), direita, false, TextoMoeda},
                                                 {"Cod_Alu", QStringLiteral("Código do~aluno")},
                                                 {"Nom_Alu", QStringLiteral("Nome do aluno")}},
                                                this));
    // 8 is the position of Vlr_Chq counting from 0 in the list above; inserting a column before it
    // means changing this number.
    ui::ReservaLargura(*DbgCheques, 8, MoedaMaisLarga());
    layout->addWidget(DbgCheques, 1);
    auto* totais = new QGroupBox(QStringLiteral("Valor total (de acordo com o período de tempo indicado)"), this);
    auto* t = new QHBoxLayout(totais);
    t->addWidget(new QLabel(QStringLiteral("Enviados ao banco"), totais));
    EdtEnviados = CampoLeitura(totais, "EdtEnviados");
    t->addWidget(EdtEnviados);
    t->addWidget(new QLabel(QStringLiteral("Não enviados ao banco"), totais));
    EdtNaoEnviados = CampoLeitura(totais, "EdtNaoEnviados");
    t->addWidget(EdtNaoEnviados);
    layout->addWidget(totais);
    auto* acoes = new QHBoxLayout;
    BtnEnviar = Botao(this, "BtnEnviar", QStringLiteral("ENVIAR P/ BANCO"));
    BtnCancelarEnvio = Botao(this, "BtnCancelarEnvio", QStringLiteral("CANCELAR ENVIO"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"),
                        QStringLiteral("Imprime Controle de Cheques Pré-datados no período selecionado"));
    for (QPushButton* b : {BtnEnviar, BtnCancelarEnvio, BtnImprimir})
        acoes->addWidget(b);
    layout->addLayout(acoes);

    for (QRadioButton* r : {RbAno, RbMes, RbDia, RbIntervalo, RbGeral})
        connect(r, &QRadioButton::toggled, this, &TFrmCCP::Limpa);
    // The message only informs. The dates are judged again in Intervalo when a search or a sending
    // starts.
    for (QLineEdit* e : {EdtAno, EdtAnoMes})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            Limpa();
            if (e->text().toInt() < 1901 || e->text().toInt() > 2999)
                ui::Prompts::information(QStringLiteral("Informe um ano válido."));
        });
    connect(EdtMes, &QLineEdit::editingFinished, this, [this] {
        Limpa();
        if (EdtMes->text().toInt() < 1 || EdtMes->text().toInt() > 12)
            ui::Prompts::information(QStringLiteral("Informe um mês válido."));
    });
    for (CampoData* d : {EdtDia, EdtIni, EdtFim})
        connect(d, &CampoData::dataEscolhida, this, &TFrmCCP::Limpa);
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmCCP::Pesquisa);
    connect(BtnEnviar, &QPushButton::clicked, this, [this] { Envia(true); });
    connect(BtnCancelarEnvio, &QPushButton::clicked, this, [this] { Envia(false); });
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCCP::Imprime);

    // setText does not emit editingFinished, so filling the fields after the connections brings up
    // no warning. The day, month and year fields start at today, and the first search shows the
    // cheques for today.
    const QDate hoje = QDate::currentDate();
    EdtDia->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EdtAno->setText(QString::number(hoje.year()));
    EdtAnoMes->setText(QString::number(hoje.year()));
    EdtMes->setText(QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0')));
    RbDia->setChecked(true);
    Pesquisa();
}

// Writes Inicio and Fim even when it returns false, so callers must stop on false, as Pesquisa and
// Envia do. Both limits are inclusive, since the queries use BETWEEN.
bool TFrmCCP::Intervalo()
{
    const auto leData = [](CampoData* campo) { return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy")); };
    if (RbAno->isChecked()) {
        Inicio = QDate(EdtAno->text().toInt(), 1, 1);
        Fim = QDate(EdtAno->text().toInt(), 12, 31);
    } else if (RbMes->isChecked()) {
        Inicio = QDate(EdtAnoMes->text().toInt(), EdtMes->text().toInt(), 1);
        // The last day is the first of the next month less one day: for 02/2024, 01/02 becomes
        // 01/03 and then 29/02, so month lengths and leap years need no code.
        Fim = Inicio.addMonths(1).addDays(-1);
    } else if (RbDia->isChecked()) {
        Inicio = Fim = leData(EdtDia);
    } else if (RbIntervalo->isChecked()) {
        Inicio = leData(EdtIni);
        Fim = leData(EdtFim);
    } else {
        // The general choice keeps the same query with very wide limits instead of dropping the
        // date filter; a cheque with a null Dat_Dep still does not match.
        Inicio = QDate(1900, 1, 1);
        Fim = QDate(3000, 12, 31);
    }
    // An empty or impossible entry, such as month 13 or 31/02/2024, gives an invalid QDate and
    // ends here. The order of the two dates is not tested: a start after the end passes, and
    // BETWEEN then matches nothing.
    if (!Inicio.isValid() || !Fim.isValid() || Inicio.year() < 1900) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return false;
    }
    LblIntervalo->setText(QStringLiteral("Intervalo de datas da pesquisa: ") + Inicio.toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral("-") + Fim.toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

// The buttons are disabled along with the results because Imprime works on the stored Inicio and
// Fim, not on what the fields now say.
void TFrmCCP::Limpa()
{
    cheques_->close();
    EdtEnviados->clear();
    EdtNaoEnviados->clear();
    for (QPushButton* b : {BtnEnviar, BtnCancelarEnvio, BtnImprimir})
        b->setEnabled(false);
}

void TFrmCCP::Pesquisa()
{
    // Clearing first means that a bad date or a failed query leaves the actions disabled.
    Limpa();
    if (!Intervalo())
        return;
    try {
        cheques_->bind(QStringLiteral("SGLUNI"), filial()).bind(QStringLiteral("DATADEPINI"), Inicio);
        cheques_->bind(QStringLiteral("DATADEPFIM"), Fim).bind(QStringLiteral("TODOS"), "T").bind(QStringLiteral("ENVIADOS"), "N");
        cheques_->open();
        // One reading gives both totals: cheques of 100 and 50 sent and one of 30 not sent give
        // 150 and 30. coalesce turns the sum of no rows, which is NULL, into 0. The conditions
        // repeat those of QryChqPre and must change with them, or the totals would stop matching
        // the grid.
        db::Query t(App::instance().DtbRADEZE(), R"(
SELECT coalesce(sum(Vlr_Chq) FILTER (WHERE Dat_ChqPreEnvBco IS NOT NULL), 0),
       coalesce(sum(Vlr_Chq) FILTER (WHERE Dat_ChqPreEnvBco IS NULL), 0)
  FROM TbCheques
 WHERE Sgl_Uni = :SGLUNI AND Flg_Tip = 'P' AND Flg_Sta = 'D' AND Cod_NFDvl IS NULL
   AND Dat_Dep BETWEEN :DATADEPINI AND :DATADEPFIM)");
        t.bind("SGLUNI", filial()).bind("DATADEPINI", Inicio).bind("DATADEPFIM", Fim).exec();
        // An aggregate without GROUP BY gives exactly one row, so the result of first() needs no
        // test.
        t.first();
        EdtEnviados->setText(TextoMoeda(t.value(0).asString()));
        EdtNaoEnviados->setText(TextoMoeda(t.value(1).asString()));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Reached only when both queries worked; a period with no cheques leaves the three buttons
    // disabled.
    for (QPushButton* b : {BtnEnviar, BtnCancelarEnvio, BtnImprimir})
        b->setEnabled(!cheques_->isEmpty());
}

void TFrmCCP::Envia(bool enviar)
{
    // The period is read from the fields again, not taken from the last search.
    if (!Intervalo())
        return;
    // The constructor already loads the cheques, so Vazia can answer before anything is shown. The
    // main grid may have rows and this dialog none: if every cheque of the period was sent, there
    // is nothing to send.
    TFrmCCPEnvChqPre dialogo(this, enviar, Inicio, Fim);
    if (dialogo.Vazia()) {
        ui::Prompts::information(enviar ? QStringLiteral("Não há cheques a enviar para o banco no período selecionado.")
                                        : QStringLiteral("Não há cheques para cancelar o envio."));
        return;
    }
    ui::runModal(dialogo);
    // Reloads whether the dialog was confirmed or cancelled, which also refreshes the totals and
    // the buttons.
    Pesquisa();
}

// Lays out the bands first, then runs the query and renders. It catches nothing, so a database
// error reaches the caller; Imprime shows it.
report::PageModel TFrmCCP::Relatorio(const QDate& inicio, const QDate& fim, bool enviados, bool naoEnviados)
{
    report::Report rpt;
    rpt.page.paper = QPageSize::A4;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.documentName = QStringLiteral("Controle de Cheques Pré-datados");
    // The last case also covers neither option being chosen, as do the values bound below; Imprime
    // does not call with that pair.
    const QString sufixo = enviados && naoEnviados ? QStringLiteral(" - ENVIADOS E NÃO ENVIADOS AO BANCO")
                           : enviados              ? QStringLiteral(" - ENVIADOS AO BANCO")
                                                   : QStringLiteral(" - NÃO ENVIADOS AO BANCO");
    report::Band& h = TImCabecalhoCadastro{QStringLiteral("CONTROLE DE CHEQUES PRÉ-DATADOS") + sufixo}.adiciona(rpt);
    h.text({0, 26, 120, 5}, QStringLiteral("Período : ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                                + fim.toString(QStringLiteral("dd/MM/yyyy")));
    h.text({150, 26, 120, 5}, QStringLiteral("Impresso por: ") + App::instance().session().Nom_Usu);
    // Each title in its own column, wrapped there: none runs into the next.
    report::Table tabela;
    // The widths add up to 277. The detail fields below do not read them: their positions are the
    // running sums, so 24 + 22 puts Num_CCF at 46, and widening a column means moving every field
    // after it.
    const QList<std::pair<double, QString>> colunas{
        {24, QStringLiteral("Data do envio")}, {22, QStringLiteral("Bom para")}, {16, QStringLiteral("Nº CCF")},
        {16, QStringLiteral("Nº BCX")}, {18, QStringLiteral("Nº Banco")}, {20, QStringLiteral("Nº Agência")},
        {26, QStringLiteral("Nº Conta")}, {24, QStringLiteral("Nº Cheque")}, {24, QStringLiteral("Valor")},
        {25, QStringLiteral("Código do aluno")}, {62, QStringLiteral("Nome do aluno")}};
    for (const auto& [largura, t] : colunas)
        tabela.column(largura, t, Qt::AlignLeft);
    tabela.layHeadings(h, 32, rpt.font);
    report::Band& d = rpt.detail(5);
    d.expr({0, 0, 22, 5}, [](const report::Context& c) { return dia(c.field("Dat_ChqPreEnvBco")); });
    d.expr({24, 0, 22, 5}, [](const report::Context& c) { return dia(c.field("Dat_Dep")); });
    const std::pair<double, const char*> campos[] = {{46, "Num_CCF"}, {62, "Num_BCX"}, {78, "Num_Banco"}, {96, "Num_Agc"},
                                                     {116, "Num_Cnt"}, {142, "Num_Chq"}, {190, "Cod_Alu"}, {215, "Nom_Alu"}};
    // Position 215 identifies the last column, the name, which takes its full 62; the others get
    // 22.
    for (const auto& [x, campo] : campos)
        d.field({x, 0, x == 215 ? 62.0 : 22.0, 5}, QString::fromLatin1(campo));
    d.field({166, 0, 22, 5}, QStringLiteral("Vlr_Chq"), QStringLiteral("#,##0.00")).alignRight();
    // Each cheque has its value in just one of these two columns, the other being NULL, so the
    // totals need no condition here.
    rpt.sumMoney(QStringLiteral("Enviados"), QStringLiteral("VlrEnviado"));
    rpt.sumMoney(QStringLiteral("NaoEnviados"), QStringLiteral("VlrNaoEnviado"));
    report::Band& r = rpt.summary(12);
    r.text({100, 1, 100, 5}, QStringLiteral("Valor total de cheques não enviados ao banco : ")).bold();
    r.expr({200, 1, 30, 5}, [](const report::Context& c) { return c.format(c.money("NaoEnviados"), "#,##0.00"); }).alignRight();
    r.text({100, 6, 100, 5}, QStringLiteral("Valor total de cheques enviados ao banco : ")).bold();
    r.expr({200, 6, 30, 5}, [](const report::Context& c) { return c.format(c.money("Enviados"), "#,##0.00"); }).alignRight();

    // Wraps QryChqPre, whose text replaces %1 and brings its parameters along, to split the value
    // in two. The sort is repeated outside because SQL does not guarantee the order of an inner
    // query.
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT R.*, CASE WHEN R.Dat_ChqPreEnvBco IS NOT NULL THEN R.Vlr_Chq END "
                                                            "AS VlrEnviado, CASE WHEN R.Dat_ChqPreEnvBco IS NULL THEN R.Vlr_Chq END "
                                                            "AS VlrNaoEnviado FROM (%1) R ORDER BY R.Dat_Dep, R.Num_BCX, R.Num_Banco, "
                                                            "R.Num_Agc, R.Num_Cnt, R.Num_Chq").arg(QString::fromUtf8(QryChqPre)));
    // Both options give T, and the S then has no effect; sent only gives N and S; not sent only
    // gives N and N.
    vincula(q, inicio, fim, enviados && naoEnviados ? "T" : "N", enviados ? "S" : "N");
    q.exec();
    report::QuerySource fonte(q);
    // Imprime counts on an empty result when no cheque matches, to tell the user there is nothing
    // to print.
    rpt.skipWhenEmpty = true;
    return rpt.render(fonte);
}

void TFrmCCP::Imprime()
{
    TFrmPICCP escolha(this);
    // Accepting with both boxes unticked ends in silence, like a cancel.
    if (ui::runModal(escolha) != QDialog::Accepted || (!escolha.ChbEnv->isChecked() && !escolha.ChbNEnv->isChecked()))
        return;
    try {
        const report::PageModel paginas = Relatorio(Inicio, Fim, escolha.ChbEnv->isChecked(), escolha.ChbNEnv->isChecked());
        if (paginas.isEmpty()) {
            ui::Prompts::information(QStringLiteral("Não há cheques para imprimir."));
            return;
        }
        report::printWithDialog(paginas, this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// The sending dialog.

TFrmCCPEnvChqPre::TFrmCCPEnvChqPre(QWidget* parent, bool enviar, const QDate& inicio, const QDate& fim)
    : QDialog(parent), enviar_(enviar)
{
    // The cheques are loaded before the dialog is shown, as Envia asks Vazia first. enviar decides
    // which cheques are listed, whether the date can be edited and which mode goes to the server.
    setObjectName(QStringLiteral("FrmCCPEnvChqPre"));
    setWindowTitle(enviar ? QStringLiteral("ENVIAR CHEQUES PRÉ-DATADOS PARA O BANCO")
                          : QStringLiteral("CANCELAR ENVIO DE CHEQUES PRÉ-DATADOS"));
    resize(900, 500);
    auto* layout = new QVBoxLayout(this);
    auto* dataEnvio = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Data do envio ao banco"), this);
    EdtDatEnv = new CampoData(this);
    EdtDatEnv->setObjectName(QStringLiteral("EdtDatEnv"));
    // A cancellation has no sending date: Confirma passes NULL for it.
    rotulo->setEnabled(enviar);
    EdtDatEnv->setEnabled(enviar);
    dataEnvio->addWidget(rotulo);
    dataEnvio->addWidget(EdtDatEnv);
    dataEnvio->addStretch();
    layout->addLayout(dataEnvio);
    auto* grupo = new QGroupBox(QStringLiteral("Selecione os cheques para enviar ao banco : "), this);
    auto* g = new QVBoxLayout(grupo);
    DbgCheques = new GradeCheques(grupo, QStringLiteral("DbgCheques"), enviar ? QStringLiteral("A enviar") : QStringLiteral("Enviados"),
                                  {{"Dat_ChqPreEnvBco", QStringLiteral("Data do~envio"), GradeCheques::Tipo::Data},
                                   {"Dat_Dep", QStringLiteral("Bom para"), GradeCheques::Tipo::Data},
                                   {"Num_CCF", QStringLiteral("Nº CCF")},
                                   {"Num_BCX", QStringLiteral("Nº BCX")},
                                   {"Num_Banco", QStringLiteral("Nº Banco")},
                                   {"Num_Agc", QStringLiteral("Nº Agência")},
                                   {"Num_Cnt", QStringLiteral("Nº Conta")},
                                   {"Num_Chq", QStringLiteral("Nº Cheque")},
                                   {"Vlr_Chq", QStringLiteral("Valor"), GradeCheques::Tipo::Valor},
                                   {"Cod_Alu", QStringLiteral("Código do~aluno")},
                                   {"Nom_Alu", QStringLiteral("Nome do Aluno")}});
    g->addWidget(DbgCheques);
    layout->addWidget(grupo, 1);
    auto* acoes = new QHBoxLayout;
    BtnMarcar = Botao(this, "BtnMarcar", QStringLiteral("MARCAR TODOS"));
    BtnDesmarcar = Botao(this, "BtnDesmarcar", QStringLiteral("DESMARCAR TODOS"));
    BtnConfirma = Botao(this, "BtnConfirma", enviar ? QStringLiteral("CONFIRMAR ENVIO") : QStringLiteral("CONFIRMAR CANCELAMENTO DE ENVIO"));
    for (QPushButton* b : {BtnMarcar, BtnDesmarcar, BtnConfirma})
        acoes->addWidget(b);
    layout->addLayout(acoes);
    connect(BtnMarcar, &QPushButton::clicked, this, [this] { DbgCheques->MarcaTodas(true); });
    connect(BtnDesmarcar, &QPushButton::clicked, this, [this] { DbgCheques->MarcaTodas(false); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmCCPEnvChqPre::Confirma);
    try {
        // The date suggested is the database server's, so a wrong clock on the workstation does
        // not reach it.
        db::Query hoje(App::instance().DtbRADEZE(), "SELECT current_date");
        hoje.exec();
        if (hoje.first())
            EdtDatEnv->setText(hoje.value(0).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        db::Query q(App::instance().DtbRADEZE(), QryChqPre);
        // Sending lists the cheques without a sending date, cancelling those that have one.
        vincula(q, inicio, fim, "N", enviar ? "N" : "S");
        q.exec();
        DbgCheques->Carrega(q);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Must follow Carrega, because only rows already present are ticked. The user starts with all
    // selected and unticks the exceptions.
    DbgCheques->MarcaTodas(true);
}

bool TFrmCCPEnvChqPre::Vazia() const { return DbgCheques->rowCount() == 0; }

void TFrmCCPEnvChqPre::Confirma()
{
    if (!ui::Prompts::confirm(enviar_ ? QStringLiteral("Confirma envio dos cheques pré-datados ?")
                                      : QStringLiteral("Confirma cancelamento do envio dos cheques pré-datados ?")))
        return;
    if (DbgCheques->NenhumaMarcada()) {
        ui::Prompts::error(QStringLiteral("Selecione pelo menos um cheque pré-datado."));
        return;
    }
    const QDate envio = QDate::fromString(EdtDatEnv->text(), QStringLiteral("dd/MM/yyyy"));
    if (enviar_ && !envio.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return;
    }
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpEnviaChqPre(:SGLUNI, CAST(:CHEQUES AS jsonb), :MODO, :DATENV)");
        // Chaves with its defaults gives the cheques both listed and ticked. They go in one call
        // as a single text, which the SQL casts to jsonb; the mode is E to send and C to cancel.
        q.bind("SGLUNI", filial()).bind("CHEQUES", DbgCheques->Chaves()).bind("MODO", enviar_ ? "E" : "C");
        q.bind("DATENV", enviar_ ? QVariant(envio) : QVariant()).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // Leaving before accept keeps the dialog open with its ticks, so the user can try again.
        return;
    }
    accept();
}

// The report's choice.

TFrmPICCP::TFrmPICCP(QWidget* parent) : QDialog(parent)
{
    // Holds only the choice: Imprime reads the two check boxes after the dialog closes. Both start
    // ticked, so OK alone prints every cheque of the period.
    setObjectName(QStringLiteral("FrmPICCP"));
    setWindowTitle(QStringLiteral("CONTROLE DE CHEQUES PRÉ-DATADOS"));
    auto* layout = new QVBoxLayout(this);
    ChbEnv = new QCheckBox(QStringLiteral("Cheques enviados"), this);
    ChbEnv->setObjectName(QStringLiteral("ChbEnv"));
    ChbEnv->setChecked(true);
    ChbNEnv = new QCheckBox(QStringLiteral("Cheques não enviados"), this);
    ChbNEnv->setObjectName(QStringLiteral("ChbNEnv"));
    ChbNEnv->setChecked(true);
    layout->addWidget(ChbEnv);
    layout->addWidget(ChbNEnv);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

REGISTER_SCREEN("MitCtrChqPre", OpenMode::Modal, TFrmCCP)
