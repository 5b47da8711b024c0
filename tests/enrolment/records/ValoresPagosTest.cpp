// What a student paid per year and its declaration, and the printed individual record in its two modes.
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TFrmConVlrPag.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/records/TFrmImDecMld.h"
#include "enrolment/records/TFrmImpFI.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Covers the path from the individual record to the paid amounts and on to the declaration, with
// the printed record beside it. Student 1 has payments and a full address; student 2 has no
// payments, for the empty case.
class ValoresPagosTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        App::instance().criaModulos();
        // Differs on purpose from the 'UNIDADE NORTE' of the branch record, so the printed name
        // tells which of the two sources was used.
        App::instance().session().Nom_Ope = "UNIDADE CENTRO";
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, CGC, Ins_Est, Ins_Mun, End_Uni, Bai, Cid, UF, Nom_Ope) VALUES "
            "('NRT', 'ESCOLA NORTE LTDA', '11.222.333/0001-44', '123', '456', 'RUA A, 1', 'CENTRO', 'NITEROI', 'RJ', "
            "'UNIDADE NORTE')");
        // Flg_Res 'M' makes the mother the responsible party, so the declaration is addressed to
        // her and the record ticks MÃE. The value in sSnhAso is a marker that must never turn up
        // in the printed values.
        sql("UPDATE TbAlunos SET Flg_Res = 'M', Nom_Mae = 'MARIA MAE', End_Res = 'RUA B, 2', Bai_Res = 'ICARAI', "
            "Cid_Res = 'NITEROI', UF_Res = 'RJ', CEP_Res = '24000-000', Sgl_Uni = 'NRT', sSnhAso = 'SEGREDO-HASH', "
            "sIdnAso = 'ALU1' WHERE Cod_Alu = 1");
        // The year is taken from the period: both halves of 2025 add up to 100 + 50.5 = 150.50,
        // and 2026 has a single row of 1234.50.
        sql("INSERT INTO TbValorAcuPago (Num_Per, Cod_Alu, Vlr_Acu) VALUES ('2025/1', 1, 100), ('2025/2', 1, 50.5), "
            "('2026/1', 1, 1234.5)");
    }
    void TearDown() override
    {
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    static QString texto(const report::PageModel& m)
    {
        // Joining the texts lets a test search the whole document at once; a model without pages
        // gives an empty text.
        QStringList t;
        for (const report::Page& p : m.pages)
            t << p.texts();
        return t.join('|');
    }
};

TEST_F(ValoresPagosTest, PaidAmountsPerYearAndTheDeclarationOfTheChosenRow)
{
    TFrmConVlrPag tela;
    // The screen gets its student through properties, which must be set before show() for the grid
    // to be filled when the test reads it.
    tela.setProperty("CodAluno", 1);
    tela.setProperty("NomAluno", "ALUNO 1");
    tela.setProperty("Sexo", "F");
    tela.setProperty("SglUni", "NRT");
    tela.show();
    auto* grade = tela.findChild<QTableView*>("DbgVlrAcu");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString() + "=" + grade->model()->index(0, 1).data().toString(), "2025=150,50");
    EXPECT_EQ(grade->model()->index(1, 1).data().toString(), "1.234,50");
    EXPECT_TRUE(tela.BtnDeclaracao->isEnabled());

    // Picks the second year, so a declaration that used the first row would carry 2025 and 150,50.
    grade->selectRow(1);
    const TFrmImDecMld::Dados d = tela.DadosDeclaracao();
    EXPECT_EQ(d.ano, "2026");
    const QString t = texto(TFrmImDecMld::Gera(d));
    EXPECT_TRUE(t.contains("Informamos que foi recebida, referente à aluna ALUNO 1 a importância de R$ 1.234,50 durante o ano 2026."))
        << t.toStdString();
    // The branch of the record, the session's branch name, the addressee by the responsible party.
    for (const char* parte : {"Razão Social  : ESCOLA NORTE LTDA", "CNPJ : 11.222.333/0001-44", "Inscr. estadual  : 123",
                              "Endereço  : RUA A, 1  CENTRO - NITEROI - RJ", "UNIDADE CENTRO", "MARIA MAE", "CEP : 24000-000"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(parte))) << parte << " in " << t.toStdString();
    tela.BtnOK->click();

    TFrmConVlrPag semPagamentos;
    semPagamentos.setProperty("CodAluno", 2);
    semPagamentos.show();
    EXPECT_EQ(semPagamentos.findChild<QTableView*>("DbgVlrAcu")->model()->rowCount(), 0);
    // With no row to choose there is nothing to declare, so the button stays disabled.
    EXPECT_FALSE(semPagamentos.BtnDeclaracao->isEnabled());
}

TEST_F(ValoresPagosTest, TheDeclarationNamesTheStudentBySex)
{
    // The fields are student code, name, sex, branch, year and amount. Sex starts empty and is set
    // in the loop; an empty one takes the masculine wording.
    TFrmImDecMld::Dados d{1, "ALUNO 1", "", "NRT", "2025", db::Money::parse("150.5")};
    for (const auto& [sexo, forma] : {std::pair{"F", "à aluna ALUNO 1"}, {"M", "ao aluno ALUNO 1"}, {"", "ao aluno ALUNO 1"}}) {
        d.sexo = sexo;
        EXPECT_TRUE(texto(TFrmImDecMld::Gera(d)).contains(QString::fromUtf8(forma))) << sexo;
    }
    // Code 999 belongs to no student. The name given in the data does not help: the result is an
    // empty model.
    d.codAlu = 999;
    EXPECT_TRUE(TFrmImDecMld::Gera(d).isEmpty());
}

