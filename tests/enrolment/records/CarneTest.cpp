// The payment booklet's page model: three coupons to a page, none for paid, exempt or 0,00 instalments, the
// late-payment sentence, the package remark and the course line's caption.
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "enrolment/records/TFrmImpCarne.h"
#include "enrolment/changes/GuiaTransferencia.h"
#include "enrolment/records/TFrmImpFF.h"
#include "enrolment/records/TFrmPImCarne.h"
#include "tests/support/PaginaLegivel.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "tests/enrolment/BolsasServidorFixture.h"

namespace {

// Three enrolments of four instalments each in one class, arranged so that paid, exempt, fully
// discounted and partly discounted instalments all occur side by side; each test then changes
// single rows of this base to reach its own case.
class CarneTest : public BolsasServidorTest {
protected:
    void SetUp() override
    {
        // The base class runs first because several statements below are UPDATEs, and an UPDATE
        // that finds no parameter or period row changes nothing and raises no error.
        BolsasServidorTest::SetUp();
        // Cod_BxaIse is the settlement code the program takes as exempt. It has to equal the
        // Cod_Bxa given below to instalment 2 of student 1, or that row would no longer stand for
        // an exemption.
        App::instance().session().Cod_BxaIse = 7;
        App::instance().session().Sgl_Uni = "CTR";
        App::instance().session().Nom_Ope = "UNIDADE CENTRO";
        sql("UPDATE TbParametros SET sMsgCne1 = 'PAGUE EM DIA', sMsgCne2 = 'OBRIGADO'");
        // These values feed the late-payment sentence: a fine of 2, interest of 1 and 30 days come
        // out as "multa de 2,00% e mora de 1,00% a cada 30 dia(s) de atraso".
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Per_JurMor = 1, Num_DiaAtr = 30");
        matricula(1, 1, 2, "MP", 4);
        matricula(2, 1, 2, "MP", 4);
        matricula(3, 1, 2, "MP", 4);
        // Due dates count from the database's current_date, so the open instalments lie ten days
        // ahead on whatever day the tests run.
        sql("UPDATE TbFF SET Dat_Ven = current_date + 10 WHERE Num_Par > 1");
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Pgt = 250 WHERE Num_Par = 1");
        sql("UPDATE TbFF SET Cod_Bxa = 7 WHERE Cod_Alu = 1 AND Num_Par = 2");
        // A discount of 100 % brings each instalment of student 2 to 0,00, which leaves him
        // without a coupon.
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) VALUES ('2026/1', 1, 1, 2, 2, 1, 100)");
        // Student 3 pays 10 % less: 250,00 becomes 225,00, so his amounts can be told from the
        // full price of student 1.
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) VALUES ('2026/1', 1, 1, 2, 3, 1, 10)");
        // Of the three students just number 3 is in a package, so the package remark belongs on
        // his coupons and on none of student 1's.
        sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri) "
            "VALUES (1, '2026/1', 1, 1, 2, 3, 1, '2026-01-01', 4, now())");
    }
};

}  // namespace

