#pragma once

#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <chrono>
#include <future>
#include <memory>

// The branch offers the relatives' scholarship at 10 % without the base's share (Flg_DesPar "N"). Level ABC1 is
// worth 1000 (plan 4: 250 an instalment), level ABC2 480 (plan 4: 120), both in 2026/1, with two scholarship
// types. Program users are ordinary ones holding only the rights a case names, on their own connections.
class BolsasServidorTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("UPDATE TbParametros SET Flg_BolPar = 'S', Flg_DesPar = 'N', Des_Par = 10");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) "
            "VALUES ('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
            "VALUES ('2026/1', 1, 1, 1, '2026-01-01', 1000), ('2026/1', 1, 1, 2, '2026-01-01', 480)");
        sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam, Nom_Org) VALUES ('2026/1', 1, 'CONVENIO', 'EMPRESA'), "
            "('2026/1', 2, 'BOLSA', 'ESCOLA')");
    }

    // An enrolment of level 2 (class 1), as the enrolment step writes it.
    void matriculaNivel2(int codAlu, const QString& flgMat, int plano)
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                           "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 2, 1, %1, 'F', 'CTR', '%2', %3, 'PA')")
                .arg(codAlu).arg(flgMat).arg(plano));
    }

    // A program user holding the rights named, on a connection of his own; his code in `codUsu`.
    db::Connection& usuario(const QStringList& direitos, const QString& base = "BOLSA")
    {
        const QString nome = criaUsuario(base, "SENHA12", direitos);
        auto c = std::make_unique<db::Connection>(nome);
        c->open(database->as(nome, CodificaSenha("SENHA12")));
        codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'");
        login = nome;
        conexoes.push_back(std::move(c));
        return *conexoes.back();
    }

    // The server's message of a statement, "" when it passed.
    static QString chama(db::Connection& c, const QString& sqlText)
    {
        try {
            c.execute(sqlText);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // A student's instalments as "level.number:discount[*]" ("*" marks the chain discount), paid ones with "$".
    QString descontos(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Num_Niv || '.' || Num_Par || ':' || to_char(coalesce(Per_Des, 0), "
                                 "'FM990.00') || CASE WHEN Flg_DesCPB = 'S' THEN '*' ELSE '' END || "
                                 "CASE WHEN Cod_Bxa IS NOT NULL THEN '$' ELSE '' END, ' ' ORDER BY Num_Niv, Num_Par), '') "
                                 "FROM TbFF WHERE Cod_Alu = %1").arg(codAlu));
    }

    // The chain of a student in 2026/1 in chain order, as "name:share[B]" joined by " > ".
    QString cadeia(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce((SELECT string_agg(btrim(e.Nom_Alu) || ':' || to_char(e.Per_Des, 'FM990') || "
                                 "CASE WHEN e.Flg_Bas = 'S' THEN 'B' ELSE '' END, ' > ' ORDER BY e.Ordem) "
                                 "FROM TbCPB c, FnCadeiaCPB(c.Num_CDA) e WHERE c.Num_Per = '2026/1' AND c.Cod_Alu = %1), '-')")
                      .arg(codAlu));
    }

    // Links student `codAlu` to the relative `parente` (a student of the branch) with the chain screen's right.
    QString entraNaCadeia(db::Connection& c, int codAlu, int parente)
    {
        return chama(c, QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, %2, 'ALUNO %2', 'CTR', %1, 'ALUNO %1', 'CTR', "
                                       "'IRMAO', %3)").arg(codAlu).arg(parente).arg(codUsu));
    }

    // The statement run by the last user made, on a second connection of his, in a thread: its message ("" when
    // it passed). The caller's open transaction keeps it waiting.
    std::future<QString> emParalelo(const QString& sqlText)
    {
        const db::ConnectParams params = database->as(login, CodificaSenha("SENHA12"));
        return std::async(std::launch::async, [params, sqlText] {
            db::Connection c(QStringLiteral("paralelo"));
            c.open(params);
            const QString r = chama(c, sqlText);
            c.close();
            return r;
        });
    }

    static bool esperando(std::future<QString>& f)
    {
        return f.wait_for(std::chrono::milliseconds(300)) == std::future_status::timeout;
    }

    QString codUsu;
    QString login;
    std::vector<std::unique_ptr<db::Connection>> conexoes;
};
