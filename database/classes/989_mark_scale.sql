-- Every mark and average lies between 0 and its scale's maximum (NaN refused: it sorts above every number):
-- an enrolment's and an exam control's marks up to the course line's 100 here, the regular courses' 10 by the
-- trigger of the mark scale; an oral exam's reading and question marks up to its type's maximum (100 in type 2,
-- else 20). Marks stored outside before the rule are kept in TbNotasForaEscala and emptied in their rows.
CREATE FUNCTION pg_temp.NotaMaxima(pCodCur integer)
RETURNS double precision
LANGUAGE sql STABLE
AS $$
SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.TbCursos C WHERE C.Cod_Cur = pCodCur AND C.Tip_Cur = 'F') THEN 100 ELSE 10 END
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
            ('tbmatricula', 'not_mpe'), ('tbmatricula', 'not_novmpe'), ('tbmatricula', 'not_mpo'),
            ('tbmatricula', 'not_novmpo'), ('tbmatricula', 'not_fe'), ('tbmatricula', 'not_novfe'),
            ('tbmatricula', 'not_fo'), ('tbmatricula', 'not_novfo'), ('tbmatricula', 'not_ilp'),
            ('tbmatricula', 'not_ass'), ('tbmatricula', 'not_classpart'), ('tbmatricula', 'not_termpaper'),
            ('tbmatricula', 'not_compar'), ('tbmatricula', 'not_lgp'), ('tbmatricula', 'not_did'),
            ('tbmatricula', 'not_medtra'), ('tbmatricula', 'not_medprv'), ('tbmatricula', 'not_mf'),
            ('tbmatricula', 'not_medlic'), ('tbmatricula', 'not_cclsesc'), ('tbmatricula', 'not_cclsora'),
            ('tbfce', 'not_lic')) AS T(tabela, coluna) LOOP
        EXECUTE format('INSERT INTO dbo.TbNotasForaEscala (Tabela, Chave, Coluna, Valor) '
                       'SELECT %L, jsonb_build_object(''num_per'', Num_Per, ''cod_cur'', Cod_Cur, ''num_niv'', Num_Niv, '
                       '''num_tur'', Num_Tur, ''cod_alu'', Cod_Alu), %L, %I FROM dbo.%I '
                       'WHERE NOT (%I BETWEEN 0 AND pg_temp.NotaMaxima(Cod_Cur))',
                       r.tabela, r.coluna, r.coluna, r.tabela, r.coluna);
        EXECUTE format('UPDATE dbo.%I SET %I = NULL WHERE NOT (%I BETWEEN 0 AND pg_temp.NotaMaxima(Cod_Cur))',
                       r.tabela, r.coluna, r.coluna);
        EXECUTE format('ALTER TABLE dbo.%I ADD CONSTRAINT %I CHECK (%I BETWEEN 0 AND 100)',
                       r.tabela, 'ck' || r.tabela || '_escala_' || r.coluna, r.coluna);
    END LOOP;
END
$$;
DROP FUNCTION pg_temp.NotaMaxima(integer);

INSERT INTO dbo.TbNotasForaEscala (Tabela, Chave, Coluna, Valor)
SELECT 'TbAtaPrvOral', to_jsonb(A) - 'not_lei' - 'not_med', C.Coluna, C.Valor
  FROM dbo.TbAtaPrvOral A
 CROSS JOIN LATERAL (VALUES ('Not_Lei', A.Not_Lei, CASE A.Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END),
                            ('Not_Med', A.Not_Med, 100)) C (Coluna, Valor, Maximo)
 WHERE NOT (C.Valor BETWEEN 0 AND C.Maximo);
UPDATE dbo.TbAtaPrvOral
   SET Not_Lei = CASE WHEN Not_Lei BETWEEN 0 AND CASE Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END THEN Not_Lei END,
       Not_Med = CASE WHEN Not_Med BETWEEN 0 AND 100 THEN Not_Med END
 WHERE NOT (Not_Lei BETWEEN 0 AND CASE Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END) OR NOT (Not_Med BETWEEN 0 AND 100);
ALTER TABLE dbo.TbAtaPrvOral
    ADD CONSTRAINT CkTbAtaPrvOral_EscalaLei CHECK (Not_Lei BETWEEN 0 AND CASE Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END),
    ADD CONSTRAINT CkTbAtaPrvOral_EscalaMed CHECK (Not_Med BETWEEN 0 AND 100);

INSERT INTO dbo.TbNotasForaEscala (Tabela, Chave, Coluna, Valor)
SELECT 'TbNotPegPO', to_jsonb(P) - 'not_peg', 'Not_Peg', P.Not_Peg
  FROM dbo.TbNotPegPO P WHERE NOT (P.Not_Peg BETWEEN 0 AND CASE P.Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END);
UPDATE dbo.TbNotPegPO SET Not_Peg = NULL
 WHERE NOT (Not_Peg BETWEEN 0 AND CASE Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END);
ALTER TABLE dbo.TbNotPegPO
    ADD CONSTRAINT CkTbNotPegPO_Escala CHECK (Not_Peg BETWEEN 0 AND CASE Flg_TipPrv WHEN '2' THEN 100 ELSE 20 END);