// Twelve instalments shrink to five coupons: two of student 1, none of student 2, three of student
// 3. At three to a page that makes a full page and one of two, and student 3's coupons run on
// behind student 1's without a page break.
TEST_F(CarneTest, CouponsOnlyForWhatIsStillToPayThreeToAPage)
{
    // An instalment without a due date must read "Na Matrícula" in place of a date; this one lands
    // as the third coupon of the first page.
    sql("UPDATE TbFF SET Dat_Ven = NULL WHERE Cod_Alu = 3 AND Num_Par = 2");
    // The filter takes period, student, course, level and class in that order; a null QVariant
    // leaves its field open, here the student, so the whole class is issued.
    const report::PageModel m = TFrmImpCarne({"2026/1", QVariant(), 1, 1, 2}).Renderiza();
    ASSERT_EQ(m.pages.size(), 2);
    // One joined string per page, so that the comparison below checks the page split and the order
    // of the coupons as well as which ones exist.
    QStringList cupons;
    for (const report::Page& p : m.pages) {
        QStringList parcelas;
        for (const QString& t : p.texts())
            if (t.startsWith("Parcela : "))
                parcelas << t;
        cupons << parcelas.join(',');
    }
    // Student 1: paid 1, exempt 2; student 2: everything free; student 3: 2 to 4 at 10 %.
    EXPECT_EQ(cupons, QStringList({"Parcela : 3/4,Parcela : 4/4,Parcela : 2/4", "Parcela : 3/4,Parcela : 4/4"}));
    // contains() and count() on a QStringList compare whole items, so each expected text must be a
    // complete printed line, not a part of one.
    const QStringList primeira = m.pages.first().texts();
    EXPECT_TRUE(primeira.contains("Valor a pagar : R$ 250,00"));
    EXPECT_TRUE(primeira.contains("Valor a pagar : R$ 225,00"));
    // The expected date is read from the database because SetUp wrote it with the database's
    // current_date, which can differ from the date of the machine running the test.
    const QString vencimento = QDate::fromString(um("SELECT (current_date + 10)::text"), Qt::ISODate).toString("dd/MM/yyyy");
    // Two dated coupons, both of student 1; the third on this page is the one whose due date was
    // set to NULL.
    EXPECT_EQ(primeira.count("Data de vencimento : " + vencimento), 2);
    EXPECT_EQ(primeira.count(QStringLiteral("Data de vencimento : Na Matrícula")), 1);
    EXPECT_TRUE(primeira.contains("Inclui desconto promocional de 10,00 %"));
    EXPECT_TRUE(primeira.contains("Após o vencimento, há incidência de multa de 2,00% e mora de 1,00% a cada 30 dia(s) de atraso."));
    EXPECT_TRUE(primeira.contains("PAGUE EM DIA"));
    EXPECT_TRUE(primeira.contains("Obs.: Esta matrícula faz parte de um pacote de matrículas."));
    // Exactly one remark on this page, since just its third coupon is student 3's.
    EXPECT_EQ(primeira.count("Obs.: Esta matrícula faz parte de um pacote de matrículas."), 1);
    // The period is stored as "2026/1" and printed the other way round.
    EXPECT_TRUE(primeira.contains("Período : 1/2026"));
    // Keeps the first rectangle in drawing order, which is taken as the box of the first coupon; a
    // rectangle drawn ahead of it would make the width and logo checks measure the wrong item.
    const report::Item* caixa = nullptr;
    for (const report::Item& i : m.pages.first().items)
        if (i.kind == report::ItemKind::Rect && !caixa)
            caixa = &i;
    ASSERT_NE(caixa, nullptr);
    EXPECT_NEAR(caixa->rect.width(), 195.8, 0.01);
    // Each coupon carries the branch's logo in its box, beside the branch's lines.
    QList<const report::Item*> logos;
    for (const report::Item& i : m.pages.first().items)
        if (i.kind == report::ItemKind::Image && i.image && !i.image->isNull())
            logos << &i;
    // Asserted, not expected, because first() on an empty list is not allowed in the lines that
    // follow.
    ASSERT_EQ(logos.size(), 3);
    EXPECT_TRUE(caixa->rect.contains(logos.first()->rect));
    EXPECT_LE(logos.first()->rect.right(), m.pages.first().find("Unidade PELX : UNIDADE CENTRO")->rect.left());
}

// The sentence is built from the parts that are not zero, and with neither fine nor interest it is
// empty; the days appear just with the interest.
TEST_F(CarneTest, TheLateSentencesAndTheCourseLinesCaption)
{
    EXPECT_EQ(TFrmImCmpPre::TextoMulta(2, 0, 30), "Após o vencimento, há incidência de multa de 2,00%.");
    EXPECT_EQ(TFrmImCmpPre::TextoMulta(0, 1, 30), "Após o vencimento, há incidência de mora de 1,00% a cada 30 dia(s) de atraso.");
    EXPECT_EQ(TFrmImCmpPre::TextoMulta(0, 0, 30), "");
    // Course 7 in period 9999/9 gets a group for the branch and a price before student 4 is
    // enrolled there.
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 9, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES ('9999/9', 1, 7, 1, '2000-01-01', 900)");
    matricula(4, 7, 1, "MP", 2, "9999/9");
    sql("UPDATE TbFF SET Dat_Ven = current_date + 10 WHERE Cod_Alu = 4");
    // Here the student is given and course, level and class stay open. His two instalments fit on
    // one page.
    const report::PageModel m = TFrmImpCarne({"9999/9", 4, QVariant(), QVariant(), QVariant()}).Renderiza();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages.first().texts().contains("Curso : LIRVANE"));
    EXPECT_TRUE(m.pages.first().texts().contains("Nível : LV1"));
}

