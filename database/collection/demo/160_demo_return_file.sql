-- The bank's answer to the sent batch 900, not yet processed: a return file of notice 46, credited on the day the
-- demo is built, liquidating JÚLIA's and KARINA's titles on time and in full, in the bank's layout (400-byte
-- records in Windows-1252, lines ended by CR LF). Its dates follow the demo's calendar, so it is written here and
-- put in the user's documents folder by the demo's first start (dbo.TbArquivoDemo: files the demo makes for the
-- user, by name), for Tolbrin's "PROCESSAR RETORNO DE COBRANÇA".
CREATE TABLE dbo.TbArquivoDemo (
    Nom_Arq   varchar(100) PRIMARY KEY,
    Conteudo  bytea        NOT NULL
);
REVOKE ALL ON dbo.TbArquivoDemo FROM "Usuarios";

WITH c AS (
    SELECT '0' || lpad(btrim(u.CartCobBco), 3, '0') || lpad(btrim(u.AgCobBco), 5, '0')
           || lpad(btrim(u.CntCobBco), 7, '0') || btrim(u.DigCobBco) AS Conta,
           lpad(btrim(u.CodEmpBco), 20, '0') AS Empresa, lpad(btrim(u.AgCobBco), 5, '0') AS Agencia,
           to_char(current_date, 'DDMMYY') AS Credito, to_char(current_date - 1, 'DDMMYY') AS Pago
      FROM dbo.TbUnidades u WHERE u.Sgl_Uni = 'CEN'),
t AS (
    SELECT f.*, row_number() OVER (ORDER BY f.NNumDoc) + 1 AS Seq,
           coalesce(f.Vlr_Par, 0) - round(coalesce(f.Vlr_Par, 0) * coalesce(f.Per_Des, 0) * 0.01, 2)
           + coalesce(f.VlrTarCob, 0)
           + CASE f.Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * coalesce(f.Vlr_DebCre, 0) AS Titulo
      FROM dbo.TbFF f WHERE f.CodSeqRem = 900 AND f.Cod_Bxa IS NULL),
r AS (
    SELECT 0 AS Seq, rpad('02RETORNO01COBRANCA', 26) || c.Empresa || rpad('ESCOLA DE IDIOMAS CENTRO', 30)
                     || rpad('237BRADESCO', 18) || to_char(current_date, 'DDMMYY') || '01600000'
                     || '00046' || repeat(' ', 266) || c.Credito || repeat(' ', 9) || '000001' AS Linha
      FROM c
    UNION ALL
    SELECT t.Seq, '1' || '02' || repeat('0', 14) || '000' || c.Conta || replace(t.Num_Per, '/', '')
                  || lpad(t.Cod_Alu::text, 6, '0') || lpad(t.Cod_Cur::text, 3, '0') || lpad(t.Num_Niv::text, 3, '0')
                  || lpad(t.Num_Tur::text, 3, '0') || lpad(t.Pla_Pgto::text, 3, '0') || lpad(t.Num_Par::text, 2, '0')
                  || repeat('0', 8) || '0' || t.NNumDoc || t.DigNNumBco || repeat('0', 25) || '9' || '06' || c.Pago
                  || t.NNumDoc || repeat(' ', 20) || to_char(t.Dat_Ven, 'DDMMYY')
                  || lpad((t.Titulo * 100)::bigint::text, 13, '0') || '237' || c.Agencia || repeat(' ', 2)
                  || repeat('0', 13 * 6) || lpad((t.Titulo * 100)::bigint::text, 13, '0') || repeat('0', 13)
                  || repeat('0', 13) || repeat(' ', 3) || c.Credito || repeat(' ', 17) || repeat('0', 12) || repeat(' ', 64)
                  || lpad(t.Seq::text, 6, '0')
      FROM t, c
    UNION ALL
    SELECT 1000000, '9' || repeat(' ', 393) || lpad((count(*) + 2)::text, 6, '0') FROM t)
INSERT INTO dbo.TbArquivoDemo (Nom_Arq, Conteudo)
SELECT 'CB' || to_char(current_date, 'DDMM') || '01.RET',
       convert_to(string_agg(r.Linha || E'\r\n', '' ORDER BY r.Seq), 'WIN1252')
  FROM r;
