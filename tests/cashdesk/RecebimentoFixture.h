#pragma once

// Two students with open instalments, the receipt operations with accounts and fiscal codes, and the cashier's
// open bulletin: what a receipt is booked on.
#include "tests/cashdesk/CaixaFixture.h"
#include "tests/support/Recusa.h"

#include <future>
#include <vector>


// An instalment line of the basket: the amount to receive is parcel - discount + fine + fee +/- balance.
struct Linha {
    int aluno;
    int parcela;
    QString parc = "250.00", dsc = "0", mul = "0", pgr = "250.00", debCre = "0", flgDebCre = "N", tarCob = "0";
    int numAlt = 0;
    QString periodo = "2026/3";

    QString json() const
    {
        return QStringLiteral("{\"Num_Per\": \"%1\", \"Cod_Alu\": %2, \"Tip_Alu\": \"M\", \"Nom_Alu\": \"ALUNO\", "
                              "\"Cod_Cur\": 1, \"Num_Niv\": 1, \"Num_Tur\": 1, \"Plano\": 4, \"Parcela\": %3, "
                              "\"Vlr_Parc\": %4, \"Vlr_Dsc\": %5, \"Vlr_Mul\": %6, \"Vlr_Pgr\": %7, \"Vlr_DebCre\": %8, "
                              "\"Flg_DebCre\": \"%9\", \"Vlr_TarCob\": %10, \"Num_Alt\": %11}")
            .arg(periodo).arg(aluno).arg(parcela).arg(parc, dsc, mul, pgr, debCre, flgDebCre, tarCob).arg(numAlt);
    }
};

inline QString lista(const std::vector<Linha>& linhas)
{
    QStringList l;
    for (const Linha& x : linhas)
        l << x.json();
    return "[" + l.join(", ") + "]";
}

// The server's own sentence, without the driver's prefix and context lines.

