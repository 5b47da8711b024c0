#include "core/session/ScreenRegistry.h"
#include "registers/branch/TFrmCadCtfNiv.h"
#include "registers/branch/TFrmImCtfNiv.h"
#include "registers/shared/GradeEditavel.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QAction>
#include <QApplication>
#include <QTableView>

// Levels ADU1 and ADU2; ADU1 has its templates. The parameter row holds no template generation.
class TFrmCadCtfNivTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'EMPRESA', 'CENTRO', 'RJ')");
        sql("INSERT INTO TbParametros (Sgl_Uni) VALUES ('CTR')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES "
            "(1, 1, 'ADU1', 'L', 'A', 1), (1, 2, 'ADU2', 'L', 'A', 2)");
        sql("INSERT INTO TbCertificados (Cod_Cur, Num_Niv, Arq_PrmSemMld, Arq_PrmComMld, Arq_ConSemMld, Arq_ConComMld) "
            "VALUES (1, 1, 'p1.odt', 'p1m.odt', 'c1.docx', 'c1m.docx')");
        form = std::make_unique<TFrmCadCtfNiv>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        grade = form->findChild<GradeEditavel*>("wwDbgCertificados");
    }
    void TearDown() override
    {
        form.reset();
        RegistersTest::TearDown();
    }
    QString certificados()
    {
        return um("SELECT string_agg(concat_ws(' ', Num_Niv, Arq_PrmSemMld, Arq_PrmComMld, Arq_ConSemMld, "
                  "Arq_ConComMld, Arq_ConComMld_WXP), ', ' ORDER BY Num_Niv) FROM TbCertificados");
    }
    // A new row for ADU2 (through the pick list) with the files typed in columns 1, 2, 5 and 6.
    void novaLinha(const QStringList& arquivos, bool escolheNivel = true)
    {
        QTest::keyClick(grade, Qt::Key_Down);
        const int linha = grade->rowCount() - 1;
        auto* nivel = qobject_cast<CelulaEscolha*>(grade->cellWidget(linha, 0));
        ASSERT_TRUE(nivel);
        if (escolheNivel) {
            prompts.onDialog([](QDialog& d) {
                auto* lista = d.findChild<QTableView*>("wwDbgGen");
                EXPECT_EQ(d.windowTitle(), "Níveis");
                // Only the level without templates is offered.
                EXPECT_EQ(lista->model()->rowCount(), 1);
                lista->selectRow(0);
                return int(QDialog::Accepted);
            });
            nivel->findChild<QAction*>("ActEscolhe")->trigger();
            EXPECT_EQ(nivel->text(), "ADU2");
        }
        const int colunas[] = {1, 2, 5, 6};
        for (int i = 0; i < arquivos.size(); ++i)
            grade->item(linha, colunas[i])->setText(arquivos.at(i));
        QTest::keyClick(nivel, Qt::Key_Up);
    }

    std::unique_ptr<TFrmCadCtfNiv> form;
    GradeEditavel* grade = nullptr;
};

TEST_F(TFrmCadCtfNivTest, TemplateNamesAreBareOdtOrDocxFileNames)
{
    const struct {
        QStringList arquivos;
        QString mensagem;
    } casos[] = {
        {{"../p2.odt"}, "Nome de arquivo de modelo inválido: ../p2.odt"},
        {{"p2.odt", "C:p2.odt"}, "Nome de arquivo de modelo inválido: C:p2.odt"},
        {{"p2.doc"}, "Nome de arquivo de modelo inválido: p2.doc"},
        {{"sub/p2.odt"}, "Nome de arquivo de modelo inválido: sub/p2.odt"},
    };
    for (const auto& c : casos) {
        prompts.clear();
        novaLinha(c.arquivos);
        ASSERT_EQ(prompts.texts().size(), 1) << c.mensagem.toStdString();
        EXPECT_TRUE(prompts.texts().at(0).startsWith(c.mensagem)) << prompts.texts().at(0).toStdString();
        QTest::keyClick(grade, Qt::Key_Escape);
    }
    EXPECT_EQ(certificados(), "1 p1.odt p1m.odt c1.docx c1m.docx");

    prompts.clear();
    novaLinha({"p2.odt", "", "c2.docx"});
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(certificados(), "1 p1.odt p1m.odt c1.docx c1m.docx, 2 p2.odt c2.docx");
}

TEST_F(TFrmCadCtfNivTest, ARowNeedsItsLevelAndATemplateAndABlankOneIsDropped)
{
    novaLinha({}, false);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(grade->rowCount(), 1);
    novaLinha({});
    EXPECT_EQ(prompts.texts(), QStringList{"Falta informar o arquivo de modelo do certificado."});
    QTest::keyClick(grade, Qt::Key_Escape);
    prompts.clear();
    novaLinha({"p2.odt"}, false);
    EXPECT_EQ(prompts.texts(), QStringList{"Falta selecionar Nível"});
    QTest::keyClick(grade, Qt::Key_Escape);

    // A stored row is changed in place (Down posts the cell still open in its editor), and deleted with Ctrl+Del.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grade->selectRow(0);
    grade->editItem(grade->item(0, 8));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText("c1m_xp.docx");
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(certificados(), "1 p1.odt p1m.odt c1.docx c1m.docx c1m_xp.docx");
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(certificados(), "");
}

TEST_F(TFrmCadCtfNivTest, ClosingKeepsTheGenerationAndTheReportListsEachLevel)
{
    EXPECT_FALSE(form->findChild<QRadioButton*>("RbtVrsWin9X")->isChecked());
    EXPECT_FALSE(form->findChild<QRadioButton*>("RbtVrsWinXP")->isChecked());
    form->close();
    EXPECT_EQ(um("SELECT Vrs_WinImpCtf FROM TbParametros"), "9X");
    form = std::make_unique<TFrmCadCtfNiv>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->findChild<QRadioButton*>("RbtVrsWinXP")->setChecked(true);
    form->close();
    EXPECT_EQ(um("SELECT Vrs_WinImpCtf FROM TbParametros"), "XP");

    sql("INSERT INTO TbCertificados (Cod_Cur, Num_Niv, Arq_PrmSemMld) VALUES (1, 2, 'p2.odt')");
    const QStringList textos = TFrmImCtfNiv::Gera().pages.at(0).texts();
    EXPECT_EQ(textos.count("Nível: ADU1"), 1);
    EXPECT_EQ(textos.count("Nível: ADU2"), 1);
    // Each level prints its own files.
    EXPECT_EQ(textos.count("p1.odt"), 1);
    EXPECT_EQ(textos.count("p2.odt"), 1);
    EXPECT_TRUE(textos.contains("Windows 95, 98 ou Me Arquivo do certificado de promoção sem moldura"));
    // Each kind and a long file name print whole.
    sql("UPDATE TbCertificados SET Arq_ConComMld_WXP = 'Modelos de certificados/Conclusão do curso de adultos "
        "nível dois com moldura.docx' WHERE Num_Niv = 2");
    EXPECT_EQ(testsupport::textosIlegiveis(TFrmImCtfNiv::Gera()), QStringList());
    EXPECT_TRUE(ScreenRegistry::instance().find("MitDip"));
}
