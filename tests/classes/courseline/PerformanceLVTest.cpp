/*
 * Drives the performance register of the course line through its widgets and checks the outcome
 * both on screen and in the database. Most tests set lesson marks by SQL, open the form for a
 * student and read the button states, labels and grid; the dialogs are answered by handlers or
 * built directly. The marks typed in the dialog end in TbLicMatLV, from where the form loads its
 * list again, so a change made by SQL behind an open form needs CarregaLicoes() before it can be
 * checked. The last test builds the report's page model from the labels and lessons of the form.
 */
#include "classes/courseline/TFrmCadPerfLV.h"
#include "classes/courseline/TFrmDigNotaLV.h"
#include "classes/courseline/TFrmImPerfLV.h"
#include "classes/courseline/TFrmInfPerfLV.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The performance register, its two dialogs and its report, on a teacher's own connection: ANA (1) and BETO
// (2) enrolled in LV1 (4 lessons, pass mark 70) with personalised evaluation.
class PerformanceLVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        matriculaLV(1, 1);
        matriculaLV(2, 1);
        // Has no WHERE on purpose: both enrolments must already exist to receive the type "P" and
        // a deadline 30 days ahead.
        sql("UPDATE TbMatricula SET sFlgAvlLV = 'P', dDatMaxLV = current_date + 30");
        entraComo(criaUsuario("CPLVTELA", "SENHA12", {"MitOpeCPLV"}));
        App::instance().session().sNumPerLV = "9999/9";
    }

    std::unique_ptr<TFrmCadPerfLV> abre(int codAlu)
    {
        return std::unique_ptr<TFrmCadPerfLV>(TFrmCadPerfLV::CreateAluno(nullptr, {}, 1, 50, codAlu));
    }
    // Lessons count from 1 and grid rows from 0, so lesson 3 is row 2.
    static void vaiPara(TFrmCadPerfLV& f, int iNumLic) { f.GrdLicoes->setCurrentCell(iNumLic - 1, 0); }
    // The five buttons of the rule, in order FI, LANÇAR NOTAS, CERTIFICADO, IMPRIMIR, LIBERAR ("1" on).
    static QString botoes(const TFrmCadPerfLV& f)
    {
        QString s;
        for (const QPushButton* b : {f.BtnFI, f.BtnLancarNotas, f.BtnCertificado, f.BtnImprimir, f.BtnLiberar})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
    // A cell of the marks dialog typed and left for the next row.
    static void digita(TFrmDigNotaLV& d, int linha, const QString& texto)
    {
        // A cell is checked when the current cell leaves it, so the row is made current first and
        // left afterwards. Row 6 is the last and moves to row 0 instead. After a refusal the
        // dialog returns to the row that was typed.
        d.StgNotas->setCurrentCell(linha, 1);
        d.StgNotas->item(linha, 1)->setText(texto);
        d.StgNotas->setCurrentCell(linha == 6 ? 0 : linha + 1, 1);
    }
    static bool editavel(const TFrmDigNotaLV& d, int linha)
    {
        return d.StgNotas->item(linha, 1)->flags().testFlag(Qt::ItemIsEditable);
    }
    // A lesson with nothing but its number, as if no mark had been entered yet.
    static lirvane::LicaoLV licao(int iNumLic) { return lirvane::LicaoLV{iNumLic, {}, {}, {}, {}, {}, {}}; }
    static lirvane::ChaveLV chave(int codAlu) { return {"9999/9", 50, 1, codAlu}; }
};