// Students 10 (responsible: the mother) and 11 (himself), each pre-enrolled in level 1.1 of 2026/3 on plan 4 of
// 250.00 (integral value 1000.00) with four open instalments due from today on, a month apart; the fees 3
// (15.00) and 4 (8.00), a bank fee of 2.50; the receipt operations with their accounts and fiscal codes; the
// cashier's open bulletin 900.
class RecebimentoServidorTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/3', sNumPerLV = '9999/9', TaxBcoCob = 2.50");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Num_DiaAtr) VALUES "
            "('2026/3', current_date - 60, current_date + 120, 2, 'N', 30), "
            "('2026/1', current_date - 240, current_date - 80, 2, 'N', 30), "
            "('9999/9', '2000-01-01', '2099-12-31', 2, 'N', 30)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2), "
            "(7, 'I', 'LV', 'LINHA LV', 'A', 'F', 3)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 'S')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 3, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/3', 1, 1, 1, current_date - 30, 1000.00)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 4, 0, 'R')");
        sql("UPDATE TbDatVen SET Dat_Ven = current_date + 30 * (Num_Par - 1) WHERE Num_Per = '2026/3'");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/3', 1, 1, 1, '24', 10, 'CTR', 'RJ')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Nom_Mae, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, "
            "CEP_Res, Num_CPFRes) VALUES (10, 'MARIA DA SILVA', 'F', 'CTR', 'ANA DA SILVA', 'M', 'RUA A, 1', 'CENTRO', "
            "'NITERÓI', 'RJ', '24000-000', '123.456.789-00'), (11, 'JOÃO SOUZA', 'M', 'CTR', NULL, 'A', 'RUA B, 2', "
            "'ICARAÍ', 'NITERÓI', 'RJ', '24100-000', NULL)");
        for (int aluno : {10, 11})
            preMatricula(aluno);
        sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (3, 'TAXA DE MATERIAL', 15.00), (4, 'SEGUNDA VIA', 8.00)");
        sql("UPDATE TbOpeCaixa SET Num_CntCre = '3.1.0' || Cod_Ope, Dsc_His = 'RECEBIDO <NF> <REC>' "
            "WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB', 'RT')");
        sql("UPDATE TbOpeCaixa SET Cod_CFO = CASE Tip_Ope WHEN 'RT' THEN '5.949' ELSE '5.933' END "
            "WHERE Tip_Ope IN ('RM', 'RF', 'RT')");
        ccf(1, "current_date", "A");
        bcx(900, 1, "A", "N");
    }

    // An enrolment of the branch in 2026/3, course 1, whose instalments the enrolment trigger makes (instalment 1
    // due at once, the others a month apart); in other periods and courses, for the status rule, a row of no
    // branch with its instalments written here.
    void preMatricula(int aluno, const QString& periodo = "2026/3", int curso = 1, const QString& flgMat = "PM")
    {
        const bool daFilial = periodo == "2026/3" && curso == 1;
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Flg_Mat, Flg_FF, "
                           "Dat_ValPreMat, Sgl_Uni) VALUES ('%1', %2, 1, 1, %3, 4, '%4', 'A', current_date + 5, %5)")
                .arg(periodo).arg(curso).arg(aluno).arg(flgMat, daFilial ? "'CTR'" : "NULL"));
        if (daFilial)
            sql(QStringLiteral("UPDATE TbFF SET Flg_Mul = 'S', Num_Alt = 0 WHERE Cod_Alu = %1").arg(aluno));
        else
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, "
                               "Per_Des, Flg_Mul, Num_Alt) SELECT '%1', %2, %3, 1, 1, 4, g, current_date + 30 * (g - 1), 0, "
                               "'S', 0 FROM generate_series(1, 4) g")
                    .arg(periodo).arg(aluno).arg(curso));
    }

    // Books a receipt on the given connection (the cashier's by default); the documents' codes in the order
    // returned, or "erro: " and the server's message.
    QString recebe(const std::vector<Linha>& linhas, const QString& taxas = "[]", const QString& cheques = "[]",
                   const QString& flg = "N", int codAluDebCre = 10, const QString& vlrDebCre = "0",
                   const QString& produtos = "[]", int numBcx = 900)
    {
        return recebeEm(App::instance().DtbRADEZE(), codCaixa, numBcx, lista(linhas), taxas, cheques, flg, codAluDebCre,
                        vlrDebCre, produtos);
    }
    // Sent as a workstation logged in before the period turned would send it: the amounts paid still go to the
    // branch's current period (2026/3).
    static QString recebeEm(db::Connection& c, int codUsu, int numBcx, const QString& mens, const QString& taxas = "[]",
                            const QString& cheques = "[]", const QString& flg = "N", int codAluDebCre = 10,
                            const QString& vlrDebCre = "0", const QString& produtos = "[]")
    {
        try {
            db::Query q(c, "SELECT Cod_NF FROM SpRecebeMovCaixa('2026/2', 'CTR', :Bcx, :Chq::jsonb, :Prd::jsonb, "
                           ":Tax::jsonb, :Mens::jsonb, :Flg, :AluDC, :VlrDC::numeric, :Usu, 'N')");
            q.bind("Bcx", numBcx).bind("Chq", cheques).bind("Prd", produtos).bind("Tax", taxas).bind("Mens", mens);
            q.bind("Flg", flg).bind("AluDC", codAluDebCre).bind("VlrDC", vlrDebCre).bind("Usu", codUsu).exec();
            QStringList docs;
            while (q.next())
                docs << q.value(0).asString();
            return docs.join(' ');
        } catch (const db::DbError& e) {
            return "erro: " + testsupport::mensagemServidor(e);
        }
    }

    // A receipt booked at the same time on a connection of its own (the cashier's by default), on another thread:
    // recebeEm's answer once it ends.
    std::future<QString> recebeEmParalelo(const std::vector<Linha>& linhas, const db::ConnectParams& params,
                                          int codUsu, int numBcx = 900)
    {
        const QString mens = lista(linhas);
        return std::async(std::launch::async, [params, mens, codUsu, numBcx] {
            db::Connection c(QStringLiteral("recebimento_paralelo"));
            c.open(params);
            const QString r = recebeEm(c, codUsu, numBcx, mens);
            c.close();
            return r;
        });
    }

    // What a receipt may write, counted: settled instalments, movements, documents, items, cheques, fees paid,
    // paid amounts, debit/credit entries.
    QString escrito()
    {
        return um("SELECT (SELECT count(*) FROM TbFF WHERE Cod_Bxa IS NOT NULL) || ' ' || (SELECT count(*) FROM TbMovBcx) "
                  "|| ' ' || (SELECT count(*) FROM TbNFEmitida) || ' ' || (SELECT count(*) FROM TbServicosNFEmi) || ' ' || "
                  "(SELECT count(*) FROM TbCheques) || ' ' || (SELECT count(*) FROM TbTaxasPagas) || ' ' || "
                  "(SELECT count(*) FROM TbValorAcuPago) || ' ' || (SELECT count(*) FROM TbDebCrePer)");
    }
    // The bulletin's movements as "account:credit:student" in authentication order.
    QString movimentos()
    {
        return um("SELECT coalesce(string_agg(Num_Cnt || ':' || Vlr_Cre || ':' || coalesce(Cod_Alu::text, '-'), ' ' "
                  "ORDER BY Num_Aut), '') FROM TbMovBcx WHERE Num_BCX = 900");
    }
};

