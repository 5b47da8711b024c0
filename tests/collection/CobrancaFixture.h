#pragma once

#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "collection/TDMTolbrin.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PrintQString.h"

#include <QDir>
#include <QTemporaryDir>

// A branch "CTR" with its collection account (portfolio 9, agency 1234, account 56789-0, company 4321), a bank
// fee of 2.50 and its remittance folder; level 1.1 of 2026/3 priced 1000.00 a year, plan 4 of four instalments of
// 250.00 due today and 30, 60 and 90 days later (a 2 % fine); students enrolled ("MP") through the enrolment
// trigger, which writes their instalments. The generation's user holds only MnuRemessa.
class CobrancaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF, CodEmpBco, AgCobBco, CntCobBco, DigCobBco, CartCobBco) "
            "VALUES ('CTR', 'ESCOLA CENTRO LTDA', 'UNIDADE CENTRO', 'RJ', '4321', '1234', '56789', '0', '9')");
        sql(QStringLiteral("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, Num_PerAtu, TaxBcoCob, PathArqCobRem, PathArqCobRet) "
                           "VALUES ('CTR', 'G', '2026/3', 2.50, '%1/', '%1/')")
                .arg(pasta.path()));
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Num_DiaAtr) VALUES "
            "('2026/3', current_date - 60, current_date + 120, 2, 'N', 30)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 'S')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 3, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/3', 1, 1, 1, current_date - 30, 1000.00)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 4, 0, 'R')");
        sql("UPDATE TbDatVen SET Dat_Ven = current_date + 30 * (Num_Par - 1) WHERE Num_Per = '2026/3'");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/3', 1, 1, 1, '24', 40, 'CTR', 'RJ')");
    }

    // A student enrolled in the class with his four instalments, who takes the bank's slip, at a good address
    // unless told otherwise.
    void aluno(int codigo, const QString& nome, const QString& cep = "24000-000", const QString& endereco = "RUA A, 1")
    {
        db::Query q(*adminConnection,
                    "INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, "
                    "CEP_Res, Flg_Cob) VALUES (:c, :n, 'M', 'CTR', 'A', :e, 'CENTRO', 'NITERÓI', 'RJ', :cep, 'S')");
        q.bind("c", codigo).bind("n", nome).bind("e", endereco).bind("cep", cep).exec();
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Flg_Mat, Flg_FF, "
                           "Dat_ValPreMat, Sgl_Uni) VALUES ('2026/3', 1, 1, 1, %1, 4, 'MP', 'A', current_date + 5, 'CTR')")
                .arg(codigo));
        sql(QStringLiteral("UPDATE TbFF SET Flg_Mul = 'S', Flg_TarCob = 'S', Num_Alt = 0 WHERE Cod_Alu = %1").arg(codigo));
    }

    // Batch number `lote` drawn as the program draws it for a generation, the batches before it having been drawn.
    void loteObtido(int lote)
    {
        sql(QStringLiteral("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('CODSEQREM', %1) "
                           "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = EXCLUDED.Num_Seq").arg(lote - 1));
        ASSERT_EQ(tolbrin::TDMTolbrin(comoGerador()).ObtemSequenciaCobranca("CodSeqRem"), lote);
    }

    // The generation's user: an ordinary program user holding the right to generate.
    QString gerador()
    {
        if (gerador_.isEmpty())
            gerador_ = criaUsuario("REMESSA", "REM123", {"MnuRemessa"});
        return gerador_;
    }
    db::Connection& comoGerador() { return sessao(gerador()); }

    // One value of the first row of a statement run as the administrator.
    // The marks of the titles sent, "aluno/parcela:lote:documento:nosso número:dígito", in key order.
    QString marcas()
    {
        return um("SELECT coalesce(string_agg(Cod_Alu || '/' || Num_Par || ':' || CodSeqRem || ':' || NNumDoc || ':' || "
                  "NNumBco || ':' || DigNNumBco, ' ' ORDER BY Cod_Alu, Num_Par), '') FROM TbFF WHERE CodSeqRem IS NOT NULL");
    }
    QString hojeDDMM() { return um("SELECT to_char(current_date, 'DDMM')"); }
    QStringList arquivos() { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir pasta;

private:
    QString gerador_;
};
