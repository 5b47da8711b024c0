#include "platform/db/Senha.h"
#include "registers/branch/TFrmCadEscolas.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Bloqueio.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <future>

class TFrmCadEscolasTest : public RegisterScreenTest<TFrmCadEscolas> {
protected:
    TFrmCadastro* pagina(const char* nome) { return form->findChild<TFrmCadastro*>(nome); }
    void grava(QWidget* p)
    {
        prompts.clear();
        clica(*p, "BtnGravar");
    }
    void novaEscola(const QString& nome)
    {
        QWidget* p = pagina("TbsEscolas");
        if (p->findChild<QPushButton*>("BtnLimpar")->isEnabled())
            clica(*p, "BtnLimpar");
        p->findChild<QLineEdit*>("EdtNomeEscola")->setText(nome);
        grava(p);
    }
};

TEST_F(TFrmCadEscolasTest, SchoolAndDistrictCodesComeFromTheirCounters)
{
    abre();
    for (int i = 1; i <= 7; ++i)
        novaEscola(QStringLiteral("ESCOLA %1").arg(i));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    sql("DELETE FROM TbEscolas WHERE iCodEsc = 5");
    novaEscola("ESCOLA OITO");
    EXPECT_EQ(um("SELECT iCodEsc FROM TbEscolas WHERE sNomEsc = 'ESCOLA OITO'"), "8");

    // A district page of its own; its description may change and its code stays.
    form->findChild<QTabWidget*>("PgcEscolas")->setCurrentIndex(1);
    QWidget* bairros = pagina("TbsBairros");
    bairros->findChild<QLineEdit*>("EdtDscBairro")->setText("CENTRO");
    grava(bairros);
    bairros->findChild<QLineEdit*>("EdtDscBairro")->setText("CENTRO VELHO");
    grava(bairros);
    EXPECT_EQ(um("SELECT iCodBai || sDscBai FROM TbBairros"), "1CENTRO VELHO");

    // The school takes the district; a blank postcode stores none.
    form->findChild<QTabWidget*>("PgcEscolas")->setCurrentIndex(0);
    QWidget* escolas = pagina("TbsEscolas");
    auto* lista = escolas->findChild<QComboBox*>("wwDBLkBairros");
    ASSERT_EQ(lista->count(), 2);
    clica(*escolas, "BtnLimpar");
    escolas->findChild<QLineEdit*>("EdtNomeEscola")->setText("ESCOLA DO CENTRO");
    lista->setCurrentIndex(1);
    emit lista->activated(1);
    grava(escolas);
    EXPECT_EQ(um("SELECT iCodEsc || '|' || iCodBai || '|' || COALESCE(sCEP, '-') || '|' || COALESCE(sUF, '-') "
                 "FROM TbEscolas WHERE sNomEsc = 'ESCOLA DO CENTRO'"),
              "9|1|-|-");
}

// Two workstations saving new schools at once draw distinct codes.
TEST_F(TFrmCadEscolasTest, ConcurrentNewSchoolsGetDistinctCodes)
{
    const QString usuario = createUser("ESCOLA", "SENHA12");
    db::Connection primeira("ESCOLA_PRIMEIRA");
    primeira.open(database->as(usuario, CodificaSenha("SENHA12")));
    db::Transaction t1(primeira);
    db::Query a(primeira, "SELECT Seq FROM SpCalculaSequencia('iCodEsc', 'S')");
    a.exec();
    a.first();
    const int codigoA = a.value(0).asInt();
    auto segunda = std::async(std::launch::async, [params = database->as(usuario, CodificaSenha("SENHA12"))] {
        db::Connection c("ESCOLA_SEGUNDA");
        c.open(params);
        db::Transaction t2(c);
        db::Query b(c, "SELECT Seq FROM SpCalculaSequencia('iCodEsc', 'S')");
        b.exec();
        b.first();
        const int codigo = b.value(0).asInt();
        db::Query ins(c, "INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (:c, 'B')");
        ins.bind("c", codigo).exec();
        t2.commit();
        return codigo;
    });
    // The second draw waits for the first workstation's transaction.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    db::Query ins(primeira, "INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (:c, 'A')");
    ins.bind("c", codigoA).exec();
    t1.commit();
    EXPECT_NE(codigoA, segunda.get());
    EXPECT_EQ(um("SELECT count(*) FROM TbEscolas"), "2");
}

