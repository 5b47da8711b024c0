#pragma once

#include "core/data/ServicoEmissao.h"
#include "fiscal/TFrmEmiNF.h"
#include "fiscal/TFrmPIEmiNF.h"
#include "tests/cashdesk/CaixaFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// What the printer dialog does in a scripted emission: the output and the copies, or a cancel.
struct Impressao {
    bool confirma = true;
    QString destino = TFrmPIEmiNF::Visualizar;
    int copias = 1;
};

// Student 10 (responsible: the mother, with address and CPF) pre-enrolled in level ADU1 class 1 of 2026/3 on
// plan 4 with four open instalments of 250.00 (integral value 1000.00); the fee 3; the receipt operations with their accounts, histories
// "RECEBIDO <NF> <REC>" and fiscal codes; the cashier's open bulletin 900 of the open CCF 1. Documents are
// made by booking receipts as the cash desk does.
class EmissaoTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/3', sNumPerLV = '9999/9'");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Num_DiaAtr) VALUES "
            "('2026/3', current_date - 60, current_date + 120, 2, 'N', 30)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 'S')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Nom_Mae, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, "
            "CEP_Res, Num_CPFRes) VALUES (10, 'MARIA DA SILVA', 'F', 'CTR', 'ANA DA SILVA', 'M', 'RUA A, 1', 'CENTRO', "
            "'NITERÓI', 'RJ', '24000-000', '123.456.789-00')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 3, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/3', 1, 1, 1, current_date - 30, 1000.00)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 4, 0, 'R')");
        sql("UPDATE TbDatVen SET Dat_Ven = current_date + 30 * (Num_Par - 1) WHERE Num_Per = '2026/3'");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/3', 1, 1, 1, '24', 10, 'CTR', 'RJ')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Flg_Mat, Flg_FF, Dat_ValPreMat, "
            "Sgl_Uni) VALUES ('2026/3', 1, 1, 1, 10, 4, 'PM', 'A', current_date + 5, 'CTR')");
        sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (3, 'TAXA DE MATERIAL', 15.00)");
        sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai, Dsc_InfCpl) VALUES "
            "('5.933', 'PRESTAÇÃO DE SERVIÇOS', 'N', 'N', 'S', 'S', 'SERVIÇO ISENTO'), "
            "('5.949', 'OUTRAS SAÍDAS', 'N', 'N', 'S', 'S', NULL)");
        sql("UPDATE TbOpeCaixa SET Num_CntCre = '3.1.0' || Cod_Ope, Dsc_His = 'RECEBIDO <NF> <REC>' "
            "WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB', 'RT')");
        sql("UPDATE TbOpeCaixa SET Cod_CFO = CASE Tip_Ope WHEN 'RT' THEN '5.949' ELSE '5.933' END "
            "WHERE Tip_Ope IN ('RM', 'RF', 'RT')");
        ccf(1, "current_date", "A");
        bcx(900, 1, "A", "N");
        SessionState& s = App::instance().session();
        s.sNumPerLV = "9999/9";
        s.Flg_ImpNF = "N";
        s.Flg_ECF = "N";
    }

    // Books the instalments (number and the fine the record holds for it) and fees (code and quantity) of student
    // 10; the documents' codes.
    QStringList recebe(const QList<QPair<int, QString>>& parcelas, const QList<QPair<int, int>>& taxas = {})
    {
        QStringList mens, tax;
        for (const auto& [parcela, multa] : parcelas) {
            sql(QStringLiteral("UPDATE TbFF SET Vlr_Mul = %1 WHERE Cod_Alu = 10 AND Num_Par = %2").arg(multa).arg(parcela));
            mens << QStringLiteral("{\"Num_Per\": \"2026/3\", \"Cod_Alu\": 10, \"Tip_Alu\": \"M\", \"Nom_Alu\": \"MARIA\", "
                                   "\"Cod_Cur\": 1, \"Num_Niv\": 1, \"Num_Tur\": 1, \"Plano\": 4, \"Parcela\": %1, "
                                   "\"Vlr_Parc\": 250, \"Vlr_Dsc\": 0, \"Vlr_Mul\": %2, \"Vlr_Pgr\": %3, \"Vlr_DebCre\": 0, "
                                   "\"Flg_DebCre\": \"N\", \"Vlr_TarCob\": 0, \"Num_Alt\": 0}")
                        .arg(parcela)
                        .arg(multa, (db::Money::parse("250.00") + db::Money::parse(multa)).toString());
        }
        for (const auto& [codTax, qtd] : taxas)
            tax << QStringLiteral("{\"Cod_Alu\": 10, \"Tip_Alu\": \"M\", \"Nom_Alu\": \"MARIA\", \"Qtd\": %2, "
                                  "\"Pco_Unit\": 15.00, \"Cod_Tax\": %1}")
                       .arg(codTax)
                       .arg(qtd);
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT Cod_NF FROM SpRecebeMovCaixa('2026/3', 'CTR', 900, '[]'::jsonb, '[]'::jsonb, :Tax::jsonb, "
                    ":Mens::jsonb, 'N', 10, 0, :Usu, 'N')");
        q.bind("Tax", "[" + tax.join(", ") + "]").bind("Mens", "[" + mens.join(", ") + "]").bind("Usu", codCaixa).exec();
        QStringList docs;
        while (q.next())
            docs << q.value(0).asString();
        return docs;
    }

    // Emits one document through the emission service as the cash desk does, confirming the form and answering
    // the printer dialog; the pages that were printed.
    report::PageModel emite(int codNF, const QString& tipoDoc) { return emite(codNF, tipoDoc, Impressao{}); }
    report::PageModel emite(int codNF, const QString& tipoDoc, const Impressao& imp, const QString& origem = "OpeRcb")
    {
        return conduz(imp, [&] { ServicoEmissao::instance().Emite(nullptr, codNF, origem, tipoDoc, {}); });
    }
    // Runs an emission, confirming the form and answering the printer dialog as told.
    report::PageModel conduz(const Impressao& imp, const std::function<void()>& emissao)
    {
        report::PageModel paginas;
        dialogos.clear();
        prompts.onDialog([&](QDialog& d) {
            dialogos << d.objectName();
            if (auto* emi = qobject_cast<TFrmEmiNF*>(&d)) {
                if (emi->BtnConfirma->isEnabled())
                    emi->BtnConfirma->click();
                paginas = emi->UltimasPaginas;
                return int(QDialog::Accepted);
            }
            if (auto* pi = qobject_cast<TFrmPIEmiNF*>(&d)) {
                const auto itens = pi->LbxImpressoras->findItems(imp.destino, Qt::MatchExactly);
                pi->LbxImpressoras->setCurrentItem(itens.value(0));
                pi->SpnCopias->setValue(imp.copias);
                return int(imp.confirma ? QDialog::Accepted : QDialog::Rejected);
            }
            return int(QDialog::Rejected);  // the preview
        });
        emissao();
        prompts.onDialog({});
        return paginas;
    }

    QStringList dialogos;
};