// The issue form from the financial record: one student's booklet, the messages kept in the branch's row for
// the next issue; a class's booklet opens the printer set-up, then its preview.
TEST_F(CarneTest, TheFormKeepsTheMessagesAndIssuesTheStudentsBooklet)
{
    // Paired with liberaModulos() at the end of the test; the forms are used between the two
    // calls.
    App::instance().criaModulos();
    int dialogos = 0;
    QStringList janelas;
    // Every dialog opened from here on is counted, noted by class name and dismissed, so no window
    // waits for a user.
    prompts.onDialog([&](QDialog& d) {
        ++dialogos;
        janelas << d.metaObject()->className();
        return int(QDialog::Rejected);
    });
    {
        // Set before show(): with these properties the form offers and selects the student's
        // booklet, while the second form below gets none of them and has RbtAluno disabled.
        TFrmPImCarne f;
        f.setProperty("CodAluno", 3);
        f.setProperty("NomAluno", "ALUNO 3");
        f.setProperty("Periodo", "2026/1");
        f.show();
        EXPECT_TRUE(f.RbtAluno->isChecked());
        EXPECT_EQ(f.EdtMsg1->text(), "PAGUE EM DIA");
        const TFrmImpCarne::Filtro filtro = f.Filtro();
        EXPECT_EQ(filtro.CodAlu.toInt(), 3);
        EXPECT_EQ(filtro.NumPer, "2026/1");
        // Just the first message is changed; the second must still be "OBRIGADO" when the row is
        // read back.
        f.EdtMsg1->setText("NOVA MENSAGEM");
        f.BtnCarnet->click();
        // The form closes as accepted even though the one dialog it opened was rejected.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(um("SELECT sMsgCne1 || '|' || sMsgCne2 FROM TbParametros"), "NOVA MENSAGEM|OBRIGADO");
    // A fresh form reads the saved row, which shows that the message outlives the form that wrote
    // it.
    TFrmPImCarne outra;
    outra.show();
    EXPECT_FALSE(outra.RbtAluno->isEnabled());
    EXPECT_TRUE(outra.RbtTurma->isChecked());
    EXPECT_EQ(outra.EdtMsg1->text(), "NOVA MENSAGEM");
    // Drops the dialog noted for the first form, so that the list below holds just the class's
    // issue.
    janelas.clear();
    prompts.onDialog([&](QDialog& d) {
        janelas << d.metaObject()->className();
        return int(QDialog::Accepted);
    });
    outra.RbtPeriodo->click();
    outra.RdbCurReg->click();
    outra.CbxPeriodo->setCurrentText("1/2026");
    outra.BtnCarnet->click();
    // Accepting the printer set-up is what lets the preview follow.
    EXPECT_EQ(janelas, QStringList({"QPrintDialog", "QPrintPreviewDialog"}));
    App::instance().liberaModulos();
}

// The record report: the student's instalments, paid and open, under their class, landscape; amounts and
// percentages as everywhere ("1.594,00", "0,00 %"), never in the database's dot form.
TEST_F(CarneTest, TheRecordReportListsTheStudentsInstalments)
{
    // An amount above a thousand is needed to see the thousands point: 1594 must print as
    // "1.594,00".
    sql("UPDATE TbFF SET Vlr_Pgt = 1594 WHERE Cod_Alu = 1 AND Num_Par = 1");
    const report::PageModel m = TFrmImpFF::Renderiza("FF", "2026/1", 1);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    const QStringList t = m.pages.first().texts();
    EXPECT_TRUE(t.contains("FICHA FINANCEIRA"));
    EXPECT_TRUE(t.contains("Aluno : 1 - ALUNO 1"));
    EXPECT_TRUE(t.contains("Turma : ABC1.2"));
    EXPECT_TRUE(t.contains(QStringLiteral("Data da Devolução")));
    // The pattern is anchored at both ends, so just the instalment column matches; paid and exempt
    // instalments are listed too, in number order.
    EXPECT_EQ(t.filter(QRegularExpression("^\\d/4$")), QStringList({"1/4", "2/4", "3/4", "4/4"}));
    EXPECT_TRUE(t.contains("ISENTO"));
    EXPECT_TRUE(t.contains("1.594,00"));
    // Looks for a point followed by exactly two digits at the end or before " %". "250.00" would
    // be caught; "1.594,00" is not, because three digits follow its point.
    EXPECT_EQ(t.filter(QRegularExpression("\\d\\.\\d\\d($| %)")), QStringList());
    const QStringList percentuais = t.filter("%");
    // Without this check the next one would pass on a report with no percentage at all, an empty
    // list being equal to itself.
    EXPECT_FALSE(percentuais.isEmpty());
    EXPECT_EQ(percentuais.filter(QRegularExpression("^\\d+,\\d\\d %$")), percentuais);
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
}

// The transfer guide's page set: the guide page, then only the reports with rows, FI and HE when asked, each whole
// and apart from its neighbours on paper.
TEST_F(CarneTest, TheTransferGuidesPageSet)
{
    App::instance().criaModulos();
    const auto nomes = [](const QList<report::PageModel>& ms) {
        QStringList r;
        for (const report::PageModel& m : ms)
            r << m.documentName;
        return r;
    };
    // The last field is the student, changed to 3 further down; the second is the destination
    // branch, printed as "Para PELX : NOR".
    TDadosTROU d{"CTR", "NOR", "CENTRO", "2026/1", 1, 1, 2, 1};
    const QList<report::PageModel> semNada = guia::Paginas(d, false, false);
    // Student 1 has neither a discount proof nor a chain, so the guide page and his financial
    // record are all there is.
    EXPECT_EQ(nomes(semNada), QStringList({QStringLiteral("Guia de Transferência de Unidade"), "Ficha Financeira"}));
    const QStringList guiaTexto = semNada.first().pages.first().texts();
    EXPECT_TRUE(guiaTexto.contains("Aluno : 1 - ALUNO 1"));
    EXPECT_TRUE(guiaTexto.contains("Turma : ABC1.2"));
    EXPECT_TRUE(guiaTexto.contains("Para PELX : NOR"));
    // A proof and a chain add their reports; FI when asked; a closed record leaves the FF out.
    d.CodAlu = 3;
    db::Connection& c = App::instance().DtbRADEZE();
    codUsu = QString::number(App::instance().session().Cod_Usu);
    // The call returns a text that is empty on success. It is asserted because the CPB report
    // expected below depends on the chain existing.
    ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
    // The FCB report comes from the 10 % row that SetUp gave student 3; FI comes from the first
    // flag.
    EXPECT_EQ(nomes(guia::Paginas(d, true, false)),
              QStringList({QStringLiteral("Guia de Transferência de Unidade"), "FI - Ficha Individual do Aluno", "Ficha Financeira",
                           QStringLiteral("FCB - Ficha de Comprovação de Bolsa"), "CPB - Cadeia de Parentes Bolsistas"}));
    // A debit and an exemption add the period registers' reports at the end.
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/1', 3, 1, 1, now(), 40, 'D', 'TAXA', 1)");
    sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
        "VALUES ('2026/1', 3, 1, 1, 2, 4, 3, 'BOLSA')");
    // Without the FI flag the positions are guide 0, FF 1, FCB 2, CPB 3, debit 4 and exemption 5,
    // which the at() calls below rely on.
    const QList<report::PageModel> completo = guia::Paginas(d, false, false);
    EXPECT_EQ(nomes(completo).mid(1),
              QStringList({"Ficha Financeira", QStringLiteral("FCB - Ficha de Comprovação de Bolsa"), "CPB - Cadeia de Parentes Bolsistas",
                           QStringLiteral("Relatório de Débito/Crédito"), QStringLiteral("Relatório de Isenção de Parcela")}));
    EXPECT_TRUE(completo.at(4).pages.first().texts().contains("Justificativa: TAXA"));
    EXPECT_TRUE(completo.at(5).pages.first().texts().contains("Turma : ABC1.2"));
    for (const report::PageModel& m : completo)
        EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList()) << m.documentName.toStdString();
    // Printed to a file, the guide is one file holding every report, and the user is told where it went.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("guia.pdf");
    // The printer set-up is answered by pointing its printer at a PDF file. The cast to a
    // reference throws if any other kind of dialog turns up.
    prompts.onDialog([&](QDialog& dlg) {
        auto& impressora = dynamic_cast<QPrintDialog&>(dlg);
        impressora.printer()->setOutputFormat(QPrinter::PdfFormat);
        impressora.printer()->setOutputFileName(arquivo);
        return int(QDialog::Accepted);
    });
    // Clears earlier messages so that the one about the saved file must stand alone.
    prompts.clear();
    guia::Imprime(d, false, false, nullptr);
    // The expected page count is the sum over the reports rendered above with the same data and
    // flags.
    qsizetype paginas = 0;
    for (const report::PageModel& m : completo)
        paginas += m.pages.size();
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray dados = pdf.readAll();
    // Counts page objects in the raw PDF. The newline or blank after "/Page" keeps the "/Type
    // /Pages" tree node out of the count.
    EXPECT_EQ(dados.count("/Type /Page\n") + dados.count("/Type /Page "), paginas);
    EXPECT_EQ(prompts.texts(), QStringList{"Documento gravado em " + arquivo + "."});
    // Flg_FF 'F' marks the financial record as closed, and a closed record is left out of the set.
    sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 3");
    EXPECT_FALSE(nomes(guia::Paginas(d, false, false)).contains("Ficha Financeira"));
    // Destination "Q" is printed as FRANQUIA and not as a branch code.
    d.Destino = "Q";
    EXPECT_TRUE(guia::Paginas(d, false, false).first().pages.first().texts().contains("Para PELX : FRANQUIA"));
    App::instance().liberaModulos();
}