TEST_F(TFrmCadEscolasTest, WhatIsInUseIsNotDeleted)
{
    sql("INSERT INTO TbBairros (iCodBai, sDscBai) VALUES (1, 'CENTRO'), (2, 'LAPA')");
    sql("INSERT INTO TbEscolas (iCodEsc, iCodBai, sNomEsc) VALUES (1, 1, 'ESCOLA A'), (2, NULL, 'ESCOLA B')");
    sql("INSERT INTO TbSeries (sCodSer, sDscSer) VALUES ('1A', 'PRIMEIRO ANO'), ('2A', 'SEGUNDO ANO')");
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, iCodEsc, sCodSer) VALUES (1, 'ALUNO', 'M', 'CTR', 'N', 2, '1A')");
    const struct {
        const char* sql;
        const char* mensagem;
    } casos[] = {
        {"DELETE FROM TbBairros WHERE iCodBai = 1", "O bairro está em uso por escolas e não pode ser excluído."},
        {"DELETE FROM TbEscolas WHERE iCodEsc = 2", "A escola está em uso por alunos e não pode ser excluída."},
        {"DELETE FROM TbSeries WHERE sCodSer = '1A'", "A série está em uso por alunos e não pode ser excluída."},
    };
    for (const auto& c : casos) {
        try {
            sql(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
    sql("DELETE FROM TbBairros WHERE iCodBai = 2; DELETE FROM TbEscolas WHERE iCodEsc = 1; DELETE FROM TbSeries WHERE sCodSer = '2A'");
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbBairros) + (SELECT count(*) FROM TbEscolas) + (SELECT count(*) FROM TbSeries)"), "3");

    // A schooling grade takes its recommended levels with it.
    sql("INSERT INTO TbEscolaridade (Cod_Esc, Dsc_Esc) VALUES (1, 'ENSINO MÉDIO')");
    sql("INSERT INTO TbEscNiv (Cod_Esc, Cod_Cur, Num_Niv, Per, Cur_Api) VALUES (1, 1, 1, 2, 'ADULTOS')");
    sql("DELETE FROM TbEscolaridade");
    EXPECT_EQ(um("SELECT count(*) FROM TbEscNiv"), "0");
}

TEST_F(TFrmCadEscolasTest, TheSchoolSearchMatchesTypedTextLiterally)
{
    sql("INSERT INTO TbEscolas (iCodEsc, sNomEsc) VALUES (1, 'COLÉGIO 100% SABER'), (2, 'COLÉGIO 100 SABER'), "
        "(3, 'ESCOLA D''ÁVILA'), (4, 'ESCOLA DAVILA'), (5, 'CURSO A_B'), (6, 'CURSO AXB'), (7, 'escola nova')");
    const struct {
        const char* digitado;
        QStringList achadas;
    } casos[] = {
        {"100%", {"COLÉGIO 100% SABER"}},
        {"D'Á", {"ESCOLA D'ÁVILA"}},
        {"A_B", {"CURSO A_B"}},
        {"NOVA", {"escola nova"}},
    };
    for (const auto& c : casos) {
        TFrmBuscaEscola busca;
        busca.show();
        busca.findChild<QLineEdit*>("EdtNome")->setText(QString::fromUtf8(c.digitado));
        busca.findChild<QPushButton*>("BtnProcurar")->click();
        auto* modelo = busca.findChild<QTableView*>("DbgEscolas")->model();
        QStringList achadas;
        for (int i = 0; i < modelo->rowCount(); ++i)
            achadas << modelo->index(i, 1).data().toString();
        EXPECT_EQ(achadas, c.achadas) << c.digitado;
    }
}

TEST_F(TFrmCadEscolasTest, AnEmptyPagePrintsNothing)
{
    abre();
    prompts.clear();
    clica(*pagina("TbsEscolas"), "BtnImprimir");
    EXPECT_EQ(prompts.texts(), QStringList{"Não há escolas cadastradas para imprimir !"});
}