TEST_F(PerformanceLVTest, TheButtonRuleAlongTheLessons)
{
    // The mark 80 reaches the pass mark of 70, so lessons 1 and 2 count as approved and lesson 3
    // becomes the current one.
    sql("UPDATE TbLicMatLV SET nNotFin = 80 WHERE Cod_Alu = 1 AND iNumLic <= 2");
    auto f = abre(1);
    EXPECT_EQ(f->EdtNomAlu->text(), "ANA SOUZA");
    EXPECT_EQ(f->CbxNivel->currentText(), "LV1");
    EXPECT_EQ(f->LblTipoAval->text(), "Avaliação Personalizada");
    EXPECT_EQ(f->Licoes().LicaoAtual, 3);
    vaiPara(*f, 1);
    EXPECT_EQ(botoes(*f), "11010");  // approved; no final average yet
    vaiPara(*f, 3);
    EXPECT_EQ(botoes(*f), "11011");  // after an approved lesson: marks or release
    vaiPara(*f, 4);
    EXPECT_EQ(botoes(*f), "10010");  // the previous one untouched

    vaiPara(*f, 3);
    // The same call releases a lesson or takes the release back, depending on its present
    // situation. The first call stores "L" and turns the button's caption into the cancelling one;
    // the second, further down, clears the situation again.
    f->LiberaLicao();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma liberação da Lição?"});
    EXPECT_EQ(situacoes(1, 1), "A A L -");
    // The list is loaded again after the write, and the selection must stay on lesson 3.
    EXPECT_EQ(f->GrdLicoes->currentRow(), 2);
    EXPECT_EQ(f->BtnLiberar->text(), "CANCELAR LI&BERAÇÃO");
    // A released lesson takes no marks, but its release can be cancelled.
    EXPECT_EQ(botoes(*f), "10011");
    vaiPara(*f, 4);
    // With lesson 3 released, lesson 4 is no longer blocked by an untouched predecessor and takes
    // marks or a release itself.
    EXPECT_EQ(botoes(*f), "11011");
    vaiPara(*f, 3);
    f->LiberaLicao();
    EXPECT_EQ(situacoes(1, 1), "A A - -");

    // An untouched lesson after a failed one takes neither marks nor a release.
    sql("UPDATE TbLicMatLV SET nNotFin = 50 WHERE Cod_Alu = 1 AND iNumLic = 2");
    // Loads the changed mark and selects lesson 3, whose predecessor has now failed with 50.
    f->CarregaLicoes(3);
    EXPECT_EQ(f->GrdLicoes->item(1, 10)->text(), "Reprovado");
    EXPECT_EQ(f->GrdLicoes->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(botoes(*f), "10010");

    // Every lesson with a situation: the final average and the certificate.
    sql("UPDATE TbLicMatLV SET nNotFin = 90 WHERE Cod_Alu = 1 AND iNumLic >= 2");
    f->CarregaLicoes(1);
    // Zero means that no lesson is left to do.
    EXPECT_EQ(f->Licoes().LicaoAtual, 0);
    // (80 + 90 + 90 + 90) / 4 = 87,50, which is above the pass mark of 70.
    EXPECT_EQ(f->EdtMediaFinal->text(), "87,50");
    EXPECT_EQ(f->LblSituacao->text(), "Aprovado");
    EXPECT_EQ(botoes(*f), "11110");
}

TEST_F(PerformanceLVTest, TheCurrentLessonOfTheList)
{
    // Without any mark the first lesson is the current one.
    EXPECT_EQ(lirvane::QryConsCadPerfLV(App::instance().DtbRADEZE(), chave(1)).LicaoAtual, 1);
    sql("UPDATE TbLicMatLV SET nNotBP = 80 WHERE Cod_Alu = 1 AND iNumLic = 2");
    sql("UPDATE TbLicMatLV SET sFlgLC = 'S' WHERE Cod_Alu = 1 AND iNumLic = 4");
    const lirvane::ListaLicoesLV lista = lirvane::QryConsCadPerfLV(App::instance().DtbRADEZE(), chave(1));
    // Lessons 2 and 4 have both been started, and the later one wins although lessons 1 and 3 are
    // still untouched.
    EXPECT_EQ(lista.LicaoAtual, 4);
    EXPECT_EQ(lista.licoes.at(2).Fazendo, "N");
    EXPECT_EQ(lista.licoes.at(3).NotaLC(), "OK");
    // Lesson 1 has no predecessor, and the list gives "1" for it.
    EXPECT_EQ(lista.licoes.at(0).SitLicAnt, "1");
    // Once every lesson has a situation, here a release, there is no current lesson, even though
    // some carry partial marks.
    sql("UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Cod_Alu = 1");
    EXPECT_EQ(lirvane::QryConsCadPerfLV(App::instance().DtbRADEZE(), chave(1)).LicaoAtual, 0);
}

TEST_F(PerformanceLVTest, AnEnrolmentWithoutTypeKeepsOnlyFIUntilOneIsRecorded)
{
    sql("UPDATE TbMatricula SET sFlgAvlLV = NULL, dDatMaxLV = current_date WHERE Cod_Alu = 1");
    auto f = abre(1);
    EXPECT_EQ(f->LblTipoAval->text(), "Tipo de Avaliação não informada");
    // The form is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the label would appear along with its form.
    EXPECT_TRUE(f->LblVencido->isVisibleTo(f.get()));  // a deadline of today is past during the day
    EXPECT_EQ(botoes(*f), "10000");
    EXPECT_TRUE(f->BtnAlterar->isEnabled());

    const QString amanha = QDate::currentDate().addDays(1).toString("dd/MM/yyyy");
    // The handler is set before Alterar() because the dialog is answered while that call is
    // running. The cast to a reference throws if some other dialog turns up.
    prompts.onDialog([&](QDialog& d) {
        auto& inf = dynamic_cast<TFrmInfPerfLV&>(d);
        inf.show();
        EXPECT_EQ(inf.EdtNivel->text(), "LV1");
        // An enrolment without a type opens with this choice already made, so the test has to pick
        // the other one to see a change stored.
        EXPECT_TRUE(inf.RbtInformatizada->isChecked());
        inf.RbtPersonalizada->setChecked(true);
        inf.EdtPrazo->setText(amanha);
        inf.BtnGravar->click();
        return inf.result();
    });
    f->Alterar();
    // The register must show the new type and deadline without being opened again, as the next
    // checks require.
    EXPECT_EQ(linhas("SELECT sFlgAvlLV, dDatMaxLV::date = current_date + 1 FROM TbMatricula WHERE Cod_Alu = 1"), "P true");
    EXPECT_EQ(f->LblTipoAval->text(), "Avaliação Personalizada");
    EXPECT_FALSE(f->LblVencido->isVisibleTo(f.get()));
    EXPECT_EQ(botoes(*f), "11011");  // lesson 1, untouched
}

TEST_F(PerformanceLVTest, TheEvaluationDialog)
{
    sql("UPDATE TbMatricula SET sFlgAvlLV = NULL, dDatMaxLV = NULL WHERE Cod_Alu = 1");
    // Builds the dialog without the register: the mode and the enrolment's key are handed over as
    // properties, and they are set before show().
    const auto abreInf = [] {
        auto d = std::make_unique<TFrmInfPerfLV>();
        d->setProperty("Modo", QStringLiteral("MA"));
        d->setProperty("SiglaNivel", QStringLiteral("LV1"));
        d->setProperty("CodAluno", 1);
        d->setProperty("CodCurso", 50);
        d->setProperty("NumNivel", 1);
        d->show();
        return d;
    };
    // A deadline before today is refused and GRAVAR waits for one.
    auto d = abreInf();
    EXPECT_FALSE(d->BtnGravar->isEnabled());
    // Yesterday is the nearest date that must be refused; the block on refused writes below uses
    // today, the earliest one accepted.
    d->EdtPrazo->setText(QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
    d->BtnGravar->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Data não pode ser inferior à data atual."});
    EXPECT_TRUE(d->isVisible());
    // Closing without a type stores "I".
    d->BtnCancelar->click();
    // Cancelling still writes, because the enrolment had no type: "I" is stored, the deadline
    // stays null, and Gravou tells the caller that something changed.
    EXPECT_EQ(linhas("SELECT sFlgAvlLV, dDatMaxLV FROM TbMatricula WHERE Cod_Alu = 1"), "I -");
    EXPECT_TRUE(d->property("Gravou").toBool());
    // A stored deadline already past is shown and kept when the dialog is cancelled.
    sql("UPDATE TbMatricula SET sFlgAvlLV = NULL, dDatMaxLV = current_date - 10 WHERE Cod_Alu = 1");
    d = abreInf();
    // The ban on past dates applies to saving, not to showing what is stored.
    EXPECT_EQ(d->EdtPrazo->text(), QDate::currentDate().addDays(-10).toString("dd/MM/yyyy"));
    d->BtnCancelar->click();
    EXPECT_EQ(linhas("SELECT sFlgAvlLV, dDatMaxLV::date = current_date - 10 FROM TbMatricula WHERE Cod_Alu = 1"), "I true");

    // A refused write is shown; the dialog stays open and nothing counts as saved.
    sql("CREATE FUNCTION dbo.TgRecusaTeste() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'Gravação recusada.'; END$$");
    // From here on each update of an enrolment row fails with the text of the function above.
    sql("CREATE TRIGGER TgRecusaTeste BEFORE UPDATE ON dbo.TbMatricula FOR EACH ROW EXECUTE FUNCTION dbo.TgRecusaTeste()");
    prompts.clear();
    d = abreInf();
    // The type is "I" since the previous cancellation, so a stored "P" at the end would mean that
    // the refused write had gone through.
    EXPECT_TRUE(d->RbtInformatizada->isChecked());
    d->RbtPersonalizada->setChecked(true);
    // Today passes the dialog's own date check, which leaves the database's refusal as the only
    // message to expect.
    d->EdtPrazo->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    d->BtnGravar->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Gravação recusada."});
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->property("Gravou").toBool());
    EXPECT_EQ(linhas("SELECT sFlgAvlLV FROM TbMatricula WHERE Cod_Alu = 1"), "I");
}

TEST_F(PerformanceLVTest, TheMarksDialogChecksEachCell)
{
    // Gives the dialog stored values to protect: refusals and the question about a lower mark both
    // fall back on them.
    sql("UPDATE TbLicMatLV SET nNotFin = 90, nNotBP = 80, sFlgEX = 'S', sFlgLC = 'S' WHERE Cod_Alu = 1 AND iNumLic = 1");
    // The lesson is read by the query that loads the register's list, so the dialog starts from
    // real data and not from a hand-made record.
    const lirvane::LicaoLV l1 = lirvane::QryConsCadPerfLV(App::instance().DtbRADEZE(), chave(1)).licoes.at(0);
    TFrmDigNotaLV d(chave(1), "P", l1);
    EXPECT_EQ(d.StgNotas->item(0, 1)->text(), "80,00");
    EXPECT_EQ(d.StgNotas->item(4, 1)->text(), "OK");
    struct Caso {
        int linha;
        const char* texto;
        const char* mensagem;
    };
    // Row 1 is held to the pass mark of 70, while the final mark in row 6 is only held to the
    // range from 0 to 100. Rows 4 and 5 take nothing but "OK": a number and a word are refused
    // with different messages, and an "OK" already stored cannot be emptied.
    const Caso recusas[] = {{1, "65", "Nota não pode ser inferior a 70,00"},
                            {5, "5", "Nota só pode receber o valor 'OK'."},
                            {6, "101", "Nota não pode ser superior a 100,00."},
                            {6, "-1", "Nota não pode ser menor que 0,00."},
                            {4, "", "Nota deve ser igual a nota atual."},
                            {4, "bom", "Nota inválida."},
                            {2, "abc", "Nota inválida."}};
    // After each refusal three things must hold: exactly one message, the former text back in the
    // cell, and the same row current again so that the user can correct it.
    for (const Caso& c : recusas) {
        prompts.clear();
        const QString antes = d.StgNotas->item(c.linha, 1)->text();
        digita(d, c.linha, c.texto);
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.linha << " " << c.texto;
        EXPECT_EQ(d.StgNotas->item(c.linha, 1)->text(), antes);
        EXPECT_EQ(d.StgNotas->currentRow(), c.linha);
    }
    // Refused entries must not mark the dialog as changed.
    EXPECT_FALSE(d.Modificado);
    // Lowering the final mark asks first; No puts the stored mark back.
    prompts.clear();
    // The answer has to be set before typing, since the question comes up while the cell is being
    // left. The mark 80 is above the pass mark, so it is the drop from 90 that causes the
    // question.
    prompts.answer(ui::Answer::No);
    digita(d, 6, "80");
    EXPECT_EQ(prompts.texts(), QStringList{"A nota digitada (80) é inferior a anterior (90,00). Deseja alterar assim mesmo?"});
    EXPECT_EQ(d.StgNotas->item(6, 1)->text(), "90,00");
    // A final mark below the pass mark is a mark; a seventh character is never typed.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    digita(d, 6, "65,5");
    EXPECT_TRUE(d.Modificado);
    // Asks the column's delegate for an editor directly, without starting an edit. Six characters
    // are just enough for "100,00". The editor has no parent, so the test deletes it.
    auto* editor = d.StgNotas->itemDelegateForColumn(1)->createEditor(nullptr, {}, {});
    EXPECT_EQ(dynamic_cast<QLineEdit*>(editor)->maxLength(), 6);
    delete editor;
    d.BtnGravar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Only the final mark and the situation differ from the stored row: 65,5 is saved as 65.5 and,
    // being below 70, makes the lesson "R". The others keep their values, the null one included.
    EXPECT_EQ(linhas("SELECT nNotBP, sFlgEX, nNotEX, sFlgLC, nNotFin, sFlgSit FROM TbLicMatLV WHERE Cod_Alu = 1 "
                     "AND iNumLic = 1"),
              "80 S - S 65.5 R");
}

TEST_F(PerformanceLVTest, WhichMarksCanBeTyped)
{
    // With type "I" only the two "OK" rows are open; the marks checked here, the final one among
    // them, are closed to typing.
    TFrmDigNotaLV informatizada(chave(1), "I", licao(1));
    EXPECT_FALSE(editavel(informatizada, 0));
    EXPECT_FALSE(editavel(informatizada, 3));
    EXPECT_TRUE(editavel(informatizada, 4));
    EXPECT_TRUE(editavel(informatizada, 5));
    EXPECT_FALSE(editavel(informatizada, 6));
    TFrmDigNotaLV personalizada(chave(1), "P", licao(1));
    EXPECT_TRUE(editavel(personalizada, 0));
    // The final mark opens only when rows 0, 4 and 5 are all filled, which is why it is checked
    // before and after the last of them. Rows 1 to 3 stay empty, so they are not required. A
    // lower-case "ok" is accepted too.
    digita(personalizada, 0, "75");
    digita(personalizada, 4, "ok");
    EXPECT_FALSE(editavel(personalizada, 6));
    digita(personalizada, 5, "OK");
    EXPECT_TRUE(editavel(personalizada, 6));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(PerformanceLVTest, TwoRegistersWriteOnlyTheirOwnStudents)
{
    // Both registers stay open together, and the one opened last is used first. If the forms
    // shared the current student or lesson, the marks of one would land on the other.
    auto ana = abre(1);
    auto beto = abre(2);
    // Row 6 is typed last because it stays closed until the other three are filled. The references
    // captured here remain valid, as the dialog runs inside LancaNotas(), before lanca returns.
    const auto lanca = [&](TFrmCadPerfLV& f, const QString& bp, const QString& fin) {
        prompts.onDialog([&](QDialog& d) {
            auto& n = dynamic_cast<TFrmDigNotaLV&>(d);
            digita(n, 0, bp);
            digita(n, 4, "OK");
            digita(n, 5, "OK");
            digita(n, 6, fin);
            n.BtnGravar->click();
            return n.result();
        });
        f.LancaNotas();
    };
    vaiPara(*beto, 1);
    vaiPara(*ana, 1);
    lanca(*beto, "71", "50");
    lanca(*ana, "88", "99");
    // Exactly two lesson rows may carry marks, one for each student. The final mark 99 gives "A"
    // and 50 gives "R", since the pass mark is 70.
    EXPECT_EQ(linhas("SELECT Cod_Alu, iNumLic, nNotBP, nNotFin, sFlgSit FROM TbLicMatLV WHERE nNotBP IS NOT NULL "
                     "ORDER BY Cod_Alu"),
              "1 1 88 99 A | 2 1 71 50 R");
    EXPECT_EQ(ana->GrdLicoes->item(0, 10)->text(), "Aprovado");
    EXPECT_EQ(beto->GrdLicoes->item(0, 10)->text(), "Reprovado");
    EXPECT_EQ(beto->GrdLicoes->currentRow(), 0);
}

TEST_F(PerformanceLVTest, TheReport)
{
    // All four lessons get 50, so the average is 50,00 as well and the student fails.
    sql("UPDATE TbLicMatLV SET nNotFin = 50, dDatIni = '2026-03-02', dDatFim = '2026-03-09' WHERE Cod_Alu = 1");
    auto f = abre(1);
    // The labels are filled by position, so their order must follow the fields of Rotulos; the
    // ninth is left empty here.
    TFrmImPerfLV::Rotulos r{f->EdtCodAlu->text(), f->EdtNomAlu->text(), f->EdtTelefone->text(), f->EdtEmail->text(),
                            f->CbxNivel->currentText(), f->EdtDatMat->text(), f->LblTipoAval->text(),
                            f->EdtPrazo->text(), {}, f->EdtMediaFinal->text(), f->LblSituacao->text()};
    // The page model is checked directly, so no printer or preview is needed.
    const report::PageModel m = TFrmImPerfLV::Gera(r, f->Licoes().licoes);
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList textos = m.pages.at(0).texts();
    EXPECT_TRUE(textos.contains("Nome do Aluno : ANA SOUZA"));
    EXPECT_TRUE(textos.contains("Telefone : 1111-1111"));
    const report::Item* media = m.pages.at(0).find("Média Final: 50,00  Reprovado");
    // Stops the test when the line is not found, because the next check reads through the pointer.
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->color, QColor(Qt::red));
    // count() compares whole texts, so the line with the final average is not included: the four
    // hits are the four lessons.
    EXPECT_EQ(textos.count("Reprovado"), 4);
    EXPECT_TRUE(textos.contains("09/03/2026"));
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
}