TEST_F(ValoresPagosTest, FiGivesThePaidFeesScreenWhatItPrintsAndPrintsItsOwnValues)
{
    QVariantMap recebido;
    // Stands in for the paid-amounts screen and copies the properties it was given, the same four
    // that the first test sets by hand.
    prompts.onDialog([&](QDialog& d) {
        for (const char* p : {"CodAluno", "NomAluno", "Sexo", "SglUni"})
            recebido.insert(p, d.property(p));
        return int(QDialog::Accepted);
    });
    // E-mails of 49 characters print whole, as every value beside its caption.
    const QString emailAluno = "maria.aparecida.albuquerque@exemplo-escola.com.br";
    const QString emailResponsavel = "jose.carlos.albuquerque.fil@exemplo-escola.com.br";
    sql("UPDATE TbAlunos SET Flg_Sxo = 'F', Tel_Rsd = NULL, Tel_Tra = '2222-0000', Email_Alu = '" + emailAluno +
        "', Email_Res = '" + emailResponsavel + "' WHERE Cod_Alu = 1");
    TFrmFI fi;
    fi.CodAluno = 1;
    fi.show();
    fi.findChild<QPushButton*>("BtnVlrAcuPgo")->click();
    EXPECT_EQ(recebido.value("CodAluno").toInt(), 1);
    EXPECT_EQ(recebido.value("NomAluno").toString(), "ALUNO 1");
    EXPECT_EQ(recebido.value("Sexo").toString(), "F");
    EXPECT_EQ(recebido.value("SglUni").toString(), "NRT");

    const QVariantMap valores = fi.ValoresImpressao();
    EXPECT_FALSE(valores.values().contains(QVariant("SEGREDO-HASH")));
    const report::PageModel ficha = TFrmImpFI::Gera("FI", valores);
    ASSERT_EQ(ficha.pages.size(), 1);
    // On a list of texts contains() looks for a whole entry, so the line of fifteen underscores
    // must be an entry of its own and not part of a longer one.
    const QStringList t = ficha.pages[0].texts();
    EXPECT_TRUE(t.contains("ALU1"));
    EXPECT_TRUE(t.contains("2222-0000"));
    EXPECT_TRUE(t.contains(QString(15, '_'))) << "an empty home phone keeps its line to fill in";
    EXPECT_TRUE(t.contains("(X)MÃE"));
    EXPECT_TRUE(t.contains("( )PAI"));
    EXPECT_TRUE(t.contains("FI - FICHA INDIVIDUAL DO ALUNO"));
    // This mode prints the text shown in the combo box; the transfer mode below prints the stored
    // code, such as S.
    EXPECT_TRUE(t.contains(fi.findChild<QComboBox*>("CmbFlgCob")->currentText()));
    EXPECT_TRUE(t.contains(emailAluno) && t.contains(emailResponsavel));
    EXPECT_EQ(testsupport::textosIlegiveis(ficha), QStringList());
    // The captions print bold in boxes as wide as their bold text: drawn, none is cut ("Nome do Alun…").
    for (const report::Item& i : ficha.pages[0].items)
        if (i.kind == report::ItemKind::Text && i.band == report::BandKind::Detail && i.font.bold())
            EXPECT_GE(i.rect.width() + 1e-6, report::textWidthMm(i.font, i.text)) << i.text.toStdString();
}

TEST_F(ValoresPagosTest, TheTransferModePrintsTheStoredRecordWithEmptiesEmpty)
{
    // The student refers to the school by number, and the record has to print its name.
    sql("INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (1, 'COLEGIO ESTADUAL')");
    sql("UPDATE TbAlunos SET Flg_Sxo = 'F', Dat_Nas = '2011-04-05', Tel_Rsd = NULL, Tel_Tra = '2222-0000', "
        "Flg_Cob = 'S', iCodEsc = 1 WHERE Cod_Alu = 1");
    const QVariantMap valores = TFrmImpFI::ValoresTransferencia(1);
    EXPECT_FALSE(valores.values().contains(QVariant("SEGREDO-HASH")));
    // value(0) gives an empty page when there are none, so a missing page fails the checks below
    // without an index error.
    const QStringList t = TFrmImpFI::Gera("TROU", valores).pages.value(0).texts();
    for (const char* v : {"ALUNO 1", "F", "05/04/2011", "2222-0000", "S", "COLEGIO ESTADUAL", "(X)MÃE", "ALU1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v;
    EXPECT_FALSE(t.contains(QString(15, '_'))) << "an empty home phone prints empty";
    // Searching the joined text also finds the marker inside a longer entry, which the lookup by
    // whole value above would miss.
    EXPECT_FALSE(t.join('|').contains("SEGREDO"));
    // An unknown student gives an empty map, not a record with blank fields.
    EXPECT_TRUE(TFrmImpFI::ValoresTransferencia(999).isEmpty());
}
