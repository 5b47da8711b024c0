#pragma once

// Ten years of cash days on a generated branch, shared by the benches of the cash day and of the cash audit.
#include "bench/BancadaCaixa.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// The cashier's row (group 1 holds every right; his login is the cluster's), accounts and templates for every cash operation, the
// products and fiscal codes of the documents.
inline void preparaOperacoes(db::Connection& c, const QString& caixa, bool criaFilial)
{
    if (criaFilial) {
        c.execute("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('CTR', 'G')");
        c.execute("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'FILIAL', 'UNIDADE CENTRO', 'RJ')");
    }
    const QStringList sql = {
        QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit, Num_Cnt) "
                       "VALUES (50, 1, '%1', 'x', 'A', '1.1.05')").arg(caixa),
        "INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA') ON CONFLICT DO NOTHING",
        "UPDATE TbOpeCaixa SET Flg_Mtz = 'S', Num_CntDeb = '4.' || Tip_Ope, Num_CntCre = '3.' || Tip_Ope, Dsc_His = Dsc_Ope "
        "WHERE Cod_Ope < 100",
        "INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES ('5.BEN', 'VENDA', 'N', 'N', 'N', 'S') "
        "ON CONFLICT DO NOTHING",
        "INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('BENL', 'LIVRO', 40, 'L', 'A'), "
        "('BENO', 'CAMISETA', 15, 'O', 'A') ON CONFLICT DO NOTHING",
    };
    for (const QString& s : sql)
        c.execute(s);
}

// Cash days on the given days (those without a CCF yet): a CCF with `bulletins` closed bulletins, each with
// `movimentos` movements cycling through the operations, `cheques` cheques of every kind and two documents
// (services; a book and another product); closed unless it is today's.
inline void geraDias(db::Connection& c, const QString& dias, int bulletins, int movimentos, int cheques)
{
    c.execute(QStringLiteral(R"(
CREATE TEMP TABLE Dias AS
SELECT (SELECT coalesce(max(Num_CCF), 0) FROM TbCCF) + row_number() OVER (ORDER BY d) AS Num_CCF, d::date AS Dia
  FROM (%1) D(d)
 WHERE NOT EXISTS (SELECT 1 FROM TbCCF C WHERE C.Sgl_Uni = 'CTR' AND C.Dat_CCF = d::date);
INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Dat_Fec, Vlr_Sld, Vlr_SldAnt, Vlr_Din, Vlr_Chq, Vlr_ChqDev)
SELECT 'CTR', Num_CCF, Dia, CASE WHEN Dia = current_date THEN 'A' ELSE 'F' END, Dia, Dia, 1000, 0, 900, 60, 40 FROM Dias;
CREATE TEMP TABLE Bcxs AS
SELECT (SELECT coalesce(max(Num_BCX), 0) FROM TbBCX) + row_number() OVER (ORDER BY D.Num_CCF, b) AS Num_BCX, D.Num_CCF, D.Dia
  FROM Dias D CROSS JOIN generate_series(1, %2) b;
INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin, Vlr_SldChqDep,
                   Vlr_SldChqDev, Vlr_SldTot, Num_AutUlt)
SELECT 'CTR', Num_BCX, Num_CCF, Dia, 50, 'F', 'S', 0, 300, 20, 10, 330, %3 FROM Bcxs;
INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Flg_Rec)
SELECT 'CTR', B.Num_BCX, a, CASE WHEN O.Deb THEN 0 ELSE 50 END, CASE WHEN O.Deb THEN 10 ELSE 0 END,
       CASE WHEN O.Deb THEN '4.' ELSE '3.' END || O.Tip, O.Tip, 'N'
  FROM Bcxs B CROSS JOIN generate_series(1, %3) a
  CROSS JOIN LATERAL (SELECT (ARRAY['RM', 'RL', 'RP', 'RT', 'PD', 'CM', 'DD', 'TS', 'CD', 'CI', 'TC'])[1 + a % 11] AS Tip,
                             a % 11 IN (4, 6, 7, 9, 10) AS Deb) O;
INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Dat_Dep)
SELECT 'CTR', B.Num_BCX, '001', '0001', '1', lpad(k::text, 6, '0'), 10 + k % 7,
       (ARRAY['A', 'D', 'D', 'E', 'A'])[1 + k % 5], (ARRAY['N', 'N', 'P', 'D', 'P'])[1 + k % 5],
       CASE WHEN k % 5 IN (2, 4) THEN B.Dia + 30 END
  FROM Bcxs B CROSS JOIN generate_series(1, %4) k;
INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Flg_Sit, Num_NF, Vlr_Ser, Vlr_Prd, Dat_Emi)
SELECT 'CTR', B.Num_BCX, '5.BEN', 'E', (B.Num_BCX * 2 + s)::integer, CASE s WHEN 0 THEN 100 ELSE 0 END,
       CASE s WHEN 1 THEN 55 ELSE 0 END, B.Dia
  FROM Bcxs B CROSS JOIN generate_series(0, 1) s;
INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Vlr_Tot)
SELECT N.Cod_NF, 'CTR', P.Cod_Prd, 1, P.Prc_Vis
  FROM TbNFEmitida N JOIN Bcxs B ON B.Num_BCX = N.Num_BCX CROSS JOIN TbProdutos P
 WHERE N.Vlr_Prd > 0 AND P.Cod_Prd IN ('BENL', 'BENO');
INSERT INTO TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Num_CCF, Dsc_Jtf)
SELECT 'CTR', N.Cod_NF, N.Num_NF, B.Num_CCF, 'ERRO' FROM TbNFEmitida N JOIN Bcxs B ON B.Num_BCX = N.Num_BCX
 WHERE N.Num_NF % 50 = 0;
DROP TABLE Dias;
DROP TABLE Bcxs;
ANALYZE;
)").arg(dias).arg(bulletins).arg(movimentos).arg(cheques));
}
