/*
 * Lets the user pick a period, a level and whether professors and vacancies are printed, and
 * builds the course information sheet. The caller sets Periodo and SiglaNivel before showing the
 * dialog. showEvent fills the lists from them, and BtnOKClick writes the choice back into Periodo,
 * SiglaNivel and NivelCurso before accepting. Ficha reads none of the widgets: it works from its
 * arguments, the session and the database, gathering all rows first and laying them out at the
 * end.
 */
#include "enrolment/frontdesk/TFrmPIAtdInf.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmPIAtdInf::TFrmPIAtdInf(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRIMIR OPÇÕES"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Seleção"), this);
    auto* f = new QFormLayout(grupo);
    LblPeriodo = new QLabel(QStringLiteral("Período"), grupo);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    CbxPeriodo_Sel = new QComboBox(grupo);
    CbxPeriodo_Sel->setObjectName(QStringLiteral("CbxPeriodo_Sel"));
    CbxPeriodo_Sel->setToolTip(QStringLiteral("Seleciona Período"));
    f->addRow(LblPeriodo, CbxPeriodo_Sel);
    DkcNiveis = new TDkcNiveis(grupo);
    DkcNiveis->setToolTip(QStringLiteral("Seleciona Nível"));
    f->addRow(QStringLiteral("Nível"), DkcNiveis);
    LblProfessor = new QLabel(QStringLiteral("Imprime os professores e qtde de vagas disponíveis ?"), grupo);
    LblProfessor->setObjectName(QStringLiteral("LblProfessor"));
    RdbSim = new QRadioButton(QStringLiteral("SIM"), grupo);
    RdbSim->setObjectName(QStringLiteral("RdbSim"));
    // Both radio buttons have the same parent, so Qt keeps them mutually exclusive without a
    // QButtonGroup, and checking this one makes SIM the default.
    RdbSim->setChecked(true);
    RdbNao = new QRadioButton(QStringLiteral("NÃO"), grupo);
    RdbNao->setObjectName(QStringLiteral("RdbNao"));
    auto* sn = new QHBoxLayout;
    sn->addWidget(RdbSim);
    sn->addWidget(RdbNao);
    f->addRow(LblProfessor, sn);
    layout->addWidget(grupo);
    // The call fills BtnOK and BtnCancelar, so it has to come before the tooltip and the connect
    // that use them.
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    BtnCancelar->setToolTip(QStringLiteral("Cancelar Seleção Operação"));
    // The query is opened in showEvent, not here, because its filter depends on Periodo, which the
    // caller sets after construction. A null TipoCurso switches the course type condition off.
    QryNiveis1 = new db::QueryDataSet(conexao(), QStringLiteral(
        "SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.SGL_NIV || ' - ' || C.DSC_CUR AS NIV_CUR FROM TBNIVEIS N "
        "JOIN TBCURSOS C ON C.COD_CUR = N.COD_CUR WHERE C.FLG_SIT = 'A' "
        "AND (CAST(:TipoCurso AS text) IS NULL OR C.TIP_CUR = CAST(:TipoCurso AS text)) ORDER BY N.ORD_SEQ"), this);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmPIAtdInf::BtnOKClick);
}

// Compares in shown form: the session holds the period as stored, so it is converted with mode 1
// before the comparison. The answer follows the current value of Periodo.
bool TFrmPIAtdInf::lirvane() const
{
    return Periodo.trimmed() == ConvertePeriodo(App::instance().session().sNumPerLV, 1).trimmed();
}

bool TFrmPIAtdInf::ImprimeProfessores() const { return RdbSim->isChecked(); }

// The enabled state of the combo doubles as the record of what showEvent decided: it is disabled
// when lirvane() held, and then there is no period to choose.
bool TFrmPIAtdInf::PeriodoEscolhido() const { return CbxPeriodo_Sel->isEnabled(); }