// A course-line enrolment: "CP-LV" asked prints its performance report after the guide page (none without
// lessons), the guide and the exemption report read "Nível".
TEST_F(CarneTest, TheCourseLineGuideCarriesThePerformanceReport)
{
    App::instance().criaModulos();
    // Lesson count and pass mark go in ahead of the enrolment. This test inserts no TbLicMatLV row
    // itself, yet marks such rows after enrolling, so keep the order of these statements.
    sql("UPDATE TbNiveis SET iQtdLicLV = 3, Not_Apr = 70 WHERE Cod_Cur = 7");
    // The 'P' is read back as "Avaliação Personalizada", and yesterday's dDatMaxLV makes the
    // suggested deadline end in "Vencido".
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Flg_DatVen, Via_HE, sFlgAvlLV, dDatMaxLV) VALUES ('9999/9', 7, 1, 1, 4, 'F', 'CTR', 'MP', 1, 'PA', 'N', 'P', "
        "current_date - 1)");
    // The same mark in every lesson makes the average 50 too, below the pass mark of 70, hence
    // "Reprovado".
    sql("UPDATE TbLicMatLV SET nNotFin = 50 WHERE Cod_Alu = 4");
    sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
        "VALUES ('9999/9', 4, 7, 1, 1, 1, 1, 'BOLSA')");
    const TDadosTROU d{"CTR", "NOR", "CENTRO", "9999/9", 7, 1, 1, 4};
    const QList<report::PageModel> guiaLV = guia::Paginas(d, false, true);
    QStringList nomes;
    for (const report::PageModel& m : guiaLV)
        nomes << m.documentName;
    // Asserted because the checks below reach into the list by position.
    ASSERT_EQ(nomes, QStringList({QStringLiteral("Guia de Transferência de Unidade"), "CADASTRO DE PERFORMANCE LIRVANE - CP-LV",
                                  "Ficha Financeira", QStringLiteral("Relatório de Isenção de Parcela")}));
    const QStringList guiaTexto = guiaLV.at(0).pages.first().texts();
    EXPECT_TRUE(guiaTexto.contains("Curso : LIRVANE"));
    EXPECT_TRUE(guiaTexto.contains(QStringLiteral("Nível : LV1")));
    const QStringList perf = guiaLV.at(1).pages.first().texts();
    for (const QString& rotulo : {QStringLiteral("Código : 4"), QStringLiteral("Nome do Aluno : ALUNO 4"),
                                  QStringLiteral("Nível : LV1"), QStringLiteral("Avaliação Personalizada")})
        EXPECT_TRUE(perf.contains(rotulo)) << rotulo.toStdString();
    // value(0) gives an empty string when no line matches, so a missing deadline fails the check
    // without an invalid access.
    EXPECT_TRUE(perf.filter(QStringLiteral("Prazo sugerido")).value(0).endsWith(" Vencido"));
    // The mark in the locale's format (the program enforces the comma).
    EXPECT_TRUE(perf.filter(QRegularExpression(QStringLiteral("^Média Final: 50[,.]00 +Reprovado$"))).size() == 1);
    EXPECT_TRUE(guiaLV.at(3).pages.first().texts().contains(QStringLiteral("Nível : LV1")));
    // With the lessons gone the performance report drops out although it is still asked for,
    // leaving guide, financial record and exemption report.
    sql("DELETE FROM TbLicMatLV WHERE Cod_Alu = 4");
    EXPECT_EQ(guia::Paginas(d, false, true).size(), 3);
    App::instance().liberaModulos();
}