// Runs on each show, so the lists and enabled states follow the Periodo and SiglaNivel set at that
// moment. A database error is reported and the dialog still appears.
void TFrmPIAtdInf::showEvent(QShowEvent* event)
{
    try {
        PreenchePeriodos(App::instance().session().Num_PerAtu, CbxPeriodo_Sel, 1, 2, 2);
        const bool lv = lirvane();
        if (!lv)
            SelecionaItemCombo(CbxPeriodo_Sel, Periodo);
        for (QWidget* w : std::initializer_list<QWidget*>{LblPeriodo, CbxPeriodo_Sel, LblProfessor, RdbSim, RdbNao})
            w->setEnabled(!lv);
        QryNiveis1->close();
        // The null carries the QString type, and with it the query returns levels of every course
        // type; under lirvane() only type F is listed.
        QryNiveis1->bind(QStringLiteral("TipoCurso"), lv ? QVariant(QStringLiteral("F")) : QVariant(QMetaType::fromType<QString>()));
        QryNiveis1->open();
        DkcNiveis->carrega(*QryNiveis1);
        if (!SiglaNivel.trimmed().isEmpty())
            DkcNiveis->setCurrentIndex(DkcNiveis->findText(SiglaNivel.trimmed()));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

// Copies the selection into the public fields and closes with accept. Without a level it shows a
// message and leaves the dialog open.
void TFrmPIAtdInf::BtnOKClick()
{
    // A disabled combo says nothing about the period, so Periodo then keeps the value given by the
    // caller.
    if (CbxPeriodo_Sel->isEnabled())
        Periodo = CbxPeriodo_Sel->currentText().trimmed();
    if (!DkcNiveis->temNivel()) {
        ui::Prompts::information(QStringLiteral("Selecione um nível."));
        return;
    }
    SiglaNivel = DkcNiveis->currentText();
    // Finds the row by position: index 2 means first() and two next() calls, which is the third
    // row. This needs the combo entries to stay in the same order and number as the query rows, so
    // do not sort or filter one without the other.
    QryNiveis1->first();
    for (int i = 0; i < DkcNiveis->currentIndex(); ++i)
        QryNiveis1->next();
    NivelCurso = QryNiveis1->text(QStringLiteral("NIV_CUR"));
    accept();
}

// Sections are appended in print order: classes, books, payment plans. The first and last appear
// only for a regular period. An unknown level code returns an empty page model.
report::PageModel TFrmPIAtdInf::Ficha(const QString& periodo, bool comPeriodo, const QString& sigla,
                                      const QString& nivelCurso, bool professores, const QString& esquema,
                                      double descontoTotal)
{
    const SessionState& s = App::instance().session();
    db::Connection& c = conexao();
    const QString numPer = comPeriodo ? ConvertePeriodo(periodo, 0) : s.sNumPerLV;
    // Decided by the resulting period and not by comPeriodo, so passing the session's sNumPerLV
    // period explicitly also leaves out classes and plans.
    const bool regular = numPer != s.sNumPerLV;
    QList<QVariantList> linhas;
    // value(i) gives an empty string past the end of the list, so a row with one text still gets
    // its type plus six cells, matching the seven column names given to RowsSource. Types are H
    // for a section heading, T for column titles and D for data.
    auto linha = [&linhas](const QString& tipo, const QStringList& textos) {
        QVariantList l{tipo};
        for (int i = 0; i < 6; ++i)
            l << textos.value(i);
        linhas << l;
    };
    db::Query nivel(c, QStringLiteral("SELECT N.Cod_Cur, N.Num_Niv, I.Dsc_Idi, C.Tip_Cur FROM TbNiveis N JOIN TbCursos C ON "
                                      "C.Cod_Cur = N.Cod_Cur LEFT JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi WHERE N.Sgl_Niv = :s"));
    nivel.bind("s", sigla).exec();
    if (!nivel.first())
        return {};
    const int codCur = nivel.value(0).asInt();
    const int numNiv = nivel.value(1).asInt();
    const QString idioma = nivel.value(2).asString();
    const QString tipo = nivel.value(3).asString().trimmed();
    if (regular) {
        db::Query turmas(c, QStringLiteral(
            "SELECT N.Sgl_Niv || '.' || T.Num_Tur::text, T.Flg_DiaAul, to_char(T.Hor_Ini, 'HH24:MI'), "
            "to_char(T.Hor_Fim, 'HH24:MI'), to_char(T.Dat_PriAul, 'DD/MM/YYYY'), H.Nom_Hor, T.Num_VagDsp FROM TbTurmas T "
            "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv LEFT JOIN TbProfessor H ON H.Cod_Pro = T.Cod_Pro "
            "WHERE T.Num_Per = :p AND T.Cod_Cur = :c AND T.Num_Niv = :n AND T.Dat_Can IS NULL ORDER BY T.Num_Tur"));
        turmas.bind("p", numPer).bind("c", codCur).bind("n", numNiv).exec();
        // The heading and titles are added with the first row found, so a section without rows
        // prints nothing at all.
        bool primeira = true;
        while (turmas.next()) {
            if (primeira) {
                linha("H", {QStringLiteral("TURMAS DISPONÍVEIS")});
                linha("T", {QStringLiteral("Turma"), QStringLiteral("Dias de Aula"), QStringLiteral("Início / Fim"),
                            QStringLiteral("Início das Aulas"), professores ? QStringLiteral("Professor") : QString(),
                            professores ? QStringLiteral("Vagas disp.") : QString()});
                primeira = false;
            }
            linha("D", {turmas.value(0).asString(), DiasAulaParaTexto(turmas.value(1).asString()),
                        turmas.value(2).asString() + QStringLiteral(" / ") + turmas.value(3).asString(),
                        turmas.value(4).asString(), professores ? turmas.value(5).asString() : QString(),
                        professores ? turmas.value(6).asString() : QString()});
        }
    }
    // The coalesce keeps products with a null Sgl_Tip: NOT LIKE on a null gives null, and the
    // WHERE would drop them.
    db::Query livros(c, QStringLiteral(
        "SELECT P.Dsc_NF, P.Flg_Cjt, L.VlrPrcVisCjt, L.nVlrCjtPla1 FROM TbProdutos P "
        "CROSS JOIN LATERAL dbo.SpCalculaLivro(P.Flg_Cjt, P.Prc_Vis) L "
        "WHERE P.Cod_Cur = :c AND P.Num_Niv = :n AND P.Flg_Sit = 'A' AND P.Flg_TipPrd IN ('L', 'C') "
        "AND coalesce(P.Sgl_Tip, '') NOT LIKE 'LP%' AND coalesce(P.Sgl_Tip, '') NOT LIKE 'TG%' ORDER BY P.Flg_Cjt, P.Dsc_NF"));
    livros.bind("c", codCur).bind("n", numNiv).exec();
    bool primeiro = true;
    while (livros.next()) {
        if (primeiro) {
            linha("H", {QStringLiteral("PREÇOS DOS LIVROS")});
            linha("T", {QStringLiteral("Livro"), QStringLiteral("Preço Avulso"), QStringLiteral("Preço do Conjunto")});
            primeiro = false;
        }
        // Each product fills just one price column: the set price when Flg_Cjt is M, otherwise the
        // single price.
        const bool conjunto = livros.value(1).asString() == QLatin1String("M");
        linha("D", {livros.value(0).asString(), conjunto ? QString() : FormataMoeda(livros.value(2).asMoney()),
                    conjunto ? FormataMoeda(livros.value(3).asMoney()) : QString()});
    }
    if (regular) {
        // The scheme picks the due date column: A2 has index 2 and gives Dat_Alt2, while an
        // unknown scheme gives -1, raised to 0, and so Dat_Ven. A column name cannot be bound as a
        // parameter, so it is put into the SQL text, always from this fixed list.
        const int coluna = QStringList{"PA", "A1", "A2", "A3", "A4"}.indexOf(esquema);
        const QString data = QStringList{"Dat_Ven", "Dat_Alt1", "Dat_Alt2", "Dat_Alt3", "Dat_Alt4"}.value(qMax(coluna, 0));
        // Plan 1 needs no due dates. Any other plan is offered only while its second instalment,
        // in the chosen column, falls today or later.
        db::Query planos(c, QStringLiteral(
            "SELECT P.Pla_Pgto, (SELECT string_agg(to_char(D.%1, 'DD/MM/YYYY'), ';' ORDER BY D.Num_Par) FROM TbDatVen D "
            "WHERE D.Num_Per = P.Num_Per AND D.Pla_Pgto = P.Pla_Pgto AND D.Num_Par > 1) FROM TbPlanoPgto P "
            "WHERE P.Num_Per = :p AND P.Flg_TipCur LIKE '%' || :t || '%' AND (P.Pla_Pgto = 1 OR EXISTS (SELECT 1 FROM TbDatVen D "
            "WHERE D.Num_Per = P.Num_Per AND D.Pla_Pgto = P.Pla_Pgto AND D.Num_Par = 2 AND D.%1 >= current_date)) "
            "ORDER BY P.Pla_Pgto DESC").arg(data));
        planos.bind("p", numPer).bind("t", tipo).exec();
        bool primeiroPlano = true;
        while (planos.next()) {
            if (primeiroPlano) {
                linha("H", {QStringLiteral("PLANOS DE PAGAMENTO")});
                primeiroPlano = false;
            }
            const int plano = planos.value(0).asInt();
            // This text stays when the function returns no row or VlrInt is zero. A database error
            // gives a formatted zero instead, and the remaining plans are still listed.
            QString valor = QStringLiteral("0");
            try {
                db::Query p(c, QStringLiteral("SELECT VlrPar, VlrInt FROM dbo.SpCalculaParcela(:p, :c, :n, NULL, NULL, :pl, NULL)"));
                p.bind("p", numPer).bind("c", codCur).bind("n", numNiv).bind("pl", plano).exec();
                if (p.first() && p.value(1).asMoney().cents() != 0) {
                    const qint64 cents = p.value(0).asMoney().cents();
                    // Works in whole cents, with the discount in hundredths of a percent. For
                    // 12345 cents and 10%, n is 12345 * 9000 = 111105000; adding 5000 and dividing
                    // by 10000 gives 11111. Integer division truncates towards zero, so the sign
                    // of the 5000 makes halves round away from zero.
                    const qint64 n = cents * (10000 - qRound64(descontoTotal * 100));
                    valor = FormataMoeda(db::Money::fromCents((n >= 0 ? n + 5000 : n - 5000) / 10000));
                    if (descontoTotal > 0)
                        valor += QStringLiteral("  (com desconto promocional)");
                }
            } catch (const db::DbError&) {
                valor = FormataMoeda(db::Money());
            }
            linha("D", {QStringLiteral("Opção em %1 parcela(s)").arg(plano), QStringLiteral("Valor da(s) parcela(s):  R$ ") + valor});
            linha("D", {QStringLiteral("1º vencimento  :       Na matrícula")});
            const QStringList datas = planos.value(1).asString().split(';', Qt::SkipEmptyParts);
            // The dates begin at instalment 2, since the first is paid at enrolment, so k = 0 is
            // labelled 2º. Plan 1 with no later dates adds no lines here.
            for (int k = 0; k < datas.size(); ++k)
                linha("D", {QStringLiteral("%1º vencimento : %2").arg(k + 2).arg(datas.at(k))});
        }
    }
    db::Query unidade(c, QStringLiteral("SELECT Tel, End_Uni || ' - ' || concat_ws(' - ', Bai, Cid, UF) FROM TbUnidades WHERE Sgl_Uni = :u"));
    unidade.bind("u", s.Sgl_Uni).exec();
    const bool temUnidade = unidade.first();
    report::Report rpt;
    rpt.documentName = QStringLiteral("Informações sobre cursos");
    rpt.skipWhenEmpty = true;
    report::Band& cab = rpt.pageHeader(30);
    cab.text({0, 0, 120, 6}, QStringLiteral("INFORMAÇÕES SOBRE CURSOS")).bold();
    cab.text({120, 0, 70, 6}, s.Nom_Ope);
    cab.text({0, 7, 20, 5}, QStringLiteral("Período:"));
    cab.text({20, 7, 30, 5}, comPeriodo ? periodo : QString());
    cab.text({50, 7, 15, 5}, QStringLiteral("Nível:"));
    cab.text({65, 7, 70, 5}, nivelCurso);
    cab.text({135, 7, 15, 5}, QStringLiteral("Idioma:"));
    cab.text({150, 7, 40, 5}, idioma);
    cab.text({0, 14, 190, 5}, QStringLiteral("Tel.: ") + (temUnidade ? unidade.value(0).asString() : QString()) + QStringLiteral("  ")
                                  + (temUnidade ? unidade.value(1).asString() : QString()));
    // Given as a function because the page number is known only while the page is being rendered.
    cab.expr({150, 21, 40, 5}, [](const report::Context& ctx) { return QStringLiteral("Página: ") + QString::number(ctx.pageNumber()); });
    report::Band& d = rpt.detail(6);
    // A cell runs on to the margin where its row leaves the cells after it empty (a heading, a plan's value with its
    // note); otherwise it keeps to its column, clear of the next.
    const double larguras[] = {50, 30, 30, 30, 30, 20};
    // For the last column the loop has nothing to check and the result is true, so that cell
    // always takes the run-on form, which there is 190 - 170 = 20 wide.
    const auto restoVazio = [](const report::Context& ctx, int i) {
        for (int j = i + 1; j < 6; ++j)
            if (!ctx.field(QStringLiteral("C%1").arg(j)).toString().isEmpty())
                return false;
        return true;
    };
    double x = 0;
    for (int i = 0; i < 6; ++i) {
        const QString campo = QStringLiteral("C%1").arg(i);
        // Captures i by value, because these conditions run during render, after the loop variable
        // is gone.
        const auto mostra = [i](const report::Context& ctx) {
            return i == 0 || ctx.field(QStringLiteral("Tipo")).toString() != QLatin1String("H");
        };
        // Each column is placed twice with opposite conditions, so at most one of the two prints
        // for a row. This one is 1 narrower than its column to leave a gap before the next.
        d.field({x, 0, larguras[i] - 1, 5}, campo).showIf([mostra, restoVazio, i](const report::Context& ctx) {
            return mostra(ctx) && !restoVazio(ctx, i);
        });
        d.field({x, 0, 190 - x, 5}, campo).showIf([mostra, restoVazio, i](const report::Context& ctx) {
            return mostra(ctx) && restoVazio(ctx, i);
        });
        x += larguras[i];
    }
    report::RowsSource fonte({"Tipo", "C0", "C1", "C2", "C3", "C4", "C5"}, linhas);
    return rpt.render(fonte);
}
